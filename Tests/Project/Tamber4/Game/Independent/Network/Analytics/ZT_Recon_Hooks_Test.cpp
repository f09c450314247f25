/*
 * Checks the game's side of the recon hooks by looking at the raw bytes they write. A test puts
 * known values into the player profile or names a way of killing, lets the hook fill a report that
 * goes through a UBJSON writer into a stack buffer, and then finds fields by their key hash. The
 * profile is static and shared between tests, so its settings are saved first and put back
 * afterwards. The play-time getters write no report; they are compared directly with statistics
 * set through the stat tracker, which must be started first.
 */
#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_ProfileSettings.h"
#include "Tests/Project/Shared/Independent/StatTracker/Shared_StatTracker_TestFixture.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_UserSettings.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

namespace zt_recon_hooks_test
{
// The value byte written after a field's key hash, or -1 without the field.
int ValueAfter(std::string const& szBytes, Tolva_Recon_Identifier const& rxId, unsigned int uOffset)
{
    // Copied out in the machine's own byte order, so the search relies on the writer storing the
    // hash the same way.
    uint32_t const uKey = rxId.uValue;
    std::string const szKey = std::string(1, char(155)) + std::string(reinterpret_cast<char const*>(&uKey), 4);
    size_t const p = szBytes.find(szKey);
    // The marker byte and the hash take five bytes, so offset 0 is the byte right after the key
    // and offset 1 the one after that. The unsigned cast keeps bytes above 127 positive, leaving
    // -1 to mean a missing field.
    return p == std::string::npos ? -1 : static_cast<unsigned char>(szBytes[p + 5 + uOffset]);
}

// The profile report: volumes as truncated percent (0.555 is 55), an audio
// option past the last reports unknown, the build and configuration.
TEST(ZT_Recon_Hooks, TheProfileReportsVolumesAndTheAudioOption)
{
    ZT_PlayerProfile& rxProfile = ZT_Player::s_xPlayerProfile;
    // A full copy, taken before the first change; each pass starts from it, so nothing but the
    // volume and the option differs.
    ZT_SoundSettings const xSaved = rxProfile.GetSoundSettings();
    for (int iOption : {1, 3})
    {
        ZT_SoundSettings xSound = xSaved;
        // Chosen to tell truncation from rounding: 55.5 percent must come out as 55, where
        // rounding would give 56.
        xSound.m_fMasterVolume = 0.555f;
        xSound.m_iAudioOption = iOption;
        rxProfile.SetSoundSettings(xSound);
        char acBytes[512];
        // Buffer, writer and report are built in this order because each takes the address of the
        // one before it.
        Tolva_Data_Buffer xBuffer(acBytes, sizeof acBytes, 0);
        Tolva_UBJSON_Writer xWriter(&xBuffer);
        Tolva_Recon_Report xReport(&xWriter);
        Tolva_Recon_Base::Project_LoadProfile(xReport);
        EXPECT_EQ(xReport.GetErrorCount(), 0u);
        // The length is passed explicitly because the output is binary, and a zero byte would
        // otherwise end the string early.
        std::string const szBytes(acBytes, xBuffer.GetNumBytesWritten());
        EXPECT_EQ(ValueAfter(szBytes, ZT_Recon_Param::xOPTION_AUDIO_VOLUME_MASTER_MIXER, 1), 55);
        uint32_t const uExpected = iOption == 1 ? ZT_Recon_Value::xAUDIO_OPTION_TV_SPEAKERS.uValue : Tolva_Recon_Value::xUNKNOWN.uValue;
        std::string const szOption = std::string(reinterpret_cast<char const*>(&uExpected), 4);
        EXPECT_NE(szBytes.find(szOption), std::string::npos);
    }
    // The loop uses EXPECT rather than ASSERT, so this restore is reached even after a mismatch.
    rxProfile.SetSoundSettings(xSaved);
    EXPECT_STREQ(Tolva_Recon_Base::Project_GetBuild(), "1.6.0");
    // Compares addresses: the hook must return the shared identifier object itself, not an equal
    // copy.
    EXPECT_EQ(&Tolva_Recon_Base::Project_GetConfiguration(), &Tolva_Recon_Value::xCONFIGURATION_SUBMISSION);
    // Looked up before the reset below, so it sees the user settings as the profile reports left
    // them.
    EXPECT_NE(Tolva_Recon_UserSettings::Get(0x5E79295Bu), nullptr);
    Tolva_Recon_UserSettings::Test_Reset();
}
// The cutscene's target-kill report names the way of the kill from the
// downloadable mission's table by the cutscene's name for it; anything
// else (or nothing) is unknown. No player info: no actor fields.
TEST(ZT_Recon_Hooks, TheTargetKillReportNamesTheWayOfTheKill)
{
    struct Case
    {
        char const* szWay;
        Tolva_Recon_Identifier const* pxExpected;
    };
    // Samples the table at indices 0, 3, 5 and 9 rather than walking it; the last two rows cover a
    // name that isn't in it and no name at all.
    Case const aCases[] = {
        {"SeaMine", ZT_Recon_Value::apxTargetKillIdentifiers[0]},
        {"OutroBaseDestruction", ZT_Recon_Value::apxTargetKillIdentifiers[3]},
        {"Torpedo", ZT_Recon_Value::apxTargetKillIdentifiers[5]},
        {"VentKill4", ZT_Recon_Value::apxTargetKillIdentifiers[9]},
        {"Drowned", &Tolva_Recon_Value::xUNKNOWN},
        {nullptr, &Tolva_Recon_Value::xUNKNOWN},
    };
    for (Case const& rxCase : aCases)
    {
        SCOPED_TRACE(rxCase.szWay ? rxCase.szWay : "null");
        char acBytes[256];
        Tolva_Data_Buffer xBuffer(acBytes, sizeof acBytes, 0);
        Tolva_UBJSON_Writer xWriter(&xBuffer);
        Tolva_Recon_Report xReport(&xWriter);
        ZT_Cutscene_Neighbours::FillTargetKillReport(xReport, rxCase.szWay);
        EXPECT_EQ(xReport.GetErrorCount(), 0u);
        uint32_t const uKey = ZT_Recon_Param::xDAMAGE_TYPE.uValue, uValue = rxCase.pxExpected->uValue;
        std::string const szBytes(acBytes, xBuffer.GetNumBytesWritten());
        std::string const szKey = std::string(1, char(155)) + std::string(reinterpret_cast<char const*>(&uKey), 4);
        // Position 0 means that nothing is written ahead of the damage type, which is how the
        // missing actor fields show.
        ASSERT_EQ(szBytes.find(szKey), 0u);
        // Bytes 0 to 4 are the marker and key, byte 5 is skipped, and the value starts at 6. Since
        // substr runs to the end, the match also proves that nothing follows: the report is
        // exactly ten bytes.
        EXPECT_EQ(szBytes.substr(6), std::string(reinterpret_cast<char const*>(&uValue), 4));
    }
    EXPECT_EQ(ZT_Recon_Event::xTARGET_KILL.uValue, Tolva_Recon_Identifier::ValueOf("TargetKill"));
}

// The twelve downloadable-content packs follow the naming rule and differ.
TEST(ZT_Recon_Hooks, TheDownloadableContentPacksAreTwelveDistinctValues)
{
    // The index is the pack number less one, so these two lines pin both ends of the array, each
    // with a different spelling of the name.
    EXPECT_EQ(ZT_Recon_Value::apxDLCIdentifiers[0]->uValue, Tolva_Recon_Identifier::ValueOf("DLCPack01"));
    EXPECT_EQ(ZT_Recon_Value::apxDLCIdentifiers[11]->uValue, Tolva_Recon_Identifier::ValueOf("dlc_pack_12"));
    // Starting v at u + 1 compares each pair once, 66 in all, and keeps a pack from being compared
    // with itself.
    for (unsigned int u = 0; u < 12; ++u)
        for (unsigned int v = u + 1; v < 12; ++v)
            EXPECT_NE(ZT_Recon_Value::apxDLCIdentifiers[u]->uValue, ZT_Recon_Value::apxDLCIdentifiers[v]->uValue) << u << " " << v;
}
// The float written after a field's key, or NaN without the field.
float FloatAfter(std::string const& szBytes, Tolva_Recon_Identifier const& rxId)
{
    uint32_t const uKey = rxId.uValue;
    std::string const szKey = std::string(1, char(155)) + std::string(reinterpret_cast<char const*>(&uKey), 4);
    size_t const p = szBytes.find(szKey);
    // A float field takes ten bytes: five for marker and key, one skipped, four for the value. NaN
    // equals nothing, itself included, so a missing or cut-off field fails an EXPECT_EQ.
    if (p == std::string::npos || p + 10 > szBytes.size())
        return std::nanf("");
    uint32_t uBits = 0;
    // Puts the value together low byte first: 0.25f is 0x3E800000 and is read from the bytes 00 00
    // 80 3E.
    for (unsigned int i = 0; i < 4; ++i)
        uBits |= static_cast<uint32_t>(static_cast<unsigned char>(szBytes[p + 6 + i])) << (8 * i);
    float fValue;
    // Copying the bits avoids reading an integer through a float pointer, which the language
    // doesn't allow.
    std::memcpy(&fValue, &uBits, 4);
    return fValue;
}

// The profile report opens with the HUD position, horizontal then vertical.
TEST(ZT_Recon_Hooks, TheProfileReportOpensWithTheHUDPosition)
{
    ZT_PlayerProfile& rxProfile = ZT_Player::s_xPlayerProfile;
    ZT_Platform_DisplaySettings const xSaved = rxProfile.GetDisplaySettings();
    ZT_Platform_DisplaySettings xDisplay = xSaved;
    // The two positions differ in size and sign, so swapped fields are caught, and both are exact
    // in binary, so they can be compared for equality.
    xDisplay.m_fHUDHorizontalPosition = 0.25f;
    xDisplay.m_fHUDVerticalPosition = -0.75f;
    rxProfile.SetDisplaySettings(xDisplay);
    char acBytes[512];
    Tolva_Data_Buffer xBuffer(acBytes, sizeof acBytes, 0);
    Tolva_UBJSON_Writer xWriter(&xBuffer);
    Tolva_Recon_Report xReport(&xWriter);
    Tolva_Recon_Base::Project_LoadProfile(xReport);
    // Restored before any check, because the ASSERT below may leave the test early.
    rxProfile.SetDisplaySettings(xSaved);
    Tolva_Recon_UserSettings::Test_Reset();
    std::string const szBytes(acBytes, xBuffer.GetNumBytesWritten());
    uint32_t const uFirst = ZT_Recon_Param::xOPTION_HUD_HORIZONTAL_POSITION.uValue;
    uint32_t const uSecond = ZT_Recon_Param::xOPTION_HUD_VERTICAL_POSITION.uValue;
    // Two ten-byte fields. The first key lies at bytes 1 to 4 and the second at 11 to 14, each
    // after its marker, so the substr calls below stay in range.
    ASSERT_GE(szBytes.size(), 20u);
    EXPECT_EQ(szBytes.substr(1, 4), std::string(reinterpret_cast<char const*>(&uFirst), 4));
    EXPECT_EQ(szBytes.substr(11, 4), std::string(reinterpret_cast<char const*>(&uSecond), 4));
    EXPECT_EQ(FloatAfter(szBytes, ZT_Recon_Param::xOPTION_HUD_HORIZONTAL_POSITION), 0.25f);
    EXPECT_EQ(FloatAfter(szBytes, ZT_Recon_Param::xOPTION_HUD_VERTICAL_POSITION), -0.75f);
}

// The linear-level play times come from the current and the total play-time
// statistics; without the statistics, or with a value that is not a float,
// both are 0 (and the session layer then leaves them out).
class ZT_Recon_HooksStatsTest : public shared_stattracker_testfixture::StatTrackerFixture
{
protected:
    static constexpr unsigned int kuCurrent = 0xD749B652u;
    static constexpr unsigned int kuTotal = 0x83601C8Eu;
    void AddStat(unsigned int uHash)
    {
        // Handed over to the type's blueprint map at the end and not deleted here.
        Tolva_Blueprint* pxBlueprint = new Tolva_Blueprint();
        pxBlueprint->SetHashIDs(uHash, shared_stattracker_testfixture::H("base"));
        pxBlueprint->AddParameter(shared_stattracker_testfixture::H("Enabled"), shared_stattracker_testfixture::ToValue(true));
        pxBlueprint->AddParameter(shared_stattracker_testfixture::H("Event"), shared_stattracker_testfixture::ToValue(41));
        // Both statistics get a current and a total tracking entry, though the test sets kuCurrent
        // in the current scope and kuTotal in the total one.
        pxBlueprint->AddParameter(shared_stattracker_testfixture::H("TrackingType.Current"), shared_stattracker_testfixture::ToValue(0));
        pxBlueprint->AddParameter(shared_stattracker_testfixture::H("TrackingType.Total"), shared_stattracker_testfixture::ToValue(0));
        m_pxType->GetBlueprints().Insert(uHash, pxBlueprint);
    }
    template <typename T>
    static void Set(unsigned int uHash, T xValue, int iScope)
    {
        // The stored type follows T, so the literal matters: 12.5f is stored as a float, a plain 7
        // as an int.
        Tolva_Value xSet;
        xSet.SetValue(xValue);
        Shared_StatTracker::SetStatistic(uHash, xSet, iScope);
    }
};

TEST_F(ZT_Recon_HooksStatsTest, LinearLevelTimesAreThePlayTimeStatistics)
{
    Start();
    EXPECT_EQ(Tolva_Recon_Base::Project_GetTimePlayedLinearLevel(), 0.0f);
    EXPECT_EQ(Tolva_Recon_Base::Project_GetTimePlayedLinearLevelCumulative(), 0.0f);
    // The blueprints are added between Shutdown and the next Start, so the restarted tracker finds
    // them in place.
    Shared_StatTracker::Shutdown();
    AddStat(kuCurrent);
    AddStat(kuTotal);
    Start();
    Set(kuCurrent, 12.5f, ESTATTRACKING_VALUETYPE_CURRENT);
    Set(kuTotal, 40.25f, ESTATTRACKING_VALUETYPE_TOTAL);
    EXPECT_EQ(Tolva_Recon_Base::Project_GetTimePlayedLinearLevel(), 12.5f);
    EXPECT_EQ(Tolva_Recon_Base::Project_GetTimePlayedLinearLevelCumulative(), 40.25f);
    // An int must read as 0, neither converted to 7.0 nor left at the earlier 12.5.
    Set(kuCurrent, 7, ESTATTRACKING_VALUETYPE_CURRENT);
    Set(kuTotal, 9, ESTATTRACKING_VALUETYPE_TOTAL);
    EXPECT_EQ(Tolva_Recon_Base::Project_GetTimePlayedLinearLevel(), 0.0f);
    EXPECT_EQ(Tolva_Recon_Base::Project_GetTimePlayedLinearLevelCumulative(), 0.0f);
}
} // namespace zt_recon_hooks_test
