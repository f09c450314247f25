#pragma once
// Tolva_GUIMenu_System: the menu system. So far the registry of menu pages
// (at most 160; a page registered again under the same name only raises the
// load count of the one registered) and the menu texts; the rest of the
// system is still to be built here.
//
// Threads: main thread only (the engine's life cycle and frame steps), and
// the thread that loads archives for the registry.

class Tolva_GUIMenu_Menu_Page;

class Tolva_GUIMenu_System
{
public:
    static constexpr unsigned int kuMaxMenuPages = 160;

    static void Initialise() {}
    static void ResetRenderTargets() {}
    // Destroys every registered page, the menu sounds and the animator sequences.
    static void Reset();
    static void Shutdown() { Reset(); }

    // Frame steps; empty until the system is built.
    static void RenderToTarget() {}
    static void Render() {}
    static void Update(bool bForce) {}
    // The frame's menu step: Update(false). Defined with the default frame
    // sequence.
    static void Update();

    // Takes the page (true), or raises the load count of the page registered
    // under its name (false; the caller keeps the page); false too when 160
    // are registered.
    static bool AddToMenuList(Tolva_GUIMenu_Menu_Page* pxPage);
    // Lowers the page's load count; at 0 (or with bForce) removes and
    // destroys it and answers true.
    static bool DestroyMenuPage(Tolva_GUIMenu_Menu_Page* pxPage, bool bForce);
    static Tolva_GUIMenu_Menu_Page* GetMenuPageByID(unsigned int uID);
    static Tolva_GUIMenu_Menu_Page* GetMenuPageByIndex(unsigned int uIndex);
    // The last index with that name hash; -1 when none.
    static int FindExistingMenuPage(unsigned int uNameHash);

    // Loads the menu text archive "Text\<name>.tlx_<language code>" unless a
    // text page with that id is loaded already (then true). A language of 0
    // or less means the current one. The flag is not used.
    static bool LoadMenuText(char const* szPageName, unsigned int uTextPageID, int iLanguage, bool bFlag);

    static unsigned int s_uMenuPageCount;
    static Tolva_GUIMenu_Menu_Page* s_apxMenuPages[kuMaxMenuPages];
};
