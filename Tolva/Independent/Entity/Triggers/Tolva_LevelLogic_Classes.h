#pragma once
// The engine's level-logic entity classes (logic, counted, splitter, proxy,
// action, time, clock and timeline triggers): their registrations with the
// entity class registry and the server message they serve (229, the action
// key a client sends). Tolva_EntityClass_Registry::RegisterEntityClasses
// calls RegisterEntityClasses at start-up, after the game's own classes.
//
// Threads: main thread (start-up).
namespace Tolva_LevelLogic_Classes
{
void RegisterEntityClasses();
} // namespace Tolva_LevelLogic_Classes
