#pragma once
// Tolva_Chunk_HeldBackWord: the word a forward-only stream kind (a file, a
// save block being read) has read for PeekInt but not yet delivered. Reads
// and skips take its bytes first; positions do not count them.
//
// Threads: one thread at a time per object (for archives, the thread that loads
// them).
#include <cstring>

class Tolva_Chunk_HeldBackWord
{
public:
    unsigned int GetCount() const { return m_uCount; }
    void Drop() { m_uCount = 0; }

    // Hands out up to uSize held bytes (pucDst null: drops them); answers how many.
    unsigned int Take(unsigned char* pucDst, unsigned int uSize)
    {
        unsigned int uTake = uSize < m_uCount ? uSize : m_uCount;
        if (uTake && pucDst)
            std::memcpy(pucDst, m_aucBytes + m_uStart, uTake);
        m_uStart += uTake;
        m_uCount -= uTake;
        return uTake;
    }

    // Copies the held bytes to the front of aucWord; answers how many there
    // are. The caller reads the rest of the word after them and calls Hold.
    unsigned int CopyTo(unsigned char (&aucWord)[4]) const
    {
        std::memcpy(aucWord, m_aucBytes + m_uStart, m_uCount);
        return m_uCount;
    }
    // Holds the first uCount bytes of aucWord (fewer than 4 where the source
    // ran out, so that nothing read is lost).
    void Hold(unsigned char const (&aucWord)[4], unsigned int uCount = 4)
    {
        std::memcpy(m_aucBytes, aucWord, 4);
        m_uStart = 0;
        m_uCount = uCount < 4 ? uCount : 4;
    }
    int GetWord() const
    {
        int iWord = 0;
        std::memcpy(&iWord, m_aucBytes + m_uStart, m_uCount < 4 ? m_uCount : 4);
        return iWord;
    }

private:
    unsigned char m_aucBytes[4] = {};
    unsigned int m_uStart = 0;
    unsigned int m_uCount = 0;
};
