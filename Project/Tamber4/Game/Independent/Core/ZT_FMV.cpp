/*
 * Reads a file's bytes into a caller's buffer on one thread and tells another through a semaphore
 * that the job has ended.
 */
#include "Project/Tamber4/Game/Independent/Core/ZT_FMV.h"

#include "Tolva/Independent/Core/Threads/Tolva_Semaphore.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"

namespace ZT_FMV_Local
{
namespace
{
Tolva_Semaphore& FMVLoaded()
{
    // Built on first use by whichever thread arrives first; the language runs this initialisation
    // only once.
    static Tolva_Semaphore s_xFMVLoaded("FMVLoaded", 0, 1);
    return s_xFMVLoaded;
}
} // namespace
} // namespace ZT_FMV_Local

int ZT_FMV::ThreadFunc_LoadFMV(Job* pxJob)
{
    if (!pxJob)
        return 0;
    if (pxJob->iFile != -1)
    {
        pxJob->bRead = pxJob->pucBuffer &&
                       Tolva_FileAccess::ReadData(pxJob->iFile, pxJob->pucBuffer + pxJob->uOffset,
                                                  static_cast<int>(pxJob->uBytes));
        Tolva_FileAccess::Close(pxJob->iFile);
        pxJob->iFile = -1;
    }
    // Signalled last, and after a failed read or with no file too: it means finished, while bRead
    // tells whether the bytes arrived.
    ZT_FMV_Local::FMVLoaded().Platform_Signal();
    return pxJob->bRead ? 1 : 0;
}

bool ZT_FMV::TryTakeLoaded()
{
    return ZT_FMV_Local::FMVLoaded().Platform_TryWait();
}
