#pragma once
// ZT_ServerEntity_CommandPostVolume (class 0x803F): a goal volume the enemy
// squads try to capture in wave survival. States: 1 being captured, 2
// captured, 3 recovering (a capture was interrupted), 4 disabled (the
// initial state), 5 available.
//
//   4 -> 5   activate (3) while the post's stage is the game mode's stage
//   5 -> 1   a squad stands inside (0x8130)
//   1 -> 2   the capture time ran out (0x8131)
//   1 -> 3   no squad is left inside (0x8132); 3 -> 1 when one comes back,
//            counting down from the partly refilled progress
//   3 -> 5   the progress refilled to the capture time
//   any -> 4 deactivate (4)
//
// 0x8130-0x8132 are the post's own decisions: they are taken only when made
// on this machine naming the post itself as source, so no client starts,
// finishes or stops a capture. Four particle effects show the state
// (idle, captured, being captured, recovering; guid 999 none), a container
// prop takes a state hash, the pickups inside are revealed wave by wave,
// and the other goal volumes overlapping the post are switched off while
// it is available. Effects and container are looked up by guid whenever
// they are used, so a post never touches one that went.
//
// Record, after the goal volume's (version 4): u32 version, 4 x u32 effect
// guids, u32 stage index, u32 container guid. A version outside 1 to 4
// stops after the version word; 1 has no more; the effect guids from 2, the
// stage from 3, the container from 4. Cut short: a console line, refused,
// the post's fields unchanged.
//
// Client create stream: capture progress, last update time, i32 state, the
// four effect guids, the position. Client update 168: 20 bytes
// (ZT_Message_CommandPost_ClientUpdate).
//
// Threads: main thread; FillThreadedClientUpdateMessage on the worker pool.
#include "Project/Tamber4/Game/Independent/Entity/MarkupVolume/ZT_ServerEntity_GoalVolume.h"

#include <cstdint>
#include <vector>

class Tolva_Chunk_Memory_Stream;

struct ZT_Message_CommandPost_ClientUpdate
{
    float fCaptureProgress = 0.0f;
    int32_t iState = 4;
    uint8_t ucCaptureAttempts = 0;
    uint8_t aucPadding[3] = {};
    uint32_t uCapturesThisStage = 0;
    uint32_t uCapturesThisWave = 0;

    // For 168 only: the replicated description of (168, class), true.
    static bool RegisterFields(unsigned short usMsgID, unsigned short usClassID);
};
static_assert(sizeof(ZT_Message_CommandPost_ClientUpdate) == 20, "the replicated record is 20 bytes");

class ZT_ServerEntity_CommandPostVolume : public ZT_ServerEntity_GoalVolume
{
public:
    static constexpr unsigned short kusClassID = 0x803F;
    static constexpr unsigned int kuRecordVersion = 4;
    static constexpr unsigned int kuNone = 999;
    static constexpr unsigned int kuNumEffects = 4;
    static constexpr unsigned int kuLastWave = 4;
    static constexpr float kfRecoveringEffectLimit = 10.0f;
    static constexpr int kiStanceIncapacitated = 3;

    enum State : int32_t
    {
        kiBeingCaptured = 1,
        kiCaptured = 2,
        kiRecovering = 3,
        kiDisabled = 4,
        kiAvailable = 5,
    };
    enum Effect : unsigned int
    {
        kuEffectIdle = 0,
        kuEffectCaptured = 1,
        kuEffectBeingCaptured = 2,
        kuEffectRecovering = 3,
    };

    static constexpr unsigned short kusMsgActivate = 3;
    static constexpr unsigned short kusMsgDeactivate = 4;
    static constexpr unsigned short kusMsgHidePickup = 27;
    static constexpr unsigned short kusMsgShowPickup = 28;
    static constexpr unsigned short kusMsgRequestData = 173;
    static constexpr unsigned short kusMsgCaptureStarted = 0x8130;
    static constexpr unsigned short kusMsgCaptured = 0x8131;
    static constexpr unsigned short kusMsgCaptureInterrupted = 0x8132;
    static constexpr unsigned short kusMsgStageBegun = 0x8150;

    static constexpr unsigned int kuContainerNone = 0x0033AF38u;
    static constexpr unsigned int kuContainerCaptureStarted = 0xA41B2A83u;
    static constexpr unsigned int kuContainerCaptured = 0xFD0921DEu;
    static constexpr unsigned int kuContainerRecovering = 0x06826E87u;
    static constexpr unsigned int kuContainerDisabledWhileAvailable = 0x269C1CD5u;

    explicit ZT_ServerEntity_CommandPostVolume(unsigned int uGuid);
    ~ZT_ServerEntity_CommandPostVolume() override;
    static Tolva_Entity_Server* Create(unsigned int uGuid);
    // Null (console line) when the record is damaged.
    static Tolva_Entity_Server* Create(unsigned int uGuid, Tolva_Chunk_Stream& rxStream);

    bool HasClientEntities() const override { return true; }
    void PostLoadInitialise() override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    void Update() override;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void MakeClientUpdateMessage() override;
    void CreateThreadedClientUpdateMessage() override;
    void FillThreadedClientUpdateMessage() override;
    void WriteToClientCreateStream(Tolva_Chunk_Memory_Stream& rxStream) const override;

    unsigned int GetAssignedSquad() const { return m_uAssignedSquadGuid; }
    void SetAssignedSquad(unsigned int uGuid) { m_uAssignedSquadGuid = uGuid; }
    unsigned int GetSquadInside() const { return m_uSquadInsideGuid; }

    // Called for every active post when a wave starts: nothing once
    // captured, else the next wave's pickups are shown.
    void ActivatePickupsForNextWave();
    bool IsSquadInsideVolume();
    void UpdateStates();
    void GatherPickups();
    void HideAllPickups();
    void ShowOnActivePickups();
    void ShowPickups(unsigned int uWave);
    void ShowLastWavePickups();
    void SetPickupsNotToRespawn();
    void GatherIntersectingGoalVolumes();
    void EnableIntersectingVolumes();
    void DisableIntersectingVolumes();
    void SetAllPFXInactive();
    void SendPFXActivateMessage(unsigned int uGuid);
    void SendPFXDeactivateMessage(unsigned int uGuid);
    void ChangeContainerState(unsigned int uHash);
    bool AreAllSquadMembersDead(unsigned int uSquadGuid) const;

    int GetState() const { return m_iState; }
    float GetCaptureProgress() const { return m_fCaptureProgress; }
    unsigned int GetCaptureAttempts() const { return m_ucCaptureAttempts; }
    unsigned int GetStageIndex() const { return m_uStageIndex; }
    unsigned int GetNextPickupWave() const { return m_uNextPickupWave; }
    unsigned int GetContainerGuid() const { return m_uContainerGuid; }
    unsigned int GetContainerState() const { return m_uContainerState; }
    unsigned int GetEffectGuid(unsigned int uIndex) const { return uIndex < kuNumEffects ? m_auEffectGuids[uIndex] : kuNone; }
    float GetRecoveringTime() const { return m_fRecoveringTime; }
    std::vector<unsigned int> const& GetPickupGuids() const { return m_xPickupGuids; }
    std::vector<unsigned int> const& GetIntersectingVolumeGuids() const { return m_xIntersectingVolumeGuids; }
    // Level set-up (content, tests).
    void SetEffectGuid(unsigned int uIndex, unsigned int uGuid);
    void SetStageIndex(unsigned int uStage) { m_uStageIndex = uStage; }
    void SetContainerGuid(unsigned int uGuid) { m_uContainerGuid = uGuid; }

    void FillInUpdate(ZT_Message_CommandPost_ClientUpdate& rxOut) const;

    // Whether any post's volume holds the point.
    static bool AnyPostHolds(Tolva_Vector_3 const& rxPoint);
    // Whether an active post that is not captured lies within fDistance of
    // the point (its position).
    static bool IsUncapturedPostWithin(Tolva_Vector_3 const& rxPoint, float fDistance);
    static unsigned int GetNumberOfCapturesThisStage();
    static unsigned int GetNumberCapturesThisWave();
    static ZT_ServerEntity_CommandPostVolume* Find(unsigned int uGuid) { return s_xList.FindEntity(uGuid, true); }
    static Tolva_EntityHashTable<ZT_ServerEntity_CommandPostVolume> const& GetList() { return s_xList; }
    // Both capture counters back to 0.
    static void Test_Reset();

private:
    bool IsOwnDecision(Tolva_Message const& rxMessage) const;
    void SendToSelf(unsigned short usMsgID);
    void ShowOnly(unsigned int uEffect);
    void OnCaptureStarted();
    void OnCaptured();
    void OnCaptureInterrupted();
    void OnActivate(Tolva_Message const& rxMessage);
    void OnDeactivate();
    void CutRecoveringEffect();
    void SendToPickups(unsigned short usMsgID, bool (*pfnWanted)(unsigned int uWave, unsigned int uArg), unsigned int uArg);

    unsigned int m_auEffectGuids[kuNumEffects] = {kuNone, kuNone, kuNone, kuNone};
    float m_fRecoveringTime = 0.0f;
    unsigned int m_uStageIndex = 0;
    unsigned int m_uAssignedSquadGuid = kuNone;
    std::vector<unsigned int> m_xPickupGuids;
    float m_fCaptureProgress = 0.0f;
    float m_fLastUpdateTime = 0.0f;
    int32_t m_iState = kiDisabled;
    uint8_t m_ucCaptureAttempts = 0;
    unsigned int m_uContainerGuid = kuNone;
    unsigned int m_uNextPickupWave = 1;
    std::vector<unsigned int> m_xIntersectingVolumeGuids;
    unsigned int m_uContainerState = 0;
    unsigned int m_uSquadInsideGuid = kuNone;

    static Tolva_EntityHashTable<ZT_ServerEntity_CommandPostVolume> s_xList;
};
