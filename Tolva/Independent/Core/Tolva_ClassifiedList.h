#pragma once
// Tolva_ClassifiedList_System: life-cycle entry points; the system itself is still to be built here.

class Tolva_ClassifiedList_System
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};
