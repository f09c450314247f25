#pragma once
// ZT_Collision_Descriptor: the collision descriptors by hash. Placeholder
// until they are built: a level's player initialisation builds none yet.
//
// Threads: main thread only.
class ZT_Collision_Descriptor
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};
