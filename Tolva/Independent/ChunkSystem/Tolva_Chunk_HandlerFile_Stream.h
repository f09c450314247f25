#pragma once
// Tolva_Chunk_HandlerFile_Stream: what a handler that is given the archive's
// file handle reads its chunk through. It is a file stream over the handle
// that knows where the chunk it was dispatched with ends (the header's size
// less the header the loader already read), so Tolva_RecordReader refuses to
// read past the chunk: a damaged count fails the record instead of pulling in
// the next chunk. The loader skips whatever the handler leaves unread.
//
//   bool Tolva_Chunk_Thing::Process(Tolva_Chunk_Header const& rxHeader, int iFileHandle)
//   {
//       Tolva_Chunk_HandlerFile_Stream xStream(rxHeader, iFileHandle);
//       Tolva_RecordReader xIn(xStream);
//       ...
//   }
//
// Threads: the thread that loads archives (one load at a time).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"

class Tolva_Chunk_HandlerFile_Stream : public Tolva_Chunk_File_Stream
{
public:
    // uHeaderSize 0: the size the loader's table gives the identifier.
    Tolva_Chunk_HandlerFile_Stream(Tolva_Chunk_Header const& rxHeader, int iFileHandle, unsigned int uHeaderSize = 0);
};
