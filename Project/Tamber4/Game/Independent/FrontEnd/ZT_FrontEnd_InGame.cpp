#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"

#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_Manager.h"

void ZT_FrontEnd_InGame::AddCommands() { ZT_HUD_Manager::AddCmdsAndVars(); }

void ZT_FrontEnd_InGame::RemoveCommandsAndVariables() { ZT_HUD_Manager::RemoveCmdsAndVars(); }
