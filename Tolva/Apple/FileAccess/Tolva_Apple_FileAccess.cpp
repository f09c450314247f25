/*
 * Turns game file names, in either separator style and often in the wrong letter case, into real
 * paths, and does positioned file input and output on small integer handles. Reading looks in the
 * app bundle first and then in the caches folder; the writing modes go straight to the caches or
 * documents folder. An open file is an entry of one fixed table, and its handle is the index. Each
 * transfer seeks to the position kept in that entry, so the system handle's own offset does not
 * matter between calls. Initialise must run before names can be resolved or files opened, and
 * Close gives the entry back.
 */
#include "Tolva/Apple/FileAccess/Tolva_Apple_FileAccess.h"

#include "StandIn/Foundation/NS_AutoreleasePool.h"
#include "StandIn/Foundation/NS_Bundle.h"
#include "StandIn/Foundation/NS_FileHandle.h"
#include "StandIn/Foundation/NS_FileManager.h"
#include "Tolva/Independent/Collections/Tolva_Handle_List.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace Tolva_Apple_FileAccess_Local
{
namespace
{
// One entry of the open-file table; the integer handle given to callers is its index.
struct OpenFileInfo
{
    // Null while the entry is closed, and also while Open has reserved the slot but not finished;
    // IsOpen relies on this.
    NS::FileHandle* pxHandle = nullptr;
    // The position for the next transfer. Seek changes only this number, and the system handle
    // follows at the next read or write.
    unsigned long long uPosition = 0;
    // The resolved full path, kept so that Delete can remove the file from its handle alone.
    char acPath[Tolva_Apple_FileAccess::kuMaxPathLength] = {};
};

// The list hands out the indices of this array, so both are sized by the same constant. The mutex
// guards the list only, not the entries: two threads may use different handles at once, but calls
// on one handle have to be kept apart by their callers.
OpenFileInfo g_axOpenFileInfo[Tolva_Apple_FileAccess::kuMaxOpenFiles];
Tolva_Handle_List<Tolva_Apple_FileAccess::kuMaxOpenFiles> g_xExternalHandleList;
Tolva_Mutex g_xFileHandleMutex;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

std::string Lower(std::string szText)
{
    // The step through unsigned char matters where char is signed: a UTF-8 byte such as 0xC3 would
    // reach tolower as a negative number, which is undefined.
    for (char& c : szText)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return szText;
}

// Splits on '/' and '\', dropping empty components.
std::vector<std::string> Components(std::string const& szPath)
{
    std::vector<std::string> axParts;
    std::string szPart;
    for (char c : szPath)
    {
        if (IsSeparator(c))
        {
            if (!szPart.empty())
                axParts.push_back(szPart);
            szPart.clear();
        }
        else
            szPart += c;
    }
    // The last component has no separator after it, so it is added here: "a//b\c" gives a, b and
    // c.
    if (!szPart.empty())
        axParts.push_back(szPart);
    return axParts;
}

// A name that climbs out of its root is never resolved.
bool ClimbsOut(char const* szName)
{
    // Only a whole component counts, so "a..b" passes while "a/../b" and "a\..\b" do not.
    for (std::string const& szPart : Components(szName))
        if (szPart == "..")
            return true;
    return false;
}

// True for a path strictly below the folder. The separator test keeps siblings out: "/a/game2/x"
// begins with "/a/game", but the next character is '2'. The folder itself gives false, so callers
// may cut at the folder's length and find a separator there.
bool StartsWithFolder(std::string const& szPath, std::string const& szFolder)
{
    return szPath.size() > szFolder.size() && !szPath.compare(0, szFolder.size(), szFolder) &&
           IsSeparator(szPath[szFolder.size()]);
}

// Transfers run inside their own autorelease scope, so that system objects
// made on worker threads are freed promptly.
class AutoreleaseScope
{
public:
    AutoreleaseScope() : m_pxPool(NS::AutoreleasePool::Create()) {}
    ~AutoreleaseScope() { m_pxPool->Release(); }
    // A copy would release the same pool a second time.
    AutoreleaseScope(AutoreleaseScope const&) = delete;
    AutoreleaseScope& operator=(AutoreleaseScope const&) = delete;

private:
    NS::AutoreleasePool* m_pxPool;
};

// The range is tested before the table is indexed, so any integer may be passed, including the -1
// of a failed Open.
bool IsOpen(int iHandle)
{
    return iHandle >= 0 && iHandle < static_cast<int>(Tolva_Apple_FileAccess::kuMaxOpenFiles) &&
           g_axOpenFileInfo[iHandle].pxHandle;
}

// Fills both outputs or neither: a caller that passes only one of them gets nothing. The text
// buffer must hold kuMaxErrorText characters; longer text is cut.
void ReportError(NS::Error const& xError, int* piErrorCode, char* szErrorText)
{
    if (!piErrorCode || !szErrorText)
        return;
    *piErrorCode = xError.iCode;
    std::snprintf(szErrorText, Tolva_Apple_FileAccess::kuMaxErrorText, "\n\n%s", xError.szDescription.c_str());
}

// Only the append and documents modes lead to the documents folder. Every other mode, reading
// included, gets the caches folder, which the system may empty when space runs short.
std::string RootFor(TOLVA_APPLE_OPEN eMode)
{
    NS::FileManager* pxManager = NS::FileManager::defaultManager();
    return pxManager->URLForDirectory(eMode == TOLVA_APPLE_OPEN_APPEND || eMode == TOLVA_APPLE_OPEN_DOCUMENTS
                                          ? NS::SearchPathDirectory::Documents
                                          : NS::SearchPathDirectory::Caches);
}

// Declared ahead because the bundle lookup borrows the root walk for folders, while Resolve uses
// both.
bool ResolveUnderRoot(char const* szName, std::string const& szRoot, TOLVA_APPLE_OPEN eMode, std::string& szFull,
                      std::string& szRelative);

// The bundle's part of read-mode resolution. Answers the file's path, or an
// empty string when the bundle does not hold the name.
std::string ResolveInBundle(char const* szName, bool bDirectoryAllowed)
{
    NS::Bundle* pxBundle = NS::Bundle::mainBundle();
    std::string szName0 = szName;

    // The caller's own spelling first.
    size_t uLastSep = szName0.find_last_of("/\\");
    // A dot counts as an extension only after the last separator: in "maps.v2/level" the dot is at
    // 4 and the separator at 7, so the name has no extension.
    size_t uDot = szName0.rfind('.');
    bool bHasExtension = uDot != std::string::npos && (uLastSep == std::string::npos || uDot > uLastSep);
    if (bHasExtension)
    {
        // The bundle takes name and extension apart: "ui/hud.png" is asked for as "ui/hud" and
        // "png".
        std::string szFound =
            pxBundle->pathForResource(szName0.substr(0, uDot).c_str(), szName0.substr(uDot + 1).c_str());
        if (!szFound.empty())
            return szFound;
    }

    // Then without regard to case or separator style.
    std::string szLower = szName0.substr(0, Tolva_Apple_FileAccess::kuMaxPathLength);
    for (char& c : szLower)
        if (c == '\\')
            c = '/';
    szLower = Lower(szLower);
    std::string szRoot = pxBundle->resourcePath();
    std::string szRootLower = Lower(szRoot);
    // A full path into the bundle is accepted too. Both sides are in lower case here, so the root
    // may be spelled in any case; the separator left at the front goes in the loop below.
    if (StartsWithFolder(szLower, szRootLower))
        szLower.erase(0, szRootLower.size());
    while (!szLower.empty() && szLower[0] == '/')
        szLower.erase(0, 1);
    if (szLower.empty())
        return std::string();

    uLastSep = szLower.rfind('/');
    uDot = szLower.rfind('.');
    bHasExtension = uDot != std::string::npos && (uLastSep == std::string::npos || uDot > uLastSep);
    bool bHasDirectory = uLastSep != std::string::npos;

    // Needs a separator somewhere in the name: "audio/" is looked up as a folder, but plain
    // "audio" falls through to the empty result below, and Resolve then tries the caches folder.
    if (bHasDirectory && !bHasExtension)
    {
        // A folder: walked from the resource folder without regard to case.
        std::string szFull, szRelative;
        bool bIsDirectory = false;
        // Read mode makes the walk fail on a missing component instead of inventing a lower-case
        // one. The walk also accepts files, hence the directory test.
        if (bDirectoryAllowed && ResolveUnderRoot(szLower.c_str(), szRoot, TOLVA_APPLE_OPEN_READ, szFull, szRelative) &&
            NS::FileManager::defaultManager()->fileExistsAtPath(szFull.c_str(), &bIsDirectory) && bIsDirectory)
            return szFull;
        return std::string();
    }
    if (!bHasExtension)
        return std::string();

    // The listing covers the whole bundle, so that folders match without
    // regard to case as well; the lower-cased tail of a listed path must equal
    // the name and begin at a folder boundary (a.pc must not find xa.pc).
    std::vector<std::string> axPaths = pxBundle->pathsForResourcesOfType(szLower.c_str() + uDot + 1, nullptr);
    for (std::string const& szPath : axPaths)
    {
        // A strictly longer path guarantees that uStart is at least 1, so the character before the
        // tail exists.
        if (szPath.size() <= szLower.size())
            continue;
        size_t uStart = szPath.size() - szLower.size();
        // For "data/a.pc" (9 characters) and the listed "/b/Data/A.PC" (12), uStart is 3 and the
        // character at 2 is '/', so the lower-cased tail is compared and the path is returned in
        // its own spelling.
        if (szPath[uStart - 1] != '/')
            continue;
        if (Lower(szPath.substr(uStart)) == szLower)
            return szPath;
    }
    return std::string();
}

// The root walk: each component is matched without regard to case against
// the folder reached so far. In read mode an unmatched component means the
// file is not there (no result); in the writing modes it is used in lower
// case, so new files and folders are created in lower case.
bool ResolveUnderRoot(char const* szName, std::string const& szRoot, TOLVA_APPLE_OPEN eMode, std::string& szFull,
                      std::string& szRelative)
{
    std::string szName0 = szName;
    std::string szRest;
    // A full path under the root loses the root. Any other name, even one with a leading '/', is
    // taken as relative, since Components drops the empty first part.
    if (StartsWithFolder(szName0, szRoot))
        szRest = szName0.substr(szRoot.size());
    else if (!szName0.empty() && szName0[0] == '/' && !szRoot.compare(0, szName0.size(), szName0))
        return false; // the root itself or a folder above it
    else
        szRest = szName0;

    std::vector<std::string> axParts = Components(szRest);
    if (axParts.empty())
        return false;

    NS::FileManager* pxManager = NS::FileManager::defaultManager();
    std::string szCurrent = szRoot;
    szRelative.clear();
    std::vector<std::string> axEntries;
    // Turns false at the first component not found on disk. Nothing below it can exist, so the
    // later ones are lower-cased without listing any folder.
    bool bFolderExists = true;
    for (std::string const& szPart : axParts)
    {
        std::string szOnDisk;
        if (bFolderExists && pxManager->contentsOfDirectoryAtPath(szCurrent.c_str(), axEntries))
        {
            // The first entry that matches wins, should a folder hold two names that differ only
            // in case.
            for (std::string const& szEntry : axEntries)
                if (!strcasecmp(szEntry.c_str(), szPart.c_str()))
                {
                    szOnDisk = szEntry;
                    break;
                }
        }
        if (szOnDisk.empty())
        {
            if (eMode == TOLVA_APPLE_OPEN_READ)
                return false;
            szOnDisk = Lower(szPart);
            bFolderExists = false;
        }
        // The spelling on disk is used where there is one. Writing "save/New/Slot.dat" under a
        // root that holds "Save" gives "Save/new/slot.dat" as the relative path.
        szCurrent += "/" + szOnDisk;
        szRelative += (szRelative.empty() ? "" : "/") + szOnDisk;
    }
    szFull = szCurrent;
    return true;
}

// The one place where names become paths. On success szFull is the full path and szRelative the
// same path below its root; on failure both are empty. Nothing is created here, so in a writing
// mode success does not mean that the file exists.
bool Resolve(char const* szName, TOLVA_APPLE_OPEN eMode, bool bDirectoryAllowed, bool bCacheRoot, std::string& szFull,
             std::string& szRelative)
{
    szFull.clear();
    szRelative.clear();
    if (!szName || !*szName || ClimbsOut(szName))
        return false;

    // bCacheRoot leaves the bundle out, so a caller can ask about the copy in the caches folder
    // even when the bundle holds the same name.
    if (eMode == TOLVA_APPLE_OPEN_READ && !bCacheRoot)
    {
        std::string szFound = ResolveInBundle(szName, bDirectoryAllowed);
        if (!szFound.empty())
        {
            std::string szRoot = NS::Bundle::mainBundle()->resourcePath();
            szFull = szFound;
            // The extra 1 drops the separator after the root, which StartsWithFolder has just
            // confirmed.
            szRelative = StartsWithFolder(szFound, szRoot) ? szFound.substr(szRoot.size() + 1) : szFound;
            return true;
        }
    }

    if (!ResolveUnderRoot(szName, RootFor(eMode), eMode, szFull, szRelative))
        return false;
    // A writing mode accepts a path that is not there yet, and a caller that allows folders takes
    // whatever the walk found. Only a plain read goes on to insist on a file.
    if (eMode != TOLVA_APPLE_OPEN_READ || bDirectoryAllowed)
        return true;
    bool bIsDirectory = true;
    if (NS::FileManager::defaultManager()->fileExistsAtPath(szFull.c_str(), &bIsDirectory) && !bIsDirectory)
        return true;
    // The walk has already filled both strings with the folder's path, so they are emptied to keep
    // the rule that failure leaves no path.
    szFull.clear();
    szRelative.clear();
    return false;
}

void CopyOut(std::string const& szText, char* szOut, unsigned int uOutSize)
{
    // The relative path is optional for SafeFOpen's callers, so a null buffer is accepted.
    if (!szOut || !uOutSize)
        return;
    // A path that does not fit is no path at all: a cut path names another file.
    if (szText.size() >= uOutSize)
    {
        szOut[0] = 0;
        return;
    }
    std::memcpy(szOut, szText.c_str(), szText.size() + 1);
}
} // namespace
} // namespace Tolva_Apple_FileAccess_Local

NS::FileManager* Tolva_Apple_FileAccess::s_pxFileManager = nullptr;
bool Tolva_Apple_FileAccess::s_bInitialised = false;

// Until this has run, names do not resolve and Open fails. The manager pointer and the flag change
// together, so code that has checked the flag may use the pointer.
void Tolva_Apple_FileAccess::Initialise()
{
    s_pxFileManager = NS::FileManager::defaultManager();
    s_bInitialised = s_pxFileManager != nullptr;
}

// Leaves the open-file table alone. Close does not ask for the flag, so files still open can be
// closed afterwards.
void Tolva_Apple_FileAccess::Shutdown()
{
    s_pxFileManager = nullptr;
    s_bInitialised = false;
}

// Never returns null: the result is szOut, or an empty literal when szOut is null. With a buffer
// of at least one character, failure shows as an empty string, which is what the callers below
// test.
char const* Tolva_Apple_FileAccess::GenerateFullPath(char const* szName, char* szOut, unsigned int uOutSize,
                                                     TOLVA_APPLE_OPEN eMode, bool bDirectoryAllowed, bool bCacheRoot)
{
    using namespace Tolva_Apple_FileAccess_Local;
    if (szOut && uOutSize)
        szOut[0] = 0;
    if (!s_bInitialised || !szOut || !uOutSize)
        return szOut ? szOut : "";
    std::string szFull, szRelative;
    if (Resolve(szName, eMode, bDirectoryAllowed, bCacheRoot, szFull, szRelative))
        CopyOut(szFull, szOut, uOutSize);
    return szOut;
}

// Opens nothing: it resolves the name and hands back the path relative to its root, in the
// spelling found on disk. szResolved may be null; otherwise it must hold kuMaxPathLength
// characters.
bool Tolva_Apple_FileAccess::SafeFOpen(char const* szName, char* szResolved, TOLVA_APPLE_OPEN eMode)
{
    using namespace Tolva_Apple_FileAccess_Local;
    if (szResolved)
        szResolved[0] = 0;
    if (!s_bInitialised)
        return false;
    std::string szFull, szRelative;
    if (!Resolve(szName, eMode, false, false, szFull, szRelative))
        return false;
    CopyOut(szRelative, szResolved, kuMaxPathLength);
    return true;
}

bool Tolva_Apple_FileAccess::FileExists(char const* szName, TOLVA_APPLE_OPEN eMode, bool bCacheRoot)
{
    char acPath[kuMaxPathLength];
    GenerateFullPath(szName, acPath, sizeof acPath, eMode, false, bCacheRoot);
    // A path in a writing mode says nothing about existence, hence the question to the system. A
    // non-empty path also proves that Initialise has run, so the manager pointer is set.
    return acPath[0] && s_pxFileManager->fileExistsAtPath(acPath);
}

bool Tolva_Apple_FileAccess::CreateDir(char const* szName, TOLVA_APPLE_OPEN eMode)
{
    char acPath[kuMaxPathLength];
    GenerateFullPath(szName, acPath, sizeof acPath, eMode, true);
    return acPath[0] && s_pxFileManager->createDirectoryAtPath(acPath, true);
}

// Makes the folders in front of a file name, outermost first. For "save/slot/a.dat" the separators
// at 4 and 9 give "save" and then "save/slot"; the text after the last separator is not made. A
// name without any folder returns false.
bool Tolva_Apple_FileAccess::CreateDirectoryForFile(char const* szPath, TOLVA_APPLE_OPEN eMode)
{
    using namespace Tolva_Apple_FileAccess_Local;
    if (!s_bInitialised || !szPath)
        return false;
    bool bCreated = false;
    std::string szText = szPath;
    for (size_t i = 0; i < szText.size(); ++i)
    {
        // A separator at index 0 has no folder name before it.
        if (!IsSeparator(szText[i]) || i == 0)
            continue;
        char acPath[kuMaxPathLength];
        GenerateFullPath(szText.substr(0, i).c_str(), acPath, sizeof acPath, eMode, true);
        // Leading parts of a full path that lie at or above the root do not resolve. They are
        // passed over, and the walk goes on to the parts below the root.
        if (!acPath[0])
            continue;
        if (!s_pxFileManager->createDirectoryAtPath(acPath, true))
            return false;
        bCreated = true;
    }
    return bCreated;
}

// Opens the file for the length of the call, so it needs a free handle. The result 0 can mean an
// empty file, a missing one or a full table.
unsigned int Tolva_Apple_FileAccess::GetFileSize(char const* szName)
{
    int iHandle = -1;
    if (!Open(szName, iHandle, TOLVA_APPLE_OPEN_READ))
        return 0;
    unsigned int uSize = GetFileSize(iHandle);
    Close(iHandle);
    return uSize;
}

unsigned int Tolva_Apple_FileAccess::GetFileSize(int iHandle)
{
    using namespace Tolva_Apple_FileAccess_Local;
    if (!s_bInitialised || !IsOpen(iHandle))
        return 0;
    uint64_t uEnd = 0;
    NS::FileHandle* pxHandle = g_axOpenFileInfo[iHandle].pxHandle;
    // This moves the system handle's offset but not uPosition, so the next read or write still
    // starts where the caller left off.
    if (!pxHandle->seekToOffset(0) || !pxHandle->seekToEndReturningOffset(&uEnd))
        return 0;
    // Files are addressed with 32-bit positions; larger ones are not content.
    return uEnd > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<unsigned int>(uEnd);
}

// Reserves a slot, resolves the name, creates the file if a writing mode needs it, and fills the
// entry last. Every failure after the reservation must give the slot back, or the table would
// slowly run full. iHandle is -1 unless the call succeeds.
bool Tolva_Apple_FileAccess::Open(char const* szName, int& iHandle, TOLVA_APPLE_OPEN eMode)
{
    using namespace Tolva_Apple_FileAccess_Local;
    iHandle = -1;
    if (!s_bInitialised)
        return false;
    int iNew;
    {
        // Held only while the list changes, so slow disk work in one thread does not block opens
        // in another.
        Tolva_ScopedMutex xLock(g_xFileHandleMutex);
        iNew = g_xExternalHandleList.AcquireHandle();
    }
    if (iNew < 0)
        return false;

    std::string szFull, szRelative;
    bool bResolved = Resolve(szName, eMode, false, false, szFull, szRelative);
    bool bIsDirectory = false;
    bool bExists = bResolved && s_pxFileManager->fileExistsAtPath(szFull.c_str(), &bIsDirectory);
    if (bResolved && !bExists && eMode != TOLVA_APPLE_OPEN_READ)
    {
        // The file's own folder is made directly (it lies under the root by
        // construction), so a file that sits in the root itself is created too.
        size_t uSep = szFull.rfind('/');
        bool bFolder = uSep != std::string::npos &&
                       s_pxFileManager->createDirectoryAtPath(szFull.substr(0, uSep).c_str(), true);
        // Asks again after creating, so that success rests on what is on disk and bIsDirectory is
        // filled for the test below.
        bExists = bFolder && s_pxFileManager->createFileAtPath(szFull.c_str()) &&
                  s_pxFileManager->fileExistsAtPath(szFull.c_str(), &bIsDirectory);
    }
    NS::FileHandle* pxHandle = nullptr;
    // A folder cannot be opened as a file. The length test leaves room for the terminator, so the
    // copy into acPath below fits.
    if (bExists && !bIsDirectory && szFull.size() < kuMaxPathLength)
        pxHandle = eMode == TOLVA_APPLE_OPEN_READ ? NS::FileHandle::fileHandleForReadingAtPath(szFull.c_str())
                                                  : NS::FileHandle::fileHandleForUpdatingAtPath(szFull.c_str());
    if (!pxHandle)
    {
        Tolva_ScopedMutex xLock(g_xFileHandleMutex);
        g_xExternalHandleList.ReleaseHandle(iNew);
        return false;
    }

    OpenFileInfo& xInfo = g_axOpenFileInfo[iNew];
    xInfo.pxHandle = pxHandle;
    xInfo.uPosition = 0;
    std::memcpy(xInfo.acPath, szFull.c_str(), szFull.size() + 1);
    // Appending starts at the current end of the file; the other modes start at 0.
    if (eMode == TOLVA_APPLE_OPEN_APPEND)
    {
        uint64_t uEnd = 0;
        if (pxHandle->seekToEndReturningOffset(&uEnd))
            xInfo.uPosition = uEnd;
    }
    iHandle = iNew;
    return true;
}

bool Tolva_Apple_FileAccess::Close(int iHandle)
{
    using namespace Tolva_Apple_FileAccess_Local;
    if (!IsOpen(iHandle))
        return false;
    OpenFileInfo& xInfo = g_axOpenFileInfo[iHandle];
    xInfo.acPath[0] = 0;
    xInfo.pxHandle->release();
    xInfo.pxHandle = nullptr;
    xInfo.uPosition = 0;
    // The entry is emptied before its index goes back to the list. The other way round, another
    // thread could get the index from Open and have its new entry wiped here.
    Tolva_ScopedMutex xLock(g_xFileHandleMutex);
    g_xExternalHandleList.ReleaseHandle(iHandle);
    return true;
}

bool Tolva_Apple_FileAccess::Seek(int iHandle, long long iOffset, TOLVA_APPLE_SEEK eMode)
{
    using namespace Tolva_Apple_FileAccess_Local;
    if (!s_bInitialised || !IsOpen(iHandle))
        return false;
    OpenFileInfo& xInfo = g_axOpenFileInfo[iHandle];
    // Any mode other than TOLVA_APPLE_SEEK_CURRENT counts from the start of the file.
    long long iBase = eMode == TOLVA_APPLE_SEEK_CURRENT ? static_cast<long long>(xInfo.uPosition) : 0;
    // Refuses a result below 0 or above INT64_MAX and leaves the position as it was. From position
    // 10, -10 gives 0 while -11 fails, since 10 < 11. The end of the file is not checked.
    if ((iOffset < 0 && iBase < -iOffset) || (iOffset > 0 && iBase > INT64_MAX - iOffset))
        return false;
    xInfo.uPosition = static_cast<unsigned long long>(iBase + iOffset);
    return true;
}

// Returns the number of bytes read, which may be fewer than asked for, or -1 on failure, and moves
// the position by that number. At 90 in a file of 100 bytes, asking for 32 returns 10 and leaves
// the position at 100.
long long Tolva_Apple_FileAccess::ReadAvailable(int iHandle, void* pDst, unsigned int uSize)
{
    using namespace Tolva_Apple_FileAccess_Local;
    if (!s_bInitialised || !IsOpen(iHandle) || (!pDst && uSize))
        return -1;
    AutoreleaseScope xScope;
    OpenFileInfo& xInfo = g_axOpenFileInfo[iHandle];
    uint64_t uGot = 0;
    if (!xInfo.pxHandle->seekToOffset(xInfo.uPosition) || !xInfo.pxHandle->readDataUpToLength(pDst, uSize, &uGot))
        return -1;
    xInfo.uPosition += uGot;
    return static_cast<long long>(uGot);
}

// For callers that know the size they want: the number of bytes really read is not reported. A
// failure leaves the position unchanged, so the same read can be repeated.
bool Tolva_Apple_FileAccess::Read(int iHandle, void* pDst, unsigned int uSize, int* piErrorCode, char* szErrorText)
{
    using namespace Tolva_Apple_FileAccess_Local;
    if (!s_bInitialised || !IsOpen(iHandle) || (!pDst && uSize))
        return false;
    AutoreleaseScope xScope;
    OpenFileInfo& xInfo = g_axOpenFileInfo[iHandle];
    NS::Error xError;
    uint64_t uGot = 0;
    // Seek and read share xError, so whichever step fails supplies the reported code and text.
    if (!xInfo.pxHandle->seekToOffset(xInfo.uPosition, &xError) ||
        !xInfo.pxHandle->readDataUpToLength(pDst, uSize, &uGot, &xError))
    {
        ReportError(xError, piErrorCode, szErrorText);
        return false;
    }
    // The position moves by the size asked for, as callers of whole files
    // expect; a short read at the end of a file still succeeds.
    xInfo.uPosition += uSize;
    return true;
}

bool Tolva_Apple_FileAccess::Write(int iHandle, void const* pSrc, unsigned int uSize, int* piErrorCode,
                                   char* szErrorText)
{
    using namespace Tolva_Apple_FileAccess_Local;
    // As with reading, a null buffer is accepted only together with a size of 0.
    if (!s_bInitialised || !IsOpen(iHandle) || (!pSrc && uSize))
        return false;
    AutoreleaseScope xScope;
    OpenFileInfo& xInfo = g_axOpenFileInfo[iHandle];
    NS::Error xError;
    if (!xInfo.pxHandle->seekToOffset(xInfo.uPosition, &xError))
    {
        ReportError(xError, piErrorCode, szErrorText);
        return false;
    }
    xInfo.uPosition += uSize;
    if (!xInfo.pxHandle->writeData(pSrc, uSize, &xError))
    {
        ReportError(xError, piErrorCode, szErrorText);
        return false;
    }
    return true;
}

// The low 32 bits of the position. A closed or invalid handle gives 0, the same as the start of a
// file.
unsigned int Tolva_Apple_FileAccess::GetPosition(int iHandle)
{
    using namespace Tolva_Apple_FileAccess_Local;
    if (!IsOpen(iHandle))
        return 0;
    return static_cast<unsigned int>(g_axOpenFileInfo[iHandle].uPosition);
}

// Removes the file by its stored path but keeps the entry open; the caller still has to call Close
// to free the handle.
bool Tolva_Apple_FileAccess::Delete(int iHandle)
{
    using namespace Tolva_Apple_FileAccess_Local;
    if (!s_bInitialised || !IsOpen(iHandle))
        return false;
    return s_pxFileManager->removeItemAtPath(g_axOpenFileInfo[iHandle].acPath);
}

bool Tolva_Apple_FileAccess::Flush(int iHandle)
{
    using namespace Tolva_Apple_FileAccess_Local;
    if (!s_bInitialised || !IsOpen(iHandle))
        return false;
    return g_axOpenFileInfo[iHandle].pxHandle->synchronizeFile();
}

// Both names resolve under the one root the mode selects, so a file cannot move between documents
// and caches. A missing source still resolves in these modes, so it is the move itself that
// reports it. The target's folder is not created here.
bool Tolva_Apple_FileAccess::Rename(char const* szFrom, char const* szTo, TOLVA_APPLE_OPEN eMode)
{
    using namespace Tolva_Apple_FileAccess_Local;
    if (!s_bInitialised || !szFrom || !szTo || eMode == TOLVA_APPLE_OPEN_READ)
        return false;
    char acFrom[kuMaxPathLength];
    char acTo[kuMaxPathLength];
    GenerateFullPath(szFrom, acFrom, sizeof acFrom, eMode);
    GenerateFullPath(szTo, acTo, sizeof acTo, eMode);
    if (!acFrom[0] || !acTo[0])
        return false;
    return s_pxFileManager->moveItemAtPath(acFrom, acTo);
}

// Calls back with the full path of each matching file, first from where the folder resolves and
// then from its counterpart in the caches folder. A file present in both places is reported twice,
// under different paths.
void Tolva_Apple_FileAccess::FindFiles(char const* szDirectory, char const* szExtension, FindFilesCallback pfnCallback,
                                       bool bRecurse, bool bSkip)
{
    using namespace Tolva_Apple_FileAccess_Local;
    if (bSkip || !s_bInitialised || !pfnCallback)
        return;
    std::string szFull, szRelative;
    if (!Resolve(szDirectory, TOLVA_APPLE_OPEN_READ, true, false, szFull, szRelative))
        return;
    bool bIsDirectory = false;
    if (!s_pxFileManager->fileExistsAtPath(szFull.c_str(), &bIsDirectory) || !bIsDirectory)
        return;
    FindFilesInternal((szFull + "/").c_str(), szExtension, pfnCallback, bRecurse, false);

    // Content found in the bundle may be joined by content copied later
    // from on-demand packs under the same relative folder.
    std::string szBundle = NS::Bundle::mainBundle()->resourcePath();
    // When the folder resolved in the caches folder to begin with, this is false, and the same
    // files are not listed again.
    if (StartsWithFolder(szFull, szBundle))
    {
        // The remainder begins with its separator, so the bundle's "/audio" joins straight onto
        // the caches root.
        std::string szCache = RootFor(TOLVA_APPLE_OPEN_CACHE) + szFull.substr(szBundle.size());
        if (s_pxFileManager->fileExistsAtPath(szCache.c_str(), &bIsDirectory) && bIsDirectory)
            FindFilesInternal((szCache + "/").c_str(), szExtension, pfnCallback, bRecurse, false);
    }
}

// szDirectory must end in a separator, because entry names are joined straight onto it. Subfolders
// are walked as they turn up in the listing, so their files come before the entries listed after
// them.
void Tolva_Apple_FileAccess::FindFilesInternal(char const* szDirectory, char const* szExtension,
                                               FindFilesCallback pfnCallback, bool bRecurse, bool bAlwaysFalse)
{
    if (!szDirectory || !pfnCallback)
        return;
    std::vector<std::string> axEntries;
    if (!s_pxFileManager || !s_pxFileManager->contentsOfDirectoryAtPath(szDirectory, axEntries))
        return;
    size_t uExtLen = szExtension ? std::strlen(szExtension) : 0;
    for (std::string const& szEntry : axEntries)
    {
        std::string szPath = std::string(szDirectory) + szEntry;
        bool bIsDirectory = false;
        // Also sets bIsDirectory; an entry that has gone since the listing was made is passed
        // over.
        if (!s_pxFileManager->fileExistsAtPath(szPath.c_str(), &bIsDirectory))
            continue;
        if (bIsDirectory)
        {
            if (bRecurse)
                FindFilesInternal((szPath + "/").c_str(), szExtension, pfnCallback, bRecurse, bAlwaysFalse);
            continue;
        }
        // Compares the end of the path without regard to case, so the dot belongs in szExtension:
        // ".pc" finds "A.PC" but not "xpc", while "pc" finds both. Null lets every file through.
        if (szExtension && (szPath.size() < uExtLen || strcasecmp(szPath.c_str() + szPath.size() - uExtLen, szExtension)))
            continue;
        // The text belongs to a local string, so a callback that wants to keep the path has to
        // copy it.
        pfnCallback(szPath.c_str());
    }
}

// Gives the caches root without a trailing separator of its own, or an empty string before
// Initialise. szOut must hold kuMaxPathLength characters.
void Tolva_Apple_FileAccess::GetArtPrefix(char* szOut)
{
    if (!szOut)
        return;
    std::snprintf(szOut, kuMaxPathLength, "%s", s_bInitialised ? Tolva_Apple_FileAccess_Local::RootFor(TOLVA_APPLE_OPEN_CACHE).c_str() : "");
}

void Tolva_Apple_FileAccess::ReleaseExternalHandle(int& iHandle)
{
    using namespace Tolva_Apple_FileAccess_Local;
    if (iHandle >= 0 && iHandle < static_cast<int>(kuMaxOpenFiles))
    {
        Tolva_ScopedMutex xLock(g_xFileHandleMutex);
        g_xExternalHandleList.ReleaseHandle(iHandle);
    }
    // Set whatever the variable held before, so a second call with the same variable does nothing
    // to the list.
    iHandle = -1;
}
