/*
 * Keeps a fixed-size table of textures in which the slot index is the handle callers hold, a hash
 * of the name without its extension finds an existing slot, and freed indices are recycled through
 * a ring. Adding a texture records it as pending under a reset group; LoadTextures later passes
 * pending ones to the platform, while archive data reaches the platform through
 * LoadTextureFromResourceFile. Resets walk the slots and destroy by load state or by group.
 * Methods that hold the mutex call others that lock it again, so it has to be recursive.
 */
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Streaming_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Texture.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"

#include <cstring>

unsigned int Tolva_Texture_Management::s_uCurResetGroup = 0;
std::vector<Tolva_Texture_Management::Texture> Tolva_Texture_Management::s_xTextures;
std::vector<int> Tolva_Texture_Management::s_xConversion;
std::vector<Tolva_String> Tolva_Texture_Management::s_xStreamingFiles;
std::vector<Tolva_Texture_Management::Tile> Tolva_Texture_Management::s_xTiles;
int Tolva_Texture_Management::s_iLastAddedTextureID = -1;

// Built on first use, so the lock exists even if it is asked for before this file's own statics
// are set up.
Tolva_Mutex& Tolva_Texture_Management::GetMutex()
{
    static Tolva_Mutex s_xMutex;
    return s_xMutex;
}

namespace Tolva_Texture_Management_Local
{
namespace
{
using TM = Tolva_Texture_Management;

// The name look-up and the free indices. Chains link indices through
// aiNext; bucket = hash & (kuHashBuckets - 1).
struct Table
{
    int aiBucket[TM::kuHashBuckets];
    int aiNext[TM::kuMaxTextures];
    int aiFree[TM::kuMaxTextures]; // a ring: uFreeHead is the next to hand out
    unsigned int uFreeHead = 0;
    // The ring's tail is not stored: it is uFreeHead + uFreeCount, wrapped at kuMaxTextures.
    unsigned int uFreeCount = 0;
    unsigned int uNumberOfTextures = 0;
    // Spares LoadTextures the walk over the table when nothing was added since its last run.
    bool bTexturesAddedSinceLastLoad = false;
    TM::ResetCallback pfnResetCallback = nullptr;

    Table() { Rebuild(); }

    // Empty buckets and the free indices 0 to 6043 in order; only for an
    // empty table.
    void Rebuild()
    {
        for (int& iHead : aiBucket)
            iHead = -1;
        for (unsigned int u = 0; u < TM::kuMaxTextures; ++u)
        {
            aiNext[u] = -1;
            aiFree[u] = static_cast<int>(u);
        }
        uFreeHead = 0;
        uFreeCount = TM::kuMaxTextures;
        uNumberOfTextures = 0;
    }

    // The masked hash picks the chain and the full hash decides. The mask covers the buckets
    // evenly only while kuHashBuckets is a power of two.
    int Find(std::vector<TM::Texture> const& rxTextures, unsigned int uHash) const
    {
        for (int i = aiBucket[uHash & (TM::kuHashBuckets - 1)]; i >= 0; i = aiNext[i])
            if (rxTextures[i].m_uHash == uHash)
                return i;
        return -1;
    }

    // Takes from the head while Unlink returns to the tail, so a freed index rests as long as
    // possible before another texture gets it. Gives -1 when the table is full.
    int TakeIndex()
    {
        if (!uFreeCount)
            return -1;
        int const iIndex = aiFree[uFreeHead];
        uFreeHead = (uFreeHead + 1) % TM::kuMaxTextures;
        --uFreeCount;
        ++uNumberOfTextures;
        return iIndex;
    }

    void Link(int iIndex, unsigned int uHash)
    {
        int& rHead = aiBucket[uHash & (TM::kuHashBuckets - 1)];
        aiNext[iIndex] = rHead;
        rHead = iIndex;
    }

    // The index must be in use: it joins the free ring even if the chain does not hold it, and a
    // second release would hand it out twice.
    void Unlink(int iIndex, unsigned int uHash)
    {
        // pLink points at whatever leads to the slot, the bucket head or a predecessor's aiNext,
        // so the first link needs no case of its own.
        for (int* pLink = &aiBucket[uHash & (TM::kuHashBuckets - 1)]; *pLink >= 0; pLink = &aiNext[*pLink])
            if (*pLink == iIndex)
            {
                *pLink = aiNext[iIndex];
                break;
            }
        aiNext[iIndex] = -1;
        // With 6044 slots, head 6040 and 10 free, the index goes to (6040 + 10) % 6044 = 6.
        aiFree[(uFreeHead + uFreeCount) % TM::kuMaxTextures] = iIndex;
        ++uFreeCount;
        --uNumberOfTextures;
    }
};

Table& GetTable()
{
    static Table s_xTable;
    return s_xTable;
}

// Which textures a reset destroys.
enum class RESET_SCOPE
{
    ALL,
    ALL_BUT_ENGINE_GROUPS, // keeps those loaded in groups 1 and 2
    ADDED_IN_GROUP,
};

void DestroyWhere(RESET_SCOPE eScope, unsigned int uGroup = 0)
{
    for (int i = 0; i < static_cast<int>(TM::kuMaxTextures); ++i)
    {
        TM::Texture const* const pxTexture = TM::GetTextureDataFromID(i);
        if (!pxTexture)
            continue;
        // Judged by the group a texture was loaded in, not the one it was added in, so a group 1
        // texture that is still pending is destroyed too.
        if (eScope == RESET_SCOPE::ALL_BUT_ENGINE_GROUPS && (pxTexture->m_iLoaded == 1 || pxTexture->m_iLoaded == 2))
            continue;
        if (eScope == RESET_SCOPE::ADDED_IN_GROUP && pxTexture->m_uResetGroup != uGroup)
            continue;
        // Slots do not move when one is emptied, so the walk can go on with the next index.
        TM::DestroyTexture(i);
    }
}

void TellResetCallback(int iFirstGroup, int iLastGroup)
{
    if (TM::ResetCallback const pfnCallback = GetTable().pfnResetCallback)
        for (int i = iFirstGroup; i <= iLastGroup; ++i)
            pfnCallback(i);
}
}  // namespace
} // namespace Tolva_Texture_Management_Local

void Tolva_Texture_Management::Initialise()
{
    Tolva_Texture_Streaming_System::Initialise();
    {
        Tolva_ScopedMutex xLock(GetMutex());
        // Must come before Rebuild, which marks each index as free whether or not a texture still
        // uses it.
        UnloadTextures();
        Tolva_Texture_Management_Local::GetTable().Rebuild();
        // Textures added before a caller picks a group fall into group 4, which is not one of the
        // two that Reset spares.
        s_uCurResetGroup = 4;
    }
    Reset();
    Tolva_Chunk_Texture::RegisterHandlers();
    PlatformProject_Initialise();
}

void Tolva_Texture_Management::Reset()
{
    using namespace Tolva_Texture_Management_Local;
    Tolva_Texture_Streaming_System::Reset();
    Tolva_ScopedMutex xLock(GetMutex());
    s_xStreamingFiles.clear();
    s_xTiles.clear();
    DestroyWhere(RESET_SCOPE::ALL_BUT_ENGINE_GROUPS);
    TellResetCallback(3, 10);
    // The entries are slot indices, which may now be empty or soon belong to another texture.
    s_xConversion.clear();
    Platform_Reset();
}

void Tolva_Texture_Management::Shutdown()
{
    Tolva_Texture_Streaming_System::Shutdown();
    Tolva_ScopedMutex xLock(GetMutex());
    // Takes groups 1 and 2 as well, which the Reset below would keep.
    UnloadTextures();
    Reset();
    s_xConversion.shrink_to_fit();
    // With the vector empty, GetTexture's range check answers null for any index until the next
    // add sizes it again.
    s_xTextures.clear();
    s_xTextures.shrink_to_fit();
}

void Tolva_Texture_Management::Reset(int iGroup)
{
    using namespace Tolva_Texture_Management_Local;
    Tolva_ScopedMutex xLock(GetMutex());
    // Goes by the group the texture was added in, whatever its load state.
    DestroyWhere(RESET_SCOPE::ADDED_IN_GROUP, static_cast<unsigned int>(iGroup));
    TellResetCallback(iGroup, iGroup);
    s_xConversion.clear();
    Platform_Reset();
}

void Tolva_Texture_Management::SetResetPlatformCallback(ResetCallback pfnCallback)
{
    Tolva_ScopedMutex xLock(GetMutex());
    Tolva_Texture_Management_Local::GetTable().pfnResetCallback = pfnCallback;
}

void Tolva_Texture_Management::SetTextureResetGroup(unsigned int uGroup)
{
    Tolva_ScopedMutex xLock(GetMutex());
    if (uGroup == s_uCurResetGroup)
        return;
    // LoadTextures acts on the current group, so what is pending has to be handed over before the
    // group changes.
    LoadTextures();
    s_uCurResetGroup = uGroup;
}

bool Tolva_Texture_Management::LoadTolvaFileUsingResetGroup(char const* szName, unsigned int uGroup)
{
    unsigned int const uPrevious = s_uCurResetGroup;
    SetTextureResetGroup(uGroup);
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile(szName);
    // The group is put back whether or not the file loaded. If uGroup was current already, its new
    // textures stay pending for a later LoadTextures.
    if (uPrevious != uGroup)
    {
        LoadTextures();
        SetTextureResetGroup(uPrevious);
    }
    return bLoaded;
}

void Tolva_Texture_Management::LoadTextures()
{
    Tolva_ScopedMutex xLock(GetMutex());
    Tolva_Texture_Management_Local::Table& rxTable = Tolva_Texture_Management_Local::GetTable();
    if (!rxTable.bTexturesAddedSinceLastLoad)
        return;
    // Cleared before the walk, so that a texture added during it asks for another run.
    rxTable.bTexturesAddedSinceLastLoad = false;
    for (Texture& rxTexture : s_xTextures)
    {
        // Passes over empty slots, loaded textures and failed ones; a failed load is not tried
        // again until its state is set back.
        if (!rxTexture.m_uHash || rxTexture.m_iLoaded >= 1 || rxTexture.m_iLoaded == kiLoadFailed)
            continue;
        // Only group 2's own textures: marking another group's pending
        // texture as owner-supplied would make its data be skipped later.
        if (s_uCurResetGroup == 2)
        {
            if (rxTexture.m_uResetGroup == 2)
                rxTexture.m_iLoaded = kiLoadOwned;
        }
        else
            Platform_LoadTexture(rxTexture.m_xName.c_str());
    }
}

void Tolva_Texture_Management::DestroyTexture(int iIndex)
{
    Tolva_ScopedMutex xLock(GetMutex());
    // An index that is out of range or already empty ends here, which keeps it from entering the
    // free ring twice.
    Texture* const pxTexture = GetTextureDataFromID(iIndex);
    if (!pxTexture)
        return;
    Platform_DestroyTexture(iIndex);
    // Needs the slot's hash to find the chain, so it runs before the slot is cleared; the zero
    // hash left afterwards marks the slot as empty.
    Tolva_Texture_Management_Local::GetTable().Unlink(iIndex, pxTexture->m_uHash);
    *pxTexture = Texture();
    if (s_iLastAddedTextureID == iIndex)
        s_iLastAddedTextureID = -1;
}

void Tolva_Texture_Management::UnloadTextures()
{
    Tolva_ScopedMutex xLock(GetMutex());
    Tolva_Texture_Management_Local::DestroyWhere(Tolva_Texture_Management_Local::RESET_SCOPE::ALL);
}

unsigned int Tolva_Texture_Management::GetNumberOfTextures()
{
    Tolva_ScopedMutex xLock(GetMutex());
    return Tolva_Texture_Management_Local::GetTable().uNumberOfTextures;
}

int Tolva_Texture_Management::GetIndexFromHashID(unsigned int uHash)
{
    // Zero marks an empty slot, so it can never name a texture.
    if (!uHash)
        return -1;
    Tolva_ScopedMutex xLock(GetMutex());
    if (s_xTextures.empty())
        return -1;
    return Tolva_Texture_Management_Local::GetTable().Find(s_xTextures, uHash);
}

Tolva_Texture_Management::Texture* Tolva_Texture_Management::GetTextureDataFromID(int iIndex)
{
    Tolva_ScopedMutex xLock(GetMutex());
    // The lock ends on return but the pointer lives on, so a caller that must not see the slot
    // change holds the mutex itself, as the methods below do.
    Texture* const pxTexture = GetTexture(iIndex);
    return pxTexture && pxTexture->m_uHash ? pxTexture : nullptr;
}

Tolva_String Tolva_Texture_Management::GetTextureName(int iIndex)
{
    Tolva_ScopedMutex xLock(GetMutex());
    Texture const* const pxTexture = GetTextureDataFromID(iIndex);
    return pxTexture ? pxTexture->m_xName : Tolva_String();
}

unsigned int Tolva_Texture_Management::GetHashIDFromIndex(int iIndex)
{
    Tolva_ScopedMutex xLock(GetMutex());
    Texture const* const pxTexture = GetTextureDataFromID(iIndex);
    return pxTexture ? pxTexture->m_uHash : 0;
}

unsigned int Tolva_Texture_Management::GetTextureFileSize(int iIndex)
{
    Tolva_ScopedMutex xLock(GetMutex());
    Texture const* const pxTexture = GetTextureDataFromID(iIndex);
    return pxTexture ? pxTexture->m_uFileSize : 0;
}

void Tolva_Texture_Management::SetTextureFileSize(int iIndex, unsigned int uSize)
{
    Tolva_ScopedMutex xLock(GetMutex());
    if (Texture* const pxTexture = GetTextureDataFromID(iIndex))
        pxTexture->m_uFileSize = uSize;
}

void Tolva_Texture_Management::MakeNameList(char const* apszNames[kuMaxTextures])
{
    Tolva_ScopedMutex xLock(GetMutex());
    // Entries of empty slots are left as the caller had them. The pointers refer to the table's
    // own strings and must not be used once the texture is destroyed.
    for (unsigned int u = 0; u < s_xTextures.size(); ++u)
        if (s_xTextures[u].m_uHash)
            apszNames[u] = s_xTextures[u].m_xName.c_str();
}

void Tolva_Texture_Management::WriteResetGroupReport(unsigned int uGroup, std::FILE* pxStream)
{
    if (!pxStream)
        return;
    static constexpr char kszPrefix[] = "Texture:\t\t\t";
    // Lines are formatted into 96 characters; a long name is cut so that the
    // line still ends.
    static constexpr int kiMaxName = 96 - 1 - static_cast<int>(sizeof kszPrefix - 1) - 1;
    // The prefix takes 11 characters, the name at most 83 and the line feed 1: 95, with one left
    // for the terminator.
    char acLine[96];
    bool bAny = false;
    Tolva_ScopedMutex xLock(GetMutex());
    for (Texture const& rxTexture : s_xTextures)
    {
        // Lists what was loaded in the group, so its pending or failed textures do not appear.
        if (!rxTexture.m_uHash || rxTexture.m_iLoaded != static_cast<int>(uGroup))
            continue;
        std::snprintf(acLine, sizeof acLine, "%s%.*s\n", kszPrefix, kiMaxName, rxTexture.m_xName.c_str());
        std::fputs(acLine, pxStream);
        bAny = true;
    }
    if (!bAny)
        std::fputs("Texture:\t\t\tNone\n", pxStream);
}

// Finding an existing texture does not change this index, and destroying the texture it names sets
// it to -1.
int Tolva_Texture_Management::GetLastAddedTexID() { return s_iLastAddedTextureID; }

// Also returns empty slots, unlike GetTextureDataFromID; null means out of range or no table yet.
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
    // Only the platform's texture goes. Name, hash and index stay, so indices held elsewhere
    // remain right, and state 0 makes the slot pending again.
    Platform_DestroyTexture(iIndex);
    SetLoaded(iIndex, 0);
}

int Tolva_Texture_Management::AddTextureWithResetGroup(char const* szName, unsigned int uGroup, bool* pbAdded)
{
    // Cleared first, so that the early returns report false as well.
    if (pbAdded)
        *pbAdded = false;
    // Without the extension, "a.dds" and "a.tga" are one texture and share a slot.
    unsigned int const uHash = Tolva_GetHashID_IgnoreExtension(szName);
    if (!uHash)
        return -1;
    Tolva_ScopedMutex xLock(GetMutex());
    // Sized once to the full count: later adds do not move the slots, so pointers to them stay
    // valid.
    if (s_xTextures.size() != kuMaxTextures)
        s_xTextures.resize(kuMaxTextures);
    // A texture of another group: what the current group added is handed
    // over first, and the current group is back afterwards.
    unsigned int const uPreviousGroup = s_uCurResetGroup;
    bool const bSwitched = uGroup != uPreviousGroup;
    if (bSwitched)
    {
        LoadTextures();
        s_uCurResetGroup = uGroup;
    }
    Tolva_Texture_Management_Local::Table& rxTable = Tolva_Texture_Management_Local::GetTable();
    // A texture found here keeps the group it was first added in, even if uGroup differs.
    int iIndex = rxTable.Find(s_xTextures, uHash);
    if (iIndex < 0)
    {
        iIndex = rxTable.TakeIndex();
        // With no index free, -1 is returned, but only after the group has been switched back
        // below.
        if (iIndex >= 0)
        {
            Texture& rxTexture = s_xTextures[iIndex];
            rxTexture = Texture();
            rxTexture.m_xName = szName;
            rxTexture.m_uHash = uHash;
            rxTexture.m_uResetGroup = uGroup;
            rxTable.Link(iIndex, uHash);
            rxTable.bTexturesAddedSinceLastLoad = true;
            s_iLastAddedTextureID = iIndex;
            if (pbAdded)
                *pbAdded = true;
        }
    }
    if (bSwitched)
    {
        // Loads the new texture while uGroup is still current. With group 4 current and uGroup 1,
        // group 4's pending textures go first, then this one under 1, and then 4 is back.
        LoadTextures();
        s_uCurResetGroup = uPreviousGroup;
    }
    return iIndex;
}

void Tolva_Texture_Management::NewConversionList(unsigned int uCount)
{
    Tolva_ScopedMutex xLock(GetMutex());
    // Replaces the previous list; -1 stands for a local number that has no texture yet.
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
    // A local number outside the list still adds the texture, but nothing is recorded for it. A
    // failed add records -1.
    if (iLocal >= 0 && static_cast<unsigned int>(iLocal) < s_xConversion.size())
        s_xConversion[iLocal] = iIndex;
    return iIndex;
}

int Tolva_Texture_Management::ConvertIndex(unsigned int uLocal)
{
    // Under the lock: a new list may replace this one meanwhile.
    Tolva_ScopedMutex xLock(GetMutex());
    // A number past the end gives 0, which is also a slot index, while an entry not yet filled
    // gives -1.
    return uLocal < s_xConversion.size() ? s_xConversion[uLocal] : 0;
}

// Adds or finds the texture and fills it from the open archive. Data that is not wanted is
// skipped, so the archive can be read on from the next entry.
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
    // A name of 9 characters or fewer has nothing after the prefix; it gets no slot and its data
    // is skipped.
    int iIndex = std::strlen(szName) > 9 ? AddTextureWithResetGroup(szName + 9, s_uCurResetGroup) : -1;
    Texture* pxTexture = GetTexture(iIndex);
    // Merged before the loaded check, so a texture that is already there takes on the bits too.
    if (pxTexture && uTypeWord)
        pxTexture->m_uFlags |= uTypeWord;
    if (!pxTexture || pxTexture->m_iLoaded >= 1)
        return Tolva_FileAccess::SkipData(iFileHandle, static_cast<int>(uSize));
    pxTexture->m_uFileSize = uSize;
    // Set before the platform call, so that a failure it marks is not overwritten.
    pxTexture->m_iLoaded = static_cast<int>(s_uCurResetGroup);
    // The renderer reads what it uses of the data (a failure marks the slot);
    // the rest is passed over, so the archive goes on after the data.
    unsigned int const uStart = Tolva_FileAccess::GetFilePosition(iFileHandle);
    Platform_LoadTextureFromResource(iFileHandle, static_cast<int>(uSize), iIndex, uFlags, bCompressed);
    unsigned int const uUsed = Tolva_FileAccess::GetFilePosition(iFileHandle) - uStart;
    // If 600 of 1000 bytes were used, 400 are skipped. The comparison comes first because the
    // unsigned difference would wrap if more than uSize had been read.
    return uUsed >= uSize || Tolva_FileAccess::SkipData(iFileHandle, static_cast<int>(uSize - uUsed));
}

int Tolva_Texture_Management::RegisterStreamingFile(char const* szName)
{
    char const* szBase = szName;
    // Keeps what follows the last separator of either kind, so files of the same name in different
    // folders share one entry.
    for (char const* p = szName; *p; ++p)
        if (*p == '\\' || *p == '/')
            szBase = p + 1;
    for (unsigned int u = 0; u < s_xStreamingFiles.size(); ++u)
        if (Tolva_StringUtil::Compare(s_xStreamingFiles[u].c_str(), szBase, true) == 0)
            return static_cast<int>(u);
    // Checked after the search, so a full list still finds names it already holds.
    if (s_xStreamingFiles.size() >= kuMaxStreamingFiles)
        return -1;
    s_xStreamingFiles.emplace_back(szBase);
    // The position in the list is the file's index; it holds until Reset clears the list.
    return static_cast<int>(s_xStreamingFiles.size() - 1);
}
