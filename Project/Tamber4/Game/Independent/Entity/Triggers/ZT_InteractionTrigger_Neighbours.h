#pragma once
// ZT_InteractionTrigger_Neighbours: what the interaction triggers ask of the
// systems around them. Built systems answer by default: the local player's
// client actor and its player info, the actor's hands (throwing, placing,
// reloading), carry state, stance, aim and AI sequence, the client and
// server actors, the game containers, the line-of-sight test, the localised
// texts, the single-player switch, the analytics report and the HUD (the
// action prompts' render test, queue and removal, the tutorial requests).
// The lobby host: this machine hosts the engine lobby (never without one).
// Not built yet, neutral: the actors' model markers (none found: the
// line-of-sight rule passes). Tests install a fake (Install) for
// their lifetime.
//
// Threads: main thread.
#include "Tolva/Independent/Core/Tolva_Vector.h"

class ZT_ClientEntity_Actor;

class ZT_InteractionTrigger_Neighbours
{
public:
    virtual ~ZT_InteractionTrigger_Neighbours() = default;
    // Null restores the defaults.
    static void Install(ZT_InteractionTrigger_Neighbours* pxNeighbours);
    static ZT_InteractionTrigger_Neighbours& Get();

    // ---- the local player (client) -------------------------------------
    virtual ZT_ClientEntity_Actor* GetPlayerActor();
    virtual ZT_ClientEntity_Actor* FindClientActor(unsigned int uGuid);
    // The actor's player-info entity and its slot; false without one.
    virtual bool GetPlayerSlot(ZT_ClientEntity_Actor& rxActor, unsigned int& ruSlot);
    // Its throwable is being equipped, held ready or thrown, or its
    // placeable is being placed.
    virtual bool IsThrowingOrPlacing(ZT_ClientEntity_Actor& rxActor);
    virtual bool IsReloading(ZT_ClientEntity_Actor& rxActor);
    // Held by another actor (carry state 2).
    virtual bool IsHeldByAnother(ZT_ClientEntity_Actor& rxActor);
    virtual Tolva_Vector_3 GetPosition(ZT_ClientEntity_Actor& rxActor);
    virtual Tolva_Vector_3 GetAimDirection(ZT_ClientEntity_Actor& rxActor);
    virtual unsigned int GetStance(ZT_ClientEntity_Actor& rxActor);
    virtual bool IsSequenceActiveForAI(ZT_ClientEntity_Actor& rxActor);
    virtual bool IsLocalPlayer(ZT_ClientEntity_Actor& rxActor);
    virtual bool IsSinglePlayer();
    virtual bool IsLobbyHost();

    // ---- the line-of-sight rule (both halves) ----------------------------
    // An actor's model marker of that name in the world (client or server
    // actor; by default the marker of the client half's animation, false
    // without a client half, an animation or that marker).
    virtual bool FindActorMarker(unsigned int uActorGuid, unsigned int uNameHash, Tolva_Vector_3& rxOut);
    // A client game container's position and type byte.
    virtual bool FindContainer(unsigned int uGuid, Tolva_Vector_3& rxPosition, unsigned int& ruType);
    // The guid of the first thing hit from the origin along the unit
    // direction within the distance, ignoring that guid; false when
    // nothing is hit (rfHitDistance then the distance).
    virtual bool CastRay(Tolva_Vector_3 const& xOrigin, Tolva_Vector_3 const& xDirection, float fDistance, unsigned int uIgnoreGuid,
                         float& rfHitDistance, unsigned int& ruHitGuid);

    // ---- the server's actors ---------------------------------------------
    // A live server actor: its position, whether it is a player and the
    // machine it plays on (this machine for the AI).
    virtual bool FindServerActor(unsigned int uGuid, Tolva_Vector_3& rxPosition, bool& rbPlayer, int& riMachine);

    // ---- texts, HUD, tutorials, analytics -----------------------------------
    virtual bool IsValidText(unsigned int uPage, unsigned int uString);
    virtual bool CanRenderPrompt(int iControlAction);
    virtual void QueuePrompt(unsigned int uPromptID, unsigned int uPage, unsigned int uString, bool bValidated);
    virtual void RemoveQueuedPrompts(unsigned int uPromptID);
    virtual void RequestTutorial(unsigned int uTutorial);
    // The interaction report (event INTERACTION with the actor's data).
    virtual void ReportInteraction(ZT_ClientEntity_Actor& rxActor, int iInteractionType);
};
