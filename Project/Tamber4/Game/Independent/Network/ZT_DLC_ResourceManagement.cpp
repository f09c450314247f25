/*
 * Keeps a descriptor for each resource file, with the sorted hashes of its contents, and derives
 * two smaller lists from them: the files to load first and the file of the running mission.
 * Descriptors come first, since hashes go to the one listed last and the other lists look files up
 * among them. The lists refer to files by name hash, not by pointer. Peers send their own priority
 * lists, whose unknown hashes are merged in behind the local ones. All state is static and
 * unlocked, so callers must not overlap.
 */
#include "Project/Tamber4/Game/Independent/Network/ZT_DLC_ResourceManagement.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_System.h"
#include "Tolva/Independent/Network/DLC/Tolva_DLC_System.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>

// Owns its descriptors through raw pointers: ReleaseResourceFileContentList deletes them, and
// pointers or names handed out earlier are dead from then on.
std::vector<ZT_DLC_ResourceFileDesc*> ZT_DLC_ResourceManagement::s_xResourceFileDescList;
std::vector<ZT_DLC_FileLoadPriority> ZT_DLC_ResourceManagement::s_xFileLoadPriorityList;
std::vector<unsigned int> ZT_DLC_ResourceManagement::s_xLoadedPackagesList;
bool ZT_DLC_ResourceManagement::s_bLastFileRefused = false;

ZT_DLC_ResourceFileDesc::ZT_DLC_ResourceFileDesc(char const* szFileName)
{
    // The array starts zeroed and its last byte is never written, so a name of 256 or more
    // characters is cut to 255 and still terminated. The hash below covers the cut name.
    std::strncpy(m_acFileName, szFileName ? szFileName : "", kuMaxNameLength - 1);
    m_uFileHash = Tolva_GetHashID(m_acFileName);
    std::string xLower(m_acFileName);
    for (char& rc : xLower)
        rc = static_cast<char>(std::tolower(static_cast<unsigned char>(rc)));
    // The search runs on a lowered copy, so the markers match in any case while the stored name
    // and its hash keep the original spelling.
    m_bWeaponOrSkin = xLower.find("_weapon_") != std::string::npos || xLower.find("_skin_") != std::string::npos;
    m_xResourceHashes.reserve(256);
}

void ZT_DLC_ResourceFileDesc::AddNewResource(unsigned int uResourceHash)
{
    // Contains relies on the ascending order kept here. Adding 5 to {3, 9} inserts before the 9;
    // adding 9 finds it in place and changes nothing.
    std::vector<unsigned int>::iterator xAt = std::lower_bound(m_xResourceHashes.begin(), m_xResourceHashes.end(), uResourceHash);
    if (xAt == m_xResourceHashes.end() || *xAt != uResourceHash)
        m_xResourceHashes.insert(xAt, uResourceHash);
}

bool ZT_DLC_ResourceFileDesc::Contains(unsigned int uResourceHash) const
{
    return std::binary_search(m_xResourceHashes.begin(), m_xResourceHashes.end(), uResourceHash);
}

ZT_DLC_ResourceFileDesc* ZT_DLC_ResourceManagement::CreateResourceFileContentList(char const* szFileName)
{
    ZT_DLC_ResourceFileDesc* pxDesc = new (std::nothrow) ZT_DLC_ResourceFileDesc(szFileName);
    if (!pxDesc)
        return nullptr;
    if (s_xResourceFileDescList.capacity() < kuMaxFiles)
        s_xResourceFileDescList.reserve(kuMaxFiles);
    // Set anew for each descriptor made, so one refusal does not affect a later file that finds
    // room.
    s_bLastFileRefused = s_xResourceFileDescList.size() >= kuMaxFiles;
    if (s_bLastFileRefused)
        Tolva_CommandConsole::Printf("DLC: more than %u resource files: \"%s\" is not listed\n", kuMaxFiles,
                                     pxDesc->m_acFileName);
    else
        s_xResourceFileDescList.push_back(pxDesc);
    // The descriptor is returned in both cases; a caller tells a refused one, which it then owns,
    // by the unchanged number of listed files.
    return pxDesc;
}

void ZT_DLC_ResourceManagement::AddResourceHashToLastFile(unsigned int uResourceHash)
{
    // The emptiness test also guards back(), which is undefined on an empty vector.
    if (!s_bLastFileRefused && !s_xResourceFileDescList.empty())
        s_xResourceFileDescList.back()->AddNewResource(uResourceHash);
}

void ZT_DLC_ResourceManagement::ReleaseResourceFileContentList()
{
    while (!s_xResourceFileDescList.empty())
    {
        delete s_xResourceFileDescList.back();
        s_xResourceFileDescList.pop_back();
    }
    s_bLastFileRefused = false;
}

ZT_DLC_ResourceFileDesc const* ZT_DLC_ResourceManagement::FindResourceFileDesc(unsigned int uResourceHash)
{
    for (ZT_DLC_ResourceFileDesc const* pxDesc : s_xResourceFileDescList)
        if (pxDesc->Contains(uResourceHash))
            return pxDesc;
    return nullptr;
}

void ZT_DLC_ResourceManagement::InsertFileLoadPriority(unsigned char ucPriority, unsigned int uFileHash)
{
    // A full list drops the entry silently. Duplicates are not checked here; that is left to the
    // caller.
    if (s_xFileLoadPriorityList.size() >= kuMaxFiles)
        return;
    ZT_DLC_FileLoadPriority const xEntry{ucPriority, uFileHash};
    // Lower bound: the newest of equal priorities goes first.
    s_xFileLoadPriorityList.insert(
        std::lower_bound(s_xFileLoadPriorityList.begin(), s_xFileLoadPriorityList.end(), xEntry), xEntry);
}

void ZT_DLC_ResourceManagement::CreateFileLoadPriorityList()
{
    // Without descriptors the present list survives, peer entries included. With them it is
    // cleared first, so peer entries are lost and must be received again.
    if (s_xResourceFileDescList.empty())
        return;
    ReleaseFileLoadPriorityList();
    s_xFileLoadPriorityList.reserve(kuMaxFiles);
    for (ZT_DLC_ResourceFileDesc const* pxDesc : s_xResourceFileDescList)
        if (pxDesc->m_bWeaponOrSkin)
            InsertFileLoadPriority(kucLocalPriority, pxDesc->m_uFileHash);
}

void ZT_DLC_ResourceManagement::ReleaseFileLoadPriorityList() { s_xFileLoadPriorityList.clear(); }

ZT_DLC_FileLoadPriority const* ZT_DLC_ResourceManagement::GetFileLoadPriority(unsigned int uIndex)
{
    // The pointer leads into the vector: a later insert can shift another entry under it, and a
    // release ends its use.
    return uIndex < s_xFileLoadPriorityList.size() ? &s_xFileLoadPriorityList[uIndex] : nullptr;
}

char const* ZT_DLC_ResourceManagement::FindFileName(unsigned int uIndex)
{
    if (uIndex >= s_xFileLoadPriorityList.size() || s_xResourceFileDescList.empty())
        return nullptr;
    // Stays null when the entry came from a peer and no listed file has that hash.
    char const* szName = nullptr;
    for (ZT_DLC_ResourceFileDesc const* pxDesc : s_xResourceFileDescList)
        if (pxDesc->m_uFileHash == s_xFileLoadPriorityList[uIndex].m_uFileHash)
            szName = pxDesc->m_acFileName;
    return szName;
}

unsigned int ZT_DLC_ResourceManagement::WriteFileLoadPriorityListMessage(void* pBuffer, unsigned int uCapacity)
{
    Tolva_BitPacker xPacker(pBuffer, uCapacity);
    // Only hashes travel, not priorities, because the receiver assigns its own. Three entries make
    // 4 + 3 * 4 = 16 bytes.
    xPacker.Pack(static_cast<unsigned int>(s_xFileLoadPriorityList.size()), 32);
    for (ZT_DLC_FileLoadPriority const& rxEntry : s_xFileLoadPriorityList)
        xPacker.Pack(rxEntry.m_uFileHash, 32);
    // A buffer too small yields 0 rather than the length of a partial list.
    if (xPacker.HasOverflowed())
        return 0;
    unsigned int uBytes = 0;
    xPacker.GetResult(uBytes);
    return uBytes;
}

void ZT_DLC_ResourceManagement::SendFileLoadPriorityListMessage()
{
    if (!Tolva_Lobby_System::IsInitialised() || !Tolva_Lobby_System::IsConnected() || s_xFileLoadPriorityList.empty())
        return;
    // Room for the count and 200 hashes, 804 bytes; the cap in InsertFileLoadPriority keeps the
    // list within it.
    unsigned char aucPayload[4 + 4 * kuMaxFiles];
    unsigned int const uBytes = WriteFileLoadPriorityListMessage(aucPayload, sizeof aucPayload);
    Tolva_Lobby_System::SendProjectMessageToAll(kusFileLoadPriorityListMessage, aucPayload, uBytes);
}

bool ZT_DLC_ResourceManagement::HandleMessage(unsigned short usType, unsigned short usSize, char const* pcData)
{
    if (usType != kusFileLoadPriorityListMessage)
        return false;
    ReadFileLoadPriorityListMessage(pcData, usSize);
    return true;
}

bool ZT_DLC_ResourceManagement::ReadFileLoadPriorityListMessage(void const* pData, unsigned int uSize)
{
    char const* const pcData = static_cast<char const*>(pData);
    // Null data counts as zero bytes and is refused below.
    unsigned int const uBytes = pcData ? uSize : 0;
    Tolva_BitUnpacker xUnpacker(pcData, uBytes);
    unsigned int const uCount = uBytes >= 4 ? xUnpacker.Unpack(32) : 0;
    // The length test comes first so that uBytes - 4 cannot wrap, and dividing the bytes avoids
    // overflow from multiplying a huge count. With 12 bytes, (12 - 4) / 4 allows 2 hashes, so a
    // count of 3 is refused before the list is touched.
    if (uBytes < 4 || uCount > kuMaxFiles || uCount > (uBytes - 4) / 4)
    {
        Tolva_CommandConsole::Printf("DLC: file-load priority message refused (%u bytes)\n", uBytes);
        return false;
    }
    for (unsigned int uEntry = 0; uEntry < uCount; ++uEntry)
    {
        unsigned int const uFileHash = xUnpacker.Unpack(32);
        bool bListed = false;
        // The scan includes entries added by this same message, so a repeated hash joins once, and
        // a file already listed at priority 100 keeps it.
        for (ZT_DLC_FileLoadPriority const& rxEntry : s_xFileLoadPriorityList)
            bListed = bListed || rxEntry.m_uFileHash == uFileHash;
        if (!bListed)
            InsertFileLoadPriority(kucPeerPriority, uFileHash);
    }
    return true;
}

bool ZT_DLC_ResourceManagement::MustChangeFileLoadPriorityList(ZT_PlayerLoadout const&)
{
    // Only the running mission's file decides today.
    ZT_DLC_ResourceFileDesc const* pxFile = FindMissionFile();
    if (!pxFile)
        return false;
    if (s_xFileLoadPriorityList.empty())
        return true;
    for (ZT_DLC_FileLoadPriority const& rxEntry : s_xFileLoadPriorityList)
        if (rxEntry.m_uFileHash == pxFile->m_uFileHash)
            return false;
    return true;
}

ZT_DLC_ResourceFileDesc const* ZT_DLC_ResourceManagement::FindMissionFile()
{
    // Null when no listed file holds the base mission's hash; both callers treat that as nothing
    // to do.
    return FindResourceFileDesc(ZT_Settings::GetBaseMissionHashID());
}

void ZT_DLC_ResourceManagement::CreateLoadedPackagesList()
{
    s_xLoadedPackagesList.clear();
    s_xLoadedPackagesList.reserve(kuMaxLoadedPackages);
    // The list ends up with one entry or none.
    if (ZT_DLC_ResourceFileDesc const* pxFile = FindMissionFile())
        s_xLoadedPackagesList.push_back(pxFile->m_uFileHash);
}

bool ZT_DLC_ResourceManagement::ValidateLoadedPackageExists(unsigned int uFileHash)
{
    // Checks the listed descriptors, not the loaded packages list, so it tells whether a file is
    // known here rather than whether it was recorded as loaded.
    for (ZT_DLC_ResourceFileDesc const* pxDesc : s_xResourceFileDescList)
        if (pxDesc->m_uFileHash == uFileHash)
            return true;
    return false;
}

void ZT_DLC_ResourceManagement::Reset()
{
    ReleaseFileLoadPriorityList();
    ReleaseResourceFileContentList();
    s_xLoadedPackagesList.clear();
}

void ZT_DLC_ResourceManagement::Shutdown()
{
    Tolva_Resource_System::DestroyResourceBank(kuResourceBankID);
    Reset();
}

// The engine's hook: extra blueprints of a downloadable archive.
void Tolva_DLC_System::Project_AddResourceHashToLastFile(unsigned int uResourceHash)
{
    ZT_DLC_ResourceManagement::AddResourceHashToLastFile(uResourceHash);
}
