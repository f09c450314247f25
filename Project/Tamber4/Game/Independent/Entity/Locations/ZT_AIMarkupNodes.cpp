/*
 * Builds both k-d trees, then walks the sniper points once to total them and their sweeps for a
 * console line.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_AIMarkupNodes.h"

#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SniperPoint.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

void ZT_AIMarkupNodes::PostLoadInitialise()
{
    Tolva_ServerEntity_Node::BuildKDTree();
    Tolva_ServerNode_Coverpoint::BuildKDTree();
    unsigned int uSniperPoints = 0;
    int iSweeps = 0;
    // Three points with 2, 0 and 4 active sweeps print as 3 sniper points with 6 sweeps; a point
    // without sweeps still counts.
    ZT_ServerNode_SniperPoint::GetList().ForEach([&](ZT_ServerNode_SniperPoint const* pxPoint) {
        ++uSniperPoints;
        iSweeps += pxPoint->GetNumActiveSweeps();
    });
    Tolva_CommandConsole::Printf("AI markup: %u nodes, %u cover points, %u sniper points with %d sweeps",
                                 Tolva_ServerEntity_Node::GetNumNodes(), Tolva_ServerNode_Coverpoint::GetValidCoverpointList().GetCount(),
                                 uSniperPoints, iSweeps);
}
