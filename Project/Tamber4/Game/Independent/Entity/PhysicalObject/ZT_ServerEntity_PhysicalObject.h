#pragma once
// ZT_ServerEntity_PhysicalObject: the authoritative half of every game
// physical object (props, pickups, traps, turrets, animals, vehicles,
// actors derive from it), serving the engine's class 0x0002 in its place.
// Over the engine object it keeps an inventory and up to two equipment
// interfaces, surface, collision-effect and allegiance hashes, the players
// that tagged it, the local player's focus on it, a bullet-camera override,
// motion cached for when it has no body, its save record, its client create
// stream, its messages, a designer teleport and explosion impulses. Its
// client half has the same guid.
//
// Life: constructed (joins s_xList; the blueprint type is "PhysicalObject")
// -> InitialiseFromBlueprint (or ReadFromChunkStream and PostLoadInitialise
// from a save) -> Update / ThreadedUpdate each frame; OnOutOfWorld (below the
// kill plane) or the engine's death (MakeDead) -> PreDestructionShutdown ->
// destroyed (leaves s_xList, the player infos forget it).
//
// Kill plane: the world's up is (0, -1, 0), so an object whose Y is greater
// than ZT_Settings::s_fPhysicsObjectOutOfWorldKillCoordMP_Y (50) has fallen
// out of the world. Players are tested every frame, other objects only while
// their body is awake.
//
// Save record, version 25 (versions 0 to 24 read): u32 25, the engine
// object's record, u32 status bits, u32 sync bits, u32 collision effect,
// surface type, allegiance, bullet-camera override, killer, bool inventory
// (its record), u32 equipment count (0 to 2), per interface bool exists (its
// record), f32 focus, 5 x u32 carried hashes, 2 x bool carried flags, bool
// tag saved (u32 guid, bool tagged, auto, shoot: the lowest guid's entry, only
// when it is tagged), bool focused, then (version 25) bool local tag (u32
// state, u32 requested state, f32 remaining time, f32 intro time left: the
// local player's tag on the object, ZT_Tag_SavedState, which the client
// half a load builds gives the tag it makes again; states above 3 or times
// out of range refused). A record cut short or damaged changes nothing of
// the game's fields (a console line); a newer record is not read.
//
// Client create stream: a u32 byte count then the bit-packed fields that
// WriteCreateData writes (at most kuCreateStreamBytes bytes).
//
// Threads: main thread; ThreadedUpdate on the entity system's workers (it
// touches only the engine object and the equipment interfaces).
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_PhysicalObject_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Tag_SavedState.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

class Tolva_BitPacker;
class ZT_ServerEntity_Actor;
class ZT_EntityDamage_ApplyToEntity;
class ZT_EntityDamage_RequestVictim;
struct ZT_ComputeDamageResults;

class ZT_ServerEntity_PhysicalObject : public virtual Tolva_ServerEntity_PhysicalObject
{
public:
    static constexpr unsigned int kuRecordVersion = 25;
    static constexpr unsigned int kuBlueprintTypeHash = 0x350046D6u; // "PhysicalObject"
    static constexpr unsigned int kuMaxEquipment = 2;
    static constexpr unsigned int kuCreateStreamBytes = 464;
    static constexpr unsigned int kuDefaultAllegiance = 0x6DEE1DC7u;
    static constexpr unsigned char kucEnemyTypeNone = 255;
    static constexpr unsigned int kuTagReserve = 8;

    // Status bits.
    static constexpr unsigned int kuStatusBodyWasActive = 1u << 0;
    static constexpr unsigned int kuStatusKillerFlag = 1u << 1;
    static constexpr unsigned int kuStatusAIIncapacitated = 1u << 2;
    // Sync bits.
    static constexpr unsigned int kuSyncFromSaveBuffer = 1u << 0;

    // Blueprint parameters.
    static constexpr unsigned int kuParamSurfaceType = 0xAC705D67u;
    static constexpr unsigned int kuParamCollisionEffect = 0xA3D05343u;
    static constexpr unsigned int kuParamAllegiance = 0x843F8D15u;
    static constexpr unsigned int kuParamEquipmentCount = 0xC3A699F2u;
    static constexpr unsigned int kuParamLoadout = 0x1410F8A8u;
    static constexpr unsigned int kuParamMaxHealth = 0x4DB5A07Cu;

    // Properties.
    static constexpr unsigned int kuPropEngineInteger = 0x2CBB9031u;
    static constexpr unsigned int kuPropAutoTagged = 0x4714A576u;
    static constexpr unsigned int kuPropTagged = 0x5AB34A87u;
    static constexpr unsigned int kuPropAlwaysFalse = 0x811C4E2Au;
    static constexpr unsigned int kuPropAllegiance = 0xEAC16F01u;
    static constexpr unsigned int kuPropShotTagged = 0xEDED0F81u;
    static constexpr unsigned int kuAllegianceTypeHash = 0x03B215FEu;

    // Messages.
    static constexpr unsigned short kusMsgSetHealth = 0x8024;
    static constexpr unsigned short kusMsgAutoTag = 0x8025;
    static constexpr unsigned short kusMsgSetBulletCamOverride = 0x8032;
    static constexpr unsigned short kusMsgTagEntity = 0x8068;
    static constexpr unsigned short kusMsgTag = 0x80C3;
    static constexpr unsigned short kusMsgFocusTarget = 0x80C4;
    static constexpr unsigned short kusMsgFocusValue = 0x80C5;
    static constexpr unsigned short kusMsgTagNotify = 0x80C8;
    static constexpr unsigned short kusMsgDesignerTeleport = 0x80E1;
    static constexpr unsigned short kusMsgClientTeleport = 0x80E2;
    static constexpr unsigned int kuTagMessageBytes = 36;
    static constexpr unsigned int kuFocusTargetBytes = 12;
    static constexpr unsigned int kuFocusValueBytes = 16;
    static constexpr unsigned int kuTeleportBytes = 28;
    // Flags byte of the tag message (byte 32).
    static constexpr unsigned char kucTagFlagTagged = 1u << 0;
    static constexpr unsigned char kucTagFlagShoot = 1u << 4;
    static constexpr unsigned char kucTagFlagAuto = 1u << 5;
    // Designer events.
    static constexpr int kiEventTagged = 10000;
    static constexpr int kiEventTagEntity = 10072;

    struct TagStatus
    {
        bool bTagged = false;
        bool bAutoTagged = false;
        bool bShootTagged = false;
    };
    struct TagEntry
    {
        unsigned int uGuid = 999;
        TagStatus xStatus;
    };

    ZT_ServerEntity_PhysicalObject(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ServerEntity_PhysicalObject() override;
    // A new object of class 0x0002 with that guid (null without memory).
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // The live (not destroyed) object of that guid, or null.
    static ZT_ServerEntity_PhysicalObject* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    // Whether the object of that guid holds a copy of its loadout's inventory
    // rather than the master: the front end's rifle (guid 122486) outside
    // play, the shooting range's (101970) in that mode. Both halves ask it;
    // the second form reads the game's state and mode.
    static bool HoldsLoadoutCopy(unsigned int uGuid, bool bPlaying, unsigned int uGameMode);
    static bool HoldsLoadoutCopy(unsigned int uGuid);

    // ---------------------------------------------------------------------
    // Virtual operations, in the order derived kinds know them.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // The damage intake: the client half works out what the hit does, this
    // half applies it (health, death, the result to the clients, the push).
    // False when the request had no effect. The last flag is not used.
    virtual bool TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bUnused);
    // The result of a hit, to the object's client halves.
    virtual void SendDamageMessageToClient(ZT_EntityDamage_ApplyToEntity const& rxResult, bool bKilled);
    virtual void RegisterDamageAsKnowledge(ZT_EntityDamage_RequestVictim const&, ZT_ComputeDamageResults const&) {}
    virtual void OnApplyDamage(ZT_EntityDamage_ApplyToEntity const&) {}
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void Update() override;
    void ThreadedUpdate() override;
    // The engine object's stages, and the game's own line with stage 0.
    void PrefetchForUpdate(unsigned int uStage) const override;
    void MakeCreateMessage(unsigned int uMachine, bool bFlagged) override;
    void TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation, bool bTellClient) override;
    void SetLinVelocity(Tolva_Vector_3 const& xVelocity) override;
    Tolva_Vector_3 GetVelocity() const override;
    void SetPosition(Tolva_Vector_3 const& xPosition) override;
    Tolva_Vector_3 GetPosition() const override;
    virtual Tolva_Vector_3 GetPreviousPosition() const { return m_xPreviousPosition; }
    void SetOrientation(Tolva_Matrix_3x3 const& xOrientation) override;
    Tolva_Matrix_3x3 GetOrientation() const override;
    // GetPosition, GetOrientation and GetVelocity as this class answers
    // them, the body found once.
    void GetPoseAndVelocity(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation, Tolva_Vector_3& rxVelocity) const;
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    bool LOSTest(Tolva_LOS_InputData const* pxInput, Tolva_LOS_OutputData* pxOutput) const override;
    virtual float GetTimeProbablyKilled() const { return -1.0f; }
    virtual void SetTimeProbablyKilled(float) {}
    virtual bool IsADeadBody() const { return false; }
    virtual unsigned int GetSurfaceTypeHash() const { return m_uSurfaceTypeHash; }
    virtual unsigned int GetCFXHash() const { return m_uCFXHash; }
    virtual void SetSurfaceTypeHash(unsigned int uHash) { m_uSurfaceTypeHash = uHash; }
    virtual void SetCFXHash(unsigned int uHash) { m_uCFXHash = uHash; }
    virtual unsigned int GetAllegianceID() const { return m_uAllegiance; }
    void SetAllegiance(unsigned int uAllegiance) { m_uAllegiance = uAllegiance; }
    virtual bool IsInTraversal() const { return false; }
    virtual bool IsInTraversalType(int) const { return false; }
    // Whether the engine health is above 0.
    virtual bool ShouldUpdateEquipment() const { return GetHealth() > 0.0f; }
    virtual bool SupportsDualWeapon() const { return m_uEquipmentCount > 1; }
    // An explosion's force: its damage through the intake (see
    // ApplyExplosionImpulse).
    void OnApplyLinearImpulseFromMsg(Tolva_Vector_3 const& xPosition, Tolva_Vector_3 const& xDirection, ApplyForceMsg_ImpulseData const& rxData,
                                     unsigned int uContainerGuid) override;
    // The bounding sphere.
    virtual bool GetExplosionHitPosition(Tolva_Vector_3& rxCentre, float& rfRadius) const { return GetBoundingSphere(rxCentre, rfRadius); }
    void PostLoadInitialise() override;
    void PostSpawnInitialise(unsigned int, unsigned int) override {}
    void PreDestructionShutdown() override;
    virtual bool GetShouldIgnoreUnstowFlag() const { return false; }
    virtual bool IsPlayer() const { return false; }
    virtual bool IsAIActor() const { return false; }
    virtual ZT_ServerEntity_Actor* GetAIActor() const { return nullptr; }
    virtual Tolva_Vector_3 GetAimDirection(unsigned int) const { return Tolva_Vector_3(0.0f, 0.0f, 0.0f); }
    virtual bool IsHostileToPlayer(bool) const { return false; }
    // Teleports to the pose (quaternion x, y, z, w) and sends it to the
    // client halves (0x80E2).
    virtual void TeleportByStaticMessage(Tolva_Vector_3 const& xPosition, Tolva_Quat const& xRotation);
    virtual bool IsInvulnerable() const { return false; }
    void OnEntityActivate() override;
    void OnEntityDeactivate() override;
    // An active object read from a checkpoint: its body ignored or not as
    // its activation sets it. A checkpoint's entities report no first
    // status, so the read body keeps what its making gave it.
    void TakeBodyIgnoreOfActivation();
    void MakeDead() override;
    virtual void BeforeDeath(unsigned int) {}
    // Destruction messages first, then the object and its client halves go.
    virtual void OnOutOfWorld();
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    virtual void InitialiseSkinsFromBlueprint(Tolva_Blueprint const&) {}
    virtual void OnFocusWatchersChange(int) {}

    // ---------------------------------------------------------------------
    // The bit-packed create data (what WriteToClientCreateStream sends after
    // its byte count); the client half reads it in this order.
    void WriteCreateData(Tolva_BitPacker& rxPacker) const;
    void SetBlueprintHashes(unsigned int uTypeHash, unsigned int uBlueprintHash) { SetBlueprint(uTypeHash, uBlueprintHash); }
    // True when the damage was taken (the explosion's request went to the
    // intake); false without a hit position or an attachment to take it.
    bool ApplyExplosionImpulse(Tolva_Vector_3 const& xPosition, Tolva_Vector_3 const& xDirection, ApplyForceMsg_ImpulseData const& rxData,
                               unsigned int uContainerGuid);

    // ---------------------------------------------------------------------
    // Tags (one entry per tagging player, kept in guid order).
    bool HasBeenTagged() const;
    bool HasBeenAutoTagged() const;
    bool HasBeenShotTagged() const;
    bool IsTaggedBy(unsigned int uPlayerGuid) const;
    void SetIsTagged(unsigned int uPlayerGuid, bool bFlag);
    void SetIsAutoTagged(unsigned int uPlayerGuid, bool bFlag);
    void SetIsShootTagged(unsigned int uPlayerGuid, bool bFlag);
    void RemoveTagOwner(unsigned int uPlayerGuid);
    unsigned int GetNumTags() const { return m_xTags.GetCount(); }
    TagEntry const* GetTags() const { return m_xTags.GetData(); }

    // ---------------------------------------------------------------------
    // Focus, equipment, bounds.
    void UpdateFocusInfo();
    void NotifyEquipmentOfDeletion(void const* pxActiveItem);
    Tolva_Vector_3 GetCentreOfMass() const;
    bool GetAABB(Tolva_Bounding_Box& rxBox) const;
    bool GetBoundingSphere(Tolva_Vector_3& rxCentre, float& rfRadius) const;
    bool GetWorldSpaceMarkerPoint(unsigned int uMarkerHash, Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;

    // ---------------------------------------------------------------------
    // Fields.
    ZT_Inventory_Interface& GetInventory() { return m_xInventory; }
    ZT_Inventory_Interface const& GetInventory() const { return m_xInventory; }
    ZT_Equipment_Interface const& GetEquipment(unsigned int uIndex) const { return m_axEquipment[uIndex < kuMaxEquipment ? uIndex : 0]; }
    ZT_Equipment_Interface& GetEquipment(unsigned int uIndex) { return m_axEquipment[uIndex < kuMaxEquipment ? uIndex : 0]; }
    unsigned int GetEquipmentCount() const { return m_uEquipmentCount; }
    unsigned char GetEnemyType() const { return m_ucEnemyType; }
    void SetEnemyType(unsigned char ucType) { m_ucEnemyType = ucType; }
    unsigned int GetInstigator() const { return m_uInstigator; }
    unsigned int GetKiller() const { return m_uKiller; }
    void SetKiller(unsigned int uGuid) { m_uKiller = uGuid; }
    unsigned int GetItemDamager() const { return m_uItemDamager; }
    void SetItemDamager(unsigned int uGuid, unsigned int uAttackID)
    {
        m_uItemDamager = uGuid;
        m_uItemDamageAttackID = uAttackID;
    }
    unsigned int GetItemDamageAttackID() const { return m_uItemDamageAttackID; }
    unsigned int GetBulletCamOverride() const { return m_uBulletCamOverride; }
    void SetBulletCamOverride(unsigned int uHash) { m_uBulletCamOverride = uHash; }
    bool GetCarriedFlag(unsigned int uIndex) const { return uIndex < 2 && m_abCarriedFlags[uIndex]; }
    unsigned int GetCarriedHash(unsigned int uIndex) const { return uIndex < 5 ? m_auCarriedHashes[uIndex] : 0u; }
    float GetFocus() const { return m_fFocus; }
    bool IsFocused() const { return m_bFocused; }
    // The local tag's state a read record held, given once to the client
    // half a load builds (false when none is held).
    bool TakeSavedLocalTag(ZT_Tag_SavedState& rxOut);
    bool HoldsSavedLocalTag() const { return m_bSavedLocalTag; }
    unsigned int GetStatusBits() const { return m_uStatusBits; }
    void SetStatusBits(unsigned int uBits) { m_uStatusBits = uBits; }
    unsigned int GetSyncBits() const { return m_uSyncBits; }

    static Tolva_EntityHashTable<ZT_ServerEntity_PhysicalObject> s_xList;

private:
    struct RecordFields;
    // The record's fields after the engine's, read into rxFields (cut short:
    // false); RecordFields keeps the object unchanged until all arrived.
    bool ReadRecordFields(Tolva_RecordReader& rxIn, unsigned int uVersion, RecordFields& rxFields);
    bool ReadRecordEquipment(Tolva_RecordReader& rxIn, Tolva_Chunk_Stream& rxStream, unsigned int uVersion, RecordFields& rxFields);
    void ApplyRecordFields(RecordFields const& rxFields);
    void WriteCreateEngineFields(Tolva_BitPacker& rxPacker) const;
    void InitialiseLoadout(Tolva_Blueprint const& rxBlueprint);
    void AutoTagIfLastEnemies();
    TagEntry* FindTag(unsigned int uGuid);
    TagEntry const* FindTag(unsigned int uGuid) const;
    // The guid's entry when it has one; otherwise xNew is inserted in guid
    // order and the answer is null.
    TagEntry* FindOrInsertTag(unsigned int uGuid, TagStatus const& xNew);
    // The messages HandleMessage answers in more than a line.
    bool RouteToEquipment(Tolva_Message const* pxMessage);
    bool RouteBitPackedToEquipment(Tolva_Message const* pxMessage);
    bool RouteToAllEquipment(Tolva_Message const* pxMessage);
    void ProcessMessage_AutoTag();
    void ProcessMessage_Tag(Tolva_Message const* pxMessage);
    void ProcessMessage_FocusTarget(Tolva_Message const* pxMessage);
    void ProcessMessage_DesignerTeleport(Tolva_Message const* pxMessage);
    void ProcessMessage_BulletCamOverride(Tolva_Message const* pxMessage);
    void ProcessMessage_SetHealth(Tolva_Message const* pxMessage);
    bool ApplyExplosionToAttachments(Tolva_Vector_3 const& xPosition, Tolva_Vector_3 const& xDirection, ApplyForceMsg_ImpulseData const& rxData);

    // The fields every frame's update reads share one cache line (10,000
    // objects do not fit in the cache): the line starts here, and the
    // object is line-aligned, which also puts the engine object's per-frame
    // fields on one line. Mutable: writing the create stream clears the
    // save-buffer bit.
    alignas(64) mutable unsigned int m_uSyncBits = 0;
    unsigned int m_uEquipmentCount = 0;
    ZT_Inventory_Interface m_xInventory;
    float m_fFocus = 0.0f;
    bool m_bFocused = false;
    ZT_Equipment_Interface m_axEquipment[kuMaxEquipment];
    unsigned char m_ucEnemyType = kucEnemyTypeNone;
    Tolva_Vector_3 m_xCachedVelocity{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xPreviousPosition{0.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xCachedPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xCachedOrientation;
    unsigned int m_uInstigator = 999;
    unsigned int m_uCFXHash = 0;
    unsigned int m_uSurfaceTypeHash = 0;
    unsigned int m_uAllegiance = kuDefaultAllegiance;
    unsigned int m_uKiller = 999;
    unsigned int m_uItemDamager = 999;
    unsigned int m_uItemDamageAttackID = 0;
    unsigned int m_uBulletCamOverride = 0;
    bool m_abCarriedFlags[2] = {false, false};
    Tolva_Collection_Vector<TagEntry> m_xTags;
    unsigned int m_auCarriedHashes[5] = {};
    unsigned int m_uStatusBits = 0;
    bool m_bSavedLocalTag = false;
    ZT_Tag_SavedState m_xSavedLocalTag;
};
