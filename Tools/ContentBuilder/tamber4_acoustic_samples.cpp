/*
 * Makes the acoustic content of a sample level and later verifies what loaded. AddVolumes extends
 * the static lists of Tolva_Audio_Architecture, while Write builds its pieces as local objects and
 * streams them out as chunks; WriteLevel adds the wave and the shared chunks ahead of them. The
 * pieces refer to each other by hash or guid, so a name or number changed in one place has to
 * change wherever it is used. Check looks the loaded pieces up by those same identifiers.
 */
#include "Tools/ContentBuilder/tamber4_acoustic_samples.h"

#include "Tools/ContentBuilder/tamber4_worldfx_samples.h"

#include "StandIn/AudioToolbox/AT_AudioFile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sound.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SoundEvent.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_SoundController.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Architecture.h"
#include "Tolva/Independent/Sound/Tolva_Audio_PSA_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_ReverbManagement.h"
#include "Tolva/Independent/Sound/Tolva_Phonon.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace Tamber4_AcousticSamples
{
void AddVolumes(Tolva_Audio_ArchitectureVolume& rxYard)
{
    rxYard.m_bHasReverb = true;
    // The volume stores just the hash of the preset's name, and Write creates the preset under the
    // same constant, which is what ties the two together.
    rxYard.m_uReverbIdentifier = Tolva_GetHashID(kszYardReverb);
    rxYard.m_fReverbSendLevel = 0.8f;
    auto* pxDoor = new Tolva_Audio_ArchitectureVolume;
    pxDoor->m_uVolumeHash = kuDoorVolume;
    pxDoor->m_fPriority = 150.0f;
    pxDoor->m_bHasBackgroundSound = true;
    pxDoor->m_uBackgroundWaveHash = Tolva_GetHashID("ambience_rain");
    // The bounds run in pairs, x 8 to 12, y -5 to 1 and z -2 to 2, which gives the box of 4 x 6 x
    // 4.
    pxDoor->m_xGeometry.AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(8.0f, 12.0f, -5.0f, 1.0f, -2.0f, 2.0f), Tolva_Quat()));
    // Descriptor 0 belongs to the cuboid just added, so AddVolume has to come first.
    pxDoor->m_xGeometry.m_axDescriptors[0].m_iKind = 2;
    pxDoor->m_xGeometry.m_axDescriptors[0].m_bCrossfade = true;
    // The calculation order and the coarse box are derived from the geometry, so both are made
    // after the volume and its descriptor are complete.
    pxDoor->m_xGeometry.RegenerateCalculationOrderArray();
    pxDoor->m_xGeometry.GenerateCoarseBB();
    Tolva_Audio_Architecture::s_xVolumes.push_back(pxDoor);
    auto* pxLink = new Tolva_Audio_ArchitectureVolume_Relationship;
    // The link names its volumes by hash. Check expects the doorway as volume B, so A and B cannot
    // be swapped freely.
    pxLink->m_uVolumeAHash = rxYard.m_uVolumeHash;
    pxLink->m_uVolumeBHash = kuDoorVolume;
    pxLink->m_fOcclusionValue = 0.4f;
    Tolva_Audio_Architecture::s_xVolumeRelationships.push_back(pxLink);
}

void Write(Tolva_Chunk_Stream& rxOut)
{
    char const* const aszReverbs[1] = {kszYardReverb};
    Tolva_Audio_Reverb xYard;
    // The reverb delay is not set here, yet Check expects 0.04 in the loaded preset.
    xYard.m_iRoom = -1000;
    xYard.m_fDecayTime = 1.5f;
    xYard.m_iReverb = -800;
    Tolva_Chunk_ReverbPresets::Create(rxOut, aszReverbs, &xYard, 1);

    Tolva_Sound_Sample xHumLoop(Tolva_GetHashID("door_hum_loop"));
    // This hash must match the resource name WriteLevel gives the wave, with its .wav ending; the
    // sample itself is named without it.
    xHumLoop.m_uWaveHash = Tolva_GetHashID("door_hum_loop.wav");
    Tolva_Chunk_SoundEvent_Sample::Create(rxOut, "door_hum_loop", xHumLoop);
    Tolva_Sound_Event xHum(Tolva_GetHashID("door_hum"));
    // The event keeps the address of the local sample, so the sample must stay in scope until both
    // events that share it are written.
    xHum.m_xSounds.push_back(&xHumLoop);
    xHum.m_bEndless = true;
    Tolva_Chunk_SoundEvent_Event::Create(rxOut, "door_hum", xHum, "sfx");
    // The engine preset's loop (the truck's engine slot plays it): the same
    // looping sample, endless.
    Tolva_Sound_Event xEngine(Tolva_GetHashID("engine_loop"));
    xEngine.m_xSounds.push_back(&xHumLoop);
    xEngine.m_bEndless = true;
    Tolva_Chunk_SoundEvent_Event::Create(rxOut, "engine_loop", xEngine, "sfx");

    Tolva_Phonon xDoor(kuDoorPhonon);
    // Initialise comes before the assignments, so no default it sets can replace the values below.
    xDoor.Initialise();
    xDoor.m_pxEvent = &xHum;
    xDoor.m_uFlags = Tolva_Phonon::FLAG_ACTIVE_AT_LOAD;
    xDoor.m_fOuterRadius = 24.0f;
    xDoor.m_xPosition = Tolva_Vector_3(10.0f, 0.0f, -2.0f);
    xDoor.m_pxSpline.reset(new Tolva_Spline<Tolva_Vector_3>);
    // The spline runs 4 units along z at x 10, the middle of the doorway box, and starts at the
    // phonon's own position.
    Tolva_Vector_3 const axPoints[2] = {Tolva_Vector_3(10.0f, 0.0f, -2.0f), Tolva_Vector_3(10.0f, 0.0f, 2.0f)};
    xDoor.m_pxSpline->SetPointPositions(2, axPoints);
    Tolva_Phonon const* const apxPhonons[1] = {&xDoor};
    Tolva_Chunk_SoundEvent_Phonon::Create(rxOut, apxPhonons, 1);

    // The controller finds its phonon by guid, so it needs no pointer to the local object above.
    Tolva_ServerEntity_SoundController xController(Tolva_ServerEntity_SoundController::kusClassID, kuDoorController, kuDoorPhonon, true);
    xController.SetEntityActive(true);
    Tolva_Chunk_Entity::Create(&xController, rxOut);
}

void WriteLevel(Tolva_Chunk_Stream& rxOut)
{
    // The door's hum: a low tone of a fifth of a second that loops.
    std::vector<int16_t> aiSamples(4410);
    // 4410 samples at 22050 Hz last 0.2 seconds. A step of 0.0142 radians makes a tone of about 50
    // Hz, just under ten cycles per loop, and the peak of 3000 fits easily in 16 bits.
    for (size_t i = 0; i < aiSamples.size(); ++i)
        aiSamples[i] = int16_t(3000.0 * std::sin(double(i) * 0.0142));
    std::vector<uint8_t> const aucFile = AT::StandIn_WriteIMA4CAF(aiSamples.data(), aiSamples.size(), 22050.0);
    Tolva_Chunk_ResourceFile::Create(rxOut, Tolva_Chunk_ResourceFile::RESOURCE_WAVE, 0, 1u, "door_hum_loop.wav", aucFile.data(),
                                     static_cast<unsigned int>(aucFile.size()));
    Tamber4_WorldFxSamples::WriteArchitecture(rxOut);
    Tamber4_WorldFxSamples::WriteEnginePreset(rxOut);
    Write(rxOut);
}

int Check()
{
    int iFailures = 0;
    // A failed check is printed and counted but does not stop the run, so one pass reports all
    // failures.
    auto const fnExpect = [&iFailures](bool bOk, char const* szWhat) {
        if (!bOk)
        {
            Tolva_CommandConsole::Printf("content check: %s DOES NOT hold", szWhat);
            ++iFailures;
        }
    };
    Tolva_Audio_ArchitectureVolume const* pxDoor = Tolva_Audio_Architecture::FindVolume(kuDoorVolume);
    // The order of the tests matters: the pointer is tested before it is read, and the size before
    // element 0. Exactly one relationship is expected, so a second one in the level would fail
    // this check.
    fnExpect(pxDoor && pxDoor->m_xGeometry.m_axDescriptors[0].m_bCrossfade && pxDoor->m_fPriority == 150.0f &&
                 Tolva_Audio_Architecture::s_xVolumeRelationships.size() == 1 &&
                 Tolva_Audio_Architecture::s_xVolumeRelationships[0]->m_pxVolumeB == pxDoor && !Tolva_Audio_Architecture::s_xVolumeBVH.IsEmpty(),
             "the sample doorway volume and its relationship");
    Tolva_Audio_Reverb const* pxYard = Tolva_Audio_ReverbManagement::FindReverb(Tolva_GetHashID(kszYardReverb));
    fnExpect(pxYard && pxYard->m_fDecayTime == 1.5f && pxYard->m_fReverbDelay == 0.04f, "the sample yard reverb");
    Tolva_Phonon const* pxPhonon = Tolva_Phonon_System::s_xHandler.FindPhonon(kuDoorPhonon);
    fnExpect(pxPhonon && pxPhonon->m_pxEvent && pxPhonon->m_pxEvent->IsEndlessPlayback() && pxPhonon->m_pxSpline &&
                 pxPhonon->m_pxSpline->GetNumPoints() == 2,
             "the sample door phonon");
    // The engine preset drives an instance: made, its parameter swept, given back.
    Tolva_Audio_PSA_Instance* pxEngine = Tolva_Audio_PSA_System::CreateInstance(Tolva_GetHashID("engine"));
    // A null instance leaves this false, so a failed creation counts as a failure and the block
    // below is skipped.
    bool bDriven = pxEngine != nullptr;
    if (pxEngine)
    {
        pxEngine->SetPlaybackPosition(Tolva_Vector_3(0.0f, 0.0f, 5.0f));
        // The last value of the sweep, 0.3, is the one GetParameter must return exactly.
        for (float fRevs : {0.1f, 0.5f, 0.9f, 0.3f})
            pxEngine->SetParameter(fRevs);
        // The count of 1 also requires that no other automation instance is alive when Check runs.
        bDriven = pxEngine->GetParameter() == 0.3f && Tolva_Audio_PSA_System::GetNumInstances() == 1;
        Tolva_Audio_PSA_System::DestroyInstance(pxEngine);
        // DestroyInstance is expected to clear the caller's pointer as well as bring the count
        // back to 0.
        bDriven = bDriven && !pxEngine && Tolva_Audio_PSA_System::GetNumInstances() == 0;
    }
    fnExpect(bDriven, "the sample engine automation drives an instance");
    return iFailures;
}
} // namespace Tamber4_AcousticSamples
