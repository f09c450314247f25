/*
 * Builds the two ways of holding a ragdoll object to a world frame. Both constructors give the
 * base constraint a frame and anchor in the object's axes, then place the world side with
 * Reposition. The first measures the local side from the object's present pose; the second reads
 * it from the description's first hierarchy node, so the present pose plays no part.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Constraint.h"

#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Description.h"

Tolva_Physics_Ragdoll_Constraint::Tolva_Physics_Ragdoll_Constraint(const Tolva_AVector3& rxAnchor,
                                                                   const Tolva_AMatrix3x3& rxOrientation,
                                                                   const Tolva_Physics_Ragdoll* pxRagdoll,
                                                                   unsigned int uObjectIndex)
    : m_uObjectIndex(uObjectIndex)
{
    if (pxRagdoll != nullptr)
    {
        Tolva_AMatrix3x3 O;
        Tolva_AVector3 p;
        if (uObjectIndex < pxRagdoll->GetNumberOfObjects())
        {
            O = pxRagdoll->GetObjectOrientation(uObjectIndex);
            p = pxRagdoll->GetObjectPosition(uObjectIndex);
        }
        // The dot products with the orientation rows turn world vectors into the object's axes.
        // With identity rows, an anchor at (1, 2, 3) and an object at (1, 0, 3) give a local
        // anchor of (0, 2, 0).
        const Tolva_AVector3 d = rxAnchor - p;
        const Tolva_AVector3 xAnchor(d.Dot(O.row[0]), d.Dot(O.row[1]), d.Dot(O.row[2]));
        Tolva_AMatrix3x3 xFrame;
        for (int r = 0; r < 3; ++r)
            xFrame.row[r] = Tolva_AVector3(rxOrientation.row[r].Dot(O.row[0]), rxOrientation.row[r].Dot(O.row[1]),
                                           rxOrientation.row[r].Dot(O.row[2]));
        SetLocalFrameAndAnchor(xFrame, xAnchor);
    }
    Reposition(rxAnchor, rxOrientation);
}

Tolva_Physics_Ragdoll_Constraint::Tolva_Physics_Ragdoll_Constraint(const Tolva_AVector3& rxAnchor,
                                                                   const Tolva_AMatrix3x3& rxOrientation,
                                                                   const Tolva_Physics_Ragdoll* pxRagdoll)
{
    const Tolva_Physics_Ragdoll_Description* const pxDescription = pxRagdoll ? pxRagdoll->GetDescription() : nullptr;
    // Without a ragdoll, description or node, the local side is left as the base made it and the
    // index stays 0.
    if (pxDescription != nullptr && pxDescription->GetNumHierarchyNodes() > 0)
    {
        const Tolva_Physics_Ragdoll_Desc_HierarchyNode& rxNode = pxDescription->GetHierarchyNode(0);
        const float* N = rxNode.m_afBoneOrientation;
        const float* d = rxNode.m_afBoneOffset;
        Tolva_AMatrix3x3 xFrame;
        for (int r = 0; r < 3; ++r)
            xFrame.row[r] = Tolva_AVector3(N[r * 3 + 0], N[r * 3 + 1], N[r * 3 + 2]);
        Tolva_AVector3 xAnchor;
        // Sums the frame's rows weighted by the offset: d = (0, 2, 0) gives twice row 1.
        for (int c = 0; c < 3; ++c)
            xAnchor[c] = d[0] * N[0 * 3 + c] + d[1] * N[1 * 3 + c] + d[2] * N[2 * 3 + c];
        SetLocalFrameAndAnchor(xFrame, xAnchor);
        if (rxNode.m_uDrivingObject != Tolva_Physics_Ragdoll_Description::kuNone)
            m_uObjectIndex = rxNode.m_uDrivingObject;
    }
    Reposition(rxAnchor, rxOrientation);
}
