#pragma once
// Tolva_RUVO_ProjectorLights: the projector lights' constants on this
// platform. Each visible projector is drawn as the unit cube, which the
// vertex shader stretches to the light's frustum (or custom volume) with
// VSConstants; the pixel shader lights the geometry buffer with PSConstants.
// Both layouts are read byte for byte by the shaders: keep the offsets.
//
// The deferred pass's projector hooks record one projector at a time into
// the geometry-buffer pass's projector child: BeginRender, Render per
// projector, EndRender. Outside the pass window there is no child and
// nothing is drawn.
//
// Threads: the fill functions only read the light and the current camera;
// Initialise, Shutdown and the render calls run on the lighting thread.
#include <cstdint>

class Tolva_AMatrix4x4;
class Tolva_Photon;
class Tolva_RenderPhotonData;

class Tolva_RUVO_ProjectorLights
{
public:
    struct VSConstants
    {
        float m_afRight[3];
        float m_fOne;
        float m_afUp[3];
        float m_fDepthStart;
        float m_afForward[3];
        float m_fDepthEnd;
        float m_afCentre[3];
        float m_fAspect;
        float m_afExtents[4];
    };
    struct PSConstants
    {
        float m_afProjectorMatrix[16]; // camera view space to projector texture
                                       // space, row-vector rows
        float m_afForward[3];
        float m_fZero;
        float m_afSecondTextureUV[4]; // u offset, minus v offset, u tiling, v tiling
        float m_afLightPosition[3];
        float m_fPad0;
        uint32_t m_uHasProjectedTexture;
        float m_afPad1[3];
        float m_afColour[3]; // colour times projector intensity
        float m_fPad2;
        float m_fDoubleFade;
        float m_afFalloff[4]; // scale, exponent, angular offset, angular scale
        float m_fNearDistance;
        float m_fInvDepthSpan; // 1 / (range - near), 0 when range <= near
        float m_fShadowStrength;
        uint32_t m_uHasSecondTexture;
        float m_afShadowRead[5];
        float m_fLightFactor; // 0 with LightFactorOff, else 1
        float m_fPad3;
    };

    // Pipeline role identifiers. The untextured and textured rows share one
    // per camera side; spot lights (FrustumFalloff) have their own.
    static constexpr uint32_t kuOutsidePipeline = 0x5A0C7E01u;
    static constexpr uint32_t kuStencilTestedPipeline = 0x5A0C7E02u;
    static constexpr uint32_t kuInsidePipeline = 0x5A0C7E03u;
    static constexpr uint32_t kuSpotOutsidePipeline = 0x5A0C7E11u;
    static constexpr uint32_t kuSpotStencilTestedPipeline = 0x5A0C7E12u;
    static constexpr uint32_t kuSpotInsidePipeline = 0x5A0C7E13u;
    static constexpr uint32_t kuStencilMarkPipeline = 0x5A0C7E20u;

    enum class Side : uint32_t
    {
        kOutside,
        kStencilTested,
        kInside,
    };
    struct PipelineChoice
    {
        uint32_t m_uRole;
        uint32_t m_uPermutation;
    };
    // The lighting pipeline for a light, its shadow state and camera side.
    static PipelineChoice ChoosePipeline(const Tolva_Photon& xLight, bool bShadowed, Side eSide);
    // Whether the camera counts as inside the light's volume: a custom
    // volume widened by the camera's near-plane radius, else the frustum
    // with a tolerance of 1.
    static bool IsCameraInside(const Tolva_Photon& xLight);

    // The unit cube's device buffers (made here, dropped by Shutdown).
    static void Initialise();
    static void Shutdown();
    static void BeginRender();
    // Draws one projector into the projector child; false when there is no
    // child (outside the pass window), no cube or no constant memory.
    static bool Render(const Tolva_RenderPhotonData& xRecord);
    static void EndRender();

    static void FillVSConstants(const Tolva_Photon& xLight, VSConstants& rxOut);
    static void FillPSConstants(const Tolva_Photon& xLight, float fShadowStrength, float fFade,
                                unsigned int uShadowResolution, PSConstants& rxOut);
    // Camera inverse view x light view x projection x texture bias. A light
    // whose range is at or below its near distance gets 0 for its depth
    // terms instead of dividing by its (empty) depth span.
    static void CalcProjectorMatrix(const Tolva_Photon& xLight, Tolva_AMatrix4x4& rxOut);
};

static_assert(sizeof(Tolva_RUVO_ProjectorLights::VSConstants) == 80, "vertex constants are 80 bytes");
static_assert(sizeof(Tolva_RUVO_ProjectorLights::PSConstants) == 208, "pixel constants are 208 bytes");
