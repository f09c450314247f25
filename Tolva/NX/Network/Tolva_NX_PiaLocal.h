#pragma once
// Tolva_NX_PiaLocal: the console platform's local peer-networking module.
// Present but inert here: nothing calls it; it only remembers whether it was
// initialised.
//
// Threads: main thread only.

class Tolva_NX_PiaLocal
{
public:
    // True the first time; false while already initialised.
    static bool Initialise()
    {
        if (s_bInitialised)
            return false;
        s_bInitialised = true;
        return true;
    }
    static void Shutdown() { s_bInitialised = false; }
    static void Initialise_Module() {}
    static void Finalise_Module() {}
    static void Update() {}
    static bool IsInitialised() { return s_bInitialised; }

private:
    static inline bool s_bInitialised = false;
};
