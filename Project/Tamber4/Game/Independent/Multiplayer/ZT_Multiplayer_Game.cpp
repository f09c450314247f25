#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Core/Tolva_CallTrace.h"

// The match's own names come first; the menus that read them are not built
// yet, so it has none to register.
void ZT_Multiplayer_Game::AddConsoleCmdsAndVars() { TOLVA_TRACED_CALL(ZT_GameMode_System::AddConsoleCmdsAndVars()); }

void ZT_Multiplayer_Game::RemoveConsoleCmdsAndVars() { ZT_GameMode_System::RemoveConsoleCmdsAndVars(); }

void ZT_Multiplayer_Game::Update()
{
    if (!Tolva_Network::IsServer())
        return;
    if (ZT_GameMode* const pxMode = ZT_GameMode_System::GetGameMode(ZT_Settings::GetGameMode()))
        pxMode->ServerUpdate(Tolva_Timers::GetGameTime());
}
