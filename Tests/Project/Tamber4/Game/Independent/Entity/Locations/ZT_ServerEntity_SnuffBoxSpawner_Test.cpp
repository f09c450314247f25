/*
 * Checks how the next snuff box spawner is chosen from distance, team and recent use, how a spawn
 * replaces the box, and how a spawner's record is read or refused. The choice works on state
 * shared by the spawners: the last-used list, the last team and the next spawner. A selection
 * fills in the next spawner and adds it to the list; a spawn then uses it up. The fake world
 * supplies the players, the number drawn and whether a client box exists. Because the shared state
 * outlives a test, the fixture resets it before and after, and two helpers replay selections to
 * bring it to a known point.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SnuffBoxSpawner.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_ServerEntity_SnuffBox.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_SnuffBox_TestWorld.h"
#include "Tests/Support/Tolva_TestBlueprints.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

namespace zt_snuffboxspawner_test
{
using Spawner = ZT_ServerEntity_SnuffBoxSpawner;
using Box = ZT_ServerEntity_SnuffBox;
using tolva_testblueprints::Add;
using tolva_testblueprints::Set;
using zt_snuffbox_test::World;

// The guids must stay consecutive: SetUp derives x from the difference, so C is 100 x (9803 -
// 9801) = 200.
constexpr unsigned int kuA = 9801, kuB = 9802, kuC = 9803, kuD = 9804;
constexpr unsigned int kuBoxBlueprint = 0x5AB0B0C5u;

class ZT_SnuffBoxSpawnerTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        ZT_SnuffBox_Neighbours::Install(&m_xWorld);
        Spawner::Test_Reset();
        Box::Test_SetBlueprintOverride(0);
        // Spawners along x: A at 0, B at 100, C at 200; D 300 m off along z.
        for (unsigned int const uGuid : {kuA, kuB, kuC, kuD})
        {
            // Creation order is the table order that draws count in, so draw 0 means A while
            // nothing has been used.
            m_apxSpawners.emplace_back(new Spawner(uGuid));
            Tolva_Vector_3 const xAt = uGuid == kuD ? Tolva_Vector_3(0.0f, 0.0f, 300.0f)
                                                    : Tolva_Vector_3(100.0f * static_cast<float>(uGuid - kuA), 0.0f, 0.0f);
            m_apxSpawners.back()->SetSpawnPlace(xAt, Tolva_Matrix_3x3());
        }
    }
    void TearDown() override
    {
        // The boxes are gathered first and deleted afterwards, so the list does not change while
        // ForEach walks it. Boxes made by Spawn are not held by the fixture, hence the explicit
        // delete.
        std::vector<Box*> apxBoxes;
        Box::GetList().ForEach([&](Box* pxBox) { apxBoxes.push_back(pxBox); });
        for (Box* pxBox : apxBoxes)
            delete pxBox;
        m_apxSpawners.clear();
        Spawner::Test_Reset();
        // Comes after the boxes and spawners have gone, so they still have the world while being
        // destroyed.
        ZT_SnuffBox_Neighbours::Install(nullptr);
        Tolva_Blueprint_System::Reset();
        LocalServerWithPhysics::TearDown();
    }
    // The mode's blueprint naming a box blueprint (its tuning optional).
    static Tolva_Blueprint& Blueprints()
    {
        // Links the mode to the box blueprint, then returns the box blueprint so a test can add
        // parameters to it.
        Set(Add(Spawner::kuModeBlueprintType, Spawner::kuModeBlueprint), Spawner::kuParamBoxBlueprint, kuBoxBlueprint);
        return Add(Spawner::kuBoxBlueprintType, kuBoxBlueprint);
    }
    // The spawners a selection can choose now: one selection per draw, each
    // from the same shared state.
    std::set<unsigned int> Choices()
    {
        // Copied, because each selection below changes the shared list.
        std::vector<unsigned int> const auLastUsed = Spawner::GetLastUsed();
        unsigned int const uLastTeam = Spawner::GetLastTeam();
        std::set<unsigned int> xChosen;
        // Three draws reach every candidate as long as there are at most three, as with four
        // spawners less the one last used. With fewer, draws repeat a spawner and the set drops
        // the repeat.
        for (unsigned int uDraw = 0; uDraw < 3; ++uDraw)
        {
            Restore(auLastUsed, uLastTeam);
            m_xWorld.m_uDraw = uDraw;
            Spawner::SelectNextLocation();
            xChosen.insert(Spawner::GetNextSpawner());
        }
        // Puts back the list and the team but not m_uDraw, so a test that needs a particular draw
        // sets it after calling this.
        Restore(auLastUsed, uLastTeam);
        return xChosen;
    }
    // The last-used list rebuilt by selections with no players (each draws
    // the spawner from those not used yet, in table order).
    void Restore(std::vector<unsigned int> const& rauLastUsed, unsigned int uLastTeam)
    {
        std::vector<ZT_SnuffBox_Player> const axPlayers = m_xWorld.m_axPlayers;
        // Without players neither distance nor team narrows the choice, so the draw alone decides.
        m_xWorld.m_axPlayers.clear();
        Spawner::ClearLocations();
        for (unsigned int const uGuid : rauLastUsed)
        {
            // Mirrors the selection's own candidates: for {D} the unused ones are A, B, C, D and
            // the draw is 3. A guid that is repeated in the list or has no spawner is not found,
            // so such a list cannot be rebuilt this way.
            std::vector<unsigned int> auUnused;
            Spawner::GetList().ForEach([&](Spawner* pxSpawner) {
                std::vector<unsigned int> const& rauUsed = Spawner::GetLastUsed();
                if (std::find(rauUsed.begin(), rauUsed.end(), pxSpawner->GetGuid()) == rauUsed.end())
                    auUnused.push_back(pxSpawner->GetGuid());
            });
            m_xWorld.m_uDraw = static_cast<unsigned int>(std::find(auUnused.begin(), auUnused.end(), uGuid) - auUnused.begin());
            Spawner::SelectNextLocation();
            EXPECT_EQ(Spawner::GetNextSpawner(), uGuid);
        }
        m_xWorld.m_axPlayers = axPlayers;
        // Set after the replayed selections, so nothing they do to the team remains.
        Spawner::SetLastTeam(uLastTeam);
    }
    World m_xWorld;
    std::vector<std::unique_ptr<Spawner>> m_apxSpawners;
};

TEST_F(ZT_SnuffBoxSpawnerTest, CandidatesAreFarFromLivingPlayersNearestToAnotherTeamAndInTheBand)
{
    // Players: a team-0 one 5 m from B and a team-1 one 50 m behind A; D
    // was used last (the reference) unless the case says otherwise.
    struct Case
    {
        char const* szWhat;
        unsigned int uLastTeam;
        float fNearHealth;
        bool bNearExcluded;
        bool bPlayers;
        float fMaxReference; // 0: the default tuning
        std::set<unsigned int> xExpected;
    };
    // With both players counted, A is 50 m from the team-1 player at -50, B is 5 m from the team-0
    // player at 105, and C is 95 m from that same player. Last team 1 therefore rules out A and
    // leaves C, while 2 matches neither player.
    Case const axCases[] = {
        {"B is near a player", 2, 100.0f, false, true, 0.0f, {kuA, kuC}},
        {"A's nearest player is of the team that scored last", 1, 100.0f, false, true, 0.0f, {kuC}},
        {"a dead player counts for nothing", 2, 0.0f, false, true, 0.0f, {kuA, kuB, kuC}},
        {"nor does a player the spawn system leaves out", 2, 100.0f, true, true, 0.0f, {kuA, kuB, kuC}},
        {"C lies beyond 350 m of D", 2, 0.0f, false, true, 350.0f, {kuA, kuB}},
        {"no players: all but the last used", 2, 100.0f, false, false, 0.0f, {kuA, kuB, kuC}},
    };
    for (Case const& c : axCases)
    {
        // Drops the tuning of the case before, so a maximum distance applies to its own case
        // alone.
        Tolva_Blueprint_System::Reset();
        // From D at z = 300, A is 300 m away, B about 316 and C about 361, so a limit of 350
        // excludes C alone.
        if (c.fMaxReference > 0.0f)
            Set(Blueprints(), Spawner::kuParamMaxReferenceDistance, c.fMaxReference);
        m_xWorld.m_axPlayers.clear();
        if (c.bPlayers)
        {
            m_xWorld.AddPlayer(1001, 0, 1, Tolva_Vector_3(105.0f, 0.0f, 0.0f));
            m_xWorld.Player(1001).fHealth = c.fNearHealth;
            m_xWorld.Player(1001).bSpawnExcluded = c.bNearExcluded;
            m_xWorld.AddPlayer(1002, 1, 2, Tolva_Vector_3(-50.0f, 0.0f, 0.0f));
        }
        Restore({kuD}, c.uLastTeam);
        EXPECT_EQ(Choices(), c.xExpected) << c.szWhat;
    }
}

TEST_F(ZT_SnuffBoxSpawnerTest, AfterThreeSpawnsTheFourthSelectionAdmitsAllAndTheListKeepsThree)
{
    // Removes D, leaving as many spawners as the list can hold.
    m_apxSpawners.pop_back();
    for (unsigned int const uExpected : {kuA, kuB, kuC})
    {
        Spawner::SelectNextLocation();
        EXPECT_EQ(Spawner::GetNextSpawner(), uExpected) << "no players: step 4 takes the unused ones";
    }
    EXPECT_EQ(Spawner::GetLastUsed(), (std::vector<unsigned int>{kuA, kuB, kuC}));
    // With every spawner in the list, being used no longer excludes any of them.
    EXPECT_EQ(Choices(), (std::set<unsigned int>{kuA, kuB, kuC}));
    m_xWorld.m_uDraw = 1;
    Spawner::SelectNextLocation();
    // Draw 1 is B, the second of the three. Adding it to A, B, C pushes out the oldest entry, and
    // a spawner may then appear twice.
    EXPECT_EQ(Spawner::GetLastUsed(), (std::vector<unsigned int>{kuB, kuC, kuB}));
    EXPECT_TRUE(Spawner::Find(kuB)->IsSelected());
    EXPECT_FALSE(Spawner::Find(kuA)->IsSelected());
    EXPECT_EQ(Spawner::GetLastTeam(), 2u);
}

TEST_F(ZT_SnuffBoxSpawnerTest, ASpawnerGoneWithItsLevelIsNoLongerTheReference)
{
    Spawner::SelectNextLocation();
    ASSERT_EQ(Spawner::GetNextSpawner(), kuA);
    // Destroys A, the first one made, while its guid is still in the last-used list.
    m_apxSpawners.erase(m_apxSpawners.begin());
    Spawner::SelectNextLocation();
    EXPECT_EQ(Spawner::GetNextSpawner(), kuB);
    // A's guid stays in the list although no spawner answers to it, and the selection goes on
    // without a reference.
    EXPECT_EQ(Spawner::GetLastUsed(), (std::vector<unsigned int>{kuA, kuB}));
}

TEST_F(ZT_SnuffBoxSpawnerTest, SpawnReplacesTheBoxAtTheChosenPlaceAndWithNoneChosenOnlyDestroys)
{
    Set(Blueprints(), Box::kuParamRespawnTime, 2.0f);
    // Draw 1 of the unused A, B, C, D is B, at x = 100.
    m_xWorld.m_uDraw = 1;
    Spawner::SelectNextLocation();
    Spawner::Spawn();
    ASSERT_EQ(Box::GetList().GetCount(), 1u);
    Box* pxFirst = nullptr;
    Box::GetList().ForEach([&](Box* pxBox) { pxFirst = pxBox; });
    EXPECT_EQ(pxFirst->GetSpawnerGuid(), kuB);
    EXPECT_FLOAT_EQ(pxFirst->GetPosition().x, 100.0f);
    EXPECT_TRUE(Spawner::Find(kuB)->IsEntityActive());
    // Spawning uses up the choice, so another box needs a new selection first.
    EXPECT_EQ(Spawner::GetNextSpawner(), 999u);
    ASSERT_EQ(m_xWorld.m_axSpawnedAt.size(), 1u);
    EXPECT_FLOAT_EQ(m_xWorld.m_axSpawnedAt[0].x, 100.0f);

    Spawner::Spawn();
    // The old box is marked destroyed but the object is still there to ask, which is why the live
    // ones are counted by flag and not by the list's size.
    EXPECT_TRUE(pxFirst->IsDestroyed());
    unsigned int uLive = 0;
    Box::GetList().ForEach([&](Box* pxBox) { uLive += pxBox->IsDestroyed() ? 0u : 1u; });
    EXPECT_EQ(uLive, 0u) << "999: nothing made";
    EXPECT_EQ(m_xWorld.m_axSpawnedAt.size(), 1u);
}

TEST_F(ZT_SnuffBoxSpawnerTest, UpdateSpawningWaitsWhileAClientBoxExists)
{
    Blueprints();
    m_xWorld.m_bClientBox = true;
    Spawner::UpdateSpawning();
    EXPECT_EQ(Box::GetList().GetCount(), 0u);
    // The wait comes before the selection as well: no spawner is used up while a client box
    // exists.
    EXPECT_TRUE(Spawner::GetLastUsed().empty());
    m_xWorld.m_bClientBox = false;
    // One call both selects and spawns, as nothing was selected beforehand.
    Spawner::UpdateSpawning();
    EXPECT_EQ(Box::GetList().GetCount(), 1u);
}

TEST_F(ZT_SnuffBoxSpawnerTest, TheRecordReadsItsVersionsAndRefusesOthersUnchanged)
{
    // This is B, so a successful read shows x = 100.
    Spawner& rxSource = *m_apxSpawners[1];
    Tolva_Chunk_Memory_Stream xOut(512u);
    rxSource.WriteToChunkStream(xOut);
    std::vector<unsigned char> const aucRecord(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    struct Case
    {
        char const* szWhat;
        unsigned int uVersion;
        unsigned int uCut;
        bool bRead;
        float fX;
        char const* szLine;
    };
    Case const axCases[] = {
        {"version 1", 1, 0, true, 100.0f, nullptr},
        {"newer", 2, 0, false, 7.0f, "record version 2 is unknown"},
        {"cut short", 1, 40, false, 7.0f, "record cut short"},
    };
    for (Case const& c : axCases)
    {
        // Emptied for each case, so a line logged by an earlier one cannot satisfy the check.
        Tolva_CommandConsole_TestSupport::ClearStore();
        std::vector<unsigned char> auc = aucRecord;
        // The version is the record's first four bytes; the rest stays as written.
        std::memcpy(auc.data(), &c.uVersion, 4);
        auc.resize(auc.size() - c.uCut);
        Spawner xRead(9849);
        // A place unlike the record's: a refused read must leave x at 7.
        xRead.SetSpawnPlace(Tolva_Vector_3(7.0f, 0.0f, 0.0f), Tolva_Matrix_3x3());
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(auc.data()), static_cast<unsigned int>(auc.size()));
        EXPECT_EQ(xRead.ReadFromChunkStream(xIn), c.bRead) << c.szWhat;
        EXPECT_FLOAT_EQ(xRead.GetSpawnPosition().x, c.fX) << c.szWhat;
        if (c.szLine)
            EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain(c.szLine)) << c.szWhat;
    }
}
TEST_F(ZT_SnuffBoxSpawnerTest, TheGameModesCaptureBoxCallsReachTheSpawners)
{
    Blueprints();
    // Its calls have to arrive at the spawners' shared state, which the checks below read
    // directly.
    ZT_GameMode_Neighbours xModes;
    xModes.SelectNextSnuffBoxLocation();
    EXPECT_EQ(Spawner::GetLastUsed().size(), 1u);
    xModes.SpawnSnuffBox();
    EXPECT_FALSE(xModes.AnyClientSnuffBox()) << "this world's answer";
    ZT_SnuffBox_Neighbours::Install(nullptr);
    EXPECT_FALSE(xModes.AnyClientSnuffBox()) << "by default the client boxes answer, and no client half was made";
    // Put back because the spawned box is still alive and TearDown deletes it with the world
    // installed.
    ZT_SnuffBox_Neighbours::Install(&m_xWorld);
    xModes.ClearSnuffBoxLocations();
    EXPECT_TRUE(Spawner::GetLastUsed().empty());
}

} // namespace zt_snuffboxspawner_test
