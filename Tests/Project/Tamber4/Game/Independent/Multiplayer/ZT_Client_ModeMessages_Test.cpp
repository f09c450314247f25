// The client's wave and survival-event messages drive the current mode's
// music (its wave automation, wave-end trigger and survival-event
// triggers, read from the mode's blueprint) and a wave's end the wave's
// survival bonuses; by default the music reaches the dynamic music system.
// The radar ping message enables the mode's radar ping, which the radar's
// default answers read with the radar-threats server setting.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Sound/Tolva_DMS_Automation.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace zt_client_mode_messages_test
{
constexpr unsigned int kuAutomation = 0xA0u, kuWaveEnd = 0xE0u, kuNotice = 0x4Au, kuFailed = 0x4Bu, kuCompleted = 0x4Cu;

// Records the music and statistics steps as "begin A0", "stop", "fire E0",
// "bonus", in order.
class RecordingNeighbours : public ZT_Client_Neighbours
{
public:
    std::string m_xCalls;
    bool IsPureClient() const override { return true; }
    void BeginMusicAutomation(unsigned int uHash) override { Note("begin", uHash); }
    void StopMusicAutomation() override { Note("stop", 0); }
    void ActivateMusicTrigger(unsigned int uHash) override { Note("fire", uHash); }
    void ApplyWaveSurvivalBonuses() override { Note("bonus", 0); }

private:
    void Note(char const* szWhat, unsigned int uHash)
    {
        char acLine[32];
        std::snprintf(acLine, sizeof acLine, uHash ? "%s %X;" : "%s;", szWhat, uHash);
        m_xCalls += acLine;
    }
};

class ZT_ClientModeMessagesTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_GameMode_System::Test_Reset();
        m_xWasGame = ZT_Settings::s_xGame;
        ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    }
    void TearDown() override
    {
        ZT_Client_Neighbours::Install(nullptr);
        ZT_Settings::s_xGame = m_xWasGame;
        ZT_GameMode_System::Shutdown();
        ZT_GameMode_System::Test_Reset();
        Tolva_Blueprint_System::Shutdown();
        Fixture::TearDown();
    }
    // The survival mode's blueprint names every music hash (read when the
    // modes initialise).
    static void AddSurvivalMusic()
    {
        using namespace ZT_TestBlueprints;
        Tolva_Blueprint& rxMode = Add(ZT_GameMode::kuBlueprintType, ZT_GameMode_System::GetGameModeBPHash(GAMEMODE_SURVIVAL));
        Set(rxMode, "MusicWaveAutomation", kuAutomation);
        Set(rxMode, "MusicWaveEnd", kuWaveEnd);
        Set(rxMode, "MusicSurvivalNotice", kuNotice);
        Set(rxMode, "MusicSurvivalFailed", kuFailed);
        Set(rxMode, "MusicSurvivalCompleted", kuCompleted);
    }
    static void GiveSurvivalMusic()
    {
        AddSurvivalMusic();
        ZT_GameMode_System::Initialise();
    }
    static bool Deliver(unsigned short usID, unsigned char ucWave = 0)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.uEntityGuid = 2001;
        xMessage.pData = usID == ZT_Client::kusMsgWaveStarted || usID == ZT_Client::kusMsgWaveEnding ? &ucWave : nullptr;
        xMessage.uDataSize = xMessage.pData ? 1 : 0;
        return ZT_Client::MessageHandler(&xMessage);
    }

    ZT_Game_Settings m_xWasGame;
};

// Each message's music and bonus steps, with the mode's music and without.
TEST_F(ZT_ClientModeMessagesTest, WaveAndSurvivalMessagesDriveTheModesMusic)
{
    struct Case
    {
        bool bMusic;
        unsigned short usID;
        char const* szCalls;
    };
    Case const axCases[] = {
        {true, ZT_Client::kusMsgWaveStarted, "begin A0;"},
        {true, ZT_Client::kusMsgWaveEnding, "stop;fire E0;bonus;"},
        {true, ZT_Client::kusMsgSurvivalNotice, "fire 4A;"},
        {true, ZT_Client::kusMsgSurvivalFailed, "fire 4B;"},
        {true, ZT_Client::kusMsgSurvivalCompleted, "fire 4C;"},
        {true, ZT_Client::kusMsgRoundStart, ""},
        // No music named: the level's own automation is left running and
        // the wave's bonuses are still applied.
        {false, ZT_Client::kusMsgWaveStarted, ""},
        {false, ZT_Client::kusMsgWaveEnding, "bonus;"},
        {false, ZT_Client::kusMsgSurvivalFailed, ""},
    };
    AddSurvivalMusic();
    for (Case const& rxCase : axCases)
    {
        ZT_GameMode_System::Shutdown(); // the built-in rules: no music
        if (rxCase.bMusic)
            ZT_GameMode_System::Initialise();
        RecordingNeighbours xN;
        ZT_Client_Neighbours::Install(&xN);
        EXPECT_TRUE(Deliver(rxCase.usID, 3));
        EXPECT_EQ(rxCase.szCalls, xN.m_xCalls) << std::hex << rxCase.usID << " music " << rxCase.bMusic;
        ZT_Client_Neighbours::Install(nullptr);
    }
}

// Another event names no music, and no mode (an unknown mode number) does nothing.
TEST_F(ZT_ClientModeMessagesTest, OnlyTheSurvivalEventsOfAKnownModeFireMusic)
{
    GiveSurvivalMusic();
    RecordingNeighbours xN;
    xN.FireMusicTrigger(ZT_Client::kusMsgWaveStarted);
    xN.FireMusicTrigger(0x814D);
    ZT_Settings::SetGameMode(GAMEMODE_COUNT + 3);
    xN.FireMusicTrigger(ZT_Client::kusMsgSurvivalFailed);
    xN.WaveStarted(2);
    xN.WaveEnded(2);
    EXPECT_EQ("", xN.m_xCalls);
}

// By default a wave runs the mode's automation preset and its end fires
// the wave-end trigger in the dynamic music system.
TEST_F(ZT_ClientModeMessagesTest, TheDefaultMusicIsTheDynamicMusicSystems)
{
    GiveSurvivalMusic();
    Tolva_Dynamic_Music_System::Initialise();
    Tolva_Dynamic_Music_System::CreateNewTriggerData()->m_uNameHash = kuWaveEnd;
    Tolva_Dynamic_Music_System::CreateNewTriggerData()->m_uNameHash = kuFailed;
    Tolva_DMS_Automation::AddPreset(kuAutomation, std::make_unique<Tolva_DMS_Automation_Preset>());

    EXPECT_TRUE(Deliver(ZT_Client::kusMsgWaveStarted, 1));
    EXPECT_EQ(kuAutomation, Tolva_DMS_Automation::s_uActivePreset);
    EXPECT_FALSE(Tolva_Dynamic_Music_System::IsTriggerActive(kuWaveEnd));
    EXPECT_TRUE(Deliver(ZT_Client::kusMsgWaveEnding, 1));
    EXPECT_EQ(0u, Tolva_DMS_Automation::s_uActivePreset);
    EXPECT_TRUE(Tolva_Dynamic_Music_System::IsTriggerActive(kuWaveEnd));
    EXPECT_TRUE(Deliver(ZT_Client::kusMsgSurvivalFailed));
    EXPECT_TRUE(Tolva_Dynamic_Music_System::IsTriggerActive(kuFailed));

    Tolva_DMS_Automation::Shutdown();
    Tolva_Dynamic_Music_System::Shutdown();
}

// The ping pings only in a mode whose rules have it, once enabled, until the
// next play begins; the radar's default reads it and the server switch.
TEST_F(ZT_ClientModeMessagesTest, TheRadarPingMessageEnablesTheModesPing)
{
    using namespace ZT_TestBlueprints;
    Set(Add(ZT_GameMode::kuBlueprintType, ZT_GameMode_System::GetGameModeBPHash(GAMEMODE_CAPTURE_THE_FLAG)), "RadarPing", false);
    ZT_GameMode_System::Initialise();
    struct Case
    {
        unsigned int uMode;
        bool bPings;
    };
    Case const axCases[] = {{GAMEMODE_TEAM_DEATHMATCH, true},
                            {GAMEMODE_SURVIVAL, false},
                            {GAMEMODE_CAPTURE_THE_FLAG, false}, // its blueprint turns the rule off
                            {GAMEMODE_COUNT + 1, false}};
    ZT_Actor_Map_Neighbours const xMap;
    for (Case const& rxCase : axCases)
    {
        ZT_Settings::SetGameMode(rxCase.uMode);
        EXPECT_FALSE(xMap.IsRadarPinging()) << rxCase.uMode;
        EXPECT_TRUE(Deliver(0x811C));
        EXPECT_EQ(rxCase.bPings, xMap.IsRadarPinging()) << rxCase.uMode;
        if (ZT_GameMode* const pxMode = ZT_GameMode_System::GetGameMode(rxCase.uMode))
        {
            pxMode->OnPlayBegin(); // a new level's play clears it
            EXPECT_FALSE(pxMode->RadarPingTimerShouldPing()) << rxCase.uMode;
        }
    }
    ZT_Settings::s_xGame.m_bRadarThreats = false;
    EXPECT_FALSE(xMap.AreRadarThreatsShown());
    ZT_Settings::s_xGame.m_bRadarThreats = true;
    EXPECT_TRUE(xMap.AreRadarThreatsShown());
}
} // namespace zt_client_mode_messages_test
