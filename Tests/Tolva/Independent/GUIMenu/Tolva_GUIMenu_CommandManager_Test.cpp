// Command lists and button settings: running them (arguments, population
// object, click sounds), choosing settings by key press, and their records
// (the old flat form grouped by key press, its surplus, damaged records).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CommandManager.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuRecords.h"
#include "Tests/Tolva/Independent/GUIMenu/Tolva_TestMenuSounds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_guimenu_command_manager_test
{
using namespace Tolva_TestMenuRecords;

// One entry for each command run: the name, a space and the argument, as in "Ok.Go own". An empty
// argument still leaves the space, as in "Cmd.0 ".
std::vector<std::string> g_xRan;
// The population object seen while each command ran, in step with g_xRan.
std::vector<Tolva_GUIMenu_Root*> g_xPopulationObjects;

// Gives the list exactly the room it needs, then the count, since a count past the room is
// refused. Every command gets the argument "own", which tells it apart from a value passed to
// Execute.
void Fill(Tolva_GUIMenu_CommandManager& rxList, std::vector<char const*> const& rxNames)
{
    rxList.Initialise(static_cast<unsigned int>(rxNames.size()));
    rxList.SetActionButtonCount(static_cast<unsigned int>(rxNames.size()));
    for (unsigned int u = 0; u < rxNames.size(); ++u)
    {
        rxList.GetActionButtonCommandData(u)->SetName(rxNames[u]);
        rxList.GetActionButtonCommandData(u)->m_xArgument = "own";
    }
}

// Reads the settings from the bytes and returns whether that worked. The position is reported on
// failure too, so a test can check how far a damaged record was read.
bool Read(Bytes const& rxBytes, Tolva_GUIMenu_ButtonSettings_Manager& rxSettings, unsigned int* puRead = nullptr)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    Tolva_RecordReader xReader(xIn);
    bool const bOk = rxSettings.ReadFromChunkStream(xReader);
    if (puRead)
        *puRead = xReader.GetPosition();
    return bOk;
}

// An old flat settings record: one command per key press.
Bytes Flat(std::vector<unsigned int> const& rxKeys)
{
    // The commands are named by their place in the record: keys {0x10, 0x20, 0x10} carry Cmd.0,
    // Cmd.1 and Cmd.2. After grouping, the names still show which entry a command came from.
    return Written([&](Tolva_Chunk_Stream& rxOut) {
        rxOut << 1u << static_cast<unsigned int>(rxKeys.size());
        for (unsigned int u = 0; u < rxKeys.size(); ++u)
        {
            rxOut << rxKeys[u] << 0xDEADu;
            Command(rxOut, ("Cmd." + std::to_string(u)).c_str());
        }
        rxOut << 0xC0FFEEu; // what follows the record
    });
}

class GUIMenuCommandManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_GUIMenu_Binding_Neighbours xFakes;
        // Commands named "Ok..." exist and succeed; the rest do not exist.
        xFakes.pfnExecute = [](Tolva_GUIMenu_ConsoleCmd const& rxCommand, char const* szArgument, Tolva_GUIMenu_OutputCallback) {
            g_xRan.push_back(rxCommand.m_xName + " " + szArgument);
            // Has to be noted during the call, because Execute clears the object again when it is
            // done.
            g_xPopulationObjects.push_back(Tolva_GUIMenu_Root::GetPopulationObject());
            // Searching backwards from position 0 can match at the start alone, so this is a test
            // for the prefix "Ok". The result decides between the accept and the blocked sound.
            return rxCommand.m_xName.rfind("Ok", 0) == 0;
        };
        Tolva_GUIMenu_Binding_Neighbours::Install(xFakes);
        g_xRan.clear();
        g_xPopulationObjects.clear();
        m_uAccept = Tolva_TestMenuSounds::GiveMenuSound(1);
        m_uBlocked = Tolva_TestMenuSounds::GiveMenuSound(4);
    }
    void TearDown() override { Tolva_GUIMenu_Binding_Neighbours::Test_Reset(); }
    Tolva_TestMenuSounds::Recording m_xRecording;
    // A shortcut into m_xRecording, which is declared before it.
    Tolva_TestMenuSounds::SoundRecorder& m_xSound = m_xRecording.xSound;
    unsigned int m_uAccept = 0;
    unsigned int m_uBlocked = 0;
};

// Covers both forms of Execute. Named commands run in list order and empty names are skipped; a
// failed command does not stop those after it.
TEST_F(GUIMenuCommandManagerTest, ExecuteRunsNamedCommandsAndPlaysTheClickSound)
{
    enum Sound
    {
        None,
        Accept,
        Blocked
    };
    struct Case
    {
        std::vector<char const*> axNames;
        bool bValueForm;
        bool bSound;
        unsigned int uModifierBits; // 0: no modifier
        std::vector<std::string> axRan;
        Sound eSound;
    };
    // One successful command is enough for the accept sound, even after a failed one. If every
    // command that ran failed, the blocked sound plays, and if none ran there is no sound. A
    // modifier with bits 0x2 silences the click, one with 0x11 lets it through.
    Case const axCases[] = {
        {{"Ok.Go"}, false, true, 0, {"Ok.Go own"}, Accept},
        {{"No.Such"}, false, true, 0, {"No.Such own"}, Blocked},
        {{""}, false, true, 0, {}, None},
        {{"No.Such", "", "Ok.Go"}, false, true, 0, {"No.Such own", "Ok.Go own"}, Accept},
        {{"Ok.Go"}, false, false, 0, {"Ok.Go own"}, None},
        {{"Ok.Go"}, false, true, 0x2, {"Ok.Go own"}, None},
        {{"Ok.Go"}, false, true, 0x11, {"Ok.Go own"}, Accept},
        // The value form prints the value as the argument and does not ask
        // the modifier.
        {{"Ok.Go", "No.Such"}, true, true, 0x2, {"Ok.Go -42", "No.Such -42"}, Accept},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.axRan.empty() ? "nothing" : rxCase.axRan.front());
        g_xRan.clear();
        g_xPopulationObjects.clear();
        m_xSound.m_xPlayed.clear();
        // Sound entries are shared state of the menu system, so they are reset before the next
        // case listens for its own click.
        Tolva_GUIMenu_System::ResetSoundEntries();
        Tolva_GUIMenu_Root xWidget(2001);
        if (rxCase.uModifierBits)
            Tolva_TestMenuSounds::AddSoundModifier(xWidget, rxCase.uModifierBits);
        Tolva_GUIMenu_CommandManager xList;
        Fill(xList, rxCase.axNames);
        if (rxCase.bValueForm)
            xList.Execute(-42, rxCase.bSound, &xWidget);
        else
            xList.Execute(rxCase.bSound, &xWidget);
        EXPECT_EQ(g_xRan, rxCase.axRan);
        // Expects one entry for each command that ran, and every one of them has to be the widget
        // passed to Execute.
        EXPECT_EQ(g_xPopulationObjects, std::vector<Tolva_GUIMenu_Root*>(rxCase.axRan.size(), &xWidget));
        // At most one sound is expected for a whole list, however many commands it ran.
        std::vector<unsigned int> const axSound =
            rxCase.eSound == None ? std::vector<unsigned int>{} : std::vector<unsigned int>{rxCase.eSound == Accept ? m_uAccept : m_uBlocked};
        EXPECT_EQ(m_xSound.m_xPlayed, axSound);
    }
    // The object was set for the duration of the calls and must not be left pointing at a widget
    // that has gone out of scope.
    EXPECT_EQ(Tolva_GUIMenu_Root::GetPopulationObject(), nullptr);
}

// Execute and the lookup by key press compare keys differently, and the settings and the command
// lists each have limits of their own. The last part checks that a copy owns its commands.
TEST_F(GUIMenuCommandManagerTest, SettingsAreChosenByKeyPressAndCountsStayInTheirRoom)
{
    Tolva_GUIMenu_ButtonSettings_Manager xSettings;
    xSettings.Initialise(2);
    ASSERT_NE(xSettings.AddButtonSettingsData(0x10), nullptr);
    ASSERT_NE(xSettings.AddButtonSettingsData(0x30), nullptr);
    // Past the room made: refused.
    EXPECT_EQ(xSettings.AddButtonSettingsData(0x40), nullptr);
    Fill(xSettings.GetButtonSettingsData(0)->m_xCommands, {"Ok.First"});
    Fill(xSettings.GetButtonSettingsData(1)->m_xCommands, {"Ok.Second"});
    struct Case
    {
        unsigned int uBits;
        std::vector<std::string> axRan;
    };
    // One shared bit is enough for Execute. The second setting's key 0x30 contains both 0x10 and
    // 0x20, so 0x20 runs the second setting, 0x10 runs both in order, and 0x40 runs neither.
    for (Case const& rxCase : {Case{0x20, {"Ok.Second own"}}, Case{0x10, {"Ok.First own", "Ok.Second own"}}, Case{0x40, {}}})
    {
        g_xRan.clear();
        xSettings.Execute(rxCase.uBits, false, nullptr);
        EXPECT_EQ(g_xRan, rxCase.axRan) << rxCase.uBits;
    }
    EXPECT_EQ(xSettings.GetButtonSettingsDataFromKeyPress(0x10), xSettings.GetButtonSettingsData(0));
    EXPECT_EQ(xSettings.GetButtonSettingsDataFromKeyPress(0x30), xSettings.GetButtonSettingsData(1));
    // The lookup wants the whole key: 0x20 finds nothing although Execute would run the 0x30
    // setting for it, and 0x30 above does not stop at the first setting, which shares a bit with
    // it.
    EXPECT_EQ(xSettings.GetButtonSettingsDataFromKeyPress(0x20), nullptr);
    EXPECT_EQ(xSettings.GetButtonSettingsData(2), nullptr);
    // A fresh setting answers the accept bit.
    Tolva_GUIMenu_ButtonSettings xFresh;
    EXPECT_EQ(xFresh.m_uKeyPress, 0x10u);
    EXPECT_STREQ(Tolva_GUIMenu_ButtonSettings::GetKeyPressName(), "Accept");

    Tolva_GUIMenu_CommandManager xList;
    xList.Initialise(12);
    xList.SetActionButtonCount(3);
    // Ten is refused even though there is room for twelve, and the count stays at the 3 set before
    // instead of being cut to a limit.
    xList.SetActionButtonCount(10);
    EXPECT_EQ(xList.GetActionButtonCount(), 3u);
    EXPECT_EQ(xList.GetActionButtonCommandData(3), nullptr);
    // Never past the room made.
    Tolva_GUIMenu_CommandManager xSmall;
    xSmall.Initialise(1);
    xSmall.SetActionButtonCount(2);
    // A count of 2 with room for one is dropped as a whole: the result is 0, not 1.
    EXPECT_EQ(xSmall.GetActionButtonCount(), 0u);

    // A copy is deep: changing the source leaves it as it was.
    Tolva_GUIMenu_ButtonSettings_Manager xCopy;
    xCopy.Copy(xSettings);
    xSettings.GetButtonSettingsData(1)->m_xCommands.GetActionButtonCommandData(0)->SetName("Changed");
    g_xRan.clear();
    // Runs the setting whose source command was just renamed, so the old name here shows that the
    // copy has a command of its own.
    xCopy.Execute(0x20, false, nullptr);
    EXPECT_EQ(g_xRan, (std::vector<std::string>{"Ok.Second own"}));
}

// A flat record has one command per entry, and entries with the same key become one setting, in
// order of first appearance. A setting keeps at most nine commands and the manager at most ten
// settings.
TEST_F(GUIMenuCommandManagerTest, FlatRecordsGroupByKeyPressAndDropTheSurplus)
{
    struct Case
    {
        std::vector<unsigned int> axKeys;
        std::vector<unsigned int> axSettingKeys;
        std::vector<unsigned int> axCommandCounts;
    };
    std::vector<unsigned int> axEleven(11, 0x10);
    std::vector<unsigned int> axTwelveKeys;
    for (unsigned int u = 0; u < 12; ++u)
        axTwelveKeys.push_back(1u << u);
    // Case one joins the two 0x10 entries, giving counts 2 and 1. Case two has eleven commands on
    // one key and keeps nine. Case three has twelve different keys, 0x1 to 0x800, and loses the
    // last two, 0x400 and 0x800.
    Case const axCases[] = {
        {{0x10, 0x20, 0x10}, {0x10, 0x20}, {2, 1}},
        {axEleven, {0x10}, {9}},
        {axTwelveKeys, {1, 2, 4, 8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200}, std::vector<unsigned int>(10, 1)},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.axKeys.size());
        Bytes const xRecord = Flat(rxCase.axKeys);
        Tolva_GUIMenu_ButtonSettings_Manager xSettings;
        unsigned int uRead = 0;
        ASSERT_TRUE(Read(xRecord, xSettings, &uRead));
        // The dropped commands are still read: the next record is found.
        EXPECT_EQ(uRead + 4, xRecord.size());
        ASSERT_EQ(xSettings.GetButtonSettingsCount(), rxCase.axSettingKeys.size());
        for (unsigned int u = 0; u < rxCase.axSettingKeys.size(); ++u)
        {
            Tolva_GUIMenu_ButtonSettings const* pxSetting = xSettings.GetButtonSettingsData(u);
            EXPECT_EQ(pxSetting->m_uKeyPress, rxCase.axSettingKeys[u]);
            EXPECT_EQ(pxSetting->m_xCommands.GetActionButtonCount(), rxCase.axCommandCounts[u]);
        }
    }
    Tolva_GUIMenu_ButtonSettings_Manager xSettings;
    ASSERT_TRUE(Read(Flat({0x10, 0x20, 0x10}), xSettings));
    g_xRan.clear();
    xSettings.Execute(0x10, false, nullptr);
    // Both commands of the joined setting run in record order. Cmd.1 belongs to key 0x20 and stays
    // out.
    EXPECT_EQ(g_xRan, (std::vector<std::string>{"Cmd.0 ", "Cmd.2 "}));
}

// Settings written and read again must give the same bytes. A record that cannot be read must fail
// early where possible and leave the settings already held as they were.
TEST_F(GUIMenuCommandManagerTest, RecordsRoundTripAndDamagedOnesChangeNothing)
{
    Tolva_GUIMenu_ButtonSettings_Manager xSource;
    xSource.Initialise(2);
    xSource.AddButtonSettingsData(0x10)->SetHotLink(0xABCD);
    xSource.AddButtonSettingsData(0x24);
    Fill(xSource.GetButtonSettingsData(1)->m_xCommands, {"Ok.A", "Ok.B"});
    Bytes const xWritten = Written([&](Tolva_Chunk_Stream& rxOut) { xSource.WriteToChunkStream(rxOut); });
    Tolva_GUIMenu_ButtonSettings_Manager xRead;
    unsigned int uRead = 0;
    ASSERT_TRUE(Read(xWritten, xRead, &uRead));
    EXPECT_EQ(uRead, xWritten.size());
    EXPECT_EQ(Written([&](Tolva_Chunk_Stream& rxOut) { xRead.WriteToChunkStream(rxOut); }), xWritten);
    EXPECT_EQ(xRead.GetButtonSettingsData(0)->GetHotLink(), 0xABCDu);
    // Version 0 is the same layout.
    Bytes xVersion0 = xWritten;
    // The version word comes first with its low byte in front, so changing one byte is enough to
    // turn this into a version 0 record.
    xVersion0[0] = 0;
    Tolva_GUIMenu_ButtonSettings_Manager xOld;
    EXPECT_TRUE(Read(xVersion0, xOld));
    EXPECT_EQ(xOld.GetButtonSettingsCount(), 2u);

    struct Case
    {
        char const* szName;
        Bytes xBytes;
        unsigned int uRead; // bytes consumed by the failed read, at most
    };
    Bytes xCut = xWritten;
    // Three bytes short, so the failure comes at the end, after nearly the whole record has been
    // read. A reader that filled its target along the way would be caught here.
    xCut.resize(xCut.size() - 3);
    Bytes xNewerList = xWritten;
    // Four words come before this byte: the version, the count and two words of the first setting,
    // 16 bytes together.
    xNewerList[16] = 3; // the first setting's command list version
    // The limits show where reading has to stop: after the version word (4), after the version and
    // count (8), or after the list's version word (16 + 4 = 20). A count too large for the
    // remaining bytes, such as 0x10000000, is refused before any entry is read.
    Case const axCases[] = {
        {"newer settings", Written([](Tolva_Chunk_Stream& rxOut) { rxOut << 3u << 0u; }), 4},
        {"count past the bytes", Written([](Tolva_Chunk_Stream& rxOut) { rxOut << 2u << 0x10000000u; }), 8},
        {"flat count past the bytes", Written([](Tolva_Chunk_Stream& rxOut) { rxOut << 1u << 5u << 0x10u; }), 8},
        {"newer command list", xNewerList, 20},
        {"cut", xCut, static_cast<unsigned int>(xCut.size())},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        unsigned int uFailedAt = 0;
        EXPECT_FALSE(Read(rxCase.xBytes, xRead, &uFailedAt));
        EXPECT_LE(uFailedAt, rxCase.uRead);
        // The target still holds the settings read successfully above. It is used for every
        // damaged record in turn, so a change made by one failed read would show here.
        EXPECT_EQ(Written([&](Tolva_Chunk_Stream& rxOut) { xRead.WriteToChunkStream(rxOut); }), xWritten);
    }
}
} // namespace tolva_guimenu_command_manager_test
