// The rewards panel's continue: whether the campaign goes on to the mission
// after the one just finished, and the root menu the front end opens then.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Rewards_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_MissionComplete.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Lobby2.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"

bool ZT_FrontEnd_Rewards_Neighbours::ShouldContinueToNextMission() const
{
    // Each test can refuse on its own; the level's result is looked at after the mode,
    // single-player and lobby tests have passed.
    if (ZT_Settings::GetGameMode() != GAMEMODE_CAMPAIGN || !ZT_Settings::s_bIsSinglePlayer || ZT_FrontEnd_Lobby2::IsRequested())
        return false;
    if (!ZT_Game::GetFinishingPlayingState()->IsSuccess() || ZT_FrontEnd_InGame_MissionComplete::WasManualExit())
        return false;
    ZT_Levels_Filter const* const pxFilter = ZT_Levels::GetActiveLevelsFilter(GAMEMODE_CAMPAIGN);
    unsigned int const uMission = ZT_Settings::GetBaseMissionHashID();
    // No active filter or a zero mission hash gives -1, the same as a mission the filter doesn't
    // hold.
    int const iIndex = pxFilter && uMission ? pxFilter->Find(uMission) : -1;
    // A non-negative index also proves pxFilter non-null. With 10 levels, index 8 gives 9 < 10 and
    // continues, while the last, index 9, gives 10 < 10 and doesn't.
    return iIndex >= 0 && static_cast<unsigned int>(iIndex) + 1 < pxFilter->GetNumLevels();
}

void ZT_FrontEnd_Rewards_Neighbours::SetRootMenu(unsigned int uMenu)
{
    // The copy answers GetRootMenu; the call below is what changes the front end's own menu.
    m_uRootMenu = uMenu;
    ZT_FrontEnd::SetRootMenu(uMenu);
}
