// The spawn manager's own answers for a spawn's squad: the infantry of a
// spawn goes into one new Axis squad, vehicles alone make none.
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_SpawnManager.h"

#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_Squad.h"
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SpawnManager_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace zt_spawnmanager_squads_test
{
using Manager = ZT_ServerEntity_SpawnManager;
using Squad = ZT_ServerEntity_Squad;
using Actor = ZT_ServerEntity_Actor;
constexpr unsigned int kuAxisHash = 2;   // an Axis soldier's blueprint
constexpr unsigned int kuAlliedHash = 3; // an Allied soldier's blueprint
// Differs from the squad's own allegiance, so an actor that carries it must be kept out of the
// member list.
constexpr unsigned int kuAlliedAllegiance = 0xABAAAD87u;

// One container of infantry points that spawns real actors; the squads, the
// actors' preparation and the team brain are the game's own.
struct World final : ZT_SpawnManager_Neighbours
{
    // The world owns the spawned actors, in spawn order. They have to outlive the squads, which is
    // why TearDown deletes the squads before it clears this.
    std::vector<std::unique_ptr<Actor>> xActors;
    unsigned int uNextGuid = 30000;

    // Offers a new point for each actor, 200, 201 and so on, and does not run out, so a spawn is
    // not cut short for lack of room.
    bool GetInfantrySpawnPoint(unsigned int, unsigned int uSpawned, unsigned int& ruPoint) override
    {
        ruPoint = 200 + uSpawned;
        return true;
    }
    bool BlueprintExists(unsigned int, unsigned int) const override { return true; }
    unsigned int SpawnFromPoint(unsigned int, unsigned int uTypeHash, unsigned int uHash) override
    {
        // Other types get a guid but no actor behind it, so a vehicle counts as spawned while
        // xActors stays as it was.
        if (uTypeHash != ZT_SpawnRecord::kuActorType)
            return 999;
        xActors.emplace_back(new Actor(Actor::kusClassID, uNextGuid));
        // The allegiance must be on the actor before its guid goes back to the manager, because
        // joining the squad depends on it. Only blueprint 3 becomes Allied.
        xActors.back()->SetAllegiance(uHash == kuAlliedHash ? kuAlliedAllegiance : Squad::kuAxisAllegiance);
        return uNextGuid++;
    }
};

class Fixture : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        // The pools must exist before the first squad is made, and the world must be installed
        // before a test calls Spawn.
        Squad::InitialiseMempools();
        ZT_SpawnManager_Neighbours::Install(&m_xWorld);
    }
    void TearDown() override
    {
        // The squads are gathered first and deleted in a second loop, so that the list does not
        // change while it is being walked. The pools may go only after the last squad.
        std::vector<Squad*> apxSquads;
        Squad::GetList().ForEach([&](Squad* pxSquad) { apxSquads.push_back(pxSquad); });
        for (Squad* pxSquad : apxSquads)
            delete pxSquad;
        m_xWorld.xActors.clear();
        Squad::ShutdownMempools();
        // Takes the pointer to m_xWorld back before that member is destroyed. Messages still in
        // the queue are then thrown away so that they do not reach the next test.
        ZT_SpawnManager_Neighbours::Install(nullptr);
        Kovo_Brain_StorageSystem::DiscardQueuedMessages();
        LocalServerWithPhysics::TearDown();
    }
    static std::vector<unsigned int> SquadGuids()
    {
        std::vector<unsigned int> auGuids;
        Squad::GetList().ForEach([&](Squad* pxSquad) { auGuids.push_back(pxSquad->GetGuid()); });
        return auGuids;
    }

    World m_xWorld;
};
} // namespace zt_spawnmanager_squads_test

using ZT_SpawnManagerSquadsTest = zt_spawnmanager_squads_test::Fixture;

TEST_F(ZT_SpawnManagerSquadsTest, ASpawnsInfantryJoinsOneNewAxisSquad)
{
    using namespace zt_spawnmanager_squads_test;
    Manager xManager(4100);
    ZT_SpawnRecord xRecord;
    // Each entry holds blueprint, type and count: three Axis and one Allied soldier, so four
    // actors but a squad of three.
    xRecord.Entries = {{kuAxisHash, ZT_SpawnRecord::kuActorType, 3}, {kuAlliedHash, ZT_SpawnRecord::kuActorType, 1}};
    ASSERT_TRUE(xManager.Spawn(&xRecord, 1, 999));
    std::vector<unsigned int> const auFirst = SquadGuids();
    ASSERT_EQ(1u, auFirst.size());
    Squad const& rxSquad = *Squad::FindSquad(auFirst[0]);
    EXPECT_EQ(Squad::kuAxisAllegiance, rxSquad.GetAllegiance());
    EXPECT_NE(0u, rxSquad.GetFlags() & Squad::kuFlagDesignerSwitch);
    ASSERT_EQ(4u, m_xWorld.xActors.size());
    EXPECT_EQ(3u, rxSquad.GetNumMembers());
    for (std::unique_ptr<Actor> const& rxActor : m_xWorld.xActors)
    {
        bool const bAxis = rxActor->GetAllegianceID() == Squad::kuAxisAllegiance;
        SCOPED_TRACE(rxActor->GetGuid());
        EXPECT_EQ(bAxis, rxSquad.IsMemberOfSquad(rxActor->GetGuid())) << "only the squad's allegiance joins";
        // This holds for the Allied actor too: it carries the squad's guid without being a member.
        // The guid on an actor is therefore no proof of membership; IsMemberOfSquad is.
        EXPECT_EQ(rxSquad.GetGuid(), rxActor->GetSquadGuid());
    }

    // The next spawn makes a squad of its own; one of vehicles alone makes none.
    xRecord.Entries = {{kuAxisHash, ZT_SpawnRecord::kuActorType, 2}};
    ASSERT_TRUE(xManager.Spawn(&xRecord, 1, 999));
    // Blueprint 7 is a vehicle, so nobody could join a squad, and the count below must stay at the
    // two made by the infantry spawns.
    xRecord.Entries = {{7, ZT_SpawnRecord::kuVehicleType, 1}};
    ASSERT_TRUE(xManager.Spawn(&xRecord, 1, 999));
    std::vector<unsigned int> const auAll = SquadGuids();
    ASSERT_EQ(2u, auAll.size());
    // Picks the guid that is not the first squad's, so the test does not depend on the order of
    // the list.
    unsigned int const uSecond = auAll[0] == auFirst[0] ? auAll[1] : auAll[0];
    EXPECT_EQ(2u, Squad::FindSquad(uSecond)->GetNumMembers());
    // The first squad still has its three members: a later spawn does not fill up an existing
    // squad.
    EXPECT_EQ(3u, rxSquad.GetNumMembers());
}
