/*
 * Runs the audio system's life cycle and hands voice and wave requests to the Platform_ functions.
 * Initialise also hooks wave loading into the archive reader, and Shutdown unhooks it. Update
 * wraps the platform's step between two voice steps. The speaker functions share a bit mask and a
 * count, which together decide the layout that is reported.
 */
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Buffer.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Voice.h"

namespace Tolva_Audio_System_Local
{
namespace
{
// Directions (x right, y forward) of the speaker slots.
constexpr Tolva_Vector_2 kaxSpeakerAngles[Tolva_Audio_System::SPEAKER_COUNT] = {
    {-0.5f, 0.866f}, {0.5f, 0.866f}, {0.0f, 1.0f}, {0.0f, 1.0f}, {-0.5f, -0.866f},
    {0.5f, -0.866f}, {-0.985f, -0.174f}, {0.985f, -0.174f}, {0.0f, -1.0f}};

// Its address also serves as the mark by which Shutdown recognises its own hook.
bool LoadWaveFromArchive(Tolva_Chunk_Stream& rxStream, unsigned int uSize, unsigned int uTypeWord, unsigned int uFlags,
                         char const* szName)
{
    return Tolva_Audio_System::LoadWave(rxStream, uSize, uTypeWord, uFlags, szName);
}
}  // namespace
}  // namespace Tolva_Audio_System_Local

bool Tolva_Audio_System::Initialise()
{
    InitialiseMaster();
    Tolva_Audio_Buffer::CreateLoadQueue();
    Tolva_Chunk_ResourceFile::s_pfnLoadWave = &Tolva_Audio_System_Local::LoadWaveFromArchive;
    // The load queue and the hook are in place before the platform starts. They stay there when it
    // fails, and Shutdown removes them.
    s_bPlatformInitialisedOK = Platform_Initialise();
    return s_bPlatformInitialisedOK;
}

void Tolva_Audio_System::Reset()
{
    Platform_Reset();
}

void Tolva_Audio_System::Shutdown()
{
    Platform_Shutdown();
    ClearDSPChains();
    ClearStreamInfo();
    Tolva_Audio_Buffer::DestroyLoadQueue();
    // Cleared only while it is still this system's loader, so one installed by other code stays.
    if (Tolva_Chunk_ResourceFile::s_pfnLoadWave == &Tolva_Audio_System_Local::LoadWaveFromArchive)
        Tolva_Chunk_ResourceFile::s_pfnLoadWave = nullptr;
    s_bPlatformInitialisedOK = false;
}

void Tolva_Audio_System::Update()
{
    // Cross fades advance first, so the voice and platform steps below run after this frame's fade
    // has been applied.
    AdvanceCrossFades(Tolva_Timers::GetFrameTime());
    Tolva_Audio_Voice::PreUpdate();
    Platform_Update();
    Tolva_Audio_Voice::PostUpdate();
}

void Tolva_Audio_System::SetSpeakerActive(Speakers eSpeaker)
{
    // The range test comes before the shift. The bit test keeps the count equal to the number of
    // set bits: activating the same speaker twice would otherwise turn a stereo pair into a count
    // of 3 and change both position and bleed.
    if (eSpeaker >= SPEAKER_COUNT || (s_uActiveSpeakers & (1u << eSpeaker)))
        return;
    s_uActiveSpeakers |= 1u << eSpeaker;
    ++s_iNumActiveSpeakers;
}

bool Tolva_Audio_System::IsSpeakerActive(Speakers eSpeaker)
{
    return eSpeaker < SPEAKER_COUNT && (s_uActiveSpeakers & (1u << eSpeaker)) != 0;
}

Tolva_Vector_2 Tolva_Audio_System::GetSpeakerPosition(Speakers eSpeaker)
{
    // A single active speaker is straight ahead, whichever slot is asked for.
    if (s_iNumActiveSpeakers == 1)
        return {0.0f, 1.0f};
    // With two active, the front pair opens to about 70 degrees either side of forward instead of
    // the table's 30. Other slots still use the table.
    if (s_iNumActiveSpeakers == 2 && eSpeaker == SPEAKER_FRONT_LEFT)
        return {-0.939f, 0.342f};
    if (s_iNumActiveSpeakers == 2 && eSpeaker == SPEAKER_FRONT_RIGHT)
        return {0.939f, 0.342f};
    return eSpeaker < SPEAKER_COUNT ? Tolva_Audio_System_Local::kaxSpeakerAngles[eSpeaker] : Tolva_Vector_2(0.0f, 1.0f);
}

// The speaker asked for plays no part; the value depends on the count alone. No active speaker
// gives the same value as three or more.
float Tolva_Audio_System::GetSpeakerBleed(Speakers)
{
    if (s_iNumActiveSpeakers == 1)
        return 7.539823f;
    if (s_iNumActiveSpeakers == 2)
        return 3.14159265f;
    return 1.884956f;
}

Tolva_Audio_VoiceID Tolva_Audio_System::CreateVoice(unsigned int uWaveHash, unsigned int uMusicType, float fVolume,
                                                unsigned int uFlags)
{
    return Platform_CreateVoice(uWaveHash, uMusicType, fVolume, uFlags);
}

Tolva_Audio_VoiceID Tolva_Audio_System::CreateStreamingVoice(unsigned int uStreamHash, unsigned int uMusicType,
                                                         float fStartTime, unsigned int uFlags)
{
    return Platform_CreateStreamingVoice(uStreamHash, uMusicType, fStartTime, uFlags);
}

void Tolva_Audio_System::DestroyVoice(Tolva_Audio_VoiceID& rxHandle)
{
    if (rxHandle.IsNone())
        return;
    Platform_DestroyVoice(rxHandle);
    // Emptying the caller's handle makes a second call with it do nothing. Other copies of the
    // handle aren't changed.
    rxHandle = Tolva_Audio_VoiceID();
}

Tolva_Audio_Voice* Tolva_Audio_System::GetVoice(Tolva_Audio_VoiceID xHandle)
{
    // An empty handle gives null without asking the platform.
    return xHandle.IsNone() ? nullptr : Platform_GetVoice(xHandle);
}

int Tolva_Audio_System::GetNumFreeVoices()
{
    return Platform_GetNumFreeVoices();
}

int Tolva_Audio_System::GetNumLiveVoices()
{
    return Platform_GetNumLiveVoices();
}

bool Tolva_Audio_System::LoadWave(Tolva_Chunk_Stream& rxStream, unsigned int uSize, unsigned int uTypeWord,
                                  unsigned int uFlags, char const* szName)
{
    return Platform_LoadWave(rxStream, uSize, uTypeWord, uFlags, szName);
}
