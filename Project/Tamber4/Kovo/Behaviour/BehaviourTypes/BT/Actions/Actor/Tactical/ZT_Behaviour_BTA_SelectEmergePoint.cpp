/*
 * Activation does all the work in one pass: it resolves the cover point and the threat from the
 * parameter record, chooses an emerge point index, then writes the results through the record's
 * output variables. The steps hand data on through members: the guid and threat are stored first,
 * the chosen position next, and the animation step reads that position back to learn the side. The
 * stream methods save and restore these members in one fixed order.
 */
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_Behaviour_BTA_SelectEmergePoint.h"

#include "Project/Tamber4/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Actor/ZT_BehaviourParams_BTA_TacticalPositions.h"
#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Tactical/ZT_CoverAnimations.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerNode_Coverpoint.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <cmath>

static_assert(sizeof(ZT_Behaviour_BTA_SelectEmergePoint) <= Kovo_Brain::kuLargeBlock, "a brain's largest node block holds it");

namespace ZT_SelectEmergePoint_Local
{
namespace
{
// Null stands for a missing record or one of another type, so callers need to test only the
// pointer.
ZT_BehaviourParams_BTA_SelectEmergePoint const* RecordOf(Kovo_BehaviourParams const* pxParams)
{
    return pxParams && pxParams->IsBaseOrDerivativeOf(ZT_BehaviourParams_BTA_SelectEmergePoint::kuTypeID)
               ? static_cast<ZT_BehaviourParams_BTA_SelectEmergePoint const*>(pxParams)
               : nullptr;
}
} // namespace
} // namespace ZT_SelectEmergePoint_Local

using ZT_SelectEmergePoint_Local::RecordOf;

// Finish takes true for a failure, hence the negated result of SelectEmergePoint. The returned
// value is the base class's and does not tell whether a point was chosen.
bool ZT_Behaviour_BTA_SelectEmergePoint::Activate()
{
    bool const bActive = Kovo_Behaviour_BTA_Base::Activate();
    ZT_BehaviourParams_BTA_SelectEmergePoint const* const pxRecord = RecordOf(GetParams());
    Tolva_Guid_Wrapper xGuid;
    if (!pxRecord || !Resolve(pxRecord->m_xCoverPoint, xGuid))
    {
        Finish(true);
        return bActive;
    }
    // Stored only once the input has resolved, so a failed cover point input leaves the previous
    // guid in place.
    m_uCoverPointGuid = xGuid.m_uGuid;
    if (!Resolve(pxRecord->m_xThreatPosition, m_xThreatPosition))
    {
        m_bThreatKnown = false;
        Finish(true);
        return bActive;
    }
    Finish(!SelectEmergePoint());
    return bActive;
}

unsigned int ZT_Behaviour_BTA_SelectEmergePoint::ChooseIndex(Tolva_ServerNode_Coverpoint const& rxCover)
{
    // The count must be above zero, which SelectEmergePoint checks before calling, and at most
    // kuMaxEmergePoints, the size of the array below.
    unsigned int const uCount = rxCover.GetNumEmergePoints();
    if (!(rxCover.GetFlags() & Tolva_ServerNode_Coverpoint::kuFlagEmergeTestData))
        return GetRandomGenerator().GetIntBelow(uCount);
    unsigned int auQualifying[Tolva_ServerNode_Coverpoint::kuMaxEmergePoints];
    unsigned int uQualifying = 0;
    for (unsigned int j = 0; j < uCount; ++j)
    {
        Tolva_Vector_3 xOrigin = rxCover.GetEmergePointPosition(j);
        // Direction and distance are measured from a point lowered by the character height: an
        // emerge point at y 3 with a height of 2 tests from y 1.
        xOrigin.y -= rxCover.GetCharacterHeightForCover();
        Tolva_Vector_3 xDirection = m_xThreatPosition - xOrigin;
        float const fLength = xDirection.Normalise();
        unsigned char ucMinRange = 0, ucRange = 0;
        rxCover.EmergePointTestFunction(j, xDirection, ucMinRange, ucRange);
        // The length is tested first because converting 256 or more to unsigned char is undefined.
        // The cast drops the fraction: a threat at 12.7 m compares as 12, so a clear range of 13
        // qualifies and 12 does not.
        bool const bInRange = fLength < kfMaxClearRange && ucRange > static_cast<unsigned char>(fLength);
        if (bInRange || !m_bThreatKnown)
            auQualifying[uQualifying++] = j;
    }
    if (uQualifying == 0)
        return GetRandomGenerator().GetIntBelow(uCount);
    // The draw is a position in the qualifying list, not an emerge index: if points 1 and 3
    // qualify, a draw of 1 returns 3.
    return auQualifying[GetRandomGenerator().GetIntBelow(uQualifying)];
}

bool ZT_Behaviour_BTA_SelectEmergePoint::SelectEmergePoint()
{
    Tolva_ServerNode_Coverpoint const* const pxCover = Tolva_ServerNode_Coverpoint::FindCoverpoint(m_uCoverPointGuid);
    if (!pxCover || pxCover->GetNumEmergePoints() == 0)
        return false;
    unsigned int const uIndex = ChooseIndex(*pxCover);
    m_xEmergePosition = pxCover->GetEmergePointPosition(uIndex);
    m_xEmergeOrientation = EulerToQuat(pxCover->GetEmergePointOrientation(uIndex));
    ZT_BehaviourParams_BTA_SelectEmergePoint const* const pxRecord = RecordOf(GetParams());
    if (!pxRecord)
        return false;
    // Each write has its own result, so a failed one does not keep the later ones from being
    // tried, as a single && chain would. The animations come last and rely on m_xEmergePosition
    // set above.
    bool const bPosition = pxRecord->m_xEmergePosition.SetValue(*this, Tolva_Any_Type(m_xEmergePosition), Tolva_Any_Type());
    bool const bOrientation =
        pxRecord->m_xEmergeOrientation.SetValue(*this, Tolva_Any_Type(m_xEmergeOrientation), Tolva_Any_Type());
    bool const bAnims = CalculateAnimsToUse();
    return bPosition && bOrientation && bAnims;
}

bool ZT_Behaviour_BTA_SelectEmergePoint::CalculateAnimsToUse()
{
    Tolva_ServerNode_Coverpoint const* const pxCover = Tolva_ServerNode_Coverpoint::FindCoverpoint(m_uCoverPointGuid);
    ZT_BehaviourParams_BTA_SelectEmergePoint const* const pxRecord = RecordOf(GetParams());
    if (!pxCover || !pxRecord)
        return false;
    Tolva_Matrix_3x3 xAxes;
    pxCover->GetOrientation(xAxes);
    Tolva_Vector_3 const xRight(xAxes[0], xAxes[3], xAxes[6]);
    // Measured from the emerge point to the cover point, so the sign is opposite to the emerge
    // point's side: with the right axis along +x, a point 2 m to the right gives -2.
    float const s = xRight.Dot(pxCover->GetPosition() - m_xEmergePosition);
    unsigned int uPopOut = 0, uPopIn = 0;
    if (!ZT_CoverAnimationsFor(s, pxCover->IsLowCover(), uPopOut, uPopIn))
        return false;
    bool const bOut =
        pxRecord->m_xPopOutAnim.SetValue(*this, Tolva_Any_Type(Tolva_Hash_ID_Wrapper{uPopOut, kuZT_CoverAnimKind}), Tolva_Any_Type());
    bool const bIn =
        pxRecord->m_xPopInAnim.SetValue(*this, Tolva_Any_Type(Tolva_Hash_ID_Wrapper{uPopIn, kuZT_CoverAnimKind}), Tolva_Any_Type());
    return bOut && bIn;
}

// Equals the product qy * qx * qz, a turn about z first, then x, then y. Angles of (0, pi/2, 0)
// give about (0, 0.707, 0, 0.707), and zero angles give the identity.
Tolva_Quat ZT_Behaviour_BTA_SelectEmergePoint::EulerToQuat(Tolva_Vector_3 const& rxAngles)
{
    float const sx = std::sin(rxAngles.x * 0.5f), cx = std::cos(rxAngles.x * 0.5f);
    float const sy = std::sin(rxAngles.y * 0.5f), cy = std::cos(rxAngles.y * 0.5f);
    float const sz = std::sin(rxAngles.z * 0.5f), cz = std::cos(rxAngles.z * 0.5f);
    Tolva_Quat xOut;
    xOut.x = sx * cy * cz + cx * sy * sz;
    xOut.y = cx * sy * cz - sx * cy * sz;
    xOut.z = cx * cy * sz - sx * sy * cz;
    xOut.w = cx * cy * cz + sx * sy * sz;
    return xOut;
}

bool ZT_Behaviour_BTA_SelectEmergePoint::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    if (uVersion < 2)
        return true;
    Tolva_RecordReader xIn(rxStream);
    Tolva_Vector_3 xThreat, xEmerge;
    unsigned int uGuid = 0;
    Tolva_Quat xOrientation;
    // Everything goes into locals first, so a stream that ends early returns false with the
    // choice's members unchanged.
    if (!xIn.Read(xThreat.x) || !xIn.Read(xThreat.y) || !xIn.Read(xThreat.z) || !xIn.Read(uGuid) || !xIn.Read(xEmerge.x) ||
        !xIn.Read(xEmerge.y) || !xIn.Read(xEmerge.z) || !xIn.Read(xOrientation.x) || !xIn.Read(xOrientation.y) ||
        !xIn.Read(xOrientation.z) || !xIn.Read(xOrientation.w))
        return false;
    m_xThreatPosition = xThreat;
    m_uCoverPointGuid = uGuid;
    m_xEmergePosition = xEmerge;
    m_xEmergeOrientation = xOrientation;
    return true;
}

void ZT_Behaviour_BTA_SelectEmergePoint::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    // The eleven values after the base record must keep the order in which ReadFromChunkStream
    // takes them.
    WriteActionRecord(rxStream, kuVersion);
    rxStream << m_xThreatPosition.x << m_xThreatPosition.y << m_xThreatPosition.z << m_uCoverPointGuid << m_xEmergePosition.x
             << m_xEmergePosition.y << m_xEmergePosition.z << m_xEmergeOrientation.x << m_xEmergeOrientation.y
             << m_xEmergeOrientation.z << m_xEmergeOrientation.w;
}
