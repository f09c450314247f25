/*
 * Turns chunks that stand for whole files, or for chunks kept elsewhere, into calls on the systems
 * that load them. The loader enters through the registered Process functions, and two of these
 * lead back into it: an archive reference loads another archive, and a shared reference dispatches
 * one chunk of the shared archive. Because of that re-entry, each of the two keeps a small global
 * stack of what is under way, pushed before the nested load and popped after it, and uses it to
 * refuse cycles and excessive depth. Nothing locks these stacks, so they rely on a single loading
 * thread. The Create functions write chunks in the layout that the matching Process reads.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Shared_TLX_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_LocalisedText.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/FileAccess/Tolva_AsyncLoader.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_Texture_Management.h"

#include <cctype>
#include <cstring>

Tolva_Chunk_ResourceFile::WaveLoader Tolva_Chunk_ResourceFile::s_pfnLoadWave = nullptr;
bool Tolva_Chunk_ResourceFile::s_bInStartUpState = false;
// Compared with the end of a wave's name, so the directory in front does not matter. A null
// pointer switches the start-up skip off, as ShouldSkipWave tests it first.
char const* Tolva_Chunk_ResourceFile::s_szStartUpSkippedWave = "m01_intro_speech_01.wav";

namespace Tolva_Chunk_ResourceFile_Local
{
namespace
{
constexpr unsigned int kuArchiveNameSize = 200;

// The archives a chain of "RSCF" references is loading, outermost first.
char g_aacArchiveChain[Tolva_Chunk_ResourceFile::kuMaxNestedArchives + 1][Tolva_FileAccess::kuMaxFilenameLength];
// Slots in use in g_aacArchiveChain. Zero means no reference is being followed, which is how
// LoadReferencedArchive knows it must also record the outermost archive.
unsigned int g_uArchiveChainLength = 0;

// The shared-archive offsets whose chunk is being dispatched.
unsigned int g_auSharedOffsets[Tolva_Chunk_Use_Shared_TLX::kuMaxNesting];
// Runs parallel to g_auSharedOffsets. An entry matches only when handle and offset both agree, so
// equal offsets in two different archives are not taken for a cycle.
int g_aiSharedHandles[Tolva_Chunk_Use_Shared_TLX::kuMaxNesting];
unsigned int g_uSharedDepth = 0;

// Compares paths without regard to letter case or slash direction, so "Data\A.tlx" and
// "data/a.TLX" count as one archive and a cycle cannot hide behind spelling.
bool SameName(char const* szA, char const* szB)
{
    for (;; ++szA, ++szB)
    {
        char cA = *szA == '\\' ? '/' : *szA;
        char cB = *szB == '\\' ? '/' : *szB;
        // The casts matter: std::tolower is undefined for negative values, which a plain char
        // above 127 can be.
        if (std::tolower(static_cast<unsigned char>(cA)) != std::tolower(static_cast<unsigned char>(cB)))
            return false;
        // Both characters are equal here, so a zero in cA means both names ended together.
        if (!cA)
            return true;
    }
}

// Replaces (or adds) the extension with the current language's code.
void LocaliseExtension(char* szName, unsigned int uSize)
{
    // With "en" as the language code, "levels/town.tlx" becomes "levels/town.en".
    char* pcDot = std::strrchr(szName, '.');
    char* pcSlash = std::strrchr(szName, '\\');
    if (char* pcForward = std::strrchr(szName, '/'); pcForward > pcSlash)
        pcSlash = pcForward;
    // A dot before the last slash belongs to a directory, not to the file: "pack.v2/town" has no
    // extension and becomes "pack.v2/town.en" instead of losing its file name.
    if (!pcDot || (pcSlash && pcDot < pcSlash))
        Tolva_StringUtil::Concatenate(szName, ".", uSize);
    else
        pcDot[1] = 0;
    Tolva_StringUtil::Concatenate(szName, Tolva_LocalisedText::GetTwoCharCodeForCurLang(), uSize);
}

// Loads the archive named by a reference unless it is already in the chain. The path fix-up and
// the language extension come first, because the chain is compared by the name that will really be
// loaded. Each path out must leave g_uArchiveChainLength as it was on entry.
bool LoadReferencedArchive(int iFileHandle, char const* szReference, unsigned int uFlags)
{
    char acName[kuArchiveNameSize];
    Tolva_StringUtil::Copy(acName, szReference, sizeof acName);
    Tolva_ChunkLoading_System::FixUpDirectoryPathInReferencedFile(iFileHandle, acName);
    if (uFlags & 1u)
        LocaliseExtension(acName, sizeof acName);

    // The outermost archive of the chain is the one this chunk sits in.
    unsigned int const uOwn = g_uArchiveChainLength ? 0u : 1u;
    // Without slot 0, an archive that refers directly to itself would be loaded a second time
    // before the cycle showed.
    if (uOwn)
    {
        Tolva_StringUtil::Copy(g_aacArchiveChain[0], Tolva_FileAccess::GetFilename(iFileHandle), Tolva_FileAccess::kuMaxFilenameLength);
        g_uArchiveChainLength = 1;
    }
    for (unsigned int u = 0; u < g_uArchiveChainLength; ++u)
        if (SameName(g_aacArchiveChain[u], acName))
        {
            Tolva_CommandConsole::Printf("Chunk \"RSCF\": archive \"%s\" refers to itself through its references; not loaded again",
                                         acName);
            // Takes slot 0 back if this call filled it; a leftover entry would be mistaken for the
            // start of the next chain.
            g_uArchiveChainLength -= uOwn;
            return false;
        }
    // The array has 17 slots: the outermost archive and 16 nested ones. A length of 16 still
    // allows a write to index 16; at 17 the array is full and the reference is refused.
    if (g_uArchiveChainLength > Tolva_Chunk_ResourceFile::kuMaxNestedArchives)
    {
        Tolva_CommandConsole::Printf("Chunk \"RSCF\": archive \"%s\" nests references more than %u deep; not loaded", acName,
                                     Tolva_Chunk_ResourceFile::kuMaxNestedArchives);
        g_uArchiveChainLength -= uOwn;
        return false;
    }
    // The name has to be on the chain before the load starts, since references inside that archive
    // come back into this function and compare against it.
    Tolva_StringUtil::Copy(g_aacArchiveChain[g_uArchiveChainLength++], acName, Tolva_FileAccess::kuMaxFilenameLength);
    Tolva_ChunkLoading_System::LoadTolvaFile(acName);
    // Removes the loaded archive, and the outermost one too if this call added it: a first
    // reference goes from 2 back to 0, a nested one from 3 to 2.
    g_uArchiveChainLength -= 1 + uOwn;
    return true;
}

// Two separate reasons skip a wave: the start-up state with the matching name suffix, or a current
// resource bank with the DLC identifier and a speech path in the name.
bool ShouldSkipWave(char const* szName)
{
    if (Tolva_Chunk_ResourceFile::s_bInStartUpState && Tolva_Chunk_ResourceFile::s_szStartUpSkippedWave &&
        Tolva_StringUtil::EndsWith(szName, Tolva_Chunk_ResourceFile::s_szStartUpSkippedWave, true))
        return true;
    // The index can be negative, so it is tested before it is used on the bank array.
    int iBank = Tolva_Resource_System::GetCurrentResourceBankIndex();
    return iBank >= 0 && Tolva_Resource_System::s_axResourceBanks[iBank].m_uBankID == Tolva_Chunk_ResourceFile::kuDLCBankID &&
           Tolva_StringUtil::Contains_CaseInsensitive(szName, "speech\\en");
}
} // namespace
} // namespace Tolva_Chunk_ResourceFile_Local

void Tolva_Chunk_ResourceFile::RegisterHandlers()
{
    // The registration call has to match the handler's signature: some handlers take a file
    // handle, while the shared reference takes a stream.
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuID, &Tolva_Chunk_ResourceFile::Process);
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(Tolva_ChunkID("RSFL"), &Tolva_Chunk_ResourceFileList::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Use_Shared_TLX::kuID, &Tolva_Chunk_Use_Shared_TLX::Process);
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(Tolva_ChunkID("LTXT"), &Tolva_Chunk_LocalText::Process);
    Tolva_ChunkLoading_System::RegisterFileHandleHandler(Tolva_ChunkID("PTXT"), &Tolva_Chunk_LocalText_Page::Process);
}

bool Tolva_Chunk_ResourceFile::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    using namespace Tolva_Chunk_ResourceFile_Local;
    unsigned int const uType = rxHeader.m_auExtraWords[0];
    unsigned int const uTypeWord = rxHeader.m_auExtraWords[1];
    unsigned int const uSize = rxHeader.m_auExtraWords[2];
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    Tolva_RecordReader xIn(xStream);
    Tolva_String xName;
    // The name is read first because the data follows it directly. The size check then keeps a
    // loader from being told to read beyond the chunk. An archive reference is exempt, as its
    // content lies in another file and its size word is not used here.
    if (!xIn.ReadString(xName) || (uType != RESOURCE_ARCHIVE && !xIn.HasRoomFor(uSize, 1)))
    {
        Tolva_CommandConsole::Printf("Chunk \"RSCF\": resource \"%s\" (%u bytes) runs past its chunk; refused", xName.c_str(), uSize);
        return false;
    }
    switch (uType)
    {
    case RESOURCE_RENDERER:
        return Platform_Process(rxHeader, iFileHandle, xName.c_str());
    case RESOURCE_TEXTURE:
    case RESOURCE_TEXTURE_ALTERNATE:
        // A texture without data is accepted and nothing is loaded for it.
        if (uSize)
            Tolva_Texture_Management::LoadTextureFromResourceFile(iFileHandle, uSize, xName.c_str(), uTypeWord, rxHeader.m_uFlags,
                                                                  uType == RESOURCE_TEXTURE_ALTERNATE);
        return true;
    case RESOURCE_WAVE:
        if (ShouldSkipWave(xName.c_str()))
        {
            // Moves past the data the wave loader would have read, and the wave still counts as
            // handled.
            xIn.Skip(uSize);
            return true;
        }
        return s_pfnLoadWave && s_pfnLoadWave(xStream, uSize, uTypeWord, rxHeader.m_uFlags, xName.c_str());
    case RESOURCE_ARCHIVE:
        // The result is dropped on purpose of the flow: a refused reference has already been
        // reported on the console, and the chunk answers true either way.
        LoadReferencedArchive(iFileHandle, xName.c_str(), rxHeader.m_uFlags);
        return true;
    default:
        return false;
    }
}

void Tolva_Chunk_ResourceFile::Create(Tolva_Chunk_Stream& rxStream, unsigned int uType, unsigned int uTypeWord, unsigned int uFlags,
                                      char const* szName, void const* pData, unsigned int uSize)
{
    rxStream.WriteResourceChunk_Start(uType, uTypeWord, 0, static_cast<int>(uFlags), Tolva_String(szName));
    // pData is not touched when uSize is 0, so an archive reference, which needs only a name, can
    // be written with a null pointer.
    if (uSize)
        rxStream.Write(uSize, pData);
    rxStream.WriteResourceChunk_End();
}

// ---------------------------------------------------------------------------
bool Tolva_Chunk_ResourceFileList::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
    Tolva_RecordReader xIn(xStream);
    unsigned int const uCount = rxHeader.m_auExtraWords[0];
    // An entry takes at least 16 bytes: 12 for its three words and 4 for the name. A count of 100
    // therefore needs 1600 bytes, and a damaged count is refused before the loop starts.
    if (!xIn.HasRoomFor(uCount, 16))
    {
        Tolva_CommandConsole::Printf("Chunk \"RSFL\": %u entries do not fit the chunk; refused", uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_String xName, xBase, xExtension;
        if (!xIn.ReadString(xName) || !xIn.Skip(12))
        {
            Tolva_CommandConsole::Printf("Chunk \"RSFL\": entry %u is cut short", u);
            return false;
        }
        xName.SplitFilename(nullptr, &xBase, &xExtension);
        char acBase[Tolva_FileAccess::kuMaxFilenameLength];
        Tolva_StringUtil::Copy(acBase, xBase.c_str(), sizeof acBase);
        // Only the listed name is lowered; the name of the file being loaded is compared as it
        // stands.
        for (char* pc = acBase; *pc; ++pc)
            *pc = static_cast<char>(std::tolower(static_cast<unsigned char>(*pc)));
        char const* szLoading = Tolva_AsyncLoader::GetCurrentLoadingFileName();
        // While "levels/town.tlx" loads, a companion "Town.gi" is found in it as "town" and
        // changes nothing, but "Village.gi" marks the load as renamed. The test is skipped when no
        // file name is known.
        if (Tolva_StringUtil::StartsWith(xExtension.c_str(), "gi", true) && szLoading && szLoading[0] &&
            !Tolva_StringUtil::Contains(szLoading, acBase))
            Tolva_AsyncLoader::SetCurrentLoadingFileRenamed();
    }
    // A list that was read whole also answers false; its effect is the renamed mark, not the
    // return value.
    return false;
}

void Tolva_Chunk_ResourceFileList::Create(Tolva_Chunk_Stream& rxStream, char const* const* pszNames, unsigned int uCount)
{
    rxStream.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("RSFL")), 0, 0);
    // The count comes straight after the header, where Process finds it as the first extra word.
    // The three zero words per name are the 12 bytes that Process skips.
    rxStream << uCount;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        rxStream.WriteString(Tolva_String(pszNames[u]));
        rxStream << 0u << 0u << 0u;
    }
    rxStream.WriteChunk_End();
}

// ---------------------------------------------------------------------------
bool Tolva_Chunk_Use_Shared_TLX::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_Chunk_ResourceFile_Local;
    if (rxHeader.m_iVersion > 1 || Tolva_Shared_TLX_System::GetSharedTLXFileHandle() < 0)
        return false;
    unsigned int const uOffset = rxHeader.m_auExtraWords[0];
    // With flag bit 0 set nothing is dispatched, and the reference is only passed over.
    if (!(rxHeader.m_uFlags & 1u))
    {
        int iHandle = Tolva_Shared_TLX_System::GetArchiveHandle();
        for (unsigned int u = 0; u < g_uSharedDepth; ++u)
            if (g_aiSharedHandles[u] == iHandle && g_auSharedOffsets[u] == uOffset)
            {
                Tolva_CommandConsole::Printf("Chunk \"STLX\": the shared chunk at %u refers to itself; refused", uOffset);
                return false;
            }
        if (g_uSharedDepth >= kuMaxNesting)
        {
            Tolva_CommandConsole::Printf("Chunk \"STLX\": shared references nest more than %u deep; refused", kuMaxNesting);
            return false;
        }
        // A reference inside the shared archive moves the handle its own
        // reader stands on: put it back afterwards.
        unsigned int uReturn = Tolva_FileAccess::GetFilePosition(iHandle);
        // Noted before the dispatch: if the reference was itself read through the shared handle,
        // the seek below pulls the position from under its reader.
        bool bOwnHandle = rxStream.GetFileHandle() == iHandle;
        // Pushed before ProcessChunk, because a reference inside the dispatched chunk re-enters
        // this function and must find the pair here.
        g_aiSharedHandles[g_uSharedDepth] = iHandle;
        g_auSharedOffsets[g_uSharedDepth++] = uOffset;
        if (Tolva_FileAccess::SeekFile(iHandle, uOffset))
        {
            Tolva_Chunk_File_Stream xShared(iHandle);
            Tolva_ChunkLoading_System::ProcessChunk(xShared, -1);
        }
        else
            Tolva_CommandConsole::Printf("Chunk \"STLX\": offset %u is outside the shared archive", uOffset);
        --g_uSharedDepth;
        // After the pop, a depth above 0 means an outer shared chunk is still being read from this
        // handle. In that case, or when rxStream stands on it, the position must return to uReturn
        // before the skip below. Otherwise nobody here depends on it.
        if (bOwnHandle || g_uSharedDepth)
            Tolva_FileAccess::SeekFile(iHandle, uReturn);
    }
    // The header and the offset word make up 20 bytes that are already consumed, so a chunk of 32
    // has 12 left to pass. The comparison keeps a smaller size from wrapping round to a huge skip.
    Tolva_RecordReader(rxStream).Skip(rxHeader.m_uSize > 20 ? rxHeader.m_uSize - 20 : 0);
    return true;
}

unsigned int Tolva_Chunk_Use_Shared_TLX::GetChunkSize(char const* szName)
{
    // Counts 20 bytes for header and offset, the name with its terminator padded to a multiple of
    // 4, and the closing zero word. A name of 5 characters gives 4 + 28 = 32, and a null name
    // gives 28, like an empty one.
    return (static_cast<unsigned int>(szName ? std::strlen(szName) : 0) & ~3u) + 28;
}

void Tolva_Chunk_Use_Shared_TLX::Create(Tolva_Chunk_Stream& rxStream, unsigned int uOffset, unsigned int uFlags, char const* szName)
{
    // Writes version 1, the highest that Process accepts. Any change to the fields below must be
    // matched in GetChunkSize.
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 1, static_cast<int>(uFlags));
    rxStream << uOffset;
    rxStream.WriteString(Tolva_String(szName ? szName : ""));
    rxStream << 0u;
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_ResourceFile::RegisterHandlers);
