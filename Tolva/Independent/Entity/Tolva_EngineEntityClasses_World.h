#pragma once
// The engine's world-control entity classes (teleporters and their
// destinations, force-field conveyors, physics constraints, actor
// controllers) join the entity class registry here at start-up
// (Tolva_EntityClass_Registry::RegisterEntityClasses).
//
// Threads: main thread only.
class Tolva_EngineEntityClasses_World
{
public:
    static void Register();
};
