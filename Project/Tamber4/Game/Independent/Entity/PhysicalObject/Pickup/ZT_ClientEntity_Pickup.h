#pragma once
// ZT_ClientEntity_Pickup (class 0x005C): the presenting half of a pickup.
// It keeps what the local player's pickup search reads (kind, ammunition
// and item, quantity, collectible identity, the supply pouch's contents),
// hides collectibles the profile has already found, keeps flags' state
// bits and their return warning, shows its highlight only while the local
// player's actor is within range, and reports a pouch's contents.
//
//   169 (create) -> ReadFromClientCreateStream -> PostCreateInitialise
//   168 / 169 / 197 / 0x8138 / 0x8146 / 28 -> HandleMessage
//
// The create stream and every payload are outside bytes: a stream or
// payload shorter than its layout (ZT_Pickup_Messages.h) is refused with a
// console line and the pickup keeps every value it had.
//
// What it asks of systems not built yet (HUD notices, effects, the
// scope's zoom) goes through ZT_ClientPickup_Neighbours.
//
// Threads: main thread, except ThreadedUpdate (reads its own pose and the
// local player's actor's place as its last Update copied it; writes the
// out-of-range flag and render pose).
#include "Project/Tamber4/Game/Independent/Animation/ZT_Animation_ProjectData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Pickup/ZT_Pickup_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PickupObject.h"

#include <memory>
#include <vector>

class ZT_ActiveType_Firearm;
class ZT_SkinEffect;

class ZT_ClientEntity_Pickup : public ZT_ClientEntity_PhysicalObject, public Tolva_ClientEntity_PickupObject
{
public:
    static constexpr unsigned short kusClassID = 0x005C;
    static constexpr unsigned int kuNoGuid = 999;
    enum Kind : unsigned int
    {
        KIND_NONE = 0, KIND_AMMO = 1, KIND_WEAPON = 2, KIND_ITEM = 3, KIND_STATIC = 4, KIND_COLLECTIBLE = 5, KIND_FLAG = 6,
        KIND_EFFECT_MARKER = 7, KIND_SUPPLY_POUCH = 8,
    };
    // State bits.
    static constexpr unsigned short kusStateCreatedAtRunTime = 1u << 0, kusStateTransient = 1u << 1, kusStateSwitch = 1u << 2;
    static constexpr unsigned short kusStateManual = 1u << 3, kusStateFlagAtHome = 1u << 4, kusStateFlagReturnPending = 1u << 5;
    static constexpr unsigned int kuTeamShift = 6, kuTeamMask = 7u, kuNoTeam = 2;
    static constexpr unsigned short kusStateFlagNoticeDeferred = 1u << 9, kusStateFlagWarned = 1u << 10;
    // Messages.
    static constexpr unsigned short kusMsgShow = 28, kusMsgClientUpdate = 168, kusMsgCreate = 169, kusMsgFlagReturned = 197;
    // Blueprint parameters.
    static constexpr unsigned int kuParamSwitch = 0x38B4F3C8u, kuParamManual = 0x15F3C80Fu;
    static constexpr unsigned int kuParamWarningTime = 0x985776ECu, kuParamReturnTime = 0x7DBD2A85u;
    static constexpr unsigned int kuParamAttachmentPrefix = 0xC6785237u;
    static constexpr unsigned int kuParamMarkerEffect = 0x09793BA4u, kuParamMarkerRaise = 0x417B221Eu;
    // The highlight: a skin-effect blueprint (type 0xBE07CD4E) named by the pickup's blueprint.
    static constexpr unsigned int kuParamHighlightSkinEffect = 0x5B49BE1Cu, kuSkinEffectBlueprintType = 0xBE07CD4Eu;
    static constexpr unsigned int kauParamFlagSkin[2] = {0x160B112Du, 0xC44C7ACEu};
    static constexpr unsigned int kauParamFlagBase[2] = {0xBDF35555u, 0x2EE33F10u};
    static constexpr unsigned int kauParamFlagHome[2] = {0x11874BCAu, 0x7BE00D63u};
    static constexpr unsigned int kauParamFlagTaken[2] = {0x01309F37u, 0xB5B77A14u};
    static constexpr unsigned int kuNoticeOwnFlagReturning = 0xEF011A1Eu, kuNoticeEnemyFlagReturning = 0x8274FAA7u;
    static constexpr float kfCollectedSeconds = 5.0f;
    static constexpr float kfFlagEffectRaise = 0.05f;
    static constexpr float kfFlagGroundRange = 0.1f;
    static constexpr unsigned int kuMaxCollectibleType = 9;

    explicit ZT_ClientEntity_Pickup(unsigned int uGuid);
    ~ZT_ClientEntity_Pickup() override;
    // Message 169 with a payload: the pickup, which then reads it; flags
    // join the flag list.
    static Tolva_Entity* Create(Tolva_Message const* pxMessage);
    static ZT_ClientEntity_Pickup* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    // The live pickups' tables, read-only: each pickup joins and leaves them
    // itself as it is made and destroyed, so there is nothing to reset.
    static Tolva_EntityHashTable<ZT_ClientEntity_Pickup> const& GetList() { return s_xList; }
    static Tolva_EntityHashTable<ZT_ClientEntity_Pickup> const& GetFlagList() { return s_xFlagList; }

    // Engine pickup state, game physical object data, then the pickup's own
    // part; false (console line, nothing changed) when cut short.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream) override { return ReadFromClientCreateStream(rxStream, 0.0f); }
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    void ThreadedUpdate() override;
    Tolva_Vector_3 const& GetCurrentPosition() const override;
    Tolva_Matrix_3x3 const& GetCurrentOrientation() const override;
    void PostCreateInitialise() override;
    bool ShouldTakeDamage(ZT_EntityDamage_RequestVictim const& rxRequest) const override;
    bool ShouldUseAttachment(unsigned int uAttachment) const;
    bool ShouldCreateAttachment(unsigned int uAttachment) const override { return ShouldUseAttachment(uAttachment); }
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override { Tolva_ClientEntity_PickupObject::InitialiseFromBlueprint(rxBlueprint); }
    void RenderShadow() override { Tolva_ClientEntity_PickupObject::RenderShadow(); }

    bool IsCollectibleValid() const { return m_iCollectibleIndex >= 0 && m_iCollectibleType >= 0 && m_iCollectibleType < static_cast<int>(kuMaxCollectibleType); }
    void SetCollected();
    bool GetCollected() const;
    bool IsObjectVisible() const { return !IsInvisible(); }
    void OnFlagPickedUp(bool bStopBaseEffects);
    unsigned int GetSupplyPouchBPHashID() const;
    // The actor's roll for the pouch (item hash, quantity; at most 20 read).
    void SendSupplyPouchItemsDeterminedMsg(ZT_Pickup_PouchEntry const* pxItems, unsigned int uCount);
    // The actor marks its own team's dropped flag as returning for its holder.
    void MarkFlagReturnPending(unsigned int uHolderGuid);

    unsigned int GetKind() const { return m_uKind; }
    unsigned int GetAmmoTypeHash() const { return m_uAmmoTypeHash; }
    unsigned int GetItemTypeHash() const { return m_uItemTypeHash; }
    int GetCollectibleType() const { return m_iCollectibleType; }
    int GetCollectibleIndex() const { return m_iCollectibleIndex; }
    bool IsCollectibleAlwaysShown() const { return m_bCollectibleAlwaysShown; }
    unsigned int GetQuantity() const { return m_uQuantity; }
    unsigned int GetDropperGuid() const { return m_uDropperGuid; }
    float GetSpawnTime() const { return m_fSpawnTime; }
    unsigned short GetStateBits() const { return m_usStateBits; }
    unsigned int GetTeam() const { return (m_usStateBits >> kuTeamShift) & kuTeamMask; }
    unsigned int GetPresentationHash(unsigned int u) const { return u < 4 ? m_auPresentationHashes[u] : 0u; }
    unsigned int GetTransientHolderGuid() const { return m_uTransientHolderGuid; }
    bool IsFlagReturned() const { return m_bFlagReturned; }
    bool IsOutOfHighlightRange() const { return m_bOutOfHighlightRange; }
    // The highlight skin effect (null without one), triggered while the local
    // player is in range (ZT_ClientEntity_Pickup_Highlight.cpp).
    ZT_SkinEffect* GetHighlightSkinEffect() const { return m_pxHighlightSkinEffect.get(); }
    float GetHighlightDistance() const { return m_fHighlightDistance; }
    float GetAdversarialHighlightDistance() const { return m_fAdversarialHighlightDistance; }
    bool ArePouchItemsDetermined() const { return m_bPouchItemsDetermined; }
    // Front first.
    std::vector<ZT_Pickup_PouchEntry> const& GetPouchItems() const { return m_axPouch; }
    // Whether the profile found this collectible and it is not always shown.
    bool IsFoundCollectibleHidden() const { return m_bFoundHidden; }

private:
    static Tolva_EntityHashTable<ZT_ClientEntity_Pickup> s_xList;
    static Tolva_EntityHashTable<ZT_ClientEntity_Pickup> s_xFlagList;

    void ApplyCreateData(ZT_Pickup_CreateData const& rxData);
    void SetStateBit(unsigned short usBit, bool bOn) { m_usStateBits = bOn ? (m_usStateBits | usBit) : (m_usStateBits & ~usBit); }
    bool HasStateBit(unsigned short usBit) const { return (m_usStateBits & usBit) != 0; }
    void HideFoundCollectible();
    void InitialiseFlag(Tolva_Blueprint const& rxBlueprint);
    void ApplyClientUpdate(Tolva_Message const& rxMessage);
    void ApplyFlagHome(ZT_Message_Pickup_ClientUpdate const& rxUpdate);
    void ApplyPouchContents(Tolva_Message const& rxMessage);
    void ApplyQuantity(Tolva_Message const& rxMessage);
    // A weapon's firearm (null for other kinds or a type that is no
    // firearm); its magazine (while it holds rounds) and second part hung on
    // it; the magazine added or taken away as its quantity changes
    // (ZT_ClientEntity_Pickup_Weapon.cpp).
    ZT_ActiveType_Firearm const* GetWeaponFirearm() const;
    void AttachWeaponParts();
    void RefreshMagazine();
    void UpdateFlagWarning();
    // The highlight skin effect from the blueprint, and its per-frame step.
    void CreateHighlightSkinEffect(Tolva_Blueprint const* pxBlueprint);
    void UpdateHighlightSkinEffect();
    // While the highlight covers the model, the model draws through it.
    void RefreshHighlightRenderer();
    void StopEffect();
    void StartFlagEffect(unsigned int uHash, bool bOnce);
    // The home effect, lying on the ground's normal when the ground is
    // within kfFlagGroundRange below the flag.
    void StartHomeEffect();

    unsigned int m_uKind = 0;
    unsigned int m_uAmmoTypeHash = 0;
    unsigned int m_uItemTypeHash = 0;
    int m_iCollectibleType = -1;
    int m_iCollectibleIndex = -1;
    bool m_bCollectibleAlwaysShown = false;
    bool m_bPouchItemsDetermined = false;
    bool m_bOutOfHighlightRange = false;
    std::unique_ptr<ZT_SkinEffect> m_pxHighlightSkinEffect;
    ZT_Animation_ProjectData m_xHighlightProjectData;
    unsigned int m_uQuantity = 0;
    unsigned int m_uDropperGuid = kuNoGuid;
    float m_fCollectedTime = 0.0f;
    float m_fSpawnTime = 0.0f;
    unsigned short m_usStateBits = kuNoTeam << kuTeamShift;
    unsigned int m_auPresentationHashes[4] = {0, 0, 0, 0};
    unsigned int m_uFlagHomeEffect = 0, m_uFlagBaseEffect = 0, m_uFlagTakenEffect = 0, m_uEffectHandle = 0;
    unsigned int m_uTransientHolderGuid = kuNoGuid;
    float m_fFlagReturnWarningTime = 0.0f;
    bool m_bFlagReturned = false;
    bool m_bRenderPoseSet = false;
    bool m_bFoundHidden = false;
    bool m_bEverCollected = false;
    float m_fHighlightDistance = 0.0f;
    float m_fAdversarialHighlightDistance = 0.0f;
    std::vector<ZT_Pickup_PouchEntry> m_axPouch;
    // The local player's actor as the last main update saw it.
    bool m_bLocalActorSeen = false;
    float m_fLocalScopeZoom = 1.0f;
    Tolva_Vector_3 m_xLocalActorPosition;
    Tolva_Vector_3 m_xRenderPosition;
    Tolva_Matrix_3x3 m_xRenderOrientation;
};
