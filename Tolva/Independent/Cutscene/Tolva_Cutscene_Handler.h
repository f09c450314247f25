#pragma once
// Tolva_Cutscene_Handler: the cutscenes loaded for the level, owned and
// found by their name hash, and the ones playing now (the current table).
// A cutscene that starts or finishes while the current table is being walked
// is parked in a pending table (additions or removals) and joins or leaves
// the current table at the start of the next Update.
//
// Tables are small vectors of (name hash, cutscene) in insertion order, so
// every walk visits cutscenes in the order they were loaded or started.
//
// Threads: main thread, or the thread that loads archives while a level loads;
// the shadow system's update task walks the current table (and only reads)
// while nothing starts or finishes cutscenes.
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

class Tolva_Cutscene;
class Tolva_Cutscene_Actor;
class Tolva_Vector_3;

class Tolva_Cutscene_Handler
{
public:
    // Walk callbacks get the name hash and the cutscene's slot; the user-data
    // form stops the walk at the first false.
    using TraverseCallback = void (*)(unsigned int uKey, Tolva_Cutscene** ppxCutscene);
    using TraverseCallbackUser = bool (*)(unsigned int uKey, Tolva_Cutscene** ppxCutscene, void* pUser);

    Tolva_Cutscene_Handler();
    ~Tolva_Cutscene_Handler();

    // The cutscene with that name hash, or null.
    Tolva_Cutscene* GetCutsceneByHash(unsigned int uNameHash) const;
    // Takes ownership; null is ignored, and so is (destroyed) a cutscene
    // whose name hash is already held.
    void AddCutscene(Tolva_Cutscene* pxCutscene);
    // Destroys the cutscene when it is held.
    void RemoveCutscene(Tolva_Cutscene* pxCutscene);
    // Leaves the current table, frees the finishing sound-track slots the
    // cutscene owns and destroys it.
    void DeleteCutsceneByHash(unsigned int uNameHash);
    void RemoveAllCutscenes() { Reset(); }
    unsigned int GetNumCutscenes() const { return static_cast<unsigned int>(m_xAll.size()); }
    unsigned int GetNumCurrentCutscenes() const { return static_cast<unsigned int>(m_xCurrent.size()); }
    bool IsCurrent(unsigned int uNameHash) const { return Find(m_xCurrent, uNameHash) != nullptr; }
    unsigned int GetNumPendingAdditions() const { return static_cast<unsigned int>(m_xPendingAdditions.size()); }
    unsigned int GetNumPendingRemovals() const { return static_cast<unsigned int>(m_xPendingRemovals.size()); }
    int GetWalkDepth() const { return m_iWalkDepth.load(); }

    void AddToCurrentCutscenes(unsigned int uNameHash, Tolva_Cutscene* pxCutscene);
    void RemoveFromCurrentCutscenes(unsigned int uNameHash);
    // Called by a cutscene at the end of its Initialise and in its Finish.
    void CutsceneStarted(Tolva_Cutscene* pxCutscene);
    void CutsceneFinished(Tolva_Cutscene* pxCutscene);

    // Applies the pending tables (when nothing walks the current table),
    // then updates the current cutscenes that run on the server.
    void Update();
    // Finishes every playing current cutscene with its end tasks and empties
    // the current and pending tables.
    void StopAllCutscenes();
    // Stops all, then destroys every cutscene.
    void Reset();
    void Initialise() {}
    void Shutdown() { Reset(); }

    // False while a current camera cutscene is playing that is not skippable
    // or has not yet run past its start time by the system's skip time.
    bool GetCanSkipCutscenes();
    // Skips every playing current cutscene that controls the camera.
    void SkipCutscenes();
    bool ShouldRenderWidescreenBars();
    void RenderSubtitles();

    void TraverseAllCutscenes(TraverseCallbackUser pfnCallback, void* pUser);
    void TraverseAllCutscenes(TraverseCallback pfnCallback);
    void TraverseCurrentCutscenes(TraverseCallbackUser pfnCallback, void* pUser);
    void TraverseCurrentCutscenes(TraverseCallback pfnCallback);
    // Writes the cutscene's playing flag into the bool at pResult.
    static bool IsAnyPlaying_Callback(unsigned int uKey, Tolva_Cutscene** ppxCutscene, void* pResult);

    bool RenameCutscene(char const* szOldName, char const* szNewName);
    // The first loaded opening cutscene (flag bit 3) that controls the
    // camera: the start of its first camera's first track and the cutscene.
    bool GetCutsceneStartPosition(Tolva_Vector_3* pxPosition, Tolva_Cutscene const** ppxCutscene) const;
    bool AnyOpeningCutscenes() const { return GetCutsceneStartPosition(nullptr, nullptr); }
    // The first actor of any loaded cutscene with that identifier, or null.
    Tolva_Cutscene_Actor* FindCutsceneActor(unsigned int uId) const;
    void ResetEnabledEventFlags();

private:
    using Entry = std::pair<unsigned int, Tolva_Cutscene*>;
    using Table = std::vector<Entry>;
    static Tolva_Cutscene* Find(Table const& rxTable, unsigned int uKey);
    static bool Erase(Table& rxTable, unsigned int uKey);
    static void Insert(Table& rxTable, unsigned int uKey, Tolva_Cutscene* pxCutscene);
    void ApplyPending();
    void DestroyOwned(unsigned int uNameHash);
    // Raises the walk depth for the life of a walk of the current table.
    struct Walk
    {
        explicit Walk(Tolva_Cutscene_Handler& rxHandler) : m_rxHandler(rxHandler) { ++m_rxHandler.m_iWalkDepth; }
        ~Walk() { --m_rxHandler.m_iWalkDepth; }
        Tolva_Cutscene_Handler& m_rxHandler;
    };
    // Calls pfnStep for each current cutscene with the walk depth raised;
    // starts and finishes meanwhile wait in the pending tables.
    template <class F>
    void WalkCurrent(F&& pfnStep);

    std::vector<std::pair<unsigned int, std::unique_ptr<Tolva_Cutscene>>> m_xAll;
    Table m_xCurrent;
    Table m_xPendingAdditions;
    Table m_xPendingRemovals;
    // Atomic: the shadow system's update task walks the current table on a
    // worker (read only) while the main thread may walk it too.
    std::atomic<int> m_iWalkDepth{0};
};
