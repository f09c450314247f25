/*
 * Simulates a ragdoll as an array of collision objects placed on an animation's bones, with joints
 * and limits read from a description that must outlive it. Initialise samples the animation now
 * and one step ahead, and turns the difference into starting velocities. After that ThreadedUpdate
 * runs once per physics step: it carries the ragdoll with its rest frame, decides on sleep,
 * integrates and finds contacts, reports the strongest effect and refreshes the bounds. Linear
 * velocities here are distances per step, not per second, which is why impulses and gravity are
 * scaled by the time step. Sleep gates most of the work, so the calls that push the ragdoll wake
 * it first.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll.h"

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_Constraint.h"
#include "Tolva/Independent/Physics/Constraints/Tolva_Physics_SetupConeTwistConstraint.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Island.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_Description.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Ragdoll_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RestFrame.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Solver_Data.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <algorithm>
#include <new>

namespace Tolva_Physics_Ragdoll_Local
{
namespace
{
// The nine floats are taken row by row: af[3] to af[5] become the second row.
Tolva_AMatrix3x3 ToAMatrix(const float (&af)[9])
{
    return Tolva_AMatrix3x3(Tolva_AVector3(af[0], af[1], af[2]), Tolva_AVector3(af[3], af[4], af[5]),
                            Tolva_AVector3(af[6], af[7], af[8]));
}

Tolva_AVector3 ToAVector(const float (&af)[3]) { return Tolva_AVector3(af[0], af[1], af[2]); }

// A description object's world orientation rows and centre for a bone of
// world matrix S (columns are the bone's axes) at p_b.
void PlaceObject(const Tolva_Physics_Ragdoll_Desc_CollisionObject& rxRecord, const Tolva_Matrix_3x3& S,
                 const Tolva_Vector_3& rxBone, float (&afO)[3][3], Tolva_Vector_3& rxCentre)
{
    // Row r of the result is the object's axis r in world space: the local row's three components
    // weight the bone's axes, which are the columns of S. With a local row (0, 1, 0) the result is
    // column 1 of S.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
        {
            float f = 0.0f;
            for (int k = 0; k < 3; ++k)
                f += rxRecord.m_afLocalOrientation[r * 3 + k] * S.m[c * 3 + k];
            afO[r][c] = f;
        }
    // The offset is measured along the object's own world axes just computed, not the bone's, so
    // afO must be complete before this. An offset (2, 0, 0) moves the centre two units along row 0
    // of afO.
    float afP[3] = {rxBone.x, rxBone.y, rxBone.z};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            afP[c] += rxRecord.m_afLocalOffset[r] * afO[r][c];
    rxCentre = Tolva_Vector_3(afP[0], afP[1], afP[2]);
}

// A world vector along the axes of a frame whose columns are those axes.
Tolva_Vector_3 IntoFrame(const Tolva_Matrix_3x3& M, const Tolva_Vector_3& v) { return M.TransformByTranspose(v); }
} // namespace
} // namespace Tolva_Physics_Ragdoll_Local

// --- Effect reporter ---

void Tolva_Physics_Ragdoll_CFX_Reporter::Record(const Tolva_AVector3& rxVelocity, const Tolva_AVector3& rxPoint,
                                                const Tolva_AVector3& rxNormal, uint32_t uSurface, uint32_t uOtherGuid,
                                                int32_t iOtherHandle, float fSpeed)
{
    // Keeps only the strongest contact of the step. A tie leaves the earlier one in place, and the
    // negated test also turns away a NaN speed.
    if (!(fSpeed > m_fSpeed))
        return;
    m_xVelocity = rxVelocity;
    m_xPoint = rxPoint;
    m_xNormal = rxNormal;
    m_uSurface = uSurface;
    m_uOtherGuid = uOtherGuid;
    m_iOtherHandle = iOtherHandle;
    m_fSpeed = fSpeed;
}

void Tolva_Physics_Ragdoll_CFX_Reporter::CreateReports(uint32_t uGuid) const
{
    // ThreadedUpdate zeroes only the speed at the start of a step, so the other fields may still
    // hold an earlier contact. A speed above zero is what marks them as belonging to this step.
    if (!(m_fSpeed > 0.0f))
        return;
    // Recorded per step; the reports take velocities per second.
    const Tolva_AVector3 xVelocity = m_xVelocity / Tolva_Physics_System::GetPhysicsTime();
    // A non-zero guid means the other side is identified, so the report names both parties.
    // Otherwise the report carries the surface that was hit.
    if (m_uOtherGuid != 0)
        Tolva_Physics_CollisionFX_Report_System::AddReport(m_xPoint, xVelocity, uGuid, -1, m_uOtherGuid, m_iOtherHandle,
                                                           m_xNormal);
    else
        Tolva_Physics_CollisionFX_Report_System::AddReport(m_xPoint, xVelocity, m_xNormal, uGuid, m_iOtherHandle,
                                                           m_uSurface);
}

// --- Creation ---

Tolva_Physics_Ragdoll::~Tolva_Physics_Ragdoll() { Shutdown(); }

// The counts drop to zero together with the arrays, so the loops and index tests bounded by them
// touch nothing afterwards.
void Tolva_Physics_Ragdoll::ReleaseArrays()
{
    m_pxObjects.reset();
    m_uNumObjects = 0;
    m_pxBoneMatrices.reset();
    m_pxBonePositions.reset();
    m_uNumBones = 0;
    m_pxBlendStartMatrices.reset();
    m_pxBlendStartPositions.reset();
}

// Runs from the destructor and at the start of Initialise, so it has to work on a ragdoll that was
// never set up or is already shut down. The rest frame link is given back first. The island is
// only forgotten here, not destroyed.
void Tolva_Physics_Ragdoll::Shutdown()
{
    UnlinkFromRestFrame();
    m_xConstraints.Clear();
    m_xNearbyBodies.Reset();
    ReleaseArrays();
    m_pxIsland = nullptr;
}

// Rebuilds the ragdoll from scratch, dropping any earlier state first. It returns false only when
// memory runs out, and the ragdoll is then left with no bones and no objects. pxDescription must
// not be null and is kept by pointer, as are its object records, so it has to stay alive as long
// as the ragdoll is used.
bool Tolva_Physics_Ragdoll::Initialise(Tolva_Animation* pxAnimation, const Tolva_Physics_Ragdoll_Description* pxDescription,
                                       const Tolva_Vector_3& rxPosition, const Tolva_Matrix_3x3& rxOrientation,
                                       float fBlendTime, bool bAttachment)
{
    using namespace Tolva_Physics_Ragdoll_Local;
    Tolva_Physics_Ragdoll_System::Neighbours& rxAnimations = Tolva_Physics_Ragdoll_System::GetNeighbours();
    Shutdown();
    m_pxAnimation = pxAnimation;
    m_pxDescription = pxDescription;

    // Needs m_pxDescription already set, since it reads the self-collision pairs, and has to come
    // before the local-space flag is read further down.
    ResetSettings(bAttachment, fBlendTime);

    const unsigned int uBones = pxDescription->GetNumHierarchyNodes();
    const unsigned int uObjects = pxDescription->GetNumCollisionObjects();
    m_pxBoneMatrices.reset(new (std::nothrow) Tolva_Matrix_3x3[uBones]);
    m_pxBonePositions.reset(new (std::nothrow) Tolva_Vector_3[uBones]);
    std::unique_ptr<Tolva_Matrix_3x3[]> pxAheadMatrices(new (std::nothrow) Tolva_Matrix_3x3[uBones]);
    std::unique_ptr<Tolva_Vector_3[]> pxAheadPositions(new (std::nothrow) Tolva_Vector_3[uBones]);
    m_pxObjects.reset(new (std::nothrow) Tolva_Physics_Ragdoll_CollisionObject[uObjects]);
    // The five allocations are tested together and the counts are set only afterwards, so a count
    // never describes an array that is not there. The two look-ahead arrays are local and free
    // themselves on either path.
    if (!m_pxBoneMatrices || !m_pxBonePositions || !pxAheadMatrices || !pxAheadPositions || !m_pxObjects)
    {
        ReleaseArrays();
        return false;
    }
    m_uNumBones = uBones;
    m_uNumObjects = uObjects;
    m_xLocalFrame = rxAnimations.GetOrientation(pxAnimation);

    // The pose now.
    if (bAttachment || !rxAnimations.IsPoseWrittenByRagdoll(pxAnimation))
        rxAnimations.SetPositionAndOrientation(pxAnimation, rxPosition, rxOrientation);
    // Advances by zero time, so the bones read next are the pose at this moment. When a ragdoll
    // already writes this animation's pose and this is no attachment, the placement above is
    // skipped and the pose is read as it was left.
    rxAnimations.UpdatePose(pxAnimation, 0.0f);
    rxAnimations.GetWorldSpaceBones(pxAnimation, Tolva_Vector_3(), rxPosition, rxOrientation, m_pxBoneMatrices.get(),
                                    m_pxBonePositions.get(), uBones);
    // And one step ahead, carried by the owner's own motion (not for bodies
    // a saved ragdoll's state takes over: the pose now is the saved step's).
    const float h = Tolva_Physics_Ragdoll_System::GetStepAnimationAhead() ? Tolva_Physics_System::GetTimeStep() : 0.0f;
    rxAnimations.SetPositionAndOrientation(pxAnimation, rxPosition, rxOrientation);
    // With h at 0 neither the animation nor the owner's velocity adds any movement to this second
    // sample.
    rxAnimations.UpdatePose(pxAnimation, h);
    Tolva_Vector_3 xVelocity;
    if (!rxAnimations.GetEntityVelocity(pxAnimation, xVelocity))
        xVelocity = Tolva_Vector_3();
    rxAnimations.GetWorldSpaceBones(pxAnimation, xVelocity * h, rxPosition, rxOrientation, pxAheadMatrices.get(),
                                    pxAheadPositions.get(), uBones);
    rxAnimations.DeactivateController(pxAnimation);

    const bool bLocal = (m_usFlags & usFLAG_LOCAL_SPACE) != 0;
    // Uses the bone matrices as world transforms, so it must run before the loop below replaces
    // some of them with parent-relative ones.
    PlaceObjectsOnBones(rxPosition, pxAheadMatrices.get(), pxAheadPositions.get());
    // Bones marked as keeping their local transform are not driven by an object, so their entry
    // holds the transform relative to the parent. This has to happen before KeepBlendStart copies
    // the arrays, so that the blend start holds the same kind of transform for these bones.
    for (unsigned int b = 0; b < uBones; ++b)
        if (pxDescription->GetHierarchyNode(b).m_uDrivingObject == Tolva_Physics_Ragdoll_Description::kuKeepsLocalTransform)
            rxAnimations.GetParentRelativeBone(pxAnimation, b, m_pxBoneMatrices[b], m_pxBonePositions[b]);
    if (fBlendTime > 0.0f)
        KeepBlendStart();

    // ResetSettings carries an old sleep flag over; this clears it, along with the sleep and
    // contact timers, so a reused ragdoll starts awake.
    WakeUp();
    UpdateAnimation();
    if (bLocal)
        m_xBroadphaseAABB = Tolva_Bounding_Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    else
        m_xBroadphaseAABB = m_xBoundingBox;
    return true;
}

// The settings a new ragdoll starts with (sleep and carrying kept): what it
// ignores and collides with, its age and blend time, its reports.
void Tolva_Physics_Ragdoll::ResetSettings(bool bAttachment, float fBlendTime)
{
    // Sleep and carried are the only bits taken from the old value. A new ragdoll therefore
    // ignores dynamic bodies and actors until told otherwise, while static and externally
    // controlled bodies count.
    m_usFlags = static_cast<uint16_t>((m_usFlags & (usFLAG_ASLEEP | usFLAG_CARRIED)) | usFLAG_IGNORE_DYNAMIC |
                                      usFLAG_IGNORE_ACTORS | usFLAG_NO_RAGDOLL_CONTACTS | usFLAG_WAKE_ON_CONTACT);
    if (bAttachment)
        m_usFlags |= usFLAG_ATTACHMENT | usFLAG_LOCAL_SPACE;
    // Without any listed pair there is nothing to test between the ragdoll's own objects, so self
    // collision is switched off as a whole.
    if (m_pxDescription->GetNumSelfCollisionPairs() == 0)
        m_usFlags |= usFLAG_NO_SELF_COLLISION;
    m_iHandleToIgnore = -1;
    m_uCollisionGroups = 0xFFFFFFFFu;
    m_uCollisionGroupsToCollideWith = 0xFFFFFFFFu;
    m_fBlendTime = fBlendTime;
    m_fScaledAge = 0.0f;
    m_fAge = 0.0f;
    m_uEntityGuid = kuDefaultGuid;
    m_usFlagsOfPolysToIgnore = 4;
    m_uJointStateBits = 0;
    m_xEffectReporter = Tolva_Physics_Ragdoll_CFX_Reporter();
}

// Each collision object on its bone of the pose now (in the animation's
// frame for a local-space ragdoll, rxPosition its origin), moving towards
// its place on the pose one step ahead by the inheritance factor.
void Tolva_Physics_Ragdoll::PlaceObjectsOnBones(const Tolva_Vector_3& rxPosition, const Tolva_Matrix_3x3* pxAheadMatrices,
                                                const Tolva_Vector_3* pxAheadPositions)
{
    using namespace Tolva_Physics_Ragdoll_Local;
    // The share of the animation's movement that the bodies take over: 0 starts them at rest, 1
    // gives them the full distance to the pose one step ahead.
    const float fInheritance = Tolva_Physics_Ragdoll_System::GetAnimationInheritanceFactor();
    const float t = Tolva_Physics_System::GetGameTimeScale();
    const bool bLocal = (m_usFlags & usFLAG_LOCAL_SPACE) != 0;
    for (unsigned int j = 0; j < m_uNumObjects; ++j)
    {
        const Tolva_Physics_Ragdoll_Desc_CollisionObject& rxRecord = m_pxDescription->GetCollisionObject(j);
        const unsigned int b = rxRecord.m_uBone;   // below the node count: checked at creation
        float afO[3][3], afAhead[3][3];
        Tolva_Vector_3 p, pAhead;
        PlaceObject(rxRecord, m_pxBoneMatrices[b], m_pxBonePositions[b], afO, p);
        PlaceObject(rxRecord, pxAheadMatrices[b], pxAheadPositions[b], afAhead, pAhead);
        Tolva_Vector_3 axRows[3] = {{afO[0][0], afO[0][1], afO[0][2]},
                                    {afO[1][0], afO[1][1], afO[1][2]},
                                    {afO[2][0], afO[2][1], afO[2][2]}};
        // Both centres lose the origin before being turned, while the rows are directions and are
        // only turned. Turning by the transpose undoes m_xLocalFrame because that frame is a
        // rotation.
        if (bLocal)
        {
            p = IntoFrame(m_xLocalFrame, p - rxPosition);
            pAhead = IntoFrame(m_xLocalFrame, pAhead - rxPosition);
            for (Tolva_Vector_3& rxRow : axRows)
                rxRow = IntoFrame(m_xLocalFrame, rxRow);
        }
        Tolva_Physics_Ragdoll_CollisionObject& rxObject = m_pxObjects[j];
        rxObject.SetRecord(&rxRecord);
        Tolva_Physics_BodyState& rxState = rxObject.GetState();
        rxState.m_xOrientation =
            Tolva_AMatrix3x3(Tolva_AVector3(axRows[0]), Tolva_AVector3(axRows[1]), Tolva_AVector3(axRows[2]));
        rxState.m_xCentreOfMass = Tolva_AVector3(p);
        // A velocity in distance per step. If the centre lies 0.02 further on in the pose ahead
        // and the factor is 0.5, the velocity is 0.01.
        const Tolva_AVector3 xLinear = Tolva_AVector3(pAhead - p) * fInheritance;
        // The previous centre is set back by the same velocity scaled by game time, so
        // CheckSleepiness sees a displacement that agrees with it on the first step. At half time
        // scale a velocity of 0.01 puts it 0.005 behind.
        rxState.m_xPreviousCentreOfMass = rxState.m_xCentreOfMass - xLinear * t;
        // The record holds the share of speed lost and the object takes the share kept: a drag of
        // 0.1 becomes a retention of 0.9.
        rxObject.ResetDrag(1.0f - rxRecord.m_fDrag);
        // The world tensor depends on the orientation, so this has to follow the assignment of
        // m_xOrientation, and be done again if the orientation is changed by hand.
        rxObject.CalculateWorldInvInertiaTensor();
        rxObject.SetVelocities(xLinear, Tolva_AVector3());
        rxObject.GetEnvironmentCache().SetFlagsToIgnore(m_usFlagsOfPolysToIgnore);
        // Comes last, once position and velocity are both in place, as the swept box covers the
        // movement as well as the shape.
        rxObject.UpdateSweptBox();
    }
}

// The bones as they are now, which the write-back blends from (none when
// there is no room for them).
void Tolva_Physics_Ragdoll::KeepBlendStart()
{
    const unsigned int uBones = m_uNumBones;
    m_pxBlendStartMatrices.reset(new (std::nothrow) Tolva_Matrix_3x3[uBones]);
    m_pxBlendStartPositions.reset(new (std::nothrow) Tolva_Vector_3[uBones]);
    // Both arrays or neither: a matrix without its position could not be blended from.
    if (m_pxBlendStartMatrices && m_pxBlendStartPositions)
    {
        std::copy(m_pxBoneMatrices.get(), m_pxBoneMatrices.get() + uBones, m_pxBlendStartMatrices.get());
        std::copy(m_pxBonePositions.get(), m_pxBonePositions.get() + uBones, m_pxBlendStartPositions.get());
    }
    else
    {
        m_pxBlendStartMatrices.reset();
        m_pxBlendStartPositions.reset();
    }
}

// --- Per step ---

void Tolva_Physics_Ragdoll::ThreadedUpdate()
{
    // Starts a new contest for the strongest contact. Everything Record receives until
    // CreateReports below competes for a single report.
    m_xEffectReporter.m_fSpeed = 0.0f;
    MoveWithRestFrame();
    // Decided before Update, so a ragdoll that falls asleep here is not integrated in the same
    // step.
    CheckSleepiness();
    Update();
    if (m_usFlags & (usFLAG_REPORT_ENVIRONMENT_EFFECTS | usFLAG_REPORT_OBJECT_EFFECTS))
        m_xEffectReporter.CreateReports(m_uEntityGuid);
    UpdateBroadphaseAABB();
}

void Tolva_Physics_Ragdoll::MoveWithRestFrame()
{
    // A frame can hold several physics steps but the rest frame's motion is applied once, on the
    // first; repeating it would carry the ragdoll too far. The current and previous centres go
    // through the same transform, so being carried does not look like movement of its own to
    // CheckSleepiness.
    if (m_pxRestFrame != nullptr && Tolva_Physics_System::IsFirstUpdateThisFrame())
        for (unsigned int j = 0; j < m_uNumObjects; ++j)
        {
            Tolva_Physics_BodyState& rxState = m_pxObjects[j].GetState();
            m_pxRestFrame->TransformPosition(rxState.m_xCentreOfMass);
            m_pxRestFrame->TransformPosition(rxState.m_xPreviousCentreOfMass);
            m_pxRestFrame->TransformOrientation(rxState.m_xOrientation);
        }
    // Only a sleeping ragdoll keeps its link. One that has woken is carried this last time and
    // then moves by its own simulation.
    if (!IsAsleep())
        UnlinkFromRestFrame();
}

// There are two ways to fall asleep: contact without a break for longer than kfContactSleepTime,
// whatever the speed, or every object staying nearly still for longer than kfSleepTime.
void Tolva_Physics_Ragdoll::CheckSleepiness()
{
    if (IsAsleep())
        return;
    if (m_fContactTime > kfContactSleepTime)
    {
        Sleep();
        return;
    }
    const float t = Tolva_Physics_System::GetGameTimeScale();
    const float h = Tolva_Physics_System::GetTimeStep();
    float fLargest = 0.0f;
    for (unsigned int j = 0; j < m_uNumObjects; ++j)
    {
        const Tolva_Physics_BodyState& rxState = m_pxObjects[j].GetState();
        // The fastest object decides, so one swinging limb keeps the whole ragdoll awake.
        fLargest = std::max(fLargest, (rxState.m_xCentreOfMass - rxState.m_xPreviousCentreOfMass).MagnitudeSqd());
    }
    // Displacement shrinks with the time scale and is compared squared, so the limit is scaled by
    // t squared: at half speed it is a quarter of kfStillDistanceSqd. The test is strict, so with
    // time stopped (t = 0) nothing counts as still and the timer goes back to zero.
    if (fLargest < t * t * kfStillDistanceSqd)
    {
        // Counts game time, whereas m_fContactTime grows by the unscaled step.
        m_fSleepTimer += h * t;
        if (m_fSleepTimer > kfSleepTime)
            Sleep();
    }
    else
        m_fSleepTimer = 0.0f;
}

// Ages the ragdoll even when asleep, then integrates and finds contacts only when awake. The
// island and the list of nearby bodies are dropped first in both cases, as they belong to the
// previous step.
void Tolva_Physics_Ragdoll::Update()
{
    const float h = Tolva_Physics_System::GetTimeStep();
    const float t = Tolva_Physics_System::GetGameTimeScale();
    m_fAge += h;
    m_fScaledAge += h * t;
    m_pxIsland = nullptr;
    m_xNearbyBodies.Reset();
    if (IsAsleep())
        return;

    // The step is squared because velocities are distances per step: a scalar of 10 and a step of
    // 0.02 add 0.004 to the velocity each step, before any scaling by game time.
    Tolva_AVector3 xGravity =
        Tolva_Physics_System::GetGravityDirection() * (h * h * Tolva_Physics_System::GetPhysicsGravityScalar());
    // The objects of a local-space ragdoll live in the animation's frame, so the world's gravity
    // has to be turned into it.
    if (m_usFlags & usFLAG_LOCAL_SPACE)
        xGravity = Tolva_AVector3(m_xLocalFrame.TransformByTranspose(Tolva_Vector_3(xGravity)));
    bool bContact = (m_usFlags & usFLAG_TOUCHED_RIGID_BODY) != 0;
    for (unsigned int j = 0; j < m_uNumObjects; ++j)
    {
        Tolva_Physics_Ragdoll_CollisionObject& rxObject = m_pxObjects[j];
        // The order matters: last step's clusters go first, contacts are then looked for where the
        // object has moved to, and queued impulses come in after that. An impulse queued between
        // steps therefore changes the velocity here, not at the moment of the call.
        rxObject.DestroyContactClusters();
        rxObject.Integrate(xGravity);
        rxObject.FindEnvironmentContacts(this);
        rxObject.ApplyPendingImpulses();
        bContact = bContact || rxObject.GetContactClusters() != nullptr;
    }
    // One step without any contact starts the count again, so only unbroken contact leads to
    // sleep.
    m_fContactTime = bContact ? m_fContactTime + h : 0.0f;

    // Joint drag: jointed bodies share part of their relative spin.
    const float fDrag = Tolva_Physics_System::GetRagdollJointDrag();
    for (unsigned int j = 0; j < m_pxDescription->GetNumJoints(); ++j)
    {
        const Tolva_Physics_Ragdoll_Desc_Joint& rxJoint = m_pxDescription->GetJoint(j);
        // Skips a joint that names an object the ragdoll does not have, which includes every joint
        // when the arrays were released.
        if (rxJoint.m_uObjectA >= m_uNumObjects || rxJoint.m_uObjectB >= m_uNumObjects)
            continue;
        Tolva_AVector3& rxA = m_pxObjects[rxJoint.m_uObjectA].GetState().m_xAngularVelocity;
        Tolva_AVector3& rxB = m_pxObjects[rxJoint.m_uObjectB].GetState().m_xAngularVelocity;
        // The difference is copied before either side changes, so both get the same share and the
        // sum of the two spins is kept. With spins 0 and 10 and a drag of 0.1 they become 1 and 9.
        // A drag of 0.5 makes them equal at once, and more would swap them past each other.
        const Tolva_AVector3 d = rxB - rxA;
        rxA += d * fDrag;
        rxB -= d * fDrag;
    }
}

// Joins the swept boxes of all objects. For a local-space ragdoll these are in the animation's
// frame, so m_xBoundingBox is left as it is.
void Tolva_Physics_Ragdoll::UpdateBroadphaseAABB()
{
    Tolva_Bounding_Box xBox;
    for (unsigned int j = 0; j < m_uNumObjects; ++j)
        xBox.Expand(m_pxObjects[j].GetSweptBox());
    m_xBroadphaseAABB = xBox;
    if (!(m_usFlags & usFLAG_LOCAL_SPACE))
        m_xBoundingBox = xBox;
}

// Wakes a sleeping ragdoll when the number of bodies near it changes. Update empties
// m_xNearbyBodies, so this belongs after the list has been filled again for the step.
void Tolva_Physics_Ragdoll::CheckForObjectsWakingUs()
{
    constexpr uint16_t usIgnoreAll =
        usFLAG_IGNORE_STATIC | usFLAG_IGNORE_EXTERNALLY_CONTROLLED | usFLAG_IGNORE_DYNAMIC | usFLAG_IGNORE_ACTORS;
    // Both flags must be set, asleep and wake on contact. A ragdoll that ignores all four kinds of
    // body has no neighbour that could matter to it.
    if ((m_usFlags & (usFLAG_ASLEEP | usFLAG_WAKE_ON_CONTACT)) != (usFLAG_ASLEEP | usFLAG_WAKE_ON_CONTACT) ||
        (m_usFlags & usIgnoreAll) == usIgnoreAll)
        return;
    // Counting from 1 leaves 0 free to mean that nothing is remembered yet. Three neighbours are
    // stored as 4 on the first call after falling asleep; when one leaves, the count is 3 and the
    // ragdoll wakes.
    unsigned int n = 1;
    for (const Tolva_Physics_Broadphase_Entry* pxEntry = m_xNearbyBodies.GetFirst(); pxEntry; pxEntry = pxEntry->GetNext())
        ++n;
    // Held at 0xFFFF instead of wrapping, since a wrapped count could come out as the reserved 0.
    const uint16_t usCount = static_cast<uint16_t>(std::min(n, 0xFFFFu));
    if (m_usRememberedNeighbours != 0 && m_usRememberedNeighbours != usCount)
        WakeUp();
    else
        m_usRememberedNeighbours = usCount;
}

void Tolva_Physics_Ragdoll::CreateIsland()
{
    // When no island can be had the ragdoll simply goes without: m_pxIsland stays at the null
    // Update gave it.
    Tolva_Physics_Island* pxIsland = Tolva_Physics_Island::Create();
    if (pxIsland == nullptr)
        return;
    Tolva_Physics_Island::AddNodeSorted(this, GetIslandKey(), pxIsland->GetRagdolls());
    m_pxIsland = pxIsland;
}

// --- Sleep and motion ---

void Tolva_Physics_Ragdoll::WakeUp()
{
    // Both timers restart, otherwise a ragdoll woken after long contact would be put back to sleep
    // by the next CheckSleepiness. The remembered neighbour count is dropped so that the next
    // sleep takes a fresh one.
    m_fSleepTimer = 0.0f;
    m_fContactTime = 0.0f;
    m_usRememberedNeighbours = 0;
    m_usFlags &= static_cast<uint16_t>(~(usFLAG_ASLEEP | usFLAG_WRITTEN_WHILE_ASLEEP));
}

void Tolva_Physics_Ragdoll::Sleep()
{
    // Momentum is cleared as well, so a later WakeUp does not resume the motion the ragdoll had
    // before it slept.
    m_usFlags |= usFLAG_ASLEEP;
    ZeroMomentum();
}

void Tolva_Physics_Ragdoll::ZeroMomentum()
{
    for (unsigned int j = 0; j < m_uNumObjects; ++j)
        m_pxObjects[j].ZeroMomentum();
}

void Tolva_Physics_Ragdoll::ApplyImpulseToAll(const Tolva_AVector3& rxImpulse, bool bIgnoreMass)
{
    // Update returns early for a sleeping ragdoll, before queued impulses are applied, so waking
    // has to accompany the push.
    WakeUp();
    const Tolva_AVector3 xStep = rxImpulse * Tolva_Physics_System::GetTimeStep();
    for (unsigned int j = 0; j < m_uNumObjects; ++j)
    {
        // With bIgnoreMass the impulse acts as a plain change of velocity, equal for light and
        // heavy objects. Otherwise an impulse of 30 with a step of 0.02 and an inverse mass of 0.5
        // gives 0.3 per step. No spin is added either way.
        const float fInvMass = bIgnoreMass ? 1.0f : m_pxObjects[j].GetRecord()->m_fInverseMass;
        m_pxObjects[j].QueueImpulse(xStep * fInvMass, Tolva_AVector3());
    }
}

namespace Tolva_Physics_Ragdoll_Local
{
namespace
{
// Expects the impulse already multiplied by the time step. The linear part is divided by the mass;
// the spin comes from the lever arm, so a push aimed through the centre gives none. An arm (1, 0,
// 0) with an impulse (0, 1, 0) turns the object about +z.
void QueuePointImpulse(Tolva_Physics_Ragdoll_CollisionObject& rxObject, const Tolva_AVector3& rxPoint,
                       const Tolva_AVector3& rxStepImpulse)
{
    const Tolva_AVector3 r = rxPoint - rxObject.GetPosition();
    rxObject.QueueImpulse(rxStepImpulse * rxObject.GetRecord()->m_fInverseMass,
                          rxObject.GetState().m_xWorldInvInertiaTensor.Transform(r.Cross(rxStepImpulse)));
}
} // namespace
} // namespace Tolva_Physics_Ragdoll_Local

void Tolva_Physics_Ragdoll::ApplyImpulseToNearbyNodes(const Tolva_AVector3& rxPoint, const Tolva_AVector3& rxImpulse)
{
    WakeUp();
    const Tolva_AVector3 xStep = rxImpulse * Tolva_Physics_System::GetTimeStep();
    for (unsigned int j = 0; j < m_uNumObjects; ++j)
    {
        Tolva_Physics_Ragdoll_CollisionObject& rxObject = m_pxObjects[j];
        const float* pfDimensions = rxObject.GetRecord()->m_afDimensions;
        // The squared length of the three dimensions taken as one vector: 3, 4 and 0 give 25, a
        // reach of 5 from the object's centre. Objects in reach get the full impulse each; it is
        // not shared out between them.
        const float fReachSqd =
            pfDimensions[0] * pfDimensions[0] + pfDimensions[1] * pfDimensions[1] + pfDimensions[2] * pfDimensions[2];
        if ((rxPoint - rxObject.GetPosition()).MagnitudeSqd() < fReachSqd)
            Tolva_Physics_Ragdoll_Local::QueuePointImpulse(rxObject, rxPoint, xStep);
    }
}

void Tolva_Physics_Ragdoll::ApplyImpulseToNearestObject(const Tolva_AVector3& rxPoint, const Tolva_AVector3& rxImpulse)
{
    WakeUp();
    // FindNearestObject answers 0 even when there are no objects, so the empty case has to be
    // caught before indexing.
    if (m_uNumObjects == 0)
        return;
    Tolva_Physics_Ragdoll_Local::QueuePointImpulse(m_pxObjects[FindNearestObject(rxPoint)], rxPoint,
                                                   rxImpulse * Tolva_Physics_System::GetTimeStep());
}

// Measures to the centres, not the surfaces. The first object always seeds the search, and on a
// tie the lower index stays.
unsigned int Tolva_Physics_Ragdoll::FindNearestObject(const Tolva_AVector3& rxPoint) const
{
    unsigned int uNearest = 0;
    float fNearest = 0.0f;
    for (unsigned int j = 0; j < m_uNumObjects; ++j)
    {
        const float f = (rxPoint - m_pxObjects[j].GetPosition()).MagnitudeSqd();
        if (j == 0 || f < fNearest)
        {
            uNearest = j;
            fNearest = f;
        }
    }
    return uNearest;
}

// Moves the ragdoll without giving it speed: current and previous centres shift together, so their
// difference is unchanged, and the boxes follow at once instead of waiting for the next step. It
// does not wake a sleeper. Attachments are skipped, as their objects are held in the animation's
// frame and not in world space.
void Tolva_Physics_Ragdoll::Displace(const Tolva_AVector3& rxOffset)
{
    if (m_usFlags & usFLAG_ATTACHMENT)
        return;
    const Tolva_Vector_3 xOffset(rxOffset);
    for (unsigned int j = 0; j < m_uNumObjects; ++j)
    {
        Tolva_Physics_BodyState& rxState = m_pxObjects[j].GetState();
        rxState.m_xCentreOfMass += rxOffset;
        rxState.m_xPreviousCentreOfMass += rxOffset;
        m_pxObjects[j].TranslateSweptBox(xOffset);
    }
    m_xBoundingBox.Translate(xOffset);
    m_xBroadphaseAABB.Translate(xOffset);
}

// Takes the share of velocity kept, the opposite sense to the drag in the description's records.
void Tolva_Physics_Ragdoll::SetDrag(float fRetention)
{
    for (unsigned int j = 0; j < m_uNumObjects; ++j)
        m_pxObjects[j].SetDrag(fRetention);
}

void Tolva_Physics_Ragdoll::SetDrag(float fRetention, unsigned int uIndex)
{
    if (uIndex < m_uNumObjects)
        m_pxObjects[uIndex].SetDrag(fRetention);
}

float Tolva_Physics_Ragdoll::GetDrag(unsigned int uIndex) const
{
    // Answers the retention, in the same sense SetDrag takes it. An index out of range gets the
    // default, not an error.
    return uIndex < m_uNumObjects ? m_pxObjects[uIndex].GetRetention() : kfDefaultDragRetention;
}

// --- Queries ---

Tolva_AVector3 Tolva_Physics_Ragdoll::GetObjectPosition(unsigned int uIndex) const
{
    return uIndex < m_uNumObjects ? m_pxObjects[uIndex].GetPosition() : Tolva_AVector3();
}

Tolva_AMatrix3x3 Tolva_Physics_Ragdoll::GetObjectOrientation(unsigned int uIndex) const
{
    return uIndex < m_uNumObjects ? m_pxObjects[uIndex].GetState().m_xOrientation : Tolva_AMatrix3x3();
}

void Tolva_Physics_Ragdoll::GetRenderingPosition(Tolva_Vector_3& rxPosition) const
{
    // Bone 0 stands for the whole ragdoll; without bones the result is a default value.
    rxPosition = m_uNumBones ? m_pxBonePositions[0] : Tolva_Vector_3();
}

void Tolva_Physics_Ragdoll::GetRenderingOrientation(Tolva_Matrix_3x3& rxOrientation) const
{
    rxOrientation = m_uNumBones ? m_pxBoneMatrices[0] : Tolva_Matrix_3x3();
}

void Tolva_Physics_Ragdoll::SetFlagsOfPolysToIgnore(uint16_t usFlags)
{
    // Remembered as well as handed to the objects, because PlaceObjectsOnBones sets up the caches
    // from this member.
    m_usFlagsOfPolysToIgnore = usFlags;
    for (unsigned int j = 0; j < m_uNumObjects; ++j)
    {
        // The cache holds what the old filter let in: refill on next use.
        m_pxObjects[j].GetEnvironmentCache().SetFlagsToIgnore(usFlags);
        m_pxObjects[j].GetEnvironmentCache().Flush();
    }
}

bool Tolva_Physics_Ragdoll::GetReferencePoint(Tolva_AVector3& rxPoint) const
{
    if (m_pxAnimation == nullptr)
        return false;
    rxPoint = Tolva_AVector3(Tolva_Physics_Ragdoll_System::GetNeighbours().GetPosition(m_pxAnimation));
    return true;
}

// Collision has to be wanted from both sides: the body's groups must meet the ragdoll's mask and
// the ragdoll's groups the body's mask. A body in group 0x2 is ignored by a ragdoll that collides
// with 0x4 only, whatever the body's own mask says.
bool Tolva_Physics_Ragdoll::ShouldIgnoreObject(const Tolva_Physics_RigidBodyInstance* pxBody) const
{
    using Body = Tolva_Physics_RigidBodyInstance;
    if (pxBody->GetHandle() == m_iHandleToIgnore || !(m_uCollisionGroupsToCollideWith & pxBody->GetCollisionGroups()) ||
        !(m_uCollisionGroups & pxBody->GetCollisionGroupsToCollideWith()))
        return true;
    const uint32_t uFlags = pxBody->GetFlags();
    const bool bStatic = (uFlags & Body::uFLAG_STATIC) != 0;
    const bool bExternal = (uFlags & Body::uFLAG_EXTERNALLY_CONTROLLED) != 0;
    // A body counts as dynamic when it is neither static nor externally controlled. The actor flag
    // is tested on its own, so a dynamic actor is ignored if either actors or dynamic bodies are.
    return ((m_usFlags & usFLAG_IGNORE_ACTORS) && (uFlags & Body::uFLAG_ACTOR)) ||
           ((m_usFlags & usFLAG_IGNORE_STATIC) && bStatic) ||
           ((m_usFlags & usFLAG_IGNORE_EXTERNALLY_CONTROLLED) && bExternal) ||
           ((m_usFlags & usFLAG_IGNORE_DYNAMIC) && !bStatic && !bExternal);
}

void Tolva_Physics_Ragdoll::SetCollisionGroups(uint32_t uGroups, uint32_t uGroupsToCollideWith)
{
    m_uCollisionGroups = uGroups;
    m_uCollisionGroupsToCollideWith = uGroupsToCollideWith;
}

// --- Rest frames ---

void Tolva_Physics_Ragdoll::LinkToRestFrame(Tolva_Physics_RestFrame* pxFrame)
{
    // Linking again to the same frame changes nothing, so each link taken on a frame is matched by
    // one Unlink. A null frame just drops the current link.
    if (pxFrame == m_pxRestFrame)
        return;
    UnlinkFromRestFrame();
    if (pxFrame != nullptr)
        pxFrame->Link();
    m_pxRestFrame = pxFrame;
}

void Tolva_Physics_Ragdoll::UnlinkFromRestFrame()
{
    if (m_pxRestFrame != nullptr)
        m_pxRestFrame->Unlink();
    m_pxRestFrame = nullptr;
}

// --- Solver ---

void Tolva_Physics_Ragdoll::SetupConeTwist(Tolva_Physics_Solver_ConeTwistConstraint& rxRow,
                                           const Tolva_Physics_Ragdoll_Desc_Joint& rxJoint,
                                           Tolva_Physics_Solver_Body* pxBodies, unsigned int uJointIndex)
{
    using namespace Tolva_Physics_Ragdoll_Local;
    // A joint that fails these tests leaves rxRow untouched. The limit of 64 comes from
    // m_uJointStateBits, which has one bit for each joint.
    const unsigned int a = rxJoint.m_uObjectA, b = rxJoint.m_uObjectB;
    if (a >= m_uNumObjects || b >= m_uNumObjects || pxBodies == nullptr || uJointIndex >= 64)
        return;
    // The 1 is widened before the shift, as joints from 32 up would not fit a 32-bit value. Joint
    // 5 uses bit 0x20.
    const uint64_t uBit = uint64_t(1) << uJointIndex;
    // The row does not keep this flag between steps, so it is restored from the ragdoll's bit
    // before the fill and saved again after it. The fill sees last step's value and may change it.
    rxRow.m_ucFlags = (m_uJointStateBits & uBit) ? Tolva_Physics_Solver_ConeTwistConstraint::ucFLAG_OWNED_BY_SETUP : 0;
    const Tolva_AMatrix3x3 xFrameA = ToAMatrix(rxJoint.m_afLimitFrameA);
    const Tolva_AMatrix3x3 xFrameB = ToAMatrix(rxJoint.m_afLimitFrameB);
    const Tolva_AVector3 xPivotA = ToAVector(rxJoint.m_afPivotA);
    const Tolva_AVector3 xPivotB = ToAVector(rxJoint.m_afPivotB);
    constexpr uint32_t uLimits = Tolva_Physics_Constraint::uLIMIT_SWING_1 | Tolva_Physics_Constraint::uLIMIT_SWING_2 |
                                 Tolva_Physics_Constraint::uLIMIT_TWIST | Tolva_Physics_Constraint::uLIMIT_ELLIPTICAL_CONE;
    // Holds pointers to the local frames and pivots above, so it is good only within this call.
    const Tolva_Physics_ConeTwistJoint xJoint{&xFrameA, &xPivotA, &xFrameB, &xPivotB, kfJointSlack,
                                              rxJoint.m_fSwingLimit1, rxJoint.m_fSwingLimit2, rxJoint.m_fTwistLimit,
                                              uLimits};
    // pxBodies runs parallel to m_pxObjects: the same index picks an object's state and its solver
    // body.
    Tolva_Physics_FillConeTwistRow(rxRow, xJoint, m_pxObjects[a].GetState(), pxBodies + a, m_pxObjects[b].GetState(),
                                   pxBodies + b);
    if (rxRow.m_ucFlags & Tolva_Physics_Solver_ConeTwistConstraint::ucFLAG_OWNED_BY_SETUP)
        m_uJointStateBits |= uBit;
    else
        m_uJointStateBits &= ~uBit;
}

Tolva_Physics_Ragdoll::ConstraintNode* Tolva_Physics_Ragdoll::AddConstraint(const Tolva_Physics_Ragdoll_Constraint& rxConstraint)
{
    // The solver addresses the object by index without a test.
    if (rxConstraint.GetObjectIndex() >= m_uNumObjects)
    {
        Tolva_CommandConsole::Printf("Ragdoll constraint refused: object %u of %u", rxConstraint.GetObjectIndex(),
                                     m_uNumObjects);
        return nullptr;
    }
    // The node belongs to m_xConstraints, which Shutdown clears, so a pointer kept by the caller
    // must not be used after the ragdoll is shut down or initialised again.
    return m_xConstraints.AddNode(rxConstraint);
}
