#include "Project/Tamber4/Game/Apple/Rewards/ZT_Apple_Rewards.h"

#include "Tolva/Apple/Backend/Tolva_Apple_GameCenter.h"

bool ZT_Apple_Rewards::UnlockReward(char const* szIdentifier, bool bShowBanner)
{
    if (!szIdentifier || !*szIdentifier)
        return false;
    return UnlockGameCenterAchievementObjC(szIdentifier, bShowBanner);
}
