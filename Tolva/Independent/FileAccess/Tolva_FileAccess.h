#pragma once
// Tolva_FileAccess: the engine's file layer above the platform.
//
// A fixed table of 40 numbered handles (0 to 39; -1 means none), each with
// its file name, a logical read position and a decompressor. Every archive
// reader goes through it. ProcessTolvaFileHeader is the one place that
// recognises an archive's 8-byte magic:
//
//   "Tolva   "  plain archive (the engine word and three spaces)
//   "TolvaCmp"  Huffman coded          "TolvaZlb"  one zlib stream
//   "TolvaZbb"  zlib in blocks         "TolvaZsb"  zstd
//
// (compared without regard to case). For a compressed kind the handle is
// switched to the matching decoder (see Tolva_DecoderWrapper.h), whose output
// starts with the plain magic again; from then on reads deliver decompressed
// bytes, and positions count decompressed bytes from that inner magic, so
// after the header check both kinds stand at position 8. Small reads of a
// compressed file are served from up to 16 KiB the layer decodes ahead (never
// past the size the decoder announced), so chunk loading, which reads field
// by field, does not go through the decoder per field.
//
// Typical use:
//   int iFile = Tolva_FileAccess::Open("Levels\\Mission1\\level.tlx");
//   if (iFile != -1 && Tolva_FileAccess::ProcessTolvaFileHeader(iFile)) { ... ReadData ... }
//   Tolva_FileAccess::Close(iFile);
//
// Open and close may come from any thread (only the free-handle list is
// locked); one handle is used by one thread at a time. ReadString uses one
// shared buffer and belongs to archive loading, which runs on one thread.
// The trailing flags of several calls have no effect on this platform.
//
// Threads: any thread; the handle table is locked, and one thread at a time
// reads through a given handle.
#include "Tolva/Independent/FileAccess/Tolva_DecoderWrapper.h"

class Tolva_FileAccess
{
public:
    static constexpr int kiMaxOpenFiles = 40;
    static constexpr unsigned int kuMaxFilenameLength = 256; // terminator included
    static constexpr unsigned int kuStringBufferSize = 512;

    // Once, before any file is read: builds the free-handle list, then
    // Platform_Initialise. A second call does nothing.
    static void Initialise();
    // Closes any file still open, then Platform_Shutdown, then destroys the list.
    static void Shutdown();
    static bool IsInitialised();

    // Each answers a handle, or -1 when no handle is free or the platform
    // cannot open the name (the handle is then released again).
    static int Open(char const* szName, bool bFlag0 = false, bool bFlag1 = false);
    // As Open, but the handle never decompresses.
    static int OpenRaw(char const* szName, bool bFlag = false);
    // Not supported on this platform: -1.
    static int OpenFromMemory(void const* pData, unsigned int uSize, bool bFlag = false);
    static int LoadAsynchronous(char const* szName);
    static int GetAsynchronousLoadingStatus(int iHandle);
    // Nothing for -1, a handle that is not open, or before Initialise.
    static void Close(int iHandle, unsigned char* pucBuffer = nullptr, bool bFlag = false);
    static void HandleExcessOpenFiles(char const* szName, bool bFlag) {}

    // Reads exactly iSize bytes (through the decoder when there is one); a
    // size of 0 or below reads nothing and answers false. The position grows
    // by what a decoder delivered, or by iSize after a successful plain read.
    static bool ReadData(int iHandle, void* pDst, int iSize, bool bFlag = false);
    static bool SkipData(int iHandle, int iSize, bool bFlag = false);
    // Every seek of a compressed file restarts decompression from the start
    // and drops the bytes before the target.
    static bool SeekFile(int iHandle, unsigned int uPosition, bool bFlag = false);
    // For a handle decoding zlib blocks, jumps to the block that holds the
    // position; any other handle seeks as SeekFile does.
    static bool SeekFileCompressed(int iHandle, unsigned int uPosition, unsigned int uCompressedOffset,
                                   unsigned int uBlockOffset, bool bFlag = false);

    // Reads a chunk string (NUL-terminated, padded to 4 bytes) into the shared
    // 512-byte buffer. A string of 512 or more characters is cut to 511 and
    // its length reported as 512; the rest stays unread. Answers null for the
    // null-string marker. puWords receives the 32-bit words consumed.
    static char const* ReadString(int iHandle, unsigned int* puLength = nullptr, unsigned int* puWords = nullptr);
    static char const* GetLastReadString(unsigned int* puLength = nullptr, unsigned int* puWords = nullptr);
    // One line: stops at a NUL, a line feed (not stored) or a failed read,
    // drops carriage returns, stores at most uSize - 1 characters and always a
    // terminator. Answers the characters stored.
    static unsigned int ReadLine(int iHandle, char* szBuffer, unsigned int uSize);
    static bool CanBeRead(int iHandle) { return iHandle != -1; }

    // Reads the 8-byte magic and, for a compressed kind, begins its decoder and
    // checks the inner magic. True for a readable archive. A file with an
    // unknown magic, or a compressed kind without a decoder, is reported on
    // the console and answers false; the caller closes the handle.
    static bool ProcessTolvaFileHeader(int iHandle, bool bFlag = false);
    // For callers that know a file's format: begin a decoder at the current
    // file offset.
    static bool SetCompressed(int iHandle);
    static bool SetZlibCompressed(int iHandle);
    static bool SetZlibBlockCompressed(int iHandle);
    static bool SetCompressed(int iHandle, TOLVA_COMPRESSION_TYPE eType);

    static TOLVA_COMPRESSION_TYPE GetCompressionType(int iHandle);
    static unsigned int GetDecompressedFileSize(int iHandle);
    // Whether the handle's decoder met damaged data (false for a plain file).
    static bool HasDecoderFailed(int iHandle);
    static unsigned int GetNumOpenCompressedFiles();

    static char const* GetFilename(int iHandle);
    static unsigned int GetFilePosition(int iHandle);
    static void SetFilePosition(int iHandle, unsigned int uPosition);

    static void SetDefaultFileToLoad(char const* szName);
    static bool HasDefaultFileToLoad();
    static char const* GetDefaultFileToLoad();

    // ---------------------------------------------------------------------
    // Platform half (defined by the platform layer), addressed by handle.
    // Decoders read their compressed bytes through these directly.
    static void Platform_Initialise();
    static void Platform_Shutdown();
    static bool Platform_Open(int iHandle, char const* szName);
    static void Platform_Close(int iHandle);
    static bool Platform_SeekFile(int iHandle, unsigned int uPosition);
    static bool Platform_ReadData(int iHandle, void* pDst, unsigned int uSize);
    static bool Platform_ReadDataFast(int iHandle, void* pDst, unsigned int uSize);
    static bool Platform_SkipUncompressedData(int iHandle, unsigned int uSize);
    static unsigned int Platform_GetFileSize(int iHandle);
    static unsigned int Platform_GetFileSize(char const* szName);
    static bool Platform_FileExists(char const* szName);
    static void Platform_FindFiles(char const* szFolder, char const* szExtension, void (*pfnCallback)(char const*),
                                   bool bRecurse, bool bSkip);
    static void Platform_GetArtPrefix(char* szOut);
    static bool Platform_DiscExists();
    static bool Platform_OpenFromMemory(int iHandle, void const* pData, unsigned int uSize);
    static bool Platform_LoadAsynchronous(int iHandle, char const* szName);
    static int Platform_GetAsynchronousLoadingStatus(int iHandle);
};
