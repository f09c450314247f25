#pragma once
// ZT_ClientActor_AnimFlagNeighbours: what the client actor's animation-flag
// step (ZT_ClientEntity_Actor_AnimFlags.cpp) asks of the systems around it,
// behind one installable object. The defaults answer from the built systems
// where they exist (the animation's last-frame flags, the layer handler's
// full-body layers, the shake system, the vertebrate handler's footsteps,
// the local player's bullet camera, the hands' equipment, the melee kill
// camera's facts as the actor's move tests took them on the main thread)
// and as the absence of the others would (docs/ARCHITECTURE.md,
// placeholders; on the right, the system that will answer):
//
//   animation events from flags                    the animation layer
//
// Tests install a recording fake (Set) for its lifetime.
//
// Threads: the flag step runs on the main thread (the serial update); the
// animation flags and the melee camera facts are also asked from the
// actor's threaded update, so an installed object answers them from any
// thread.
#include <cstdint>

class ZT_ClientEntity_Actor;
class Tolva_Vector_3;
class Tolva_Matrix_3x3;

class ZT_ClientActor_AnimFlagNeighbours
{
public:
    virtual ~ZT_ClientActor_AnimFlagNeighbours() = default;
    // Null restores the default answers.
    static void Set(ZT_ClientActor_AnimFlagNeighbours* pxNeighbours);
    static ZT_ClientActor_AnimFlagNeighbours& Get();

    // The flags of the animation's last frame (false: no animation) and
    // of one full-body layer's controller group (false without that layer).
    virtual bool GetAnimationFlags(ZT_ClientEntity_Actor const& rxActor, uint64_t& ruFlags);
    virtual bool IsLayerFlagSet(ZT_ClientEntity_Actor const& rxActor, unsigned int uLayerHash, uint64_t uFlag);
    // The layer handler's active sequence and whether it runs with a valid
    // slot (by default the frame neighbours' answer).
    virtual bool GetActiveSequence(ZT_ClientEntity_Actor const& rxActor, unsigned int& ruSequence, bool& rbRunning);

    // A camera shake on the actor.
    virtual void StartShake(ZT_ClientEntity_Actor& rxActor, unsigned int uShakeHash);

    // The kind of an interaction target, and a vehicle's charge marker.
    enum class TargetKind : unsigned char
    {
        None,
        Container,
        Vehicle,
    };
    // By default a game client container is a container and a client
    // vehicle a vehicle, whose charge marker is found on its model.
    virtual TargetKind GetTargetKind(unsigned int uGuid);
    virtual bool GetVehicleChargeMarker(unsigned int uVehicleGuid, Tolva_Vector_3& rxOut);

    // The local player's bullet camera: while it plays, its phase's impulse
    // multiplier when its current guaranteed section's impact node is the
    // actor (false otherwise).
    virtual bool GetBulletCamImpulseMultiplier(ZT_ClientEntity_Actor const& rxActor, float& rfMultiplier);

    // The animation events of flag bits 4 and up, and the footstep bits (by
    // default the animation event system's).
    virtual void TriggerEventsFromFlags(ZT_ClientEntity_Actor& rxActor, uint64_t uFlags);
    virtual bool GetFootStepFlags(ZT_ClientEntity_Actor const& rxActor, uint64_t& ruFlags);

    // The equipment: its own item flags and the flags handed to it (by
    // default the actor's hands, equipment 0: its current item's model's
    // flags; the hands take the frame's flags as their animation flags).
    virtual uint64_t GetItemAnimFlags(ZT_ClientEntity_Actor const& rxActor);
    virtual void HandleEquipmentAnimFlags(ZT_ClientEntity_Actor& rxActor, uint64_t uFlags);

    // The animation layer handler shut down (a passenger's death; by
    // default the actor's layer handler).
    virtual void ShutdownLayerHandler(ZT_ClientEntity_Actor& rxActor);

    // A scratch instance of the layer's current sequence data can be made
    // (by default: the layer handler has an active sequence); the melee
    // attachment handed to the local player's melee kill camera (by
    // default its camera handler's).
    virtual bool CanCreateCurrentSequenceData(ZT_ClientEntity_Actor const& rxActor);
    virtual void HandleMeleeCameraAttachment(ZT_ClientEntity_Actor& rxActor, unsigned int uAttachment);
    // The local player's melee kill camera: current (camera type 9) with a
    // target, and run in script-only mode. Asked from a worker: by default
    // what the actor's move tests took of the camera in their main share
    // (false without move tests).
    virtual bool IsMeleeKillCameraTargeting(ZT_ClientEntity_Actor const& rxActor);
    virtual bool IsMeleeKillCameraScriptOnly(ZT_ClientEntity_Actor const& rxActor);
    // The melee hit, on the main thread: whether the local player's current
    // camera is the melee kill camera (type 9), and its phase trigger (by
    // default the local player's camera handler's); a marker's world place
    // on an attachment's animation (false: no such attachment, animation
    // or marker); a particle effect started at a world point and direction
    // and carried by a bone of the actor's animation (false: no animation,
    // no such bone, or the effect would not attach).
    virtual bool IsMeleeKillCameraCurrent();
    virtual void TriggerMeleeCameraPhase();
    virtual bool GetAttachmentMarkerLocation(ZT_ClientEntity_Actor const& rxActor, unsigned int uAttachment, unsigned int uMarker,
                                             Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation);
    virtual bool AttachBoneRelativeEffect(ZT_ClientEntity_Actor& rxActor, unsigned int uEffect, int iBone, Tolva_Vector_3 const& rxPosition,
                                          Tolva_Vector_3 const& rxDirection);
};
