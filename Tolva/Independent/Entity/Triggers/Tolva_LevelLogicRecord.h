#pragma once
// Record fields that the level-logic entities share: their own version word
// (a negative one is refused), list counts that must fit in the bytes left,
// and the extra-length field that lets newer records carry trailing bytes
// an older reader skips. Each answers false with a console line naming the
// record when the record cannot be used. Also the copy that replaces an
// owned list.
//
// Threads: the thread that reads the record.
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>
#include <memory>
#include <new>

namespace Tolva_LevelLogicRecord
{
inline bool ReadVersion(Tolva_RecordReader& rxIn, int& riVersion, char const* szRecord)
{
    if (!rxIn.Read(riVersion))
    {
        Tolva_CommandConsole::Printf("%s record: cut short before its version", szRecord);
        return false;
    }
    if (riVersion < 0)
    {
        Tolva_CommandConsole::Printf("%s record: version %d is not a version; refused", szRecord, riVersion);
        return false;
    }
    return true;
}

// The count, when uCount entries of uBytesEach bytes can still follow.
inline bool ReadCount(Tolva_RecordReader& rxIn, unsigned int& ruCount, unsigned int uBytesEach, char const* szRecord)
{
    if (!rxIn.Read(ruCount))
    {
        Tolva_CommandConsole::Printf("%s record: cut short before its count", szRecord);
        return false;
    }
    if (!rxIn.HasRoomFor(ruCount, uBytesEach))
    {
        Tolva_CommandConsole::Printf("%s record: %u entries cannot fit in what is left; refused", szRecord, ruCount);
        return false;
    }
    return true;
}

inline bool SkipExtra(Tolva_RecordReader& rxIn, char const* szRecord)
{
    int iExtra = 0;
    if (!rxIn.Read(iExtra) || iExtra < 0 || !rxIn.Skip(static_cast<unsigned int>(iExtra)))
    {
        Tolva_CommandConsole::Printf("%s record: its extra bytes are damaged or cut short; refused", szRecord);
        return false;
    }
    return true;
}

// A stored time that a timer can count with (not NaN, not infinite).
inline bool CheckTime(float fSeconds, char const* szRecord)
{
    if (std::isfinite(fSeconds))
        return true;
    Tolva_CommandConsole::Printf("%s record: a stored time is not a number; refused", szRecord);
    return false;
}

// Replaces the list with a copy of uCount items (none when there is no
// memory for them).
template <class T>
void CopyList(std::unique_ptr<T[]>& rpxList, unsigned int& ruCount, unsigned int uCount, T const* pxItems)
{
    std::unique_ptr<T[]> pxCopy(uCount ? new (std::nothrow) T[uCount] : nullptr);
    if (!pxCopy)
        uCount = 0;
    for (unsigned int u = 0; u < uCount; ++u)
        pxCopy[u] = pxItems[u];
    rpxList = std::move(pxCopy);
    ruCount = uCount;
}

inline bool CutShort(char const* szRecord, int iVersion)
{
    Tolva_CommandConsole::Printf("%s record (version %d): cut short", szRecord, iVersion);
    return false;
}
} // namespace Tolva_LevelLogicRecord
