// The client actor's obstacle traversal: hanging from a ledge and climbing a
// ladder (the animation's speed turned into motion along the attractor, the
// body kept on the line and turned to the wall), the neighbouring
// attractors a hanging or climbing body may switch to, the drop and fall
// watch of the local player's body, water landings and the AI actors'
// traversal states.
//
// World heights are y down: a point above another has the smaller y. Rung 0
// is a ladder's bottom rung; rung r stands at the first rung's height (the
// bottom end moved up by the bottom distance) minus r single steps, as the
// move tests' ladder entry counts them.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"

#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_HeartRateHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_MoveTestsHandler_EngineProbes.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Entity/Damage/ZT_ClientEntity_MultiDamageVolume.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_FrameNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_TraversalNeighbours.h"
#include "Project/Tamber4/Kovo/Core/Kovo_Project_System.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/AI/Tolva_Attractor_System.h"
#include "Tolva/Independent/Core/Maths/Tolva_OBB.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"

#include <algorithm>
#include <cmath>

namespace ZT_ClientEntity_Actor_Traversal_Local
{
namespace
{
constexpr float kfPi = 3.14159265f;
constexpr float kfTwoPi = 6.2831853f;
// Both uses compare a dot product of wall directions with this. In the adjacency search a
// neighbour facing the same way gives 1 and passes; one round a square corner gives 0 and is
// turned away.
constexpr float kfNormalCosine = 0.707f;        // 45 degrees
constexpr float kfEndReach = 0.1f;              // a neighbour's end within this of ours
// The largest height difference allowed between a ledge and a ladder for one to be the other's
// neighbour. It is tested on the absolute difference, so above and below count alike.
constexpr float kfNeighbourHeightReach = 0.75f;
// Used when the next ledge's normal leans back against the direction of travel, as at an inside
// corner. The body then changes ledge this much before the end of its own; on a straight run or an
// outside corner the margin is 0.
constexpr float kfHangSwitchMargin = 0.45f;
constexpr float kfStandingStill = 0.001f;

ZT_ClientActor_TraversalNeighbours g_xDefaultNeighbours;
// Not null at any time: Set() puts the default back when given null, so Get() can dereference it
// without a test.
ZT_ClientActor_TraversalNeighbours* g_pxNeighbours = &g_xDefaultNeighbours;

typedef ZT_Actor_MoveTestsHandler::Tuning Tuning;

bool IsFinite(Tolva_Vector_3 const& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool IsLedgeKind(unsigned int uKind)
{
    // The three kinds a body can hang from. The adjacency search and the drop search both use this
    // test, so a new ledge kind has to be added here to be found by either.
    return uKind == ZT_AttractorKind::kuLedge || uKind == ZT_AttractorKind::kuVaultLedge || uKind == ZT_AttractorKind::kuHangLedge;
}

bool IsCylinderLadderKind(unsigned int uKind)
{
    // The ladder test comes first, so the ladder type is asked for ladder kinds alone. Tilted
    // ladders fail here, which leaves them out of the neighbour search and the drop search.
    return ZT_Actor_Enums::IsEnvHookLadder(uKind) && ZT_Actor_Enums::GetLadderTypeFromEnvHook(uKind) == ZT_LADDER_CYLINDER;
}

// Index into the two-way ladder tables of the tuning. Every type other than tilted falls to 0, so
// an unexpected ladder kind still reads a valid row.
int LadderTypeIndex(int iType) { return iType == ZT_LADDER_TILTED ? 1 : 0; }

float SignOf(float f) { return f > 0.0f ? 1.0f : (f < 0.0f ? -1.0f : 0.0f); }

Tolva_Vector_3 Unit(Tolva_Vector_3 const& v)
{
    float const fLength = v.Magnitude();
    // A zero vector stays zero instead of dividing by zero. An attractor with no length therefore
    // gives no direction, and the motion along it becomes zero too.
    return fLength > 0.0f ? v * (1.0f / fLength) : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

// The speed of the world-space animation velocity along the unit direction,
// with the sign of its projection (0 when perpendicular).
Tolva_Vector_3 AlongDirection(Tolva_Vector_3 const& rxAnimation, Tolva_Vector_3 const& rxDirection)
{
    // The whole length of the animation velocity is kept, not its projection. An animation
    // velocity of (3, 4, 0) along (1, 0, 0) gives (5, 0, 0), not (3, 0, 0); along (-1, 0, 0) it
    // gives the same (5, 0, 0), since the sign turns the direction round.
    return rxDirection * (rxAnimation.Magnitude() * SignOf(rxAnimation.Dot(rxDirection)));
}

// The velocity that takes an offset away: all of it this step when it is
// within dt metres, else at 1 m/s. Zero for no step (paused).
Tolva_Vector_3 CorrectionVelocity(Tolva_Vector_3 const& rxOffset, float fDt)
{
    float const fLength = rxOffset.Magnitude();
    // The negated test also stops a NaN step. Offsets under a millimetre are left alone, so the
    // body does not jitter about its line.
    if (!(fDt > 0.0f) || fLength < 0.001f)
        return Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    // With dt 0.016, an offset of 0.01 gives 0.625 m/s and is gone after the step. An offset of
    // 0.05 gives 1 m/s, moves 0.016 and leaves 0.034 for later steps. The result points along the
    // offset, so callers subtract it.
    if (fLength <= fDt)
        return rxOffset * (1.0f / fDt);
    return rxOffset * (1.0f / fLength);
}

// Into [-pi, pi).
float WrapAngle(float fAngle)
{
    float fWrapped = std::fmod(fAngle + kfPi, kfTwoPi);
    // fmod keeps the sign of its first argument, so a negative remainder is lifted by one turn.
    // For -4: -4 + pi is -0.858, lifted to 5.425, less pi gives 2.283, the same direction as -4.
    if (fWrapped < 0.0f)
        fWrapped += kfTwoPi;
    return fWrapped - kfPi;
}

float StepToward(float fFrom, float fTo, float fLimit)
{
    // Wrapping the difference gives the short way round. From 3.0 to -3.0 the plain difference is
    // -6.0, the wrapped one 0.283, so a limit of 0.05 gives 3.05. The limit must not be negative,
    // because std::clamp needs its lower bound at or below the upper one. The result itself is not
    // wrapped.
    float const fDifference = WrapAngle(fTo - fFrom);
    return fFrom + std::clamp(fDifference, -fLimit, fLimit);
}

// The points of two segments closest to each other.
void ClosestPointsOfSegments(Tolva_Vector_3 const& rxP0, Tolva_Vector_3 const& rxP1, Tolva_Vector_3 const& rxQ0, Tolva_Vector_3 const& rxQ1,
                             Tolva_Vector_3& rxOnP, Tolva_Vector_3& rxOnQ)
{
    // Writes the points as P0 + d1 * s and Q0 + d2 * t with s and t in 0 to 1, and solves for the
    // pair with the smallest distance. For P from (0, 0, 0) to (0, 2, 0) and Q from (-1, 1, 1) to
    // (1, 1, 1), s and t both come out 0.5: the points are (0, 1, 0) and (0, 1, 1).
    Tolva_Vector_3 const d1 = rxP1 - rxP0;
    Tolva_Vector_3 const d2 = rxQ1 - rxQ0;
    Tolva_Vector_3 const r = rxP0 - rxQ0;
    float const a = d1.Dot(d1);
    float const e = d2.Dot(d2);
    float const f = d2.Dot(r);
    float s = 0.0f;
    float t = 0.0f;
    constexpr float kfTiny = 1e-12f;
    // Segments without length are handled apart, since the divisions by a and e below would fail.
    // When both are points, s and t stay 0 and the start points are the answer.
    if (a <= kfTiny && e <= kfTiny)
    {
    }
    else if (a <= kfTiny)
        t = std::clamp(f / e, 0.0f, 1.0f);
    else
    {
        float const c = d1.Dot(r);
        if (e <= kfTiny)
            s = std::clamp(-c / a, 0.0f, 1.0f);
        else
        {
            float const b = d1.Dot(d2);
            float const fDenominator = a * e - b * b;
            // The denominator goes to zero for parallel segments, where many pairs are equally
            // close. The start of P is taken then, and t follows from it.
            s = fDenominator > kfTiny ? std::clamp((b * f - c * e) / fDenominator, 0.0f, 1.0f) : 0.0f;
            // The best t for the chosen s. If it falls outside the segment, t is held at that end
            // and s is worked out again for the fixed point; keeping the old s would give a point
            // on P that is not the closest to that end.
            t = (b * s + f) / e;
            if (t < 0.0f)
            {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            }
            else if (t > 1.0f)
            {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    rxOnP = rxP0 + d1 * s;
    rxOnQ = rxQ0 + d2 * t;
}

Tolva_Vector_3 ClosestPointOnSegment(Tolva_Attractor_Compiled const& rxAttractor, Tolva_Vector_3 const& rxPoint)
{
    Tolva_Vector_3 xNearest;
    rxAttractor.GetRelativePosition(rxPoint, 0.0f, nullptr, &xNearest, nullptr, nullptr, true);
    return xNearest;
}

// The orientation that looks against the wall's normal, level.
bool WallFacing(Tolva_Vector_3 const& rxNormal, Tolva_Matrix_3x3& rxOut)
{
    // The height of the normal is dropped, so the body stays upright at a leaning wall. A normal
    // that points straight up or down leaves no direction: the result is false and rxOut is not
    // written, and callers must have a fallback of their own.
    Tolva_Vector_3 const xWanted(-rxNormal.x, 0.0f, -rxNormal.z);
    if (!(xWanted.MagnitudeSqd() > 1e-12f))
        return false;
    Tolva_Maths::OrientationFromDirection(rxOut, xWanted);
    return true;
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Traversal_Local

bool ZT_Actor_Neighbours::GetClientAttractorKind(unsigned int uGuid, unsigned int& ruKind) const
{
    // An unknown GUID, an actor without an attractor and an index that no longer resolves all give
    // false. ruKind is written on success alone, so the caller's value survives a failure.
    ZT_ClientEntity_Actor const* const pxClient = ZT_ClientEntity_Actor::FindActor(uGuid);
    int const iAttractor = pxClient ? pxClient->GetTraversalAttractor() : -1;
    Tolva_Attractor_Compiled const* const pxAttractor = iAttractor >= 0 ? Tolva_Attractor_System::GetAttractor(iAttractor) : nullptr;
    if (!pxAttractor)
        return false;
    ruKind = pxAttractor->GetTypeHash();
    return true;
}

void ZT_ClientActor_TraversalNeighbours::Set(ZT_ClientActor_TraversalNeighbours* pxNeighbours)
{
    using namespace ZT_ClientEntity_Actor_Traversal_Local;
    // The pointer is kept as given and nothing here deletes it. The object must outlive its use,
    // until another Set() replaces it.
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xDefaultNeighbours;
}

bool ZT_ClientActor_TraversalNeighbours::GetBodySupport(ZT_ClientEntity_Actor const& rxActor, bool& rbGrounded)
{
    Tolva_Physics_Object const* const pxBody = rxActor.GetPhysicsObject();
    // For a missing or externally controlled body rbGrounded is not written and the answer is
    // false. UpdateFalling() then leaves the actor's drop and fall state as it is.
    if (!pxBody || pxBody->GetType() == Tolva_Physics_Object::TYPE_EXTERNALLY_CONTROLLED)
        return false;
    rbGrounded = pxBody->IsSupported() || pxBody->IsInContactWithFloor();
    return true;
}

bool ZT_ClientActor_TraversalNeighbours::ProbeFloor(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3 const& rxFrom, float fLength,
                                                    float& rfDistance)
{
    constexpr unsigned int kuFloorProbeExcludeMask = 0x904u;
    // Written as a negated comparison so that a NaN length is refused along with zero and negative
    // ones.
    if (!(fLength > 0.0f) || !std::isfinite(fLength))
        return false;
    // Down is +y.
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(rxFrom, Tolva_Vector_3(0.0f, 1.0f, 0.0f), rxActor.GetGuid(), fLength, false, kuFloorProbeExcludeMask);
    Tolva_LOS_OutputData xHit;
    // The output starts at the probe length, and the test below takes a shorter distance as a hit.
    // A floor at exactly fLength therefore counts as no floor, and rfDistance stays unwritten.
    xHit.Reset(fLength);
    Tolva_LOS::TestAgainstEverything(&xQuery, &xHit);
    if (!(xHit.fHitDistance < fLength))
        return false;
    rfDistance = xHit.fHitDistance;
    return true;
}

bool ZT_ClientActor_TraversalNeighbours::SweepDropBox(ZT_ClientEntity_Actor const& rxActor, Tolva_Vector_3 const& rxFrom, float fLength,
                                                      float& rfDistance)
{
    typedef ZT_Actor_MoveTestsHandler_Probes Probes;
    Tolva_Physics_Object const* const pxBody = rxActor.GetPhysicsObject();
    // The body is needed for its handle, which keeps the sweep from hitting the actor itself. An
    // actor without a body reports no hit.
    if (!pxBody || !(fLength > 0.0f) || !std::isfinite(fLength))
        return false;
    ZT_Actor_MoveTestsHandler_EngineProbes const& rxProbes = ZT_Actor_MoveTestsHandler_EngineProbes::GetDefault();
    Probes::Box xBox;
    if (!rxProbes.GetBox(kuDropBoxDescriptor, xBox))
        return false;
    // Static bodies, the level and externally controlled bodies; never the
    // actor's own body, actors, loose bodies or render meshes.
    Probes::Filter xFilter;
    xFilter.usFlagsToIgnore = 0x0904;
    xFilter.iIgnoreHandle = pxBody->GetHandle();
    xFilter.bStatic = true;
    xFilter.bExternal = true;
    xFilter.bActors = false;
    xFilter.bEnvironment = true;
    xFilter.bDynamic = false;
    xFilter.bStopAtFirst = false;
    // Down is +y.
    Probes::Hit const xHit = rxProbes.Sweep(xBox, Tolva_Matrix_3x3(), rxFrom, Tolva_Vector_3(0.0f, fLength, 0.0f), xFilter);
    if (!xHit.bHit)
        return false;
    rfDistance = xHit.fDistance;
    return true;
}

bool ZT_ClientActor_TraversalNeighbours::DropMeetsDamageVolume(ZT_ClientEntity_Actor const& rxActor, float fLength)
{
    Tolva_Physics_Object const* const pxBody = rxActor.GetPhysicsObject();
    if (!pxBody)
        return false;
    // The body's box is stretched downward by the length of the drop, so it covers the whole
    // column the body would pass through. A box from y 1 to 3 with a length of 5 becomes 1 to 8.
    Tolva_Bounding_Box xBox = pxBody->GetBroadphaseAABB();
    // A body not yet in the broad phase is the point where the actor stands.
    if (xBox.minX > xBox.maxX)
        xBox = Tolva_Bounding_Box(rxActor.GetCurrentPosition(), rxActor.GetCurrentPosition());
    // Down is +y.
    xBox.maxY += fLength;
    Tolva_OBB const xDrop = Tolva_OBB::FromBoundingBox(xBox);
    bool bMet = false;
    // Once one volume has been met, the || skips the intersection test for the rest of the list,
    // though the walk itself goes on to the end.
    ZT_ClientEntity_MultiDamageVolume::GetList().ForEach([&](ZT_ClientEntity_MultiDamageVolume* pxVolume) { bMet = bMet || pxVolume->IntersectsOBB(xDrop); });
    return bMet;
}

void ZT_ClientActor_TraversalNeighbours::RegisterBirdAndAnimalReaction(ZT_ClientEntity_Actor& /*rxActor*/, unsigned int uKind,
                                                                       Tolva_Vector_3 const& rxAt, bool bIsPlayer, float fStrength)
{
    Kovo_Project_System::RegisterBirdsAndAnimalReaction(uKind, rxAt, bIsPlayer, fStrength);
}

void ZT_ClientActor_TraversalNeighbours::BoostHeartRateForTraversal(ZT_ClientEntity_Actor& rxActor, unsigned int uState)
{
    if (ZT_Actor_HeartRateHandler* const pxHeart = rxActor.GetHeartRateHandler())
        pxHeart->BoostHeartRate(uState);
}

void ZT_ClientActor_TraversalNeighbours::CancelEquipmentUse(ZT_ClientEntity_Actor& rxActor) { rxActor.GetEquipment(0).RequestEquipmentUseCancellation(); }

ZT_ClientActor_TraversalNeighbours& ZT_ClientActor_TraversalNeighbours::Get()
{
    return *ZT_ClientEntity_Actor_Traversal_Local::g_pxNeighbours;
}

// ---- state ------------------------------------------------------------------

void ZT_ClientEntity_Actor::SetObstacleTraversalState(unsigned int uState)
{
    ZT_ClientActor_TraversalNeighbours& rxNeighbours = ZT_ClientActor_TraversalNeighbours::Get();
    // The heart rate and equipment calls belong to a change of state and are skipped when the same
    // state is set again. The calls after this block run on every set to a state other than none,
    // repeated or not.
    if (uState != m_uTraversalState)
    {
        rxNeighbours.BoostHeartRateForTraversal(*this, uState);
        // Ending a traversal or taking an impact leaves equipment use alone; entering any other
        // state cancels it.
        if (uState != OBSTACLETRAVERSAL_NONE && uState != OBSTACLETRAVERSAL_IMPACT)
            rxNeighbours.CancelEquipmentUse(*this);
        m_uTraversalState = uState;
    }
    if (uState == OBSTACLETRAVERSAL_NONE)
        return;
    rxNeighbours.ResetLastStartedMove(*this);
    if (uState == OBSTACLETRAVERSAL_HANGING)
        rxNeighbours.UpdateLegsDangling(*this);
}

void ZT_ClientEntity_Actor::ResetObstacleTraversal()
{
    // The state is written directly, without the heart rate call of SetObstacleTraversalState();
    // LeaveTraversalWithoutAttractor() makes that call itself. The attractor index must be cleared
    // before the update, which reads it and then leaves both neighbours at -1.
    m_uTraversalState = OBSTACLETRAVERSAL_NONE;
    m_xTraversal.iAttractor = -1;
    UpdateObstacleTraversalAttractorAdjacencies();
}

void ZT_ClientEntity_Actor::InitialiseObstacleTraversalState(unsigned int uState, unsigned int uAttractorID)
{
    SetObstacleTraversalState(uState);
    // An ID of 0 means no attractor and becomes index -1. The ladder setup and the neighbour
    // update below both read the index, so it has to be set before them.
    m_xTraversal.iAttractor = uAttractorID == 0 ? -1 : Tolva_Attractor_System::GetIndexFromID(uAttractorID);
    // A range test: it relies on the ladder states lying next to each other in the enumeration,
    // from LADDER_ON to LEDGE_TO_LADDER.
    if (uState >= OBSTACLETRAVERSAL_LADDER_ON && uState <= OBSTACLETRAVERSAL_LEDGE_TO_LADDER)
    {
        ZT_Actor_MoveTestsHandler::LadderEntryData xEntry;
        // Rung count, starting rung, entry point and ladder type come from one setup, measured
        // from where the actor stands now. If no entry can be made, the actor goes to LADDER_OFF
        // and the old rung values stay.
        if (ZT_Actor_MoveTestsHandler::SetupLadderEntry(Tolva_Attractor_System::GetAttractor(m_xTraversal.iAttractor), GetCurrentPosition(), xEntry))
        {
            SetLadderRungs(xEntry.iRungCount, xEntry.iStartingRung);
            m_xTraversal.xLadderEntry = xEntry.xEntryPosition;
            m_iLadderKind = xEntry.eLadderType;
        }
        else
            SetObstacleTraversalState(OBSTACLETRAVERSAL_LADDER_OFF);
    }
    // Tests the member and not uState, because a failed ladder setup has just changed it to
    // LADDER_OFF, which needs no neighbours.
    if (m_uTraversalState == OBSTACLETRAVERSAL_ON_LADDER || m_uTraversalState == OBSTACLETRAVERSAL_HANGING)
        UpdateObstacleTraversalAttractorAdjacencies();
}

void ZT_ClientEntity_Actor::SetLadderRungs(int iCount, int iCurrent)
{
    // The count is raised to at least 1 first, so the clamp has a valid range. A count of 0 with
    // rung 5 becomes one rung and rung 0.
    m_xTraversal.iRungCount = std::max(iCount, 1);
    m_xTraversal.iRung = std::clamp(iCurrent, 0, m_xTraversal.iRungCount - 1);
}

void ZT_ClientEntity_Actor::LeaveTraversalWithoutAttractor()
{
    ZT_ClientActor_TraversalNeighbours& rxNeighbours = ZT_ClientActor_TraversalNeighbours::Get();
    rxNeighbours.AbortTraversalSequence(*this);
    // This has to come before the reset, which sets the state to none and would hide that a
    // traversal was under way.
    if (m_uTraversalState != OBSTACLETRAVERSAL_NONE)
        rxNeighbours.BoostHeartRateForTraversal(*this, OBSTACLETRAVERSAL_NONE);
    ResetObstacleTraversal();
}

Tolva_Vector_3 ZT_ClientEntity_Actor::GetTraversalBodyPosition() const
{
    // The physics body's position is preferred, since the corrections are worked out against the
    // body that gets moved. Without a body the entity's position stands in.
    return m_pxPhysicsObject ? m_pxPhysicsObject->GetPosition() : GetCurrentPosition();
}

void ZT_ClientEntity_Actor::FaceWallAndMove(float fDt, Tolva_Matrix_3x3 const& rxOrientation, Tolva_Vector_3 const& rxNormal,
                                            Tolva_Vector_3 const& rxVelocity, bool bGravity)
{
    using namespace ZT_ClientEntity_Actor_Traversal_Local;
    Tolva_Matrix_3x3 xOrientation = rxOrientation;
    Tolva_Matrix_3x3 xFacing;
    if (WallFacing(rxNormal, xFacing))
    {
        // When every element already matches the wall's orientation, the given matrix is passed on
        // unchanged and the trip through Euler angles is skipped. With a vertical normal there is
        // no facing to turn to, and the orientation is kept as well.
        bool bEqual = true;
        for (int i = 0; i < 9 && bEqual; ++i)
            bEqual = std::fabs(rxOrientation[i] - xFacing[i]) <= 1e-6f;
        if (!bEqual)
        {
            // Each angle turns toward the wall's by the short way round, at
            // most pi radians a second.
            Tolva_Euler_3 const xFrom(rxOrientation);
            Tolva_Euler_3 const xTo(xFacing);
            // At 60 steps a second the limit is about 0.052 radians, or 3 degrees, for each angle,
            // so half a turn takes one second. A negative dt is raised to 0, which keeps the clamp
            // range in StepToward() valid.
            float const fLimit = kfPi * std::max(fDt, 0.0f);
            Tolva_Euler_3 const xTurned(StepToward(xFrom.x, xTo.x, fLimit), StepToward(xFrom.y, xTo.y, fLimit), StepToward(xFrom.z, xTo.z, fLimit));
            xOrientation = xTurned.GetMatrix();
        }
    }
    // A velocity with a NaN or infinite part is replaced by zero, so it cannot reach the body's
    // position. The turn toward the wall is still carried out.
    Tolva_Vector_3 const xVelocity = IsFinite(rxVelocity) ? rxVelocity : Tolva_Vector_3(0.0f, 0.0f, 0.0f);
    ZT_ClientActor_FrameNeighbours::Get().MoveByVelocity(*this, fDt, xOrientation, xVelocity, bGravity);
    // Cleared after the move, so the member reads zero after a traversal step whatever velocity
    // was handed on.
    m_xLastAppliedVelocity = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
}

// ---- hanging ------------------------------------------------------------------

void ZT_ClientEntity_Actor::UpdateMovement_Ledge(float fDt)
{
    using namespace ZT_ClientEntity_Actor_Traversal_Local;
    // One step of hanging: the animation's speed is laid along the ledge, the body may change to
    // the next ledge, the distance off the line is corrected, and the result goes to
    // FaceWallAndMove(). The pointer can be reassigned because a change of ledge takes effect
    // within the same step.
    Tolva_Attractor_Compiled const* pxAttractor = Tolva_Attractor_System::GetAttractor(m_xTraversal.iAttractor);
    if (!pxAttractor)
    {
        LeaveTraversalWithoutAttractor();
        return;
    }
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    Tuning const& rxTuning = ZT_Actor_MoveTestsHandler::GetTuning();
    Tolva_Matrix_3x3 const xOrientation = GetCurrentOrientation();
    ZT_ClientActor_FrameNeighbours::SequenceControl xControl;
    // Gravity stays on unless the sequence control can be read and asks for none. A sequence that
    // gives no control data does not switch it off.
    bool const bGravity = !(rxFrame.GetSequenceControl(*this, xControl) && xControl.bNoGravity);

    // The place of the hanging body relative to the ledge, turned with the body. Adding it to the
    // attractor's ends gives the line the body follows.
    Tolva_Vector_3 const xOffset = xOrientation * rxTuning.xLedgePositionOffset;
    Tolva_Vector_3 const xStart = pxAttractor->GetStart() + xOffset;
    Tolva_Vector_3 const xEnd = pxAttractor->GetEnd() + xOffset;
    Tolva_Vector_3 const xDirection = Unit(xEnd - xStart);
    Tolva_Vector_3 const xAnimation = xOrientation * GetVelocityFromAnimation();
    Tolva_Vector_3 xVelocity = AlongDirection(xAnimation, xDirection);

    // The offset is taken off again, which brings the body's position back to the ledge. The error
    // further down is measured against the attractor's own line, so it must start from this point
    // and not from the body.
    Tolva_Vector_3 const xLedgePoint = GetTraversalBodyPosition() - xOffset;
    Tolva_Vector_3 const xRight = xOrientation.GetColumn(0);
    float const fStart = (xStart - xLedgePoint).Dot(xRight);
    float const fEnd = (xEnd - xLedgePoint).Dot(xRight);

    // Below a millimetre a second the body counts as still: no change of ledge and no drop check.
    // The correction onto the line and the turn to the wall run all the same.
    bool const bMoving = xVelocity.Magnitude() >= kfStandingStill;
    if (bMoving)
    {
        bool const bRight = xVelocity.Dot(xRight) > 0.0f;
        int const iNeighbour = bRight ? m_xTraversal.iRightAdjacent : m_xTraversal.iLeftAdjacent;
        Tolva_Attractor_Compiled const* const pxNeighbour = iNeighbour >= 0 ? Tolva_Attractor_System::GetAttractor(iNeighbour) : nullptr;
        // A neighbouring ladder is left alone here, so sliding sideways never turns hanging into
        // climbing.
        if (pxNeighbour && !ZT_Actor_Enums::IsEnvHookLadder(pxNeighbour->GetTypeHash()))
        {
            float const fStep = xAnimation.x * fDt;
            float const fFacing = pxNeighbour->GetNormal().Dot(xRight);
            bool bSwitch = false;
            if (bRight)
                bSwitch = fStep + (fFacing < 0.0f ? kfHangSwitchMargin : 0.0f) > std::max(fStart, fEnd);
            else
                bSwitch = fStep - (fFacing > 0.0f ? kfHangSwitchMargin : 0.0f) < std::min(fStart, fEnd);
            if (bSwitch)
            {
                // The index must be set before the neighbours are looked up, since the lookup
                // starts from it. From here on the step uses the new ledge for its correction and
                // its normal, while the velocity keeps the old ledge's direction until the next
                // step.
                m_xTraversal.iAttractor = iNeighbour;
                pxAttractor = pxNeighbour;
                UpdateObstacleTraversalAttractorAdjacencies();
            }
        }
        ZT_ClientActor_Neighbours::Get().RunDropSafetyCheck(*this);
    }

    Tolva_Vector_3 xError;
    pxAttractor->GetRelativePosition(xLedgePoint, 0.0f, nullptr, nullptr, nullptr, &xError, true);
    xVelocity -= CorrectionVelocity(xError, fDt);
    FaceWallAndMove(fDt, xOrientation, pxAttractor->GetNormal(), xVelocity, bGravity);
}

// ---- ladders ------------------------------------------------------------------

void ZT_ClientEntity_Actor::UpdateMovement_Ladder(float fDt)
{
    using namespace ZT_ClientEntity_Actor_Traversal_Local;
    // One step of climbing: speed along the ladder's axis, the rung count, the allowed height,
    // then the pull back onto the ladder's line. The rung has to be stepped before the height
    // limits are worked out, because a tilted ladder's limits come from it.
    Tolva_Attractor_Compiled const* const pxAttractor = Tolva_Attractor_System::GetAttractor(m_xTraversal.iAttractor);
    if (!pxAttractor)
    {
        LeaveTraversalWithoutAttractor();
        return;
    }
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    Tuning const& rxTuning = ZT_Actor_MoveTestsHandler::GetTuning();
    int const iType = LadderTypeIndex(m_iLadderKind);
    // This compares a table index with an enumeration value and holds as long as ZT_LADDER_TILTED
    // is 1, the index LadderTypeIndex() gives it.
    bool const bTilted = iType == ZT_LADDER_TILTED;
    Tolva_Matrix_3x3 const xOrientation = GetCurrentOrientation();
    ZT_ClientActor_FrameNeighbours::SequenceControl xControl;
    bool const bGravity = !(rxFrame.GetSequenceControl(*this, xControl) && xControl.bNoGravity);

    Tolva_Vector_3 const xOffset = xOrientation * rxTuning.axLadderTargetOffsets[iType];
    Tolva_Vector_3 const xA = pxAttractor->GetStart() + xOffset;
    Tolva_Vector_3 const xB = pxAttractor->GetEnd() + xOffset;
    // An attractor may run either way, so the end with the smaller y is taken as the top. With the
    // start at y 10 and the end at y 4 the end is the top, the axis points up, and a positive
    // fAlong is a climb.
    Tolva_Vector_3 const xTop = xA.y <= xB.y ? xA : xB;
    Tolva_Vector_3 const xBottom = xA.y <= xB.y ? xB : xA;
    Tolva_Vector_3 const xAxis = Unit(xTop - xBottom);
    Tolva_Vector_3 const xAnimation = xOrientation * GetVelocityFromAnimation();
    Tolva_Vector_3 xVelocity = AlongDirection(xAnimation, xAxis);
    float const fAlong = xVelocity.Dot(xAxis);
    bool const bUp = fAlong > 0.0f;
    bool const bDown = fAlong < 0.0f;

    // Rungs: the animation marks each step; the count stays on the ladder.
    bool const bRungStep = (ZT_ClientActor_TraversalNeighbours::Get().GetAnimationFlags(*this) & ZT_ANIMFLAG_LADDER_RUNG) != 0;
    int const iLast = std::max(m_xTraversal.iRungCount, 1) - 1;
    // A rung mark counts while the animation moves along the axis. Without a direction there would
    // be no telling whether to count up or down.
    if (bRungStep && (bUp || bDown))
    {
        int const iNext = ZT_Actor_MoveTestsHandler::StepLadderRung(m_xTraversal.iRung, m_xTraversal.iRungCount, bUp);
        // At the first or last rung the step can leave the number as it was. No reaction is queued
        // then, as no rung was passed.
        if (iNext != m_xTraversal.iRung)
        {
            m_xTraversal.iRung = iNext;
            // The AI system takes reactions on the main thread only: set
            // aside here, registered by the serial update.
            if (ZT_Settings::s_bIsServer)
            {
                ++m_xTraversal.uPendingReactions;
                m_xTraversal.xReactionPosition = GetCurrentPosition();
            }
        }
    }
    // A cylinder ladder looks for neighbouring ledges around the body's present position, so the
    // search is repeated on each step that moves. On a tilted ladder this is done at the rung
    // marks.
    if ((bTilted && bRungStep) || (!bTilted && (bUp || bDown)))
    {
        UpdateObstacleTraversalAttractorAdjacencies();
        ZT_ClientActor_Neighbours::Get().RunDropSafetyCheck(*this);
    }

    Tolva_Vector_3 const xBody = GetTraversalBodyPosition();
    float const fY = xBody.y;
    // Subtracting moves up, as y grows downward. With the bottom at y 10 and a bottom distance of
    // 0.5 the first rung is at 9.5; with steps of 0.3, rung 2 is at 8.9.
    float const fFirstRung = xBottom.y - rxTuning.afLadderBottomDistances[iType];
    float fClampedY = fY;
    if (bTilted)
    {
        float const fStep = rxTuning.afLadderSingleStepDistances[iType];
        int const iRung = m_xTraversal.iRung;
        // The rung has already been stepped, so the body is on its way to it. Climbing at rung 3
        // allows the heights between rungs 2 and 3; going down at rung 2 allows those between 3
        // and 2; standing still allows the rung's own height alone. The ends of the ladder cut the
        // range short.
        int const iHigh = bDown && iRung < iLast ? iRung + 1 : iRung;
        int const iLow = bUp ? std::max(iRung - 1, 0) : iRung;
        float const fHighest = fFirstRung - fStep * static_cast<float>(iHigh);
        float const fLowest = fFirstRung - fStep * static_cast<float>(iLow);
        // The higher rung has the smaller y, so the bounds are put in order here; std::clamp needs
        // the lower one first.
        fClampedY = std::clamp(fY, std::min(fHighest, fLowest), std::max(fHighest, fLowest));
        xVelocity.y = ZT_Actor_MoveTestsHandler::TiltedLadderVerticalCorrection(xVelocity.y, fClampedY - fY, fDt);
    }
    else
    {
        // The height range of a cylinder ladder does not depend on the rung. It runs from the top
        // end, moved by the exit distance and the allowance, to the allowance below the first
        // rung. On a very short ladder the two can change places, hence the min and max.
        float const fHighest = xTop.y + rxTuning.afLadderTopExitDistances[iType] - rxTuning.fAllowanceFromMetric;
        float const fLowest = fFirstRung + rxTuning.fAllowanceFromMetric;
        float const fMin = std::min(fHighest, fLowest);
        float const fMax = std::max(fHighest, fLowest);
        fClampedY = std::clamp(fY, fMin, fMax);
        // Without vertical motion the velocity is left at 0, even if the body is outside the
        // range. With motion, the correction is given the distance to the limit ahead of the body,
        // not the one behind it.
        if (xVelocity.y != 0.0f)
        {
            float const fLimit = xVelocity.y < 0.0f ? fMin : fMax;   // y down: a negative v climbs
            xVelocity.y = ZT_Actor_MoveTestsHandler::CylinderLadderVerticalCorrection(xVelocity.y, fLimit - fY, fDt);
        }
    }

    // Sideways: back onto the ladder's line at the kept height.
    Tolva_Vector_3 xLinePoint = xTop;
    float const fRise = xTop.y - xBottom.y;
    // Finds the line's point at the kept height, which on a leaning ladder differs in x and z from
    // either end. For a bottom of (0, 10, 0), a top of (1, 6, 0) and height 8 the fraction is 0.5
    // and the point has x 0.5. A ladder without height would divide by zero and uses its top.
    if (std::fabs(fRise) > 1e-6f)
        xLinePoint = xBottom + (xTop - xBottom) * ((fClampedY - xBottom.y) / fRise);
    // The y part is left at 0, because the height has its own correction above and a second one
    // would act against it.
    Tolva_Vector_3 const xSideways(xBody.x - xLinePoint.x, 0.0f, xBody.z - xLinePoint.z);
    xVelocity -= CorrectionVelocity(xSideways, fDt);
    FaceWallAndMove(fDt, xOrientation, pxAttractor->GetNormal(), xVelocity, bGravity);
}

void ZT_ClientEntity_Actor::FlushTraversalReactions()
{
    // The count is taken and cleared before the calls. Each waiting reaction is registered, but
    // there is one stored position, so several rungs passed since the last flush all report from
    // the latest one.
    unsigned int const uPending = m_xTraversal.uPendingReactions;
    m_xTraversal.uPendingReactions = 0;
    ZT_ClientActor_TraversalNeighbours& rxNeighbours = ZT_ClientActor_TraversalNeighbours::Get();
    for (unsigned int u = 0; u < uPending; ++u)
        rxNeighbours.RegisterBirdAndAnimalReaction(*this, kuReactionLadderRung, m_xTraversal.xReactionPosition, IsPlayer(), 1.0f);
}

// ---- neighbours -----------------------------------------------------------------

void ZT_ClientEntity_Actor::UpdateObstacleTraversalAttractorAdjacencies()
{
    using namespace ZT_ClientEntity_Actor_Traversal_Local;
    // Both sides are cleared first, so every early return below leaves the body without neighbours
    // instead of with those of an earlier attractor.
    m_xTraversal.iLeftAdjacent = -1;
    m_xTraversal.iRightAdjacent = -1;
    Tolva_Attractor_Compiled const* const pxAttractor = Tolva_Attractor_System::GetAttractor(m_xTraversal.iAttractor);
    if (!pxAttractor)
        return;
    unsigned int const uKind = pxAttractor->GetTypeHash();
    bool const bLedge = IsLedgeKind(uKind);
    if (!bLedge && !IsCylinderLadderKind(uKind))
        return;
    Tuning const& rxTuning = ZT_Actor_MoveTestsHandler::GetTuning();
    TraversalAdjacencyCallbackData xData;
    xData.uCurrentID = pxAttractor->GetID();
    xData.uCurrentKind = uKind;
    xData.xCurrentNormal = pxAttractor->GetNormal();
    xData.xActorPosition = GetCurrentPosition();
    // The margin by which the search box is grown on all sides. From a ladder it is widened by one
    // rung step.
    float fGrowth = kfEndReach;
    if (bLedge)
    {
        // Left and right as a body facing the wall sees them.
        Tolva_Matrix_3x3 xFacing;
        // World x stands in as the right when the normal is vertical and gives no facing.
        Tolva_Vector_3 xRight(1.0f, 0.0f, 0.0f);
        if (WallFacing(pxAttractor->GetNormal(), xFacing))
            xRight = xFacing.GetColumn(0);
        // The end lying less far along the right direction is the left one, whichever way the
        // attractor runs. If right is +x, a start at x 5 and an end at x 2 make the end the left
        // one.
        bool const bStartLeft = (pxAttractor->GetStart() - pxAttractor->GetEnd()).Dot(xRight) <= 0.0f;
        xData.xLeftEnd = bStartLeft ? pxAttractor->GetStart() : pxAttractor->GetEnd();
        xData.xRightEnd = bStartLeft ? pxAttractor->GetEnd() : pxAttractor->GetStart();
    }
    else
    {
        Tolva_Matrix_3x3 const& rxOrientation = GetCurrentOrientation();
        Tolva_Vector_3 const xRight = rxOrientation.GetColumn(0);
        // A ladder has no left and right end, so two points are made up: one on each side of the
        // body at the transition distance, with the hanging offset taken off. They mark where a
        // ledge would be if the body were already hanging there.
        Tolva_Vector_3 const xCentre = xData.xActorPosition + Tolva_Vector_3(0.0f, rxTuning.fLedgeToLadderTransitionVerticalDistance, 0.0f);
        Tolva_Vector_3 const xLedgeOffset = rxOrientation * rxTuning.xLedgePositionOffset;
        xData.xLeftEnd = xCentre - xRight * rxTuning.fLedgeToLadderTransitionHorizontalDistance - xLedgeOffset;
        xData.xRightEnd = xCentre + xRight * rxTuning.fLedgeToLadderTransitionHorizontalDistance - xLedgeOffset;
        fGrowth += rxTuning.afLadderSingleStepDistances[LadderTypeIndex(ZT_Actor_Enums::GetLadderTypeFromEnvHook(uKind))];
    }
    Tolva_Vector_3 const xGrow(fGrowth, fGrowth, fGrowth);
    Tolva_Vector_3 const xMin(std::min(xData.xLeftEnd.x, xData.xRightEnd.x), std::min(xData.xLeftEnd.y, xData.xRightEnd.y),
                              std::min(xData.xLeftEnd.z, xData.xRightEnd.z));
    Tolva_Vector_3 const xMax(std::max(xData.xLeftEnd.x, xData.xRightEnd.x), std::max(xData.xLeftEnd.y, xData.xRightEnd.y),
                              std::max(xData.xLeftEnd.z, xData.xRightEnd.z));
    Tolva_Callback_UserData_1Arg<void, Tolva_Attractor_Compiled&, TraversalAdjacencyCallbackData*> const xCallback(&TraversalAdjacencyCallback,
                                                                                                                  &xData);
    // xData lives on the stack and its IDs are read straight after this call, so the callbacks
    // must have run before it returns.
    Tolva_Attractor_System::CollectAttractors(Tolva_Bounding_Box(xMin - xGrow, xMax + xGrow), xCallback, true);
    // The callback stores IDs, where 0 means none; the traversal data keeps indices, where -1
    // does.
    if (xData.uLeftID != 0)
        m_xTraversal.iLeftAdjacent = Tolva_Attractor_System::GetIndexFromID(xData.uLeftID);
    if (xData.uRightID != 0)
        m_xTraversal.iRightAdjacent = Tolva_Attractor_System::GetIndexFromID(xData.uRightID);
}

void ZT_ClientEntity_Actor::TraversalAdjacencyCallback(Tolva_Attractor_Compiled& rxAttractor, TraversalAdjacencyCallbackData* pxData)
{
    using namespace ZT_ClientEntity_Actor_Traversal_Local;
    // The attractor itself lies inside its own search box and must be skipped, or the body would
    // be its own neighbour.
    if (!pxData || rxAttractor.GetID() == pxData->uCurrentID || rxAttractor.GetNormal().Dot(pxData->xCurrentNormal) < kfNormalCosine)
        return;
    unsigned int const uKind = rxAttractor.GetTypeHash();
    bool const bCandidateLedge = IsLedgeKind(uKind);
    bool const bCandidateLadder = IsCylinderLadderKind(uKind);
    Tuning const& rxTuning = ZT_Actor_MoveTestsHandler::GetTuning();
    if (IsLedgeKind(pxData->uCurrentKind))
    {
        if (bCandidateLedge)
        {
            // A ladder takes precedence: a ledge does not replace one already found, while a
            // ladder below overwrites a ledge. The order in which the attractors arrive therefore
            // does not decide between the two kinds. Of two ledges at the same end, the later one
            // stays.
            bool const bLeftIsLadder = pxData->uLeftID != 0 && ZT_Actor_Enums::IsEnvHookLadder(pxData->uLeftKind);
            bool const bRightIsLadder = pxData->uRightID != 0 && ZT_Actor_Enums::IsEnvHookLadder(pxData->uRightKind);
            if (!bLeftIsLadder && (ClosestPointOnSegment(rxAttractor, pxData->xLeftEnd) - pxData->xLeftEnd).Magnitude() <= kfEndReach)
            {
                pxData->uLeftID = rxAttractor.GetID();
                pxData->uLeftKind = uKind;
            }
            if (!bRightIsLadder && (ClosestPointOnSegment(rxAttractor, pxData->xRightEnd) - pxData->xRightEnd).Magnitude() <= kfEndReach)
            {
                pxData->uRightID = rxAttractor.GetID();
                pxData->uRightKind = uKind;
            }
            return;
        }
        if (!bCandidateLadder)
            return;
        // A ladder beside the ledge: where the ledge's line, reaching past
        // both ends and lowered to the hanging body's height, passes it.
        Tolva_Vector_3 const xDirection = Unit(pxData->xRightEnd - pxData->xLeftEnd);
        float const fReach = rxTuning.fLedgeToLadderTransitionHorizontalDistance;
        // Only the height of the hanging offset is used, so the ray runs directly below the ledge
        // line and not out from the wall.
        Tolva_Vector_3 const xDrop(0.0f, rxTuning.xLedgePositionOffset.y, 0.0f);
        Tolva_Vector_3 const xRay0 = pxData->xLeftEnd - xDirection * fReach + xDrop;
        Tolva_Vector_3 const xRay1 = pxData->xRightEnd + xDirection * fReach + xDrop;
        Tolva_Vector_3 xOnLadder;
        Tolva_Vector_3 xOnRay;
        ClosestPointsOfSegments(rxAttractor.GetStart(), rxAttractor.GetEnd(), xRay0, xRay1, xOnLadder, xOnRay);
        float const fLadderTop = std::min(rxAttractor.GetStart().y, rxAttractor.GetEnd().y);
        float const fLadderBottom = std::max(rxAttractor.GetStart().y, rxAttractor.GetEnd().y);
        // A gap along the ledge means the closest point was held at an end of the ray, so the
        // ladder lies out of reach beyond it. The other two tests, with y down, need the ray to
        // cross between the ladder's top and bottom.
        if (std::fabs((xOnLadder - xOnRay).Dot(xDirection)) >= 1e-6f || xOnRay.y < fLadderTop || xOnRay.y > fLadderBottom)
            return;
        // The side is judged from the actor and not from the middle of the ledge. A ladder
        // crossing the ledge changes sides when the body passes it.
        bool const bLeft = (xOnRay - pxData->xActorPosition).Dot(xDirection) < 0.0f;
        Tolva_Vector_3& rxEnd = bLeft ? pxData->xLeftEnd : pxData->xRightEnd;
        if (std::fabs(ClosestPointOnSegment(rxAttractor, rxEnd).y - rxEnd.y) > kfNeighbourHeightReach)
            return;
        (bLeft ? pxData->uLeftID : pxData->uRightID) = rxAttractor.GetID();
        (bLeft ? pxData->uLeftKind : pxData->uRightKind) = uKind;
        // The end is moved to fReach short of the ladder. With a ledge from 0 to 4, a reach of 0.5
        // and a ladder at -0.3, the left end becomes 0.2, so the next ray starts at -0.3. A ladder
        // farther out is then no longer reached, while one nearer the body can still replace this
        // one.
        rxEnd = xOnRay + xDirection * (bLeft ? fReach : -fReach) - xDrop;
        return;
    }
    // From a ladder, only ledges are neighbours; another ladder is passed over.
    if (!bCandidateLedge)
        return;
    // From a ladder: a ledge beside either end of the search segment.
    Tolva_Vector_3 xAxis;
    rxAttractor.GetAxisDirection(xAxis);
    for (int iSide = 0; iSide < 2; ++iSide)
    {
        Tolva_Vector_3 const& rxEnd = iSide == 0 ? pxData->xLeftEnd : pxData->xRightEnd;
        Tolva_Vector_3 const xOffset = ClosestPointOnSegment(rxAttractor, rxEnd) - rxEnd;
        float const fHorizontal = xOffset.x * xOffset.x + xOffset.z * xOffset.z;
        // fHorizontal is a squared distance, so the limit of 0.5 is about 0.71: a gap of 0.6 gives
        // 0.36 and passes, 0.75 gives 0.5625 and fails. The last test needs the gap to be square
        // to the ledge, which fails when the nearest point is an end and the search point lies
        // past it.
        if (std::fabs(xOffset.y) > kfNeighbourHeightReach || fHorizontal > 0.5f || std::fabs(xOffset.Dot(xAxis)) > 0.001f)
            continue;
        (iSide == 0 ? pxData->uLeftID : pxData->uRightID) = rxAttractor.GetID();
        (iSide == 0 ? pxData->uLeftKind : pxData->uRightKind) = uKind;
    }
}

void ZT_ClientEntity_Actor::TraversalDropCallback(Tolva_Attractor_Compiled& rxAttractor, TraversalDropCallbackData* pxData)
{
    using namespace ZT_ClientEntity_Actor_Traversal_Local;
    // One match is enough: after bFound is set, the remaining attractors return here at once.
    if (!pxData || pxData->bFound || rxAttractor.GetID() == pxData->uCurrentID)
        return;
    unsigned int const uKind = rxAttractor.GetTypeHash();
    if (!IsLedgeKind(uKind) && !IsCylinderLadderKind(uKind))
        return;
    // The normal points out of the wall, so it must be nearly opposite to the facing. Negated, the
    // dot product is 1 for a wall faced squarely and has to be above the cosine.
    if (-rxAttractor.GetNormal().Dot(pxData->xFacing) <= kfNormalCosine)
        return;
    // The segment's point nearest the vertical line through the query point.
    Tolva_Vector_3 const xStart = rxAttractor.GetStart();
    Tolva_Vector_3 const xSpan = rxAttractor.GetEnd() - xStart;
    float const fFlat = xSpan.x * xSpan.x + xSpan.z * xSpan.z;
    float fAlong = 0.0f;
    // Works in x and z alone. For a span from x 0 to x 4 and a query at x 1, this gives 4 / 16 =
    // 0.25. The clamp keeps a query past an end on the segment.
    if (fFlat > 1e-12f)
        fAlong = std::clamp(((pxData->xQueryPoint.x - xStart.x) * xSpan.x + (pxData->xQueryPoint.z - xStart.z) * xSpan.z) / fFlat, 0.0f, 1.0f);
    Tolva_Vector_3 const xPoint = xStart + xSpan * fAlong;
    // Below the query point (y down) by more than 0.1 and less than the limit.
    float const fBelow = xPoint.y - pxData->xQueryPoint.y;
    if (!(fBelow > 0.1f && fBelow < pxData->fHeightLimit))
        return;
    // 0.0025 is 0.05 squared: a point within 5 cm of either end does not count as something to
    // drop to.
    if ((xPoint - xStart).MagnitudeSqd() <= 0.0025f || (xPoint - rxAttractor.GetEnd()).MagnitudeSqd() <= 0.0025f)
        return;
    pxData->bFound = true;
}

// ---- drops and falls --------------------------------------------------------------

void ZT_ClientEntity_Actor::UpdateFalling()
{
    // Moves the actor through three stages, at most one per call: unsupported becomes dropping,
    // dropping for long enough becomes falling, and falling onto support becomes landing. An actor
    // without a body, or whose support cannot be told, is left in its stage.
    if (!m_pxPhysicsObject)
        return;
    bool bGrounded = false;
    ZT_ClientActor_TraversalNeighbours& rxNeighbours = ZT_ClientActor_TraversalNeighbours::Get();
    if (!rxNeighbours.GetBodySupport(*this, bGrounded))
        return;
    float const fDt = Tolva_Timers::GetGameTime();
    Tolva_Vector_3 const xBody = m_pxPhysicsObject->GetPosition();
    bool const bDropping = IsDropping();
    bool const bFalling = IsFalling();
    if (!bDropping && !bFalling)
    {
        // y down: a velocity of y 0 or more is still or going down.
        if (bGrounded || !(m_pxPhysicsObject->GetLinVelocity().y >= 0.0f))
            return;
        float fDistance = 0.0f;
        // A floor close below, as on stairs or a kerb, does not start a drop. A probe that finds
        // nothing counts as a deep drop.
        if (rxNeighbours.ProbeFloor(*this, xBody, kfDropProbeLength, fDistance) && fDistance < kfDropFloorDistance)
            return;
        // The height and both timers are set at the start of the drop and the method returns, so
        // this step's time is not counted. The fall timer is cleared here because the later change
        // to falling does not do it.
        m_uInteractionFlags |= kuInteractDropping;
        m_xTraversal.fDropTimer = 0.0f;
        m_xTraversal.fDropStartHeight = xBody.y;
        m_xTraversal.fDropHeightChange = 0.0f;
        m_xTraversal.fFallTimer = 0.0f;
        return;
    }
    // Positive when the body is below where the drop began: from y 3 to y 7 is 4. It is refreshed
    // in both stages, so the landing below gets this step's height.
    m_xTraversal.fDropHeightChange = xBody.y - m_xTraversal.fDropStartHeight;
    if (bDropping)
    {
        // Support during the drop stage ends it quietly: the flag is cleared and BeginLanding() is
        // not called.
        if (bGrounded)
        {
            m_uInteractionFlags &= ~kuInteractDropping;
            return;
        }
        m_xTraversal.fDropTimer += fDt;
        if (m_xTraversal.fDropTimer > kfDropToFallTime)
        {
            // The fall starts where the drop did: the flag that marked the
            // drop is the keep-fall-start bit, which the fall clears.
            m_fFallStartHeight = m_xTraversal.fDropStartHeight;
            ZT_ClientActor_Neighbours::Get().BeginFalling(*this, false);
        }
        return;
    }
    m_xTraversal.fFallTimer += fDt;
    if (bGrounded)
    {
        // The height given to the landing is counted from fDropStartHeight, so the distance
        // covered in the drop stage is part of it.
        m_xTraversal.fFallTimer = 0.0f;
        ZT_ClientActor_Neighbours::Get().BeginLanding(*this, m_xTraversal.fDropHeightChange);
    }
}

unsigned int ZT_ClientEntity_Actor::GetFallType(float fHeight)
{
    // A row index outside the table falls back to row 0, so the lookup stays within bounds.
    unsigned int const uRow = s_ucFallDamageBPIndex < kuNumFallTypes ? s_ucFallDamageBPIndex : 0u;
    unsigned int uType = 0;
    // The last class whose threshold lies below the height wins. If a row held 2, 4 and 8, a
    // height of 5 would give 1 and a height of exactly 4 would give 0. A height below them all
    // also gives 0, so class 0 does not prove a threshold was passed.
    for (unsigned int u = 0; u < kuNumFallClasses; ++u)
        if (s_afFallThresholds[uRow][u] < fHeight)
            uType = u;
    return uType;
}

void ZT_ClientEntity_Actor::HandleWaterLanding()
{
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    float fHeight = 0.0f;
    // The height sets the length of the ray, so a missing, zero or non-finite one ends the check
    // before anything is cast.
    if (!rxFrame.GetBoundingBoxHeight(*this, fHeight) || !std::isfinite(fHeight) || !(fHeight > 0.0f))
        return;
    Tolva_Vector_3 const xBody = GetTraversalBodyPosition();
    // The ray starts one box height above the body's position and ends at it. For a body at y 10
    // with a height of 1.8 it runs from 8.2 down to 10, so water whose surface is above the
    // position is met from its upper side.
    Tolva_Vector_3 const xFrom = xBody - Tolva_Vector_3(0.0f, fHeight, 0.0f);
    ZT_ClientActor_FrameNeighbours::RayHit xHit;
    if (!rxFrame.CastWaterRay(*this, xFrom, xFrom + Tolva_Vector_3(0.0f, fHeight, 0.0f), xHit) || !IsMaterialWater(xHit.uMaterial))
        return;
    unsigned int const uEffect = m_xTraversal.uLandingKind >= 3 ? kuWaterLandingHeavyEffect : kuWaterLandingEffect;
    ZT_ClientActor_TraversalNeighbours::Get().RegisterAnimationEventCollision(*this, xHit.xPoint, xHit.xNormal, xHit.uMaterial, uEffect);
}

// ---- AI traversal and sequence tests ----------------------------------------------

void ZT_ClientEntity_Actor::UpdateAIObstacleTraversal()
{
    // Works on plain state numbers: a state above 22 is not advanced here.
    if (!IsAIActor() || m_uTraversalState < 1 || m_uTraversalState > 22)
        return;
    ZT_ClientActor_FrameNeighbours& rxFrame = ZT_ClientActor_FrameNeighbours::Get();
    ZT_ClientActor_TraversalNeighbours& rxNeighbours = ZT_ClientActor_TraversalNeighbours::Get();
    bool const bLayer = rxNeighbours.HasLayerHandler(*this);
    unsigned int uSequence = 0;
    bool bRunning = false;
    // True while the AI traversal sequence is the active one and still running. Another sequence,
    // or the same one finished, gives false.
    bool const bTraversalRuns = bLayer && rxFrame.GetActiveSequence(*this, uSequence, bRunning) && uSequence == kuSequenceTraversalAI && bRunning;
    ZT_ClientActor_FrameNeighbours::SequenceControl xControl;
    // The sequence runs but no longer sets the position; control data that cannot be read counts
    // the same way. A sequence that is not running gives false, so the entry states below wait for
    // it.
    bool const bPositionFree = bTraversalRuns && !(rxFrame.GetSequenceControl(*this, xControl) && xControl.bPositionSet);
    switch (m_uTraversalState)
    {
    case OBSTACLETRAVERSAL_CLIMB_ENTRY:
    case OBSTACLETRAVERSAL_HANGING:
        // An AI actor does not stay hanging: both states lead on to the climb. Without a layer
        // handler there is no sequence to wait for, so the change comes at once.
        if (!bLayer || bPositionFree)
            SetObstacleTraversalState(OBSTACLETRAVERSAL_CLIMB_UP);
        return;
    case OBSTACLETRAVERSAL_LADDER_ON:
        if (!bLayer || bPositionFree)
            SetObstacleTraversalState(OBSTACLETRAVERSAL_ON_LADDER);
        return;
    case OBSTACLETRAVERSAL_CLIMB_UP:
    case OBSTACLETRAVERSAL_VAULT:
    case OBSTACLETRAVERSAL_MANTLE:
    case OBSTACLETRAVERSAL_LADDER_OFF:
    case OBSTACLETRAVERSAL_VAULT_LONG:
        // The closing moves end when their sequence does. The state is written directly after the
        // heart rate call, and the attractor index is kept, unlike in ResetObstacleTraversal().
        // Without a layer handler the state stays.
        if (bLayer && !bTraversalRuns)
        {
            rxNeighbours.BoostHeartRateForTraversal(*this, OBSTACLETRAVERSAL_NONE);
            m_uTraversalState = OBSTACLETRAVERSAL_NONE;
        }
        return;
    case OBSTACLETRAVERSAL_ON_LADDER:
    {
        if (!(rxNeighbours.GetAnimationFlags(*this) & ZT_ANIMFLAG_LADDER_RUNG))
            return;
        bool const bUp = m_xTraversal.bLadderUp;
        m_xTraversal.iRung = ZT_Actor_MoveTestsHandler::StepLadderRung(m_xTraversal.iRung, m_xTraversal.iRungCount, bUp);
        // Going up, the end is the last rung, number 7 on a ladder of 8; going down it is rung 0.
        // A ladder with one rung is at its end both ways.
        bool const bAtEnd = bUp ? m_xTraversal.iRung >= std::max(m_xTraversal.iRungCount, 1) - 1 : m_xTraversal.iRung <= 0;
        // The step-off move needs an attractor that still resolves. Without one the actor remains
        // in the ladder state.
        if (bAtEnd && Tolva_Attractor_System::GetAttractor(m_xTraversal.iAttractor))
        {
            rxNeighbours.RequestAIContextMove(*this, ZT_Actor_MoveTestsHandler::MOVE_LADDER_OFF, GetCurrentPosition(),
                                              GetCurrentOrientation().GetColumn(2));
            SetObstacleTraversalState(OBSTACLETRAVERSAL_LADDER_OFF);
        }
        return;
    }
    default:
        return;
    }
}

namespace ZT_ClientEntity_Actor_Traversal_Local
{
namespace
{
bool IsPlaying(ZT_ClientEntity_Actor const& rxActor, unsigned int uFirst, unsigned int uSecond)
{
    unsigned int uSequence = 0;
    bool bRunning = false;
    // A sequence that is still the active one but has stopped running does not count as playing.
    if (!ZT_ClientActor_FrameNeighbours::Get().GetActiveSequence(rxActor, uSequence, bRunning) || !bRunning)
        return false;
    return uSequence == uFirst || uSequence == uSecond;
}
} // namespace
} // namespace ZT_ClientEntity_Actor_Traversal_Local

// The movement system is not started on this platform, so no move is ever
// in progress: the layer's sequences answer.
bool ZT_ClientEntity_Actor::IsVaulting() const { return ZT_ClientEntity_Actor_Traversal_Local::IsPlaying(*this, 0xB65A7044u, 0xCA1FAB77u); }
bool ZT_ClientEntity_Actor::IsMantling() const { return ZT_ClientEntity_Actor_Traversal_Local::IsPlaying(*this, 0xF4009B20u, 0x472DEA1Bu); }
// One sequence covers this move, so the same value is passed for both choices.
bool ZT_ClientEntity_Actor::IsClimbing() const { return ZT_ClientEntity_Actor_Traversal_Local::IsPlaying(*this, 0xAE857DA2u, 0xAE857DA2u); }
bool ZT_ClientEntity_Actor::IsPlayingFallMove() const
{
    return ZT_ClientEntity_Actor_Traversal_Local::IsPlaying(*this, 0x3FA90F29u, 0xFF6B4174u);
}
