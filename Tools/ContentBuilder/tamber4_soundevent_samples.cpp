/*
 * Makes a looping generator sound with a start-up intro and tests the pair after loading.
 * WriteLevel() computes the two waves from sine functions, calls Write() for the samples and
 * events that name them, and adds an emitter that plays the loop. Check() finds both events again
 * by hash and compares them with what Write() set. Name hashes join the parts, so a renamed wave
 * or event has to be renamed in each place.
 */
#include "Tools/ContentBuilder/tamber4_soundevent_samples.h"

#include "StandIn/AudioToolbox/AT_AudioFile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SoundEvent.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Tolva_Phonon.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace Tamber4_SoundEventSamples
{
void Write(Tolva_Chunk_Stream& rxOut)
{
    Tolva_Sound_Sample xStart(Tolva_GetHashID("yard_generator_start_wave"));
    xStart.m_uWaveHash = Tolva_GetHashID("yard_generator_start.wav");
    Tolva_Chunk_SoundEvent_Sample::Create(rxOut, "yard_generator_start_wave", xStart);
    Tolva_Sound_Sample xHum(Tolva_GetHashID("yard_generator_hum"));
    xHum.m_uWaveHash = Tolva_GetHashID("yard_generator_hum.wav");
    xHum.m_bLooping = true;
    Tolva_Chunk_SoundEvent_Sample::Create(rxOut, "yard_generator_hum", xHum);

    Tolva_Sound_Event xIntro(Tolva_GetHashID(kszGeneratorStart));
    xIntro.m_xSounds.push_back(&xStart);
    Tolva_Chunk_SoundEvent_Event::Create(rxOut, kszGeneratorStart, xIntro, "sfx");

    Tolva_Sound_Event xLoop(Tolva_GetHashID(kszGeneratorLoop));
    xLoop.m_xSounds.push_back(&xHum);
    xLoop.m_bEndless = true;
    xLoop.m_uFlags |= Tolva_Sound_Event::FLAG_INTRO_FIRST;
    // The intro is linked by hash and is not one of the loop's own sounds: Check() expects exactly
    // one sound in each event.
    xLoop.m_uIntroEventHash = xIntro.GetHash();
    xLoop.m_fMaxOuterRadius = 40.0f;
    xLoop.m_fFadeInTime = 0.5f;
    xLoop.m_uMaxInstances = 2;
    Tolva_Chunk_SoundEvent_Event::Create(rxOut, kszGeneratorLoop, xLoop, "sfx");
}

void WriteLevel(Tolva_Chunk_Stream& rxOut)
{
    // The two waves: a rising start-up and the looping hum.
    for (int iWave = 0; iWave < 2; ++iWave)
    {
        std::vector<int16_t> aiSamples(iWave == 0 ? 11025 : 4410);
        // The start-up's phase grows with the square of i, so its pitch climbs from 0 to about 774
        // Hz in half a second. The hum turns 0.0285 radians a sample, near 100 Hz; its 4410
        // samples make almost exactly 20 whole cycles, so the end meets the start with hardly a
        // jump.
        for (size_t i = 0; i < aiSamples.size(); ++i)
            aiSamples[i] = int16_t(4000.0 * std::sin(double(i) * (iWave == 0 ? 0.00001 * double(i) : 0.0285)));
        std::vector<uint8_t> const aucFile = AT::StandIn_WriteIMA4CAF(aiSamples.data(), aiSamples.size(), 22050.0);
        Tolva_Chunk_ResourceFile::Create(rxOut, Tolva_Chunk_ResourceFile::RESOURCE_WAVE, 0, iWave == 0 ? 0u : 1u,
                                         iWave == 0 ? "yard_generator_start.wav" : "yard_generator_hum.wav", aucFile.data(),
                                         static_cast<unsigned int>(aucFile.size()));
    }
    Write(rxOut);
    // A local event with the same hash as the loop from Write(). It only serves the emitter and
    // gets no event chunk of its own.
    Tolva_Sound_Event xLoop(Tolva_GetHashID(kszGeneratorLoop));
    xLoop.m_bEndless = true;
    Tolva_Phonon xGenerator(kuGeneratorPhonon);
    xGenerator.Initialise();
    xGenerator.m_pxEvent = &xLoop;
    xGenerator.m_uFlags = Tolva_Phonon::FLAG_ACTIVE_AT_LOAD;
    xGenerator.m_fInnerRadius = 5.0f;
    // The same 40 as the loop's m_fMaxOuterRadius in Write().
    xGenerator.m_fOuterRadius = 40.0f;
    xGenerator.m_xPosition = Tolva_Vector_3(0.0f, 0.0f, 10.0f);
    Tolva_Phonon const* const apxPhonons[1] = {&xGenerator};
    Tolva_Chunk_SoundEvent_Phonon::Create(rxOut, apxPhonons, 1);
}

int Check()
{
    Tolva_Sound_Event const* const pxLoop = Tolva_Sound_Event_Storage::FindEvent(Tolva_GetHashID(kszGeneratorLoop));
    Tolva_Sound_Event const* const pxIntro = Tolva_Sound_Event_Storage::FindEvent(Tolva_GetHashID(kszGeneratorStart));
    // The whole chain counts as one failure, whichever part of it is wrong.
    bool const bOk = pxLoop && pxIntro && pxLoop->IsEndlessPlayback() && pxLoop->m_uIntroEventHash == pxIntro->GetHash() &&
                     (pxLoop->m_uFlags & Tolva_Sound_Event::FLAG_INTRO_FIRST) && pxLoop->GetMaxOuterRadius() == 40.0f &&
                     pxLoop->GetNumSounds() == 1 && !pxIntro->IsEndlessPlayback() && pxIntro->GetNumSounds() == 1;
    if (!bOk)
        Tolva_CommandConsole::Printf("content check: %s DOES NOT hold", "the yard generator's looping sound event");
    return bOk ? 0 : 1;
}
} // namespace Tamber4_SoundEventSamples
