#pragma once
// Tolva_RUVO_Instance: the device side of instanced static geometry. It owns
// the shared vertex and index buffers that hold every instanced mesh of the
// level, the three instance streams (one per frame, frame number mod 3), the
// cascade and dynamic instance buffers, one immutable constant block per mesh
// packet, the material table the geometry-buffer pass draws with, the
// pipelines, the foliage depth pre-pass command buffers and the render task
// whose two runs record the visible instances into the geometry-buffer pass.
//
// Life cycle (through Tolva_Instance_System's Platform_ steps): Initialise
// once the renderer's device exists (the 108,003,328-byte vertex buffer and
// the 31,457,280-byte index buffer are made then and kept for the run);
// the level's "PC_Instance" resource entry (Tolva_Chunk_ResourceFile_PC_Instance)
// after its "INST" chunk; PostLoadInitialise at the end of the load; Reset
// between levels; Shutdown.
//
// Drawing keeps every GPU read inside its buffer: a draw whose instance run
// would pass the end of the frame's stream is skipped, and so is a packet
// whose index or vertex range passes the geometry the level loaded.
//
// Threads: life cycle and loading on the main or loading thread; the render
// stage on one worker, whose two runs record in parallel, each into its own
// children with its own draw state; the dynamic update and draws on the
// thread that renders particles.
#include <cstdint>

namespace mtl
{
class BindingCommands;
class Buffer;
class ChildCommandBuffer;
class CommandBuffer;
class ImmutableConstantBuffer_Base;
class Pipeline;
}  // namespace mtl
class Tolva_Chunk_Stream;
struct Tolva_MaterialResponse;
struct Tolva_Instance_MeshRenderInfo;
struct Tolva_Instance_TemplateLOD;

// A mesh packet's vertex-shader constants: its two constant vectors (bytes
// 0-11 and 32-43), a zero word at 16 and the sway flag (0 or 1) at 48.
struct Tolva_PC_Instance_MeshConstants
{
    float m_afFirst[3];
    uint32_t m_uPad0;
    uint32_t m_uZero;
    uint32_t m_auPad1[3];
    float m_afSecond[3];
    uint32_t m_uPad2;
    uint32_t m_uSway;
};
static_assert(sizeof(Tolva_PC_Instance_MeshConstants) == 52, "mesh constants are 52 bytes");

// The level's instance geometry, a renderer entry of its resource file
// (version 3): u32 vertex count V, u32 index count I, u32 instance count N,
// V x 22 bytes of vertices, I x 2 bytes of 16-bit indices. The vertices and
// indices go to the start of the shared buffers; N sizes the instance
// streams and must be the loaded instance count. Counts whose bytes pass the
// entry or the shared buffers, a count of instances that differs from the
// level's and a missing device are refused with a console line; other
// versions are passed over (false). A refused entry leaves every buffer as
// it was.
class Tolva_Chunk_ResourceFile_PC_Instance
{
public:
    static constexpr uint32_t kuVersion = 3;
    static bool Process(uint32_t uVersion, char const* szName, Tolva_Chunk_Stream& rxStream);
};

// The draw state of one recording thread: the pipelines last set on the main
// and pre-pass command buffers, the lightmap last bound and the material
// whose constants were last set.
struct Tolva_Instance_State
{
    uint32_t m_uMode = 2;
    mtl::Pipeline const* m_pxMainPipeline = nullptr;
    mtl::Pipeline const* m_pxPrepassPipeline = nullptr;
    bool m_bDecal = false;
    mtl::Pipeline* const* m_ppxOpaquePipelines = nullptr;
    mtl::Pipeline* const* m_ppxDecalPipelines = nullptr;
    uint32_t m_uLightmapHash = 0;
    uint32_t m_uMaterialHash = 0;
    bool m_bMaterialSet = false;

    // A fresh state on the system's pipeline tables.
    static Tolva_Instance_State Fresh();
    // Pipeline and shader variation of a material on the main buffer and,
    // for foliage with the fade on and a pre-pass buffer given, on the
    // pre-pass buffer too; answers whether the pre-pass is used.
    bool AddStateCommands(mtl::BindingCommands& rxMain, mtl::BindingCommands* pxPrepass,
                          Tolva_MaterialResponse const& rxMaterial, bool bLightmap, bool bSway, bool bDecal);
};

class Tolva_RUVO_Instance
{
public:
    static constexpr uint32_t kuVertexBytes = 22;
    static constexpr uint32_t kuIndexBytes = 2;
    static constexpr uint32_t kuVertexBufferBytes = 108003328;
    static constexpr uint32_t kuIndexBufferBytes = 31457280;
    static constexpr uint32_t kuStreamEntryBytes = 128;
    static constexpr uint32_t kuStreamSlackBytes = 256000;
    static constexpr uint32_t kuCSMEntryBytes = 256;
    static constexpr uint32_t kuDynamicBufferBytes = 387072;
    // Dynamic slots the particle update writes and the draws may use; the
    // buffer holds kuDynamicBufferBytes / 128 = 3,024 entries.
    static constexpr uint32_t kuDynamicSlots = 1024;
    static constexpr uint8_t kuSubResourceType = 12;
    static constexpr uint32_t kuPrepassRenderOrder = 8;
    static constexpr uint32_t kuPrepassGPUProfile = 5;
    static constexpr uint32_t kuRenderTaskProfile = 11;
    static constexpr uint32_t kuOpaquePipelineHash = 0x5A011458u;
    static constexpr uint32_t kuFoliagePrepassPipelineHash = 0x4D66E7D8u;
    static constexpr uint32_t kauDecalPipelineHashes[4] = {0x1CE46AF9u, 0x4E4FA06Du, 0xA85AA080u, 0x5BE1D934u};
    static constexpr uint32_t kuShadowPipelineHash = 0xB3605251u;
    static constexpr uint32_t kuShadowAlphaTestPipelineHash = 0x6C1F9877u;
    static constexpr uint32_t kuSingleShadowAlphaPipelineHash = 0x085AFEFEu;
    static constexpr uint32_t kuSingleShadowNoAlphaPipelineHash = 0x119579DDu;
    static constexpr char const* kszPrepassListName = "Instance Foliage Prepass";

    // Life cycle.
    static void Initialise();
    static void PostLoadInitialise();
    static void Reset();
    static void Shutdown();

    // The frame's instance stream (frame number mod 3), mapped for writing,
    // and in ruEntries how many 128-byte entries it holds. Without device
    // streams: host memory of the front end's capacity, which nothing draws.
    static void* MapInstanceStream(uint32_t& ruEntries);
    // The frame's cascade stream and how many 64-byte entries it holds;
    // without device streams, host memory of the same size, which nothing
    // draws (null with 0 when no instance can be in a cascade).
    static void* MapCSMInstanceStream(uint32_t& ruEntries);

    // The render stage: the material-sorted draw list into the two instance
    // children of the geometry-buffer pass (and the foliage pre-pass), the
    // decal levels of detail into its instance-decal child, or only the
    // pre-pass's depth and stencil clear.
    static void RenderNormal(Tolva_Instance_MeshRenderInfo const* pxList, uint32_t uCount);
    static void RenderNormalThread(uint32_t uRun);
    static void RenderDecals(Tolva_Instance_TemplateLOD const* const* ppxList, uint32_t uCount);
    static void RenderClear();

    // Dynamic instances (particle meshes): the frame's dynamic buffer mapped
    // for an update, one run of particles written from a slot, and draws of
    // a dynamic template over written slots.
    struct DynamicParticle
    {
        float m_afRotation[3][3]; // rows
        float m_afPosition[3];
    };
    static void* BeginDynamicUpdate();
    // Nothing for an empty run or one that would pass slot 1,023. The
    // lighting rows are the effect's spherical harmonics, constant first.
    static void WriteDynamicInstances(uint32_t uFirstSlot, DynamicParticle const* pxParticles, uint32_t uCount,
                                      float const (&rafLighting)[3][4]);
    static void EndDynamicUpdate();
    static void BeginRenderDynamic();
    // Nothing outside a dynamic begin, for a missing template or a range
    // that would pass slot 1,023.
    static void RenderDynamic(uint32_t uDynamicTemplate, uint32_t uFirst, uint32_t uCount);
    static void EndRenderDynamic();

    // State, for the passes and tests.
    static mtl::Buffer* GetVertexBuffer();
    static mtl::Buffer* GetIndexBuffer();
    static uint32_t GetLoadedVertexCount();
    static uint32_t GetLoadedIndexCount();
    static mtl::Buffer* GetInstanceStream(uint32_t uFrame);
    static mtl::Buffer* GetCSMInstanceStream(uint32_t uFrame);
    static mtl::Buffer* GetDynamicBuffer(uint32_t uFrame);
    static uint32_t GetDynamicEntriesWritten();
    static mtl::ImmutableConstantBuffer_Base const* GetMeshConstants(uint32_t uPacket);
    static mtl::ImmutableConstantBuffer_Base const* GetDynamicMeshConstants(uint32_t uPacket);
    static Tolva_MaterialResponse const* GetPacketMaterial(uint32_t uPacket);
    static mtl::Pipeline* GetOpaquePipeline(uint32_t uEntry);
    static mtl::Pipeline* GetDecalPipeline(uint32_t uEntry);
    static mtl::Pipeline* GetFoliagePrepassPipeline(uint32_t uEntry);
    static int GetFoliagePrepassDepthStencilOverride();
    // The pre-pass buffer the last render stage recorded (null before one).
    static mtl::CommandBuffer* GetCurrentPrepassBuffer();
    // The shadow pipelines: cascade entries 0-7 (cascade + 4 with sway) of
    // the plain or alpha-tested table, single-instance entries 0-1 (sway).
    static mtl::Pipeline* GetShadowPipeline(bool bAlphaTest, uint32_t uEntry);
    static mtl::Pipeline* GetSingleInstanceShadowPipeline(bool bAlphaTest, uint32_t uEntry);
    // Whether a static packet's draws stay inside the loaded geometry.
    static bool IsPacketDrawable(uint32_t uPacket);
};
