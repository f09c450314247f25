// Instanced static geometry on the Metal device layer: the shared geometry
// buffers and the "PC_Instance" resource entry, the instance streams, the
// mesh constants and material table, the pipelines and the draw state, the
// geometry-buffer pass with its foliage depth pre-pass, and dynamic
// (particle mesh) instances.
#include "Tolva/Apple/Rendering/Tolva_RUVO_Instance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "Tolva/Apple/MTL/Tolva_RUVO_DepthStencilTarget.h"
#include "Tolva/Apple/MTL/Tolva_RUVO_MaterialResponse_System.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_Device.h"
#include "Tolva/Apple/MTL/mtl_ImmutableConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_InstanceShadows.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task.h"
#include "Tolva/Independent/Core/Threads/Tolva_Task_System.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_DepthStencilState.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Graphics.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Resource_Texture.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

namespace Tolva_Apple_Instance_Local
{
namespace
{
using RI = Tolva_RUVO_Instance;
using Setting = RUVO::Sampler::Setting;
using BufferPtr = std::unique_ptr<mtl::Buffer, mtl::DeferredDeleteResource::PtrDeleter>;
using MeshConstants = mtl::ImmutableConstantBuffer<Tolva_PC_Instance_MeshConstants>;
using ConstantsPtr = std::unique_ptr<MeshConstants, mtl::DeferredDeleteResource::PtrDeleter>;

constexpr Setting kxStreamSampler{9, 0};
constexpr Setting kxBlankSampler{2, 0};
constexpr Setting kxDynamicSampler{5, 0};
constexpr uint32_t kuLightmapBindPoint = 10;
// The pre-pass clears depth and stencil only; the colour passed along with these flags is not
// asked for.
constexpr uint32_t kuPrepassClearFlags = mtl::CommandBuffer::kuClearDepth | mtl::CommandBuffer::kuClearStencil;
// Largest piece of geometry read at once.
constexpr uint32_t kuReadPiece = 1u << 20;

// Shader variation bits the instance shaders add to a material's own.
constexpr uint64_t kuBitFlags3 = 1ull << 30;
constexpr uint64_t kuBitFoliage = 1ull << 39;
constexpr uint64_t kuBitModeB4 = 1ull << 42;
constexpr uint64_t kuBitModeB3 = 1ull << 43;
constexpr uint64_t kuBitWhiteAlbedo = 1ull << 44;
// Set by VariationMask when nothing about the material adds light of its own: flag bit 3 clear, no
// positive self-illumination and texture slot 4 empty.
constexpr uint64_t kuBitUnlit = 1ull << 45;

// All the state of the instance renderer. Buffers, constants, the command buffer ring and the task
// are owned here; pipelines, materials and the deferred pass's children are plain pointers owned
// elsewhere. Initialise fills what lasts for the run, PostLoadInitialise and the resource entry
// fill what belongs to a level, and Reset drops the level part.
struct State
{
    BufferPtr m_pxVertexBuffer;
    BufferPtr m_pxIndexBuffer;
    // Counts of what the level really placed in the fixed-size buffers. The packet check compares
    // against these and not against the buffer sizes, so stale data behind them is not drawn.
    uint32_t m_uLoadedVertices = 0;
    uint32_t m_uLoadedIndices = 0;
    // Three copies of each stream, picked by frame number modulo 3, so that the copy being written
    // is not one the last two frames used.
    BufferPtr m_apxInstanceData[3];
    BufferPtr m_apxInstanceDataCSM[3];
    BufferPtr m_apxInstanceDataDynamic[3];
    // Runs parallel to the instance system's packet list: entry N belongs to packet N. The dynamic
    // list below does the same for the dynamic packets, and m_apxMeshMaterials for the static
    // ones.
    std::vector<ConstantsPtr> m_apxMeshConstants;
    std::vector<ConstantsPtr> m_apxDynamicMeshConstants;
    std::vector<Tolva_MaterialResponse const*> m_apxMeshMaterials;
    // Packets whose draws stay inside the loaded geometry.
    std::vector<bool> m_abPacketFits;
    std::vector<bool> m_abDynamicPacketFits;
    std::vector<Tolva_Instance_StreamEntry> m_axHostStream;
    std::vector<std::array<float, 16>> m_axHostCSMStream;

    mtl::Pipeline* m_apOpaquePipelines[8] = {};
    mtl::Pipeline* m_apFoliageFadePrepassPipelines[2] = {};
    // The four decal pipelines and the four after them (for a decal-flag state).
    mtl::Pipeline* m_apDecalPipelines[8] = {};
    mtl::Pipeline* m_apInstanceShadowPipes[8] = {};
    mtl::Pipeline* m_apInstanceShadowAlphaTestPipes[8] = {};
    mtl::Pipeline* m_apSingleInstanceShadowPipes_Alpha[2] = {};
    mtl::Pipeline* m_apSingleInstanceShadowPipes_NoAlpha[2] = {};
    // Index of the equal-depth state added to opaque pipeline 0, or -1 when there is none.
    int m_iFoliageFadePrepassDepthStencilOverride = -1;

    std::unique_ptr<mtl::CommandBufferRing> m_pxFoliageFadePrepassCBs;
    mtl::CommandBuffer* m_pxCurrentPrepass = nullptr;
    mtl::ChildCommandBuffer m_axPrepassChildren[2];
    std::unique_ptr<Tolva_Task_Array> m_pxRenderTask;
    // The render stage's draw list and children while its runs record.
    Tolva_Instance_MeshRenderInfo const* m_pxRenderList = nullptr;
    uint32_t m_uRenderListCount = 0;
    mtl::ChildCommandBuffer* m_apxMainChildren[2] = {};
    // The instance stream of the frame being recorded. RenderNormal and RenderDecals each set it
    // before drawing, and the two render runs only read it.
    mtl::Buffer* m_pxFrameStream = nullptr;

    // Dynamic instances.
    void* m_pMappedPFXMeshVertexBuffer = nullptr;
    uint32_t m_uNumberOfPFXMesh = 0;
    mtl::ChildCommandBuffer* m_pxCurrentInstanceDynamicContext = nullptr;
    Tolva_Instance_State m_xInstanceDynamicState;
};
State g_xState;

// The slot for the current frame in each set of three: frames 7, 8 and 9 use slots 1, 2 and 0.
uint32_t FrameSlot() { return Tolva_Timers::GetFrameNumber() % 3; }

// Reports why an entry is turned down and returns false, so that Process can return the call
// itself. szWhy is a printf format that may use up to two %llu values; longer messages are cut at
// 159 characters.
bool Refuse(char const* szName, char const* szWhy, unsigned long long uA = 0, unsigned long long uB = 0)
{
    char acWhy[160];
    std::snprintf(acWhy, sizeof acWhy, szWhy, uA, uB);
    Tolva_CommandConsole::Printf("Resource file: instance geometry \"%s\" refused: %s\n", szName ? szName : "", acWhy);
    return false;
}

BufferPtr MakeBuffer(mtl::ResourceType eType, uint32_t uBytes)
{
    mtl::Device* const pxDevice = Tolva_RUVO::GetDevice();
    if (!pxDevice)
        return nullptr;
    BufferPtr pxBuffer(new mtl::Buffer(*pxDevice, eType, RI::kuSubResourceType, uBytes, nullptr));
    // The wrapper object can exist while its Metal buffer does not. Null is returned in that case,
    // so callers need to test one pointer only.
    if (!pxBuffer->GetMTLBuffer())
    {
        Tolva_CommandConsole::Printf("Instances: no memory for a buffer of %u bytes\n", uBytes);
        return nullptr;
    }
    return pxBuffer;
}

void MakeStreamSet(BufferPtr (&rapxSet)[3], uint64_t uBytes)
{
    // A size that does not fit in 32 bits leaves the slot null instead of being cut down to a
    // smaller buffer. Buffers already in the set are replaced.
    for (BufferPtr& rpxBuffer : rapxSet)
        rpxBuffer = uBytes <= 0xFFFFFFFFull ? MakeBuffer(mtl::ResourceType::PlainBuffer, static_cast<uint32_t>(uBytes))
                                            : nullptr;
}

void ReleaseStreams()
{
    State& x = g_xState;
    for (BufferPtr (*papxSet)[3] : {&x.m_apxInstanceData, &x.m_apxInstanceDataCSM, &x.m_apxInstanceDataDynamic})
        for (BufferPtr& rpxBuffer : *papxSet)
            rpxBuffer.reset();
}

void MakeStreams(uint32_t uInstances, uint32_t uCSMInstances)
{
    State& x = g_xState;
    // Each level of detail's run starts at an even entry: with many levels
    // the rounding can pass the fixed slack, so the stream holds at least
    // what the front end may write.
    uint64_t const uCapacity = uint64_t(Tolva_Instance_System::GetInstanceStreamCapacity()) * RI::kuStreamEntryBytes;
    // With no instances the set is left alone, which after a Reset means null, and the map
    // functions fall back to host memory. The dynamic streams below are made regardless of the
    // counts, since particles do not depend on static instances.
    if (uInstances)
        MakeStreamSet(x.m_apxInstanceData,
                      std::max(uint64_t(uInstances) * RI::kuStreamEntryBytes + RI::kuStreamSlackBytes, uCapacity));
    if (uCSMInstances)
        MakeStreamSet(x.m_apxInstanceDataCSM, uint64_t(uCSMInstances) * RI::kuCSMEntryBytes + RI::kuStreamSlackBytes);
    MakeStreamSet(x.m_apxInstanceDataDynamic, RI::kuDynamicBufferBytes);
}

// Copies uBytes of the stream to the start of a buffer's current copy (no
// new copy: the GPU is not reading the level's geometry while it loads).
bool ReadInto(Tolva_RecordReader& rxIn, mtl::Buffer& rxBuffer, uint64_t uBytes)
{
    auto* const pucTarget = static_cast<unsigned char*>(rxBuffer.MapUnsafe());
    // A null mapping is a failure only when there is something to copy; an entry with zero bytes
    // succeeds.
    if (!pucTarget && uBytes)
        return false;
    // Reads in pieces of at most 1 MiB: 2.5 MiB arrives as 1, 1 and 0.5 MiB. A short read stops at
    // once, leaving the earlier pieces in the buffer, so the caller must treat the contents as
    // unusable.
    for (uint64_t uDone = 0; uDone < uBytes;)
    {
        uint32_t const uPiece = static_cast<uint32_t>(std::min<uint64_t>(uBytes - uDone, kuReadPiece));
        if (!rxIn.ReadBytes(pucTarget + uDone, uPiece))
            return false;
        uDone += uPiece;
    }
    return true;
}

// Instances that may be drawn into a shadow cascade (without flag bit 24).
uint32_t CountCSMInstances()
{
    uint32_t uCount = 0;
    for (Tolva_Instance const& rxInstance : Tolva_Instance_System::GetInstances())
        uCount += (rxInstance.m_uFlags & Tolva_Instance::kuFlag_NoCSM) ? 0u : 1u;
    return uCount;
}

// Whether a packet's draw stays inside the geometry the level loaded: its
// index run inside the loaded indices, and every vertex it names inside the
// loaded vertices.
bool PacketFitsGeometry(Tolva_Instance_RenderMeshPacket const& rxPacket)
{
    State const& x = g_xState;
    // Added in 64 bits so that a large first index cannot wrap round to a small sum. With 1000
    // indices loaded, a run of 200 starting at 900 ends at 1100 and is refused.
    if (uint64_t(rxPacket.m_uFirstIndex) + rxPacket.m_uIndexCount > x.m_uLoadedIndices)
        return false;
    // An empty run names no vertex, so it fits without the index buffer being looked at.
    if (rxPacket.m_uIndexCount == 0)
        return true;
    auto const* const pusIndices = x.m_pxIndexBuffer ? static_cast<uint16_t const*>(x.m_pxIndexBuffer->MapUnsafe()) : nullptr;
    if (!pusIndices)
        return false;
    // The indices are read back from the mapped buffer, and only the highest one matters. With
    // base vertex 500 and 600 vertices loaded, a highest index of 99 reaches vertex 599 and fits,
    // while 100 does not. The scan touches every index of the packet, which is why its answer is
    // kept for drawing.
    uint16_t usHighest = 0;
    for (uint32_t u = 0; u < rxPacket.m_uIndexCount; ++u)
        usHighest = std::max(usHighest, pusIndices[rxPacket.m_uFirstIndex + u]);
    return uint64_t(rxPacket.m_uBaseVertex) + usHighest < x.m_uLoadedVertices;
}

// Which static and dynamic packets draw inside the loaded geometry; the
// others are reported once (with bReport) and never drawn.
void CheckPacketGeometry(bool bReport)
{
    State& x = g_xState;
    auto const& axPackets = Tolva_Instance_System::GetPackets();
    auto const& axDynamicPackets = Tolva_Instance_System::GetDynamicPackets();
    uint32_t uRefused = 0;
    // Both lists are sized to the packets and start as false. They have to be rebuilt whenever the
    // packets or the loaded geometry change, because drawing trusts the stored answers.
    x.m_abPacketFits.assign(axPackets.size(), false);
    x.m_abDynamicPacketFits.assign(axDynamicPackets.size(), false);
    for (size_t u = 0; u < axPackets.size(); ++u)
    {
        x.m_abPacketFits[u] = PacketFitsGeometry(axPackets[u]);
        uRefused += x.m_abPacketFits[u] ? 0 : 1;
    }
    for (size_t u = 0; u < axDynamicPackets.size(); ++u)
    {
        x.m_abDynamicPacketFits[u] = PacketFitsGeometry(axDynamicPackets[u]);
        uRefused += x.m_abDynamicPacketFits[u] ? 0 : 1;
    }
    if (uRefused && bReport)
        Tolva_CommandConsole::Printf("Instances: %u mesh packets reach past the loaded geometry and are not drawn\n",
                                     uRefused);
}

ConstantsPtr MakeMeshConstants(Tolva_Instance_RenderMeshPacket const& rxPacket, bool bSway)
{
    mtl::Device* const pxDevice = Tolva_RUVO::GetDevice();
    if (!pxDevice)
        return nullptr;
    // Value-initialised, so fields not set below are zero. The packet's constants are split in
    // two: the second group starts at its fourth float.
    Tolva_PC_Instance_MeshConstants xConstants{};
    std::memcpy(xConstants.m_afFirst, rxPacket.m_afConstants, sizeof xConstants.m_afFirst);
    std::memcpy(xConstants.m_afSecond, rxPacket.m_afConstants + 3, sizeof xConstants.m_afSecond);
    xConstants.m_uSway = bSway ? 1u : 0u;
    return ConstantsPtr(new MeshConstants(*pxDevice, xConstants));
}

mtl::Texture const* BlankTexture()
{
    Tolva_RUVO_Resource_Texture const* const pxBlank = Tolva_RUVO::GetBlankTextureIndex();
    return pxBlank ? pxBlank->GetDeviceTexture() : nullptr;
}

bool IsFoliage(Tolva_MaterialResponse const& rxMaterial) { return rxMaterial.GetModeWord() == 1; }

// The material's shader variation with the instance shaders' bits.
uint64_t VariationMask(Tolva_MaterialResponse const& rxMaterial)
{
    // Starts from the mask the material has by itself and adds the instance bits. For example, a
    // material in mode 1 with flag bit 3 clear, white albedo, no self-illumination and slot 4
    // empty gains bits 39, 44 and 45.
    uint64_t uMask = Tolva_MaterialResponse_System::CombineShaderHashes(&rxMaterial, nullptr, false, false);
    uint32_t const uModeB = rxMaterial.GetModeWord();
    bool const bFlags3 = (rxMaterial.m_uFlags & 8u) != 0;
    if (bFlags3)
        uMask |= kuBitFlags3;
    if (uModeB == 1)
        uMask |= kuBitFoliage;
    if (uModeB == 4)
        uMask |= kuBitModeB4;
    if (uModeB == 3)
        uMask |= kuBitModeB3;
    Tolva_RGBA const& rxAlbedo = rxMaterial.m_xAlbedoModifier;
    // The three colour channels must be exactly 1; 0.999 does not count as white. Alpha may have
    // any value except NaN.
    if (rxAlbedo.r == 1.0f && rxAlbedo.g == 1.0f && rxAlbedo.b == 1.0f && !std::isnan(rxAlbedo.a))
        uMask |= kuBitWhiteAlbedo;
    // Written as a negated comparison so that a NaN self-illumination counts as none.
    if (!bFlags3 && !(rxMaterial.m_fSelfIllumination > 0.0f) && rxMaterial.m_aiTextureSlots[4] == -1)
        uMask |= kuBitUnlit;
    return uMask;
}

// Binds a lightmap by texture hash when it differs from the one bound last.
void BindLightmap(mtl::BindingCommands& rxMain, Tolva_Instance_State& rxState, uint32_t uHash)
{
    if (uHash == rxState.m_uLightmapHash)
        return;
    // Remembered before the lookup, so a texture that cannot be found is not searched for again by
    // each following packet with the same hash. The lightmap bound before stays bound in that
    // case.
    rxState.m_uLightmapHash = uHash;
    int const iIndex = Tolva_Texture_Management::GetIndexFromHashID(uHash);
    Tolva_RUVO_Resource_Texture const* const pxTexture = iIndex >= 0 ? Tolva_RUVO::GetTextureIndex(iIndex, false) : nullptr;
    if (!pxTexture)
        return;
    rxMain.CmdBeginBind(1, 2);
    rxMain.SetTextureBindPoint(kuLightmapBindPoint);
    rxMain.CmdBindTexture(*pxTexture, Tolva_RUVO_MaterialResponse_System::GetLightMapSampler());
}

// The frame's stream from an entry on; false (nothing bound) when the run
// of instances would pass the stream's end.
bool BindStream(mtl::BindingCommands& rxBuffer, mtl::Buffer const* pxStream, uint32_t uOffset, uint32_t uCount)
{
    // The sum is made in 64 bits. In a stream of 100 entries, offset 90 with 10 instances is
    // accepted and with 11 refused. Callers drawing static packets leave the entry out when this
    // answers false.
    if (!pxStream || uint64_t(uOffset) + uCount > pxStream->GetLength() / RI::kuStreamEntryBytes)
        return false;
    rxBuffer.CmdBeginBind(1, 1);
    // The caller's offset counts entries, while the binding wants bytes.
    rxBuffer.CmdBindConstantBuffer(*pxStream, uOffset * RI::kuStreamEntryBytes, 0);
    return true;
}

void BindFrameConstants(mtl::ChildCommandBuffer& rxChild)
{
    rxChild.CmdBeginBind(2, 0);
    Tolva_RUVO_Graphics::BindSSFrameConstantsCB(rxChild);
}

// One packet's instanced draw: its mesh constants, its ranges, the frame
// constants.
void DrawPacket(mtl::ChildCommandBuffer& rxChild, mtl::ImmutableConstantBuffer_Base const* pxConstants,
                Tolva_Instance_RenderMeshPacket const& rxPacket, uint32_t uInstances)
{
    // The caller must already have set the pipeline, material, geometry and instance stream on
    // this child. Whatever is set here has to come before CmdDraw, which issues all instances of
    // the packet at once.
    rxChild.CmdBeginBind(1, 0);
    if (pxConstants)
        rxChild.CmdBindConstantBuffer(*pxConstants);
    rxChild.CmdSetVertexRange(rxPacket.m_uBaseVertex, 0);
    rxChild.CmdSetIndexRange(rxPacket.m_uFirstIndex, rxPacket.m_uIndexCount);
    BindFrameConstants(rxChild);
    rxChild.CmdDraw(uInstances);
}

// Needed once for each child, because a child recorded separately does not take the buffers set on
// another.
void SetGeometry(mtl::BindingCommands& rxBuffer)
{
    State const& x = g_xState;
    if (x.m_pxIndexBuffer)
        rxBuffer.CmdSetIndexBuffer(*x.m_pxIndexBuffer);
    if (x.m_pxVertexBuffer)
        rxBuffer.CmdSetVertexBuffer(*x.m_pxVertexBuffer, 0);
}

void BindBlank(mtl::ChildCommandBuffer& rxChild)
{
    // The same binding group that BindLightmap uses, so draws made before the first lightmap is
    // found still have a texture there.
    rxChild.CmdBeginBind(1, 2);
    rxChild.CmdBindTexture(BlankTexture(), kxBlankSampler);
}

// Material constants when the packet's material differs from the last one
// set; answers whether they were set.
bool SetMaterial(mtl::ChildCommandBuffer& rxChild, Tolva_Instance_State& rxState, Tolva_MaterialResponse const& rxMaterial,
                 uint32_t uHash)
{
    // The flag is tested as well as the hash, because a fresh state has no material yet and its
    // stored hash could happen to equal the first one asked for.
    if (rxState.m_bMaterialSet && rxState.m_uMaterialHash == uHash)
        return false;
    Tolva_RUVO_MaterialResponse_System::SetSingleMaterialConstants(rxChild, 0, &rxMaterial, true);
    rxState.m_bMaterialSet = true;
    rxState.m_uMaterialHash = uHash;
    return true;
}

bool PacketFits(uint32_t uPacket)
{
    // An index past the list answers false. That also covers the time after Reset, when the list
    // is empty.
    return uPacket < g_xState.m_abPacketFits.size() && g_xState.m_abPacketFits[uPacket];
}

// An entry of the material-sorted draw list.
void RenderMeshPackets(mtl::ChildCommandBuffer& rxMain, mtl::ChildCommandBuffer* pxPrepass, Tolva_Instance_State& rxState,
                       Tolva_Instance_MeshRenderInfo const& rxEntry)
{
    // Draws one entry into the main child and, for foliage, repeats it into the pre-pass child.
    // State is sent only when it differs from the previous entry, which is why a list sorted by
    // material is cheap.
    if (rxEntry.m_uInstanceCount == 0 || !rxEntry.m_pxPacket)
        return;
    BindLightmap(rxMain, rxState, rxEntry.m_uLightmapHash);
    mtl::Buffer const* const pxStream = g_xState.m_pxFrameStream;
    if (!BindStream(rxMain, pxStream, rxEntry.m_uStreamOffset, rxEntry.m_uInstanceCount))
        return;
    rxMain.CmdBindSampler(0, kxStreamSampler);
    if (pxPrepass)
        pxPrepass->CmdBindSampler(0, kxStreamSampler);
    // Comes after the lightmap and stream binds. An entry without a material, or whose packet
    // reaches outside the geometry, ends here with nothing drawn.
    if (!rxEntry.m_pxMaterial || !PacketFits(rxEntry.m_uPacketIndex))
        return;
    Tolva_MaterialResponse const& rxMaterial = *rxEntry.m_pxMaterial;
    // The answer says whether this entry also belongs in the pre-pass. It can be true only when a
    // pre-pass child was given, so pxPrepass needs no further test below.
    bool const bPrepass = rxState.AddStateCommands(rxMain, pxPrepass, rxMaterial, rxEntry.m_uLightmapHash != 0,
                                                   rxEntry.m_bSway, false);
    uint32_t const uHash = rxEntry.m_pxPacket->m_uMaterialHash;
    bool const bMaterialSet = SetMaterial(rxMain, rxState, rxMaterial, uHash);
    mtl::ImmutableConstantBuffer_Base const* const pxConstants = RI::GetMeshConstants(rxEntry.m_uPacketIndex);
    DrawPacket(rxMain, pxConstants, *rxEntry.m_pxPacket, rxEntry.m_uInstanceCount);
    if (!bPrepass)
        return;
    // The pre-pass child takes the material only when the main child did. This keeps the two in
    // step, because within a frame the choice to pre-pass rests on the material and one global
    // switch, and equal hashes therefore give equal choices.
    if (bMaterialSet)
        Tolva_RUVO_MaterialResponse_System::SetSingleMaterialConstants(*pxPrepass, 0, &rxMaterial, true);
    // The stream was bound on the main child only, so it is bound again here, with the same range
    // that already passed the check.
    BindStream(*pxPrepass, pxStream, rxEntry.m_uStreamOffset, rxEntry.m_uInstanceCount);
    DrawPacket(*pxPrepass, pxConstants, *rxEntry.m_pxPacket, rxEntry.m_uInstanceCount);
}

// A level of detail's packets and then its extra run, each with the packet's
// material from the material table.
void RenderPacket(mtl::ChildCommandBuffer& rxMain, Tolva_Instance_State& rxState, Tolva_Instance_TemplateLOD const& rxLOD)
{
    if (rxLOD.m_uInstanceCount == 0)
        return;
    if (rxLOD.m_uLightmapHash != 0)
        BindLightmap(rxMain, rxState, rxLOD.m_uLightmapHash);
    if (!BindStream(rxMain, g_xState.m_pxFrameStream, rxLOD.m_uStreamOffset, rxLOD.m_uInstanceCount))
        return;
    rxMain.CmdBindSampler(0, kxStreamSampler);
    auto const& axPackets = Tolva_Instance_System::GetPackets();
    // Two packet runs as start and count. A first run of 10 and 3 with an extra run of 40 and 2
    // draws packets 10, 11, 12, 40 and 41. Held in 64 bits so that start plus count cannot wrap.
    uint64_t const auRuns[2][2] = {{rxLOD.m_uFirstPacket, rxLOD.m_uNumPackets},
                                   {rxLOD.m_uExtraPacketStart, rxLOD.m_uExtraPacketCount}};
    for (auto const& rauRun : auRuns)
        for (uint64_t u = rauRun[0]; u < rauRun[0] + rauRun[1]; ++u)
        {
            uint32_t const uPacket = static_cast<uint32_t>(u);
            Tolva_MaterialResponse const* const pxMaterial = u < axPackets.size() ? RI::GetPacketMaterial(uPacket) : nullptr;
            // A missing material, or an index past the packet list, ends the whole level of
            // detail, extra run included. A packet that only fails the geometry check is skipped
            // and the loop goes on.
            if (!pxMaterial)
                return;
            if (!PacketFits(uPacket))
                continue;
            // No pre-pass child is passed, so decals are drawn in the main child only and the
            // answer can be ignored.
            rxState.AddStateCommands(rxMain, nullptr, *pxMaterial, rxLOD.m_uLightmapHash != 0, rxLOD.m_bSway, false);
            SetMaterial(rxMain, rxState, *pxMaterial, axPackets[u].m_uMaterialHash);
            DrawPacket(rxMain, RI::GetMeshConstants(uPacket), axPackets[u], rxLOD.m_uInstanceCount);
        }
}
} // namespace
} // namespace Tolva_Apple_Instance_Local

// ---------------------------------------------------------------------------
// The draw state.

Tolva_Instance_State Tolva_Instance_State::Fresh()
{
    using namespace Tolva_Apple_Instance_Local;
    // A state remembers what was last sent to one child, so each child needs its own, made at the
    // start of its recording. Sharing one between children would leave out commands the second
    // child still needs. The pipeline tables are pointed at, not copied.
    Tolva_Instance_State xState;
    xState.m_ppxOpaquePipelines = g_xState.m_apOpaquePipelines;
    xState.m_ppxDecalPipelines = g_xState.m_apDecalPipelines;
    return xState;
}

bool Tolva_Instance_State::AddStateCommands(mtl::BindingCommands& rxMain, mtl::BindingCommands* pxPrepass,
                                            Tolva_MaterialResponse const& rxMaterial, bool bLightmap, bool bSway,
                                            bool bDecal)
{
    using namespace Tolva_Apple_Instance_Local;
    (void)bDecal;
    // Chooses the pipeline from the material and the flags, sends only what changed, then binds
    // the shader variation. The answer tells the caller to repeat the draw in the pre-pass.
    bool const bSlot1Empty = rxMaterial.m_aiTextureSlots[1] == -1;
    mtl::Pipeline* pxPipeline = nullptr;
    mtl::Pipeline* pxPrepassPipeline = nullptr;
    if (rxMaterial.m_uFlags & 1u)
    {
        // Decal table: 1 for an empty slot 1, 2 for blend mode 2 and 4 for a decal state. A
        // material with slot 1 filled and blend mode 2 takes entry 2, or entry 6 in a decal state.
        uint32_t const uEntry = (bSlot1Empty ? 1u : 0u) + (rxMaterial.GetBlendMode() == 2 ? 2u : 0u);
        pxPipeline = m_ppxDecalPipelines ? m_ppxDecalPipelines[uEntry + (m_bDecal ? 4u : 0u)] : nullptr;
    }
    else
    {
        bool const bPlainFoliage = bSlot1Empty && IsFoliage(rxMaterial) && !bLightmap;
        // Opaque table: 1 for sway, 2 for a lightmap and 4 for plain foliage. Swaying plain
        // foliage takes entry 5 and a swaying lightmapped mesh entry 3. Plain foliage requires
        // that there is no lightmap, so entries 6 and 7 are not reached from here.
        uint32_t const uEntry = (bSway ? 1u : 0u) + (bLightmap ? 2u : 0u) + (bPlainFoliage ? 4u : 0u);
        pxPipeline = m_ppxOpaquePipelines ? m_ppxOpaquePipelines[uEntry] : nullptr;
        // Foliage takes part in the pre-pass only when the caller supplied a child for it and the
        // fade switch is on.
        if (IsFoliage(rxMaterial) && pxPrepass && Tolva_Render::IsSystemEnabled(Tolva_Render::kuFoliageFadeSwitch))
            pxPrepassPipeline = g_xState.m_apFoliageFadePrepassPipelines[bSway ? 1 : 0];
    }
    // A table entry without a pipeline leaves the previous one in place, and m_pxMainPipeline
    // keeps naming what is really set on the child.
    if (pxPipeline && pxPipeline != m_pxMainPipeline)
    {
        rxMain.CmdSetPipeline(*pxPipeline);
        m_pxMainPipeline = pxPipeline;
    }
    bool const bPrepass = pxPrepassPipeline != nullptr;
    if (bPrepass && pxPrepassPipeline != m_pxPrepassPipeline)
    {
        pxPrepass->CmdSetPipeline(*pxPrepassPipeline);
        m_pxPrepassPipeline = pxPrepassPipeline;
    }
    uint64_t const uMask = VariationMask(rxMaterial);
    // Done for each call, even when the pipeline stayed the same, because two materials can share
    // a pipeline and still need different variations.
    if (m_pxMainPipeline)
        m_pxMainPipeline->BindShaderVariation(&rxMain, uMask);
    if (bPrepass)
        pxPrepassPipeline->BindShaderVariation(pxPrepass, uMask);
    // Prepassed foliage keeps only the depth the pre-pass laid down.
    int const iOverride = g_xState.m_iFoliageFadePrepassDepthStencilOverride;
    if (bPrepass && iOverride >= 0 && g_xState.m_apOpaquePipelines[0])
        g_xState.m_apOpaquePipelines[0]->BindOverrideDepthStencilState(&rxMain, static_cast<uint32_t>(iOverride));
    return bPrepass;
}

// ---------------------------------------------------------------------------
// Life cycle.

void Tolva_RUVO_Instance::Initialise()
{
    using namespace Tolva_Apple_Instance_Local;
    State& x = g_xState;
    Tolva_RUVO_InstanceShadows::Install();
    for (uint32_t u = 0; u < 8; ++u)
    {
        x.m_apOpaquePipelines[u] = Tolva_RUVO::GetPipeline(kuOpaquePipelineHash, u);
        // Entry u stands for hash offset u % 4 and variant u / 4: entry 5 is the second hash with
        // variant 1. GetShadowPipeline expects indices in this layout.
        x.m_apInstanceShadowPipes[u] = Tolva_RUVO::GetPipeline(kuShadowPipelineHash + u % 4, u / 4);
        x.m_apInstanceShadowAlphaTestPipes[u] = Tolva_RUVO::GetPipeline(kuShadowAlphaTestPipelineHash + u % 4, u / 4);
    }
    for (uint32_t u = 0; u < 2; ++u)
    {
        x.m_apFoliageFadePrepassPipelines[u] = Tolva_RUVO::GetPipeline(kuFoliagePrepassPipelineHash, u);
        x.m_apSingleInstanceShadowPipes_Alpha[u] = Tolva_RUVO::GetPipeline(kuSingleShadowAlphaPipelineHash, u);
        x.m_apSingleInstanceShadowPipes_NoAlpha[u] = Tolva_RUVO::GetPipeline(kuSingleShadowNoAlphaPipelineHash, u);
    }
    for (uint32_t u = 0; u < 4; ++u)
        x.m_apDecalPipelines[u] = Tolva_RUVO::GetPipeline(kauDecalPipelineHashes[u], 0);

    mtl::Device* const pxDevice = Tolva_RUVO::GetDevice();
    // The pipeline tables are filled before this point even without a device; the objects below
    // need one. Each of them is made only if it does not exist yet, so calling this again keeps
    // what is there.
    if (!pxDevice)
        return;
    if (!x.m_pxFoliageFadePrepassCBs)
    {
        x.m_pxFoliageFadePrepassCBs = std::make_unique<mtl::CommandBufferRing>();
        x.m_pxFoliageFadePrepassCBs->Create(kszPrepassListName, *pxDevice,
                                            mtl::g_constantMemorySizes[static_cast<uint32_t>(mtl::CommandBufferSize::Small)],
                                            kuSubResourceType, static_cast<uint8_t>(mtl::CommandType::Render));
    }
    // Foliage drawn after its pre-pass keeps the pixels whose depth equals
    // the pre-pass's.
    if (x.m_iFoliageFadePrepassDepthStencilOverride < 0 && x.m_apOpaquePipelines[0])
    {
        mtl::Pipeline& rxFirst = *x.m_apOpaquePipelines[0];
        // The override keeps the stencil write mask of the first pipeline, or 0 if that has no
        // depth-stencil block, so only the depth comparison is meant to differ.
        uint8_t const uStencilWrite = rxFirst.GetDepthStencilBlock() ? rxFirst.GetDepthStencilBlock()->m_uStencilWriteMask : 0;
        uint32_t const uIndex = rxFirst.AddOverrideDepthStencilState(
            pxDevice->GetMTLDevice(), static_cast<uint8_t>(MTL::CompareFunction::Equal), uStencilWrite);
        // All bits set means that no state could be added; it becomes -1, which AddStateCommands
        // reads as no override.
        x.m_iFoliageFadePrepassDepthStencilOverride = uIndex == 0xFFFFFFFFu ? -1 : static_cast<int>(uIndex);
    }
    // Made once at the largest size a level may use and then refilled for each level. Process
    // refuses geometry that would not fit, so the buffers do not grow.
    if (!x.m_pxVertexBuffer)
        x.m_pxVertexBuffer = MakeBuffer(mtl::ResourceType::VertexBuffer, kuVertexBufferBytes);
    if (!x.m_pxIndexBuffer)
        x.m_pxIndexBuffer = MakeBuffer(mtl::ResourceType::IndexBuffer, kuIndexBufferBytes);
    if (!x.m_pxRenderTask)
    {
        // Two runs, 0 and 1, each recording half of the draw list. The loop over the given range
        // works whether the task system hands the runs out singly or both together.
        x.m_pxRenderTask = std::make_unique<Tolva_Task_Array>(
            kuRenderTaskProfile, 2, 1,
            [](unsigned uStart, unsigned uCount, unsigned, void*) {
                for (unsigned u = uStart; u < uStart + uCount; ++u)
                    Tolva_Instance_System::Platform_RenderNormal_Thread(u);
            },
            nullptr);
        x.m_pxRenderTask->SetPriority(TOLVA_TASK_PRIORITY_NORMAL);
        x.m_pxRenderTask->SetRequestedInstances(2);
    }
}

void Tolva_RUVO_Instance::PostLoadInitialise()
{
    using namespace Tolva_Apple_Instance_Local;
    State& x = g_xState;
    auto const& axPackets = Tolva_Instance_System::GetPackets();
    auto const& axDynamicPackets = Tolva_Instance_System::GetDynamicPackets();
    // resize keeps constants that already exist, and the loops below fill only the gaps. The
    // materials are cleared and looked up anew each time.
    x.m_apxMeshConstants.resize(axPackets.size());
    x.m_apxMeshMaterials.assign(axPackets.size(), nullptr);
    x.m_apxDynamicMeshConstants.resize(axDynamicPackets.size());
    // A packet shared by several templates takes its sway flag from the first.
    for (Tolva_Instance_Template const& rxTemplate : Tolva_Instance_System::GetTemplates())
    {
        bool const bSway = (rxTemplate.m_uFlags & Tolva_Instance_Template::kuFlag_Sway) != 0;
        // The end is computed in 64 bits and also limited by the packet list, so a template that
        // names packets past the end does no harm.
        for (uint64_t u = rxTemplate.m_uFirstPacket;
             u < uint64_t(rxTemplate.m_uFirstPacket) + rxTemplate.m_uNumPackets && u < axPackets.size(); ++u)
            if (!x.m_apxMeshConstants[u])
                x.m_apxMeshConstants[u] = MakeMeshConstants(axPackets[u], bSway);
    }
    // Dynamic packets get their constants with the sway flag off, whichever template uses them.
    for (size_t u = 0; u < axDynamicPackets.size(); ++u)
        if (!x.m_apxDynamicMeshConstants[u])
            x.m_apxDynamicMeshConstants[u] = MakeMeshConstants(axDynamicPackets[u], false);
    for (size_t u = 0; u < axPackets.size(); ++u)
        x.m_apxMeshMaterials[u] = Tolva_MaterialResponse_System::GetMaterialByHashID(axPackets[u].m_uMaterialHash, true);
    // The level's geometry entry usually follows; until then nothing fits.
    CheckPacketGeometry(x.m_uLoadedVertices != 0 || x.m_uLoadedIndices != 0);
}

// Ends a level. The geometry buffers, pipelines, command buffers and task stay for the next one.
// With the loaded counts at zero, no packet that has indices passes the geometry check until new
// geometry is read.
void Tolva_RUVO_Instance::Reset()
{
    using namespace Tolva_Apple_Instance_Local;
    State& x = g_xState;
    x.m_apxMeshMaterials.clear();
    x.m_axHostStream = {};
    x.m_axHostCSMStream = {};
    x.m_abPacketFits.clear();
    x.m_abDynamicPacketFits.clear();
    ReleaseStreams();
    x.m_apxMeshConstants.clear();
    x.m_apxDynamicMeshConstants.clear();
    x.m_uLoadedVertices = 0;
    x.m_uLoadedIndices = 0;
    x.m_pMappedPFXMeshVertexBuffer = nullptr;
    x.m_uNumberOfPFXMesh = 0;
    x.m_pxCurrentInstanceDynamicContext = nullptr;
}

void Tolva_RUVO_Instance::Shutdown()
{
    using namespace Tolva_Apple_Instance_Local;
    // Level data goes first, while the rest still exists; then what belongs to the run. The
    // pipeline pointers are only cleared, as they are not owned here.
    Reset();
    Tolva_RUVO_InstanceShadows::Release();
    State& x = g_xState;
    std::fill(std::begin(x.m_apOpaquePipelines), std::end(x.m_apOpaquePipelines), nullptr);
    for (mtl::Pipeline** ppxList : {x.m_apInstanceShadowPipes, x.m_apInstanceShadowAlphaTestPipes})
        std::fill(ppxList, ppxList + 8, nullptr);
    for (mtl::Pipeline** ppxList : {x.m_apSingleInstanceShadowPipes_Alpha, x.m_apSingleInstanceShadowPipes_NoAlpha})
        std::fill(ppxList, ppxList + 2, nullptr);
    x.m_pxRenderTask.reset();
    // Made on this run's device: gone with it.
    x.m_pxFoliageFadePrepassCBs.reset();
    // This pointed at a buffer of the ring that was just released. The override index is put back
    // to -1 below so that the next Initialise adds the state again to its own pipeline.
    x.m_pxCurrentPrepass = nullptr;
    x.m_iFoliageFadePrepassDepthStencilOverride = -1;
    x.m_pxVertexBuffer.reset();
    x.m_pxIndexBuffer.reset();
    std::fill(std::begin(x.m_apFoliageFadePrepassPipelines), std::end(x.m_apFoliageFadePrepassPipelines), nullptr);
    std::fill(std::begin(x.m_apDecalPipelines), std::end(x.m_apDecalPipelines), nullptr);
}

// ---------------------------------------------------------------------------
// The resource entry.

bool Tolva_Chunk_ResourceFile_PC_Instance::Process(uint32_t uVersion, char const* szName, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Apple_Instance_Local;
    using RI = Tolva_RUVO_Instance;
    // Entries of other versions are not this platform's: passed over.
    if (uVersion != kuVersion)
        return false;
    // Reads the three counts and tests them before a byte of the buffers is touched, so an entry
    // refused up to that point leaves the loaded geometry as it was.
    Tolva_RecordReader xIn(rxStream);
    uint32_t uVertices = 0, uIndices = 0, uInstances = 0;
    if (!xIn.Read(uVertices) || !xIn.Read(uIndices) || !xIn.Read(uInstances))
        return Refuse(szName, "its counts are cut short");
    // Widened before multiplying, so that a huge count cannot wrap to a small size and pass the
    // checks below.
    uint64_t const uVertexBytes = uint64_t(uVertices) * RI::kuVertexBytes;
    uint64_t const uIndexBytes = uint64_t(uIndices) * RI::kuIndexBytes;
    if (uVertexBytes > RI::kuVertexBufferBytes)
        return Refuse(szName, "%llu bytes of vertices pass the %llu-byte vertex buffer", uVertexBytes, RI::kuVertexBufferBytes);
    if (uIndexBytes > RI::kuIndexBufferBytes)
        return Refuse(szName, "%llu bytes of indices pass the %llu-byte index buffer", uIndexBytes, RI::kuIndexBufferBytes);
    // All bits set in GetRemaining is treated as an unknown length and skips this check; a stream
    // that ends early is then caught by ReadInto.
    if (xIn.GetRemaining() != 0xFFFFFFFFu && uVertexBytes + uIndexBytes > xIn.GetRemaining())
        return Refuse(szName, "%llu bytes of geometry pass the %llu bytes left", uVertexBytes + uIndexBytes, xIn.GetRemaining());
    uint64_t const uLevelInstances = Tolva_Instance_System::GetInstances().size();
    // The streams are sized from this count, so the level's instances must be in place before this
    // entry is processed and the two numbers must agree.
    if (uInstances != uLevelInstances)
        return Refuse(szName, "streams for %llu instances, the level has %llu", uInstances, uLevelInstances);
    State& x = g_xState;
    if (!x.m_pxVertexBuffer || !x.m_pxIndexBuffer)
        return Refuse(szName, "no geometry buffers");
    // The order follows the stream: all vertices, then all indices.
    if (!ReadInto(xIn, *x.m_pxVertexBuffer, uVertexBytes) || !ReadInto(xIn, *x.m_pxIndexBuffer, uIndexBytes))
    {
        // Parts of the buffers may already be overwritten, so neither the old geometry nor the new
        // is whole. Zero counts make a later packet check refuse any packet with indices.
        x.m_uLoadedVertices = x.m_uLoadedIndices = 0;
        return Refuse(szName, "its geometry is cut short");
    }
    // The counts have to be set before CheckPacketGeometry, which compares against them and reads
    // the indices that were just loaded.
    x.m_uLoadedVertices = uVertices;
    x.m_uLoadedIndices = uIndices;
    MakeStreams(uInstances, CountCSMInstances());
    CheckPacketGeometry(true);
    return true;
}

// ---------------------------------------------------------------------------
// Streams and state.

void* Tolva_RUVO_Instance::MapInstanceStream(uint32_t& ruEntries)
{
    using namespace Tolva_Apple_Instance_Local;
    State& x = g_xState;
    if (mtl::Buffer* const pxBuffer = x.m_apxInstanceData[FrameSlot()].get())
    {
        // The number of entries comes from the buffer's real length, slack included, so the writer
        // can use this as its limit.
        ruEntries = pxBuffer->GetLength() / kuStreamEntryBytes;
        return pxBuffer->MapUnsafe();
    }
    // No device streams (no device, or a level without instance geometry):
    // the frame still sorts its instances, into host memory nothing draws.
    x.m_axHostStream.resize(Tolva_Instance_System::GetInstanceStreamCapacity());
    ruEntries = static_cast<uint32_t>(x.m_axHostStream.size());
    return x.m_axHostStream.empty() ? nullptr : x.m_axHostStream.data();
}

void* Tolva_RUVO_Instance::MapCSMInstanceStream(uint32_t& ruEntries)
{
    using namespace Tolva_Apple_Instance_Local;
    State& x = g_xState;
    uint32_t const uEntryBytes = Tolva_Instance_System::kuCSMStreamEntryBytes;
    // Works like MapInstanceStream for the shadow cascades. Here the fallback is sized as the
    // device buffer would be, entries plus slack, and a level without cascade instances gets zero
    // entries and a null pointer.
    if (mtl::Buffer* const pxBuffer = x.m_apxInstanceDataCSM[FrameSlot()].get())
    {
        ruEntries = pxBuffer->GetLength() / uEntryBytes;
        return pxBuffer->MapUnsafe();
    }
    uint32_t const uCSMInstances = CountCSMInstances();
    x.m_axHostCSMStream.resize(uCSMInstances ? (uint64_t(uCSMInstances) * kuCSMEntryBytes + kuStreamSlackBytes) / uEntryBytes : 0u);
    ruEntries = static_cast<uint32_t>(x.m_axHostCSMStream.size());
    return x.m_axHostCSMStream.empty() ? nullptr : x.m_axHostCSMStream.data();
}

mtl::Pipeline* Tolva_RUVO_Instance::GetShadowPipeline(bool bAlphaTest, uint32_t uEntry)
{
    using namespace Tolva_Apple_Instance_Local;
    // An entry past the table gives null instead of reading beyond it; callers must be ready for
    // null in any case, since a pipeline may not have been found.
    return uEntry < 8 ? (bAlphaTest ? g_xState.m_apInstanceShadowAlphaTestPipes : g_xState.m_apInstanceShadowPipes)[uEntry] : nullptr;
}

mtl::Pipeline* Tolva_RUVO_Instance::GetSingleInstanceShadowPipeline(bool bAlphaTest, uint32_t uEntry)
{
    using namespace Tolva_Apple_Instance_Local;
    return uEntry < 2 ? (bAlphaTest ? g_xState.m_apSingleInstanceShadowPipes_Alpha
                                    : g_xState.m_apSingleInstanceShadowPipes_NoAlpha)[uEntry]
                      : nullptr;
}

bool Tolva_RUVO_Instance::IsPacketDrawable(uint32_t uPacket) { return Tolva_Apple_Instance_Local::PacketFits(uPacket); }

mtl::Buffer* Tolva_RUVO_Instance::GetVertexBuffer() { return Tolva_Apple_Instance_Local::g_xState.m_pxVertexBuffer.get(); }
mtl::Buffer* Tolva_RUVO_Instance::GetIndexBuffer() { return Tolva_Apple_Instance_Local::g_xState.m_pxIndexBuffer.get(); }
uint32_t Tolva_RUVO_Instance::GetLoadedVertexCount() { return Tolva_Apple_Instance_Local::g_xState.m_uLoadedVertices; }
uint32_t Tolva_RUVO_Instance::GetLoadedIndexCount() { return Tolva_Apple_Instance_Local::g_xState.m_uLoadedIndices; }
// Takes a whole frame number, not a slot, and reduces it modulo 3 in the same way as FrameSlot.
// The result is null when the level has no streams.
mtl::Buffer* Tolva_RUVO_Instance::GetInstanceStream(uint32_t uFrame)
{
    return Tolva_Apple_Instance_Local::g_xState.m_apxInstanceData[uFrame % 3].get();
}
mtl::Buffer* Tolva_RUVO_Instance::GetCSMInstanceStream(uint32_t uFrame)
{
    return Tolva_Apple_Instance_Local::g_xState.m_apxInstanceDataCSM[uFrame % 3].get();
}
mtl::Buffer* Tolva_RUVO_Instance::GetDynamicBuffer(uint32_t uFrame)
{
    return Tolva_Apple_Instance_Local::g_xState.m_apxInstanceDataDynamic[uFrame % 3].get();
}
uint32_t Tolva_RUVO_Instance::GetDynamicEntriesWritten() { return Tolva_Apple_Instance_Local::g_xState.m_uNumberOfPFXMesh; }
// Null both for an index past the list and for a packet whose constants were not made; DrawPacket
// accepts null and then leaves out the bind.
mtl::ImmutableConstantBuffer_Base const* Tolva_RUVO_Instance::GetMeshConstants(uint32_t uPacket)
{
    auto const& rxList = Tolva_Apple_Instance_Local::g_xState.m_apxMeshConstants;
    return uPacket < rxList.size() ? rxList[uPacket].get() : nullptr;
}
mtl::ImmutableConstantBuffer_Base const* Tolva_RUVO_Instance::GetDynamicMeshConstants(uint32_t uPacket)
{
    auto const& rxList = Tolva_Apple_Instance_Local::g_xState.m_apxDynamicMeshConstants;
    return uPacket < rxList.size() ? rxList[uPacket].get() : nullptr;
}
// Null once Reset has cleared the table, which makes RenderPacket stop.
Tolva_MaterialResponse const* Tolva_RUVO_Instance::GetPacketMaterial(uint32_t uPacket)
{
    auto const& rxList = Tolva_Apple_Instance_Local::g_xState.m_apxMeshMaterials;
    return uPacket < rxList.size() ? rxList[uPacket] : nullptr;
}
mtl::Pipeline* Tolva_RUVO_Instance::GetOpaquePipeline(uint32_t uEntry)
{
    return uEntry < 8 ? Tolva_Apple_Instance_Local::g_xState.m_apOpaquePipelines[uEntry] : nullptr;
}
mtl::Pipeline* Tolva_RUVO_Instance::GetDecalPipeline(uint32_t uEntry)
{
    return uEntry < 8 ? Tolva_Apple_Instance_Local::g_xState.m_apDecalPipelines[uEntry] : nullptr;
}
mtl::Pipeline* Tolva_RUVO_Instance::GetFoliagePrepassPipeline(uint32_t uEntry)
{
    return uEntry < 2 ? Tolva_Apple_Instance_Local::g_xState.m_apFoliageFadePrepassPipelines[uEntry] : nullptr;
}
int Tolva_RUVO_Instance::GetFoliagePrepassDepthStencilOverride()
{
    return Tolva_Apple_Instance_Local::g_xState.m_iFoliageFadePrepassDepthStencilOverride;
}
mtl::CommandBuffer* Tolva_RUVO_Instance::GetCurrentPrepassBuffer() { return Tolva_Apple_Instance_Local::g_xState.m_pxCurrentPrepass; }

// ---------------------------------------------------------------------------
// The geometry-buffer pass.

void Tolva_RUVO_Instance::RenderNormal(Tolva_Instance_MeshRenderInfo const* pxList, uint32_t uCount)
{
    using namespace Tolva_Apple_Instance_Local;
    using DS = Tolva_RUVO_DeferredShading;
    State& x = g_xState;
    mtl::ChildCommandBuffer* const pxFirst = DS::GetChild(DS::kInstancesNormal1);
    mtl::ChildCommandBuffer* const pxSecond = DS::GetChild(DS::kInstancesNormal2);
    // Both children, the pre-pass ring and the task are needed together. If one is missing,
    // nothing is drawn this frame, but RenderClear still clears the depth that later passes use.
    if (!pxFirst || !pxSecond || !x.m_pxFoliageFadePrepassCBs || !x.m_pxRenderTask)
    {
        // Nothing to record into: the depth is still cleared.
        RenderClear();
        return;
    }
    mtl::CommandBuffer& rxPrepass = *x.m_pxFoliageFadePrepassCBs->Next();
    x.m_pxCurrentPrepass = &rxPrepass;
    rxPrepass.BeginRecording("Foliage Fade prepass", false);
    float const afClear[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    rxPrepass.SubmitTargetSetup(Tolva_RUVO_Graphics::GetDepthStencilTarget().GetTargetSetup(), kuPrepassClearFlags, afClear,
                                true, false, false, true);
    // One pre-pass child for each run, so the two runs record at the same time without sharing an
    // encoder.
    rxPrepass.CreateChild(x.m_axPrepassChildren[0], "Foliage Fade prepass (0)");
    rxPrepass.CreateChild(x.m_axPrepassChildren[1], "Foliage Fade prepass (1)");

    x.m_apxMainChildren[0] = pxFirst;
    x.m_apxMainChildren[1] = pxSecond;
    // Common state is recorded here, before the task starts; from then on each child belongs to
    // its run.
    for (mtl::ChildCommandBuffer* pxChild : {pxFirst, pxSecond, &x.m_axPrepassChildren[0], &x.m_axPrepassChildren[1]})
        SetGeometry(*pxChild);
    // Both runs start from the blank lightmap and the frame constants.
    for (mtl::ChildCommandBuffer* pxChild : {pxFirst, pxSecond})
    {
        BindBlank(*pxChild);
        BindFrameConstants(*pxChild);
    }

    // Everything the runs read must be set before SubmitTask. A null list becomes a count of zero,
    // so the runs start and draw nothing.
    x.m_pxRenderList = pxList;
    x.m_uRenderListCount = pxList ? uCount : 0;
    x.m_pxFrameStream = x.m_apxInstanceData[FrameSlot()].get();
    x.m_pxRenderTask->SetThreadMode(Tolva_Render::UseNewLowPriorityThread() ? TOLVA_TASK_THREADS_LOW_PRIORITY
                                                                            : TOLVA_TASK_THREADS_NORMAL);
    Tolva_Task_System::SubmitTask(x.m_pxRenderTask.get());
    // The runs use the caller's list and the children through plain pointers, so this must not
    // return before both have finished.
    x.m_pxRenderTask->YieldUntilTaskFinished(true);
    x.m_pxRenderList = nullptr;
    x.m_uRenderListCount = 0;
    // Cleared so that a stray call of RenderNormalThread finds no child and returns at once.
    x.m_apxMainChildren[0] = x.m_apxMainChildren[1] = nullptr;

    // The pre-pass children must be ended before their parent. The two main children came from the
    // deferred shading pass and are not ended here.
    for (mtl::ChildCommandBuffer& rxChild : x.m_axPrepassChildren)
        rxChild.EndChildEncoding();
    rxPrepass.EndRecording();
    if (Tolva_RUVO::GetInterface())
        Tolva_RUVO::GetInterface()->SubmitCommandBuffer(rxPrepass, kuPrepassRenderOrder, kuPrepassGPUProfile);
}

void Tolva_RUVO_Instance::RenderNormalThread(uint32_t uRun)
{
    using namespace Tolva_Apple_Instance_Local;
    State& x = g_xState;
    if (uRun > 1 || !x.m_apxMainChildren[uRun])
        return;
    // Splits the list in half with the odd entry going to run 1: seven entries give run 0 entries
    // 0 to 2 and run 1 entries 3 to 6. A single entry is drawn by run 1.
    uint32_t const uHalf = x.m_uRenderListCount / 2;
    uint32_t const uBegin = uRun == 0 ? 0 : uHalf;
    uint32_t const uEnd = uRun == 0 ? uHalf : x.m_uRenderListCount;
    // Each run starts with its own empty state, because it records into its own pair of children.
    Tolva_Instance_State xState = Tolva_Instance_State::Fresh();
    for (uint32_t u = uBegin; u < uEnd; ++u)
        RenderMeshPackets(*x.m_apxMainChildren[uRun], &x.m_axPrepassChildren[uRun], xState, x.m_pxRenderList[u]);
}

void Tolva_RUVO_Instance::RenderDecals(Tolva_Instance_TemplateLOD const* const* ppxList, uint32_t uCount)
{
    using namespace Tolva_Apple_Instance_Local;
    using DS = Tolva_RUVO_DeferredShading;
    mtl::ChildCommandBuffer* const pxChild = DS::GetChild(DS::kInstanceDecals);
    if (!ppxList || uCount == 0 || !pxChild)
        return;
    // Set here as well as in RenderNormal, so decals do not depend on that having run first. They
    // are recorded on one child by the calling thread, without the task.
    g_xState.m_pxFrameStream = g_xState.m_apxInstanceData[FrameSlot()].get();
    SetGeometry(*pxChild);
    BindBlank(*pxChild);
    BindFrameConstants(*pxChild);
    Tolva_Instance_State xState = Tolva_Instance_State::Fresh();
    for (uint32_t u = 0; u < uCount; ++u)
        if (ppxList[u])
            RenderPacket(*pxChild, xState, *ppxList[u]);
}

// ---------------------------------------------------------------------------
// The foliage pre-pass.

void Tolva_RUVO_Instance::RenderClear()
{
    using namespace Tolva_Apple_Instance_Local;
    // Takes the place of the pre-pass in a frame that has no instances to draw: same targets, same
    // clear and same render order, but no children.
    State& x = g_xState;
    if (!x.m_pxFoliageFadePrepassCBs)
        return;
    mtl::CommandBuffer& rxBuffer = *x.m_pxFoliageFadePrepassCBs->Next();
    x.m_pxCurrentPrepass = &rxBuffer;
    rxBuffer.BeginRecording("Foliage Fade prepass - Clear only", false);
    float const afClear[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    rxBuffer.SubmitTargetSetup(Tolva_RUVO_Graphics::GetDepthStencilTarget().GetTargetSetup(), kuPrepassClearFlags, afClear,
                               false, false, false, true);
    rxBuffer.EndRecording();
    if (Tolva_RUVO::GetInterface())
        Tolva_RUVO::GetInterface()->SubmitCommandBuffer(rxBuffer, kuPrepassRenderOrder, kuPrepassGPUProfile);
}

// ---------------------------------------------------------------------------
// Dynamic instances.

void* Tolva_RUVO_Instance::BeginDynamicUpdate()
{
    using namespace Tolva_Apple_Instance_Local;
    State& x = g_xState;
    mtl::Buffer* const pxBuffer = x.m_apxInstanceDataDynamic[FrameSlot()].get();
    x.m_pMappedPFXMeshVertexBuffer = pxBuffer ? pxBuffer->MapUnsafe() : nullptr;
    // The count starts again each frame. If the map fails the pointer is null and the writes that
    // follow are ignored.
    x.m_uNumberOfPFXMesh = 0;
    return x.m_pMappedPFXMeshVertexBuffer;
}

void Tolva_RUVO_Instance::WriteDynamicInstances(uint32_t uFirstSlot, DynamicParticle const* pxParticles, uint32_t uCount,
                                                float const (&rafLighting)[3][4])
{
    using namespace Tolva_Apple_Instance_Local;
    State& x = g_xState;
    // A batch that would pass the last slot is dropped whole, not shortened. The sum is made in 64
    // bits so that a large first slot cannot wrap.
    if (uCount == 0 || !pxParticles || uint64_t(uFirstSlot) + uCount > kuDynamicSlots || !x.m_pMappedPFXMeshVertexBuffer)
        return;
    // Each row: the three linear coefficients, then the constant one.
    float afRows[3][4];
    for (int iRow = 0; iRow < 3; ++iRow)
    {
        // The input has the constant term first: a row (c, x, y, z) is stored as (x, y, z, c).
        afRows[iRow][0] = rafLighting[iRow][1];
        afRows[iRow][1] = rafLighting[iRow][2];
        afRows[iRow][2] = rafLighting[iRow][3];
        afRows[iRow][3] = rafLighting[iRow][0];
    }
    float afDominant[3];
    for (int i = 0; i < 3; ++i)
        afDominant[i] = 0.3f * afRows[0][i] + 0.59f * afRows[1][i] + 0.11f * afRows[2][i];
    float const fLength =
        std::sqrt(afDominant[0] * afDominant[0] + afDominant[1] * afDominant[1] + afDominant[2] * afDominant[2]);
    // Scales the direction to length 1: (0, 3, 4) becomes (0, 0.6, 0.8). Lighting without any
    // direction has length 0 and gives a zero vector instead of a division by zero.
    for (float& rf : afDominant)
        rf = fLength > 0.0f ? rf / fLength : 0.0f;

    auto* const pfEntries = static_cast<float*>(x.m_pMappedPFXMeshVertexBuffer);
    for (uint32_t k = 0; k < uCount; ++k)
    {
        DynamicParticle const& rxParticle = pxParticles[k];
        // Layout of an entry in floats: 0 to 11 hold three rotation rows padded to four, 12 to 14
        // the position, 16 to 27 the lighting rows and 28 to 30 the main light direction. An entry
        // must therefore hold at least 31 floats.
        float* const pf = pfEntries + size_t(uFirstSlot + k) * (kuStreamEntryBytes / sizeof(float));
        for (int iRow = 0; iRow < 3; ++iRow)
        {
            std::memcpy(pf + iRow * 4, rxParticle.m_afRotation[iRow], 3 * sizeof(float));
            pf[iRow * 4 + 3] = 0.0f;
        }
        std::memcpy(pf + 12, rxParticle.m_afPosition, 3 * sizeof(float));
        // Computed once above and repeated in each entry, so all particles of one call share the
        // same lighting.
        std::memcpy(pf + 16, afRows, sizeof afRows);
        std::memcpy(pf + 28, afDominant, sizeof afDominant);
    }
    // Adds up over the calls of one update. It counts entries written, not the highest slot used,
    // so gaps between batches do not show in it.
    x.m_uNumberOfPFXMesh += uCount;
}

void Tolva_RUVO_Instance::EndDynamicUpdate() { Tolva_Apple_Instance_Local::g_xState.m_pMappedPFXMeshVertexBuffer = nullptr; }

void Tolva_RUVO_Instance::BeginRenderDynamic()
{
    using namespace Tolva_Apple_Instance_Local;
    using DS = Tolva_RUVO_DeferredShading;
    State& x = g_xState;
    mtl::ChildCommandBuffer* const pxChild = DS::GetChild(DS::kDynamicInstances);
    // Stored even when null, so that the RenderDynamic calls that follow return at once.
    x.m_pxCurrentInstanceDynamicContext = pxChild;
    if (!pxChild)
        return;
    pxChild->CmdBindSampler(0, kxDynamicSampler);
    // This state lasts until the next BeginRenderDynamic, so a pipeline set by one RenderDynamic
    // call is not sent again by the next.
    x.m_xInstanceDynamicState = Tolva_Instance_State::Fresh();
    BindBlank(*pxChild);
    if (x.m_pxIndexBuffer)
        pxChild->CmdSetIndexBuffer(*x.m_pxIndexBuffer);
    BindFrameConstants(*pxChild);
    if (x.m_pxVertexBuffer)
        pxChild->CmdSetVertexBuffer(*x.m_pxVertexBuffer, 0);
}

// uFirst is a slot number as given to WriteDynamicInstances. The buffer is picked by the current
// frame, so writing and drawing have to happen within the same frame.
void Tolva_RUVO_Instance::RenderDynamic(uint32_t uDynamicTemplate, uint32_t uFirst, uint32_t uCount)
{
    using namespace Tolva_Apple_Instance_Local;
    State& x = g_xState;
    mtl::ChildCommandBuffer* const pxChild = x.m_pxCurrentInstanceDynamicContext;
    auto const& axTemplates = Tolva_Instance_System::GetDynamicTemplates();
    auto const& axPackets = Tolva_Instance_System::GetDynamicPackets();
    mtl::Buffer const* const pxBuffer = x.m_apxInstanceDataDynamic[FrameSlot()].get();
    // Every slot the update may write can be drawn.
    if (!pxChild || !pxBuffer || uCount == 0 || uint64_t(uFirst) + uCount > kuDynamicSlots ||
        uDynamicTemplate >= axTemplates.size())
        return;
    Tolva_Instance_Template const& rxTemplate = axTemplates[uDynamicTemplate];
    pxChild->CmdBeginBind(1, 1);
    // Bound once for the whole template: all its packets read the same run of entries, starting at
    // the byte offset of slot uFirst.
    pxChild->CmdBindConstantBuffer(*pxBuffer, uFirst * kuStreamEntryBytes, 0);
    bool const bSway = (rxTemplate.m_uFlags & Tolva_Instance_Template::kuFlag_Sway) != 0;
    Tolva_Instance_State& rxState = x.m_xInstanceDynamicState;
    for (uint64_t u = rxTemplate.m_uFirstPacket;
         u < uint64_t(rxTemplate.m_uFirstPacket) + rxTemplate.m_uNumPackets && u < axPackets.size(); ++u)
    {
        Tolva_Instance_RenderMeshPacket const& rxPacket = axPackets[u];
        Tolva_MaterialResponse const* const pxMaterial =
            Tolva_MaterialResponse_System::GetMaterialByHashID(rxPacket.m_uMaterialHash, true);
        // A packet without a material, or reaching outside the geometry, is passed over and the
        // next one is still drawn, unlike in RenderPacket, where a missing material ends the loop.
        if (!pxMaterial || u >= x.m_abDynamicPacketFits.size() || !x.m_abDynamicPacketFits[u])
            continue;
        rxState.AddStateCommands(*pxChild, nullptr, *pxMaterial, false, bSway, false);
        // Sent for each packet, without the comparison that SetMaterial makes for static
        // instances.
        Tolva_RUVO_MaterialResponse_System::SetSingleMaterialConstants(*pxChild, 0, pxMaterial, true);
        pxChild->CmdBeginBind(1, 0);
        if (mtl::ImmutableConstantBuffer_Base const* const pxConstants = GetDynamicMeshConstants(static_cast<uint32_t>(u)))
            pxChild->CmdBindConstantBuffer(*pxConstants);
        pxChild->CmdSetVertexRange(rxPacket.m_uBaseVertex, 0);
        pxChild->CmdSetIndexRange(rxPacket.m_uFirstIndex, rxPacket.m_uIndexCount);
        // One draw covers all uCount particles for this packet; the template's other packets
        // repeat it with their own ranges.
        pxChild->CmdDraw(uCount);
    }
}

// Nothing to close: the child was borrowed from the deferred shading pass.
void Tolva_RUVO_Instance::EndRenderDynamic() {}

// ---------------------------------------------------------------------------
// The instance system's device side.

void Tolva_Instance_System::Platform_Initialise() { Tolva_RUVO_Instance::Initialise(); }
void Tolva_Instance_System::Platform_PostLoadInitialise() { Tolva_RUVO_Instance::PostLoadInitialise(); }
void Tolva_Instance_System::Platform_Reset() { Tolva_RUVO_Instance::Reset(); }
void Tolva_Instance_System::Platform_Shutdown() { Tolva_RUVO_Instance::Shutdown(); }
void* Tolva_Instance_System::Platform_MapInstanceStream(uint32_t& ruEntries)
{
    return Tolva_RUVO_Instance::MapInstanceStream(ruEntries);
}
// Nothing to undo: the pointer handed out leads straight into the buffer or the host memory, with
// no copy to write back.
void Tolva_Instance_System::Platform_UnmapInstanceStream() {}
void Tolva_Instance_System::Platform_RenderNormal()
{
    auto const& axList = GetTemplateRenderOrder_Opaque_Opt();
    // The list is passed by pointer and stays in use until RenderNormal returns, which is after
    // both runs have finished.
    Tolva_RUVO_Instance::RenderNormal(axList.data(), static_cast<uint32_t>(axList.size()));
}
// Called from the render task with run 0 or 1, possibly on another thread; it depends on what
// RenderNormal has set up.
void Tolva_Instance_System::Platform_RenderNormal_Thread(uint32_t uRun) { Tolva_RUVO_Instance::RenderNormalThread(uRun); }
void Tolva_Instance_System::Platform_RenderDecals()
{
    auto const& axList = GetTemplateRenderOrder_Decal();
    Tolva_RUVO_Instance::RenderDecals(axList.data(), static_cast<uint32_t>(axList.size()));
}
void Tolva_Instance_System::Platform_RenderClear() { Tolva_RUVO_Instance::RenderClear(); }
// Answers false for any distance, so instances are not tessellated on this platform.
bool Tolva_Instance_System::ShouldTessellateInstanceAtDistance(uint32_t) { return false; }
