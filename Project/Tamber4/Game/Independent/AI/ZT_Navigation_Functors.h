#pragma once
// ZT_Navigation_Functors: the game's waypoint validity and cost rules
// (ZT_TestParams) and its search functors, made by type identifier through
// ZT_Navigation_System::CreateNavigationFunctorHere.
//
// ZT_TestParams on top of the engine's rules: waypoints with flag 0x400 and
// links with flag 0x800 are invalid unless special links are allowed; links
// with "Context Sensitive Move" (512) or "Ladder" (1024) are invalid when
// moves and ladders are forbidden. Extra link cost: a context move costs the
// special cost (x 11 with the penalty switch), a ladder the special cost.
// Refiners keep waypoints with flags 0x10 or 0x100 and links with 512 or 1024.
//
// A waypoint is heavily weighted above ZT_Navigation_System's body weight
// (20). A* functors (IsBaseOrDerivativeOf also answers their bases):
//   2011 from-to: cost x 400 over a context move with the penalise switch;
//        with weights-as-cost, + weight x 5 into a heavy waypoint; with
//        avoid-heavy-waypoints, links into heavy waypoints are not taken.
//   2009 2011 plus 1 + 9 r (r the engine's shared random value) at
//        waypoints more than 6 m from the destination and sqrt 10 m from the
//        start, then (cost + 1) x 30 away from the destination position.
//   2007 2011 scaled by exposure: beyond (L + 10) m from the destination
//        x 400; outside 0.3 L of the destination and not within 5 m of the
//        start on its far side, (cost + 1) x 10 x the waypoint's visibility
//        window width (ZT_WaypointLOFData).
//   2001 2011 doubled at waypoints that see the avoided waypoint; estimate
//        a quarter of the straight line. Record 1000 names the threat.
//   2008 2011 x 400 over context moves.
//   2013 keep-at-range doubled on the disfavoured side when circling; never
//        ends on its start waypoint or a locked position.
//   2010 strip and smooth, strip limit 6 m; beyond it only points within
//        5 m of a non-zero reference position are stripped.
// Breadth-first position selectors: 2003 (base, visits everything),
// 2004 line of fire to a target waypoint, 2005 the same preferring a
// direction, 2006 first waypoint in a markup volume, 2014 line of fire to
// the start ignoring hooks and ladders, 2012 investigation positions,
// 2015 cover, 2016 (in-direction)
// far enough from one or two splines. Records 1001 to 1004.
//
// Threads: searches are iterated by the navigation update; the hooks only
// read weights, the line-of-fire data and the lock space.
#include "Project/Kovo/Core/Kovo_MetaValue.h"
#include "Project/Tamber4/Game/Independent/AI/ZT_Attractors_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"

#include <vector>

class Tolva_ServerNode_GS2Spline;

namespace Tolva_Navigation
{
inline constexpr uint16_t kusLinkFlagContextMove = 512;
inline constexpr uint16_t kusLinkFlagLadder = 1024;
inline constexpr uint16_t kusLinkFlagSpecialGame = 0x800;
inline constexpr uint16_t kusWaypointFlagSpecial = 0x400;

class ZT_TestParams : public TestParams
{
public:
    bool IsValidWaypoint(Tolva_AI_NavVertex const& rxWaypoint) const override;
    bool IsValidLink(Tolva_AI_NavConnection const& rxLink) const override;
    float GetTraversalCost(Tolva_AI_NavConnection const& rxLink) const override;
    bool IsWaypointValidForRemoval(Tolva_AI_NavVertex const& rxWaypoint) const override;
    bool IsLinkValidForRemoval(Tolva_AI_NavConnection const& rxLink) const override;
    TestParams* Clone() const override { return new ZT_TestParams(*this); }
    bool HasEngineLinkRules() const override { return false; }

    bool m_bContextMovePenalty = false;
    float m_fSpecialLinkCost = 10.0f;
    bool m_bWeightsAsCost = false;
    bool m_bAllowSpecialLinks = false;
    bool m_bForbidMovesAndLadders = false;
    bool m_bAvoidHeavyWaypoints = false;

    // A copy of the game's test parameters: rxParams themselves when they are
    // the game's, else the game's defaults under rxParams' base values.
    static ZT_TestParams CopyOf(TestParams const& rxParams);
    // The copy a game route to a point places its ends under: link weights
    // taken as cost (m_bWeightsAsCost) and the destination not resolved onto
    // its waypoint (m_bResolveDestination); bSwapped gives the opposite pair
    // (weights not as cost, the destination resolved).
    static ZT_TestParams CopyForRoute(TestParams const& rxParams, bool bSwapped = false);
};

// The game's rules on a functor's params (false when they are not the game's).
bool IsHeavilyWeighted(unsigned int uWaypoint);

class ZT_FromToPathFindFunctor : public FromToPathFindFunctor
{
public:
    static constexpr int kiKind = 2011;
    ZT_FromToPathFindFunctor() : FromToPathFindFunctor(kiKind) {}
    explicit ZT_FromToPathFindFunctor(int iType) : FromToPathFindFunctor(iType) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || FromToPathFindFunctor::IsBaseOrDerivativeOf(iType); }
    bool HasEngineFromToRules() const override { return false; }
    // Looks the params up afresh for the search.
    int Start() override
    {
        m_pxGameParamsOf = nullptr;
        return FromToPathFindFunctor::Start();
    }
    // A plain 2011 search with the game's own test params runs with these
    // rules inlined (the same results without a virtual call per link);
    // derivatives and other params take the virtual hooks.
    int Continue(unsigned int uIterations) override;
    float CalculateTraversalCost(SearchData const& rxData) const override;
    bool ShouldIgnoreLink(SearchData const& rxData) const override;
    bool m_bPenaliseContextMoves = false;

protected:
    // The functor's params as the game's (null when they are the engine's),
    // looked up once per search (and whenever the params object changes)
    // rather than once per link.
    ZT_TestParams const* GetGameParams() const
    {
        TestParams const* const pxParams = &GetTestParams();
        if (pxParams != m_pxGameParamsOf)
        {
            m_pxGameParamsOf = pxParams;
            m_pxGameParams = dynamic_cast<ZT_TestParams const*>(pxParams);
        }
        return m_pxGameParams;
    }

private:
    mutable TestParams const* m_pxGameParamsOf = nullptr;
    mutable ZT_TestParams const* m_pxGameParams = nullptr;
};

class ZT_Noisy_FromToPathFindFunctor : public ZT_FromToPathFindFunctor
{
public:
    static constexpr int kiKind = 2009;
    ZT_Noisy_FromToPathFindFunctor() : ZT_FromToPathFindFunctor(kiKind) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || ZT_FromToPathFindFunctor::IsBaseOrDerivativeOf(iType); }
    float CalculateTraversalCost(SearchData const& rxData) const override;
};

class ZT_SimpleAverageLOF_FromToPathFindFunctor : public ZT_FromToPathFindFunctor
{
public:
    static constexpr int kiKind = 2007;
    ZT_SimpleAverageLOF_FromToPathFindFunctor() : ZT_FromToPathFindFunctor(kiKind) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || ZT_FromToPathFindFunctor::IsBaseOrDerivativeOf(iType); }
    bool VerifyInputData() const override;
    float CalculateTraversalCost(SearchData const& rxData) const override;
    // Set by VerifyInputData.
    mutable Tolva_Vector_3 m_xDirection;
    mutable float m_fFarLimitSqd = 0.0f;
    mutable float m_fNearLimitSqd = 0.0f;
};

class ZTFromToWithThreatLOFDataPathFindFunctor : public ZT_FromToPathFindFunctor
{
public:
    static constexpr int kiKind = 2001;
    ZTFromToWithThreatLOFDataPathFindFunctor() : ZT_FromToPathFindFunctor(kiKind) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || ZT_FromToPathFindFunctor::IsBaseOrDerivativeOf(iType); }
    float CalculateTraversalCost(SearchData const& rxData) const override;
    float EstimateCostToGoal(SearchData const& rxData) const override;
    bool SetLOFAvoidWaypointID(Tolva_Vector_3 const& xPosition);
    NavigationFunctorParams* CreateNFParams() const override;
    void SetNFParams(void const* pBehaviour, NavigationFunctorParams const& rxParams) override;
    void FillNFParams(NavigationFunctorParams& rxParams) const override;
    uint16_t m_usAvoidWaypoint = kusNoWaypoint;
};

class ZTFromToIgnoreVaultLinks : public ZT_FromToPathFindFunctor
{
public:
    static constexpr int kiKind = 2008;
    ZTFromToIgnoreVaultLinks() : ZT_FromToPathFindFunctor(kiKind) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || ZT_FromToPathFindFunctor::IsBaseOrDerivativeOf(iType); }
    float CalculateTraversalCost(SearchData const& rxData) const override;
};

class ZT_CircleAwayFromInRangePathFindFunctor : public AwayFromKeepAtRangePathFindFunctor
{
public:
    static constexpr int kiKind = 2013;
    ZT_CircleAwayFromInRangePathFindFunctor() : AwayFromKeepAtRangePathFindFunctor(kiKind) {}
    bool IsBaseOrDerivativeOf(int iType) const override
    {
        return iType == kiKind || AwayFromKeepAtRangePathFindFunctor::IsBaseOrDerivativeOf(iType);
    }
    float CalculateTraversalCost(SearchData const& rxData) const override;
    bool ShouldIgnoreLink(SearchData const& rxData) const override;
    bool GoalAchieved(SearchData const& rxData) const override;
    int m_iCirclingMode = 0;
    bool m_bSkipMovesAndLadders = false;
};

class ZT_NoisyRefineFunctor : public PathStripAndSmoothFunctor
{
public:
    static constexpr int kiKind = 2010;
    ZT_NoisyRefineFunctor() : PathStripAndSmoothFunctor(kiKind) { m_fStripLimit = 6.0f; }
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || PathStripAndSmoothFunctor::IsBaseOrDerivativeOf(iType); }
    bool ShouldStripTarget(PathElt const& rxElt) const override;
    Tolva_Vector_3 m_xReferencePosition;
};

// Record 1000: the threat position of 2001.
class ZTFromToWithThreatLOFNFParams : public NavigationFunctorParams
{
public:
    static constexpr int kiKind = 1000;
    explicit ZTFromToWithThreatLOFNFParams(int iType = kiKind) : NavigationFunctorParams(iType) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || iType == m_iType; }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    Kovo_MetaValue m_xThreat{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
};

// Breadth-first records.
class ZT_BreadthFirst_WithLOFAtRange_NFParams : public BreadthFirstNFParams
{
public:
    static constexpr int kiKind = 1001;
    explicit ZT_BreadthFirst_WithLOFAtRange_NFParams(int iType = kiKind) : BreadthFirstNFParams(iType) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || BreadthFirstNFParams::IsBaseOrDerivativeOf(iType); }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool m_bRequireLOF = true;
    Tolva_Vector_3 m_xTargetPosition;
};

class ZT_BreadthFirst_WithLOFInDirectionAtRange_NFParams : public ZT_BreadthFirst_WithLOFAtRange_NFParams
{
public:
    static constexpr int kiKind = 1002;
    explicit ZT_BreadthFirst_WithLOFInDirectionAtRange_NFParams(int iType = kiKind) : ZT_BreadthFirst_WithLOFAtRange_NFParams(iType) {}
    bool IsBaseOrDerivativeOf(int iType) const override
    {
        return iType == kiKind || ZT_BreadthFirst_WithLOFAtRange_NFParams::IsBaseOrDerivativeOf(iType);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    Kovo_MetaValue m_xDirectionStart{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
    Kovo_MetaValue m_xDirectionEnd{Tolva_Any_Type(), Kovo_MetaValue::kuBlackboardVariable};
};

class ZT_BreadthFirst_InMarkupVolume_NFParams : public BreadthFirstNFParams
{
public:
    static constexpr int kiKind = 1003;
    static constexpr int kiMarkupVolumeClass = 0x801B;
    explicit ZT_BreadthFirst_InMarkupVolume_NFParams(int iType = kiKind) : BreadthFirstNFParams(iType) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || BreadthFirstNFParams::IsBaseOrDerivativeOf(iType); }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    Kovo_MetaValue m_xMarkupVolume{Tolva_Any_Type(Tolva_GuidAndUserData{999, kiMarkupVolumeClass}), Kovo_MetaValue::kuLiteral};
};

class ZT_BreadthFirst_WithLOFIgnoringEnvHooks_NFParams : public BreadthFirstNFParams
{
public:
    static constexpr int kiKind = 1004;
    explicit ZT_BreadthFirst_WithLOFIgnoringEnvHooks_NFParams(int iType = kiKind) : BreadthFirstNFParams(iType) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || BreadthFirstNFParams::IsBaseOrDerivativeOf(iType); }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool m_bRequireLOF = true;
};

class ZT_BreadthFirst_PositionSelector_Functor : public BreadthFirstFunctor
{
public:
    static constexpr int kiKind = 2003;
    ZT_BreadthFirst_PositionSelector_Functor() : BreadthFirstFunctor(kiKind) {}
    explicit ZT_BreadthFirst_PositionSelector_Functor(int iType) : BreadthFirstFunctor(iType) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || BreadthFirstFunctor::IsBaseOrDerivativeOf(iType); }
    bool SetSearchStartPosition(Tolva_Vector_3 const& xPosition);
    bool VisitNode(SearchData const&) override { return HasFoundPosition(); }
    virtual bool HasFoundPosition() const { return false; }
    Tolva_Vector_3 m_xSearchStartPosition;
    Tolva_Vector_3 m_xFoundPosition;
};

class ZT_BreadthFirst_WithLOFAtRange_Functor : public ZT_BreadthFirst_PositionSelector_Functor
{
public:
    static constexpr int kiKind = 2004;
    ZT_BreadthFirst_WithLOFAtRange_Functor() : ZT_BreadthFirst_PositionSelector_Functor(kiKind) {}
    explicit ZT_BreadthFirst_WithLOFAtRange_Functor(int iType) : ZT_BreadthFirst_PositionSelector_Functor(iType) {}
    bool IsBaseOrDerivativeOf(int iType) const override
    {
        return iType == kiKind || ZT_BreadthFirst_PositionSelector_Functor::IsBaseOrDerivativeOf(iType);
    }
    bool VisitNode(SearchData const& rxData) override;
    bool HasFoundPosition() const override { return m_usFoundWaypoint != kusNoWaypoint; }
    NavigationFunctorParams* CreateNFParams() const override;
    void SetNFParams(void const* pBehaviour, NavigationFunctorParams const& rxParams) override;
    void FillNFParams(NavigationFunctorParams& rxParams) const override;
    bool m_bRequireLOF = true;
    uint16_t m_usTargetWaypoint = kusNoWaypoint;
    Tolva_Vector_3 m_xTargetPosition;
    float m_fBestValue = 0.0f;
};

class ZT_BreadthFirst_WithLOFInDirectionAtRange_Functor : public ZT_BreadthFirst_WithLOFAtRange_Functor
{
public:
    static constexpr int kiKind = 2005;
    ZT_BreadthFirst_WithLOFInDirectionAtRange_Functor() : ZT_BreadthFirst_WithLOFAtRange_Functor(kiKind) {}
    bool IsBaseOrDerivativeOf(int iType) const override
    {
        return iType == kiKind || ZT_BreadthFirst_WithLOFAtRange_Functor::IsBaseOrDerivativeOf(iType);
    }
    bool VisitNode(SearchData const& rxData) override;
    NavigationFunctorParams* CreateNFParams() const override;
    void SetNFParams(void const* pBehaviour, NavigationFunctorParams const& rxParams) override;
    Tolva_Vector_3 m_xPreferredDirection;
};

// The first waypoint inside a markup volume (ZT_Navigation_Neighbours
// answers whether the volume exists and holds a position).
class ZT_BreadthFirst_InMarkupVolume_Functor : public ZT_BreadthFirst_PositionSelector_Functor
{
public:
    static constexpr int kiKind = 2006;
    ZT_BreadthFirst_InMarkupVolume_Functor() : ZT_BreadthFirst_PositionSelector_Functor(kiKind) {}
    bool IsBaseOrDerivativeOf(int iType) const override
    {
        return iType == kiKind || ZT_BreadthFirst_PositionSelector_Functor::IsBaseOrDerivativeOf(iType);
    }
    bool VisitNode(SearchData const& rxData) override;
    bool HasFoundPosition() const override { return m_usFoundWaypoint != kusNoWaypoint; }
    NavigationFunctorParams* CreateNFParams() const override;
    void SetNFParams(void const* pBehaviour, NavigationFunctorParams const& rxParams) override;
    Tolva_GuidAndUserData m_xVolumeReference{999, ZT_BreadthFirst_InMarkupVolume_NFParams::kiMarkupVolumeClass};
    bool m_bHasVolume = false; // the volume entity was found
    float m_fFoundPathDistance = 0.0f;
};

class ZT_BreadthFirst_WithLOFIgnoringEnvHooks_Functor : public ZT_BreadthFirst_PositionSelector_Functor
{
public:
    static constexpr int kiKind = 2014;
    ZT_BreadthFirst_WithLOFIgnoringEnvHooks_Functor() : ZT_BreadthFirst_PositionSelector_Functor(kiKind) {}
    bool IsBaseOrDerivativeOf(int iType) const override
    {
        return iType == kiKind || ZT_BreadthFirst_PositionSelector_Functor::IsBaseOrDerivativeOf(iType);
    }
    bool VisitNode(SearchData const& rxData) override;
    bool HasFoundPosition() const override { return m_usFoundWaypoint != kusNoWaypoint; }
    NavigationFunctorParams* CreateNFParams() const override;
    void SetNFParams(void const* pBehaviour, NavigationFunctorParams const& rxParams) override;
    void FillNFParams(NavigationFunctorParams& rxParams) const override;
    bool m_bRequireLOF = true;
    float m_fBestPathDistance = 0.0f;
};

// Where an investigator goes to look: the cheapest of attractor landing
// points, cover points that hide from the search start and plain waypoint
// positions, scored by path distance (plus a direction term); plain
// positions only while nothing scored below 80, at 80 + (range - d).
class ZT_BreadthFirst_Investigation_Functor : public ZT_BreadthFirst_PositionSelector_Functor
{
public:
    static constexpr int kiKind = 2012;
    static constexpr float kfReject = 1e30f;
    ZT_BreadthFirst_Investigation_Functor() : ZT_BreadthFirst_PositionSelector_Functor(kiKind) {}
    bool IsBaseOrDerivativeOf(int iType) const override
    {
        return iType == kiKind || ZT_BreadthFirst_PositionSelector_Functor::IsBaseOrDerivativeOf(iType);
    }
    void SetRangeFromSearchRoot(float fRange, Tolva_Vector_3 const& xRoot)
    {
        m_fSearchRootRangeSqd = fRange * fRange;
        m_xSearchRoot = xRoot;
    }
    float PreEvaluatePosition(Tolva_Vector_3 const& xPosition, float fPathDistance) const;
    void EvaluatePosition(Tolva_Vector_3 const& xPosition, float fScore, float fPathDistance, bool bForce);
    bool VisitNode(SearchData const& rxData) override;
    bool ShouldIgnoreLink(SearchData const& rxData) const override;
    bool HasFoundPosition() const override;

    float m_fBestScore = kfReject;
    float m_fFarthestDistance = 0.0f;
    Tolva_Vector_3 m_xPreferredDirection;
    ZT_Attractors_System_AI::ZT_Attractors_AICallbackData m_xAttractorQuery;
    Tolva_Vector_3 m_xBestPosition;
    ZT_Attractors_System_AI::ZT_Attractors_AICallbackOutputData m_xBestAttractor;
    float m_fMinPathDistance = 0.0f;
    float m_fSearchRootRangeSqd = 0.0f;
    Tolva_Vector_3 m_xSearchRoot;
    unsigned int m_uAttractorOwnerGuid = 999;
    unsigned int m_uGoalVolumeGuid = 999;
};

// What the cover search asks of one cover point (the cover-point tree's
// nodes answer it; tests give their own).
class ZT_CoverCandidate
{
public:
    virtual ~ZT_CoverCandidate() = default;
    virtual unsigned int GetGuid() const = 0;
    virtual Tolva_Vector_3 GetPosition() const = 0;
    virtual unsigned int GetNearestWaypoint() const = 0; // 999 or 0xFFFF: unknown
    virtual bool CanUse(unsigned int uAllegiance) const = 0;
    virtual bool ProvidesCoverFrom(Tolva_Vector_3 const& xPosition, bool bDirectionOnly) const = 0;
    virtual bool ProvidesCoverFromAndCanSeePosition(Tolva_Vector_3 const& xPosition) const = 0;
};

class ZT_BreadthFirst_Cover_Functor : public ZT_BreadthFirst_PositionSelector_Functor
{
public:
    static constexpr int kiKind = 2015;
    static constexpr unsigned int kauDestinationMultipliers[3] = {100, 10, 1};
    static constexpr unsigned int kuStrongCoverScore = 300;
    struct Destination
    {
        Tolva_Vector_3 xPosition;
        uint16_t usWaypoint = kusNoWaypoint;
    };
    ZT_BreadthFirst_Cover_Functor() : ZT_BreadthFirst_PositionSelector_Functor(kiKind) {}
    bool IsBaseOrDerivativeOf(int iType) const override
    {
        return iType == kiKind || ZT_BreadthFirst_PositionSelector_Functor::IsBaseOrDerivativeOf(iType);
    }
    // Start, destinations (their nearest waypoints under the default params),
    // actor (its waypoint, allegiance and heavy-waypoint rule when given) and range.
    void Initialise(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const* pxDestinations, unsigned int uCount, unsigned int uActorGuid,
                    float fRange);
    unsigned int CalculateCoverScore(ZT_CoverCandidate const& rxCover, bool bSkipDistanceTests) const;
    // The cover the actor holds now (after Initialise): a new cover must
    // score at least its score, taken without the distance tests. A guid no
    // valid cover point has (999 among them) sets no current cover.
    void SetCurrentCoverGuid(unsigned int uGuid);
    void SetCurrentCover(ZT_CoverCandidate const& rxCover) { m_uCurrentCoverScore = CalculateCoverScore(rxCover, true); }
    // A cover point the cover-point tree found near a visited waypoint.
    void ConsiderCover(ZT_CoverCandidate const& rxCover);
    bool VisitNode(SearchData const& rxData) override;
    bool ShouldIgnoreLink(SearchData const& rxData) const override;
    bool HasFoundPosition() const override;
    unsigned int GetMinimumScore() const;

    std::vector<Destination> m_xDestinations;
    unsigned int m_uActorGuid = 999;
    unsigned int m_uActorWaypoint = kusNoWaypoint;
    float m_fMinDistanceFromStartSqd = 0.0f;
    float m_fMinDistanceFromDestinationSqd = 0.0f;
    bool m_bStrongCover = false;
    unsigned int m_uGoalVolumeGuid = 999;
    unsigned int m_uBestCoverGuid = 999;
    unsigned int m_uDestinationCount = 0;
    unsigned int m_uBestScore = 0;
    unsigned int m_uCurrentCoverScore = 0;
    unsigned int m_uActorAllegiance = 0;
    unsigned int m_uMinimumScore = 0;
    unsigned int m_uAcceptanceLevel = 3;
    bool m_bAvoidHeavyWaypoints = true;
};

class ZT_InDirection_AwayFromSpline_Functor : public InDirectionFunctor
{
public:
    static constexpr int kiKind = 2016;
    ZT_InDirection_AwayFromSpline_Functor() : InDirectionFunctor(kiKind) {}
    bool IsBaseOrDerivativeOf(int iType) const override { return iType == kiKind || InDirectionFunctor::IsBaseOrDerivativeOf(iType); }
    bool VisitNode(SearchData const& rxData) override;
    Tolva_ServerNode_GS2Spline* m_pxFirstSpline = nullptr;
    Tolva_ServerNode_GS2Spline* m_pxSecondSpline = nullptr;
    Tolva_Vector_3 m_xFoundPosition;
    float m_fMinDistanceSqdFromSpline = 0.0f;
};
} // namespace Tolva_Navigation
