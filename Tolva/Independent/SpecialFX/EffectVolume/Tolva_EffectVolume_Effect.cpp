/*
 * Reads and writes the effects that an effect volume carries, and creates the matching class for a
 * type hash. The record of each kind is nested: its own version word, then the base part with a
 * version of its own, then the kind's data, and readers and writers must keep to the same order.
 * Versions newer than the code knows are refused, while old fog layouts are converted into the
 * current fields. PFX effects also enter their guids in one static list, which can be asked
 * whether some effect names a guid.
 */
#include "Tolva/Independent/SpecialFX/EffectVolume/Tolva_EffectVolume_Effect.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

// Holds one entry for each effect that has been given a guid, so the same guid can stand in it
// several times.
Tolva_LinkList<unsigned int> Tolva_EffectVolume_Effect_PFX::s_xPFXGuidList;

namespace Tolva_EffectVolume_Effect_Local
{
namespace
{
// Sizes of what follows the version word, which SkipObsoleteBloom has already read by the time it
// skips.
constexpr unsigned int kuBloomVersion1Bytes = 62;
constexpr unsigned int kuBloomVersion2Bytes = 71;
constexpr unsigned int kuLegacyFogSubVersion = 1;

// The kind's own version word: false when cut short or newer than uNewest.
bool ReadVersionUpTo(Tolva_RecordReader& rxIn, unsigned int uNewest)
{
    unsigned int uVersion = 0;
    // Only an upper limit is tested, so version 0 passes as well.
    return rxIn.Read(uVersion) && uVersion <= uNewest;
}

void RemoveFirst(Tolva_LinkList<unsigned int>& rxList, unsigned int uGuid)
{
    // Takes out a single match, because other effects may name the same guid: of two entries, one
    // stays until the second effect goes. Returning straight after Remove means the removed
    // element is not used to find the next one.
    for (Tolva_ListElt<unsigned int>* pxElt = rxList.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        if (pxElt->m_xData == uGuid)
        {
            rxList.Remove(pxElt);
            return;
        }
}
} // namespace
} // namespace Tolva_EffectVolume_Effect_Local

bool Tolva_FSFXTemplate_Parameters::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    // The chain stops at the first failure, so a false result can leave the hash already replaced
    // and the value still old.
    return Tolva_EffectVolume_Effect_Local::ReadVersionUpTo(rxIn, kuVersion) && rxIn.Read(m_uTemplateHash) && rxIn.Read(m_fTemplateValue);
}

void Tolva_FSFXTemplate_Parameters::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << kuVersion << m_uTemplateHash << m_fTemplateValue;
}

bool Tolva_EffectVolume_Effect::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    return Tolva_EffectVolume_Effect_Local::ReadVersionUpTo(rxIn, kuBaseVersion) && rxIn.Read(m_uRecordTypeHash) && rxIn.Read(m_uValue);
}

void Tolva_EffectVolume_Effect::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << kuBaseVersion << m_uRecordTypeHash << m_uValue;
}

// The object comes from new and passes to the caller; a hash without a case gives null. A new kind
// needs its case here before it can be created from its hash.
Tolva_EffectVolume_Effect* Tolva_EffectVolume_Effect::CreateOfType(unsigned int uTypeHash)
{
    switch (uTypeHash)
    {
    case Tolva_EffectVolume_Effect_Fog::kuTypeHash:
        return new Tolva_EffectVolume_Effect_Fog;
    case Tolva_EffectVolume_Effect_FSFX::kuTypeHash:
        return new Tolva_EffectVolume_Effect_FSFX;
    case Tolva_EffectVolume_Effect_PFX::kuTypeHash:
        return new Tolva_EffectVolume_Effect_PFX;
    case Tolva_EffectVolume_Effect_Weather::kuTypeHash:
        return new Tolva_EffectVolume_Effect_Weather;
    case Tolva_EffectVolume_Effect_Shelter::kuTypeHash:
        return new Tolva_EffectVolume_Effect_Shelter;
    default:
        return nullptr;
    }
}

// Steps over an effect kind that no longer has a class. The length depends on the version alone,
// so for a version other than 1 or 2 the distance to skip is not known and the read fails.
bool Tolva_EffectVolume_Effect::SkipObsoleteBloom(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_EffectVolume_Effect_Local;
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    if (uVersion == 1)
        return rxIn.Skip(kuBloomVersion1Bytes);
    if (uVersion == 2)
        return rxIn.Skip(kuBloomVersion2Bytes);
    return false;
}

Tolva_EffectVolume_Effect_Fog::Tolva_EffectVolume_Effect_Fog() : Tolva_EffectVolume_Effect(kuTypeHash)
{
    m_xParams.m_xDistance.m_bEnabled = true;
}

bool Tolva_EffectVolume_Effect_Fog::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    // The version is kept here and not just checked, since it selects the layout: 3 holds the full
    // parameters, 2 the distance fog alone, and 0 and 1 go to ReadLegacyFog.
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion) || uVersion > kuVersion || !Tolva_EffectVolume_Effect::ReadFromChunkStream(rxIn))
        return false;
    if (uVersion == 3)
        return m_xParams.ReadFromChunkStream(rxIn);
    if (uVersion == 2)
    {
        // The distance fog alone, over the plain defaults (switched off).
        Tolva_Fog_DistanceFogParams xDistance;
        // Read into a local, so a record cut short leaves the fog parameters as they were.
        if (!xDistance.ReadFromChunkStream(rxIn))
            return false;
        m_xParams.m_xDistance = xDistance;
        m_xParams.m_xHeight = Tolva_Fog_HeightFogParams();
        return true;
    }
    return ReadLegacyFog(rxIn);
}

bool Tolva_EffectVolume_Effect_Fog::ReadLegacyFog(Tolva_RecordReader& rxIn)
{
    using namespace Tolva_EffectVolume_Effect_Local;
    Tolva_RGBA xColour;
    float fStart = 0.0f, fEnd = 0.0f, fThird = 0.0f, fFourth = 0.0f;
    float fIgnored = 0.0f;
    unsigned int uIgnored = 0;
    bool bIgnored = false, bHasGraph = false;
    Tolva_Vector_2 xIgnored;
    // The calls follow the stored field order. The ignored fields are still read, because each one
    // moves the reader on to the next value that is needed.
    if (!ReadVersionUpTo(rxIn, kuLegacyFogSubVersion) || !rxIn.Read(xColour.r) || !rxIn.Read(xColour.g) || !rxIn.Read(xColour.b) ||
        !rxIn.Read(xColour.a) || !rxIn.Read(fStart) || !rxIn.Read(fEnd) || !rxIn.Read(fThird) || !rxIn.Read(fFourth) ||
        !rxIn.Read(fIgnored) || !rxIn.Read(uIgnored) || !rxIn.ReadBool(bIgnored) || !rxIn.Read(xIgnored) || !rxIn.ReadBool(bHasGraph))
        return false;
    if (bHasGraph)
    {
        // The density curve of old levels is no longer used.
        Tolva_Graph<float> xGraph;
        // Read through only to leave the reader behind the curve, where the next record's data
        // begins.
        if (!xGraph.ReadFromRecord(rxIn))
            return false;
    }
    // The fog parameters change only from here on, once the whole record has been read. The third
    // float becomes the largest density and the fourth the sky factor. Old records hold no height
    // fog, so that part goes back to its defaults.
    Tolva_Fog_DistanceFogParams& rxDistance = m_xParams.m_xDistance;
    rxDistance.m_fStart = fStart;
    rxDistance.m_fEnd = fEnd;
    rxDistance.m_fMaxDensity = fThird;
    rxDistance.UpdateInvRange();
    rxDistance.m_fSkyFactor = fFourth;
    rxDistance.m_xColour = xColour;
    rxDistance.m_bEnabled = true;
    m_xParams.m_xHeight = Tolva_Fog_HeightFogParams();
    return true;
}

void Tolva_EffectVolume_Effect_Fog::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    // The version has to come first, as the reader picks the layout from it.
    rxOut << kuVersion;
    Tolva_EffectVolume_Effect::WriteToChunkStream(rxOut);
    m_xParams.WriteToChunkStream(rxOut);
}

bool Tolva_EffectVolume_Effect_FSFX::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    return Tolva_EffectVolume_Effect_Local::ReadVersionUpTo(rxIn, kuVersion) && Tolva_EffectVolume_Effect::ReadFromChunkStream(rxIn) &&
           m_xParams.ReadFromChunkStream(rxIn);
}

void Tolva_EffectVolume_Effect_FSFX::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << kuVersion;
    Tolva_EffectVolume_Effect::WriteToChunkStream(rxOut);
    m_xParams.WriteToChunkStream(rxOut);
}

Tolva_EffectVolume_Effect_PFX::~Tolva_EffectVolume_Effect_PFX()
{
    // Gives up this effect's entry, so the guid stops being reported once the last effect naming
    // it is gone.
    Tolva_EffectVolume_Effect_Local::RemoveFirst(s_xPFXGuidList, m_uGuid);
}

bool Tolva_EffectVolume_Effect_PFX::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uGuid = kuNoGuid;
    if (!Tolva_EffectVolume_Effect_Local::ReadVersionUpTo(rxIn, kuVersion) || !Tolva_EffectVolume_Effect::ReadFromChunkStream(rxIn) ||
        !rxIn.Read(uGuid))
        return false;
    // Reached only after the full record was read, so a failed read does not touch the guid list.
    SetGuid(uGuid);
    return true;
}

void Tolva_EffectVolume_Effect_PFX::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << kuVersion;
    Tolva_EffectVolume_Effect::WriteToChunkStream(rxOut);
    rxOut << m_uGuid;
}

void Tolva_EffectVolume_Effect_PFX::SetGuid(unsigned int uGuid)
{
    // The old entry must go while m_uGuid still names it. Setting 5 and then 7 leaves just 7 from
    // this effect, and setting 7 twice leaves one entry, not two.
    if (m_uGuid != kuNoGuid)
        Tolva_EffectVolume_Effect_Local::RemoveFirst(s_xPFXGuidList, m_uGuid);
    m_uGuid = uGuid;
    s_xPFXGuidList.PushFront(uGuid);
}

// Tells whether some existing effect names the guid, not whether the PFX is switched on now:
// entries come from SetGuid and take no account of strength or weight.
bool Tolva_EffectVolume_Effect_PFX::PFXIsActivatedByEffectVolume(unsigned int uGuid)
{
    for (Tolva_ListElt<unsigned int> const* pxElt = s_xPFXGuidList.GetHead(); pxElt; pxElt = pxElt->m_pNext)
        if (pxElt->m_xData == uGuid)
            return true;
    return false;
}

bool Tolva_EffectVolume_Effect_Weather::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    // The weather value comes after both version words and the base part, the order in which
    // WriteToChunkStream puts them out.
    return Tolva_EffectVolume_Effect_Local::ReadVersionUpTo(rxIn, kuVersion) && Tolva_EffectVolume_Effect::ReadFromChunkStream(rxIn) &&
           rxIn.Read(m_uWeather);
}

void Tolva_EffectVolume_Effect_Weather::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << kuVersion;
    Tolva_EffectVolume_Effect::WriteToChunkStream(rxOut);
    rxOut << m_uWeather;
}
