#pragma once
// ZT_Behaviour_BTA_HalfTrackMachineGun (type 1049): the vehicle brain's
// action that aims and fires a half-track's machine gun in bursts and
// sweeps for a threat it has lost. Markers: the barrel 0x0001A7D2
// (position, forward, up, side) and the pivot 0xD093A11E (position, forward,
// side); a missing marker keeps its last values. With vision knowledge of
// the threat and the threat in front (a machine-gun shoot-at target, or the
// best machine-gun knowledge within the blueprint's horizontal arc
// 0xCCBC47E9 and elevation 0xF759507B, 45 degrees each by default) it aims
// (the shoot-at target, the seen threat's chest or position, or a sweep)
// and fires while it sees the threat within 2 s and points at it;
// otherwise the gun idles. Out of sight, a search due every 6 s sweeps 100
// m out, 35 degrees to one side of the turret knowledge and then the other.
// Bursts: once a burst ends the next waits a pause drawn between the
// brain's minimum and maximum. It finishes (not failed) when its gunner
// is dead; deactivating idles the gun.
//
// Pointing: the units of the barrel's forward axis and of (aim point -
// barrel) within a squared 0.003; failing that, with no active turret
// shoot-at target and a best turret knowledge in state 1, against the eyes
// of that knowledge's live actor. A zero-length direction never points.
//
// Runtime record: u32 version 2, the action base record, f32 search timer,
// bool sweep side. Version 1 is the base alone; version 0 and a search
// timer that is not finite are refused (a console line); a newer version
// reads nothing after its word.
//
// Threads: main thread (per-frame update; the burst pause draws from the
// shared generator).
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Vehicle/ZT_VehicleWeapons_Neighbours.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_Behaviour_BTA_HalfTrackMachineGun final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1049;
    static constexpr unsigned int kuVersion = 2;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuBarrelMarker = 0x0001A7D2u;
    static constexpr unsigned int kuPivotMarker = 0xD093A11Eu;
    static constexpr unsigned int kuElevationParameter = 0xF759507Bu;
    static constexpr unsigned int kuArcParameter = 0xCCBC47E9u;
    static constexpr float kfDefaultAngle = 45.0f;
    static constexpr float kfSeeWithin = 2.0f;
    static constexpr float kfSweepAngle = 0.61086524f;  // 35 degrees
    static constexpr float kfSweepReach = 100.0f;
    static constexpr float kfSearchPeriod = 6.0f;
    static constexpr float kfPointing = 0.003f;

    explicit ZT_Behaviour_BTA_HalfTrackMachineGun(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    void PerFrameUpdate(float fTimeStep) override;
    void Deactivate() override;
    bool CanTerminate() const override { return true; }

    bool IsThreatInFrontOfHalfTrack() const;
    bool CalculateAimPoint();
    bool MGIsPointingAtTarget() const;
    void ShootMG();
    void StopFiringMG();

    Tolva_Vector_3 const& GetAimPoint() const { return m_xAimPoint; }
    float GetSearchTimer() const { return m_fSearchTimer; }
    bool GetSweepSide() const { return m_bSweepSide; }
    float GetBurstPauseRemaining() const { return m_fBurstPause; }

private:
    void UpdateMarkerPointsData() { m_xMarkers.Update(GetBrain(), kuBarrelMarker, kuPivotMarker); }
    Tolva_Matrix_3x3 VehicleOrientation() const;
    bool Sweep();

    ZT_VehicleWeapons_Neighbours::GunMarkers m_xMarkers;
    Tolva_Vector_3 m_xAimPoint;
    float m_fBurstPause = 0.0f;
    float m_fSearchTimer = 0.0f;
    bool m_bSweepSide = false;
    bool m_bBurstEnded = false;
};
