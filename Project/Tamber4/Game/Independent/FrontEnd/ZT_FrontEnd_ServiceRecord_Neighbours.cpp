/*
 * Answers the questions the service record pages put to the rest of the game, mostly by passing
 * each call on to one static system or to the player profile. Callers reach the answers through
 * Get, which gives the object installed with Set or else a built-in default, so a replacement can
 * override the virtual methods without the pages knowing. Missing things come back as null or
 * false and leave the picture or dialogue as it was. The dialogue methods share a handle that the
 * caller owns, and the career formatter turns a filtered statistic into wide text in the caller's
 * buffer.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord_Neighbours.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CareerStats.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Catalogue.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_TopDownMapControlMap.h"
#include "Project/Tamber4/Game/Independent/GUIMenu/ZT_GUIMenu_MessageBoxes.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"
#include "Tolva/Independent/Rewards/Tolva_Rewards_System.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_Storage.h"
#include "Tolva/Independent/Sound/Dialogue/Tolva_Dialogue_System.h"

namespace ZT_FrontEnd_ServiceRecord_Neighbours_Local
{
namespace
{
// Not owned. Null means that Get answers with its default object.
ZT_FrontEnd_ServiceRecord_Neighbours* g_pxServiceRecordNeighbours = nullptr;
} // namespace
} // namespace ZT_FrontEnd_ServiceRecord_Neighbours_Local

// The default is built on the first call, even when a replacement is installed. A reference kept
// across a call to Set goes on naming the earlier object, so fetch it again after a change.
ZT_FrontEnd_ServiceRecord_Neighbours& ZT_FrontEnd_ServiceRecord_Neighbours::Get()
{
    static ZT_FrontEnd_ServiceRecord_Neighbours s_xDefault;
    using namespace ZT_FrontEnd_ServiceRecord_Neighbours_Local;
    return g_pxServiceRecordNeighbours ? *g_pxServiceRecordNeighbours : s_xDefault;
}

// Stores the pointer only. The installed object must stay alive until Set is called again, with
// null or with another object.
void ZT_FrontEnd_ServiceRecord_Neighbours::Set(ZT_FrontEnd_ServiceRecord_Neighbours* pxNeighbours)
{
    ZT_FrontEnd_ServiceRecord_Neighbours_Local::g_pxServiceRecordNeighbours = pxNeighbours;
}

// uAttribute counts only when a value comes with it; without one the lookup is unfiltered.
Tolva_Value const* ZT_FrontEnd_ServiceRecord_Neighbours::GetStatistic(int iScope, unsigned int uStat, unsigned int uAttribute,
                                                                      Tolva_Value const* pxAttributeValue) const
{
    if (!pxAttributeValue)
        return Shared_StatTracker::GetStatistic(iScope, uStat, 0);
    // The filter is a bag with this one attribute in it, built for the single lookup.
    Shared_StatTracker_EventAttributeData xBag;
    xBag.AddAttribute(uAttribute, *pxAttributeValue, true);
    return Shared_StatTracker::GetStatistic(iScope, uStat, xBag, 0);
}

// Asks about the total scope, the same one SetTotalViewed marks, so the two methods agree on which
// mark they mean.
bool ZT_FrontEnd_ServiceRecord_Neighbours::IsTotalViewed(unsigned int uStat) const
{
    return Shared_StatTracker::HasStatisticBeenViewed(uStat, kiTotalScope, 0);
}

void ZT_FrontEnd_ServiceRecord_Neighbours::SetTotalViewed(unsigned int uStat) { Shared_StatTracker::SetStatisticViewed(true, uStat, kiTotalScope, 0); }

// The pair is checked before the string is fetched, so an unknown text reaches the caller as null
// and has to be tested for.
wchar_t const* ZT_FrontEnd_ServiceRecord_Neighbours::GetText(unsigned int uPage, unsigned int uText) const
{
    return Tolva_HashedLocalisedText::IsValidString(uPage, uText) ? Tolva_HashedLocalisedText::GetString(uPage, uText) : nullptr;
}

bool ZT_FrontEnd_ServiceRecord_Neighbours::ShowTexture(unsigned int uTextureHash)
{
    int const iTexture = Tolva_Texture_Management::GetIndexFromHashID(uTextureHash);
    // A negative index means that no texture has this hash. The callback is then not called, so a
    // caller can try another picture after a false result.
    if (iTexture < 0)
        return false;
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(iTexture));
    return true;
}

bool ZT_FrontEnd_ServiceRecord_Neighbours::ShowTile(unsigned int uTileHash)
{
    Tolva_TiledTextureInfo xTile;
    // Hash 0 counts as no tile and is refused before the lookup. xTile is used only after the
    // lookup has succeeded.
    if (uTileHash == 0 || !Tolva_TiledTextureManagement::GetTileInfoByHash(uTileHash, xTile))
        return false;
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(xTile));
    return true;
}

unsigned int ZT_FrontEnd_ServiceRecord_Neighbours::GetGameModeOfBlueprint(unsigned int uHash) const
{
    return ZT_GameMode_System::FindGameModeByBPHash(uHash);
}

bool ZT_FrontEnd_ServiceRecord_Neighbours::IsAnyCollectableNew() const
{
    return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().IsAnyCollectableNew();
}

unsigned int ZT_FrontEnd_ServiceRecord_Neighbours::GetRewardCount() const { return Tolva_Rewards_System::Project_GetNumberOfRewards(); }

bool ZT_FrontEnd_ServiceRecord_Neighbours::IsRewardUnlocked(unsigned int uIndex) const { return Tolva_Rewards_System::Platform_IsRewardUnlocked(uIndex); }

wchar_t const* ZT_FrontEnd_ServiceRecord_Neighbours::GetRewardName(unsigned int uIndex) const { return Tolva_Rewards_System::Platform_GetRewardName(uIndex); }

wchar_t const* ZT_FrontEnd_ServiceRecord_Neighbours::GetRewardDescription(unsigned int uIndex) const
{
    return Tolva_Rewards_System::Platform_GetRewardDescription(uIndex);
}

// Gives a hash and draws nothing; the caller chooses the locked or unlocked picture through
// bUnlocked, which is not checked against IsRewardUnlocked.
unsigned int ZT_FrontEnd_ServiceRecord_Neighbours::GetRewardIcon(unsigned int uIndex, bool bUnlocked) const
{
    return bUnlocked ? Tolva_Rewards_System::Platform_GetRewardIconHashID(uIndex) : Tolva_Rewards_System::Platform_GetRewardLockedIconHashID(uIndex);
}

// Reads the player profile, whereas IsRewardUnlocked asks the platform; the two records are
// separate sources.
bool ZT_FrontEnd_ServiceRecord_Neighbours::IsProfileAchievementUnlocked(unsigned int uIndex) const
{
    return ZT_Player::s_xPlayerProfile.GetAchievements().IsAchievementUnlocked(uIndex);
}

unsigned int ZT_FrontEnd_ServiceRecord_Neighbours::GetInstantTutorial() const { return ZT_HUD_NotificationPolicy_Tutorial::GetInstantTutorialID(); }

// Clearing is done by storing identifier 0, so 0 has to stay unused as a tutorial's identifier.
void ZT_FrontEnd_ServiceRecord_Neighbours::ClearInstantTutorial() { ZT_HUD_NotificationPolicy_Tutorial::SetInstantTutorialID(0); }

unsigned int ZT_FrontEnd_ServiceRecord_Neighbours::GetUserRequestedTutorial() const
{
    return ZT_HUD_NotificationPolicy_Tutorial::GetUserRequestedTutorialID();
}

void ZT_FrontEnd_ServiceRecord_Neighbours::JumpedToUserRequestedTutorial() { ZT_HUD_NotificationPolicy_Tutorial::HandleJumpToTutorialViewer(); }

// Hands out the live settings of the profile, so a change made through the reference takes effect
// there at once. Nothing is saved here.
ZT_GeneralGameSettings& ZT_FrontEnd_ServiceRecord_Neighbours::GetGeneralSettings() { return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings(); }

void ZT_FrontEnd_ServiceRecord_Neighbours::ReduceNumNewCollectibles() { ZT_FrontEnd_Collectibles::ReduceNumNewCollectibles(); }

void ZT_FrontEnd_ServiceRecord_Neighbours::OpenPage(unsigned int uPage) { Tolva_GUIMenu_System::OpenMenuPage(uPage, true, true); }

bool ZT_FrontEnd_ServiceRecord_Neighbours::PlayDialogue(unsigned int uEvent, int& riHandle)
{
    // Looked up before anything is stopped: an unknown event leaves the current dialogue playing
    // and riHandle unchanged.
    Tolva_Dialogue_Event const* const pxEvent = Tolva_Dialogue_Storage::FindEvent(uEvent);
    if (!pxEvent)
        return false;
    // Whatever the handle still plays ends first, so one handle never stands for two dialogues
    // started here.
    StopDialogue(riHandle);
    Tolva_Dialogue_PlayEventParams xParams;
    xParams.m_pxEvent = pxEvent;
    // The address is passed, not the value, so that the new handle can reach the caller's
    // variable. StopDialogue has just set it to -1.
    xParams.m_piHandle = &riHandle;
    Tolva_Dialogue_System::PlayEvent(xParams);
    return true;
}

// A handle of -1 means nothing is playing. It is set back to -1 after the stop, so a second call
// does nothing.
void ZT_FrontEnd_ServiceRecord_Neighbours::StopDialogue(int& riHandle)
{
    if (riHandle != -1)
        Tolva_Dialogue_System::Stop(riHandle);
    riHandle = -1;
}

// The OK action is a plain function pointer and carries no state of its own; it has to find what
// it needs through statics.
void ZT_FrontEnd_ServiceRecord_Neighbours::OpenConfirm(void (*pfnOnOK)(), unsigned int uText)
{
    ZT_GUIMenu_MessageBox_Confirm& rxBox = ZT_GUIMenu_MessageBox_Confirm::Get();
    rxBox.OpenConfirmExecute(pfnOnOK, nullptr, 8, false, uText);
}

std::vector<unsigned int> ZT_FrontEnd_ServiceRecord_Neighbours::GetCampaignMissions() const
{
    constexpr unsigned int kuCampaignMode = 16;
    std::vector<unsigned int> xMissions;
    // The order of the groupings fixes the order of the result. With 10 levels in grouping 0 and 3
    // in grouping 2, indices 0 to 9 come from the first and 10 to 12 from the second. A grouping
    // without a filter is skipped, and duplicates are kept.
    for (unsigned int const uGrouping : {0u, 2u})
        if (ZT_Levels_Filter const* const pxFilter = ZT_Levels::GetLevelsFilterByGrouping(kuCampaignMode, uGrouping))
            for (unsigned int u = 0; u < pxFilter->GetNumLevels(); ++u)
                xMissions.push_back(pxFilter->GetLevel(u));
    return xMissions;
}

wchar_t const* ZT_FrontEnd_ServiceRecord_Neighbours::GetMissionName(unsigned int uMission) const
{
    return ZT_Levels_BP_Wrapper(uMission).GetLocalisedStringName();
}

bool ZT_FrontEnd_ServiceRecord_Neighbours::ShowMissionImage(unsigned int uMission)
{
    // A negative index means the mission has no picture to show, as in ShowTexture.
    int const iTexture = ZT_Levels_BP_Wrapper(uMission).GetMissionImage1Index();
    if (iTexture < 0)
        return false;
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(iTexture));
    return true;
}

std::vector<ZT_CollectibleData> const* ZT_FrontEnd_ServiceRecord_Neighbours::GetMissionCollectibles(unsigned int uMission) const
{
    return ZT_FrontEnd_Collectibles::GetCollectibleLevelData(uMission);
}

int ZT_FrontEnd_ServiceRecord_Neighbours::GetTypeAtPosition(unsigned int uPosition) const { return ZT_FrontEnd_Collectibles::GetCollectibleTypeOrder(uPosition); }

unsigned int ZT_FrontEnd_ServiceRecord_Neighbours::GetNumNewCollectibles() const { return ZT_FrontEnd_Collectibles::GetNumNewCollectibles(); }

unsigned int ZT_FrontEnd_ServiceRecord_Neighbours::GetTotalCollectibles() const { return ZT_FrontEnd_Collectibles::GetMaxCollectibles(); }

unsigned int ZT_FrontEnd_ServiceRecord_Neighbours::GetCollectiblesObtained() const { return ZT_FrontEnd_Collectibles::GetCollectiblesObtained(); }

// Collects the entry's filters, looks the value up, prints it as narrow text and widens that into
// wszOut. Except for a null buffer or a capacity of 0, where nothing is written, the output is
// always terminated.
void ZT_FrontEnd_ServiceRecord_Neighbours::FormatCareerStat(ZT_CareerStatsEntry const& rxEntry, wchar_t* wszOut, unsigned int uCapacity) const
{
    if (!wszOut || uCapacity == 0)
        return;
    Shared_StatTracker_EventAttributeData xBag;
    // Only the filters that are set go into the bag; an entry with none passes an empty bag.
    for (unsigned int u = 0; u < ZT_CareerStatsEntry::kuNumAttributes; ++u)
        if (rxEntry.HasFilter(u))
            xBag.AddAttribute(rxEntry.m_axFilters[u].m_uAttribute, rxEntry.GetFilterValue(u), true);
    Tolva_Value xValue;
    bool const bFound = ZT_StatTracker::GetStatValue(rxEntry.m_uStatistic, xValue, &xBag);
    // Zeroed, so the copy below finds an empty string if nothing is printed.
    char acText[ZT_FrontEnd_CareerStats::kuColumnLength] = {};
    // A failed lookup is passed on as null, so the printer can tell a missing statistic from a
    // stored value.
    ZT_StatTracker::PrintStatFromValue(rxEntry.m_uStatistic, bFound ? &xValue : nullptr, ZT_FrontEnd_ServiceRecord_Neighbours::kiTotalScope,
                                       acText, sizeof(acText));
    unsigned int u = 0;
    // The + 1 keeps room for the terminator: with a capacity of 4, "12345" becomes "123" and the
    // zero goes to index 3. The cast through unsigned char keeps bytes above 127 positive, so byte
    // 0xE9 becomes 233 and is not sign-extended.
    for (; acText[u] && u + 1 < uCapacity; ++u)
        wszOut[u] = static_cast<wchar_t>(static_cast<unsigned char>(acText[u]));
    wszOut[u] = 0;
}

void ZT_FrontEnd_ServiceRecord_Neighbours::SetAdditionalControlMapActive(bool bActive)
{
    ZT_FrontEnd_AdditionalGUIMenuControlMap::SetActive(bActive);
}

// Reads action 0 of the control map that SetAdditionalControlMapActive switches on and off.
float ZT_FrontEnd_ServiceRecord_Neighbours::GetScrollAxis() const { return ZT_FrontEnd_AdditionalGUIMenuControlMap::GetValue(0); }
