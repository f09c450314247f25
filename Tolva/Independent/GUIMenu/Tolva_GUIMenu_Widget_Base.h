#pragma once
// Tolva_GUIMenu_Widget_Base: the base of the selectable, navigable,
// clickable menu objects (type ids 2001-2015): its state (one value at a
// time, also the render state its children are drawn in), the commands run
// on rolling in and out, navigation to the widgets named by its four exits
// (past at most 64 widgets that cannot be selected), clicks and pointer
// hits, and the notifications it answers.
//
// States and the trigger events of entering and leaving them: 1 disabled
// (1, 2), 2 default (3, 4), 4 clicked (5, 6), 8 roll-on (7, 8), 16 roll-off
// (9, 10), 32 highlighted (11, 12), 1024 editing (13, 14). Roll-on and
// roll-off last until the next update (then highlighted and default).
//
// Record, after the common object record: u32 version (0-3); four u32 exits
// (left, right, up, down); v1: bool enabled; v2+: roll-in command, roll-out
// command, bool enabled; v3+: bool always selectable. The widget then
// enters the menu system's widget search cache; it leaves it when destroyed.
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

class Tolva_GUIMenu_Widget_Base : public Tolva_GUIMenu_Root
{
public:
    static constexpr unsigned int kuRecordType = 10003;
    static constexpr unsigned int kuNewestVersion = 3;
    static constexpr unsigned int kuMaxSkippedWidgets = 64;

    enum State : unsigned int
    {
        eSTATE_DISABLED = 1,
        eSTATE_DEFAULT = 2,
        eSTATE_CLICKED = 4,
        eSTATE_ROLL_ON = 8,
        eSTATE_ROLL_OFF = 16,
        eSTATE_HIGHLIGHTED = 32,
        eSTATE_EDITING = 1024,
    };
    // Exits, in stored order.
    enum Exit : unsigned int
    {
        eEXIT_LEFT = 0,
        eEXIT_RIGHT = 1,
        eEXIT_UP = 2,
        eEXIT_DOWN = 3,
    };
    // Menu sounds: navigate and blocked.
    static constexpr unsigned int kuSoundNavigate = 0;
    static constexpr unsigned int kuSoundBlocked = 4;

    explicit Tolva_GUIMenu_Widget_Base(unsigned int uType) : Tolva_GUIMenu_Root(uType) {}
    ~Tolva_GUIMenu_Widget_Base() override;

    // Each child drawn in the widget's state gets flags | state; nothing
    // while rendering-disabled.
    void Render(unsigned int uFlags) override;
    // The base update; then roll-on becomes highlighted and roll-off default.
    void Update(float fDeltaTime) override;
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    // Kind 5 from a widget also copies the commands and both flags.
    void CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind) override;
    // Navigation first; otherwise the action bits 0-13 and a pointer click
    // inside the widget (bit 30) end a text entry in progress (accepted) and
    // make a clicked notification to itself.
    // Answers the bits consumed.
    unsigned int ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput) override;
    bool HandleMessage(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    // Handled when aimed at this widget or at every object (0); offered to
    // the children after.
    bool Whisper(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    Tolva_GUIMenu_Root* FindSelectableWidgetAtPos(Tolva_Vector_2 const& rxPos) const override;
    // The widget's area within its parent's crop rectangle (an empty one at
    // the parent's corner when they do not meet). Always true.
    bool GetCropRectForChildren(Tolva_Bounding_Rectangle& rxRect) const override;
    void SetHiddenByConditionVar(bool bHidden) override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    // The common record, then the widget fields at version 3.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;

    virtual bool OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify);
    virtual bool OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify);
    virtual bool OnDataChange(Tolva_Message_GUIMenu_Notify const*) { return false; }
    virtual bool OnDataRequest(Tolva_Message_GUIMenu_Notify const*) { return false; }
    virtual bool OnClicked(Tolva_Message_GUIMenu_Notify const*) { return false; }
    virtual bool OnRollIn(Tolva_Message_GUIMenu_Notify const* pxNotify);
    virtual bool OnRollOut(Tolva_Message_GUIMenu_Notify const* pxNotify);
    virtual bool OnEnable(Tolva_Message_GUIMenu_Notify const*) { return false; }
    // An exit naming the widget itself (list boxes move their own selection).
    virtual void HandleSelfNavigation(unsigned int) {}

    // Fires the leaving event of the old state and the entering event of the
    // new one (nothing when equal); the caller stores the new state.
    void ProcessStateChangeTrigger(unsigned int uOld, unsigned int uNew);
    // The triggers of the change, then the new state stored.
    void EnterState(unsigned int uState)
    {
        ProcessStateChangeTrigger(m_uState, uState);
        m_uState = uState;
    }
    // An enable notification's value: 0 disabled; else highlighted when
    // rolled over, default otherwise.
    void EnterEnableState(unsigned int uValue) { EnterState(uValue == 0 ? eSTATE_DISABLED : m_bRolledIn ? eSTATE_HIGHLIGHTED : eSTATE_DEFAULT); }
    // Up, down, left, right (bits 0-3, first set wins): rolls the selection
    // to the exit's widget (or hands it to HandleSelfNavigation) and answers
    // the direction bit; 0 when nothing moved.
    unsigned int ProcessNavigationInput(unsigned int uActions);
    // The widget an exit leads to, past widgets that cannot be selected (0:
    // none, or a loop).
    unsigned int GetNavExitID(unsigned int uExit) const;
    void SetNavExitID(unsigned int uExit, unsigned int uID) { m_auNavExits[uExit & 3] = uID; }
    void SetNavExitIDs(unsigned int uUp, unsigned int uDown, unsigned int uLeft, unsigned int uRight);
    unsigned int GetStoredNavExitID(unsigned int uExit) const { return m_auNavExits[uExit & 3]; }
    // Always selectable, or shown, enabled and drawn; and no parent hidden by
    // its conditions.
    bool IsSelectable() const;
    // A highlight that can no longer be held: the first exit naming a
    // widget gets a roll-in from this one, and this one a roll-out.
    void PassHighlightToFirstExit();
    // The trigger events of a state (0 for a value that is not one).
    static unsigned int GetEnterEvent(unsigned int uState);
    static unsigned int GetLeaveEvent(unsigned int uState);

    Tolva_GUIMenu_ConsoleCmd m_xRollInCommand;
    Tolva_GUIMenu_ConsoleCmd m_xRollOutCommand;
    bool m_bVisibleByCondition = true;
    bool m_bEnabled = true;
    bool m_bAlwaysSelectable = false;
    bool m_bRolledIn = false;
    unsigned int m_uState = eSTATE_DEFAULT;
    unsigned int m_auNavExits[4] = {};
    bool m_bInitialised = false;

private:
    void SendToChildWidgets(unsigned int uType);
    bool IsSelectableHere() const;
};
