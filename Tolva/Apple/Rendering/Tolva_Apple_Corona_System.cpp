// This platform's corona renderer: the frame's queue, one quad per corona
// in a dynamic vertex buffer mapped once a frame, drawn in runs of equal
// pipeline and texture.
#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_SpecialFX_System.h"

#include <algorithm>
#include <memory>

#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_Resource_TargetSRV.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/MTL/mtl_Types.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona.h"

namespace Tolva_Apple_Corona_System_Local
{
namespace
{
using CS = Tolva_Corona_System;
using BufferPtr = std::unique_ptr<mtl::Buffer, mtl::DeferredDeleteResource::PtrDeleter>;
// Four vertices per corona for the largest queue, so Platform_RenderEnd can write a quad for each
// queued corona without checking for space.
constexpr uint32_t kuVertexBytes = CS::kuMaxCoronas * 4 * sizeof(CS::Vertex);
// Two triangles per quad, so six indices.
constexpr uint32_t kuIndexCount = CS::kuMaxCoronas * 6;
constexpr RUVO::Sampler::Setting kxCoronaSampler{6, 0};
constexpr RUVO::Sampler::Setting kxDepthSampler{0, 0};

// The key is kept beside the pointer so that sorting need not work it out again. The corona is not
// copied or owned: it must stay alive until Platform_RenderEnd has read it.
struct Tolva_RUVO_CoronaTask
{
    // One bit selects the volumetric pipeline and the low 16 bits tell textures apart. Sorting by
    // it puts coronas with equal state next to each other.
    uint32_t m_uKey;
    Tolva_Corona const* m_pxCorona;
};

std::unique_ptr<mtl::CommandBufferRing> g_pxCoronaCtx;
BufferPtr g_uCoronaVB;
BufferPtr g_uCoronaIB;
Tolva_RUVO_CoronaTask g_apxCoronas[CS::kuMaxCoronas];
// Counts the valid entries at the front of g_apxCoronas. Entries past it are left over from
// earlier frames.
uint32_t g_uNumCoronas = 0;

BufferPtr MakeBuffer(mtl::ResourceType eType, uint32_t uBytes, void const* pData)
{
    BufferPtr pxBuffer(new mtl::Buffer(*Tolva_RUVO::GetDevice(), eType, mtl::kSubResourceRenderer, uBytes, pData));
    // The wrapper can exist without a device buffer behind it. Returning null in that case lets
    // Platform_RenderEnd test the pointer alone.
    if (!pxBuffer->GetMTLBuffer())
    {
        Tolva_CommandConsole::Printf("Coronas: no memory for a buffer of %u bytes\n", uBytes);
        return nullptr;
    }
    return pxBuffer;
}

// Draws the n quads gathered from quad ruFirst on, which then moves past them.
void DrawBatch(mtl::CommandBuffer& rxBuffer, uint32_t& ruFirst, uint32_t uCount)
{
    if (uCount == 0)
        return;
    // The vertex range moves while the indices start at 0 each time. With ruFirst 5 and 3 quads,
    // vertices 20 to 31 are drawn by the first 18 indices, which count from 0 to 11 within that
    // range.
    rxBuffer.CmdSetVertexRange(ruFirst * 4, uCount * 4);
    rxBuffer.CmdSetIndexRange(0, uCount * 6);
    rxBuffer.CmdDraw(1);
    ruFirst += uCount;
}

// Binds the corona's texture, then the scene depth. A missing one is bound as null so the other
// keeps its place.
void BindCoronaTextures(mtl::CommandBuffer& rxBuffer, int32_t iTexture)
{
    rxBuffer.CmdBeginBind(0, 0);
    if (Tolva_RUVO_Resource_Texture* const pxTexture = Tolva_RUVO::GetTextureIndex(iTexture, false))
        rxBuffer.CmdBindTexture(*pxTexture, kxCoronaSampler);
    else
        rxBuffer.CmdBindDeviceTexture(nullptr);
    if (std::shared_ptr<Tolva_RUVO_Resource_TargetSRV> const& pxDepth =
            Tolva_RUVO_Graphics::GetDepthStencilTarget().GetSRV())
        rxBuffer.CmdBindTexture(*pxDepth, kxDepthSampler);
    else
        rxBuffer.CmdBindDeviceTexture(nullptr);
}
}  // namespace
}  // namespace Tolva_Apple_Corona_System_Local

void Tolva_Corona_System::Platform_Initialise()
{
    using namespace Tolva_Apple_Corona_System_Local;
    // The ring doubles as the mark of being initialised, so a second call changes nothing.
    if (g_pxCoronaCtx || !Tolva_RUVO::GetDevice())
        return;
    g_pxCoronaCtx = std::make_unique<mtl::CommandBufferRing>();
    g_pxCoronaCtx->Create("Coronas", *Tolva_RUVO::GetDevice(),
                          mtl::g_constantMemorySizes[static_cast<uint32_t>(mtl::CommandBufferSize::Medium)],
                          mtl::kSubResourceRenderer, static_cast<uint8_t>(mtl::CommandType::Render));
    uint16_t auIndices[kuIndexCount];
    for (uint32_t q = 0; q < kuMaxCoronas; ++q)
    {
        // First vertex of quad q. Quad 2 starts at 8 and gets 10, 9, 8 and 11, 10, 8: two
        // triangles that share the edge from 8 to 10. The indices are 16 bits wide, which limits
        // the queue to 16384 coronas.
        auto const v = static_cast<uint16_t>(q * 4);
        uint16_t* const pu = auIndices + q * 6;
        pu[0] = static_cast<uint16_t>(v + 2);
        pu[1] = static_cast<uint16_t>(v + 1);
        pu[2] = v;
        pu[3] = static_cast<uint16_t>(v + 3);
        pu[4] = static_cast<uint16_t>(v + 2);
        pu[5] = v;
    }
    // Starts without data because the vertices are rewritten each frame. The indices follow a
    // fixed pattern and are written once.
    g_uCoronaVB = MakeBuffer(mtl::ResourceType::VertexBuffer, kuVertexBytes, nullptr);
    g_uCoronaIB = MakeBuffer(mtl::ResourceType::IndexBuffer, sizeof auIndices, auIndices);
    g_uNumCoronas = 0;
}

void Tolva_Corona_System::Platform_Shutdown()
{
    using namespace Tolva_Apple_Corona_System_Local;
    g_uCoronaVB.reset();
    g_uCoronaIB.reset();
    g_pxCoronaCtx.reset();
    g_uNumCoronas = 0;
}

// Empties the queue for a new frame and has to come before the first Platform_RenderCorona.
// Platform_RenderEnd leaves the count alone, so the queue can still be read after drawing.
void Tolva_Corona_System::Platform_RenderStart()
{
    Tolva_Apple_Corona_System_Local::g_uNumCoronas = 0;
}

void Tolva_Corona_System::Platform_RenderCorona(Tolva_Corona const* pxCorona, uint32_t)
{
    using namespace Tolva_Apple_Corona_System_Local;
    // A corona with no texture, or one beyond the queue's size, is dropped without a message.
    if (!pxCorona || g_uNumCoronas >= kuMaxCoronas || pxCorona->m_iTextureIndex < 0)
        return;
    g_apxCoronas[g_uNumCoronas++] = {GetSortKey(*pxCorona), pxCorona};
}

uint32_t Tolva_Corona_System::GetNumCoronas()
{
    return Tolva_Apple_Corona_System_Local::g_uNumCoronas;
}

uint32_t Tolva_Corona_System::GetQueuedKey(uint32_t u)
{
    using namespace Tolva_Apple_Corona_System_Local;
    // Gives 0 past the end. The order is that of queueing until Platform_RenderEnd sorts the queue
    // in place.
    return u < g_uNumCoronas ? g_apxCoronas[u].m_uKey : 0;
}

void Tolva_Corona_System::Platform_RenderEnd()
{
    using namespace Tolva_Apple_Corona_System_Local;
    if (g_uNumCoronas == 0 || !g_pxCoronaCtx || !g_uCoronaVB || !g_uCoronaIB || !Tolva_RUVO::GetInterface())
        return;
    // Equal keys may come out in any order, since std::sort does not keep the original one.
    std::sort(g_apxCoronas, g_apxCoronas + g_uNumCoronas,
              [](Tolva_RUVO_CoronaTask const& a, Tolva_RUVO_CoronaTask const& b) { return a.m_uKey < b.m_uKey; });

    mtl::CommandBuffer& rxBuffer = *g_pxCoronaCtx->Next();
    rxBuffer.BeginRecording("Coronas", false);
    // The particles that follow on the lit image share the coronas' tiles.
    Tolva_SpecialFX_System::BeginTiledCaching(rxBuffer);
    float const afNoClear[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    // Clear flags 0: the coronas are drawn over the lit scene already in the target.
    rxBuffer.SubmitTargetSetup(Tolva_RUVO_Graphics::GetHDRLightingTargetSetup(), 0, afNoClear, false, false, false,
                               false);
    rxBuffer.CmdBindSampler(0, kxCoronaSampler);
    rxBuffer.CmdBeginBind(0, 0);
    Tolva_RUVO_Graphics::BindSSFrameConstantsCB(rxBuffer);
    // Mapped once for the whole queue. If this gives null the loop is skipped and no quad is
    // drawn, but the buffer is still closed and submitted.
    auto* const pxVertices = static_cast<Vertex*>(g_uCoronaVB->Map());
    rxBuffer.CmdSetVertexBuffer(*g_uCoronaVB, 0);
    rxBuffer.CmdSetIndexBuffer(*g_uCoronaIB);

    Tolva_CameraData const& rxCamera = Tolva_Camera::GetCurrentCamera();
    // uFirst is the first quad of the open run and uInBatch its length, so their sum is the next
    // free quad.
    uint32_t uFirst = 0, uInBatch = 0;
    for (uint32_t u = 0; u < g_uNumCoronas && pxVertices; ++u)
    {
        uint32_t const uKey = g_apxCoronas[u].m_uKey;
        Tolva_Corona const& rxCorona = *g_apxCoronas[u].m_pxCorona;
        // The first corona has no predecessor, so the tests below ask for u == 0 separately.
        // Otherwise a first key of 0 would look unchanged and nothing would be bound.
        uint32_t const uPrevious = u ? g_apxCoronas[u - 1].m_uKey : 0;
        if (u == 0 || uKey != uPrevious)
        {
            // The finished run is drawn before any state changes, as its quads need the pipeline
            // and texture still bound. Keys 5, 5, 7 give a run of two, a new texture, then a run
            // of one.
            DrawBatch(rxBuffer, uFirst, uInBatch);
            uInBatch = 0;
            // Set again just where the volumetric bit flips, because a change of texture alone
            // keeps the pipeline.
            if (u == 0 || ((uKey ^ uPrevious) & kuVolumetricKeyBit))
            {
                uint32_t const uHash = (uKey & kuVolumetricKeyBit) ? kuVolumetricPipelineHash : kuStdPipelineHash;
                if (mtl::Pipeline* const pxPipeline = Tolva_RUVO::GetPipeline(uHash, 0))
                    rxBuffer.CmdSetPipeline(*pxPipeline);
            }
            if (u == 0 || ((uKey ^ uPrevious) & 0xFFFFu))
                BindCoronaTextures(rxBuffer, rxCorona.m_iTextureIndex);
        }
        // A corona that yields no quad does not advance the count, so the next one overwrites its
        // place and the run stays without gaps.
        if (BuildQuad(rxCorona, rxCamera, pxVertices + (uFirst + uInBatch) * 4))
            ++uInBatch;
    }
    // The last run has no key change after it, so it is drawn here.
    DrawBatch(rxBuffer, uFirst, uInBatch);
    rxBuffer.EndRecording(false, true, true);
    Tolva_RUVO::GetInterface()->SubmitCommandBuffer(rxBuffer, kuRenderOrder, kuGPUProfileIndex);
}
