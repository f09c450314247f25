// What the mission-complete page's update and its command-post text read:
// the lobby stand-in, the additional menu control map, the results list box
// and the survival statistics.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_EventAttributeData.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_MissionComplete.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_TopDownMapControlMap.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ListBox.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"

#include <cmath>

namespace ZT_FrontEnd_SPMenus_Neighbours_MissionCompleteLocal
{
namespace
{
// Looks the list box up afresh through the page at each call, so no widget pointer is kept between
// calls. The result is null when the page does not exist, when the page has no such widget, or
// when the widget found is of another type, and both scroll methods below rest on that null.
Tolva_GUIMenu_Widget_ListBox* FindResultsList()
{
    Tolva_GUIMenu_Menu_Page* const pxPage = Tolva_GUIMenu_System::GetMenuPageByID(ZT_FrontEnd_InGame_MissionComplete::kuPage);
    Tolva_GUIMenu_Root* const pxWidget = pxPage ? pxPage->FindWidget(ZT_FrontEnd_InGame_MissionComplete::kuResultsList) : nullptr;
    // The type tag has to match before the cast, because static_cast does no check of its own and
    // would hand out a wrongly typed pointer for another kind of widget.
    return pxWidget && pxWidget->GetType() == Tolva_GUIMenu_Widget_ListBox::kuType ? static_cast<Tolva_GUIMenu_Widget_ListBox*>(pxWidget)
                                                                                    : nullptr;
}

constexpr unsigned int kuGameTypeAttribute = 0; // the game mode's identifier hash

// Brings a statistic of either number type down to an int. A null pointer, a value of another type
// and an unusable float all give 0, so a caller can't tell a missing statistic from one that is
// really zero.
int WholeStatistic(Tolva_Value const* pxValue)
{
    if (!pxValue)
        return 0;
    if (pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT)
    {
        float const fValue = pxValue->GetFloat();
        // The bound of 2.0e9 lies under the largest int, 2147483647, so the cast stays in range;
        // converting a float outside it would be undefined. The fraction is cut towards zero: 12.9
        // gives 12 and -12.9 gives -12.
        return std::isfinite(fValue) && std::fabs(fValue) < 2.0e9f ? static_cast<int>(fValue) : 0;
    }
    return pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_INT ? pxValue->GetInt() : 0;
}
} // namespace
} // namespace ZT_FrontEnd_SPMenus_Neighbours_MissionCompleteLocal

void ZT_FrontEnd_SPMenus_Neighbours::SetAdditionalControlMapActive(bool bActive)
{
    ZT_FrontEnd_AdditionalGUIMenuControlMap::SetActive(bActive);
}

float ZT_FrontEnd_SPMenus_Neighbours::GetMenuScrollAxis() const
{
    return ZT_FrontEnd_AdditionalGUIMenuControlMap::GetValue(0);
}

float ZT_FrontEnd_SPMenus_Neighbours::GetFrameTime() const { return Tolva_Timers::GetFrameTime(); }

// Both outputs are written together when the list exists. On false they keep whatever the caller
// had in them, so the result has to be tested before they are used.
bool ZT_FrontEnd_SPMenus_Neighbours::GetResultsListScroll(float& rfOffset, float& rfMaxOffset) const
{
    Tolva_GUIMenu_Widget_ListBox const* const pxList = ZT_FrontEnd_SPMenus_Neighbours_MissionCompleteLocal::FindResultsList();
    if (!pxList)
        return false;
    rfOffset = pxList->m_fScrollCurrent;
    rfMaxOffset = pxList->CalculateMaxDisplayListOffset();
    return true;
}

// Does nothing when the list is missing. The offset goes in as given, with no clamp, so the caller
// works out its limit from the maximum that GetResultsListScroll reports. Current and target are
// set together, so that no older target remains that differs from the new position.
void ZT_FrontEnd_SPMenus_Neighbours::SetResultsListScroll(float fOffset)
{
    if (Tolva_GUIMenu_Widget_ListBox* const pxList = ZT_FrontEnd_SPMenus_Neighbours_MissionCompleteLocal::FindResultsList())
        pxList->m_fScrollTarget = pxList->m_fScrollCurrent = fOffset; // as a scroll-bar drag sets it
}

void ZT_FrontEnd_SPMenus_Neighbours::GetCommandPosts(unsigned int& ruTotal, unsigned int& ruBreached) const
{
    ruTotal = ZT_StatTracker::GetTotalCommandPosts();
    ruBreached = ZT_StatTracker::GetNumberOfCommandPostsBreached();
}

// Without the game mode the plain statistic is read; with it, the lookup is narrowed by an
// attribute bag. Both ways end in WholeStatistic, so the rules for missing and oversized values
// are the same.
int ZT_FrontEnd_SPMenus_Neighbours::GetCurrentStatistic(unsigned int uStat, bool bForGameMode) const
{
    using namespace ZT_FrontEnd_SPMenus_Neighbours_MissionCompleteLocal;
    if (!bForGameMode)
        return WholeStatistic(Shared_StatTracker::GetCurrentStatistic(uStat));
    Tolva_Value xMode;
    // The current mode number is turned into its blueprint hash, as that is the form the attribute
    // holds. The value must be set before it goes into the bag.
    xMode.SetValue(ZT_GameMode_System::GetGameModeBPHash(ZT_Settings::GetGameMode()));
    Shared_StatTracker_EventAttributeData xBag;
    xBag.AddAttribute(kuGameTypeAttribute, xMode, true);
    return WholeStatistic(Shared_StatTracker::GetCurrentStatistic(uStat, xBag));
}
