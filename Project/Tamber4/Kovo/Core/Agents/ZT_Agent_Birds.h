#pragma once
// ZT_Agent_Birds: the every-frame job that owns the level's bird flocks,
// from choosing their nests to take-off, flight and landing. Each flock's
// state lives in its server flock entity (ZT_FLOCK_STATE: 0 settled,
// 1 ascending, 2 flying, 3 descending, 4 landing, 5 all dead,
// 6 unpopulated); the job switches it and moves the flock's centre.
//
//   AddStimulus (main thread) -> Execute (worker): stimuli heard within
//   range, each flock's step, actors within 10 m of a settled flock ->
//   Update (main thread): flock entities made, alarms registered (0x10021)
//
// Hearing: stimuli 0 and 2 within 100 m (gunfire multiplier), 1 within 100 m
// (sniper), 3 and 4 within 10 m and 6 within 7.5 m (footsteps), 5 within
// 25 m, each × the stimulus's strength, measured to the flock's nearest
// bird; the flock blueprint's range replaces the base one. A settled flock
// takes off, a landing one once a bird has landed, a flying one hearing
// gunfire (0, 2) circles another 30 to 60 s.
//
// Take-off: away from the threat at 60° up (D0), then D0 turned ±45°,
// straight up, D0 turned ±135°: the first whose 75 m ray from the nest's
// root (0.1 m raised) meets nothing; D0 when every one is blocked. The
// flock climbs at 8 m/s to 75 m along it, circles, and while no player's
// last-known-position state is 4 or more comes down at 4.5 m/s to 10 m above
// the nest and lands.
//
// A flock whose entity is gone gets a new one on the main thread (Update),
// unless it was destroyed recently; the job's draws come from its own
// generator, never the shared one.
//
// Record, version 1: u32 1, u32 flock count, each flock's record, the
// stimuli (ZT_Agent_Wildlife.h). Version 0 stimuli carry no alarm or
// strength. Flock record, version 2: u32 2, flock guid, nest guid, position,
// flight point, landing approach point, bool alarm; versions 0 and 1 carry
// after the position a u32 count of (position, u32) pairs, skipped; version
// 0 has no alarm. A newer version is skipped; more than 50 flocks, a count
// past the bytes left or a record cut short is refused with a console line
// and the job keeps what it had.
//
// Threads: AddStimulus, Initialise, Update, Reset and the records on the
// main thread; Execute on a worker (it writes only the flock entities and
// nests, which no other job touches).
#include "Project/Tamber4/Kovo/Core/Agents/ZT_Agent_Wildlife.h"
#include "Project/Tamber4/Kovo/Core/ZT_Agent.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <memory>
#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;
class ZT_ServerEntity_BirdsNest;
class ZT_ServerEntity_Flock;

class ZT_Agent_Birds final : public ZT_Agent
{
public:
    static constexpr unsigned int kuMaxFlocks = 50;
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr unsigned int kuFlockRecordVersion = 2;
    static constexpr unsigned int kuAlarmSound = 0x10021;
    static constexpr float kfAlarmRadius = 15.0f;
    static constexpr float kfFlightLength = 75.0f;
    static constexpr float kfLandingApproachHeight = 10.0f;
    static constexpr float kfAscendSpeed = 8.0f;
    static constexpr float kfDescendSpeed = 4.5f;
    static constexpr float kfFlyingTime = 30.0f;
    static constexpr float kfActorRange = 10.0f;
    static constexpr float kfBoundsMargin = 2.5f;

    class Flock
    {
    public:
        explicit Flock(ZT_Agent_Birds& rxOwner) : m_pxOwner(&rxOwner) {}

        // One step on the worker (bMainThread false: a missing entity is
        // only noted for Update) or at Initialise (made at once).
        void Update(bool bMainThread);
        void PopulateFlock(ZT_ServerEntity_Flock& rxEntity);
        void SwitchToState(ZT_ServerEntity_Flock& rxEntity, int iState);
        void Takeoff(ZT_ServerEntity_Flock& rxEntity, Tolva_Vector_3 const& rxThreat, bool bAlarm);
        void AscendOrDescend(bool bAscend, ZT_ServerEntity_Flock& rxEntity);
        ZT_ServerEntity_BirdsNest* FindValidNest();
        void React(ZT_StimulusEvent const& rxStimulus);
        bool AllBirdsDead();
        Tolva_Vector_3 GetNearestPositionTo(Tolva_Vector_3 const& rxPosition);
        // Frees the nest this flock holds.
        void ReleaseNest();

        void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
        bool ReadFromChunkStream(Tolva_RecordReader& rxIn);

        unsigned int GetFlockGuid() const { return m_uFlockGuid; }
        unsigned int GetNestGuid() const { return m_uNestGuid; }
        Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
        Tolva_Vector_3 const& GetFlightPoint() const { return m_xFlightPoint; }
        Tolva_Vector_3 const& GetFlightDirection() const { return m_xFlightDirection; }
        Tolva_Vector_3 const& GetLandingApproachPoint() const { return m_xLandingApproachPoint; }
        bool GetAlarm() const { return m_bAlarm; }
        bool TakeAlarm()
        {
            bool const bAlarm = m_bAlarm;
            m_bAlarm = false;
            return bAlarm;
        }
        float GetFlyingTimer() const { return m_fFlyingTimer; }
        void SetFlyingTimer(float fTimer) { m_fFlyingTimer = fTimer; }
        bool NeedsEntity() const { return m_bNeedsEntity; }
        // Main thread: a new flock entity unless the old one went recently.
        void MakeEntity();

    private:
        ZT_ServerEntity_Flock* FindOrMakeEntity(bool bMainThread);
        void StepState(ZT_ServerEntity_Flock& rxEntity);
        void StepFlying(ZT_ServerEntity_Flock& rxEntity);
        void StepDescending(ZT_ServerEntity_Flock& rxEntity);
        Tolva_Vector_3 ChooseTakeoffDirection(Tolva_Vector_3 const& rxOrigin, Tolva_Vector_3 const& rxAway) const;
        float NewFlyingTime();

        unsigned int m_uFlockGuid = 999;
        unsigned int m_uNestGuid = 999;
        Tolva_Vector_3 m_xPosition;
        Tolva_Vector_3 m_xFlightPoint;
        Tolva_Vector_3 m_xFlightDirection;
        Tolva_Vector_3 m_xLandingApproachPoint;
        ZT_Agent_Birds* m_pxOwner;
        bool m_bAlarm = false;
        float m_fFlyingTimer = kfFlyingTime;
        unsigned int m_uDeadBirdCount = 0;
        bool m_bNeedsEntity = false;
    };

    ZT_Agent_Birds();

    void AddStimulus(unsigned int uSoundType, Tolva_Vector_3 const& rxPosition, bool bAlarm, float fStrength);
    // Once a level: the flocks for the level's nests.
    void Initialise();
    // False at kuMaxFlocks flocks.
    bool AddFlock();
    void Reset();
    void Execute() override;
    void Update() override;

    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);

    unsigned int GetNumFlocks() const { return static_cast<unsigned int>(m_axFlocks.size()); }
    Flock* GetFlock(unsigned int uIndex) { return uIndex < m_axFlocks.size() ? m_axFlocks[uIndex].get() : nullptr; }
    std::vector<ZT_StimulusEvent> const& GetStimuli() const { return m_axStimuli; }
    Tolva_RandomGenerator& GetRandom() { return m_xRandom; }
    // Take-offs and alarms since the last Reset (the run's per-second line).
    unsigned int GetNumTakeoffs() const { return m_uTakeoffs; }
    unsigned int GetNumAlarms() const { return m_uAlarms; }

private:
    void ReactAtRange(ZT_StimulusEvent const& rxStimulus, float fBaseRange, float fMultiplier);
    void CheckNearbyActors(Flock& rxFlock);
    bool ReadFlocks(Tolva_RecordReader& rxIn, std::vector<std::unique_ptr<Flock>>& rxOut);

    std::vector<std::unique_ptr<Flock>> m_axFlocks;
    std::vector<ZT_StimulusEvent> m_axStimuli;
    std::vector<ZT_StimulusEvent> m_axDraining;
    std::vector<ZT_Wildlife_Neighbours::ActorView> m_axNearbyActors;
    Tolva_RandomGenerator m_xRandom;
    unsigned int m_uTakeoffs = 0;
    unsigned int m_uAlarms = 0;
};
