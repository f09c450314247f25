/*
 * Keeps a short list of rescue events, each pairing one wounded soldier with at most one rescuer,
 * and moves them on frame by frame. Update looks up which halves of the actors exist, checks both
 * parties, runs the bleed-out clock and calls UpdateRescue for each event, and only then removes
 * the finished ones. Other code steers an event by its rescuer's guid through SetRescueState and
 * asks about it through queries that search the list afresh on each call. Actor facts, actor flags
 * and the clock come through ZT_Rescue_Manager_Neighbours. The list can be written to a save
 * record and read back, with times stored relative to the clock.
 */
#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_Rescue_Manager_Neighbours.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <algorithm>

namespace ZT_Rescue_Manager_Local
{
namespace
{
using Neighbours = ZT_Rescue_Manager_Neighbours;

// Reserves the full kuMaxEvents up front. RegisterIncapacitated and ReadFromChunkStream both stop
// at that size, so their push_back never reallocates and references to events stay good while the
// list only grows.
std::vector<ZT_Rescue_Event> MakeRescueEventList()
{
    std::vector<ZT_Rescue_Event> xList;
    xList.reserve(ZT_Rescue_Manager::kuMaxEvents);
    return xList;
}

bool IsCarryState(ZT_RESCUE_STATE eState) { return eState == ZT_RESCUE_STATE_CARRYING || eState == ZT_RESCUE_STATE_PUTTING_DOWN; }

// Relies on the order of the enum: states 0 to 3 pass, ON_THE_WAY (4) and later do not. A state
// inserted among the first four would join the range.
bool IsBeforeApproach(ZT_RESCUE_STATE eState) { return eState >= ZT_RESCUE_STATE_INCAPACITATED && eState <= ZT_RESCUE_STATE_STARTING_REACTION; }

void ReportRescueRecordFault(char const* szWhat) { Tolva_CommandConsole::Printf("Rescues: save record refused: %s", szWhat); }

// One saved event as the record holds it.
struct RescueRecordEntry
{
    // 999 is the manager's kuNoGuid, and side 2 below means no side, as in a fresh
    // ZT_Rescue_Event.
    unsigned int uWounded = 999;
    unsigned int uRescuer = 999;
    int iState = 0;
    int iPrevious = 0;
    int iSide = 2;
    Tolva_Vector_3 xPosition;
    float fBleedOut = 0.0f;
    float fRecovery = 0.0f;
    float fSinceSearch = 0.0f;
};

// Reads the fields in exactly the order WriteToChunkStream writes them; change both together. The
// single reads are not checked one by one: IsOk gives the verdict for the whole entry at the end.
bool ReadRescueRecordEntry(Tolva_RecordReader& rxIn, bool bSearchTime, RescueRecordEntry& rxOut)
{
    rxIn.Read(rxOut.uWounded);
    rxIn.Read(rxOut.uRescuer);
    rxIn.Read(rxOut.iState);
    rxIn.Read(rxOut.iPrevious);
    rxIn.Read(rxOut.iSide);
    rxIn.Read(rxOut.xPosition.x);
    rxIn.Read(rxOut.xPosition.y);
    rxIn.Read(rxOut.xPosition.z);
    rxIn.Read(rxOut.fBleedOut);
    rxIn.Read(rxOut.fRecovery);
    // Version 0 records hold no search time. Reading one anyway would take the first value of the
    // next event and shift everything after it.
    if (bSearchTime)
        rxIn.Read(rxOut.fSinceSearch);
    return rxIn.IsOk();
}

// A state outside 0-11 cannot be stored: the record cannot be right.
bool IsStoredState(int iState) { return iState >= ZT_RESCUE_STATE_INCAPACITATED && iState <= ZT_RESCUE_STATE_FINISHED; }
} // namespace
} // namespace ZT_Rescue_Manager_Local

std::vector<ZT_Rescue_Event> ZT_Rescue_Manager::s_xRescueEventList = ZT_Rescue_Manager_Local::MakeRescueEventList();

unsigned int ZT_Rescue_Manager::s_uReactionsAccepted = 0;
unsigned int ZT_Rescue_Manager::s_uEventsEnded = 0;
// A bit mask, one bit per state: an event that went 0, 1, 11 leaves 1 + 2 + 2048 = 2051.
unsigned int ZT_Rescue_Manager::s_uLastEndedStates = 0;

void ZT_Rescue_Manager::Reset()
{
    s_xRescueEventList.clear();
    s_uReactionsAccepted = 0;
    s_uEventsEnded = 0;
    s_uLastEndedStates = 0;
}

void ZT_Rescue_Manager::Shutdown() { Reset(); }

void ZT_Rescue_Manager::Update(float fTimeStep)
{
    for (ZT_Rescue_Event& rxEvent : s_xRescueEventList)
    {
        // The order matters. The presence flags set here are what the next steps test, and
        // ValidateActors runs before the bleed-out so that a wounded man already found dead has
        // left the early states and is not killed a second time.
        CacheActorPointers(rxEvent);
        ValidateActors(rxEvent);
        UpdateBleedout(rxEvent, fTimeStep);
        UpdateRescue(rxEvent, fTimeStep);
    }
    // Kept out of the loop above, because erasing there would shift the events under its iterator.
    RemoveFinished();
}

// Works in two passes. The flags and counters are dealt with while each finished event is still
// whole, since remove_if overwrites events as it closes the gaps.
void ZT_Rescue_Manager::RemoveFinished()
{
    for (ZT_Rescue_Event const& rxEvent : s_xRescueEventList)
        if (rxEvent.eState == ZT_RESCUE_STATE_FINISHED)
        {
            ClearAllActorFlags(rxEvent);
            ++s_uEventsEnded;
            s_uLastEndedStates = rxEvent.uStatesReached;
        }
    // The remaining events keep their order, but they may move in memory, so a pointer from one of
    // the Find methods must not be held across an Update.
    s_xRescueEventList.erase(std::remove_if(s_xRescueEventList.begin(), s_xRescueEventList.end(),
                                            [](ZT_Rescue_Event const& rxEvent) { return rxEvent.eState == ZT_RESCUE_STATE_FINISHED; }),
                             s_xRescueEventList.end());
}

// Does nothing for kuNoGuid or when ten events are already listed; the caller is not told. A new
// event starts as INCAPACITATED with no rescuer and the default 20 seconds to bleed out.
void ZT_Rescue_Manager::RegisterIncapacitated(unsigned int uGuid)
{
    if (uGuid == kuNoGuid || s_xRescueEventList.size() >= kuMaxEvents)
        return;
    ZT_Rescue_Event xEvent;
    xEvent.uWoundedGuid = uGuid;
    s_xRescueEventList.push_back(xEvent);
}

// ---- Queries --------------------------------------------------------------------------------

ZT_Rescue_Event* ZT_Rescue_Manager::FindEventByEitherID(unsigned int uGuid)
{
    for (ZT_Rescue_Event& rxEvent : s_xRescueEventList)
        if (rxEvent.uWoundedGuid == uGuid || rxEvent.uRescuerGuid == uGuid)
            return &rxEvent;
    return nullptr;
}

// An event still without a rescuer holds kuNoGuid here, so searching for kuNoGuid would find such
// an event. The callers in this class therefore rule that guid out first.
ZT_Rescue_Event* ZT_Rescue_Manager::FindEventByRescuerID(unsigned int uGuid)
{
    for (ZT_Rescue_Event& rxEvent : s_xRescueEventList)
        if (rxEvent.uRescuerGuid == uGuid)
            return &rxEvent;
    return nullptr;
}

ZT_Rescue_Event* ZT_Rescue_Manager::FindEventByWoundedID(unsigned int uGuid)
{
    for (ZT_Rescue_Event& rxEvent : s_xRescueEventList)
        if (rxEvent.uWoundedGuid == uGuid)
            return &rxEvent;
    return nullptr;
}

// Takes the guid of either party. NONE is never a stored state; it means that no event names this
// guid.
ZT_RESCUE_STATE ZT_Rescue_Manager::GetRescueState(unsigned int uGuid)
{
    ZT_Rescue_Event const* const pxEvent = FindEventByEitherID(uGuid);
    return pxEvent ? pxEvent->eState : ZT_RESCUE_STATE_NONE;
}

ZT_RESCUE_STATE ZT_Rescue_Manager::GetPreviousRescueState(unsigned int uGuid)
{
    ZT_Rescue_Event const* const pxEvent = FindEventByEitherID(uGuid);
    return pxEvent ? pxEvent->ePreviousState : ZT_RESCUE_STATE_NONE;
}

// Addressed by rescuer only: nothing happens when the guid is kuNoGuid or no event has this
// rescuer.
void ZT_Rescue_Manager::SetRescueState(unsigned int uRescuerGuid, ZT_RESCUE_STATE eState)
{
    if (ZT_Rescue_Event* const pxEvent = uRescuerGuid == kuNoGuid ? nullptr : FindEventByRescuerID(uRescuerGuid))
        SwitchRescueState(*pxEvent, eState);
}

void ZT_Rescue_Manager::SwitchRescueState(ZT_Rescue_Event& rxEvent, ZT_RESCUE_STATE eState)
{
    // Setting the same state again must not overwrite the previous one: after ON_THE_WAY,
    // CARRYING, CARRYING the previous state is still ON_THE_WAY.
    if (rxEvent.eState != eState)
        rxEvent.ePreviousState = rxEvent.eState;
    rxEvent.eState = eState;
    // Only real states get a bit, for example CARRYING sets 1 << 5 = 32. NONE (12) lies outside
    // the mask.
    if (eState >= ZT_RESCUE_STATE_INCAPACITATED && eState < ZT_RESCUE_STATE_NONE)
        rxEvent.uStatesReached |= 1u << eState;
}

// A default vector comes back when there is no such event, and also when DeregisterRescuer has
// reset the position, so the result alone does not tell the two apart.
Tolva_Vector_3 ZT_Rescue_Manager::GetRescuePosition(unsigned int uRescuerGuid)
{
    ZT_Rescue_Event const* const pxEvent = uRescuerGuid == kuNoGuid ? nullptr : FindEventByRescuerID(uRescuerGuid);
    return pxEvent ? pxEvent->xRescuePosition : Tolva_Vector_3();
}

unsigned int ZT_Rescue_Manager::GetWoundedGuid(unsigned int uRescuerGuid)
{
    ZT_Rescue_Event const* const pxEvent = uRescuerGuid == kuNoGuid ? nullptr : FindEventByRescuerID(uRescuerGuid);
    return pxEvent ? pxEvent->uWoundedGuid : kuNoGuid;
}

int ZT_Rescue_Manager::GetPickupSide(unsigned int uGuid)
{
    ZT_Rescue_Event const* const pxEvent = FindEventByEitherID(uGuid);
    return pxEvent ? pxEvent->iPickupSide : 2;
}

bool ZT_Rescue_Manager::IsTheWoundedParty(unsigned int uGuid) { return FindEventByWoundedID(uGuid) != nullptr; }

// Looks the guid up as the wounded only; a rescuer asks IsCarryingWounded. Both count the putting
// down as part of the carry.
bool ZT_Rescue_Manager::IsBeingCarried(unsigned int uGuid)
{
    ZT_Rescue_Event const* const pxEvent = FindEventByWoundedID(uGuid);
    return pxEvent && ZT_Rescue_Manager_Local::IsCarryState(pxEvent->eState);
}

bool ZT_Rescue_Manager::IsCarryingWounded(unsigned int uGuid)
{
    ZT_Rescue_Event const* const pxEvent = uGuid == kuNoGuid ? nullptr : FindEventByRescuerID(uGuid);
    return pxEvent && ZT_Rescue_Manager_Local::IsCarryState(pxEvent->eState);
}

// The kuNoGuid test is needed because that value would match any event that has no rescuer yet.
bool ZT_Rescue_Manager::IsInvolvedInAIRescue(unsigned int uGuid) { return uGuid != kuNoGuid && FindEventByEitherID(uGuid) != nullptr; }

// True for only part of the carry: the event must be in CARRYING and the wounded's client half
// must still be playing the pickup sequence. Once the sequence ends this turns false, although the
// state may stay CARRYING.
bool ZT_Rescue_Manager::IsWoundedInPickupSequence(unsigned int uWoundedGuid)
{
    ZT_Rescue_Event const* const pxEvent = FindEventByWoundedID(uWoundedGuid);
    if (!pxEvent || pxEvent->eState != ZT_RESCUE_STATE_CARRYING)
        return false;
    ZT_Rescue_Manager_Neighbours::Actor xWounded;
    return ZT_Rescue_Manager_Neighbours::Get().GetActor(uWoundedGuid, xWounded) && xWounded.bClient && xWounded.bPlayingPickup;
}

// ---- Flags ----------------------------------------------------------------------------------

void ZT_Rescue_Manager::SetServerActorPickupFlags(unsigned int uRescuerGuid)
{
    ZT_Rescue_Event const* const pxEvent = uRescuerGuid == kuNoGuid ? nullptr : FindEventByRescuerID(uRescuerGuid);
    if (!pxEvent)
        return;
    ZT_Rescue_Manager_Neighbours& rxWorld = ZT_Rescue_Manager_Neighbours::Get();
    ZT_Rescue_Manager_Neighbours::Flags xRescuer;
    xRescuer.bIsRescuer = true;
    xRescuer.bInCarry = true;
    xRescuer.iPickupSide = pxEvent->iPickupSide;
    ZT_Rescue_Manager_Neighbours::Flags xWounded;
    xWounded.bIsWounded = true;
    xWounded.bInCarry = true;
    xWounded.iPickupSide = pxEvent->iPickupSide;
    // Only the wounded is given a partner, the man who carries him; the rescuer's flags leave that
    // field at its default.
    xWounded.uPartnerGuid = pxEvent->uRescuerGuid;
    rxWorld.SetFlags(pxEvent->uRescuerGuid, false, xRescuer);
    rxWorld.SetFlags(pxEvent->uWoundedGuid, false, xWounded);
}

void ZT_Rescue_Manager::SetServerActorDropFlags(unsigned int uRescuerGuid)
{
    ZT_Rescue_Event const* const pxEvent = uRescuerGuid == kuNoGuid ? nullptr : FindEventByRescuerID(uRescuerGuid);
    if (!pxEvent)
        return;
    ZT_Rescue_Manager_Neighbours& rxWorld = ZT_Rescue_Manager_Neighbours::Get();
    ZT_Rescue_Manager_Neighbours::Flags xRescuer;
    xRescuer.bIsRescuer = true;
    xRescuer.bInCarry = true;
    // The drop is flagged on top of the carry, not instead of it. The flags are built afresh, so
    // pickup side and partner go back to their defaults.
    xRescuer.bInDrop = true;
    ZT_Rescue_Manager_Neighbours::Flags xWounded = xRescuer;
    xWounded.bIsRescuer = false;
    xWounded.bIsWounded = true;
    rxWorld.SetFlags(pxEvent->uRescuerGuid, false, xRescuer);
    rxWorld.SetFlags(pxEvent->uWoundedGuid, false, xWounded);
}

void ZT_Rescue_Manager::ClearAllActorFlags(ZT_Rescue_Event const& rxEvent)
{
    ZT_Rescue_Manager_Neighbours& rxWorld = ZT_Rescue_Manager_Neighbours::Get();
    ZT_Rescue_Manager_Neighbours::Flags const xClear;
    // Clears server and client halves of both parties. RemoveFinished calls this before it erases
    // the event, while the guids are still known.
    for (unsigned int uGuid : {rxEvent.uRescuerGuid, rxEvent.uWoundedGuid})
        if (uGuid != kuNoGuid)
        {
            rxWorld.SetFlags(uGuid, false, xClear);
            rxWorld.SetFlags(uGuid, true, xClear);
        }
}

void ZT_Rescue_Manager::DeregisterRescuer(ZT_Rescue_Event& rxEvent)
{
    // The flags have to be cleared first, since the guid that leads to the actor is wiped below.
    // The wounded's flags and the event's state are left alone.
    if (rxEvent.uRescuerGuid != kuNoGuid)
    {
        ZT_Rescue_Manager_Neighbours& rxWorld = ZT_Rescue_Manager_Neighbours::Get();
        ZT_Rescue_Manager_Neighbours::Flags const xClear;
        rxWorld.SetFlags(rxEvent.uRescuerGuid, false, xClear);
        rxWorld.SetFlags(rxEvent.uRescuerGuid, true, xClear);
    }
    rxEvent.xRescuePosition = Tolva_Vector_3();
    rxEvent.uRescuerGuid = kuNoGuid;
    // CacheActorPointers skips an event without a rescuer, so these would otherwise keep their old
    // values and ValidateActors would go on checking a rescuer who is gone.
    rxEvent.bRescuerServer = false;
    rxEvent.bRescuerClient = false;
}

// ---- The steps of an update -----------------------------------------------------------------

void ZT_Rescue_Manager::CacheActorPointers(ZT_Rescue_Event& rxEvent)
{
    ZT_Rescue_Manager_Neighbours const& rxWorld = ZT_Rescue_Manager_Neighbours::Get();
    ZT_Rescue_Manager_Neighbours::Actor xActor;
    if (rxEvent.uWoundedGuid != kuNoGuid)
    {
        // The result can be ignored: the default GetActor resets xActor before it looks, so a
        // missing actor reads as false for both halves, and nothing of the wounded carries over to
        // the rescuer's lookup below.
        rxWorld.GetActor(rxEvent.uWoundedGuid, xActor);
        rxEvent.bWoundedServer = xActor.bServer;
        rxEvent.bWoundedClient = xActor.bClient;
    }
    if (rxEvent.uRescuerGuid != kuNoGuid)
    {
        rxWorld.GetActor(rxEvent.uRescuerGuid, xActor);
        rxEvent.bRescuerServer = xActor.bServer;
        rxEvent.bRescuerClient = xActor.bClient;
    }
}

// Ends or redirects an event when one of its parties can no longer play his part. The rescuer is
// checked last, so ABANDONED replaces whatever the wounded's check has just set.
void ZT_Rescue_Manager::ValidateActors(ZT_Rescue_Event& rxEvent)
{
    using namespace ZT_Rescue_Manager_Local;
    ZT_Rescue_Manager_Neighbours::Actor xWounded;
    // GetActor also succeeds with a client half alone, and the health tested here belongs to the
    // server half, hence the second bServer test.
    if (rxEvent.bWoundedServer && ZT_Rescue_Manager_Neighbours::Get().GetActor(rxEvent.uWoundedGuid, xWounded) && xWounded.bServer &&
        xWounded.fHealth <= 0.0f)
    {
        // A death on the approach or in recovery goes to WOUNDED_DIED, while one in states 0 to 3
        // finishes the event at once. In the carry states (5 and 6) a death changes nothing here.
        if (rxEvent.eState == ZT_RESCUE_STATE_ON_THE_WAY || rxEvent.eState == ZT_RESCUE_STATE_RECOVERING)
            SwitchRescueState(rxEvent, ZT_RESCUE_STATE_WOUNDED_DIED);
        else if (IsBeforeApproach(rxEvent.eState))
            SwitchRescueState(rxEvent, ZT_RESCUE_STATE_FINISHED);
    }
    if (rxEvent.bRescuerServer && rxEvent.eState != ZT_RESCUE_STATE_ABANDONED && !IsRescuerValid(rxEvent.uRescuerGuid))
        SwitchRescueState(rxEvent, ZT_RESCUE_STATE_ABANDONED);
}

bool ZT_Rescue_Manager::IsRescuerValid(unsigned int uGuid)
{
    ZT_Rescue_Manager_Neighbours::Actor xActor;
    if (uGuid == kuNoGuid || !ZT_Rescue_Manager_Neighbours::Get().GetActor(uGuid, xActor) || !xActor.bServer)
        return false;
    // All conditions must hold at once, and ValidateActors repeats them each frame, so a rescuer
    // who mounts something or joins a gamescene midway loses the event too. The stance is filled
    // from the client half, the health and guids from the server half.
    return !xActor.bPlayer && xActor.bActive && xActor.bBrainWithKnowledge && !xActor.bOnGamescene && xActor.fHealth > 0.0f &&
           xActor.uMountedGuid == kuNoGuid && xActor.iStance != 3 && xActor.uEnemyType != 1 && !xActor.bSaluted &&
           xActor.uTurretGuid == kuNoGuid && xActor.bHasRescueReaction;
}

// The clock runs only in states 0 to 3; from ON_THE_WAY on the time left is frozen.
void ZT_Rescue_Manager::UpdateBleedout(ZT_Rescue_Event& rxEvent, float fTimeStep)
{
    if (!ZT_Rescue_Manager_Local::IsBeforeApproach(rxEvent.eState))
        return;
    ZT_Rescue_Manager_Neighbours::Actor xWounded;
    bool const bPaused = rxEvent.bWoundedClient && ZT_Rescue_Manager_Neighbours::Get().GetActor(rxEvent.uWoundedGuid, xWounded) &&
                         xWounded.bBleedOutPaused;
    if (!bPaused)
        rxEvent.fBleedOutTimeLeft -= fTimeStep;
    // Tested even while paused, so an event loaded with no time left ends on its first update.
    // With 0.02 left and a step of 0.03 the clock reaches -0.01 and the wounded is killed.
    if (rxEvent.fBleedOutTimeLeft <= 0.0f)
    {
        KillWounded(rxEvent);
        SwitchRescueState(rxEvent, ZT_RESCUE_STATE_FINISHED);
    }
}

void ZT_Rescue_Manager::KillWounded(ZT_Rescue_Event const& rxEvent)
{
    // Trusts the event's own flag and does not look the actor up, so a caller that builds an event
    // by hand must set bWoundedServer itself.
    if (rxEvent.bWoundedServer)
        ZT_Rescue_Manager_Neighbours::Get().Kill(rxEvent.uWoundedGuid);
}

// ---- The save record ------------------------------------------------------------------------

void ZT_Rescue_Manager::WriteToChunkStream(Tolva_Chunk_Stream& rxStream)
{
    float const fNow = ZT_Rescue_Manager_Neighbours::Get().GetTime();
    // The version goes first so that a reader can judge the record before it touches anything
    // else. Any change to the fields below needs a new version and a matching change in
    // ReadRescueRecordEntry.
    rxStream << kuRecordVersion;
    rxStream << static_cast<unsigned int>(s_xRescueEventList.size());
    for (ZT_Rescue_Event const& rxEvent : s_xRescueEventList)
    {
        rxStream << rxEvent.uWoundedGuid << rxEvent.uRescuerGuid;
        rxStream << static_cast<int>(rxEvent.eState) << static_cast<int>(rxEvent.ePreviousState) << rxEvent.iPickupSide;
        rxStream << rxEvent.xRescuePosition.x << rxEvent.xRescuePosition.y << rxEvent.xRescuePosition.z;
        rxStream << rxEvent.fBleedOutTimeLeft << rxEvent.fRecoveryTimeLeft;
        // Stored relative to now, because the clock may stand elsewhere after loading. A search
        // due at 110 saved at time 100 is written as -10.
        rxStream << (fNow - rxEvent.fNextRescuerSearchTime);
    }
}

// Adds the saved events to the list without clearing it first. False means a damaged record; a
// record of a newer version returns true with nothing loaded.
bool ZT_Rescue_Manager::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    using namespace ZT_Rescue_Manager_Local;
    unsigned int uVersion = 0;
    unsigned int uCount = 0;
    if (!rxIn.Read(uVersion))
    {
        ReportRescueRecordFault("cut short");
        return false;
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Rescues: save record version %u is newer than %u: not read", uVersion, kuRecordVersion);
        // The rest of the record, count included, is left unread in rxIn.
        return true;
    }
    if (!rxIn.Read(uCount))
    {
        ReportRescueRecordFault("cut short");
        return false;
    }
    // Everything is read before any of it is kept, so a damaged record
    // changes nothing; records past the list's room are read and dropped.
    RescueRecordEntry axKept[kuMaxEvents];
    // With three events already listed, seven more fit. The subtraction is unsigned and depends on
    // the list never exceeding kuMaxEvents.
    unsigned int const uRoom = kuMaxEvents - static_cast<unsigned int>(s_xRescueEventList.size());
    unsigned int uKept = 0;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        RescueRecordEntry xEntry;
        if (!ReadRescueRecordEntry(rxIn, uVersion >= 1, xEntry))
        {
            ReportRescueRecordFault("cut short in an event");
            return false;
        }
        // Applies to entries past the room as well, so one bad state among those still refuses the
        // whole record. The check also keeps the cast and the shift below within range.
        if (!IsStoredState(xEntry.iState) || !IsStoredState(xEntry.iPrevious))
        {
            ReportRescueRecordFault("an event's state is out of range");
            return false;
        }
        if (uKept < uRoom)
            axKept[uKept++] = xEntry;
    }
    if (uCount > uRoom)
        Tolva_CommandConsole::Printf("Rescues: %u saved events past the list's room of %u dropped", uCount - uRoom, kuMaxEvents);
    float const fNow = ZT_Rescue_Manager_Neighbours::Get().GetTime();
    for (unsigned int u = 0; u < uKept; ++u)
    {
        RescueRecordEntry const& rxEntry = axKept[u];
        ZT_Rescue_Event xEvent;
        xEvent.uWoundedGuid = rxEntry.uWounded;
        xEvent.uRescuerGuid = rxEntry.uRescuer;
        xEvent.eState = static_cast<ZT_RESCUE_STATE>(rxEntry.iState);
        xEvent.ePreviousState = static_cast<ZT_RESCUE_STATE>(rxEntry.iPrevious);
        xEvent.uStatesReached = 1u << xEvent.eState;
        xEvent.iPickupSide = rxEntry.iSide;
        xEvent.xRescuePosition = rxEntry.xPosition;
        xEvent.fBleedOutTimeLeft = rxEntry.fBleedOut;
        xEvent.fRecoveryTimeLeft = rxEntry.fRecovery;
        // Undoes the subtraction made when saving: a stored -10 loaded at time 5 gives 15, again
        // ten seconds ahead. Version 0 has no such value, so the time falls back to 0.
        xEvent.fNextRescuerSearchTime = uVersion >= 1 ? fNow - rxEntry.fSinceSearch : 0.0f;
        s_xRescueEventList.push_back(xEvent);
    }
    return true;
}
