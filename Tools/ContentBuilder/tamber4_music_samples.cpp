/*
 * Makes the sample's music, places what starts it in the level, and loads the file again to check
 * the result. The parts are joined by guids and name hashes: entering the volume sends block
 * usBlock, its message fires the music trigger entity, that names the trigger data, which names
 * the track, whose layer names the stream. WriteMusic and Check both set up and shut down the one
 * music system, so neither may run while something else relies on its contents.
 */
#include "Tools/ContentBuilder/tamber4_music_samples.h"

#include "StandIn/AudioToolbox/AT_AudioFile.h"
#include "Tools/ContentBuilder/tamber4_volume_trigger_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_DynamicMusic.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sound.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Activatable.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_DynamicMusicTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_VolumeTrigger.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace Tamber4_MusicSamples
{
namespace
{
constexpr char const* kszStream = "music_patrol";
constexpr double kdRate = 22050.0;
// At a tempo of 120 a bar lasts 2 s, so the body, the outro and the end fall on bar lines: after
// one, three and four bars.
constexpr float kfBody = 2.0f, kfOutro = 6.0f, kfEnd = 8.0f;
constexpr uint32_t kuNoGuid = 999, kuActorsMask = Tamber4_VolumeTriggerSamples::kuTriggerMask;

// The layer: a soft tone pulsing on each beat, mono IMA4.
std::vector<uint8_t> PatrolFile()
{
    // 8 s at 22050 Hz is 176400 samples, so the stream lasts as long as the tracks that play it.
    std::vector<int16_t> aiSamples(static_cast<size_t>(kdRate * kfEnd));
    for (size_t u = 0; u < aiSamples.size(); ++u)
    {
        double const dTime = double(u) / kdRate;
        // dBeat climbs from 0 towards 1 over each half second, one beat at the tracks' tempo of
        // 120, so a new tempo needs a new length here. The strength falls from 3000 on the beat to
        // 1500 a quarter second later. At 220 Hz a beat holds 110 whole waves, so the jump back to
        // full strength meets the sine at zero.
        double const dBeat = std::fmod(dTime, 0.5) / 0.5;
        aiSamples[u] = int16_t(3000.0 * (1.0 - dBeat) * std::sin(2.0 * 3.14159265358979 * 220.0 * dTime));
    }
    return AT::StandIn_WriteIMA4CAF(aiSamples.data(), aiSamples.size(), kdRate);
}

// The game's volume trigger record around the engine's (version 4: mask,
// vehicle, two squads, count dead).
class StartVolume final : public Tolva_ServerEntity_VolumeTrigger
{
public:
    StartVolume() : Tolva_ServerEntity_VolumeTrigger(Tolva_ServerEntity_VolumeTrigger::kusClassID, kuVolumeGuid) {}
    unsigned int GetOccupierGuid() const override { return kuNoGuid; }
    int GetNumOccupiers() const override { return 0; }
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override
    {
        // The version leads, the engine's record follows and the game's fields come last; this
        // order is the format.
        rxStream << 4u;
        Tolva_ServerEntity_VolumeTrigger::WriteToChunkStream(rxStream);
        rxStream << kuActorsMask << kuNoGuid << kuNoGuid << kuNoGuid << false;
    }
};

// A failure is printed and counted but does not stop the check, so one run reports every
// expectation that fails.
void Expect(int& riFailures, bool bOk, char const* szWhat)
{
    if (bOk)
        return;
    Tolva_CommandConsole::Printf("content check: %s DOES NOT hold", szWhat);
    ++riFailures;
}
} // namespace

void WriteMusic(Tolva_Chunk_Stream& rxOut)
{
    Tolva_Dynamic_Music_System::Initialise();
    Tolva_Dynamic_Music_TrackData* pxTrack = Tolva_Dynamic_Music_System::CreateNewTrack();
    pxTrack->m_xName = Tolva_String(kszTrack);
    pxTrack->m_axLayerNames[0] = Tolva_String(kszStream);
    pxTrack->m_fTempo = 120.0f;
    pxTrack->m_fBodyStart = kfBody;
    pxTrack->m_fOutroStart = kfOutro;
    pxTrack->m_fEndTime = kfEnd;
    Tolva_Dynamic_Music_Trigger_Data* pxStart = Tolva_Dynamic_Music_System::CreateNewTriggerData();
    pxStart->m_xName = Tolva_String(kszTrigger);
    pxStart->m_uNameHash = Tolva_GetHashID(kszTrigger);
    // The trigger finds its track by hash, so this must be the hash of the very name the track was
    // given above.
    pxStart->m_pxPlay->m_uTrackHash = Tolva_GetHashID(kszTrack);
    // The game-over music: the same layer under its own track name, started
    // by the HUD blueprint's trigger when a level is lost.
    Tolva_Dynamic_Music_TrackData* pxGameOver = Tolva_Dynamic_Music_System::CreateNewTrack();
    pxGameOver->m_xName = Tolva_String(kszGameOverTrack);
    pxGameOver->m_axLayerNames[0] = Tolva_String(kszStream);
    pxGameOver->m_fTempo = 120.0f;
    pxGameOver->m_fBodyStart = kfBody;
    pxGameOver->m_fOutroStart = kfOutro;
    pxGameOver->m_fEndTime = kfEnd;
    Tolva_Dynamic_Music_Trigger_Data* pxGameOverStart = Tolva_Dynamic_Music_System::CreateNewTriggerData();
    pxGameOverStart->m_xName = Tolva_String(kszGameOverTrigger);
    pxGameOverStart->m_uNameHash = Tolva_GetHashID(kszGameOverTrigger);
    pxGameOverStart->m_pxPlay->m_uTrackHash = Tolva_GetHashID(kszGameOverTrack);
    // Create takes just the stream and writes what the music system holds, so both tracks and both
    // triggers have to exist by now, and Shutdown must wait until after it.
    Tolva_Chunk_DynamicMusic::Create(rxOut);
    Tolva_Dynamic_Music_System::Shutdown();

    std::vector<uint8_t> const aucStream = PatrolFile();
    // The entry's name is the one both tracks give as their layer, and its size must be that of
    // the data passed below.
    Tolva_Chunk_StreamingSounds::Entry const axStreams[1] = {{kszStream, false, unsigned(aucStream.size())}};
    Tolva_Chunk_StreamingSounds::Create(rxOut, axStreams, 1, reinterpret_cast<char const*>(aucStream.data()));
}

void Write(Tolva_Chunk_Stream& rxOut, unsigned short usBlock)
{
    using Box = float const[6];
    // A reference to an array of exactly six floats, so a box of another length would not compile.
    Box& rafBox = Tamber4_VolumeTriggerSamples::kafStartBox;
    StartVolume xVolume;
    xVolume.GetVolumeGroup().AddVolume(
        new Tolva_Volume_Cuboid(Tolva_Bounding_Box(rafBox[0], rafBox[1], rafBox[2], rafBox[3], rafBox[4], rafBox[5]), Tolva_Quat()));
    Tolva_EventAndMessage xEntered;
    xEntered.usEventID = static_cast<unsigned short>(Tolva_ServerEntity_Trigger::kiEventTriggered);
    xEntered.xBlock.SetIndex(usBlock);
    xVolume.SetEvents(1, &xEntered);
    xVolume.SetEntityActive(true);
    Tamber4_WorldSamples::WriteServerHalf(rxOut, xVolume);

    Tolva_ServerEntity_DynamicMusicTrigger xMusic(Tolva_ServerEntity_DynamicMusicTrigger::kusClassID, kuMusicTriggerGuid);
    // The kind says what the hash names: here trigger data, which leads on to the track, and not
    // the track itself.
    xMusic.SetMusic(Tolva_GetHashID(kszTrigger), Tolva_ServerEntity_DynamicMusicTrigger::KIND_MUSIC_TRIGGER);
    xMusic.SetEntityActive(true);
    Tamber4_WorldSamples::WriteServerHalf(rxOut, xMusic);
}

void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock)
{
    Tolva_StaticMessage xFire;
    xFire.m_usMessageID = Tolva_ServerEntity_Activatable::kusMsgTrigger;
    xFire.m_uTargetGuid = kuMusicTriggerGuid;
    rxBlock.AddMessage(xFire);
}

// Returns the number of failed expectations, 0 when all hold. The sample level must already be
// written. All chunk handlers are dropped at the start and again at the end, so a caller that
// needs its own has to register them afterwards.
int Check()
{
    int iFailures = 0;
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Dynamic_Music_System::Initialise();
    Tolva_Chunk_DynamicMusic::RegisterHandlers();
    // Together with the music handlers this covers the chunks the expectations below depend on;
    // the level's other chunks get no handler here.
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_StreamingSounds::kuID, &Tolva_Chunk_StreamingSounds::Process);
    Expect(iFailures, Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx"), "Samples\\sample_level.tlx loads its music");
    Tolva_Dynamic_Music_TrackData const* pxTrack = Tolva_Dynamic_Music_System::GetTrackByHash(Tolva_GetHashID(kszTrack));
    Tolva_Dynamic_Music_Trigger_Data const* pxStart = Tolva_Dynamic_Music_System::GetTriggerDataByHash(Tolva_GetHashID(kszTrigger));
    // 120 beats a minute give 0.5 s a beat and 2 s for a bar of four. The pointers are tested
    // before use, so the check can carry on after a failed load.
    Expect(iFailures,
           pxTrack && pxTrack->GetBarDuration() == 2.0f && pxTrack->m_fEndTime == kfEnd && pxStart && pxStart->m_pxPlay &&
               pxStart->m_pxPlay->m_uTrackHash == Tolva_GetHashID(kszTrack) &&
               Tolva_Audio_System::GetStreamInfo(Tolva_GetHashID(kszStream)) != nullptr,
           "the sample music track, its trigger and its stream");
    Tolva_Dynamic_Music_Trigger_Data const* pxGameOver = Tolva_Dynamic_Music_System::GetTriggerDataByHash(Tolva_GetHashID(kszGameOverTrigger));
    Expect(iFailures,
           Tolva_Dynamic_Music_System::GetTrackByHash(Tolva_GetHashID(kszGameOverTrack)) != nullptr && pxGameOver &&
               pxGameOver->m_pxPlay && pxGameOver->m_pxPlay->m_uTrackHash == Tolva_GetHashID(kszGameOverTrack),
           "the game-over music track and its trigger");
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    // The tracks and triggers looked up above belong to the music system, so it is shut down after
    // their last use.
    Tolva_Dynamic_Music_System::Shutdown();
    return iFailures;
}
} // namespace Tamber4_MusicSamples
