#pragma once
// Shared set-up for the fuzz harnesses (Tests/Fuzz/Fuzz_*.cpp).
//
// Each harness is a plain libFuzzer entry. Before its first input it calls
// Tolva_FuzzSupport::Start(), which gives the process its own temporary
// bundle and user-domain folders (removed at exit), starts the file layer, the
// console and the systems whose chunk handlers the program registers, and
// sends the console's standard output to /dev/null (set TOLVA_FUZZ_VERBOSE=1
// to keep it). Harnesses put the files they need below those roots.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

class Tolva_Chunk_Stream;
class Tolva_Entity;
class Tolva_SaveBlock_Base;

namespace Tolva_FuzzSupport
{
// Idempotent: the first call sets everything up.
void Start();
// Writes bytes to a file below the bundle folder (relative name, '/' as
// separator), making its folders; false when it cannot.
bool WriteBundleFile(char const* szRelative, void const* pData, size_t uSize);
// The same below the documents folder (where ini files are read).
bool WriteDocumentsFile(char const* szRelative, void const* pData, size_t uSize);
void RemoveBundleFile(char const* szRelative);
// Empties what archives loaded into the localised-text and animation stores
// (their chunk handlers stay registered).
void ResetLoadedAnimationAndText();

// Takes a started memory decoder's output in 64 KiB pieces until it delivers
// less, at most uMaxBytes of it.
template <class Decoder>
void Drain(Decoder& rxDecoder, unsigned int uMaxBytes)
{
    static unsigned char s_aucPiece[65536];
    for (unsigned int uTotal = 0; uTotal < uMaxBytes && rxDecoder.Decompress(s_aucPiece, sizeof s_aucPiece) == sizeof s_aucPiece;)
        uTotal += sizeof s_aucPiece;
}

// Reads a record (or saved node) from the bytes; when it reads, writes it,
// reads that into a fresh one that must use every byte, and writes again:
// aborts when the two writes differ. Make gives a fresh object as a
// std::unique_ptr.
template <class Make>
void RecordRoundTrip(Make const& rxMake, uint8_t const* pData, size_t uSize)
{
    auto xFirst = rxMake();
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(pData), static_cast<unsigned int>(uSize));
    if (!xFirst->ReadFromChunkStream(xIn))
        return;
    Tolva_Chunk_Memory_Stream xOut(256u);
    xFirst->WriteToChunkStream(xOut);
    auto xAgain = rxMake();
    Tolva_Chunk_Memory_Stream xAgainIn(xOut.GetBuffer(), xOut.GetPosition());
    if (!xAgain->ReadFromChunkStream(xAgainIn) || xAgainIn.GetPosition() != xOut.GetPosition())
        std::abort();
    Tolva_Chunk_Memory_Stream xOut2(256u);
    xAgain->WriteToChunkStream(xOut2);
    if (xOut2.GetPosition() != xOut.GetPosition() || std::memcmp(xOut.GetBuffer(), xOut2.GetBuffer(), xOut.GetPosition()) != 0)
        std::abort();
}

// Idempotent: the first call makes a stand-in device whose command buffers
// complete inline (kept for the process: the renderer core holds it), starts
// the renderer core on it and drains the GPU.
void StartRenderer();
// Drains the GPU (the memory of dropped textures comes back) and aborts
// unless the memory manager holds uLiveRecords records again and the device
// reported no error since there were uDeviceErrors (it never saw a copy it
// would refuse).
void ExpectRendererBack(uint32_t uLiveRecords, unsigned uDeviceErrors);

// Reads a little-endian 32-bit word at pData (which holds at least 4 bytes).
uint32_t Word(uint8_t const* pData);

// Reads every chunk of an open engine file handle through a file stream,
// skipping each chunk by size, until the end marker or an error; at most
// uMaxChunks chunks. Answers how many were read.
unsigned int WalkChunks(int iHandle, unsigned int uMaxChunks);

// Writes the bytes as a file of the bundle, prefixed with the 8-byte magic
// (null: the bytes are the whole file), and reads it through the file layer
// twice: the body in pieces of changing size (at most uMaxBytes of it), then
// as chunks skipped by size.
void ReadThroughFileLayer(char const* szMagic, uint8_t const* pData, size_t uSize, unsigned int uMaxBytes);

// Runs a record reader twice over the bytes: from a bare memory stream, and
// framed in a 16-byte-header chunk ("FUZZ") followed by a second chunk, read
// the way the chunk loader reads. The framed reader must stay inside its
// chunk: when it leaves the next chunk unreachable the process aborts (the
// fault a fuzzer should report).
void ReadRecordBareAndFramed(uint8_t const* pData, size_t uSize, bool (*pfnRead)(Tolva_Chunk_Stream& rxStream));

// A record that read is checked for a stable rewrite: fnWrite writes the
// first reader's record, fnReadAgain reads those bytes into a fresh object
// (which must take all of them) and fnWrite writes that object's
// record, which must be the same bytes; the process aborts otherwise.
void ExpectStableRewrite(void (*fnWrite)(void const* pFirst, Tolva_Chunk_Stream& rxOut), void const* pFirst,
                         bool (*fnReadAgain)(void* pSecond, Tolva_Chunk_Stream& rxIn), void* pSecond);

// Reads the bytes into rxMake()'s object (T: a record or node kind with
// ReadFromChunkStream and WriteToChunkStream); when that reads, writes it,
// reads the bytes into a fresh one, which must take all of them, and writes
// again: the same bytes, or the process aborts.
template <class T, class Make>
void ExpectRecordRoundTrip(Make const& rxMake, uint8_t const* pData, size_t uSize)
{
    // The reads and writes are T's virtual slots, so the made object's own.
    RecordRoundTrip(rxMake, pData, uSize);
}

// The record of the harnesses' test entities and containers: a string, a
// count checked against the bytes, and that many 32-bit words (the last is
// left in *puLastWord when given). False when it is cut short.
bool ReadNamedWords(Tolva_Chunk_Stream& rxStream, unsigned int* puLastWord = nullptr);

// Reads a save block as a save is read: the 8-byte magic (when present),
// then chunks until the end marker or an error, "BLUE" and "KVBB" chunks
// through their handlers and every other chunk skipped. The systems those
// fill are reset afterwards.
void ReadSaveBlockChunks(Tolva_SaveBlock_Base const& rxBlock);

// Idempotent: the first call starts the classified lists and a client-side
// network, what the harnesses that make client entities need.
void StartClientNetwork();
// Hands the entity a message addressed to it (time 1) whose payload is a copy
// of exactly the bytes given, so that a read past them is seen.
void DeliverCopy(Tolva_Entity& rxEntity, unsigned short usID, uint8_t const* pData, unsigned int uSize);
// The entry of the harnesses whose first byte picks what the rest is: an
// input of 1 to uMaxSize bytes reaches rxRun(kind byte, rest, rest's
// length), the rest copied into a buffer exactly its size so that a read
// past it is a finding. Answers 0, as the entry does.
template <class Run>
int RunOnExactCopy(uint8_t const* pData, size_t uSize, size_t uMaxSize, Run const& rxRun)
{
    Start();
    if (uSize < 1 || uSize > uMaxSize)
        return 0;
    unsigned int const uBytes = static_cast<unsigned int>(uSize - 1);
    unsigned char* const pucCopy = new unsigned char[uBytes ? uBytes : 1];
    std::memcpy(pucCopy, pData + 1, uBytes);
    rxRun(pData[0], static_cast<unsigned char const*>(pucCopy), uBytes);
    delete[] pucCopy;
    return 0;
}
} // namespace Tolva_FuzzSupport
