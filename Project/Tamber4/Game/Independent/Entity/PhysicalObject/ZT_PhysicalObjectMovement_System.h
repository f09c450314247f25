#pragma once
// ZT_PhysicalObjectMovement_System: the movement system of the game's plain
// physical objects that run a brain. It holds the one move such an object
// plays, the gamescene template move (Tolva_Move_AnimTemplateAnim), and
// otherwise behaves as the engine's system.
//
// Threads: those of Tolva_Movement_System.
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"

class ZT_PhysicalObjectMovement_System : public Tolva_Movement_System
{
public:
    explicit ZT_PhysicalObjectMovement_System(Tolva_ClientEntity_PhysicalObject* pxOwner) : Tolva_Movement_System(pxOwner) {}
    // A new system holding the template move, or null without memory.
    static ZT_PhysicalObjectMovement_System* Create(Tolva_ClientEntity_PhysicalObject* pxOwner);
};
