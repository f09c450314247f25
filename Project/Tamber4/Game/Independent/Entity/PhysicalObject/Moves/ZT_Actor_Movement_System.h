#pragma once
// ZT_Actor_Movement_System: the movement system of one actor (the engine's
// Tolva_Movement_System that knows its actor). Its moves (ZT_Move) register
// under their 32-bit move ids when they are constructed; a move-start message
// (199) names the move to start. The operations below hand on to the current
// move and do nothing without one. At construction the system copies
// ZT_Settings::s_bIsServer into bit 1 of its flag byte.
//
// No client actor owns one: ZT_ClientEntity_Actor::InitialiseMovementSystem
// answers false, so every reader of an actor's current move sees none.
//
// Threads: main thread (the owning actor's serial update).
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"

#include <cstdint>

class ZT_ClientEntity_Actor;
class ZT_Move;

class ZT_Actor_Movement_System : public Tolva_Movement_System
{
public:
    // The owner is the actor's physical object (null in tests without one).
    ZT_Actor_Movement_System(ZT_ClientEntity_Actor* pxActor, Tolva_ClientEntity_PhysicalObject* pxOwner);

    // The local player's guid; else, where this process runs the server, the
    // guid of a server AI actor.
    bool IsControlledByLocalPlayer(unsigned int uGuid) const override;
    // The first client player info whose own or controlled-entity guid is the
    // guid: its own guid, true; its controlled entity, true for a client actor
    // that is not an AI actor. No match: false.
    bool IsControlledByAnyPlayer(unsigned int uGuid) const override;
    virtual void TeleportTo(Tolva_Vector_3 const& xPosition, Tolva_Quat const& xOrientation);
    virtual void OnTeleportByStaticMessage();
    bool GetForcedMovementInput(Tolva_Vector_3& rxDirection, unsigned int& ruSpeed) const;
    void HandleAnimFlags(uint64_t uFlags);
    // The current move's flag bit 7; false without a move.
    bool ShouldResetBlendedMovementTimer() const;
    // Sets the current move's finish-requested flag (bit 3).
    void RequestMoveFinish();

    static void ShutdownPrimeSearchMoves() {}

    ZT_ClientEntity_Actor* GetActor() const { return m_pxActor; }
    // The current move as an actor move (every move of the system is one).
    ZT_Move* GetCurrentActorMove() const;

private:
    ZT_ClientEntity_Actor* m_pxActor = nullptr;
};
