/*
 * Loads the "KVAT" chunk into the gamescene animation template system. Register hands Process to
 * the chunk dispatch; Process wraps the file handle in a bounded stream and passes it to
 * ProcessStream, which checks the version and count before it creates, reads and adds templates
 * one by one. A running template system is needed before any payload is read, and a failure part
 * way leaves the templates added so far in place.
 */
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_AnimTemplates.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

bool Kovo_Chunk_AnimTemplates::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    // The stream takes on the chunk so its records stop at the chunk's end.
    Tolva_Chunk_File_Stream xStream(iFileHandle);
    // The header's size counts the header too, so it is taken off: size 116 with a 16-byte header
    // leaves 100. A size not above the header gives 0 instead of wrapping to a huge unsigned
    // length.
    unsigned int const uHeaderSize = Tolva_ChunkLoading_System::GetHeaderSize(kuChunkID);
    xStream.ReadChunk_Resume(kuChunkID, rxHeader.m_uSize > uHeaderSize ? rxHeader.m_uSize - uHeaderSize : 0);
    return ProcessStream(rxHeader, xStream);
}

bool Kovo_Chunk_AnimTemplates::ProcessStream(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    int const iVersion = rxHeader.m_iVersion;
    if (iVersion < 0 || iVersion > kiMaxVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"KVAT\": version %d is not read (0 to %d)", iVersion, kiMaxVersion);
        return false;
    }
    Kovo_Gamescene_AnimTemplate_System* pxSystem = Kovo_Gamescene_AnimTemplate_System::GetInstance();
    if (!pxSystem)
    {
        Tolva_CommandConsole::Printf("Chunk \"KVAT\": the template system is not running");
        return false;
    }
    bool const bOldForm = iVersion <= 1;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uCount = 0;
    if (!xIn.Read(uCount))
    {
        Tolva_CommandConsole::Printf("Chunk \"KVAT\": cut short before its template count");
        return false;
    }
    // A template is at least its type word, version, id, name and two counts.
    if ((bOldForm && static_cast<int>(uCount) < 0) || !xIn.HasRoomFor(uCount, 20))
    {
        // With 100 bytes left, a count of 6 ends here, since 6 x 20 = 120. In the old form the
        // count is signed, so 0xFFFFFFFF is refused as -1.
        Tolva_CommandConsole::Printf("Chunk \"KVAT\": template count %u is more than the chunk holds", uCount);
        return false;
    }
    for (unsigned int u = 0; u < uCount; ++u)
    {
        unsigned int uCode = 0;
        if (!xIn.Read(uCode))
        {
            Tolva_CommandConsole::Printf("Chunk \"KVAT\": cut short at template %u of %u", u, uCount);
            return false;
        }
        unsigned int uType = uCode;
        unsigned int uOldEntryType = Kovo_Gamescene_AnimTemplate_Entry::kuNoOldEntryType;
        if (bOldForm)
        {
            if (uCode > 3)
            {
                Tolva_CommandConsole::Printf("Chunk \"KVAT\": template %u has type code %u", u, uCode);
                return false;
            }
            // Code 1 becomes a plain template with old entry type 1; code 3 becomes a fidget and
            // keeps kuNoOldEntryType.
            uType = uCode == 3 ? Kovo_Gamescene_AnimTemplate::kuTypeFidget : Kovo_Gamescene_AnimTemplate::kuTypePlain;
            if (uCode < 3)
                uOldEntryType = uCode;
        }
        Kovo_Gamescene_AnimTemplate* pxTemplate = pxSystem->CreateAnimTemplate(uType);
        if (!pxTemplate || !pxTemplate->ReadFromChunkStream(rxStream, uOldEntryType))
        {
            Tolva_CommandConsole::Printf("Chunk \"KVAT\": template %u of %u does not read", u, uCount);
            delete pxTemplate;
            return false;
        }
        // The template read from rxStream directly, so xIn must catch up with the stream before it
        // reads the next code.
        xIn.Resync();
        if (!Kovo_Gamescene_AnimTemplate_System::AddAnimTemplate(pxTemplate))
        {
            // A refused template still belongs to this function: its id is printed first, then it
            // is deleted, and the loop goes on.
            Tolva_CommandConsole::Printf("Chunk \"KVAT\": template %08X is held already", pxTemplate->GetID());
            delete pxTemplate;
        }
    }
    if (iVersion == 1 || iVersion == 2)
    {
        unsigned int uTrailing = 0;
        // The result is not checked, so a chunk that ends without this word still succeeds.
        xIn.Read(uTrailing);
    }
    return true;
}

bool Kovo_Chunk_AnimTemplates::Register()
{
    return Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuChunkID, &Kovo_Chunk_AnimTemplates::Process);
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Kovo_Chunk_AnimTemplates::Register);
