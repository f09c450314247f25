#pragma once
// ZT_ServerEntity_SearchTrigger: a volume trigger (class 0x8020) whose
// first interaction is performed by holding the search control for the
// search duration. One actor searches at a time. The server takes a search
// only from the machine that plays the searcher: a start (0x80DC) names the
// sender's own actor, a cancel (0x80DD) and the completion (interaction
// message 5) come from the searcher's machine, and the completion only once
// the duration has passed on the server's clock since the start. The
// trigger resets (message 10) only from the machine of the actor that
// completed it. A search whose searcher no longer exists is cancelled.
//
// Record (version 2 written): u32 version, the volume trigger record,
// duration (f32), options 1 and 2 (bools, v1+), option 3 (bool, v2+).
// Client create data: the volume trigger's, duration, options 1 to 3.
// Properties: 0xCFB0B802 the searcher; 0x510576BB no search in progress.
// Events: 10009 a search starts, 10010 it is cancelled (with the trigger's
// 2 and 4).
//
// Threads: main thread.
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_VolumeTrigger.h"

class ZT_ServerEntity_SearchTrigger : public Tolva_ServerEntity_VolumeTrigger
{
public:
    static constexpr unsigned short kusClassID = 0x8020;
    static constexpr unsigned int kuRecordVersion = 2;
    static constexpr unsigned short kusMsgInteraction = 5;
    static constexpr unsigned short kusMsgReset = 10;
    static constexpr unsigned short kusMsgStartSearch = 0x80DC;
    static constexpr unsigned short kusMsgCancelSearch = 0x80DD;
    static constexpr unsigned int kuStartSearchBytes = 4;
    static constexpr unsigned int kuInteractionBytes = 8;
    static constexpr int kiEventSearchStarted = 10009;
    static constexpr int kiEventSearchCancelled = 10010;
    static constexpr unsigned int kuPropSearcher = 0xCFB0B802u;
    static constexpr unsigned int kuPropNotSearching = 0x510576BBu;
    static constexpr unsigned int kuNoGuid = 999;

    explicit ZT_ServerEntity_SearchTrigger(unsigned int uGuid);
    ~ZT_ServerEntity_SearchTrigger() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);

    bool IsBaseOrDerivativeOf(unsigned short usClassID) const override;
    // A search whose searcher is gone is cancelled, then the trigger update.
    void Update() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool GetProperty(unsigned int uNameHash, Tolva_Any_Type& rxOut, Tolva_Any_Type const& xArgument) const override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool HasClientEntities() const override { return true; }
    bool GetHasCreateMessage() const override { return true; }
    void MakeCreateMessage(unsigned int uMachine, bool bFlagged) override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    // Completion: the first interaction, then the searcher's byte cleared
    // and its flag bit 14 set to option 1. Nothing while latched or idle.
    void OnTrigger() override;
    // Only while latched.
    void OnUnTrigger() override;
    unsigned int GetTriggeringEntity() const override { return m_uSearcher; }
    unsigned int GetOccupierGuid() const override { return m_uSearcher; }
    int GetNumOccupiers() const override { return 0; }
    // It fires only through its messages.
    bool ShouldSkipUpdate() const override { return true; }

    virtual void OnStartSearch(unsigned int uActorGuid);
    virtual void OnCancelSearch();

    float GetSearchDuration() const { return m_fSearchDuration; }
    void SetSearchDuration(float fSeconds) { m_fSearchDuration = fSeconds; }
    bool GetSearchOption(int iOption) const { return m_abOptions[(iOption - 1) & 3]; }
    void SetSearchOption(int iOption, bool bSet) { m_abOptions[(iOption - 1) & 3] = bSet; }
    unsigned int GetSearcher() const { return m_uSearcher; }
    bool IsSearching() const { return m_bSearching; }

    static Tolva_EntityHashTable<ZT_ServerEntity_SearchTrigger> s_xList;

private:
    void SendToClients(unsigned short usMsgID, unsigned int const* puGuid) const;
    void HandleStart(Tolva_Message const& rxMessage);
    void HandleCancel(Tolva_Message const& rxMessage);
    void HandleCompletion(Tolva_Message const& rxMessage);
    void HandleReset(Tolva_Message const& rxMessage);

    float m_fSearchDuration = 0.0f;
    unsigned int m_uSearcher = kuNoGuid;
    bool m_bSearching = false;
    // Options 1 to 3 (the fourth entry is unused).
    bool m_abOptions[4] = {};
    float m_fSearchStartTime = 0.0f;
    unsigned int m_uCompletedBy = kuNoGuid;
};
