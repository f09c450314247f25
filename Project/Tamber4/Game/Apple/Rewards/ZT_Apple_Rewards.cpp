/*
 * Passes unlock requests to Game Center by identifier and looks reward names up by index. Neither
 * call checks the initialised flag.
 */
#include "Project/Tamber4/Game/Apple/Rewards/ZT_Apple_Rewards.h"

#include "Tolva/API/Backend/Tolva_Backend_Rewards.h"
#include "Tolva/Apple/Backend/Tolva_Apple_GameCenter.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"

bool ZT_Apple_Rewards::UnlockReward(char const* szIdentifier, bool bShowBanner)
{
    if (!szIdentifier || !*szIdentifier)
        return false;
    return UnlockGameCenterAchievementObjC(szIdentifier, bShowBanner);
}

wchar_t const* ZT_Apple_Rewards::GetRewardName(unsigned int uIndex)
{
    // An index of 85 or more gives null without asking the backend, and a null identifier is never
    // hashed.
    char const* szIdentifier = uIndex < kuNumRewards ? Tolva_Backend_Rewards::GetRewardNameFromIndex(uIndex) : nullptr;
    return szIdentifier ? Tolva_HashedLocalisedText::FindStringOnAnyPage(Tolva_GetHashID(szIdentifier)) : nullptr;
}
