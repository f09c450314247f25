// The dynamic ring of projected-box decals, the per-frame cull of both
// populations on a worker, and drawing in material order.
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Properties.h"
#include "Tolva/Independent/Decals/Tolva_Decal_System.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include <algorithm>
#include <cmath>

// The ring's decals, material cache entries, boxes and query frames share one slot number.
// s_axDynamicVisList is packed from the front instead and names slots through m_uDecalIndex.
Tolva_DeferredDecal Tolva_DeferredDecals_System::s_axDynamicDecals[kuMaxDynamicDecals];
Tolva_DeferredDecal_MaterialCache Tolva_DeferredDecals_System::s_axDynamicDecalsMaterialCache[kuMaxDynamicDecals];
Tolva_Bounding_Box Tolva_DeferredDecals_System::s_axDynamicDecalAABBList[kuMaxDynamicDecals];
uint32_t Tolva_DeferredDecals_System::s_auDynamicVisibilityQueryList[kuMaxDynamicDecals];
Tolva_DeferredDecal_VisEntry Tolva_DeferredDecals_System::s_axDynamicVisList[kuMaxDynamicDecals];
uint32_t Tolva_DeferredDecals_System::s_uNumberOfDynamicDecals = 0;
// The slot the next decal is written to, below kuMaxDynamicDecals; once the ring is full it is
// also the oldest decal's slot.
uint32_t Tolva_DeferredDecals_System::s_uRingBufferPosition = 0;
uint32_t Tolva_DeferredDecals_System::s_uNumVisibleDynamicDecals = 0;
uint32_t Tolva_DeferredDecals_System::s_uNumVisibleStaticDecals = 0;
bool Tolva_DeferredDecals_System::s_bCullDynamic = true;
uint32_t Tolva_DeferredDecals_System::s_uCullFrame = 0;
Tolva_Task_Function* Tolva_DeferredDecals_System::s_pxCullingTask = nullptr;

namespace
{
// The cull's own generator: the worker never steps the shared one the main
// thread draws from.
Tolva_RandomGenerator g_xDeferredDecalsCullRandom(0x5EC1DECAu, 0x1B873593u);
constexpr Tolva_CPUProfileIndex keDeferredDecalsCullProfile = 33;

// A function object, so the sort inlines the comparison.
struct DeferredDecals_VisLess
{
    // std::sort is not stable, so the index breaks ties and equal materials keep a fixed draw
    // order. As {index, key}: {7, 3}, {2, 3}, {9, 1} become {9, 1}, {2, 3}, {7, 3}.
    bool operator()(Tolva_DeferredDecal_VisEntry const& rxA, Tolva_DeferredDecal_VisEntry const& rxB) const
    {
        if (rxA.m_iMaterialKey != rxB.m_iMaterialKey)
            return rxA.m_iMaterialKey < rxB.m_iMaterialKey;
        return rxA.m_uDecalIndex < rxB.m_uDecalIndex;
    }
};

int32_t DeferredDecals_MaterialKey(Tolva_DeferredDecal const& rxDecal)
{
    return rxDecal.m_pxTemplate ? rxDecal.m_pxTemplate->m_iMaterialIndex : 0;
}

bool DeferredDecals_IsOutside(Tolva_CameraData const& rxCamera, Tolva_Bounding_Box const& rxBox)
{
    return rxCamera.m_xFrustumPlanes.IsBoxOutside(rxBox.GetCentre(), rxBox.GetHalfExtents());
}
} // namespace

// Needs a template, which it dereferences unchecked; AddDecal refuses a decal without one before
// it gets here.
void Tolva_DeferredDecal::Set(Tolva_Decal_CreationParams const& rxParams)
{
    m_xPosition = rxParams.m_xPosition;
    for (int i = 0; i < 3; ++i)
        m_axAxes[i] = rxParams.m_xOrientation.GetColumn(i);
    Tolva_Decal_Template const& rxTemplate = *rxParams.m_pxTemplate;
    // SetDecalAABB takes extents as half sizes: scale 2 with m_fSizeA 0.5 gives 1.0, a box 2.0
    // long on its first axis.
    m_afExtents[0] = rxParams.m_fScale * rxTemplate.m_fSizeA;
    m_afExtents[1] = rxParams.m_fScale * rxTemplate.m_fSizeB;
    m_afExtents[2] = rxParams.m_fScale * rxTemplate.m_fDepth;
    m_fFourth = 1.0f;
    m_uSetHash = 0;
    m_uIndex = 0;
    // Kept by pointer: the cull and RenderList read through it later, so the template must outlive
    // the decal's time in the ring.
    m_pxTemplate = rxParams.m_pxTemplate;
}

void Tolva_DeferredDecals_System::Initialise()
{
    s_uNumberOfDynamicDecals = 0;
    s_uRingBufferPosition = 0;
    s_uNumVisibleDynamicDecals = 0;
    s_uNumVisibleStaticDecals = 0;
    s_bCullDynamic = true;
    s_uCullFrame = 0;
    ResetDynamicMaterialCache();
    std::fill(std::begin(s_auDynamicVisibilityQueryList), std::end(s_auDynamicVisibilityQueryList), 0u);
    if (!s_pxCullingTask)
        s_pxCullingTask = new Tolva_Task_Function(keDeferredDecalsCullProfile, &ThreadedCullingUpdate);
    Platform_Initialise();
}

void Tolva_DeferredDecals_System::Shutdown()
{
    if (s_pxCullingTask)
    {
        // The worker may still be inside the task, so it is waited for before the delete. With the
        // pointer then null, FinishCulling inside ResetAll returns at once.
        s_pxCullingTask->YieldUntilTaskFinished(true);
        delete s_pxCullingTask;
        s_pxCullingTask = nullptr;
    }
    ResetAll();
    Platform_Shutdown();
}

void Tolva_DeferredDecals_System::ResetDynamic()
{
    FinishCulling();
    s_uNumberOfDynamicDecals = 0;
    s_uRingBufferPosition = 0;
    // With both counts at 0, a Render before the next cull draws nothing. The static decals
    // themselves are kept and come back with that cull.
    s_uNumVisibleStaticDecals = 0;
    s_uNumVisibleDynamicDecals = 0;
}

void Tolva_DeferredDecals_System::ResetDynamicMaterialCache()
{
    Tolva_MaterialResponse const* const pxDefault = Tolva_MaterialResponse_System::GetMaterialByHashID(0, true);
    for (Tolva_DeferredDecal_MaterialCache& rxEntry : s_axDynamicDecalsMaterialCache)
        rxEntry = Tolva_DeferredDecal_MaterialCache{0u, pxDefault, pxDefault};
}

// Does not wait for the worker, which steps the same generator, so call it while no cull is
// running.
void Tolva_DeferredDecals_System::SeedCulling(uint32_t uX, uint32_t uY)
{
    g_xDeferredDecalsCullRandom.Seed(uX, uY);
}

void Tolva_DeferredDecals_System::AddDecal(Tolva_Decal_CreationParams const& rxParams)
{
    if (!s_bEnabled || !rxParams.m_pxTemplate)
        return;
    Tolva_Vector_3 const& rxP = rxParams.m_xPosition;
    // A NaN or infinite value would pass through SetDecalAABB into the box that the frustum and
    // occlusion tests use.
    if (!std::isfinite(rxParams.m_fScale) || !std::isfinite(rxP.x) || !std::isfinite(rxP.y) || !std::isfinite(rxP.z))
        return;
    // A cull still running reads the ring: the decal joins it after that
    // cull. The cull runs from the frame's beginning until its decals are
    // drawn, and a frame begun outside the frame's steps (a movie's, which
    // draws no decals) leaves it running until the next wait.
    FinishCulling();
    // With 512 decals held and the position at 511, the new decal replaces slot 511, the position
    // wraps to 0 and the count stays 512.
    uint32_t const uSlot = s_uRingBufferPosition;
    s_uRingBufferPosition = (s_uRingBufferPosition + 1) % kuMaxDynamicDecals;
    if (s_uNumberOfDynamicDecals < kuMaxDynamicDecals)
        ++s_uNumberOfDynamicDecals;
    s_axDynamicDecals[uSlot].Set(rxParams);
    // Must follow Set: the box is built from the position, axes and extents just written.
    SetDecalAABB(s_axDynamicDecals[uSlot], s_axDynamicDecalAABBList[uSlot]);
    Tolva_DeferredDecal_MaterialCache& rxCache = s_axDynamicDecalsMaterialCache[uSlot];
    // Drops the response of the slot's previous decal. RenderList looks up a new one when the
    // material's hash differs from 0, and otherwise draws with the default.
    rxCache.m_uHash = 0;
    rxCache.m_pxCurrent = rxCache.m_pxDefault;
}

void Tolva_DeferredDecals_System::Update()
{
    if (!s_pxCullingTask)
        return;
    s_pxCullingTask->YieldUntilTaskFinished(true);
    // Between the wait and the submit no cull runs, so s_uCullFrame is written while the worker
    // cannot be reading it.
    TakeCullFrame();
    Tolva_Task_System::SubmitTask(s_pxCullingTask);
}

void Tolva_DeferredDecals_System::TakeCullFrame() { s_uCullFrame = Tolva_Timers::GetFrameNumber(); }

void Tolva_DeferredDecals_System::FinishCulling()
{
    if (s_pxCullingTask)
        s_pxCullingTask->YieldUntilTaskFinished(true);
}

// Asks the visibility system only when the stored frame has passed, and otherwise repeats the last
// visible answer. A hidden answer stores nothing, so that box is asked about again at its next
// cull within the frustum.
bool Tolva_DeferredDecals_System::PassesOcclusion(Tolva_Bounding_Box const& rxBox, uint32_t& ruQueryFrame, uint32_t uFrame)
{
    if (!(ruQueryFrame < uFrame))
        return true;
    if (!Tolva_Visibility_System::IsAABBVisible(rxBox, false, false))
        return false;
    // The random part spreads out the queries of decals that came into view together. Visible at
    // frame 100 with a draw of 4 stores 119: culls up to frame 119 pass unasked, and one at 120
    // asks again.
    ruQueryFrame = uFrame + kuQueryIntervalFrames + g_xDeferredDecalsCullRandom.GetIntBelow(11);
    return true;
}

// Walks the parallel static arrays through raw pointers, so none of those vectors may be resized
// while it runs.
void Tolva_DeferredDecals_System::CullStatic(Tolva_CameraData const& rxCamera, uint32_t uFrame)
{
    uint32_t const uCount = static_cast<uint32_t>(s_xStaticDecals.size());
    Tolva_Bounding_Box const* const pxBoxes = s_xStaticDecalAABBList.data();
    uint32_t* const puQueries = s_xStaticVisibilityQueryList.data();
    int32_t const* const piKeys = s_xStaticMaterialKeys.data();
    Tolva_DeferredDecal_VisEntry* const pxList = s_xStaticVisList.data();
    uint32_t uVisible = 0;
    for (uint32_t u = 0; u < uCount; ++u)
    {
        Tolva_Bounding_Box const& rxBox = pxBoxes[u];
        // The frustum test comes first, so a box out of view costs no occlusion query and keeps
        // its query frame.
        if (DeferredDecals_IsOutside(rxCamera, rxBox) || !PassesOcclusion(rxBox, puQueries[u], uFrame))
            continue;
        // uVisible never passes u, so a list as long as the decal count cannot overflow.
        pxList[uVisible++] = {u, piKeys[u]};
    }
    std::sort(pxList, pxList + uVisible, DeferredDecals_VisLess());
    s_uNumVisibleStaticDecals = uVisible;
}

void Tolva_DeferredDecals_System::CullDynamic(Tolva_CameraData const& rxCamera, uint32_t uFrame)
{
    s_uNumVisibleDynamicDecals = 0;
    Tolva_Vector_3 const xForward = rxCamera.m_xOrientation.GetColumn(2);
    // Turns extent over depth into pixels. With cotangent 1.5 and height 1080 it is 1620: a
    // largest extent of 0.05 gives 1.62 pixels at depth 50, which is skipped, and 2.025 at depth
    // 40, which is kept.
    float const fPixelScale = rxCamera.m_fProjectionCotangent * static_cast<float>(Tolva_RUVO_Graphics::GetRenderHeight());
    for (uint32_t u = 0; u < s_uNumberOfDynamicDecals; ++u)
    {
        Tolva_DeferredDecal const& rxDecal = s_axDynamicDecals[u];
        Tolva_Bounding_Box const& rxBox = s_axDynamicDecalAABBList[u];
        if (DeferredDecals_IsOutside(rxCamera, rxBox) || !PassesOcclusion(rxBox, s_auDynamicVisibilityQueryList[u], uFrame))
            continue;
        float const fDepth = (rxDecal.m_xPosition - rxCamera.m_xPosition).Dot(xForward);
        // A centre level with or behind the camera has no usable projected size, yet its box
        // passed the frustum test and may reach into view, so it is kept without the pixel test.
        if (fDepth > 0.0f)
        {
            float const fLargest = std::max({rxDecal.m_afExtents[0], rxDecal.m_afExtents[1], rxDecal.m_afExtents[2]});
            // Written as a negated test so that a NaN size is skipped too.
            if (!(fLargest * fPixelScale / fDepth >= kfMinDynamicPixels))
                continue;
        }
        s_axDynamicVisList[s_uNumVisibleDynamicDecals++] = {u, DeferredDecals_MaterialKey(rxDecal)};
    }
    std::sort(s_axDynamicVisList, s_axDynamicVisList + s_uNumVisibleDynamicDecals, DeferredDecals_VisLess());
}

void Tolva_DeferredDecals_System::ThreadedCullingUpdate()
{
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    uint32_t const uFrame = s_uCullFrame;
    // With no dynamic decal visible the cull runs every time, so a newly added one need not wait
    // out a skipped turn. Otherwise the flag alternates, and on a skipped turn the previous
    // dynamic list and count stay in place to be drawn again.
    if (s_uNumVisibleDynamicDecals == 0)
        s_bCullDynamic = true;
    CullStatic(rxCamera, uFrame);
    if (s_bCullDynamic)
        CullDynamic(rxCamera, uFrame);
    s_bCullDynamic = !s_bCullDynamic;
}

void Tolva_DeferredDecals_System::RenderList(Tolva_DeferredDecal const* pxDecals, Tolva_DeferredDecal_MaterialCache* pxCache,
                                             Tolva_DeferredDecal_VisEntry const* pxList, uint32_t uCount)
{
    for (uint32_t u = 0; u < uCount; ++u)
    {
        uint32_t const uIndex = pxList[u].m_uDecalIndex;
        Tolva_DeferredDecal const& rxDecal = pxDecals[uIndex];
        Tolva_DeferredDecal_MaterialCache& rxEntry = pxCache[uIndex];
        // Taken from the decal and not from the list's key: a dynamic list can be drawn again
        // after its cull, when AddDecal may have refilled the slot.
        uint32_t const uMaterial = rxDecal.m_pxTemplate ? static_cast<uint32_t>(rxDecal.m_pxTemplate->m_iMaterialIndex) : 0u;
        Tolva_Decal_Material const* const pxMaterial = Tolva_Decal_System::Project_GetDecalMaterial(uMaterial);
        uint32_t const uHash = pxMaterial ? pxMaterial->m_uResponseHash : 0u;
        // The cache is indexed by decal, not by list position, so it holds across culls and the
        // response is looked up only when the hash changes.
        if (rxEntry.m_uHash != uHash)
        {
            rxEntry.m_uHash = uHash;
            rxEntry.m_pxCurrent = Tolva_MaterialResponse_System::GetMaterialByHashID(uHash, true);
        }
        Platform_RenderDecal(rxDecal, rxEntry.m_pxCurrent);
    }
}

void Tolva_DeferredDecals_System::Render()
{
    // The worker writes the visible counts and lists, so they may be read only after this wait.
    if (s_pxCullingTask)
        s_pxCullingTask->YieldUntilTaskFinished(true);
    if (s_uNumVisibleStaticDecals == 0 && s_uNumVisibleDynamicDecals == 0)
        return;
    Platform_BeginRender();
    RenderList(s_xStaticDecals.data(), s_xStaticDecalsMaterialCache.data(), s_xStaticVisList.data(), s_uNumVisibleStaticDecals);
    RenderList(s_axDynamicDecals, s_axDynamicDecalsMaterialCache, s_axDynamicVisList, s_uNumVisibleDynamicDecals);
    Platform_EndRender();
}
