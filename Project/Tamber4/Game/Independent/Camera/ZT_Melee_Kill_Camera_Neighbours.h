#pragma once
// ZT_Melee_Kill_Camera_Neighbours: what the melee kill camera asks of systems
// that are not built yet. Installable: tests install a recording fake, the
// program runs on the neutral default.
//
// Real by default: the kill-camera report (Tolva_Recon), the actors' chest
// positions and skin markers, the mission's base hash. Neutral answers: the
// placement sweeps are free, no x-ray view or container is made, no body
// rig bone is known (chest positions stand in), no attacker plays a melee
// sequence, no pause menu, cutscene or scope; in-game menu pages and the
// melee attachment do nothing. The sound events and the mixer preset are the
// sound systems'.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_Melee_Kill_Camera_Neighbours
{
public:
    virtual ~ZT_Melee_Kill_Camera_Neighbours() = default;

    // A box of half-size fHalf swept from rxFrom to rxTo against static
    // bodies and the environment: whether it hit, and whether it was
    // blocked (rxReached: where it stopped).
    virtual void SweepBox(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxTo, float, bool& rbHit, bool& rbBlocked,
                          Tolva_Vector_3& rxReached)
    {
        (void)rxFrom;
        rbHit = rbBlocked = false;
        rxReached = rxTo;
    }
    // An actor's body-rig bone in the world; false when not known.
    virtual bool GetBonePosition(unsigned int, int, Tolva_Vector_3&) { return false; }
    // The attacker still plays its melee sequence (or a positioned one in
    // its melee layer state).
    virtual bool IsPlayingMeleeSequence(unsigned int) { return false; }
    virtual bool IsPauseMenuOpen() { return false; }
    virtual bool IsSystemPaused() { return false; }
    virtual bool IsCutsceneControllingCamera() { return false; }
    virtual bool IsAimingThroughScope(unsigned int) { return false; }
    virtual void ReturnHeldItemToIdle(unsigned int) {}
    // The current mission's base hash (0 none): the game settings'.
    virtual unsigned int GetMissionBaseHash();
    virtual bool IsGamePlaying() { return true; }

    // Sound events at a point: a handle (-1 none), whether it still plays,
    // its new place, and its stop.
    // The stop fades the sound out by its event and gives the handle back.
    virtual int PlaySoundEvent(unsigned int uEvent, Tolva_Vector_3 const& rxPosition);
    virtual bool IsSoundPlaying(int iHandle);
    virtual void MoveSound(int iHandle, Tolva_Vector_3 const& rxPosition);
    virtual void StopSound(int iHandle);
    virtual void QueueMixerPreset(unsigned int uPreset);
    virtual void UnqueueMixerPreset(unsigned int uPreset);

    // In-game menu page 0..33's rendering-disabled flag.
    virtual bool IsMenuPageRenderingDisabled(unsigned int) { return false; }
    virtual void SetMenuPageRenderingDisabled(unsigned int, bool) {}

    // The victim's x-ray view (false: refused) and its end; a marker of the
    // victim's skin; a body-part container attached under an id in a
    // state (false: not made), its state change and its removal.
    virtual bool BeginXRay(unsigned int) { return false; }
    virtual void EndXRay(unsigned int) {}
    // By default the client actor's world-space marker point.
    virtual bool GetMarkerPosition(unsigned int uGuid, unsigned int uMarker, Tolva_Vector_3& rxPosition);
    virtual bool AttachContainer(unsigned int, unsigned int, unsigned int, unsigned int) { return false; }
    virtual void SetContainerState(unsigned int, unsigned int, unsigned int) {}
    virtual void DetachContainer(unsigned int, unsigned int) {}

    // The attacker's melee attachment removed (forced).
    virtual void RemoveMeleeAttachment(unsigned int) {}

    // The analytics report of a filmed (or script-only) melee kill.
    virtual void ReportKillCam(unsigned int uAttacker, unsigned int uVictim, unsigned int uTypeHash, unsigned int uPhases);

    static ZT_Melee_Kill_Camera_Neighbours& Get();
    static void Install(ZT_Melee_Kill_Camera_Neighbours* pxNeighbours);
};
