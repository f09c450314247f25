#pragma once
// Tolva_Chunk_ResourceFile: chunks that bring whole files into the engine.
//
//   "RSCF" resource file (file handle; extra words: resource type, type word,
//          data size): the resource's name (string), then its data. Types:
//          0 renderer resource (Platform_Process), 2 and 8 texture
//          (Tolva_Texture_Management::LoadTextureFromResourceFile), 3 wave
//          (the installed wave loader), 6 another archive named by the name,
//          loaded at once (flag bit 0: its extension becomes the current
//          language's two-letter code). An archive already being loaded
//          further out (itself, or a cycle) is refused with a console line.
//   "RSFL" resource-file list (file handle; extra word: count): names of
//          companion files, each followed by three words. A ".gi*" companion
//          that does not belong to the archive being loaded marks that load
//          as renamed (Tolva_AsyncLoader).
//   "STLX" shared-archive reference (stream; extra word: offset): with flag
//          bit 0 clear, the one chunk at that offset of the shared archive
//          (Tolva_Shared_TLX_System) is dispatched in its place. A reference
//          to a chunk whose dispatch is already under way (itself, a cycle)
//          is refused with a console line.
//   "LTXT" / "PTXT" localised text: read by the localised-text system, not here.
//
// Threads: the thread that loads archives (one at a time, see
// Tolva_ChunkLoading_System).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_String;

class Tolva_Chunk_ResourceFile
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("RSCF");
    enum RESOURCE_TYPE : unsigned int
    {
        RESOURCE_RENDERER = 0,
        RESOURCE_TEXTURE = 2,
        RESOURCE_WAVE = 3,
        RESOURCE_ARCHIVE = 6,
        RESOURCE_TEXTURE_ALTERNATE = 8,
    };
    static constexpr unsigned int kuDLCBankID = 99547;
    static constexpr unsigned int kuMaxNestedArchives = 16;

    static void RegisterHandlers();
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);

    // Writes a resource chunk around uSize bytes of data.
    static void Create(Tolva_Chunk_Stream& rxStream, unsigned int uType, unsigned int uTypeWord, unsigned int uFlags,
                       char const* szName, void const* pData, unsigned int uSize);

    // The renderer's half for type 0: the type word is the renderer entry's
    // kind, the data size its size. Called with the file just after the
    // name; the file is left at the entry's end.
    static bool Platform_Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle, char const* szName);

    // The audio system installs its wave loader here (stream over the
    // handle, data size, type word, flags word, name); without one waves are
    // passed over and answer false.
    typedef bool (*WaveLoader)(Tolva_Chunk_Stream& rxStream, unsigned int uSize, unsigned int uTypeWord, unsigned int uFlags,
                               char const* szName);
    static WaveLoader s_pfnLoadWave;
    // Set by the game while its start-up state runs: the intro speech line
    // (s_szStartUpSkippedWave, a name suffix) is then not loaded.
    static bool s_bInStartUpState;
    static char const* s_szStartUpSkippedWave;
};

class Tolva_Chunk_ResourceFileList
{
public:
    static bool Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    static void Create(Tolva_Chunk_Stream& rxStream, char const* const* pszNames, unsigned int uCount);
};

class Tolva_Chunk_Use_Shared_TLX
{
public:
    static constexpr TOLVA_CHUNKID kuID = Tolva_ChunkID("STLX");
    static constexpr unsigned int kuMaxNesting = 8;
    static bool Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    // The size of a reference chunk for a referenced name.
    static unsigned int GetChunkSize(char const* szName);
    // A reference to the chunk at uOffset; the name (kept for tools) pads it.
    static void Create(Tolva_Chunk_Stream& rxStream, unsigned int uOffset, unsigned int uFlags, char const* szName);
};

class Tolva_Chunk_LocalText
{
public:
    static bool Process(Tolva_Chunk_Header const&, int) { return false; }
};

class Tolva_Chunk_LocalText_Page
{
public:
    static bool Process(Tolva_Chunk_Header const&, int) { return false; }
};
