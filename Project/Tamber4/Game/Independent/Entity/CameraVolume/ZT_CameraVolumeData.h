#pragma once
// ZT_CameraVolumeData: the camera description a camera volume carries in
// level and save records: a camera kind (0 fixed angle, 1 one point, 2 and
// 3 four points and two values), flags, two shared values, a target guid and
// up to four guids of camera volumes a camera coming from them blends from.
//
// Record (32-bit fields): u32 version (2 written); kind (i32), flags (u32),
// first value, second angle (floats), target guid (u32); from version 2 the
// interpolate-from count (i32) and that many guids (u32); then by kind a
// sub-version (u32) and its group: kind 0 sub-version 0 the fixed-angle
// settings (3 floats); kind 1 sub-version 0 the point (3 floats); kinds 2 and
// 3 sub-version 0 the four points (first value 2), 1 the points and the
// first value, 2 the points and both values (2 written). Version 1 has no
// list and a first value of 2. Flags bit 4 on load turns kind 2 into kind 3
// and is cleared.
//
// Only the first four list entries are kept (the count capped at 4); the
// rest are skipped. A negative count, a count past the bytes left, an
// unknown version, kind or sub-version, or a cut record is refused with a
// console line and leaves the defaults.
//
// Threads: main thread.
class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class ZT_CameraVolumeData
{
public:
    static constexpr unsigned int kuRecordVersion = 2;
    static constexpr unsigned int kuMaxInterpolateFrom = 4;
    static constexpr unsigned int kuNoGuid = 999;
    static constexpr unsigned int kuFlagConvertKind2 = 1u << 4;

    enum Kind : int
    {
        KIND_FIXED_ANGLE = 0,
        KIND_POINT = 1,
        KIND_POINTS_2 = 2,
        KIND_POINTS_3 = 3,
    };

    ZT_CameraVolumeData() { Reset(); }
    virtual ~ZT_CameraVolumeData() = default;

    void Reset();
    // False (a console line, the defaults kept) for a refused record.
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);
    virtual void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    // Reads one record into a default object and drops it.
    static bool SkipStream(Tolva_Chunk_Stream& rxStream);

    // Whether the guid is among the first count entries of the list.
    bool ShouldInterpolateFrom(unsigned int uVolumeGuid) const;

    int iKind;
    unsigned int uFlags;
    float fFirstValue;
    float fSecondAngle;
    unsigned int uTargetGuid;
    int iInterpolateFromCount;
    float afFixedAngle[3];
    float afPoint[3];
    float aafPoints[4][3];
    float afValues[2];
    unsigned int auInterpolateFrom[kuMaxInterpolateFrom];

private:
    bool ReadKindGroup(Tolva_RecordReader& rxIn);
};
