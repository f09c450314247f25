#pragma once
// The sample level's music: an eight-second streamed track "patrol" of one
// layer ("music_patrol", 120 beats a minute, 2 s bars, intro to 2 s, body
// to 6 s, outro to 8 s) and its play trigger "start_patrol", and the level
// logic that fires it: a game volume trigger (class
// 78, guid kuVolumeGuid) round the player's start (any actor) whose triggered event
// sends block kuBlocks' message 5 to the music trigger entity (class 84,
// guid kuMusicTriggerGuid), which sends message 107 to every client.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;
class Tolva_StaticMessageBlock;

namespace Tamber4_MusicSamples
{
constexpr unsigned int kuMusicTriggerGuid = 12900u;
constexpr unsigned int kuVolumeGuid = 12901u;
constexpr unsigned int kuBlocks = 1;
// The entities the level holds for this sample.
constexpr unsigned int kuEntities = 2;
constexpr char const* kszTrack = "patrol";
constexpr char const* kszTrigger = "start_patrol";
// The game-over music: track "game_over" (the same layer and timings) and
// its play trigger, named by the HUD blueprint "HUD_Generic".
constexpr char const* kszGameOverTrack = "game_over";
constexpr char const* kszGameOverTrigger = "start_game_over";

// The track, its trigger and its stream.
void WriteMusic(Tolva_Chunk_Stream& rxOut);
// The volume trigger (its event sends block usBlock) and the music trigger entity.
void Write(Tolva_Chunk_Stream& rxOut, unsigned short usBlock);
// The block: message 5 to the music trigger entity.
void MakeMessageBlock(Tolva_StaticMessageBlock& rxBlock);
// Checks what the level's music chunks loaded; answers the number of failures.
int Check();
} // namespace Tamber4_MusicSamples
