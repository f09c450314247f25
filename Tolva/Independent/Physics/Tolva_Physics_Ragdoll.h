#pragma once
// Tolva_Physics_Ragdoll: one simulated ragdoll, a set of collision objects
// made from a description in the pose of an animation, held together by the
// description's joints, stepped by its own integrator each physics step, put
// to sleep when it stops moving and written back into the animation's bones
// every frame. Tolva_Physics_Ragdoll_System owns ragdolls in a handle pool
// and runs their steps on the worker pool; the island solver solves their
// contacts and joints with the rigid bodies they touch.
//
//   Initialise(animation, description, position, orientation, blend, attachment)
//   per step:  ThreadedUpdate()   rest frame, sleep check, integration and
//                                 environment contacts, joint drag, box
//              solver: SetupConeTwist per joint (in sorted joint order)
//   per frame: UpdateAnimation()
//   Shutdown()
//
// A new ragdoll's bodies take g_fRagdollAnimationInheritance (0.3) of the
// animation's own bone motion over one step as their velocity (the
// animation is left that step ahead; with the ragdoll system's step ahead
// off, for bodies a saved state takes over, it is not stepped). It falls
// asleep after 0.5 s of scaled time with every object moving less than
// 0.004 x t per step (t the game time scale), or after 10 s of physics time
// continuously in contact. A sleeping ragdoll rides on a rest frame; an
// awake one is never linked to one.
//
// What the ragdoll needs of its animation (skin, pose, bone velocities, the
// write-back into the bones) goes through Tolva_Physics_Ragdoll_System's
// installable Neighbours.
//
// Threads: ThreadedUpdate on one worker per ragdoll between the system's
// trigger and finish; the solver hooks inside the island solve, one island
// per ragdoll; everything else on the thread that steps physics or on game
// code's thread outside the step.
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Constraint_List.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Constraint.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_CollisionObject.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"

#include <cstdint>
#include <memory>

class Tolva_Animation;
class Tolva_Physics_Island;
class Tolva_Physics_Ragdoll_Description;
struct Tolva_Physics_Ragdoll_Desc_Joint;
class Tolva_Physics_RestFrame;
class Tolva_Physics_RigidBodyInstance;
struct Tolva_Physics_Solver_Body;
struct Tolva_Physics_Solver_ConeTwistConstraint;

// The strongest impact of the ragdoll's current step.
struct Tolva_Physics_Ragdoll_CFX_Reporter
{
    Tolva_AVector3 m_xVelocity;
    Tolva_AVector3 m_xPoint;
    Tolva_AVector3 m_xNormal;
    uint32_t m_uSurface = 0;
    uint32_t m_uOtherGuid = 0;
    int32_t m_iOtherHandle = -1;
    float m_fSpeed = 0.0f;   // 0: nothing recorded

    // Keeps the impact when it is faster than the one held.
    void Record(const Tolva_AVector3& rxVelocity, const Tolva_AVector3& rxPoint, const Tolva_AVector3& rxNormal,
                uint32_t uSurface, uint32_t uOtherGuid, int32_t iOtherHandle, float fSpeed);
    // One collision-effect report for the impact held, if any.
    void CreateReports(uint32_t uGuid) const;
};

class Tolva_Physics_Ragdoll
{
public:
    static constexpr uint16_t usFLAG_ASLEEP = 0x1;
    static constexpr uint16_t usFLAG_WRITTEN_WHILE_ASLEEP = 0x2;
    static constexpr uint16_t usFLAG_REPORT_ENVIRONMENT_EFFECTS = 0x4;
    static constexpr uint16_t usFLAG_REPORT_OBJECT_EFFECTS = 0x8;
    static constexpr uint16_t usFLAG_NO_ENVIRONMENT_CONTACTS = 0x10;
    static constexpr uint16_t usFLAG_IGNORE_STATIC = 0x20;
    static constexpr uint16_t usFLAG_IGNORE_EXTERNALLY_CONTROLLED = 0x40;
    static constexpr uint16_t usFLAG_IGNORE_DYNAMIC = 0x80;
    static constexpr uint16_t usFLAG_IGNORE_ACTORS = 0x100;
    static constexpr uint16_t usFLAG_NO_RAGDOLL_CONTACTS = 0x200;
    static constexpr uint16_t usFLAG_WAKE_ON_CONTACT = 0x400;
    static constexpr uint16_t usFLAG_TOUCHED_RIGID_BODY = 0x800;
    static constexpr uint16_t usFLAG_NO_SELF_COLLISION = 0x1000;
    static constexpr uint16_t usFLAG_ATTACHMENT = 0x2000;
    static constexpr uint16_t usFLAG_LOCAL_SPACE = 0x4000;
    static constexpr uint16_t usFLAG_CARRIED = 0x8000;

    static constexpr float kfSleepTime = 0.5f;
    static constexpr float kfContactSleepTime = 10.0f;
    // Squared per-step displacement below which an object counts as still
    // (0.004 per step), times t^2.
    static constexpr float kfStillDistanceSqd = 1.6e-5f;
    static constexpr float kfJointSlack = 0.001f;
    static constexpr float kfDefaultDragRetention = 0.998f;
    static constexpr uint32_t kuDefaultGuid = 999;

    Tolva_Physics_Ragdoll() = default;
    ~Tolva_Physics_Ragdoll();
    Tolva_Physics_Ragdoll(const Tolva_Physics_Ragdoll&) = delete;
    Tolva_Physics_Ragdoll& operator=(const Tolva_Physics_Ragdoll&) = delete;

    // Creation and destruction (by the ragdoll system). Initialise answers
    // false, leaving the ragdoll empty, when memory runs out.
    bool Initialise(Tolva_Animation* pxAnimation, const Tolva_Physics_Ragdoll_Description* pxDescription,
                    const Tolva_Vector_3& rxPosition, const Tolva_Matrix_3x3& rxOrientation, float fBlendTime,
                    bool bAttachment);
    void Shutdown();

    // Per step.
    void ThreadedUpdate();
    void MoveWithRestFrame();
    void CheckSleepiness();
    void Update();
    void UpdateBroadphaseAABB();
    void CheckForObjectsWakingUs();
    void SetIsland(Tolva_Physics_Island* pxIsland) { m_pxIsland = pxIsland; }
    // The ragdoll's pool handle, set by the ragdoll system at creation: the
    // ragdoll's place in an island's list, the same in every run.
    void SetPoolHandle(int iHandle) { m_iPoolHandle = iHandle; }
    uint32_t GetIslandKey() const { return static_cast<uint32_t>(m_iPoolHandle); }
    Tolva_Physics_Island* GetIsland() const { return m_pxIsland; }
    void CreateIsland();

    // Sleep and motion.
    void WakeUp();
    void Sleep();
    void ZeroMomentum();
    void ApplyImpulseToAll(const Tolva_AVector3& rxImpulse, bool bIgnoreMass);
    void ApplyImpulseToNearbyNodes(const Tolva_AVector3& rxPoint, const Tolva_AVector3& rxImpulse);
    void ApplyImpulseToNearestObject(const Tolva_AVector3& rxPoint, const Tolva_AVector3& rxImpulse);
    unsigned int FindNearestObject(const Tolva_AVector3& rxPoint) const;
    // Not for attachment ragdolls.
    void Displace(const Tolva_AVector3& rxOffset);
    void SetDrag(float fRetention);
    void SetDrag(float fRetention, unsigned int uIndex);
    float GetDrag(unsigned int uIndex) const;

    // Queries.
    unsigned int GetNumberOfObjects() const { return m_uNumObjects; }
    Tolva_Physics_Ragdoll_CollisionObject& GetCollisionObject(unsigned int u) { return m_pxObjects[u]; }
    const Tolva_Physics_Ragdoll_CollisionObject& GetCollisionObject(unsigned int u) const { return m_pxObjects[u]; }
    Tolva_AVector3 GetObjectPosition(unsigned int uIndex) const;
    Tolva_AMatrix3x3 GetObjectOrientation(unsigned int uIndex) const;
    void GetRenderingPosition(Tolva_Vector_3& rxPosition) const;
    void GetRenderingOrientation(Tolva_Matrix_3x3& rxOrientation) const;
    const Tolva_Bounding_Box& GetBoundingBox() const { return m_xBoundingBox; }
    const Tolva_Bounding_Box& GetBroadphaseAABB() const { return m_xBroadphaseAABB; }
    void SetFlagsOfPolysToIgnore(uint16_t usFlags);
    uint16_t GetFlagsOfPolysToIgnore() const { return m_usFlagsOfPolysToIgnore; }

    Tolva_Animation* GetAnimation() const { return m_pxAnimation; }
    const Tolva_Physics_Ragdoll_Description* GetDescription() const { return m_pxDescription; }
    uint16_t GetFlags() const { return m_usFlags; }
    void SetFlags(uint16_t usFlags) { m_usFlags = usFlags; }
    bool IsAsleep() const { return (m_usFlags & usFLAG_ASLEEP) != 0; }
    uint32_t GetEntityGuid() const { return m_uEntityGuid; }
    void SetEntityGuid(uint32_t uGuid) { m_uEntityGuid = uGuid; }
    float GetSleepTimer() const { return m_fSleepTimer; }
    float GetContactTime() const { return m_fContactTime; }
    float GetAge() const { return m_fAge; }
    float GetScaledAge() const { return m_fScaledAge; }
    float GetBlendTime() const { return m_fBlendTime; }
    uint16_t GetRememberedNeighbourCount() const { return m_usRememberedNeighbours; }
    Tolva_Physics_Ragdoll_CFX_Reporter& GetEffectReporter() { return m_xEffectReporter; }
    const Tolva_Physics_Ragdoll_CFX_Reporter& GetEffectReporter() const { return m_xEffectReporter; }
    const Tolva_Matrix_3x3* GetBoneMatrices() const { return m_pxBoneMatrices.get(); }
    const Tolva_Vector_3* GetBonePositions() const { return m_pxBonePositions.get(); }
    const Tolva_Matrix_3x3* GetBlendStartMatrices() const { return m_pxBlendStartMatrices.get(); }
    // The point the environment contacts judge faces from: the animation's
    // position, or the object's own without an animation.
    bool GetReferencePoint(Tolva_AVector3& rxPoint) const;

    // Which rigid bodies the ragdoll collides with.
    bool ShouldIgnoreObject(const Tolva_Physics_RigidBodyInstance* pxBody) const;
    int32_t GetHandleToIgnore() const { return m_iHandleToIgnore; }
    void SetHandleToIgnore(int32_t iHandle) { m_iHandleToIgnore = iHandle; }
    void SetCollisionGroups(uint32_t uGroups, uint32_t uGroupsToCollideWith);
    Tolva_Physics_Broadphase_Query& GetNearbyBodies() { return m_xNearbyBodies; }
    const Tolva_Physics_Broadphase_Query& GetNearbyBodies() const { return m_xNearbyBodies; }

    // Rest frames (only an asleep ragdoll rides on one).
    void LinkToRestFrame(Tolva_Physics_RestFrame* pxFrame);
    void UnlinkFromRestFrame();
    Tolva_Physics_RestFrame* GetRestFrame() const { return m_pxRestFrame; }

    // The island solver's row of joint uJointIndex (sorted order), with the
    // ragdoll's first solver body; a joint naming no object, or an object
    // past the ragdoll's, makes no change.
    void SetupConeTwist(Tolva_Physics_Solver_ConeTwistConstraint& rxRow, const Tolva_Physics_Ragdoll_Desc_Joint& rxJoint,
                        Tolva_Physics_Solver_Body* pxBodies, unsigned int uJointIndex);
    uint64_t GetJointStateBits() const { return m_uJointStateBits; }

    // Constraints holding objects to fixed frames. AddConstraint copies the
    // constraint into a new node at the front of the list and answers the
    // node (the handle for RemoveConstraint); null, adding nothing, when the
    // constraint names an object the ragdoll lacks (a console line) or memory
    // runs out. RemoveConstraint of a node not in the list does nothing.
    using ConstraintList = Tolva_Physics_Constraint_List<Tolva_Physics_Ragdoll_Constraint>;
    using ConstraintNode = ConstraintList::Node;
    ConstraintNode* AddConstraint(const Tolva_Physics_Ragdoll_Constraint& rxConstraint);
    void RemoveConstraint(ConstraintNode* pxNode) { m_xConstraints.Erase(pxNode); }
    void ClearConstraints() { m_xConstraints.Clear(); }
    const ConstraintList& GetConstraints() const { return m_xConstraints; }

    // The write-back into the animation's bones (main thread, after the
    // step): bone 0 moves the animation (not an attachment); each driven
    // bone's record takes its body's transform, blended from the snapshot
    // while the blend lasts; bones kept parent-relative follow their parent;
    // an attachment ragdoll's records end parent-relative again. Written
    // once after falling asleep, then again only when woken or while the
    // rest frame moves.
    void UpdateAnimation();
    // The world transforms of every bone from the animation's records, the
    // root offset by rxOffset (through the neighbours).
    void GetWorldSpaceBones(const Tolva_Vector_3& rxOffset, const Tolva_Vector_3& rxPosition,
                            const Tolva_Matrix_3x3& rxOrientation, Tolva_Vector_3* pxPositions,
                            Tolva_Matrix_3x3* pxMatrices) const;
    // The box of the records of the driven bones; all zero without bone
    // data.
    void UpdateBoundingBox();
    // Refreshes the animation's transforms and attachment locations, then
    // those of every animation attached to it, recursively.
    static void UpdateAttachments(Tolva_Animation* pxAnimation);
    // Right after creation: moves a ragdoll that starts inside static
    // geometry out of it, by less than the system's maximum displacement,
    // blending in over at least its tween time. Not for attachments.
    void RemoveInitialIntersectionWithEnvironment(const Tolva_AVector3& rxHint);
    // The same with a push limit of fMaxDisplacement and a blend of at least
    // fMinTweenTime: nothing unless every probe can be swept back out and
    // the largest push needed stays below the limit.
    void RemoveInitialIntersection(float fMaxDisplacement, float fMinTweenTime, const Tolva_AVector3& rxHint);
    const Tolva_Vector_3* GetBlendStartPositions() const { return m_pxBlendStartPositions.get(); }

    void DebugRender() {}

private:
    // Takes and gives back the sleep, contact and age state.
    friend class Tolva_Physics_Ragdoll_StateRecord;

    void ReleaseArrays();
    void UpdateBoundingBox(const Tolva_Physics_Ragdoll_System::Neighbours::BoneData* pxData);
    // The steps of Initialise.
    void ResetSettings(bool bAttachment, float fBlendTime);
    void PlaceObjectsOnBones(const Tolva_Vector_3& rxPosition, const Tolva_Matrix_3x3* pxAheadMatrices,
                             const Tolva_Vector_3* pxAheadPositions);
    void KeepBlendStart();
    // The steps of UpdateAnimation (Tolva_Physics_Ragdoll_WriteBack.cpp).
    bool HasNewPoseToWrite();
    void WriteBonesFromBodies(Tolva_Physics_Ragdoll_System::Neighbours::BoneData& rxData, bool bBlending, float t);
    void MakeAttachmentRecordsRelative(Tolva_Physics_Ragdoll_System::Neighbours::BoneData& rxData);

    Tolva_Animation* m_pxAnimation = nullptr;
    const Tolva_Physics_Ragdoll_Description* m_pxDescription = nullptr;
    Tolva_Bounding_Box m_xBoundingBox;
    Tolva_Bounding_Box m_xBroadphaseAABB;
    std::unique_ptr<Tolva_Physics_Ragdoll_CollisionObject[]> m_pxObjects;
    unsigned int m_uNumObjects = 0;
    unsigned int m_uNumBones = 0;
    std::unique_ptr<Tolva_Matrix_3x3[]> m_pxBoneMatrices;
    std::unique_ptr<Tolva_Vector_3[]> m_pxBonePositions;
    Tolva_Physics_Island* m_pxIsland = nullptr;
    int m_iPoolHandle = -1;
    Tolva_Physics_Broadphase_Query m_xNearbyBodies;
    uint16_t m_usFlags = 0;
    uint32_t m_uEntityGuid = kuDefaultGuid;
    float m_fSleepTimer = 0.0f;
    float m_fContactTime = 0.0f;
    float m_fAge = 0.0f;
    Tolva_Physics_Ragdoll_CFX_Reporter m_xEffectReporter;
    Tolva_Physics_RestFrame* m_pxRestFrame = nullptr;
    uint16_t m_usFlagsOfPolysToIgnore = 4;
    uint16_t m_usRememberedNeighbours = 0;
    int32_t m_iHandleToIgnore = -1;
    uint32_t m_uCollisionGroups = 0xFFFFFFFFu;
    uint32_t m_uCollisionGroupsToCollideWith = 0xFFFFFFFFu;
    std::unique_ptr<Tolva_Matrix_3x3[]> m_pxBlendStartMatrices;
    std::unique_ptr<Tolva_Vector_3[]> m_pxBlendStartPositions;
    float m_fScaledAge = 0.0f;
    float m_fBlendTime = 0.0f;
    uint64_t m_uJointStateBits = 0;
    // The animation's orientation at creation: the frame of a local-space
    // ragdoll.
    Tolva_Matrix_3x3 m_xLocalFrame;
    ConstraintList m_xConstraints;
};
