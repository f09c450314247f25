/*
 * Folds what NPCs notice of one target into a detection ratio, a triangulation ratio and a
 * validation state for its last known position (LKP). RegisterDetection buffers one entry per NPC;
 * UpdateValidationStateFromBufferedData later adds the largest increments to the ratios, may move
 * the LKP, switches the state and has TellBufferedStates work out what the reporters are to hear.
 * Effects on other systems are mostly queued as notices, which go out when ApplyNotices runs.
 * Facts about NPCs and the world come from the installed neighbours object, and one flag, whether
 * any player has an LKP, is shared by all records.
 */
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_RelocationData.h"

#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <atomic>
#include <utility>

// Save record (version 26), in order: u32 version; f32 ages (the clock
// minus the time) of the earliest buffered and last triangulation times;
// f32 detection, triangulation and relocated triangulation ratios; the LKP
// and the raw LKP (3 x f32 each); u32 target guid, i32 state, u32 LKP
// waypoint, i32 traversal state, i32 stance, u32 traversal attractor; f32
// spare distance, f32 last known-by-NPC time (a time, not an age), f32 ages
// of the last hide time and of the hide timer start; bool under vehicle,
// u32 associated guid, bool process-now, f32 age of the officer whistle,
// u32 officer whistle guid, bool active; u32 number of buffered entries and
// per entry bool processed, u32 NPC guid, f32 detection and triangulation
// increments, the position, u32 NPC guid again, u32 word count (1), u32
// cause word; f32 cool-down rate, bool deadlock-hold, bool deadlock.
// Older versions: the ratios and the LKP from 14 (before that the detection
// ratio and the LKP only), the raw LKP from 16, the stance from 17, the
// traversal state from 19, the attractor from 21, the last triangulation
// time from 22 (before: the earliest buffered time), the officer whistle
// from 23, the cool-down rate from 24, the deadlock flags from 25, the
// active flag from 26; the last hide time from 13 and the hide timer start
// from 17 (before: the last hide time).

namespace ZT_Knowledge_RelocationData_Local
{
// Shared by all records, not kept per target, so a change made through one record is seen by the
// others. It is atomic so that threads can read and write it without a data race.
std::atomic<bool> s_bRelocationAnyPlayerHasLKP{false};
ZT_Knowledge_RelocationNeighbours s_xRelocationNeutral;
ZT_Knowledge_RelocationNeighbours* s_pxRelocationNeighbours = &s_xRelocationNeutral;

// 37 bytes: the flag, the guid, two increments, the 12-byte position, the guid again, the word
// count and one cause word. It must change together with the entry layout in WriteToChunkStream,
// because the reader checks the bytes left with it.
constexpr unsigned int kuRelocationEntryBytes = 1 + 4 + 4 + 4 + 12 + 4 + 4 + 4;

// Answers false each time, so a reader can log the reason and fail in one return statement.
static bool RelocationRefuse(char const* pcWhy)
{
    Tolva_CommandConsole::Printf("AI last known position: save record refused: %s", pcWhy);
    return false;
}

static void RelocationWriteVector(Tolva_Chunk_Stream& rxStream, Tolva_Vector_3 const& rxV)
{
    rxStream << rxV.x;
    rxStream << rxV.y;
    rxStream << rxV.z;
}

static void RelocationReadVector(Tolva_RecordReader& rxIn, Tolva_Vector_3& rxV)
{
    rxIn.Read(rxV.x);
    rxIn.Read(rxV.y);
    rxIn.Read(rxV.z);
}

static void RelocationReadFlag(Tolva_RecordReader& rxIn, bool& rbValue) { rxIn.ReadBool(rbValue); }
} // namespace ZT_Knowledge_RelocationData_Local

using namespace ZT_Knowledge_RelocationData_Local;

ZT_LKP_CauseSet const ZT_Knowledge_RelocationData::s_xHideEventsBitset(0x54553DFu);
// The causes still accepted once the triangulation ratio is full. Both forms of CanUpdateLKP test
// against this set.
ZT_LKP_CauseSet const ZT_Knowledge_RelocationData::s_xCanUpdateLKPTriangulatedBitset(0x45D3DFu);
ZT_LKP_CauseSet const ZT_Knowledge_RelocationData::s_xDoNotMoveTriangulationBitset(0x7FAFCFFu);
ZT_LKP_CauseSet const ZT_Knowledge_RelocationData::s_xOnNPCSpookedBitset(0x3614F2Au);
ZT_LKP_CauseSet const ZT_Knowledge_RelocationData::s_xSurvivalDontEscalateEventsBitset(0x232A050u);

void ZT_Knowledge_RelocationNeighbours::Install(ZT_Knowledge_RelocationNeighbours* pxNeighbours)
{
    // Null puts the neutral object back, so the pointer is never null and Get can dereference it
    // unchecked. The installed object is not owned and must outlive its use here.
    s_pxRelocationNeighbours = pxNeighbours ? pxNeighbours : &s_xRelocationNeutral;
}

ZT_Knowledge_RelocationNeighbours& ZT_Knowledge_RelocationNeighbours::Get() { return *s_pxRelocationNeighbours; }

bool ZT_Knowledge_RelocationData::GetAnyPlayerHasLKP() { return s_bRelocationAnyPlayerHasLKP.load(); }
void ZT_Knowledge_RelocationData::SetAnyPlayerHasLKP(bool bValue) { s_bRelocationAnyPlayerHasLKP.store(bValue); }

ZT_Knowledge_RelocationData::ZT_Knowledge_RelocationData() { m_axBuffered.reserve(kuMaxBuffered); }

void ZT_Knowledge_RelocationData::ResetThis()
{
    // The search is this record's own (assignment keeps it): ended here.
    m_xSearch.DestroyFunctors();
    ZT_Knowledge_RelocationData xFresh;
    // The old buffer is handed to the fresh record and then cleared, which drops its entries but
    // keeps the memory already reserved. Clearing has to follow the swap, or the old entries would
    // come back with the assignment.
    xFresh.m_axBuffered.swap(m_axBuffered);
    xFresh.m_axBuffered.clear();
    *this = std::move(xFresh);
    // Tuning; without its blueprint every value keeps its initial one.
    if (Tolva_Blueprint const* pxTuning = Tolva_Blueprint_System::GetBlueprintByHashID(kuTuningType, kuTuningName))
    {
        ZT_Difficulty const& rxDifficulty = ZT_Settings::GetDifficulty();
        m_fHideDelay = pxTuning->GetParameterAsFloat(0x51D78E46u, 5.0f);
        // Worked out in two steps: the tuned distance times the difficulty's scale here, less the
        // minimum distance at the end. With the defaults and a scale of 1 that is 100 - 10 = 90; a
        // scale of 0.05 gives 5 - 10, which is held at 0. The subtraction also runs on the initial
        // values when the blueprint is missing.
        m_fRelocationDistanceScale =
            pxTuning->GetParameterAsFloat(0x74CFEEDDu, 100.0f) * rxDifficulty.GetAIRelocationDistanceScale();
        m_fMinRelocationDistance = pxTuning->GetParameterAsFloat(0xC142295Du, 10.0f);
        m_fHideAfterTime = pxTuning->GetParameterAsFloat(0x79732035u, 40.0f);
        // This one mission takes its cool-down rate from the responsiveness blueprint in place of
        // the difficulty's, and 0.006 serves when that blueprint is missing.
        if (ZT_Settings::GetBaseMissionHashID() == kuSlowCoolDownMission)
        {
            Tolva_Blueprint const* const pxResponsiveness =
                Tolva_Blueprint_System::GetBlueprintByHashID(kuResponsivenessType, kuResponsivenessName);
            m_fCoolDownRate = pxResponsiveness ? pxResponsiveness->GetParameterAsFloat(kuCoolDownRateParam, 0.006f) : 0.006f;
        }
        else
            m_fCoolDownRate = rxDifficulty.GetLKPCoolDownRate();
    }
    // A zero relocation scale stays 0 (no ratio is divided by it).
    m_fRelocationDistanceScale = std::max(m_fRelocationDistanceScale - m_fMinRelocationDistance, 0.0f);
}

// Much narrower than ResetThis: the ratios, state and buffer stay as they are. The flag it clears
// is the shared one, so the other records are affected too.
void ZT_Knowledge_RelocationData::Reset()
{
    m_xSearch.DestroyFunctors();
    s_bRelocationAnyPlayerHasLKP.store(false);
}

// Only stores the notice. Queued notices keep their order, which SwitchToValidationState and the
// fold-in rely on for what listeners hear first.
void ZT_Knowledge_RelocationData::Queue(NoticeKind eKind, unsigned int uGuid, unsigned int uValue,
                                        Tolva_Vector_3 const& rxPosition)
{
    Notice xNotice;
    xNotice.eKind = eKind;
    xNotice.uGuid = uGuid;
    xNotice.uValue = uValue;
    xNotice.xPosition = rxPosition;
    m_axNotices.push_back(xNotice);
}

void ZT_Knowledge_RelocationData::ApplyNotices()
{
    ZT_Knowledge_RelocationNeighbours& rxNeighbours = ZT_Knowledge_RelocationNeighbours::Get();
    std::vector<Notice> axNotices;
    // The list is moved out before the loop, so a notice queued by a handler lands in the emptied
    // member and waits for the next call. Appending to the list being walked could invalidate the
    // iteration.
    axNotices.swap(m_axNotices);
    for (Notice const& rxNotice : axNotices)
    {
        // A value of 1 raises the flag at once. A value of 0 only says that this target lost its
        // LKP, so the flag drops only if no other player is found to have one.
        if (rxNotice.eKind == NOTICE_ANY_PLAYER_HAS_LKP)
            s_bRelocationAnyPlayerHasLKP.store(rxNotice.uValue != 0 || rxNeighbours.CheckOtherPlayersLKP());
        else if (rxNotice.eKind == NOTICE_PROMOTE_TO_VISION)
            ZT_Knowledge_Vision::PromoteKnowledgeToVision(rxNotice.xPosition, m_uTargetGuid, rxNotice.uGuid);
        // The two kinds handled above are passed on as well; the neighbours see the full list of
        // notices.
        rxNeighbours.OnNotice(m_uTargetGuid, rxNotice);
    }
    if (m_bFiguresPending)
    {
        // Cleared before the call, so figures marked pending while publishing are kept for the
        // next round.
        m_bFiguresPending = false;
        rxNeighbours.PublishFigures(m_uTargetGuid, m_iPublishedRelocatedPercent, m_iPublishedTriangulationPercent,
                                    m_fPublishedDetectionRatio);
    }
}

ZT_LKP_VALIDATION_STATE ZT_Knowledge_RelocationData::KnownStateOf(unsigned int uNPCGuid) const
{
    ZT_Knowledge_RelocationNeighbours::NPCFacts const xNPC =
        ZT_Knowledge_RelocationNeighbours::Get().GetNPC(uNPCGuid, m_uTargetGuid);
    // An NPC without an actor or a brain has no knowledge of its own to ask, so the record's state
    // stands in for it.
    if (!xNPC.bActor || !xNPC.bHasBrain)
        return m_eState;
    // The known state comes as a raw byte. A value above combat is read as combat, which keeps the
    // cast within the enumeration.
    return static_cast<ZT_LKP_VALIDATION_STATE>(std::min<unsigned int>(xNPC.ucKnownState, LKP_STATE_COMBAT));
}

// ---- Registration ----------------------------------------------------------------

bool ZT_Knowledge_RelocationData::CanUpdateLKP(unsigned int uCause, unsigned int uNPCGuid) const
{
    ZT_Knowledge_RelocationNeighbours::NPCFacts const xNPC =
        ZT_Knowledge_RelocationNeighbours::Get().GetNPC(uNPCGuid, m_uTargetGuid);
    bool const bBrain = xNPC.bActor && xNPC.bHasBrain;
    // Comes before the triangulation test on purpose of order: an NPC in this reaction may report
    // movement noise even when the ratio is full and the noise is not in the triangulated set.
    if (bBrain && uCause == LKP_CAUSE_MOVEMENT_NOISE && xNPC.uCurrentReaction == kuReactionMovementNoiseAllowed)
        return true;
    // Comparing with exactly 1 works because the fold-in limits the ratio with std::min against
    // 1.0f, so a full ratio is that very value and not one close to it.
    if (m_fTriangulationRatio == 1.0f)
        return s_xCanUpdateLKPTriangulatedBitset.Test(uCause);
    if (!bBrain)
        return true;
    if (xNPC.ucKnownState == LKP_STATE_UNVALIDATED)
        return true;
    // Reached by a brain in any state but unvalidated, having no state included. Such an NPC needs
    // a cause from the hide set to be heard.
    return s_xHideEventsBitset.Test(uCause);
}

bool ZT_Knowledge_RelocationData::CanUpdateLKP(ZT_LKP_CauseSet const& rxCauses) const
{
    // The form for a whole cause set asks nothing about the NPC. Below full triangulation it
    // accepts any set; at full, one cause from the triangulated set is enough.
    return m_fTriangulationRatio != 1.0f || rxCauses.Intersects(s_xCanUpdateLKPTriangulatedBitset);
}

void ZT_Knowledge_RelocationData::RegisterDetection(float fDetectionIncrement, float fTriangulationIncrement,
                                                    Tolva_Vector_3 const& rxPosition, unsigned int uNPCGuid,
                                                    unsigned int uCause, float fTime)
{
    // A cause is used as an index into the cause sets, so an unknown number has to be turned away
    // before the first Test or Set.
    if (uCause >= LKP_CAUSE_COUNT)
    {
        Tolva_CommandConsole::Printf("AI last known position: detection cause %u is not known: ignored", uCause);
        return;
    }
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    if (CanUpdateLKP(uCause, uNPCGuid))
    {
        bool const bWasEmpty = m_axBuffered.empty();
        bool bBuffered = false;
        auto itEntry = std::find_if(m_axBuffered.begin(), m_axBuffered.end(),
                                    [uNPCGuid](ZT_RelocationData_BufferedNPCData const& rx) { return rx.uNPCGuid == uNPCGuid; });
        if (itEntry != m_axBuffered.end())
        {
            // Repeated reports by one NPC are merged by the larger value and not summed:
            // detections of 0.2 and then 0.3 leave 0.3. An NPC that reports often therefore does
            // not fill the ratio faster.
            itEntry->fDetectionIncrement = std::max(itEntry->fDetectionIncrement, fDetectionIncrement);
            itEntry->fTriangulationIncrement = std::max(itEntry->fTriangulationIncrement, fTriangulationIncrement);
            itEntry->xCauses.Set(uCause);
            // A report without triangulation must not replace a located position. One with
            // triangulation replaces it even when its increment is smaller than the one already
            // held.
            if (fTriangulationIncrement > 0.0f)
                itEntry->xPosition = rxPosition;
            bBuffered = true;
        }
        else
        {
            auto itTime = m_xNPCTriangulationTimes.find(uNPCGuid);
            // An NPC with no entry may add one if it has never triangulated the target, if it
            // triangulates now, or if its last triangulation is older than the window. This keeps
            // vaguer reports from following straight after a located one.
            bool const bMayAdd = itTime == m_xNPCTriangulationTimes.end() || fTriangulationIncrement > 0.0f ||
                                 fNow - itTime->second > kfRetriangulateWindow;
            // A full buffer drops the entry but does not end the call: the times, the hide timer
            // and the HUD notice below are still dealt with.
            if (bMayAdd && m_axBuffered.size() < kuMaxBuffered)
            {
                ZT_RelocationData_BufferedNPCData xEntry;
                xEntry.uNPCGuid = uNPCGuid;
                xEntry.fDetectionIncrement = fDetectionIncrement;
                xEntry.fTriangulationIncrement = fTriangulationIncrement;
                xEntry.xPosition = rxPosition;
                xEntry.xCauses.Set(uCause);
                m_axBuffered.push_back(xEntry);
                bBuffered = true;
            }
        }
        if (fTriangulationIncrement > 0.0f)
            m_xNPCTriangulationTimes[uNPCGuid] = fNow;
        if (bBuffered)
        {
            // A time of 0 means now. When the buffer was empty the stamp is taken whatever its
            // value, because the member still holds the last batch's time: an old 10 would win
            // over a new 50 and make the new batch due at once.
            float const fStamp = fTime == 0.0f ? fNow : fTime;
            if (bWasEmpty || fStamp < m_fEarliestBufferedTime)
                m_fEarliestBufferedTime = fStamp;
        }
        ZT_Knowledge_RelocationNeighbours::NPCFacts const xNPC =
            ZT_Knowledge_RelocationNeighbours::Get().GetNPC(uNPCGuid, m_uTargetGuid);
        // The prediction looks up this NPC's buffered entry, so this check must follow the
        // buffering. Only an NPC that knew nothing, or held the validated state, and would now
        // reach unvalidated is roused.
        if (xNPC.bActor && xNPC.bHasBrain &&
            (xNPC.ucKnownState == LKP_STATE_NONE || xNPC.ucKnownState == LKP_STATE_VALIDATED) &&
            GetPredictedValidationStateForNPC(uNPCGuid) == LKP_STATE_UNVALIDATED)
        {
            Queue(NOTICE_REACTION, uNPCGuid, kuReactionRoused);
            if (xNPC.uSquadGuid != kuNoGuid && xNPC.bSquadHasBrain)
                Queue(NOTICE_SQUAD_REACTION, xNPC.uSquadGuid, 0);
        }
        // Refreshed by an accepted detection even when no entry was buffered, so a continued
        // stream of reports keeps restarting the hide timer.
        m_fLastKnownByNPCTime = fNow;
        m_fLatestDetectionTime = fNow;
        m_fHideTimerStart = fNow;
        Queue(NOTICE_HUD_DETECTION, uNPCGuid, uCause);
    }
    // Stands outside the acceptance test: a spooking cause is announced even when it may not
    // update the LKP.
    if (s_xOnNPCSpookedBitset.Test(uCause))
        Queue(NOTICE_SPOOKED, uNPCGuid, uCause);
}

// ---- States ----------------------------------------------------------------------

ZT_LKP_VALIDATION_STATE ZT_Knowledge_RelocationData::GetValidationStateForDetectionRatio(float fDetection,
                                                                                          float fTriangulation,
                                                                                          bool bHiding) const
{
    ZT_Knowledge_RelocationNeighbours& rxNeighbours = ZT_Knowledge_RelocationNeighbours::Get();
    if (rxNeighbours.IsSurvival())
    {
        ZT_LKP_CauseSet xCauses;
        // In survival the causes of the whole buffer are joined, and they can force combat before
        // the ratios are looked at. The result therefore depends on what is buffered at the time
        // of the call.
        for (ZT_RelocationData_BufferedNPCData const& rxEntry : m_axBuffered)
            xCauses.Union(rxEntry.xCauses);
        if (rxNeighbours.ShouldEscalateToCombatNow(xCauses))
            return LKP_STATE_COMBAT;
    }
    // Combat needs both ratios full. Detection of 1 with triangulation of 0.5 falls through to
    // unvalidated, while triangulation of 1 with detection of 0.5 gives triangulated.
    if (fDetection == 1.0f && fTriangulation == 1.0f)
        return LKP_STATE_COMBAT;
    if (fTriangulation == 1.0f)
        return LKP_STATE_TRIANGULATED;
    if (fDetection > 0.0f || bHiding)
        return LKP_STATE_UNVALIDATED;
    // With no detection and no hiding, only the validated state survives; the others fall back to
    // none.
    return m_eState == LKP_STATE_VALIDATED ? LKP_STATE_VALIDATED : LKP_STATE_NONE;
}

void ZT_Knowledge_RelocationData::SetValidationStateForDetectionRatio(bool bHiding)
{
    SwitchToValidationState(GetValidationStateForDetectionRatio(m_fDetectionRatio, m_fTriangulationRatio, bHiding));
    // Sent whenever there is some detection, even if the state did not change. The state's own
    // notices are queued first.
    if (m_fDetectionRatio > 0.0f)
        SendRelocationMessages(true);
}

ZT_LKP_VALIDATION_STATE ZT_Knowledge_RelocationData::GetPredictedValidationStateForNPC(unsigned int uNPCGuid) const
{
    auto itEntry = std::find_if(m_axBuffered.begin(), m_axBuffered.end(),
                                [uNPCGuid](ZT_RelocationData_BufferedNPCData const& rx) { return rx.uNPCGuid == uNPCGuid; });
    // Without a buffered entry there is nothing to predict from, and none is answered whatever the
    // NPC knows already.
    if (itEntry == m_axBuffered.end())
        return LKP_STATE_NONE;
    ZT_LKP_VALIDATION_STATE const eKnown = KnownStateOf(uNPCGuid);
    bool const bHiding = (eKnown != LKP_STATE_NONE && eKnown != LKP_STATE_VALIDATED) ||
                         itEntry->xCauses.Intersects(s_xHideEventsBitset);
    // Repeats the fold-in's sums for this one entry and changes nothing. With a relocated ratio of
    // 0.6 and an increment of 0.5, the sum of 1.1 is held at 1 and counts as full triangulation.
    float fD = std::min(m_fDetectionRatio + itEntry->fDetectionIncrement, 1.0f);
    float fT = std::min(m_fRelocatedTriangulationRatio + itEntry->fTriangulationIncrement, 1.0f);
    if (itEntry->fTriangulationIncrement == 0.0f)
    {
        float const fNow = Tolva_Timers::GetLocalScaledTime();
        // The fold-in makes the same test with 15 seconds, so a prediction turns stale a quarter
        // of a second earlier. Changes to one of the two tests need a look at the other.
        bool const bStale = m_fRelocatedTriangulationRatio <= 0.8f && fNow - m_fLastTriangulationTime >= 14.75f;
        // A report without triangulation keeps a fresh, fully known target at full triangulation.
        // Otherwise detection is held below full, so 0.9 + 0.2 becomes 0.95 and the entry cannot
        // bring combat by its ratios.
        if ((m_eState == LKP_STATE_COMBAT || (m_fDetectionRatio == 1.0f && m_fTriangulationRatio == 1.0f)) && !bStale)
            fT = 1.0f;
        else
            fD = std::min(fD, 0.95f);
    }
    return GetValidationStateForDetectionRatio(fD, fT, bHiding);
}

void ZT_Knowledge_RelocationData::SwitchToValidationState(ZT_LKP_VALIDATION_STATE eState)
{
    // Setting the same state again queues nothing, so callers may pass the result of each fold-in
    // without repeating events.
    if (eState == m_eState)
        return;
    ZT_LKP_VALIDATION_STATE const eOld = m_eState;
    // Without a German team no notices are queued, but the state below still changes.
    if (ZT_Knowledge_RelocationNeighbours::Get().HasGermanTeam())
    {
        // Both states travel in one value: the old one above the low byte, the new one in it. An
        // old state of value 1 and a new one of value 3 give 256 + 3 = 259.
        Queue(NOTICE_HUD_STATE_CHANGE, kuNoGuid, (static_cast<unsigned int>(eOld) << 8) | eState);
        if (eState != LKP_STATE_NONE)
        {
            Queue(NOTICE_ANY_PLAYER_HAS_LKP, kuNoGuid, 1);
            // The validated state raises the flag above but has no team event of its own.
            if (eState == LKP_STATE_UNVALIDATED)
                Queue(NOTICE_TEAM_EVENT, kuNoGuid, 10028);
            else if (eState == LKP_STATE_TRIANGULATED)
                Queue(NOTICE_TEAM_EVENT, kuNoGuid, 10029);
            else if (eState == LKP_STATE_COMBAT)
                Queue(NOTICE_TEAM_EVENT, kuNoGuid, 10030);
        }
        else
        {
            // The 0 is a request: ApplyNotices keeps the flag raised if another player still has
            // an LKP.
            Queue(NOTICE_ANY_PLAYER_HAS_LKP, kuNoGuid, 0);
            if (eOld != LKP_STATE_NONE)
                Queue(NOTICE_CHECKPOINT_SAVE, kuNoGuid, 0);
            Queue(NOTICE_TEAM_EVENT, kuNoGuid, 10031);
        }
    }
    m_eState = eState;
}

void ZT_Knowledge_RelocationData::SendRelocationMessages(bool bOn) { Queue(NOTICE_RELOCATION_MESSAGES, kuNoGuid, bOn ? 1u : 0u); }

void ZT_Knowledge_RelocationData::UpdateLKP(Tolva_Vector_3 const& rxPosition)
{
    // Both positions start as the reported one. The raw LKP keeps it, while m_xLKP may be replaced
    // below by the resolved position.
    m_xLKP = rxPosition;
    m_xRawLKP = rxPosition;
    ZT_Knowledge_RelocationNeighbours::LKPFacts const xFacts =
        ZT_Knowledge_RelocationNeighbours::Get().DescribeLKP(m_uTargetGuid, rxPosition);
    m_uLKPWaypoint = xFacts.uWaypoint;
    m_iTargetTraversalState = xFacts.iTraversalState;
    m_uTargetTraversalAttractor = xFacts.uTraversalAttractor;
    m_iTargetStance = xFacts.iStance;
    m_bLKPUnderVehicle = xFacts.bUnderVehicle;
    m_bDeadlock = true;
    m_bDeadlockHold = false;
    // In combat a target under a vehicle keeps its reported position. The state tested is the one
    // from before this fold-in, since the caller switches it only after the move.
    if (!(m_bLKPUnderVehicle && m_eState == LKP_STATE_COMBAT) && xFacts.bResolved)
        m_xLKP = xFacts.xResolved;
    // Listeners get the raw position, not the resolved one.
    Queue(NOTICE_PLAYER_INFO_LKP, kuNoGuid, 0, m_xRawLKP);
}

// ---- The fold-in -----------------------------------------------------------------

// Pass 2 of the fold-in: the processed entries leave the buffer, each
// telling its NPC's squad, actor or vehicle the state it now reaches.
void ZT_Knowledge_RelocationData::TellBufferedStates(float fOldRelocated, float fU, bool bHiding)
{
    ZT_Knowledge_RelocationNeighbours& rxNeighbours = ZT_Knowledge_RelocationNeighbours::Get();
    // This fold-in's own list of squads already told, with the state
    // told (the brains hear it in the main pass, so the squad's own highest
    // member state does not show it yet).
    std::vector<std::pair<unsigned int, unsigned char>> axSquadsUpdated;
    axSquadsUpdated.reserve(16);
    for (size_t u = 0; u < m_axBuffered.size();)
    {
        // Copied, because the element is erased at the end of this pass through the loop.
        ZT_RelocationData_BufferedNPCData const xEntry = m_axBuffered[u];
        // Entries that the first pass held back stay in the buffer for a later fold-in.
        if (!xEntry.bProcessed)
        {
            ++u;
            continue;
        }
        // Each reporter is credited with its own increment only. From an old ratio of 0.3, reports
        // of 0.2 and 0.5 bring the record to 0.8, but the first NPC reaches 0.5 and is told the
        // state that goes with it.
        float const fEntryT = std::min(fOldRelocated + xEntry.fTriangulationIncrement, fU);
        ZT_LKP_VALIDATION_STATE const eS = GetValidationStateForDetectionRatio(m_fDetectionRatio, fEntryT, bHiding);
        // An NPC whose own report completes both ratios without a sighting has its knowledge
        // turned into vision at the LKP. Entries that already hold a sighting are passed over.
        if (m_fDetectionRatio == 1.0f && fEntryT == 1.0f && !xEntry.xCauses.Test(LKP_CAUSE_SIGHTING) &&
            CanUpdateLKP(xEntry.xCauses))
            Queue(NOTICE_PROMOTE_TO_VISION, xEntry.uNPCGuid, 0, m_xLKP);
        ZT_Knowledge_RelocationNeighbours::NPCFacts const xNPC = rxNeighbours.GetNPC(xEntry.uNPCGuid, m_uTargetGuid);
        if (xNPC.bActor && xNPC.uSquadGuid != kuNoGuid)
        {
            auto itTold = std::find_if(axSquadsUpdated.begin(), axSquadsUpdated.end(),
                                       [&xNPC](auto const& rx) { return rx.first == xNPC.uSquadGuid; });
            // The first entry of a squad is told at once. A later member's state is sent only if
            // it is higher than both the state already told here and the squad's highest known
            // one, so a weaker report cannot lower what the squad heard.
            if (itTold == axSquadsUpdated.end())
            {
                Queue(NOTICE_SQUAD_STATE, xNPC.uSquadGuid, eS);
                axSquadsUpdated.emplace_back(xNPC.uSquadGuid, static_cast<unsigned char>(eS));
            }
            else if (std::max<unsigned int>(itTold->second,
                                            rxNeighbours.GetSquadHighestKnownState(xNPC.uSquadGuid, m_uTargetGuid)) < eS)
            {
                Queue(NOTICE_SQUAD_STATE, xNPC.uSquadGuid, eS);
                itTold->second = static_cast<unsigned char>(eS);
            }
        }
        else if (xNPC.bActor)
            Queue(NOTICE_NPC_STATE, xEntry.uNPCGuid, eS);
        else if (xNPC.bVehicle)
            Queue(NOTICE_VEHICLE_STATE, xEntry.uNPCGuid, eS);
        // The index stays put after an erase, because the next entry has moved into its place. An
        // entry that is neither actor nor vehicle is dropped here without telling anyone.
        m_axBuffered.erase(m_axBuffered.begin() + static_cast<std::ptrdiff_t>(u));
    }
}

void ZT_Knowledge_RelocationData::UpdateValidationStateFromBufferedData()
{
    if (m_axBuffered.empty())
        return;
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    // Detections are gathered until the oldest is more than kfBatchTime old, so reports made close
    // together count as one batch. The process-now flag skips the wait.
    if (!m_bProcessNow && !(fNow - m_fEarliestBufferedTime > kfBatchTime))
        return;
    // Used up here, even if each entry turns out to be held back below.
    m_bProcessNow = false;
    m_fLastKnownByNPCTime = fNow;
    ZT_Knowledge_RelocationNeighbours& rxNeighbours = ZT_Knowledge_RelocationNeighbours::Get();

    // Pass 1.
    Tolva_Vector_3 xCandidate = m_xRawLKP;
    // These hold the largest increments, not sums: three NPCs that each report 0.2 raise the ratio
    // by 0.2, not 0.6.
    float fD = 0.0f;
    float fT = 0.0f;
    bool bHideCauseSeen = false;
    bool bHiding = false;
    bool bAnyProcessed = false;
    for (size_t u = 0; u < m_axBuffered.size();)
    {
        ZT_RelocationData_BufferedNPCData& rxEntry = m_axBuffered[u];
        ZT_Knowledge_RelocationNeighbours::NPCFacts const xNPC = rxNeighbours.GetNPC(rxEntry.uNPCGuid, m_uTargetGuid);
        // Entries of NPCs that are gone or dead are removed before the index moves on, so the
        // entry sliding into the gap is not skipped. Their reports count for nothing.
        if (!xNPC.bExists || !xNPC.bAlive)
        {
            m_axBuffered.erase(m_axBuffered.begin() + static_cast<std::ptrdiff_t>(u));
            continue;
        }
        ++u;
        // Held or busy NPCs keep their entries unprocessed and add nothing to this batch.
        if (xNPC.bHeldBySquadSurprise || xNPC.bBusy)
            continue;
        // The same fallback and limit as KnownStateOf, worked from the facts already fetched for
        // this entry.
        ZT_LKP_VALIDATION_STATE const eKnown =
            xNPC.bActor && xNPC.bHasBrain
                ? static_cast<ZT_LKP_VALIDATION_STATE>(std::min<unsigned int>(xNPC.ucKnownState, LKP_STATE_COMBAT))
                : m_eState;
        fD = std::max(fD, rxEntry.fDetectionIncrement);
        fT = std::max(fT, rxEntry.fTriangulationIncrement);
        bool const bHideCause = rxEntry.xCauses.Intersects(s_xHideEventsBitset);
        bHideCauseSeen = bHideCauseSeen || bHideCause;
        bHiding = bHiding || bHideCause || (eKnown != LKP_STATE_NONE && eKnown != LKP_STATE_VALIDATED);
        // fT already includes this entry, so one without triangulation can offer a position only
        // while no earlier entry brought any. Where several qualify the last one wins, which makes
        // the buffer's order matter.
        if ((rxEntry.fTriangulationIncrement > 0.0f || fT == 0.0f) &&
            (m_eState == LKP_STATE_NONE || rxEntry.xCauses.Intersects(s_xDoNotMoveTriangulationBitset)))
            xCandidate = rxEntry.xPosition;
        rxEntry.bProcessed = true;
        bAnyProcessed = true;
    }
    // With nobody able to report, the ratios, the LKP and the state all stay unchanged.
    if (!bAnyProcessed)
        return;

    if (bHideCauseSeen)
        m_fLastHideTime = fNow;
    if (fT > 0.0f)
        m_fLastTriangulationTime = fNow;
    m_fDetectionRatio = std::min(m_fDetectionRatio + fD, 1.0f);
    m_bActive = true;
    // Without triangulation, detection stops short of full unless combat is already on: 0.9 + 0.2
    // gives 1 and then 0.95. The limit is applied after the sum so that it also holds back a ratio
    // that was full.
    if (fT == 0.0f && m_eState != LKP_STATE_COMBAT)
        m_fDetectionRatio = std::min(m_fDetectionRatio, 0.95f);

    // Kept because the member is overwritten below, while the second pass still has to work out
    // each reporter's share from the old value.
    float const fOldRelocated = m_fRelocatedTriangulationRatio;
    float fU = 0.0f;
    if (fT > 0.0f)
    {
        UpdateLKP(xCandidate);
        // Builds on the relocated ratio, not on the plain triangulation ratio: 0.6 + 0.5 is held
        // at 1.
        fU = std::min(m_fRelocatedTriangulationRatio + fT, 1.0f);
    }
    else
    {
        // The last triangulation time was not refreshed in this branch, so it still dates from an
        // earlier batch. A relocated ratio above 0.8 does not go stale, however old it is.
        bool const bStale = m_fRelocatedTriangulationRatio <= 0.8f && fNow - m_fLastTriangulationTime >= 15.0f;
        // A target that is still fully known keeps its LKP and full triangulation. In the other
        // case the vaguer position is taken, and the ratio is held to 0.95 so that it does not
        // count as full.
        if ((m_eState == LKP_STATE_COMBAT || (m_fTriangulationRatio == 1.0f && m_fDetectionRatio == 1.0f)) && !bStale)
            fU = 1.0f;
        else
        {
            UpdateLKP(xCandidate);
            fU = std::min(m_fRelocatedTriangulationRatio, 0.95f);
        }
    }
    m_fTriangulationRatio = std::min(fU, 1.0f);
    m_fRelocatedTriangulationRatio = m_fTriangulationRatio;
    // A new LKP: the relocation measure starts again from it.
    DestroyNavFunctors();
    // Has to follow the new ratios it reads, and to follow UpdateLKP and the tests above, which
    // need the old state. The second pass comes after it and works from the new state.
    SetValidationStateForDetectionRatio(bHiding);

    // Pass 2: each processed entry's state told to its squad, actor or vehicle.
    TellBufferedStates(fOldRelocated, fU, bHiding);
    // What is left was held back. Taking off what this batch already contributed avoids counting
    // the same event twice: 0.5 after a batch of 0.3 keeps 0.2, and 0.2 keeps 0. The earliest time
    // is not moved, so these entries are due again at the next update.
    for (ZT_RelocationData_BufferedNPCData& rxEntry : m_axBuffered)
    {
        rxEntry.fDetectionIncrement = std::max(rxEntry.fDetectionIncrement - fD, 0.0f);
        rxEntry.fTriangulationIncrement = std::max(rxEntry.fTriangulationIncrement - fT, 0.0f);
    }
}

// ---- Save record -----------------------------------------------------------------

void ZT_Knowledge_RelocationData::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    // The fields carry no tags, so their order here is the format. A new field needs a higher
    // version and a matching version test in ReadFromChunkStream.
    rxStream << kuRecordVersion;
    // Times are stored as ages so that they hold under another clock: time 90 saved at 100 is
    // written as 10, and loaded at 500 it becomes 490.
    rxStream << (fNow - m_fEarliestBufferedTime);
    rxStream << (fNow - m_fLastTriangulationTime);
    rxStream << m_fDetectionRatio;
    rxStream << m_fTriangulationRatio;
    rxStream << m_fRelocatedTriangulationRatio;
    RelocationWriteVector(rxStream, m_xLKP);
    RelocationWriteVector(rxStream, m_xRawLKP);
    rxStream << m_uTargetGuid;
    // Written as a signed integer to match the reader, which checks the range before casting back.
    rxStream << static_cast<int>(m_eState);
    rxStream << m_uLKPWaypoint;
    rxStream << m_iTargetTraversalState;
    rxStream << m_iTargetStance;
    rxStream << m_uTargetTraversalAttractor;
    rxStream << m_fSpareDistance;
    rxStream << m_fLastKnownByNPCTime;
    rxStream << (fNow - m_fLastHideTime);
    rxStream << (fNow - m_fHideTimerStart);
    rxStream << m_bLKPUnderVehicle;
    rxStream << m_uAssociatedGuid;
    rxStream << m_bProcessNow;
    rxStream << (fNow - m_fOfficerWhistleTime);
    rxStream << m_uOfficerWhistleGuid;
    rxStream << m_bActive;
    rxStream << static_cast<unsigned int>(m_axBuffered.size());
    for (ZT_RelocationData_BufferedNPCData const& rxEntry : m_axBuffered)
    {
        rxStream << rxEntry.bProcessed;
        rxStream << rxEntry.uNPCGuid;
        rxStream << rxEntry.fDetectionIncrement;
        rxStream << rxEntry.fTriangulationIncrement;
        RelocationWriteVector(rxStream, rxEntry.xPosition);
        // The reader takes this second guid in and does not use it, but it must stay to keep the
        // layout.
        rxStream << rxEntry.uNPCGuid;
        // The reader refuses any other word count, so cause sets that grow past one word need a
        // change on both sides.
        rxStream << 1u;
        rxStream << rxEntry.xCauses.GetWord(0);
    }
    rxStream << m_fCoolDownRate;
    rxStream << m_bDeadlockHold;
    rxStream << m_bDeadlock;
}

// The buffered detections of a record: a count, then each entry with its
// one-word cause set.
bool ZT_Knowledge_RelocationData::ReadBufferedEntries(Tolva_RecordReader& rxIn, std::vector<ZT_RelocationData_BufferedNPCData>& rxEntries)
{
    unsigned int uEntries = 0;
    if (!rxIn.Read(uEntries))
        return RelocationRefuse("cut short");
    // The count is checked before any memory is reserved or any entry read. Ten entries, for
    // example, need 370 bytes left in the record.
    if (uEntries > kuMaxBuffered || !rxIn.HasRoomFor(uEntries, kuRelocationEntryBytes))
        return RelocationRefuse("more buffered detections than the buffer or the bytes left hold");
    rxEntries.reserve(kuMaxBuffered);
    for (unsigned int u = 0; u < uEntries; ++u)
    {
        ZT_RelocationData_BufferedNPCData xEntry;
        unsigned int uGuidAgain = kuNoGuid;
        unsigned int uWords = 0;
        uint32_t uWord = 0;
        RelocationReadFlag(rxIn, xEntry.bProcessed);
        rxIn.Read(xEntry.uNPCGuid);
        rxIn.Read(xEntry.fDetectionIncrement);
        rxIn.Read(xEntry.fTriangulationIncrement);
        RelocationReadVector(rxIn, xEntry.xPosition);
        rxIn.Read(uGuidAgain);
        // The reads above are not checked one by one; a record that ends among them is caught
        // here, before the word count is used.
        if (!rxIn.Read(uWords))
            return RelocationRefuse("cut short in a buffered detection");
        if (uWords != 1)
            return RelocationRefuse("a cause set of other than one word");
        if (!rxIn.Read(uWord))
            return RelocationRefuse("cut short in a buffered detection");
        xEntry.xCauses.SetWord(0, uWord);
        // Entries go into the caller's vector, not the member, so a failure halfway leaves the
        // record's own buffer alone.
        rxEntries.push_back(xEntry);
    }
    return true;
}

bool ZT_Knowledge_RelocationData::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return RelocationRefuse("cut short");
    if (uVersion < kuOldestRecordVersion || uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("AI last known position: save record version %u is not read (%u to %u): skipped",
                                     uVersion, kuOldestRecordVersion, kuRecordVersion);
        // A version outside the range counts as success: the record keeps its present values and
        // loading can go on. Only the version number has been read by then.
        return true;
    }
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    // Read into a copy: a refused record changes nothing.
    ZT_Knowledge_RelocationData xRead = *this;
    float fAge = 0.0f;
    rxIn.Read(fAge);
    // Turns the age back into a time on the present clock. It can be negative shortly after the
    // clock starts, which the time differences taken elsewhere cope with.
    xRead.m_fEarliestBufferedTime = fNow - fAge;
    if (uVersion >= 22)
    {
        rxIn.Read(fAge);
        xRead.m_fLastTriangulationTime = fNow - fAge;
    }
    else
        xRead.m_fLastTriangulationTime = xRead.m_fEarliestBufferedTime;
    if (uVersion >= 14)
    {
        rxIn.Read(xRead.m_fDetectionRatio);
        rxIn.Read(xRead.m_fTriangulationRatio);
        rxIn.Read(xRead.m_fRelocatedTriangulationRatio);
        RelocationReadVector(rxIn, xRead.m_xLKP);
    }
    else
    {
        rxIn.Read(xRead.m_fDetectionRatio);
        RelocationReadVector(rxIn, xRead.m_xLKP);
    }
    // Since xRead began as a copy, a field that an older version lacks keeps this record's present
    // value, unless an else branch gives it a substitute.
    if (uVersion >= 16)
        RelocationReadVector(rxIn, xRead.m_xRawLKP);
    int iState = 0;
    rxIn.Read(xRead.m_uTargetGuid);
    rxIn.Read(iState);
    rxIn.Read(xRead.m_uLKPWaypoint);
    if (uVersion >= 19)
        rxIn.Read(xRead.m_iTargetTraversalState);
    if (uVersion >= 17)
        rxIn.Read(xRead.m_iTargetStance);
    if (uVersion >= 21)
        rxIn.Read(xRead.m_uTargetTraversalAttractor);
    rxIn.Read(xRead.m_fSpareDistance);
    rxIn.Read(xRead.m_fLastKnownByNPCTime);
    if (uVersion >= 13)
    {
        rxIn.Read(fAge);
        xRead.m_fLastHideTime = fNow - fAge;
    }
    if (uVersion >= 17)
    {
        rxIn.Read(fAge);
        xRead.m_fHideTimerStart = fNow - fAge;
    }
    else
        xRead.m_fHideTimerStart = xRead.m_fLastHideTime;
    RelocationReadFlag(rxIn, xRead.m_bLKPUnderVehicle);
    rxIn.Read(xRead.m_uAssociatedGuid);
    RelocationReadFlag(rxIn, xRead.m_bProcessNow);
    if (uVersion >= 23)
    {
        rxIn.Read(fAge);
        xRead.m_fOfficerWhistleTime = fNow - fAge;
        rxIn.Read(xRead.m_uOfficerWhistleGuid);
    }
    if (uVersion >= 26)
        RelocationReadFlag(rxIn, xRead.m_bActive);
    // Covers the reads so far in one test. It must come before the state is examined, as a failed
    // read would leave iState without a value from the record.
    if (!rxIn.IsOk())
        return RelocationRefuse("cut short");
    // Checked while still an integer, so that an unknown number never becomes a validation state.
    if (iState < LKP_STATE_NONE || iState > LKP_STATE_COMBAT)
        return RelocationRefuse("a validation state of no known value");
    xRead.m_eState = static_cast<ZT_LKP_VALIDATION_STATE>(iState);
    std::vector<ZT_RelocationData_BufferedNPCData> axEntries;
    if (!ReadBufferedEntries(rxIn, axEntries))
        return false;
    // These last fields follow the entries in the stream, so they can be read only once the whole
    // list has been taken in.
    if (uVersion >= 24)
        rxIn.Read(xRead.m_fCoolDownRate);
    if (uVersion >= 25)
    {
        RelocationReadFlag(rxIn, xRead.m_bDeadlockHold);
        RelocationReadFlag(rxIn, xRead.m_bDeadlock);
    }
    if (!rxIn.IsOk())
        return RelocationRefuse("cut short");

    // Each check has passed by this point, and only now does the live record change.
    xRead.m_axBuffered.swap(axEntries);
    *this = std::move(xRead);
    // Raises the shared flag directly, without a notice, so it holds as soon as loading is done. A
    // record in the none state does not lower it, since another may have raised it.
    if (m_eState != LKP_STATE_NONE)
        s_bRelocationAnyPlayerHasLKP.store(true);
    return true;
}
