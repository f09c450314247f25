#pragma once
// Kovo_System: the behaviour framework. Life-cycle entry points only; the system itself is still to be built here.

class Kovo_System
{
public:
    static void Initialise() {}
    static void Reset() {}
    static void Shutdown() {}
    // Frame steps; empty until the system is built.
    static void ThreadedUpdate() {}
    static void Update() {}
    static void Render() {}
};
