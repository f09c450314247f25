// This platform's half of Tolva_LightShaft_System: the cone vertex buffer,
// one render task per shaft with its constants in the frame's buffer, and
// the additive draws over the lit scene at the frame's end.
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft_System.h"

#include <cstring>
#include <memory>
#include <vector>

#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Types.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft.h"

namespace Tolva_Apple_LightShaft_Local
{
namespace
{
using LS = Tolva_LightShaft_System;
constexpr RUVO::Sampler::Setting kxConeSampler{5, 0};
constexpr RUVO::Sampler::Setting kxShaftTextureSampler{16, 0};
constexpr RUVO::Sampler::Setting kxPointSampler{2, 0};
constexpr RUVO::Sampler::Setting kxCoronaSampler{6, 0};
// Ends a list. Zero cannot do this, because it is the index of the first task.
constexpr int kiNone = -1;

// The size check below fixes this at 40 floats.
struct TaskConstants
{
    float m_afWords[LS::kuConstantWords];
};
static_assert(sizeof(TaskConstants) == 160);

// A task can be in two lists at once, one for its cone and one for its corona, so it has a link
// for each. Both draws read the same constants. Links are indices into g_axRenderTask.
struct RenderTask
{
    // Borrowed, and read back by GetDrawList; the drawing itself uses the constants and textures.
    Tolva_LightShaft const* m_pxShaft = nullptr;
    int m_iNextShaft = kiNone;
    int m_iNextCorona = kiNone;
    mtl::DynamicConstantBuffer<TaskConstants> m_xConstants;
    Tolva_RUVO_Resource_Texture* m_apxShaftTextures[2] = {};
    Tolva_RUVO_Resource_Texture* m_pxCoronaTexture = nullptr;
};

std::unique_ptr<mtl::CommandBufferRing> g_pxCommandBuffers;
// Set between Platform_RenderStart and Platform_RenderEnd; null means that shafts are not being
// collected.
mtl::CommandBuffer* g_pxCurrentBuffer = nullptr;
std::unique_ptr<mtl::Buffer, mtl::DeferredDeleteResource::PtrDeleter> g_pLightShaftVB;
RenderTask g_axRenderTask[LS::kuMaxRenderTasks];
uint32_t g_uNumRenderTasks = 0;
// The heads are spelled out because a default of zero would point at task 0 instead of meaning an
// empty list.
int g_apxFirstLightShaft[LS::kuNumDetailLevels] = {kiNone, kiNone, kiNone, kiNone};
int g_pxFirstCorona = kiNone;

// Old tasks keep their contents, which no list reaches any more; a task is reset when it is next
// taken.
void EmptyLists()
{
    for (int& ri : g_apxFirstLightShaft)
        ri = kiNone;
    g_pxFirstCorona = kiNone;
    g_uNumRenderTasks = 0;
}

// The cones of all detail levels share one buffer. Level u starts at kauVertexOffset[u] and has
// kauNumVertices[u] vertices, the same tables DrawTasks uses for its ranges, so the two must stay
// in step.
void BuildVertexBuffer()
{
    std::vector<Tolva_LightShaftVertex> axVertices(LS::kuTotalVertices);
    for (uint32_t u = 0; u < LS::kuNumDetailLevels; ++u)
        LS::CreateConeVertices(LS::kaiSegments[u], LS::kaiRings[u], axVertices.data() + LS::kauVertexOffset[u],
                               static_cast<int>(LS::kauNumVertices[u]));
    static_assert(sizeof(Tolva_LightShaftVertex) == 28);
    g_pLightShaftVB.reset(new mtl::Buffer(*Tolva_RUVO::GetDevice(), mtl::ResourceType::VertexBuffer,
                                          mtl::kSubResourceRenderer,
                                          static_cast<uint32_t>(axVertices.size() * sizeof axVertices[0]),
                                          axVertices.data()));
}

void BindTextureOrBlank(mtl::CommandBuffer& rxBuffer, Tolva_RUVO_Resource_Texture const* pxTexture,
                        RUVO::Sampler::Setting xSampler)
{
    // The blank texture is read with the point sampler, whatever sampler the caller asked for.
    if (!pxTexture)
    {
        pxTexture = Tolva_RUVO::GetBlankTextureIndex();
        xSampler = kxPointSampler;
    }
    if (pxTexture)
        rxBuffer.CmdBindTexture(*pxTexture, xSampler);
    else
        rxBuffer.CmdBindDeviceTexture(nullptr);
}

// Comes after a task's three textures, so that depth is the fourth in both the shaft and the
// corona draws.
void BindDepthAndFrame(mtl::CommandBuffer& rxBuffer)
{
    std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& pxDepth =
        Tolva_RUVO_Graphics::GetDepthStencilTarget().GetSRV();
    if (pxDepth)
        rxBuffer.CmdBindTexture(*pxDepth, kxPointSampler);
    else
        rxBuffer.CmdBindDeviceTexture(nullptr);
    Tolva_RUVO_Graphics::BindSSFrameConstantsCB(rxBuffer);
}

// Records all cones first, level by level, and then the coronas. A pipeline that is not found
// leaves out its own half and not the other.
void DrawTasks(mtl::CommandBuffer& rxBuffer)
{
    float const afNoClear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    rxBuffer.SubmitTargetSetup(Tolva_RUVO_Graphics::GetHDRLightingTargetSetup(), 0, afNoClear, false, false, false,
                               true);
    if (mtl::Pipeline* const pxPipeline = Tolva_RUVO::GetPipeline(LS::kuShaftPipeline, 0))
    {
        rxBuffer.CmdSetPipeline(*pxPipeline);
        rxBuffer.CmdBindSampler(0, kxConeSampler);
        if (g_pLightShaftVB)
            rxBuffer.CmdSetVertexBuffer(*g_pLightShaftVB, 0);
        for (uint32_t uLevel = 0; uLevel < LS::kuNumDetailLevels; ++uLevel)
        {
            // Set once for the level, as its cones share the same vertices and differ in constants
            // and textures.
            rxBuffer.CmdSetVertexRange(LS::kauVertexOffset[uLevel], LS::kauNumVertices[uLevel]);
            for (int i = g_apxFirstLightShaft[uLevel]; i != kiNone; i = g_axRenderTask[i].m_iNextShaft)
            {
                RenderTask const& rxTask = g_axRenderTask[i];
                // Binding starts afresh for each task, so its constants and textures take the same
                // places as those of the task before.
                rxBuffer.CmdBeginBind(0, 0);
                rxBuffer.CmdBindConstantBuffer(rxTask.m_xConstants);
                BindTextureOrBlank(rxBuffer, rxTask.m_apxShaftTextures[0], kxShaftTextureSampler);
                BindTextureOrBlank(rxBuffer, rxTask.m_apxShaftTextures[1], kxShaftTextureSampler);
                // The third texture is the corona's, blank for a cone. The corona loop does the
                // reverse, with two blanks and then its own texture.
                BindTextureOrBlank(rxBuffer, nullptr, kxPointSampler);
                BindDepthAndFrame(rxBuffer);
                rxBuffer.CmdDraw(1);
            }
        }
    }
    if (mtl::Pipeline* const pxPipeline = Tolva_RUVO::GetPipeline(LS::kuCoronaPipeline, 0))
    {
        rxBuffer.CmdSetPipeline(*pxPipeline);
        // The coronas set no vertex buffer of their own, just a fixed range from vertex 0.
        rxBuffer.CmdSetVertexRange(0, LS::kuCoronaVertexCount);
        for (int i = g_pxFirstCorona; i != kiNone; i = g_axRenderTask[i].m_iNextCorona)
        {
            RenderTask const& rxTask = g_axRenderTask[i];
            rxBuffer.CmdBeginBind(0, 0);
            rxBuffer.CmdBindConstantBuffer(rxTask.m_xConstants);
            BindTextureOrBlank(rxBuffer, nullptr, kxPointSampler);
            BindTextureOrBlank(rxBuffer, nullptr, kxPointSampler);
            BindTextureOrBlank(rxBuffer, rxTask.m_pxCoronaTexture, kxCoronaSampler);
            BindDepthAndFrame(rxBuffer);
            rxBuffer.CmdDraw(1);
        }
    }
}
}  // namespace
}  // namespace Tolva_Apple_LightShaft_Local

void Tolva_LightShaft_System::Platform_Initialise()
{
    using namespace Tolva_Apple_LightShaft_Local;
    // A second call changes nothing until a shutdown. Without a device nothing is created, so a
    // later call can still do the work.
    if (!Tolva_RUVO::GetDevice() || g_pxCommandBuffers)
        return;
    g_pxCommandBuffers = std::make_unique<mtl::CommandBufferRing>();
    g_pxCommandBuffers->Create(kszCommandBufferListName, *Tolva_RUVO::GetDevice(),
                               mtl::g_constantMemorySizes[static_cast<uint32_t>(mtl::CommandBufferSize::Medium)],
                               mtl::kSubResourceRenderer, static_cast<uint8_t>(mtl::CommandType::Render));
    // The pipelines are looked up per frame: a renderer data file without
    // one leaves that part out.
    BuildVertexBuffer();
}

void Tolva_LightShaft_System::Platform_Shutdown()
{
    using namespace Tolva_Apple_LightShaft_Local;
    g_pLightShaftVB.reset();
    g_pxCommandBuffers.reset();
    g_pxCurrentBuffer = nullptr;
    EmptyLists();
}

// Begins the frame's collection. Before start-up there is no ring and so no current buffer, and
// the calls that follow return early.
void Tolva_LightShaft_System::Platform_RenderStart()
{
    using namespace Tolva_Apple_LightShaft_Local;
    EmptyLists();
    g_pxCurrentBuffer = g_pxCommandBuffers ? g_pxCommandBuffers->Next() : nullptr;
    if (g_pxCurrentBuffer)
        g_pxCurrentBuffer->BeginRecording(kszCommandBufferLabel, false);
}

// Records nothing to draw yet: it fills a task and links it, and Platform_RenderEnd draws the
// lists. The constants are written now, so the command buffer must already be recording.
void Tolva_LightShaft_System::Platform_RenderLightShaft(Tolva_LightShaft const* pxShaft)
{
    using namespace Tolva_Apple_LightShaft_Local;
    if (!pxShaft || !g_pxCurrentBuffer)
        return;
    float fIntensity = 0.0f, fCoronaIntensity = 0.0f, fCorona0 = 0.0f, fCorona1 = 0.0f;
    int iDetailLevel = 0;
    pxShaft->GetParamsForCurrentCamera(fIntensity, iDetailLevel, fCoronaIntensity, fCorona0, fCorona1);
    // Written as a negated test so that a NaN intensity is turned away along with zero and
    // negative ones.
    if (!(fIntensity > 0.0f))
        return;
    bool const bShaft = pxShaft->IsShaftDrawn();
    bool const bCorona = fCoronaIntensity > 0.0f;
    // A shaft with neither part visible takes no task. Once the pool is full, further shafts in
    // the frame are left out.
    if ((!bShaft && !bCorona) || g_uNumRenderTasks >= kuMaxRenderTasks)
        return;
    int const iTask = static_cast<int>(g_uNumRenderTasks++);
    RenderTask& rxTask = g_axRenderTask[iTask];
    // Clears the links, textures and constants left from an earlier frame.
    rxTask = RenderTask{};
    rxTask.m_pxShaft = pxShaft;
    if (TaskConstants* const pxConstants = rxTask.m_xConstants.Update(*g_pxCurrentBuffer))
    {
        // Words that FillTaskConstants does not set are then zero and not old memory.
        std::memset(pxConstants, 0, sizeof *pxConstants);
        FillTaskConstants(*pxShaft, fIntensity, fCoronaIntensity, fCorona0, fCorona1, bShaft, bCorona,
                          pxConstants->m_afWords);
    }
    if (bShaft)
    {
        for (int i = 0; i < 2; ++i)
            rxTask.m_apxShaftTextures[i] = Tolva_RUVO::GetTextureIndex(pxShaft->m_aiTextureIndex[i], false);
        // A level past the lists draws with the coarsest cone.
        int& riFirst = g_apxFirstLightShaft[ClampDetailLevel(iDetailLevel)];
        // New tasks go in at the head: tasks 0, 1 and 2 on one level are drawn 2, 1, 0. The draws
        // are additive, so the order does not matter.
        rxTask.m_iNextShaft = riFirst;
        riFirst = iTask;
    }
    // A shaft may have a corona without a drawn cone, and is then in this list alone.
    if (bCorona)
    {
        rxTask.m_pxCoronaTexture = Tolva_RUVO::GetTextureIndex(pxShaft->m_iCoronaTextureIndex, false);
        rxTask.m_iNextCorona = g_pxFirstCorona;
        g_pxFirstCorona = iTask;
    }
}

void Tolva_LightShaft_System::Platform_RenderEnd()
{
    using namespace Tolva_Apple_LightShaft_Local;
    mtl::CommandBuffer* const pxBuffer = g_pxCurrentBuffer;
    if (!pxBuffer)
        return;
    // A frame without tasks skips the target setup and the draws, but its buffer is still closed
    // and submitted.
    if (g_uNumRenderTasks)
        DrawTasks(*pxBuffer);
    // The draws are recorded by now, so the borrowed shaft pointers are no longer needed.
    EmptyLists();
    pxBuffer->EndRecording();
    if (mtl::RUVOInterface* const pxInterface = Tolva_RUVO::GetInterface())
        pxInterface->SubmitCommandBuffer(*pxBuffer, kuRenderOrder, kuGPUProfileIndex);
    g_pxCurrentBuffer = nullptr;
}

// Counts shafts taken so far in the open frame; it is zero again after Platform_RenderEnd.
uint32_t Tolva_LightShaft_System::GetNumRenderTasks()
{
    return Tolva_Apple_LightShaft_Local::g_uNumRenderTasks;
}

// Lists the shafts in drawing order. A level equal to kuNumDetailLevels asks for the coronas, and
// anything higher returns 0 and leaves the output alone.
uint32_t Tolva_LightShaft_System::GetDrawList(uint32_t uLevel, Tolva_LightShaft const* apxOut[kuMaxRenderTasks])
{
    using namespace Tolva_Apple_LightShaft_Local;
    if (uLevel > kuNumDetailLevels)
        return 0;
    bool const bCoronas = uLevel == kuNumDetailLevels;
    uint32_t uCount = 0;
    // The count limit keeps the writes within apxOut.
    for (int i = bCoronas ? g_pxFirstCorona : g_apxFirstLightShaft[uLevel]; i != kiNone && uCount < kuMaxRenderTasks;
         i = bCoronas ? g_axRenderTask[i].m_iNextCorona : g_axRenderTask[i].m_iNextShaft)
        apxOut[uCount++] = g_axRenderTask[i].m_pxShaft;
    return uCount;
}

// Empties the lists but leaves the device objects and any open recording as they are.
void Tolva_LightShaft_System::Test_Reset()
{
    Tolva_Apple_LightShaft_Local::EmptyLists();
}
