// The equipment system's side of the network synchronisation: the outgoing
// sync record and the application of received item instances. The byte
// formats live in ZT_Equipment_SyncFormats.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"

#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_SyncFormats.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <cstring>

namespace ZT_Equipment_System_Sync_Local
{
// Item flag bits 3 to 5: the firing inputs.
constexpr unsigned char kucFiringInputFlags = 0x38;

static ZT_Equipment_Sync::HandFields HandOf(ZT_ActiveItem const* pxItem, ZT_ActiveItem const* pxCurrent, bool bOnHand)
{
    ZT_Equipment_Sync::HandFields x;
    x.m_bManyMagazines = bOnHand;
    if (!pxItem)
        return x;
    x.m_uTypeHash = pxItem->GetTypeID();
    x.m_bCurrent = pxItem == pxCurrent;
    x.m_iState = pxItem->GetState();
    x.m_uUsageMode = pxItem->CurrentUsageModeIndex();
    x.m_bFiringInput = (pxItem->GetFlags() & kucFiringInputFlags) != 0;
    x.m_bManyMagazines = false;
    ZT_ActiveItem_Firearm const* pxFirearm = pxItem->GetFirearm();
    ZT_ActiveType_Firearm const* pxType = pxFirearm ? pxFirearm->GetFirearmType() : nullptr;
    if (!pxType)
        return x;
    if (bOnHand)
    {
        x.m_auRounds[0] = pxFirearm->GetMagazineRounds(0);
        x.m_auRounds[1] = pxFirearm->GetMagazineRounds(1);
        x.m_bManyMagazines = pxType->m_uMagazineCount > 1;
    }
    else
        x.m_auRounds[0] = pxFirearm->GetMagazineRounds(-1);
    return x;
}

static ZT_Equipment_Sync::HeldView ViewOf(ZT_ActiveItem const* pxItem)
{
    return pxItem ? ZT_Equipment_Sync::HeldView{true, pxItem->GetTypeID(), pxItem->GetState()} : ZT_Equipment_Sync::HeldView{};
}
} // namespace ZT_Equipment_System_Sync_Local

void ZT_Equipment_System::WriteSyncUpdate(bool bIntoIncoming)
{
    using namespace ZT_Equipment_System_Sync_Local;
    ZT_Equipment_Sync::SyncFields x;
    x.m_xOnHand = HandOf(m_pxOnHand, m_pxCurrent, true);
    x.m_xOffHand = HandOf(m_pxOffHand, m_pxCurrent, false);
    x.m_iAimingState = static_cast<int>(m_uRequestedAiming);
    x.m_uLastUsedSlot = m_uLastUsedSlot;
    ZT_Equipment_Sync::EncodeSyncRecord(x, bIntoIncoming ? m_xSyncIn : m_xSyncOut);
}

void ZT_Equipment_System::PreProcessInstances()
{
    using namespace ZT_Equipment_System_Sync_Local;
    m_uIncomingClass = ZT_Equipment_Sync::INCOMING_WAIT;
    ZT_ItemInstance* pxInstance = PeekIncomingInstance();
    if (!pxInstance)
        return;
    ZT_ItemInstance::Message const& rxMessage = pxInstance->GetMessage();
    ZT_Equipment_Sync::IncomingView const xView{static_cast<unsigned int>(pxInstance->InstanceType()), rxMessage.m_uItemHash,
                                                rxMessage.m_iItemState, rxMessage.m_fTimestamp};
    bool const bInInventory = m_rxInventory.GetActiveItem(rxMessage.m_uItemHash, false) != nullptr;
    ZT_Equipment_Sync::IncomingClass const eClass = ZT_Equipment_Sync::ClassifyIncoming(
        xView, ViewOf(m_pxCurrent), ViewOf(m_pxOffHand), Tolva_Timers::GetServerAbsoluteTime(), bInInventory);
    m_uIncomingClass = eClass;
    switch (eClass)
    {
    case ZT_Equipment_Sync::INCOMING_CURRENT_REQUESTS: m_pxCurrent->ForceRequestState(rxMessage.m_iItemState); break;
    case ZT_Equipment_Sync::INCOMING_OFFHAND_REQUESTS: m_pxOffHand->ForceRequestState(rxMessage.m_iItemState); break;
    case ZT_Equipment_Sync::INCOMING_PROCESS:
        TakeIncomingInstance();
        pxInstance->Process();
        // The server relays a client's use to the other clients.
        if (!(m_bServer && (pxInstance->SyncType() & ZT_ItemInstance::SYNC_SERVER_RELAY) && QueueOutgoingInstance(pxInstance)))
            ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
        break;
    case ZT_Equipment_Sync::INCOMING_STALE:
        TakeIncomingInstance();
        ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
        break;
    default: break;
    }
}

bool ZT_Equipment_System::SendInstanceMessages(bool bCompressed)
{
    using namespace ZT_Equipment_Sync;
    unsigned int const uLimit = bCompressed ? kuMaxCompressed : kuMaxUncompressed;
    ZT_ItemInstance* apxSent[kuMaxUncompressed] = {};
    unsigned int uCount = 0;
    while (uCount < uLimit && m_xOutgoing.Size())
        apxSent[uCount++] = m_xOutgoing.Pop();
    if (!uCount)
        return false;
    // Guaranteed when anything but a bullet goes, or a rifle's bullet (category 2).
    bool bGuaranteed = false;
    for (unsigned int i = 0; i < uCount; ++i)
        bGuaranteed |= apxSent[i]->InstanceType() != ZT_INSTANCETYPE_BULLET || apxSent[i]->GetCategory() == 2;
    Tolva_Message* pxMessage = nullptr;
    if (bCompressed)
    {
        Tolva_BitPacker xPacker(kuCompressedBytes);
        WriteCompressedBatch(xPacker, m_uIndex, apxSent, uCount);
        unsigned int uBytes = 0;
        unsigned char const* pucData = xPacker.GetResult(uBytes);
        pxMessage = Tolva_Network::CreateMessage(MSG_INSTANCES_COMPRESSED, uBytes, 0, nullptr);
        if (pxMessage && pxMessage->pData)
            std::memcpy(pxMessage->pData, pucData, uBytes);
    }
    else
    {
        unsigned char aucBlock[kuUncompressedBytes];
        unsigned int uBytes = 0;
        WriteUncompressedBatch(aucBlock, uBytes, m_uIndex, apxSent, uCount);
        pxMessage = Tolva_Network::CreateMessage(MSG_INSTANCES_UNCOMPRESSED, uBytes, 0, nullptr);
        if (pxMessage && pxMessage->pData)
            std::memcpy(pxMessage->pData, aucBlock, uBytes);
    }
    for (unsigned int i = 0; i < uCount; ++i)
        ZT_ItemInstanceFactory::DestroyInstance(apxSent[i]);
    if (!pxMessage)
        return false; // no message to be had: the batch is lost, as a dropped packet would be
    pxMessage->uTargetGuid = m_bServer ? static_cast<unsigned int>(TOLVA_MSGTARGET_CLIENT_ENTITY) : m_uOwnerGuid;
    pxMessage->uEntityGuid = m_uOwnerGuid;
    pxMessage->bGuaranteed = bGuaranteed;
    Tolva_Network::Send(pxMessage, true, true);
    return true;
}

bool ZT_Equipment_System::ReceiveInstanceMessages(Tolva_Message const& rxMessage)
{
    using namespace ZT_Equipment_Sync;
    if (m_bMaster)
        return false; // the master never applies instance messages
    ZT_ItemInstance* apxRead[kuMaxUncompressed] = {};
    unsigned int uCount = 0;
    bool const bWhole = rxMessage.usMsgID == MSG_INSTANCES_COMPRESSED
                            ? ReadCompressedBatch(rxMessage.pData, rxMessage.uDataSize, apxRead, uCount)
                            : ReadUncompressedBatch(rxMessage.pData, rxMessage.uDataSize, apxRead, uCount);
    for (unsigned int i = 0; i < uCount; ++i)
    {
        ZT_ItemInstance* pxInstance = apxRead[i];
        if (ZT_ActiveItem* pxItem = BindQueuedInstance(*pxInstance))
            pxInstance->ReadFromActiveItem(*pxItem, false);
        if (!m_xIncoming.Push(pxInstance))
        {
            pxInstance->Process();
            ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
        }
    }
    return bWhole;
}
