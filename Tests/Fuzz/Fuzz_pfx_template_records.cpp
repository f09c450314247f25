// Particle-effect template records as the "FXPT", "FXST", "FXET" and "FXTT"
// chunks carry them (after the name). The first byte picks the kind (low
// two bits: 0 particle, 1 source, 2 effect, 3 trail), the second byte is
// the record's version. A record that reads is written and read again: a
// second save must give the same bytes; its frame lookups, skins and
// volume measures are then asked at ages and random numbers taken from the
// last bytes. Seeds: each kind at every version its writer makes, cut short,
// with counts past the end and with volumes of every type.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace Fuzz_pfx_template_records_Local
{
template <class T>
std::vector<unsigned char> Saved(T const& rxTemplate, int iVersion)
{
    Tolva_Chunk_Memory_Stream xOut(1024u);
    rxTemplate.Write(xOut, iVersion);
    auto const* const puc = reinterpret_cast<unsigned char const*>(xOut.GetBuffer());
    return std::vector<unsigned char>(puc, puc + xOut.GetPosition());
}

void AskTexture(Tolva_PFX_TextureInfo const& rxTexture, float fAge, float fRandom)
{
    Tolva_PFX_TextureFrame const *pxFirst = nullptr, *pxSecond = nullptr;
    float fWeight = 0.0f;
    for (unsigned int uOffset : {0u, 3u, 0xFFFFFFFFu})
    {
        rxTexture.GetTextureFrames(fAge, 2.0f, fRandom, pxFirst, pxSecond, fWeight, uOffset);
        rxTexture.GetTextureFramesForCrossfadeAtTime(fAge, 2.0f, fRandom, pxFirst, pxSecond, fWeight, uOffset);
        if (!pxFirst || !pxSecond || !rxTexture.GetTextureFrameAtTime(fAge, 2.0f, fRandom, uOffset))
            std::abort();
    }
}

void Ask(Tolva_PFX_Particle_Template const& rx, float fAge, float fRandom)
{
    AskTexture(rx.m_xTexture, fAge, fRandom);
    uint8_t const ucSkin = rx.GetRandomLocalSkinIndex();
    if (!rx.m_xSkins.empty() && ucSkin >= rx.m_xSkins.size())
        std::abort();
    rx.GetGlobalSkinIndexFromLocalIndex(ucSkin);
}

void Ask(Tolva_PFX_Source_Template const& rx, float, float)
{
    if (rx.m_uMaxParticles > Tolva_PFX_Source_Template::kuMaxParticlesCap)
        std::abort();
}

void Ask(Tolva_PFX_Effect_Template const& rx, float, float)
{
    Tolva_PFX_Source_Template xSource;
    xSource.m_uFlags = 0xFFFFFFFFu;
    Tolva_RandomGenerator xGenerator;
    for (Tolva_PFX_SourceRecord const& rxRecord : rx.m_xSources)
    {
        xSource.GetReleaseRateScale(rxRecord.m_xVolume);
        rxRecord.m_xVolume.GetBoundingRadius();
        rxRecord.m_xVolume.GetChunkBufferSize();
        // Points of filled spheres and tori are drawn until they fall inside:
        // only finite, modest shapes are asked for one.
        bool bModest = true;
        for (float f : rxRecord.m_xVolume.m_afShape)
            bModest = bModest && f > -1e6f && f < 1e6f;
        if (bModest)
            rxRecord.m_xVolume.GeneratePointInVolume(&xGenerator);
    }
    Tolva_PFX_Effect_Template const xCopy(rx);
    if (xCopy.GetSourceCount() != rx.GetSourceCount() || xCopy.m_iUseCount != 0)
        std::abort();
}

void Ask(Tolva_PFX_Trail_Template const& rx, float fAge, float fRandom) { AskTexture(rx.m_xTexture, fAge, fRandom); }

template <class T>
void ReadAndCheck(unsigned char const* pucRecord, size_t uSize, int iVersion, float fAge, float fRandom)
{
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pucRecord), static_cast<unsigned int>(uSize));
    Tolva_RecordReader xReader(xIn);
    T xTemplate;
    if (!xTemplate.Read(xReader, iVersion))
        return;
    std::vector<unsigned char> const xFirst = Saved(xTemplate, iVersion);
    Tolva_Chunk_Memory_Stream xBack(static_cast<void const*>(xFirst.data()), static_cast<unsigned int>(xFirst.size()));
    Tolva_RecordReader xBackReader(xBack);
    T xReread;
    if (!xReread.Read(xBackReader, iVersion) || Saved(xReread, iVersion) != xFirst)
    {
        std::fprintf(stderr, "pfx template: a second save differs (version %d)\n", iVersion);
        std::abort();
    }
    Ask(xTemplate, fAge, fRandom);
}
} // namespace Fuzz_pfx_template_records_Local

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Fuzz_pfx_template_records_Local;
    Tolva_FuzzSupport::Start();
    if (uSize < 2 || uSize > 65536)
        return 0;
    int const iVersion = pData[1];
    float fAge = 0.5f, fRandom = 0.25f;
    if (uSize >= 10)
    {
        std::memcpy(&fAge, pData + uSize - 8, 4);
        std::memcpy(&fRandom, pData + uSize - 4, 4);
    }
    switch (pData[0] & 3u)
    {
    case 0:
        ReadAndCheck<Tolva_PFX_Particle_Template>(pData + 2, uSize - 2, iVersion, fAge, fRandom);
        break;
    case 1:
        ReadAndCheck<Tolva_PFX_Source_Template>(pData + 2, uSize - 2, iVersion, fAge, fRandom);
        break;
    case 2:
        ReadAndCheck<Tolva_PFX_Effect_Template>(pData + 2, uSize - 2, iVersion, fAge, fRandom);
        break;
    default:
        ReadAndCheck<Tolva_PFX_Trail_Template>(pData + 2, uSize - 2, iVersion, fAge, fRandom);
        break;
    }
    return 0;
}
