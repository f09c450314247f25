#include "Project/Tamber4/Game/Independent/Network/ZT_DLC_System.h"

#include "Project/Tamber4/Game/Independent/Network/ZT_DLC_ResourceManagement.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Network/DLC/Tolva_DLC_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

bool ZT_DLC_System::s_bUseAsyncLoader = true;

namespace ZT_DLC_System_Local
{
namespace
{
constexpr char kszFolder[] = "DLCData\\";
constexpr char kszFolderName[] = "DLCData";
constexpr char kszHeaderMarker[] = "_header";
constexpr char kszInGameMarker[] = "_InGame_";
constexpr unsigned int kuMarkerLength = sizeof(kszHeaderMarker) - 1;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The position of szNeedle in szText ignoring case, or null.
char const* FindIgnoringCase(char const* szText, char const* szNeedle)
{
    size_t const uLength = std::strlen(szNeedle);
    for (; *szText; ++szText)
        if (strncasecmp(szText, szNeedle, uLength) == 0)
            return szText;
    return nullptr;
}

// The archive's own name when it lies directly in the content folder (the
// folder search hands over paths as the platform spells them); null for a
// name in a subfolder, an empty name or a ".." component.
char const* PlainNameInFolder(char const* szPath)
{
    if (!szPath)
        return nullptr;
    char const* szName = szPath;
    char const* szFolderEnd = nullptr;
    for (char const* pc = szPath; *pc; ++pc)
        if (IsSeparator(*pc))
        {
            szFolderEnd = pc;
            szName = pc + 1;
        }
    if (!*szName || std::strcmp(szName, "..") == 0 || std::strcmp(szName, ".") == 0 || !szFolderEnd)
        return nullptr;
    char const* szFolder = szFolderEnd;
    while (szFolder > szPath && !IsSeparator(szFolder[-1]))
        --szFolder;
    size_t const uFolderLength = static_cast<size_t>(szFolderEnd - szFolder);
    if (uFolderLength != sizeof(kszFolderName) - 1 || strncasecmp(szFolder, kszFolderName, uFolderLength) != 0)
        return nullptr;
    return szName;
}

void LoadArchive(char const* szPath, bool bCheckDuplicate)
{
    if (ZT_DLC_System::IsUsingAsyncLoader())
        Tolva_AsyncLoader::AddFile(szPath, nullptr, bCheckDuplicate);
    else
        Tolva_ChunkLoading_System::LoadTolvaFile(szPath);
}

// A header archive's content name: "DLCData\\" and its own name without the marker.
struct ContentName
{
    char m_acName[ZT_DLC_ResourceFileDesc::kuMaxNameLength];
};

bool FormContentName(char const* szName, char const* szMarker, ContentName& rxOut)
{
    int const iLength = std::snprintf(rxOut.m_acName, sizeof(rxOut.m_acName), "%s%.*s%s", kszFolder,
                                      static_cast<int>(szMarker - szName), szName, szMarker + kuMarkerLength);
    return iLength >= 0 && static_cast<unsigned int>(iLength) < sizeof(rxOut.m_acName);
}

// Registers a header archive's content list; one that could not be listed
// (the list is full) is dropped again. The archive read next records its
// resources in the list registered last, so a queued header registers its
// list from the queue, right before it loads.
void RegisterContentList(ContentName xName)
{
    unsigned int const uListed = ZT_DLC_ResourceManagement::GetNumResourceFiles();
    ZT_DLC_ResourceFileDesc* pxDesc = ZT_DLC_ResourceManagement::CreateResourceFileContentList(xName.m_acName);
    if (pxDesc && ZT_DLC_ResourceManagement::GetNumResourceFiles() == uListed)
        delete pxDesc;
}

void LinkContentTypes()
{
    for (unsigned int uType : ZT_DLC_System::kauLinkedTypes)
        Tolva_Blueprint_System::EstablishAllLinkage(uType);
}

// Current bank: the slot with the identifier, or none for identifier 0.
void MakeBankCurrent(unsigned int uBankID)
{
    if (!uBankID)
    {
        Tolva_Resource_System::s_iCurrentResourceBankIndex = -1;
        return;
    }
    for (unsigned int u = 0; u < Tolva_Resource_System::kuMaxResourceBanks; ++u)
        if (Tolva_Resource_System::s_axResourceBanks[u].m_uBankID == uBankID)
        {
            Tolva_Resource_System::s_iCurrentResourceBankIndex = static_cast<int>(u);
            return;
        }
}

unsigned int GetCurrentBankID()
{
    int const iIndex = Tolva_Resource_System::s_iCurrentResourceBankIndex;
    if (iIndex < 0 || iIndex >= static_cast<int>(Tolva_Resource_System::kuMaxResourceBanks))
        return 0;
    return Tolva_Resource_System::s_axResourceBanks[iIndex].m_uBankID;
}
} // namespace
} // namespace ZT_DLC_System_Local

void ZT_DLC_System::LoadDLCHeaders(bool bUseAsyncLoader, bool bSearchFlag)
{
    s_bUseAsyncLoader = bUseAsyncLoader;
    Tolva_FileAccess::Platform_FindFiles(ZT_DLC_System_Local::kszFolder, ".tlx", &LoadDLCHeaders_Callback, true,
                                         bSearchFlag);
    // Queued headers load later: their blueprints are linked after them.
    if (bUseAsyncLoader)
        Tolva_AsyncLoader::AddCallback(Tolva_Callback_Void<void>(&ZT_DLC_System_Local::LinkContentTypes));
    else
        ZT_DLC_System_Local::LinkContentTypes();
}

void ZT_DLC_System::LoadDLCHeaders_Callback(char const* szPath)
{
    using namespace ZT_DLC_System_Local;
    char const* const szName = PlainNameInFolder(szPath);
    char const* const szMarker = szName ? FindIgnoringCase(szName, kszHeaderMarker) : nullptr;
    ContentName xContent;
    if (!szMarker || !Tolva_FileAccess::Platform_FileExists(szPath) || !FormContentName(szName, szMarker, xContent))
        return;
    if (s_bUseAsyncLoader)
        Tolva_AsyncLoader::AddCallback(Tolva_Callback_UserData<void, ContentName>(&RegisterContentList, xContent));
    else
        RegisterContentList(xContent);
    LoadArchive(szPath, false);
}

void ZT_DLC_System::LoadDLCAssets(bool bUseAsyncLoader, bool bSearchFlag)
{
    using namespace ZT_DLC_System_Local;
    s_bUseAsyncLoader = bUseAsyncLoader;
    unsigned int const uPreviousBank = GetCurrentBankID();
    unsigned int const uPreviousGroup = Tolva_Texture_Management::s_uCurResetGroup;
    MakeBankCurrent(kuBankID);
    Tolva_Texture_Management::SetTextureResetGroup(kuTextureResetGroup);
    Tolva_FileAccess::Platform_FindFiles(kszFolder, ".tlx", &LoadDLCAssets_Callback, true, bSearchFlag);
    MakeBankCurrent(uPreviousBank);
    Tolva_Texture_Management::SetTextureResetGroup(uPreviousGroup);
}

void ZT_DLC_System::LoadDLCAssets_Callback(char const* szPath)
{
    using namespace ZT_DLC_System_Local;
    char const* const szName = PlainNameInFolder(szPath);
    if (!szName || FindIgnoringCase(szName, kszHeaderMarker) || FindIgnoringCase(szName, kszInGameMarker) ||
        !Tolva_FileAccess::Platform_FileExists(szPath))
        return;
    // The index's name: the archive's with "tts" for its extension. A name
    // that does not fit would be cut into another file's name: skipped.
    char const* const szDot = std::strrchr(szName, '.');
    if (!szDot)
        return;
    char acIndex[kuMaxIndexPath];
    int const iLength =
        std::snprintf(acIndex, sizeof(acIndex), "%.*stts", static_cast<int>(szDot - szPath) + 1, szPath);
    if (iLength < 0 || static_cast<unsigned int>(iLength) >= sizeof(acIndex))
        return;
    bool const bIndexExists = Tolva_FileAccess::Platform_FileExists(acIndex);
    LoadArchive(szPath, true);
    if (bIndexExists)
        LoadArchive(acIndex, true);
}

void ZT_DLC_System::LoadDLCAssetsCallback() { LoadDLCAssets(false, false); }

void ZT_DLC_System::LoadDLCHeadersBlocking() { LoadDLCHeaders(false, false); }

unsigned int ZT_DLC_System::GetTotalNumberOfDLCPackages() { return ZT_DLC_ResourceManagement::GetNumResourceFiles(); }

void Tolva_DLC_System::Project_InitialiseAssetTypes() {}
