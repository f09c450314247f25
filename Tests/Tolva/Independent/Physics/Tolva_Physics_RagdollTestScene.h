#pragma once
// Ragdolls for the tests and the bench: a recording stand-in for the
// animations ragdolls read (a skin of a given bone count whose bones hang
// along +z from the root and move by a fixed step when the pose advances),
// and descriptions of capsule chains jointed end to end.
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Description.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"

#include <string>
#include <vector>

namespace Tolva_Physics_RagdollTestScene
{
constexpr float kfBoneSpacing = 0.6f;

struct RecordingAnimations : Tolva_Physics_Ragdoll_System::Neighbours
{
    int iBones = 3;
    std::vector<int> xParents;
    // How far every bone moves over the step the pose is advanced by.
    Tolva_Vector_3 xBoneStep;
    Tolva_Vector_3 xAnimationPosition;
    std::vector<std::string> xCalls;
    unsigned int uWriteBacks = 0;
    float fLastAdvance = 0.0f;

    int GetSkinBoneCount(Tolva_Animation*) override { return iBones; }
    int GetBoneParent(Tolva_Animation*, unsigned int uBone) override
    {
        return uBone < xParents.size() ? xParents[uBone] : -1;
    }
    void SetPositionAndOrientation(Tolva_Animation*, const Tolva_Vector_3&, const Tolva_Matrix_3x3&) override
    {
        xCalls.push_back("SetPositionAndOrientation");
    }
    Tolva_Vector_3 GetPosition(Tolva_Animation*) override { return xAnimationPosition; }
    void UpdatePose(Tolva_Animation*, float fAdvance) override
    {
        fLastAdvance = fAdvance;
        xCalls.push_back(fAdvance == 0.0f ? "UpdatePose" : "AdvancePose");
    }
    void GetWorldSpaceBones(Tolva_Animation*, const Tolva_Vector_3& rxOffset, const Tolva_Vector_3& rxPosition,
                            const Tolva_Matrix_3x3& rxOrientation, Tolva_Matrix_3x3* pxMatrices,
                            Tolva_Vector_3* pxPositions, unsigned int uBones) override
    {
        const Tolva_Vector_3 xMoved = fLastAdvance > 0.0f ? xBoneStep : Tolva_Vector_3();
        for (unsigned int b = 0; b < uBones; ++b)
        {
            pxMatrices[b] = rxOrientation;
            pxPositions[b] = rxPosition + rxOrientation.Transform(Tolva_Vector_3(0.0f, 0.0f, kfBoneSpacing * float(b))) +
                             rxOffset + xMoved;
        }
    }
    void DeactivateController(Tolva_Animation*) override { xCalls.push_back("DeactivateController"); }
    void UpdateAnimation(Tolva_Physics_Ragdoll&) override { ++uWriteBacks; }
};

// uObjects capsules (radius 0.1, half length 0.2 plus caps), object j on
// bone j, each jointed to the next at their touching ends; bones past the
// objects are not driven.
inline Tolva_Physics_Ragdoll_Description MakeChain(unsigned int uBones, unsigned int uObjects, float fDrag = 0.0f)
{
    Tolva_Physics_Ragdoll_Description xDescription;
    xDescription.m_xName = "Chain";
    xDescription.m_xNodes.resize(uBones);
    for (unsigned int b = 0; b < uBones; ++b)
        xDescription.m_xNodes[b].m_uDrivingObject = b < uObjects ? b : Tolva_Physics_Ragdoll_Description::kuNone;
    xDescription.m_xObjects.resize(uObjects);
    for (unsigned int j = 0; j < uObjects; ++j)
    {
        Tolva_Physics_Ragdoll_Desc_CollisionObject& rxObject = xDescription.m_xObjects[j];
        rxObject.m_uBone = j;
        rxObject.m_iShapeKind = 2;
        rxObject.m_afDimensions[0] = 0.1f;
        rxObject.m_afDimensions[1] = 0.1f;
        rxObject.m_afDimensions[2] = 0.3f;
        rxObject.m_fDrag = fDrag;
        rxObject.CalculateInvInertiaTensorDiagonal();
    }
    for (unsigned int j = 0; j + 1 < uObjects; ++j)
    {
        Tolva_Physics_Ragdoll_Desc_Joint xJoint;
        xJoint.m_uObjectA = j;
        xJoint.m_uObjectB = j + 1;
        xJoint.m_afPivotA[2] = 0.5f * kfBoneSpacing;
        xJoint.m_afPivotB[2] = -0.5f * kfBoneSpacing;
        xJoint.m_fSwingLimit1 = 0.5f;
        xJoint.m_fSwingLimit2 = 0.5f;
        xJoint.m_fTwistLimit = 0.3f;
        xDescription.m_xJoints.push_back(xJoint);
    }
    return xDescription;
}
} // namespace Tolva_Physics_RagdollTestScene
