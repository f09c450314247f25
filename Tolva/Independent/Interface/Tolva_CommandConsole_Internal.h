#pragma once
// State the console's own files share (registries, line editor, output,
// display). Not for use outside Tolva/Independent/Interface.
//
// Threads: main thread only.

#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

class Tolva_CommandConsole_IO;

// Presentation object (owned) and open state.
extern Tolva_CommandConsole_IO* g_pxIO;
extern bool g_bConsoleDown;
extern bool g_bConsoleEnabled;
extern Tolva_CommandConsole::OutputFunction g_pfnOutputOverride;

// Output store: 128 lines of 256 characters in one block (null when the
// presentation object stores output itself, or outside the console's life).
extern wchar_t* g_pwszConsoleContents[Tolva_CommandConsole::kNUM_OUTPUT_LINES];
extern unsigned int g_uConsoleNumLinesUsed;
extern unsigned int g_uConsoleFirstLineUsed;
extern unsigned int g_uConsoleLastLineUsed;

// Line editor.
extern wchar_t g_wszConsoleInputBuffer[Tolva_CommandConsole::kLINE_SIZE];
extern unsigned int g_uConsoleInputCursorPosition;
extern wchar_t g_wszTabCompletionBuffer[Tolva_CommandConsole::kLINE_SIZE];
constexpr unsigned int kuCONSOLE_NUM_INPUT_HISTORY_LINES = 8;
extern wchar_t g_awszConsoleInputHistory[kuCONSOLE_NUM_INPUT_HISTORY_LINES][Tolva_CommandConsole::kLINE_SIZE];
extern unsigned int g_uConsoleNumInputHistoryLines;
extern unsigned int g_uConsoleFirstInputHistoryLine;
extern int g_iConsoleCurInputHistoryEntry;

namespace Tolva_CommandConsole_Internal
{
    // Empties a registry's hash table under its exclusive lock.
    template <typename TTable>
    void ResetTable(TTable& xTable)
    {
        xTable.AcquireExclusive();
        xTable.Internal_Reset();
        xTable.ReleaseExclusive();
    }

    // Empties the line editor and the history.
    void ResetLineEditor();
    // Registers the built-in commands.
    void AddBuiltInCommands();
    // Copies a line for display with the argument masked when the line sets a
    // secret variable; answers whether it did mask.
    bool MaskSecretLine(wchar_t const* wszLine, wchar_t* wszOut, unsigned int uOutSize);
    // Puts a line that was run at the front of the input history (dropping
    // the oldest of a full history).
    void AddToHistory(wchar_t const* wszLine);

    // Installs an output override for its lifetime (null: none) and puts
    // back the one before it on every way out.
    class OutputOverrideScope
    {
    public:
        explicit OutputOverrideScope(Tolva_CommandConsole::OutputFunction pfnOutput) : m_pfnSaved(g_pfnOutputOverride)
        {
            g_pfnOutputOverride = pfnOutput;
        }
        ~OutputOverrideScope() { g_pfnOutputOverride = m_pfnSaved; }
        OutputOverrideScope(OutputOverrideScope const&) = delete;
        OutputOverrideScope& operator=(OutputOverrideScope const&) = delete;

    private:
        Tolva_CommandConsole::OutputFunction m_pfnSaved;
    };
}

