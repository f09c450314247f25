/*
 * Steps the active kill zones once a frame and publishes one summary of them for the HUD and the
 * console. On the server, Update drives the zones' player lists and timers and sends their
 * notices; on a client, UpdateClientSide only reads the mirrored halves. Both gather into a local
 * Published and write it out at the end, so readers never see a half-finished frame. The scoring
 * record is separate state, changed by the reset, score and zone-name functions and not by the
 * frame step.
 */
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_KillZone_System.h"

#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ClientEntity_KillZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_KillZone.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_Zone_Neighbours.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_KillZone_System_Local
{
namespace
{
typedef ZT_Message_KillZone_GeneralMessage General;

// Publish writes these together. AddConsoleVars hands their addresses to the console, so they need
// static storage and must stay in place while the variables are registered.
bool s_bKillZoneActive = false;
bool s_bIsLocalPlayerInZone = false;
bool s_bIsInfiniteLifeTime = false;
float s_fTimeRemaining = 0.0f;
ZT_KillZone_System::Scoring s_xKillZoneScoring;

constexpr wchar_t kwszTime[] = L"ZT.Multiplayer.KillZone.Time";
constexpr wchar_t kwszIsActivated[] = L"ZT.Multiplayer.KillZone.IsActivated";
constexpr wchar_t kwszTimeRemaining[] = L"ZT.Multiplayer.KillZone.TimeRemaining";
constexpr wchar_t kwszLocalPlayerInZone[] = L"ZT.Multiplayer.KillZone.LocalPlayerInZone";
constexpr wchar_t kwszIsInfiniteLifeTime[] = L"ZT.Multiplayer.KillZone.IsInfiniteLifeTime";

// What one frame publishes.
struct Published
{
    // The defaults mean that nothing counts down, so a frame without active zones publishes an
    // inactive state and clears the last one.
    bool bActive = false;
    bool bLocalPlayerInZone = false;
    bool bInfinite = false;
    float fTime = 0.0f;
};

void Publish(Published const& rxValues)
{
    s_bKillZoneActive = rxValues.bActive;
    s_bIsLocalPlayerInZone = rxValues.bLocalPlayerInZone;
    s_bIsInfiniteLifeTime = rxValues.bInfinite;
    s_fTimeRemaining = rxValues.fTime;
}

// The zones' guids first: the zones' steps send messages, whose receivers
// may make or destroy entities.
template <class T>
std::vector<unsigned int> ActiveZoneGuids()
{
    // The list is a snapshot, so a zone on it may be gone when its turn comes. Callers that go on
    // to use the zones look each guid up again and skip a null.
    std::vector<unsigned int> xGuids;
    Tolva_EntityHashTable_ConstIt<T> xIt(T::GetList(), true);
    for (; xIt.GetCurrent(); xIt.Next())
        if (xIt.GetCurrent()->IsEntityActive())
            xGuids.push_back(xIt.GetCurrent()->GetGuid());
    return xGuids;
}

// Walks the table directly, without a snapshot, and stops at the first hit. The test must
// therefore not create or destroy zones.
template <class T>
bool AnyActiveZone(bool (*pfnWanted)(T const&, unsigned int), unsigned int uArg)
{
    Tolva_EntityHashTable_ConstIt<T> xIt(T::GetList(), true);
    for (; xIt.GetCurrent(); xIt.Next())
        if (xIt.GetCurrent()->IsEntityActive() && pfnWanted(*xIt.GetCurrent(), uArg))
            return true;
    return false;
}

template <class T>
bool Lists(T const& rxZone, unsigned int uGuid)
{
    return rxZone.IsPlayerInZone(uGuid);
}

// Accepts each zone, which reduces AnyActiveZone to the question whether one is active at all; the
// argument is ignored.
template <class T>
bool Any(T const&, unsigned int)
{
    return true;
}
} // namespace
} // namespace ZT_KillZone_System_Local

// ---------------------------------------------------------------------------
// Frame

void ZT_KillZone_System::Update()
{
    using namespace ZT_KillZone_System_Local;
    ZT_Zone_Neighbours& rxWorld = ZT_Zone_Neighbours::Get();
    // Nothing is published after the end of the game, so the getters and console variables keep
    // the values of the last frame before it.
    if (rxWorld.HasEndOfGameArrived())
        return;
    if (!rxWorld.IsServer())
    {
        UpdateClientSide();
        return;
    }
    unsigned int const uLocal = rxWorld.GetLocalPlayerActorGuid();
    Published xValues;
    for (unsigned int const uGuid : ActiveZoneGuids<ZT_ServerEntity_KillZone>())
    {
        ZT_ServerEntity_KillZone* const pxZone = ZT_ServerEntity_KillZone::Find(uGuid);
        if (!pxZone)
            continue;
        // 999 marks an empty slot, as in the client half's list. The initialiser names eight
        // slots; if kuPlayers grew, the further ones would start at 0 and not at 999.
        uint32_t auList[ZT_ServerEntity_KillZone::kuPlayers] = {999, 999, 999, 999, 999, 999, 999, 999};
        pxZone->GetPlayersInZone(auList);
        // The order matters: the players are processed first, then the timer is stepped, and only
        // then is the timer read, so the published values and the notices below belong to this
        // frame.
        pxZone->ProcessPlayersInZone(auList);
        pxZone->UpdateTimer();
        if (pxZone->IsTimerRunning())
        {
            // The active flag adds up over the zones, but time and infinite flag come from the
            // last running zone visited. With two zones at 12 and 30 seconds, the one later in the
            // table's order is shown, not the shorter or the longer.
            xValues.bActive = true;
            xValues.bInfinite = pxZone->GetParams().bInfiniteLifeTime;
            xValues.fTime = pxZone->GetTimeRemaining();
        }
        // When both notices are pending in one frame, the activation goes out before the timeout.
        if (pxZone->TakeActivatedPending())
            SendKillZoneActivatedMessage(pxZone->GetActivatingPlayer(), pxZone->GetAnnouncedTime());
        if (pxZone->TakeTimeoutPending())
            SendKillZoneTimeoutMessage(pxZone->GetActivatingPlayer());
        xValues.bLocalPlayerInZone = xValues.bLocalPlayerInZone || pxZone->IsPlayerInZone(uLocal);
    }
    Publish(xValues);
}

// Neither players nor timers are stepped here, as the client zone counts its time down in its own
// Update. As on the server, the last running zone supplies the time.
void ZT_KillZone_System::UpdateClientSide()
{
    using namespace ZT_KillZone_System_Local;
    unsigned int const uLocal = ZT_Zone_Neighbours::Get().GetLocalPlayerActorGuid();
    Published xValues;
    for (unsigned int const uGuid : ActiveZoneGuids<ZT_ClientEntity_KillZone>())
    {
        ZT_ClientEntity_KillZone* const pxZone = ZT_ClientEntity_KillZone::GetList().FindEntity(uGuid, true);
        if (!pxZone)
            continue;
        xValues.bLocalPlayerInZone = xValues.bLocalPlayerInZone || pxZone->IsPlayerInZone(uLocal);
        if (pxZone->IsTimerRunning())
        {
            xValues.bActive = true;
            xValues.bInfinite = pxZone->IsInfiniteLifeTime();
            xValues.fTime = pxZone->GetTimeRemaining();
        }
        pxZone->UpdateNotifications();
    }
    Publish(xValues);
}

// Starts the timer of each active zone that lists the actor, so one death in two overlapping zones
// starts both. It uses the server halves and a snapshot of their guids.
void ZT_KillZone_System::CheckPlayerKilledInZone(unsigned int uActorGuid)
{
    using namespace ZT_KillZone_System_Local;
    for (unsigned int const uGuid : ActiveZoneGuids<ZT_ServerEntity_KillZone>())
        if (ZT_ServerEntity_KillZone* const pxZone = ZT_ServerEntity_KillZone::Find(uGuid))
            if (pxZone->IsPlayerInZone(uActorGuid))
                pxZone->StartTimer(uActorGuid);
}

// Asks the server halves; IsPlayerInActiveZoneClient puts the same question to the client halves,
// whose player lists are as old as the last update.
bool ZT_KillZone_System::IsPlayerInActiveZone(unsigned int uActorGuid)
{
    using namespace ZT_KillZone_System_Local;
    return AnyActiveZone<ZT_ServerEntity_KillZone>(&Lists<ZT_ServerEntity_KillZone>, uActorGuid);
}

bool ZT_KillZone_System::IsPlayerInActiveZoneClient(unsigned int uActorGuid)
{
    using namespace ZT_KillZone_System_Local;
    return AnyActiveZone<ZT_ClientEntity_KillZone>(&Lists<ZT_ClientEntity_KillZone>, uActorGuid);
}

// Active means here that the entity is switched on, whether or not its timer runs.
// IsKillZoneActive is the one that tells whether a countdown was running at the last publish.
bool ZT_KillZone_System::IsAnyZoneActiveClient()
{
    using namespace ZT_KillZone_System_Local;
    return AnyActiveZone<ZT_ClientEntity_KillZone>(&Any<ZT_ClientEntity_KillZone>, 0);
}

bool ZT_KillZone_System::IsAnyZoneActive()
{
    using namespace ZT_KillZone_System_Local;
    return AnyActiveZone<ZT_ServerEntity_KillZone>(&Any<ZT_ServerEntity_KillZone>, 0);
}

// Builds the whole guid list just to count it, so it allocates memory whenever a zone is active;
// IsAnyZoneActive is the cheaper test for none.
unsigned int ZT_KillZone_System::GetNumActiveZones()
{
    return static_cast<unsigned int>(ZT_KillZone_System_Local::ActiveZoneGuids<ZT_ServerEntity_KillZone>().size());
}

// ---------------------------------------------------------------------------
// Messages

void ZT_KillZone_System::SendKillZoneActivatedMessage(unsigned int uPlayerGuid, float fTime)
{
    ZT_Zone_Neighbours::Get().SendKillZoneMessage(ZT_KillZone_System_Local::General::kuActivated, fTime, uPlayerGuid);
}

void ZT_KillZone_System::SendKillZoneTimeoutMessage(unsigned int uPlayerGuid)
{
    // The time is sent as 0, since a timeout has none left to tell.
    ZT_Zone_Neighbours::Get().SendKillZoneMessage(ZT_KillZone_System_Local::General::kuTimedOut, 0.0f, uPlayerGuid);
}

bool ZT_KillZone_System::HandleGeneralMessage(Tolva_Message const& rxMessage)
{
    ZT_Message_KillZone_GeneralMessage xMessage;
    // False means the message could not be read and no notice was shown. The entity system's hook
    // ignores this answer and counts the message as handled either way.
    if (!ZT_Message_KillZone_GeneralMessage::Read(rxMessage, xMessage))
        return false;
    ZT_Zone_Neighbours::Get().ShowKillZoneNotice(xMessage.uKind, xMessage.fTime, xMessage.uPlayerGuid);
    return true;
}

// ---------------------------------------------------------------------------
// Reset and scoring

void ZT_KillZone_System::Reset()
{
    using namespace ZT_KillZone_System_Local;
    Scoring& rxScoring = s_xKillZoneScoring;
    // This is GetRespawnDelay plus one second: 2 without the override, and 6 with an override of
    // 5. The two expressions repeat the same choice, so a change to one needs the same change in
    // the other.
    rxScoring.fCurrentTimeTillZoneRespawn = rxScoring.bTempUseDVSRespawnValueOverride ? rxScoring.fTempDVSVarToSetRespawnTime + 1.0f : 2.0f;
    for (unsigned int u = 0; u < kuTeams; ++u)
        rxScoring.afTeamScore[u] = rxScoring.afTeamSentScore[u] = 0.0f;
    rxScoring.fZoneGroupActiveTime = 0.0f;
    rxScoring.fCurrentScoreUpdateDelta = 0.0f;
    // Also clears the majority score, the next tick time and the scores since respawn, which is
    // why they are not listed here.
    ResetAllZones();
    for (bool& rbUsed : rxScoring.abZoneNameUsed)
        rbUsed = false;
    rxScoring.xZoneGroups.clear();
}

// Only zones active at the moment of the call are switched off and reset; inactive ones are left
// as they are. Team scores and used zone names also stay, because only Reset clears those.
void ZT_KillZone_System::ResetAllZones()
{
    using namespace ZT_KillZone_System_Local;
    for (unsigned int const uGuid : ActiveZoneGuids<ZT_ServerEntity_KillZone>())
        if (ZT_ServerEntity_KillZone* const pxZone = ZT_ServerEntity_KillZone::Find(uGuid))
        {
            pxZone->SetEntityActive(false);
            pxZone->Reset();
        }
    s_xKillZoneScoring.fMajorityDominationCurrentScore = 0.0f;
    s_xKillZoneScoring.fNextScoreTickUpdateTime = 0.0f;
    for (float& rfScore : s_xKillZoneScoring.afAccumulatedZoneScoreSinceRespawn)
        rfScore = 0.0f;
}

ZT_KillZone_System::Scoring const& ZT_KillZone_System::GetScoring() { return ZT_KillZone_System_Local::s_xKillZoneScoring; }

float ZT_KillZone_System::GetRespawnDelay()
{
    ZT_KillZone_System::Scoring const& rxScoring = ZT_KillZone_System_Local::s_xKillZoneScoring;
    return rxScoring.bTempUseDVSRespawnValueOverride ? rxScoring.fTempDVSVarToSetRespawnTime : 1.0f;
}

// Adds to two totals with different lives: both are cleared by Reset, but ResetAllZones on its own
// clears only the score since respawn. Any team but 0 and 1 is ignored, which also keeps the index
// within both arrays.
void ZT_KillZone_System::IncTeamScore(int iTeam, float fAmount)
{
    if (iTeam != 0 && iTeam != 1)
        return;
    ZT_KillZone_System_Local::s_xKillZoneScoring.afAccumulatedZoneScoreSinceRespawn[iTeam] += fAmount;
    ZT_KillZone_System_Local::s_xKillZoneScoring.afTeamScore[iTeam] += fAmount;
}

void ZT_KillZone_System::DeclareTeamWinner(unsigned int uTeam)
{
    // The check must come before the writes: 1 - uTeam turns 0 into 1 and 1 into 0, but for 2 it
    // would wrap round to a huge index.
    if (uTeam > 1)
        return;
    ZT_KillZone_System_Local::s_xKillZoneScoring.afTeamScore[uTeam] = 1000.0f;
    ZT_KillZone_System_Local::s_xKillZoneScoring.afTeamScore[1 - uTeam] = 0.0f;
}

// Hands out the first free letter and marks it used: with A and B taken, the answer is C. The loop
// leaves out the last slot, which stands for Z. Once the others are gone each call returns Z, so Z
// is the only name that can be given twice. Names become free again in Reset.
char ZT_KillZone_System::GetZoneName()
{
    bool (&rabUsed)[kuZoneNames] = ZT_KillZone_System_Local::s_xKillZoneScoring.abZoneNameUsed;
    for (unsigned int u = 0; u + 1 < kuZoneNames; ++u)
        if (!rabUsed[u])
        {
            rabUsed[u] = true;
            return static_cast<char>('A' + u);
        }
    rabUsed[kuZoneNames - 1] = true;
    return 'Z';
}

float ZT_KillZone_System::GetCaptureTimeMultiplier(unsigned int uCount) { return ZT_Zone::GetCaptureTimeMultiplier(uCount); }

// ---------------------------------------------------------------------------
// Console

bool ZT_KillZone_System::IsKillZoneActive() { return ZT_KillZone_System_Local::s_bKillZoneActive; }
bool ZT_KillZone_System::IsLocalPlayerInZone() { return ZT_KillZone_System_Local::s_bIsLocalPlayerInZone; }
bool ZT_KillZone_System::IsInfiniteLifeTime() { return ZT_KillZone_System_Local::s_bIsInfiniteLifeTime; }
float ZT_KillZone_System::GetTimeRemaining() { return ZT_KillZone_System_Local::s_fTimeRemaining; }

// The cast drops the fraction, so 9.7 prints as 09 and 0.4 as 00 although time is left. Two digits
// are a minimum: 120 prints in full. A help request prints nothing.
bool ZT_KillZone_System::Cmd_KillZoneTimeRemaining(bool bHelp)
{
    if (!bHelp)
        Tolva_CommandConsole::Printf("%02d", static_cast<int>(ZT_KillZone_System_Local::s_fTimeRemaining));
    return true;
}

void ZT_KillZone_System::AddCommands()
{
    // Removing the name first lets this run again without registering the command twice.
    Tolva_CommandConsole::RemoveCmd(ZT_KillZone_System_Local::kwszTime);
    Tolva_CommandConsole::AddCmd(ZT_KillZone_System_Local::kwszTime, &Cmd_KillZoneTimeRemaining);
}

void ZT_KillZone_System::AddConsoleVars()
{
    using namespace ZT_KillZone_System_Local;
    // The same removal before adding, for the four variables. They point at the statics that
    // Publish writes, so they follow the frame step without further calls.
    for (wchar_t const* wszName : {kwszIsActivated, kwszTimeRemaining, kwszLocalPlayerInZone, kwszIsInfiniteLifeTime})
        Tolva_CommandConsole::RemoveVar(wszName);
    Tolva_CommandConsole::AddVar(kwszIsActivated, &s_bKillZoneActive)->SetHelpText("A kill zone counts down");
    Tolva_CommandConsole::AddVar(kwszTimeRemaining, &s_fTimeRemaining, 0.0f, 120.0f)->SetHelpText("Seconds left on the kill zone");
    Tolva_CommandConsole::AddVar(kwszLocalPlayerInZone, &s_bIsLocalPlayerInZone)->SetHelpText("The local player stands in an active kill zone");
    Tolva_CommandConsole::AddVar(kwszIsInfiniteLifeTime, &s_bIsInfiniteLifeTime)->SetHelpText("The counting kill zone never runs out");
}

// Must name everything that AddCommands and AddConsoleVars register; a variable added there needs
// its name in this list too, or it stays registered after this call.
void ZT_KillZone_System::RemoveCommandsAndVars()
{
    using namespace ZT_KillZone_System_Local;
    Tolva_CommandConsole::RemoveCmd(kwszTime);
    for (wchar_t const* wszName : {kwszIsActivated, kwszTimeRemaining, kwszLocalPlayerInZone, kwszIsInfiniteLifeTime})
        Tolva_CommandConsole::RemoveVar(wszName);
}
