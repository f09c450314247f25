#pragma once
// Tolva_Apple_FileAccess: this platform's files.
//
// An engine file name (any case, '/' or '\' as separators) is turned into a
// full path under one of three roots:
//   bundle     read-only content shipped with the application;
//   cache      content fetched later (on-demand packs); reads fall back to it;
//   documents  save slots, ini files and user settings.
// Open files live in a table of 56 handles; each keeps its own position, so
// the system handle's offset is never relied on.
//
// Names are relative to a root. A name with a ".." component never resolves,
// and a full path is accepted only when it lies under the root it resolves
// in, so data cannot reach files outside the content roots.
//
// Threads: any thread (the handle table is locked); one thread at a time per
// handle. The roots are set once by the host before use.

namespace NS
{
class FileManager;
}

enum TOLVA_APPLE_OPEN : unsigned int
{
    TOLVA_APPLE_OPEN_READ = 0,      // bundle, then cache; a missing file fails
    TOLVA_APPLE_OPEN_CACHE = 1,     // cache, read and write; created when missing
    TOLVA_APPLE_OPEN_APPEND = 2,    // documents, starts at the end; created when missing
    TOLVA_APPLE_OPEN_DOCUMENTS = 3, // documents, read and write; created when missing
};

enum TOLVA_APPLE_SEEK : unsigned int
{
    TOLVA_APPLE_SEEK_SET = 0,
    TOLVA_APPLE_SEEK_CURRENT = 1,
};

class Tolva_Apple_FileAccess
{
public:
    static constexpr unsigned int kuMaxOpenFiles = 56;
    static constexpr unsigned int kuMaxPathLength = 768;
    static constexpr unsigned int kuMaxErrorText = 1024;

    static void Initialise();
    static void Shutdown();
    static bool IsInitialised() { return s_bInitialised; }

    // Writes the full path of the name into out (at most outSize bytes) and
    // returns out; an empty string when the name does not resolve. In read
    // mode the result must be an existing file (or, with bDirectoryAllowed, a
    // directory); bCacheRoot sends a read-mode name straight to the cache.
    static char const* GenerateFullPath(char const* szName, char* szOut, unsigned int uOutSize, TOLVA_APPLE_OPEN eMode,
                                        bool bDirectoryAllowed = false, bool bCacheRoot = false);
    // The name as found on disk, relative to its root (768 bytes of room).
    static bool SafeFOpen(char const* szName, char* szResolved, TOLVA_APPLE_OPEN eMode);

    static bool FileExists(char const* szName, TOLVA_APPLE_OPEN eMode, bool bCacheRoot = false);
    static bool CreateDir(char const* szName, TOLVA_APPLE_OPEN eMode);
    static bool CreateDirectoryForFile(char const* szPath, TOLVA_APPLE_OPEN eMode);

    static unsigned int GetFileSize(char const* szName);
    static unsigned int GetFileSize(int iHandle);

    static bool Open(char const* szName, int& iHandle, TOLVA_APPLE_OPEN eMode);
    static bool Close(int iHandle);
    static bool Seek(int iHandle, long long iOffset, TOLVA_APPLE_SEEK eMode);
    // The error outputs may be null; both must be given for an error to be
    // reported (szErrorText takes kuMaxErrorText bytes).
    static bool Read(int iHandle, void* pDst, unsigned int uSize, int* piErrorCode, char* szErrorText);
    static bool Write(int iHandle, void const* pSrc, unsigned int uSize, int* piErrorCode, char* szErrorText);
    // As Read, but answers how many bytes really arrived (a read at the end
    // of the file delivers fewer); -1 on an error.
    static long long ReadAvailable(int iHandle, void* pDst, unsigned int uSize);
    static unsigned int GetPosition(int iHandle);
    static bool Delete(int iHandle);
    // Makes the open file's written bytes durable.
    static bool Flush(int iHandle);
    // Renames a file within a mode's root, replacing the destination in one
    // step (a reader sees the old file or the new one, never a mix).
    static bool Rename(char const* szFrom, char const* szTo, TOLVA_APPLE_OPEN eMode);

    typedef void (*FindFilesCallback)(char const* szPath);
    static void FindFiles(char const* szDirectory, char const* szExtension, FindFilesCallback pfnCallback, bool bRecurse,
                          bool bSkip);
    static void FindFilesInternal(char const* szDirectory, char const* szExtension, FindFilesCallback pfnCallback,
                                  bool bRecurse, bool bAlwaysFalse);

    static void GetArtPrefix(char* szOut);
    static void ReleaseExternalHandle(int& iHandle);

private:
    static NS::FileManager* s_pxFileManager;
    static bool s_bInitialised;
};
