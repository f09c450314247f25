#pragma once
// ZT_Behaviour_BTA_ThrowGrenade (1012): puts a grenade in the soldier's off
// hand, throws it at the best threat's position and watches the projectile
// for up to 8 s after the throw; a grenade that comes to rest, fuse still
// running, within 6 m of the thrower makes the thrower hear it (sound
// 0x10005), so that the soldiers near it react.
//
//   activation: no grenade check, an unsafe target, no master equipment or
//   inventory, or no grenade: finished, failed. Otherwise the off hand
//   swaps to the grenade.
//   threaded update: look along the throw; once the off hand holds the
//   grenade: bark 10, aim the projectile, throw; then watch until the
//   equipment is done throwing, and then the projectile (8 s, or until it
//   is gone); finished without failing when nothing is left to do.
//
// The threaded update barks and registers no sound itself: both wait for
// the next main-thread per-frame update (or the deactivation), which also
// takes the sound's unique identifier. A finished throw is left alone until
// its parent ends it.
//
// Deactivation clears the projectile target and draws the weapon again,
// unless a grenade reaction runs. CanTerminate: always after activation, or
// while the brain reacts to a grenade.
//
// Runtime record: u32 version 2, the action base record, nothing of its own
// (a loaded throw starts over); versions 0 to 2 are read, a newer one reads
// nothing after its word (a console line says so).
//
// Threads: activation, deactivation and the per-frame update on the main
// thread; the threaded update on the brain's worker.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Base.h"

class Kovo_Project_Brain;

class ZT_Behaviour_BTA_ThrowGrenade final : public Kovo_Behaviour_BTA_Base
{
public:
    static constexpr unsigned int kuTypeID = 1012;
    static constexpr unsigned int kuRecordVersion = 2;
    static constexpr float kfWatchTime = 8.0f;
    static constexpr float kfNearThrowerSq = 36.0f;
    static constexpr unsigned int kuThrowBark = 10;
    static constexpr unsigned int kuLookContext = 4;

    explicit ZT_Behaviour_BTA_ThrowGrenade(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTA_Base(kuTypeID, rxBrain) {}

    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override { WriteActionRecord(rxStream, kuRecordVersion); }
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTA_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool Activate() override;
    void Deactivate() override;
    void ThreadedUpdate(float fTimeStep) override;
    void PerFrameUpdate(float fTimeStep) override;
    bool CanTerminate() const override;
    bool CanPause() const override { return true; }
    bool GetHasMultithreadedUpdate() const override { return true; }

    bool IsSwapRequested() const { return m_bSwapRequested; }
    bool IsThrown() const { return m_bThrown; }
    float GetWatchTimer() const { return m_fWatchTimer; }
    unsigned int GetProjectileGuid() const { return m_uProjectileGuid; }
    Tolva_Vector_3 const& GetThrowTarget() const { return m_xThrowTarget; }

private:
    // The actor brain owning the node; null for another brain kind.
    Kovo_Project_Brain* ProjectBrain() const;
    // Watching after the throw (step 3 of the update).
    void WatchProjectile(Kovo_Project_Brain& rxBrain, float fTimeStep);
    // The bark and the sound the threaded update left for the main thread.
    void FlushDeferred();

    bool m_bCanTerminateNow = true;
    bool m_bSwapRequested = false;
    bool m_bThrown = false;
    float m_fWatchTimer = 0.0f;
    unsigned int m_uProjectileGuid = 999;
    Tolva_Vector_3 m_xThrowTarget;
    // Left for the main thread.
    bool m_bBarkPending = false;
    bool m_bSoundPending = false;
    unsigned int m_uSoundProjectile = 999;
    Tolva_Vector_3 m_xSoundAt;
};
