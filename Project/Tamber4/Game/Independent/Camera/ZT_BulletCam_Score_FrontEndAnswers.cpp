// The bullet-camera score's default front-end answers: a page request is
// active while the in-game front end holds queued page requests, and an
// instant tutorial shows while the HUD's tutorial notices store one.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam_Score_System.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"

bool ZT_BulletCam_Score_Neighbours::IsFrontEndPageRequestActive() { return ZT_FrontEnd_InGame::IsPageRequestActive(); }

// An instant tutorial is on screen while its viewer page keeps it stored.
bool ZT_BulletCam_Score_Neighbours::IsInstantTutorialShowing() { return ZT_HUD_NotificationPolicy_Tutorial::GetInstantTutorialID() != 0; }
