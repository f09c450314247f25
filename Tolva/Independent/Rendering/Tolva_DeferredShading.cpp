/*
 * Once a frame, culls the lights against the camera, stores the kept ones as records in one fixed
 * array and draws them sorted by distance. Update empties the lists and submits the update task;
 * that task walks the light tree, fills the two lists and then starts the shadow-caster tasks;
 * Render waits for them in that same order before it sorts and draws. Records, lists and counters
 * are shared globals without a lock, so the order of these waits is what keeps the threads apart.
 * The mesh builders at the end write to arrays the caller provides and use none of that state.
 */
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <vector>

#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Maths/Tolva_ConvexHull.h"
#include "Tolva/Independent/Core/Maths/Tolva_DynamicBVH.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/RUVO/Tolva_AmbientOcclusion.h"
#include "Tolva/Independent/Rendering/Tolva_ObscuranceField_System.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/RUVO/Tolva_Reflections.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_RenderPhotonData.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"

namespace Tolva_DeferredShading_Local
{
namespace
{
constexpr Tolva_CPUProfileIndex keProfile = 14;

// Allocated once and not resized, so the pointers held by the two lists stay valid while lights
// are added.
Tolva_RenderPhotonData* g_axPhotonRenderDataStorage = nullptr;  // kuMaxRenderDatas records
// Next free slot, shared by photons and projectors. Setting it to 0 makes the whole array
// reusable; old records are simply overwritten.
unsigned int g_uNumRenderDatas = 0;
std::vector<Tolva_RenderPhotonData*> g_apxRenderPhotonList;
std::vector<Tolva_RenderPhotonData*> g_apxRenderProjectorList;
unsigned int g_uNumVisiblePhotons = 0;
unsigned int g_uNumVisibleProjectors = 0;
unsigned int g_uNumVisiblePhotonsWithShadows = 0;
unsigned int g_uNumVisibleProjectorsWithShadows = 0;
// Set by Update before the update task is submitted, because AddProjector reads it from that task.
Tolva_ConvexHull_CameraFrustum g_xCameraViewFrustum;
// The three task pointers are null before Initialise and after Shutdown. Submit then runs the work
// on the calling thread, and Wait has nothing to wait for.
Tolva_Task_Function* g_pxUpdateTask = nullptr;
Tolva_Task_Array* g_pxPhotonTask = nullptr;
Tolva_Task_Array* g_pxProjectorTask = nullptr;
// Next list position to hand out. It must be back at 0 before its task is submitted, or the
// instances would start past the end and find no casters.
std::atomic<unsigned int> g_photonTaskCount{0};
std::atomic<unsigned int> g_projectorTaskCount{0};
// Metric at which a shadow has faded out completely; it has full strength from 0.8 up.
float g_fShadowFadeEnd = 0.6f;
// Stays true from the first Update that passes the wireframe test until Initialise or Shutdown,
// and tells Render that there may be tasks to wait for.
bool g_bUpdateSubmitted = false;

void ClearLists()
{
    g_apxRenderPhotonList.clear();
    g_apxRenderProjectorList.clear();
    g_uNumRenderDatas = 0;
    g_uNumVisiblePhotons = g_uNumVisibleProjectors = 0;
    g_uNumVisiblePhotonsWithShadows = g_uNumVisibleProjectorsWithShadows = 0;
}

void EnsureStorage()
{
    if (!g_axPhotonRenderDataStorage)
        g_axPhotonRenderDataStorage = new Tolva_RenderPhotonData[Tolva_DeferredShading::kuMaxRenderDatas];
}

// Each instance takes list positions through the atomic cursor until none is left.
void CasterBatch(std::vector<Tolva_RenderPhotonData*>& rapxList, std::atomic<unsigned int>& ruCursor,
                 void (*pfnFind)(Tolva_RenderPhotonData*))
{
    for (;;)
    {
        // Relaxed order is enough, as the cursor only has to give out each position once; the list
        // is complete before the task is submitted. With 3 records and 2 instances, positions 0, 1
        // and 2 are each taken once, and 3 and 4 end the two loops.
        const unsigned int u = ruCursor.fetch_add(1, std::memory_order_relaxed);
        if (u >= rapxList.size())
            return;
        pfnFind(rapxList[u]);
    }
}
void PhotonCasters(unsigned, unsigned, unsigned, void*)
{
    CasterBatch(g_apxRenderPhotonList, g_photonTaskCount, &Tolva_Shadow_System::FindShadowCastersForPhoton);
}
void ProjectorCasters(unsigned, unsigned, unsigned, void*)
{
    CasterBatch(g_apxRenderProjectorList, g_projectorTaskCount, &Tolva_Shadow_System::FindShadowCastersForProjector);
}

// With no task object the function runs here and is finished on return, so the later Wait on the
// same null pointer is correct.
void Submit(Tolva_Task* pxTask, void (*pfnRunHere)())
{
    if (pxTask)
        Tolva_Task_System::SubmitTask(pxTask);
    else
        pfnRunHere();
}
void Wait(Tolva_Task* pxTask)
{
    if (pxTask)
        pxTask->YieldUntilTaskFinished(true);
}

// Far fade: 0 (skip) past the end or with no length, else the factor.
float FarFade(const Tolva_Photon& rxPhoton, float d)
{
    if (d <= rxPhoton.m_fFarFadeStart)
        return 1.0f;
    // Keeps a zero length out of the division below; such a light is cut off right after its start
    // distance.
    if (rxPhoton.m_fFarFadeLength <= 0.0f)
        return 0.0f;
    // With start 100 and length 50, a distance of 125 gives 0.5, and 150 or more gives 0.
    return std::max(1.0f - (d - rxPhoton.m_fFarFadeStart) / rxPhoton.m_fFarFadeLength, 0.0f);
}

// The shadow strength of Algorithm "shadow fade": 0 when below 0.01.
float ShadowStrength(const Tolva_Photon& rxPhoton, bool bTestGlobal)
{
    // Only AddPhoton asks for the global test, so a projector flagged global can still have a
    // shadow.
    if (!Tolva_Shadow_System::s_bRenderEnable || !(rxPhoton.m_uShadowFlags & Tolva_Photon::kuAnyShadows) ||
        (bTestGlobal && rxPhoton.HasFlag(Tolva_Photon::kuGlobal)))
        return 0.0f;
    // An index at or past kuMaxCameras falls back to camera 0.
    const unsigned int uCamera = Tolva_Camera::GetCameraIndex() < Tolva_Camera::kuMaxCameras
                                     ? Tolva_Camera::GetCameraIndex()
                                     : 0u;
    const Tolva_CameraData& rxCamera = Tolva_Camera::GetCameraStorage(uCamera);
    const Tolva_Bounding_Box xBox = rxPhoton.GetBoundingBox();
    // Half the box diagonal, which is the radius of the sphere around the box.
    const float h = 0.5f * xBox.GetSize().Magnitude();
    float fMetric;
    // Uses the box when it is tighter than the range sphere, so the shadow fades by the smaller of
    // the two sizes. The metric is the radius over the distance, scaled by the field of view: a
    // scale of 2, a radius of 3 and a distance of 10 give 0.6. The floor of 1e-5 avoids dividing
    // by zero when the camera is at the box centre.
    if (h < rxPhoton.m_fRange)
        fMetric = rxCamera.m_fOneOverTanHalfVerticalFOV * h /
                  std::max((xBox.GetCentre() - rxCamera.m_xPosition).Magnitude(), 1e-5f);
    else
        fMetric = Tolva_Camera::GetLODMetricForSphere(rxPhoton.m_xPosition, rxPhoton.m_fRange, uCamera);
    // Linear between the two ends: with a fade end of 0.6, a metric of 0.7 gives half the light's
    // own shadow strength.
    const float s = rxPhoton.m_fShadowStrength *
                    std::clamp((fMetric - g_fShadowFadeEnd) / (0.8f - g_fShadowFadeEnd), 0.0f, 1.0f);
    // Faint shadows become exactly 0, which the callers rely on when they count shadowed lights
    // with s > 0.
    return s >= 0.01f ? s : 0.0f;
}

// Does no bounds check: the caller must have compared g_uNumRenderDatas with kuMaxRenderDatas. The
// plain increment also means that only one thread may add records at a time.
Tolva_RenderPhotonData& NewRecord(const Tolva_Photon& rxPhoton, float fFade, float fShadowStrength)
{
    Tolva_RenderPhotonData& rxData = g_axPhotonRenderDataStorage[g_uNumRenderDatas++];
    rxData = Tolva_RenderPhotonData(rxPhoton, fFade, fShadowStrength);
    return rxData;
}

// Sorted near to far, then handed to the platform between its begin and end;
// nothing at all for an empty list.
void RenderList(std::vector<Tolva_RenderPhotonData*>& rapxList, void (*pfnBegin)(),
                void (*pfnRender)(const Tolva_RenderPhotonData&), void (*pfnEnd)())
{
    if (rapxList.empty())
        return;
    // Only the pointers move, not the records. The caster tasks read this same list by position,
    // so they must have finished before the sort.
    std::sort(rapxList.begin(), rapxList.end(), [](const Tolva_RenderPhotonData* a, const Tolva_RenderPhotonData* b) {
        return a->m_fDistanceSqd < b->m_fDistanceSqd;
    });
    pfnBegin();
    for (const Tolva_RenderPhotonData* pxData : rapxList)
        pfnRender(*pxData);
    pfnEnd();
}

// One triangle strip per slice from pole to pole (1, 1, the ring pairs, 0,
// 0): the index layout the sphere and the sphere segment share.
void WriteSliceStrips(uint16_t* pusIndices, unsigned int uSlices, unsigned int uRingPairs)
{
    unsigned int n = 0;
    for (unsigned int k = 0; k < uSlices; ++k)
    {
        // The last slice wraps round to column 0, which closes the ring without a second copy of
        // its vertices.
        const unsigned int kNext = k + 1 == uSlices ? 0 : k + 1;
        // The doubled indices at both ends of a slice make zero-area triangles, so all slices can
        // be drawn as one continuous strip.
        pusIndices[n++] = 1;
        pusIndices[n++] = 1;
        for (unsigned int r = 0; r < uRingPairs; ++r)
        {
            // Vertices 0 and 1 are the poles, so ring r starts at 2 + r * uSlices. With 4 slices,
            // ring 1 and k = 3 this writes 9 and 6.
            pusIndices[n++] = uint16_t(2 + r * uSlices + k);
            pusIndices[n++] = uint16_t(2 + r * uSlices + kNext);
        }
        pusIndices[n++] = 0;
        pusIndices[n++] = 0;
    }
}

// Shared cube mesh.
const Tolva_Vector_3 kaxCubeVertices[8] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                           {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
// Two triangles for each of the six faces. In all of them (b - a) x (c - a) points into the cube,
// so a reordered triangle would face the other way from the rest.
const uint16_t kausCubeIndices[36] = {0, 1, 2, 2, 3, 0, 1, 5, 6, 6, 2, 1, 7, 6, 5, 5, 4, 7,
                                      0, 3, 7, 7, 4, 0, 4, 5, 1, 1, 0, 4, 7, 3, 2, 2, 6, 7};
// Runs the light's pre-render functor; false when the light is then too faint
// or too short-ranged to draw.
bool RunPreRenderAndKeep(Tolva_Photon& rxPhoton)
{
    if (rxPhoton.m_pxPreRenderFunctor)
    {
        rxPhoton.m_pxPreRenderFunctor->Execute(rxPhoton);
        if (rxPhoton.IsTooFaintToRender())
            return false;
    }
    // Tested after the functor, so that a range it has changed counts in this same frame.
    return rxPhoton.m_fRange > 0.001f;
}
}  // namespace
}  // namespace Tolva_DeferredShading_Local

// The null checks allow a second call without replacing, and so leaking, the storage or the tasks.
void Tolva_DeferredShading::Initialise()
{
    using namespace Tolva_DeferredShading_Local;
    Platform_Initialise();
    EnsureStorage();
    // One instance per worker and one more. The count affects only how many can run at once, since
    // the instances share the list through the cursor.
    const unsigned int uInstances = Tolva_Task_System::GetNumberOfWorkerThreads() + 1;
    if (!g_pxUpdateTask)
        g_pxUpdateTask = new Tolva_Task_Function(keProfile, &Tolva_DeferredShading::UpdateTask);
    if (!g_pxPhotonTask)
        g_pxPhotonTask = new Tolva_Task_Array(keProfile, uInstances, 1, &PhotonCasters, nullptr);
    if (!g_pxProjectorTask)
        g_pxProjectorTask = new Tolva_Task_Array(keProfile, uInstances, 1, &ProjectorCasters, nullptr);
    g_bUpdateSubmitted = false;
}

void Tolva_DeferredShading::Shutdown()
{
    using namespace Tolva_DeferredShading_Local;
    Platform_Shutdown();
    // The update task comes first because it is the one that submits the other two. All must be
    // finished before the tasks, the lists and the storage they use are released.
    for (Tolva_Task* pxTask : {static_cast<Tolva_Task*>(g_pxUpdateTask), static_cast<Tolva_Task*>(g_pxPhotonTask),
                               static_cast<Tolva_Task*>(g_pxProjectorTask)})
        Wait(pxTask);
    delete g_pxUpdateTask;
    delete g_pxPhotonTask;
    delete g_pxProjectorTask;
    g_pxUpdateTask = nullptr;
    g_pxPhotonTask = g_pxProjectorTask = nullptr;
    // The lists point into the storage, so they are emptied before it is freed.
    ClearLists();
    delete[] g_axPhotonRenderDataStorage;
    g_axPhotonRenderDataStorage = nullptr;
    g_bUpdateSubmitted = false;
}

void Tolva_DeferredShading::Reset()
{
    using namespace Tolva_DeferredShading_Local;
    Platform_Reset();
    ClearLists();
}

void Tolva_DeferredShading::Update()
{
    using namespace Tolva_DeferredShading_Local;
    // Render makes the same test, so the lists left from an earlier frame are not drawn in
    // wireframe.
    if (Tolva_Render::IsWireframe())
        return;
    // The tasks started below call into the shadow system, so its own update has to be finished
    // first.
    Tolva_Shadow_System::WaitForUpdateTaskFinish();
    // Last frame's tasks must be done before the lists are emptied.
    Wait(g_pxUpdateTask);
    Wait(g_pxPhotonTask);
    Wait(g_pxProjectorTask);
    EnsureStorage();
    // SetShadowFadeEnd stores what it is given. The cap keeps 0.8 - g_fShadowFadeEnd, the divisor
    // in ShadowStrength, above zero.
    g_fShadowFadeEnd = std::min(g_fShadowFadeEnd, 0.799f);
    const Tolva_CameraData& rxCamera = Tolva_Camera::GetCurrentCamera();
    g_xCameraViewFrustum.Set(rxCamera.m_fTanHalfHorizontalFOV, rxCamera.m_fTanHalfVerticalFOV, rxCamera.m_xPosition,
                             rxCamera.m_xOrientation);
    ClearLists();
    g_bUpdateSubmitted = true;
    Submit(g_pxUpdateTask, &Tolva_DeferredShading::UpdateTask);
}

void Tolva_DeferredShading::UpdateTask()
{
    using namespace Tolva_DeferredShading_Local;
    // Without a tree both lists stay empty and no caster task is submitted.
    if (const Tolva_DynamicBVH<Tolva_Photon>* const pxTree = Tolva_Photon_System::GetPhotonBVH())
        pxTree->TestCameraFrustum(Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes,
                                  [](Tolva_Photon& rxPhoton) { AddPhoton(rxPhoton); });
    // Render repeats these two emptiness tests to decide which caster tasks to wait for, so the
    // conditions must stay the same in both places.
    if (!g_apxRenderPhotonList.empty())
    {
        g_photonTaskCount.store(0, std::memory_order_relaxed);
        Submit(g_pxPhotonTask, [] { PhotonCasters(0, 0, 0, nullptr); });
    }
    if (!g_apxRenderProjectorList.empty())
    {
        g_projectorTaskCount.store(0, std::memory_order_relaxed);
        Submit(g_pxProjectorTask, [] { ProjectorCasters(0, 0, 0, nullptr); });
    }
}

void Tolva_DeferredShading::AddPhoton(Tolva_Photon& rxPhoton)
{
    using namespace Tolva_DeferredShading_Local;
    // Once the storage is full, further lights are dropped for this frame, in whatever order the
    // tree delivers them.
    if (!rxPhoton.HasFlag(Tolva_Photon::kuActive) || g_uNumRenderDatas >= kuMaxRenderDatas ||
        !g_axPhotonRenderDataStorage)
        return;
    // Branches off before the photon switch is read, so projectors obey only their own switch.
    if (rxPhoton.HasFlag(Tolva_Photon::kuFrustum))
    {
        AddProjector(rxPhoton);
        return;
    }
    if (!Tolva_Render::IsSystemEnabled(Tolva_Photon_System::kuPhotonsSwitch))
        return;
    // Runs before the distance fade and the visibility test, so both see what the functor changed.
    // It therefore also runs for lights that are then dropped, whereas AddProjector runs it only
    // after culling.
    if (!RunPreRenderAndKeep(rxPhoton))
        return;
    const float fFade = rxPhoton.CalculateDistanceFade();
    if (fFade <= 0.0f)
        return;
    if (!rxPhoton.IsVisible())
        return;
    const float s = ShadowStrength(rxPhoton, true);
    g_apxRenderPhotonList.push_back(&NewRecord(rxPhoton, fFade, s));
    ++g_uNumVisiblePhotons;
    if (s > 0.0f)
        ++g_uNumVisiblePhotonsWithShadows;
}

void Tolva_DeferredShading::AddProjector(Tolva_Photon& rxPhoton)
{
    using namespace Tolva_DeferredShading_Local;
    // Repeats the storage and capacity tests of AddPhoton because this method is public and can be
    // called directly.
    if (!Tolva_Render::IsSystemEnabled(kuProjectorsSwitch) || !g_axPhotonRenderDataStorage ||
        g_uNumRenderDatas >= kuMaxRenderDatas)
        return;
    const float d = (rxPhoton.m_xPosition - Tolva_Camera::GetCurrentCamera().m_xPosition).Magnitude();
    const float fFade = FarFade(rxPhoton, d);
    if (fFade <= 0.0f)
        return;
    if (!rxPhoton.IsVisible())
        return;
    Tolva_AVector3 axCorners[8];
    Tolva_AVector3 xCentre(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < 8; ++i)
    {
        // The sum of the eight corners times 0.125 is their average, used as the centre of the
        // hull.
        axCorners[i] = Tolva_AVector3(rxPhoton.m_axFrustumCorners[i]);
        xCentre += axCorners[i];
    }
    const Tolva_ConvexHull_Mesh xHull{xCentre * 0.125f, axCorners, 8};
    // Drops a projector whose eight-corner hull does not meet the camera frustum, before the
    // costlier steps and before it takes up a record.
    if (!Tolva_ConvexHull::Intersects(g_xCameraViewFrustum, xHull, true))
        return;
    // Must come before NewRecord, which builds the record from the light as it is at that moment.
    rxPhoton.UpdateUVs();
    if (!RunPreRenderAndKeep(rxPhoton))
        return;
    const float s = ShadowStrength(rxPhoton, false);
    g_apxRenderProjectorList.push_back(&NewRecord(rxPhoton, fFade, s));
    ++g_uNumVisibleProjectors;
    if (s > 0.0f)
        ++g_uNumVisibleProjectorsWithShadows;
}

void Tolva_DeferredShading::RenderSunlight()
{
    // The sun is drawn straight from its light and takes no record, so it does not count towards
    // kuMaxRenderDatas.
    const Tolva_Photon* const pxSun = Tolva_Photon_System::GetSunlightPhoton();
    if (pxSun && pxSun->HasFlag(Tolva_Photon::kuActive))
        Platform_RenderSunlight(*pxSun);
}

void Tolva_DeferredShading::Render()
{
    using namespace Tolva_DeferredShading_Local;
    if (Tolva_Render::IsWireframe())
        return;
    Tolva_CSM::CreateShadowMaps();
    if (Tolva_Render::IsSystemEnabled(Tolva_Reflections::kuSSReflectionsSwitch))
        Tolva_Reflections::Platform_Render();
    Platform_BeginRender();
    RenderSunlight();
    if (g_bUpdateSubmitted)
    {
        // This wait has to be first: the update task fills the lists tested below and submits the
        // caster tasks. Testing the lists earlier would race with it.
        Wait(g_pxUpdateTask);
        if (!g_apxRenderPhotonList.empty())
            Wait(g_pxPhotonTask);
        if (!g_apxRenderProjectorList.empty())
            Wait(g_pxProjectorTask);
    }
    // One begin and end pair encloses both lists, and it is called even when both are empty;
    // RenderList adds the inner pair only for a list with records.
    Platform_BeginPhotonAndProjectorRender();
    RenderPhotons();
    RenderProjectors();
    Platform_EndPhotonAndProjectorRender();
    Tolva_ObscuranceField_System::Render();
    if (Tolva_Render::IsSystemEnabled(kuSSAOSwitch))
        Tolva_AmbientOcclusion::Platform_Render();
    Platform_EndRender();
}

void Tolva_DeferredShading::RenderPhotons()
{
    using namespace Tolva_DeferredShading_Local;
    RenderList(g_apxRenderPhotonList, &Platform_BeginRenderPhotons, &Platform_RenderPhoton, &Platform_EndRenderPhotons);
}

void Tolva_DeferredShading::RenderProjectors()
{
    using namespace Tolva_DeferredShading_Local;
    RenderList(g_apxRenderProjectorList, &Platform_BeginRenderProjectors, &Platform_RenderProjector,
               &Platform_EndRenderProjectors);
}

void Tolva_DeferredShading::RenderDebugOutput()
{
    Tolva_Photon_System::DebugRender();
    Platform_RenderDebugOutput();
}

// The counters are written by the update task, so they are final for the frame only after Render
// has waited for it.
unsigned int Tolva_DeferredShading::GetNumVisiblePhotons() { return Tolva_DeferredShading_Local::g_uNumVisiblePhotons; }
unsigned int Tolva_DeferredShading::GetNumVisibleProjectors() { return Tolva_DeferredShading_Local::g_uNumVisibleProjectors; }
unsigned int Tolva_DeferredShading::GetNumVisiblePhotonsWithShadows()
{
    return Tolva_DeferredShading_Local::g_uNumVisiblePhotonsWithShadows;
}
unsigned int Tolva_DeferredShading::GetNumVisibleProjectorsWithShadows()
{
    return Tolva_DeferredShading_Local::g_uNumVisibleProjectorsWithShadows;
}
unsigned int Tolva_DeferredShading::GetNumRenderDatas() { return Tolva_DeferredShading_Local::g_uNumRenderDatas; }
// The array has GetNumVisiblePhotons entries and is valid until the next Update or Reset. With no
// entries the pointer may be null and must not be read.
Tolva_RenderPhotonData* const* Tolva_DeferredShading::GetRenderPhotonList()
{
    return Tolva_DeferredShading_Local::g_apxRenderPhotonList.data();
}
Tolva_RenderPhotonData* const* Tolva_DeferredShading::GetRenderProjectorList()
{
    return Tolva_DeferredShading_Local::g_apxRenderProjectorList.data();
}
float Tolva_DeferredShading::GetShadowFadeEnd() { return Tolva_DeferredShading_Local::g_fShadowFadeEnd; }
void Tolva_DeferredShading::SetShadowFadeEnd(float fValue) { Tolva_DeferredShading_Local::g_fShadowFadeEnd = fValue; }

// ---- light-volume meshes ----

Tolva_Vector_3 Tolva_DeferredShading::GetPointOnSphere(float u, float v)
{
    // u runs from the top pole at 0 to the bottom pole at 1, and v goes once round the axis. For
    // example, u = 0.5 and v = 0.25 give about (0, 0, -1).
    const float fTheta = 3.14159265f * u;
    const float c = std::cos(fTheta);
    // Points within about 8 degrees of a pole snap onto it, so they meet exactly. A ring that
    // close to the pole, with u below about 0.045, collapses to a single point.
    if (c <= -0.99f)
        return {0.0f, -1.0f, 0.0f};
    if (c >= 0.99f)
        return {0.0f, 1.0f, 0.0f};
    const float fPhi = 2.0f * 3.14159265f * v;
    const float s = std::sin(fTheta);
    return {std::cos(fPhi) * s, c, -std::sin(fPhi) * s};
}

unsigned int Tolva_DeferredShading::CalculateSphereData(unsigned int uSlices, unsigned int uStacks)
{
    // Each stack is a strip of four points per slice, plus its first and last point repeated.
    // Eight slices and four stacks need 34 * 4 = 136 points.
    return (4 * uSlices + 2) * uStacks;
}

bool Tolva_DeferredShading::CreateSphere(Tolva_Vector_3* pxOut, unsigned int uCapacity, unsigned int uSlices,
                                         unsigned int uStacks, float fRadius)
{
    // Computed in 64 bits, so that a count past the 32-bit range fails the capacity test instead
    // of wrapping to a small number.
    if (!pxOut || !uSlices || !uStacks || uint64_t(4 * uint64_t(uSlices) + 2) * uStacks > uCapacity)
        return false;
    unsigned int n = 0;
    for (unsigned int i = 0; i < uStacks; ++i)
    {
        const float ua = float(i) / float(uStacks), ub = float(i + 1) / float(uStacks);
        const unsigned int uFirst = n;
        ++n;  // room for the repeated first point
        for (unsigned int j = 1; j <= uSlices; ++j)
        {
            const float va = float(j - 1) / float(uSlices);
            // The last slice ends at v = 0 instead of 1, so its edge has exactly the same
            // coordinates as the first slice's and no crack opens from rounding.
            const float vb = j == uSlices ? 0.0f : float(j) / float(uSlices);
            pxOut[n++] = GetPointOnSphere(ua, va) * fRadius;
            pxOut[n++] = GetPointOnSphere(ub, va) * fRadius;
            pxOut[n++] = GetPointOnSphere(ua, vb) * fRadius;
            pxOut[n++] = GetPointOnSphere(ub, vb) * fRadius;
        }
        // Filled in now that the first point is known. The repeated first and last points make
        // zero-area triangles that link this stack's strip to the next.
        pxOut[uFirst] = pxOut[uFirst + 1];
        pxOut[n] = pxOut[n - 1];
        ++n;
    }
    return true;
}

void Tolva_DeferredShading::CalculateIndexedSphereData(unsigned int uSlices, unsigned int uRings,
                                                       unsigned int& ruVertices, unsigned int& ruIndices)
{
    // Two poles and uRings - 1 rings between them; the zero case avoids an unsigned wrap. Eight
    // slices and four rings give 26 vertices and 80 indices.
    ruVertices = uRings ? (uRings - 1) * uSlices + 2 : 2;
    ruIndices = (2 * uRings + 2) * uSlices;
}

bool Tolva_DeferredShading::CreateIndexedSphere(Tolva_Vector_2* pxVertices, unsigned int uVertexCapacity,
                                                uint16_t* pusIndices, unsigned int uIndexCapacity, unsigned int uSlices,
                                                unsigned int uRings)
{
    unsigned int uVertices, uIndices;
    CalculateIndexedSphereData(uSlices, uRings, uVertices, uIndices);
    // At least one ring must lie between the poles, and the indices are 16-bit. The 64-bit vertex
    // test comes before the use of uVertices, so a wrapped 32-bit count cannot pass.
    if (!pxVertices || !pusIndices || !uSlices || uRings < 2 || uint64_t(uRings - 1) * uSlices + 2 > 65535u ||
        uVertices > uVertexCapacity || uint64_t(2 * uint64_t(uRings) + 2) * uSlices > uIndexCapacity)
        return false;
    unsigned int v = 0;
    // Each vertex is a pair of angles, not a position: x goes round the axis and y runs from one
    // pole to the other. Vertex 1 (y = 0) and vertex 0 (y = pi) must stay in these slots, as the
    // strips start at 1 and end at 0.
    pxVertices[v++] = Tolva_Vector_2(0.0f, 3.14159265f);
    pxVertices[v++] = Tolva_Vector_2(0.0f, 0.0f);
    for (unsigned int i = 1; i < uRings; ++i)
        for (unsigned int j = 0; j < uSlices; ++j)
            pxVertices[v++] = Tolva_Vector_2(2.0f * 3.14159265f * float(j) / float(uSlices),
                                             3.14159265f * float(i) / float(uRings));
    Tolva_DeferredShading_Local::WriteSliceStrips(pusIndices, uSlices, uRings - 1);
    return true;
}

void Tolva_DeferredShading::CalculateIndexedSphereSegmentData(unsigned int uSlices, unsigned int uRings,
                                                              unsigned int& ruVertices, unsigned int& ruIndices)
{
    // Unlike the full sphere, all uRings rings are stored besides the two end points. Eight slices
    // and four rings give 34 vertices and 96 indices.
    ruVertices = uRings * uSlices + 2;
    ruIndices = (2 * uRings + 4) * uSlices;
}

bool Tolva_DeferredShading::CreateIndexedSphereSegment(Tolva_Vector_3* pxVertices, unsigned int uVertexCapacity,
                                                       uint16_t* pusIndices, unsigned int uIndexCapacity,
                                                       unsigned int uSlices, unsigned int uRings)
{
    unsigned int uVertices, uIndices;
    CalculateIndexedSphereSegmentData(uSlices, uRings, uVertices, uIndices);
    if (!pxVertices || !pusIndices || !uSlices || !uRings || uint64_t(uRings) * uSlices + 2 > 65535u ||
        uVertices > uVertexCapacity || uint64_t(2 * uint64_t(uRings) + 4) * uSlices > uIndexCapacity)
        return false;
    unsigned int v = 0;
    // Here x is the angle round the axis and y the fraction along the segment. z is 0 for this
    // vertex alone and 1 for all others. WriteSliceStrips again needs the two end points in slots
    // 0 and 1.
    pxVertices[v++] = Tolva_Vector_3(0.0f, 1.0f, 0.0f);
    pxVertices[v++] = Tolva_Vector_3(0.0f, 0.0f, 1.0f);
    // Runs up to and including uRings, so the last ring lies at y = 1, from where the strip closes
    // to vertex 0.
    for (unsigned int i = 1; i <= uRings; ++i)
        for (unsigned int j = 0; j < uSlices; ++j)
            pxVertices[v++] =
                Tolva_Vector_3(2.0f * 3.14159265f * float(j) / float(uSlices), float(i) / float(uRings), 1.0f);
    Tolva_DeferredShading_Local::WriteSliceStrips(pusIndices, uSlices, uRings);
    return true;
}

const Tolva_Vector_3* Tolva_DeferredShading::GetCubeVertices() { return Tolva_DeferredShading_Local::kaxCubeVertices; }
const uint16_t* Tolva_DeferredShading::GetCubeIndices() { return Tolva_DeferredShading_Local::kausCubeIndices; }
