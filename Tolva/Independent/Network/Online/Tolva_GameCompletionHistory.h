#pragma once
// Tolva_GameCompletionHistory: the player's game-completion history on the
// backend, fetched when the full online level comes up. The API object is
// made by the online API manager; no platform here supplies one yet, so
// GetInstance answers null until a class is registered.
//
// Threads: main thread only.

class Tolva_GameCompletionHistory
{
public:
    virtual ~Tolva_GameCompletionHistory() = default;
    virtual void StartFetch() = 0;
    virtual bool IsFetchFinished() const = 0;

    static Tolva_GameCompletionHistory* GetInstance() { return s_pxInstance; }
    static void SetInstance(Tolva_GameCompletionHistory* instance) { s_pxInstance = instance; }

private:
    static inline Tolva_GameCompletionHistory* s_pxInstance = nullptr;
};
