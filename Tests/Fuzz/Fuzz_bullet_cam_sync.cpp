// The first-generation bullet camera's synchronised run (message 0x80DF's
// payload) as another player sends it. A payload that is taken holds at
// most 31 nodes, 10 body parts and 4 statuses, names a sequence, and packs
// again to a payload that reads back the same counts and picks. Seeds: a
// run over four nodes with two body parts, whole and cut short, and ones
// claiming 11 parts and 5 statuses.
#include "Project/Tamber4/Game/Independent/Camera/ZT_Msg_SynchronisedBulletCam.h"
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"

#include <cstdlib>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using Data = ZT_SynchronisedBulletCam_Data;
    Tolva_FuzzSupport::Start();
    if (uSize > 4 * ZT_Msg_SynchronisedBulletCam::kuBufferBytes)
        return 0;
    auto const pxData = std::make_unique<Data>();
    ZT_Msg_SynchronisedBulletCam xIn;
    if (!xIn.Unpack(*pxData, pData, static_cast<unsigned int>(uSize)))
        return 0;
    if (pxData->uNodeCount > Data::kuMaxNodes || pxData->uNumBodyParts > Data::kuMaxBodyParts ||
        pxData->uNumStatuses > Data::kuMaxStatuses || pxData->auIndices[0] == 0)
        std::abort();
    ZT_Msg_SynchronisedBulletCam xOut;
    if (!xOut.Pack(*pxData))
        return 0;
    auto const pxAgain = std::make_unique<Data>();
    if (!xIn.Unpack(*pxAgain, xOut.GetPackedData(), xOut.GetPackedDataSize()) || pxAgain->uNodeCount != pxData->uNodeCount ||
        pxAgain->uNumBodyParts != pxData->uNumBodyParts || pxAgain->uNumStatuses != pxData->uNumStatuses)
        std::abort();
    for (unsigned int u = 0; u < 4; ++u)
        if (pxAgain->auIndices[u] != pxData->auIndices[u])
            std::abort();
    return 0;
}
