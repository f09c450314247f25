// The mission-select page's console names ("ZT.Frontend.MissionSelect.*").
// Texts the content gives as formats are only filled when their conversions
// are the ones the values need; otherwise the command prints nothing and
// answers false.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_MissionSelect.h"

#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Catalogue.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <string>

namespace ZT_FrontEnd_MissionSelectConsole_Local
{
namespace
{
constexpr unsigned int kuMenuPage = 0x0033155Fu; // "Menu"
constexpr unsigned int kuObjectivesType = 0x3FA06E5Au;
// A header row takes its text from this parameter; PopulateObjectiveListbox reads kuNameText for
// ordinary rows.
constexpr unsigned int kuGroupText = 0x88E593F2u;
constexpr unsigned int kuNameText = 0x898A21EFu;
constexpr unsigned int kuDescriptionText = 0x3E3B2EA9u;
constexpr unsigned int kuTextPage = 0x8E6C9181u;
// The blueprint parameter that tells how an objective's best value and threshold are to be read.
// Values are compared with the three kinds below; anything else, including the default 4 used when
// the parameter or the blueprint is missing, means the objective has no number to show.
constexpr unsigned int kuValueKind = 0x2C196025u;
constexpr unsigned int kuThreshold = 0x6F62F742u;
constexpr unsigned int kuProgressFormat = 0xA5752DFFu;
constexpr unsigned int kuLongShotFormat = 0x9342B09Du;
constexpr unsigned int kuBestAndThresholdFormat = 0x7484BE52u;
constexpr unsigned int kuBestAndThresholdTimeFormat = 0x50D7E91Au;
// Indexed by the long shot rank, so the order matters: rank 0 takes the first text and rank 4 the
// last. PrintLongShot clamps to index 4, so a change in the number of texts must change that clamp
// too.
constexpr unsigned int kauRankTexts[5] = {0xDD4B249Cu, 0xF8A791A2u, 0xFA5C6A41u, 0xFC1142E0u, 0xFDC61B7Fu};
constexpr unsigned int kuLowestDifficulty = 0xE47B11EBu;
// The highest type accepted, not a count: types 0 to 8 pass the checks in the two collectible
// commands and 9 is refused.
constexpr unsigned int kuMaxCollectibleType = 8;
// Time values are kept in seconds. Decimal values are shown with their fraction in a description
// but rounded in the best-value commands; whole values are rounded everywhere.
constexpr int kiTimeKind = 0;
constexpr int kiDecimalKind = 1;
constexpr int kiWholeKind = 2;
constexpr unsigned int kuTimeChars = 32;

using MS = ZT_FrontEnd_MissionSelect;

// Handles the help case for a command and hands the flag back, so that a caller can write "if
// help, return" in one step. Row commands pass "no argument or help" as the flag, because without
// an argument there is no row to look up and the help text is the answer.
bool MissionSelectHelp(bool bHelp, char const* szHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}

// Prints a yes or no for the menu data. A printed 0 with the answer true means "no", while the
// answer false means there was nothing to ask about, such as a row outside the list; commands keep
// the two apart.
void PrintFlag(bool bFlag) { Tolva_CommandConsole::Printf("%s", bFlag ? "1" : "0"); }

// Checks the text before fetching it and gives null for an unknown one, so each caller can decide
// between printing nothing and refusing the command.
wchar_t const* FindText(unsigned int uPage, unsigned int uText)
{
    return Tolva_HashedLocalisedText::IsValidString(uPage, uText) ? Tolva_HashedLocalisedText::GetString(uPage, uText) : nullptr;
}

bool PrintText(unsigned int uPage, unsigned int uText)
{
    wchar_t const* const wszText = FindText(uPage, uText);
    if (!wszText)
        return false;
    // The text goes in as an argument and not as the format, so a percent sign in the localised
    // content is printed as it stands instead of being read as a conversion.
    Tolva_CommandConsole::Printf(L"%ls", wszText);
    return true;
}

// Rounded half away from zero; a value that is not finite or lies outside
// the int range (a damaged record's) counts as 0.
int RoundToInt(float fValue)
{
    // Converting a float outside the int range is undefined in C++, and NaN has no integer value,
    // so both are caught before the conversion. The limit of 2.0e9 lies a little below the largest
    // int, 2147483647, which leaves room for the rounding.
    if (!std::isfinite(fValue) || std::fabs(fValue) >= 2.0e9f)
        return 0;
    return static_cast<int>(std::lround(fValue));
}

// Drops the fraction, so 59.9 gives 59, where RoundToInt would give 60. Times use this one, so a
// displayed time does not reach the next second early. The same range check applies, with 0 for a
// value that cannot be converted.
int TruncateToInt(float fValue)
{
    if (!std::isfinite(fValue) || std::fabs(fValue) >= 2.0e9f)
        return 0;
    return static_cast<int>(fValue);
}

// "m:ss" of whole seconds.
void FormatTime(float fSeconds, wchar_t (&awcOut)[kuTimeChars])
{
    int const iSeconds = TruncateToInt(fSeconds);
    // For 125.9 seconds, iSeconds is 125, which gives 2 minutes and 5 left over, and the two-digit
    // precision makes it "2:05". The abs keeps a minus sign out of the seconds part: -75 gives
    // "-1:15". The largest value TruncateToInt lets through has eight digits of minutes, so the
    // text fits well within kuTimeChars.
    std::swprintf(awcOut, kuTimeChars, L"%d:%.2d", iSeconds / 60, std::abs(iSeconds % 60));
}

// Shared by the objective and the collectible counts. The localised format must take exactly two
// integers, done first and total second, since the arguments are passed in that order without any
// further matching.
bool PrintProgress(int iDone, int iTotal)
{
    wchar_t const* const wszFormat = FindText(kuMenuPage, kuProgressFormat);
    if (!wszFormat || !Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, "ii"))
        return false;
    Tolva_CommandConsole::Printf(wszFormat, iDone, iTotal);
    return true;
}

// The filter follows the current game mode and its active grouping, so the same row number can
// mean another mission after either of them changes. It is looked up on each call for that reason
// and not kept.
ZT_Levels_Filter const* MissionSelectFilter() { return ZT_Levels::GetActiveLevelsFilter(ZT_Settings::GetGameMode()); }

bool IsRowInFilter(int iRow)
{
    ZT_Levels_Filter const* const pxFilter = MissionSelectFilter();
    // A mode without a filter has no rows at all. The sign is tested before the cast, because a
    // negative row would otherwise turn into a huge unsigned number.
    return pxFilter && iRow >= 0 && static_cast<unsigned int>(iRow) < pxFilter->GetNumLevels();
}

// The row of a category's list, null outside it.
MS::ObjectiveRow const* Row(unsigned int uCategory, int iRow)
{
    // GetRows wraps the category with a modulo, so a category of 3 would silently read list 0; the
    // callers here pass only 0 (primary), 1 (optional) or 2 (challenge).
    std::vector<MS::ObjectiveRow> const& rxRows = MS::GetRows(uCategory);
    // The pointer leads into the static vector itself and holds only until that list is next
    // rebuilt, so it is used within one command and not stored.
    return iRow >= 0 && static_cast<size_t>(iRow) < rxRows.size() ? &rxRows[static_cast<size_t>(iRow)] : nullptr;
}

// Passes a null row on as a null blueprint. A caller that has checked the blueprint therefore
// knows the row exists as well, which is what PopulateObjectiveListbox relies on when it reads the
// row without a check of its own.
Tolva_Blueprint const* ObjectiveBlueprint(MS::ObjectiveRow const* pxRow)
{
    return pxRow ? Tolva_Blueprint_System::GetBlueprintByHashID(kuObjectivesType, pxRow->m_uObjectiveID) : nullptr;
}

bool PopulateObjectiveListbox(unsigned int uCategory, int iRow)
{
    MS::ObjectiveRow const* const pxRow = Row(uCategory, iRow);
    Tolva_Blueprint const* const pxBlueprint = ObjectiveBlueprint(pxRow);
    if (!pxBlueprint)
        return false;
    // Header and ordinary rows both keep their blueprint's ID in m_uObjectiveID; only the
    // parameter holding the text differs. The text page comes from the blueprint too, so these
    // texts are not looked up on the menu page.
    unsigned int const uText = pxBlueprint->GetParameterAsHash(pxRow->m_ucHeader ? kuGroupText : kuNameText, 0);
    return PrintText(pxBlueprint->GetParameterAsHash(kuTextPage, 0), uText);
}

bool PopulateChallengeDescription(int iRow)
{
    Tolva_Blueprint const* const pxBlueprint = ObjectiveBlueprint(Row(2, iRow));
    if (!pxBlueprint)
        return false;
    wchar_t const* const wszFormat =
        FindText(pxBlueprint->GetParameterAsHash(kuTextPage, 0), pxBlueprint->GetParameterAsHash(kuDescriptionText, 0));
    if (!wszFormat)
        return false;
    // The default 4 matches none of the three kinds, so a blueprint without this parameter has its
    // description printed as plain text.
    int const iKind = pxBlueprint->GetParameterAsInt(kuValueKind, 4);
    float const fThreshold = pxBlueprint->GetParameterAsFloat(kuThreshold, -1.0f);
    // The expected conversions must agree with the argument passed below: one integer for a time
    // or a whole number, one floating-point value for a decimal, and none for other kinds. A new
    // kind needs a matching entry here and a matching branch below.
    char const* const szKinds = iKind == kiDecimalKind ? "f" : (iKind == kiTimeKind || iKind == kiWholeKind) ? "i" : "";
    if (!Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, szKinds))
        return false;
    // A time threshold appears as whole minutes: 300 seconds print as 5, and 90 seconds print as 1
    // because the integer division drops the rest.
    if (iKind == kiTimeKind)
        Tolva_CommandConsole::Printf(wszFormat, TruncateToInt(fThreshold) / 60);
    else if (iKind == kiDecimalKind)
        Tolva_CommandConsole::Printf(wszFormat, static_cast<double>(fThreshold));
    else if (iKind == kiWholeKind)
        Tolva_CommandConsole::Printf(wszFormat, RoundToInt(fThreshold));
    else
        Tolva_CommandConsole::Printf(L"%ls", wszFormat);
    return true;
}

// Prints the bare best value without a localised format. A row whose kind has no number, or whose
// blueprint is not found, prints nothing yet answers true, since the row itself exists; only a row
// outside the list answers false.
bool PopulateChallengeBest(int iRow)
{
    MS::ObjectiveRow const* const pxRow = Row(2, iRow);
    if (!pxRow)
        return false;
    Tolva_Blueprint const* const pxBlueprint = ObjectiveBlueprint(pxRow);
    int const iKind = pxBlueprint ? pxBlueprint->GetParameterAsInt(kuValueKind, 4) : 4;
    // Decimal and whole values look alike here: a best of 12.6 prints as 13 for both kinds.
    if (iKind == kiDecimalKind || iKind == kiWholeKind)
        Tolva_CommandConsole::Printf("%d", RoundToInt(pxRow->m_fBest));
    else if (iKind == kiTimeKind)
    {
        wchar_t awcTime[kuTimeChars];
        FormatTime(pxRow->m_fBest, awcTime);
        Tolva_CommandConsole::Printf(L"%ls", awcTime);
    }
    return true;
}

bool PopulateChallengeBestAndThreshold(int iRow)
{
    MS::ObjectiveRow const* const pxRow = Row(2, iRow);
    if (!pxRow)
        return false;
    Tolva_Blueprint const* const pxBlueprint = ObjectiveBlueprint(pxRow);
    int const iKind = pxBlueprint ? pxBlueprint->GetParameterAsInt(kuValueKind, 4) : 4;
    float const fThreshold = pxBlueprint ? pxBlueprint->GetParameterAsFloat(kuThreshold, -1.0f) : -1.0f;
    // Times have a format of their own because they are passed as ready-made "m:ss" strings, while
    // the other kinds are passed as integers.
    wchar_t const* const wszFormat = FindText(kuMenuPage, iKind == kiTimeKind ? kuBestAndThresholdTimeFormat : kuBestAndThresholdFormat);
    if (!wszFormat)
        return false;
    // Best comes first and threshold second in both forms. Decimals are also passed as integers,
    // unlike in PopulateChallengeDescription, so the format needs "ii" for them and not "ff". With
    // no known kind the format may hold no conversions and is printed as plain text.
    char const* const szKinds = (iKind == kiDecimalKind || iKind == kiWholeKind) ? "ii" : iKind == kiTimeKind ? "ss" : "";
    if (!Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, szKinds))
        return false;
    if (iKind == kiDecimalKind || iKind == kiWholeKind)
        Tolva_CommandConsole::Printf(wszFormat, RoundToInt(pxRow->m_fBest), RoundToInt(fThreshold));
    else if (iKind == kiTimeKind)
    {
        // Two buffers are needed because both strings must still exist when the single Printf
        // below reads them.
        wchar_t awcBest[kuTimeChars];
        wchar_t awcThreshold[kuTimeChars];
        FormatTime(pxRow->m_fBest, awcBest);
        FormatTime(fThreshold, awcThreshold);
        Tolva_CommandConsole::Printf(wszFormat, awcBest, awcThreshold);
    }
    else
        Tolva_CommandConsole::Printf(L"%ls", wszFormat);
    return true;
}

// A collectible count of the selected mission; 0 for a level or type the
// catalogue does not know.
unsigned int CollectibleCount(unsigned int uCount) { return uCount == ZT_FrontEnd_Collectibles::kuNotInTable ? 0u : uCount; }

// Gives both counts for the mission GetMissionHashFromProfile settles on, which may be the
// filter's first mission if the stored index lies outside the list.
void CollectibleCounts(unsigned int uType, unsigned int& ruFound, unsigned int& ruTotal)
{
    unsigned int const uMission = MS::GetMissionHashFromProfile();
    ruTotal = CollectibleCount(ZT_FrontEnd_Collectibles::GetTotalCollectiblesInLevelByType(uMission, uType));
    // The total is set first because it caps the found count: 7 found of 5 is reported as 5 of 5,
    // and a level or type unknown to the catalogue gives 0 of 0. CollectibleTypeComplete and the
    // progress text therefore never see more found than exist.
    ruFound = std::min(ruTotal, CollectibleCount(ZT_FrontEnd_Collectibles::GetFoundCollectiblesInLevelByType(uMission, uType)));
}

bool PrintLongShot()
{
    wchar_t const* const wszFormat = FindText(kuMenuPage, kuLongShotFormat);
    // The rank is clamped to the last text, so a rank of 7 would use entry 4 and not read past the
    // array.
    wchar_t const* const wszRank = FindText(kuMenuPage, kauRankTexts[std::min(MS::GetLongShotRank(), 4u)]);
    // Both texts must be present before anything is printed, so the player never sees a distance
    // without its rank. The format takes the distance first and the rank's name second.
    if (!wszFormat || !wszRank || !Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, "fs"))
        return false;
    Tolva_CommandConsole::Printf(wszFormat, static_cast<double>(MS::GetLongShotDistance()), wszRank);
    return true;
}

// Asks the profile anew on each call and passes kuLowestDifficulty, so the answer does not depend
// on the difficulty currently set.
bool IsSelectedMissionCompleted()
{
    return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().IsLevelCompleted(ZT_Settings::GetGameMode(), MS::GetMissionHashFromProfile(),
                                                                               kuLowestDifficulty);
}

void PrintDifficultyName(unsigned int uDifficulty)
{
    // The result is dropped on purpose of the callers' answer: a difficulty without a localised
    // name prints nothing, and the command still answers true.
    PrintText(kuMenuPage, ZT_Settings::GetDifficultyNameLocalisedTextHash(uDifficulty));
}

// An image is not printed like a text but handed to the neighbours' interface. A negative index
// stands for no image, and the answer false tells the page that none was shown.
bool ShowLevelImage(int iTexture)
{
    if (iTexture < 0)
        return false;
    ZT_FrontEnd_SPMenus_Neighbours::Get().ShowImage(iTexture);
    return true;
}
} // namespace
} // namespace ZT_FrontEnd_MissionSelectConsole_Local

// Nested in the page's class so that the commands can reach its private statics directly. All
// members are static because the console stores plain function pointers. Answers go out in two
// ways: the printed text is the content, the returned bool tells whether there was any.
struct ZT_FrontEnd_MissionSelect::Console
{
    // ---- The page's steps ----
    static bool OnInit(bool bHelp)
    {
        // A help request must not run the step; asking the console about the command would
        // otherwise set up the page again. OnDeInit and OnSelect guard their steps in the same
        // way.
        if (!bHelp)
            Initialise();
        return true;
    }
    static bool OnUpdate(bool)
    {
        Update();
        return true;
    }
    static bool OnDeInit(bool bHelp)
    {
        if (!bHelp)
            Shutdown();
        return true;
    }
    static bool OnSelect(bool bHelp)
    {
        if (!bHelp)
            Select();
        return true;
    }
    static bool OnPreCheckDLCAndSelectDifficulty(bool bHelp)
    {
        if (bHelp)
            return true;
        // The mission is selected before the difficulty page opens, so that page starts with the
        // front end's selected level already set.
        Select();
        ZT_FrontEnd_SPMenus_Neighbours& rxWorld = ZT_FrontEnd_SPMenus_Neighbours::Get();
        // Read before the new page is opened, because opening a page can move the focus and the
        // close below would then be given the wrong page.
        unsigned int const uFocused = rxWorld.GetFocusedPage();
        rxWorld.OpenMenuPage(kuDifficultyPage, true, true);
        rxWorld.CloseMenuPage(uFocused, false);
        return true;
    }

    // ---- The selected mission ----
    static bool PopulateGameMode(bool bHelp)
    {
        if (ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bHelp, "This function prints the name of the current game mode"))
            return true;
        if (wchar_t const* const wszName = ZT_GameMode_System::GetGameModeLocalisedName(ZT_Settings::GetGameMode()))
            Tolva_CommandConsole::Printf(L"%ls", wszName);
        // A mode without a localised name prints nothing but still answers true, unlike the
        // description command below, which answers false when its text is missing.
        return true;
    }
    static bool HasSelectedMissionBeenCompleted(bool bHelp)
    {
        // Looks up the completion at the time of the call. The console variable
        // SelectedMissionCompleted instead shows the stored s_bSelectedLevelCompletedBefore, so
        // the two are separate sources.
        if (!ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bHelp, "This function returns true if the selected mission has been completed before"))
            Tolva_CommandConsole::Printf("%d", ZT_FrontEnd_MissionSelectConsole_Local::IsSelectedMissionCompleted() ? 1 : 0);
        return true;
    }
    static bool SelectedLevelDescription(bool bHelp)
    {
        if (ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bHelp, "This function populates the selected level description."))
            return true;
        // The selected mission can be 0 when the filter has no missions; the missing text is then
        // caught by the null test below.
        wchar_t const* const wszText = ZT_Levels_BP_Wrapper(GetMissionHashFromProfile()).GetLocalisedStringDescription();
        if (!wszText)
            return false;
        Tolva_CommandConsole::Printf(L"%ls", wszText);
        return true;
    }
    static bool SelectedLevelImage1(bool bHelp)
    {
        if (ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bHelp, "This function provides the image callback for the first selected mission image"))
            return true;
        return ZT_FrontEnd_MissionSelectConsole_Local::ShowLevelImage(ZT_Levels_BP_Wrapper(GetMissionHashFromProfile()).GetMissionImage1Index());
    }
    static bool SelectedLevelImage2(bool bHelp)
    {
        if (ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bHelp, "This function provides the image callback for the second selected mission image"))
            return true;
        return ZT_FrontEnd_MissionSelectConsole_Local::ShowLevelImage(ZT_Levels_BP_Wrapper(GetMissionHashFromProfile()).GetMissionImage2Index());
    }

    // ---- The mission list ----
    static bool PopulateLevelNamesListbox(int iRow, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bNoArgument || bHelp, kszMissionListHelp))
            return true;
        // The range is tested first, so the unlock check is only asked about rows that exist. A
        // locked mission answers false just like a missing row, which keeps its name off the list.
        if (!ZT_FrontEnd_MissionSelectConsole_Local::IsRowInFilter(iRow) || !IsMissionUnlocked(iRow))
            return false;
        wchar_t const* const wszName = ZT_Levels_BP_Wrapper(ConvertIndexToMissionHash(iRow)).GetLocalisedStringName();
        if (!wszName)
            return false;
        Tolva_CommandConsole::Printf(L"%ls", wszName);
        return true;
    }
    static bool PopulateLevelImage1Listbox(int iRow, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bNoArgument || bHelp, kszMissionListHelp))
            return true;
        // Only the range is tested here, so a locked mission still has its image shown although
        // PopulateLevelNamesListbox gives no name for it.
        if (!ZT_FrontEnd_MissionSelectConsole_Local::IsRowInFilter(iRow))
            return false;
        return ZT_FrontEnd_MissionSelectConsole_Local::ShowLevelImage(ZT_Levels_BP_Wrapper(ConvertIndexToMissionHash(iRow)).GetMissionImage1Index());
    }
    static bool VisibilityNewLevelListbox(int iRow, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bNoArgument || bHelp,
                                            "Returns if a mission of a certain type (eg. campaign, DLC, overwatch) is new for a listbox"))
            return true;
        if (!ZT_FrontEnd_MissionSelectConsole_Local::IsRowInFilter(iRow) || !IsMissionUnlocked(iRow))
            return false;
        // The flag is read from the player's progress; SetMainCampaignGroupingType is one place
        // that marks a mission as viewed.
        ZT_FrontEnd_MissionSelectConsole_Local::PrintFlag(ZT_Player::s_xPlayerProfile.GetPlayerProgress().IsLevelNew(ConvertIndexToMissionHash(iRow)));
        return true;
    }
    static bool SelectedMissionVisibility(int iRow, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bNoArgument || bHelp,
                                            "Visibility function which prints 1 when the index equals the selected mission index"))
            return true;
        if (!ZT_FrontEnd_MissionSelectConsole_Local::IsRowInFilter(iRow) || !IsMissionUnlocked(iRow))
            return false;
        // Compares with the stored index and not with the mission GetMissionHashFromProfile
        // returns. If -1 is stored, no row prints 1, although the mission texts fall back to the
        // filter's first mission.
        Tolva_CommandConsole::Printf("%d", iRow == s_iMissionIndex ? 1 : 0);
        return true;
    }
    // The suffix keeps this member from hiding the outer class's SetMissionIndex, which the call
    // below needs to find by its plain name.
    static bool SetMissionIndexCmd(int iIndex, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bNoArgument || bHelp,
                                            "This function sets the selected mission based upon the chosen element of the listbox"))
            return false;
        // The answer carries meaning for the page: false also reports that the mission's data is
        // not available. The help case above answers false as well, where the other row commands
        // answer true, so a call without an argument never reads as a mission having been set.
        return SetMissionIndex(iIndex);
    }

    // ---- The objective lists ----
    static bool RowHelp(bool bNoArgument, bool bHelp, char const* szHelp)
    {
        return ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bNoArgument || bHelp, szHelp);
    }
    // The primary list is shown bottom-up.
    static int PrimaryRow(int iRow) { return static_cast<int>(GetRows(0).size()) - 1 - iRow; }
    static bool PrimaryText(int iRow, bool bNoArgument, bool bHelp)
    {
        if (RowHelp(bNoArgument, bHelp, "This function populates the primary objective listbox in the frontend"))
            return true;
        // PrimaryRow mirrors the row: with 4 entries, row 0 reads entry 3 and row 3 reads entry 0.
        // Row 4 becomes -1, as does row 0 of an empty list, and Row refuses a negative index, so
        // no separate range test is needed.
        return ZT_FrontEnd_MissionSelectConsole_Local::PopulateObjectiveListbox(0, PrimaryRow(iRow));
    }
    static bool OptionalText(int iRow, bool bNoArgument, bool bHelp)
    {
        if (RowHelp(bNoArgument, bHelp, "This function populates the optional objective listbox in the frontend"))
            return true;
        return ZT_FrontEnd_MissionSelectConsole_Local::PopulateObjectiveListbox(1, iRow);
    }
    static bool ChallengeText(int iRow, bool bNoArgument, bool bHelp)
    {
        if (RowHelp(bNoArgument, bHelp, "This function populates the challenge objective listbox in the frontend"))
            return true;
        return ZT_FrontEnd_MissionSelectConsole_Local::PopulateObjectiveListbox(2, iRow);
    }
    static bool ChallengeDescription(int iRow, bool bNoArgument, bool bHelp)
    {
        if (RowHelp(bNoArgument, bHelp, "This function populates the challenge objective description for the listbox"))
            return true;
        return ZT_FrontEnd_MissionSelectConsole_Local::PopulateChallengeDescription(iRow);
    }
    static bool ChallengeBest(int iRow, bool bNoArgument, bool bHelp)
    {
        if (RowHelp(bNoArgument, bHelp, "The function populates the best values the player has achieved on challenges."))
            return true;
        return ZT_FrontEnd_MissionSelectConsole_Local::PopulateChallengeBest(iRow);
    }
    static bool ChallengeBestAndThreshold(int iRow, bool bNoArgument, bool bHelp)
    {
        if (RowHelp(bNoArgument, bHelp, "Populates challenge progress in the form *Best_Value* / *Threshold_Value*"))
            return true;
        return ZT_FrontEnd_MissionSelectConsole_Local::PopulateChallengeBestAndThreshold(iRow);
    }
    // Prints 1 for a group's header row and 0 for an ordinary objective, from which the page picks
    // the entry's template. It needs no blueprint, so it can answer for a row whose text cannot be
    // found.
    static bool TemplateLookup(unsigned int uCategory, int iRow)
    {
        ObjectiveRow const* const pxRow = ZT_FrontEnd_MissionSelectConsole_Local::Row(uCategory, iRow);
        if (!pxRow)
            return false;
        ZT_FrontEnd_MissionSelectConsole_Local::PrintFlag(pxRow->m_ucHeader == 1);
        return true;
    }
    static bool PrimaryTemplate(int iRow, bool bNoArgument, bool bHelp)
    {
        if (RowHelp(bNoArgument, bHelp, "This function finds the correct entry template for the frontend primary objective listboxes"))
            return true;
        // Must mirror the row exactly as PrimaryText does; otherwise a header's template would be
        // paired with an objective's text.
        return TemplateLookup(0, PrimaryRow(iRow));
    }
    static bool OptionalTemplate(int iRow, bool bNoArgument, bool bHelp)
    {
        if (RowHelp(bNoArgument, bHelp, "This function finds the correct entry template for the frontend optional objective listboxes"))
            return true;
        return TemplateLookup(1, iRow);
    }
    // One check for all icons: the row's recorded state is compared with the one the icon stands
    // for, 2 for complete and 1 for failed. A row in state 0 prints 0 for both, so it shows
    // neither icon. Help calls answer true without printing a text.
    static bool IconVisibility(unsigned int uCategory, unsigned int uState, int iRow, bool bNoArgument, bool bHelp)
    {
        if (bNoArgument || bHelp)
            return true;
        ObjectiveRow const* const pxRow = ZT_FrontEnd_MissionSelectConsole_Local::Row(uCategory, iRow);
        if (!pxRow)
            return false;
        ZT_FrontEnd_MissionSelectConsole_Local::PrintFlag(pxRow->m_uState == uState);
        return true;
    }
    static bool OptionalCompleteIcon(int iRow, bool bNoArgument, bool bHelp) { return IconVisibility(1, 2, iRow, bNoArgument, bHelp); }
    static bool OptionalFailIcon(int iRow, bool bNoArgument, bool bHelp) { return IconVisibility(1, 1, iRow, bNoArgument, bHelp); }
    static bool ChallengeCompleteIcon(int iRow, bool bNoArgument, bool bHelp) { return IconVisibility(2, 2, iRow, bNoArgument, bHelp); }

    // ---- Progress ----
    static bool CategoryProgress(int iCategory, Progress& rxOut)
    {
        // The numbers match the objective lists: 1 is optional, 2 is challenge. Category 0, the
        // primary list, keeps no progress and is refused. The output is written only when the
        // answer is true, so callers must test it before they read the struct.
        if (iCategory != 1 && iCategory != 2)
            return false;
        rxOut = iCategory == 1 ? s_xOptionalObjectiveProgress : s_xChallengeObjectiveProgress;
        return true;
    }
    static bool PopulateProgressQuantity(int iCategory, bool bNoArgument, bool bHelp)
    {
        if (RowHelp(bNoArgument, bHelp, "This function populates the x/y progress indicator for each objective type"))
            return true;
        Progress xProgress;
        // xProgress starts without values; the short-circuit keeps them from being read when the
        // category is refused.
        return CategoryProgress(iCategory, xProgress) &&
               ZT_FrontEnd_MissionSelectConsole_Local::PrintProgress(xProgress.m_iCompleted, xProgress.m_iTotal);
    }
    static bool CompletedObjectiveType(int iCategory, bool bNoArgument, bool bHelp)
    {
        if (RowHelp(bNoArgument, bHelp, "This function prints true if the player has completed all of the objectives of a given type"))
            return true;
        Progress xProgress;
        if (!CategoryProgress(iCategory, xProgress))
            return false;
        // Equal counts are enough, so a mission with no objectives of this type, 0 of 0, prints 1.
        // CollectibleTypeComplete treats the empty case the other way and prints 0.
        Tolva_CommandConsole::Printf("%d", xProgress.m_iCompleted == xProgress.m_iTotal ? 1 : 0);
        return true;
    }
    static bool PopulateCollectibleProgress(int iType, bool bNoArgument, bool bHelp)
    {
        if (RowHelp(bNoArgument, bHelp, "This function populates the x/y collectible progress of a given type in a given level"))
            return true;
        // The sign is tested before the cast, and the upper limit is inclusive, so 8 is the last
        // type accepted. A type in range that the level does not have still goes on to print its
        // counts as 0 and 0.
        if (iType < 0 || static_cast<unsigned int>(iType) > ZT_FrontEnd_MissionSelectConsole_Local::kuMaxCollectibleType)
            return false;
        unsigned int uFound = 0;
        unsigned int uTotal = 0;
        ZT_FrontEnd_MissionSelectConsole_Local::CollectibleCounts(static_cast<unsigned int>(iType), uFound, uTotal);
        return ZT_FrontEnd_MissionSelectConsole_Local::PrintProgress(static_cast<int>(uFound), static_cast<int>(uTotal));
    }
    static bool CollectibleTypeComplete(int iType, bool bNoArgument, bool bHelp)
    {
        if (RowHelp(bNoArgument, bHelp, "This function prints true if all collectibles of a given type have been found in this level"))
            return true;
        if (iType < 0 || static_cast<unsigned int>(iType) > ZT_FrontEnd_MissionSelectConsole_Local::kuMaxCollectibleType)
            return false;
        unsigned int uFound = 0;
        unsigned int uTotal = 0;
        ZT_FrontEnd_MissionSelectConsole_Local::CollectibleCounts(static_cast<unsigned int>(iType), uFound, uTotal);
        // The total must be above 0, because a level without collectibles of this type has 0 of 0
        // and would otherwise count as complete.
        Tolva_CommandConsole::Printf("%d", uTotal > 0 && uFound >= uTotal ? 1 : 0);
        return true;
    }
    static bool PopulateLongShot(bool bHelp)
    {
        if (ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bHelp, "This function populates the long shot distance with the rank"))
            return true;
        return ZT_FrontEnd_MissionSelectConsole_Local::PrintLongShot();
    }
    static bool PopulateOverallMissionCompletion(bool bHelp)
    {
        // Shows the stored fraction as a percentage and does not recalculate it. The cast drops
        // the rest, so 0.996 prints as 99% and the display does not claim 100% before the fraction
        // gets there.
        if (!ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bHelp, "This function populates the percentage completion of the current level"))
            Tolva_CommandConsole::Printf("%d%%", static_cast<int>(s_fOverallMissionCompletion * 100.0f));
        return true;
    }
    static bool TutorialChoice(bool bHelp)
    {
        if (!ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(
                bHelp, "Function prints true if we need to go to a new screen to confirm \t\t\t\t\t\t\t\t\t\twhether or not to play the "
                       "tutorial section of the opening level"))
            Tolva_CommandConsole::Printf("%d", IsTutorialSectionChoiceRequired() ? 1 : 0);
        return true;
    }
    static bool HighestDifficulty(bool bHelp)
    {
        if (!ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bHelp, "This function populates the highest difficulty current level has been completed in"))
            ZT_FrontEnd_MissionSelectConsole_Local::PrintDifficultyName(
                ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().GetHighestLevelDifficulty(ZT_Settings::GetGameMode(),
                                                                                               GetMissionHashFromProfile()));
        return true;
    }
    static bool LongShotDifficulty(bool bHelp)
    {
        // Names the difficulty stored along with the long shot on display, which need not be the
        // highest difficulty completed that HighestDifficulty prints.
        if (!ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bHelp, "This function populates the long shot difficulty which is currently being displayed"))
            ZT_FrontEnd_MissionSelectConsole_Local::PrintDifficultyName(s_uLongShotDifficultyShown);
        return true;
    }

    // ---- Groupings ----
    static bool IsDLCListSelected(bool bHelp)
    {
        // The mode is tested as well, because the campaign's filter can stay on the additional
        // missions while another game mode is current, and that must not count as the list being
        // selected.
        if (!ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bHelp, "Prints 1 if the DLC filter is selected"))
            ZT_FrontEnd_MissionSelectConsole_Local::PrintFlag(ZT_Settings::GetGameMode() == kuCampaignMode &&
                                                              ZT_Levels::GetActiveFilterGroupingType(kuCampaignMode) == kuDLCGrouping);
        return true;
    }
    static bool AnyDLCInList(bool bHelp)
    {
        if (ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bHelp, "Prints 1 if there are any missions in the DLC List"))
            return true;
        // Looks the filter up by its grouping, so the answer does not depend on which list is
        // active. A missing filter prints 0, the same as an empty one.
        ZT_Levels_Filter const* const pxDLC = ZT_Levels::GetLevelsFilterByGrouping(kuCampaignMode, kuDLCGrouping);
        ZT_FrontEnd_MissionSelectConsole_Local::PrintFlag(pxDLC && pxDLC->GetNumLevels() > 0);
        return true;
    }
    static bool SetDLCGroupingType(bool bHelp)
    {
        if (ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bHelp, "call this command to swap to DLC list"))
            return true;
        // The grouping changes which mission each index stands for, so UpdateData has to follow
        // the switch and not precede it; otherwise the page would keep showing data of the list
        // just left. The two commands below keep the same order.
        ZT_Levels::SetActiveFilterGrouping(kuCampaignMode, kuDLCGrouping);
        UpdateData();
        return true;
    }
    static bool ToggleGroupingType(bool bHelp)
    {
        if (ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bHelp, "call this command to toggle between dlc and main campaign"))
            return true;
        bool const bDLC = ZT_Levels::GetActiveFilterGroupingType(kuCampaignMode) == kuDLCGrouping;
        // Any grouping other than the additional missions leads to them, and from them the way
        // goes back to the main list, grouping 0.
        ZT_Levels::SetActiveFilterGrouping(kuCampaignMode, bDLC ? 0 : kuDLCGrouping);
        UpdateData();
        return true;
    }
    static bool SetMainCampaignGroupingType(bool bHelp)
    {
        if (ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bHelp, "call this command to swap to main campaign list"))
            return true;
        // The mission is marked as viewed before the switch, because the index is resolved through
        // the active filter. With index 3, this reaches the fourth mission of the list being left;
        // after the switch the same index would name the fourth mission of the main campaign.
        ZT_Player::s_xPlayerProfile.GetPlayerProgress().SetLevelViewed(ConvertIndexToMissionHash(s_iMissionIndex));
        ZT_Levels::SetActiveFilterGrouping(kuCampaignMode, 0);
        UpdateData();
        return true;
    }
    static bool ShowOverwriteProgressWarning(bool bHelp)
    {
        // Only the current game mode's autosaves are asked about, so saves in another mode raise
        // no warning.
        if (!ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bHelp, "Prints 1 if loading a new mission may overwrite progress in the current game mode"))
            ZT_FrontEnd_MissionSelectConsole_Local::PrintFlag(ZT_FrontEnd_SPMenus_Neighbours::Get().DoAutosavesExist(ZT_Settings::GetGameMode()));
        return true;
    }
    static bool IsContinuingCampaignInCoopCmd(bool bHelp)
    {
        // The stored flag alone is not enough: it can still be set after the game mode has
        // changed, so the mode is tested each time.
        if (!ZT_FrontEnd_MissionSelectConsole_Local::MissionSelectHelp(bHelp, "Prints 1 if settings are to continue campaign and current game mode is campaign."))
            ZT_FrontEnd_MissionSelectConsole_Local::PrintFlag(ZT_Settings::GetGameMode() == kuCampaignMode && s_bIsContinuingCampaignInCoop);
        return true;
    }

    // Shared by the mission name and the image commands. It may stand below its uses because
    // member function bodies are compiled as though the whole struct were already known.
    static constexpr char const* kszMissionListHelp =
        "This function populates the mission names of a certain type (eg. campaign, DLC, overwatch) for a listbox";
};

// Registers the page's commands from one table and then its variables. The names are what the menu
// data runs, so a changed string here breaks the page even though the code still compiles; the C++
// function names may differ from them freely.
void ZT_FrontEnd_MissionSelect::AddCmdsAndVars()
{
    using C = Console;
    // Each entry fills exactly one of the two pointers. The plain form receives only the help
    // flag; the row form receives the argument, a flag for a missing argument and the help flag.
    struct Entry
    {
        wchar_t const* wszName;
        bool (*pfnPlain)(bool);
        bool (*pfnRow)(int, bool, bool);
    };
    static constexpr Entry kaxEntries[] = {
        {L"OnInit", &C::OnInit, nullptr},
        {L"OnUpdate", &C::OnUpdate, nullptr},
        {L"OnDeInit", &C::OnDeInit, nullptr},
        {L"OnSelect", &C::OnSelect, nullptr},
        {L"OnPreCheckDLCAndSelectDifficulty", &C::OnPreCheckDLCAndSelectDifficulty, nullptr},
        {L"PopulateGameMode", &C::PopulateGameMode, nullptr},
        {L"HasSelectedMissionBeenCompleted", &C::HasSelectedMissionBeenCompleted, nullptr},
        {L"SelectedLevelDescription", &C::SelectedLevelDescription, nullptr},
        {L"SelectedLevelImage1", &C::SelectedLevelImage1, nullptr},
        {L"SelectedLevelImage2", &C::SelectedLevelImage2, nullptr},
        {L"PopulateLevelNamesListbox", nullptr, &C::PopulateLevelNamesListbox},
        {L"PopulateLevelImage1Listbox", nullptr, &C::PopulateLevelImage1Listbox},
        {L"VisibilityNewLevelListbox", nullptr, &C::VisibilityNewLevelListbox},
        {L"PopulatePrimaryObjectiveListboxText", nullptr, &C::PrimaryText},
        {L"PopulateOptionalObjectiveListboxText", nullptr, &C::OptionalText},
        {L"PopulateChallengeObjectiveListboxText", nullptr, &C::ChallengeText},
        {L"PopulateChallengeObjectiveDesc", nullptr, &C::ChallengeDescription},
        {L"PopulateChallengeBestValueListbox", nullptr, &C::ChallengeBest},
        {L"PopulateChallengeBestAndThresholdVal", nullptr, &C::ChallengeBestAndThreshold},
        {L"PopulateCollectibleProgress", nullptr, &C::PopulateCollectibleProgress},
        {L"CollectibleTypeComplete", nullptr, &C::CollectibleTypeComplete},
        {L"PrimaryObjectiveEntryTemplateLookup", nullptr, &C::PrimaryTemplate},
        {L"OptionalObjectiveEntryTemplateLookup", nullptr, &C::OptionalTemplate},
        {L"OptionalObjectiveCompleteIconVisibility", nullptr, &C::OptionalCompleteIcon},
        {L"OptionalObjectiveFailIconVisibility", nullptr, &C::OptionalFailIcon},
        {L"ChallengeObjectiveCompleteIconVisibility", nullptr, &C::ChallengeCompleteIcon},
        {L"PopulateProgressQuantity", nullptr, &C::PopulateProgressQuantity},
        {L"CompletedObjectiveType", nullptr, &C::CompletedObjectiveType},
        {L"PopulateLongShot", &C::PopulateLongShot, nullptr},
        {L"PopulateOverallMissionCompletion", &C::PopulateOverallMissionCompletion, nullptr},
        {L"IsTutorialSectionChoiceRequired", &C::TutorialChoice, nullptr},
        {L"PopulateHighestDifficultyForLevel", &C::HighestDifficulty, nullptr},
        {L"PopulateLongShotDifficulty", &C::LongShotDifficulty, nullptr},
        {L"SetMissionIndex", nullptr, &C::SetMissionIndexCmd},
        {L"SelectedMissionVisibility", nullptr, &C::SelectedMissionVisibility},
        {L"IsDLCListSelected", &C::IsDLCListSelected, nullptr},
        {L"AnyDLCInList", &C::AnyDLCInList, nullptr},
        {L"SetDLCGroupingType", &C::SetDLCGroupingType, nullptr},
        {L"ToggleGroupingType", &C::ToggleGroupingType, nullptr},
        {L"SetMainCampaignGroupingType", &C::SetMainCampaignGroupingType, nullptr},
        {L"ShowOverwriteProgressWarning", &C::ShowOverwriteProgressWarning, nullptr},
        {L"IsContinuingCampaignInCoop", &C::IsContinuingCampaignInCoopCmd, nullptr},
    };
    for (Entry const& rxEntry : kaxEntries)
    {
        std::wstring const wszName = std::wstring(L"ZT.Frontend.MissionSelect.") + rxEntry.wszName;
        // The pointer that is set picks the AddCmd overload, and so whether the console command
        // takes an argument. An entry with both pointers null would reach the second branch and
        // register a null function.
        if (rxEntry.pfnPlain)
            Tolva_CommandConsole::AddCmd(wszName.c_str(), rxEntry.pfnPlain);
        else
            Tolva_CommandConsole::AddCmd(wszName.c_str(), rxEntry.pfnRow);
    }
    // The variables are registered with the addresses of the statics, so the console and the page
    // work on the same values with no copying between them. Static storage keeps those addresses
    // valid for the whole run.
    Tolva_CommandConsole::AddVar(L"ZT.Frontend.MissionSelect.SelectDLCGrouping", &s_bSelectDLCGrouping);
    // A value set through this variable reaches s_iMissionIndex directly, without the check of the
    // mission's data that the SetMissionIndex command goes through.
    Tolva_CommandConsole::AddVar(L"ZT.Frontend.MissionSelect.MissionIndex", &s_iMissionIndex, 0, 100);
    Tolva_CommandConsole::AddVar(L"ZT.Frontend.MissionSelect.SelectedChallengeIndex", &s_iSelectedChallengeIndex, -1, 10);
    Tolva_CommandConsole::AddVar(L"ZT.Frontend.MissionSelect.SelectedMissionCompleted", &s_bSelectedLevelCompletedBefore);
    // Holds a fraction from 0 to 1; PopulateOverallMissionCompletion prints the same value as a
    // percentage.
    Tolva_CommandConsole::AddVar(L"ZT.Frontend.MissionSelect.OverallMissionCompletion", &s_fOverallMissionCompletion, 0.0f, 1.0f);
}
