// Instances drawn into the sun's cascades and into local lights' shadow maps
// on the Metal device layer (see Tolva_RUVO_InstanceShadows.h).
#include "Tolva/Apple/Rendering/Tolva_RUVO_InstanceShadows.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialResponse_System.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_DynamicConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_ImmutableConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_Instance.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Shadows.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_RenderPhotonData.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"

namespace Tolva_Apple_InstanceShadows_Local
{
namespace
{
using RI = Tolva_RUVO_Instance;
using BufferPtr = std::unique_ptr<mtl::Buffer, mtl::DeferredDeleteResource::PtrDeleter>;
// Records instances into shadow maps along two paths. For the sun, Platform_RenderCSM walks the
// templates' runs in the frame's instance stream and issues one instanced draw per matching mesh
// packet. For local lights, Platform_RenderToShadow walks a light's caster list and passes
// instances to RenderSingleInstance, which copies each into a block of its own. Platform_PreUpdate
// must run before a frame's single-instance shadows, since it makes the block buffers and restarts
// the block count. Both paths choose pipelines through a Tolva_Instance_Shadow_State that lives
// for one call.
constexpr RUVO::Sampler::Setting kxGeometrySampler{5, 0};
constexpr RUVO::Sampler::Setting kxBlankSampler{2, 0};
constexpr uint32_t kuStreamEntryBytes = 128;
constexpr uint32_t kuBlockBytes = Tolva_RUVO_InstanceShadows::kuBlockBytes;
constexpr uint32_t kuBlocks = Tolva_RUVO_InstanceShadows::kuSingleInstanceBlocks;

// One block buffer per frame slot, null until Platform_PreUpdate makes them. A block written in
// one frame is left alone for the next two, so the device can go on reading it.
BufferPtr g_apxSingleInstanceCB[3];
// Blocks taken so far this frame, and so the index of the next free one. It is a plain integer, so
// RenderSingleInstance must not run on two threads at once.
uint32_t g_uNumSingleInstanceShadows = 0;
bool g_bReportedFull = false;

// Frame 7 uses slot 1, and frame 10 comes back to it.
uint32_t FrameSlot() { return Tolva_Timers::GetFrameNumber() % 3; }

// The instance meshes share one index and one vertex buffer, so these are set once and DrawPacket
// only picks ranges within them.
void SetGeometry(mtl::CommandBuffer& rxBuffer)
{
    if (mtl::Buffer* const pxIndices = RI::GetIndexBuffer())
        rxBuffer.CmdSetIndexBuffer(*pxIndices);
    if (mtl::Buffer* const pxVertices = RI::GetVertexBuffer())
        rxBuffer.CmdSetVertexBuffer(*pxVertices, 0);
}

// The per-draw block: its first word is the draw's first instance within
// the bound instance data. False when the buffer has no room for it.
struct PerDrawBlock
{
    uint32_t m_auWords[kuBlockBytes / 4];
};

// Bound at group 2, entry 2, behind the mesh constants (entry 0) and the instance data (entry 1).
// On false the caller must skip the draw, which would otherwise start from a first instance that
// is not its own.
bool BindFirstInstance(mtl::CommandBuffer& rxBuffer, uint32_t uFirst)
{
    mtl::DynamicConstantBuffer<PerDrawBlock> xBlock;
    PerDrawBlock* const pxBlock = xBlock.Update(rxBuffer);
    if (!pxBlock)
        return false;
    pxBlock->m_auWords[0] = uFirst;
    rxBuffer.CmdBeginBind(2, 2);
    rxBuffer.CmdBindConstantBuffer(xBlock);
    return true;
}

// The cascade's view-projection (group 1, entry 0), in a copy of this
// buffer's own: the cascades record on several threads at once.
struct ViewProjection
{
    float m_afMatrix[16];
};

void BindViewProjection(mtl::CommandBuffer& rxBuffer, Tolva_AMatrix4x4 const& rxMatrix)
{
    mtl::DynamicConstantBuffer<ViewProjection> xConstants;
    ViewProjection* const pxConstants = xConstants.Update(rxBuffer);
    if (!pxConstants)
        return;
    // Element (r, c) goes to float r * 4 + c, so element (1, 2) lands in float 6.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            pxConstants->m_afMatrix[r * 4 + c] = rxMatrix(r, c);
    rxBuffer.CmdBeginBind(1, 0);
    rxBuffer.CmdBindConstantBuffer(xConstants);
}

// The draw takes its length from the index range; the vertex range only supplies the base vertex,
// hence its count of 0.
void DrawPacket(mtl::CommandBuffer& rxBuffer, Tolva_Instance_RenderMeshPacket const& rxPacket, uint32_t uInstances)
{
    rxBuffer.CmdSetVertexRange(rxPacket.m_uBaseVertex, 0);
    rxBuffer.CmdSetIndexRange(rxPacket.m_uFirstIndex, rxPacket.m_uIndexCount);
    rxBuffer.CmdDraw(uInstances);
}

void BindMeshConstants(mtl::CommandBuffer& rxBuffer, uint32_t uPacket)
{
    rxBuffer.CmdBeginBind(2, 0);
    if (mtl::ImmutableConstantBuffer_Base const* const pxConstants = RI::GetMeshConstants(uPacket))
        rxBuffer.CmdBindConstantBuffer(*pxConstants);
}

// A material is alpha-tested when its texture slot 3 is filled (not -1). rxState remembers the
// last pipeline, so neighbouring packets that share one set it once. A state must not be carried
// over to another command buffer, where that pipeline has not been set.
void SetState(mtl::CommandBuffer& rxBuffer, Tolva_Instance_Shadow_State& rxState, Tolva_MaterialResponse const& rxMaterial,
              mtl::Pipeline* pxPlain, mtl::Pipeline* pxAlphaTest)
{
    bool const bAlphaTest = rxMaterial.m_aiTextureSlots[3] != -1;
    mtl::Pipeline* const pxPipeline = bAlphaTest ? pxAlphaTest : pxPlain;
    if (pxPipeline && pxPipeline != rxState.m_pxPipeline)
    {
        rxBuffer.CmdSetPipeline(*pxPipeline);
        rxState.m_pxPipeline = pxPipeline;
    }
    // Group 0 is bound again even when the pipeline stays, because the alpha texture and UV
    // animation belong to the material. Both branches bind constants first and a texture second.
    rxBuffer.CmdBeginBind(0, 0);
    if (!bAlphaTest)
    {
        Tolva_RUVO_Graphics::BindEmptyCB(rxBuffer);
        Tolva_RUVO_Resource_Texture const* const pxBlank = Tolva_RUVO::GetBlankTextureIndex();
        rxBuffer.CmdBindTexture(pxBlank ? pxBlank->GetDeviceTexture() : nullptr, kxBlankSampler);
        return;
    }
    Tolva_RUVO_MaterialResponse_System::UpdateAndBindUVAnimationParams(rxBuffer, &rxMaterial, nullptr, nullptr);
    Tolva_RUVO_MaterialResponse_System::BindTextureIndex(rxBuffer, rxMaterial.m_aiTextureSlots[3],
                                                         Tolva_RUVO_MaterialResponse_System::GetShadowAlphaSampler(), false);
}

void DrawInstanceCasters(Tolva_RenderPhotonData const& rxRecord, Tolva_AMatrix4x4 const& xViewProjection, bool bCubeFace,
                         int iFace)
{
    Tolva_Instance_System::RenderToShadow(rxRecord, &xViewProjection, bCubeFace, static_cast<uint32_t>(iFace));
}

// The drawers are read, changed in one entry and written back whole, so the other entries survive.
// On removal the entry is cleared only if it still points here, which leaves a drawer installed by
// other code in place.
void InstallDrawer(bool bInstall)
{
    Tolva_RUVO_Shadows::CasterDrawers xDrawers = Tolva_RUVO_Shadows::GetCasterDrawers();
    if (!bInstall && xDrawers.m_pfnRenderInstancesToShadow != &DrawInstanceCasters)
        return;
    xDrawers.m_pfnRenderInstancesToShadow = bInstall ? &DrawInstanceCasters : nullptr;
    Tolva_RUVO_Shadows::SetCasterDrawers(xDrawers);
}

bool TemplateSways(Tolva_Instance_Template const& rxTemplate)
{
    return (rxTemplate.m_uFlags & Tolva_Instance_Template::kuFlag_Sway) != 0;
}
} // namespace
} // namespace Tolva_Apple_InstanceShadows_Local

// The index is the low two bits of the variant, plus 4 for sway. Variant 2 with sway gives 6, and
// variant 5 wraps to 1.
void Tolva_Instance_Shadow_State::AddStateCommands(mtl::CommandBuffer& rxBuffer, Tolva_MaterialResponse const& rxMaterial,
                                                   uint32_t uVariant, bool bSway)
{
    using namespace Tolva_Apple_InstanceShadows_Local;
    uint32_t const uIndex = (uVariant & 3u) + (bSway ? 4u : 0u);
    SetState(rxBuffer, *this, rxMaterial, RI::GetShadowPipeline(false, uIndex), RI::GetShadowPipeline(true, uIndex));
}

void Tolva_Instance_Shadow_State::AddSingleInstanceStateCommands(mtl::CommandBuffer& rxBuffer,
                                                                 Tolva_MaterialResponse const& rxMaterial, bool bSway)
{
    using namespace Tolva_Apple_InstanceShadows_Local;
    uint32_t const uIndex = bSway ? 1u : 0u;
    SetState(rxBuffer, *this, rxMaterial, RI::GetSingleInstanceShadowPipeline(false, uIndex),
             RI::GetSingleInstanceShadowPipeline(true, uIndex));
}

// Returns true if at least one packet was drawn. The caller must already have set the index and
// vertex buffers, as Platform_RenderToShadow does through SetGeometry. An instance takes one block
// however many packets it draws, and a bad instance or template index is turned away before a
// block is taken.
bool Tolva_RUVO_InstanceShadows::RenderSingleInstance(mtl::CommandBuffer& rxBuffer, Tolva_Instance_Shadow_State& rxState,
                                                      uint32_t uInstance)
{
    using namespace Tolva_Apple_InstanceShadows_Local;
    auto const& axInstances = Tolva_Instance_System::GetInstances();
    auto const& axTemplates = Tolva_Instance_System::GetTemplates();
    auto const& axPackets = Tolva_Instance_System::GetPackets();
    if (uInstance >= axInstances.size())
        return false;
    Tolva_Instance const& rxInstance = axInstances[uInstance];
    if (rxInstance.GetTemplateIndex() >= axTemplates.size())
        return false;
    mtl::Buffer* const pxBlocks = g_apxSingleInstanceCB[FrameSlot()].get();
    // A missing buffer is handled like a full one. The flag limits the message to one per
    // pre-update, however many casters follow.
    if (!pxBlocks || g_uNumSingleInstanceShadows >= kuBlocks)
    {
        if (!g_bReportedFull)
            Tolva_CommandConsole::Printf("Instances: no single-instance shadow block left this frame (%u taken); "
                                         "further instance shadows are not drawn\n",
                                         g_uNumSingleInstanceShadows);
        g_bReportedFull = true;
        return false;
    }
    uint32_t const uKey = Tolva_Instance_System::GetDistanceForInstance(uInstance);
    uint32_t const uBlock = g_uNumSingleInstanceShadows++;
    auto* const pucBlocks = static_cast<unsigned char*>(pxBlocks->MapUnsafe());
    if (!pucBlocks)
        return false;
    // The first 128 bytes of Tolva_Instance serve as its stream entry, so moving its leading
    // members changes what the shaders read.
    std::memcpy(pucBlocks + size_t{uBlock} * kuBlockBytes, &rxInstance, kuStreamEntryBytes);
    rxBuffer.CmdBindSampler(0, kxGeometrySampler);

    Tolva_Instance_Template const& rxTemplate = axTemplates[rxInstance.GetTemplateIndex()];
    bool bDrawn = false;
    // The end is summed in 64 bits so that it cannot wrap, and the walk also stops at the end of
    // the packet array.
    for (uint64_t p = rxTemplate.m_uFirstPacket; p < uint64_t{rxTemplate.m_uFirstPacket} + rxTemplate.m_uNumPackets && p < axPackets.size();
         ++p)
    {
        uint32_t const uPacket = static_cast<uint32_t>(p);
        Tolva_Instance_RenderMeshPacket const& rxPacket = axPackets[uPacket];
        Tolva_MaterialResponse const* const pxMaterial = RI::GetPacketMaterial(uPacket);
        // The LOD range includes both ends: with keys 10 to 20, an instance at 20 is drawn and one
        // at 21 is not.
        if (uKey < rxPacket.m_uLODStartKey || uKey > rxPacket.m_uLODEndKey || !pxMaterial || !RI::IsPacketDrawable(uPacket))
            continue;
        rxState.AddSingleInstanceStateCommands(rxBuffer, *pxMaterial, TemplateSways(rxTemplate));
        BindMeshConstants(rxBuffer, uPacket);
        rxBuffer.CmdBeginBind(2, 1);
        rxBuffer.CmdBindConstantBuffer(*pxBlocks, uBlock * kuBlockBytes, kuBlockBytes);
        // The bound range begins at this instance's own block, so the first instance is 0.
        if (!BindFirstInstance(rxBuffer, 0))
            continue;
        DrawPacket(rxBuffer, rxPacket, 1);
        bDrawn = true;
    }
    return bDrawn;
}

uint32_t Tolva_RUVO_InstanceShadows::GetNumSingleInstanceShadows()
{
    return Tolva_Apple_InstanceShadows_Local::g_uNumSingleInstanceShadows;
}

// Takes any frame number and reduces it as FrameSlot does. Null until the buffers exist.
void const* Tolva_RUVO_InstanceShadows::GetSingleInstanceBlocks(uint32_t uFrame)
{
    mtl::Buffer const* const pxBuffer = Tolva_Apple_InstanceShadows_Local::g_apxSingleInstanceCB[uFrame % 3].get();
    return pxBuffer ? pxBuffer->MapUnsafe() : nullptr;
}

// Only the drawer is registered here; the block buffers wait for the first Platform_PreUpdate that
// finds a device.
void Tolva_RUVO_InstanceShadows::Install()
{
    Tolva_Apple_InstanceShadows_Local::InstallDrawer(true);
}

// The drawer is taken out before the buffers go. A later Platform_PreUpdate finds slot 0 empty and
// makes them again.
void Tolva_RUVO_InstanceShadows::Release()
{
    using namespace Tolva_Apple_InstanceShadows_Local;
    InstallDrawer(false);
    for (BufferPtr& rpxBuffer : g_apxSingleInstanceCB)
        rpxBuffer.reset();
    g_uNumSingleInstanceShadows = 0;
    g_bReportedFull = false;
}

// ---------------------------------------------------------------------------
// The instance system's shadow device side.

void Tolva_Instance_System::Platform_PreUpdate()
{
    using namespace Tolva_Apple_InstanceShadows_Local;
    // Blocks are handed out from 0 again. Doing this in the middle of a frame would let new
    // casters overwrite blocks that recorded draws still refer to.
    g_uNumSingleInstanceShadows = 0;
    g_bReportedFull = false;
    mtl::Device* const pxDevice = Tolva_RUVO::GetDevice();
    // Slot 0 tells whether the buffers have been made. Without a device, the next update tries
    // again.
    if (!pxDevice || g_apxSingleInstanceCB[0])
        return;
    for (BufferPtr& rpxBuffer : g_apxSingleInstanceCB)
    {
        rpxBuffer.reset(new mtl::Buffer(*pxDevice, mtl::ResourceType::PlainBuffer, RI::kuSubResourceType, kuBlocks * kuBlockBytes,
                                        nullptr));
        // A buffer without device memory is dropped, so RenderSingleInstance sees it as a null
        // pointer.
        if (!rpxBuffer->GetMTLBuffer())
            rpxBuffer.reset();
    }
}

void Tolva_Instance_System::Platform_MainThreadPreUpdate() { Platform_PreUpdate(); }

void* Tolva_Instance_System::Platform_MapCSMInstanceStream(uint32_t& ruEntries)
{
    return Tolva_RUVO_Instance::MapCSMInstanceStream(ruEntries);
}

void Tolva_Instance_System::Platform_UnmapCSMInstanceStream() {}

// Cascades may record at the same time, so the shadow state and the constants are local to the
// call. Returns false when the cascade's data is missing or no template has a usable run.
bool Tolva_Instance_System::Platform_RenderCSM(uint32_t uCascade, Tolva_AMatrix4x4 const* pxViewProjection,
                                               mtl::CommandBuffer& rxBuffer)
{
    using namespace Tolva_Apple_InstanceShadows_Local;
    Tolva_Instance_RenderPacket const* const pxRenderPackets = GetCSMRenderPackets(uCascade);
    uint32_t const* const puKeys = GetCSMInstanceDistances(uCascade);
    mtl::Buffer const* const pxStream = RI::GetCSMInstanceStream(Tolva_Timers::GetFrameNumber());
    if (!pxRenderPackets || !puKeys || !pxStream)
        return false;
    uint64_t const uStreamEntries = pxStream->GetLength() / kuCSMStreamEntryBytes;
    // The opaque and decal templates are taken from the front of the array; templates after them
    // cast nothing here.
    uint32_t const uCasting = std::min<uint64_t>(uint64_t{GetNumOpaqueTemplates()} + GetNumDecalTemplates(), s_xTemplates.size());
    Tolva_Instance_Shadow_State xState;
    bool bStarted = false;
    for (uint32_t t = 0; t < uCasting; ++t)
    {
        Tolva_Instance_RenderPacket const& rxRenderPacket = pxRenderPackets[t];
        uint32_t const uRun = std::min(rxRenderPacket.m_uInstanceCount, kuMaxCSMRun);
        // A run that would pass the end of the stream is dropped whole: offset 90 with 20
        // instances does not fit in 100 entries.
        if (uRun == 0 || rxRenderPacket.m_uStreamOffset == kuNotInCSMStream ||
            uint64_t{rxRenderPacket.m_uStreamOffset} + uRun > uStreamEntries)
            continue;
        // The shared bindings wait for the first usable run, so a cascade without one records
        // nothing.
        if (!bStarted)
        {
            bStarted = true;
            SetGeometry(rxBuffer);
            if (pxViewProjection)
                BindViewProjection(rxBuffer, *pxViewProjection);
            rxBuffer.CmdBindSampler(0, kxGeometrySampler);
        }
        rxBuffer.CmdBeginBind(2, 1);
        // The binding starts at this template's run, so uFirst below counts from the start of the
        // run, not of the stream.
        rxBuffer.CmdBindConstantBuffer(*pxStream, rxRenderPacket.m_uStreamOffset * kuCSMStreamEntryBytes, 0, true);
        Tolva_Instance_Template const& rxTemplate = s_xTemplates[t];
        for (uint64_t p = rxTemplate.m_uFirstPacket; p < uint64_t{rxTemplate.m_uFirstPacket} + rxTemplate.m_uNumPackets && p < s_xPackets.size();
             ++p)
        {
            uint32_t const uPacket = static_cast<uint32_t>(p);
            Tolva_Instance_RenderMeshPacket const& rxPacket = s_xPackets[uPacket];
            uint32_t uFirst = 0, uCount = 0;
            GetInstanceSubset(puKeys, rxRenderPacket, rxPacket, uFirst, uCount);
            Tolva_MaterialResponse const* const pxMaterial = RI::GetPacketMaterial(uPacket);
            if (uCount == 0 || !pxMaterial || !RI::IsPacketDrawable(uPacket))
                continue;
            xState.AddStateCommands(rxBuffer, *pxMaterial, uCascade, TemplateSways(rxTemplate));
            BindMeshConstants(rxBuffer, uPacket);
            if (!BindFirstInstance(rxBuffer, uFirst))
                continue;
            DrawPacket(rxBuffer, rxPacket, uCount);
        }
    }
    return bStarted;
}

// The matrix is ignored and no view-projection is bound here, unlike in Platform_RenderCSM, so the
// shadow context must already carry the light's.
void Tolva_Instance_System::Platform_RenderToShadow(Tolva_RenderPhotonData const& rxRecord, Tolva_AMatrix4x4 const*,
                                                    bool bCubeFace, uint32_t uFace)
{
    using namespace Tolva_Apple_InstanceShadows_Local;
    mtl::CommandBuffer* const pxBuffer = Tolva_RUVO_Shadows::g_pxCurrentShadowContext;
    if (!Tolva_Render::IsSystemEnabled(Tolva_Shadow_System::kuShadowsSwitch) || !pxBuffer)
        return;
    Tolva_Instance_Shadow_State xState;
    SetGeometry(*pxBuffer);
    // Masking with 31 keeps the shift defined for large face numbers. Faces 6 to 31 give a bit
    // outside the six-bit face mask and so match no caster.
    uint32_t const uFaceBit = 1u << (uFace & 31u);
    for (rxRecord.FirstInstanceShadowCaster(); uint32_t const* puCaster = rxRecord.GetCurrentInstanceShadowCaster();
         rxRecord.NextInstanceShadowCaster())
    {
        // A caster word holds a face mask in its low six bits and the instance index above them.
        // 0x1C5 is instance 7 on faces 0 and 2, so face 1 skips it. When no cube face is being
        // drawn, the mask is ignored.
        if (bCubeFace && !(*puCaster & 0x3Fu & uFaceBit))
            continue;
        Tolva_RUVO_InstanceShadows::RenderSingleInstance(*pxBuffer, xState, *puCaster >> 6);
    }
}
