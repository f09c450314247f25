#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Texture.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"

#include <cstring>

unsigned int Tolva_Texture_Management::s_uCurResetGroup = 0;
bool Tolva_Texture_Management::s_bStreamingStarted = false;
std::vector<Tolva_Texture_Management::StreamingTexture> Tolva_Texture_Management::s_xStreamingTextures;
std::vector<Tolva_Texture_Management::Texture> Tolva_Texture_Management::s_xTextures;
std::vector<int> Tolva_Texture_Management::s_xConversion;
std::vector<Tolva_String> Tolva_Texture_Management::s_xStreamingFiles;
std::vector<Tolva_Texture_Management::Tile> Tolva_Texture_Management::s_xTiles;
int Tolva_Texture_Management::s_iLastAddedTextureID = -1;

Tolva_Mutex& Tolva_Texture_Management::GetMutex()
{
    static Tolva_Mutex s_xMutex;
    return s_xMutex;
}

namespace Tolva_Texture_Management_Local
{
namespace
{
// Empties every slot (bKeepEngineGroups: except those loaded in groups 1 and 2)
// and the tables that go with a level.
void Clear(std::vector<Tolva_Texture_Management::Texture>& rxTextures, bool bKeepEngineGroups)
{
    rxTextures.resize(Tolva_Texture_Management::kuMaxTextures);
    for (unsigned int u = 0; u < rxTextures.size(); ++u)
    {
        Tolva_Texture_Management::Texture& rxTexture = rxTextures[u];
        if (!rxTexture.m_uHash)
            continue;
        if (bKeepEngineGroups && (rxTexture.m_iLoaded == 1 || rxTexture.m_iLoaded == 2))
            continue;
        Tolva_Texture_Management::Platform_DestroyTexture(static_cast<int>(u));
        rxTexture = Tolva_Texture_Management::Texture();
    }
}
} // namespace
} // namespace Tolva_Texture_Management_Local

void Tolva_Texture_Management::Initialise()
{
    {
        Tolva_ScopedMutex xLock(GetMutex());
        Tolva_Texture_Management_Local::Clear(s_xTextures, false);
        s_iLastAddedTextureID = -1;
    }
    Reset();
    Tolva_Chunk_Texture::RegisterHandlers();
}

void Tolva_Texture_Management::Reset()
{
    Tolva_ScopedMutex xLock(GetMutex());
    Tolva_Texture_Management_Local::Clear(s_xTextures, true);
    if (s_iLastAddedTextureID >= 0 && !s_xTextures[s_iLastAddedTextureID].m_uHash)
        s_iLastAddedTextureID = -1;
    s_xConversion.clear();
    s_xStreamingFiles.clear();
    s_xStreamingTextures.clear();
    s_xTiles.clear();
    s_bStreamingStarted = false;
}

void Tolva_Texture_Management::Shutdown()
{
    Tolva_ScopedMutex xLock(GetMutex());
    Tolva_Texture_Management_Local::Clear(s_xTextures, false);
    s_iLastAddedTextureID = -1;
    Reset();
    s_xTextures.clear();
    s_xTextures.shrink_to_fit();
}

void Tolva_Texture_Management::Reset(int iGroup)
{
    Tolva_ScopedMutex xLock(GetMutex());
    for (unsigned int u = 0; u < s_xTextures.size(); ++u)
        if (s_xTextures[u].m_uHash && s_xTextures[u].m_uResetGroup == static_cast<unsigned int>(iGroup))
        {
            Platform_DestroyTexture(static_cast<int>(u));
            s_xTextures[u] = Texture();
            if (s_iLastAddedTextureID == static_cast<int>(u))
                s_iLastAddedTextureID = -1;
        }
}

int Tolva_Texture_Management::GetIndexFromHashID(unsigned int uHash)
{
    if (!uHash)
        return -1;
    Tolva_ScopedMutex xLock(GetMutex());
    for (unsigned int u = 0; u < s_xTextures.size(); ++u)
        if (s_xTextures[u].m_uHash == uHash)
            return static_cast<int>(u);
    return -1;
}

Tolva_Texture_Management::Texture* Tolva_Texture_Management::GetTextureDataFromID(int iIndex)
{
    Tolva_ScopedMutex xLock(GetMutex());
    Texture* const pxTexture = GetTexture(iIndex);
    return pxTexture && pxTexture->m_uHash ? pxTexture : nullptr;
}

Tolva_String Tolva_Texture_Management::GetTextureName(int iIndex)
{
    Tolva_ScopedMutex xLock(GetMutex());
    Texture const* const pxTexture = GetTextureDataFromID(iIndex);
    return pxTexture ? pxTexture->m_xName : Tolva_String();
}

int Tolva_Texture_Management::GetLastAddedTexID() { return s_iLastAddedTextureID; }

Tolva_Texture_Management::Texture* Tolva_Texture_Management::GetTexture(int iIndex)
{
    Tolva_ScopedMutex xLock(GetMutex());
    return iIndex >= 0 && static_cast<unsigned int>(iIndex) < s_xTextures.size() ? &s_xTextures[iIndex] : nullptr;
}

int Tolva_Texture_Management::GetLoaded(int iIndex)
{
    Tolva_ScopedMutex xLock(GetMutex());
    Texture const* const pxTexture = GetTexture(iIndex);
    return pxTexture ? pxTexture->m_iLoaded : 0;
}

void Tolva_Texture_Management::SetLoaded(int iIndex, int iState)
{
    Tolva_ScopedMutex xLock(GetMutex());
    if (Texture* const pxTexture = GetTexture(iIndex))
        pxTexture->m_iLoaded = iState;
}

void Tolva_Texture_Management::ReloadTexture(int iIndex)
{
    if (iIndex == -1)
        return;
    Tolva_ScopedMutex xLock(GetMutex());
    Platform_DestroyTexture(iIndex);
    SetLoaded(iIndex, 0);
}

int Tolva_Texture_Management::AddTextureWithResetGroup(char const* szName, unsigned int uGroup, bool* pbAdded)
{
    if (pbAdded)
        *pbAdded = false;
    unsigned int uHash = Tolva_GetHashID_IgnoreExtension(szName);
    if (!uHash)
        return -1;
    Tolva_ScopedMutex xLock(GetMutex());
    if (s_xTextures.size() != kuMaxTextures)
        s_xTextures.resize(kuMaxTextures);
    int iIndex = FindTexture(uHash);
    if (iIndex >= 0)
        return iIndex;
    for (unsigned int u = 0; u < s_xTextures.size(); ++u)
    {
        if (s_xTextures[u].m_uHash)
            continue;
        s_xTextures[u].m_xName = szName;
        s_xTextures[u].m_uHash = uHash;
        s_xTextures[u].m_uResetGroup = uGroup;
        s_iLastAddedTextureID = static_cast<int>(u);
        if (pbAdded)
            *pbAdded = true;
        return static_cast<int>(u);
    }
    return -1;
}

void Tolva_Texture_Management::NewConversionList(unsigned int uCount)
{
    Tolva_ScopedMutex xLock(GetMutex());
    s_xConversion.assign(uCount, -1);
}

unsigned int Tolva_Texture_Management::GetConversionListSize()
{
    Tolva_ScopedMutex xLock(GetMutex());
    return static_cast<unsigned int>(s_xConversion.size());
}

int Tolva_Texture_Management::AddTexture(char const* szName, int iLocal, unsigned int uGroup)
{
    Tolva_ScopedMutex xLock(GetMutex());
    int iIndex = AddTextureWithResetGroup(szName, uGroup);
    if (iLocal >= 0 && static_cast<unsigned int>(iLocal) < s_xConversion.size())
        s_xConversion[iLocal] = iIndex;
    return iIndex;
}

int Tolva_Texture_Management::ConvertIndex(unsigned int uLocal)
{
    // Under the lock: a new list may replace this one meanwhile.
    Tolva_ScopedMutex xLock(GetMutex());
    return uLocal < s_xConversion.size() ? s_xConversion[uLocal] : 0;
}

bool Tolva_Texture_Management::LoadTextureFromResourceFile(int iFileHandle, unsigned int uSize, char const* szName,
                                                           unsigned int uTypeWord, unsigned int uFlags,
                                                           bool bCompressed)
{
    if (!szName)
        szName = "";
    while (*szName == ' ' || *szName == '\t')
        ++szName;
    // Resource names carry a 9-character folder prefix the table does not keep.
    Tolva_ScopedMutex xLock(GetMutex());
    int iIndex = std::strlen(szName) > 9 ? AddTextureWithResetGroup(szName + 9, s_uCurResetGroup) : -1;
    Texture* pxTexture = GetTexture(iIndex);
    if (pxTexture && uTypeWord)
        pxTexture->m_uFlags |= uTypeWord;
    if (!pxTexture || pxTexture->m_iLoaded >= 1)
        return Tolva_FileAccess::SkipData(iFileHandle, static_cast<int>(uSize));
    pxTexture->m_uFileSize = uSize;
    pxTexture->m_iLoaded = static_cast<int>(s_uCurResetGroup);
    // The renderer reads what it uses of the data (a failure marks the slot);
    // the rest is passed over, so the archive goes on after the data.
    unsigned int const uStart = Tolva_FileAccess::GetFilePosition(iFileHandle);
    Platform_LoadTextureFromResource(iFileHandle, static_cast<int>(uSize), iIndex, uFlags, bCompressed);
    unsigned int const uUsed = Tolva_FileAccess::GetFilePosition(iFileHandle) - uStart;
    return uUsed >= uSize || Tolva_FileAccess::SkipData(iFileHandle, static_cast<int>(uSize - uUsed));
}

int Tolva_Texture_Management::RegisterStreamingFile(char const* szName)
{
    char const* szBase = szName;
    for (char const* p = szName; *p; ++p)
        if (*p == '\\' || *p == '/')
            szBase = p + 1;
    for (unsigned int u = 0; u < s_xStreamingFiles.size(); ++u)
        if (Tolva_StringUtil::Compare(s_xStreamingFiles[u].c_str(), szBase, true) == 0)
            return static_cast<int>(u);
    if (s_xStreamingFiles.size() >= kuMaxStreamingFiles)
        return -1;
    s_xStreamingFiles.emplace_back(szBase);
    return static_cast<int>(s_xStreamingFiles.size() - 1);
}
