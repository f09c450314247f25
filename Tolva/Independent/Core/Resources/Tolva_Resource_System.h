#pragma once
// Tolva_Resource_System: life-cycle entry points; the system itself is still to be built here.

class Tolva_Resource_System
{
public:
    static void Initialise() {}
    static void CreateCommandConsoleCommands() {}
    static void Shutdown() {}
};
