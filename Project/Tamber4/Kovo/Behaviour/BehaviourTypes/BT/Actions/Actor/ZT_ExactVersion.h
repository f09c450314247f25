#pragma once
// ZT_ExactVersion: the version word of a record read by a reader that takes
// only one version: false when the record is cut short; rbKnown false (a
// console line naming szWhat) for another version, after which nothing more
// is read.
//
// Threads: the thread that reads the record.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

inline bool ZT_ReadExactVersion(Tolva_Chunk_Stream& rxStream, unsigned int uWanted, char const* szWhat, bool& rbKnown)
{
    unsigned int uVersion = 0;
    if (!Tolva_RecordReader(rxStream).Read(uVersion))
        return false;
    rbKnown = uVersion == uWanted;
    if (!rbKnown)
        Tolva_CommandConsole::Printf("%s: version %u is not read\n", szWhat, uVersion);
    return true;
}
