// What drives the shooting range's HUD by default: the statistics' range
// scores and end-of-range totals, and the player's bullets striking a
// range target's board.
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerHit_Neighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_ShootingRangeSystem.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_SurvivalNeighbours.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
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
                                                                       Tolva_Vector_3 const& rxForward, bool bSpecialHit)
{
    Tolva_Matrix_3x3 xOrientation;
    Tolva_Maths::OrientationFromDirection(xOrientation, rxForward);
    ZT_HUD_ShootingRangeSystem::AddPointOnShootingRangeWidget(rxBullet, rxTarget, xOrientation, bSpecialHit);
}
