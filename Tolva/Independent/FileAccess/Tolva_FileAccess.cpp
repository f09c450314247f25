/*
 * Gives platform files numbered handles whose reads may pass through a decoder without the reader
 * noticing. An open takes a number from the free list, lets the platform open the file and then
 * resets the slot of the same index; a close undoes this and frees the number last. ReadData is
 * the centre: strings, lines, the outer magic and the skips of decoded files all go through it,
 * and it chooses between bytes decoded ahead, the decoder and the platform. A slot's position and
 * its read-ahead range must move together, or later reads deliver the wrong bytes.
 */
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"

#include "Tolva/Independent/Collections/Tolva_Handle_List.h"
#include "Tolva/Independent/Core/Threads/Tolva_Mutex.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstring>
#include <memory>
#include <new>
#include <strings.h>

namespace Tolva_FileAccess_Local
{
namespace
{
// An entry of the static handle table; a handle is its index here and its number in the platform
// calls. Entries are reused, so OpenWith and Close between them must reset whatever one file could
// leave for the next. The pucAhead buffer may stay, because an empty range hides its old bytes.
struct FileSlot
{
    char acName[Tolva_FileAccess::kuMaxFilenameLength] = {};
    bool bOpen = false;
    bool bRaw = false;
    unsigned int uPosition = 0; // decompressed coordinates for a compressed file
    Tolva_DecoderWrapper xDecoder;
    // Decoded bytes taken from the decoder ahead of the readers, so that the
    // many small reads of chunk loading are a copy rather than a trip through
    // the decoder. Only ReadData hands them out; the decoder itself has always
    // delivered exactly uPosition + (uAheadEnd - uAheadAt) bytes. Made on the
    // first small decoded read and kept with the slot.
    std::unique_ptr<unsigned char[]> pucAhead;
    // The unread bytes are those from uAheadAt up to uAheadEnd. uAheadAt never passes uAheadEnd,
    // so their difference can be taken unsigned without wrapping. With 16384 bytes decoded at
    // position 8 and 4 of them read, uAheadAt is 4, uPosition is 12 and the decoder stands at
    // 16392.
    unsigned int uAheadAt = 0;
    unsigned int uAheadEnd = 0;
};

// Both the size of the buffer and the border between two ways of reading: a rest of this size or
// more is decoded straight into the caller's memory, without the extra copy.
constexpr unsigned int kuReadAheadSize = 16 * 1024;

FileSlot g_axSlots[Tolva_FileAccess::kiMaxOpenFiles];
// Null before Initialise and again after Shutdown, which is what IsInitialised tests; opens answer
// -1 in that state.
Tolva_Handle_List<Tolva_FileAccess::kiMaxOpenFiles>* g_pxHandleList = nullptr;
Tolva_Mutex g_xHandleListMutex; // guards the list and the decoder kinds for the compressed-file count

// One buffer and one pair of counts serve all handles, so the text ReadString returns lasts only
// until the next ReadString on any handle.
char g_acStringBuffer[Tolva_FileAccess::kuStringBufferSize];
unsigned int g_uLastStringLength = 0;
unsigned int g_uLastStringWords = 0;
char g_acDefaultFileToLoad[Tolva_FileAccess::kuMaxFilenameLength] = {};

// Bytes thrown away per step when a decoded file moves forward. It sizes a stack array in SkipData
// and SeekFile, and it stays below kuReadAheadSize so that these steps can be served from the
// read-ahead buffer.
constexpr unsigned int kuSkipPiece = 1024;
// Tells a null string from an empty one. Its bytes are 00 FF FF 00 in either byte order, so the
// word already holds a zero byte and ReadString stops right after it.
constexpr unsigned int kuNullStringMarker = 0x00FFFF00u;

constexpr char kacPlainMagic[] = "Tolva   ";
// Pairs the first 8 bytes of a file with a decoder kind. The table serves ProcessTolvaFileHeader
// for recognising a kind and TypeName for naming it in messages, so a new kind needs a row here
// besides its decoder.
struct CompressedMagic
{
    char const* szMagic;
    TOLVA_COMPRESSION_TYPE eType;
};
// Compared in this order.
constexpr CompressedMagic kaxCompressedMagics[] = {
    {"TolvaZlb", TOLVA_COMPRESSION_ZLIB},
    {"TolvaZbb", TOLVA_COMPRESSION_ZLIB_BLOCK},
    {"TolvaCmp", TOLVA_COMPRESSION_HUFFMAN},
    {"TolvaZsb", TOLVA_COMPRESSION_ZSTD},
};

// Turns a handle into its slot, or into null for -1, a number outside the table or a handle that
// is not open. The range is tested before the table is indexed, so the order of the conditions
// matters.
FileSlot* OpenSlot(int iHandle)
{
    if (iHandle < 0 || iHandle >= Tolva_FileAccess::kiMaxOpenFiles || !g_axSlots[iHandle].bOpen)
        return nullptr;
    return &g_axSlots[iHandle];
}

// True while reads of this handle must go through its decoder. Tolva_DecoderWrapper::HasDecoder
// answers another question: whether a kind has a decoder at all.
bool HasDecoder(FileSlot const& xSlot) { return !xSlot.bRaw && xSlot.xDecoder.GetType() != TOLVA_COMPRESSION_NONE; }

// Whenever the decoder begins, ends or jumps, bytes read ahead are stale.
void DropReadAhead(FileSlot& xSlot)
{
    xSlot.uAheadAt = 0;
    xSlot.uAheadEnd = 0;
}

// Hands out up to uSize of the bytes decoded ahead and answers how many; a null pucDst drops them
// instead, which SkipData uses. uPosition is left alone, so the caller has to add the answer to
// it.
unsigned int TakeReadAhead(FileSlot& xSlot, unsigned char* pucDst, unsigned int uSize)
{
    unsigned int uTake = xSlot.uAheadEnd - xSlot.uAheadAt;
    if (uTake > uSize)
        uTake = uSize;
    if (pucDst && uTake)
        std::memcpy(pucDst, xSlot.pucAhead.get() + xSlot.uAheadAt, uTake);
    xSlot.uAheadAt += uTake;
    return uTake;
}

// Delivers uSize decoded bytes (or as many as the decoder still has): first
// the bytes read ahead, then for a small rest a refill of the read-ahead
// buffer, for a large one (or without a buffer) straight from the decoder.
// Answers the bytes delivered; the position is the caller's to move.
unsigned int ReadDecoded(FileSlot& xSlot, unsigned char* pucDst, unsigned int uSize)
{
    unsigned int uDelivered = TakeReadAhead(xSlot, pucDst, uSize);
    // A refill asks for more than uRest bytes, so another round follows only when the decoder
    // delivered less than it was asked for; a delivery of nothing ends the loop.
    while (uDelivered < uSize)
    {
        unsigned int const uRest = uSize - uDelivered;
        // A failed allocation is not an error: the pointer stays null and the read goes straight
        // to the decoder. The next small read tries the allocation again.
        if (uRest < kuReadAheadSize && !xSlot.pucAhead)
            xSlot.pucAhead.reset(new (std::nothrow) unsigned char[kuReadAheadSize]);
        // Never ask for bytes past the size the decoder announced, so a sound
        // archive is never read beyond its end; past it (a header that
        // understates the data) reads go straight to the decoder as they come.
        unsigned int const uSizeKnown = xSlot.xDecoder.GetUncompressedSize();
        // This is where the decoder stands, because the read-ahead range is used up whenever bytes
        // are still wanted here. With an announced size of 100, position 8 and 4 bytes asked for,
        // 92 bytes are decoded ahead and 88 remain for later reads.
        unsigned int const uDecoded = xSlot.uPosition + uDelivered;
        unsigned int uAhead = uSizeKnown > uDecoded ? uSizeKnown - uDecoded : 0;
        if (uAhead > kuReadAheadSize)
            uAhead = kuReadAheadSize;
        // When uAhead is no larger than uRest, nothing would be left over for later, so the buffer
        // is bypassed. The last 4 bytes of a file, asked for as 4, take this way, and so does a
        // read past the announced size, where uAhead is 0.
        if (uRest >= kuReadAheadSize || !xSlot.pucAhead || uAhead <= uRest)
        {
            unsigned int uGot = xSlot.xDecoder.Decompress(pucDst + uDelivered, uRest, nullptr);
            return uDelivered + (uGot < uRest ? uGot : uRest);
        }
        unsigned int uGot = xSlot.xDecoder.Decompress(xSlot.pucAhead.get(), uAhead, nullptr);
        xSlot.uAheadAt = 0;
        xSlot.uAheadEnd = uGot < uAhead ? uGot : uAhead;
        if (!xSlot.uAheadEnd)
            break;
        uDelivered += TakeReadAhead(xSlot, pucDst + uDelivered, uRest);
    }
    return uDelivered;
}

// Another thread may be given the number as soon as it is back in the list, so the caller must be
// finished with the slot before this call.
void ReleaseHandle(int iHandle)
{
    Tolva_ScopedMutex xLock(g_xHandleListMutex);
    if (g_pxHandleList)
        g_pxHandleList->ReleaseHandle(iHandle);
}

// Common path of the four ways to open; pfnOpen is the platform step in which they differ. The
// lock covers only the taking of a number, so the platform step holds up no other thread. The slot
// can be filled without the lock because the acquired number belongs to this call alone.
int OpenWith(char const* szName, bool bRaw, bool (*pfnOpen)(int, void const*, char const*, unsigned int),
             void const* pData, unsigned int uSize)
{
    int iHandle;
    {
        Tolva_ScopedMutex xLock(g_xHandleListMutex);
        if (!g_pxHandleList)
            return -1;
        iHandle = g_pxHandleList->AcquireHandle();
    }
    if (iHandle < 0)
        return -1;
    FileSlot& xSlot = g_axSlots[iHandle];
    if (!pfnOpen(iHandle, pData, szName, uSize))
    {
        ReleaseHandle(iHandle);
        return -1;
    }
    xSlot.bOpen = true;
    xSlot.bRaw = bRaw;
    xSlot.uPosition = 0;
    char const* const szSource = szName ? szName : "";
    // A longer name is cut to 255 characters so that its terminator fits. The stored copy serves
    // messages and GetFilename; the platform was given the full name.
    size_t const uLength = strnlen(szSource, sizeof xSlot.acName - 1);
    std::memcpy(xSlot.acName, szSource, uLength);
    xSlot.acName[uLength] = 0;
    xSlot.xDecoder.End();
    DropReadAhead(xSlot);
    return iHandle;
}

// The openers share one signature so that OpenWith can call any of them, and they leave unnamed
// what they do not use. A null name fails here before it reaches the platform.
bool OpenByName(int iHandle, void const*, char const* szName, unsigned int)
{
    return szName && Tolva_FileAccess::Platform_Open(iHandle, szName);
}

bool OpenInMemory(int iHandle, void const* pData, char const*, unsigned int uSize)
{
    return Tolva_FileAccess::Platform_OpenFromMemory(iHandle, pData, uSize);
}

bool OpenAsynchronously(int iHandle, void const*, char const* szName, unsigned int)
{
    return Tolva_FileAccess::Platform_LoadAsynchronous(iHandle, szName);
}

// The platform file has to stand at the first compressed byte before this call. The lock is for
// GetNumOpenCompressedFiles, which looks at the decoder kinds of slots that other threads are
// using.
bool BeginDecoder(int iHandle, FileSlot& xSlot, TOLVA_COMPRESSION_TYPE eType)
{
    Tolva_ScopedMutex xLock(g_xHandleListMutex);
    DropReadAhead(xSlot);
    return xSlot.xDecoder.Begin(eType, iHandle);
}

void EndDecoder(FileSlot& xSlot)
{
    Tolva_ScopedMutex xLock(g_xHandleListMutex);
    xSlot.xDecoder.End();
    DropReadAhead(xSlot);
}

char const* TypeName(TOLVA_COMPRESSION_TYPE eType)
{
    for (CompressedMagic const& xMagic : kaxCompressedMagics)
        if (xMagic.eType == eType)
            return xMagic.szMagic;
    return "plain";
}
// A failed Begin does not say why, so the kind is checked here: if it has a decoder, the stream's
// header is to blame, otherwise the kind itself.
void ReportBeginFailure(FileSlot const& xSlot, TOLVA_COMPRESSION_TYPE eType)
{
    if (Tolva_DecoderWrapper::HasDecoder(eType))
        Tolva_CommandConsole::Printf("File \"%s\": damaged %s header", xSlot.acName, TypeName(eType));
    else
        Tolva_CommandConsole::Printf("File \"%s\": no decoder for compressed data of kind %s", xSlot.acName,
                                     TypeName(eType));
}
} // namespace
} // namespace Tolva_FileAccess_Local

// The list is built under the lock and the platform is started after its release. If the list
// cannot be allocated, the platform is not started and the layer stays uninitialised, so a later
// call can try again.
void Tolva_FileAccess::Initialise()
{
    using namespace Tolva_FileAccess_Local;
    {
        Tolva_ScopedMutex xLock(g_xHandleListMutex);
        if (g_pxHandleList)
            return;
        g_pxHandleList = new (std::nothrow) Tolva_Handle_List<kiMaxOpenFiles>();
        if (!g_pxHandleList)
            return;
    }
    Platform_Initialise();
}

// The lock is taken only after the loop, since Close takes it itself. The list must outlive the
// loop as well: Close gives each number back to it and does nothing once it is gone.
void Tolva_FileAccess::Shutdown()
{
    using namespace Tolva_FileAccess_Local;
    if (!IsInitialised())
        return;
    // Files still open are closed here, so no platform file outlives the
    // layer (and a later Initialise starts with every handle free).
    for (int i = 0; i < kiMaxOpenFiles; ++i)
        Close(i);
    Platform_Shutdown();
    Tolva_ScopedMutex xLock(g_xHandleListMutex);
    delete g_pxHandleList;
    g_pxHandleList = nullptr;
}

bool Tolva_FileAccess::IsInitialised()
{
    Tolva_ScopedMutex xLock(Tolva_FileAccess_Local::g_xHandleListMutex);
    return Tolva_FileAccess_Local::g_pxHandleList != nullptr;
}

int Tolva_FileAccess::Open(char const* szName, bool, bool)
{
    return Tolva_FileAccess_Local::OpenWith(szName, false, Tolva_FileAccess_Local::OpenByName, nullptr, 0);
}

int Tolva_FileAccess::OpenRaw(char const* szName, bool)
{
    return Tolva_FileAccess_Local::OpenWith(szName, true, Tolva_FileAccess_Local::OpenByName, nullptr, 0);
}

int Tolva_FileAccess::OpenFromMemory(void const* pData, unsigned int uSize, bool)
{
    return Tolva_FileAccess_Local::OpenWith("memory file", false, Tolva_FileAccess_Local::OpenInMemory, pData, uSize);
}

int Tolva_FileAccess::LoadAsynchronous(char const* szName)
{
    return Tolva_FileAccess_Local::OpenWith(szName, false, Tolva_FileAccess_Local::OpenAsynchronously, nullptr, 0);
}

int Tolva_FileAccess::GetAsynchronousLoadingStatus(int iHandle) { return Platform_GetAsynchronousLoadingStatus(iHandle); }

// Works from the inside out: first the decoder, which reads through the platform file, then that
// file, then the slot. The number goes back last, or another thread could be filling the slot
// while it is still being cleared here.
void Tolva_FileAccess::Close(int iHandle, unsigned char*, bool)
{
    using namespace Tolva_FileAccess_Local;
    FileSlot* pxSlot = OpenSlot(iHandle);
    if (!pxSlot || !IsInitialised())
        return;
    if (!pxSlot->bRaw)
        EndDecoder(*pxSlot);
    Platform_Close(iHandle);
    pxSlot->bOpen = false;
    pxSlot->bRaw = false;
    pxSlot->uPosition = 0;
    pxSlot->acName[0] = 0;
    ReleaseHandle(iHandle);
}

// Tries three sources in turn: bytes already decoded, the decoder, the platform. A plain read that
// fails leaves the position as it was, while a decoded read that falls short has moved it by the
// bytes that did arrive, and these are in pDst.
bool Tolva_FileAccess::ReadData(int iHandle, void* pDst, int iSize, bool)
{
    using namespace Tolva_FileAccess_Local;
    FileSlot* pxSlot = OpenSlot(iHandle);
    if (!pxSlot || iSize <= 0 || !pDst)
        return false;
    unsigned int uSize = static_cast<unsigned int>(iSize);
    // The common case of chunk loading: a field among the bytes read ahead
    // (there are none unless the handle decodes).
    if (uSize <= pxSlot->uAheadEnd - pxSlot->uAheadAt)
    {
        unsigned char const* const pucFrom = pxSlot->pucAhead.get() + pxSlot->uAheadAt;
        // The constant size lets the compiler turn the copy into a plain load and store.
        if (uSize == 4)
            std::memcpy(pDst, pucFrom, 4);
        else
            std::memcpy(pDst, pucFrom, uSize);
        pxSlot->uAheadAt += uSize;
        pxSlot->uPosition += uSize;
        return true;
    }
    if (HasDecoder(*pxSlot))
    {
        unsigned int const uGot = ReadDecoded(*pxSlot, static_cast<unsigned char*>(pDst), uSize);
        pxSlot->uPosition += uGot;
        return uGot == uSize;
    }
    if (!Platform_ReadData(iHandle, pDst, uSize))
        return false;
    pxSlot->uPosition += uSize;
    return true;
}

// Decoded bytes have to be produced before they can be passed over, so they are read in pieces and
// thrown away. A skip of 3000 with 500 bytes read ahead drops those, then reads 1024, 1024 and
// 452. A size of 0 is not refused here, unlike in ReadData.
bool Tolva_FileAccess::SkipData(int iHandle, int iSize, bool)
{
    using namespace Tolva_FileAccess_Local;
    FileSlot* pxSlot = OpenSlot(iHandle);
    if (!pxSlot || iSize < 0)
        return false;
    unsigned int uSize = static_cast<unsigned int>(iSize);
    if (HasDecoder(*pxSlot))
    {
        unsigned int const uDropped = TakeReadAhead(*pxSlot, nullptr, uSize);
        pxSlot->uPosition += uDropped;
        uSize -= uDropped;
        unsigned char aucDrop[kuSkipPiece];
        while (uSize)
        {
            unsigned int uPiece = uSize < kuSkipPiece ? uSize : kuSkipPiece;
            if (!ReadData(iHandle, aucDrop, static_cast<int>(uPiece)))
                return false;
            uSize -= uPiece;
        }
        return true;
    }
    if (!Platform_SkipUncompressedData(iHandle, uSize))
        return false;
    pxSlot->uPosition += uSize;
    return true;
}

// For a decoded file, position 0 is the start of the inner magic: a seek to 8 restarts the decoder
// and reads 8 bytes away, which lands where ProcessTolvaFileHeader leaves off. The restart takes
// the compressed data to begin right behind the 8-byte outer magic.
bool Tolva_FileAccess::SeekFile(int iHandle, unsigned int uPosition, bool)
{
    using namespace Tolva_FileAccess_Local;
    FileSlot* pxSlot = OpenSlot(iHandle);
    if (!pxSlot)
        return false;
    if (!HasDecoder(*pxSlot))
    {
        if (!Platform_SeekFile(iHandle, uPosition))
            return false;
        pxSlot->uPosition = uPosition;
        return true;
    }

    // Noted before the decoder is ended, because the restart needs the kind again.
    TOLVA_COMPRESSION_TYPE eType = pxSlot->xDecoder.GetType();
    EndDecoder(*pxSlot);
    pxSlot->uPosition = 0;
    if (!Platform_SeekFile(iHandle, 0) || !Platform_SkipUncompressedData(iHandle, 8) ||
        !BeginDecoder(iHandle, *pxSlot, eType))
        return false;
    unsigned char aucDrop[kuSkipPiece];
    bool bResult = true;
    while (uPosition)
    {
        unsigned int uPiece = uPosition < kuSkipPiece ? uPosition : kuSkipPiece;
        bResult = ReadData(iHandle, aucDrop, static_cast<int>(uPiece));
        if (!bResult)
            break;
        uPosition -= uPiece;
    }
    return bResult;
}

bool Tolva_FileAccess::SeekFileCompressed(int iHandle, unsigned int uPosition, unsigned int uCompressedOffset,
                                          unsigned int uBlockOffset, bool)
{
    using namespace Tolva_FileAccess_Local;
    FileSlot* pxSlot = OpenSlot(iHandle);
    if (!pxSlot)
        return false;
    if (!HasDecoder(*pxSlot) || pxSlot->xDecoder.GetType() != TOLVA_COMPRESSION_ZLIB_BLOCK)
        return SeekFile(iHandle, uPosition);
    // A target among the bytes read ahead is reached by dropping bytes; the
    // decoder already stands past it.
    if (uPosition >= pxSlot->uPosition && uPosition - pxSlot->uPosition <= pxSlot->uAheadEnd - pxSlot->uAheadAt)
    {
        // At position 100 with 50 bytes ahead, a target of 130 drops 30 and leaves 20. A target of
        // 150 empties the range, and the decoder stands exactly there.
        pxSlot->uAheadAt += uPosition - pxSlot->uPosition;
        pxSlot->uPosition = uPosition;
        return true;
    }
    // These bytes belong to the old place; left in the range, they would be the first thing the
    // next read hands out.
    DropReadAhead(*pxSlot);
    bool bResult = pxSlot->xDecoder.SeekCompressed(uPosition, uCompressedOffset, uBlockOffset);
    pxSlot->uPosition = uPosition;
    return bResult;
}

// Reads whole words until one contains a zero byte, which leaves the file on the next word with
// the padding consumed. The text abc takes one word; abcd takes two, the second holding only
// terminator and padding.
char const* Tolva_FileAccess::ReadString(int iHandle, unsigned int* puLength, unsigned int* puWords)
{
    using namespace Tolva_FileAccess_Local;
    unsigned int uBytes = 0;
    bool bTerminated = false;
    while (uBytes < kuStringBufferSize)
    {
        if (!ReadData(iHandle, g_acStringBuffer + uBytes, 4))
            break;
        uBytes += 4;
        if (!g_acStringBuffer[uBytes - 4] || !g_acStringBuffer[uBytes - 3] || !g_acStringBuffer[uBytes - 2] ||
            !g_acStringBuffer[uBytes - 1])
        {
            bTerminated = true;
            break;
        }
    }
    if (bTerminated)
        g_uLastStringLength = static_cast<unsigned int>(std::strlen(g_acStringBuffer));
    else if (uBytes == kuStringBufferSize)
    {
        // Too long: cut, and report the full buffer's length as the callers'
        // formats expect. The rest of the string stays unread.
        g_acStringBuffer[kuStringBufferSize - 1] = 0;
        g_uLastStringLength = kuStringBufferSize;
    }
    else
    {
        // A failed read (end of file): keep what arrived, terminated.
        g_acStringBuffer[uBytes] = 0;
        g_uLastStringLength = static_cast<unsigned int>(std::strlen(g_acStringBuffer));
    }
    // Words consumed, padding included; a full buffer counts 128.
    g_uLastStringWords = uBytes / 4;
    if (puLength)
        *puLength = g_uLastStringLength;
    if (puWords)
        *puWords = g_uLastStringWords;
    unsigned int uFirstWord = 0;
    std::memcpy(&uFirstWord, g_acStringBuffer, 4);
    // The buffer keeps what earlier strings left behind, so the marker counts only if a whole word
    // arrived in this call. After a marker, GetLastReadString gives an empty string, not null.
    if (uBytes >= 4 && uFirstWord == kuNullStringMarker)
        return nullptr;
    return g_acStringBuffer;
}

char const* Tolva_FileAccess::GetLastReadString(unsigned int* puLength, unsigned int* puWords)
{
    using namespace Tolva_FileAccess_Local;
    if (puLength)
        *puLength = g_uLastStringLength;
    if (puWords)
        *puWords = g_uLastStringWords;
    return g_acStringBuffer;
}

// Reads byte by byte, so the handle stops right behind the line's end. Characters that do not fit
// are still consumed: with uSize 4 the line hello gives hel, and the next call starts on the next
// line. An answer of 0 stands for an empty line as well as for a failed read.
unsigned int Tolva_FileAccess::ReadLine(int iHandle, char* szBuffer, unsigned int uSize)
{
    if (!szBuffer || !uSize)
        return 0;
    unsigned int uStored = 0;
    for (;;)
    {
        char c = 0;
        if (!ReadData(iHandle, &c, 1) || c == 0 || c == '\n')
            break;
        if (c == '\r')
            continue;
        if (uStored + 1 < uSize)
            szBuffer[uStored++] = c;
    }
    szBuffer[uStored] = 0;
    return uStored;
}

// Belongs right after an open, while the handle has no decoder and stands at 0. Reading the outer
// magic moves the position to 8, and the inner 8 bytes are taken without counting them, so the
// position then agrees with the decoder's output.
bool Tolva_FileAccess::ProcessTolvaFileHeader(int iHandle, bool)
{
    using namespace Tolva_FileAccess_Local;
    FileSlot* pxSlot = OpenSlot(iHandle);
    if (!pxSlot)
        return false;
    char acMagic[8];
    if (!ReadData(iHandle, acMagic, 8))
    {
        Tolva_CommandConsole::Printf("File \"%s\": too short for an archive header", pxSlot->acName);
        return false;
    }
    for (CompressedMagic const& xMagic : kaxCompressedMagics)
    {
        // acMagic has no terminator; the length of 8 is what bounds the comparison.
        if (strncasecmp(acMagic, xMagic.szMagic, 8))
            continue;
        // A raw handle passes only for a plain archive, since its reads would deliver the
        // compressed bytes as they are.
        if (pxSlot->bRaw)
        {
            Tolva_CommandConsole::Printf("File \"%s\": compressed archive (%s) opened raw", pxSlot->acName,
                                         xMagic.szMagic);
            return false;
        }
        if (!BeginDecoder(iHandle, *pxSlot, xMagic.eType))
        {
            ReportBeginFailure(*pxSlot, xMagic.eType);
            return false;
        }
        // Straight to the decoder: the inner magic is part of the
        // decompressed data and the position stays at 8.
        std::memset(acMagic, 0, sizeof acMagic);
        if (pxSlot->xDecoder.Decompress(acMagic, 8, nullptr) != 8 || strncasecmp(acMagic, kacPlainMagic, 8))
        {
            Tolva_CommandConsole::Printf("File \"%s\": damaged %s archive (bad inner header)", pxSlot->acName,
                                         xMagic.szMagic);
            return false;
        }
        return true;
    }
    if (strncasecmp(acMagic, kacPlainMagic, 8))
    {
        Tolva_CommandConsole::Printf("File \"%s\": not an archive (unknown header)", pxSlot->acName);
        return false;
    }
    return true;
}

bool Tolva_FileAccess::SetCompressed(int iHandle) { return SetCompressed(iHandle, TOLVA_COMPRESSION_HUFFMAN); }
bool Tolva_FileAccess::SetZlibCompressed(int iHandle) { return SetCompressed(iHandle, TOLVA_COMPRESSION_ZLIB); }
bool Tolva_FileAccess::SetZlibBlockCompressed(int iHandle)
{
    return SetCompressed(iHandle, TOLVA_COMPRESSION_ZLIB_BLOCK);
}

// No magic is checked here, so the caller answers for the kind being right. Raw handles are
// refused because ReadData would pass their decoder by.
bool Tolva_FileAccess::SetCompressed(int iHandle, TOLVA_COMPRESSION_TYPE eType)
{
    using namespace Tolva_FileAccess_Local;
    FileSlot* pxSlot = OpenSlot(iHandle);
    if (!pxSlot || pxSlot->bRaw)
        return false;
    if (!BeginDecoder(iHandle, *pxSlot, eType))
    {
        ReportBeginFailure(*pxSlot, eType);
        return false;
    }
    return true;
}

TOLVA_COMPRESSION_TYPE Tolva_FileAccess::GetCompressionType(int iHandle)
{
    Tolva_FileAccess_Local::FileSlot* pxSlot = Tolva_FileAccess_Local::OpenSlot(iHandle);
    return pxSlot ? pxSlot->xDecoder.GetType() : TOLVA_COMPRESSION_NONE;
}

unsigned int Tolva_FileAccess::GetDecompressedFileSize(int iHandle)
{
    Tolva_FileAccess_Local::FileSlot* pxSlot = Tolva_FileAccess_Local::OpenSlot(iHandle);
    if (!pxSlot)
        return 0;
    if (pxSlot->xDecoder.GetType() == TOLVA_COMPRESSION_NONE)
        return Platform_GetFileSize(iHandle);
    return pxSlot->xDecoder.GetUncompressedSize();
}

bool Tolva_FileAccess::HasDecoderFailed(int iHandle)
{
    Tolva_FileAccess_Local::FileSlot* pxSlot = Tolva_FileAccess_Local::OpenSlot(iHandle);
    return pxSlot && Tolva_FileAccess_Local::HasDecoder(*pxSlot) && pxSlot->xDecoder.HasFailed();
}

unsigned int Tolva_FileAccess::GetNumOpenCompressedFiles()
{
    using namespace Tolva_FileAccess_Local;
    Tolva_ScopedMutex xLock(g_xHandleListMutex);
    unsigned int uCount = 0;
    for (FileSlot const& xSlot : g_axSlots)
        if (xSlot.bOpen && xSlot.xDecoder.GetType() != TOLVA_COMPRESSION_NONE)
            ++uCount;
    return uCount;
}

// The pointer leads into the slot: Close empties the text, and the next file to get this number
// overwrites it.
char const* Tolva_FileAccess::GetFilename(int iHandle)
{
    Tolva_FileAccess_Local::FileSlot* pxSlot = Tolva_FileAccess_Local::OpenSlot(iHandle);
    return pxSlot ? pxSlot->acName : "";
}

unsigned int Tolva_FileAccess::GetFilePosition(int iHandle)
{
    Tolva_FileAccess_Local::FileSlot* pxSlot = Tolva_FileAccess_Local::OpenSlot(iHandle);
    return pxSlot ? pxSlot->uPosition : 0;
}

// Changes only the recorded number; neither the platform file nor the decoder moves. For a decoded
// file the number also decides how much ReadDecoded decodes ahead, so it has to match the
// decoder's output.
void Tolva_FileAccess::SetFilePosition(int iHandle, unsigned int uPosition)
{
    if (Tolva_FileAccess_Local::FileSlot* pxSlot = Tolva_FileAccess_Local::OpenSlot(iHandle))
        pxSlot->uPosition = uPosition;
}

// A null name clears the default, which HasDefaultFileToLoad sees as an empty first character.
// strncpy adds no terminator to a name of 255 characters or more, so the last byte is set by hand.
void Tolva_FileAccess::SetDefaultFileToLoad(char const* szName)
{
    char* acName = Tolva_FileAccess_Local::g_acDefaultFileToLoad;
    std::strncpy(acName, szName ? szName : "", kuMaxFilenameLength - 1);
    acName[kuMaxFilenameLength - 1] = 0;
}

bool Tolva_FileAccess::HasDefaultFileToLoad() { return Tolva_FileAccess_Local::g_acDefaultFileToLoad[0] != 0; }

char const* Tolva_FileAccess::GetDefaultFileToLoad() { return Tolva_FileAccess_Local::g_acDefaultFileToLoad; }
