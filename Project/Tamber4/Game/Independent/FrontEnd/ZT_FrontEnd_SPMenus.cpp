/*
 * Fans one call out to the registration functions of the individual menu and HUD pages, in a fixed
 * sequence. Some pages register commands and variables through two separate functions, others
 * through a single one, and a few here have commands only. No state is kept and no result is
 * returned, so nothing here guards against a second call; registering once is up to the caller.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CharacterSelect.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_MissionComplete.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MainPages.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MissionSelect.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SinglePlayer_Campaign.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SinglePlayer_CustomDifficulty.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SinglePlayer_Difficulty.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ScopePages.h"

void ZT_FrontEnd_SPMenus::AddCmdsAndVars()
{
    ZT_FrontEnd_MissionSelect::AddCmdsAndVars();
    ZT_FrontEnd_SinglePlayer_Campaign::AddCommands();
    ZT_FrontEnd_SinglePlayer_Campaign::AddVariables();
    ZT_FrontEnd_SinglePlayer_Difficulty::AddCommands();
    ZT_FrontEnd_SinglePlayer_Difficulty::AddVariables();
    ZT_FrontEnd_SinglePlayer_CustomDifficulty::AddCommands();
    ZT_FrontEnd_SinglePlayer_CustomDifficulty::AddVariables();
    ZT_FrontEnd_InGame_MissionComplete::AddCommands();
    ZT_FrontEnd_InGame_MissionComplete::AddVariables();
    ZT_FrontEnd_CharacterSelect::AddConsoleCmds();
    ZT_HUD_Scope::AddCommands();
    ZT_HUD_Scope::AddVariables();
    // The binoculars register commands only, while the scope above also has variables.
    ZT_HUD_Binoculars::AddCommands();
    ZT_FrontEnd_Main::AddCommands();
    ZT_FrontEnd_Start::AddConsoleCmdsAndVars();
    ZT_FrontEnd_NetworkError::AddCommands();
    ZT_FrontEnd_Coop::AddCommands();
    ZT_FrontEnd_Coop::AddVars();
}
