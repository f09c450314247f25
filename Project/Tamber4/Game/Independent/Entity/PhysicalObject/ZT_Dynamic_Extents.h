#pragma once
// ZT_Dynamic_Extents: the game's answer for the collision object a physical
// object's body takes (the engine's extents handler, installed at late
// initialisation). Placeholder until the game's physical objects are built:
// it answers null, so the engine's own choice stands.
//
// Threads: main thread (the physical objects' record reading and set-up).
class Tolva_Collision_Object;

class ZT_Dynamic_Extents
{
public:
    static Tolva_Collision_Object const* GetCollisionObject(int, unsigned int) { return nullptr; }
};
