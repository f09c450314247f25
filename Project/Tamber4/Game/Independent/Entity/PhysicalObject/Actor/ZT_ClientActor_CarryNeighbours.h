#pragma once
// ZT_ClientActor_CarryNeighbours: what the carried bodies and the carried
// flag (ZT_ClientEntity_Actor_Carrying.cpp) ask of other systems, behind
// one installable object. By default:
//
//   the animation's flags (the last frame's), layer handler, carry-pose
//   state property and the flag attachment's animations: the actor's own
//   (ZT_ClientActor_CarryAnswers.cpp)
//   the collectibles handed over from a carried body (the interactions):
//   none
//   the carrier's player info and lobby (the message spine): no team, not
//   in a lobby
//
// The dropped body's teleport (0x80E1) is sent over the network by the
// default. Tests install a recording fake (Set) for its lifetime.
//
// Threads: main thread (the actor's serial update and its messages).
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_ClientEntity_Actor;

class ZT_ClientActor_CarryNeighbours
{
public:
    virtual ~ZT_ClientActor_CarryNeighbours() = default;
    // Null restores the default answers.
    static void Set(ZT_ClientActor_CarryNeighbours* pxNeighbours);
    static ZT_ClientActor_CarryNeighbours& Get();

    // Whether the actor's animation raises an animation flag this frame.
    virtual bool IsAnimFlagRaised(ZT_ClientEntity_Actor const& rxActor, unsigned int uFlagBit);
    // Whether the actor has a full-body layer handler, and whether it plays
    // or waits for a sequence.
    virtual bool HasLayerHandler(ZT_ClientEntity_Actor const& rxActor);
    virtual bool IsPlayingOrWaitingFor(ZT_ClientEntity_Actor const& rxActor, unsigned int uSequence);
    // Whether the layer handler's current state (with a valid sequence)
    // sets the carry-pose property 0x931B749C to 1.
    virtual bool IsInCarryPose(ZT_ClientEntity_Actor const& rxActor);
    // The impulse on every part of the body's physics ragdoll (by default
    // ZT_ClientEntity_Actor_Ragdoll.cpp); false without one.
    virtual bool ApplyImpulseToAllParts(ZT_ClientEntity_Actor& rxActor, Tolva_Vector_3 const& rxImpulse);
    // The carried body's collectibles and level items go to the carrier (by
    // default through the local player's corpse search).
    virtual void CollectCollectiblesFromActor(ZT_ClientEntity_Actor& rxCarrier, ZT_ClientEntity_Actor& rxBody);
    // The carrier's multiplayer team (its client player info's; false
    // without one), and whether the engine lobby lists its player
    // (ZT_ClientActor_CarryNeighbours_Lobby.cpp).
    virtual bool GetMultiplayerTeam(ZT_ClientEntity_Actor const& rxCarrier, unsigned int& ruTeam);
    virtual bool IsInLobby(ZT_ClientEntity_Actor const& rxCarrier);
    // Plays an animation on a flag attachment's animation (controller
    // animation, flags 0x1000D, tweens of 0.2 s, state 2); false when the
    // attachment has no such animation.
    virtual bool PlayAttachmentAnimation(ZT_ClientEntity_Actor& rxActor, unsigned int uAttachment, unsigned int uAnimation);
    // Sends the dropped body's teleport (0x80E1, 28 bytes) from the carrier
    // to the body over the network (the default does so).
    virtual void SendBodyTeleport(ZT_ClientEntity_Actor& rxCarrier, unsigned int uBodyGuid, unsigned char const (&raucPayload)[28]);
};
