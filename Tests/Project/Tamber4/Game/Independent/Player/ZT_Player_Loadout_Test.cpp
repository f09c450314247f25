// The local player's loadout confirmation (its stream read back by the
// server's reader), the replicated confirmation record, the bullet-camera
// activation rule, the initial-tutorial decision and the long-shot record
// kept in the profile.
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Bullet_Camera_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Difficulty.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"
#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Server.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_PlayerLoadout_Confirm.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player_Neighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_Player_Loadout_Test
{
// Runs both ends of the loadout confirmation: ZT_Player writes or sends it,
// ZT_Server::ProcessLoadoutConfirmationMessage reads it, and ServerNeighbours keeps what was
// applied for comparison. The bullet-camera rule takes its facts from a BulletCamWorld installed
// through ZT_Player_Neighbours, so a test can change one fact at a time. The tutorial and
// long-shot tests set the global settings and the profile, call the player's static methods and
// look at the result. Since all of this writes to shared statics, the fixture saves them in SetUp
// and puts them back in TearDown.
constexpr unsigned int kuGuid = 14070;
constexpr unsigned int kuMission = 0x5A17E001u;
constexpr unsigned int kuRifle = 0x0BADF00Du;

// The server's side of the confirmation: it is the server, the player plays
// on the sender's machine, and what it applies is kept.
class ServerNeighbours : public ZT_Server_Neighbours
{
public:
    bool IsServer() const override { return true; }
    bool IsPlayerOnSendersMachine(Tolva_Message const&, unsigned int) const override { return true; }
    // Slot 0 is the one SelectLoadout puts the rifle in. The skills arrive as a reference to an
    // array of exactly six, and are copied to a vector so that a test can compare all of them at
    // once after the call.
    bool ApplyLoadoutConfirmation(unsigned int uGuid, ZT_PlayerLoadout const& rxLoadout, float fLongShot,
                                  unsigned char const (&aucSkills)[6]) override
    {
        m_uGuid = uGuid;
        m_uRifle = rxLoadout.GetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(0));
        m_fLongShot = fLongShot;
        m_aucSkills.assign(aucSkills, aucSkills + 6);
        return true;
    }
    unsigned int m_uGuid = 0;
    unsigned int m_uRifle = 0;
    // Starts at a distance that no test sends, so a confirmation that was never applied cannot
    // pass for one that carried zero.
    float m_fLongShot = -1.0f;
    std::vector<unsigned char> m_aucSkills;
};

std::vector<Tolva_Message> g_axSent;
// Runs parallel to g_axSent: entry n holds the bytes of message n. A copied Tolva_Message copies
// only the pData pointer, so the bytes are kept here to be readable after the handler has
// returned.
std::vector<std::vector<unsigned char>> g_aaucPayloads;
bool RecordAtServer(Tolva_Message const* pxMessage)
{
    auto const* pucData = static_cast<unsigned char const*>(pxMessage->pData);
    g_axSent.push_back(*pxMessage);
    // A null payload becomes an empty vector, with the size ignored, so no offset is added to a
    // null pointer.
    g_aaucPayloads.emplace_back(pucData, pucData ? pucData + pxMessage->uDataSize : pucData);
    return true;
}
bool Ignore(Tolva_Message const*) { return true; }

class ZT_PlayerLoadoutTest : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        ZT_Player::Test_ResetLongShots();
        // The profile and the difficulty are reached through references to statics that the tests
        // write to directly, so whole copies are taken before a test can touch them.
        m_xSavedSettings = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings();
        m_xSavedItems = ZT_Player::s_xPlayerProfile.GetItems();
        m_xSavedDifficulty = ZT_Settings::GetDifficulty();
        m_uSavedMode = ZT_Settings::GetGameMode();
        m_uSavedMission = ZT_Settings::GetBaseMissionHashID();
        m_bSavedSingle = ZT_Settings::s_bIsSinglePlayer;
        ZT_Server_Neighbours::Install(&m_xServer);
        g_axSent.clear();
        g_aaucPayloads.clear();
    }
    void TearDown() override
    {
        // m_xServer belongs to the fixture, and the installed BulletCamWorld objects are locals of
        // a test. Both pointers must be withdrawn here so that no later test calls into a
        // destroyed object.
        ZT_Server_Neighbours::Install(nullptr);
        ZT_Player_Neighbours::Install(nullptr);
        ZT_Player::s_xPlayerProfile.GetGeneralGameSettings() = m_xSavedSettings;
        ZT_Player::s_xPlayerProfile.GetItems() = m_xSavedItems;
        ZT_Settings::GetDifficulty() = m_xSavedDifficulty;
        ZT_Settings::SetGameMode(m_uSavedMode);
        ZT_Settings::SetBaseMissionHashID(m_uSavedMission);
        ZT_Settings::s_bIsSinglePlayer = m_bSavedSingle;
        ZT_Settings::s_bGameEnding = false;
        ZT_Player::s_bInitialTutorialSectionChoice = true;
        ZT_Player::s_bInitialTutorialSectionActive = true;
        ZT_Player::Test_ResetLongShots();
        // The confirmation test leaves rank 2 in the HUD's policy, which is static and not part of
        // the saved profile.
        ZT_HUD_NotificationPolicy_ShotScore::SetLongShotRank(0);
        ZT_TestBlueprints::Fixture::TearDown();
    }
    // The profile's selected preset: slot 2, a rifle and six skill bytes.
    static void SelectLoadout(unsigned char const (&aucSkills)[6])
    {
        ZT_PlayerProfile_Items& rxItems = ZT_Player::s_xPlayerProfile.GetItems();
        // The selected slot and the preset filled below must be the same index, otherwise the
        // rifle and skills would sit in a preset that is not the selected one.
        rxItems.SetSelectedLoadoutSlot(2);
        ZT_PlayerLoadout& rxLoadout = rxItems.GetLoadout(2);
        rxLoadout.SetUniqueSlotItemHash(static_cast<ZT_EINVENTORYSLOT>(0), kuRifle);
        for (unsigned int u = 0; u < 6; ++u)
            rxLoadout.SetExtraByte(u, aucSkills[u]);
    }
    // A difficulty preset that allows skills or not.
    static void SetDifficulty(unsigned int uHash, bool bSkillsAllowed)
    {
        // The blueprint that holds the flag is added under the hash first, and the difficulty is
        // then switched to that same hash.
        ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(Tolva_GetHashID("Difficulty"), uHash), "SkillsAllowed", bSkillsAllowed);
        ZT_Settings::GetDifficulty().SetDifficulty(uHash);
    }
    ServerNeighbours m_xServer;
    ZT_GeneralGameSettings m_xSavedSettings;
    ZT_PlayerProfile_Items m_xSavedItems;
    ZT_Difficulty m_xSavedDifficulty;
    unsigned int m_uSavedMode = 0;
    unsigned int m_uSavedMission = 0;
    bool m_bSavedSingle = true;
};

TEST_F(ZT_PlayerLoadoutTest, TheLoadoutStreamIsReadBackWholeByTheServer)
{
    struct Case
    {
        unsigned int uDifficulty;
        bool bSkillsAllowed;
        std::vector<unsigned char> aucSkills;
    };
    for (Case const& rxCase : {Case{ZT_Difficulty::kuHard, true, {0, 1, 2, 3, 1, 2}},
                               Case{ZT_Difficulty::kuEasy, false, {0, 0, 0, 0, 0, 0}}})
    {
        SCOPED_TRACE(rxCase.bSkillsAllowed);
        SetDifficulty(rxCase.uDifficulty, rxCase.bSkillsAllowed);
        // Both rounds select the same skills. With skills allowed they come back as 0, 1, 2, 3, 1,
        // 2; without, the server gets six zeros, so the difficulty changes the values but not the
        // length of the stream.
        SelectLoadout({0, 1, 2, 3, 1, 2});
        // 142.5 has an exact float representation, so the distance can be compared for equality
        // after the round trip.
        ZT_Player::SetLongShotData(142.5f);
        ZT_Player xPlayer(kuGuid);
        Tolva_Chunk_Memory_Stream xOut(64u);
        xPlayer.WriteToLoadoutStream(xOut, true);

        Tolva_Message xMessage;
        xMessage.usMsgID = ZT_Player::kusMsgLoadoutConfirm;
        xMessage.uEntityGuid = kuGuid;
        xMessage.pData = xOut.GetBuffer();
        xMessage.uDataSize = xOut.GetPosition();
        // Reads straight from xOut's buffer, so xOut must stay alive. The length is the write
        // position and not the capacity of 64, which makes the reader end exactly where the writer
        // stopped and gives the bytes-left check its meaning.
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
        // Starts as the opposite of the flag that was written, so the expected value can only come
        // from the stream. The next test does the same with true and false swapped.
        bool bFlag = false;
        ASSERT_TRUE(ZT_Server::ProcessLoadoutConfirmationMessage(xMessage, xIn, bFlag));
        EXPECT_TRUE(bFlag);
        EXPECT_EQ(m_xServer.m_uGuid, kuGuid);
        EXPECT_EQ(m_xServer.m_uRifle, kuRifle);
        EXPECT_EQ(m_xServer.m_fLongShot, 142.5f);
        EXPECT_EQ(m_xServer.m_aucSkills, rxCase.aucSkills);
        // Nothing follows the six skill bytes.
        EXPECT_EQ(xIn.GetBytesLeft(), 0u);
    }
}

TEST_F(ZT_PlayerLoadoutTest, TheConfirmationGoesToTheServerAsThePlayersClassDirect)
{
    SelectLoadout({1, 1, 1, 1, 1, 1});
    // The stored best of the mission is what the confirmation reports.
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    ZT_Settings::SetBaseMissionHashID(kuMission);
    // The record is keyed by difficulty as well as by mode and mission. The key is derived through
    // GetDifficultyForLongShot so that the record lies where the player will look for it.
    unsigned int const uDifficulty =
        static_cast<unsigned int>(ZT_Difficulty::DifficultyToInt(ZT_Settings::GetDifficulty().GetDifficultyForLongShot()));
    // This test never calls SetLongShotData, so the 230 that reaches the server and the rank 2
    // seen by the player and the HUD can only come from this stored record.
    ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().SetLevelLongShotData(GAMEMODE_CAMPAIGN, kuMission, uDifficulty, 2, 230.0f);
    Tolva_Network::Initialise(false, true, &RecordAtServer, &Ignore, 1, 1, 1, nullptr);
    {
        // The inner scope ends the player's life before the network is shut down.
        ZT_Player xPlayer(kuGuid);
        xPlayer.SendLoadoutConfirmMessage(false);
        // Gives the network its turn to hand the sent message to RecordAtServer. It has to happen
        // before Shutdown.
        Tolva_Network::Update();
    }
    Tolva_Network::Shutdown();
    ASSERT_EQ(g_axSent.size(), 1u);
    EXPECT_EQ(g_axSent[0].usMsgID, ZT_Player::kusMsgLoadoutConfirm);
    EXPECT_EQ(g_axSent[0].uEntityGuid, kuGuid);
    EXPECT_EQ(ZT_Player::GetPreviousLongShotRank(), 2u);
    EXPECT_EQ(ZT_HUD_NotificationPolicy_ShotScore::GetLongShotRank(), 2u);
    // Laid over the copied bytes and not over the message's pData, whose memory the recorder did
    // not take over.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(g_aaucPayloads[0].data()),
                                  static_cast<unsigned int>(g_aaucPayloads[0].size()));
    bool bFlag = true;
    ASSERT_TRUE(ZT_Server::ProcessLoadoutConfirmationMessage(g_axSent[0], xIn, bFlag));
    EXPECT_FALSE(bFlag);
    EXPECT_EQ(m_xServer.m_fLongShot, 230.0f);
    EXPECT_EQ(m_xServer.m_aucSkills, (std::vector<unsigned char>{1, 1, 1, 1, 1, 1}));
}

// Override u lives in bit u + 3: index 0 is 0x0008 and index 5 is 0x0100. Each pass sets one bit
// and clears it again, so comparing the whole field also shows that no neighbouring bit moved.
TEST(ZT_PlayerLoadoutConfirm, ItemOverridesSitInBitsThreeToEight)
{
    ZT_PlayerLoadout_Confirm xConfirm;
    for (unsigned int u = 0; u < 6; ++u)
    {
        xConfirm.SetItemOverride(u, 3); // only the low bit counts
        EXPECT_EQ(xConfirm.usBits, static_cast<unsigned short>(1u << (u + 3))) << u;
        EXPECT_EQ(xConfirm.GetItemOverride(u), 1u);
        // The low bit of 2 is 0, so this clears the override although the value is not zero.
        xConfirm.SetItemOverride(u, 2);
        EXPECT_EQ(xConfirm.usBits, 0u);
    }
    xConfirm.SetItemOverride(6, 1);
    // Adding 3 to this index would wrap round to 2, a bit below the overrides, so the index has to
    // be checked before the shift is worked out.
    xConfirm.SetItemOverride(0xFFFFFFFFu, 1);
    EXPECT_EQ(xConfirm.usBits, 0u);
    // With every bit set, a 0 for index 6 must come from the range check and not from an empty bit
    // 9.
    xConfirm.usBits = 0xFFFF;
    EXPECT_EQ(xConfirm.GetItemOverride(6), 0u);
    EXPECT_FALSE(ZT_PlayerLoadout_Confirm::RegisterFields(0x80CB, 0));
}

// The bullet-camera rule's world: a rule blueprint, the player's actor and
// whether a hostile actor stands near.
class BulletCamWorld : public ZT_Player_Neighbours
{
public:
    bool GetAdversarialBulletCamRule(BulletCamRule& rxRule) const override
    {
        // The rule is filled in whatever the result, so the returned flag alone says whether there
        // is one. GetActorFacts works the same way.
        rxRule = m_xRule;
        return m_bHasRule;
    }
    bool GetActorFacts(unsigned int, ActorFacts& rxFacts) const override
    {
        rxFacts = m_xActor;
        return m_bHasActor;
    }
    bool IsHostileActorNear(unsigned int, Tolva_Vector_3 const&, float fRadius, float fHeight) const override
    {
        // Records what was asked so that the test can compare it with the rule. The fields are
        // mutable because the overridden method is const.
        m_fAskedRadius = fRadius;
        m_fAskedHeight = fHeight;
        return m_bHostileNear;
    }
    bool m_bHasRule = true;
    // In order: the least health as a percentage of the maximum, the least seconds since the
    // actor's stamp, and the radius and height of the search for hostile actors.
    BulletCamRule m_xRule{50.0f, 3.0f, 10.0f, 2.0f};
    bool m_bHasActor = true;
    // Passes every test of the rule above: 80 of 100 is over 50 percent, no state bit is set, and
    // 5 seconds is over 3. A case can therefore break a single fact and know what caused the
    // refusal.
    ActorFacts m_xActor{80.0f, 100.0f, 0u, 5.0f, {}};
    bool m_bHostileNear = false;
    mutable float m_fAskedRadius = 0.0f;
    mutable float m_fAskedHeight = 0.0f;
};

TEST_F(ZT_PlayerLoadoutTest, BulletCamActivation)
{
    BulletCamWorld xWorld;
    ZT_Player_Neighbours::Install(&xWorld);
    ZT_Player xPlayer(kuGuid);
    // The first value is the least distance for a request that is not forced, and it is inclusive:
    // 40.0 is allowed and 39.9 is refused.
    xPlayer.SetBulletCamThresholdTime(40.0f, 10.0f);
    ZT_GeneralGameSettings& rxSettings = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings();
    rxSettings.m_uBulletCamFrequency = 3;
    struct Case
    {
        char const* szWhat;
        float fDistance;
        bool bForced;
        bool bExpected;
    };
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    // A forced request skips the distance test, which is why 1.0 passes with a threshold of 40.
    for (Case const& rxCase : {Case{"at the threshold", 40.0f, false, true}, Case{"below it", 39.9f, false, false},
                               Case{"forced below it", 1.0f, true, true}, Case{"no distance", 0.0f, false, false}})
        EXPECT_EQ(xPlayer.CanActivateBulletCam(rxCase.fDistance, 123.0f, rxCase.bForced), rxCase.bExpected) << rxCase.szWhat;
    // Campaign play never consults the adversarial rule.
    xWorld.m_bHasActor = false;
    EXPECT_TRUE(xPlayer.CanActivateBulletCam(50.0f, 0.0f, false));
    // The option off disables even a forced request; so does the game's end.
    rxSettings.m_uBulletCamFrequency = 0;
    EXPECT_FALSE(xPlayer.CanActivateBulletCam(50.0f, 0.0f, true));
    rxSettings.m_uBulletCamFrequency = 3;
    ZT_Settings::s_bGameEnding = true;
    EXPECT_FALSE(xPlayer.CanActivateBulletCam(50.0f, 0.0f, true));
    ZT_Settings::s_bGameEnding = false;

    // The first-generation camera asks the local player's forced rule for
    // each victim; without a local player there is no permission.
    ZT_Bullet_Camera_Neighbours xFirst;
    // Asked before any local player is set, to show the refusal. Afterwards the same call follows
    // that player's settings, including the frequency of 0 that turns the camera off.
    EXPECT_FALSE(xFirst.CanActivateBulletCam(7));
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    EXPECT_TRUE(xFirst.CanActivateBulletCam(7));
    rxSettings.m_uBulletCamFrequency = 0;
    EXPECT_FALSE(xFirst.CanActivateBulletCam(7));
    rxSettings.m_uBulletCamFrequency = 3;
    // xPlayer is a local of this test, so the game core must not keep it once the part that needs
    // it is over.
    ZT_Game_Core::SetLocalPlayer(nullptr);
    // A co-operative game on one machine.
    bool const bWasSingle = ZT_Settings::s_bIsSinglePlayer;
    for (bool bSingle : {true, false})
        for (bool bCoop : {true, false})
        {
            ZT_Settings::s_bIsSinglePlayer = bSingle;
            ZT_Multiplayer_Game::SetCOOPGame(bCoop);
            // Covers all four combinations; only single-player and co-op together count.
            EXPECT_EQ(bSingle && bCoop, xFirst.IsCooperativeSinglePlayer()) << bSingle << bCoop;
        }
    ZT_Multiplayer_Game::SetCOOPGame(false);
    ZT_Settings::s_bIsSinglePlayer = bWasSingle;

    // Adversarial play: each of the rule's tests alone refuses.
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    struct RuleCase
    {
        char const* szWhat;
        // A plain function pointer is enough because the lambdas capture nothing. Each one
        // receives the world it is to alter.
        void (*pfnBreak)(BulletCamWorld&);
        bool bExpected;
    };
    // The case without a rule also removes the actor. As a missing actor alone refuses, being
    // allowed there shows that without a rule the actor is not needed at all. The health rows mark
    // the edge: 50 of 100 is exactly the percentage and passes, while 49 fails. A maximum of zero
    // is refused.
    RuleCase const axRules[] = {
        {"all pass", [](BulletCamWorld&) {}, true},
        {"no rule blueprint", [](BulletCamWorld& rx) { rx.m_bHasRule = false; rx.m_bHasActor = false; }, true},
        {"no actor", [](BulletCamWorld& rx) { rx.m_bHasActor = false; }, false},
        {"state bit 4", [](BulletCamWorld& rx) { rx.m_xActor.uStateFlags = 1u << 4; }, false},
        {"other state bits", [](BulletCamWorld& rx) { rx.m_xActor.uStateFlags = ~(1u << 4); }, true},
        {"health at the percentage", [](BulletCamWorld& rx) { rx.m_xActor.fHealth = 50.0f; }, true},
        {"health below it", [](BulletCamWorld& rx) { rx.m_xActor.fHealth = 49.0f; }, false},
        {"no maximum health", [](BulletCamWorld& rx) { rx.m_xActor.fMaximumHealth = 0.0f; }, false},
        {"too soon after the stamp", [](BulletCamWorld& rx) { rx.m_xActor.fSecondsSinceStamp = 2.9f; }, false},
        {"hostile near", [](BulletCamWorld& rx) { rx.m_bHostileNear = true; }, false},
    };
    for (RuleCase const& rxCase : axRules)
    {
        // A new world for each row, so that one row's change cannot leak into the next. It dies at
        // the end of the pass, so the next Install, or the one after the loop for the last row,
        // must replace the pointer before the player is asked again.
        BulletCamWorld xFresh;
        rxCase.pfnBreak(xFresh);
        ZT_Player_Neighbours::Install(&xFresh);
        // The request is forced, so the distance and threshold play no part, and the refusals show
        // that forcing does not get past the adversarial rule.
        EXPECT_EQ(xPlayer.CanActivateBulletCam(50.0f, 0.0f, true), rxCase.bExpected) << rxCase.szWhat;
    }
    ZT_Player_Neighbours::Install(&xWorld);
    // The campaign part above took the actor away. Without it the request would be refused here.
    xWorld.m_bHasActor = true;
    EXPECT_TRUE(xPlayer.CanActivateBulletCam(50.0f, 0.0f, false));
    // The search must use the rule's own radius and height, 10 and 2 from m_xRule. A request that
    // is allowed has got as far as this query, so the recorded values are no longer zero.
    EXPECT_EQ(xWorld.m_fAskedRadius, 10.0f);
    EXPECT_EQ(xWorld.m_fAskedHeight, 2.0f);
}

TEST_F(ZT_PlayerLoadoutTest, InitialTutorialDecision)
{
    struct Case
    {
        unsigned int uDifficulty;
        bool bSingle;
        bool bTutorials;
        bool bChoice;
        bool bActive;
    };
    // Only the first row leads to the tutorial. Each later row changes one condition of it, so
    // each condition is shown to be enough to switch the section off.
    Case const axCases[] = {
        {ZT_Difficulty::kuMedium, true, true, true, true},
        {ZT_Difficulty::kuMedium, true, true, false, false},     // the player chose not to
        {ZT_Difficulty::kuMedium, true, false, true, false},     // tutorials off in the profile
        {ZT_Difficulty::kuMedium, false, true, true, false},     // campaign co-op
        {ZT_Difficulty::kuAuthentic, true, true, true, false},
        {ZT_Difficulty::kuAuthenticPlus, true, true, true, false},
    };
    ZT_Settings::SetGameMode(GAMEMODE_CAMPAIGN);
    for (Case const& rxCase : axCases)
    {
        ZT_Settings::GetDifficulty().SetDifficulty(rxCase.uDifficulty);
        ZT_Settings::s_bIsSinglePlayer = rxCase.bSingle;
        ZT_Player::s_xPlayerProfile.GetGeneralGameSettings().m_bTutorialsEnabled = rxCase.bTutorials;
        ZT_Player::s_bInitialTutorialSectionChoice = rxCase.bChoice;
        // Works on statics alone and needs no player object: it reads the four values set above
        // and overwrites the active flag, including the true left by the first row.
        ZT_Player::MakeInitialTutorialSectionActivationDecision();
        EXPECT_EQ(ZT_Player::s_bInitialTutorialSectionActive, rxCase.bActive)
            << std::hex << rxCase.uDifficulty << " single " << rxCase.bSingle << " tutorials " << rxCase.bTutorials;
    }
}

TEST_F(ZT_PlayerLoadoutTest, TheProfileKeepsTheMissionsBestLongShot)
{
    // A shot's rank is the index of the highest bound it reaches: 250 gives rank 2 and 310 gives
    // rank 3. The last entry marks a rank without a bound.
    float const afBounds[5] = {0.0f, 100.0f, 200.0f, 300.0f, ZT_Player::kfUnsetLongShotBound};
    unsigned int const auXP[5] = {0, 10, 20, 30, 40};
    ZT_Player::SetLongShotTable(afBounds, auXP);
    ZT_GeneralGameSettings& rxSettings = ZT_Player::s_xPlayerProfile.GetGeneralGameSettings();
    unsigned int const uDifficulty =
        static_cast<unsigned int>(ZT_Difficulty::DifficultyToInt(ZT_Settings::GetDifficulty().GetDifficultyForLongShot()));
    // Looks up the record under the same mission and difficulty for whichever mode is asked. It
    // returns false if there is none, so a missing record can be told from one holding zeros.
    auto Stored = [&](unsigned int uMode, unsigned int& ruRank, float& rfDistance) {
        return rxSettings.GetLevelLongShotData(uMode, kuMission, uDifficulty, ruRank, rfDistance);
    };
    unsigned int uRank = 0;
    float fDistance = 0.0f;
    // Adversarial modes and a mission-less game store nothing.
    ZT_Settings::SetBaseMissionHashID(kuMission);
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    ZT_Player::SetLongShotData(250.0f);
    EXPECT_FALSE(Stored(GAMEMODE_TEAM_DEATHMATCH, uRank, fDistance));
    // The 250 recorded in the adversarial game must not count as the best so far, or the survival
    // shot of the same length would not be a clear improvement. The table is given again so that
    // the ranks below do not depend on whether the reset keeps it.
    ZT_Player::Test_ResetLongShots();
    ZT_Player::SetLongShotTable(afBounds, auXP);
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    ZT_Player::SetLongShotData(250.0f);
    ASSERT_TRUE(Stored(GAMEMODE_SURVIVAL, uRank, fDistance));
    EXPECT_EQ(uRank, 2u);
    EXPECT_EQ(fDistance, 250.0f);
    // A shorter shot changes the current distance, not the stored best.
    ZT_Player::SetLongShotData(120.0f);
    EXPECT_EQ(ZT_Player::GetCurrentLongShotDistance(), 120.0f);
    // The current rank does not fall with the distance. On its own 120 would be rank 1, but the
    // 250 before it already earned rank 2.
    EXPECT_EQ(ZT_Player::GetCurrentLongShotRank(), 2u);
    ASSERT_TRUE(Stored(GAMEMODE_SURVIVAL, uRank, fDistance));
    EXPECT_EQ(fDistance, 250.0f);
    ZT_Player::SetLongShotData(310.0f);
    ASSERT_TRUE(Stored(GAMEMODE_SURVIVAL, uRank, fDistance));
    EXPECT_EQ(uRank, 3u);
    EXPECT_EQ(fDistance, 310.0f);
    // Campaign and overwatch load the stored record.
    ZT_Player::Test_ResetLongShots();
    // Written straight to the profile, as if by an earlier game. After loading, the stored rank 4
    // is the previous rank, the current rank starts at 0, and the stored 999 becomes the current
    // distance.
    rxSettings.SetLevelLongShotData(GAMEMODE_OVERWATCH, kuMission, uDifficulty, 4, 999.0f);
    ZT_Settings::SetGameMode(GAMEMODE_OVERWATCH);
    ZT_Player::InitLongShotData();
    EXPECT_EQ(ZT_Player::GetPreviousLongShotRank(), 4u);
    EXPECT_EQ(ZT_Player::GetCurrentLongShotRank(), 0u);
    EXPECT_EQ(ZT_Player::GetCurrentLongShotDistance(), 999.0f);
    // Survival keeps no record across loads.
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    // A survival record of rank 3 at 310 is in the profile from the shots above, yet loading gives
    // zero for both, so the mode and not a missing record is what decides.
    ZT_Player::InitLongShotData();
    EXPECT_EQ(ZT_Player::GetPreviousLongShotRank(), 0u);
    EXPECT_EQ(ZT_Player::GetCurrentLongShotDistance(), 0.0f);
}
} // namespace ZT_Player_Loadout_Test
