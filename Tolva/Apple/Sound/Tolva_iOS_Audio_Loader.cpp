/*
 * Serves positioned reads from a memory block or an open file, both described by shared static
 * values that must be set before a read begins. Both callbacks return 0 even when nothing was
 * read, so the delivered count is the caller's sign of failure.
 */
#include "Tolva/Apple/Sound/Tolva_iOS_Audio_Loader.h"

#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"

#include <algorithm>
#include <cstring>

int32_t Tolva_iOS_Audio_Loader::ReadFromMemory(void* pClientData, int64_t iPosition, uint32_t uRequest, void* pBuffer,
                                               uint32_t* puActual)
{
    auto const* const pxFile = static_cast<MemoryFile const*>(pClientData);
    uint32_t uCount = 0;
    if (pxFile && pxFile->pucData && iPosition >= 0 && iPosition < int64_t(s_uTempFileSize))
    {
        // Shortens a read that crosses the end: size 100, position 90 and request 20 deliver 10
        // bytes.
        uCount = uint32_t(std::min<int64_t>(uRequest, int64_t(s_uTempFileSize) - iPosition));
        std::memcpy(pBuffer, pxFile->pucData + iPosition, uCount);
    }
    if (puActual)
        *puActual = uCount;
    return 0;
}

int32_t Tolva_iOS_Audio_Loader::ReadFromFile(void*, int64_t iPosition, uint32_t uRequest, void* pBuffer,
                                             uint32_t* puActual)
{
    uint32_t uCount = 0;
    int64_t const iFilePosition = iPosition + int64_t(s_uTempSeekOffset);
    // The range checks come first because the seek takes a 32-bit position and the read an int
    // count.
    if (s_iTempFileHandle != -1 && iPosition >= 0 && iFilePosition <= int64_t(0xFFFFFFFFu) && uRequest > 0 &&
        uRequest <= 0x7FFFFFFFu && Tolva_FileAccess::SeekFile(s_iTempFileHandle, uint32_t(iFilePosition)) &&
        Tolva_FileAccess::ReadData(s_iTempFileHandle, pBuffer, int(uRequest)))
        uCount = uRequest;
    if (puActual)
        *puActual = uCount;
    return 0;
}

int64_t Tolva_iOS_Audio_Loader::GetTempFileSize(void*)
{
    return int64_t(s_uTempFileSize);
}
