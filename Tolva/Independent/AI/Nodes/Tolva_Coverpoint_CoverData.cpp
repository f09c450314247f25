/*
 * Keeps a grid of byte pairs for each emerge point, split by compass direction into slices and by
 * elevation into segments, and looks up the pair that lies in a given direction. Set and Read
 * replace the grid only when its byte count matches the three dimensions exactly, and Lookup
 * relies on that match to index the cells without a further check. Write stores the grid in the
 * order Read expects, but not the number of emerge points, which Read's caller must supply.
 */
#include "Tolva/Independent/AI/Nodes/Tolva_Coverpoint_CoverData.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cmath>

namespace Tolva_Coverpoint_CoverData_Local
{
namespace
{
constexpr float kfPi = 3.14159265358979f;

// The match is exact: 2 emerge points, 8 slices and 4 segments need 64 cells of kuBytesPerCell
// bytes, no more and no fewer. Zero emerge points fit only zero bytes.
bool CountsFit(unsigned int uNumEmergePoints, unsigned int uNumSlices, unsigned int uNumSegments, unsigned int uNumBytes)
{
    if (uNumSlices < 1 || uNumSlices > Tolva_Coverpoint_CoverData::kuMaxSlices || uNumSegments < 1 ||
        uNumSegments > Tolva_Coverpoint_CoverData::kuMaxSegments)
        return false;
    // Emerge points are few (the flag word holds at most 3), so the product
    // stays far below 32 bits for any count a caller passes.
    unsigned long long const ullCells = static_cast<unsigned long long>(uNumEmergePoints) * uNumSlices * uNumSegments;
    return ullCells * Tolva_Coverpoint_CoverData::kuBytesPerCell == uNumBytes;
}
} // namespace
} // namespace Tolva_Coverpoint_CoverData_Local

bool Tolva_Coverpoint_CoverData::Set(unsigned int uNumEmergePoints, unsigned int uNumSlices, unsigned int uNumSegments,
                                     unsigned char const* pucCells, unsigned int uNumBytes)
{
    using namespace Tolva_Coverpoint_CoverData_Local;
    // A null pointer is accepted with zero bytes. A refused call leaves the old grid in place.
    if (!CountsFit(uNumEmergePoints, uNumSlices, uNumSegments, uNumBytes) || (uNumBytes && !pucCells))
        return false;
    m_xCells.assign(pucCells, pucCells + uNumBytes);
    m_uNumEmergePoints = uNumEmergePoints;
    m_uNumSlices = uNumSlices;
    m_uNumSegments = uNumSegments;
    return true;
}

void Tolva_Coverpoint_CoverData::Clear()
{
    m_xCells.clear();
    m_uNumEmergePoints = m_uNumSlices = m_uNumSegments = 0;
}

// The direction need not be normalised, since only angles are used. On false the outputs are left
// unset.
bool Tolva_Coverpoint_CoverData::GetCellOf(Tolva_Vector_3 const& xDirection, unsigned int& ruSlice, unsigned int& ruSegment) const
{
    using namespace Tolva_Coverpoint_CoverData_Local;
    if (IsEmpty() || !Tolva_IsFinite(xDirection))
        return false;
    float const fHorizontal = std::sqrt(xDirection.x * xDirection.x + xDirection.z * xDirection.z);
    if (fHorizontal == 0.0f && xDirection.y == 0.0f)
        return false;
    // Slice 0 is centred on +x: half a slice is added before flooring.
    float const fTurn = std::atan2(xDirection.z, xDirection.x) * (static_cast<float>(m_uNumSlices) / (2.0f * kfPi)) + 0.5f;
    int const iSlices = static_cast<int>(m_uNumSlices);
    // The remainder keeps the sign, so negative turns are wrapped: with 8 slices, -z gives -2 +
    // 0.5, floored to -2, which becomes slice 6.
    int const iSlice = static_cast<int>(std::floor(fTurn)) % iSlices;
    ruSlice = static_cast<unsigned int>(iSlice < 0 ? iSlice + iSlices : iSlice);
    // Segments rise from straight down to straight up: of 4, a level direction falls in segment 2.
    // Straight up works out as 4, one past the end, hence the clamp to 3 below.
    float const fRise = (std::atan2(xDirection.y, fHorizontal) + 0.5f * kfPi) * (static_cast<float>(m_uNumSegments) / kfPi);
    int const iSegment = static_cast<int>(std::floor(fRise));
    ruSegment = iSegment < 0 ? 0u : (static_cast<unsigned int>(iSegment) >= m_uNumSegments ? m_uNumSegments - 1 : static_cast<unsigned int>(iSegment));
    return true;
}

void Tolva_Coverpoint_CoverData::Lookup(unsigned int uEmergePoint, Tolva_Vector_3 const& xDirection, unsigned char& rucA,
                                        unsigned char& rucB) const
{
    rucA = rucB = 0;
    unsigned int uSlice = 0, uSegment = 0;
    if (uEmergePoint >= m_uNumEmergePoints || !GetCellOf(xDirection, uSlice, uSegment))
        return;
    // Segments vary fastest, then slices, then emerge points: with 8 slices and 4 segments, point
    // 1, slice 6, segment 2 is cell (8 + 6) * 4 + 2 = 58.
    unsigned int const uCell = (uEmergePoint * m_uNumSlices + uSlice) * m_uNumSegments + uSegment;
    rucA = m_xCells[uCell * kuBytesPerCell];
    rucB = m_xCells[uCell * kuBytesPerCell + 1];
}

bool Tolva_Coverpoint_CoverData::Read(Tolva_RecordReader& rxIn, unsigned int uNumEmergePoints, char const*& rszReason)
{
    using namespace Tolva_Coverpoint_CoverData_Local;
    unsigned int uVersion = 0, uNumSlices = 0, uNumSegments = 0, uNumBytes = 0;
    if (!rxIn.Read(uVersion) || !rxIn.Read(uNumSlices) || !rxIn.Read(uNumSegments) || !rxIn.Read(uNumBytes))
    {
        rszReason = "cut short in its header";
        return false;
    }
    if (uVersion > kuVersion)
    {
        rszReason = "of a version not known";
        return false;
    }
    // Tested before the vector is sized, so a damaged byte count cannot ask for more memory than
    // the record could fill.
    if (!rxIn.HasRoomFor(uNumBytes, 1))
    {
        rszReason = "runs past the record";
        return false;
    }
    if (!CountsFit(uNumEmergePoints, uNumSlices, uNumSegments, uNumBytes))
    {
        rszReason = "counts do not fit its emerge points";
        return false;
    }
    std::vector<unsigned char> xCells(uNumBytes);
    if (uNumBytes && !rxIn.ReadBytes(xCells.data(), uNumBytes))
    {
        rszReason = "runs past the record";
        return false;
    }
    // Members change only from here on, so a failed read keeps the old grid and sets rszReason.
    m_xCells.swap(xCells);
    m_uNumEmergePoints = uNumEmergePoints;
    m_uNumSlices = uNumSlices;
    m_uNumSegments = uNumSegments;
    return true;
}

void Tolva_Coverpoint_CoverData::Write(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuVersion << m_uNumSlices << m_uNumSegments << static_cast<unsigned int>(m_xCells.size());
    if (!m_xCells.empty())
        rxStream.Write(static_cast<unsigned int>(m_xCells.size()), m_xCells.data());
}
