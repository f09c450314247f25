// ZT_Lobby_Neighbours' default answers: the engine lobby, the game
// settings, the timers and the shared random generator. Level filters,
// level names, the save game and the front-end screens are not built here:
// they answer as for none (no filter, no visible name, nothing done).
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Online/Tolva_Matchmaking_System.h"

#include <cstring>
#include <iterator>

namespace ZT_Lobby_Neighbours_Local
{
namespace
{
// Default answers for the game's lobby layer, and the adapter that carries engine lobby events
// back to it. Questions go outward through Get(), which returns the installed object. Events come
// inward through the free functions below, which InstallCallbacks registers with the engine and
// which call ZT_Lobby_System directly, so they do not pass through the installed object. Methods
// that need the lobby look it up on each call and keep no pointer to it, so they answer as for an
// empty lobby when there is none.
ZT_Lobby_Neighbours s_xDefault;
// Never null: it starts at the default object and Install turns null back into that object, so
// Get() can dereference it without a test.
ZT_Lobby_Neighbours* s_pxInstalled = &s_xDefault;

// Overwrites each field of the view, so a reused view keeps nothing from an earlier player. The
// view holds copies and stays readable after the engine's player is gone.
void FillView(Tolva_Lobby_Player const& rxPlayer, ZT_Lobby_PlayerView& rxOut)
{
    Tolva_Lobby_PlayerData const& rxData = rxPlayer.GetData();
    rxOut.uConnection = rxData.uConnectionID;
    rxOut.uGuid = rxData.uGuid;
    rxOut.uTeam = rxData.ucTeam;
    rxOut.bLocal = rxPlayer.IsLocal();
    rxOut.bReady = rxPlayer.GetReadyStatus();
    // The client data is an untyped byte block in the engine. FromBytes turns it into the game's
    // structure, and GetLocalProjectData reads the same block the same way.
    rxOut.xData = ZT_Lobby_Player_Data::FromBytes(rxData.aucClientData, sizeof(rxData.aucClientData));
    static_assert(sizeof(rxOut.awcName) == sizeof(rxData.awcName));
    // Copies the whole array, not just up to the terminator, which is why the two array sizes must
    // match at compile time.
    std::memcpy(rxOut.awcName, rxData.awcName, sizeof(rxOut.awcName));
    // Forces a terminator whatever the engine stored. With 33 elements the last index is 32, so a
    // name keeps at most 32 characters.
    rxOut.awcName[std::size(rxOut.awcName) - 1] = L'\0';
}

// The engine lobby's callbacks into the game's lobby layer.
void OnEngineEvent(TOLVA_LOBBY_EVENT eEvent, void* pFirst, void* pSecond)
{
    // For these two events the first pointer is an engine player, which the game's lobby layer
    // must not see. It gets a ZT_Lobby_PlayerView instead, so the type behind pFirst depends on
    // the event.
    if (eEvent == TOLVA_LOBBY_EVENT_PLAYER_ADDED || eEvent == TOLVA_LOBBY_EVENT_PLAYER_REMOVING)
    {
        // Lives on this stack frame only. The receiver must copy what it wants to keep before the
        // callback returns.
        ZT_Lobby_PlayerView xView;
        if (pFirst)
            FillView(*static_cast<Tolva_Lobby_Player const*>(pFirst), xView);
        // A null player stays null here; passing the unfilled view would look like a real player
        // with guid 999 on team 2.
        ZT_Lobby_System::LobbyEventCallback(eEvent, pFirst ? &xView : nullptr, pSecond);
        return;
    }
    // Other events carry their engine pointers through unchanged.
    ZT_Lobby_System::LobbyEventCallback(eEvent, pFirst, pSecond);
}
void OnEngineServerMessage(Tolva_ReliableConnectionID uConnection, unsigned short usID, unsigned short usLength, void const* pData)
{
    ZT_Lobby_System::LobbyServerMessageCallback(uConnection, usID, usLength, pData);
}
void OnEngineClientMessage(unsigned short usID, unsigned short usLength, void const* pData)
{
    ZT_Lobby_System::LobbyClientMessageCallback(usID, usLength, pData);
}
void OnEngineMatchmakingEvent(TOLVA_MATCHMAKING_EVENT eEvent, void const* pData)
{
    // The receiving callback takes a non-const pointer, so the const is cast away for the call.
    // The event travels as a plain int, which keeps the engine's enum out of that interface.
    ZT_Lobby_System::MatchmakingEventCallback(static_cast<int>(eEvent), const_cast<void*>(pData));
}
void OnEngineMetaMatchmakingEvent(TOLVA_METAMATCHMAKING_EVENT eEvent, void const* pData)
{
    ZT_Lobby_System::MetaMatchmakingEventCallback(static_cast<int>(eEvent), pData);
}
} // namespace
} // namespace ZT_Lobby_Neighbours_Local

// Stores the pointer without taking ownership. The caller must keep the object alive until another
// one, or null for the default, is installed.
void ZT_Lobby_Neighbours::Install(ZT_Lobby_Neighbours* pxNeighbours)
{
    ZT_Lobby_Neighbours_Local::s_pxInstalled = pxNeighbours ? pxNeighbours : &ZT_Lobby_Neighbours_Local::s_xDefault;
}
ZT_Lobby_Neighbours& ZT_Lobby_Neighbours::Get() { return *ZT_Lobby_Neighbours_Local::s_pxInstalled; }

bool ZT_Lobby_Neighbours::IsLobbySystemInitialised() const { return Tolva_Lobby_System::IsInitialised(); }
void ZT_Lobby_Neighbours::InitialiseLobbySystem() { Tolva_Lobby_System::Initialise(); }
// The player range set here is only a starting value; SetMatchmakingPlayers replaces it later
// through the same engine call.
void ZT_Lobby_Neighbours::ConfigureEngineLobby()
{
    Tolva_Lobby_System::SetAllowReturnToLobbyAfterGame(true);
    Tolva_Lobby_System::SetLobbySearchType(1);
    Tolva_Matchmaking_System::SetMinAndMaxPlayers(1, 2);
}
// Switching on registers the handlers but does not touch the return-to-lobby setting, while
// switching off clears it. A later restart therefore needs ConfigureEngineLobby again as well as
// InstallCallbacks(true).
void ZT_Lobby_Neighbours::InstallCallbacks(bool bInstall)
{
    using namespace ZT_Lobby_Neighbours_Local;
    if (bInstall)
    {
        Tolva_Lobby_System::SetProjectServerMessageHandler(&OnEngineServerMessage);
        Tolva_Lobby_System::SetProjectClientMessageHandler(&OnEngineClientMessage);
        Tolva_Matchmaking_System::SetProjectCallback(&OnEngineMatchmakingEvent);
        Tolva_MetaMatchmaking::AddEventCallback(&OnEngineMetaMatchmakingEvent);
        Tolva_Lobby_System::AddLobbyEventCallback(&OnEngineEvent);
        return;
    }
    Tolva_Lobby_System::SetAllowReturnToLobbyAfterGame(false);
    // Removal names the same function that was added, so the two lists of calls must be kept in
    // step.
    Tolva_Lobby_System::RemoveLobbyEventCallback(&OnEngineEvent);
    Tolva_MetaMatchmaking::RemoveEventCallback(&OnEngineMetaMatchmakingEvent);
}
bool ZT_Lobby_Neighbours::HasLobby() const { return Tolva_Lobby_System::GetLobby() != nullptr; }
bool ZT_Lobby_Neighbours::IsLobbyConnected() const { return Tolva_Lobby_System::IsConnected(); }
bool ZT_Lobby_Neighbours::IsHost() const { return Tolva_Lobby_System::IsHost(); }
// A fixed answer: an installed replacement has to override this to report a dedicated server.
bool ZT_Lobby_Neighbours::IsHostingDedicatedServer() const { return false; }
int ZT_Lobby_Neighbours::GetLobbyState() const { return Tolva_Lobby_System::GetState(); }
float ZT_Lobby_Neighbours::GetLobbyStateTime() const { return Tolva_Lobby_System::GetStateTime(); }
bool ZT_Lobby_Neighbours::IsStableState() const { return Tolva_Lobby_System::IsStableState(nullptr); }
bool ZT_Lobby_Neighbours::IsReadyToLoadGame() const { return Tolva_Lobby_System::IsReadyToLoadGame(); }
bool ZT_Lobby_Neighbours::IsReadyToJoinGame() const { return Tolva_Lobby_System::IsReadyToJoinGame(); }
bool ZT_Lobby_Neighbours::IsLobbyStartingGame() const { return Tolva_Lobby_System::IsStartingGame(); }
void ZT_Lobby_Neighbours::StartLobbyGame() { Tolva_Lobby_System::StartGame(); }
unsigned int ZT_Lobby_Neighbours::GetLobbyGameState() const { return Tolva_Lobby_System::GetGameState(); }
bool ZT_Lobby_Neighbours::IsLobbyGameInProgress() const { return Tolva_Lobby_System::IsGameInProgress(); }
bool ZT_Lobby_Neighbours::IsLobbyEndingGame() const { return Tolva_Lobby_System::IsEndingGame(); }
bool ZT_Lobby_Neighbours::AllowsJoinInProgress() const { return Tolva_Lobby_System::GetAllowJoinInProgress(); }
bool ZT_Lobby_Neighbours::IsJoiningGameInProgress() const { return Tolva_Lobby_System::IsJoiningGameInProgress(); }
bool ZT_Lobby_Neighbours::EngineCanStartGame() const { return Tolva_Lobby_System::CanStartGame(); }
int ZT_Lobby_Neighbours::GetVisibility() const { return Tolva_Lobby_System::GetVisibility(); }
// The reason is the engine lobby's error code, handed on as it is.
int ZT_Lobby_Neighbours::GetNetworkDisconnectReason() const { return Tolva_Lobby_System::GetErrorCode(); }
// Zero without a lobby, so a loop over GetPlayer up to this count simply does not run.
unsigned int ZT_Lobby_Neighbours::GetNumPlayers() const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    return pxLobby ? pxLobby->GetNumPlayers() : 0u;
}
// Leaves rxOut untouched when it returns false, whether the lobby or the player at that index is
// missing. Callers must test the result before they read the view.
bool ZT_Lobby_Neighbours::GetPlayer(unsigned int uIndex, ZT_Lobby_PlayerView& rxOut) const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxPlayer = pxLobby ? pxLobby->FindPlayerByIndex(uIndex) : nullptr;
    if (!pxPlayer)
        return false;
    ZT_Lobby_Neighbours_Local::FillView(*pxPlayer, rxOut);
    return true;
}
unsigned int ZT_Lobby_Neighbours::GetNumPlayersInTeam(unsigned int uTeam) const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    return pxLobby ? pxLobby->GetNumPlayersForTeam(uTeam) : 0u;
}
unsigned int ZT_Lobby_Neighbours::GetNumTeams() const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    return pxLobby ? pxLobby->GetNumTeams() : 0u;
}
// The engine lobby copies the name; no text leaves the team's name empty.
void ZT_Lobby_Neighbours::SetTeamName(unsigned int uTeam, wchar_t const* wszName) { Tolva_Lobby_System::SetTeamName(uTeam, wszName); }
unsigned int ZT_Lobby_Neighbours::GetLobbyAttribute(unsigned int uIndex) const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    // The lobby is tested before its data is read, and the index must be 0 to 4. Index 5 gives 0,
    // which a caller cannot tell from a stored 0.
    return pxLobby && uIndex < 5 ? pxLobby->GetData().xAttributes.auValues[uIndex] : 0u;
}
// Fills all 32 bytes in either case, so the caller need not clear the buffer first.
void ZT_Lobby_Neighbours::GetLobbyBinaryData(unsigned char (&raucOut)[32]) const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    if (pxLobby)
        std::memcpy(raucOut, pxLobby->GetData().xAttributes.aucBinaryData, sizeof(raucOut));
    else
        std::memset(raucOut, 0, sizeof(raucOut));
}
// Sends values and binary block together as one new set of attributes. To change one value, a
// caller must pass the current ones for the rest. Without a lobby the call does nothing.
void ZT_Lobby_Neighbours::SetLobbyAttributes(unsigned int const (&auValues)[5], unsigned char const (&aucBinary)[32])
{
    Tolva_Lobby* const pxLobby = Tolva_Lobby_System::GetLobby();
    if (!pxLobby)
        return;
    Tolva_Lobby_Attributes xAttributes;
    // The size comes from the destination, so the engine's value array must not grow beyond the
    // five values passed in.
    std::memcpy(xAttributes.auValues, auValues, sizeof(xAttributes.auValues));
    xAttributes.SetBinaryData(aucBinary);
    pxLobby->SetAttributes(xAttributes);
}
unsigned int ZT_Lobby_Neighbours::GetSearchSpace() const { return Tolva_Lobby_System::GetSearchSpace(); }
// A null puConnection reaches the engine as null, not as connection 0. ID and size are narrowed to
// unsigned short: with 16 bits, a size of 65546 would go out as 10, so callers must stay at or
// below 65535.
void ZT_Lobby_Neighbours::SendProjectMessage(unsigned int uID, void const* pData, unsigned int uSize, unsigned int const* puConnection)
{
    // The copy gives the engine a pointer to its own ID type. The 0 is a filler that is not passed
    // on.
    Tolva_ReliableConnectionID uConnection = puConnection ? *puConnection : 0u;
    Tolva_Lobby_System::SendProjectMessage(static_cast<unsigned short>(uID), pData, static_cast<unsigned short>(uSize),
                                           puConnection ? &uConnection : nullptr);
}
void ZT_Lobby_Neighbours::TellServerPlayerDisconnected(unsigned int uGuid) { ZT_Server::PlayerDisconnected(uGuid); }
void ZT_Lobby_Neighbours::LeaveLobby(int iReason) { Tolva_Lobby_System::LeaveLobby(iReason); }
// Sends the structure's raw memory, so its field layout is also the format other machines read. A
// change to the layout must be matched in FromBytes, which GetLocalProjectData and FillView use.
void ZT_Lobby_Neighbours::PublishLocalProjectData(ZT_Lobby_Player_Data const& rxData)
{
    unsigned char aucBytes[ZT_Lobby_Player_Data::kuBytes];
    std::memcpy(aucBytes, &rxData, sizeof(aucBytes));
    Tolva_Lobby_System::SetLocalPlayersProjectData(aucBytes);
}
// Gives default-constructed data when there is no lobby or no local player in it, so the result
// alone does not show which case applied.
ZT_Lobby_Player_Data ZT_Lobby_Neighbours::GetLocalProjectData() const
{
    Tolva_Lobby const* const pxLobby = Tolva_Lobby_System::GetLobby();
    Tolva_Lobby_Player const* const pxLocal = pxLobby ? pxLobby->GetLocalPlayer() : nullptr;
    if (!pxLocal)
        return ZT_Lobby_Player_Data();
    return ZT_Lobby_Player_Data::FromBytes(pxLocal->GetData().aucClientData, sizeof(pxLocal->GetData().aucClientData));
}

float ZT_Lobby_Neighbours::GetTime() const { return Tolva_Timers::GetServerAbsoluteTime(); }
float ZT_Lobby_Neighbours::GetFrameTime() const { return Tolva_Timers::GetFrameTime(); }
unsigned int ZT_Lobby_Neighbours::GetGameMode() const { return ZT_Settings::GetGameMode(); }
void ZT_Lobby_Neighbours::SetGameMode(unsigned int uMode) { ZT_Settings::SetGameMode(uMode); }
unsigned int ZT_Lobby_Neighbours::GetMinPlayers(unsigned int uMode) const { return ZT_GameMode::GetMinPlayers(uMode); }
// The map is identified by the settings' base mission hash; SetMapHash writes the same value.
unsigned int ZT_Lobby_Neighbours::GetMapHash() const { return ZT_Settings::GetBaseMissionHashID(); }
void ZT_Lobby_Neighbours::SetMapHash(unsigned int uHash) { ZT_Settings::SetBaseMissionHashID(uHash); }
// Asks the multiplayer game, while IsCoop below asks the settings. The two have different sources
// and should not be swapped for each other.
bool ZT_Lobby_Neighbours::IsCoopGame() const { return ZT_Multiplayer_Game::IsCOOPGame(); }
bool ZT_Lobby_Neighbours::IsCoop() const { return ZT_Settings::IsCoop(); }
bool ZT_Lobby_Neighbours::IsSoloSurvival() const { return ZT_Settings::IsSoloSurvival(); }
bool ZT_Lobby_Neighbours::IsCampaignCoop() const { return ZT_Settings::IsCampaignCoop(); }
bool ZT_Lobby_Neighbours::IsInAdversarialFE() const { return ZT_Settings::IsInAdversarialFE(); }
// Draws from the shared generator, so each call also moves on the sequence that its other users
// see.
unsigned int ZT_Lobby_Neighbours::DrawRandom() { return Tolva_Random::s_xSharedGenerator.GetIntBelow(0x7FFFFFFFu); }
// Takes a preset index, not a difficulty hash; IntToDifficulty does the conversion before the
// settings are changed.
void ZT_Lobby_Neighbours::SetDifficulty(unsigned int uIndex)
{
    ZT_Settings::s_xGame.SetDifficulty(ZT_Difficulty::IntToDifficulty(uIndex));
}
// Reads into a local first and applies it only when the read succeeds, so a refused block leaves
// the current settings as they were.
void ZT_Lobby_Neighbours::ApplyBinarySettings(unsigned char const (&aucBinary)[32])
{
    ZT_Lobby_BinaryData xData;
    if (xData.ReadFromBytes(aucBinary, sizeof(aucBinary)))
        ZT_Settings::s_xGame.FromBinaryData(xData);
}
void ZT_Lobby_Neighbours::GetLobbySettings(ZT_LobbySettings& rxOut) const { ZT_Settings::s_xGame.ToLobbyData(rxOut); }
void ZT_Lobby_Neighbours::ApplyLobbySettings(ZT_LobbySettings const& rxIn) { ZT_Settings::s_xGame.FromLobbyData(rxIn); }
