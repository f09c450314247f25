// Neutral game hook of the lobby browser: the game makes no browser.
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Browser.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK Tolva_Lobby_Browser* Tolva_Lobby_Browser::Project_CreateLobbyBrowser() { return nullptr; }
