#pragma once
// The sound samples of the level archive (samples, events, a mapping, the
// mixer, streamed sounds) and the save round trip of the loaded level.
//
// Threads: the builder's main thread.
#include <string>

class Tolva_Chunk_Stream;

namespace Tamber4_SoundSamples
{
// The sound events of the player's exertion and recover vocals.
char const* const kszPlayerExertion = "player_exertion";
char const* const kszPlayerRecover = "player_recover";
// Writes the sound chunks into the level archive being written.
void Write(Tolva_Chunk_Stream& rxOut);
// Writes the player's vocal sound events (kszPlayerExertion,
// kszPlayerRecover) into the sample level.
void WritePlayerVocals(Tolva_Chunk_Stream& rxOut);
// Checks what the level's sound chunks loaded; answers the number of failures.
int Check();
// Saves the loaded level's state into a plain and a compressed save block
// and loads each back over it; the entity of uEntityGuid must come back.
// Answers the number of failures.
int CheckSaveRoundTrip(unsigned int uEntityGuid);
// A tiny movie ("fmv/intro.mp4") and its soundtracks in English and French
// ("sounds/fmv/<language>/intro.caf"), below the content root.
bool WriteMovieFiles(std::string const& rszRoot);
// Reads them back; answers the number of failures.
int CheckMovieFiles(std::string const& rszRoot);
} // namespace Tamber4_SoundSamples
