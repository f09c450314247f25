/*
 * Builds the brain's tactical route and steps through it, as two tree actions that both finish
 * inside Activate. The create action takes its inputs from the parameter record, or from its own
 * members when there is no record of its type, and the static CalculateTacticalRoute picks a node
 * for both ends and has ZT_TacticalRoute_Neighbours fill in the route. The result lies in the
 * brain's ZT_TacticalNavData, not in the action, which is how the increment action finds it.
 * Finish takes a failure flag, hence the negated results.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_TacticalRoute.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TacticalPositions.h"
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

static_assert(sizeof(ZT_Behaviour_BTA_CreateTacticalRoute) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

bool ZT_Behaviour_BTA_CreateTacticalRoute::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    Kovo_BehaviourParams const* const pxParams = GetParams();
    // Without a record of this type the members stand as they are, for instance as
    // ReadFromChunkStream left them.
    if (!pxParams || !pxParams->IsBaseOrDerivativeOf(kuTypeID))
    {
        Finish(!CalculateTacticalRoute());
        return bActive;
    }
    auto const& rxRecord = static_cast<ZT_BehaviourParams_BTA_CreateTacticalRoute const&>(*pxParams);
    // Both positions are resolved before either result is tested, so a bad start does not keep the
    // destination from being resolved.
    bool const bStartValid = Resolve(rxRecord.m_xStartPosition, m_xStart);
    bool const bDestinationValid = Resolve(rxRecord.m_xDestination, m_xDestination);
    m_iRouteType = rxRecord.m_iRouteType;
    // The type is checked here because the calculation takes direct sides for anything that is not
    // flanking.
    bool const bTypeKnown = m_iRouteType == ZT_TacticalRoute_Neighbours::ROUTE_DIRECT ||
                            m_iRouteType == ZT_TacticalRoute_Neighbours::ROUTE_FLANKING;
    Finish(!(bDestinationValid && bStartValid && bTypeKnown && CalculateTacticalRoute()));
    return bActive;
}

bool ZT_Behaviour_BTA_CreateTacticalRoute::CalculateTacticalRoute()
{
    Kovo_Project_Brain* const pxBrain = dynamic_cast<Kovo_Project_Brain*>(&GetBrain());
    return pxBrain && CalculateTacticalRoute(*pxBrain, m_xStart, m_xDestination, m_iRouteType);
}

bool ZT_Behaviour_BTA_CreateTacticalRoute::CalculateTacticalRoute(Kovo_Project_Brain& rxBrain, Tolva_Vector_3 const& rxStart,
                                                                  Tolva_Vector_3 const& rxDestination, int iRouteType)
{
    Tolva_Vector_3 const xD = rxDestination - rxStart;
    Tolva_Vector_3 xStartSide = xD.GetNormalised();
    Tolva_Vector_3 xDestinationSide = (-xD).GetNormalised();
    if (iRouteType == ZT_TacticalRoute_Neighbours::ROUTE_FLANKING)
    {
        // The sides are horizontal and square to the line: for xD (10, 0, 0) the start looks along
        // (0, 0, -1) and the destination along (0, 0, 1). Any height difference is dropped.
        xStartSide = Tolva_Vector_3(xD.z, 0.0f, -xD.x).GetNormalised();
        xDestinationSide = Tolva_Vector_3(-xD.z, 0.0f, xD.x).GetNormalised();
        // The draw is made for flanking routes alone, so a direct route does not advance the
        // generator. A draw of 6 (binary 110) flips the sides, 5 (binary 101) does not.
        if (rxBrain.GetRandomGenerator().Step() & 2u)
        {
            xStartSide = -xStartSide;
            xDestinationSide = -xDestinationSide;
        }
    }
    ZT_TacticalRoute_Neighbours const& rxNavigation = ZT_TacticalRoute_Neighbours::Get();
    ZT_TacticalNavData& rxRoute = rxBrain.GetTacticalNavData();
    // Both nodes are written straight into the brain's route data, because GetRouteTo is given
    // them through rxRoute and in no other way.
    rxNavigation.GetNearestTacticalPointInDirection(rxStart, xStartSide, rxRoute.uStartNode);
    rxNavigation.GetNearestTacticalPointInDirection(rxDestination, xDestinationSide, rxRoute.uEndNode);
    Tolva_Vector_3 xFirstNode;
    if (rxRoute.uStartNode == ZT_TacticalNavData::kuNoNode || rxRoute.uEndNode == ZT_TacticalNavData::kuNoNode ||
        !rxNavigation.FindLiveTacticalNode(rxRoute.uStartNode, xFirstNode))
        return false;
    // Squared lengths give the same order without a square root: with the destination 10 away and
    // the first node 12 away, 100 < 144 refuses the route. Equal distances pass.
    if (xD.MagnitudeSqd() < (xFirstNode - rxStart).MagnitudeSqd())
        return false;
    if (rxNavigation.GetRouteTo(rxRoute, rxStart, rxDestination, iRouteType))
    {
        rxRoute.iIndex = 0;
        return true;
    }
    rxRoute.Clear();
    return false;
}

bool ZT_Behaviour_BTA_CreateTacticalRoute::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (uVersion == 0)
        return true;
    Tolva_RecordReader xIn(rxStream);
    // The fields go into locals first, so a record that ends early leaves the members unchanged.
    Tolva_Vector_3 xDestination, xStart;
    int iRouteType = 0;
    if (!xIn.Read(xDestination.x) || !xIn.Read(xDestination.y) || !xIn.Read(xDestination.z) || !xIn.Read(xStart.x) ||
        !xIn.Read(xStart.y) || !xIn.Read(xStart.z) || !xIn.Read(iRouteType))
        return false;
    m_xDestination = xDestination;
    m_xStart = xStart;
    m_iRouteType = iRouteType;
    return true;
}

void ZT_Behaviour_BTA_CreateTacticalRoute::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuVersion);
    // The destination comes before the start, the order ReadFromChunkStream expects; changing it
    // needs a new version.
    rxStream << m_xDestination.x << m_xDestination.y << m_xDestination.z << m_xStart.x << m_xStart.y << m_xStart.z
             << m_iRouteType;
}

bool ZT_Behaviour_BTA_IncrementTacticalRouteIndex::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    Kovo_Project_Brain* const pxBrain = dynamic_cast<Kovo_Project_Brain*>(&GetBrain());
    if (!pxBrain)
    {
        Finish(true);
        return bActive;
    }
    ZT_TacticalNavData& rxRoute = pxBrain->GetTacticalNavData();
    ++rxRoute.iIndex;
    // The index is moved before the test: with three entries, index 0 goes to 1 and then 2 with
    // success, and the step to 3 fails. An empty route fails at the first step.
    Finish(rxRoute.iIndex >= rxRoute.iCount);
    return bActive;
}
