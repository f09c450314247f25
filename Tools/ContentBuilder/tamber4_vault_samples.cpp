/*
 * Builds the sample vault's data in two ways: some functions append to arrays the caller owns, the
 * others write to a chunk stream. AppendWaypoints adds three waypoints and their links from index
 * uFirst on, and WriteAttractorRecords must be given the same uFirst, since its records name those
 * waypoints by index. Write stands apart from the graph and emits the behaviour tree, the soldier
 * and his squad, tied together by guid and by the hash of the tree's name.
 */
#include "Tools/ContentBuilder/tamber4_vault_samples.h"

#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_samples.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Movement.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cmath>

namespace Tamber4_VaultSamples
{
namespace
{
constexpr float kfVaultWaypointRadius = 0.5f;

// Taking the array by reference to exactly three floats makes a shorter array or a bare pointer
// fail to compile.
Tolva_Vector_3 VaultPoint(float const (&rafAt)[3]) { return Tolva_Vector_3(rafAt[0], rafAt[1], rafAt[2]); }

void WriteVaultTree(Tolva_Chunk_Stream& out)
{
    // The tree is built from the leaves up: a loop over a serial node, whose children are the move
    // and then a timer around an idle. The order of the two LinkChild calls on pxSteps puts the
    // walk before the wait.
    auto* pxMove = new Kovo_BehaviourParams_BTA_MoveTo();
    pxMove->m_xDestination = Kovo_MetaValue(Tolva_Any_Type(VaultPoint(kafBeyond)), Kovo_MetaValue::kuLiteral);
    auto* pxTimer = new Kovo_BehaviourParams_BTD_Timer();
    pxTimer->m_xDuration = Kovo_MetaValue::MakeLiteral(kfWaitSeconds);
    pxTimer->LinkChild(new Kovo_BehaviourParams_BTA_Idle());
    auto* pxSteps = new Kovo_BehaviourParams_BTM_Serial();
    pxSteps->LinkChild(pxMove);
    pxSteps->LinkChild(pxTimer);
    auto* pxLoop = new Kovo_BehaviourParams_BTD_Loop();
    pxLoop->LinkChild(pxSteps);
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    // The tree count leads the chunk, so kuTrees has to match the number of trees written after
    // it.
    out << static_cast<int>(kuTrees);
    Kovo_BehaviourTree xTree(Tolva_GetHashID(kszVaultTree));
    xTree.AdoptNodes(pxLoop);
    xTree.WriteToChunkStream(out);
    out.WriteChunk_End();
}

void AppendLink(unsigned int uTo, unsigned short usFlags, float fCost, std::vector<Tolva_AI_NavConnection>& raxLinks,
                std::vector<float>& rafCosts)
{
    // Link and cost go into separate arrays at the same index, so both grow together here. The
    // target is narrowed to 16 bits, which limits waypoint indices to 65535.
    Tolva_AI_NavConnection xLink;
    xLink.m_usTarget = static_cast<uint16_t>(uTo);
    xLink.m_usFlags = usFlags;
    raxLinks.push_back(xLink);
    rafCosts.push_back(fCost);
}
} // namespace

void AppendWaypoints(unsigned int uFirst, std::vector<Tolva_AI_NavVertex>& raxWaypoints, std::vector<float>& rafRadii,
                     std::vector<Tolva_AI_NavConnection>& raxLinks, std::vector<float>& rafCosts)
{
    float const* const apfAt[kuWaypoints] = {kafNear, kafFar, kafBeyond};
    // The plain link costs its own length: from z -3.6 to z -1.3 is 2.3.
    float const fBeyond = std::sqrt((VaultPoint(kafBeyond) - VaultPoint(kafFar)).MagnitudeSqd());
    for (unsigned int u = 0; u < kuWaypoints; ++u)
    {
        Tolva_AI_NavVertex xWaypoint;
        for (int c = 0; c < 3; ++c)
            xWaypoint.m_afPosition[c] = apfAt[u][c];
        // The hook's two ends are special points; the waypoint beyond is not.
        xWaypoint.m_usFlags = u < 2 ? kusSpecialPointFlag : 0;
        // Near end: the far end. Far end: the near end and the one beyond.
        // Beyond: the far end.
        xWaypoint.m_ucNumConnections = u == 1 ? 2 : 1;
        raxWaypoints.push_back(xWaypoint);
        rafRadii.push_back(kfVaultWaypointRadius);
    }
    // Links carry no source index, so they follow the waypoints' order and their counts of 1, 2
    // and 1: near to far, far to near, far to beyond, beyond to far.
    AppendLink(uFirst + 1, kusHookLinkFlag, kfVaultLength, raxLinks, rafCosts);
    AppendLink(uFirst, kusHookLinkFlag, kfVaultLength, raxLinks, rafCosts);
    AppendLink(uFirst + 2, 0, fBeyond, raxLinks, rafCosts);
    AppendLink(uFirst + 1, 0, fBeyond, raxLinks, rafCosts);
}

void WriteAttractorRecords(Tolva_Chunk_Stream& out, unsigned int uFirst)
{
    Tolva_Vector_3 const xMiddle = (VaultPoint(kafNear) + VaultPoint(kafFar)) * 0.5f;
    for (unsigned int u = 0; u < kuAttractorRecords; ++u)
    {
        // For u = 0 this gives uFirst to uFirst + 1, for u = 1 the reverse. The pair is also
        // packed into one word below, so 100 to 101 becomes (100 << 16) | 101.
        unsigned int const uFrom = uFirst + u, uTo = uFirst + 1 - u;
        // The obstacle faces the way the vaulter comes from: he faces against
        // its normal while he goes over.
        float const fNormalZ = u == 0 ? -1.0f : 1.0f;
        out << static_cast<unsigned short>(uFrom) << Tolva_GetHashID("sample_vault_hook") << kiVaultMoveType << ((uFrom << 16) | uTo);
        out << xMiddle.x << xMiddle.y << xMiddle.z << 0.0f << 0.0f << fNormalZ << 0u;
    }
}

void Write(Tolva_Chunk_Stream& out)
{
    WriteVaultTree(out);
    // Facing +z, over the vault and away from the player's start.
    Tamber4_SoldierSamples::WriteSoldier(out, kuSoldierGuid, kuSquadGuid, VaultPoint(kafSoldierAt), 0, Tolva_GetHashID(kszVaultTree));
    Tamber4_SquadSamples::WriteSquad(out, kuSquadGuid, kuSoldierGuid, kuSoldiers);
}
} // namespace Tamber4_VaultSamples
