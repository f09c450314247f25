#pragma once
// Tolva_Blackboard_System: blackboards and their templates. Life-cycle entry points only; the system itself is still to be built here.

class Tolva_Blackboard_System
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};
