#include "Tools/ContentBuilder/tamber4_sky_samples.h"

namespace Tamber4_SkySamples
{
namespace
{
void SetSkySampleLayer(Tolva_ProceduralSky::Settings::Layer& rxLayer, char const* szTexture, float fOffset, float fSpeed,
                       float fBrightness)
{
    rxLayer.m_xTexture = szTexture;
    rxLayer.m_fOffset = fOffset;
    rxLayer.m_fSpeed = fSpeed;
    rxLayer.m_fHDRBrightness = fBrightness;
}
}  // namespace

void AddCloudsAndGlow(Tolva_ProceduralSky::Settings& rxSky)
{
    // A high thin layer drifting slowly one way, a lower one faster the
    // other way (offsets in degrees, speeds in degrees per second).
    rxSky.m_iSkyLayerCount = 2;
    SetSkySampleLayer(rxSky.m_axLayers[0], "clouds_high.dds", 30.0f, 0.5f, 1.2f);
    SetSkySampleLayer(rxSky.m_axLayers[1], "clouds_low.dds", 200.0f, -1.5f, 0.8f);
    rxSky.m_fHDRBloomCutoff = 6.0f;
    rxSky.m_fHDRBloomStrength = 0.4f;
    rxSky.m_fGodRaysCutoff = 1.5f;
    rxSky.m_fGodRaysStrength = 0.5f;
}
}  // namespace Tamber4_SkySamples
