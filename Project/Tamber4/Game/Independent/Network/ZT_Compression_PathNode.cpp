/*
 * Writes one ballistics path node, with the entity hit it may own, to a bit packer and reads it
 * back. There are no field tags in the stream, so the reader has to ask for the same fields in the
 * same order and widths as the writer. A reduced flag sent near the front tells the reader which
 * optional fields follow. Reading runs in three stages, head, hit record and tail, and the first
 * stage to fail ends it.
 */
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_Compression_PathNode_Local
{
namespace
{
constexpr unsigned int kuPathNodePartBits = 8;  // a sign and 7 bits
constexpr unsigned int kuPathNodeTypeBits = 10; // a 1 bit and the low 9 type bits
// Keeps the type within the 9 bits sent: 0x2A5 goes out as 0x0A5, the higher bits being dropped.
constexpr unsigned int kuPathNodeTypeMask = 0x1FFu;
constexpr unsigned int kuPathNodeDetailMask = 0x1Fu; // hit-detail bits 0-4

// Carries a signed index through the unsigned hash calls with its bits unchanged: -1 travels as
// 0xFFFFFFFF and PathNodeInt turns it back into -1.
unsigned int PathNodeWord(int iValue) { return static_cast<unsigned int>(iValue); }
int PathNodeInt(unsigned int uWord) { return static_cast<int>(uWord); }

// Does not write bReduced itself; the node's head has already sent it, and the reader needs it to
// know which of the two layouts follows.
void PackPathNodeHit(Tolva_BitPacker& rxPacker, ZT_Ballistics_EntityHit const& rxHit, bool bReduced)
{
    ZT_Compression::PackPositionVector(rxPacker, rxHit.m_xEntityPosition);
    if (bReduced)
    {
        ZT_Compression::PackHashID(rxPacker, PathNodeWord(rxHit.m_iAttachmentIndex));
        ZT_Compression::PackHashID(rxPacker, PathNodeWord(rxHit.m_iFinalAttachmentBone));
        return;
    }
    ZT_Compression::PackHashID(rxPacker, rxHit.m_uBodyEntrySurface);
    ZT_Compression::PackHashID(rxPacker, rxHit.m_uBodyExitSurface);
    ZT_Compression::PackHashID(rxPacker, rxHit.m_uNodeSurface);
    ZT_Compression::PackHashID(rxPacker, rxHit.m_uNodeSurfaceAgain);
    ZT_Compression::PackHashID(rxPacker, PathNodeWord(rxHit.m_iAttachmentIndex));
    ZT_Compression::PackHashID(rxPacker, PathNodeWord(rxHit.m_iFinalAttachmentBone));
    rxHit.PackBoneIntersections(rxPacker);
}

bool UnpackPathNodeHit(Tolva_BitUnpacker& rxUnpacker, ZT_Ballistics_EntityHit& rxHit, bool bReduced)
{
    // Zeroed so that the four surface hashes, which the reduced form skips, end up as 0.
    unsigned int auWords[6] = {};
    if (!ZT_Compression::UnpackPositionVector(rxUnpacker, rxHit.m_xEntityPosition))
        return false;
    // The reduced form carries the last two values only.
    for (unsigned int u = bReduced ? 4u : 0u; u < 6; ++u)
        if (!ZT_Compression::UnpackHashID(rxUnpacker, auWords[u]))
            return false;
    rxHit.m_uBodyEntrySurface = auWords[0];
    rxHit.m_uBodyExitSurface = auWords[1];
    rxHit.m_uNodeSurface = auWords[2];
    rxHit.m_uNodeSurfaceAgain = auWords[3];
    rxHit.m_iAttachmentIndex = PathNodeInt(auWords[4]);
    rxHit.m_iFinalAttachmentBone = PathNodeInt(auWords[5]);
    // Bone intersections travel in the full form only, so a reduced hit is complete here.
    return bReduced || rxHit.UnpackBoneIntersections(rxUnpacker);
}

// The fields from the position to the material hash; the reduced flag read
// goes to rbReduced.
bool UnpackPathNodeHead(Tolva_BitUnpacker& rxUnpacker, ZT_Ballistics_PathNodeExtended& rxNode, bool& rbReduced)
{
    int iPart = 0, iType = 0;
    bool bMark = false;
    // The chain stops at the first failed read. Position and GUID go straight into the node, so a
    // failure can leave it partly overwritten.
    if (!ZT_Compression::UnpackPositionVector(rxUnpacker, rxNode.m_xPosition) ||
        !ZT_Compression::UnpackIntBits(rxUnpacker, iPart, kuPathNodePartBits) ||
        !ZT_Compression::UnpackIntBits(rxUnpacker, iType, kuPathNodeTypeBits) ||
        !ZT_Compression::UnpackBool(rxUnpacker, rbReduced) || !ZT_Compression::UnpackBool(rxUnpacker, bMark) ||
        !ZT_Compression::UnpackGuid(rxUnpacker, rxNode.m_uEntityGuid))
        return false;
    rxNode.m_iBoneIndex = iPart;
    // The type is never sent negative: its magnitude is the type.
    rxNode.m_usType = static_cast<unsigned short>((iType < 0 ? -iType : iType) & static_cast<int>(kuPathNodeTypeMask));
    // Only the lowest mark bit travels; any other marks the node held are cleared.
    rxNode.m_ucMarks = bMark ? 1 : 0;
    // In the reduced form the material hash is not touched and keeps the value the node had
    // before.
    return rbReduced || ZT_Compression::UnpackHashID(rxUnpacker, rxNode.m_uMaterialHash);
}

// The record presence bit and, when set, the record (made when the node
// owns none, else overwritten).
bool UnpackPathNodeRecord(Tolva_BitUnpacker& rxUnpacker, ZT_Ballistics_PathNodeExtended& rxNode, bool bReduced)
{
    bool bHasHit = false;
    if (!ZT_Compression::UnpackBool(rxUnpacker, bHasHit))
        return false;
    if (!bHasHit)
    {
        // The node owns its hit, so one left from earlier use is freed when the sender had none.
        delete rxNode.m_pxEntityHit;
        rxNode.m_pxEntityHit = nullptr;
        return true;
    }
    // Resetting a reused record keeps old values from showing through in fields the reduced form
    // doesn't carry.
    if (rxNode.m_pxEntityHit)
        *rxNode.m_pxEntityHit = ZT_Ballistics_EntityHit();
    else
        rxNode.m_pxEntityHit = new ZT_Ballistics_EntityHit();
    // On failure the half-filled record stays attached to the node; UnpackBallisticsPathNode frees
    // it.
    return UnpackPathNodeHit(rxUnpacker, *rxNode.m_pxEntityHit, bReduced);
}

bool UnpackPathNodeTail(Tolva_BitUnpacker& rxUnpacker, ZT_Ballistics_PathNodeExtended& rxNode)
{
    unsigned int uCode = 0, uCount = 0, uDetail = 0, uValue = 0;
    if (!ZT_Compression::UnpackUInt(rxUnpacker, uCode) || !ZT_Compression::UnpackUIntBits(rxUnpacker, uCount, 8) ||
        !ZT_Compression::UnpackFloat(rxUnpacker, rxNode.m_fDistance) ||
        !ZT_Compression::UnpackUIntBits(rxUnpacker, uDetail, 5) || !ZT_Compression::UnpackUInt(rxUnpacker, uValue) ||
        !ZT_Compression::UnpackHashID(rxUnpacker, rxNode.m_uBulletCamBlueprint) ||
        !ZT_Compression::UnpackBool(rxUnpacker, rxNode.m_bContainerCameraSwitch))
        return false;
    // The kill zone, count and detail are read into full-width locals and narrowed only once the
    // whole tail has been read.
    rxNode.m_cKillZone = static_cast<signed char>(static_cast<int>(uCode) - 1);
    rxNode.m_ucLookAheadIndex = static_cast<unsigned char>(uCount);
    rxNode.m_ucHitDetail = static_cast<unsigned char>(uDetail);
    rxNode.m_uMessageOffset = uValue;
    return true;
}
} // namespace
} // namespace ZT_Compression_PathNode_Local

void ZT_Compression::PackBallisticsPathNode(Tolva_BitPacker& rxPacker, ZT_Ballistics_PathNodeExtended const& rxNode, bool bReduced)
{
    using namespace ZT_Compression_PathNode_Local;
    PackPositionVector(rxPacker, rxNode.m_xPosition);
    PackIntBits(rxPacker, rxNode.m_iBoneIndex, kuPathNodePartBits);
    PackIntBits(rxPacker, static_cast<int>(rxNode.m_usType & kuPathNodeTypeMask), kuPathNodeTypeBits);
    // Goes out ahead of everything that depends on it, so the reader takes the form from the
    // stream and needs no argument for it.
    PackBool(rxPacker, bReduced);
    PackBool(rxPacker, (rxNode.m_ucMarks & 1u) != 0);
    PackGuid(rxPacker, rxNode.m_uEntityGuid);
    if (!bReduced)
        PackHashID(rxPacker, rxNode.m_uMaterialHash);
    PackBool(rxPacker, rxNode.m_pxEntityHit != nullptr);
    if (rxNode.m_pxEntityHit)
        PackPathNodeHit(rxPacker, *rxNode.m_pxEntityHit, bReduced);
    PackInt(rxPacker, rxNode.m_cKillZone);
    rxPacker.Pack(rxNode.m_ucLookAheadIndex, 8);
    PackFloat(rxPacker, rxNode.m_fDistance);
    // The mask matches the 5-bit width: a detail of 0x25 is sent as 0x05.
    rxPacker.Pack(rxNode.m_ucHitDetail & kuPathNodeDetailMask, 5);
    PackUInt(rxPacker, rxNode.m_uMessageOffset);
    PackHashID(rxPacker, rxNode.m_uBulletCamBlueprint);
    PackBool(rxPacker, rxNode.m_bContainerCameraSwitch);
}

// On entry the node's hit pointer must be null or a heap record the node alone owns, since it may
// be deleted or overwritten here.
bool ZT_Compression::UnpackBallisticsPathNode(Tolva_BitUnpacker& rxUnpacker, ZT_Ballistics_PathNodeExtended& rxNode)
{
    using namespace ZT_Compression_PathNode_Local;
    bool bReduced = false;
    if (UnpackPathNodeHead(rxUnpacker, rxNode, bReduced) && UnpackPathNodeRecord(rxUnpacker, rxNode, bReduced) &&
        UnpackPathNodeTail(rxUnpacker, rxNode))
        return true;
    // Runs whichever stage failed, so a failed node never keeps a hit, not even one it held before
    // the call. Its other fields may mix old and new values, so callers should rely on the result.
    delete rxNode.m_pxEntityHit;
    rxNode.m_pxEntityHit = nullptr;
    Tolva_CommandConsole::Printf("Compression: a shot path node is cut short or damaged\n");
    return false;
}
