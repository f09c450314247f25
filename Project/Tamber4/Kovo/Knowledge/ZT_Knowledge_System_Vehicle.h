#pragma once
// ZT_Knowledge_System_Vehicle: the knowledge of a vehicle brain. Besides the
// base (settings, line-of-sight jobs) it keeps a few knowledge records from
// the shared pool that answer the brain: the best target of the main turret
// and of the machine gun (tank kinds), of a transport (truck kinds), the
// most recent enemy sound and the nearest friendly gunfire (every kind).
// Tank kinds follow the targets their tree tells them to shoot at; a truck
// kind announces its first threat through the vehicle's event 10005, once.
//
//   ZT_Knowledge_System_Vehicle xKnowledge(rxBrain);
//   xKnowledge.Initialise();              // takes the records of the kind
//   xKnowledge.Update(0.5f);
//   if (ZT_Knowledge const* pxBest = xKnowledge.GetBestTurretKnowledge()) ...
//
// Candidates: every registered vision target that is an active actor with
// health, not downed while incapacitated. A vision timer that is not
// reacquiring gives the exact position (state 1); else a sighting: aware
// state 1, unaware state 2 (only while no state-1 candidate is chosen);
// else a known last-known-position state gives the last known position
// (state 2). The nearest wins (strictly nearer replaces).
//
// Record, version 2: u32 version, the base record, bool new turret threat,
// u32 last turret threat guid, bool spotted event sent. Version 1 holds the
// base record only; other versions are refused with a console line.
//
// Threads: the brain's knowledge update (the vision collection walked behind
// its gate) and its per-frame update, one at a time.
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_System.h"

struct ZT_Knowledge;
class ZT_Brain_Vehicle;

class ZT_Knowledge_System_Vehicle : public ZT_Knowledge_System
{
public:
    static constexpr unsigned int kuVehicleRecordVersion = 2;
    static constexpr int kiSpottedEvent = 10005;

    explicit ZT_Knowledge_System_Vehicle(ZT_Brain_Vehicle& rxBrain);
    ~ZT_Knowledge_System_Vehicle() override;

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void Initialise() override;
    void Update(float fTimeStep) override;
    void Shutdown() override;
    void PerFrameUpdate(float fTimeStep) override;

    virtual ZT_Knowledge const* GetBestMGKnowledge() const { return Named(m_pxMG); }
    virtual ZT_Knowledge const* GetBestTurretKnowledge() const { return Named(m_pxTurret); }
    virtual ZT_Knowledge const* GetBestTruckKnowledge() const { return Named(m_pxTruck); }
    virtual ZT_Knowledge const* GetBestEnemySoundKnowledge() const { return Named(m_pxEnemySound); }
    virtual ZT_Knowledge const* GetNearestAlliedGunfireKnowledge() const { return Named(m_pxAlliedGunfire); }

    void UpdateBestSoundKnowledge();
    void UpdateBestTankKnowledge();
    void UpdateBestTruckKnowledge();
    void UpdateBestTurretKnowledgeOnly();
    void UpdateBestMGKnowledgeOnly();
    void UpdateShootAtKnowledge();
    void UpdatePositionAndDirection(Tolva_Vector_3& rxPosition, Tolva_Vector_3& rxDirection) const;
    bool IsMGThreatInBodyFOV() const { return false; }
    void AddNewKnowledge(ZT_Knowledge const&) {}

    bool IsNewTurretThreat() const { return m_bNewTurretThreat; }
    void ClearNewTurretThreat() { m_bNewTurretThreat = false; }
    unsigned int GetLastTurretThreat() const { return m_uLastTurretThreat; }
    bool WasSpottedEventSent() const { return m_bSpottedEventSent; }

    static bool IsTruckKind(unsigned short usClass);
    static bool IsTankKind(unsigned short usClass);

private:
    // The record while it names a target: the getters' answer.
    static ZT_Knowledge const* Named(ZT_Knowledge const* pxRecord);
    unsigned short GetVehicleClass() const;
    // The nearest candidate into the record(s) (null skipped).
    void FindBestCandidate(ZT_Knowledge* pxFirst, ZT_Knowledge* pxSecond);
    void UpdateTurretShootAt(unsigned int uTarget);
    void UpdateMGShootAt(unsigned int uTarget);

    ZT_Brain_Vehicle& m_rxVehicleBrain;
    ZT_Knowledge* m_pxMG = nullptr;
    ZT_Knowledge* m_pxTurret = nullptr;
    ZT_Knowledge* m_pxTruck = nullptr;
    ZT_Knowledge* m_pxEnemySound = nullptr;
    ZT_Knowledge* m_pxAlliedGunfire = nullptr;
    ZT_Knowledge* m_pxTurretShootAt = nullptr;
    ZT_Knowledge* m_pxMGShootAt = nullptr;
    bool m_bNewTurretThreat = false;
    unsigned int m_uLastTurretThreat = kuNoGuid;
    bool m_bSpottedEventSent = false;
};
