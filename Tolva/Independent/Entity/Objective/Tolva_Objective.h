#pragma once
// Objectives (class 79, "TolvaEntityClass_Objective"): one goal of the
// mission with its state (0 pending, 1 ready, 2 complete, 3 failed,
// 4 skipped), a localised text, a display number, a counter with a target,
// an optional countdown timer with timed designer messages, and the guids of
// the objective markers that point at it.
//
// The server half is driven by designer messages (95 ready, 96 complete,
// 97 fail, 98 skip, 163 back to pending, 138 count one, 139 start the timer,
// 146 / 148 add seconds to the remaining time / the limit, 147 the timer's
// speed, 154 the text, 173 a client update) and sends event 13 when it
// completes, 14 when it fails. It updates only while its timer runs.
// The client half (never drawn) keeps the sorted list of objectives that
// the HUD and menus read, answers the "Objective." console commands,
// interpolates the timer and picks the breadcrumb marker to show. The class
// has a create message: the client half exists while the server half is
// active. The game derives its own pair and installs the callbacks.
//
// Timer: remaining time counts down by game time x timer speed while the
// system is not paused; at 0 the objective fails (completes with
// complete-on-expiry). A time or speed that is not a finite number is
// refused (messages with a console line, records as damaged), and negative
// limits and speeds are taken as 0, so a timer always runs out.
//
// Record (version 10; above 10 stops after the version word; each item
// from its first version): the server record, state, text string hash,
// page hash (2), number, value and target (3), time limit and count-up (4),
// complete-on-expiry (6), markers (1, u32 1 / count / guids), display flags
// A and B (5), hidden (8), timer speed (6), timed entries (7), timer running
// and remaining time (10). Reading replaces the marker list.
//
// Threads: main thread; FillThreadedClientUpdateMessage on the worker pool.
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Collections/Tolva_List.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Renderable.h"
#include "Tolva/Independent/Entity/Tolva_Entity_Server.h"

#include <cstdint>
#include <memory>

class Tolva_ClientEntity_Objective;
class Tolva_ServerEntity_Objective;

enum TOLVA_OBJECTIVE_STATE : uint32_t
{
    TOLVA_OBJECTIVE_STATE_PENDING = 0,
    TOLVA_OBJECTIVE_STATE_READY = 1,
    TOLVA_OBJECTIVE_STATE_COMPLETE = 2,
    TOLVA_OBJECTIVE_STATE_FAILED = 3,
    TOLVA_OBJECTIVE_STATE_SKIPPED = 4,
};

// One timed message entry: its block is sent when the remaining time falls
// to the entry's time (flags bit 1 set) or to the limit minus its time.
struct Tolva_Objective_MessageBlock
{
    static constexpr unsigned short kusFlagRemainingTime = 1u << 1;

    unsigned int uNameHash = 0;
    float fTime = 0.0f;
    Tolva_Entity_StaticMessageBlock xBlock;
    unsigned short usFlags = 1;
};

// Client update 168: a 24-byte replicated record.
struct Tolva_Message_Objective_ClientUpdate
{
    uint32_t m_uState;
    uint32_t m_uValue;
    uint8_t m_ucTimerRunning;
    uint8_t m_aucPadding[3];
    float m_fEndTime;
    float m_fEffectiveSpeed;
    float m_fTimeLimit;

    // The replicated layout of 168 for the class (registered once).
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
    void FillInObjective(Tolva_ServerEntity_Objective const& rxObjective);
    void FillOutObjective(Tolva_ClientEntity_Objective& rxObjective) const;
};
static_assert(sizeof(Tolva_Message_Objective_ClientUpdate) == 24, "the replicated record is 24 bytes");

class Tolva_ServerEntity_Objective : public Tolva_Entity_Server
{
public:
    static constexpr unsigned short kusClassID = 79;
    static constexpr char const* kszClassName = "TolvaEntityClass_Objective";
    static constexpr unsigned int kuRecordVersion = 10;
    static constexpr unsigned int kuDefaultPageHash = 0x3FA06E5Au;   // "Objectives"
    static constexpr unsigned int kuParamPageHash = 0xBF738AB0u;
    static constexpr int kiEventCompleted = 13;
    static constexpr int kiEventFailed = 14;
    static constexpr unsigned short kusMsgReady = 95;
    static constexpr unsigned short kusMsgComplete = 96;
    static constexpr unsigned short kusMsgFail = 97;
    static constexpr unsigned short kusMsgSkip = 98;
    static constexpr unsigned short kusMsgIncrementValue = 138;
    static constexpr unsigned short kusMsgStartTimer = 139;
    static constexpr unsigned short kusMsgAdjustTimer = 146;
    static constexpr unsigned short kusMsgSetTimerSpeed = 147;
    static constexpr unsigned short kusMsgAdjustTimeLimit = 148;
    static constexpr unsigned short kusMsgUpdateText = 154;
    static constexpr unsigned short kusMsgReset = 163;
    static constexpr unsigned short kusMsgRequestClientUpdate = 173;

    // State 1, never updates, on the periodic client-update list in
    // count-down mode.
    Tolva_ServerEntity_Objective(unsigned short usClassID, unsigned int uGuid);
    ~Tolva_ServerEntity_Objective() override;

    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // Null (console line) when the record is damaged.
    static Tolva_Entity_Server* Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);
    // Both halves' factories and the client update's layout.
    static void RegisterClass();

    void PostLoadInitialise() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    void InitialiseFromBlueprint(Tolva_Blueprint const& rxBlueprint) override;
    void OnEntityActivateMessage() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;
    // The state machine; a request the current state does not allow does
    // nothing. The game's subclass extends it.
    virtual void RequestObjectiveState(unsigned int uState);

    void IncrementValue();
    // Recomputes the timer and sends 168 (flagged) to the client half.
    void UpdateClientTimer();
    // Effective speed and end time from the remaining time.
    void CalculateClientTimer();
    unsigned int GetMarker(unsigned int uIndex) const { return uIndex < m_xMarkers.GetCount() ? m_xMarkers[uIndex] : TOLVA_GUID_NONE; }
    unsigned int GetNumMarkers() const { return m_xMarkers.GetCount(); }
    // Any marker that is a live server marker with its breadcrumb flag.
    bool HasBreadcrumbs() const;

    unsigned int GetState() const { return m_uState; }
    unsigned int GetStringHash() const { return m_uStringHash; }
    unsigned int GetPageHash() const { return m_uPageHash; }
    unsigned int GetNumber() const { return m_uNumber; }
    unsigned int GetValue() const { return m_uValue; }
    unsigned int GetTargetValue() const { return m_uTargetValue; }
    float GetTimeLimit() const { return m_fTimeLimit; }
    float GetEndTime() const { return m_fEndTime; }
    float GetRemainingTime() const { return m_fRemainingTime; }
    float GetEffectiveSpeed() const { return m_fEffectiveSpeed; }
    float GetTimerSpeed() const { return m_fTimerSpeed; }
    bool IsCountUpDisplay() const { return m_bCountUpDisplay; }
    bool IsCompleteOnExpiry() const { return m_bCompleteOnExpiry; }
    bool IsTimerRunning() const { return m_bTimerRunning; }
    bool GetDisplayFlagA() const { return m_bDisplayFlagA; }
    bool GetDisplayFlagB() const { return m_bDisplayFlagB; }
    bool IsHidden() const { return m_bHidden; }
    bool IsSecondary() const { return m_bSecondary; }
    unsigned int GetNumTimedEntries() const { return m_uNumTimedEntries; }
    Tolva_Objective_MessageBlock const* GetTimedEntries() const { return m_pxTimedEntries.get(); }

    // Level set-up (tools, tests, the game's own objectives).
    void SetNumber(unsigned int uNumber) { m_uNumber = uNumber; }
    void SetText(unsigned int uStringHash, unsigned int uPageHash)
    {
        m_uStringHash = uStringHash;
        m_uPageHash = uPageHash;
    }
    void SetTargetValue(unsigned int uTarget) { m_uTargetValue = uTarget; }
    // Negative or non-finite limits become 0.
    void SetTimeLimit(float fSeconds);
    void SetCompleteOnExpiry(bool bComplete) { m_bCompleteOnExpiry = bComplete; }
    void SetCountUpDisplay(bool bCountUp) { m_bCountUpDisplay = bCountUp; }
    void SetDisplayFlags(bool bA, bool bB, bool bHidden, bool bSecondary)
    {
        m_bDisplayFlagA = bA;
        m_bDisplayFlagB = bB;
        m_bHidden = bHidden;
        m_bSecondary = bSecondary;
    }
    bool AddMarker(unsigned int uGuid) { return m_xMarkers.PushBack(uGuid); }
    void SetTimedEntries(unsigned int uCount, Tolva_Objective_MessageBlock const* pxEntries);

    static Tolva_EntityHashTable<Tolva_ServerEntity_Objective> s_xList;

protected:
    // A client update 168 filled from this objective, not yet sent (null
    // without a message); the game's objectives send a longer record.
    virtual Tolva_Message* CreateFilledClientUpdate() const;

private:
    bool ReadRecordFields(Tolva_RecordReader& rxIn, unsigned int uVersion);

    unsigned int m_uState = TOLVA_OBJECTIVE_STATE_READY;
    unsigned int m_uStringHash = 0;
    unsigned int m_uPageHash = kuDefaultPageHash;
    unsigned int m_uNumber = 0;
    unsigned int m_uValue = 0;
    unsigned int m_uTargetValue = 0;
    float m_fTimeLimit = 0.0f;
    float m_fEndTime = 0.0f;
    float m_fRemainingTime = 0.0f;
    float m_fEffectiveSpeed = 1.0f;
    float m_fTimerSpeed = 1.0f;
    bool m_bCountUpDisplay = false;
    bool m_bCompleteOnExpiry = false;
    bool m_bTimerRunning = false;
    bool m_bDisplayFlagA = false;
    bool m_bDisplayFlagB = true;
    bool m_bHidden = false;
    bool m_bSecondary = false;
    Tolva_Collection_Vector<unsigned int> m_xMarkers;
    std::unique_ptr<Tolva_Objective_MessageBlock[]> m_pxTimedEntries;
    unsigned int m_uNumTimedEntries = 0;
};

class Tolva_ClientEntity_Objective : public Tolva_Entity_Renderable
{
public:
    static constexpr unsigned short kusClassID = Tolva_ServerEntity_Objective::kusClassID;

    typedef void (*ChangeCallback)(Tolva_ClientEntity_Objective* pxObjective, bool bCreated, unsigned int uNewState,
                                   unsigned int uOldState, unsigned int uNewValue, unsigned int uOldValue);
    // The game's objective handling (checkpoints, HUD, analytics).
    static inline ChangeCallback s_pfnChangeCallbackFunction = nullptr;
    // Called when the timer starts or stops.
    static inline void (*s_pfnTimerChangeCallback)(Tolva_ClientEntity_Objective* pxObjective, bool bRunning) = nullptr;
    // The position the breadcrumb choice tests (the local player's).
    static inline void (*s_pfnGetPositionCallback)(Tolva_Vector_3& rxPosition) = nullptr;

    // A guid of 999 takes the guid of the message being delivered.
    Tolva_ClientEntity_Objective(unsigned short usClassID, unsigned int uGuid);
    // Leaves the sorted list.
    ~Tolva_ClientEntity_Objective() override;

    // Accepts 169 and 170: builds the half, invisible, lets it read the
    // message, then OnCreate. Null for anything else.
    static Tolva_Entity* CreateFromCreateMessage(Tolva_Message const* pxMessage);

    void Render() override {}
    // 154 the text, 168 the replicated state (a payload shorter than the
    // record is refused), 169 the create stream; the rest as the client half.
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void PostCreateInitialise() override;
    void OnEntityActivate() override;
    void OnEntityDeactivate() override;
    // False when the stream is cut short or damaged.
    virtual bool ReadFromClientCreateStream(Tolva_Chunk_Stream& rxStream, float fTime);
    // While on the updateable list: the breadcrumb choice.
    void Update() override;
    virtual void SetStatus(unsigned int uState) { m_uState = uState; }
    // A changed number moves the objective to its sorted place.
    virtual void SetObjectiveNumber(unsigned int uNumber);
    virtual void SetText(unsigned int uStringHash, unsigned int uPageHash)
    {
        m_uStringHash = uStringHash;
        m_uPageHash = uPageHash;
    }
    virtual void SetValue(unsigned int uValue) { m_uValue = uValue; }
    virtual void OnCreate();

    unsigned int GetMarker(unsigned int uIndex) const { return uIndex < m_xMarkers.GetCount() ? m_xMarkers[uIndex] : TOLVA_GUID_NONE; }
    void SetMarker(unsigned int uIndex, unsigned int uGuid)
    {
        if (uIndex < m_xMarkers.GetCount())
            m_xMarkers[uIndex] = uGuid;
    }
    unsigned int GetNumMarkers() const { return m_xMarkers.GetCount(); }
    // The localised text (the empty string when missing).
    wchar_t const* GetObjectiveText() const;
    // Remaining (or, counting up, elapsed) time in [0, time limit].
    float GetUpdatedTime();
    void SetTimerRunning(bool bRunning);
    void SetObjectiveTime(float fSeconds);
    void SetEndTime(float fEndTime, float fSpeed)
    {
        m_fEndTime = fEndTime;
        m_fEffectiveSpeed = fSpeed;
    }

    unsigned int GetState() const { return m_uState; }
    unsigned int GetNumber() const { return m_uNumber; }
    unsigned int GetValue() const { return m_uValue; }
    unsigned int GetTargetValue() const { return m_uTargetValue; }
    unsigned int GetStringHash() const { return m_uStringHash; }
    unsigned int GetPageHash() const { return m_uPageHash; }
    unsigned int GetBreadcrumbMarkerGuid() const { return m_uBreadcrumbMarkerGuid; }
    bool IsCreated() const { return m_bCreated; }
    bool IsTimerRunning() const { return m_bTimerRunning; }
    bool IsHidden() const { return m_bHidden; }
    bool IsSecondary() const { return m_bSecondary; }
    bool GetDisplayFlagA() const { return m_bDisplayFlagA; }
    bool GetDisplayFlagB() const { return m_bDisplayFlagB; }
    bool HasBreadcrumbs() const { return m_bHasBreadcrumbs; }
    bool IsCountUpDisplay() const { return m_bCountUpDisplay; }
    float GetTimeLimit() const { return m_fTimeLimit; }
    float GetEndTime() const { return m_fEndTime; }
    float GetEffectiveSpeed() const { return m_fEffectiveSpeed; }
    float GetCurrentTime() const { return m_fCurrentTime; }
    bool IsInSortedList() const { return m_pxSortedNode != nullptr; }

    // a's number minus b's number (unsigned).
    static unsigned int Compare(Tolva_ClientEntity_Objective const* pxA, Tolva_ClientEntity_Objective const* pxB)
    {
        return pxA->m_uNumber - pxB->m_uNumber;
    }
    // Ascending by number; the objective at a place, null beyond the end.
    static Tolva_List<Tolva_ClientEntity_Objective> const& GetSortedList() { return s_xSortedList; }
    static Tolva_ClientEntity_Objective* GetSortedObjective(unsigned int uIndex);
    // The nine "Objective." commands, with restriction flags 4.
    static void AddConsoleCommands();
    static void RemoveConsoleCommands();

    static Tolva_EntityHashTable<Tolva_ClientEntity_Objective> s_xList;

private:
    void InsertIntoSortedList();
    void RemoveFromSortedList();
    void NotifyChange(bool bCreated, unsigned int uOldState, unsigned int uOldValue);
    void UpdateBreadcrumbMembership();

    unsigned int m_uState = 0;
    unsigned int m_uStringHash = 0;
    unsigned int m_uPageHash = Tolva_ServerEntity_Objective::kuDefaultPageHash;
    unsigned int m_uNumber = 0xFFFFFFFFu;
    unsigned int m_uValue = 0;
    unsigned int m_uTargetValue = 0;
    unsigned int m_uBreadcrumbMarkerGuid = TOLVA_GUID_NONE;
    Tolva_Collection_Vector<unsigned int> m_xMarkers;
    bool m_bCreated = false;
    bool m_bCountUpDisplay = false;
    bool m_bTimerRunning = false;
    bool m_bDisplayFlagA = false;
    bool m_bDisplayFlagB = false;
    bool m_bHasBreadcrumbs = false;
    bool m_bHidden = false;
    bool m_bSecondary = false;
    float m_fTimeLimit = 0.0f;
    float m_fEndTime = 0.0f;
    float m_fEffectiveSpeed = 0.0f;
    float m_fCurrentTime = 0.0f;
    Tolva_ListNode<Tolva_ClientEntity_Objective>* m_pxSortedNode = nullptr;

    static Tolva_List<Tolva_ClientEntity_Objective> s_xSortedList;
};
