#pragma once
// Tolva_GUIMenu_Menu_Page: the top of a menu object tree, read from a "UIMP"
// chunk: the common object record (its object id is the page id), then the
// page's own fields with its children among them (record versions 0-17).
// The page keeps its state (closed, opening, open, closing, forwards or
// backwards) and its timers, the link to the page to back out to, the
// layers it shows with itself, the guided input order of its widgets (at
// most 128), and its OnInit, OnDeInit, OnUpdate and OnBack command lists.
// Notifications reach its objects through Whisper.
//
//   page record (after the common record; v = the page record version):
//     v <= 7: f32 width, f32 height; u32 child count, child records;
//     v <= 14: u32 startup widget id; v >= 15: u32 count, count u32 ids;
//     v >= 1: a string (dropped); v 2-6: i32 (dropped);
//     v >= 3: OnInit, OnDeInit (one command each before v17, else lists);
//     v 4-5: u32 page flags; v >= 6: OnUpdate; v 6-12: u32 page flags,
//     v 10-12: f32 x 2 virtual size; v >= 13: OnBack, u32 page flags,
//     f32 x 2 virtual size; v >= 12: bool is layer, i32 render priority,
//     u32 count, count u32 layer page ids; v >= 14: bool render to target,
//     f32 x 4 clear colour; v >= 16: i32 guided input group.
//
// Threads: the thread that loads archives; the main thread afterwards.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CommandManager.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

#include <vector>

class Tolva_GUIMenu_Menu_Page : public Tolva_GUIMenu_Root
{
public:
    static constexpr unsigned int kuNewestRecordVersion = 17;       // the page's own fields
    static constexpr unsigned int kuNewestCommonRecordVersion = Tolva_GUIMenu_Root::kuNewestRecordVersion;

    // Page states.
    static constexpr unsigned int kuStateClosed = 0;
    static constexpr unsigned int kuStateOpen = 0x2000;
    static constexpr unsigned int kuStateOpeningForwards = 0x20000;
    static constexpr unsigned int kuStateClosingForwards = 0x40000;
    static constexpr unsigned int kuStateOpeningBackwards = 0x80000;
    static constexpr unsigned int kuStateClosingBackwards = 0x100000;
    static constexpr unsigned int kuStateTransitionMask = 0x1E0000;

    // Page flags.
    static constexpr unsigned int kuFlagCanBackInto = 0x1;
    static constexpr unsigned int kuFlagCanBackOutOf = 0x2;
    static constexpr unsigned int kuFlagCloseOnBack = 0x4;
    static constexpr unsigned int kuFlagCentre = 0x8;
    static constexpr unsigned int kuFlagDataPage = 0x10;
    static constexpr unsigned int kuFlagCanAutoResize = 0x80;
    static constexpr unsigned int kuFlagCanKeyPressBackOut = 0x100;
    static constexpr unsigned int kuFlagWidescreenBars = 0x200;
    static constexpr unsigned int kuFlagNeverDeferOthers = 0x400;
    static constexpr unsigned int kuFlagInputWhenNotSelected = 0x800;
    static constexpr unsigned int kuFlagNeverFocus = 0x1000;
    static constexpr unsigned int kuFlagCanBackThrough = 0x2000;
    static constexpr unsigned int kuFlagForgetSelection = 0x4000;
    static constexpr unsigned int kuFlagWideOverlays = 0x8000;
    static constexpr unsigned int kuDefaultPageFlags = 0x107;

    static constexpr unsigned int kuMaxGuidedInput = 128;
    static constexpr float kfMaxTransitionTime = 5.0f;
    static constexpr float kfInputDelayWhenOpening = 0.6f;
    static constexpr int kiDefaultRenderPriority = 500;
    // The render front end's HUD switch.
    static constexpr unsigned int kuHUDRenderSwitch = 19;

    Tolva_GUIMenu_Menu_Page() : Tolva_GUIMenu_Root(kuTypeMenuPage) {}

    // Reads the page; false (with a console line) for a record that is cut
    // short, damaged or of an unknown version.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uRecordVersion) override;
    // The common record at the newest version (named by szName), then the
    // page's fields at version 17. The children with a writer are written among them.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;

    void Update(float fDeltaTime) override;
    // The frame's menu input: pointer selection, clicks, the back key, the
    // active widget's input, a selection when none, then page-turn drags
    // and flicks. Answers the bits consumed (0 while the platform
    // intercepts input or the suppressing page closes).
    unsigned int ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput) override;
    bool HandleMessage(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool Whisper(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    // 7: the render priority, is-layer and the source's layers; 8: the four
    // command lists; others the base's.
    void CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind) override;
    // The bounds go to s_pfnPageBoundsCallback first when one is set.
    void Resize(Tolva_Bounding_Rectangle const& rxRect) override;
    // Keeps the top-left corner.
    void Resize(float fWidth, float fHeight);
    // The page's bounds (scaled to its virtual size when it has one) placed
    // in the menu area: filling it with flag 0x80 (the middle third of a
    // very wide one), else centred in it with flag 0x8, else as they are.
    void AutoResize();
    // Closed and deferred pages draw nothing (a closed layer opens); the
    // children draw with the page state (non-widgets with every widget
    // state as well).
    void Render(unsigned int uFlags) override;

    unsigned int GetPageID() const { return GetID(); }
    unsigned int GetLoadCount() const { return m_uLoadCount; }
    unsigned int GetState() const { return m_uState; }
    bool IsClosing() const { return (m_uState & (kuStateClosingForwards | kuStateClosingBackwards)) != 0; }
    bool IsOpening() const { return (m_uState & (kuStateOpeningForwards | kuStateOpeningBackwards)) != 0; }
    bool IsTransitioning() const { return (m_uState & kuStateTransitionMask) != 0; }
    bool HasVirtualSize() const { return m_xVirtualSize.x >= 1.0f && m_xVirtualSize.y >= 1.0f; }

    // States: the leaving and entering trigger events (16 leaving open;
    // 15 open, 17-20 the transitions); the caller sets the state after.
    void ProcessStateChangeTrigger(unsigned int uNewState);
    // Enters a state with its transition time (capped at 5 s; 0 when
    // immediate).
    void EnterState(unsigned int uNewState, bool bImmediate);
    float GetTimeActive() const { return m_uState == kuStateOpen ? m_fStateTimer : 0.0f; }
    float GetTransitionAnimTime() const { return IsTransitioning() ? m_fStateTimer : 0.0f; }
    float GetTimeFocused() const;
    // Not closing, and once opening, focused for at least 0.6 s; a layer
    // also needs its owner to take input.
    bool CanRecieveInput() const;
    bool GetAllowedFocus() const { return m_bFocusAllowed && !(m_uPageFlags & kuFlagNeverFocus); }
    void SetAllowedFocus(bool bAllowed) { m_bFocusAllowed = bAllowed; }
    bool WillRender() const;
    // While the named page's closing runs, this page takes no input (the
    // page is named by id: it may go first); a deinit this page handles
    // clears it. Asking drops the reference once that closing is over.
    void SuppressInputUntilClosed(Tolva_GUIMenu_Menu_Page const* pxClosing);
    bool IsSuppressingInputWhileMenuCloses();
    unsigned int GetSuppressInputPageID() const { return m_uSuppressInputPageID; }
    // The first button (depth first through groups not hidden by their
    // conditions) that traps the back key and may be selected; null when none.
    Tolva_GUIMenu_Root* GetTrapBackKeyPressButton() const;

    // Notifications 7 and 8 aimed at the page; 2 re-sent to every page.
    bool OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify);
    bool OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify);
    bool OnDataRequest(Tolva_Message_GUIMenu_Notify const* pxNotify);
    void SetCloseImmediately(bool bImmediately) { m_bCloseImmediately = bImmediately; }
    bool GetCloseImmediately() const { return m_bCloseImmediately; }
    void SetOpenedByBack(bool bByBack) { m_bOpenedByBack = bByBack; }
    bool IsOpenedByBack() const { return m_bOpenedByBack; }

    // Flags.
    unsigned int GetMenuPageFlags() const { return m_uPageFlags; }
    void SetMenuPageFlags(unsigned int uFlags) { m_uPageFlags = uFlags; }
    bool CanBackIntoThisMenu() const { return (m_uPageFlags & kuFlagCanBackInto) != 0; }
    bool CanBackOutOfThisMenu() const { return (m_uPageFlags & kuFlagCanBackOutOf) != 0; }
    bool ShouldCloseMenuOnBackAction() const { return (m_uPageFlags & kuFlagCloseOnBack) != 0; }
    bool CanAutoResize() const { return (m_uPageFlags & kuFlagCanAutoResize) != 0; }
    bool CanKeyPressBackOutOfThisMenu() const { return (m_uPageFlags & kuFlagCanKeyPressBackOut) != 0; }
    bool DoesMenuRenderWidescreenBars() const { return (m_uPageFlags & kuFlagWidescreenBars) != 0; }
    bool CanRecieveInputWhenNotSelected() const { return (m_uPageFlags & kuFlagInputWhenNotSelected) != 0; }
    bool CanBackThroughThisMenu() const { return (m_uPageFlags & kuFlagCanBackThrough) != 0; }
    bool DoesMenuShowEyefinityOverlays() const { return (m_uPageFlags & kuFlagWideOverlays) != 0; }

    // Back chain. Each page holds one link (page id, widget id). The walk
    // stops at a page it has seen, so a ring of links ends.
    void SetBackMenuHash(unsigned int uPageHash, unsigned int uWidgetHash);
    unsigned int GetBackMenuHash(bool bLinkOnly, bool bClearSkipped);
    void GetBackMenuAndWidgetHash(unsigned int& ruPage, unsigned int& ruWidget, bool bLinkOnly, bool bClearSkipped);
    bool IsPageInBackChain(unsigned int uPageHash) const;
    // Opens the page the chain leads to (on its widget, marked as opened by
    // back; a data page has its data initialised instead), clears this
    // page's link, and closes this page (or releases its data) when it
    // closes on back, the back page waiting for that closing. With
    // bPlaySound the back sound (2) plays first.
    void BackOut(bool bRecordLink, bool bPlaySound);

    // Widgets.
    Tolva_GUIMenu_Root* FindWidget(unsigned int uID);
    bool IsWidgetOnMenu(unsigned int uID) { return FindWidget(uID) != nullptr; }
    Tolva_GUIMenu_Root* GetActiveWidget() const { return m_pxActiveWidget; }
    unsigned int GetActiveWidgetID() const { return m_uActiveWidgetID; }
    void SetActiveWidget(Tolva_GUIMenu_Root* pxWidget);
    // A widget type (2000-3999) that is always selectable, or visible by
    // its conditions, enabled and drawn, with no parent hidden by its
    // conditions (the hidden state is evaluated again first).
    static bool IsWidgetOkayForSelection(Tolva_GUIMenu_Root* pxWidget);
    // The widget to select: the last active one (when preferred), the first
    // startup widget that may be selected, else the best direct child (a
    // button over other widgets, between buttons the one with more
    // navigation exits); null when none.
    Tolva_GUIMenu_Root* FindBestWidget(bool bPreferLast);
    // Selects the best widget and rolls it in.
    void SelectBestWidget();
    // False (and nothing selected) when the page has no such widget.
    bool SelectWidget(unsigned int uID);
    void DeselectActiveWidget() { SetActiveWidget(nullptr); }
    unsigned int GetStartupWidgetID() const { return m_auStartupWidgets.empty() ? 0 : m_auStartupWidgets[0]; }
    std::vector<unsigned int> const& GetStartupWidgets() const { return m_auStartupWidgets; }
    void ResetStartupWidgetID() { m_auStartupWidgets.clear(); }
    void ValidateStartUpWidgets();
    unsigned int GetStartupOverrideWidgetID() const { return m_uStartupOverrideWidgetID; }
    // Kept only when the page has an object of that id.
    void SetStartupOverrideWidgetID(unsigned int uID);

    // Guided input: widgets with an input order of 1 or more, ascending.
    void ReloadInputGroup();
    void AddWidgetToInputGroup(Tolva_GUIMenu_Root* pxObject);
    bool IsNextWidgetInput(Tolva_GUIMenu_Root const* pxWidget) const;
    void NotifyInputProcessed(Tolva_GUIMenu_Root const* pxWidget);
    // Each acts only on the page's own group.
    void EnableInputGroup(int iGroup);
    void DisableInputGroup(int iGroup);
    void FreezeInputGroup(int iGroup);
    void UnfreezeInputGroup(int iGroup);
    void IncrementInputGroup(int iGroup);
    unsigned int GetGuidedInputCount() const { return static_cast<unsigned int>(m_axGuidedInput.size()); }
    unsigned int GetGuidedInputPosition() const { return m_uGuidedInputPosition; }
    int GetGuidedInputGroup() const { return m_iGuidedInputGroup; }

    // Layers: other pages (by id) shown and driven with this one.
    bool AddLayer(unsigned int uPageHash);
    bool RemoveLayer(unsigned int uPageHash);
    bool ReplaceLayer(unsigned int uOldHash, unsigned int uNewHash);
    bool IsLayer(unsigned int uPageHash) const;
    bool IsLayerRecursive(unsigned int uPageHash, unsigned int uDepth) const;
    unsigned int GetNumberLayers() const { return static_cast<unsigned int>(m_auLayers.size()); }
    unsigned int GetLayer(unsigned int uIndex) const { return uIndex < m_auLayers.size() ? m_auLayers[uIndex] : 0; }
    bool IsLayerPage() const { return m_bIsLayer; }
    // As the record's is-layer field sets it.
    void SetIsLayerPage(bool bIsLayer) { m_bIsLayer = bIsLayer; }
    void SetLayerOwner(Tolva_GUIMenu_Menu_Page* pxOwner) { m_pxLayerOwner = pxOwner; }
    Tolva_GUIMenu_Menu_Page* GetLayerOwner() const { return m_pxLayerOwner; }
    // A layer opens and closes with its owner (in the owner's direction);
    // false and nothing for a page that is not a layer.
    bool InitLayer(Tolva_GUIMenu_Menu_Page const* pxOwner);
    bool DeInitLayer(Tolva_GUIMenu_Menu_Page const* pxOwner);

    // Page turning: the content moves sideways in whole page widths; the
    // target is 0 or negative (page n at -n x width).
    void UpdateAllowPageTurn();
    void QuickPageTurnLeft();
    void QuickPageTurnRight();
    unsigned int GetPageTurnPage() const;
    void SetPageTurnPage(unsigned int uPage, bool bImmediate);
    void SetPageTurnOffset(float fOffset, bool bImmediate);
    bool CanPageTurnLeft() const { return m_bCanTurnLeft; }
    bool CanPageTurnRight() const { return m_bCanTurnRight; }

    Tolva_GUIMenu_CommandManager const& GetOnInitCommand() const { return m_xOnInit; }
    Tolva_GUIMenu_CommandManager const& GetOnDeInitCommand() const { return m_xOnDeInit; }
    Tolva_GUIMenu_CommandManager const& GetOnUpdateCommand() const { return m_xOnUpdate; }
    // For the content tools that build pages.
    Tolva_GUIMenu_CommandManager& EditOnUpdateCommand() { return m_xOnUpdate; }
    Tolva_GUIMenu_CommandManager& EditOnInitCommand() { return m_xOnInit; }
    Tolva_GUIMenu_CommandManager& EditOnDeInitCommand() { return m_xOnDeInit; }
    Tolva_GUIMenu_CommandManager const& GetOnBackCommand() const { return m_xOnBack; }
    // The list runs with the page as the population object.
    void RunCommands(Tolva_GUIMenu_CommandManager const& rxCommands);
    int GetRenderPriority() const { return m_iRenderPriority; }
    void SetRenderPriority(int iPriority) { m_iRenderPriority = iPriority; }
    bool IsRenderingToTarget() const { return m_bRenderToTarget; }
    float const* GetRenderTargetClearColour() const { return m_afClearColour; }

    // The page inside its update (0 outside); the lowest render priority drawn.
    static inline unsigned int s_uCurrentlyUpdatingPageHash = 0;
    static inline int s_eMinRenderPriority = 50;
    // Given the new bounds and the page id before every resize; may change them.
    typedef void (*PageBoundsCallback)(Tolva_Bounding_Rectangle& rxBounds, unsigned int uPageHash);
    static inline PageBoundsCallback s_pfnPageBoundsCallback = nullptr;

    unsigned int m_uRecordVersion = 0;
    unsigned int m_uLoadCount = 0;
    unsigned int m_uState = kuStateClosed;
    float m_fStateTimer = 0.0f;
    float m_fFocusTime = 0.0f;
    float m_fPageTurnOffset = 0.0f;
    float m_fPageTurnTarget = 0.0f;
    Tolva_Vector_2 m_xVirtualSize; // (0, 0): none
    // Written by the menu input step: the pointer was pressed in the last
    // frame's input, and where the current press began.
    bool m_bPointerHeldLastFrame = false;
    Tolva_Vector_2 m_xPressStartPos;

private:
    bool ReadPageFields(Tolva_RecordReader& rxIn, unsigned int uVersion);
    bool ReadPageTail(Tolva_RecordReader& rxIn, unsigned int uVersion);
    void SendToChildren(unsigned int uType);
    // The opening's selection: none under pointer navigation; with
    // navigation links the startup override, the kept widget or the best one.
    void ChooseInitialSelection();
    // The pointer's selection, and the page-turn drag, flick and easing.
    void ProcessPointerSelection(Tolva_GUIMenu_Input const& rxInput);
    unsigned int ProcessBackKey(Tolva_GUIMenu_Input const& rxInput);
    void ProcessPageTurnInput(Tolva_GUIMenu_Input const& rxInput);
    struct GuidedEntry
    {
        int iOrder;
        Tolva_GUIMenu_Root* pxWidget;
    };

    Tolva_GUIMenu_Root* m_pxActiveWidget = nullptr;
    unsigned int m_uActiveWidgetID = 0;
    unsigned int m_uStartupOverrideWidgetID = 0;
    unsigned int m_uBackPageID = 0;
    unsigned int m_uBackWidgetID = 0;
    unsigned int m_uPageFlags = kuDefaultPageFlags;
    Tolva_GUIMenu_CommandManager m_xOnInit;
    Tolva_GUIMenu_CommandManager m_xOnDeInit;
    Tolva_GUIMenu_CommandManager m_xOnUpdate;
    Tolva_GUIMenu_CommandManager m_xOnBack;
    bool m_bOpenedByBack = false;
    bool m_bCloseImmediately = false;
    bool m_bFocusAllowed = true;
    bool m_bIsLayer = false;
    bool m_bRenderToTarget = false;
    bool m_bGuidedInputFrozen = false;
    // A layer's closing ran out: it waits, closing, for its owner.
    bool m_bLayerClosingDone = false;
    unsigned int m_uSuppressInputPageID = 0;
    int m_iRenderPriority = kiDefaultRenderPriority;
    float m_afClearColour[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    std::vector<unsigned int> m_auLayers;
    std::vector<unsigned int> m_auStartupWidgets;
    Tolva_GUIMenu_Menu_Page* m_pxLayerOwner = nullptr;
    std::vector<GuidedEntry> m_axGuidedInput;
    unsigned int m_uGuidedInputPosition = 0;
    int m_iGuidedInputGroup = 0;
    float m_fPageWidth = 0.0f;
    bool m_bPageTurnByCode = false;
    bool m_bDragging = false;
    float m_fDragStartOffset = 0.0f;
    bool m_bCanTurnLeft = false;
    bool m_bCanTurnRight = false;
};
