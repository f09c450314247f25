// The statistics' default answers on the actors and player infos: the
// level's actors as the enemy counts see them, the firing notices raise the server actor's events, a healing item marks its
// server player info, and the local client player info's update decides
// the medical-item flag the rewards read; the local player's actor for the
// per-frame amounts.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Neighbours.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_RewardNeighbours.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Entity/Tolva_TestNumberedEvents.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Support/Tolva_TestLobbyBackend.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Investigation_Manager.h"
#include "Project/Tamber4/Game/Independent/Entity/CommandPost/ZT_ServerEntity_CommandPostVolume.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_ServerEntity_Pickup.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ServerEntity_SnuffBox.h"
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_ServerEntity_ControlledZone.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_Data.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_KillFacts.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ScoreNode.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <memory>
#include <vector>

// Puts a lobby in place as a client that joined it would hold it.
struct Tolva_Lobby_SystemTestAccess
{
    // Writes the lobby system's two statics directly, so no join sequence has to run. The system
    // then owns the lobby: the lobby test below allocates it with new, and
    // Tolva_Lobby_System::Test_Reset deletes it.
    static void Hold(Tolva_Lobby* pxLobby)
    {
        Tolva_Lobby_System::s_pxLobby = pxLobby;
        Tolva_Lobby_System::s_eLobbyState = TOLVA_LOBBY_STATE_PREGAME;
    }
};

namespace zt_stattracker_actoranswers_test
{
// Widens a field to double so that one table can hold bools, guids, enums and floats side by side.
// A 32-bit integer or a float converts to double without loss, so comparing the results with
// EXPECT_EQ stays exact.
template <class T>
double D(T xValue)
{
    return static_cast<double>(xValue);
}
using Actor = ZT_ServerEntity_Actor;
using Update = ZT_Message_PlayerInfo_ClientUpdate;

// An actor whose weapon-fired and artillery-fired events are noted.
class EventActor final : public Actor
{
public:
    // The physical object base is named here although Actor already derives from it: it is a
    // virtual base, which the most derived class must construct itself. Both initialisers take the
    // same class id and guid so the two views of the entity agree.
    explicit EventActor(unsigned int uGuid) : Tolva_ServerEntity_PhysicalObject(kusClassID, uGuid), Actor(kusClassID, uGuid)
    {
        // Gives the two events distinct numbers so that a recorded index tells which notice raised
        // it: the test expects 10100 for the weapon and 10101 for the artillery.
        Tolva_TestNumberedEvents::Set(*this, {10100, 10101});
    }
    // Notes the event's index and does not pass the block on to the base class, so raising an
    // event here has no effect besides the entry in m_aiEvents.
    void SendMessageBlock(Tolva_Entity_StaticMessageBlock& rxBlock) override { m_aiEvents.push_back(rxBlock.GetIndex()); }
    std::vector<int> m_aiEvents;
};

// Runs a local server with physics and asks the real default answers instead of a fake. The tests
// build server and client entities directly, give them guids, and then look at what m_xDefault
// finds for those guids.
class ZT_StatTrackerActorAnswersTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        // The base comes first and the blueprint system on top of it; the tests add blueprints
        // through tolva_testblueprints only after both are up.
        LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
    }
    void TearDown() override
    {
        // The ZT_Player a test installs is a local of the test body and is already destroyed when
        // TearDown runs, so the global pointer has to be cleared before the other systems are
        // reset.
        ZT_Game_Core::SetLocalPlayer(nullptr);
        ZT_StatTracker::Test_Reset();
        Tolva_Entity_System::ResetBeforeLoad();
        // The entities are reset before the blueprints they may refer to are shut down, and the
        // base class follows last, in the reverse of the order in SetUp.
        Tolva_Blueprint_System::Shutdown();
        LocalServerWithPhysics::TearDown();
    }
    // The default implementation of the statistics' questions about the game, called directly by
    // the tests. It is not installed through Set here.
    ZT_StatTracker_Neighbours m_xDefault;
};

// Each actor's facts, and the count the evaluation makes of them: only the
// active, living AI scoring target with a blueprint that does not opt out.
TEST_F(ZT_StatTrackerActorAnswersTest, EnemyCountsReadTheLevelsServerActors)
{
    constexpr unsigned int kuType = 0x7001u, kuCounted = 0x7002u, kuOptedOut = 0x7003u;
    tolva_testblueprints::Add(kuType, kuCounted);
    // The second blueprint differs from the first in this one parameter, and the "opted out" row
    // expects it to come back as m_bNotCounted.
    tolva_testblueprints::Set(tolva_testblueprints::Add(kuType, kuOptedOut), 0xBBA77B3Cu, true);
    // The first row is the one actor that counts. Each later row changes a single condition of it,
    // so a wrong count points to that condition. The rows' facts must also stay distinct from one
    // another, because the loop below finds a row by its facts.
    struct Case
    {
        char const* szName;
        unsigned int uBlueprint;
        bool bPlayer, bActive, bScoring;
        float fHealth;
        bool bCounted;
    } const axCases[] = {
        {"enemy", kuCounted, false, true, true, 100.0f, true},
        {"opted out", kuOptedOut, false, true, true, 100.0f, false},
        {"no blueprint", 0, false, true, true, 100.0f, false},
        {"player", kuCounted, true, true, true, 100.0f, false},
        {"inactive", kuCounted, false, false, true, 100.0f, false},
        {"not a scoring target", kuCounted, false, true, false, 100.0f, false},
        {"dead", kuCounted, false, true, true, 0.0f, false},
    };
    // The actors are held by pointer so that their addresses stay put while the vector grows, and
    // they live to the end of the test, since the evaluation below still has to find them.
    std::vector<std::unique_ptr<Actor>> axActors;
    unsigned int uGuid = 5200;
    for (Case const& c : axCases)
    {
        axActors.emplace_back(new Actor(Actor::kusClassID, uGuid++));
        Actor& rxActor = *axActors.back();
        // Blueprint 0 stands for an actor that never gets one, so SetBlueprint is skipped instead
        // of being called with 0.
        if (c.uBlueprint)
            rxActor.SetBlueprint(kuType, c.uBlueprint);
        if (c.bPlayer)
            rxActor.MakePlayer(1000);
        rxActor.SetEntityActive(c.bActive);
        // A new actor already has the flag set, as the other rows rely on, so the table's false
        // case has to take it away.
        if (!c.bScoring)
            rxActor.SetFlags(rxActor.GetFlags() & ~Actor::kuFlagCountsAsEnemy);
        rxActor.SetHealth(c.fHealth);
    }
    // With exactly one actor per row, walking the indices below covers the whole table and nothing
    // left over from elsewhere. It is an assertion because the later counts mean nothing if this
    // fails.
    ASSERT_EQ(std::size(axCases), m_xDefault.GetNumServerActors());
    int iCounted = 0;
    for (unsigned int u = 0; u < m_xDefault.GetNumServerActors(); ++u)
    {
        ZT_StatTracker_Neighbours::ActorFacts const xFacts = m_xDefault.GetServerActor(u);
        Case const* pxCase = nullptr;
        // The facts carry neither name nor guid, so the row is found by comparing six facts, and
        // the order in which the server lists its actors does not matter. For example, an active
        // non-player with a blueprint, 100 health, the scoring flag and m_bNotCounted set can
        // match only the "opted out" row.
        for (Case const& c : axCases)
            if ((c.uBlueprint != 0) == xFacts.m_bHasBlueprint && c.bPlayer == xFacts.m_bPlayer && c.bActive == xFacts.m_bActive &&
                c.bScoring == xFacts.m_bScoringTarget && c.fHealth == xFacts.m_fHealth && (c.uBlueprint == kuOptedOut) == xFacts.m_bNotCounted)
                pxCase = &c;
        ASSERT_NE(nullptr, pxCase) << "facts of actor " << u << " match no case";
        iCounted += pxCase->bCounted ? 1 : 0;
    }
    EXPECT_EQ(1, iCounted);
    // The loop has counted by the table, which gives 1 of 7. The evaluation now has to reach the
    // same number on its own from the same actors, and it must run before GetNumOfEnemyActors has
    // the new count to give.
    ZT_StatTracker::EvaluateNumberOfEnemies();
    EXPECT_EQ(1, ZT_StatTracker::GetNumOfEnemyActors());
    EXPECT_FALSE(m_xDefault.GetServerActor(99).m_bActive);   // past the table: neutral facts
}

// The notices are addressed by guid: 5101 reaches the actor built here, while 5199 belongs to no
// actor and has to be passed over quietly. Comparing the whole vector checks the order of the
// events and also that the third call added none.
TEST_F(ZT_StatTrackerActorAnswersTest, FiringNoticesRaiseTheServerActorsEvents)
{
    EventActor xActor(5101);
    m_xDefault.NotifyWeaponFired(5101);
    m_xDefault.NotifyArtilleryFired(5101);
    m_xDefault.NotifyWeaponFired(5199);   // no such actor: nothing
    EXPECT_EQ((std::vector<int>{10100, 10101}), xActor.m_aiEvents);
}

// An attack opens a score node only for an actor with a player info; the
// node starts from the actor's position, stance and health and the player
// info's aiming and detection (clamped to 100), and the player info's
// answer now follows its detection level.
TEST_F(ZT_StatTrackerActorAnswersTest, ScoreNodesReadTheAttackersActorAndPlayerInfo)
{
    ZT_ServerEntity_PlayerInfo* const pxInfo = ZT_ServerEntity_PlayerInfo::Create(1000, 0, 2, false);
    ASSERT_TRUE(pxInfo);
    // The second value, 140, lies above the limit on purpose: the facts must give 100. The third
    // value, 0.5, is set to 0 further down together with the new level.
    pxInfo->SetDetectionValues(20, 140, 0.5f);
    Actor xPlayer(Actor::kusClassID, 5104);
    xPlayer.MakePlayer(1000);
    xPlayer.SetPosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    xPlayer.SetStance(ZT_ACTORSTANCE_PRONE, false, true);
    xPlayer.SetMaxHealth(100.0f);
    // 20 of 100 health is low enough for the low-health bit that the score node is expected to
    // carry at the end.
    xPlayer.SetHealth(20.0f);
    // This actor never becomes a player, so it exists on the server but has no player info. That
    // is a different case from guid 5199, for which there is no actor at all; both answer 999.
    Actor xAI(Actor::kusClassID, 5105);

    ZT_StatTracker_AttackerFacts const xFacts = m_xDefault.GetAttacker(5104);
    EXPECT_EQ(1000u, xFacts.m_uPlayerInfo);
    // The position is an array, so both sides are turned into vectors to be compared element by
    // element.
    EXPECT_EQ((std::vector<float>{1.0f, 2.0f, 3.0f}), std::vector<float>(std::begin(xFacts.m_afPosition), std::end(xFacts.m_afPosition)));
    EXPECT_EQ(ZT_ACTORSTANCE_PRONE, xFacts.m_ucStance);
    EXPECT_FLOAT_EQ(20.0f, xFacts.m_fHealth);
    EXPECT_FLOAT_EQ(100.0f, xFacts.m_fMaxHealth);
    EXPECT_EQ(100, xFacts.m_ucDetectionLevel);
    EXPECT_FALSE(xFacts.m_bSeen);
    EXPECT_EQ(999u, m_xDefault.GetAttacker(5105).m_uPlayerInfo) << "an AI has no player info";
    EXPECT_EQ(999u, m_xDefault.GetAttacker(5199).m_uPlayerInfo) << "no such actor";
    // Lowers the level from the clamped 100 to 35 before the attack is recorded. The node's
    // visibility of 35 then proves that it was read when the attack was recorded and not taken
    // from the earlier facts.
    pxInfo->SetDetectionValues(0, 35, 0.0f);
    EXPECT_EQ(35, m_xDefault.GetPlayerInfo(1000).m_ucDetectionLevel);
    EXPECT_EQ(1000u, m_xDefault.GetPlayerInfo(1000).m_uPlayerInfo);
    EXPECT_EQ(999u, m_xDefault.GetPlayerInfo(1077).m_uPlayerInfo);

    ZT_StatTracker::AttackRecord xAttack;
    xAttack.m_fSettleTime = 1.0f;
    xAttack.m_uShot = 71;
    // The same record is used twice, first for the AI with shot 71 and then for the player with
    // shot 72. Different shot numbers keep the two lookups apart, so a node for 71 could come only
    // from the AI's attack.
    xAttack.m_uAttackerGuid = 5105;
    ZT_StatTracker::RecordAttack(xAttack);
    EXPECT_EQ(nullptr, ZT_StatTracker::FindScoreNode(71)) << "an AI's attack is not scored";
    xAttack.m_uShot = 72;
    xAttack.m_uAttackerGuid = 5104;
    ZT_StatTracker::RecordAttack(xAttack);
    ZT_StatTracker::ScoreNode const* const pxNode = ZT_StatTracker::FindScoreNode(72);
    ASSERT_NE(nullptr, pxNode);
    EXPECT_EQ(1000u, pxNode->m_uPlayerInfo);
    // Element 1 is the middle coordinate of the position (1, 2, 3), hence 2.
    EXPECT_FLOAT_EQ(2.0f, pxNode->m_afFiringPosition[1]);
    EXPECT_EQ(35, pxNode->m_ucVisibilityAtAttack);
    // The stance sits in the top three bits, 29 to 31, so shifting right by 29 leaves it alone in
    // the result with no mask needed.
    EXPECT_EQ(static_cast<uint32_t>(ZT_ACTORSTANCE_PRONE), pxNode->m_uShotFlagsA >> 29) << "the stance";
    // The second flag word holds single bits for the same attack: bit 31 for the prone stance and
    // bit 30 for the low health. They are derived from the attacker's state, so stance and health
    // have to be set before RecordAttack.
    EXPECT_NE(0u, pxNode->m_uShotFlagsB & (1u << 31)) << "prone";
    EXPECT_NE(0u, pxNode->m_uShotFlagsB & (1u << 30)) << "low health";
}

// Only the player info of the actor that used the item is marked, and its
// next update carries the flag.
TEST_F(ZT_StatTrackerActorAnswersTest, HealingItemMarksTheActorsPlayerInfo)
{
    ZT_ServerEntity_PlayerInfo* const pxUser = ZT_ServerEntity_PlayerInfo::Create(1000, 0, 2, false);
    // A second player info lets the test tell marking the user's own info from marking whichever
    // one is found first.
    ZT_ServerEntity_PlayerInfo* const pxOther = ZT_ServerEntity_PlayerInfo::Create(1001, 1, 2, false);
    ASSERT_TRUE(pxUser && pxOther);
    Actor xPlayer(Actor::kusClassID, 5102);
    xPlayer.MakePlayer(1000);
    Actor xAI(Actor::kusClassID, 5103);
    // Both calls must leave the user's info unmarked, and this is checked before the real call, as
    // the mark could not be told apart afterwards.
    m_xDefault.SetHealingItemUsed(5103);   // an AI: no player info
    m_xDefault.SetHealingItemUsed(5199);   // no such actor
    EXPECT_FALSE(pxUser->IsHealingItemUsed());
    m_xDefault.SetHealingItemUsed(5102);
    EXPECT_TRUE(pxUser->IsHealingItemUsed());
    EXPECT_FALSE(pxOther->IsHealingItemUsed());
    ZT_PlayerInfo_UpdatePayload xPayload;
    // The payload is filled from the marked info. This is the server's end of the flag; the next
    // test covers the client's end, where the same bit arrives in an update.
    pxUser->FillUpdateData(xPayload);
    EXPECT_NE(0u, xPayload.m_uFlags & Update::FLAG_HEALING_ITEM_USED);
}

// The flag is the local player's client player info's, from its last
// update; another player's does not count, and without one it is clear.
TEST_F(ZT_StatTrackerActorAnswersTest, MedicalItemFlagIsTheLocalClientPlayerInfosUpdateBit)
{
    ZT_StatTracker_RewardNeighbours xRewards;
    ZT_Player xLocal(1000);
    // The local player is a stack object here. The global pointer stays set until the fixture's
    // TearDown clears it.
    ZT_Game_Core::SetLocalPlayer(&xLocal);
    // The local player exists but has no client player info yet, and that has to read as no item
    // used.
    EXPECT_FALSE(xRewards.HasUsedMedicalItem());
    ZT_ClientEntity_PlayerInfo xMine(1000);
    ZT_ClientEntity_PlayerInfo xTheirs(1001);
    ZT_PlayerInfo_UpdatePayload xUpdate;
    xUpdate.m_uFlags = Update::FLAG_HEALING_ITEM_USED;
    // The other player's update comes first and carries the same bit, so an answer that ignored
    // whose info it was would show at the next check.
    xTheirs.ProcessClientUpdate(xUpdate, 0.0f);
    EXPECT_FALSE(xRewards.HasUsedMedicalItem());
    // The identical payload, now processed by the info with the local player's guid 1000, turns
    // the answer to true. Nothing but the guid differs from the step before.
    xMine.ProcessClientUpdate(xUpdate, 0.0f);
    EXPECT_TRUE(xRewards.HasUsedMedicalItem());
}

// The current item as the actor's frame neighbours report it.
class ItemFake final : public ZT_ClientActor_FrameNeighbours
{
public:
    // Answers for whichever actor is asked about, from the two members below, and returns true to
    // say that the facts are filled in. The test changes the members between calls to play through
    // the combinations.
    bool GetItemCameraFacts(ZT_ClientEntity_Actor const&, ItemCameraFacts& rxFacts) override
    {
        rxFacts.iAimingState = m_iAimingState;
        rxFacts.uItemCategory = m_uCategory;
        return true;
    }
    int m_iAimingState = 0;
    unsigned int m_uCategory = 0;
};

// The per-frame facts need the local player, its actor and its heart-rate
// handler; binoculars are aiming through optics with a category 1 item.
TEST_F(ZT_StatTrackerActorAnswersTest, LocalActorFactsComeFromThePlayersClientActor)
{
    ZT_StatTracker_Neighbours::LocalActorFacts xFacts;
    // With no local player the facts are refused and the heart rate is 0, so callers get a neutral
    // answer instead of having to check first.
    EXPECT_FALSE(m_xDefault.GetLocalActorFacts(xFacts));
    EXPECT_EQ(0.0f, m_xDefault.GetLocalHeartRate());
    ItemFake xItem;
    // Installs a pointer to a local object. It has to be taken out again before this test returns,
    // because the fixture's TearDown does not do so.
    ZT_ClientActor_FrameNeighbours::Set(&xItem);
    ZT_ClientEntity_Actor xActor(Actor::kusClassID, 5300);
    ZT_Player xLocal(1000);
    xLocal.SetActor(5300, &xActor);
    ZT_Game_Core::SetLocalPlayer(&xLocal);
    EXPECT_FALSE(m_xDefault.GetLocalActorFacts(xFacts));   // no heart-rate handler yet
    // The heart-rate handler is there once the actor is both marked local and made a player. Until
    // then GetLocalActorFacts refuses even though the player has an actor.
    xActor.SetLocalPlayer(true);
    xActor.MakePlayer(1000);
    ZT_Actor_HeartRateHandler* const pxHeart = xActor.GetHeartRateHandler();
    ASSERT_NE(nullptr, pxHeart);
    // The stance, the traversal state, state bit 31 and the threat state are set once and checked
    // after the loop. They do not depend on the item, so the loop may vary the item freely.
    xActor.SetStance(ZT_ACTORSTANCE_CROUCHING);
    xActor.SetTraversalState(2);
    // Added with OR so that the state bits already set on the actor are kept.
    xActor.SetStateFlags(xActor.GetStateFlags() | ZT_ClientEntity_Actor::kuStateBit31);
    ZT_Player::AIThreat xThreat;
    xThreat.iGeneralState = 3;
    xLocal.SetAIThreat(xThreat);
    pxHeart->SetHeartRate(55.0f);   // below the breath-hold limit: granted at once
    pxHeart->SetIsEmptyLung(true);
    ASSERT_TRUE(pxHeart->IsEmptyLung());
    struct Case
    {
        int iAimingState;
        unsigned int uCategory;
        bool bADS, bBinoculars;
    };
    // The rows separate the two conditions. Aiming state 3 with category 1 gives binoculars; state
    // 3 with category 2, or state 2 with category 1, is aiming down sights without them; state 0
    // is neither, whatever the category.
    for (Case const& c : {Case{3, 1, true, true}, Case{3, 2, true, false}, Case{2, 1, true, false}, Case{0, 1, false, false}})
    {
        // Packs the row into one number for the failure message: aiming state 3 with category 1
        // shows as 31, and state 0 with category 1 as 1.
        SCOPED_TRACE(c.iAimingState * 10 + static_cast<int>(c.uCategory));
        xItem.m_iAimingState = c.iAimingState;
        xItem.m_uCategory = c.uCategory;
        ASSERT_TRUE(m_xDefault.GetLocalActorFacts(xFacts));
        EXPECT_EQ(c.bADS, xFacts.m_bADS);
        EXPECT_EQ(c.bBinoculars, xFacts.m_bBinoculars);
    }
    // xFacts still holds the answer of the last row, which is enough for the facts that the item
    // does not affect.
    EXPECT_TRUE(xFacts.m_bEmptyLung);
    EXPECT_TRUE(xFacts.m_bCrouched);
    EXPECT_TRUE(xFacts.m_bTraversal);
    EXPECT_TRUE(xFacts.m_bTopState);
    EXPECT_EQ(3u, xFacts.m_uThreatState);
    EXPECT_EQ(55.0f, xFacts.m_fHeartRate);
    EXPECT_EQ(55.0f, m_xDefault.GetLocalHeartRate());
    // Both globals point at locals of this test, so they are cleared before those locals go out of
    // scope.
    ZT_Game_Core::SetLocalPlayer(nullptr);
    ZT_ClientActor_FrameNeighbours::Set(nullptr);
}

// A kill's facts from a small fixture: a sniper victim, prone and tagged
// by the attacker's teammate, killed by a grenade (the killer: the source,
// not a player) thrown by a player (the attacker: the instigator). Each
// field against the value the fixture gives it; the kill record then
// scores through these facts.
TEST_F(ZT_StatTrackerActorAnswersTest, KillFactsComeFromTheVictimKillerAndAttacker)
{
    constexpr unsigned int kuType = 0x7101u, kuSniper = 0x7102u;
    // The parameter's value decides the enemy type read from the blueprint; the table below
    // expects type 1 for it.
    tolva_testblueprints::Set(tolva_testblueprints::Add(kuType, kuSniper), 0xC1281540u, 0xCA7CD4EFu);
    ZT_ServerEntity_PlayerInfo* const pxMine = ZT_ServerEntity_PlayerInfo::Create(1000, 0, 0, false);
    ZT_ServerEntity_PlayerInfo* const pxMate = ZT_ServerEntity_PlayerInfo::Create(1001, 1, 0, false);
    // The third argument puts the rival on team 1, while the player and his mate are on team 0. He
    // must not appear among the teammates although he has tagged the victim too.
    ZT_ServerEntity_PlayerInfo* const pxRival = ZT_ServerEntity_PlayerInfo::Create(1002, 2, 1, false);
    ASSERT_TRUE(pxMine && pxMate && pxRival);
    Actor xAttacker(Actor::kusClassID, 5400);
    xAttacker.MakePlayer(1000);
    // The attacker's height is -4 and the victim's is 3, two values that cannot be mixed up, and 7
    // apart for the height check at the end.
    xAttacker.SetPosition(Tolva_Vector_3(0.0f, -4.0f, 0.0f));
    xAttacker.SetMaxHealth(100.0f);
    xAttacker.SetHealth(60.0f);
    Actor xVictim(Actor::kusClassID, 5401);
    xVictim.SetBlueprint(kuType, kuSniper);
    xVictim.SetPosition(Tolva_Vector_3(0.0f, 3.0f, 0.0f));
    xVictim.SetStance(ZT_ACTORSTANCE_PRONE, false, true);
    // The two tags are of different kinds and from different players. The teammate's entry below
    // must credit player 1001 with the plain tag.
    xVictim.SetIsTagged(1001, true);
    xVictim.SetIsShootTagged(1002, true);
    pxMate->RecordEnemyDamaged(5401, 0.75f);
    Actor xGrenade(Actor::kusClassID, 5402);
    // He was distracted: investigating a noise (kind 13, sound 0x10001) for 2 s.
    Tolva_TimersTestAccess::SetLocalScaledTime(3.0f);
    // The investigation starts at time 1 and the clock was set to 3 just before, which makes the
    // expected age 3 - 1 = 2. The clock has to be set first so that both times belong to the same
    // moment.
    Kovo_Project_System::GetInvestigationManager().AddInvestigationData(5401, 5400, Tolva_Vector_3(9.0f, 0.0f, 0.0f), 13, false,
                                                                        0x10001u, 1.0f);

    ZT_StatTracker::AttackRecord xAttack;
    // Shot 81 ties the two halves together: the attack opens the score node, and the damage
    // request names the same number as its attack id, so the kill lands on that node.
    xAttack.m_uShot = 81;
    xAttack.m_fSettleTime = 1.0f;
    xAttack.m_uAttackerGuid = 5400;
    // The request below sets no firing item, so the dynamite fact has to come by way of this
    // recorded attack.
    xAttack.m_uItemHash = Tolva_GetHashID("Dynamite");
    ZT_StatTracker::RecordAttack(xAttack);
    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uVictimGuid = 5401;
    // Source and instigator differ here: the grenade 5402 becomes the killer, and the player 5400
    // behind it becomes the attacker who gets the score.
    xRequest.m_uSourceGuid = 5402;
    xRequest.m_uInstigatorGuid = 5400;
    xRequest.m_uAttackID = 81;
    xRequest.m_ucAttackType = ZT_ATTACK_TYPE_EXPLOSIVE;

    ZT_StatTracker_KillFacts xFacts;
    ASSERT_TRUE(m_xDefault.GetKillFacts(xRequest, xFacts));
    ASSERT_EQ(1u, xFacts.m_axTeammates.size()) << "the rival is of the other team";
    // A table of expected values, checked with EXPECT so that one wrong field does not hide the
    // others; the field's name is printed with a mismatch.
    struct Row
    {
        char const* szField;
        double dGot, dWant;
    } const axRows[] = {
        {"victim active", D(xFacts.m_xVictim.m_bActive), 1},
        {"victim player", D(xFacts.m_xVictim.m_bPlayer), 0},
        {"victim scoring target", D(xFacts.m_xVictim.m_bScoringTarget), 1},
        {"victim blueprint", D(xFacts.m_xVictim.m_bHasBlueprint), 1},
        {"victim player info", D(xFacts.m_uVictimPlayerInfo), 999},
        {"victim lobby player", D(xFacts.m_bVictimHasLobbyPlayer), 0},
        {"victim stance", D(xFacts.m_ucVictimStance), ZT_ACTORSTANCE_PRONE},
        {"victim incapacitated", D(xFacts.m_bVictimIncapacitated), 0},
        {"enemy type (Sniper)", D(xFacts.m_ucEnemyType), 1},
        {"victim height", D(xFacts.m_fVictimHeight), 3.0},
        {"victim tagged, not by a shot", D(xFacts.m_bVictimTagged), 1},
        {"victim mid-air sequence", D(xFacts.m_bVictimInMidAirSequence), 0},
        {"killer: the source", D(xFacts.m_uKillerGuid), 5402},
        {"killer lobby player", D(xFacts.m_bKillerHasLobbyPlayer), 0},
        {"attacker: the player instigator", D(xFacts.m_uAttackerGuid), 5400},
        {"attacker player info", D(xFacts.m_uAttackerPlayerInfo), 1000},
        {"attacker health", D(xFacts.m_fAttackerHealth), 60.0},
        {"attacker height", D(xFacts.m_fAttackerHeight), -4.0},
        {"attacker score (no lobby)", D(xFacts.m_iAttackerScore), 0},
        {"firing item is dynamite", D(xFacts.m_bFiringItemIsDynamite), 1},
        {"damaging category (no item type)", D(xFacts.m_uDamagingCategory), 0},
        {"non-lethal melee", D(xFacts.m_bNonLethalMelee), 0},
        {"investigation kind", D(xFacts.m_ucInvestigationKind), 13},
        {"investigation sound", D(xFacts.m_uInvestigationSubState), 0x10001},
        {"investigation age", D(xFacts.m_fInvestigationAge), 2.0},
        {"victim is the leader", D(xFacts.m_bVictimIsLeader), 0},
        {"target focus complete (no tagging system)", D(xFacts.m_bTargetFocusComplete), 0},
        {"near flag", D(xFacts.m_iNearFlag), 0},
        {"command posts", D(xFacts.m_axCommandPosts.size()), 0},
    };
    for (Row const& r : axRows)
        EXPECT_EQ(r.dWant, r.dGot) << r.szField;
    ZT_StatTracker_KillFacts::Teammate const* pxTeammate = nullptr;
    for (ZT_StatTracker_KillFacts::Teammate const& rxMate : xFacts.m_axTeammates)
        if (rxMate.m_uPlayerGuid == 1001)
            pxTeammate = &rxMate;
    ASSERT_NE(nullptr, pxTeammate);
    EXPECT_TRUE(pxTeammate->m_bTaggedVictim);
    EXPECT_FLOAT_EQ(0.75f, pxTeammate->m_fDamageToVictim);
    EXPECT_FALSE(pxTeammate->m_bLocal);

    // The record scores from these facts: a kill, a tagged kill, the
    // sniper's enemy type, and no height flags for dynamite though the
    // victim is 7 m below.
    float fDistance = 0.0f;
    // Takes the request and not xFacts, so the kill record gathers the facts for itself. The
    // checks that follow therefore cover the whole path from the entities to the score node.
    ZT_StatTracker::RecordKill(xRequest, fDistance);
    ZT_StatTracker::ScoreNode const* const pxNode = ZT_StatTracker::FindScoreNode(81);
    ASSERT_NE(nullptr, pxNode);
    EXPECT_EQ(1, pxNode->m_ucKills);
    EXPECT_EQ(1, pxNode->m_ucTaggedKills);
    EXPECT_EQ(1, pxNode->m_ucExplosiveKills);
    ASSERT_EQ(1u, pxNode->m_axEnemyTypes.size());
    EXPECT_EQ(1, pxNode->m_axEnemyTypes[0].first);
    // Bit 8 has to stay clear: the heights differ by 7, but the firing item is dynamite.
    EXPECT_EQ(0u, pxNode->m_uShotFlagsB & (1u << 8));
    EXPECT_NE(0u, pxNode->m_uShotFlagsB & (1u << 18)) << "a distracted victim";
    EXPECT_EQ(5401u, pxNode->m_uNotableVictim);
    // The investigation entry lives in a project-wide manager that the fixture's TearDown does not
    // reset, so it is removed here to keep it out of later tests.
    Kovo_Project_System::GetInvestigationManager().Reset();
}

// In a lobby of two teams: the killer's and victim's teams, the attacker's
// own score, and the objectives by their team and distance from the
// victim: a zone his team holds, the first dropped flag (a flag at home
// does not count), a command post he stands in.
TEST_F(ZT_StatTrackerActorAnswersTest, KillFactsReadTheLobbyTeamsAndTheObjectivesNearTheVictim)
{
    Tolva_TestLobbyBackend xBackend;
    // Allocated with new and not held by a smart pointer, because Hold hands it to the lobby
    // system, whose Test_Reset deletes it at the end of this test.
    Tolva_TestLobby* const pxLobby = new Tolva_TestLobby(8, 0, nullptr, nullptr, false);
    ASSERT_TRUE(pxLobby->PostCreate());
    pxLobby->SetNumTeams(2);
    // Player 0 has guid 1000 and team 0, player 1 has guid 1002 and team 1. The same guids are
    // used for the player infos and for MakePlayer below; that is how an actor is matched to its
    // lobby player and so to a team.
    for (unsigned int u = 0; u < 2; ++u)
    {
        Tolva_Lobby_PlayerData xData;
        xData.uConnectionID = u + 1;
        xData.aucPlayerID[0] = static_cast<unsigned char>(u + 1);
        xData.uGuid = u == 0 ? 1000u : 1002u;
        xData.ucGuidAssigned = 1;
        xData.ucTeam = static_cast<unsigned char>(u);
        ZT_Lobby_Server_Data xServer;
        xServer.m_iScore = u == 0 ? 7 : 0;
        // The copy length is that of the destination block, so ZT_Lobby_Server_Data must be at
        // least as large as aucServerData. The score of 7 written this way is read back as the
        // attacker's score.
        std::memcpy(xData.aucServerData, &xServer, sizeof xData.aucServerData);
        ASSERT_NE(nullptr, pxLobby->AddPlayer(xData));
    }
    Tolva_Lobby_SystemTestAccess::Hold(pxLobby);
    ZT_ServerEntity_PlayerInfo::Create(1000, 0, 0, false);
    ZT_ServerEntity_PlayerInfo::Create(1002, 1, 1, false);
    Actor xAttacker(Actor::kusClassID, 5430);
    xAttacker.MakePlayer(1000);
    xAttacker.SetPosition(Tolva_Vector_3(40.0f, 0.0f, 0.0f));
    // The victim is not given a position and stands at the origin; the distances of the zones,
    // flags and snuff box below are measured from there.
    Actor xVictim(Actor::kusClassID, 5431);
    xVictim.MakePlayer(1002);

    constexpr unsigned int kuFlag = 0x7201u;
    tolva_testblueprints::Set(tolva_testblueprints::Add(Tolva_ServerEntity_PickupObject::kuBlueprintTypeHash, kuFlag),
                              ZT_ServerEntity_Pickup::kuParamKind, static_cast<int>(ZT_ServerEntity_Pickup::KIND_FLAG));
    // Builds a flag that varies in place, team and dropper. The dropper decides whether the flag
    // counts as dropped: kuNoGuid means that it is at home.
    auto const fnFlag = [&](unsigned int uGuid, float fX, unsigned int uTeam, unsigned int uDropper) {
        return std::unique_ptr<ZT_ServerEntity_Pickup>(ZT_ServerEntity_Pickup::Create(
            uGuid, Tolva_Vector_3(fX, 0.0f, 0.0f), Tolva_Matrix_3x3(), {}, {}, kuFlag, 1, uTeam, false, true, uDropper, 0, 0));
    };
    // The home flag is nearest at 1 m but does not count, and the far one was dropped but lies 20
    // m away. That leaves the team 1 flag at 5 m, which answers 2. The far flag is created before
    // the near one, so the answer cannot simply be the first dropped flag in existence.
    auto const pxHomeFlag = fnFlag(9300, 1.0f, 0, ZT_ServerEntity_Pickup::kuNoGuid);
    auto const pxFarFlag = fnFlag(9301, 20.0f, 0, 5431);
    auto const pxNearFlag = fnFlag(9302, 5.0f, 1, 5431);
    ASSERT_TRUE(pxHomeFlag && pxFarFlag && pxNearFlag);
    ZT_ServerEntity_CommandPostVolume xPost(9310);
    xPost.GetShape().SetPosition(Tolva_Vector_3(40.0f, 0.0f, 0.0f));
    // The box spans 35 to 45 along x. The attacker at 40 is inside it and the victim at 0 is not.
    xPost.GetShape().GetVolumeGroup()->AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(35, 45, -1, 1, -5, 5), Tolva_Quat()));

    ZT_EntityDamage_RequestVictim xRequest;
    xRequest.m_uVictimGuid = 5431;
    xRequest.m_uSourceGuid = 5430;
    // The first two rows vary the distance for a zone of the attacker's team, putting the limit
    // somewhere between 10 and 30. The last two stand right at the victim, so that nothing but the
    // controlling team can rule them out.
    struct Zone
    {
        char const* szName;
        float fX;
        int iTeam;
        bool bNear;
    } const axZones[] = {
        {"his team's, 10 m away", 10.0f, 0, true},
        {"his team's, 30 m away", 30.0f, 0, false},
        {"the victim's team's", 0.0f, 1, false},
        {"nobody's", 0.0f, ZT_Zone::kiNoTeam, false},
    };
    for (Zone const& z : axZones)
    {
        // Built inside the loop so that the previous zone is gone before the next one takes the
        // same guid. With two zones alive, a near one from an earlier row could answer for a later
        // one.
        ZT_ServerEntity_ControlledZone xZone(9320);
        ZT_ControlledZone_Params xParams;
        xParams.xPosition = Tolva_Vector_3(z.fX, 0.0f, 0.0f);
        xParams.iControllingTeam = z.iTeam;
        xZone.SetParams(xParams);
        ZT_StatTracker_KillFacts xFacts;
        ASSERT_TRUE(m_xDefault.GetKillFacts(xRequest, xFacts)) << z.szName;
        EXPECT_EQ(z.bNear, xFacts.m_bVictimNearAttackerZone) << z.szName;
        // The remaining facts do not depend on the zone and are checked once, with the first row.
        if (&z != &axZones[0])
            continue;
        EXPECT_TRUE(xFacts.m_bVictimHasLobbyPlayer);
        EXPECT_EQ(1002u, xFacts.m_uVictimLobbyPlayer);
        EXPECT_EQ(1u, xFacts.m_uVictimTeam);
        EXPECT_TRUE(xFacts.m_bKillerHasLobbyPlayer);
        EXPECT_EQ(0u, xFacts.m_uKillerTeam);
        EXPECT_EQ(1002u, xFacts.m_uVictimPlayerInfo);
        EXPECT_EQ(7, xFacts.m_iAttackerScore) << "his own score outside team modes";
        EXPECT_EQ(2, xFacts.m_iNearFlag) << "the other team's flag, 5 m away";
        // The one other player info belongs to the victim, who is on the other team, so the
        // attacker has no teammates here.
        EXPECT_TRUE(xFacts.m_axTeammates.empty());
        ASSERT_EQ(1u, xFacts.m_axCommandPosts.size());
        EXPECT_TRUE(xFacts.m_axCommandPosts[0].m_bAttackerInside);
        EXPECT_EQ(ZT_ServerEntity_CommandPostVolume::kiDisabled, xFacts.m_axCommandPosts[0].m_ucState);
        EXPECT_FALSE(xFacts.m_axCommandPosts[0].m_bVictimInAssignedSquad);
    }

    // The snuff box he was using: his team's (0) or the victim's own (1).
    ZT_ClientEntity_Actor xVictimClient(Actor::kusClassID, 5431);
    ZT_ServerEntity_SnuffBox xBox(9330);
    // At (3, 4, 0) the box is 5 away from the victim at the origin, by the 3-4-5 triangle.
    xBox.SetPosition(Tolva_Vector_3(3.0f, 4.0f, 0.0f));
    // The link to the box is set for all three rows. The first row shows that the link alone is
    // not enough: without the interact state the distance stays 0.
    xVictimClient.SetSnuffBoxGuid(9330);
    struct Box
    {
        char const* szName;
        unsigned int uInteractState, uOwnerTeam;
        bool bUsing, bAttackersBox;
        float fDistance;
    } const axBoxes[] = {
        {"not using it", 0, 0, false, false, 0.0f},
        {"using the attacker's team's", 1, 0, true, true, 5.0f},
        {"using his own team's", 1, 1, true, false, 5.0f},
    };
    for (Box const& b : axBoxes)
    {
        // The state is set on the client actor and the owner team on the server's box, while the
        // kill request names just the guid 5431 that the victim's server and client actors share.
        xVictimClient.SetInteractState(b.uInteractState);
        xBox.Test_SetOwnerTeam(b.uOwnerTeam);
        ZT_StatTracker_KillFacts xFacts;
        ASSERT_TRUE(m_xDefault.GetKillFacts(xRequest, xFacts)) << b.szName;
        EXPECT_EQ(b.bUsing, xFacts.m_bVictimInSnuffBoxState1) << b.szName;
        EXPECT_EQ(b.bAttackersBox, xFacts.m_bSnuffBoxOfAttackerTeam) << b.szName;
        EXPECT_FLOAT_EQ(b.fDistance, xFacts.m_fSnuffBoxDistance) << b.szName;
    }
    Tolva_Lobby_System::Test_Reset(); // deletes the lobby held
}

// Who is killer and attacker as the request names them; a guid that is no
// actor answers no facts.
TEST_F(ZT_StatTrackerActorAnswersTest, KillFactsNameTheKillerAndAttackerByTheRequest)
{
    ZT_ServerEntity_PlayerInfo::Create(1000, 0, 0, false);
    Actor xPlayer(Actor::kusClassID, 5410);
    xPlayer.MakePlayer(1000);
    Actor xAI(Actor::kusClassID, 5411);
    Actor xVictim(Actor::kusClassID, 5412);
    // 999 stands for no one. The killer is the source if that actor exists and otherwise the
    // instigator, so the gone source 5499 with instigator 5410 gives 5410. The attacker has to be
    // a player: an AI's own shot gives killer 5411 but attacker 999, and the trap gives killer
    // 5411 with attacker 5410.
    struct Case
    {
        char const* szName;
        unsigned int uSource, uInstigator, uKiller, uAttacker;
    } const axCases[] = {
        {"the player's shot", 5410, 999, 5410, 5410},
        {"an AI's shot", 5411, 999, 5411, 999},
        {"the player's trap, sourced by an AI", 5411, 5410, 5411, 5410},
        {"a gone source", 5499, 5410, 5410, 5410},
        {"the victim's own fall", 5412, 999, 5412, 999},
        {"nobody", 5499, 999, 999, 999},
    };
    for (Case const& c : axCases)
    {
        ZT_EntityDamage_RequestVictim xRequest;
        xRequest.m_uVictimGuid = 5412;
        xRequest.m_uSourceGuid = c.uSource;
        xRequest.m_uInstigatorGuid = c.uInstigator;
        ZT_StatTracker_KillFacts xFacts;
        ASSERT_TRUE(m_xDefault.GetKillFacts(xRequest, xFacts)) << c.szName;
        EXPECT_EQ(c.uKiller, xFacts.m_uKillerGuid) << c.szName;
        EXPECT_EQ(c.uAttacker, xFacts.m_uAttackerGuid) << c.szName;
        // The player info follows from the attacker: 5410 is the one actor with an info, 1000, and
        // an attacker of 999 answers 999.
        EXPECT_EQ(c.uAttacker == 5410 ? 1000u : 999u, xFacts.m_uAttackerPlayerInfo) << c.szName;
    }
    // Only the victim's guid is set, and it names no actor. Without a victim there is nothing to
    // describe, so the whole call answers false, whereas an unknown source merely changed the
    // killer above.
    ZT_EntityDamage_RequestVictim xNoActor;
    xNoActor.m_uVictimGuid = 5498;
    ZT_StatTracker_KillFacts xFacts;
    EXPECT_FALSE(m_xDefault.GetKillFacts(xNoActor, xFacts));
}

// The attacker is in foliage while his client half stands in a
// low-visibility volume, and seen once an observer's sighting of him holds
// both a sighting and an unaided sighting.
TEST_F(ZT_StatTrackerActorAnswersTest, AttackerInFoliageAndSeenComeFromHisClientHalfAndTheVision)
{
    ZT_ServerEntity_PlayerInfo::Create(1000, 0, 0, false);
    Actor xPlayer(Actor::kusClassID, 5420);
    xPlayer.MakePlayer(1000);
    EXPECT_FALSE(m_xDefault.GetAttacker(5420).m_bInFoliage) << "no client half";
    // The client actor has the same guid as the server actor, and this is how the attacker's
    // client half is found. Its mere existence must not count as foliage, so that is checked
    // before the bit is set.
    ZT_ClientEntity_Actor xClient(Actor::kusClassID, 5420);
    EXPECT_FALSE(m_xDefault.GetAttacker(5420).m_bInFoliage);
    // Adds the bit to the flags already there instead of replacing them.
    xClient.SetStateFlags(xClient.GetStateFlags() | ZT_ClientEntity_Actor::kuStateInLowVisibilityVolume);
    EXPECT_TRUE(m_xDefault.GetAttacker(5420).m_bInFoliage);

    EXPECT_FALSE(m_xDefault.GetAttacker(5420).m_bSeen) << "no vision record";
    // The steps from here build up one condition at a time, with a check between them: a record
    // for the target, a sighting by observer 5421, and then the two sighting times. The answer
    // turns true at the last step alone.
    ZT_Knowledge_Vision::RegisterTarget(5420);
    ZT_Knowledge_Vision* const pxRecord = ZT_Knowledge_Vision::Find(5420);
    ASSERT_NE(nullptr, pxRecord);
    EXPECT_FALSE(m_xDefault.GetAttacker(5420).m_bSeen) << "no sighting";
    ZT_Knowledge_Vision::SightingKnowledge* const pxSighting = pxRecord->AllocateSightingKnowledge(5421);
    ASSERT_NE(nullptr, pxSighting);
    // A sighting time other than 0 marks the sighting as having happened; the unaided time is
    // still unset at this point.
    pxSighting->fLastSightingTime = 2.0f;
    EXPECT_FALSE(m_xDefault.GetAttacker(5420).m_bSeen) << "an aided sighting only";
    pxSighting->fLastUnaidedSightingTime = 2.0f;
    EXPECT_TRUE(m_xDefault.GetAttacker(5420).m_bSeen);
    // The vision records are global and outlive the test, so they are dropped here.
    ZT_Knowledge_Vision::Reset();
}
} // namespace zt_stattracker_actoranswers_test
