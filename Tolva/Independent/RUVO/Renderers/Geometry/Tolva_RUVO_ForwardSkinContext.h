#pragma once
// Tolva_RUVO_ForwardSkinContext: records the transparent strips of skinned
// animations with forward lighting into a command buffer of its own that
// draws into the HDR lighting target, and submits it with its render order.
//
// Life cycle: Initialise (render order, pipelines, a ring of three command
// buffers) ... Shutdown. Each recording runs Begin ... End; in between, per
// animation, the instanced skin renderer clears the strip list, adds the
// animation's transparent strips (at most kuMaxStrips, further ones are
// dropped) and calls RenderTransparentStrips. A context that was never
// begun ends without doing anything. When some strip of the recording
// refracts, End first copies the HDR colour into the refraction texture.
//
// Threads: Initialise, Shutdown, Begin and End on the main thread; the strip
// list and RenderTransparentStrips on the task that records the frame's
// skins, while the main thread leaves the context alone. Only the ring's
// counter is atomic.
#include <cstdint>

namespace mtl
{
class CommandBuffer;
class CommandBufferRing;
class Pipeline;
}  // namespace mtl
class Tolva_Animation;
class Tolva_RUVO_Skin;
class Tolva_SphericalHarmonics_Order2_RGB;
struct Tolva_RUVO_Skin_Strip;
struct Tolva_MaterialResponse;

class Tolva_RUVO_ForwardSkinContext
{
public:
    using Material = Tolva_MaterialResponse const*;
    static constexpr uint32_t kuMaxStrips = 64;
    static constexpr uint32_t kuRenderOrderTransparent = 34;
    static constexpr uint32_t kuRenderOrderSkybox = 17;
    static constexpr uint32_t kuGPUProfileIndex = 16;
    // Pipeline columns.
    enum Column : uint32_t
    {
        kuColumnOther = 0,   // any mode A but 1 and 2
        kuColumnModeA1 = 1,
        kuColumnModeA2 = 2,
        kuColumnPrePass = 3,
        kuColumnRefraction = 4,
        kuNumColumns = 5,
    };
    // Where the forward table's cube map binds (after the depth view, fog
    // and refraction textures from index 17 on).
    static constexpr uint32_t kuCubemapTextureIndex = 20;
    static constexpr uint32_t kuNumRows = 2;   // not tessellated, tessellated
    // Name hashes of the columns' pipelines (offset 0 each).
    static constexpr uint32_t kauPipelineHashes[kuNumColumns] = {0x5CB52265u, 0x52E10908u, 0x489848B4u, 0xC31ADC2Bu,
                                                                  0x77144979u};

    struct StripEntry
    {
        Tolva_RUVO_Skin const* m_pxSkin = nullptr;
        Tolva_RUVO_Skin_Strip const* m_pxStrip = nullptr;
        Material m_pxMaterial = nullptr;
        Material m_pxSecondMaterial = nullptr;
    };

    Tolva_RUVO_ForwardSkinContext() = default;
    ~Tolva_RUVO_ForwardSkinContext();
    Tolva_RUVO_ForwardSkinContext(Tolva_RUVO_ForwardSkinContext const&) = delete;
    Tolva_RUVO_ForwardSkinContext& operator=(Tolva_RUVO_ForwardSkinContext const&) = delete;

    // Stores the render order, fills the untessellated pipeline row and
    // creates the command buffer ring (without a device: none, and Begin
    // records nothing). The bool (tessellation support) is not used.
    void Initialise(uint32_t uRenderOrder, bool bTessellationSupported);
    // Frees the ring and forgets every pipeline and the recording.
    void Shutdown();

    // Takes the next command buffer of the ring and opens its recording under
    // the marker: the HDR lighting target without clears, the identity
    // dynamic material constants, the forward table in its plain form
    // without a cube map, and the viewport state of the render order.
    void Begin(char const* szMarker);
    // Without a current buffer nothing; else sets the G-buffer objects
    // viewport state, ends the recording, copies the HDR colour into the
    // refraction texture when this recording drew a refracting strip, and
    // submits the buffer.
    void End();

    // The strip list of the animation being drawn.
    void ClearStrips() { m_uStripCount = 0; }
    // False (and nothing kept) once kuMaxStrips entries are held.
    bool AddStrip(Tolva_RUVO_Skin const* pxSkin, Tolva_RUVO_Skin_Strip const* pxStrip, Material pxMaterial,
                  Material pxSecondMaterial);
    uint32_t GetStripCount() const { return m_uStripCount; }
    StripEntry const& GetStrip(uint32_t uIndex) const { return m_axStrips[uIndex]; }

    // Draws the listed strips of the animation: the depth pre-pass of the
    // strips whose material asks for one, then every strip in list order.
    void RenderTransparentStrips(Tolva_Animation const* pxAnimation, bool bTessellate,
                                 Tolva_SphericalHarmonics_Order2_RGB const& rxStaticSH,
                                 Tolva_SphericalHarmonics_Order2_RGB const& rxDynamicSH);
    // Binds the forward lighting table (depth view in the refraction form,
    // frame constants, fog, refraction texture, the cube-map array texture
    // of the index) at group (1, 0).
    static void BindForwardTableConstants(mtl::CommandBuffer& rxBuffer, bool bRefraction, int32_t iCubemapIndex);

    // State (tests and the instanced renderer).
    uint32_t GetRenderOrder() const { return m_uRenderOrder; }
    mtl::CommandBuffer* GetCurrentCommandBuffer() const { return m_pxCurrentCommandBuffer; }
    mtl::CommandBufferRing* GetCommandBuffers() const { return m_pxCommandBuffers; }
    mtl::Pipeline* GetPipeline(uint32_t uRow, uint32_t uColumn) const
    {
        return uRow < kuNumRows && uColumn < kuNumColumns ? m_apxPipelines[uRow][uColumn] : nullptr;
    }
    bool GetRefractionConstantsBound() const { return m_bRefractionConstantsBound; }
    bool GetRefractionRequested() const { return m_bRefractionRequested; }
    bool GetHasDrawn() const { return m_bHasDrawn; }
    int32_t GetCurrentCubemapIndex() const { return m_iCurrentCubemapIndex; }
    // The cube-map index the forward table was last bound with.
    int32_t GetBoundCubemapIndex() const { return m_iBoundCubemapIndex; }

private:
    friend class Tolva_RUVO_ForwardSkinContextTestAccess;
    // Binds the skin record's geometry and unpack constants when it differs
    // from the current one.
    void BindSkin(Tolva_RUVO_Skin const* pxSkin);
    void SetPipeline(mtl::Pipeline* pxPipeline);
    // Binds the forward table in that form with the current cube-map index.
    void BindTable(bool bRefraction);

    StripEntry m_axStrips[kuMaxStrips];
    uint32_t m_uStripCount = 0;
    mtl::CommandBufferRing* m_pxCommandBuffers = nullptr;
    mtl::CommandBuffer* m_pxCurrentCommandBuffer = nullptr;
    Tolva_RUVO_Skin const* m_pxCurrentSkin = nullptr;
    Material m_pxCurrentMaterial = nullptr;
    Material m_pxCurrentSecondMaterial = nullptr;
    mtl::Pipeline* m_pxCurrentPipeline = nullptr;
    mtl::Pipeline* m_apxPipelines[kuNumRows][kuNumColumns] = {};
    bool m_bRefractionConstantsBound = false;
    bool m_bRefractionRequested = false;
    bool m_bHasDrawn = false;
    int32_t m_iCurrentCubemapIndex = -1;
    int32_t m_iBoundCubemapIndex = -1;
    uint32_t m_uRenderOrder = kuRenderOrderTransparent;
};
