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
// Main thread only.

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
    // decides which entries the line may use (uTOLVA_CONSOLE_CLASS_...).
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
    static void PrintRaw(wchar_t const* text);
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

// The command registry: a list sorted by name (listing, prefix search,
// completion) and a hash table from name hash to command (lookup).
class Tolva_CommandConsole_CmdList
{
public:
    class Node : public Tolva_CommandConsole::CmdBase
    {
    public:
        ~Node() override;

        // The node holds a callback that is not null.
        virtual bool IsValid() const { return false; }
        // Commands that a debug menu may offer as a switch (no argument or bool).
        virtual bool IsAvailableFromDVS() const { return false; }
        // Debug-menu hint text into a buffer of uSize characters.
        virtual void AddDVSText(wchar_t* wszBuffer, unsigned int uSize) const;
        // Text that asks the command about itself ("? name" for plain commands).
        virtual void AddInterogateText(wchar_t* wszBuffer, unsigned int uSize) const;

        wchar_t const* GetName() const { return m_wszName; }
        Node* GetNext() const { return m_pxNext; }

        Tolva_CommandConsole::REMOVE m_eRemoveType = Tolva_CommandConsole::eTOLVA_REMOVE_DEFAULT;
        unsigned int m_uRestrictFlags = uTOLVA_CONSOLE_DEFAULT_RESTRICTIONS;
        Node* m_pxNext = nullptr;
        wchar_t* m_wszName = nullptr;   // owned copy; null when the copy failed

    protected:
        explicit Node(wchar_t const* wszName);
    };
    class Node_NoParams;
    class Node_ParamBool;
    class Node_ParamInt;
    class Node_ParamUInt;
    class Node_ParamFloat;
    class Node_ParamString;
    class Node_ParamWString;

    static void Initialise();
    // Removes every command of the removal type.
    static void Reset(Tolva_CommandConsole::REMOVE eRemoveType);
    static void Shutdown();

    // Takes ownership of pxNode. Answers it, or destroys it and answers the
    // dummy for a null or empty name or a name taken by a command or variable.
    static Tolva_CommandConsole::CmdBase* Add(wchar_t const* wszName, Node* pxNode, Tolva_CommandConsole::REMOVE eRemoveType,
                                              unsigned int uRestrictFlags);
    static bool Remove(wchar_t const* wszName);

    // bPrefix: the first command (in name order) whose name starts with the text.
    static Node* Find(wchar_t const* wszName, bool bPrefix = false);
    static Node* Find(char const* szName, bool bPrefix = false);
    static Node* Find(unsigned int uNameHash);

    // Runs the named command with the argument text; pbResult receives its
    // result. False when there is no such (valid) command.
    static bool Exec(wchar_t const* wszName, wchar_t const* wszArgument, bool bHelp, bool* pbResult);

    static Node* s_pxRoot;               // the first command in name order
    static unsigned int s_uVersionCount; // changes on every add, remove, reset and shut-down
};

// The variable registry, kept like the command registry.
class Tolva_CommandConsole_VarRepository
{
public:
    class Var : public Tolva_CommandConsole::VarBase
    {
    public:
        enum TYPE : int
        {
            eTYPE_INVALID = -1,
            eTYPE_BOOL = 0,
            eTYPE_INT = 1,   // also unsigned storage
            eTYPE_FLOAT = 2,
            eTYPE_WSTRING = 3,
        };
        union Bound
        {
            int i;
            float f;
        };
        // Minimum and maximum are ints or floats by type; a wide-string
        // variable keeps its buffer capacity (characters) as the maximum.
        struct Data
        {
            void* m_pvData = nullptr;
            Bound m_xMinimum = {0};
            Bound m_xMaximum = {0};
        };

        ~Var();   // frees name and help text and unlinks itself from the list

        // Re-points the storage when the pointer type matches the variable's type.
        bool SetData(bool* pbData);
        bool SetData(int* piData);
        bool SetData(unsigned int* puData);
        bool SetData(float* pfData);
        bool SetData(wchar_t* pwcData);

        wchar_t const* GetName() const { return m_wszName; }
        TYPE GetType() const { return m_eType; }
        Var* GetNext() const { return m_pxNext; }

        Tolva_CommandConsole::REMOVE m_eRemoveType = Tolva_CommandConsole::eTOLVA_REMOVE_DEFAULT;
        unsigned int m_uRestrictFlags = uTOLVA_CONSOLE_DEFAULT_RESTRICTIONS;
        Data m_xData;
        wchar_t* m_wszName = nullptr;
        TYPE m_eType = eTYPE_INVALID;
        Var* m_pxNext = nullptr;
        // Its value is never shown: reports print "(hidden)" and typed lines
        // that set it are echoed with the value masked and kept out of the history.
        bool m_bSecret = false;

    private:
        friend class Tolva_CommandConsole_VarRepository;
        Var() = default;
    };

    static void Initialise();
    static void Reset(Tolva_CommandConsole::REMOVE eRemoveType);
    static void Shutdown();

    // Registers storage under a name. bFailIfExists refuses a taken name;
    // without it a name held by a level console-variable entity is taken over
    // (s_pfnRemoveOwnedVar). Answers the record or the dummy.
    static Tolva_CommandConsole::VarBase* Add(wchar_t const* wszName, Var::TYPE eType, Var::Data const& xData,
                                              Tolva_CommandConsole::REMOVE eRemoveType, bool bFailIfExists);
    static bool Remove(wchar_t const* wszName, bool bPrefix);

    static Var* Find(wchar_t const* wszName);
    static Var* Find(char const* szName);
    static Var* Find(unsigned int uNameHash);   // 0 finds nothing
    static bool IsVarReadOnly(wchar_t const* wszName);

    // Typed reads: false / 0 / 0.0 / null for a missing variable or one of another type.
    static bool GetBoolValue(char const* szName);
    static bool GetBoolValue(unsigned int uNameHash);
    static int GetIntValue(char const* szName);
    static int GetIntValue(wchar_t const* wszName);
    static int GetIntValue(unsigned int uNameHash);
    static float GetFloatValue(char const* szName);
    static float GetFloatValue(unsigned int uNameHash);
    static wchar_t* GetUnicodeStringValue(char const* szName);
    static wchar_t* GetUnicodeStringValue(unsigned int uNameHash);

    // Typed writes go through SetValue's text path so that range checks and
    // messages apply; false for a missing or read-only variable or a refused value.
    static bool SetBoolValue(char const* szName, bool bValue);
    static bool SetIntValue(char const* szName, int iValue);
    static bool SetFloatValue(char const* szName, float fValue);
    static bool SetUnicodeStringValue(char const* szName, wchar_t const* wszValue);

    // Sets a variable from text. False (nothing printed, pbAccepted untouched)
    // for a missing or read-only variable; otherwise true, with pbAccepted
    // false when the value was refused or cut (a message says why).
    static bool SetValue(wchar_t const* wszName, wchar_t const* wszText, bool* pbAccepted = nullptr);
    static bool SetValue(char const* szName, wchar_t const* wszText, bool* pbAccepted = nullptr);

    // Print "name: value" / the allowed range; false when there is no such variable.
    static bool ReportValue(wchar_t const* wszName);
    static bool ReportValue(Var const* pxVar);
    static bool ReportValue(unsigned int uNameHash);
    static bool ReportRange(wchar_t const* wszName);
    static bool ReportRange(Var const* pxVar);

    static Var* s_pxRoot;
    static unsigned int s_uVersionCount;

    // Set by the entity system: removes a variable that a level
    // console-variable entity owns and answers true, else false. Null: no
    // entity owns any variable.
    typedef bool (*RemoveOwnedVarFunction)(wchar_t const* wszName, Var::TYPE eType, Var::Data const& xData,
                                           Tolva_CommandConsole::REMOVE eRemoveType);
    static RemoveOwnedVarFunction s_pfnRemoveOwnedVar;

    // Helpers shared with the command registry.
    static bool SetValue(Var* pxVar, wchar_t const* wszText, bool* pbAccepted);
};

// -- Registration scopes -----------------------------------------------------
//
// The removal type and restriction flags that stamp new registrations change
// only through these scope objects. Scopes nest and may end out of order;
// when the last one ends the default returns.
//
//   {
//       Tolva_CommandConsole_RemoveType xLevel(Tolva_CommandConsole::eTOLVA_REMOVE_ON_RESET);
//       Tolva_CommandConsole::AddCmd(L"Level.Restart", &Cmd_Restart);   // gone at the next Reset
//   }

template <typename T>
class Tolva_CommandConsole_HelperObject
{
public:
    Tolva_CommandConsole_HelperObject(Tolva_CommandConsole_HelperObject const&) = delete;
    Tolva_CommandConsole_HelperObject& operator=(Tolva_CommandConsole_HelperObject const&) = delete;

    T GetValue() const { return m_xValue; }

protected:
    Tolva_CommandConsole_HelperObject(T xValue, T const* pxDefault, T* pxSetting,
                                      Tolva_CommandConsole_HelperObject** ppxCurrent, unsigned int* puCount)
        : m_pxPrevious(*ppxCurrent), m_xValue(xValue), m_pxDefault(pxDefault), m_pxSetting(pxSetting),
          m_ppxCurrent(ppxCurrent), m_puCount(puCount)
    {
        *m_ppxCurrent = this;
        *m_pxSetting = m_xValue;
        ++*m_puCount;
    }

    ~Tolva_CommandConsole_HelperObject()
    {
        if (*m_puCount > 0)
            --*m_puCount;
        if (*m_puCount == 0)
        {
            *m_pxSetting = *m_pxDefault;
            *m_ppxCurrent = nullptr;
            return;
        }
        if (*m_ppxCurrent == this)
        {
            *m_ppxCurrent = m_pxPrevious;
            *m_pxSetting = m_pxPrevious ? m_pxPrevious->m_xValue : *m_pxDefault;
        }
        // A scope ending out of order: whoever named it as previous now
        // names its previous instead.
        for (Tolva_CommandConsole_HelperObject* pxScope = *m_ppxCurrent; pxScope; pxScope = pxScope->m_pxPrevious)
        {
            if (pxScope->m_pxPrevious == this)
            {
                pxScope->m_pxPrevious = m_pxPrevious;
                break;
            }
        }
    }

private:
    Tolva_CommandConsole_HelperObject* m_pxPrevious;
    T m_xValue;
    T const* m_pxDefault;
    T* m_pxSetting;
    Tolva_CommandConsole_HelperObject** m_ppxCurrent;
    unsigned int* m_puCount;
};

// The settings the scope objects change (read them, never write them).
extern Tolva_CommandConsole::REMOVE g_eRemoveType;
extern unsigned int g_uRestrictFlags;
extern Tolva_CommandConsole_HelperObject<Tolva_CommandConsole::REMOVE>* g_pxCurRemoveHelper;
extern Tolva_CommandConsole_HelperObject<unsigned int>* g_pxCurRestrictionHelper;
extern unsigned int g_uNumRemoveHelpers;
extern unsigned int g_uNumRestrictionHelpers;

class Tolva_CommandConsole_RemoveType : public Tolva_CommandConsole_HelperObject<Tolva_CommandConsole::REMOVE>
{
public:
    explicit Tolva_CommandConsole_RemoveType(Tolva_CommandConsole::REMOVE eRemoveType);
};

class Tolva_CommandConsole_Restrictions : public Tolva_CommandConsole_HelperObject<unsigned int>
{
public:
    explicit Tolva_CommandConsole_Restrictions(unsigned int uRestrictFlags);

    // Typed lines may use an entry with these flags.
    static bool IsAllowedInConsole(unsigned int uRestrictFlags) { return (uRestrictFlags & uTOLVA_CONSOLE_RESTRICT_TYPED) != 0; }
    // Class 1 needs bit 1, class 4 bit 4; every other class is always allowed.
    static bool IsAllowed(unsigned int uRestrictFlags, unsigned int uRestrictionClass)
    {
        if (uRestrictionClass == uTOLVA_CONSOLE_CLASS_TYPED)
            return (uRestrictFlags & uTOLVA_CONSOLE_RESTRICT_TYPED) != 0;
        if (uRestrictionClass == 4)
            return (uRestrictFlags & uTOLVA_CONSOLE_RESTRICT_CLASS4) != 0;
        return true;
    }
};
