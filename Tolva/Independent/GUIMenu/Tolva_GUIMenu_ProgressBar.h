#pragma once
// Tolva_GUIMenu_Widget_ProgressBar (type 2008): a value between a minimum
// and a maximum shown as a filled fraction. Up to four image children
// (overlay slots) are drawn cut to the fraction: as a bar filling in one of
// four directions (movements 1 bottom up, 2 left to right, 3 top down, 4
// right to left) or as a pie (5 increasing angle, 6 decreasing). The value,
// minimum and maximum each come from a constant, a console variable or a
// console command's printed number, read again every update. Out of range
// the value is clamped, or (spin when out of range) the bar spins a segment
// of spin size percent round once per spin period.
//
// Record, after the widget base record (version 0-6): the child objects;
// v5+: maximum and minimum sources, v0-4: maximum and minimum f32; f32
// step; v5+: value source, v1-4: value variable, v2-4: value command; v3+:
// bool invert; four slots (u32 image id, u32 movement, u32 overlay flags,
// v4+: f32 start angle); v6+: bool spin when out of range, f32 spin period,
// f32 spin size. A source: u32 (unused), u32 kind, f32 value, then a
// variable record (kind 1) or a command record (kind 2).
//
// Values that are not finite (from records, variables or command output)
// are refused: the previous value stays. A range of zero width shows 0.
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"

// One value source: 0 constant, 1 console variable, 2 console command.
struct Tolva_GUIMenu_ProgressBar_ValueVarOrCmd
{
    static constexpr unsigned int kuConstant = 0;
    static constexpr unsigned int kuVariable = 1;
    static constexpr unsigned int kuCommand = 2;

    // 1 when the variable has a name, else 2 when the command has one, else 0.
    void UpdateUseVarOrCmd();
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    void Copy(Tolva_GUIMenu_ProgressBar_ValueVarOrCmd const& rxOther);

    unsigned int uKind = kuConstant;
    float fValue = 0.0f;
    Tolva_GUIMenu_ConsoleVar xVariable;
    Tolva_GUIMenu_ConsoleCmd xCommand;
};

enum Tolva_GUIMenu_ProgressBar_Axis_Movement : unsigned int
{
    eAXIS_NONE = 0,
    eAXIS_BOTTOM_UP = 1,
    eAXIS_LEFT_RIGHT = 2,
    eAXIS_TOP_DOWN = 3,
    eAXIS_RIGHT_LEFT = 4,
    eAXIS_PIE_INCREASING = 5,
    eAXIS_PIE_DECREASING = 6,
};

// One overlay slot (image id 0: empty).
struct Tolva_GUIMenu_ProgressBar_Overlay_Info
{
    static constexpr unsigned int kuFlagCropUVs = 0x1;

    void Reset() { *this = Tolva_GUIMenu_ProgressBar_Overlay_Info(); }
    void CopyFromElementImage(Tolva_GUIMenu_Element_Image const& rxImage);
    bool IsPie() const { return uMovement == eAXIS_PIE_INCREASING || uMovement == eAXIS_PIE_DECREASING; }

    unsigned int uImageID = 0;
    unsigned int uMovement = eAXIS_NONE;
    float afRect[4] = {}; // left, top, right, bottom of the last draw
    Tolva_GUIMenu_UV axImageUV[2];
    Tolva_GUIMenu_UV axWorkingUV[2];
    unsigned int uOverlayFlags = 0;
    float fStartAngle = 0.0f;
};

class Tolva_GUIMenu_Widget_ProgressBar : public Tolva_GUIMenu_Widget_Base
{
public:
    static constexpr unsigned int kuType = 2008;
    static constexpr unsigned int kuNewestVersion = 6;
    static constexpr unsigned int kuSlotCount = 4;
    // The upper 16 bits of a data change's type word from another bar.
    static constexpr unsigned int kuSubSetValue = 1;
    static constexpr unsigned int kuSubAskValue = 2;
    static constexpr unsigned int kuSubAddStep = 3;
    static constexpr unsigned int kuSubSubtractStep = 4;

    Tolva_GUIMenu_Widget_ProgressBar() : Tolva_GUIMenu_Widget_Base(kuType) { m_xMaximum.fValue = 1.0f; }

    void Render(unsigned int uFlags) override;
    // The object base update, the state follow-up, the three sources
    // (minimum, maximum, value) and the clamp.
    void Update(float fDeltaTime) override;
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    void Resize(Tolva_Bounding_Rectangle const& rxRect) override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    // Version 6.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    bool HasRecordWriter() const override { return true; }
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override { WriteToChunkStream(rxStream, ""); }
    void ApplyScalingFlagsToChildren() override;
    void ApplyAnchoringFlagsToChildren() override;
    PopulationCallback GetStaticPopulationCallback() const override { return &ProgressBarPopulationCallback; }

    bool OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDataChange(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDataRequest(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnClicked(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    bool OnRollIn(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnRollOut(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify) override;

    // The range: a minimum must stay below the maximum and the reverse.
    void SetMinimumValue(float fValue);
    void SetMaximumValue(float fValue);
    void SetMinAndMaxValue(float fA, float fB);
    float GetMinimumValue() const { return m_xMinimum.fValue; }
    float GetMaximumValue() const { return m_xMaximum.fValue; }
    // Refused when wider than the range.
    void SetStepValue(float fStep);
    float GetStepValue() const { return m_fStep; }
    void AddStep();
    void SubstractStep();
    void SetValue(float fValue);
    float GetValue() const { return m_xValue.fValue; }
    float GetFraction() const { return m_fFraction; }
    bool IsSpinning() const { return m_bSpinning; }
    float GetSpinPosition() const { return m_fSpinPosition; }
    void SetInvertConsoleValue(bool bInvert) { m_bInvert = bInvert; }
    bool GetInvertConsoleValue() const { return m_bInvert; }
    void SetSpinWhenOutOfRange(bool bSpin) { m_bSpinWhenOutOfRange = bSpin; }
    void SetSpin(float fPeriod, float fSizePercent)
    {
        m_fSpinPeriod = fPeriod;
        m_fSpinSize = fSizePercent;
    }
    Tolva_GUIMenu_ProgressBar_ValueVarOrCmd& GetValueSource() { return m_xValue; }
    Tolva_GUIMenu_ProgressBar_ValueVarOrCmd& GetMinimumSource() { return m_xMinimum; }
    Tolva_GUIMenu_ProgressBar_ValueVarOrCmd& GetMaximumSource() { return m_xMaximum; }

    void ClampCurrentValueAndUpdateBarPos();
    void UpdateFromVarOrCmd(Tolva_GUIMenu_ProgressBar_ValueVarOrCmd& rxSource);

    // Overlay slots. A slot is filled only when the id names an image below
    // the bar; otherwise it is emptied.
    void SetActiveOverlayImageData(unsigned int uSlot, unsigned int uImageID, unsigned int uMovement, unsigned int uFlags,
                                   float fStartAngle);
    void UpdateActiveOverlayImageData();
    Tolva_GUIMenu_ProgressBar_Overlay_Info GetActiveOverlayImageData(unsigned int uSlot) const;
    Tolva_GUIMenu_ProgressBar_Overlay_Info* GetActiveOverlayImageDataPtr(unsigned int uSlot);
    // The slot using that image, or -1.
    int IsImageOverlay(unsigned int uID) const;
    Tolva_GUIMenu_Element_Image* SearchForOverlayContainerItem(unsigned int uID) const;
    void UpdateSpinPosition(unsigned int uSlot);
    // The cut rectangle and UVs of a bar slot (movements 1-4).
    void UpdateProgressBarElementInfo(unsigned int uSlot, Tolva_GUIMenu_Element_Image const& rxImage);
    void RenderImageOverlay(unsigned int uSlot, unsigned int uChild, unsigned int uFlags);

    // Prints go here while a value command runs: the number read, if any.
    static void ConsoleOutput(char const* szText);
    static void ProgressBarPopulationCallback(char const* szText);

    // Which entry of its list box holds the object, or -1 when the object
    // is not in a list-box entry.
    static int GetListBoxEntryIndex(Tolva_GUIMenu_Root const& rxObject);

    // For each of the source's slots, the image here with that image's name
    // takes the same slot with its movement, flags and start angle.
    void CopyOverlayInfo(Tolva_GUIMenu_Widget_ProgressBar const& rxSource);

private:
    void ApplyOverlayInfoToImage(unsigned int uSlot, Tolva_GUIMenu_Element_Image& rxImage) const;
    bool ReadSources(Tolva_RecordReader& rxIn, unsigned int uVersion);
    bool ReadSpinAndSlots(Tolva_RecordReader& rxIn, unsigned int uVersion);
    void Announce(unsigned int uTarget, float fValue) const;

    float m_fFraction = 0.0f;
    bool m_bSpinWhenOutOfRange = false;
    bool m_bSpinning = false;
    float m_fSpinPosition = 0.0f;
    float m_fSpinPeriod = 3.0f;
    float m_fSpinSize = 10.0f;
    Tolva_GUIMenu_ProgressBar_ValueVarOrCmd m_xValue;
    Tolva_GUIMenu_ProgressBar_ValueVarOrCmd m_xMinimum;
    Tolva_GUIMenu_ProgressBar_ValueVarOrCmd m_xMaximum;
    float m_fStep = 0.0f;
    Tolva_GUIMenu_ProgressBar_Overlay_Info m_axOverlays[kuSlotCount];
    bool m_bInvert = false;
};
