// The front end's default profile answers: the profile-loading state's work
// at its start and end (the statistics tracker, the collectibles' catalogue,
// the ribbons and medals pages, save slot 0, the manual saves, the content
// on storage and the player's name), the title screen's clearing of the
// statistics and the player's name, and the player's initial-tutorial-section
// choice.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Catalogue.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

void ZT_FrontEnd_Neighbours::BeginProfileLoad()
{
    ZT_StatTracker::Shutdown();
    ZT_FrontEnd_Collectibles::Shutdown();
    ZT_FrontEnd_Medals::Free();
    ZT_FrontEnd_Ribbons::Free();
    // Slot 0's last error is not carried into this load.
    if (ZT_SaveGame_Slot* const pxSlot0 = ZT_SaveGame::GetSlot(0))
        pxSlot0->SetError(ZT_LOADSAVE_ERROR_NONE);
    ZT_SaveGame::LoadSlot(0);
    ZT_SaveGame::ResetManualSaves();
    ZT_SaveGame::EnumerateContentOnStorage();
    ZT_PlayerProfile::LoadCurrentPlayerName();
}

void ZT_FrontEnd_Neighbours::EndProfileLoad()
{
    ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().CalculateNumOfCollectiblesFound();
    ZT_FrontEnd_Collectibles::Initialise();
    ZT_StatTracker::Initialise();
    ZT_FrontEnd_Medals::Initialise();
    ZT_FrontEnd_Ribbons::Initialise();
}

void ZT_FrontEnd_Neighbours::ClearStatistics() { Shared_StatTracker::ClearAllStatistics(); }

void ZT_FrontEnd_Neighbours::ClearLocalPlayerName() { ZT_PlayerProfile::ClearLocalPlayerName(); }

void ZT_FrontEnd_Neighbours::SetInitialTutorialChoice(bool bChoice) { ZT_Player::s_bInitialTutorialSectionChoice = bChoice; }
