#pragma once
// ZT_ServerEntity_AmmoCrate (class 0x8031): the authoritative half of an
// ammunition crate, a placed prop a character uses by standing within its
// use bounds. Kind 0 refills the user's ammunition (the actor's side does
// it); kind 1 explodes when its health runs out and goes half a second
// later; kind 2 is a supply crate one character at a time searches: its
// contents are rolled once, for the first who asks, and every later asker
// is sent the same list.
//
// It has a static body from construction; once loaded, without a
// container, it takes the blueprint's "Skin" as its collision object.
//
// It may own a game container (the blueprint's 0xE7814C81), made at the
// crate on first load (replacing one of the same blueprint placed within
// 0.1 of it) and switched on and "off" with the crate's activity.
//
// Messages: 0x8140 take the search, 0x8142 search state, 0x8143 item taken
// (the last two forwarded to the clients), 0x8144 roll request (answered
// by 0x8145, the contents). A payload shorter than its layout is refused
// with a console line (ZT_AmmoCrate_Messages.h).
//
// Save record, version 4: u32 4, the game physical object's record, u32
// hash A, success sound, failure sound, hash F, kind, f32 search progress,
// last reveal time, u32 entry count and the entries (u32 hash, f32 reveal
// time, u32 quantity), i32 collectible type and index, u32 container guid.
// Versions 0 to 3 are read too; a newer record stops after its version word;
// a count past 20 or past the bytes refuses the record.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_AmmoCrate_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ServerEntity_PhysicalObject.h"

#include <vector>

class Tolva_Container_InputState;
struct ZT_Actor_DiscoveredCorpseItem;

class ZT_ServerEntity_AmmoCrate : public ZT_ServerEntity_PhysicalObject
{
public:
    static constexpr unsigned short kusClassID = 0x8031;
    static constexpr unsigned int kuRecordVersion = 4;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuMaxEntries = ZT_AmmoCrate_Contents::kuMaxEntries;
    enum EKind : int
    {
        KIND_ENDLESS_AMMO = 0,
        KIND_EXPLOSIVE = 1,
        KIND_SUPPLY = 2,
    };
    // Messages.
    static constexpr unsigned short kusMsgTakeSearch = 0x8140;
    static constexpr unsigned short kusMsgSearcher = 0x8141;
    static constexpr unsigned short kusMsgSearchState = 0x8142;
    static constexpr unsigned short kusMsgItemTaken = 0x8143;
    static constexpr unsigned short kusMsgRollRequest = 0x8144;
    static constexpr unsigned short kusMsgContents = 0x8145;
    // Level events.
    static constexpr int kiEventSearched = 10007;
    static constexpr int kiEventCollectibleTaken = 10075;
    // Blueprint parameters.
    static constexpr unsigned int kuParamKind = 0x6FB1597Du;
    static constexpr unsigned int kuParamHashA = 0x62119225u;
    static constexpr unsigned int kuParamSuccessSound = 0xF9F1EBD2u;
    static constexpr unsigned int kuParamFailureSound = 0xFF22BDB7u;
    static constexpr unsigned int kuParamPresentation3 = 0xB53A9ACEu;
    static constexpr unsigned int kuParamPresentation4 = 0x7965491Au;
    static constexpr unsigned int kuParamHashF = 0x51DDE356u;
    static constexpr unsigned int kuParamDamageType = 0xF2D2C4D2u;
    static constexpr unsigned int kuParamEffect = 0x8FDD8145u;
    static constexpr unsigned int kuParamCameraShake = 0xB120F678u;
    static constexpr unsigned int kuParamRadius = 0xFF68741Du;
    static constexpr unsigned int kuParamInnerRadius = 0xEDA9BFE2u;
    static constexpr unsigned int kuParamDamage = 0x7D86C198u;
    static constexpr unsigned int kuParamImpulse = 0x507E33ECu;
    static constexpr unsigned int kuParamContents = 0x34F7A856u;
    static constexpr unsigned int kuContentsBlueprintType = 0x19B6CC40u;
    static constexpr unsigned int kuParamSkin = 0x0035E57Du;
    static constexpr unsigned int kuParamContainer = 0xE7814C81u;
    static constexpr unsigned int kuParamOnState = 0xACA6EACEu;
    static constexpr unsigned int kuOffState = 0x0001AD6Fu; // "off"
    static constexpr float kfDestroyDelay = 0.5f;
    static constexpr float kfContainerReplaceRangeSqd = 0.01f;

    explicit ZT_ServerEntity_AmmoCrate(unsigned int uGuid);
    ~ZT_ServerEntity_AmmoCrate() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    static ZT_ServerEntity_AmmoCrate* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    static Tolva_EntityHashTable<ZT_ServerEntity_AmmoCrate>& GetList() { return s_xList; }

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void Update() override;
    void PostLoadInitialise() override;
    void OnEntityActivate() override;
    void OnEntityDeactivate() override;
    void OnApplyDamage(ZT_EntityDamage_ApplyToEntity const& rxDamage) override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;

    // The draw's 20 records become the contents (taken ones, hash 0, skipped).
    void SetGeneratedCrateItems(ZT_Actor_DiscoveredCorpseItem const (&axItems)[kuMaxEntries]);
    // Kind 1: the blast, once; the crate goes kfDestroyDelay later.
    void Explode();

    int GetKind() const { return m_iKind; }
    bool IsExploded() const { return m_bExploded; }
    bool AreContentsGenerated() const { return m_bContentsGenerated; }
    bool IsSearched() const { return m_bSearched; }
    unsigned int GetSearcherGuid() const { return m_uSearcherGuid; }
    float GetSearchProgress() const { return m_fSearchProgress; }
    float GetLastRevealTime() const { return m_fLastRevealTime; }
    int GetCollectibleType() const { return m_iCollectibleType; }
    int GetCollectibleIndex() const { return m_iCollectibleIndex; }
    unsigned int GetContainerGuid() const { return m_uContainerGuid; }
    std::vector<ZT_AmmoCrate_Entry> const& GetContents() const { return m_axContents; }
    float GetDestroyDelay() const { return m_fDestroyDelay; }

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_AmmoCrate> s_xList;

    void HandleTakeSearch(Tolva_Message const& rxMessage);
    void HandleSearchState(Tolva_Message const& rxMessage);
    void HandleItemTaken(Tolva_Message const& rxMessage);
    void HandleRollRequest(Tolva_Message const& rxMessage);
    void SendSearcher(unsigned int uRequester) const;
    void SendContents() const;
    // Writes one message and sends it reliably to every client.
    template <class TMessage> void SendToClients(unsigned short usMsgID, TMessage const& rxMessage) const
    {
        std::vector<unsigned char> aucPayload;
        rxMessage.Write(aucPayload);
        SendToClient(usMsgID, aucPayload.data(), static_cast<unsigned int>(aucPayload.size()), true);
    }
    Tolva_Container_InputState ContainerState(bool bOn) const;
    void LinkContainer(unsigned int uContainerBlueprint);
    void SwitchContainer(bool bOn);
    bool ReadOwnFields(Tolva_Chunk_Stream& rxStream, unsigned int uVersion);

    int m_iKind = KIND_ENDLESS_AMMO;
    int m_iCollectibleIndex = 0;
    int m_iCollectibleType = -1;
    bool m_bSearched = false;
    bool m_bContentsGenerated = false;
    bool m_bExploded = false;
    unsigned int m_uSearcherGuid = kuNoGuid;
    float m_fSearchProgress = 0.0f;
    float m_fLastRevealTime = 0.0f;
    unsigned int m_uHashA = 0;
    unsigned int m_uSuccessSound = 0;
    unsigned int m_uFailureSound = 0;
    unsigned int m_uPresentation3 = 0;
    unsigned int m_uPresentation4 = 0;
    unsigned int m_uHashF = 0;
    unsigned int m_uExplosionDamageType = 0;
    unsigned int m_uExplosionEffect = 0;
    unsigned int m_uExplosionCameraShake = 0;
    float m_fExplosionRadius = 0.0f;
    float m_fExplosionInnerRadius = 0.0f;
    float m_fExplosionDamage = 0.0f;
    float m_fExplosionImpulse = 0.0f;
    float m_fDestroyDelay = kfDestroyDelay;
    unsigned int m_uContainerGuid = kuNoGuid;
    bool m_bContainerOn = false;
    std::vector<ZT_AmmoCrate_Entry> m_axContents;
};
