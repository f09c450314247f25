#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_Checks.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Checks.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <algorithm>
#include <cmath>

namespace Kovo_Behaviour_BTC_Checks_Local
{
namespace
{

template <typename T>
bool Resolve(Kovo_MetaValue const& rxMeta, Kovo_Behaviour const& rxNode, T& rxOut)
{
    Tolva_Any_Type xValue;
    if (!rxMeta.ResolveToValue(rxNode, xValue, Tolva_Any_Type()))
        return false;
    T const* pxValue = xValue.GetValuePointer<T>();
    if (!pxValue)
        return false;
    rxOut = *pxValue;
    return true;
}

float Square(float f)
{
    return f * f;
}
} // namespace
} // namespace Kovo_Behaviour_BTC_Checks_Local

using Kovo_Behaviour_BTC_Checks_Local::Resolve;
using Kovo_Behaviour_BTC_Checks_Local::Square;

void Kovo_Behaviour_BTC_HealthCheck::HandleParams(Kovo_BehaviourParams const* pxParams)
{
    Kovo_Behaviour_BTC_Base::HandleParams(pxParams);
    if (!pxParams || !pxParams->IsBaseOrDerivativeOf(Kovo_BehaviourParams_BTC_HealthCheck::kuTypeID))
        return;
    auto const& rxRecord = *static_cast<Kovo_BehaviourParams_BTC_HealthCheck const*>(pxParams);
    m_iMode = rxRecord.m_iMode;
    m_fFirstPercentage = rxRecord.m_fFirstPercentage;
    m_fSecondPercentage = rxRecord.m_fSecondPercentage;
}

bool Kovo_Behaviour_BTC_HealthCheck::CheckCondition(ConditionCheckContext)
{
    Kovo_Brain_OwnerInterface const* pxOwner = GetBrain().GetOwnerInterface();
    float fHealth = 0.0f, fMax = 0.0f;
    if (!pxOwner || !pxOwner->GetHealth(fHealth, fMax) || !(fMax > 0.0f))
        return false;
    float const fPercentage = fHealth / fMax * 100.0f;
    switch (m_iMode)
    {
    case 0:
        return fPercentage < m_fFirstPercentage;
    case 1:
        return fPercentage > m_fFirstPercentage && fPercentage < m_fSecondPercentage;
    case 2:
        return fPercentage > m_fFirstPercentage;
    default:
        return false;
    }
}

bool Kovo_Behaviour_BTC_RangeCheck::CheckCondition(ConditionCheckContext)
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_RangeCheck>();
    if (!pxRecord)
        return false;
    Tolva_Vector_3 xFrom, xTo;
    float fRange = 0.0f, fOuter = 0.0f;
    if (!Resolve(pxRecord->m_xPosition, *this, xFrom) || !Resolve(pxRecord->m_xTargetPosition, *this, xTo) ||
        !Resolve(pxRecord->m_xRange, *this, fRange))
        return false;
    bool const bBetween = pxRecord->m_iComparison == 1;
    if (bBetween && !Resolve(pxRecord->m_xOuterRange, *this, fOuter))
        return false;
    Tolva_Vector_3 const xDelta = xTo - xFrom;
    float const fR2 = Square(fRange), fOR2 = Square(fOuter);
    if (pxRecord->m_iSeparateVertical != 1)
    {
        float const fD2 = xDelta.MagnitudeSqd();
        switch (pxRecord->m_iComparison)
        {
        case 0:
            return fD2 < fR2;
        case 1:
            return fD2 >= fR2 && fD2 <= fOR2;
        case 2:
            return fD2 > fR2;
        default:
            return false;
        }
    }
    float fVertical = 0.0f, fOuterVertical = 0.0f;
    if (!Resolve(pxRecord->m_xVerticalRange, *this, fVertical) ||
        (bBetween && !Resolve(pxRecord->m_xOuterVerticalRange, *this, fOuterVertical)))
        return false;
    float const fH2 = Square(xDelta.x) + Square(xDelta.z);
    float const fV2 = Square(xDelta.y);
    float const fV2Range = Square(fVertical);
    switch (pxRecord->m_iComparison)
    {
    case 0:
        return fH2 < fR2 && fV2 < fV2Range;
    case 1:
        return fH2 <= fOR2 && fV2 <= Square(fOuterVertical) && (fV2 >= fV2Range || fH2 >= fR2);
    case 2:
        return fH2 > fR2 || fV2 > fV2Range;
    default:
        return false;
    }
}

bool Kovo_Behaviour_BTC_LookDirectionCheck::CheckCondition(ConditionCheckContext)
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_LookDirectionCheck>();
    Kovo_Brain_OwnerInterface const* pxOwner = GetBrain().GetOwnerInterface();
    if (!pxRecord || !pxOwner)
        return false;
    Tolva_Vector_3 xTarget;
    float fAngle = 0.0f;
    if (!Resolve(pxRecord->m_xTargetPosition, *this, xTarget) || !Resolve(pxRecord->m_xAngle, *this, fAngle))
        return false;
    Tolva_Vector_3 xPosition, xLook;
    pxOwner->GetPosition(xPosition, 0u);
    pxOwner->GetLookDirection(xLook);
    Tolva_Vector_3 xToTarget = xTarget - xPosition;
    // Without a look direction or a direction to the target there is no
    // angle to compare.
    if (xLook.Normalise() <= 0.0f || xToTarget.Normalise() <= 0.0f)
        return false;
    float const fLimit = std::clamp(std::isnan(fAngle) ? 0.0f : fAngle, 0.0f, 180.0f);
    float const fCos = std::clamp(xLook.Dot(xToTarget), -1.0f, 1.0f);
    return std::acos(fCos) * (180.0f / 3.14159265358979f) < fLimit;
}
