/*
 * Loads and saves automation presets as nested records: a preset holds channels, and a channel
 * holds event presets and variables. Records carry their own version, and events and variables are
 * preceded by a class hash that says what to create. Readers accept older versions and leave
 * fields those lack at their present values, while writers emit one fixed version. No record
 * stores its length, so reader and writer must agree field by field.
 */
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_Preset.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"

unsigned int Tolva_Audio_PSA_EventPreset_SoundEvent::GetClassHashStatic()
{
    // The text is part of the stored format: channels compare this hash on loading, so changing
    // the text would make saved channels fail. The static computes it once.
    static unsigned int const ls_uHash = Tolva_GetHashID("Tolva_Audio_PSA_EventPreset_SoundEvent");
    return ls_uHash;
}

bool Tolva_Audio_PSA_EventPreset_SoundEvent::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    if (uVersion > 2)
        return true;
    // The results of the field reads are not tested one by one; IsOk at the end answers for them.
    rxIn.Read(m_fParameterMinimum);
    rxIn.Read(m_fParameterMaximum);
    if (uVersion >= 2)
    {
        rxIn.Read(m_iDirectionFilter);
        rxIn.Read(m_iRangeFilter);
    }
    // The record has two parts with separate versions: range and filters first, then the sound
    // event. The second may be older than the first.
    if (!rxIn.Read(uVersion))
        return false;
    if (uVersion > 2)
        return true;
    rxIn.Read(m_uSoundEventHash);
    if (uVersion >= 2)
        rxIn.Read(m_fReplayDelay);
    return rxIn.IsOk();
}

void Tolva_Audio_PSA_EventPreset_SoundEvent::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    // Both parts are written at version 2, which is what makes the reader take the filters and the
    // replay delay.
    rxOut << 2u << m_fParameterMinimum << m_fParameterMaximum << m_iDirectionFilter << m_iRangeFilter;
    rxOut << 2u << m_uSoundEventHash << m_fReplayDelay;
}

std::unique_ptr<Tolva_Audio_PSA_Variable> Tolva_Audio_PSA_Variable::Create(unsigned int uClassHash)
{
    static unsigned int const ls_uAmplitude = Tolva_GetHashID("Tolva_Audio_PSA_Variable_Amplitude");
    static unsigned int const ls_uPitch = Tolva_GetHashID("Tolva_Audio_PSA_Variable_Pitch");
    // One class serves both kinds, told apart by m_eKind. An unknown hash gives null, which makes
    // the channel's read fail.
    if (uClassHash != ls_uAmplitude && uClassHash != ls_uPitch)
        return nullptr;
    auto pxVariable = std::make_unique<Tolva_Audio_PSA_Variable>();
    pxVariable->m_eKind = uClassHash == ls_uPitch ? KIND_PITCH : KIND_AMPLITUDE;
    return pxVariable;
}

unsigned int Tolva_Audio_PSA_Variable::GetClassHash() const
{
    // These texts must stay equal to those in Create, or a saved variable could not be created
    // again.
    return Tolva_GetHashID(m_eKind == KIND_PITCH ? "Tolva_Audio_PSA_Variable_Pitch" : "Tolva_Audio_PSA_Variable_Amplitude");
}

bool Tolva_Audio_PSA_Variable::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0;
    if (!rxIn.Read(uVersion))
        return false;
    // Versions 0 and 1 both hold just the curve; a higher one succeeds without reading it.
    return uVersion > 1 || m_xCurve.ReadFromChunkStream(rxIn);
}

void Tolva_Audio_PSA_Variable::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    rxOut << 1u;
    m_xCurve.WriteToChunkStream(rxOut);
}

unsigned int Tolva_Audio_PSA_ChannelPreset::GetNumEventPresets() const
{
    unsigned int uCount = 0;
    for (auto const& rx : m_apxEventPresets)
        uCount += rx ? 1u : 0u;
    return uCount;
}

unsigned int Tolva_Audio_PSA_ChannelPreset::GetNumVariables() const
{
    unsigned int uCount = 0;
    for (auto const& rx : m_apxVariables)
        uCount += rx ? 1u : 0u;
    return uCount;
}

bool Tolva_Audio_PSA_ChannelPreset::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0, uEvents = 0, uVariables = 0;
    // A channel of a higher version fails, whereas events, variables and whole presets accept one
    // and read no further. The count is checked before it indexes the fixed slots.
    if (!rxIn.Read(uVersion) || uVersion > 1 || !rxIn.Read(uEvents) || uEvents > kuMaxSlots)
        return false;
    for (unsigned int u = 0; u < uEvents; ++u)
    {
        unsigned int uClass = 0;
        // Without a stored length an unknown class cannot be stepped over, so it fails the
        // channel.
        if (!rxIn.Read(uClass) || uClass != Tolva_Audio_PSA_EventPreset_SoundEvent::GetClassHashStatic())
            return false;
        m_apxEventPresets[u] = std::make_unique<Tolva_Audio_PSA_EventPreset_SoundEvent>();
        if (!m_apxEventPresets[u]->ReadFromChunkStream(rxIn))
            return false;
    }
    if (!rxIn.Read(uVariables) || uVariables > kuMaxSlots)
        return false;
    for (unsigned int u = 0; u < uVariables; ++u)
    {
        unsigned int uClass = 0;
        // The new variable goes into its slot inside the condition, before it is read. On failure,
        // this slot and those filled earlier stay filled.
        if (!rxIn.Read(uClass) || !(m_apxVariables[u] = Tolva_Audio_PSA_Variable::Create(uClass)) ||
            !m_apxVariables[u]->ReadFromChunkStream(rxIn))
            return false;
    }
    return true;
}

void Tolva_Audio_PSA_ChannelPreset::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    // The count must equal the number of records that follow, so it counts filled slots rather
    // than the highest index. Slots 0 and 3 filled are written as 2 and come back in slots 0 and
    // 1.
    rxOut << 1u << GetNumEventPresets();
    for (auto const& rx : m_apxEventPresets)
        if (rx)
        {
            rxOut << Tolva_Audio_PSA_EventPreset_SoundEvent::GetClassHashStatic();
            rx->WriteToChunkStream(rxOut);
        }
    rxOut << GetNumVariables();
    for (auto const& rx : m_apxVariables)
        if (rx)
        {
            rxOut << rx->GetClassHash();
            rx->WriteToChunkStream(rxOut);
        }
}

unsigned int Tolva_Audio_PSA_Preset::GetNumChannelPresets() const
{
    unsigned int uCount = 0;
    for (auto const& rx : m_apxChannels)
        uCount += rx ? 1u : 0u;
    return uCount;
}

bool Tolva_Audio_PSA_Preset::ReadFromChunkStream(Tolva_RecordReader& rxIn)
{
    unsigned int uVersion = 0, uChannels = 0;
    if (!rxIn.Read(uVersion))
        return false;
    if (uVersion > kuVersion)
        return true;
    // Before version 2 no amplitude was stored, and the field keeps its present value.
    if (uVersion >= 2)
        rxIn.Read(m_fAmplitude);
    if (!rxIn.Read(uChannels) || uChannels > kuMaxChannels)
        return false;
    for (unsigned int u = 0; u < uChannels; ++u)
    {
        // Channels follow one another directly, with no class hash in front as events and
        // variables have.
        m_apxChannels[u] = std::make_unique<Tolva_Audio_PSA_ChannelPreset>();
        if (!m_apxChannels[u]->ReadFromChunkStream(rxIn))
            return false;
    }
    // Two strings end the record; they are passed over and not kept.
    rxIn.SkipString();
    return rxIn.SkipString();
}

void Tolva_Audio_PSA_Preset::WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const
{
    // The amplitude is written unconditionally but read only from version 2 up, so kuVersion must
    // not drop below 2.
    rxOut << kuVersion << m_fAmplitude << GetNumChannelPresets();
    for (auto const& rx : m_apxChannels)
        if (rx)
            rx->WriteToChunkStream(rxOut);
    // Two strings must be written because the reader passes over exactly two, and the load fails
    // if the second cannot be skipped.
    rxOut.WriteString(Tolva_String(""));
    rxOut.WriteString(Tolva_String(""));
}
