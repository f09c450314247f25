#include "Project/Tamber4/Game/Independent/Cutscene/ZT_Cutscene_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Network/Analytics/ZT_Recon.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_ProfileSettings.h"
#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Base.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Identifiers.h"
#include "Tolva/Independent/Network/Analytics/Tolva_Recon_UserSettings.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"

#include <gtest/gtest.h>

#include <string>

namespace zt_recon_hooks_test
{
// The value byte written after a field's key hash, or -1 without the field.
int ValueAfter(std::string const& szBytes, Tolva_Recon_Identifier const& rxId, unsigned int uOffset)
{
    uint32_t const uKey = rxId.uValue;
    std::string const szKey = std::string(1, char(155)) + std::string(reinterpret_cast<char const*>(&uKey), 4);
    size_t const p = szBytes.find(szKey);
    return p == std::string::npos ? -1 : static_cast<unsigned char>(szBytes[p + 5 + uOffset]);
}

// The profile report: volumes as truncated percent (0.555 is 55), an audio
// option past the last reports unknown, the build and configuration.
TEST(ZT_Recon_Hooks, TheProfileReportsVolumesAndTheAudioOption)
{
    ZT_PlayerProfile& rxProfile = ZT_Player::s_xPlayerProfile;
    ZT_SoundSettings const xSaved = rxProfile.GetSoundSettings();
    for (int iOption : {1, 3})
    {
        ZT_SoundSettings xSound = xSaved;
        xSound.m_fMasterVolume = 0.555f;
        xSound.m_iAudioOption = iOption;
        rxProfile.SetSoundSettings(xSound);
        char acBytes[512];
        Tolva_Data_Buffer xBuffer(acBytes, sizeof acBytes, 0);
        Tolva_UBJSON_Writer xWriter(&xBuffer);
        Tolva_Recon_Report xReport(&xWriter);
        Tolva_Recon_Base::Project_LoadProfile(xReport);
        EXPECT_EQ(xReport.GetErrorCount(), 0u);
        std::string const szBytes(acBytes, xBuffer.GetNumBytesWritten());
        EXPECT_EQ(ValueAfter(szBytes, ZT_Recon_Param::xOPTION_AUDIO_VOLUME_MASTER_MIXER, 1), 55);
        uint32_t const uExpected = iOption == 1 ? ZT_Recon_Value::xAUDIO_OPTION_TV_SPEAKERS.uValue : Tolva_Recon_Value::xUNKNOWN.uValue;
        std::string const szOption = std::string(reinterpret_cast<char const*>(&uExpected), 4);
        EXPECT_NE(szBytes.find(szOption), std::string::npos);
    }
    rxProfile.SetSoundSettings(xSaved);
    EXPECT_STREQ(Tolva_Recon_Base::Project_GetBuild(), "1.6.0");
    EXPECT_EQ(&Tolva_Recon_Base::Project_GetConfiguration(), &Tolva_Recon_Value::xCONFIGURATION_SUBMISSION);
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
        ASSERT_EQ(szBytes.find(szKey), 0u);
        EXPECT_EQ(szBytes.substr(6), std::string(reinterpret_cast<char const*>(&uValue), 4));
    }
    EXPECT_EQ(ZT_Recon_Event::xTARGET_KILL.uValue, Tolva_Recon_Identifier::ValueOf("TargetKill"));
}
} // namespace zt_recon_hooks_test
