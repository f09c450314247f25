#pragma once
// ZT_Dynamic_Extents: the game's answer for the collision object a physical
// object's body takes (the engine's extents handler, installed at late
// initialisation). On a server (a server message handler is installed) the
// skin the server physical object of the guid shows first; otherwise, or
// when that skin has no collision object, the skin of the client physical
// object's animation. Null when neither has one, so the engine's own choice
// stands. The index is not used.
//
// Threads: main thread (the physical objects' record reading and set-up).
class Tolva_Collision_Object;

class ZT_Dynamic_Extents
{
public:
    static Tolva_Collision_Object const* GetCollisionObject(int iIndex, unsigned int uGuid);
};
