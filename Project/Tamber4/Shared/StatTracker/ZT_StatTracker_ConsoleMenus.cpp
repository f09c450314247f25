// The menus' statistics commands: the recent-reward list box, the rank and
// experience, the career page and the last ribbon and medal earned.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ConsoleNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_State.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Text.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <initializer_list>

namespace ZT_StatTracker_ConsoleMenus_Local
{
namespace
{
typedef Tolva_CommandConsole C;
constexpr unsigned int kuMenu = ZT_StatTracker::kuMenuTable;
constexpr unsigned int kuCollectiblesType = 0x617E9B77u;
constexpr unsigned int kuHUDType = 0x000194F7u;
constexpr unsigned int kuTutorialsType = 0x652040D5u;
constexpr unsigned int kuSmallIcon = 0x9F48F600u;
constexpr unsigned int kuNotificationText = 0x601C6098u;
constexpr unsigned int kuCollectibleTable = 0x437EB727u;
constexpr unsigned int kuTutorialText = 0x245A918Bu;
constexpr unsigned int kuTextPage = 0xC43A493Cu;
constexpr unsigned int kuTutorialPrompt = 0xED99EF3Eu;
constexpr unsigned int kuRankNameTable = 0x9372777Fu;
constexpr unsigned int kuXPCounterFormat = 0x1203F9B8u;
constexpr unsigned int kuXPProgressFormat = 0xA5752DFFu;
// Compared with an entry's m_uRewardType. It decides which blueprint type the entry's
// m_uRewardHash is looked up in: kuCollectiblesType for this one, kuHUDType for kuTypeTutorial.
constexpr unsigned int kuTypeCollectible = 5;
constexpr unsigned int kuTypeTutorial = 10;
// The comparison with this is strict, so rank 50 itself does not count as prestige and 51 is the
// first that does.
constexpr unsigned int kuPrestigeRank = 50;
constexpr unsigned int kuMaxRank = ZT_StatTracker::kuMaxRank;

// Callers test the result for null before reading parameters, because a reward's hash may have no
// blueprint of the type asked for.
Tolva_Blueprint const* Blueprint(unsigned int uType, unsigned int uHash)
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(uType, uHash);
}

void EmitLocalised(unsigned int uTable, unsigned int uString) { ZT_StatTracker_EmitLocalised(uTable, uString); }

// Lets callers write the numbers inline in braces. The list's storage lasts until the end of the
// calling expression, so the pointer passed on is good for the duration of this call and no
// longer.
void EmitFormat(unsigned int uFormat, std::initializer_list<double> xNumbers)
{
    ZT_StatTracker_EmitFormat(uFormat, xNumbers.begin(), static_cast<unsigned int>(xNumbers.size()));
}

// Drops the found flag, so the rank and experience commands treat a missing statistic as whatever
// number comes back.
double TotalNumber(unsigned int uStat)
{
    bool bFound = false;
    return ZT_StatTracker_TotalNumber(uStat, bFound);
}

// -- Recent rewards -----------------------------------------------------------------

// The entry at the index; false past the entries held.
bool Entry(unsigned int uIndex, ZT_StatTracker::RewardPrerequisite& rxOut)
{
    return ZT_StatTracker::GetRecentReward(uIndex, rxOut);
}

// The list box handlers take a row index, a bool they leave unnamed and unused, and the help flag.
// They return false when the row has no entry.
bool TemplateRecentReward(unsigned int uIndex, bool, bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Populates the template type of the reward, returns 0 for collectible and 1 for tutorial");
    ZT_StatTracker::RewardPrerequisite xEntry;
    if (!Entry(uIndex, xEntry))
        return false;
    // Tests for the collectible type alone, so any other type, not just the tutorial one, gets
    // template "1".
    ZT_StatTracker_Print(xEntry.m_uRewardType == kuTypeCollectible ? "0" : "1");
    return true;
}

bool RecentCollectibleTypeIcon(unsigned int uIndex, bool, bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Populates the collectible icon for the recent reward");
    ZT_StatTracker::RewardPrerequisite xEntry;
    if (!Entry(uIndex, xEntry))
        return false;
    // The lookup runs before the type is checked, so a tutorial's hash may be looked up here too.
    // The condition below needs both the right type and a blueprint before anything is drawn.
    Tolva_Blueprint const* const pxCollectible = Blueprint(kuCollectiblesType, xEntry.m_uRewardHash);
    if (xEntry.m_uRewardType == kuTypeCollectible && pxCollectible)
        ZT_StatTracker_ConsoleNeighbours::Get().SetMenuImage(pxCollectible->GetParameterAsHash(kuSmallIcon, 0u));
    // True means that the row exists, even if no icon was set because the entry is a tutorial or
    // has no blueprint.
    return true;
}

bool RecentCollectibleName(unsigned int uIndex, bool, bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Populates the collectible name for the recent reward");
    ZT_StatTracker::RewardPrerequisite xEntry;
    if (!Entry(uIndex, xEntry))
        return false;
    Tolva_Blueprint const* const pxCollectible = Blueprint(kuCollectiblesType, xEntry.m_uRewardHash);
    // The blueprint supplies both the text table and the string within it. An entry of another
    // type prints nothing but still counts as a row.
    if (xEntry.m_uRewardType == kuTypeCollectible && pxCollectible)
        EmitLocalised(pxCollectible->GetParameterAsHash(kuCollectibleTable, 0u),
                      pxCollectible->GetParameterAsHash(kuNotificationText, 0u));
    return true;
}

bool RecentTutorialName(unsigned int uIndex, bool, bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Populates the tutorial name for the recent reward");
    ZT_StatTracker::RewardPrerequisite xEntry;
    if (!Entry(uIndex, xEntry))
        return false;
    // A tutorial entry's hash names a blueprint of kuHUDType, not of kuTutorialsType.
    // OpenPopUpForEntry starts from the same blueprint and follows it to the tutorial proper.
    Tolva_Blueprint const* const pxTutorial = Blueprint(kuHUDType, xEntry.m_uRewardHash);
    if (xEntry.m_uRewardType == kuTypeTutorial && pxTutorial)
        EmitLocalised(pxTutorial->GetParameterAsHash(kuTextPage, 0u), pxTutorial->GetParameterAsHash(kuTutorialText, 0u));
    return true;
}

bool VisibilityRecentReward(bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Populates 1 if there is any entry in the recent reward");
    ZT_StatTracker::RewardPrerequisite xEntry;
    // Entries are reached by index from 0, so finding the first is enough to know that the list is
    // not empty. Unlike the row handlers, this returns true either way and gives its answer as
    // text.
    ZT_StatTracker_Print(Entry(0, xEntry) ? "1" : "0");
    return true;
}

// Acts on the clicked row: a collectible opens its pop-up, a tutorial is handed to the HUD. False
// means that the row has no entry or that its type is neither of the two.
bool OpenPopUpForEntry(unsigned int uIndex, bool, bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "This function opens pop up for the recent collectible/tutorial clicked in the listbox");
    ZT_StatTracker::RewardPrerequisite xEntry;
    if (!Entry(uIndex, xEntry))
        return false;
    ZT_StatTracker_ConsoleNeighbours& rxNeighbours = ZT_StatTracker_ConsoleNeighbours::Get();
    if (xEntry.m_uRewardType == kuTypeCollectible)
    {
        Tolva_Blueprint const* const pxCollectible = Blueprint(kuCollectiblesType, xEntry.m_uRewardHash);
        // Without a blueprint, or without the parameter, both type and index become -1, which the
        // pop-up takes as none. The pop-up is still asked to open, with the entry's hash as the
        // collectible's ID.
        int const iType = pxCollectible ? pxCollectible->GetParameterAsInt(Tolva_GetHashID("Type"), -1) : -1;
        int const iIndex = pxCollectible ? pxCollectible->GetParameterAsInt(Tolva_GetHashID("index"), -1) : -1;
        rxNeighbours.OpenCollectiblePopUp(iType, xEntry.m_uRewardHash, iIndex);
        return true;
    }
    if (xEntry.m_uRewardType != kuTypeTutorial)
        return false;
    Tolva_Blueprint const* const pxTutorial = Blueprint(kuHUDType, xEntry.m_uRewardHash);
    // Two steps lead to the tutorial: the entry's HUD blueprint holds a prompt hash, and that hash
    // must in turn name a blueprint of kuTutorialsType. If either link is missing no tutorial is
    // requested, yet the command returns true because the entry's type was recognised.
    unsigned int const uPrompt = pxTutorial ? pxTutorial->GetParameterAsHash(kuTutorialPrompt, 0u) : 0u;
    if (uPrompt && Blueprint(kuTutorialsType, uPrompt))
        rxNeighbours.SetUserRequestedTutorial(uPrompt);
    return true;
}

// Clears the statistics at once, with no confirmation. A help request prints nothing here, but it
// must still skip the clearing.
bool ResetAll(bool bHelp)
{
    if (!bHelp)
        Shared_StatTracker::ClearAllStatistics();
    return true;
}

// -- Rank and experience -------------------------------------------------------------

unsigned int Rank() { return ZT_StatTracker::GetCurrentRank(); }
// The experience at which a rank begins. The rank is capped before it is narrowed to a byte;
// otherwise 256 would wrap round to rank 0 and give a wrong threshold.
double XP(unsigned int uRank) { return ZT_StatTracker::CalculateXPForRank(static_cast<unsigned char>(std::min(uRank, kuMaxRank))); }

// Blanks the image when the rank has no icon, so the menu does not keep showing whatever was set
// before. The false result passes on to the console through the two icon commands.
bool RankIcon(unsigned int uRank)
{
    ZT_StatTracker_ConsoleNeighbours& rxNeighbours = ZT_StatTracker_ConsoleNeighbours::Get();
    if (rxNeighbours.SetMenuImageToRankIcon(uRank))
        return true;
    rxNeighbours.SetMenuImageBlank();
    return false;
}

// At the top rank this returns the top rank again, so the next-rank number and icon repeat the
// current ones and XP(NextRank()) stays a valid threshold.
unsigned int NextRank() { return std::min(Rank() + 1, kuMaxRank); }

bool PopulateCurrentRank(bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Populates the current rank number");
    // Padded to two digits: rank 7 prints as "07".
    Tolva_CommandConsole::Printf("%02d", static_cast<int>(Rank()));
    return true;
}

bool PopulateCurrentRankName(bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Populates the current rank name");
    EmitLocalised(kuRankNameTable, ZT_StatTracker::GetRankNameHash(static_cast<unsigned char>(Rank())));
    return true;
}

bool PopulateCurrentRankIcon(bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Populates the current rank Icon");
    return RankIcon(Rank());
}

bool PopulatePlayerRankProgress(bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Populates the current rank progress");
    unsigned int const uRank = Rank();
    // The width of the current rank in experience. If this rank begins at 1000, the next at 1500
    // and the player has 1200, the step is 500 and the output is 200 / 500 = "0.400000". At the
    // top rank the step is set to 0 and "1", a full bar, is printed. The test for a positive step
    // also prevents a division by zero when two thresholds are equal.
    double const dStep = uRank < kuMaxRank ? XP(uRank + 1) - XP(uRank) : 0.0;
    // The fraction is not clamped, so it leaves the range 0 to 1 if the experience total and the
    // current rank are out of step.
    if (dStep > 0.0)
        Tolva_CommandConsole::Printf("%f", (TotalNumber(uZT_STAT_XP) - XP(uRank)) / dStep);
    else
        ZT_StatTracker_Print("1");
    return true;
}

bool PrestigeRankNotViewed(bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Prints 1 if the player hasn't viewed his prestige rank");
    // Needs both a rank above 50 and the shared state's viewed flag still clear. This command
    // reads that flag without setting it, so repeated calls give the same answer until something
    // else changes it.
    ZT_StatTracker_Print(Rank() > kuPrestigeRank && !ZT_StatTracker_GetState().m_bRankViewed ? "1" : "0");
    return true;
}

bool PopulatePlayerRankTokens(bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Populates the current rank tokens");
    // Tokens come from the player profile's progress, not from a statistic as the experience does.
    Tolva_CommandConsole::Printf("%d", static_cast<int>(ZT_Player::s_xPlayerProfile.GetPlayerProgress().GetRankTokens()));
    return true;
}

bool PopulatePlayerName(bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Populates the current player name");
    // The name comes from the replaceable neighbours object, so this command does not read the
    // profile itself.
    ZT_StatTracker_Print(ZT_StatTracker_ConsoleNeighbours::Get().GetLocalPlayerName());
    return true;
}

bool PopulateXPCounter(bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Populates the XP counter");
    EmitFormat(kuXPCounterFormat, {TotalNumber(uZT_STAT_XP)});
    return true;
}

bool PopulateXPProgress(bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Populates the XP Progress");
    // A rank above the maximum prints nothing, though the command still succeeds.
    if (Rank() <= kuMaxRank)
    {
        double const dNext = XP(NextRank());
        // The first number is capped at the second, so the counter cannot read beyond its target.
        // With a threshold of 1500, a total of 1200 gives 1200 and 1500, while 1600 gives 1500 and
        // 1500. At the top rank the target is that rank's own threshold.
        EmitFormat(kuXPProgressFormat, {std::min(TotalNumber(uZT_STAT_XP), dNext), dNext});
    }
    return true;
}

bool PopulateNextRank(bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Populates the Next Rank");
    Tolva_CommandConsole::Printf("%02d", static_cast<int>(NextRank()));
    return true;
}

bool PopulateNextRankIcon(bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Populates the Next Rank Icon");
    // Returns false, with the image blanked, when the front end has no icon for the next rank.
    return RankIcon(NextRank());
}
} // namespace
} // namespace ZT_StatTracker_ConsoleMenus_Local

namespace ZT_StatTracker_ConsoleMenus_Local
{
namespace
{
// The names ZT_StatTracker_RemoveMenuCommands unregisters. Keep it in step with the AddCmd calls
// made directly in ZT_StatTracker_AddMenuCommands; the career page's commands have a table of
// their own and do not belong here.
constexpr wchar_t const* kawszCommands[] = {
    L"StatTracking.ListBoxTemplateRecentReward",        L"StatTracking.ListBoxPopulateRecentCollectibleTypeIcon",
    L"StatTracking.ListBoxPopulateRecentCollectibleName", L"StatTracking.ListBoxPopulateRecentTutorialName",
    L"StatTracking.VisibilityRecentReward",             L"StatTracking.ListBoxOpenPopUpForEntry",
    L"StatTracking.ResetAll",                           L"StatTracking.PopulateCurrentRank",
    L"StatTracking.PopulateCurrentRankName",            L"StatTracking.PopulateCurrentRankIcon",
    L"StatTracking.PopulatePlayerRankProgress",         L"StatTracking.PrestigeRankNotViewed",
    L"StatTracking.PopulatePlayerRankTokens",           L"StatTracking.PopulatePlayerName",
    L"StatTracking.PopulateXPCounter",                  L"StatTracking.PopulateXPProgress",
    L"StatTracking.PopulateNextRank",                   L"StatTracking.PopulateNextRankIcon",
};
} // namespace
} // namespace ZT_StatTracker_ConsoleMenus_Local

// Two handler shapes are registered: the ListBox commands take a row index, a bool and the help
// flag, the others the help flag alone. A handler's signature therefore has to suit the way its
// command is used.
void ZT_StatTracker_AddMenuCommands()
{
    using namespace ZT_StatTracker_ConsoleMenus_Local;
    C::AddCmd(L"StatTracking.ListBoxTemplateRecentReward", &TemplateRecentReward);
    C::AddCmd(L"StatTracking.ListBoxPopulateRecentCollectibleTypeIcon", &RecentCollectibleTypeIcon);
    C::AddCmd(L"StatTracking.ListBoxPopulateRecentCollectibleName", &RecentCollectibleName);
    C::AddCmd(L"StatTracking.ListBoxPopulateRecentTutorialName", &RecentTutorialName);
    C::AddCmd(L"StatTracking.VisibilityRecentReward", &VisibilityRecentReward);
    C::AddCmd(L"StatTracking.ListBoxOpenPopUpForEntry", &OpenPopUpForEntry);
    C::AddCmd(L"StatTracking.ResetAll", &ResetAll);
    C::AddCmd(L"StatTracking.PopulateCurrentRank", &PopulateCurrentRank);
    C::AddCmd(L"StatTracking.PopulateCurrentRankName", &PopulateCurrentRankName);
    C::AddCmd(L"StatTracking.PopulateCurrentRankIcon", &PopulateCurrentRankIcon);
    C::AddCmd(L"StatTracking.PopulatePlayerRankProgress", &PopulatePlayerRankProgress);
    C::AddCmd(L"StatTracking.PrestigeRankNotViewed", &PrestigeRankNotViewed);
    C::AddCmd(L"StatTracking.PopulatePlayerRankTokens", &PopulatePlayerRankTokens);
    C::AddCmd(L"StatTracking.PopulatePlayerName", &PopulatePlayerName);
    C::AddCmd(L"StatTracking.PopulateXPCounter", &PopulateXPCounter);
    C::AddCmd(L"StatTracking.PopulateXPProgress", &PopulateXPProgress);
    C::AddCmd(L"StatTracking.PopulateNextRank", &PopulateNextRank);
    C::AddCmd(L"StatTracking.PopulateNextRankIcon", &PopulateNextRankIcon);
    // The career commands are registered from here, so a caller needs this one function for both
    // sets. ZT_StatTracker_RemoveMenuCommands mirrors it.
    ZT_StatTracker_AddCareerCommands();
}

// Removes both sets, the menu commands from the table above and then the career ones, and should
// be paired with ZT_StatTracker_AddMenuCommands.
void ZT_StatTracker_RemoveMenuCommands()
{
    for (wchar_t const* wszName : ZT_StatTracker_ConsoleMenus_Local::kawszCommands)
        Tolva_CommandConsole::RemoveCmd(wszName);
    ZT_StatTracker_RemoveCareerCommands();
}
