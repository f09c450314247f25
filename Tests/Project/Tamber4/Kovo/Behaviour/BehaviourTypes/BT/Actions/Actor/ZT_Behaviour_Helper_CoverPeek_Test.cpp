/*
 * Tests the helper that lets a soldier hold a cover point, peek out of it and return. Registering
 * at a cover point marks nearby cover as held by the soldier's side; its emerge points give the
 * allowed directions, PeekOut starts a timed peek, UpdatePeekTime says when a phase has run out,
 * and PeekIn leads back into cover over several calls. Most tests use real actors, cover points
 * and brains, with the clock set by hand; the record tests use bare helpers. Locks, the proxy
 * table, the node tree and the clock are shared by the process, so the fixture resets them around
 * each test.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"

#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_Coverpoint.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_AIHookNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_DeathNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ServerEntity_Actor.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_BTA_FireWeapon.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_PassiveSniping_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Rescue_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Strafe_Neighbours.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Project/Tamber4/Kovo/Core/ZT_Collection_ProxyEntityTable.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/LoadAndSave/Tolva_LoadAndSaveTestSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_Handler.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace zt_behaviour_helper_coverpeek_test
{
using Peek = ZT_Behaviour_Helper_CoverPeek;
using Bytes = std::vector<unsigned char>;
constexpr unsigned int kuAxis = ZT_ServerNode_Coverpoint::kuAxisAllegiance;
constexpr unsigned int kuAllied = ZT_ServerNode_Coverpoint::kuAlliedAllegiance;

Bytes Written(Peek const& rxPeek)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    rxPeek.WriteToChunkStream(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

bool ReadInto(Peek& rxPeek, Bytes const& rxBytes)
{
    // Only the reader's own answer is returned; bytes left over in the stream are not looked at.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    return rxPeek.ReadFromChunkStream(xIn);
}

template <class T>
void Append(Bytes& rxBytes, T const& xValue)
{
    // The value goes in as raw memory, so unsigned ints and floats take four bytes each in the
    // machine's byte order. Flags saved as single bytes are pushed separately by the callers.
    unsigned char const* const puc = reinterpret_cast<unsigned char const*>(&xValue);
    rxBytes.insert(rxBytes.end(), puc, puc + sizeof(T));
}

std::vector<ZT_PEEK_STATE> States(Peek const& rxPeek)
{
    // Copied into a vector so that the order as well as the content can be compared in a single
    // check.
    std::vector<ZT_PEEK_STATE> aeStates;
    for (unsigned int u = 0; u < rxPeek.allowedStates.GetCount(); ++u)
        aeStates.push_back(rxPeek.allowedStates[u]);
    return aeStates;
}

// An offset from the cover point whose direction lies exactly fSide along
// its right axis (the stored orientation is not exactly the one given), or
// zero when no float offset near it does.
Tolva_Vector_3 SideOffset(Tolva_ServerNode_Coverpoint const& rxCover, float fSide)
{
    Tolva_Matrix_3x3 xOrientation;
    rxCover.GetOrientation(xOrientation);
    Tolva_Vector_3 const xRight = xOrientation.GetColumn(0);
    // Gives the start vector unit length up to rounding: for 0.342 the forward part is about 0.94,
    // so the normalised direction begins very close to the wanted side value.
    Tolva_Vector_3 const xAhead = xOrientation.GetColumn(2) * std::sqrt(1.0f - fSide * fSide);
    float fAcross = fSide;
    // Rounding in the normalisation can land just beside fSide, so the sideways part moves by one
    // representable float at a time until the dot product matches exactly. The bound ends the
    // search when the steps jump over the value.
    for (int i = 0; i < 4096; ++i)
    {
        Tolva_Vector_3 const xOffset = xRight * fAcross + xAhead;
        float const fGot = xOffset.GetNormalised().Dot(xRight);
        if (fGot == fSide)
            return xOffset;
        fAcross = std::nextafter(fAcross, fGot < fSide ? 2.0f : -2.0f);
    }
    // The zero vector says that no match was found. Callers have to check for it, since it has no
    // direction to test with.
    return {};
}

class ZT_CoverPeekTest : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void SetUp() override
    {
        LocalServerWithPhysics::SetUp();
        // Locks are shared by the process, so one left by an earlier test could block a sidestep
        // here.
        ZT_LockSpace::Reset();
        // A start other than 0 matters because a peekInStartTime of 0 is what the helper shows
        // when no return into cover is under way.
        Tolva_TimersTestAccess::SetLocalScaledTime(100.0f);
    }
    void TearDown() override
    {
        // The order matters: clients hold plain pointers to the handlers, so they go first, and
        // actors go before the cover points because a brain's end releases the cover its helper
        // still holds.
        m_apxClients.clear();
        m_apxHandlers.clear();
        m_apxActors.clear();
        m_apxCovers.clear();
        // Done once the cover points are destroyed, so the tree does not keep nodes that no longer
        // exist.
        Tolva_ServerEntity_Node::ResetKDTree();
        ZT_ServerEntity_Actor::ResetBVH();
        ZT_LockSpace::Reset();
        // Some tests install a threat source of their own; taking it out here also covers a test
        // that stopped early at a failed ASSERT.
        Kovo_Project_BrainNeighbours::Install(nullptr);
        ZT_Collection_ProxyEntityTable::Get().Reset();
        Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
        LocalServerWithPhysics::TearDown();
    }
    ZT_ServerEntity_Actor& Actor(unsigned int uGuid, Tolva_Vector_3 const& rxAt, unsigned int uAllegiance = kuAxis)
    {
        m_apxActors.emplace_back(ZT_ServerEntity_Actor::Create(uGuid));
        // A cast to a reference throws if Create made another type. The reference stays good while
        // more actors are added, because the vector moves only the owning pointers.
        auto& rxActor = dynamic_cast<ZT_ServerEntity_Actor&>(*m_apxActors.back());
        rxActor.SetEntityActive(true);
        rxActor.SetAllegiance(uAllegiance);
        rxActor.TeleportTo(rxAt, Tolva_Matrix_3x3(), false);
        return rxActor;
    }
    // A client half whose layers are in their wanted state.
    void Client(unsigned int uGuid)
    {
        m_apxHandlers.push_back(std::make_unique<Tolva_Animation_Layer_Handler>());
        m_apxClients.push_back(std::make_unique<ZT_ClientEntity_Actor>(ZT_ServerEntity_Actor::kusClassID, uGuid));
        // The client receives a plain pointer and m_apxHandlers keeps the ownership, so a handler
        // has to live at least as long as its client.
        m_apxClients.back()->SetLayerHandler(m_apxHandlers.back().get());
    }
    // A high cover point facing +z (its right axis +x); the node tree is
    // rebuilt with it.
    ZT_ServerNode_Coverpoint& Cover(unsigned int uGuid, Tolva_Vector_3 const& rxAt)
    {
        m_apxCovers.push_back(std::make_unique<ZT_ServerNode_Coverpoint>(ZT_ServerNode_Coverpoint::kusClassID, uGuid));
        m_apxCovers.back()->SetPosition(rxAt);
        m_apxCovers.back()->SetOrientation(Tolva_Quat());
        // Building after each new point lets one test create several and have searches by distance
        // find them all.
        Tolva_ServerEntity_Node::BuildKDTree();
        return *m_apxCovers.back();
    }
    static Peek& PeekOf(ZT_ServerEntity_Actor& rxActor) { return rxActor.GetProjectBrain()->GetCoverPeekHelper(); }

    std::vector<std::unique_ptr<ZT_ServerNode_Coverpoint>> m_apxCovers;
    std::vector<std::unique_ptr<Tolva_Entity_Server>> m_apxActors;
    std::vector<std::unique_ptr<ZT_ClientEntity_Actor>> m_apxClients;
    std::vector<std::unique_ptr<Tolva_Animation_Layer_Handler>> m_apxHandlers;
};

// ---- Registration and the sides' counters ----------------------------------------------

TEST_F(ZT_CoverPeekTest, ARegistrationHoldsCoverWithin20MetresForItsSideUntilReleased)
{
    ZT_ServerNode_Coverpoint& rxOwn = Cover(8040u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    ZT_ServerNode_Coverpoint& rxNear = Cover(8041u, Tolva_Vector_3(19.9f, 0.0f, 0.0f));
    ZT_ServerNode_Coverpoint& rxEdge = Cover(8042u, Tolva_Vector_3(0.0f, 0.0f, 20.0f));
    ZT_ServerNode_Coverpoint& rxFar = Cover(8043u, Tolva_Vector_3(-20.1f, 0.0f, 0.0f));
    // Standing 0.5 m off the cover point makes the actor's position distinguishable from the cover
    // point's in the peek point check further down.
    ZT_ServerEntity_Actor& rxAxis = Actor(8050u, Tolva_Vector_3(0.0f, 0.0f, 0.5f));
    ZT_ServerEntity_Actor& rxAllied = Actor(8051u, Tolva_Vector_3(-20.0f, 0.0f, 0.0f), kuAllied);
    Peek& rxPeek = PeekOf(rxAxis);
    EXPECT_EQ(rxPeek.actorGuid, 8050u) << "the brain makes its helper for its owner";
    EXPECT_EQ(rxPeek.coverpointGuid, 999u);

    // 999 is the value for no cover point. A guid that names none must leave it as it was rather
    // than be stored.
    rxPeek.RegisterUsingCoverpoint(9999u);
    EXPECT_EQ(rxPeek.coverpointGuid, 999u) << "no such cover point: nothing changes";
    rxPeek.RegisterUsingCoverpoint(8040u);
    EXPECT_EQ(rxPeek.GetCoverpoint(), &rxOwn);
    EXPECT_TRUE(rxOwn.IsOccupied());
    struct Case
    {
        ZT_ServerNode_Coverpoint const* pxCover;
        int iAxis;
        bool bAlliedMay;
    };
    // Distances from the registered point are 0, 19.9, 20 and 20.1 m, so the limit is inclusive. A
    // held point shuts out the other side but stays usable for the holder's own.
    Case const axHeld[] = {{&rxOwn, 1, false}, {&rxNear, 1, false}, {&rxEdge, 1, false}, {&rxFar, 0, true}};
    for (Case const& rxCase : axHeld)
    {
        EXPECT_EQ(rxCase.pxCover->GetAxisUserCount(), rxCase.iAxis) << rxCase.pxCover->GetGuid();
        EXPECT_EQ(rxCase.pxCover->CanUse(kuAllied), rxCase.bAlliedMay) << rxCase.pxCover->GetGuid();
        EXPECT_TRUE(rxCase.pxCover->CanUse(kuAxis)) << rxCase.pxCover->GetGuid();
    }
    Tolva_Vector_3 xAt;
    Tolva_Matrix_3x3 xOrientation;
    EXPECT_TRUE(ZT_ServerActor_AIHookNeighbours::Get().GetCoverPeekPoint(rxAxis, xAt, xOrientation));
    // The point returned is the cover point's own, at z = 0, and not the soldier's position at
    // 0.5.
    EXPECT_EQ(xAt.z, 0.0f);

    // The other side takes the far one; the first side's death lets its
    // cover go, the other's removal its own.
    PeekOf(rxAllied).RegisterUsingCoverpoint(8043u);
    EXPECT_EQ(rxFar.GetAlliedUserCount(), 1);
    EXPECT_EQ(rxNear.GetAlliedUserCount(), 0) << "40 m away";
    // Death has to undo the counts on the neighbouring points too, not only the occupied one, or
    // the other side would stay shut out of them.
    ZT_ServerActor_DeathNeighbours::Get().ResetCoverPeek(rxAxis);
    EXPECT_EQ(rxPeek.coverpointGuid, 999u);
    EXPECT_FALSE(rxOwn.IsOccupied());
    for (Case const& rxCase : axHeld)
        EXPECT_EQ(rxCase.pxCover->GetAxisUserCount(), 0) << rxCase.pxCover->GetGuid();
    EXPECT_FALSE(ZT_ServerActor_AIHookNeighbours::Get().GetCoverPeekPoint(rxAxis, xAt, xOrientation));
    // The allied actor was created last, so this destroys it along with its brain; rxAllied must
    // not be used after this line.
    m_apxActors.pop_back();
    EXPECT_EQ(rxFar.GetAlliedUserCount(), 0) << "the brain's end releases the helper's cover";
    EXPECT_FALSE(rxFar.IsOccupied());
}

TEST_F(ZT_CoverPeekTest, AtTheCoverPointWithinOneMetreInclusive)
{
    Cover(8040u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    struct Case
    {
        Tolva_Vector_3 xAt;
        bool bRegistered;
        bool bAt;
    };
    // A distance of exactly 1 m still counts as being there and 1.01 does not. The last case
    // stands right on the point without having registered, which is not enough.
    Case const axCases[] = {
        {{1.0f, 0.0f, 0.0f}, true, true},
        {{0.0f, 0.0f, -0.5f}, true, true},
        {{1.01f, 0.0f, 0.0f}, true, false},
        {{0.0f, 0.0f, 0.0f}, false, false},
    };
    unsigned int uGuid = 8050u;
    for (Case const& rxCase : axCases)
    {
        ZT_ServerEntity_Actor& rxActor = Actor(uGuid++, rxCase.xAt);
        if (rxCase.bRegistered)
            PeekOf(rxActor).RegisterUsingCoverpoint(8040u);
        EXPECT_EQ(PeekOf(rxActor).IsAtCoverpoint(), rxCase.bAt) << rxCase.xAt.x << ", " << rxCase.xAt.z;
        // What the client update and the weapon carriage read of it.
        ZT_Actor_Neighbours::BrainView xView;
        ZT_Actor_Neighbours::FillBrainView(*rxActor.GetProjectBrain(), nullptr, 0, xView);
        // Holding and being there are separate facts: at 1.01 m the soldier still holds the point
        // but is not at it.
        EXPECT_EQ(xView.bHoldsCoverPoint, rxCase.bRegistered);
        EXPECT_EQ(xView.bAtCoverPoint, rxCase.bAt);
        ZT_ServerActor_FrameNeighbours::CarriageFacts xCarriage;
        ZT_ServerActor_FrameNeighbours::Get().GetCarriageFacts(rxActor, xCarriage);
        EXPECT_EQ(xCarriage.bAtCoverNode, rxCase.bAt);
        // Frees the cover point again, so the next case's actor registers at one that nobody else
        // is using.
        PeekOf(rxActor).Reset();
    }
}

// ---- Peek directions ----------------------------------------------------------------------

TEST_F(ZT_CoverPeekTest, EmergePointsGiveTheSidesAndLowCoverPeeksOverLast)
{
    ZT_ServerNode_Coverpoint& rxCover = Cover(8040u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    ZT_ServerEntity_Actor& rxActor = Actor(8050u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    Peek& rxPeek = PeekOf(rxActor);
    rxPeek.RegisterUsingCoverpoint(8040u);
    // Completes a unit vector for a side part of 0.342, about 0.94. With 0.36 in place of 0.342
    // the normalised side part is about 0.358, just over the limit.
    float const fAhead = std::sqrt(1.0f - 0.342f * 0.342f);
    Tolva_Vector_3 const xEdgeRight = SideOffset(rxCover, 0.342f);
    Tolva_Vector_3 const xEdgeLeft = SideOffset(rxCover, -0.342f);
    // A zero offset would mean that no exact edge value was found, and the case that needs it
    // would then prove nothing.
    ASSERT_NE(xEdgeRight.MagnitudeSqd(), 0.0f);
    ASSERT_NE(xEdgeLeft.MagnitudeSqd(), 0.0f);
    struct Case
    {
        char const* szName;
        std::vector<Tolva_Vector_3> axEmerge; // from the cover point
        bool bLow;
        std::vector<ZT_PEEK_STATE> aeStates;
    };
    // Directions follow the order of the emerge points: beyond +0.342 along the right axis is
    // right, below -0.342 is left, and anything between adds none. Over is added last for low
    // cover, so a list already full with three loses it.
    Case const axCases[] = {
        {"two straight ahead, high cover", {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 2.0f}}, false, {}},
        {"0.342 along the right axis adds nothing", {xEdgeRight, xEdgeLeft}, false, {}},
        {"just past either side", {{0.36f, 0.0f, fAhead}, {-0.36f, 0.0f, -fAhead}}, false, {PEEK_STATE_RIGHT, PEEK_STATE_LEFT}},
        {"low cover ends with over", {{-3.0f, 0.0f, 0.0f}}, true, {PEEK_STATE_LEFT, PEEK_STATE_OVER}},
        {"a fourth state is dropped", {{1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}}, true,
         {PEEK_STATE_RIGHT, PEEK_STATE_RIGHT, PEEK_STATE_LEFT}},
    };
    for (Case const& rxCase : axCases)
    {
        std::vector<Tolva_Vector_3> axPositions;
        for (Tolva_Vector_3 const& rxOffset : rxCase.axEmerge)
            axPositions.push_back(rxCover.GetPosition() + rxOffset);
        // Default vectors in each case, so only the positions differ between cases.
        std::vector<Tolva_Vector_3> const axOrientations(axPositions.size());
        ASSERT_TRUE(rxCover.SetEmergePoints(axPositions.data(), axOrientations.data(), static_cast<unsigned int>(axPositions.size())));
        // Bit 0 of the flags marks low cover. It is cleared as well as set, so no case inherits it
        // from the one before, and the other flags stay as they are.
        rxCover.SetFlags(rxCase.bLow ? rxCover.GetFlags() | 1u : rxCover.GetFlags() & ~1u);
        rxPeek.GenerateAllowedCoverStatesForCurrentCoverpoint();
        EXPECT_EQ(States(rxPeek), rxCase.aeStates) << rxCase.szName;
        EXPECT_EQ(rxPeek.allowedStates.GetCapacity(), 3u) << rxCase.szName;
    }

    // Dropping the current direction: the first of it goes; one not listed
    // changes nothing; emptying the list makes it again.
    rxPeek.peekState = PEEK_STATE_RIGHT;
    // The last case left right, right, left. One call removes a single entry, so the second right
    // survives and can still be chosen.
    rxPeek.SetCurrentPeekStateInvalid();
    EXPECT_EQ(States(rxPeek), (std::vector<ZT_PEEK_STATE>{PEEK_STATE_RIGHT, PEEK_STATE_LEFT}));
    ZT_PEEK_STATE const eChosen = rxPeek.SelectRandomPeekState();
    EXPECT_TRUE(eChosen == PEEK_STATE_RIGHT || eChosen == PEEK_STATE_LEFT);
    rxPeek.peekState = PEEK_STATE_NONE;
    // With no current direction there is no entry to match, so the count stays at 2.
    rxPeek.SetCurrentPeekStateInvalid();
    EXPECT_EQ(rxPeek.allowedStates.GetCount(), 2u);
    // The emerge points and the low flag go before the list is emptied. The first call below
    // leaves only right, the second leaves nothing, and the rebuild that follows finds neither a
    // side nor over to add.
    rxCover.SetEmergePoints(nullptr, nullptr, 0);
    rxCover.SetFlags(rxCover.GetFlags() & ~1u);
    rxPeek.peekState = PEEK_STATE_LEFT;
    rxPeek.SetCurrentPeekStateInvalid();
    rxPeek.peekState = PEEK_STATE_RIGHT;
    rxPeek.SetCurrentPeekStateInvalid();
    EXPECT_EQ(rxPeek.allowedStates.GetCount(), 0u) << "made again from a cover point with no sides";
    EXPECT_EQ(rxPeek.SelectRandomPeekState(), PEEK_STATE_NONE);
}

TEST_F(ZT_CoverPeekTest, ASidestepNeedsThePlaceBesideFreeOfOthersLocks)
{
    Cover(8040u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    ZT_ServerEntity_Actor& rxActor = Actor(8050u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    Peek& rxPeek = PeekOf(rxActor);
    rxPeek.RegisterUsingCoverpoint(8040u);
    EXPECT_TRUE(rxPeek.CheckPeekLock(false));
    // The lock lies 0.75 m along the cover point's right axis, which is the side asked about with
    // false; true asks about the left.
    ZT_LockSpace::RegisterLock(Tolva_Vector_3(0.75f, 0.0f, 0.0f), 8050u, 0, 1.0f);
    EXPECT_TRUE(rxPeek.CheckPeekLock(false)) << "its own lock";
    // A lock by another soldier on the same spot blocks the place even though the soldier's own
    // lock is there too.
    ZT_LockSpace::RegisterLock(Tolva_Vector_3(0.75f, 0.0f, 0.0f), 8051u, 0, 1.0f);
    EXPECT_FALSE(rxPeek.CheckPeekLock(false));
    EXPECT_TRUE(rxPeek.CheckPeekLock(true));
    rxPeek.Reset();
    EXPECT_FALSE(rxPeek.CheckPeekLock(true)) << "no cover point";
}

// ---- Peeks and their timers ---------------------------------------------------------------

// The squad names a player threat at a position.
class SquadThreat : public Kovo_Project_BrainNeighbours
{
public:
    unsigned int GetSquadBestThreat(unsigned int) const override { return kuThreat; }
    bool GetSquadBestThreatPosition(unsigned int, Tolva_Vector_3& rxAt) const override
    {
        rxAt = m_xAt;
        return true;
    }
    static constexpr unsigned int kuThreat = 8055u;
    // Read again on each call, so a test can move the threat without installing a new object.
    Tolva_Vector_3 m_xAt;
};

TEST_F(ZT_CoverPeekTest, AThreatTheCoverCoversAgainstLetsThePeekTakeASide)
{
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    rxTable.Reset();
    ZT_ProxyEntityData* const pxRecord = rxTable.AllocateProxyEntityData();
    ASSERT_NE(pxRecord, nullptr);
    pxRecord->m_uGuid = SquadThreat::kuThreat;
    pxRecord->m_uFlags = ZT_ProxyEntityData::kuFlagPlayer;
    // The brain has to find the threat in the table as a player and also know its last position
    // state; the ASSERT on the best threat below confirms that this setup took hold before any
    // peek is judged.
    rxTable.Publish(*pxRecord);
    static SquadThreat xThreat; // outlives the actors the fixture ends
    xThreat.m_xAt = Tolva_Vector_3(0.0f, 0.0f, 10.0f); // in front of the cover point
    Kovo_Project_BrainNeighbours::Install(&xThreat);
    Cover(8040u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    ZT_ServerEntity_Actor& rxActor = Actor(8050u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    Kovo_Project_Brain& rxBrain = *rxActor.GetProjectBrain();
    ASSERT_NE(rxBrain.GetKnowledgeSystem(), nullptr);
    rxBrain.SetKnownLKPState(SquadThreat::kuThreat, 2);
    ASSERT_EQ(rxBrain.GetBestThreatGuid(false), SquadThreat::kuThreat);
    Peek& rxPeek = PeekOf(rxActor);
    rxPeek.RegisterUsingCoverpoint(8040u);
    EXPECT_TRUE(rxPeek.Resume()) << "at a cover point that covers against the threat";

    // In place: the side's dressing and angle; by sidestep: the aim move.
    unsigned int const uPeeksBefore = Peek::GetNumPeeksStarted();
    ASSERT_TRUE(rxPeek.PeekOut(true, PEEK_STATE_LEFT));
    EXPECT_EQ(rxPeek.peekState, PEEK_STATE_LEFT);
    EXPECT_EQ(rxActor.GetBehaviourDressingAnimation(), Peek::kiDressingLeft);
    // Minus a quarter of pi, the angle that goes with the left side. In this case the threat in
    // front lets the requested side stand, where without a threat the peek goes over the top.
    EXPECT_FLOAT_EQ(rxActor.GetDressingParameter(), -0.7853982f);
    rxPeek.ResetInternalState();
    ASSERT_TRUE(rxPeek.PeekOut(false, PEEK_STATE_RIGHT));
    EXPECT_EQ(rxPeek.peekState, PEEK_STATE_RIGHT);
    EXPECT_TRUE(rxPeek.sidestepPending);
    EXPECT_EQ(rxActor.GetAimMoveType(), 1u);
    // A sidestep peek lasts 4 to 5 s, against 0.5 to 1.5 s for one in place.
    EXPECT_GE(rxPeek.peekTimer, 4.0f);
    rxPeek.ResetInternalState();
    EXPECT_EQ(rxActor.GetAimMoveType(), 0u) << "the aim move cancelled";

    // Another's lock on the right: no peek there, the direction stays recorded.
    ZT_LockSpace::RegisterLock(Tolva_Vector_3(0.75f, 0.0f, 0.0f), 8051u, 0, 1.0f);
    // The refused call leaves right in peekState, so a caller must go by the return value and not
    // by the state to know whether a peek began.
    EXPECT_FALSE(rxPeek.PeekOut(false, PEEK_STATE_RIGHT));
    EXPECT_EQ(rxPeek.peekState, PEEK_STATE_RIGHT);
    EXPECT_EQ(Peek::GetNumPeeksStarted() - uPeeksBefore, 2u) << "the status line counts started peeks only";

    // A threat behind the cover point: resuming gives the cover point up.
    xThreat.m_xAt = Tolva_Vector_3(0.0f, 0.0f, -10.0f);
    EXPECT_FALSE(rxPeek.Resume());
    EXPECT_EQ(rxPeek.coverpointGuid, 999u);
    Kovo_Project_BrainNeighbours::Install(nullptr);
}

TEST_F(ZT_CoverPeekTest, WithoutAThreatAPeekGoesOverTheTopAndRunsItsTime)
{
    Cover(8040u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    ZT_ServerEntity_Actor& rxActor = Actor(8050u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    Peek& rxPeek = PeekOf(rxActor);
    EXPECT_FALSE(rxPeek.PeekOut(true, PEEK_STATE_LEFT)) << "no cover point";
    rxPeek.RegisterUsingCoverpoint(8040u);
    struct Case
    {
        bool bInPlace;
        float fMin, fMax;
        int iDressing;
    };
    // Left is asked for in both cases, yet over is chosen because there is no threat to pick a
    // side against. Only the peek in place starts a dressing animation.
    Case const axCases[] = {{true, 0.5f, 1.5f, Peek::kiDressingOver}, {false, 4.0f, 5.0f, 0}};
    for (Case const& rxCase : axCases)
    {
        rxPeek.ResetInternalState();
        // Removes the animation of the previous case; otherwise the sidestep case could find the
        // old one where it expects 0.
        rxActor.CancelAIBehaviourDressingAnimation(true);
        ASSERT_TRUE(rxPeek.PeekOut(rxCase.bInPlace, PEEK_STATE_LEFT)) << rxCase.bInPlace;
        EXPECT_EQ(rxPeek.peekState, PEEK_STATE_OVER) << "high cover, but no threat";
        EXPECT_EQ(rxPeek.peekInPlace, rxCase.bInPlace);
        EXPECT_GE(rxPeek.peekTimer, rxCase.fMin);
        EXPECT_LE(rxPeek.peekTimer, rxCase.fMax);
        EXPECT_EQ(rxActor.GetBehaviourDressingAnimation(), rxCase.iDressing);
        float const fTimer = rxPeek.peekTimer;
        // Asking again during a peek succeeds without restarting it: mode, direction and timer
        // stay, so repeated calls cannot prolong the exposure.
        EXPECT_TRUE(rxPeek.PeekOut(!rxCase.bInPlace, PEEK_STATE_RIGHT)) << "already peeking";
        EXPECT_EQ(rxPeek.peekTimer, fTimer);
        // Run out on one call, reported on the next.
        EXPECT_FALSE(rxPeek.UpdatePeekTime(fTimer));
        EXPECT_TRUE(rxPeek.UpdatePeekTime(0.1f));
    }
}

TEST_F(ZT_CoverPeekTest, AThreatHoldsTheNextPeekUntilItsTimeRunsDown)
{
    Cover(8040u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    ZT_ServerEntity_Actor& rxActor = Actor(8050u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    Peek& rxPeek = PeekOf(rxActor);
    rxPeek.RegisterUsingCoverpoint(8040u);
    ASSERT_TRUE(rxPeek.PeekOut(true, PEEK_STATE_NONE));
    // Sets a hold of 3 s and a flag that cuts the peek short: the next UpdatePeekTime answers true
    // although at least 0.4 s of the peek remain.
    rxPeek.SetIsUnderThreat();
    EXPECT_TRUE(rxPeek.threatenedWhilePeeking);
    EXPECT_EQ(rxPeek.threatTime, 3.0f);
    EXPECT_TRUE(rxPeek.UpdatePeekTime(0.1f)) << "the peek is over at once";
    // Reaching cover turns the threat met while peeking into underThreat, which is what delays the
    // next peek, and clears the peeking flag so that it does not cut the next one short as well.
    rxPeek.CompletePeekIn();
    EXPECT_TRUE(rxPeek.underThreat) << "kept into cover";
    EXPECT_FALSE(rxPeek.threatenedWhilePeeking);
    rxPeek.peekTimer = 2.0f;
    rxPeek.threatTime = 3.0f;
    struct Step
    {
        float fDt;
        float fThreat, fTimer;
    };
    // While threat time remains the timer stands still: 1 s takes the threat from 3 to 2 and
    // leaves the timer at 2. The next 2 s bring the threat to 0, and in that same call the timer
    // runs from 2 to 0.
    Step const axSteps[] = {{1.0f, 2.0f, 2.0f}, {2.0f, 0.0f, 0.0f}};
    for (Step const& rxStep : axSteps)
    {
        EXPECT_FALSE(rxPeek.UpdatePeekTime(rxStep.fDt));
        EXPECT_FLOAT_EQ(rxPeek.threatTime, rxStep.fThreat);
        EXPECT_FLOAT_EQ(rxPeek.peekTimer, rxStep.fTimer);
    }
    EXPECT_TRUE(rxPeek.UpdatePeekTime(1.0f));

    // An Elite with a proxy record whose threat is out of sight: peeking,
    // the exposure runs off; in cover under threat it builds up to 3 s and
    // holds the timer. Without the record an Elite times as anyone does.
    ZT_Collection_ProxyEntityTable& rxTable = ZT_Collection_ProxyEntityTable::Get();
    rxTable.Reset();
    ZT_ProxyEntityData* const pxRecord = rxTable.AllocateProxyEntityData();
    ASSERT_NE(pxRecord, nullptr);
    pxRecord->m_uGuid = 8050u;
    struct Case
    {
        char const* szName;
        unsigned char ucEnemyType;
        bool bRecord, bPeeking, bUnderThreat;
        float fThreat;
        float fThreatAfter, fTimerAfter; // 0.5 s later, from a timer of 2
    };
    // Each case advances 0.5 s. Exposure is clamped at both ends: 0.3 - 0.5 stops at 0 and 2.8 +
    // 0.5 stops at 3. A record alone does not hold the timer; the fourth case has one and still
    // goes from 2 to 1.5.
    Case const axCases[] = {
        {"not under threat: the timer runs", 0, false, false, false, 0.0f, 0.0f, 1.5f},
        {"Elite peeking: exposure runs off", 3, true, true, false, 0.3f, 0.0f, 1.5f},
        {"Elite in cover under threat: exposure builds", 3, true, false, true, 2.8f, 3.0f, 2.0f},
        {"Elite in cover, not threatened", 3, true, false, false, 0.0f, 0.0f, 1.5f},
        {"Elite without a record: the threat runs down", 3, false, false, true, 2.8f, 2.3f, 2.0f},
    };
    for (Case const& rxCase : axCases)
    {
        rxTable.Reset();
        if (rxCase.bRecord)
            rxTable.Publish(*pxRecord);
        rxActor.SetEnemyType(rxCase.ucEnemyType);
        rxPeek.peekState = rxCase.bPeeking ? PEEK_STATE_OVER : PEEK_STATE_NONE;
        rxPeek.underThreat = rxCase.bUnderThreat;
        rxPeek.threatTime = rxCase.fThreat;
        rxPeek.peekTimer = 2.0f;
        // False in each case because the timer is above 0 on entry and after the step; the
        // difference shows only in the two values below.
        EXPECT_FALSE(rxPeek.UpdatePeekTime(0.5f)) << rxCase.szName;
        EXPECT_FLOAT_EQ(rxPeek.threatTime, rxCase.fThreatAfter) << rxCase.szName;
        EXPECT_FLOAT_EQ(rxPeek.peekTimer, rxCase.fTimerAfter) << rxCase.szName;
    }
}

TEST_F(ZT_CoverPeekTest, TheReturnIntoCoverWaitsForTheWeaponAndIsForcedOverAfterEightSeconds)
{
    Cover(8040u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    ZT_ServerEntity_Actor& rxActor = Actor(8050u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    Peek& rxPeek = PeekOf(rxActor);
    rxPeek.RegisterUsingCoverpoint(8040u);
    ASSERT_TRUE(rxPeek.PeekOut(true, PEEK_STATE_NONE));
    EXPECT_FALSE(rxPeek.PeekIn()) << "no client half: busy";
    // The time of the first attempt is stored even though the soldier was busy, and the limit
    // counts from it. Later calls must not renew it, or the return could wait for ever.
    EXPECT_EQ(rxPeek.peekInStartTime, 100.0f);
    EXPECT_EQ(rxPeek.peekInStep, 0u);
    Client(8050u);
    Kovo_Project_Brain& rxBrain = *rxActor.GetProjectBrain();
    // Creates the fire-weapon node that PeekIn goes through to stop the firing; the cast below
    // relies on it.
    rxBrain.CreateStaticBehaviours();
    auto* const pxFire = dynamic_cast<ZT_Behaviour_BTA_FireWeapon*>(rxBrain.GetAimingAndFiringBehaviour());
    ASSERT_NE(pxFire, nullptr);
    pxFire->RequestStartFiring(false, false, 999u);
    ASSERT_TRUE(pxFire->IsFiringRequested());
    EXPECT_FALSE(rxPeek.PeekIn());
    EXPECT_EQ(rxPeek.peekInStep, 1u);
    EXPECT_FALSE(pxFire->IsFiringRequested()) << "stop firing first";
    struct Step
    {
        float fTime;
        bool bDone;
    };
    // Counted from 100 s: 104 is too early, 108 is exactly 8 s and still waits, 108.01 is past the
    // limit and forces the return. The comparison is strict.
    Step const axSteps[] = {{104.0f, false}, {108.0f, false}, {108.01f, true}};
    for (Step const& rxStep : axSteps)
    {
        Tolva_TimersTestAccess::SetLocalScaledTime(rxStep.fTime);
        EXPECT_EQ(rxPeek.PeekIn(), rxStep.bDone) << rxStep.fTime << ": no weapon held";
    }
    EXPECT_EQ(rxPeek.peekState, PEEK_STATE_NONE);
    EXPECT_EQ(rxPeek.peekInStartTime, 0.0f);
    EXPECT_GE(rxPeek.peekTimer, 1.0f) << "after a peek in place: 1 to 3 s";
    EXPECT_LE(rxPeek.peekTimer, 3.0f);

    // Away from the cover point the peek is over at once.
    ASSERT_TRUE(rxPeek.PeekOut(false, PEEK_STATE_NONE));
    // Two metres is beyond the 1 m that counts as being at the cover point, so there is no
    // movement back to wait for and the first PeekIn completes.
    rxActor.TeleportTo(Tolva_Vector_3(2.0f, 0.0f, 0.0f), Tolva_Matrix_3x3(), false);
    EXPECT_TRUE(rxPeek.PeekIn());
    EXPECT_GE(rxPeek.peekTimer, 3.0f) << "after a sidestep peek: 3 to 5 s";
    EXPECT_LE(rxPeek.peekTimer, 5.0f);
}

// ---- Saved state ----------------------------------------------------------------------------

TEST(ZT_CoverPeekRecord, WrittenStateReadsBackTheSame)
{
    // There is no fixture here, so the test sets the clock itself and puts it back to 0 at the
    // end.
    Tolva_TimersTestAccess::SetLocalScaledTime(50.0f);
    Peek xSaved(8050u);
    xSaved.allowedStates.PushBack(PEEK_STATE_LEFT);
    xSaved.allowedStates.PushBack(PEEK_STATE_OVER);
    xSaved.peekState = PEEK_STATE_LEFT;
    xSaved.peekTimer = 1.25f;
    xSaved.threatTime = 0.5f;
    xSaved.threatenedWhilePeeking = true;
    xSaved.coverpointGuid = 8040u;
    xSaved.peekInPlace = true;
    xSaved.peekInStep = 2;
    xSaved.sidestepPending = true;
    // Four seconds before the clock of 50, so the stored age is 4. Placed at 62 it becomes 58, and
    // on a restore at 60 it becomes 56.
    xSaved.peekInStartTime = 46.0f;
    Bytes const axBytes = Written(xSaved);
    xSaved.coverpointGuid = 999u; // the destructor finds nothing to release
    Tolva_TimersTestAccess::SetLocalScaledTime(60.0f);
    Peek xLoaded(8051u);
    ASSERT_TRUE(ReadInto(xLoaded, axBytes));
    EXPECT_EQ(States(xLoaded), (std::vector<ZT_PEEK_STATE>{PEEK_STATE_LEFT, PEEK_STATE_OVER}));
    EXPECT_EQ(xLoaded.peekState, PEEK_STATE_LEFT);
    EXPECT_EQ(xLoaded.peekTimer, 1.25f);
    EXPECT_EQ(xLoaded.threatTime, 0.5f);
    EXPECT_TRUE(xLoaded.threatenedWhilePeeking);
    EXPECT_FALSE(xLoaded.underThreat);
    // The loaded helper keeps the guid it was constructed with, so a record can be read into the
    // helper of another soldier.
    EXPECT_EQ(xLoaded.actorGuid, 8051u) << "the owner's guid is not saved";
    EXPECT_EQ(xLoaded.coverpointGuid, 8040u);
    EXPECT_TRUE(xLoaded.peekInPlace);
    EXPECT_EQ(xLoaded.peekInStep, 2u);
    EXPECT_TRUE(xLoaded.sidestepPending);
    // Saved as an age: a level's record keeps it until the brain's post-load
    // step places it on that step's clock (62); a restore places it as it
    // reads (60).
    EXPECT_TRUE(xLoaded.IsPeekInStartRelative());
    Tolva_TimersTestAccess::SetLocalScaledTime(62.0f);
    xLoaded.PlacePeekInStart();
    EXPECT_FALSE(xLoaded.IsPeekInStartRelative());
    EXPECT_FLOAT_EQ(xLoaded.peekInStartTime, 58.0f);
    xLoaded.coverpointGuid = 999u;
    Tolva_TimersTestAccess::SetLocalScaledTime(60.0f);
    Peek xRestored(8052u);
    // A restore places the start time during the read, so PlacePeekInStart is not needed and the
    // relative flag is already off.
    ASSERT_TRUE(Tolva_ReadAsRestoreOrLoad(true, [&] { return ReadInto(xRestored, axBytes); }));
    EXPECT_FALSE(xRestored.IsPeekInStartRelative());
    EXPECT_FLOAT_EQ(xRestored.peekInStartTime, 56.0f);
    xRestored.coverpointGuid = 999u;
    Tolva_TimersTestAccess::SetLocalScaledTime(0.0f);
}

TEST(ZT_CoverPeekRecord, OlderVersionsReadTheirFieldsAndBadRecordsChangeNothing)
{
    // count, states, peek state, peek timer, then the version's fields.
    auto const Record = [](unsigned int uVersion, unsigned int uCount, unsigned int uStates, Bytes const& rxTail) {
        Bytes axBytes;
        Append(axBytes, uVersion);
        Append(axBytes, uCount);
        for (unsigned int u = 0; u < uStates; ++u)
            Append(axBytes, static_cast<int>(PEEK_STATE_RIGHT));
        Append(axBytes, static_cast<int>(PEEK_STATE_OVER));
        Append(axBytes, 2.0f);
        axBytes.insert(axBytes.end(), rxTail.begin(), rxTail.end());
        return axBytes;
    };
    auto const Fields = [](float fThreat, bool bUnder, std::vector<unsigned int> const& rxWords) {
        Bytes axBytes;
        Append(axBytes, fThreat);
        axBytes.push_back(bUnder ? 1 : 0);
        for (unsigned int uWord : rxWords)
            Append(axBytes, uWord);
        return axBytes;
    };
    Bytes axVersion7 = Record(7, 1, 1, {});
    Append(axVersion7, 0.5f);
    axVersion7.insert(axVersion7.end(), {1, 1}); // threatened, under threat
    Append(axVersion7, 8042u);
    // One byte for in place, then the step as a four-byte word with the low byte first, 2 0 0 0,
    // then one byte for the pending sidestep.
    axVersion7.insert(axVersion7.end(), {1, 2, 0, 0, 0, 1}); // in place, step 2, sidestep pending
    Append(axVersion7, 0xDEADBEEFu);
    struct Case
    {
        char const* szName;
        Bytes axBytes;
        bool bAccepted;
        unsigned int uActor, uCover, uStates;
        float fThreat;
    };
    // In the first row the bytes 0x55 0x1F 0 0 read as 0x1F55 = 8021, the actor's guid. With five
    // states the reader keeps three but must step over the other two, or the actor word that
    // follows would not come out as 1. In the refused rows the values after the flag are not
    // checked.
    Case const axCases[] = {
        {"0: the actor, no cover point", Record(0, 1, 1, {0x55, 0x1F, 0, 0}), true, 8021u, 999u, 1u, 0.0f},
        {"2: threat, actor and cover point", Record(2, 0, 0, Fields(1.0f, true, {8022u, 8041u})), true, 8022u, 8041u, 0u, 1.0f},
        {"3: no actor", Record(3, 0, 0, Fields(1.5f, false, {8041u})), true, 8050u, 8041u, 0u, 1.5f},
        {"7: four bytes skipped", axVersion7, true, 8050u, 8042u, 1u, 0.5f},
        {"five states: three kept", Record(0, 5, 5, {1, 0, 0, 0}), true, 1u, 999u, 3u, 0.0f},
        {"a later version", Record(9, 0, 0, Fields(1.0f, true, {8041u, 0u, 0u})), false, 8050u, 999u, 0u, 0.0f},
        {"a count past the bytes left", Record(8, 0x40000000u, 1, {}), false, 8050u, 999u, 0u, 0.0f},
        {"cut short", Record(3, 0, 0, Fields(1.0f, true, {})), false, 8050u, 999u, 0u, 0.0f},
        {"a timer that is no number", Record(3, 0, 0, Fields(std::nanf(""), true, {8041u})), false, 8050u, 999u, 0u, 0.0f},
    };
    for (Case const& rxCase : axCases)
    {
        Peek xPeek(8050u);
        // Taken before the read so that a refused record can be shown to change nothing at all:
        // fields read ahead of the bad one must not be kept either. The count 0x40000000 is a good
        // probe, since times four bytes it is 2^32, which wraps to 0 in 32 bits.
        Bytes const axBefore = Written(xPeek);
        EXPECT_EQ(ReadInto(xPeek, rxCase.axBytes), rxCase.bAccepted) << rxCase.szName;
        if (!rxCase.bAccepted)
        {
            EXPECT_EQ(Written(xPeek), axBefore) << rxCase.szName;
            continue;
        }
        EXPECT_EQ(xPeek.actorGuid, rxCase.uActor) << rxCase.szName;
        EXPECT_EQ(xPeek.coverpointGuid, rxCase.uCover) << rxCase.szName;
        EXPECT_EQ(xPeek.allowedStates.GetCount(), rxCase.uStates) << rxCase.szName;
        EXPECT_EQ(xPeek.threatTime, rxCase.fThreat) << rxCase.szName;
        EXPECT_EQ(xPeek.peekState, PEEK_STATE_OVER) << rxCase.szName;
        EXPECT_EQ(xPeek.peekTimer, 2.0f) << rxCase.szName;
        // The guid came from a record and was never registered, so it is cleared before the
        // destructor would try to release it.
        xPeek.coverpointGuid = 999u;
    }
}
// ---- The special actions' firing and cover ----------------------------------------------

// What the special actions ask of a soldier's fire-weapon node and cover
// peek helper reaches the brain's own: passive sniping aims, fires at the
// best threat and stops (its aim kept or let go), clear area (through the
// strafe's neighbours) stops firing and aiming and gives the cover point
// up as it starts, and the rescue registers the
// cover point it carries to and releases it.
TEST_F(ZT_CoverPeekTest, TheSpecialActionsAimFireAndTakeCoverThroughTheBrainsOwnNodeAndHelper)
{
    Cover(8070u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    ZT_ServerEntity_Actor& rxActor = Actor(8071u, Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    Kovo_Project_Brain& rxBrain = *rxActor.GetProjectBrain();
    rxBrain.CreateStaticBehaviours();
    ZT_Behaviour_BTA_FireWeapon* const pxFire = rxBrain.GetFireWeaponBehaviour();
    ASSERT_NE(pxFire, nullptr);
    Peek& rxPeek = PeekOf(rxActor);
    ZT_PassiveSniping_Neighbours& rxSniping = ZT_PassiveSniping_Neighbours::Get();
    ZT_Strafe_Neighbours& rxStrafe = ZT_Strafe_Neighbours::Get();
    ZT_Rescue_Neighbours& rxRescue = ZT_Rescue_Neighbours::Get();
    struct Case
    {
        char const* szCall;
        std::function<void()> fnCall;
        // The rows run in order on one brain and each builds on the state the last one left:
        // aiming must already be on for the stop that keeps the aim, and a cover point must be
        // held for a release to show.
        bool bAiming, bFiring, bCover;
    } const axCases[] = {
        {"sniping aims", [&] { rxSniping.StartAiming(rxBrain); }, true, false, false},
        {"sniping fires", [&] { rxSniping.StartFiring(rxBrain); }, true, true, false},
        {"sniping stops firing, still aiming", [&] { rxSniping.StopFiring(rxBrain, false); }, true, false, false},
        {"sniping stops aiming", [&] { rxSniping.StopAiming(rxBrain); }, false, false, false},
        {"rescue takes its cover point", [&] { rxRescue.RegisterCover(rxBrain, 8070u); }, false, false, true},
        {"rescue releases it", [&] { rxRescue.ResetCover(rxBrain); }, false, false, false},
        {"sniping fires again", [&] { rxSniping.StartFiring(rxBrain); }, true, true, false},
        {"clear area stops firing and aiming as it starts", [&] { rxStrafe.StopFiring(rxBrain); }, false, false, false},
        {"the cover point taken again", [&] { rxRescue.RegisterCover(rxBrain, 8070u); }, false, false, true},
        {"clear area gives it up as it starts", [&] { rxStrafe.ResetCover(rxBrain); }, false, false, false},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szCall);
        rxCase.fnCall();
        // Firing and aiming are requests on the brain's own node, so a neighbours object that
        // worked on another node would leave these unchanged.
        EXPECT_EQ(pxFire->IsFiringRequested(), rxCase.bFiring);
        // Aiming is compared only in rows that are not firing, so bAiming in the firing rows is
        // not checked.
        if (!rxCase.bFiring)
            EXPECT_EQ(pxFire->IsAimingRequested(), rxCase.bAiming);
        // Checked in each row, so an aiming or firing call that disturbed the cover point would
        // show as well.
        EXPECT_EQ(rxPeek.GetCoverpoint() != nullptr, rxCase.bCover);
    }
}
} // namespace zt_behaviour_helper_coverpeek_test
