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
bool Refuse(char const* szWhy)
{
    Tolva_CommandConsole::Printf("BulletCam: synchronised sequence refused: %s", szWhy);
    return false;
}

bool IsFinite(Tolva_Vector_3 const& rxV) { return std::isfinite(rxV.x) && std::isfinite(rxV.y) && std::isfinite(rxV.z); }

bool UnpackSection(Tolva_BitUnpacker& rxIn, ZT_BulletCam_Synchronisation_Data::Section& rxSection)
{
    rxSection.uSectionHash = ZT_Compression::UnpackHashID(rxIn);
    rxSection.uStretchHash = ZT_Compression::UnpackHashID(rxIn);
    rxSection.ucImpactNode = static_cast<unsigned char>(rxIn.Unpack(5));
    rxSection.bMirrored = ZT_Compression::UnpackBool(rxIn);
    rxSection.uPartCount = ZT_Compression::UnpackUInt(rxIn);
    if (rxSection.uPartCount > ZT_BulletCam_Synchronisation_Data::kuMaxParts)
        return Refuse("a section names more than 10 body parts");
    for (unsigned int u = 0; u < rxSection.uPartCount; ++u)
        rxSection.auParts[u] = ZT_Compression::UnpackHashID(rxIn);
    return true;
}
} // namespace
} // namespace ZT_BulletCam2_Synchronisation_Local

void ZT_Message_Synchronise_BulletCam::PackPathNode(Tolva_BitPacker& rxOut, ZT_Ballistics_PathNodeExtended const& rxNode)
{
    rxOut.Pack(rxNode.m_usType, 16);
    ZT_Compression::PackVector(rxOut, rxNode.m_xPosition);
    ZT_Compression::PackUnitVector(rxOut, rxNode.m_xDirection);
    ZT_Compression::PackUnitVector(rxOut, rxNode.m_xNormal);
    ZT_Compression::PackFloat(rxOut, rxNode.m_fDistance);
    ZT_Compression::PackGuid(rxOut, rxNode.m_uEntityGuid);
    ZT_Compression::PackAttachmentID(rxOut, rxNode.m_iAttachmentIndex);
    ZT_Compression::PackInt(rxOut, rxNode.m_iBoneIndex);
    ZT_Compression::PackHashID(rxOut, rxNode.m_uSurfaceTypeHash);
    ZT_Compression::PackHashID(rxOut, rxNode.m_uMaterialHash);
    rxOut.Pack(rxNode.m_ucLookAheadIndex, 5);
    rxOut.Pack(rxNode.m_ucExtendedFlags, 8);
    ZT_Compression::PackUInt(rxOut, rxNode.m_uMessageOffset);
    ZT_Compression::PackInt(rxOut, rxNode.m_cKillZone);
    rxOut.Pack(rxNode.m_ucShotLocation, 8);
    unsigned int const uParts = rxNode.m_uDamagedPartCount < 10 ? rxNode.m_uDamagedPartCount : 10;
    rxOut.Pack(uParts, 4);
    for (unsigned int u = 0; u < uParts; ++u)
        ZT_Compression::PackHashID(rxOut, rxNode.m_auDamagedParts[u]);
    ZT_Compression::PackHashID(rxOut, rxNode.m_uBulletCamBlueprint);
    ZT_Compression::PackHashID(rxOut, rxNode.m_uCameraBlueprintOverride);
    ZT_Compression::PackBool(rxOut, rxNode.m_bContainerCameraSwitch);
    ZT_Compression::PackFloat(rxOut, rxNode.m_fDamage);
}

bool ZT_Message_Synchronise_BulletCam::UnpackPathNode(Tolva_BitUnpacker& rxIn, ZT_Ballistics_PathNodeExtended& rxNode)
{
    using namespace ZT_BulletCam2_Synchronisation_Local;
    rxNode.m_usType = static_cast<unsigned short>(rxIn.Unpack(16));
    rxNode.m_xPosition = ZT_Compression::UnpackVector(rxIn);
    rxNode.m_xDirection = ZT_Compression::UnpackUnitVector(rxIn);
    rxNode.m_xNormal = ZT_Compression::UnpackUnitVector(rxIn);
    rxNode.m_fDistance = ZT_Compression::UnpackFloat(rxIn);
    rxNode.m_uEntityGuid = ZT_Compression::UnpackGuid(rxIn);
    rxNode.m_iAttachmentIndex = ZT_Compression::UnpackAttachmentID(rxIn);
    rxNode.m_iBoneIndex = ZT_Compression::UnpackInt(rxIn);
    rxNode.m_uSurfaceTypeHash = ZT_Compression::UnpackHashID(rxIn);
    rxNode.m_uMaterialHash = ZT_Compression::UnpackHashID(rxIn);
    rxNode.m_ucLookAheadIndex = static_cast<unsigned char>(rxIn.Unpack(5));
    rxNode.m_ucExtendedFlags = static_cast<unsigned char>(rxIn.Unpack(8));
    rxNode.m_uMessageOffset = ZT_Compression::UnpackUInt(rxIn);
    rxNode.m_cKillZone = static_cast<signed char>(ZT_Compression::UnpackInt(rxIn));
    rxNode.m_ucShotLocation = static_cast<unsigned char>(rxIn.Unpack(8));
    rxNode.m_uDamagedPartCount = rxIn.Unpack(4);
    if (rxNode.m_uDamagedPartCount > 10)
        return Refuse("a path node names more than 10 damaged parts");
    for (unsigned int u = 0; u < rxNode.m_uDamagedPartCount; ++u)
        rxNode.m_auDamagedParts[u] = ZT_Compression::UnpackHashID(rxIn);
    rxNode.m_uBulletCamBlueprint = ZT_Compression::UnpackHashID(rxIn);
    rxNode.m_uCameraBlueprintOverride = ZT_Compression::UnpackHashID(rxIn);
    rxNode.m_bContainerCameraSwitch = ZT_Compression::UnpackBool(rxIn);
    rxNode.m_fDamage = ZT_Compression::UnpackFloat(rxIn);
    if (!IsFinite(rxNode.m_xPosition) || !std::isfinite(rxNode.m_fDistance) || !std::isfinite(rxNode.m_fDamage))
        return Refuse("a path node is not a finite position");
    return true;
}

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
        rxOut.Pack(rxSection.ucImpactNode, 5);
        ZT_Compression::PackBool(rxOut, rxSection.bMirrored);
        unsigned int const uParts = rxSection.uPartCount < Data::kuMaxParts ? rxSection.uPartCount : Data::kuMaxParts;
        ZT_Compression::PackUInt(rxOut, uParts);
        for (unsigned int u = 0; u < uParts; ++u)
            ZT_Compression::PackHashID(rxOut, rxSection.auParts[u]);
    }
    rxOut.Pack(static_cast<unsigned int>(rxData.xNodes.size()), 5);
    for (ZT_Ballistics_PathNodeExtended const& rxNode : rxData.xNodes)
        PackPathNode(rxOut, rxNode);
    rxOut.Pack(static_cast<unsigned int>(rxData.xStatuses.size()), 3);
    for (ZT_Vertebrate_AnimationStatus const& rxStatus : rxData.xStatuses)
        if (!rxStatus.Pack(rxOut))
            return false;
    return !rxOut.HasOverflowed();
}

bool ZT_Message_Synchronise_BulletCam::Unpack(ZT_BulletCam_Synchronisation_Data& rxData, void const* pData, unsigned int uBytes)
{
    using namespace ZT_BulletCam2_Synchronisation_Local;
    using Data = ZT_BulletCam_Synchronisation_Data;
    rxData = Data();
    if (!pData || uBytes == 0 || uBytes > kuBufferBytes)
        return Refuse("no payload, or one larger than a sequence can be");
    Tolva_BitUnpacker xIn(pData, uBytes);
    Data xRead;
    xRead.uFirerGuid = ZT_Compression::UnpackGuid(xIn);
    xRead.uShotTicket = ZT_Compression::UnpackUInt(xIn);
    xRead.uItemHash = ZT_Compression::UnpackHashID(xIn);
    xRead.uCameraHash = ZT_Compression::UnpackHashID(xIn);
    xRead.xSections.resize(xIn.Unpack(5));
    for (Data::Section& rxSection : xRead.xSections)
        if (!UnpackSection(xIn, rxSection) || xIn.HasOverrun())
            return Refuse(xIn.HasOverrun() ? "cut short" : "damaged section");
    xRead.xNodes.resize(xIn.Unpack(5));
    for (ZT_Ballistics_PathNodeExtended& rxNode : xRead.xNodes)
        if (!UnpackPathNode(xIn, rxNode) || xIn.HasOverrun())
            return xIn.HasOverrun() ? Refuse("cut short") : false;
    for (Data::Section const& rxSection : xRead.xSections)
        if (rxSection.ucImpactNode >= xRead.xNodes.size())
            return Refuse("a section names a path node past the node count");
    unsigned int const uStatuses = xIn.Unpack(3);
    if (uStatuses > Data::kuMaxStatuses)
        return Refuse("more than 4 animation statuses");
    xRead.xStatuses.resize(uStatuses);
    for (ZT_Vertebrate_AnimationStatus& rxStatus : xRead.xStatuses)
        if (!rxStatus.Unpack(xIn))
            return Refuse("an animation status is damaged");
    if (xIn.HasOverrun())
        return Refuse("cut short");
    rxData = std::move(xRead);
    return true;
}

bool ZT_Message_Synchronise_BulletCam::Send(ZT_BulletCam_Synchronisation_Data const& rxData, unsigned int uGuid)
{
    Tolva_BitPacker xOut(kuBufferBytes);
    if (!Pack(rxData, xOut) || xOut.GetBytesUsed() > kuMaxPayloadBytes)
        return false;
    unsigned int uBytes = 0;
    unsigned char const* const pucPayload = xOut.GetResult(uBytes);
    Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kusMsgID, uBytes, 0, nullptr);
    if (!pxMessage || !pxMessage->pData)
    {
        if (pxMessage)
            Tolva_Network::DestroyMessage(pxMessage);
        return false;
    }
    __builtin_memcpy(pxMessage->pData, pucPayload, uBytes);
    pxMessage->uEntityGuid = uGuid;
    pxMessage->bGuaranteed = true;
    Tolva_Network::Send(pxMessage, true, true);
    return true;
}

bool ZT_Message_Synchronise_BulletCam::Receive(ZT_BulletCam_Synchronisation_Data& rxData, Tolva_Message const& rxMessage)
{
    return Unpack(rxData, rxMessage.pData, rxMessage.uDataSize);
}
