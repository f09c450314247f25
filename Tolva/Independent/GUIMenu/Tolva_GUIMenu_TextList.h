#pragma once
// Tolva_GUIMenu_Widget_TextListBox (type 2005): a column of plain text lines,
// one owned text element per line, refilled every frame by one population
// command (run once for each index 0 to maximum - 1; every text it prints
// becomes the next line). A fixed number of lines shows at a time (line
// height = list height / displayed lines); up and down move the selection
// (a fresh press only scrolls the view, a held key repeats), the pointer
// selects and clicks a line, two arrow children flash and a path child works
// as a scroll bar. While highlighted the selected line pulses between alpha
// 1 and 0.5 at 0.5 per second in the flash colour.
//
//   Tolva_GUIMenu_Widget_TextListBox xList;
//   xList.SetMaxAllowedEntries(8);
//   xList.SetMaxDisplayedEntries(4);
//   xList.m_xPopulationCommand.SetName("Rewards.GetName");
//
// Limits: at most 4,096 lines (more asked: a console line, 4,096 kept). A
// list of no lines has no selection; no displayed lines give no line height.
//
// Record (after the widget base record and the child objects; versions
// 0-11): v<=9 f32 width, height (applied at the end); u32 maximum; u32
// displayed; string font name; v7+ f32 font scale, u32 render flags, button
// settings, population command; v1-6 the same without the font scale, each
// from its version (flags v1, settings v2, command v3); v4+ u32 decrement and
// increment ids, 4 x f32 flash colour, f32 flash time; v5+ f32 initial and
// repeat delay; v6+ f32 line scroll speed; v8+ initial-selection variable;
// v9+ u32 scroll bar id.
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CommandManager.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ValueWidgets.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"

#include <memory>
#include <string>
#include <vector>

class Tolva_GUIMenu_Element_Path;
class Tolva_GUIMenu_Element_Text;

class Tolva_GUIMenu_Widget_TextListBox : public Tolva_GUIMenu_Widget_Base
{
public:
    static constexpr unsigned int kuType = 2005;
    static constexpr unsigned int kuNewestVersion = 11;
    static constexpr unsigned int kuMaxEntries = 4096;
    static constexpr unsigned int kuMaxFontNameLength = 256;
    // Render flags that also align the lines' hit rectangles (bottom,
    // centre), and the one given again to every line on each resize.
    static constexpr unsigned int kuFlagAlignBottom = 0x20;
    static constexpr unsigned int kuFlagAlignCentre = 0x40;
    static constexpr unsigned int kuFlagScaleWithObject = 0x8000;

    Tolva_GUIMenu_Widget_TextListBox();
    ~Tolva_GUIMenu_Widget_TextListBox() override;

    // Arrows in the flash colour while they flash, the own children, then
    // the lines (the selected one pulsing while highlighted).
    void Render(unsigned int uFlags) override;
    // Population, selection kept within the lines, layout, scrolling (7
    // lines a second towards the target), arrows and flash timers.
    void Update(float fDeltaTime) override;
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    unsigned int ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput) override;
    void SetUnscaledLocalBounds(Tolva_Bounding_Rectangle const& rxBounds) override;
    void Resize(Tolva_Bounding_Rectangle const& rxRect) override;
    // The own children, then the n lines.
    Tolva_GUIMenu_Root* GetResizeChild(unsigned int uIndex) const override;
    unsigned int GetResizeChildCount() const override;
    // The list when a shown line holds the point.
    Tolva_GUIMenu_Root* FindSelectableWidgetAtPos(Tolva_Vector_2 const& rxPos) const override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    // Version 11.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    bool HasRecordWriter() const override { return true; }
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override { WriteToChunkStream(rxStream, ""); }

    bool OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    // From another text list: 3 select (below n) and focus, 2 answer, 1 clear.
    bool OnDataChange(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDataRequest(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnClicked(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnRollIn(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnRollOut(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    virtual void SetupDefaultElements() {}
    // The view jumps to show the selection (no animation).
    void FocusOnSelected();

    // Lines.
    // The population command's output: the next line of the list being
    // populated (nothing outside its pass).
    static void AddTextElementCallback(char const* szText);
    // Below the maximum: the next line takes the text; a selection of none
    // becomes 0.
    void AddTextElement(wchar_t const* wszText);
    void ClearAllEntries();
    unsigned int GetEntryCount() const { return m_uEntryCount; }
    Tolva_GUIMenu_Element_Text const* GetLine(unsigned int uIndex) const;
    // The stored hit rectangle of a line, relative to the list.
    Tolva_Bounding_Rectangle GetLineHitRect(unsigned int uIndex) const;
    void SetSelectedIndex(unsigned int uIndex, bool bFocus);
    int GetSelectedIndex() const { return m_iSelected; }
    // Capped at 4,096 (a console line); the lines are made again.
    void SetMaxAllowedEntries(unsigned int uCount);
    unsigned int GetMaxAllowedEntries() const { return m_uMaxEntries; }
    void SetMaxDisplayedEntries(unsigned int uCount);
    unsigned int GetMaxDisplayedEntries() const { return m_uDisplayedEntries; }
    float GetLineHeight() const { return m_fLineHeight; }
    float GetScrollTarget() const { return m_fScrollTarget; }
    float GetScrollCurrent() const { return m_fScrollCurrent; }
    float GetHighlightAlpha() const { return m_fHighlightAlpha; }

    // Appearance.
    void SetFontByName(char const* szName);
    char const* GetFontName() const { return m_xFontName.c_str(); }
    unsigned int GetTextRenderFlags() const { return m_uTextRenderFlags; }
    bool GetTextRenderFlag(unsigned int uBits) const { return (m_uTextRenderFlags & uBits) != 0; }
    void SetTextRenderFlag(unsigned int uBits, bool bOn);
    // Bytes from the top: red, green, blue, alpha.
    void SetFlashColour(unsigned int uRGBA);
    void SetFlashColour(float fRed, float fGreen, float fBlue, float fAlpha);
    float const* GetFlashColour() const { return m_afFlashColour; }
    void SetFlashTime(float fSeconds) { m_fFlashTime = fSeconds; }
    float GetFlashTime() const { return m_fFlashTime; }
    void StartIncrementFlash() { m_fIncrementFlash = m_fFlashTime; }
    void StartDecrementFlash() { m_fDecrementFlash = m_fFlashTime; }
    // The arrows and the scroll bar are kept by id and found among the
    // descendants when used: a child taken away leaves nothing dangling, an
    // id naming nothing (or, for the bar, no path) gives null.
    Tolva_GUIMenu_Root* GetDecrementImage() const { return m_uDecrementID ? FindContainerObject(m_uDecrementID) : nullptr; }
    Tolva_GUIMenu_Root* GetIncrementImage() const { return m_uIncrementID ? FindContainerObject(m_uIncrementID) : nullptr; }
    Tolva_GUIMenu_Element_Path* GetScrollBar() const;
    // The line rectangle clipped to the list rectangle, or emptied (at the
    // list's corner) when they do not meet.
    static void CheckAndClipObjectBounds(Tolva_Bounding_Rectangle const& rxList, Tolva_Bounding_Rectangle& rxLine);

    // Record fields.
    std::string m_xFontName;
    float m_fFontScale = 1.0f;
    unsigned int m_uTextRenderFlags = 0;
    Tolva_GUIMenu_ButtonSettings_Manager m_xButtonSettings;
    Tolva_GUIMenu_ConsoleCmd m_xPopulationCommand;
    unsigned int m_uDecrementID = 0;
    unsigned int m_uIncrementID = 0;
    float m_afFlashColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fFlashTime = 0.1f;
    float m_fLineScrollSpeed = 0.0f;
    Tolva_GUIMenu_ConsoleVar m_xInitialSelectionVar;
    unsigned int m_uScrollBarID = 0;

private:
    bool ReadFields(Tolva_RecordReader& rxIn, unsigned int uVersion);
    void AllocateEntryList(unsigned int uCount);
    void Populate();
    void UpdateLineBounds();
    void UpdateIcons();
    void SendListMessage(unsigned int uKind, unsigned int uValue);
    void ReportSelection();
    unsigned int ProcessPointer(Tolva_GUIMenu_Input const& rxInput, bool& rbClickUsed);
    void MoveUp(bool bFresh, bool bRepeat);
    void MoveDown(bool bFresh, bool bRepeat);
    bool IsLineShown(unsigned int uIndex) const;
    void StepHighlight();

    float m_fDeltaTime = 0.0f;
    Tolva_GUIMenu_AutoRepeat m_xRepeat{0.5f, 0.2f};
    std::vector<std::unique_ptr<Tolva_GUIMenu_Element_Text>> m_axLines;
    std::vector<Tolva_Bounding_Rectangle> m_axLineRects;
    bool m_bScrollBarDrag = false;
    float m_fDecrementFlash = 0.0f;
    float m_fIncrementFlash = 0.0f;
    unsigned int m_uEntryCount = 0;
    int m_iSelected = -1;
    int m_iPreviousSelected = -1;
    float m_fScrollTarget = 0.0f;
    float m_fScrollCurrent = 0.0f;
    float m_fMoveDir = 0.0f;
    unsigned int m_uMaxEntries = 0;
    unsigned int m_uDisplayedEntries = 1;
    float m_fLineHeight = 0.0f;
    bool m_bDirty = true;
    bool m_bHighlightRising = false;
    float m_fHighlightAlpha = 1.0f;
};
