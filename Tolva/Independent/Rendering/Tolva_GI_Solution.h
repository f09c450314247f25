#pragma once
// Tolva_GI_Solution: the irradiance solution. Life-cycle entry points only; the system itself is still to be built here.

class Tolva_GI_Solution
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
};
