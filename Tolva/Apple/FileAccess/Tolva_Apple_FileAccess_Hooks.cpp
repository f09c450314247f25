// This platform's half of Tolva_FileAccess: the engine's 40 file slots mapped
// onto Tolva_Apple_FileAccess handles, each with a 32 KiB read-ahead buffer so
// that the decoders' many small reads cost one system read per 32 KiB.
#include "Tolva/Apple/FileAccess/Tolva_Apple_FileAccess.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"

#include <cstdlib>
#include <cstring>

namespace Tolva_Apple_FileAccess_Hooks_Local
{
namespace
{
constexpr unsigned int kuReadBufferSize = 0x8000;
constexpr int kiSlots = Tolva_FileAccess::kiMaxOpenFiles;

int g_aiAppleFileHandles[kiSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                     -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
unsigned int g_auTotalFileSize[kiSlots];
unsigned int g_auBytesLeftInFile[kiSlots];
unsigned char* g_apucReadBuffer[kiSlots];
unsigned int g_auBytesLeftInReadBuffer[kiSlots];
unsigned int g_auCurReadBufferOffset[kiSlots];

bool ValidSlot(int iSlot) { return iSlot >= 0 && iSlot < kiSlots && g_aiAppleFileHandles[iSlot] != -1; }

// Hands out up to uSize buffered bytes; answers how many.
unsigned int TakeBuffered(int iSlot, unsigned char* pucDst, unsigned int uSize)
{
    unsigned int uTake = uSize < g_auBytesLeftInReadBuffer[iSlot] ? uSize : g_auBytesLeftInReadBuffer[iSlot];
    if (uTake && pucDst)
        std::memcpy(pucDst, g_apucReadBuffer[iSlot] + g_auCurReadBufferOffset[iSlot], uTake);
    g_auCurReadBufferOffset[iSlot] += uTake;
    g_auBytesLeftInReadBuffer[iSlot] -= uTake;
    return uTake;
}

// Reads the next piece of the file into the slot's buffer.
bool Refill(int iSlot)
{
    unsigned int uPiece = g_auBytesLeftInFile[iSlot] < kuReadBufferSize ? g_auBytesLeftInFile[iSlot] : kuReadBufferSize;
    long long iGot = Tolva_Apple_FileAccess::ReadAvailable(g_aiAppleFileHandles[iSlot], g_apucReadBuffer[iSlot], uPiece);
    // A file that shrank since it was opened delivers less than its recorded
    // size promised: that is a failed read, not stale buffer bytes.
    if (iGot != static_cast<long long>(uPiece))
        return false;
    g_auBytesLeftInFile[iSlot] -= uPiece;
    g_auCurReadBufferOffset[iSlot] = 0;
    g_auBytesLeftInReadBuffer[iSlot] = uPiece;
    return true;
}
} // namespace
} // namespace Tolva_Apple_FileAccess_Hooks_Local

void Tolva_FileAccess::Platform_Initialise()
{
    using namespace Tolva_Apple_FileAccess_Hooks_Local;
    for (int i = 0; i < kiSlots; ++i)
    {
        if (!g_apucReadBuffer[i])
            g_apucReadBuffer[i] = static_cast<unsigned char*>(std::malloc(kuReadBufferSize));
        g_auBytesLeftInReadBuffer[i] = 0;
    }
    Tolva_Apple_FileAccess::Initialise();
}

void Tolva_FileAccess::Platform_Shutdown()
{
    using namespace Tolva_Apple_FileAccess_Hooks_Local;
    Tolva_Apple_FileAccess::Shutdown();
    for (int i = 0; i < kiSlots; ++i)
    {
        std::free(g_apucReadBuffer[i]);
        g_apucReadBuffer[i] = nullptr;
        g_auBytesLeftInReadBuffer[i] = 0;
    }
}

bool Tolva_FileAccess::Platform_Open(int iSlot, char const* szName)
{
    using namespace Tolva_Apple_FileAccess_Hooks_Local;
    if (iSlot < 0 || iSlot >= kiSlots || !g_apucReadBuffer[iSlot])
        return false;
    int iHandle = -1;
    if (!Tolva_Apple_FileAccess::Open(szName, iHandle, TOLVA_APPLE_OPEN_READ))
        return false;
    g_aiAppleFileHandles[iSlot] = iHandle;
    g_auTotalFileSize[iSlot] = Tolva_Apple_FileAccess::GetFileSize(iHandle);
    g_auBytesLeftInFile[iSlot] = g_auTotalFileSize[iSlot];
    g_auBytesLeftInReadBuffer[iSlot] = 0;
    g_auCurReadBufferOffset[iSlot] = 0;
    return true;
}

void Tolva_FileAccess::Platform_Close(int iSlot)
{
    using namespace Tolva_Apple_FileAccess_Hooks_Local;
    if (!ValidSlot(iSlot))
        return;
    Tolva_Apple_FileAccess::Close(g_aiAppleFileHandles[iSlot]);
    g_aiAppleFileHandles[iSlot] = -1;
    g_auBytesLeftInReadBuffer[iSlot] = 0;
}

bool Tolva_FileAccess::Platform_SeekFile(int iSlot, unsigned int uPosition)
{
    using namespace Tolva_Apple_FileAccess_Hooks_Local;
    // A position past the end would leave a negative count of bytes to read.
    if (!ValidSlot(iSlot) || uPosition > g_auTotalFileSize[iSlot] ||
        !Tolva_Apple_FileAccess::Seek(g_aiAppleFileHandles[iSlot], uPosition, TOLVA_APPLE_SEEK_SET))
        return false;
    g_auBytesLeftInFile[iSlot] = g_auTotalFileSize[iSlot] - uPosition;
    g_auBytesLeftInReadBuffer[iSlot] = 0;
    g_auCurReadBufferOffset[iSlot] = 0;
    return true;
}

bool Tolva_FileAccess::Platform_ReadData(int iSlot, void* pDst, unsigned int uSize)
{
    using namespace Tolva_Apple_FileAccess_Hooks_Local;
    if (!ValidSlot(iSlot) || (!pDst && uSize))
        return false;
    unsigned char* pucDst = static_cast<unsigned char*>(pDst);
    unsigned int uTaken = TakeBuffered(iSlot, pucDst, uSize);
    unsigned int uRemaining = uSize - uTaken;
    if (!uRemaining)
        return true;
    if (uRemaining > g_auBytesLeftInFile[iSlot])
        return false;
    pucDst += uTaken;
    while (uRemaining)
    {
        if (!Refill(iSlot))
            return false;
        unsigned int uGot = TakeBuffered(iSlot, pucDst, uRemaining);
        pucDst += uGot;
        uRemaining -= uGot;
    }
    return true;
}

bool Tolva_FileAccess::Platform_ReadDataFast(int iSlot, void* pDst, unsigned int uSize)
{
    using namespace Tolva_Apple_FileAccess_Hooks_Local;
    if (!ValidSlot(iSlot) || (!pDst && uSize))
        return false;
    unsigned char* pucDst = static_cast<unsigned char*>(pDst);
    unsigned int uTaken = TakeBuffered(iSlot, pucDst, uSize);
    if (uTaken == uSize)
        return true;
    // The direct read bypasses the buffer but not the count of bytes left:
    // later buffered reads size their refills from it, and a read past the
    // end of the file is a failure, not a short success.
    unsigned int uRest = uSize - uTaken;
    if (uRest > g_auBytesLeftInFile[iSlot] ||
        !Tolva_Apple_FileAccess::Read(g_aiAppleFileHandles[iSlot], pucDst + uTaken, uRest, nullptr, nullptr))
        return false;
    g_auBytesLeftInFile[iSlot] -= uRest;
    return true;
}

bool Tolva_FileAccess::Platform_SkipUncompressedData(int iSlot, unsigned int uSize)
{
    using namespace Tolva_Apple_FileAccess_Hooks_Local;
    if (!ValidSlot(iSlot))
        return false;
    // A skip past the end of the file fails rather than seeking beyond it,
    // so a chunk whose size runs past the end is seen as damaged.
    if (uSize > g_auBytesLeftInReadBuffer[iSlot] &&
        uSize - g_auBytesLeftInReadBuffer[iSlot] > g_auBytesLeftInFile[iSlot])
        return false;
    unsigned int uRemaining = uSize - TakeBuffered(iSlot, nullptr, uSize);
    if (!uRemaining)
        return true;
    if (uRemaining >= kuReadBufferSize)
    {
        unsigned int uWhole = uRemaining - uRemaining % kuReadBufferSize;
        if (!Tolva_Apple_FileAccess::Seek(g_aiAppleFileHandles[iSlot], uWhole, TOLVA_APPLE_SEEK_CURRENT))
            return false;
        g_auBytesLeftInFile[iSlot] -= uWhole;
        uRemaining -= uWhole;
        if (!uRemaining)
            return true;
    }
    if (!Refill(iSlot))
        return false;
    TakeBuffered(iSlot, nullptr, uRemaining);
    return true;
}

unsigned int Tolva_FileAccess::Platform_GetFileSize(int iSlot)
{
    using namespace Tolva_Apple_FileAccess_Hooks_Local;
    return ValidSlot(iSlot) ? Tolva_Apple_FileAccess::GetFileSize(g_aiAppleFileHandles[iSlot]) : 0;
}

unsigned int Tolva_FileAccess::Platform_GetFileSize(char const* szName)
{
    return Tolva_Apple_FileAccess::GetFileSize(szName);
}

bool Tolva_FileAccess::Platform_FileExists(char const* szName)
{
    return Tolva_Apple_FileAccess::FileExists(szName, TOLVA_APPLE_OPEN_READ, false);
}

void Tolva_FileAccess::Platform_FindFiles(char const* szFolder, char const* szExtension,
                                          void (*pfnCallback)(char const*), bool bRecurse, bool bSkip)
{
    Tolva_Apple_FileAccess::FindFiles(szFolder, szExtension, pfnCallback, bRecurse, bSkip);
}

void Tolva_FileAccess::Platform_GetArtPrefix(char* szOut) { Tolva_Apple_FileAccess::GetArtPrefix(szOut); }

bool Tolva_FileAccess::Platform_DiscExists() { return false; }

// No platform-side in-memory or asynchronous files on this platform.
bool Tolva_FileAccess::Platform_OpenFromMemory(int, void const*, unsigned int) { return false; }
bool Tolva_FileAccess::Platform_LoadAsynchronous(int, char const*) { return false; }
int Tolva_FileAccess::Platform_GetAsynchronousLoadingStatus(int) { return 0; }
