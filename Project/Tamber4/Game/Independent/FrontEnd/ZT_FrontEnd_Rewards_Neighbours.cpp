/*
 * Forwards the rewards panel's questions to the statistics, blueprint, text, image, sound and
 * loader systems, and turns a missing item into a plain value the panel can test, such as 0, -1,
 * null or false. Callers go through Get, which hands out the object given to Set or a built-in
 * default. PopReward takes rewards out of the end-of-game statistics one at a time, and the ID and
 * type it yields are what FillRewardCard needs to find the blueprint and choose the icon. A handle
 * from PlaySound goes back into IsSoundPlaying and StopSound, with -1 meaning no sound throughout.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Rewards_Neighbours.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_EndGame_Stats.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Multiplayer.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_States.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"

#include <algorithm>

namespace ZT_FrontEnd_Rewards_Neighbours_Local
{
namespace
{
// Not owned: nothing here deletes it, so whoever installs an object must keep it alive until
// another Set call replaces it.
ZT_FrontEnd_Rewards_Neighbours* g_pxRewardsNeighbours = nullptr;
constexpr unsigned int kuRewardsSoundGroup = 999;

using RewardsPanel = ZT_FrontEnd_LoadingScreen_Rewards;

// The card's icon: a small icon, the counted icon of a statistic's total,
// an item's tile, or none.
unsigned int RewardCardIcon(Tolva_Blueprint const& rxReward, unsigned int uReward, unsigned int uType,
                            ZT_FrontEnd_Rewards_Neighbours const& rxWorld)
{
    // The reward's type decides where the icon hash comes from. Types without a case give 0, the
    // same value as a blueprint that lacks the parameter.
    switch (uType)
    {
    case 3:
    case 5:
    case 9:
    case 13: return rxReward.GetParameterAsHash(RewardsPanel::kuRewardSmallIconParam, 0);
    case 4:
    {
        // For this type the reward ID is also the statistic's name. The total is added to the base
        // parameter hash, so a total of 3 reads the parameter kuRewardCountedIconParam + 3. A
        // total of 0 or less gives no icon, which also keeps a negative number out of the unsigned
        // sum.
        int const iTotal = rxWorld.GetStatisticTotal(uReward);
        return iTotal > 0 ? rxReward.GetParameterAsHash(RewardsPanel::kuRewardCountedIconParam + static_cast<unsigned int>(iTotal), 0) : 0u;
    }
    case 8:
    {
        // Two steps: the reward names an item, and the item's own blueprint names the tile. If
        // either is missing the icon is 0.
        unsigned int const uItem = rxReward.GetParameterAsHash(RewardsPanel::kuRewardItemParam, 0);
        Tolva_Blueprint const* const pxItem = uItem ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_FrontEnd_Loadout::kuItemType, uItem) : nullptr;
        return pxItem ? pxItem->GetParameterAsHash(RewardsPanel::kuItemIconTileParam, 0) : 0u;
    }
    default: return 0;
    }
}
} // namespace
} // namespace ZT_FrontEnd_Rewards_Neighbours_Local

ZT_FrontEnd_Rewards_Neighbours& ZT_FrontEnd_Rewards_Neighbours::Get()
{
    // Built on the first call and kept for the rest of the run, so the default's sound count and
    // root menu survive while another object is installed.
    static ZT_FrontEnd_Rewards_Neighbours s_xDefault;
    return ZT_FrontEnd_Rewards_Neighbours_Local::g_pxRewardsNeighbours ? *ZT_FrontEnd_Rewards_Neighbours_Local::g_pxRewardsNeighbours : s_xDefault;
}

void ZT_FrontEnd_Rewards_Neighbours::Set(ZT_FrontEnd_Rewards_Neighbours* pxNeighbours)
{
    ZT_FrontEnd_Rewards_Neighbours_Local::g_pxRewardsNeighbours = pxNeighbours;
}

// ---- End-of-game statistics -------------------------------------------------------------

int ZT_FrontEnd_Rewards_Neighbours::GetTotalXP() const { return Shared_StatTracker::GetTotalStatisticAsInt(uZT_STAT_XP, 0); }
int ZT_FrontEnd_Rewards_Neighbours::GetEarnedXP() const { return ZT_FrontEnd::GetEndGameStats().GetExperience(); }
// The statistics keep the rank the level started at in the player index.
unsigned char ZT_FrontEnd_Rewards_Neighbours::GetStartRank() const { return ZT_FrontEnd::GetEndGameStats().GetPlayerIndex(); }

bool ZT_FrontEnd_Rewards_Neighbours::PopReward(unsigned int& ruReward, unsigned int& ruType, int& riValue, int& riCount)
{
    // The outputs are filled from xReward whether or not a reward was popped, so the caller must
    // test the return value before using them.
    ZT_EndGame_Reward_Data xReward;
    bool const bPopped = ZT_FrontEnd::GetEndGameStats().PopReward(xReward);
    ruReward = xReward.m_uRewardID;
    ruType = xReward.m_eRewardType;
    riValue = xReward.m_iValue;
    riCount = xReward.m_iCount;
    return bPopped;
}

int ZT_FrontEnd_Rewards_Neighbours::CalculateXPForRank(unsigned char ucRank) const
{
    // Caps the unsigned threshold below the largest int, 2147483647, before the cast. A threshold
    // of 4294967295 becomes 2000000000 here instead of turning into -1.
    return static_cast<int>(std::min(ZT_StatTracker::CalculateXPForRank(ucRank), 2000000000u));
}

bool ZT_FrontEnd_Rewards_Neighbours::IsCampaignEndSequence() const { return ZT_FrontEnd_InGame::IsCampaignEndSequence(); }

// ---- Reward blueprints --------------------------------------------------------------------

bool ZT_FrontEnd_Rewards_Neighbours::RewardBlueprintExists(unsigned int uReward) const
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(ZT_FrontEnd_LoadingScreen_Rewards::kuRewardType, uReward) != nullptr;
}

void ZT_FrontEnd_Rewards_Neighbours::FillRewardCard(unsigned int uReward, unsigned int uType, ZT_FrontEnd_LoadingScreen_Rewards::Card& rxCard) const
{
    using Panel = ZT_FrontEnd_LoadingScreen_Rewards;
    Tolva_Blueprint const* const pxReward = Tolva_Blueprint_System::GetBlueprintByHashID(Panel::kuRewardType, uReward);
    // The card keeps its previous contents when the blueprint is missing, so a caller that reuses
    // a card must reset it first.
    if (!pxReward)
        return;
    rxCard.uName = pxReward->GetParameterAsHash(Panel::kuRewardNameParam, 0);
    rxCard.uText = pxReward->GetParameterAsHash(Panel::kuRewardTextParam, 0);
    // A reward without its own sheet falls back to the default one; the name and text hashes fall
    // back to 0.
    rxCard.uSheet = pxReward->GetParameterAsHash(Panel::kuRewardSheetParam, Panel::kuDefaultRewardSheet);
    // Passing *this sends the statistic lookup through the virtual GetStatisticTotal, so a derived
    // class that overrides it also decides the counted icon.
    rxCard.uIcon = ZT_FrontEnd_Rewards_Neighbours_Local::RewardCardIcon(*pxReward, uReward, uType, *this);
}

int ZT_FrontEnd_Rewards_Neighbours::GetStatisticTotal(unsigned int uStatistic) const
{
    return Shared_StatTracker::GetTotalStatisticAsInt(uStatistic, 0);
}

// ---- Images and texts ---------------------------------------------------------------------

bool ZT_FrontEnd_Rewards_Neighbours::ShowTile(unsigned int uTile)
{
    Tolva_TiledTextureInfo xTile;
    // The hash is tried as a tile first and as a whole texture second, so a hash known to both
    // shows the tile.
    if (uTile != 0 && Tolva_TiledTextureManagement::GetTileInfoByHash(uTile, xTile))
    {
        Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(xTile));
        return true;
    }
    // A zero hash skips the texture lookup and takes the same path as an unknown one: false, with
    // the current image left as it was.
    int const iTexture = uTile ? Tolva_Texture_Management::GetIndexFromHashID(uTile) : -1;
    if (iTexture < 0)
        return false;
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(iTexture));
    return true;
}

bool ZT_FrontEnd_Rewards_Neighbours::ShowRankIcon(unsigned char ucRank) { return ZT_FrontEnd_Multiplayer::PopulateGUIRankImageWithRankIcon(ucRank); }
void ZT_FrontEnd_Rewards_Neighbours::ShowBlankImage() { ZT_FrontEnd_Multiplayer::PopulateGUIRankImageWithBlank(); }
unsigned int ZT_FrontEnd_Rewards_Neighbours::GetRankLargeIconHash(unsigned char ucRank) const { return ZT_StatTracker::GetRankLargeIconHash(ucRank); }
unsigned int ZT_FrontEnd_Rewards_Neighbours::GetRankNameHash(unsigned char ucRank) const { return ZT_StatTracker::GetRankNameHash(ucRank); }

wchar_t const* ZT_FrontEnd_Rewards_Neighbours::GetText(unsigned int uSheet, unsigned int uText) const
{
    // Validity is tested before the string is fetched, so a missing text reaches the caller as
    // null, which it must handle.
    return Tolva_HashedLocalisedText::IsValidString(uSheet, uText) ? Tolva_HashedLocalisedText::GetString(uSheet, uText) : nullptr;
}

// ---- Sound events ---------------------------------------------------------------------------

int ZT_FrontEnd_Rewards_Neighbours::PlaySound(unsigned int uEvent, bool bKeepHandle)
{
    // Counted before the event is looked up, so requests for unknown events are included in
    // GetSoundsPlayed.
    ++m_uSoundsPlayed;
    int iHandle = -1;
    // The handle's address is passed just when the caller wants to keep it. Otherwise, or when the
    // event isn't found, iHandle stays at -1, and StopSound and IsSoundPlaying take that as
    // nothing to do.
    if (Tolva_Sound_Event const* const pxEvent = Tolva_Sound_Event_Storage::FindEvent(uEvent))
        Tolva_Sound_Event_System::PlayEvent(pxEvent, bKeepHandle ? &iHandle : nullptr, nullptr, 1.0f,
                                            ZT_FrontEnd_Rewards_Neighbours_Local::kuRewardsSoundGroup, 1.0f);
    return iHandle;
}

void ZT_FrontEnd_Rewards_Neighbours::StopSound(int& riHandle)
{
    // The handle is reset to -1 afterwards, so a second call with the same variable does nothing.
    if (riHandle != -1)
        Tolva_Sound_Event_System::Stop(riHandle, -1.0f, true);
    riHandle = -1;
}

bool ZT_FrontEnd_Rewards_Neighbours::IsSoundPlaying(int iHandle) const { return iHandle != -1 && Tolva_Sound_Event_System::IsPlaying(iHandle); }

// ---- Continue --------------------------------------------------------------------------------

void ZT_FrontEnd_Rewards_Neighbours::SetLoaderContinue()
{
    Tolva_AsyncLoader::SetAutoFinish(true);
    Tolva_AsyncLoader::SetUserReadyToContinue(true);
}

float ZT_FrontEnd_Rewards_Neighbours::GetAutoContinueSeconds() const { return ZT_FrontEnd_States::LoadingFrontEnd().GetTimeOut(); }
bool ZT_FrontEnd_Rewards_Neighbours::IsSinglePlayer() const { return ZT_Settings::s_bIsSinglePlayer; }
