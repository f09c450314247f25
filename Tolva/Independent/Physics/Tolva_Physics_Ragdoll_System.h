#pragma once
// Tolva_Physics_Ragdoll_System: the ragdoll descriptions by name hash. The
// ragdolls themselves and their simulation are still to be built here.
//
// Threads: descriptions are made by the thread that loads archives; lookups
// from any thread once loading is done.
#include <memory>

class Tolva_Physics_Ragdoll_Description;
class Tolva_String;

class Tolva_Physics_Ragdoll_System
{
public:
    static void Initialise() {}
    // Descriptions stay.
    static void Reset() {}
    // Destroys every description.
    static void Shutdown();

    // A new empty description under the name's hash, holding the name; null
    // when that hash is taken.
    static Tolva_Physics_Ragdoll_Description* CreateNewRagdollDescription(Tolva_String const& rxName);
    static Tolva_Physics_Ragdoll_Description* GetRagdollDescription(unsigned int uNameHash);
    static Tolva_Physics_Ragdoll_Description* GetRagdollDescription(Tolva_String const& rxName);
    static unsigned int GetNumRagdollDescriptions();
};
