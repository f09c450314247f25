#pragma once
// Tolva_Coverpoint_CoverData: a cover point's per-direction emerge test data,
// precomputed by the level's builder. For each emerge point a table of cells,
// one per slice and segment of the directions around it, each holding two
// bytes: a, the cell's minimum clear range, and b, its clear range, both in
// whole metres as the builder measured them (the emerge choice reads b).
//
// Slices divide the horizontal turn: slice s of N is centred on s x 360 / N
// degrees from +x towards +z (slice 0 is centred on +x) and reaches half a
// slice to either side. Segments divide the elevation: segment g of M covers
// the directions whose angle to the horizontal plane lies in
// [-90 + 180 g / M, -90 + 180 (g + 1) / M) degrees, measured towards +y
// (segment 0 holds the directions towards -y, which is up in a level; the
// last segment also holds +y itself). A direction needs no unit length; one
// of no length or with a part that is not finite names no cell.
//
// Stored form (after the cover point's emerge points, when flag bit 3 is
// set), little-endian:
//   u32 version (0)
//   u32 slice count    [1, 64]
//   u32 segment count  [1, 16]
//   u32 byte count     = emerge points x slices x segments x 2
//   the cells: emerge point by emerge point, within it slice by slice,
//   within a slice segment by segment, two bytes (a, b) each; the cell of
//   (e, s, g) starts at ((e x slices + s) x segments + g) x 2.
// Read refuses an unknown version, counts outside their limits, a byte count
// that is not the one the counts give or that runs past the record, and
// changes nothing then.
//
// Threads: whoever owns the cover point (the main thread; AI workers read).
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <vector>

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class Tolva_Coverpoint_CoverData
{
public:
    static constexpr unsigned int kuVersion = 0;
    static constexpr unsigned int kuMaxSlices = 64;
    static constexpr unsigned int kuMaxSegments = 16;
    static constexpr unsigned int kuBytesPerCell = 2;

    // Takes a table for that many emerge points (the cells as stored);
    // false, nothing changed, for counts outside their limits or a byte
    // count that does not fit them.
    bool Set(unsigned int uNumEmergePoints, unsigned int uNumSlices, unsigned int uNumSegments, unsigned char const* pucCells,
             unsigned int uNumBytes);
    void Clear();
    bool IsEmpty() const { return m_uNumSlices == 0; }

    unsigned int GetNumEmergePoints() const { return m_uNumEmergePoints; }
    unsigned int GetNumSlices() const { return m_uNumSlices; }
    unsigned int GetNumSegments() const { return m_uNumSegments; }
    // The slice and segment of a direction; false when it names no cell
    // (no table, no length, not finite).
    bool GetCellOf(Tolva_Vector_3 const& xDirection, unsigned int& ruSlice, unsigned int& ruSegment) const;
    // The two bytes of an emerge point's cell for the direction; both 0
    // outside the table.
    void Lookup(unsigned int uEmergePoint, Tolva_Vector_3 const& xDirection, unsigned char& rucA, unsigned char& rucB) const;

    // Reads the stored form for that many emerge points. On a refusal the
    // reason (for the owner's console line) is set and nothing changes.
    bool Read(Tolva_RecordReader& rxIn, unsigned int uNumEmergePoints, char const*& rszReason);
    void Write(Tolva_Chunk_Stream& rxStream) const;

private:
    std::vector<unsigned char> m_xCells;
    unsigned int m_uNumEmergePoints = 0;
    unsigned int m_uNumSlices = 0;
    unsigned int m_uNumSegments = 0;
};
