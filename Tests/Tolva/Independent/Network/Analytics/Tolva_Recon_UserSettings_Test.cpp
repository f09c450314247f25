/*
 * Runs the analytics user settings against a real file in /tmp and checks both the stored bytes
 * and the values read back. The settings are static state shared by the whole process, so the
 * fixture resets them around each test and names the file again. On top of that table the tests
 * drive the user identifier, the day counts and the opt-in level. A change of level passes through
 * a pending report, and through a message box when its page exists.
 */
#include "Tests/Tolva/Independent/GUIMenu/Tolva_GUIMenu_PageRecorder.h"
#include "Tolva/Independent/Core/Tolva_ByteOrder.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_MessageBox.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_UserSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace tolva_recon_usersettings_test
{
using Settings = Tolva_Recon_UserSettings;

class Tolva_Recon_UserSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings::Test_Reset();
        m_szPath = "/tmp/tolva_recon_settings_" + std::to_string(::getpid()) + ".dat";
        // A file left by an earlier run would be loaded by Initialise() and spoil the tests that
        // expect defaults.
        std::remove(m_szPath.c_str());
        Settings::SetPath(m_szPath.c_str());
    }
    void TearDown() override
    {
        Settings::Test_Reset();
        std::remove(m_szPath.c_str());
    }
    std::vector<unsigned char> File() const
    {
        // A missing file gives an empty vector, which fails a size check before any byte is read.
        std::ifstream xIn(m_szPath, std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(xIn), {});
    }
    void WriteFile(std::vector<unsigned char> const& axBytes) const
    {
        // Opening truncates the old contents, and the stream closes on return, so a following
        // Initialise() sees the complete bytes.
        std::ofstream xOut(m_szPath, std::ios::binary);
        xOut.write(reinterpret_cast<char const*>(axBytes.data()), static_cast<std::streamsize>(axBytes.size()));
    }
    std::string m_szPath;
};

// The file is the image: version 2, capacity 100, entries in creation order
// with zero padding; it loads back the same.
TEST_F(Tolva_Recon_UserSettingsTest, TheFileIsTheImageAndLoadsBack)
{
    EXPECT_FALSE(Settings::Initialise());   // no file yet: defaults
    // The one default entry is the opt-in level, found again as the file's first entry below.
    EXPECT_EQ(Settings::GetNumberOfSettings(), 1u);
    Settings::Set(0x11111111u, 0x0102030405060708ull);
    // Incrementing a missing key creates it with the increment as its value. Default() then
    // returns the stored 5 and ignores the 9.
    Settings::Increment(0x22222222u, 5);
    EXPECT_EQ(*Settings::Default(0x22222222u, 9), 5u);
    ASSERT_TRUE(Settings::Save());
    std::vector<unsigned char> const axFile = File();
    // An 8-byte header and 100 entries of 16 bytes: 8 + 100 * 16 = 1608. Within an entry the key
    // is at 0, padding at 4 and the value at 8, so the second entry starts at 24 and its value at
    // 32.
    ASSERT_EQ(axFile.size(), 1608u);
    EXPECT_EQ(Tolva_ByteOrder::LoadLittleEndian(axFile.data(), 4), 2u);
    EXPECT_EQ(Tolva_ByteOrder::LoadLittleEndian(axFile.data() + 4, 4), 100u);
    EXPECT_EQ(Tolva_ByteOrder::LoadLittleEndian(axFile.data() + 8, 4), Tolva_Recon_UserSetting_OptOut::uUSER_SETTING_OPT_IN_LEVEL);
    EXPECT_EQ(Tolva_ByteOrder::LoadLittleEndian(axFile.data() + 16, 8), 1u);
    EXPECT_EQ(Tolva_ByteOrder::LoadLittleEndian(axFile.data() + 24, 4), 0x11111111u);
    EXPECT_EQ(Tolva_ByteOrder::LoadLittleEndian(axFile.data() + 28, 4), 0u);
    EXPECT_EQ(Tolva_ByteOrder::LoadLittleEndian(axFile.data() + 32, 8), 0x0102030405060708ull);
    // The reset empties the table in memory, so the three entries counted below can only come from
    // the file.
    Settings::Test_Reset();
    Settings::SetPath(m_szPath.c_str());
    ASSERT_TRUE(Settings::Initialise());
    EXPECT_EQ(Settings::GetNumberOfSettings(), 3u);
    EXPECT_EQ(*Settings::Get(0x22222222u), 5u);
}

// A short, older or foreign file leaves the defaults and loses nothing in memory.
TEST_F(Tolva_Recon_UserSettingsTest, ShortOrOlderFilesLeaveTheDefaults)
{
    std::vector<unsigned char> axGood(1608, 0);
    Tolva_ByteOrder::StoreLittleEndian(axGood.data(), 2u, 4);
    Tolva_ByteOrder::StoreLittleEndian(axGood.data() + 4, 100u, 4);
    Tolva_ByteOrder::StoreLittleEndian(axGood.data() + 8, 0x33333333u, 4);
    Tolva_ByteOrder::StoreLittleEndian(axGood.data() + 16, 7u, 8);
    // Each copy departs from the good image in one respect, so a refusal has a single cause:
    // version 1 in place of 2, or 1000 bytes in place of 1608.
    std::vector<unsigned char> axOld = axGood, axShort(axGood.begin(), axGood.begin() + 1000), axHugeCapacity = axGood;
    Tolva_ByteOrder::StoreLittleEndian(axOld.data(), 1u, 4);
    Tolva_ByteOrder::StoreLittleEndian(axHugeCapacity.data() + 4, 0xFFFFFFFFu, 4);
    for (auto const* paxFile : {&axOld, &axShort})
    {
        Settings::Test_Reset();
        Settings::SetPath(m_szPath.c_str());
        WriteFile(*paxFile);
        EXPECT_FALSE(Settings::Initialise());
        EXPECT_EQ(Settings::GetNumberOfSettings(), 1u);
        EXPECT_EQ(Tolva_Recon_UserSetting_OptOut::GetLevel(), 1);
    }
    Settings::Test_Reset();
    Settings::SetPath(m_szPath.c_str());
    // The capacity field does not decide the load: with the right version and length, even
    // 0xFFFFFFFF is accepted and the entry is read.
    WriteFile(axHugeCapacity);
    EXPECT_TRUE(Settings::Initialise());
    EXPECT_EQ(*Settings::Get(0x33333333u), 7u);
}

// All 100 entries in use: creation fails, and the user identifier is all ones.
TEST_F(Tolva_Recon_UserSettingsTest, AFullTableCreatesNothing)
{
    Settings::Initialise();
    // Counts entries and not passes, because a key that is already in the table is overwritten and
    // adds none.
    for (unsigned int u = 1; Settings::GetNumberOfSettings() < 100; ++u)
        Settings::Set(u, u);
    // Set() reports nothing when the table is full; the failure shows only in the null that Get()
    // and Default() return.
    Settings::Set(0x44444444u, 1);
    EXPECT_EQ(Settings::Get(0x44444444u), nullptr);
    EXPECT_EQ(Settings::Default(0x44444444u, 1), nullptr);
    EXPECT_EQ(Tolva_Recon_UserSetting_UserID::Get(), ~0ull);
    // The retention entries find no room either, so the count of days reads as all ones.
    Tolva_Recon_UserSetting_Retention::RecordBoot(1000);
    EXPECT_EQ(Tolva_Recon_UserSetting_Retention::GetDaysEverPlayed(), 0xFFFFFFFFu);
}

// Day counts: two starts on one day, the next day, three days after the first.
TEST_F(Tolva_Recon_UserSettingsTest, RetentionCountsDays)
{
    Settings::Initialise();
    uint64_t const ulDay = Tolva_Recon_UserSetting_Retention::kulDayMs;
    // One second into day 19000, so the second step, an hour later, is still on the same day.
    uint64_t const ulFirst = 19000 * ulDay + 1000;
    struct Step
    {
        uint64_t ulNow;
        unsigned int uSince, uEver;
    };
    // The steps build on one another without a reset. Day 2 is skipped, so the start on day 3
    // raises the days played from 2 to 3. The last step sets the clock back to day 2: the days
    // since the first start follow it down to 2, but no further day is counted.
    Step const aSteps[] = {
        {ulFirst, 0, 1}, {ulFirst + 3600000, 0, 1}, {ulFirst + ulDay, 1, 2}, {ulFirst + 3 * ulDay, 3, 3}, {ulFirst + 2 * ulDay, 2, 3},
    };
    for (Step const& xStep : aSteps)
    {
        Tolva_Recon_UserSetting_Retention::RecordBoot(xStep.ulNow);
        EXPECT_EQ(Tolva_Recon_UserSetting_Retention::GetDaysSinceFirstPlayed(), xStep.uSince);
        EXPECT_EQ(Tolva_Recon_UserSetting_Retention::GetDaysEverPlayed(), xStep.uEver);
    }
}

// The opt-out event goes out once, however often the settings are applied
// and the level changed again; setting the same level marks nothing.
TEST_F(Tolva_Recon_UserSettingsTest, OptOutIsReportedOnce)
{
    Settings::Initialise();
    Tolva_Recon_UserSetting_OptOut::SetNewOptInLevel(1);
    EXPECT_FALSE(Tolva_Recon_UserSetting_OptOut::IsOptOutReportPending());
    // The counter is static and may already have been raised, so the checks compare with this
    // starting value.
    unsigned int const uReports = Tolva_Recon::s_uStubReportCount;
    // No message-box page is loaded here, so the level changes at once.
    Tolva_Recon_UserSetting_OptOut::ToggleOptedIntoLevel();
    EXPECT_EQ(Tolva_Recon_UserSetting_OptOut::GetLevel(), 0);
    EXPECT_TRUE(Tolva_Recon_UserSetting_OptOut::IsOptOutReportPending());
    Tolva_Recon_UserSetting_OptOut::ApplyOptInSettings();
    Tolva_Recon_UserSetting_OptOut::ApplyOptInSettings();
    EXPECT_EQ(Tolva_Recon::s_uStubReportCount, uReports + 1);
    // Back in and out again: the level is 0 once more, but the report already sent is not
    // repeated.
    Tolva_Recon_UserSetting_OptOut::ToggleOptedIntoLevel();
    Tolva_Recon_UserSetting_OptOut::ToggleOptedIntoLevel();
    Tolva_Recon_UserSetting_OptOut::ApplyOptInSettings();
    EXPECT_EQ(Tolva_Recon::s_uStubReportCount, uReports + 1);
    EXPECT_FALSE(Tolva_Recon_UserSetting_OptOut::SetOptedIntoLevel(2));
    // The stored level is 0 at this point, yet while the option is unavailable it reads as 1.
    Tolva_Recon_UserSetting_OptOut::SetAvailable(false);
    EXPECT_EQ(Tolva_Recon_UserSetting_OptOut::GetLevel(), 1);
}

// With the message-box page loaded, opting out asks first: the level holds
// until the box is confirmed, a cancel keeps it, and opting back in needs
// no box.
TEST_F(Tolva_Recon_UserSettingsTest, OptingOutWaitsForTheConfirmationBox)
{
    Tolva_CommandConsole::EarlyInitialise();
    Tolva_GUIMenu_MessageBox_System::Test_Reset();
    Tolva_GUIMenu_PageRecorder xPages;
    // Listing the page's hash as existing is what makes the opt-out ask; without it the toggle
    // acts at once, as in the test before.
    xPages.m_xExisting.insert(Tolva_GUIMenu_MessageBox_System::GetMessageBoxPageHash());
    Settings::Initialise();
    Tolva_Recon_UserSetting_OptOut::SetNewOptInLevel(1);
    // A reference to the live list, so the sizes below follow each box as it opens and closes. An
    // element may be used only while its box is open.
    auto const& rxOpen = Tolva_GUIMenu_MessageBox_System::GetActiveList();

    Tolva_Recon_UserSetting_OptOut::ToggleOptedIntoLevel();
    ASSERT_EQ(rxOpen.size(), 1u);
    EXPECT_EQ(rxOpen[0]->GetFlags(), 8u);
    EXPECT_EQ(rxOpen[0]->GetPriority(), 2);
    EXPECT_EQ(rxOpen[0]->GetTextId(), 0x8B597327u);
    EXPECT_EQ(rxOpen[0]->GetTextPage(), 0x0033155Fu);
    // While the box is open neither the level nor the pending report has changed.
    EXPECT_EQ(Tolva_Recon_UserSetting_OptOut::GetLevel(), 1);
    EXPECT_FALSE(Tolva_Recon_UserSetting_OptOut::IsOptOutReportPending());
    Tolva_GUIMenu_MessageBox_System::AcceptCancel();
    EXPECT_TRUE(rxOpen.empty());
    EXPECT_EQ(Tolva_Recon_UserSetting_OptOut::GetLevel(), 1);

    // The cancelled box is gone, so a second attempt has to open a new one.
    Tolva_Recon_UserSetting_OptOut::ToggleOptedIntoLevel();
    ASSERT_EQ(rxOpen.size(), 1u);
    Tolva_GUIMenu_MessageBox_System::AcceptOK();
    EXPECT_TRUE(rxOpen.empty());
    EXPECT_EQ(Tolva_Recon_UserSetting_OptOut::GetLevel(), 0);
    EXPECT_TRUE(Tolva_Recon_UserSetting_OptOut::IsOptOutReportPending());

    // Opting back in also withdraws the pending report. ApplyOptInSettings() has not run since the
    // box was confirmed, so that opt-out is never sent.
    Tolva_Recon_UserSetting_OptOut::ToggleOptedIntoLevel();
    EXPECT_TRUE(rxOpen.empty());
    EXPECT_EQ(Tolva_Recon_UserSetting_OptOut::GetLevel(), 1);
    EXPECT_FALSE(Tolva_Recon_UserSetting_OptOut::IsOptOutReportPending());
    Tolva_GUIMenu_MessageBox_System::Test_Reset();
}
} // namespace tolva_recon_usersettings_test
