#pragma once
// Tolva_GUIMenu_Page_Neighbours: what the message boxes and the menu
// console names ask of the menu pages' open, close and focus handling, and
// what the menu system asks of a page's own behaviour. Installable; the
// defaults answer from what is built: existence, opening, closing and the
// focus are the menu system's (a page is drawn unless deferred), backing out
// and best-widget selection are the page's own, guided input does nothing,
// and no widget is active.
//
//   Tolva_GUIMenu_Page_Neighbours::Install(&xRecorder);   // tests
//   Tolva_GUIMenu_Page_Neighbours::Install(nullptr);      // the defaults again
//
// Pages are named by their hash id (Tolva_GetHashID of the page's name).
//
// Threads: main thread only.

class Tolva_GUIMenu_Menu_Page;
struct Tolva_Message_GUIMenu_Notify;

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
    virtual unsigned int GetFocusedPage() const;
    virtual void SetFocusedPage(unsigned int uPageHash);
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

    // What the menu system asks of a page's own behaviour (states,
    // transitions, layers, selection), which the page class does not have
    // yet. The defaults: render priority 500, the page flags 0x107, no
    // layers, the focus allowed, the page state as stored, and a page that
    // handles no init (7) or deinit (8) notification itself is marked active
    // or inactive at once (no transitions).
    virtual int GetRenderPriority(Tolva_GUIMenu_Menu_Page const& /*rxPage*/) const { return 500; }
    virtual unsigned int GetMenuPageFlags(Tolva_GUIMenu_Menu_Page const& /*rxPage*/) const { return 0x107; }
    virtual unsigned int GetPageState(Tolva_GUIMenu_Menu_Page const& rxPage) const;
    // Layer page ids (0 entries are skipped by the caller).
    virtual unsigned int GetNumLayers(Tolva_GUIMenu_Menu_Page const& /*rxPage*/) const { return 0; }
    virtual unsigned int GetLayerID(Tolva_GUIMenu_Menu_Page const& /*rxPage*/, unsigned int /*uIndex*/) const { return 0; }
    virtual bool IsLayerPage(Tolva_GUIMenu_Menu_Page const& /*rxPage*/) const { return false; }
    virtual void SetLayerOwner(Tolva_GUIMenu_Menu_Page& /*rxLayer*/, Tolva_GUIMenu_Menu_Page* /*pxOwner*/) {}
    virtual bool InitLayer(Tolva_GUIMenu_Menu_Page& /*rxLayer*/, Tolva_GUIMenu_Menu_Page& /*rxOwner*/) { return false; }
    virtual bool DeInitLayer(Tolva_GUIMenu_Menu_Page& /*rxLayer*/, Tolva_GUIMenu_Menu_Page& /*rxOwner*/) { return false; }
    virtual bool GetAllowedFocus(Tolva_GUIMenu_Menu_Page const& /*rxPage*/) const { return true; }
    virtual void SetFocusAllowed(Tolva_GUIMenu_Menu_Page& /*rxPage*/, bool /*bAllowed*/) {}
    virtual void SetCloseImmediately(Tolva_GUIMenu_Menu_Page& /*rxPage*/, bool /*bImmediately*/) {}
    virtual bool GetCloseImmediately(Tolva_GUIMenu_Menu_Page const& /*rxPage*/) const { return false; }
    virtual void SelectWidget(Tolva_GUIMenu_Menu_Page& /*rxPage*/, unsigned int /*uWidgetId*/) {}
    virtual void SetStartupOverride(Tolva_GUIMenu_Menu_Page& /*rxPage*/, unsigned int /*uWidgetId*/) {}
    virtual void SuppressInputUntilClosed(Tolva_GUIMenu_Menu_Page& /*rxPage*/, Tolva_GUIMenu_Menu_Page* /*pxClosing*/) {}
    // The page ignores input while the page it waits behind closes.
    virtual bool IsSuppressingInputWhileMenuCloses(Tolva_GUIMenu_Menu_Page const& /*rxPage*/) const { return false; }
    // The page's OnBack (true) or OnDeInit (false) command list.
    virtual void RunCommandList(Tolva_GUIMenu_Menu_Page& /*rxPage*/, bool /*bOnBack*/) {}
    // Whether it can be backed into, its active widget, its own back target,
    // and setting its back link.
    virtual bool CanBeBackedInto(Tolva_GUIMenu_Menu_Page const& /*rxPage*/) const { return false; }
    virtual unsigned int GetActiveWidgetID(Tolva_GUIMenu_Menu_Page const& /*rxPage*/) const { return 0; }
    virtual void GetBackMenuAndWidgetHash(Tolva_GUIMenu_Menu_Page& /*rxPage*/, unsigned int& ruPage, unsigned int& ruWidget)
    {
        ruPage = 0;
        ruWidget = 0;
    }
    virtual void SetBackMenuHash(Tolva_GUIMenu_Menu_Page& /*rxPage*/, unsigned int /*uPage*/, unsigned int /*uWidget*/) {}
    virtual unsigned int GetBackMenuHash(Tolva_GUIMenu_Menu_Page const& /*rxPage*/) const { return 0; }
    // A notification to the page (Whisper), and the defaults' activation.
    virtual bool NotifyPage(Tolva_GUIMenu_Menu_Page& rxPage, Tolva_Message_GUIMenu_Notify const& rxNotify);
    virtual bool CanReceiveInput(Tolva_GUIMenu_Menu_Page const& /*rxPage*/) const { return true; }
    virtual void GiveInput(Tolva_GUIMenu_Menu_Page& /*rxPage*/, unsigned int /*uButtons*/) {}
    virtual void UpdatePage(Tolva_GUIMenu_Menu_Page& rxPage, float fDeltaTime);
    // Not while deferred.
    virtual bool WillRender(Tolva_GUIMenu_Menu_Page const& rxPage) const;
    virtual bool RendersToTarget(Tolva_GUIMenu_Menu_Page const& /*rxPage*/) const { return false; }
    virtual void RenderPage(Tolva_GUIMenu_Menu_Page& rxPage);

    static Tolva_GUIMenu_Page_Neighbours& Get() { return *s_pxInstalled; }
    // Null installs the defaults.
    static void Install(Tolva_GUIMenu_Page_Neighbours* pxNeighbours);

private:
    static Tolva_GUIMenu_Page_Neighbours s_xDefaults;
    static Tolva_GUIMenu_Page_Neighbours* s_pxInstalled;
};
