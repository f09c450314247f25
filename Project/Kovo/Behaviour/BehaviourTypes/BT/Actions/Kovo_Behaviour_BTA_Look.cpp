#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Actions/Kovo_Behaviour_BTA_Look.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Look.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <algorithm>
#include <cmath>

namespace Kovo_Behaviour_BTA_Look_Local
{
namespace
{
constexpr float kfDegreesToRadians = 0.017453292f;

bool IsAligned(float fToleranceDegrees, float fAlignment)
{
    return std::cos(fToleranceDegrees * kfDegreesToRadians) < fAlignment;
}

// The target of either record, resolved with its context; only a
// three-vector counts.
template <class TRecord>
bool ResolveTarget(Kovo_Behaviour const& rxNode, TRecord const& rxRecord, Tolva_Vector_3& rxPosition)
{
    Tolva_Any_Type xValue;
    Tolva_Any_Type const xContext(Tolva_Hash_ID_Wrapper{rxRecord.m_uResolveContext, 0u});
    if (!rxRecord.m_xTarget.ResolveToValue(rxNode, xValue, xContext))
        return false;
    Tolva_Vector_3 const* pxPosition = xValue.GetValuePointer<Tolva_Vector_3>();
    if (!pxPosition)
        return false;
    rxPosition = *pxPosition;
    return true;
}

// A cached record switch: -1 reads it from the record (when there is one)
// and keeps it.
bool CachedSwitch(int& riCache, bool const* pbRecord, bool& rbValue)
{
    if (riCache == -1)
    {
        if (!pbRecord)
            return false;
        riCache = *pbRecord ? 1 : 0;
    }
    rbValue = riCache > 0;
    return true;
}

Tolva_Vector_3 Flattened(Tolva_Vector_3 xDirection)
{
    xDirection.y = 0.0f;
    xDirection.Normalise();
    return xDirection;
}
} // namespace
} // namespace Kovo_Behaviour_BTA_Look_Local

// ---------------------------------------------------------------------------
// Look at.

bool Kovo_Behaviour_BTA_LookAt::GetLookAtPosition(Tolva_Vector_3& rxPosition) const
{
    if (m_xTargetOverride.x != kfNoOverride)
    {
        rxPosition = m_xTargetOverride;
        return true;
    }
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_LookAt>();
    return pxRecord && Kovo_Behaviour_BTA_Look_Local::ResolveTarget(*this, *pxRecord, rxPosition);
}

bool Kovo_Behaviour_BTA_LookAt::GetTolerance(float& rfDegrees) const
{
    if (m_fToleranceOverride != kfNoOverride)
    {
        rfDegrees = m_fToleranceOverride;
        return true;
    }
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_LookAt>();
    return pxRecord && Resolve(pxRecord->m_xTolerance, rfDegrees);
}

bool Kovo_Behaviour_BTA_LookAt::GetExitOnAlignment(bool& rbExit)
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_LookAt>();
    return Kovo_Behaviour_BTA_Look_Local::CachedSwitch(m_iExitOnAlignment, pxRecord ? &pxRecord->m_bExitOnAlignment : nullptr,
                                                       rbExit);
}

void Kovo_Behaviour_BTA_LookAt::UpdateLookDirection(Tolva_Vector_3 const& rxTarget, float fTolerance, bool bExit)
{
    using namespace Kovo_Behaviour_BTA_Look_Local;
    Kovo_Brain& rxBrain = GetBrain();
    Tolva_Vector_3 xEye;
    rxBrain.GetPosition(xEye, kuEyesMarker);
    Tolva_Vector_3 const xWanted = (rxTarget - xEye).GetNormalised();
    rxBrain.SetLookDirection(xWanted, Kovo_Brain::SetParams{false, kuLookContext});
    Tolva_Vector_3 xNow;
    rxBrain.GetLookDirection(xNow);
    SetFinished(bExit && IsAligned(fTolerance, Flattened(xWanted).Dot(Flattened(xNow))));
}

bool Kovo_Behaviour_BTA_LookAt::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    Tolva_Vector_3 xTarget;
    float fTolerance = 0.0f;
    bool const bTarget = GetLookAtPosition(xTarget);
    bool const bTolerance = GetTolerance(fTolerance);
    bool bExit = false;
    if (!GetExitOnAlignment(bExit) || !bTarget || !bTolerance)
        return false;
    UpdateLookDirection(xTarget, fTolerance, bExit);
    return true;
}

void Kovo_Behaviour_BTA_LookAt::ThreadedUpdate(float)
{
    Tolva_Vector_3 xTarget;
    float fTolerance = 0.0f;
    bool bExit = false;
    if (GetLookAtPosition(xTarget) && GetTolerance(fTolerance) && GetExitOnAlignment(bExit))
        UpdateLookDirection(xTarget, fTolerance, bExit);
    else
        Finish(true);
}

bool Kovo_Behaviour_BTA_LookAt::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    Tolva_RecordReader xIn(rxStream);
    if (uVersion == 0)
        return xIn.Skip(12);
    if (uVersion == 1)
    {
        Kovo_MetaValue xDropped;
        return xDropped.ReadFromRecord(xIn) && xIn.Skip(8);
    }
    Tolva_Vector_3 xTarget;
    float fTolerance = kfNoOverride;
    int iExit = m_iExitOnAlignment;
    if (!xIn.Read(xTarget) || !xIn.Read(fTolerance) || (uVersion >= 3 && !xIn.Read(iExit)))
        return false;
    m_xTargetOverride = xTarget;
    m_fToleranceOverride = fTolerance;
    m_iExitOnAlignment = iExit;
    return true;
}

void Kovo_Behaviour_BTA_LookAt::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << m_xTargetOverride.x << m_xTargetOverride.y << m_xTargetOverride.z << m_fToleranceOverride
             << m_iExitOnAlignment;
}

// ---------------------------------------------------------------------------
// Turn to.

bool Kovo_Behaviour_BTA_TurnTo::GetTurnToPosition(Tolva_Vector_3& rxPosition) const
{
    if (m_xTargetOverride.x != kfNoOverride)
    {
        rxPosition = m_xTargetOverride;
        return true;
    }
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_TurnTo>();
    return pxRecord && Kovo_Behaviour_BTA_Look_Local::ResolveTarget(*this, *pxRecord, rxPosition);
}

bool Kovo_Behaviour_BTA_TurnTo::GetTolerance(float& rfDegrees) const
{
    float fDegrees = m_fToleranceOverride;
    if (fDegrees == kfNoOverride)
    {
        auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_TurnTo>();
        if (!pxRecord || !Resolve(pxRecord->m_xTolerance, fDegrees))
            return false;
    }
    rfDegrees = std::clamp(fDegrees, 0.0f, 180.0f);
    return true;
}

bool Kovo_Behaviour_BTA_TurnTo::GetExitOnAlignment(bool& rbExit)
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_TurnTo>();
    return Kovo_Behaviour_BTA_Look_Local::CachedSwitch(m_iExitOnAlignment, pxRecord ? &pxRecord->m_bExitOnAlignment : nullptr,
                                                       rbExit);
}

bool Kovo_Behaviour_BTA_TurnTo::GetFlattenToLocalSpace()
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTA_TurnTo>();
    bool bFlatten = false;
    return Kovo_Behaviour_BTA_Look_Local::CachedSwitch(m_iFlattenToLocalSpace,
                                                       pxRecord ? &pxRecord->m_bFlattenToLocalSpace : nullptr, bFlatten) &&
           bFlatten;
}

float Kovo_Behaviour_BTA_TurnTo::OrientateToPosition(Tolva_Vector_3 const& rxPosition)
{
    Tolva_Vector_3 xOwner;
    GetBrain().GetPosition(xOwner, 0);
    return OrientateToDirection((rxPosition - xOwner).GetNormalised());
}

float Kovo_Behaviour_BTA_TurnTo::OrientateToDirection(Tolva_Vector_3 const& rxDirection)
{
    Kovo_Brain& rxBrain = GetBrain();
    Tolva_Matrix_3x3 xCurrent;
    rxBrain.GetOrientation(xCurrent);
    // No direction to face (the target stands where the owner does): any
    // orientation faces it, so the owner keeps its own rather than being
    // turned to whatever a builder makes of a zero vector.
    if (rxDirection.MagnitudeSqd() == 0.0f)
        return 1.0f;
    Tolva_Matrix_3x3 xNew;
    if (GetFlattenToLocalSpace())
        Tolva_Maths::OrientationFromNormal(xNew, -xCurrent.GetColumn(1), rxDirection);
    else
        Tolva_Maths::OrientationFromDirection(xNew, rxDirection);
    float const fAlignment = xCurrent.GetColumn(2).Dot(xNew.GetColumn(2));
    rxBrain.SetOrientation(xNew, Kovo_Brain::SetParams{false, kuOrientationContext});
    return fAlignment;
}

void Kovo_Behaviour_BTA_TurnTo::TurnAndTest(Tolva_Vector_3 const& rxTarget, float fTolerance, bool bExit)
{
    float const fAlignment = OrientateToPosition(rxTarget);
    SetFinished(bExit && Kovo_Behaviour_BTA_Look_Local::IsAligned(fTolerance, fAlignment));
}

bool Kovo_Behaviour_BTA_TurnTo::Activate()
{
    if (!Kovo_Behaviour_BTA_Base::Activate())
        return false;
    Tolva_Vector_3 xTarget;
    float fTolerance = 0.0f;
    bool const bTarget = GetTurnToPosition(xTarget);
    bool const bTolerance = GetTolerance(fTolerance);
    bool bExit = false;
    if (!GetExitOnAlignment(bExit) || !bTarget || !bTolerance)
        return false;
    TurnAndTest(xTarget, fTolerance, bExit);
    return true;
}

void Kovo_Behaviour_BTA_TurnTo::ThreadedUpdate(float)
{
    Tolva_Vector_3 xTarget;
    float fTolerance = 0.0f;
    bool bExit = false;
    if (GetTurnToPosition(xTarget) && GetTolerance(fTolerance) && GetExitOnAlignment(bExit))
        TurnAndTest(xTarget, fTolerance, bExit);
    else
        Finish(true);
}

bool Kovo_Behaviour_BTA_TurnTo::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uVersion = 0;
    if (ReadStart const eStart = StartActionRecord(rxStream, kuRecordVersion, uVersion); eStart != READ_ON)
        return eStart == READ_SKIP;
    Tolva_RecordReader xIn(rxStream);
    if (uVersion == 0)
        return xIn.Skip(4);
    if (uVersion == 1)
    {
        Kovo_MetaValue xDropped;
        return xDropped.ReadFromRecord(xIn) && xIn.Skip(4);
    }
    Tolva_Vector_3 xTarget;
    float fTolerance = m_fToleranceOverride;
    int iExit = m_iExitOnAlignment, iFlatten = m_iFlattenToLocalSpace;
    if (!xIn.Read(xTarget) || (uVersion >= 3 && !xIn.Read(fTolerance)) || (uVersion >= 4 && !xIn.Read(iExit)) ||
        (uVersion >= 5 && !xIn.Read(iFlatten)))
        return false;
    m_xTargetOverride = xTarget;
    m_fToleranceOverride = fTolerance;
    m_iExitOnAlignment = iExit;
    m_iFlattenToLocalSpace = iFlatten;
    return true;
}

void Kovo_Behaviour_BTA_TurnTo::WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const
{
    WriteActionRecord(rxStream, kuRecordVersion);
    rxStream << m_xTargetOverride.x << m_xTargetOverride.y << m_xTargetOverride.z << m_fToleranceOverride
             << m_iExitOnAlignment << m_iFlattenToLocalSpace;
}
