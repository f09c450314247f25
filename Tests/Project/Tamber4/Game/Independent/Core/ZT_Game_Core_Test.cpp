// The game core: local-player queries, the game time scale, the AI audio
// flags, and the checkpoint blocks with their requests.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Melee_Kill_Camera.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_RadialMenuHandler.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame.h"
#include "Project/Tamber4/Game/Independent/LoadAndSave/ZT_SaveGame_Slot.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Client.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Teleport/Tolva_Teleport_System.h"

#include <gtest/gtest.h>

#include "Tolva/Independent/Core/Tolva_Colour.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace zt_game_core_test
{
// The two guids differ so that a test can tell whether a call answered with the player or with the
// actor it controls, as when a teleport of 40 has to move entity 41.
constexpr unsigned int kuPlayerGuid = 40;
constexpr unsigned int kuActorGuid = 41;

// The core and the classes it reads keep their state in statics, which outlive a test object. The
// reset therefore runs both before and after each test: before, so that nothing left by other
// tests counts, and after, so that nothing leaks into them.
class ZT_Game_CoreTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        ResetWhatTheCoreReads();
    }
    void TearDown() override
    {
        ResetWhatTheCoreReads();
        // The core's update writes its scale into physics as well, and the shared reset does not
        // cover that, so physics is put back to normal speed here.
        Tolva_Physics_System::SetGameTimeScale(1.0f);
        Fixture::TearDown();
    }
    // The core and the placeholders whose state it reads.
    static void ResetWhatTheCoreReads()
    {
        ZT_Game_Core::Test_Reset();
        ZT_Settings::Test_Reset();
        ZT_SaveGame::Test_Reset();
        // A scale of 1 is the neutral value: with it neither camera claims the game time, and the
        // radial factor below leaves a product unchanged.
        ZT_BulletCam2::Test_SetTimeScale(1.0f);
        ZT_Melee_Kill_Camera::Test_SetCurrentTimeScale(1.0f);
        ZT_Actor_RadialMenuHandler::s_fTimescaleMultiplier = 1.0f;
        Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
    }

    // The slot model's oldest autosave becomes that campaign slot (the other
    // one was written later); 999: a mode without autosave slots (survival).
    static void MakeOldestAutoSave(unsigned int uSlot)
    {
        ZT_Settings::SetGameMode(uSlot == ZT_SaveGame::kuNoSlot ? GAMEMODE_SURVIVAL : GAMEMODE_CAMPAIGN);
        // Slots 2 and 3 are the pair in play. For uSlot 2 the year 2030 goes to slot 3, and for
        // uSlot 3 it goes to slot 2, so the slot asked for is left with the earlier time.
        // FindCheckpointSlot must find the slot, as its result is used unchecked.
        if (uSlot != ZT_SaveGame::kuNoSlot)
            ZT_SaveGame::FindCheckpointSlot(uSlot == 2 ? 3 : 2)->GetInfo().m_xTime.m_uYear = 2030;
    }

    // Looks for the text anywhere within the stored console lines. A match may come from any line
    // since the store was last cleared, so a test that needs the line of one particular call
    // clears the store before it.
    static bool Printed(char const* szText)
    {
        // The stored lines are wide. This copies each char into one wide character, which suits
        // the plain ASCII texts searched for here.
        std::wstring const wsText(szText, szText + std::strlen(szText));
        for (std::wstring const& rwsLine : Tolva_CommandConsole_TestSupport::StoredLines())
            if (rwsLine.find(wsText) != std::wstring::npos)
                return true;
        return false;
    }

    // The core is handed this object's address. The member outlives TearDown, so the pointer is
    // still good while the core is being reset.
    ZT_Player m_xPlayer{kuPlayerGuid};
};

TEST_F(ZT_Game_CoreTest, LocalPlayerIsItsOwnGuidAndItsPuppetsNeverAnotherNorNone)
{
    struct Case
    {
        bool bPlayer, bActor;
        unsigned int uGuid;
        bool bLocal;
    };
    // 999 stands for no guid, and it is also what the actor query returns when there is no player.
    // A plain comparison with the actor's guid would then take 999 for the local player, so the
    // rows ask for 999 with an actor, without one and without a player.
    Case const axCases[] = {
        {true, true, kuPlayerGuid, true},  // own player-info guid
        {true, true, kuActorGuid, true},   // the actor it controls
        {true, true, 77, false},           // someone else
        {true, false, 999, false},         // no actor: 999 is no one's
        {true, true, 999, false},
        {false, false, kuPlayerGuid, false}, // no local player
        {false, false, 999, false},
    };
    for (Case const& rxCase : axCases)
    {
        // Each row has a fresh player, so an actor set by an earlier row cannot carry over. The
        // player dies at the end of its row, which is why the core's pointer is replaced before
        // the next query.
        ZT_Player xPlayer(kuPlayerGuid);
        if (rxCase.bActor)
            xPlayer.SetActor(kuActorGuid, nullptr);
        ZT_Game_Core::SetLocalPlayer(rxCase.bPlayer ? &xPlayer : nullptr);
        EXPECT_EQ(rxCase.bLocal, ZT_Game_Core::IsLocalPlayer(rxCase.uGuid)) << rxCase.bPlayer << " " << rxCase.uGuid;
    }
    // States the no-player condition outright, so the checks below do not depend on which row came
    // last. Each of these queries has to cope with a null player: guids come back as 999, the
    // actor as null, the camera flags as false.
    ZT_Game_Core::SetLocalPlayer(nullptr);
    EXPECT_EQ(999u, ZT_Game_Core::GetPlayerGuid());
    EXPECT_EQ(999u, ZT_Game_Core::GetPlayerActorGuid());
    EXPECT_EQ(nullptr, ZT_Game_Core::GetPlayerActor());
    EXPECT_FALSE(ZT_Game_Core::IsBulletCamActive());
    EXPECT_FALSE(ZT_Game_Core::IsMeleeCamActive());

    // The actor is given as a guid with a null entity pointer, which is enough here because the
    // queries below answer from the guid.
    m_xPlayer.SetActor(kuActorGuid, nullptr);
    // The first flag is the player's own bullet camera and the second the shared one; with true
    // and false the two queries below must give different answers.
    m_xPlayer.SetBulletCamActive(true, false);
    ZT_Game_Core::SetLocalPlayer(&m_xPlayer);
    EXPECT_EQ(kuPlayerGuid, ZT_Game_Core::GetPlayerGuid());
    EXPECT_EQ(kuActorGuid, ZT_Game_Core::GetPlayerActorGuid());
    EXPECT_TRUE(ZT_Game_Core::IsBulletCamActive());
    EXPECT_FALSE(ZT_Game_Core::IsSharedBulletCamActive());
}

// The order of precedence is pause, cutscene, bullet camera, melee camera, and last the lung scale
// times the radial menu's. The first that rules hides those after it; the global multiplier and
// the lower limit then apply to what it gave.
TEST_F(ZT_Game_CoreTest, TimeScaleTakesTheFirstSourceThatRulesThenTheMultiplierAndTheFloor)
{
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        char const* szName;
        bool bPaused;
        // Zero cannot mean unset, because a cutscene may stop time altogether; hence the negative
        // value, with NaN treated the same way.
        float fCutscene; // negative: unset
        float fBullet, fMelee, fLung, fRadial;
        bool bSinglePlayer, bCoop;
        unsigned int uCutscenesOnCamera;
        float fGlobal;
        float fExpected;
    };
    // Rows that set several sources prove the order: bullet 0.2 hides melee 0.3. Lung 0.8 times
    // radial 0.5 gives 0.4, but stays 0.8 in co-op or multiplayer, and becomes 1 when a cutscene
    // holds the camera. Cutscene 0.5 times global 0.5 gives 0.25. The lower limit lifts 1e-6 to
    // 1e-5 yet leaves an exact 0 alone, so a deliberate stop is not turned into a crawl.
    Case const axCases[] = {
        {"paused", true, 0.5f, 0.2f, 0.3f, 0.8f, 0.5f, true, false, 0, 1.0f, 0.0f},
        {"cutscene", false, 0.5f, 0.2f, 0.3f, 0.8f, 0.5f, true, false, 0, 1.0f, 0.5f},
        {"NaN cutscene is unset", false, fNaN, 0.2f, 1.0f, 1.0f, 1.0f, true, false, 0, 1.0f, 0.2f},
        {"bullet", false, -1.0f, 0.2f, 0.3f, 0.8f, 0.5f, true, false, 0, 1.0f, 0.2f},
        {"melee", false, -1.0f, 1.0f, 0.3f, 0.8f, 0.5f, true, false, 0, 1.0f, 0.3f},
        {"lung x radial", false, -1.0f, 1.0f, 1.0f, 0.8f, 0.5f, true, false, 0, 1.0f, 0.4f},
        {"lung, co-op: no radial", false, -1.0f, 1.0f, 1.0f, 0.8f, 0.5f, true, true, 0, 1.0f, 0.8f},
        {"lung, multiplayer: no radial", false, -1.0f, 1.0f, 1.0f, 0.8f, 0.5f, false, false, 0, 1.0f, 0.8f},
        {"cutscene holds the camera", false, -1.0f, 1.0f, 1.0f, 0.8f, 0.5f, true, false, 1, 1.0f, 1.0f},
        {"global multiplier", false, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f, true, false, 0, 0.5f, 0.25f},
        {"1e-6 gives 1e-5", false, 1e-6f, 1.0f, 1.0f, 1.0f, 1.0f, true, false, 0, 1.0f, 1e-5f},
        {"exact 0 stays", false, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, true, false, 0, 1.0f, 0.0f},
        {"NaN product counts as 1", false, -1.0f, 1.0f, 1.0f, fNaN, 1.0f, true, false, 0, 1.0f, 1.0f},
    };
    m_xPlayer.SetActor(kuActorGuid, nullptr);
    ZT_Game_Core::SetLocalPlayer(&m_xPlayer);
    for (Case const& rxCase : axCases)
    {
        // Every row sets every input, including the neutral ones, so a row's result does not
        // depend on the rows before it.
        ZT_Game_Core::SetPaused(rxCase.bPaused);
        ZT_Game_Core::SetCutsceneTimeScale(rxCase.fCutscene, false);
        ZT_BulletCam2::Test_SetTimeScale(rxCase.fBullet);
        ZT_Melee_Kill_Camera::Test_SetCurrentTimeScale(rxCase.fMelee);
        m_xPlayer.SetEmptyLungTimeScale(rxCase.fLung);
        ZT_Actor_RadialMenuHandler::s_fTimescaleMultiplier = rxCase.fRadial;
        ZT_Settings::s_bIsSinglePlayer = rxCase.bSinglePlayer;
        ZT_Settings::SetCoop(rxCase.bCoop);
        Tolva_Render::Test_SetNumCutscenesControllingCamera(rxCase.uCutscenesOnCamera);
        ZT_Game_Core::SetGlobalTimeScaleMultiplier(rxCase.fGlobal);
        // The update comes after all the inputs are in place. Its result is then read through the
        // core, the timers and physics, which must agree or animation clocks and simulation would
        // drift apart.
        ZT_Game_Core::UpdateGameTimeScale();
        float const fScale = ZT_Game_Core::GetGameTimeScale();
        // The comparison allows a few rounding steps relative to the value, so 0.8 times 0.5
        // passes as 0.4 while 1e-6 is still told apart from 1e-5. A fixed tolerance could miss
        // that difference.
        EXPECT_FLOAT_EQ(rxCase.fExpected, fScale) << rxCase.szName;
        EXPECT_FLOAT_EQ(rxCase.fExpected, Tolva_Timers::GetGameTimeScale()) << rxCase.szName;
        EXPECT_FLOAT_EQ(rxCase.fExpected, Tolva_Physics_System::GetGameTimeScale()) << rxCase.szName;
    }
    // The cutscene layer's getter: 1 while unset (cleared or NaN).
    ZT_Game_Core::SetCutsceneTimeScale(0.5f, true);
    // Passing true as the second argument clears the layer whatever the first one says, so the 0.5
    // given with it is not kept.
    EXPECT_FLOAT_EQ(1.0f, ZT_Game_Core::GetCutsceneTimeScale());
    ZT_Game_Core::SetCutsceneTimeScale(fNaN, false);
    EXPECT_FLOAT_EQ(1.0f, ZT_Game_Core::GetCutsceneTimeScale());
    ZT_Game_Core::SetCutsceneTimeScale(0.25f, false);
    EXPECT_FLOAT_EQ(0.25f, ZT_Game_Core::GetCutsceneTimeScale());
}

TEST_F(ZT_Game_CoreTest, SessionKindDecidesCompressionWarmupAndMatchTime)
{
    struct Case
    {
        bool bSinglePlayer, bServer, bCoop;
        bool bPlayerCommands, bDamage;
    };
    // Damage messages are compressed in each row but plain single player; co-op counts as a shared
    // session even with the single-player flag set. Player commands are compressed just in the row
    // that is not the server.
    Case const axCases[] = {
        {true, true, false, false, false},
        {true, true, true, false, true},
        {false, true, false, false, true},
        {false, false, false, true, true},
    };
    for (Case const& rxCase : axCases)
    {
        ZT_Settings::s_bIsSinglePlayer = rxCase.bSinglePlayer;
        ZT_Settings::s_bIsServer = rxCase.bServer;
        ZT_Settings::SetCoop(rxCase.bCoop);
        EXPECT_EQ(rxCase.bPlayerCommands, ZT_Game_Core::ShouldCompressPlayerCommandsMessages());
        EXPECT_EQ(rxCase.bDamage, ZT_Game_Core::ShouldCompressDamageMessages());
    }

    // The server clock is set by hand to 100, so the times below are exact and do not depend on
    // how long the test runs.
    Tolva_Timers::UpdateServerAbsoluteTime(100.0f, 0.0f, true);
    EXPECT_FLOAT_EQ(0.0f, ZT_Game_Core::GetMatchTimeElapsed()); // not started
    ZT_Game_Core::SetGameStartTime(90.0f);
    EXPECT_FLOAT_EQ(10.0f, ZT_Game_Core::GetMatchTimeElapsed());
    // A start time still ahead must not give a negative match time: 100 minus 110 would be -10,
    // and 0 is returned instead.
    ZT_Game_Core::SetGameStartTime(110.0f);
    EXPECT_FLOAT_EQ(0.0f, ZT_Game_Core::GetMatchTimeElapsed());

    ZT_Game_Core::StartWarmup(108.0f);
    EXPECT_FALSE(ZT_Game_Core::IsWarmup()); // warm-up is adversarial play's
    ZT_Settings::SetAdversarial(true);
    EXPECT_TRUE(ZT_Game_Core::IsWarmup());
    // The end time itself no longer belongs to the warm-up: with an end of 108 it is on at 100 and
    // over at exactly 108.
    Tolva_Timers::UpdateServerAbsoluteTime(108.0f, 0.0f, true);
    EXPECT_FALSE(ZT_Game_Core::IsWarmup());
}

TEST_F(ZT_Game_CoreTest, PauseTracksOtherPlayersResuming)
{
    ZT_Game_Core::SetPaused(true);
    EXPECT_TRUE(ZT_Game_Core::AnyPlayerPaused());
    // Another player pausing is not a resume. The resume is the step from paused to not paused, so
    // it is reported after the next call with false and not before.
    ZT_Game_Core::SetOtherPlayerPaused(true);
    EXPECT_FALSE(ZT_Game_Core::OtherPlayerResumed());
    ZT_Game_Core::SetOtherPlayerPaused(false);
    EXPECT_TRUE(ZT_Game_Core::OtherPlayerResumed());
    // Leaving and entering the pause starts a new one. If the old resume were kept, the new pause
    // would look as if another player had already ended theirs.
    ZT_Game_Core::SetPaused(false);
    ZT_Game_Core::SetPaused(true); // a new pause forgets the old resume
    EXPECT_FALSE(ZT_Game_Core::OtherPlayerResumed());
    ZT_Game_Core::SetPaused(false);
    EXPECT_FALSE(ZT_Game_Core::AnyPlayerPaused());
}

TEST_F(ZT_Game_CoreTest, AudioAIMessagesSetTheirFlagsAndShortOnesAreRefused)
{
    // The payload is a single byte holding the flag. The messages carry plain pointers to these
    // locals, which outlive every message in the test.
    unsigned char ucTrue = 1;
    unsigned char ucFalse = 0;
    struct Case
    {
        unsigned short usID;
        bool (*pfnFlag)();
    };
    // Each message id is paired with the query for its own flag, so a handler that set a
    // neighbour's flag would fail its row.
    Case const axCases[] = {
        {0x8104, &ZT_Game_Core::IsAudioAIInvestigatingDeadBody},
        {0x8105, &ZT_Game_Core::IsAudioAIInvestigatingSound},
        {0x8106, &ZT_Game_Core::IsAudioAIAttackGoalAssigned},
        {0x8107, &ZT_Game_Core::IsAudioAISearchingLKP},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = rxCase.usID;
        xMessage.pData = &ucTrue;
        xMessage.uDataSize = 1;
        EXPECT_TRUE(ZT_Game_Core::HandleAudioAIMessage(xMessage));
        EXPECT_TRUE(rxCase.pfnFlag());
        // The return value tells whether the message id belongs to the core, not whether the
        // payload was taken: a message with no bytes still returns true, prints its refusal and
        // leaves the flag as it was.
        xMessage.uDataSize = 0; // short: refused, the flag stays
        // Without this, a refusal printed in an earlier row would satisfy the search below.
        Tolva_CommandConsole_TestSupport::ClearStore();
        EXPECT_TRUE(ZT_Game_Core::HandleAudioAIMessage(xMessage));
        EXPECT_TRUE(rxCase.pfnFlag());
        EXPECT_TRUE(Printed("refused"));
        xMessage.pData = &ucFalse;
        xMessage.uDataSize = 1;
        ZT_Game_Core::HandleAudioAIMessage(xMessage);
        EXPECT_FALSE(rxCase.pfnFlag());
    }
    // This id lies just past the four handled ones, so the handler must answer false and leave the
    // message for others.
    Tolva_Message xOther;
    xOther.usMsgID = 0x8108;
    EXPECT_FALSE(ZT_Game_Core::HandleAudioAIMessage(xOther));
}

TEST_F(ZT_Game_CoreTest, ObjectivesOfTheGamesClassAskForACheckpointOnReachingAnEndState)
{
    struct Case
    {
        unsigned short usClass;
        unsigned int uNew, uOld;
        bool bRequest;
    };
    // Three conditions must all hold for a request: the game's objective class 0x803E, a new state
    // of 2 or 3, and an old state that differs from it. Each refused row breaks just one of them:
    // 2 to 2 is no change, 0 to 1 is no end state, and class 79 is not the game's.
    Case const axCases[] = {
        {0x803E, 2, 1, true},  // complete
        {0x803E, 3, 1, true},  // failed
        {0x803E, 2, 2, false}, // no change
        {0x803E, 1, 0, false}, // not an end state
        {79, 2, 1, false},     // the engine's own objective class
    };
    // Initialise installs the core's handler as the objective callback, which the next check
    // confirms. The rows then call the handler directly.
    ASSERT_TRUE(ZT_Game_Core::Initialise());
    EXPECT_EQ(&ZT_Game_Core::HandleObjectiveChanged, Tolva_ClientEntity_Objective::s_pfnChangeCallbackFunction);
    for (Case const& rxCase : axCases)
    {
        // Drops the request left by the row before; otherwise the third row would still see the
        // bit the second one set.
        ZT_Game_Core::BeginPlayerInitialisation();
        Tolva_ClientEntity_Objective xObjective(rxCase.usClass, 500);
        xObjective.SetClassID(rxCase.usClass);
        ZT_Game_Core::HandleObjectiveChanged(&xObjective, false, rxCase.uNew, rxCase.uOld, 0, 0);
        // The test looks at the save bit alone, so other request bits would not affect the
        // outcome.
        EXPECT_EQ(rxCase.bRequest, (ZT_Game_Core::GetCheckpointRequests() & ZT_CHECKPOINT_REQUEST_SAVE) != 0)
            << rxCase.usClass << " " << rxCase.uNew;
    }
}

TEST_F(ZT_Game_CoreTest, ObjectivePositionAndTeleportGoThroughTheLocalPlayer)
{
    Tolva_Vector_3 xPosition(1.0f, 2.0f, 3.0f);
    // The position is passed by reference and replaced by that of the local player's actor: 1, 2,
    // 3 stays without a player and becomes 7, 8, 9 with one.
    ZT_Game_Core::SetObjectiveVolumeTestPosition(xPosition); // no player: unchanged
    EXPECT_EQ(1.0f, xPosition.x);
    m_xPlayer.SetActor(kuActorGuid, nullptr);
    m_xPlayer.SetActorPosition(Tolva_Vector_3(7.0f, 8.0f, 9.0f));
    ZT_Game_Core::SetLocalPlayer(&m_xPlayer);
    ZT_Game_Core::SetObjectiveVolumeTestPosition(xPosition);
    EXPECT_EQ(7.0f, xPosition.x);

    // The mover below captures nothing, so what it records has to be static. A static keeps its
    // contents if the test runs again in the same process, hence the clear.
    static std::vector<unsigned int> s_xMoved;
    s_xMoved.clear();
    ZT_Game_Core::SetServerEntityMover([](unsigned int uGuid, Tolva_Vector_3 const&, Tolva_Quat const&) { s_xMoved.push_back(uGuid); });
    ZT_Game_Core::EndPlayerInitialisation();
    // By the end of player initialisation the engine's teleport hook must point at the core. This
    // is an ASSERT because the rest of the test depends on that hook.
    ASSERT_EQ(&ZT_Game_Core::Project_TeleportServerEntity, Tolva_Teleport_System::s_pfnProjectTeleportServerEntity);
    Tolva_Quat const xIdentity;
    // The player's guid 40 is not the thing that stands in the world, so the core passes on its
    // actor's guid 41. A guid such as 300 goes through unchanged.
    EXPECT_TRUE(ZT_Game_Core::Project_TeleportServerEntity(kuPlayerGuid, xPosition, xIdentity)); // its actor moves
    EXPECT_TRUE(ZT_Game_Core::Project_TeleportServerEntity(300, xPosition, xIdentity));
    EXPECT_EQ((std::vector<unsigned int>{kuActorGuid, 300}), s_xMoved);
    // Without the game's mover the engine moves the entity itself.
    ZT_Game_Core::SetServerEntityMover(nullptr);
    // False tells the engine that the core did not do the move. The count of 2 shows that the
    // earlier mover was not called again.
    EXPECT_FALSE(ZT_Game_Core::Project_TeleportServerEntity(300, xPosition, xIdentity));
    EXPECT_EQ(2u, s_xMoved.size());
    ZT_Game_Core::Shutdown();
    // Shutdown takes the hook out again, so the engine is not left calling into a core that has
    // been shut down.
    EXPECT_EQ(nullptr, Tolva_Teleport_System::s_pfnProjectTeleportServerEntity);
    Tolva_Teleport_System::Reset();
}

// The albedo asks the ghost images first, then the items; a hook that
// answers true ends it. Without hooks nothing changes.
TEST_F(ZT_Game_CoreTest, MaterialResponseCallbacksAskTheirHooksInOrder)
{
    static std::vector<char> s_xAsked;
    s_xAsked.clear();
    Tolva_RGBA xColour(0.5f, 0.5f, 0.5f, 0.5f);
    float fIntensity = 2.0f;
    // With no hooks set, both callbacks answer false and the intensity keeps its 2. The null
    // animation is just handed through.
    EXPECT_FALSE(ZT_Game_Core::MaterialResponseAlbedoModifier_Callback(nullptr, 0, xColour));
    EXPECT_FALSE(ZT_Game_Core::MaterialResponseSelfIlluminationModifier_Callback(nullptr, 0, fIntensity, xColour));
    EXPECT_EQ(fIntensity, 2.0f);

    static bool s_bGhostAnswers = false;
    // The initialiser of a static runs once per process, so the value is set again for a repeated
    // run.
    s_bGhostAnswers = false;
    ZT_Game_Core::SetGhostImageAlbedoModifier([](Tolva_Animation const*, unsigned int, Tolva_RGBA&) {
        s_xAsked.push_back('g');
        return s_bGhostAnswers;
    });
    ZT_Game_Core::SetItemAlbedoModifier([](Tolva_Animation const*, unsigned int, Tolva_RGBA&) {
        s_xAsked.push_back('i');
        return true;
    });
    // Writing the flags into the intensity proves two things at once: the flags reach the hook,
    // and the hook's change reaches the caller. With flags 7 the caller's 2 becomes 7.
    ZT_Game_Core::SetItemSelfIlluminationModifier([](Tolva_Animation const*, unsigned int uFlags, float& rfIntensity, Tolva_RGBA&) {
        rfIntensity = static_cast<float>(uFlags);
        return true;
    });
    // The ghost hook declines, so the item hook is asked too and the log reads g, i. Once the
    // ghost hook accepts, the item hook is not reached and just one more g is added, giving g, i,
    // g.
    EXPECT_TRUE(ZT_Game_Core::MaterialResponseAlbedoModifier_Callback(nullptr, 0, xColour));
    s_bGhostAnswers = true;
    EXPECT_TRUE(ZT_Game_Core::MaterialResponseAlbedoModifier_Callback(nullptr, 0, xColour));
    EXPECT_EQ((std::vector<char>{'g', 'i', 'g'}), s_xAsked);
    EXPECT_TRUE(ZT_Game_Core::MaterialResponseSelfIlluminationModifier_Callback(nullptr, 7, fIntensity, xColour));
    EXPECT_EQ(fIntensity, 7.0f);
}

// Without ragdolls nothing is retired.
TEST_F(ZT_Game_CoreTest, CullingRagdollsWithoutAnyRetiresNone)
{
    // Both values of the argument are tried, since neither may count a ragdoll that does not
    // exist.
    EXPECT_EQ(ZT_Game_Core::CullObsoleteRagdolls(true), 0);
    EXPECT_EQ(ZT_Game_Core::CullObsoleteRagdolls(false), 0);
}

// ---- checkpoints ----

constexpr unsigned short kusTokenClass = 33;

// A server entity whose saved record is one number: the running game's
// state that a checkpoint must bring back. An oversized one makes a save fail.
class Token : public Tolva_Entity_Server
{
public:
    using Tolva_Entity_Server::Tolva_Entity_Server;
    // Reads the value and the word count in the order they were written. The padding itself is not
    // read back, because the one test that uses it expects its save to fail.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        unsigned int uWords = 0;
        rxStream >> m_iValue >> uWords;
        return true;
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << m_iValue << m_uPadWords;
        for (unsigned int u = 0; u < m_uPadWords; ++u)
            rxStream << u;
    }
    bool HasClientEntities() const override { return false; }

    int m_iValue = 0;
    // Each padding word takes four bytes in the stream. A count of the block size divided by four
    // fills a whole block by itself, leaving no room for anything else.
    unsigned int m_uPadWords = 0;
};

// Adds a running game to the base fixture: a registered entity class, an initialised core and a
// token of value 1. The tests rely on that 1 as the value of their first save.
class ZT_Game_CoreCheckpointTest : public ZT_Game_CoreTest
{
protected:
    void SetUp() override
    {
        ZT_Game_CoreTest::SetUp();
        // A load creates entities from the class ids in the archive, so the class must be
        // registered before any checkpoint is loaded.
        Tolva_EntityClass_Registry::RegisterServerClass(kusTokenClass, [](unsigned int uGuid) -> Tolva_Entity_Server* { return new Token(uGuid); });
        // A restored entity announces itself; nobody needs to hear it here.
        Tolva_Network::SetProjectServerMessageHandler([](Tolva_Message const*) { return true; });
        ASSERT_TRUE(ZT_Game_Core::Initialise());
        SetValue(1);
    }
    void TearDown() override
    {
        // Loading a checkpoint starts the statistics store with what it holds.
        Shared_StatTracker::Shutdown();
        // Entities go before the class registry and the message handler, and the core's own reset
        // comes last, so each is taken down while what it was built on still exists.
        Tolva_Entity_System::DestroyAllEntities();
        Tolva_EntityClass_Registry::Shutdown();
        Tolva_Network::SetProjectServerMessageHandler(nullptr);
        ZT_Game_CoreTest::TearDown();
    }
    // The running game's state: one token entity holding the value.
    static Token* Current() { return static_cast<Token*>(Tolva_Entity_Server::s_xList.FindEntity(kuTokenGuid, true)); }
    // The token is looked up on each use and not kept in a pointer, because a load rebuilds the
    // entities and an old pointer would dangle.
    static void SetValue(int iValue)
    {
        if (!Current())
        {
            // The pointer is not stored: the entity is found through the server list by its guid
            // afterwards, and TearDown destroys it with the rest.
            Token* pxToken = new Token(kuTokenGuid);
            // The saved record needs the registered class id for a load to create a Token again.
            pxToken->SetClassID(kusTokenClass);
        }
        Current()->m_iValue = iValue;
    }
    // If a load lost the token, this gives -1, which no test uses as a value, so the comparison
    // fails instead of a null pointer being read.
    static int Value() { return Current() ? Current()->m_iValue : -1; }
    // Returns a copy, since the core may switch to its other block or overwrite this one with the
    // next save or load.
    static std::vector<char> CopyOfCheckpoint()
    {
        char const* pc = ZT_Game_Core::GetCheckpointBlock();
        return std::vector<char>(pc, pc + ZT_Game_Core::kuCheckpointSaveSize);
    }

    static constexpr unsigned int kuTokenGuid = 20;
};

TEST_F(ZT_Game_CoreCheckpointTest, BlankBlocksAreSignedAndTheSignatureIsTheWholeBlocksHash)
{
    EXPECT_TRUE(ZT_Game_Core::IsEmptyCheckPointBlock());
    // A block that was never saved to must pass validation too; being empty and being invalid are
    // separate conditions.
    std::vector<char> xBlock = CopyOfCheckpoint();
    ASSERT_TRUE(ZT_Game_Core::IsValidCheckpointBlock(xBlock.data(), static_cast<unsigned int>(xBlock.size())));
    ASSERT_TRUE(ZT_Game_Core::SaveCheckPointBlock());
    xBlock = CopyOfCheckpoint();
    unsigned int uWord = 0;
    // The signature is the last four bytes, and the hash covers everything before them. memcpy is
    // used because a char buffer promises no alignment for an unsigned int.
    std::memcpy(&uWord, xBlock.data() + xBlock.size() - 4, 4);
    unsigned int const uHash = Tolva_GetHashID_Binary(xBlock.data(), static_cast<unsigned int>(xBlock.size() - 4));
    EXPECT_EQ(uHash ^ ZT_Game_Core::kuCheckpointIntegrityMix, uWord);
    // The unmixed form is accepted as well.
    std::memcpy(xBlock.data() + xBlock.size() - 4, &uHash, 4);
    EXPECT_TRUE(ZT_Game_Core::IsValidCheckpointBlock(xBlock.data(), static_cast<unsigned int>(xBlock.size())));
    // A blank block is signed but holds nothing to load.
    ZT_Game_Core::ClearCheckPointBlock();
    EXPECT_TRUE(ZT_Game_Core::IsEmptyCheckPointBlock());
    EXPECT_TRUE(ZT_Game_Core::IsValidCheckpointBlock(ZT_Game_Core::GetCheckpointBlock(), ZT_Game_Core::kuCheckpointSaveSize));
    // Validity alone does not allow a load here: the blank block passes the signature check just
    // above and is still turned down as empty.
    EXPECT_FALSE(ZT_Game_Core::LoadNonEmptyCheckpoint());
}

TEST_F(ZT_Game_CoreCheckpointTest, ACheckpointRoundTripsAndAFailedSaveKeepsTheLastGoodOne)
{
    ASSERT_TRUE(ZT_Game_Core::SaveCheckPointBlock());
    EXPECT_TRUE(ZT_Game_Core::DoesCheckpointSaveExist());
    // The value is changed after the save; without that, a load that did nothing would pass as
    // well.
    SetValue(2);
    ASSERT_TRUE(ZT_Game_Core::LoadNonEmptyCheckpoint());
    EXPECT_EQ(1, Value());

    // A second save is built in the other block; each round trips.
    SetValue(3);
    ASSERT_TRUE(ZT_Game_Core::SaveCheckPointBlock());
    SetValue(4);
    ASSERT_TRUE(ZT_Game_Core::LoadNonEmptyCheckpoint());
    EXPECT_EQ(3, Value());

    // A save that cannot fit fails and the checkpoint of value 3 stays.
    std::vector<char> const xGood = CopyOfCheckpoint();
    // The oversized record makes the save run out of room while it is being written. Value 5 marks
    // that attempt, so any trace of it in the kept checkpoint would show.
    Current()->m_uPadWords = ZT_Game_Core::kuCheckpointSaveSize / 4;
    SetValue(5);
    EXPECT_FALSE(ZT_Game_Core::SaveCheckPointBlock());
    EXPECT_TRUE(Printed("checkpoint save failed"));
    // Compares every byte, not just the token's value, so the signature and the unused space must
    // be untouched as well.
    EXPECT_EQ(xGood, CopyOfCheckpoint());
    Current()->m_uPadWords = 0;
    ASSERT_TRUE(ZT_Game_Core::LoadNonEmptyCheckpoint());
    EXPECT_EQ(3, Value());

    // The block the failed save filled serves the next save as a clean one.
    SetValue(7);
    ASSERT_TRUE(ZT_Game_Core::SaveCheckPointBlock());
    SetValue(8);
    ASSERT_TRUE(ZT_Game_Core::LoadNonEmptyCheckpoint());
    EXPECT_EQ(7, Value());
}

// A client half that counts its completions after creation.
class TokenView final : public Tolva_Entity_Client
{
public:
    explicit TokenView(unsigned int uGuid) : Tolva_Entity_Client(kusTokenViewClass, uGuid) {}
    // Counts the calls instead of setting a flag, so finishing a half twice is caught as well as
    // never finishing it.
    void PostCreateInitialise() override { ++m_iCompleted; }
    int m_iCompleted = 0;
    static constexpr unsigned short kusTokenViewClass = 35;
};

// A token whose restored record builds its client half as a create
// message from its server half does: the half is finished only once the
// level's entities are (straight away after that).
class ViewedToken final : public Token
{
public:
    using Token::Token;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override
    {
        // The base part must be read first: it takes the token's two numbers from the stream,
        // leaving it at the end of this record.
        Token::ReadFromChunkStream(rxStream);
        // The client half takes the server half's guid, which is how the test finds it in the
        // client list. The call after it reports the half as created, and while a level loads its
        // completion has to wait.
        new TokenView(GetGuid());
        Tolva_Entity_System::ClientEntityCreatedFromMessage(GetGuid());
        return true;
    }
};

// Loading a checkpoint rebuilds the level's entities: the client halves
// built while it loads are finished once it has loaded, as a level
// start's are, and a half built after it at once.
TEST_F(ZT_Game_CoreCheckpointTest, ClientHalvesBuiltByTheLoadAreFinishedOnceItHasLoaded)
{
    constexpr unsigned short kusViewedTokenClass = 34;
    constexpr unsigned int kuViewedGuid = 21;
    // Class 34 with guid 21 stands beside the plain token of the fixture, so the load restores
    // both entities and just this one builds a client half.
    Tolva_EntityClass_Registry::RegisterServerClass(kusViewedTokenClass,
                                                    [](unsigned int uGuid) -> Tolva_Entity_Server* { return new ViewedToken(uGuid); });
    (new ViewedToken(kuViewedGuid))->SetClassID(kusViewedTokenClass);
    ASSERT_TRUE(ZT_Game_Core::SaveCheckPointBlock());
    ASSERT_TRUE(ZT_Game_Core::LoadNonEmptyCheckpoint());
    EXPECT_TRUE(Tolva_Entity_System::HaveDonePostLoadInitialise());
    auto const* const pxView = static_cast<TokenView const*>(Tolva_Entity_Client::s_xList.FindEntity(kuViewedGuid, true));
    ASSERT_NE(nullptr, pxView);
    // Exactly 1 is required: 0 would mean the half was left unfinished and 2 that it was finished
    // both when created and after the load. The half must come from the load, because constructing
    // a ViewedToken builds none.
    EXPECT_EQ(1, pxView->m_iCompleted);
    constexpr unsigned int kuLaterGuid = 22;
    // The level is loaded by now, so this half must be finished within the call that reports it,
    // with no later step to do it.
    new TokenView(kuLaterGuid);
    Tolva_Entity_System::ClientEntityCreatedFromMessage(kuLaterGuid);
    auto const* const pxLater = static_cast<TokenView const*>(Tolva_Entity_Client::s_xList.FindEntity(kuLaterGuid, true));
    ASSERT_NE(nullptr, pxLater);
    EXPECT_EQ(1, pxLater->m_iCompleted);
}

TEST_F(ZT_Game_CoreCheckpointTest, DamagedOrForeignBlocksAreRefusedAndChangeNothing)
{
    ASSERT_TRUE(ZT_Game_Core::SaveCheckPointBlock());
    std::vector<char> const xGood = CopyOfCheckpoint();
    constexpr unsigned int uSize = ZT_Game_Core::kuCheckpointSaveSize;
    struct Case
    {
        char const* szName;
        void (*pfnSpoil)(std::vector<char>&);
        unsigned int uSize;
        char const* szLine;
    };
    // Counting from the end, the signature is at 4, the archive size at 8, the layout version at
    // 12 and the tag at 16 bytes. The size and tag rows expect their own messages although the tag
    // row is not signed again, so both checks come before the signature. The version and
    // archive-size rows are signed again, so that the signature passes and the check behind it is
    // reached.
    Case const axCases[] = {
        {"a byte of the archive", [](std::vector<char>& rx) { rx[40] ^= 0x10; }, uSize, "damaged"},
        {"a zero byte past the archive", [](std::vector<char>& rx) { rx[uSize / 2] = 1; }, uSize, "damaged"},
        {"the integrity word", [](std::vector<char>& rx) { rx[uSize - 1] ^= 1; }, uSize, "damaged"},
        {"another size", [](std::vector<char>&) {}, uSize - 4, "bytes"},
        {"another tag (a profile block)", [](std::vector<char>& rx) { rx[uSize - 16] = 'Q'; }, uSize, "not a checkpoint"},
        {"a newer layout, signed", [](std::vector<char>& rx) {
             // Changes the first byte of the version word, which on a little-endian machine is its
             // lowest, so the number reads as 2.
             rx[uSize - 12] = 2;
             unsigned int const uHash = Tolva_GetHashID_Binary(rx.data(), uSize - 4) ^ ZT_Game_Core::kuCheckpointIntegrityMix;
             std::memcpy(rx.data() + uSize - 4, &uHash, 4);
         }, uSize, "layout version 2"},
        {"an archive size past its room, signed", [](std::vector<char>& rx) {
             // The copy is needed for its address: a lambda without captures may use the value of
             // the outer constant but cannot take its address.
             unsigned int const uBytes = uSize;
             std::memcpy(rx.data() + uSize - 8, &uBytes, 4);
             unsigned int const uHash = Tolva_GetHashID_Binary(rx.data(), uSize - 4) ^ ZT_Game_Core::kuCheckpointIntegrityMix;
             std::memcpy(rx.data() + uSize - 4, &uHash, 4);
         }, uSize, "damaged"},
    };
    for (Case const& rxCase : axCases)
    {
        // Value 9 differs from the 1 inside the block, so a load that failed halfway but had
        // already replaced the entities would be noticed.
        SetValue(9);
        std::vector<char> xBlock = xGood;
        rxCase.pfnSpoil(xBlock);
        Tolva_CommandConsole_TestSupport::ClearStore();
        EXPECT_FALSE(ZT_Game_Core::LoadBlock(xBlock.data(), rxCase.uSize)) << rxCase.szName;
        EXPECT_TRUE(Printed(rxCase.szLine)) << rxCase.szName;
        EXPECT_EQ(9, Value()) << rxCase.szName;           // the running game keeps its state
        EXPECT_EQ(xGood, CopyOfCheckpoint()) << rxCase.szName; // and the checkpoint its block
    }
    // The good block loads, from outside as from within.
    std::vector<char> xCopy = xGood;
    // Clearing first ensures that the bytes compared below came in with the load and are not those
    // of the earlier save.
    ZT_Game_Core::ClearCheckPointBlock();
    ASSERT_TRUE(ZT_Game_Core::LoadBlock(xCopy.data(), uSize));
    EXPECT_EQ(1, Value());
    EXPECT_EQ(xGood, CopyOfCheckpoint());

    // Bytes after the archive of a block signed elsewhere are not kept: the
    // block taken in is signed again over zeros, and saves into it stay sound.
    xCopy[uSize / 2] = 5;
    // Signed without the mix, a form that validation accepts, so the changed byte does not make
    // the block count as damaged. Afterwards the core's block equals the good one: the 5 is gone
    // and the signature is the mixed one again.
    unsigned int const uHash = Tolva_GetHashID_Binary(xCopy.data(), uSize - 4);
    std::memcpy(xCopy.data() + uSize - 4, &uHash, 4);
    ASSERT_TRUE(ZT_Game_Core::LoadBlock(xCopy.data(), uSize));
    EXPECT_EQ(xGood, CopyOfCheckpoint());
    // Saves alternate between two blocks, so three in a row write to both and return to the first.
    // A leftover byte in either would spoil a signature, and the load below would fail.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(ZT_Game_Core::SaveCheckPointBlock());
    EXPECT_TRUE(ZT_Game_Core::LoadNonEmptyCheckpoint());
}

TEST_F(ZT_Game_CoreCheckpointTest, RequestsWaitWhileAProjectileIsExplosiveAndAutosaveToTheOldestSlot)
{
    static bool s_bExplosive = true;
    s_bExplosive = true;
    // The query is asked when the request is carried out, not when it is made, so a change of the
    // answer between two updates takes effect.
    ZT_Game_Core::SetExplosiveProjectileQuery([] { return s_bExplosive; });
    MakeOldestAutoSave(3);
    ZT_Game_Core::RequestCheckPointSave();
    ZT_Game_Core::EndUpdate();
    EXPECT_TRUE(ZT_Game_Core::IsEmptyCheckPointBlock()); // refused while explosive
    EXPECT_TRUE(ZT_SaveGame::GetSavedSlots().empty());
    // A refusal leaves the request pending. The next EndUpdate saves without a new request, first
    // to the block, then to slot 3, and then clears it.
    EXPECT_NE(0u, ZT_Game_Core::GetCheckpointRequests() & ZT_CHECKPOINT_REQUEST_SAVE);
    s_bExplosive = false;
    ZT_Game_Core::EndUpdate();
    EXPECT_FALSE(ZT_Game_Core::IsEmptyCheckPointBlock());
    EXPECT_EQ(std::vector<unsigned int>{3}, ZT_SaveGame::GetSavedSlots());
    EXPECT_EQ(0u, ZT_Game_Core::GetCheckpointRequests());

    struct Case
    {
        char const* szName;
        bool bAutoSave, bEnabled;
        char const* szCommandLine;
        unsigned int uOldest;
        bool bAdversarial;
        bool bSaved, bSlotWritten;
    };
    // bSaved is the block in memory and bSlotWritten the save slot. The four middle rows each take
    // away one condition for the slot and still fill the block; adversarial play fills neither.
    // The request is used up in every row, unlike the explosive case above, where it waits.
    Case const axCases[] = {
        {"autosave", true, true, "", 2, false, true, true},
        {"not an autosave", false, true, "", 2, false, true, false},
        {"autosaves disabled", true, false, "", 2, false, true, false},
        {"noautosave", true, true, "noautosave", 2, false, true, false},
        {"no autosave slot", true, true, "", 999, false, true, false},
        {"adversarial: dropped", true, true, "", 2, true, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        // The reset forgets the slots saved by the row before. It has to come before the oldest
        // slot is chosen, because that choice changes the slots' times.
        ZT_SaveGame::Test_Reset();
        ZT_Game_Core::ClearCheckPointBlock();
        ZT_Game_Core::SetAutoSavesEnabled(rxCase.bEnabled);
        ZT_Settings::SetAdversarial(rxCase.bAdversarial); // chooses the mode too
        // SetAdversarial also chooses the game mode, so the campaign or survival mode is set after
        // it and left out for the adversarial row.
        if (!rxCase.bAdversarial)
            MakeOldestAutoSave(rxCase.uOldest);
        Tolva_CommandLine::Initialise(rxCase.szCommandLine);
        ZT_Game_Core::RequestCheckPointSave(rxCase.bAutoSave);
        ZT_Game_Core::EndUpdate();
        // Shut down before the checks, so that the noautosave option does not reach the next row.
        Tolva_CommandLine::Shutdown();
        EXPECT_EQ(rxCase.bSaved, !ZT_Game_Core::IsEmptyCheckPointBlock()) << rxCase.szName;
        EXPECT_EQ(rxCase.bSlotWritten, !ZT_SaveGame::GetSavedSlots().empty()) << rxCase.szName;
        if (rxCase.bSlotWritten)
        {
            EXPECT_EQ(rxCase.uOldest, ZT_SaveGame::GetSavedSlots()[0]) << rxCase.szName;
        }
        EXPECT_EQ(0u, ZT_Game_Core::GetCheckpointRequests()) << rxCase.szName;
    }
}

TEST_F(ZT_Game_CoreCheckpointTest, ALoadRequestReloadsTheCheckpointAtTheEndOfTheUpdate)
{
    ASSERT_TRUE(ZT_Game_Core::SaveCheckPointBlock());
    SetValue(6);
    ZT_Game_Core::RequestCheckPointLoad();
    // The request itself loads nothing, so code that runs later in the same update still works
    // with the current entities. The value goes from 6 to 1 in EndUpdate.
    EXPECT_EQ(6, Value());
    ZT_Game_Core::EndUpdate();
    EXPECT_EQ(1, Value());
}
} // namespace zt_game_core_test
