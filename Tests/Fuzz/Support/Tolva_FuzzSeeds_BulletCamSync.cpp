// Seeds of the first-generation bullet camera's synchronised run: four
// nodes and two body parts, whole and cut short, and field-by-field
// payloads claiming 11 body parts and 5 statuses.
#include "Project/Tamber4/Game/Independent/Camera/ZT_Msg_SynchronisedBulletCam.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <memory>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace
{
Bytes Counts(unsigned int uParts, unsigned int uStatuses)
{
    Tolva_BitPacker xOut(256);
    ZT_Compression::PackGuid(xOut, 7);
    xOut.Pack(0, 5);
    ZT_Compression::PackFloat(xOut, 1.0f);
    ZT_Compression::PackHashID(xOut, Tolva_GetHashID("Main"));
    for (int i = 0; i < 4; ++i)
        xOut.Pack(1, 6);
    xOut.Pack(0, 1);
    xOut.Pack(uParts, 4);
    for (unsigned int u = 0; u < uParts; ++u)
        ZT_Compression::PackHashID(xOut, 0x2000u + u);
    xOut.Pack(uStatuses, 3);
    unsigned int uBytes = 0;
    unsigned char const* const puc = xOut.GetResult(uBytes);
    return Bytes(puc, puc + uBytes);
}
} // namespace

void BulletCamSyncSeeds()
{
    auto const pxData = std::make_unique<ZT_SynchronisedBulletCam_Data>();
    pxData->uFirerGuid = 7;
    pxData->uNodeCount = 4;
    for (unsigned int u = 0; u < 4; ++u)
    {
        ZT_Ballistics_PathNodeExtended& rxNode = pxData->axNodes[u];
        rxNode.m_usType = u == 0 ? 0x01 : (u == 2 ? 0x44 : 0x24);
        rxNode.m_xPosition = Tolva_Vector_3(0.0f, 1.5f, 10.0f * static_cast<float>(u));
        rxNode.m_uEntityGuid = u == 0 ? 999 : 500;
        rxNode.m_ucHitDetail = u == 1 ? 0x10 : 0;
    }
    pxData->fScore = 12.5f;
    pxData->uMainBlueprint = Tolva_GetHashID("Main");
    pxData->auIndices[0] = pxData->auIndices[1] = pxData->auIndices[2] = pxData->auIndices[3] = 1;
    pxData->uNumBodyParts = 2;
    pxData->auBodyParts[0] = Tolva_GetHashID("Heart");
    pxData->auBodyParts[1] = Tolva_GetHashID("Lung");
    ZT_Msg_SynchronisedBulletCam xMessage;
    if (xMessage.Pack(*pxData))
    {
        Bytes const axWhole(xMessage.GetPackedData(), xMessage.GetPackedData() + xMessage.GetPackedDataSize());
        Put("bullet_cam_sync", "seed_run", axWhole);
        Put("bullet_cam_sync", "seed_run_short", Bytes(axWhole.begin(), axWhole.begin() + axWhole.size() / 2));
    }
    Put("bullet_cam_sync", "seed_ten_parts", Counts(10, 0));
    Put("bullet_cam_sync", "seed_eleven_parts", Counts(11, 0));
    Put("bullet_cam_sync", "seed_five_statuses", Counts(0, 5));
}
} // namespace Tolva_FuzzSeeds
