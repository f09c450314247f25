/*
 * Works out an instance's model-space box and, from it, a coarse world-space sphere. Each sphere
 * update first asks whether the bone-data version has moved on since the box was made, and redoes
 * the box if so. A changed box or placement then rebuilds the bare sphere, and the attachments are
 * added to it one after another. Version stamps for box and sphere let an unchanged instance leave
 * early.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_BoundsData.h"

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

#include <cmath>

bool Tolva_Animation_BoundsData::Internal_UpdateBoundingBox(Tolva_Animation const& rxAnimation, Tolva_Vector_3 const* pxIKOffset)
{
    ++m_uNumBoxUpdates;
    // Stamped even when the box comes out the same, so one bone-data version costs at most one box
    // computation through BeginSphereUpdate.
    m_uBoxVersion = rxAnimation.GetControllerData().GetBoneDataVersion();
    // Without an active root group or a skin in slot 0 the previous box is the starting point.
    Tolva_Bounding_Box xBox = m_xBox;
    Tolva_AnimationController_Group* pxRoot = rxAnimation.GetControllerData().GetRootGroup();
    Tolva_Hierarchy_Skin const* pxSkin = rxAnimation.GetSkinSlot(0);
    if (pxRoot && pxRoot->IsActive() && pxSkin)
    {
        // Bone 0 carries the pose away from its rest place.
        Tolva_Vector_3 xOffset(0.0f, 0.0f, 0.0f);
        Tolva_Hierarchy_Tween const* pxTween = pxRoot->GetTweenStore();
        if (pxTween && pxTween->GetBoneData() && pxTween->GetNumBones() > 0)
        {
            float const* pf = pxTween->GetBoneData()[0].m_afPosition;
            xOffset = Tolva_Vector_3(pf[0], pf[1], pf[2]);
        }
        if (pxSkin->m_pxRestPose && pxSkin->m_iNumBones > 0)
        {
            float const* pf = pxSkin->m_pxRestPose[0].m_afPosition;
            // With bone 0 at rest on (0, 1, 0) and posed at (2, 1, 0), the skin boxes move by (2,
            // 0, 0).
            xOffset = xOffset - Tolva_Vector_3(pf[0], pf[1], pf[2]);
        }
        // The old box is dropped here, so the result can shrink as well as grow.
        xBox.SetEmpty();
        for (unsigned int uSlot = 0; uSlot < Tolva_Animation::kuMaxSkinSlots; ++uSlot)
        {
            Tolva_Hierarchy_Skin const* pxSlot = rxAnimation.GetSkinSlot(uSlot);
            if (!pxSlot)
                break;
            Tolva_Bounding_Box const& rxSkinBox = pxSlot->m_xBB;
            // A skin with an empty box is passed over, but unlike a vacant slot it does not end
            // the walk.
            if (rxSkinBox.IsEmpty())
                continue;
            xBox = Tolva_Bounding_Box(std::fmin(xBox.minX, rxSkinBox.minX + xOffset.x), std::fmax(xBox.maxX, rxSkinBox.maxX + xOffset.x),
                                      std::fmin(xBox.minY, rxSkinBox.minY + xOffset.y), std::fmax(xBox.maxY, rxSkinBox.maxY + xOffset.y),
                                      std::fmin(xBox.minZ, rxSkinBox.minZ + xOffset.z), std::fmax(xBox.maxZ, rxSkinBox.maxZ + xOffset.z));
        }
        pxRoot->TweenBoundingBox(xBox);
    }
    if (pxIKOffset)
        xBox = Tolva_Bounding_Box(xBox.minX + pxIKOffset->x, xBox.maxX + pxIKOffset->x, xBox.minY + pxIKOffset->y,
                                  xBox.maxY + pxIKOffset->y, xBox.minZ + pxIKOffset->z, xBox.maxZ + pxIKOffset->z);
    // An exact comparison: the smallest difference in one value counts as a change and leads to a
    // new sphere.
    bool const bChanged = xBox.minX != m_xBox.minX || xBox.maxX != m_xBox.maxX || xBox.minY != m_xBox.minY ||
                          xBox.maxY != m_xBox.maxY || xBox.minZ != m_xBox.minZ || xBox.maxZ != m_xBox.maxZ;
    m_xBox = xBox;
    return bChanged;
}

bool Tolva_Animation_BoundsData::BeginSphereUpdate(Tolva_Animation& rxAnimation, bool bHasAttachments,
                                                   Tolva_Vector_3 const* pxIKOffset)
{
    // The box is only worked out when the version differs. A new version whose box is identical
    // gives false here, which lets a still instance keep its sphere.
    bool const bBoxChanged =
        m_uBoxVersion != rxAnimation.GetControllerData().GetBoneDataVersion() && Internal_UpdateBoundingBox(rxAnimation, pxIKOffset);
    if (!bBoxChanged && m_uSphereTransformCounter == rxAnimation.GetTransformChangeCounter())
    {
        if (!bHasAttachments || !m_bAttachmentsPending)
            return false;
        // Once: the first such update with attachments takes them in.
        m_bAttachmentsPending = false;
    }
    // Equal stamps mean the sphere was already built for this box version and this placement.
    if (m_uSphereVersion == m_uBoxVersion && m_uSphereTransformCounter == rxAnimation.GetTransformChangeCounter())
        return false;
    ++m_uNumSphereUpdates;
    m_uSphereVersion = m_uBoxVersion;
    m_uSphereTransformCounter = rxAnimation.GetTransformChangeCounter();
    // Runs whenever the sphere is rebuilt, so also when the instance stands still and only its box
    // changed.
    rxAnimation.GetModelSpaceTransforms().UpdateBaseTransform(rxAnimation);
    Tolva_Vector_3 const xBoxCentre((m_xBox.minX + m_xBox.maxX) * 0.5f, (m_xBox.minY + m_xBox.maxY) * 0.5f,
                                    (m_xBox.minZ + m_xBox.maxZ) * 0.5f);
    Tolva_Matrix_3x3 const& rxOrientation = rxAnimation.GetOrientation();
    Tolva_Vector_3 const& rxPosition = rxAnimation.GetPosition();
    // Each row of the orientation is multiplied with the box centre, then the position is added,
    // which takes the centre from model space to world space.
    m_xCentre = Tolva_Vector_3(rxOrientation(0, 0) * xBoxCentre.x + rxOrientation(0, 1) * xBoxCentre.y + rxOrientation(0, 2) * xBoxCentre.z,
                               rxOrientation(1, 0) * xBoxCentre.x + rxOrientation(1, 1) * xBoxCentre.y + rxOrientation(1, 2) * xBoxCentre.z,
                               rxOrientation(2, 0) * xBoxCentre.x + rxOrientation(2, 1) * xBoxCentre.y + rxOrientation(2, 2) * xBoxCentre.z) +
                rxPosition;
    Tolva_Vector_3 const xDiagonal(m_xBox.maxX - m_xBox.minX, m_xBox.maxY - m_xBox.minY, m_xBox.maxZ - m_xBox.minZ);
    // Half the diagonal reaches the corners however the box is turned, so the radius needs no
    // orientation. A box of 2 by 4 by 4 has a diagonal of 6 and gives a radius of 3.
    m_fRadius = 0.5f * xDiagonal.Magnitude();
    return true;
}

void Tolva_Animation_BoundsData::Enclose(Tolva_Vector_3 const& rxCentre, float fRadius)
{
    Tolva_Vector_3 const xOffset = rxCentre - m_xCentre;
    float const fDistance = xOffset.Magnitude();
    if (m_fRadius >= fDistance + fRadius)
        return;
    // Half the overshoot: the far side of the attachment's sphere and the far
    // side of this one both stay inside.
    float const fGrowth = (fDistance + fRadius - m_fRadius) * 0.5f;
    // For a sphere of radius 3 at the origin and another of radius 2 at distance 4, the growth is
    // (4 + 2 - 3) * 0.5 = 1.5. The radius becomes 4.5 and the centre moves 1.5, so the span along
    // that line is -3 to 6.
    m_fRadius += fGrowth;
    // At distance 0 there is no direction to divide out: the offset is zero and the centre stays
    // where it is.
    Tolva_Vector_3 const xDirection = fDistance > 0.0f ? xOffset * (1.0f / fDistance) : xOffset;
    m_xCentre = m_xCentre + xDirection * fGrowth;
}

void Tolva_Animation_BoundsData::UpdateCoarseBoundingSphere(Tolva_Animation& rxAnimation, Attachment* const* ppxAttachments,
                                                            unsigned int uNumAttachments, Tolva_Vector_3 const* pxIKOffset)
{
    // A rebuild starts again from the bare box, so the attachments have to be added after it; when
    // nothing was rebuilt, the sphere still holds what it took in before.
    if (!BeginSphereUpdate(rxAnimation, uNumAttachments != 0, pxIKOffset))
        return;
    for (unsigned int u = 0; u < uNumAttachments; ++u)
    {
        Attachment* pxAttachment = ppxAttachments[u];
        if (!pxAttachment)
            continue;
        // Refreshed before it is read, so that an up-to-date sphere is added.
        pxAttachment->UpdateCoarseBoundingSphere();
        Tolva_Vector_3 xCentre;
        float fRadius = 0.0f;
        if (pxAttachment->GetCoarseBoundingSphere(xCentre, fRadius))
            Enclose(xCentre, fRadius);
    }
}

void Tolva_Animation_BoundsData::UpdateCoarseBoundingSphere(Tolva_Animation& rxAnimation,
                                                            Tolva_AnimationAttachment* pxAttachments,
                                                            Tolva_Vector_3 const* pxIKOffset)
{
    if (!BeginSphereUpdate(rxAnimation, pxAttachments != nullptr, pxIKOffset))
        return;
    // Each step works on the sphere the previous one left, so the order of the list can affect the
    // result.
    for (Tolva_AnimationAttachment* pxAttachment = pxAttachments; pxAttachment; pxAttachment = pxAttachment->GetNext())
    {
        pxAttachment->UpdateCoarseBoundingSphere();
        Tolva_Vector_3 xCentre;
        float fRadius = 0.0f;
        if (pxAttachment->GetCoarseBoundingSphere(xCentre, fRadius))
            Enclose(xCentre, fRadius);
    }
}
