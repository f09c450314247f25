#pragma once
// Tolva_Cutscene_Words: the 32-bit words of a cutscene record that the
// loaders keep as stored (their meaning belongs to playback): integers as
// they are, floats as their bits, in stored order. Records are described
// once for both directions (Tolva_RecordTransfer_Reader / _Writer, see
// Tolva_Chunk_RecordTransfer.h); Transfer appends words while reading and
// writes the next kept words while writing.
//
// Threads: main thread, or the thread that loads archives.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_RecordTransfer.h"

#include <cstring>
#include <vector>

class Tolva_Cutscene_Words
{
public:
    template <class A>
    void Transfer(A& a, unsigned int uCount = 1)
    {
        for (unsigned int u = 0; u < uCount; ++u)
        {
            unsigned int uWord = 0;
            if constexpr (!A::kbReading)
                uWord = m_uCursor < m_xWords.size() ? m_xWords[m_uCursor] : 0u;
            a.V(uWord);
            ++m_uCursor;
            if constexpr (A::kbReading)
                if (a.Ok())
                    m_xWords.push_back(uWord);
        }
    }
    // A record of an object that keeps its words here, read or written
    // through rfnTransfer (a generic callable taking the reader or writer).
    template <class F>
    bool ReadRecord(Tolva_Chunk_Stream& rxStream, F const& rfnTransfer)
    {
        Tolva_RecordReader xIn(rxStream);
        Tolva_RecordTransfer_Reader xReader{xIn};
        Clear();
        return rfnTransfer(xReader);
    }
    template <class F>
    void WriteRecord(Tolva_Chunk_Stream& rxStream, F const& rfnTransfer)
    {
        Tolva_RecordTransfer_Writer xWriter{rxStream};
        Rewind();
        rfnTransfer(xWriter);
    }
    // A count kept as a word, checked against the chunk (uMinBytesEach per
    // item) while reading.
    template <class A>
    bool TransferCount(A& a, unsigned int uMinBytesEach, unsigned int& ruCount)
    {
        unsigned int uCount = 0;
        if constexpr (!A::kbReading)
            uCount = GetWord(m_uCursor);
        if (!a.Count(uCount, uMinBytesEach))
            return false;
        ++m_uCursor;
        if constexpr (A::kbReading)
            m_xWords.push_back(uCount);
        ruCount = uCount;
        return true;
    }
    // A one-byte bool kept as the word 0 or 1.
    template <class A>
    void TransferBool(A& a)
    {
        bool b = false;
        if constexpr (!A::kbReading)
            b = GetWord(m_uCursor) != 0;
        a.B(b);
        ++m_uCursor;
        if constexpr (A::kbReading)
            if (a.Ok())
                m_xWords.push_back(b ? 1u : 0u);
    }
    // Starts the next write (or a fresh read) at the first word.
    void Rewind() { m_uCursor = 0; }
    void Clear()
    {
        m_xWords.clear();
        m_uCursor = 0;
    }

    unsigned int GetNum() const { return static_cast<unsigned int>(m_xWords.size()); }
    void Append(unsigned int uWord) { m_xWords.push_back(uWord); }
    unsigned int GetWord(unsigned int uIndex) const { return uIndex < m_xWords.size() ? m_xWords[uIndex] : 0u; }
    float GetFloat(unsigned int uIndex) const
    {
        unsigned int const uWord = GetWord(uIndex);
        float f = 0.0f;
        std::memcpy(&f, &uWord, 4);
        return f;
    }
    void Add(unsigned int uWord) { m_xWords.push_back(uWord); }
    // Replaces a kept word (nothing past the last one).
    void SetFloat(unsigned int uIndex, float f)
    {
        if (uIndex < m_xWords.size())
            std::memcpy(&m_xWords[uIndex], &f, 4);
    }
    void AddFloat(float f)
    {
        unsigned int u = 0;
        std::memcpy(&u, &f, 4);
        m_xWords.push_back(u);
    }

private:
    std::vector<unsigned int> m_xWords;
    unsigned int m_uCursor = 0;
};

// A record that reads and writes itself on the stream (message blocks,
// camera shakes) inside a transferred record.
template <class A, class T>
void Tolva_Cutscene_TransferNested(A& a, T& rxObject)
{
    if constexpr (A::kbReading)
    {
        if (!a.Ok())
            return;
        if (!rxObject.ReadFromChunkStream(a.m_rxIn.GetStream()))
            a.m_rxIn.Fail();
        a.m_rxIn.Resynchronise();
    }
    else
        rxObject.WriteToChunkStream(a.m_rxOut);
}
