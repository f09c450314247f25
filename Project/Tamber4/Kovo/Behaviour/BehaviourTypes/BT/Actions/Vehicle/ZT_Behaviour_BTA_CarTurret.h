#pragma once
// ZT_Behaviour_BTA_CarTurret (type 1033): the vehicle brain's action that
// works an armed car's turret (the shared turret steps:
// ZT_Behaviour_BTA_VehicleTurretBase) at the best turret-or-machine-gun
// threat, firing at once, with no delay or reload time of its own. A target
// actor holding its fire (a hold-fire time above 0) only keeps the gun's
// direction; otherwise it aims only with a main gunner who is not killed
// (track only: aim or return to centre; with threat knowledge: aim and fire
// under the shared tests; else a random search direction when the brain
// gives one). Every update, when the brain says not to fire or the main
// gunner is killed, the shot request is cancelled and so is the burst.
// The shot walks the first weapon, and the second when the vehicle
// supports two: each whose current item is a main gun (category 6), or
// category 7 with the brain's switch on, and idle fires with ammunition,
// else reloads; the cancel asks each such weapon that is not idle to idle.
// It never finishes by itself.
//
// Runtime record: u32 version 5, the action base record, bool track only.
// Versions 1 to 5 are read: 1 the base alone, 2 track only and one spare
// byte, 3 track only, 4 track only and 5 spare bytes. Version 0 is refused
// (a console line); a newer version reads nothing after its word.
//
// Threads: as the shared steps.
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_Behaviour_BTA_VehicleTurretBase.h"

class ZT_Behaviour_BTA_CarTurret final : public ZT_Behaviour_BTA_VehicleTurretBase
{
public:
    static constexpr unsigned int kuTypeID = 1033;
    static constexpr unsigned int kuVersion = 5;

    explicit ZT_Behaviour_BTA_CarTurret(Kovo_Brain& rxBrain) : ZT_Behaviour_BTA_VehicleTurretBase(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || ZT_Behaviour_BTA_VehicleTurretBase::IsBaseOrDerivativeOf(uTypeID);
    }
    void ThreadedUpdate(float fTimeStep) override;
    void FireShot() override;
    void CancelFireShotRequest();

private:
    void MainThreadWork() override;
    // The weapons FireShot and the cancel walk, with the category test.
    template <class F>
    void ForEachGun(F&& rfnDo);
    void Aim(unsigned int uTarget);

    bool m_bCancelDue = false;
};
