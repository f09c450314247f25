#pragma once
// Tolva_GUIMenu_Audio: the sound event of each of the ten menu sound types
// (0: none), read from the "UIAU" chunk: u32 count, then that many u32 hashes;
// the first ten become types 0 to 9, the rest are read and dropped.
//
// Threads: the thread that loads archives; the main thread afterwards.
class Tolva_GUIMenu_Root;
class Tolva_RecordReader;

class Tolva_GUIMenu_Audio
{
public:
    static constexpr unsigned int kuNumTypes = 10;

    static void Initialise() { ClearLocalVariables(); }
    static void ClearLocalVariables();
    // False (nothing changed) for a record cut short.
    static bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    // Types above 9 are ignored.
    static void SetAudioType(unsigned int uType, unsigned int uHash);
    static unsigned int GetAudioHash(unsigned int uType) { return uType < kuNumTypes ? s_uSoundEventHash[uType] : 0; }
    // Plays the type's sound through the menu sound voices (owner: the
    // object); nothing for a type above 9, no sound, or an object that mutes
    // menu sounds.
    static void Play(unsigned int uType, Tolva_GUIMenu_Root const* pxObject);

    static unsigned int s_uSoundEventHash[kuNumTypes];
    static bool s_bDataChanged;
};
