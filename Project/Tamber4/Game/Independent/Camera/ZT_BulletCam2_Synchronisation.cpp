/*
 * Turns a bullet-camera sequence into a bit stream and back, and passes it to the network. The
 * stream has no field tags, so Pack and Unpack must use the same order and bit widths, and a
 * change to one needs the same change in the other. Send packs into a local buffer, checks the
 * size and copies the bytes into a message. Unpack reads into a local object and hands it over
 * after the last check, so a caller does not see a half-read sequence.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_BulletCam2_Synchronisation.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_BulletCam2_Synchronisation_Local
{
namespace
{
// Returns false so that a caller can report the reason and leave in one statement.
bool Refuse(char const* szWhy)
{
    Tolva_CommandConsole::Printf("BulletCam: synchronised sequence refused: %s", szWhy);
    return false;
}

bool UnpackSection(Tolva_BitUnpacker& rxIn, ZT_BulletCam_Synchronisation_Data::Section& rxSection)
{
    rxSection.uSectionHash = ZT_Compression::UnpackHashID(rxIn);
    rxSection.uStretchHash = ZT_Compression::UnpackHashID(rxIn);
    rxSection.ucImpactNode = static_cast<unsigned char>(rxIn.Unpack(5));
    rxSection.bMirrored = ZT_Compression::UnpackBool(rxIn);
    rxSection.uPartCount = ZT_Compression::UnpackUInt(rxIn);
    // Checked before the loop because the count comes from the stream and auParts has room for
    // just ten hashes.
    if (rxSection.uPartCount > ZT_BulletCam_Synchronisation_Data::kuMaxParts)
        return Refuse("a section names more than 10 body parts");
    for (unsigned int u = 0; u < rxSection.uPartCount; ++u)
        rxSection.auParts[u] = ZT_Compression::UnpackHashID(rxIn);
    return true;
}
} // namespace
} // namespace ZT_BulletCam2_Synchronisation_Local

// When it returns false, part of the stream may already have been written, so the caller must
// throw the packer's contents away.
bool ZT_Message_Synchronise_BulletCam::Pack(ZT_BulletCam_Synchronisation_Data const& rxData, Tolva_BitPacker& rxOut)
{
    using Data = ZT_BulletCam_Synchronisation_Data;
    // The counts travel in 5 and 3 bits: more cannot be sent whole.
    if (rxData.xNodes.size() > Data::kuMaxNodes || rxData.xSections.size() > Data::kuMaxSections ||
        rxData.xStatuses.size() > Data::kuMaxStatuses)
        return false;
    ZT_Compression::PackGuid(rxOut, rxData.uFirerGuid);
    ZT_Compression::PackUInt(rxOut, rxData.uShotTicket);
    ZT_Compression::PackHashID(rxOut, rxData.uItemHash);
    ZT_Compression::PackHashID(rxOut, rxData.uCameraHash);
    rxOut.Pack(static_cast<unsigned int>(rxData.xSections.size()), 5);
    for (Data::Section const& rxSection : rxData.xSections)
    {
        ZT_Compression::PackHashID(rxOut, rxSection.uSectionHash);
        ZT_Compression::PackHashID(rxOut, rxSection.uStretchHash);
        // Five bits suffice: with at most 31 nodes the highest index is 30.
        rxOut.Pack(rxSection.ucImpactNode, 5);
        ZT_Compression::PackBool(rxOut, rxSection.bMirrored);
        // The limited count is both written and used for the loop, so the reader finds exactly as
        // many hashes as it is told to expect.
        unsigned int const uParts = rxSection.uPartCount < Data::kuMaxParts ? rxSection.uPartCount : Data::kuMaxParts;
        ZT_Compression::PackUInt(rxOut, uParts);
        for (unsigned int u = 0; u < uParts; ++u)
            ZT_Compression::PackHashID(rxOut, rxSection.auParts[u]);
    }
    rxOut.Pack(static_cast<unsigned int>(rxData.xNodes.size()), 5);
    for (ZT_Ballistics_PathNodeExtended const& rxNode : rxData.xNodes)
        ZT_Compression::PackBallisticsPathNode(rxOut, rxNode, true);
    rxOut.Pack(static_cast<unsigned int>(rxData.xStatuses.size()), 3);
    for (ZT_Vertebrate_AnimationStatus const& rxStatus : rxData.xStatuses)
        if (!rxStatus.Pack(rxOut))
            return false;
    // One overflow check at the end covers the writes above, which do not test for it singly.
    return !rxOut.HasOverflowed();
}

bool ZT_Message_Synchronise_BulletCam::Unpack(ZT_BulletCam_Synchronisation_Data& rxData, void const* pData, unsigned int uBytes)
{
    using namespace ZT_BulletCam2_Synchronisation_Local;
    using Data = ZT_BulletCam_Synchronisation_Data;
    // Cleared before the first check, so a refusal leaves the caller with default data and not
    // with an earlier sequence.
    rxData = Data();
    if (!pData || uBytes == 0 || uBytes > kuBufferBytes)
        return Refuse("no payload, or one larger than a sequence can be");
    Tolva_BitUnpacker xIn(pData, uBytes);
    Data xRead;
    xRead.uFirerGuid = ZT_Compression::UnpackGuid(xIn);
    xRead.uShotTicket = ZT_Compression::UnpackUInt(xIn);
    xRead.uItemHash = ZT_Compression::UnpackHashID(xIn);
    xRead.uCameraHash = ZT_Compression::UnpackHashID(xIn);
    // A five-bit count cannot exceed 31, which bounds the resize whatever the payload holds.
    xRead.xSections.resize(xIn.Unpack(5));
    for (Data::Section& rxSection : xRead.xSections)
        if (!UnpackSection(xIn, rxSection) || xIn.HasOverrun())
            return Refuse(xIn.HasOverrun() ? "cut short" : "damaged section");
    xRead.xNodes.resize(xIn.Unpack(5));
    for (ZT_Ballistics_PathNodeExtended& rxNode : xRead.xNodes)
        if (!ZT_Compression::UnpackBallisticsPathNode(xIn, rxNode) || xIn.HasOverrun())
            return Refuse("a path node is cut short or damaged");
    // Has to wait until the nodes are read, as their count follows the sections in the stream.
    // With 4 nodes, indices 0 to 3 pass; with none, a single section is enough for a refusal.
    for (Data::Section const& rxSection : xRead.xSections)
        if (rxSection.ucImpactNode >= xRead.xNodes.size())
            return Refuse("a section names a path node past the node count");
    unsigned int const uStatuses = xIn.Unpack(3);
    // Three bits can hold up to 7, so the limit of 4 needs its own test before the resize.
    if (uStatuses > Data::kuMaxStatuses)
        return Refuse("more than 4 animation statuses");
    xRead.xStatuses.resize(uStatuses);
    for (ZT_Vertebrate_AnimationStatus& rxStatus : xRead.xStatuses)
        if (!rxStatus.Unpack(xIn))
            return Refuse("an animation status is damaged");
    // The status loop looks at Unpack's result alone, so an overrun there or in the status count
    // is caught here.
    if (xIn.HasOverrun())
        return Refuse("cut short");
    rxData = std::move(xRead);
    return true;
}

// The buffer is twice the payload limit: a sequence between 1,024 and 2,048 bytes packs and is
// turned down by its size, a larger one by the packer's overflow.
bool ZT_Message_Synchronise_BulletCam::Send(ZT_BulletCam_Synchronisation_Data const& rxData, unsigned int uGuid)
{
    Tolva_BitPacker xOut(kuBufferBytes);
    if (!Pack(rxData, xOut) || xOut.GetBytesUsed() > kuMaxPayloadBytes)
        return false;
    unsigned int uBytes = 0;
    unsigned char const* const pucPayload = xOut.GetResult(uBytes);
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgID, uBytes, 0, nullptr);
    // A message made without a data block still has to be destroyed.
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return false;
    }
    __builtin_memcpy(pxMessage->pData, pucPayload, uBytes);
    // Receivers compare this guid with their own player's actor to recognise the firer's own
    // message.
    pxMessage->uEntityGuid = uGuid;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
    return true;
}

// Adds no checks of its own; an empty or oversized message is refused inside Unpack, which also
// clears rxData.
bool ZT_Message_Synchronise_BulletCam::Receive(ZT_BulletCam_Synchronisation_Data& rxData, Tolva_Message const& rxMessage)
{
    return Unpack(rxData, rxMessage.pData, rxMessage.uDataSize);
}
