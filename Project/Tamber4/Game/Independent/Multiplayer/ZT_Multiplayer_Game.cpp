#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"

// The match's own names come first; the menus that read them are not built
// yet, so it has none to register.
void ZT_Multiplayer_Game::AddConsoleCmdsAndVars() { TOLVA_TRACED_CALL(ZT_GameMode_System::AddConsoleCmdsAndVars()); }

void ZT_Multiplayer_Game::RemoveConsoleCmdsAndVars() { ZT_GameMode_System::RemoveConsoleCmdsAndVars(); }
