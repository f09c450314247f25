#pragma once
// Tolva_Cursor: the screen cursor. Life-cycle entry points only; the system itself is still to be built here.

class Tolva_Cursor
{
public:
    static void Initialise() {}
    static void Shutdown() {}
};
