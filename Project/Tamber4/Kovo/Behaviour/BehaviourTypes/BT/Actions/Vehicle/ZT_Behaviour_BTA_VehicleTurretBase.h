#pragma once
// ZT_Behaviour_BTA_VehicleTurretBase: the steps the tank turret (1022) and
// the armed car's turret (1033) share. Each update reads the turret pivot
// (0x11147152) and barrel ("Barrel", 0xACC75FA6) markers (a missing marker
// keeps its last values; without a barrel the gun sits at the pivot), aims
// the turret at the brain's aim point for its target, and once the turret
// and the gun both point at it the vehicle's designer messages of event
// 10001 go out, once per target (a target change lets it go again).
//
// Pointing: the turret when the horizontal units of the gun's forward axis
// and of (aim point - pivot) differ by a squared length below 0.002; the gun
// when the units of its forward axis and of (aim point - gun) differ by
// below 0.02. A zero-length direction never points.
//
// Threads: ThreadedUpdate on the brain's worker reads and aims only; the
// shots, cancels and the designer event it decides on are carried out by
// the main-thread update that follows. HandleMessage (0x8020: fire) on the
// main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_Behaviour_BTA_VehicleTurretBase : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuTurretPivotMarker = 0x11147152u;
    static constexpr unsigned int kuBarrelMarker = 0xACC75FA6u;
    static constexpr unsigned int kuAimedEvent = 10001;
    static constexpr unsigned short kusMsgFire = 0x8020;
    static constexpr int kiCategoryMainGun = 6;
    static constexpr int kiCategorySecondGun = 7;
    static constexpr float kfSearchReach = 25.0f;
    static constexpr float kfTurretPointing = 0.002f;
    static constexpr float kfGunPointing = 0.02f;

    bool Activate() override;
    void Update(float fTimeStep) override;
    bool HandleMessage(Tolva_Message const* pxMessage) override;
    bool GetHasMultithreadedUpdate() const override { return true; }
    bool CanTerminate() const override { return true; }

    // The shot (main thread).
    virtual void FireShot() = 0;

    bool GetTrackOnly() const { return m_bTrackOnly; }
    bool GetHasAimPoint() const { return m_bHasAimPoint; }
    bool GetAimedEventSent() const { return m_bAimedEventSent; }
    float GetTurretAngleFraction() const { return m_fAngleFraction; }
    Tolva_Vector_3 const& GetAimPoint() const { return m_xAimPoint; }

protected:
    ZT_Behaviour_BTA_VehicleTurretBase(unsigned int uTypeID, Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(uTypeID, rxBrain) {}

    void UpdateMarkerPointsData();
    bool CalculateAimPoint(unsigned int uTarget);
    void AimAtTarget();
    bool IsTurretPointingAtTarget() const;
    bool IsTankGunPointingAtTarget() const;
    bool CalculateTurretRandomSearchDirection();
    void ReturnTurretToCentre();
    void CheckForTargetChange();
    // A track-only turret's aim: at the target's aim point, else back to
    // the centre.
    void TrackTarget(unsigned int uTarget);
    // After aiming: the gun's aim direction, then the aimed event when due.
    void FinishAiming();
    // The firing tests both turrets share (the brain says fire, both point,
    // firing is not barred at this angle).
    bool MayFire() const;
    // A shot asked for by the worker, carried out by the next Update.
    void RequestShot() { m_bShotDue = true; }
    void DropShotRequest() { m_bShotDue = false; }
    // The main-thread part of a derived turret's update.
    virtual void MainThreadWork() {}

    Tolva_Vector_3 m_xGunPosition;
    Tolva_Vector_3 m_xGunForward;
    Tolva_Vector_3 m_xGunUp;
    Tolva_Vector_3 m_xPivotPosition;
    Tolva_Vector_3 m_xTurretForward;
    Tolva_Vector_3 m_xTurretSide;
    Tolva_Vector_3 m_xAimPoint;
    float m_fAngleFraction = 0.0f;
    bool m_bTrackOnly = false;
    bool m_bHasAimPoint = false;
    bool m_bAimedEventSent = false;

private:
    bool m_bShotDue = false;
    bool m_bEventDue = false;
};
