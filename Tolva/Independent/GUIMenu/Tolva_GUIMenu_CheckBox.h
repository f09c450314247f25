#pragma once
// Tolva_GUIMenu_Widget_CheckBox (type 2002): one bool the player toggles,
// mirrored into a bound console variable and announced outside the menus
// (a data-change notification, sender type 2002, to target 0xFFFFFFFF). Its
// look is its children's.
//
// Check-box flags: 1 left and right toggle it (and accept does not); 2 each
// update copies a bool variable's value into it; 4 the next toggle is
// swallowed (set when a touch highlights the box: the first tap only
// highlights it).
//
// Record, after the widget base record (version 0-2): the child objects;
// v1+: the bound variable record; v2+: u32 check-box flags.
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"

class Tolva_GUIMenu_Widget_CheckBox : public Tolva_GUIMenu_Widget_Base
{
public:
    static constexpr unsigned int kuType = 2002;
    static constexpr unsigned int kuNewestVersion = 2;

    static constexpr unsigned int kuFlagLeftRightToggles = 0x1;
    static constexpr unsigned int kuFlagFollowVariable = 0x2;
    static constexpr unsigned int kuFlagIgnoreNextToggle = 0x4;

    Tolva_GUIMenu_Widget_CheckBox() : Tolva_GUIMenu_Widget_Base(kuType) {}

    // The object base's update, the state follow-up (a touch roll-on sets
    // flag 4), then the variable's value with flag 2.
    void Update(float fDeltaTime) override;
    // The widget base's copy, the variable and the flags (not the value).
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    void CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind) override;
    // Up and down navigate; left and right navigate or (flag 1) toggle; a
    // pointer press inside toggles. Without an answer the widget base's
    // input (accept becomes a click).
    unsigned int ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput) override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    // Version 2.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    bool HasRecordWriter() const override { return true; }
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override;

    // The variable read again, and the game asked for the value.
    bool OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    // With object flag 0x40 the value is announced and written once more.
    bool OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    // Another check box's value becomes this one's.
    bool OnDataChange(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    // Another object asking gets the value.
    bool OnDataRequest(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    // The pointer, or accept unless flag 1, toggles it (menu sound 1).
    bool OnClicked(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnRollIn(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnRollOut(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify) override;

    // Writes the value into the bound variable (dropped when it is not
    // registered).
    void SetConsoleVar() const;
    // Looks the variable up again and reads a bool into the value.
    void InitFromConsoleVar();
    bool IsTicked() const { return m_bTicked; }
    void SetTicked(bool bTicked) { m_bTicked = bTicked; }
    unsigned int GetCheckboxFlags() const { return m_uCheckboxFlags; }
    void SetCheckboxFlags(unsigned int uFlags) { m_uCheckboxFlags = uFlags; }
    void SetCheckboxFlag(unsigned int uBits, bool bSet) { m_uCheckboxFlags = bSet ? m_uCheckboxFlags | uBits : m_uCheckboxFlags & ~uBits; }
    bool IsCheckboxFlagSet(unsigned int uBits) const { return (m_uCheckboxFlags & uBits) != 0; }
    unsigned int* GetCheckboxFlagsAsPtr() { return &m_uCheckboxFlags; }

    Tolva_GUIMenu_ConsoleVar m_xVariable;

private:
    // Flips the value with the sound given, marks it changed, announces it
    // and writes the variable.
    void Flip(unsigned int uSound);

    bool m_bTicked = false;
    unsigned int m_uCheckboxFlags = 0;
};
