// Seeds of the pfx_template_records harness (part of tolva_fuzz_seeds):
// particle, source, effect and trail template records at every version their
// writer makes, cut short, with a count past the end and volumes of each type.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include <string>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
// Fills one template of each of four kinds and writes it at every version from its kiMinVersion to
// its kiMaxVersion, so a single object gives a whole row of seeds. Each seed starts with a kind
// byte and a version byte, and the record follows. PutTemplate does the framing and naming, and
// the function at the end drives it with kinds 0 to 3. Kind bytes and version bytes must stay in
// step with the record behind them.
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_PFXTemplates_Local
{
namespace
{
constexpr char const* kszPFXTemplateHarness = "pfx_template_records";

// Works for a type with a const Write taking a stream and a version, and a static kiMaxVersion.
// Kind name "effect" at version 22 would be stored as "seed_effect_v22".
template <class T>
void PutTemplate(unsigned char ucKind, char const* szName, T const& rxTemplate, int iVersion)
{
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxTemplate.Write(xOut, iVersion);
    // Braces make this a list of two bytes; parentheses would ask for ucKind copies of the
    // version. The cast keeps the low eight bits, so versions up to 255 survive it.
    Bytes xBytes{ucKind, static_cast<unsigned char>(iVersion)};
    xBytes.insert(xBytes.end(), xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    std::string const xName = std::string("seed_") + szName + "_v" + std::to_string(iVersion);
    Put(kszPFXTemplateHarness, xName.c_str(), xBytes);
    if (iVersion == T::kiMaxVersion)
    {
        Bytes xCut = xBytes;
        // Half is taken of the whole seed, lead bytes included, and rounds down: 101 bytes become
        // 50, still with kind and version in front.
        xCut.resize(xCut.size() / 2);
        Put(kszPFXTemplateHarness, (xName + "_cut").c_str(), xCut);
    }
}

Tolva_PFX_Particle_Template SeedParticle()
{
    Tolva_PFX_Particle_Template x;
    x.m_xColourGraph.Initialise(2, Tolva_RGBA(1.0f, 1.0f, 1.0f, 1.0f), Tolva_RGBA(1.0f, 0.5f, 0.0f, 0.0f), 0.0f, 1.0f);
    x.m_xSizeGraph.Initialise(2, Tolva_Vector_2(1.0f, 1.0f), Tolva_Vector_2(2.0f, 2.0f), 0.0f, 1.0f);
    x.m_xTexture.m_xTextureName = "smoke.dds";
    x.m_xTexture.m_xFrames.resize(4);
    // Splits the width into four equal columns: u = 1 gives {0.25, 0, 0.5, 1, 0.25}, and each
    // third value equals the next frame's first. The bound has to match the resize above.
    for (unsigned int u = 0; u < 4; ++u)
        x.m_xTexture.m_xFrames[u] = {0.25f * u, 0.0f, 0.25f * (u + 1), 1.0f, 0.25f * u};
    x.m_xTexture.SetFPS(8.0f);
    x.m_xTexture.m_bFrameRateDriven = x.m_xTexture.m_bLoop = x.m_xTexture.m_bPingPong = x.m_xTexture.m_bCrossfade = true;
    x.m_xTexture.m_fSpeedFloor = 0.5f;
    x.m_xSkins = {{0x51, 0, 1}, {0, 0, 5}, {0x52, 0, 3}};
    x.m_uMeshFlags = 3;
    x.m_uFlags = 0x10080001u;
    return x;
}

Tolva_PFX_Effect_Template SeedEffect()
{
    Tolva_PFX_Effect_Template x;
    x.m_xSources.resize(6);
    // The index doubles as the volume type, so types 0 to 5 each get one source, with hashes 0x100
    // to 0x105.
    for (int i = 0; i < 6; ++i)
    {
        x.m_xSources[i].m_uTemplateHash = 0x100u + static_cast<unsigned int>(i);
        x.m_xSources[i].m_xVolume.m_iType = i;
        // Gives {-1, 3, -1, 5, -1, 7}, so no two of the odd slots hold the same value.
        for (unsigned int u = 0; u < 6; ++u)
            x.m_xSources[i].m_xVolume.m_afShape[u] = (u % 2) ? 2.0f + u : -1.0f;
        // The mask wraps after four sources: the flags run 0, 1, 2, 3, 0, 1.
        x.m_xSources[i].m_xVolume.m_uFlags = static_cast<unsigned int>(i) & 3u;
        x.m_xSources[i].m_fStartDelay = 0.5f * i;
    }
    x.m_xSources[5].m_bHighEndOnly = true;
    x.m_xSources[1].m_bTrailSource = true;
    // Index 1 names the source marked as a trail source just above; moving that mark means
    // changing this index too.
    x.m_xSources[2].m_cTrailSourceIndex = 1;
    x.m_xLightRadiusGraph.Initialise(2, 1.0f, 4.0f, 0.0f, 1.0f);
    x.m_uFlags = 0x123u;
    return x;
}
} // namespace
} // namespace Tolva_FuzzSeeds_PFXTemplates_Local

void PFXTemplateRecords()
{
    using namespace Tolva_FuzzSeeds_PFXTemplates_Local;
    Tolva_PFX_Particle_Template const xParticle = SeedParticle();
    // The upper bound is inclusive, which matters beyond the last version itself: PutTemplate
    // writes the cut seed only when it is given kiMaxVersion.
    for (int v = Tolva_PFX_Particle_Template::kiMinVersion; v <= Tolva_PFX_Particle_Template::kiMaxVersion; ++v)
        PutTemplate(0, "particle", xParticle, v);
    Tolva_PFX_Source_Template xSource;
    xSource.m_xReleaseRateGraph.Initialise(2, 10.0f, 0.0f, 0.0f, 1.0f);
    xSource.m_uMaxParticles = 100;
    // The bit is added to the flags a new template starts with, where a plain assignment would
    // drop them.
    xSource.m_uFlags |= Tolva_PFX_Source_Template::kuFlagVolumeAreaRate;
    for (int v = Tolva_PFX_Source_Template::kiMinVersion; v <= Tolva_PFX_Source_Template::kiMaxVersion; ++v)
        PutTemplate(1, "source", xSource, v);
    Tolva_PFX_Effect_Template const xEffect = SeedEffect();
    for (int v = Tolva_PFX_Effect_Template::kiMinVersion; v <= Tolva_PFX_Effect_Template::kiMaxVersion; ++v)
        PutTemplate(2, "effect", xEffect, v);
    Tolva_PFX_Trail_Template xTrail;
    xTrail.m_xTexture.m_xTextureName = "trail.dds";
    xTrail.m_xTexture.m_xFrames.resize(2);
    xTrail.m_uFlags = 0x20001u;
    for (int v = Tolva_PFX_Trail_Template::kiMinVersion; v <= Tolva_PFX_Trail_Template::kiMaxVersion; ++v)
        PutTemplate(3, "trail", xTrail, v);
    // An effect whose source count runs past the record: refused.
    Bytes xPastEnd{2, 22};
    Tolva_Chunk_Memory_Stream xOut(1024u);
    Tolva_PFX_Effect_Template().Write(xOut, 22);
    xPastEnd.insert(xPastEnd.end(), xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    Put(kszPFXTemplateHarness, "seed_effect_count_past_end", xPastEnd);
}
} // namespace Tolva_FuzzSeeds
