#pragma once
// Foundation stand-in: versions of a file in the cloud container.
//
// The current version stands for the file on disk (its date is the file's,
// its device this one unless a test names another); conflict versions are
// added by tests with their device name, date and contents. Version objects
// belong to the stand-in and live until their versions are removed.
//
// Threads: main thread only.
#include <string>
#include <vector>

#include "StandIn/Foundation/NS_Error.h"

namespace NS
{
class FileVersion
{
public:
    static FileVersion* currentVersionOfItemAtPath(char const* szPath);
    static std::vector<FileVersion*> unresolvedConflictVersionsOfItemAtPath(char const* szPath);
    // Removes every version but the current one.
    static bool removeOtherVersionsOfItemAtPath(char const* szPath, Error* pxError = nullptr);

    std::string const& localizedNameOfSavingComputer() const { return m_szDevice; }
    double modificationDate() const;
    bool isResolved() const { return m_bResolved; }
    void setResolved(bool bResolved) { m_bResolved = bResolved; }
    // Writes this version's contents over the file at szPath.
    bool replaceItemAtPath(char const* szPath, Error* pxError = nullptr) const;

    static void StandIn_AddConflictVersion(char const* szPath, char const* szDevice, double dDate,
                                           std::string const& szContents);
    static void StandIn_SetCurrentVersionDevice(char const* szPath, char const* szDevice);
    static void StandIn_Reset();

    FileVersion(std::string szPath, std::string szDevice, double dDate, std::string szContents, bool bCurrent);

private:
    std::string m_szPath;
    std::string m_szDevice;
    double m_dDate;
    std::string m_szContents;
    bool m_bCurrent;
    bool m_bResolved = false;
};
}  // namespace NS
