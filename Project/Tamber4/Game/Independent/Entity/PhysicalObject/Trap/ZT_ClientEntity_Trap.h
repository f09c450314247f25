#pragma once
// ZT_ClientEntity_Trap (class 0x800D): the presenting half of a trap (a
// proximity or bounding mine, a tripwire mine, a booby-trapped body). It
// shows the mine, its wire and the wire's connector, plays the placement,
// activation, launch and explosion effects, glows while tagged, draws the
// friendly-trap marker and carries the local player's defuse requests to
// its server half.
//
//   create message 169 -> ReadFromClientCreateStream -> InitialiseFromBlueprint
//   PostCreateInitialise (skin, placement effect, wire model)
//   Update each frame: age, activation effects, the connector once loaded
//   message 2: the explosion when the exploded byte is set, then destroyed
//
// The presentation comes from the trap's item blueprint in two variants, one
// for traps a player owns and one for the AI's.
//
// Outside bytes: the create data after the game physical object's is the
// owner guid, placement time, wire end position and orientation, and the
// has-wire, body-trap and chained bytes; a stream cut short is refused with
// a console line. A client update shorter than 96 bytes, or a defuse answer
// shorter than its words, is refused with a console line and changes nothing.
//
// Threads: main thread; GetTrapObjectBVH from the local player's update.
#include "Project/Tamber4/Game/Independent/Animation/ZT_Animation_ProjectData.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemPercepts/ZT_Ghost_Item.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"

#include <memory>
#include <vector>

class Tolva_Animation;
class ZT_ClientEntity_Actor;
class ZT_SkinEffect;
class ZT_ClientEntity_Trap;

// Drives the connector model's end bone to the trap's wire end.
class ZT_TripWire_Connector final : public ZT_ItemPercept_Connector
{
public:
    ZT_TripWire_Connector(Tolva_Animation* pxAnimation, ZT_ClientEntity_Trap const* pxTrap);
    // The trap's wire end; the output unchanged without a trap.
    void GetWireEndPosition(Tolva_Vector_3& rxPosition) const override;

private:
    ZT_ClientEntity_Trap const* m_pxTrap;
};

class ZT_ClientEntity_Trap final : public ZT_ClientEntity_PhysicalObject
{
public:
    static constexpr unsigned short kusClassID = 0x800D;
    static constexpr unsigned short kusMsgDestroy = 2;
    static constexpr unsigned short kusMsgDefuseStart = 0x8127;
    static constexpr unsigned short kusMsgDefuseStartResponse = 0x8128;
    static constexpr unsigned short kusMsgDefuseEnd = 0x8129;
    static constexpr unsigned short kusMsgDefuseEndResponse = 0x812A;
    static constexpr unsigned short kusMsgDestroyByDefuse = 0x812B;
    static constexpr unsigned int kuUpdateBytes = 96;
    static constexpr unsigned int kuConnectorMarker = 0x0037B085u;
    static constexpr unsigned int kuStatDefusedEnemyTrap = 72;
    static constexpr unsigned int kuMarkerType = 9;
    // Render flags of the wire while chained, and of the connector.
    static constexpr unsigned int kuChainedWireFlags = 0x2000000u;
    static constexpr unsigned int kuConnectorFlags = 0x60000000u;

    // Blueprint parameters; the pairs are the player's and the AI's.
    static constexpr unsigned int kuParamForcePlayerVariant = 0xA32D7E90u;
    static constexpr unsigned int kuParamDefuseRadius = 0xFD15948Bu;
    static constexpr unsigned int kuParamOuterRadius = 0xFF68741Du;
    static constexpr unsigned int kuParamInnerRadius = 0xEDA9BFE2u;
    static constexpr unsigned int kuParamDamage = 0x7D86C198u;
    static constexpr unsigned int kauParamExplosion[2] = {0x4B51FB50u, 0x4EEF5E57u};
    static constexpr unsigned int kauParamVisible[2] = {0x70E51799u, 0xC2EF0BE0u};
    static constexpr unsigned int kauParamActivationDelay[2] = {0x89665F4Bu, 0x31AD4AE4u};
    static constexpr unsigned int kauParamPlacementEffect[2] = {0x85A48693u, 0x8941E99Au};
    static constexpr unsigned int kauParamActivateSound[2] = {0xABC178EDu, 0x3D923634u};
    static constexpr unsigned int kauParamShake[2] = {0xC2BBDFE0u, 0xC65942E7u};
    static constexpr unsigned int kauParamEffects[2] = {0xA30EE246u, 0x924376DFu};
    static constexpr unsigned int kauParamEffectDurations[2] = {0x169A578Fu, 0x86A95568u};
    static constexpr unsigned int kauParamLaunchGroundEffect[2] = {0xF41B4805u, 0x42696C98u};
    static constexpr unsigned int kauParamUnlaunchedExplosion[2] = {0xFAF4AAD8u, 0xAD2F1431u};
    static constexpr unsigned int kuParamLaunchDelay = 0x71D8DEA8u;
    static constexpr unsigned int kuParamWireModel = 0xA0C243CEu;
    static constexpr unsigned int kuParamConnectorModel = 0xD3A4E3BDu;
    static constexpr unsigned int kuParamDefusable = 0xD8EBDDF4u;
    static constexpr unsigned int kuParamGlowingSkin = 0xA3C6C322u;

    struct ActivationEffect
    {
        unsigned int uHash = 0;
        float fDuration = -1.0f;   // -1: until the trap is destroyed
        float fRemaining = 0.0f;
        int iHandle = -1;
    };

    explicit ZT_ClientEntity_Trap(unsigned int uGuid);
    ~ZT_ClientEntity_Trap() override;
    // Message 169 with a payload: the trap, which then reads it; null for
    // any other message.
    static Tolva_Entity* Create(Tolva_Message const* pxMessage);
    static ZT_ClientEntity_Trap* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    static Tolva_EntityHashTable<ZT_ClientEntity_Trap>& GetList() { return s_xList; }
    // The live traps' tree by defuse box, refitted at most once a frame.
    static Tolva_DynamicBVH<ZT_ClientEntity_Trap> const& GetTrapObjectBVH();
    static void AddConsoleVars() {}
    // Every trap with an animation: the glow by tag and settings.
    static void UpdateMaterialResponseOverrides();

    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    void Render() override;
    void PostCreateInitialise() override;
    void OnDeath(DamageResult const& rxResult) override;

    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    // hash 0: the explosion effect (the unlaunched one for a bounding mine
    // that never launched).
    void MakeExplosion(unsigned int uHash);
    void CreateGroundEffect(unsigned int uHash);
    void CreatePlacementEffect();
    int CreatePFXEvent(unsigned int uHash);
    void UseGlowingSkin();
    // The glow's skin effect (null without one): run while the trap is highlighted.
    ZT_SkinEffect* GetGlowSkinEffect() const { return m_pxGlowSkinEffect.get(); }
    bool IsMineActive() const { return m_bMineActive; }
    // The client update's own bytes (the launched and chained flags) and
    // the engine object's fields.
    void ProcessUpdate(unsigned char const* pucPayload, float fTime);

    // ---- defusing ----------------------------------------------------------
    bool CanDefuse(ZT_ClientEntity_Actor* pxActor) const;
    void RequestDefuseStart(ZT_ClientEntity_Actor const* pxActor);
    void RequestDefuseComplete(ZT_ClientEntity_Actor const* pxActor, bool bSuccess);
    void RequestDestroyByDefuse(ZT_ClientEntity_Actor const* pxActor);
    // The cube round the trap a defuser must reach.
    void GetDefuseAABB(Tolva_Bounding_Box& rxBox) const;

    // ---- the HUD ------------------------------------------------------------
    bool IsFriendlyTrap() const;
    void RenderMarker() const;
    void GetMarkerColour(float (&afColour)[4], bool bFriendly) const;

    // ---- what volume triggers and the actor read -----------------------------
    void GetWireEndPosition(Tolva_Vector_3& rxOut) const { rxOut = m_xWireEndPosition; }
    void GetWireEndOrientation(Tolva_Quat& rxOut) const { rxOut = m_xWireEndOrientation; }
    bool TriggerIsLineSegment() const { return m_bHasWire; }
    void SetOwnerGuid(unsigned int uGuid) { m_uOwnerGuid = uGuid; }
    unsigned int GetOwnerGuid() const { return m_uOwnerGuid; }
    unsigned int GetTeam() const { return m_uTeam; }
    unsigned int GetDefusingActorGuid() const { return m_uDefusingActorGuid; }
    unsigned int GetKillerPlayerInfoGuid() const { return m_uKillerPlayerInfoGuid; }
    unsigned int GetShakeHash() const { return m_uShakeHash; }
    unsigned int GetExplosionEffectHash() const { return m_uExplosionEffectHash; }
    unsigned int GetActivateSoundHash() const { return m_uActivateSoundHash; }
    unsigned int GetPlacementEffectHash() const { return m_uPlacementEffectHash; }
    std::vector<ActivationEffect> const& GetActivationEffects() const { return m_axEffects; }
    float GetAge() const { return m_fAge; }
    float GetActivationDelay() const { return m_fActivationDelay; }
    float GetDefuseRadius() const { return m_fDefuseRadius; }
    // The blast: full damage within the inner radius, none beyond the outer.
    float GetInnerRadius() const { return m_fInnerRadius; }
    float GetOuterRadius() const { return m_fOuterRadius; }
    float GetDamage() const { return m_fDamage; }
    bool IsBodyTrap() const { return m_bBodyTrap; }
    bool IsVisible() const { return m_bVisible; }
    bool WasShot() const { return m_bWasShot; }
    bool IsBounding() const { return m_bBounding; }
    bool IsLaunched() const { return m_bLaunched; }
    bool IsChained() const { return m_bChained; }
    bool IsDefusable() const { return m_bDefusable; }
    bool IsStartRequested() const { return m_bStartRequested; }
    bool IsCompleteRequested() const { return m_bCompleteRequested; }
    bool HasConnector() const { return m_pxConnector != nullptr; }
    Tolva_Animation* GetWireModel() const { return m_pxWireModel.get(); }

private:
    static Tolva_EntityHashTable<ZT_ClientEntity_Trap> s_xList;
    static bool s_bListHasChanged;

    void CreateActivateEffects();
    void UpdateActivationEffects(float fDt);
    void CreateConnectorOnce();
    void ReadPresentation(Tolva_Blueprint const& rxBlueprint, unsigned int uVariant);
    void ReadActivationEffects(Tolva_Blueprint const& rxBlueprint, unsigned int uVariant);
    void HandleStartResponse(Tolva_Message const* pxMessage);
    void HandleEndResponse(Tolva_Message const* pxMessage);
    void SendDefuseMessage(unsigned short usMsgID, unsigned int uActorGuid, bool bSuccess, bool bWithSuccess) const;
    void RefreshMaterialResponse(bool bLocalTeamTag, unsigned int uLocalPlayerGuid);
    // While the glow covers the model, the model draws through it.
    void RefreshGlowRenderer(Tolva_Animation* pxAnimation);

    unsigned int m_uOwnerGuid = kuNoGuid;
    unsigned int m_uTeam = 2;
    unsigned int m_uShakeHash = 0;
    bool m_bBodyTrap = false;
    bool m_bVisible = false;
    bool m_bWasShot = false;
    bool m_bMineActive = false;
    unsigned int m_uKillerPlayerInfoGuid = kuNoGuid;
    float m_fPlacementTime = 0.0f;
    float m_fAge = 0.0f;
    float m_fActivationDelay = 0.0f;
    float m_fOuterRadius = 0.0f;
    float m_fInnerRadius = 0.0f;
    float m_fDamage = 0.0f;
    unsigned int m_uPlacementEffectHash = 0;
    unsigned int m_uActivateSoundHash = 0;
    int m_iActivateSoundHandle = -1;
    unsigned int m_uExplosionEffectHash = 0;
    std::vector<ActivationEffect> m_axEffects;
    unsigned int m_uWireModelHash = 0;
    unsigned int m_uConnectorModelHash = 0;
    std::unique_ptr<Tolva_Animation> m_pxWireModel;
    std::unique_ptr<Tolva_Animation> m_pxConnectorModel;
    std::unique_ptr<ZT_TripWire_Connector> m_pxConnector;
    bool m_bConnectorTried = false;
    Tolva_Vector_3 m_xWireEndPosition{0.0f, 0.0f, 0.0f};
    Tolva_Quat m_xWireEndOrientation;
    float m_fDefuseRadius = 0.0f;
    unsigned int m_uDefusingActorGuid = kuNoGuid;
    bool m_bStartRequested = false;
    bool m_bCompleteRequested = false;
    bool m_bBounding = false;
    bool m_bLaunched = false;
    bool m_bHasWire = false;
    bool m_bChained = false;
    bool m_bDefusable = true;
    unsigned int m_uLaunchGroundEffectHash = 0;
    unsigned int m_uUnlaunchedExplosionHash = 0;
    std::unique_ptr<ZT_SkinEffect> m_pxGlowSkinEffect;
    ZT_Animation_ProjectData m_xGlowProjectData;
};
