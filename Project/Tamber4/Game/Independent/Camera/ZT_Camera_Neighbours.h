#pragma once
// ZT_Camera_Neighbours: what the player's cameras ask of systems that are
// not built yet. Installable: tests install a recording fake, the program
// runs on the neutral default below.
//
// Neutral answers: an actor requests camera type 0 (the third-person
// camera) and keeps no previous stance (2, standing), has been in its stance
// for ever, has no emerge or cover-movement state (no move-tests handler,
// so no emerged position), is not aiming over a ledge, posture code 0, can crouch from
// its stance, is not grapple-killing, speaks from its own position and has
// no melee victim; no viewpoint entity exists; the pause menu is closed;
// the aim limits are a quarter turn each way; camera type requests go
// nowhere; the melee kill camera never holds the camera.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_ClientEntity_Actor;
class ZT_ClientEntity_ViewPoint;

class ZT_Camera_Neighbours
{
public:
    // The actor state the third-person camera reads.
    struct ActorState
    {
        unsigned int uPreviousStance = 2;
        float fTimeInStance = 1e30f;
        bool bEmergedFromCover = false;
        bool bEmergePossible = false;
        bool bSecondEmerge = false;
        bool bEmergeMoveAllowed = false;
        bool bCanCrouchFromStance = true;
        unsigned int uPostureCode = 0;
        // The aiming cameras' reads: the cover-movement flags (bit 1 left
        // emerge, 2 right emerge, 17 emerged), emerging now, aiming over a
        // ledge.
        unsigned int uCoverMovementFlags = 0;
        bool bEmergingFromCover = false;
        bool bAimingOverLedge = false;
    };

    virtual ~ZT_Camera_Neighbours() = default;

    virtual unsigned int GetRequestedCameraType(ZT_ClientEntity_Actor const&) { return 0; }
    virtual void RequestCameraType(ZT_ClientEntity_Actor&, unsigned int) {}
    virtual ActorState GetActorState(ZT_ClientEntity_Actor const&) { return ActorState(); }
    virtual bool IsGrappleKilling(ZT_ClientEntity_Actor const&) { return false; }
    // The move-tests handler's emerged position; false without a handler
    // or a position.
    virtual bool GetEmergedPosition(ZT_ClientEntity_Actor const&, Tolva_Vector_3&) { return false; }
    // The actor's dialogue position (its current position by default).
    virtual Tolva_Vector_3 GetPositionForDialogue(ZT_ClientEntity_Actor const& rxActor);
    virtual ZT_ClientEntity_ViewPoint const* FindViewPoint(unsigned int) { return nullptr; }
    virtual bool IsPauseMenuOpen() { return false; }
    // The input handler's pitch limits (radians).
    virtual float GetAimLimitUp() { return 1.5707964f; }
    virtual float GetAimLimitDown() { return 1.5707964f; }

    // The installed neighbours; null restores the neutral default.
    static ZT_Camera_Neighbours& Get();
    static void Install(ZT_Camera_Neighbours* pxNeighbours) { s_pxInstalled = pxNeighbours; }

private:
    static inline ZT_Camera_Neighbours* s_pxInstalled = nullptr;
};
