/*
 * Decides five tree conditions by measuring the owner or by comparing values named in the node's
 * parameter record. The health check copies its settings into members in HandleParams; the other
 * four fetch their record again in each CheckCondition and keep nothing between calls. Position,
 * range and angle values pass through Resolve, and the compare condition reads its operands
 * through GetNumber and IsSet. A check that lacks something it needs answers false, except that an
 * operand which does not resolve satisfies the unset comparison.
 */
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_Checks.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Conditions/Kovo_BehaviourParams_BTC_Checks.h"
#include "Project/Kovo/Behaviour/Kovo_Behaviour_BlackboardFetcher.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_Fetcher.h"
#include "Tolva/Independent/Core/Tolva_Any_Type_Values.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <algorithm>
#include <cmath>

namespace Kovo_Behaviour_BTC_Checks_Local
{
namespace
{

// Only a value held as exactly T is accepted, so an int does not satisfy a float request. rxOut is
// written on success alone and otherwise keeps what the caller put there.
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

// The type test must come before the static_cast. With no record, or one of another type, the
// members keep their values; at their defaults that means mode 0, below 50 percent.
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
    // Written as a negated comparison so that a NaN maximum is refused along with zero and
    // negative ones, before the division.
    if (!pxOwner || !pxOwner->GetHealth(fHealth, fMax) || !(fMax > 0.0f))
        return false;
    // For example 30 of 120 gives 25, which passes mode 0 with a first percentage of 50.
    float const fPercentage = fHealth / fMax * 100.0f;
    switch (m_iMode)
    {
    case 0:
        return fPercentage < m_fFirstPercentage;
    case 1:
        // Both bounds are strict, so health at exactly the first percentage satisfies none of the
        // three modes, and full health is not between 50 and 100.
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
    // The outer range matters to the between comparison alone, so leaving it unresolved does not
    // fail the other two.
    bool const bBetween = pxRecord->m_iComparison == 1;
    if (bBetween && !Resolve(pxRecord->m_xOuterRange, *this, fOuter))
        return false;
    Tolva_Vector_3 const xDelta = xTo - xFrom;
    // Squares are compared to spare a square root: an offset of (3, 0, 4) gives 25, which for a
    // range of 5 is not inside, not outside, and between if the outer range is at least 5.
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
    // The horizontal distance leaves out y, which is measured on its own, so the ranges describe
    // an upright cylinder instead of a sphere.
    float const fH2 = Square(xDelta.x) + Square(xDelta.z);
    float const fV2 = Square(xDelta.y);
    float const fV2Range = Square(fVertical);
    switch (pxRecord->m_iComparison)
    {
    case 0:
        return fH2 < fR2 && fV2 < fV2Range;
    case 1:
        // Inside the outer cylinder but not inside the inner one. With ranges 5 and 2 and outer
        // ranges 10 and 4, h = 3 and v = 3 passes because v has left the inner cylinder, while h =
        // 3 and v = 1 fails.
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
    // A NaN would pass through clamp unchanged, so it becomes 0 first. A limit of 0 never passes,
    // since no angle is below it.
    float const fLimit = std::clamp(std::isnan(fAngle) ? 0.0f : fAngle, 0.0f, 180.0f);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    float const fCos = std::clamp(xLook.Dot(xToTarget), -1.0f, 1.0f);
    return std::acos(fCos) * (180.0f / 3.14159265358979f) < fLimit;
}

namespace Kovo_Behaviour_BTC_Checks_Local
{
namespace
{
// A double holds each of these types exactly, so a large int is not rounded when it meets a float.
// A bool is not among them and is no number here.
bool GetNumber(Tolva_Any_Type const& rxValue, double& rdOut)
{
    if (int const* pi = rxValue.GetValuePointer<int>())
        rdOut = *pi;
    else if (float const* pf = rxValue.GetValuePointer<float>())
        rdOut = *pf;
    else if (unsigned short const* pus = rxValue.GetValuePointer<unsigned short>())
        rdOut = *pus;
    else if (unsigned char const* puc = rxValue.GetValuePointer<unsigned char>())
        rdOut = *puc;
    else
        return false;
    return true;
}

bool IsSet(Tolva_Any_Type const& rxValue)
{
    if (Tolva_GuidAndUserData const* pxGuid = rxValue.GetValuePointer<Tolva_GuidAndUserData>())
        return pxGuid->m_uGuid != TOLVA_GUID_NONE;
    return !rxValue.IsEmpty();
}
} // namespace
} // namespace Kovo_Behaviour_BTC_Checks_Local

bool Kovo_Behaviour_BTC_Condition::CheckCondition(ConditionCheckContext)
{
    using Record = Kovo_BehaviourParams_BTC_Condition;
    auto const* pxRecord = GetParamsAs<Record>();
    if (!pxRecord)
        return false;
    Tolva_Any_Type xValue;
    // A failure is remembered instead of returned at once, because the unset comparison answers
    // true for it.
    bool const bResolved = pxRecord->m_xOperand.ResolveToValue(*this, xValue, Tolva_Any_Type());
    int const iComparison = pxRecord->m_iComparison;
    switch (iComparison)
    {
    case Record::COMPARE_OBJECT_IS_SET:
        return bResolved && Kovo_Behaviour_BTC_Checks_Local::IsSet(xValue);
    case Record::COMPARE_OBJECT_IS_UNSET:
        return !bResolved || !Kovo_Behaviour_BTC_Checks_Local::IsSet(xValue);
    case Record::COMPARE_BOOL_IS_TRUE:
    case Record::COMPARE_BOOL_IS_FALSE:
    {
        bool const* pb = bResolved ? xValue.GetValuePointer<bool>() : nullptr;
        // A value that is not a bool fails both operators, so the two are not opposites of each
        // other.
        return pb && *pb == (iComparison == Record::COMPARE_BOOL_IS_TRUE);
    }
    default:
        break;
    }
    // Refuses operators outside the two-operand group before the second operand is resolved. This
    // relies on those enumerators lying together, from COMPARE_LESS_THAN up to COMPARE_COUNT.
    if (!bResolved || iComparison < Record::COMPARE_LESS_THAN || iComparison >= Record::COMPARE_COUNT)
        return false;
    Tolva_Any_Type xSecond;
    if (!pxRecord->m_xSecondOperand.ResolveToValue(*this, xSecond, Tolva_Any_Type()))
        return false;
    double dFirst = 0.0, dSecond = 0.0;
    if (Kovo_Behaviour_BTC_Checks_Local::GetNumber(xValue, dFirst) &&
        Kovo_Behaviour_BTC_Checks_Local::GetNumber(xSecond, dSecond))
    {
        switch (iComparison)
        {
        case Record::COMPARE_LESS_THAN:
            return dFirst < dSecond;
        case Record::COMPARE_LESS_OR_EQUAL:
            return dFirst <= dSecond;
        case Record::COMPARE_EQUAL_TO:
            return dFirst == dSecond;
        case Record::COMPARE_GREATER_OR_EQUAL:
            return dFirst >= dSecond;
        case Record::COMPARE_GREATER_THAN:
            return dFirst > dSecond;
        default:
            // An operator in range that no case names is answered as not equal.
            return dFirst != dSecond;
        }
    }
    // Reached when at least one side is not a number. Equality is left to the value type's own
    // operator, and the orderings fall through to false.
    if (iComparison == Record::COMPARE_EQUAL_TO)
        return xValue == xSecond;
    if (iComparison == Record::COMPARE_NOT_EQUAL_TO)
        return !(xValue == xSecond);
    return false;
}

bool Kovo_Behaviour_BTC_ExprCondition::CheckCondition(ConditionCheckContext)
{
    auto const* pxRecord = GetParamsAs<Kovo_BehaviourParams_BTC_ExprCondition>();
    if (!pxRecord || pxRecord->m_xExpression.IsEmpty())
        return false;
    // Built from this node, so the expression reads its variables through the blackboards the node
    // can reach.
    Tolva_Blackboard_Fetcher xFetcher(Kovo_Behaviour_BlackboardFetcher::Create(this));
    Tolva_Any_Expression::Context const xContext(GetBrain().GetOwnerGuid(), xFetcher, 0, 0);
    Tolva_Any_Type xResult;
    if (!pxRecord->m_xExpression.Evaluate(xResult, xContext))
        return false;
    // The result must be a bool; a number such as 1 does not count as true.
    bool const* pbHolds = xResult.GetValuePointer<bool>();
    return pbHolds && *pbHolds;
}
