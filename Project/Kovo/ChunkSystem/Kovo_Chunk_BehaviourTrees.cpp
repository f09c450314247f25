/*
 * Loads the "KVBT" chunk into the behaviour-tree system. Process, called by the chunk dispatch
 * once registered, limits a file stream to the payload and leaves the rest to ProcessStream, which
 * either hands the whole payload to the system's import or reads a count and adds trees one at a
 * time.
 */
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <new>

bool Kovo_Chunk_BehaviourTrees::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    // The stream takes on the chunk so its records stop at the chunk's end.
    Tolva_Chunk_File_Stream xStream(iFileHandle);
    // Only the bytes after the header are left to read; a size no larger than the header gives an
    // empty payload, as the unsigned subtraction would otherwise wrap.
    unsigned int const uHeaderSize = Tolva_ChunkLoading_System::GetHeaderSize(kuChunkID);
    xStream.ReadChunk_Resume(kuChunkID, rxHeader.m_uSize > uHeaderSize ? rxHeader.m_uSize - uHeaderSize : 0);
    return ProcessStream(rxHeader, xStream);
}

bool Kovo_Chunk_BehaviourTrees::ProcessStream(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    if (rxHeader.m_iVersion != kiVersion)
    {
        Tolva_CommandConsole::Printf("Chunk \"KVBT\": version %d is not read (only %d)", rxHeader.m_iVersion,
                                     kiVersion);
        return false;
    }
    // Only bit 0 decides: flags 3 takes the import path, flags 2 the counted one. The import
    // returns its own result, and no count is read before it.
    if (rxHeader.m_uFlags & kuFlagImport)
    {
        Kovo_BehaviourTree_System* pxSystem = Kovo_BehaviourTree_System::GetInstance();
        if (!pxSystem)
        {
            Tolva_CommandConsole::Printf("Chunk \"KVBT\": the behaviour-tree system is not running");
            return false;
        }
        return pxSystem->ImportFromChunkStream(rxStream);
    }
    int iCount = 0;
    {
        // The reader lives for the count alone, because each tree below reads from rxStream itself
        // and moves it on.
        Tolva_RecordReader xReader(rxStream);
        if (!xReader.Read(iCount))
        {
            Tolva_CommandConsole::Printf("Chunk \"KVBT\": cut short before its tree count");
            return false;
        }
    }
    if (iCount < 0)
    {
        Tolva_CommandConsole::Printf("Chunk \"KVBT\": tree count %d", iCount);
        return false;
    }
    for (int i = 0; i < iCount; ++i)
    {
        Kovo_BehaviourTree* pxTree = new (std::nothrow) Kovo_BehaviourTree();
        // A failed allocation gives null and shares the message and exit of a failed read;
        // deleting null does nothing.
        if (!pxTree || !pxTree->ReadFromChunkStream(rxStream))
        {
            Tolva_CommandConsole::Printf("Chunk \"KVBT\": tree %d of %d does not read", i, iCount);
            delete pxTree;
            return false;
        }
        // Unlike a repeated animation template, a refused tree ends the whole load, and the trees
        // after it are not read.
        if (!Kovo_BehaviourTree_System::AddBT(pxTree))
            return false;
    }
    return true;
}

bool Kovo_Chunk_BehaviourTrees::Register()
{
    return Tolva_ChunkLoading_System::RegisterFileHandleHandler(kuChunkID, &Kovo_Chunk_BehaviourTrees::Process);
}

TOLVA_CATALOGUE_CHUNK_HANDLERS(Kovo_Chunk_BehaviourTrees::Register);
