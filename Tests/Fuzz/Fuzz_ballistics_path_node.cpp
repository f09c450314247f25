// A shot path node as a peer sends it inside the bullet cameras' sync
// messages, in either form. Whatever the bytes, a read that fails leaves
// the node owning no hit record, and a node read is packed in both forms
// and read back to the same fields.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 65536)
        return 0;
    ZT_Compression::SetDefaultPositionCompression();
    Tolva_BitUnpacker xUnpacker(pData, static_cast<unsigned int>(uSize));
    ZT_Ballistics_PathNodeExtended xNode;
    // Odd sizes start from a node that owns a record already.
    if (uSize % 2)
        xNode.m_pxEntityHit = new ZT_Ballistics_EntityHit();
    if (!ZT_Compression::UnpackBallisticsPathNode(xUnpacker, xNode))
    {
        if (xNode.m_pxEntityHit)
            std::abort();
        return 0;
    }
    for (bool const bReduced : {false, true})
    {
        Tolva_BitPacker xPacker(static_cast<unsigned int>(uSize) * 2 + 256);
        ZT_Compression::PackBallisticsPathNode(xPacker, xNode, bReduced);
        unsigned int uBytes = 0;
        unsigned char const* pucData = xPacker.GetResult(uBytes);
        Tolva_BitUnpacker xAgain(pucData, uBytes);
        ZT_Ballistics_PathNodeExtended xBack;
        if (!ZT_Compression::UnpackBallisticsPathNode(xAgain, xBack))
            std::abort();
        if (xBack.m_usType != xNode.m_usType || xBack.m_iBoneIndex != xNode.m_iBoneIndex ||
            xBack.m_uEntityGuid != xNode.m_uEntityGuid || xBack.m_cKillZone != xNode.m_cKillZone ||
            xBack.m_uMessageOffset != xNode.m_uMessageOffset || (xBack.m_pxEntityHit == nullptr) != (xNode.m_pxEntityHit == nullptr))
            std::abort();
    }
    return 0;
}
