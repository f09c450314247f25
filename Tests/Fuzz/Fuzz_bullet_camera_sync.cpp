// The shared bullet-camera sequence (message 0x80E0's payload) as another
// machine sends it. A payload that is taken holds at most 31 sections of at
// most 10 parts each naming nodes it carries, at most 31 finite nodes of at
// most 10 parts, at most 4 statuses, and packs again to a payload that
// reads back the same counts. Seeds: a sequence of two sections over three
// nodes, one with a victim's parts, whole and cut short.
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Synchronisation.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"

#include <cmath>
#include <cstdlib>

namespace Tolva_Fuzz_BulletCameraSync
{
void Check(ZT_BulletCam_Synchronisation_Data const& rxData)
{
    using Data = ZT_BulletCam_Synchronisation_Data;
    if (rxData.xSections.size() > Data::kuMaxSections || rxData.xNodes.size() > Data::kuMaxNodes ||
        rxData.xStatuses.size() > Data::kuMaxStatuses)
        std::abort();
    for (Data::Section const& rxSection : rxData.xSections)
        if (rxSection.uPartCount > Data::kuMaxParts || rxSection.ucImpactNode >= rxData.xNodes.size())
            std::abort();
    for (ZT_Ballistics_PathNodeExtended const& rxNode : rxData.xNodes)
        if (rxNode.m_uDamagedPartCount > 10 || !std::isfinite(rxNode.m_xPosition.x) ||
            !std::isfinite(rxNode.m_xPosition.y) || !std::isfinite(rxNode.m_xPosition.z) || !std::isfinite(rxNode.m_fDistance))
            std::abort();
}
} // namespace Tolva_Fuzz_BulletCameraSync

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_BulletCameraSync;
    Tolva_FuzzSupport::Start();
    if (uSize > ZT_Message_Synchronise_BulletCam::kuBufferBytes)
        return 0;
    ZT_BulletCam_Synchronisation_Data xData;
    if (!ZT_Message_Synchronise_BulletCam::Unpack(xData, pData, static_cast<unsigned int>(uSize)))
        return 0;
    Check(xData);
    Tolva_BitPacker xOut(ZT_Message_Synchronise_BulletCam::kuBufferBytes);
    if (!ZT_Message_Synchronise_BulletCam::Pack(xData, xOut))
        return 0;
    unsigned int uBytes = 0;
    unsigned char const* const pucAgain = xOut.GetResult(uBytes);
    ZT_BulletCam_Synchronisation_Data xAgain;
    if (!ZT_Message_Synchronise_BulletCam::Unpack(xAgain, pucAgain, uBytes) ||
        xAgain.xSections.size() != xData.xSections.size() || xAgain.xNodes.size() != xData.xNodes.size() ||
        xAgain.xStatuses.size() != xData.xStatuses.size())
        std::abort();
    return 0;
}
