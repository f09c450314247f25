#pragma once
// The framework's measuring conditions over the condition base:
//   health check (903): the owner's health as a percentage of its maximum
//     (asked of the brain's owner interface): mode 0 below the first
//     percentage, 1 strictly between the two, 2 above the first; an owner
//     without a positive maximum fails.
//   range check (904): the distance between the record's two positions
//     against its ranges (squared values): inside d < R (separately: h < R
//     and v < V), outside d > R (h > R or v > V), between R <= d <= OR
//     (h <= OR and v <= OV and (v >= V or h >= R)); h ignores the vertical
//     (second) coordinate. Anything that does not resolve fails.
//   look-direction check (918): the angle between the owner's look direction
//     and the direction to the target is below the record's angle (degrees,
//     clamped to 0-180).
//   compare condition (907): the operand against the record's operator: set
//     and unset (a guid-and-user-data value is set when its guid is
//     not 999, any other value when it resolves), bool true and false, and
//     the orderings and (in)equality against the second operand, resolved
//     only for those. Numbers (int, float, u16, u8) compare by value across
//     kinds; other kinds are only equal or not, and only to the same kind.
//     No operator, or a value that does not resolve, is false.
//   expression condition (920): the record's expression evaluated for the
//     owner with the node's blackboards; true only for a bool true result
//     (an empty expression or another result is false).
//
// Threads: the main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_Base.h"

class Kovo_Behaviour_BTC_HealthCheck final : public Kovo_Behaviour_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 903;
    explicit Kovo_Behaviour_BTC_HealthCheck(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTC_Base(kuTypeID, rxBrain) {}
    void HandleParams(Kovo_BehaviourParams const* pxParams) override;
    bool CheckCondition(ConditionCheckContext uContext) override;

private:
    int m_iMode = 0;
    float m_fFirstPercentage = 50.0f;
    float m_fSecondPercentage = 100.0f;
};

class Kovo_Behaviour_BTC_RangeCheck final : public Kovo_Behaviour_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 904;
    explicit Kovo_Behaviour_BTC_RangeCheck(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTC_Base(kuTypeID, rxBrain) {}
    bool CheckCondition(ConditionCheckContext uContext) override;
};

class Kovo_Behaviour_BTC_LookDirectionCheck final : public Kovo_Behaviour_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 918;
    explicit Kovo_Behaviour_BTC_LookDirectionCheck(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTC_Base(kuTypeID, rxBrain) {}
    bool CheckCondition(ConditionCheckContext uContext) override;
};

class Kovo_Behaviour_BTC_Condition final : public Kovo_Behaviour_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 907;
    explicit Kovo_Behaviour_BTC_Condition(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTC_Base(kuTypeID, rxBrain) {}
    bool CheckCondition(ConditionCheckContext uContext) override;
};

class Kovo_Behaviour_BTC_ExprCondition final : public Kovo_Behaviour_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 920;
    explicit Kovo_Behaviour_BTC_ExprCondition(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTC_Base(kuTypeID, rxBrain) {}
    bool CheckCondition(ConditionCheckContext uContext) override;
};
