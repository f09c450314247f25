#pragma once
// ZT_Navigation_System: the game's specialisation of the engine's waypoint
// navigation, made by the engine's Project_CreateSystem hook at navigation
// start. It sets the game's tuning (floor height metric 0.25, waypoint
// weight factor 0: the game's functors weigh waypoints themselves) and its
// shared test params (excluded link flags 3, radius margin 0.3 with second
// tolerance 2.0, unblocked link required, nearest-waypoint fallback on,
// movement-blocking threshold 0.5); makes functors 2001-2016 and records
// 1000-1004 by type (others go to the engine); names the eleven link flags.
//
// Waypoint weights: a body adds 20 to every waypoint reached over links
// from the nearest waypoint while the path distance stays below 2.5 m (at
// most 64 waypoints waiting; a waypoint reached again keeps the shorter
// distance and is not expanded again); a blocker does the same for the
// waypoints within +- 2 m. Weights saturate at 255; removing more than a
// weight holds clears it. Every 20 s of local scaled time (from the last
// reset) every weight drops by 1, or is cleared in wave play.
//
// Markup volumes: the guid table (u32 vector record) and the static tree over
// the volumes' bounds, from the "navn" record's version 5. The visibility
// cost at a point or along a ray multiplies the multipliers of the volumes
// met (1.0 for a volume whose cost is off; guid 999 means none).
//
// Attractor waypoint records (version 0 to 5, from "navn" version 4): the
// environment move of the link from waypoint A to B, keyed (A << 16) | B. A
// repeated key replaces the older record. Look-up id 999 answers nothing.
// Records live until the next reset or shut-down.
//
// Threads: main thread; the getters also from search work between loads.
#include "Project/Tamber4/Game/Independent/AI/ZT_Navigation_Functors.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class Tolva_Blueprint;
class Tolva_Chunk_Stream;
class Tolva_ServerEntity_PhysicalObject;

// What the navigation asks of other systems: the markup volumes and the goal
// volumes (the game's volume entities), the cover points near a waypoint
// (the engine's cover-point tree). Tests install their own.
class ZT_Navigation_Neighbours
{
public:
    virtual ~ZT_Navigation_Neighbours() = default;
    struct MarkupVolume
    {
        bool bVisibilityCost = false;
        float fMultiplier = 1.0f;
    };
    // False when no markup volume entity has the guid or it has no volume
    // group (by default the game's markup volumes answer).
    virtual bool GetMarkupVolume(unsigned int uGuid, MarkupVolume& rxVolume);
    virtual bool MarkupVolumeContains(unsigned int uGuid, Tolva_Vector_3 const& rxPosition);
    // The first ray parameter at which the volume group is met; false when missed.
    virtual bool MarkupVolumeRayHit(unsigned int uGuid, Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDir, float& rfT);
    // By default the AI system's per-waypoint cover bit.
    virtual bool WaypointHasCover(unsigned int uWaypoint);
    // Calls the cover search with every cover point node of the actor's
    // waypoint zone, not flagged unusable (and inside its goal volume when
    // that exists) within the radius. By default the live cover points of
    // the engine's cover-point tree, active ones only
    // (G/Entity/Locations/ZT_ServerNode_Coverpoint.cpp).
    virtual void FindCoverPoints(Tolva_Vector_3 const& rxPosition, float fRadius, Tolva_Navigation::ZT_BreadthFirst_Cover_Functor& rxSearch);
    // Gives the cover search the cover point node with the guid as its
    // current cover (SetCurrentCover) when that node is a live, active cover
    // point of the same tree.
    virtual void FindCurrentCover(unsigned int uGuid, Tolva_Navigation::ZT_BreadthFirst_Cover_Functor& rxSearch);
    // The positions of the cover point nodes within the radius that are not
    // flagged unusable, lie in the zone of waypoint usZoneWaypoint and
    // provide cover from xFrom by their full cover data. By default the
    // live, active game cover points of the engine's cover-point tree
    // (G/Entity/Locations/ZT_ServerNode_Coverpoint.cpp).
    virtual void FindInvestigationCoverPoints(Tolva_Vector_3 const& rxPosition, float fRadius, uint16_t usZoneWaypoint,
                                              Tolva_Vector_3 const& xFrom, std::vector<Tolva_Vector_3>& rxOut);
    // False when no goal volume has the guid; else rbInside says whether it
    // holds the position (by default the game's goal volumes answer).
    virtual bool GoalVolumeContains(unsigned int uGuid, Tolva_Vector_3 const& rxPosition, bool& rbInside);

    // The searching actor's nearest waypoint and allegiance; false when no
    // server actor has the guid (by default the game's server actors answer,
    // G/Entity/PhysicalObject/Actor/ZT_Actor_LockSpaceNeighbours.cpp).
    virtual bool GetSearchingActor(unsigned int uGuid, unsigned int& ruWaypoint, unsigned int& ruAllegiance);

    static ZT_Navigation_Neighbours& Get();
    // Null puts the neutral neighbours back.
    static void Install(ZT_Navigation_Neighbours* pxNeighbours);
};

struct ZT_AttractorWaypointRecord
{
    uint32_t uLookUpID = 0;
    uint16_t usWaypointIndex = 0;
    uint32_t uBlueprintHash = 0;
    uint32_t uAttractorID = 0;
    int32_t iMoveType = 0;
    Tolva_Vector_3 xMovePosition;
    Tolva_Vector_3 xMoveNormal;
};

class ZT_AttractorWaypointData
{
public:
    static constexpr uint32_t kuNewestVersion = 5;
    static constexpr uint32_t kuNone = 999;
    static constexpr uint32_t kuBlueprintTypeHash = 0xC06926BDu;
    virtual ~ZT_AttractorWaypointData() = default;
    virtual void DestroyLookupData() { m_xRecords.clear(); }
    // The record's attractor blueprint (type 0xC06926BD, the record's
    // blueprint hash); null for 999, a missing record or blueprint.
    virtual Tolva_Blueprint const* GetBlueprintFromWPIndex(uint32_t uLookUpID) const;
    // False (console line, records kept) when cut short or the count is
    // negative or past the bytes left.
    virtual bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;

    static uint32_t GetUniqueLookUpID(uint32_t uA, uint32_t uB) { return (uA << 16) | uB; }
    int32_t GetMoveTypeFromWPLookUpID(uint32_t uLookUpID) const;
    Tolva_Vector_3 GetMovePosFromWPLookUpID(uint32_t uLookUpID) const;
    Tolva_Vector_3 GetMoveNormalFromWPLookUpID(uint32_t uLookUpID) const;
    uint32_t GetAttractorIDFromWPLookUpID(uint32_t uLookUpID) const;
    unsigned int GetNumRecords() const { return static_cast<unsigned int>(m_xRecords.size()); }
    // Tests and tools.
    void Insert(ZT_AttractorWaypointRecord const& rxRecord) { m_xRecords[rxRecord.uLookUpID] = rxRecord; }

private:
    ZT_AttractorWaypointRecord const* FindMove(uint32_t uLookUpID) const;
    std::unordered_map<uint32_t, ZT_AttractorWaypointRecord> m_xRecords;
};

class ZT_Navigation_System : public Tolva_AI_Navigation_System
{
public:
    static constexpr uint8_t s_ucWaypointWeightForBody = 20;
    static constexpr float kfBodyFillDistance = 2.5f;
    static constexpr unsigned int kuBodyFillStack = 64;
    static constexpr float kfBlockerHalfSize = 2.0f;
    static constexpr float kfDecayInterval = 20.0f;
    static constexpr unsigned int kuNoVolume = 999;

    ZT_Navigation_System();
    Tolva_Navigation::NavigationFunctorParams* CreateNavigationFunctorParams(int iType) override;
    unsigned int GetAIConnectionFlagLastMask() const override { return 1024; }
    char const* const* GetAIConnectionFlagStrings() const override;
    ~ZT_Navigation_System() override = default;
    void InitialiseThis() override;
    void ResetThis() override;
    void ShutdownThis() override;
    unsigned int DetermineLargestNavigationFunctorSize() const override;
    Tolva_Navigation::NavigationFunctor* CreateNavigationFunctorHere(int iType, void* pBlock) override;

    // The game's system, or null when the engine's system is another.
    static ZT_Navigation_System* Get();

    static void ModifyWaypointWeightsForBody(Tolva_Vector_3 const& xPosition, bool bAdd);
    static void ModifyWaypointWeightsForBlocker(Tolva_Vector_3 const& xPosition, bool bAdd);
    // Frame step of the AI system: the weight decay.
    static void UpdateWaypointWeights();
    // Waypoints with a non-zero weight (the per-second line).
    static unsigned int CountWeightedWaypoints();

    struct MarkupVolumePointFunctor
    {
        Tolva_Vector_3 xPosition;
        float fCost = 1.0f;
        unsigned int uGuid = kuNoVolume;
    };
    static float GetVisibilityCostForMarkupVolumes(MarkupVolumePointFunctor& rxFunctor);
    static float GetVisibilityCostForMarkupVolumes(Tolva_Vector_3 const& xStart, Tolva_Vector_3 const& xDirection, float fLength);
    // False (console line, table and tree as they were) for a damaged record.
    static bool ReadMarkupVolumeDataFromChunkStream(Tolva_Chunk_Stream& rxStream);
    static std::vector<uint32_t> const& GetMarkupVolumeLookupTable() { return s_xMarkupVolumeLookupTable; }

    // Scores (0 for a waypoint that is not valid or an absent or inactive actor).
    static unsigned int GetWaypointLOFToThreatScore(Tolva_ServerEntity_PhysicalObject const* pxThreat, unsigned int uWaypoint, unsigned int uScore);
    static unsigned int GetWaypointLOFToPositionScore(Tolva_Vector_3 const& xPosition, unsigned int uWaypoint, unsigned int uScore);
    static unsigned int GetPreferredFightingRangeScore(Tolva_ServerEntity_PhysicalObject const* pxThreat, unsigned int uWaypoint,
                                                       float fMin, float fMax, unsigned int uScore);
    static unsigned int GetPreferredRangeScore(Tolva_Vector_3 const& xPosition, unsigned int uWaypoint, float fMin, float fMax,
                                               unsigned int uScore);
    static unsigned int GetExposureScore(unsigned int uWaypoint, float fThreshold, unsigned int uScore);
    static unsigned int GetProvidesCoverFromScore(unsigned int uWaypoint, unsigned int uThreatWaypoint, unsigned int uScore);
    static unsigned int GetProximityScore(Tolva_ServerEntity_PhysicalObject const* pxActor, unsigned int uWaypoint, float fRange,
                                          unsigned int uMaxScore);

    // The parts of the "navn" record (ZT_Chunk_Navigation's readers).
    static void InstallChunkReaders();

    // The level's attractor links ("navn") and the shared test parameters
    // of the game's searches (set when the system is made).
    static ZT_AttractorWaypointData const& GetAttractorWaypointData() { return s_xAttractorWaypointData; }
    static Tolva_Navigation::ZT_TestParams const& GetTestParams() { return s_xTestParams; }
    static float GetLastDecayTime() { return Get() ? Get()->m_fLastDecayTime : 0.0f; }
    // Empties the attractor links and the markup volumes and restores the
    // neutral test parameters.
    static void Test_Reset();
    // The attractor links themselves, for tests that fill them directly.
    static ZT_AttractorWaypointData& Test_AttractorWaypointData() { return s_xAttractorWaypointData; }

private:
    static inline ZT_AttractorWaypointData s_xAttractorWaypointData;
    static inline Tolva_Navigation::ZT_TestParams s_xTestParams;
    static void ChangeWeight(unsigned int uWaypoint, bool bAdd);
    static inline std::vector<uint32_t> s_xMarkupVolumeLookupTable;
    static inline Tolva_StaticBVH s_xMarkupVolumeData;
    float m_fLastDecayTime = 0.0f;
};
