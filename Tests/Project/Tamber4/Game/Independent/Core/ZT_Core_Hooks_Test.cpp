// The game's answers to the engine's hooks: what late initialisation
// installs (and shut-down takes out), a camera shake's camera, the look-at
// triggers' test, the cutscene time scale through the cutscene events'
// callbacks, the global entity properties, the client's AI audio messages,
// the background's pause, and what the common initialisation builds.
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"

#include <gtest/gtest.h>

#include "Project/Tamber4/Game/Independent/Core/ZT_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/ZT_EntityProperties.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Client.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Core.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event_TimeScale.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_LookAtTrigger.h"
#include "Tolva/Independent/FMV/Tolva_FMV.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Property_Interface.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"

#include <cmath>
#include <limits>

namespace ZT_Core_Hooks_Test
{
// The player and its actor have different guids, so a test can tell which of the two a hook
// recognised.
constexpr unsigned int kuPlayerGuid = 40;
constexpr unsigned int kuActorGuid = 41;

class ZT_CoreHooksTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ResetAll();
        // The actor pointer is null, so the player knows its actor by guid alone, and the hooks
        // have to work from that.
        m_xPlayer.SetActor(kuActorGuid, nullptr);
    }
    void TearDown() override
    {
        // Shut-down runs before the resets so that hooks installed by a test are taken out and do
        // not reach the next one.
        ZT_Core::Shutdown();
        ResetAll();
        Fixture::TearDown();
    }
    // All of this is static and outlives a test, so it is put back both before and after each one.
    static void ResetAll()
    {
        ZT_Core::Test_Reset();
        ZT_Game::Test_Reset();
        ZT_Game_Core::Test_Reset();
        // The local player is a plain pointer to the fixture's own member. It has to be dropped
        // before the fixture is destroyed, or the game core would be left pointing at a dead
        // object.
        ZT_Game_Core::SetLocalPlayer(nullptr);
        ZT_Settings::Test_Reset();
        ZT_Player::s_xPlayerProfile.SetLocalToDefaults(ZT_PlayerProfile::SECTION_ALL);
        ZT_Player::s_bFixCamEnabled = false;
        Tolva_FMV::s_bStubIsPlaying = false;
        Tolva_AsyncLoader::Test_SetState(Tolva_AsyncLoader::STATE_IDLE);
    }

    ZT_Player m_xPlayer{kuPlayerGuid};
};

TEST_F(ZT_CoreHooksTest, LateInitialiseInstallsTheGamesHooksAndShutdownTakesThemOut)
{
    ZT_Core::EarlyInitialise();
    ZT_Core::LateInitialise();
    // Comparing addresses shows that the right function was installed, not merely some function.
    EXPECT_EQ(Tolva_Shake_System::s_pfnGetCameraIndexCallback, &ZT_Core::GetCameraIndex);
    EXPECT_EQ(Tolva_Shake_System::s_pfnIsLocalPlayerCallback, &ZT_Game_Core::IsLocalPlayer);
    EXPECT_EQ(Tolva_Shake_System::s_pfnCullShakeCallback, &ZT_Core::CullCameraShakeCallback);
    EXPECT_EQ(Tolva_FMV::s_pfnPrePlayCallback, &ZT_Core::OnStartFMV);
    EXPECT_EQ(Tolva_FMV::s_pfnPostPlayCallback, &ZT_Core::OnEndFMV);
    // These two are callback objects rather than plain function pointers, so only their presence
    // is checked here. What they do is followed through in the cutscene time scale test.
    EXPECT_FALSE(Tolva_Cutscene_Event_TimeScale::s_xProjectSetTimeScaleCallback.IsNull());
    EXPECT_FALSE(Tolva_Cutscene_Event_TimeScale::s_xProjectGetTimeScaleCallback.IsNull());
    EXPECT_EQ(Tolva_ClientEntity_LookAtTrigger::s_pfnGetCanTriggerCallback, &ZT_Core::GetCanLookAtTriggerTrigger);
    // The property interface asks the game first: an AI audio flag answers.
    ZT_Game_Core::SetLocalPlayer(&m_xPlayer);
    Tolva_Any_Type xValue;
    // The return value says whether anyone answered, not what the flag holds, so a flag that was
    // never raised still gives true here.
    EXPECT_TRUE(Tolva_Property_Interface::GetProperty(0, 0x144F409Au, xValue, Tolva_Any_Type()));
    // The profile's and the current difficulty's console entries.
    EXPECT_TRUE(Tolva_CommandConsole::CmdExists("Profile.PopulateCurrentPlayerName"));
    EXPECT_TRUE(Tolva_CommandConsole::VarExists("Profile.TutorialsEnabled"));
    EXPECT_TRUE(Tolva_CommandConsole::CmdExists("Difficulty.OverallDifficulty"));
    EXPECT_TRUE(Tolva_CommandConsole::VarExists("Difficulty.BulletDropEnabled"));

    // Everything checked above has to be undone by this one call. The hooks are statics of the
    // engine's classes, so one left behind would go on calling into a game that has been shut
    // down.
    ZT_Core::Shutdown();
    EXPECT_EQ(Tolva_Shake_System::s_pfnGetCameraIndexCallback, nullptr);
    EXPECT_EQ(Tolva_Shake_System::s_pfnIsLocalPlayerCallback, nullptr);
    EXPECT_EQ(Tolva_Shake_System::s_pfnCullShakeCallback, nullptr);
    EXPECT_EQ(Tolva_FMV::s_pfnPrePlayCallback, nullptr);
    EXPECT_EQ(Tolva_FMV::s_pfnPostPlayCallback, nullptr);
    EXPECT_TRUE(Tolva_Cutscene_Event_TimeScale::s_xProjectSetTimeScaleCallback.IsNull());
    EXPECT_TRUE(Tolva_Cutscene_Event_TimeScale::s_xProjectGetTimeScaleCallback.IsNull());
    EXPECT_EQ(Tolva_ClientEntity_LookAtTrigger::s_pfnGetCanTriggerCallback, nullptr);
    // The local player is still set at this point, so the lack of an answer comes from the game's
    // hook being gone and not from a missing player.
    EXPECT_FALSE(Tolva_Property_Interface::GetProperty(0, 0x144F409Au, xValue, Tolva_Any_Type()));
    // One command of the difficulty's and one variable of the profile's are looked up, so both
    // groups must have been taken out.
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists("Difficulty.OverallDifficulty"));
    EXPECT_FALSE(Tolva_CommandConsole::VarExists("Profile.TutorialsEnabled"));
}

TEST_F(ZT_CoreHooksTest, AShakesCameraIsZeroForTheLocalPlayerAndMinusOneOtherwise)
{
    // Without the game's hook a shake has no camera.
    EXPECT_EQ(Tolva_Shake_System::GetCameraIndex(kuPlayerGuid), -1);
    // From here on the same engine call is answered by the game, so the -1 above and the 0 below
    // differ only through the installed hook.
    ZT_Core::LateInitialise();
    struct Case
    {
        char const* szName;
        bool bPlayer;
        unsigned int uGuid;
        int iCamera;
        bool bLocal;
    };
    // Guids 40 and 41 both count as the local player and give camera 0, while 77 and 999 match
    // neither and give -1. The last row asks for guid 40 again with no local player set: the match
    // is made against the current player, so it fails too.
    Case const axCases[] = {
        {"own guid", true, kuPlayerGuid, 0, true},
        {"its actor", true, kuActorGuid, 0, true},
        {"another guid", true, 77, -1, false},
        {"no guid", true, 999, -1, false},
        {"own guid without a player", false, kuPlayerGuid, -1, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_Game_Core::SetLocalPlayer(rxCase.bPlayer ? &m_xPlayer : nullptr);
        EXPECT_EQ(Tolva_Shake_System::GetCameraIndex(rxCase.uGuid), rxCase.iCamera);
        // The call goes through the installed pointer without a null test, so it depends on the
        // late initialisation above. Its answer must agree with the camera's: true exactly where
        // the camera is 0.
        EXPECT_EQ(Tolva_Shake_System::s_pfnIsLocalPlayerCallback(rxCase.uGuid), rxCase.bLocal);
    }
}

TEST_F(ZT_CoreHooksTest, TheDebugAndBulletCamerasKeepShakesAndLookAtTriggersOut)
{
    struct Case
    {
        char const* szName;
        bool bFixCam;
        bool bBulletCam;
        bool bCullShake;
        bool bCanTrigger;
    };
    // The two cameras do not act alike. The bullet camera stops look-at triggers but lets shakes
    // through, while the fixed camera stops both, so the cull column follows bFixCam alone and a
    // trigger needs both cameras off.
    Case const axCases[] = {
        {"player's own camera", false, false, false, true},
        {"bullet camera", false, true, false, false},
        {"fixed debug camera", true, false, true, false},
        {"both", true, true, true, false},
    };
    // The callback never looks into the shake: any bytes stand for one.
    alignas(16) unsigned char aucShake[64] = {};
    Tolva_Shake const& rxShake = reinterpret_cast<Tolva_Shake const&>(aucShake);
    ZT_Game_Core::SetLocalPlayer(&m_xPlayer);
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_Player::s_bFixCamEnabled = rxCase.bFixCam;
        m_xPlayer.SetBulletCamActive(rxCase.bBulletCam);
        // The same answer is expected for no camera, the local player's camera and another index:
        // the decision rests on the camera modes and not on the index passed in.
        for (int iCamera : {-1, 0, 3})
        {
            EXPECT_EQ(ZT_Core::CullCameraShakeCallback(rxShake, iCamera),
                      rxCase.bCullShake);
            EXPECT_EQ(ZT_Core::GetCanLookAtTriggerTrigger(iCamera), rxCase.bCanTrigger);
        }
    }
}

TEST_F(ZT_CoreHooksTest, ACutscenesTimeScaleReachesTheGameTimeScale)
{
    ZT_Core::LateInitialise();
    // References to the engine's own callback objects, so the calls below take the route a
    // cutscene event would take through what the late initialisation installed.
    auto& rxSet = Tolva_Cutscene_Event_TimeScale::s_xProjectSetTimeScaleCallback;
    auto& rxGet = Tolva_Cutscene_Event_TimeScale::s_xProjectGetTimeScaleCallback;
    struct Case
    {
        char const* szName;
        float fScale;
        bool bClear;
        float fGet;   // what the cutscene reads back
        float fGame;  // the game time scale
    };
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // Zero is a valid scale and stops the game, so it must not be mistaken for unset, which reads
    // back as 1. The clear flag wins over the scale passed with it: 0.5 with the flag set gives 1.
    // NaN and negative scales are treated like a clear and do not reach the game.
    Case const axCases[] = {
        {"half speed", 0.5f, false, 0.5f, 0.5f},
        {"stopped", 0.0f, false, 0.0f, 0.0f},
        {"cleared", 0.5f, true, 1.0f, 1.0f},
        {"not a number counts as unset", fNaN, false, 1.0f, 1.0f},
        {"negative counts as unset", -2.0f, false, 1.0f, 1.0f},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        rxSet(rxCase.fScale, rxCase.bClear);
        EXPECT_EQ(rxGet(), rxCase.fGet);
        // Nothing else slows or pauses the game in this test, so the combined game scale equals
        // the cutscene's. The exact comparison works because 0, 0.5 and 1 have exact float values.
        EXPECT_EQ(ZT_Game_Core::ComputeGameTimeScale(), rxCase.fGame);
    }
}

// ---- Global entity properties --------------------------------------------

TEST_F(ZT_CoreHooksTest, GlobalPropertiesAnswerFromTheAudioFlagsAndThePlayersThreat)
{
    constexpr unsigned char ucTrue = 1;
    // Raises or lowers a flag by way of a one-byte message, so the payload's decoding is part of
    // the test. The message only points at a local byte, so the handler must have finished with it
    // by the time it returns.
    auto SetFlag = [&](unsigned short usID, bool bValue) {
        unsigned char ucValue = bValue ? ucTrue : 0;
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.pData = &ucValue;
        xMessage.uDataSize = 1;
        ZT_Game_Core::HandleAudioAIMessage(xMessage);
    };
    // Returns false when the game gives no answer and leaves rbValue alone, which keeps "not
    // answered" apart from "answered with false".
    auto ReadBool = [](unsigned int uGuid, unsigned int uHash, bool& rbValue) {
        Tolva_Any_Type xValue;
        if (!ZT_GetEntityProperty(uGuid, uHash, xValue, Tolva_Any_Type()))
            return false;
        bool const* pb = xValue.GetValuePointer<bool>();
        // An ASSERT cannot be used in a lambda that returns a value, so this check does not stop
        // the code, and the next line tests the pointer again before reading through it.
        EXPECT_NE(pb, nullptr);
        rbValue = pb && *pb;
        return true;
    };
    struct Case
    {
        char const* szName;
        bool bPlayer;
        int iAggressive;
        int iInvestigating;
        bool bAttackGoal;
        bool bSearching;
        bool bAttacking;  // 0x2E184405
        bool bSearchingProperty;  // 0xB4A110A5
    };
    // The rows fit this rule: attacking holds with aggressive enemies, or with an attack goal
    // while not searching; searching holds with investigating enemies, or with an attack goal
    // while searching. So a goal alone gives true and false, a goal with searching gives false and
    // true, and searching without a goal gives false for both. The goal rows have no player, which
    // shows that the flags count without one.
    Case const axCases[] = {
        {"nothing", true, 0, 0, false, false, false, false},
        {"aggressive enemies", true, 2, 0, false, false, true, false},
        {"investigating enemies", true, 0, 1, false, false, false, true},
        {"attack goal, no player", false, 0, 0, true, false, true, false},
        {"attack goal while searching, no player", false, 0, 0, true, true, false, true},
        {"searching without a goal", true, 0, 0, false, true, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        ZT_Player::AIThreat xThreat;
        xThreat.iNumAggressive = rxCase.iAggressive;
        xThreat.iNumInvestigating = rxCase.iInvestigating;
        m_xPlayer.SetAIThreat(xThreat);
        ZT_Game_Core::SetLocalPlayer(rxCase.bPlayer ? &m_xPlayer : nullptr);
        // Both flags are sent in every round, the lowered ones too, because they stay as they were
        // until the next message.
        SetFlag(ZT_Game_Core::kusMsgAudioAIAttackGoalAssigned, rxCase.bAttackGoal);
        SetFlag(ZT_Game_Core::kusMsgAudioAISearchingLKP, rxCase.bSearching);
        bool bValue = false;
        // Guid 0 asks for a global property. The fatal check comes first because bValue means
        // nothing without an answer.
        ASSERT_TRUE(ReadBool(0, 0x2E184405u, bValue));
        EXPECT_EQ(bValue, rxCase.bAttacking);
        ASSERT_TRUE(ReadBool(0, 0xB4A110A5u, bValue));
        EXPECT_EQ(bValue, rxCase.bSearchingProperty);
    }

    // The two flags read as they came; any other guid, an unknown hash and
    // the values of what is not built yet are the engine's to answer.
    SetFlag(ZT_Game_Core::kusMsgAudioAIInvestigatingSound, true);
    bool bValue = false;
    ASSERT_TRUE(ReadBool(0, 0xD0E40C71u, bValue));
    EXPECT_TRUE(bValue);
    // No message for this flag was sent in this test, yet it is answered, with false: a lowered
    // flag is still the game's to report.
    ASSERT_TRUE(ReadBool(0, 0x144F409Au, bValue));
    EXPECT_FALSE(bValue);
    // The hash was answered for guid 0 just above, so here it is the guid that makes the game
    // decline.
    EXPECT_FALSE(ReadBool(5, 0xD0E40C71u, bValue));
    for (unsigned int uHash : {0x12345678u, 0xF32D60E1u})
        EXPECT_FALSE(ReadBool(0, uHash, bValue));
}

TEST_F(ZT_CoreHooksTest, ThreatCountsNeedALocalPlayer)
{
    // Every field gets a different number from 1 to 8, so a hash that reads the wrong field gives
    // a wrong value and cannot pass by chance.
    ZT_Player::AIThreat xThreat;
    xThreat.iGeneralState = 2;
    xThreat.iAlertState = 1;
    xThreat.iNumAggressive = 3;
    xThreat.iNumAlerted = 4;
    xThreat.iNumSuspicious = 5;
    xThreat.iNumInvestigating = 6;
    xThreat.iNumHiding = 7;
    xThreat.iNumCanSee = 8;
    m_xPlayer.SetAIThreat(xThreat);
    struct Case
    {
        unsigned int uHash;
        int iValue;
    };
    Case const axCases[] = {{0x966A02E1u, 2}, {0xE1C6F0BCu, 1}, {0xA79FBC70u, 3}, {0xA7A1FACEu, 4},
                            {0x8B05A12Bu, 5}, {0xA78FFBFCu, 6}, {0xBCCE5C5Fu, 7}, {0xC75FB484u, 8}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uHash);
        Tolva_Any_Type xValue;
        ZT_Game_Core::SetLocalPlayer(nullptr);
        // The counts live in the player, so without a local player there is no answer at all
        // rather than a zero. The audio flags differ in this, since they belong to the game core
        // and are answered regardless.
        EXPECT_FALSE(ZT_GetEntityProperty(0, rxCase.uHash, xValue, Tolva_Any_Type()));
        ZT_Game_Core::SetLocalPlayer(&m_xPlayer);
        ASSERT_TRUE(ZT_GetEntityProperty(0, rxCase.uHash, xValue, Tolva_Any_Type()));
        // The value is asked for as an int, and the fatal check keeps a null pointer from being
        // read on the next line.
        int const* pi = xValue.GetValuePointer<int>();
        ASSERT_NE(pi, nullptr);
        EXPECT_EQ(*pi, rxCase.iValue);
    }
}

// ---- The client's messages -----------------------------------------------

TEST_F(ZT_CoreHooksTest, TheClientHandsTheAIAudioMessagesToTheGameCore)
{
    struct Case
    {
        unsigned short usID;
        bool (*pfnFlag)();
    };
    // The message numbers are written out here instead of using the game core's named constants,
    // so renumbering a constant on one side shows up as a failure. Each is paired with the getter
    // of the one flag it must raise.
    Case const axCases[] = {
        {0x8104, &ZT_Game_Core::IsAudioAIInvestigatingDeadBody},
        {0x8105, &ZT_Game_Core::IsAudioAIInvestigatingSound},
        {0x8106, &ZT_Game_Core::IsAudioAIAttackGoalAssigned},
        {0x8107, &ZT_Game_Core::IsAudioAISearchingLKP},
    };
    unsigned char ucTrue = 1;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.usID);
        Tolva_Message xMessage;
        xMessage.usMsgID = rxCase.usID;
        // The size is not set yet although the pointer already leads to a true byte. A handler
        // that read the byte without checking the size would raise the flag and fail the check
        // below.
        xMessage.pData = &ucTrue;
        // A short payload is the game's, refused: taken, the flag unchanged.
        EXPECT_TRUE(ZT_Client::MessageHandler(&xMessage));
        EXPECT_FALSE(rxCase.pfnFlag());
        // With the size at one byte the same message is accepted, so the size alone made the
        // difference.
        xMessage.uDataSize = 1;
        EXPECT_TRUE(ZT_Client::MessageHandler(&xMessage));
        EXPECT_TRUE(rxCase.pfnFlag());
    }
    // Neighbours of the range and no message at all are not the game's.
    for (unsigned short usID : {0x8103, 0x8108, 0x0010})
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = usID;
        xMessage.pData = &ucTrue;
        xMessage.uDataSize = 1;
        EXPECT_FALSE(ZT_Client::MessageHandler(&xMessage));
    }
    EXPECT_FALSE(ZT_Client::MessageHandler(nullptr));
}

// ---- The background ------------------------------------------------------

TEST_F(ZT_CoreHooksTest, TheBackgroundPausesTheGameUntilItIsActiveAgain)
{
    struct Case
    {
        char const* szName;
        bool bInGame;
        bool bPausedBefore;
        bool bPausedInBackground;
        bool bPausedAfter;
    };
    // Going to the background pauses a running game, and coming back lifts only a pause that the
    // background itself set. In the second row the player had paused first, so the game stays
    // paused on return. Outside the in-game state nothing is paused at all.
    Case const axCases[] = {
        {"playing", true, false, true, false},
        {"already paused by the player", true, true, true, true},
        {"front end", false, false, false, false},
    };
    ASSERT_TRUE(ZT_Game_Core::Initialise());
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // An empty world: the in-game state without a level file.
        ZT_Core::SetPendingGameState(rxCase.bInGame ? static_cast<ZT_Core_GameState*>(ZT_Core::GetInGameState())
                                                    : ZT_Core::GetFrontEndState());
        // One turn of the main loop makes the pending state the current one. It has to happen
        // before the background call, whose effect depends on the state the game is in.
        ASSERT_TRUE(ZT_Core::MainLoop());
        ZT_Game_Core::SetPaused(rxCase.bPausedBefore);
        Tolva_Core::Project_HandleEnterBackground();
        EXPECT_EQ(ZT_Game_Core::IsPaused(), rxCase.bPausedInBackground);
        // The pause has to reach the time scale as well: it is zero exactly when the game counts
        // as paused.
        EXPECT_EQ(ZT_Game_Core::ComputeGameTimeScale() == 0.0f, rxCase.bPausedInBackground);
        Tolva_Core::Project_HandleBecomeActive();
        EXPECT_EQ(ZT_Game_Core::IsPaused(), rxCase.bPausedAfter);
        // A second return changes nothing.
        Tolva_Core::Project_HandleBecomeActive();
        EXPECT_EQ(ZT_Game_Core::IsPaused(), rxCase.bPausedAfter);
        // Each row starts from a core and game without a state, so the next one enters its own
        // afresh. The pause needs no reset here, as every row sets it explicitly.
        ZT_Core::Shutdown();
        ZT_Core::Test_Reset();
        ZT_Game::Test_Reset();
    }
}

// ---- Common initialisation -----------------------------------------------

TEST_F(ZT_CoreHooksTest, CommonInitialiseSetsTheProfileToDefaultsAndTheDifficultyToMedium)
{
    // No logo is written into these roots, so the start-up has no movie to wait for and a single
    // Execute is enough.
    Tolva_TestContentRoots xRoots;
    // Set to the opposite of whatever the default is, so the check below cannot pass unless the
    // profile was really reset, even if the default changes one day.
    ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_bTutorialsEnabled =
        !ZT_GeneralGameSettings().m_bTutorialsEnabled;
    ZT_Player::s_xPlayerProfile.GetAchievements().UnlockAchievement(3);
    // Hard is chosen first so that medium afterwards can only come from the initialisation.
    ZT_Settings::GetDifficulty().SetDifficulty(ZT_Difficulty::kuHard);

    // The state is driven by hand through enter, one frame and exit, without the main loop.
    ZT_Core_GameState_Startup_Game xStartup;
    xStartup.Enter();
    xStartup.Execute();
    ASSERT_TRUE(xStartup.IsCommonInitialiseDone());
    xStartup.Exit();

    EXPECT_EQ(ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_bTutorialsEnabled,
              ZT_GeneralGameSettings().m_bTutorialsEnabled);
    EXPECT_FALSE(ZT_Player::s_xPlayerProfile.GetAchievements().IsAchievementUnlocked(3));
    // The selected difficulty and the hash in use are read separately, and both must have moved to
    // medium.
    EXPECT_EQ(ZT_Settings::GetDifficulty().GetActualSelectedDifficulty(), ZT_Difficulty::kuMedium);
    EXPECT_EQ(ZT_Settings::GetDifficulty().GetDifficultyHashID(), ZT_Difficulty::kuMedium);
}
}  // namespace ZT_Core_Hooks_Test
