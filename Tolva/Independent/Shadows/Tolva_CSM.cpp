/*
 * Fits the sun's cascades to the camera's view, collects how near to the sun their casters lie,
 * and turns both into one orthographic matrix per cascade. Update must come first in a frame: it
 * waits for last frame's tasks, resets the shared namespace state, then submits the caster task
 * and the environment task. Those tasks write near depths into separate arrays, so they need no
 * lock between them. CreateShadowMaps waits for the environment task, merges the depths into the
 * clips, builds the matrices and hands over to the platform half. With no active sun, the object
 * list stays empty and the later steps return early.
 */
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Camera/Tolva_Frustum.h"
#include "Tolva/Independent/Core/Threads/Tolva_ReaderGate.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Shadows/Tolva_CSM_Culling.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"

namespace Tolva_CSM_Local
{
namespace
{
constexpr Tolva_CPUProfileIndex keProfile = 9;
constexpr unsigned int kuMaps = Tolva_CSM::s_uNumMaps;
constexpr unsigned int kuLast = kuMaps - 1;
// Stands for "no caster found yet". Depths are merged with std::min, so a real depth replaces it.
constexpr float kfFar = 1e30f;
// 2 / 0.993: the sphere fills 99.3% of the map.
constexpr float kfMapScale = 2.0140986f;

// Radii of the first three cascades. The last one has no entry because its radius comes from
// s_fMaxDistance.
constexpr float g_afBSRadii[kuLast] = {2.66f, 12.0f, 50.0f};
// The wanted instance count. Initialise lowers it to the worker threads plus one, so with 7
// workers 100 becomes 8.
unsigned int g_uMultithreadedUpdateThreadsSetting = 100;
// The count in use. It stays 1 until Update makes the task array, and must match that array's size
// because it also decides how the strips are split.
unsigned int g_uMultithreadedUpdateThreads = 1;

Tolva_Vector_3 g_xLightDir(0.7f, 0.7f, 0.7f);
// Component-wise absolute value of g_xLightDir, kept beside it so that NearestDepth can project a
// box's half extents without calling fabs for each box.
Tolva_Vector_3 g_xAbsLightDir(0.7f, 0.7f, 0.7f);
Tolva_Vector_3 g_xCamPos(0.0f, 0.0f, 0.0f);
Tolva_Matrix_3x3 g_xCamOri;
Tolva_Frustum g_axFrusta[kuMaps];
Tolva_CSM_Culling g_xCSMCulling;
// One slot per task instance in each cascade. An instance writes its own slot, so the minima need
// no atomics, and CreateShadowMaps merges them after the wait.
std::vector<float> g_axEnvStripNearClip[kuMaps];
float g_afObjectNearClip[kuMaps] = {};
Tolva_Task_Array* g_pxUpdateTask = nullptr;
// True between submitting the environment task and waiting for it, so that a task that was made
// but not submitted is not waited for.
bool g_bEnvironmentSubmitted = false;
// The instance system's cascade stream task.
Tolva_Task_Function* g_xUpdateTask2 = nullptr;

void UpdateCSMInstanceStream()
{
    Tolva_Instance_System::UpdateCSMInstanceStream();
}
// Cascade bits per strip. Task instances write disjoint runs of it, and Update sizes and zeroes it
// before they start.
std::vector<uint8_t> g_aucStripCascades;
Tolva_Vector_3 g_xLevelCentre(0.0f, 0.0f, 0.0f);

float g_afBSRadiiNow[kuMaps] = {};
Tolva_Vector_3 g_axBSCentres[kuMaps];
Tolva_OBB g_axCullingOBBs[kuMaps];
float g_afNearClip[kuMaps] = {};
float g_afFarClip[kuMaps] = {};
Tolva_AMatrix4x4 g_axShadowMatrices[kuMaps];

Tolva_CSM::ObjectShadow g_axObjectShadows[Tolva_CSM::kuMaxObjectShadows];
Tolva_CSM::ObjectShadow* g_pxFirstObjectShadow = nullptr;
Tolva_CSM::ObjectShadow* g_pxLastObjectShadow = nullptr;
unsigned int g_uNumObjectShadows = 0;

// Drops the links and the count but leaves the entries as they are, since AddAnimation resets an
// entry when it hands it out.
void EmptyObjectList()
{
    g_pxFirstObjectShadow = g_pxLastObjectShadow = nullptr;
    g_uNumObjectShadows = 0;
}

Tolva_Vector_3 Abs(const Tolva_Vector_3& v)
{
    return Tolva_Vector_3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

// Smallest depth along the light of any point in the box: the centre's depth less the half extents
// projected on the absolute direction. With c = (10, 0, 0), e = (1, 1, 1) and a light of (0.7,
// 0.7, 0.7) this is 7 - 2.1 = 4.9. The result is a world depth, not yet relative to a cascade
// centre.
float NearestDepth(const Tolva_Vector_3& c, const Tolva_Vector_3& e)
{
    return c.Dot(g_xLightDir) - e.Dot(g_xAbsLightDir);
}

// Grows the slots but never shrinks them. New slots start at kfFar, while existing ones keep their
// values and must be reset by the caller.
void EnsureSlots(unsigned int uSlots)
{
    for (std::vector<float>& raxSlots : g_axEnvStripNearClip)
        if (raxSlots.size() < uSlots)
            raxSlots.resize(uSlots, kfFar);
}

// Clears the flag after waiting, so a second call in the same frame returns at once.
void WaitForEnvironmentTask()
{
    if (g_pxUpdateTask && g_bEnvironmentSubmitted)
        g_pxUpdateTask->YieldUntilTaskFinished(true);
    g_bEnvironmentSubmitted = false;
}

void WaitForInstanceStreamTask()
{
    if (g_xUpdateTask2)
        g_xUpdateTask2->YieldUntilTaskFinished(true);
}

// True while the level-sized last map is still being drawn. In that state strips and culled boxes
// are forced into the last cascade whatever the culling says.
bool Generating()
{
    return Tolva_CSM::IsLevelSizedLastMapUsed() && Tolva_CSM::GetGenerateLevelSizedLastMapCounter() != 0;
}

// The box around the strips that throw shadows (strips carry no material
// flags yet, so every strip counts). False when there is none.
bool LevelBox(Tolva_Bounding_Box& rxBox)
{
    rxBox.SetEmpty();
    for (const Tolva_EnvironmentRenderer_Strip& rxStrip : Tolva_Environment_Renderer::s_axStrips)
    {
        const float* b = rxStrip.m_afBounds;
        // The bounds are stored as minimum and maximum pairs per axis: x, then y, then z.
        const Tolva_Bounding_Box xStrip(b[0], b[1], b[2], b[3], b[4], b[5]);
        if (!xStrip.IsEmpty())
            rxBox.Expand(xStrip);
    }
    // The extents start inverted, so if no static instance widens them the test below fails and
    // the box is left alone.
    Tolva_Vector_3 xMin(1e30f, 1e30f, 1e30f), xMax(-1e30f, -1e30f, -1e30f);
    Tolva_Instance_System::CalculateMinMaxExtentsForAllStaticInstances(xMin, xMax, true, false);
    if (xMin.x <= xMax.x && xMin.y <= xMax.y && xMin.z <= xMax.z)
        rxBox.Expand(Tolva_Bounding_Box(xMin.x, xMax.x, xMin.y, xMax.y, xMin.z, xMax.z));
    // The size is tested squared, so a box whose squared size overflows a float is refused too:
    // 1e20 across gives 1e40, which is infinite.
    return !rxBox.IsEmpty() && std::isfinite(rxBox.GetSize().MagnitudeSqd());
}
}  // namespace
}  // namespace Tolva_CSM_Local

void Tolva_CSM::Initialise()
{
    using namespace Tolva_CSM_Local;
    s_fStrength = 1.0f;
    s_fMaxDistance = 200.0f;
    const unsigned int uSlots = Tolva_Task_System::GetNumberOfWorkerThreads() + 1;
    g_uMultithreadedUpdateThreadsSetting = std::min(g_uMultithreadedUpdateThreadsSetting, uSlots);
    EnsureSlots(uSlots);
    if (!g_xUpdateTask2)
        g_xUpdateTask2 = new Tolva_Task_Function(keProfile, &UpdateCSMInstanceStream);
    Platform_Initialise();
}

void Tolva_CSM::Reset()
{
    using namespace Tolva_CSM_Local;
    // The tasks read what the reset writes (a checkpoint load resets in the
    // middle of the update, while the environment's cascade sort may run).
    WaitForEnvironmentTask();
    WaitForInstanceStreamTask();
    Platform_Reset();
    EmptyObjectList();
    s_pxActiveSunPhoton = nullptr;
}

void Tolva_CSM::Shutdown()
{
    using namespace Tolva_CSM_Local;
    Platform_Shutdown();
    // Both tasks must have finished before they are deleted and before the slots they use are
    // freed.
    WaitForEnvironmentTask();
    delete g_pxUpdateTask;
    g_pxUpdateTask = nullptr;
    WaitForInstanceStreamTask();
    delete g_xUpdateTask2;
    g_xUpdateTask2 = nullptr;
    // With the array gone the count returns to 1, and the next Update that needs the task takes it
    // from the setting again.
    g_uMultithreadedUpdateThreads = 1;
    // Swapping with an empty vector releases the memory, which clear() would keep.
    for (std::vector<float>& raxSlots : g_axEnvStripNearClip)
        std::vector<float>().swap(raxSlots);
    EmptyObjectList();
    s_pxActiveSunPhoton = nullptr;
}

void Tolva_CSM::Update()
{
    using namespace Tolva_CSM_Local;
    // Last frame's tasks must be done before their list, strips and slots
    // are written again (the deferred-shading update normally waited for
    // the caster task already; in wireframe it does not run).
    Tolva_Shadow_System::WaitForUpdateTaskFinish();
    WaitForEnvironmentTask();
    EmptyObjectList();
    s_pxActiveSunPhoton = nullptr;
    Tolva_Photon* const pxSun = Tolva_Photon_System::GetSunlightPhoton();
    if (!pxSun || !pxSun->HasFlag(Tolva_Photon::kuActive) || pxSun->IsTooFaintToRender())
    {
        // The caster task is submitted even without a sun. UpdateObjects then sees the null sun
        // and returns at once.
        Tolva_Shadow_System::SubmitUpdateTask();
        return;
    }
    s_pxActiveSunPhoton = pxSun;
    SetShadowDir(pxSun->GetForward());
    s_fStrength = pxSun->m_fShadowStrength;
    s_fMaxDistance = pxSun->m_fRange;

    const Tolva_CameraData& rxCamera = Tolva_Camera::GetCameraStorage(0);
    g_xCamPos = rxCamera.m_xPosition;
    g_xCamOri = rxCamera.m_xOrientation;
    const float h = rxCamera.m_fTanHalfHorizontalFOV;
    const float v = rxCamera.m_fTanHalfVerticalFOV;
    const float n0 = rxCamera.m_fNearClipDistance;
    const Tolva_Vector_3 xForward = g_xCamOri.GetColumn(2);

    if (!s_bUseLevelSizedLastMap)
    {
        // While the level-sized map is off the counter is kept at its full value, so switching the
        // map on starts a complete generation.
        s_uGenerateLevelSizedLastMapCounter = s_uNumberOfFramesToGenerateLevelSizedLastMap;
        s_bLevelSizedLastMapAvailable = false;
    }
    else if (s_uGenerateLevelSizedLastMapCounter)
    {
        Tolva_Bounding_Box xLevel;
        // The strips, which a load may replace meanwhile (on the loader's
        // thread); not held past this step (the task's instances may run
        // on this thread).
        if (Tolva_ReaderGate::ReadScope const xStrips(Tolva_Environment_Renderer::GetStripGate(), false); LevelBox(xLevel))
        {
            g_xLevelCentre = xLevel.GetCentre();
            // Replaces the sun's range for this frame with the distance from the level's centre to
            // its corners. The last cascade's radius below is derived from it.
            s_fMaxDistance = std::max((xLevel.GetMin() - g_xLevelCentre).Magnitude(),
                                      (xLevel.GetMax() - g_xLevelCentre).Magnitude());
        }
        else
            // No level to cover: the map covers the sun's range around the camera.
            g_xLevelCentre = g_xCamPos;
    }

    Tolva_Matrix_3x3 B;
    Tolva_Maths::OrientationFromDirection(B, g_xLightDir);
    const Tolva_Vector_3 axAxes[3] = {B.GetColumn(0), B.GetColumn(1), B.GetColumn(2)};
    const Tolva_Vector_3 xUnitL = axAxes[2];

    const unsigned int T = g_uMultithreadedUpdateThreads;
    EnsureSlots(T);
    // m is the distance at which the current slice of the view begins. The loop carries it from
    // one cascade to the next, so the order of the cascades matters.
    float m = n0;
    // The frustum's corner rays run along (h, v, 1). Those a sphere centred d ahead cuts at
    // distances m and m' satisfy m + m' = d * k, which gives the start of the next slice without
    // another square root.
    const float k = 2.0f / (h * h + v * v + 1.0f);
    for (unsigned int i = 0; i < kuMaps; ++i)
    {
        const bool bLast = i == kuLast;
        float R = bLast ? 0.75f * s_fMaxDistance : g_afBSRadii[i];
        // Squared distance from the view axis to a corner of the frustum at distance m.
        const float w = (h * m) * (h * m) + (v * m) * (v * m);
        // A sphere smaller than that cross-section could not reach its corners, so it is widened.
        // With h = 1, v = 0.5, m = 20 and R = 12 the corner lies 22.4 from the axis, and R becomes
        // 1.118 * 32 = 35.8. The test on m keeps the division defined.
        if (R * R < w && m > 0.0f)
            R = (std::sqrt(w) / m) * (m + R);
        // Places the centre so that the sphere passes through the slice's near corners. With h =
        // 1, v = 0.5, m = 0.1 and R = 2.66, d is about 2.76 and the next slice starts at 2.76 *
        // 0.889 - 0.1, about 2.35.
        const float d = m + std::sqrt(std::max(R * R - w, 0.0f));
        // A finished level-sized map keeps the centre, radius, box and clips of the frame that
        // last generated it, so none of them may be overwritten here.
        if (bLast && s_bUseLevelSizedLastMap && !s_uGenerateLevelSizedLastMapCounter)
        {
            m = d * k - m;
            continue;
        }
        const Tolva_Vector_3 c = bLast && s_bUseLevelSizedLastMap ? g_xLevelCentre : g_xCamPos + xForward * d;
        g_afBSRadiiNow[i] = R;
        g_axBSCentres[i] = c;
        g_axFrusta[i].SetForFOV(m, d + R, h, v);
        m = d * k - m;

        const float E = s_fExtraFrustumDepth;
        Tolva_OBB& rxBox = g_axCullingOBBs[i];
        // Along the light the box runs from R + E before the sphere's centre to 2R beyond it, so
        // that casters between the sun and the slice are caught. For R = 12 and E = 250 the half
        // depth is 143 and the centre moves back by 119, giving -262 to +24.
        rxBox.halfExtents = Tolva_AVector3(R, R, (R + E) * 0.5f + R);
        rxBox.centre = Tolva_AVector3(c - xUnitL * ((E - R) * 0.5f));
        for (int a = 0; a < 3; ++a)
            rxBox.axes[a] = Tolva_AVector3(axAxes[a]);
        g_afNearClip[i] = kfFar;
        // Relative to the sphere's centre, and equal to the far end of the culling box.
        g_afFarClip[i] = 2.0f * R;
        for (unsigned int s = 0; s < T; ++s)
            g_axEnvStripNearClip[i][s] = kfFar;
        g_afObjectNearClip[i] = kfFar;
    }

    g_xCSMCulling.Initialise(g_axCullingOBBs, kuMaps, g_xLightDir, s_fExtraFrustumDepth, rxCamera);
    {
        Tolva_ReaderGate::ReadScope const xStrips(Tolva_Environment_Renderer::GetStripGate(), false);
        // Sized under the gate, since a load can replace the strips. Zeroing matters because the
        // task skips strips that touch no cascade and leaves their masks as they are.
        g_aucStripCascades.assign(Tolva_Environment_Renderer::s_axStrips.size(), 0);
    }
    // Comes before the submissions, because the environment task calls the instance system's
    // culling as soon as it runs.
    Tolva_Instance_System::BeginCSMCulling();
    Tolva_Shadow_System::SubmitUpdateTask();
    if (!g_pxUpdateTask)
    {
        // The instance count can rise from 1 here, after the loop above reset only the slots of
        // the old count, so the slots are grown and filled again before the task is submitted.
        g_uMultithreadedUpdateThreads = std::max(1u, g_uMultithreadedUpdateThreadsSetting);
        EnsureSlots(g_uMultithreadedUpdateThreads);
        for (unsigned int i = 0; i < kuMaps; ++i)
            std::fill(g_axEnvStripNearClip[i].begin(), g_axEnvStripNearClip[i].end(), kfFar);
        g_pxUpdateTask = new Tolva_Task_Array(keProfile, g_uMultithreadedUpdateThreads, 1, &EnvironmentTask, nullptr);
    }
    g_bEnvironmentSubmitted = true;
    Tolva_Task_System::SubmitTask(g_pxUpdateTask);
}

// Each instance sorts its own run of strips, keeps the minima on its stack and publishes them once
// at the end.
void Tolva_CSM::EnvironmentTask(unsigned int uStart, unsigned int uCount, unsigned int, void*)
{
    using namespace Tolva_CSM_Local;
    // The main thread may install a load's strips meanwhile (at the frame
    // point, Tolva_Environment_Renderer::InstallPreparedStrips).
    Tolva_ReaderGate::ReadScope const xStrips(Tolva_Environment_Renderer::GetStripGate(), false);
    const unsigned int T = g_uMultithreadedUpdateThreads;
    // A finished level-sized map takes no new casters, so its near depth is left out.
    const unsigned int M = s_bUseLevelSizedLastMap && !s_uGenerateLevelSizedLastMapCounter ? kuLast : kuMaps;
    const bool bGenerating = Generating();
    const auto& raxStrips = Tolva_Environment_Renderer::s_axStrips;
    // The strips may have been replaced since Update sized the masks. The smaller count keeps both
    // arrays in range.
    const unsigned int N = static_cast<unsigned int>(std::min(raxStrips.size(), g_aucStripCascades.size()));
    for (unsigned int kInstance = uStart; kInstance < uStart + uCount && kInstance < T; ++kInstance)
    {
        float afLocal[kuMaps] = {kfFar, kfFar, kfFar, kfFar};
        unsigned int uBegin = 0, uEnd = 0;
        GetEnvironmentRun(kInstance, T, N, uBegin, uEnd);
        for (unsigned int uStrip = uBegin; uStrip < uEnd; ++uStrip)
        {
            const float* b = raxStrips[uStrip].m_afBounds;
            const Tolva_Bounding_Box xBox(b[0], b[1], b[2], b[3], b[4], b[5]);
            const Tolva_Vector_3 c = xBox.GetCentre(), e = xBox.GetHalfExtents();
            float fNear = kfFar;
            unsigned int uMask = g_xCSMCulling.DoesAABBIntersect(c, e, fNear, kuMaps);
            if (bGenerating)
            {
                // During generation a strip belongs to the last cascade even if culling rejected
                // it. Its depth is then computed directly, as the culling may not have supplied
                // one.
                uMask |= 1u << kuLast;
                fNear = NearestDepth(c, e);
            }
            else if (!uMask)
                continue;
            g_aucStripCascades[uStrip] = static_cast<uint8_t>(uMask);
            for (unsigned int j = 0; j < M; ++j)
                if (uMask & (1u << j))
                    afLocal[j] = std::min(afLocal[j], fNear);
        }
        Tolva_Instance_System::MultithreadedCSMCulling(afLocal, M);
        // Turns the world depth into one relative to the cascade's centre. A slot without casters
        // stays at about 1e30, because the subtraction is lost in float precision.
        for (unsigned int j = 0; j < M; ++j)
            g_axEnvStripNearClip[j][kInstance] = afLocal[j] - g_axBSCentres[j].Dot(g_xLightDir);
    }
}

// With N = 10 and T = 4 the runs are [0, 4), [4, 6), [6, 8) and [8, 10). With N = 3 the first
// instance takes all three strips and the others get empty runs.
void Tolva_CSM::GetEnvironmentRun(unsigned int k, unsigned int T, unsigned int N, unsigned int& ruBegin,
                                  unsigned int& ruEnd)
{
    if (!T || k >= T)
    {
        ruBegin = ruEnd = 0;
        return;
    }
    const unsigned int q = N / T, s = N % T;
    ruBegin = k == 0 ? 0 : s + q * k;
    ruEnd = s + q * (k + 1);
}

// Tests each listed animation against the cascades as a cube around its bounding sphere, stores
// the resulting flags in its entry and keeps the nearest depth per cascade.
void Tolva_CSM::UpdateObjects()
{
    using namespace Tolva_CSM_Local;
    if (!s_pxActiveSunPhoton)
        return;
    for (float& rf : g_afObjectNearClip)
        rf = kfFar;
    // The frame the render data was taken in: this runs on the shadow task,
    // on into the next frame, whose clocks the main thread moves on.
    const uint32_t uFrame = Tolva_Render::GetFrameRenderData().m_uFrameNumber;
    for (ObjectShadow* pxEntry = g_pxFirstObjectShadow; pxEntry; pxEntry = pxEntry->pxNext)
    {
        Tolva_Animation* const pxAnimation = pxEntry->pxAnimation;
        const float r = pxAnimation->m_fBoundingSphereRadius;
        // The count cuts cascades off from the far end. A large object is tested against 4 maps
        // and one under the small radius against 3. With the level-sized map in use these become 3
        // and 2, so animated objects never enter that map.
        const unsigned int uCount = kuMaps - (s_bUseLevelSizedLastMap ? 1u : 0u) - (r < kfSmallObjectRadius ? 1u : 0u);
        float fNear = kfFar;
        const unsigned int uMask =
            g_xCSMCulling.DoesAABBIntersect(pxAnimation->m_xBoundingSphereCentre, Tolva_Vector_3(r, r, r), fNear, uCount);
        for (unsigned int i = 0; i < kuMaps; ++i)
            pxEntry->aucCascades[i] = (uMask >> i) & 1u;
        if (!uMask)
            continue;
        // An object that merely casts a shadow this frame is stamped as well, even if it is
        // outside the camera's view.
        pxAnimation->m_uLastRenderedFrame.store(uFrame, std::memory_order_relaxed);
        for (unsigned int i = 0; i < kuMaps; ++i)
            if (uMask & (1u << i))
                g_afObjectNearClip[i] = std::min(g_afObjectNearClip[i], fNear);
    }
    // Done once after the loop, since the minima are gathered as world depths.
    for (unsigned int i = 0; i < kuMaps; ++i)
        g_afObjectNearClip[i] -= g_axBSCentres[i].Dot(g_xLightDir);
}

// The caster task must have finished before this call: its flags and near depths are read here,
// but only the environment task is waited for.
void Tolva_CSM::CreateShadowMaps()
{
    using namespace Tolva_CSM_Local;
    if (!s_pxActiveSunPhoton || !Tolva_Render::IsSystemEnabled(kuCSMSwitch))
    {
        EmptyObjectList();
        return;
    }
    WaitForEnvironmentTask();
    const unsigned int T = g_uMultithreadedUpdateThreads;
    const bool bFixedLast = s_bUseLevelSizedLastMap && s_bLevelSizedLastMapAvailable;
    for (unsigned int i = 0; i < kuMaps; ++i)
    {
        if (i == kuLast && bFixedLast)
            continue;
        float fNear = std::min(g_afNearClip[i], g_afObjectNearClip[i]);
        for (unsigned int s = 0; s < T && s < g_axEnvStripNearClip[i].size(); ++s)
            fNear = std::min(fNear, g_axEnvStripNearClip[i][s]);
        // Keeps the depth range positive when no caster was found. For R = 12 the far clip is 24,
        // so an empty cascade gets a near clip of 23.9.
        fNear = std::min(fNear, g_afFarClip[i] - 0.1f);
        g_afNearClip[i] = fNear;
        // Stretches the range so that the original one fills 99.7% of it: near -100 and far 24
        // give a far clip of about 24.37. The clips are changed in place and rely on Update
        // resetting them before the next call.
        g_afFarClip[i] = fNear + (g_afFarClip[i] - fNear) / 0.997f;
    }
    Tolva_Vector_3 L = g_xLightDir;
    if (L.MagnitudeSqd() > 0.0f)
        L.Normalise();
    Tolva_Matrix_3x3 B;
    Tolva_Maths::OrientationFromDirection(B, L);
    const Tolva_Vector_3 a0 = B.GetColumn(0), a1 = B.GetColumn(1), a2 = B.GetColumn(2);
    const float S = static_cast<float>(s_uTextureSize ? s_uTextureSize : 512u);
    for (unsigned int i = 0; i < kuMaps; ++i)
    {
        const Tolva_Vector_3& c = g_axBSCentres[i];
        const float R = g_afBSRadiiNow[i];
        const float n = g_afNearClip[i], f = g_afFarClip[i];
        // Maps the sphere's edge to 0.993 instead of 1, leaving a thin border in the map. For R =
        // 12 the scale is about 0.0828. A zero radius or an empty depth range gives a zero scale
        // rather than a division by zero.
        const float sx = R > 0.0f ? 2.0f / (kfMapScale * R) : 0.0f;
        const float sz = f != n ? 1.0f / (f - n) : 0.0f;
        Tolva_AMatrix4x4& rxOut = g_axShadowMatrices[i];
        // The matrix multiplies row vectors: the light's axes fill the columns and the translation
        // sits in row 3. The second axis is negated, so ty below has the opposite sign to tx.
        for (int r = 0; r < 3; ++r)
            rxOut.row[r] = Tolva_AVector4(a0[r] * sx, -a1[r] * sx, a2[r] * sz, 0.0f);
        float tx = -a0.Dot(c) * sx, ty = a1.Dot(c) * sx;
        // Depth becomes 0 at the near clip and 1 at the far clip.
        const float tz = (-a2.Dot(c) - n) * sz;
        const float fHalf = 0.5f * S;
        // Rounds the offset down to a whole texel, which is 2 / S wide in clip units, so that
        // shadow edges do not shimmer as the camera moves. With S = 512, tx = 0.3 is 76.8 texels
        // and becomes 76, or 0.296875.
        tx += (std::floor(tx * fHalf) - tx * fHalf) * (2.0f / S);
        ty += (std::floor(ty * fHalf) - ty * fHalf) * (2.0f / S);
        rxOut.row[3] = Tolva_AVector4(tx, ty, tz, 1.0f);
    }
    Platform_CreateShadowMaps();
    // The list is emptied after the platform half has run, so the frame's casters are still linked
    // during that call.
    EmptyObjectList();
    // Counts down only on frames that reach this point, so frames without a sun or with the switch
    // off do not shorten the generation. A counter of 3 makes the map available at the end of the
    // third such frame.
    if (s_bUseLevelSizedLastMap && s_uGenerateLevelSizedLastMapCounter && !--s_uGenerateLevelSizedLastMapCounter)
        s_bLevelSizedLastMapAvailable = true;
}

// Needs Update to have found a sun this frame. Entries come from a fixed pool and are linked in
// the order added. Once the pool is used up further animations are ignored, and the same animation
// added twice takes two entries.
void Tolva_CSM::AddAnimation(Tolva_Animation* pxAnimation)
{
    using namespace Tolva_CSM_Local;
    if (!s_pxActiveSunPhoton || !pxAnimation || g_uNumObjectShadows >= kuMaxObjectShadows)
        return;
    ObjectShadow& rxEntry = g_axObjectShadows[g_uNumObjectShadows++];
    rxEntry = ObjectShadow();
    rxEntry.pxAnimation = pxAnimation;
    if (g_pxLastObjectShadow)
        g_pxLastObjectShadow->pxNext = &rxEntry;
    else
        g_pxFirstObjectShadow = &rxEntry;
    g_pxLastObjectShadow = &rxEntry;
}

// Unlinks the first entry that holds the animation and does nothing if there is none. The count is
// not lowered, because it also marks the next free entry and reusing an earlier index could
// overwrite one that is still linked.
void Tolva_CSM::RemoveAnimation(Tolva_Animation* pxAnimation)
{
    using namespace Tolva_CSM_Local;
    ObjectShadow* pxPrevious = nullptr;
    for (ObjectShadow* pxEntry = g_pxFirstObjectShadow; pxEntry; pxPrevious = pxEntry, pxEntry = pxEntry->pxNext)
    {
        if (pxEntry->pxAnimation != pxAnimation)
            continue;
        (pxPrevious ? pxPrevious->pxNext : g_pxFirstObjectShadow) = pxEntry->pxNext;
        if (g_pxLastObjectShadow == pxEntry)
            g_pxLastObjectShadow = pxPrevious;
        pxEntry->pxNext = nullptr;
        pxEntry->pxAnimation = nullptr;
        return;
    }
}

const Tolva_CSM::ObjectShadow* Tolva_CSM::GetFirstObjectShadow()
{
    return Tolva_CSM_Local::g_pxFirstObjectShadow;
}

unsigned int Tolva_CSM::GetNumObjectShadows()
{
    // Counts the entries handed out this frame, so three additions and one removal still give 3.
    return Tolva_CSM_Local::g_uNumObjectShadows;
}

unsigned int Tolva_CSM::CullAABBAgainstMaps(const Tolva_Vector_3& xCentre, const Tolva_Vector_3& xHalfExtent,
                                           float& rfNearDepth, unsigned int uCascades)
{
    using namespace Tolva_CSM_Local;
    // The depth returned is a world depth along the light. The caller must subtract the cascade
    // centre's depth before comparing it with the clips.
    unsigned int uMask = g_xCSMCulling.DoesAABBIntersect(xCentre, xHalfExtent, rfNearDepth, uCascades);
    if (Generating())
    {
        rfNearDepth = NearestDepth(xCentre, xHalfExtent);
        uMask |= 1u << kuLast;
    }
    return uMask;
}

bool Tolva_CSM::UpdateThisFrame(unsigned int uCascade)
{
    return !(uCascade == Tolva_CSM_Local::kuLast && s_bUseLevelSizedLastMap && !s_uGenerateLevelSizedLastMapCounter);
}

float Tolva_CSM::GetBoundingSphereRadius(unsigned int uCascade)
{
    using namespace Tolva_CSM_Local;
    // Returns the nominal radius. The one Update may have widened for the current view is kept in
    // g_afBSRadiiNow.
    return uCascade >= kuLast ? 0.75f * s_fMaxDistance : g_afBSRadii[uCascade];
}

const Tolva_Vector_3& Tolva_CSM::GetBoundingSphereCentre(unsigned int uCascade)
{
    return Tolva_CSM_Local::g_axBSCentres[std::min(uCascade, Tolva_CSM_Local::kuLast)];
}

const Tolva_OBB& Tolva_CSM::GetCullingOBB(unsigned int uCascade)
{
    return Tolva_CSM_Local::g_axCullingOBBs[std::min(uCascade, Tolva_CSM_Local::kuLast)];
}

float Tolva_CSM::GetNearClip(unsigned int uCascade)
{
    // Between Update and CreateShadowMaps this is still the kfFar placeholder for a cascade being
    // updated.
    return Tolva_CSM_Local::g_afNearClip[std::min(uCascade, Tolva_CSM_Local::kuLast)];
}

float Tolva_CSM::GetFarClip(unsigned int uCascade)
{
    return Tolva_CSM_Local::g_afFarClip[std::min(uCascade, Tolva_CSM_Local::kuLast)];
}

const Tolva_AMatrix4x4* Tolva_CSM::GetShadowMatrices()
{
    return Tolva_CSM_Local::g_axShadowMatrices;
}

void Tolva_CSM::GetSeamScaleMatrix(Tolva_AMatrix4x4& rxOut)
{
    // Uses the same fractions that kfMapScale and the far clip's stretch leave for the sphere and
    // the depth range. The three have to change together.
    rxOut = Tolva_AMatrix4x4(Tolva_AVector4(GetSeamScaleXY(), 0.0f, 0.0f, 0.0f),
                             Tolva_AVector4(0.0f, GetSeamScaleXY(), 0.0f, 0.0f),
                             Tolva_AVector4(0.0f, 0.0f, GetSeamScaleZ(), 0.0f), Tolva_AVector4(0.0f, 0.0f, 0.0f, 1.0f));
}

void Tolva_CSM::SetShadowDir(const Tolva_Vector_3& xDirection)
{
    using namespace Tolva_CSM_Local;
    // The direction is stored without normalising. Both vectors must be set together, or
    // NearestDepth would mix two directions.
    g_xLightDir = xDirection;
    g_xAbsLightDir = Abs(xDirection);
}

const Tolva_Vector_3& Tolva_CSM::GetShadowDir()
{
    return Tolva_CSM_Local::g_xLightDir;
}

uint8_t Tolva_CSM::GetStripCascadeMask(unsigned int uStrip)
{
    using namespace Tolva_CSM_Local;
    // The masks are complete once the environment task has finished. Until then a strip not yet
    // sorted reads as 0.
    return uStrip < g_aucStripCascades.size() ? g_aucStripCascades[uStrip] : 0;
}

unsigned int Tolva_CSM::GetEnvironmentTaskInstances()
{
    return Tolva_CSM_Local::g_uMultithreadedUpdateThreads;
}

const Tolva_CSM_Culling& Tolva_CSM::GetCulling()
{
    return Tolva_CSM_Local::g_xCSMCulling;
}

void Tolva_CSM::Test_Reset()
{
    using namespace Tolva_CSM_Local;
    // Runs first so that no task is still using the arrays cleared below.
    Shutdown();
    // Initialise lowers this setting for good, so it is put back for the next one to clamp afresh.
    g_uMultithreadedUpdateThreadsSetting = 100;
    SetShadowDir(Tolva_Vector_3(0.7f, 0.7f, 0.7f));
    s_bUseLevelSizedLastMap = false;
    s_uNumberOfFramesToGenerateLevelSizedLastMap = 0;
    s_uGenerateLevelSizedLastMapCounter = 0;
    s_bLevelSizedLastMapAvailable = false;
    s_fStrength = 1.0f;
    s_fMaxDistance = 200.0f;
    g_aucStripCascades.clear();
    for (unsigned int i = 0; i < kuMaps; ++i)
    {
        g_afBSRadiiNow[i] = g_afNearClip[i] = g_afFarClip[i] = g_afObjectNearClip[i] = 0.0f;
        g_axBSCentres[i] = Tolva_Vector_3(0.0f, 0.0f, 0.0f);
        g_axCullingOBBs[i] = Tolva_OBB();
        g_axShadowMatrices[i] = Tolva_AMatrix4x4();
    }
}

Tolva_Task* Tolva_CSM::GetUpdateCSMInstanceStreamTask()
{
    return Tolva_CSM_Local::g_xUpdateTask2;
}
