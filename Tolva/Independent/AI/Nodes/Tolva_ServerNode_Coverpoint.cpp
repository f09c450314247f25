/*
 * Keeps cover points: which way they give cover, where an actor can emerge, and the optional test
 * data for those emerge points. The flag word ties this together, since its count bits say how
 * many emerge points are valid and bit 3 says whether test data is held. Every change to the count
 * therefore ends by dropping data made for another count. Emerge points have to be set before
 * their test data, and reading a record follows the same order. All instances share the character
 * heights, the list and the k-d tree.
 */
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"

#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

float Tolva_ServerNode_Coverpoint::s_fHighCoverCharacterHeight = Tolva_ServerNode_Coverpoint::kfDefaultHighCoverHeight;
float Tolva_ServerNode_Coverpoint::s_fLowCoverCharacterHeight = Tolva_ServerNode_Coverpoint::kfDefaultLowCoverHeight;
float Tolva_ServerNode_Coverpoint::s_fLowCoverEmergeHeight = Tolva_ServerNode_Coverpoint::kfDefaultLowCoverEmergeHeight;

void Tolva_ServerNode_Coverpoint::SetCoverCharacterHeights(float fHigh, float fLow, float fLowEmerge)
{
    s_fHighCoverCharacterHeight = fHigh;
    s_fLowCoverCharacterHeight = fLow;
    s_fLowCoverEmergeHeight = fLowEmerge;
}
Tolva_EntityHashTable<Tolva_ServerNode_Coverpoint> Tolva_ServerNode_Coverpoint::s_xValidCoverpointList(32);
Tolva_KDTree Tolva_ServerNode_Coverpoint::s_xCoverNodeKDTree;

namespace Tolva_ServerNode_Coverpoint_Local
{
namespace
{
Tolva_Entity_Server* Create(unsigned int uGuid)
{
    return new Tolva_ServerNode_Coverpoint(Tolva_ServerNode_Coverpoint::kusClassID, uGuid);
}

} // namespace
} // namespace Tolva_ServerNode_Coverpoint_Local

Tolva_ServerNode_Coverpoint::Tolva_ServerNode_Coverpoint(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerNode_OrientedNode(usClassID, uGuid)
{
    // The base constructors have already put it in the general node list; this second list holds
    // cover points alone.
    s_xValidCoverpointList.AddEntity(this);
}

Tolva_ServerNode_Coverpoint::~Tolva_ServerNode_Coverpoint()
{
    s_xValidCoverpointList.InternalErase(GetGuid(), this);
}

void Tolva_ServerNode_Coverpoint::RegisterClass()
{
    Tolva_EntityClass_Registry::RegisterEntityClass_Server(kusClassID, kszClassName, &Tolva_ServerNode_Coverpoint_Local::Create, nullptr);
}

void Tolva_ServerNode_Coverpoint::SetFlags(unsigned int uFlags)
{
    // Emerge points past the stored ones read as zero, so a larger count
    // never exposes stale points.
    unsigned int const uOld = GetNumEmergePoints();
    // Bit 3 comes from the current word and the other bits from the caller. With 0xFFFF000A held
    // and 0xFFFF0003 asked for, the result is 0xFFFF000B: low cover, still one emerge point, data
    // still present.
    m_uFlags = (uFlags & ~kuFlagEmergeTestData) | (m_uFlags & kuFlagEmergeTestData);
    // Lowering the count leaves the old values in the arrays, so raising it has to zero the slots
    // that come back into use. Going from 1 to 3 zeroes slots 1 and 2.
    for (unsigned int u = uOld; u < GetNumEmergePoints(); ++u)
        m_axEmergePositions[u] = m_axEmergeOrientations[u] = Tolva_Vector_3();
    // Runs after the new word is stored, because it compares the data with the count found there.
    DropCoverDataOfOtherEmergePoints();
}

void Tolva_ServerNode_Coverpoint::DropCoverDataOfOtherEmergePoints()
{
    // Test data made for another number of emerge points would be written
    // with a size its reader refuses; it goes, and bit 3 with it.
    if (!m_xCoverData.IsEmpty() && m_xCoverData.GetNumEmergePoints() != GetNumEmergePoints())
        ClearCoverData();
}

bool Tolva_ServerNode_Coverpoint::SetCoverData(unsigned int uNumSlices, unsigned int uNumSegments, unsigned char const* pucCells,
                                               unsigned int uNumBytes)
{
    // The table is sized for the emerge points held now, so a later change of their count discards
    // it.
    if (!m_xCoverData.Set(GetNumEmergePoints(), uNumSlices, uNumSegments, pucCells, uNumBytes))
        return false;
    m_uFlags |= kuFlagEmergeTestData;
    return true;
}

void Tolva_ServerNode_Coverpoint::ClearCoverData()
{
    m_xCoverData.Clear();
    m_uFlags &= ~kuFlagEmergeTestData;
}

bool Tolva_ServerNode_Coverpoint::ProvidesCoverFrom(Tolva_Vector_3 const& xPosition, bool /*bDirectionOnly*/) const
{
    // An infinite coordinate could otherwise pass the comparison with zero below.
    if (!Tolva_IsFinite(xPosition))
        return false;
    Tolva_Matrix_3x3 xMatrix;
    GetOrientation(xMatrix);
    // Elements 2 and 8 of the matrix are the x and z parts of the facing axis, and the test is
    // their dot product with this offset, so height plays no part. Facing +z from the origin, a
    // threat at (5, 0, 2) gives 2 and is covered against; one at (5, 0, 0), exactly to the side,
    // gives 0 and is not.
    Tolva_Vector_3 const xToThreat = xPosition - GetPosition();
    // Horizontal: the cover stands between the actor and a threat in front.
    return xMatrix.m[2] * xToThreat.x + xMatrix.m[8] * xToThreat.z > 0.0f;
}

bool Tolva_ServerNode_Coverpoint::ProvidesCoverFromAndCanSeePosition(Tolva_Vector_3 const& xPosition) const
{
    // High cover without emerge points fails here even when it covers against the position.
    // ProvidesCoverFrom is virtual, so a derived class's override changes this answer as well.
    return ProvidesCoverFrom(xPosition, false) && (IsLowCover() || GetNumEmergePoints() > 0);
}

Tolva_Vector_3 Tolva_ServerNode_Coverpoint::GetEmergePointPosition(unsigned int uIndex) const
{
    return uIndex < GetNumEmergePoints() ? m_axEmergePositions[uIndex] : Tolva_Vector_3();
}

Tolva_Vector_3 Tolva_ServerNode_Coverpoint::GetEmergePointOrientation(unsigned int uIndex) const
{
    return uIndex < GetNumEmergePoints() ? m_axEmergeOrientations[uIndex] : Tolva_Vector_3();
}

bool Tolva_ServerNode_Coverpoint::SetEmergePoints(Tolva_Vector_3 const* pxPositions, Tolva_Vector_3 const* pxOrientations,
                                                  unsigned int uCount)
{
    using namespace Tolva_ServerNode_Coverpoint_Local;
    // A count of 0 is accepted with null arrays and removes all emerge points.
    if (uCount > kuMaxEmergePoints || (uCount && (!pxPositions || !pxOrientations)))
        return false;
    // All values are checked before the first is stored, so a refusal leaves no mixture of old and
    // new points.
    for (unsigned int u = 0; u < uCount; ++u)
        if (!Tolva_IsFinite(pxPositions[u]) || !Tolva_IsFinite(pxOrientations[u]))
            return false;
    // Runs over all three slots, not just the given ones, so that unused slots hold zero.
    for (unsigned int u = 0; u < kuMaxEmergePoints; ++u)
    {
        m_axEmergePositions[u] = u < uCount ? pxPositions[u] : Tolva_Vector_3();
        m_axEmergeOrientations[u] = u < uCount ? pxOrientations[u] : Tolva_Vector_3();
    }
    // Two points store 0x4 in the count bits; the largest count, 3, gives 0x6 and just fills the
    // mask. The cover height, bit 3 and the waypoint index stay as they were.
    m_uFlags = (m_uFlags & ~kuFlagEmergeCountMask) | (uCount << kuFlagEmergeCountShift);
    DropCoverDataOfOtherEmergePoints();
    return true;
}

void Tolva_ServerNode_Coverpoint::EmergePointTestFunction(unsigned int uIndex, Tolva_Vector_3 const& xDirection, unsigned char& rucA,
                                                          unsigned char& rucB) const
{
    // Zeroed first, so that the outputs are set even when no look-up takes place.
    rucA = rucB = 0;
    if ((m_uFlags & kuFlagEmergeTestData) && uIndex < GetNumEmergePoints())
        m_xCoverData.Lookup(uIndex, xDirection, rucA, rucB);
}

void Tolva_ServerNode_Coverpoint::BuildKDTree()
{
    BuildKDTreeOf(s_xValidCoverpointList, s_xCoverNodeKDTree);
}

bool Tolva_ServerNode_Coverpoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_ServerNode_Coverpoint_Local;
    if (!Tolva_ServerNode_OrientedNode::ReadFromChunkStream(rxStream))
        return false;
    Tolva_RecordReader xIn(rxStream);
    // This version belongs to the cover point's part alone and is independent of the one that
    // opens the node record.
    unsigned int uVersion = 0, uFlags = 0;
    if (!xIn.Read(uVersion) || !xIn.Read(uFlags))
    {
        Tolva_CommandConsole::Printf("Cover point %u record: cut short before its flags", GetGuid());
        return false;
    }
    if (uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Cover point %u record: version %u not known; refused", GetGuid(), uVersion);
        return false;
    }
    // Two bits cannot hold more than 3, so the count always fits the arrays below. A word of
    // 0xFFFF000D means low cover, two emerge points and test data.
    unsigned int const uCount = (uFlags & kuFlagEmergeCountMask) >> kuFlagEmergeCountShift;
    Tolva_Vector_3 axPositions[kuMaxEmergePoints], axOrientations[kuMaxEmergePoints];
    for (unsigned int u = 0; u < uCount; ++u)
    {
        float af[6] = {};
        if (!xIn.ReadBytes(af, sizeof(af)))
        {
            Tolva_CommandConsole::Printf("Cover point %u record: cut short in its emerge points", GetGuid());
            return false;
        }
        axPositions[u] = Tolva_Vector_3(af[0], af[1], af[2]);
        axOrientations[u] = Tolva_Vector_3(af[3], af[4], af[5]);
    }
    // Every point is checked before any is taken, so a refusal changes nothing.
    for (unsigned int u = 0; u < uCount; ++u)
        if (!Tolva_IsFinite(axPositions[u]) || !Tolva_IsFinite(axOrientations[u]))
        {
            Tolva_CommandConsole::Printf("Cover point %u record: an emerge point is not a number; refused", GetGuid());
            return false;
        }
    // Test data follows bit 3 from version 1; a version 0 record has none.
    Tolva_Coverpoint_CoverData xCoverData;
    if (uVersion >= 1 && (uFlags & kuFlagEmergeTestData))
    {
        char const* szReason = "";
        if (!xCoverData.Read(xIn, uCount, szReason))
        {
            Tolva_CommandConsole::Printf("Cover point %u record: emerge test data %s; refused", GetGuid(), szReason);
            return false;
        }
    }
    // Cannot refuse here, as the count and the values have passed the same checks. It may drop the
    // old test data and edits the old flag word, which is why both are assigned after it.
    SetEmergePoints(axPositions, axOrientations, uCount);
    m_xCoverData = xCoverData;
    // Takes the whole stored word, whose count bits match the points just set. Bit 3 survives only
    // with a table behind it, so a version 0 record that has the bit set loses it.
    m_uFlags = xCoverData.IsEmpty() ? (uFlags & ~kuFlagEmergeTestData) : uFlags;
    return true;
}

void Tolva_ServerNode_Coverpoint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    Tolva_ServerNode_OrientedNode::WriteToChunkStream(rxStream);
    // The flag word goes ahead of the points because the reader takes from it both their number
    // and whether test data follows.
    rxStream << kuRecordVersion << m_uFlags;
    for (unsigned int u = 0; u < GetNumEmergePoints(); ++u)
        rxStream << m_axEmergePositions[u].x << m_axEmergePositions[u].y << m_axEmergePositions[u].z << m_axEmergeOrientations[u].x
                 << m_axEmergeOrientations[u].y << m_axEmergeOrientations[u].z;
    // Bit 3 has just been written, so the table must follow exactly when it is set; otherwise the
    // reader would take other bytes for it.
    if (m_uFlags & kuFlagEmergeTestData)
        m_xCoverData.Write(rxStream);
}
