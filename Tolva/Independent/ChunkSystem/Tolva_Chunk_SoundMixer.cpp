/*
 * Turns a stored sound mixer into a live one and back, saves and restores the queued presets, and
 * remaps stored module indices. TransferMixer is one template walked by both a reader and a
 * writer, so the order of its calls is the byte layout in both directions. Loading has two stages:
 * Process fills a local Description through that walk, and Apply touches the live mixer only once
 * the whole read has succeeded. The module table is separate static state, which
 * CheckNumberOfModules must accept before ConvertIndex uses it.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SoundMixer.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_RecordTransfer.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <cstring>
#include <new>

namespace Tolva_Chunk_SoundMixer_Local
{
namespace
{
constexpr unsigned int kuMaxNameLength = 127;
// Raising this above kiMaxVersion would make Create write chunks that Process refuses.
constexpr int kiWrittenVersion = 18;
// Smallest stored settings (three floats and three bools), channel and preset.
constexpr unsigned int kuMinSettingsBytes = 15;
// Each minimum counts what even version 0 stores: a channel has two strings of at least 4 bytes
// plus 15 for its settings, so 23; a preset has its name, one float and a channel count, so 12.
// Later versions only add bytes, so these stay valid lower bounds.
constexpr unsigned int kuMinChannelBytes = 8 + kuMinSettingsBytes;
constexpr unsigned int kuMinChannelPresetBytes = 8 + kuMinSettingsBytes;
constexpr unsigned int kuMinPresetBytes = 12;

// Writing passes the name through whole and only reading shortens it: a stored name of 200 bytes
// comes back as its first 127.
template <class A>
void Name(A& a, Tolva_String& rxName)
{
    a.S(rxName);
    if (A::kbReading && std::strlen(rxName.c_str()) > kuMaxNameLength)
    {
        // Built in a second string because the source pointer belongs to rxName itself.
        Tolva_String xCut;
        xCut.Append(rxName.c_str(), kuMaxNameLength);
        rxName = xCut;
    }
}

// Versions 3 to 12 store a level as a bool (1.0 or 0.0).
template <class A>
void LevelOrBool(A& a, float& rf, int iVersion)
{
    // Reading a stored true gives 1.0. Writing one of the bool versions would store 0.4 as true
    // and also set rf to 1.0, so a writer must work on a copy.
    if (iVersion >= 13)
    {
        a.V(rf);
        return;
    }
    bool b = rf != 0.0f;
    a.B(b);
    rf = b ? 1.0f : 0.0f;
}

// Serves both the channels and the channel settings inside presets, so a field added here changes
// both layouts. Fields that iVersion lacks are not touched and keep the values rx was constructed
// with. The record grows from 15 bytes at version 0 to 27 at version 18.
template <class A>
void TransferSettings(A& a, Tolva_Sound_Mixer_Channel_Settings& rx, int iVersion)
{
    a.V(rx.m_fVolume);
    a.V(rx.m_afLevels[0]);
    a.V(rx.m_afLevels[1]);
    a.B(rx.m_bSwitch);
    a.B(rx.m_bMute);
    a.B(rx.m_bSolo);
    if (iVersion >= 1)
        a.B(rx.m_bIgnoreGameSpeedPitch);
    if (iVersion >= 3)
    {
        LevelOrBool(a, rx.m_fReverbSendLevel, iVersion);
        a.B(rx.m_bUseDistanceFilter);
    }
    if (iVersion >= 4)
    {
        a.B(rx.m_bUseDoppler);
        a.B(rx.m_bUseOcclusion);
    }
    // Version 5 alone carries these four bytes; without the skip its later fields would be read
    // from the wrong place.
    if (iVersion == 5)
        a.Skip(4);
    if (iVersion >= 7)
        LevelOrBool(a, rx.m_fMasterDSPWetDryMix, iVersion);
}

// Fits parameter types with their own read and write functions into the two-way walk. A false from
// pfnRead is turned into a failed reader, so the caller can carry on and test Ok() later.
template <class A, class P>
void Record(A& a, P& rxParams, bool (*pfnRead)(Tolva_RecordReader&, P&), void (*pfnWrite)(Tolva_Chunk_Stream&, P const&))
{
    if constexpr (A::kbReading)
    {
        if (a.Ok() && !pfnRead(a.m_rxIn, rxParams))
            a.m_rxIn.Fail();
    }
    else
        pfnWrite(a.m_rxOut, rxParams);
}

// Each count is checked before its resize, so a refused count ends the walk before it can size a
// vector. When writing, Count is given the real size and the vectors stay as they are. A false
// return can leave rx partly filled, which is why Process reads into a local.
template <class A>
bool TransferMixer(A& a, Tolva_Chunk_SoundEvent_Mixer::Description& rx, int iVersion)
{
    typedef Tolva_Chunk_SoundEvent_Mixer::Description D;
    a.V(rx.m_fMasterVolume);
    if (iVersion >= 9)
    {
        if (iVersion >= 15)
            a.B(rx.m_bPerPlatformLimiters);
        Record(a, rx.m_xLimiter, &Tolva_DSP_Params_Limiter::ReadFromRecord, &Tolva_DSP_Params_Limiter::WriteToChunkStream);
        // The flag is stored before the shared limiter and the list after it. When writing, the
        // list goes out only if m_bPerPlatformLimiters is set, so a caller that fills it must set
        // the flag too.
        if (iVersion >= 15 && rx.m_bPerPlatformLimiters)
        {
            unsigned int uCount = static_cast<unsigned int>(rx.m_xPlatformLimiters.size());
            if (!a.Count(uCount, 8))
                return false;
            if constexpr (A::kbReading)
                rx.m_xPlatformLimiters.resize(uCount);
            for (D::PlatformLimiter& rxLimiter : rx.m_xPlatformLimiters)
            {
                a.V(rxLimiter.m_uPlatformHash);
                Record(a, rxLimiter.m_xParams, &Tolva_DSP_Params_Limiter::ReadFromRecord,
                       &Tolva_DSP_Params_Limiter::WriteToChunkStream);
            }
        }
        if (iVersion >= 10)
            Record(a, rx.m_xCompressor, &Tolva_DSP_Params_Compressor::ReadFromRecord,
                   &Tolva_DSP_Params_Compressor::WriteToChunkStream);
        if (iVersion >= 16)
        {
            // The HDR settings read and write through member functions, which do not match the
            // plain function pointers that Record takes.
            if constexpr (A::kbReading)
            {
                if (a.Ok() && !rx.m_xHDR.ReadFromRecord(a.m_rxIn))
                    a.m_rxIn.Fail();
            }
            else
                rx.m_xHDR.WriteToChunkStream(a.m_rxOut);
        }
        if (iVersion >= 18)
        {
            unsigned int uCount = static_cast<unsigned int>(rx.m_xEQ.size());
            if (!a.Count(uCount, 8))
                return false;
            if constexpr (A::kbReading)
                rx.m_xEQ.resize(uCount);
            for (D::EQBand& rxBand : rx.m_xEQ)
            {
                a.V(rxBand.m_uKey);
                Record(a, rxBand.m_xParams, &Tolva_DSP_Params_Biquad::ReadFromRecord, &Tolva_DSP_Params_Biquad::WriteToChunkStream);
            }
        }
    }
    unsigned int uChannels = static_cast<unsigned int>(rx.m_xChannels.size());
    if (!a.Count(uChannels, kuMinChannelBytes))
        return false;
    if constexpr (A::kbReading)
        rx.m_xChannels.resize(uChannels);
    for (D::Channel& rxChannel : rx.m_xChannels)
    {
        Name(a, rxChannel.m_xName);
        Name(a, rxChannel.m_xOutputName);
        TransferSettings(a, rxChannel.m_xSettings, iVersion);
        // Tested for each channel, so a chunk cut short stops here instead of running through the
        // rest of the count on a failed reader.
        if (!a.Ok())
            return false;
    }
    unsigned int uPresets = static_cast<unsigned int>(rx.m_xPresets.size());
    if (!a.Count(uPresets, kuMinPresetBytes))
        return false;
    if constexpr (A::kbReading)
        rx.m_xPresets.resize(uPresets);
    for (D::Preset& rxPreset : rx.m_xPresets)
    {
        Name(a, rxPreset.m_xName);
        a.V(rxPreset.m_fValue);
        unsigned int uSettings = static_cast<unsigned int>(rxPreset.m_xChannels.size());
        if (!a.Count(uSettings, kuMinChannelPresetBytes))
            return false;
        if constexpr (A::kbReading)
            rxPreset.m_xChannels.resize(uSettings);
        for (Tolva_Sound_Mixer_ChannelPreset& rxSettings : rxPreset.m_xChannels)
        {
            // The stored string is not kept; the hash is what ties these settings to a channel.
            a.SkipString();
            a.V(rxSettings.m_uChannelHash);
            TransferSettings(a, rxSettings, iVersion);
        }
        if (iVersion >= 2)
        {
            a.V(rxPreset.m_ucPriority);
            a.V(rxPreset.m_fFadeInTime);
            a.V(rxPreset.m_fFadeOutTime);
            a.V(rxPreset.m_fDuration);
        }
        if (iVersion >= 6)
            a.V(rxPreset.m_uValue);
        if (iVersion == 8)
            a.Skip(4);
        if (iVersion >= 11)
            a.B(rxPreset.m_bSidechainCompression);
        if (iVersion >= 17)
            a.B(rxPreset.m_bTransient);
        if (!a.Ok())
            return false;
    }
    if (iVersion >= 12)
        for (unsigned int u = 0; u < 3; ++u)
            a.V(rx.m_auDefaultChannels[u]);
    // Versions 12 and 13 store three hashes, so entry 3 stays 0 for them and Apply leaves the
    // movie channel alone.
    if (iVersion >= 14)
        a.V(rx.m_auDefaultChannels[3]);
    return a.Ok();
}

// Builds the mixer from a description read whole.
void Apply(Tolva_Chunk_SoundEvent_Mixer::Description const& rx, int iVersion)
{
    // The pointer is used untested because Process has already refused a missing mixer. Master
    // dynamics and default channels are applied only from the version that stores them, so an
    // older chunk leaves the live ones as they were.
    Tolva_Sound_Mixer* pxMixer = Tolva_Sound_Mixer_System::GetInstance();
    pxMixer->m_fMasterVolume = rx.m_fMasterVolume;
    if (iVersion >= 9)
    {
        Tolva_DSP_Params_Limiter::Params xLimiter = rx.m_xLimiter;
        unsigned int const uPlatform = Tolva_GetHashID(Tolva_ChunkLoading_System::Platform_GetPlatformName());
        // The first entry matching the running platform's name replaces the shared limiter; with
        // no match, or an empty list, the shared one stands.
        for (auto const& rxPlatform : rx.m_xPlatformLimiters)
            if (rxPlatform.m_uPlatformHash == uPlatform)
            {
                xLimiter = rxPlatform.m_xParams;
                break;
            }
        Tolva_Sound_Mixer_System::SetLimiterParams(xLimiter);
        Tolva_Audio_System::SetMasterLimiter(xLimiter, 0.0f);
    }
    if (iVersion >= 10)
    {
        Tolva_Sound_Mixer_System::SetCompressorParams(rx.m_xCompressor);
        Tolva_Audio_System::SetMasterCompressor(rx.m_xCompressor, 0.0f);
    }
    if (iVersion >= 16)
        Tolva_Audio_HDRManager::Set(rx.m_xHDR);
    for (auto const& rxBand : rx.m_xEQ)
        Tolva_Sound_Mixer_System::AddMasterEQParams(rxBand.m_uKey, rxBand.m_xParams);
    for (auto const& rxChannel : rx.m_xChannels)
    {
        std::unique_ptr<Tolva_Sound_Mixer_Channel> pxChannel(new (std::nothrow) Tolva_Sound_Mixer_Channel(rxChannel.m_xName.c_str()));
        if (!pxChannel)
            break;
        // The tree is given the object itself, and m_xChannels takes ownership below. Moving the
        // unique_ptr does not change the object's address, so what the tree was given stays in
        // place. A failed allocation ends the loop and keeps the channels already added.
        Tolva_Sound_Mixer_System::AddChannelToTree(*pxChannel);
        pxChannel->SetOutputMixerName(rxChannel.m_xOutputName.c_str());
        pxChannel->Set(rxChannel.m_xSettings, 0.0f);
        pxMixer->m_xChannels.push_back(std::move(pxChannel));
    }
    for (auto const& rxPreset : rx.m_xPresets)
    {
        std::unique_ptr<Tolva_Sound_Mixer_Preset> pxPreset(new (std::nothrow) Tolva_Sound_Mixer_Preset(rxPreset.m_xName.c_str()));
        if (!pxPreset)
            break;
        pxPreset->m_fValue = rxPreset.m_fValue;
        pxPreset->m_xChannelPresets = rxPreset.m_xChannels;
        // Versions 0 and 1 leave the priority as the preset's constructor set it, while the fields
        // below take the Description defaults, such as fades of 1.0.
        if (iVersion >= 2)
            pxPreset->m_ucPriority = rxPreset.m_ucPriority;
        pxPreset->m_fFadeInTime = rxPreset.m_fFadeInTime;
        pxPreset->m_fFadeOutTime = rxPreset.m_fFadeOutTime;
        pxPreset->m_fMinimumTime = rxPreset.m_fDuration;
        pxPreset->m_uValue = rxPreset.m_uValue;
        pxPreset->m_bSidechainCompression = rxPreset.m_bSidechainCompression;
        pxPreset->m_bTransient = rxPreset.m_bTransient;
        Tolva_Sound_Mixer_System::AddPresetToTree(*pxPreset);
        Tolva_Sound_Mixer_System::GetPresets().push_back(std::move(pxPreset));
    }
    if (iVersion >= 12)
    {
        Tolva_Sound_Mixer_System::SetDefaultCutsceneChannel(rx.m_auDefaultChannels[0]);
        Tolva_Sound_Mixer_System::SetDefaultMusicChannel(rx.m_auDefaultChannels[1]);
        Tolva_Sound_Mixer_System::SetDefaultStreamingSoundChannel(rx.m_auDefaultChannels[2]);
    }
    if (iVersion >= 14)
        Tolva_Sound_Mixer_System::SetDefaultFMVChannel(rx.m_auDefaultChannels[3]);
    // Must follow the preset loop, so that a default preset carried by this chunk is already
    // registered.
    Tolva_Sound_Mixer_System::SetPresetInternal(Tolva_Sound_Mixer_System::kuDefaultPresetHash, 0.0f);
}
} // namespace
} // namespace Tolva_Chunk_SoundMixer_Local

// Every false return leaves the live mixer unchanged. Once one chunk has added a channel, a later
// mixer chunk is refused; a mixer still without channels accepts another.
bool Tolva_Chunk_SoundEvent_Mixer::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_SoundMixer_Local;
    int const iVersion = rxHeader.m_iVersion;
    if (iVersion < 0 || iVersion > kiMaxVersion)
        return false;
    Tolva_Sound_Mixer const* pxMixer = Tolva_Sound_Mixer_System::GetInstance();
    if (!pxMixer || !pxMixer->m_xChannels.empty())
        return false;
    Tolva_RecordReader xIn(rxStream);
    Tolva_RecordTransfer_Reader xReader{xIn};
    Description xRead;
    if (!TransferMixer(xReader, xRead, iVersion))
    {
        Tolva_CommandConsole::Printf("Chunk \"SDMX\": the mixer is damaged; not loaded");
        return false;
    }
    Apply(xRead, iVersion);
    return true;
}

void Tolva_Chunk_SoundEvent_Mixer::Create(Tolva_Chunk_Stream& rxStream, Description const& rxMixer)
{
    using namespace Tolva_Chunk_SoundMixer_Local;
    rxStream.WriteChunk_Start(static_cast<int>(kuID), kiWrittenVersion, 0);
    Tolva_RecordTransfer_Writer xWriter{rxStream};
    // TransferMixer needs a Description it may modify, since the reader fills it, so writing works
    // on a copy.
    Description xCopy = rxMixer;
    TransferMixer(xWriter, xCopy, kiWrittenVersion);
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_Sound_Mixer_InGame::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion != 0)
        return false;
    Tolva_RecordReader xIn(rxStream);
    // The mixer system owns the payload format; this handler only checks the version and reports a
    // failed read.
    if (!Tolva_Sound_Mixer_System::ReadFromStream(xIn))
    {
        Tolva_CommandConsole::Printf("Chunk \"SMXG\": cut short; the mixer's presets are unchanged");
        return false;
    }
    return true;
}

void Tolva_Chunk_Sound_Mixer_InGame::Create(Tolva_Chunk_Stream& rxStream)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    Tolva_Sound_Mixer_System::WriteToStream(rxStream);
    rxStream.WriteChunk_End();
}

// Wraps the save block in a chunk stream and reuses the other overload, so both routes share one
// layout.
void Tolva_Chunk_Sound_Mixer_InGame::Create(Tolva_SaveBlock_Base& rxBlock)
{
    Tolva_Chunk_SaveBlock_Stream xStream(&rxBlock);
    Create(xStream);
}

void Tolva_ModuleIndex_Conversion::ClearArray()
{
    // Swapping with an empty vector releases the storage, which clear() may keep.
    std::vector<int>().swap(s_xArray);
    s_uNumModules = 0;
    s_bValid = false;
}

// Copies the entries, so the caller keeps ownership of piIndices. The valid flag is not changed
// here, so CheckNumberOfModules has to follow each new table. A uCount of 0 counts as having no
// table.
void Tolva_ModuleIndex_Conversion::SetArray(int const* piIndices, unsigned int uCount)
{
    s_xArray.assign(piIndices, piIndices + uCount);
    s_uNumModules = uCount;
}

void Tolva_ModuleIndex_Conversion::CheckNumberOfModules(int iExpected, int iFallback)
{
    // With 3 modules stored and 3 expected the flag is set, whatever iFallback is. With none
    // stored, an iFallback of 4 against 3 expected clears it.
    int const iCount = s_uNumModules ? static_cast<int>(s_uNumModules) : iFallback;
    s_bValid = iCount == iExpected;
}

int Tolva_ModuleIndex_Conversion::ConvertIndex(int iIndex)
{
    if (!s_bValid)
        return -1;
    // With a valid table {5, 2, 9}, index 1 gives 2 and index 3 gives -1, being past the end;
    // 70000 and negative indices skip the table and come back unchanged.
    if (s_uNumModules && iIndex >= 0 && iIndex < 65536)
        return static_cast<unsigned int>(iIndex) < s_xArray.size() ? s_xArray[static_cast<unsigned int>(iIndex)] : -1;
    return iIndex;
}
