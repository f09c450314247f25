// This platform's half of the audio system: everything goes to Tolva_iOS_Audio.
#include "Tolva/Apple/Sound/Tolva_iOS_Audio.h"
#include "Tolva/Apple/Sound/Tolva_iOS_Voice.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"

// True in all cases, since Tolva_iOS_Audio::Initialise returns nothing to pass on.
bool Tolva_Audio_System::Platform_Initialise()
{
    Tolva_iOS_Audio::Initialise();
    return true;
}

void Tolva_Audio_System::Platform_Reset()
{
    Tolva_iOS_Audio::Reset();
}

void Tolva_Audio_System::Platform_Shutdown()
{
    Tolva_iOS_Audio::Shutdown();
}

void Tolva_Audio_System::Platform_Update()
{
    Tolva_iOS_Audio::Update();
}

// Only the wave's hash counts here. The handle is none when the wave has not been loaded or all
// voice slots are taken.
Tolva_Audio_VoiceID Tolva_Audio_System::Platform_CreateVoice(unsigned int uWaveHash, unsigned int, float, unsigned int)
{
    return Tolva_iOS_Audio::CreateVoice(uWaveHash);
}

// The start time matters only above 0; otherwise the stream begins at its start.
Tolva_Audio_VoiceID Tolva_Audio_System::Platform_CreateStreamingVoice(unsigned int uStreamHash, unsigned int,
                                                                      float fStartTime, unsigned int)
{
    return Tolva_iOS_Audio::CreateStreamingVoice(uStreamHash, fStartTime);
}

// Submix voices are not made on this platform, so callers get the none handle.
Tolva_Audio_VoiceID Tolva_Audio_System::Platform_CreateSubmixVoice(bool, unsigned int, unsigned int)
{
    return Tolva_Audio_VoiceID();
}

void Tolva_Audio_System::Platform_DestroyVoice(Tolva_Audio_VoiceID xHandle)
{
    Tolva_iOS_Audio::DestroyVoice(xHandle);
}

// Null for a handle whose voice has been destroyed, even if its slot is in use again.
Tolva_Audio_Voice* Tolva_Audio_System::Platform_GetVoice(Tolva_Audio_VoiceID xHandle)
{
    return Tolva_iOS_Audio::GetVoice(xHandle);
}

void Tolva_Audio_System::Platform_SetMasterDSP(unsigned int, float) {}

// The type word is passed along but LoadWave ignores it.
bool Tolva_Audio_System::Platform_LoadWave(Tolva_Chunk_Stream& rxStream, unsigned int uSize, unsigned int uTypeWord,
                                           unsigned int uFlags, char const* szName)
{
    return Tolva_iOS_Audio::LoadWave(rxStream, uSize, uTypeWord, uFlags, szName);
}

Tolva_Audio_Buffer* Tolva_Audio_System::Platform_GetAudioBuffer(unsigned int)
{
    return nullptr;
}

int Tolva_Audio_System::Platform_GetNumFreeVoices()
{
    return Tolva_iOS_Audio::CountFreeVoices();
}

// Free voices are the total less the handles in use, so this comes back to the handles in use: 5
// in use gives 5, whatever the total.
int Tolva_Audio_System::Platform_GetNumLiveVoices()
{
    return Tolva_iOS_Audio::kiNumVoices - Tolva_iOS_Audio::CountFreeVoices();
}

bool Tolva_Audio_System::Platform_EnableBinaural(bool)
{
    return false;
}

void* Tolva_Audio_System::Platform_CreateVoiceIterator()
{
    return nullptr;
}

bool Tolva_Audio_System::Platform_IsBinauralAvailable()
{
    return false;
}
