// Seeds of the first-generation bullet camera's synchronised run: four
// nodes and two body parts, whole and cut short, and field-by-field
// payloads claiming 11 body parts and 5 statuses; the shared sequence
// (0x80E0) of two sections over three nodes, whole and cut short.
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_DetailedLOSTest.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Synchronisation.h"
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
// Packs the run by hand, so that the part and status counts can be claimed without filling a data
// structure. The order and bit widths have to follow the message's own layout, because a packed
// field carries no tag and one wrong width shifts everything after it.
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
    // Four bits hold up to 15, so 11 goes through unchanged. One hash per claimed part follows,
    // 0x2000 to 0x200A for eleven, so the parts themselves are complete.
    xOut.Pack(uParts, 4);
    for (unsigned int u = 0; u < uParts; ++u)
        ZT_Compression::PackHashID(xOut, 0x2000u + u);
    // Three bits hold up to 7, so 5 fits. No status entries are written after the count: the
    // payload ends where the first would begin.
    xOut.Pack(uStatuses, 3);
    unsigned int uBytes = 0;
    unsigned char const* const puc = xOut.GetResult(uBytes);
    return Bytes(puc, puc + uBytes);
}
} // namespace

void BulletCamSyncSeeds()
{
    // make_unique value-initialises the structure, so fields not set below do not hold leftover
    // memory.
    auto const pxData = std::make_unique<ZT_SynchronisedBulletCam_Data>();
    pxData->uFirerGuid = 7;
    pxData->uNodeCount = 4;
    for (unsigned int u = 0; u < 4; ++u)
    {
        ZT_Ballistics_PathNodeExtended& rxNode = pxData->axNodes[u];
        // Node 0 gets 0x01, node 2 gets 0x44, and nodes 1 and 3 share 0x24. Node 0 also has its
        // own entity, 999, while the others all name 500.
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
    // The two seeds exist only if Pack accepts the data. If it refuses, both are left out and the
    // function goes on to the hand-packed ones.
    if (xMessage.Pack(*pxData))
    {
        Bytes const axWhole(xMessage.GetPackedData(), xMessage.GetPackedData() + xMessage.GetPackedDataSize());
        Put("bullet_cam_sync", "seed_run", axWhole);
        Put("bullet_cam_sync", "seed_run_short", Bytes(axWhole.begin(), axWhole.begin() + axWhole.size() / 2));
    }
    Put("bullet_cam_sync", "seed_ten_parts", Counts(10, 0));
    Put("bullet_cam_sync", "seed_eleven_parts", Counts(11, 0));
    Put("bullet_cam_sync", "seed_five_statuses", Counts(0, 5));

    ZT_BulletCam_Synchronisation_Data xSequence;
    xSequence.uFirerGuid = 7;
    xSequence.uShotTicket = 3;
    xSequence.uCameraHash = Tolva_GetHashID("Main");
    // The nodes have to exist before the loop indexes them, since operator[] does not grow a
    // vector.
    xSequence.xNodes.resize(3);
    for (unsigned int u = 0; u < 3; ++u)
    {
        ZT_Ballistics_PathNodeExtended& rxNode = xSequence.xNodes[u];
        rxNode.m_usType = u == 0 ? 0x01 : 0x24;
        rxNode.m_xPosition = Tolva_Vector_3(0.5f, 1.5f, 20.0f * static_cast<float>(u));
        rxNode.m_fDistance = 20.0f * static_cast<float>(u);
        // Gives 999, 501 and 502: unlike in the run above, each node names a different entity.
        rxNode.m_uEntityGuid = u == 0 ? 999 : 500 + u;
    }
    // Attached after the resize, so the vector does not move its nodes once one of them holds this
    // pointer.
    xSequence.xNodes[2].m_pxEntityHit = new ZT_Ballistics_EntityHit();
    xSequence.xNodes[2].m_pxEntityHit->m_xEntityPosition = xSequence.xNodes[2].m_xPosition;
    xSequence.xNodes[2].m_pxEntityHit->m_iAttachmentIndex = 1;
    xSequence.xSections.resize(2);
    xSequence.xSections[0].uSectionHash = Tolva_GetHashID("Start");
    xSequence.xSections[1].uSectionHash = Tolva_GetHashID("SyncHit");
    // An index into xNodes: 2 is the last of the three nodes, the one that was given the entity
    // hit. Keep it below the node count if that changes.
    xSequence.xSections[1].ucImpactNode = 2;
    // Must match the number of entries filled in auParts below.
    xSequence.xSections[1].uPartCount = 2;
    xSequence.xSections[1].auParts[0] = Tolva_GetHashID("Heart");
    xSequence.xSections[1].auParts[1] = Tolva_GetHashID("Lung");
    // Sized by the message's own constant, so the seed follows if that limit changes.
    Tolva_BitPacker xSequenceOut(ZT_Message_Synchronise_BulletCam::kuBufferBytes);
    if (ZT_Message_Synchronise_BulletCam::Pack(xSequence, xSequenceOut))
    {
        unsigned int uBytes = 0;
        unsigned char const* const puc = xSequenceOut.GetResult(uBytes);
        Bytes const axWhole(puc, puc + uBytes);
        // The harness here is bullet_camera_sync, while the run above goes to bullet_cam_sync. The
        // names are easy to confuse, and the payload layouts differ.
        Put("bullet_camera_sync", "seed_sequence", axWhole);
        Put("bullet_camera_sync", "seed_sequence_short", Bytes(axWhole.begin(), axWhole.begin() + axWhole.size() / 2));
    }
}
} // namespace Tolva_FuzzSeeds
