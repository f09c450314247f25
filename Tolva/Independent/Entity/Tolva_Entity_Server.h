#pragma once
// Tolva_Entity_Server: the authoritative (server) half of an entity. Only the
// table of live server entities exists so far.
//
// Threads: as Tolva_Entity.
#include "Tolva/Independent/Entity/Tolva_Entity.h"
#include "Tolva/Independent/Entity/Tolva_EntityHashTable.h"

class Tolva_Entity_Server : public Tolva_Entity
{
public:
    using Tolva_Entity::Tolva_Entity;

    static Tolva_EntityHashTable<Tolva_Entity_Server> s_xList;
};
