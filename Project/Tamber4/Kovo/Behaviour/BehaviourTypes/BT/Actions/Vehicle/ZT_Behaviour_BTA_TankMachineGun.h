#pragma once
// ZT_Behaviour_BTA_TankMachineGun (type 1024): the vehicle brain's action
// that aims and fires a tank's machine gun at the best turret-or-machine-
// gun threat. Markers: the barrel 0x3AF3ADEB (position, forward, up, side)
// and the pivot 0x2BFA215D (position, forward, side); a missing marker keeps
// its last values. While the tank is neither destroyed nor disabled: with
// no target the aim point is one metre along the barrel and the gun aims
// along the pivot; with a target and an active machine gunner the aim
// point is the brain's (with its bullet spread), and when the brain says
// fire and the barrel points at it the gun fires (ammunition) or reloads.
// Otherwise the gun is asked to idle. Pointing: the units of the barrel's
// forward axis and of (aim point - barrel) differ by a squared length below
// 0.04 for an aim point nearer than 4 m, else 0.004; a zero-length
// direction never points. It never finishes by itself.
//
// Runtime record: u32 version 1, the action base record (0: the same); a
// newer version reads nothing after its word.
//
// Threads: ThreadedUpdate on the brain's worker reads and aims; the fire,
// reload and idle requests it decides on go from the main-thread update
// that follows.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleWeapons_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_Behaviour_BTA_TankMachineGun final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1024;
    static constexpr unsigned int kuVersion = 1;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuBarrelMarker = 0x3AF3ADEBu;
    static constexpr unsigned int kuPivotMarker = 0x2BFA215Du;
    static constexpr float kfNearReach = 4.0f;
    static constexpr float kfNearPointing = 0.04f;
    static constexpr float kfFarPointing = 0.004f;

    explicit ZT_Behaviour_BTA_TankMachineGun(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteActionRecord(rxStream, kuVersion); }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void ThreadedUpdate(float fTimeStep) override;
    void Update(float fTimeStep) override;
    bool GetHasMultithreadedUpdate() const override { return true; }
    bool CanTerminate() const override { return true; }

    bool MGIsPointingAtTarget() const;
    Tolva_Vector_3 const& GetAimPoint() const { return m_xAimPoint; }

private:
    enum Request : int
    {
        REQUEST_NONE = 0,
        REQUEST_SHOOT,
        REQUEST_IDLE,
    };
    void UpdateMarkerPointsData() { m_xMarkers.Update(GetBrain(), kuBarrelMarker, kuPivotMarker); }
    bool CalculateAimPoint(unsigned int uTarget);
    void ShootMG();

    ZT_VehicleWeapons_Neighbours::GunMarkers m_xMarkers;
    Tolva_Vector_3 m_xAimPoint;
    // The worker's choice, carried out by the main-thread update.
    int m_iRequest = REQUEST_NONE;
};
