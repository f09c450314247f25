#pragma once
// Tolva_GUIMenu_MessageBox: a code-defined message box (a confirmation, an
// error, a progress or waiting notice) with a priority, display flags, a
// localised text and an optional time-out. Tolva_GUIMenu_MessageBox_System
// keeps every constructed box in a registry and the open ones in priority
// order, and shows the top box on the shared menu page "messagebox": it opens
// that page while a box is open and closes it when none is, publishes what the
// page must show through "GUIMenu.Messagebox." console variables, and routes
// the page's button commands back to the top box. The page's open, close and
// focus handling is asked of Tolva_GUIMenu_Page_Neighbours.
//
// Display flags: below 1024; at most one of the button bits 0x1 (confirm),
// 0x2 (confirm), 0x4, 0x8, 0x20 (yes/no), 0x10 (cancel); at most one of the
// content bits 0x40 (text input), 0x80 (activity), 0x100 (numeric input),
// 0x200 (progress); activity only with no button or with cancel.
//
// Threads: main thread only.

#include <vector>

class Tolva_GUIMenu_MessageBox
{
public:
    // What the system does with a box after a click or an update.
    enum RETURN_VALUE : int
    {
        RETURN_STAY = 0,
        RETURN_CLOSE = 1,                  // closes unless ShouldOpen answers true
        RETURN_CLOSE_AND_CLOSE_PAGE = 2,   // also closes the page focused before the box
        RETURN_CLOSE_AND_BACK_OUT = 3,     // also backs out of that page
    };
    static constexpr unsigned int kuDefaultTextPage = 0x33155F;

    // Flags are taken only when valid; a text page of 0 is the menus' page.
    Tolva_GUIMenu_MessageBox(unsigned int flags, int priority, unsigned int textId, unsigned int textPage,
                             char const* name, unsigned int timeOutMs);
    virtual ~Tolva_GUIMenu_MessageBox();
    Tolva_GUIMenu_MessageBox(Tolva_GUIMenu_MessageBox const&) = delete;
    Tolva_GUIMenu_MessageBox& operator=(Tolva_GUIMenu_MessageBox const&) = delete;

    virtual int OnClickOK() { return RETURN_CLOSE; }
    virtual int OnClickCancel() { return RETURN_CLOSE; }
    // RETURN_CLOSE once the time-out has passed since the box opened.
    virtual int OnUpdate();
    // Prints the box's localised text; false without a text id.
    virtual bool OnPopulate();
    virtual bool OnPopulateNumericLabel() { return false; }
    virtual void OnOpen() {}
    virtual void OnClose() {}
    virtual bool ShouldOpen() { return false; }
    // The elapsed fraction of the time-out (0 to 1), -1 without one.
    virtual float GetProgress();

    // Makes a self-deleting box of class T (constructed from these arguments,
    // the last one its time-out) and opens it at once; it deletes itself when
    // it closes.
    //
    //   Tolva_GUIMenu_MessageBox::OpenGenericBox(128, 1, uText, 0, nullptr, 0);
    template <class T = Tolva_GUIMenu_MessageBox>
    static bool OpenGenericBox(unsigned int flags, int priority, unsigned int textId, unsigned int textPage,
                               char const* name, unsigned int value)
    {
        T* const pxBox = new T(flags, priority, textId, textPage, name, value);
        pxBox->Open(true);
        return true;
    }

    static bool AreFlagsValid(unsigned int flags);
    bool SetFlags(unsigned int flags);

    // Joins the open list (once): records the open time, calls OnOpen and runs
    // "GUIMenu.Messagebox.PopulateDialog 0" with its output discarded. A
    // self-deleting box deletes itself when closed.
    void Open(bool selfDeleting);
    bool Close();
    bool IsOpen() const;
    void ResetTimeOpened();

    unsigned int GetFlags() const { return m_uFlags; }
    int GetPriority() const { return m_iPriority; }
    unsigned int GetTextId() const { return m_uTextId; }
    unsigned int GetTextPage() const { return m_uTextPage; }
    // The text the box shows from its next population on.
    void SetText(unsigned int textId, unsigned int textPage)
    {
        m_uTextId = textId;
        m_uTextPage = textPage;
    }
    unsigned int GetId() const { return m_uId; }
    bool IsSelfDeleting() const { return m_bSelfDeleting; }

private:
    unsigned int m_uFlags = 0;
    int m_iPriority;
    unsigned int m_uOpenTime = 0;
    unsigned int m_uTimeOut;
    unsigned int m_uTextId;
    unsigned int m_uTextPage;
    bool m_bSelfDeleting = false;
    unsigned int m_uId;
};

class Tolva_GUIMenu_MessageBox_System
{
public:
    // What the shared page is told to show (the console variables' storage).
    struct State
    {
        unsigned int uActiveFlags = 0;   // the flags last published
        bool bIsVisibleButton_Yes = false;
        bool bIsVisibleButton_No = false;
        bool bIsVisibleButton_Confirm = false;
        bool bIsVisibleButton_Cancel = false;
        bool bIsVisibleNumericInput = false;
        bool bIsVisibleTextInput = false;
        bool bIsVisibleActivity = false;
        bool bIsVisibleProgress = false;
        unsigned int uStatusTextButton_Yes = 0;   // 0 to 100: the text each button shows
        unsigned int uStatusTextButton_No = 0;
        unsigned int uStatusTextButton_Confirm = 0;
        unsigned int uStatusTextButton_Cancel = 0;
        static constexpr unsigned int kuTextInputLength = 32;
        wchar_t awcTextInputBuffer[kuTextInputLength + 1] = {};
        int iNumeric = 0;
        bool bShowDebugOutput = false;
        bool bHideAllBoxesTemporarily = false;
        bool bSelectWidgetNextUpdate = false;
        bool bWasAnyMessageBoxOpen = false;
        unsigned int uLastOpenedMenuHash = 0;   // focused when the shared page opened; 0: none
    };

    // The shared page's hash id.
    static unsigned int GetMessageBoxPageHash();

    // Makes room for 32 boxes in the registry.
    static void Initialise();
    // Closes every open box and forgets the page focused before the shared one.
    static void Shutdown();
    // The "GUIMenu.Messagebox." commands and variables.
    static void AddConsoleCmdsAndVars();
    // Each frame, from the menu system's update: opens the boxes that ask to,
    // keeps the shared page open and focused while boxes are open (closed
    // when none is), runs the open boxes' updates and publishes the top box.
    static void Update();

    // False for a box already open (the shared page is still opened).
    static bool AddMessageBoxToActiveList(Tolva_GUIMenu_MessageBox* box);
    static bool RemoveMessageBoxFromActiveList(Tolva_GUIMenu_MessageBox* box);
    static void RemoveAllMessageBoxesFromActiveList();
    static bool IsOnActiveList(Tolva_GUIMenu_MessageBox const* box);
    // Values other than 1 to 3 leave the box as it is.
    static void ProcessReturnValue(Tolva_GUIMenu_MessageBox* box, int value);
    // Publishes the top box's flags when they differ from those last published.
    static void MakeCorrectWidgetsVisible();
    static void SelectWidget();
    static void OpenMsgBoxMenuPage();
    static void CloseMsgBoxMenuPage();
    static bool IsMsgBoxMenuPageOpen();
    static bool IsMessageBoxPageLoaded();
    static void CloseLastOpenedMenu();
    static void BackoutLastOpenedMenu();
    static void CloseAllMessageBoxes();
    static void HideAllMessageBoxesTemporarily(bool bHide);
    static void ResetActiveMessageboxOpenTime();
    // The top open box; with none open, an open shared page is closed and
    // the answer is null.
    static Tolva_GUIMenu_MessageBox* GetActiveMessageBoxForConsoleCmd();
    // Copies at most 32 characters (null: empties the text input).
    static void SetTextInputBuffer(wchar_t const* wszText);
    // The sign of b's priority minus a's (positive: b is shown first).
    static int CompareEntityDataPriority(Tolva_GUIMenu_MessageBox const* a, Tolva_GUIMenu_MessageBox const* b);
    // The console's buttons: the top box's OnClickOK / OnClickCancel, processed.
    static void AcceptOK();
    static void AcceptCancel();

    static std::vector<Tolva_GUIMenu_MessageBox*>& GetList();
    static std::vector<Tolva_GUIMenu_MessageBox*> const& GetActiveList() { return s_xActiveMessageBoxes; }
    static State const& GetState() { return s_xState; }

    // Tests only: the state above as a fresh process has it (open boxes are
    // dropped without being closed; the self-deleting ones are deleted).
    static void Test_Reset();

private:
    static std::vector<Tolva_GUIMenu_MessageBox*> s_xActiveMessageBoxes;   // highest priority first
    static State s_xState;
};
