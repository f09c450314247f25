#pragma once
// Tolva_GUIMenu_Widget_ListBox (type 2010; 2012 starts as a carousel) and its
// entries, Tolva_GUIMenu_Widget_ListBoxEntry (type 2011).
//
// A list box holds entry templates (template 0 is the default) and, per
// template child (keyed by its object id), a population command and a
// visibility condition. Each populating frame it fills its entry array by
// running those commands with each entry's data index (entry index + first
// data index) and stops at the first entry nothing answered for: that is
// the entry count n. Selection, scrolling along the step direction (7 x dt
// towards the target), the touch fling (decaying 5 x dt, stopping below 20)
// and the selected-template size blend (3 x actual dt) work on n.
//
// Limits: at most 4,096 entries and 255 templates (template indices are one
// byte); population is refused while another list is populating.
//
// Record (after the widget base record and the child objects; every version
// 0-32 reads): v<=5 f32 width, height; u32 maximum; v<=18 4 bytes; v29+ u32
// first data index; v19+ f32 spacing; button settings; templates (v<=18 one,
// else u32 count; each a local header and an entry record); u32 n, n x (id,
// command), n x (id, condition: v25+ condition record, before a command
// compared with "1"); f32 initial and repeat delay; 3<=v<=11 bool wrap;
// v12+ u32 flags; v17-18 4 bytes; v5+ u32 decrement, increment, scroll bar
// ids; v7+ step direction; v13+ entry and list margins; v8+ RGBA flash
// colour, f32 flash time; v9+ initial-selection variable; v10+ current-value
// variable; v18+ selection-row variable; v14+ bool first-entry effects; v15+
// should-update command; v19+ template and selected-template commands; v21+
// selection commands (v<=26 one, else a list); v23+ bool close on hot link;
// v24+ bool no transition, bool back out on accept; v26+ f32 reveal interval;
// v30+ bool restart reveal; v32+ bool entries before base; v31+ i32 page
// step (read in that order: 30, 32, 31).
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CommandManager.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"

#include <memory>
#include <vector>

class Tolva_GUIMenu_Widget_ListBox;
class Tolva_GUIMenu_Element_Path;
struct Tolva_GUIMenu_ImageDesc;
struct Tolva_GUIMenu_Input;
struct Tolva_GUIMenu_TextDesc;

// Reads unsigned decimal numbers one after another from a wide text, each
// followed by a run of spaces.
class Tolva_GUIMenu_ListBox_PopulationFuncParser
{
public:
    explicit Tolva_GUIMenu_ListBox_PopulationFuncParser(wchar_t const* wszText) : m_wszPos(wszText) {}
    // False at the end of the text or where no number starts; a number past
    // the unsigned range saturates.
    bool GetValue(unsigned int* puOut);

private:
    wchar_t const* m_wszPos;
};

class Tolva_GUIMenu_Widget_ListBoxEntry : public Tolva_GUIMenu_Widget_Base
{
public:
    static constexpr unsigned int kuType = 2011;
    // Versions 0 and 1 put the entry at the origin (0) and clip its
    // elements (0, 1); later ones change nothing.
    static constexpr unsigned int kuNewestVersion = 2;

    Tolva_GUIMenu_Widget_ListBoxEntry() : Tolva_GUIMenu_Widget_Base(kuType) {}

    // Children with (mouse over << 21) | state: widgets the incoming flags
    // without their widget-state bit, elements the entry's state | default.
    void Render(unsigned int uFlags) override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;

    bool IsEntryTemplate() const;
    bool IsDefaultEntryTemplate() const;
    void SetParentListBox(Tolva_GUIMenu_Widget_ListBox* pxList);
    Tolva_GUIMenu_Widget_ListBox* GetParentListBox() const { return m_pxParentListBox; }
    // The list box of the first entry at or above the object; null if none.
    static Tolva_GUIMenu_Widget_ListBox* GetParentListBox(Tolva_GUIMenu_Root const* pxObject);
    // Position in the list's entry array; -1 when not there.
    int GetIndexInList() const;
    // Fires "Enter/Exit Mouse Over State" (31/32) on a change.
    void SetMouseOver(bool bMouseOver);
    bool IsMouseOver() const { return m_bMouseOver; }
    bool HasChanged() const { return m_bChanged; }

    // The population pass: every template child's command and condition
    // with the data index as argument. Answers whether the entry has data.
    // Refused (false, a console line) while another entry is populating.
    bool PopulateElements(unsigned int uEntryIndex, unsigned int uDataIndex, Tolva_GUIMenu_Widget_ListBoxEntry const& rxTemplate);
    // The live child at the current item index when it has the template
    // child's type; otherwise a new copy of the template child there.
    Tolva_GUIMenu_Root* GetElementToPopulate(Tolva_GUIMenu_Root const& rxTemplateChild);

    // Population callbacks: act on the entry being populated, nothing
    // outside a pass.
    static void AddTextElementOldCallback(char const* szText);
    static void AddImageElementOldCallback(char const* szText);
    static void AddAnimElementCallback(char const* szText);
    // Sets the text inside the button or bar being populated.
    static void PopulateButtonText(char const* szText);
    static void AddTextElementCallback(Tolva_GUIMenu_TextDesc const& rxDesc);
    static void AddImageElementCallback(Tolva_GUIMenu_ImageDesc const& rxDesc);
    static bool IsPopulating();

    // changed = not a text element there, or another text (null and empty
    // differ; two empties do not). Sets the text only when changed.
    bool AddTextElement(wchar_t const* wszText);
    // "skin value value" (missing numbers 0) into the three out values.
    static void ParseAnimText(wchar_t const* wszText, unsigned int& ruSkin, unsigned int& ruValue0, unsigned int& ruValue1);
    // A description applies only its switched-on parts, and only when one
    // of them differs from the live child (which is then marked changed).
    bool AddTextElement(Tolva_GUIMenu_TextDesc const& rxDesc);
    bool AddImageElement(Tolva_GUIMenu_ImageDesc const& rxDesc);
    // The union of the shown children's areas (texts their drawn area,
    // others their bounds) grown by the list's entry margin; the last one
    // when no child counts.
    Tolva_Bounding_Rectangle const& CalculateDisplayArea();

    Tolva_Bounding_Rectangle m_xDisplayArea;

private:
    void PopulateItem(unsigned int uItem, unsigned int uEntryIndex, char const* szArgument,
                      Tolva_GUIMenu_Widget_ListBoxEntry const& rxTemplate, bool bSingleItem, bool& rbPopulated);
    // A button's or bar's pass: the template widget's children it lacks
    // (by name hash) are copied in, one level of their children with them;
    // with a command in use each text among them is filled by it. Answers
    // whether the command answered.
    bool PopulateWidget(Tolva_GUIMenu_Root const& rxTemplateWidget, Tolva_GUIMenu_Root& rxLive, Tolva_GUIMenu_ConsoleCmd const* pxCommand,
                        char const* szArgument);
    static Tolva_GUIMenu_Root* CopyWidgetChild(Tolva_GUIMenu_Root& rxParent, Tolva_GUIMenu_Root const& rxSource);
    bool PopulateText(Tolva_GUIMenu_Root const& rxTemplateChild, Tolva_GUIMenu_ConsoleCmd const* pxCommand,
                      char const* szArgument, unsigned int uEntryIndex, bool bPopulated);

    Tolva_GUIMenu_Widget_ListBox* m_pxParentListBox = nullptr;
    bool m_bChanged = false;
    bool m_bMouseOver = false;
};

class Tolva_GUIMenu_Widget_ListBox : public Tolva_GUIMenu_Widget_Base
{
public:
    static constexpr unsigned int kuType = 2010;
    static constexpr unsigned int kuNewestVersion = 32;
    static constexpr unsigned int kuMaxEntries = 4096;
    static constexpr unsigned int kuMaxTemplates = 255;

    static constexpr unsigned int kuFlagWrap = 0x1;
    static constexpr unsigned int kuFlagCarousel = 0x2;
    static constexpr unsigned int kuFlagSelectFirst = 0x4;
    static constexpr unsigned int kuFlagRepopulate = 0x20;
    static constexpr unsigned int kuFlagStartUnselected = 0x80;
    static constexpr unsigned int kuFlagCarouselAlignStart = 0x200;
    static constexpr unsigned int kuFlagClickSelects = 0x400;
    static constexpr unsigned int kuFlagScrollBarNoPointer = 0x800;
    static constexpr unsigned int kuFlagKeepFling = 0x1000;
    static constexpr unsigned int kuFlagRollInSelect = 0x2000;

    struct ItemFunctions
    {
        unsigned int uID = 0;
        Tolva_GUIMenu_ConsoleCmd xPopulation;
        Tolva_GUIMenu_ConditionVar xVisibility;
    };

    explicit Tolva_GUIMenu_Widget_ListBox(unsigned int uType = kuType);
    ~Tolva_GUIMenu_Widget_ListBox() override;

    void Render(unsigned int uFlags) override;
    void Update(float fDeltaTime) override;
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    // Version 32.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    bool HasRecordWriter() const override { return true; }
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override;
    // Resizes and moves reach the list's own children, then its n entries,
    // then the templates (whose children the entries' copies are made from).
    Tolva_GUIMenu_Root* GetResizeChild(unsigned int uIndex) const override;
    unsigned int GetResizeChildCount() const override;
    void ProcessTriggerEvent(unsigned int uEvent, bool bRecurse) override;
    bool OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDataChange(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDataRequest(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify) override;

    // Input, clicks, roll-in and hot links (Tolva_GUIMenu_ListBox_Input.cpp).
    // Keys along the step direction with auto-repeat, the scroll controls,
    // touch drags (from 5 units) and flings, the scroll bar and arrows,
    // pointer hover and clicks on entries, and the button settings' hot
    // links. Answers the bits handled.
    unsigned int ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput) override;
    // Root flag 0x80 and accept (0x10) report the selection; then the
    // button settings run for the value's keys with the selected index.
    bool OnClicked(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnRollIn(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnRollOut(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    void HandleSelfNavigation(unsigned int uBits) override;
    // The list when one of its shown entries holds the point; else the
    // widget base's search.
    Tolva_GUIMenu_Root* FindSelectableWidgetAtPos(Tolva_Vector_2 const& rxPos) const override;
    // A press starts the repeat (true); held, it fires each time the timer
    // runs out; a release stops it.
    bool HandleInputAutoRepeat(bool bPressed, bool bHeld, int iDirection);
    void TriggerScrollEndEventIfRequired();
    void SetMouseOverIndex(unsigned int uIndex);
    void ClearMouseOverIndex();
    // 1 when the list's page is to close.
    int UseHotLink(Tolva_GUIMenu_ButtonSettings const* pxSettings, bool& rbSoundPlayed);
    void PlayHotLinkSoundEffect();
    // Up, down, left, right pick the end the navigation came from.
    void SetSelectionBasedOnNavigationDirection(unsigned int uBits);
    // The automatic carousel's step; nothing while the list is rolled in.
    void AutoScrollIncrement();
    // Lets the automatic step run again after a roll-in that never rolled out
    // (the game clears it while the list's page is not shown).
    void ClearAutoScrollHold() { m_bRolledIn = false; }
    bool IsAutoScrollHeld() const { return m_bRolledIn; }
    void StartIncrementFlash() { m_fIncrementFlash = m_fFlashTime; }
    void StartDecrementFlash() { m_fDecrementFlash = m_fFlashTime; }
    // With both arrows and a two-sample bar: the bar runs from 14 above the
    // decrement arrow's bottom to 14 below the increment arrow's top.
    void FixForScrollbar();
    // The union of the entries' display areas (the list's bounds without
    // entries) grown by the list margin.
    Tolva_Bounding_Rectangle CalculateDisplayArea();
    unsigned int GetTouchState() const { return m_uTouchState; }

    // Selection.
    void SetSelectedIndex(int iIndex, bool bNotify);
    void SetSelectedIndexAndFocus(unsigned int uIndex);
    void FocusOnSelected(bool bAnimate);
    void ClearAllEntries() { m_uEntryCount = 0; }
    void ClearSelection();
    int GetSelectedIndex() const { return m_iSelected; }
    int GetSelectedDataIndex() const { return m_iSelected < 0 ? m_iSelected : m_iSelected + static_cast<int>(m_uFirstDataIndex); }
    unsigned int GetEntryCount() const { return m_uEntryCount; }
    // Capped at 4,096 (a console line); a change reallocates an existing array.
    void SetMaxAllowedEntries(unsigned int uCount);
    unsigned int GetMaxAllowedEntries() const { return m_uMaxEntries; }

    // Layout.
    float GetEntrySize(unsigned int uIndex) const;
    float GetBaseOffset(unsigned int uCount) const;
    float GetEntryOffset(unsigned int uIndex) const;
    float CalculateMaxDisplayListOffset() const;
    float CalculateScrollbarPathValue(bool* pbNeeded) const;
    // The scroll offset (the target the displayed offset moves towards);
    // setting it with bDisplayedToo moves the displayed offset there at once.
    float GetScrollOffset() const { return m_fScrollTarget; }
    void SetScrollOffset(float fOffset, bool bDisplayedToo)
    {
        m_fScrollTarget = fOffset;
        if (bDisplayedToo)
            m_fScrollCurrent = fOffset;
    }
    bool IsSingleItemListBox() const;
    bool AllEntriesVisible() const;
    float GetListExtent() const;
    bool IsScrollbarNeeded() const { return m_bScrollbarNeeded; }

    // Templates and functions.
    unsigned int GetTemplateCount() const { return static_cast<unsigned int>(m_axTemplates.size()); }
    Tolva_GUIMenu_Widget_ListBoxEntry* GetTemplate(unsigned int uIndex) const;
    // False (a console line) at 255 templates.
    bool AddTemplate(Tolva_GUIMenu_Widget_ListBoxEntry* pxTemplate);
    ItemFunctions& AddFunctions(unsigned int uID);
    ItemFunctions const* GetFunctionsForItem(unsigned int uID) const;
    void RemoveFunctions(unsigned int uID);
    unsigned int GetEntryTemplateIndexFromEntryIndex(unsigned int uIndex, bool bIgnoreSelection) const;
    Tolva_GUIMenu_Widget_ListBoxEntry* GetEntry(unsigned int uIndex) const;
    unsigned int GetAllocatedEntryCount() const { return static_cast<unsigned int>(m_axEntries.size()); }
    int GetIndexOfEntry(Tolva_GUIMenu_Widget_ListBoxEntry const* pxEntry) const;
    static void EntryTemplateCallback(char const* szText);

    static void AddConsoleCmdsAndVars();

    // Record fields.
    unsigned int m_uListFlags = 0;
    unsigned int m_uFirstDataIndex = 0;
    float m_fEntrySpacing = 0.0f;
    Tolva_GUIMenu_ButtonSettings_Manager m_xButtonSettings;
    float m_fInitialRepeatDelay = 0.5f;
    float m_fRepeatDelay = 0.2f;
    unsigned int m_uDecrementID = 0;
    unsigned int m_uIncrementID = 0;
    unsigned int m_uScrollBarID = 0;
    Tolva_Vector_2 m_xDirection{0.0f, 1.0f};
    Tolva_Vector_2 m_xEntryMargin;
    Tolva_Vector_2 m_xListMargin;
    float m_afFlashColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fFlashTime = 0.1f;
    Tolva_GUIMenu_ConsoleVar m_xInitialSelectionVar;
    Tolva_GUIMenu_ConsoleVar m_xCurrentValueVar;
    Tolva_GUIMenu_ConsoleVar m_xSelectionRowVar;
    bool m_bFirstEntryEffectsOnly = false;
    Tolva_GUIMenu_ConsoleCmd m_xShouldUpdateCommand;
    Tolva_GUIMenu_ConsoleCmd m_xEntryTemplateCommand;
    Tolva_GUIMenu_ConsoleCmd m_xSelectedEntryTemplateCommand;
    Tolva_GUIMenu_ConsoleCmdManager m_xSelectionCommands;
    bool m_bCloseOnHotLink = false;
    bool m_bNoTransition = false;
    bool m_bBackOutOnAccept = false;
    float m_fRevealInterval = 0.0f;
    bool m_bRestartRevealWhenHidden = false;
    bool m_bEntriesBeforeBase = false;
    int m_iPageStep = 1;

    // Run-time state.
    Tolva_GUIMenu_Element_Path* m_pxScrollBar = nullptr;
    Tolva_GUIMenu_Root* m_pxDecrement = nullptr;
    Tolva_GUIMenu_Root* m_pxIncrement = nullptr;
    float m_fDecrementFlash = 0.0f;
    float m_fIncrementFlash = 0.0f;
    int m_iPreviousSelected = -1;
    int m_iMouseOver = -1;
    bool m_bMouseOverSet = false;
    float m_fBlend = 1.0f;
    float m_fScrollTarget = 0.0f;
    float m_fScrollCurrent = 0.0f;
    float m_fFlingVelocity = 0.0f;
    float m_fDisplayOffset = 0.0f;
    float m_fMoveDir = 0.0f;
    float m_fRevealTimer = 0.0f;
    bool m_bFirstUpdateDone = false;
    bool m_bAnyEntryChanged = false;
    bool m_bDirty = true;
    bool m_bScrollbarNeeded = false;
    // Input state: touch 0 idle, 1 ended, 2 bar drag, 3 increment arrow, 4
    // decrement arrow, 5 pressed in the list, 6 dragging; the key repeat
    // (0 idle, 1 first delay, 2 repeating).
    unsigned int m_uTouchState = 0;
    unsigned int m_uRepeatState = 0;
    int m_iRepeatDirection = 0;
    float m_fRepeatTimer = 0.0f;
    float m_fDragStart = 0.0f;
    float m_fScrollBarGrab = 0.0f;
    // Set by lists that open over another widget (a drop-down): a click on
    // an entry activates it, and while it is open the selection may stay out
    // of the current-value variable.
    bool m_bClickActivates = false;
    bool m_bWriteCurrentValue = true;
    // Whether the pointer is dragging the scroll bar.
    bool IsDraggingScrollBar() const { return m_uTouchState == 2; }
    // The single-item test, worked out once for a whole population pass.
    bool IsSingleItemForPopulation() const { return m_bPopulating ? m_bPopulatingSingleItem : IsSingleItemListBox(); }

private:
    bool ReadTemplates(Tolva_RecordReader& rxIn, unsigned int uVersion);
    bool ReadFunctions(Tolva_RecordReader& rxIn, unsigned int uVersion);
    bool ReadSettings(Tolva_RecordReader& rxIn, unsigned int uVersion);
    bool ReadCommands(Tolva_RecordReader& rxIn, unsigned int uVersion);
    void FindLinkedChildren();
    void AllocateEntryList(unsigned int uCount);
    bool TemplatesChanged();
    void Populate();
    void ApplyInitialSelection(unsigned int uOldCount, bool bTemplatesChanged);
    void UpdateScrolling(float fDeltaTime);
    void UpdateFling(float fDeltaTime);
    void UpdateMoveDir();
    void ShowSelectedAsLast();
    void ValidateScrollOffset();
    void UpdateDisplayScrollOffset();
    void UpdateIcons();
    void UpdateEntryPositions();
    void SendListMessage(unsigned int uKind, unsigned int uValue);
    // The selected data index into the current-value variable, unless an
    // open drop-down holds it back.
    void MirrorCurrentValue() const;
    bool IsDominantX() const;
    bool RectInside(Tolva_Bounding_Rectangle const& rxRect) const;
    float GetTemplateExtent(Tolva_GUIMenu_Widget_ListBoxEntry const* pxTemplate) const;
    // How far (in entries) the list must scroll for its last entries to fit.
    float CalculateFitOffset() const;
    // Input steps (Tolva_GUIMenu_ListBox_Input.cpp).
    float GetScaledStepExtent() const;
    bool IsSingleEntryScroll() const;
    void GrabScrollBar(Tolva_Vector_2 const& rxPos);
    void TouchInput(Tolva_GUIMenu_Input const& rxInput, bool& rbBack, bool& rbForward);
    void DragList(Tolva_GUIMenu_Input const& rxInput);
    unsigned int PointerInput(Tolva_GUIMenu_Input const& rxInput, bool& rbBack, bool& rbForward);
    void DragScrollBar(Tolva_GUIMenu_Input const& rxInput);
    void ScrollControls();
    unsigned int StepBack(unsigned int uAxisMask, bool bHorizontal);
    unsigned int StepForward(unsigned int uAxisMask, bool bHorizontal);
    unsigned int EntryPointerInput(Tolva_GUIMenu_Input const& rxInput, bool bTouch);
    void HotLinkInput(Tolva_GUIMenu_Input const& rxInput);
    int FirstEntryAt(Tolva_Vector_2 const& rxPos) const;
    void ReportSelection();

    float m_fDeltaTime = 0.0f;
    std::vector<std::unique_ptr<Tolva_GUIMenu_Widget_ListBoxEntry>> m_axTemplates;
    std::vector<unsigned char> m_aucEntryTemplates;
    unsigned char m_ucSelectedUnselectedTemplate = 0;
    std::vector<std::unique_ptr<Tolva_GUIMenu_Widget_ListBoxEntry>> m_axEntries;
    bool m_bEntriesAllocated = false;
    bool m_bPopulating = false;
    bool m_bPopulatingSingleItem = false;
    unsigned int m_uMaxEntries = 1;
    unsigned int m_uEntryCount = 0;
    int m_iSelected = 0;
    std::vector<ItemFunctions> m_axFunctions;
};
