#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_PlayerProfile_Neighbours.h"
#include "StandIn/GameKit/GK_LocalPlayer.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace zt_playerprofile_test
{
using Bytes = std::vector<unsigned char>;

// Neighbours whose shared-modules and statistics blocks are one word each.
class RecordingNeighbours : public ZT_PlayerProfile_Neighbours
{
public:
    void WriteSharedModules(Tolva_Chunk_Stream& rxStream) override { rxStream << m_uModules; }
    bool ReadSharedModules(Tolva_Chunk_Stream& rxStream, int iVersion) override
    {
        Tolva_RecordReader xIn(rxStream);
        return iVersion == 3 && xIn.Read(m_uModules);
    }
    void ResetSharedModules() override { m_uModules = 0; }
    int GetSharedModulesVersion() const override { return 3; }
    void WriteStatistics(Tolva_Chunk_Stream& rxStream) override { rxStream << m_uStatistics; }
    bool ReadStatistics(Tolva_Chunk_Stream& rxStream, int) override
    {
        Tolva_RecordReader xIn(rxStream);
        return xIn.Read(m_uStatistics);
    }
    void ResetStatistics() override { m_uStatistics = 0; }
    void PostLoadInitialise() override { ++m_iPostLoads; }

    unsigned int m_uModules = 0;
    unsigned int m_uStatistics = 0;
    int m_iPostLoads = 0;
};

class ZT_PlayerProfile_Test : public ::testing::Test
{
protected:
    void SetUp() override { ZT_PlayerProfile_Neighbours::Set(&m_xNeighbours); }
    void TearDown() override
    {
        ZT_PlayerProfile_Neighbours::Set(nullptr);
        ZT_PlayerProfile::Test_Reset();
        Tolva_Shake_System::s_bIsRumbleActive = true;
    }

    // A profile that differs from the defaults in every section and extra.
    static void Fill(ZT_PlayerProfile& rxProfile)
    {
        ZT_GeneralGameSettings& rxGeneral = rxProfile.GetGeneralGameSettings();
        rxGeneral.m_bShowXPFeed = true;
        rxGeneral.m_uBulletCamFrequency = 5;
        rxGeneral.SetCurrentMission(16, 0xABCDu);
        rxGeneral.SetLevelCompleted(16, 0xABCDu, ZT_Difficulty::kuHard, true);
        rxGeneral.SetLevelLongShotData(16, 0xABCDu, 2, 3, 412.5f);
        rxGeneral.SetProfileObjectiveData(0xABCDu, 1, {{2, 0x77u, 9, 1.5f}});
        rxGeneral.SetCollectibleFound(0x501u, 0xABCDu, 4);
        rxGeneral.SetTutorialPromptShown(70);
        rxGeneral.SetAMPCharacterSkinHash(0x5151u);
        int aiPreset[ZT_GeneralGameSettings::kuNumPresetValues] = {};
        aiPreset[40] = 7;
        rxGeneral.SavePlayerPresetData(4, aiPreset);

        ZT_SoundSettings xSound;
        xSound.m_fMusicVolume = 0.25f;
        xSound.m_bSubtitles = false;
        rxProfile.SetSoundSettings(xSound);
        ZT_Platform_DisplaySettings xDisplay;
        xDisplay.m_fHUDVerticalPosition = 0.5f;
        xDisplay.SetResolution(1920, 1080, 3);
        rxProfile.SetDisplaySettings(xDisplay);
        ZT_ControlsSettings xControls;
        xControls.m_iLayout = 2;
        xControls.m_bVibration = false;
        xControls.m_fYAimSensitivity = 0.75f;
        rxProfile.SetControlsSettings(xControls);

        rxProfile.GetItems().SetSelectedLoadoutSlot(2);
        rxProfile.GetItems().GetLoadout(2).SetUniqueSlotItemHash(ZT_INVENTORYSLOT_WEAPON_2, 0x1234u);
        rxProfile.GetItems().GetLoadout(2).SetWeaponSkin(ZT_INVENTORYSLOT_WEAPON_2, 4, 0x4444u);
        rxProfile.GetItems().GetLoadout(2).InitialiseUnslottedEntries(2);
        rxProfile.GetItems().GetLoadout(2).AddUnslottedID(0x99u, 3);
        rxProfile.GetItems().SetCampaignLoadoutToSelected();
        rxProfile.GetItems().SetRadialSlot(1, 11);

        rxProfile.GetPlayerProgress().AddAvailableItem(0x700u);
        rxProfile.GetPlayerProgress().UpdateItemStatus(0x700u, 0x4u, true);
        rxProfile.GetPlayerProgress().AddUnlockedSkin(0x800u);
        rxProfile.GetPlayerProgress().SetRankTokens(12);
        rxProfile.GetAchievements().UnlockAchievement(99);
        rxProfile.GetDifficulty().SetDifficulty(ZT_Difficulty::kuHard);
        rxProfile.GetCustomDifficulty().SetFriendlyFire(true);
        rxProfile.GetLeaderboardScores().SetScore(0, 1200u, true);
        rxProfile.GetLeaderboardScores().SetScore(17, 0xFFFFFFFFu, false);
    }

    static Bytes Write(ZT_PlayerProfile const& rxProfile)
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        rxProfile.WriteToChunkStream(xOut);
        return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    }

    static bool Read(ZT_PlayerProfile& rxProfile, Bytes const& rxBytes)
    {
        return rxProfile.ReadFromBuffer(rxBytes.data(), static_cast<unsigned int>(rxBytes.size()));
    }

    // The offset of a section's chunk identifier in a written record.
    static size_t FindChunk(Bytes const& rxBytes, char const (&acID)[5])
    {
        for (size_t u = 4; u + 4 <= rxBytes.size(); ++u)
            if (std::memcmp(&rxBytes[u], acID, 4) == 0)
                return u;
        return 0;
    }

    RecordingNeighbours m_xNeighbours;
};

// Written and read back into a fresh profile, every section and extra comes
// back: the second write is byte for byte the first.
TEST_F(ZT_PlayerProfile_Test, RoundTripKeepsEverySection)
{
    ZT_PlayerProfile xProfile;
    Fill(xProfile);
    m_xNeighbours.m_uModules = 0xA1u;
    m_xNeighbours.m_uStatistics = 0xB2u;
    Bytes const xFirst = Write(xProfile);

    m_xNeighbours.m_uModules = m_xNeighbours.m_uStatistics = 0;
    ZT_PlayerProfile xRead;
    ASSERT_TRUE(Read(xRead, xFirst));
    EXPECT_EQ(Write(xRead), xFirst);
    EXPECT_EQ(m_xNeighbours.m_uModules, 0xA1u);
    EXPECT_EQ(m_xNeighbours.m_uStatistics, 0xB2u);
    EXPECT_EQ(m_xNeighbours.m_iPostLoads, 1);
    EXPECT_TRUE(xRead.GetGeneralGameSettings() == xProfile.GetGeneralGameSettings());
    EXPECT_TRUE(xRead.GetSoundSettings() == xProfile.GetSoundSettings());
    EXPECT_TRUE(xRead.GetDisplaySettings() == xProfile.GetDisplaySettings());
    EXPECT_TRUE(xRead.GetControlsSettings() == xProfile.GetControlsSettings());
    EXPECT_TRUE(xRead.GetItems() == xProfile.GetItems());
    EXPECT_TRUE(xRead.GetPlayerProgress() == xProfile.GetPlayerProgress());
    EXPECT_TRUE(xRead.GetAchievements().IsAchievementUnlocked(99));
    EXPECT_EQ(xRead.GetDifficulty().GetDifficultyHashID(), ZT_Difficulty::kuHard);
    EXPECT_EQ(xRead.GetLoadout().GetUniqueSlotItemHash(ZT_INVENTORYSLOT_WEAPON_2), 0x1234u);
}

// A damaged third section (display) is set to its defaults with every later
// section and extra; the first two keep what was read.
TEST_F(ZT_PlayerProfile_Test, BrokenThirdSectionResetsItAndAllAfter)
{
    ZT_PlayerProfile xProfile;
    Fill(xProfile);
    m_xNeighbours.m_uStatistics = 0xB2u;
    Bytes xBytes = Write(xProfile);
    size_t const uDisplay = FindChunk(xBytes, "DISP");
    ASSERT_NE(uDisplay, 0u);
    xBytes[uDisplay + 8] = 99; // a section version the reader does not know

    ZT_PlayerProfile xRead;
    EXPECT_FALSE(Read(xRead, xBytes));
    ZT_PlayerProfile const xDefaults;
    EXPECT_TRUE(xRead.GetGeneralGameSettings() == xProfile.GetGeneralGameSettings());
    EXPECT_TRUE(xRead.GetSoundSettings() == xProfile.GetSoundSettings());
    EXPECT_TRUE(xRead.GetDisplaySettings() == xDefaults.GetDisplaySettings());
    EXPECT_TRUE(xRead.GetControlsSettings() == xDefaults.GetControlsSettings());
    EXPECT_TRUE(xRead.GetItems() == xDefaults.GetItems());
    EXPECT_TRUE(xRead.GetPlayerProgress() == xDefaults.GetPlayerProgress());
    EXPECT_FALSE(xRead.GetAchievements().IsAchievementUnlocked(99));
    EXPECT_EQ(xRead.GetDifficulty().GetDifficultyHashID(), ZT_Difficulty::kuMedium);
    EXPECT_EQ(m_xNeighbours.m_uStatistics, 0u);
}

// A record cut inside a section keeps the sections before it; one that
// lacks only its end word loses nothing.
TEST_F(ZT_PlayerProfile_Test, CutShortKeepsTheSectionsRead)
{
    ZT_PlayerProfile xProfile;
    Fill(xProfile);
    Bytes const xBytes = Write(xProfile);
    size_t const uItems = FindChunk(xBytes, "ITEM");
    ASSERT_NE(uItems, 0u);

    ZT_PlayerProfile xRead;
    EXPECT_FALSE(Read(xRead, Bytes(xBytes.begin(), xBytes.begin() + uItems + 20)));
    EXPECT_TRUE(xRead.GetControlsSettings() == xProfile.GetControlsSettings());
    EXPECT_TRUE(xRead.GetItems() == ZT_PlayerProfile_Items());

    ZT_PlayerProfile xWithoutEnd;
    EXPECT_TRUE(Read(xWithoutEnd, Bytes(xBytes.begin(), xBytes.end() - 4)));
    EXPECT_TRUE(xWithoutEnd.GetPlayerProgress() == xProfile.GetPlayerProgress());
    EXPECT_EQ(xWithoutEnd.GetDifficulty().GetDifficultyHashID(), ZT_Difficulty::kuHard);
}

// A newer version and a buffer larger than a profile are refused whole: the
// profile keeps what it held. A buffer of the older size is read.
TEST_F(ZT_PlayerProfile_Test, VersionAndSizeLimits)
{
    ZT_PlayerProfile xSource;
    Fill(xSource);
    Bytes const xBytes = Write(xSource);

    struct Case
    {
        unsigned int uVersion;
        size_t uBufferSize;
        bool bRead;
    };
    Case const axCases[] = {
        {100040, ZT_PlayerProfile::kuMaxSaveSizeOld, true},
        {100040, ZT_PlayerProfile::kuMaxSaveSize, true},
        {100040, ZT_PlayerProfile::kuMaxSaveSize + 1, false},
        {100041, ZT_PlayerProfile::kuMaxSaveSizeOld, false},
        {100039, ZT_PlayerProfile::kuMaxSaveSizeOld, false},
    };
    for (Case const& rxCase : axCases)
    {
        Bytes xBuffer(rxCase.uBufferSize, 0);
        std::memcpy(xBuffer.data(), xBytes.data(), xBytes.size());
        std::memcpy(xBuffer.data(), &rxCase.uVersion, 4);
        ZT_PlayerProfile xRead;
        xRead.GetAchievements().UnlockAchievement(5);
        EXPECT_EQ(Read(xRead, xBuffer), rxCase.bRead) << rxCase.uVersion << " " << rxCase.uBufferSize;
        // Refused: untouched; read: the source's achievements.
        EXPECT_EQ(xRead.GetAchievements().IsAchievementUnlocked(5), !rxCase.bRead);
        EXPECT_EQ(xRead.GetAchievements().IsAchievementUnlocked(99), rxCase.bRead);
    }
}

// Extras of a later build are passed over; a damaged known extra goes back
// to its defaults and the other extras keep what they read.
TEST_F(ZT_PlayerProfile_Test, ExtrasUnknownPassedOverDamagedReset)
{
    ZT_PlayerProfile xProfile;
    Fill(xProfile);
    Bytes xBytes = Write(xProfile);
    xBytes.resize(xBytes.size() - 4); // the end word
    Tolva_Chunk_Memory_Stream xExtra(64u);
    xExtra.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("NEWX")), 1, 0);
    xExtra << 1u << 2u << 3u;
    xExtra.WriteChunk_End();
    xExtra << 0u;
    Bytes xWithExtra = xBytes;
    xWithExtra.insert(xWithExtra.end(), xExtra.GetBuffer(), xExtra.GetBuffer() + xExtra.GetPosition());
    ZT_PlayerProfile xRead;
    EXPECT_TRUE(Read(xRead, xWithExtra));
    EXPECT_TRUE(xRead.GetAchievements().IsAchievementUnlocked(99));

    Bytes xDamaged = Write(xProfile);
    size_t const uAchievements = FindChunk(xDamaged, "ACHV");
    ASSERT_NE(uAchievements, 0u);
    xDamaged[uAchievements + 16] = 101; // more achievements than there are
    ZT_PlayerProfile xReadDamaged;
    EXPECT_FALSE(Read(xReadDamaged, xDamaged));
    EXPECT_FALSE(xReadDamaged.GetAchievements().IsAchievementUnlocked(99));
    EXPECT_NE(xProfile.GetDifficulty().GetDifficultyHashID(), ZT_Difficulty::kuMedium);
    EXPECT_EQ(xReadDamaged.GetDifficulty().GetDifficultyHashID(), xProfile.GetDifficulty().GetDifficultyHashID());
    EXPECT_TRUE(xReadDamaged.GetPlayerProgress() == xProfile.GetPlayerProgress());
}

// A profile written before the rewards' and leaderboards' extras existed
// reads with those at their defaults; a damaged leaderboard record goes back
// alone, and what follows it is still read.
TEST_F(ZT_PlayerProfile_Test, RewardsAndLeaderboardExtrasOldAndDamaged)
{
    ZT_PlayerProfile xProfile;
    Fill(xProfile);
    Bytes const xBytes = Write(xProfile);
    size_t const uRewards = FindChunk(xBytes, "RWDS");
    size_t const uBoards = FindChunk(xBytes, "LDRB");
    ASSERT_NE(uRewards, 0u);
    ASSERT_EQ(uBoards, uRewards + 20u);  // a header and one word

    struct Case
    {
        char const* szName;
        bool bOld;            // both new extras cut away
        int iBoardsByte;      // >= 0: the leaderboard count's low byte
        bool bRead;
        unsigned int uBoard0;
    };
    for (Case const& rxCase : {Case{"old profile", true, -1, true, 0u}, Case{"too many boards", false, 19, false, 0u},
                               Case{"whole", false, -1, true, 1200u}})
    {
        SCOPED_TRACE(rxCase.szName);
        Bytes xCase = xBytes;
        if (rxCase.bOld)
            xCase.erase(xCase.begin() + static_cast<long>(uRewards), xCase.end() - 4);
        if (rxCase.iBoardsByte >= 0)
            xCase[uBoards + 16] = static_cast<unsigned char>(rxCase.iBoardsByte);
        // A tag of a later build after them: passed over either way.
        Tolva_Chunk_Memory_Stream xExtra(64u);
        xExtra.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("NEWX")), 1, 0);
        xExtra << 7u;
        xExtra.WriteChunk_End();
        xCase.insert(xCase.end() - 4, xExtra.GetBuffer(), xExtra.GetBuffer() + xExtra.GetPosition());
        ZT_PlayerProfile xRead;
        xRead.GetLeaderboardScores().SetScore(3, 5u, true);
        EXPECT_EQ(Read(xRead, xCase), rxCase.bRead);
        EXPECT_EQ(xRead.GetLeaderboardScores().GetScore(0), rxCase.uBoard0);
        EXPECT_EQ(xRead.GetLeaderboardScores().ShouldUploadScore(0), rxCase.uBoard0 != 0);
        EXPECT_EQ(xRead.GetLeaderboardScores().GetScore(3), 0u);
        // The other extras keep what they read.
        EXPECT_TRUE(xRead.GetAchievements().IsAchievementUnlocked(99));
        EXPECT_EQ(xRead.GetDifficulty().GetDifficultyHashID(), xProfile.GetDifficulty().GetDifficultyHashID());
    }
}

// The leaderboard bests: boards past 17 are ignored.
TEST_F(ZT_PlayerProfile_Test, LeaderboardBoardsPast17AreIgnored)
{
    ZT_LeaderboardScores xScores;
    xScores.SetScore(18, 9u, true);
    EXPECT_EQ(xScores, ZT_LeaderboardScores());
    EXPECT_EQ(xScores.GetScore(18), 0u);
    EXPECT_FALSE(xScores.ShouldUploadScore(18));
    xScores.SetScore(17, 9u, true);
    EXPECT_EQ(xScores.GetScore(17), 9u);
    xScores.Reset();
    EXPECT_EQ(xScores, ZT_LeaderboardScores());
}

// A record larger than the buffer is not written.
TEST_F(ZT_PlayerProfile_Test, WriteToBufferRefusesWhatDoesNotFit)
{
    ZT_PlayerProfile xProfile;
    Bytes xBuffer(ZT_PlayerProfile::kuMaxSaveSizeOld, 0xEE);
    unsigned int const uSize = xProfile.WriteToBuffer(xBuffer.data(), static_cast<unsigned int>(xBuffer.size()));
    ASSERT_GT(uSize, 0u);
    EXPECT_EQ(Bytes(xBuffer.begin(), xBuffer.begin() + uSize), Write(xProfile));
    Bytes xSmall(uSize - 1, 0xEE);
    EXPECT_EQ(xProfile.WriteToBuffer(xSmall.data(), static_cast<unsigned int>(xSmall.size())), 0u);
    EXPECT_EQ(xSmall, Bytes(uSize - 1, 0xEE));
}

// The platform's name is cut to the name buffer, whatever its length.
TEST_F(ZT_PlayerProfile_Test, PlayerNameIsCutToItsBuffer)
{
    struct Case
    {
        std::string szName;
        size_t uLength;
    };
    Case const axCases[] = {
        {"Rook", 4},
        {std::string(300, 'x'), ZT_PlayerProfile::kuMaxPlayerNameLength - 1},
        {"", 0},
    };
    for (Case const& rxCase : axCases)
    {
        GK::LocalPlayer::StandIn_SetDisplayName(rxCase.szName);
        ZT_PlayerProfile::LoadCurrentPlayerName();
        EXPECT_EQ(std::wcslen(ZT_PlayerProfile::GetLocalPlayerName()), rxCase.uLength) << rxCase.szName;
    }
    GK::LocalPlayer::StandIn_SetDisplayName("");
}

std::wstring g_wszPrinted;
void Capture(wchar_t const* wszText)
{
    g_wszPrinted += wszText;
}

// The console prints the name and sets the tutorials switch of the profile
// that registered it.
TEST_F(ZT_PlayerProfile_Test, ConsoleNames)
{
    Tolva_CommandConsole::EarlyInitialise();
    ZT_PlayerProfile xProfile;
    xProfile.AddConsoleCommands();
    xProfile.AddConsoleVars();
    GK::LocalPlayer::StandIn_SetDisplayName("Rook");
    ZT_PlayerProfile::LoadCurrentPlayerName();
    bool bResult = false;
    g_wszPrinted.clear();
    ASSERT_TRUE(Tolva_CommandConsole::Execute(L"Profile.PopulateCurrentPlayerName", &bResult, &Capture));
    EXPECT_TRUE(bResult);
    EXPECT_NE(g_wszPrinted.find(L"Rook"), std::wstring::npos);
    ASSERT_TRUE(Tolva_CommandConsole::Execute(L"Profile.TutorialsEnabled 0"));
    EXPECT_FALSE(xProfile.GetGeneralGameSettings().m_bTutorialsEnabled);
    GK::LocalPlayer::StandIn_SetDisplayName("");
    ZT_PlayerProfile::LoadCurrentPlayerName();
    EXPECT_TRUE(Tolva_CommandConsole::Execute(L"Profile.PopulateCurrentPlayerName", &bResult, &Capture));
    EXPECT_FALSE(bResult);
    ZT_PlayerProfile::RemoveConsoleCmdsAndVars();
    EXPECT_FALSE(Tolva_CommandConsole::VarExists(L"Profile.TutorialsEnabled"));
    Tolva_CommandConsole::Shutdown();
}

// Applying the settings hands the vibration switch to the camera shakes.
TEST_F(ZT_PlayerProfile_Test, ApplySettingsSetsRumble)
{
    ZT_PlayerProfile xProfile;
    ZT_ControlsSettings xControls = xProfile.GetControlsSettings();
    xControls.m_bVibration = false;
    xProfile.SetControlsSettings(xControls);
    EXPECT_TRUE(xProfile.HasChanged());
    xProfile.ApplySettings();
    EXPECT_FALSE(Tolva_Shake_System::s_bIsRumbleActive);
    xControls.m_bVibration = true;
    xProfile.SetControlsSettings(xControls);
    xProfile.ApplySettings();
    EXPECT_TRUE(Tolva_Shake_System::s_bIsRumbleActive);
}

// The local player's control mappings follow applied settings: rebuilt once
// per application when it has an input handler, untouched without a player
// or without a handler.
TEST_F(ZT_PlayerProfile_Test, ApplySettingsRebuildsTheLocalPlayersControlMappings)
{
    ZT_PlayerProfile xProfile;
    ZT_Actor_InputHandler xHandler;
    ZT_Player xPlayer(77);
    xProfile.ApplySettings();  // no player
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    xProfile.ApplySettings();  // a player without a handler
    xPlayer.SetInputHandler(&xHandler);
    xProfile.ApplySettings();
    xProfile.ApplySettings();
    ZT_Game_Core::SetLocalPlayer(nullptr);
    EXPECT_EQ(xHandler.GetMappingResets(), 2u);
}
} // namespace zt_playerprofile_test
