#pragma once
// Tolva_PhysicalObject_BrainInterface: what a brain reads of and asks of the
// physical object that owns it. Here the owner's identity; the position,
// look, velocity and animation requests follow with the brain.
//
// Threads: as the brain's (its threaded update reads the owner).
#include "Project/Kovo/Core/Kovo_Brain.h"

class Tolva_ServerEntity_PhysicalObject;

class Tolva_PhysicalObject_BrainInterface : public Kovo_Brain_OwnerInterface
{
public:
    explicit Tolva_PhysicalObject_BrainInterface(Tolva_ServerEntity_PhysicalObject& rxOwner) : m_rxOwner(rxOwner) {}
    unsigned int GetOwnerGuid() const override;
    Tolva_ServerEntity_PhysicalObject& GetOwner() const { return m_rxOwner; }

private:
    Tolva_ServerEntity_PhysicalObject& m_rxOwner;
};
