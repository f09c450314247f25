/*
 * Shifts the wheel bones of a posed vehicle along the model's y axis so that the wheels follow the
 * ground. ReadPass takes the pose, the frame time and the frame's parity once, and RunPass then
 * takes the wheels through three steps: locate the bone and perhaps cast a ray, ease the offset
 * towards its target, add the offset to the bone. A modifier run by itself reads its own pass,
 * while a group reads one and hands it to its members. The ray tests work from the ground frame
 * behind m_pxFrame, so that frame has to be renewed as the vehicle or camera moves. Locating a
 * bone relies on a table of ancestors made for one skin and rebuilt when the pose comes with
 * another.
 */
#include "Project/Tamber4/Game/Independent/Vehicle/ZT_Vehicle_BoneDataModifier.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_LOS.h"
#include "Project/Tamber4/Game/Independent/Entity/Vehicle/ZT_ClientEntity_Vehicle.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace ZT_Vehicle_BoneDataModifier_Local
{
namespace
{
// Ground rays are counted per thread (one writer each, so no locked add on
// the hot path) and summed when asked. A thread's counter stays listed after
// the thread ends: the count is since start-up.
struct RayCounter
{
    // Atomic because GetNumGroundRays may read it from another thread while the owner is writing.
    std::atomic<unsigned long long> uCount{0};
    RayCounter* pxNext = nullptr;
};
// Head of a list that is only pushed to. Nodes are not freed, so a reader can walk it without a
// lock.
std::atomic<RayCounter*> s_pxRayCounters{nullptr};

RayCounter& ThisThreadsRayCounter()
{
    thread_local RayCounter* s_pxMine = nullptr;
    if (!s_pxMine)
    {
        s_pxMine = new RayCounter();
        s_pxMine->pxNext = s_pxRayCounters.load(std::memory_order_relaxed);
        // A failed exchange writes the current head into pxNext, so the loop needs no body. The
        // release order makes the finished node visible to whoever loads the head with acquire.
        while (!s_pxRayCounters.compare_exchange_weak(s_pxMine->pxNext, s_pxMine, std::memory_order_release, std::memory_order_relaxed))
        {
        }
    }
    return *s_pxMine;
}

void CountGroundRay()
{
    std::atomic<unsigned long long>& ruCount = ThisThreadsRayCounter().uCount;
    // A separate load and store lose no count only because the owning thread is the sole writer. A
    // second writer would need fetch_add.
    ruCount.store(ruCount.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}
// Squared, so a wheel is tracked over moves shorter than 10 units a pass.
constexpr float kfMaxTrackedMoveSqd = 100.0f;
// A falling offset changes 2.5 times as fast as a rising one.
constexpr float kfFallRate = 2.5f;
// Marks a bone that cannot be located. A length of 0 cannot serve for this, as it is the valid
// chain of a root bone.
constexpr unsigned int kuNoChain = 0xFFFFFFFFu;

float Clamp(float f, float fLow, float fHigh) { return f < fLow ? fLow : (f > fHigh ? fHigh : f); }
} // namespace
} // namespace ZT_Vehicle_BoneDataModifier_Local

// The frame is filled here so that a ground test made before the first SetGroundFrame or
// FollowGroundFrame has a position and an axis to work with.
ZT_Vehicle_BoneDataModifier::ZT_Vehicle_BoneDataModifier(ZT_ClientEntity_Vehicle const& rxVehicle, Tolva_Animation* pxAnimation, bool bListed)
    : Tolva_Animation_BoneDataModifier(pxAnimation, bListed ? kuRegistrationValue : kuNoList, bListed ? kuRegistrationValue : kuNoList),
      m_rxVehicle(rxVehicle)
{
    TakeVehicleFrame();
}

unsigned long long ZT_Vehicle_BoneDataModifier::GetNumGroundRays()
{
    unsigned long long uTotal = 0;
    // The acquire pairs with the release of the push, so the nodes reached from this head are
    // fully built. Rays being counted meanwhile may be missing from the sum.
    for (auto const* pxCounter = ZT_Vehicle_BoneDataModifier_Local::s_pxRayCounters.load(std::memory_order_acquire); pxCounter; pxCounter = pxCounter->pxNext)
        uTotal += pxCounter->uCount.load(std::memory_order_relaxed);
    return uTotal;
}

// Reads the current camera as well as the vehicle, so the result holds for one moment and one
// view.
ZT_Vehicle_GroundFrame ZT_Vehicle_BoneDataModifier::MakeGroundFrame(ZT_ClientEntity_Vehicle const& rxVehicle)
{
    ZT_Vehicle_GroundFrame xFrame;
    xFrame.xVehiclePosition = rxVehicle.GetCurrentPosition();
    xFrame.xVehicleUp = rxVehicle.GetCurrentOrientation().GetColumn(1);
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    // The limit divides by the full angle and is compared with a squared distance: a full angle of
    // 1.0 gives 1590, which is a reach of about 39.9 units. A narrower view raises it, so a zoomed
    // camera still gets rays farther out.
    float const fFov = 2.0f * rxCamera.m_fHalfVerticalFOV;
    xFrame.xCameraPosition = rxCamera.m_xPosition;
    // A field of view of 0 would make every distance near: such a camera casts no ray.
    xFrame.fRayDistanceSqd = fFov > 0.0f ? kfDistanceFovScale / fFov : 0.0f;
    return xFrame;
}

// The result is true on both paths; a point out of camera range counts as answered, with offset 0.
bool ZT_Vehicle_BoneDataModifier::DoLOSTest(Tolva_Vector_3 const& xPoint, float& rfOut) const
{
    using namespace ZT_Vehicle_BoneDataModifier_Local;
    ZT_Vehicle_GroundFrame const& rxFrame = *m_pxFrame;
    // The comparison includes equality, so a limit of 0 turns down even a point at the camera
    // itself.
    if ((rxFrame.xCameraPosition - xPoint).MagnitudeSqd() >= rxFrame.fRayDistanceSqd)
    {
        rfOut = 0.0f;
        return true;
    }
    Tolva_Vector_3 const xUp = rxFrame.xVehicleUp;
    // How far the vehicle's position lies from the point along the vehicle's y axis. The ray
    // starts this far back from the point, so on an unturned vehicle a hit level with the
    // vehicle's position is 2 * fHeight away and means offset 0. With fHeight 0.5 the reach is
    // 2.0, and a hit at 1.2 gives an offset of 0.2.
    float const fHeight = xUp.Dot(rxFrame.xVehiclePosition - xPoint);
    Tolva_LOS_InputData xRay;
    xRay.Initialise(Tolva_Vector_3(xPoint.x, xPoint.y - fHeight, xPoint.z), xUp, m_rxVehicle.GetGuid(), 2.0f * fHeight + 1.0f, false,
                    kuRayExcludeMask);
    xRay.uFlags = kuRayFlags;
    Tolva_LOS_OutputData xHit;
    xHit.Reset(xRay.fReach);
    ZT_LOS::TestAgainstAlmostEverything(&xRay, &xHit);
    CountGroundRay();
    // A hit distance equal to the full reach comes to 1 here whatever the height, which the
    // default limit cuts to 0.5.
    rfOut = Clamp(xHit.fHitDistance - 2.0f * fHeight, -m_fDownLimit, m_fUpLimit);
    return true;
}

// The chain of conditions stops at the first failure, so without an animation rfOut is left as the
// caller had it.
bool ZT_Vehicle_BoneDataModifier::DoBoneLOSTest(int iBone, float& rfOut) const
{
    Tolva_Vector_3 xPosition;
    Tolva_Animation const* const pxAnimation = GetAnimation();
    return pxAnimation && pxAnimation->GetBoneLocation(iBone, &xPosition, nullptr, true) && DoLOSTest(xPosition, rfOut);
}

bool ZT_Vehicle_BoneDataModifier::DoMarkerLOSTest(unsigned int uMarker, float& rfOut) const
{
    Tolva_Vector_3 xPosition;
    Tolva_Animation const* const pxAnimation = GetAnimation();
    return pxAnimation && pxAnimation->GetMarkerPositionInWorldSpace(uMarker, xPosition) && DoLOSTest(xPosition, rfOut);
}

// -- Tracks -------------------------------------------------------------------------

ZT_Vehicle_BoneDataModifier_Tracks::ZT_Vehicle_BoneDataModifier_Tracks(ZT_ClientEntity_Vehicle const& rxVehicle, Tolva_Animation* pxAnimation,
                                                                       bool bListed)
    : ZT_Vehicle_BoneDataModifier(rxVehicle, pxAnimation, bListed)
{
}

ZT_Vehicle_BoneDataModifier_Tracks::~ZT_Vehicle_BoneDataModifier_Tracks() = default;

// Wheels are neighbours in the order they are added, and that order also decides which frames they
// cast on. Adding may move the stored wheels, so pointers from GetElement do not outlast a call.
bool ZT_Vehicle_BoneDataModifier_Tracks::AddSingleWheel(int iBone)
{
    Tolva_Animation const* const pxAnimation = GetAnimation();
    Tolva_Hierarchy_Skin const* const pxSkin = pxAnimation ? pxAnimation->GetSkin() : nullptr;
    // Without an animation or a skin there is no bone count to check against, so the wheel is
    // refused too and the message shows 0 bones.
    if (iBone < 0 || !pxSkin || iBone >= pxSkin->m_iNumBones)
    {
        Tolva_CommandConsole::Printf("Vehicle %u: track wheel bone %d refused (the skin has %d bones)\n", GetVehicle().GetGuid(), iBone,
                                     pxSkin ? pxSkin->m_iNumBones : 0);
        return false;
    }
    m_axWheels.emplace_back(*this, iBone);
    // The range starts as INT_MAX to -1, so the first wheel sets both ends. Bones 12 and 7 give 7
    // to 12, which Overlaps uses to pass over calls for other bones.
    m_iLowestBone = std::min(m_iLowestBone, iBone);
    m_iHighestBone = std::max(m_iHighestBone, iBone);
    BuildChains(pxSkin);
    return true;
}

// A null skin is accepted: the wheels stay, but none can be located until a skin arrives.
void ZT_Vehicle_BoneDataModifier_Tracks::HandleSkinChange(Tolva_Hierarchy_Skin const* pxSkin) { BuildChains(pxSkin); }

// Writes the wheels' ancestor runs one after another into a single table. If one wheel has the
// parents 3, 0 and the next 5, 3, 0, the table is 3, 0, 5, 3, 0 with starts 0 and 2 and lengths 2
// and 3. The wheels hold indices rather than pointers, as the table may be reallocated while it
// grows.
void ZT_Vehicle_BoneDataModifier_Tracks::BuildChains(Tolva_Hierarchy_Skin const* pxSkin)
{
    using ZT_Vehicle_BoneDataModifier_Local::kuNoChain;
    m_pxChainSkin = pxSkin;
    m_aiChains.clear();
    for (ZT_Vehicle_BoneDataModifier_TracksSingleWheel& rxWheel : m_axWheels)
    {
        rxWheel.m_uChainStart = static_cast<unsigned int>(m_aiChains.size());
        // A bone the skin does not have is never located.
        if (!pxSkin || rxWheel.m_iBone >= pxSkin->m_iNumBones)
        {
            rxWheel.m_uChainLength = kuNoChain;
            continue;
        }
        // The parents up to the root, bounded by the bone count in case of a
        // loop in the skin's parent table.
        int iParent = pxSkin->GetParentBoneIndex(rxWheel.m_iBone);
        for (int iSteps = 0; iParent >= 0 && iSteps < pxSkin->m_iNumBones; ++iSteps)
        {
            m_aiChains.push_back(iParent);
            iParent = pxSkin->GetParentBoneIndex(iParent);
        }
        rxWheel.m_uChainLength = static_cast<unsigned int>(m_aiChains.size()) - rxWheel.m_uChainStart;
    }
}

bool ZT_Vehicle_BoneDataModifier_Tracks::LocateWheel(Pass const& rxPass, ZT_Vehicle_BoneDataModifier_TracksSingleWheel const& rxWheel,
                                                     Tolva_Vector_3& rxModel) const
{
    Tolva_Hierarchy_TweenStore_BoneData const* const pxBones = rxPass.pxBones;
    // A missing pose and an unknown bone both end here, before the bone data or the chain is
    // touched.
    if (!pxBones || rxWheel.m_uChainLength == ZT_Vehicle_BoneDataModifier_Local::kuNoChain)
        return false;
    if (rxPass.bWorldSpace)
        return GetAnimation()->GetBoneLocation(rxWheel.m_iBone, &rxModel, nullptr, false);
    // The animation's own walk up the parents, for the position alone.
    unsigned int const uStored = rxPass.uStored;
    // A negative index turns into a large unsigned one, so a single comparison covers both ends.
    // An index past the stored bones reads entry 0 instead, since the skin may list more bones
    // than the store holds.
    auto const Entry = [&](int i) -> Tolva_Hierarchy_TweenStore_BoneData const& { return pxBones[static_cast<unsigned int>(i) < uStored ? i : 0]; };
    float const* pf = Entry(rxWheel.m_iBone).m_afPosition;
    Tolva_Vector_3 xPosition(pf[0], pf[1], pf[2]);
    int const* const piChain = m_aiChains.data() + rxWheel.m_uChainStart;
    // Nearest parent first: each turn and shift carries the position into the space of the next
    // parent. With unturned parents, a bone at (0, 1, 0) under a parent at (2, 0, 0) under a root
    // at (0, 3, 0) goes to (2, 1, 0) and then (2, 4, 0).
    for (unsigned int u = 0; u < rxWheel.m_uChainLength; ++u)
    {
        Tolva_Hierarchy_TweenStore_BoneData const& rxParent = Entry(piChain[u]);
        Tolva_Quat const xTurn(rxParent.m_afRotation[0], rxParent.m_afRotation[1], rxParent.m_afRotation[2], rxParent.m_afRotation[3]);
        xPosition = Tolva_Vector_3(rxParent.m_afPosition[0], rxParent.m_afPosition[1], rxParent.m_afPosition[2]) + xTurn.Rotate(xPosition);
    }
    rxModel = xPosition;
    return true;
}

// -- One wheel ----------------------------------------------------------------------

void ZT_Vehicle_BoneDataModifier_TracksSingleWheel::GroundStep(ZT_Vehicle_TracksPass const& rxPass, bool bDoGroundTest)
{
    using namespace ZT_Vehicle_BoneDataModifier_Local;
    // The bone is located once a pass: its model-space place serves the
    // bone write, its world place the tracking and the ground ray.
    m_bLocated = m_rxTracks.LocateWheel(rxPass, *this, m_xModel);
    Tolva_Vector_3 xPosition;
    if (m_bLocated)
    {
        // Found before BoneStep adds this wheel's offset, so the tracking below measures the
        // movement of the body and its animation rather than the correction made in this pass.
        xPosition = rxPass.xAt + rxPass.xTurn.Rotate(m_xModel);
        // The wheel keeps its place on the ground while the body moves over it.
        if (m_bHasPrevious)
        {
            Tolva_Vector_3 const xMoved = xPosition - m_xPrevious;
            // After a larger jump the old ground says nothing about the new place, so the offsets
            // are kept as they are instead of being shifted by the whole distance.
            if (xMoved.MagnitudeSqd() < kfMaxTrackedMoveSqd)
            {
                // If the body moves 0.1 along its y axis, both offsets lose 0.1 and the wheel
                // stays where it was in the world. This carries the wheel through the frames in
                // which it casts no ray.
                float const fAlong = xMoved.Dot(m_rxTracks.GetVehicleUp());
                m_fRawTarget -= fAlong;
                m_fCurrent -= fAlong;
            }
        }
        // Tracking can push the offsets past the limits, above all over several passes without a
        // ray.
        m_fRawTarget = Clamp(m_fRawTarget, -m_rxTracks.GetDownLimit(), m_rxTracks.GetUpLimit());
        m_fCurrent = Clamp(m_fCurrent, -m_rxTracks.GetDownLimit(), m_rxTracks.GetUpLimit());
        m_xPrevious = xPosition;
        m_bHasPrevious = true;
    }
    if (bDoGroundTest)
    {
        float fGround = 0.0f;
        // The extra offset is added after DoLOSTest has clamped, so a target may lie outside the
        // limits until the next located pass: 0.5 plus 0.1 is used as 0.6 now and cut to 0.5 then.
        // Out of camera range the target is the extra offset alone, while a bone that was not
        // located gets 0.
        m_fRawTarget = m_bLocated && m_rxTracks.DoLOSTest(xPosition, fGround) ? fGround + m_rxTracks.GetExtraOffset() : 0.0f;
    }
}

void ZT_Vehicle_BoneDataModifier_TracksSingleWheel::SmoothStep(float fDt, float const* pfPrevious, float const* pfNext, bool bSnap)
{
    using namespace ZT_Vehicle_BoneDataModifier_Local;
    float fSum = m_fRawTarget;
    float fTerms = 1.0f;
    if (pfPrevious)
    {
        fSum += *pfPrevious;
        fTerms += 1.0f;
    }
    if (pfNext)
    {
        fSum += *pfNext;
        fTerms += 1.0f;
    }
    // The wheel and the neighbours it has weigh the same, so an end wheel averages two values and
    // an inner one three.
    float const fAverage = fSum / fTerms;
    // Smoothing may enlarge an offset but not shrink it. A raw target of 0.3 between two zeros
    // averages 0.1 and stays 0.3, while a raw target of 0 between two of 0.3 is drawn to 0.2.
    float const fTarget = std::fabs(fAverage) < std::fabs(m_fRawTarget) ? m_fRawTarget : fAverage;
    // With fDt 0.02 the offset may rise by 0.02 or fall by 0.05 in this pass.
    float const fStep = fTarget > m_fCurrent ? fDt : kfFallRate * fDt;
    float const fGap = fTarget - m_fCurrent;
    // Landing on the target when it is nearer than one step keeps the offset from swinging around
    // it. At a time step of 0 the offset stands still unless bSnap is set.
    if (bSnap || std::fabs(fGap) < fStep)
        m_fCurrent = fTarget;
    else
        m_fCurrent += fGap > 0.0f ? fStep : -fStep;
}

void ZT_Vehicle_BoneDataModifier_TracksSingleWheel::BoneStep(ZT_Vehicle_TracksPass const& rxPass, int iFirst, int iLast)
{
    // Located this pass implies a valid pose.
    Tolva_Hierarchy_TweenStore_BoneData* const pxBones = rxPass.pxBones;
    // The range is checked for each wheel because Overlaps compares only the outer ends, and a
    // wheel between or beyond the requested bones must stay unwritten. The offset is added to the
    // pose, so a second call on the same pose would add it again.
    if (!m_bLocated || m_iBone < iFirst || m_iBone > iLast || static_cast<unsigned int>(m_iBone) >= rxPass.uStored)
        return;
    // Moved along the model's y axis; the parent is taken as unturned in
    // model space, so the move is the same in the parent's space.
    pxBones[m_iBone].m_afPosition[1] += m_fCurrent;
}

// Called on their own, the steps read the pose as it is now.
void ZT_Vehicle_BoneDataModifier_TracksSingleWheel::UpdateGroundPosition(bool bDoGroundTest)
{
    // Comes first when the steps are called singly: it sets m_bLocated, which ModifyBones depends
    // on, and the raw targets that UpdateWheelPositions reads from the neighbours.
    GroundStep(ZT_Vehicle_BoneDataModifier_Tracks::ReadPass(m_rxTracks.GetAnimation()), bDoGroundTest);
}

void ZT_Vehicle_BoneDataModifier_TracksSingleWheel::UpdateWheelPositions(ZT_Vehicle_BoneDataModifier_TracksElement const* pxPrevious,
                                                                         ZT_Vehicle_BoneDataModifier_TracksElement const* pxNext, bool bSnap)
{
    // The side facing this wheel is asked for: the back of the one before and the front of the one
    // after. The values are copied because SmoothStep takes pointers, with null standing for no
    // neighbour.
    float const fPrevious = pxPrevious ? pxPrevious->GetBackRawTargetYOffset() : 0.0f;
    float const fNext = pxNext ? pxNext->GetFrontRawTargetYOffset() : 0.0f;
    SmoothStep(ZT_Vehicle_BoneDataModifier_Tracks::ReadPass(m_rxTracks.GetAnimation()).fDt, pxPrevious ? &fPrevious : nullptr,
               pxNext ? &fNext : nullptr, bSnap);
}

void ZT_Vehicle_BoneDataModifier_TracksSingleWheel::ModifyBones(int iFirst, int iLast)
{
    BoneStep(ZT_Vehicle_BoneDataModifier_Tracks::ReadPass(m_rxTracks.GetAnimation()), iFirst, iLast);
}

// -- The pass ----------------------------------------------------------------------

ZT_Vehicle_BoneDataModifier_Tracks::Pass ZT_Vehicle_BoneDataModifier_Tracks::ReadPass(Tolva_Animation const* pxAnimation)
{
    // The pose being mixed and the animation's place, read once for the pass.
    Pass xPass;
    Tolva_AnimationController_Group const* const pxRoot = pxAnimation ? pxAnimation->GetControllerData().GetRootGroup() : nullptr;
    Tolva_Hierarchy_Skin const* const pxSkin = pxAnimation ? pxAnimation->GetSkin() : nullptr;
    Tolva_Hierarchy_Tween* const pxStore = pxRoot ? pxRoot->GetTweenStore() : nullptr;
    // If any of these is missing, pxBones and pxSkin stay null together, which LocateWheel and
    // RunPass take as no pose.
    if (pxSkin && pxStore && pxStore->GetBoneData() && (pxStore->GetStatus() & Tolva_Hierarchy_Tween::STATUS_BONE_DATA_VALID))
    {
        xPass.pxBones = pxStore->GetBoneData();
        xPass.uStored = pxStore->GetNumBones();
        xPass.bWorldSpace = (pxStore->GetStatus() & Tolva_Hierarchy_Tween::STATUS_WORLD_SPACE) != 0;
        xPass.xAt = pxAnimation->GetPosition();
        xPass.xTurn = pxAnimation->GetOrientationQuat();
        xPass.pxSkin = pxSkin;
    }
    // Set even without a valid pose, as smoothing still runs then and the wheels ease towards
    // their targets.
    xPass.fDt = Tolva_Timers::GetFrameTime() * Tolva_Timers::GetGameTimeScale();
    xPass.uParity = Tolva_Timers::GetFrameNumber() & 1u;
    return xPass;
}

void ZT_Vehicle_BoneDataModifier_Tracks::UpdateBoneData(int iFirst, int iLast)
{
    // Tested before ReadPass so that a call for other bones costs no look-up. RunPass tests again
    // because a group calls it directly.
    if (!Overlaps(iFirst, iLast))
        return;
    // The wheels, their chains and the shared ground frame are not reached
    // through the animation: asked for now, they arrive while the pose is
    // looked up.
    __builtin_prefetch(m_axWheels.data());
    // A prefetch is a hint and does not fault, so an empty table needs no check.
    __builtin_prefetch(m_aiChains.data());
    __builtin_prefetch(&GetVehicleUp());
    RunPass(ReadPass(GetAnimation()), iFirst, iLast);
}

void ZT_Vehicle_BoneDataModifier_Tracks::RunPass(Pass const& rxPass, int iFirst, int iLast)
{
    if (!Overlaps(iFirst, iLast))
        return;
    // Chains of another skin would walk the wrong parents. Without a pose there is no skin to
    // compare, and the old table is kept.
    if (rxPass.pxBones && rxPass.pxSkin != m_pxChainSkin)
        BuildChains(rxPass.pxSkin);
    unsigned int const uParity = rxPass.uParity;
    size_t const uCount = m_axWheels.size();
    ZT_Vehicle_BoneDataModifier_TracksSingleWheel* const pxWheels = m_axWheels.data();
    bool const bSnap = GetOverrideIKSmoothing();
    if (uCount == 1)
    {
        // The common one-wheel modifier: no neighbours to smooth with.
        pxWheels[0].GroundStep(rxPass, uParity == 0);
        pxWheels[0].SmoothStep(rxPass.fDt, nullptr, nullptr, bSnap);
        pxWheels[0].BoneStep(rxPass, iFirst, iLast);
        return;
    }
    // With four wheels, 0 and 2 cast on even frames and 1 and 3 on odd ones. The loops must stay
    // apart: smoothing reads the raw target of the next wheel, which has to be from this pass, and
    // a bone written early would shift any wheel below it in the hierarchy before that wheel is
    // located.
    for (size_t u = 0; u < uCount; ++u)
        pxWheels[u].GroundStep(rxPass, (u & 1u) == uParity);
    for (size_t u = 0; u < uCount; ++u)
        pxWheels[u].SmoothStep(rxPass.fDt, u > 0 ? &pxWheels[u - 1].m_fRawTarget : nullptr,
                               u + 1 < uCount ? &pxWheels[u + 1].m_fRawTarget : nullptr, bSnap);
    for (size_t u = 0; u < uCount; ++u)
        pxWheels[u].BoneStep(rxPass, iFirst, iLast);
}

// -- A vehicle's single wheels as one modifier ----------------------------------------

ZT_Vehicle_BoneDataModifier_TracksGroup::ZT_Vehicle_BoneDataModifier_TracksGroup(Tolva_Animation* pxAnimation)
    : Tolva_Animation_BoneDataModifier(pxAnimation, ZT_Vehicle_BoneDataModifier::kuRegistrationValue,
                                       ZT_Vehicle_BoneDataModifier::kuRegistrationValue)
{
}

bool ZT_Vehicle_BoneDataModifier_TracksGroup::Add(ZT_Vehicle_BoneDataModifier_Tracks* pxMember)
{
    // The member will run on the pass read from the group's animation, so one on another animation
    // would write its offsets into the wrong pose. The same member added twice is not noticed and
    // would run twice.
    if (!pxMember || !HasRoom() || pxMember->GetAnimation() != GetAnimation())
        return false;
    m_apxMembers[m_uNumMembers++] = pxMember;
    return true;
}

void ZT_Vehicle_BoneDataModifier_TracksGroup::UpdateBoneData(int iFirst, int iLast)
{
    if (m_uNumMembers == 0)
        return;
    // The pass holds a pointer to the bone data, not a copy, so a later member sees the bones as
    // earlier members left them.
    ZT_Vehicle_BoneDataModifier_Tracks::Pass const xPass = ZT_Vehicle_BoneDataModifier_Tracks::ReadPass(GetAnimation());
    for (unsigned int u = 0; u < m_uNumMembers; ++u)
        m_apxMembers[u]->RunPass(xPass, iFirst, iLast);
}

void ZT_Vehicle_BoneDataModifier_TracksGroup::OnAnimationDestruction()
{
    // The members are told before the group's own base handling runs.
    for (unsigned int u = 0; u < m_uNumMembers; ++u)
        m_apxMembers[u]->OnAnimationDestruction();
    Tolva_Animation_BoneDataModifier::OnAnimationDestruction();
}

void ZT_Vehicle_BoneDataModifier_TracksGroup::HandleSkinChange(Tolva_Hierarchy_Skin const* pxSkin)
{
    for (unsigned int u = 0; u < m_uNumMembers; ++u)
        m_apxMembers[u]->HandleSkinChange(pxSkin);
}

bool ZT_Blueprint_ParameterEnumerator_TrackWheels::Enumerate(unsigned int, unsigned int, Tolva_Value const& xValue)
{
    // Values of another type and negative numbers are passed over without the message
    // AddSingleWheel prints. The result is true even for a refused wheel, so one bad value is not
    // reported as a failure.
    if (xValue.GetValueType() == Tolva_Value::VALUE_TYPE_INT && xValue.GetInt() >= 0)
        m_rxTracks.AddSingleWheel(xValue.GetInt());
    return true;
}

