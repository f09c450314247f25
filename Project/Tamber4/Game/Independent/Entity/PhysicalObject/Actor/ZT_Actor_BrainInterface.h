#pragma once
// ZT_Actor_BrainInterface: how an actor's brain reads and turns its actor.
// Look directions go to the server actor's aim (clamped there); the look
// direction read back is the client half's body-rig aim when it has one,
// else the server's aim. The physics-object type and the client half's
// animation velocity and flinch go through ZT_Actor_Neighbours until the
// handler and the client half answer them.
//
// Threads: the thread that runs the brain.
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_BrainInterface.h"

class ZT_ServerEntity_Actor;
class ZT_ServerEntity_Squad;

class ZT_Actor_BrainInterface : public Tolva_PhysicalObject_BrainInterface
{
public:
    static constexpr int kiExternalControl = 3;

    explicit ZT_Actor_BrainInterface(ZT_ServerEntity_Actor& rxActor);

    void GetLookDirection(Tolva_Vector_3& rxOut) const override;
    void SetLookDirection(Tolva_Vector_3 const& xDirection) override;
    // Towards the position, normalised; at the actor's own position the
    // zero vector is passed on unchanged.
    void SetLookPosition(Tolva_Vector_3 const& xPosition) override;
    bool GetAnimLinearVelocity(Tolva_Vector_3& rxOut) const override;
    void GetPhysicsObjectType(int& riType) const override;
    // Only changes to or from external control (3) reach the handler; a
    // change away from it only while the actor lives.
    void SetPhysicsObjectType(int iType) override;
    // Whether the client half plays a flinch (bAny: its flinch-active flag).
    bool IsFlinching(bool bAny) const;
    // The live squad of the actor's squad guid; none for 999 or a squad
    // that is gone.
    ZT_ServerEntity_Squad* GetSquad() const;

private:
    ZT_ServerEntity_Actor& m_rxActor;
};
