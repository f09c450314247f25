#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Rewards_Neighbours.h"

#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"

#include <algorithm>

namespace ZT_FrontEnd_Rewards_Neighbours_Local
{
namespace
{
ZT_FrontEnd_Rewards_Neighbours* g_pxRewardsNeighbours = nullptr;
} // namespace
} // namespace ZT_FrontEnd_Rewards_Neighbours_Local

ZT_FrontEnd_Rewards_Neighbours& ZT_FrontEnd_Rewards_Neighbours::Get()
{
    static ZT_FrontEnd_Rewards_Neighbours s_xDefault;
    return ZT_FrontEnd_Rewards_Neighbours_Local::g_pxRewardsNeighbours ? *ZT_FrontEnd_Rewards_Neighbours_Local::g_pxRewardsNeighbours : s_xDefault;
}

void ZT_FrontEnd_Rewards_Neighbours::Set(ZT_FrontEnd_Rewards_Neighbours* pxNeighbours)
{
    ZT_FrontEnd_Rewards_Neighbours_Local::g_pxRewardsNeighbours = pxNeighbours;
}

int ZT_FrontEnd_Rewards_Neighbours::CalculateXPForRank(unsigned char ucRank) const
{
    return static_cast<int>(std::min(ZT_StatTracker::CalculateXPForRank(ucRank), 2000000000u));
}

bool ZT_FrontEnd_Rewards_Neighbours::IsCampaignEndSequence() const { return ZT_FrontEnd_InGame::IsCampaignEndSequence(); }

bool ZT_FrontEnd_Rewards_Neighbours::RewardBlueprintExists(unsigned int uReward) const
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_FrontEnd_LoadingScreen_Rewards::kuRewardType, uReward) != nullptr;
}

void ZT_FrontEnd_Rewards_Neighbours::SetLoaderContinue()
{
    Tolva_AsyncLoader::SetAutoFinish(true);
    Tolva_AsyncLoader::SetUserReadyToContinue(true);
}
