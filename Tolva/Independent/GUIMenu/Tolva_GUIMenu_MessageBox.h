#pragma once
// Tolva_GUIMenu_MessageBox: a code-defined message box (a confirmation, an
// error, a progress or waiting notice) with a priority, display flags, a
// localised text and an optional time-out. Tolva_GUIMenu_MessageBox_System
// keeps every constructed box in a registry and the open ones in priority
// order; each frame it opens the boxes that ask to open and runs the open
// boxes' updates. The shared menu page that shows the top box comes with the
// menu system; until then the boxes, their order and their texts (printed by
// OnPopulate through the console's raw print) are all there is.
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

    static bool AreFlagsValid(unsigned int flags);
    bool SetFlags(unsigned int flags);

    // Joins the open list (once); a self-deleting box deletes itself when closed.
    void Open(bool selfDeleting);
    bool Close();
    bool IsOpen() const;
    void ResetTimeOpened();

    unsigned int GetFlags() const { return m_uFlags; }
    int GetPriority() const { return m_iPriority; }
    unsigned int GetTextId() const { return m_uTextId; }
    unsigned int GetTextPage() const { return m_uTextPage; }
    unsigned int GetId() const { return m_uId; }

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
    static void Initialise() {}
    // Closes every open box.
    static void Shutdown();
    // "GUIMenu.Messagebox.PopulateDialog", "GUIMenu.Messagebox.AcceptXButtonYes",
    // "...No", "...Confirm", "...Cancel".
    static void AddConsoleCmdsAndVars();
    // Opens the registered boxes that ask to, then runs every open box's update.
    static void Update();

    static bool AddMessageBoxToActiveList(Tolva_GUIMenu_MessageBox* box);
    static bool RemoveMessageBoxFromActiveList(Tolva_GUIMenu_MessageBox* box);
    static bool IsOnActiveList(Tolva_GUIMenu_MessageBox const* box);
    static void ProcessReturnValue(Tolva_GUIMenu_MessageBox* box, int value);
    // The top open box, or null.
    static Tolva_GUIMenu_MessageBox* GetActiveMessageBoxForConsoleCmd();
    // The console's buttons: the top box's OnClickOK / OnClickCancel, processed.
    static void AcceptOK();
    static void AcceptCancel();

    static std::vector<Tolva_GUIMenu_MessageBox*>& GetList();
    static std::vector<Tolva_GUIMenu_MessageBox*> const& GetActiveList() { return s_xActiveMessageBoxes; }

private:
    static std::vector<Tolva_GUIMenu_MessageBox*> s_xActiveMessageBoxes;   // highest priority first
};
