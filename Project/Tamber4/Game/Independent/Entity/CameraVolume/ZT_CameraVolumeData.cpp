/*
 * Reads, writes and resets the camera data record, turning older layouts into the current one
 * while loading. A read fills a default-constructed local object step by step and copies it over
 * the target only after the whole record has passed, so a half-read record is never kept. Reading
 * and writing must agree on field order, since the fields carry no tags. Writing uses the newest
 * version and sub-versions, so an old record changes form once it is loaded and saved.
 */
#include "Project/Tamber4/Game/Independent/Entity/CameraVolume/ZT_CameraVolumeData.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_CameraVolumeData_Local
{
namespace
{
// The shared settings' defaults, then the fixed-angle settings'.
struct SharedSettings
{
    int iKind;
    unsigned int uFlags;
    float fFirstValue;
    float fSecondAngle;
    unsigned int uTargetGuid;
    int iInterpolateFromCount;
};
// Initialised by position, so the values must stay in the order of the struct's members.
constexpr SharedSettings g_xShared_Default = {ZT_CameraVolumeData::KIND_FIXED_ANGLE, 0u, 1.0f, 1.0471976f, ZT_CameraVolumeData::kuNoGuid, 0};
constexpr float g_xFixedAngle_Default[3] = {0.0f, 0.5235988f, 6.0f};
// Replaces the first value of a version 1 record, which is still read to keep the stream position
// right.
constexpr float kfOldFirstValue = 2.0f;
// 1073741823 entries take 4294967292 bytes, which still fits 32 bits; one entry more would wrap to
// 0 bytes.
constexpr unsigned int kuMaxCountForSkip = 0xFFFFFFFFu / 4;

bool ReadFloats(Tolva_RecordReader& rxIn, float* pfOut, unsigned int uCount)
{
    for (unsigned int u = 0; u < uCount; ++u)
        if (!rxIn.Read(pfOut[u]))
            return false;
    return true;
}

void WriteFloats(Tolva_Chunk_Stream& rxOut, float const* pfIn, unsigned int uCount)
{
    for (unsigned int u = 0; u < uCount; ++u)
        rxOut << pfIn[u];
}

// Returns false so that callers can write "read || Refuse(...)": the message is printed only when
// the read fails, and the whole expression is then false.
bool Refuse(char const* szWhy, unsigned int uValue)
{
    Tolva_CommandConsole::Printf("Camera volume data: %s %u", szWhy, uValue);
    return false;
}
} // namespace
} // namespace ZT_CameraVolumeData_Local

void ZT_CameraVolumeData::Reset()
{
    using namespace ZT_CameraVolumeData_Local;
    iKind = g_xShared_Default.iKind;
    uFlags = g_xShared_Default.uFlags;
    fFirstValue = g_xShared_Default.fFirstValue;
    fSecondAngle = g_xShared_Default.fSecondAngle;
    uTargetGuid = g_xShared_Default.uTargetGuid;
    iInterpolateFromCount = g_xShared_Default.iInterpolateFromCount;
    for (unsigned int u = 0; u < 3; ++u)
    {
        afFixedAngle[u] = g_xFixedAngle_Default[u];
        afPoint[u] = 0.0f;
        for (float(&rafPoint)[3] : aafPoints)
            rafPoint[u] = 0.0f;
    }
    afValues[0] = 2.0f;
    afValues[1] = 0.0f;
    for (unsigned int& ruGuid : auInterpolateFrom)
        ruGuid = kuNoGuid;
}

// Needs iKind to be read already, as it selects the layout. Fields may be partly filled on
// failure, which is harmless to the caller's target because it runs on the local copy.
bool ZT_CameraVolumeData::ReadKindGroup(Tolva_RecordReader& rxIn)
{
    using namespace ZT_CameraVolumeData_Local;
    unsigned int uSubVersion = 0;
    if (!rxIn.Read(uSubVersion))
        return Refuse("cut short before the sub-version of kind", static_cast<unsigned int>(iKind));
    bool bRead = false;
    if (iKind == KIND_POINTS_2 || iKind == KIND_POINTS_3)
    {
        if (uSubVersion > 2)
            return Refuse("unknown sub-version", uSubVersion);
        // Covers all four points of three floats as one run of 12.
        bRead = ReadFloats(rxIn, &aafPoints[0][0], 12);
        // The sub-version doubles as the number of values stored after the points: 0 reads none, 1
        // reads only afValues[0], 2 reads both. Values not stored get 2 and 0.
        if (bRead && uSubVersion == 0)
            afValues[0] = 2.0f;
        else if (bRead)
            bRead = ReadFloats(rxIn, afValues, uSubVersion);
        if (bRead && uSubVersion == 1)
            afValues[1] = 0.0f;
    }
    else if (iKind == KIND_POINT || iKind == KIND_FIXED_ANGLE)
    {
        if (uSubVersion != 0)
            return Refuse("unknown sub-version", uSubVersion);
        bRead = ReadFloats(rxIn, iKind == KIND_POINT ? afPoint : afFixedAngle, 3);
    }
    else
        return Refuse("unknown camera kind", static_cast<unsigned int>(iKind));
    return bRead || Refuse("cut short in the group of kind", static_cast<unsigned int>(iKind));
}

bool ZT_CameraVolumeData::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace ZT_CameraVolumeData_Local;
    // Starts from the defaults, so settings belonging to other kinds hold defined values after the
    // copy.
    ZT_CameraVolumeData xRead;
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    bool bRead = xIn.Read(uVersion) || Refuse("cut short before the version", 0);
    if (bRead && uVersion != 1 && uVersion != 2)
        bRead = Refuse("unknown version", uVersion);
    if (bRead && !(xIn.Read(xRead.iKind) && xIn.Read(xRead.uFlags) && xIn.Read(xRead.fFirstValue) && xIn.Read(xRead.fSecondAngle) &&
                   xIn.Read(xRead.uTargetGuid)))
        bRead = Refuse("cut short in the shared settings, version", uVersion);
    if (bRead && uVersion == 1)
    {
        xRead.fFirstValue = kfOldFirstValue;
        xRead.iInterpolateFromCount = 0;
    }
    else if (bRead)
    {
        int iCount = 0;
        // Each entry is 4 bytes: a count whose bytes overflow a word cannot fit any stream.
        if (!xIn.Read(iCount) || iCount < 0 || static_cast<unsigned int>(iCount) > kuMaxCountForSkip ||
            !xIn.HasRoomFor(static_cast<unsigned int>(iCount), 4))
            bRead = Refuse("interpolate-from count missing, negative or past the record's end:", static_cast<unsigned int>(iCount));
        unsigned int const uCount = bRead ? static_cast<unsigned int>(iCount) : 0;
        // With a count of 6, four guids are read and (6 - 4) * 4 = 8 bytes are skipped, which
        // brings the stream to the kind group.
        unsigned int const uKept = uCount < kuMaxInterpolateFrom ? uCount : kuMaxInterpolateFrom;
        for (unsigned int u = 0; bRead && u < uKept; ++u)
            bRead = xIn.Read(xRead.auInterpolateFrom[u]) || Refuse("cut short in the interpolate-from list at", u);
        if (bRead && uCount > uKept)
            bRead = xIn.Skip((uCount - uKept) * 4) || Refuse("cut short in the interpolate-from list after", uKept);
        // Stores the kept number, not the one in the record, so loops over the list stay inside
        // the array.
        xRead.iInterpolateFromCount = static_cast<int>(uKept);
    }
    // The group directly follows the list, so it is read only if everything before it was
    // accepted.
    bRead = bRead && xRead.ReadKindGroup(xIn);
    if (!bRead)
    {
        // A refused record also discards whatever this object held before the call.
        Reset();
        return false;
    }
    // Kinds 2 and 3 share one group layout, so converting after the group is read is enough. Kind
    // 2 with flags 0x11 becomes kind 3 with flags 0x01; other kinds only lose the flag.
    if (xRead.uFlags & kuFlagConvertKind2)
    {
        if (xRead.iKind == KIND_POINTS_2)
            xRead.iKind = KIND_POINTS_3;
        xRead.uFlags &= ~kuFlagConvertKind2;
    }
    *this = xRead;
    return true;
}

void ZT_CameraVolumeData::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    using namespace ZT_CameraVolumeData_Local;
    rxStream << kuRecordVersion << iKind << uFlags << fFirstValue << fSecondAngle << uTargetGuid << iInterpolateFromCount;
    for (int i = 0; i < iInterpolateFromCount && i < static_cast<int>(kuMaxInterpolateFrom); ++i)
        rxStream << auInterpolateFrom[i];
    switch (iKind)
    {
    case KIND_FIXED_ANGLE:
        rxStream << 0u;
        WriteFloats(rxStream, afFixedAngle, 3);
        break;
    case KIND_POINT:
        rxStream << 0u;
        WriteFloats(rxStream, afPoint, 3);
        break;
    case KIND_POINTS_2:
    case KIND_POINTS_3:
        // Sub-version 2 announces both values, so the two floats after the points must be written
        // with it.
        rxStream << 2u;
        WriteFloats(rxStream, &aafPoints[0][0], 12);
        WriteFloats(rxStream, afValues, 2);
        break;
    default:
        break;
    }
}

bool ZT_CameraVolumeData::SkipStream(Tolva_Chunk_Stream& rxStream)
{
    // Goes through the full read, so a dropped record meets the same checks as a kept one.
    ZT_CameraVolumeData xDropped;
    return xDropped.ReadFromChunkStream(rxStream);
}

bool ZT_CameraVolumeData::ShouldInterpolateFrom(unsigned int uVolumeGuid) const
{
    // Stops at the count, so the 999 that fills unused entries does not match a query for 999.
    for (int i = 0; i < iInterpolateFromCount && i < static_cast<int>(kuMaxInterpolateFrom); ++i)
        if (auInterpolateFrom[i] == uVolumeGuid)
            return true;
    return false;
}
