/*
 * Answers file and folder requests with plain POSIX calls and places the user folders under one
 * process-wide root. The manager object holds no data; the root lives in a global guarded by a
 * mutex and is settled on first use if the host has not set it. Operations that take an Error fill
 * in the errno code and its text, with EINVAL standing for null arguments.
 */
#include "StandIn/Foundation/NS_FileManager.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace NS_FileManager_Local
{
namespace
{
std::mutex g_xRootMutex;
std::string g_szUserDomainRoot;

// The default is worked out once and kept, so a later change of TMPDIR has no effect while a root
// is stored. The string is returned by value because the global may change after the lock is
// released.
std::string UserDomainRoot()
{
    std::lock_guard<std::mutex> xLock(g_xRootMutex);
    if (g_szUserDomainRoot.empty())
    {
        char const* szTmp = std::getenv("TMPDIR");
        g_szUserDomainRoot = std::string(szTmp && *szTmp ? szTmp : "/tmp") + "/tamber4-home";
    }
    return g_szUserDomainRoot;
}

void Fill(NS::Error* pxError, int iCode)
{
    if (!pxError)
        return;
    pxError->iCode = iCode;
    pxError->szDescription = std::strerror(iCode);
}
} // namespace
} // namespace NS_FileManager_Local

namespace NS
{

FileManager* FileManager::defaultManager()
{
    static FileManager ls_xManager;
    return &ls_xManager;
}

void FileManager::SetUserDomainRoot(char const* path)
{
    std::lock_guard<std::mutex> xLock(NS_FileManager_Local::g_xRootMutex);
    NS_FileManager_Local::g_szUserDomainRoot = path ? path : "";
    // URLForDirectory appends parts that start with '/', so trailing ones are cut: "/data//"
    // becomes "/data". A lone "/" is kept.
    while (NS_FileManager_Local::g_szUserDomainRoot.size() > 1 && NS_FileManager_Local::g_szUserDomainRoot.back() == '/')
        NS_FileManager_Local::g_szUserDomainRoot.pop_back();
}

std::string FileManager::URLForDirectory(SearchPathDirectory directory) const
{
    std::string szPath = NS_FileManager_Local::UserDomainRoot();
    szPath += directory == SearchPathDirectory::Caches ? "/Library/Caches" : "/Documents";
    // The result is not passed on: the path comes back even when the folder could not be made, and
    // the caller finds out on using it.
    createDirectoryAtPath(szPath.c_str(), true);
    return szPath;
}

bool FileManager::fileExistsAtPath(char const* path, bool* isDirectory) const
{
    struct stat xStat;
    if (!path || ::stat(path, &xStat) != 0)
        return false;
    if (isDirectory)
        *isDirectory = S_ISDIR(xStat.st_mode);
    return true;
}

bool FileManager::createDirectoryAtPath(char const* path, bool withIntermediateDirectories, Error* error) const
{
    if (!path || !*path)
    {
        NS_FileManager_Local::Fill(error, EINVAL);
        return false;
    }
    std::string szPath = path;
    if (withIntermediateDirectories)
    {
        // Starting at 1 skips the leading '/'. For "/a/b/c" the loop makes "/a" and "/a/b", and
        // the call below makes the last part. Parents that exist already are accepted.
        for (size_t i = 1; i < szPath.size(); ++i)
        {
            if (szPath[i] != '/')
                continue;
            std::string szPart = szPath.substr(0, i);
            if (::mkdir(szPart.c_str(), 0755) != 0 && errno != EEXIST)
            {
                NS_FileManager_Local::Fill(error, errno);
                return false;
            }
        }
    }
    if (::mkdir(szPath.c_str(), 0755) != 0)
    {
        bool bIsDirectory = false;
        // An existing directory counts as success only when intermediates were asked for;
        // otherwise, or when a plain file has the name, the caller gets EEXIST.
        if (errno == EEXIST && withIntermediateDirectories && fileExistsAtPath(path, &bIsDirectory) && bIsDirectory)
            return true;
        NS_FileManager_Local::Fill(error, errno);
        return false;
    }
    return true;
}

bool FileManager::createFileAtPath(char const* path) const
{
    if (!path)
        return false;
    // Without O_TRUNC an existing file keeps its contents and the call still succeeds.
    int iFd = ::open(path, O_WRONLY | O_CREAT, 0644);
    if (iFd < 0)
        return false;
    ::close(iFd);
    return true;
}

bool FileManager::removeItemAtPath(char const* path, Error* error) const
{
    // remove() takes a file or an empty directory; a directory with entries fails.
    if (!path || ::remove(path) != 0)
    {
        NS_FileManager_Local::Fill(error, path ? errno : EINVAL);
        return false;
    }
    return true;
}

bool FileManager::moveItemAtPath(char const* path, char const* toPath, Error* error) const
{
    // rename() works only within one file system.
    if (!path || !toPath || ::rename(path, toPath) != 0)
    {
        NS_FileManager_Local::Fill(error, path && toPath ? errno : EINVAL);
        return false;
    }
    return true;
}

bool FileManager::contentsOfDirectoryAtPath(char const* path, std::vector<std::string>& entries) const
{
    entries.clear();
    DIR* pxDir = path ? ::opendir(path) : nullptr;
    if (!pxDir)
        return false;
    while (dirent* pxEntry = ::readdir(pxDir))
    {
        if (!std::strcmp(pxEntry->d_name, ".") || !std::strcmp(pxEntry->d_name, ".."))
            continue;
        entries.emplace_back(pxEntry->d_name);
    }
    ::closedir(pxDir);
    // readdir gives no fixed order; this sorts by byte value.
    std::sort(entries.begin(), entries.end());
    return true;
}

} // namespace NS
