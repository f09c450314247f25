/*
 * Holds the path while an actor flinches and, once that is over, decides whether the walk may go
 * on. ShouldStart claims the path, PerFrameUpdate waits for the flinch to end and gathers the
 * facts, and Decide, which works on its arguments alone, turns them into either a stop or a box to
 * test for room. If the way is free no flag is set: ShouldStart just turns false and the path is
 * released.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Flinch.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_Behaviour_Movement.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_Neighbours.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/ZT_Behaviour_Helper_CoverPeek.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <atomic>

namespace ZT_LinkTraverser_Flinch_Local
{
namespace
{
std::atomic<unsigned int> g_uFlinchStarts{0};
} // namespace
} // namespace ZT_LinkTraverser_Flinch_Local

unsigned int ZT_LinkTraverser_Flinch::GetNumStarts() { return ZT_LinkTraverser_Flinch_Local::g_uFlinchStarts.load(std::memory_order_relaxed); }

void ZT_LinkTraverser_Flinch::Test_Reset() { ZT_LinkTraverser_Flinch_Local::g_uFlinchStarts.store(0, std::memory_order_relaxed); }

void ZT_LinkTraverser_Flinch::Start()
{
    Kovo_LinkTraverser::Start();
    ZT_LinkTraverser_Flinch_Local::g_uFlinchStarts.fetch_add(1, std::memory_order_relaxed);
}

bool ZT_LinkTraverser_Flinch::IsFlinching() const
{
    Kovo_Project_Brain const* const pxBrain = m_xGameOwner.GetBrain(GetOwner());
    return pxBrain && IsFlinching(*pxBrain);
}

namespace
{
// Whether the dressing the brain plays is the flinch; out of line, as few
// actors play one.
[[gnu::noinline]] bool IsFlinchDressing(ZT_LinkTraverser_Neighbours const& rxWorld, Kovo_Project_Brain const& rxBrain)
{
    ZT_LinkTraverser_Neighbours::Actor xActor;
    return rxWorld.GetActor(rxBrain, xActor) && xActor.iDressing == ZT_LinkTraverser_Flinch::kiFlinchDressing;
}

inline bool IsBrainFlinching(Kovo_Project_Brain const& rxBrain)
{
    ZT_LinkTraverser_Neighbours const& rxWorld = ZT_LinkTraverser_Neighbours::Get();
    // The full actor record is read only when some dressing is playing. A flinch of the client
    // actor counts as well, even with no dressing.
    if (rxWorld.IsPlayingDressing(rxBrain) && IsFlinchDressing(rxWorld, rxBrain))
        return true;
    return rxWorld.IsClientFlinching(rxBrain);
}
} // namespace

bool ZT_LinkTraverser_Flinch::IsFlinching(Kovo_Project_Brain const& rxBrain)
{
    return IsBrainFlinching(rxBrain);
}

bool ZT_LinkTraverser_Flinch::ShouldStart()
{
    ZT_Behaviour_Movement const* const pxMovement = GetSEMovement();
    if (!pxMovement)
        return false;
    // GetSEMovement has to come first, since pxBrain is read straight from the owner record it
    // looks up. The second part keeps the path in hand between the stop request and the stop
    // itself.
    return IsBrainFlinching(*m_xGameOwner.pxBrain) || (pxMovement->IsStopRequested() && pxMovement->GetCurrentTraverser() == this);
}

// Fills rxOut only for DECISION_TEST_ROOM; after a stop its contents must not be read.
ZT_LinkTraverser_Flinch::EDecision ZT_LinkTraverser_Flinch::Decide(PathFacts const& rxFacts, Tolva_Vector_3 const& rxBoxMin,
                                                                   Tolva_Vector_3 const& rxBoxMax, RoomBox& rxOut)
{
    if (!rxFacts.bAhead)
        return DECISION_STOP;
    // Both lowered (the world's up is -y).
    Tolva_Vector_3 const xLowered(0.0f, kfLowering, 0.0f);
    // The lowering cancels out in the direction, as both ends get it; only the place where the box
    // is tested keeps it.
    Tolva_Vector_3 const xAt = rxFacts.xPosition + xLowered;
    Tolva_Vector_3 xDirection = rxFacts.xAhead + xLowered - xAt;
    float const fLengthSqd = xDirection.MagnitudeSqd();
    // The limit is a length of 0.0001 m. Written as a negation, the test also stops on a NaN
    // length.
    if (!(fLengthSqd > kfNoDirectionSqd))
        return DECISION_STOP;
    float const fLength = xDirection.Normalise();
    // xFacing is expected to have unit length, as the dot product is taken as a cosine: 60 degrees
    // gives 0.5 and passes, 80 degrees gives 0.17 and stops.
    if (rxFacts.xFacing.Dot(xDirection) <= kfMaxAngleCos)
        return DECISION_STOP;
    Tolva_Maths::OrientationFromDirection(rxOut.xOrientation, xDirection, Tolva_Vector_3(0.0f, -1.0f, 0.0f));
    rxOut.xMin = rxBoxMin - Tolva_Vector_3(kfWidening, 0.0f, 0.0f);
    // The stretch goes along the box's own z axis. A box from -0.3 to 0.3 in x and z with a point
    // 5 m ahead becomes -0.65 to 0.65 in x and -0.3 to 5.3 in z.
    rxOut.xMax = rxBoxMax + Tolva_Vector_3(kfWidening, 0.0f, fLength);
    rxOut.xMin.y += kfRaise;
    rxOut.xAt = xAt;
    return DECISION_TEST_ROOM;
}

void ZT_LinkTraverser_Flinch::StopAfterFlinch(ZT_Behaviour_Movement& rxMovement)
{
    rxMovement.StopPathTraversalDelayed();
    rxMovement.GetActorBrain().GetCoverPeekHelper().Reset();
}

void ZT_LinkTraverser_Flinch::PerFrameUpdate(float /*fTimeStep*/)
{
    ZT_Behaviour_Movement* const pxMovement = GetSEMovement();
    if (!pxMovement || IsFlinching())
        return;
    Kovo_Project_Brain const& rxBrain = pxMovement->GetActorBrain();
    ZT_LinkTraverser_Neighbours const& rxWorld = ZT_LinkTraverser_Neighbours::Get();
    ZT_LinkTraverser_Neighbours::Actor xActor;
    if (!rxWorld.GetActor(rxBrain, xActor))
        return;
    PathFacts xFacts;
    xFacts.xPosition = xActor.xPosition;
    xFacts.xFacing = xActor.xOrientation.GetColumn(2);
    bool bEnd = false;
    // A path that ends within the 5 m counts as nothing ahead, so the actor stops then too.
    xFacts.bAhead = pxMovement->GetCurrentPathPoint() &&
                    Tolva_Navigation::GetNearestPositionOnPath(pxMovement->GetCurrentPathPoint(), xActor.xPosition, kfLookAhead,
                                                               xFacts.xAhead, bEnd) &&
                    !bEnd;
    ZT_LinkTraverser_Neighbours::Box xBox;
    if (!rxWorld.GetBoundingBox(rxBrain, xBox))
        xBox = ZT_LinkTraverser_Neighbours::Box{};
    RoomBox xRoom;
    if (Decide(xFacts, xBox.xMin, xBox.xMax, xRoom) == DECISION_STOP ||
        !rxWorld.IsBoxFree(ZT_LinkTraverser_Neighbours::Box{xRoom.xMin, xRoom.xMax}, xRoom.xOrientation, xRoom.xAt,
                           xActor.uCollisionHandle))
        StopAfterFlinch(*pxMovement);
}
