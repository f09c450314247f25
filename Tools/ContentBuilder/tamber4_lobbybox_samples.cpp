/*
 * Fills one English text table in a single call, taking most keys from constants the lobby classes
 * declare, so the strings stay filed under the ids those classes hold.
 */
#include "Tools/ContentBuilder/tamber4_lobbybox_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/Tolva_GUIMenu_MessageBox_Lobby.h"

namespace Tamber4_LobbyBoxSamples
{
void WriteTexts(Tolva_Chunk_Stream& out)
{
    using State = Tolva_GUIMenu_MessageBox_Lobby_State;
    // The state texts look up their key by lobby state, so renumbering the states needs no edit
    // here. The password and idle strings each carry one %d for the seconds, which a rewording has
    // to keep. The last two keys are bare hashes, so searching for a name won't lead to their
    // strings.
    Tolva_Chunk_HashedLocalisedText::Create(
        out, kuTolva_LobbyBox_TextTable, TOLVA_LANGUAGE_ENGLISH, "Lobby",
        {{Tolva_GetHashID("Unified_Error_12001"), L"The connection to the lobby was lost."},
         {State::kauStateText[TOLVA_LOBBY_STATE_CREATING], L"Creating lobby..."},
         {State::kauStateText[TOLVA_LOBBY_STATE_JOINING_WAITFORCONNECTION], L"Joining lobby..."},
         {State::kauStateText[TOLVA_LOBBY_STATE_MIGRATING_HOSTLOST], L"Finding a new host..."},
         {State::kauStateText[TOLVA_LOBBY_STATE_WAITINGFORPLAYERS], L"Starting the game..."},
         {State::kauStateText[TOLVA_LOBBY_STATE_ENDINGGAME], L"Ending the game..."},
         {State::kauStateText[TOLVA_LOBBY_STATE_TERMINATING], L"Leaving the lobby..."},
         {Tolva_GUIMenu_MessageBox_Lobby_Password::kuText, L"This lobby needs a password (%d s left)"},
         {Tolva_GUIMenu_MessageBox_Lobby_Idle::kuText, L"You seem to be away: removed in %d s"},
         {0x16CB9D3Fu, L"A new host has taken over the lobby"},
         {0x80F3142Eu, L"Automatching is off"}});
}
} // namespace Tamber4_LobbyBoxSamples
