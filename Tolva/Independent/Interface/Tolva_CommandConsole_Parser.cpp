// Console lines: parsing and dispatch, the line editor (completion and
// history) and the built-in commands.
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Core/Tolva_WideString.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_IO.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Internal.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_CmdList.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_VarRepository.h"

#include <cwctype>

// Takes console keys and lines from typing to execution. KeyPressedCallback offers a key to
// KeyPressOverride, which handles Enter, Tab, Escape, paging and history, and passes what is left
// to EditInputLine. Enter hands the input buffer to ParseCommandBuffer, which splits the line,
// tries the name as a command and then as a variable, and files the line in the history. The input
// buffer, its cursor, the completion prefix and the history ring are shared by these steps, so
// code that replaces the line must bring the cursor and the prefix along. The built-in commands
// run through the same dispatch once AddBuiltInCommands has registered them.
wchar_t g_wszConsoleInputBuffer[Tolva_CommandConsole::kLINE_SIZE] = {};
// Index where the next character goes, from 0 to the line's length; EditInputLine and
// CompleteInputLine pull it back when it lies past the end.
unsigned int g_uConsoleInputCursorPosition = 0;
// The prefix that was on the line when a run of Tab presses began. Empty means the next Tab starts
// a new run, so whatever edits or replaces the line outside completion has to empty it.
wchar_t g_wszTabCompletionBuffer[Tolva_CommandConsole::kLINE_SIZE] = {};
// A ring: the newest line sits at g_uConsoleFirstInputHistoryLine and older ones follow at rising
// indices, wrapping from 7 to 0.
wchar_t g_awszConsoleInputHistory[kuCONSOLE_NUM_INPUT_HISTORY_LINES][Tolva_CommandConsole::kLINE_SIZE] = {};
unsigned int g_uConsoleNumInputHistoryLines = 0;
unsigned int g_uConsoleFirstInputHistoryLine = 0;
// Slot in the ring of the entry being shown, not its age; -1 while no entry is shown.
int g_iConsoleCurInputHistoryEntry = -1;

namespace Tolva_CommandConsole_Parser_Local
{
namespace
{
    constexpr unsigned int kuLineSize = Tolva_CommandConsole::kLINE_SIZE;
    constexpr unsigned int kuMaxLineLength = kuLineSize - 1;

    // The restriction class of the line being run: the listings show what
    // that line may use. Outside a line (a menu running ListCmds) they show
    // what typed lines may use.
    unsigned int g_uRunningLineClass = uTOLVA_CONSOLE_CLASS_TYPED;

    // Sets the running line's class for the scope of one line; lines run by
    // a line's command nest.
    class RunningLineScope
    {
    public:
        // The initialiser saves the old class before the body overwrites it, so a nested line
        // gives the outer line its class back when it ends.
        explicit RunningLineScope(unsigned int uClass) : m_uPrevious(g_uRunningLineClass) { g_uRunningLineClass = uClass; }
        ~RunningLineScope() { g_uRunningLineClass = m_uPrevious; }
        RunningLineScope(RunningLineScope const&) = delete;
        RunningLineScope& operator=(RunningLineScope const&) = delete;

    private:
        unsigned int m_uPrevious;
    };

    bool IsSpace(wchar_t wc)
    {
        return std::iswspace(static_cast<wint_t>(wc)) != 0;
    }

    // Length of the text, counting no further than uLimit.
    unsigned int BoundedLength(wchar_t const* wszText, unsigned int uLimit)
    {
        // A result equal to uLimit means no terminator was found in that range. ParseCommandBuffer
        // uses this to spot a line that is too long without reading beyond 128 characters.
        unsigned int uLength = 0;
        while (uLength < uLimit && wszText[uLength])
            ++uLength;
        return uLength;
    }

    // Splits a line into its name and its argument (everything after the
    // blanks that follow the name, blanks included). Scans at most the first
    // 127 characters; both outputs hold kuLineSize characters.
    void SplitLine(wchar_t const* wszLine, wchar_t* wszName, wchar_t* wszArgument)
    {
        unsigned int uName = 0;
        unsigned int uArgument = 0;
        // The state only moves forward, so blanks inside the argument are kept. "  foo  a b "
        // gives the name "foo" and the argument "a b ", trailing blank included. Each scanned
        // character is stored at most once, so neither output can exceed 127 characters and its
        // terminator.
        int iState = 0;
        for (unsigned int i = 0; i < kuMaxLineLength && wszLine[i]; ++i)
        {
            wchar_t const wc = wszLine[i];
            switch (iState)
            {
                case 0:   // blanks before the name
                    if (!IsSpace(wc))
                    {
                        // The character that ends a run of blanks is already part of the name, so
                        // it has to be stored here as well as changing the state; the argument
                        // does the same in state 2.
                        wszName[uName++] = wc;
                        iState = 1;
                    }
                    break;
                case 1:   // the name
                    if (IsSpace(wc))
                        iState = 2;
                    else
                        wszName[uName++] = wc;
                    break;
                case 2:   // blanks before the argument
                    if (!IsSpace(wc))
                    {
                        wszArgument[uArgument++] = wc;
                        iState = 3;
                    }
                    break;
                default:   // the argument, to the end
                    wszArgument[uArgument++] = wc;
                    break;
            }
        }
        wszName[uName] = 0;
        wszArgument[uArgument] = 0;
    }

    void ClearInputLine()
    {
        g_wszConsoleInputBuffer[0] = 0;
        g_uConsoleInputCursorPosition = 0;
        // A prefix left behind would make the next Tab continue the completion of a line that is
        // gone.
        g_wszTabCompletionBuffer[0] = 0;
    }

    // Keyboard modifier state; no modifiers reach the console on this platform.
    bool CheckKeyModifiers(unsigned int)
    {
        return false;
    }

    // Default editing of one key that KeyPressOverride left alone: printable
    // characters are inserted at the cursor, backspace deletes before it, all
    // within the line's capacity.
    void EditInputLine(wchar_t wcKey)
    {
        unsigned int const uLength = BoundedLength(g_wszConsoleInputBuffer, kuLineSize);
        // With the cursor inside the text, both shifting loops below stay within the buffer.
        if (g_uConsoleInputCursorPosition > uLength)
            g_uConsoleInputCursorPosition = uLength;
        unsigned int const uCursor = g_uConsoleInputCursorPosition;
        if (wcKey == 8)
        {
            if (uCursor == 0)
                return;
            // Moves the tail down by one, terminator included: in "abc" with the cursor at 2, 'c'
            // and the 0 move down, which leaves "ac" and the cursor at 1.
            for (unsigned int i = uCursor - 1; i < uLength; ++i)
                g_wszConsoleInputBuffer[i] = g_wszConsoleInputBuffer[i + 1];
            --g_uConsoleInputCursorPosition;
            return;
        }
        // Rejects control characters, delete (127) and Unicode's private use area, 0xE000 to
        // 0xF8FF.
        bool const bPrintable = wcKey >= 32 && wcKey != 127 && (wcKey < 0xE000 || wcKey > 0xF8FF);
        if (!bPrintable || uLength >= kuMaxLineLength)
            return;
        // Runs from the end so that no character is overwritten before it has moved, and carries
        // the terminator along. The length is at most 126 here, so the highest index written is
        // 127, the last in the buffer. "ac" with the cursor at 1 and key 'b' becomes "abc" with
        // the cursor at 2.
        for (unsigned int i = uLength + 1; i > uCursor; --i)
            g_wszConsoleInputBuffer[i] = g_wszConsoleInputBuffer[i - 1];
        g_wszConsoleInputBuffer[uCursor] = wcKey;
        ++g_uConsoleInputCursorPosition;
    }

    void Scroll(bool bDown)
    {
        if (g_pxIO)
            g_pxIO->Scroll(bDown, false);
    }

    // One pass of Tab completion over a sorted registry. A name is considered
    // when typed lines may use it and it starts with the prefix; it is a
    // candidate when bAll, or when over the first uLineLength characters it
    // sorts after the line (before it when reversing). Forwards the first
    // candidate wins, backwards the last.
    template <typename TEntry>
    wchar_t const* FindCompletion(TEntry const* pxFirst, wchar_t const* wszPrefix, unsigned int uPrefixLength,
                                  unsigned int uLineLength, bool bAll, bool bReverse, bool& bAnyMatch)
    {
        wchar_t const* wszFound = nullptr;
        for (TEntry const* pxEntry = pxFirst; pxEntry; pxEntry = pxEntry->m_pxNext)
        {
            if (!Tolva_CommandConsole_Restrictions::IsAllowedInConsole(pxEntry->m_uRestrictFlags))
                continue;
            if (uPrefixLength && Tolva_wcsnicmp(pxEntry->m_wszName, wszPrefix, uPrefixLength) != 0)
                continue;
            // Set before the order test, so the caller can tell "every match has been passed"
            // (wrap round) from "nothing has this prefix" (give up). It is never cleared here, so
            // the passes over both registries add up.
            bAnyMatch = true;
            bool bCandidate = bAll;
            if (!bCandidate)
            {
                // Names equal to the line over its whole length are no candidates, which moves a
                // run on by one component at a time. With "gfx.shadow" on the line,
                // "gfx.shadow.bias" and "gfx.shadow.size" both compare equal and "gfx.water" comes
                // next.
                int const iOrder = Tolva_wcsnicmp(pxEntry->m_wszName, g_wszConsoleInputBuffer, uLineLength);
                bCandidate = bReverse ? iOrder < 0 : iOrder > 0;
            }
            if (!bCandidate)
                continue;
            wszFound = pxEntry->m_wszName;
            // Relies on the sort order. Forwards, the first name after the line is the nearest
            // one; backwards, the loop goes on so that the last name before the line remains.
            if (!bReverse)
                break;
        }
        return wszFound;
    }

    // Merges the best candidate of each registry, so Tab steps through commands and variables as
    // if they were one sorted list.
    wchar_t const* FindCompletion(wchar_t const* wszPrefix, unsigned int uPrefixLength, unsigned int uLineLength, bool bAll,
                                  bool bReverse, bool& bAnyMatch)
    {
        wchar_t const* wszCmd = FindCompletion(Tolva_CommandConsole_CmdList::s_pxRoot, wszPrefix, uPrefixLength,
                                               uLineLength, bAll, bReverse, bAnyMatch);
        wchar_t const* wszVar = FindCompletion(Tolva_CommandConsole_VarRepository::s_pxRoot, wszPrefix, uPrefixLength,
                                               uLineLength, bAll, bReverse, bAnyMatch);
        if (wszCmd && wszVar)
        {
            bool const bCmdFirst = Tolva_wcsicmp(wszCmd, wszVar) <= 0;
            // Forwards the lower name wins, backwards the higher. For command "clear" and variable
            // "color" bCmdFirst is true, so forwards gives "clear" and backwards "color".
            return bCmdFirst != bReverse ? wszCmd : wszVar;
        }
        return wszCmd ? wszCmd : wszVar;
    }

    // -- Built-in commands ---------------------------------------------------

    constexpr float kfMinFontScale = 0.1f;
    constexpr float kfMaxFontScale = 10.0f;
    constexpr float kfMaxBorder = 300.0f;

    bool ConsoleCmd_Clear(bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf(L"Clear");
            Tolva_CommandConsole::Printf(L"    Clears the console.");
            return true;
        }
        if (g_pxIO && g_pxIO->CanArchiveOutput())
        {
            g_pxIO->ClearOutput();
        }
        else
        {
            // Dropping the count empties the store; the old text is not erased. The panel's first
            // line goes back to 0 with it, so a scroll position does not outlive the lines it
            // referred to.
            g_uConsoleNumLinesUsed = 0;
            if (g_pxIO)
                g_pxIO->SetFirstLineToDisplay(0);
        }
        return true;
    }

    bool ConsoleCmd_Help(wchar_t const* wszName, bool bNoArgument, bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf(L"Help");
            Tolva_CommandConsole::Printf(L"    Describes how to use the console.");
            return true;
        }
        if (bNoArgument)
        {
            static wchar_t const* const ls_awszLines[] = {
                L"How to use the console:",
                L"",
                L"    Type 'listcmds' for a list of all available commands.",
                L"    Type 'listcmds <prefix>' for a list of commands beginning with <prefix>.",
                L"    Type 'help <command>' or '? <command>' for help with a specific command.",
                L"    Type '<command> [<parameter>]' to execute a command.",
                L"",
                L"    Type 'listvars' for a list of all available variables.",
                L"    Type 'listvars <prefix>' for a list of variables beginning with <prefix>.",
                L"    Type '<var name>' to view the value of a variable.",
                L"    Type '<var name> <value>' to set the value of a variable.",
            };
            for (wchar_t const* wszLine : ls_awszLines)
                Tolva_CommandConsole::PrintRaw(wszLine);
            return true;
        }
        // Commands are tried before variables, the same order in which ParseCommandBuffer resolves
        // a name, so help describes what typing the name would run.
        if (Tolva_CommandConsole_CmdList::Exec(wszName, L"", true, nullptr))
            return true;
        Tolva_CommandConsole_VarRepository::Var const* pxVar = Tolva_CommandConsole_VarRepository::Find(wszName);
        if (!pxVar)
        {
            Tolva_CommandConsole::Printf(L"Command '%s' not found.", wszName);
            return false;
        }
        if (pxVar->m_szHelpText)
            Tolva_CommandConsole::Printf(L"%S", pxVar->m_szHelpText);
        else
            Tolva_CommandConsole::Printf(L"no help available for var %s", wszName);
        // A range matters only for a value that can be set, so a read-only variable gets a note
        // instead.
        if (pxVar->m_bReadOnly)
            Tolva_CommandConsole::Printf(L"var is read-only");
        else
            Tolva_CommandConsole_VarRepository::ReportRange(pxVar);
        return true;
    }

    // Lists the entries of a sorted registry that the running line may use.
    template <typename TEntry>
    bool ListEntries(TEntry const* pxFirst, wchar_t const* wszPrefix, bool bNoArgument, wchar_t const* wszHeading,
                     wchar_t const* wszNone)
    {
        // An empty registry prints just the wszNone text, without a heading. When entries exist
        // but none pass the filters, the heading is already out and the note below follows it.
        if (!pxFirst)
        {
            Tolva_CommandConsole::Printf(L"%s", wszNone);
            return true;
        }
        Tolva_CommandConsole::Printf(L"%s", wszHeading);
        std::size_t const uPrefixLength = bNoArgument ? 0 : Tolva_wcslen(wszPrefix);
        unsigned int uPrinted = 0;
        for (TEntry const* pxEntry = pxFirst; pxEntry; pxEntry = pxEntry->m_pxNext)
        {
            // Judged by the running line's class, while Tab completion judges by what typed lines
            // may use; the two can differ for a line run from elsewhere.
            if (!Tolva_CommandConsole_Restrictions::IsAllowed(pxEntry->m_uRestrictFlags, g_uRunningLineClass))
                continue;
            if (uPrefixLength && Tolva_wcsnicmp(pxEntry->m_wszName, wszPrefix, uPrefixLength) != 0)
                continue;
            Tolva_CommandConsole::Printf(L"    %s", pxEntry->m_wszName);
            ++uPrinted;
        }
        if (!uPrinted)
            Tolva_CommandConsole::Printf(L"%s", uPrefixLength ? L"    [none found matching specified prefix]" : wszNone);
        // An empty listing still counts as success.
        return true;
    }

    bool ConsoleCmd_ListCmds(wchar_t const* wszPrefix, bool bNoArgument, bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf(L"ListCmds [<prefix>]");
            Tolva_CommandConsole::Printf(L"    Lists all available console commands. If the prefix");
            Tolva_CommandConsole::Printf(L"    parameter is specified then only commands beginning");
            Tolva_CommandConsole::Printf(L"    with that string are listed.");
            return true;
        }
        return ListEntries(Tolva_CommandConsole_CmdList::s_pxRoot, wszPrefix, bNoArgument, L"Available console commands:",
                           L"No commands available.");
    }

    bool ConsoleCmd_ListVars(wchar_t const* wszPrefix, bool bNoArgument, bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf(L"ListVars [<prefix>]");
            Tolva_CommandConsole::Printf(L"    Lists all available variables. If the prefix");
            Tolva_CommandConsole::Printf(L"    parameter is specified then only variables beginning");
            Tolva_CommandConsole::Printf(L"    with that string are listed.");
            return true;
        }
        return ListEntries(Tolva_CommandConsole_VarRepository::s_pxRoot, wszPrefix, bNoArgument, L"Available variables:",
                           L"No variables available.");
    }

    bool ConsoleCmd_FontScale(float fScale, bool bNoArgument, bool bHelp)
    {
        if (bHelp)
        {
            Tolva_CommandConsole::Printf(L"FontScale <float size>");
            Tolva_CommandConsole::Printf(L"    changes the console font scale. Must be between %.1f and %.1f.",
                                         static_cast<double>(kfMinFontScale), static_cast<double>(kfMaxFontScale));
            return true;
        }
        if (bNoArgument)
        {
            Tolva_CommandConsole::Printf(L"    current font scale is %.2f.",
                                         static_cast<double>(Tolva_CommandConsole::GetFontScale()));
            return true;
        }
        // Written as a test for being inside the range, so a NaN fails both comparisons and is
        // refused; testing for being outside would let it through.
        if (fScale >= kfMinFontScale && fScale <= kfMaxFontScale)
        {
            Tolva_CommandConsole::SetFontScale(fScale);
            return true;
        }
        Tolva_CommandConsole::Printf(L"value must be between %.2f and %.2f.", static_cast<double>(kfMinFontScale),
                                     static_cast<double>(kfMaxFontScale));
        return false;
    }
} // namespace
}

// -- Lines -------------------------------------------------------------------

bool Tolva_CommandConsole::Execute(wchar_t const* wszLine, bool* pbResult, OutputFunction pfnOutput,
                                   unsigned int uRestrictionClass)
{
    // Without echo and history the input buffer is left alone, so running a line this way does not
    // disturb what is being typed.
    return ParseCommandBuffer(wszLine, false, false, pbResult, pfnOutput, uRestrictionClass);
}

// Answers whether the line was dealt with; how the command or assignment itself went is reported
// through pbResult. The two differ: setting a read-only variable answers true and leaves pbResult
// untouched, so callers should initialise their result. With bAddToHistory the line must be the
// one in the input buffer, because the history entry is copied from there.
bool Tolva_CommandConsole::ParseCommandBuffer(wchar_t const* wszLine, bool bEcho, bool bAddToHistory, bool* pbResult,
                                              OutputFunction pfnOutput, unsigned int uRestrictionClass)
{
    using namespace Tolva_CommandConsole_Parser_Local;
    if (!wszLine)
        return false;
    while (*wszLine == L' ' || *wszLine == L'\t')
        ++wszLine;
    unsigned int const uLength = BoundedLength(wszLine, kuLineSize);
    // BoundedLength stops at 128, so a result of 128 means more than 127 characters, and such a
    // line is refused whole, not cut. A line of three or more characters that starts with two
    // backslashes is ignored without a message. These returns come before the history step, so the
    // input line stays as it was.
    if (uLength == 0 || uLength > kuMaxLineLength || (uLength >= 3 && wszLine[0] == L'\\' && wszLine[1] == L'\\'))
        return false;

    // Name and argument are copied out first: the line may be the input
    // buffer, which the history step clears.
    wchar_t awcName[kuLineSize];
    wchar_t awcArgument[kuLineSize];
    SplitLine(wszLine, awcName, awcArgument);

    // In place before the first print, so the echo and the error messages go to the override too.
    // A null pfnOutput also replaces an outer line's override until this line ends.
    Tolva_CommandConsole_Internal::OutputOverrideScope const xOutput(pfnOutput);
    RunningLineScope const xClass(uRestrictionClass);

    bool bSecret = false;
    if (bEcho)
    {
        wchar_t awcShown[kuLineSize];
        bSecret = Tolva_CommandConsole_Internal::MaskSecretLine(wszLine, awcShown, kuLineSize);
        Printf(L"> %s", awcShown);
    }
    // Reached by a line made of blanks other than space and tab, such as a newline: the loop at
    // the top skips just those two, while SplitLine treats every iswspace character as blank.
    if (!awcName[0])
    {
        Printf(L"Syntax error: command \"%ls\" found.", wszLine);
        return false;
    }
    // SplitLine keeps trailing blanks, so they go here: "volume 5 " sets the value "5".
    wchar_t const* const wszArgument = Tolva_StringUtil::StripWhitespace(awcArgument, Tolva_StringUtil::STRIP_BOTH);

    bool bFound = false;
    Tolva_CommandConsole_CmdList::Node const* pxNode = Tolva_CommandConsole_CmdList::Find(awcName);
    // A command that this class may not use is passed over as if it did not exist: the name is
    // then tried as a variable and, failing that, reported as invalid.
    if (pxNode && Tolva_CommandConsole_Restrictions::IsAllowed(pxNode->m_uRestrictFlags, uRestrictionClass))
        bFound = Tolva_CommandConsole_CmdList::Exec(awcName, wszArgument, false, pbResult);
    if (!bFound)
    {
        Tolva_CommandConsole_VarRepository::Var* pxVar = Tolva_CommandConsole_VarRepository::Find(awcName);
        if (pxVar && Tolva_CommandConsole_Restrictions::IsAllowed(pxVar->m_uRestrictFlags, uRestrictionClass))
        {
            // Worked out again because MaskSecretLine runs only for echoed lines. Naming a secret
            // variable without a value does not count, since such a line contains no secret.
            bSecret = bSecret || (pxVar->m_bSecret && wszArgument[0]);
            if (!wszArgument[0])
            {
                Tolva_CommandConsole_VarRepository::ReportValue(pxVar);
                if (pbResult)
                    *pbResult = true;
                bFound = true;
            }
            else if (pxVar->m_bReadOnly)
            {
                Printf(L"Variable '%s' is read-only.", awcName);
                // Counts as found, so the "Invalid command" message does not follow the read-only
                // one.
                bFound = true;
            }
            else
            {
                // When SetValue answers false the line counts as not found and the message below
                // is printed.
                bFound = Tolva_CommandConsole_VarRepository::SetValue(pxVar, wszArgument, pbResult);
            }
        }
    }
    // With an override the message is left out, and the caller learns of an unknown name from the
    // return value.
    if (!bFound && !pfnOutput)
        Printf(L"Invalid command or variable '%s'.", awcName);

    if (bAddToHistory)
    {
        // A line that sets a secret stays out of the history.
        if (!bSecret)
            Tolva_CommandConsole_Internal::AddToHistory(g_wszConsoleInputBuffer);
        // The next Up key starts again at the newest entry. The buffer is cleared last, because
        // AddToHistory has just read from it.
        g_iConsoleCurInputHistoryEntry = -1;
        ClearInputLine();
    }
    return bFound;
}

// The ring fills downwards: the first line goes to slot 0, the second to 7, the third to 6, and
// the ninth lands on 0 again, over the oldest. A line run twice in a row takes two slots.
void Tolva_CommandConsole_Internal::AddToHistory(wchar_t const* wszLine)
{
    if (g_uConsoleNumInputHistoryLines == 0)
    {
        g_uConsoleFirstInputHistoryLine = 0;
        g_uConsoleNumInputHistoryLines = 1;
    }
    else
    {
        g_uConsoleFirstInputHistoryLine = g_uConsoleFirstInputHistoryLine == 0 ? kuCONSOLE_NUM_INPUT_HISTORY_LINES - 1
                                                                               : g_uConsoleFirstInputHistoryLine - 1;
        if (g_uConsoleNumInputHistoryLines < kuCONSOLE_NUM_INPUT_HISTORY_LINES)
            ++g_uConsoleNumInputHistoryLines;
    }
    Tolva_StringUtil::Copy(g_awszConsoleInputHistory[g_uConsoleFirstInputHistoryLine], wszLine,
                           Tolva_CommandConsole::kLINE_SIZE);
}

// Answers whether there was a command to run; its own success goes to pbResult, which stays
// untouched when pxCmd is null.
bool Tolva_CommandConsole::ExecuteGUIMenuCommand(CmdBase const* pxCmd, char const* szArgument, bool* pbResult,
                                                 OutputFunction pfnOutput)
{
    if (!pxCmd)
        return false;
    Tolva_CommandConsole_Internal::OutputOverrideScope const xOutput(pfnOutput);
    bool const bResult = pxCmd->Execute(szArgument, false);
    if (pbResult)
        *pbResult = bResult;
    return true;
}

bool Tolva_CommandConsole_Internal::MaskSecretLine(wchar_t const* wszLine, wchar_t* wszOut, unsigned int uOutSize)
{
    using namespace Tolva_CommandConsole_Parser_Local;
    wchar_t awcName[kuLineSize];
    wchar_t awcArgument[kuLineSize];
    SplitLine(wszLine, awcName, awcArgument);
    Tolva_CommandConsole_VarRepository::Var const* pxVar = Tolva_CommandConsole_VarRepository::Find(awcName);
    // SplitLine drops the blanks before the argument, so a non-empty argument starts with a real
    // character and this test needs no stripping.
    if (pxVar && pxVar->m_bSecret && awcArgument[0])
    {
        // The number of asterisks is fixed, so the display does not give away the secret's length.
        Tolva_PrintfToBfr(wszOut, L"%s ********", uOutSize, Tolva_ForceNul::Yes, awcName);
        return true;
    }
    Tolva_StringUtil::Copy(wszOut, wszLine, uOutSize);
    return false;
}

// -- Line editor -------------------------------------------------------------

void Tolva_CommandConsole_Internal::ResetLineEditor()
{
    Tolva_CommandConsole_Parser_Local::ClearInputLine();
    for (wchar_t* wszEntry : g_awszConsoleInputHistory)
        wszEntry[0] = 0;
    // With the count at 0 UseInputHistoryEntry returns at once, so no old entry can be recalled.
    g_uConsoleNumInputHistoryLines = 0;
    g_uConsoleFirstInputHistoryLine = 0;
    g_iConsoleCurInputHistoryEntry = -1;
}

// Answers true when the key has been used up; false lets KeyPressedCallback pass it on to
// EditInputLine.
bool Tolva_CommandConsole::KeyPressOverride(wchar_t wcKey)
{
    using namespace Tolva_CommandConsole_Parser_Local;
    switch (wcKey)
    {
        case kKEY_TAB:
            CompleteInputLine(CheckKeyModifiers(1));
            return true;
        case kKEY_ENTER:
        case kKEY_KEYPAD_ENTER:
            // Passing the input buffer itself is fine because ParseCommandBuffer copies the name
            // and argument out before it clears the buffer.
            ParseCommandBuffer(g_wszConsoleInputBuffer, true, true, nullptr, nullptr, uTOLVA_CONSOLE_CLASS_TYPED);
            return true;
        case kKEY_ESCAPE:
            ClearInputLine();
            return true;
        case kKEY_PAGE_UP:
            Scroll(false);
            return true;
        case kKEY_PAGE_DOWN:
            Scroll(true);
            return true;
        case kKEY_END:
            if (!CheckKeyModifiers(8))
                return false;
            Scroll(true);
            return true;
        case kKEY_HOME:
            if (!CheckKeyModifiers(8))
                return false;
            Scroll(false);
            return true;
        case kKEY_UP:
            UseInputHistoryEntry(eINPUT_HISTORY_OLDER);
            return true;
        case kKEY_DOWN:
            UseInputHistoryEntry(eINPUT_HISTORY_NEWER);
            return true;
        default:
            // An ordinary key is about to change the line, which ends the run of Tab presses. The
            // page keys return earlier, so scrolling between two Tabs does not end it.
            g_wszTabCompletionBuffer[0] = 0;
            return false;
    }
}

void Tolva_CommandConsole::KeyPressedCallback(wchar_t wcKey)
{
    if (!KeyPressOverride(wcKey))
        Tolva_CommandConsole_Parser_Local::EditInputLine(wcKey);
}

void Tolva_CommandConsole::ProcessTolvaInput()
{
    if (IsConsoleToggled() && CanBeHidden())
    {
        Hide(false, false);
        return;
    }
    // The frame's typed characters come from the input system's buffer;
    // this platform delivers none to the console.
}

// Steps through the ring with an empty line (-1) between the oldest and the newest entry, so both
// directions go round: older than the oldest gives the empty line, and older again the newest. The
// text on the line is overwritten and not kept.
void Tolva_CommandConsole::UseInputHistoryEntry(INPUT_HISTORY_DELTA eDelta)
{
    unsigned int const uCount = g_uConsoleNumInputHistoryLines;
    if (uCount == 0)
        return;
    unsigned int const uNewest = g_uConsoleFirstInputHistoryLine;
    // With the newest at slot 6 and 3 entries, the oldest is (6 + 3 - 1) % 8 = 0.
    unsigned int const uOldest = (uNewest + uCount - 1) % kuCONSOLE_NUM_INPUT_HISTORY_LINES;
    int const iCurrent = g_iConsoleCurInputHistoryEntry;
    int iShow = -1;
    if (iCurrent < 0)
        iShow = static_cast<int>(eDelta == eINPUT_HISTORY_OLDER ? uNewest : uOldest);
    else if (eDelta == eINPUT_HISTORY_OLDER)
        iShow = static_cast<unsigned int>(iCurrent) == uOldest ? -1 : (iCurrent + 1) % static_cast<int>(kuCONSOLE_NUM_INPUT_HISTORY_LINES);
    else
        iShow = static_cast<unsigned int>(iCurrent) == uNewest
                    ? -1
                    : (iCurrent == 0 ? static_cast<int>(kuCONSOLE_NUM_INPUT_HISTORY_LINES) - 1 : iCurrent - 1);

    g_iConsoleCurInputHistoryEntry = iShow;
    if (iShow < 0)
    {
        g_wszConsoleInputBuffer[0] = 0;
        g_uConsoleInputCursorPosition = 0;
    }
    else
    {
        // The cursor goes to the end of the recalled line, ready for typing on.
        g_uConsoleInputCursorPosition =
            Tolva_StringUtil::Copy(g_wszConsoleInputBuffer, g_awszConsoleInputHistory[iShow], kLINE_SIZE);
    }
    g_wszTabCompletionBuffer[0] = 0;
}

// Repeated presses keep the first prefix while the line shows the current candidate. If "list"
// matches ListCmds and ListVars, the first Tab shows "ListCmds ", the second "ListVars ", and the
// third finds nothing after it and wraps to "ListCmds ".
void Tolva_CommandConsole::CompleteInputLine(bool bReverse)
{
    using namespace Tolva_CommandConsole_Parser_Local;
    // Trailing blanks are left out because a completed name is followed by a space, which would
    // otherwise take part in the comparison with the names.
    unsigned int uLineLength = BoundedLength(g_wszConsoleInputBuffer, kuLineSize);
    while (uLineLength > 0 && IsSpace(g_wszConsoleInputBuffer[uLineLength - 1]))
        --uLineLength;

    bool const bFresh = g_wszTabCompletionBuffer[0] == 0;
    wchar_t awcPrefix[kuLineSize];
    if (bFresh)
    {
        if (uLineLength == 0)
            return;
        Tolva_StringUtil::Copy(awcPrefix, g_wszConsoleInputBuffer, uLineLength + 1);
    }
    else
    {
        Tolva_StringUtil::Copy(awcPrefix, g_wszTabCompletionBuffer, kuLineSize);
    }
    unsigned int const uPrefixLength = BoundedLength(awcPrefix, kuLineSize);

    bool bAnyMatch = false;
    wchar_t const* wszCandidate = FindCompletion(awcPrefix, uPrefixLength, uLineLength, bFresh, bReverse, bAnyMatch);
    if (!wszCandidate)
    {
        // A fresh pass has already considered every name, so wrapping would find nothing new.
        if (!bAnyMatch || bFresh)
            return;
        // Past the last name: wrap round to the first (or the last).
        wszCandidate = FindCompletion(awcPrefix, uPrefixLength, uLineLength, true, bReverse, bAnyMatch);
        if (!wszCandidate)
            return;
    }
    if (bFresh)
        Tolva_StringUtil::Copy(g_wszTabCompletionBuffer, awcPrefix, kuLineSize);

    // Up to the next '.' after the prefix, or the whole name and a space.
    unsigned int const uCandidateLength = BoundedLength(wszCandidate, kuMaxLineLength);
    // Starting at the prefix's length skips the dots already typed. For "gfx.sh" and the candidate
    // "gfx.shadow.size" the end moves from 6 to 10, giving "gfx.shadow" without a space; a name
    // with no further dot is taken whole.
    unsigned int uEnd = uPrefixLength;
    while (uEnd < uCandidateLength && wszCandidate[uEnd] != L'.')
        ++uEnd;
    // Has to be read before the line is replaced. A cursor at the end follows the new end; one
    // further left stays put unless the new line is shorter.
    bool const bCursorAtEnd = g_uConsoleInputCursorPosition >= BoundedLength(g_wszConsoleInputBuffer, kuLineSize);
    wchar_t awcLine[kuLineSize];
    Tolva_StringUtil::Copy(awcLine, wszCandidate, uEnd + 1);
    // The space and its terminator need two places, so a name of 127 characters goes in without
    // the space.
    if (uEnd >= uCandidateLength && uEnd < kuMaxLineLength)
    {
        awcLine[uEnd] = L' ';
        awcLine[uEnd + 1] = 0;
    }
    unsigned int const uNewLength = Tolva_StringUtil::Copy(g_wszConsoleInputBuffer, awcLine, kuLineSize);
    if (bCursorAtEnd || g_uConsoleInputCursorPosition > uNewLength)
        g_uConsoleInputCursorPosition = uNewLength;
}

// Hands out the live buffer, not a copy, so the text changes with later keys. Either pointer may
// be null.
void Tolva_CommandConsole::GetInputBfrInfo(wchar_t const** ppwszBuffer, unsigned int* puCursor)
{
    if (ppwszBuffer)
        *ppwszBuffer = g_wszConsoleInputBuffer;
    if (puCursor)
        *puCursor = g_uConsoleInputCursorPosition;
}

// -- Built-in commands -------------------------------------------------------

bool Tolva_CommandConsole::ConsoleCmd_SetBorder(float fBorder, bool bNoArgument, bool bHelp)
{
    using namespace Tolva_CommandConsole_Parser_Local;
    if (bHelp)
    {
        Printf(L"changes the horizontal border. value must be between 0.0 and 300.0");
        return true;
    }
    if (bNoArgument)
    {
        Printf(L"cur border is %.1f.", static_cast<double>(g_pxIO ? g_pxIO->GetBorderX() : 0.0f));
        return true;
    }
    // A range test that a NaN fails, as in FontScale; both limits are accepted.
    if (fBorder >= 0.0f && fBorder <= kfMaxBorder)
    {
        SetBorderX(fBorder);
        return true;
    }
    Printf(L"value must be between 0.0 and 300.0");
    return false;
}

bool Tolva_CommandConsole::ConsoleCmd_SetFont(int iFontHandle, bool bNoArgument, bool bHelp)
{
    if (bHelp || bNoArgument)
    {
        Printf(L"sets font handle. out-of-range values will cause default font to be used");
        return true;
    }
    // The handle is passed on unchecked, and SetFont's answer becomes the command's result.
    return SetFont(iFontHandle);
}

void Tolva_CommandConsole_Internal::AddBuiltInCommands()
{
    using namespace Tolva_CommandConsole_Parser_Local;
    {
        // The restrictions object lives to the end of its block and covers the commands added
        // there, so moving an AddCmd to another block changes which lines may run it.
        Tolva_CommandConsole_Restrictions xTyped(uTOLVA_CONSOLE_RESTRICT_TYPED);
        Tolva_CommandConsole::AddCmd(L"Clear", &ConsoleCmd_Clear);
    }
    {
        Tolva_CommandConsole_Restrictions xEveryone(0xFFFFFFFFu);
        Tolva_CommandConsole::AddCmd(L"Help", &ConsoleCmd_Help);
        // Shares Help's handler, so "? clear" and "help clear" do the same.
        Tolva_CommandConsole::AddCmd(L"?", &ConsoleCmd_Help);
    }
    {
        Tolva_CommandConsole_Restrictions xTyped(uTOLVA_CONSOLE_RESTRICT_TYPED);
        Tolva_CommandConsole::AddCmd(L"ListCmds", &ConsoleCmd_ListCmds);
        Tolva_CommandConsole::AddCmd(L"ListVars", &ConsoleCmd_ListVars);
    }
    {
        Tolva_CommandConsole_Restrictions xCodeOnly(uTOLVA_CONSOLE_DEFAULT_RESTRICTIONS);
        Tolva_CommandConsole::AddCmd(L"FontScale", &ConsoleCmd_FontScale);
        Tolva_CommandConsole::AddCmd(L"TextBorder", &Tolva_CommandConsole::ConsoleCmd_SetBorder);
        Tolva_CommandConsole::AddCmd(L"SetFont", &Tolva_CommandConsole::ConsoleCmd_SetFont);
    }
}
