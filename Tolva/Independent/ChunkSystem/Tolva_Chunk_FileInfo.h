#pragma once
// "FNFO" file information (any version): u32 uncompressed file size (the
// size load progress uses, for the outermost archive, when not 0), then 4
// skipped bytes in version 1. The header's flags name the companion archives
// loaded at this point, in this order (base: the archive's own name without a
// ".tlxpatch" ending, at most 255 characters):
//
//   bit 1  localised data        base + "_" + data language code
//                                (not for names containing "GmSnd.tlx")
//   bit 2  localised audio data  base + "_wav_" + audio language code, with
//                                the shared-archive override
//                                <name>"_wav_Shared" / <name>"_wav_SharedPatch"
//   bit 4  sound bank            base + platform sound extension + ".sounds"
//   bit 8  streamed sound bank   base + platform sound extension + ".streamsounds"
//
// A language code is its override when one is set, else the current
// language's two-letter code; a localised companion that does not exist in
// another language than English falls back to "en". Bits 1 and 2 are ignored
// while localised loading is skipped, which it is while a companion loads. A
// companion named like the archive itself (case ignored) is not loaded.
//
// Threads: the thread that loads archives; the setters from the main thread
// between loads.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Chunk_FileInfo
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("FNFO");
    enum COMPANION_FLAGS : unsigned int
    {
        COMPANION_LOCALISED_DATA = 0x1,
        COMPANION_LOCALISED_AUDIO = 0x2,
        COMPANION_SOUND_BANK = 0x4,
        COMPANION_STREAMED_SOUND_BANK = 0x8,
    };
    static constexpr unsigned int kuMaxBaseNameLength = 255;
    static constexpr unsigned int kuMaxLanguageCodeLength = 15;

    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    static void Create(Tolva_Chunk_Stream& rxStream, unsigned int uCompanionFlags, unsigned int uUncompressedSize);

    static void SetSkipLocalisedFileLoading(bool bSkip) { s_bSkipLocalisedFileLoading = bSkip; }
    // Null (or empty) clears the override; longer codes are cut to 15 characters.
    static void SetLocalisedFileLanguageOverride(char const* szCode);
    static void SetLocalisedAudioDataFileLanguageOverride(char const* szCode);
    // The size of the whole chunk.
    static unsigned int GetChunkSize() { return 24; }

private:
    static bool s_bSkipLocalisedFileLoading;
    static char s_acDataLanguageOverride[kuMaxLanguageCodeLength + 1];
    static char s_acAudioLanguageOverride[kuMaxLanguageCodeLength + 1];
};
