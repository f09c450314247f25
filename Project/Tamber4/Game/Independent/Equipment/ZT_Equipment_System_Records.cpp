// The equipment system's side of its two persistent forms: what it puts
// into the client-create data and the save record, and how it takes a read
// one back (the byte formats live in ZT_Equipment_Records).
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Records.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"

#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_Equipment_System_Records_Local
{
namespace
{
using namespace ZT_Equipment_Records;

bool IsStoredSlot(unsigned int uSlot) { return uSlot <= 2 || uSlot == kuNoSlot; }

// A record's value outside what the system ever holds gives way to the
// neutral one, with a console line.
unsigned int Checked(unsigned int uOwner, char const* szField, unsigned int uValue, bool bValid, unsigned int uNeutral)
{
    if (bValid)
        return uValue;
    Tolva_CommandConsole::Printf("Equipment %u: record's %s %u is out of range, %u taken\n", uOwner, szField, uValue, uNeutral);
    return uNeutral;
}
} // namespace
} // namespace ZT_Equipment_System_Records_Local

ZT_Equipment_Records::Hands ZT_Equipment_System::RecordHands() const
{
    ZT_Equipment_Records::Hands x;
    x.m_bHasOnHand = m_pxOnHand != nullptr;
    x.m_uOnHandType = m_pxOnHand ? m_pxOnHand->GetTypeID() : 0u;
    x.m_bHasOffHand = m_pxOffHand != nullptr;
    x.m_uOffHandType = m_pxOffHand ? m_pxOffHand->GetTypeID() : 0u;
    x.m_bCurrentIsOnHand = m_pxCurrent && m_pxCurrent == m_pxOnHand;
    x.m_bCurrentIsOffHand = m_pxCurrent && m_pxCurrent == m_pxOffHand;
    return x;
}

ZT_Equipment_Records::CreateData ZT_Equipment_System::MakeCreateData() const
{
    ZT_Equipment_Records::CreateData x;
    x.m_uOwnerGuid = m_uOwnerGuid;
    x.m_bPlayer = m_bPlayer;
    x.m_bHasLayers = m_bHasLayers;
    x.m_bDrawByAnimation = m_bDrawByAnimation;
    x.m_iAimingState = static_cast<int>(m_uRequestedAiming);
    x.m_xHands = RecordHands();
    x.m_uEmptyHandsType = m_uEmptyHandsType;
    x.m_uLastCreatedEntity = m_uLastCreatedEntity;
    x.m_iLastUsedSlot = static_cast<int>(m_uLastUsedSlot);
    x.m_xSwap = {m_uRequestedOnHand, m_uSwappingOnHand, m_uRequestedOffHand, m_uSwappingOffHand};
    x.m_iOffHandUsage = static_cast<int>(m_uOffHandUsage);
    return x;
}

ZT_Equipment_Records::SaveRecord ZT_Equipment_System::MakeSaveRecord() const
{
    ZT_Equipment_Records::CreateData const xCreate = MakeCreateData();
    ZT_Equipment_Records::SaveRecord x;
    x.m_uOwnerGuid = m_uOwnerGuid;
    x.m_bMaster = m_bMaster;
    x.m_bServer = m_bServer;
    x.m_bPlayer = m_bPlayer;
    x.m_bHasLayers = m_bHasLayers;
    x.m_bDrawByAnimation = m_bDrawByAnimation;
    x.m_xHands = xCreate.m_xHands;
    x.m_uEmptyHandsType = m_uEmptyHandsType;
    x.m_uLastCreatedEntity = m_uLastCreatedEntity;
    x.m_uLastUsedSlot = m_uLastUsedSlot;
    x.m_xSwap = xCreate.m_xSwap;
    x.m_uOffHandUsage = m_uOffHandUsage;
    float const afAim[3] = {m_xAdjustedAim.x, m_xAdjustedAim.y, m_xAdjustedAim.z};
    float const afTarget[3] = {m_xProjectileTarget.x, m_xProjectileTarget.y, m_xProjectileTarget.z};
    for (unsigned int u = 0; u < 3; ++u)
    {
        x.m_afAdjustedAim[u] = afAim[u];
        x.m_afProjectileTarget[u] = afTarget[u];
    }
    x.m_bProjectileTarget = m_bProjectileTarget;
    x.m_uUpdateMode = static_cast<unsigned int>(m_eUpdateMode);
    x.m_uAimingState = m_uRequestedAiming;
    return x;
}

void ZT_Equipment_System::ApplyCreateData(ZT_Equipment_Records::CreateData const& rxData)
{
    using namespace ZT_Equipment_System_Records_Local;
    m_uOwnerGuid = rxData.m_uOwnerGuid;
    m_bPlayer = rxData.m_bPlayer;
    m_bHasLayers = rxData.m_bHasLayers;
    m_bDrawByAnimation = rxData.m_bDrawByAnimation;
    m_uRequestedAiming = Checked(m_uOwnerGuid, "aiming state", static_cast<unsigned int>(rxData.m_iAimingState),
                                 rxData.m_iAimingState >= 0 && rxData.m_iAimingState <= 3, 0);
    m_uEmptyHandsType = rxData.m_uEmptyHandsType;
    m_uLastCreatedEntity = rxData.m_uLastCreatedEntity;
    m_uLastUsedSlot = Checked(m_uOwnerGuid, "last used slot", static_cast<unsigned int>(rxData.m_iLastUsedSlot),
                              rxData.m_iLastUsedSlot >= 0 && IsStoredSlot(static_cast<unsigned int>(rxData.m_iLastUsedSlot)), kuNoSlot);
    m_uOffHandUsage = Checked(m_uOwnerGuid, "off-hand usage", static_cast<unsigned int>(rxData.m_iOffHandUsage),
                              rxData.m_iOffHandUsage >= 0 && rxData.m_iOffHandUsage <= 3, kuNoOffHandUsage);
    ApplyRecordHands(rxData.m_xHands, rxData.m_xSwap);
}

void ZT_Equipment_System::ApplySaveRecord(ZT_Equipment_Records::SaveRecord const& rxRecord)
{
    // The fields the create data shares go the same way (an older record's
    // aiming state is the one this copy had); the copy's master and server
    // flags are its own (its form and its inventory's).
    ZT_Equipment_Records::CreateData xShared;
    xShared.m_uOwnerGuid = rxRecord.m_uOwnerGuid;
    xShared.m_bPlayer = rxRecord.m_bPlayer;
    xShared.m_bHasLayers = rxRecord.m_bHasLayers;
    xShared.m_bDrawByAnimation = rxRecord.m_bDrawByAnimation;
    xShared.m_iAimingState = static_cast<int>(rxRecord.m_uAimingState);
    xShared.m_xHands = rxRecord.m_xHands;
    xShared.m_uEmptyHandsType = rxRecord.m_uEmptyHandsType;
    xShared.m_uLastCreatedEntity = rxRecord.m_uLastCreatedEntity;
    xShared.m_iLastUsedSlot = static_cast<int>(rxRecord.m_uLastUsedSlot);
    xShared.m_xSwap = rxRecord.m_xSwap;
    xShared.m_iOffHandUsage = static_cast<int>(rxRecord.m_uOffHandUsage);
    m_xAdjustedAim = Tolva_Vector_3(rxRecord.m_afAdjustedAim[0], rxRecord.m_afAdjustedAim[1], rxRecord.m_afAdjustedAim[2]);
    m_bProjectileTarget = rxRecord.m_bProjectileTarget;
    m_xProjectileTarget =
        Tolva_Vector_3(rxRecord.m_afProjectileTarget[0], rxRecord.m_afProjectileTarget[1], rxRecord.m_afProjectileTarget[2]);
    m_eUpdateMode = static_cast<ZT_EEQUIPMENTUPDATEMODE>(rxRecord.m_uUpdateMode);
    ApplyCreateData(xShared);
}

// Both readers: the hands taken from the inventory by type and pointed at
// this system, the current one made current, the incoming sync record
// written from the result (a following ReadSyncUpdate finds it
// consistent), and so is the outgoing one of a copy that sends its record
// (a new master sends what it holds, not empty hands, before its first
// update), and a requested type equal to the one held cleared.
void ZT_Equipment_System::ApplyRecordHands(ZT_Equipment_Records::Hands const& rxHands, ZT_Equipment_Records::SwapTypes const& rxSwap)
{
    m_uRequestedOnHand = rxSwap.m_uRequestedOnHand;
    m_uSwappingOnHand = rxSwap.m_uSwappingOnHand;
    m_uRequestedOffHand = rxSwap.m_uRequestedOffHand;
    m_uSwappingOffHand = rxSwap.m_uSwappingOffHand;
    m_pxCurrent = nullptr;
    SetOnHandItem(rxHands.m_bHasOnHand ? ActiveItemOf(rxHands.m_uOnHandType) : nullptr);
    SetOffHandItem(rxHands.m_bHasOffHand ? ActiveItemOf(rxHands.m_uOffHandType) : nullptr);
    for (ZT_ActiveItem* pxItem : {m_pxOnHand, m_pxOffHand})
        if (pxItem)
            pxItem->SetHolder(this);
    if (rxHands.m_bCurrentIsOnHand && m_pxOnHand)
        MakeOnHandCurrent();
    else if (rxHands.m_bCurrentIsOffHand && m_pxOffHand)
        MakeOffHandCurrent();
    WriteSyncUpdate(true);
    if (m_bServer || m_bMaster)
        WriteSyncUpdate(false);
    if (m_pxOnHand && m_uRequestedOnHand == m_pxOnHand->GetTypeID())
        m_uRequestedOnHand = 0;
    if (m_pxOffHand && m_uRequestedOffHand == m_pxOffHand->GetTypeID())
        m_uRequestedOffHand = 0;
}
