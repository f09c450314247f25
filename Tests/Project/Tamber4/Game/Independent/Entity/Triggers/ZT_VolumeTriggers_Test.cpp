/*
 * These tests check the server and client halves of the game's volume triggers, airlocks and
 * volume timelapses, with the same cuboid volume, 0 to 10 on each axis, given to every trigger
 * placed. A test sets up actors, player infos and triggers through the fixture's helpers, adjusts
 * the installed fake world, then asks a trigger who occupies it or runs its update. Kinds found
 * through the actor tree need that tree updated after an actor is made or moved and before the
 * question is put. Records are written to a memory stream and read back into a second entity, and
 * copies with a too new version or a missing end must be refused. In the results 999 stands for
 * nobody, and 1000 and 1001 are the guids of player infos, not of actors.
 */
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_InputHandler_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_EngineProbes.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_DeathNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ClientEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/PlayerInfo/ZT_ServerEntity_PlayerInfo.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_Airlock.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ClientEntity_VolumeTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_ServerEntity_VolumeTrigger.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_VolumeTimelapse.h"
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_VolumeTrigger_Neighbours.h"
#include "Tests/Project/Tamber4/Game/Independent/Entity/ZT_EntityStreamTestSupport.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace zt_volumetriggers_test
{
using Actor = ZT_ServerEntity_Actor;
using VT = ZT_ServerEntity_VolumeTrigger;
using ZT_EntityStreamTestSupport::View;
typedef Tolva_Vector_3 V;

// The centre of the cuboid that Place gives a trigger; kxOutside differs from it only in x, 40
// past the far side.
V const kxInside(5.0f, 5.0f, 5.0f);
V const kxOutside(50.0f, 5.0f, 5.0f);
constexpr unsigned int kuPlayer1 = 5001, kuPlayer2 = 5002, kuAI = 5003, kuAnimal = 5004;

// The world beside the triggers as each test sets it.
class FakeWorld final : public ZT_VolumeTrigger_Neighbours
{
public:
    // Without a record both outputs are left untouched, so the caller's own starting values stand.
    // The actor guid is ignored: one record serves whoever is asked about.
    bool GetLastKnownPosition(unsigned int uActorGuid, V& rxPosition, float& rfDetection) const override
    {
        if (!m_bHasRecord)
            return false;
        rxPosition = m_xLKP;
        rfDetection = m_fDetection;
        return true;
    }
    unsigned int GetNumAnimals() const override { return m_bAnimal ? 1u : 0u; }
    // The index is ignored because GetNumAnimals reports at most one animal.
    bool GetAnimal(unsigned int, unsigned int& ruGuid, V& rxPosition) const override
    {
        ruGuid = kuAnimal;
        rxPosition = m_xAnimalAt;
        return true;
    }
    // Stops at the first end that passes the test, so a trigger counts as hit however many ends
    // lie inside it.
    bool AnyTripwireEnd(TripwireTest pfnTest, void const* pxContext) const override
    {
        for (V const& rxEnd : m_axWireEnds)
            if (pfnTest(pxContext, rxEnd))
                return true;
        return false;
    }
    // Counts the remaining nodes down and returns null at 0, then hands over to the real
    // allocation, so the nodes come from the real pool. Starting at -1 the count only moves
    // further from 0, so the limit never takes hold.
    Actor::BVHResultsNode* AllocateResultsNode() const override
    {
        if (m_iNodesLeft == 0)
            return nullptr;
        --m_iNodesLeft;
        return ZT_VolumeTrigger_Neighbours::AllocateResultsNode();
    }

    bool m_bHasRecord = false;
    V m_xLKP;
    float m_fDetection = 1.0f;
    bool m_bAnimal = false;
    V m_xAnimalAt = kxInside;
    std::vector<V> m_axWireEnds;
    // Mutable because the const AllocateResultsNode uses it up. A test has to set it again before
    // each query it wants to limit.
    mutable int m_iNodesLeft = -1;   // negative: no limit
};

// Owns all that the helpers make. The vectors hold pointers, so the references the helpers return
// stay valid while the vectors grow, and end when a test clears them.
class ZT_VolumeTriggersTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        Tolva_Blueprint_System::Initialise();
        // Saved before it is overwritten, as the setting is global and TearDown has to give the
        // old value back to whatever runs next.
        m_bOldServer = ZT_Settings::s_bIsServer;
        ZT_Settings::s_bIsServer = true;
        ZT_VolumeTrigger_Neighbours::Install(&m_xWorld);
        Actor::ResetBVH();
        // Several tests count console lines exactly, so lines left by earlier tests or by the
        // set-up must not be in the store.
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
    // Undoes SetUp roughly in reverse: triggers and player infos go while the actors still exist,
    // and the fake world stays installed until all three are gone. The base class comes last
    // because the entities live on the server and physics it provides.
    void TearDown() override
    {
        m_apxTriggers.clear();
        m_apxInfos.clear();
        // Every brain is shut down before the first actor is deleted, so this loop runs with all
        // the actors still alive.
        for (auto& rpxActor : m_apxActors)
            rpxActor->ShutdownAndDestroyBrain();
        m_apxActors.clear();
        Actor::ResetBVH();
        // The installed pointer refers to a member of this fixture, so it must be dropped before
        // the fixture itself is destroyed.
        ZT_VolumeTrigger_Neighbours::Test_Reset();
        ZT_Settings::s_bIsServer = m_bOldServer;
        Tolva_Blueprint_System::Shutdown();
        Tolva_Timers::Test_Reset();
        LocalServerWithPhysics::TearDown();
    }
    // Leaves the actor active and alive with health 100. It does not update the actor tree: a test
    // that relies on the tree calls Actor::UpdateBVH or Move afterwards.
    Actor& MakeActor(unsigned int uGuid, V const& rxAt)
    {
        m_apxActors.emplace_back(new Actor(Actor::kusClassID, uGuid));
        m_apxActors.back()->TeleportTo(rxAt, Tolva_Matrix_3x3(), false);
        m_apxActors.back()->SetEntityActive(true);
        m_apxActors.back()->SetHealth(100.0f);
        return *m_apxActors.back();
    }
    // A player info (1000 is the first player) with its actor.
    Actor& MakePlayer(unsigned int uInfo, unsigned int uActor, unsigned int uSlot, V const& rxAt)
    {
        Actor& rxActor = MakeActor(uActor, rxAt);
        rxActor.MakePlayer(uInfo);
        m_apxInfos.emplace_back(ZT_ServerEntity_PlayerInfo::Create(uInfo, uSlot, 0, false));
        // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and
        // cannot be used in a function that returns a reference.
        EXPECT_TRUE(m_apxInfos.back()->ChangePuppetGuid(uActor));
        return rxActor;
    }
    // Takes ownership of the trigger, gives it the cuboid and switches it on, then returns it
    // under its own type although it is stored as a plain server entity. The trigger is therefore
    // active before the caller has set its mask or run PostLoadInitialise.
    template <class T>
    T& Place(T* pxTrigger)
    {
        pxTrigger->GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(V(0.0f, 0.0f, 0.0f), V(10.0f, 10.0f, 10.0f)), Tolva_Quat()));
        pxTrigger->SetEntityActive(true);
        m_apxTriggers.emplace_back(pxTrigger);
        return *pxTrigger;
    }
    VT& MakeTrigger(unsigned int uMask)
    {
        VT& rxTrigger = Place(new VT(m_uNextGuid++));
        rxTrigger.SetOccupierMask(uMask);
        return rxTrigger;
    }
    // The teleport alone is not enough for the kinds found through the tree: a refresh is
    // requested and carried out here at once, so that the next query sees the new position.
    static void Move(Actor& rxActor, V const& rxAt)
    {
        rxActor.TeleportTo(rxAt, Tolva_Matrix_3x3(), false);
        Actor::RequestBVHRefresh();
        Actor::UpdateBVH();
    }

    FakeWorld m_xWorld;
    std::vector<std::unique_ptr<Actor>> m_apxActors;
    std::vector<std::unique_ptr<ZT_ServerEntity_PlayerInfo>> m_apxInfos;
    std::vector<std::unique_ptr<Tolva_Entity_Server>> m_apxTriggers;
    bool m_bOldServer = false;
    // MakeTrigger counts up from here while other entities get fixed guids from 701 on. A test
    // that uses both must keep them apart: RecordsAndCreateData calls MakeTrigger once, for 700,
    // and then uses 701 to 703 itself.
    unsigned int m_uNextGuid = 700u;
};

// -------------------------------------------------------------------------
// Game volume trigger: who occupies it.

TEST_F(ZT_VolumeTriggersTest, OccupantsByMask)
{
    // The three actors are shared by all rows, so each row sets every position, the AI's health
    // and the animal anew and nothing carries over from the row before.
    Actor& rxP1 = MakePlayer(1000, kuPlayer1, 0, kxOutside);
    Actor& rxP2 = MakePlayer(1001, kuPlayer2, 1, kxOutside);
    Actor& rxAI = MakeActor(kuAI, kxOutside);
    struct Case
    {
        char const* szWhat;
        unsigned int uMask;
        bool bP1In, bP2In, bAIIn, bAIDead, bCountDead, bAnimal;
        // 999 expects nobody, and 0 expects somebody without saying who, for rows where several
        // may be found. With bit 4 the answer is 1000, the first player's info guid, instead of an
        // actor guid.
        unsigned int uOccupier;
        // The count and the occupier are separate answers. With bits 4 and 14, one of two players
        // and the animal inside, the count is 1 and the occupier still 999; with both players in,
        // the count is 2 + 1 = 3.
        int iCount;
    };
    Case const axCases[] = {
        {"default mask: an AI soldier does nothing", VT::kuDefaultMask, false, false, true, false, false, false, 999, 0},
        {"default mask: a player", VT::kuDefaultMask, false, true, true, false, false, false, kuPlayer2, 1},
        {"bits 4, 14: one of two players, an animal", (1u << 4) | (1u << 14), true, false, false, false, false, true, 999, 1},
        {"bits 4, 14: both players", (1u << 4) | (1u << 14), true, true, false, false, false, true, 1000, 3},
        {"bits 1, 4: one player is found by bit 1", (1u << 1) | (1u << 4), true, false, false, false, false, false, kuPlayer1, 1},
        {"bit 9: a living AI", 1u << 9, true, false, true, false, false, false, kuAI, 1},
        {"bit 9: a dead AI without count dead", 1u << 9, false, false, true, true, false, false, 999, 0},
        {"bit 9: a dead AI with count dead", 1u << 9, false, false, true, true, true, false, kuAI, 1},
        {"bit 2: players and AI", 1u << 2, true, true, true, false, false, false, 0, 3},
        {"bit 5: the first player only", 1u << 5, false, true, false, false, false, false, 999, 0},
        {"bit 6: the second player", 1u << 6, false, true, false, false, false, false, kuPlayer2, 1},
        {"bit 7: slot 1", 1u << 7, true, false, false, false, false, false, 999, 0},
        {"bit 8: slot 0", 1u << 8, true, false, false, false, false, false, kuPlayer1, 1},
        {"bit 10 only: never on the server", 1u << 10, true, true, true, false, false, true, 999, 0},
        {"bits above 14 are ignored", 0xFFFF8000u, true, true, true, false, false, true, 999, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Move(rxP1, rxCase.bP1In ? kxInside : kxOutside);
        Move(rxP2, rxCase.bP2In ? kxInside : kxOutside);
        Move(rxAI, rxCase.bAIIn ? kxInside : kxOutside);
        rxAI.SetHealth(rxCase.bAIDead ? 0.0f : 100.0f);
        m_xWorld.m_bAnimal = rxCase.bAnimal;
        // A new trigger for each row, so no state of an earlier evaluation can colour the result.
        // It is destroyed at the end of the row.
        VT& rxTrigger = MakeTrigger(rxCase.uMask);
        rxTrigger.SetCountDead(rxCase.bCountDead);
        if (rxCase.uOccupier == 0)
            EXPECT_NE(999u, rxTrigger.GetOccupierGuid());
        else
            EXPECT_EQ(rxCase.uOccupier, rxTrigger.GetOccupierGuid());
        EXPECT_EQ(rxCase.iCount, rxTrigger.GetNumOccupiers());
        m_apxTriggers.clear();
    }
    // A player counts at any health.
    Move(rxP1, kxInside);
    // The last row left the second player inside too, so this also expects the dead first player
    // to be reported ahead of the living second one. Count dead is not set on this trigger.
    rxP1.SetHealth(0.0f);
    EXPECT_EQ(kuPlayer1, MakeTrigger(VT::kuDefaultMask).GetOccupierGuid());
}

TEST_F(ZT_VolumeTriggersTest, AllPlayersWithoutPlayersAndOtherKinds)
{
    // "All players inside" holds trivially when there are none, so the trigger reports 1000 with a
    // count of 0. An occupier other than 999 therefore does not prove that the count is above 0.
    VT& rxTrigger = MakeTrigger(1u << 4);
    EXPECT_EQ(1000u, rxTrigger.GetOccupierGuid()) << "no players: all of them are inside";
    EXPECT_EQ(0, rxTrigger.GetNumOccupiers());

    // The animal, the squads and the last known position.
    m_xWorld.m_bAnimal = true;
    // The animal's position comes straight from the fake world, so changing it needs no tree
    // update.
    EXPECT_EQ(kuAnimal, MakeTrigger(1u << 14).GetOccupierGuid());
    m_xWorld.m_xAnimalAt = kxOutside;
    EXPECT_EQ(999u, MakeTrigger(1u << 14).GetOccupierGuid());
    VT& rxSquads = MakeTrigger((1u << 11) | (1u << 12));
    rxSquads.SetPositionSquadGuid(4242);
    EXPECT_EQ(999u, rxSquads.GetOccupierGuid()) << "no such squad";
}

// The player actor stands outside in every row, so an occupier can come only from the record. When
// the record counts, the guid reported is still that of the player's actor.
TEST_F(ZT_VolumeTriggersTest, LastKnownPositionOnlyWhenFullyDetected)
{
    MakePlayer(1000, kuPlayer1, 0, kxOutside);
    struct Case
    {
        char const* szWhat;
        bool bRecord;
        V xAt;
        float fDetection;
        unsigned int uOccupier;
    };
    Case const axCases[] = {
        {"fully detected inside", true, kxInside, 1.0f, kuPlayer1},
        {"partly detected inside", true, kxInside, 0.99f, 999},
        {"fully detected outside", true, kxOutside, 1.0f, 999},
        {"at the origin", true, V(0.0f, 0.0f, 0.0f), 1.0f, 999},
        {"no record: the origin", false, kxInside, 1.0f, 999},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        m_xWorld.m_bHasRecord = rxCase.bRecord;
        m_xWorld.m_xLKP = rxCase.xAt;
        m_xWorld.m_fDetection = rxCase.fDetection;
        EXPECT_EQ(rxCase.uOccupier, MakeTrigger(1u << 13).GetOccupierGuid());
    }
}

// The tree's kinds are left to the main thread; a dry node pool ends the
// collecting without losing a node.
TEST_F(ZT_VolumeTriggersTest, TreeKindsOnTheMainThreadAndADryPool)
{
    MakeActor(kuAI, kxInside);
    MakeActor(kuAI + 10, kxInside);
    // MakeActor does not update the tree, so without this call the two soldiers could not be
    // relied on to be found.
    Actor::UpdateBVH();
    VT& rxTree = MakeTrigger(1u << 9);
    rxTree.ThreadedUpdate();
    // The threaded pass leaves bit 9 open and ShouldTrigger settles it here, finding the soldiers.
    // The default mask below has nothing to find, as no player exists in this test.
    EXPECT_TRUE(rxTree.ShouldTrigger()) << "evaluated again on the main thread";
    VT& rxPlayers = MakeTrigger(VT::kuDefaultMask);
    rxPlayers.ThreadedUpdate();
    EXPECT_FALSE(rxPlayers.ShouldTrigger());

    // Taken before the two limited queries and compared after them: a query that runs dry must
    // still give back the nodes it did get.
    unsigned int const uNodesBefore = Actor::GetNumBVHResultsNodes();
    m_xWorld.m_iNodesLeft = 0;
    EXPECT_EQ(999u, rxTree.GetOccupierGuid()) << "nothing collected";
    m_xWorld.m_iNodesLeft = 1;
    // Two soldiers are inside, but the single node allows only one to be collected. The query
    // returns this partial count instead of failing.
    EXPECT_EQ(1, rxTree.GetNumOccupiers()) << "one collected";
    EXPECT_EQ(uNodesBefore, Actor::GetNumBVHResultsNodes());
}

TEST_F(ZT_VolumeTriggersTest, RecordsAndCreateData)
{
    VT& rxTrigger = MakeTrigger((1u << 3) | (1u << 10));
    // Three different values, so that fields read in the wrong order would show up in the copy.
    rxTrigger.SetVehicleGuid(11);
    rxTrigger.SetPositionSquadGuid(12);
    rxTrigger.SetMemberSquadGuid(13);
    rxTrigger.SetCountDead(true);
    Tolva_Chunk_Memory_Stream xOut(256);
    rxTrigger.WriteToChunkStream(xOut);

    VT& rxCopy = Place(new VT(701u));
    Tolva_Chunk_Memory_Stream xIn = View(xOut);
    ASSERT_TRUE(rxCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(rxTrigger.GetOccupierMask(), rxCopy.GetOccupierMask());
    EXPECT_EQ(11u, rxCopy.GetVehicleGuid());
    EXPECT_EQ(12u, rxCopy.GetPositionSquadGuid());
    EXPECT_EQ(13u, rxCopy.GetMemberSquadGuid());
    EXPECT_TRUE(rxCopy.GetCountDead());
    // The client-side flag is not part of what is checked after the read: it is looked at only
    // once PostLoadInitialise has run on the loaded mask.
    rxCopy.PostLoadInitialise();
    EXPECT_TRUE(rxCopy.GetFlags() & VT::kuFlagClientSide) << "bit 10 makes a client half";

    // Version 0 holds only the mask: the rest keeps its defaults.
    std::vector<unsigned char> aucOld(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition() - 13);
    // The record starts with its version, so changing the first byte is enough. The 13 bytes cut
    // off above match three 4-byte guids and one byte for count dead, which leaves the version and
    // the mask.
    aucOld[0] = 0;
    VT& rxOld = Place(new VT(702u));
    Tolva_Chunk_Memory_Stream xOld(static_cast<void const*>(aucOld.data()), static_cast<unsigned int>(aucOld.size()));
    ASSERT_TRUE(rxOld.ReadFromChunkStream(xOld));
    EXPECT_EQ(rxTrigger.GetOccupierMask(), rxOld.GetOccupierMask());
    EXPECT_EQ(999u, rxOld.GetVehicleGuid());
    EXPECT_EQ(999u, rxOld.GetMemberSquadGuid());
    EXPECT_FALSE(rxOld.GetCountDead());

    // A newer version and a cut record are refused with a console line.
    Tolva_CommandConsole_TestSupport::ClearStore();
    std::vector<unsigned char> aucNew(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    aucNew[0] = 5;
    Tolva_Chunk_Memory_Stream xNew(static_cast<void const*>(aucNew.data()), static_cast<unsigned int>(aucNew.size()));
    // One trigger takes both bad records, and the checks at the end show that neither left a value
    // behind: the mask is the default and count dead is off, although the record says otherwise.
    VT& rxFresh = Place(new VT(703u));
    EXPECT_FALSE(rxFresh.ReadFromChunkStream(xNew));
    Tolva_Chunk_Memory_Stream xCut = View(xOut, 1);
    EXPECT_FALSE(rxFresh.ReadFromChunkStream(xCut));
    // One line for each refusal. Taking the lines once after both reads works because the store
    // was cleared before the first.
    EXPECT_EQ(2u, Tolva_CommandConsole_TestSupport::TakeLines().size());
    EXPECT_EQ(VT::kuDefaultMask, rxFresh.GetOccupierMask());
    EXPECT_FALSE(rxFresh.GetCountDead());
}

// -------------------------------------------------------------------------
// Client half: tripwires.

TEST_F(ZT_VolumeTriggersTest, ClientHalfCountsTripwireEnds)
{
    struct Case
    {
        unsigned int uMask;
        V xWireEnd;
        bool bOccupied;
    };
    Case const axCases[] = {
        {1u << 10, kxInside, true},
        {1u << 10, kxOutside, false},
        {VT::kuDefaultMask, kxInside, false},
    };
    for (Case const& rxCase : axCases)
    {
        VT& rxServer = MakeTrigger(rxCase.uMask);
        // Has to follow the setting of the mask and precede the writing of the create stream, as a
        // trigger gets its client-side flag from bit 10 in this call.
        rxServer.PostLoadInitialise();
        Tolva_Chunk_Memory_Stream xOut(256);
        rxServer.WriteToClientCreateStream(xOut);
        ZT_ClientEntity_VolumeTrigger xClient(VT::kusClassID, 720u);
        Tolva_Chunk_Memory_Stream xIn = View(xOut);
        ASSERT_TRUE(xClient.ReadFromClientCreateStream(xIn));
        EXPECT_EQ(rxCase.uMask, xClient.GetOccupierMask());
        EXPECT_EQ(rxCase.uMask == (1u << 10), xClient.SendMessagesOnClient());
        // The first end is outside in every row, so the occupied row passes only if the search
        // goes on to the second end.
        m_xWorld.m_axWireEnds = {kxOutside, rxCase.xWireEnd};
        EXPECT_EQ(rxCase.bOccupied, xClient.IsVolumeOccupied());

        Tolva_CommandConsole_TestSupport::ClearStore();
        // A separate client for the cut stream, so that the failed read cannot disturb the one
        // checked above.
        ZT_ClientEntity_VolumeTrigger xCut(VT::kusClassID, 721u);
        Tolva_Chunk_Memory_Stream xShort = View(xOut, 2);
        EXPECT_FALSE(xCut.ReadFromClientCreateStream(xShort));
        EXPECT_EQ(1u, Tolva_CommandConsole_TestSupport::TakeLines().size());
        m_apxTriggers.clear();
    }
    Tolva_Message xOther{};
    xOther.usMsgID = 168;
    // A message with this id makes no client trigger; the null result is how the caller learns of
    // it.
    EXPECT_EQ(nullptr, ZT_ClientEntity_VolumeTrigger::CreateFromCreateMessage(&xOther));
}

// -------------------------------------------------------------------------
// Airlocks.

TEST_F(ZT_VolumeTriggersTest, AirlockFiresOnceWithEveryPlayerInside)
{
    auto& rxAirlock = Place(static_cast<ZT_ServerEntity_Airlock*>(ZT_ServerEntity_Airlock::Create(730u)));
    // The opposite of bit 4 on the game trigger, which counts as filled when there are no players:
    // an airlock without player actors must not fire.
    rxAirlock.Update();
    EXPECT_FALSE(rxAirlock.HasTriggered()) << "no player actors: never";

    Actor& rxP1 = MakePlayer(1000, kuPlayer1, 0, kxInside);
    Actor& rxP2 = MakePlayer(1001, kuPlayer2, 1, kxOutside);
    rxAirlock.Update();
    EXPECT_FALSE(rxAirlock.HasTriggered()) << "one of two inside";
    // Tracking works independently of firing: the player inside is given the airlock's guid while
    // the airlock still waits for the other one.
    EXPECT_EQ(730u, rxP1.GetCurrentVolumeGuid());
    EXPECT_EQ(999u, rxP2.GetCurrentVolumeGuid());

    Move(rxP2, kxInside);
    rxAirlock.Update();
    EXPECT_TRUE(rxAirlock.HasTriggered());
    EXPECT_TRUE(rxAirlock.IsTriggered());
    Move(rxP1, kxOutside);
    Move(rxP2, kxOutside);
    // Update still has work to do after the airlock has fired: it is what resets the current
    // volume of the players who have left to 999.
    rxAirlock.Update();
    EXPECT_EQ(999u, rxP1.GetCurrentVolumeGuid());
    EXPECT_FALSE(rxAirlock.ShouldTrigger()) << "never again";
    EXPECT_EQ(999u, rxAirlock.GetOccupierGuid());
    EXPECT_EQ(0, rxAirlock.GetNumOccupiers());

    // A client made now sees the direction reversed.
    Tolva_Chunk_Memory_Stream xOut(256);
    rxAirlock.WriteToClientCreateStream(xOut);
    // The create stream carries the fact that the airlock has fired, so the client starts out with
    // its direction turned from +z to -z.
    ZT_ClientEntity_Airlock xLate(731u);
    Tolva_Chunk_Memory_Stream xIn = View(xOut);
    ASSERT_TRUE(xLate.ReadFromClientCreateStream(xIn));
    EXPECT_TRUE(xLate.HasTriggered());
    EXPECT_FLOAT_EQ(-1.0f, xLate.GetPassDirection().z);
    // A second reversal would turn -1 back to +1, so a client that already counts as fired must
    // ignore the trigger.
    xLate.OnTrigger();
    EXPECT_FLOAT_EQ(-1.0f, xLate.GetPassDirection().z) << "reversed once only";

    // A client made before sees the reversal on message 5.
    ZT_ClientEntity_Airlock xEarly(732u);
    xEarly.OnTrigger();
    EXPECT_FLOAT_EQ(-1.0f, xEarly.GetPassDirection().z);
}

// What the actors and the move tests read of the airlocks: a spawn point
// inside a server airlock is pushed 5 back against its direction; the move
// tests see each client airlock's volume, its direction and whether it is
// active.
TEST_F(ZT_VolumeTriggersTest, ActorsAndMoveTestsSeeTheAirlocks)
{
    auto& rxAirlock = Place(new ZT_ServerEntity_Airlock(745u));
    rxAirlock.SetPassDirection(V(1.0f, 0.0f, 0.0f));
    struct Case
    {
        V xFrom;
        V xTo;
    };
    Case const axCases[] = {
        {V(3.0f, 5.0f, 5.0f), V(-2.0f, 5.0f, 5.0f)},
        {kxOutside, kxOutside},
    };
    ZT_ServerActor_DeathNeighbours& rxDeath = ZT_ServerActor_DeathNeighbours::Get();
    for (Case const& rxCase : axCases)
    {
        V xPoint = rxCase.xFrom;
        // Changes the point in place, and leaves a point outside every airlock as it was.
        rxDeath.PushOutOfAirlocks(xPoint);
        EXPECT_FLOAT_EQ(rxCase.xTo.x, xPoint.x);
        EXPECT_FLOAT_EQ(rxCase.xTo.z, xPoint.z);
    }

    Tolva_Chunk_Memory_Stream xOut(256);
    rxAirlock.WriteToClientCreateStream(xOut);
    ZT_ClientEntity_Airlock xClient(746u);
    Tolva_Chunk_Memory_Stream xIn = View(xOut);
    ASSERT_TRUE(xClient.ReadFromClientCreateStream(xIn));
    // This client is made by hand, not by its server half, so the test has to switch it on itself.
    xClient.SetEntityActive(true);
    std::vector<ZT_Actor_MoveTestsHandler_Probes::Airlock> axSeen;
    ZT_Actor_MoveTestsHandler_EngineProbes::GetDefault().GetAirlocks(axSeen);
    ASSERT_EQ(1u, axSeen.size());
    EXPECT_TRUE(axSeen[0].bActive);
    // The probes hand out the address of the client's own volume group, so an entry must not be
    // used after that client is gone.
    EXPECT_EQ(&xClient.GetVolumeGroup(), axSeen[0].pxVolume);
    EXPECT_FLOAT_EQ(1.0f, axSeen[0].xNormal.x);
    xClient.OnTrigger();
    xClient.SetEntityActive(false);
    ZT_Actor_MoveTestsHandler_EngineProbes::GetDefault().GetAirlocks(axSeen);
    // Still one entry after a second call with the same vector: the list is replaced, not added
    // to. A switched-off airlock stays in it and is told apart only by its flag.
    ASSERT_EQ(1u, axSeen.size());
    EXPECT_FALSE(axSeen[0].bActive);
    EXPECT_FLOAT_EQ(-1.0f, axSeen[0].xNormal.x) << "reversed once fired";
}

// The player's movement input reads the client airlocks: inside the volume
// (x 0 to 10, passed along +x) within 0.75 of its +x side the stick is
// pushed back out along -x; 0.75 or 2.75 further along the stick's
// direction it approaches (sliding along the wall when it meets it at a
// slant) or walks; deeper in it only stops a sprint. An
// airlock exempting the second player is no barrier to the player in slot
// 1; an inactive one is none; it is locked until disabled or fired.
TEST_F(ZT_VolumeTriggersTest, TheInputHandlersAirlocksAreTheClientAirlocks)
{
    auto& rxAirlock = Place(new ZT_ServerEntity_Airlock(750u));
    rxAirlock.SetPassDirection(V(1.0f, 0.0f, 0.0f));
    rxAirlock.SetSecondPlayerExempt(true);
    Tolva_Chunk_Memory_Stream xOut(256);
    rxAirlock.WriteToClientCreateStream(xOut);
    ZT_ClientEntity_Airlock xClient(751u);
    Tolva_Chunk_Memory_Stream xIn = View(xOut);
    ASSERT_TRUE(xClient.ReadFromClientCreateStream(xIn));
    xClient.SetEntityActive(true);
    // The player infos must exist before the actor is tied to one by guid, as the exemption
    // depends on the index of the player's info.
    ZT_ClientEntity_PlayerInfo xFirst(1000), xSecond(1001);
    ZT_ClientEntity_Actor xPlayer(ZT_ClientEntity_Actor::kusClassID, 752u);
    xPlayer.MakePlayer(1000);
    ZT_Actor_InputHandler_Neighbours& rxN = ZT_Actor_InputHandler_Neighbours::Get();
    struct Case
    {
        V xProbe;
        V xDirection;
        // 0 no airlock, 1 pushed back, 2 approaching, 3 walking, 4 only no sprint.
        unsigned int uKind;
    };
    V const xForward(1.0f, 0.0f, 0.0f);
    // The barrier begins at 10 - 0.75 = 9.25. From 8.75, 0.75 further is 9.5, past it, so kind 2.
    // From 7.0 that gives only 7.75, but 2.75 further is 9.75, so kind 3. From 5.0 even 2.75
    // reaches just 7.75, so kind 4. At 0.5 heading along -x it is 4 as well, since only the +x
    // side holds.
    Case const axCases[] = {
        {V(9.5f, 5.0f, 5.0f), xForward, 1},          {V(8.75f, 5.0f, 5.0f), xForward, 2},
        {V(7.0f, 5.0f, 5.0f), xForward, 3},          {V(5.0f, 5.0f, 5.0f), xForward, 4},
        {V(0.5f, 5.0f, 5.0f), V(-1.0f, 0.0f, 0.0f), 4}, {kxOutside, xForward, 0},
    };
    for (Case const& c : axCases)
    {
        // Both outputs are reset for each row, so a result left over from the row before cannot
        // satisfy the checks.
        V xPush(0.0f, 0.0f, 0.0f);
        bool bLocked = false;
        EXPECT_EQ(c.uKind, rxN.TestAirlocks(&xPlayer, c.xProbe, c.xDirection, xPush, bLocked)) << c.xProbe.x;
        if (c.uKind == 1)
        {
            EXPECT_NEAR(-1.0f, xPush.x, 1e-5f);
            EXPECT_NEAR(0.0f, xPush.z, 1e-5f);
        }
        else
            EXPECT_EQ(0.0f, xPush.x * xPush.x + xPush.z * xPush.z) << "head-on: no slide";
        EXPECT_EQ(c.uKind != 0, bLocked) << c.xProbe.x;
    }
    // Approaching at a slant slides along the wall.
    V xPush;
    bool bLocked = false;
    // 9.0 lies short of 9.25, but 0.75 along the stick adds 0.45 in x and reaches 9.45. The push
    // is the stick's direction with its x part removed, (0, 0, 0.8), and is not scaled back to
    // length 1.
    EXPECT_EQ(2u, rxN.TestAirlocks(&xPlayer, V(9.0f, 5.0f, 5.0f), V(0.6f, 0.0f, 0.8f), xPush, bLocked));
    EXPECT_NEAR(0.0f, xPush.x, 1e-5f);
    EXPECT_NEAR(0.8f, xPush.z, 1e-5f);
    // Confirms that 1001 really has index 1; otherwise the exemption check below would be testing
    // the wrong player.
    ASSERT_EQ(1, ZT_ClientEntity_PlayerInfo::GetPlayerIndexByGuid(1001));
    xPlayer.MakePlayer(1001);
    EXPECT_EQ(0u, rxN.TestAirlocks(&xPlayer, V(9.5f, 5.0f, 5.0f), xForward, xPush, bLocked)) << "exempt";
    // Back to the player who is not exempt, so that the results below come from the airlock's own
    // state.
    xPlayer.MakePlayer(1000);
    xClient.OnTrigger();   // now passed along -x: the -x side holds
    // 0.5 is within 0.75 of the -x side, so the push is now along +x. It comes from the position
    // alone, even though the stick already points away from that side. Firing ends the lock but
    // not the barrier.
    EXPECT_EQ(1u, rxN.TestAirlocks(&xPlayer, V(0.5f, 5.0f, 5.0f), xForward, xPush, bLocked));
    EXPECT_NEAR(1.0f, xPush.x, 1e-5f);
    EXPECT_FALSE(bLocked) << "fired";
    xClient.SetEntityActive(false);
    EXPECT_EQ(0u, rxN.TestAirlocks(&xPlayer, V(0.5f, 5.0f, 5.0f), xForward, xPush, bLocked)) << "inactive";
}

TEST_F(ZT_VolumeTriggersTest, AirlockRecords)
{
    auto& rxAirlock = Place(new ZT_ServerEntity_Airlock(740u));
    rxAirlock.SetPassDirection(V(1.0f, 0.0f, 0.0f));
    // Disabled on and tracking off are the reverse of a new airlock's defaults, checked on rxFresh
    // below, so a field missed by the read would show.
    rxAirlock.SetDisabled(true);
    rxAirlock.SetSecondPlayerExempt(true);
    rxAirlock.SetTrackPlayers(false);
    Tolva_Chunk_Memory_Stream xOut(256);
    rxAirlock.WriteToChunkStream(xOut);
    auto& rxCopy = Place(new ZT_ServerEntity_Airlock(741u));
    Tolva_Chunk_Memory_Stream xIn = View(xOut);
    ASSERT_TRUE(rxCopy.ReadFromChunkStream(xIn));
    EXPECT_FLOAT_EQ(1.0f, rxCopy.GetPassDirection().x);
    EXPECT_TRUE(rxCopy.IsDisabled());
    EXPECT_TRUE(rxCopy.IsSecondPlayerExempt());
    EXPECT_FALSE(rxCopy.GetTrackPlayers());

    Tolva_CommandConsole_TestSupport::ClearStore();
    std::vector<unsigned char> aucNew(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    // Versions are counted per class: the airlock must refuse 4, as the timelapse must refuse 1.
    aucNew[0] = 4;
    Tolva_Chunk_Memory_Stream xNew(static_cast<void const*>(aucNew.data()), static_cast<unsigned int>(aucNew.size()));
    auto& rxFresh = Place(new ZT_ServerEntity_Airlock(742u));
    EXPECT_FALSE(rxFresh.ReadFromChunkStream(xNew));
    Tolva_Chunk_Memory_Stream xCut = View(xOut, 1);
    EXPECT_FALSE(rxFresh.ReadFromChunkStream(xCut));
    EXPECT_EQ(2u, Tolva_CommandConsole_TestSupport::TakeLines().size());
    EXPECT_FALSE(rxFresh.IsDisabled());
    EXPECT_TRUE(rxFresh.GetTrackPlayers());
}

// -------------------------------------------------------------------------
// Volume timelapse.

TEST_F(ZT_VolumeTriggersTest, TimelapseCountsPlayersAndNeverFires)
{
    auto& rxTimelapse = Place(new ZT_ServerEntity_VolumeTimelapse(750u));
    // On the game trigger these bits would take in the AI and the animal as well. The timelapse
    // keeps the mask but does not use it to choose occupants.
    rxTimelapse.SetOccupierMask((1u << 2) | (1u << 9) | (1u << 14));
    EXPECT_EQ(VT::kuFlagDeactivateAfterUnTrigger, rxTimelapse.GetFlags());
    Actor& rxP1 = MakePlayer(1000, kuPlayer1, 0, kxInside);
    MakePlayer(1001, kuPlayer2, 1, kxInside);
    MakeActor(kuAI, kxInside);
    m_xWorld.m_bAnimal = true;
    // Puts the AI into the tree, so that its absence from the count is owed to the timelapse and
    // not to a stale tree.
    Actor::UpdateBVH();
    EXPECT_NE(999u, rxTimelapse.GetOccupierGuid());
    EXPECT_EQ(2, rxTimelapse.GetNumOccupiers()) << "the AI and the animal never count";
    // Several rounds of the threaded and the main update, with two players inside throughout, so
    // that a delayed firing would show too.
    for (int i = 0; i < 3; ++i)
    {
        rxTimelapse.ThreadedUpdate();
        rxTimelapse.Update();
    }
    EXPECT_FALSE(rxTimelapse.IsTriggered());
    Move(rxP1, kxOutside);
    EXPECT_EQ(1, rxTimelapse.GetNumOccupiers());

    Tolva_Chunk_Memory_Stream xOut(256);
    rxTimelapse.WriteToChunkStream(xOut);
    auto& rxCopy = Place(new ZT_ServerEntity_VolumeTimelapse(751u));
    Tolva_Chunk_Memory_Stream xIn = View(xOut);
    ASSERT_TRUE(rxCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(rxTimelapse.GetOccupierMask(), rxCopy.GetOccupierMask()) << "saved, though unused";
    std::vector<unsigned char> aucNew(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    aucNew[0] = 1;
    Tolva_Chunk_Memory_Stream xNew(static_cast<void const*>(aucNew.data()), static_cast<unsigned int>(aucNew.size()));
    Tolva_CommandConsole_TestSupport::ClearStore();
    EXPECT_FALSE(rxCopy.ReadFromChunkStream(xNew));
    EXPECT_EQ(1u, Tolva_CommandConsole_TestSupport::TakeLines().size());
}

// The game's classes stand in for the engine's volume trigger.
TEST_F(ZT_VolumeTriggersTest, RegisteredClasses)
{
    // The fixture does not set up the registry, so a test that needs it initialises it first and
    // resets it at the end.
    Tolva_EntityClass_Registry::Initialise();
    for (unsigned short usClass : {VT::kusClassID, ZT_ServerEntity_Airlock::kusClassID, ZT_ServerEntity_VolumeTimelapse::kusClassID})
    {
        SCOPED_TRACE(usClass);
        Tolva_EntityClass_Registration_Server const* const pxServer = Tolva_EntityClass_Registry::GetServerRegistration(usClass);
        Tolva_EntityClass_Registration_Client const* const pxClient = Tolva_EntityClass_Registry::GetClientRegistration(usClass);
        ASSERT_TRUE(pxServer && pxServer->pfnCreate);
        ASSERT_TRUE(pxClient && pxClient->pfnCreateFromCreateMessage);
        // Deleted at the end of each round, which lets all three classes use guid 760 in turn.
        std::unique_ptr<Tolva_Entity_Server> pxEntity(pxServer->pfnCreate(760u));
        EXPECT_NE(nullptr, dynamic_cast<Tolva_ServerEntity_VolumeTrigger*>(pxEntity.get()));
        EXPECT_EQ(usClass, pxEntity->GetClassID());
    }
    Tolva_EntityClass_Registry::Reset();
}

// Switched on, each server half makes its client half through the class
// registry when it has one: always the airlock and the timelapse, the game
// trigger only with bit 10. The airlock's firing reaches its client half.
TEST_F(ZT_VolumeTriggersTest, ClientHalvesFromTheServer)
{
    Tolva_EntityClass_Registry::Initialise();
    struct Case
    {
        unsigned short usClass;
        unsigned int uMask;
        bool bClientHalf;
    };
    Case const axCases[] = {
        {VT::kusClassID, VT::kuDefaultMask, false},
        {VT::kusClassID, 1u << 10, true},
        {ZT_ServerEntity_Airlock::kusClassID, 0, true},
        {ZT_ServerEntity_VolumeTimelapse::kusClassID, VT::kuDefaultMask, true},
    };
    // The guids follow the order of the rows, 770 to 773, and the airlock is looked up below as
    // 772. A row added above it would shift that number.
    unsigned int uGuid = 770u;
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(uGuid);
        auto* const pxTrigger = dynamic_cast<Tolva_ServerEntity_VolumeTrigger*>(
            Tolva_EntityClass_Registry::GetServerRegistration(rxCase.usClass)->pfnCreate(uGuid));
        ASSERT_NE(nullptr, pxTrigger);
        Place(pxTrigger);
        // The mask must be in place before PostLoadInitialise, which derives the client-side flag
        // from it. Entities that are not the game trigger skip this step.
        if (auto* const pxGame = dynamic_cast<VT*>(pxTrigger))
            pxGame->SetOccupierMask(rxCase.uMask);
        pxTrigger->PostLoadInitialise();
        // Place switched the trigger on before its mask and flags were ready. The client half is
        // made on switching on, so it is switched off and on again.
        pxTrigger->SetEntityActive(false);
        pxTrigger->SetEntityActive(true);
        EXPECT_EQ(rxCase.bClientHalf, Tolva_Entity_Client::s_xList.FindEntity(uGuid, true) != nullptr);
        ++uGuid;
    }
    MakePlayer(1000, kuPlayer1, 0, kxInside);
    auto* const pxAirlock = ZT_ServerEntity_Airlock::GetList().FindEntity(772u, true);
    ASSERT_NE(nullptr, pxAirlock);
    // The only player is inside, so this one update fires the airlock and sends the message to its
    // client half.
    pxAirlock->Update();
    ZT_ClientEntity_Airlock const* const pxClient = ZT_ClientEntity_Airlock::GetList().FindEntity(772u, true);
    ASSERT_NE(nullptr, pxClient);
    EXPECT_TRUE(pxClient->HasTriggered()) << "message 5";
    EXPECT_FLOAT_EQ(-1.0f, pxClient->GetPassDirection().z);
    // The fixture does not own the client halves, so they are deleted here by guid. The first row
    // made none: the lookup gives null, and deleting null does nothing.
    for (unsigned int u = 770u; u < uGuid; ++u)
        delete Tolva_Entity_Client::s_xList.FindEntity(u, true);
    // The server halves go while the registry is still set up, instead of waiting for TearDown.
    m_apxTriggers.clear();
    Tolva_EntityClass_Registry::Reset();
}

// A body larger than the volume counts by its box, its position outside.
TEST_F(ZT_VolumeTriggersTest, ABodyCountsByItsBox)
{
    // Outlives the body, which keeps a pointer to its shape.
    static Tolva_Collision_Box const s_xBox(-5.0f, 5.0f, -5.0f, 5.0f, -5.0f, 5.0f);
    Actor& rxAI = MakeActor(kuAI, kxOutside);
    rxAI.SetPhysicsObject(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
    rxAI.GetPhysicsObject()->SetCollisionObject(&s_xBox, false);
    VT& rxTrigger = MakeTrigger(1u << 9);
    // The box reaches 5 to either side, so at 14 it spans 9 to 19 and overlaps the volume, which
    // ends at 10. At 16 it spans 11 to 21 and misses it. The change comes at 15.
    for (float fX : {14.0f, 16.0f})
    {
        Move(rxAI, V(fX, 5.0f, 5.0f));
        // Makes sure that the position alone would not count, so that a hit can come only from the
        // box.
        ASSERT_FALSE(rxTrigger.Contains(rxAI.GetPosition()));
        EXPECT_EQ(fX < 15.0f ? kuAI : 999u, rxTrigger.GetOccupierGuid()) << fX;
    }
    rxAI.SetPhysicsObject(nullptr);
}

} // namespace zt_volumetriggers_test
