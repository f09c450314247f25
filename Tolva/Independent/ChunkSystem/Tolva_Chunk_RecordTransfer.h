#pragma once
// Tolva_RecordTransfer_Reader / _Writer: one description of a stored record
// serves both directions. A transfer function walks the record's fields in
// stored order through either object:
//
//   template <class A> bool TransferThing(A& a, Thing& rx, int iVersion)
//   {
//       a.V(rx.m_uFlags);                        // plain value
//       if (iVersion >= 2) a.S(rx.m_xName);      // string
//       unsigned int uCount = rx.m_xItems.size();
//       if (!a.Count(uCount, 4)) return false;   // checked against the chunk
//       if (A::kbReading) rx.m_xItems.resize(uCount);
//       ...
//       return a.Ok();
//   }
//
// The reader goes through Tolva_RecordReader (nothing past the chunk's end;
// after the first failure every read fails); the writer writes the same bytes.
//
// Threads: any; an object serves one record on one thread.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_String.h"

struct Tolva_RecordTransfer_Reader
{
    static constexpr bool kbReading = true;
    Tolva_RecordReader& m_rxIn;
    template <class T>
    void V(T& rx)
    {
        m_rxIn.Read(rx);
    }
    // A graph record (Tolva_Graph).
    template <class TGraph>
    void G(TGraph& rxGraph)
    {
        if (m_rxIn.IsOk() && !rxGraph.ReadFromRecord(m_rxIn))
            m_rxIn.Fail();
    }
    void B(bool& rb)
    {
        unsigned char uc = 0;
        m_rxIn.Read(uc);
        rb = uc != 0;
    }
    void S(Tolva_String& rxText) { m_rxIn.ReadString(rxText); }
    void SkipString() { m_rxIn.SkipString(); }
    void Skip(unsigned int uSize) { m_rxIn.Skip(uSize); }
    // A count, checked against what is left of the chunk.
    bool Count(unsigned int& ru, unsigned int uMinBytesEach) { return m_rxIn.Read(ru) && m_rxIn.HasRoomFor(ru, uMinBytesEach); }
    bool Ok() const { return m_rxIn.IsOk(); }
};

struct Tolva_RecordTransfer_Writer
{
    static constexpr bool kbReading = false;
    Tolva_Chunk_Stream& m_rxOut;
    template <class T>
    void V(T& rx)
    {
        m_rxOut.Write(sizeof(T), &rx);
    }
    // Graphs go out baked.
    template <class TGraph>
    void G(TGraph& rxGraph)
    {
        rxGraph.WriteToChunkStream(m_rxOut, true, false);
    }
    void B(bool& rb) { m_rxOut << rb; }
    void S(Tolva_String& rxText) { m_rxOut.WriteString(rxText); }
    void SkipString() { m_rxOut.WriteString(Tolva_String("")); }
    void Skip(unsigned int uSize) { m_rxOut.WritePadding(uSize, 0); }
    bool Count(unsigned int& ru, unsigned int) { return V(ru), true; }
    bool Ok() const { return true; }
};
