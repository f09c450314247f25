#pragma once
// ZT_ServerEntity_SearchTrigger: an interaction trigger (class 0x8020) whose
// first interaction is performed by holding the search control for the
// search duration. One actor searches at a time. The server takes a search
// only from the machine that plays the searcher: a start (0x80DC) names the
// sender's own actor, a cancel (0x80DD) and the completion (interaction
// message 5, or 0x8147) come from the searcher's machine, and the completion only once
// the duration has passed on the server's clock since the start; the
// interaction trigger then checks it as any interaction (a live player
// actor inside the volume). The reset (10) is the interaction trigger's:
// only from the machine of the actor that interacted. A search whose
// searcher no longer exists is cancelled.
//
// Record (version 2 written): u32 version, the interaction trigger record,
// duration (f32), options 1 and 2 (bools, v1+), option 3 (bool, v2+); a
// damaged record changes nothing.
// Client create data: the interaction trigger's, duration, options 1 to 3.
// Properties: 0xCFB0B802 the searcher; 0x510576BB no search in progress.
// Events: 10009 a search starts, 10010 it is cancelled (with the
// interaction trigger's 2, 10076 and 4).
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"

class ZT_ServerEntity_SearchTrigger : public ZT_ServerEntity_InteractionTrigger
{
public:
    static constexpr unsigned short kusClassID = 0x8020;
    static constexpr unsigned int kuRecordVersion = 2;
    static constexpr unsigned short kusMsgInteraction = ZT_Interaction::kusMsgFirst;
    static constexpr unsigned short kusMsgReset = ZT_Interaction::kusMsgReset;
    static constexpr unsigned short kusMsgStartSearch = 0x80DC;
    static constexpr unsigned short kusMsgCancelSearch = 0x80DD;
    static constexpr unsigned int kuStartSearchBytes = 4;
    static constexpr unsigned int kuInteractionBytes = ZT_Interaction::kuTriggeredBytes;
    static constexpr int kiEventSearchStarted = 10009;
    static constexpr int kiEventSearchCancelled = 10010;
    static constexpr unsigned int kuPropSearcher = 0xCFB0B802u;
    static constexpr unsigned int kuPropNotSearching = 0x510576BBu;
    static constexpr unsigned int kuNoGuid = 999;

    ZT_ServerEntity_SearchTrigger(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ServerEntity_SearchTrigger() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    // A search whose searcher is gone is cancelled, then the trigger update.
    void Update() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    // Completion: the first interaction, then the searcher's byte cleared
    // and its flag bit 14 set to option 1. Nothing while latched or idle.
    void OnTrigger() override;
    // Only while latched.
    void OnUnTrigger() override;
    unsigned int GetTriggeringEntity() const override { return m_uSearcher; }

    virtual void OnStartSearch(unsigned int uActorGuid);
    virtual void OnCancelSearch();

    float GetSearchDuration() const { return m_fSearchDuration; }
    void SetSearchDuration(float fSeconds) { m_fSearchDuration = fSeconds; }
    bool GetSearchOption(int iOption) const { return m_abOptions[(iOption - 1) & 3]; }
    void SetSearchOption(int iOption, bool bSet) { m_abOptions[(iOption - 1) & 3] = bSet; }
    unsigned int GetSearcher() const { return m_uSearcher; }
    bool IsSearching() const { return m_bSearching; }

    // Every search trigger of this half by guid.
    static Tolva_EntityHashTable<ZT_ServerEntity_SearchTrigger> const& GetList() { return s_xList; }

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_SearchTrigger> s_xList;
    void SendToClients(unsigned short usMsgID, unsigned int const* puGuid) const;
    void HandleStart(Tolva_Message const& rxMessage);
    void HandleCancel(Tolva_Message const& rxMessage);
    // True when the completion may go on to the interaction trigger.
    bool MayComplete(Tolva_Message const& rxMessage) const;

    float m_fSearchDuration = 0.0f;
    unsigned int m_uSearcher = kuNoGuid;
    bool m_bSearching = false;
    // Options 1 to 3 (the fourth entry is unused).
    bool m_abOptions[4] = {};
    float m_fSearchStartTime = 0.0f;
};
