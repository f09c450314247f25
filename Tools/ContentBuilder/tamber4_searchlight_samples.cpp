/*
 * Writes a manned search light, its operator, their behaviour trees and a closed loop of nodes and
 * splines for the light to search along. Write emits the trees first, then the network, the light
 * and the soldier, and the records find each other by guid or tree hash. AppendWaypoints is a
 * separate step that writes no chunk: it adds a chain of navigation waypoints to arrays owned by
 * the caller.
 */
#include "Tools/ContentBuilder/tamber4_searchlight_samples.h"

#include "Tools/ContentBuilder/tamber4_gamescene_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_object_samples.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

#include <cmath>
#include <cstdint>
#include <new>

namespace Tamber4_SearchLightSamples
{
namespace
{
// Written where there is no entity to name: the light's designer guid and the operator's squad.
constexpr unsigned int kuSearchLightNoGuid = 999u;
constexpr unsigned int kuSearchLightParamsVersion = 0;

// The table holds x and z only; every node lies at height 0.
Tolva_Vector_3 SearchLightNodeAt(unsigned int uNode) { return Tolva_Vector_3(kaafNodeAt[uNode][0], 0.0f, kaafNodeAt[uNode][1]); }

// The game's searching record: its version and the action base record.
class SearchLightSearchRecord final : public Kovo_BehaviourParams_BTA_Base
{
public:
    SearchLightSearchRecord() : Kovo_BehaviourParams_BTA_Base(kuSearchType, kuSearchType) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuSearchLightParamsVersion;
        WriteBaseRecord(rxStream);
    }
};

// The game's mount record: its version and the plain record.
class SearchLightOperateRecord final : public Kovo_BehaviourParams
{
public:
    SearchLightOperateRecord() : Kovo_BehaviourParams(kuOperateType, kuOperateType) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuSearchLightParamsVersion;
        // The call has to be qualified with the base class, since an unqualified one would call
        // this override again without end.
        Kovo_BehaviourParams::WriteToChunkStream(rxStream);
    }
};

// Callers pass a newly allocated root and keep no pointer to it. The local tree only has to last
// until its record is written.
void WriteSearchLightTree(Tolva_Chunk_Stream& out, unsigned int uHash, Kovo_BehaviourParams* pxRoot)
{
    Kovo_BehaviourTree xTree(uHash);
    xTree.AdoptNodes(pxRoot);
    xTree.WriteToChunkStream(out);
}

// The game's search-light brain record: the version, the framework's
// record, the start node and the search position.
class SearchLightBrain final : public Kovo_Brain
{
public:
    using Kovo_Brain::Kovo_Brain;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuBrainRecordVersion;
        Kovo_Brain::WriteToChunkStream(rxStream);
        // The position and the guid must describe the same node: WriteSearchLightNetwork gives
        // kuFirstNodeGuid to index 0.
        Tolva_Vector_3 const xAt = SearchLightNodeAt(0);
        rxStream << kuFirstNodeGuid << xAt.x << xAt.y << xAt.z;
    }
};

class MannedSearchLight final : public Tamber4_ObjectSamples::PlacedObject
{
public:
    MannedSearchLight() : PlacedObject(kusLightClass, kuLightGuid) {}
    Kovo_Brain* CreateBrain() override
    {
        // The base class's brain is made only to obtain its owner interface, then replaced by a
        // SearchLightBrain, which writes the longer record. The interface is fetched before the
        // delete because pxMade cannot be used afterwards. The result is null if either brain
        // cannot be made.
        Kovo_Brain* const pxMade = Tolva_ServerEntity_PhysicalObject::CreateBrain();
        if (!pxMade)
            return nullptr;
        Kovo_Brain_OwnerInterface* const pxOwner = pxMade->GetOwnerInterface();
        delete pxMade;
        return new (std::nothrow) SearchLightBrain(pxOwner);
    }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        rxStream << kuLightRecordVersion;
        Tamber4_ObjectSamples::WriteGameRecord(rxStream, *this);
        // Not destroyed, no designer guid, manned, releases its operator.
        rxStream << false << kuSearchLightNoGuid << kuOperatorGuid << true;
    }
};

void WriteSearchLightNetwork(Tolva_Chunk_Stream& out)
{
    for (unsigned int u = 0; u < kuNodes; ++u)
    {
        Tamber4_GamesceneMarkupSamples::GameNode xNode(kuFirstNodeGuid + u);
        xNode.SetPosition(SearchLightNodeAt(u));
        // Node u links to spline u, the one that starts at it, so both guid ranges must run in the
        // same order.
        unsigned int const uSpline = kuFirstSplineGuid + u;
        xNode.SetLinks(&uSpline, 1);
        Tamber4_WorldSamples::WriteServerHalf(out, xNode);
    }
    for (unsigned int u = 0; u < kuNodes; ++u)
    {
        // The modulo closes the loop: with 4 nodes, spline 3 would run from node 3 back to node 0.
        unsigned int const uNext = (u + 1) % kuNodes;
        Tamber4_GamesceneMarkupSamples::GameSpline xSpline(kuFirstSplineGuid + u);
        xSpline.SetPosition(SearchLightNodeAt(u));
        xSpline.SetStartNodeGuid(kuFirstNodeGuid + u);
        xSpline.SetEndNodeGuid(kuFirstNodeGuid + uNext);
        Tolva_Vector_3 const axPoints[2] = {SearchLightNodeAt(u), SearchLightNodeAt(uNext)};
        xSpline.GetSpline().SetPointPositions(2, axPoints);
        Tamber4_WorldSamples::WriteServerHalf(out, xSpline);
    }
}
} // namespace

// Radii run parallel to waypoints and costs parallel to links, so each pair of arrays must be of
// equal length on entry. uFirst has to be the index that the first appended waypoint receives,
// because link targets are counted from it.
void AppendWaypoints(unsigned int uFirst, std::vector<Tolva_AI_NavVertex>& raxWaypoints, std::vector<float>& rafRadii,
                     std::vector<Tolva_AI_NavConnection>& raxLinks, std::vector<float>& rafCosts)
{
    for (unsigned int u = 0; u < kuWaypoints; ++u)
    {
        Tolva_AI_NavVertex xWaypoint;
        xWaypoint.m_afPosition[0] = kaafWaypointAt[u][0];
        xWaypoint.m_afPosition[2] = kaafWaypointAt[u][1];
        raxWaypoints.push_back(xWaypoint);
        rafRadii.push_back(kfWaypointRadius);
        // The previous waypoint, then the next: a chain along the wall.
        for (unsigned int const uTo : {u - 1u, u + 1u})
        {
            // For u = 0, u - 1u wraps to the largest unsigned value, so this one test drops both
            // the missing predecessor and the successor past the end.
            if (uTo >= kuWaypoints)
                continue;
            Tolva_AI_NavConnection xLink;
            // The target is stored in 16 bits, so uFirst + uTo must stay below 65536.
            xLink.m_usTarget = static_cast<uint16_t>(uFirst + uTo);
            raxLinks.push_back(xLink);
            // The cost is the straight distance on the ground, so it is the same in both
            // directions; offsets of 3 and 4 cost 5.
            rafCosts.push_back(std::hypot(kaafWaypointAt[uTo][0] - kaafWaypointAt[u][0], kaafWaypointAt[uTo][1] - kaafWaypointAt[u][1]));
            // Counts only the links kept: one at each end of the chain, two in between.
            ++raxWaypoints.back().m_ucNumConnections;
        }
    }
}

void WriteSearchLightTrees(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    // The count comes before the trees, so kuTrees must equal the number of trees written below.
    out << static_cast<int>(kuTrees);
    WriteSearchLightTree(out, kuSearchTreeHash, new SearchLightSearchRecord());
    // Write hashes the same name for the operator's soldier, which is how the soldier finds this
    // tree.
    WriteSearchLightTree(out, Tolva_GetHashID(kszOperateTree), new SearchLightOperateRecord());
    out.WriteChunk_End();
}

void Write(Tolva_Chunk_Stream& out)
{
    WriteSearchLightTrees(out);
    WriteSearchLightNetwork(out);
    Tolva_Vector_3 const xAt(kafLightAt[0], 0.0f, kafLightAt[1]);
    MannedSearchLight xLight;
    // Position and brain are set before the light is written, since the record is taken from the
    // object as it stands then.
    xLight.SetPosition(xAt);
    xLight.CreateAndInitialiseBrain();
    Tamber4_WorldSamples::WriteServerHalf(out, xLight);
    // The soldier stands at the light's own position and uses the guid that the light's record
    // names as its operator.
    Tamber4_SoldierSamples::WriteSoldier(out, kuOperatorGuid, kuSearchLightNoGuid, xAt, 0, Tolva_GetHashID(kszOperateTree));
}
} // namespace Tamber4_SearchLightSamples
