#include "Tolva/Independent/Network/DLC/Tolva_DLC_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <vector>

Tolva_HashTable<Tolva_DLC_DownloadedFileData> Tolva_DLC_System::s_xDLCFiles;
Tolva_DLC_Asset_TypeInfo* Tolva_DLC_Asset_TypeInfo::s_xDLCAssetTypeInfoList = nullptr;

namespace
{
constexpr char const* kszContentFolder = "DLCData\\";

std::vector<Tolva_DLC_RetailUnit*>& RetailUnits()
{
    static std::vector<Tolva_DLC_RetailUnit*> ls_xUnits;
    return ls_xUnits;
}

bool ConsoleCmd_NewContentExists(bool bHelp)
{
    if (!bHelp)
        Tolva_CommandConsole::Printf("%s", Tolva_DLC_System::IsNewContentAvailable() ? "1" : "0");
    return true;
}

void LoadFound(char const* szPath)
{
    Tolva_ChunkLoading_System::LoadTolvaFile(szPath);
}

// Both passes over the content folder for one extension.
void LoadAll(char const* szExtension)
{
    Tolva_FileAccess::Platform_FindFiles(kszContentFolder, szExtension, &LoadFound, true, false);
    Tolva_FileAccess::Platform_FindFiles(kszContentFolder, szExtension, &LoadFound, true, true);
}

char const* SkipLeadingSlash(char const* szPath)
{
    return szPath && (*szPath == '/' || *szPath == '\\') ? szPath + 1 : szPath;
}
} // namespace

void Tolva_DLC_System::Initialise()
{
    Platform_Initialise();
    Project_InitialiseAssetTypes();
    Tolva_CommandConsole::AddCmd(L"Network.DLC.NewContentExists", &ConsoleCmd_NewContentExists);
}

void Tolva_DLC_System::Shutdown()
{
    ClearDownloadedFileData();
    DestroyDLCMetaData();
    Platform_Shutdown();
}

void Tolva_DLC_System::UpdateDownloadedFiles()
{
    ClearDownloadedFileData();
    Platform_UpdateDownloadedFiles(s_xDLCFiles);
}

bool Tolva_DLC_System::IsDownloadedFile(char const* szPath)
{
    return szPath && IsDownloadedFile(Tolva_GetHashID(SkipLeadingSlash(szPath)));
}

bool Tolva_DLC_System::IsDownloadedFile(unsigned int uHash)
{
    return s_xDLCFiles.Find(uHash) != nullptr;
}

Tolva_DLC_DownloadedFileData* Tolva_DLC_System::GetDownloadedFileData(char const* szPath)
{
    return szPath ? s_xDLCFiles.Find(Tolva_GetHashID(szPath)) : nullptr;
}

uint32_t Tolva_DLC_System::GetUsageRestrictions(char const* szPath)
{
    Tolva_DLC_DownloadedFileData const* pxData = GetDownloadedFileData(szPath);
    return pxData ? pxData->uUsageRestrictions : 0;
}

void Tolva_DLC_System::ClearDownloadedFileData()
{
    Platform_ClearDownloadedFileData();
    std::vector<uint32_t> auKeys;
    for (Tolva_HashTable_ConstIt<Tolva_DLC_DownloadedFileData> it(s_xDLCFiles); it.IsValid(); it.Next())
        auKeys.push_back(it.GetKey());
    // Each entry leaves the table (waiting for readers) before it is freed.
    for (uint32_t uKey : auKeys)
        delete s_xDLCFiles.Erase(uKey);
}

void Tolva_DLC_System::LoadDLCResources()
{
    LoadAll(".rsrc");
}

void Tolva_DLC_System::LoadDLCMetaData()
{
    LoadAll(".mdat");
    LoadAll(".strm");
    Tolva_DLC_RetailUnit::PostLoadInitialise();
}

void Tolva_DLC_System::DestroyDLCMetaData()
{
    for (Tolva_DLC_Asset_TypeInfo const* pxType = Tolva_DLC_Asset_TypeInfo::s_xDLCAssetTypeInfoList; pxType;
         pxType = pxType->GetNext())
        pxType->RunCallback();
    Tolva_DLC_RetailUnit::DestroyDLCRetailUnits();
}

Tolva_DLC_Asset_TypeInfo::Tolva_DLC_Asset_TypeInfo(char const* szName, Tolva_Callback_Base<void> const& xCallback)
    : m_xName(szName), m_xCallback(xCallback), m_pxNext(s_xDLCAssetTypeInfoList)
{
    s_xDLCAssetTypeInfoList = this;
}

bool Tolva_DLC_NamedObject::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (rxStream.GetBytesLeft() < 8)
        return false;
    rxStream >> m_uStringHash >> m_uPageHash;
    return rxStream.GetState() != Tolva_Chunk_Stream::STATE_ERROR;
}

wchar_t const* Tolva_DLC_NamedObject::GetUserFriendlyName() const
{
    if (m_uPageHash)
        return Tolva_HashedLocalisedText::IsValidString(m_uPageHash, m_uStringHash)
                   ? Tolva_HashedLocalisedText::GetString(m_uPageHash, m_uStringHash)
                   : nullptr;
    return Tolva_HashedLocalisedText::FindStringOnAnyPage(m_uStringHash);
}

Tolva_DLC_RetailUnit::~Tolva_DLC_RetailUnit()
{
    std::vector<Tolva_DLC_RetailUnit*>& xUnits = RetailUnits();
    for (auto it = xUnits.begin(); it != xUnits.end(); ++it)
        if (*it == this)
        {
            xUnits.erase(it);
            break;
        }
}

bool Tolva_DLC_RetailUnit::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    if (rxStream.GetBytesLeft() < 16)
        return false;   // cut short: nothing read
    unsigned int uVersion = 0;
    rxStream >> uVersion >> m_uStringHash >> m_uPageHash >> m_uBlueprintHash;
    return rxStream.GetState() != Tolva_Chunk_Stream::STATE_ERROR;
}

bool Tolva_DLC_RetailUnit::AddRetailUnitToList(Tolva_DLC_RetailUnit* pxUnit)
{
    if (!pxUnit || GetRetailUnitByHash(pxUnit->m_uBlueprintHash))
        return false;
    RetailUnits().push_back(pxUnit);
    return true;
}

Tolva_DLC_RetailUnit* Tolva_DLC_RetailUnit::GetRetailUnitByHash(unsigned int uBlueprintHash)
{
    for (Tolva_DLC_RetailUnit* pxUnit : RetailUnits())
        if (pxUnit->m_uBlueprintHash == uBlueprintHash)
            return pxUnit;
    return nullptr;
}

void Tolva_DLC_RetailUnit::PostLoadInitialise()
{
}

void Tolva_DLC_RetailUnit::DestroyDLCRetailUnits()
{
    while (!RetailUnits().empty())
        delete RetailUnits().back();   // each removes itself
}

unsigned int Tolva_DLC_RetailUnit::GetNumRetailUnits()
{
    return static_cast<unsigned int>(RetailUnits().size());
}
