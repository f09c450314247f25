#pragma once
// Tolva_Entity_System: the owner of all entity lists. Life-cycle entry points only; the system itself is still to be built here.

class Tolva_Entity_System
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
};
