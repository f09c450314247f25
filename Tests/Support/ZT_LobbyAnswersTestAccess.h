#pragma once
// Puts a lobby in place as a client that joined it would hold it, for the
// game's tests of what the game reads from the engine lobby.
//
//   ZT_LobbyAnswersTestAccess::HoldJoined(new Tolva_TestLobby(...));
//   ...
//   Tolva_Lobby_System::Test_Reset();   // deletes the lobby held
//
// Threads: test main thread only.
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"

struct ZT_LobbyAnswersTestAccess
{
    static void HoldJoined(Tolva_Lobby* pxLobby)
    {
        Tolva_Lobby_System::s_pxLobby = pxLobby;
        Tolva_Lobby_System::s_eLobbyState = TOLVA_LOBBY_STATE_PREGAME;
    }
    static void SetState(TOLVA_LOBBY_STATE eState) { Tolva_Lobby_System::s_eLobbyState = eState; }
    static void SetInitialised(bool bOn) { Tolva_Lobby_System::s_bInitialised = bOn; }
    static void SetErrorCode(int iReason) { Tolva_Lobby_System::s_iNetworkDisconnectReason = iReason; }
    // A player who joined with that guid (its connection and player id
    // follow from it: guid - 100 and its low byte); client data zero.
    static Tolva_Lobby_PlayerData JoinedPlayerData(unsigned int uGuid)
    {
        Tolva_Lobby_PlayerData xData;
        xData.uConnectionID = uGuid - 100;
        xData.aucPlayerID[0] = static_cast<unsigned char>(uGuid);
        xData.uGuid = uGuid;
        xData.ucGuidAssigned = 1;
        return xData;
    }
};
