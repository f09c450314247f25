#pragma once
// The start point, profile point and template instance classes (41, 102,
// 34): their registrations with the entity class registry. The start
// point's client half is made from level data; the other two have no
// client half. Tolva_EntityClass_Registry::RegisterEntityClasses calls
// RegisterEntityClasses at start-up, after the game's own classes.
//
// Threads: main thread (start-up).
namespace Tolva_Placement_Classes
{
void RegisterEntityClasses();
} // namespace Tolva_Placement_Classes
