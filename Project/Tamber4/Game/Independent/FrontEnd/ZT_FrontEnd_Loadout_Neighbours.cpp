/*
 * Answers the loadout page's questions about the game by passing them on to the player profile,
 * the item type store, the statistics tracker, the localised texts and other systems. Callers
 * reach these answers through Get, which picks the installed object if there is one and a built-in
 * default otherwise. Set changes that choice for later Get calls. Lookups that can fail are turned
 * into plain results here, such as category 0 or a null text, so the page needs no knowledge of
 * the systems behind them.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Loadout_Neighbours.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_PlayerProgress.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

namespace ZT_FrontEnd_Loadout_Neighbours_Local
{
namespace
{
// Not owned: nothing here deletes it, so an installed object must stay alive until another Set
// call replaces it.
ZT_FrontEnd_Loadout_Neighbours* g_pxLoadoutNeighbours = nullptr;
constexpr unsigned int kuLoadoutMenuTextSheet = 0x0033155Fu;
} // namespace
} // namespace ZT_FrontEnd_Loadout_Neighbours_Local

ZT_FrontEnd_Loadout_Neighbours& ZT_FrontEnd_Loadout_Neighbours::Get()
{
    // Constructed on the first call, even while a replacement is installed, because the static is
    // declared ahead of the choice.
    static ZT_FrontEnd_Loadout_Neighbours s_xDefault;
    return ZT_FrontEnd_Loadout_Neighbours_Local::g_pxLoadoutNeighbours ? *ZT_FrontEnd_Loadout_Neighbours_Local::g_pxLoadoutNeighbours
                                                                       : s_xDefault;
}

void ZT_FrontEnd_Loadout_Neighbours::Set(ZT_FrontEnd_Loadout_Neighbours* pxNeighbours)
{
    // A reference obtained from Get before this call keeps pointing at the earlier object.
    ZT_FrontEnd_Loadout_Neighbours_Local::g_pxLoadoutNeighbours = pxNeighbours;
}

ZT_PlayerProfile_Items& ZT_FrontEnd_Loadout_Neighbours::GetProfileItems() { return ZT_Player::s_xPlayerProfile.GetItems(); }

ZT_PlayerProfile_PlayerProgress& ZT_FrontEnd_Loadout_Neighbours::GetProgress() { return ZT_Player::s_xPlayerProfile.GetPlayerProgress(); }

// Not virtual, but it goes through the virtual GetProgress, so a replacement changes this answer
// by supplying its own progress object.
bool ZT_FrontEnd_Loadout_Neighbours::IsItemAvailable(unsigned int uItem) { return GetProgress().IsItemAvailable(uItem); }

void ZT_FrontEnd_Loadout_Neighbours::OpenPurchasePrompt(void (*pfnOnConfirm)(), unsigned int uTextHash)
{
    ZT_GUIMenu_MessageBox_Confirm& rxBox = ZT_GUIMenu_MessageBox_Confirm::Get();
    rxBox.OpenConfirmExecute(pfnOnConfirm, nullptr, 8, false, uTextHash);
}

Tolva_Blueprint const* ZT_FrontEnd_Loadout_Neighbours::GetCharacterPerkBP(unsigned int uTier, unsigned int uSkill) const
{
    return ZT_PlayerProfile_PlayerProgress::GetCharacterPerkBP(uTier, uSkill);
}

unsigned int ZT_FrontEnd_Loadout_Neighbours::GetDifficultyHash() const { return ZT_Settings::GetDifficulty().GetDifficultyHashID(); }

int ZT_FrontEnd_Loadout_Neighbours::GetBackToMenu() const { return ZT_FrontEnd::GetBackToMenu(); }

unsigned int ZT_FrontEnd_Loadout_Neighbours::GetItemCategory(unsigned int uItem) const
{
    // Item 0 is not looked up. Both it and an unknown item give category 0, so the result alone
    // cannot tell them from a type whose category is numbered 0.
    ZT_ItemType const* const pxType = uItem ? ZT_ItemTypeStore::GetItemType(uItem) : nullptr;
    return pxType ? static_cast<unsigned int>(pxType->GetCategory()) : 0u;
}

wchar_t const* ZT_FrontEnd_Loadout_Neighbours::GetMenuText(unsigned int uTextHash) const
{
    using namespace ZT_FrontEnd_Loadout_Neighbours_Local;
    // Validity is checked first so that a missing text comes back as null; callers must test for
    // that before using the string.
    return Tolva_HashedLocalisedText::IsValidString(kuLoadoutMenuTextSheet, uTextHash)
               ? Tolva_HashedLocalisedText::GetString(kuLoadoutMenuTextSheet, uTextHash)
               : nullptr;
}

Tolva_Value const* ZT_FrontEnd_Loadout_Neighbours::FindStatistic(unsigned int uScope, unsigned int uStat, unsigned int uLevel,
                                                                 unsigned int uAttribute, Tolva_Value const* pxAttributeValue) const
{
    // Without a value there is no filter, and uAttribute is ignored.
    if (!pxAttributeValue)
        return Shared_StatTracker::GetStatistic(static_cast<int>(uScope), uStat, uLevel);
    // The bag holds a single attribute and value pair and lives just for this lookup.
    Shared_StatTracker_EventAttributeData xBag;
    xBag.AddAttribute(uAttribute, *pxAttributeValue, true);
    return Shared_StatTracker::GetStatistic(static_cast<int>(uScope), uStat, xBag, uLevel);
}

float ZT_FrontEnd_Loadout_Neighbours::GetFrameTime() const { return Tolva_Timers::GetFrameTime(); }
