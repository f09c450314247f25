#pragma once
// Ragdolls for the tests and the bench: a recording stand-in for the
// animations ragdolls read (a skin of a given bone count whose bones hang
// along +z from the root and move by a fixed step when the pose advances),
// and descriptions of capsule chains jointed end to end.
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tests/Tolva/Independent/Physics/Tolva_Physics_SolverTestScene.h"
#include "Tests/Tolva/Independent/Physics/Tolva_TestEnvironmentMesh.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Description.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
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
    // Where the animation was last placed.
    Tolva_Vector_3 xLastPlacedAt;
    float fLastAdvance = 0.0f;
    // Bone data (when bBoneData): the flag word, one record per bone and
    // the written set. With bBonesFromRecords the world bones come from the
    // records as a real animation's do, instead of hanging along +z.
    bool bBoneData = false;
    bool bBonesFromRecords = false;
    uint16_t usBoneFlags = 0;
    std::vector<BoneRecord> xRecords;
    uint32_t auWrittenBones[2] = {};
    float afOrientationQuaternion[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    Tolva_Matrix_3x3 xAnimationOrientation;
    // What the write-back reported: the animation's box, the counter and
    // refresh calls, and the animations whose attachments it refreshed, in
    // order, with the attachments of each.
    Tolva_Bounding_Box xAnimationBox;
    unsigned int uPoseChanges = 0;
    unsigned int uRefreshes = 0;
    std::vector<Tolva_Animation*> xAttachmentUpdates;
    std::vector<std::pair<Tolva_Animation*, std::vector<Tolva_Animation*>>> xAttachments;

    // Bone data of uBones records (each at the origin, unturned) in the
    // flag word's count.
    void GiveBoneData(unsigned int uBones, uint16_t usFlags = 0)
    {
        bBoneData = true;
        xRecords.assign(uBones, BoneRecord{{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}});
        usBoneFlags = static_cast<uint16_t>(usFlags | (uBones & kusBONE_COUNT_MASK));
    }
    bool GetBoneData(Tolva_Animation*, BoneData& rxData) override
    {
        if (!bBoneData)
            return false;
        rxData.m_pusFlags = &usBoneFlags;
        rxData.m_pxRecords = xRecords.data();
        rxData.m_puWrittenBones = auWrittenBones;
        rxData.m_uWrittenBoneWords = 2;
        return true;
    }
    Tolva_Matrix_3x3 GetOrientation(Tolva_Animation*) override { return xAnimationOrientation; }
    void GetOrientationQuaternion(Tolva_Animation*, float (&afQuaternion)[4]) override
    {
        std::copy(afOrientationQuaternion, afOrientationQuaternion + 4, afQuaternion);
    }
    void RaisePoseChangeCounter(Tolva_Animation*) override { ++uPoseChanges; }
    void SetBoundingBox(Tolva_Animation*, const Tolva_Bounding_Box& rxBox) override { xAnimationBox = rxBox; }
    void RefreshPose(Tolva_Animation*) override { ++uRefreshes; }
    void UpdateTransformsAndAttachmentLocations(Tolva_Animation* pxAnimation) override
    {
        xAttachmentUpdates.push_back(pxAnimation);
    }
    unsigned int GetNumAttachments(Tolva_Animation* pxAnimation) override
    {
        for (const auto& rxEntry : xAttachments)
            if (rxEntry.first == pxAnimation)
                return static_cast<unsigned int>(rxEntry.second.size());
        return 0;
    }
    Tolva_Animation* GetAttachedAnimation(Tolva_Animation* pxAnimation, unsigned int u) override
    {
        for (const auto& rxEntry : xAttachments)
            if (rxEntry.first == pxAnimation)
                return rxEntry.second[u];
        return nullptr;
    }

    int GetSkinBoneCount(Tolva_Animation*) override { return iBones; }
    int GetBoneParent(Tolva_Animation*, unsigned int uBone) override
    {
        return uBone < xParents.size() ? xParents[uBone] : -1;
    }
    void SetPositionAndOrientation(Tolva_Animation*, const Tolva_Vector_3& rxPosition, const Tolva_Matrix_3x3&) override
    {
        xCalls.push_back("SetPositionAndOrientation");
        xLastPlacedAt = rxPosition;
    }
    Tolva_Vector_3 GetPosition(Tolva_Animation*) override { return xAnimationPosition; }
    void UpdatePose(Tolva_Animation*, float fAdvance) override
    {
        fLastAdvance = fAdvance;
        xCalls.push_back(fAdvance == 0.0f ? "UpdatePose" : "AdvancePose");
    }
    void GetWorldSpaceBones(Tolva_Animation* pxAnimation, const Tolva_Vector_3& rxOffset, const Tolva_Vector_3& rxPosition,
                            const Tolva_Matrix_3x3& rxOrientation, Tolva_Matrix_3x3* pxMatrices,
                            Tolva_Vector_3* pxPositions, unsigned int uBones) override
    {
        if (bBonesFromRecords)
        {
            Neighbours::GetWorldSpaceBones(pxAnimation, rxOffset, rxPosition, rxOrientation, pxMatrices, pxPositions,
                                           uBones);
            return;
        }
        const Tolva_Vector_3 xMoved = fLastAdvance > 0.0f ? xBoneStep : Tolva_Vector_3();
        for (unsigned int b = 0; b < uBones; ++b)
        {
            pxMatrices[b] = rxOrientation;
            pxPositions[b] = rxPosition + rxOrientation.Transform(Tolva_Vector_3(0.0f, 0.0f, kfBoneSpacing * float(b))) +
                             rxOffset + xMoved;
        }
    }
    void DeactivateController(Tolva_Animation*) override { xCalls.push_back("DeactivateController"); }
};

// A fixture with the physics and ragdoll systems fresh and the recording
// animations installed; everything reset again afterwards.
class Fixture : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_CommandConsole_TestSupport::Fixture::SetUp();
        // Body handles start from 0 whatever earlier tests made and freed.
        Tolva_Physics_RigidBodyInstance::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Ragdoll_System::Test_Reset();
        Tolva_Physics_Ragdoll_System::Initialise();
        Tolva_Physics_Ragdoll_System::SetNeighbours(&m_xAnimations);
    }
    void TearDown() override
    {
        Tolva_Physics_Ragdoll_System::Test_Reset();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_Environment::Shutdown();
        Tolva_CommandConsole_TestSupport::Fixture::TearDown();
    }

    RecordingAnimations m_xAnimations;
    Tolva_Animation m_xAnimation;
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

// A floor of the static environment: one quad at y = fY facing up (-y).
inline void SetFloor(float fY, float fHalfSide)
{
    const float h = fHalfSide;
    tolva_test::SetMesh({-h, fY, -h, -h, fY, h, h, fY, h, h, fY, -h}, {tolva_test::MakePoly(0, 3, 2, 1, 0)}, {});
}

struct DropResult
{
    uint64_t uHash = 14695981039346656037ull;
    // The bones the write-back last wrote, in handle order.
    uint64_t uBoneHash = 14695981039346656037ull;
    float fHighest = 1e30f;   // the least y of any object: the highest point
    float fLowest = -1e30f;   // the largest y
    unsigned int uAsleep = 0;
};

// uRagdolls chains of uObjects capsules dropped from 1.5 above a floor at
// y = 0 (six to a row, 4 apart), stepped by the physics system on a pool
// made for uHardwareThreads.
class DropWorld
{
public:
    DropWorld(unsigned int uHardwareThreads, unsigned int uRagdolls, unsigned int uObjects = 5)
        : m_uHardwareThreads(uHardwareThreads), m_xChain(MakeChain(uObjects, uObjects, 0.01f))
    {
        Tolva_Physics_Ragdoll_System::Test_Reset();
        Tolva_Physics_SolverTestScene::StartWorld(uHardwareThreads);
        SetFloor(0.0f, 40.0f);
        m_xAnimations.iBones = int(uObjects);
        // Bone data, so that every frame's write-back fills the bones.
        m_xAnimations.GiveBoneData(uObjects);
        Tolva_Physics_Ragdoll_System::SetNeighbours(&m_xAnimations);
        for (unsigned int r = 0; r < uRagdolls; ++r)
        {
            m_xAnimationObjects.emplace_back(new Tolva_Animation());
            // Turned a little about x and y, one from the next, so that they
            // land unevenly.
            const float fA = 0.3f * float(r % 5) + 0.2f, fB = 0.17f * float(r % 7);
            const Tolva_Matrix_3x3 xTurn(std::cos(fB), 0.0f, std::sin(fB), std::sin(fA) * std::sin(fB), std::cos(fA),
                                         -std::sin(fA) * std::cos(fB), -std::cos(fA) * std::sin(fB), std::sin(fA),
                                         std::cos(fA) * std::cos(fB));
            const Tolva_Vector_3 xAt(4.0f * float(r % 6) - 10.0f, -1.5f, 4.0f * float(r / 6) - 10.0f);
            m_xHandles.push_back(Tolva_Physics_Ragdoll_System::CreateRagdoll(
                m_xChain, m_xAnimationObjects.back().get(), xAt, xTurn, 0.0f, false));
        }
    }
    ~DropWorld()
    {
        Tolva_Physics_SolverTestScene::StopWorld(m_uHardwareThreads);
        Tolva_Physics_Ragdoll_System::Test_Reset();
        Tolva_Physics_Environment::Shutdown();
    }
    DropWorld(const DropWorld&) = delete;
    DropWorld& operator=(const DropWorld&) = delete;

    void Step()
    {
        Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, Tolva_Physics_System::GetTimeStep());
        Tolva_Physics_System::LateUpdateStart();
        Tolva_Physics_System::LateUpdateEnd();
    }
    const std::vector<int>& GetHandles() const { return m_xHandles; }
    const Tolva_Physics_Ragdoll_Description& GetDescription() const { return m_xChain; }
    RecordingAnimations& GetAnimations() { return m_xAnimations; }

    // The objects' states hashed, in handle order.
    DropResult GetResult() const
    {
        DropResult xResult;
        for (int iHandle : m_xHandles)
        {
            const Tolva_Physics_Ragdoll* pxRagdoll = Tolva_Physics_Ragdoll_System::GetRagdoll(iHandle);
            if (pxRagdoll == nullptr)
                continue;
            xResult.uAsleep += pxRagdoll->IsAsleep() ? 1u : 0u;
            const unsigned int uBones = pxRagdoll->GetDescription()->GetNumHierarchyNodes();
            HashBytes(xResult.uBoneHash, pxRagdoll->GetBoneMatrices(), uBones * sizeof(Tolva_Matrix_3x3));
            HashBytes(xResult.uBoneHash, pxRagdoll->GetBonePositions(), uBones * sizeof(Tolva_Vector_3));
            for (unsigned int j = 0; j < pxRagdoll->GetNumberOfObjects(); ++j)
            {
                const Tolva_Physics_BodyState& rxState = pxRagdoll->GetCollisionObject(j).GetState();
                const Tolva_AVector3* apx[] = {&rxState.m_xCentreOfMass, &rxState.m_xOrientation.row[0],
                                               &rxState.m_xOrientation.row[1], &rxState.m_xOrientation.row[2],
                                               &rxState.m_xLinearVelocity, &rxState.m_xAngularVelocity};
                for (const Tolva_AVector3* pxVector : apx)
                {
                    const float af[3] = {pxVector->x, pxVector->y, pxVector->z};
                    HashBytes(xResult.uHash, af, sizeof(af));
                }
                xResult.fHighest = std::min(xResult.fHighest, rxState.m_xCentreOfMass.y);
                xResult.fLowest = std::max(xResult.fLowest, rxState.m_xCentreOfMass.y);
            }
        }
        return xResult;
    }

private:
    static void HashBytes(uint64_t& ruHash, const void* pData, size_t uSize)
    {
        const unsigned char* puc = static_cast<const unsigned char*>(pData);
        for (size_t i = 0; i < uSize; ++i)
            ruHash = (ruHash ^ puc[i]) * 1099511628211ull;
    }

    unsigned int m_uHardwareThreads;
    RecordingAnimations m_xAnimations;
    Tolva_Physics_Ragdoll_Description m_xChain;
    std::vector<std::unique_ptr<Tolva_Animation>> m_xAnimationObjects;
    std::vector<int> m_xHandles;
};

inline DropResult DropOnFloor(unsigned int uHardwareThreads, unsigned int uRagdolls, unsigned int uSteps)
{
    DropWorld xWorld(uHardwareThreads, uRagdolls);
    for (unsigned int uStep = 0; uStep < uSteps; ++uStep)
        xWorld.Step();
    return xWorld.GetResult();
}
} // namespace Tolva_Physics_RagdollTestScene
