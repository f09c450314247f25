// The instance device side on the stand-in device: the level's instance
// geometry entry (accepted, refused), the per-packet constants and materials,
// the pipeline and shader-variation choice, the geometry-buffer draws with
// the foliage depth pre-pass, decals, and dynamic instances.
#include "Tolva/Apple/Rendering/Tolva_RUVO_Instance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "StandIn/Metal/MTL_CommandBufferObject.h"
#include "Tests/Tolva/Apple/MTL/Tolva_RUVO_Graphics_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_Apple_Instance_TestSupport.h"
#include "Tests/Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading_TestSupport.h"
#include "Tolva/Apple/MTL/mtl_Buffer.h"
#include "Tolva/Apple/MTL/mtl_CommandBuffer.h"
#include "Tolva/Apple/MTL/mtl_ImmutableConstantBuffer.h"
#include "Tolva/Apple/MTL/mtl_Pipeline.h"
#include "Tolva/Apple/MTL/mtl_RUVOInterface.h"
#include "Tolva/Apple/Rendering/Tolva_RUVO_DeferredShading.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_Pipeline.h"
#include "Tolva/Independent/RUVO/Internals/Tolva_RUVO_PipelineManager.h"
#include "Tolva/Independent/Rendering/Tolva_DeferredShading.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_PFX.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Effect.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Particle_Source.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_RenderQueue.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_System.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

namespace Tolva_Apple_Instance_Test
{
using RI = Tolva_RUVO_Instance;
using DS = Tolva_RUVO_DeferredShading;
using MTL::CommandKind;
using namespace Tolva_Apple_Instance_TestSupport;

using Tolva_RUVO_DeferredShading_TestSupport::ChildCommands;

// Material constants bound (at buffer index 1) between a child's first and
// second draw.
size_t MaterialBindsBetweenFirstDraws(std::vector<MTL::Command> const& axCommands)
{
    // A command stream with a single draw counts the matching binds up to its end, so callers that
    // mean "between two draws" should also check that two draws are there.
    size_t uBinds = 0, uDraws = 0;
    for (MTL::Command const& rx : axCommands)
    {
        // The count moves before the test below, so binds ahead of the first draw see 0, those
        // after it see 1, and those after the second draw see 2 and drop out.
        uDraws += rx.eKind == CommandKind::DrawIndexed;
        // Constants can be set anew by moving the offset of a buffer that is already bound, so an
        // offset change counts as a bind too.
        bool const bVertexBuffer = rx.eKind == CommandKind::SetVertexBuffer || rx.eKind == CommandKind::SetVertexBufferOffset;
        uBinds += uDraws == 1 && bVertexBuffer && rx.b == 1;
    }
    return uBinds;
}

size_t Count(std::vector<MTL::Command> const& axCommands, CommandKind eKind)
{
    size_t u = 0;
    for (MTL::Command const& rx : axCommands)
        u += rx.eKind == eKind;
    return u;
}

// A device with the geometry buffer, samplers, every instance pipeline (each
// with its own device state), the geometry-buffer pass and the instance
// device side; materials 0x10 to 0x13 and "default".
class Tolva_Apple_InstanceTest : public Tolva_RUVO_Graphics_TestSupport::GraphicsFixture
{
protected:
    // The pipelines, the geometry buffer and the materials are made first, so they are all in
    // place when the instance device side initialises near the end.
    void SetUp() override
    {
        GraphicsFixture::SetUp();
        InstallSamplers();
        Tolva_RUVO_PipelineManager::Initialise();
        // A table's variants are the pipelines made after its hash's.
        MakePipelines(RI::kuOpaquePipelineHash, 8);
        // The number is how many variants a test can ask for by index: 0 to 7 for the opaque
        // table, 0 and 1 for the pre-pass, and one pipeline behind each decal hash.
        MakePipelines(RI::kuFoliagePrepassPipelineHash, 2);
        for (uint32_t uHash : RI::kauDecalPipelineHashes)
            MakePipelines(uHash, 1);
        Tolva_DeferredShading::Initialise();
        Tolva_MaterialResponse_System::Initialise();
        for (uint32_t uHash : {0x10u, 0x11u, 0x12u, 0x13u, Tolva_MaterialResponse_System::kuDefaultMaterialHash})
        {
            // Filled by the call and not looked at here; the null check below is what stops the
            // set-up if a material can't be made.
            bool bExisted = false;
            Tolva_MaterialResponse* const pxMaterial = Tolva_MaterialResponse_System::CreateNewMaterial(uHash, bExisted);
            ASSERT_NE(nullptr, pxMaterial);
            pxMaterial->m_uHash = uHash;
            // A filled slot 1 is the starting point for each material. The variation test uses -1
            // for an empty slot, which changes both the expected pipeline and the shader bits.
            pxMaterial->m_aiTextureSlots[1] = 0;
        }
        RI::Initialise();
        // Lines logged during set-up are dropped, so the counts a test takes later cover its own
        // work.
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
    void TearDown() override
    {
        // The instance device side was initialised last and goes first, then the level data and
        // the systems it was set up on, with the graphics fixture at the end. The timers are reset
        // because one test advances the frame number, and that number picks which frame's buffers
        // are used.
        RI::Shutdown();
        Tolva_Instance_System::Reset();
        Tolva_MaterialResponse_System::Shutdown();
        Tolva_DeferredShading::Shutdown();
        Tolva_RUVO_PipelineManager::Shutdown();
        Tolva_Timers::Test_Reset();
        GraphicsFixture::TearDown();
    }
    static Tolva_MaterialResponse* Material(uint32_t uHash) { return Tolva_MaterialResponse_System::GetMaterial(uHash); }
    static void const* DeviceState(mtl::Pipeline const* pxPipeline)
    {
        // A null pipeline gives a null state, so a comparison fails cleanly instead of crashing
        // the test run.
        return pxPipeline ? pxPipeline->m_pxRenderPipelineState : nullptr;
    }
    // Loads the level (its post-load step included) and then, as a level
    // file orders them, its entry of 16 vertices and 12 indices (0 .. 11).
    static void LoadLevel(Level const& xLevel)
    {
        // ASSERT macros need a function that returns void, and a failure here leaves this helper
        // alone: the calling test or SetUp carries on with a level that is not fully loaded.
        ASSERT_TRUE(xLevel.Load());
        std::vector<uint16_t> ausIndices;
        for (uint16_t us = 0; us < 12; ++us)
            ausIndices.push_back(us);
        // A vertex takes 22 bytes, so 16 of them need 352. The instance count is read from the
        // level itself because an entry whose count differs from the level's is refused.
        ASSERT_TRUE(Process(Entry(16, 12, static_cast<uint32_t>(xLevel.m_auInstanceFlags.size()), 16 * 22, ausIndices)));
    }
    static bool Process(Bytes const& axBody, uint32_t uVersion = 3)
    {
        // The stream is exactly as long as the body, so counts that promise more data than the
        // body holds run past its end. Version 3, the default, is the one the entry tests expect
        // to be accepted.
        Tolva_Chunk_Memory_Stream xStream(axBody.data(), static_cast<unsigned>(axBody.size()));
        return Tolva_Chunk_ResourceFile_PC_Instance::Process(uVersion, "level", xStream);
    }
    static Tolva_Instance_MeshRenderInfo Draw(uint32_t uPacket, Tolva_MaterialResponse* pxMaterial, uint32_t uInstances,
                                              uint32_t uStreamOffset = 0, bool bSway = false, uint32_t uLightmap = 0)
    {
        // Fields not set below stay zero. The packet pointer leads into the loaded level's
        // packets, so build draws after LoadLevel and don't keep them over a reload; at() throws
        // on an index the level doesn't have.
        Tolva_Instance_MeshRenderInfo x{};
        x.m_pxPacket = &Tolva_Instance_System::GetPackets().at(uPacket);
        x.m_pxMaterial = pxMaterial;
        x.m_uLightmapHash = uLightmap;
        x.m_uStreamOffset = uStreamOffset;
        x.m_uPacketIndex = uPacket;
        x.m_uInstanceCount = uInstances;
        x.m_bSway = bSway;
        return x;
    }
    // Records a draw list inside a geometry-buffer pass; answers the pass's buffer.
    static MTL::CommandBuffer const* RenderInPass(std::vector<Tolva_Instance_MeshRenderInfo> const& axList)
    {
        // The draw list has to be recorded between Begin and End. The context is fetched while the
        // pass is open, and the pointer is kept so that the recorded commands can be read after
        // the pass has ended.
        Tolva_DeferredShading::BeginGBufferPass();
        mtl::CommandBuffer* const pxBuffer = DS::GetGBufferContext();
        RI::RenderNormal(axList.data(), static_cast<uint32_t>(axList.size()));
        Tolva_DeferredShading::EndGBufferPass();
        return pxBuffer->GetMTLCommandBuffer();
    }
};

// ---------------------------------------------------------------------------
// The instance geometry entry.

TEST_F(Tolva_Apple_InstanceTest, AnEntryFillsTheSharedBuffersAndSizesTheStreams)
{
    Level xLevel;
    xLevel.m_auInstanceFlags = {0, 1u << 24, 0};   // one instance never in a cascade
    ASSERT_TRUE(xLevel.Load());
    // The shared vertex and index buffers exist at their full fixed size before an entry arrives.
    // The per-frame streams don't, since their size depends on the level's instances.
    ASSERT_NE(nullptr, RI::GetVertexBuffer());
    EXPECT_EQ(RI::kuVertexBufferBytes, RI::GetVertexBuffer()->GetLength());
    EXPECT_EQ(RI::kuIndexBufferBytes, RI::GetIndexBuffer()->GetLength());
    EXPECT_EQ(nullptr, RI::GetInstanceStream(0));

    // Two vertices of 22 bytes make the 44 bytes of vertex data. The bytes count up from 1, so
    // byte 43 holds 44, and a zero at byte 44 shows that the copy stopped where it should.
    ASSERT_TRUE(Process(Entry(2, 3, 3, 44, {7, 8, 9})));
    EXPECT_EQ(2u, RI::GetLoadedVertexCount());
    EXPECT_EQ(3u, RI::GetLoadedIndexCount());
    auto const* pucVertices = static_cast<unsigned char const*>(RI::GetVertexBuffer()->MapUnsafe());
    EXPECT_EQ(1, pucVertices[0]);
    EXPECT_EQ(44, pucVertices[43]);
    EXPECT_EQ(0, pucVertices[44]);
    auto const* pusIndices = static_cast<uint16_t const*>(RI::GetIndexBuffer()->MapUnsafe());
    EXPECT_EQ((std::vector<uint16_t>{7, 8, 9}), std::vector<uint16_t>(pusIndices, pusIndices + 3));
    // Three frames have buffers of their own. With 3 instances a stream is 3 x 128 + 256,000 =
    // 256,384 bytes; the cascade stream leaves out the flagged instance and takes 256 bytes each,
    // 2 x 256 + 256,000 = 256,512. The dynamic buffer's 387,072 bytes equal 1,024 entries of 128
    // bytes plus the same 256,000.
    for (uint32_t uFrame = 0; uFrame < 3; ++uFrame)
    {
        ASSERT_NE(nullptr, RI::GetInstanceStream(uFrame));
        EXPECT_EQ(3u * 128 + 256000, RI::GetInstanceStream(uFrame)->GetLength());
        EXPECT_EQ(2u * 256 + 256000, RI::GetCSMInstanceStream(uFrame)->GetLength());
        EXPECT_EQ(387072u, RI::GetDynamicBuffer(uFrame)->GetLength());
    }
    EXPECT_NE(RI::GetInstanceStream(0), RI::GetInstanceStream(1));
    EXPECT_EQ(0u, CountLines(L"refused"));

    // Reset drops what belongs to a level, the streams and dynamic buffers, so a later level can
    // size its own.
    RI::Reset();
    EXPECT_EQ(nullptr, RI::GetInstanceStream(0));
    EXPECT_EQ(nullptr, RI::GetDynamicBuffer(0));
    EXPECT_NE(nullptr, RI::GetVertexBuffer());   // kept for the run
}

TEST_F(Tolva_Apple_InstanceTest, DamagedEntriesAreRefusedAndLeaveEveryBufferAsItWas)
{
    ASSERT_TRUE(Level().Load());
    // This accepted entry is the baseline. The loop below checks its counts, its first vertex byte
    // and its stream after every refused entry.
    ASSERT_TRUE(Process(Entry(2, 3, 3, 44, {7, 8, 9})));
    // The address is kept because a refused entry that rebuilt the stream at the same size would
    // not show up in the length.
    mtl::Buffer const* const pxStream = RI::GetInstanceStream(0);
    struct Case
    {
        char const* szWhat;
        uint32_t uVersion;
        // Each body is built to fail one check. The index count 0x80000001 doubles to
        // 4,294,967,298 bytes, which is 2 when cut to 32 bits, just what the single index in the
        // body supplies; the size must therefore be worked out in more than 32 bits or the entry
        // would pass.
        Bytes axBody;
        // Another version is refused without a log line, while a damaged version 3 entry is
        // refused and reported.
        bool bReported;
    };
    // 195,225,787 vertices are 4,294,967,314 bytes: 18 bytes once cut to 32 bits.
    Case const axCases[] = {
        {"version 2", 2, Entry(1, 0, 3, 22, {}), false},
        {"version 4", 4, Entry(1, 0, 3, 22, {}), false},
        {"counts cut short", 3, Bytes(8, 0), true},
        {"vertices past the entry", 3, Entry(4, 0, 3, 50, {}), true},
        {"indices past the entry", 3, Entry(0, 4, 3, 0, {1, 2, 3}), true},
        {"vertices past the vertex buffer", 3, Entry(RI::kuVertexBufferBytes / 22 + 1, 0, 3, 0, {}), true},
        {"vertex bytes past 32 bits", 3, Entry(195225787u, 0, 3, 18, {}), true},
        {"all vertices", 3, Entry(0xFFFFFFFFu, 0, 3, 0, {}), true},
        {"indices past the index buffer", 3, Entry(0, RI::kuIndexBufferBytes / 2 + 1, 3, 0, {}), true},
        {"index bytes past 32 bits", 3, Entry(0, 0x80000001u, 3, 0, {5}), true},
        {"fewer instances than the level", 3, Entry(1, 0, 2, 22, {}), true},
        {"more instances than the level", 3, Entry(1, 0, 4000000000u, 22, {}), true},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        EXPECT_FALSE(Process(rxCase.axBody, rxCase.uVersion));
        // The expected number is per case and not a running total over the loop.
        EXPECT_EQ(rxCase.bReported ? 1u : 0u, CountLines(L"refused"));
        auto const* pucVertices = static_cast<unsigned char const*>(RI::GetVertexBuffer()->MapUnsafe());
        EXPECT_EQ(1, pucVertices[0]);
        // The loaded counts change only with an accepted entry. Had the version 2 body been taken,
        // they would read 1 vertex and 0 indices here.
        EXPECT_EQ(2u, RI::GetLoadedVertexCount());
        EXPECT_EQ(3u, RI::GetLoadedIndexCount());
        EXPECT_EQ(pxStream, RI::GetInstanceStream(0));
    }
}

TEST_F(Tolva_Apple_InstanceTest, TheStreamHoldsEveryEvenRoundedRunPastTheFixedSlack)
{
    // 2,001 templates of one instance each: with a rounding entry per level
    // the front end may write 4,002 entries, one past 2,001 plus the slack.
    Level xLevel;
    xLevel.m_auInstanceFlags.clear();
    xLevel.m_axTemplates.clear();
    for (uint32_t u = 0; u < 2001; ++u)
    {
        // The value stays below 2,001, so bit 24, which keeps an instance out of the cascades, is
        // clear in every one of them.
        xLevel.m_auInstanceFlags.push_back(u);
        xLevel.m_axTemplates.push_back(Template(0, 1));
    }
    ASSERT_TRUE(xLevel.Load());
    uint32_t const uCapacity = Tolva_Instance_System::GetInstanceStreamCapacity();
    // A guard on the test's own set-up: the capacity must be more than the instances plus the
    // fixed slack, 2,001 + 2,000 = 4,001 entries. Otherwise the length check below could not tell
    // the two sizing rules apart.
    ASSERT_GT(uCapacity, 2001u + RI::kuStreamSlackBytes / 128);
    ASSERT_TRUE(Process(Entry(2, 3, 2001, 44, {0, 1, 1})));
    // Here the length is the capacity alone, without slack on top, whereas a level of 3 instances
    // gets its instances plus the slack. The larger of the two sizes wins.
    for (uint32_t uFrame = 0; uFrame < 3; ++uFrame)
        EXPECT_EQ(uCapacity * 128u, RI::GetInstanceStream(uFrame)->GetLength());
    uint32_t uEntries = 0;
    // Mapping goes to the stream of the current frame number and hands back its room in entries,
    // not bytes, through the argument.
    EXPECT_EQ(RI::GetInstanceStream(Tolva_Timers::GetFrameNumber())->MapUnsafe(), RI::MapInstanceStream(uEntries));
    EXPECT_EQ(uCapacity, uEntries);
}

// ---------------------------------------------------------------------------
// Per-packet state.

TEST_F(Tolva_Apple_InstanceTest, EachPacketGetsItsConstantsAndMaterialOnce)
{
    Level xLevel;
    // Packet 1 serves a swaying and a still template: the first template decides.
    xLevel.m_axTemplates = {Template(0, 2, Tolva_Instance_Template::kuFlag_Sway), Template(1, 2)};
    // The first template covers packets 0 and 1, the second packets 1 and 2, so packet 1 is
    // shared. No material has the hash 0x999, which makes packet 2 fall back to the default
    // material.
    xLevel.m_axPackets = {Packet(0x10, 0, 3, 0, 1.0f), Packet(0x11, 3, 3, 0, 10.0f), Packet(0x999, 6, 3, 0, 20.0f)};
    // The template is flagged as swaying, yet its packet's constants are expected to hold 0: the
    // flag is not carried into a dynamic packet's constants.
    xLevel.m_axDynamicTemplates = {Template(0, 1, Tolva_Instance_Template::kuFlag_Sway)};
    xLevel.m_axDynamicPackets = {Packet(0x12, 0, 3, 0, 30.0f)};
    LoadLevel(xLevel);

    struct Case
    {
        mtl::ImmutableConstantBuffer_Base const* pxConstants;
        float fFirst;
        uint32_t uSway;
    };
    for (Case const& rxCase : {Case{RI::GetMeshConstants(0), 1.0f, 1}, Case{RI::GetMeshConstants(1), 10.0f, 1},
                               Case{RI::GetMeshConstants(2), 20.0f, 0}, Case{RI::GetDynamicMeshConstants(0), 30.0f, 0}})
    {
        SCOPED_TRACE(rxCase.fFirst);
        ASSERT_NE(nullptr, rxCase.pxConstants);
        ASSERT_TRUE(rxCase.pxConstants->IsValid());
        EXPECT_EQ(52u, rxCase.pxConstants->GetSize());
        Tolva_PC_Instance_MeshConstants xConstants;
        // The block starts at an offset inside its device buffer, so both the base address and the
        // offset are needed. Copying it out avoids reading the struct in place from raw bytes.
        std::memcpy(&xConstants,
                    static_cast<unsigned char const*>(rxCase.pxConstants->GetBuffer()->contents()) + rxCase.pxConstants->GetOffset(),
                    sizeof xConstants);
        // One start value stands for six numbers: a packet made with 10 must give 10, 11, 12 in
        // the first vector and 13, 14, 15 in the second. A mix-up between packets or vectors
        // therefore shows at once.
        float const f = rxCase.fFirst;
        EXPECT_EQ((std::vector<float>{f, f + 1, f + 2}), std::vector<float>(xConstants.m_afFirst, xConstants.m_afFirst + 3));
        EXPECT_EQ((std::vector<float>{f + 3, f + 4, f + 5}), std::vector<float>(xConstants.m_afSecond, xConstants.m_afSecond + 3));
        EXPECT_EQ(0u, xConstants.m_uZero);
        EXPECT_EQ(rxCase.uSway, xConstants.m_uSway);
    }
    EXPECT_EQ(Material(0x10), RI::GetPacketMaterial(0));
    EXPECT_EQ(Material(0x11), RI::GetPacketMaterial(1));
    EXPECT_EQ(Material(Tolva_MaterialResponse_System::kuDefaultMaterialHash), RI::GetPacketMaterial(2));
    // The level has packets 0 to 2, so index 3 is the first one past the end and answers null.
    EXPECT_EQ(nullptr, RI::GetPacketMaterial(3));

    RI::Reset();
    EXPECT_EQ(nullptr, RI::GetMeshConstants(0));
    EXPECT_EQ(nullptr, RI::GetPacketMaterial(0));
}

// ---------------------------------------------------------------------------
// Pipeline and shader variation.

TEST_F(Tolva_Apple_InstanceTest, PipelineAndVariationFollowTheMaterial)
{
    // Each row gives a material and draw settings, then the pipelines and shader bits they must
    // lead to. The expected opaque indices add up: sway gives 1, a lightmap 2, and an empty slot 1
    // without a lightmap 4. Plain swaying foliage is thus 4 + 1 = 5, and lightmapped foliage is 2.
    struct Case
    {
        char const* szWhat;
        uint32_t uFlags;
        uint32_t uModeA;
        uint32_t uModeB;
        bool bSlot1Empty;
        bool bLightmap;
        bool bSway;
        bool bFade;
        Tolva_RGBA xAlbedo;
        mtl::Pipeline* pxPipeline;
        // Set for foliage (mode B of 1) while the fade switch is on. With the switch off, or with
        // the decal flag set, the same mode gets no pre-pass.
        mtl::Pipeline* pxPrepass;   // null: no pre-pass
        // Bits expected on top of the material's combined shader hash. Bit 39 goes with an empty
        // slot 1 in these rows, and bit 45 is there in each row but the one with flags bit 3.
        uint64_t uBits;
    };
    uint64_t const b30 = 1ull << 30, b39 = 1ull << 39, b42 = 1ull << 42, b43 = 1ull << 43, b44 = 1ull << 44,
                   b45 = 1ull << 45;
    // A NaN alpha makes every ordered comparison false. The white albedo row that uses it must
    // come out with the same bits as a plain grey material.
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    Tolva_RGBA const xGrey(0.5f, 0.5f, 0.5f, 1.0f);
    Case const axCases[] = {
        {"opaque", 0, 0, 0, false, false, false, true, xGrey, RI::GetOpaquePipeline(0), nullptr, b45},
        {"swaying with a lightmap", 0, 0, 0, false, true, true, true, xGrey, RI::GetOpaquePipeline(3), nullptr, b45},
        {"plain foliage", 0, 0, 1, true, false, true, true, xGrey, RI::GetOpaquePipeline(5), RI::GetFoliagePrepassPipeline(1), b39 | b45},
        {"lightmapped foliage", 0, 0, 1, true, true, false, true, xGrey, RI::GetOpaquePipeline(2), RI::GetFoliagePrepassPipeline(0), b39 | b45},
        {"foliage, fade off", 0, 0, 1, true, false, false, false, xGrey, RI::GetOpaquePipeline(4), nullptr, b39 | b45},
        {"decal", 1, 0, 0, false, false, false, true, xGrey, RI::GetDecalPipeline(0), nullptr, b45},
        {"decal, mode 2, no slot 1", 1, 2, 1, true, false, true, true, xGrey, RI::GetDecalPipeline(3), nullptr, b39 | b45},
        {"mode 3, flags bit 3", 8, 0, 3, false, false, false, true, xGrey, RI::GetOpaquePipeline(0), nullptr, b30 | b43},
        {"mode 4, white albedo", 0, 0, 4, false, false, false, true, Tolva_RGBA(1, 1, 1, 0), RI::GetOpaquePipeline(0), nullptr, b42 | b44 | b45},
        {"white albedo with no alpha", 0, 0, 0, false, false, false, true, Tolva_RGBA(1, 1, 1, fNaN), RI::GetOpaquePipeline(0), nullptr, b45},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // A local material keeps the changes of one row away from the shared materials and from
        // the next row.
        Tolva_MaterialResponse xMaterial;
        xMaterial.m_ullShaderBits = 0x3;
        xMaterial.m_uFlags = rxCase.uFlags;
        xMaterial.m_auParameters[0] = rxCase.uModeA;
        xMaterial.m_auParameters[1] = rxCase.uModeB;
        xMaterial.m_aiTextureSlots[1] = rxCase.bSlot1Empty ? -1 : 2;
        xMaterial.m_xAlbedoModifier = rxCase.xAlbedo;
        // The key the code under test must arrive at by itself: the combined hash plus this row's
        // bits. If it computes another mask, it won't find the state planted below and the second
        // pipeline check fails.
        uint64_t const uMask = Tolva_MaterialResponse_System::CombineShaderHashes(&xMaterial, nullptr, false, false) | rxCase.uBits;
        // Only the expected variation has a device state of its own.
        ASSERT_NE(nullptr, rxCase.pxPipeline);
        // The test owns this state. It is known by its address alone, so finding that address in
        // the commands proves which variation was chosen.
        auto* const pxVariation = new MTL::RenderPipelineState;
        rxCase.pxPipeline->m_xVariationStates[uMask] = pxVariation;
        MTL::RenderPipelineState* pxPrepassVariation = nullptr;
        if (rxCase.pxPrepass)
            rxCase.pxPrepass->m_xVariationStates[uMask] = pxPrepassVariation = new MTL::RenderPipelineState;
        Tolva_Render::SetSystemEnabled(Tolva_Render::kuFoliageFadeSwitch, rxCase.bFade);

        Tolva_DeferredShading::BeginGBufferPass();
        mtl::CommandBuffer* const pxBuffer = DS::GetGBufferContext();
        // A fresh state remembers nothing as already set. Reusing one over the rows could leave
        // out commands that the counts below expect.
        Tolva_Instance_State xState = Tolva_Instance_State::Fresh();
        bool const bPrepass = xState.AddStateCommands(*DS::GetChild(DS::kInstancesNormal1), DS::GetChild(DS::kInstancesNormal2),
                                                      xMaterial, rxCase.bLightmap, rxCase.bSway, false);
        Tolva_DeferredShading::EndGBufferPass();
        EXPECT_EQ(rxCase.pxPrepass != nullptr, bPrepass);
        std::vector<MTL::Command> const axMain = ChildCommands(pxBuffer->GetMTLCommandBuffer(), DS::kInstancesNormal1);
        std::vector<MTL::Command> const axPrepass = ChildCommands(pxBuffer->GetMTLCommandBuffer(), DS::kInstancesNormal2);
        // The pipeline is set twice: first with its own device state, then with the variation's.
        // The order matters, since the last one set is what a draw would use.
        ASSERT_EQ(2u, Count(axMain, CommandKind::SetPipeline));
        std::vector<void const*> apxStates;
        for (MTL::Command const& rx : axMain)
            if (rx.eKind == CommandKind::SetPipeline)
                apxStates.push_back(rx.p0);
        EXPECT_EQ(DeviceState(rxCase.pxPipeline), apxStates[0]);
        EXPECT_EQ(pxVariation, apxStates[1]);
        // Prepassed foliage keeps only the pre-pass's depth.
        EXPECT_EQ(bPrepass ? 1u : 0u, Count(axMain, CommandKind::SetDepthStencilState));
        EXPECT_EQ(bPrepass ? 2u : 0u, Count(axPrepass, CommandKind::SetPipeline));
        if (bPrepass)
        {
            // The variation is the last command in the pre-pass child, so a draw added after this
            // point would use it.
            EXPECT_EQ(pxPrepassVariation, axPrepass.back().p0);
        }
        // The map entry goes before the state is released, so the pipeline, which outlives this
        // row, never holds a pointer to a freed state.
        rxCase.pxPipeline->m_xVariationStates.erase(uMask);
        pxVariation->release();
        if (rxCase.pxPrepass)
        {
            rxCase.pxPrepass->m_xVariationStates.erase(uMask);
            pxPrepassVariation->release();
        }
    }
}

// ---------------------------------------------------------------------------
// The geometry-buffer pass.

// Packet 0 is opaque (material 0x10), packet 1 foliage (0x11), packet 2
// opaque with another material (0x12).
class Tolva_Apple_InstanceDrawTest : public Tolva_Apple_InstanceTest
{
protected:
    void SetUp() override
    {
        Tolva_Apple_InstanceTest::SetUp();
        // Mode B of 1 turns the material into foliage even though its slot 1 is filled.
        Material(0x11)->m_auParameters[1] = 1;
        Level xLevel;
        // Packet 1 draws indices 3 to 8 with a base vertex of 2, so it reaches vertices 5 to 10 of
        // the 16 loaded. The base vertex also lets a test tell its draws from those of packet 0.
        xLevel.m_axPackets = {Packet(0x10, 0, 3), Packet(0x11, 3, 6, 2), Packet(0x12, 0, 3)};
        xLevel.m_axTemplates = {Template(0, 3)};
        LoadLevel(xLevel);
        Tolva_CommandConsole_TestSupport::ClearStore();
    }
};

TEST_F(Tolva_Apple_InstanceDrawTest, TheTwoRunsSplitTheListAndFoliageIsDrawnIntoThePrepassToo)
{
    Tolva_Render::SetSystemEnabled(Tolva_Render::kuFoliageFadeSwitch, true);
    Tolva_MaterialResponse* const pxStone = Material(0x10);
    Tolva_MaterialResponse* const pxLeaf = Material(0x11);
    // The stream offsets follow even rounding: 2 instances at 0 end at 2, 3 at 2 end at 5 and the
    // next run starts at 6, 4 at 6 end at 10, and 1 at 10 ends at 11 so the last run starts at 12.
    MTL::CommandBuffer const* const pxPass =
        RenderInPass({Draw(0, pxStone, 2), Draw(0, pxStone, 3, 2), Draw(1, pxLeaf, 4, 6), Draw(0, pxStone, 1, 10),
                      Draw(1, pxLeaf, 5, 12)});
    // Five entries: two in the first run, three in the second.
    std::vector<size_t> const auDraws = Tolva_RUVO_DeferredShading_TestSupport::DrawsPerChild(pxPass);
    EXPECT_EQ(2u, auDraws.at(DS::kInstancesNormal1));
    EXPECT_EQ(3u, auDraws.at(DS::kInstancesNormal2));
    std::vector<MTL::Command> const axSecond = ChildCommands(pxPass, DS::kInstancesNormal2);
    // In a recorded indexed draw, e is the instance count and f the base vertex. The second run
    // holds entries 3 to 5: foliage with 4 instances, stone with 1, foliage with 5.
    std::vector<uint64_t> auInstances, auBaseVertices;
    for (MTL::Command const& rx : axSecond)
        if (rx.eKind == CommandKind::DrawIndexed)
        {
            auInstances.push_back(rx.e);
            auBaseVertices.push_back(rx.f);
        }
    EXPECT_EQ((std::vector<uint64_t>{4, 1, 5}), auInstances);
    EXPECT_EQ((std::vector<uint64_t>{2, 0, 2}), auBaseVertices);

    // The pre-pass: depth and stencil cleared, the foliage drawn by the
    // second run's pre-pass child, submitted before the geometry buffer.
    mtl::CommandBuffer* const pxPrepass = RI::GetCurrentPrepassBuffer();
    ASSERT_NE(nullptr, pxPrepass);
    EXPECT_EQ(mtl::CommandBuffer::kuClearDepth | mtl::CommandBuffer::kuClearStencil, pxPrepass->GetPassClearFlags());
    // No colour target is attached, so the pre-pass leaves nothing but depth and stencil behind.
    EXPECT_EQ(0u, pxPrepass->GetColourTargetCount());
    EXPECT_EQ((std::vector<size_t>{0, 2, 0}),
              Tolva_RUVO_DeferredShading_TestSupport::DrawsPerChild(pxPrepass->GetMTLCommandBuffer()));
    ASSERT_EQ(1u, Tolva_RUVO::GetInterface()->GetBucket(RI::kuPrepassRenderOrder).size());
    EXPECT_EQ(pxPrepass, Tolva_RUVO::GetInterface()->GetBucket(RI::kuPrepassRenderOrder)[0]);
    EXPECT_LT(RI::kuPrepassRenderOrder, DS::kuRenderOrder);

    // Consecutive entries of one material set its constants once.
    EXPECT_EQ(0u, MaterialBindsBetweenFirstDraws(ChildCommands(pxPass, DS::kInstancesNormal1)));
}

// With four entries the first run gets two, one of each material. A list of two would put one
// entry in each run and leave no change of material inside a child.
TEST_F(Tolva_Apple_InstanceDrawTest, ANewMaterialSetsItsConstantsAgain)
{
    // The first run records the first two entries.
    MTL::CommandBuffer const* const pxPass = RenderInPass(
        {Draw(0, Material(0x10), 1), Draw(2, Material(0x12), 1), Draw(0, Material(0x10), 1), Draw(0, Material(0x10), 1)});
    std::vector<MTL::Command> const axFirst = ChildCommands(pxPass, DS::kInstancesNormal1);
    // The helper below needs a second draw to mark the end of its range, so the number of draws is
    // checked first.
    EXPECT_EQ(2u, Count(axFirst, CommandKind::DrawIndexed));
    EXPECT_LT(0u, MaterialBindsBetweenFirstDraws(axFirst));
}

TEST_F(Tolva_Apple_InstanceDrawTest, DepthAndStencilAreClearedWhateverIsDrawn)
{
    struct Case
    {
        char const* szWhat;
        bool bInPass;
        bool bFade;
        bool bList;
    };
    for (Case const& rxCase : {Case{"nothing visible", true, true, false}, Case{"fade off", true, false, true},
                               Case{"outside the pass", false, true, true}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        // Every case gets a frame of its own, so the check that the bucket holds exactly one
        // pre-pass buffer is not upset by the case before.
        Tolva_RUVO::GetInterface()->BeginFrame();
        Tolva_Render::SetSystemEnabled(Tolva_Render::kuFoliageFadeSwitch, rxCase.bFade);
        std::vector<Tolva_Instance_MeshRenderInfo> axList;
        // Two equal entries, because the list is split in half: one lands in the first run, which
        // is why one draw is expected there.
        if (rxCase.bList)
            axList = {Draw(1, Material(0x11), 2), Draw(1, Material(0x11), 2)};
        MTL::CommandBuffer const* pxPass = nullptr;
        if (rxCase.bInPass)
            pxPass = RenderInPass(axList);
        else
            RI::RenderNormal(axList.data(), static_cast<uint32_t>(axList.size()));
        mtl::CommandBuffer* const pxPrepass = RI::GetCurrentPrepassBuffer();
        ASSERT_NE(nullptr, pxPrepass);
        EXPECT_EQ(mtl::CommandBuffer::kuClearDepth | mtl::CommandBuffer::kuClearStencil, pxPrepass->GetPassClearFlags());
        ASSERT_EQ(1u, Tolva_RUVO::GetInterface()->GetBucket(RI::kuPrepassRenderOrder).size());
        size_t uPrepassDraws = 0;
        for (MTL::Command const& rx : pxPrepass->GetMTLCommandBuffer()->StandIn_Commands())
            uPrepassDraws += rx.eKind == CommandKind::DrawIndexed;
        EXPECT_EQ(0u, uPrepassDraws);
        if (pxPass)
        {
            std::vector<MTL::Command> const axMain = ChildCommands(pxPass, DS::kInstancesNormal1);
            EXPECT_EQ(rxCase.bList ? 1u : 0u, Count(axMain, CommandKind::DrawIndexed));
            // With no pre-pass to rely on, foliage keeps the usual depth state, so no change of it
            // is recorded.
            EXPECT_EQ(0u, Count(axMain, CommandKind::SetDepthStencilState));
        }
        Tolva_RUVO::GetInterface()->EndFrame(false);
    }
    // RenderClear takes no draw list at all and must still set up the same two clears.
    RI::RenderClear();
    EXPECT_EQ(mtl::CommandBuffer::kuClearDepth | mtl::CommandBuffer::kuClearStencil,
              RI::GetCurrentPrepassBuffer()->GetPassClearFlags());
}

TEST_F(Tolva_Apple_InstanceDrawTest, DrawsThatWouldReadPastTheirBuffersAreSkipped)
{
    // The counter is shared by the whole process, so earlier tests may have raised it. Comparing
    // with this start value at the end shows whether these draws added any errors.
    unsigned const uDeviceErrors = MTL::StandIn_ErrorCount(); // the process's count so far
    // Measured on the level from SetUp. The level loaded below has the same instance flags, so its
    // streams come out at the same length and the number stays right.
    uint32_t const uEntries = RI::GetInstanceStream(0)->GetLength() / 128;
    Level xLevel;
    // Packet 1 runs past the 12 loaded indices, packet 2 names vertex 20 of 16.
    xLevel.m_axPackets = {Packet(0x10, 0, 3), Packet(0x10, 9, 6), Packet(0x10, 0, 3, 18)};
    xLevel.m_axTemplates = {Template(0, 3)};
    RI::Reset();
    LoadLevel(xLevel);
    // Packets that reach too far are reported together in one line when the entry is loaded. The
    // level itself is still accepted, and its good packet can be drawn.
    EXPECT_EQ(1u, CountLines(L"2 mesh packets reach past the loaded geometry"));
    struct Case
    {
        char const* szWhat;
        Tolva_Instance_MeshRenderInfo xEntry;
        size_t uDraws;
    };
    // The limit is tested from both sides: 2 instances from uEntries - 2 end exactly at the last
    // entry, 3 end one past it. Offset 0xFFFFFFFF plus 1 instance wraps to 0 in 32 bits, so a
    // plain sum compared with the limit would let it through.
    Case const axCases[] = {
        {"the stream's last entries", Draw(0, Material(0x10), 2, uEntries - 2), 1},
        {"a run past the stream", Draw(0, Material(0x10), 3, uEntries - 2), 0},
        {"a run far past the stream", Draw(0, Material(0x10), 1, 0xFFFFFFFFu), 0},
        {"indices past the level's", Draw(1, Material(0x10), 1), 0},
        {"vertices past the level's", Draw(2, Material(0x10), 1), 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        // The entry is given twice so that each of the two runs gets it once; the first run alone
        // is enough to judge by.
        MTL::CommandBuffer const* const pxPass = RenderInPass({rxCase.xEntry, rxCase.xEntry});
        EXPECT_EQ(rxCase.uDraws, Count(ChildCommands(pxPass, DS::kInstancesNormal1), CommandKind::DrawIndexed));
    }
    // A bad draw has to be dropped before it reaches the device, so the device must have nothing
    // new to complain about.
    EXPECT_EQ(uDeviceErrors, MTL::StandIn_ErrorCount());
}

TEST_F(Tolva_Apple_InstanceDrawTest, ALightmapIsBoundWhenItChangesAndIsKnown)
{
    Tolva_Texture_Management::Initialise();
    // A result below zero would mean the texture was not added, and the rows with a known lightmap
    // would then be testing an unknown one.
    ASSERT_GE(Tolva_Texture_Management::AddTextureWithResetGroup("lightmap", 4), 0);
    uint32_t const uKnown = Tolva_GetHashID_IgnoreExtension("lightmap");
    struct Case
    {
        char const* szWhat;
        uint32_t uFirst;
        uint32_t uSecond;
        size_t uBinds;
    };
    // The first draw binds the known lightmap once. A second draw with the same hash needs no new
    // bind, an unknown hash has no texture to bind, and hash 0 stands for no lightmap, so the
    // count stays at 1 in the first three rows.
    Case const axCases[] = {
        {"the same lightmap twice", uKnown, uKnown, 1},
        {"then an unknown one", uKnown, 0xBADu, 1},
        {"then none", uKnown, 0, 1},
        {"none", 0, 0, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Tolva_MaterialResponse* const pxStone = Material(0x10);
        // The first run records the first two entries.
        MTL::CommandBuffer const* const pxPass =
            RenderInPass({Draw(0, pxStone, 1, 0, false, rxCase.uFirst), Draw(0, pxStone, 1, 0, false, rxCase.uSecond),
                          Draw(0, pxStone, 1), Draw(0, pxStone, 1)});
        size_t uBinds = 0;
        // Other fragment textures are set in the same child, so the filter looks at index 10,
        // where the lightmap goes.
        for (MTL::Command const& rx : ChildCommands(pxPass, DS::kInstancesNormal1))
            uBinds += rx.eKind == CommandKind::SetFragmentTexture && rx.b == 10;
        EXPECT_EQ(rxCase.uBinds, uBinds);
    }
    Tolva_Texture_Management::Shutdown();
}

TEST_F(Tolva_Apple_InstanceDrawTest, DecalLevelsDrawTheirPacketsThenTheirExtraRun)
{
    // This level draws packet 0 as its own and packet 2 as its extra run, which makes two draws.
    // The two copies below each change one field of it.
    Tolva_Instance_TemplateLOD xLOD{};
    xLOD.m_uInstanceCount = 3;
    xLOD.m_uFirstPacket = 0;
    xLOD.m_uNumPackets = 1;
    xLOD.m_uExtraPacketStart = 2;
    xLOD.m_uExtraPacketCount = 1;
    Tolva_Instance_TemplateLOD xBroken = xLOD;
    xBroken.m_uExtraPacketStart = 7;   // no such packet: the level's drawing ends there
    Tolva_Instance_TemplateLOD xEmpty = xLOD;
    xEmpty.m_uInstanceCount = 0;
    struct Case
    {
        char const* szWhat;
        std::vector<Tolva_Instance_TemplateLOD const*> apxList;
        size_t uDraws;
    };
    // In the third row the broken level draws packet 0 and stops at its extra run, 1 draw, and the
    // good level after it still draws both of its packets, 1 + 2 = 3. One bad level must not end
    // the whole list.
    Case const axCases[] = {
        {"no decals", {}, 0},
        {"a level and its extra run", {&xLOD}, 2},
        {"an extra run past the packets", {&xBroken, &xLOD}, 3},
        {"a level without instances", {&xEmpty}, 0},
    };
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szWhat);
        Tolva_DeferredShading::BeginGBufferPass();
        mtl::CommandBuffer* const pxBuffer = DS::GetGBufferContext();
        RI::RenderDecals(rxCase.apxList.data(), static_cast<uint32_t>(rxCase.apxList.size()));
        Tolva_DeferredShading::EndGBufferPass();
        std::vector<MTL::Command> const axDecals = ChildCommands(pxBuffer->GetMTLCommandBuffer(), DS::kInstanceDecals);
        EXPECT_EQ(rxCase.uDraws, Count(axDecals, CommandKind::DrawIndexed));
    }
}

// ---------------------------------------------------------------------------
// Dynamic instances.

class Tolva_Apple_InstanceDynamicTest : public Tolva_Apple_InstanceTest
{
protected:
    void SetUp() override
    {
        Tolva_Apple_InstanceTest::SetUp();
        Level xLevel;
        xLevel.m_axDynamicTemplates = {Template(0, 2, Tolva_Instance_Template::kuFlag_Sway)};
        // One template owns both packets, so a run that was written is drawn twice, once with each
        // material.
        xLevel.m_axDynamicPackets = {Packet(0x10, 0, 3), Packet(0x12, 3, 3)};
        LoadLevel(xLevel);
    }
    static std::vector<RI::DynamicParticle> Particles(uint32_t uCount)
    {
        std::vector<RI::DynamicParticle> ax(uCount);
        for (uint32_t u = 0; u < uCount; ++u)
        {
            // The position depends on the index, so a particle written to the wrong entry shows.
            // None of the values used is -7, the filler that the tests look for to find floats
            // left alone.
            float const f = static_cast<float>(u);
            ax[u] = {{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, {f, f + 0.5f, -100.0f - f}};
        }
        return ax;
    }
    // Each row holds the constant coefficient first and then the three linear ones. The entry
    // stores them the other way round, constant last.
    static constexpr float kafLighting[3][4] = {{10, 3, 0, 0}, {20, 0, 4, 0}, {30, 0, 0, 0}};
};

// There are 1,024 slots. 1014 + 10 ends exactly at the limit and is written, while 1020 + 10 =
// 1,030 goes past it and is refused as a whole, not cut down to the 4 entries that would fit.
TEST_F(Tolva_Apple_InstanceDynamicTest, RunsUpToTheThousandAndTwentyFourthSlotAreWrittenAndDrawn)
{
    struct Case
    {
        uint32_t uFirst;
        uint32_t uCount;
        bool bWritten;
    };
    for (Case const& rxCase : {Case{1020, 10, false}, Case{7, 0, false}, Case{1014, 10, true}, Case{506, 8, true}, Case{0, 1024, true}})
    {
        SCOPED_TRACE(testing::Message() << rxCase.uFirst << " + " << rxCase.uCount);
        auto* const pfBuffer = static_cast<float*>(RI::BeginDynamicUpdate());
        ASSERT_NE(nullptr, pfBuffer);
        // The whole buffer gets the filler, not just the run's own slots, so a write outside the
        // run raises the count of touched floats.
        std::fill(pfBuffer, pfBuffer + RI::kuDynamicBufferBytes / sizeof(float), -7.0f);
        std::vector<RI::DynamicParticle> const axParticles = Particles(rxCase.uCount);
        RI::WriteDynamicInstances(rxCase.uFirst, axParticles.data(), rxCase.uCount, kafLighting);
        RI::EndDynamicUpdate();
        EXPECT_EQ(rxCase.bWritten ? rxCase.uCount : 0u, RI::GetDynamicEntriesWritten());
        size_t uTouched = 0;
        for (size_t u = 0; u < RI::kuDynamicBufferBytes / sizeof(float); ++u)
            uTouched += pfBuffer[u] != -7.0f;
        // 30 of each entry's 32 floats: not the position's w nor the fade.
        EXPECT_EQ(rxCase.bWritten ? size_t(rxCase.uCount) * 30 : 0u, uTouched);

        Tolva_DeferredShading::BeginGBufferPass();
        mtl::CommandBuffer* const pxBuffer = DS::GetGBufferContext();
        RI::BeginRenderDynamic();
        // The range is passed even when its write was refused. Drawing must then record nothing,
        // or it would read entries that hold the filler.
        RI::RenderDynamic(0, rxCase.uFirst, rxCase.uCount);
        RI::EndRenderDynamic();
        Tolva_DeferredShading::EndGBufferPass();
        std::vector<MTL::Command> const axDynamic = ChildCommands(pxBuffer->GetMTLCommandBuffer(), DS::kDynamicInstances);
        // Both packets of the template draw every written entry.
        EXPECT_EQ(rxCase.bWritten ? 2u : 0u, Count(axDynamic, CommandKind::DrawIndexed));
        for (MTL::Command const& rx : axDynamic)
            if (rx.eKind == CommandKind::DrawIndexed)
            {
                EXPECT_EQ(rxCase.uCount, rx.e);
            }
    }
}

TEST_F(Tolva_Apple_InstanceDynamicTest, AnEntryHoldsTheParticleAndTheEffectsLighting)
{
    auto* const pfBuffer = static_cast<float*>(RI::BeginDynamicUpdate());
    ASSERT_NE(nullptr, pfBuffer);
    // 64 floats are two entries of 32, enough for the two particles written here.
    std::fill(pfBuffer, pfBuffer + 64, -7.0f);
    std::vector<RI::DynamicParticle> const axParticles = Particles(2);
    RI::WriteDynamicInstances(0, axParticles.data(), 2, kafLighting);
    RI::EndDynamicUpdate();
    float const* const pf = pfBuffer + 32;   // the second entry
    // Each axis takes three floats and a zero, so 1 to 9 spread over twelve places.
    EXPECT_EQ((std::vector<float>{1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}), std::vector<float>(pf, pf + 12));
    // Particle 1 sits at (1, 1.5, -101). The fourth float keeps the filler because the writer
    // leaves the position's w alone.
    EXPECT_EQ((std::vector<float>{1, 1.5f, -101, -7}), std::vector<float>(pf + 12, pf + 16));
    // Each lighting row: the linear coefficients, then the constant one.
    EXPECT_EQ((std::vector<float>{3, 0, 0, 10, 0, 4, 0, 20, 0, 0, 0, 30}), std::vector<float>(pf + 16, pf + 28));
    // 0.3 x (3, 0, 0) + 0.59 x (0, 4, 0), normalised.
    float const fLength = std::sqrt(0.9f * 0.9f + 2.36f * 2.36f);
    // The sum is (0.9, 2.36, 0) with a length of about 2.526, so the direction is roughly (0.356,
    // 0.934, 0). A small tolerance allows for rounding in the root and the division.
    EXPECT_NEAR(0.9f / fLength, pf[28], 1e-6f);
    EXPECT_NEAR(2.36f / fLength, pf[29], 1e-6f);
    EXPECT_EQ(0.0f, pf[30]);
    // The last float of the entry, the fade, is not written by this call either.
    EXPECT_EQ(-7.0f, pf[31]);
}

TEST_F(Tolva_Apple_InstanceDynamicTest, FramesInARowWriteDifferentBuffers)
{
    void* const pFirst = RI::BeginDynamicUpdate();
    RI::EndDynamicUpdate();
    // Advances the frame number, which chooses the buffer that the next update maps. Without this
    // step both updates would fall in the same frame.
    Tolva_Timers::HandlePrimaryTimer();
    void* const pSecond = RI::BeginDynamicUpdate();
    RI::EndDynamicUpdate();
    ASSERT_NE(nullptr, pFirst);
    ASSERT_NE(nullptr, pSecond);
    EXPECT_NE(pFirst, pSecond);
    EXPECT_EQ(RI::GetDynamicBuffer(Tolva_Timers::GetFrameNumber())->MapUnsafe(), pSecond);
}

// The particle system's deferred mesh queue writes its runs as dynamic
// instances and draws each skin once.
TEST_F(Tolva_Apple_InstanceDynamicTest, TheParticleMeshQueueFeedsTheDynamicInstances)
{
    Tolva_PFX_System::Initialise();
    auto* pxParticle = new Tolva_PFX_Particle_Template;
    pxParticle->m_uMeshFlags = Tolva_PFX_Particle_Template::kuMeshFlagMeshes;
    pxParticle->m_xMeshScaleGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
    // The long lifetime keeps both particles alive through the 0.1 frame set below, so neither is
    // gone before the queue is drawn.
    pxParticle->m_fLifetime = 50.0f;
    Tolva_PFX_ParticleTemplateStorage::GetResourceSet().AddResource(0x72u, pxParticle);
    auto* pxSource = new Tolva_PFX_Source_Template;
    // The hashes form a chain: the source is created from 0x71, and that template names 0x72, the
    // particle template registered above. Both must be in their resource sets before the source is
    // made.
    pxSource->m_uParticleTemplateHash = 0x72u;
    pxSource->m_xReleaseProbabilityGraph.Initialise(2, 1.0f, 1.0f, 0.0f, 1.0f);
    Tolva_PFX_SourceTemplateStorage::GetResourceSet().AddResource(0x71u, pxSource);
    Tolva_PFX_Effect xEffect;
    xEffect.Start();
    xEffect.Test_SetFrame(0.1f, Tolva_Vector_3());
    {
        // The inner block ends the source's life before the particle system shuts down.
        Tolva_PFX_Particle_Source xSource(&xEffect, Tolva_Vector_3(), Tolva_Matrix_3x3(), 0x71u, Tolva_PFX_Volume());
        ASSERT_TRUE(xSource.CreateParticle(0.0f, false));
        ASSERT_TRUE(xSource.CreateParticle(0.0f, false));
        Tolva_PFX_RenderMeshQueue& rxQueue = Tolva_PFX_System::GetRenderMeshQueue(false);
        // There is one skin, and it maps to dynamic template 0, the one loaded in SetUp. The
        // source is then queued for skin 0 with both of its particles, starting at the first.
        rxQueue.SetNumberOfSkins(1);
        rxQueue.SetInstanceTemplateForSkin(0, 0);
        ASSERT_TRUE(Tolva_PFX_System::AddSourceToRenderQueue(0, &xSource, 0, 2, false));
        Tolva_DeferredShading::BeginGBufferPass();
        mtl::CommandBuffer* const pxBuffer = DS::GetGBufferContext();
        // This one call both writes the queued particles as dynamic entries and records their
        // draws, so it has to run while the geometry-buffer pass is open.
        Tolva_PFX_System::RenderMesh(false);
        Tolva_DeferredShading::EndGBufferPass();
        EXPECT_EQ(2u, RI::GetDynamicEntriesWritten());
        // The offset moves on by the 2 entries written, so it marks where a further run would
        // start.
        EXPECT_EQ(2u, Tolva_PFX_System::GetCurrentRenderMeshVertexOffset());
        std::vector<MTL::Command> const axDynamic = ChildCommands(pxBuffer->GetMTLCommandBuffer(), DS::kDynamicInstances);
        EXPECT_EQ(2u, Count(axDynamic, CommandKind::DrawIndexed)) << "one draw per packet of the skin's template";
    }
    Tolva_PFX_System::Shutdown();
}

}  // namespace Tolva_Apple_Instance_Test
