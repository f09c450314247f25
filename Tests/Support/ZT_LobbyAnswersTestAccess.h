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
};
