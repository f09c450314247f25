// The spawn manager: spawn records, the choice of list, container and
// record, seating and the events of a spawn, its messages and its record.
#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_ServerEntity_SpawnManager.h"

#include "Project/Tamber4/Game/Independent/Entity/Intangible/ZT_SpawnManager_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_SpawnManager.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/ZT_Brain_Team.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace zt_spawnmanager_test
{
using Manager = ZT_ServerEntity_SpawnManager;
using Tolva_TriggerTestSupport::Bytes;
using Tolva_TriggerTestSupport::g_xLog;
constexpr unsigned int kuVehicle = ZT_SpawnRecord::kuVehicleType;
constexpr unsigned int kuActor = ZT_SpawnRecord::kuActorType;
// Managers made by NewManager count up from this guid, 4000, 4001 and so on, while the fake world
// spawns from 20000, so the two ranges stay apart.
constexpr unsigned int kuManagerGuid = 4000;

// Category 0 and an empty container list are the defaults, so a test spells out only the parts of
// a record that its outcome depends on.
ZT_SpawnRecord MakeRecord(std::vector<ZT_SpawnEntry> const& xEntries, unsigned int uCategory = 0,
                          std::vector<unsigned int> const& xContainers = {})
{
    ZT_SpawnRecord xRecord;
    xRecord.Entries = xEntries;
    xRecord.Category = uCategory;
    xRecord.ContainerGuids = xContainers;
    return xRecord;
}

// The view is made active; whether it is a fallback or must be out of the players' view stays at
// the type's defaults, and a test that needs either flag sets it on the returned copy.
ZT_SpawnContainerView Container(unsigned int uGuid, Tolva_Vector_3 const& xAt, bool bVehicles)
{
    ZT_SpawnContainerView xView;
    xView.uGuid = uGuid;
    xView.xPosition = xAt;
    xView.bActive = true;
    xView.bHasVehicleSpawnPoints = bVehicles;
    return xView;
}

// Tests compare these bytes in place of single fields: two records that write the same bytes agree
// in everything the writer puts out.
Bytes Written(ZT_SpawnRecord const& rxRecord)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    rxRecord.WriteToChunkStream(xOut);
    return Tolva_TriggerTestSupport::Written(xOut);
}

// A world of players and containers that records what the manager spawns.
struct FakeWorld final : ZT_SpawnManager_Neighbours
{
    // While this is false GetLobbyPlayerCount still fills in uLobbyPlayers but answers false,
    // which lets a test check that the count is then ignored.
    bool bLobby = false;
    unsigned int uLobbyPlayers = 1;
    // One player stands at the origin facing along +z, so a container with positive z is ahead of
    // it and one with negative z is behind.
    std::vector<ZT_SpawnPlayerView> xPlayers{{Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 1.0f)}};
    std::vector<ZT_SpawnContainerView> xContainers;
    // Vehicle points run out at this number: with 4, the requests for uSpawned 0 to 3 succeed, and
    // with 0 no vehicle finds a place.
    unsigned int uVehiclePoints = 4;
    unsigned short usVehicleClass = Manager::kusTruckClass;
    // The counter runs on across the cases of a test, so a spawned entity does not share a guid
    // with one from an earlier case.
    unsigned int uNextGuid = 20000;
    std::vector<unsigned int> xVehicles;
    // Holds "squad", "seat N", "passenger" and "on foot" lines in the order of the manager's
    // calls; the tests count them to learn where the infantry went.
    std::vector<std::string> xLog;
    unsigned int uTeamMessages = 0;

    bool GetLobbyPlayerCount(unsigned int& ruCount) const override
    {
        ruCount = uLobbyPlayers;
        return bLobby;
    }
    void GetPlayers(std::vector<ZT_SpawnPlayerView>& rxOut) const override { rxOut = xPlayers; }
    void GetContainers(std::vector<ZT_SpawnContainerView>& rxOut) const override { rxOut = xContainers; }
    bool FindContainer(unsigned int uGuid, ZT_SpawnContainerView& rxOut) const override
    {
        for (ZT_SpawnContainerView const& rxView : xContainers)
            if (rxView.uGuid == uGuid)
                rxOut = rxView;
        return rxOut.uGuid == uGuid;
    }
    // The point derives from how many were spawned already, for example 102 for the third vehicle,
    // and the return value alone tells the manager whether that point may be used.
    bool GetVehicleSpawnPoint(unsigned int, unsigned int uSpawned, unsigned int, unsigned int& ruPoint, unsigned int& ruNode) override
    {
        ruPoint = 100 + uSpawned;
        ruNode = 999;
        return uSpawned < uVehiclePoints;
    }
    // Infantry points do not run out here, so a shortfall of soldiers in a test cannot come from
    // the world.
    bool GetInfantrySpawnPoint(unsigned int, unsigned int uSpawned, unsigned int& ruPoint) override
    {
        ruPoint = 200 + uSpawned;
        return true;
    }
    bool BlueprintExists(unsigned int, unsigned int) const override { return true; }
    // The type hash decides whether the new guid is noted as a vehicle; PrepareSpawnedVehicle
    // answers from that list later, so the note has to be made at this moment.
    unsigned int SpawnFromPoint(unsigned int, unsigned int uTypeHash, unsigned int) override
    {
        if (uTypeHash == kuVehicle)
            xVehicles.push_back(uNextGuid);
        return uNextGuid++;
    }
    // The class is written whatever the guid is, and the return value says whether the guid was
    // spawned as a vehicle. The class is what sets the number of seats the manager fills.
    bool PrepareSpawnedVehicle(unsigned int uGuid, unsigned short& rusClassID) override
    {
        rusClassID = usVehicleClass;
        return std::find(xVehicles.begin(), xVehicles.end(), uGuid) != xVehicles.end();
    }
    // The seat line is separate from the "passenger" line of PrepareSpawnedActor, so counting
    // passengers does not count a seated soldier twice.
    void SetPassenger(unsigned int, unsigned int uSeat, unsigned int) override { xLog.push_back("seat " + std::to_string(uSeat)); }
    // The fixed guid 9000 is what PrepareSpawnedActor compares with, so both must change together.
    unsigned int CreateSquad() override
    {
        xLog.push_back("squad");
        return 9000;
    }
    // A soldier handed any squad but 9000 gets " without squad" added to its line. Count matches
    // whole lines, so such a soldier drops out of both totals and the test fails.
    void PrepareSpawnedActor(unsigned int, unsigned int uSquad, bool bPassenger) override
    {
        xLog.push_back(std::string(bPassenger ? "passenger" : "on foot") + (uSquad == 9000 ? "" : " without squad"));
    }
    void SendToAxisTeamBrain(Tolva_Message const*) override { ++uTeamMessages; }

    // Compares whole strings: asking for "on foot" does not find "on foot without squad".
    unsigned int Count(std::string const& rxWhat) const { return static_cast<unsigned int>(std::count(xLog.begin(), xLog.end(), rxWhat)); }
};

// Installs the fake world as the manager's surroundings and owns the managers, so that they go
// before the world is taken away.
class Fixture : public Tolva_TriggerTestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_TriggerTestSupport::Fixture::SetUp();
        // The manager reaches players, containers and spawning through this installed pointer, so
        // it has to be in place before a test makes a manager.
        ZT_SpawnManager_Neighbours::Install(&m_xWorld);
        // Block 0 sends 10184 (event 10084), block 1 10183 (event 10083).
        Tolva_TriggerTestSupport::EventBlocks({10084, 10083});
    }
    void TearDown() override
    {
        // Managers are destroyed while the fake world is still installed and the base fixture is
        // still up; leaving them to the member destructors would run theirs after both are gone.
        m_xManagers.clear();
        ZT_SpawnManager_Neighbours::Install(nullptr);
        Tolva_TriggerTestSupport::Fixture::TearDown();
    }
    Manager& NewManager()
    {
        // The guid is worked out before the new element is added, so the first manager gets 4000
        // and the second 4001.
        m_xManagers.emplace_back(new Manager(kuManagerGuid + static_cast<unsigned int>(m_xManagers.size())));
        Tolva_TriggerTestSupport::SetEventTable(*m_xManagers.back(), {10084, 10083});
        // The reference stays good when the vector grows, because the manager itself lives on the
        // heap and only its pointer moves.
        return *m_xManagers.back();
    }
    // What receiver 7000 logs for the events (each block sends 100 + its event).
    std::vector<std::string> Events(Manager const& rxManager, std::initializer_list<int> xEvents) const
    {
        std::vector<std::string> xLog;
        // The expected lines keep the order of the list given, so comparing with the log checks
        // the order of the events as well as their number. Event 10083 becomes message 10183 from
        // this manager's guid.
        for (int iEvent : xEvents)
            xLog.push_back(Tolva_TriggerTestSupport::Got(7000, 100 + iEvent, rxManager.GetGuid()));
        return xLog;
    }

    FakeWorld m_xWorld;
    std::vector<std::unique_ptr<Manager>> m_xManagers;
};
} // namespace zt_spawnmanager_test

using ZT_SpawnManagerTest = zt_spawnmanager_test::Fixture;

// ---------------------------------------------------------------------------
// Spawn records

TEST(ZT_SpawnRecordTest, CountsFollowTheEntriesUpToTheCap)
{
    using namespace zt_spawnmanager_test;
    // Expected numbers per record; the vehicle flag stands apart because it asks whether a vehicle
    // entry exists and not how many vehicles fit.
    struct Case
    {
        char const* szName;
        std::vector<ZT_SpawnEntry> xEntries;
        unsigned int uVehicles, uInfantry;
        bool bHasVehicle;
    };
    // Entries are taken in order against one cap of 64 for both kinds together: 40 actors leave
    // room for 24 of the 40 vehicles that follow. An unknown type or a negative count adds nothing
    // and does not stop the entries after it.
    Case const axCases[] = {
        {"truck and ten", {{1, kuVehicle, 1}, {2, kuActor, 10}}, 1, 10, true},
        {"other types spawn nothing", {{1, 0x1234u, 5}, {2, kuActor, 2}}, 0, 2, false},
        {"a negative count spawns nothing", {{2, kuActor, -3}, {3, kuActor, 1}}, 0, 1, false},
        {"the record stops at 64", {{2, kuActor, 40}, {1, kuVehicle, 40}}, 24, 40, true},
        {"a huge count stops at 64", {{2, kuActor, 0x7FFFFFFF}}, 0, 64, false},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        ZT_SpawnRecord const xRecord = MakeRecord(c.xEntries);
        unsigned int uVehicles = 0, uInfantry = 0;
        xRecord.GetNumVehiclesAndInfantryToSpawn(uVehicles, uInfantry);
        // The lists are built by a second method, and their sizes must match the counts; for the
        // count 0x7FFFFFFF this also shows that the list stops at 64 elements.
        std::vector<unsigned int> xV, xI;
        xRecord.GetVehiclesAndInfantryToSpawn(xV, xI);
        EXPECT_EQ(c.uVehicles, uVehicles);
        EXPECT_EQ(c.uInfantry, uInfantry);
        EXPECT_EQ(uVehicles, xV.size());
        EXPECT_EQ(uInfantry, xI.size());
        EXPECT_EQ(c.bHasVehicle, xRecord.HasVehicleSpawnEntry());
    }
}

TEST(ZT_SpawnRecordTest, RecordsRoundTripOldOnesReadAndDamagedOnesAreRefused)
{
    using namespace zt_spawnmanager_test;
    // This is a plain TEST without a fixture, so the command console is started here by hand and
    // shut down at the end.
    Tolva_CommandConsole::EarlyInitialise();
    // The count of -2 spawns nothing but must still be written and read back unchanged; the cap
    // and the sign are dealt with when counting, not when storing.
    ZT_SpawnRecord xRecord = MakeRecord({{1, kuVehicle, 1}, {2, kuActor, -2}}, 3, {500, 501});
    xRecord.Name = "Wave three";
    xRecord.ReinforcementType = 2;
    xRecord.ReinforcementTime = 4.5f;
    xRecord.ReinforcementThreshold = 3;
    Bytes const xBytes = Written(xRecord);
    ZT_SpawnRecord xBack;
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    ASSERT_TRUE(xBack.ReadFromChunkStream(xIn));
    // Writing the read record again covers the reinforcement fields too, which have no checks of
    // their own here.
    EXPECT_EQ(xBytes, Written(xBack));
    EXPECT_EQ(std::string("Wave three"), xBack.Name.c_str());
    EXPECT_EQ((std::vector<unsigned int>{500, 501}), xBack.ContainerGuids);

    // Version 1000: one container guid, no count; 999: nothing after the version.
    Tolva_Chunk_Memory_Stream xV1000(64u);
    // After the version comes the entry count 1, then the entry: a word of 1000, blueprint 7, the
    // actor type and the count 2. The order must match what the reader expects of this version.
    xV1000 << 1000u << 1u << 1000u << 7u << kuActor << 2;
    xV1000.WriteString(Tolva_String("Old"));
    // The last word, 600, is the single container guid; the reader has to turn it into a list of
    // one.
    xV1000 << 1u << 0u << 0.0f << 0 << 600u;
    ZT_SpawnRecord xFromOld;
    // The length is the write position, so the reader sees just the bytes written and not the rest
    // of the buffer.
    Tolva_Chunk_Memory_Stream xV1000In(xV1000.GetBuffer(), xV1000.GetPosition());
    ASSERT_TRUE(xFromOld.ReadFromChunkStream(xV1000In));
    EXPECT_EQ((std::vector<unsigned int>{600}), xFromOld.ContainerGuids);
    EXPECT_EQ(2, xFromOld.Entries[0].Count);
    unsigned int const uOlder = 999;
    ZT_SpawnRecord xUntouched = xRecord;
    // The stream holds the four version bytes and no more, so a success shows that the reader
    // stops after a version this old and leaves the record alone.
    Tolva_Chunk_Memory_Stream xOlderIn(&uOlder, 4u);
    EXPECT_TRUE(xUntouched.ReadFromChunkStream(xOlderIn));
    EXPECT_EQ(xBytes, Written(xUntouched));

    // Cut anywhere, or a count past the bytes: refused, the record kept.
    Tolva_TriggerTestSupport::ExpectCutsRefused(xBytes, 0, [&](Tolva_Chunk_Stream& rxIn) {
        // A fresh copy for each cut, compared after the read, shows that a failed read leaves no
        // half-filled record behind.
        ZT_SpawnRecord xCut = xRecord;
        bool const bRead = xCut.ReadFromChunkStream(rxIn);
        EXPECT_EQ(xBytes, Written(xCut));
        return bRead;
    });
    // Bytes 4 to 7 hold the entry count, low byte first, straight after the four-byte version.
    // Setting the first and last turns 2 into 0x7F0000FF, a count still positive as a signed
    // number but far beyond the bytes that follow.
    Bytes xHuge = xBytes;
    xHuge[4] = 0xFF;
    xHuge[7] = 0x7F;
    Tolva_Chunk_Memory_Stream xHugeIn(xHuge.data(), static_cast<unsigned int>(xHuge.size()));
    EXPECT_FALSE(ZT_SpawnRecord().ReadFromChunkStream(xHugeIn));
    Tolva_CommandConsole::Shutdown();
}

// ---------------------------------------------------------------------------
// Choosing the list, the container and the record

TEST_F(ZT_SpawnManagerTest, ThePlayerCountPicksAListClampedToOneToFour)
{
    using namespace zt_spawnmanager_test;
    // Each of the four lists gets one record whose blueprint hash is the list's own number, so the
    // record that comes back names the list it came from.
    Manager& rxManager = NewManager();
    for (unsigned int u = 1; u <= 4; ++u)
        rxManager.GetRecordList(u).push_back(MakeRecord({{u, kuActor, 1}}));
    struct Case
    {
        bool bLobby;
        unsigned int uPlayers;
        unsigned int uList;
    };
    // Without a lobby the count of 3 is ignored and list 1 is used; in a lobby 0 is raised to 1,
    // and 5 and 40 are lowered to 4.
    for (Case const& c : {Case{false, 3, 1}, Case{true, 0, 1}, Case{true, 2, 2}, Case{true, 4, 4}, Case{true, 5, 4}, Case{true, 40, 4}})
    {
        SCOPED_TRACE(c.uPlayers);
        m_xWorld.bLobby = c.bLobby;
        m_xWorld.uLobbyPlayers = c.uPlayers;
        std::vector<ZT_SpawnRecord const*> xList;
        rxManager.BuildSpawnList(xList, false, 0, 10);
        ASSERT_EQ(1u, xList.size());
        // The list holds pointers to the records, so the chosen one is read here without a copy.
        EXPECT_EQ(c.uList, xList[0]->Entries[0].BlueprintHash);
    }
}

TEST_F(ZT_SpawnManagerTest, TheNearestContainersAndTheInfantryPreferenceDecide)
{
    using namespace zt_spawnmanager_test;
    Manager& rxManager = NewManager();
    struct Case
    {
        char const* szName;
        std::vector<ZT_SpawnContainerView> xContainers;
        unsigned int uContainer; // 0: none
        bool bVehicles;
    };
    // At 200 m the vehicle container is far beyond the infantry preference distance, so it wins
    // only when no infantry container is near enough.
    Tolva_Vector_3 const xFar(0.0f, 0.0f, 200.0f);
    // The 35 m limit is inclusive: 35.0 is preferred and 35.5 is not. An infantry container beyond
    // the limit is still taken when it is the only one, as the 200 m case shows.
    Case const axCases[] = {
        {"vehicle container only", {Container(1, xFar, true)}, 1, true},
        {"infantry within 35 m wins", {Container(1, xFar, true), Container(2, Tolva_Vector_3(0.0f, 0.0f, 35.0f), false)}, 2, false},
        {"infantry past 35 m loses", {Container(1, xFar, true), Container(2, Tolva_Vector_3(0.0f, 0.0f, 35.5f), false)}, 1, true},
        {"the nearer of two", {Container(1, xFar, true), Container(3, Tolva_Vector_3(0.0f, 0.0f, 50.0f), true)}, 3, true},
        {"infantry only", {Container(2, xFar, false)}, 2, false},
        {"inactive ones are passed over", {[&] { auto x = Container(1, xFar, true); x.bActive = false; return x; }()}, 0, false},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        m_xWorld.xContainers = c.xContainers;
        unsigned int uContainer = 0;
        bool bVehicles = false;
        EXPECT_EQ(c.uContainer != 0, rxManager.GetBestSpawnPointContainer(uContainer, bVehicles, 999));
        // The two results are compared only when a container is expected.
        if (c.uContainer != 0)
        {
            EXPECT_EQ(c.uContainer, uContainer);
            EXPECT_EQ(c.bVehicles, bVehicles);
        }
    }
    // The mean is over the players that were summed, whatever the lobby
    // says: two at z 0 and 60 put it at 30, so the infantry container at 64
    // is 34 m away and preferred (over the lobby's four it would be 49 m).
    m_xWorld.bLobby = true;
    m_xWorld.uLobbyPlayers = 4;
    m_xWorld.xPlayers.push_back({Tolva_Vector_3(0.0f, 0.0f, 60.0f), Tolva_Vector_3(0.0f, 0.0f, 1.0f)});
    // The vehicle container is just 10 m from the mean at z 30 and so much nearer than the
    // infantry one at 34 m; the preference still decides for infantry, since it is tested against
    // the limit and not against the other distance.
    m_xWorld.xContainers = {Container(1, Tolva_Vector_3(0.0f, 0.0f, 40.0f), true), Container(2, Tolva_Vector_3(0.0f, 0.0f, 64.0f), false)};
    unsigned int uContainer = 0;
    bool bVehicles = false;
    ASSERT_TRUE(rxManager.GetBestSpawnPointContainer(uContainer, bVehicles, 999));
    EXPECT_EQ(2u, uContainer);
    // With no players there is no mean position to measure from, so the choice fails although both
    // containers are still active.
    m_xWorld.xPlayers.clear();
    EXPECT_FALSE(rxManager.GetBestSpawnPointContainer(uContainer, bVehicles, 999));
}

TEST_F(ZT_SpawnManagerTest, AllContainersInViewFallBackThenToTheRecordsOwn)
{
    using namespace zt_spawnmanager_test;
    Manager& rxManager = NewManager();
    // These containers ask to be out of the players' view, so one ahead of the player is ruled out
    // and one behind it may be used.
    auto const fnViewed = [](unsigned int uGuid, float fZ) {
        ZT_SpawnContainerView x = Container(uGuid, Tolva_Vector_3(0.0f, 0.0f, fZ), false);
        x.bNotInPlayerView = true;
        return x;
    };
    ZT_SpawnRecord const xRecord = MakeRecord({{2, kuActor, 1}}, 0, {1, 2});
    // Both ahead of the player: only the record's own remain.
    m_xWorld.xContainers = {fnViewed(1, 10.0f), fnViewed(2, 20.0f)};
    // With neither qualifying, either of the record's own containers is a correct answer, so the
    // check accepts both and does not depend on how one is picked.
    unsigned int const uOwn = rxManager.ChooseSpawnContainerUsingPlayerFOV(&xRecord);
    EXPECT_TRUE(uOwn == 1 || uOwn == 2);
    // One behind qualifies.
    m_xWorld.xContainers = {fnViewed(1, 10.0f), fnViewed(2, -20.0f)};
    // Container 1 is seen at z 10 and container 2 at z -20 is not, which leaves exactly one
    // candidate and makes the answer certain.
    EXPECT_EQ(2u, rxManager.ChooseSpawnContainerUsingPlayerFOV(&xRecord));
    // Both in view with a fallback container: the fallback.
    m_xWorld.xContainers = {fnViewed(1, 10.0f), fnViewed(2, 20.0f), Container(3, Tolva_Vector_3(0.0f, 0.0f, 5.0f), false)};
    m_xWorld.xContainers[2].bFallback = true;
    // Run after the fallback container has been put into the world, so that this pass can find it.
    // Container 3 is not named by the record, so it can be chosen only as the fallback.
    rxManager.PostLoadInitialise();
    EXPECT_EQ(3u, rxManager.ChooseSpawnContainerUsingPlayerFOV(&xRecord));
    // Without a record there are no containers to choose from and the answer is 999, the guid for
    // none.
    EXPECT_EQ(999u, rxManager.ChooseSpawnContainerUsingPlayerFOV(nullptr));

    struct Case
    {
        Tolva_Vector_3 xAt;
        bool bSeen;
    };
    // The facing has length 2 on purpose: the answer must depend on the direction and not need a
    // unit vector.
    ZT_SpawnPlayerView const xPlayer{Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(0.0f, 0.0f, 2.0f)};
    // A container counts as seen when it lies strictly in the half space ahead: (9, 0, 1) is
    // nearly sideways but still ahead, (10, 0, 0) is exactly sideways and is not seen, nor is one
    // at the player's own position.
    for (Case const& c : {Case{Tolva_Vector_3(0.0f, 0.0f, 10.0f), true}, Case{Tolva_Vector_3(9.0f, 0.0f, 1.0f), true},
                          Case{Tolva_Vector_3(10.0f, 0.0f, 0.0f), false}, Case{Tolva_Vector_3(0.0f, 0.0f, -10.0f), false},
                          Case{Tolva_Vector_3(0.0f, 0.0f, 0.0f), false}})
    {
        float fDistance = -1.0f;
        EXPECT_EQ(c.bSeen, Manager::CanPlayerSeeContainer(Container(1, c.xAt, false), xPlayer, fDistance)) << c.xAt.x << " " << c.xAt.z;
        // The distance is filled in for unseen containers as well; the starting value of -1 would
        // show if it were skipped. For (9, 0, 1) it is the root of 82, about 9.06.
        EXPECT_NEAR(std::sqrt(c.xAt.x * c.xAt.x + c.xAt.z * c.xAt.z), fDistance, 1e-4f);
    }
}

TEST_F(ZT_SpawnManagerTest, TheTuningBlueprintSetsTheInfantryPreference)
{
    using namespace zt_spawnmanager_test;
    Manager& rxManager = NewManager();
    rxManager.PostLoadInitialise();
    EXPECT_FLOAT_EQ(35.0f * 35.0f, rxManager.GetInfantryPreferenceDistanceSq()) << "without the blueprint";
    // The blueprint system starts only now, so the check above ran with no tuning data at all and
    // got the built-in 35 m.
    Tolva_Blueprint_System::Initialise();
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(Manager::kuTuningBlueprintType);
    pxType->GetBlueprints().AllocateBuckets(2);
    auto* const pxTuning = new Tolva_Blueprint();
    pxTuning->SetHashIDs(Manager::kuTuningBlueprint, 0);
    Tolva_Value xValue;
    // The blueprint gives the distance in metres and the manager keeps its square, hence 144 for
    // 12.
    xValue.SetValue(12.0f);
    pxTuning->AddParameter(Manager::kuParamInfantryPreference, xValue);
    pxType->GetBlueprints().Insert(Manager::kuTuningBlueprint, pxTuning);
    // A second manager is tuned in its own post-load pass, so the value has to come from that pass
    // and not from an earlier one.
    Manager& rxTuned = NewManager();
    rxTuned.PostLoadInitialise();
    EXPECT_FLOAT_EQ(144.0f, rxTuned.GetInfantryPreferenceDistanceSq());
    Tolva_Blueprint_System::Shutdown();
}

// ---------------------------------------------------------------------------
// Spawning

TEST_F(ZT_SpawnManagerTest, VehiclesCarryWhatTheirSeatsHoldAndTheRestGoOnFoot)
{
    using namespace zt_spawnmanager_test;
    Manager& rxManager = NewManager();
    struct Case
    {
        char const* szName;
        unsigned short usVehicle;
        std::vector<ZT_SpawnEntry> xEntries;
        unsigned int uVehiclePoints;
        // Seated and on foot add up to the infantry of the record in each row, so a soldier who is
        // lost or placed twice shows up.
        unsigned int uSeated, uOnFoot, uSquads;
    };
    // A truck seats 8, a half-track 6 and the class 0x8017 none: ten men with one truck give 8 and
    // 2, and two trucks seat all ten. Without a vehicle point the infantry still comes, and a
    // squad is made only when there is infantry to put in it.
    Case const axCases[] = {
        {"truck and ten", Manager::kusTruckClass, {{1, kuVehicle, 1}, {2, kuActor, 10}}, 4, 8, 2, 1},
        {"half-track and ten", Manager::kusHalfTrackClass, {{1, kuVehicle, 1}, {2, kuActor, 10}}, 4, 6, 4, 1},
        {"tank and three", 0x8017, {{1, kuVehicle, 1}, {2, kuActor, 3}}, 4, 0, 3, 1},
        {"two trucks and ten", Manager::kusTruckClass, {{1, kuVehicle, 2}, {2, kuActor, 10}}, 4, 10, 0, 1},
        {"no vehicle point: all on foot", Manager::kusTruckClass, {{1, kuVehicle, 1}, {2, kuActor, 10}}, 0, 0, 10, 1},
        {"vehicles alone make no squad", Manager::kusTruckClass, {{1, kuVehicle, 1}}, 4, 0, 0, 0},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        // One manager and one world serve all the rows, so the logs and the vehicle list are
        // emptied first; the manager's spawn counter is left to add up.
        m_xWorld.xLog.clear();
        m_xWorld.xVehicles.clear();
        m_xWorld.usVehicleClass = c.usVehicle;
        m_xWorld.uVehiclePoints = c.uVehiclePoints;
        g_xLog.clear();
        ZT_SpawnRecord const xRecord = MakeRecord(c.xEntries);
        EXPECT_TRUE(rxManager.Spawn(&xRecord, 1, 999));
        EXPECT_EQ(c.uSeated, m_xWorld.Count("passenger"));
        EXPECT_EQ(c.uOnFoot, m_xWorld.Count("on foot"));
        EXPECT_EQ(c.uSquads, m_xWorld.Count("squad"));
        // A direct Spawn raises 10083 once, whatever the number of entities; 10084 belongs to the
        // requests made through SpawnFromCategories and SpawnWave.
        EXPECT_EQ(Events(rxManager, {10083}), g_xLog);
    }
    // The rows place 1, 1, 1, 2, 0 and 1 vehicles, which makes 6; the infantry does not count.
    EXPECT_EQ(6, rxManager.GetSpawnCounter()) << "one counted per vehicle spawned";
    EXPECT_FALSE(rxManager.Spawn(nullptr, 1, 999));
}

TEST_F(ZT_SpawnManagerTest, ARequestRaisesItsEventEvenWhenNothingSpawns)
{
    using namespace zt_spawnmanager_test;
    Manager& rxManager = NewManager();
    m_xWorld.xContainers = {Container(1, Tolva_Vector_3(0.0f, 0.0f, 10.0f), false)};
    // The only record has category 2 and names container 1, so whether a request succeeds rests on
    // its category range alone.
    rxManager.GetRecordList(1).push_back(MakeRecord({{2, kuActor, 2}}, 2, {1}));
    struct Case
    {
        unsigned int uMin, uMax;
        bool bSpawned;
    };
    // Both ends of the range are inclusive: 2 to 2 finds the record, while 0 to 1 and 3 to 5 pass
    // it by on either side.
    for (Case const& c : {Case{0, 1, false}, Case{3, 5, false}, Case{2, 2, true}, Case{0, 9, true}})
    {
        SCOPED_TRACE(c.uMin);
        g_xLog.clear();
        EXPECT_EQ(c.bSpawned, rxManager.SpawnFromCategories(c.uMin, c.uMax, 999));
        // The request event 10084 comes first and whether or not a record is found; 10083 follows
        // only when something was spawned.
        EXPECT_EQ(c.bSpawned ? Events(rxManager, {10084, 10083}) : Events(rxManager, {10084}), g_xLog);
    }
    // A wave: no record fails after the event; a record spawns at one of its containers.
    g_xLog.clear();
    EXPECT_FALSE(rxManager.SpawnWave(nullptr, true));
    EXPECT_TRUE(rxManager.SpawnWave(&rxManager.GetRecordList(1)[0], false));
    // The first 10084 belongs to the wave without a record, and the pair after it to the wave that
    // spawned.
    EXPECT_EQ(Events(rxManager, {10084, 10084, 10083}), g_xLog);
}

// ---------------------------------------------------------------------------
// Messages, brain and record

TEST_F(ZT_SpawnManagerTest, BrainMessagesReachTheTeamAndTheBrainAnswersForTheManager)
{
    using namespace zt_spawnmanager_test;
    // Create hands back a manager that already has its brain and is the current instance, which
    // NewManager does not set up.
    Manager* const pxManager = static_cast<Manager*>(Manager::Create(kuManagerGuid));
    ASSERT_NE(nullptr, pxManager);
    // Passing it to the fixture's list gives it an owner at once, so it is destroyed even when a
    // later assertion ends the test.
    m_xManagers.emplace_back(pxManager);
    ASSERT_NE(nullptr, pxManager->GetBrain());
    EXPECT_EQ(pxManager, Manager::GetInstance());
    for (unsigned short usID : {static_cast<unsigned short>(0x8053), static_cast<unsigned short>(0x8054),
                                static_cast<unsigned short>(0x805A), static_cast<unsigned short>(0x8061),
                                static_cast<unsigned short>(0x8062)})
        Tolva_TriggerTestSupport::Deliver(*pxManager, usID);
    // Three of the five messages delivered are passed on to the team; the others stay with the
    // manager.
    EXPECT_EQ(3u, m_xWorld.uTeamMessages);
    // The game's own answer: the Axis team brain takes them, and without one they go nowhere.
    ZT_SpawnManager_Neighbours::Install(nullptr);
    for (unsigned short usID : {static_cast<unsigned short>(0x8054), static_cast<unsigned short>(0x8061)})
        Tolva_TriggerTestSupport::Deliver(*pxManager, usID);
    ZT_Brain_Team* const pxAxis = ZT_Brain_Team::CreateAxisBrain(0);
    ASSERT_NE(nullptr, pxAxis);
    // Buffering keeps the messages waiting in the team brain, where they can be counted, in place
    // of being handled on arrival.
    pxAxis->SetShouldBufferMessages(true);
    for (unsigned short usID : {static_cast<unsigned short>(0x8053), static_cast<unsigned short>(0x8054),
                                static_cast<unsigned short>(0x805A), static_cast<unsigned short>(0x8061),
                                static_cast<unsigned short>(0x8062)})
        Tolva_TriggerTestSupport::Deliver(*pxManager, usID);
    EXPECT_EQ(3u, pxAxis->GetNumBufferedMessages());
    // The Axis brain is shared by the whole process and must not outlive this test.
    ZT_Brain_Team::DestroyAxisBrain();

    Manager::InstallBrainNeighbours();
    // The value 7 is a mark that the successful lookup must overwrite with 0.
    unsigned int uMode = 7;
    EXPECT_TRUE(ZT_SpawnManager_BrainNeighbours::Get().FindSpawnManager(kuManagerGuid, uMode));
    EXPECT_EQ(0u, uMode);
    EXPECT_FALSE(ZT_SpawnManager_BrainNeighbours::Get().FindSpawnManager(kuManagerGuid + 1, uMode));
    ZT_SpawnManager_BrainNeighbours::Install(nullptr);
    m_xManagers.clear();
    // Destroying the manager must also clear the instance pointer, or later callers would reach a
    // dead object.
    EXPECT_EQ(nullptr, Manager::GetInstance());
}

// A manager read with a checkpoint gets no post-load pass: its read brain
// runs on once resumed, and resuming again changes nothing.
TEST_F(ZT_SpawnManagerTest, AManagersReadBrainRunsOnOnceResumed)
{
    using namespace zt_spawnmanager_test;
    Manager* const pxManager = static_cast<Manager*>(Manager::Create(kuManagerGuid));
    ASSERT_NE(nullptr, pxManager);
    m_xManagers.emplace_back(pxManager);
    ASSERT_NE(nullptr, pxManager->GetBrain());
    Tolva_Chunk_Memory_Stream xOut(512u);
    pxManager->WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    // The manager reads its own record back, after which its brain exists but is not active; that
    // is the state in which a checkpoint leaves it.
    ASSERT_TRUE(pxManager->ReadFromChunkStream(xIn));
    ASSERT_FALSE(pxManager->GetBrain()->IsActive());
    unsigned int const uActiveBefore = Kovo_Brain::GetNumActiveBrains();
    // The first pass activates the brain and raises the count by one; the second finds it active
    // and must not count it again.
    for (unsigned int uPass = 0; uPass < 2; ++uPass)
    {
        Manager::ResumeBrainsAfterCheckpointLoad();
        EXPECT_TRUE(pxManager->GetBrain()->IsActive()) << uPass;
        EXPECT_EQ(uActiveBefore + 1, Kovo_Brain::GetNumActiveBrains()) << uPass;
    }
    m_xManagers.clear();
}

TEST_F(ZT_SpawnManagerTest, TheRecordRoundTripsAndADamagedOneKeepsTheLists)
{
    using namespace zt_spawnmanager_test;
    Manager& rxManager = NewManager();
    // NewManager makes no brain, so one is made here to have it written into the record.
    rxManager.CreateAndInitialiseBrain();
    rxManager.GetRecordList(1).push_back(MakeRecord({{2, kuActor, 2}}, 1, {1}));
    rxManager.GetRecordList(3).push_back(MakeRecord({{1, kuVehicle, 1}}, 2, {1, 2}));
    Tolva_Chunk_Memory_Stream xOut(512u);
    rxManager.WriteToChunkStream(xOut);
    Bytes const xBytes = Tolva_TriggerTestSupport::Written(xOut);
    auto const fnWritten = [](Manager const& rxFrom) {
        Tolva_Chunk_Memory_Stream x(512u);
        rxFrom.WriteToChunkStream(x);
        return Tolva_TriggerTestSupport::Written(x);
    };
    // This manager has no brain before the read, so the check further down shows that reading made
    // one.
    Manager& rxBack = NewManager();
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    ASSERT_TRUE(rxBack.ReadFromChunkStream(xIn));
    EXPECT_NE(nullptr, rxBack.GetBrain()) << "made to read its record";
    ASSERT_EQ(1u, rxBack.GetRecordList(3).size());
    EXPECT_EQ(2u, rxBack.GetRecordList(3)[0].ContainerGuids.size());

    // Cut inside the record lists: refused, the lists as they were.
    Bytes const xBefore = fnWritten(rxBack);
    // One cut loses the last byte and the other the last 20; each leaves a front part that reads
    // well, so the test shows that the lists are not replaced until the whole record has been
    // read.
    for (size_t uCut : {xBytes.size() - 1, xBytes.size() - 20})
    {
        Tolva_Chunk_Memory_Stream xCut(xBytes.data(), static_cast<unsigned int>(uCut));
        EXPECT_FALSE(rxBack.ReadFromChunkStream(xCut));
        EXPECT_EQ(xBefore, fnWritten(rxBack));
    }
    unsigned int const uOld = 999;
    Tolva_Chunk_Memory_Stream xOld(&uOld, 4u);
    // A version this old holds nothing more, so the read succeeds and changes nothing, as it does
    // for a single spawn record.
    EXPECT_TRUE(rxBack.ReadFromChunkStream(xOld));
    EXPECT_EQ(xBefore, fnWritten(rxBack));
}
