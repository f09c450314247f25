#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"

#include "Tolva/Independent/AI/Tolva_AI_LOFData.h"

#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH_Creator.h"
#include "Tolva/Independent/Core/Tolva_Bounds.h"

namespace Tolva_AI_Navigation_System_Local
{
namespace
{
struct WaypointBoxes
{
    unsigned int GetItemCount() const { return Tolva_AI_Navigation_System::s_usNumWaypoints; }
    Tolva_Bounding_Box GetItemBox(unsigned int uItem) const
    {
        Tolva_AI_NavVertex const& rxWaypoint = Tolva_AI_Navigation_System::s_pxWaypointStorage[uItem];
        float const fRadius = static_cast<float>(rxWaypoint.m_usRadius100) / 100.0f;
        float const* pf = rxWaypoint.m_afPosition;
        return Tolva_Bounding_Box(pf[0] - fRadius, pf[0] + fRadius, pf[1] - fRadius, pf[1] + fRadius, pf[2] - fRadius,
                                  pf[2] + fRadius);
    }
};
} // namespace
} // namespace Tolva_AI_Navigation_System_Local

void Tolva_AI_Navigation_System::Initialise()
{
    if (!s_pxThis)
        s_pxThis = new Tolva_AI_Navigation_System;
}

void Tolva_AI_Navigation_System::Reset()
{
    TakeWaypoints(nullptr, 0, nullptr, 0, nullptr, Tolva_StaticBVH());
    s_fMaxWaypointRadius = 0.0f;
    delete s_pxLOFData;
    s_pxLOFData = nullptr;
    s_xGS2WaypointData.Clear();
}

void Tolva_AI_Navigation_System::Shutdown()
{
    Reset();
    delete s_pxThis;
    s_pxThis = nullptr;
}

bool Tolva_AI_Navigation_System::ReadUDWDataFromChunkStream(Tolva_Chunk_Stream&) { return false; }

bool Tolva_AI_Navigation_System::ReadWPLDataFromChunkStream(Tolva_Chunk_Stream&) { return false; }

void Tolva_AI_Navigation_System::CreateWaypointTree()
{
    s_xWaypointTree.Reset();
    if (!s_usNumWaypoints)
        return;
    Tolva_AI_Navigation_System_Local::WaypointBoxes xBoxes;
    Tolva_StaticBVH_Creator xBuild(s_xWaypointTree, xBoxes, false);
}

void Tolva_AI_Navigation_System::TakeWaypoints(Tolva_AI_NavVertex* pxWaypoints, uint16_t usNumWaypoints,
                                               Tolva_AI_NavConnection* pxConnections, unsigned int uNumConnections,
                                               unsigned char* pucWeights, Tolva_StaticBVH const& rxTree)
{
    delete[] s_pxWaypointStorage;
    delete[] s_pxNavConnectionStorage;
    delete[] s_pucWaypointWeights;
    s_pxWaypointStorage = pxWaypoints;
    s_pxNavConnectionStorage = pxConnections;
    s_pucWaypointWeights = pucWeights;
    s_usNumWaypoints = usNumWaypoints;
    s_uNumConnections = uNumConnections;
    s_bWaypointsValid = usNumWaypoints > 0;
    s_xWaypointTree = rxTree;
}
