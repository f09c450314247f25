#pragma once
// Tolva_GUIMenu_Widget_Slider (type 2003): one value between a minimum and a
// maximum, usually a float console variable. The value is kept normalised
// (0..1) and shown on a path element child (the track); two optional icon
// descendants flash when the value moves and show when an end is reached.
// Left and right step it (held keys repeat: at once, after 0.3 s, then every
// 0.1 s), a pointer drags it along the track, other sliders set it through
// data changes (value x 100). Every change is written to the bound variable
// (minimum + value x (maximum - minimum)); each update reads it back, so the
// slider follows outside changes of the variable.
//
// Slider flags: 0x1 the editing sound's volume follows the value; 0x2 one
// continuous editing sound for the whole edit; 0x4 direct editing (editing
// on roll-on, up and down leave through the exits, accept and back do not
// end editing).
//
// Record, after the widget base record (version 0-4): the child objects; u32
// track id; v3-4: u32 step count; v1-2: f32 step size (count = 1 / size
// rounded, 0 for 0); v1+: u32 editing sound hash, u32 slider flags; v2+: the
// bound variable record; v4: u32 decrement and increment icon ids, 4 x f32
// flash colour, f32 flash time.
//
// The track and icons are kept by id and looked up when used, so a child
// taken away leaves nothing dangling.
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ValueWidgets.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"

class Tolva_GUIMenu_Element_Path;

class Tolva_GUIMenu_Widget_Slider : public Tolva_GUIMenu_Widget_Base
{
public:
    static constexpr unsigned int kuType = 2003;
    static constexpr unsigned int kuNewestVersion = 4;

    static constexpr unsigned int kuFlagVolumeFollowsValue = 0x1;
    static constexpr unsigned int kuFlagContinuousSound = 0x2;
    static constexpr unsigned int kuFlagDirectEditing = 0x4;

    Tolva_GUIMenu_Widget_Slider() : Tolva_GUIMenu_Widget_Base(kuType) {}
    ~Tolva_GUIMenu_Widget_Slider() override;

    // Icons flash (clicked look, or the flash colour) around the widget
    // base's drawing.
    void Render(unsigned int uFlags) override;
    // The variable read again, the state follow-up, icons, flash timers,
    // children, the track moved and a change announced (object flag 0x80).
    void Update(float fDeltaTime) override;
    // The widget base copy, step count, sound, flags, variable and flash
    // settings (not the track or icons).
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    unsigned int ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput) override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    // Version 4.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    bool HasRecordWriter() const override { return true; }
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override;
    // Event 14 (leaving editing) ends a drag and the continuous sound.
    void ProcessTriggerEvent(unsigned int uEvent, bool bRecurse) override;

    bool OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    // Another slider's value / 100 becomes this one's.
    bool OnDataChange(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDataRequest(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnClicked(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    bool OnRollIn(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnRollOut(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    virtual void SetupDefaultElements() {}

    // The range from the variable's registered bounds and the value from the
    // variable (0 for a range of 0 or a variable that is not a float; a
    // value that is not finite is not taken).
    void InitFromConsoleVar();
    void SetConsoleVar() const;
    void SetSliderFromCursorPos(Tolva_Vector_2 const& rxPos);
    // Whether a held direction acts this frame.
    bool HandleInputAutoRepeat(bool bActive) { return m_xRepeat.Acts(bActive, m_fLastFrameTime); }
    void PlayEditingAudio();
    void StopEditingAudio();
    void UpdateIcons();
    void UpdateFlashingElements(float fDeltaTime);
    void StartDecrementFlash() { m_fDecrementFlashTimer = m_fFlashTime; }
    void StartIncrementFlash() { m_fIncrementFlashTimer = m_fFlashTime; }
    bool IsSliderFlagSet(unsigned int uMask) const { return (m_uSliderFlags & uMask) != 0; }
    void SetSliderFlag(unsigned int uMask, bool bSet) { m_uSliderFlags = bSet ? m_uSliderFlags | uMask : m_uSliderFlags & ~uMask; }
    void SetActivePathFromHash(unsigned int uID) { m_uTrackID = uID; }
    // The track's id; 0 without a track.
    unsigned int GetActivePathHash() const;
    // The first direct child of the track id that is a path.
    Tolva_GUIMenu_Element_Path* GetTrack() const;
    Tolva_GUIMenu_Root* GetDecrementIcon() const { return m_uDecrementIconID ? FindContainerObject(m_uDecrementIconID) : nullptr; }
    Tolva_GUIMenu_Root* GetIncrementIcon() const { return m_uIncrementIconID ? FindContainerObject(m_uIncrementIconID) : nullptr; }
    // A value that is not finite is not taken.
    void SetValue(float fValue);
    float GetValue() const { return m_fValue; }
    // 1 / count for 2 or more steps, else the last frame time.
    float GetStep() const;

    float m_fValue = 0.0f;
    float m_fPreviousValue = 0.0f;
    float m_fLastFrameTime = 0.0f;
    unsigned int m_uStepCount = 0;
    unsigned int m_uEditingSound = 0;
    unsigned int m_uSliderFlags = 0;
    int m_iEditingSoundHandle = -1;
    float m_fMinimum = 0.0f;
    float m_fMaximum = 1.0f;
    Tolva_GUIMenu_ConsoleVar m_xVariable;
    bool m_bDragging = false;
    Tolva_GUIMenu_AutoRepeat m_xRepeat{0.3f, 0.1f};
    unsigned int m_uTrackID = 0;
    unsigned int m_uDecrementIconID = 0;
    unsigned int m_uIncrementIconID = 0;
    float m_afFlashColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fFlashTime = 0.1f;
    float m_fDecrementFlashTimer = 0.0f;
    float m_fIncrementFlashTimer = 0.0f;

private:
    unsigned int ProcessEditingInput(Tolva_GUIMenu_Input const& rxInput, unsigned int uButtons, bool bPointer);
    unsigned int LeaveThroughExit(unsigned int uExit, unsigned int uBit);
    void EnterEditing();
    void EndEditing();
    // Moves by one step; answers whether the value stayed short of the end.
    void Move(bool bIncrement);
    void AnnounceValue(unsigned int uTarget) const;
    unsigned int GetValueX100() const;
};
