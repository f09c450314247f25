#pragma once
// ZT_ClientEntity_SearchTrigger: the client half of a search trigger (class
// 0x8020), an interaction trigger whose first interaction is a search. The
// player's input asks every search trigger in turn (ProcessSearchInput) with
// the state of the search control until one handles it: holding the control
// in the volume starts a search (message 0x80DC to the server), the elapsed
// time grows by the game time step, and once it reaches the duration the
// first interaction is marked pending, which the trigger's next update
// performs (message 5); releasing, leaving, incapacitation or a blocked
// trigger cancel it (0x80DD). The server's 0x80DC, 0x80DD, 5 and 10 keep
// every client's copy of the search in step.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Entity/Triggers/ZT_InteractionTrigger.h"

class ZT_ClientEntity_SearchTrigger : public ZT_ClientEntity_InteractionTrigger
{
public:
    static constexpr unsigned short kusClassID = 0x8020;
    static constexpr int kiSearchControl = 62;
    static constexpr unsigned int kuIndicatorTextHash = 0xD3F84CCCu;
    static constexpr int kiStatisticsEventSearch = 54;
    static constexpr unsigned int kuNoGuid = 999;

    ZT_ClientEntity_SearchTrigger(unsigned short usClassID, unsigned int uGuid);
    ~ZT_ClientEntity_SearchTrigger() override;
    // Only from 169: null for anything else.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    bool HandleMessage(Tolva_Message const* pxMessage) override;
    // The interaction trigger's create data, then duration and options 1 to
    // 3; false (a console line) when damaged.
    bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream) override;
    // Completion: the first interaction (message 5), then idle. Nothing
    // while latched or idle.
    void OnTrigger() override;
    void OnUnTrigger() override;

    // True when the input was handled (no other trigger is asked).
    bool ProcessInput(bool bPressed);
    virtual void OnStartSearch(unsigned int uActorGuid, bool bLocal);
    virtual void OnCancelSearch();
    void SendStartSearchMessage() const;
    void SendCancelSearchMessage() const;
    // The input handler's loop over every search trigger.
    static bool ProcessSearchInput(bool bPressed);

    float GetSearchDuration() const { return m_fSearchDuration; }
    float GetElapsedSearchTime() const { return m_fElapsed; }
    bool IsSearching() const { return m_bSearching; }
    unsigned int GetSearcher() const { return m_uSearcher; }
    bool GetSearchOption(int iOption) const { return m_abOptions[(iOption - 1) & 3]; }

    // Every search trigger of this half by guid.
    static Tolva_EntityHashTable<ZT_ClientEntity_SearchTrigger> const& GetList() { return s_xList; }

private:
    static Tolva_EntityHashTable<ZT_ClientEntity_SearchTrigger> s_xList;
    bool IsLatched() const { return (GetFlags() & Tolva_ServerEntity_VolumeTrigger::kuFlagTriggered) != 0; }
    bool IsEligible(unsigned int uLocalActor) const;
    bool IsBlocked(unsigned int uSlot) const;
    void ShowPrompt(ZT_ClientEntity_Actor const& rxActor) const;
    void Idle();
    unsigned int LocalActorGuid() const;

    float m_fSearchDuration = 0.0f;
    float m_fElapsed = 0.0f;
    bool m_bSearching = false;
    bool m_abOptions[4] = {};
    unsigned int m_uSearcher = kuNoGuid;
};
