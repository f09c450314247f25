#pragma once
// Tolva_Blueprint_System: blueprint types and blueprints. Life-cycle entry points only; the system itself is still to be built here.

class Tolva_Blueprint_System
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};
