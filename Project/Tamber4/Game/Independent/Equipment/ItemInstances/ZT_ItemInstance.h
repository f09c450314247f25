#pragma once
// ZT_ItemInstance: the record of one use of an item in hand (a bullet path
// node, a launch, a reload, a placement, a medical use, a sound, an
// ammunition change). The side where the use happens makes it, processes it
// and sends it; the other side rebuilds it from the message and processes it
// against its own copy of the item. Every instance lives in the pool of
// ZT_ItemInstanceFactory (4,096 elements of 184 bytes).
//
//   ZT_ItemInstance_Reload* pxReload = ZT_ItemInstance_Reload::Create();
//   if (pxReload) { pxReload->ReadFromActiveItem(xItem, true); pxReload->Process(); ... }
//   ZT_ItemInstanceFactory::DestroyInstance(pxReload);
//
// Local fields (each side fills them from its own item): owner guid (999
// unknown), player owned, item, item type, active type, category. Message
// fields (both network forms): timestamp, item hash, item state (16 after
// construction), usage mode.
//
// Compressed form (ZT_Compression): timestamp bits in the hash form, item
// hash in the hash form, state as a signed 6-bit field, usage mode in 2 bits,
// then each kind's fields (see PackData of each class). Uncompressed form:
// the message block, MessageLength() bytes (base 16, then the kind's body);
// flag bytes read from outside are kept as bytes (any non-zero is true).
//
// Processing: Process() runs DoProcess only when the item type is valid for
// the instance (a type whose InstanceType value is negative never is). A
// bullet's processing is built (ZT_ItemInstance_Bullet_Process.cpp), as are
// the reload's and ammunition change's (ZT_ItemInstance_Firearm_Process.cpp)
// and the medical use's and item sound's (ZT_ItemInstance_Use_Process.cpp);
// the placement and projectile kinds' DoProcess answers true and does
// nothing yet.
//
// Threads: main thread (the pool itself is lock-free).
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstring>
#include <type_traits>

class Tolva_BitPacker;
class Tolva_BitUnpacker;
class ZT_ActiveItem;
class ZT_ActiveType;
class ZT_ItemType;
class ZT_ActiveType_Firearm;
class ZT_AmmoType;
class ZT_EntityDamage_RequestVictim;
class ZT_ActiveItem_Holder;
class ZT_ItemInstance_Projectile_Neighbours;
class ZT_Equipment_System;
struct ZT_Ballistics_PathNodeExtended;
struct ZT_Bullet_ServerActorFacts;
class ZT_ItemInstance_Bullet_Neighbours;
class ZT_ItemInstance_Health_Neighbours;
class ZT_ItemInstance_Sound_Neighbours;
class ZT_ItemInstance_Placement_Neighbours;

// What a bullet does to the entity it hits (ZT_ItemInstance_Bullet::ComputeDamage).
struct ZT_Bullet_ComputeDamageResults
{
    bool m_bKill = false;
    float m_fDamage = 0.0f; // [Limits: 0 <= damage <= 1023]
};

enum ZT_EINSTANCETYPE : unsigned int
{
    ZT_INSTANCETYPE_BULLET = 1,
    ZT_INSTANCETYPE_PROJECTILE = 2,
    ZT_INSTANCETYPE_RELOAD = 4,
    ZT_INSTANCETYPE_PLACEMENT = 8,
    ZT_INSTANCETYPE_HEALTH = 16,
    ZT_INSTANCETYPE_SOUND = 32,
    ZT_INSTANCETYPE_AMMOCHANGE = 64,
};

class ZT_ItemInstance
{
public:
    static constexpr unsigned int kuNoOwner = 999;
    static constexpr unsigned int kuMessageHeaderBytes = 16;
    static constexpr int kiNoStateCarried = 17;
    static constexpr unsigned int kuStateBits = 6;
    static constexpr unsigned int kuUsageModeBits = 2;

    // Queued for sending: 1 processed on the server for its own item, 2 on a
    // client for its own item, 4 on the server for a client's item, 8 again
    // for the other clients after the server processed a client's.
    enum SyncMask : unsigned int
    {
        SYNC_SERVER_MASTER = 1,
        SYNC_CLIENT_MASTER = 2,
        SYNC_SERVER_SLAVE = 4,
        SYNC_SERVER_RELAY = 8,
    };

    // The message fields, in block order.
    struct Message
    {
        float m_fTimestamp = 0.0f;
        unsigned int m_uItemHash = 0;
        int m_iItemState = 16;
        unsigned int m_uUsageMode = 0;
    };
    static_assert(sizeof(Message) == kuMessageHeaderBytes);

    ZT_ItemInstance() = default;
    ZT_ItemInstance(ZT_ItemInstance const&) = delete;
    ZT_ItemInstance& operator=(ZT_ItemInstance const&) = delete;
    virtual ~ZT_ItemInstance() = default;

    virtual void ReadFromActiveItem(ZT_ActiveItem& rxItem, bool bSending);
    virtual void ResetNonMessageFields();
    virtual unsigned int MessageLength() const { return 0; }
    virtual void PackData(Tolva_BitPacker& rxPacker) const;
    // False (fields partly read) when the data runs out.
    virtual bool UnpackData(Tolva_BitUnpacker& rxUnpacker);
    virtual ZT_EINSTANCETYPE InstanceType() const = 0;
    virtual unsigned int SyncType() const { return SYNC_CLIENT_MASTER; }
    virtual bool IsTypeValid(ZT_ActiveType const* pxType) const;
    virtual bool DoProcess() = 0;

    // DoProcess when the item type is valid for this instance; else false.
    bool Process();
    // The uncompressed block: MessageLength() bytes.
    void WriteBlock(unsigned char* pucOut) const;
    // Copies MessageLength() bytes over the message fields.
    void ReadBlock(unsigned char const* pucIn);
    // WriteBlock and ReadBlock for a caller that knows the kind (TKind is
    // this instance's own class): the body is reached directly, so a copy
    // costs no virtual call.
    template <class TKind>
    void WriteBlockOf(unsigned char* pucOut) const
    {
        static_assert(std::is_final_v<TKind> && std::is_base_of_v<ZT_ItemInstance, TKind>);
        TKind& rxKind = const_cast<TKind&>(static_cast<TKind const&>(*this));
        std::memcpy(pucOut, &m_xMessage, kuMessageHeaderBytes);
        std::memcpy(pucOut + kuMessageHeaderBytes, rxKind.Body(), TKind::kuMessageLength - kuMessageHeaderBytes);
    }
    template <class TKind>
    void ReadBlockOf(unsigned char const* pucIn)
    {
        static_assert(std::is_final_v<TKind> && std::is_base_of_v<ZT_ItemInstance, TKind>);
        TKind& rxKind = static_cast<TKind&>(*this);
        std::memcpy(&m_xMessage, pucIn, kuMessageHeaderBytes);
        std::memcpy(rxKind.Body(), pucIn + kuMessageHeaderBytes, TKind::kuMessageLength - kuMessageHeaderBytes);
        rxKind.NormaliseBody();
    }

    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    bool IsPlayerOwned() const { return m_bPlayerOwned; }
    ZT_ActiveItem* GetItem() const { return m_pxItem; }
    ZT_ItemType const* GetItemType() const { return m_pxItemType; }
    ZT_ActiveType const* GetActiveType() const { return m_pxActiveType; }
    unsigned int GetCategory() const { return m_uCategory; }
    Message const& GetMessage() const { return m_xMessage; }
    Message& GetMessage() { return m_xMessage; }

protected:
    // The kind's part of the block (MessageLength() - 16 bytes).
    virtual unsigned char* Body() { return nullptr; }
    unsigned char const* Body() const { return const_cast<ZT_ItemInstance*>(this)->Body(); }
    // Flag bytes of the body set from outside become 0 or 1.
    virtual void NormaliseBody() {}

private:
    unsigned int m_uOwnerGuid = kuNoOwner;
    bool m_bPlayerOwned = false;
    ZT_ActiveItem* m_pxItem = nullptr;
    ZT_ItemType const* m_pxItemType = nullptr;
    ZT_ActiveType const* m_pxActiveType = nullptr;
    unsigned int m_uCategory = 0;
    Message m_xMessage;
};

// One bullet path node of interest.
class ZT_ItemInstance_Bullet final : public ZT_ItemInstance
{
    friend class ZT_ItemInstance; // the block copies reach the body without a virtual call

public:
    static constexpr unsigned int kuMessageLength = 100;
    struct Data
    {
        Tolva_Vector_3 m_xDirection;
        Tolva_Vector_3 m_xNormal;
        Tolva_Vector_3 m_xPosition;
        float m_fTime = 0.0f;
        float m_fDistance = 0.0f;
        unsigned int m_uShotTicket = 0;
        unsigned int m_uPathIndex = 0;
        unsigned int m_uSurfaceFlags = 0;
        unsigned int m_uSurfaceMaterial = 0;
        unsigned int m_uHitEntityGuid = 999;     // 999: none
        int m_iShotLocation = -1;
        unsigned int m_uAttachmentID = 0xFFFFFFFFu; // the signed index -1: none
        unsigned int m_uHitSurfaceType = 0;
        float m_fDamageModifier = 0.0f;
        unsigned int m_uNodeFlags = 0; // low byte: bone index; bits 8-20 flags; 21-23 aiming state
    };
    // Node flag bits (above the bone byte).
    static constexpr unsigned int kuFlagEnvironment = 1u << 8;
    static constexpr unsigned int kuFlagGunshot = 1u << 9;
    static constexpr unsigned int kuFlagImpact = 1u << 10;
    static constexpr unsigned int kuFlagExit = 1u << 11;
    static constexpr unsigned int kuFlagNotProcessed = 1u << 12;
    static constexpr unsigned int kuFlagSpendRound = 1u << 13;
    static constexpr unsigned int kuFlagSilent = 1u << 14;
    static constexpr unsigned int kuFlagMasked = 1u << 15;
    static constexpr int kiMaxShotLocation = 19;
    static constexpr unsigned int kuMaxPathIndex = 31;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr int kiNoAttachment = -1;
    static constexpr float kfMaxDamage = 1023.0f;
    // Sound kinds of a gunshot (a rifle's, anything else's), the impact
    // knowledge message and its delay after the node time.
    static constexpr unsigned int kuGunshotSoundRifle = 0x10002u;
    static constexpr unsigned int kuGunshotSound = 2u;
    static constexpr unsigned short kusMsgImpactKnowledge = 0x815D;
    static constexpr float kfImpactKnowledgeDelay = 0.1f;
    // The fuel-cap damage type, the exit probe's pitch drop and length.
    static constexpr unsigned int kuFuelCapDamageType = 0x6B9A27BAu;
    static constexpr float kfExitPitchDrop = 0.61086524f;
    static constexpr float kfExitProbeLength = 5.0f;
    // How far past the firearm's range a client's node may lie from its
    // owner before the server refuses it (units).
    static constexpr float kfClientNodeSlack = 5.0f;
    static ZT_ItemInstance_Bullet* Create();
    // Installs what the server's processing asks of the world (null: the
    // default, ZT_ItemInstance_Bullet_Neighbours.h).
    static void SetNeighbours(ZT_ItemInstance_Bullet_Neighbours const* pxNeighbours);
    // Base, then (when sending) bits 21-23: the holder's requested aiming
    // state (0 without a holder).
    void ReadFromActiveItem(ZT_ActiveItem& rxItem, bool bSending) override;
    // Shot location within -1..19, look-ahead index at most 31, finite
    // vectors, time, distance and modifier.
    bool IsDataSound() const;
    // How long the bullet still needs to reach the node at server time
    // fServerTime: max(0, node time - (fServerTime - timestamp)).
    float CalculateImpactTimeOnServer(float fServerTime) const;
    // The node's fields: direction, normal, position, time, distance, the
    // shot ticket, look-ahead index (as the path index), surface flags,
    // material, entity, shot location (-1 none), attachment, surface type,
    // modifier, and the flag word (bone byte, environment, gunshot from the
    // muzzle mark, impact, exit, not-plain from extended bit 2, spend a
    // round from extended bit 5). The aiming-state bits stay as they are.
    void ReadFromPathNode(ZT_Ballistics_PathNodeExtended const& rxNode);
    unsigned int MessageLength() const override { return kuMessageLength; }
    void PackData(Tolva_BitPacker& rxPacker) const override;
    bool UnpackData(Tolva_BitUnpacker& rxUnpacker) override;
    ZT_EINSTANCETYPE InstanceType() const override { return ZT_INSTANCETYPE_BULLET; }
    unsigned int SyncType() const override { return SYNC_SERVER_MASTER | SYNC_CLIENT_MASTER | SYNC_SERVER_SLAVE; }
    // Refuses (false, a console line) data that is not sound; stops without
    // effect without the item's firearm, its type or its ammunition; on the
    // server or the master copy the shot's gunshot instance (bits 9 and 13)
    // spends the round.
    // The rest runs on the server only: knowledge (gunshot or impact, not
    // for exits), the impact delay, exit wounds, explosive ammunition's
    // blast, the silent and masked bits, then the environment, the
    // attachment and the entity hit. False when an exit has no effect to
    // show or a step refused.
    bool DoProcess() override;

    // The steps of DoProcess (each needs the item data DoProcess checks).
    void SendGunshotKnowledge();
    void SendGunshotKnowledgeForAI();
    void SendBulletImpactKnowledge();
    bool CalculateSoundMasking(unsigned int uOwnerGuid) const;
    bool ProcessForEnviroment(float fDelay);
    bool ProcessForEntity(ZT_Bullet_ServerActorFacts const* pxActor, float fDelay);
    bool ProcessForAttachment(float fDelay);
    bool ProcessForEntityExit(float fDelay);
    bool ProcessForAttachmentExit(float fDelay);
    bool ProcessForExplosive(float fDelay);
    void ProcessExitPFX(float fDelay, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal);
    void ProcessExitDecal(float fDelay, Tolva_Vector_3 const& rxPosition, Tolva_Vector_3 const& rxNormal);
    void ProcessExplosive(float fDelay);

    // The damage rule for this instance's hit.
    void ComputeDamage(ZT_Bullet_ComputeDamageResults& rxResults) const;
    // The damage rule: the hit entity, its bone and attachment (-1 none),
    // the shot location (-1 none), the distance flown and the node's
    // modifier, for the item's firearm type and ammunition. A kill answers
    // 1023; every answer is at most 1023.
    static void ComputeDamage(ZT_Bullet_ComputeDamageResults& rxResults, unsigned int uHitGuid, int iBone, int iAttachment,
                              int iShotLocation, float fDistance, float fModifier, ZT_ActiveItem const* pxItem,
                              ZT_ActiveType_Firearm const* pxFirearmType, ZT_AmmoType const* pxAmmoType);
    // The difficulty's factors on a hit: a non-player's shot on a player
    // (and more when the player carries a body), a player's on anything else.
    static float AdjustDamageToPlayer(float fDamage, ZT_ActiveItem const* pxItem, bool bCarryingBody);
    static float AdjustDamageToNonPlayer(float fDamage, ZT_ActiveItem const* pxItem);

    // The server's check of a bullet instance a client sent for its own
    // item: it comes from the machine of the player owning rxServerSystem,
    // the server copy holds the item with a round to spend (when it spends
    // one), and the node lies within the firearm's range of the owner.
    // False (a console line) otherwise; nothing is changed either way.
    bool IsAcceptableFromClient(ZT_Equipment_System const& rxServerSystem, unsigned int uSenderMachine,
                                unsigned int uOwnerMachine, Tolva_Vector_3 const& rxOwnerPosition) const;
    // The server's copy of a player's firearm replaying the player's shot:
    // the instance is the shot's consequences here (knowledge, damage, the
    // round spent) once IsAcceptableFromClient passes it (the batch's
    // machine was checked where the message arrived). False, nothing
    // processed, for a holder that is not a server copy or a refused node.
    bool ProcessFromClient(ZT_ActiveItem_Holder& rxHolder);

    // Counts since start (the world report's shot line): hits sent to
    // entities, killing shots among them.
    static unsigned int GetNumEntityHits() { return s_uEntityHits; }
    static unsigned int GetNumKillingShots() { return s_uKillingShots; }
    static void Test_Reset()
    {
        s_uEntityHits = 0;
        s_uKillingShots = 0;
    }

    Data m_xData;

protected:
    unsigned char* Body() override { return reinterpret_cast<unsigned char*>(&m_xData); }

private:
    ZT_ActiveType_Firearm const* FirearmType() const;
    ZT_AmmoType const* AmmoType() const;
    // The head of every record this instance sends: damage type, item type,
    // attacker (the owner), player owned, ticket.
    template <class TRecord>
    void FillHead(TRecord& rxRecord, unsigned int uDamageType) const;
    void FillHitRequest(ZT_EntityDamage_RequestVictim& rxRequest, unsigned int uDamageType, float fDamage,
                        ZT_ActiveType_Firearm const& rxType, ZT_AmmoType const& rxAmmo) const;
    // The impact delay of player shots; 0 for other shooters.
    float PlayerDelay(float fDelay) const { return IsPlayerOwned() ? fDelay : 0.0f; }
    int Attachment() const { return static_cast<int>(m_xData.m_uAttachmentID); }

    static inline unsigned int s_uEntityHits = 0;
    static inline unsigned int s_uKillingShots = 0;
};

// A projectile launch or a throw's release.
class ZT_ItemInstance_Projectile final : public ZT_ItemInstance
{
    friend class ZT_ItemInstance; // the block copies reach the body without a virtual call

public:
    static constexpr unsigned int kuMessageLength = 116;
    struct Data
    {
        Tolva_Vector_3 m_xAimDirection;
        Tolva_Vector_3 m_xSecondDirection;
        Tolva_Vector_3 m_xLaunchPosition;
        Tolva_Vector_3 m_xLaunchVelocity;
        Tolva_Quat m_xLaunchOrientation;
        unsigned int m_uProjectileType = 0;
        Tolva_Vector_3 m_xSpawnPosition;
        Tolva_Quat m_xSpawnOrientation;
        unsigned char m_ucThrowRelease = 0;
        unsigned char m_aucPadding[3] = {}; // sent: the block's last three bytes
    };
    static ZT_ItemInstance_Projectile* Create();
    unsigned int MessageLength() const override { return kuMessageLength; }
    void PackData(Tolva_BitPacker& rxPacker) const override;
    bool UnpackData(Tolva_BitUnpacker& rxUnpacker) override;
    ZT_EINSTANCETYPE InstanceType() const override { return ZT_INSTANCETYPE_PROJECTILE; }
    unsigned int SyncType() const override { return SYNC_SERVER_MASTER | SYNC_CLIENT_MASTER | SYNC_SERVER_SLAVE; }
    // Sending: the launch from the item (aim, spread, gravity and apex, the
    // spawn values, the AI's target, the projectile type).
    void ReadFromActiveItem(ZT_ActiveItem& rxItem, bool bSending) override;
    // On the server the projectile is created (true when one was made; a
    // launcher's start pulled back to what blocks it, a player's projectile
    // swept out from the eyes) and the item spends a round or is used up; a
    // master client's firearm spends a round and the use is reported.
    bool DoProcess() override;
    // Null: the default.
    static void SetNeighbours(ZT_ItemInstance_Projectile_Neighbours const* pxNeighbours);
    Data m_xData;

protected:
    unsigned char* Body() override { return reinterpret_cast<unsigned char*>(&m_xData); }
    void NormaliseBody() override { m_xData.m_ucThrowRelease = m_xData.m_ucThrowRelease != 0; }
};

// A finished reload.
class ZT_ItemInstance_Reload final : public ZT_ItemInstance
{
    friend class ZT_ItemInstance; // the block copies reach the body without a virtual call

public:
    static constexpr unsigned int kuMessageLength = 20;
    struct Data
    {
        unsigned char m_ucEmptyMagazineFirst = 0;
        unsigned char m_aucPadding[3] = {};
    };
    static ZT_ItemInstance_Reload* Create();
    unsigned int MessageLength() const override { return kuMessageLength; }
    ZT_EINSTANCETYPE InstanceType() const override { return ZT_INSTANCETYPE_RELOAD; }
    // The server applies a client's reload to its copy of the firearm
    // (ZT_ActiveItem_Firearm::ApplyReloadInstance; rifles to vehicle guns
    // and launchers only); the master's own reload already moved its rounds.
    bool DoProcess() override;
    Data m_xData;

protected:
    unsigned char* Body() override { return reinterpret_cast<unsigned char*>(&m_xData); }
    void NormaliseBody() override { m_xData.m_ucEmptyMagazineFirst = m_xData.m_ucEmptyMagazineFirst != 0; }
};

// A trap or mine placed.
class ZT_ItemInstance_Placement final : public ZT_ItemInstance
{
    friend class ZT_ItemInstance; // the block copies reach the body without a virtual call

public:
    static constexpr unsigned int kuMessageLength = 73;
    struct Data
    {
        Tolva_Vector_3 m_xPosition;
        Tolva_Quat m_xOrientation;
        Tolva_Vector_3 m_xWireEndPosition;
        Tolva_Quat m_xWireEndOrientation;
        unsigned char m_ucChainedTripwire = 0;
    };
    static ZT_ItemInstance_Placement* Create();
    unsigned int MessageLength() const override { return kuMessageLength; }
    void PackData(Tolva_BitPacker& rxPacker) const override;
    bool UnpackData(Tolva_BitUnpacker& rxUnpacker) override;
    ZT_EINSTANCETYPE InstanceType() const override { return ZT_INSTANCETYPE_PLACEMENT; }
    // The server places the trap of a landmine, tripwire mine, flint and
    // tinder, S-mine or dynamite (ZT_ItemInstance_Placement_Process.cpp):
    // both ends set down on the ground below them, the trap made (chained
    // to the owner's last trap while that one waits for its next part), the
    // item used up; a tripwire mine whose ends meet, or that sits at the
    // origin, places nothing (false), and so does a place or turn that is
    // not finite. A master client reports the use.
    bool DoProcess() override;
    // The point set down on the environment or a container up to 10 units
    // below a point 1 unit above it, standing on the hit's normal with its
    // forward kept; false (nothing changed) without a hit.
    bool AdjustPlacement(Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) const;
    // Null puts the default back; the object is not owned.
    static void SetNeighbours(ZT_ItemInstance_Placement_Neighbours const* pxNeighbours);
    Data m_xData;

protected:
    unsigned char* Body() override { return reinterpret_cast<unsigned char*>(&m_xData); }
    void NormaliseBody() override { m_xData.m_ucChainedTripwire = m_xData.m_ucChainedTripwire != 0; }
};

// A medical item used.
class ZT_ItemInstance_Health final : public ZT_ItemInstance
{
    friend class ZT_ItemInstance; // the block copies reach the body without a virtual call

public:
    static constexpr unsigned int kuMessageLength = 20;
    static constexpr unsigned short kusMsgHeal = 0x80A8;
    static ZT_ItemInstance_Health* Create();
    // Installs what the processing asks of the world (null: the default,
    // ZT_ItemInstance_Use_Neighbours.h).
    static void SetNeighbours(ZT_ItemInstance_Health_Neighbours const* pxNeighbours);
    unsigned int MessageLength() const override { return kuMessageLength; }
    ZT_EINSTANCETYPE InstanceType() const override { return ZT_INSTANCETYPE_HEALTH; }
    // Player-owned medical items only. The server heals an owner below its
    // maximum (or any owner when the type is usable at full health) while
    // the item is still carried, and uses the item up in every case; the
    // master client lowers the owner's heart rate under the same test.
    bool DoProcess() override;
    unsigned char m_aucPadding[4] = {};

protected:
    unsigned char* Body() override { return m_aucPadding; }
};

// A sound-making item used, or a firearm's item sound.
class ZT_ItemInstance_Sound final : public ZT_ItemInstance
{
    friend class ZT_ItemInstance; // the block copies reach the body without a virtual call

public:
    static constexpr unsigned int kuMessageLength = 24;
    struct Data
    {
        unsigned char m_ucFirearmSound = 0;
        unsigned char m_aucPadding[3] = {};
        unsigned int m_uSoundEvent = 0;
    };
    // The AI sound kind an alerting item's use registers (radius 1).
    static constexpr unsigned int kuAlertSoundKind = 0x10013u;
    static ZT_ItemInstance_Sound* Create();
    // Installs what the processing asks of the world (null: the default,
    // ZT_ItemInstance_Use_Neighbours.h).
    static void SetNeighbours(ZT_ItemInstance_Sound_Neighbours const* pxNeighbours);
    unsigned int MessageLength() const override { return kuMessageLength; }
    void PackData(Tolva_BitPacker& rxPacker) const override;
    bool UnpackData(Tolva_BitUnpacker& rxUnpacker) override;
    ZT_EINSTANCETYPE InstanceType() const override { return ZT_INSTANCETYPE_SOUND; }
    unsigned int SyncType() const override { return SYNC_CLIENT_MASTER | SYNC_SERVER_SLAVE | SYNC_SERVER_RELAY; }
    // The server, for an item sound of a soundable type with the owner's
    // actor: an alerting type registers kuAlertSoundKind at the owner and
    // the owner speaks the type's line; then the use is reported. A client
    // plays a firearm sound's event at the owner. Nothing otherwise.
    bool DoProcess() override;
    Data m_xData;

protected:
    unsigned char* Body() override { return reinterpret_cast<unsigned char*>(&m_xData); }
    void NormaliseBody() override { m_xData.m_ucFirearmSound = m_xData.m_ucFirearmSound != 0; }
};

// A firearm's ammunition type switched.
class ZT_ItemInstance_AmmoChange final : public ZT_ItemInstance
{
    friend class ZT_ItemInstance; // the block copies reach the body without a virtual call

public:
    static constexpr unsigned int kuMessageLength = 36;
    struct Data
    {
        // Block offsets 16, 20, 24 and 28; the rest of the block is zero.
        unsigned int m_uAmmoIndex = 0;
        unsigned int m_uMagazineRounds = 0;
        unsigned int m_uSecondaryUsageMode = 0;
        unsigned char m_ucKeepMagazineCount = 0;
        unsigned char m_aucPadding[7] = {};
    };
    static ZT_ItemInstance_AmmoChange* Create();
    unsigned int MessageLength() const override { return kuMessageLength; }
    void PackData(Tolva_BitPacker& rxPacker) const override;
    bool UnpackData(Tolva_BitUnpacker& rxUnpacker) override;
    ZT_EINSTANCETYPE InstanceType() const override { return ZT_INSTANCETYPE_AMMOCHANGE; }
    unsigned int SyncType() const override { return SYNC_SERVER_MASTER | SYNC_CLIENT_MASTER | SYNC_SERVER_SLAVE | SYNC_SERVER_RELAY; }
    // Every side applies the change (ZT_ActiveItem_Firearm::
    // ApplyAmmoChangeInstance); an index past the item's ammunition types
    // is refused (false, a console line).
    bool DoProcess() override;
    Data m_xData;

protected:
    unsigned char* Body() override { return reinterpret_cast<unsigned char*>(&m_xData); }
    void NormaliseBody() override { m_xData.m_ucKeepMagazineCount = m_xData.m_ucKeepMagazineCount != 0; }
};
