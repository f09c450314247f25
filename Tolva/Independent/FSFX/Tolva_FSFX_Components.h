#pragma once
// Full-screen effect components: their parameters and the values their
// passes compute (constants, pipeline choices, the bloom pass plan, the
// motion-blur history rules). The device half draws with these.
//
// Every pass is one full-screen triangle submitted at render order 51 with
// GPU profile index 34, on the post-processing buffer pair.
//
// Each kind is also a Tolva_FSFX_Component: its record reader, writer,
// copy and blend live in Tolva_FSFX_ComponentKinds.cpp (record layouts
// there).
//
// Threads: main thread only (the frame's render step); records are read by
// the thread that loads archives.
#include <cstdint>

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/FSFX/Tolva_FSFX_Component.h"

namespace mtl
{
class Device;
}

class Tolva_FSFX_Components
{
public:
    static constexpr uint32_t kuRenderOrder = 51;
    static constexpr uint32_t kuGPUProfileIndex = 34;
    // Device half: pipelines and targets of the components drawn so far.
    static void Platform_Initialise();
    static void Platform_Reset();
    static void Platform_Shutdown();
};

// Depth of field.
class Tolva_FSFX_Component_Bokeh : public Tolva_FSFX_Component
{
public:
    Tolva_FSFX_Component_Bokeh() { m_iHeaderValue = -1; }
    Tolva_FSFX_Component* CreateCopy() const override;
    unsigned int GetType() const override { return TYPE_BOKEH; }
    bool Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion, unsigned int uSize) override;
    void Interpolate(Tolva_FSFX_Component const& rxA, Tolva_FSFX_Component const& rxB, float fT) override;
    unsigned int GetCurrentVersion() const override { return 2; }
    void SerializeBody(Tolva_Chunk_Stream& rxOut) const override;
    unsigned int GetNumTextures() const override { return 1; }
    int GetTextureIndex(unsigned int) const override;
    char const* GetTextureName(unsigned int) const override { return m_xTextureName.c_str(); }
    struct Params
    {
        float m_fBlurExponent = 0.4f;
        float m_fBlurRadius = 2.0f;
        float m_fKernelRotation = 0.0f; // degrees
        float m_fNearFocusStart = 0.0f;
        float m_fNearFocusEnd = 0.0f;
        float m_fFarFocusStart = 50.0f;
        float m_fFarFocusEnd = 65.0f;
        float m_fThreshold = 0.0f; // above 0.001: the alternative downsample
        int m_iLensTexture = -1;   // -1 or -2: none
        float m_afLensTransform[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        bool m_bLensAspectCorrection = false;
        bool m_bAlternativeApply = false;
    };
    static constexpr uint32_t kuPixelConstants = 17;

    // The pixel constants for a half-size target of fHalfWidth x
    // fHalfHeight at dynamic-resolution scale fScale; fFarClip is the
    // current camera's far clip distance.
    static void FillPixelConstants(Params const& rxParams, float fIntensity, float fHalfWidth, float fHalfHeight,
                                   float fScale, float fFarClip, float (&afOut)[kuPixelConstants]);
    static uint32_t DownsamplePipeline(Params const& rxParams) { return rxParams.m_fThreshold > 0.001f ? 1u : 0u; }
    static uint32_t ApplyPipeline(Params const& rxParams, bool bLensTexture)
    {
        return 6u + (rxParams.m_bAlternativeApply ? 1u : 0u) + (bLensTexture ? 2u : 0u);
    }
    // Pipeline slots 0 to 9 as (name hash, variant); 4 and 5 are not used.
    struct PipelineSlot
    {
        uint32_t m_uHash;
        uint32_t m_uVariant;
    };
    static constexpr uint32_t kuDownsampleHash = Tolva_GetHashID("FSFX_Bokeh_Downsample");
    static constexpr uint32_t kuBlur0Hash = Tolva_GetHashID("FSFX_Bokeh_BlurPass0");
    static constexpr uint32_t kuBlur1Hash = Tolva_GetHashID("FSFX_Bokeh_BlurPass1");
    static constexpr uint32_t kuApplyHash = Tolva_GetHashID("FSFX_Bokeh_Apply");
    static constexpr PipelineSlot kaxPipelines[10] = {
        {kuDownsampleHash, 0}, {kuDownsampleHash, 1}, {kuBlur0Hash, 0}, {kuBlur1Hash, 0}, {0, 0},
        {0, 0},                {kuApplyHash, 1},      {kuApplyHash, 0}, {kuApplyHash, 3}, {kuApplyHash, 2}};
    // Lens scale x (times fAspect with the aspect flag), scale y, offset x, offset y.
    static void FillVertexConstants(Params const& rxParams, float fAspect, float (&afOut)[4]);
    // Device bytes of the three half-size targets.
    static uint32_t CalculateRenderTargetMemoryUsage(mtl::Device const& rxDevice);
    Params m_xParams;
    unsigned int m_uIntegerValue = 1;
    bool m_bSecondFlag = true;
    bool m_bUseOverlay = false;
    Tolva_String m_xTextureName;
    void Platform_Render(float fIntensity, unsigned int uIndex) const override;
    // The four focus distances: near blur, near focus, far focus, far blur.
    void SetFocusDistances(float const* pfDistances);
};

class Tolva_FSFX_Component_SM30_Bloom : public Tolva_FSFX_Component
{
public:
    Tolva_FSFX_Component_SM30_Bloom() { m_iHeaderValue = -1; }
    Tolva_FSFX_Component* CreateCopy() const override;
    unsigned int GetType() const override { return TYPE_BLOOM; }
    bool Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion, unsigned int uSize) override;
    void Interpolate(Tolva_FSFX_Component const& rxA, Tolva_FSFX_Component const& rxB, float fT) override;
    unsigned int GetCurrentVersion() const override { return 2; }
    void SerializeBody(Tolva_Chunk_Stream& rxOut) const override;
    struct Params
    {
        float m_fP0 = 1.0f;
        float m_fP1 = 0.5f;
        float m_afP2To4[3] = {1.0f, 0.6f, 0.2f};
        float m_fP5 = 1.0f;
        int m_iBlurIterations = 1;
        int m_iBlurKernel = 2; // 1 to 3
        float m_fP6 = 1.0f;
        float m_fP7 = 0.3f;
    };
    static constexpr uint32_t kuMaxBlurPasses = 12;
    static constexpr uint32_t kuApplyPipeline = 7;
    struct BlurPass
    {
        uint32_t m_uPipeline;
        uint32_t m_uSource; // blur buffer read
        uint32_t m_uTarget; // blur buffer written
    };
    // The blur passes in drawing order (at most 12). A kernel index outside
    // 1 to 3 would name pipelines that are not blur passes: 2 is used.
    static uint32_t PlanBlurPasses(Params const& rxParams, BlurPass (&axOut)[kuMaxBlurPasses]);
    // 0 the bright pass, 1 to 3 horizontal and 4 to 6 vertical blurs, 7 the apply pass.
    static constexpr uint32_t kauPipelineHashes[8] = {
        Tolva_GetHashID("FSFX_AdvBloom_Render"), Tolva_GetHashID("FSFX_AdvBloom_BlurH1"),
        Tolva_GetHashID("FSFX_AdvBloom_BlurH2"), Tolva_GetHashID("FSFX_AdvBloom_BlurH3"),
        Tolva_GetHashID("FSFX_AdvBloom_BlurV1"), Tolva_GetHashID("FSFX_AdvBloom_BlurV2"),
        Tolva_GetHashID("FSFX_AdvBloom_BlurV3"), Tolva_GetHashID("FSFX_AdvBloom_Apply")};
    // Device bytes of the two quarter-size blur buffers.
    static uint32_t CalculateRenderTargetMemoryUsage(mtl::Device const& rxDevice);
    Params m_xParams;
    void Platform_Render(float fIntensity, unsigned int uIndex) const override;
};

class Tolva_FSFX_Component_ColourCorrection : public Tolva_FSFX_Component
{
public:
    Tolva_FSFX_Component_ColourCorrection() { m_iHeaderValue = -1; }
    Tolva_FSFX_Component* CreateCopy() const override;
    unsigned int GetType() const override { return TYPE_COLOUR_CORRECTION; }
    bool Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion, unsigned int uSize) override;
    void Interpolate(Tolva_FSFX_Component const& rxA, Tolva_FSFX_Component const& rxB, float fT) override;
    unsigned int GetCurrentVersion() const override { return 2; }
    void SerializeBody(Tolva_Chunk_Stream& rxOut) const override;
    bool ShouldInterpolateInInterpolatedTemplate(Tolva_FSFX_Component const& rxOther) const override;
    struct Params
    {
        uint32_t m_uTableHash = 0;
        float m_fStrength = 1.0f;
    };
    Tolva_String m_xTableName;
    static constexpr uint32_t kuIndexLimit = 2;
    static float Constant(Params const& rxParams, float fIntensity)
    {
        float const f = rxParams.m_fStrength * fIntensity;
        return f * f;
    }
    static uint32_t Pipeline(float fConstant) { return fConstant < 1.0f ? 1u : 0u; }
    static constexpr uint32_t kauPipelineHashes[2] = {Tolva_GetHashID("FSFX_ColourCorrection_Full"),
                                                      Tolva_GetHashID("FSFX_ColourCorrection_Blend")};
    Params m_xParams;
    void Platform_Render(float fIntensity, unsigned int uIndex) const override;
};

class Tolva_FSFX_Component_SM30_FishEye : public Tolva_FSFX_Component
{
public:
    Tolva_FSFX_Component_SM30_FishEye() { m_iHeaderValue = -1; }
    Tolva_FSFX_Component* CreateCopy() const override;
    unsigned int GetType() const override { return TYPE_FISH_EYE; }
    bool Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion, unsigned int uSize) override;
    void Interpolate(Tolva_FSFX_Component const& rxA, Tolva_FSFX_Component const& rxB, float fT) override;
    unsigned int GetCurrentVersion() const override { return 7; }
    void SerializeBody(Tolva_Chunk_Stream& rxOut) const override;
    unsigned int GetNumTextures() const override { return 1; }
    int GetTextureIndex(unsigned int) const override;
    char const* GetTextureName(unsigned int) const override { return m_xTextureName.c_str(); }
    bool ShouldInterpolateInInterpolatedTemplate(Tolva_FSFX_Component const& rxOther) const override;
    static constexpr uint32_t kuFlagPulse = 1;
    struct Params
    {
        float m_afP[4] = {1.0f, 1.0f, 1.57079633f, 1.0f};
        int m_iVariant = 0; // 0 to 2
        uint32_t m_uFlags = 0;
        float m_fPulseLow = 1.0f;
        float m_fPulseHigh = 1.0f;
        float m_fPulseFrequency = 1.0f;
        float m_fPulseThreshold = 0.0f;
        int m_iLensTexture = -1;
        float m_afLensTransform[4] = {0.0f, 0.0f, 1.0f, 1.0f}; // offset x, y, scale x, y
        bool m_bLensAspectCorrection = false;
    };
    Tolva_String m_xTextureName;
    static constexpr uint32_t kuPixelConstants = 12;
    // The intensity after the pulse, at local scaled time fTime.
    static float EffectiveIntensity(Params const& rxParams, float fIntensity, float fTime);
    static void FillPixelConstants(Params const& rxParams, float fEffectiveIntensity, float (&afOut)[kuPixelConstants]);
    // The lens-texture transform (3 x 4) then the viewing area (x offset, y
    // offset, width scale, height scale) mapped to clip units over root 2.
    static void FillVertexConstants(Params const& rxParams, float fAspect, float const (&afViewingArea)[4],
                                    float (&afOut)[16]);
    // Variants 0 to 2 of one hash.
    static constexpr uint32_t kuPipelineHash = Tolva_GetHashID("FSFX_FishEye");
    Params m_xParams;
    void Platform_Render(float fIntensity, unsigned int uIndex) const override;
};

class Tolva_FSFX_Component_RadialBlur : public Tolva_FSFX_Component
{
public:
    Tolva_FSFX_Component_RadialBlur() { m_iHeaderValue = -1; }
    Tolva_FSFX_Component* CreateCopy() const override;
    unsigned int GetType() const override { return TYPE_RADIAL_BLUR; }
    bool Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion, unsigned int uSize) override;
    void Interpolate(Tolva_FSFX_Component const& rxA, Tolva_FSFX_Component const& rxB, float fT) override;
    unsigned int GetCurrentVersion() const override { return 2; }
    void SerializeBody(Tolva_Chunk_Stream& rxOut) const override;
    struct Params
    {
        float m_fStrength = 1.0f; // blur size: tap spacing in pixels
        float m_fWeightPercent = 0.0f;
        float m_fCentreX = 0.0f; // percent of the half screen
        float m_fCentreY = 0.0f;
    };
    // Centre tap, then the three outer taps.
    static void TapWeights(Params const& rxParams, float fIntensity, float (&afOut)[4]);
    // Four 4 x 4 clip-to-texture matrices (row-major) for one direction.
    static void TapMatrices(Params const& rxParams, bool bVertical, float fScreenHeight, float (&afOut)[64]);
    static constexpr uint32_t kuPipelineHash = Tolva_GetHashID("FSFX_RadialBlur");
    Params m_xParams;
    void Platform_Render(float fIntensity, unsigned int uIndex) const override;
};

class Tolva_FSFX_Component_TextureBlend : public Tolva_FSFX_Component
{
public:
    Tolva_FSFX_Component_TextureBlend() { m_iHeaderValue = -1; }
    Tolva_FSFX_Component* CreateCopy() const override;
    unsigned int GetType() const override { return TYPE_TEXTURE_BLEND; }
    bool Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion, unsigned int uSize) override;
    void Interpolate(Tolva_FSFX_Component const& rxA, Tolva_FSFX_Component const& rxB, float fT) override;
    unsigned int GetCurrentVersion() const override { return 2; }
    void SerializeBody(Tolva_Chunk_Stream& rxOut) const override;
    unsigned int GetNumTextures() const override { return 1; }
    int GetTextureIndex(unsigned int) const override;
    char const* GetTextureName(unsigned int) const override { return m_xTextureName.c_str(); }
    bool ShouldInterpolateInInterpolatedTemplate(Tolva_FSFX_Component const& rxOther) const override;
    struct Params
    {
        int m_iTexture = -1;
        float m_fIntensityWeight = 1.0f;
        float m_afOffset[2] = {0.0f, 0.0f};
        float m_afScale[2] = {1.0f, 1.0f};
        float m_fRotation = 0.0f; // degrees
        int m_iBlendMode = 2;
        bool m_bAspectCorrection = false;
        bool m_bAlternativeSampling = false;
    };
    Tolva_String m_xTextureName;
    static constexpr uint32_t kuIndexLimit = 2;
    static uint32_t PipelineForBlendMode(int iBlendMode)
    {
        if (iBlendMode < 0)
            return 4;
        static constexpr uint32_t kauPipelines[3] = {0, 2, 1};
        return iBlendMode < 3 ? kauPipelines[iBlendMode] : 3u;
    }
    static void FillPixelConstants(Params const& rxParams, float fIntensity, float (&afOut)[3]);
    // The vertex constants: a 3 x 4 texture transform; fAspect scales x
    // when the aspect flag is set.
    static void FillVertexConstants(Params const& rxParams, float fAspect, float (&afOut)[12]);
    static constexpr uint32_t kauPipelineHashes[5] = {
        Tolva_GetHashID("FSFX_TextureBlend_Blend"), Tolva_GetHashID("FSFX_TextureBlend_Multiply"),
        Tolva_GetHashID("FSFX_TextureBlend_Add"), Tolva_GetHashID("FSFX_TextureBlend_Replace"),
        Tolva_GetHashID("FSFX_TextureBlend_Subtract")};
    Params m_xParams;
    void Platform_Render(float fIntensity, unsigned int uIndex) const override;
};

// The combined effects of the mobile renderer: this platform draws them
// through the separate components, so its hooks do nothing.
class Tolva_FSFX_Component_MobileCombinedEffects : public Tolva_FSFX_Component
{
public:
    Tolva_FSFX_Component_MobileCombinedEffects();
    Tolva_FSFX_Component* CreateCopy() const override;
    unsigned int GetType() const override { return TYPE_MOBILE_COMBINED; }
    bool Deserialize(Tolva_RecordReader& rxReader, unsigned int uVersion, unsigned int uSize) override;
    void Interpolate(Tolva_FSFX_Component const& rxA, Tolva_FSFX_Component const& rxB, float fT) override;
    unsigned int GetCurrentVersion() const override { return 3; }
    void SerializeBody(Tolva_Chunk_Stream& rxOut) const override;
    static void Platform_Initialise() {}
    static void Platform_Reset() {}
    static void Platform_Shutdown() {}
    void Platform_Render(float, unsigned int) const override {}

    // Values by parameter number (1 to 47): the f32 ones in m_afValue, the
    // u32 ones (6, 20, 36, 37) in m_auValue, the bools (29, 42 to 47) in
    // m_abValue; the other slots of each are unused.
    static constexpr unsigned int kuNumParameters = 48;
    float m_afValue[kuNumParameters] = {};
    unsigned int m_auValue[kuNumParameters] = {};
    bool m_abValue[kuNumParameters] = {};
    // Whether parameter n is stored as f32.
    static bool IsFloatParameter(unsigned int n);
};
