#pragma once
// Tolva_Chunk_HashedLocalisedText: the "HTXT" chunk, one page of localised
// strings (Tolva_HashedLocalisedText). Header: the common 16 bytes and the
// string count. Versions 0 to 3 are read:
//
//   page hash u32 (v >= 1; v0: page 0x25C2AF8A)
//   string data size in bytes u32 (v >= 1; v0: chunk size - 20 - 8 per string)
//   language u32 (v >= 3; a page in another language is left unread)
//   per string: hash u32, length n u32 (terminator included), n UTF-16 units
//   page name, a chunk string (v >= 2; dropped)
//   trailing block size m u32 and m bytes (v >= 1; skipped)
//
// A page already loaded is not read again unless reloading is allowed. A
// chunk whose strings do not fit its stated data size, or that ends early, is
// refused whole (nothing of it is kept).
//
// Threads: Process on the thread that loads archives; SetAllowReload and the
// writer on the main thread.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

#include <vector>

class Tolva_Chunk_HashedLocalisedText
{
public:
    static constexpr TOLVA_CHUNKID kuChunkID = Tolva_ChunkID("HTXT");
    static constexpr int kiVersion = 3;
    static constexpr unsigned int kuVersion0PageHash = 0x25C2AF8Au;

    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    // The same on a stream standing after the 20-byte header.
    static bool ProcessStream(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // Allowed only while the asynchronous loader is idle; otherwise ignored.
    static void SetAllowReload(bool bReload);
    static bool GetAllowReload() { return s_bReload; }

    // Writes a whole chunk of the current version (tools).
    struct String
    {
        unsigned int m_uHash;
        wchar_t const* m_pwcText;
    };
    static void Create(Tolva_Chunk_Stream& rxStream, unsigned int uPageHash, unsigned int uLanguage,
                       char const* szPageName, std::vector<String> const& axStrings);

private:
    static bool s_bReload;
};
