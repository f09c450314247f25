/*
 * Turns resource names into absolute paths below one process-wide folder. The folder is shared
 * state behind a mutex: the host sets it, or the first resourcePath call fixes it to the working
 * directory of that moment, and a later change of directory does not move it. Single lookups, the
 * recursive listing and the information list all start from resourcePath and look at the disk
 * again on each call.
 */
#include "StandIn/Foundation/NS_Bundle.h"

#include "StandIn/Foundation/NS_FileManager.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace NS_Bundle_Local
{
namespace
{
std::mutex g_xPathMutex;
std::string g_szResourcePath;

// An existing path is resolved with its links. A missing one is built as text: with working
// directory /work, "content" gives /work/content. Null or empty gives the working directory.
std::string Absolute(char const* szPath)
{
    char acResolved[PATH_MAX];
    if (szPath && *szPath && ::realpath(szPath, acResolved))
        return acResolved;
    if (szPath && *szPath == '/')
        return szPath;
    char acCwd[PATH_MAX];
    std::string szResult = ::getcwd(acCwd, sizeof acCwd) ? acCwd : ".";
    if (szPath && *szPath)
        szResult += std::string("/") + szPath;
    return szResult;
}

// Only the text after the last dot counts: "a.tar.GZ" matches "gz" but not "tar.gz", and a name
// without a dot matches nothing.
bool HasExtension(std::string const& szName, char const* szExtension)
{
    size_t uDot = szName.rfind('.');
    return uDot != std::string::npos && !strcasecmp(szName.c_str() + uDot + 1, szExtension);
}

void Collect(std::string const& szDir, char const* szExtension, std::vector<std::string>& axOut)
{
    std::vector<std::string> axEntries;
    NS::FileManager* pxManager = NS::FileManager::defaultManager();
    // A folder that cannot be listed adds nothing, and the walk goes on with its siblings.
    if (!pxManager->contentsOfDirectoryAtPath(szDir.c_str(), axEntries))
        return;
    for (std::string const& szEntry : axEntries)
    {
        std::string szPath = szDir + "/" + szEntry;
        // lstat: a link is not followed into a folder, so a link back up the
        // tree cannot make the walk endless.
        struct stat xStat;
        if (::lstat(szPath.c_str(), &xStat) != 0)
            continue;
        // A link is no folder to lstat, so it is judged by its own name's extension.
        if (S_ISDIR(xStat.st_mode))
            Collect(szPath, szExtension, axOut);
        else if (HasExtension(szEntry, szExtension))
            axOut.push_back(szPath);
    }
}
} // namespace
} // namespace NS_Bundle_Local

namespace NS
{

Bundle* Bundle::mainBundle()
{
    static Bundle ls_xBundle;
    return &ls_xBundle;
}

void Bundle::SetMainBundleResourcePath(char const* path)
{
    // Resolved before locking, so the mutex is not held during file system calls.
    std::string szPath = NS_Bundle_Local::Absolute(path);
    std::lock_guard<std::mutex> xLock(NS_Bundle_Local::g_xPathMutex);
    NS_Bundle_Local::g_szResourcePath = szPath;
}

std::string Bundle::resourcePath() const
{
    std::lock_guard<std::mutex> xLock(NS_Bundle_Local::g_xPathMutex);
    if (NS_Bundle_Local::g_szResourcePath.empty())
        NS_Bundle_Local::g_szResourcePath = NS_Bundle_Local::Absolute(nullptr);
    return NS_Bundle_Local::g_szResourcePath;
}

std::string Bundle::pathForResource(char const* name, char const* extension) const
{
    if (!name || !*name)
        return std::string();
    std::string szPath = resourcePath() + "/" + name;
    if (extension && *extension)
        szPath += std::string(".") + extension;
    // Starts as true, so the path is refused unless the file manager reports that it is no folder.
    bool bIsDirectory = true;
    if (!FileManager::defaultManager()->fileExistsAtPath(szPath.c_str(), &bIsDirectory) || bIsDirectory)
        return std::string();
    return szPath;
}

std::vector<std::string> Bundle::pathsForResourcesOfType(char const* extension, char const* subdirectory) const
{
    std::vector<std::string> axPaths;
    if (!extension || !*extension)
        return axPaths;
    std::string szDir = resourcePath();
    if (subdirectory && *subdirectory)
        szDir += std::string("/") + subdirectory;
    NS_Bundle_Local::Collect(szDir, extension, axPaths);
    // Directory order is up to the file system; sorting makes the result repeatable.
    std::sort(axPaths.begin(), axPaths.end());
    return axPaths;
}

std::string Bundle::objectForInfoDictionaryKey(char const* key) const
{
    std::string const szPath = pathForResource("Info", "txt");
    if (!key || !*key || szPath.empty())
        return std::string();
    std::ifstream xFile(szPath);
    std::string szLine;
    std::string const szPrefix = std::string(key) + "=";
    while (std::getline(xFile, szLine))
    {
        // getline leaves the '\r' of a CRLF line, which would otherwise end up in the value.
        if (!szLine.empty() && szLine.back() == '\r')
            szLine.pop_back();
        // The '=' is part of the prefix, so key "Name" does not match "NameLong=x". The first
        // match wins, and "Key=1=2" gives "1=2".
        if (szLine.compare(0, szPrefix.size(), szPrefix) == 0)
            return szLine.substr(szPrefix.size());
    }
    return std::string();
}

} // namespace NS
