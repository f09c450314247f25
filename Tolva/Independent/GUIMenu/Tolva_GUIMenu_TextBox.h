#pragma once
// Tolva_GUIMenu_Widget_TextBox (type 2004): a line of text the player types
// into a wide-string console variable through the menu system's text entry.
// One direct text element child shows it (masked as '*' for a password, the
// element's own text id as the hint of an empty box). On accept the text is
// written to the bound variable (an empty one only with write empty) and the
// accept command runs; on cancel the cancel command runs.
//
// Record, after the widget base record (version 0-10): the child objects;
// u32 text element id; v1+: u32 max length; v2: the bound variable; v3+:
// bool password; v3: the bound variable; v4+: bool write empty, the bound
// variable; v5+: accept and cancel commands, then bools close page when
// done, start on accept only, show caret, clear on start, clear after
// accept, clear after cancel; v6+: bool restart on keyboard; v7+: i32
// settings option, i32 usage type, bool settings option; v8+: bool spare;
// v9+: bool filter keys; v10+: i32 text case. A max length above
// kuMaxLengthLimit is cut to it (a console line).
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_TextEntry.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"

#include <memory>

class Tolva_GUIMenu_Element_Text;

class Tolva_GUIMenu_Widget_TextBox : public Tolva_GUIMenu_Widget_Base
{
public:
    static constexpr unsigned int kuType = 2004;
    static constexpr unsigned int kuNewestVersion = 10;
    static constexpr unsigned int kuMaxLengthLimit = 1024;
    static constexpr unsigned int kuMaxPasswordStars = 63;

    Tolva_GUIMenu_Widget_TextBox() : Tolva_GUIMenu_Widget_Base(kuType) {}
    // An entry this box holds ends as cancelled.
    ~Tolva_GUIMenu_Widget_TextBox() override;

    void Render(unsigned int uFlags) override;
    // The widget base's update, then BuildDisplayParams.
    void Update(float fDeltaTime) override;
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    void CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind) override;
    // Accept or a click inside starts the entry (menu sound 1); accept held
    // with up or down scrolls the text.
    unsigned int ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput) override;
    Tolva_GUIMenu_Root* FindSelectableWidgetAtPos(Tolva_Vector_2 const& rxPos) const override;
    // Inside the text element's bounds (edges included).
    bool ContainsPos(Tolva_Vector_2 const& rxPos) const override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    // Version 10.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    bool HasRecordWriter() const override { return true; }
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override { WriteToChunkStream(rxStream, ""); }
    // Filters the text, writes the variable and runs the command, then
    // clears, closes the page or restarts as the flags say.
    void TextInputEnded(bool bCancelled) override;

    bool OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDataChange(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    bool OnDataRequest(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    bool OnClicked(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    bool OnRollIn(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnRollOut(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify) override;

    void StartTextInput();
    // Measures the text once (with the element's font) for the lowest y
    // offset it may scroll to: the element's height minus the text's.
    void BuildDisplayParams();
    float GetLowestYOffset() const { return m_fLowestYOffset; }
    // A new empty buffer of n characters (cut to kuMaxLengthLimit).
    void SetTextEntryMaxChars(unsigned int uChars);
    unsigned int GetTextEntryMaxChars() const { return m_uMaxLength; }
    // The direct text child with that id (0: none); false when none has it.
    bool SetActiveText(unsigned int uID);
    unsigned int GetActiveTextHashID() const;
    Tolva_GUIMenu_Element_Text* GetActiveText() const;
    wchar_t const* GetBuffer() const { return m_pwcBuffer ? m_pwcBuffer.get() : L""; }
    void SetBuffer(wchar_t const* wszText);
    bool IsTakingText() const;

    Tolva_GUIMenu_ConsoleVar m_xVariable;
    Tolva_GUIMenu_ConsoleCmd m_xAcceptCommand;
    Tolva_GUIMenu_ConsoleCmd m_xCancelCommand;
    Tolva_GUIMenu_TextEntry::Settings m_xSettings;
    bool m_bPassword = false;
    bool m_bWriteEmpty = false;
    bool m_bClosePageWhenDone = false;
    bool m_bStartOnAcceptOnly = true;
    bool m_bClearOnStart = true;
    bool m_bClearAfterAccept = false;
    bool m_bClearAfterCancel = false;
    bool m_bRestartOnKeyboard = false;
    bool m_bShowCaret = false;
    bool m_bSpare = false;

private:
    void CopyInternal(Tolva_GUIMenu_Widget_TextBox const& rxSource, unsigned int uKind);
    bool ReadFlags(Tolva_RecordReader& rxIn, unsigned int uVersion);
    void ReadBackVariable();
    void ShowText(Tolva_GUIMenu_Element_Text& rxText) const;

    // The text element is found by id when used, so a removed child is
    // never reached.
    unsigned int m_uTextID = 0;
    unsigned int m_uSavedFlags = 0;
    float m_fLowestYOffset = 0.0f;
    std::unique_ptr<wchar_t[]> m_pwcBuffer;
    unsigned int m_uMaxLength = 0;
    unsigned int m_uCaretPosition = 0;
};
