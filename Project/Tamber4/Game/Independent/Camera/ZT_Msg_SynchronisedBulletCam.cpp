/*
 * Turns a synchronised bullet camera run into a bit stream, sends it as a guaranteed message and
 * reads it back on the other side. The stream carries no field tags, so Pack and UnpackAll must
 * keep the same order and bit widths; a change to one needs the same change in the other. Send
 * packs into m_xPacker and copies the result into the message. Receive hands the payload to
 * Unpack, which clears the data before reading and again on failure, so a refused run leaves
 * nothing half read.
 */
#include "Project/Tamber4/Game/Independent/Camera/ZT_Msg_SynchronisedBulletCam.h"

#include <cmath>

#include "Project/Tamber4/Game/Independent/Network/ZT_Compression.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

namespace ZT_Msg_SynchronisedBulletCam_Local
{
namespace
{
bool Refuse(char const* szWhy)
{
    Tolva_CommandConsole::Printf("BulletCam: synchronised run refused: %s", szWhy);
    return false;
}

void ClearData(ZT_SynchronisedBulletCam_Data& rxData)
{
    rxData.uFirerGuid = 999;
    rxData.uNodeCount = 0;
    rxData.fScore = 0.0f;
    rxData.uMainBlueprint = 0;
    for (unsigned int& ruIndex : rxData.auIndices)
        ruIndex = 0;
    rxData.bSkipStart = false;
    rxData.uNumBodyParts = 0;
    // Must run before uNumStatuses is zeroed, as the old count says which statuses to clear. The
    // second bound keeps the index inside the array whatever that count was.
    for (unsigned int u = 0; u < rxData.uNumStatuses && u < ZT_SynchronisedBulletCam_Data::kuMaxStatuses; ++u)
        rxData.axStatuses[u].Clear();
    rxData.uNumStatuses = 0;
}

bool UnpackAll(ZT_SynchronisedBulletCam_Data& rxData, Tolva_BitUnpacker& rxIn)
{
    using Data = ZT_SynchronisedBulletCam_Data;
    rxData.uFirerGuid = ZT_Compression::UnpackGuid(rxIn);
    rxData.uNodeCount = rxIn.Unpack(5);
    for (unsigned int u = 0; u < rxData.uNodeCount; ++u)
    {
        ZT_Ballistics_PathNodeExtended& rxNode = rxData.axNodes[u];
        if (!ZT_Compression::UnpackBallisticsPathNode(rxIn, rxNode) || rxIn.HasOverrun())
            return Refuse("a path node is cut short or damaged");
    }
    rxData.fScore = ZT_Compression::UnpackFloat(rxIn);
    rxData.uMainBlueprint = ZT_Compression::UnpackHashID(rxIn);
    for (unsigned int& ruIndex : rxData.auIndices)
        ruIndex = rxIn.Unpack(6);
    rxData.bSkipStart = ZT_Compression::UnpackBool(rxIn);
    rxData.uNumBodyParts = rxIn.Unpack(4);
    // Four bits could say 15 and three 7: the sync data holds 10 and 4.
    if (rxData.uNumBodyParts > Data::kuMaxBodyParts)
        return Refuse("more than 10 body parts");
    for (unsigned int u = 0; u < rxData.uNumBodyParts; ++u)
        rxData.auBodyParts[u] = ZT_Compression::UnpackHashID(rxIn);
    // Held in a local until checked, so a count of 5 to 7 never reaches rxData.
    unsigned int const uStatuses = rxIn.Unpack(3);
    if (uStatuses > Data::kuMaxStatuses)
        return Refuse("more than 4 animation statuses");
    for (unsigned int u = 0; u < uStatuses; ++u)
    {
        // Raised before the status is read, so that ClearData also covers one that fails midway:
        // if the third is damaged, the count is already 3 and statuses 0 to 2 are cleared.
        rxData.uNumStatuses = u + 1;
        if (!rxData.axStatuses[u].Unpack(rxIn))
            return Refuse("an animation status is damaged");
    }
    if (rxIn.HasOverrun())
        return Refuse("cut short");
    // Any bit pattern can arrive as a float; NaN and both infinities are refused here.
    if (!std::isfinite(rxData.fScore))
        return Refuse("the score is not a number");
    if (rxData.auIndices[0] == 0)
        return Refuse("no sequence is named");
    return true;
}
} // namespace
} // namespace ZT_Msg_SynchronisedBulletCam_Local

bool ZT_Msg_SynchronisedBulletCam::Pack(ZT_SynchronisedBulletCam_Data const& rxData)
{
    using Data = ZT_SynchronisedBulletCam_Data;
    // Reset comes before the checks, so a refused run does not leave the previous run's bits in
    // the packer.
    m_xPacker.Reset();
    if (rxData.uNodeCount > Data::kuMaxNodes || rxData.uNumBodyParts > Data::kuMaxBodyParts ||
        rxData.uNumStatuses > Data::kuMaxStatuses)
        return false;
    // Each index is written in 6 bits, which hold 0 to 63; 64 would not fit.
    for (unsigned int uIndex : rxData.auIndices)
        if (uIndex > 63)
            return false;
    ZT_Compression::PackGuid(m_xPacker, rxData.uFirerGuid);
    m_xPacker.Pack(rxData.uNodeCount, 5);
    for (unsigned int u = 0; u < rxData.uNodeCount; ++u)
        ZT_Compression::PackBallisticsPathNode(m_xPacker, rxData.axNodes[u], false);
    if (m_xPacker.HasOverflowed())
        return false;
    ZT_Compression::PackFloat(m_xPacker, rxData.fScore);
    ZT_Compression::PackHashID(m_xPacker, rxData.uMainBlueprint);
    for (unsigned int uIndex : rxData.auIndices)
        m_xPacker.Pack(uIndex, 6);
    ZT_Compression::PackBool(m_xPacker, rxData.bSkipStart);
    m_xPacker.Pack(rxData.uNumBodyParts, 4);
    for (unsigned int u = 0; u < rxData.uNumBodyParts; ++u)
        ZT_Compression::PackHashID(m_xPacker, rxData.auBodyParts[u]);
    if (m_xPacker.HasOverflowed())
        return false;
    m_xPacker.Pack(rxData.uNumStatuses, 3);
    for (unsigned int u = 0; u < rxData.uNumStatuses; ++u)
        if (!rxData.axStatuses[u].Pack(m_xPacker))
            return false;
    return !m_xPacker.HasOverflowed();
}

bool ZT_Msg_SynchronisedBulletCam::Unpack(ZT_SynchronisedBulletCam_Data& rxData, void const* pData, unsigned int uBytes)
{
    using namespace ZT_Msg_SynchronisedBulletCam_Local;
    // Reads the old uNumStatuses, so rxData must be initialised before it is passed in.
    ClearData(rxData);
    if (!pData || uBytes == 0 || uBytes > kuBufferBytes)
        return Refuse("no payload, or one longer than 1,024 bytes");
    Tolva_BitUnpacker xIn(pData, uBytes);
    if (UnpackAll(rxData, xIn))
        return true;
    ClearData(rxData);
    return false;
}

unsigned char const* ZT_Msg_SynchronisedBulletCam::GetPackedData() const
{
    unsigned int uBytes = 0;
    return m_xPacker.GetResult(uBytes);
}

bool ZT_Msg_SynchronisedBulletCam::Send(ZT_SynchronisedBulletCam_Data const& rxData, unsigned int uSourceGuid)
{
    if (!Pack(rxData))
        return false;
    unsigned int const uBytes = GetPackedDataSize();
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgID, uBytes, 0, nullptr);
    // A message without a buffer is acceptable only for zero bytes. One that cannot be filled was
    // never sent, so it has to be destroyed here.
    if (!pxMessage || (uBytes && !pxMessage->pData))
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return false;
    }
    // The message gets its own copy, so m_xPacker can be packed again afterwards.
    __builtin_memcpy(pxMessage->pData, GetPackedData(), uBytes);
    pxMessage->uTargetGuid = 0;
    pxMessage->uEntityGuid = uSourceGuid;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
    return true;
}

bool ZT_Msg_SynchronisedBulletCam::Receive(ZT_SynchronisedBulletCam_Data& rxData, Tolva_Message const& rxMessage)
{
    return Unpack(rxData, rxMessage.pData, rxMessage.uDataSize);
}
