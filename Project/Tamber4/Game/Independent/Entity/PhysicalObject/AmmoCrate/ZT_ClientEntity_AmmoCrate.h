#pragma once
// ZT_ClientEntity_AmmoCrate (class 0x8031): the presenting half of an
// ammunition crate: what the actor using it reads (use bounds, use times,
// excluded ammunition, the search state and the contents the server rolled)
// and the requests it sends for that actor (the contents, the search state).
//
// Create data after the game physical object's: u32 kind, hash A, success
// sound, presentation 3 and 4, failure sound, hash F, i32 collectible type
// and index. A stream or message shorter than its layout is refused with a
// console line and changes nothing.
//
// Threads: main thread only.
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/AmmoCrate/ZT_AmmoCrate_Messages.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/ZT_ClientEntity_PhysicalObject.h"

#include <vector>

class ZT_ClientEntity_Actor;

class ZT_ClientEntity_AmmoCrate : public ZT_ClientEntity_PhysicalObject
{
public:
    static constexpr unsigned short kusClassID = 0x8031;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuMaxExcludedAmmo = 10;
    // Blueprint parameters.
    static constexpr unsigned int kuParamUseTimes = 0x4D907633u;
    static constexpr unsigned int kuUseTimesBlueprintType = 0x45EBAB2Bu;
    static constexpr unsigned int kuParamCollectibleRevealTime = 0x2E81E7AAu;
    static constexpr unsigned int kuParamSearchDuration = 0x2E81E6BCu;
    static constexpr unsigned int kuParamRevealInterval = 0xA1918D12u;
    static constexpr unsigned int kauParamUseBounds[3] = {0x7A96F986u, 0xD89E987Du, 0x2F52F101u};
    static constexpr unsigned int kuParamOffsetX = 0xCED73EE1u;
    static constexpr unsigned int kuParamOffsetZ = 0xCED73EE3u;
    static constexpr unsigned int kuParamFurtherFloat = 0x231D9974u;
    static constexpr unsigned int kuParamExcludedAmmoPrefix = 0x79DBAF9Cu;

    explicit ZT_ClientEntity_AmmoCrate(unsigned int uGuid);
    ~ZT_ClientEntity_AmmoCrate() override;
    // Message 169 with a payload: the crate, which then reads it.
    static Tolva_Entity* Create(Tolva_Message const* pxMessage);
    static ZT_ClientEntity_AmmoCrate* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    static Tolva_EntityHashTable<ZT_ClientEntity_AmmoCrate>& GetList() { return s_xList; }
    // The crates of the list in the order they were made, packed for the
    // per-frame walks (the HUD's markers); destroyed ones stay until deleted.
    static std::vector<ZT_ClientEntity_AmmoCrate*> const& GetCreationOrder() { return s_apxCreationOrder; }

    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime) override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void PostCreateInitialise() override;

    // For the actor using the crate.
    void GetCrateUseBounds(float& rfA, float& rfB, float& rfC) const;
    // Asks the server for the contents (once until they arrive, not while
    // blocked); the actor passes 999 for b and two roll values for a and c.
    void GenerateCrateItems(ZT_ClientEntity_Actor const* pxActor, float fA, unsigned int uB, float fC);
    void SendCrateSearchedMsg(ZT_ClientEntity_Actor const* pxActor);
    bool IsExcludedAmmoType(unsigned int uAmmoHash) const;
    void SetBlocked(bool bBlocked) { m_bBlocked = bBlocked; }
    void SetSearched(bool bSearched) { m_bSearched = bSearched; }
    void SetSearchProgress(float fProgress, float fLastReveal)
    {
        m_fSearchProgress = fProgress;
        m_fLastRevealTime = fLastReveal;
    }

    int GetKind() const { return m_iKind; }
    unsigned int GetSearcherGuid() const { return m_uSearcherGuid; }
    bool IsSearched() const { return m_bSearched; }
    bool AreContentsReceived() const { return m_bContentsReceived; }
    bool IsRequestPending() const { return m_bRequestPending; }
    float GetSearchProgress() const { return m_fSearchProgress; }
    float GetLastRevealTime() const { return m_fLastRevealTime; }
    int GetCollectibleType() const { return m_iCollectibleType; }
    int GetCollectibleIndex() const { return m_iCollectibleIndex; }
    float GetCollectibleRevealTime() const { return m_fCollectibleRevealTime; }
    float GetSearchDuration() const { return m_fSearchDuration; }
    float GetRevealInterval() const { return m_fRevealInterval; }
    unsigned int GetSuccessSound() const { return m_uSuccessSound; }
    unsigned int GetFailureSound() const { return m_uFailureSound; }
    unsigned int GetExcludedAmmoCount() const { return m_uExcludedAmmoCount; }
    unsigned int GetExcludedAmmo(unsigned int u) const { return u < m_uExcludedAmmoCount ? m_auExcludedAmmo[u] : 0u; }
    std::vector<ZT_AmmoCrate_Entry> const& GetContents() const { return m_axContents; }
    std::vector<ZT_AmmoCrate_Entry>& GetContents() { return m_axContents; }

private:
    static Tolva_EntityHashTable<ZT_ClientEntity_AmmoCrate> s_xList;
    static std::vector<ZT_ClientEntity_AmmoCrate*> s_apxCreationOrder;

    void SendToServer(unsigned short usMsgID, std::vector<unsigned char> const& raucPayload) const;
    void ApplySearcher(Tolva_Message const& rxMessage);
    void ApplySearchState(Tolva_Message const& rxMessage);
    void ApplyItemTaken(Tolva_Message const& rxMessage);
    void ApplyContents(Tolva_Message const& rxMessage);
    void ReadUseTimes(Tolva_Blueprint const& rxBlueprint);

    int m_iKind = 0;
    int m_iCollectibleType = -1;
    int m_iCollectibleIndex = 0;
    bool m_bSearched = false;
    bool m_bContentsReceived = false;
    bool m_bRequestPending = false;
    bool m_bBlocked = false;
    unsigned int m_uSearcherGuid = kuNoGuid;
    float m_fSearchProgress = 0.0f;
    float m_fLastRevealTime = 0.0f;
    unsigned int m_uHashA = 0;
    unsigned int m_uSuccessSound = 0;
    unsigned int m_uPresentation3 = 0;
    unsigned int m_uPresentation4 = 0;
    unsigned int m_uFailureSound = 0;
    unsigned int m_uHashF = 0;
    float m_fCollectibleRevealTime = 0.0f;
    float m_fSearchDuration = 10.0f;
    float m_fRevealInterval = 0.2f;
    float m_afUseBounds[3] = {0.575f, 0.415f, 0.0f};
    float m_fOffsetX = 0.0f;
    float m_fOffsetZ = 0.0f;
    float m_fFurtherFloat = 0.0f;
    unsigned int m_auExcludedAmmo[kuMaxExcludedAmmo] = {999, 999, 999, 999, 999, 999, 999, 999, 999, 999};
    unsigned int m_uExcludedAmmoCount = 0;
    std::vector<ZT_AmmoCrate_Entry> m_axContents;
};
