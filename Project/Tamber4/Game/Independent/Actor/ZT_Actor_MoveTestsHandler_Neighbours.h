#pragma once
// ZT_Actor_MoveTestsHandler_Neighbours: what the move-tests handler's frame
// asks of the animation layer's sequence manager, the HUD and the
// equipment, behind one installable object. By default a sequence runs on
// the actor's own layer handler: the records go out in the sequence-start
// message (230) and the traversal continuations are applied to the
// running traversal and sent as 0x8124 (ZT_Actor_MoveTestsHandler_Sequences.cpp).
//
// Tests install a recording fake (Set) for its lifetime.
//
// Threads: main thread (the handler's main update).
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_AnimLayer_SequenceData_Base;
class ZT_ClientEntity_Actor;
struct ZT_Msg_MoveStart;

class ZT_Actor_MoveTestsHandler_Neighbours
{
public:
    // The record a move's sequence starts with: an obstacle-traversal record
    // (class 137), a ladder-traversal record (class 138), an interaction
    // record (class 140) or a context record (class 128).
    struct MoveRecord
    {
        unsigned int uClass = 0;
        int eMove = 0;
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xDirection;
        int eTraversalState = 0;
        unsigned int uAttractorId = 0;
        unsigned int uMovementSpeed = 0;
        // Ladder records.
        int iRungCount = 1;
        int iStartingRung = 0;
        int eLadderType = 0;
        // Interaction records: the interact state and the interaction's
        // blueprint; context records: the move's parameter hash.
        unsigned int uInteractState = 0;
        unsigned int uInteractionBlueprint = 0;
        unsigned int uParameterHash = 0;
        // How the sequence starts: queued behind the running one, or
        // interrupting it.
        bool bQueued = true;
        bool bInterrupt = false;
        // Emerge records (class 135): the current item's aiming state.
        int iAimingState = 0;
        // Traversal melee records (class 139): the melee's type, variant and
        // flag, and the partner the melee plays against.
        int iMeleeType = 7;
        int iMeleeVariant = 0;
        bool bMeleeFlag = false;
        unsigned int uPartnerGuid = 999;
    };

    virtual ~ZT_Actor_MoveTestsHandler_Neighbours() = default;
    // Null restores the default answers.
    static void Set(ZT_Actor_MoveTestsHandler_Neighbours* pxNeighbours);
    static ZT_Actor_MoveTestsHandler_Neighbours& Get();

    // Whether the sequence is playing or waiting on the actor's layers.
    virtual bool IsSequenceRunning(ZT_ClientEntity_Actor const& rxActor, unsigned int uSequenceHash);
    // Starts the sequence with the record's sequence data (queued and
    // interrupting as the record says, no target).
    virtual void StartSequence(ZT_ClientEntity_Actor& rxActor, unsigned int uSequenceHash, MoveRecord const& rxRecord);
    // Hands the record to the running traversal sequence, which processes
    // it locally, and sends the continuation message (0x8124, reliable, the
    // actor's guid, flag bit 0 as asked) to the other machines.
    virtual void RequestContinuation(ZT_ClientEntity_Actor& rxActor, MoveRecord const& rxRecord, bool bFlag);
    // Asks the actor's layers to cancel their sequence (nothing without a
    // layer handler).
    virtual void CancelSequence(ZT_ClientEntity_Actor& rxActor);
    // The sequence data record a move record stands for (null for a class
    // that has none); the caller owns it.
    static Tolva_AnimLayer_SequenceData_Base* MakeSequenceData(MoveRecord const& rxRecord);
    // What the traversal state machine reads of the actor's sequences and
    // the HUD it prompts on. By default all of it is the actor's traversal
    // sequence on its own layers: while it plays or waits the ladder entry,
    // the fall sequence and the traversal melee run, and once it does
    // neither the landing and the traversal's sequence have ended; an entry
    // completes while it is the current, playing sequence and its manager
    // has no pending pose. Drops are allowed with no drop prompt; the
    // prompts are the HUD's action prompts.
    struct TraversalSequenceFacts
    {
        bool bEntryComplete = false;        // the entry sequence current, playing, placed, nothing pending
        bool bLadderEntryRunning = false;
        bool bLandingEnded = false;
        bool bFallSequenceActive = false;   // a traversal sequence with its fall flags
        bool bSequenceEnded = false;
        bool bMeleeRunning = false;
        bool bNoDrop = false;
        bool bDropPrompt = false;
    };
    virtual TraversalSequenceFacts GetTraversalSequenceFacts(ZT_ClientEntity_Actor const& rxActor);
    // What blocks the actor's interactions: the radial menu holding the
    // input (the live HUD handler's) and the current item (by default the
    // actor's hands, equipment copy 0; none without them).
    struct InteractionBlockFacts
    {
        bool bRadialMenuBlocksInput = false;
        bool bHasItem = false;
        bool bOnHandItemStowed = false;     // the on-hand item, or an on-hand component item, stowed
        unsigned int uItemState = 0;
    };
    virtual InteractionBlockFacts GetInteractionBlockFacts(ZT_ClientEntity_Actor const& rxActor);
    // Queued validated.
    virtual void ShowActionPrompt(ZT_ClientEntity_Actor& rxActor, int iPrompt);
    // A slot's move offered this frame: the HUD's action prompt of the move
    // (the knock-out prompt instead when asked), and a tutorial request (by
    // default the HUD's event displays and tutorial triggers,
    // ZT_Actor_MoveTestsHandler_Prompts.cpp). Prompts last a frame: one not
    // shown again is gone.
    virtual void ShowMovePrompt(ZT_ClientEntity_Actor& rxActor, unsigned int uMove, bool bKnockOut);
    virtual void RequestTutorial(unsigned int uTutorial, bool bSecondShowing);
    // The melee victim of that guid: incapacitated, and taking a non-lethal
    // melee (false, false without one).
    struct MeleeVictimPromptFacts
    {
        bool bIncapacitated = false;
        bool bNonLethal = false;
    };
    virtual MeleeVictimPromptFacts GetMeleeVictimPromptFacts(unsigned int uVictimGuid);
    // What the cover emerge reads of the current item and of the bullet
    // camera. By default the actor's hands (its equipment copy 0; without
    // one emerging is allowed and nothing is aimed) and the game core's
    // bullet camera in an adversarial game mode.
    struct EmergeItemFacts
    {
        bool bAllowsEmerge = true;
        int iAimingState = 0;            // ZT_EAIMINGSTATE
        unsigned int uItemState = 0;
        unsigned int uRequestedState = 0;
        bool bReloading = false;
        bool bHeldForThrow = false;
        bool bAdversarialBulletCam = false;   // adversarial multiplayer with the bullet camera active
    };
    virtual EmergeItemFacts GetEmergeItemFacts(ZT_ClientEntity_Actor const& rxActor);
    // A turret's mount place and facing: by default the client turret's
    // own place and the forward axis of its mount orientation (false: no
    // such turret); and a sequence started with a move-start record (no
    // target; the layer's sequence start).
    struct TurretMount
    {
        Tolva_Vector_3 xPosition;
        Tolva_Vector_3 xFacing;
    };
    virtual bool GetTurretMount(unsigned int uTurretGuid, TurretMount& rxMount);
    // The turrets the actor might walk up to, in the turret list's order
    // (asked on the main share): by default every client turret, with its
    // hit points, its user, its place and orientation, its animation's yaw
    // away from its forward and its body (ZT_Turret_ActorAnswers.cpp).
    struct TurretCandidate
    {
        unsigned int uGuid = 999;
        bool bHasHitPoints = true;
        bool bHasUser = false;
        Tolva_Vector_3 xPosition;
        Tolva_Matrix_3x3 xOrientation;
        float fDeviation = 0.0f;   // the turret animation's yaw away from its forward
        int iBodyHandle = -1;      // its body's instance handle
    };
    virtual void GetTurretCandidates(ZT_ClientEntity_Actor const& rxActor, std::vector<TurretCandidate>& raxOut);
    virtual void StartMoveStartSequence(ZT_ClientEntity_Actor& rxActor, unsigned int uSequenceHash, ZT_Msg_MoveStart const& rxStart,
                                        bool bQueued);
    // Sends the body-control message (0x813B) reliably from the actor to
    // the body over the network (the default does so).
    virtual void SendBodyControl(ZT_ClientEntity_Actor& rxActor, unsigned int uBodyGuid, unsigned char const (&raucPayload)[12]);
    // The body a body move concerns (999 none): the carried body while
    // carrying one, else the actor's move tests' accessible body.
    virtual unsigned int GetBodyOfInterest(ZT_ClientEntity_Actor const& rxActor);
    // Lowers the aim of the actor's hands (aiming state 0).
    virtual void LowerAim(ZT_ClientEntity_Actor& rxActor);
};
