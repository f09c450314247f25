#pragma once
// ZT_Behaviour_BTA_FireWeapon (type 1002): how an AI soldier aims and fires
// its hand-held weapon. Every actor brain keeps one as a static behaviour;
// other nodes of the brain drive it through the request operations below
// and it turns them, once per threaded brain update, into equipment
// requests (aiming state, fire, idle, reload, swap), aim moves at cover,
// burst timing with pauses between bursts, the weapon's AI accuracy boost
// and the propagation of its shots to vision.
//
//   auto* pxFire = static_cast<ZT_Behaviour_BTA_FireWeapon*>(pxBrain->GetAimingAndFiringBehaviour());
//   pxFire->RequestStartFiring(false, false, 999);   // at the best threat
//   ... each threaded update: aim, wait out the pause, fire a burst ...
//   pxFire->RequestStopFiring(true);                 // lowered 0.25 s later
//
// Bursts: a fire request runs until the weapon's own fire state returns to
// idle or the checks fail (the burst is ended); the pause that follows is
// drawn from the brain's burst-pause range at the threat's distance. The
// accuracy boost grows with the time spent aiming at a threat that stands
// still (full after the brain's aim time) and is lost in proportion to how
// far the threat moves (5 m in one update loses it all).
//
// Friendly fire: a living actor of the shooter's allegiance within the
// range, nearer than the threat, ahead of the muzzle and inside both half
// cone sines blocks a burst. A friend at the muzzle itself blocks too.
//
// Random draws come from the brain's own generator. A rocket bark and the
// propagation of a shot are kept for the main-thread update (Update), so
// the threaded update sends nothing itself.
//
// Saved state: u32 version 14, the action base record, then the fields in
// the order of WriteToChunkStream; versions 0 to 14 are read (older
// layouts in ReadFromChunkStream), a newer one reads only its word.
//
// Threads: ThreadedUpdate on the brain's worker; the rest on the main
// thread or inside the same brain's update.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Kovo_Project_Brain;
class ZT_FireWeapon_Neighbours;

class ZT_Behaviour_BTA_FireWeapon final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1002;
    static constexpr unsigned int kuVersion = 14;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr float kfNever = 1e30f;
    enum WeaponUpdateState : int
    {
        WEAPON_UPDATE_WAITING = 1,
        WEAPON_UPDATE_RELOADING = 2,
        WEAPON_UPDATE_FIRING = 3,
    };
    static constexpr unsigned int kuMovementTransitionSequence = 0x1DA0153Bu;
    static constexpr unsigned int kuDressingSequence = 0x6E772C60u;
    static constexpr unsigned int kuAimMoveSequence = 0xF9CB93D7u;
    static constexpr unsigned int kuLauncherMarker = 0xF650EB61u;
    static constexpr unsigned int kuRocketBark = 51;
    static constexpr unsigned int kuRocketMan = 4;
    static constexpr unsigned int kuSniper = 1;
    static constexpr float kfSafeRocketDistanceSq = 324.0f;
    static constexpr float kfRocketInterval = 15.0f;
    static constexpr float kfStopAimDelay = 0.25f;

    explicit ZT_Behaviour_BTA_FireWeapon(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    void Deactivate() override;
    void Pause() override;
    void Unpause() override;
    void ThreadedUpdate(float fTimeStep) override;
    // The main-thread half: the rocket bark and the shot's propagation the
    // threaded update kept.
    void Update(float fTimeStep) override;
    bool GetHasMultithreadedUpdate() const override { return true; }
    bool CanTerminate() const override { return !m_bWeaponInUse; }
    bool CanPause() const override { return true; }

    // Requests (other nodes of the same brain).
    void RequestStartFiring(bool bFireOnTheMove, bool bForceAimMove, unsigned int uTargetGuid);
    void RequestStopFiring(bool bStopAiming);
    void RequestStartAiming(bool bRelaxedAim);
    void RequestStopAiming();
    void RequestEndUse();
    void CancelAimOver();

    // Queries.
    unsigned int GetAmmoCount() const;
    bool IsWeaponIdle() const;
    float GetWeaponsMaxRange() const;
    bool NeedToReload() const;
    bool HasFiredRocketRecently() const;
    unsigned int FindValidAlternativeWeapon() const;
    bool AtSafeFiringDistance() const;
    bool HasClearRocketPath() const;
    bool IsFriendlyInFieldOfFire() const;
    bool CheckFire() const;

    // The field-of-fire test of one position: r = position - muzzle in the
    // muzzle's axes (side, up, forward); inside when |r|^2 is within both
    // limits, forward is not behind and both sines of the angle off the
    // axis are below the half-cone sines. A position at the muzzle is inside.
    static bool IsInFieldOfFire(Tolva_Vector_3 const& rxMuzzle, Tolva_Matrix_3x3 const& rxMuzzleAxes, Tolva_Vector_3 const& rxAt,
                                float fLimitSq, float fRangeSq, float fHorizontalSine, float fVerticalSine);
    // The accuracy boost for the time aimed: 1 at or past the full time
    // (and for a full time of 0 or below), the fraction below it, 0 unaimed.
    static float AccuracyBoost(float fAimTime, float fFullTime);
    // The aim time after the threat moved fDistance: less by
    // min(distance / 5, 1) of the full time, never below 0.
    static float AimTimeAfterThreatMove(float fAimTime, float fDistance, float fFullTime);

    // State (tests, the brain's properties, other nodes).
    bool IsAimingRequested() const { return m_bAimingRequested; }
    bool IsFiringRequested() const { return m_bFiringRequested; }
    bool IsWeaponInUse() const { return m_bWeaponInUse; }
    bool IsEndUseRequested() const { return m_bEndUseRequested; }
    bool IsFireOnTheMove() const { return m_bFireOnTheMove; }
    bool IsReloadLowered() const { return m_bReloadLowered; }
    bool IsAimMoveActive() const { return m_bAimMoveActive; }
    int GetUpdateState() const { return m_iUpdateState; }
    unsigned int GetTargetGuid() const { return m_uTargetGuid; }
    float GetBurstPauseTimer() const { return m_fBurstPauseTimer; }
    float GetAimTime() const { return m_fAimTime; }
    float GetStopAimTime() const { return m_fStopAimTime; }
    float GetHoldOffUntil() const { return m_fHoldOffUntil; }
    float GetLastRocketTime() const { return m_fLastRocketTime; }
    float GetAimStartFactor() const { return m_fAimStartFactor; }
    // Bursts started by every fire-weapon node since the start (the status line).
    static unsigned int GetNumBurstsStarted();

private:
    Kovo_Project_Brain* GetProjectBrain() const;
    unsigned int Owner() const { return GetBrain().GetOwnerGuid(); }
    bool Run(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld, float fTimeStep);
    void UpdateAimingState(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld);
    void UpdateAccuracyBoost(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld, float fTimeStep);
    void SetAimOverState(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld);
    void RequestAimOver(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld);
    void CheckAndUpdateThreat(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld);
    void CheckReloading(ZT_FireWeapon_Neighbours& rxWorld);
    void CheckRocketMan(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld);
    bool CheckAim(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld) const;
    void SwitchToState(int iState);
    void DoFiring(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld);
    void ChooseBurstPause(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld);
    void Shoot(Kovo_Project_Brain& rxBrain, ZT_FireWeapon_Neighbours& rxWorld);
    bool FinishesOnTargetDeath() const;
    bool ReadOldLayout(Tolva_RecordReader& rxIn, unsigned int uVersion);

    unsigned int m_uTargetGuid = kuNoGuid;
    bool m_bWeaponInUse = false;
    bool m_bEndUseRequested = false;
    int m_iUpdateState = WEAPON_UPDATE_WAITING;
    float m_fBurstPauseTimer = 0.0f;
    float m_fAimStartFactor = 0.0f;
    bool m_bReloadLowered = false;
    bool m_bAimMoveActive = false;
    bool m_bForceAimMove = false;
    bool m_bFiringRequested = false;
    bool m_bAimingRequested = false;
    bool m_bFireOnTheMove = false;
    bool m_bRelaxedAim = false;
    float m_fLastRocketTime = 0.0f;
    float m_fStopAimTime = kfNever;
    float m_fAimTime = 0.0f;
    Tolva_Vector_3 m_xLastThreatPosition;
    float m_fHoldOffUntil = 0.0f;
    // Kept by the threaded update for the main-thread one.
    bool m_bBarkPending = false;
    unsigned int m_uPropagateTarget = kuNoGuid;
};
