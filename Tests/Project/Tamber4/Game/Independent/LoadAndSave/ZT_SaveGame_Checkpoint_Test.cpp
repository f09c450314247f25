// The checkpoint chunk: today's version read for the slot list and applied,
// the older versions, refusals and the downloadable missions' short names;
// the game's other save chunks ("inpt", "rwrd", "aisd") and what a load
// resets first.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Challenge_Activation_Handler.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_System.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_DLC_ResourceManagement.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/Teleport/Tolva_Teleport_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <new>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace zt_savegame_checkpoint_test
{
using Bytes = std::vector<unsigned char>;

Bytes Written(std::function<void(Tolva_Chunk_Stream&)> const& rxWrite)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxWrite(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// An older chunk laid out field by field, as its version stored it.
Bytes OldChunk(int iVersion, unsigned long long ullReserved, ZT_Difficulty const& rxDifficulty, float fPhysicsTimeLeft = 0.004f,
               float fServerTime = 4.4f, float fSinceClientUpdates = 0.0333f,
               unsigned int uNextGuid = Tolva_Entity_System::kuFirstGameCreatedGuid, unsigned int uGeneratorX = 0x1234u,
               unsigned int uGeneratorY = 0x5678u, std::vector<unsigned int> const& rxUpdateOrder = {},
               unsigned int uUpdateOrderCount = ~0u)
{
    return Written([&](Tolva_Chunk_Stream& rxOut) {
        rxOut.WriteChunk_Start(static_cast<int>(ZT_SaveGame_System::kuCheckpointChunkID), iVersion, 0);
        rxOut << 1u << 0xFACEu << ullReserved << 0x1234u;
        rxOut << static_cast<unsigned short>(2026) << static_cast<unsigned char>(11) << static_cast<unsigned char>(28)
              << static_cast<unsigned char>(0) << static_cast<unsigned char>(1) << static_cast<unsigned char>(2)
              << static_cast<unsigned char>(5);
        rxOut << ZT_Difficulty::kuHard;
        if (iVersion == 23)
            rxOut << ZT_Difficulty::kuEasy;
        ZT_PlayerLoadout().WriteToChunkStream(rxOut);
        rxOut << "Envs\\Level\\m01.lvl";
        rxOut << 3725.9f;
        Shared_StatTracker::WriteCurrentToChunkStream(rxOut);
        rxDifficulty.WriteToChunkStream(rxOut);
        rxOut << false;
        if (iVersion >= 22)
            rxOut << true;
        if (iVersion >= 24)
            rxOut << ZT_Difficulty::kuMedium;
        if (iVersion >= 25)
            rxOut << 0u;
        if (iVersion >= 26)
            rxOut << fPhysicsTimeLeft;
        if (iVersion >= 27)
            rxOut << fServerTime;
        if (iVersion >= 28)
            rxOut << fSinceClientUpdates;
        if (iVersion >= 29)
            rxOut << uNextGuid;
        if (iVersion >= 30)
            rxOut << uGeneratorX << uGeneratorY;
        if (iVersion >= 31)
        {
            rxOut << (uUpdateOrderCount == ~0u ? static_cast<unsigned int>(rxUpdateOrder.size()) : uUpdateOrderCount);
            for (unsigned int const uGuid : rxUpdateOrder)
                rxOut << uGuid;
        }
        rxOut.WriteChunk_End();
    });
}

struct ReadResult
{
    bool bResult = false;
    bool bHandled = false;
    SaveSlotInfo xInfo;
};

ReadResult Read(Bytes const& rxChunk, bool bParse)
{
    ReadResult xResult;
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxChunk.data()), static_cast<unsigned int>(rxChunk.size()));
    Tolva_Chunk_Header xHeader;
    EXPECT_TRUE(xIn.ReadChunk_GetNextID(xHeader));
    xResult.bResult = ZT_SaveGame_System::ReadCheckpointChunkFromStream(xHeader, xIn, xResult.bHandled, xResult.xInfo, bParse);
    return xResult;
}

} // namespace zt_savegame_checkpoint_test

struct Tolva_Entity_SystemTestAccess
{
    static void SetNextGameCreatedGuid(unsigned int uGuid) { Tolva_Entity_System::s_uNextGameCreatedGuid = uGuid; }
};

namespace zt_savegame_checkpoint_test
{
class ZT_SaveGame_CheckpointTest : public testing::Test
{
protected:
    void SetUp() override { Restore(); }
    void TearDown() override { Restore(); }
    static void Restore()
    {
        ZT_SaveGame_System::ClearLastError(false);
        ZT_Settings::Test_Reset();
        ZT_DLC_ResourceManagement::Reset();
        ZT_Game::SetTimeInSave(0.0f);
        ZT_Game_Core::SetAutoSavesEnabled(true);
        ZT_Challenge_Activation_Handler::ResetValues();
        // Reading a checkpoint's statistics starts the statistics store;
        // a later test starting it over its own blueprints needs it stopped.
        Shared_StatTracker::Shutdown();
    }
};

TEST_F(ZT_SaveGame_CheckpointTest, TodaysChunkParsedFillsTheSummaryOnlyAndAppliedRestoresTheGame)
{
    ZT_DLC_ResourceManagement::CreateResourceFileContentList("dlc_mission.tlx");
    ZT_DLC_ResourceManagement::AddResourceHashToLastFile(0xABCu);
    ZT_Settings::SetBaseMissionHashID(0xABCu);
    ZT_Settings::GetDifficulty().SetDifficulty(ZT_Difficulty::kuHard);
    ZT_Game::SetLoadedEntityDataFileName("Envs\\DLC\\Harbour\\Dlc_M01_Harbour.lvl");
    ZT_Game::SetTimeInSave(3725.9f);
    ZT_Challenge_Activation_Handler::ActivateChallenges(true); // the decision this machine was told
    Bytes const xChunk = Written(&ZT_SaveGame_System::WriteCheckpointChunkToStream);
    ZT_Challenge_Activation_Handler::ResetValues();

    ZT_Settings::GetDifficulty().SetDifficulty(ZT_Difficulty::kuEasy);
    ZT_Game::SetTimeInSave(1.0f);
    ReadResult const xParsed = Read(xChunk, true);
    EXPECT_TRUE(xParsed.bResult);
    EXPECT_FALSE(xParsed.bHandled);
    EXPECT_EQ(xParsed.xInfo.m_uMissionHash, 0xABCu);
    EXPECT_EQ(xParsed.xInfo.m_uDifficulty, ZT_Difficulty::kuHard);
    EXPECT_EQ(xParsed.xInfo.m_uPackage, Tolva_GetHashID("dlc_mission.tlx"));
    EXPECT_FLOAT_EQ(xParsed.xInfo.m_fTimeInSave, 3725.9f);
    EXPECT_STREQ(xParsed.xInfo.m_acEntityDataFileName, "Envs\\DLC\\Harbour\\dlc_m01_harbour.lvl");
    EXPECT_EQ(ZT_Settings::GetDifficulty().GetActualSelectedDifficulty(), ZT_Difficulty::kuEasy); // untouched
    EXPECT_FLOAT_EQ(ZT_Game::GetTimeInSave(), 1.0f);

    EXPECT_FALSE(ZT_Challenge_Activation_Handler::AreServerChallengesActive()); // parsing applies nothing
    ReadResult const xApplied = Read(xChunk, false);
    EXPECT_TRUE(xApplied.bResult && xApplied.bHandled);
    EXPECT_TRUE(ZT_Challenge_Activation_Handler::AreServerChallengesActive());
    EXPECT_EQ(ZT_Settings::GetDifficulty().GetActualSelectedDifficulty(), ZT_Difficulty::kuHard);
    EXPECT_FLOAT_EQ(ZT_Game::GetTimeInSave(), 3725.9f);
    EXPECT_STREQ(ZT_Game::GetRequestedEntityDataFileName(), "Envs\\DLC\\Harbour\\dlc_m01_harbour.lvl");
}

TEST_F(ZT_SaveGame_CheckpointTest, OlderVersionsAreReadAndTooOldOrReservedAreRefused)
{
    ZT_Difficulty xStored;
    xStored.SetDifficulty(ZT_Difficulty::kuHard);
    xStored.SetHUD(2);
    xStored.SetMinimap(0);
    struct Case
    {
        char const* szName;
        int iVersion;
        unsigned long long ullReserved;
        bool bResult, bHandled;
        ZT_LOADSAVE_ERROR eError;
        unsigned int uLowest;   // the lowest session difficulty after applying
        bool bMinimapIsHUD;
        bool bChallenges;       // the host's challenge decision the chunk brought (stored true from v22)
    };
    Case const axCases[] = {
        {"v27", 27, 0, true, true, ZT_LOADSAVE_ERROR_NONE, ZT_Difficulty::kuMedium, false, true},
        {"v26", 26, 0, true, true, ZT_LOADSAVE_ERROR_NONE, ZT_Difficulty::kuMedium, false, true},
        {"v25", 25, 0, true, true, ZT_LOADSAVE_ERROR_NONE, ZT_Difficulty::kuMedium, false, true},
        {"v24 minimap from the HUD", 24, 0, true, true, ZT_LOADSAVE_ERROR_NONE, ZT_Difficulty::kuMedium, true, true},
        {"v23 lowest difficulty early", 23, 0, true, true, ZT_LOADSAVE_ERROR_NONE, ZT_Difficulty::kuEasy, true, true},
        {"v21", 21, 0, true, true, ZT_LOADSAVE_ERROR_NONE, 0, true, false},
        {"v20 too old", 20, 0, true, false, ZT_LOADSAVE_ERROR_INCOMPATIBLE, 0, false, false},
        {"reserved word", 25, 1, false, false, ZT_LOADSAVE_ERROR_RESERVED_WORD, 0, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        Restore();
        ZT_Settings::s_uLowestSessionDifficulty = 0;
        ReadResult const xRead = Read(OldChunk(rxCase.iVersion, rxCase.ullReserved, xStored), false);
        EXPECT_EQ(xRead.bResult, rxCase.bResult) << rxCase.szName;
        EXPECT_EQ(xRead.bHandled, rxCase.bHandled) << rxCase.szName;
        EXPECT_EQ(ZT_SaveGame_System::GetLastError(), rxCase.eError) << rxCase.szName;
        EXPECT_EQ(xRead.xInfo.m_uPackage, 0xFACEu) << rxCase.szName;
        EXPECT_EQ(ZT_Challenge_Activation_Handler::AreServerChallengesActive(), rxCase.bChallenges) << rxCase.szName;
        if (!rxCase.bHandled)
            continue;
        // The checkpoint's decision stands in for the host's own: none is
        // made or received until the level decides again.
        EXPECT_FALSE(ZT_Challenge_Activation_Handler::HasServerDecided()) << rxCase.szName;
        EXPECT_FALSE(ZT_Challenge_Activation_Handler::IsDecisionMade()) << rxCase.szName;
        EXPECT_EQ(ZT_Settings::s_uLowestSessionDifficulty, rxCase.uLowest) << rxCase.szName;
        EXPECT_EQ(ZT_Settings::GetDifficulty().GetMinimap() == 2u, rxCase.bMinimapIsHUD) << rxCase.szName;
        EXPECT_EQ(xRead.xInfo.m_xTime.m_uSecond, 5u) << rxCase.szName;
    }
}

// An applied checkpoint of another mission than the profile's current one
// for a mode that saves checkpoints makes it current and starts its game
// over; the lowest session difficulty it applies asks the lobby for the
// current preset.
TEST_F(ZT_SaveGame_CheckpointTest, AnotherMissionsCheckpointSwitchesTheMissionAndAsksTheLobby)
{
    struct Lobby : ZT_Lobby_Neighbours
    {
        std::vector<unsigned int> auAsked;
        void SetDifficulty(unsigned int uIndex) override { auAsked.push_back(uIndex); }
    } xLobby;
    ZT_Lobby_Neighbours::Install(&xLobby);
    ZT_Difficulty xStored;
    xStored.SetDifficulty(ZT_Difficulty::kuHard);
    ZT_GeneralGameSettings& rxProfile = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings();
    struct Case
    {
        char const* szName;
        unsigned int uMode, uCurrent;
        bool bSwitch;
    } const axCases[] = {
        {"another mission", GAMEMODE_CAMPAIGN, 0x999u, true},
        {"the same mission", GAMEMODE_CAMPAIGN, 0x1234u, false},
        {"no current mission", GAMEMODE_CAMPAIGN, 0u, false},
        {"a mode without checkpoints", GAMEMODE_SURVIVAL, 0x999u, false},
    };
    for (Case const& rxCase : axCases)
    {
        Restore();
        ZT_Game::SetPendingGameState(nullptr);
        xLobby.auAsked.clear();
        ZT_Settings::SetGameMode(rxCase.uMode);
        rxProfile.SetCurrentMission(rxCase.uMode, rxCase.uCurrent);
        ASSERT_TRUE(Read(OldChunk(27, 0, xStored), false).bHandled) << rxCase.szName;
        EXPECT_EQ(rxProfile.GetCurrentMission(rxCase.uMode), rxCase.bSwitch ? 0x1234u : rxCase.uCurrent) << rxCase.szName;
        EXPECT_EQ(ZT_Game::GetPendingGameState() != nullptr, rxCase.bSwitch) << rxCase.szName;
        ASSERT_EQ(xLobby.auAsked.size(), 1u) << rxCase.szName;
        EXPECT_EQ(ZT_Difficulty::IntToDifficulty(xLobby.auAsked[0]), ZT_Settings::GetDifficulty().GetDifficultyHashID())
            << rxCase.szName;
        rxProfile.SetCurrentMission(rxCase.uMode, 0);
    }
    // Parsing for the slot list switches nothing.
    Restore();
    ZT_Game::SetPendingGameState(nullptr);
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    rxProfile.SetCurrentMission(GAMEMODE_CAMPAIGN, 0x999u);
    xLobby.auAsked.clear();
    EXPECT_TRUE(Read(OldChunk(27, 0, xStored), true).bResult);
    EXPECT_EQ(rxProfile.GetCurrentMission(GAMEMODE_CAMPAIGN), 0x999u);
    EXPECT_EQ(ZT_Game::GetPendingGameState(), nullptr);
    EXPECT_TRUE(xLobby.auAsked.empty());
    rxProfile.SetCurrentMission(GAMEMODE_CAMPAIGN, 0);
    ZT_Lobby_Neighbours::Install(nullptr);
}

// The physics step's time past its last whole step comes back with the
// checkpoint (the frame's whole steps are kept), so the restored run's
// steps fall where the saved run's did; older chunks leave it as it is. A
// time that is a step or more, negative or not a number is refused.
TEST_F(ZT_SaveGame_CheckpointTest, ThePhysicsStepsFractionComesBackWithTheCheckpoint)
{
    float const fStep = Tolva_Physics_System::GetTimeStep();
    ZT_Difficulty const xStored;
    struct Case
    {
        char const* szName;
        int iVersion;
        float fSaved;
        bool bRead;
        float fLeft;   // after reading, over the frame's three whole steps
    };
    Case const axCases[] = {
        {"v26", 26, 0.15f * fStep, true, 3.15f * fStep},
        {"v26 none left", 26, 0.0f, true, 3.0f * fStep},
        {"v25 keeps it", 25, 0.15f * fStep, true, 3.4f * fStep},
        {"a whole step", 26, fStep, false, 3.4f * fStep},
        {"negative", 26, -0.001f, false, 3.4f * fStep},
        {"not a number", 26, std::nanf(""), false, 3.4f * fStep},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Restore();
        Tolva_Physics_System::Test_Reset();
        Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 3.4f * fStep);
        ReadResult const xRead = Read(OldChunk(rxCase.iVersion, 0, xStored, rxCase.fSaved), false);
        EXPECT_EQ(xRead.bResult, rxCase.bRead);
        EXPECT_NEAR(Tolva_Physics_System::GetTimeLeft(), rxCase.fLeft, 1e-6f);
    }
    Tolva_Physics_System::Test_Reset();
    // Today's chunk saves what is left past the whole steps.
    Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 2.25f * fStep);
    Bytes const xChunk = Written(&ZT_SaveGame_System::WriteCheckpointChunkToStream);
    Tolva_Physics_System::Test_Reset();
    Tolva_Physics_System::AccumulateFrameTime(false, 1.0f, 1.0f * fStep);
    EXPECT_TRUE(Read(xChunk, false).bResult);
    EXPECT_NEAR(Tolva_Physics_System::GetTimeLeft(), 1.25f * fStep, 1e-6f);
    Tolva_Physics_System::Test_Reset();
}

// The server clock comes back with the checkpoint, so the server times the
// records hold (a player's puppet change) mean what they meant; older
// chunks leave the clock running on. A negative or non-finite time is
// refused before anything is applied.
TEST_F(ZT_SaveGame_CheckpointTest, TheServerClockComesBackWithTheCheckpoint)
{
    ZT_Difficulty const xStored;
    struct Case
    {
        char const* szName;
        int iVersion;
        float fSaved;
        bool bRead;
        float fClock;   // the server clock after reading, from 9.5
    };
    Case const axCases[] = {
        {"v27", 27, 4.4f, true, 4.4f},        {"v27 at the start", 27, 0.0f, true, 0.0f},
        {"v26 keeps it", 26, 4.4f, true, 9.5f}, {"negative", 27, -0.5f, false, 9.5f},
        {"not a number", 27, std::nanf(""), false, 9.5f}, {"infinite", 27, INFINITY, false, 9.5f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Restore();
        Tolva_Timers::RestoreServerAbsoluteTime(9.5f);
        ReadResult const xRead = Read(OldChunk(rxCase.iVersion, 0, xStored, 0.0f, rxCase.fSaved), false);
        EXPECT_EQ(xRead.bResult, rxCase.bRead);
        EXPECT_EQ(xRead.bHandled, rxCase.bRead);
        EXPECT_EQ(Tolva_Timers::GetServerAbsoluteTime(), rxCase.fClock);
    }
    // Today's chunk saves the clock as it is.
    Tolva_Timers::RestoreServerAbsoluteTime(2.25f);
    Bytes const xChunk = Written(&ZT_SaveGame_System::WriteCheckpointChunkToStream);
    Tolva_Timers::RestoreServerAbsoluteTime(70.0f);
    EXPECT_TRUE(Read(xChunk, false).bResult);
    EXPECT_EQ(Tolva_Timers::GetServerAbsoluteTime(), 2.25f);
    Tolva_Timers::Test_Reset();
}

// The time since the client updates were last sent comes back with the
// checkpoint, so the restored game sends them on the saved game's frames;
// older chunks leave it as it runs. A negative, non-finite or overlong time
// is refused before anything is applied.
TEST_F(ZT_SaveGame_CheckpointTest, TheClientUpdatesPhaseComesBackWithTheCheckpoint)
{
    ZT_Difficulty const xStored;
    float const fRunning = 0.05f, fTooLong = Tolva_Network::kfMaxTimeSinceClientUpdates;
    struct Case
    {
        char const* szName;
        int iVersion;
        float fSaved;
        bool bRead;
        float fAfter;
    };
    Case const axCases[] = {
        {"v28", 28, 0.0667f, true, 0.0667f},       {"v28 just sent", 28, 0.0f, true, 0.0f},
        {"v27 keeps it", 27, 0.0667f, true, fRunning}, {"negative", 28, -0.01f, false, fRunning},
        {"not a number", 28, std::nanf(""), false, fRunning}, {"too long", 28, fTooLong, false, fRunning},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Restore();
        ASSERT_TRUE(Tolva_Network::SetTimeSinceLastClientUpdates(fRunning));
        ReadResult const xRead = Read(OldChunk(rxCase.iVersion, 0, xStored, 0.0f, 4.4f, rxCase.fSaved), false);
        EXPECT_EQ(xRead.bResult, rxCase.bRead);
        EXPECT_EQ(Tolva_Network::GetTimeSinceLastClientUpdates(), rxCase.fAfter);
    }
    // Today's chunk saves it as it is.
    ASSERT_TRUE(Tolva_Network::SetTimeSinceLastClientUpdates(0.0333f));
    Bytes const xChunk = Written(&ZT_SaveGame_System::WriteCheckpointChunkToStream);
    ASSERT_TRUE(Tolva_Network::SetTimeSinceLastClientUpdates(0.0f));
    EXPECT_TRUE(Read(xChunk, false).bResult);
    EXPECT_EQ(Tolva_Network::GetTimeSinceLastClientUpdates(), 0.0333f);
    ASSERT_TRUE(Tolva_Network::SetTimeSinceLastClientUpdates(0.0f));
    Tolva_Timers::Test_Reset();
}

// The run-time guids go on from the checkpoint's next one, which the saved
// game may have taken past guids its records no longer hold (so the restored
// game names what it makes as the saved one did); never back over one
// already handed out. Older chunks leave the count as it is; a next guid
// among the level's, or so far on that the count would soon wrap, is
// refused before anything is applied.
TEST_F(ZT_SaveGame_CheckpointTest, TheRunTimeGuidsGoOnFromTheCheckpointsNextOne)
{
    ZT_Difficulty const xStored;
    unsigned int const uNow = Tolva_Entity_System::GetNextGameCreatedGuid();
    struct Case
    {
        char const* szName;
        int iVersion;
        unsigned int uSaved;
        bool bRead;
        unsigned int uAfter;
    };
    Case const axCases[] = {
        {"v29 ahead", 29, uNow + 3, true, uNow + 3},
        {"v29 behind", 29, Tolva_Entity_System::kuFirstGameCreatedGuid, true, uNow + 3},
        {"v28 keeps it", 28, uNow + 9, true, uNow + 3},
        {"a level guid", 29, Tolva_Entity_System::kuHighestLevelGuid, false, uNow + 3},
        {"none", 29, 0u, false, uNow + 3},
        {"past the run-time range", 29, 0x80000000u, false, uNow + 3},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Restore();
        ReadResult const xRead = Read(OldChunk(rxCase.iVersion, 0, xStored, 0.0f, 4.4f, 0.0f, rxCase.uSaved), false);
        EXPECT_EQ(xRead.bResult, rxCase.bRead);
        EXPECT_EQ(xRead.bHandled, rxCase.bRead);
        EXPECT_EQ(Tolva_Entity_System::GetNextGameCreatedGuid(), rxCase.uAfter);
    }
    // Today's chunk saves the next one as it is (before an empty update order).
    Bytes const xChunk = Written(&ZT_SaveGame_System::WriteCheckpointChunkToStream);
    Bytes xAhead = xChunk;
    unsigned int const uAhead = uNow + 7;
    // The generator's two words and the empty update order's count follow it.
    size_t const uAfterBytes = 8 + 4;
    std::memcpy(xAhead.data() + xAhead.size() - uAfterBytes - sizeof uAhead, &uAhead, sizeof uAhead);
    unsigned int uSaved = 0;
    std::memcpy(&uSaved, xChunk.data() + xChunk.size() - uAfterBytes - sizeof uSaved, sizeof uSaved);
    EXPECT_EQ(uSaved, uNow + 3);
    EXPECT_TRUE(Read(xAhead, false).bResult);
    EXPECT_EQ(Tolva_Entity_System::GetNextGameCreatedGuid(), uNow + 7);
    Tolva_Timers::Test_Reset();
    // The tests after this one in the process count from where it began.
    Tolva_Entity_SystemTestAccess::SetNextGameCreatedGuid(uNow);
}

// The shared generator's state comes back with the checkpoint, set only
// once the load has made its entities (their making draws from it): read,
// it waits, and taking it up seeds the generator and forgets it. Older
// chunks and parsing leave it; both words 0 (a state that draws only 0) is
// refused before anything is applied. Today's chunk writes the generator as
// it stands.
TEST_F(ZT_SaveGame_CheckpointTest, TheSharedGeneratorComesBackOnceTheLoadHasMadeItsEntities)
{
    ZT_Difficulty const xStored;
    Tolva_RandomGenerator const xBefore(Tolva_Random::s_xSharedGenerator);
    Tolva_RandomGenerator const xRunning(0xAB12u, 0xCD34u);
    struct Case
    {
        char const* szName;
        int iVersion;
        unsigned int uX, uY;
        bool bParse, bRead, bWaits;
    };
    Case const axCases[] = {
        {"v30", 30, 0x11u, 0x22u, false, true, true},   {"v30 one word 0", 30, 0u, 0x22u, false, true, true},
        {"v30 parsed", 30, 0x11u, 0x22u, true, true, false}, {"v29 keeps it", 29, 0x11u, 0x22u, false, true, false},
        {"both words 0", 30, 0u, 0u, false, false, false},
    };
    unsigned int const uNow = Tolva_Entity_System::GetNextGameCreatedGuid();
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Restore();
        ZT_SaveGame_System::ForgetReadSharedGenerator();
        Tolva_Random::s_xSharedGenerator = xRunning;
        ReadResult const xRead = Read(OldChunk(rxCase.iVersion, 0, xStored, 0.0f, 4.4f, 0.0f, uNow, rxCase.uX, rxCase.uY), rxCase.bParse);
        EXPECT_EQ(xRead.bResult, rxCase.bRead);
        EXPECT_EQ(ZT_SaveGame_System::HasReadSharedGenerator(), rxCase.bWaits);
        // Untouched until taken up.
        EXPECT_EQ(Tolva_Random::s_xSharedGenerator.m_uX, xRunning.m_uX);
        EXPECT_EQ(ZT_SaveGame_System::TakeUpReadSharedGenerator(), rxCase.bWaits);
        EXPECT_EQ(Tolva_Random::s_xSharedGenerator.m_uX, rxCase.bWaits ? rxCase.uX : xRunning.m_uX);
        EXPECT_EQ(Tolva_Random::s_xSharedGenerator.m_uY, rxCase.bWaits ? rxCase.uY : xRunning.m_uY);
        EXPECT_FALSE(ZT_SaveGame_System::HasReadSharedGenerator());
    }
    Tolva_Random::s_xSharedGenerator = xRunning;
    Bytes const xChunk = Written(&ZT_SaveGame_System::WriteCheckpointChunkToStream);
    unsigned int auSaved[2] = {};
    // Before the update order's count (no server halves here).
    std::memcpy(auSaved, xChunk.data() + xChunk.size() - 4 - sizeof auSaved, sizeof auSaved);
    EXPECT_EQ(auSaved[0], xRunning.m_uX);
    EXPECT_EQ(auSaved[1], xRunning.m_uY);
    Tolva_Random::s_xSharedGenerator = xBefore;
    Tolva_Timers::Test_Reset();
    Tolva_Entity_SystemTestAccess::SetNextGameCreatedGuid(uNow);
}

class UpdatedServer final : public Tolva_Entity_Server
{
public:
    explicit UpdatedServer(unsigned int uGuid) : Tolva_Entity_Server(7, uGuid) {}
};

std::vector<unsigned int> ServerUpdateOrder()
{
    std::vector<unsigned int> xGuids(Tolva_Entity_System::GetServerUpdateOrder(nullptr, 0));
    Tolva_Entity_System::GetServerUpdateOrder(xGuids.data(), static_cast<unsigned int>(xGuids.size()));
    return xGuids;
}

// The server halves' update order goes with the checkpoint and is put back as
// the load ends (taken once); an older chunk carries none, and an order of
// more guids than a chunk may hold or than its bytes carry is refused before
// anything is applied.
TEST_F(ZT_SaveGame_CheckpointTest, TheServerHalvesUpdateOrderComesBackWithTheCheckpoint)
{
    Tolva_ClassifiedList_System::Initialise();
    for (unsigned int uGuid : {11u, 12u, 13u})
        new UpdatedServer(uGuid);
    unsigned int const auSaved[] = {12u, 11u, 13u};
    Tolva_Entity_System::PutServerUpdateOrder(auSaved, 3);
    Bytes const xToday = Written(&ZT_SaveGame_System::WriteCheckpointChunkToStream);
    unsigned int const auMadeAnew[] = {13u, 12u, 11u};
    ZT_Difficulty const xStored;
    struct Case
    {
        char const* szName;
        Bytes xChunk;
        bool bRead;
        std::vector<unsigned int> xAfter;
    };
    Case const axCases[] = {
        {"today's", xToday, true, {12u, 11u, 13u}},
        {"v31 with a guid not made", OldChunk(31, 0, xStored, 0.0f, 4.4f, 0.0f, Tolva_Entity_System::kuFirstGameCreatedGuid, 0x1234u, 0x5678u, {11u, 99u, 13u}), true, {11u, 13u, 12u}},
        {"v29 carries none", OldChunk(29, 0, xStored, 0.0f, 4.4f, 0.0f), true, {13u, 12u, 11u}},
        {"more than a chunk holds", OldChunk(31, 0, xStored, 0.0f, 4.4f, 0.0f, Tolva_Entity_System::kuFirstGameCreatedGuid, 0x1234u, 0x5678u, {11u}, ZT_SaveGame_System::kuMaxCheckpointUpdateOrder + 1), false, {13u, 12u, 11u}},
        {"past the bytes", OldChunk(31, 0, xStored, 0.0f, 4.4f, 0.0f, Tolva_Entity_System::kuFirstGameCreatedGuid, 0x1234u, 0x5678u, {11u, 12u}, 3u), false, {13u, 12u, 11u}},
    };
    unsigned int const uNow = Tolva_Entity_System::GetNextGameCreatedGuid();
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        Restore();
        Tolva_Entity_System::PutServerUpdateOrder(auMadeAnew, 3);
        EXPECT_EQ(Read(rxCase.xChunk, false).bResult, rxCase.bRead);
        ZT_SaveGame_System::TakeUpSavedUpdateOrder();
        EXPECT_EQ(ServerUpdateOrder(), rxCase.xAfter);
        Tolva_Entity_System::PutServerUpdateOrder(auMadeAnew, 3);
        ZT_SaveGame_System::TakeUpSavedUpdateOrder();
        EXPECT_EQ(ServerUpdateOrder(), (std::vector<unsigned int>{13u, 12u, 11u}));
    }
    Tolva_Entity_System::DestroyAllEntities();
    Tolva_Entity_System::Test_Reset();
    Tolva_Timers::Test_Reset();
    Tolva_Entity_SystemTestAccess::SetNextGameCreatedGuid(uNow);
    Tolva_ClassifiedList_System::Shutdown();
}

TEST_F(ZT_SaveGame_CheckpointTest, ACountBeyondTheChunkIsRefusedBeforeAnythingIsRead)
{
    Bytes const xChunk = Written([](Tolva_Chunk_Stream& rxOut) {
        rxOut.WriteChunk_Start(static_cast<int>(ZT_SaveGame_System::kuCheckpointChunkID), 25, 0);
        rxOut << 201u << 1u << 2u;
        rxOut.WriteChunk_End();
    });
    ReadResult const xRead = Read(xChunk, true);
    EXPECT_FALSE(xRead.bResult);
    EXPECT_EQ(ZT_SaveGame_System::GetLastError(), ZT_LOADSAVE_ERROR_INCOMPATIBLE);
}

TEST(ZT_SaveGame_CheckpointNames, DownloadableMissionsAreStoredUnderShortNamesInAnyCase)
{
    struct Case
    {
        char const* szLoaded;
        char const* szStored;
        char const* szRead;
    };
    Case const axCases[] = {
        {"Envs\\DLC\\Harbour\\DLC_M01_HARBOUR.lvl", "HarbourHack.lvl", "Envs\\DLC\\Harbour\\dlc_m01_harbour.lvl"},
        {"x/dlc_m04_airfield.ents", "AirfieldHack.ents", "Envs\\DLC\\Airfield\\dlc_m04_airfield.ents"},
        {"Envs\\Level\\m01.lvl", "Envs\\Level\\m01.lvl", "Envs\\Level\\m01.lvl"},
        {"dlc_m01_harbour_b.lvl", "dlc_m01_harbour_b.lvl", "dlc_m01_harbour_b.lvl"},
    };
    for (Case const& rxCase : axCases)
    {
        char acStored[256];
        char acRead[256];
        ZT_SaveGame_System::EncodeEntityDataFileName(rxCase.szLoaded, acStored, sizeof acStored);
        EXPECT_STREQ(acStored, rxCase.szStored);
        ZT_SaveGame_System::DecodeEntityDataFileName(acStored, acRead, sizeof acRead);
        EXPECT_STREQ(acRead, rxCase.szRead);
    }
    char acRead[256];
    ZT_SaveGame_System::DecodeEntityDataFileName("HARBOURHACK.lvl", acRead, sizeof acRead);
    EXPECT_STREQ(acRead, "Envs\\DLC\\Harbour\\dlc_m01_harbour.lvl");
}
TEST_F(ZT_SaveGame_CheckpointTest, TheGameChunksFollowTheEngineChunksAndGoBackToTheirReaders)
{
    ASSERT_TRUE(ZT_Game_Core::Initialise());
    ASSERT_TRUE(ZT_Game_Core::SaveCheckPointBlock());
    char const* pcBlock = ZT_Game_Core::GetCheckpointBlock();
    char const* pcEnd = pcBlock + ZT_Game_Core::kuCheckpointSaveSize;
    auto const Find = [&](char const* szID) { return std::search(pcBlock, pcEnd, szID, szID + 4) - pcBlock; };
    long const lCheckpoint = Find("cpnf"), lInput = Find("inpt"), lRewards = Find("rwrd"), lAI = Find("aisd");
    EXPECT_LT(lCheckpoint, lInput);
    EXPECT_LT(lInput, lRewards);
    EXPECT_LT(lRewards, lAI);
    EXPECT_LT(lAI, static_cast<long>(ZT_Game_Core::kuCheckpointSaveSize));
    EXPECT_TRUE(ZT_Game_Core::LoadNonEmptyCheckpoint());
    EXPECT_EQ(ZT_SaveGame_System::GetLastError(), ZT_LOADSAVE_ERROR_NONE);
    ZT_Game_Core::Shutdown();

    struct Case
    {
        char const* szID;
        int iVersion;
        unsigned int uWords; // 32-bit words of body
        bool bKnown, bResult;
    };
    Case const axCases[] = {
        {"rwrd", 0, 1, true, true},  {"rwrd", 0, 0, true, false}, // the rewards' word is missing
        {"inpt", 0, 0, true, true},  {"aisd", 0, 0, true, false}, // the AI record is missing
        {"aisd", 3, 2, true, true},  // another version is passed over
        {"wxyz", 0, 1, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_SaveGame_System::ClearLastError(false);
        Bytes const xChunk = Written([&](Tolva_Chunk_Stream& rxOut) {
            unsigned int uID = 0;
            std::memcpy(&uID, rxCase.szID, 4);
            rxOut.WriteChunk_Start(static_cast<int>(uID), rxCase.iVersion, 0);
            for (unsigned int uWord = 0; uWord < rxCase.uWords; ++uWord)
                rxOut << 7u;
            rxOut.WriteChunk_End();
        });
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xChunk.data()), static_cast<unsigned int>(xChunk.size()));
        Tolva_Chunk_Header xHeader;
        ASSERT_TRUE(xIn.ReadChunk_GetNextID(xHeader));
        bool bResult = !rxCase.bResult;
        EXPECT_EQ(Tolva_LoadAndSave::Project_LoadFromBuffer(&xHeader, xIn, bResult), rxCase.bKnown) << rxCase.szID;
        EXPECT_EQ(bResult, rxCase.bResult) << rxCase.szID << " " << rxCase.uWords;
        EXPECT_EQ(ZT_SaveGame_System::GetLastError(), rxCase.bKnown ? ZT_LOADSAVE_ERROR_NONE : ZT_LOADSAVE_ERROR_INCOMPATIBLE);
    }
}

// What the replaced world's brains queued as they went (here a gamescene
// node's stop of its template) is dropped, not sent to the loaded entities
// of the same guids.
TEST(ZT_SaveGame_ResetBeforeLoad, AResetBringsThePauseMenuToItsFirstPageEndsAnyTeleportAndDropsQueuedBrainMessages)
{
    ZT_FrontEnd_InGame::SetPauseMenuPage(1);
    Tolva_Teleport_System::Test_Reset();
    Kovo_Brain_StorageSystem::Test_Reset();
    ASSERT_TRUE(Tolva_Teleport_System::ChangeState(Tolva_Teleport_System::STATE_FADING_IN));
    void* pStop = ::operator new(sizeof(Kovo_Gamescene_AnimTemplateData));
    new (pStop) Kovo_Gamescene_AnimTemplateData();
    ASSERT_TRUE(Kovo_Brain_StorageSystem::QueueMessage(61u, 7000u, 7000u, 0u, false, pStop));
    Tolva_LoadAndSave::Project_ResetBeforeLoad();
    EXPECT_EQ(ZT_FrontEnd_InGame::GetPauseMenuPage(), 4);
    EXPECT_EQ(Tolva_Teleport_System::GetNewState(), Tolva_Teleport_System::STATE_NONE);
    EXPECT_EQ(Tolva_Teleport_System::GetCurrentState(), Tolva_Teleport_System::STATE_IDLE);
    EXPECT_EQ(Kovo_Brain_StorageSystem::GetNumQueuedMessages(), 0u);
    Kovo_Brain_StorageSystem::SendQueuedMessages();
    EXPECT_EQ(Kovo_Brain_StorageSystem::GetNumSentMessages(), 0u);
    Tolva_Teleport_System::Test_Reset();
    Kovo_Brain_StorageSystem::Test_Reset();
}
} // namespace zt_savegame_checkpoint_test
