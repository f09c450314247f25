#pragma once
// ZT_ServerEntity_PhysicalObject: the game's server physical object, which
// serves the engine's class 0x0002 in its place (the game registers the
// class first). It behaves as the engine's object until the game's own
// health, damage and tagging land on it.
//
// Threads: those of Tolva_ServerEntity_PhysicalObject.
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicalObject.h"

class ZT_ServerEntity_PhysicalObject : public Tolva_ServerEntity_PhysicalObject
{
public:
    ZT_ServerEntity_PhysicalObject(unsigned short usClassID, unsigned int uGuid)
        : Tolva_ServerEntity_PhysicalObject(usClassID, uGuid)
    {
    }
    // A new object of class 0x0002 with that guid (null without memory).
    static Tolva_Entity_Server* Create(unsigned int uGuid);
};
