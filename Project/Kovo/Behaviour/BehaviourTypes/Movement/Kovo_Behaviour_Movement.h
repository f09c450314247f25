#pragma once
// Kovo_Behaviour_Movement (type 5): the framework's path-following
// behaviour. An action or a gamescene behaviour creates it as a child when
// its agent must walk somewhere. It finds a path on the navigation graph
// (at once, or spread over frames through the navigation system's
// asynchronous lists: a search, then a refinement of a copy of the found
// path), walks the agent along it by handing each stretch to the first
// registered link traverser that wants it, and reports arrival (finished),
// a blocked path, a stuck or failed traverser and a route no traverser takes
// (finished and failed).
//
//   pxMove->FindPathTo(xTarget, true);   // search and refine now
//   pxMove->StartPathTraversal();        // walk the refined path
//   ... updates: finished (and failed) say how it ended ...
//
// Functors: a path find to a point runs with the search and refine types of
// the nearest modify-path-find decorator above the node when the brain can
// make them, else the from-to search (10) and the path smoothing (510) or,
// with strip, strip-and-smooth (511) refinement. A path find away from a
// point uses 51 and 510. The functors this behaviour made (movement flag
// 0x02) it destroys; functors a caller passed in stay the caller's, and are
// only withdrawn from the asynchronous lists.
//
// Async state: 0 idle, 1 searching, 2 refining. Search status: 0 failed,
// 1 done, 2 working.
//
// Record (WriteToChunkStream), version 6: u32 version, the node record, u32
// raw path count and its path point records, u32 route count and points, u32
// refined path count and points, u32 index of the current path point in the
// route (0xFFFFFFFF none), i32 async state, u32 movement flags, f32 arrival
// range, u32 connection generation, bool traversal wanted; from version 6
// the current traverser's place in the traversers (0xFFFFFFFF none), then its
// u8 flags and its own state (Kovo_LinkTraverser::WriteState). Versions 0 to 5
// are read too (see ReadFromChunkStream); a newer record is passed over. A
// path count beyond the bytes left refuses the record with a console line.
//
// Threads: updated on a worker during the brains' threaded update (one
// thread per brain at a time); the functors it queues belong to the
// navigation system, which continues them on the main thread. Destroying the
// behaviour withdraws its queued functors.
#include "Project/Kovo/Behaviour/Kovo_Behaviour.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Functors.h"
#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"

class Kovo_LinkTraverser;

class Kovo_Behaviour_Movement : public Kovo_Behaviour
{
public:
    static constexpr unsigned int kuTypeID = 5;
    static constexpr unsigned int kuSaveVersion = 6;

    static constexpr int kiStateIdle = 0;
    static constexpr int kiStateSearching = 1;
    static constexpr int kiStateRefining = 2;

    // Movement flags.
    static constexpr unsigned int kuFlagAtFinalDestination = 0x01;
    static constexpr unsigned int kuFlagFunctorsOwned = 0x02;
    static constexpr unsigned int kuFlagPathPointChanged = 0x04;
    static constexpr unsigned int kuFlagKeepVelocityOnStop = 0x08;
    static constexpr unsigned int kuFlagRestartOnUnpause = 0x10;

    // Navigation functor kinds this behaviour makes.
    static constexpr int kiFromToSearchType = 10;
    static constexpr int kiAwayFromSearchType = 51;
    static constexpr int kiSmoothRefineType = 510;
    static constexpr int kiStripAndSmoothRefineType = 511;

    static constexpr float kfDefaultArrivalRange = 0.2f;
    static constexpr unsigned int kuNoPathPoint = 0xFFFFFFFFu;
    static constexpr unsigned int kuNoTraverser = 0xFFFFFFFFu;

    explicit Kovo_Behaviour_Movement(Kovo_Brain& rxBrain);
    ~Kovo_Behaviour_Movement() override;

    // ---------------------------------------------------------------------
    // Slots added to Kovo_Behaviour's, in their fixed order.
    virtual bool FindPathTo(Tolva_Vector_3 const& xTarget, bool bStrip);
    // The orientation is not used.
    virtual bool FindPathToWithOri(Tolva_Vector_3 const& xTarget, Tolva_Matrix_3x3 const& xOrientation, bool bStrip);
    virtual bool FindPathAwayFrom(Tolva_Vector_3 const& xPosition, float fDistance);
    // The caller's functors (the refinement may be null); they stay the caller's.
    virtual bool FindPath(Tolva_Navigation::SearchFunctor* pxSearch, Tolva_Navigation::PathRefineFunctor* pxRefine);
    // These answer the search status after the request: 0 failed or refused,
    // 1 found at once, 2 working.
    virtual int AsynchFindPathTo(Tolva_Vector_3 const& xTarget, bool bStrip);
    virtual int AsynchFindPathToWithOri(Tolva_Vector_3 const& xTarget, Tolva_Matrix_3x3 const& xOrientation, bool bStrip);
    virtual int AsynchFindPathAwayFrom(Tolva_Vector_3 const& xPosition, float fDistance);
    virtual int AsynchFindPath(Tolva_Navigation::SearchFunctor* pxSearch, Tolva_Navigation::PathRefineFunctor* pxRefine);
    virtual void AsynchStopWork();
    virtual int GetSearchStatus() const { return m_iSearchStatus; }
    // False (nothing done) while a path find runs.
    virtual bool StartPathTraversal();
    virtual bool StopPathTraversal();
    virtual void SetSpeed(float /*fSpeed*/) {}
    virtual void SetArrivalRange(float fRange) { m_fArrivalRange = fRange; }
    virtual void PerFrame_Or_Threaded_Update(float fTimeStep);
    virtual void OnPathChanged() {}
    virtual void OnPathfindStarted() {}
    virtual void SwitchToState(int iState);
    virtual void CalculateIsAtFinalDestination();
    virtual void GetPathfindStartPosition(Tolva_Vector_3& rxPosition) const;
    virtual bool PathIsBlocked() const;
    virtual Kovo_LinkTraverser* FindNextTraverser();

    // ---------------------------------------------------------------------
    // Kovo_Behaviour.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override;
    void Deactivate() override;
    void Unpause() override;
    void PostLoadInitialise() override;
    void ThreadedUpdate(float fTimeStep) override;
    void PerFrameUpdate(float fTimeStep) override;
    bool CanTerminate() const override;
    bool CanPause() const override;
    bool GetHasMultithreadedUpdate() const override { return true; }

    // ---------------------------------------------------------------------
    // Traversers (not owned). The owner of each is set to this behaviour;
    // before or after an unregistered one appends.
    void RegisterTraverser(Kovo_LinkTraverser* pxTraverser);
    void RegisterTraverserBefore(Kovo_LinkTraverser* pxExisting, Kovo_LinkTraverser* pxTraverser);
    void RegisterTraverserAfter(Kovo_LinkTraverser* pxExisting, Kovo_LinkTraverser* pxTraverser);
    // The current traverser stays current even when it is the one removed.
    void UnregisterTraverser(Kovo_LinkTraverser* pxTraverser);
    unsigned int GetNumTraversers() const { return m_xTraversers.GetCount(); }
    Kovo_LinkTraverser* GetCurrentTraverser() const { return m_pxCurrentTraverser; }

    // ---------------------------------------------------------------------
    // The route.
    void SetCurrentPathPoint(Tolva_Navigation::PathElt* pxElement);
    void IncrementCurrentPathPoint();
    Tolva_Navigation::PathElt* GetCurrentPathPoint() const { return m_pxCurrentPathPoint; }
    float GetPathRemainingLength() const;
    float GetPathLength(bool bRefined) const;
    void StartTraversingRoute();
    void UpdateTraversingRoute(float fTimeStep);

    Tolva_Navigation::Path const& GetRawPath() const { return m_xRawPath; }
    Tolva_Navigation::Path const& GetRoute() const { return m_xRoute; }
    Tolva_Navigation::Path const& GetRefinedPath() const { return m_xRefinedPath; }
    // For actions that build the walked path themselves (a route joined to
    // another actor's): the refined path, to empty and fill.
    Tolva_Navigation::Path& GetRefinedPathToEdit() { return m_xRefinedPath; }
    int GetAsyncState() const { return m_iAsyncState; }
    float GetArrivalRange() const { return m_fArrivalRange; }
    uint32_t GetConnectionGeneration() const { return m_uConnectionGeneration; }
    unsigned int GetMovementFlags() const { return m_uMovementFlags; }
    bool IsAtFinalDestination() const { return (m_uMovementFlags & kuFlagAtFinalDestination) != 0; }
    Tolva_Navigation::SearchFunctor* GetSearchFunctor() const { return m_pxSearchFunctor; }
    Tolva_Navigation::PathRefineFunctor* GetRefineFunctor() const { return m_pxRefineFunctor; }
    bool GetTraversalWanted() const { return m_bTraversalWanted; }
    void SetTraversalWanted(bool bWanted) { m_bTraversalWanted = bWanted; }
    void SetKeepVelocityOnStop(bool bKeep) { SetMovementFlag(kuFlagKeepVelocityOnStop, bKeep); }

protected:
    Kovo_Behaviour_Movement(unsigned int uTypeID, Kovo_Brain& rxBrain);
    void SetMovementFlag(unsigned int uFlag, bool bSet)
    {
        m_uMovementFlags = bSet ? (m_uMovementFlags | uFlag) : (m_uMovementFlags & ~uFlag);
    }
    // Ends the behaviour as failed, stopping the traversal when asked.
    void Fail(bool bStopTraversal);
    // For derived behaviours that stop in their own way: the route walked
    // (and its current point) emptied; the current traverser let go of
    // without being stopped.
    void ClearRoute()
    {
        m_xRoute.Clear();
        m_pxCurrentPathPoint = nullptr;
    }
    void DropCurrentTraverser() { m_pxCurrentTraverser = nullptr; }

private:
    // A functor of the kind from the brain when it belongs to the family
    // (IsBaseOrDerivativeOf); null otherwise.
    Tolva_Navigation::NavigationFunctor* CreateFunctorOf(int iType, int iFamily);
    // The search and refine functors of a path find to a point (the
    // enclosing decorator's kinds when the brain makes them, else the
    // defaults) or away from one, prepared and given their ends. False, with
    // nothing made, when there is no search functor; a null refinement means
    // the raw path is used.
    bool CreatePathToFunctors(Tolva_Vector_3 const& xTarget, bool bStrip, Tolva_Navigation::SearchFunctor*& rpxSearch,
                              Tolva_Navigation::PathRefineFunctor*& rpxRefine);
    bool CreatePathAwayFunctors(Tolva_Vector_3 const& xPosition, float fDistance,
                                Tolva_Navigation::SearchFunctor*& rpxSearch,
                                Tolva_Navigation::PathRefineFunctor*& rpxRefine);
    void PrepareFunctor(Tolva_Navigation::NavigationFunctor& rxFunctor) const;
    void DestroyFunctor(Tolva_Navigation::NavigationFunctor* pxFunctor);
    // Steps 1 and 2 of every path find; false when refused.
    bool BeginPathFind();
    // Runs the search, then the refinement of a copy; the functors are the
    // caller's to destroy. False when the search did not find a path.
    bool RunSynchronous(Tolva_Navigation::SearchFunctor& rxSearch, Tolva_Navigation::PathRefineFunctor* pxRefine);
    int BeginAsynch(Tolva_Navigation::SearchFunctor* pxSearch, Tolva_Navigation::PathRefineFunctor* pxRefine,
                    bool bOwned);
    void ClearPaths();
    bool ReadPath(Tolva_Chunk_Stream& rxStream, Tolva_Navigation::Path& rxPath, unsigned int uCount);
    bool ReadPathWithCount(Tolva_Chunk_Stream& rxStream, Tolva_Navigation::Path& rxPath);
    static void WritePath(Tolva_Chunk_Stream& rxStream, Tolva_Navigation::Path const& rxPath);
    // The current traverser as its place in the traversers and its state.
    void WriteCurrentTraverser(Tolva_Chunk_Stream& rxStream) const;
    bool ReadCurrentTraverser(Tolva_Chunk_Stream& rxStream, Kovo_LinkTraverser*& rpxTraverser);
    static void CopyPath(Tolva_Navigation::Path const& rxFrom, Tolva_Navigation::Path& rxTo);

    int m_iAsyncState = kiStateIdle;
    Tolva_Navigation::Path m_xRawPath;
    Tolva_Navigation::Path m_xRoute;
    Tolva_Navigation::Path m_xRefinedPath;
    Tolva_Navigation::PathElt* m_pxCurrentPathPoint = nullptr;
    Tolva_Collection_LinkedList<Kovo_LinkTraverser*> m_xTraversers;
    Kovo_LinkTraverser* m_pxCurrentTraverser = nullptr;
    Tolva_Navigation::SearchFunctor* m_pxSearchFunctor = nullptr;
    Tolva_Navigation::PathRefineFunctor* m_pxRefineFunctor = nullptr;
    int m_iSearchStatus = Tolva_Navigation::kiStatusDone;
    float m_fArrivalRange = kfDefaultArrivalRange;
    uint32_t m_uConnectionGeneration = 0;
    bool m_bTraversalWanted = false;
    unsigned int m_uMovementFlags = 0;
};
