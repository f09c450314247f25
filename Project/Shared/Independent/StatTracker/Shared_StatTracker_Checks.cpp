// The statistics store's checks: achievements and prerequisites.
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker_Statistic.h"

#include "Project/Shared/Independent/Blueprint/Shared_Blueprint_ParameterIterator.h"
#include "Project/Shared/Independent/Core/Shared_Any_Value.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Rewards/Tolva_Rewards_System.h"

namespace Shared_StatTracker_Checks_Local
{
namespace
{
// Extends the prefix hash by the suffix, then looks up the parameter with that name and number.
// The result is the parameter's own hash; the functions here treat 0 as "not present".
unsigned int Numbered(Tolva_Blueprint const& xBlueprint, unsigned int uPrefix, char const* szSuffix,
                      unsigned int uIndex)
{
    return Shared_Blueprint_FindNumberedParameter(xBlueprint, Tolva_ConcatenateHashID(uPrefix, szSuffix), uIndex);
}

// 6 in the prerequisites: both ints or both floats (truncated), the value
// non-zero and a multiple of the required one (-1: any, 0: none).
bool PrerequisiteMultiple(Tolva_Value const& xValue, Tolva_Value const& xRequired)
{
    // Types must match exactly, so an int 6 is no multiple of a float 3.0.
    if (xValue.GetValueType() != xRequired.GetValueType())
        return false;
    auto Truncated = [](Tolva_Value const& x, long long& rl) {
        if (x.GetValueType() == Tolva_Value::VALUE_TYPE_INT)
        {
            rl = x.GetInt();
            return true;
        }
        // The range test is negated as a whole so that a NaN, which fails both comparisons, is
        // turned away too. It also keeps the float within what the cast to an integer can hold.
        if (x.GetValueType() != Tolva_Value::VALUE_TYPE_FLOAT || !(x.GetFloat() > -2.0e9f && x.GetFloat() < 2.0e9f))
            return false;
        rl = static_cast<long long>(x.GetFloat());
        return true;
    };
    long long lValue = 0, lRequired = 0;
    // Zero is tested after truncation: a required 0.5 becomes 0 and fails, and so does a value of
    // 0.9. This also keeps the remainder below from dividing by zero. A value of 7.9 against 3.5
    // is tested as 7 % 3 and fails.
    if (!Truncated(xValue, lValue) || !Truncated(xRequired, lRequired) || lValue == 0 || lRequired == 0)
        return false;
    return lRequired == -1 || lValue % lRequired == 0;
}

bool PrerequisiteHolds(int iComparison, Tolva_Value const& a, Tolva_Value const& b)
{
    typedef Shared_StatTracker_Statistic S;
    switch (iComparison)
    {
    case ESTATTRACKING_COMPARISON_EQUAL:
        return S::IsEqual(a, b);
    case ESTATTRACKING_COMPARISON_NOT_EQUAL:
        return !S::IsEqual(a, b);
    case ESTATTRACKING_COMPARISON_LESS:
        return S::IsLess(a, b);
    case ESTATTRACKING_COMPARISON_GREATER:
        return S::IsGreater(a, b);
    // The two "or equal" cases negate the opposite strict test, so a pair passes whenever
    // IsGreater (or IsLess below) reports false.
    case ESTATTRACKING_COMPARISON_LESS_OR_EQUAL:
        return !S::IsGreater(a, b);
    case ESTATTRACKING_COMPARISON_GREATER_OR_EQUAL:
        return !S::IsLess(a, b);
    case ESTATTRACKING_COMPARISON_MULTIPLE_OF:
        return PrerequisiteMultiple(a, b);
    default:
        return false;
    }
}

// The value entry n compares: uStat0's given value, the value under the
// entry's bag, or the plain value; null when there is none.
Tolva_Value const* ComparedValue(Tolva_Blueprint const& xB, unsigned int uPrefix, unsigned int n, unsigned int uStat,
                                 unsigned int uStat0, Tolva_Value const* pxValue0)
{
    auto Param = [&](char const* szSuffix) { return Numbered(xB, uPrefix, szSuffix, n); };
    int const iScope = Param("Type") ? xB.GetParameterAsInt(Param("Type"), 0) : 0;
    unsigned int const uLevel = Param("Type.Level") ? xB.GetParameterAsHash(Param("Type.Level"), 0u) : 0u;
    // The caller's value takes precedence over the store for its statistic, whatever scope, level
    // or attribute the entry names. A uStat0 of 0 switches this off, so entries whose statistic
    // hash is 0 do not match by accident.
    if (pxValue0 && uStat0 && uStat == uStat0)
        return pxValue0;
    if (unsigned int const uAttribute = Param("Attribute"))
    {
        unsigned int const uValueName = Param("AttributeValue");
        Tolva_Value const* pxAttribute = uValueName ? xB.GetParameterValueByHashID(uValueName) : nullptr;
        // An entry that names an attribute but lacks its value has nothing to compare, and the
        // prerequisite fails. It does not fall back to the plain value, which would test something
        // broader than the entry asks for.
        if (!pxAttribute)
            return nullptr;
        Shared_StatTracker_EventAttributeData const xBag(
            static_cast<unsigned int>(xB.GetParameterAsInt(uAttribute, 0)), *pxAttribute);
        return Shared_StatTracker::GetStatistic(iScope, uStat, xBag, uLevel);
    }
    return Shared_StatTracker::GetStatistic(iScope, uStat, uLevel);
}
} // namespace
} // namespace Shared_StatTracker_Checks_Local

using namespace Shared_StatTracker_Checks_Local;

// Tests the statistic's plain value, without attributes, in one scope. An unknown scope, a level
// without a record or a statistic without a value gives false, even for NOT_EQUAL.
bool Shared_StatTracker_StatisticManager::CompareAttribute(int iScope, int iComparison, Tolva_Value const& xValue,
                                                           unsigned int uLevel)
{
    Shared_StatTracker_Statistic const* pxStat = nullptr;
    switch (iScope)
    {
    case ESTATTRACKING_VALUETYPE_CURRENT:
        pxStat = &m_xCurrent;
        break;
    case ESTATTRACKING_VALUETYPE_LEVEL:
        pxStat = GetLevel(uLevel);
        break;
    case ESTATTRACKING_VALUETYPE_TOTAL:
        pxStat = &m_xTotal;
        break;
    case ESTATTRACKING_VALUETYPE_ANYLEVEL:
        pxStat = &m_xAnyLevel;
        break;
    default:
        break;
    }
    Tolva_Value const* pxValue = pxStat ? pxStat->GetValue() : nullptr;
    if (!pxValue)
        return false;
    static constexpr int kaiCodes[] = {ANYTYPE_COMPARISON_EQUAL,          ANYTYPE_COMPARISON_NOT_EQUAL,
                                       ANYTYPE_COMPARISON_LESS,           ANYTYPE_COMPARISON_GREATER,
                                       ANYTYPE_COMPARISON_LESS_OR_EQUAL,  ANYTYPE_COMPARISON_GREATER_OR_EQUAL};
    // The comparison number is used directly as the position in kaiCodes, so the order of that
    // array must follow the numbering 0 to 5: 2 selects ANYTYPE_COMPARISON_LESS. Reordering either
    // side changes what existing data means.
    if (iComparison >= 0 && iComparison <= 5)
    {
        Tolva_Value xBound;
        xBound.SetValue(0);
        return Shared_Value::Comparison(*pxValue, xValue, kaiCodes[iComparison], xBound);
    }
    if (iComparison != ESTATTRACKING_COMPARISON_MULTIPLE_OF || pxValue->GetValueType() != Tolva_Value::VALUE_TYPE_INT ||
        xValue.GetValueType() != Tolva_Value::VALUE_TYPE_INT)
        return false;
    // Zero is treated differently from PrerequisiteMultiple: a limit of 0 matches a value of 0,
    // and a value of 0 counts as a multiple of the other limits (0 % 5 == 0), where a prerequisite
    // would fail both.
    int const iLimit = xValue.GetInt();
    if (iLimit == 0)
        return pxValue->GetInt() == 0;
    // Testing -1 first accepts the value without a division, which also avoids the undefined
    // INT_MIN % -1.
    return iLimit == -1 || pxValue->GetInt() % iLimit == 0;
}

void Shared_StatTracker_StatisticManager::CheckAchievements()
{
    if (Tolva_Blueprint const* pxBlueprint = GetBlueprint())
        CheckAchievements(Reads(*pxBlueprint).m_axAchievements);
}

void Shared_StatTracker_StatisticManager::CheckAchievements(std::vector<BlueprintReads::Achievement> const& axAchievements)
{
    if (axAchievements.empty())
        return;
    // A copy: a reward's handler may make this statistic read its blueprint anew.
    std::vector<BlueprintReads::Achievement> const axEntries = axAchievements;
    for (BlueprintReads::Achievement const& xEntry : axEntries)
    {
        // The current level is asked for at each entry and not once before the loop, so a level
        // change made by an earlier reward's handler counts for the entries after it.
        unsigned int const uLevel = xEntry.m_bCurrentLevel ? Shared_StatTracker::GetCurrentLevel() : xEntry.m_uLevel;
        // Nothing here records that an entry has fired: the event is sent again on each check for
        // as long as the comparison holds.
        if (CompareAttribute(xEntry.m_iScope, xEntry.m_iComparison, xEntry.m_xValue, uLevel))
            Tolva_Rewards_System::HandleEvent(xEntry.m_uRewardEvent, 0u);
    }
}

void Shared_StatTracker::CheckAchievements()
{
    // The count is read again on each turn, so statistics appended by a reward's handler are
    // checked in the same pass.
    for (unsigned int u = 0; u < GetNumStatistics(); ++u)
        GetStatisticByIndex(u)->CheckAchievements();
}

bool Shared_StatTracker::CheckPrerequisites(Tolva_Blueprint const* pxBlueprint, unsigned int uPrefix)
{
    // No value is substituted, and the value prefix of 0 makes the required values come from
    // uPrefix as well.
    return CheckPrerequisites(pxBlueprint, 0u, nullptr, 0u, uPrefix);
}

// All entries must hold, and the first that fails or cannot be evaluated ends the check with
// false.
bool Shared_StatTracker::CheckPrerequisites(Tolva_Blueprint const* pxBlueprint, unsigned int uStat0,
                                            Tolva_Value const* pxValue0, unsigned int uValuePrefix,
                                            unsigned int uPrefix)
{
    if (!pxBlueprint)
        return false;
    Tolva_Blueprint const& xB = *pxBlueprint;
    for (unsigned int n = 1;; ++n)
    {
        unsigned int const uStatName = Numbered(xB, uPrefix, "Statistic", n);
        // Entries are numbered from 1 and the first missing number ends the list. With entries 1
        // and 3 but no 2, entry 3 is not looked at. A blueprint with no entries passes, while a
        // null blueprint fails.
        if (!uStatName)
            return true;
        unsigned int const uStat = xB.GetParameterAsHash(uStatName, 0u);
        Tolva_Value const* pxCompared = ComparedValue(xB, uPrefix, n, uStat, uStat0, pxValue0);
        if (!pxCompared)
            return false;
        // A separate value prefix lets the same statistics and comparisons be tested against
        // another set of required values; only the "Value" parameter is taken from it.
        unsigned int const uRequiredName = Numbered(xB, uValuePrefix ? uValuePrefix : uPrefix, "Value", n);
        Tolva_Value const* pxRequired = uRequiredName ? xB.GetParameterValueByHashID(uRequiredName) : nullptr;
        if (!pxRequired)
            return false;
        unsigned int const uComparisonName = Numbered(xB, uPrefix, "Comparison", n);
        int const iComparison = uComparisonName ? xB.GetParameterAsInt(uComparisonName, 0) : 0;
        if (!PrerequisiteHolds(iComparison, *pxCompared, *pxRequired))
            return false;
    }
}
