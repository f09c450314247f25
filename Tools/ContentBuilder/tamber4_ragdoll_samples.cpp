#include "Tools/ContentBuilder/tamber4_ragdoll_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Physics.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Description.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"

#include <algorithm>

namespace Tamber4_RagdollSamples
{
namespace
{
// A body on one of the character's bones (pelvis 0, spine 1, head 2, legs
// 3-4, arms 5-6). Its axes are the bone's with z turned down the bone (the
// character's up is -y), so a capsule lies along its limb; the offset is
// along those axes.
struct Body
{
    unsigned int uBone;
    int iShape;              // 0: sphere, 2: capsule
    float fRadius;
    float fHalfLength;       // a capsule's, caps included
    float fOffsetDown;       // the centre's place down the bone
    float fMass;
};
constexpr Body kaxBodies[] = {
    {0, 0, 0.14f, 0.14f, 0.0f, 12.0f},    // pelvis
    {1, 2, 0.16f, 0.325f, 0.075f, 20.0f}, // torso
    {2, 0, 0.11f, 0.11f, 0.065f, 5.0f},   // head
    {3, 2, 0.08f, 0.475f, 0.475f, 10.0f}, // left leg
    {4, 2, 0.08f, 0.475f, 0.475f, 10.0f}, // right leg
    {5, 2, 0.06f, 0.3f, 0.3f, 4.0f},      // left arm
    {6, 2, 0.06f, 0.3f, 0.3f, 4.0f},      // right arm
};
constexpr unsigned int kuBodies = sizeof(kaxBodies) / sizeof(kaxBodies[0]);
// Local z down the bone (+y), local y back (-z).
constexpr float kafDownTheBone[9] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f, 0.0f, 1.0f, 0.0f};

// A joint between two bodies at a point, given in each body's axes.
struct Joint
{
    unsigned int uA, uB;
    float afPivotA[3], afPivotB[3];
    float fSwing, fTwist;
};
constexpr Joint kaxJoints[] = {
    {0, 1, {0.0f, 0.0f, -0.05f}, {0.0f, 0.0f, 0.225f}, 0.5f, 0.3f},    // spine
    {1, 2, {0.0f, 0.0f, -0.345f}, {0.0f, 0.0f, 0.115f}, 0.6f, 0.5f},   // neck
    {0, 3, {-0.12f, 0.0f, 0.0f}, {0.0f, 0.0f, -0.475f}, 0.9f, 0.3f},   // left hip
    {0, 4, {0.12f, 0.0f, 0.0f}, {0.0f, 0.0f, -0.475f}, 0.9f, 0.3f},    // right hip
    {1, 5, {-0.26f, 0.0f, -0.375f}, {0.0f, 0.0f, -0.3f}, 1.2f, 0.5f},  // left shoulder
    {1, 6, {0.26f, 0.0f, -0.375f}, {0.0f, 0.0f, -0.3f}, 1.2f, 0.5f},   // right shoulder
};
} // namespace

void Write(Tolva_Chunk_Stream& out)
{
    Tolva_Physics_Ragdoll_Description xRagdoll;
    xRagdoll.m_xNodes.resize(kuBodies);
    xRagdoll.m_xObjects.resize(kuBodies);
    for (unsigned int u = 0; u < kuBodies; ++u)
    {
        Body const& rxBody = kaxBodies[u];
        xRagdoll.m_xNodes[rxBody.uBone].m_uDrivingObject = u;
        Tolva_Physics_Ragdoll_Desc_CollisionObject& rxObject = xRagdoll.m_xObjects[u];
        rxObject.m_uBone = rxBody.uBone;
        rxObject.m_iShapeKind = rxBody.iShape;
        std::copy(kafDownTheBone, kafDownTheBone + 9, rxObject.m_afLocalOrientation);
        rxObject.m_afLocalOffset[2] = rxBody.fOffsetDown;
        rxObject.m_afDimensions[0] = rxBody.fRadius;
        rxObject.m_afDimensions[1] = rxBody.fRadius;
        rxObject.m_afDimensions[2] = rxBody.fHalfLength;
        rxObject.m_fInverseMass = 1.0f / rxBody.fMass;
        rxObject.CalculateInvInertiaTensorDiagonal();
    }
    for (Joint const& rxJoint : kaxJoints)
    {
        Tolva_Physics_Ragdoll_Desc_Joint xJoint;
        xJoint.m_uObjectA = rxJoint.uA;
        xJoint.m_uObjectB = rxJoint.uB;
        std::copy(rxJoint.afPivotA, rxJoint.afPivotA + 3, xJoint.m_afPivotA);
        std::copy(rxJoint.afPivotB, rxJoint.afPivotB + 3, xJoint.m_afPivotB);
        xJoint.m_fSwingLimit1 = rxJoint.fSwing;
        xJoint.m_fSwingLimit2 = rxJoint.fSwing;
        xJoint.m_fTwistLimit = rxJoint.fTwist;
        xRagdoll.m_xJoints.push_back(xJoint);
    }
    Tolva_Chunk_RagdollDescription::Create(out, kszSoldierRagdoll, xRagdoll);
}

int Check()
{
    Tolva_Physics_Ragdoll_Description const* const pxRagdoll =
        Tolva_Physics_Ragdoll_System::GetRagdollDescription(Tolva_GetHashID(kszSoldierRagdoll));
    char acFault[128] = {};
    bool const bOk = pxRagdoll && pxRagdoll->GetNumHierarchyNodes() == kuBodies && pxRagdoll->GetNumCollisionObjects() == kuBodies &&
                     pxRagdoll->GetNumJoints() == sizeof(kaxJoints) / sizeof(kaxJoints[0]) &&
                     !pxRagdoll->FindIndexFault(acFault, sizeof(acFault)) && pxRagdoll->GetCollisionObject(1).m_iShapeKind == 2;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s", bOk ? "holds the soldiers' ragdoll" : "DOES NOT hold the soldiers' ragdoll");
    return bOk ? 0 : 1;
}
} // namespace Tamber4_RagdollSamples
