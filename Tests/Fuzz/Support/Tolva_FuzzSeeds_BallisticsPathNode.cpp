// Seeds of the ballistics_path_node harness (part of tolva_fuzz_seeds): a
// bare muzzle node in both forms, an entity hit with its record in both
// forms, and the full hit cut inside its record.
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Network/Tolva_NetMsg_System.h"

#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_BallisticsPathNode_Local
{
namespace
{
constexpr char kszPathNodeHarness[] = "ballistics_path_node";

// Copies the packed bytes into a vector of their own, since the packer ends with this call.
// GetResult sets uBytes, so it has to run before the copy is sized. The 1024 is the packer's
// capacity, not the length of the seed.
Bytes PackedPathNode(ZT_Ballistics_PathNodeExtended const& rxNode, bool bReduced)
{
    Tolva_BitPacker xPacker(1024);
    ZT_Compression::PackBallisticsPathNode(xPacker, rxNode, bReduced);
    unsigned int uBytes = 0;
    unsigned char const* pucData = xPacker.GetResult(uBytes);
    return Bytes(pucData, pucData + uBytes);
}
} // namespace
} // namespace Tolva_FuzzSeeds_BallisticsPathNode_Local

void BallisticsPathNodes()
{
    using namespace Tolva_FuzzSeeds_BallisticsPathNode_Local;
    // Position compression is shared state, not an argument of the packing call. It is chosen
    // before the first node is packed and set again at the end of the function, so new seeds
    // belong between the two calls.
    ZT_Compression::SetDefaultPositionCompression();
    ZT_Ballistics_PathNodeExtended xMuzzle;
    xMuzzle.m_usType = ZT_PATHNODE_MUZZLE;
    xMuzzle.m_ucMarks = ZT_Ballistics_PathNode::kucMarkMuzzle;
    xMuzzle.m_xPosition = Tolva_Vector_3(10.0f, 1.5f, -20.0f);
    Put(kszPathNodeHarness, "seed_muzzle_full", PackedPathNode(xMuzzle, false));
    Put(kszPathNodeHarness, "seed_muzzle_reduced", PackedPathNode(xMuzzle, true));

    ZT_Ballistics_PathNodeExtended xHit;
    // Two type bits are combined because the node is both an impact and a hit on an entity; the
    // entity record attached below goes with the second.
    xHit.m_usType = ZT_PATHNODE_IMPACT | ZT_PATHNODE_ENTITY;
    xHit.m_xPosition = Tolva_Vector_3(12.0f, 1.6f, 30.0f);
    xHit.m_iBoneIndex = 7;
    xHit.m_uEntityGuid = 1200;
    xHit.m_uMaterialHash = 0x002E39A2u;
    xHit.m_cKillZone = 10;
    // Agrees with the positions: from the muzzle node at z -20 to this one at z 30 is 50 along z.
    xHit.m_fDistance = 50.0f;
    xHit.m_ucHitDetail = ZT_Ballistics_PathNodeExtended::HIT_DETAIL_BONE;
    xHit.m_uBulletCamBlueprint = 0x0A0B0C0Du;
    xHit.m_pxEntityHit = new ZT_Ballistics_EntityHit();
    xHit.m_pxEntityHit->m_xEntityPosition = xHit.m_xPosition;
    xHit.m_pxEntityHit->m_uBodyEntrySurface = 0x002E39A2u;
    xHit.m_pxEntityHit->m_iAttachmentIndex = 0;
    // Makes an entry and an exit through bone 7. Pass 0 gives z 30.0, distance 50.0 and a normal
    // of -1 along z, against the shot; pass 1 gives z 30.2, distance 50.2, a normal of +1 and the
    // exit flag. Position and distance grow by the same 0.2 so that they stay consistent.
    for (int i = 0; i < 2; ++i)
    {
        ZT_Ballistics_SurfaceIntersection xCrossing;
        xCrossing.m_xPosition = Tolva_Vector_3(12.0f, 1.6f, 30.0f + 0.2f * static_cast<float>(i));
        xCrossing.m_xNormal = Tolva_Vector_3(0.0f, 0.0f, i ? 1.0f : -1.0f);
        xCrossing.m_fDistance = 50.0f + 0.2f * static_cast<float>(i);
        xCrossing.m_iBoneIndex = 7;
        xCrossing.m_bExit = i == 1;
        // Added at the back in the order of travel, so the entry comes before its exit.
        xHit.m_pxEntityHit->m_xBoneIntersections.AddIntersectionToBack(xCrossing);
    }
    Bytes const xFull = PackedPathNode(xHit, false);
    Put(kszPathNodeHarness, "seed_hit_full", xFull);
    Put(kszPathNodeHarness, "seed_hit_reduced", PackedPathNode(xHit, true));
    // Half of the packed length, rounded down. If the node's own fields grow or the entity record
    // shrinks, check that the cut still falls inside that record.
    Put(kszPathNodeHarness, "seed_hit_cut", Bytes(xFull.begin(), xFull.begin() + xFull.size() / 2));
    // The writers after this one pack with the engine's own bounds.
    Tolva_NetMsg_System::SetPositionCompression(Tolva_NetMsg_CompressedPositionSettings_Normal);
}
} // namespace Tolva_FuzzSeeds
