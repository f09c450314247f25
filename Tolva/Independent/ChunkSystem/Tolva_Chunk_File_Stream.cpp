/*
 * Serves chunk reads from a file handle and lets a patch's base archive be repositioned. Peeked
 * bytes have already left the file, so every read, skip and position takes the held-back word into
 * account. The byte counter grows by what was delivered, while the position comes from the file
 * layer. MoveTo chooses between seeking, jumping and skipping, and drops held bytes whenever it
 * repositions the file directly.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_File_Stream.h"

#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"

unsigned int Tolva_Chunk_File_Stream::Read(unsigned int uSize, void* pDst)
{
    if (!uSize || !pDst)
        return 0;
    unsigned char* pucDst = static_cast<unsigned char*>(pDst);
    // Held bytes lie before the file's own position and must go out first. With 4 held, a read of
    // 10 takes those 4 and then 6 from the file.
    unsigned int uHeld = m_xHeldBack.Take(pucDst, uSize);
    unsigned int uRest = uSize - uHeld;
    // The file layer takes a signed int, so a rest above 0x7FFFFFFF is refused before the cast
    // could turn it negative.
    if (uRest && (uRest > 0x7FFFFFFFu || !Tolva_FileAccess::ReadData(m_iFileHandle, pucDst + uHeld, static_cast<int>(uRest))))
    {
        std::memset(pucDst + uHeld, 0, uRest);
        if (uRest <= 0x7FFFFFFFu)
            Tolva_FileAccess::SkipData(m_iFileHandle, static_cast<int>(uRest));
        m_uByteCounter += uHeld;
        return uHeld;
    }
    m_uByteCounter += uSize;
    return uSize;
}

unsigned int Tolva_Chunk_File_Stream::Skip(unsigned int uSize)
{
    if (!uSize)
        return 0;
    // A null destination discards the held bytes instead of copying them.
    unsigned int uHeld = m_xHeldBack.Take(nullptr, uSize);
    unsigned int uRest = uSize - uHeld;
    if (uRest && (uRest > 0x7FFFFFFFu || !Tolva_FileAccess::SkipData(m_iFileHandle, static_cast<int>(uRest))))
    {
        m_uByteCounter += uHeld;
        return uHeld;
    }
    m_uByteCounter += uSize;
    return uSize;
}

int Tolva_Chunk_File_Stream::PeekInt()
{
    // Complete the held word from the file when fewer than four bytes are held.
    if (m_xHeldBack.GetCount() < 4)
    {
        unsigned char aucWord[4] = {};
        unsigned int uHave = m_xHeldBack.CopyTo(aucWord);
        // With 1 byte held, 3 more are read behind it. When the file cannot supply them the answer
        // is 0, the same as for a word that is 0.
        if (!Tolva_FileAccess::ReadData(m_iFileHandle, aucWord + uHave, static_cast<int>(4 - uHave)))
            return 0;
        m_xHeldBack.Hold(aucWord);
    }
    return m_xHeldBack.GetWord();
}

unsigned int Tolva_Chunk_File_Stream::GetBytesLeft() const
{
    if (!m_bFileSizeKnown)
    {
        m_uFileSize = Tolva_FileAccess::GetDecompressedFileSize(m_iFileHandle);
        m_bFileSizeKnown = true;
    }
    unsigned int const uPosition = GetPosition();
    // Clamped, since the unsigned subtraction would wrap to a huge count if the position lay past
    // the size.
    return m_uFileSize > uPosition ? m_uFileSize - uPosition : 0;
}

unsigned int Tolva_Chunk_File_Stream::GetPosition() const
{
    // After a peek at position 96 the file stands at 100 with 4 bytes held, and the answer is
    // still 96.
    return Tolva_FileAccess::GetFilePosition(m_iFileHandle) - m_xHeldBack.GetCount();
}

bool Tolva_Chunk_PatchBaseFile_Stream::SetOffset(unsigned long uTarget) { return MoveTo(uTarget, false, 0, 0); }

bool Tolva_Chunk_PatchBaseFile_Stream::SetCompressedOffset(unsigned long uTarget, unsigned long uCompressedOffset,
                                                           unsigned long uBlockOffset)
{
    return MoveTo(uTarget, true, uCompressedOffset, uBlockOffset);
}

bool Tolva_Chunk_PatchBaseFile_Stream::MoveTo(unsigned long uTarget, bool bMayJump, unsigned long uCompressedOffset,
                                              unsigned long uBlockOffset)
{
    // File positions are 32-bit.
    if (uTarget > 0xFFFFFFFFul || m_iFileHandle == -1)
        return false;
    unsigned int uPosition = GetPosition();
    if (uTarget < uPosition)
    {
        // The held bytes belong to the old position and would otherwise be delivered ahead of the
        // data at the target.
        m_xHeldBack.Drop();
        return Tolva_FileAccess::SeekFile(m_iFileHandle, static_cast<unsigned int>(uTarget));
    }
    if (uTarget == uPosition)
        return true;
    unsigned long uDistance = uTarget - uPosition;
    // A distance of exactly 4 MiB is still skipped; the two compressed offsets matter, and are
    // range-checked, only beyond that.
    if (bMayJump && uDistance > kuLongSkip)
    {
        if (uCompressedOffset > 0xFFFFFFFFul || uBlockOffset > 0xFFFFFFFFul)
            return false;
        m_xHeldBack.Drop();
        return Tolva_FileAccess::SeekFileCompressed(m_iFileHandle, static_cast<unsigned int>(uTarget),
                                                    static_cast<unsigned int>(uCompressedOffset),
                                                    static_cast<unsigned int>(uBlockOffset));
    }
    // Held bytes are kept here, because Skip uses them up as part of the distance.
    return Skip(static_cast<unsigned int>(uDistance)) == uDistance;
}
