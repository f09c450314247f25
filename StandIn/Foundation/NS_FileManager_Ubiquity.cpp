// The file manager's copies, dates and cloud-documents container.
#include "StandIn/Foundation/NS_FileManager.h"
#include "StandIn/Foundation/NS_MetadataQuery.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace NS_FileManager_Ubiquity_Local
{
namespace
{
// Guards the token and the container path. It is not recursive, so no method may call another that
// locks it while holding it.
std::mutex g_xMutex;
std::string g_szToken;
std::string g_szContainer;

// Returns false so that callers can report and leave in one statement.
bool Fail(NS::Error* pxError, int iCode)
{
    if (pxError)
    {
        pxError->iCode = iCode;
        pxError->szDescription = std::strerror(iCode);
    }
    return false;
}

// Copies from the current positions until the input ends. On false, errno still holds the cause,
// which the caller must read before any other system call.
bool CopyBytes(int iIn, int iOut)
{
    char acBuffer[64 * 1024];
    for (;;)
    {
        ssize_t const iRead = ::read(iIn, acBuffer, sizeof(acBuffer));
        if (iRead == 0)
            return true;
        if (iRead < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write() may take only part of the buffer, so the rest is offered again from iDone before
        // the next read.
        for (ssize_t iDone = 0; iDone < iRead;)
        {
            ssize_t const iWritten = ::write(iOut, acBuffer + iDone, static_cast<size_t>(iRead - iDone));
            if (iWritten < 0)
            {
                if (errno == EINTR)
                    continue;
                return false;
            }
            iDone += iWritten;
        }
    }
}
}  // namespace
}  // namespace NS_FileManager_Ubiquity_Local

namespace NS
{
bool FileManager::copyItemAtPath(char const* path, char const* toPath, Error* error) const
{
    using namespace NS_FileManager_Ubiquity_Local;
    if (!path || !toPath)
        return Fail(error, EINVAL);
    int const iIn = ::open(path, O_RDONLY | O_CLOEXEC);
    if (iIn < 0)
        return Fail(error, errno);
    // O_EXCL makes an existing destination fail with EEXIST. It also means that the unlink further
    // down can only hit a file this call created.
    int const iOut = ::open(toPath, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (iOut < 0)
    {
        // close() may overwrite errno, so the cause is saved first.
        int const iCode = errno;
        ::close(iIn);
        return Fail(error, iCode);
    }
    bool bOk = CopyBytes(iIn, iOut);
    int iCode = bOk ? 0 : errno;
    // Some file systems report a failed write only on close, so this result counts too. An earlier
    // copy error keeps its own code.
    if (::close(iOut) != 0 && bOk)
    {
        bOk = false;
        iCode = errno;
    }
    ::close(iIn);
    double dDate = 0.0;
    // The date is set after the output is closed, so that no write can stamp it anew. Failing to
    // carry the date over does not fail the copy.
    if (bOk && modificationDateOfItemAtPath(path, dDate))
        setModificationDateOfItemAtPath(toPath, dDate);
    if (!bOk)
    {
        ::unlink(toPath);
        return Fail(error, iCode ? iCode : EIO);
    }
    return true;
}

bool FileManager::modificationDateOfItemAtPath(char const* path, double& date) const
{
    struct stat xStat;
    if (!path || ::stat(path, &xStat) != 0)
        return false;
    // 12 s and 500000000 ns give 12.5. A double cannot hold present-day seconds to the nanosecond,
    // so a date read and set again may differ by a fraction of a microsecond.
    date = static_cast<double>(xStat.st_mtim.tv_sec) + static_cast<double>(xStat.st_mtim.tv_nsec) / 1e9;
    return true;
}

bool FileManager::setModificationDateOfItemAtPath(char const* path, double date) const
{
    if (!path)
        return false;
    double dWhole = 0.0;
    double const dFraction = std::modf(date, &dWhole);
    struct timespec axTimes[2];
    axTimes[0].tv_sec = 0;
    // UTIME_OMIT leaves the access time as it is; only the second entry, the modification time, is
    // set. A date of 12.5 becomes 12 s and 500000000 ns.
    axTimes[0].tv_nsec = UTIME_OMIT;
    axTimes[1].tv_sec = static_cast<time_t>(dWhole);
    axTimes[1].tv_nsec = static_cast<long>(dFraction * 1e9);
    return ::utimensat(AT_FDCWD, path, axTimes, 0) == 0;
}

std::string FileManager::ubiquityIdentityToken() const
{
    std::lock_guard<std::mutex> xLock(NS_FileManager_Ubiquity_Local::g_xMutex);
    return NS_FileManager_Ubiquity_Local::g_szToken;
}

// The identifier is ignored, as there is one container. An empty token hides the container even
// when its path is set. The inner scope drops the lock before the folder is created on disk.
std::string FileManager::URLForUbiquityContainerIdentifier(char const*) const
{
    std::string szContainer;
    {
        std::lock_guard<std::mutex> xLock(NS_FileManager_Ubiquity_Local::g_xMutex);
        if (NS_FileManager_Ubiquity_Local::g_szToken.empty())
            return std::string();
        szContainer = NS_FileManager_Ubiquity_Local::g_szContainer;
    }
    if (!szContainer.empty())
        createDirectoryAtPath(szContainer.c_str(), true);
    return szContainer;
}

bool FileManager::isUbiquitousItemAtPath(char const* path) const
{
    std::string const szContainer = URLForUbiquityContainerIdentifier(nullptr);
    // With the container "/c/box", "/c/box/a" passes, while "/c/boxes/a" and "/c/box" itself do
    // not. The test compares text, so the path must be spelled with the same prefix. Equal
    // prefixes also guarantee that the index after them lies within the string.
    if (!path || szContainer.empty() || std::strncmp(path, szContainer.c_str(), szContainer.size()) != 0 ||
        path[szContainer.size()] != '/')
        return false;
    return fileExistsAtPath(path);
}

bool FileManager::startDownloadingUbiquitousItemAtPath(char const* path, Error* error) const
{
    if (!isUbiquitousItemAtPath(path))
        return NS_FileManager_Ubiquity_Local::Fail(error, ENOENT);
    // No bytes are fetched here: the call only records a status of downloading at 0 percent for
    // this path with MetadataQuery.
    MetadataItem xStatus;
    xStatus.bIsDownloaded = false;
    xStatus.bIsDownloading = true;
    xStatus.dPercentDownloaded = 0.0;
    MetadataQuery::StandIn_SetItemStatus(path, xStatus);
    return true;
}

void FileManager::StandIn_SetUbiquityIdentityToken(char const* token)
{
    std::lock_guard<std::mutex> xLock(NS_FileManager_Ubiquity_Local::g_xMutex);
    NS_FileManager_Ubiquity_Local::g_szToken = token ? token : "";
}

void FileManager::StandIn_SetUbiquityContainer(char const* path)
{
    std::lock_guard<std::mutex> xLock(NS_FileManager_Ubiquity_Local::g_xMutex);
    NS_FileManager_Ubiquity_Local::g_szContainer = path ? path : "";
    // isUbiquitousItemAtPath expects the '/' right after the stored path, so a trailing one kept
    // here would make it refuse the items inside.
    while (NS_FileManager_Ubiquity_Local::g_szContainer.size() > 1 && NS_FileManager_Ubiquity_Local::g_szContainer.back() == '/')
        NS_FileManager_Ubiquity_Local::g_szContainer.pop_back();
}
}  // namespace NS
