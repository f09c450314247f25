#pragma once
// ZT_AnimLayer_SequenceNeighbours: what the game's layer sequences (the
// sequence manager and its sequence data records) ask of the actors and
// their systems, behind one installable object. The default answers from
// the built client actor where it holds the field (speed, stance, ladder
// type, traversal state and attractor, carried body, vehicle, the actor's
// pose) and the server containers, and is neutral elsewhere: no equipment,
// brain, flinch handler, searchlight or attachment. The fields the records
// fill are kept on the client actor (ZT_AnimLayer_SequenceNeighbours_Fields.cpp).
// Each system takes its calls over when it is built (docs/ARCHITECTURE.md,
// the placeholder table).
//
//   ZT_AnimLayer_SequenceNeighbours::Install(&xRecorder);
//   ...
//   ZT_AnimLayer_SequenceNeighbours::Install(nullptr);   // the default again
//
// Threads: main thread (deferred commands run there) and the layer's own
// update for the pose queries.
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <cstdint>

class ZT_Actor_PhysicsObjectHandler;
class ZT_Vertebrate_AnimationHandler;

class ZT_AnimLayer_SequenceNeighbours
{
public:
    // Offsets of the obstacle traversals (the move tests' tuning).
    enum TRAVERSAL_OFFSET : int
    {
        TRAVERSAL_OFFSET_LEDGE = 0,
        TRAVERSAL_OFFSET_VAULT = 1,    // index: the movement speed
        TRAVERSAL_OFFSET_MANTLE = 2,   // index: the movement speed
        TRAVERSAL_OFFSET_LADDER = 3,   // index: the ladder index
    };

    virtual ~ZT_AnimLayer_SequenceNeighbours() = default;

    // ----------------------------------------------------------- the machine
    virtual bool IsServer() const;
    virtual bool IsMultiplayer() const { return false; }

    // ----------------------------------------------------------- the client actor
    virtual bool HasClientActor(unsigned int uGuid) const;
    virtual bool IsPlayerActor(unsigned int /*uGuid*/) const { return false; }
    virtual bool IsLocalPlayerActor(unsigned int uGuid) const;
    virtual float GetHealth(unsigned int /*uGuid*/) const { return 1.0f; }
    // The actor's place and facing; false without an actor.
    virtual bool GetActorPose(unsigned int uGuid, Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation) const;
    // The client actor's physics object (its own, else its server half's): its pose and its motion over the
    // frame (false: no such actor or it has none). An externally controlled
    // body moves by its step's change of place over fTimeStep (the raw
    // change for a step of 0.0001 s or less); any other by its linear impulse.
    virtual bool GetPhysicsObjectMotion(unsigned int uGuid, float fTimeStep, Tolva_Vector_3& rxPosition, Tolva_Quat& rxOrientation,
                                        Tolva_Vector_3& rxVelocity) const;
    // The input handler's movement input, the stick's raw deflection (x
    // right, y forward; false: no such actor or no input handler).
    virtual bool GetMovementInput(unsigned int uGuid, float& rfX, float& rfY) const;
    virtual unsigned int GetMovementSpeed(unsigned int uGuid) const;
    virtual void SetMovementSpeed(unsigned int uGuid, unsigned int uSpeed);
    // The client actor's stance (not forced) and its stance timer.
    virtual void SetStance(unsigned int uGuid, int iStance, float fTimer);
    virtual void RefreshPropertyCache(unsigned int /*uGuid*/) {}
    virtual unsigned int GetTraversalState(unsigned int uGuid) const;
    virtual void SetObstacleTraversalState(unsigned int uGuid, unsigned int uState);
    virtual void SetTraversalAttractor(unsigned int uGuid, int iIndex);
    virtual void UpdateTraversalAdjacencies(unsigned int uGuid);
    virtual int GetLadderIndex(unsigned int /*uGuid*/) const { return 0; }
    virtual void SetLadderType(unsigned int uGuid, int iType);
    // The ladder direction flag (set: climbing up), the ladder context
    // value, and the two ladder words: the rung count and the current rung.
    virtual void SetLadderFlag(unsigned int uGuid, bool bOn);
    virtual void SetLadderValue(unsigned int uGuid, int iValue);
    virtual void SetLadderWords(unsigned int uGuid, unsigned int uFirst, unsigned int uSecond);
    // The drop-down's flag is the actor's low-drop flag.
    virtual void SetDropFlag(unsigned int uGuid, bool bOn);
    // The movement transition's value is kept on the actor; its two flags
    // have no bit of the actor's own, so they (and their clearing) go
    // nowhere.
    virtual void SetTransition(unsigned int uGuid, float fValue, bool bFlag, bool bSecondFlag);
    virtual void ClearTransitionFlag(unsigned int /*uGuid*/) {}
    // The behaviour dressing animation and its value, as a change the
    // server's older updates do not undo; the flagged animation also sets
    // the actor's dressing flag.
    virtual void SetDressing(unsigned int uGuid, int iAnimation, float fValue, bool bFlagged);
    virtual unsigned int GetPassengerWord(unsigned int /*uGuid*/) const { return 0; }
    virtual void SetPassenger(unsigned int uGuid, unsigned int uVehicleGuid, unsigned int uPassengerWord);
    // The aim move kind is the actor's aim-move type, a change the server's
    // older updates do not undo; the side step's type and side are kept.
    virtual void SetAimMoveKind(unsigned int uGuid, unsigned int uKind);
    virtual void SetSideStep(unsigned int uGuid, unsigned int uType, float fSide);
    virtual void TakeAim(unsigned int /*uGuid*/, int /*iAimingState*/) {}
    // The actor's current melee (variant, type) and its safe-melee byte.
    virtual void SetMelee(unsigned int uGuid, int iVariant, int iType, bool bFlag);
    virtual void GetInteraction(unsigned int /*uGuid*/, unsigned int& ruPartnerGuid, int& riValue) const
    {
        ruPartnerGuid = 999;
        riValue = 0;
    }
    // The interaction's kind becomes the client actor's interact state (the
    // client actor keeps no interaction object of its own).
    virtual void SetInteraction(unsigned int uGuid, int iKind, unsigned int uObjectGuid);
    // The flag word the carry records write is the actor's interaction
    // flags (0 without an actor).
    virtual unsigned int GetFlagWord(unsigned int uGuid) const;
    virtual void SetFlagWord(unsigned int uGuid, unsigned int uWord);
    virtual void SetCarryWord(unsigned int uGuid, uint32_t uWord);
    // The carried body's guid and the pair's carry value.
    virtual void SetCarriedBodyPair(unsigned int uGuid, int iValue, unsigned int uBodyGuid);
    // The obstacle-traversal offset of that kind (false: none); by default
    // the move tests' tuning (a ladder index outside the types: none).
    virtual bool GetTraversalOffset(TRAVERSAL_OFFSET eKind, int iIndex, Tolva_Vector_3& rxOffset) const;

    // ----------------------------------------------------------- animation handler
    // The handler's inverse kinematics blended in or out.
    virtual void RequestIK(ZT_Vertebrate_AnimationHandler& rxHandler, bool bIn, bool bInstant);
    // Stops the flinches playing on the layer (false: no flinch handler);
    // by default the client actor's flinch handler.
    virtual bool StopFlinches(unsigned int uGuid, unsigned int uLayerHash);
    // The attached animation's root offset as the attachment's marker
    // offset. The actor keeps no animation attachment of its own for this,
    // so by default nothing happens.
    virtual void ApplyMovementOffset(unsigned int /*uGuid*/) {}

    // ----------------------------------------------------------- equipment
    // The client actor's hands (equipment copy 0): whether they are the
    // master copy, the stow of the current item and the draw of the weapon.
    virtual bool IsClientEquipmentMaster(unsigned int uGuid) const;
    virtual void StowClient(unsigned int uGuid, bool bInstant);
    virtual void UnstowClient(unsigned int uGuid);

    // ----------------------------------------------------------- the server actor
    // The server actor of the guid answers: whether it exists; whether it
    // leaves its brain unused (it has none, or it is a player's actor that no
    // AI drives); whether it ignores a draw; its stance (SetStance, not
    // forced), movement speed, aiming state and aim move (cancelled).
    virtual bool HasServerActor(unsigned int uGuid) const;
    virtual bool IsBrainUnused(unsigned int uGuid) const;
    virtual bool IgnoresUnstow(unsigned int uGuid) const;
    // The server actor's hands (equipment copy 0), as the client's above.
    virtual bool IsServerEquipmentMaster(unsigned int uGuid) const;
    // The brain takes no note of a stow (its stow events do nothing).
    virtual void RegisterStow(unsigned int /*uGuid*/) {}
    virtual void StowServer(unsigned int uGuid, bool bInstant);
    virtual void UnstowServer(unsigned int uGuid);
    virtual void SetServerStance(unsigned int uGuid, int iStance);
    virtual void SetServerSpeed(unsigned int uGuid, unsigned int uSpeed);
    virtual void SetServerAimingState(unsigned int uGuid, int iState);
    // The brain's aiming behaviour stops firing, and aiming (false: no brain
    // or behaviour).
    virtual bool RequestStopFiring(unsigned int uGuid);
    // The server actor's brain's start-transition mark (set when it queued
    // the start message) is cleared: the transition is playing.
    virtual void ClearStartTransitionMark(unsigned int uGuid);
    virtual void ClearServerAimMove(unsigned int uGuid);
    virtual void ClearBrainAimMoveMark(unsigned int /*uGuid*/) {}
    // The physics-object handler a sequence takes over: the server actor's
    // (with a physics object) or else the client actor's; null: none.
    virtual ZT_Actor_PhysicsObjectHandler* GetPhysicsHandler(unsigned int uGuid) const;
    // That handler takes (EnableExternalControlPhysics) or gives back
    // (DisableExternalControlPhysics, keeping the position or not) external
    // control for the requester's bit; false: no handler.
    virtual bool SetExternalControl(unsigned int uGuid, unsigned int uRequester, bool bOn, bool bKeepPosition);

    // ----------------------------------------------------------- the world
    // The owner's server entity's property as a guid: its value when it is
    // a guid with user data (false: no such entity or property, or another
    // kind of value).
    virtual bool GetGuidProperty(unsigned int uGuid, unsigned int uPropertyHash, unsigned int& ruValue) const;
    // The server container of the guid takes the single-entry state,
    // telling its clients at once (false: no such container).
    virtual bool SetContainerState(unsigned int uContainerGuid, unsigned int uState);
    // Unpauses the first searchlight the actor operates (false: none; by
    // default the server searchlights', ZT_SearchLight_SequenceAnswers.cpp).
    virtual bool UnpauseSearchlight(unsigned int uOperatorGuid);

    // Null installs the default.
    static void Install(ZT_AnimLayer_SequenceNeighbours* pxNeighbours);
    static ZT_AnimLayer_SequenceNeighbours& Get();
};
