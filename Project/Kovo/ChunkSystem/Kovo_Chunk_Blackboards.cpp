/*
 * Loads blackboard templates from the "KVBB" chunk and writes them back out as one. Reading goes
 * from the registered Process through a stream limited to the payload into ProcessStream, which
 * picks the import or the counted form by a header flag. Create writes the same version and flag
 * that ProcessStream checks, so the two must change together.
 */
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_Blackboards.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Tolva/Independent/Blackboard/Tolva_Blackboard_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

bool Kovo_Chunk_Blackboards::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    // The handle stands after the header; the stream takes on the chunk so its
    // records stop at the chunk's end instead of reading into the next chunk.
    Tolva_Chunk_File_Stream xStream(iFileHandle);
    unsigned int const uHeaderSize = Tolva_ChunkLoading_System::GetHeaderSize(kuChunkID);
    // The stream gets the payload length alone: 40 bytes in all with a 16-byte header leaves 24,
    // and a size of 16 or less leaves 0.
    xStream.ReadChunk_Resume(kuChunkID, rxHeader.m_uSize > uHeaderSize ? rxHeader.m_uSize - uHeaderSize : 0);
    return ProcessStream(rxHeader, xStream);
}

bool Kovo_Chunk_Blackboards::ProcessStream(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion != kiVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"KVBB\": version %d is not read (only %d)", rxHeader.m_iVersion,
                                     kiVersion);
        return false;
    }
    if (rxHeader.m_uFlags & kuFlagImport)
    {
        Tolva_Blackboard_System* pxSystem = Tolva_Blackboard_System::GetInstance();
        // Only the import form needs the instance; the counted form below adds through a static
        // call.
        if (!pxSystem)
        {
            Tolva_CommandConsole::Printf("Chunk \"KVBB\": the blackboard system is not running");
            return false;
        }
        return pxSystem->ImportFromChunkStream(rxStream);
    }
    int iCount = 0;
    {
        Tolva_RecordReader xReader(rxStream);
        if (!xReader.Read(iCount))
        {
            Tolva_CommandConsole::Printf("Chunk \"KVBB\": cut short before its template count");
            return false;
        }
    }
    // Each call takes the next record from the stream, so order matters and the first failure
    // stops the load. Templates added before it are not removed here, and a count of 0 succeeds.
    for (int i = 0; i < iCount; ++i)
        if (!Tolva_Blackboard_System::AddBBTemplateFromStream(rxStream))
            return false;
    return true;
}

void Kovo_Chunk_Blackboards::Create(Tolva_Chunk_Stream& rxStream)
{
    // The import flag has to match the export's layout; without it ProcessStream would take the
    // first word of the payload as a template count.
    rxStream.WriteChunk_Start(static_cast<int>(kuChunkID), kiVersion, static_cast<int>(kuFlagImport));
    Tolva_Blackboard_System::ExportToChunkStream(rxStream);
    rxStream.WriteChunk_End();
}

bool Kovo_Chunk_Blackboards::Register()
{
    return Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuChunkID, &Kovo_Chunk_Blackboards::Process);
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Kovo_Chunk_Blackboards::Register);
