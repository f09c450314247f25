#pragma once
// Tolva_CommandConsole: the command console.
//
// Every system publishes its state and actions as named commands and typed
// variables; menus, the loading screen, level entities, chat and the remote
// console reach code only through these names. Everything the program reports
// goes through Printf / PrintRaw.
//
// Names are wide dotted paths ("Cutscene.Skip", "ZT.HUD.RemainingAmmo"),
// compared without regard to case and looked up by the 32-bit hash of their
// narrow form (GetNameHash: at most 127 characters, characters of 256 and
// above hash as '?'). A command and a variable never share a name.
//
//   static bool Cmd_Skip(bool bHelp)
//   {
//       if (bHelp) { Tolva_CommandConsole::Printf(L"Skips the cutscene."); return true; }
//       return Skip();
//   }
//   {
//       Tolva_CommandConsole_Restrictions xTyped(1);   // may be typed at the console
//       Tolva_CommandConsole::AddCmd(L"Cutscene.Skip", &Cmd_Skip);
//       Tolva_CommandConsole::AddVar(L"Cutscene.Speed", &s_fSpeed, 0.1f, 4.0f)->SetHelpText("Playback speed.");
//   }
//   Tolva_CommandConsole::Execute(L"Cutscene.Speed 2");
//
// A command takes at most one typed argument and a help flag and answers a
// bool (menus use it as a condition); a command that answers a question
// prints "1", "0" or a number and returns true. With the help flag set a
// command prints its one-line help and does nothing else.
//
// Registration before EarlyInitialise or after Shutdown, with an empty name,
// missing storage or a name already taken answers a dummy record on which
// chained calls do nothing; nothing is printed.
//
// Main thread only, but for printing: Printf and PrintRaw on another thread
// queue the line, and the main thread prints queued lines in the order they
// were queued, ahead of its own next line, at the start of each Update and
// Render, and at Shutdown (see Tolva_CommandConsole_LineQueue.h).
//
// Threads: Printf and PrintRaw from any thread (other threads' lines wait in
// Tolva_CommandConsole_LineQueue for the main thread); everything else on the
// main thread.

template <typename R, typename... Args>
class Tolva_Callback_Base;
class Tolva_CommandConsole_IO;

// Restriction bits carried by every registration (see Tolva_CommandConsole_Restrictions).
// Bit 1: typed lines (interactive console, chat, remote console) may use the
// entry. Bit 4: restriction class 4 may use it. Bit 2 is carried only.
constexpr unsigned int uTOLVA_CONSOLE_RESTRICT_TYPED = 1;
constexpr unsigned int uTOLVA_CONSOLE_RESTRICT_CLASS4 = 4;
constexpr unsigned int uTOLVA_CONSOLE_DEFAULT_RESTRICTIONS = 6;

// Restriction classes of a line: typed by a person, or issued by the program.
constexpr unsigned int uTOLVA_CONSOLE_CLASS_TYPED = 1;
constexpr unsigned int uTOLVA_CONSOLE_CLASS_PROGRAM = 0xFFFFFFFFu;
// Typed by an engine developer (the headless host's terminal with its
// --dev-console option): the line may use every command and variable, and
// ListCmds / ListVars list them all. Registrations keep the default flags
// (6), which hide them from a player's typed lines; this class is how a
// developer reaches them.
constexpr unsigned int uTOLVA_CONSOLE_CLASS_DEVELOPMENT = 2;

class Tolva_CommandConsole
{
public:
    // When a registration goes away: at shut-down, or at the next per-level Reset.
    enum REMOVE : int
    {
        eTOLVA_REMOVE_DEFAULT = 0,
        eTOLVA_REMOVE_ON_RESET = 1,
    };

    // Receives printed lines instead of the console (see Execute).
    typedef void (*OutputFunction)(wchar_t const* text);

    // A registered command. Menus keep the pointer (re-finding it by hash when
    // Tolva_CommandConsole_CmdList::s_uVersionCount changes) and run it through
    // ExecuteGUIMenuCommand.
    class CmdBase
    {
    public:
        virtual ~CmdBase() = default;
        // Runs the command with narrow (menus) or wide (typed lines) argument
        // text; answers the command's own result. The base answers false.
        virtual bool Execute(char const* szArgument, bool bHelp) const;
        virtual bool Execute(wchar_t const* wszArgument, bool bHelp) const;

        // Answered by failed registrations; never executes.
        static CmdBase s_xDummy;
    };

    // A registered variable, as its owner sees it.
    class VarBase
    {
    public:
        // Stores a copy of the help text unless the record has one already;
        // answers the record so that calls chain.
        VarBase* SetHelpText(char const* szHelpText);

        // Caller-owned flag, set true by every set that changes the value (null: none).
        bool* m_pbChanged = nullptr;
        // Owners set it right after registering; read-only variables refuse every set.
        bool m_bReadOnly = false;
        // Owned by the record; null until SetHelpText.
        char* m_szHelpText = nullptr;

        // Answered by failed registrations: read-only, with an empty help text.
        static VarBase s_xDummy;

    protected:
        VarBase() = default;
        VarBase(bool bReadOnly, char* szHelpText) : m_bReadOnly(bReadOnly), m_szHelpText(szHelpText) {}
        ~VarBase() = default;
    };

    // -- Registration (names are copied; storage stays the caller's) ---------

    static CmdBase* AddCmd(wchar_t const* wszName, bool (*pfnCallback)(bool bHelp));
    static CmdBase* AddCmd(wchar_t const* wszName, Tolva_Callback_Base<bool, bool> const& xCallback);
    // Typed forms: (value, no argument given, help). The argument text is
    // converted before the call; text that does not convert prints an error
    // and the callback is not called.
    static CmdBase* AddCmd(wchar_t const* wszName, bool (*pfnCallback)(bool, bool, bool));
    static CmdBase* AddCmd(wchar_t const* wszName, Tolva_Callback_Base<bool, bool, bool, bool> const& xCallback);
    static CmdBase* AddCmd(wchar_t const* wszName, bool (*pfnCallback)(int, bool, bool));
    static CmdBase* AddCmd(wchar_t const* wszName, Tolva_Callback_Base<bool, int, bool, bool> const& xCallback);
    static CmdBase* AddCmd(wchar_t const* wszName, bool (*pfnCallback)(unsigned int, bool, bool));
    static CmdBase* AddCmd(wchar_t const* wszName, Tolva_Callback_Base<bool, unsigned int, bool, bool> const& xCallback);
    static CmdBase* AddCmd(wchar_t const* wszName, bool (*pfnCallback)(float, bool, bool));
    static CmdBase* AddCmd(wchar_t const* wszName, Tolva_Callback_Base<bool, float, bool, bool> const& xCallback);
    static CmdBase* AddCmd(wchar_t const* wszName, bool (*pfnCallback)(char const*, bool, bool));
    static CmdBase* AddCmd(wchar_t const* wszName, Tolva_Callback_Base<bool, char const*, bool, bool> const& xCallback);
    static CmdBase* AddCmd(wchar_t const* wszName, bool (*pfnCallback)(wchar_t const*, bool, bool));
    static CmdBase* AddCmd(wchar_t const* wszName, Tolva_Callback_Base<bool, wchar_t const*, bool, bool> const& xCallback);

    // Bounds are inclusive. Unsigned bounds are kept as their 32-bit patterns
    // and range-tested as signed values, so values above 2147483647 cannot be
    // set from text. A wide-string variable holds at most capacity - 1 characters.
    static VarBase* AddVar(wchar_t const* wszName, bool* pbStorage);
    static VarBase* AddVar(wchar_t const* wszName, int* piStorage, int iMinimum = -2147483647 - 1, int iMaximum = 2147483647);
    static VarBase* AddVar(wchar_t const* wszName, unsigned int* puStorage, unsigned int uMinimum = 0,
                           unsigned int uMaximum = 2147483647u);
    static VarBase* AddVar(wchar_t const* wszName, float* pfStorage, float fMinimum = -3.402823466e+38f,
                           float fMaximum = 3.402823466e+38f);
    static VarBase* AddVar(wchar_t const* wszName, wchar_t* wszStorage, unsigned int uCapacity);

    static bool RemoveCmd(wchar_t const* wszName);
    // With bPrefix, removes every variable whose name starts with the text.
    static bool RemoveVar(wchar_t const* wszName, bool bPrefix = false);
    static bool CmdExists(wchar_t const* wszName);
    static bool CmdExists(char const* szName);
    static bool VarExists(wchar_t const* wszName);
    static bool VarExists(char const* szName);

    // The lookup hash of a name (0 for a null or empty name).
    static unsigned int GetNameHash(wchar_t const* wszName);
    static unsigned int GetNameHash(char const* szName);

    // -- Lines ---------------------------------------------------------------

    // Runs one line "<name> [<argument>]" (at most 127 characters after
    // leading blanks): a command with the argument, or a variable (no
    // argument: print it; an argument: set it). pbResult receives the
    // command's result (or whether a set was accepted). While the line runs,
    // everything printed goes to pfnOutput when one is given; without one an
    // unknown name prints "Invalid command or variable '...'.". The class
    // decides which entries the line may use (uTOLVA_CONSOLE_CLASS_...), and
    // which ListCmds and ListVars list when the line runs them.
    // Answers whether a command or variable was found and run.
    static bool Execute(wchar_t const* wszLine, bool* pbResult = nullptr, OutputFunction pfnOutput = nullptr,
                        unsigned int uRestrictionClass = uTOLVA_CONSOLE_CLASS_PROGRAM);
    // Execute with echo ("> line") and history switches; the Enter key uses
    // echo and history on, no result, no output function and class 1.
    static bool ParseCommandBuffer(wchar_t const* wszLine, bool bEcho, bool bAddToHistory, bool* pbResult,
                                   OutputFunction pfnOutput, unsigned int uRestrictionClass);
    // Runs a command found by a menu: output goes to pfnOutput for the
    // duration, help off, restriction flags not consulted. False for null.
    static bool ExecuteGUIMenuCommand(CmdBase const* pxCmd, char const* szArgument, bool* pbResult,
                                      OutputFunction pfnOutput);

    // -- Line editor (main thread; the console's own input line) -------------

    // Special keys arrive as 0xE000 + their index in the platform's key table.
    static constexpr wchar_t kKEY_TAB = 9;
    static constexpr wchar_t kKEY_ENTER = 13;
    static constexpr wchar_t kKEY_ESCAPE = 27;
    static constexpr wchar_t kKEY_PAGE_UP = 0xE001;
    static constexpr wchar_t kKEY_PAGE_DOWN = 0xE002;
    static constexpr wchar_t kKEY_END = 0xE003;
    static constexpr wchar_t kKEY_HOME = 0xE004;
    static constexpr wchar_t kKEY_UP = 0xE006;
    static constexpr wchar_t kKEY_DOWN = 0xE008;
    static constexpr wchar_t kKEY_KEYPAD_ENTER = 0xE017;

    // First chance at each key given to the line editor; true when consumed.
    static bool KeyPressOverride(wchar_t wcKey);
    // Feeds one key to the line editor.
    static void KeyPressedCallback(wchar_t wcKey);
    // Once per frame while the console is open: closes it on the toggle,
    // otherwise feeds the frame's typed characters to the line editor.
    static void ProcessTolvaInput();

    enum INPUT_HISTORY_DELTA : int
    {
        eINPUT_HISTORY_OLDER = 1,
        eINPUT_HISTORY_NEWER = -1,
    };
    // Shows an older or newer line of the history (8 lines) in the input line.
    static void UseInputHistoryEntry(INPUT_HISTORY_DELTA eDelta);
    // Tab: completes the input line from the names a typed line may use, up
    // to the next '.' or the whole name and a space; repeated presses cycle
    // through the names sharing the first press's prefix (backwards with bReverse).
    static void CompleteInputLine(bool bReverse);
    // The input line and the cursor position (either pointer may be null).
    static void GetInputBfrInfo(wchar_t const** ppwszBuffer, unsigned int* puCursor);

    // -- Output --------------------------------------------------------------

    // Formats with Tolva_PrintfToBfr into a 256-character line (longer text
    // is cut), drops trailing white space and prints it (see PrintRaw). The
    // narrow form formats into 256 bytes and prints those through the wide
    // form with "%S".
    static void Printf(wchar_t const* format, ...);
    static void Printf(char const* format, ...) __attribute__((format(printf, 1, 2)));
    // Prints a wide text unchanged: to the installed output function, or to
    // the console (DefaultExecuteOutputCallback), scrolling the display down.
    // On a thread other than the main one the text is queued instead (texts
    // of more than 255 characters as several lines) and later reaches the
    // console, never an output function.
    static void PrintRaw(wchar_t const* text);
    // Main thread: prints the lines other threads queued, oldest first, as
    // PrintRaw does without an output function. Does nothing elsewhere.
    static void PrintQueuedLines();
    // The console's own output: the platform's log, then the store of 128
    // lines (texts wider than the panel are split into several lines, each
    // line at most 255 characters). Callers of Execute pass it as the output
    // function to have a line's output printed normally.
    static void DefaultExecuteOutputCallback(wchar_t const* wszText);
    // The store: 128 line pointers, the oldest line's slot, the line count and
    // the display's first line to show (every pointer may be null).
    static void GetOutputBfrInfo(wchar_t const* const** pppwszLines, unsigned int* puFirstLine, unsigned int* puNumLines,
                                 unsigned int* puFirstLineToDisplay);

    static constexpr unsigned int kNUM_OUTPUT_LINES = 128;
    static constexpr unsigned int kOUTPUT_LINE_SIZE = 256;   // characters, terminator included
    static constexpr unsigned int kLINE_SIZE = 128;          // a console line, terminator included
    static constexpr unsigned int kNUM_VISIBLE_LINES = 14;   // lines the panel shows

    // -- Open, close and appearance ------------------------------------------

    // Closes the console: false when the presentation object cannot be
    // hidden, or, unless bForce, when Project_OnConsoleUp refuses.
    static bool Hide(bool bForce, bool bImmediate);
    static bool CanBeHidden();
    static void SetConsoleEnabled(bool bEnabled);
    static bool IsConsoleEnabled();
    static bool IsConsoleDown();
    static bool IsHandlingInput();
    static void SetInputInhibited(bool bInhibited);
    static bool IsInputInhibited();

    static void SetBorderX(float fBorder);
    static void SetFullyDownPosY(float fY);
    static void SetTexture(int iTexture);
    static void SetBackgroundColour(unsigned int uARGB);
    static void SetFont(char const* szFontName);
    static bool SetFont(int iFontHandle);
    static void SetFontScale(float fScale);
    static float GetFontScale();
    static float GetBottomY();

    // Rendering is skipped while more disables than enables are outstanding.
    static void DisableRendering();
    static void EnableRendering();

    // Shows the newest lines for fSeconds while the console is closed (14 at most).
    static void TimedShowOutputLine(float fSeconds);
    static void ResetLineTimers();
    static void UpdateLineTimers();

    // Frame step: remote console, console key, input, timed lines, display.
    static void Update();
    // Draws the console (end of the frame, and the loading screen).
    static void Render();
    static bool IsConsoleToggled();
    static void UpdateConsoleKey();

    // Built-in commands with a display behind them.
    static bool ConsoleCmd_SetBorder(float fBorder, bool bNoArgument, bool bHelp);
    static bool ConsoleCmd_SetFont(int iFontHandle, bool bNoArgument, bool bHelp);

    // -- Life cycle ----------------------------------------------------------

    // Creates the presentation object and the output store, empties the
    // registries and the line editor, registers the built-in commands and
    // starts the remote console. A second call before Shutdown does nothing.
    static void EarlyInitialise();
    // Registers other systems' console entries.
    static void LateInitialise();
    // Per level: removes per-level registrations, resets the display.
    static void Reset();
    static void Shutdown();
    static bool IsInitialised() { return s_bConsoleInitialised; }

    // -- Platform operations (defined by the platform layer) -----------------

    static void Platform_Initialise();
    static void Platform_BeginRender();
    static void Platform_EndRender();
    static void Platform_Update();
    // Writes one printed text to the platform's log (the terminal here).
    static void Platform_Print(wchar_t const* wszText);

    // -- Project hooks (defined by the game) ---------------------------------

    static bool Project_OnConsoleDown();
    static bool Project_OnConsoleUp();
    static bool Project_IsConsoleToggled();
    static bool Project_CheckRestrictions(unsigned int uRestrictFlags, bool bRemote);
    static Tolva_CommandConsole_IO* PlatformProject_CreateIO();

    // -- State ---------------------------------------------------------------

    static bool s_bConsoleInitialised;
    static unsigned int s_uRenderingDisabledCount;
    // Console key (a platform with a keyboard console key sets the first three).
    static bool s_bHasConsoleKey;
    static unsigned int s_uConsoleKeyID;
    static unsigned int s_uKeyboardControllerIndex;
    static float s_fConsoleKeyHoldTime;
    static float s_fConsoleKeyHoldThreshold;   // seconds
    static bool s_bConsoleKeyTapped;
    static bool s_bConsoleKeyHeld;
};
