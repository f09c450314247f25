/*
 * Keeps, for each path, one current version and a list of conflict versions in a global map that
 * owns the objects. Callers get raw pointers, mark conflicts resolved or write one over the file,
 * and then drop the rest. The current version reads its date from disk, while a conflict carries
 * its own date and contents. The map has no lock, and its key is the path exactly as spelled.
 */
#include "StandIn/Foundation/NS_FileVersion.h"

#include "StandIn/Foundation/NS_FileManager.h"
#include "StandIn/UIKit/UI_Device.h"

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>

namespace NS_FileVersion_Local
{
namespace
{
struct Versions
{
    std::unique_ptr<NS::FileVersion> pxCurrent;
    std::string szCurrentDevice;
    std::vector<std::unique_ptr<NS::FileVersion>> xOthers;
};
std::map<std::string, Versions> g_xVersions;
}  // namespace
}  // namespace NS_FileVersion_Local

namespace NS
{
FileVersion::FileVersion(std::string szPath, std::string szDevice, double dDate, std::string szContents, bool bCurrent)
    : m_szPath(std::move(szPath)), m_szDevice(std::move(szDevice)), m_dDate(dDate), m_szContents(std::move(szContents)),
      m_bCurrent(bCurrent)
{
    // The current version starts out resolved; conflicts start unresolved.
    m_bResolved = bCurrent;
}

FileVersion* FileVersion::currentVersionOfItemAtPath(char const* szPath)
{
    if (!szPath || !FileManager::defaultManager()->fileExistsAtPath(szPath))
        return nullptr;
    NS_FileVersion_Local::Versions& xVersions = NS_FileVersion_Local::g_xVersions[szPath];
    std::string const szDevice =
        xVersions.szCurrentDevice.empty() ? UI::Device::currentDevice()->name() : xVersions.szCurrentDevice;
    // Each call builds a new object and destroys the one returned before for this path, so an
    // older pointer must not be kept. The date of 0.0 is never reported, as modificationDate asks
    // the disk for a current version.
    xVersions.pxCurrent = std::make_unique<FileVersion>(szPath, szDevice, 0.0, std::string(), true);
    return xVersions.pxCurrent.get();
}

std::vector<FileVersion*> FileVersion::unresolvedConflictVersionsOfItemAtPath(char const* szPath)
{
    std::vector<FileVersion*> xOut;
    // find() is used so that asking about an unknown path adds no entry.
    auto const it = NS_FileVersion_Local::g_xVersions.find(szPath ? szPath : "");
    if (it == NS_FileVersion_Local::g_xVersions.end())
        return xOut;
    // Resolved versions are skipped but stay in the list, so their pointers remain good until
    // removal or reset.
    for (auto const& pxVersion : it->second.xOthers)
        if (!pxVersion->m_bResolved)
            xOut.push_back(pxVersion.get());
    return xOut;
}

// Destroys resolved and unresolved conflicts alike, ending the pointers handed out for them. A
// path without an entry also succeeds.
bool FileVersion::removeOtherVersionsOfItemAtPath(char const* szPath, Error*)
{
    auto const it = NS_FileVersion_Local::g_xVersions.find(szPath ? szPath : "");
    if (it != NS_FileVersion_Local::g_xVersions.end())
        it->second.xOthers.clear();
    return true;
}

// Gives 0.0 for a current version whose file can no longer be read.
double FileVersion::modificationDate() const
{
    if (!m_bCurrent)
        return m_dDate;
    double dDate = 0.0;
    FileManager::defaultManager()->modificationDateOfItemAtPath(m_szPath.c_str(), dDate);
    return dDate;
}

bool FileVersion::replaceItemAtPath(char const* szPath, Error* pxError) const
{
    // The current version already is the file, so there is nothing to write.
    if (m_bCurrent || !szPath)
        return true;
    std::FILE* pxFile = std::fopen(szPath, "wb");
    bool bOk = pxFile && std::fwrite(m_szContents.data(), 1, m_szContents.size(), pxFile) == m_szContents.size();
    // Buffered bytes may reach the disk only in fclose, so its failure fails the replacement.
    if (pxFile && std::fclose(pxFile) != 0)
        bOk = false;
    if (bOk)
        FileManager::defaultManager()->setModificationDateOfItemAtPath(szPath, m_dDate);
    else if (pxError)
        pxError->iCode = EIO;
    return bOk;
}

void FileVersion::StandIn_AddConflictVersion(char const* szPath, char const* szDevice, double dDate,
                                             std::string const& szContents)
{
    if (szPath)
        NS_FileVersion_Local::g_xVersions[szPath].xOthers.push_back(
            std::make_unique<FileVersion>(szPath, szDevice ? szDevice : "", dDate, szContents, false));
}

// Takes effect at the next currentVersionOfItemAtPath; an object already handed out keeps its
// name.
void FileVersion::StandIn_SetCurrentVersionDevice(char const* szPath, char const* szDevice)
{
    if (szPath)
        NS_FileVersion_Local::g_xVersions[szPath].szCurrentDevice = szDevice ? szDevice : "";
}

void FileVersion::StandIn_Reset()
{
    NS_FileVersion_Local::g_xVersions.clear();
}
}  // namespace NS
