/*
 * Runs one HUD marker per tracked target, turning the target's facts into a fade state, a widget
 * group, an icon value and a set of timelines. UpdateWalk drives a list of indicators: each Update
 * settles the fade state, runs the combat, aware or passive branch, then decides visibility from
 * what that branch left behind. A requested state is taken up by the next Update, not at once.
 * Render copies an indicator's members into one published record shared by all indicators, which
 * the console variables point into, so the record must be filled just before that indicator's
 * groups are drawn.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_AwarenessIndicator.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_AwarenessSystem.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>

namespace ZT_AwarenessIndicator_Local
{
using N = ZT_HUD_Awareness_Neighbours;
// A fade metric of exactly 0 means "not started", and PerformStateUpdate advances only values
// strictly between 0 and 1. This value starts a fade without visibly moving it.
constexpr float kfFadeStart = 1e-11f;
constexpr float kfFiringPeriod = 0.6f;
constexpr float kfAcquiringShown = 0.01f;
// Matches the upper bound that AddCmdsAndVars registers for the investigation timeline; change
// both together.
constexpr float kfInvestigationLimit = 10.0f;
constexpr float kfProjectionRise = 2.0f;

// The console variables keep pointers into this object, so it has to stay at one address.
// Test_Reset therefore assigns a fresh value into it instead of replacing it.
ZT_AwarenessIndicator::Published g_xPublished;

// A timeline that advances: dt is added while it is below 1.
inline void Advance(float& rfValue, float fDt)
{
    // The result may pass 1 by less than one step: 0.95 with a dt of 0.1 ends at 1.05 and then
    // rests there. Callers therefore test for completion with >= 1, not with equality.
    if (rfValue < 1.0f)
        rfValue += fDt;
}
// A timeline that loops: dt is added while it is below 1, else it restarts.
inline void Loop(float& rfValue, float fDt)
{
    // The update that finds 1 or more only resets, and its dt is not carried over: 1.05 becomes 0,
    // not 0 plus dt.
    if (rfValue < 1.0f)
        rfValue += fDt;
    else
        rfValue = 0.0f;
}
// 1 at a timer of 0, 0 at a timer of 1 or more.
inline float FromTimer(float fTimer) { return 1.0f - std::clamp(fTimer, 0.0f, 1.0f); }
} // namespace ZT_AwarenessIndicator_Local

ZT_AwarenessIndicator::ZT_AwarenessIndicator(unsigned int uTargetGuid) : m_uTargetGuid(uTargetGuid)
{
    SetMenuGroup(kuGroupPassive);
}

ZT_AwarenessIndicator::Published const& ZT_AwarenessIndicator::GetPublished()
{
    return ZT_AwarenessIndicator_Local::g_xPublished;
}

void ZT_AwarenessIndicator::Test_Reset() { ZT_AwarenessIndicator_Local::g_xPublished = Published(); }

// A group the HUD does not have is ignored and the former one kept. The update branches write
// m_uGroup directly instead, which is why Render checks the group again before drawing.
void ZT_AwarenessIndicator::SetMenuGroup(STORED_WIDGETS eWidget)
{
    if (ZT_HUD_Awareness_Neighbours::Get().HasGroup(eWidget))
        m_uGroup = eWidget;
}

// Starts a removal that takes several updates: the next Update enters REMOVING, the fade-out runs
// to 1, REMOVED is requested and entered one update later, and the walk after that lists the
// indicator. The guard keeps repeated calls from setting a removal back from REMOVED to REMOVING.
void ZT_AwarenessIndicator::RequestRemoval()
{
    State const eCurrent = GetState();
    if (eCurrent != AWARENESS_REMOVING && eCurrent != AWARENESS_REMOVED)
        RequestState(AWARENESS_REMOVING);
}

void ZT_AwarenessIndicator::MarkTargetFocusComplete()
{
    // Elapsed and duration are both 1 so that the ratio Render publishes comes out as 1, whatever
    // focus was running before.
    m_fFocusElapsed = 1.0f;
    m_fFocusDuration = 1.0f;
    m_uState |= kuBitFocusComplete;
}

// Changes the length of a running focus without losing the time already spent: 0.5 elapsed of 1
// becomes 0.5 of 2, so the published ratio drops from 0.5 to 0.25. A duration of 0 or less cancels
// the focus and clears the elapsed time. Once the focus is complete, further changes are ignored.
void ZT_AwarenessIndicator::HandleTargetFocusChange(float fDuration)
{
    if (IsFocusComplete())
        return;
    if (fDuration <= 0.0f)
        m_fFocusElapsed = 0.0f;
    m_fFocusDuration = std::max(fDuration, 0.0f);
}

// Enters the requested state and sets both fade metrics to suit it. Update calls this in place of
// PerformStateUpdate, so the metrics do not advance in the update that changes the state.
void ZT_AwarenessIndicator::PerformStateChange()
{
    using namespace ZT_AwarenessIndicator_Local;
    State const eRequested = GetRequestedState();
    switch (eRequested)
    {
    case AWARENESS_FADING_IN:
        // A fade-in restarts when it interrupts a fade-out or has not begun. Otherwise the
        // progress already made is kept.
        if (GetState() == AWARENESS_FADING_OUT || m_fFadingInMetric <= 0.0f)
        {
            m_fFadingInMetric = kfFadeStart;
            m_fFadingOutMetric = 0.0f;
        }
        break;
    case AWARENESS_SHOWN:
        m_fFadingInMetric = 1.0f;
        m_fFadingOutMetric = 0.0f;
        break;
    case AWARENESS_FADING_OUT:
    case AWARENESS_REMOVING:
        // A fade-out under way is continued, not restarted: going from FADING_OUT at 0.7 to
        // REMOVING carries on from 0.7. An indicator already hidden has 1 here, so its removal
        // completes in the next state update.
        if (m_fFadingOutMetric <= 0.0f)
            m_fFadingOutMetric = kfFadeStart;
        break;
    case AWARENESS_HIDDEN:
    case AWARENESS_REMOVED:
        m_fFadingInMetric = 0.0f;
        m_fFadingOutMetric = 1.0f;
        m_fHiddenSince = N::Get().GetServerAbsoluteTime();
        break;
    // A request for a state without a case above, AWARENESS_NEW among them, ends the indicator.
    // The early return is needed because the line after the switch would store the requested value
    // over REMOVED.
    default:
        m_fFadingInMetric = 0.0f;
        m_fFadingOutMetric = 0.0f;
        m_uState = (m_uState & ~0xFu) | AWARENESS_REMOVED;
        return;
    }
    // The low four bits hold the current state and the bits above them the kuBit flags, which must
    // survive a state change.
    m_uState = (m_uState & ~0xFu) | eRequested;
}

void ZT_AwarenessIndicator::PerformStateUpdate()
{
    using namespace ZT_AwarenessIndicator_Local;
    PerformStateUpdate(N::Get().GetGameTimeStep());
}

// Advances the fades and requests the follow-up state when one is done. With a dt of 0.3 a fade-in
// goes 0.3, 0.6, 0.9, 1.2; the last step requests SHOWN and the clamp then brings the metric back
// to 1. The clamp comes last so that the >= 1 tests see the finished value.
void ZT_AwarenessIndicator::PerformStateUpdate(float fDt)
{
    // Both metrics run regardless of the state, so a fade-in cut short at 0.4 goes on rising while
    // the fade-out runs.
    if (m_fFadingInMetric > 0.0f && m_fFadingInMetric < 1.0f)
        m_fFadingInMetric += fDt;
    if (m_fFadingOutMetric > 0.0f && m_fFadingOutMetric < 1.0f)
        m_fFadingOutMetric += fDt;
    State const eCurrent = GetState();
    if (eCurrent == AWARENESS_FADING_IN && m_fFadingInMetric >= 1.0f)
        RequestState(AWARENESS_SHOWN);
    else if ((eCurrent == AWARENESS_FADING_OUT || eCurrent == AWARENESS_REMOVING) && m_fFadingOutMetric >= 1.0f)
    {
        // The two fade-outs differ only in where they end: HIDDEN can fade in again through
        // DecideVisibility, REMOVED gets the indicator listed for removal.
        RequestState(eCurrent == AWARENESS_FADING_OUT ? AWARENESS_HIDDEN : AWARENESS_REMOVED);
        if (m_fFadingInMetric >= 1.0f)
            m_fFadingInMetric = 0.0f;
    }
    m_fFadingInMetric = std::clamp(m_fFadingInMetric, 0.0f, 1.0f);
    m_fFadingOutMetric = std::clamp(m_fFadingOutMetric, 0.0f, 1.0f);
}

// Returns false, with rfValue untouched, only for a gun emplacement whose vehicle is not known.
// Update ignores the result, so in that case the indicator keeps its former icon value.
bool ZT_AwarenessIndicator::IconValueOfType(unsigned int uType, bool bHasVehicle, unsigned int uVehicleType, float& rfValue)
{
    // By type, 0 past the table; a gun emplacement's is its vehicle's. A
    // table rather than a switch: the update asks for every indicator.
    static constexpr float kafValues[] = {0.011f, 0.021f, 0.031f, 0.041f, 0.051f, 0.041f, 0.501f, 0.411f, 0.461f,
                                          0.411f, 0.451f, 0.451f, 0.081f, 0.071f, 0.061f, 0.0f,   0.421f, 0.441f};
    // The table is indexed by type, and gun emplacement is the first type after it. A type added
    // before it without a table entry stops the build instead of shifting the values.
    static_assert(sizeof kafValues / sizeof kafValues[0] == kuTypeGunEmplacement);
    if (uType < kuTypeGunEmplacement)
    {
        rfValue = kafValues[uType];
        return true;
    }
    if (uType != kuTypeGunEmplacement)
    {
        rfValue = 0.0f;
        return true;
    }
    if (!bHasVehicle)
        return false;
    // Vehicle type 12 gives 0.431 and any other vehicle type 0.471.
    rfValue = uVehicleType == 12 ? 0.431f : 0.471f;
    return true;
}

// Kinds without a case, such as 0, 1 and everything above 19, share the default 0.601. Kinds 10
// and 18 have the same value on purpose of the shared case, so splitting one off needs its own
// return.
float ZT_AwarenessIndicator::IconValueOfContainer(unsigned int uKind)
{
    switch (uKind)
    {
    case 2: return 0.631f;
    case 3: return 0.621f;
    case 4: return 0.641f;
    case 5: return 0.691f;
    case 6: return 0.651f;
    case 7: return 0.661f;
    case 8: return 0.681f;
    case 9: return 0.491f;
    case 10:
    case 18: return 0.471f;
    case 11: return 0.501f;
    case 12: return 0.611f;
    case 13: return 0.671f;
    case 14: return 0.481f;
    case 15: return 0.111f;
    case 16: return 0.121f;
    case 17: return 0.441f;
    case 19: return 0.511f;
    default: return 0.601f;
    }
}

void ZT_AwarenessIndicator::PlaySound(unsigned int uSoundHash, Tolva_Vector_3 xPosition) const
{
    ZT_HUD_Awareness_Neighbours::Get().PlaySound(uSoundHash, xPosition);
}

// Plays a warning once per indicator until uBit is cleared again, and not within the block
// duration after rfLastTime. Snipers get none of these warnings, and for them neither the bit nor
// the time is touched.
void ZT_AwarenessIndicator::PlayWarning(unsigned int uSound, unsigned int uBit, float& rfLastTime, bool bSniper, float fNow,
                                        Tolva_Vector_3 const& rxPosition)
{
    if (bSniper || (m_uState & uBit))
        return;
    // Returning here leaves the bit clear, so a warning held back by the block duration is tried
    // again in later updates as long as its branch still asks for it.
    if (!(fNow > rfLastTime + ZT_HUD_AwarenessSystem::GetTuning().fSoundBlockDuration))
        return;
    PlaySound(uSound, rxPosition);
    rfLastTime = fNow;
    m_uState |= uBit;
    // The spotted sound also counts as the attack sound, so BranchInCombat does not play the
    // attacking sound right on top of it. A sniper never gets here, so its first attack does play
    // the attacking sound.
    if (uSound == kuSoundSpotted)
        m_ucFlags |= kucFlagAttackSound;
}

// Gathers the tuning values into one struct so that UpdateWalk reads them once for all its
// indicators. The one-argument ApplyProjectedHeight gathers them anew on every call.
ZT_AwarenessIndicator::HeightScaling ZT_AwarenessIndicator::CurrentHeightScaling()
{
    ZT_HUD_AwarenessSystem::Tuning const& rxTuning = ZT_HUD_AwarenessSystem::GetTuning();
    HeightScaling xScaling;
    xScaling.fScalingMin = rxTuning.fScalingMin;
    xScaling.fRangeInverse = ZT_HUD_AwarenessSystem::GetScalingRangeInverse();
    xScaling.fOffsetMin = rxTuning.fOffsetScalingMin;
    xScaling.fOffsetMax = rxTuning.fOffsetScalingMax;
    xScaling.fEdgeScale = rxTuning.fEdgeScaleDefault;
    return xScaling;
}

void ZT_AwarenessIndicator::ApplyProjectedHeight(float fHeight) { ApplyProjectedHeight(fHeight, CurrentHeightScaling()); }

// Applies to actors only; other kinds keep their flags and timeline. The timeline measures time in
// the present investigation state: it restarts when the state changes, stays at 0 in state 0 and
// stops at 10.
void ZT_AwarenessIndicator::UpdateInvestigationStatus(Facts const& rxTarget, float fDt)
{
    using namespace ZT_AwarenessIndicator_Local;
    if (rxTarget.eKind != N::Kind::Actor)
        return;
    unsigned int const uState = rxTarget.uInvestigationState & 3u;
    unsigned int const uStored = (m_ucFlags >> 1) & 3u;
    if (uState != uStored)
        m_fInvestigationTimeline = 0.0f;
    // Bits 1 and 2 of the flags hold the investigation state, so state 2 is stored as 4 and read
    // back as (4 >> 1) & 3 = 2. The mask 0x0E clears bits 1 to 3 before the new values go in, and
    // leaves the attack sound and flashing flags alone.
    m_ucFlags = static_cast<unsigned char>((m_ucFlags & ~0x0Eu) | (uState << 1) | (rxTarget.bValidatingLKP ? kucFlagValidatingLKP : 0u));
    if (uState != 0)
        m_fInvestigationTimeline = std::min(kfInvestigationLimit, m_fInvestigationTimeline + fDt);
}

void ZT_AwarenessIndicator::AdvanceFocus(float fDt)
{
    using namespace ZT_AwarenessIndicator_Local;
    // A duration of 0 means that no focus is running, so nothing advances and the focus does not
    // count as complete.
    if ((m_uState & kuBitFocusComplete) || !(m_fFocusDuration > 0.0f))
        return;
    m_fFocusElapsed += fDt;
    // Elapsed is cut back to the duration so that the published ratio ends at exactly 1.
    if (m_fFocusElapsed > m_fFocusDuration)
    {
        m_fFocusElapsed = m_fFocusDuration;
        m_uState |= kuBitFocusComplete;
    }
}

// What a read actor or vehicle shows of its threat to the player.
ZT_AwarenessIndicator::Threat ZT_AwarenessIndicator::ReadThreat(Facts const& rxTarget, bool bPlayerHasActor, bool bReadActor,
                                                                bool bReadVehicle, unsigned int uType)
{
    using namespace ZT_AwarenessIndicator_Local;
    // When neither an actor nor a vehicle is read, the default Threat is returned, and Update then
    // takes the passive branch unless those defaults say otherwise.
    Threat xThreat;
    if (bReadActor)
    {
        xThreat.bTargeting = bPlayerHasActor && rxTarget.bTargetingPlayer;
        xThreat.bAttacking = rxTarget.bAttacking;
        // Stages 1 to 3 count as aware; stage 0 does not. Being in combat is enough by itself, so
        // an actor in combat always reaches the combat branch.
        xThreat.bAware = (rxTarget.uAcquiringStage >= 1 && rxTarget.uAcquiringStage <= 3) || rxTarget.bInCombat || rxTarget.bCanSeePlayer;
        xThreat.bSniper = uType == kuTypeSniper;
        xThreat.bInCombat = rxTarget.bInCombat;
    }
    else if (bReadVehicle)
    {
        xThreat.bAware = rxTarget.bRoused;
        // For a vehicle, attacking stands for targeting as well, so BranchInCombat treats an
        // attacking vehicle as attacking the player. A vehicle's awareness comes from bRoused
        // alone: in combat but not roused, it is handled as passive.
        xThreat.bTargeting = xThreat.bAttacking = rxTarget.bAttacking;
        xThreat.bInCombat = rxTarget.bInCombat;
    }
    return xThreat;
}

// Runs once per tagging. Losing the tag clears both the timeline and the completion bit, so that a
// new tag plays from 0 again.
void ZT_AwarenessIndicator::UpdateTaggedTimeline(bool bTagged, float fDt)
{
    using namespace ZT_AwarenessIndicator_Local;
    if (!bTagged)
    {
        m_fTaggedTimeline = 0.0f;
        m_uState &= ~kuBitTaggedComplete;
        return;
    }
    if (m_uState & kuBitTaggedComplete)
        return;
    Advance(m_fTaggedTimeline, fDt);
    if (m_fTaggedTimeline >= 1.0f)
        m_uState |= kuBitTaggedComplete;
}

// Has to run after the combat, aware or passive branch, since each of those may set m_uGroup and
// would overwrite the dead group. The completion bit is also what lets Update remove an untagged
// dead actor.
void ZT_AwarenessIndicator::UpdateDeadTimeline(float fDt)
{
    using namespace ZT_AwarenessIndicator_Local;
    m_uGroup = kuGroupDead;
    if (m_uState & kuBitDeadComplete)
        return;
    Advance(m_fDeadTimeline, fDt);
    if (m_fDeadTimeline >= 1.0f)
        m_uState |= kuBitDeadComplete;
}

// Collects what is the same for every indicator in an update, so that a walk reads it once. Fading
// by distance needs both a positive fade distance and a player actor, because without the actor
// there is no position to measure from.
ZT_AwarenessIndicator::Frame ZT_AwarenessIndicator::MakeFrame(ZT_HUD_AwarenessSystem const& rxSystem)
{
    ZT_HUD_AwarenessSystem::Clocks const& rxClocks = rxSystem.GetFrameClocks();
    ZT_HUD_AwarenessSystem::Tuning const& rxTuning = ZT_HUD_AwarenessSystem::GetTuning();
    ZT_HUD_Awareness_Neighbours::Player const& rxPlayer = rxSystem.GetFramePlayer();
    Frame xFrame;
    xFrame.fDt = rxClocks.fGameTimeStep;
    xFrame.fNow = rxClocks.fServerAbsoluteTime;
    xFrame.fLocalNow = rxClocks.fLocalScaledTime;
    xFrame.bExcludeUntagged = rxTuning.bExcludeUntagged;
    xFrame.bExcludePassive = rxTuning.bExcludePassive;
    xFrame.bExcludeOutsideLOS = rxTuning.bExcludeOutsideLOS;
    xFrame.bFadeByDistance = rxTuning.fFadeOutDistance > 0.0f && rxPlayer.bHasActor;
    xFrame.fFadeOutDistanceSqd = rxTuning.fFadeOutDistance * rxTuning.fFadeOutDistance;
    xFrame.fFadeLostLOSTime = rxTuning.fFadeLostLOSTime;
    xFrame.bPlayerHasActor = rxPlayer.bHasActor;
    xFrame.xPlayerPosition = rxPlayer.xActorPosition;
    return xFrame;
}

// True means that m_xPosition was refreshed and still needs projecting for its height scaling.
// False covers removed indicators, targets on their way out, containers and traps.
bool ZT_AwarenessIndicator::Update(ZT_HUD_AwarenessSystem const& rxSystem, Facts const* const pxTarget)
{
    return Update(rxSystem, pxTarget, MakeFrame(rxSystem));
}

// Flattened: its steps run once per indicator per update, and as calls
// their entries and exits cost as much as some of their work.
[[gnu::flatten]] bool ZT_AwarenessIndicator::Update(ZT_HUD_AwarenessSystem const& rxSystem, Facts const* const pxTarget,
                                                    Frame const& rxFrame)
{
    using namespace ZT_AwarenessIndicator_Local;
    float const fDt = rxFrame.fDt;
    // Either enters a new state or advances the present one, never both. This comes first so that
    // an indicator that has just become REMOVED stops before its target is looked at.
    if (GetRequestedState() != GetState())
        PerformStateChange();
    else
        PerformStateUpdate(fDt);
    if (GetState() == AWARENESS_REMOVED)
        return false;

    AdvanceFocus(fDt);

    bool const bObject = pxTarget != nullptr;
    unsigned int const uType = GetEnemyType();
    // Tested before the null check because a relay tower looks itself up by GUID and needs no
    // facts.
    if (uType == kuTypeRelayTower)
        return UpdateRelayTowerIndicator(rxSystem);
    if (!bObject)
    {
        // Containers also come without facts and fetch their own data. For any other type, missing
        // facts mean that the target is gone.
        if (uType == kuTypeContainer)
            UpdateContainer(rxSystem);
        else
            RequestRemoval();
        return false;
    }
    Facts const& xTarget = *pxTarget;
    if (xTarget.eKind == N::Kind::Trap)
    {
        UpdateTrap(xTarget, rxSystem);
        return false;
    }
    UpdateInvestigationStatus(xTarget, fDt);

    bool const bActor = xTarget.eKind == N::Kind::Actor;
    bool const bVehicle = xTarget.eKind == N::Kind::Vehicle;
    // A target that is inactive, or untagged while untagged ones are excluded, is not read: it
    // skips the removal checks below and gets its Threat from the defaults.
    bool const bRead = xTarget.bActive && !(rxFrame.bExcludeUntagged && !xTarget.bTagged) && (bActor || bVehicle);
    // An empty vehicle stays as long as it is tagged; a destroyed one goes even when tagged.
    if (bRead && bVehicle && (xTarget.bDestroyed || (!xTarget.bCrewed && !xTarget.bTagged)))
    {
        RequestRemoval();
        return false;
    }
    if (bRead && bActor)
    {
        // An untagged dead actor stays until its dead timeline has run out, so that the timeline
        // can be seen. A tagged one is kept, while an incapacitated one goes at once.
        bool const bUntaggedDead = !xTarget.bTagged && xTarget.fHealth <= 0.0f;
        if (xTarget.bIncapacitated || (bUntaggedDead && (m_uState & kuBitDeadComplete)))
        {
            RequestRemoval();
            return false;
        }
    }

    Threat const xThreat = ReadThreat(xTarget, rxFrame.bPlayerHasActor, bRead && bActor, bRead && bVehicle, uType);
    bool const bTargeting = xThreat.bTargeting, bAttacking = xThreat.bAttacking, bAware = xThreat.bAware;
    bool const bSniper = xThreat.bSniper, bInCombat = xThreat.bInCombat;

    // VIP is tested first, so an actor that is both VIP and scientist gets 0.091. Both override
    // the value of the enemy type.
    if (bActor && xTarget.bVIP)
        m_fEntityTypeValue = 0.091f;
    else if (bActor && xTarget.bScientist)
        m_fEntityTypeValue = 0.101f;
    else
        IconValueOfType(uType, bVehicle, xTarget.uVehicleType, m_fEntityTypeValue);

    // The scaling follows once the system has projected every position.
    m_xPosition = xTarget.xIndicatorPosition;

    UpdateTaggedTimeline(xTarget.bTagged, fDt);

    float const fNow = rxFrame.fNow;
    if (bAware && bInCombat)
        BranchInCombat(xTarget, bTargeting, bAttacking, bSniper, fDt, fNow);
    else if (bAware)
        BranchAware(xTarget, bSniper, fDt, fNow);
    else
        BranchPassive(xTarget, bSniper, fDt, fNow);

    if (xTarget.fHealth <= 0.0f)
        UpdateDeadTimeline(fDt);
    if (bActor && uType == kuTypeRadioOperator)
        m_ucFlags = static_cast<unsigned char>(xTarget.bSignal ? (m_ucFlags | kucFlagFlashing) : (m_ucFlags & ~kucFlagFlashing));

    // Comes after the branches because it reads the rousing, acquiring and begin-rousing values
    // they have just written.
    DecideVisibility(xTarget, rxFrame, !xTarget.bTagged);
    return true;
}

// Flattened with the indicators' update: one walk, no call per indicator,
// and the frame's values stay in registers across the indicators.
[[gnu::flatten]] void ZT_AwarenessIndicator::UpdateWalk(ZT_HUD_AwarenessSystem const& rxSystem, ZT_AwarenessIndicator* const* ppxIndicators,
                                                        Facts const* const* ppxFacts, unsigned int uCount, WalkResult& rxResult)
{
    // Both structs hold for the whole walk. ppxIndicators and ppxFacts run in parallel, so entry u
    // of one belongs to entry u of the other; a facts entry may be null.
    Frame const xFrame = MakeFrame(rxSystem);
    HeightScaling const xScaling = CurrentHeightScaling();
    for (unsigned int u = 0; u < uCount; ++u)
    {
        ZT_AwarenessIndicator* const pxIndicator = ppxIndicators[u];
        // The walk deletes nothing; it only lists the indicator for the caller. One that becomes
        // REMOVED during its Update below is therefore listed by the next walk.
        if (pxIndicator->GetState() == AWARENESS_REMOVED)
        {
            rxResult.pxRemovals->push_back(pxIndicator);
            continue;
        }
        if (pxIndicator->Update(rxSystem, ppxFacts[u], xFrame))
        {
            // Updated with facts, any but a relay tower stands at its
            // facts' indicator position.
            if (rxResult.pfFactsHeights && ppxFacts[u] && pxIndicator->GetEnemyType() != kuTypeRelayTower)
                pxIndicator->ApplyProjectedHeight(rxResult.pfFactsHeights[u], xScaling);
            else
            {
                // Indicator and position are pushed as a pair, so equal indices in the two lists
                // belong together. Relay towers come here, and so does every updated indicator
                // when no heights by facts were supplied.
                rxResult.pxProjected->push_back(pxIndicator);
                rxResult.pxPositions->push_back(pxIndicator->m_xPosition);
            }
        }
        // Checked even when Update returned false. The flag is only ever raised here, so the
        // caller has to clear it before the walk.
        if (pxIndicator->m_fRousingTimeline > kfTutorialThreshold || pxIndicator->m_fAcquiringTimeline > kfTutorialThreshold)
            rxResult.bRousingNoted = true;
    }
}

// Handles a target in combat in one of three ways: re-acquiring, attacking the player, or fighting
// elsewhere. The spotted timeline links them: it rises during an attack and drains in the other
// two, which switch the widget group only once it has reached 0.
void ZT_AwarenessIndicator::BranchInCombat(Facts const& rxTarget, bool bTargeting, bool bAttacking, bool bSniper, float fDt,
                                           float fNow)
{
    using namespace ZT_AwarenessIndicator_Local;
    PlayWarning(kuSoundSpotted, kuBitSpottedSound, m_fSpottedSoundTime, bSniper, fNow, rxTarget.xPosition);
    m_fReturnToPassiveTimeline = 0.0f;
    Advance(m_fAcquiredTimeline, fDt);
    Advance(m_fInRousedStateTimeline, fDt);
    Loop(m_fInAcquiredStateTimeline, fDt);
    // The earlier stages are set to done, so a target that goes straight into combat does not show
    // them half-way. The rousing-begun bit below belongs to this: without it DecideVisibility
    // would see a begin-rousing timeline above 0 and request SHOWN in every update.
    m_fRousingTimeline = 1.0f;
    m_fAcquiringTimeline = 1.0f;
    m_fBeginRousingTimeline = 1.0f;
    m_fFoundTimeline = 0.0f;
    m_uState |= kuBitRousingBegun | kuBitReturnToPassive;

    // Decided afresh in each update: starting to attack, or having already re-acquired, ends the
    // re-acquiring phase.
    if (!bAttacking && rxTarget.fAcquiringTimer < 1.0f && !(m_uState & kuBitReAcquired))
        m_uState |= kuBitReAcquiring;
    else
        m_uState &= ~kuBitReAcquiring;

    if (m_uState & kuBitReAcquiring)
    {
        // With the spotted timeline at 1 and a dt of 0.25, four updates drain it to 0 and the
        // fifth changes the group.
        if (m_fSpottedTimeline > 0.0f)
            m_fSpottedTimeline = std::max(0.0f, m_fSpottedTimeline - fDt);
        else
        {
            m_uGroup = kuGroupReAcquiring;
            m_uState &= ~kuBitSpottedComplete;
        }
        // The timer counts down while the timeline counts up: a timer of 0.25 gives 0.75, and a
        // timer of 0 gives 1, which marks the target as re-acquired.
        m_fReAcquiringTimeline = FromTimer(rxTarget.fAcquiringTimer);
        Advance(m_fBeginReAcquiringTimeline, fDt);
        if (m_fReAcquiringTimeline >= 1.0f)
        {
            m_uState &= ~kuBitReAcquiring;
            m_uState |= kuBitReAcquired;
        }
    }
    else if (bTargeting && bAttacking)
    {
        m_uGroup = kuGroupAttacking;
        if (m_uState & (kuBitReAcquiring | kuBitReAcquired))
        {
            m_fReAcquiringTimeline = 1.0f;
            m_fReAcquiredTimeline += fDt;
            if (m_fReAcquiredTimeline >= 1.0f)
            {
                m_uState &= ~kuBitReAcquiring;
                m_uState |= kuBitReAcquired;
            }
        }
        if (!(m_ucFlags & kucFlagAttackSound))
        {
            PlaySound(kuSoundAttacking, rxTarget.xPosition);
            m_ucFlags |= kucFlagAttackSound;
        }
        // A shot's run always finishes before a new one starts, and then rests at 1 or above until
        // the target fires. The new run starts at its first step, not at 0.
        if (m_fFiringTimeline < 1.0f)
            m_fFiringTimeline += fDt / kfFiringPeriod;
        else if (rxTarget.bFiring)
            m_fFiringTimeline = fDt / kfFiringPeriod;
        if (m_fSpottedTimeline >= 1.0f || (m_uState & kuBitSpottedComplete))
            m_uState |= kuBitSpottedComplete;
        else
            m_fSpottedTimeline += fDt;
        Loop(m_fAttackingTimeline, fDt);
    }
    else
    {
        if (m_fSpottedTimeline > 0.0f)
            m_fSpottedTimeline = std::max(0.0f, m_fSpottedTimeline - fDt);
        else
        {
            m_uGroup = kuGroupCombatElsewhere;
            m_ucFlags &= ~kucFlagAttackSound;
        }
        // Clearing the re-acquired bit makes another re-acquisition possible; while it is set, the
        // test at the top of this branch cannot begin one.
        if (m_uState & kuBitReAcquired)
        {
            m_fReAcquiringTimeline = 0.0f;
            m_fBeginReAcquiringTimeline = 0.0f;
            m_uState &= ~kuBitReAcquired;
        }
        m_fReAcquiredTimeline = 0.0f;
        m_fAttackingTimeline = 0.0f;
        // 1 is the resting value of the firing timeline; 0 would make a run play at the next
        // attack without a shot.
        m_fFiringTimeline = 1.0f;
        // Undoes the advance made at the top of the branch, so the acquired timeline stays at 0
        // until the target turns to the player or starts re-acquiring.
        m_fAcquiredTimeline = 0.0f;
        m_uState &= ~kuBitSpottedComplete;
    }
}

// Handles a target that is aware but not in combat. It shows the roused group, or the acquiring
// group once the acquiring timer has moved far enough.
void ZT_AwarenessIndicator::BranchAware(Facts const& rxTarget, bool bSniper, float fDt, float fNow)
{
    using namespace ZT_AwarenessIndicator_Local;
    m_uGroup = kuGroupRoused;
    m_fReturnToPassiveTimeline = 0.0f;
    m_uState |= kuBitReturnToPassive;
    // Must come before rousing is set to 1 below: a value under 1 shows that the target was
    // passive until now, which is what starts the found timeline.
    if (m_fRousingTimeline < 1.0f)
        m_uState |= kuBitFoundRunning;
    if (m_uState & kuBitFoundRunning)
    {
        m_fFoundTimeline += fDt;
        if (m_fFoundTimeline >= 1.0f)
            m_uState &= ~kuBitFoundRunning;
    }
    Loop(m_fInRousedStateTimeline, fDt);
    m_fRousingTimeline = 1.0f;
    m_fBeginRousingTimeline = 1.0f;
    m_uState |= kuBitRousingBegun;
    m_ucFlags &= ~kucFlagAttackSound;
    m_fAcquiringTimeline = FromTimer(rxTarget.fAcquiringTimer);
    // A timer of 0.995 gives 0.005 and stays in the roused group; a timer of 0.9 gives 0.1 and
    // switches to acquiring. Falling back below the limit re-arms the acquiring and spotted
    // warnings.
    if (m_fAcquiringTimeline > kfAcquiringShown)
    {
        m_uGroup = kuGroupAcquiring;
        PlayWarning(kuSoundAcquiring, kuBitAcquiringSound, m_fAcquiringSoundTime, bSniper, fNow, rxTarget.xPosition);
    }
    else
        m_uState &= ~(kuBitAcquiringSound | kuBitSpottedSound);
}

// Handles a target that is not aware of the player. The acquiring timer, which feeds the acquiring
// timeline in BranchAware, drives the rousing timeline here.
void ZT_AwarenessIndicator::BranchPassive(Facts const& rxTarget, bool bSniper, float fDt, float fNow)
{
    using namespace ZT_AwarenessIndicator_Local;
    m_uGroup = kuGroupPassive;
    m_fAttackingTimeline = 0.0f;
    m_fFiringTimeline = 1.0f;
    m_fAcquiringTimeline = 0.0f;
    m_fFoundTimeline = 0.0f;
    m_fAcquiredTimeline = 0.0f;
    m_ucFlags &= ~kucFlagAttackSound;
    m_fRousingTimeline = FromTimer(rxTarget.fAcquiringTimer);
    // This bit is set by the combat and aware branches, so the return runs once after either. The
    // two in-state timelines use Advance here, not Loop, so that they finish their last round and
    // stop.
    if (m_uState & kuBitReturnToPassive)
    {
        Advance(m_fReturnToPassiveTimeline, fDt);
        if (m_fReturnToPassiveTimeline >= 1.0f)
            m_uState &= ~kuBitReturnToPassive;
        Advance(m_fInRousedStateTimeline, fDt);
        Advance(m_fInAcquiredStateTimeline, fDt);
    }
    if (m_fRousingTimeline > 0.0f)
    {
        // The bit remembers that the opening has played. A target that drops back from combat or
        // awareness with rousing still above 0 does not play it again.
        if (m_fBeginRousingTimeline >= 1.0f || (m_uState & kuBitRousingBegun))
            m_uState |= kuBitRousingBegun;
        else
        {
            PlayWarning(kuSoundBeginRousing, kuBitBeginRousingSound, m_fBeginRousingSoundTime, bSniper, fNow, rxTarget.xPosition);
            m_fBeginRousingTimeline += fDt;
        }
    }
    else
    {
        // Rousing has fallen to 0, so everything is re-armed: the next rise plays its opening, and
        // the begin-rousing and spotted warnings may sound again.
        m_fBeginRousingTimeline = 0.0f;
        m_fSpottedTimeline = 0.0f;
        m_uState &= ~(kuBitRousingBegun | kuBitSpottedComplete | kuBitBeginRousingSound | kuBitSpottedSound);
    }
}

void ZT_AwarenessIndicator::DecideVisibility(Facts const& rxTarget, Frame const& rxFrame, bool bUntagged)
{
    using namespace ZT_AwarenessIndicator_Local;
    float const fDt = rxFrame.fDt;
    // Comparing with exactly 0 works because the timelines are either set to 0 or come from
    // FromTimer, whose clamp gives exactly 0 for a timer of 1 or more.
    bool const bPassive = rxFrame.bExcludePassive && m_fRousingTimeline == 0.0f && m_fAcquiringTimeline == 0.0f;
    // Squared on both sides: the square root's wait is spared.
    bool const bFar = bUntagged && rxFrame.bFadeByDistance &&
                      (rxFrame.xPlayerPosition - rxTarget.xPosition).MagnitudeSqd() >= rxFrame.fFadeOutDistanceSqd;
    bool const bSignal = rxTarget.eKind == N::Kind::Actor && rxTarget.bSignal;
    bool bLost = false;
    // Sight is judged only if the target is not already hidden for another reason; otherwise the
    // time of last contact stays as it was. A signalling actor is judged in any case.
    if (rxFrame.bExcludeOutsideLOS && (bSignal || (!bPassive && !bFar)))
    {
        bool const bContact = rxTarget.bCanSeePlayer || rxTarget.uAcquiringStage <= 3;
        float const fNow = rxFrame.fLocalNow;
        if (bContact)
        {
            m_fPlayerLOSBrokenTimeline = 0.0f;
            m_fContactTime = fNow;
        }
        else
        {
            // The timeline is for display, while the decision uses the clock: with contact last at
            // 100 and a fade time of 5, the target counts as lost once the clock is past 105.
            Advance(m_fPlayerLOSBrokenTimeline, fDt);
            bLost = fNow > m_fContactTime + rxFrame.fFadeLostLOSTime;
        }
    }
    // A signalling actor is not hidden for being passive, only for distance or lost sight.
    bool const bHide = bSignal ? (bFar || bLost) : (bPassive || bFar || bLost);
    State const eCurrent = GetState();
    // The opening of a rousing overrides every reason to hide and goes straight to SHOWN without a
    // fade-in. Apart from this, nothing here leads out of AWARENESS_NEW.
    if (m_fBeginRousingTimeline > 0.0f && !(m_uState & kuBitRousingBegun))
        RequestState(AWARENESS_SHOWN);
    else if ((eCurrent == AWARENESS_FADING_OUT || eCurrent == AWARENESS_HIDDEN) && !bHide)
        RequestState(AWARENESS_FADING_IN);
    else if ((eCurrent == AWARENESS_FADING_IN || eCurrent == AWARENESS_SHOWN) && bHide)
        RequestState(AWARENESS_FADING_OUT);
}

// Looks the tower up as a container by GUID and, unlike the other targets, shows it by distance
// and line of sight. It returns true even when a removal is pending, because the position has been
// refreshed.
bool ZT_AwarenessIndicator::UpdateRelayTowerIndicator(ZT_HUD_AwarenessSystem const& rxSystem)
{
    using namespace ZT_AwarenessIndicator_Local;
    N& rxWorld = N::Get();
    N::Container xTower;
    if (!rxWorld.GetContainer(m_uTargetGuid, xTower) || !xTower.bTagged || xTower.bMarkedDestroyed ||
        rxWorld.IsDestroyingAllEntities())
    {
        RequestRemoval();
        return false;
    }
    SetMenuGroup(kuGroupRelayTower);
    m_xPosition = xTower.xPosition - Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    N::Player xPlayer;
    rxWorld.GetPlayer(xPlayer);
    // Without a player actor the distance is -1, which passes the test for any fade distance of 0
    // or more, so sight alone decides.
    float const fDistance = xPlayer.bHasActor ? (xPlayer.xActorPosition - xTower.xPosition).Magnitude() : -1.0f;
    bool const bSight =
        rxSystem.CheckLOSBetweenPoints(rxWorld.GetCameraPosition(), m_xPosition, xPlayer.uActorGuid, m_uTargetGuid);
    bool const bVisible = fDistance < ZT_HUD_AwarenessSystem::GetTuning().fFadeOutDistance && bSight;
    // The requested state is compared, not the current one, so a request still waiting to be taken
    // up is not made twice. A pending removal must not be replaced by a fade.
    State const eRequested = GetRequestedState();
    if (eRequested == AWARENESS_REMOVING || eRequested == AWARENESS_REMOVED)
        return true;
    if (bVisible)
    {
        if (eRequested != AWARENESS_FADING_IN && eRequested != AWARENESS_SHOWN)
            RequestState(AWARENESS_FADING_IN);
    }
    else if (eRequested != AWARENESS_FADING_OUT && eRequested != AWARENESS_HIDDEN)
        RequestState(AWARENESS_FADING_OUT);
    return true;
}

void ZT_AwarenessIndicator::UpdateContainer(ZT_HUD_AwarenessSystem const&)
{
    using namespace ZT_AwarenessIndicator_Local;
    N& rxWorld = N::Get();
    N::Container xContainer;
    if (!rxWorld.GetContainer(m_uTargetGuid, xContainer) || !xContainer.bTagged || xContainer.bMarkedDestroyed ||
        rxWorld.IsDestroyingAllEntities())
    {
        RequestRemoval();
        return;
    }
    if (xContainer.bHasTagMarker)
        m_xPosition = xContainer.xTagMarker;
    else
    {
        float const fUpper = xContainer.fUpperHeight;
        // Places the marker above the top by a twentieth of the height: an upper height of 2 and a
        // lower of 0 give 2 + 0.1 = 2.1 above the container's position.
        m_xPosition = xContainer.xPosition + Tolva_Vector_3(0.0f, fUpper + (fUpper - xContainer.fLowerHeight) * 0.05f, 0.0f);
    }
    // Update returns false for containers, so the walk does not scale them by projected height;
    // fixed values are set here instead.
    m_fOffsetScale = 1.0f;
    m_fScalingMetric = ZT_HUD_AwarenessSystem::GetTuning().fEdgeScaleDefault;
    m_fEntityTypeValue = IconValueOfContainer(xContainer.uKind);
}

void ZT_AwarenessIndicator::UpdateTrap(Facts const& rxTrap, ZT_HUD_AwarenessSystem const&)
{
    using namespace ZT_AwarenessIndicator_Local;
    N& rxWorld = N::Get();
    if (!rxTrap.bTagged || rxTrap.fHealth <= 0.0f || rxTrap.bMarkedDestroyed || rxWorld.IsDestroyingAllEntities())
    {
        RequestRemoval();
        return;
    }
    // The marker stands at the trap's own x and z, but at the bottom of what is rendered.
    m_xPosition = Tolva_Vector_3(rxTrap.xPosition.x, rxTrap.fRenderBottom, rxTrap.xPosition.z);
    // In adversarial multiplayer the icon goes by team number, elsewhere by whether the trap is
    // friendly.
    if (rxWorld.IsAdversarialMP())
        m_fEntityTypeValue = rxTrap.uTeam == 1 ? 0.721f : 0.711f;
    else
        m_fEntityTypeValue = rxTrap.bFriendlyTrap ? 0.731f : 0.741f;
}

// Gives the direction as a fraction of a turn: straight towards smaller y is 0, towards larger x
// 0.25, towards larger y 0.5 and towards smaller x 0.75. Two equal points give 0.5, since atan2(0,
// 0) is 0.
float ZT_AwarenessIndicator::DirectionOnScreen(Tolva_Vector_2 const& rxFrom, Tolva_Vector_2 const& rxTo)
{
    return (ZT_Maths::kfPi - std::atan2(rxTo.x - rxFrom.x, rxTo.y - rxFrom.y)) / ZT_Maths::kfTwoPi;
}

// Returns -1, which no real direction can be, when there is no last known position or it cannot be
// brought onto the screen.
float ZT_AwarenessIndicator::CalculateDirectionToLKPMarker(Tolva_Vector_2 const& rxScreenPosition) const
{
    using namespace ZT_AwarenessIndicator_Local;
    N& rxWorld = N::Get();
    Tolva_Vector_3 xLKP;
    if (!rxWorld.GetLastKnownPosition(xLKP))
        return -1.0f;
    xLKP.y -= 0.5f;
    ZT_Maths::ScreenClamp xClamp;
    if (!rxWorld.ClampToScreen(xLKP, xClamp))
        return -1.0f;
    return DirectionOnScreen(rxScreenPosition, Tolva_Vector_2(xClamp.fScreenX, xClamp.fScreenY));
}

// Works out first whether the icon, the group or both are to be drawn, and leaves before touching
// the published record if neither can be. After such an early return the record still holds the
// values of an indicator rendered before.
void ZT_AwarenessIndicator::Render(ZT_AwarenessIndicator_ScreenInfo const&, ZT_HUD_AwarenessSystem const&,
                                   bool bShowGroupAlways, bool bShowGroupWhenTagged, bool bShowIcon,
                                   bool bShowInvestigation) const
{
    using namespace ZT_AwarenessIndicator_Local;
    N& rxWorld = N::Get();
    N::Container xContainer;
    bool bTagged = false;
    unsigned int uMarker = N::kuNoGuid;
    Tolva_Vector_3 xTargetPosition;
    if (Facts const* const pxTarget = rxWorld.FindTarget(m_uTargetGuid))
    {
        bTagged = pxTarget->bTagged;
        uMarker = pxTarget->uObjectiveMarker;
        xTargetPosition = pxTarget->xPosition;
    }
    else if (rxWorld.GetContainer(m_uTargetGuid, xContainer))
    {
        bTagged = xContainer.bTagged;
        uMarker = xContainer.uObjectiveMarker;
        xTargetPosition = xContainer.xPosition;
    }
    else
        return;
    // An objective marker already showing on the target replaces the tagged icon. The
    // investigation and flashing icons do not depend on it.
    bool const bNotOnMarker = uMarker == N::kuNoGuid || !rxWorld.IsMarkerShowing(uMarker);
    bool const bIcon = (bTagged && bShowIcon && bNotOnMarker) || (bShowInvestigation && (m_ucFlags & 0x0Eu)) ||
                       (m_ucFlags & kucFlagFlashing);
    State const eCurrent = GetState();
    bool bGroup = false;
    if (!((m_fFadingInMetric <= 0.0f && m_fFadingOutMetric >= 1.0f) || eCurrent == AWARENESS_NEW ||
          eCurrent == AWARENESS_HIDDEN || eCurrent == AWARENESS_REMOVED))
        bGroup = bShowGroupAlways || (bTagged && bShowGroupWhenTagged);
    if (!bIcon && !bGroup)
        return;
    // Both groups must exist even when only one of them would be drawn.
    if (!rxWorld.HasGroup(m_uGroup) || !rxWorld.HasGroup(kuGroupShared))
        return;
    ZT_Maths::ScreenClamp xClamp;
    if (!rxWorld.ClampToScreen(m_xPosition, xClamp))
        return;

    Published& rxOut = g_xPublished;
    Tolva_Vector_3 const xCamera = rxWorld.GetCameraPosition();
    Tolva_Vector_3 const xForward = rxWorld.GetCameraForward();
    float const fA = std::atan2(m_xPosition.x - xCamera.x, m_xPosition.z - xCamera.z);
    float const fB = (xForward.x == 0.0f && xForward.z == 0.0f) ? 0.0f : std::atan2(xForward.x, xForward.z);
    // Bearing of the indicator relative to the camera, in turns on the ground plane. Both angles
    // lie within half a turn of 0, so the difference is at most one turn and a single correction
    // is enough. A quarter turn one way gives 0.25 and a rotation of 0.75; the other way, -0.25
    // wraps to 0.75 and gives 0.25.
    float fTurn = (fA - fB) / ZT_Maths::kfTwoPi;
    if (fTurn < 0.0f)
        fTurn += 1.0f;
    else if (fTurn > 1.0f)
        fTurn -= 1.0f;
    rxOut.s_fIconRotation = 1.0f - fTurn;

    rxOut.s_fFadingInMetric = m_fFadingInMetric;
    rxOut.s_fFadingOutMetric = m_fFadingOutMetric;
    rxOut.s_fScalingMetric = m_fScalingMetric;
    rxOut.s_fTaggedTimeline = m_fTaggedTimeline;
    rxOut.s_fBeginRousingTimeline = m_fBeginRousingTimeline;
    rxOut.s_fRousingTimeline = m_fRousingTimeline;
    rxOut.s_fAcquiringTimeline = m_fAcquiringTimeline;
    rxOut.s_fSpottedTimeline = m_fSpottedTimeline;
    rxOut.s_fAttackingTimeline = m_fAttackingTimeline;
    rxOut.s_fFiringTimeline = m_fFiringTimeline;
    rxOut.s_fDeadTimeline = m_fDeadTimeline;
    rxOut.s_fFoundTimeline = m_fFoundTimeline;
    rxOut.s_fAcquiredTimeline = m_fAcquiredTimeline;
    rxOut.s_fInRousedStateTimeline = m_fInRousedStateTimeline;
    rxOut.s_fInAcquiredStateTimeline = m_fInAcquiredStateTimeline;
    rxOut.s_fEntityTypeTimeline = m_fEntityTypeValue;
    rxOut.s_fReturnToPassiveTimeline = m_fReturnToPassiveTimeline;
    rxOut.s_fReAcquiringTimeline = m_fReAcquiringTimeline;
    rxOut.s_fBeginReAcquiringTimeline = m_fBeginReAcquiringTimeline;
    rxOut.s_fReAcquiredTimeline = m_fReAcquiredTimeline;
    rxOut.s_fPlayerLOSBrokenTimeline = m_fPlayerLOSBrokenTimeline;
    rxOut.s_fInvestigationStateTimeline = m_fInvestigationTimeline;
    if (rxWorld.IsAdversarialMP())
        rxOut.s_fTargetFocusTimeline = 1.0f;
    else
        rxOut.s_fTargetFocusTimeline = std::fabs(m_fFocusDuration) < 1e-6f ? 0.0f : m_fFocusElapsed / m_fFocusDuration;
    rxOut.s_bValidatingLKP = (m_ucFlags & kucFlagValidatingLKP) != 0;
    rxOut.s_uInvestigationState = (m_ucFlags >> 1) & 3u;
    rxOut.s_bDisplayFlashingAnimation = (m_ucFlags & kucFlagFlashing) != 0;
    Tolva_Vector_2 const xScreen(xClamp.fScreenX, xClamp.fScreenY);
    rxOut.s_fDirectionToLKPMarker = rxOut.s_bValidatingLKP ? CalculateDirectionToLKPMarker(xScreen) : -1.0f;
    rxOut.s_fIconDistanceFromEdge = xClamp.fEdgeFactor;
    rxOut.s_fIconDistanceFromCentreElliptical = xClamp.fOutOfScreen;

    if (bIcon)
    {
        N::Player xPlayer;
        rxWorld.GetPlayer(xPlayer);
        // The distance is shown only while the player aims through a scope or binoculars. The flag
        // is set only if the text was accepted; otherwise it keeps its former value.
        if (xPlayer.bHasActor && (xPlayer.bAimingThroughScope || xPlayer.bAimingThroughBins))
        {
            wchar_t awcText[64];
            float const fMetres = (xTargetPosition - xPlayer.xActorPosition).Magnitude();
            // Converting a float beyond the range of int is undefined, so very large distances are
            // capped first. The fraction is cut off: 12.9 shows as 12.
            int const iMetres = fMetres < 2.0e9f ? static_cast<int>(fMetres) : 2000000000;
            ZT_HUD_CheckedFormat(awcText, 64, rxWorld.GetDistanceFormat(), "i", iMetres);
            if (rxWorld.SetDistanceText(awcText))
                rxOut.s_bDistanceTextVisibility = true;
        }
        else
            rxOut.s_bDistanceTextVisibility = false;
        rxWorld.DrawSharedGroup(xClamp.fScreenX, xClamp.fScreenY);
    }
    if (bGroup)
        rxWorld.DrawGroup(m_uGroup);
}

// Registers the addresses of the published record's fields, so Render only has to write the
// fields. Some console names differ from their fields, such as EnemyTypeTimeline for
// s_fEntityTypeTimeline; renaming a field must not change its console name.
void ZT_AwarenessIndicator::AddCmdsAndVars()
{
    using Console = Tolva_CommandConsole;
    Published& rx = ZT_AwarenessIndicator_Local::g_xPublished;
    struct FloatName
    {
        wchar_t const* wszName;
        float* pfValue;
    } const axFloats[] = {
        {L"ZT.HUD.AwarenessIndicator.FadingInMetric", &rx.s_fFadingInMetric},
        {L"ZT.HUD.AwarenessIndicator.FadingOutMetric", &rx.s_fFadingOutMetric},
        {L"ZT.HUD.AwarenessIndicator.ScalingMetric", &rx.s_fScalingMetric},
        {L"ZT.HUD.AwarenessIndicator.TaggedTimeline", &rx.s_fTaggedTimeline},
        {L"ZT.HUD.AwarenessIndicator.BeginRousingTimeline", &rx.s_fBeginRousingTimeline},
        {L"ZT.HUD.AwarenessIndicator.RousingTimeline", &rx.s_fRousingTimeline},
        {L"ZT.HUD.AwarenessIndicator.AcquiringTimeline", &rx.s_fAcquiringTimeline},
        {L"ZT.HUD.AwarenessIndicator.SpottedTimeline", &rx.s_fSpottedTimeline},
        {L"ZT.HUD.AwarenessIndicator.AttackingTimeline", &rx.s_fAttackingTimeline},
        {L"ZT.HUD.AwarenessIndicator.FiringTimeline", &rx.s_fFiringTimeline},
        {L"ZT.HUD.AwarenessIndicator.DeadTimeline", &rx.s_fDeadTimeline},
        {L"ZT.HUD.AwarenessIndicator.FoundTimeline", &rx.s_fFoundTimeline},
        {L"ZT.HUD.AwarenessIndicator.AcquiredTimeline", &rx.s_fAcquiredTimeline},
        {L"ZT.HUD.AwarenessIndicator.InRousedStateTimeline", &rx.s_fInRousedStateTimeline},
        {L"ZT.HUD.AwarenessIndicator.InAcquiredStateTimeline", &rx.s_fInAcquiredStateTimeline},
        {L"ZT.HUD.AwarenessIndicator.EnemyTypeTimeline", &rx.s_fEntityTypeTimeline},
        {L"ZT.HUD.AwarenessIndicator.ReturnToPassiveTimeline", &rx.s_fReturnToPassiveTimeline},
        {L"ZT.HUD.AwarenessIndicator.ReacquiringTimeline", &rx.s_fReAcquiringTimeline},
        {L"ZT.HUD.AwarenessIndicator.BeginReacquireTimeline", &rx.s_fBeginReAcquiringTimeline},
        {L"ZT.HUD.AwarenessIndicator.ReacquiredTimeline", &rx.s_fReAcquiredTimeline},
        {L"ZT.HUD.AwarenessIndicator.PlayerLOSBrokenTimeline", &rx.s_fPlayerLOSBrokenTimeline},
        {L"ZT.HUD.AwarenessIndicator.TargetFocusTimeline", &rx.s_fTargetFocusTimeline},
    };
    for (FloatName const& rxName : axFloats)
        Console::AddVar(rxName.wszName, rxName.pfValue, 0.0f, 1.0f);
    Console::AddVar(L"ZT.HUD.AwarenessIndicator.DistanceTextVisibility", &rx.s_bDistanceTextVisibility);
    Console::AddVar(L"ZT.HUD.AwarenessIndicator.ValidatingLKP", &rx.s_bValidatingLKP);
    Console::AddVar(L"ZT.HUD.AwarenessIndicator.InvestigationState", &rx.s_uInvestigationState, 0u, 3u);
    Console::AddVar(L"ZT.HUD.AwarenessIndicator.DisplayFlashingAnimation", &rx.s_bDisplayFlashingAnimation);
    Console::AddVar(L"ZT.HUD.AwarenessIndicator.InvestigationTimeline", &rx.s_fInvestigationStateTimeline, 0.0f, 10.0f);
    // -1 (no direction) lies outside the 0-1 a turn takes.
    Console::AddVar(L"ZT.HUD.AwarenessIndicator.DirectionToLKPMarker", &rx.s_fDirectionToLKPMarker, -1.0f, 1.0f);
}
