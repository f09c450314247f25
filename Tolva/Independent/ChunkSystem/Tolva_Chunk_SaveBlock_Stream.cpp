/*
 * Lets the chunk reader and writer work on a save block in memory. Writes go to the end of the
 * block or patch bytes already there, and a refusal stays recorded in the stream. The reader takes
 * bytes from the block's own cursor, with up to four bytes held back by PeekInt, so reads, skips
 * and positions must all account for both places.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_SaveBlock_Stream.h"

#include "Tolva/Independent/ChunkSystem/Tolva_SaveBlock.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

unsigned int Tolva_Chunk_SaveBlock_Stream::Write(unsigned int uSize, void const* pSrc)
{
    if (!m_pxBlock || !uSize)
        return 0;
    if (!m_pxBlock->AddData(pSrc, uSize))
    {
        // Only the first refusal is reported; later ones would repeat the same news.
        if (!m_bFailed)
            Tolva_CommandConsole::Printf("Save block stream: the block refused %u bytes after %u (%u bytes left); the save is incomplete",
                                         uSize, m_pxBlock->GetBytesWritten(), m_pxBlock->GetSpaceLeft());
        m_bFailed = true;
        return 0;
    }
    m_uByteCounter += uSize;
    return uSize;
}

unsigned int Tolva_Chunk_SaveBlock_Stream::Write(unsigned int uSize, void const* pSrc, unsigned int uPosition)
{
    // A patch replaces bytes already counted, so m_uByteCounter stays as it is.
    if (!m_pxBlock || !m_pxBlock->AddPatchData(pSrc, uSize, uPosition))
    {
        if (m_pxBlock && !m_bFailed)
            Tolva_CommandConsole::Printf("Save block stream: cannot patch %u bytes at %u", uSize, uPosition);
        m_bFailed = true;
        return 0;
    }
    // A patch of zero bytes answers 1, which leaves 0 to mean failure alone.
    return uSize ? uSize : 1;
}

unsigned int Tolva_Chunk_SaveBlock_Stream::GetPosition() const { return m_pxBlock ? m_pxBlock->GetBytesWritten() : 0; }

// ---------------------------------------------------------------------------
Tolva_Chunk_SaveBlockReader_Stream::Tolva_Chunk_SaveBlockReader_Stream(Tolva_SaveBlock_Base const* pxBlock) : m_pxBlock(pxBlock)
{
    if (m_pxBlock)
        m_pxBlock->RestartRead();
}

unsigned int Tolva_Chunk_SaveBlockReader_Stream::Read(unsigned int uSize, void* pDst)
{
    if (!uSize || !pDst)
        return 0;
    unsigned char* pucDst = static_cast<unsigned char*>(pDst);
    // Peeked bytes have already left the block, so they must be delivered before anything newer.
    unsigned int uDone = m_xHeldBack.Take(pucDst, uSize);
    if (uDone < uSize && m_pxBlock)
        uDone += m_pxBlock->ReadData(pucDst + uDone, uSize - uDone);
    if (uDone < uSize)
        std::memset(pucDst + uDone, 0, uSize - uDone);
    m_uByteCounter += uDone;
    return uDone;
}

unsigned int Tolva_Chunk_SaveBlockReader_Stream::Skip(unsigned int uSize)
{
    // A null target drops the held bytes instead of copying them.
    unsigned int uDone = m_xHeldBack.Take(nullptr, uSize);
    if (uDone < uSize && m_pxBlock)
        uDone += m_pxBlock->SkipData(uSize - uDone);
    m_uByteCounter += uDone;
    return uDone;
}

int Tolva_Chunk_SaveBlockReader_Stream::PeekInt()
{
    // Tops the held bytes up to a word: with 1 held, 3 more are read, and all 4 are held again.
    if (m_xHeldBack.GetCount() < 4)
    {
        unsigned char aucWord[4] = {};
        unsigned int const uHave = m_xHeldBack.CopyTo(aucWord);
        unsigned int const uGot = m_pxBlock ? m_pxBlock->ReadData(aucWord + uHave, 4 - uHave) : 0;
        // Fewer than four bytes left: hold what there is, so nothing is lost.
        m_xHeldBack.Hold(aucWord, uHave + uGot);
        if (uHave + uGot < 4)
            return 0;
    }
    return m_xHeldBack.GetWord();
}

unsigned int Tolva_Chunk_SaveBlockReader_Stream::GetBytesLeft() const
{
    unsigned int const uWritten = m_pxBlock ? m_pxBlock->GetBytesWritten() : 0;
    unsigned int const uPosition = GetPosition();
    // Compared first, because the unsigned difference would wrap.
    return uWritten > uPosition ? uWritten - uPosition : 0;
}

unsigned int Tolva_Chunk_SaveBlockReader_Stream::GetPosition() const
{
    // Held bytes are read from the block but not yet by the caller: a cursor of 12 with 4 held is
    // position 8.
    return (m_pxBlock ? m_pxBlock->GetBytesRead() : 0) - m_xHeldBack.GetCount();
}
