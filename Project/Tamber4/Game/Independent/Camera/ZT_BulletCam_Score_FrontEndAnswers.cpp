// The bullet-camera score's default front-end answer: a page request is
// active while the in-game front end holds queued page requests.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"

bool ZT_BulletCam_Score_Neighbours::IsFrontEndPageRequestActive() { return ZT_FrontEnd_InGame::IsPageRequestActive(); }
