#pragma once
// ZT_ClientEntity_Actor: the client half of an actor. Placeholder until the
// actor pair is built: only the class-level fall data that the start-up's
// common initialisation fills (nothing yet), and the lookup of what the
// global properties read of a live actor, which finds none (tests install a
// fake). No actor exists yet.
//
// Threads: IntialiseFallTypesData on the common-initialisation thread; the
// lookup on the main thread.
class ZT_ClientEntity_Actor
{
public:
    // What the global properties read of a live client actor.
    struct PropertyState
    {
        bool bRelocationRequired = false;
        float fHearingLevel = 0.0f;                 // the hearing bar's value
        float fRelocationHearingThreshold = 0.4f;   // 1.0 once the actor is created
        float fHealth = 0.0f;
        unsigned char ucLastKnownPositionState = 0;
    };
    typedef bool (*FindPropertyStateFn)(unsigned int uGuid, PropertyState& rxOut);

    static void IntialiseFallTypesData() {}

    // The state of the live (not destroyed) client actor of that guid;
    // false when there is none.
    static bool FindLivePropertyState(unsigned int uGuid, PropertyState& rxOut)
    {
        return s_pfnFindPropertyStatePlaceholder && s_pfnFindPropertyStatePlaceholder(uGuid, rxOut);
    }
    // Null: no actor.
    static void SetFindPropertyStatePlaceholder(FindPropertyStateFn pfnFind) { s_pfnFindPropertyStatePlaceholder = pfnFind; }

private:
    static inline FindPropertyStateFn s_pfnFindPropertyStatePlaceholder = nullptr;
};
