/*
 * Checks that the game settings reset to known defaults, survive the trip through a lobby record,
 * and are held within bounds when a peer's record is read. ToLobbyData packs the settings into the
 * lobby's binary data, WriteToBytes and ReadFromBytes carry that as raw bytes, and FromBinaryData
 * or FromLobbyData unpacks it. The last test covers the separate network session block, which is
 * filled from ZT_Settings. Several tests write the static ZT_Settings state, which the fixture
 * resets around each of them.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ZT_Game_Settings_Test
{
// Reading a record or setting a difficulty can change ZT_Settings' statics, such as
// s_uLowestSessionDifficulty. Resetting before and after keeps one test's values out of the next.
class ZT_Game_SettingsFixture : public testing::Test
{
protected:
    void SetUp() override { ZT_Settings::Test_Reset(); }
    void TearDown() override { ZT_Settings::Test_Reset(); }
};

// Settings with every carried field away from its default.
ZT_Game_Settings MakeHostSettings()
{
    ZT_Game_Settings xHost;
    xHost.ResetForAMP();
    xHost.m_uGameMode = GAMEMODE_DEATHMATCH;
    xHost.m_uLevelHash = 0x1234u;
    xHost.m_uPresetHash = 0xABCDu;
    // The numbers from here on stay inside the limits that reading a record enforces, for example
    // 6 players of at most 8 and a score limit of 999999 under 1000000. Clamping therefore can't
    // alter them in the round trip.
    xHost.m_uMaxPlayers = 6;
    xHost.m_bBulletCam = false;
    xHost.m_bTNT = false;
    xHost.m_bOneShotKills = true;
    xHost.m_bFixedFlags = true;
    xHost.m_bSideSwapping = false;
    xHost.m_bClassicAMPScoring = true;
    xHost.m_uSpawnProtectionTime = 9;
    xHost.m_uPlayerHealth = 3;
    xHost.m_uAmmoCount = 2;
    xHost.m_uMaxNoOfLives = 7;
    xHost.m_uWindStrength = 2;
    xHost.m_uScoreLimit = 999999;
    xHost.m_uTimeLimitMins = 45;
    xHost.m_uRespawnTimeSecs = 17;
    xHost.m_uWarmupTimeSecs = 29;
    return xHost;
}

TEST_F(ZT_Game_SettingsFixture, ResetsGiveTheirDefaults)
{
    // A newly constructed object differs from one reset for play: its time limit is 0 and its wind
    // strength 0xFFFFFFFF, which ResetForAMP turns into 20 and 1.
    ZT_Game_Settings xSettings;
    EXPECT_TRUE(xSettings.m_bConstructed);
    EXPECT_EQ(xSettings.m_uGameMode, 16u);
    EXPECT_EQ(xSettings.m_uWindStrength, 0xFFFFFFFFu);
    EXPECT_EQ(xSettings.m_uTimeLimitMins, 0u);
    EXPECT_STREQ(xSettings.m_awcLobbyName, L"Description");

    xSettings.m_bUseRounds = true;
    xSettings.ResetForAMP();
    EXPECT_EQ(xSettings.m_uGameMode, ZT_Game_Settings::s_uDefaultMPGameMode);
    EXPECT_EQ(xSettings.m_uTimeLimitMins, 20u);
    EXPECT_EQ(xSettings.m_uWarmupTimeSecs, 8u);
    EXPECT_EQ(xSettings.m_uWindStrength, 1u);
    EXPECT_TRUE(xSettings.m_bForceRespawn);
    EXPECT_EQ(xSettings.GetDifficulty().GetDifficultyHashID(), ZT_Difficulty::kuMedium);

    // A copy is whole: strings and difficulty included.
    xSettings.m_awcLobbyName[0] = L'X';
    // The changed first letter makes the name differ from a new object's "Description", so an
    // assignment that left the string out would be noticed.
    ZT_Game_Settings xCopy;
    xCopy = xSettings;
    EXPECT_STREQ(xCopy.m_awcLobbyName, xSettings.m_awcLobbyName);
    EXPECT_EQ(xCopy.m_uWarmupTimeSecs, 8u);
}

TEST_F(ZT_Game_SettingsFixture, RecordRoundTripsEveryCarriedField)
{
    ZT_Game_Settings xHost = MakeHostSettings();
    ZT_LobbySettings xLobby;
    xHost.ToLobbyData(xLobby);
    unsigned char aucBytes[ZT_Lobby_BinaryData::kuBytes];
    xLobby.m_xBinaryData.WriteToBytes(aucBytes);
    ZT_Lobby_BinaryData xRecord;
    ASSERT_TRUE(xRecord.ReadFromBytes(aucBytes, sizeof aucBytes));

    ZT_Game_Settings xClient;
    xClient.m_bSpectatorCam = true; // not carried: kept
    xClient.m_uRoundTimeMins = 11;  // not carried: kept
    xClient.FromBinaryData(xRecord);
    unsigned char aucAgain[ZT_Lobby_BinaryData::kuBytes];
    ZT_LobbySettings xAgain;
    // FromBinaryData is given the binary record alone, while the mode travels beside it in
    // m_ucGameMode. It is copied by hand because ToLobbyData depends on it: some modes change
    // m_bUseRounds as they are written.
    xClient.m_uGameMode = xHost.m_uGameMode;
    xClient.ToLobbyData(xAgain);
    xAgain.m_xBinaryData.WriteToBytes(aucAgain);
    // Packing the client's settings again must give the same bytes, which also covers carried
    // fields that have no check of their own below.
    EXPECT_EQ(std::memcmp(aucAgain, aucBytes, sizeof aucBytes), 0);
    EXPECT_TRUE(xClient.m_bSpectatorCam);
    EXPECT_EQ(xClient.m_uRoundTimeMins, 11u);
    EXPECT_EQ(xClient.m_uMaxPlayers, 6u);
    EXPECT_EQ(xClient.m_uScoreLimit, 999999u);
    EXPECT_EQ(xClient.m_uSpawnProtectionTime, 9u);
    EXPECT_EQ(xClient.m_uMaxNoOfLives, 7u);
    EXPECT_EQ(xClient.m_uWarmupTimeSecs, 29u);
    EXPECT_FALSE(xClient.m_bBulletCam);
    EXPECT_TRUE(xClient.m_bFixedFlags);
    EXPECT_TRUE(xClient.m_bClassicAMPScoring);
    // A short record is refused.
    EXPECT_FALSE(xRecord.ReadFromBytes(aucBytes, 31));
}

TEST_F(ZT_Game_SettingsFixture, NoCrossAndFlagModesCopySideSwappingIntoUseRounds)
{
    struct Case
    {
        unsigned int uMode;
        bool bExpectUseRounds;
    };
    for (Case const& rxCase : {Case{GAMEMODE_NO_CROSS, true}, Case{GAMEMODE_CAPTURE_THE_FLAG, true}, Case{GAMEMODE_DEATHMATCH, false}})
    {
        ZT_Game_Settings xSettings;
        xSettings.m_uGameMode = rxCase.uMode;
        xSettings.m_bSideSwapping = true;
        xSettings.m_bUseRounds = false;
        ZT_LobbySettings xLobby;
        // Packing also writes to the settings themselves: in the first two modes m_bUseRounds
        // becomes true here, while deathmatch leaves it false although side swapping is on.
        xSettings.ToLobbyData(xLobby);
        EXPECT_EQ(xSettings.m_bUseRounds, rxCase.bExpectUseRounds) << rxCase.uMode;
        // The shift binds tighter than the mask, so this reads bit 4 of the word: 0x10 >> 4 & 1 is
        // 1.
        EXPECT_EQ((xLobby.m_xBinaryData.GetWord(8) >> 4 & 1u) != 0, rxCase.bExpectUseRounds) << rxCase.uMode;
    }
}

TEST_F(ZT_Game_SettingsFixture, LowestSessionDifficultyCodes)
{
    struct Case
    {
        unsigned int uIndex;
        unsigned int uExpected;
    };
    ZT_Game_Settings xSettings;
    xSettings.m_xDifficulty.SetDifficulty(ZT_Difficulty::kuHard);
    for (Case const& rxCase : {Case{0, ZT_Difficulty::kuEasy}, Case{1, ZT_Difficulty::kuMedium}, Case{3, ZT_Difficulty::kuAuthentic},
                               Case{4, ZT_Difficulty::kuAuthenticPlus}, Case{6, ZT_Difficulty::kuHard},
                               Case{7, ZT_Difficulty::kuHard}})
    {
        ZT_Lobby_BinaryData xRecord;
        // The code sits in the word from bit 25 up, so 3 is stored as 0x06000000 and 7 as
        // 0x0E000000. Codes 6 and 7 are both expected to give Hard.
        xRecord.SetWord(8, rxCase.uIndex << 25);
        // The result lands in the static s_uLowestSessionDifficulty, not only in the object that
        // reads the record.
        xSettings.FromBinaryData(xRecord);
        EXPECT_EQ(ZT_Settings::s_uLowestSessionDifficulty, rxCase.uExpected) << rxCase.uIndex;
    }

    // A lower difficulty played lowers the session's; Custom never does.
    ZT_Settings::s_uLowestSessionDifficulty = ZT_Difficulty::kuAuthentic;
    ZT_Settings::s_xGame.SetDifficulty(ZT_Difficulty::kuMedium);
    EXPECT_EQ(ZT_Settings::s_uLowestSessionDifficulty, ZT_Difficulty::kuMedium);
}

TEST_F(ZT_Game_SettingsFixture, PeerRecordOutOfBoundsIsClamped)
{
    // Set first because the peer's mode of 200 is refused, and the mode already held must then
    // remain.
    ZT_Settings::s_xGame.m_uGameMode = GAMEMODE_TEAM_DEATHMATCH;
    ZT_LobbySettings xLobby;
    // With every bit set, each packed number arrives as the largest its field can hold, so the
    // limits below are what the reader allows: a time limit of 60, for instance.
    std::memset(xLobby.m_xBinaryData.m_aucBytes, 0xFF, ZT_Lobby_BinaryData::kuBytes);
    xLobby.m_ucGameMode = 200;
    ZT_Settings::s_xGame.FromLobbyData(xLobby);
    ZT_Game_Settings const& rxGame = ZT_Settings::s_xGame;
    EXPECT_EQ(rxGame.m_uGameMode, static_cast<unsigned int>(GAMEMODE_TEAM_DEATHMATCH));
    EXPECT_EQ(rxGame.m_uMaxPlayers, 8u);
    EXPECT_EQ(rxGame.m_uTimeLimitMins, 60u);
    EXPECT_EQ(rxGame.m_uWarmupTimeSecs, 30u);
    EXPECT_EQ(rxGame.m_uRespawnTimeSecs, 30u);
    EXPECT_EQ(rxGame.m_uWindStrength, 3u);
    EXPECT_EQ(rxGame.m_uSpawnProtectionTime, 10u);
    EXPECT_EQ(rxGame.m_uMaxNoOfLives, 7u);
    EXPECT_EQ(rxGame.m_uScoreLimit, 1000000u);
    EXPECT_LT(static_cast<unsigned int>(rxGame.m_xDifficulty.GetSaveType()), static_cast<unsigned int>(ZT_SAVE_TYPE_COUNT));

    // A mode the peer may name is taken.
    xLobby.m_ucGameMode = GAMEMODE_CAPTURE_THE_FLAG;
    ZT_Settings::s_xGame.FromLobbyData(xLobby);
    EXPECT_EQ(ZT_Settings::s_xGame.m_uGameMode, static_cast<unsigned int>(GAMEMODE_CAPTURE_THE_FLAG));
    // Co-operative modes carry the difficulty hash in the preset word.
    xLobby.m_ucGameMode = GAMEMODE_SURVIVAL;
    // One lobby word serves two purposes by mode. For survival it holds a difficulty hash, which
    // the reader still stores in m_uPresetHash.
    xLobby.m_uDifficultyOrPreset = ZT_Difficulty::kuHard;
    ZT_Settings::s_xGame.FromLobbyData(xLobby);
    EXPECT_EQ(ZT_Settings::s_xGame.m_uPresetHash, ZT_Difficulty::kuHard);
}

TEST_F(ZT_Game_SettingsFixture, CoopGamePublishesTheDifficultySwitches)
{
    ZT_Game_Settings xSettings;
    xSettings.m_uGameMode = GAMEMODE_CAMPAIGN;
    xSettings.m_xDifficulty.SetFriendlyFire(true);
    // The two friendly-fire switches are set to disagree so that bit 21 shows which one was
    // packed: 0 for the settings' own, 1 for the difficulty's. The campaign mode alone doesn't
    // choose the difficulty's; the co-op flag does.
    xSettings.m_bFriendlyFire = false;
    ZT_LobbySettings xLobby;
    xSettings.ToLobbyData(xLobby);
    EXPECT_EQ(xLobby.m_xBinaryData.GetWord(12) >> 21 & 1u, 0u);
    ZT_Multiplayer_Game::SetCOOPGame(true);
    xSettings.ToLobbyData(xLobby);
    EXPECT_EQ(xLobby.m_xBinaryData.GetWord(12) >> 21 & 1u, 1u);
}

TEST_F(ZT_Game_SettingsFixture, NetworkSessionBlock)
{
    unsigned char aucBlock[ZT_NetworkSession::kuBytes] = {};
    // The session works directly on the caller's block, so later writes to the array show through
    // it and the array must outlive it.
    ZT_NetworkSession xSession(aucBlock);
    char acLevel[ZT_NetworkSession::kuLevelNameBytes];
    char acMode[ZT_NetworkSession::kuGameModeNameBytes];
    xSession.GetLevelName(acLevel);
    EXPECT_STREQ(acLevel, "invalid");
    xSession.GetGameModeName(acMode);
    EXPECT_STREQ(acMode, "invalid");

    ASSERT_TRUE(ZT_Settings::SetLevelName("Envs\\Levels\\M01\\M01"));
    ZT_Settings::s_xGame.m_xDifficulty.SetDifficulty(ZT_Difficulty::kuHard);
    // Set takes no arguments: it copies the current level name and difficulty from ZT_Settings, so
    // both must be in place before the call.
    xSession.Set();
    EXPECT_TRUE(xSession.IsValid());
    xSession.GetLevelName(acLevel);
    EXPECT_STREQ(acLevel, "Envs\\Levels\\M01\\M01");
    EXPECT_EQ(xSession.GetDifficulty().GetDifficultyHashID(), ZT_Difficulty::kuHard);

    // A peer's names without terminators are read within their fields.
    std::memset(aucBlock + 4, 'A', 256 + 32);
    xSession.GetLevelName(acLevel);
    EXPECT_EQ(std::strlen(acLevel), 255u);
    xSession.GetGameModeName(acMode);
    EXPECT_EQ(std::strlen(acMode), 31u);
}
} // namespace ZT_Game_Settings_Test
