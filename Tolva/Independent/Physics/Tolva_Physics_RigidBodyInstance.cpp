/*
 * Creates, places and destroys pooled rigid bodies and keeps them linked into static, dynamic and
 * externally controlled lists. A body is created with default state, given a definition, and then
 * InitialiseFromDefinition derives its centre of mass, world vertices, inertia and collision box.
 * The rendering position and the centre of mass differ by the rotated box centre: placing a body
 * sets the first and derives the second, while other changes mark the position invalid and it is
 * worked out again on demand. Changes to the lists raise a shared counter that tells when the
 * numbered list places are out of date.
 */
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Broadphase_System.h"
#include "Tolva/Independent/Physics/Tolva_Physics_CollisionFX_Report.h"
#include "Tolva/Independent/Physics/Tolva_Physics_ContactCluster.h"
#include "Tolva/Independent/Physics/Tolva_Physics_NodePool.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Pairing.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance_ConvexHull.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyDefinition.h"
#include "Tolva/Independent/Physics/Tolva_Physics_SphereGroup.h"
#include "Tolva/Independent/Physics/Tolva_Physics_System.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace Tolva_Physics_RigidBodyInstance_Local
{
namespace
{
// Extents below this are raised to it for the inertia, so that thin or
// degenerate shapes keep a finite inverse inertia.
constexpr float fMINIMUM_INERTIA_EXTENT = 0.05f;
constexpr float fENVIRONMENT_CACHE_MARGIN = 0.1f;
// Smaller changes of the time scale are ignored, which saves two calls of pow per body: going from
// 1.0 to 1.000005 keeps the old factors, going to 0.5 replaces them.
constexpr float fDRAG_TIME_SCALE_TOLERANCE = 1e-5f;

// The default object means g_pxNeighbours is never null, so callers use it without a check.
Tolva_Physics_RigidBodyInstance::Neighbours g_xNoNeighbours;
Tolva_Physics_RigidBodyInstance::Neighbours* g_pxNeighbours = &g_xNoNeighbours;

// Records still live at exit give their cache nodes and clusters back from
// their destructors: the node pools are made here, before the instance pool
// below, so that they are destroyed after it.
bool MakeNodePools()
{
    Tolva_Physics_EnvironmentCache::GetFacePool();
    Tolva_Physics_EnvironmentCache::GetEdgePool();
    Tolva_Physics_EnvironmentCache::GetVertexPool();
    Tolva_Physics_ContactCluster::GetPool();
    return true;
}
// Exists for the side effect of its initialiser. Objects in one source file are constructed from
// top to bottom and destroyed in reverse, so this line has to stay above s_xInstancePool.
[[maybe_unused]] const bool g_bNodePoolsMade = MakeNodePools();

float AtLeastInertiaExtent(float fExtent)
{
    // Written so that a NaN extent also takes the floor.
    return fExtent > fMINIMUM_INERTIA_EXTENT ? fExtent : fMINIMUM_INERTIA_EXTENT;
}

// factor ^ scale for a factor kept within 0..1.
float ScaledDragFactor(float fFactor, float fTimeScale)
{
    // Raising to the scale keeps the decay per unit of game time the same: 0.99 becomes about
    // 0.995 at half speed and 0.9801 at double speed.
    return std::pow(fFactor, fTimeScale);
}

// Keeps the factor within 0..1 (a negative one would give NaN when raised
// to a fractional time scale); false, storing nothing, when it is not finite.
bool StoreDragFactor(float fFactor, float& rfStored)
{
    // NaN has to be caught here, because it would fail both comparisons below and be stored
    // unchanged.
    if (!std::isfinite(fFactor))
        return false;
    rfStored = fFactor < 0.0f ? 0.0f : (fFactor > 1.0f ? 1.0f : fFactor);
    return true;
}

// True when every component is a finite number; else a console line and
// the caller leaves the body as it is.
bool AcceptPlacement(int iHandle, const Tolva_AVector3* pxRows, int iCount, const char* pszWhat)
{
    // Callers run this before they touch anything, so a refused placement leaves no half-changed
    // state. A position is one vector, an orientation its three rows.
    for (int i = 0; i < iCount; ++i)
        if (!Tolva_IsFinite(pxRows[i]))
        {
            Tolva_CommandConsole::Printf("Physics body %d: %s refused, it is not a finite number\n", iHandle, pszWhat);
            return false;
        }
    return true;
}

// origin + v.x row0 + v.y row1 + v.z row2.
Tolva_AVector3 LocalToWorld(const Tolva_AVector3& rxOrigin, const Tolva_AMatrix3x3& rxOrientation,
                            const Tolva_AVector3& rxLocal)
{
    return rxOrigin + rxOrientation.Transform(rxLocal);
}
} // namespace
} // namespace Tolva_Physics_RigidBodyInstance_Local

// After the neighbours above: the pool is destroyed first at exit, and its
// records still call them.
Tolva_Physics_RigidBodyInstance* Tolva_Physics_RigidBodyInstance::s_pxStaticList = nullptr;
Tolva_Physics_RigidBodyInstance* Tolva_Physics_RigidBodyInstance::s_pxDynamicList = nullptr;
// Raised by LinkAtHead and Unlink, and whenever the heads are cleared; NumberListPlaces compares
// it with the value it last saw.
uint32_t Tolva_Physics_RigidBodyInstance::s_uListChanges = 0;
std::atomic<uint32_t> Tolva_Physics_RigidBodyInstance::s_uBoxEscapes{0};
Tolva_Physics_RigidBodyInstance* Tolva_Physics_RigidBodyInstance::s_pxExternallyControlledList = nullptr;
Tolva_TrackingHandlePool<Tolva_Physics_RigidBodyInstance> Tolva_Physics_RigidBodyInstance::s_xInstancePool(
    Tolva_Physics_RigidBodyInstance::iPOOL_BLOCK_SIZE);
std::vector<int> Tolva_Physics_RigidBodyInstance::s_aiOrderNumberOfHandle;
std::vector<int> Tolva_Physics_RigidBodyInstance::s_aiHandleOfOrderNumber;

uint32_t Tolva_Physics_RigidBodyInstance::s_uListPlacesNumberedAt = 0;
// Needed besides the counter: both counters start at 0, so on their own they would claim that the
// places were numbered before they ever were.
bool Tolva_Physics_RigidBodyInstance::s_bListPlacesNumbered = false;

// Places count from the tail: in a list of three the head has 2 and the last body 0. As new bodies
// go in at the head, creating one does not shift the places of those already there.
void Tolva_Physics_RigidBodyInstance::NumberListPlaces()
{
    if (s_bListPlacesNumbered && s_uListPlacesNumberedAt == s_uListChanges)
        return;
    for (Tolva_Physics_RigidBodyInstance* pxList : {s_pxStaticList, s_pxDynamicList, s_pxExternallyControlledList})
    {
        int iCount = 0;
        for (const Tolva_Physics_RigidBodyInstance* pxBody = pxList; pxBody; pxBody = pxBody->m_pxNext)
            ++iCount;
        // The length has to be known first, because the singly followed chain is walked from the
        // head, which holds the highest place.
        for (const Tolva_Physics_RigidBodyInstance* pxBody = pxList; pxBody; pxBody = pxBody->m_pxNext)
            pxBody->m_iListPlace = --iCount;
    }
    s_uListPlacesNumberedAt = s_uListChanges;
    s_bListPlacesNumbered = true;
}

int Tolva_Physics_RigidBodyInstance::GetListPlace() const
{
    // A restored body not yet put in place stands for its saved place.
    if (m_iRestoredListPlace >= 0)
        return m_iRestoredListPlace;
    NumberListPlaces();
    return m_iListPlace;
}

// -1 means that no place was restored. A valid value is only remembered here;
// PutRestoredBodiesInPlace does the moving.
bool Tolva_Physics_RigidBodyInstance::SetRestoredListPlace(int iPlace)
{
    if (iPlace < -1 || iPlace > iMAX_ORDER_NUMBER)
        return false;
    m_iRestoredListPlace = iPlace;
    return true;
}

// To be run once the restored bodies all exist, since a saved place only has meaning relative to
// the others in the same list. Order numbers are settled first, then each list is sorted and
// relinked.
void Tolva_Physics_RigidBodyInstance::PutRestoredBodiesInPlace()
{
    for (Tolva_Physics_RigidBodyInstance* pxList : {s_pxStaticList, s_pxDynamicList, s_pxExternallyControlledList})
        for (Tolva_Physics_RigidBodyInstance* pxBody = pxList; pxBody; pxBody = pxBody->m_pxNext)
            if (pxBody->m_iRestoredOrderNumber >= 0)
            {
                // TakeOrderNumber swaps, so a body loses its number only to one that asks for that
                // same number. With distinct saved numbers, a later swap therefore cannot undo an
                // earlier one.
                pxBody->TakeOrderNumber(pxBody->m_iRestoredOrderNumber);
                pxBody->m_iRestoredOrderNumber = -1;
            }
    // The addresses of the heads are needed this time, because relinking rewrites them.
    for (Tolva_Physics_RigidBodyInstance** ppxList : {&s_pxStaticList, &s_pxDynamicList, &s_pxExternallyControlledList})
    {
        std::vector<Tolva_Physics_RigidBodyInstance*> apxBodies;
        for (Tolva_Physics_RigidBodyInstance* pxBody = *ppxList; pxBody; pxBody = pxBody->m_pxNext)
            apxBodies.push_back(pxBody);
        // Unrestored bodies first as they stand, then the restored ones from
        // the highest saved place (the head's) down.
        std::stable_sort(apxBodies.begin(), apxBodies.end(),
                         [](const Tolva_Physics_RigidBodyInstance* pxA, const Tolva_Physics_RigidBodyInstance* pxB) {
                             const bool bA = pxA->m_iRestoredListPlace >= 0, bB = pxB->m_iRestoredListPlace >= 0;
                             // Unrestored bodies all hold -1 and compare as equal below, so the
                             // stable sort leaves them in their present order.
                             if (bA != bB)
                                 return !bA;
                             return pxA->m_iRestoredListPlace > pxB->m_iRestoredListPlace;
                         });
        // Every body is taken out before any goes back in, so that the list is empty when the new
        // order is built.
        for (auto it = apxBodies.rbegin(); it != apxBodies.rend(); ++it)
            (*it)->Unlink();
        // Each insertion goes in front, so the vector is read backwards to keep its order. With a
        // new body N and saved places 0, 2 and 1 the list becomes N, 2, 1, 0, and numbering from
        // the tail gives the saved places again.
        for (auto it = apxBodies.rbegin(); it != apxBodies.rend(); ++it)
        {
            (*it)->LinkAtHead(*ppxList);
            (*it)->m_iRestoredListPlace = -1;
        }
    }
    // The static hash is built in the list's order.
    if (s_pxStaticList != nullptr)
        Tolva_Physics_Broadphase_System::SetStaticObjectsChanged(true);
}

void Tolva_Physics_RigidBodyInstance::CoverOrderNumbers(int iUpTo)
{
    // Handles and numbers past the covered range are each other's: the
    // range grows with both taking their own.
    for (int i = static_cast<int>(s_aiOrderNumberOfHandle.size()); i <= iUpTo; ++i)
    {
        // Both tables grow together and start as the identity, which keeps them inverse to each
        // other.
        s_aiOrderNumberOfHandle.push_back(i);
        s_aiHandleOfOrderNumber.push_back(i);
    }
}

int Tolva_Physics_RigidBodyInstance::GetOrderNumberOfHandle(int iHandle)
{
    if (iHandle < 0)
        return -1;
    // A handle beyond the tables has never been part of a swap, so its number is the handle
    // itself.
    return iHandle < static_cast<int>(s_aiOrderNumberOfHandle.size()) ? s_aiOrderNumberOfHandle[static_cast<size_t>(iHandle)] : iHandle;
}

bool Tolva_Physics_RigidBodyInstance::SetRestoredOrderNumber(int iNumber)
{
    // Only a body that has its handle can be restored, because the later swap uses the handle as
    // an index.
    if (iNumber < 0 || iNumber > iMAX_ORDER_NUMBER || m_iHandle < 0)
        return false;
    m_iRestoredOrderNumber = iNumber;
    return true;
}

// Swaps numbers with whichever handle holds the wanted one, so no two handles share a number. If
// handle 7 with number 7 takes 3 from handle 3, the tables then say 7 has 3 and 3 has 7.
void Tolva_Physics_RigidBodyInstance::TakeOrderNumber(int iNumber)
{
    // Covers the larger of the two values, so that every index used below lies inside both tables.
    CoverOrderNumbers(iNumber > m_iHandle ? iNumber : m_iHandle);
    // Both old entries are read before any is written. If the body already has the number, both
    // handles are the same and the four writes put back what was there.
    int const iOld = s_aiOrderNumberOfHandle[static_cast<size_t>(m_iHandle)];
    int const iOtherHandle = s_aiHandleOfOrderNumber[static_cast<size_t>(iNumber)];
    s_aiOrderNumberOfHandle[static_cast<size_t>(m_iHandle)] = iNumber;
    s_aiHandleOfOrderNumber[static_cast<size_t>(iNumber)] = m_iHandle;
    s_aiOrderNumberOfHandle[static_cast<size_t>(iOtherHandle)] = iOld;
    s_aiHandleOfOrderNumber[static_cast<size_t>(iOld)] = iOtherHandle;
    m_iOrderNumber = iNumber;
    // The other handle may have no body at present. Its table entry still changes, and a body
    // created under it later picks that up in InitialiseInstanceAfterCreation.
    if (Tolva_Physics_RigidBodyInstance* const pxOther = iOtherHandle != m_iHandle ? GetInstance(iOtherHandle) : nullptr)
        pxOther->m_iOrderNumber = iOld;
}

void Tolva_Physics_RigidBodyInstance::SetNeighbours(Neighbours* pxNeighbours)
{
    using namespace Tolva_Physics_RigidBodyInstance_Local;
    g_pxNeighbours = pxNeighbours ? pxNeighbours : &g_xNoNeighbours;
}

Tolva_Physics_RigidBodyInstance::~Tolva_Physics_RigidBodyInstance()
{
    // Blocks go at Reset with bodies still live: release everything a
    // record holds so that nothing outlives it (a frame it provides would
    // otherwise keep reading it).
    if (m_uFlags & uFLAG_PROVIDES_REST_FRAME)
        DestroyOwnRestFrame();
    else
        UnlinkFromRestFrame();
    m_xConstraints.Clear();
    DestroyContactClusters();
    DestroyDefinition();
    FreeWorldVertices();
    m_xEnvironmentCache.Reset();
}

void Tolva_Physics_RigidBodyInstance::Initialise()
{
    s_pxStaticList = nullptr;
    s_pxDynamicList = nullptr;
    s_pxExternallyControlledList = nullptr;
    ++s_uListChanges;
}

void Tolva_Physics_RigidBodyInstance::Reset()
{
    // The pool frees the records without unlinking them, so the list heads must not be followed
    // until they are cleared below.
    s_xInstancePool.Reset();
    s_aiOrderNumberOfHandle.clear();
    s_aiHandleOfOrderNumber.clear();
    s_bListPlacesNumbered = false;
    s_pxStaticList = nullptr;
    s_pxDynamicList = nullptr;
    s_pxExternallyControlledList = nullptr;
    ++s_uListChanges;
    EmptyPartialLists();
    ResetAllCollisionReports();
}

void Tolva_Physics_RigidBodyInstance::Shutdown() { Reset(); }

void Tolva_Physics_RigidBodyInstance::Test_Reset()
{
    Reset();
    SetNeighbours(nullptr);
}

void Tolva_Physics_RigidBodyInstance::FlushCachedDataForAllInstances()
{
    s_xInstancePool.Traverse([](Tolva_Physics_RigidBodyInstance& rxBody) { rxBody.FlushCachedData(); });
}

Tolva_Physics_RigidBodyInstance* Tolva_Physics_RigidBodyInstance::GetInstance(int iHandle)
{
    return s_xInstancePool.GetPointer(iHandle);
}

// Answers -1 when the pool yields no record. Linking may come before initialising because
// InitialiseInstanceAfterCreation leaves the link pointers alone.
int Tolva_Physics_RigidBodyInstance::CreateInstanceInList(Tolva_Physics_RigidBodyInstance*& rpxListHead)
{
    const int iHandle = s_xInstancePool.Allocate();
    Tolva_Physics_RigidBodyInstance* const pxBody = s_xInstancePool.GetPointer(iHandle);
    if (!pxBody)
        return -1;
    pxBody->LinkAtHead(rpxListHead);
    pxBody->InitialiseInstanceAfterCreation(iHandle);
    return iHandle;
}

int Tolva_Physics_RigidBodyInstance::CreateDynamicInstance() { return CreateInstanceInList(s_pxDynamicList); }

int Tolva_Physics_RigidBodyInstance::CreateStaticInstance()
{
    const int iHandle = CreateInstanceInList(s_pxStaticList);
    if (Tolva_Physics_RigidBodyInstance* const pxBody = GetInstance(iHandle))
    {
        // The flag can only be set after creation, since InitialiseInstanceAfterCreation
        // overwrites the whole flag word.
        pxBody->m_uFlags |= uFLAG_STATIC;
        Tolva_Physics_Broadphase_System::SetStaticObjectsChanged(true);
    }
    return iHandle;
}

int Tolva_Physics_RigidBodyInstance::CreateExternallyControlledInstance()
{
    const int iHandle = CreateInstanceInList(s_pxExternallyControlledList);
    if (Tolva_Physics_RigidBodyInstance* const pxBody = GetInstance(iHandle))
        pxBody->m_uFlags |= uFLAG_EXTERNALLY_CONTROLLED;
    return iHandle;
}

// Releases everything the body shares with others before its handle goes back. A handle without a
// body is ignored.
void Tolva_Physics_RigidBodyInstance::Destroy(int iHandle)
{
    using namespace Tolva_Physics_RigidBodyInstance_Local;
    Tolva_Physics_RigidBodyInstance* const pxBody = GetInstance(iHandle);
    if (!pxBody)
        return;
    pxBody->Unlink();
    // The shared frame pointer decides the way out: a provider gives its frame up, any other body
    // returns the link it may hold.
    if (pxBody->m_uFlags & uFLAG_PROVIDES_REST_FRAME)
        pxBody->DestroyOwnRestFrame();
    else
        pxBody->UnlinkFromRestFrame();
    g_pxNeighbours->RemovePairingsUsingInstance(pxBody);
    pxBody->DestroyDefinition();
    pxBody->FreeWorldVertices();
    // Reads the body's own flags, so it has to come before the record is handed back.
    pxBody->MarkStaticObjectsChangedIfStatic();
    pxBody->BreakConstraints();
    // The record goes back to the pool as it is and the next owner of the
    // handle starts from it: its clusters must not carry over. The cache's
    // nodes go back too, as the node pools are bounded and a record may wait
    // long for its next owner.
    pxBody->DestroyContactClusters();
    pxBody->m_xEnvironmentCache.Reset();
    // Last of all, because from here on the record may belong to a new body.
    s_xInstancePool.Deallocate(iHandle);
}

// m_ppxPrevNext holds the address of whatever pointer leads to this body, the list head or the
// previous body's m_pxNext. That lets Unlink work without knowing the list. The body must not be
// in a list already.
void Tolva_Physics_RigidBodyInstance::LinkAtHead(Tolva_Physics_RigidBodyInstance*& rpxListHead)
{
    m_pxNext = rpxListHead;
    if (m_pxNext)
        m_pxNext->m_ppxPrevNext = &m_pxNext;
    m_ppxPrevNext = &rpxListHead;
    rpxListHead = this;
    ++s_uListChanges;
}

void Tolva_Physics_RigidBodyInstance::Unlink()
{
    // A body in no list has a null back pointer, so a second Unlink does nothing and does not
    // raise the change counter.
    if (!m_ppxPrevNext)
        return;
    *m_ppxPrevNext = m_pxNext;
    if (m_pxNext)
        m_pxNext->m_ppxPrevNext = m_ppxPrevNext;
    m_pxNext = nullptr;
    m_ppxPrevNext = nullptr;
    ++s_uListChanges;
}

void Tolva_Physics_RigidBodyInstance::DestroyContactClusters()
{
    m_xContactClusters.DestroyAll();
}

void Tolva_Physics_RigidBodyInstance::FreeWorldVertices()
{
    delete[] m_pxWorldVertices;
    delete[] m_pxPreviousWorldVertices;
    // Cleared because the record outlives Destroy in the pool, and a later call, such as the
    // destructor's, would otherwise free the arrays twice.
    m_pxWorldVertices = nullptr;
    m_pxPreviousWorldVertices = nullptr;
}

void Tolva_Physics_RigidBodyInstance::DestroyDefinition()
{
    delete m_pxDefinition;
    m_pxDefinition = nullptr;
    // The shape values copied from the definition must not outlast it.
    NoteDefinitionShape();
}

// Keeps a copy of the definition's longest axis and radius in the body. Half extents (1, 3, 2)
// give axis index 1, length 3 and radius 2.
void Tolva_Physics_RigidBodyInstance::NoteDefinitionShape()
{
    m_uShape = 0;
    m_fStackLength = 0.0f;
    m_fStackRadius = 0.0f;
    if (!m_pxDefinition)
        return;
    // The definition's own answer (GetSphereStackInfo), as an axis and length.
    const Tolva_AVector3 xHalf = m_pxDefinition->GetHalfExtents();
    const int iAxis = Tolva_OBB::GetPrimaryAxisIndexAndItsRadius(xHalf, m_fStackRadius);
    m_fStackLength = xHalf[iAxis];
    // The separate bit is needed because axis index 0 alone could not be told from the 0 that
    // stands for no definition.
    m_uShape = static_cast<uint8_t>(uSHAPE_HAS_DEFINITION | static_cast<uint8_t>(iAxis));
}

void Tolva_Physics_RigidBodyInstance::MarkStaticObjectsChangedIfStatic() const
{
    if (IsStatic())
        Tolva_Physics_Broadphase_System::SetStaticObjectsChanged(true);
}

// A record comes from the pool with its last owner's values, so each field a new body relies on
// has to be set here. A field added to the class needs a line here too.
void Tolva_Physics_RigidBodyInstance::InitialiseInstanceAfterCreation(int iHandle)
{
    m_xState = Tolva_Physics_BodyState();
    m_bFrozen = false;
    m_xOwnGravityDirection = Tolva_AVector3(0.0f, 1.0f, 0.0f);
    m_xVelocityChange = Tolva_AVector3();
    m_xInvInertiaTensorDiagonal = Tolva_AVector3();
    m_xActorJumpVelocity = Tolva_AVector3();
    m_xPosition = Tolva_AVector3();
    m_bRenderingPositionValid = false;
    m_usPolyFlagsToReturnForActorCollision = 0;
    m_usNotWalkableSurfaceFlags = 0;
    m_uFlags = uINITIAL_FLAGS;
    m_uReactionFlags = uINITIAL_REACTION_FLAGS;
    m_fGravityScale = 1.0f;
    m_fElasticity = 0.5f;
    m_fFriction = 1.0f;
    m_fLinearDragFactor = 0.999f;
    m_fAngularDragFactor = 0.99f;
    m_fDragTimeScale = 1.0f;
    // With a time scale of 1 the scaled factors equal the plain ones, so no pow is needed.
    m_fScaledLinearDragFactor = 0.999f;
    m_fScaledAngularDragFactor = 0.99f;
    m_eCollisionProxy = COLLISION_PROXY_BOX;
    DestroyDefinition();
    FreeWorldVertices();
    m_xEnvironmentCache.Reset();
    m_xCollisionTestAABB.SetEmpty();
    NoteCollisionTestAABBWritten();
    m_fSleepTime = 0.0f;
    m_iHandle = iHandle;
    // Not simply the handle: an earlier restore may have swapped this handle's number, and the
    // tables keep that for later owners.
    m_iOrderNumber = GetOrderNumberOfHandle(iHandle);
    m_iRestoredListPlace = -1;
    m_iRestoredOrderNumber = -1;
    m_iHandleToIgnore = -1;
    m_uAssociatedEntityGuid = 999;
    m_uAssociatedEntityGuidToIgnore = 0;
    m_pxObjectCollisionReports = nullptr;
    m_pxEnvironmentCollisionReports = nullptr;
    m_fInvMass = 1.0f;
    m_pxIsland = nullptr;
    m_pxRestFrame = nullptr;
    // All bits set, so neither mask leaves out a group until it is narrowed.
    m_uCollisionGroups = 0xFFFFFFFFu;
    m_uCollisionGroupsToCollideWith = 0xFFFFFFFFu;
}

// The body deletes the definition it holds, so passing the same pointer again must return early or
// it would keep a freed one. Centre, vertices and inertia are not recomputed here; that is left to
// InitialiseFromDefinition.
void Tolva_Physics_RigidBodyInstance::SetDefinition(Tolva_Physics_RigidBodyDefinition* pxDefinition)
{
    if (pxDefinition == m_pxDefinition)
        return;
    DestroyDefinition();
    m_pxDefinition = pxDefinition;
    NoteDefinitionShape();
}

void Tolva_Physics_RigidBodyInstance::InitialiseFromDefinition()
{
    using namespace Tolva_Physics_RigidBodyInstance_Local;
    if (!m_pxDefinition)
        return;
    MarkStaticObjectsChangedIfStatic();
    DestroyContactClusters();
    const Tolva_AMatrix3x3& rxOrientation = m_xState.m_xOrientation;
    // The centre of mass is the rendering position plus the rotated box centre: without rotation,
    // position (10,0,0) and box centre (0,1,0) give (10,1,0).
    m_xState.m_xCentreOfMass = LocalToWorld(m_xPosition, rxOrientation, m_pxDefinition->GetBoxCentre());
    // Equal centres mean the collision box made below does not sweep over a move that never
    // happened.
    m_xState.m_xPreviousCentreOfMass = m_xState.m_xCentreOfMass;

    // The arrays are made anew because the new mesh may have another number of vertices.
    FreeWorldVertices();
    if (const Tolva_Physics_RigidBody_ObjectMesh* const pxMesh = m_pxDefinition->GetObjectMesh())
    {
        m_pxWorldVertices = new (std::nothrow) Tolva_AVector3[pxMesh->m_uNumVertices];
        m_pxPreviousWorldVertices = new (std::nothrow) Tolva_AVector3[pxMesh->m_uNumVertices];
        // The two arrays exist together or not at all, so testing m_pxWorldVertices is enough to
        // know about both.
        if (!m_pxWorldVertices || !m_pxPreviousWorldVertices)
            FreeWorldVertices();
        else
            for (uint32_t u = 0; u < pxMesh->m_uNumVertices; ++u)
                m_pxWorldVertices[u] = m_pxPreviousWorldVertices[u] =
                    LocalToWorld(m_xPosition, rxOrientation, pxMesh->m_pxVertices[u]);
    }

    m_xEnvironmentCache.Flush();
    CalculateInvInertiaTensorDiagonal();
    SetCollisionTestAABB(false);
    m_bRenderingPositionValid = false;
}

// Builds the world box around the body at its previous and current centres, so that a fast move is
// covered over its whole length. Without a definition the box stays empty.
void Tolva_Physics_RigidBodyInstance::SetCollisionTestAABB(bool bUpdateEnvironmentCache)
{
    m_xCollisionTestAABB.SetEmpty();
    if (!m_pxDefinition)
    {
        NoteCollisionTestAABBWritten();
        return;
    }
    const float fX = m_pxDefinition->GetHalfExtent(0);
    const float fY = m_pxDefinition->GetHalfExtent(1);
    const float fZ = m_pxDefinition->GetHalfExtent(2);
    float afExtent[3];
    if (m_eCollisionProxy == COLLISION_PROXY_SPHERE || m_eCollisionProxy == COLLISION_PROXY_CAPSULE)
    {
        // The largest half extent is used on all three axes, which holds the shape in any
        // orientation.
        afExtent[0] = afExtent[1] = afExtent[2] = Tolva_Physics_RigidBodyInstance_Shapes::Largest(Tolva_AVector3(fX, fY, fZ));
    }
    else
    {
        // Only brings the rendering position up to date; the extents below depend on the
        // orientation alone.
        if (!m_bRenderingPositionValid)
            CalculateRenderingPosition();
        const Tolva_AMatrix3x3& rxOrientation = m_xState.m_xOrientation;
        // Adds up how far each body axis reaches along world axis k. Half extents (2, 1, 1) turned
        // a quarter about z give (1, 2, 1).
        for (int k = 0; k < 3; ++k)
            afExtent[k] = std::fabs(fX * rxOrientation.row[0][k]) + std::fabs(fY * rxOrientation.row[1][k]) +
                          std::fabs(fZ * rxOrientation.row[2][k]);
    }
    const Tolva_AVector3& rxNow = m_xState.m_xCentreOfMass;
    const Tolva_AVector3& rxBefore = m_xState.m_xPreviousCentreOfMass;
    float afMin[3];
    float afMax[3];
    for (int k = 0; k < 3; ++k)
    {
        // Previous x at 0, current x at 5 and an extent of 1 give a range from -1 to 6.
        afMin[k] = (rxNow[k] < rxBefore[k] ? rxNow[k] : rxBefore[k]) - afExtent[k];
        afMax[k] = (rxNow[k] > rxBefore[k] ? rxNow[k] : rxBefore[k]) + afExtent[k];
    }
    m_xCollisionTestAABB = Tolva_Bounding_Box(afMin[0], afMax[0], afMin[1], afMax[1], afMin[2], afMax[2]);
    NoteCollisionTestAABBWritten();
    if (bUpdateEnvironmentCache)
        m_xEnvironmentCache.Update(m_xCollisionTestAABB, Tolva_Physics_RigidBodyInstance_Local::fENVIRONMENT_CACHE_MARGIN);
}

void Tolva_Physics_RigidBodyInstance::CalculateRenderingPosition() const
{
    if (!m_pxDefinition)
        return;
    // Cleared first, because GetUpToDateRenderingPosition would otherwise hand back the stored
    // position instead of computing it.
    m_bRenderingPositionValid = false;
    m_xPosition = GetUpToDateRenderingPosition();
    m_bRenderingPositionValid = true;
}

Tolva_AVector3 Tolva_Physics_RigidBodyInstance::GetUpToDateRenderingPosition() const
{
    if (m_bRenderingPositionValid || !m_pxDefinition)
        return m_xPosition;
    // The reverse of LocalToWorld for the box centre. The result is returned without being stored;
    // CalculateRenderingPosition stores it.
    return m_xState.m_xCentreOfMass - m_xState.m_xOrientation.Transform(m_pxDefinition->GetBoxCentre());
}

Tolva_AVector3 Tolva_Physics_RigidBodyInstance::GetHalfExtents() const
{
    return m_pxDefinition ? m_pxDefinition->GetHalfExtents() : Tolva_AVector3();
}

// Projects the oriented box on the axis. The axis should have unit length for the results to be
// distances; without a definition the half extent is 0.
void Tolva_Physics_RigidBodyInstance::GetCentreAndHalfExtentAlongAxis(const Tolva_AVector3& rxAxis, float& rfCentre,
                                                                      float& rfHalfExtent) const
{
    const Tolva_AVector3 xHalf = GetHalfExtents();
    const Tolva_AMatrix3x3& rxOrientation = m_xState.m_xOrientation;
    rfCentre = m_xState.m_xCentreOfMass.Dot(rxAxis);
    rfHalfExtent = std::fabs(rxAxis.Dot(rxOrientation.row[0])) * xHalf.x +
                   std::fabs(rxAxis.Dot(rxOrientation.row[1])) * xHalf.y +
                   std::fabs(rxAxis.Dot(rxOrientation.row[2])) * xHalf.z;
}

void Tolva_Physics_RigidBodyInstance::GetExtentsAlongAxis(const Tolva_AVector3& rxAxis, float& rfMin, float& rfMax) const
{
    float fCentre = 0.0f;
    float fHalf = 0.0f;
    GetCentreAndHalfExtentAlongAxis(rxAxis, fCentre, fHalf);
    rfMin = fCentre - fHalf;
    rfMax = fCentre + fHalf;
}

// The argument is the inverse of the mass, so 0 makes the inverse inertia 0 as well. A frozen body
// keeps the value it has.
void Tolva_Physics_RigidBodyInstance::SetInvMass(float fInvMass)
{
    if (!std::isfinite(fInvMass) || m_bFrozen)
        return;
    m_fInvMass = fInvMass;
    CalculateInvInertiaTensorDiagonal();
}

void Tolva_Physics_RigidBodyInstance::CalculateInvInertiaTensorDiagonal()
{
    using namespace Tolva_Physics_RigidBodyInstance_Local;
    if (!m_pxDefinition)
        m_xInvInertiaTensorDiagonal = Tolva_AVector3();
    else
    {
        // Despite its name this holds the inverse mass; 0 for static and externally controlled
        // bodies makes every term below 0.
        const float fMass = (m_uFlags & (uFLAG_STATIC | uFLAG_EXTERNALLY_CONTROLLED)) ? 0.0f : m_fInvMass;
        const float fX = AtLeastInertiaExtent(m_pxDefinition->GetHalfExtent(0));
        const float fY = AtLeastInertiaExtent(m_pxDefinition->GetHalfExtent(1));
        const float fZ = AtLeastInertiaExtent(m_pxDefinition->GetHalfExtent(2));
        if (m_eCollisionProxy == COLLISION_PROXY_SPHERE)
        {
            // The radius of the body's sphere group, held to the same floor.
            const float fRadius = AtLeastInertiaExtent(Tolva_Physics_SphereGroup(*this).GetSphereRadius());
            // The inverse of a solid sphere's inertia, 2/5 m r squared.
            const float fValue = 2.5f * fMass / (fRadius * fRadius);
            m_xInvInertiaTensorDiagonal = Tolva_AVector3(fValue, fValue, fValue);
        }
        else
            m_xInvInertiaTensorDiagonal = Tolva_AVector3(3.0f * fMass / (fY * fY + fZ * fZ), 3.0f * fMass / (fX * fX + fZ * fZ),
                                                         3.0f * fMass / (fX * fX + fY * fY));
    }
    // Also run without a definition, so that the world tensor never keeps values from an earlier
    // shape.
    CalculateWorldInvInertiaTensor();
}

// Turns the local diagonal into world axes. It depends on the orientation, so it has to run again
// after each change of it, as SetOrientation does.
void Tolva_Physics_RigidBodyInstance::CalculateWorldInvInertiaTensor()
{
    Tolva_AMatrix3x3& rxTensor = m_xState.m_xWorldInvInertiaTensor;
    // True for an actor that does not move as a vehicle. Its tensor is zero, so torques cannot
    // turn it.
    const bool bPlainActor = (m_uFlags & (uFLAG_ACTOR | uFLAG_ACTOR_MOVES_AS_VEHICLE)) == uFLAG_ACTOR;
    if (bPlainActor || (m_uFlags & (uFLAG_STATIC | uFLAG_EXTERNALLY_CONTROLLED)))
    {
        rxTensor = Tolva_AMatrix3x3(Tolva_AVector3(), Tolva_AVector3(), Tolva_AVector3());
        return;
    }
    Tolva_AVector3 xDiagonal = m_xInvInertiaTensorDiagonal;
    const uint32_t uVehicleActor = uFLAG_ACTOR | uFLAG_ACTOR_MOVES_AS_VEHICLE;
    // For such a vehicle only the inverse inertia about its own y axis is kept, so it can turn
    // about that axis but not pitch or roll.
    if (Tolva_Physics_System::GetUseNewVehicleMethod() && (m_uFlags & uVehicleActor) == uVehicleActor &&
        (m_uReactionFlags & uREACT_VEHICLE_ONLY_Y_INERTIA))
        xDiagonal = Tolva_AVector3(0.0f, xDiagonal.y, 0.0f);
    // R^T diag(D) R with R's rows the body axes.
    const Tolva_AMatrix3x3& rxR = m_xState.m_xOrientation;
    // Element (i, j) is the sum over the body axes of component i times inverse inertia times
    // component j.
    for (int i = 0; i < 3; ++i)
    {
        float afRow[3];
        for (int j = 0; j < 3; ++j)
            afRow[j] = rxR.row[0][i] * xDiagonal.x * rxR.row[0][j] + rxR.row[1][i] * xDiagonal.y * rxR.row[1][j] +
                       rxR.row[2][i] * xDiagonal.z * rxR.row[2][j];
        rxTensor.row[i] = Tolva_AVector3(afRow[0], afRow[1], afRow[2]);
    }
}

void Tolva_Physics_RigidBodyInstance::SetDrag(float fFactor)
{
    if (Tolva_Physics_RigidBodyInstance_Local::StoreDragFactor(fFactor, m_fLinearDragFactor))
    {
        m_fDragTimeScale = Tolva_Physics_System::GetGameTimeScale();
        CalculateGameTimeScaledLinearDrag(m_fDragTimeScale);
    }
}

void Tolva_Physics_RigidBodyInstance::SetAngularDrag(float fFactor)
{
    if (Tolva_Physics_RigidBodyInstance_Local::StoreDragFactor(fFactor, m_fAngularDragFactor))
    {
        m_fDragTimeScale = Tolva_Physics_System::GetGameTimeScale();
        CalculateGameTimeScaledAngularDrag(m_fDragTimeScale);
    }
}

void Tolva_Physics_RigidBodyInstance::UpdateGameTimeScaledDrag()
{
    using namespace Tolva_Physics_RigidBodyInstance_Local;
    const float fScale = Tolva_Physics_System::GetGameTimeScale();
    // Written as a negated comparison so that a NaN scale also returns here and leaves the factors
    // alone.
    if (!(std::fabs(fScale - m_fDragTimeScale) > fDRAG_TIME_SCALE_TOLERANCE))
        return;
    CalculateGameTimeScaledLinearDrag(fScale);
    CalculateGameTimeScaledAngularDrag(fScale);
    m_fDragTimeScale = fScale;
}

// Always starts from the unscaled factor, so repeated changes of the time scale do not build up on
// each other.
void Tolva_Physics_RigidBodyInstance::CalculateGameTimeScaledLinearDrag(float fTimeScale)
{
    if (std::isfinite(fTimeScale))
        m_fScaledLinearDragFactor = Tolva_Physics_RigidBodyInstance_Local::ScaledDragFactor(m_fLinearDragFactor, fTimeScale);
}

void Tolva_Physics_RigidBodyInstance::CalculateGameTimeScaledAngularDrag(float fTimeScale)
{
    if (std::isfinite(fTimeScale))
        m_fScaledAngularDragFactor = Tolva_Physics_RigidBodyInstance_Local::ScaledDragFactor(m_fAngularDragFactor, fTimeScale);
}

void Tolva_Physics_RigidBodyInstance::GetVelocitiesOfBody(Tolva_AVector3& rxLinear, Tolva_AVector3& rxAngular) const
{
    rxLinear = m_xState.m_xLinearVelocity;
    rxAngular = m_xState.m_xAngularVelocity;
}

void Tolva_Physics_RigidBodyInstance::SetVelocitiesOfBody(const Tolva_AVector3& rxLinear, const Tolva_AVector3& rxAngular)
{
    m_xState.m_xLinearVelocity = rxLinear;
    m_xState.m_xAngularVelocity = rxAngular;
}

// Adds the turning part, angular velocity cross offset: at (0,0,2) a point one unit along x from
// the centre of a body otherwise at rest moves at (0,2,0).
Tolva_AVector3 Tolva_Physics_RigidBodyInstance::CalculateVelocityOfPointOnBody(const Tolva_AVector3& rxPoint) const
{
    return m_xState.m_xLinearVelocity + m_xState.m_xAngularVelocity.Cross(rxPoint - m_xState.m_xCentreOfMass);
}

void Tolva_Physics_RigidBodyInstance::ZeroMomentum()
{
    m_xState.m_xLinearVelocity = Tolva_AVector3();
    m_xState.m_xAngularVelocity = Tolva_AVector3();
    // The jump velocity is kept apart from the linear one and would survive the stop if it were
    // not cleared too.
    m_xActorJumpVelocity = Tolva_AVector3();
}

void Tolva_Physics_RigidBodyInstance::SetGravityScale(float fScale)
{
    if (std::isfinite(fScale))
        m_fGravityScale = fScale;
}

const Tolva_AVector3& Tolva_Physics_RigidBodyInstance::GetGravityDirection() const
{
    return (m_uFlags & uFLAG_USE_OWN_GRAVITY_DIRECTION) ? m_xOwnGravityDirection
                                                        : Tolva_Physics_System::GetGravityDirection();
}

// The direction is stored whether or not uFLAG_USE_OWN_GRAVITY_DIRECTION is set, but
// GetGravityDirection returns it only while that flag is on.
void Tolva_Physics_RigidBodyInstance::SetOwnGravityDirection(const Tolva_AVector3& rxDirection)
{
    if (!Tolva_IsFinite(rxDirection))
        return;
    m_xOwnGravityDirection = rxDirection.GetNormalised();
}

void Tolva_Physics_RigidBodyInstance::SetFlagsOfPolysToIgnore(uint16_t usFlags)
{
    // Unchanged flags must not flush the cache, which would throw its contents away for nothing.
    // After a real change the flush is needed, as the contents belong to the old flags.
    if (usFlags == m_xEnvironmentCache.GetFlagsToIgnore())
        return;
    m_xEnvironmentCache.SetFlagsToIgnore(usFlags);
    m_xEnvironmentCache.Flush();
}

// Only the list changes; the flags that mark a body static or externally controlled are not
// touched. The body goes to the head, even when it was already in that list.
void Tolva_Physics_RigidBodyInstance::MoveToList(List eList)
{
    Unlink();
    LinkAtHead(eList == List::Static ? s_pxStaticList
                                     : (eList == List::Dynamic ? s_pxDynamicList : s_pxExternallyControlledList));
}

// Static bodies stay as they are. For others the sleep timer restarts from 0, and the constraints
// are told so that bodies joined to this one can respond.
void Tolva_Physics_RigidBodyInstance::WakeUp()
{
    if (IsStatic())
        return;
    SetFlagBits(uFLAG_ASLEEP, false);
    m_fSleepTime = 0.0f;
    WakeConstraints();
}

// What every move to a new place does first: the static broad phase is
// rebuilt, an externally controlled body wakes, any other body forgets its
// contacts; then the rendering position is taken. False without a
// definition (nothing more to place).
bool Tolva_Physics_RigidBodyInstance::MoveRenderingPositionTo(const Tolva_AVector3& rxPosition)
{
    MarkStaticObjectsChangedIfStatic();
    if (IsExternallyControlled())
        WakeUp();
    else
    {
        FlushCachedData();
        Tolva_Physics_RigidBodyInstance_Local::g_pxNeighbours->RemovePairingsUsingInstance(this);
    }
    m_xPosition = rxPosition;
    m_bRenderingPositionValid = true;
    return m_pxDefinition != nullptr;
}

// Used when a placement repeats the present one: nothing moves, but the controlled body must still
// count as active.
void Tolva_Physics_RigidBodyInstance::WakeUpIfExternallyControlled()
{
    if (IsExternallyControlled() && !IsStatic())
        WakeUp();
}

// Centre of mass from the rendering position, and the box's world vertices
// with it. Needs a definition.
Tolva_AVector3 Tolva_Physics_RigidBodyInstance::GetCentreOfMassAt(const Tolva_AVector3& rxPosition) const
{
    // With no box centre to offset by, the position itself stands for the centre.
    if (!m_pxDefinition)
        return rxPosition;
    return Tolva_Physics_RigidBodyInstance_Local::LocalToWorld(rxPosition, m_xState.m_xOrientation, m_pxDefinition->GetBoxCentre());
}

// Reads the definition unchecked, so callers come here only after MoveRenderingPositionTo has
// returned true. The previous centre is left to them, as it decides whether the move is swept.
void Tolva_Physics_RigidBodyInstance::PlaceCentreOfMassAtPosition()
{
    using namespace Tolva_Physics_RigidBodyInstance_Local;
    const Tolva_AMatrix3x3& rxOrientation = m_xState.m_xOrientation;
    m_xState.m_xCentreOfMass = LocalToWorld(m_xPosition, rxOrientation, m_pxDefinition->GetBoxCentre());
    const Tolva_Physics_RigidBody_ObjectMesh* const pxMesh = m_pxDefinition->GetObjectMesh();
    // World vertices are refreshed only for box bodies, and are absent when their allocation
    // failed.
    if (m_eCollisionProxy == COLLISION_PROXY_BOX && pxMesh && m_pxWorldVertices)
        for (uint32_t u = 0; u < pxMesh->m_uNumVertices; ++u)
            m_pxWorldVertices[u] = LocalToWorld(m_xPosition, rxOrientation, pxMesh->m_pxVertices[u]);
}

void Tolva_Physics_RigidBodyInstance::SetPosition(const Tolva_AVector3& rxPosition)
{
    // A jump this long (257 units) would stretch the swept box over the
    // whole way: the body starts afresh instead.
    constexpr float fLONGEST_SWEPT_MOVE_SQD = 257.0f * 257.0f;
    if (!Tolva_Physics_RigidBodyInstance_Local::AcceptPlacement(m_iHandle, &rxPosition, 1, "position"))
        return;
    if (rxPosition == m_xPosition)
    {
        m_bRenderingPositionValid = true;
        WakeUpIfExternallyControlled();
        return;
    }
    if (!MoveRenderingPositionTo(rxPosition))
        return;
    // Saved before the centre moves, so that the collision box covers the way from the old place
    // to the new one.
    m_xState.m_xPreviousCentreOfMass = m_xState.m_xCentreOfMass;
    PlaceCentreOfMassAtPosition();
    // Squared lengths are compared to save a root. A move of 100 units stays swept; one of 300
    // (90000 against 66049) drops the old centre, and the box covers only the new place.
    if ((m_xState.m_xCentreOfMass - m_xState.m_xPreviousCentreOfMass).MagnitudeSqd() >= fLONGEST_SWEPT_MOVE_SQD)
        m_xState.m_xPreviousCentreOfMass = m_xState.m_xCentreOfMass;
    SetCollisionTestAABB(false);
}

void Tolva_Physics_RigidBodyInstance::TeleportTo(const Tolva_AVector3& rxPosition)
{
    // The order matters: MoveRenderingPositionTo changes the body, so it is reached only after the
    // position has been accepted and found to be new.
    if (!Tolva_Physics_RigidBodyInstance_Local::AcceptPlacement(m_iHandle, &rxPosition, 1, "position") ||
        rxPosition == m_xPosition || !MoveRenderingPositionTo(rxPosition))
        return;
    PlaceCentreOfMassAtPosition();
    // Set after placing, so that the collision box covers only the new place, however short the
    // jump; SetPosition does this for long ones alone.
    m_xState.m_xPreviousCentreOfMass = m_xState.m_xCentreOfMass;
    SetCollisionTestAABB(false);
}

void Tolva_Physics_RigidBodyInstance::SetOrientation(const Tolva_AMatrix3x3& rxOrientation, bool bAboutCentreOfMass)
{
    using namespace Tolva_Physics_RigidBodyInstance_Local;
    if (!AcceptPlacement(m_iHandle, rxOrientation.row, 3, "orientation"))
        return;
    Tolva_AMatrix3x3& rxCurrent = m_xState.m_xOrientation;
    bool bSame = true;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            bSame = bSame && rxCurrent(r, c) == rxOrientation(r, c);
    // The comparison is exact, element by element; even a tiny difference goes the full way below.
    if (bSame)
    {
        WakeUpIfExternallyControlled();
        return;
    }
    MarkStaticObjectsChangedIfStatic();
    if (IsExternallyControlled())
        WakeUp();
    if (bAboutCentreOfMass)
    {
        // Here the centre of mass stays put, so the new orientation goes in first and the
        // rendering position is then derived from it.
        rxCurrent = rxOrientation;
        CalculateRenderingPosition();
        CalculateWorldInvInertiaTensor();
    }
    else
    {
        // Here the rendering position is the pivot, so it has to be computed while the old
        // orientation still holds. The centre then swings round it: pivot at the origin, box
        // centre (1,0,0) and a quarter turn about z take it from (1,0,0) to (0,1,0).
        CalculateRenderingPosition();
        rxCurrent = rxOrientation;
        CalculateWorldInvInertiaTensor();
        if (m_pxDefinition)
        {
            const Tolva_AVector3 xOld = m_xState.m_xCentreOfMass;
            m_xState.m_xCentreOfMass = LocalToWorld(m_xPosition, rxCurrent, m_pxDefinition->GetBoxCentre());
            // The previous centre shifts by the same amount, so the turn itself does not lengthen
            // the swept box.
            m_xState.m_xPreviousCentreOfMass = m_xState.m_xPreviousCentreOfMass + (m_xState.m_xCentreOfMass - xOld);
        }
    }
    if (m_pxDefinition)
        SetCollisionTestAABB(false);
}

// The change is one atomic operation, so two threads that set different bits through this method
// do not lose each other's change. Nothing is written when all the bits already have the wanted
// state. Relaxed order means that a flag does not publish other data.
void Tolva_Physics_RigidBodyInstance::SetFlagBits(uint32_t uBits, bool bSet)
{
    std::atomic_ref<uint32_t> xFlags(m_uFlags);
    if ((xFlags.load(std::memory_order_relaxed) & uBits) == (bSet ? uBits : 0u))
        return;
    if (bSet)
        xFlags.fetch_or(uBits, std::memory_order_relaxed);
    else
        xFlags.fetch_and(~uBits, std::memory_order_relaxed);
}

void Tolva_Physics_RigidBodyInstance::SetIgnore(bool bIgnore)
{
    if (bIgnore)
    {
        SetFlagBits(uFLAG_IGNORE, true);
        // Contacts, cached environment and reports gathered before would otherwise still act on a
        // body that is now ignored.
        FlushCachedData();
    }
    else
        SetFlagBits(uFLAG_IGNORE, false);
    MarkStaticObjectsChangedIfStatic();
}

// Pairings are not part of this; MoveRenderingPositionTo removes them separately.
void Tolva_Physics_RigidBodyInstance::FlushCachedData()
{
    DestroyContactClusters();
    m_xEnvironmentCache.Flush();
    EmptyCollisionReportLists();
}

void Tolva_Physics_RigidBodyInstance::AddConstraint(Tolva_Physics_Constraint* pxConstraint)
{
    m_xConstraints.Add(pxConstraint);
}

void Tolva_Physics_RigidBodyInstance::RemoveConstraint(const Tolva_Physics_Constraint* pxConstraint)
{
    // The cast is only for the lookup, as the list holds non-const pointers; the constraint is not
    // changed.
    m_xConstraints.Erase(m_xConstraints.Find(const_cast<Tolva_Physics_Constraint*>(pxConstraint)));
}

// Writes the points of the body that lie furthest against rxNormal and returns how many there are.
// The normal should be of unit length, and pxOut needs room for four points.
unsigned int Tolva_Physics_RigidBodyInstance::GetSupportFeature(Tolva_AVector3* pxOut, const Tolva_AVector3& rxNormal) const
{
    // The callers' arrays hold a box face.
    constexpr unsigned int uCAPACITY = 4;
    const Tolva_AVector3& rxCentre = m_xState.m_xCentreOfMass;
    switch (m_eCollisionProxy)
    {
    case COLLISION_PROXY_SPHERE:
    {
        pxOut[0] = rxCentre - rxNormal * Tolva_Physics_RigidBodyInstance_Shapes::Largest(GetHalfExtents());
        return 1;
    }
    case COLLISION_PROXY_CAPSULE:
    {
        Tolva_AVector3 xAxis;
        float fRadius = 0.0f;
        GetWorldSphereStackInfo(xAxis, fRadius);
        const float fLength = xAxis.Normalise();   // a zero axis stays zero
        // The axis reaches the tip of the capsule, so the core is shorter by the radius. Half
        // extents (0.5, 2, 0.5) give length 2, radius 0.5 and core ends 1.5 from the centre.
        const Tolva_AVector3 xCore = xAxis * (fLength - fRadius);
        const Tolva_AVector3 xLowered = rxCentre - rxNormal * fRadius;
        const float fAlong = xAxis.Dot(rxNormal);
        // Square to the normal within 0.001: the whole side of the core.
        if (std::fabs(fAlong) < 0.001f)
        {
            pxOut[0] = xLowered + xCore;
            pxOut[1] = xLowered - xCore;
            return 2;
        }
        // Picks the core end lying further against the normal. With axis and normal both (0,1,0),
        // fAlong is 1 and the minus end is taken: 1.5 plus the radius 0.5 puts the point 2 below
        // the centre.
        pxOut[0] = fAlong < 0.0f ? xLowered + xCore : xLowered - xCore;
        return 1;
    }
    case COLLISION_PROXY_CYLINDER:
    {
        Tolva_ConvexHull_Cylinder xCylinder;
        Tolva_Physics_RigidBodyInstance_Shapes::WorldStackAxis(*this, xCylinder.axis, xCylinder.fHalfHeight,
                                                              xCylinder.fRadius);
        xCylinder.centre = Tolva_Vector_3(rxCentre);
        return Tolva_ConvexHull::GetSupportFeature(pxOut, uCAPACITY, xCylinder, rxNormal);
    }
    case COLLISION_PROXY_COMPOUND_PROXY:
        if (const Tolva_Collision_CompoundProxy* const pxProxy = m_pxDefinition ? m_pxDefinition->GetCompoundProxy() : nullptr)
        {
            Tolva_ConvexHullUnion_CompoundProxy xUnion =
                Tolva_Physics_RigidBodyInstance_Shapes::MakeUnion<Tolva_ConvexHullUnion_CompoundProxy>(*this,
                                                                                                      Tolva_AVector3());
            // The union needs its proxy before it is asked for a point. Unlike a box, it answers
            // with a single one.
            xUnion.pxProxy = pxProxy;
            pxOut[0] = Tolva_AVector3(xUnion.GetSupportPoint(Tolva_Vector_3(rxNormal)));
            return 1;
        }
        // A compound body without a definition or proxy falls back to the box below.
        break;
    default:
        break;
    }
    // Box and collision-mesh bodies answer with their definition's box.
    return Tolva_ConvexHull::GetSupportFeature(pxOut, uCAPACITY, Tolva_Physics_RigidBodyInstance_Shapes::MakeBox(*this, rxCentre),
                                               rxNormal);
}

// The default behaviour, in force until SetNeighbours installs another object and again after it
// is given null.
void Tolva_Physics_RigidBodyInstance::Neighbours::RemovePairingsUsingInstance(Tolva_Physics_RigidBodyInstance* pxBody)
{
    Tolva_Physics_Pairing::RemovePairingsUsingInstance(pxBody, true);
}
