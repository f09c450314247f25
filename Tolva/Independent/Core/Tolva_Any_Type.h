#pragma once
// Tolva_Any_Type: the variant value type; here only its life cycle (type registry set-up and clearing). Life-cycle entry points only; the system itself is still to be built here.

class Tolva_Any_Type
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
};
