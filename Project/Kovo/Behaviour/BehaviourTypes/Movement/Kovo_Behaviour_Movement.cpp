#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_Behaviour_Movement.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_ModifyPathFind.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraverser.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/AI/Tolva_Navigation_Params.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace Kovo_Behaviour_Movement_Local
{
namespace
{
// A stored path point: u32 version, u16 waypoint, u8 link, u8 flags, 3 x f32.
constexpr unsigned int kuPathPointBytes = 20;

template <class T>
bool ReadValue(Tolva_Chunk_Stream& rxStream, T& rxValue)
{
    Tolva_RecordReader xIn(rxStream);
    return xIn.Read(rxValue);
}

bool Refuse(char const* szWhy)
{
    Tolva_CommandConsole::Printf("Movement behaviour record: %s; not read", szWhy);
    return false;
}

// Requests of path following run in the lowest position-and-orientation
// context, so anything the brain was told more urgently wins.
Kovo_Brain::SetParams const kxMoveSetParams{false, 1u};
} // namespace
} // namespace Kovo_Behaviour_Movement_Local

Kovo_Behaviour_Movement::Kovo_Behaviour_Movement(Kovo_Brain& rxBrain) : Kovo_Behaviour_Movement(kuTypeID, rxBrain) {}

Kovo_Behaviour_Movement::Kovo_Behaviour_Movement(unsigned int uTypeID, Kovo_Brain& rxBrain) : Kovo_Behaviour(uTypeID, rxBrain) {}

Kovo_Behaviour_Movement::~Kovo_Behaviour_Movement()
{
    // A behaviour destroyed in the middle of a path find must not leave its
    // functors queued: the navigation update would go on writing into the
    // path lists freed below.
    AsynchStopWork();
    m_xTraversers.Clear();
    ClearPaths();
}

// ---------------------------------------------------------------------------
// Functors.

void Kovo_Behaviour_Movement::PrepareFunctor(Tolva_Navigation::NavigationFunctor& rxFunctor) const
{
    rxFunctor.SetTestParams(GetBrain().GetTestParams().Clone());
    rxFunctor.SetAPParams(GetBrain().GetAPParams().Clone());
}

void Kovo_Behaviour_Movement::DestroyFunctor(Tolva_Navigation::NavigationFunctor* pxFunctor)
{
    if (pxFunctor)
        GetBrain().DestroyNavigationFunctor(pxFunctor);
}

Tolva_Navigation::NavigationFunctor* Kovo_Behaviour_Movement::CreateFunctorOf(int iType, int iFamily)
{
    Tolva_Navigation::NavigationFunctor* pxMade = GetBrain().CreateNavigationFunctor(iType);
    if (pxMade && !pxMade->IsBaseOrDerivativeOf(iFamily))
    {
        DestroyFunctor(pxMade);
        pxMade = nullptr;
    }
    return pxMade;
}

bool Kovo_Behaviour_Movement::CreatePathToFunctors(Tolva_Vector_3 const& xTarget, bool bStrip,
                                                   Tolva_Navigation::SearchFunctor*& rpxSearch,
                                                   Tolva_Navigation::PathRefineFunctor*& rpxRefine)
{
    constexpr int kiSearchFamily = Tolva_Navigation::FromToPathFindFunctor::kiKind;
    constexpr int kiRefineFamily = Tolva_Navigation::PathRefineFunctor::kiKind;
    rpxSearch = nullptr;
    rpxRefine = nullptr;
    Kovo_BehaviourParams_BTD_ModifyPathFind const* pxModify = nullptr;
    if (Kovo_BehaviourParams const* pxParams = GetBrain().GetModifyPathFindParams(this))
        if (pxParams->GetTypeID() == Kovo_BehaviourParams_BTD_ModifyPathFind::kuTypeID)
            pxModify = static_cast<Kovo_BehaviourParams_BTD_ModifyPathFind const*>(pxParams);

    // A decorator's kind is taken only when it is the kind of functor the
    // step needs: a search that can be given both ends, a refinement.
    Tolva_Navigation::NavigationFunctor* pxSearch = nullptr;
    if (pxModify && (pxSearch = CreateFunctorOf(pxModify->GetSearchFunctorType(), kiSearchFamily)) != nullptr &&
        pxModify->GetSearchParams())
        pxSearch->SetNFParams(this, *pxModify->GetSearchParams());
    if (!pxSearch && !(pxSearch = CreateFunctorOf(kiFromToSearchType, kiSearchFamily)))
        return false;
    rpxSearch = static_cast<Tolva_Navigation::SearchFunctor*>(pxSearch);
    PrepareFunctor(*rpxSearch);

    Tolva_Navigation::NavigationFunctor* pxRefine = nullptr;
    if (pxModify && (pxRefine = CreateFunctorOf(pxModify->GetRefineFunctorType(), kiRefineFamily)) != nullptr &&
        pxModify->GetRefineParams())
        pxRefine->SetNFParams(this, *pxModify->GetRefineParams());
    if (!pxRefine)
        pxRefine = CreateFunctorOf(bStrip ? kiStripAndSmoothRefineType : kiSmoothRefineType, kiRefineFamily);
    rpxRefine = static_cast<Tolva_Navigation::PathRefineFunctor*>(pxRefine);
    if (rpxRefine)
        PrepareFunctor(*rpxRefine);

    Tolva_Vector_3 xStart;
    GetPathfindStartPosition(xStart);
    static_cast<Tolva_Navigation::FromToPathFindFunctor*>(rpxSearch)->SetFromToPos(xStart, xTarget);
    return true;
}

bool Kovo_Behaviour_Movement::CreatePathAwayFunctors(Tolva_Vector_3 const& xPosition, float fDistance,
                                                     Tolva_Navigation::SearchFunctor*& rpxSearch,
                                                     Tolva_Navigation::PathRefineFunctor*& rpxRefine)
{
    rpxSearch = static_cast<Tolva_Navigation::SearchFunctor*>(
        CreateFunctorOf(kiAwayFromSearchType, Tolva_Navigation::AwayFromPathFindFunctor::kiKind));
    rpxRefine = nullptr;
    if (!rpxSearch)
        return false;
    PrepareFunctor(*rpxSearch);
    rpxRefine = static_cast<Tolva_Navigation::PathRefineFunctor*>(
        CreateFunctorOf(kiSmoothRefineType, Tolva_Navigation::PathRefineFunctor::kiKind));
    if (rpxRefine)
        PrepareFunctor(*rpxRefine);
    Tolva_Vector_3 xStart;
    GetPathfindStartPosition(xStart);
    static_cast<Tolva_Navigation::AwayFromPathFindFunctor*>(rpxSearch)->SetFromPos(xStart, xPosition, fDistance);
    return true;
}

// ---------------------------------------------------------------------------
// Path finds.

bool Kovo_Behaviour_Movement::BeginPathFind()
{
    // A running search that a caller owns is the caller's to stop.
    if (GetSearchStatus() == Tolva_Navigation::kiStatusWorking && !(m_uMovementFlags & kuFlagFunctorsOwned))
        return false;
    AsynchStopWork();
    OnPathfindStarted();
    m_xRawPath.Clear();
    m_xRefinedPath.Clear();
    SetFailed(false);
    SetFinished(false);
    SwitchToState(kiStateIdle);
    return true;
}

bool Kovo_Behaviour_Movement::RunSynchronous(Tolva_Navigation::SearchFunctor& rxSearch,
                                             Tolva_Navigation::PathRefineFunctor* pxRefine)
{
    rxSearch.SetOutputPath(&m_xRawPath);
    if (rxSearch.Search() != Tolva_Navigation::kiStatusDone)
        return false;
    CopyPath(m_xRawPath, m_xRefinedPath);
    if (pxRefine)
    {
        pxRefine->SetPath(&m_xRefinedPath);
        if (pxRefine->Refine() != Tolva_Navigation::kiStatusDone)
            CopyPath(m_xRawPath, m_xRefinedPath);
    }
    return true;
}

bool Kovo_Behaviour_Movement::FindPathTo(Tolva_Vector_3 const& xTarget, bool bStrip)
{
    if (!BeginPathFind())
        return false;
    Tolva_Navigation::SearchFunctor* pxSearch = nullptr;
    Tolva_Navigation::PathRefineFunctor* pxRefine = nullptr;
    if (!CreatePathToFunctors(xTarget, bStrip, pxSearch, pxRefine))
        return false;
    bool const bFound = RunSynchronous(*pxSearch, pxRefine);
    uint32_t const uGeneration = pxSearch->GetConnectionGeneration();
    DestroyFunctor(pxSearch);
    DestroyFunctor(pxRefine);
    if (!bFound)
        return false;
    m_uConnectionGeneration = uGeneration;
    OnPathChanged();
    return true;
}

bool Kovo_Behaviour_Movement::FindPathToWithOri(Tolva_Vector_3 const& xTarget, Tolva_Matrix_3x3 const&, bool bStrip)
{
    return FindPathTo(xTarget, bStrip);
}

bool Kovo_Behaviour_Movement::FindPathAwayFrom(Tolva_Vector_3 const& xPosition, float fDistance)
{
    if (!BeginPathFind())
        return false;
    Tolva_Navigation::SearchFunctor* pxSearch = nullptr;
    Tolva_Navigation::PathRefineFunctor* pxRefine = nullptr;
    if (!CreatePathAwayFunctors(xPosition, fDistance, pxSearch, pxRefine))
        return false;
    bool const bFound = RunSynchronous(*pxSearch, pxRefine);
    DestroyFunctor(pxSearch);
    DestroyFunctor(pxRefine);
    if (!bFound)
        return false;
    OnPathChanged();
    return true;
}

bool Kovo_Behaviour_Movement::FindPath(Tolva_Navigation::SearchFunctor* pxSearch, Tolva_Navigation::PathRefineFunctor* pxRefine)
{
    if (!BeginPathFind() || !pxSearch)
        return false;
    if (!RunSynchronous(*pxSearch, pxRefine))
        return false;
    OnPathChanged();
    return true;
}

int Kovo_Behaviour_Movement::BeginAsynch(Tolva_Navigation::SearchFunctor* pxSearch,
                                         Tolva_Navigation::PathRefineFunctor* pxRefine, bool bOwned)
{
    m_pxSearchFunctor = pxSearch;
    m_pxRefineFunctor = pxRefine;
    pxSearch->SetOutputPath(&m_xRawPath);
    if (pxRefine)
        pxRefine->SetPath(&m_xRefinedPath);
    SetMovementFlag(kuFlagFunctorsOwned, bOwned);
    SwitchToState(kiStateSearching);
    return GetSearchStatus();
}

int Kovo_Behaviour_Movement::AsynchFindPathTo(Tolva_Vector_3 const& xTarget, bool bStrip)
{
    if (!BeginPathFind())
        return Tolva_Navigation::kiStatusFailed;
    Tolva_Navigation::SearchFunctor* pxSearch = nullptr;
    Tolva_Navigation::PathRefineFunctor* pxRefine = nullptr;
    if (!CreatePathToFunctors(xTarget, bStrip, pxSearch, pxRefine))
        return Tolva_Navigation::kiStatusFailed;
    return BeginAsynch(pxSearch, pxRefine, true);
}

int Kovo_Behaviour_Movement::AsynchFindPathToWithOri(Tolva_Vector_3 const& xTarget, Tolva_Matrix_3x3 const&, bool bStrip)
{
    return AsynchFindPathTo(xTarget, bStrip);
}

int Kovo_Behaviour_Movement::AsynchFindPathAwayFrom(Tolva_Vector_3 const& xPosition, float fDistance)
{
    if (!BeginPathFind())
        return Tolva_Navigation::kiStatusFailed;
    Tolva_Navigation::SearchFunctor* pxSearch = nullptr;
    Tolva_Navigation::PathRefineFunctor* pxRefine = nullptr;
    if (!CreatePathAwayFunctors(xPosition, fDistance, pxSearch, pxRefine))
        return Tolva_Navigation::kiStatusFailed;
    return BeginAsynch(pxSearch, pxRefine, true);
}

int Kovo_Behaviour_Movement::AsynchFindPath(Tolva_Navigation::SearchFunctor* pxSearch,
                                            Tolva_Navigation::PathRefineFunctor* pxRefine)
{
    if (!BeginPathFind())
        return Tolva_Navigation::kiStatusFailed;
    if (!pxSearch)
    {
        m_iSearchStatus = Tolva_Navigation::kiStatusFailed;
        return m_iSearchStatus;
    }
    return BeginAsynch(pxSearch, pxRefine, false);
}

void Kovo_Behaviour_Movement::AsynchStopWork()
{
    if (m_uMovementFlags & kuFlagFunctorsOwned)
    {
        DestroyFunctor(m_pxSearchFunctor);
        DestroyFunctor(m_pxRefineFunctor);
    }
    else
    {
        if (m_pxSearchFunctor && Tolva_AI_Navigation_System::IsFunctorInAsynchSearchList(m_pxSearchFunctor))
            Tolva_AI_Navigation_System::AsynchStopSearchingWaypoints(m_pxSearchFunctor);
        if (m_pxRefineFunctor && Tolva_AI_Navigation_System::IsFunctorInAsynchRefineList(m_pxRefineFunctor))
            Tolva_AI_Navigation_System::AsynchStopRefiningRoute(m_pxRefineFunctor);
    }
    m_pxSearchFunctor = nullptr;
    m_pxRefineFunctor = nullptr;
    m_iSearchStatus = Tolva_Navigation::kiStatusDone;
    m_iAsyncState = kiStateIdle;
}

void Kovo_Behaviour_Movement::SwitchToState(int iState)
{
    bool const bOwned = (m_uMovementFlags & kuFlagFunctorsOwned) != 0;
    if (m_iAsyncState == kiStateRefining)
    {
        if (bOwned)
            DestroyFunctor(m_pxRefineFunctor);
        m_pxRefineFunctor = nullptr;
        SetMovementFlag(kuFlagFunctorsOwned, false);
        OnPathChanged();
    }
    else if (m_iAsyncState == kiStateSearching)
    {
        if (bOwned)
            DestroyFunctor(m_pxSearchFunctor);
        m_pxSearchFunctor = nullptr;
        if (iState == kiStateIdle)
        {
            // A failed search: nothing new to tell.
            if (bOwned)
                DestroyFunctor(m_pxRefineFunctor);
            m_pxRefineFunctor = nullptr;
            SetMovementFlag(kuFlagFunctorsOwned, false);
            m_iAsyncState = kiStateIdle;
            return;
        }
    }
    m_iAsyncState = iState;
    if (iState == kiStateSearching)
    {
        if (!m_pxSearchFunctor)
        {
            m_iSearchStatus = Tolva_Navigation::kiStatusFailed;
            SwitchToState(kiStateIdle);
            return;
        }
        m_iSearchStatus = Tolva_AI_Navigation_System::AsynchSearchWaypoints(m_pxSearchFunctor);
        m_uConnectionGeneration = m_pxSearchFunctor->GetConnectionGeneration();
        if (m_iSearchStatus == Tolva_Navigation::kiStatusDone)
            SwitchToState(kiStateRefining);
        else if (m_iSearchStatus == Tolva_Navigation::kiStatusFailed)
            SwitchToState(kiStateIdle);
    }
    else if (iState == kiStateRefining)
    {
        CopyPath(m_xRawPath, m_xRefinedPath);
        if (!m_pxRefineFunctor)
        {
            SwitchToState(kiStateIdle);
            return;
        }
        m_iSearchStatus = Tolva_AI_Navigation_System::AsynchRefineRoute(m_pxRefineFunctor);
        if (m_iSearchStatus == Tolva_Navigation::kiStatusFailed)
            CopyPath(m_xRawPath, m_xRefinedPath);
        if (m_iSearchStatus != Tolva_Navigation::kiStatusWorking)
            SwitchToState(kiStateIdle);
    }
}

// ---------------------------------------------------------------------------
// Updates.

void Kovo_Behaviour_Movement::ThreadedUpdate(float fTimeStep)
{
    Kovo_Behaviour::ThreadedUpdate(fTimeStep);
    PerFrame_Or_Threaded_Update(fTimeStep);
}

void Kovo_Behaviour_Movement::PerFrameUpdate(float) {}

void Kovo_Behaviour_Movement::PerFrame_Or_Threaded_Update(float fTimeStep)
{
    Kovo_Behaviour::PerFrameUpdate(fTimeStep);
    UpdateTraversingRoute(fTimeStep);
    if (m_iAsyncState == kiStateSearching)
    {
        if (!m_pxSearchFunctor)
        {
            m_iSearchStatus = Tolva_Navigation::kiStatusFailed;
            SwitchToState(kiStateIdle);
            return;
        }
        m_iSearchStatus = m_pxSearchFunctor->GetStatus();
        if (m_iSearchStatus == Tolva_Navigation::kiStatusDone)
            SwitchToState(kiStateRefining);
        else if (m_iSearchStatus == Tolva_Navigation::kiStatusFailed)
            SwitchToState(kiStateIdle);
    }
    else if (m_iAsyncState == kiStateRefining)
    {
        if (m_pxRefineFunctor)
        {
            m_iSearchStatus = m_pxRefineFunctor->GetStatus();
            if (m_iSearchStatus == Tolva_Navigation::kiStatusWorking)
                return;
        }
        SwitchToState(kiStateIdle);
    }
}

bool Kovo_Behaviour_Movement::StartPathTraversal()
{
    if (m_iAsyncState != kiStateIdle)
        return false;
    CopyPath(m_xRefinedPath, m_xRoute);
    SetCurrentPathPoint(m_xRoute.GetHead());
    SetMovementFlag(kuFlagAtFinalDestination, false);
    StartTraversingRoute();
    return true;
}

void Kovo_Behaviour_Movement::StartTraversingRoute()
{
    m_pxCurrentTraverser = FindNextTraverser();
    if (m_pxCurrentTraverser)
        m_pxCurrentTraverser->Start();
    if (!m_pxCurrentTraverser || m_pxCurrentTraverser->HasFailed())
    {
        SetFailed(true);
        SetFinished(true);
        SwitchToState(kiStateIdle);
    }
}

bool Kovo_Behaviour_Movement::StopPathTraversal()
{
    if (m_pxCurrentTraverser)
    {
        m_pxCurrentTraverser->Stop();
        m_pxCurrentTraverser = nullptr;
    }
    if (!(m_uMovementFlags & kuFlagKeepVelocityOnStop))
        GetBrain().SetVelocity(Tolva_Vector_3{}, Kovo_Behaviour_Movement_Local::kxMoveSetParams);
    return true;
}

void Kovo_Behaviour_Movement::Fail(bool bStopTraversal)
{
    SetFailed(true);
    SetFinished(true);
    if (bStopTraversal)
        StopPathTraversal();
}

void Kovo_Behaviour_Movement::UpdateTraversingRoute(float fTimeStep)
{
    if (!m_pxCurrentPathPoint || m_xRoute.IsEmpty())
        return;
    if (PathIsBlocked())
    {
        Fail(false);
        return;
    }
    if (m_pxCurrentTraverser)
    {
        m_pxCurrentTraverser->PerFrameUpdate(fTimeStep);
        if (m_pxCurrentTraverser->IsStuck() || m_pxCurrentTraverser->HasFailed())
        {
            Fail(true);
            return;
        }
        if (m_pxCurrentTraverser->IsDone())
        {
            m_pxCurrentTraverser->Stop();
            m_pxCurrentTraverser = nullptr;
        }
    }
    CalculateIsAtFinalDestination();
    bool const bMayChange = !m_pxCurrentTraverser || m_pxCurrentTraverser->CanBeInterrupted();
    if ((m_uMovementFlags & kuFlagAtFinalDestination) && bMayChange)
    {
        SetFinished(true);
        StopPathTraversal();
        return;
    }
    if (bMayChange)
    {
        SetMovementFlag(kuFlagPathPointChanged, false);
        Kovo_LinkTraverser* pxNext = FindNextTraverser();
        // No traverser now and none willing is not "unchanged": it fails below.
        if (pxNext && pxNext == m_pxCurrentTraverser)
            return;
        if (pxNext)
        {
            if (m_pxCurrentTraverser && m_pxCurrentTraverser->CanBeInterrupted())
                m_pxCurrentTraverser->Stop();
            m_pxCurrentTraverser = pxNext;
            pxNext->Start();
            if (pxNext->HasFailed())
            {
                Fail(true);
                return;
            }
        }
    }
    if (!m_pxCurrentTraverser)
        Fail(true);
}

void Kovo_Behaviour_Movement::CalculateIsAtFinalDestination()
{
    Tolva_ListElt<Tolva_Navigation::PathPoint> const* pxLast = m_xRoute.GetTail();
    if (!pxLast)
    {
        SetMovementFlag(kuFlagAtFinalDestination, true);
        return;
    }
    Tolva_Vector_3 xPosition;
    GetBrain().GetPosition(xPosition, 0);
    Tolva_Navigation::APParams xParams(GetBrain().GetAPParams());
    xParams.m_fHorizontalRange = m_fArrivalRange;
    if (Tolva_AI_Navigation_System::AtPosition(xPosition, pxLast->m_xData.m_xPosition, xParams))
        SetMovementFlag(kuFlagAtFinalDestination, true);
}

void Kovo_Behaviour_Movement::GetPathfindStartPosition(Tolva_Vector_3& rxPosition) const
{
    GetBrain().GetPosition(rxPosition, 0);
}

bool Kovo_Behaviour_Movement::PathIsBlocked() const
{
    if (m_uConnectionGeneration == Tolva_AI_Navigation_System::GetConnectionGeneration())
        return false;
    for (Tolva_Navigation::PathElt const* pxElt = m_xRawPath.GetHead(); pxElt && pxElt->m_pNext; pxElt = pxElt->m_pNext)
    {
        if (pxElt->m_xData.m_ucLink == Tolva_Navigation::kucNoLink)
            continue;
        Tolva_AI_NavConnection const* pxLink =
            Tolva_AI_Navigation_System::GetWaypointLink(pxElt->m_xData.m_usWaypoint, pxElt->m_pNext->m_xData.m_usWaypoint);
        if (pxLink && (pxLink->m_usFlags & Tolva_Navigation::kusLinkBlocked))
            return true;
    }
    return false;
}

Kovo_LinkTraverser* Kovo_Behaviour_Movement::FindNextTraverser()
{
    for (Kovo_LinkTraverser* pxTraverser : m_xTraversers)
        if (pxTraverser->ShouldStart())
            return pxTraverser;
    return nullptr;
}

// ---------------------------------------------------------------------------
// Traversers and the route.

void Kovo_Behaviour_Movement::RegisterTraverser(Kovo_LinkTraverser* pxTraverser)
{
    if (!pxTraverser)
        return;
    pxTraverser->SetOwner(this);
    m_xTraversers.PushBack(pxTraverser);
}

void Kovo_Behaviour_Movement::RegisterTraverserBefore(Kovo_LinkTraverser* pxExisting, Kovo_LinkTraverser* pxTraverser)
{
    if (!pxTraverser)
        return;
    pxTraverser->SetOwner(this);
    for (auto* pxNode = m_xTraversers.GetHead(); pxNode; pxNode = m_xTraversers.GetNext(pxNode))
        if (pxNode->m_xData == pxExisting)
        {
            m_xTraversers.InsertBefore(pxNode, pxTraverser);
            return;
        }
    m_xTraversers.PushBack(pxTraverser);
}

void Kovo_Behaviour_Movement::RegisterTraverserAfter(Kovo_LinkTraverser* pxExisting, Kovo_LinkTraverser* pxTraverser)
{
    if (!pxTraverser)
        return;
    pxTraverser->SetOwner(this);
    for (auto* pxNode = m_xTraversers.GetHead(); pxNode; pxNode = m_xTraversers.GetNext(pxNode))
        if (pxNode->m_xData == pxExisting)
        {
            m_xTraversers.InsertAfter(pxNode, pxTraverser);
            return;
        }
    m_xTraversers.PushBack(pxTraverser);
}

void Kovo_Behaviour_Movement::UnregisterTraverser(Kovo_LinkTraverser* pxTraverser)
{
    for (auto* pxNode = m_xTraversers.GetHead(); pxNode; pxNode = m_xTraversers.GetNext(pxNode))
        if (pxNode->m_xData == pxTraverser)
        {
            m_xTraversers.EraseNode(pxNode);
            return;
        }
}

void Kovo_Behaviour_Movement::SetCurrentPathPoint(Tolva_Navigation::PathElt* pxElement)
{
    m_pxCurrentPathPoint = pxElement;
    SetMovementFlag(kuFlagPathPointChanged, true);
}

void Kovo_Behaviour_Movement::IncrementCurrentPathPoint()
{
    SetMovementFlag(kuFlagPathPointChanged, true);
    if (m_pxCurrentPathPoint)
        m_pxCurrentPathPoint = m_pxCurrentPathPoint->m_pNext;
}

float Kovo_Behaviour_Movement::GetPathRemainingLength() const
{
    if (!m_pxCurrentPathPoint)
        return 0.0f;
    Tolva_Vector_3 xPosition, xNearest;
    GetBrain().GetPosition(xPosition, 0);
    bool bEnd = false;
    Tolva_Navigation::PathElt const* pxSegment = nullptr;
    if (!Tolva_Navigation::GetNearestPositionOnPath(m_pxCurrentPathPoint, xPosition, 0.0f, xNearest, bEnd, &pxSegment))
        return 0.0f;
    return Tolva_Navigation::GetPathLengthAfterFromGuaranteedPathPosition(pxSegment, xNearest);
}

float Kovo_Behaviour_Movement::GetPathLength(bool bRefined) const
{
    return Tolva_Navigation::GetPathLength(bRefined ? m_xRefinedPath : m_xRoute);
}

// ---------------------------------------------------------------------------
// Life cycle.

bool Kovo_Behaviour_Movement::IsBaseOrDerivativeOf(unsigned int uTypeID) const
{
    return uTypeID == kuTypeID || Kovo_Behaviour::IsBaseOrDerivativeOf(uTypeID);
}

void Kovo_Behaviour_Movement::ClearPaths()
{
    m_pxCurrentPathPoint = nullptr;
    m_xRawPath.Clear();
    m_xRoute.Clear();
    m_xRefinedPath.Clear();
}

void Kovo_Behaviour_Movement::Deactivate()
{
    AsynchStopWork();
    StopPathTraversal();
    SetFailed(false);
    SetFinished(false);
    SwitchToState(kiStateIdle);
    ClearPaths();
    m_iAsyncState = kiStateIdle;
    m_uMovementFlags = 0;
    Kovo_Behaviour::Deactivate();
}

void Kovo_Behaviour_Movement::Unpause()
{
    Kovo_Behaviour::Unpause();
    if (m_uMovementFlags & kuFlagRestartOnUnpause)
    {
        if (IsActive() && m_bTraversalWanted)
            StartPathTraversal();
        SetMovementFlag(kuFlagRestartOnUnpause, false);
    }
}

void Kovo_Behaviour_Movement::PostLoadInitialise()
{
    Kovo_Behaviour::PostLoadInitialise();
    if (IsActive() && !IsPaused() && m_bTraversalWanted)
        StartPathTraversal();
}

bool Kovo_Behaviour_Movement::CanTerminate() const
{
    return !m_pxCurrentTraverser || m_pxCurrentTraverser->CanBeInterrupted();
}

bool Kovo_Behaviour_Movement::CanPause() const
{
    return !m_pxCurrentTraverser || m_pxCurrentTraverser->CanBePaused();
}

// ---------------------------------------------------------------------------
// Record.

void Kovo_Behaviour_Movement::CopyPath(Tolva_Navigation::Path const& rxFrom, Tolva_Navigation::Path& rxTo)
{
    if (&rxFrom == &rxTo)
        return;
    rxTo.Clear();
    for (Tolva_Navigation::PathElt const* pxElt = rxFrom.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        rxTo.PushBack(pxElt->m_xData);
}

void Kovo_Behaviour_Movement::WritePath(Tolva_Chunk_Stream& rxStream, Tolva_Navigation::Path const& rxPath)
{
    rxStream << static_cast<unsigned int>(rxPath.GetCount());
    for (Tolva_Navigation::PathElt const* pxElt = rxPath.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        pxElt->m_xData.WriteToChunkStream(rxStream);
}

bool Kovo_Behaviour_Movement::ReadPath(Tolva_Chunk_Stream& rxStream, Tolva_Navigation::Path& rxPath, unsigned int uCount)
{
    {
        Tolva_RecordReader xIn(rxStream);
        if (!xIn.HasRoomFor(uCount, Kovo_Behaviour_Movement_Local::kuPathPointBytes))
            return Kovo_Behaviour_Movement_Local::Refuse("path count past the bytes left");
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_Navigation::PathPoint xPoint;
        if (!xPoint.ReadFromChunkStream(rxStream))
            return false;
        if (!rxPath.PushBack(xPoint))
            return Kovo_Behaviour_Movement_Local::Refuse("no memory for the path");
    }
    return true;
}

bool Kovo_Behaviour_Movement::ReadPathWithCount(Tolva_Chunk_Stream& rxStream, Tolva_Navigation::Path& rxPath)
{
    unsigned int uCount = 0;
    if (!Kovo_Behaviour_Movement_Local::ReadValue(rxStream, uCount))
        return false;
    return ReadPath(rxStream, rxPath, uCount);
}

void Kovo_Behaviour_Movement::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuSaveVersion;
    Kovo_Behaviour::WriteToChunkStream(rxStream);
    WritePath(rxStream, m_xRawPath);
    WritePath(rxStream, m_xRoute);
    WritePath(rxStream, m_xRefinedPath);
    unsigned int uIndex = kuNoPathPoint;
    unsigned int uAt = 0;
    for (Tolva_Navigation::PathElt const* pxElt = m_xRoute.GetHead(); pxElt; pxElt = pxElt->m_pNext, ++uAt)
        if (pxElt == m_pxCurrentPathPoint)
        {
            uIndex = uAt;
            break;
        }
    rxStream << uIndex << m_iAsyncState << m_uMovementFlags << m_fArrivalRange << m_uConnectionGeneration
             << m_bTraversalWanted;
    WriteCurrentTraverser(rxStream);
}

void Kovo_Behaviour_Movement::WriteCurrentTraverser(Tolva_Chunk_Stream& rxStream) const
{
    unsigned int uAt = 0;
    for (Kovo_LinkTraverser const* pxTraverser : m_xTraversers)
    {
        if (pxTraverser == m_pxCurrentTraverser && pxTraverser->HasSavedState())
        {
            rxStream << uAt << pxTraverser->GetFlags();
            pxTraverser->WriteState(rxStream);
            return;
        }
        ++uAt;
    }
    rxStream << kuNoTraverser;
}

bool Kovo_Behaviour_Movement::ReadCurrentTraverser(Tolva_Chunk_Stream& rxStream, Kovo_LinkTraverser*& rpxTraverser)
{
    using Kovo_Behaviour_Movement_Local::Refuse;
    rpxTraverser = nullptr;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uAt = kuNoTraverser;
    if (!xIn.Read(uAt))
        return false;
    if (uAt == kuNoTraverser)
        return true;
    if (uAt >= m_xTraversers.GetCount())
        return Refuse("current traverser past the traversers");
    Kovo_LinkTraverser* pxTraverser = nullptr;
    unsigned int u = 0;
    for (Kovo_LinkTraverser* pxEach : m_xTraversers)
        if (u++ == uAt)
            pxTraverser = pxEach;
    unsigned char ucFlags = 0;
    if (!pxTraverser || !xIn.Read(ucFlags))
        return false;
    if (!pxTraverser->HasSavedState())
        return Refuse("current traverser keeps no state");
    if (ucFlags & ~(Kovo_LinkTraverser::kucFlagDone | Kovo_LinkTraverser::kucFlagStuck | Kovo_LinkTraverser::kucFlagFailed))
        return Refuse("traverser flags not known");
    if (!pxTraverser->ReadState(xIn))
        return xIn.IsOk() ? Refuse("traverser state out of range") : false;
    pxTraverser->TakeSavedFlags(ucFlags);
    rpxTraverser = pxTraverser;
    return true;
}

bool Kovo_Behaviour_Movement::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using Kovo_Behaviour_Movement_Local::ReadValue;
    unsigned int uVersion = 0;
    if (!ReadValue(rxStream, uVersion))
        return false;
    if (uVersion > kuSaveVersion)
        return true;
    if (!Kovo_Behaviour::ReadFromChunkStream(rxStream))
        return false;

    // Read into locals: a record cut short changes nothing.
    Tolva_Navigation::Path xRaw, xRoute, xRefined;
    unsigned int uIndex = kuNoPathPoint;
    int iState = m_iAsyncState;
    unsigned int uFlags = m_uMovementFlags;
    float fRange = m_fArrivalRange;
    uint32_t uGeneration = m_uConnectionGeneration;
    bool bWanted = m_bTraversalWanted;
    if (uVersion == 0)
    {
        int iDropped = 0;
        unsigned int uDropped = 0;
        if (!ReadValue(rxStream, iDropped) || !ReadPathWithCount(rxStream, xRoute) || !ReadValue(rxStream, uIndex) ||
            !ReadValue(rxStream, uDropped) || !ReadPathWithCount(rxStream, xRaw))
            return false;
    }
    else
    {
        if (!ReadPathWithCount(rxStream, xRaw) || !ReadPathWithCount(rxStream, xRoute))
            return false;
        // Before version 5 the refined path was stored as long as the route.
        if (uVersion >= 5 ? !ReadPathWithCount(rxStream, xRefined) : !ReadPath(rxStream, xRefined, xRoute.GetCount()))
            return false;
        if (!ReadValue(rxStream, uIndex))
            return false;
        if (uVersion >= 2 && (!ReadValue(rxStream, iState) || !ReadValue(rxStream, uFlags)))
            return false;
        if (uVersion >= 3 && !ReadValue(rxStream, fRange))
            return false;
        if (uVersion >= 4 && !ReadValue(rxStream, uGeneration))
            return false;
        if (uVersion >= 5)
        {
            Tolva_RecordReader xIn(rxStream);
            if (!xIn.ReadBool(bWanted))
                return false;
        }
    }
    // The traverser under way goes on in the first update as it would have:
    // one taken up afresh there starts a frame behind.
    Kovo_LinkTraverser* pxTraverser = nullptr;
    if (uVersion >= 6 && !ReadCurrentTraverser(rxStream, pxTraverser))
        return false;

    CopyPath(xRaw, m_xRawPath);
    CopyPath(xRoute, m_xRoute);
    CopyPath(xRefined, m_xRefinedPath);
    m_pxCurrentPathPoint = nullptr;
    if (uIndex != kuNoPathPoint)
    {
        m_pxCurrentPathPoint = m_xRoute.GetHead();
        for (unsigned int u = 0; u < uIndex && m_pxCurrentPathPoint; ++u)
            m_pxCurrentPathPoint = m_pxCurrentPathPoint->m_pNext;
    }
    // Functors are not saved: a path find that was running is over.
    m_iAsyncState = (iState == kiStateSearching || iState == kiStateRefining) ? kiStateIdle : iState;
    m_uMovementFlags = uFlags & ~(kuFlagFunctorsOwned | kuFlagPathPointChanged | kuFlagRestartOnUnpause);
    m_fArrivalRange = fRange;
    m_uConnectionGeneration = uGeneration;
    m_bTraversalWanted = bWanted;
    m_pxCurrentTraverser = m_pxCurrentPathPoint ? pxTraverser : nullptr;
    if (IsActive() && IsPaused() && m_bTraversalWanted)
        SetMovementFlag(kuFlagRestartOnUnpause, true);
    return true;
}
