#pragma once
// ZT_ServerEntity_Objective: the game's mission objective (class 0x803E)
// over the engine objective, with presentation flags (hidden, no
// notification, notify when hidden), a player-slot restriction (0 every
// player, 1 the player in slot 0, 2 the player in slot 1), a changeable
// objective blueprint (type 0x3FA06E5A) and challenge objectives decided by
// the statistics the players' machines report (ZT_Objective_Statistic_Manager).
//
// Static messages 0x8064 (ready; a challenge also sends the statistic reset
// 0x8159 to every player), 0x8065 (no state; with blueprint hash 0 and not
// hidden the client half gets the refresh notice 0x8149), 0x8066 (complete)
// and 0x8067 (failed) carry ZT_Message_Objective (8 bytes: blueprint hash,
// hidden, no notification): a named objective blueprint replaces the entity's
// and its texts, the two flags are taken, and an active objective updates
// its client. No payload: consumed; a short payload: a console line. Every
// other message is the engine objective's.
//
// A challenge objective updates every frame from post-load on (the engine's
// timer does not run): it aggregates the reports and, with resolve-on-target,
// is decided as soon as the target is reached; otherwise OnEndGame decides
// it. Reports (UpdateStatisticsValue, UpdateStatisticsSaveawayValue) whose
// value is not a finite number or whose key is not a player index of the
// lobby are refused with a console line.
//
// Record (version 8): u32 version, the engine objective's record, hidden,
// challenge, no notification, i32 slot mode, i32 statistic event value,
// marker display flag, notify when hidden, has-statistics and the statistics
// record. Older versions: 0 hidden only, 1 adds the slot mode, 2 the
// challenge flag before it, 3 the no-notification flag after that, 5 the
// event value, 6 the marker flag, 7 notify when hidden, 8 the statistics.
// The statistics' flags come from the blueprint again after loading.
//
// Client update 168: 40 bytes (ZT_Message_Objective_ClientUpdate).
//
// Threads: main thread; FillThreadedClientUpdateMessage on the worker pool.
#include "Tolva/Independent/Entity/Objective/Tolva_Objective.h"

#include <cstdint>
#include <memory>

class Tolva_Blueprint;
class ZT_ClientEntity_Objective;
class ZT_Objective_Statistic_Manager;
class ZT_ServerEntity_Objective;

// What the objectives ask of the lobby; installable.
class ZT_Objective_Neighbours
{
public:
    virtual ~ZT_Objective_Neighbours() = default;
    // The players a report's key may name (their lobby indices); by default
    // the network's players, at least 1 (key 0 without a lobby).
    virtual unsigned int GetLobbyPlayerCount() const;

    // Null installs the default.
    static void Install(ZT_Objective_Neighbours* pxNeighbours);
    static ZT_Objective_Neighbours& Get();
};

// Client update 168 of the game's objectives: the engine's 24 bytes, then
// the blueprint hash, the two flags and the two statistic values.
struct ZT_Message_Objective_ClientUpdate
{
    Tolva_Message_Objective_ClientUpdate m_xObjective;
    uint32_t m_uBlueprintHash;
    uint8_t m_ucHidden;
    uint8_t m_ucNoNotification;
    uint8_t m_aucPadding[2];
    float m_fCurrentValue;
    float m_fSaveawayValue;

    // True and registered only for 168.
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
    void FillInObjective(ZT_ServerEntity_Objective const& rxObjective);
    void FillOutObjective(ZT_ClientEntity_Objective& rxObjective) const;
};
static_assert(sizeof(ZT_Message_Objective_ClientUpdate) == 40, "the replicated record is 40 bytes");

class ZT_ServerEntity_Objective : public Tolva_ServerEntity_Objective
{
public:
    static constexpr unsigned short kusClassID = 0x803E;
    static constexpr unsigned int kuRecordVersion = 8;
    static constexpr unsigned int kuObjectiveBlueprintType = 0x3FA06E5Au;
    static constexpr unsigned int kuParamTitle = 0x898A21EFu;
    static constexpr unsigned int kuParamDescription = 0x8E6C9181u;
    static constexpr unsigned int kuParamResetStatistic = 0x50D59F60u;
    static constexpr unsigned short kusMsgReady = 0x8064;
    static constexpr unsigned short kusMsgRefresh = 0x8065;
    static constexpr unsigned short kusMsgComplete = 0x8066;
    static constexpr unsigned short kusMsgFail = 0x8067;
    static constexpr unsigned short kusMsgRefreshNotice = 0x8149;
    static constexpr unsigned short kusMsgChallengeStatisticReset = 0x8159;

    explicit ZT_ServerEntity_Objective(unsigned int uGuid);
    ~ZT_ServerEntity_Objective() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // Null (console line) when the record is damaged.
    static Tolva_Entity_Server* Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);

    void PostLoadInitialise() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    void RequestObjectiveState(unsigned int uState) override;

    void UpdateStatisticsValue(float fValue, uint32_t uKey);
    void UpdateStatisticsSaveawayValue(float fValue, uint32_t uKey);
    // Decides every open challenge objective (the level has ended).
    static void OnEndGame();
    void InitialiseStatisticManager();
    void SendChallengeStatisticResetMessage() const;
    // The objective blueprint of that hash, null when none.
    static Tolva_Blueprint* FindObjectiveBlueprint(unsigned int uHash);

    bool IsHidden() const { return m_bHidden; }
    bool IsChallenge() const { return m_bIsChallenge; }
    bool HasNoNotification() const { return m_bNoNotification; }
    bool NotifiesWhenHidden() const { return m_bNotifyWhenHidden; }
    int GetPlayerSlotMode() const { return m_iPlayerSlotMode; }
    int GetStatisticEventValue() const { return m_iStatisticEventValue; }
    bool GetMarkerDisplayFlag() const { return m_bMarkerDisplayFlag; }
    ZT_Objective_Statistic_Manager* GetStatisticManager() const { return m_pxStatisticManager.get(); }

    // Level set-up (tools, tests).
    void SetChallenge(bool bChallenge) { m_bIsChallenge = bChallenge; }
    void SetPresentation(bool bHidden, bool bNoNotification, bool bNotifyWhenHidden)
    {
        m_bHidden = bHidden;
        m_bNoNotification = bNoNotification;
        m_bNotifyWhenHidden = bNotifyWhenHidden;
    }
    void SetPlayerSlotMode(int iMode) { m_iPlayerSlotMode = iMode; }
    void SetStatisticEventValue(int iValue) { m_iStatisticEventValue = iValue; }
    void SetMarkerDisplayFlag(bool bFlag) { m_bMarkerDisplayFlag = bFlag; }
    // A player gave the objective's marker priority (the HUD's tracker on
    // the host writes it; markers made later start prioritised).
    void SetPriority(bool bPriority) { m_bPriority = bPriority; }
    bool GetPriority() const { return m_bPriority; }

    static Tolva_EntityHashTable<ZT_ServerEntity_Objective>& GetList() { return s_xList; }

protected:
    // The 40-byte update, for the engine's client updates and timer changes.
    Tolva_Message* CreateFilledClientUpdate() const override;

private:
    bool ReadGameFields(Tolva_RecordReader& rxIn, unsigned int uVersion);
    bool HandleObjectiveMessage(Tolva_Message const& rxMessage);
    // A report's value and key, or a console line and false.
    bool IsUsableReport(float fValue, uint32_t uKey, char const* szKind) const;
    bool IsCountingState() const;

    std::unique_ptr<ZT_Objective_Statistic_Manager> m_pxStatisticManager;
    int32_t m_iPlayerSlotMode = 0;
    int32_t m_iStatisticEventValue = 0;
    bool m_bHidden = false;
    bool m_bIsChallenge = false;
    bool m_bNoNotification = false;
    bool m_bNotifyWhenHidden = false;
    bool m_bMarkerDisplayFlag = false;
    bool m_bPriority = false;

private:
    static Tolva_EntityHashTable<ZT_ServerEntity_Objective> s_xList;
};
