#pragma once
// Tolva_GUIMenu_Widget_Button (type 2001): runs the command lists bound to
// the keys that press it, and can follow a hot link to another page or
// widget, back out of its page, close its page, click itself after a delay,
// or react to its keys while another widget is active. Its look is its
// children's. Only one page acts on input in a frame: the first button
// clicked claims the frame for its page (the menu system's page-handling-
// input id, cleared every frame).
//
// Button flags: 0x1 close the page after the click; 0x2 auto-click (key 16
// once the timer reaches the delay, no sounds); 0x4 record no back link on
// the page opened; 0x8 trap the back key (the back sound instead of the
// click sound); 0x10 shortcut (its keys act on a focused page while another
// widget is active); 0x20 back button (without a hot link it backs out);
// 0x40 the opened page takes this page's back link; 0x80 list-entry button;
// 0x100 the opened page and this one are marked as moved by back
// navigation, and this page closes after the click.
//
// Record, after the widget base record (version 0-6): the child objects;
// v0-4: u32 hot link of the only key; u32 button flags; v1: one command
// record (the accept key's list); v2+: the button settings record; v3+: f32
// show delay, f32 auto-click delay; v4: u32 key of the hot link, u32
// (dropped). A v4 key's entry is found or added (an added key other than
// accept makes the button a shortcut) and takes the hot link; v0-3 hot
// links are dropped.
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CommandManager.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"

class Tolva_GUIMenu_Widget_Button : public Tolva_GUIMenu_Widget_Base
{
public:
    static constexpr unsigned int kuType = 2001;
    static constexpr unsigned int kuNewestVersion = 6;

    static constexpr unsigned int kuFlagClosePage = 0x1;
    static constexpr unsigned int kuFlagAutoClick = 0x2;
    static constexpr unsigned int kuFlagDontSetBackLink = 0x4;
    static constexpr unsigned int kuFlagTrapBackKey = 0x8;
    static constexpr unsigned int kuFlagShortcut = 0x10;
    static constexpr unsigned int kuFlagBackButton = 0x20;
    static constexpr unsigned int kuFlagDuplicateBackLink = 0x40;
    static constexpr unsigned int kuFlagListEntry = 0x80;
    static constexpr unsigned int kuFlagBackNavigation = 0x100;

    Tolva_GUIMenu_Widget_Button() : Tolva_GUIMenu_Widget_Base(kuType) {}

    // The show delay, the object base's update, the auto-click timer, the
    // auto-click and shortcut clicks, then the state follow-up (clicked and
    // roll-on become highlighted, roll-off default; a highlight that can no
    // longer be held goes to the first exit naming a widget).
    void Update(float fDeltaTime) override;
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    void CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind) override;
    // Nothing while hidden by its conditions; navigation first; otherwise
    // the keys (and a pointer press on the button) click it when it is
    // selectable. Answers the bits consumed.
    unsigned int ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput) override;
    // A button with a show delay opens hidden.
    void InitialiseHideAnimations(bool bParentHidden) override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    // Version 6.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    bool HasRecordWriter() const override { return true; }
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override;

    bool OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDataChange(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    bool OnDataRequest(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    // The click actions with the value as key bits, when selectable.
    bool OnClicked(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnRollIn(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnRollOut(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    // Value 0: disabled; else highlighted when rolled over, default otherwise.
    bool OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    // The page finds its back button by these: a trap-back button with a
    // non-empty settings list takes the back key as its accept.
    bool TrapsBackKeyPress() const override { return TrapBackKeyPress(); }
    unsigned int GetButtonSettingsCount() const override { return m_xSettings.GetButtonSettingsCount(); }

    // Claims the frame for the page, finds the key's settings (the pointer
    // counts as accept), follows the hot link, runs the commands (with
    // sounds when the hot link played none) and closes the page when asked.
    // Nothing when another page acted this frame, the page suppresses input
    // while another closes, or the key has no settings.
    void DoClickActions(unsigned int uKeyBits);
    // 1 when the page holding the button is to close.
    int UseHotLink(Tolva_GUIMenu_ButtonSettings const* pxSettings, bool& rbSoundPlayed);
    void PlayHotLinkSoundEffect();

    unsigned int GetButtonFlags() const { return m_uButtonFlags; }
    void SetButtonFlags(unsigned int uFlags) { m_uButtonFlags = uFlags; }
    void SetButtonFlag(unsigned int uBits, bool bSet) { m_uButtonFlags = bSet ? m_uButtonFlags | uBits : m_uButtonFlags & ~uBits; }
    bool IsButtonFlagSet(unsigned int uBits) const { return (m_uButtonFlags & uBits) != 0; }
    unsigned int* GetButtonFlagsAsPtr() { return &m_uButtonFlags; }
    bool DontSetBackLink() const { return IsButtonFlagSet(kuFlagDontSetBackLink); }
    bool TrapBackKeyPress() const { return IsButtonFlagSet(kuFlagTrapBackKey); }
    bool DuplicateBackLink() const { return IsButtonFlagSet(kuFlagDuplicateBackLink); }
    Tolva_GUIMenu_ButtonSettings_Manager& GetButtonSettings() { return m_xSettings; }
    Tolva_GUIMenu_ButtonSettings_Manager const& GetButtonSettings() const { return m_xSettings; }

    float m_fShowDelay = 0.0f;
    float m_fAutoClickDelay = 0.0f;
    float m_fAutoClickTimer = 0.0f;

private:
    bool ReadOldSettings(Tolva_RecordReader& rxIn, unsigned int uVersion, unsigned int uHotLink);
    // A settings entry for the key with the hot link (a key other than
    // accept makes the button a shortcut); nothing when 9 are held.
    void AddLegacyHotLink(unsigned int uKey, unsigned int uHotLink);
    // The page a hot link opens; null when it names nothing or the button's
    // own page.
    Tolva_GUIMenu_Menu_Page* OpenHotLink(unsigned int uHotLink, Tolva_GUIMenu_Menu_Page const* pxParent, bool& rbSoundPlayed);
    void FollowUpState();

    unsigned int m_uButtonFlags = 0;
    Tolva_GUIMenu_ButtonSettings_Manager m_xSettings;
};
