// The custom difficulty page's names (difficulties, HUD settings, save
// types), the use strings of the custom difficulty and the focus of the
// shared level selectors.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SinglePlayer_CustomDifficulty.h"

#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cwchar>

namespace ZT_FrontEnd_SinglePlayer_CustomDifficulty_TextsLocal
{
namespace
{
constexpr unsigned int kuCustomTextsMenuPage = 0x0033155Fu; // "Menu"
// Indexed by level, 0 to 4, and used for both the difficulty names and the HUD setting names.
constexpr unsigned int kauLevelNames[5] = {0xE47B11EBu, 0x829C03ECu, 0xCFF7C65Du, 0x1983DB43u, 0xF69C722Bu};
// Indexed by save type, 0 to 3.
constexpr unsigned int kauSaveTypeNames[4] = {0x2CBA4788u, 0x1C611338u, 0x07892AD7u, 0x99EB625Bu};
constexpr unsigned int kuDifficultySelectorPage = 0x3AD27F9Au;
constexpr unsigned int kuSaveSelectorPage = 0x80450591u;
// A selector's buttons have consecutive ids starting here: value 0 is the base itself and value 2
// is 0x51E3F0CC.
constexpr unsigned int kuSelectorButtonBase = 0x51E3F0CAu;
constexpr unsigned int kuAchievementUseFormat = 0xEB118303u;
constexpr unsigned int kuLongShotUseFormat = 0xFB5FF35Eu;
// Counted in wide characters, with the terminator included.
constexpr unsigned int kuUseStringLength = 256;

// Returns null for a text the menu page does not have, which leaves the fallback to the caller.
wchar_t const* CustomMenuText(unsigned int uText)
{
    return Tolva_HashedLocalisedText::IsValidString(kuCustomTextsMenuPage, uText)
               ? Tolva_HashedLocalisedText::GetString(kuCustomTextsMenuPage, uText)
               : nullptr;
}

// A row of a name list: its "Menu" text, "???" past the list (answering
// bPastEnd).
bool PrintNameRow(unsigned int uRow, bool bNoArgument, bool bHelp, char const* szHelp, unsigned int const* puNames, unsigned int uCount,
                  bool bPastEnd)
{
    // Without an argument the row number means nothing, so the help text is printed in that case
    // too.
    if (bNoArgument || bHelp)
    {
        Tolva_CommandConsole::Printf("%s", szHelp);
        return true;
    }
    if (uRow >= uCount)
    {
        Tolva_CommandConsole::Printf("%s", "???");
        return bPastEnd;
    }
    // A row whose text is missing prints nothing but still counts as a row, so the result stays
    // true.
    if (wchar_t const* const wszName = CustomMenuText(puNames[uRow]))
        Tolva_CommandConsole::Printf(L"%ls", wszName);
    return true;
}

bool CustomDifficultyNames(unsigned int uRow, bool bNoArgument, bool bHelp)
{
    return PrintNameRow(uRow, bNoArgument, bHelp, "Populate the difficulty names.", kauLevelNames, 5, false);
}

// Differs from the difficulty names only in returning true past the end of the list.
bool CustomHUDSettingNames(unsigned int uRow, bool bNoArgument, bool bHelp)
{
    return PrintNameRow(uRow, bNoArgument, bHelp, "Populate HUD setting names.", kauLevelNames, 5, true);
}

bool CustomSaveTypeNames(unsigned int uRow, bool bNoArgument, bool bHelp)
{
    return PrintNameRow(uRow, bNoArgument, bHelp, "Populate save type names.", kauSaveTypeNames, 4, false);
}

// The selector's button of a value: the base button outside 1 to uLast.
unsigned int SelectorButton(int iValue, int iLast)
{
    // The range is tested before the cast. A value of -1, which GetDifficultyOption can return,
    // would otherwise wrap round to the id just below the base button.
    return iValue >= 1 && iValue <= iLast ? kuSelectorButtonBase + static_cast<unsigned int>(iValue) : kuSelectorButtonBase;
}

// One selector page serves all the multi-options, so the current multi-option must be set before
// this runs; otherwise the button focused belongs to another option's level.
bool CustomDifficultySelectorOnInit(bool bHelp)
{
    if (!bHelp)
        ZT_FrontEnd_SPMenus_Neighbours::Get().FocusButton(kuDifficultySelectorPage,
                                                          SelectorButton(ZT_FrontEnd_SinglePlayer_CustomDifficulty::GetDifficultyOption(), 5));
    return true;
}

// The save type has a selector page of its own and does not depend on the current multi-option.
bool CustomSaveSelectorOnInit(bool bHelp)
{
    if (!bHelp)
        ZT_FrontEnd_SPMenus_Neighbours::Get().FocusButton(kuSaveSelectorPage,
                                                          SelectorButton(ZT_FrontEnd_SinglePlayer_CustomDifficulty::GetSaveType(), 3));
    return true;
}

// The format filled with the difficulty's "Menu" name, bounded.
void PrintUseString(unsigned int uFormat, unsigned int uDifficulty)
{
    wchar_t const* const wszFormat = CustomMenuText(uFormat);
    // The format comes from the localised texts. Its conversions are checked before use, because a
    // format that asked for other arguments than the single string passed below would be undefined
    // behaviour.
    if (!wszFormat || !Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, "s"))
        return;
    wchar_t const* const wszName = CustomMenuText(ZT_Settings::GetDifficultyNameLocalisedTextHash(uDifficulty));
    wchar_t awcText[kuUseStringLength] = {};
    // swprintf returns a negative value when the result does not fit, rather than the length it
    // needed. The last character is then set to 0 so that the print below stops inside the buffer.
    // A missing name is filled in as an empty string.
    if (std::swprintf(awcText, kuUseStringLength, wszFormat, wszName ? wszName : L"") < 0)
        awcText[kuUseStringLength - 1] = 0;
    Tolva_CommandConsole::Printf(L"%ls", awcText);
}

bool CustomAchievementUseString(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", "Populates the difficulty use string for achievements for custom difficulty");
    else
        PrintUseString(kuAchievementUseFormat, ZT_Player::s_xPlayerProfile.GetCustomDifficulty().GetOverallDifficulty());
    // True even when the format was missing or unsuitable and nothing was printed.
    return true;
}

// Asks the difficulty for its Long Shot value instead of the overall one, so this string can name
// another difficulty than the achievement string does.
bool CustomLongShotUseString(bool bHelp)
{
    if (bHelp)
        Tolva_CommandConsole::Printf("%s", "Populates the difficulty use string for Long Shots for custom difficulty");
    else
        PrintUseString(kuLongShotUseFormat, ZT_Player::s_xPlayerProfile.GetCustomDifficulty().GetDifficultyForLongShot());
    return true;
}
} // namespace
} // namespace ZT_FrontEnd_SinglePlayer_CustomDifficulty_TextsLocal

// Called from the class's AddCommands. The handlers stay local to this file and read the page's
// state through its public getters.
void ZT_FrontEnd_SinglePlayer_CustomDifficulty::AddTextCommands()
{
    using namespace ZT_FrontEnd_SinglePlayer_CustomDifficulty_TextsLocal;
    Tolva_CommandConsole::AddCmd(L"FrontEnd.SinglePlayer.CustomDifficulty.PopulateDifficultyNames", &CustomDifficultyNames);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.SinglePlayer.CustomDifficulty.PopulateHUDSettingNames", &CustomHUDSettingNames);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.SinglePlayer.CustomDifficulty.PopulateSaveType", &CustomSaveTypeNames);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.SinglePlayer.CustomDifficulty.DifficultyMultiOptionOnInit", &CustomDifficultySelectorOnInit);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.SinglePlayer.CustomDifficulty.CustomSaveMultiOptionOnInit", &CustomSaveSelectorOnInit);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.SinglePlayer.CustomDifficulty.PopulateAchievementDifficultyUseString", &CustomAchievementUseString);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.SinglePlayer.CustomDifficulty.PopulateLongShotDifficultyUseString", &CustomLongShotUseString);
}
