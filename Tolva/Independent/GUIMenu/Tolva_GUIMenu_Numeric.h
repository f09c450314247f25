#pragma once
// Tolva_GUIMenu_Widget_Numeric (type 2009): a number bound to an int or
// float console variable, stepped by a fixed amount with left and right
// (held keys repeat: at once, after 0.5 s, then every 0.2 s), optionally
// with accept, with pointer clicks on its two arrow images or on the widget,
// or by dragging along an optional path child (the track). It shows the
// value in a text child ("%d", or "%2.<precision>f") and flashes the arrows
// when the value moves. Without a track the value wraps at the ends of its
// range; with one it stops at them. A change plays menu sound 3 and is
// written to the variable.
//
// Numeric flags: 0x1 every update re-reads the variable; 0x2 direct editing
// (editing on roll-on, accept and back do not end it, navigation works in
// it); 0x4 the range comes from the variable's registered bounds; 0x8
// accept increments (and does not enter editing); 0x10 the next action only
// clears this flag (set on a touch roll-on).
//
// A step is taken only when the range holds it (maximum - minimum >= step)
// or a bound is the largest float.
//
// Record, after the widget base record (version 0-4): the child objects;
// f32 bound A (-2147483648 reads as +2147483648), f32 bound B (sorted into
// minimum and maximum), f32 step, 4 x f32 flash colour, f32 flash time, u32
// text format (1 integer), u32 precision (kept when <= 5), u32 decrement
// image, increment image and text ids (0 none; an image not found by id is
// the direct child named 0x63A7DEAF / 0x15BD088B); v1+: the bound variable
// record; v2+: f32 first repeat delay, f32 repeat interval; v3+: u32
// numeric flags. Versions 0-3 gain flag 0x4.
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ValueWidgets.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"

class Tolva_GUIMenu_Element_Path;
class Tolva_GUIMenu_Element_Text;

class Tolva_GUIMenu_Widget_Numeric : public Tolva_GUIMenu_Widget_Base
{
public:
    static constexpr unsigned int kuType = 2009;
    static constexpr unsigned int kuNewestVersion = 4;

    static constexpr unsigned int kuFlagFollowVariable = 0x1;
    static constexpr unsigned int kuFlagDirectEditing = 0x2;
    static constexpr unsigned int kuFlagRangeFromVariable = 0x4;
    static constexpr unsigned int kuFlagAcceptIncrements = 0x8;
    static constexpr unsigned int kuFlagSwallowNextAction = 0x10;
    // Default image names.
    static constexpr unsigned int kuDecrementImageName = 0x63A7DEAF;
    static constexpr unsigned int kuIncrementImageName = 0x15BD088B;
    static constexpr unsigned int kuMaxPrecision = 5;
    static constexpr unsigned int kuMaxTextLength = 64;

    Tolva_GUIMenu_Widget_Numeric() : Tolva_GUIMenu_Widget_Base(kuType) {}

    // The arrows in the flash colour while they flash, around the widget
    // base's drawing.
    void Render(unsigned int uFlags) override;
    // The object base update (children too), the state follow-up, flash
    // timers and the text.
    void Update(float fDeltaTime) override;
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    unsigned int ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput) override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    // Version 4.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    bool HasRecordWriter() const override { return true; }
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override;

    bool OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    // Taken from another numeric widget with the type word 0x00010001 only.
    bool OnDataChange(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    // Answered with the value x 1000.
    bool OnDataRequest(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnClicked(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    bool OnRollIn(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnRollOut(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    virtual void SetupDefaultElements() {}

    // Range and value (values that are not finite are not taken).
    void SetMinAndMaxValue(float fA, float fB);
    void SetMaximumValue(float fValue);
    void SetMinimumValue(float fValue);
    void SetValue(float fValue);
    float GetValue() const { return m_fValue; }
    float GetMinimumValue() const { return m_fMinimum; }
    float GetMaximumValue() const { return m_fMaximum; }
    void SetStepValue(float fStep);
    float GetStepValue() const { return m_fStep; }
    void AddStep() {}
    void SubstractStep() {}

    void SetFeedbackTextAsInteger() { m_bIntegerText = true; }
    void SetFeedbackTextAsFloatingPoint() { m_bIntegerText = false; }
    bool IsFeedbackTextInteger() const { return m_bIntegerText; }
    bool IsFeedbackTextFloatingPoint() const { return !m_bIntegerText; }
    void SetFeedbackTextFloatingPointPrecision(unsigned int uPrecision)
    {
        if (uPrecision <= kuMaxPrecision)
            m_uPrecision = uPrecision;
    }
    unsigned int GetFeedbackTextFloatingPointPrecision() const { return m_uPrecision; }
    // The value as the text shows it.
    void FormatValue(char* szText, unsigned int uSize) const;
    void UpdateFeedbackText();

    void SetFlashColour(float fRed, float fGreen, float fBlue, float fAlpha);
    // Red in the top byte, alpha in the low one.
    void SetFlashColour(unsigned int uPacked);
    float const* GetFlashColour() const { return m_afFlashColour; }
    void SetFlashTime(float fTime) { m_fFlashTime = fTime; }
    float GetFlashTime() const { return m_fFlashTime; }
    void StartDecrementFlash() { m_fDecrementFlashTimer = m_fFlashTime; }
    void StartIncrementFlash() { m_fIncrementFlashTimer = m_fFlashTime; }
    void UpdateFlashingElements();

    // Each taken only when it is a direct child.
    void SetFeedbackTextElement(Tolva_GUIMenu_Element_Text* pxText);
    void SetDecrementImage(Tolva_GUIMenu_Root* pxImage);
    void SetIncrementImage(Tolva_GUIMenu_Root* pxImage);
    Tolva_GUIMenu_Element_Text* GetFeedbackTextElement() const;
    Tolva_GUIMenu_Root* GetDecrementImage() const { return IsDirectChild(m_pxDecrementImage) ? m_pxDecrementImage : nullptr; }
    Tolva_GUIMenu_Root* GetIncrementImage() const { return IsDirectChild(m_pxIncrementImage) ? m_pxIncrementImage : nullptr; }
    // The first direct child that is a path.
    Tolva_GUIMenu_Element_Path* GetTrack() const;

    void SetNumericFlag(unsigned int uMask, bool bSet) { m_uNumericFlags = bSet ? m_uNumericFlags | uMask : m_uNumericFlags & ~uMask; }
    void SetNumericFlags(unsigned int uFlags) { m_uNumericFlags = uFlags; }
    unsigned int GetNumericFlags() const { return m_uNumericFlags; }
    unsigned int* GetNumericFlagsAsPtr() { return &m_uNumericFlags; }
    bool IsNumericFlagSet(unsigned int uMask) const { return (m_uNumericFlags & uMask) != 0; }
    void SetConsoleVarName(std::string const& rxName) { m_xVariable.SetName(rxName); }
    // On init: the range (flag 0x4) and the value from the variable.
    void InitFromConsoleVar();
    // With flag 0x4, the range from the variable's registered bounds.
    void UpdateRangeFromConsoleVar();
    void SetConsoleVar() const;

    bool HandleInputAutoRepeat(bool bActive) { return m_xRepeat.Acts(bActive, m_fLastFrameTime); }
    float GetInitialControlRepeatDelay() const { return m_xRepeat.fFirstDelay; }
    float GetSecondaryControlRepeatDelay() const { return m_xRepeat.fInterval; }

    Tolva_GUIMenu_ConsoleVar m_xVariable;
    float m_fLastFrameTime = 0.0f;
    Tolva_GUIMenu_AutoRepeat m_xRepeat{0.5f, 0.2f};
    float m_fDecrementFlashTimer = 0.0f;
    float m_fIncrementFlashTimer = 0.0f;
    bool m_bDragging = false;
    // Bit 0 the increment arrow is pressed, bit 1 the decrement arrow.
    unsigned char m_ucArrowPress = 0;

private:
    bool IsDirectChild(Tolva_GUIMenu_Root const* pxObject) const;
    bool StepAccepted(float fStep) const;
    // The variable as a float: an int converted, 0 for any other type; false
    // when it is not registered.
    bool ReadVariable(float& rfValue) const;
    // One step down or up: wrap or stop, sound, variable, flash.
    void Step(bool bIncrement, bool bFlash);
    void Drag(float fPathValue);
    void FindChildren(unsigned int uDecrementID, unsigned int uIncrementID, unsigned int uTextID);
    unsigned int PointerInput(Tolva_GUIMenu_Input const& rxInput, bool& rbDecrement, bool& rbIncrement, bool& rbDrag, bool& rbBody,
                              float& rfPathValue);

    float m_fValue = 0.0f;
    float m_fMinimum = 0.0f;
    float m_fMaximum = 1.0f;
    float m_fStep = 0.0f;
    float m_afFlashColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fFlashTime = 0.1f;
    Tolva_GUIMenu_Root* m_pxDecrementImage = nullptr; // a child (owned by the container)
    Tolva_GUIMenu_Root* m_pxIncrementImage = nullptr;
    Tolva_GUIMenu_Root* m_pxFeedbackText = nullptr;
    bool m_bIntegerText = false;
    unsigned int m_uPrecision = 3;
    unsigned int m_uNumericFlags = kuFlagRangeFromVariable;
};
