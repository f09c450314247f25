#pragma once
// ZT_TacticalRoute_Neighbours: the tactical route an actor brain keeps, and
// the route search the route nodes ask, behind one installable object.
// By default the nearest-node query answers from the placed tactical nodes,
// the direct route is the chain of fewest links and the flanking route the
// cheapest by the flanking cost, both found by the engine's A* search
// (ZT_TacticalAStarSearch). The live tactical nodes are the placed ones.
//
//   ZT_TacticalNavData& rxRoute = rxBrain.GetTacticalNavData();
//   if (rxRoute.HasRoute()) uNext = rxRoute.GetCurrent();
//
// Threads: the calls come from a brain's tree update (one brain at a time).
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

// A route of tactical nodes in travel order, its two ends and the entry the
// actor walks towards. The index is not kept inside the route: a walk past
// the last entry leaves it past the end.
struct ZT_TacticalNavData
{
    static constexpr unsigned int kuNoNode = 999;
    unsigned int uStartNode = kuNoNode;
    unsigned int uEndNode = kuNoNode;
    int iIndex = 0;
    int iCount = 0;
    std::vector<unsigned int> xRoute;

    bool HasRoute() const { return iCount > 0 && !xRoute.empty(); }
    // The guid at the index; kuNoNode past either end.
    unsigned int GetCurrent() const
    {
        return iIndex >= 0 && iIndex < iCount && static_cast<unsigned int>(iIndex) < xRoute.size() ? xRoute[iIndex] : kuNoNode;
    }
    // No route, index 0 and both ends none.
    void Clear()
    {
        xRoute.clear();
        iIndex = iCount = 0;
        uStartNode = uEndNode = kuNoNode;
    }

    // Record, version 1: u32 version, u32 start, u32 end, s32 index, s32
    // length n, n u32 guids. Another version is passed over (the route
    // stays as it was); a length that is negative or past the bytes left
    // is refused with a console line and changes nothing.
    static constexpr unsigned int kuRecordVersion = 1;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromRecord(Tolva_RecordReader& rxIn);
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
};
Tolva_Chunk_Stream& operator<<(Tolva_Chunk_Stream& rxStream, ZT_TacticalNavData const& rxData);
Tolva_Chunk_Stream& operator>>(Tolva_Chunk_Stream& rxStream, ZT_TacticalNavData& rxData);

class ZT_TacticalRoute_Neighbours
{
public:
    enum RouteType : int
    {
        ROUTE_DIRECT = 0,
        ROUTE_FLANKING = 1,
    };

    virtual ~ZT_TacticalRoute_Neighbours() = default;
    // The tactical node nearest the position along the direction, written
    // to ruGuid; ruGuid is left as it was when there is none.
    virtual void GetNearestTacticalPointInDirection(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection,
                                                    unsigned int& ruGuid) const;
    // Fills the route between the data's two end nodes (route and count);
    // false when there is none.
    virtual bool GetRouteTo(ZT_TacticalNavData& rxData, Tolva_Vector_3 const& rxStart, Tolva_Vector_3 const& rxDestination,
                            int iRouteType) const;
    // The position of the live tactical node of a guid; false for none.
    virtual bool FindLiveTacticalNode(unsigned int uGuid, Tolva_Vector_3& rxPosition) const;

    // The flanking route (ZT_TacticalRoute_Flanking.cpp): the cheapest chain
    // by FlankingCost, searched in order of cost so far, from the start
    // node to the end node through live linked nodes, both ends included.
    // The start position stands for the start node's parent; both
    // positions travel with the search (searches may run side by side).
    // False, the route unchanged, without a start node or a route.
    static bool GetFlankingRouteTo(ZT_TacticalNavData& rxData, Tolva_Vector_3 const& rxStart);
    // The cost of the link from A to B, reached from P, toward the goal G
    // from the start position S: a turn (0 at a dot of 0.85 or more or of
    // 0, dot x 5 from 0.15, x 20 below, x 50 backwards), heading away from
    // G (x 100 below -0.35, x 1 below 0), straight at G while A is nearer
    // S than half its distance to G (x 100 above 0.85), and back toward S
    // (x 40 above 0.35).
    static float FlankingCost(Tolva_Vector_3 const& rxP, Tolva_Vector_3 const& rxA, Tolva_Vector_3 const& rxB, Tolva_Vector_3 const& rxG,
                              Tolva_Vector_3 const& rxS);

    // Null puts the default back.
    static void Install(ZT_TacticalRoute_Neighbours* pxNeighbours);
    static ZT_TacticalRoute_Neighbours& Get();
};
