#pragma once
// ZT_Ballistics_NodeHandler_Item: a node handler bound to one equipment
// system (the shooter's): its owner, the owner's guid and the system's
// server, master and player switches.
// ZT_Ballistics_BulletNodeHandler: turns the nodes of a fired bullet into
// bullet item instances that carry the impacts over the network. A
// server-side equipment system of a non-player owner makes one and owns it.
//
//   rxHandler.SetupShot(rxItem, bPlayerOwned, false, bFirstBullet, eAiming);
//   model the bullet through &rxHandler (HandleNode per node)
//   rxHandler.CompleteShot(xModel);
//
// A node of interest (anything but the muzzle and segment ends), or the
// last node of the path, becomes one instance: filled from the current item
// and the node, the shot's first one flagged as the gunshot (0x200). On a
// server the instance is processed and queued for sending; when the queue
// is full it is given back to the instance pool.
//
// Threads: main thread (inside the firing item's update).
#include "Project/Tamber4/Game/Independent/Ballistics/ZT_Ballistics_NodeHandler.h"

class ZT_ActiveItem;
class ZT_ActiveItem_Firearm;
class ZT_ActiveType;
class ZT_ActiveType_Firearm;
class ZT_AmmoType;
class ZT_Equipment_System;
class ZT_ItemInstance;
class ZT_ItemInstance_Bullet;
class Tolva_Entity;
struct ZT_Ballistics_PathNodeExtended;
enum ZT_EAIMINGSTATE : int;

class ZT_Ballistics_NodeHandler_Item : public ZT_Ballistics_NodeHandler
{
public:
    explicit ZT_Ballistics_NodeHandler_Item(ZT_Equipment_System& rxSystem);

    Tolva_Entity* GetOwner() const { return m_pxOwner; }
    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    ZT_Equipment_System& GetEquipmentSystem() const { return m_rxSystem; }
    ZT_ActiveItem* GetItem() const { return m_pxItem; }
    ZT_ActiveType const* GetItemType() const { return m_pxItemType; }
    bool IsServer() const { return m_bServer; }
    bool IsMaster() const { return m_bMaster; }
    bool IsPlayer() const { return m_bPlayer; }

protected:
    Tolva_Entity* m_pxOwner = nullptr;
    unsigned int m_uOwnerGuid = 0;
    ZT_Equipment_System& m_rxSystem;
    ZT_ActiveItem* m_pxItem = nullptr;
    ZT_ActiveType const* m_pxItemType = nullptr;
    bool m_bServer = false;
    bool m_bMaster = false;
    bool m_bPlayer = false;
};

class ZT_Ballistics_BulletNodeHandler : public ZT_Ballistics_NodeHandler_Item
{
public:
    static constexpr unsigned int kuExtendedFlagNotPlain = 1u << 2;
    static constexpr unsigned int kuExtendedFlagFirstBullet = 1u << 5;
    static constexpr unsigned int kuInstanceFlagGunshot = 0x200;

    explicit ZT_Ballistics_BulletNodeHandler(ZT_Equipment_System& rxSystem);

    // Before each bullet of a shot: the item and its firearm data, the shot
    // time, a new shot ticket (a further bullet: a new path under the
    // current shot).
    virtual void SetupShot(ZT_ActiveItem& rxItem, bool bPlayerOwned, bool bAmmunitionKind2, bool bFirstBullet,
                           ZT_EAIMINGSTATE eAimingState);
    // Every node type but the muzzle (0x0001) and a segment end (0x0010).
    static bool IsNodeOfInterest(ZT_Ballistics_PathNode const& rxNode);
    void HandleNode(ZT_Ballistics_PathNode const& rxNode, bool bLast, unsigned int uIndex, Tolva_Vector_3 const& rxPosition,
                    ZT_Ballistics_DetailedLOSTest const& rxTest) override;
    ZT_Ballistics_BulletNodeHandler* AsBulletNodeHandler() override { return this; }
    // HandleNode's work: whether an instance was made and processed.
    bool HandleBulletNode(ZT_Ballistics_PathNode const& rxNode, bool bLast, unsigned int uIndex,
                          Tolva_Vector_3 const& rxPosition, ZT_Ballistics_DetailedLOSTest const& rxTest);
    virtual void ExtendPathNode(ZT_Ballistics_PathNode const& rxNode, bool bLast, bool bFirstBullet, unsigned int uIndex,
                                Tolva_Vector_3 const& rxPosition, ZT_Ballistics_DetailedLOSTest const& rxTest,
                                ZT_Ballistics_PathNodeExtended& rxOut);
    // Null when the instance pool has no room.
    virtual ZT_ItemInstance_Bullet* CreateInstanceFromPathNode(ZT_Ballistics_PathNodeExtended const& rxNode, unsigned int uIndex);
    virtual void ProcessInstance(ZT_ItemInstance* pxInstance);
    void AddConsoleCmdsAndVars() {}

    ZT_ActiveItem_Firearm* GetFirearm() const { return m_pxFirearm; }
    ZT_ActiveType_Firearm const* GetFirearmType() const { return m_pxFirearmType; }
    ZT_AmmoType const* GetAmmoType() const { return m_pxAmmoType; }
    unsigned int GetShotTicket() const { return m_uShotTicket; }
    float GetShotTime() const { return m_fShotTime; }
    bool IsFirstBullet() const { return m_bFirstBullet; }
    bool IsFirstInstanceSent() const { return m_bFirstInstanceSent; }

protected:
    ZT_ActiveItem_Firearm* m_pxFirearm = nullptr;
    ZT_ActiveType_Firearm const* m_pxFirearmType = nullptr;
    ZT_AmmoType const* m_pxAmmoType = nullptr;
    unsigned int m_uShotTicket = 0;
    float m_fShotTime = 0.0f;
    bool m_bFirstBullet = false;
    bool m_bFirstInstanceSent = false;
};
