/*
 * Runs, loads, saves and copies the console commands bound to a widget's input bits. A click
 * enters the settings manager's Execute, which picks settings by shared bits and hands each one's
 * command list to ExecuteWith; that runs the named commands through the pfnExecute hook and then
 * plays at most one sound per list. Both list classes own an array with a capacity and a count,
 * and lookups go by the count, so the array must exist before the count is raised. Reading fills
 * temporary storage first and replaces the members only once the whole record has parsed.
 */
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CommandManager.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

#include <string>
#include <vector>

namespace Tolva_GUIMenu_CommandManager_Local
{
namespace
{
// Smallest records: a command (version and two empty texts), a setting (two
// words and an empty command list), an old flat entry (two words and a
// command).
constexpr unsigned int kuMinCommandBytes = 12;
constexpr unsigned int kuMinSettingBytes = 16;
// 8 + 12 = 20 bytes. These minimums go to HasRoomFor, so a flat record claiming 100 entries needs
// at least 2000 bytes left before any entry is read.
constexpr unsigned int kuMinFlatEntryBytes = 8 + kuMinCommandBytes;
constexpr unsigned int kuSoundAccept = 1;
constexpr unsigned int kuSoundBlocked = 4;
} // namespace
} // namespace Tolva_GUIMenu_CommandManager_Local

using namespace Tolva_GUIMenu_CommandManager_Local;

// Command lists.

void Tolva_GUIMenu_CommandManager::Initialise(unsigned int uCount)
{
    // A count of 0 leaves a null array, which the accessors never index while m_uCount is 0. Copy
    // and ReadFromChunkStream set m_uCount themselves once the new elements are filled.
    m_axCommands.reset(uCount ? new Tolva_GUIMenu_ConsoleCmd[uCount] : nullptr);
    m_uCapacity = uCount;
}

void Tolva_GUIMenu_CommandManager::SetActionButtonCount(unsigned int uCount)
{
    if (uCount <= kuMaxCount && uCount <= m_uCapacity)
        m_uCount = uCount;
}

// The pointer lasts until Initialise, Copy, a successful read or Shutdown replaces the array.
Tolva_GUIMenu_ConsoleCmd* Tolva_GUIMenu_CommandManager::GetActionButtonCommandData(unsigned int uIndex)
{
    return uIndex < m_uCount ? &m_axCommands[uIndex] : nullptr;
}

Tolva_GUIMenu_ConsoleCmd const* Tolva_GUIMenu_CommandManager::GetActionButtonCommandData(unsigned int uIndex) const
{
    return uIndex < m_uCount ? &m_axCommands[uIndex] : nullptr;
}

void Tolva_GUIMenu_CommandManager::Execute(bool bSound, Tolva_GUIMenu_Root* pxWidget) const
{
    ExecuteWith(nullptr, bSound, true, pxWidget);
}

void Tolva_GUIMenu_CommandManager::Execute(int iValue, bool bSound, Tolva_GUIMenu_Root* pxObject) const
{
    ExecuteWith(std::to_string(iValue).c_str(), bSound, false, pxObject);
}

void Tolva_GUIMenu_CommandManager::ExecuteWith(char const* szArgument, bool bSound, bool bAskModifier, Tolva_GUIMenu_Root* pxObject) const
{
    unsigned int uSucceeded = 0;
    unsigned int uFailed = 0;
    {
        // The inner block destroys the scoper before the sound is chosen, so it covers the command
        // runs and nothing after them.
        Tolva_GUIMenu_Root::PopulationObjectScoper const xScope(pxObject);
        for (unsigned int u = 0; u < m_uCount; ++u)
        {
            Tolva_GUIMenu_ConsoleCmd const& rxCommand = m_axCommands[u];
            // An unnamed slot counts as neither success nor failure, so a list of only empty
            // commands stays silent.
            if (rxCommand.m_xName.empty())
                continue;
            char const* szUsed = szArgument ? szArgument : rxCommand.m_xArgument.c_str();
            if (Tolva_GUIMenu_Binding_Neighbours::Get().pfnExecute(rxCommand, szUsed, nullptr))
                ++uSucceeded;
            else
                ++uFailed;
        }
    }
    if (!bSound || uSucceeded + uFailed == 0)
        return;
    if (bAskModifier && (GetMenuSoundModifierBits(pxObject) & 0x2u))
        return;
    // One success is enough: 1 succeeded and 2 failed plays sound 1, while 0 succeeded and 3
    // failed plays sound 4.
    Tolva_GUIMenu_Audio::Play(uSucceeded ? kuSoundAccept : kuSoundBlocked, pxObject);
}

bool Tolva_GUIMenu_CommandManager::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = kuNewestVersion + 1;
    unsigned int uCount = 0;
    if (!rxIn.Read(uVersion) || uVersion > kuNewestVersion || !rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, kuMinCommandBytes))
        return false;
    std::vector<Tolva_GUIMenu_ConsoleCmd> axRead(uCount);
    for (Tolva_GUIMenu_ConsoleCmd& rxCommand : axRead)
        if (!rxCommand.ReadFromChunkStream(rxIn))
            return false;
    // The room becomes exactly the count read, so a loaded list can't grow through
    // SetActionButtonCount without a new Initialise, which discards its commands.
    Initialise(uCount);
    for (unsigned int u = 0; u < uCount; ++u)
        m_axCommands[u] = axRead[u];
    m_uCount = uCount;
    return true;
}

void Tolva_GUIMenu_CommandManager::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuNewestVersion << m_uCount;
    for (unsigned int u = 0; u < m_uCount; ++u)
        m_axCommands[u].WriteToChunkStream(rxStream);
}

void Tolva_GUIMenu_CommandManager::Copy(Tolva_GUIMenu_CommandManager const& rxSource)
{
    // Without this check Initialise would free the very commands that are about to be copied.
    if (&rxSource == this)
        return;
    Initialise(rxSource.m_uCount);
    for (unsigned int u = 0; u < rxSource.m_uCount; ++u)
        m_axCommands[u] = rxSource.m_axCommands[u];
    m_uCount = rxSource.m_uCount;
}

void Tolva_GUIMenu_CommandManager::Shutdown()
{
    m_axCommands.reset();
    m_uCapacity = 0;
    m_uCount = 0;
}

// Gives 0 for a null object, no modifier, another data type or a value under 4 bytes. The bytes
// are joined lowest first whatever the platform: 02 01 00 00 gives 2 + 256 = 258, where bit 1 is
// set and ExecuteWith plays nothing.
unsigned int Tolva_GUIMenu_CommandManager::GetMenuSoundModifierBits(Tolva_GUIMenu_Root const* pxObject)
{
    Tolva_GUIMenu_Modifier const* pxModifier = pxObject ? pxObject->FindModifier(kuModifyTypeMenuSounds) : nullptr;
    if (!pxModifier || (pxModifier->m_uDataType != 1 && pxModifier->m_uDataType != 2) || pxModifier->m_xValue.size() < 4)
        return 0;
    unsigned char const* pBytes = pxModifier->m_xValue.data();
    // The top byte is made unsigned before the shift, because 0x80 or more shifted by 24 does not
    // fit a signed int.
    return pBytes[0] | (pBytes[1] << 8) | (pBytes[2] << 16) | (static_cast<unsigned int>(pBytes[3]) << 24);
}

// One click action.

bool Tolva_GUIMenu_ButtonSettings::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    // Locals hold the two words until the command list has been read too, so a failed read leaves
    // this setting as it was.
    unsigned int uHotLink = 0;
    unsigned int uKeyPress = 0;
    if (!rxIn.Read(uHotLink) || !rxIn.Read(uKeyPress) || !m_xCommands.ReadFromChunkStream(rxIn))
        return false;
    m_uHotLink = uHotLink;
    m_uKeyPress = uKeyPress;
    return true;
}

void Tolva_GUIMenu_ButtonSettings::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << m_uHotLink << m_uKeyPress;
    m_xCommands.WriteToChunkStream(rxStream);
}

void Tolva_GUIMenu_ButtonSettings::Copy(Tolva_GUIMenu_ButtonSettings const& rxSource)
{
    m_uKeyPress = rxSource.m_uKeyPress;
    m_uHotLink = rxSource.m_uHotLink;
    m_xCommands.Copy(rxSource.m_xCommands);
}

// A widget's settings.

void Tolva_GUIMenu_ButtonSettings_Manager::Allocate(unsigned int uCount)
{
    m_axSettings.reset(uCount ? new Tolva_GUIMenu_ButtonSettings[uCount] : nullptr);
    m_uCapacity = uCount;
}

void Tolva_GUIMenu_ButtonSettings_Manager::Initialise(unsigned int uCount)
{
    // Unlike the command list's Initialise, this leaves existing settings alone, so repeated calls
    // are harmless. Getting a different room takes a Shutdown first.
    if (uCount == 0 || m_axSettings)
        return;
    Allocate(uCount);
}

void Tolva_GUIMenu_ButtonSettings_Manager::SetButtonSettingsCount(unsigned int uCount)
{
    if (uCount <= kuMaxCount && uCount <= m_uCapacity)
        m_uCount = uCount;
}

Tolva_GUIMenu_ButtonSettings* Tolva_GUIMenu_ButtonSettings_Manager::GetButtonSettingsData(unsigned int uIndex) const
{
    return uIndex < m_uCount ? &m_axSettings[uIndex] : nullptr;
}

Tolva_GUIMenu_ButtonSettings* Tolva_GUIMenu_ButtonSettings_Manager::GetButtonSettingsDataFromKeyPress(unsigned int uBits) const
{
    for (unsigned int u = 0; u < m_uCount; ++u)
        if (m_axSettings[u].m_uKeyPress == uBits)
            return &m_axSettings[u];
    return nullptr;
}

// Only the key press is set; the slot's hot link and commands stay as they are. After Copy or a
// version 0 or 2 read the room equals the count, so this returns null.
Tolva_GUIMenu_ButtonSettings* Tolva_GUIMenu_ButtonSettings_Manager::AddButtonSettingsData(unsigned int uBits)
{
    if (m_uCount >= m_uCapacity)
        return nullptr;
    Tolva_GUIMenu_ButtonSettings& rxSetting = m_axSettings[m_uCount++];
    rxSetting.m_uKeyPress = uBits;
    return &rxSetting;
}

void Tolva_GUIMenu_ButtonSettings_Manager::Execute(unsigned int uBits, bool bSound, Tolva_GUIMenu_Root* pxWidget) const
{
    // The match is by any shared bit, unlike the exact lookup: with uBits 0x11, settings for 0x10
    // and 0x01 both run, yet GetButtonSettingsDataFromKeyPress(0x11) finds neither. Each matching
    // list decides on its own sound.
    for (unsigned int u = 0; u < m_uCount; ++u)
        if (m_axSettings[u].m_uKeyPress & uBits)
            m_axSettings[u].m_xCommands.Execute(bSound, pxWidget);
}

void Tolva_GUIMenu_ButtonSettings_Manager::Execute(unsigned int uBits, int iValue, bool bSound, Tolva_GUIMenu_Root* pxObject) const
{
    for (unsigned int u = 0; u < m_uCount; ++u)
        if (m_axSettings[u].m_uKeyPress & uBits)
            m_axSettings[u].m_xCommands.Execute(iValue, bSound, pxObject);
}

bool Tolva_GUIMenu_ButtonSettings_Manager::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = kuNewestVersion + 1;
    if (!rxIn.Read(uVersion) || uVersion > kuNewestVersion)
        return false;
    if (uVersion == 1)
        return ReadFromVersion1ChunkStream(rxIn);
    unsigned int uCount = 0;
    if (!rxIn.Read(uCount) || !rxIn.HasRoomFor(uCount, kuMinSettingBytes))
        return false;
    std::unique_ptr<Tolva_GUIMenu_ButtonSettings[]> axRead(uCount ? new Tolva_GUIMenu_ButtonSettings[uCount] : nullptr);
    for (unsigned int u = 0; u < uCount; ++u)
        if (!axRead[u].ReadFromChunkStream(rxIn))
            return false;
    m_axSettings = std::move(axRead);
    m_uCapacity = uCount;
    m_uCount = uCount;
    return true;
}

// Builds the grouped list in xRead in order of first appearance. Entries with key presses 0x10,
// 0x20, 0x10 become two settings: the first holds commands 1 and 3, the second command 2.
bool Tolva_GUIMenu_ButtonSettings_Manager::ReadFromVersion1ChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uEntries = 0;
    if (!rxIn.Read(uEntries) || !rxIn.HasRoomFor(uEntries, kuMinFlatEntryBytes))
        return false;
    Tolva_GUIMenu_ButtonSettings_Manager xRead;
    xRead.Allocate(kuVersion1Settings);
    for (unsigned int u = 0; u < uEntries; ++u)
    {
        unsigned int uKeyPress = 0;
        unsigned int uDropped = 0;
        Tolva_GUIMenu_ConsoleCmd xCommand;
        // The entry is read in full before anything decides to drop it, so the reader stands at
        // the next entry either way.
        if (!rxIn.Read(uKeyPress) || !rxIn.Read(uDropped) || !xCommand.ReadFromChunkStream(rxIn))
            return false;
        Tolva_GUIMenu_ButtonSettings* pxSetting = xRead.GetButtonSettingsDataFromKeyPress(uKeyPress);
        if (!pxSetting)
        {
            // More key presses than the settings' room: the command is dropped.
            if (!(pxSetting = xRead.AddButtonSettingsData(uKeyPress)))
                continue;
            pxSetting->m_xCommands.Initialise(kuVersion1Commands);
        }
        Tolva_GUIMenu_CommandManager& rxCommands = pxSetting->m_xCommands;
        unsigned int const uIndex = rxCommands.GetActionButtonCount();
        // A setting keeps at most 9 commands: further ones are dropped.
        if (uIndex >= Tolva_GUIMenu_CommandManager::kuMaxCount)
            continue;
        // The count goes up first, because GetActionButtonCommandData returns null for an index at
        // or past the count.
        rxCommands.SetActionButtonCount(uIndex + 1);
        *rxCommands.GetActionButtonCommandData(uIndex) = xCommand;
    }
    m_axSettings = std::move(xRead.m_axSettings);
    m_uCapacity = xRead.m_uCapacity;
    m_uCount = xRead.m_uCount;
    return true;
}

void Tolva_GUIMenu_ButtonSettings_Manager::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuNewestVersion << m_uCount;
    for (unsigned int u = 0; u < m_uCount; ++u)
        m_axSettings[u].WriteToChunkStream(rxStream);
}

void Tolva_GUIMenu_ButtonSettings_Manager::Copy(Tolva_GUIMenu_ButtonSettings_Manager const& rxSource)
{
    if (&rxSource == this)
        return;
    // The room is sized by the source's count, not its capacity. The settings are copied one by
    // one since each owns its command array.
    Allocate(rxSource.m_uCount);
    for (unsigned int u = 0; u < rxSource.m_uCount; ++u)
        m_axSettings[u].Copy(rxSource.m_axSettings[u]);
    m_uCount = rxSource.m_uCount;
}

void Tolva_GUIMenu_ButtonSettings_Manager::Shutdown()
{
    m_axSettings.reset();
    m_uCapacity = 0;
    m_uCount = 0;
}
