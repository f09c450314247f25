/*
 * Supplies the game's side of path searching: which waypoints and links a route may use, what each
 * link costs, and what refining may strip. The ZT_TestParams rules ask the game's flags first and
 * then defer to the engine's base rules. ZT_FromToPathFindFunctor adds weight and context-move
 * charges to the engine's cost, and the functors derived from it rescale its result. A plain 2011
 * search takes a shortcut through GameFromToHooks, which states the same rules a second time, so a
 * change to a rule has to be made in both places. Record 1000 carries a threat position, which its
 * functor turns into a waypoint to avoid.
 */
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"

#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_LockSpace.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_System.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_WaypointLOFData.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Expand.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <typeinfo>

namespace Tolva_Navigation
{
namespace ZT_Navigation_PathFind_Local
{
namespace
{
float DistanceSqd(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b)
{
    return (a - b).MagnitudeSqd();
}

// A null link counts as neither a move nor a ladder.
bool IsMoveOrLadder(Tolva_AI_NavConnection const* pxLink)
{
    return pxLink && (pxLink->m_usFlags & (kusLinkFlagContextMove | kusLinkFlagLadder)) != 0;
}

// The rules of a plain 2011 search with ZT_TestParams, as its hooks and
// the params state them (ZT_TestParams::IsValidLink and GetTraversalCost,
// ZT_FromToPathFindFunctor's cost and ignore rules).
struct GameFromToHooks
{
    // Held by reference: the hooks are built inside one Continue call and must not outlive the
    // params they read.
    ZT_TestParams const& m_rxParams;
    uint16_t m_usDestination;
    float m_fWeightFactor;
    // May be null, in which case every waypoint weighs 0 and is never heavy.
    unsigned char const* m_pucWeights;
    Tolva_Vector_3 m_xTo;
    bool m_bPenaliseContextMoves;
    unsigned int Weight(uint16_t usWaypoint) const { return m_pucWeights ? m_pucWeights[usWaypoint] : 0u; }
    bool Ignore(SearchData const& rxData) const
    {
        uint16_t const usFlags = rxData.m_pxLink->m_usFlags;
        // The comparison is strict: a waypoint weighing exactly the body weight is still accepted.
        if (m_rxParams.m_bAvoidHeavyWaypoints && Weight(rxData.m_usNeighbour) > ZT_Navigation_System::s_ucWaypointWeightForBody)
            return true;
        if (!m_rxParams.m_bAllowSpecialLinks && (usFlags & kusLinkFlagSpecialGame))
            return true;
        if (m_rxParams.m_bForbidMovesAndLadders && (usFlags & (kusLinkFlagContextMove | kusLinkFlagLadder)))
            return true;
        return (usFlags & m_rxParams.m_usExcludedLinkFlags) != 0;
    }
    // Example: a link with m_usCost100 250 and a context move at the default special cost of 10
    // costs 2.5 + 10 = 12.5. With m_bPenaliseContextMoves that becomes 5000. If weights count as
    // cost and the neighbour weighs 30 (weight factor 0), 150 is added, giving 5150.
    float Cost(SearchData const& rxData) const
    {
        uint16_t const usFlags = rxData.m_pxLink->m_usFlags;
        unsigned int const uWeight = Weight(rxData.m_usNeighbour);
        float fExtra = 0.0f;
        // A link carrying both flags is charged as a context move, not twice. At the default
        // special cost the penalty switch raises the charge from 10 to 110.
        if (usFlags & kusLinkFlagContextMove)
            fExtra = m_rxParams.m_bContextMovePenalty ? 11.0f * m_rxParams.m_fSpecialLinkCost : m_rxParams.m_fSpecialLinkCost;
        else if (usFlags & kusLinkFlagLadder)
            fExtra = m_rxParams.m_fSpecialLinkCost;
        float fCost = static_cast<float>(rxData.m_pxLink->m_usCost100) * 0.01f + static_cast<float>(uWeight) * m_fWeightFactor + fExtra;
        // Multiplied before the heavy-waypoint surcharge is added, so that surcharge is not scaled
        // by 400. The virtual cost hook keeps the same order, and the two must agree.
        if (m_bPenaliseContextMoves && (usFlags & kusLinkFlagContextMove))
            fCost *= 400.0f;
        if (m_rxParams.m_bWeightsAsCost && uWeight > ZT_Navigation_System::s_ucWaypointWeightForBody)
            fCost += static_cast<float>(uWeight) * 5.0f;
        return fCost;
    }
    float Estimate(SearchData const& rxData) const { return (rxData.m_pxNeighbour->GetPosition() - m_xTo).Magnitude(); }
    // Tests the node being expanded, not the neighbour just reached, so a costlier first arrival
    // at the destination can still be replaced by a cheaper one.
    bool Goal(SearchData const& rxData) const { return rxData.m_usCurrent == m_usDestination; }
};

} // namespace
} // namespace ZT_Navigation_PathFind_Local
using namespace ZT_Navigation_PathFind_Local;

bool IsHeavilyWeighted(unsigned int uWaypoint)
{
    return Tolva_AI_Navigation_System::GetWaypointWeight(uWaypoint) > ZT_Navigation_System::s_ucWaypointWeightForBody;
}

// ---------------------------------------------------------------------------
// Test params

ZT_TestParams ZT_TestParams::CopyOf(TestParams const& rxParams)
{
    // An object of a class derived from ZT_TestParams also passes this cast and is cut down to its
    // ZT_TestParams part.
    if (auto const* const pxGame = dynamic_cast<ZT_TestParams const*>(&rxParams))
        return *pxGame;
    ZT_TestParams xCopy;
    // Assigns the base part alone; the game's own switches and special link cost keep their
    // defaults.
    static_cast<TestParams&>(xCopy) = rxParams;
    return xCopy;
}

ZT_TestParams ZT_TestParams::CopyForRoute(TestParams const& rxParams, bool bSwapped)
{
    ZT_TestParams xCopy = CopyOf(rxParams);
    // Both switches are overwritten whatever rxParams held; everything else is carried over from
    // the copy.
    xCopy.m_bWeightsAsCost = !bSwapped;
    xCopy.m_bResolveDestination = bSwapped;
    return xCopy;
}

bool ZT_TestParams::IsValidWaypoint(Tolva_AI_NavVertex const& rxWaypoint) const
{
    if (!m_bAllowSpecialLinks && (rxWaypoint.m_usFlags & kusWaypointFlagSpecial))
        return false;
    return TestParams::IsValidWaypoint(rxWaypoint);
}

// The game's tests can refuse a link the engine would accept, but never admit one the engine
// refuses. GameFromToHooks::Ignore repeats these tests and has to change with them.
bool ZT_TestParams::IsValidLink(Tolva_AI_NavConnection const& rxLink) const
{
    if (!m_bAllowSpecialLinks && (rxLink.m_usFlags & kusLinkFlagSpecialGame))
        return false;
    if (m_bForbidMovesAndLadders && IsMoveOrLadder(&rxLink))
        return false;
    return TestParams::IsValidLink(rxLink);
}

// Returns just the extra charge, 0 for an ordinary link; the link's own length cost is not part of
// it.
float ZT_TestParams::GetTraversalCost(Tolva_AI_NavConnection const& rxLink) const
{
    if (rxLink.m_usFlags & kusLinkFlagContextMove)
        return m_bContextMovePenalty ? 11.0f * m_fSpecialLinkCost : m_fSpecialLinkCost;
    if (rxLink.m_usFlags & kusLinkFlagLadder)
        return m_fSpecialLinkCost;
    return 0.0f;
}

bool ZT_TestParams::IsWaypointValidForRemoval(Tolva_AI_NavVertex const& rxWaypoint) const
{
    if (rxWaypoint.m_usFlags & (0x10 | 0x100))
        return false;
    return TestParams::IsWaypointValidForRemoval(rxWaypoint);
}

// Refusing removal keeps moves and ladders in a refined path, where a shortcut past them would
// lose the place they are performed.
bool ZT_TestParams::IsLinkValidForRemoval(Tolva_AI_NavConnection const& rxLink) const
{
    if (IsMoveOrLadder(&rxLink))
        return false;
    return TestParams::IsLinkValidForRemoval(rxLink);
}

// ---------------------------------------------------------------------------
// A* functors

int ZT_FromToPathFindFunctor::Continue(unsigned int uIterations)
{
    TestParams const& rxParams = GetTestParams();
    // Both tests must be exact. A derived functor or params class may override hooks that the
    // inlined rules would never call, so dynamic_cast would be too lenient here. The exact type
    // match is also what makes the static_cast below valid.
    if (m_iType != kiKind || typeid(rxParams) != typeid(ZT_TestParams))
        return AStarFunctor::Continue(uIterations);
    // The values are given by position and must follow the field order of GameFromToHooks. They
    // are gathered afresh on each call, so a search spread over several calls sees weights or
    // switches changed in between.
    GameFromToHooks const xHooks{static_cast<ZT_TestParams const&>(rxParams), m_usDestWaypoint,
                                 Tolva_AI_Navigation_System::GetWaypointWeightFactor(), Tolva_AI_Navigation_System::GetWaypointWeights(),
                                 m_xTo, m_bPenaliseContextMoves};
    return Expand(xHooks, uIterations);
}

float ZT_FromToPathFindFunctor::CalculateTraversalCost(SearchData const& rxData) const
{
    float fCost = FromToPathFindFunctor::CalculateTraversalCost(rxData);
    if (m_bPenaliseContextMoves && (rxData.m_pxLink->m_usFlags & kusLinkFlagContextMove))
        fCost *= 400.0f;
    // Null when the params are the engine's own; the surcharge is then skipped and the rest of the
    // cost stands.
    ZT_TestParams const* const pxParams = GetGameParams();
    if (pxParams && pxParams->m_bWeightsAsCost && IsHeavilyWeighted(rxData.m_usNeighbour))
        fCost += static_cast<float>(Tolva_AI_Navigation_System::GetWaypointWeight(rxData.m_usNeighbour)) * 5.0f;
    return fCost;
}

bool ZT_FromToPathFindFunctor::ShouldIgnoreLink(SearchData const& rxData) const
{
    // No exception is made for the destination: with this switch on, links into a heavy
    // destination waypoint are refused too.
    ZT_TestParams const* const pxParams = GetGameParams();
    if (pxParams && pxParams->m_bAvoidHeavyWaypoints && IsHeavilyWeighted(rxData.m_usNeighbour))
        return true;
    return FromToPathFindFunctor::ShouldIgnoreLink(rxData);
}

float ZT_Noisy_FromToPathFindFunctor::CalculateTraversalCost(SearchData const& rxData) const
{
    float fCost = ZT_FromToPathFindFunctor::CalculateTraversalCost(rxData);
    Tolva_Vector_3 const xAt = rxData.m_pxCurrent->GetPosition();
    float const fToDestinationSqd = DistanceSqd(xAt, m_xTo);
    // Distances are squared and measured from the waypoint being left. The noise lies between 1
    // and 10 and is drawn anew on each call, so the same link can cost differently each time.
    // Example: cost 2 with a random value of 0.5 becomes 7.5 here and (7.5 + 1) x 30 = 255 below;
    // without noise it would be 90.
    if (fToDestinationSqd > 36.0f && DistanceSqd(xAt, m_xFrom) > 10.0f)
        fCost += 1.0f + 9.0f * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    // The reference distance is the destination's own (0): every waypoint
    // off the destination position is scaled.
    if (fToDestinationSqd > 0.0f)
        fCost = (fCost + 1.0f) * 30.0f;
    return fCost;
}

// Has to succeed before any cost is asked for, since it fills the direction and limits the cost
// reads. Example: with start and destination 20 m apart the near limit is 6 m (36 squared) and the
// far limit 30 m (900 squared).
bool ZT_SimpleAverageLOF_FromToPathFindFunctor::VerifyInputData() const
{
    if (!ZT_FromToPathFindFunctor::VerifyInputData())
        return false;
    Tolva_Vector_3 const xOffset = m_xTo - m_xFrom;
    float const fLength = xOffset.Magnitude();
    // With start and destination at the same place the offset stays zero instead of being divided
    // by zero; the dot test in the cost then never passes.
    m_xDirection = fLength > 0.0f ? xOffset * (1.0f / fLength) : xOffset;
    m_fNearLimitSqd = (0.3f * fLength) * (0.3f * fLength);
    m_fFarLimitSqd = (fLength + 10.0f) * (fLength + 10.0f);
    return true;
}

float ZT_SimpleAverageLOF_FromToPathFindFunctor::CalculateTraversalCost(SearchData const& rxData) const
{
    float fCost = ZT_FromToPathFindFunctor::CalculateTraversalCost(rxData);
    Tolva_Vector_3 const xAt = rxData.m_pxCurrent->GetPosition();
    float const fToDestinationSqd = DistanceSqd(xAt, m_xTo);
    if (fToDestinationSqd > m_fFarLimitSqd)
        fCost *= 400.0f;
    if (fToDestinationSqd < m_fNearLimitSqd)
        return fCost;
    Tolva_Vector_3 const xToStart = m_xFrom - xAt;
    float const fToStartSqd = xToStart.MagnitudeSqd();
    // The dot product is negative when the waypoint lies ahead of the start, towards the
    // destination. Those first 5 m skip the exposure scaling.
    if (fToStartSqd < 25.0f && xToStart.Dot(m_xDirection) < 0.0f)
        return fCost;
    ZT_WaypointLOFData const* const pxLOF = ZT_WaypointLOFData::FindLoaded();
    float const fWidth = pxLOF ? static_cast<float>(pxLOF->GetVisibilityWidth(rxData.m_usCurrent)) : 0.0f;
    // The width scales the whole cost, the far penalty included. Example: cost 2 and width 3 give
    // (2 + 1) x 10 x 3 = 90; beyond the far limit the cost is first 800, giving 24,030.
    return (fCost + 1.0f) * 10.0f * fWidth;
}

float ZTFromToWithThreatLOFDataPathFindFunctor::CalculateTraversalCost(SearchData const& rxData) const
{
    float const fCost = ZT_FromToPathFindFunctor::CalculateTraversalCost(rxData);
    ZT_WaypointLOFData const* const pxLOF = ZT_WaypointLOFData::FindLoaded();
    // Visibility is tested from the waypoint being left. Without loaded line-of-fire data the cost
    // stays as it was.
    return pxLOF && pxLOF->GetCanSeeWP(rxData.m_usCurrent, m_usAvoidWaypoint) ? 2.0f * fCost : fCost;
}

float ZTFromToWithThreatLOFDataPathFindFunctor::EstimateCostToGoal(SearchData const& rxData) const
{
    // A smaller estimate makes the search weigh cost so far more heavily than closeness to the
    // goal, so it explores wider detours around the seen waypoints.
    return 0.25f * ZT_FromToPathFindFunctor::EstimateCostToGoal(rxData);
}

bool ZTFromToWithThreatLOFDataPathFindFunctor::SetLOFAvoidWaypointID(Tolva_Vector_3 const& xPosition)
{
    // The lookup uses this functor's test params, so set those first. When no waypoint is found
    // the previous avoided waypoint is kept.
    uint16_t const usWaypoint = Tolva_AI_Navigation_System::GetNearestWaypointID(xPosition, GetTestParams());
    if (usWaypoint == kusNoWaypoint)
        return false;
    m_usAvoidWaypoint = usWaypoint;
    return true;
}

NavigationFunctorParams* ZTFromToWithThreatLOFDataPathFindFunctor::CreateNFParams() const
{
    return Tolva_AI_Navigation_System::CreateFunctorParams(ZTFromToWithThreatLOFNFParams::kiKind);
}

void ZTFromToWithThreatLOFDataPathFindFunctor::SetNFParams(void const* pBehaviour, NavigationFunctorParams const& rxParams)
{
    // The kind test is what justifies the static_cast to the record below. pBehaviour arrives
    // untyped and must point to a Kovo_Behaviour. A wrong kind, a null behaviour, an unresolved
    // value or one that is not a vector each leave the avoided waypoint unchanged.
    if (!rxParams.IsBaseOrDerivativeOf(ZTFromToWithThreatLOFNFParams::kiKind) || !pBehaviour)
        return;
    auto const& rxRecord = static_cast<ZTFromToWithThreatLOFNFParams const&>(rxParams);
    Tolva_Any_Type xValue;
    if (!rxRecord.m_xThreat.ResolveToValue(*static_cast<Kovo_Behaviour const*>(pBehaviour), xValue, Tolva_Any_Type()))
        return;
    if (Tolva_Vector_3 const* const pxPosition = xValue.GetValuePointer<Tolva_Vector_3>())
        SetLOFAvoidWaypointID(*pxPosition);
}

void ZTFromToWithThreatLOFDataPathFindFunctor::FillNFParams(NavigationFunctorParams& rxParams) const
{
    if (!rxParams.IsBaseOrDerivativeOf(ZTFromToWithThreatLOFNFParams::kiKind))
        return;
    // Writes the avoided waypoint's position as a literal, not the threat position or blackboard
    // variable it came from. With no such waypoint the record keeps the threat it had.
    if (Tolva_AI_NavVertex const* const pxWaypoint = Tolva_AI_Navigation_System::GetWaypoint(m_usAvoidWaypoint))
        static_cast<ZTFromToWithThreatLOFNFParams&>(rxParams).m_xThreat =
            Kovo_MetaValue(Tolva_Any_Type(pxWaypoint->GetPosition()), Kovo_MetaValue::kuLiteral);
}

float ZTFromToIgnoreVaultLinks::CalculateTraversalCost(SearchData const& rxData) const
{
    float const fCost = ZT_FromToPathFindFunctor::CalculateTraversalCost(rxData);
    // Comes on top of the base class's own switch: with m_bPenaliseContextMoves set as well, a
    // context move is multiplied by 400 twice, 160,000 in all.
    return rxData.m_pxCurrent && (rxData.m_pxLink->m_usFlags & kusLinkFlagContextMove) ? fCost * 400.0f : fCost;
}

float ZT_CircleAwayFromInRangePathFindFunctor::CalculateTraversalCost(SearchData const& rxData) const
{
    float const fCost = AwayFromKeepAtRangePathFindFunctor::CalculateTraversalCost(rxData);
    if (m_iCirclingMode == 0)
        return fCost;
    Tolva_Vector_3 a = rxData.m_pxCurrent->GetPosition() - m_xRangeCentre;
    Tolva_Vector_3 b = m_xRangeCentre - m_xFleePosition;
    a.Normalise();
    b.Normalise();
    // On level ground the sign tells which side of the line from the flee position through the
    // range centre the waypoint is on. Example: flee position at the origin, centre (10, 0, 0),
    // waypoint (10, 0, 5) give a = (0, 0, 1), b = (1, 0, 0) and s = -1, so mode 2 doubles the cost
    // and mode 1 does not. A waypoint with s of 0 is doubled in neither mode.
    float const s = a.x * b.z - a.z * b.x + a.y * b.y;
    return (m_iCirclingMode == 1 && s > 0.0f) || (m_iCirclingMode == 2 && s < 0.0f) ? 2.0f * fCost : fCost;
}

bool ZT_CircleAwayFromInRangePathFindFunctor::ShouldIgnoreLink(SearchData const& rxData) const
{
    if (m_bSkipMovesAndLadders && IsMoveOrLadder(rxData.m_pxLink))
        return true;
    return AwayFromKeepAtRangePathFindFunctor::ShouldIgnoreLink(rxData);
}

bool ZT_CircleAwayFromInRangePathFindFunctor::GoalAchieved(SearchData const& rxData) const
{
    // The lock query comes last because it takes the lock space's spin lock, and the cheaper tests
    // rule out most calls' need for it. Asking as no owner means permanent locks count whoever
    // holds them, the searcher's own included. Mask 0xF7 leaves out bit 3, so locks of type 3 do
    // not block a goal.
    return AwayFromKeepAtRangePathFindFunctor::GoalAchieved(rxData) && rxData.m_usCurrent != m_usStartWaypoint &&
           !ZT_LockSpace::IsLocked(rxData.m_pxCurrent->GetPosition(), ZT_LockSpace::kuNoOwner, 0xF7, ZT_LockSpace::GetLockSizeStandard());
}

bool ZT_NoisyRefineFunctor::ShouldStripTarget(PathElt const& rxElt) const
{
    // A reference position within a millimetre of the origin counts as unset, and nothing is
    // stripped by this rule.
    return m_xReferencePosition.MagnitudeSqd() >= 1e-6f && DistanceSqd(rxElt.m_xData.m_xPosition, m_xReferencePosition) < 25.0f;
}

// ---------------------------------------------------------------------------
// Record 1000

bool ZTFromToWithThreatLOFNFParams::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    // The version must be read before the base fields, matching the order in WriteToChunkStream.
    if (!ReadVersion(rxStream, "Threat line-of-fire search record") || !NavigationFunctorParams::ReadFromChunkStream(rxStream))
        return false;
    // Read into a local first, so a failed read leaves m_xThreat as it was, though the base fields
    // may already have been replaced.
    Kovo_MetaValue xThreat;
    if (!xThreat.ReadFromChunkStream(rxStream))
        return false;
    m_xThreat = xThreat;
    return true;
}

void ZTFromToWithThreatLOFNFParams::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // This is the version that ReadFromChunkStream takes first through ReadVersion; any change to
    // the fields written here must be matched there.
    rxStream << 0u;
    NavigationFunctorParams::WriteToChunkStream(rxStream);
    m_xThreat.WriteToChunkStream(rxStream);
}
} // namespace Tolva_Navigation
