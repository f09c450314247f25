#pragma once
// Tolva_ChunkLoading_System: loads an archive and hands each chunk to the
// system that owns its identifier.
//
// Loading one archive: the file is opened and its header recognised (plain or
// compressed, see Tolva_FileAccess.h); at the outermost level a patch archive
// named <archive>".tlxpatch" beside it replaces the body: the patch's chunks
// are dispatched in its order, and each "PTCH" chunk splices in a byte range
// of the base archive's body at that point. Then the body is read chunk by
// chunk until the end marker, the end of the file, or a reading error.
//
// Dispatch: every identifier the engine knows has a fixed header size (16 to
// 64 bytes, read before the handler runs) and a fixed kind of handler: one
// that reads the chunk stream, or one that reads the file handle under it.
// Owning systems register their handler at start-up:
//
//   Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_ChunkID("WOFX"), &Tolva_Chunk_WorldEffects::Process);
//
// Whatever a handler leaves unread is skipped by the chunk's size; a handler's
// false answer drops that chunk only. A known identifier without a registered
// handler, a known identifier that is only ever skipped, and an unknown
// identifier that the game's parser does not take are all skipped by size (the
// first and last with a console line). A handler that reads past its chunk
// ends the archive at the next chunk; earlier chunks stay loaded.
//
// Handlers build their objects into the current resource bank; whoever starts
// a load chooses the bank first. Handlers may load further archives (nested
// loads run their own chunk loop, without patch lookup or callbacks). One
// thread loads archives at a time; nothing here is locked.
//
// Threads: one load at a time, on the thread that loads archives; handlers
// register during start-up, before any load runs.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

class Tolva_Chunk_File_Stream;

class Tolva_ChunkLoading_System
{
public:
    // What a handler is given besides the header it was dispatched with (the
    // identifier's full header, extended words included).
    typedef bool (*StreamHandler)(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream);
    typedef bool (*FileHandleHandler)(Tolva_Chunk_Header const& rxHeader, int iFileHandle);
    // The game's parser for identifiers the engine does not know. It either
    // takes the chunk (reads the header itself with ReadChunk_GetNextHeader,
    // reads what it wants, answers its result) or answers false reading nothing.
    typedef bool (*ProjectChunkParser)(Tolva_Chunk_Header* pxHeader, Tolva_Chunk_File_Stream& rxStream);

    enum HANDLER_KIND
    {
        HANDLER_STREAM,
        HANDLER_FILE_HANDLE,
        HANDLER_PATCH, // "PTCH": handled by the loader itself
    };

    static constexpr TOLVA_CHUNKID kuPatchChunkID = Tolva_ChunkID("PTCH");
    static constexpr unsigned int kuPatchHeaderSize = 32;
    static constexpr unsigned int kuMaxFilenameLength = 256;

    // Loads the named archive on the calling thread; false when it does not
    // open or its header is not valid (a valid archive answers true even when
    // a chunk fails). The buffer has no use on this platform.
    static bool LoadTolvaFile(char const* szName, unsigned char* pucBuffer = nullptr);
    // The same on a handle the caller opened and closes.
    static bool LoadTolvaFile(int iFileHandle);
    // The header check and chunk loop on an open handle.
    static bool LoadTolvaFileMain(int iFileHandle);
    // Whether the body of the last outermost archive loaded on this thread's
    // turn ended in damage (a chunk cut short, an over-read, a size that
    // cannot be, a decoder that met damaged data, a patch's base range that
    // could not be read whole) rather than at its end marker or the file's
    // end at a chunk boundary. The load still answers true and the chunks before the damage
    // stay; a caller that must know the archive came whole (the asynchronous
    // loader's items) asks here.
    static bool DidLastLoadEndInDamage() { return s_bLastLoadEndedInDamage; }
    // Reads and dispatches one chunk; false at the end marker or in the
    // stream's error state. iBaseHandle is the base archive's handle while a
    // patch is read, else -1.
    static bool ProcessChunk(Tolva_Chunk_File_Stream& rxStream, int iBaseHandle);

    static bool ProcessTolvaFileHeader(Tolva_Chunk_File_Stream& rxStream);
    static void EndProcessTolvaFile(Tolva_Chunk_File_Stream&) {}

    // Registration. Each identifier takes the kind of handler its table entry
    // names; false for an identifier the table does not know or the wrong
    // kind. Registering again replaces the handler; null removes it.
    static bool RegisterStreamHandler(TOLVA_CHUNKID uID, StreamHandler pfnHandler);
    static bool RegisterFileHandleHandler(TOLVA_CHUNKID uID, FileHandleHandler pfnHandler);
    static void UnregisterAllHandlers();
    // Whether a handler is registered for the identifier.
    static bool IsRegistered(TOLVA_CHUNKID uID);
    // The identifiers the dispatch table knows, in table order.
    static unsigned int GetNumIdentifiers();
    static TOLVA_CHUNKID GetIdentifier(unsigned int uIndex);
    // The header size read for a known identifier; 0 for others.
    static unsigned int GetHeaderSize(TOLVA_CHUNKID uID);
    static bool IsSkippedIdentifier(TOLVA_CHUNKID uID);

    static void SetProjectSpecificChunkParser(ProjectChunkParser pfnParser);
    // Called on the loading thread after each chunk of an outermost load with
    // the archive's handle (progress displays read the handle's position
    // there, on the thread that reads it). Null: none.
    static void SetChunkProcessedCallback(void (*pfnCallback)(int iFileHandle)) { s_pfnChunkProcessedCallback = pfnCallback; }
    static void SetFileLoadCallbacks(void (*pfnBegin)(char const* szName), void (*pfnEnd)(bool bOk));
    // Asks the running chunk loops (nested ones included) to stop after their
    // current chunk; ignored when no loop runs.
    static void RequestTermination();

    // The uncompressed size announced by the file-information chunk.
    static void SetFileSize(unsigned int uSize) { s_uFileSize = uSize; }
    static unsigned int GetFileSize() { return s_uFileSize; }
    static void YieldBackgroundProcessing() {}

    // For handlers that load a file named inside an archive: when szName
    // begins with the open archive's directory (compared without regard to
    // case, '/' equal to '\'), that prefix is rewritten in the archive's own
    // spelling; otherwise szName is unchanged.
    static void FixUpDirectoryPathInReferencedFile(int iFileHandle, char* szName);

    // Platform half.
    static char* Platform_GetTempChunkMemory(unsigned int uSize);
    static void Platform_ReturnTempChunkMemory(char* pcMemory);
    static char const* Platform_GetPlatformExtension();
    static char const* Platform_GetSoundFileExtension();
    static char const* Platform_GetPlatformName();

    // -1 when no load runs, 0 inside the outermost load.
    static int GetRecursionLevel() { return s_iRecursionLevel; }
    // Chunk loops running, and whether they have been asked to stop.
    static int GetAllowTerminationCounter() { return s_iAllowTerminationCounter; }
    static bool ShouldTerminate() { return s_bShouldTerminate; }
    static ProjectChunkParser GetProjectSpecificChunkParser() { return ProjectSpecificChunkParser; }

private:
    static int s_iRecursionLevel;
    static void (*s_pfnBeginLoadCallback)(char const* szName);
    static void (*s_pfnEndLoadCallback)(bool bOk);
    static void (*s_pfnChunkProcessedCallback)(int iFileHandle);
    static bool s_bShouldTerminate;
    static int s_iAllowTerminationCounter; // chunk loops running
    static ProjectChunkParser ProjectSpecificChunkParser;

    static bool ProcessPatchChunk(Tolva_Chunk_File_Stream& rxStream, Tolva_Chunk_Header& rxHeader, int iBaseHandle);
    static unsigned int s_uFileSize;
    static bool s_bLastLoadEndedInDamage;
};

// Loads an archive by name with no buffer.
bool LoadTolvaFile(char const* szName);
