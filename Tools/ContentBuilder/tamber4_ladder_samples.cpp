/*
 * Builds the parts of the sample level that let one soldier climb a ladder up and down for ever:
 * two linked waypoints, their attractor records, the ladder's attractor, and the soldier with his
 * tree and squad. The pieces agree because each takes its places from kafFoot, kafTop and
 * kfHeight. AppendWaypoints and WriteAttractorRecords must be given the same uFirst, since the
 * records name the waypoints by index. kuAttractorID ties the records to the attractor, and the
 * hash of kszLadderTree ties the soldier to his tree.
 */
#include "Tools/ContentBuilder/tamber4_ladder_samples.h"

#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_samples.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Movement.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Attractor_Compiled.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cmath>

namespace Tamber4_LadderSamples
{
namespace
{
constexpr float kfLadderWaypointRadius = 0.5f;

Tolva_Vector_3 LadderPoint(float const (&rafAt)[3]) { return Tolva_Vector_3(rafAt[0], rafAt[1], rafAt[2]); }

Kovo_BehaviourParams* LadderMoveTo(float const (&rafAt)[3])
{
    auto* pxMove = new Kovo_BehaviourParams_BTA_MoveTo();
    pxMove->m_xDestination = Kovo_MetaValue(Tolva_Any_Type(LadderPoint(rafAt)), Kovo_MetaValue::kuLiteral);
    return pxMove;
}

Kovo_BehaviourParams* LadderWait()
{
    // The timer is a decorator, so it needs a child to run while the 2 seconds go by; the idle
    // action fills that place.
    auto* pxTimer = new Kovo_BehaviourParams_BTD_Timer();
    pxTimer->m_xDuration = Kovo_MetaValue::MakeLiteral(kfWaitSeconds);
    pxTimer->LinkChild(new Kovo_BehaviourParams_BTA_Idle());
    return pxTimer;
}

void WriteLadderTree(Tolva_Chunk_Stream& out)
{
    auto* pxSteps = new Kovo_BehaviourParams_BTM_Serial();
    pxSteps->LinkChild(LadderMoveTo(kafTop));
    pxSteps->LinkChild(LadderWait());
    pxSteps->LinkChild(LadderMoveTo(kafFoot));
    pxSteps->LinkChild(LadderWait());
    auto* pxLoop = new Kovo_BehaviourParams_BTD_Loop();
    pxLoop->LinkChild(pxSteps);
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    // The tree count leads the chunk and must equal the number of trees written after it, here
    // one.
    out << static_cast<int>(kuTrees);
    Kovo_BehaviourTree xTree(Tolva_GetHashID(kszLadderTree));
    xTree.AdoptNodes(pxLoop);
    xTree.WriteToChunkStream(out);
    out.WriteChunk_End();
}

// The ladder's face: from the top's foot-print towards the foot.
Tolva_Vector_3 LadderNormal()
{
    // With the foot at z -19.5 and the top at z -18.9 this is (0, 0, -0.6), which normalises to
    // (0, 0, -1). Height is left out so that the face stays level.
    Tolva_Vector_3 xNormal(kafFoot[0] - kafTop[0], 0.0f, kafFoot[2] - kafTop[2]);
    // A top straight above the foot would give a zero vector, which has no direction to normalise.
    if (xNormal.MagnitudeSqd() > 0.0f)
        xNormal.Normalise();
    return xNormal;
}
} // namespace

void AppendWaypoints(unsigned int uFirst, std::vector<Tolva_AI_NavVertex>& raxWaypoints, std::vector<float>& rafRadii,
                     std::vector<Tolva_AI_NavConnection>& raxLinks, std::vector<float>& rafCosts)
{
    float const* const apfAt[kuWaypoints] = {kafFoot, kafTop};
    Tolva_Vector_3 const xAlong = LadderPoint(kafTop) - LadderPoint(kafFoot);
    // The cost is the straight distance between the ends: 3 m up and 0.6 m along give about 3.06.
    float const fCost = std::sqrt(xAlong.MagnitudeSqd());
    for (unsigned int u = 0; u < kuWaypoints; ++u)
    {
        Tolva_AI_NavVertex xWaypoint;
        xWaypoint.m_afPosition[0] = apfAt[u][0];
        xWaypoint.m_afPosition[1] = apfAt[u][1];
        xWaypoint.m_afPosition[2] = apfAt[u][2];
        xWaypoint.m_usFlags = kusSpecialPointFlag;
        // Each waypoint owns exactly one link, pushed in the same turn of the loop. Radii run
        // parallel to waypoints and costs to links, so the four pushes must stay in step.
        xWaypoint.m_ucNumConnections = 1;
        raxWaypoints.push_back(xWaypoint);
        rafRadii.push_back(kfLadderWaypointRadius);
        Tolva_AI_NavConnection xLink;
        // 1 - u picks the other end, which works for two waypoints only: with uFirst 100, the foot
        // links to 101 and the top to 100.
        xLink.m_usTarget = static_cast<uint16_t>(uFirst + (1 - u));
        xLink.m_usFlags = kusLadderLinkFlag;
        raxLinks.push_back(xLink);
        rafCosts.push_back(fCost);
    }
}

void WriteAttractorRecords(Tolva_Chunk_Stream& out, unsigned int uFirst)
{
    Tolva_Vector_3 const xNormal = LadderNormal();
    unsigned int const auFrom[kuAttractorRecords] = {uFirst, uFirst + 1};
    for (unsigned int const uFrom : auFrom)
    {
        unsigned int const uTo = uFrom == uFirst ? uFirst + 1 : uFirst;
        // Where the climber gets on: at the foot going up, at the ladder's
        // top, over the foot, going down.
        float const fOnY = uFrom == uFirst ? kafFoot[1] : kafFoot[1] - kfHeight;
        // The last word on this line packs the direction, source in the high half and target in
        // the low: (100 << 16) | 101 going up, (101 << 16) | 100 going down.
        out << static_cast<unsigned short>(uFrom) << Tolva_GetHashID("sample_ladder") << kiLadderMoveType << ((uFrom << 16) | uTo);
        out << kafFoot[0] << fOnY << kafFoot[2] << xNormal.x << xNormal.y << xNormal.z << kuAttractorID;
    }
}

void FillAttractor(Tolva_Attractor_Compiled& rxLadder)
{
    constexpr unsigned int kuCylinderLadderType = 0xCBA567ACu;
    // The rails stand at z -19.05. Since up is -y, they run from y 0 to y -4.89, the 3 m climb and
    // 1.89 m above the platform.
    float const fRailsZ = kafFoot[2] + kfRailsBack;
    rxLadder.m_uAttractorWord = kuCylinderLadderType;
    rxLadder.m_fRadius = kfRailsRadius;
    rxLadder.m_xStart = Tolva_Vector_3(kafFoot[0], kafFoot[1], fRailsZ);
    rxLadder.m_xEnd = Tolva_Vector_3(kafFoot[0], kafFoot[1] - kfHeight - kfRailsAbove, fRailsZ);
    rxLadder.m_uAttractorWord2 = kuAttractorID;
    rxLadder.m_xNormal = LadderNormal();
    rxLadder.m_uState = rxLadder.m_uInitialState = Tolva_Attractor_Compiled::kuStateEnabled;
    rxLadder.m_bHasEnvHookData = true;
    rxLadder.m_uLadderType = Tolva_Attractor_Compiled::kuLadderTypeCylinder;
}

void Write(Tolva_Chunk_Stream& out)
{
    WriteLadderTree(out);
    Tamber4_SoldierSamples::WriteSoldier(out, kuSoldierGuid, kuSquadGuid, LadderPoint(kafSoldierAt), 0, Tolva_GetHashID(kszLadderTree));
    Tamber4_SquadSamples::WriteSquad(out, kuSquadGuid, kuSoldierGuid, kuSoldiers);
}
} // namespace Tamber4_LadderSamples
