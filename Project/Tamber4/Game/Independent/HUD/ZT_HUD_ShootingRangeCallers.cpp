// What drives the shooting range's HUD by default: the statistics' range
// sessions (start, result, end, the result screen), range scores and
// end-of-range totals, the player's bullets striking a range target's board,
// and the weapon swaps of the equipment input and the radial menu (the
// range's swap trigger; the radial menu's off-hand choice is also counted
// as statistics event 114).
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerHit_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_InputHandlerAdapter.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenu_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ShootingRangeSystem.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_SurvivalNeighbours.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

#include <climits>

void ZT_StatTracker_SurvivalNeighbours::AddRangeScore(unsigned int, unsigned int uScore, float fDistance)
{
    ZT_HUD_ShootingRangeSystem::AddScore(uScore > static_cast<unsigned int>(INT_MAX) ? INT_MAX : static_cast<int>(uScore), fDistance);
    ZT_HUD_ShootingRangeSystem::TargetRemoved();
}

void ZT_StatTracker_SurvivalNeighbours::SetRangeTotals(float fMissPenalty, float fDifficultyBonus)
{
    ZT_HUD_ShootingRangeSystem::SetMissPenalty(fMissPenalty);
    ZT_HUD_ShootingRangeSystem::SetDifficultyBonus(fDifficultyBonus);
}

void ZT_Ballistics_PlayerHit_Neighbours::AddPointOnShootingRangeWidget(Tolva_Vector_3 const& rxBullet, Tolva_Vector_3 const& rxTarget,
                                                                       Tolva_Matrix_3x3 const& rxOrientation, bool bSpecialHit)
{
    ZT_HUD_ShootingRangeSystem::AddPointOnShootingRangeWidget(rxBullet, rxTarget, rxOrientation, bSpecialHit);
}

// The statistics refuse a session type past practice before asking; a type
// that names no range is refused here too rather than stored.
void ZT_StatTracker_Neighbours::StartShootingRangeHUD(unsigned int uRangeType)
{
    if (uRangeType >= ZT_SHOOTING_RANGE_NOT_IN_USE)
    {
        Tolva_CommandConsole::Printf("Shooting range: a session of range type %u, which names no range; not started", uRangeType);
        return;
    }
    ZT_HUD_ShootingRangeSystem::PlayerStartedShootingRange(static_cast<ZT_SHOOTING_RANGE_TYPE>(uRangeType));
}

void ZT_StatTracker_Neighbours::ShowShootingRangeResult(int iHeadShots, int iOrganShots, int iMissed, int iFinalScore)
{
    ZT_HUD_ShootingRangeSystem::PlayerCompletedShootingRange(iHeadShots, iOrganShots, iMissed, iFinalScore);
}

void ZT_StatTracker_Neighbours::EndShootingRangeHUD(bool bResultsPending)
{
    if (bResultsPending)
        ZT_HUD_ShootingRangeSystem::HideRangeHUDDisplay();
    else
        ZT_HUD_ShootingRangeSystem::Shutdown();
}

void ZT_StatTracker_Neighbours::OpenShootingRangeResults()
{
    ZT_FrontEnd_InGame::RequestShootingRangeResultScreen();
    ZT_HUD_ShootingRangeSystem::SetShootingRangeResultIsOpen();
    using H = ZT_Actor_HUDHandler;
    for (H::OverlayType const eOverlay : {H::OVERLAY_HUD, H::OVERLAY_SCOPE, H::OVERLAY_BINOCULARS, H::OVERLAY_RADIAL_MENU})
        H::CloseOverlay(eOverlay);
}

void ZT_Equipment_InputNeighbours::NotifyShootingRangeSwap(unsigned int uItem) const
{
    ZT_HUD_ShootingRangeSystem::TriggerItemSwapTrigger(uItem);
}

void ZT_Actor_RadialMenu_Neighbours::TriggerItemSwap(unsigned int uTypeID) { ZT_HUD_ShootingRangeSystem::TriggerItemSwapTrigger(uTypeID); }

void ZT_Actor_RadialMenu_Neighbours::ReportItemStatistic(unsigned int uCategory)
{
    Shared_StatTracker_EventAttributeData const xBag(ZT_Equipment_InputHandlerAdapter::kuItemChoiceCategory, uCategory);
    Shared_StatTracker::HandleEvent(ZT_Equipment_InputHandlerAdapter::kuItemChoiceEvent, 1, xBag);
}
