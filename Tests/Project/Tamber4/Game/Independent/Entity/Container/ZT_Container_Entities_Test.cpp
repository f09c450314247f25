// The game's container entities over a small tree: registration, the damage
// intake wired to the engine's health, statistics, the range timer, the
// save record and the create data, and the client half's tag state.
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ClientEntity_Container.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerEntity_Container.h"
#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"
#include "Tests/Tolva/Independent/AI/Tolva_TestWaypointGrid.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ServerContainerEntityTestSupport.h"

#include "Project/Tamber4/Game/Independent/Animation/Layer/ZT_AnimLayer_SequenceNeighbours.h"
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_PlayerHit_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Container/ZT_ServerContainer_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_AreaNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_EntityDamage_Intake.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_AnimFlagNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_FuseTargets.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_PlayerInfo_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIContainerReaction_Registry.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_CreateStream.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_PhysicalParts.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Entity/Container/Tolva_ServerContainerInstance.h"

#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Core.h"
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace zt_container_entities_test
{
namespace LL = Tolva_LevelLogicTestSupport;
namespace K = Tolva_ContainerClass;
namespace M = ZT_ServerContainer_Messages;
using Server = ZT_ServerEntity_Container;
using Client = ZT_ClientEntity_Container;

// Lies outside the range 100 to 199 that Recorder::IsLivePlayer accepts, so the container cannot
// pass for a player. The tests use kuGuid + 1 and upwards either for a container that does not
// exist or for a second one they build beside the fixture's.
constexpr unsigned int kuGuid = 4100;
constexpr unsigned int kuLit = Tolva_GetHashID("lit");
constexpr unsigned int kuBroken = Tolva_GetHashID("broken");
constexpr unsigned int kuRangeActive = Tolva_GetHashID("range target up");
// The statistics test counts upwards from this hash to give each case a blueprint of its own, and
// the shooting range test at the end uses 0x7E1 to 0x7E3 for its own. They do not clash, because
// SetUp and TearDown start and stop the blueprint system around each test.
constexpr unsigned int kuTypeBlueprint = 0x7E0u;
constexpr unsigned int kuGameBlueprint = 0xAB0u;
// Health is read from part 1 while the hits name part 2, the mesh. A hit of 10 on the mesh takes
// the health from 100 to 90, so the tests also cover the way from the struck part to the health
// that stands for it.
constexpr unsigned int kuHealthID = 1;
constexpr unsigned int kuMeshID = 2;
constexpr unsigned int kuRifle = 0x1F1Eu;

// One call of RecordContainerDestroyed, kept so that a test can compare it afterwards. The float
// argument of that call is not stored.
struct Destroyed
{
    unsigned int uType;
    unsigned int uScore;
    unsigned int uHash;
    bool bMultiple;
    bool bForced;
};

// Stands behind both the server half and the client half, so one object answers the questions of
// both and a test can steer them by setting uRange. The answers are fixed numbers, which keeps the
// expected scores and timers computable by hand.
class Recorder final : public ZT_ServerContainer_Neighbours, public ZT_ClientContainer_Neighbours
{
public:
    unsigned int GetRangeType() const override { return uRange; }
    unsigned int GetRangeActiveState() const override { return kuRangeActive; }
    // Entering the range state loads the range timer with this value. The timer tests count down
    // from 4.0 and the score tests treat 4 of 4 as a full timer.
    float GetRangeTargetTime() const override { return 4.0f; }
    // With these numbers a full timer multiplies the base score by 3 and a container off the range
    // keeps its base score, so a base of 10 gives 30 or 10 in the statistics test.
    ZT_ContainerRange::ScoreTuning GetScoreTuning() const override { return {1.0f, 4.0f, 1.0f, 3.0f}; }
    void RecordExpiredTargetShot(ZT_EntityDamage_RequestVictim const&) override { ++uExpired; }
    void RecordContainerDestroyed(ZT_EntityDamage_RequestVictim const&, unsigned int uType, unsigned int uScore, unsigned int uHash, float,
                                  bool bMultiple, bool bForced) override
    {
        xDestroyed.push_back({uType, uScore, uHash, bMultiple, bForced});
    }
    // Decides who is credited with damage. 120 and 130 count as players, while 999, the instigator
    // Hit() fills in, does not, so a plain hit is credited to its source 120.
    bool IsLivePlayer(unsigned int uGuid) const override { return uGuid >= 100 && uGuid < 200; }
    float GetUnitRandom() override { return 0.5f; }
    // Owner 150 is the local team and any other owner is not. The client tag test uses 160 for the
    // other side.
    bool IsOnLocalPlayersTeam(unsigned int uOwner) const override { return uOwner == 150; }

    // Starts with no range running. The halves ask for it through GetRangeType, so a test may
    // change it between two hits on the same container and the second hit follows the new range.
    unsigned int uRange = ZT_ContainerRange::kuNoRange;
    unsigned int uExpired = 0;
    std::vector<Destroyed> xDestroyed;
};

// Builds a message body or a record from whole words, appended in the order given. A one-word body
// holding a state hash is what the first-input-state message takes here.
LL::Bytes Words(std::initializer_list<unsigned int> xWords)
{
    LL::Bytes x;
    for (unsigned int u : xWords)
        LL::Append(x, u);
    return x;
}

// Goes through the message's own Pack, so the client half is tested against the real packed
// layout. The container is fixed to kuGuid, which means the receiving client has to be that one
// for the tag to be its own.
LL::Bytes Tag(unsigned int uOwner, unsigned char ucFlags)
{
    ZT_ContainerTagMessage xTag;
    xTag.uContainer = kuGuid;
    xTag.uOwner = uOwner;
    xTag.ucFlags = ucFlags;
    unsigned char auc[ZT_ContainerTagMessage::kuSize];
    xTag.Pack(auc);
    return LL::Bytes(auc, auc + sizeof auc);
}

// Root 0x100 "lit": health 0x110 (100), mesh 0x120 and the container-type
// blueprint part 0x130. Below 50 % "lit" becomes "broken" (the mesh goes).
class ContainerEntitiesTest : public tolva_server_container_entity_test_support::EntityFixture
{
protected:
    // The order matters: the blueprint system and the neighbours have to be up before NewServer,
    // whose container may ask them as it enters its first state, and the project's types have to
    // be registered before the registry is asked for an entity.
    void SetUp() override
    {
        EntityFixture::SetUp();
        Tolva_Blueprint_System::Initialise();
        ZT_Settings::Test_Reset();
        ZT_ServerContainer_Neighbours::Install(&m_xRecorder);
        ZT_ClientContainer_Neighbours::Install(&m_xRecorder);
        // Makes the registry hand out the game's classes in place of the engine's. The static_cast
        // to Server in NewServer relies on this having run first.
        ZT_Container_RegisterProjectContainerTypeOverides();
        // The fourth child, 0x140, carries the game-container blueprint that the client half looks
        // for. The states differ in which of these four children they list, and that is what makes
        // parts come and go.
        Tolva_Container_Collection* const pxRoot = AddCollection(0x100u, {0x110u, 0x120u, 0x130u, 0x140u});
        Tolva_ContainerState xLit(kuLit);
        xLit.GetChildEntries() = {{0x110u, Tolva_ContainerStateHash::kuOn, 0},
                                  {0x120u, Tolva_ContainerStateHash::kuOn, 0},
                                  {0x130u, Tolva_ContainerStateHash::kuOn, 0},
                                  {0x140u, Tolva_ContainerStateHash::kuOn, 0}};
        // The threshold is on the health that remains, not on the damage: a hit of 60 leaves 40
        // and breaks the container, while a hit of 40 leaves 60 and does not.
        xLit.GetDamageOverrides().push_back({kuBroken, 50.0f});
        pxRoot->GetStateMachine().GetStates().push_back(xLit);
        // Lists neither the mesh nor 0x140, so a broken container also loses its game-container
        // blueprint. The type blueprint at 0x130 stays listed in every state made here.
        AddState(*pxRoot, kuBroken, {0x110u, 0x130u});
        AddState(*pxRoot, kuRangeActive, {0x110u, 0x120u, 0x130u});
        AddState(*pxRoot, ZT_ServerContainer_GameState::kuForcingStateHash, {0x110u, 0x120u, 0x130u});
        AddHealth(0x110u);
        AddMesh(0x120u);
        auto* const pxPart = Add<Tolva_Container_Blueprint>(K::kuBlueprint, 0x130u);
        pxPart->m_uBlueprintTypeHash = Server::kuTypeBlueprintType;
        pxPart->SetBlueprintHash(kuTypeBlueprint);
        // Kept so that NewServer can point the part at another type blueprint. The part belongs to
        // the shared tree, so a change made through it holds until the next NewServer call.
        m_pxPart = pxPart;
        auto* const pxGame = Add<Tolva_Container_Blueprint>(K::kuBlueprint, 0x140u);
        pxGame->m_uBlueprintTypeHash = Client::kuGameBlueprintType;
        pxGame->SetBlueprintHash(kuGameBlueprint);
        NewServer();
    }
    // A fresh server half (full health) whose type blueprint part names uBlueprint.
    void NewServer(unsigned int uBlueprint = kuTypeBlueprint)
    {
        m_pxPart->SetBlueprintHash(uBlueprint);
        // The old container has to go first. With a single reset the new entity would be created
        // before the old one was destroyed, and for that time two containers would share kuGuid.
        m_pxServer.reset();
        m_pxServer.reset(static_cast<Server*>(Tolva_ContainerRegistry::CreateServerEntity(kuGuid)));
        m_pxServer->SetContainerHash(0x100u);
        // The tree and the state are set before CreateInstance, so the instance is made for a
        // container that already knows both. The health then starts at its full 100 whatever was
        // done to the container before.
        m_pxServer->ChangeState(State(kuLit), false);
        m_pxServer->CreateInstance(true);
    }
    // Takes things down in the reverse sense of SetUp. The server goes first, while the neighbours
    // and the blueprint system it may use are still there, and the neighbours are uninstalled
    // because m_xRecorder dies with the fixture and the installed pointer would dangle.
    void TearDown() override
    {
        m_pxServer.reset();
        ZT_ServerContainer_Neighbours::Install(nullptr);
        ZT_ClientContainer_Neighbours::Install(nullptr);
        ZT_Settings::Test_Reset();
        Tolva_Blueprint_System::Shutdown();
        EntityFixture::TearDown();
    }
    // Adds the data behind the hash that the type blueprint part names. Without it the part names
    // a blueprint the system does not hold, which several tests leave so on purpose because they
    // need no type or score.
    static void TypeBlueprint(int iType, int iBaseScore, int iMultiple = 0, unsigned int uBlueprint = kuTypeBlueprint)
    {
        Tolva_Blueprint& rx = ZT_TestBlueprints::Add(Server::kuTypeBlueprintType, uBlueprint);
        ZT_TestBlueprints::Set(rx, Server::kuParamType, iType);
        ZT_TestBlueprints::Set(rx, Server::kuParamBaseScore, iBaseScore);
        ZT_TestBlueprints::Set(rx, Server::kuParamMultiple, iMultiple);
    }
    // Describes a shot by player 120 that strikes the mesh. The instigator is 999, which is no
    // live player, so the credit falls to the source. uShot becomes the attack ID, and a container
    // refuses a second hit under an ID it has already taken on the range.
    static ZT_EntityDamage_RequestVictim Hit(float fDamage, unsigned int uShot, unsigned int uItem = kuRifle, float fImpulse = 0.0f)
    {
        ZT_EntityDamage_RequestVictim x;
        x.m_uVictimGuid = kuGuid;
        x.m_uSourceGuid = 120;
        x.m_uInstigatorGuid = 999;
        x.m_uAttackID = uShot;
        x.m_uItemHash = uItem;
        x.m_fDamage = fDamage;
        x.m_iAttachment = static_cast<int>(kuMeshID);
        x.m_xDirection = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        x.m_fImpulse = fImpulse;
        return x;
    }
    float Health() { return m_pxServer->GetHealth(kuHealthID); }

    Recorder m_xRecorder;
    Tolva_Container_Blueprint* m_pxPart = nullptr;
    std::unique_ptr<Server> m_pxServer;
};

// NewServer casts without a check, so the dynamic_cast here is what proves that the registry
// really made the game's class. The class ID stays the engine's, so code that looks entities up by
// that ID still finds the game's containers.
TEST_F(ContainerEntitiesTest, TheRegistryMakesTheGamesHalves)
{
    ASSERT_NE(dynamic_cast<Server*>(m_pxServer.get()), nullptr);
    std::unique_ptr<Tolva_ClientEntity_Container> pxClient(Tolva_ContainerRegistry::CreateClientEntity());
    EXPECT_NE(dynamic_cast<Client*>(pxClient.get()), nullptr);
    EXPECT_EQ(Server::Find(kuGuid), m_pxServer.get());
    EXPECT_EQ(m_pxServer->GetClassID(), Tolva_ServerEntity_Container::kusClassID);
}

// A leaving player's tags come off every game container; other owners' stay.
TEST_F(ContainerEntitiesTest, ThePlayerInfosTagCleanupReachesTheContainers)
{
    // Owner 7 holds both a manual and an automatic tag, because the cleanup has to clear the two
    // kinds together. Owner 8 shows that it picks by owner and does not empty the whole list.
    m_pxServer->SetIsTagged(7u, true);
    m_pxServer->SetIsAutoTagged(7u, true);
    m_pxServer->SetIsTagged(8u, true);
    ZT_PlayerInfo_Neighbours::Get().RemoveContainerTagOwner(7u);
    EXPECT_FALSE(m_pxServer->IsTagged(7u));
    EXPECT_FALSE(m_pxServer->IsAutoTagged(7u));
    EXPECT_TRUE(m_pxServer->IsTagged(8u));
}

// The client actor's finished interactions know a game client container as one.
// The default team answer: both player infos exist and share a team.
TEST_F(ContainerEntitiesTest, TheTeamAnswerComparesThePlayerInfosTeams)
{
    // Built directly and not installed, because the fixture's installed neighbour is the recorder,
    // whose answer is fixed to owner 150. The steps below then add one missing condition at a
    // time: first the local player, then the player infos.
    ZT_ClientContainer_Neighbours xDefault;
    EXPECT_FALSE(xDefault.IsOnLocalPlayersTeam(7102));   // no local player
    ZT_Player xPlayer(7101);
    ZT_Game_Core::SetLocalPlayer(&xPlayer);
    EXPECT_FALSE(xDefault.IsOnLocalPlayersTeam(7102));   // no player infos
    ZT_ClientEntity_PlayerInfo xLocal(7101);
    ZT_ClientEntity_PlayerInfo xMate(7102);
    ZT_ClientEntity_PlayerInfo xRival(7103);
    xLocal.SetMultiplayerTeam(1);
    xMate.SetMultiplayerTeam(1);
    xRival.SetMultiplayerTeam(2);
    struct Case
    {
        // 7101 is the local player, who counts as on the own team. 7104 has no player info and 999
        // is nobody, so both must read as not on the team even though a comparison of missing
        // teams could look equal.
        unsigned int uOwner;
        bool bMate;
    } const axCases[] = {{7101, true}, {7102, true}, {7103, false}, {7104, false}, {999, false}};
    for (Case const& c : axCases)
        EXPECT_EQ(xDefault.IsOnLocalPlayersTeam(c.uOwner), c.bMate) << c.uOwner;
    // xPlayer lives on this test's stack, so the global pointer to it has to be cleared before the
    // function returns.
    ZT_Game_Core::SetLocalPlayer(nullptr);
}

// The fixture's server half already exists under kuGuid when the first question is asked, and the
// answer is still None. Only once a client half with that GUID exists does the kind become
// Container, so the lookup goes by the client half.
TEST_F(ContainerEntitiesTest, AnInteractionTargetIsKnownAsAContainer)
{
    using Kind = ZT_ClientActor_AnimFlagNeighbours::TargetKind;
    ZT_ClientActor_AnimFlagNeighbours& rxDefault = ZT_ClientActor_AnimFlagNeighbours::Get();
    EXPECT_EQ(rxDefault.GetTargetKind(kuGuid), Kind::None);
    auto pxClient = std::make_unique<Client>(kuGuid);
    EXPECT_EQ(rxDefault.GetTargetKind(kuGuid), Kind::Container);
    EXPECT_EQ(rxDefault.GetTargetKind(kuGuid + 1), Kind::None);
}

// A layer sequence's container command changes the server container's state.
TEST_F(ContainerEntitiesTest, ALayerSequenceChangesTheContainersState)
{
    ZT_AnimLayer_SequenceNeighbours& rxDefault = ZT_AnimLayer_SequenceNeighbours::Get();
    // An unknown GUID is reported by a false return, so the sequence can tell that no container
    // took the command.
    EXPECT_FALSE(rxDefault.SetContainerState(kuGuid + 1, kuBroken));
    ASSERT_TRUE(rxDefault.SetContainerState(kuGuid, kuBroken));
    EXPECT_EQ(m_pxServer->GetInputState().GetHash(0), kuBroken);
}

// The range filter in front of the engine's health: a refused shot leaves
// the health and the last damage alone.
TEST_F(ContainerEntitiesTest, TheShootingRangeFiltersShotsBeforeTheHealth)
{
    TypeBlueprint(1, 10);
    m_xRecorder.uRange = 1;
    // Entering the range state by this message, with a range running, is what starts the timer.
    // The shots below are judged with the timer at its full 4 seconds.
    ASSERT_TRUE(LL::Deliver(*m_pxServer, M::kusMsgFirstInputState, Words({kuRangeActive})));
    EXPECT_FLOAT_EQ(m_pxServer->GetGameState().fRangeTimer, 4.0f);
    struct Case
    {
        unsigned int uItem;
        unsigned int uShot;
        bool bTaken;
    };
    // Item types the store does not know have category 4: refused on range 1.
    Case const axCases[] = {{kuRifle, 7, false}, {0, 8, false}};
    for (Case const& c : axCases)
    {
        EXPECT_EQ(m_pxServer->TakeDamageExtended(Hit(10.0f, c.uShot, c.uItem), false, true), c.bTaken);
        EXPECT_EQ(Health(), 100.0f);
        // 999 is the value for nobody, which the container has held since it was made. Had a
        // refused shot been noted before the filter ran, this would read 120.
        EXPECT_EQ(m_pxServer->GetGameState().uLastAttacker, 999u);
    }
    // The practice range takes every category; the same shot only once.
    m_xRecorder.uRange = ZT_ContainerRange::kuPracticeRange;
    EXPECT_TRUE(m_pxServer->TakeDamageExtended(Hit(10.0f, 9), false, true));
    EXPECT_EQ(Health(), 90.0f);
    EXPECT_EQ(m_pxServer->GetGameState().uLastAttacker, 120u);
    // Repeats attack ID 9, which has just been taken. The repeat is refused and the health stays
    // at 90 instead of falling to 80.
    EXPECT_FALSE(m_pxServer->TakeDamageExtended(Hit(10.0f, 9), false, true));
    EXPECT_EQ(Health(), 90.0f);
    // No part named: nothing.
    ZT_EntityDamage_RequestVictim xNoPart = Hit(10.0f, 10);
    // An attachment of -1 means that no part was struck. The attack ID is a new one, 10, so the
    // refusal comes from the missing part and not from the check for repeats.
    xNoPart.m_iAttachment = -1;
    EXPECT_FALSE(m_pxServer->TakeDamageExtended(xNoPart, false, true));
    EXPECT_EQ(Health(), 90.0f);
}

// A part that breaks scores by the container-type blueprint with the range
// timer; a forced container scores on a hit that breaks nothing; a hit that
// breaks nothing but pushes is a type-19 hit while a range runs.
TEST_F(ContainerEntitiesTest, StatisticsOfBrokenForcedAndPushedHits)
{
    // uType, uScore and uHash in xExpected are what the statistics should receive, and an empty
    // list means that nothing may be recorded. A hit of 60 takes the health below the threshold of
    // 50, while a hit of 5 leaves 95 and breaks nothing.
    struct Case
    {
        char const* szName;
        int iType;
        unsigned int uState;
        unsigned int uRange;
        float fDamage;
        float fImpulse;
        std::vector<Destroyed> xExpected;
    };
    std::vector<Case> const xCases = {
        // Timer 4 of 4: 1 x (1 x (3 - 1) + 1) x 10 = 30.
        {"broken on the range", 2, kuRangeActive, ZT_ContainerRange::kuPracticeRange, 60.0f, 0.0f, {{2, 30, kuTypeBlueprint, false, false}}},
        {"broken, no range", 2, kuLit, ZT_ContainerRange::kuNoRange, 60.0f, 0.0f, {{2, 10, kuTypeBlueprint, false, false}}},
        {"forced type 5", 5, ZT_ServerContainer_GameState::kuForcingStateHash, ZT_ContainerRange::kuNoRange, 5.0f, 0.0f,
         {{5, 10, kuTypeBlueprint, false, true}}},
        // The type is a byte: 0x105 is type 5.
        {"forced type 5 in its low byte", 0x105, ZT_ServerContainer_GameState::kuForcingStateHash, ZT_ContainerRange::kuNoRange, 5.0f,
         0.0f, {{5, 10, kuTypeBlueprint, false, true}}},
        {"forcing state, other type", 2, ZT_ServerContainer_GameState::kuForcingStateHash, ZT_ContainerRange::kuNoRange, 5.0f, 0.0f, {}},
        {"pushed on the range", 2, kuRangeActive, ZT_ContainerRange::kuPracticeRange, 5.0f, 3.0f,
         {{Server::kuImpulseHitType, 0, Server::kuImpulseHitHash, false, false}}},
        {"pushed, no range", 2, kuLit, ZT_ContainerRange::kuNoRange, 5.0f, 3.0f, {}},
        {"no push, nothing broken", 2, kuRangeActive, ZT_ContainerRange::kuPracticeRange, 5.0f, 0.0f, {}},
    };
    unsigned int uShot = 100;
    unsigned int uBlueprint = kuTypeBlueprint;
    for (Case const& c : xCases)
    {
        SCOPED_TRACE(c.szName);
        // A new container per case brings the health back to 100, and a new blueprint hash keeps
        // the type and score of an earlier case from being found again. The part has the new hash
        // before TypeBlueprint adds the data under it.
        NewServer(++uBlueprint);
        TypeBlueprint(c.iType, 10, 0, uBlueprint);
        m_xRecorder.xDestroyed.clear();
        m_xRecorder.uRange = c.uRange;
        ASSERT_TRUE(LL::Deliver(*m_pxServer, M::kusMsgFirstInputState, Words({c.uState})));
        // Read after the message has set the state and before the hit, so the comparison at the
        // end of the loop shows what the hit alone did.
        unsigned int const uStateBefore = m_pxServer->GetInputState().GetHash(0);
        // Expected to succeed in every case, also in those that record nothing: whether damage is
        // taken and whether statistics are written are separate decisions.
        EXPECT_TRUE(m_pxServer->TakeDamageExtended(Hit(c.fDamage, ++uShot, kuRifle, c.fImpulse), false, true));
        ASSERT_EQ(m_xRecorder.xDestroyed.size(), c.xExpected.size());
        for (size_t u = 0; u < c.xExpected.size(); ++u)
        {
            Destroyed const& r = m_xRecorder.xDestroyed[u];
            EXPECT_EQ(r.uType, c.xExpected[u].uType);
            EXPECT_EQ(r.uScore, c.xExpected[u].uScore);
            // In the table kuTypeBlueprint means the blueprint of the current case, so it is
            // exchanged for uBlueprint here. Other hashes, such as that of the impulse hit, are
            // compared as they are.
            EXPECT_EQ(r.uHash, c.xExpected[u].uHash == kuTypeBlueprint ? uBlueprint : c.xExpected[u].uHash);
            EXPECT_EQ(r.bForced, c.xExpected[u].bForced);
        }
        // The flag must be down again once the hit has been dealt with. Left up, it would make the
        // next, ordinary destruction count as forced.
        EXPECT_FALSE(m_pxServer->GetGameState().bForcedStatistics);
        // Guards the forced cases above all: they report a destruction although the container
        // stays in the state it was in. Hits of 50 and more are left out because they may change
        // the state.
        if (c.fDamage < 50.0f)
        {
            EXPECT_EQ(m_pxServer->GetInputState().GetHash(0), uStateBefore);
        }
    }
}

// Goes in by the general damage intake and not by the container itself. The intake finds the
// container by the victim GUID, so 20 damage leaves 80, and a GUID without an entity gives false.
TEST_F(ContainerEntitiesTest, TheIntakeDeliversVictimRequestsToContainers)
{
    ZT_EntityDamage_Intake::Test_Reset();
    EXPECT_TRUE(ZT_EntityDamage_Intake::DeliverToVictim(Hit(20.0f, 5), false, true));
    EXPECT_EQ(Health(), 80.0f);
    ZT_EntityDamage_RequestVictim xElsewhere = Hit(20.0f, 6);
    xElsewhere.m_uVictimGuid = kuGuid + 1;
    EXPECT_FALSE(ZT_EntityDamage_Intake::DeliverToVictim(xElsewhere, false, true));
}

TEST_F(ContainerEntitiesTest, TheRangeTimerRunsOutInUpdates)
{
    m_xRecorder.uRange = 1;
    ASSERT_TRUE(LL::Deliver(*m_pxServer, M::kusMsgFirstInputState, Words({kuRangeActive})));
    // Each Update takes this step off the timer, so 4.0 goes to 2.5 and then to 1.0. The third
    // update would give -0.5, and the timer has to stop at exactly 0.
    Tolva_TimersTestAccess::SetGameTime(1.5f);
    m_pxServer->Update();
    EXPECT_FLOAT_EQ(m_pxServer->GetGameState().fRangeTimer, 2.5f);
    m_pxServer->Update();
    m_pxServer->Update();
    EXPECT_EQ(m_pxServer->GetGameState().fRangeTimer, 0.0f);
}

// Without waypoints the stored one stays; with a graph the nearest to the
// container (nothing below it to stand on here) is kept.
TEST_F(ContainerEntitiesTest, TheNearestWaypointIsFoundForTheAI)
{
    m_pxServer->SetPlacement(Tolva_Vector_3(4.1f, -3.0f, 6.2f), Tolva_Quat());
    m_pxServer->GetGameState().uWaypoint = 5;
    // No navigation system is up yet, so the search fails, and the waypoint 5 set above has to
    // survive the failure.
    EXPECT_FALSE(m_pxServer->UpdateWaypoint());
    EXPECT_EQ(m_pxServer->GetGameState().uWaypoint, 5u);
    Tolva_AI_Navigation_System::Initialise();
    Tolva_TestWaypointGrid::Build(8, 8, 2.0f, 0.8f);
    EXPECT_TRUE(m_pxServer->UpdateWaypoint());
    // The grid has 8 waypoints in a row at a spacing of 2. From x 4.1 and z 6.2 the nearest is
    // column 2 at x 4 and row 3 at z 6, which gives index 2 + 8 x 3 = 26.
    EXPECT_EQ(m_pxServer->GetGameState().uWaypoint, 2u + 8u * 3u);
    Tolva_AI_Navigation_System::Shutdown();
}

// What the AI's container reactions read of a container: its place, its
// state and its waypoint, looked for again on every read.
TEST_F(ContainerEntitiesTest, ContainerReactionsReadTheContainer)
{
    ZT_AIContainerReaction_Neighbours const& rxAI = ZT_AIContainerReaction_Neighbours::Get();
    ZT_AIContainerReaction_Neighbours::Container xRead;
    EXPECT_FALSE(rxAI.GetContainer(kuGuid + 1, xRead));
    m_pxServer->SetPlacement(Tolva_Vector_3(4.1f, -3.0f, 6.2f), Tolva_Quat());
    ASSERT_TRUE(rxAI.GetContainer(kuGuid, xRead));
    // The read itself succeeds without a navigation system. The flag tells the caller that there
    // is no fresh waypoint, so place and state remain usable on their own.
    EXPECT_FALSE(xRead.bCanUpdateWaypoint);
    EXPECT_EQ(xRead.uStateHash, kuLit);
    EXPECT_EQ(xRead.xPosition.z, 6.2f);
    Tolva_AI_Navigation_System::Initialise();
    Tolva_TestWaypointGrid::Build(8, 8, 2.0f, 0.8f);
    // The same container is read again with no call to UpdateWaypoint in between, so the waypoint
    // that now appears must come from the read itself.
    ASSERT_TRUE(rxAI.GetContainer(kuGuid, xRead));
    EXPECT_TRUE(xRead.bCanUpdateWaypoint);
    EXPECT_EQ(xRead.uWaypoint, 2u + 8u * 3u);
    EXPECT_EQ(xRead.xWaypointPosition.x, 4.0f);
    EXPECT_EQ(xRead.xWaypointPosition.z, 6.0f);
    Tolva_AI_Navigation_System::Shutdown();
}

// A placed explosive's fuse asks what its target container is doing: its
// state, a broken part in the state that needs one, and the state its
// machine gives at its health.
TEST_F(ContainerEntitiesTest, FusesReadTheTargetContainersState)
{
    using Fuse = ZT_PlayerInfo_FuseTargets;
    constexpr unsigned int kuGhost = 0x05DC6A8Fu;
    constexpr unsigned int kuBrokenByHit = 0x4D48E03Du;
    constexpr unsigned int kuArmed = Tolva_GetHashID("armed");
    auto* const pxRoot = static_cast<Tolva_Container_Collection*>(Tolva_Container_System::FindContainer(0x100u));
    ASSERT_NE(pxRoot, nullptr);
    AddState(*pxRoot, kuArmed, {0x110u, 0x120u});
    // Gives the armed state a damage override at 50 that leads to the forcing state, which the
    // fuse counts as destroyed. Damage of 40 leaves 60 and the target stands, while damage of 60
    // leaves 40 and it counts as destroyed.
    pxRoot->GetStateMachine().GetStates().back().GetDamageOverrides().push_back({ZT_ServerContainer_GameState::kuForcingStateHash, 50.0f});
    struct Case
    {
        unsigned int uState;
        bool bPartBroken;
        float fDamage;
        Fuse::State eExpected;
    };
    Case const axCases[] = {
        {kuLit, false, 0.0f, Fuse::STATE_STANDING},
        {kuGhost, false, 0.0f, Fuse::STATE_GHOST},
        {ZT_ServerContainer_GameState::kuForcingStateHash, false, 0.0f, Fuse::STATE_DESTROYED},
        {kuBrokenByHit, false, 0.0f, Fuse::STATE_STANDING},
        {kuBrokenByHit, true, 0.0f, Fuse::STATE_DESTROYED},
        {kuArmed, false, 40.0f, Fuse::STATE_STANDING},
        {kuArmed, false, 60.0f, Fuse::STATE_DESTROYED},
    };
    for (Case const& c : axCases)
    {
        // Each case needs full health again, or the damage of the armed cases would add up: 40 and
        // then 60 would leave nothing, and the result would no longer show the threshold.
        NewServer();
        m_pxServer->ChangeState(State(c.uState), false);
        if (c.fDamage > 0.0f)
        {
            ASSERT_TRUE(m_pxServer->TakeDamageExtended(Hit(c.fDamage, 40), false, false));
        }
        ZT_ServerContainer_GameState& rxState = m_pxServer->GetGameState();
        // Overwrites all flags after the hit, so the part flag is exactly what the table says,
        // whatever the damage did to it. The same state therefore reads as standing without the
        // flag and as destroyed with it.
        rxState.uFlags = c.bPartBroken ? ZT_ServerContainer_GameState::kuFlagPartStateChanged : 0u;
        EXPECT_EQ(Fuse::Classify(kuGuid), c.eExpected) << std::hex << c.uState << std::dec << " " << c.fDamage;
    }
    // A target that no longer exists counts as destroyed, so a fuse does not wait for a container
    // that has gone.
    EXPECT_EQ(Fuse::Classify(kuGuid + 1), Fuse::STATE_DESTROYED);
}

// What the server actor reads of a container (its type and state) and
// leaves on it (itself as the last damager, under a new shot ticket).
TEST_F(ContainerEntitiesTest, ActorsReadAndMarkTheContainer)
{
    // Fixes the shot ticket at 77, so the test can tell a newly taken ticket from the 12 that
    // SetLastDamage stores below.
    struct Actors : ZT_Actor_Neighbours
    {
        unsigned int TakeShotTicket() override { return 77; }
    } xActors;
    TypeBlueprint(2, 10);
    unsigned int uRead = 0;
    EXPECT_FALSE(xActors.GetContainerType(kuGuid + 1, uRead));
    EXPECT_FALSE(xActors.GetContainerState(kuGuid + 1, uRead));
    ASSERT_TRUE(xActors.GetContainerType(kuGuid, uRead));
    EXPECT_EQ(uRead, 2u);
    ASSERT_TRUE(xActors.GetContainerState(kuGuid, uRead));
    EXPECT_EQ(uRead, kuLit);
    // Fills the record with other values first, so the checks can tell what marking the container
    // changes. The attacker becomes 140, the ticket 77 and the damage type 0, while the damaging
    // item 0x17 is kept.
    m_pxServer->SetLastDamage(5, 130, 12, 0xDA, 0x17);
    xActors.SetContainerLastDamage(kuGuid, 140);
    // No container has this GUID, so the call must do nothing. If it reached the fixture's
    // container, the attacker below would read 150.
    xActors.SetContainerLastDamage(kuGuid + 1, 150);
    ZT_ServerContainer_GameState const& rxState = m_pxServer->GetGameState();
    EXPECT_EQ(rxState.uLastAttacker, 140u);
    EXPECT_EQ(rxState.uLastShotTicket, 77u);
    EXPECT_EQ(rxState.uLastDamageType, 0u);
    EXPECT_EQ(rxState.uLastDamagingItem, 0x17u);
}

// A blast reads who last damaged the container, with which attack and damage type.
TEST_F(ContainerEntitiesTest, ABlastReadsTheContainersLastDamage)
{
    ZT_EntityDamage_AreaNeighbours xArea;
    unsigned int uDamager = 0, uAttack = 0, uType = 0;
    EXPECT_FALSE(xArea.GetContainerLastDamage(kuGuid + 1, uDamager, uAttack, uType));
    // An undamaged container still answers, with 999 for nobody as its damager. A false return is
    // kept for a container that does not exist, so a caller has to check both.
    ASSERT_TRUE(xArea.GetContainerLastDamage(kuGuid, uDamager, uAttack, uType));
    EXPECT_EQ(uDamager, 999u);
    m_pxServer->SetLastDamage(5, 130, 12, 0xDA, 0);
    ASSERT_TRUE(xArea.GetContainerLastDamage(kuGuid, uDamager, uAttack, uType));
    EXPECT_EQ(uDamager, 130u);
    EXPECT_EQ(uAttack, 12u);
    EXPECT_EQ(uType, 0xDAu);
}

// A part whose links the engine leaves to the project (it does not block
// them for every user) blocks them for everyone here, nesting as the
// navigation system's blocks do.
TEST_F(ContainerEntitiesTest, PartsBlockTheirLinksForEveryUser)
{
    // Answers false where the engine asks whether to block for all, which is the case that is left
    // to the project. The mesh is no part of the tree; it is handed straight to
    // BlockLinkForInstance.
    struct SomeUsersOnly : Tolva_Container_Mesh
    {
        bool ShouldBlockLinksForAll() const override { return false; }
    } xMesh;
    xMesh.m_uMeshFlags = Tolva_Container_Mesh::kuFlagBlockLinksAtRuntime;
    Tolva_AI_Navigation_System::Initialise();
    Tolva_TestWaypointGrid::Build(4, 1, 2.0f, 0.5f);
    Tolva_AI_NavConnection_Index const xLink{1u, Tolva_TestWaypointGrid::LinkIndex(1u, 2u)};
    m_pxServer->AddLink({kuMeshID, xLink.m_usWaypoint, xLink.m_usConnection});
    m_pxServer->BlockLinkForInstance(kuMeshID, xMesh, true);
    // A second container that blocks the same link. The blocks are counted, so the link is free
    // again only when both have let go: the count goes 2, 1, 0.
    Server xOther(kuGuid + 1);
    xOther.AddLink({kuMeshID, xLink.m_usWaypoint, xLink.m_usConnection});
    xOther.BlockLinkForInstance(kuMeshID, xMesh, true);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetConnectionBlockCount(xLink), 2u);
    m_pxServer->BlockLinkForInstance(kuMeshID, xMesh, false);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetConnectionBlockCount(xLink), 1u);
    xOther.BlockLinkForInstance(kuMeshID, xMesh, false);
    EXPECT_EQ(Tolva_AI_Navigation_System::GetConnectionBlockCount(xLink), 0u);
    Tolva_AI_Navigation_System::Shutdown();
}

// A running range timer keeps a container updating: the threaded update
// only asks (the container system's pass puts it on the list), and the
// container leaves the list in the update its timer runs out.
TEST_F(ContainerEntitiesTest, ARunningRangeTimerIsAskedForFromTheThreadedUpdate)
{
    Server::InstallServerSeam();
    Client xClient(kuGuid);
    m_xRecorder.uRange = 1;
    // With no timer running and no client half that found a game blueprint, nothing should keep
    // the container on the list. The later checks mean something only if it starts off the list.
    m_pxServer->RefreshUpdateableStatus();
    ASSERT_FALSE(m_pxServer->IsOnUpdateableList());
    ASSERT_TRUE(LL::Deliver(*m_pxServer, M::kusMsgFirstInputState, Words({kuRangeActive})));
    m_pxServer->ThreadedUpdate();
    EXPECT_FALSE(m_pxServer->IsOnUpdateableList());
    EXPECT_TRUE(m_pxServer->GetFlags() & Server::kuFlagRequestUpdates);
    // Turns the request flag that ThreadedUpdate left into a place on the list. The threaded
    // update does not change the list itself, which is why the container is still off it two lines
    // earlier.
    Tolva_Container_System::Update();
    EXPECT_TRUE(m_pxServer->IsOnUpdateableList());
    // A step of 5 seconds is longer than the 4 on the timer, so one update runs it out, and the
    // container must leave the list in that same update.
    Tolva_TimersTestAccess::SetGameTime(5.0f);
    m_pxServer->Update();
    EXPECT_EQ(m_pxServer->GetGameState().fRangeTimer, 0.0f);
    EXPECT_FALSE(m_pxServer->IsOnUpdateableList());
}

// An explosion set off by a container is credited to the container's last
// damage (the player behind it, else the attacker, and the shot).
TEST_F(ContainerEntitiesTest, AnExplosionsSourceIsTheContainersLastDamage)
{
    unsigned int uSource = 0;
    unsigned int uAttack = 0;
    ZT_PhysicalObject_Neighbours const& rxObjects = ZT_PhysicalObject_Neighbours::Get();
    EXPECT_FALSE(rxObjects.GetContainerSourceAndAttackID(kuGuid + 1, uSource, uAttack));
    // The instigator 999 is no live player, so the explosion is credited to the source 120. The
    // second hit names 130, which is one, and 130 then takes precedence over the same source.
    ASSERT_TRUE(m_pxServer->TakeDamageExtended(Hit(10.0f, 31), false, false));
    ASSERT_TRUE(rxObjects.GetContainerSourceAndAttackID(kuGuid, uSource, uAttack));
    EXPECT_EQ(uSource, 120u);
    EXPECT_EQ(uAttack, 31u);
    ZT_EntityDamage_RequestVictim xByPlayer = Hit(10.0f, 32);
    xByPlayer.m_uInstigatorGuid = 130;
    ASSERT_TRUE(m_pxServer->TakeDamageExtended(xByPlayer, false, false));
    ASSERT_TRUE(rxObjects.GetContainerSourceAndAttackID(kuGuid, uSource, uAttack));
    EXPECT_EQ(uSource, 130u);
    EXPECT_EQ(uAttack, 32u);
}

// The save record round-trips the game's fields after the engine's; an
// engine-format record is read as the engine's; an unknown version is
// refused and changes nothing.
TEST_F(ContainerEntitiesTest, SaveRecordsRoundTripAndOldFormatsRead)
{
    m_pxServer->SetIsTagged(120, true);
    m_pxServer->SetLastDamage(5, 130, 77, 0xDA, 0x17);
    Tolva_Chunk_Memory_Stream xOut(4096u);
    m_pxServer->WriteToChunkStream(xOut);
    // Has a GUID of its own because the fixture's container is still alive under kuGuid. The GUID
    // therefore does not come from the record, but the container hash checked below does.
    Server xRead(kuGuid + 1);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    // The reader has to use up exactly what the writer wrote. A byte more or less would put every
    // record that follows in the same stream out of step.
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
    EXPECT_TRUE(xRead.IsTagged(120));
    EXPECT_EQ(xRead.GetGameState().uLastAttacker, 130u);
    EXPECT_EQ(xRead.GetGameState().uLastDamagingItem, 0x17u);
    EXPECT_EQ(xRead.GetContainerHash(), 0x100u);

    // The engine's record alone (it starts with its own small version).
    Tolva_Chunk_Memory_Stream xEngine(4096u);
    // The qualified name bypasses the virtual call, so the engine's part is written without the
    // game's fields around it.
    m_pxServer->Tolva_ServerEntity_Container::WriteToChunkStream(xEngine);
    Server xOld(kuGuid + 2);
    Tolva_Chunk_Memory_Stream xEngineIn(xEngine.GetBuffer(), xEngine.GetPosition());
    ASSERT_TRUE(xOld.ReadFromChunkStream(xEngineIn));
    EXPECT_EQ(xOld.GetContainerHash(), 0x100u);
    // The engine's record holds no game fields, so the attacker keeps the 999 of a new container
    // although the container hash was read.
    EXPECT_EQ(xOld.GetGameState().uLastAttacker, 999u);

    // Holds nothing but a version one above the current one. The refusal has to come from the
    // version alone, before anything is stored, which the container hash of 0 confirms.
    LL::Bytes xNewer = Words({ZT_ServerContainer_GameState::kuRecordVersion + 1});
    Tolva_Chunk_Memory_Stream xNewerIn(xNewer.data(), static_cast<unsigned int>(xNewer.size()));
    Server xUnread(kuGuid + 3);
    EXPECT_FALSE(xUnread.ReadFromChunkStream(xNewerIn));
    EXPECT_EQ(xUnread.GetContainerHash(), 0u);
}

// What the server writes into the create message the client half reads:
// designer values, the first tag owner, the move-test flags.
TEST_F(ContainerEntitiesTest, CreateDataReachesTheClientHalf)
{
    ZT_ServerContainer_GameState& rxState = m_pxServer->GetGameState();
    rxState.uBulletCamHash = 0xBCu;
    rxState.uObjectiveGuid = 7001;
    rxState.bBulletCamSync = true;
    // Sets the second move-test flag and leaves the first one out. A client half begins with the
    // first one true, as the short message below shows, so reading it as false proves that the
    // value came from the message.
    rxState.uFlags = ZT_ServerContainer_GameState::kuFlagMoveTestB | ZT_ServerContainer_GameState::kuFlagExternallyControllable;
    // Only an automatic tag is set, yet the client's tag byte is expected to carry the tagged bit
    // as well: an automatic tag counts as a tag.
    rxState.xTags.SetIsAutoTagged(140, true);
    Tolva_Container_Create_Stream xOut;
    m_pxServer->FillCreateMessageProjectData(xOut);
    Client xClient(kuGuid);
    Tolva_Container_Create_Stream xIn(static_cast<unsigned char const*>(xOut.GetBuffer()), xOut.GetPosition());
    xClient.ProcessCreateMessageProjectData(xIn, 0.0f);
    EXPECT_FALSE(xClient.GetMoveTestA());
    EXPECT_TRUE(xClient.GetMoveTestB());
    EXPECT_EQ(xClient.GetBulletCamHash(), 0xBCu);
    EXPECT_TRUE(xClient.GetBulletCamSync());
    EXPECT_EQ(xClient.GetObjectiveGuid(), 7001u);
    EXPECT_EQ(xClient.GetTagOwner(), 140u);
    EXPECT_EQ(xClient.GetTagByte(), ZT_ClientContainer_CreateData::kucTagByteTagged | ZT_ClientContainer_CreateData::kucTagByteAutoTagged |
                                        ZT_ClientContainer_CreateData::kucTagByteBit0);
    // Cut short: nothing taken.
    Client xCut(kuGuid + 1);
    // Offers the reader 6 bytes of the same message. The client must keep all its starting values
    // and not take over the fields that happened to fit.
    Tolva_Container_Create_Stream xShort(static_cast<unsigned char const*>(xOut.GetBuffer()), 6);
    xCut.ProcessCreateMessageProjectData(xShort, 0.0f);
    EXPECT_TRUE(xCut.GetMoveTestA());
    EXPECT_EQ(xCut.GetBulletCamHash(), 0u);
}

// A team mode shows this player only its own team's tags.
TEST_F(ContainerEntitiesTest, ClientTagsFollowTheLocalTeam)
{
    // The team filter depends on the game mode. TearDown resets the settings, so the mode does not
    // leak into other tests.
    ZT_Settings::SetGameMode(GAMEMODE_TEAM_DEATHMATCH);
    Client xClient(kuGuid);
    struct Case
    {
        unsigned int uOwner;
        unsigned char ucFlags;
        unsigned char ucExpected;
        unsigned int uExpectedOwner;
    };
    unsigned char const ucTagged = ZT_ClientContainer_CreateData::kucTagByteTagged;
    unsigned char const ucAuto = ZT_ClientContainer_CreateData::kucTagByteAutoTagged;
    Case const axCases[] = {
        {160, ZT_ContainerTagMessage::kucFlagTag, 0, 999},  // the other team's tag
        {150, ZT_ContainerTagMessage::kucFlagTag | ZT_ContainerTagMessage::kucFlagAutomatic, static_cast<unsigned char>(ucTagged | ucAuto), 150},
        {160, 0, static_cast<unsigned char>(ucTagged | ucAuto), 150}, // the other team cannot untag it either
        {150, 0, 0, 999},
    };
    // One client runs through all rows, so their order matters. Row 3 can show that the other
    // team's untag is ignored only because row 2 has left a tag by owner 150, and row 4 then
    // removes that tag.
    for (Case const& c : axCases)
    {
        // Delivery succeeds for ignored tags too. The return value says that the message was
        // consumed, not that it changed anything, so the tag byte and the owner are checked
        // separately.
        EXPECT_TRUE(LL::Deliver(xClient, M::kusMsgTag, Tag(c.uOwner, c.ucFlags)));
        EXPECT_EQ(xClient.GetTagByte(), c.ucExpected) << c.uOwner;
        EXPECT_EQ(xClient.GetTagOwner(), c.uExpectedOwner);
    }
    // A tag the create data carried: kept for the local team only.
    for (unsigned int const uOwner : {150u, 160u})
    {
        Client xCreated(kuGuid + uOwner);
        ZT_ServerContainer_GameState xState;
        xState.xTags.SetIsTagged(uOwner, true);
        Tolva_Container_Create_Stream xOut;
        xState.WriteCreateData(xOut);
        Tolva_Container_Create_Stream xIn(static_cast<unsigned char const*>(xOut.GetBuffer()), xOut.GetPosition());
        xCreated.ProcessCreateMessageProjectData(xIn, 0.0f);
        ASSERT_TRUE(xCreated.IsTagged());
        // The create data is taken over as it stands, whoever owns the tag, which the assertion
        // just before relies on. The team is compared here, and the tag of 160 is dropped while
        // that of 150 stays.
        xCreated.PostCreateInitialise();
        EXPECT_EQ(xCreated.IsTagged(), uOwner == 150u) << uOwner;
    }
    // A short tag message: refused, consumed, nothing changes.
    EXPECT_TRUE(LL::Deliver(xClient, M::kusMsgTag, LL::Bytes(33, 0)));
    EXPECT_EQ(xClient.GetTagByte(), 0);
}

// The game-container blueprint is looked for after every state change: its
// kind (2 when linked to an objective) keeps the server half updating; a
// state without it loses the tag bits.
TEST_F(ContainerEntitiesTest, TheGameBlueprintIsFoundAgainOnEveryStateChange)
{
    // Container type 7 lets the test tell a type read from the blueprint from the default type
    // that the client reports when it has none.
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(Client::kuGameBlueprintType, kuGameBlueprint), Client::kuParamContainerType, 7);
    struct Case
    {
        unsigned int uObjective;
        unsigned int uState;
        unsigned char ucKind;
        unsigned int uType;
    };
    Case const axCases[] = {
        {0, kuLit, Client::kucBlueprintPresent, 7},
        {7001, kuLit, Client::kucBlueprintWithObjective, 7},
        {0, kuBroken, Client::kucBlueprintNone, Client::kuDefaultContainerType},
    };
    for (Case const& c : axCases)
    {
        Client xClient(kuGuid);
        xClient.SetContainerHash(0x100u);
        ZT_ServerContainer_GameState& rxState = m_pxServer->GetGameState();
        rxState.uObjectiveGuid = c.uObjective;
        // The server container is shared by all rows, so the tags of the row before have to go
        // before the next create message is written.
        rxState.xTags.Clear();
        rxState.xTags.SetIsTagged(999, true);
        Tolva_Container_Create_Stream xOut;
        m_pxServer->FillCreateMessageProjectData(xOut);
        Tolva_Container_Create_Stream xIn(static_cast<unsigned char const*>(xOut.GetBuffer()), xOut.GetPosition());
        xClient.ProcessCreateMessageProjectData(xIn, 0.0f);
        ASSERT_TRUE(xClient.IsTagged());
        // As a state update from the server does.
        ASSERT_TRUE(xClient.SetInputState(State(c.uState), 1.0f));
        xClient.ProcessStateChange();
        EXPECT_EQ(xClient.GetBlueprintKind(), c.ucKind) << c.uState;
        EXPECT_EQ(xClient.GetContainerType(), c.uType);
        EXPECT_EQ(xClient.IsTagged(), c.ucKind != Client::kucBlueprintNone);
        // The server half stays in the lit state throughout the loop. That it leaves the list in
        // the last row shows that it goes by the blueprint kind of the client half with the same
        // GUID, not by its own parts.
        m_pxServer->RefreshUpdateableStatus();
        EXPECT_EQ(m_pxServer->IsOnUpdateableList(), c.ucKind != Client::kucBlueprintNone);
    }
}

TEST_F(ContainerEntitiesTest, ClientPropertiesReadAndSetTheTagByte)
{
    Client xClient(kuGuid);
    struct Case
    {
        unsigned int uHash;
        unsigned char ucBit;
    };
    Case const axCases[] = {{Client::kuPropExternallyControllable, 1u << 0}, {Client::kuPropTagged, 1u << 1},
                            {Client::kuPropAutoTagged, 1u << 2}, {Client::kuPropBit3, 1u << 3}};
    for (Case const& c : axCases)
    {
        Tolva_Any_Type xOn;
        xOn = true;
        EXPECT_TRUE(xClient.SetProperty(c.uHash, xOn, Tolva_Any_Type::s_xEmpty));
        EXPECT_EQ(xClient.GetTagByte() & c.ucBit, c.ucBit);
        // An integer 0 would clear the bit if it were converted to a bool. The call still returns
        // true because the property is known, but a value of the wrong type must leave the bit
        // set.
        Tolva_Any_Type xWrongType;
        xWrongType = 0;
        EXPECT_TRUE(xClient.SetProperty(c.uHash, xWrongType, Tolva_Any_Type::s_xEmpty));
        EXPECT_EQ(xClient.GetTagByte() & c.ucBit, c.ucBit);
        Tolva_Any_Type xOff;
        xOff = false;
        EXPECT_TRUE(xClient.SetProperty(c.uHash, xOff, Tolva_Any_Type::s_xEmpty));
        EXPECT_EQ(xClient.GetTagByte() & c.ucBit, 0);
    }
    Tolva_Any_Type xOut;
    ASSERT_TRUE(xClient.GetProperty(Client::kuPropHasGameBlueprint, xOut, Tolva_Any_Type::s_xEmpty));
    ASSERT_NE(xOut.GetValuePointer<bool>(), nullptr);
    EXPECT_FALSE(*xOut.GetValuePointer<bool>());
    // This property can be read but not set. The false return marks the set as not handled, unlike
    // the tag properties above, which return true even for a value they ignore.
    EXPECT_FALSE(xClient.SetProperty(Client::kuPropHasGameBlueprint, xOut, Tolva_Any_Type::s_xEmpty));
}
// A player's bullet on the shooting range marks a live game container: its
// server half standing (health above 0) and its client half there, whose
// pose is given; the struck part scores when its collection's container-type
// blueprint has a positive "Score".
TEST_F(ContainerEntitiesTest, AShootingRangeTargetIsALiveContainerWhosePartMayScore)
{
    constexpr unsigned int kuScore = Tolva_GetHashID("Score");
    // kuUnknown is not added to the blueprint system, so a part that names it has no data behind
    // it. Such a container is still a target, but it cannot score.
    constexpr unsigned int kuScoring = 0x7E1u, kuScoreZero = 0x7E2u, kuNoScore = 0x7E3u, kuUnknown = 0x7E9u;
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(Server::kuTypeBlueprintType, kuScoring), kuScore, 5);
    ZT_TestBlueprints::Set(ZT_TestBlueprints::Add(Server::kuTypeBlueprintType, kuScoreZero), kuScore, 0);
    ZT_TestBlueprints::Add(Server::kuTypeBlueprintType, kuNoScore);
    ZT_Ballistics_PlayerHit_Neighbours xDefault;
    float const fSin = std::sin(0.5f), fCos = std::cos(0.5f);
    // A turn of 0.5 radians about the y axis. With an unturned container, an orientation that was
    // not filled in could pass for the right one.
    Tolva_Matrix_3x3 const xTurned = Tolva_Matrix_3x3::FromRows(Tolva_Vector_3(fCos, 0.0f, -fSin), Tolva_Vector_3(0.0f, 1.0f, 0.0f),
                                                                Tolva_Vector_3(fSin, 0.0f, fCos));
    Tolva_Vector_3 const xAt(4.0f, 0.0f, 12.0f);
    int const iMesh = static_cast<int>(kuMeshID);
    // bTarget and bScores are separate answers. A missing part, an unknown blueprint or a score of
    // 0 takes away the score alone, while no health or a missing half takes away the target as
    // well.
    struct Case
    {
        char const* szName;
        unsigned int uBlueprint; // the struck collection's container-type blueprint
        float fHealth;           // the server half's
        bool bServer;
        bool bClient;
        int iAttachment;
        bool bTarget;
        bool bScores;
    } const axCases[] = {
        {"a scoring part", kuScoring, 100.0f, true, true, iMesh, true, true},
        {"a score of 0", kuScoreZero, 100.0f, true, true, iMesh, true, false},
        {"no score given", kuNoScore, 100.0f, true, true, iMesh, true, false},
        {"a type blueprint nobody knows", kuUnknown, 100.0f, true, true, iMesh, true, false},
        {"no part struck", kuScoring, 100.0f, true, true, -1, true, false},
        {"a part it does not have", kuScoring, 100.0f, true, true, 77, true, false},
        {"shot down", kuScoring, 0.0f, true, true, iMesh, false, false},
        {"no server half", kuScoring, 100.0f, false, true, iMesh, false, false},
        {"no client half", kuScoring, 100.0f, true, false, iMesh, false, false},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        NewServer(c.uBlueprint);
        // Sets the value directly rather than by a hit, so the container with no health left has
        // not been through the damage path and its state change.
        if (Tolva_ServerContainerInstance_Health* const pxHealth = m_pxServer->GetHealthInstance(kuHealthID, nullptr))
            pxHealth->SetHealth(c.fHealth);
        if (!c.bServer)
            m_pxServer.reset();
        std::unique_ptr<Client> pxClient;
        if (c.bClient)
        {
            pxClient = std::make_unique<Client>(kuGuid);
            pxClient->SetContainerHash(0x100u);
            ASSERT_TRUE(pxClient->SetInputState(State(kuLit), 1.0f));
            // The client half needs its tree, state and processed state change before it is moved,
            // so that the pose the test asks for belongs to a container that is fully set up.
            pxClient->ProcessStateChange();
            pxClient->TeleportTo(xAt, xTurned);
        }
        Tolva_Vector_3 xPosition, xVelocity(9.0f, 9.0f, 9.0f);
        Tolva_Matrix_3x3 xOrientation;
        // This and the velocity of 9 start with wrong values on purpose. The velocity must come
        // back as zero for a target, and bScores must be set to false even when no target is
        // found, so callers may read it without looking at the return value.
        bool bScores = true;
        EXPECT_EQ(xDefault.FindRangeTarget(kuGuid, c.iAttachment, xPosition, xOrientation, xVelocity, bScores), c.bTarget);
        EXPECT_EQ(bScores, c.bScores);
        if (c.bTarget)
        {
            EXPECT_NEAR((xPosition - xAt).Magnitude(), 0.0f, 1e-5f);
            for (int iRow = 0; iRow < 3; ++iRow)
                EXPECT_NEAR((xOrientation.GetRow(iRow) - xTurned.GetRow(iRow)).Magnitude(), 0.0f, 1e-5f);
            EXPECT_EQ(xVelocity, Tolva_Vector_3()); // a container standing still
        }
        pxClient.reset();
        if (!m_pxServer)
            NewServer();
    }
}
} // namespace zt_container_entities_test
