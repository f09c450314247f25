#pragma once
// Tolva_CallTrace: lets a test watch the order in which the engine's
// life-cycle code calls other systems.
//
// The callers (Tolva_Core, the platform core and OS layers) make each call
// through TOLVA_TRACED_CALL, which hands the call's text, as written, to the
// installed sink before making it:
//
//   TOLVA_TRACED_CALL(Tolva_Render::Initialise());        // "Tolva_Render::Initialise()"
//   if (!TOLVA_TRACED_CALL(Tolva_Backend::EarlyInitialise())) ...
//
// Without a sink (the normal case) a traced call costs one test of a
// pointer. Install and remove the sink on the main thread while the engine is
// idle; the sink is called on whichever thread makes the call.
//
// Threads: install and remove the sink on the main thread while the engine is
// idle; the sink is called on whichever thread makes the call.

class Tolva_CallTrace
{
public:
    typedef void (*Sink)(char const* szCall);

    static void SetSink(Sink pfnSink) { s_pfnSink = pfnSink; }
    static void Record(char const* szCall)
    {
        if (s_pfnSink)
            s_pfnSink(szCall);
    }

private:
    static inline Sink s_pfnSink = nullptr;
};

#define TOLVA_TRACED_CALL(call) (Tolva_CallTrace::Record(#call), (call))
