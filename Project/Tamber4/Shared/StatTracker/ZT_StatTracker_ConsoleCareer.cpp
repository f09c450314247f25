// The career page's statistics commands and the last ribbon and medal earned.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"

#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ConsoleNeighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Identifiers.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Text.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_StatTracker_ConsoleCareer_Local
{
namespace
{
typedef Tolva_CommandConsole C;
constexpr unsigned int kuCampaignProgressFormat = 0xEE1C4026u;
constexpr unsigned int kuDistanceFormat = 0xCE50BF32u;
constexpr unsigned int kuSmallIcon = 0x9F48F600u;
constexpr unsigned int kuMedalIconBase = 0x49D5CA2Fu;
constexpr unsigned int kuTextPage = 0xC43A493Cu;

// The found flag is dropped here, so callers cannot tell a missing statistic from whatever number
// ZT_StatTracker_TotalNumber gives for one.
double Total(unsigned int uStat)
{
    bool bFound = false;
    return ZT_StatTracker_TotalNumber(uStat, bFound);
}

// Seconds as days:hours:minutes:seconds from a day, hours:minutes:seconds
// from an hour, else minutes:seconds.
void PrintDuration(unsigned int u)
{
    // The largest unit is left without a modulo, so days can grow past two digits, while the
    // smaller units wrap and are padded. For example, 93784 seconds gives 1 day, 26 % 24 = 2
    // hours, 1563 % 60 = 3 minutes and 4 seconds, printed as "1:02:03:04". The hours branch needs
    // no % 24, because u is below 86400 there.
    if (u >= 86400u)
        Tolva_CommandConsole::Printf("%u:%02u:%02u:%02u", u / 86400u, u / 3600u % 24u, u / 60u % 60u, u % 60u);
    else if (u >= 3600u)
        Tolva_CommandConsole::Printf("%02u:%02u:%02u", u / 3600u, u / 60u % 60u, u % 60u);
    else
        Tolva_CommandConsole::Printf("%02u:%02u", u / 60u, u % 60u);
}

bool PopulateTotalTimePlayed(bool bHelp)
{
    // The handlers here share this convention: a help request prints the description and returns
    // PrintHelp's result, before any statistic is read or menu image touched.
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Populates the Total Play time");
    Tolva_Value xTime;
    // A missing statistic, or one whose value is not a float, prints the same text as zero
    // seconds, and the command still succeeds. The type test must come before GetFloat below.
    if (!ZT_StatTracker::GetStatValue(uZT_STAT_CUMULATIVE_PLAY_TIME, xTime, nullptr) ||
        xTime.GetValueType() != Tolva_Value::VALUE_TYPE_FLOAT)
    {
        ZT_StatTracker_Print("00:00");
        return true;
    }
    float const fSeconds = xTime.GetFloat();
    // Converting a float outside the unsigned range is undefined in C++, so both ends are cut off
    // first. The literal 4294967295.0f rounds to 4294967296, so any float below it fits after
    // truncation. A negative value or NaN fails both comparisons and becomes 0, and fractions of a
    // second are dropped.
    PrintDuration(fSeconds >= 4294967295.0f ? 4294967295u : fSeconds > 0.0f ? static_cast<unsigned int>(fSeconds) : 0u);
    return true;
}

bool PopulateTotalCampaignProgress(bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Populates the campaign progress");
    // The formatter takes a pointer and a count, so a single local double is passed as an array of
    // one.
    double const dProgress = Total(uZT_STAT_COMPLETION_PERCENTAGE);
    ZT_StatTracker_EmitFormat(kuCampaignProgressFormat, &dProgress, 1);
    return true;
}

// Shared body of the whole-number commands; the caller supplies the help text and the statistic.
bool PrintCount(bool bHelp, char const* szHelp, unsigned int uStat)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, szHelp);
    double const dTotal = Total(uStat);
    // The range test guards the cast, which is undefined for values that do not fit. 7.9 prints as
    // 7, while a negative total, NaN, or 4294967296 and above prints as 0 rather than being held
    // at the maximum as PopulateTotalTimePlayed does.
    Tolva_CommandConsole::Printf("%u", dTotal > 0.0 && dTotal < 4294967296.0 ? static_cast<unsigned int>(dTotal) : 0u);
    return true;
}

bool PopulateTotalKills(bool bHelp) { return PrintCount(bHelp, "Populates the Total kills", uZT_STAT_TOTAL_KILLS); }

bool PopulateTotalCollectibleFound(bool bHelp)
{
    return PrintCount(bHelp, "Populates the collectibles collected", uZT_STAT_COLLECTIBLES_FOUND);
}

// Shared body of the two distance commands. The raw total goes to one localised format, so no unit
// or rounding is applied here.
bool PrintDistance(bool bHelp, char const* szHelp, unsigned int uStat)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, szHelp);
    double const dDistance = Total(uStat);
    ZT_StatTracker_EmitFormat(kuDistanceFormat, &dDistance, 1);
    return true;
}

bool PopulateTotalShotDistance(bool bHelp)
{
    return PrintDistance(bHelp, "Populates the Total kill distance", uZT_STAT_TOTAL_SHOT_DISTANCE);
}

bool PopulateLongestShotDistance(bool bHelp)
{
    return PrintDistance(bHelp, "Populates the Longest kill distance", uZT_STAT_LONGEST_KILL_DISTANCE);
}

// The blueprint a last-earned statistic names (its total, an int or hash).
Tolva_Blueprint const* LastEarned(unsigned int uStat)
{
    // The value has to be present and of one of the two accepted types before it is read. Both an
    // int and a hash are then read through GetHash.
    Tolva_Value const* const pxValue = Shared_StatTracker::GetTotalStatistic(uStat);
    if (!pxValue || (pxValue->GetValueType() != Tolva_Value::VALUE_TYPE_INT &&
                     pxValue->GetValueType() != Tolva_Value::VALUE_TYPE_HASH))
        return nullptr;
    // A hash of 0 stands for nothing earned and skips the lookup. Callers must accept null, which
    // covers a missing statistic, a wrong type and a zero hash alike.
    return pxValue->GetHash() ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_StatTracker::kuStatsType, pxValue->GetHash())
                              : nullptr;
}

// The answer is inverted: "1" means that nothing has been earned, so an element that is shown on
// "1" appears in the empty case.
bool PrintNoneEarned(bool bHelp, char const* szHelp, unsigned int uStat)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, szHelp);
    Tolva_Value const* const pxValue = Shared_StatTracker::GetTotalStatistic(uStat);
    // What counts as earned depends on the stored type: a float must be non-zero, a bool true, and
    // the remaining types must have a non-zero hash. A missing statistic or a string counts as not
    // earned. This accepts more types than LastEarned and looks up no blueprint, so the two tests
    // are separate and a change to one does not carry over to the other.
    bool const bEarned = pxValue && pxValue->GetValueType() != Tolva_Value::VALUE_TYPE_STRING &&
                         (pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_FLOAT ? pxValue->GetFloat() != 0.0f
                          : pxValue->GetValueType() == Tolva_Value::VALUE_TYPE_BOOL ? pxValue->GetBool()
                                                                                     : pxValue->GetHash() != 0);
    ZT_StatTracker_Print(bEarned ? "0" : "1");
    return true;
}

bool VisbilityNoMedalEarned(bool bHelp)
{
    return PrintNoneEarned(bHelp, "visibility function for the last earned medal", uZT_STAT_LAST_EARNED_MEDAL);
}

bool VisbilityNoRibbonEarned(bool bHelp)
{
    return PrintNoneEarned(bHelp, "visibility function for the last earned Ribbon", uZT_STAT_LAST_EARNED_RIBBON);
}

bool PrintName(bool bHelp, char const* szHelp, unsigned int uStat)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, szHelp);
    // With nothing earned the command prints nothing and still returns true. A reward that names
    // no text page of its own is looked up in the menu table.
    if (Tolva_Blueprint const* const pxReward = LastEarned(uStat))
        ZT_StatTracker_EmitLocalised(pxReward->GetParameterAsHash(kuTextPage, ZT_StatTracker::kuMenuTable),
                                     pxReward->GetParameterAsHash(Tolva_GetHashID("Name"), 0u));
    return true;
}

bool PopulateLastRibbonName(bool bHelp)
{
    return PrintName(bHelp, "Populate the name for the last earned ribbon", uZT_STAT_LAST_EARNED_RIBBON);
}

bool PopulateLastMedalName(bool bHelp)
{
    return PrintName(bHelp, "Populate the name for the last earned medal", uZT_STAT_LAST_EARNED_MEDAL);
}

bool PopulateLastRibbonImage(bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Populate the image for the last earned ribbon");
    // The ribbon goes through the tiled setter, unlike the medal below. With no ribbon the menu
    // image is not touched.
    if (Tolva_Blueprint const* const pxRibbon = LastEarned(uZT_STAT_LAST_EARNED_RIBBON))
        ZT_StatTracker_ConsoleNeighbours::Get().SetMenuImageTiled(pxRibbon->GetParameterAsHash(kuSmallIcon, 0u));
    return true;
}

bool PopulateLastMedalImage(bool bHelp)
{
    if (bHelp)
        return ZT_StatTracker_PrintHelp(true, "Populate the image for the last earned medal");
    Tolva_Blueprint const* const pxMedal = LastEarned(uZT_STAT_LAST_EARNED_MEDAL);
    if (!pxMedal)
        return true;
    // The medal's own blueprint hash doubles as a statistic ID, and the total held under it
    // selects the icon. A medal with no such total counts as 0.
    int const iTiers = Shared_StatTracker::GetTotalStatisticAsInt(pxMedal->GetHashID(), 0);
    // This sum is the ID of a blueprint parameter, not a texture. A total of 2 gives 0x49D5CA2F +
    // 2 = 0x49D5CA31, and the texture is then read from the parameter with that ID. There is no
    // upper limit here; a parameter the blueprint lacks yields texture 0.
    unsigned int const uIcon = kuMedalIconBase + static_cast<unsigned int>(iTiers);
    ZT_StatTracker_ConsoleNeighbours::Get().SetMenuImage(pxMedal->GetParameterAsHash(uIcon, 0u));
    return true;
}

// Read by the removal loop alone. It has to hold the same names as the AddCmd calls in
// ZT_StatTracker_AddCareerCommands, since a command missing here would stay registered after
// removal. The order does not matter.
constexpr wchar_t const* kawszCommands[] = {
    L"StatTracking.PopulateTotalTimePlayed",       L"StatTracking.PopulateTotalCampaignProgress",
    L"StatTracking.PopulateTotalKills",            L"StatTracking.PopulateTotalShotDistance",
    L"StatTracking.PopulateLongestShotDistance",   L"StatTracking.PopulateTotalCollectibleFound",
    L"StatTracking.VisbilityNoMedalEarned",        L"StatTracking.VisbilityNoRibbonEarned",
    L"StatTracking.PopulateLastRibbonImage",       L"StatTracking.PopulateLastRibbonName",
    L"StatTracking.PopulateLastMedalImage",        L"StatTracking.PopulateLastMedalName",
};
} // namespace
} // namespace ZT_StatTracker_ConsoleCareer_Local

// Reached through ZT_StatTracker_AddMenuCommands, which calls it last. A new or renamed command
// needs changing both here and in kawszCommands.
void ZT_StatTracker_AddCareerCommands()
{
    using namespace ZT_StatTracker_ConsoleCareer_Local;
    C::AddCmd(L"StatTracking.PopulateTotalTimePlayed", &PopulateTotalTimePlayed);
    C::AddCmd(L"StatTracking.PopulateTotalCampaignProgress", &PopulateTotalCampaignProgress);
    C::AddCmd(L"StatTracking.PopulateTotalKills", &PopulateTotalKills);
    C::AddCmd(L"StatTracking.PopulateTotalShotDistance", &PopulateTotalShotDistance);
    C::AddCmd(L"StatTracking.PopulateLongestShotDistance", &PopulateLongestShotDistance);
    C::AddCmd(L"StatTracking.PopulateTotalCollectibleFound", &PopulateTotalCollectibleFound);
    C::AddCmd(L"StatTracking.VisbilityNoMedalEarned", &VisbilityNoMedalEarned);
    C::AddCmd(L"StatTracking.VisbilityNoRibbonEarned", &VisbilityNoRibbonEarned);
    C::AddCmd(L"StatTracking.PopulateLastRibbonImage", &PopulateLastRibbonImage);
    C::AddCmd(L"StatTracking.PopulateLastRibbonName", &PopulateLastRibbonName);
    C::AddCmd(L"StatTracking.PopulateLastMedalImage", &PopulateLastMedalImage);
    C::AddCmd(L"StatTracking.PopulateLastMedalName", &PopulateLastMedalName);
}

// Undoes ZT_StatTracker_AddCareerCommands by name; ZT_StatTracker_RemoveMenuCommands calls it.
void ZT_StatTracker_RemoveCareerCommands()
{
    for (wchar_t const* wszName : ZT_StatTracker_ConsoleCareer_Local::kawszCommands)
        Tolva_CommandConsole::RemoveCmd(wszName);
}
