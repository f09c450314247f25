/*
 * Works out which headings a sniper can watch from a point and answers questions about them.
 * CalculateFOVSectors resets eight 45-degree sectors, casts a ray along both edges of each, trims
 * or turns off the blocked ones and joins neighbouring active sectors into sweeps. The queries use
 * m_axSectors and m_aiSweepEnd as that pass left them, so a new sector mask or a moved node
 * changes the sectors only at the next pass. Loading a record runs the pass itself once position,
 * stance and mask are known, replacing the sectors and sweeps that were read.
 */
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerNode_SniperPoint.h"

#include "Tolva/Independent/Core/Tolva_LOS.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Entity/Tolva_EntityFromRecord.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cmath>

Tolva_EntityHashTable<ZT_ServerNode_SniperPoint> ZT_ServerNode_SniperPoint::s_xList(16);

namespace ZT_ServerNode_SniperPoint_Local
{
namespace
{
// Sine and cosine of 45 degrees, which keep the diagonal headings at unit length. In the table
// below heading 0 is +z and heading 90 is +x; neighbouring entries become the two edges of a
// sector, so their order matters.
constexpr float kfDiagonal = 0.70710677f;
// The unit direction of heading 45k.
Tolva_Vector_3 const kaxHeadings[ZT_ServerNode_SniperPoint::kiNumSectors] = {
    {0.0f, 0.0f, 1.0f},   {kfDiagonal, 0.0f, kfDiagonal},   {1.0f, 0.0f, 0.0f},  {kfDiagonal, 0.0f, -kfDiagonal},
    {0.0f, 0.0f, -1.0f},  {-kfDiagonal, 0.0f, -kfDiagonal}, {-1.0f, 0.0f, 0.0f}, {-kfDiagonal, 0.0f, kfDiagonal},
};
constexpr float kfDegreesToRadians = 0.017453292f;
// Edges whose dot product is above this are less than 10 degrees apart, too narrow for a sector to
// stay active.
constexpr float kfCos10 = 0.9848077f;
constexpr int kiTrimStep = 2;
// The last step stops one degree short of the opposite edge, which starts 45 degrees away.
constexpr int kiTrimLimit = 44;

// (x, 0, z), of unit length unless it has none.
Tolva_Vector_3 Horizontal(Tolva_Vector_3 const& xDirection)
{
    Tolva_Vector_3 xFlat(xDirection.x, 0.0f, xDirection.z);
    float const fLength = std::sqrt(xFlat.x * xFlat.x + xFlat.z * xFlat.z);
    // A vertical or zero vector stays zero instead of being divided by 0; its dot product with any
    // edge is then 0.
    if (fLength > 0.0f)
        xFlat = Tolva_Vector_3(xFlat.x / fLength, 0.0f, xFlat.z / fLength);
    return xFlat;
}

float Dot(Tolva_Vector_3 const& a, Tolva_Vector_3 const& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

void Cast(Tolva_Vector_3 const& xFrom, Tolva_Vector_3 const& xDirection, float fLength, Tolva_LOS_OutputData& rxHit)
{
    Tolva_LOS_InputData xQuery;
    xQuery.Initialise(xFrom, xDirection, 0u, fLength, true);
    Tolva_LOS::TestAgainstEverything(&xQuery, &rxHit);
}
} // namespace
} // namespace ZT_ServerNode_SniperPoint_Local

ZT_ServerNode_SniperPoint::ZT_ServerNode_SniperPoint(unsigned short usClassID, unsigned int uGuid)
    : Tolva_ServerNode_OrientedNode(usClassID, uGuid)
{
    for (int k = 0; k < kiNumSectors; ++k)
        m_axSectors[k].iIndex = k;
    s_xList.AddEntity(this);
}

ZT_ServerNode_SniperPoint::~ZT_ServerNode_SniperPoint() { s_xList.InternalErase(GetGuid(), this); }

Tolva_Entity_Server* ZT_ServerNode_SniperPoint::Create(unsigned int uGuid) { return new ZT_ServerNode_SniperPoint(kusClassID, uGuid); }

Tolva_Entity_Server* ZT_ServerNode_SniperPoint::CreateFromChunkStream(unsigned int uGuid, Tolva_Chunk_Stream& rxStream)
{
    return Tolva_EntityFromRecord<ZT_ServerNode_SniperPoint>(rxStream, kusClassID, uGuid);
}

void ZT_ServerNode_SniperPoint::SetSectorMask(bool bUse, bool const (&abDisabled)[kiNumSectors])
{
    // The flags are stored, and saved with the record, even when bUse is false; GenerateSectors
    // heeds them only while it is true.
    m_bUseSectorMask = bUse;
    for (int k = 0; k < kiNumSectors; ++k)
        m_abSectorDisabled[k] = abDisabled[k];
}

float ZT_ServerNode_SniperPoint::GetHeightModForPosture() const
{
    if (m_iStance == kiStanceCrouch)
        return 1.6f;
    // Any stance other than crouch or prone counts as standing.
    return m_iStance == kiStanceProne ? 0.5f : 1.8f;
}

Tolva_Vector_3 ZT_ServerNode_SniperPoint::GetEyePosition() const
{
    Tolva_Vector_3 xEye = GetPosition();
    // Y grows downward, so subtracting the height raises the eye: a crouching sniper at y 10.0
    // looks from y 8.4.
    xEye.y -= GetHeightModForPosture();
    return xEye;
}

int ZT_ServerNode_SniperPoint::GetNumActiveSweeps() const
{
    int iCount = 0;
    // A sweep is stored as its last sector at the index of its first, and the other entries hold
    // kiNoSector, so this counts sweeps and not sectors.
    for (int const iEnd : m_aiSweepEnd)
        iCount += iEnd != kiNoSector ? 1 : 0;
    return iCount;
}

SNIPER_FOV_SECTOR ZT_ServerNode_SniperPoint::GetRandomActiveSector() const
{
    // Chooses among sweeps and returns the sector where the chosen one starts. With sectors 1 to 3
    // and 6 active the answer is 1 or 6, with equal chance however wide each sweep is.
    int aiStarts[kiNumSectors];
    unsigned int uCount = 0;
    for (int k = 0; k < kiNumSectors; ++k)
        if (m_aiSweepEnd[k] != kiNoSector)
            aiStarts[uCount++] = k;
    if (uCount == 0)
        return kiNoSector;
    return aiStarts[Tolva_Random::s_xSharedGenerator.GetIntBelow(uCount)];
}

bool ZT_ServerNode_SniperPoint::GetRandomDirectionInSector(int iSector, Tolva_Vector_3& rxDirection) const
{
    if (!IsSectorIndex(iSector) || !m_axSectors[iSector].bActive)
        return false;
    Sector const& rxSector = m_axSectors[iSector];
    // The tips of the two edges are opposite corners of a rectangle, and a random point in it has
    // a heading between them. For an untrimmed sector 0, x runs from 0 to 0.707 and z from 0.707
    // to 1. Headings found this way are not evenly spread.
    float const fMinX = std::fmin(rxSector.xStartEdge.x, rxSector.xEndEdge.x);
    float const fMaxX = std::fmax(rxSector.xStartEdge.x, rxSector.xEndEdge.x);
    float const fMinZ = std::fmin(rxSector.xStartEdge.z, rxSector.xEndEdge.z);
    float const fMaxZ = std::fmax(rxSector.xStartEdge.z, rxSector.xEndEdge.z);
    float const fX = fMinX + (fMaxX - fMinX) * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    float const fZ = fMinZ + (fMaxZ - fMinZ) * Tolva_Random::s_xSharedGenerator.GetUnitFloat();
    rxDirection = ZT_ServerNode_SniperPoint_Local::Horizontal(Tolva_Vector_3(fX, 0.0f, fZ));
    return true;
}

void ZT_ServerNode_SniperPoint::GetSectorEdgeDirection(int iSector, Tolva_Vector_3& rxDirection, bool bEnd) const
{
    if (!IsSectorIndex(iSector))
        return;
    // Walks upward from iSector, wrapping after the last, to the first sector that starts a sweep.
    // With one sweep from 1 to 3, asking for 2 passes 3 to 7 and 0 before it finds 1. Without a
    // sweep rxDirection keeps its old value.
    for (int i = 0; i < kiNumSectors; ++i)
    {
        int const k = (iSector + i) % kiNumSectors;
        int const iLast = m_aiSweepEnd[k];
        if (!IsSectorIndex(iLast))
            continue;
        Tolva_Vector_3 const& rxEdge = bEnd ? m_axSectors[iLast].xEndEdge : m_axSectors[k].xStartEdge;
        rxDirection = ZT_ServerNode_SniperPoint_Local::Horizontal(rxEdge);
        return;
    }
}

SNIPER_FOV_SECTOR ZT_ServerNode_SniperPoint::FindSector(Tolva_Vector_3 const& xDirection) const
{
    using namespace ZT_ServerNode_SniperPoint_Local;
    Tolva_Vector_3 const xFlat = Horizontal(xDirection);
    for (int k = 0; k < kiNumSectors; ++k)
    {
        Sector const& rxSector = m_axSectors[k];
        // Compares cosines measured from the start edge, so no angle has to be computed. An
        // untrimmed sector has an edge product of 0.707; a heading 30 degrees past its start gives
        // 0.866 and passes. A direction straight up or down gives 0 and matches nothing. The
        // lowest passing index wins.
        if (rxSector.bActive && Dot(rxSector.xStartEdge, rxSector.xEndEdge) < Dot(rxSector.xStartEdge, xFlat))
            return k;
    }
    return kiNoSector;
}

bool ZT_ServerNode_SniperPoint::HasSectorForDirection(Tolva_Vector_3 const& xDirection, SNIPER_FOV_SECTOR& riSector) const
{
    SNIPER_FOV_SECTOR const iSector = FindSector(xDirection);
    if (iSector == kiNoSector)
        return false;
    riSector = iSector;
    return true;
}

bool ZT_ServerNode_SniperPoint::IsTargetPositionInASector(Tolva_Vector_3 const& xPosition) const
{
    // Height plays no part here, because FindSector flattens the direction.
    return FindSector(xPosition - GetPosition()) != kiNoSector;
}

SNIPER_FOV_SECTOR ZT_ServerNode_SniperPoint::IsTargetPositionWithinActiveSector(Tolva_Vector_3 const& xPosition) const
{
    return FindSector(xPosition - GetPosition());
}

bool ZT_ServerNode_SniperPoint::IsPositionVisibleFromSniperPoint(Tolva_Vector_3 const& xPosition) const
{
    if (IsTargetPositionWithinActiveSector(xPosition) == kiNoSector)
        return false;
    Tolva_Vector_3 const xEye = GetEyePosition();
    Tolva_Vector_3 xDirection = xPosition - xEye;
    float const fDistance = std::sqrt(ZT_ServerNode_SniperPoint_Local::Dot(xDirection, xDirection));
    // A distance that is infinite or not a number counts as not visible and never reaches the
    // division.
    if (!(fDistance > 0.0f) || !std::isfinite(fDistance))
        return fDistance == 0.0f;
    xDirection = xDirection * (1.0f / fDistance);
    Tolva_LOS_OutputData xHit;
    ZT_ServerNode_SniperPoint_Local::Cast(xEye, xDirection, fDistance, xHit);
    // The ray is tested against everything, but only an environment hit blocks the view.
    return xHit.ucEnvironmentHit == 0;
}

bool ZT_ServerNode_SniperPoint::AdjustFieldOfView(int iAngleDegrees, Tolva_Vector_3& rxEdge) const
{
    float const fAngle = static_cast<float>(iAngleDegrees) * ZT_ServerNode_SniperPoint_Local::kfDegreesToRadians;
    float const fCos = std::cos(fAngle), fSin = std::sin(fAngle);
    // Turns the edge about the vertical axis. A positive angle lowers the heading: from heading 0,
    // +10 degrees gives a negative x, which is heading 350.
    Tolva_Vector_3 const xCandidate(fCos * rxEdge.x - fSin * rxEdge.z, rxEdge.y, fCos * rxEdge.z + fSin * rxEdge.x);
    Tolva_LOS_OutputData xHit;
    ZT_ServerNode_SniperPoint_Local::Cast(GetEyePosition(), xCandidate, kfEdgeRayLength, xHit);
    if (xHit.ucEnvironmentHit != 0)
        return false;
    // The edge is written only on success, so a caller can try one angle after another from the
    // same starting edge.
    rxEdge = xCandidate;
    return true;
}

void ZT_ServerNode_SniperPoint::GenerateSectors()
{
    using namespace ZT_ServerNode_SniperPoint_Local;
    for (int k = 0; k < kiNumSectors; ++k)
    {
        Sector& rxSector = m_axSectors[k];
        rxSector.iIndex = k;
        // Full edges are set again, which undoes earlier trimming; sector 7 ends at heading 0
        // through the wrap.
        rxSector.xStartEdge = kaxHeadings[k];
        rxSector.xEndEdge = kaxHeadings[(k + 1) % kiNumSectors];
        rxSector.bActive = !m_bUseSectorMask || !m_abSectorDisabled[k];
    }
}

void ZT_ServerNode_SniperPoint::TrimSector(Sector& rxSector, bool bStartBlocked) const
{
    using namespace ZT_ServerNode_SniperPoint_Local;
    // The blocked edge turns toward the other one: the start edge to larger
    // headings (negative angles), the end edge back.
    Tolva_Vector_3& rxEdge = bStartBlocked ? rxSector.xStartEdge : rxSector.xEndEdge;
    int const iSign = bStartBlocked ? -1 : 1;
    bool bClear = false;
    // Each angle is measured from the untrimmed edge, since a failed try leaves it alone. Zero is
    // tried first: the caller counts any near hit as blocking, but AdjustFieldOfView only an
    // environment hit, so an edge blocked by something else can stay where it is.
    for (int iAngle = 0; iAngle <= kiTrimLimit && !bClear; iAngle += kiTrimStep)
        bClear = AdjustFieldOfView(iSign * iAngle, rxEdge);
    // An edge that clears after 20 degrees leaves 25, with a cosine of 0.906, and the sector
    // stays. One that clears only after 36 leaves 9, with a cosine of 0.988, and the sector goes.
    if (!bClear || Dot(rxSector.xStartEdge, rxSector.xEndEdge) > kfCos10)
        rxSector.bActive = false;
}

void ZT_ServerNode_SniperPoint::CalculateFOVSectors(Tolva_Vector_3 const& xPosition)
{
    // The trim rays start from the node's own eye, which agrees with this one when the node's
    // position is passed, as the record reader does.
    Tolva_Vector_3 xEye = xPosition;
    xEye.y -= GetHeightModForPosture();
    GenerateSectors();
    for (Sector& rxSector : m_axSectors)
    {
        if (!rxSector.bActive)
            continue;
        Tolva_LOS_OutputData xStartHit, xEndHit;
        ZT_ServerNode_SniperPoint_Local::Cast(xEye, rxSector.xStartEdge, kfEdgeRayLength, xStartHit);
        ZT_ServerNode_SniperPoint_Local::Cast(xEye, rxSector.xEndEdge, kfEdgeRayLength, xEndHit);
        bool const bStartBlocked = xStartHit.fHitDistance < kfEdgeRayLength;
        bool const bEndBlocked = xEndHit.fHitDistance < kfEdgeRayLength;
        // With both edges blocked the sector goes at once, without a look at its middle.
        if (bStartBlocked && bEndBlocked)
            rxSector.bActive = false;
        else if (bStartBlocked || bEndBlocked)
            TrimSector(rxSector, bStartBlocked);
    }
    // This has to come last, because trimming can still turn sectors off.
    GenerateSweepSectors();
}

void ZT_ServerNode_SniperPoint::GenerateSweepSectors()
{
    for (int& riEnd : m_aiSweepEnd)
        riEnd = kiNoSector;
    int iActive = 0;
    for (Sector const& rxSector : m_axSectors)
        iActive += rxSector.bActive ? 1 : 0;
    // In a full circle no sector follows an inactive one, so the loop below would find no start;
    // the circle is stored as one sweep from 0 to 7.
    if (iActive == kiNumSectors)
    {
        m_aiSweepEnd[0] = kiNumSectors - 1;
        return;
    }
    for (int k = 0; k < kiNumSectors; ++k)
    {
        // A sweep starts at an active sector after an inactive one.
        if (!m_axSectors[k].bActive || m_axSectors[(k + kiNumSectors - 1) % kiNumSectors].bActive)
            continue;
        int iLast = k;
        // At least one sector is inactive by now, so this walk ends. A sweep may wrap: with 7, 0
        // and 1 active, entry 7 holds 1, an end lower than its start.
        while (m_axSectors[(iLast + 1) % kiNumSectors].bActive)
            iLast = (iLast + 1) % kiNumSectors;
        m_aiSweepEnd[k] = iLast;
    }
}

bool ZT_ServerNode_SniperPoint::ReadSectors(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    // Older records hold three blocks of sectors; the block whose sector is
    // active says the stance: stand, crouch, prone. The sectors themselves
    // are rebuilt after the read.
    static constexpr int kaiBlockStance[3] = {kiStanceStand, kiStanceCrouch, kiStanceProne};
    int const iBlocks = uVersion == kuRecordVersion ? 1 : 3;
    if (uVersion != kuRecordVersion)
    {
        // The two leading floats of older records are read only to get past them.
        float afDropped[2];
        if (!rxIn.Read(afDropped[0]) || !rxIn.Read(afDropped[1]))
            return false;
    }
    for (int iBlock = 0; iBlock < iBlocks; ++iBlock)
        for (Sector& rxSector : m_axSectors)
        {
            if (!rxIn.Read(rxSector.iIndex) || !rxIn.Read(rxSector.xStartEdge) || !rxIn.Read(rxSector.xEndEdge) ||
                !rxIn.ReadBool(rxSector.bActive))
                return false;
            // The last block with an active sector decides; if none has one, the stance stays as
            // it was.
            if (iBlocks == 3 && rxSector.bActive)
                m_iStance = kaiBlockStance[iBlock];
        }
    return true;
}

bool ZT_ServerNode_SniperPoint::ReadTail(Tolva_RecordReader& rxIn, unsigned int uVersion)
{
    if (!rxIn.ReadBool(m_bUseSectorMask) || (uVersion == kuRecordVersion && !rxIn.Read(m_iStance)))
        return false;
    // This covers a stance found by ReadSectors as well as one read just above, so it must follow
    // both. A loaded point therefore never uses the prone eye height.
    if (m_iStance == kiStanceProne)
        m_iStance = kiStanceCrouch;
    for (bool& rbDisabled : m_abSectorDisabled)
        if (!rxIn.ReadBool(rbDisabled))
            return false;
    if (uVersion <= 11)
    {
        int iCount = 0;
        // The limit keeps the byte count within 32 bits: 0x3FFFFFFF times 4 is 0xFFFFFFFC, and one
        // more would wrap to 0.
        if (!rxIn.Read(iCount) || iCount < 0 || iCount > 0x3FFFFFFF || !rxIn.HasRoomFor(static_cast<unsigned int>(iCount), 4) ||
            !rxIn.Skip(static_cast<unsigned int>(iCount) * 4u))
            return false;
    }
    if (uVersion <= 12)
    {
        bool abDropped[3];
        for (bool& rbDropped : abDropped)
            if (!rxIn.ReadBool(rbDropped))
                return false;
    }
    // The sweep ends are read to consume the record; where there are three blocks each overwrites
    // the one before, and CalculateFOVSectors then replaces the result.
    int const iBlocks = uVersion == kuRecordVersion ? 1 : (uVersion >= 11 ? 3 : 0);
    for (int iBlock = 0; iBlock < iBlocks; ++iBlock)
        for (int& riEnd : m_aiSweepEnd)
            if (!rxIn.Read(riEnd))
                return false;
    return true;
}

bool ZT_ServerNode_SniperPoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    Tolva_RecordReader xIn(rxStream);
    unsigned int uVersion = 0;
    if (!xIn.Read(uVersion))
    {
        Tolva_CommandConsole::Printf("Sniper point %u record: cut short before its version", GetGuid());
        return false;
    }
    if (uVersion < kuOldestRecordVersion || uVersion > kuRecordVersion)
    {
        Tolva_CommandConsole::Printf("Sniper point %u record: version %u is not read; refused", GetGuid(), uVersion);
        return false;
    }
    if (!Tolva_ServerNode_OrientedNode::ReadFromChunkStream(rxStream))
        return false;
    // The engine's node moved the stream without this reader, which must catch up before the
    // sectors are read.
    xIn.Resynchronise();
    if (!ReadSectors(xIn, uVersion) || !ReadTail(xIn, uVersion))
    {
        Tolva_CommandConsole::Printf("Sniper point %u record: cut short or a count past the record; refused", GetGuid());
        return false;
    }
    // The rays test the world as it stands during this read.
    CalculateFOVSectors(GetPosition());
    // The point starts free, whatever occupied state the engine's read left.
    SetIsOccupied(false);
    return true;
}

void ZT_ServerNode_SniperPoint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    rxStream << kuRecordVersion;
    Tolva_ServerNode_OrientedNode::WriteToChunkStream(rxStream);
    // The order from here on must match ReadSectors and then ReadTail for the newest version, with
    // one block of sectors and one of sweep ends.
    for (Sector const& rxSector : m_axSectors)
        rxStream << rxSector.iIndex << rxSector.xStartEdge << rxSector.xEndEdge << rxSector.bActive;
    rxStream << m_bUseSectorMask << m_iStance;
    for (bool const bDisabled : m_abSectorDisabled)
        rxStream << bDisabled;
    for (int const iEnd : m_aiSweepEnd)
        rxStream << iEnd;
}
