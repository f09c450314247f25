/*
 * Keeps the light pool, the bounding-volume tree over it and the flags that tie them together as
 * file-level state shared by the static methods. Creating or destroying a light changes the pool
 * at once but only requests a tree rebuild. UpdatePhotonBVH turns that request into a rebuild
 * after a few calls, fills missing boxes and closes the set; FinishedWithPhotonBVH opens it and
 * works off the queued destructions. Initialise has to come first, since without a pool creation
 * returns null and the frame step does nothing.
 */
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"

#include <vector>

#include "Tolva/Independent/Collections/Tolva_TrackingHandlePool.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"

namespace Tolva_Photon_System_Local
{
namespace
{
Tolva_TrackingHandlePool<Tolva_Photon>* s_pxDynamicPhotonList = nullptr;
Tolva_DynamicBVH<Tolva_Photon>* g_pxDynamicPhotonBVH = nullptr;
// While set, GetPhotonBVH hands out null; the next UpdatePhotonBVH that runs clears the tree,
// builds it anew and drops the flag. It starts true so that the first update builds from nothing.
bool g_bForceRecreateOnDynamicPhotonBVH = true;
// The softer request: the tree stays available to queries while UpdatePhotonBVH counts towards the
// rebuild.
bool g_bRequestedBVHReset = false;
unsigned int g_uResetBVHFrameDelayCounter = 0;
bool g_bPhotonBVHInUse = false;
// Handles whose destruction arrived while the set was frozen.
std::vector<int> g_aiPendingDestroys;

void RequestRebuild()
{
    g_bRequestedBVHReset = true;
}

// Uses the pool without a null check. That holds because DestroyPhoton finds the handle in the
// pool first, and ClearState empties the queue whenever Shutdown deletes the pool.
void Destroy(int iHandle)
{
    Tolva_Photon* const pxPhoton = s_pxDynamicPhotonList->GetPointer(iHandle);
    if (!pxPhoton)
        return;
    // The leaf goes before the pool slot is released, because the tree refers to the light by
    // pointer and may not be rebuilt for several frames.
    if (g_pxDynamicPhotonBVH)
        g_pxDynamicPhotonBVH->ClearLeaf(pxPhoton);
    s_pxDynamicPhotonList->Deallocate(iHandle);
    RequestRebuild();
}

// Also opens the set and drops queued destructions, so Reset or Shutdown inside the frozen window
// leaves nothing for FinishedWithPhotonBVH to destroy.
void ClearState()
{
    g_bForceRecreateOnDynamicPhotonBVH = true;
    g_bRequestedBVHReset = false;
    g_uResetBVHFrameDelayCounter = 0;
    g_bPhotonBVHInUse = false;
    g_aiPendingDestroys.clear();
}
}  // namespace
}  // namespace Tolva_Photon_System_Local

void Tolva_Photon_System::Platform_ProjectorShadersInitialise() {}
void Tolva_Photon_System::Platform_ProjectorShadersReset() {}
void Tolva_Photon_System::Platform_ProjectorShadersShutdown() {}

// A repeated call keeps the existing pool and its lights; just the tree and the flags start over.
void Tolva_Photon_System::Initialise()
{
    using namespace Tolva_Photon_System_Local;
    if (!s_pxDynamicPhotonList)
        s_pxDynamicPhotonList = new Tolva_TrackingHandlePool<Tolva_Photon>(kiBlockSize);
    if (!g_pxDynamicPhotonBVH)
        g_pxDynamicPhotonBVH = new Tolva_DynamicBVH<Tolva_Photon>();
    g_pxDynamicPhotonBVH->Clear();
    ClearState();
    Platform_ProjectorShadersInitialise();
}

void Tolva_Photon_System::Reset()
{
    using namespace Tolva_Photon_System_Local;
    if (s_pxDynamicPhotonList)
        s_pxDynamicPhotonList->Reset();
    if (g_pxDynamicPhotonBVH)
        g_pxDynamicPhotonBVH->Clear();
    ClearState();
    Platform_ProjectorShadersReset();
}

// Nulling both pointers lets a later Initialise allocate again and makes CreatePhoton and
// GetPhotonPointer return null in between.
void Tolva_Photon_System::Shutdown()
{
    using namespace Tolva_Photon_System_Local;
    delete s_pxDynamicPhotonList;
    s_pxDynamicPhotonList = nullptr;
    delete g_pxDynamicPhotonBVH;
    g_pxDynamicPhotonBVH = nullptr;
    ClearState();
    Platform_ProjectorShadersShutdown();
}

Tolva_Photon* Tolva_Photon_System::CreatePhoton()
{
    using namespace Tolva_Photon_System_Local;
    if (g_bPhotonBVHInUse || !s_pxDynamicPhotonList)
        return nullptr;
    const int iHandle = s_pxDynamicPhotonList->Allocate();
    Tolva_Photon* const pxPhoton = s_pxDynamicPhotonList->GetPointer(iHandle);
    if (!pxPhoton)
        return nullptr;
    pxPhoton->m_iHandle = iHandle;
    pxPhoton->ResetParameters();
    RequestRebuild();
    return pxPhoton;
}

// A null pointer returns silently; the console line is for non-null pointers without a handle in
// the pool, or when there is no pool.
void Tolva_Photon_System::DestroyPhoton(const Tolva_Photon* pxPhoton)
{
    using namespace Tolva_Photon_System_Local;
    if (!pxPhoton)
        return;
    const int iHandle = s_pxDynamicPhotonList ? s_pxDynamicPhotonList->FindHandle(pxPhoton) : -1;
    if (iHandle < 0)
    {
        Tolva_CommandConsole::Printf("Photons: destroy of a light the pool does not hold refused\n");
        return;
    }
    if (g_bPhotonBVHInUse)
    {
        // A light destroyed twice in one frozen window is queued once.
        for (int iPending : g_aiPendingDestroys)
            if (iPending == iHandle)
                return;
        g_aiPendingDestroys.push_back(iHandle);
        return;
    }
    Destroy(iHandle);
}

Tolva_Photon* Tolva_Photon_System::GetPhotonPointer(int iHandle)
{
    using namespace Tolva_Photon_System_Local;
    return s_pxDynamicPhotonList ? s_pxDynamicPhotonList->GetPointer(iHandle) : nullptr;
}

// A second call before FinishedWithPhotonBVH returns at once, so the boxes and the tree stay as
// the readers found them.
void Tolva_Photon_System::UpdatePhotonBVH()
{
    using namespace Tolva_Photon_System_Local;
    if (g_bPhotonBVHInUse || !s_pxDynamicPhotonList || !g_pxDynamicPhotonBVH)
        return;
    // The counter advances once per call while a request is open, and further requests don't
    // restart it, so a burst of creations shares one rebuild. With kuRebuildDelay at 5, the calls
    // count 1, 2, 3, 4, 5 and the fifth sets the force flag, which the block below acts on in the
    // same call. If the flag is already set, the counter isn't touched.
    if (g_bRequestedBVHReset && !g_bForceRecreateOnDynamicPhotonBVH &&
        ++g_uResetBVHFrameDelayCounter >= kuRebuildDelay)
    {
        g_uResetBVHFrameDelayCounter = 0;
        g_bForceRecreateOnDynamicPhotonBVH = true;
    }
    // Boxes are filled here, before the set is frozen, so that readers never
    // write them.
    std::vector<Tolva_Photon*> apxLights;
    s_pxDynamicPhotonList->Traverse([&apxLights](Tolva_Photon& rxPhoton) {
        // Inactive lights get their box too, though they stay out of the tree. The sun is skipped
        // because its box never becomes valid.
        if (!rxPhoton.HasFlag(Tolva_Photon::kuGlobal) && !rxPhoton.m_bBoundingBoxValid)
            rxPhoton.RecalculateBoundingBox();
        if (rxPhoton.HasFlag(Tolva_Photon::kuActive) && !rxPhoton.HasFlag(Tolva_Photon::kuGlobal))
            apxLights.push_back(&rxPhoton);
    });
    g_bPhotonBVHInUse = true;
    if (g_bForceRecreateOnDynamicPhotonBVH)
    {
        g_pxDynamicPhotonBVH->Clear();
        g_bForceRecreateOnDynamicPhotonBVH = false;
        g_bRequestedBVHReset = false;
        g_uResetBVHFrameDelayCounter = 0;
    }
    // The callback reads the stored box directly, which relies on the traversal above having made
    // it valid for each light in the list.
    g_pxDynamicPhotonBVH->CreateOrDeferredRefit(apxLights, Tolva_Timers::GetFrameNumber(),
                                                [](Tolva_Photon& rxPhoton) { return rxPhoton.m_xBoundingBox; });
}

void Tolva_Photon_System::FinishedWithPhotonBVH()
{
    using namespace Tolva_Photon_System_Local;
    g_bPhotonBVHInUse = false;
    // The queue is moved to a local and left empty before any light goes. Each Destroy requests a
    // rebuild, which the next UpdatePhotonBVH starts counting.
    std::vector<int> aiPending;
    aiPending.swap(g_aiPendingDestroys);
    for (int iHandle : aiPending)
        Destroy(iHandle);
}

const Tolva_DynamicBVH<Tolva_Photon>* Tolva_Photon_System::GetPhotonBVH()
{
    using namespace Tolva_Photon_System_Local;
    return g_bForceRecreateOnDynamicPhotonBVH ? nullptr : g_pxDynamicPhotonBVH;
}

bool Tolva_Photon_System::IsPhotonBVHInUse()
{
    return Tolva_Photon_System_Local::g_bPhotonBVHInUse;
}

void Tolva_Photon_System::ForceRecreateBVH()
{
    Tolva_Photon_System_Local::g_bForceRecreateOnDynamicPhotonBVH = true;
}

// With bAll false no light is visited.
void Tolva_Photon_System::TraverseAll(void (*pfn)(Tolva_Photon&), bool, bool bAll)
{
    using namespace Tolva_Photon_System_Local;
    if (bAll && pfn && s_pxDynamicPhotonList)
        s_pxDynamicPhotonList->Traverse([pfn](Tolva_Photon& rxPhoton) { pfn(rxPhoton); });
}

void Tolva_Photon_System::TraverseAll(void (*pfn)(Tolva_Photon&, void*), void* pUser, bool, bool bAll)
{
    using namespace Tolva_Photon_System_Local;
    if (bAll && pfn && s_pxDynamicPhotonList)
        s_pxDynamicPhotonList->Traverse([pfn, pUser](Tolva_Photon& rxPhoton) { pfn(rxPhoton, pUser); });
}

unsigned int Tolva_Photon_System::GetLightsForAABB(const Tolva_Bounding_Box& xBox, const Tolva_Photon** apxOut,
                                                   unsigned int uCapacity)
{
    using namespace Tolva_Photon_System_Local;
    if (!Tolva_Render::IsSystemEnabled(kuPhotonsSwitch) || !apxOut || uCapacity == 0)
        return 0;
    unsigned int uCount = 0;
    // Fits without a check because a capacity of zero has already returned. With a stale tree the
    // sun is the whole result.
    if (Tolva_Photon* const pxSun = GetSunlightPhoton())
        apxOut[uCount++] = pxSun;
    const Tolva_DynamicBVH<Tolva_Photon>* const pxTree = GetPhotonBVH();
    if (!pxTree)
        return uCount;
    // The tree compares boxes, so the squared distance to the sphere's centre decides here. With
    // range 5, a box whose nearest point is 3 and 4 away on two axes gives 25 > 25, false, and the
    // light stays; at 4 and 4 it gives 32 and is dropped.
    pxTree->QueryBox(xBox, [&](Tolva_Photon& rxPhoton) {
        if (uCount >= uCapacity || rxPhoton.m_fRange <= 0.0f || !rxPhoton.IsOmni() ||
            !rxPhoton.PassesCameraSphereTest() ||
            xBox.GetSqdMinDistFromPoint(rxPhoton.m_xPosition) > rxPhoton.m_fRange * rxPhoton.m_fRange)
            return;
        // Runs after the tests so that rejected lights aren't refreshed.
        if (rxPhoton.m_pxPreRenderFunctor)
            rxPhoton.m_pxPreRenderFunctor->Execute(rxPhoton);
        apxOut[uCount++] = &rxPhoton;
    });
    return uCount;
}

Tolva_Photon* Tolva_Photon_System::GetSunlightPhoton()
{
    return Tolva_ProceduralSky::GetPhoton();
}

Tolva_Vector_3 Tolva_Photon_System::GetSpecularDirection()
{
    if (const Tolva_Photon* const pxSun = GetSunlightPhoton())
        return -pxSun->GetForward();
    return Tolva_Vector_3(0.0f, -1.0f, 0.0f);
}

bool Tolva_Photon_System::Test_IsRebuildRequested()
{
    return Tolva_Photon_System_Local::g_bRequestedBVHReset;
}

unsigned int Tolva_Photon_System::Test_GetPendingDestroyCount()
{
    return unsigned(Tolva_Photon_System_Local::g_aiPendingDestroys.size());
}
