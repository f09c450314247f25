#pragma once
// Tolva_Entity_Server: the authoritative (server) half of an entity: the table
// of live server entities and what saving asks of an entity.
//
// Threads: as Tolva_Entity.
#include "Tolva/Independent/Entity/Tolva_Entity.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

class Tolva_Entity_Server : public Tolva_Entity
{
public:
    using Tolva_Entity::Tolva_Entity;
    // Drops the replicated instances of the entity's guid.
    ~Tolva_Entity_Server() override;

    // Whether a save writes this entity (true unless the class declines).
    virtual bool IsToBeSaved() const { return true; }
    // Whether the entity has a presenting (client) half.
    virtual bool HasClientHalf() const { return true; }

    static Tolva_EntityHashTable<Tolva_Entity_Server> s_xList;
};
