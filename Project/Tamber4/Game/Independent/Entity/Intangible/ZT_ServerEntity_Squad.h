#pragma once
// ZT_ServerEntity_Squad: an AI squad. Placeholder until the squads are
// built: no squad exists, so none has seen its target (tests install a
// fake answer).
//
// Threads: main thread only.
class ZT_ServerEntity_Squad
{
public:
    typedef bool (*AnswerFn)();

    // True when a live squad has fully seen its current target (a squad
    // sets that once, the first time it is certain of the target, and never
    // clears it).
    static bool IsAnyTargetFullySeen() { return s_pfnAnyTargetFullySeenPlaceholder && s_pfnAnyTargetFullySeenPlaceholder(); }
    // Null: no squad.
    static void SetAnyTargetFullySeenPlaceholder(AnswerFn pfnAnswer) { s_pfnAnyTargetFullySeenPlaceholder = pfnAnswer; }

private:
    static inline AnswerFn s_pfnAnyTargetFullySeenPlaceholder = nullptr;
};
