#pragma once
// Reads a record as a checkpoint restore does (bRestore: the loading-from-
// buffer flag set, main thread, no post-load step after) or as a level's
// load does (flag clear), the flag clear again after.
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"

template <class Read>
bool Tolva_ReadAsRestoreOrLoad(bool bRestore, Read&& fnRead)
{
    Tolva_LoadAndSave::s_bLoadingFromBuffer = bRestore;
    bool const bRead = fnRead();
    Tolva_LoadAndSave::s_bLoadingFromBuffer = false;
    return bRead;
}
