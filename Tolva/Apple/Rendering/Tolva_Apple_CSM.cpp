// This platform's half of Tolva_CSM: the cascade depth targets and the
// recording of each cascade's shadow draws into its own command buffer (see
// Tolva_RUVO_CSM.h).
#include "Tolva/Apple/Rendering/Tolva_RUVO_CSM.h"

#include <algorithm>
#include <cstdio>

#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Renderers/Geometry/Tolva_RUVO_Environment_Renderer.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Shadows.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_SurfaceCreateInfo.h"
#include "Tolva/Independent/Rendering/Tolva_GraphicsOptions.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

namespace Tolva_Apple_CSM_Local
{
namespace
{
constexpr unsigned int kuMaps = Tolva_CSM::s_uNumMaps;
// Index of the last cascade, which can use the level-sized map. It also serves as the count of the
// cascades before it, as in CreateTargets.
constexpr unsigned int kuLast = kuMaps - 1;
constexpr unsigned int kuFramesToGenerateLevelSizedMap = 2;
// Indexed by cascade. Raising the map count without adding a name here would leave a null name for
// BeginRecording.
char const* const kaszBufferNames[kuMaps] = {"CSM0", "CSM1", "CSM2", "CSM-LEVEL-SIZED"};

// One cascade's state between its recording in Platform_CreateShadowMaps and its submission. Each
// instance task works on its own row, so the cascades do not share a buffer.
struct RenderData
{
    // A copy, because the instance work runs later in a task and is handed this address rather
    // than the live matrix.
    Tolva_AMatrix4x4 m_xMatrix;
    // Non-null means the buffer has been begun and not yet handed over; EndRow puts it back to
    // null. The row does not own the buffer.
    mtl::CommandBuffer* m_pxBuffer = nullptr;
};

// There is a place for each cascade, but CreateTargets fills all except the last. That one is made
// in Platform_CreateShadowMaps when the level-sized map is not in use.
Tolva_RUVO_DepthStencilTarget g_axCSMShadowBuffer[kuMaps];
Tolva_RUVO_DepthStencilTarget g_xLevelSizeCSMDepthBuffer;
RenderData g_pxCSMRenderData[kuMaps];
// Raised whenever the targets are made again and lowered by the first
// Tolva_RUVO_CSM_GetShadowMapChanged call that reads it.
bool g_bCSMMapsChanged = false;
// The cascades' instance work, chained after the instance stream task.
Tolva_Task_Array* g_xCSMInstanceTaskArray = nullptr;
Tolva_Task_Function* g_xCSMSubmitCSMAndClearTask = nullptr;

// Handles cascades uStart up to, but not including, uStart + uCount: a start of 2 and a count of 1
// means cascade 2 alone.
void RenderInstancesBatch(unsigned uStart, unsigned uCount, unsigned, void*)
{
    for (unsigned i = uStart; i < uStart + uCount; ++i)
        Tolva_RUVO_CSM::Platform_RenderCSMInstances_Thread(i);
}

void SubmitAndClear()
{
    Tolva_RUVO_CSM::Platform_SubmitAndClearRenderQueues();
}

// Makes the tasks on first use and keeps them for later frames. DestroyInstanceTasks nulls the
// pointers, so a later start can make them again.
void CreateInstanceTasks()
{
    if (!g_xCSMInstanceTaskArray)
        g_xCSMInstanceTaskArray = new Tolva_Task_Array(9, kuMaps, 1, &RenderInstancesBatch, nullptr);
    if (!g_xCSMSubmitCSMAndClearTask)
        g_xCSMSubmitCSMAndClearTask = new Tolva_Task_Function(9, &SubmitAndClear);
}

// Waits along the chain in the order it runs: stream, cascade recording, submission. Tasks that
// were never made are skipped, so this can be called before the first frame.
void WaitForInstanceTasks()
{
    if (Tolva_Task* const pxStream = Tolva_CSM::GetUpdateCSMInstanceStreamTask())
        pxStream->YieldUntilTaskFinished(true);
    // The casts give both pointers the same type, which the braced list needs.
    for (Tolva_Task* pxTask : {static_cast<Tolva_Task*>(g_xCSMInstanceTaskArray), static_cast<Tolva_Task*>(g_xCSMSubmitCSMAndClearTask)})
        if (pxTask)
            pxTask->YieldUntilTaskFinished(true);
}

void DestroyInstanceTasks()
{
    // A task may still be queued or running, and deleting it then would pull it from under the
    // task system.
    WaitForInstanceTasks();
    delete g_xCSMInstanceTaskArray;
    delete g_xCSMSubmitCSMAndClearTask;
    g_xCSMInstanceTaskArray = nullptr;
    g_xCSMSubmitCSMAndClearTask = nullptr;
}

// The shadow view-projection as the shadow pipelines read it.
struct ShadowViewProjection
{
    float m_afMatrix[16];
};


// Describes a square depth map. The real targets and the memory estimate both use it, so they
// agree on the format.
Tolva_RUVO_SurfaceCreateInfo DepthInfo(unsigned int uSize)
{
    Tolva_RUVO_SurfaceCreateInfo xInfo;
    xInfo.m_xFormat.m_uChannelFormat = TOLVA_RUVO_CHANNELFORMAT_R32;
    xInfo.m_xFormat.m_uNumericFormat = TOLVA_RUVO_NUMERICFORMAT_DEPTH;
    xInfo.m_uWidth = uSize;
    xInfo.m_uHeight = uSize;
    return xInfo;
}

// Returns false without a message when there is no device or the size is zero. The console line is
// kept for a creation that was tried and failed.
bool CreateTarget(Tolva_RUVO_DepthStencilTarget& rxTarget, unsigned int uSize, char const* szName)
{
    if (!Tolva_RUVO::GetDevice() || uSize == 0)
        return false;
    Tolva_RUVO_SurfaceCreateInfo xInfo = DepthInfo(uSize);
    if (rxTarget.CreateDepthStencil(xInfo, szName))
        return true;
    Tolva_CommandConsole::Printf("CSM: could not make %s (%u texels)\n", szName, uSize);
    return false;
}

// Makes the smaller cascades at the current texture size, and the level-sized map at the larger
// size LevelSizedMapSize gives. The last cascade's ordinary map is left out because the
// level-sized one normally stands in for it.
void CreateTargets()
{
    unsigned int const uSize = Tolva_CSM::s_uTextureSize;
    for (unsigned int i = 0; i < kuLast; ++i)
    {
        char acName[32];
        std::snprintf(acName, sizeof acName, "g_axCSMShadowBuffer[%u]", i);
        CreateTarget(g_axCSMShadowBuffer[i], uSize, acName);
    }
    CreateTarget(g_xLevelSizeCSMDepthBuffer, Tolva_RUVO_CSM::LevelSizedMapSize(uSize), "g_xLevelSizeCSMDepthBuffer");
    // Raised even if a target failed, because the earlier maps are gone either way and holders of
    // old views must fetch them again.
    g_bCSMMapsChanged = true;
}

void DestroyTargets()
{
    // Covers the last cascade as well, since Platform_CreateShadowMaps may have made its map.
    for (Tolva_RUVO_DepthStencilTarget& rxTarget : g_axCSMShadowBuffer)
        rxTarget.DestroyTargets();
    g_xLevelSizeCSMDepthBuffer.DestroyTargets();
}

// Ends a row's pending buffer, submits it at the cascades' render order when
// asked (and when there is an interface to take it), and forgets it.
void EndRow(RenderData& rxRow, bool bSubmit)
{
    mtl::CommandBuffer* const pxBuffer = rxRow.m_pxBuffer;
    if (!pxBuffer)
        return;
    // Cleared before the hand-over, so a second call for the same row finds nothing and cannot
    // submit the buffer twice.
    rxRow.m_pxBuffer = nullptr;
    // The cascade's instance task may have closed the recording already. Rows of a frame without
    // instance tasks are still open and are closed here.
    if (pxBuffer->IsRecording())
        pxBuffer->EndRecording();
    if (mtl::RUVOInterface* const pxInterface = Tolva_RUVO::GetInterface(); bSubmit && pxInterface)
        pxInterface->SubmitCommandBuffer(*pxBuffer, Tolva_RUVO_CSM::kuRenderOrder, Tolva_RUVO_CSM::kuGPUProfileIndex);
}

// Goes through the rows in cascade order. Rows with nothing pending cost nothing, so this can be
// called more than once in a frame.
void EndPendingBuffers(bool bSubmit)
{
    for (RenderData& rxRow : g_pxCSMRenderData)
        EndRow(rxRow, bSubmit);
}

void BindViewProjection(mtl::CommandBuffer& rxBuffer, Tolva_AMatrix4x4 const& rxMatrix)
{
    mtl::DynamicConstantBuffer<ShadowViewProjection> xConstants;
    ShadowViewProjection* const pxConstants = xConstants.Update(rxBuffer);
    if (!pxConstants)
        return;
    // Written row by row: row 2, column 3 lands in element 2 * 4 + 3 = 11.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            pxConstants->m_afMatrix[r * 4 + c] = rxMatrix.row[r][c];
    rxBuffer.CmdBindConstantBuffer(xConstants);
}

// Looks the map up at the time of the call, so the environment gets whichever last map is current,
// even after the targets were made again. Null when that map has no view.
mtl::Texture const* LastCascadeShadowMap()
{
    Tolva_RUVO_Resource_TargetSRV const* const pxMap = Tolva_RUVO_CSM_GetShadowMap(kuLast);
    return pxMap ? pxMap->GetDeviceTexture() : nullptr;
}

// The sun and last cascade the environment's water pass shades with.
void FillEnvironmentSun()
{
    Tolva_RUVO_EnvironmentLinks& rxLinks = Tolva_RUVO_Environment_Renderer::EditLinks();
    Tolva_Photon const* const pxSun = Tolva_CSM::GetActiveSun();
    // Set before the early return, so a frame without a sun switches it off. The older values in
    // m_xSun stay behind, and readers must test this flag first.
    rxLinks.m_bHasSun = pxSun != nullptr;
    // Linked at initialisation: the particle task reading it may already be
    // running (links put back to their defaults are linked again here).
    if (rxLinks.m_pfnLastCascadeShadowMap != &LastCascadeShadowMap)
        rxLinks.m_pfnLastCascadeShadowMap = &LastCascadeShadowMap;
    if (!pxSun)
        return;
    Tolva_RUVO_EnvironmentLinks::Sun& rxSun = rxLinks.m_xSun;
    Tolva_AMatrix4x4 const& rxLast = Tolva_CSM::GetShadowMatrices()[kuLast];
    // The matrix is copied by value in the same row order as BindViewProjection uses.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            rxSun.m_afCascade3Matrix[r * 4 + c] = rxLast.row[r][c];
    Tolva_Vector_3 const xForward = pxSun->GetForward();
    for (int i = 0; i < 3; ++i)
    {
        rxSun.m_afDirection[i] = xForward[i];
        rxSun.m_afColour[i] = pxSun->m_xColour[i];
    }
    for (unsigned int i = 0; i < kuMaps; ++i)
        rxSun.m_afCascadeRadius[i] = Tolva_CSM::GetBoundingSphereRadius(i);
    rxSun.m_fStrength = Tolva_CSM::GetStrength();
}

void ForgetEnvironmentSun()
{
    // Clears just the flag. The function link stays, because a task may still be reading it.
    Tolva_RUVO_Environment_Renderer::EditLinks().m_bHasSun = false;
}

// The cascade's animated casters through the drawers their renderer
// installed: one begin with the cascade's first caster, then each caster.
void DrawAnimatedCasters(unsigned int i, mtl::CommandBuffer& rxBuffer)
{
    // Either drawer may be null, if no renderer has installed one, and each is tested before its
    // call.
    Tolva_RUVO_Shadows::CasterDrawers const xDrawers = Tolva_RUVO_Shadows::GetCasterDrawers();
    bool bBegun = false;
    for (Tolva_CSM::ObjectShadow const* pxCaster = Tolva_CSM::GetFirstObjectShadow(); pxCaster;
         pxCaster = pxCaster->pxNext)
    {
        // A caster is drawn when it has an animation and is marked for this cascade.
        if (!pxCaster->pxAnimation || !pxCaster->aucCascades[i])
            continue;
        // Begin takes the first matching caster's animation, and that caster is then drawn like
        // the rest. With no match, begin is never called.
        if (!bBegun && xDrawers.m_pfnBeginAnimationShadow)
            xDrawers.m_pfnBeginAnimationShadow(rxBuffer, pxCaster->pxAnimation, i);
        bBegun = true;
        if (xDrawers.m_pfnRenderAnimationShadow)
            xDrawers.m_pfnRenderAnimationShadow(pxCaster->pxAnimation);
    }
}

// Records everything except the instances and leaves the buffer open on purpose:
// Platform_RenderCSMInstances_Thread adds the instance draws and closes it, or EndRow closes it if
// no task ran.
void RecordCascade(unsigned int i, mtl::CommandBuffer& rxBuffer)
{
    RenderData& rxRow = g_pxCSMRenderData[i];
    rxBuffer.BeginRecording(kaszBufferNames[i], false);
    rxRow.m_pxBuffer = &rxBuffer;
    rxRow.m_xMatrix = Tolva_CSM::GetShadowMatrices()[i];

    // The level-sized map is chosen as soon as it is in use, without asking whether it is
    // available, because this is where it gets filled. Tolva_RUVO_CSM_GetShadowMap, on the reading
    // side, asks for both.
    Tolva_RUVO_DepthStencilTarget* pxTarget = &g_axCSMShadowBuffer[i];
    if (i == kuLast && Tolva_CSM::IsLevelSizedLastMapUsed())
        pxTarget = &g_xLevelSizeCSMDepthBuffer;
    float const afBlack[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    rxBuffer.SubmitTargetSetup(pxTarget->GetTargetSetup(), mtl::CommandBuffer::kuClearDepth, afBlack, false, false,
                               false, true);
    rxBuffer.CmdClear(1.0f);

    // The environment call below is given no buffer, so the current one is passed through this
    // shared pointer. That allows one cascade to be recorded at a time.
    Tolva_RUVO_Shadows::g_pxCurrentShadowContext = &rxBuffer;
    rxBuffer.CmdBeginBind(0, 0);
    BindViewProjection(rxBuffer, rxRow.m_xMatrix);
    // Has to be set before the draws below, as it carries the cascade's index to the shadow
    // pipelines.
    Tolva_RUVO_Shadows::g_uPipelineRasterOffset = i;
    Tolva_Environment_Renderer::RenderToCSMShadow(i, nullptr);
    DrawAnimatedCasters(i, rxBuffer);
    // Cleared so that no later shadow draw can reach a buffer that now belongs to the instance
    // task.
    Tolva_RUVO_Shadows::g_pxCurrentShadowContext = nullptr;
}
}  // namespace
}  // namespace Tolva_Apple_CSM_Local

// Gives the view to sample for a cascade, or null for an index out of range. The target keeps
// ownership, and Platform_ChangeTextureSize destroys the targets, so fetch the pointer again
// rather than keep it.
Tolva_RUVO_Resource_TargetSRV const* Tolva_RUVO_CSM_GetShadowMap(unsigned int uCascade)
{
    using namespace Tolva_Apple_CSM_Local;
    if (uCascade >= kuMaps)
        return nullptr;
    if (uCascade == kuLast && Tolva_CSM::IsLevelSizedLastMapUsed() && Tolva_CSM::IsLevelSizedLastMapAvailable())
        return g_xLevelSizeCSMDepthBuffer.GetSRV().get();
    return g_axCSMShadowBuffer[uCascade].GetSRV().get();
}

// Reading clears the flag, so one change is reported once. With two callers, the second would miss
// it.
bool Tolva_RUVO_CSM_GetShadowMapChanged()
{
    bool const bChanged = Tolva_Apple_CSM_Local::g_bCSMMapsChanged;
    Tolva_Apple_CSM_Local::g_bCSMMapsChanged = false;
    return bChanged;
}

// Four times the cascade size along each side, up to the limit: 512 asks for 2048.
unsigned int Tolva_RUVO_CSM::LevelSizedMapSize(unsigned int uCascadeSize)
{
    return std::min(4 * uCascadeSize, kuMaxLevelSizedMapSize);
}

uint32_t Tolva_CSM::CalculateRenderTargetMemoryUsage(mtl::Device const& xDevice)
{
    using namespace Tolva_Apple_CSM_Local;
    // Uses the highest detail the hardware allows, not the current option. A detail of 3 gives 256
    // << 3 = 2048. The cap of 8 keeps the shift in range.
    unsigned int const uCascade = 256u << std::min(Tolva_GraphicsOptions::Platform_GetHardwareMaxShadowDetail(), 8u);
    Tolva_RUVO_SurfaceCreateInfo xCascade = DepthInfo(uCascade);
    Tolva_RUVO_SurfaceCreateInfo xLevelSized = DepthInfo(Tolva_RUVO_CSM::LevelSizedMapSize(uCascade));
    // Three cascade-sized maps and one level-sized map, the same set CreateTargets makes with four
    // cascades.
    return 3 * xDevice.RenderTargetSize(xCascade) + xDevice.RenderTargetSize(xLevelSized);
}

// Any index past the cascades gives the level-sized target, so the call always returns a real
// object.
Tolva_RUVO_DepthStencilTarget const& Tolva_RUVO_CSM::GetTarget(unsigned int uTarget)
{
    using namespace Tolva_Apple_CSM_Local;
    return uTarget < kuMaps ? g_axCSMShadowBuffer[uTarget] : g_xLevelSizeCSMDepthBuffer;
}

mtl::CommandBuffer* Tolva_RUVO_CSM::GetPendingBuffer(unsigned int uCascade)
{
    using namespace Tolva_Apple_CSM_Local;
    return uCascade < kuMaps ? g_pxCSMRenderData[uCascade].m_pxBuffer : nullptr;
}

// Adds one cascade's instance draws to the buffer RecordCascade left open, then closes it. A
// cascade with no buffer this frame is passed over. The row stays pending, and submission is left
// to the task that follows.
void Tolva_RUVO_CSM::Platform_RenderCSMInstances_Thread(unsigned int uCascade)
{
    using namespace Tolva_Apple_CSM_Local;
    if (uCascade >= kuMaps)
        return;
    RenderData& rxRow = g_pxCSMRenderData[uCascade];
    mtl::CommandBuffer* const pxBuffer = rxRow.m_pxBuffer;
    if (!pxBuffer)
        return;
    if (pxBuffer->IsRecording() && Tolva_Instance_System::RenderCSM(&rxRow.m_xMatrix, uCascade))
        Tolva_Instance_System::Platform_RenderCSM(uCascade, &rxRow.m_xMatrix, *pxBuffer);
    // Closed whether or not there were instances to draw, because the submitting task comes next.
    if (pxBuffer->IsRecording())
        pxBuffer->EndRecording();
}

// Must run after all the cascades' instance recording, which the task chain sees to. The buffers
// go out before the instance queues are cleared.
void Tolva_RUVO_CSM::Platform_SubmitAndClearRenderQueues()
{
    Tolva_Apple_CSM_Local::EndPendingBuffers(true);
    Tolva_Instance_System::SubmitClearCSMRenderQueues();
}

// Stream task, then the four cascades' instance recording, then the
// submission; buffers of a frame without them go out through
// Platform_EnsureSubmitted.
void Tolva_CSM::Platform_StartRenderCSMInstances()
{
    using namespace Tolva_Apple_CSM_Local;
    Tolva_Task* const pxStream = GetUpdateCSMInstanceStreamTask();
    if (!Tolva_Render::GetFrameRenderData().m_bValid || !pxStream)
        return;
    CreateInstanceTasks();
    // Both links are made before the submit, since the stream task may finish at once and would
    // otherwise have nothing to start.
    pxStream->SetFollowUpTask(g_xCSMInstanceTaskArray);
    g_xCSMInstanceTaskArray->SetFollowUpTask(g_xCSMSubmitCSMAndClearTask);
    Tolva_Task_System::SubmitTask(pxStream);
}

void Tolva_CSM::Platform_EndRenderCSMInstances()
{
    // The same frame test as in Platform_StartRenderCSMInstances, so a frame that started no work
    // does not wait.
    if (!Tolva_Render::GetFrameRenderData().m_bValid)
        return;
    Tolva_Apple_CSM_Local::WaitForInstanceTasks();
    Tolva_Instance_System::YieldClearCSMRenderQueues();
}

// A catch-all for frames in which the tasks did not run. Rows already submitted are empty by now
// and are skipped.
void Tolva_CSM::Platform_EnsureSubmitted()
{
    Tolva_Apple_CSM_Local::EndPendingBuffers(true);
}

void Tolva_CSM::Platform_ChangeTextureSize(unsigned int uSize)
{
    using namespace Tolva_Apple_CSM_Local;
    // Limited before the comparison, so asking again for a size above the limit matches the
    // current one and does not remake the targets.
    uSize = std::min(uSize, Tolva_RUVO_CSM::kuMaxCascadeSize);
    if (uSize == s_uTextureSize)
        return;
    DestroyTargets();
    s_uTextureSize = uSize;
    CreateTargets();
    // The new level-sized map is empty, so its contents have to be drawn again.
    RegenerateLevelSizedLastMap();
}

void Tolva_CSM::Platform_Initialise()
{
    using namespace Tolva_Apple_CSM_Local;
    unsigned int const uDetail = std::min(Tolva_GraphicsOptions::s_xCurrentOptions.m_uShadowDetail, 2u);
    // Detail 0, 1 and 2 give 256, 512 and 1024 texels; higher settings count as 2.
    s_uTextureSize = 256u << uDetail;
    DestroyTargets();
    CreateTargets();
    s_bUseLevelSizedLastMap = true;
    s_uNumberOfFramesToGenerateLevelSizedLastMap = kuFramesToGenerateLevelSizedMap;
    // While this counter is above zero, Platform_CreateShadowMaps includes the last cascade. Until
    // the map is marked available, it is not handed out for sampling.
    s_uGenerateLevelSizedLastMapCounter = kuFramesToGenerateLevelSizedMap;
    s_bLevelSizedLastMapAvailable = false;
    Tolva_RUVO_Environment_Renderer::EditLinks().m_pfnLastCascadeShadowMap = &LastCascadeShadowMap;
}

void Tolva_CSM::Platform_Reset()
{
    // First, because the tasks read and close the rows that are dropped below.
    Tolva_Apple_CSM_Local::WaitForInstanceTasks();
    RegenerateLevelSizedLastMap();
    s_bLevelSizedLastMapAvailable = false;
    // Not submitted: what they hold belongs to the level being left.
    Tolva_Apple_CSM_Local::EndPendingBuffers(false);
    Tolva_Apple_CSM_Local::ForgetEnvironmentSun();
}

void Tolva_CSM::Platform_Shutdown()
{
    using namespace Tolva_Apple_CSM_Local;
    // The tasks go first, since they use the buffers and rows. The targets go last, after nothing
    // is left recording into them.
    DestroyInstanceTasks();
    EndPendingBuffers(false);
    ForgetEnvironmentSun();
    DestroyTargets();
}

void Tolva_CSM::Platform_CreateShadowMaps()
{
    using namespace Tolva_Apple_CSM_Local;
    unsigned int uCount = kuMaps;
    if (s_bUseLevelSizedLastMap)
    {
        // The level-sized map is drawn for a few frames and then kept. Once the counter reaches
        // zero the loop stops before the last cascade, so its map is left as it is.
        if (!s_uGenerateLevelSizedLastMapCounter)
            uCount = kuLast;
    }
    else if (!g_axCSMShadowBuffer[kuLast].GetSRV())
    {
        // Made on first need and kept while it has a view. If this fails, the next call tries
        // again.
        CreateTarget(g_axCSMShadowBuffer[kuLast], s_uTextureSize, "g_axCSMShadowBuffer[uLastMap]");
    }
    // Comes before the interface test, so the environment's sun is kept up to date even when no
    // cascade can be recorded.
    FillEnvironmentSun();
    mtl::RUVOInterface* const pxInterface = Tolva_RUVO::GetInterface();
    if (!pxInterface)
        return;
    for (unsigned int i = 0; i < uCount; ++i)
    {
        // A cascade that is not due is left alone and keeps the map from its earlier update.
        if (!UpdateThisFrame(i))
            continue;
        // A row still pending (maps made twice before a present) goes out
        // first rather than being dropped open.
        EndRow(g_pxCSMRenderData[i], true);
        mtl::CommandBuffer* const pxBuffer = pxInterface->GetNextFreeCommandBuffer();
        // With no free buffer the cascade misses this update. Its row is already empty, so the
        // instance task passes over it too.
        if (!pxBuffer)
            continue;
        RecordCascade(i, *pxBuffer);
    }
}
