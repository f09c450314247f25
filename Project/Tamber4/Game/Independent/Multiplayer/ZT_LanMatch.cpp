/*
 * Keeps a match without a lobby as a set of states in static members, stepped once a frame. The
 * command line gives the role; a joiner then goes through UpdateSearch, which stores the found
 * host's address, mode and settings, and ApplyToSettings turns role and findings into the game's
 * settings, so it belongs after a successful search. From there Update moves s_eLink from
 * connecting to joined to ended and lets UpdateJoined take the joiner into the match, while the
 * host reports its port and its joiners. OnLevelLeft gives back the earlier game mode, and
 * Test_Reset the starting state.
 */
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_LanMatch.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_RoundReport.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_SpawnSystem.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Manager.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_LanGameFinder.h"
#include "Tolva/Independent/Network/Tolva_NetTransport.h"
#include "Tolva/Independent/Network/Tolva_NetTransport_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Network/Tolva_NetworkUtilities.h"
#include "Tolva/Independent/Network/Tolva_Network_Session.h"

#include <cstdio>

namespace ZT_LanMatch_Local
{
namespace
{
// "a.b.c.d:port"; the buffer is the caller's.
void FormatAddress(char (&acOut)[24], unsigned uAddress, unsigned short usPort)
{
    // The top byte of uAddress is the first number, so 0xAABBCCDD prints AA's value first and DD's
    // last. The longest text is 15 characters of address, a colon and 5 digits of port: 21 and the
    // terminator, which fits the 24.
    std::snprintf(acOut, sizeof acOut, "%u.%u.%u.%u:%u", uAddress >> 24 & 0xFFu, uAddress >> 16 & 0xFFu,
                  uAddress >> 8 & 0xFFu, uAddress & 0xFFu, static_cast<unsigned>(usPort));
}

// The host's server without a lobby: a machine that connects is taken into
// the running game.
class ZT_LanMatch_HostNeighbours final : public ZT_Server_Neighbours
{
public:
    bool UsesExternalNetwork() const override { return true; }
    bool CanJoinInProgress() const override { return true; }
    // Each joiner's start of the match is said as it goes out (the host's
    // own player's is not a joiner's).
    void Send(Tolva_Message* pxMessage) override
    {
        // Machine 0 is the host's own, so a start message for its own player goes out unreported.
        // A null message skips the report and is still handed to the base class.
        if (pxMessage && pxMessage->usMsgID == ZT_Server::kusMsgStartMultiplayerMatch &&
            Tolva_Network::GetMachineForPlayer(pxMessage->uTargetGuid, false) != 0)
        {
            ZT_LanMatch::ReportMatchStarted(pxMessage->uTargetGuid);
            ZT_Multiplayer_RoundReport::PrintIfStartOfMatch(pxMessage);
        }
        ZT_Server_Neighbours::Send(pxMessage);
    }
    // A joining player's actor goes to a start point the spawn system picks
    // (the default's spawning).
};
// Installed by its address, which Test_Reset compares to tell whether this object is the one in
// place, so it has to live as long as the program.
ZT_LanMatch_HostNeighbours g_xLanMatchHostNeighbours;

// A null pxPosition stands for a player without an actor. szWhose follows the guid directly, so it
// brings its own leading space.
void PrintPlayerPosition(unsigned int uGuid, Tolva_Vector_3 const* pxPosition, char const* szWhose = "")
{
    if (pxPosition)
        // (+ 0.0 so that a zero the wire brought back negative prints as 0.00)
        Tolva_CommandConsole::Printf("Match: player %u%s at (%.2f, %.2f, %.2f)", uGuid, szWhose, static_cast<double>(pxPosition->x) + 0.0,
                                     static_cast<double>(pxPosition->y) + 0.0, static_cast<double>(pxPosition->z) + 0.0);
    else
        Tolva_CommandConsole::Printf("Match: player %u%s has no actor", uGuid, szWhose);
}

// This machine's player, where its actor stands here: on the host its
// server half (what the host sends), on a joiner the copy it steers.
void PrintThisMachinesPlayerPosition()
{
    ZT_Player const* const pxPlayer = ZT_Player_Manager::GetLocalPlayer();
    if (!pxPlayer || pxPlayer->GetPlayerGuid() == ZT_Player_Manager::kuStandInPlayerGuid)
        return;
    unsigned int const uActor = pxPlayer->GetActorGuid();
    Tolva_Vector_3 xPosition;
    bool bFound = false;
    if (Tolva_Network::IsServer())
    {
        Tolva_ServerEntity_PhysicalObject const* const pxActor = Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(uActor, true);
        // The assignment inside the condition is meant: it keeps whether the actor was found for
        // the print below, as the actor pointer itself ends with this block.
        if ((bFound = pxActor != nullptr))
            xPosition = pxActor->GetPosition();
    }
    else if (Tolva_ClientEntity_PhysicalObject const* const pxActor = Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(uActor, true))
    {
        bFound = true;
        xPosition = pxActor->GetCurrentPosition();
    }
    // Without an actor xPosition was not filled, so null goes out in its place and the "has no
    // actor" line is printed.
    PrintPlayerPosition(pxPlayer->GetPlayerGuid(), bFound ? &xPosition : nullptr, " (this machine's)");
}

// A player this machine plays: the local stand-in's, and on the host those
// of its machine 0, on a joiner its guid from the host.
bool IsThisMachinesPlayer(unsigned int uGuid)
{
    // PrintPlayerPositions skips the players this accepts, as this machine's own player gets its
    // line from PrintThisMachinesPlayerPosition.
    if (uGuid == ZT_Player_Manager::kuStandInPlayerGuid)
        return true;
    if (Tolva_Network::IsServer())
        return Tolva_Network::GetMachineForPlayer(uGuid, false) == 0;
    return uGuid == Tolva_Network::GetClientID();
}
} // namespace
} // namespace ZT_LanMatch_Local

void ZT_LanMatch::ReadCommandLine()
{
    if (s_bRead)
        return;
    // Set before the arguments are checked, so a refused command line is refused once: the role
    // stays ROLE_NONE and the console line is not repeated by later GetRole calls.
    s_bRead = true;
    bool const bHost = Tolva_CommandLine::GetBoolArgument("hostmatch");
    bool const bJoin = Tolva_CommandLine::GetBoolArgument("joinmatch");
    if (!bHost && !bJoin)
        return;
    unsigned uPort = 0;
    if (bHost && bJoin)
        Tolva_CommandConsole::Printf("Match: \"hostmatch\" and \"joinmatch\" together: no match");
    else if (!Tolva_NetworkUtilities::GetInstance() || Tolva_NetworkUtilities::GetNetSocketDefaultPort() == 0)
        Tolva_CommandConsole::Printf("Match: this machine is on no local network (no \"lanport=N\"): no match");
    else
    {
        uPort = Tolva_NetworkUtilities::GetNetSocketDefaultPort();
        s_eRole = bHost ? ROLE_HOST : ROLE_JOIN;
        s_usPort = static_cast<unsigned short>(uPort);
        // Reached only with a valid role, so the shot commands do not exist outside a match.
        AddShotCmds();
    }
}

// The first call reads the command line. Code that looks at s_eRole directly, such as Update or
// IsJoining, sees ROLE_NONE until this has run.
ZT_LanMatch::Role ZT_LanMatch::GetRole()
{
    ReadCommandLine();
    return s_eRole;
}

bool ZT_LanMatch::StartSearch()
{
    Tolva_NetTransport_System::Initialise();
    // The session manager is started only if there is a socket; a failure of either ends the
    // search.
    s_bSearching = Tolva_NetTransport_System::GetSocket() && Tolva_NetTransport_System::StartSessionManager(false);
    if (!s_bSearching)
    {
        Tolva_CommandConsole::Printf("Match: no socket to search the local network with: no match");
        Tolva_NetTransport_System::Shutdown();
        // Marks the search as over with no host found, which makes UpdateSearch give up on later
        // frames instead of opening the transport again.
        s_bSearchEnded = true;
        return false;
    }
    Tolva_CommandConsole::Printf("Match: looking for a match on the local network");
    return true;
}

// False means that no answer is there yet. Only the first session listed is looked at, so with
// several hosts the others are ignored. Everything needed is read here, while the transport is
// still up: StepSearch calls EndSearch straight after.
bool ZT_LanMatch::ReadFoundHost()
{
    Tolva_Network_Session const* const pxSession = Tolva_NetTransport_System::Engine().GetLANSession(0);
    if (!pxSession)
        return false;
    unsigned short const usPort = static_cast<unsigned short>(pxSession->m_uPort);
    char acAddress[24];
    ZT_LanMatch_Local::FormatAddress(acAddress, pxSession->m_uAddress, usPort);
    ZT_Settings::SetAddressToConnectTo(pxSession->m_uAddress, usPort);
    // Data block 1 of the answer names the mode and block 2 carries the match settings.
    // s_bHostSettingsFound remembers whether the second could be read.
    s_uFoundHostMode = ReadHostsMode(reinterpret_cast<unsigned char const*>(pxSession->m_apData[1]), pxSession->m_auDataSizes[1]);
    s_bHostSettingsFound = Tolva_LanGameFinder::ReadAttributes(pxSession->m_apData[2], pxSession->m_auDataSizes[2], s_xHostSettings);
    Tolva_CommandConsole::Printf("Match: found the match of %ls at %s", pxSession->m_awcNames[0], acAddress);
    return true;
}

// Leaves s_bHostFound alone: that flag alone tells a search that succeeded from one that gave up,
// so a caller that found a host sets it itself.
void ZT_LanMatch::EndSearch()
{
    Tolva_NetTransport_System::StopSessionManager();
    Tolva_NetTransport_System::Shutdown();
    s_bSearching = false;
    s_bSearchEnded = true;
}

ZT_LanMatch::Search ZT_LanMatch::UpdateSearch(float fFrameTime)
{
    if (GetRole() != ROLE_JOIN)
        return SEARCH_NONE;
    // Giving up is final: without this test the next frame would start a new search.
    if (s_bSearchEnded && !s_bHostFound)
        return SEARCH_GAVE_UP;
    if (!s_bHostFound)
    {
        if (!s_bSearching && !StartSearch())
            return SEARCH_GAVE_UP;
        // Runs in the same frame as a successful StartSearch. It may set s_bHostFound or
        // s_bSearchEnded, which is why both are tested again below.
        StepSearch(fFrameTime);
    }
    // The level loads on the loader the front end uses: it starts once that
    // is free.
    if (s_bHostFound)
        return Tolva_AsyncLoader::GetState() == Tolva_AsyncLoader::STATE_IDLE ? SEARCH_NONE : SEARCH_GOING;
    // Still without a host here, so s_bSearchEnded means that this very step ran out of time.
    return s_bSearchEnded ? SEARCH_GAVE_UP : SEARCH_GOING;
}

void ZT_LanMatch::StepSearch(float fFrameTime)
{
    // The answers that came in, then the request again once its interval is up.
    Tolva_NetTransport_System::UpdateSocket();
    // Looked at before the time is counted, so an answer that arrives in the last frame still wins
    // over giving up.
    if (ReadFoundHost())
    {
        s_bHostFound = true;
        EndSearch();
        return;
    }
    s_fSearched += fFrameTime;
    s_fSinceBroadcast += fFrameTime;
    if (s_fSinceBroadcast >= Tolva_NetTransport_System::kfLANBroadcastInterval)
    {
        // Starts again from zero rather than carrying the excess over, so a long frame sends one
        // request and not several to catch up.
        s_fSinceBroadcast = 0.0f;
        Tolva_NetTransport_System::Platform_SendEnumHostsBroadcast();
    }
    // Counts frame time, not wall time. With frames of 0.5 s the 60th step without an answer
    // reaches 30.0 and ends the search.
    if (s_fSearched >= kfSearchSeconds)
    {
        Tolva_CommandConsole::Printf("Match: no match found on the local network in %.0f s",
                                     static_cast<double>(kfSearchSeconds));
        EndSearch();
    }
}

// Does nothing without a role. The mode is kept before anything changes it, as OnLevelLeft later
// restores s_uModeBefore.
void ZT_LanMatch::ApplyToSettings()
{
    Role const eRole = GetRole();
    if (eRole == ROLE_NONE)
        return;
    ZT_Settings::s_bExternalNetwork = true;
    // A versus game on every machine of the match, until its level is left
    // (OnLevelLeft): the spawn scores the start points, the players' actors
    // are networked players', each player is the other's foe. A joiner plays
    // to the host's settings.
    KeepModeBefore();
    if (eRole == ROLE_JOIN)
        ApplyHostsSettings();
    // s_uFoundHostMode was filled by ReadFoundHost during the search; until then it holds
    // kuHostMode.
    PlayMatchMode(eRole == ROLE_HOST ? kuHostMode : s_uFoundHostMode);
    ZT_Core::SetIsServer(eRole == ROLE_HOST);
    if (eRole == ROLE_HOST)
    {
        // Joining machines look for hosts on the local network's port. The
        // level's network binds it: the next frames say whether it could.
        Tolva_NetTransport_System::SetPortExternally(s_usPort);
        Tolva_LanGameFinder::SetAttributesSource(&FillHostsAttributes);
        ZT_Server_Neighbours::Install(&ZT_LanMatch_Local::g_xLanMatchHostNeighbours);
        // The report has to wait for the network to be active, so Update tries it each frame while
        // this is set.
        s_bHostingToReport = true;
    }
    else
    {
        // From here IsServerWithoutLobby is false and IsJoining true, and Update starts to watch
        // the connection.
        s_eLink = LINK_CONNECTING;
        // The current total is the starting point, so requests made before this match are not
        // taken for its own.
        s_uRequestedCreatesReported = Tolva_Entity_System::GetRequestCreateCount();
    }
}

void ZT_LanMatch::OnLevelLeft()
{
    // Compared first so that an attributes source set by other code stays in place.
    if (Tolva_LanGameFinder::GetAttributesSource() == &FillHostsAttributes)
        Tolva_LanGameFinder::SetAttributesSource(nullptr);
    // Without a mode set by a match there is nothing to restore. This also makes a second call
    // harmless to a mode chosen since.
    if (!s_bModeSet)
        return;
    ZT_Settings::s_bIsSinglePlayer = true;
    ZT_Settings::SetGameMode(s_uModeBefore);
    s_bModeSet = false;
}

void ZT_LanMatch::ReportHosting()
{
    // Returns with s_bHostingToReport still set, so the question is asked again next frame until
    // this machine is an active server.
    if (!Tolva_Network::IsExternalNetworkActive() || !Tolva_Network::IsServer())
        return;
    s_bHostingToReport = false;
    // An open socket shows that the port was bound. Without one the level still runs, with nobody
    // able to join.
    if (Tolva_NetTransport_System::Engine().GetSocketIfOpen())
        Tolva_CommandConsole::Printf("Match: hosting on the local network, port %u", static_cast<unsigned>(s_usPort));
    else
        Tolva_CommandConsole::Printf("Match: the local network's port %u is taken: hosting nothing, playing alone",
                                     static_cast<unsigned>(s_usPort));
}

void ZT_LanMatch::Update()
{
    if (s_bHostingToReport)
        ReportHosting();
    if (s_eRole == ROLE_HOST)
        MakePlayersDamageable();
    EndMatchAtTimeLimit();
    FirePendingShots();
    // The steps above run whatever the link; the rest is for a joiner. A host stays at LINK_NONE,
    // and LINK_ENDED is final, so a lost host is reported once.
    if (s_eLink != LINK_CONNECTING && s_eLink != LINK_JOINED)
        return;
    if (!Tolva_Network::IsExternalNetworkActive() || Tolva_Network::IsServer())
        return;
    bool const bOkay = Tolva_Network::IsConnectionOkay();
    unsigned const uReason = Tolva_Network::GetReasonForDisconnection();
    // While connecting, a good connection means joined and a reason without one means refused.
    // With neither, the link stays as it is and is looked at again next frame. UpdateJoined first
    // runs the frame after joining.
    if (s_eLink == LINK_CONNECTING && bOkay)
    {
        Tolva_CommandConsole::Printf("Match: joined the match at %s", ZT_Settings::s_acAddressToConnectTo);
        ZT_Multiplayer_RoundReport::InstallJoinerNeighbours();
        s_eLink = LINK_JOINED;
    }
    else if (s_eLink == LINK_CONNECTING && uReason != 0)
    {
        Tolva_CommandConsole::Printf("Match: could not join the match (reason %u)", uReason);
        s_eLink = LINK_ENDED;
    }
    else if (s_eLink == LINK_JOINED && bOkay)
        UpdateJoined();
    // The state may have become LINK_JOINED just above, but only with bOkay true, so one frame
    // cannot print both joined and lost.
    if (s_eLink == LINK_JOINED && !bOkay)
    {
        Tolva_CommandConsole::Printf("Match: lost the host (reason %u)", uReason);
        s_eLink = LINK_ENDED;
    }
}

// Three steps, each done once behind its own flag: guid received, loadout confirmed, join
// confirmed. Each needs the one before it, but several may pass in the same frame.
void ZT_LanMatch::UpdateJoined()
{
    if (!s_bGuidReported && Tolva_Network::HasReceivedValidClientGuids())
    {
        Tolva_CommandConsole::Printf("Match: playing as player %u", Tolva_Network::GetClientID());
        s_bGuidReported = true;
        // Comes before the local player is looked up below: the player may be made again for its
        // new guid, and a pointer taken earlier could then be stale.
        TakeNetworkGuid();
    }
    // The loadout is confirmed once, for the guid the host gave this
    // machine: the host makes the player's info from it.
    ZT_Player* const pxPlayer = ZT_Game_Core::GetLocalPlayer();
    // With no local player yet the flag stays unset, and the step is tried again next frame.
    if (s_bGuidReported && !s_bLoadoutConfirmed && pxPlayer)
    {
        // The host answers with the create messages of its entities and
        // then confirms the join: this machine takes them from now on (the
        // game's start would be too late for them).
        Tolva_Network::SetReadyForMessages(true);
        // The player carries the network's guid before its loadout message goes out, as the host
        // ties that message to the guid it gave.
        pxPlayer->SetNetworkGuid(Tolva_Network::GetClientID());
        pxPlayer->SendLoadoutConfirmMessage(true);
        s_bLoadoutConfirmed = true;
    }
    // The join confirmed, the player has answered that it is connected
    // (ZT_Game::JoinRequestConfirmed): the host then starts the match for it.
    if (s_bLoadoutConfirmed && !s_bJoinConfirmedReported && ZT_Game::IsJoinConfirmed() && pxPlayer)
    {
        Tolva_CommandConsole::Printf("Match: in the match as player %u", Tolva_Network::GetClientID());
        s_bJoinConfirmedReported = true;
    }
}

void ZT_LanMatch::ReportPlayerJoined(unsigned uGuid, unsigned uAddress, unsigned short usPort)
{
    char acAddress[24];
    ZT_LanMatch_Local::FormatAddress(acAddress, uAddress, usPort);
    Tolva_CommandConsole::Printf("Match: player %u joined from %s", uGuid, acAddress);
}

void ZT_LanMatch::ReportMatchStarted(unsigned uGuid)
{
    // Holds one guid: a later joiner's start replaces the earlier one.
    s_uMatchStartedGuid = uGuid;
    Tolva_CommandConsole::Printf("Match: the match started for player %u", uGuid);
}

void ZT_LanMatch::ReportPlayerLeft(unsigned uGuid) { Tolva_CommandConsole::Printf("Match: player %u left", uGuid); }

// The host reads the server's entity lists and a joiner the client's copies. The players' infos
// lead to their actors through the puppet guid, and this machine's own player is skipped in both
// loops to be printed last.
void ZT_LanMatch::PrintPlayerPositions()
{
    using namespace ZT_LanMatch_Local;
    if (s_eRole == ROLE_NONE || !Tolva_Network::IsExternalNetworkActive())
        return;
    if (Tolva_Network::IsServer())
    {
        for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_PlayerInfo> xIt(ZT_ServerEntity_PlayerInfo::s_xList, true);
             xIt.GetCurrent(); xIt.Next())
        {
            ZT_ServerEntity_PlayerInfo const& rxInfo = *xIt.GetCurrent();
            if (IsThisMachinesPlayer(rxInfo.GetGuid()))
                continue;
            Tolva_ServerEntity_PhysicalObject const* const pxActor =
                Tolva_ServerEntity_PhysicalObject::s_xList.FindEntity(rxInfo.GetPuppetGuid(), true);
            // A named copy, so that there is something to point to in the next call. Without an
            // actor it is only a filler, as null is passed.
            Tolva_Vector_3 const xPosition = pxActor ? pxActor->GetPosition() : Tolva_Vector_3();
            PrintPlayerPosition(rxInfo.GetGuid(), pxActor ? &xPosition : nullptr);
        }
        PrintThisMachinesPlayerPosition();
        return;
    }
    for (Tolva_EntityHashTable_ConstIt<ZT_ClientEntity_PlayerInfo> xIt(ZT_ClientEntity_PlayerInfo::s_xList, true);
         xIt.GetCurrent(); xIt.Next())
    {
        ZT_ClientEntity_PlayerInfo const& rxInfo = *xIt.GetCurrent();
        if (IsThisMachinesPlayer(rxInfo.GetGuid()))
            continue;
        Tolva_ClientEntity_PhysicalObject const* const pxActor =
            Tolva_ClientEntity_PhysicalObject::s_xList.FindEntity(rxInfo.GetPuppetGuid(), true);
        // Points at the position inside the actor, which is fine because it is printed at once and
        // not kept.
        PrintPlayerPosition(rxInfo.GetGuid(), pxActor ? &pxActor->GetCurrentPosition() : nullptr);
    }
    PrintThisMachinesPlayerPosition();
    // Only a joiner gets here, as the host has returned above.
    ReportRequestedCreates();
}

void ZT_LanMatch::Test_Reset()
{
    RemoveShotCmds();
    // Has to come before the flags are cleared: it depends on s_bSearching and sets
    // s_bSearchEnded, which is put back to false further down.
    if (s_bSearching)
        EndSearch();
    // Restores the mode kept before the match and clears s_bModeSet, which is why that flag is not
    // in the list below.
    OnLevelLeft();
    s_uFoundHostMode = kuHostMode;
    s_bHostSettingsFound = false;
    s_xHostSettings = {};
    s_bRead = false;
    s_eRole = ROLE_NONE;
    s_usPort = 0;
    s_bSearching = false;
    s_bSearchEnded = false;
    s_bHostFound = false;
    s_fSearched = 0.0f;
    s_fSinceBroadcast = 0.0f;
    s_eLink = LINK_NONE;
    s_bGuidReported = false;
    s_bLoadoutConfirmed = false;
    s_bJoinConfirmedReported = false;
    s_bHostingToReport = false;
    // Set to the running total and not to zero, as the entity system's own count is not reset
    // here.
    s_uRequestedCreatesReported = Tolva_Entity_System::GetRequestCreateCount();
    s_uMatchStartedGuid = ZT_Player::kuNoGuid;
    ResetScores();
    ZT_Multiplayer_RoundReport::Uninstall();
    // Takes out this match's neighbours only; others installed since are left in place.
    if (&ZT_Server_Neighbours::Get() == &ZT_LanMatch_Local::g_xLanMatchHostNeighbours)
        ZT_Server_Neighbours::Install(nullptr);
}
