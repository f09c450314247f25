// The time-driven side of the last-known-position record: the worker's
// cool-down, hiding and validation, the officer's whistle, the deadlock
// guard and the published figures; the main thread's relocation measure.
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"

#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

#include <algorithm>
#include <vector>

namespace ZT_Knowledge_RelocationCoolDown_Local
{
// AI goal types of the German team that hold the hunt (25, 27) and that keep
// a validated alert from cooling down (26).
constexpr unsigned int kuGoalHoldHuntA = 25;
constexpr unsigned int kuGoalHoldAlert = 26;
constexpr unsigned int kuGoalHoldHuntB = 27;
// Both waits are strict: at exactly 5 seconds nothing happens yet.
constexpr float kfStalledHuntTime = 5.0f;
constexpr float kfUnknownCoolDownTime = 5.0f;
// The radii are stored squared because they are compared with MagnitudeSqd, which spares a square
// root. A changed radius must be squared too: 90 * 90 = 8100.
constexpr float kfSquadValidateRadiusSqd = 8100.0f;    // 90 m
constexpr float kfMemberValidateRadiusSqd = 3600.0f;   // 60 m
constexpr float kfDeadlockRadiusSqd = 1600.0f;         // 40 m
constexpr unsigned int kuRefineKind = Tolva_Navigation::PathStripAndSmoothFunctor::kiKind;

// The search keeps its path as a void pointer. The cast holds because the constructor allocates a
// Tolva_Navigation::Path and the destructor deletes it as that same type.
static Tolva_Navigation::Path& PathOf(void* pxPath) { return *static_cast<Tolva_Navigation::Path*>(pxPath); }
} // namespace ZT_Knowledge_RelocationCoolDown_Local

using namespace ZT_Knowledge_RelocationCoolDown_Local;

// ---- The navigation work -----------------------------------------------------

ZT_Knowledge_RelocationSearch::ZT_Knowledge_RelocationSearch() : m_pxPath(new Tolva_Navigation::Path()) {}

ZT_Knowledge_RelocationSearch::~ZT_Knowledge_RelocationSearch()
{
    // The functors go first: the search functor was given this path as its output and the refine
    // functor works on it, so neither may outlive it.
    DestroyFunctors();
    delete static_cast<Tolva_Navigation::Path*>(m_pxPath);
}

// Stops and destroys the search and refine functors but leaves the path alone, so a found path can
// still be measured or refined afterwards. Both pointers end up null, so a second call does
// nothing.
void ZT_Knowledge_RelocationSearch::DestroyFunctors()
{
    // Functors live in the navigation system's pool: once that system is
    // shut down they went with it and are only forgotten.
    if (!Tolva_AI_Navigation_System::GetThis())
    {
        m_pxPathFind = nullptr;
        m_pxRefine = nullptr;
        return;
    }
    if (m_pxPathFind)
    {
        // A functor that is still queued has to leave the asynchronous list before it is
        // destroyed, or the list would go on pointing at a dead functor.
        if (Tolva_AI_Navigation_System::IsFunctorInAsynchSearchList(m_pxPathFind))
            Tolva_AI_Navigation_System::AsynchStopSearchingWaypoints(m_pxPathFind);
        Tolva_AI_Navigation_System::DestroyNavigationFunctor(m_pxPathFind);
        m_pxPathFind = nullptr;
    }
    if (m_pxRefine)
    {
        if (Tolva_AI_Navigation_System::IsFunctorInAsynchRefineList(m_pxRefine))
            Tolva_AI_Navigation_System::AsynchStopRefiningRoute(m_pxRefine);
        Tolva_AI_Navigation_System::DestroyNavigationFunctor(m_pxRefine);
        m_pxRefine = nullptr;
    }
}

// The game's from-to search and shared test parameters while the game's
// navigation runs, else the engine's.
int ZT_Knowledge_RelocationNeighbours::GetRelocationSearchKind()
{
    // The same condition picks the parameters in CreateRelocationTestParams, so the kind of search
    // and its parameters come from the same side, game or engine. Change the two together.
    return ZT_Navigation_System::Get() ? Tolva_Navigation::ZT_FromToPathFindFunctor::kiKind : Tolva_Navigation::FromToPathFindFunctor::kiKind;
}

Tolva_Navigation::TestParams* ZT_Knowledge_RelocationNeighbours::CreateRelocationTestParams()
{
    // The clone belongs to the caller. ResetPathfinding either hands it to the functor or deletes
    // it when no usable functor comes back.
    return ZT_Navigation_System::Get() ? ZT_Navigation_System::GetTestParams().Clone() : Tolva_Navigation::s_xDefaultTestParams.Clone();
}

// ---- External calls ---------------------------------------------------------

void ZT_Knowledge_RelocationData::SetHasCompletedSearch()
{
    // With the triangulation ratio at 0, Update stops measuring relocation, and an unvalidated
    // record with a positive cool-down rate cools down instead of being validated.
    m_fTriangulationRatio = 0.0f;
    m_fRelocatedTriangulationRatio = 0.0f;
}

void ZT_Knowledge_RelocationData::RegisterOfficerWhistle(unsigned int uOfficerGuid)
{
    // This only notes the whistle; UpdateOfficerWhistle acts on it later. A second whistle before
    // then replaces the first, both officer and time.
    m_uOfficerWhistleGuid = uOfficerGuid;
    m_fOfficerWhistleTime = Tolva_Timers::GetLocalScaledTime();
}

void ZT_Knowledge_RelocationData::PreventDeescalation()
{
    // The test keeps a repeated call from overwriting the saved rate with 0. For example, a rate
    // of 0.1 is saved and set to 0; the next call sees 0 and leaves the saved 0.1 alone.
    if (m_fCoolDownRate != 0.0f)
    {
        m_fSavedCoolDownRate = m_fCoolDownRate;
        m_fCoolDownRate = 0.0f;
    }
}

void ZT_Knowledge_RelocationData::AllowDeescalation()
{
    // A saved rate of 0 means nothing is being held, so a call without an earlier
    // PreventDeescalation leaves the current rate untouched.
    if (m_fSavedCoolDownRate != 0.0f)
    {
        m_fCoolDownRate = m_fSavedCoolDownRate;
        m_fSavedCoolDownRate = 0.0f;
    }
}

void ZT_Knowledge_RelocationData::ClearTargetLastSighting()
{
    if (ZT_Knowledge_Vision* pxVision = ZT_Knowledge_Vision::Find(m_uTargetGuid))
        pxVision->ClearLastSighting();
}

// ---- State changes ----------------------------------------------------------

ZT_LKP_VALIDATION_STATE ZT_Knowledge_RelocationData::GetHighestNPCValidationState() const
{
    // Both loops stop as soon as a state equal to the record's own is found. The result therefore
    // answers whether somebody knows as much as the record does, and is not a true maximum beyond
    // that point. When the record itself is at LKP_STATE_NONE neither loop runs and the answer is
    // LKP_STATE_NONE.
    ZT_Knowledge_RelocationNeighbours& rxNeighbours = ZT_Knowledge_RelocationNeighbours::Get();
    unsigned int uHighest = LKP_STATE_NONE;
    unsigned int const uNumSquads = rxNeighbours.GetNumSquads();
    for (unsigned int u = 0; u < uNumSquads && uHighest < m_eState; ++u)
    {
        ZT_Knowledge_RelocationNeighbours::SquadFacts xSquad;
        if (rxNeighbours.GetSquad(u, m_uTargetGuid, xSquad) && xSquad.bLive)
            uHighest = std::max<unsigned int>(uHighest, xSquad.ucHighestKnownState);
    }
    unsigned int const uNumVehicles = rxNeighbours.GetNumVehicles();
    for (unsigned int u = 0; u < uNumVehicles && uHighest < m_eState; ++u)
    {
        ZT_Knowledge_RelocationNeighbours::VehicleFacts xVehicle;
        if (rxNeighbours.GetVehicle(u, m_uTargetGuid, xVehicle) && xVehicle.bHasBrain && xVehicle.bActive &&
            !xVehicle.bOutOfAction)
            uHighest = std::max<unsigned int>(uHighest, xVehicle.ucKnownState);
    }
    // The facts carry the state as a plain byte, so it is capped at the combat state before it is
    // cast to the enum.
    return static_cast<ZT_LKP_VALIDATION_STATE>(std::min<unsigned int>(uHighest, LKP_STATE_COMBAT));
}

void ZT_Knowledge_RelocationData::SetHasCooledDown()
{
    // Ends the alert altogether: state, relocation flag, detection ratio and last sighting are all
    // reset. The triangulation ratios are capped here rather than zeroed, so a caller that wants
    // them at 0 clears them before the call, as ThreadedUpdate does.
    SwitchToValidationState(LKP_STATE_NONE);
    SendRelocationMessages(false);
    m_fDetectionRatio = 0.0f;
    m_fSpareDistance = 1.0e30f;
    m_uAssociatedGuid = kuNoGuid;
    m_fTriangulationRatio = std::min(m_fTriangulationRatio, 0.95f);
    m_fRelocatedTriangulationRatio = std::min(m_fRelocatedTriangulationRatio, 0.95f);
    m_bActive = false;
    ClearTargetLastSighting();
    // The save is only requested by a notice here; OnNotice turns it into the call on the game
    // core.
    Queue(NOTICE_CHECKPOINT_SAVE, kuNoGuid, 0);
}

void ZT_Knowledge_RelocationData::DeescalateToHide()
{
    ZT_Knowledge_RelocationNeighbours& rxNeighbours = ZT_Knowledge_RelocationNeighbours::Get();
    m_uAssociatedGuid = kuNoGuid;
    // The caps take a full ratio of 1.0 down to 0.95 and leave lower ones as they are. Because the
    // triangulation ratio usually stays above 0, the unvalidated branch of CoolDownStep goes on to
    // validate the position instead of cooling down.
    m_fDetectionRatio = std::min(m_fDetectionRatio, 0.95f);
    m_fTriangulationRatio = std::min(m_fTriangulationRatio, 0.95f);
    // Restarts the hide delay, which keeps CoolDownStep from validating or cooling the record
    // until m_fHideDelay has passed.
    m_fLastHideTime = Tolva_Timers::GetLocalScaledTime();
    m_bActive = false;
    SwitchToValidationState(LKP_STATE_UNVALIDATED);
    unsigned int const uNumSquads = rxNeighbours.GetNumSquads();
    for (unsigned int u = 0; u < uNumSquads; ++u)
    {
        ZT_Knowledge_RelocationNeighbours::SquadFacts xSquad;
        // Only squads above the validated state are lowered; those at or below it keep what they
        // know. Whether a squad is live does not matter here, unlike in
        // GetHighestNPCValidationState.
        if (rxNeighbours.GetSquad(u, m_uTargetGuid, xSquad) && xSquad.ucHighestKnownState > LKP_STATE_VALIDATED)
            Queue(NOTICE_SQUAD_STATE, xSquad.uGuid, LKP_STATE_UNVALIDATED);
    }
    unsigned int const uNumVehicles = rxNeighbours.GetNumVehicles();
    for (unsigned int u = 0; u < uNumVehicles; ++u)
    {
        ZT_Knowledge_RelocationNeighbours::VehicleFacts xVehicle;
        if (rxNeighbours.GetVehicle(u, m_uTargetGuid, xVehicle) && xVehicle.bHasBrain &&
            xVehicle.ucKnownState > LKP_STATE_VALIDATED)
            Queue(NOTICE_VEHICLE_STATE, xVehicle.uGuid, LKP_STATE_UNVALIDATED);
    }
}

// Decides who learns that the target has left the last known position. Squads and vehicles near it
// become validated and the distant ones forget, but only if at least one validates. Otherwise the
// record keeps its state, and since the triangulation ratio is now 0, a positive cool-down rate
// makes the next step of an unvalidated record cool it down.
void ZT_Knowledge_RelocationData::SetHasValidatedLKP()
{
    ZT_Knowledge_RelocationNeighbours& rxNeighbours = ZT_Knowledge_RelocationNeighbours::Get();
    m_uAssociatedGuid = kuNoGuid;
    m_fTriangulationRatio = 0.0f;
    m_fRelocatedTriangulationRatio = 0.0f;
    bool const bSurvival = rxNeighbours.IsSurvival();
    bool bValidated = false;

    // Squads, in list order; those that do not qualify before anything was
    // validated wait for the outcome.
    unsigned int const uNumSquads = rxNeighbours.GetNumSquads();
    // Holds squads that were too far away before the first one qualified. They are told to forget
    // only once something has validated; if nothing does, they keep their state.
    std::vector<unsigned int> auSquadsAside;
    auSquadsAside.reserve(uNumSquads);
    for (unsigned int u = 0; u < uNumSquads; ++u)
    {
        ZT_Knowledge_RelocationNeighbours::SquadFacts xSquad;
        if (!rxNeighbours.GetSquad(u, m_uTargetGuid, xSquad) || xSquad.ucHighestKnownState == LKP_STATE_NONE)
            continue;
        // In survival each squad that knows of the target is set back to unvalidated and
        // bValidated stays false, so the method returns below without changing the record's state.
        if (bSurvival)
        {
            Queue(NOTICE_SQUAD_STATE, xSquad.uGuid, LKP_STATE_UNVALIDATED);
            continue;
        }
        // A squad needs its own position within 90 m and a member within 60 m. At 80 m (6400) with
        // the nearest member at 65 m (4225, above 3600) it fails. A cool-down rate of 0 or less,
        // as PreventDeescalation leaves it, waives both distances.
        bool const bQualifies = m_fCoolDownRate <= 0.0f ||
                                ((xSquad.xPosition - m_xLKP).MagnitudeSqd() <= kfSquadValidateRadiusSqd &&
                                 rxNeighbours.AnySquadMemberWithin(xSquad.uGuid, m_xLKP, kfMemberValidateRadiusSqd));
        if (bQualifies)
        {
            Queue(NOTICE_SQUAD_STATE, xSquad.uGuid, LKP_STATE_VALIDATED);
            bValidated = true;
        }
        else if (bValidated)
            Queue(NOTICE_SQUAD_STATE, xSquad.uGuid, LKP_STATE_NONE);
        else if (auSquadsAside.size() < uNumSquads)
            auSquadsAside.push_back(xSquad.uGuid);
    }

    // Vehicles.
    unsigned int const uNumVehicles = rxNeighbours.GetNumVehicles();
    // Vehicles share bValidated with the squads, so one validated squad is enough for a distant
    // vehicle to be told to forget straight away.
    std::vector<unsigned int> auVehiclesAside;
    auVehiclesAside.reserve(uNumVehicles);
    for (unsigned int u = 0; u < uNumVehicles; ++u)
    {
        ZT_Knowledge_RelocationNeighbours::VehicleFacts xVehicle;
        if (!rxNeighbours.GetVehicle(u, m_uTargetGuid, xVehicle) || !xVehicle.bHasBrain ||
            xVehicle.ucKnownState == LKP_STATE_NONE)
            continue;
        // A vehicle is judged by its own position against the 60 m radius alone; a stopped
        // cool-down rate does not waive the distance as it does for squads.
        if (bSurvival)
            Queue(NOTICE_VEHICLE_STATE, xVehicle.uGuid, LKP_STATE_UNVALIDATED);
        else if ((xVehicle.xPosition - m_xLKP).MagnitudeSqd() <= kfMemberValidateRadiusSqd)
        {
            Queue(NOTICE_VEHICLE_STATE, xVehicle.uGuid, LKP_STATE_VALIDATED);
            bValidated = true;
        }
        else if (bValidated)
            Queue(NOTICE_VEHICLE_STATE, xVehicle.uGuid, LKP_STATE_NONE);
        else
            auVehiclesAside.push_back(xVehicle.uGuid);
    }

    // The last sighting is cleared before the early return, so it goes even when nobody validated
    // the position.
    ClearTargetLastSighting();
    if (!bValidated)
        return;
    SwitchToValidationState(LKP_STATE_VALIDATED);
    for (unsigned int uSquad : auSquadsAside)
        Queue(NOTICE_SQUAD_STATE, uSquad, LKP_STATE_NONE);
    for (unsigned int uVehicle : auVehiclesAside)
        Queue(NOTICE_VEHICLE_STATE, uVehicle, LKP_STATE_NONE);
}

// ---- The worker update ------------------------------------------------------

// Step 1 of the worker update: the hunt held, sent back to hiding or
// validated, the alert cooled down.
void ZT_Knowledge_RelocationData::CoolDownStep(float fDt, bool bTimerRunning, ZT_LKP_VALIDATION_STATE eHighest)
{
    ZT_Knowledge_RelocationNeighbours& rxNeighbours = ZT_Knowledge_RelocationNeighbours::Get();
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    // The delay counts from the last DeescalateToHide. It gates all the steps below except the
    // stalled hunt, which may hide again without it.
    bool const bHideDelayPassed = fNow - m_fLastHideTime > m_fHideDelay;
    switch (m_eState)
    {
        case LKP_STATE_TRIANGULATED:
        case LKP_STATE_COMBAT:
        {
            // A running timer freezes the hunt, but m_fHideTimerStart is not moved here.
            if (bTimerRunning)
                break;
            if ((m_bDeadlock && m_bDeadlockHold) || rxNeighbours.IsTeamGoalAssigned(kuGoalHoldHuntA) ||
                rxNeighbours.IsTeamGoalAssigned(kuGoalHoldHuntB))
            {
                // While a deadlock or a team goal holds the hunt, the start is pushed to now on
                // each step, so the full waiting time begins only after the hold is released.
                m_fHideTimerStart = fNow;
                break;
            }
            float const fQ = fNow - m_fHideTimerStart;
            // There are two ways into hiding: the full m_fHideAfterTime once the hide delay has
            // passed, or a stalled hunt after 5 seconds when no squad or vehicle knows a state as
            // high as the record's. With a hide-after time of 30 and nobody informed, the hunt
            // ends just past 5 seconds.
            if ((bHideDelayPassed && fQ > m_fHideAfterTime) || (fQ > kfStalledHuntTime && eHighest < m_eState))
                DeescalateToHide();
            break;
        }
        case LKP_STATE_UNVALIDATED:
            if (bTimerRunning || !bHideDelayPassed || rxNeighbours.IsSurvival())
                break;
            // SetHasValidatedLKP zeroes the triangulation ratio, so with a positive rate
            // validation is tried once and cooling follows if it fails. With the rate at 0 it is
            // tried again on each step.
            if (m_fTriangulationRatio != 0.0f || m_fCoolDownRate <= 0.0f)
                SetHasValidatedLKP();
            else
            {
                // Unvalidated alerts fall at twice the rate. From 0.95 with a rate of 0.05 the
                // ratio loses 0.1 a second and reaches 0 after about 9.5 seconds.
                m_fDetectionRatio -= 2.0f * m_fCoolDownRate * fDt;
                if (m_fDetectionRatio <= 0.0f)
                    SetHasCooledDown();
            }
            break;
        case LKP_STATE_NONE:
        case LKP_STATE_VALIDATED:
        {
            if (!bHideDelayPassed)
                break;
            // While goal 26 is assigned, a validated alert falls at the single rate instead of the
            // double one and skips SetHasCooledDown at the end. With a rate of 0.05 and a step of
            // 0.1 s the ratio loses 0.005 instead of 0.01.
            bool const bHoldAlert = rxNeighbours.IsTeamGoalAssigned(kuGoalHoldAlert);
            float fFall = m_fCoolDownRate * fDt;
            if (m_eState == LKP_STATE_VALIDATED && !bHoldAlert)
                fFall *= 2.0f;
            m_fDetectionRatio -= fFall;
            if (m_fDetectionRatio > 0.0f)
                break;
            if (bTimerRunning)
            {
                // Cooled out while a timer still runs: the alert ends at 0,
                // never below it.
                m_fDetectionRatio = 0.0f;
                break;
            }
            // The fall may overshoot below 0, so the ratio is set to exactly 0 even when the held
            // goal keeps SetHasCooledDown from running.
            m_fDetectionRatio = 0.0f;
            m_fTriangulationRatio = 0.0f;
            m_fRelocatedTriangulationRatio = 0.0f;
            if (!bHoldAlert)
                SetHasCooledDown();
            break;
        }
    }
}

// The order matters: the cool-down works on the ratios from the last update, then buffered events
// are applied, then the whistle, which needs the buffer empty. The deadlock test and the published
// figures come last so that they see the final detection ratio.
void ZT_Knowledge_RelocationData::ThreadedUpdate(float fDt, bool bTimerRunning, Tolva_Vector_3 const* pxTargetPosition)
{
    if (m_fDetectionRatio > 0.0f)
    {
        ZT_LKP_VALIDATION_STATE const eHighest = GetHighestNPCValidationState();
        CoolDownStep(fDt, bTimerRunning, eHighest);
        // Tested again because CoolDownStep may already have ended the alert; without this the
        // cool-down and its notices could run twice in one update.
        if (m_fDetectionRatio > 0.0f)
        {
            float const fNow = Tolva_Timers::GetLocalScaledTime();
            // The alert lives only while some squad or vehicle knows of the target. After more
            // than 5 seconds with nobody informed it is dropped, whatever its state and even if a
            // timer is running.
            if (eHighest > LKP_STATE_NONE)
                m_fLastKnownByNPCTime = fNow;
            else if (fNow - m_fLastKnownByNPCTime > kfUnknownCoolDownTime)
            {
                m_fTriangulationRatio = 0.0f;
                m_fRelocatedTriangulationRatio = 0.0f;
                SetHasCooledDown();
            }
        }
    }
    UpdateValidationStateFromBufferedData();
    UpdateOfficerWhistle();
    UpdateDeadlock(pxTargetPosition);
    m_bFiguresPending = true;
    // The cast drops the fraction, so a ratio of 0.999 is published as 99, and 100 appears only at
    // a full ratio.
    m_iPublishedRelocatedPercent = static_cast<int>(m_fRelocatedTriangulationRatio * 100.0f);
    m_iPublishedTriangulationPercent = static_cast<int>(m_fTriangulationRatio * 100.0f);
    m_fPublishedDetectionRatio = m_fDetectionRatio;
}

void ZT_Knowledge_RelocationData::UpdateOfficerWhistle()
{
    // The whistle waits while events are still buffered, so that it is weighed against them and
    // not overtaken by them.
    if (m_uOfficerWhistleGuid == kuNoGuid || !m_axBuffered.empty())
        return;
    // A whistle older than the earliest buffered event is dropped, and so is one blown when the
    // record is already in combat. Either way the officer is forgotten below, so each whistle is
    // handled once.
    if (m_fOfficerWhistleTime >= m_fEarliestBufferedTime && m_eState != LKP_STATE_COMBAT)
    {
        // Both ratios are set before the state is chosen, and the notices below send m_eState as
        // it stands after that call. An officer without a squad gets the notice alone.
        m_fDetectionRatio = 0.95f;
        m_fTriangulationRatio = 1.0f;
        SetValidationStateForDetectionRatio(true);
        ZT_Knowledge_RelocationNeighbours::NPCFacts const xOfficer =
            ZT_Knowledge_RelocationNeighbours::Get().GetNPC(m_uOfficerWhistleGuid, m_uTargetGuid);
        if (xOfficer.uSquadGuid != kuNoGuid)
            Queue(NOTICE_SQUAD_STATE, xOfficer.uSquadGuid, m_eState);
        else
            Queue(NOTICE_NPC_STATE, m_uOfficerWhistleGuid, m_eState);
    }
    m_uOfficerWhistleGuid = kuNoGuid;
}

void ZT_Knowledge_RelocationData::UpdateDeadlock(Tolva_Vector_3 const* pxTargetPosition)
{
    // This can only end a deadlock, never start one. It lasts while there is detection and the
    // target stays under 40 m from the raw position: 39 m (1521) keeps it, exactly 40 m (1600)
    // ends it. An unknown target position does not end it.
    if (m_bDeadlock)
        m_bDeadlock = m_fDetectionRatio > 0.0f &&
                      (!pxTargetPosition || (*pxTargetPosition - m_xRawLKP).MagnitudeSqd() < kfDeadlockRadiusSqd);
    if (!m_bDeadlock)
        m_bDeadlockHold = false;
}

// ---- The relocation measure (main thread) ------------------------------------

float ZT_Knowledge_RelocationData::StraightDistanceToLKP(Tolva_Vector_3 const* pxTargetPosition) const
{
    // Without a target position the distance counts as 0, which costs no triangulation.
    return pxTargetPosition ? (*pxTargetPosition - m_xLKP).Magnitude() : 0.0f;
}

void ZT_Knowledge_RelocationData::ApplyRelocationDistance(float fDistance)
{
    // Distance up to the minimum is free. With a minimum of 10, a scale of 50 and a triangulation
    // ratio of 1.0, a distance of 35 has an excess of 25, loses 0.5 and leaves 0.5. A scale of 0
    // or less makes any excess cost the whole ratio.
    float const fExcess = std::max(0.0f, fDistance - m_fMinRelocationDistance);
    float fLoss = 0.0f;
    if (fExcess > 0.0f)
        fLoss = m_fRelocationDistanceScale > 0.0f ? fExcess / m_fRelocationDistanceScale : m_fTriangulationRatio;
    // The loss is taken from the triangulation ratio, not from the previous relocated one, so
    // repeated measures do not add up and the ratio recovers when the target comes back.
    m_fRelocatedTriangulationRatio = std::max(0.0f, m_fTriangulationRatio - fLoss);
}

// Drops whatever search is under way and queues a new one from the last known position to the
// target. If it gives up early the relocated ratio stays as it was, and no functor is left behind.
void ZT_Knowledge_RelocationData::ResetPathfinding(Tolva_Vector_3 const* pxTargetPosition)
{
    // The functors must be gone before the path is cleared, since they write to it.
    DestroyNavFunctors();
    Tolva_Navigation::Path& rxPath = PathOf(m_xSearch.m_pxPath);
    rxPath.Clear();
    if (!pxTargetPosition)
        return;
    ZT_Knowledge_RelocationNeighbours& rxNeighbours = ZT_Knowledge_RelocationNeighbours::Get();
    Tolva_Navigation::TestParams* const pxParams = rxNeighbours.CreateRelocationTestParams();
    Tolva_Navigation::TestParams const& rxParams = pxParams ? *pxParams : Tolva_Navigation::s_xDefaultTestParams;
    uint16_t const usDestination = Tolva_AI_Navigation_System::GetNearestWaypointID(*pxTargetPosition, rxParams);
    Tolva_Navigation::NavigationFunctor* const pxFunctor =
        usDestination == Tolva_Navigation::kusNoWaypoint
            ? nullptr
            : Tolva_AI_Navigation_System::CreateNavigationFunctor(rxNeighbours.GetRelocationSearchKind());
    // A target without a waypoint, a functor that was not created and one of the wrong kind all
    // end here. The kind is checked because the static_cast below would not notice a mismatch.
    if (!pxFunctor || !pxFunctor->IsBaseOrDerivativeOf(Tolva_Navigation::FromToPathFindFunctor::kiKind))
    {
        Tolva_AI_Navigation_System::DestroyNavigationFunctor(pxFunctor);
        delete pxParams;
        return;
    }
    auto* const pxSearch = static_cast<Tolva_Navigation::FromToPathFindFunctor*>(pxFunctor);
    // From here the parameters are the functor's and are no longer deleted here.
    pxSearch->SetTestParams(pxParams);
    pxSearch->SetAPParams(Tolva_Navigation::s_xDefaultAPParams.Clone());
    pxSearch->SetFromToPosAndWPID(m_xLKP, static_cast<uint16_t>(m_uLKPWaypoint), *pxTargetPosition, usDestination);
    pxSearch->SetStartWPID(static_cast<uint16_t>(m_uLKPWaypoint));
    pxSearch->SetOutputPath(&rxPath);
    // Stored before it is queued, so DestroyFunctors can find and stop it.
    m_xSearch.m_pxPathFind = pxSearch;
    Tolva_AI_Navigation_System::AsynchSearchWaypoints(pxSearch);
}

void ZT_Knowledge_RelocationData::PollRelocationSearch(Tolva_Vector_3 const* pxTargetPosition)
{
    // The refine functor is looked at first because the search functor is already destroyed by the
    // time a refine exists.
    if (m_xSearch.m_pxRefine)
    {
        int const iStatus = m_xSearch.m_pxRefine->GetStatus();
        if (iStatus == Tolva_Navigation::kiStatusWorking)
            return;
        // A finished refine gives the smoothed path's length and a failed one the straight line.
        // Any other status keeps 0, which restores the relocated ratio to the full triangulation
        // ratio.
        float fDistance = 0.0f;
        if (iStatus == Tolva_Navigation::kiStatusDone)
            fDistance = Tolva_Navigation::GetPathLength(PathOf(m_xSearch.m_pxPath));
        else if (iStatus == Tolva_Navigation::kiStatusFailed)
            fDistance = StraightDistanceToLKP(pxTargetPosition);
        // The distance is applied before the reset, which clears the path and starts the next
        // measure at once.
        ApplyRelocationDistance(fDistance);
        ResetPathfinding(pxTargetPosition);
        return;
    }
    int const iStatus = m_xSearch.m_pxPathFind->GetStatus();
    if (iStatus == Tolva_Navigation::kiStatusWorking)
        return;
    if (iStatus != Tolva_Navigation::kiStatusDone)
    {
        ApplyRelocationDistance(StraightDistanceToLKP(pxTargetPosition));
        ResetPathfinding(pxTargetPosition);
        return;
    }
    // Found: strip and smooth the path with the same parameters.
    Tolva_Navigation::TestParams* const pxParams = m_xSearch.m_pxPathFind->GetTestParams().Clone();
    // The parameters were cloned first because this destroys the functor they came from. The found
    // path survives it and is what gets refined.
    DestroyNavFunctors();
    Tolva_Navigation::NavigationFunctor* const pxFunctor = Tolva_AI_Navigation_System::CreateNavigationFunctor(kuRefineKind);
    if (!pxFunctor || !pxFunctor->IsBaseOrDerivativeOf(Tolva_Navigation::PathRefineFunctor::kiKind))
    {
        // No refine to be had: the found path's own length.
        Tolva_AI_Navigation_System::DestroyNavigationFunctor(pxFunctor);
        delete pxParams;
        ApplyRelocationDistance(Tolva_Navigation::GetPathLength(PathOf(m_xSearch.m_pxPath)));
        ResetPathfinding(pxTargetPosition);
        return;
    }
    auto* const pxRefine = static_cast<Tolva_Navigation::PathRefineFunctor*>(pxFunctor);
    pxRefine->SetTestParams(pxParams);
    pxRefine->SetAPParams(Tolva_Navigation::s_xDefaultAPParams.Clone());
    // The refine is given the same path object the search filled, so its length can be read from
    // there once the refine is done.
    pxRefine->SetPath(&PathOf(m_xSearch.m_pxPath));
    m_xSearch.m_pxRefine = pxRefine;
    Tolva_AI_Navigation_System::AsynchRefineRoute(pxRefine);
}

void ZT_Knowledge_RelocationData::Update(float /*fDt*/, Tolva_Vector_3 const* pxTargetPosition)
{
    // Nothing is measured without triangulation or while events are waiting that may still move
    // the record. A search already queued is left as it is and picked up on a later call.
    if (m_fTriangulationRatio == 0.0f || !m_axBuffered.empty())
        return;
    if (m_xSearch.IsIdle())
        ResetPathfinding(pxTargetPosition);
    else
        PollRelocationSearch(pxTargetPosition);
}
