#pragma once
// The objective and objective marker classes (79, 9): their registrations
// with the entity class registry (both halves; the client halves come from
// create messages, and the objective's client update 168 has its
// replicated layout). Tolva_EntityClass_Registry::RegisterEntityClasses
// calls RegisterEntityClasses at start-up, after the game's own classes.
//
// Threads: main thread (start-up).
namespace Tolva_Objective_Classes
{
void RegisterEntityClasses();
} // namespace Tolva_Objective_Classes
