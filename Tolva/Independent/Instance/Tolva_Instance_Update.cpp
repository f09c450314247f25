// The per-frame half of Tolva_Instance_System: affectors, render groups and
// the chain of worker tasks that culls, picks levels of detail, sways, sorts,
// fills the instance stream and builds the draw lists.
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"

#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

// Update waits out the previous chain, copies camera, zoom, stream pointer and group mask into
// g_xFrame, and links five tasks so that each one starts the next. Stage 1 sizes stage 2 from the
// box hierarchy's result, stage 2 appends visible instances to per-level slices, stage 3 turns
// each template's slices into stream entries, and stage 4 lists what the render stage draws.
// Workers share g_xFrame and the system's static arrays without locks, relying on the task order,
// with atomics where tasks of one stage meet. In low-priority mode Update submits stage 1 itself
// and Render releases the last task; otherwise StartProcessingStage1 and
// StartProcessingAfterStage1 must be called in that order.
std::vector<Tolva_Instance_System::TemplateLOD const*> Tolva_Instance_System::s_aTemplateRenderOrder_Opaque;
std::vector<Tolva_Instance_System::InstanceMeshRenderInfo> Tolva_Instance_System::s_aTemplateRenderOrder_Opaque_Opt;
std::vector<Tolva_Instance_System::TemplateLOD const*> Tolva_Instance_System::s_aTemplateRenderOrder_Decal;
uint32_t Tolva_Instance_System::s_uNumberOfInstancesToRender = 0;
uint32_t Tolva_Instance_System::s_uNumberOfTessellatingInstancesToRender = 0;
uint32_t Tolva_Instance_System::s_uNumActiveAffectors = 0;
float Tolva_Instance_System::s_afActiveAffectors[kuMaxAffectors][3] = {};
// A negative value means that the game timer drives the sway; zero or more replaces the timer's
// step, so 0 holds the sway still.
float Tolva_Instance_System::s_fTestTimeSlice = -1.0f;
Tolva_Instance_StreamEntry const* Tolva_Instance_System::s_pxMappedStream = nullptr;

namespace Tolva_Instance_Update_Local
{
namespace
{
constexpr unsigned int kuInstancesSwitch = 4; // "Render.Enable.Instances"
constexpr Tolva_CPUProfileIndex kuProfile = 6;
// Squared, so the reach is 2 units, the distance at which the push in AnimateInstance, scaled by 1
// - 0.5 * r, falls to zero. Change the two together, or the force will jump at the edge.
constexpr float kfAffectorReachSq = 4.0f;
// Squared too: 40 units, measured in the zoomed and scaled distance of CullInstance, not in world
// distance.
constexpr float kfSwayDistanceSq = 1600.0f;

// Affectors registered since the last Update. The high word of the count is
// the frame's generation, so that a slot taken in one frame and filled late
// is never read as another frame's: a slot is read only when its stamp
// carries the generation it was taken in.
struct AffectorSlot
{
    // Atomic because a late RegisterAffector may still be storing here while Update reads the
    // slot.
    std::atomic<float> afPosition[3];
    // Generations count up from 0, so the initial value keeps a slot that was never filled from
    // matching.
    std::atomic<uint32_t> uStamp{0xFFFFFFFFu};
};
// The count sits in the low 32 bits, so one fetch_add hands out a slot and the generation it
// belongs to together. After three registrations in generation 5 the word is 0x0000000500000003.
std::atomic<uint64_t> g_uAffectorGenerationAndCount{0};
AffectorSlot g_axAffectorSlots[Tolva_Instance_System::kuMaxAffectors];

// Values of the frame, written by Update (and stage 1) before the chain runs.
struct FrameValues
{
    Tolva_CameraData xCameraData; // the frame's camera, copied: the main thread moves on
    Tolva_Vector_3 xCamera, xForward;
    float fZoomSq = 1.0f;
    float fWindStrength = 0.0f;
    float fStreamingDistanceSq = 0.0f;
    float fTimeSlice = 0.0f;
    bool bAnimate = false;
    uint32_t uFrame = 0;
    uint32_t uGroups = 0xFFFFFFFFu;
    Tolva_Instance_StreamEntry* pxStream = nullptr;
    uint32_t uStreamEntries = 0;
    uint32_t uPassing = 0;
};
// Update fills this while no chain is running. Stage 1 adds the time slice, the animate flag and
// the passing count, and the later stages only read it, which is why plain fields are enough.
FrameValues g_xFrame;
// Next unreserved entry of the mapped stream, counted in entries, not bytes. Stage 3 workers claim
// ranges from it.
std::atomic<uint32_t> g_uStreamWriteCounter{0};

Tolva_Task_Function* g_pxUpdateStage1 = nullptr;
Tolva_Task_Array* g_pxUpdateStage2 = nullptr;
Tolva_Task_Array* g_pxUpdateStage3 = nullptr;
Tolva_Task_Function* g_pxUpdateStage4 = nullptr;
Tolva_Task_Function* g_pxRenderStage = nullptr;
// Whether Update started the chain since the last render stage, and whether
// stage 1 went out by StartProcessingStage1 (the mode without low-priority
// threads).
bool g_bChainStarted = false;
bool g_bStage1Submitted = false;
// Whether the frame step Render released the render stage since the last
// wait: until then it has not run and is not waited for.
bool g_bRenderReleased = false;
// Set by stage 4 once the chain's counts and template priorities are final,
// cleared by Update before the next chain: the texture streamer's late
// update (a worker, while the chain may still run) reads them only then.
std::atomic<bool> g_bFrameCountsFinal{false};

// Turns a distance into an integer key without an out-of-range cast, which would be undefined in
// C++.
uint32_t SaturatingKey(float fValue)
{
    // Written as a negated comparison so that NaN gives 0 as well as zero and negative values do.
    if (!(fValue > 0.0f))
        return 0u;
    // The literal rounds to 2^32 as a float. The next float below it is 4294967040, which still
    // fits, so whatever passes the test can be cast.
    return fValue >= 4294967295.0f ? 0xFFFFFFFFu : static_cast<uint32_t>(fValue);
}

// Atomic maximum on a plain field. A failed exchange reloads uSeen, so the loop stops as soon as
// another worker has stored a value at least as high.
void RaiseToAtLeast(uint32_t& ruTarget, uint32_t uValue)
{
    std::atomic_ref<uint32_t> xTarget(ruTarget);
    uint32_t uSeen = xTarget.load(std::memory_order_relaxed);
    while (uSeen < uValue && !xTarget.compare_exchange_weak(uSeen, uValue, std::memory_order_relaxed))
    {
    }
}
constexpr uint32_t kuWarmAhead = 8;

void WarmRecord(Tolva_Instance const* pxInstance)
{
    char const* const pc = reinterpret_cast<char const*>(pxInstance);
    __builtin_prefetch(pc);
    __builtin_prefetch(pc + 64);
    // Touching the last byte also warms the final cache line of a record that does not start on a
    // line boundary.
    __builtin_prefetch(pc + sizeof(Tolva_Instance) - 1);
}

// One stream entry: the record's first 128 bytes with the up element scaled
// by the fade. The stream is written once and read by the GPU, so where the
// CPU can, the stores bypass the cache (no read for ownership of the lines).
void WriteStreamEntry(Tolva_Instance_StreamEntry& rxOut, Tolva_Instance const& rxInstance, float fFade)
{
    // The fade is applied to this copy and not to the record, so it does not build up in the
    // transform from frame to frame.
    float afEntry[32];
    std::memcpy(afEntry, &rxInstance, sizeof afEntry);
    afEntry[5] *= fFade; // transform row 1, element 1: the local up axis
#if defined(__SSE2__)
    // _mm_stream_ps requires a 16-byte aligned destination; any other address takes the plain copy
    // below. The local array has no such guarantee, hence the unaligned load.
    if ((reinterpret_cast<uintptr_t>(&rxOut) & 15u) == 0)
    {
        for (unsigned u = 0; u < 32; u += 4)
            _mm_stream_ps(&rxOut.m_afValues[u], _mm_loadu_ps(&afEntry[u]));
        return;
    }
#endif
    std::memcpy(&rxOut, afEntry, sizeof rxOut);
}
} // namespace
} // namespace Tolva_Instance_Update_Local

// The stage functions; a friend of the system for its state.
struct Tolva_Instance_Stages
{
    using System = Tolva_Instance_System;

    static void Stage1();
    static void Stage2(unsigned uStart, unsigned uCount, unsigned uTotal, void* pUser);
    // A batch's visible instances, gathered before their levels' slots are
    // taken: one atomic add per level and batch, and each run of slots
    // written by one thread.
    struct Gathered
    {
        uint32_t uCount = 0;
        // The three arrays run in parallel: the same index gives an entry, the level it goes to
        // and the capacity of that level's slice.
        System::TemplateLOD* apxLOD[System::kuStage2Batch];
        uint32_t auCapacity[System::kuStage2Batch];
        System::InstanceRender axEntry[System::kuStage2Batch];
        // The highest texture priority of the current template's run of
        // instances, raised into the template when the run ends: neighbours
        // share templates, and one atomic raise per run keeps the
        // template's line from moving between workers per instance.
        System::TemplateRender* pxPriorityTemplate = nullptr;
        uint32_t uPriority = 0;
    };
    static void RaisePriority(Gathered& rxGathered, System::TemplateRender* pxRender, uint32_t uPriority);
    static void CullInstance(uint32_t uInstance, uint32_t& ruCounted, Gathered& rxGathered);
    static void Flush(Gathered& rxGathered);
    static void AnimateInstance(uint32_t uInstance);
    static void Stage3(unsigned uStart, unsigned uCount, unsigned uTotal, void* pUser);
    static void WriteTemplate(System::TemplateRender& rxRender, uint32_t uCapacity);
    static void Stage4();
    static void RenderThread();
};

// Runs alone, before any stage 2 batch, so it may reset the counters with plain stores that the
// batches later change atomically.
void Tolva_Instance_Stages::Stage1()
{
    using namespace Tolva_Instance_Update_Local;
    System::s_uNumberOfInstancesToRender = 0;
    System::s_uNumberOfTessellatingInstancesToRender = 0;
    for (System::TemplateRender& rx : System::s_xTemplateRenders)
    {
        for (uint32_t l = 0; l < rx.m_uNumLODs; ++l)
            rx.m_axLODs[l].m_uInstanceCount = 0;
        // Stage 2 only raises priorities, so each frame has to start from zero or an old maximum
        // would stick.
        rx.m_uTexturePriority = 0;
    }
    float fStep = System::s_fTestTimeSlice >= 0.0f ? System::s_fTestTimeSlice
                                                   : Tolva_Timers::GetFrameTime() * Tolva_Timers::GetGameTimeScale();
    // The cap keeps a long frame from upsetting the sway integration: a hitch of 0.25 s advances
    // it by 0.1 s, at which step the damping term removes half of the velocity.
    g_xFrame.fTimeSlice = std::min(fStep, 0.1f);
    // With a step of almost nothing, as when the time scale is 0, stage 2 leaves the movement and
    // the lean as they were.
    g_xFrame.bAnimate = g_xFrame.fTimeSlice > 0.0001f;
    System::s_uNumActiveAffectors = std::min(System::s_uNumActiveAffectors, System::kuMaxAffectors);
    // The result is the number of entries at the front of s_xCullingResults that stage 2 has to
    // visit. With an empty array there is nowhere to write results, so the test is skipped.
    g_xFrame.uPassing = System::s_xCullingResults.empty()
                            ? 0u
                            : System::s_xBVH.TestVisibility_FillArray(System::s_xCullingResults.data(), g_xFrame.uFrame,
                                                                      g_xFrame.xCameraData);
    // Known only now, which is why stage 2's total is set here and stage 3's already in Update.
    g_pxUpdateStage2->SetTotal(g_xFrame.uPassing);
}

// Handles one range of the culling results. Entries, instance count and the running priority stay
// local to the batch, so workers meet only in Flush, in RaiseToAtLeast and in the final add.
void Tolva_Instance_Stages::Stage2(unsigned uStart, unsigned uCount, unsigned, void*)
{
    using namespace Tolva_Instance_Update_Local;
    uint32_t uCounted = 0;
    Gathered xGathered;
    for (unsigned r = uStart; r < uStart + uCount; ++r)
    {
        uint32_t const uSlot = System::s_xCullingResults[r];
        // 0xFFFFFFFF means that the leaf has nothing to draw this frame; any other value is the
        // first instance of its run.
        uint32_t const uFirst = System::s_xBVH.TestLeafVisibility(uSlot, g_xFrame.uFrame);
        if (uFirst == 0xFFFFFFFFu)
            continue;
        // A slot number packs the node and its child: slot 14 is child 2 of node 3.
        uint32_t const uRun = Tolva_QuadAABB::GetRunCount(System::s_xBVH.GetNode(uSlot / 4).auSlot[uSlot % 4]);
        // The second condition stops a run that reaches past the instance array.
        for (uint32_t i = uFirst; i < uFirst + uRun && i < System::s_xInstances.size(); ++i)
            CullInstance(i, uCounted, xGathered);
    }
    Flush(xGathered);
    // The null template closes the last run. Without this call the priority gathered for the
    // batch's final template would be lost.
    RaisePriority(xGathered, nullptr, 0);
    // One add per batch instead of one per instance. Stage 3 and stage 4 use the sum to skip their
    // work when nothing is visible.
    std::atomic_ref<uint32_t>(System::s_uNumberOfInstancesToRender).fetch_add(uCounted, std::memory_order_relaxed);
}

void Tolva_Instance_Stages::Flush(Gathered& rxGathered)
{
    // Neighbouring leaves mostly share a template: each run of entries of one
    // level takes its slots with one add.
    for (uint32_t u = 0; u < rxGathered.uCount;)
    {
        System::TemplateLOD* const pxLOD = rxGathered.apxLOD[u];
        uint32_t uEnd = u + 1;
        while (uEnd < rxGathered.uCount && rxGathered.apxLOD[uEnd] == pxLOD)
            ++uEnd;
        // With a count of 10 and a run of three, this batch owns slots 10 to 12 and the next one
        // starts at 13. The count may climb past the capacity here; WriteTemplate clamps it before
        // using it.
        uint32_t const uSlot = std::atomic_ref<uint32_t>(pxLOD->m_uInstanceCount).fetch_add(uEnd - u, std::memory_order_relaxed);
        // A hierarchy naming an instance twice must not write past the slice.
        for (uint32_t k = u; k < uEnd; ++k)
            if (uSlot + (k - u) < rxGathered.auCapacity[k])
                pxLOD->m_pxInstances[uSlot + (k - u)] = rxGathered.axEntry[k];
        u = uEnd;
    }
    // CullInstance also flushes in the middle of a batch and goes on filling the same buffer from
    // the start.
    rxGathered.uCount = 0;
}

// Works from the compact culling record and touches the full instance only when it has to sway.
// The order matters: the group and distance tests come first so that rejected instances neither
// count, animate nor raise a texture priority.
void Tolva_Instance_Stages::CullInstance(uint32_t uInstance, uint32_t& ruCounted, Gathered& rxGathered)
{
    using namespace Tolva_Instance_Update_Local;
    Tolva_Instance_MRTCulling const& rxCull = System::s_xMRTCulling[uInstance];
    // The bits of m_uFlags from kuRenderGroupShift upwards hold the group number, which selects a
    // bit of the visibility mask copied by Update.
    if (!((g_xFrame.uGroups >> (rxCull.m_uFlags >> Tolva_Instance::kuRenderGroupShift)) & 1u))
        return;
    Tolva_Vector_3 const xOffset(rxCull.m_afPosition[0] - g_xFrame.xCamera.x, rxCull.m_afPosition[1] - g_xFrame.xCamera.y,
                                 rxCull.m_afPosition[2] - g_xFrame.xCamera.z);
    float const fDistanceSq = xOffset.x * xOffset.x + xOffset.y * xOffset.y + xOffset.z * xOffset.z;
    // Squared distance as judged for drawing, with zoom and the instance's own scale applied. At
    // 60 units with fZoom 0.5 and a scale of 1 it is 3600 * 0.25 = 900, the same as an instance at
    // 30.
    float const w = fDistanceSq * g_xFrame.fZoomSq * Tolva_HalfToFloat(rxCull.m_usDistanceScale);
    if (w > rxCull.m_fDrawDistanceSq)
        return;
    float fFade = 1.0f;
    // The second condition turns fading off when the range is empty or inverted and so keeps the
    // divisor positive. The fade is linear in squared distance: start 900, end 1600 and w 1250
    // give 0.5.
    if (rxCull.m_fFadeStartSq < w && rxCull.m_fFadeStartSq < rxCull.m_fDrawDistanceSq)
        fFade = 1.0f - (w - rxCull.m_fFadeStartSq) / (rxCull.m_fDrawDistanceSq - rxCull.m_fFadeStartSq);

    uint32_t const uTemplate = rxCull.m_uFlags & Tolva_Instance::kuTemplateIndexMask;
    System::TemplateRender& rxRender = System::s_xTemplateRenders[uTemplate];
    uint32_t const uCapacity = System::s_xTemplates[uTemplate].m_uInstanceCapacity;
    // In units of 1/128, the scale of ConvertDistance, so that it compares directly with the level
    // keys: 10 units give 1280.
    uint32_t const uKey = SaturatingKey(std::sqrt(w) * 128.0f);
    for (uint32_t l = 0; l < rxRender.m_uNumLODs; ++l)
    {
        System::TemplateLOD& rxLOD = rxRender.m_axLODs[l];
        // The first level whose key lies beyond the distance wins, so keys must rise from level to
        // level. With keys 1280 and 5120, 20 units (2560) picks level 1. Past the last key no
        // entry is made, though the instance still counts as visible.
        if (uKey >= rxLOD.m_uKey)
            continue;
        // A batch is measured in leaves, and their runs can hold more instances than the buffer
        // does.
        if (rxGathered.uCount == System::kuStage2Batch)
            Flush(rxGathered);
        rxGathered.apxLOD[rxGathered.uCount] = &rxLOD;
        rxGathered.auCapacity[rxGathered.uCount] = uCapacity;
        // The entry's sort key is the unscaled squared distance, unlike uKey, which only chooses
        // the level.
        rxGathered.axEntry[rxGathered.uCount++] = {uInstance, SaturatingKey(fDistanceSq), fFade};
        break;
    }
    // Has to happen in this stage, because stage 3 copies the record into the stream and would
    // otherwise send the previous lean.
    if (g_xFrame.bAnimate && w < kfSwayDistanceSq && (rxCull.m_uTemplateFlags & Tolva_Instance_Template::kuFlag_Sway))
        AnimateInstance(uInstance);
    ++ruCounted;

    // Clamped before squaring: a bias larger than the distance would otherwise come out as a
    // positive distance again.
    float const t = std::max(0.0f, std::sqrt(w) - Tolva_HalfToFloat(rxCull.m_usTextureDistanceBias));
    float t2 = t * t;
    // Dividing the square by 10000 divides the distance by 100, so 500 units are judged as 5.
    if (rxCull.m_uTemplateFlags & Tolva_Instance_Template::kuFlag_TexturePriorityHundredth)
        t2 /= 10000.0f;
    if (t2 < g_xFrame.fStreamingDistanceSq)
    {
        // Used almost at the camera, where direction means little. It equals the formula's peak
        // for a unit forward vector: 1 * (1 + 1) * 10000.
        float fPriority = 20000.0f;
        if (t2 >= 0.0001f)
        {
            float const fLength = std::sqrt(fDistanceSq);
            float const fFacing = fLength > 0.0f ? (xOffset.x * g_xFrame.xForward.x + xOffset.y * g_xFrame.xForward.y +
                                                    xOffset.z * g_xFrame.xForward.z) / fLength
                                                 : 0.0f;
            // Nearness times facing. Halfway through the squared range and straight ahead gives
            // 0.5 * 2 * 10000 = 10000; directly behind the camera gives 0.
            fPriority = std::max(0.0f, (1.0f - t2 / g_xFrame.fStreamingDistanceSq) * std::max(0.0f, fFacing + 1.0f)) * 10000.0f;
        }
        RaisePriority(rxGathered, &rxRender, static_cast<uint32_t>(fPriority));
    }
}

// Keeps a local maximum while the template stays the same. A different template, or null, first
// raises the finished run into its template and then starts a new run. A template may come back
// later in the batch without harm, since raising only takes the maximum.
void Tolva_Instance_Stages::RaisePriority(Gathered& rxGathered, System::TemplateRender* pxRender, uint32_t uPriority)
{
    using namespace Tolva_Instance_Update_Local;
    if (pxRender == rxGathered.pxPriorityTemplate)
    {
        rxGathered.uPriority = std::max(rxGathered.uPriority, uPriority);
        return;
    }
    if (rxGathered.pxPriorityTemplate)
        RaiseToAtLeast(rxGathered.pxPriorityTemplate->m_uTexturePriority, rxGathered.uPriority);
    rxGathered.pxPriorityTemplate = pxRender;
    rxGathered.uPriority = uPriority;
}

// Moves one instance's displacement as a damped spring and stores the resulting lean as a
// quaternion in the record. Displacement and velocity persist in s_xInstanceMovement, so an
// instance culled for a while resumes from where it stopped.
void Tolva_Instance_Stages::AnimateInstance(uint32_t uInstance)
{
    using namespace Tolva_Instance_Update_Local;
    Tolva_Instance& rxInstance = System::s_xInstances[uInstance];
    Tolva_Instance_Template const& rxTemplate = System::s_xTemplates[rxInstance.GetTemplateIndex()];
    // The global wind force is not supplied yet: only affectors push.
    Tolva_Vector_3 xForce(0.0f, 0.0f, 0.0f);
    if (rxTemplate.m_uFlags & Tolva_Instance_Template::kuFlag_Affected)
        for (uint32_t a = 0; a < System::s_uNumActiveAffectors; ++a)
        {
            Tolva_Vector_3 const d(rxInstance.m_afPosition[0] - System::s_afActiveAffectors[a][0],
                                   rxInstance.m_afPosition[1] - System::s_afActiveAffectors[a][1],
                                   rxInstance.m_afPosition[2] - System::s_afActiveAffectors[a][2]);
            float const fLengthSq = d.x * d.x + d.y * d.y + d.z * d.z;
            if (fLengthSq >= kfAffectorReachSq)
                continue;
            // The tiny addend avoids a division by zero when an affector stands exactly on the
            // instance; d is then zero and so is the push.
            float const r = std::sqrt(fLengthSq) + 1e-27f;
            // Dividing by r normalises d, leaving a push of 10 at the centre that fades linearly:
            // 5 at one unit, 0 at two. Pushes of several affectors add up.
            xForce = xForce + d * ((1.0f - 0.5f * r) * 10.0f / r);
        }
    xForce = xForce * rxTemplate.m_fSwayResponse;
    // Six floats per instance, displacement then velocity. The index is widened first so that the
    // product cannot wrap in 32 bits.
    float* const pfMove = &System::s_xInstanceMovement[size_t{uInstance} * 6];
    Tolva_Vector_3 x(pfMove[0], pfMove[1], pfMove[2]), v(pfMove[3], pfMove[4], pfMove[5]);
    float const fDisplacement = std::sqrt(x.x * x.x + x.y * x.y + x.z * x.z);
    float const dt = g_xFrame.fTimeSlice;
    // The pull back grows with the square of the displacement: 0.5 at 0.1 units, 2 at 0.2.
    // Velocity is updated before position, and position uses the new velocity, which keeps the
    // spring steadier than using the old one.
    v = v + (xForce - x * (50.0f * fDisplacement) - v * 5.0f) * dt;
    x = x + v * dt;
    pfMove[0] = x.x, pfMove[1] = x.y, pfMove[2] = x.z, pfMove[3] = v.x, pfMove[4] = v.y, pfMove[5] = v.z;

    Tolva_Vector_3 const xUp(rxInstance.m_afTransform[0][1], rxInstance.m_afTransform[1][1], rxInstance.m_afTransform[2][1]);
    // Without displacement the two directions coincide and there is no lean. The up axis keeps its
    // scale here, so a copy scaled larger leans less for the same displacement.
    Tolva_Vector_3 a = -xUp, b = x - xUp;
    auto Normalise = [](Tolva_Vector_3& rx) {
        float const fLength = std::sqrt(rx.x * rx.x + rx.y * rx.y + rx.z * rx.z);
        if (fLength > 0.0f)
            rx = rx / fLength;
    };
    Normalise(a);
    Normalise(b);
    Tolva_Quat const q = Tolva_Quat::RotationFromAToB(a, b);
    // The quaternion fills the spare fourth elements of the three transform rows and of the
    // position, so code that reads those must use only their first three elements as geometry.
    rxInstance.m_afTransform[0][3] = q.x;
    rxInstance.m_afTransform[1][3] = q.y;
    rxInstance.m_afTransform[2][3] = q.z;
    rxInstance.m_afPosition[3] = q.w;
}

// The range counts templates. Each template belongs to one batch, so WriteTemplate can change its
// level counts without atomics.
void Tolva_Instance_Stages::Stage3(unsigned uStart, unsigned uCount, unsigned, void*)
{
    if (System::s_uNumberOfInstancesToRender == 0)
        return;
    for (unsigned t = uStart; t < uStart + uCount; ++t)
        WriteTemplate(System::s_xTemplateRenders[t], System::s_xTemplates[t].m_uInstanceCapacity);
#if defined(__SSE2__)
    // Bypassing stores are ordered by a fence, not by the task's completion.
    _mm_sfence();
#endif
}

// Reserves one block of the stream for all levels of the template, so a template is drawn with all
// its levels or not at all.
void Tolva_Instance_Stages::WriteTemplate(System::TemplateRender& rxRender, uint32_t uCapacity)
{
    using namespace Tolva_Instance_Update_Local;
    uint32_t uReserve = 0;
    for (uint32_t l = 0; l < rxRender.m_uNumLODs; ++l)
    {
        System::TemplateLOD& rxLOD = rxRender.m_axLODs[l];
        // Flush counts entries that it did not store when a slice was full; the clamp brings the
        // count back to what was written.
        rxLOD.m_uInstanceCount = std::min(rxLOD.m_uInstanceCount, uCapacity);
        // Nearest first, which lets stage 4 read the closest key from entry 0. The tie on the
        // instance index makes the order independent of which worker appended first.
        std::sort(rxLOD.m_pxInstances, rxLOD.m_pxInstances + rxLOD.m_uInstanceCount,
                  [](System::InstanceRender const& a, System::InstanceRender const& b) {
                      return a.m_uKey != b.m_uKey ? a.m_uKey < b.m_uKey : a.m_uInstance < b.m_uInstance;
                  });
        // Each run is rounded up to an even number of entries, 5 to 6 for example, so every run
        // starts at an even offset. An empty level reserves nothing.
        uReserve += (rxLOD.m_uInstanceCount + 1) & ~1u;
    }
    if (uReserve == 0)
        return;
    // Only distinct ranges are needed here, so relaxed order is enough. The counter is not wound
    // back when a block does not fit, so the blocks reserved after it do not fit either.
    uint32_t uOffset = g_uStreamWriteCounter.fetch_add(uReserve, std::memory_order_relaxed);
    // Runs that do not fit the mapped stream are not drawn.
    if (!g_xFrame.pxStream || uint64_t{uOffset} + uReserve > g_xFrame.uStreamEntries)
    {
        // Zero counts make stage 4 and SetTexturePriorities pass over these levels.
        for (uint32_t l = 0; l < rxRender.m_uNumLODs; ++l)
            rxRender.m_axLODs[l].m_uInstanceCount = 0;
        return;
    }
    for (uint32_t l = 0; l < rxRender.m_uNumLODs; ++l)
    {
        System::TemplateLOD& rxLOD = rxRender.m_axLODs[l];
        rxLOD.m_uStreamOffset = uOffset;
        uint32_t const uCount = rxLOD.m_uInstanceCount;
        for (uint32_t e = 0; e < uCount; ++e)
        {
            // Warm the records a few entries ahead: the sorted list visits
            // them out of memory order.
            if (e + kuWarmAhead < uCount)
                WarmRecord(&System::s_xInstances[rxLOD.m_pxInstances[e + kuWarmAhead].m_uInstance]);
            System::InstanceRender const& rxEntry = rxLOD.m_pxInstances[e];
            Tolva_Instance& rxInstance = System::s_xInstances[rxEntry.m_uInstance];
            // Most fades repeat from frame to frame: storing only a change
            // keeps the record's line clean.
            if (rxInstance.m_fFade != rxEntry.m_fFade)
                rxInstance.m_fFade = rxEntry.m_fFade;
            WriteStreamEntry(g_xFrame.pxStream[uOffset + e], rxInstance, rxEntry.m_fFade);
        }
        // Has to round exactly as the reservation did, or the levels would run into each other or
        // into the next template's block. The padding entry is not written.
        uOffset += (rxLOD.m_uInstanceCount + 1) & ~1u;
    }
}

void Tolva_Instance_Stages::Stage4()
{
    // Has to follow the last stream write of stage 3 and precede the render stage, hence its place
    // at the head of this task.
    System::Platform_UnmapInstanceStream();
    // Stage 3 wrote the last counts: the streamer may read them from here on.
    Tolva_Instance_Update_Local::g_bFrameCountsFinal.store(true, std::memory_order_release);
    // Update has already emptied the lists, so leaving here means that there are no draws.
    if (System::s_uNumberOfInstancesToRender == 0)
        return;
    // The first range value counts the opaque templates at the front of the array; the second and
    // third, used below, give the first decal template and the number of decals.
    uint32_t const uOpaque = System::s_auTemplateRanges[0];
    for (uint32_t t = 0; t < uOpaque; ++t)
    {
        System::TemplateRender const& rxRender = System::s_xTemplateRenders[t];
        for (uint32_t l = 0; l < rxRender.m_uNumLODs; ++l)
        {
            System::TemplateLOD const& rxLOD = rxRender.m_axLODs[l];
            if (rxLOD.m_uInstanceCount == 0)
                continue;
            for (uint32_t p = rxLOD.m_uFirstPacket; p < rxLOD.m_uFirstPacket + rxLOD.m_uNumPackets; ++p)
            {
                Tolva_Instance_RenderMeshPacket const& rxPacket = System::s_xPackets[p];
                // One entry per packet, all sharing the level's stream range. Entry 0 exists
                // because empty levels were skipped, and it is the nearest after stage 3's sort.
                System::s_aTemplateRenderOrder_Opaque_Opt.push_back(
                    {&rxPacket, Tolva_MaterialResponse_System::GetMaterialByHashID(rxPacket.m_uMaterialHash, true), rxLOD.m_uLightmapHash,
                     rxLOD.m_uStreamOffset, p, rxLOD.m_uInstanceCount, rxLOD.m_pxInstances[0].m_uKey, rxLOD.m_bSway});
            }
        }
    }
    std::sort(System::s_aTemplateRenderOrder_Opaque_Opt.begin(), System::s_aTemplateRenderOrder_Opaque_Opt.end(),
              [](System::InstanceMeshRenderInfo const& a, System::InstanceMeshRenderInfo const& b) {
                  // Entries with the same material end up together, nearest first within it.
                  // std::less gives unrelated pointers a total order, which a bare < does not
                  // promise.
                  if (a.m_pxMaterial != b.m_pxMaterial)
                      return std::less<>()(a.m_pxMaterial, b.m_pxMaterial);
                  return a.m_uClosestKey < b.m_uClosestKey;
              });
    uint32_t const uFirstDecal = System::s_auTemplateRanges[1];
    for (uint32_t t = uFirstDecal; t < uFirstDecal + System::s_auTemplateRanges[2]; ++t)
    {
        System::TemplateRender const& rxRender = System::s_xTemplateRenders[t];
        for (uint32_t l = 0; l < rxRender.m_uNumLODs; ++l)
            if (rxRender.m_axLODs[l].m_uInstanceCount)
                System::s_aTemplateRenderOrder_Decal.push_back(&rxRender.m_axLODs[l]);
    }
    std::sort(System::s_aTemplateRenderOrder_Decal.begin(), System::s_aTemplateRenderOrder_Decal.end(),
              [](System::TemplateLOD const* a, System::TemplateLOD const* b) {
                  return a->m_pxInstances[0].m_uKey < b->m_pxInstances[0].m_uKey;
              });
}

void Tolva_Instance_Stages::RenderThread()
{
    // When there is nothing to draw, a foliage prepass still gets its clear.
    if (System::s_uNumberOfInstancesToRender > 0 && System::s_auTemplateRanges[0] > 0)
    {
        System::Platform_RenderNormal();
        System::Platform_RenderDecals();
    }
    else if (System::UseFoliagePrepass())
        System::Platform_RenderClear();
}

namespace Tolva_Instance_Update_Local
{
namespace
{
void Stage1Function()
{
    Tolva_Instance_Stages::Stage1();
}
void Stage4Function()
{
    Tolva_Instance_Stages::Stage4();
}
void RenderFunction()
{
    Tolva_Instance_Stages::RenderThread();
}
} // namespace
} // namespace Tolva_Instance_Update_Local

// Starts by destroying the old tasks, so it can be called again. Both array tasks begin with a
// total of 0 and get the real one every frame.
void Tolva_Instance_System::CreateTasks()
{
    using namespace Tolva_Instance_Update_Local;
    DestroyTasks();
    g_pxUpdateStage1 = new Tolva_Task_Function(kuProfile, &Stage1Function);
    g_pxUpdateStage2 = new Tolva_Task_Array(kuProfile, 0, kuStage2Batch, &Tolva_Instance_Stages::Stage2, nullptr);
    g_pxUpdateStage3 = new Tolva_Task_Array(kuProfile, 0, kuStage3Batch, &Tolva_Instance_Stages::Stage3, nullptr);
    g_pxUpdateStage4 = new Tolva_Task_Function(kuProfile, &Stage4Function);
    g_pxRenderStage = new Tolva_Task_Function(kuProfile, &RenderFunction);
}

void Tolva_Instance_System::DestroyTasks()
{
    using namespace Tolva_Instance_Update_Local;
    // The tasks link to one another and must have finished before the first is deleted. The null
    // pointers left behind make Update and Render return early until CreateTasks runs again.
    WaitForFrameWork();
    delete g_pxUpdateStage1;
    delete g_pxUpdateStage2;
    delete g_pxUpdateStage3;
    delete g_pxUpdateStage4;
    delete g_pxRenderStage;
    g_pxUpdateStage1 = nullptr;
    g_pxUpdateStage2 = nullptr;
    g_pxUpdateStage3 = nullptr;
    g_pxUpdateStage4 = nullptr;
    g_pxRenderStage = nullptr;
}

void Tolva_Instance_System::WaitForFrameWork()
{
    using namespace Tolva_Instance_Update_Local;
    for (Tolva_Task* pxTask : {static_cast<Tolva_Task*>(g_pxUpdateStage1), static_cast<Tolva_Task*>(g_pxUpdateStage2),
                               static_cast<Tolva_Task*>(g_pxUpdateStage3), static_cast<Tolva_Task*>(g_pxUpdateStage4)})
        if (pxTask)
            pxTask->YieldUntilTaskFinished(true);
    if (g_pxRenderStage && g_bRenderReleased)
        g_pxRenderStage->YieldUntilTaskFinished(true);
    g_bRenderReleased = false;
}

// Uses plain and relaxed stores throughout, so no chain may be running when it is called.
void Tolva_Instance_System::ResetFrameState()
{
    using namespace Tolva_Instance_Update_Local;
    g_bChainStarted = false;
    g_bStage1Submitted = false;
    g_bRenderReleased = false;
    g_bFrameCountsFinal.store(false, std::memory_order_relaxed);
    s_uNumActiveAffectors = 0;
    uint64_t const uWord = g_uAffectorGenerationAndCount.load(std::memory_order_relaxed);
    // The generation moves on instead of returning to 0; otherwise stamps left in the slots could
    // match a later frame and bring back old positions.
    g_uAffectorGenerationAndCount.store(((uWord >> 32) + 1) << 32, std::memory_order_relaxed);
    g_xFrame = FrameValues{};
    s_pxMappedStream = nullptr;
}

// Can be called from several threads at once, since each call gets a slot of its own. Its position
// takes effect at the next Update.
void Tolva_Instance_System::RegisterAffector(const Tolva_Vector_3& xPosition, float)
{
    using namespace Tolva_Instance_Update_Local;
    uint64_t const uWord = g_uAffectorGenerationAndCount.fetch_add(1, std::memory_order_relaxed);
    uint32_t const uSlot = static_cast<uint32_t>(uWord);
    // Further affectors are dropped, although the count has already grown; Update limits it again
    // when it reads.
    if (uSlot >= kuMaxAffectors)
        return;
    AffectorSlot& rxSlot = g_axAffectorSlots[uSlot];
    rxSlot.afPosition[0].store(xPosition.x, std::memory_order_relaxed);
    rxSlot.afPosition[1].store(xPosition.y, std::memory_order_relaxed);
    rxSlot.afPosition[2].store(xPosition.z, std::memory_order_relaxed);
    // Stored last and with release order: when Update sees this stamp with acquire order, it also
    // sees the three positions.
    rxSlot.uStamp.store(static_cast<uint32_t>(uWord >> 32), std::memory_order_release);
}

// Leaves a slot taken but unstamped, the state Update meets when a registering thread has not
// finished; Update skips it.
void Tolva_Instance_System::TakeAffectorSlotUnfilled()
{
    Tolva_Instance_Update_Local::g_uAffectorGenerationAndCount.fetch_add(1, std::memory_order_relaxed);
}

Tolva_Vector_3 Tolva_Instance_System::GetActiveAffector(uint32_t uIndex)
{
    if (uIndex >= s_uNumActiveAffectors)
        return Tolva_Vector_3();
    return Tolva_Vector_3(s_afActiveAffectors[uIndex][0], s_afActiveAffectors[uIndex][1], s_afActiveAffectors[uIndex][2]);
}

void Tolva_Instance_System::SetRenderGroupVisibility(uint32_t uGroup, bool bVisible)
{
    // The group number wraps at 32, so 33 addresses group 1.
    uint32_t const uBit = 1u << (uGroup & 31u);
    uint32_t const uOld = bVisible ? s_uVisibleRenderGroups.fetch_or(uBit, std::memory_order_relaxed)
                                   : s_uVisibleRenderGroups.fetch_and(~uBit, std::memory_order_relaxed);
    // The atomic operation returns the mask as it was before, so of several callers setting the
    // same bit only the one that changed it asks for new shadows. The instance chain picks up the
    // new mask at the next Update.
    if (((uOld & uBit) != 0) != bVisible)
        Tolva_CSM::RegenerateLevelSizedLastMap();
}

void Tolva_Instance_System::SetAllRenderGroupVisibility(uint32_t uMask)
{
    if (s_uVisibleRenderGroups.exchange(uMask, std::memory_order_relaxed) != uMask)
        Tolva_CSM::RegenerateLevelSizedLastMap();
}

void Tolva_Instance_System::SetTexturePriorities()
{
    // Nothing until stage 4 of the chain has begun: before that the counts
    // and priorities are still being written.
    if (!Tolva_Instance_Update_Local::g_bFrameCountsFinal.load(std::memory_order_acquire) || s_uNumberOfInstancesToRender == 0)
        return;
    // The acquire load above pairs with stage 4's release store, so the plain counts and
    // priorities can be read here. Materials of levels without visible instances are not touched.
    for (TemplateRender const& rxRender : s_xTemplateRenders)
        for (uint32_t l = 0; l < rxRender.m_uNumLODs; ++l)
        {
            TemplateLOD const& rxLOD = rxRender.m_axLODs[l];
            if (rxLOD.m_uInstanceCount == 0)
                continue;
            for (uint32_t p = rxLOD.m_uFirstPacket; p < rxLOD.m_uFirstPacket + rxLOD.m_uNumPackets; ++p)
                Tolva_Texture_Streaming_System::SetMaterialTexturePriority(s_xPackets[p].m_uMaterialHash, rxRender.m_uTexturePriority, true);
        }
}

bool Tolva_Instance_System::HandleMessage(Tolva_Message const* pxMessage)
{
    // A payload too short is reported and taken without effect.
    if (!Tolva_Network_MessageTable::HasPayload(pxMessage, 4))
        return true;
    // Word 0 of the payload replaces the whole visibility mask, one bit per group.
    SetAllRenderGroupVisibility(Tolva_Network_MessageTable::Word(pxMessage, 0));
    return true;
}

// Must keep the scale used for uKey in CullInstance. Distances from 33554432 units, 2^32 / 128,
// saturate.
uint32_t Tolva_Instance_System::ConvertDistance(float fDistance)
{
    return Tolva_Instance_Update_Local::SaturatingKey(fDistance * 128.0f);
}

// Repeats the distance of CullInstance with the camera that Update last copied, so the result can
// be compared with level keys. An index out of range counts as farthest.
uint32_t Tolva_Instance_System::GetDistanceForInstance(uint32_t uInstance)
{
    using namespace Tolva_Instance_Update_Local;
    if (uInstance >= s_xMRTCulling.size())
        return 0xFFFFFFFFu;
    Tolva_Instance_MRTCulling const& rxCull = s_xMRTCulling[uInstance];
    Tolva_Vector_3 const xOffset(rxCull.m_afPosition[0] - g_xFrame.xCamera.x, rxCull.m_afPosition[1] - g_xFrame.xCamera.y,
                                 rxCull.m_afPosition[2] - g_xFrame.xCamera.z);
    float const fScaled = g_xFrame.fZoomSq * xOffset.MagnitudeSqd() * Tolva_HalfToFloat(rxCull.m_usDistanceScale);
    return ConvertDistance(std::sqrt(fScaled));
}

// Computes the fade of a single instance from the current camera, without using the chain's data.
// It is 1 up to the fade start and 0 from the draw distance on.
float Tolva_Instance_System::GetStaticInstanceDistanceScale(const Tolva_Instance& rxInstance)
{
    uint32_t const uTemplate = rxInstance.GetTemplateIndex();
    if (uTemplate >= s_xTemplates.size())
        return 1.0f;
    Tolva_Instance_Template const& rxTemplate = s_xTemplates[uTemplate];
    float const fFadeStart = rxTemplate.m_fFadeStartDistance;
    float const fDraw = rxTemplate.m_fDrawDistance;
    // Without a fade range the instance counts as fully visible; the test also keeps the division
    // at the end from having a zero divisor.
    if (!(fDraw > fFadeStart))
        return 1.0f;
    // The largest axis scale: a larger copy counts as nearer.
    float fLargestSq = 0.0f;
    for (int iColumn = 0; iColumn < 3; ++iColumn)
    {
        float fSq = 0.0f;
        // Each column is a scaled axis, so the sum of its squares is that axis's squared scale.
        for (int iRow = 0; iRow < 3; ++iRow)
            fSq += rxInstance.m_afTransform[iRow][iColumn] * rxInstance.m_afTransform[iRow][iColumn];
        fLargestSq = std::max(fLargestSq, fSq);
    }
    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    Tolva_Vector_3 const xOffset(rxInstance.m_afPosition[0] - rxCamera.m_xPosition.x,
                                 rxInstance.m_afPosition[1] - rxCamera.m_xPosition.y,
                                 rxInstance.m_afPosition[2] - rxCamera.m_xPosition.z);
    float const fMultiplier = Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier;
    float const fZoom = fMultiplier > 0.0f ? rxCamera.m_fZoomFactor / fMultiplier : rxCamera.m_fZoomFactor;
    // A copy scaled by 2 has a largest square of 4, which gives 0.25 and a root of 0.5, so at 80
    // units it is judged as at 40. A zero transform keeps its plain distance.
    float const fDistanceScale = fLargestSq > 0.0f ? 1.0f / fLargestSq : 1.0f;
    float const fDistance = std::sqrt(xOffset.MagnitudeSqd()) * fZoom * std::sqrt(fDistanceScale);
    // With a fade start of 30 and a draw distance of 50, 40 units give 0.5.
    return std::clamp(1.0f - (fDistance - fFadeStart) / (fDraw - fFadeStart), 0.0f, 1.0f);
}

// Splits the opaque list into two halves, the second taking the odd entry: 7 entries give 3 from 0
// and 4 from 3. Runs beyond the second are empty.
void Tolva_Instance_System::GetDrawListRun(uint32_t uRun, uint32_t& ruFirst, uint32_t& ruCount)
{
    uint32_t const uEntries = static_cast<uint32_t>(s_aTemplateRenderOrder_Opaque_Opt.size());
    ruFirst = uRun == 0 ? 0u : uEntries / 2;
    ruCount = uRun == 0 ? uEntries / 2 : (uRun == 1 ? uEntries - uEntries / 2 : 0u);
}

void Tolva_Instance_System::Update()
{
    using namespace Tolva_Instance_Update_Local;
    // Must come first: everything below rewrites data that the previous chain's workers read.
    WaitForFrameWork();
    // The last chain's priorities have been handed out (the streamer's late
    // update is waited for by the environment's End_Render, before this).
    g_bFrameCountsFinal.store(false, std::memory_order_relaxed);
    YieldClearCSMRenderQueues();
    s_aTemplateRenderOrder_Opaque.clear();
    s_aTemplateRenderOrder_Opaque_Opt.clear();
    s_aTemplateRenderOrder_Decal.clear();

    // Affectors: every published slot of the closing generation.
    uint64_t const uWord = g_uAffectorGenerationAndCount.load(std::memory_order_relaxed);
    // Closes the generation and opens the next with a count of 0. The count and generation come
    // from the exchange's result, so a registration that slips in after the load is still
    // included.
    uint64_t const uTaken = g_uAffectorGenerationAndCount.exchange(((uWord >> 32) + 1) << 32, std::memory_order_acq_rel);
    uint32_t const uGeneration = static_cast<uint32_t>(uTaken >> 32);
    uint32_t const uCount = std::min(static_cast<uint32_t>(uTaken), kuMaxAffectors);
    s_uNumActiveAffectors = 0;
    for (uint32_t u = 0; u < uCount; ++u)
    {
        AffectorSlot& rxSlot = g_axAffectorSlots[u];
        // A slot whose owner has not stamped it yet is left out. When that owner finishes late it
        // stamps the closed generation, so the next frame ignores it as well.
        if (rxSlot.uStamp.load(std::memory_order_acquire) != uGeneration)
            continue;
        for (uint32_t c = 0; c < 3; ++c)
            s_afActiveAffectors[s_uNumActiveAffectors][c] = rxSlot.afPosition[c].load(std::memory_order_relaxed);
        ++s_uNumActiveAffectors;
    }

    // Cleared before the early return, so that StartProcessingStage1 does nothing and Render runs
    // its stage without waiting for a chain.
    g_bChainStarted = false;
    if (s_xInstances.empty() || s_xTemplateRenders.empty() || !Tolva_Render::IsSystemEnabled(kuInstancesSwitch) || !g_pxUpdateStage1)
        return;
    Platform_MainThreadPreUpdate();

    Tolva_FrameRenderData const& rxFrame = Tolva_Render::GetFrameRenderData();
    g_xFrame.xCameraData = rxFrame.m_xCamera;
    g_xFrame.xCamera = rxFrame.m_xCamera.m_xPosition;
    rxFrame.m_xCamera.GetForwardVector(g_xFrame.xForward, false);
    float const fLODMultiplier = Tolva_GraphicsOptions::s_xCurrentOptions.m_fLODMultiplier;
    // A higher multiplier makes everything count as nearer: with a zoom of 1 and a multiplier of
    // 2, an instance at 100 units is judged as at 50.
    float const fZoom = rxFrame.m_xCamera.m_fZoomFactor / (fLODMultiplier > 0.0f ? fLODMultiplier : 1.0f);
    g_xFrame.fZoomSq = fZoom * fZoom;
    g_xFrame.fWindStrength = 0.0f;
    float const fStreaming = Tolva_Texture_Streaming_System::GetLoadingDistance();
    g_xFrame.fStreamingDistanceSq = fStreaming * fStreaming;
    g_xFrame.uFrame = rxFrame.m_uFrameNumber;
    g_xFrame.uGroups = GetVisibleRenderGroups();
    uint32_t uEntries = 0;
    g_xFrame.pxStream = static_cast<Tolva_Instance_StreamEntry*>(Platform_MapInstanceStream(uEntries));
    // Without a mapped stream the chain still runs, but WriteTemplate sets every count to zero
    // before anything is written.
    g_xFrame.uStreamEntries = g_xFrame.pxStream ? uEntries : 0u;
    s_pxMappedStream = g_xFrame.pxStream;
    g_uStreamWriteCounter.store(0, std::memory_order_relaxed);

    unsigned const uThreads = Tolva_Render::UseNewLowPriorityThread() ? TOLVA_TASK_THREADS_LOW_PRIORITY : TOLVA_TASK_THREADS_NORMAL;
    for (Tolva_Task* pxTask : {static_cast<Tolva_Task*>(g_pxUpdateStage1), static_cast<Tolva_Task*>(g_pxUpdateStage2),
                               static_cast<Tolva_Task*>(g_pxUpdateStage3), static_cast<Tolva_Task*>(g_pxUpdateStage4),
                               static_cast<Tolva_Task*>(g_pxRenderStage)})
        pxTask->SetThreadMode(uThreads);
    g_pxUpdateStage3->SetTotal(static_cast<unsigned>(s_xTemplateRenders.size()));
    // Stage 2 follows stage 1 (no flag to wait on); stage 3 publishes
    // stage 2's count before it starts.
    g_pxUpdateStage1->SetFollowUpTask(g_pxUpdateStage2);
    g_pxUpdateStage2->SetFollowUpTask(g_pxUpdateStage3);
    g_pxUpdateStage3->SetFollowUpTask(g_pxUpdateStage4);
    g_pxUpdateStage4->SetFollowUpTask(g_pxRenderStage);
    g_bChainStarted = true;
    if (Tolva_Render::UseNewLowPriorityThread())
    {
        // The render stage waits for stage 4 and for the frame step Render.
        g_pxRenderStage->SetCountedSubmission(1);
        Tolva_Task_System::SubmitTask(g_pxUpdateStage1);
    }
    else
    {
        // Stage 2 waits for stage 1 and for StartProcessingAfterStage1.
        g_pxUpdateStage2->SetCountedSubmission(1);
        // Render returns early in this mode, so the render stage must not wait for a submission
        // from it.
        g_pxRenderStage->SetCountedSubmission(0);
    }
}

void Tolva_Instance_System::StartProcessingStage1()
{
    using namespace Tolva_Instance_Update_Local;
    // Submits at most once per Update, and not at all when Update skipped the chain. In
    // low-priority mode stage 1 has already been submitted.
    if (!g_bChainStarted || g_bStage1Submitted || Tolva_Render::UseNewLowPriorityThread())
        return;
    g_bStage1Submitted = true;
    Tolva_Task_System::SubmitTask(g_pxUpdateStage1);
}

void Tolva_Instance_System::StartProcessingAfterStage1()
{
    using namespace Tolva_Instance_Update_Local;
    if (!g_bStage1Submitted || Tolva_Render::UseNewLowPriorityThread())
        return;
    // Supplies the extra submission that stage 2 waits for, so calling this before stage 1 has
    // finished is fine; stage 2 starts when both have happened.
    Tolva_Task_System::SubmitTask(g_pxUpdateStage2);
}

void Tolva_Instance_System::Render()
{
    using namespace Tolva_Instance_Update_Local;
    if (!g_pxRenderStage || !Tolva_Render::UseNewLowPriorityThread())
        return;
    // Without a chain there is no stage 4 to start the render stage, so the extra count is removed
    // and the submission below is enough to run it.
    if (!g_bChainStarted)
        g_pxRenderStage->SetCountedSubmission(0);
    // Set before the submission, so that WaitForFrameWork now includes the render stage.
    g_bRenderReleased = true;
    Tolva_Task_System::SubmitTask(g_pxRenderStage);
}

void Tolva_Instance_System::FinishedRendering()
{
    using namespace Tolva_Instance_Update_Local;
    // The flags may be cleared only after the tasks have finished. Until the next Update, the two
    // start functions then do nothing.
    WaitForFrameWork();
    g_bStage1Submitted = false;
    g_bChainStarted = false;
}
