/*
 * Turns the path nodes of a fired bullet into item instances and hands them to the equipment
 * system to send. SetupShot stores the item's data and takes a ticket; HandleNode then filters
 * each node, extends it with ticket and flags, makes an instance from it and processes that. The
 * steps after the filter are virtual, so a derived handler can replace one and keep the chain.
 * m_bFirstInstanceSent ties the calls together, so SetupShot must run before a bullet's first
 * node.
 */
#include "Project/Tamber4/Game/Independent/Ballistics/PathHandlers/ZT_Ballistics_BulletNodeHandler.h"

#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_PathNode.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstance.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemInstances/ZT_ItemInstanceFactory.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem.h"
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Firearm.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_System.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_MessageBuffer.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"

// The switches are read once, at construction, and not refreshed here. The system is held by
// reference and must outlive the handler.
ZT_Ballistics_NodeHandler_Item::ZT_Ballistics_NodeHandler_Item(ZT_Equipment_System& rxSystem)
    : m_pxOwner(rxSystem.GetOwner()),
      m_uOwnerGuid(rxSystem.GetOwnerGuid()),
      m_rxSystem(rxSystem),
      m_bServer(rxSystem.IsServer()),
      m_bMaster(rxSystem.IsMaster()),
      m_bPlayer(rxSystem.IsPlayer())
{
}

ZT_Ballistics_BulletNodeHandler::ZT_Ballistics_BulletNodeHandler(ZT_Equipment_System& rxSystem)
    : ZT_Ballistics_NodeHandler_Item(rxSystem)
{
}

void ZT_Ballistics_BulletNodeHandler::SetupShot(ZT_ActiveItem& rxItem, bool, bool, bool bFirstBullet, ZT_EAIMINGSTATE)
{
    m_pxItem = &rxItem;
    m_pxItemType = rxItem.CurrentActiveType();
    m_pxFirearm = rxItem.GetFirearm();
    m_pxFirearmType = m_pxFirearm ? m_pxFirearm->GetFirearmType() : nullptr;
    // Each pointer is followed only when the one before it exists, so an item without a firearm
    // leaves the firearm, its type and the ammunition null.
    m_pxAmmoType = m_pxFirearmType ? m_pxFirearmType->AmmoType(m_pxFirearm->CurrentAmmoTypeIndex()) : nullptr;
    m_fShotTime = Tolva_Timers::GetServerAbsoluteTime();
    // The argument is inverted: the first bullet passes false, a further one true.
    m_uShotTicket = ZT_MessageBuffer::TakeShotTicket(!bFirstBullet);
    m_bFirstBullet = bFirstBullet;
    // Cleared on every call, so the first instance after each setup carries the gunshot flag, for
    // further bullets too.
    m_bFirstInstanceSent = false;
}

bool ZT_Ballistics_BulletNodeHandler::IsNodeOfInterest(ZT_Ballistics_PathNode const& rxNode)
{
    // The whole type is compared, not single bits: a muzzle or end bit combined with another bit
    // still counts as of interest.
    return rxNode.m_usType != ZT_PATHNODE_MUZZLE && rxNode.m_usType != ZT_PATHNODE_END;
}

void ZT_Ballistics_BulletNodeHandler::HandleNode(ZT_Ballistics_PathNode const& rxNode, bool bLast, unsigned int uIndex,
                                                 Tolva_Vector_3 const& rxPosition, ZT_Ballistics_DetailedLOSTest const& rxTest)
{
    HandleBulletNode(rxNode, bLast, uIndex, rxPosition, rxTest);
}

bool ZT_Ballistics_BulletNodeHandler::HandleBulletNode(ZT_Ballistics_PathNode const& rxNode, bool bLast, unsigned int uIndex,
                                                       Tolva_Vector_3 const& rxPosition,
                                                       ZT_Ballistics_DetailedLOSTest const& rxTest)
{
    // The last node passes whatever its type, so a bullet that hits nothing still yields one
    // instance, made from its end node.
    if (!IsNodeOfInterest(rxNode) && !bLast)
        return false;
    ZT_Ballistics_PathNodeExtended xExtended;
    ExtendPathNode(rxNode, bLast, m_bFirstBullet, uIndex, rxPosition, rxTest, xExtended);
    ZT_ItemInstance_Bullet* pxInstance = CreateInstanceFromPathNode(xExtended, uIndex);
    if (!pxInstance)
        return false;
    ProcessInstance(pxInstance);
    return true;
}

void ZT_Ballistics_BulletNodeHandler::ExtendPathNode(ZT_Ballistics_PathNode const& rxNode, bool, bool bFirstBullet, unsigned int,
                                                     Tolva_Vector_3 const&, ZT_Ballistics_DetailedLOSTest const&,
                                                     ZT_Ballistics_PathNodeExtended& rxOut)
{
    rxOut = rxNode;
    rxOut.m_uShotTicket = m_uShotTicket;
    // Bits 2 and 5 (mask 0x24) are worked out afresh and the others pass through: 0x25 becomes
    // 0x01, then 0x21 for a plain node of the first bullet.
    unsigned int uFlags = rxOut.m_ucExtendedFlags & ~(kuExtendedFlagNotPlain | kuExtendedFlagFirstBullet);
    if (bFirstBullet)
        uFlags |= kuExtendedFlagFirstBullet;
    switch (rxNode.m_usType)
    {
    // Exact matches: an additional bit, or a ricochet off an entity, lands in the default case and
    // is marked as not plain.
    case ZT_PATHNODE_IMPACT | ZT_PATHNODE_ENVIRONMENT:
    case ZT_PATHNODE_IMPACT | ZT_PATHNODE_ENTITY:
    case ZT_PATHNODE_IMPACT | ZT_PATHNODE_ATTACHMENT:
    case ZT_PATHNODE_RICOCHET | ZT_PATHNODE_ENVIRONMENT:
    case ZT_PATHNODE_RICOCHET | ZT_PATHNODE_ATTACHMENT:
        break;
    default:
        uFlags |= kuExtendedFlagNotPlain;
        break;
    }
    rxOut.m_ucExtendedFlags = static_cast<unsigned char>(uFlags);
}

ZT_ItemInstance_Bullet* ZT_Ballistics_BulletNodeHandler::CreateInstanceFromPathNode(ZT_Ballistics_PathNodeExtended const& rxNode,
                                                                                     unsigned int)
{
    ZT_ItemInstance_Bullet* pxInstance = ZT_ItemInstance_Bullet::Create();
    if (!pxInstance)
        return nullptr;
    if (ZT_ActiveItem* pxItem = m_rxSystem.GetCurrentItem())
    {
        pxInstance->ReadFromActiveItem(*pxItem, true);
        pxInstance->ReadFromPathNode(rxNode);
    }
    if (!m_bFirstInstanceSent)
    {
        pxInstance->m_xData.m_uNodeFlags |= kuInstanceFlagGunshot;
        m_bFirstInstanceSent = true;
    }
    return pxInstance;
}

void ZT_Ballistics_BulletNodeHandler::ProcessInstance(ZT_ItemInstance* pxInstance)
{
    if (!pxInstance || !m_bServer)
        return;
    pxInstance->Process();
    // The result decides ownership: after true the system holds the instance, after false it is
    // still this method's to give back.
    if (!m_rxSystem.QueueOutgoingInstance(pxInstance))
        ZT_ItemInstanceFactory::DestroyInstance(pxInstance);
}
