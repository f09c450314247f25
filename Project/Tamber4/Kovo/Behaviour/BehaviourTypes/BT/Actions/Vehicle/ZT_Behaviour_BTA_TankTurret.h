#pragma once
// ZT_Behaviour_BTA_TankTurret (type 1022): the vehicle brain's action that
// turns a tank's turret onto the threat and fires the main gun after the
// brain's fire delay, with the brain's reload time between shots (the
// shared turret steps: ZT_Behaviour_BTA_VehicleTurretBase). Its cycle:
// idle, shot pending (the delay runs; the turret holds its aim), fired (the
// reload runs), idle. A turret that sees a threat while its reload runs
// aims but queues nothing; a killed main gunner drops the pending shot.
// Track-only turrets aim but never queue a shot. The shot fires only when
// the main weapon's current item is a main gun (category 6) and idle; with
// no ammunition it asks for a reload and the shot stays pending. It never
// finishes by itself.
//
// Runtime record: u32 version 9, the action base record, bool track only,
// f32 angle fraction, bool has aim point, bool event sent, bool shot
// pending, f32 shot delay, f32 reload timer. Versions 1 to 9 are read: 1
// and 2 the base alone; 3 adds track only; 4 the angle fraction and the two
// aim flags; 5 to 8 then hold 5 spare bytes; 6 on the pending flag; 6 one
// spare byte before the shot delay; 7 on the shot delay; 8 on the reload
// timer. Version 0 and times that are not finite are refused (a console
// line); a newer version reads nothing after its word.
//
// Threads: as the shared steps; FireShot on the main thread.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_VehicleTurretBase.h"

class ZT_Behaviour_BTA_TankTurret final : public ZT_Behaviour_BTA_VehicleTurretBase
{
public:
    static constexpr unsigned int kuTypeID = 1022;
    static constexpr unsigned int kuVersion = 9;

    explicit ZT_Behaviour_BTA_TankTurret(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_VehicleTurretBase(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_Behaviour_BTA_VehicleTurretBase::IsBaseOrDerivativeOf(uTypeID);
    }
    void ThreadedUpdate(float fTimeStep) override;
    void FireShot() override;

    bool GetShotPending() const { return m_bShotPending; }
    float GetShotDelay() const { return m_fShotDelay; }
    float GetReloadTimer() const { return m_fReloadTimer; }

private:
    void RequestFireDelayedShot();
    // The brain's aiming choice of step 3 (not while a shot waits).
    void Aim(unsigned int uTarget);

    bool m_bShotPending = false;
    float m_fShotDelay = 0.0f;
    float m_fReloadTimer = 0.0f;
};
