#pragma once
// ZT_ServerEntity_Pickup (class 0x005C): the authoritative half of whatever a
// character picks up from the world: ammunition, weapons, items,
// collectibles, multiplayer flags and supply pouches, besides static props
// and effect markers, which nobody collects. It is the game physical object
// (health, damage, records) and the engine pickup object (hidden and
// dropped state, respawn and removal countdowns, spawn pose) in one; the
// engine physical object beneath both is shared.
//
// Pickups made at run time (Create) count against a cap of 32 dropped
// pickups (flags and effect markers never count): the 33rd first evicts the
// one whose age times the distance to the nearest player (capped at 200) is
// largest. Quantities may be rolled between two blueprint bounds; a weapon's
// item type is its base hash XOR each upgrade hash. A dropped flag goes home
// after its return time, except in touch-the-flag. A detonable pickup blows
// up when its health runs out; shot, it stays as a spent husk thrown by the
// blast.
//
// Activity: each pickup refreshes one of four player slots every 30 frames
// (its own frame within the cycle); it is active while a player's actor is
// within 40 of it.
//
// Messages: 0x8138 supply-pouch contents, 0x8146 zero quantity (both
// forwarded to the clients); the layouts are in ZT_Pickup_Messages.h. A
// payload shorter than its layout, or a count past the bytes or past 20, is
// refused with a console line. Client update: message 168, 76 bytes.
//
// Save record, version 14: u32 14, the engine pickup object's record, the
// game physical object's record, u32 ammunition type, item type, kind,
// quantity, dropper guid, f32 spawn time, u32 presentation hashes 1 and 2,
// i32 collectible index and type, bool collectible always shown, f32 respawn
// time, i32 spawn limit, u32 saved word, f32 highlight distance and
// adversarial highlight distance. Versions 0 to 13 are read too; a newer
// record stops after its version word.
//
// Threads: main thread (IsEntityActive is read by the entity system's
// update); table walks raise the tables' reader counts.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_Pickup_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PickupObject.h"

#include <vector>

class ZT_ItemType;

// What pickups ask of the world (tests install their own; null restores the
// default, which reads the real player infos, actors, game mode and
// entities).
class ZT_Pickup_Neighbours
{
public:
    virtual ~ZT_Pickup_Neighbours() = default;
    // The distance from xAt to the nearest player's actor, at most fCap.
    virtual float NearestPlayerDistance(Tolva_Vector_3 const& xAt, float fCap) const;
    // The actor of the i-th player-info entity (in table order) and its
    // place; false when there is no such player or actor.
    virtual unsigned int PlayerCount() const;
    virtual bool PlayerActorPosition(unsigned int uIndex, Tolva_Vector_3& rxOut) const;
    virtual unsigned int GameMode() const;
    virtual bool FlagStartPosition(unsigned int uTeam, Tolva_Vector_3& rxOut) const;
    virtual float TeamFlagValue(unsigned int uTeam) const;
    // Whether the attacker is a multi-damage volume (class 0x0020).
    virtual bool IsMultiDamageVolume(unsigned int uGuid) const;
    // The attacker's client-side game container type (~0: not a container).
    virtual unsigned int ContainerType(unsigned int uGuid) const;
    // Whether the box (local extents) at that pose meets no object but the
    // body of that handle.
    virtual bool IsVolumeFree(Tolva_Vector_3 const& xMin, Tolva_Vector_3 const& xMax, Tolva_Vector_3 const& xPosition,
                              Tolva_Matrix_3x3 const& xOrientation, int iIgnoredBody) const;
};

class ZT_ServerEntity_Pickup : public ZT_ServerEntity_PhysicalObject, public Tolva_ServerEntity_PickupObject
{
public:
    static constexpr unsigned short kusClassID = Tolva_ServerEntity_PickupObject::kusClassID; // 0x005C
    static constexpr unsigned int kuRecordVersion = 14;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuMaxDropped = 32;
    static constexpr float kfEvictionDistanceCap = 200.0f;
    static constexpr int kiFrameCycle = 30;
    static constexpr unsigned int kuActivitySlots = 4;
    static constexpr float kfActivityRangeSqd = 1600.0f;
    static constexpr unsigned int kuFlagBlueprintHash = 0x0030FF6Cu;
    static constexpr unsigned int kuTouchTheFlagMode = 12;
    static constexpr unsigned int kuTeamNone = 2;
    static constexpr unsigned int kuDetonatingContainerType = 12;
    static constexpr unsigned int kuMaxPouchEntries = ZT_Pickup_PouchContents::kuMaxEntries;
    static constexpr unsigned short kusMsgPouchContents = ZT_Pickup_PouchContents::kusMsgID;
    static constexpr unsigned short kusMsgZeroQuantity = ZT_Pickup_ZeroQuantity::kusMsgID;
    static constexpr unsigned short kusMsgRequestUpdate = 28;
    static constexpr unsigned short kusMsgDamageVictim = 0x80AC;
    static constexpr unsigned short kusMsgDamageVictimOther = 0x80AD;

    enum EKind : unsigned int
    {
        KIND_NONE = 0,
        KIND_AMMO = 1,
        KIND_WEAPON = 2,
        KIND_ITEM = 3,
        KIND_STATIC_PROP = 4,
        KIND_COLLECTIBLE = 5,
        KIND_FLAG = 6,
        KIND_EFFECT_MARKER = 7,
        KIND_SUPPLY_POUCH = 8,
    };
    // State bits.
    static constexpr unsigned char kucCreated = 1u << 0;
    static constexpr unsigned char kucTransient = 1u << 1;
    static constexpr unsigned char kucManualPickup = 1u << 2;
    static constexpr unsigned char kucFlagAtHome = 1u << 3;
    static constexpr unsigned int kuTeamShift = 4;
    static constexpr unsigned char kucTeamMask = 0x70;

    // Blueprint parameters.
    static constexpr unsigned int kuParamKind = 0xC689FBB6u;
    static constexpr unsigned int kuParamQuantity = 0xB368648Bu;
    static constexpr unsigned int kuParamItemType = 0x86DFF4E0u;
    static constexpr unsigned int kuParamWeaponBase = 0x9AB887F7u;
    static constexpr unsigned int kuParamWeaponUpgrades = 0x54DAA992u;
    static constexpr unsigned int kuParamAmmoType = 0xA2AC3708u; // "AmmoType"
    static constexpr unsigned int kuParamCollectibleType = 0x8C6FE5B6u;
    static constexpr unsigned int kauParamPresentation[4] = {0x0AA2EC13u, 0x98322A24u, 0xB53A9ACEu, 0x7965491Au};
    static constexpr unsigned int kuParamManualPickup = 0x15F3C80Fu;
    static constexpr unsigned int kuParamFlagReturnTime = 0x7DBD2A85u;
    static constexpr unsigned int kuParamMass = 0x003306F4u;
    static constexpr unsigned int kuParamHighlight = 0x2580CBF5u;
    static constexpr unsigned int kuParamAdversarialHighlight = 0x2580CB3Bu;
    static constexpr unsigned int kuParamRollLower = 0xD79E6671u;
    static constexpr unsigned int kuParamRollUpper = 0x4446AF1Fu;
    static constexpr unsigned int kuParamCollisionProxy = 0xED23327Cu;

    explicit ZT_ServerEntity_Pickup(unsigned int uGuid);
    ~ZT_ServerEntity_Pickup() override;

    // The factory for class 0x005C (level data, saves): constructs only.
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // A pickup made at run time; null (nothing else done) when no pickup
    // blueprint of that hash (or an upgrade's replacement) exists. A
    // negative quantity is rolled from the blueprint.
    static ZT_ServerEntity_Pickup* Create(unsigned int uGuid, Tolva_Vector_3 const& xPosition, Tolva_Matrix_3x3 const& xOrientation,
                                          Tolva_Vector_3 const& xLinearVelocity, Tolva_Vector_3 const& xAngularVelocity,
                                          unsigned int uBlueprintHash, int iQuantity, unsigned int uTeam, bool bTransient,
                                          bool bKeepPhysics, unsigned int uDropperGuid, unsigned int uAmmoTypeHash,
                                          unsigned int uItemTypeHash);
    static ZT_ServerEntity_Pickup* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    // The live pickups' tables, read-only: each pickup joins and leaves them
    // itself as it is made and destroyed, so there is nothing to reset.
    static Tolva_EntityHashTable<ZT_ServerEntity_Pickup> const& GetList() { return s_xList; }
    static Tolva_EntityHashTable<ZT_ServerEntity_Pickup> const& GetDroppedList() { return s_xDroppedList; }
    static Tolva_EntityHashTable<ZT_ServerEntity_Pickup> const& GetFlagList() { return s_xFlagList; }
    static void SetNeighbours(ZT_Pickup_Neighbours const* pxNeighbours);
    static ZT_Pickup_Neighbours const& Neighbours();

    // Evicts the dropped pickup with the highest age x nearest-player
    // distance above 0 (none running its removal countdown).
    static void DestroyLowestPriorityPickup();
    static void CleanupAllDroppedPickups();
    static bool DoesCollectibleExists(int iCollectibleIndex, int iCollectibleType, unsigned int uIgnoredGuid);
    static void AddCmdsAndVars() {}
    // L + (r >> 1) mod max(max(U, L) - L + 1, 1), r the shared generator's next value.
    static int RollQuantity(unsigned int uLower, unsigned int uUpper);
    // The weapon variant a blueprint names: its base hash XOR each upgrade hash.
    static unsigned int WeaponVariantHash(Tolva_Blueprint const& rxBlueprint);
    // The throw a shot husk takes from a blast at xBlastCentre: 12 x (0.8 to
    // 1.2, drawn from the shared generator) along the way from the blast
    // (lifted by 0.6, up being -y; straight up when that way has no length).
    static Tolva_Vector_3 HuskImpulse(Tolva_Vector_3 const& xAt, Tolva_Vector_3 const& xBlastCentre);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool TakeDamageExtended(ZT_EntityDamage_RequestVictim const& rxRequest, bool bForceFatal, bool bUnused) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void Update() override;
    void PostLoadInitialise() override;
    // A pickup read from a checkpoint, whose load runs no post-load pass: a
    // loose pickup's body reports its impacts with the environment and
    // meets no polygons of flag 0x200 again, as the post-load step sets it.
    void ResumeAfterCheckpointLoad();
    void OnApplyDamage(ZT_EntityDamage_ApplyToEntity const& rxDamage) override;
    void OnOutOfWorld() override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    bool CanBeSavedToChunk() const override;
    bool IsEntityActive() const override;
    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override
    {
        return Tolva_ServerEntity_PickupObject::IsBaseOrDerivativeOf(usClassID);
    }
    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override;

    bool IsCollectibleValid() const { return m_iCollectibleIndex >= 0 && m_iCollectibleType < 9; }
    bool IsObjectVisible() const { return (GetPhysicalObjectFlags() & 0x40u) == 0; }
    void SendZeroAmmoQuantityMessage() const;
    // Blows the pickup up with that item type's blast (nothing without one).
    void Explode(ZT_ItemType const* pxItemType, ZT_EntityDamage_ApplyToEntity const& rxDamage, bool bShot);
    // Sends a flag home (its team's start place), clearing its holder.
    void ReturnFlagHome();

    unsigned int GetKind() const { return m_uKind; }
    unsigned int GetAmmoTypeHash() const { return m_uAmmoTypeHash; }
    unsigned int GetItemTypeHash() const { return m_uItemTypeHash; }
    int GetCollectibleType() const { return m_iCollectibleType; }
    int GetCollectibleIndex() const { return m_iCollectibleIndex; }
    bool IsCollectibleAlwaysShown() const { return m_bCollectibleAlwaysShown; }
    int GetPickupQuantity() const { return m_iQuantity; }
    unsigned int GetDropperGuid() const { return m_uDropperGuid; }
    unsigned int GetFlagHolderGuid() const { return m_uFlagHolderGuid; }
    void SetFlagHolderGuid(unsigned int uGuid) { m_uFlagHolderGuid = uGuid; }
    float GetFlagReturnTime() const { return m_fFlagReturnTime; }
    unsigned int GetPresentationHash(unsigned int u) const { return u < 4 ? m_auPresentation[u] : 0u; }
    float GetHighlightDistance() const { return m_fHighlightDistance; }
    float GetAdversarialHighlightDistance() const { return m_fAdversarialHighlightDistance; }
    float GetSpawnTime() const { return m_fSpawnTime; }
    void SetSpawnTime(float f) { m_fSpawnTime = f; }
    unsigned char GetStateBits() const { return m_ucState; }
    bool IsTransient() const { return (m_ucState & kucTransient) != 0; }
    bool IsFlagAtHome() const { return (m_ucState & kucFlagAtHome) != 0; }
    unsigned int GetTeam() const { return (m_ucState & kucTeamMask) >> kuTeamShift; }
    int GetFrameCycleOffset() const { return m_iFrameCycleOffset; }
    bool IsPlayerSlotActive(unsigned int u) const { return u < kuActivitySlots && m_abActive[u]; }
    std::vector<ZT_Pickup_PouchEntry> const& GetPouchContents() const { return m_axPouch; }
    // The pouch's entries for a collector marking them taken.
    std::vector<ZT_Pickup_PouchEntry>& GetPouchContents() { return m_axPouch; }
    // A flag's at-home bit (sent home by a player, or taken from its base).
    void SetFlagAtHome(bool bAtHome)
    {
        SetStateBit(kucFlagAtHome, bAtHome);
        RequestClientUpdate();
    }
    unsigned int GetSavedWord() const { return m_uSavedWord; }

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_Pickup> s_xList;
    static Tolva_EntityHashTable<ZT_ServerEntity_Pickup> s_xDroppedList;
    static Tolva_EntityHashTable<ZT_ServerEntity_Pickup> s_xFlagList;
    static int s_iFrameCycleInit;

    void SetStateBit(unsigned char ucBit, bool bOn) { m_ucState = bOn ? (m_ucState | ucBit) : (m_ucState & ~ucBit); }
    void SetTeam(unsigned int uTeam)
    {
        m_ucState = static_cast<unsigned char>((m_ucState & ~kucTeamMask) | ((uTeam << kuTeamShift) & kucTeamMask));
    }
    void InitialisePickupFields(Tolva_Blueprint const& rxBlueprint);
    void PlaceFlagBody();
    void UpdateFlagReturn();
    void RefreshActivity(unsigned int uFrame) const;
    void HandlePouchContents(Tolva_Message const& rxMessage);
    void HandleZeroQuantity(Tolva_Message const& rxMessage);
    void ForwardToClients(Tolva_Message const& rxMessage) const;
    void ThrowHusk(Tolva_Vector_3 const& xBlastCentre);
    ZT_ItemType const* GoverningItemType(unsigned int uDamageItemHash) const;
    bool ReadOwnFields(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);

    unsigned int m_uKind = KIND_NONE;
    unsigned int m_uAmmoTypeHash = 0;
    unsigned int m_uItemTypeHash = 0;
    int m_iCollectibleType = -1;
    int m_iCollectibleIndex = -1;
    bool m_bCollectibleAlwaysShown = false;
    int m_iQuantity = 0;
    unsigned int m_uDropperGuid = kuNoGuid;
    unsigned int m_uFlagHolderGuid = kuNoGuid;
    float m_fFlagReturnTime = 0.0f;
    unsigned int m_auPresentation[4] = {0, 0, 0, 0};
    float m_fHighlightDistance = 30.0f;
    float m_fAdversarialHighlightDistance = 30.0f;
    float m_fSpawnTime = 0.0f;
    unsigned char m_ucState = 0;
    mutable bool m_abActive[kuActivitySlots] = {true, true, true, true};
    mutable bool m_bActivityStarted = false;
    mutable unsigned int m_uFirstActivityFrame = 0;
    int m_iFrameCycleOffset = 0;
    unsigned int m_uSavedWord = 0;
    std::vector<ZT_Pickup_PouchEntry> m_axPouch; // front first
};
