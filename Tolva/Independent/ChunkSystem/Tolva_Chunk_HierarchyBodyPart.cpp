/*
 * Hands two kinds of animation data to the body-part system: a record that is copied whole into
 * memory and parsed there, and a list of archive names added one by one. In both classes the
 * file-handle overload only wraps the handle in a stream and passes it on to the stream overload,
 * which checks the claimed size or count against the stream before using it.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HierarchyBodyPart.h"

#include "Tolva/Independent/Animation/Tolva_Hierarchy_BodyPart_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_HandlerFile_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <memory>
#include <new>

bool Tolva_Chunk_HierarchyBodyPart::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle, Tolva_Chunk_Header::kuBaseSize);
    return Process(rxHeader, xStream);
}

bool Tolva_Chunk_HierarchyBodyPart::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    // uSize is unsigned: a header size of 10 would wrap round to 4294967290 in the subtraction
    // below.
    if (rxHeader.m_uSize < Tolva_Chunk_Header::kuBaseSize)
        return false;
    // The whole payload first: the record is parsed from memory.
    unsigned int const uSize = rxHeader.m_uSize - Tolva_Chunk_Header::kuBaseSize;
    Tolva_RecordReader xIn(rxStream);
    if (!xIn.HasRoomFor(uSize, 1))
    {
        Tolva_CommandConsole::Printf("Body parts: the chunk is shorter than its header says; refused");
        return false;
    }
    std::unique_ptr<char[]> pcBuffer(new (std::nothrow) char[uSize ? uSize : 1u]);
    if (!pcBuffer || !xIn.ReadBytes(pcBuffer.get(), uSize))
        return false;
    // pcBuffer frees the bytes on return, so the pointer is good only during this call.
    return Tolva_Hierarchy_BodyPart_System::LoadFromChunk(pcBuffer.get(), uSize);
}

bool Tolva_Chunk_DeathAnimFilenames::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
{
    Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle, kuHeaderSize);
    return Process(rxHeader, xStream);
}

bool Tolva_Chunk_DeathAnimFilenames::Process(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    unsigned int const uCount = rxHeader.m_auExtraWords[0];
    Tolva_RecordReader xIn(rxStream);
    // A chunk string takes at least one 4-byte group.
    if (!xIn.HasRoomFor(uCount, 4))
    {
        Tolva_CommandConsole::Printf("Death clip archives: %u names do not fit the chunk; refused", uCount);
        return false;
    }
    // Names go to the system as they are read: if the third of five is cut short, the first two
    // stay added although the result is false.
    for (unsigned int u = 0; u < uCount; ++u)
    {
        Tolva_String xName;
        if (!xIn.ReadString(xName))
        {
            Tolva_CommandConsole::Printf("Death clip archives: name %u is cut short", u);
            return false;
        }
        if (xName.GetData())
            Tolva_Hierarchy_BodyPart_System::AddAnimationArchive(xName.GetData());
    }
    return true;
}
