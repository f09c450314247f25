/*
 * Builds the proxy entity table from server actors and plain objects made on the spot and checks
 * what each record holds. A build is PreConstruct with an array of entities, then Construct, which
 * several threads may share, and the records are read through Find or GetRecord after that.
 * Senses, SquadThreat and Aimers answer the brain's questions while they are installed in
 * Kovo_Project_BrainNeighbours, and their tests put null back at the end. Tests whose brain, cover
 * peek or vision code looks up the table by itself build the shared one from Get() and reset it
 * afterwards; the others own a private table.
 */
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/Reactions/ZT_AIReaction.h"
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Vision.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Message_Actor_ClientUpdate.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace proxy_entity_table_test
{
// Far above the guids tests hand out one by one: a thousand of them at once.
constexpr unsigned int kuGuidBase = 0x40005542u;

// 1,001 entities filled by four threads at once: record n is always the
// n-th entity, the first 1,000 are kept and the last has no record.
TEST(ZT_Collection_ProxyEntityTable, RecordsFollowTheCollectionAndKeepTheFirstThousand)
{
    // One entity more than there are records: indices 0 to 999 fit, and the one with guid
    // kuGuidBase + 1000 must be turned away.
    constexpr unsigned int kuEntities = ZT_Collection_ProxyEntityTable::kuMaxRecords + 1;
    std::vector<std::unique_ptr<ZT_ServerEntity_PhysicalObject>> axEntities;
    // PreConstruct wants plain pointers, so this array lends what axEntities owns. Both are filled
    // in the same order, which ties index u to guid kuGuidBase + u for the checks below.
    std::vector<ZT_ServerEntity_PhysicalObject const*> apxEntities;
    for (unsigned int u = 0; u < kuEntities; ++u)
    {
        axEntities.push_back(std::make_unique<ZT_ServerEntity_PhysicalObject>(ZT_ServerEntity_PhysicalObject::kusClassID, kuGuidBase + u));
        apxEntities.push_back(axEntities.back().get());
    }
    auto xTable = std::make_unique<ZT_Collection_ProxyEntityTable>();
    // Counts that added up from build to build would show in the second round as 2,002 collected
    // instead of 1,001.
    for (unsigned int uRound = 0; uRound < 2; ++uRound)   // a second build starts clean
    {
        xTable->PreConstruct(apxEntities.data(), kuEntities);
        std::vector<std::thread> axThreads;
        // The workers get no index or range, so the table itself must share the entities out among
        // them. Whichever thread fills a record, record u must still belong to entity u.
        for (unsigned int u = 0; u < 4; ++u)
            axThreads.emplace_back([&xTable] { xTable->Construct(); });
        // All four must be finished before anything is read: the checks look at the records
        // without a lock, and the lambdas hold a reference to xTable.
        for (std::thread& rxThread : axThreads)
            rxThread.join();
        // The two counts part ways on overflow: the records stop at the limit of 1,000 while the
        // collected count still tells the full 1,001.
        ASSERT_EQ(xTable->GetNumRecords(), ZT_Collection_ProxyEntityTable::kuMaxRecords);
        EXPECT_EQ(xTable->GetNumCollected(), kuEntities);
        for (unsigned int u = 0; u < ZT_Collection_ProxyEntityTable::kuMaxRecords; ++u)
        {
            ZT_ProxyEntityData const* pxRecord = xTable->GetRecord(u);
            ASSERT_NE(pxRecord, nullptr);
            EXPECT_EQ(pxRecord->m_uGuid, kuGuidBase + u);
            // Lookup by guid and by index must lead to the very same record, so the pointers are
            // compared and not the contents.
            EXPECT_EQ(xTable->Find(kuGuidBase + u), pxRecord);
        }
        // An index equal to the limit is one past the last record (999) and must give null, not a
        // stale or foreign record.
        EXPECT_EQ(xTable->GetRecord(ZT_Collection_ProxyEntityTable::kuMaxRecords), nullptr);
        EXPECT_EQ(xTable->Find(kuGuidBase + kuEntities - 1), nullptr) << "the 1,001st is not in the snapshot";
        // Find knows this guid, but the entity is a plain physical object, so the vehicle lookup
        // has nothing for it.
        EXPECT_EQ(xTable->FindVehicle(kuGuidBase), nullptr);
    }
    // These are the values a record keeps when the entity offers no brain or knowledge to read
    // from. The reference points into the table, so it is used before the Reset below.
    ZT_ProxyEntityData const& rxFirst = *xTable->GetRecord(0);
    EXPECT_EQ(rxFirst.m_usClassID, ZT_ServerEntity_PhysicalObject::kusClassID);
    EXPECT_EQ(rxFirst.m_fSeeDeadBodyMax, 38.0f) << "no knowledge settings";
    EXPECT_EQ(rxFirst.m_ucEnemyType, 25u);
    EXPECT_EQ(rxFirst.m_uAlertState, 1u);

    // Reset must empty the guid lookup along with the count: this guid was found a moment ago and
    // now gives null.
    xTable->Reset();
    EXPECT_EQ(xTable->GetNumRecords(), 0u);
    EXPECT_EQ(xTable->Find(kuGuidBase), nullptr);
}

// An actor's record takes its squad and its client half's eyes and chest;
// without a brain it has no knowledge system and the default ranges.
TEST(ZT_Collection_ProxyEntityTable, AnActorsRecordCarriesItsSquadEyesAndChest)
{
    // The three actors cover the three sources of eyes and chest: a client half with stored
    // markers, no client half at all, and a client half whose markers are not stored yet.
    ZT_ServerEntity_Actor xServer(ZT_ServerEntity_Actor::kusClassID, 0x40006001u);
    xServer.SetSquadGuid(77);
    ZT_ServerEntity_Actor xLone(ZT_ServerEntity_Actor::kusClassID, 0x40006002u);   // no client half
    ZT_ServerEntity_Actor xUnmarked(ZT_ServerEntity_Actor::kusClassID, 0x40006003u);
    // Placed away from the origin so that the eyes' x of 5 further down can come from the actor's
    // own place and not from a zeroed vector.
    xUnmarked.TeleportTo(Tolva_Vector_3(5.0f, 0.0f, 5.0f), Tolva_Matrix_3x3(), false);
    {
        // Shares its guid with xServer, which is what makes the two halves of one actor. The inner
        // block ends the client halves and the table before the server actors.
        ZT_ClientEntity_Actor xClient(ZT_ClientEntity_Actor::kusClassID, 0x40006001u);
        // Eyes and chest get different heights, -1.7 and -1.3, so a record that mixed the two up
        // would fail.
        xClient.SetMarkerPositions(Tolva_Vector_3(1.0f, -1.7f, 2.0f), Tolva_Vector_3(1.0f, -1.3f, 2.0f));
        ZT_ClientEntity_Actor xUnmarkedClient(ZT_ClientEntity_Actor::kusClassID, 0x40006003u);   // no markers stored yet
        ZT_ServerEntity_PhysicalObject const* apxEntities[] = {&xServer, &xLone, &xUnmarked};
        auto xTable = std::make_unique<ZT_Collection_ProxyEntityTable>();
        xTable->PreConstruct(apxEntities, 3);
        xTable->Construct();
        ZT_ProxyEntityData const* const pxRecord = xTable->Find(0x40006001u);
        ASSERT_NE(pxRecord, nullptr);
        EXPECT_EQ(pxRecord->m_uSquadGuid, 77u);
        EXPECT_TRUE(pxRecord->m_axViewpoints[0].m_bActive);
        EXPECT_FLOAT_EQ(pxRecord->m_axViewpoints[0].m_xPosition.y, -1.7f);
        EXPECT_FLOAT_EQ(pxRecord->m_xChestPosition.y, -1.3f);
        EXPECT_EQ(pxRecord->m_pxKnowledgeSystem, nullptr) << "no brain";
        EXPECT_FLOAT_EQ(pxRecord->m_fSeeDeadBodyMax, 38.0f);
        // Being an observer does not hang on a brain: this actor has none and carries the flag all
        // the same.
        EXPECT_TRUE(pxRecord->m_uFlags & ZT_ProxyEntityData::kuFlagObserver);
        ZT_ProxyEntityData const* const pxLone = xTable->Find(0x40006002u);
        ASSERT_NE(pxLone, nullptr);
        EXPECT_FALSE(pxLone->m_axViewpoints[0].m_bActive) << "eyes only from a client half";
        // The squad value of an actor that was never given a squad, in contrast to the 77 set on
        // xServer.
        EXPECT_EQ(pxLone->m_uSquadGuid, 999u);
        // Before the marker step the eyes and chest are approximated above
        // the actor (up is -y), not left at the origin.
        ZT_ProxyEntityData const* const pxUnmarked = xTable->Find(0x40006003u);
        ASSERT_NE(pxUnmarked, nullptr);
        EXPECT_TRUE(pxUnmarked->m_axViewpoints[0].m_bActive);
        EXPECT_FLOAT_EQ(pxUnmarked->m_axViewpoints[0].m_xPosition.x, 5.0f);
        EXPECT_LT(pxUnmarked->m_axViewpoints[0].m_xPosition.y, 0.0f);
        EXPECT_LT(pxUnmarked->m_xChestPosition.y, 0.0f);
        EXPECT_LT(pxUnmarked->m_axViewpoints[0].m_xPosition.y, pxUnmarked->m_xChestPosition.y) << "eyes above the chest";
    }
}

// What the brain's senses would answer of one observer.
class Senses : public Kovo_Project_BrainNeighbours
{
public:
    // Each question is answered by comparing the observer with one stored guid, so a single
    // installed object can hold three actors in three different states.
    bool IsInCombat(unsigned int uObserver) const override { return uObserver == m_uInCombat; }
    bool HasPropagatingTimer(unsigned int uObserver) const override { return uObserver == m_uPropagating; }
    bool IsAware(unsigned int uObserver) const override { return uObserver == m_uAware; }
    // The defaults match none of the actors in the test, so every answer is no until a guid is
    // written here. That has to happen before Construct, which is when the flags are worked out.
    unsigned int m_uInCombat = 999, m_uPropagating = 999, m_uAware = 999;
};

// Who may be made to react (bit 15), a brain's combat and awareness, and a
// player's visibility and last still time.
TEST(ZT_Collection_ProxyEntityTable, ReactableActorsAndTheBrainsCombatAndAwareness)
{
    struct Case
    {
        char const* szWhat;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        // Each one changes a single thing on an otherwise reactable actor.
        void (*pfnSet)(ZT_ServerEntity_Actor&);
        bool bReactable;
    };
    Case const axCases[] = {
        {"standing, on foot", [](ZT_ServerEntity_Actor&) {}, true},
        {"dead", [](ZT_ServerEntity_Actor& rx) { rx.SetHealth(0.0f); }, false},
        {"a player", [](ZT_ServerEntity_Actor& rx) { rx.SetFlags(ZT_ServerEntity_Actor::kuFlagPlayer); }, false},
        {"riding", [](ZT_ServerEntity_Actor& rx) { rx.SetVehicleSeat(1, 2); }, false},
        {"incapacitated", [](ZT_ServerEntity_Actor& rx) { rx.SetStance(3, false, true); }, false},
        {"on a turret", [](ZT_ServerEntity_Actor& rx) { rx.SetTurretGuid(5); }, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // A fresh actor for each case keeps one case's seat, stance or turret from leaking into
        // the next. The guid can be used again because the previous actor is gone by then.
        ZT_ServerEntity_Actor xActor(ZT_ServerEntity_Actor::kusClassID, 0x40006101u);
        // Full health comes before the case's own change, so that the dead case can overwrite it
        // with 0 and the other cases do not fail for lack of health.
        xActor.SetHealth(100.0f);
        rxCase.pfnSet(xActor);
        ZT_ServerEntity_PhysicalObject const* apxEntities[] = {&xActor};
        auto xTable = std::make_unique<ZT_Collection_ProxyEntityTable>();
        xTable->PreConstruct(apxEntities, 1);
        xTable->Construct();
        ASSERT_NE(xTable->GetRecord(0), nullptr);
        EXPECT_EQ((xTable->GetRecord(0)->m_uFlags & ZT_ProxyEntityData::kuFlagReactable) != 0, rxCase.bReactable);
    }

    Senses xSenses;
    // Installed by address: the guids written into xSenses further down still take effect, so the
    // object has to stay alive until null is installed at the end.
    Kovo_Project_BrainNeighbours::Install(&xSenses);
    ZT_ServerEntity_Actor xFighting(ZT_ServerEntity_Actor::kusClassID, 0x40006111u);
    ZT_ServerEntity_Actor xPropagating(ZT_ServerEntity_Actor::kusClassID, 0x40006112u);
    ZT_ServerEntity_Actor xAware(ZT_ServerEntity_Actor::kusClassID, 0x40006113u);
    ZT_ServerEntity_Actor xPlayer(ZT_ServerEntity_Actor::kusClassID, 0x40006114u);
    // The player is left out on purpose of this loop: only the three AI actors get brains, and
    // each brain made here is shut down by hand at the end.
    for (ZT_ServerEntity_Actor* px : {&xFighting, &xPropagating, &xAware})
        px->CreateAndInitialiseBrain();
    xPlayer.SetFlags(ZT_ServerEntity_Actor::kuFlagPlayer);
    xAware.SetFlags2(ZT_ServerEntity_Actor::kuFlag2BodyAlertRange);
    xAware.GetBrain()->RegisterGS2ActorBehaviour();   // on a gamescene, playing no sequence
    // Running the vehicle-threat reaction: already reacting.
    xPropagating.GetProjectBrain()->GetReactionMap().PushReaction(Kovo_Project_Brain::kuVehicleThreatReaction,
                                                                  new Tolva_FlowGraph(&ZT_AIReaction::GetNodeFactory()));
    // Each actor is given exactly one of the three states, so a flag on the wrong record can be
    // traced to the question that caused it.
    xSenses.m_uInCombat = xFighting.GetGuid();
    xSenses.m_uPropagating = xPropagating.GetGuid();
    xSenses.m_uAware = xAware.GetGuid();
    // The order here fixes the record numbers used below: 0 is fighting, 1 propagating, 2 aware
    // and 3 the player.
    ZT_ServerEntity_PhysicalObject const* apxEntities[] = {&xFighting, &xPropagating, &xAware, &xPlayer};
    auto xTable = std::make_unique<ZT_Collection_ProxyEntityTable>();
    xTable->PreConstruct(apxEntities, 4);
    xTable->Construct();
    // Masking with both bits and comparing for equality also proves the other bit clear: record 0
    // must be in combat and not aware, record 2 aware and not in combat.
    unsigned int const kuSenses = ZT_ProxyEntityData::kuFlagInCombat | ZT_ProxyEntityData::kuFlagAware;
    EXPECT_EQ(xTable->GetRecord(0)->m_uFlags & kuSenses, ZT_ProxyEntityData::kuFlagInCombat);
    EXPECT_EQ(xTable->GetRecord(1)->m_uFlags & kuSenses, ZT_ProxyEntityData::kuFlagInCombat) << "propagating counts as combat";
    EXPECT_EQ(xTable->GetRecord(2)->m_uFlags & kuSenses, ZT_ProxyEntityData::kuFlagAware);
    EXPECT_TRUE(xTable->GetRecord(2)->m_uFlags & ZT_ProxyEntityData::kuFlagBodyAlertRange) << "its blueprint's switch";
    EXPECT_FALSE(xTable->GetRecord(0)->m_uFlags & ZT_ProxyEntityData::kuFlagBodyAlertRange);
    EXPECT_TRUE(xTable->GetRecord(0)->m_xBounds.IsEmpty()) << "no client half: no box";
    EXPECT_TRUE(xTable->GetRecord(2)->m_uFlags & ZT_ProxyEntityData::kuFlagReactable) << "no sequence plays";
    EXPECT_TRUE(xTable->GetRecord(0)->m_uFlags & ZT_ProxyEntityData::kuFlagReactable);
    EXPECT_FALSE(xTable->GetRecord(1)->m_uFlags & ZT_ProxyEntityData::kuFlagReactable) << "running the vehicle-threat reaction";
    // Undoes the registration made above while the brain still exists; the loop at the end
    // destroys it.
    xAware.GetBrain()->DeregisterGS2ActorBehaviour();
    // The player's visibility and still time must be the actor's own values, while record 0 shows
    // what an AI actor is left with: a scale of 1 and a time of -1.
    ZT_ProxyEntityData const& rxPlayer = *xTable->GetRecord(3);
    EXPECT_EQ(rxPlayer.m_uFlags & kuSenses, 0u);
    EXPECT_FLOAT_EQ(rxPlayer.m_fVisibilityScale, xPlayer.GetLightAndStanceVisibilityScaleFactor());
    EXPECT_FLOAT_EQ(rxPlayer.m_fLastStillTime, xPlayer.GetLastIdleTime());
    EXPECT_FLOAT_EQ(xTable->GetRecord(0)->m_fVisibilityScale, 1.0f) << "AI actors keep the reset";
    EXPECT_FLOAT_EQ(xTable->GetRecord(0)->m_fLastStillTime, -1.0f);
    for (ZT_ServerEntity_Actor* px : {&xFighting, &xPropagating, &xAware})
        px->ShutdownAndDestroyBrain();
    Kovo_Project_BrainNeighbours::Install(nullptr);
}

// Every observer's squad names the same best threat.
class SquadThreat : public Kovo_Project_BrainNeighbours
{
public:
    unsigned int GetSquadBestThreat(unsigned int) const override { return m_uThreat; }
    unsigned int m_uThreat = 999;
};

// A soldier whose squad's best threat is a player it knows in combat is in
// combat, however far the build has got with the player's own record: the
// player flag the brain asks of the table is the build's from the start,
// not the record another thread may be filling (here the player's record,
// after the soldier's, is not filled yet when the soldier's is).
TEST(ZT_Collection_ProxyEntityTable, TheSquadsPlayerThreatIsKnownBeforeThePlayersRecordIsFilled)
{
    constexpr unsigned int kuSoldier = 0x40006121u, kuPlayer = 0x40006122u;
    SquadThreat xSquad;
    xSquad.m_uThreat = kuPlayer;
    Kovo_Project_BrainNeighbours::Install(&xSquad);
    ZT_ServerEntity_Actor xSoldier(ZT_ServerEntity_Actor::kusClassID, kuSoldier);
    ZT_ServerEntity_Actor xPlayer(ZT_ServerEntity_Actor::kusClassID, kuPlayer);
    xSoldier.CreateAndInitialiseBrain();
    // The squad only names the threat; this gives the soldier's own brain its knowledge of that
    // same guid, the other half of the condition.
    xSoldier.GetProjectBrain()->SetKnownLKPState(kuPlayer, 4);
    xPlayer.SetFlags(ZT_ServerEntity_Actor::kuFlagPlayer);
    // The soldier has to come first. With the player in front, its record would be filled by the
    // time the soldier's is, and the test would pass even if the brain read it from there.
    ZT_ServerEntity_PhysicalObject const* apxEntities[] = {&xSoldier, &xPlayer};
    // The brain asks the AI system's table.
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    // The second build starts with the first build's records still in the shared table, so the
    // early answers have to hold from that state too.
    for (unsigned int uBuild = 0; uBuild < 2; ++uBuild)
    {
        SCOPED_TRACE(uBuild);
        rxTable.PreConstruct(apxEntities, 2);
        // Asked between PreConstruct and Construct, so the answer must come from something
        // PreConstruct has already gathered.
        EXPECT_TRUE(rxTable.IsPlayer(kuPlayer)) << "known before any record is filled";
        EXPECT_FALSE(rxTable.IsPlayer(kuSoldier));
        EXPECT_FALSE(rxTable.IsPlayer(0x40006129u)) << "not in the snapshot";
        rxTable.Construct();
        EXPECT_TRUE(rxTable.Find(kuSoldier)->m_uFlags & ZT_ProxyEntityData::kuFlagInCombat);
        EXPECT_TRUE(rxTable.Find(kuPlayer)->IsPlayer());
    }
    xSquad.m_uThreat = kuSoldier;   // an AI threat is no squad threat
    // The combat flag is worked out during a build, so the changed threat needs a new one. The
    // soldier now names itself, a guid in the snapshot that is not a player.
    rxTable.PreConstruct(apxEntities, 2);
    rxTable.Construct();
    EXPECT_FALSE(rxTable.Find(kuSoldier)->m_uFlags & ZT_ProxyEntityData::kuFlagInCombat);
    // The table is shared with other tests, so the records of these local actors are cleared
    // before the actors themselves go.
    rxTable.Reset();
    xSoldier.ShutdownAndDestroyBrain();
    Kovo_Project_BrainNeighbours::Install(nullptr);
}

// Players aiming at the observer: their camera line passes right by it.
class Aimers : public Kovo_Project_BrainNeighbours
{
public:
    bool GetAimedAtFacts(unsigned int uTarget, unsigned int, Kovo_Project_Brain_AimedAtFacts& rxFacts) const override
    {
        // Clears whatever the caller passed in; fields not set below, such as xOwnPosition, keep
        // their defaults.
        rxFacts = Kovo_Project_Brain_AimedAtFacts();
        rxFacts.bTargetClient = rxFacts.bOwnEquipment = true;
        // The one fact that differs between targets. Everything else is the same for each of them,
        // so membership in m_auAiming decides who counts as aiming.
        rxFacts.bSightsOrScope = std::find(m_auAiming.begin(), m_auAiming.end(), uTarget) != m_auAiming.end();
        // From z = -10 looking along +z the line reaches the origin after 10 units, well within
        // the equipment range of 100, and passes one unit from the soldier standing at (0, -1, 0).
        rxFacts.xCamera = Tolva_Vector_3(0.0f, 0.0f, -10.0f);
        rxFacts.xCameraForward = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
        rxFacts.fEquipmentRange = 100.0f;
        return true;
    }
    std::vector<unsigned int> m_auAiming;
};

// An AI actor's record names the players' actors aiming at it, the first
// four in the player infos' order and 0 after them; the cover peek helper
// reads them as its threat slots; players and brainless actors name none.
TEST(ZT_Collection_ProxyEntityTable, AnAIActorsRecordNamesThePlayersAimingAtIt)
{
    // The ranges must not overlap: six infos take 0x40006201 to 0x40006206 and their puppets
    // 0x40006211 to 0x40006216, clear of the two actors below.
    constexpr unsigned int kuInfoBase = 0x40006201u, kuPuppetBase = 0x40006211u;
    constexpr unsigned int kuSoldier = 0x40006221u, kuBrainless = 0x40006222u;
    std::vector<std::unique_ptr<ZT_ServerEntity_PlayerInfo>> axInfos;
    for (unsigned int u = 0; u < 6; ++u)
    {
        axInfos.push_back(std::make_unique<ZT_ServerEntity_PlayerInfo>(kuInfoBase + u, false));
        ASSERT_TRUE(axInfos.back()->ChangePuppetGuid(kuPuppetBase + u));
    }
    std::vector<unsigned int> auInOrder;
    // The list is a hash table, so its order need not be the order of creation. The test reads the
    // order from the list itself and states its expectations in those terms.
    for (Tolva_EntityHashTable_ConstIt<ZT_ServerEntity_PlayerInfo> xIt(ZT_ServerEntity_PlayerInfo::s_xList, true); xIt.GetCurrent(); xIt.Next())
        auInOrder.push_back(xIt.GetCurrent()->GetPuppetGuid());
    // A player info left over from elsewhere would shift the slots, and fewer than six would make
    // the indices below run past the end.
    ASSERT_EQ(auInOrder.size(), 6u);
    Aimers xAimers;
    // Five of the six aim; the one the list gives second does not.
    for (unsigned int u = 0; u < 6; ++u)
        if (u != 1)
            xAimers.m_auAiming.push_back(auInOrder[u]);
    Kovo_Project_BrainNeighbours::Install(&xAimers);
    ZT_ServerEntity_Actor xSoldier(ZT_ServerEntity_Actor::kusClassID, kuSoldier);
    xSoldier.CreateAndInitialiseBrain();
    xSoldier.TeleportTo(Tolva_Vector_3(0.0f, -1.0f, 0.0f), Tolva_Matrix_3x3(), false);
    ZT_ServerEntity_Actor xBrainless(ZT_ServerEntity_Actor::kusClassID, kuBrainless);
    ZT_ServerEntity_PhysicalObject const* apxEntities[] = {&xSoldier, &xBrainless};
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    rxTable.PreConstruct(apxEntities, 2);
    rxTable.Construct();
    ZT_ProxyEntityData const* const pxSoldier = rxTable.Find(kuSoldier);
    ASSERT_NE(pxSoldier, nullptr);
    // The second player does not aim and is skipped without leaving a gap, so the slots hold
    // numbers 0, 2, 3 and 4. Number 5 aims as well but finds all four taken.
    unsigned int const auExpected[] = {auInOrder[0], auInOrder[2], auInOrder[3], auInOrder[4]};
    for (unsigned int u = 0; u < ZT_ProxyEntityData::kuNumAimingPlayers; ++u)
        EXPECT_EQ(pxSoldier->m_auAimingPlayers[u], auExpected[u]) << "slot " << u;
    ZT_ProxyEntityData const* const pxBrainless = rxTable.Find(kuBrainless);
    ASSERT_NE(pxBrainless, nullptr);
    EXPECT_EQ(pxBrainless->m_auAimingPlayers[0], 0u);
    // The helper is given no table and looks in the one from Get(), which is why this test builds
    // the shared table and not a private one.
    ZT_Behaviour_Helper_CoverPeek_Neighbours const& rxPeek = ZT_Behaviour_Helper_CoverPeek_Neighbours::Get();
    EXPECT_TRUE(rxPeek.IsInThreatSlots(kuSoldier, auInOrder[4]));
    EXPECT_FALSE(rxPeek.IsInThreatSlots(kuSoldier, auInOrder[1])) << "not aiming";
    EXPECT_FALSE(rxPeek.IsInThreatSlots(kuSoldier, auInOrder[5])) << "aiming, past the four slots";
    // Unused slots hold 0, so a bare comparison with guid 0 would match; the helper has to refuse
    // it.
    EXPECT_FALSE(rxPeek.IsInThreatSlots(kuBrainless, 0)) << "an empty slot names no one";
    EXPECT_FALSE(rxPeek.IsInThreatSlots(0x40006299u, auInOrder[0])) << "not in the snapshot";
    // Vision's aiming multiplier reads the same slots.
    ZT_Knowledge_VisionNeighbours const xVision;
    EXPECT_TRUE(xVision.IsAimingAtObserver(kuSoldier, auInOrder[0]));
    EXPECT_FALSE(xVision.IsAimingAtObserver(kuSoldier, auInOrder[1])) << "not aiming";
    EXPECT_FALSE(xVision.IsAimingAtObserver(kuSoldier, auInOrder[5])) << "past the four slots";
    EXPECT_FALSE(xVision.IsAimingAtObserver(0x40006299u, auInOrder[0])) << "not in the snapshot";
    rxTable.Reset();
    xSoldier.ShutdownAndDestroyBrain();
    Kovo_Project_BrainNeighbours::Install(nullptr);
}

// By default the facts come from the target's client half (its eyes and
// camera direction, its hands' aiming) and the observer's own equipment; a
// target without a client half gives none.
TEST(ZT_Collection_ProxyEntityTable, TheAimedAtFactsAreTheTargetsClientHalfAndTheObserversEquipment)
{
    constexpr unsigned int kuTarget = 0x40006231u, kuObserver = 0x40006232u;
    ZT_ServerEntity_Actor xObserver(ZT_ServerEntity_Actor::kusClassID, kuObserver);
    xObserver.TeleportTo(Tolva_Vector_3(3.0f, 0.0f, 4.0f), Tolva_Matrix_3x3(), false);
    Kovo_Project_BrainNeighbours const& rxDefault = Kovo_Project_BrainNeighbours::Get();
    Kovo_Project_Brain_AimedAtFacts xFacts;
    // Must come before xTarget is constructed: the target is looked up by guid, and from the next
    // line on there is a client half to find.
    EXPECT_FALSE(rxDefault.GetAimedAtFacts(kuTarget, kuObserver, xFacts)) << "no client half";
    ZT_ClientEntity_Actor xTarget(ZT_ClientEntity_Actor::kusClassID, kuTarget);
    xTarget.SetMarkerPositions(Tolva_Vector_3(1.0f, -1.7f, 2.0f), Tolva_Vector_3(1.0f, -1.3f, 2.0f));
    xTarget.SetCameraDirection(Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(rxDefault.GetAimedAtFacts(kuTarget, kuObserver, xFacts));
    EXPECT_TRUE(xFacts.bTargetClient);
    EXPECT_FLOAT_EQ(xFacts.xCamera.y, -1.7f) << "from its eyes";
    EXPECT_FLOAT_EQ(xFacts.xCameraForward.z, xTarget.GetCameraDirection().z);
    EXPECT_FLOAT_EQ(xFacts.xOwnPosition.x, 3.0f);
    EXPECT_FALSE(xFacts.bSightsOrScope) << "no hands, no sights";
    EXPECT_FALSE(xFacts.bOwnEquipment) << "no equipment of its own";
    // The target looks along +z but has no sights up, and the observer has no equipment to give a
    // range, so these facts do not amount to being aimed at.
    EXPECT_FALSE(Kovo_Project_Brain::IsAimedAt(xFacts));
}

// Actors whose client halves show a model: one carrying the firing marker
// at (0, -1.2, 0.5) in its frame, the other without it.
class ZT_ProxyEntityTableBodyTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    typedef Tolva_PhysicalObjectTestFixture::AnimationStore Store;
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        m_pxStore = std::make_unique<Store>();
        ASSERT_TRUE(m_pxStore->IsReady());
        Tolva_Hierarchy_Skin* pxSkin = nullptr;
        ASSERT_TRUE(Tolva_Animation_System::NewSkin("pet_marked_skin", pxSkin));
        // A skin with a single bone: parent -1 makes it the root, and its rest pose has no offset
        // and no rotation, so a marker's place in the model is its place in the actor's frame.
        pxSkin->Initialise(0, 1);
        pxSkin->m_piParents[0] = -1;
        pxSkin->m_pxRestPose[0] = {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
        // The marker carries the hash the table itself looks for, kuActorPrimaryMarker, so the
        // test follows if that constant changes.
        auto* const pxMarkers = new Tolva_Hierarchy_Marker[1]{
            {{0.0f, -1.2f, 0.5f}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 0xFFFFFFFFu, ZT_Collection_ProxyEntityTable::kuActorPrimaryMarker}};
        ASSERT_TRUE(pxSkin->SetMarkers(pxMarkers, 1));
    }
    void TearDown() override
    {
        // The client halves may be showing skins from the store, so they go before it, and the
        // base fixture is taken down last.
        m_apxClients.clear();
        m_apxServers.clear();
        m_pxStore.reset();
        LocalServerWithPhysics::TearDown();
    }
    // Both halves at the place; a client half at the given alert state,
    // showing the skin when one is given.
    ZT_ClientEntity_Actor& AddActor(unsigned int uGuid, bool bPlayer, unsigned int uAlertState, unsigned int uSkin,
                                    Tolva_Vector_3 const& rxAt)
    {
        m_apxServers.push_back(std::make_unique<ZT_ServerEntity_Actor>(ZT_ServerEntity_Actor::kusClassID, uGuid));
        m_apxServers.back()->TeleportTo(rxAt, Tolva_Matrix_3x3(), false);
        if (bPlayer)
            m_apxServers.back()->SetFlags(ZT_ServerEntity_Actor::kuFlagPlayer);
        m_apxClients.push_back(std::make_unique<ZT_ClientEntity_Actor>(ZT_ClientEntity_Actor::kusClassID, uGuid));
        // The vector holds pointers, so this reference stays good when later actors make the
        // vector grow.
        ZT_ClientEntity_Actor& rxClient = *m_apxClients.back();
        // The alert state reaches the client half through an update message, so a whole one is
        // made up here: full health, an orientation without rotation and the state under test.
        ZT_Message_Actor_ClientUpdate xUpdate;
        xUpdate.m_xPhysicalObject.fHealth = 100.0f;
        xUpdate.m_xPhysicalObject.xOrientation = Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f);
        xUpdate.m_xPhysicalObject.uParentGuid = 999;
        xUpdate.m_uAlertState = uAlertState;
        rxClient.ProcessClientUpdate(xUpdate, 1.0f, false);
        // Skin 0 means no model at all, the third case of the primary marker test.
        if (uSkin)
        {
            EXPECT_TRUE(rxClient.SetSkinAndAnimID(uSkin, Store::Still(), 0, 0.0f, 1.0f, rxAt, Tolva_Matrix_3x3()));
            // No frame loop runs here, so the new animation is stepped once by hand before a build
            // asks it for a marker.
            rxClient.GetAnimation()->ThreadedUpdate();
        }
        // The same eyes and chest for every actor, wherever rxAt puts it; the chest cases below
        // therefore start from (1, -1.3, 2) although their actors stand at the origin.
        rxClient.SetMarkerPositions(Tolva_Vector_3(1.0f, -1.7f, 2.0f), Tolva_Vector_3(1.0f, -1.3f, 2.0f));
        return rxClient;
    }
    ZT_ProxyEntityData const& Build(unsigned int uGuid)
    {
        // Takes in every actor added so far, not just the one asked for, and rebuilds the same
        // table. A reference returned earlier should not be used after the next call.
        std::vector<ZT_ServerEntity_PhysicalObject const*> apxEntities;
        for (std::unique_ptr<ZT_ServerEntity_Actor> const& rxServer : m_apxServers)
            apxEntities.push_back(rxServer.get());
        m_xTable->PreConstruct(apxEntities.data(), static_cast<unsigned int>(apxEntities.size()));
        m_xTable->Construct();
        ZT_ProxyEntityData const* const pxRecord = m_xTable->Find(uGuid);
        // ASSERT cannot be used in a function that returns a value, so a missing record is
        // reported here and the empty m_xNone is returned to keep the caller from following a null
        // pointer.
        EXPECT_NE(pxRecord, nullptr);
        return pxRecord ? *pxRecord : m_xNone;
    }
    std::unique_ptr<Store> m_pxStore;
    std::vector<std::unique_ptr<ZT_ServerEntity_Actor>> m_apxServers;
    std::vector<std::unique_ptr<ZT_ClientEntity_Actor>> m_apxClients;
    std::unique_ptr<ZT_Collection_ProxyEntityTable> m_xTable = std::make_unique<ZT_Collection_ProxyEntityTable>();
    ZT_ProxyEntityData m_xNone;
};

// Without an item in hand the primary marker is the firing marker of the
// actor's own model; a model without it leaves the reset place.
TEST_F(ZT_ProxyEntityTableBodyTest, ThePrimaryMarkerIsTheBodysFiringMarkerWithoutAnItemInHand)
{
    AddActor(0x40006301u, false, 1, Tolva_GetHashID("pet_marked_skin"), Tolva_Vector_3(4.0f, 0.0f, 2.0f));
    AddActor(0x40006302u, false, 1, Store::Skin(), Tolva_Vector_3(6.0f, 0.0f, 2.0f));
    AddActor(0x40006303u, false, 1, 0, Tolva_Vector_3(8.0f, 0.0f, 2.0f));
    ZT_ProxyEntityData const& rxMarked = Build(0x40006301u);
    // The marker at (0, -1.2, 0.5) in the actor's frame plus the actor's place (4, 0, 2) gives (4,
    // -1.2, 2.5).
    EXPECT_FLOAT_EQ(rxMarked.m_xPrimaryMarkerPosition.x, 4.0f);
    EXPECT_FLOAT_EQ(rxMarked.m_xPrimaryMarkerPosition.y, -1.2f);
    EXPECT_FLOAT_EQ(rxMarked.m_xPrimaryMarkerPosition.z, 2.5f);
    // These two stand at x = 6 and x = 8, so a zero position cannot be mistaken for their own
    // place. Both were part of the build made for the marked actor.
    for (unsigned int uGuid : {0x40006302u, 0x40006303u})
    {
        SCOPED_TRACE(uGuid);
        EXPECT_EQ(m_xTable->Find(uGuid)->m_xPrimaryMarkerPosition, Tolva_Vector_3(0.0f, 0.0f, 0.0f)) << "no marker: the reset place";
    }
}

// A player aiming at nothing at alert state 3 has its chest 0.2 m lower
// (up is -y); at an end of cover it also moves 0.2 m along the wall, to
// either side of the cover normal. AI actors and other alert states keep
// the marker's chest.
TEST_F(ZT_ProxyEntityTableBodyTest, APlayersChestIsLoweredAtAlertThreeAndShiftedAtCover)
{
    struct Case
    {
        char const* szWhat;
        bool bPlayer;
        unsigned int uAlertState, uCoverState;
        Tolva_Vector_3 xChest;
    };
    // The marker's chest is (1, -1.3, 2). Lowering gives y = -1.3 + 0.2 = -1.1; cover state 1
    // moves x to 1.2 and state 2 to 0.8, while state 3 leaves it at 1. The last two rows have
    // cover state 1 and still expect no shift, since the player is not at alert 3 or the actor is
    // no player.
    Case const axCases[] = {
        {"a player at alert 3", true, 3, 0, {1.0f, -1.1f, 2.0f}},
        {"at cover state 1", true, 3, 1, {1.2f, -1.1f, 2.0f}},
        {"at cover state 2", true, 3, 2, {0.8f, -1.1f, 2.0f}},
        {"at cover state 3", true, 3, 3, {1.0f, -1.1f, 2.0f}},
        {"a player at alert 2", true, 2, 1, {1.0f, -1.3f, 2.0f}},
        {"an AI actor at alert 3", false, 3, 1, {1.0f, -1.3f, 2.0f}},
    };
    // Counts up from case to case because the actors of earlier cases live until TearDown; a
    // repeated guid would give two actors the same identity.
    unsigned int uGuid = 0x40006311u;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        ZT_ClientEntity_Actor& rxClient = AddActor(uGuid, rxCase.bPlayer, rxCase.uAlertState, 0, Tolva_Vector_3());
        rxClient.SetCoverState(rxCase.uCoverState);
        // With the normal along z the shift can show in x alone, so z must stay at 2 in every
        // case.
        rxClient.SetCoverNormal(Tolva_Vector_3(0.0f, 0.0f, 1.0f));   // along the wall: (1, 0, 0)
        ZT_ProxyEntityData const& rxRecord = Build(uGuid++);
        EXPECT_FLOAT_EQ(rxRecord.m_xChestPosition.x, rxCase.xChest.x);
        EXPECT_FLOAT_EQ(rxRecord.m_xChestPosition.y, rxCase.xChest.y);
        EXPECT_FLOAT_EQ(rxRecord.m_xChestPosition.z, rxCase.xChest.z);
        EXPECT_FLOAT_EQ(rxRecord.m_axViewpoints[0].m_xPosition.y, -1.7f) << "the eyes stay";
    }
}
} // namespace proxy_entity_table_test
