#pragma once
// What a click on a clickable widget does: a list of console commands
// (Tolva_GUIMenu_CommandManager), one click action for a set of input action
// bits with a page to link to (Tolva_GUIMenu_ButtonSettings), and a widget's
// list of them (Tolva_GUIMenu_ButtonSettings_Manager).
//
// Records (little-endian):
//   command list:    u32 version (0-2); u32 count; count command records.
//   button settings: u32 hot link; u32 key press; a command list record.
//   settings list:   u32 version (0-2). v0, v2: u32 count, count button
//                    settings. v1 (older, flat): u32 n, then n times u32 key
//                    press, u32 (dropped), a command record; the commands are
//                    grouped by key press into at most 10 settings of at most
//                    9 commands (the surplus is read and dropped).
// A version above 2 fails the read with nothing more read; a count past the
// bytes left or a record cut short fails it too and the list keeps what it
// had.
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"

#include <memory>

class Tolva_GUIMenu_Root;

class Tolva_GUIMenu_CommandManager
{
public:
    static constexpr unsigned int kuNewestVersion = 2;
    static constexpr unsigned int kuMaxCount = 9;

    Tolva_GUIMenu_CommandManager() = default;
    Tolva_GUIMenu_CommandManager(Tolva_GUIMenu_CommandManager const&) = delete;
    Tolva_GUIMenu_CommandManager& operator=(Tolva_GUIMenu_CommandManager const&) = delete;

    // Room for uCount empty commands (the old list goes; the count stays).
    void Initialise(unsigned int uCount);
    // Runs the commands with their own arguments, the widget as the
    // population object. With bSound: the accept sound (1) when a command
    // answered true, the blocked sound (4) when commands ran and none did;
    // nothing when no command ran or the widget's type-23 modifier has bit 1.
    void Execute(bool bSound, Tolva_GUIMenu_Root* pxWidget) const;
    // The same with the value printed in decimal as every command's argument
    // (the modifier is not asked).
    void Execute(int iValue, bool bSound, Tolva_GUIMenu_Root* pxObject) const;
    // Ignored above 9 or past the room made by Initialise.
    void SetActionButtonCount(unsigned int uCount);
    unsigned int GetActionButtonCount() const { return m_uCount; }
    unsigned int GetCapacity() const { return m_uCapacity; }
    Tolva_GUIMenu_ConsoleCmd* GetActionButtonCommandData(unsigned int uIndex);
    Tolva_GUIMenu_ConsoleCmd const* GetActionButtonCommandData(unsigned int uIndex) const;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    // Version 2.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // Replaces the whole list.
    void Copy(Tolva_GUIMenu_CommandManager const& rxSource);
    void Shutdown();

    // The integer of an object's menu-sound modifier (type 23): bit 0 mutes
    // its navigate sound, bit 1 its click sounds, bit 4 its blocked sound;
    // 0 without one.
    static constexpr unsigned int kuModifyTypeMenuSounds = 23;
    static unsigned int GetMenuSoundModifierBits(Tolva_GUIMenu_Root const* pxObject);

private:
    void ExecuteWith(char const* szArgument, bool bSound, bool bAskModifier, Tolva_GUIMenu_Root* pxObject) const;

    std::unique_ptr<Tolva_GUIMenu_ConsoleCmd[]> m_axCommands;
    unsigned int m_uCapacity = 0;
    unsigned int m_uCount = 0;
};

class Tolva_GUIMenu_ButtonSettings
{
public:
    static constexpr unsigned int kuKeyAccept = 0x10;

    void SetHotLink(unsigned int uPageId) { m_uHotLink = uPageId; }
    unsigned int GetHotLink() const { return m_uHotLink; }
    static char const* GetKeyPressName() { return "Accept"; }
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    void Copy(Tolva_GUIMenu_ButtonSettings const& rxSource);

    unsigned int m_uHotLink = 0; // page id, 0: none
    Tolva_GUIMenu_CommandManager m_xCommands;
    unsigned int m_uKeyPress = kuKeyAccept;
};

class Tolva_GUIMenu_ButtonSettings_Manager
{
public:
    static constexpr unsigned int kuNewestVersion = 2;
    static constexpr unsigned int kuMaxCount = 9;
    // The room an old flat record is grouped into.
    static constexpr unsigned int kuVersion1Settings = 10;
    static constexpr unsigned int kuVersion1Commands = 10;

    Tolva_GUIMenu_ButtonSettings_Manager() = default;
    Tolva_GUIMenu_ButtonSettings_Manager(Tolva_GUIMenu_ButtonSettings_Manager const&) = delete;
    Tolva_GUIMenu_ButtonSettings_Manager& operator=(Tolva_GUIMenu_ButtonSettings_Manager const&) = delete;

    // Room for uCount empty settings unless uCount is 0 or room exists.
    void Initialise(unsigned int uCount);
    // Ignored above 9 or past the room.
    void SetButtonSettingsCount(unsigned int uCount);
    unsigned int GetButtonSettingsCount() const { return m_uCount; }
    Tolva_GUIMenu_ButtonSettings* GetButtonSettingsData(unsigned int uIndex) const;
    // The first setting whose key press is exactly the bits.
    Tolva_GUIMenu_ButtonSettings* GetButtonSettingsDataFromKeyPress(unsigned int uBits) const;
    // A setting appended with that key press; null when there is no room.
    Tolva_GUIMenu_ButtonSettings* AddButtonSettingsData(unsigned int uBits);
    // Every setting sharing a bit with uBits, in order, runs its commands.
    void Execute(unsigned int uBits, bool bSound, Tolva_GUIMenu_Root* pxWidget) const;
    void Execute(unsigned int uBits, int iValue, bool bSound, Tolva_GUIMenu_Root* pxObject) const;

    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    // The flat old form (after its version word).
    bool ReadFromVersion1ChunkStream(Tolva_RecordReader& rxIn);
    // Version 2.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    void Copy(Tolva_GUIMenu_ButtonSettings_Manager const& rxSource);
    void Shutdown();

private:
    void Allocate(unsigned int uCount);

    std::unique_ptr<Tolva_GUIMenu_ButtonSettings[]> m_axSettings;
    unsigned int m_uCapacity = 0;
    unsigned int m_uCount = 0;
};
