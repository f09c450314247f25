#pragma once
// Tolva_GUIMenu_Page_Neighbours: what the message boxes and the menu
// console names ask of the menu pages' open, close and focus handling, which
// this program does not have yet. Installable; the defaults answer from what
// is built: a page exists when the registry holds it, opening and closing
// mark it in the registry's open set, backing out and best-widget
// selection are the page's own, no page has the focus, guided input does
// nothing, and no widget is active.
//
//   Tolva_GUIMenu_Page_Neighbours::Install(&xRecorder);   // tests
//   Tolva_GUIMenu_Page_Neighbours::Install(nullptr);      // the defaults again
//
// Pages are named by their hash id (Tolva_GetHashID of the page's name).
//
// Threads: main thread only.

class Tolva_GUIMenu_Page_Neighbours
{
public:
    virtual ~Tolva_GUIMenu_Page_Neighbours() = default;

    virtual bool DoesPageExist(unsigned int uPageHash) const;
    // The page has an entry in the render/update list (also while closing).
    virtual bool IsPageOpen(unsigned int uPageHash) const;
    virtual bool IsPageClosing(unsigned int /*uPageHash*/) const { return false; }
    // The page's opening waits behind another page's closing.
    virtual bool IsPageDeferred(unsigned int /*uPageHash*/) const { return false; }
    // Unknown pages do nothing.
    virtual void OpenPageOnWidget(unsigned int uPageHash, unsigned int uWidgetId, bool bAllowFocus, bool bRecordBackLink);
    virtual void ClosePage(unsigned int uPageHash, bool bImmediately);
    // 0 when no page has the focus.
    virtual unsigned int GetFocusedPage() const { return 0; }
    virtual void SetFocusedPage(unsigned int /*uPageHash*/) {}
    // The registered page backs out (Tolva_GUIMenu_Menu_Page::BackOut, no
    // back link recorded; bImmediately closes it at once); unknown pages do
    // nothing.
    virtual void BackOut(unsigned int uPageHash, bool bImmediately, bool bPlaySound);
    // The registered page selects its best widget and rolls it in.
    virtual void SelectBestWidget(unsigned int uPageHash);

    // Guided input, on every registered page whose group it is.
    enum GUIDED_INPUT : int
    {
        eGUIDED_ENABLE = 0,
        eGUIDED_DISABLE = 1,
        eGUIDED_FREEZE = 2,
        eGUIDED_UNFREEZE = 3,
        eGUIDED_INCREMENT = 4,
    };
    virtual void GuidedInputGroup(GUIDED_INPUT /*eOperation*/, int /*iGroup*/) {}
    // Some page in the render/update list has this active widget id,
    // focused or not.
    virtual bool IsWidgetActiveOnAnyPage(unsigned int /*uWidgetId*/) const { return false; }

    static Tolva_GUIMenu_Page_Neighbours& Get() { return *s_pxInstalled; }
    // Null installs the defaults.
    static void Install(Tolva_GUIMenu_Page_Neighbours* pxNeighbours);

private:
    static Tolva_GUIMenu_Page_Neighbours s_xDefaults;
    static Tolva_GUIMenu_Page_Neighbours* s_pxInstalled;
};
