// ZT_HUD_ShotScoreNeighbours' answers from the local player: a distance's
// long-shot rank.
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"

#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

unsigned int ZT_HUD_ShotScoreNeighbours::GetLongShotRank(float fDistance) { return ZT_Player::GetLongShotRank(fDistance); }
