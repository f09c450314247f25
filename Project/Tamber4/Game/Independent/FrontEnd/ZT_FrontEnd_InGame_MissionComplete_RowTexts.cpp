// The mission-complete page's row texts: the optional objectives' and
// challenges' names and the challenges' scores.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame_MissionComplete.h"

#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <cstdio>
#include <cwchar>
#include <string>

namespace ZT_FrontEnd_InGame_MissionComplete_RowTextsLocal
{
namespace
{
constexpr unsigned int kuRowTextsMenuPage = 0x0033155Fu; // "Menu"
constexpr unsigned int kuCountScoreFormat = 0x7484BE52u;
constexpr unsigned int kuTimeScoreFormat = 0x50D7E91Au;
// Counted in wide characters, with the closing zero included.
constexpr unsigned int kuScoreLength = 64;
constexpr unsigned int kuStatsType = 0x068AC49Fu;
constexpr unsigned int kuOptionalStatsPrefix = 0x7FC99939u;
constexpr unsigned int kuNameParam = 0x00337A8Bu;
constexpr unsigned int kuOptionalStatsPage = 0x9372777Fu;

wchar_t const* RowText(unsigned int uPage, unsigned int uText)
{
    // Gives null for a text that does not exist, so each caller can choose between printing
    // nothing, an empty string or returning false.
    return Tolva_HashedLocalisedText::IsValidString(uPage, uText) ? Tolva_HashedLocalisedText::GetString(uPage, uText) : nullptr;
}

void PrintRowText(unsigned int uPage, unsigned int uText)
{
    // A missing text prints nothing and is not reported. The text goes through "%ls", so a percent
    // sign in it is not taken for a conversion.
    if (wchar_t const* const wszText = RowText(uPage, uText))
        Tolva_CommandConsole::Printf(L"%ls", wszText);
}

// To the nearest whole number, halves away from zero; a value out of the
// integers' range or not finite counts as 0.
int RoundedValue(float fValue)
{
    // The range is tested before the conversion, because a value that does not fit the integer
    // type has no dependable result. 2.5 gives 3, -2.5 gives -3, and 3.0e9 or a NaN gives 0.
    return std::isfinite(fValue) && std::fabs(fValue) < 2.0e9f ? static_cast<int>(std::lround(fValue)) : 0;
}

// "m:ss" of a time in seconds (none below 0).
void FormatTime(float fSeconds, wchar_t (&awcOut)[16])
{
    // Fractions of a second are cut off and not rounded, so 59.9 stays at 59 and does not show as
    // a full minute. Negative, huge and non-finite times become 0.
    int const iSeconds = std::isfinite(fSeconds) && fSeconds > 0.0f && fSeconds < 2.0e9f ? static_cast<int>(fSeconds) : 0;
    // 125.7 seconds become 125 and print as "2:05". Minutes are not split into hours, so 3725
    // seconds print as "62:05". With the limit above, the longest text is eight digits, a colon
    // and two digits, which fits the 16 characters.
    std::swprintf(awcOut, 16, L"%d:%.2d", iSeconds / 60, iSeconds % 60);
}

bool RowHelp(bool bNoArgument, bool bHelp) { return bNoArgument || bHelp; }
} // namespace
} // namespace ZT_FrontEnd_InGame_MissionComplete_RowTextsLocal

// The handlers that AddRowTextCommands registers. All but OptionalCompleted read the page's
// list-box entries, so the rows must have been filled before these commands have anything to show.
// A row past the end of its list returns false. For a row that exists they return true, even when
// its text is missing.
struct ZT_FrontEnd_InGame_MissionComplete_RowCommands
{
    using MC = ZT_FrontEnd_InGame_MissionComplete;
    static MC::ChallengeRow const* Challenge(unsigned int uRow)
    {
        // The pointer is into the vector, so it holds only until the vector next changes. The
        // handlers use it within one call and don't keep it.
        return uRow < MC::s_xChallengeListboxEntries.size() ? &MC::s_xChallengeListboxEntries[uRow] : nullptr;
    }
    static bool OptionalName(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_InGame_MissionComplete_RowTextsLocal::RowHelp(bNoArgument, bHelp))
            return true;
        if (uRow >= MC::s_xOptionalObjectiveListboxEntries.size())
            return false;
        MC::OptionalObjectiveRow const& rxRow = MC::s_xOptionalObjectiveListboxEntries[uRow];
        ZT_FrontEnd_InGame_MissionComplete_RowTextsLocal::PrintRowText(rxRow.m_uTextTable, rxRow.m_uTextID);
        // The row exists, so this is true whether or not its text was found.
        return true;
    }
    static bool ChallengeName(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        if (ZT_FrontEnd_InGame_MissionComplete_RowTextsLocal::RowHelp(bNoArgument, bHelp))
            return true;
        MC::ChallengeRow const* const pxRow = Challenge(uRow);
        if (pxRow)
            ZT_FrontEnd_InGame_MissionComplete_RowTextsLocal::PrintRowText(pxRow->m_uTextTable, pxRow->m_uTextID);
        return pxRow != nullptr;
    }
    static bool CurrentScore(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        using namespace ZT_FrontEnd_InGame_MissionComplete_RowTextsLocal;
        if (RowHelp(bNoArgument, bHelp))
            return true;
        MC::ChallengeRow const* const pxRow = Challenge(uRow);
        if (!pxRow)
            return false;
        // Starts as an empty string, which is what gets printed if the format is missing or does
        // not fit, or if the value kind is none of 0, 1 and 2.
        wchar_t awcScore[kuScoreLength] = {};
        // Kinds 1 and 2 are shown as whole numbers, and kind 0 as times. BestScore makes the same
        // split, so a new kind has to be added in both.
        if (pxRow->m_ucValueKind == 1 || pxRow->m_ucValueKind == 2)
        {
            wchar_t const* const wszFormat = RowText(kuRowTextsMenuPage, kuCountScoreFormat);
            // The localised format must take two integers, the current value and then the
            // threshold, before it is given to swprintf.
            if (wszFormat && Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, "ii"))
                std::swprintf(awcScore, kuScoreLength, wszFormat, RoundedValue(pxRow->m_fCurrent), RoundedValue(pxRow->m_fThreshold));
        }
        else if (pxRow->m_ucValueKind == 0)
        {
            wchar_t const* const wszFormat = RowText(kuRowTextsMenuPage, kuTimeScoreFormat);
            wchar_t awcCurrent[16] = {};
            wchar_t awcThreshold[16] = {};
            // Times are turned into text first, so the localised format only has to place two
            // strings and knows nothing of minutes and seconds.
            FormatTime(pxRow->m_fCurrent, awcCurrent);
            FormatTime(pxRow->m_fThreshold, awcThreshold);
            if (wszFormat && Shared_GUIMenu_Utils::FormatHasConversions(wszFormat, "ss"))
                std::swprintf(awcScore, kuScoreLength, wszFormat, awcCurrent, awcThreshold);
        }
        // swprintf reports an error when the result does not fit, so the last character is set to
        // zero here to make sure that the string ends inside the buffer.
        awcScore[kuScoreLength - 1] = 0;
        Tolva_CommandConsole::Printf(L"%ls", awcScore);
        return true;
    }
    static bool BestScore(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        using namespace ZT_FrontEnd_InGame_MissionComplete_RowTextsLocal;
        if (RowHelp(bNoArgument, bHelp))
            return true;
        MC::ChallengeRow const* const pxRow = Challenge(uRow);
        if (!pxRow)
            return false;
        // Needs no localised format, since the best value stands alone. A kind other than 0, 1 and
        // 2 prints nothing here, where CurrentScore prints an empty string.
        if (pxRow->m_ucValueKind == 1 || pxRow->m_ucValueKind == 2)
            Tolva_CommandConsole::Printf("%d", RoundedValue(pxRow->m_fBest));
        else if (pxRow->m_ucValueKind == 0)
        {
            wchar_t awcBest[16] = {};
            FormatTime(pxRow->m_fBest, awcBest);
            Tolva_CommandConsole::Printf(L"%ls", awcBest);
        }
        return true;
    }
    static bool OptionalCompleted(unsigned int uIndex, bool bNoArgument, bool bHelp)
    {
        using namespace ZT_FrontEnd_InGame_MissionComplete_RowTextsLocal;
        // Help is tested before the missing argument, so it wins when both flags are set.
        if (bHelp)
        {
            Tolva_CommandConsole::Printf("%s", "This function populates the text for the completed optional objectives list-box");
            return true;
        }
        if (bNoArgument)
        {
            // Without an argument this command reports where its list starts, while the other row
            // commands print nothing in that case.
            Tolva_CommandConsole::Printf("Populates optional objective list index: %d", MC::s_iFirstOptionalObjectiveIndex);
            return true;
        }
        char acIndex[16] = {};
        // The menu's row counts from 0 and is moved on by the list's first index: with a first
        // index of 3, row 2 gives "5". It is made as text because the blueprint's hash is built
        // from a prefix hash and a string.
        std::snprintf(acIndex, sizeof(acIndex), "%u", static_cast<unsigned int>(MC::s_iFirstOptionalObjectiveIndex) + uIndex);
        Tolva_Blueprint const* const pxStats =
            Tolva_Blueprint_System::GetBlueprintByHashID(kuStatsType, Tolva_ConcatenateHashID(kuOptionalStatsPrefix, acIndex));
        // The name's hash can only be read from a blueprint that was found. A missing blueprint
        // and a missing text both end up as null, and the command then returns false.
        wchar_t const* const wszName = pxStats ? RowText(kuOptionalStatsPage, pxStats->GetParameterAsHash(kuNameParam, 0)) : nullptr;
        if (!wszName)
            return false;
        Tolva_CommandConsole::Printf(L"%ls", wszName);
        return true;
    }
};

void ZT_FrontEnd_InGame_MissionComplete::AddRowTextCommands()
{
    using R = ZT_FrontEnd_InGame_MissionComplete_RowCommands;
    struct RowEntry
    {
        wchar_t const* wszName;
        bool (*pfn)(unsigned int, bool, bool);
    };
    // These handlers share the shape with a row index, so one list and one loop register them all.
    for (RowEntry const& rxEntry : {RowEntry{L"PopulateOptionalObjectiveName", &R::OptionalName}, RowEntry{L"PopulateChallengeName", &R::ChallengeName},
                                    RowEntry{L"PopulateChallengeCurrentScore", &R::CurrentScore},
                                    RowEntry{L"populateChallengeBestScore", &R::BestScore},
                                    RowEntry{L"PopulateOptionalObjectivesCompleted", &R::OptionalCompleted}})
        Tolva_CommandConsole::AddCmd((std::wstring(L"Frontend.InGame.MissionComplete.") + rxEntry.wszName).c_str(), rxEntry.pfn);
}
