/*
 * Implements what all stream kinds share, chunk framing and the string encoding, on top of the
 * virtual Read, Skip and Write. A chunk is read by fetching its identifier, then its header, then
 * the payload, then closing it; m_iState tracks the step and m_uChunkEnd the limit. Writing puts
 * out a header with size 0 and patches the size when the chunk is closed. Both directions use the
 * same members, so a nested chunk would overwrite the state of the outer one.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cctype>

namespace Tolva_Chunk_Stream_Local
{
namespace
{
// A NUL in any of the four bytes marks the last group of a string, as only padding follows it.
bool GroupHasNul(char const* pcGroup) { return !pcGroup[0] || !pcGroup[1] || !pcGroup[2] || !pcGroup[3]; }
} // namespace
} // namespace Tolva_Chunk_Stream_Local

void Tolva_Chunk_Stream::WriteChunk_Start(int iID, int iVersion, int iFlags)
{
    // Reset before the header goes out, so the final size includes its 16 bytes: a 12-byte payload
    // gives 28. Setting the writing state below also clears an earlier error.
    ResetByteCounter();
    m_uChunkStart = GetPosition();
    m_iState = STATE_WRITING;
    int aiHeader[4] = {iID, 0, iVersion, iFlags};
    Write(sizeof aiHeader, aiHeader);
}

void Tolva_Chunk_Stream::WriteChunk_End()
{
    // Taken before the patch, so that write cannot alter the size. The size word lies 4 bytes in,
    // behind the identifier.
    unsigned int uSize = GetByteCounter();
    Write(sizeof uSize, &uSize, m_uChunkStart + 4);
    m_iState = STATE_IDLE;
}

void Tolva_Chunk_Stream::WriteResourceChunk_Start(unsigned int uType, unsigned int uSubType, int iVersion, int iFlags,
                                                  Tolva_String const& rxName)
{
    char const* szName = rxName.GetData();
    WriteChunk_Start(static_cast<int>(kuResourceChunkID), iVersion, iFlags);
    unsigned int uLength = szName ? static_cast<unsigned int>(std::strlen(szName)) : 0;
    // 32 is the 16-byte header, three words and the name's last group; the name's full groups come
    // on top. A name of 5 characters gives 4 + 32 = 36, which is 28 + 8 stored name bytes.
    m_uResourceHeaderSize = (uLength & ~3u) + 32;
    *this << uType << uSubType << m_uResourceHeaderSize;

    // The name goes out in lower case, in the string encoding.
    char acGroup[4];
    unsigned int uWritten = 0;
    // Runs at least once, so a null or empty name is stored as four zeros. The test with <= gives
    // a name of exactly 4 characters a second group for its NUL.
    do
    {
        for (unsigned int u = 0; u < 4; ++u, ++uWritten)
            acGroup[u] = uWritten < uLength
                             ? static_cast<char>(std::tolower(static_cast<unsigned char>(szName[uWritten])))
                             : 0;
        Write(4, acGroup);
    } while (uWritten <= uLength);
}

void Tolva_Chunk_Stream::WriteResourceChunk_End()
{
    unsigned int uSize = GetByteCounter();
    // Replaces the header size that the start call left at offset 24, behind the 16-byte header
    // and the two type words.
    unsigned int uDataSize = uSize - m_uResourceHeaderSize;
    Write(sizeof uSize, &uSize, m_uChunkStart + 4);
    Write(sizeof uDataSize, &uDataSize, m_uChunkStart + 24);
    m_iState = STATE_IDLE;
}

void Tolva_Chunk_Stream::WritePadding(unsigned int uCount, unsigned char ucValue)
{
    for (unsigned int u = 0; u < uCount; ++u)
        Write(1, &ucValue);
}

void Tolva_Chunk_Stream::SkipPadding(unsigned int uCount)
{
    if (uCount)
        Skip(uCount);
}

bool Tolva_Chunk_Stream::ReadChunk_GetNextID(char* pcHeader)
{
    if (m_iState == STATE_ERROR || !pcHeader)
        return false;
    ResetByteCounter();
    // Zeroed first: on every kind a failed read is the end marker, so a
    // truncated source ends like a terminated one.
    std::memset(pcHeader, 0, 4);
    Read(4, pcHeader);
    std::memcpy(&m_uCurrentID, pcHeader, 4);
    m_iState = m_uCurrentID ? STATE_ID_READ : STATE_END;
    return m_uCurrentID != 0;
}

bool Tolva_Chunk_Stream::ReadChunk_GetNextHeader(char* pcHeader, int iHeaderSize)
{
    if (m_iState == STATE_ERROR || !pcHeader)
        return false;
    // An unusable header size is refused before anything is read and leaves the state alone,
    // unlike the damage cases below, which set the error state.
    if (iHeaderSize < static_cast<int>(Tolva_Chunk_Header::kuBaseSize) ||
        iHeaderSize > static_cast<int>(Tolva_Chunk_Header::kuMaxSize) || iHeaderSize % 4)
        return false;
    unsigned int uRest = static_cast<unsigned int>(iHeaderSize) - 4;
    unsigned int uGot = Read(uRest, pcHeader + 4);
    unsigned int uSize = 0;
    std::memcpy(&uSize, pcHeader + 4, 4);
    unsigned int uPosition = GetPosition();
    Tolva_ChunkIDText xID(m_uCurrentID);
    if (uGot != uRest)
    {
        Tolva_CommandConsole::Printf("Chunk \"%s\": header cut short (damaged or truncated data)", xID.acText);
        m_iState = STATE_ERROR;
        return false;
    }
    // The size counts the header; a smaller one, or one that runs past the
    // 32-bit position range, cannot be a chunk.
    if (uSize < static_cast<unsigned int>(iHeaderSize) || uSize - iHeaderSize > 0xFFFFFFFFu - uPosition)
    {
        Tolva_CommandConsole::Printf("Chunk \"%s\": size %u does not fit its %d-byte header (damaged data)", xID.acText,
                                     uSize, iHeaderSize);
        m_iState = STATE_ERROR;
        return false;
    }
    // A kind that does not know its end passes this test; a chunk that is too long then shows up
    // when ReadChunk_End cannot skip the rest.
    unsigned int const uBytesLeft = GetBytesLeft();
    if (uBytesLeft != kuUnknownBytesLeft && uSize - iHeaderSize > uBytesLeft)
    {
        Tolva_CommandConsole::Printf("Chunk \"%s\": size %u runs past the end of the data (%u bytes left; damaged or "
                                     "truncated data)",
                                     xID.acText, uSize, uBytesLeft);
        m_iState = STATE_ERROR;
        return false;
    }
    // For a chunk at position 100 with a 16-byte header and size 48, the position is now 116 and
    // the end 116 + 32 = 148.
    m_uChunkEnd = uPosition + (uSize - static_cast<unsigned int>(iHeaderSize));
    m_iState = STATE_HEADER_READ;
    return true;
}

void Tolva_Chunk_Stream::ReadChunk_Resume(TOLVA_CHUNKID uID, unsigned int uBytesLeft)
{
    unsigned int const uPosition = GetPosition();
    m_uCurrentID = uID;
    // Capped instead of wrapping, since a wrapped end would lie before the position and
    // ReadChunk_End would report an overrun.
    m_uChunkEnd = uBytesLeft > 0xFFFFFFFFu - uPosition ? 0xFFFFFFFFu : uPosition + uBytesLeft;
    m_iState = STATE_HEADER_READ;
}

bool Tolva_Chunk_Stream::ReadChunk_End(bool)
{
    // Without a header read successfully there is no valid end to skip to.
    if (m_iState != STATE_HEADER_READ)
        return false;
    unsigned int uPosition = GetPosition();
    Tolva_ChunkIDText xID(m_uCurrentID);
    // Tested before the subtraction below, which would otherwise wrap to a huge skip.
    if (uPosition > m_uChunkEnd)
    {
        Tolva_CommandConsole::Printf("Chunk \"%s\": reader went %u bytes past the chunk's end", xID.acText,
                                     uPosition - m_uChunkEnd);
        m_iState = STATE_ERROR;
        return false;
    }
    unsigned int uLeft = m_uChunkEnd - uPosition;
    if (uLeft && Skip(uLeft) != uLeft)
    {
        Tolva_CommandConsole::Printf("Chunk \"%s\": runs past the end of the data (damaged or truncated)", xID.acText);
        m_iState = STATE_ERROR;
        return false;
    }
    m_iState = STATE_IDLE;
    return true;
}

unsigned int Tolva_Chunk_Stream::WriteString(Tolva_String const& rxText) { return WriteStringText(rxText.GetData()); }

unsigned int Tolva_Chunk_Stream::WriteStringText(char const* szText)
{
    if (!szText)
    {
        unsigned int uMarker = kuNullStringMarker;
        return Write(sizeof uMarker, &uMarker);
    }
    unsigned int uLength = static_cast<unsigned int>(std::strlen(szText));
    // Full groups go straight from the text; the remainder goes through a zeroed group, so nothing
    // past the text's NUL is read. Length 5 writes 4 + 4 bytes, and length 4 also writes 8, its
    // last group being all zeros.
    unsigned int uWhole = uLength & ~3u;
    unsigned int uWritten = uWhole ? Write(uWhole, szText) : 0;
    char acLast[4] = {};
    std::memcpy(acLast, szText + uWhole, uLength - uWhole);
    return uWritten + Write(4, acLast);
}

unsigned int Tolva_Chunk_Stream::ReadString(char* pcDst, unsigned int uMaxSize)
{
    unsigned int uRoom = uMaxSize & ~3u;
    // With room for less than one group nothing is consumed, so the stream still stands at the
    // string.
    if (!pcDst || !uRoom)
        return 0;
    unsigned int uConsumed = 0;
    while (uConsumed < uRoom)
    {
        if (Read(4, pcDst + uConsumed) != 4)
        {
            // The source ended inside the string: keep what arrived.
            pcDst[uConsumed < uRoom ? uConsumed : uRoom - 1] = 0;
            return uConsumed;
        }
        uConsumed += 4;
        if (Tolva_Chunk_Stream_Local::GroupHasNul(pcDst + uConsumed - 4))
            return uConsumed;
    }
    // The room is full without a NUL: cut the text and consume the rest of
    // the string, so the stream always ends past it.
    pcDst[uRoom - 1] = 0;
    char acGroup[4];
    // Reached only when more of the string follows. With room for 8 and a text of 10 characters, 7
    // are kept, one more group is read here and the answer is 12.
    do
    {
        if (Read(4, acGroup) != 4)
            break;
        uConsumed += 4;
    } while (!Tolva_Chunk_Stream_Local::GroupHasNul(acGroup));
    return uConsumed;
}

unsigned int Tolva_Chunk_Stream::ReadString(Tolva_String* pxText)
{
    char acBuffer[kuMaxReadStringBuffer] = {};
    unsigned int uConsumed = ReadString(acBuffer, sizeof acBuffer);
    // The marker counts only if a whole group arrived; when the source has ended, the target gets
    // an empty text, not the null string.
    if (pxText)
        *pxText = uConsumed >= 4 && HasNullStringID(acBuffer) ? nullptr : acBuffer;
    return uConsumed;
}

bool Tolva_Chunk_Stream::HasNullStringID(char const* pcText)
{
    if (!pcText)
        return true;
    // The marker begins with a NUL, so only an empty text needs its next
    // three bytes looked at (string buffers hold whole 4-byte groups).
    if (pcText[0])
        return false;
    // An ordinary empty string is stored as four zeros and so differs from the marker. The copy
    // avoids an unaligned word read from the text.
    unsigned int uWord;
    std::memcpy(&uWord, pcText, 4);
    return uWord == kuNullStringMarker;
}
