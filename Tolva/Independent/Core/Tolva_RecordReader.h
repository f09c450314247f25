#pragma once
// Tolva_RecordReader: reads the fields of one stored record from a chunk
// stream and notices when the record is cut short.
//
// The stream's typed operators cannot say whether a value arrived, so record
// readers that must not act on half a record (counts that size allocations,
// lists that would otherwise spin on an exhausted stream) read through this
// instead. Every read checks that the whole value arrived; inside a chunk
// that is being read (the stream's header-read state) it also refuses to read
// past the chunk's end, so a damaged count can never pull in the next
// chunk's bytes. Where the stream knows where its data ends (memory, chunk
// buffers, files: GetBytesLeft) that end bounds the record too, in a chunk
// or outside one. After the first failure every further read fails at once,
// so a reader may test IsOk() once at the end of a run of fields.
//
//   Tolva_RecordReader xIn(rxStream);
//   unsigned int uVersion = 0, uCount = 0;
//   if (!xIn.Read(uVersion) || !xIn.Read(uCount)) ...cut short...;
//   if (!xIn.HasRoomFor(uCount, 4)) ...count cannot be right...;
//
// Values are little-endian in the stream and in memory alike; T must be a
// plain value whose stored form is its in-memory bytes (integers, floats,
// float-only maths types such as Tolva_Vector_3 and Tolva_Quat).
//
// Threads: one thread at a time per object (for archives, the thread that loads
// them).
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

#include <type_traits>

class Tolva_String;

class Tolva_RecordReader
{
public:
    explicit Tolva_RecordReader(Tolva_Chunk_Stream& rxStream);
    Tolva_RecordReader(Tolva_RecordReader const&) = delete;
    Tolva_RecordReader& operator=(Tolva_RecordReader const&) = delete;

    template <class T>
    bool Read(T& rxValue)
    {
        static_assert(std::is_trivially_copyable_v<T>, "records hold plain values");
        return ReadBytes(&rxValue, sizeof(T));
    }
    bool ReadBytes(void* pDst, unsigned int uSize);
    // One byte; any non-zero byte reads as true (a bool is never loaded
    // from a byte that may hold another value).
    bool ReadBool(bool& rbValue)
    {
        unsigned char ucByte = 0;
        if (!Read(ucByte))
            return false;
        rbValue = ucByte != 0;
        return true;
    }
    // One byte of 0 or 1; any other byte refuses the read (a record's flag
    // that must say one of the two).
    bool ReadFlag(bool& rbValue)
    {
        unsigned char ucByte = 0;
        if (!Read(ucByte) || ucByte > 1)
            return false;
        rbValue = ucByte != 0;
        return true;
    }
    bool Skip(unsigned int uSize);
    // Skips up to the next multiple of 4 of the stream position.
    bool SkipToAlignment4();

    // A chunk-stream string (4-byte groups up to the one holding a NUL; the
    // null-string word reads as a string that never held text).
    bool ReadString(Tolva_String& rxText);
    bool SkipString();

    // Whether uCount items of at least uMinBytesEach bytes could still follow
    // (always true where neither a chunk nor the stream bounds the data).
    bool HasRoomFor(unsigned int uCount, unsigned int uMinBytesEach) const;
    // Bytes left before the chunk's end; 0xFFFFFFFF when it is not known.
    unsigned int GetRemaining() const { return m_bLimited ? m_uLimit - m_uPosition : 0xFFFFFFFFu; }
    unsigned int GetPosition() const { return m_uPosition; }

    // After a nested reader read from the stream itself: takes the stream's
    // position as its own (a position past the chunk's end fails the record).
    void Resynchronise();

    bool IsOk() const { return m_bOk; }
    // After a record that read the stream itself: takes the stream's
    // position as this reader's (the chunk's end still bounds it).
    void Resync() { m_uPosition = m_rxStream.GetPosition(); }
    // Marks the record as unusable (a reader found a value it cannot accept).
    void Fail() { m_bOk = false; }
    Tolva_Chunk_Stream& GetStream() { return m_rxStream; }

private:
    bool Take(unsigned int uSize);

    Tolva_Chunk_Stream& m_rxStream;
    unsigned int m_uPosition = 0; // the stream's position as this reader tracks it
    unsigned int m_uLimit = 0;    // the chunk's end when m_bLimited
    bool m_bLimited = false;
    bool m_bOk = true;
};
