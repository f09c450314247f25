/*
 * Loads the menu archive chunks into the menu system and writes the same chunks back. Each Process
 * wraps the chunk's stream in a Tolva_RecordReader, refuses a version it does not read, and passes
 * what it has read to the menu system, the menu sounds or the animator storage. Each Create writes
 * its fields in the order the matching Process reads them, so the two must change together. The
 * name list stands apart: it lets writers find the text behind a name hash.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_GUIMenu.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Sequence.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Animator_Storage.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Audio.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Menu_Page.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_System.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace Tolva_Chunk_GUIMenu_Local
{
namespace
{
// The one type id that Create writes and Process accepts.
constexpr unsigned int kuMenuPageType = 1;
// The names object records carry (the writers' main thread).
std::vector<std::string> g_axObjectNames;
} // namespace
} // namespace Tolva_Chunk_GUIMenu_Local

// The list is keyed by hash: null, an empty name and a name whose hash is already listed are
// ignored, so of two names with one hash the first stays.
void Tolva_Chunk_GUIMenu::AddObjectName(char const* szName)
{
    if (!szName || !*szName || FindObjectName(Tolva_GetHashID(szName)))
        return;
    Tolva_Chunk_GUIMenu_Local::g_axObjectNames.emplace_back(szName);
}

// Hashes each listed name on each call. The pointer belongs to the list and holds until the next
// AddObjectName or Test_Reset, since a growing vector may move its strings.
char const* Tolva_Chunk_GUIMenu::FindObjectName(unsigned int uNameHash)
{
    for (std::string const& rxName : Tolva_Chunk_GUIMenu_Local::g_axObjectNames)
        if (Tolva_GetHashID(rxName.c_str()) == uNameHash)
            return rxName.c_str();
    return nullptr;
}

void Tolva_Chunk_GUIMenu::Test_Reset() { Tolva_Chunk_GUIMenu_Local::g_axObjectNames.clear(); }

void Tolva_Chunk_GUIMenu::RegisterHandlers()
{
    Tolva_ChunkLoading_System::RegisterStreamHandler(kuID, &Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_GUIMenu_Audio::kuID, &Tolva_Chunk_GUIMenu_Audio::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_GUIMenu_AnimatorSequences::kuID,
                                                     &Tolva_Chunk_GUIMenu_AnimatorSequences::Process);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_GUIMenu_TextPage::kuID, &Tolva_Chunk_GUIMenu_TextPage::Process);
}

bool Tolva_Chunk_GUIMenu::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion < 0 || rxHeader.m_iVersion > 1)
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uPageID = 0, uRecordVersion = 0, uType = 0;
    if (rxHeader.m_iVersion == 1)
    {
        if (!xIn.Read(uPageID))
        {
            Tolva_CommandConsole::Printf("Chunk \"UIMP\": cut short; no page read");
            return false;
        }
        // With the page id first, a page already registered costs one read: its load count goes up
        // and the record stays unread. Version 0 has no id, so the whole page is read before
        // AddToMenuList can find the duplicate.
        if (Tolva_GUIMenu_System::RaiseLoadCount(uPageID))
            return false;
    }
    if (!xIn.Read(uRecordVersion) || !xIn.Read(uType))
    {
        Tolva_CommandConsole::Printf("Chunk \"UIMP\": cut short; no page read");
        return false;
    }
    // A newer record version may lay its fields out differently, so it is refused before the page
    // object is made.
    if (uType != Tolva_Chunk_GUIMenu_Local::kuMenuPageType || uRecordVersion > Tolva_GUIMenu_Menu_Page::kuNewestRecordVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"UIMP\": type %u, record version %u: not a page this reader knows; no page read",
                                     uType, uRecordVersion);
        return false;
    }
    std::unique_ptr<Tolva_GUIMenu_Menu_Page> pxPage(new (std::nothrow) Tolva_GUIMenu_Menu_Page());
    if (!pxPage || !pxPage->ReadFromChunkStream(xIn, nullptr, uRecordVersion))
    {
        Tolva_CommandConsole::Printf("Chunk \"UIMP\": damaged or cut short; no page registered");
        return false;
    }
    // A page registered under the same name only gains a load count; this
    // one is dropped.
    if (Tolva_GUIMenu_System::AddToMenuList(pxPage.get()))
        pxPage.release();
    return true;
}

void Tolva_Chunk_GUIMenu::Create(Tolva_Chunk_Stream& rxStream, char const* szName, Tolva_GUIMenu_Menu_Page const& rxPage)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 1, 0);
    // The page id goes before the record version: Process looks for it there in version 1.
    rxStream << rxPage.GetPageID() << Tolva_GUIMenu_Menu_Page::kuNewestRecordVersion << Tolva_Chunk_GUIMenu_Local::kuMenuPageType;
    rxPage.WriteToChunkStream(rxStream, szName);
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_GUIMenu_Audio::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion != 0)
        return false;
    Tolva_RecordReader xIn(rxStream);
    if (!Tolva_GUIMenu_Audio::ReadFromChunkStream(xIn))
        Tolva_CommandConsole::Printf("Chunk \"UIAU\": damaged or cut short; the menu sounds are unchanged");
    return false;
}

void Tolva_Chunk_GUIMenu_Audio::Create(Tolva_Chunk_Stream& rxStream, unsigned int const* puHashes, unsigned int uCount)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    rxStream << uCount;
    for (unsigned int u = 0; u < uCount; ++u)
        rxStream << puHashes[u];
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_GUIMenu_AnimatorSequences::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion < 0 || rxHeader.m_iVersion > 1)
        return false;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    // Each sequence is taken to need at least 8 bytes, so a count of 1000 is refused when fewer
    // than 8000 bytes are left, before the loop starts.
    if (!xIn.Read(uCount) || !xIn.HasRoomFor(uCount, 8))
    {
        Tolva_CommandConsole::Printf("Chunk \"UIAN\": the sequence count cannot be right; no sequences read");
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_String xName;
        if (!xIn.ReadString(xName))
            return false;
        // The name is cut before it is hashed, so two names that agree in their first 255
        // characters count as the same sequence.
        unsigned int const uHash = Tolva_GetHashID(std::string(xName.c_str()).substr(0, kuMaxNameLength).c_str());
        if (Tolva_GUIMenu_Animator_Storage::FindSequence(uHash))
        {
            // The record of a stored sequence still has to be read past, because the next name
            // starts right behind it.
            if (!Tolva_GUIMenu_Animator_Sequence::SkipChunkData(xIn))
            {
                Tolva_CommandConsole::Printf("Chunk \"UIAN\": sequence %u of %u is damaged; reading stops", u, uCount);
                return false;
            }
            continue;
        }
        std::unique_ptr<Tolva_GUIMenu_Animator_Sequence> pxSequence(new (std::nothrow) Tolva_GUIMenu_Animator_Sequence(uHash));
        // On a failure the damaged sequence is deleted with its unique_ptr, while those filed by
        // earlier rounds stay in the store.
        if (!pxSequence || !pxSequence->ReadFromChunkStream(xIn))
        {
            Tolva_CommandConsole::Printf("Chunk \"UIAN\": sequence %u of %u is damaged; reading stops", u, uCount);
            return false;
        }
        Tolva_GUIMenu_Animator_Storage::AddSequenceToTree(std::move(pxSequence));
    }
    // Version 0 ends with the last sequence. In version 1 a bad folder block turns the answer to
    // false, though the sequences are already stored.
    return rxHeader.m_iVersion == 0 || Tolva_GUIMenu_Animator_Folder::SkipChunkData(xIn);
}

void Tolva_Chunk_GUIMenu_AnimatorSequences::Create(Tolva_Chunk_Stream& rxStream, char const* const* pszNames,
                                                   Tolva_GUIMenu_Animator_Sequence const* const* ppxSequences, unsigned int uCount)
{
    // Version 0 has no folder block, so nothing follows the sequences. Both arrays hold uCount
    // entries, and entry u of one names entry u of the other.
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    rxStream << uCount;
    for (unsigned int u = 0; u < uCount; ++u)
    {
        rxStream.WriteString(Tolva_String(pszNames[u]));
        ppxSequences[u]->WriteToChunkStream(rxStream);
    }
    rxStream.WriteChunk_End();
}

bool Tolva_Chunk_GUIMenu_TextPage::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion != 0)
        return false;
    Tolva_RecordReader xIn(rxStream);
    Tolva_String xName;
    unsigned int uTextPageID = 0;
    if (!xIn.ReadString(xName) || !xIn.Read(uTextPageID))
    {
        Tolva_CommandConsole::Printf("Chunk \"UITP\": cut short; no menu text loaded");
        return false;
    }
    std::string const xCut = std::string(xName.c_str()).substr(0, kuMaxNameLength);
    // The answer is true once the two fields are read; what LoadMenuText does with the file does
    // not change it.
    Tolva_GUIMenu_System::LoadMenuText(xCut.c_str(), uTextPageID, -1, false);
    return true;
}

void Tolva_Chunk_GUIMenu_TextPage::Create(Tolva_Chunk_Stream& rxStream, char const* szFileName, unsigned int uTextPageID)
{
    rxStream.WriteChunk_Start(static_cast<int>(kuID), 0, 0);
    rxStream.WriteString(Tolva_String(szFileName));
    rxStream << uTextPageID;
    rxStream.WriteChunk_End();
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Tolva_Chunk_GUIMenu::RegisterHandlers);
