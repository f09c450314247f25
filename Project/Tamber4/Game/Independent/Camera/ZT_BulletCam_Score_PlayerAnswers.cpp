// ZT_BulletCam_Score_Neighbours' answers from the local player: a distance's
// long-shot rank.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"

#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

unsigned int ZT_BulletCam_Score_Neighbours::GetLongShotRank(float fDistance) { return ZT_Player::GetLongShotRank(fDistance); }
