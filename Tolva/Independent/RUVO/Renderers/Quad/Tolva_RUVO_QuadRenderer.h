#pragma once
// Tolva_RUVO_QuadRenderer: draws every screen-space quad of the 2D layer
// (overlay quads, progress fans, debug quads, glyph quads). Quads go, in the
// order they are added, into one dynamic vertex buffer a frame (clip-space
// x and y, u, v, a packed colour per corner: 20 bytes a vertex, 80 a quad;
// at most 4,096 quads a frame, later ones dropped). Consecutive quads that
// share texture, translucency mode and radial-clip tag form a batch (512
// batch records); a brightness quad is always a batch of its own. Flush
// records the batches into the command buffer of the current render order
// (66 orders; one buffer per order a frame, opened on the screen target, or
// on "g_xGUIRenderTarget" for order 3), and EndFrame flushes and submits
// every order's buffer. Nothing is sorted: layering is call order.
//
//   xQuad.SetRectXY(0, 0, 64, 64);
//   xQuad.Render(true);                    // -> Render(xQuad)
//   Tolva_Render::FlushDisplay();          // -> Flush()
//   ...
//   Tolva_Render::EndFrame(true);          // -> EndFrame()
//
// Without a device (tests, tools) the vertices go to host memory and
// nothing is recorded. The recording half lives with the platform
// (Tolva/Apple/Rendering/Tolva_Apple_QuadRenderer.cpp).
//
// Threads: main (render) thread only.
#include <cstdint>

#include "Tolva/Independent/Rendering/Tolva_Platform_Font_Settings.h"

class Tolva_Overlay_Quad;
namespace mtl
{
class CommandBuffer;
}

// One batch: a run of quads drawn with one render state.
struct Tolva_RUVO_QuadBufferDesc
{
    static constexpr int32_t kiDistanceFieldTexture = -2;
    static constexpr int32_t kiVideoTexture = -3;
    // An empty record matches no quad (mode 10, tag 22), so the first quad
    // after a reset always starts a batch.
    int32_t m_iTextureIndex = kiDistanceFieldTexture;
    bool m_bBrightness = false;
    uint32_t m_uQuadCount = 0;
    uint32_t m_uFirstQuad = 0;
    int32_t m_iTranslucencyMode = 10;
    int32_t m_iRadialClipTag = 22;
    Tolva_Platform_Font_DistanceFieldSettings m_xDistanceField;

    // Maps the frame's vertex buffer if needed; the batch starts at the
    // current buffer position with the argument's state (quad count kept).
    void Start(Tolva_Overlay_Quad const& rxQuad);
    void Start(int32_t iTextureIndex, uint32_t uTranslucencyMode);
    void Start(Tolva_Platform_Font_DistanceFieldSettings const& rxMethod, uint32_t uTranslucencyMode);
    void Add(uint32_t uCount);
    // Back to the empty record (the distance-field copy is left: only a
    // distance-field start reads it, and that start writes it).
    void Empty()
    {
        m_iTextureIndex = kiDistanceFieldTexture;
        m_bBrightness = false;
        m_uQuadCount = 0;
        m_uFirstQuad = 0;
        m_iTranslucencyMode = 10;
        m_iRadialClipTag = 22;
    }
    // Pipeline, texture and constants of the batch (the platform's half).
    void SetRenderState(mtl::CommandBuffer* pxBuffer, bool bBrightness) const;
    // Its radial-clip slot (0 to 3), or -1 when not clipped.
    int32_t GetRadialClipSlot() const
    {
        return m_iRadialClipTag >= 10 && m_iRadialClipTag <= 13 ? m_iRadialClipTag - 10 : -1;
    }
};

class Tolva_RUVO_QuadRenderer
{
public:
    static constexpr uint32_t kuMaxQuadsPerFrame = 4096;
    static constexpr uint32_t kuMaxBatches = 512;
    static constexpr uint32_t kuRenderOrders = 66;
    static constexpr uint32_t kuGUIRenderOrder = 3;
    static constexpr uint32_t kuInitialRenderOrder = 61;
    static constexpr uint32_t kuPipelineCount = 25;
    // The pipelines' names in the renderer data file: no texture, texture,
    // distance field (each plain, then four blend modes), then the first two
    // sets again with radial clipping; and the brightness quad's.
    static constexpr char const* kaszPipelineNames[kuPipelineCount] = {
        "QuadPipe_NN",          "QuadPipe_NBNormal",       "QuadPipe_NBInvColour", "QuadPipe_NBColour",
        "QuadPipe_NBGlowing",   "QuadPipe_TN",             "QuadPipe_TBNormal",    "QuadPipe_TBInvColour",
        "QuadPipe_TBColour",    "QuadPipe_TBGlowing",      "QuadPipe_DN",          "QuadPipe_DBNormal",
        "QuadPipe_DBInvColour", "QuadPipe_DBColour",       "QuadPipe_DBGlowing",   "QuadPipe_NN_RC",
        "QuadPipe_NBNormal_RC", "QuadPipe_NBInvColour_RC", "QuadPipe_NBColour_RC", "QuadPipe_NBGlowing_RC",
        "QuadPipe_TN_RC",       "QuadPipe_TBNormal_RC",    "QuadPipe_TBInvColour_RC", "QuadPipe_TBColour_RC",
        "QuadPipe_TBGlowing_RC"};
    static constexpr char const* kszBrightnessPipelineName = "QuadPipe_BRIGHTNESS_HACK";
    static constexpr uint32_t kuGPUProfileIndex = 43;

    struct Vertex
    {
        float m_fX;          // clip space: 2 px / width - 1
        float m_fY;          // clip space: 1 - 2 py / height
        float m_fU;
        float m_fV;
        uint32_t m_uColour;  // 0xAARRGGBB
    };
    static constexpr uint32_t kuQuadBytes = 4 * sizeof(Vertex);

    // Life cycle (the platform's half): buffers and pipelines.
    static void Initialise();
    static void Shutdown();

    // Adds one overlay quad; false when it is dropped (4,096 quads this
    // frame, or a viewport with no area to place it in).
    static bool Render(Tolva_Overlay_Quad const& rxQuad);
    // Text batches: a plain glyph texture, or distance-field glyphs.
    static void BeginBatch(int32_t iTextureIndex, uint32_t uTranslucencyMode);
    static void BeginBatch(Tolva_Platform_Font_DistanceFieldSettings const& rxMethod, uint32_t uTranslucencyMode);
    // Appends uCount ready-made quads (80 bytes each, already in the vertex
    // format) to the current batch; false, adding nothing, when they would
    // not all fit in this frame.
    static bool AddVertices(void const* pQuads, uint32_t uCount);
    static void EndBatch();
    // Records the batches into the current order's command buffer and
    // empties them; the buffer position stays.
    static void Flush();
    // Flushes, submits every order's command buffer, and starts the next
    // frame's buffer (position 0, order offset 0; the order stays).
    static void EndFrame();
    // Saves the current order (one level) and makes this one current. An
    // order past 65, or a second save while one is held, is refused with a
    // console line (false, nothing changes).
    static bool SetCurrentOrder(uint32_t uOrder, uint32_t uOffset);
    // Hands back the current order and offset, then restores the saved ones.
    static void ResetCurrentOrder(uint32_t& ruOrder, uint32_t& ruOffset);

    // State.
    static uint32_t GetVertexBufferPosition() { return s_uVertexBufferPosition; }
    static uint32_t GetCurrentBatch() { return s_uCurrentBatch; }
    static Tolva_RUVO_QuadBufferDesc const& GetBatch(uint32_t uIndex) { return s_axBatches[uIndex % kuMaxBatches]; }
    static uint32_t GetCurrentOrder() { return s_uCurrentOrder; }
    static uint32_t GetCurrentOrderOffset() { return s_uCurrentOrderOffset; }
    // This frame's vertices (null until the first batch of the frame starts).
    static Vertex const* GetVertices() { return s_pxMappedVertexBuffer; }
    static bool IsMapped() { return s_pxMappedVertexBuffer != nullptr; }

    // Tests: the quads of this frame in their pixel form, kept while capture
    // is on (EndFrame empties the list).
    struct Quad
    {
        float m_afX[4];
        float m_afY[4];
        float m_afU[4];
        float m_afV[4];
        uint32_t m_auColour[4];
        int m_iTextureIndex;
        int m_iTranslucencyMode;
        int m_iRadialClipTag;
        bool m_bBrightness;
    };
    static uint32_t GetQuadCount() { return s_uVertexBufferPosition; }
    // Null past the captured quads.
    static Quad const* GetQuad(uint32_t uIndex);
    static void Test_SetCapture(bool bOn);
    // Batches, position, orders and mapping back to their start.
    static void Test_Reset();

    // The platform's half.
    // This frame's copy of the vertex buffer (null without a device).
    static void* Platform_MapVertexBuffer();
    // Records batches 0 .. uLastBatch into the command buffer of the order.
    static void Platform_RecordBatches(uint32_t uOrder, Tolva_RUVO_QuadBufferDesc const* pxBatches,
                                       uint32_t uLastBatch);
    // Submits every order's command buffer; clears the radial-clip flags.
    static void Platform_SubmitFrame();

private:
    friend struct Tolva_RUVO_QuadBufferDesc;
    static bool EnsureMapped();
    // Render's long way (viewport, scale, a new batch), and the vertex
    // writes both ways end with.
    [[gnu::noinline]] static bool RenderWithNewState(Tolva_Overlay_Quad const& rxQuad);
    static bool WriteQuad(Tolva_Overlay_Quad const& rxQuad, Tolva_RUVO_QuadBufferDesc& rxBatch);
    // The next batch record for a new batch: the current one when empty, the
    // next record, or, with all 512 records used, record 0 after a flush.
    static Tolva_RUVO_QuadBufferDesc& OpenBatch();

    static inline Vertex* s_pxMappedVertexBuffer = nullptr;
    static inline uint32_t s_uVertexBufferPosition = 0;
    static inline Tolva_RUVO_QuadBufferDesc s_axBatches[kuMaxBatches] = {};
    static inline uint32_t s_uCurrentBatch = 0;
    static inline uint32_t s_uCurrentOrder = kuInitialRenderOrder;
    static inline uint32_t s_uCurrentOrderOffset = 0;
    static inline uint32_t s_uSavedOrder = kuInitialRenderOrder;
    static inline uint32_t s_uSavedOrderOffset = 0;
    static inline bool s_bOrderSaved = false;
    static inline bool s_bCapture = false;
};
