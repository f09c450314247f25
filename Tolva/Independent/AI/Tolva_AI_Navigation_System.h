#pragma once
// Tolva_AI_Navigation_System: AI navigation. Holds the level's waypoint graph
// (waypoints, their connections, one weight byte per waypoint and a box tree
// over the waypoints) and the waypointing settings, filled by the level's
// "NAV1" and "WPSG" chunks (Tolva_Chunk_Navigation,
// Tolva_Chunk_WaypointingSettings), the waypoint queries, the blocking of
// connections, and the pool and asynchronous lists of the search functors
// (Tolva_Navigation_Functors).
//
// The system object is the project's: Initialise asks Project_CreateSystem
// (the engine's neutral hook makes a plain system) and runs InitialiseThis.
//
// Queries take a position and test params: the nearest waypoint is the
// nearest valid one whose position lies in the params' query box about the
// position (+-10 m by default); 0xFFFF (or null) when none, and for
// positions that are not finite. Waypoint indices at or above the count
// name no waypoint: getters answer null or 0 and setters do nothing.
//
// Blocking nests: MarkConnectionAsBlocked(index, true) adds a block and
// false removes one; the connection carries flag bit 0 while any block is
// held. Counts stop at 0xFFFF blocks (a further block is refused with a
// console line) and removing a block from an open connection does nothing.
// GetConnectionGeneration moves when, and only when, a connection turns
// blocked or open.
//
// Asynchronous work: AsynchSearchWaypoints / AsynchRefineRoute start the
// functor, run 20 iterations at once and, while it still works, queue it;
// Update gives each queued functor kuSliceIterations more per frame, in the
// order they were queued, and drops those that finished. A functor is queued
// at most once (a second request is refused with a console line and answers
// its status). Destroying a functor withdraws it first.
//
// Waypoint i's connections are GetNavConnectionStorage()[first .. first +
// count), first being the sum of the counts of waypoints 0 to i - 1; every
// connection's target is below GetNumWaypoints().
//
// Threads: the life cycle, the graph and its loading belong to the main
// thread (and the thread that loads archives). Functors may be created,
// started asynchronously, withdrawn and destroyed from any thread (brains
// update on the workers): the functor pool, the search spaces and the queue
// are shared under one lock, which the frame's Update also holds.
#include "Tolva/Independent/AI/Tolva_AI_NavConnection_Index.h"
#include "Tolva/Independent/AI/Tolva_AI_NavigationSections.h"
#include "Tolva/Independent/AI/Tolva_GS2WaypointData.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"

#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>
#include <new>
#include <utility>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_AI_LOFData;
class Tolva_ResizingMempool;
namespace Tolva_Navigation
{
class TestParams;
class APParams;
class NavigationFunctor;
class NavigationFunctorParams;
class SearchFunctor;
class PathRefineFunctor;
struct SearchSpace;
} // namespace Tolva_Navigation

struct Tolva_AI_NavConnection
{
    uint16_t m_usTarget = 0;  // waypoint index
    uint16_t m_usFlags = 0;   // bit 0 blocked, bit 3 special link
    uint16_t m_usCost100 = 0; // cost x 100, truncated
};

struct Tolva_AI_NavVertex
{
    float m_afPosition[3] = {};
    Tolva_AI_NavConnection* m_pxConnections = nullptr; // the first; null with none
    uint16_t m_usWord = 0;
    uint16_t m_usFlags = 0;
    uint8_t m_ucNumConnections = 0;
    uint8_t m_ucByte = 0;
    uint16_t m_usRadius100 = 0;  // radius x 100, truncated
    float m_fRadiusSquared = 0.0f;

    Tolva_Vector_3 GetPosition() const { return {m_afPosition[0], m_afPosition[1], m_afPosition[2]}; }
    float GetRadius() const { return static_cast<float>(m_usRadius100) * 0.01f; }
    uint16_t GetZone() const { return m_usWord; }
    // The graph stores no floor normal: waypoints lie on floors facing up.
    Tolva_Vector_3 GetNormal() const { return {0.0f, 1.0f, 0.0f}; }
    // The index of this waypoint in the graph's storage.
    uint16_t GetID() const;
    // The waypoint link i leads to, or null.
    Tolva_AI_NavVertex const* GetLinkedWaypoint(unsigned int uLink) const;
};


class Tolva_AI_Navigation_System
{
public:
    static constexpr unsigned int kuFirstSliceIterations = 20;
    static constexpr unsigned int kuSliceIterations = 20;
    static constexpr unsigned int kuFunctorsPerPoolBlock = 32;
    static constexpr uint16_t kusMaxBlocks = 0xFFFF;

    // Virtual operations in the engine's slot order; the game overrides some.
    virtual Tolva_Navigation::NavigationFunctorParams* CreateNavigationFunctorParams(int iType);
    // A record of type iType from the project's system, which knows the
    // project's types too; before there is a system, the engine's own types.
    static Tolva_Navigation::NavigationFunctorParams* CreateFunctorParams(int iType);
    virtual unsigned int GetAIConnectionFlagLastMask() const { return 1; }
    virtual char const* const* GetAIConnectionFlagStrings() const;
    // Objects of the project's own for user-defined waypoints and lanes (the
    // engine's records are plain and need none).
    virtual void* CreateUserDefinedWaypoint() { return nullptr; }
    virtual void DestroyUserDefinedWaypoint(void*) {}
    virtual void* CreateWaypointLanePoint() { return nullptr; }
    virtual void DestroyWaypointLanePoint(void*) {}
    virtual void* CreateWaypointLaneLink() { return nullptr; }
    virtual void DestroyWaypointLaneLink(void*) {}
    virtual void* CreateWaypointLaneStructure() { return nullptr; }
    virtual void DestroyWaypointLaneStructure(void*) {}
    virtual ~Tolva_AI_Navigation_System();
    virtual void InitialiseThis();
    virtual void ResetThis();
    virtual void UpdateThis();
    virtual void ShutdownThis();
    // The user-defined waypoint and waypoint lane sections of "NAV1"
    // (Tolva_AI_NavigationSections): read into pending copies that the next
    // TakeWaypoints takes over with the graph (lanes naming a waypoint past
    // it are dropped with a console line); false when refused (the chunk's
    // remaining sections are then passed over).
    virtual bool ReadUDWDataFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual bool ReadWPLDataFromChunkStream(Tolva_Chunk_Stream& rxStream);
    // Builds s_xWaypointTree over the waypoints (boxes of position +- radius),
    // every waypoint keeping its index.
    virtual void CreateWaypointTree();
    virtual void TranslateWaypointData() {}
    // The functor pool's block size: the largest engine functor.
    virtual unsigned int DetermineLargestNavigationFunctorSize() const;
    // Constructs functor kind iType in pBlock (a pool block); null for kinds
    // it does not know and for functors bigger than the block.
    virtual Tolva_Navigation::NavigationFunctor* CreateNavigationFunctorHere(int iType, void* pBlock);

    // The project's system object (the game's derivative).
    static Tolva_AI_Navigation_System* Project_CreateSystem();

    // Creates the system object when there is none and initialises it.
    static void Initialise();
    // Drops the waypoint graph, the settings and the asynchronous lists.
    static void Reset();
    // Reset, then destroys the system object.
    static void Shutdown();
    // Frame step: the asynchronous slices.
    static void Update();

    // Waypoint queries (see the top of this file).
    static Tolva_AI_NavVertex const* GetWaypoint(unsigned int uWaypoint)
    {
        return uWaypoint < s_usNumWaypoints ? &s_pxWaypointStorage[uWaypoint] : nullptr;
    }
    static uint16_t GetNearestWaypointID(Tolva_Vector_3 const& xPosition, Tolva_Navigation::TestParams const& rxParams);
    static Tolva_AI_NavVertex const* GetNearestWaypoint(Tolva_Vector_3 const& xPosition, Tolva_Navigation::TestParams const& rxParams);
    // The hint when it is valid and contains the position, else the nearest
    // valid waypoint containing it, else 0xFFFF when the params refuse the
    // fallback and the nearest waypoint when they do not.
    static uint16_t GetNearestWaypointIDThatAlsoContainsPosition(Tolva_Vector_3 const& xPosition, unsigned int uHint,
                                                                Tolva_Navigation::TestParams const& rxParams);
    // From a known index (0xFFFF none): the nearest among it and its linked
    // waypoints when one of them contains the position, else the nearest of
    // all; stored in rusWaypoint.
    static void UpdateNearestWaypointID(Tolva_Vector_3 const& xPosition, uint16_t& rusWaypoint,
                                        Tolva_Navigation::TestParams const& rxParams);
    // Whether a valid waypoint contains the position.
    static bool PositionIsInWaypointSpace(Tolva_Vector_3 const& xPosition, Tolva_Navigation::TestParams const& rxParams);
    // Moves the position within the radius (less the params' margin, at least
    // 0.1 m) of the hint waypoint when valid (0xFFFF or an invalid hint: the
    // containing or nearest one) and onto its floor height; false, the
    // position unchanged, when there is no such waypoint.
    static bool ResolveToValidPosition(Tolva_Vector_3& rxPosition, Tolva_Navigation::TestParams const& rxParams,
                                       unsigned int uHint);
    // Whether xPosition is at xTarget under the at-position params.
    static bool AtPosition(Tolva_Vector_3 const& xPosition, Tolva_Vector_3 const& xTarget, Tolva_Navigation::APParams const& rxParams);
    // The link from one waypoint to another, or null.
    static Tolva_AI_NavConnection* GetWaypointLink(unsigned int uFrom, unsigned int uTo);
    // Adds (true) or removes (false) one block; false when the index names
    // no connection or a block was refused.
    static bool MarkConnectionAsBlocked(Tolva_AI_NavConnection_Index const& rxIndex, bool bBlocked);
    static uint16_t GetConnectionBlockCount(Tolva_AI_NavConnection_Index const& rxIndex);

    // Per-waypoint weights, saturating at 0 and 255.
    static void AddWaypointWeight(unsigned int uWaypoint, unsigned int uAmount);
    static void RemoveWaypointWeight(unsigned int uWaypoint, unsigned int uAmount);
    static void ResetWaypointWeight(unsigned int uWaypoint);
    static unsigned int GetWaypointWeight(unsigned int uWaypoint)
    {
        return uWaypoint < s_usNumWaypoints && s_pucWaypointWeights ? s_pucWaypointWeights[uWaypoint] : 0u;
    }

    // Functors from the pool (null when the kind is unknown or no block can
    // be had); destroying withdraws a queued functor first. Null accepted.
    static Tolva_Navigation::NavigationFunctor* CreateNavigationFunctor(int iType);
    static void DestroyNavigationFunctor(Tolva_Navigation::NavigationFunctor* pxFunctor);
    static void DestroyNavigationFunctorParams(Tolva_Navigation::NavigationFunctorParams* pxParams);

    static int AsynchSearchWaypoints(Tolva_Navigation::SearchFunctor* pxFunctor);
    static int AsynchRefineRoute(Tolva_Navigation::PathRefineFunctor* pxFunctor);
    static bool IsFunctorInAsynchSearchList(Tolva_Navigation::NavigationFunctor const* pxFunctor);
    static bool IsFunctorInAsynchRefineList(Tolva_Navigation::NavigationFunctor const* pxFunctor);
    static void AsynchStopSearchingWaypoints(Tolva_Navigation::NavigationFunctor const* pxFunctor);
    static void AsynchStopRefiningRoute(Tolva_Navigation::NavigationFunctor const* pxFunctor);

    // Search scratch, reused between searches.
    static Tolva_Navigation::SearchSpace* AcquireSearchSpace();
    static void ReleaseSearchSpace(Tolva_Navigation::SearchSpace* pxSpace);

    struct AsynchEntry
    {
        int m_iKind; // 0 search, 1 refine
        unsigned int m_uBudget;
        Tolva_Navigation::NavigationFunctor* m_pxFunctor;
    };
    // The queued functors, in queue order.
    static std::vector<AsynchEntry> const& GetAsynchSearches() { return s_xAsynchSearches; }

    // Takes over a waypoint graph read from data (arrays from new[]) with
    // its tree (a copy is kept; empty until CreateWaypointTree builds one).
    static void TakeWaypoints(Tolva_AI_NavVertex* pxWaypoints, uint16_t usNumWaypoints, Tolva_AI_NavConnection* pxConnections,
                              unsigned int uNumConnections, unsigned char* pucWeights, Tolva_StaticBVH const& rxTree);

    // The system object (null before Initialise and after Shutdown).
    static Tolva_AI_Navigation_System* GetThis() { return s_pxThis; }
    // The graph: GetNumWaypoints waypoints with GetNumConnections
    // connections (null and 0 without a graph) and one weight each.
    static Tolva_AI_NavVertex* GetWaypointStorage() { return s_pxWaypointStorage; }
    static Tolva_AI_NavConnection* GetNavConnectionStorage() { return s_pxNavConnectionStorage; }
    static unsigned char const* GetWaypointWeights() { return s_pucWaypointWeights; }
    static uint16_t GetNumWaypoints() { return s_usNumWaypoints; }
    static unsigned int GetNumConnections() { return s_uNumConnections; }
    static bool AreWaypointsValid() { return s_bWaypointsValid; }
    // The largest waypoint radius (from the "WPSG" chunk).
    static float GetMaxWaypointRadius() { return s_fMaxWaypointRadius; }
    static void SetMaxWaypointRadius(float fRadius) { s_fMaxWaypointRadius = fRadius; }
    // Boxes of position +- radius over the waypoints, each keeping its index.
    static Tolva_StaticBVH const& GetWaypointTree() { return s_xWaypointTree; }
    // The line-of-fire data (null when the level has none) and the gamescene
    // nodes of each waypoint. TakeLOFData replaces the data (made when there
    // is none; none kept when it cannot be made), DropLOFData frees it.
    static Tolva_AI_LOFData const* GetLOFData() { return s_pxLOFData; }
    static void TakeLOFData(Tolva_AI_LOFData&& rxData);
    static void DropLOFData();
    static GS2WaypointData const& GetGS2WaypointData() { return s_xGS2WaypointData; }
    static void TakeGS2WaypointData(GS2WaypointData&& rxData) { s_xGS2WaypointData = std::move(rxData); }
    static uint32_t GetConnectionGeneration() { return s_uConnectionGeneration; }
    static std::vector<Tolva_AI_UserWaypoint> const& GetUserWaypoints() { return s_xUserWaypoints; }
    static Tolva_AI_WaypointLanes const& GetWaypointLanes() { return s_xWaypointLanes; }
    // Moves whenever the graph is replaced: running searches notice it.
    static uint32_t GetGraphGeneration() { return s_uGraphGeneration; }
    // Engine navigation tuning (the game sets its own).
    static float GetWaypointWeightFactor() { return s_fWaypointWeightFactor; }
    static void SetWaypointWeightFactor(float fFactor) { s_fWaypointWeightFactor = fFactor; }
    static float GetMaxFloorHeightMetric() { return s_fMaxFloorHeightMetric; }
    static void SetMaxFloorHeightMetric(float fMetric) { s_fMaxFloorHeightMetric = fMetric; }

    // Tests only: a system object of the test's own (or null; the caller
    // keeps the old one); Reset, then the tuning back to its defaults.
    static void Test_SetThis(Tolva_AI_Navigation_System* pxSystem) { s_pxThis = pxSystem; }
    static void Test_Reset();

protected:
    // Frees the line-of-fire data and empties the gamescene waypoint data.
    static void DropMarkupData();

    // Constructs T in pBlock when it fits the pool's blocks.
    template <class T>
    static T* ConstructInBlock(void* pBlock)
    {
        if (!FitsFunctorBlock(sizeof(T)))
            return nullptr;
        return ::new (pBlock) T();
    }
    static bool FitsFunctorBlock(unsigned int uSize);

private:
    // False (console line) when the functor is queued already.
    static bool Queue(int iKind, Tolva_Navigation::NavigationFunctor* pxFunctor);
    static int StartAsynch(int iKind, Tolva_Navigation::NavigationFunctor* pxFunctor);
    static void Unqueue(Tolva_Navigation::NavigationFunctor const* pxFunctor, int iKind);
    static inline std::vector<AsynchEntry> s_xAsynchSearches;
    static inline Tolva_AI_Navigation_System* s_pxThis = nullptr;
    static inline Tolva_AI_NavVertex* s_pxWaypointStorage = nullptr;
    static inline Tolva_AI_NavConnection* s_pxNavConnectionStorage = nullptr;
    static inline unsigned char* s_pucWaypointWeights = nullptr;
    static inline uint16_t s_usNumWaypoints = 0;
    static inline unsigned int s_uNumConnections = 0;
    static inline bool s_bWaypointsValid = false;
    // The largest waypoint radius (from the "WPSG" chunk).
    static inline float s_fMaxWaypointRadius = 0.0f;
    static inline Tolva_StaticBVH s_xWaypointTree;
    // The line-of-fire data (null when the level has none; owned) and the
    // gamescene nodes of each waypoint.
    static inline Tolva_AI_LOFData* s_pxLOFData = nullptr;
    static inline GS2WaypointData s_xGS2WaypointData;
    // One block count per connection.
    static inline uint16_t* s_pusConnectionBlocks = nullptr;
    static inline uint32_t s_uConnectionGeneration = 0;
    static inline std::vector<Tolva_AI_UserWaypoint> s_xUserWaypoints;
    static inline Tolva_AI_WaypointLanes s_xWaypointLanes;
    // Moves whenever the graph is replaced: running searches notice it.
    static inline uint32_t s_uGraphGeneration = 0;
    // Engine navigation tuning (the game sets its own).
    static inline float s_fWaypointWeightFactor = 1.0f;
    static inline float s_fMaxFloorHeightMetric = 0.5f;
    static inline Tolva_ResizingMempool* s_pxFunctorPool = nullptr;
    static inline std::vector<Tolva_Navigation::SearchSpace*> s_xFreeSearchSpaces;
    static inline std::vector<Tolva_AI_UserWaypoint> s_xPendingUserWaypoints;
    static inline Tolva_AI_WaypointLanes s_xPendingWaypointLanes;
    friend class Tolva_Navigation::NavigationFunctor;
};
