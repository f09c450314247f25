#pragma once
// Tolva_PFX_RenderData: the particle geometry of one frame. Every source and
// trail writes its camera-facing quads into one shared mapped vertex buffer
// of 65,536 vertices; a writer reserves its range with one atomic step and
// owns it. A source drawn for several cameras holds one set of quads per
// camera, one after another in its range, and each camera draws its own set.
//
// The front end's colour, blur and trail-generation hooks are optional: left
// unset, a particle keeps its own colour and is drawn rotated by its angle,
// and a trail writes its elements through the trail element maths.
//
// Threads: Map / Unmap / Reset on the main thread outside the update;
// Reserve, PrepareSourceQuads and the trail adapter from any worker while the
// buffer is mapped; the pure helpers anywhere.
#include <cstdint>

#include "Tolva/Independent/Core/Tolva_Vector.h"

// One vertex, 36 bytes; halves are IEEE binary16.
struct Tolva_PFX_Vertex
{
    float m_afPosition[3];
    uint16_t m_ausColour[4];
    uint16_t m_ausTexCoord0[2];
    uint16_t m_ausTexCoord1[2];
    uint16_t m_usSoftRange;
    uint16_t m_ausAlphaRamp[2];
    uint16_t m_usCrossfade;
};
static_assert(sizeof(Tolva_PFX_Vertex) == 36, "particle vertices are 36 bytes");

// One live particle as the update leaves it.
struct Tolva_PFX_Particle
{
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xVelocity;
    float m_afColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_afSize[2] = {1.0f, 1.0f};
    float m_fAngle = 0.0f;
    // Texture rectangles (u0, v0, u1, v1) of the current and next frame.
    float m_aafFrameRect[2][4] = {{0.0f, 0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}};
    float m_fCrossfade = 0.0f;
    float m_afAlphaRamp[2] = {1.0f, 0.0f};
    // 0 at birth, 1 at death.
    float m_fAge = 0.0f;
    // Drawn once at birth in [0, 1): every per-particle variation comes from it.
    float m_fRandom = 0.0f;
};

// What only some sources keep of a particle, in a parallel array.
struct Tolva_PFX_Particle_Extended
{
    // Collisions with the effect's plane; stops at 255.
    uint8_t m_ucBounces = 0;
    // Which of the particle template's skins it shows.
    uint8_t m_ucLocalSkinIndex = 0;
};

// A camera as the particle writers see it.
struct Tolva_PFX_CameraView
{
    Tolva_Vector_3 m_xPosition;
    Tolva_Vector_3 m_xRight{1.0f, 0.0f, 0.0f};
    Tolva_Vector_3 m_xUp{0.0f, 1.0f, 0.0f};
    float m_fZoomScale = 1.0f;
    float m_fLODMultiplier = 1.0f;
    bool m_bActive = false;
};

// One source's quads: what the update hands over, and where they went.
struct Tolva_PFX_SourceQuads
{
    Tolva_PFX_Particle const* m_pxParticles = nullptr;
    uint32_t m_uNumParticles = 0;
    bool m_bHasTemplate = false;
    uint32_t m_uTemplateFlags = 0;
    float m_fSoftFactor = 0.0f;
    float m_fScale = 1.0f;
    uint32_t m_uCameraMask = 0; // one bit per camera
    float m_afLightingColour[3] = {1.0f, 1.0f, 1.0f};
    bool m_bEffectSpace = false;

    // Written by PrepareSourceQuads: the first vertex of the range (-1 when
    // nothing was reserved) and the cameras that have a set in it, in order.
    int m_iFirstVertex = -1;
    uint32_t m_uCameraSets = 0;

    // The first vertex of the camera's set; -1 when it has none.
    int GetFirstVertex(uint32_t uCamera) const;
};

// One trail element: two vertices across the trail.
struct Tolva_PFX_TrailElement
{
    Tolva_Vector_3 m_axPositions[2];
    float m_afColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // Per vertex: (u, v) in the current frame and in the next.
    float m_aafTexCoord0[2][2] = {};
    float m_aafTexCoord1[2][2] = {};
    float m_fCrossfade = 0.0f;
};

// One source's draw: its quads, the template's look and the effect's light.
struct Tolva_PFX_ParticleDraw
{
    bool m_bHasTemplate = false;
    uint32_t m_uNumParticles = 0;
    int m_iFirstVertex = -1;
    bool m_bVariant = false; // render flag bit 9
    uint32_t m_uTranslucencyMode = 0;
    int m_iTextureIndex = -1;
    uint32_t m_uFlagsNumber = 0;
    bool m_bLit = false;
    float m_afLightingColour[3] = {};
    float m_afLightingColourNoSun[3] = {};
};

// One trail's draw.
struct Tolva_PFX_TrailDraw
{
    bool m_bHasTemplate = false;
    int m_iFirstVertex = -1;
    uint32_t m_uNumElements = 0;
    bool m_bVariant = false;
    uint32_t m_uTranslucencyMode = 0;
    int m_iTextureIndex = -1;
};

class Tolva_RUVO_PFX_Trail;
class Tolva_PFX_Trail;
struct Tolva_PFX_Trail_Template;
struct Tolva_RUVO_ViewportState;

// The front end's hooks (null: neutral).
struct Tolva_PFX_RenderHooks
{
    // May change a particle's colour (source, particle number, colour).
    void (*m_pfnColourOverride)(Tolva_PFX_SourceQuads const& rxSource, uint32_t uParticle, float afColour[4]) = nullptr;
    // The lit colour of a particle for a camera.
    void (*m_pfnCalculateColour)(Tolva_PFX_SourceQuads const& rxSource, Tolva_PFX_CameraView const& rxCamera,
                                 float afColour[4]) = nullptr;
    // Corners of a particle stretched along its motion (template flag bit 1).
    void (*m_pfnBlurredCorners)(Tolva_PFX_Particle const& rxParticle, Tolva_PFX_CameraView const& rxCamera,
                                float const afSize[2], Tolva_Vector_3 axCorners[4]) = nullptr;
    // Runs a trail's generation through the adapter's callbacks.
    void (*m_pfnGenerateTrail)(void* pTrail, Tolva_RUVO_PFX_Trail& rxAdapter) = nullptr;
};

class Tolva_PFX_RenderData
{
public:
    static constexpr uint32_t kuMaxVertices = 65536;
    static constexpr uint32_t kuMaxQuads = kuMaxVertices / 4;
    static constexpr uint32_t kuMaxCameras = 8;

    // Opens the frame's writing into pxStart (kuMaxVertices vertices) with
    // the count at 0; Unmap ends it (no write pointer, count 0).
    static void Map(Tolva_PFX_Vertex* pxStart);
    static void Unmap();
    static void Reset() { Unmap(); }
    static bool GetBuffersLocked();
    static Tolva_PFX_Vertex* GetVertexWriteBuffer();
    static uint32_t GetCurrentVertex();

    // Reserves n vertices while mapped; the first one's index, or -1 when
    // unmapped, n is 0 or they do not fit (the count is then unchanged).
    static int Reserve(uint32_t uCount);

    // Writes a source's quads, one set per active camera of its mask, and
    // records where (see Tolva_PFX_SourceQuads). Nothing for no particles or
    // no template.
    static void PrepareSourceQuads(Tolva_PFX_SourceQuads& rxSource, Tolva_PFX_CameraView const* axCameras,
                                   uint32_t uNumCameras);

    // Quad q: (4q+2, 4q+1, 4q) and (4q+3, 4q+2, 4q); puIndices holds 6 x kuMaxQuads.
    static void BuildQuadIndices(uint16_t* pusIndices);

    // The class (0 to 5) of a texture translucency mode.
    static uint32_t GetTranslucencyClass(uint32_t uMode);
    // The flags-buffer number of a particle draw.
    static uint32_t GetFlagsNumber(bool bTextureFlag, float fSoftFactor, bool bSkyObjects, uint32_t uTemplateFlags);

    // Render types, and the pipeline sets chosen by pipeline variant x 6 +
    // translucency class (heat haze: variant x 2 + 1 for trails).
    enum RenderType : uint32_t
    {
        kuWorld = 0,
        kuHUD = 1,
        kuSkyObjects = 2,
    };
    enum PipelineSet : uint32_t
    {
        kuWorldPipelines = 0,
        kuHUDPipelines = 1,
        kuTrailPipelines = 2,
    };
    static uint32_t GetPipelineIndex(bool bVariant, uint32_t uTranslucencyMode);
    static uint32_t GetPipelineHash(PipelineSet eSet, uint32_t uIndex);
    static uint32_t GetHeatHazePipelineHash(bool bVariant, bool bTrail);
    // Render order and GPU profile of a pass.
    static uint32_t GetRenderOrder(uint32_t uRenderType, bool bHeatHaze);
    static uint32_t GetGPUProfile(bool bHeatHaze) { return bHeatHaze ? 28u : 27u; }
    // Whether a draw has quads to show: a template, something to draw and a
    // first vertex inside the buffer.
    static bool IsDrawable(bool bHasTemplate, uint32_t uCount, int iFirstVertex);

    // The sky-object viewport of a resolution scale: at (0, 0), width and
    // height truncate(scale x truncate(largest target x render scale)), depth
    // 0.999 to 1.0, and a scissor of the same size.
    static void MakeSkyObjectViewport(float fScaleWidth, float fScaleHeight, uint32_t uMaxWidth, uint32_t uMaxHeight,
                                      float fRenderScale, Tolva_RUVO_ViewportState& rxOut);

    static void SetHooks(Tolva_PFX_RenderHooks const& rxHooks);
    static Tolva_PFX_RenderHooks const& GetHooks();
};

struct Tolva_PFX_TextureFrame;

// The texture frames of a trail at an age (the age they were found for;
// not a number until found).
struct Tolva_PFX_TrailFrames
{
    Tolva_PFX_TextureFrame const* m_pxFirst = nullptr;
    Tolva_PFX_TextureFrame const* m_pxSecond = nullptr;
    float m_fCrossfade = 0.0f;
    float m_fAge = __builtin_nanf("");

    // The template texture's frames at the trail's age b.
    void Find(Tolva_PFX_Trail_Template const& rxTemplate, float b);
    // (u, v) of an element's two vertices in both frames: u runs from the
    // frame's left edge (a = 0) to its right (a = 1) and scrolls with b.
    void Fill(float aafA[2][2], float aafB[2][2], float a, float b, Tolva_PFX_Trail_Template const& rxTemplate) const;
};

// The adapter a trail's generation writes through: the trail's template,
// the lighting colour and the trail's alpha (the fade). The front end's
// generation hook, when set, runs the trail through the two callbacks;
// without it a trail given by SetTrail runs its own PrepareRenderData.
class Tolva_RUVO_PFX_Trail
{
public:
    Tolva_RUVO_PFX_Trail(float const afColour[4], float fFade, Tolva_PFX_Trail_Template const* pxTemplate = nullptr);

    // Reserves the vertices; the first one, null when they do not fit.
    static Tolva_PFX_Vertex* AllocateVertices_Callback(Tolva_RUVO_PFX_Trail& rxAdapter, uint32_t uCount);
    // One element's two vertices from the element maths: colour at the
    // element parameter a and the trail's age b (times the lighting colour
    // for a lit template), texture coordinates, and the positions across the
    // side vector (or facing the camera). Nothing without a template.
    static void AddTrailVertices_Callback(Tolva_RUVO_PFX_Trail& rxAdapter, Tolva_Vector_3 const& rxPosition,
                                          Tolva_Vector_3 const& rxSide, float a, float b);

    // Writes the element's two vertices inside the reservation; false (and
    // nothing written) once it is full or when there is none.
    bool AddTrailVertices(Tolva_PFX_TrailElement const& rxElement);

    // The trail the default generation runs, the cameras it is drawn for and
    // the effect's render type.
    void SetTrail(Tolva_PFX_Trail const* pxTrail, uint32_t uCameraMask, uint32_t uRenderType)
    {
        m_pxTrail = pxTrail;
        m_uCameraMask = uCameraMask;
        m_uRenderType = uRenderType;
    }
    // Runs the generation over pTrail; the first vertex (or -1) and the
    // elements written.
    void PrepareRenderData(void* pTrail);
    int GetFirstVertex() const;
    uint32_t GetNumElements() const { return m_uNumElements; }
    Tolva_Vector_3 const& GetPreviousPosition() const { return m_xPreviousPosition; }
    Tolva_Vector_3 const& GetCameraPosition() const { return m_xCameraPosition; }

private:
    Tolva_PFX_Vertex* m_pxStart = nullptr;
    Tolva_PFX_Vertex* m_pxWrite = nullptr;
    Tolva_PFX_Vertex* m_pxEnd = nullptr;
    Tolva_Vector_3 m_xPreviousPosition;
    Tolva_Vector_3 m_xCameraPosition;
    float m_afColour[4];
    float m_fFade;
    uint32_t m_uNumElements = 0;
    Tolva_PFX_Trail_Template const* m_pxTemplate = nullptr;
    Tolva_PFX_Trail const* m_pxTrail = nullptr;
    uint32_t m_uCameraMask = 0;
    uint32_t m_uRenderType = 0;
    Tolva_PFX_TrailFrames m_xFrames;
};
