#pragma once
// The framework's query conditions over the condition base. Each asks its
// service through the brain's owner interface and fails when the owner has
// none, or when a value it needs does not resolve:
//   line of sight (905): the line from the from position to the to position
//     (each resolved with its option as the default), cut at the maximum
//     distance, is clear when nothing is hit, the target entity is hit, or
//     the hit lies no nearer than the length less the distance tolerance.
//     A class of its own: a game's form derives from it and changes what
//     the cast tests through its four hooks (the record's answers, project
//     flags 0, unless overridden).
//   playing move (910): the entity's current move is (expected 1) or is not
//     (expected 0; also no move at all) the record's move.
//   can see (911): the observer's brain's answer for the target and
//     threshold.
//   provides cover from (912): the cover point's first or alternative cover
//     test against the threat position.
//   orientation check (913): the angle between the owner's forward axis and
//     the direction to the target position (kind 0) or the target
//     orientation's forward axis (other kinds) is below the angle (degrees,
//     clamped 0-180), the vertical component removed first when asked.
//   can play move (914): the entity's can-play answer ANDed with the mask.
//   line of fire (921): the navigation graph's line-of-fire test between the
//     two positions, the option choosing which (false when unresolved).
//   physics check (922): a sweep of the record's shape from the start must
//     reach the end: within the tolerance when it resolves to a float,
//     otherwise to a squared distance below 1e-6.
//   waypoint zone (923): the first waypoint (the waypoint id, or the one
//     nearest the first position) and the one nearest the second position
//     share a navigation zone.
//
// Threads: the main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_Base.h"

template <unsigned int TYPE>
class Kovo_Behaviour_BTC_Query final : public Kovo_Behaviour_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = TYPE;
    explicit Kovo_Behaviour_BTC_Query(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTC_Base(kuTypeID, rxBrain) {}
    bool CheckCondition(ConditionCheckContext uContext) override;
};

class Kovo_Behaviour_BTC_LOSCheck : public Kovo_Behaviour_BTC_Base
{
public:
    static constexpr unsigned int kuTypeID = 905;
    explicit Kovo_Behaviour_BTC_LOSCheck(Kovo_Brain& rxBrain, unsigned int uTypeID = kuTypeID)
        : Kovo_Behaviour_BTC_Base(uTypeID, rxBrain)
    {
    }
    bool CheckCondition(ConditionCheckContext uContext) override;
    // What the cast tests; false and 0 without a line-of-sight record.
    virtual bool GetBoundingBoxOnlyFlag() const;
    virtual unsigned int GetFlagsToIgnore() const;
    virtual unsigned int GetFlagsToTestFor() const;
    virtual unsigned int GetProjectFlags() const;
};

using Kovo_Behaviour_BTC_PlayingMove = Kovo_Behaviour_BTC_Query<910>;
using Kovo_Behaviour_BTC_CanSee = Kovo_Behaviour_BTC_Query<911>;
using Kovo_Behaviour_BTC_ProvidesCoverFrom = Kovo_Behaviour_BTC_Query<912>;
using Kovo_Behaviour_BTC_OrientationCheck = Kovo_Behaviour_BTC_Query<913>;
using Kovo_Behaviour_BTC_CanPlayMove = Kovo_Behaviour_BTC_Query<914>;
using Kovo_Behaviour_BTC_LOFCheck = Kovo_Behaviour_BTC_Query<921>;
using Kovo_Behaviour_BTC_PhysicsCheck = Kovo_Behaviour_BTC_Query<922>;
using Kovo_Behaviour_BTC_WaypointZoneCheck = Kovo_Behaviour_BTC_Query<923>;

// Each query answers its own check (defined beside the others).
template <>
bool Kovo_Behaviour_BTC_Query<910>::CheckCondition(ConditionCheckContext uContext);
template <>
bool Kovo_Behaviour_BTC_Query<911>::CheckCondition(ConditionCheckContext uContext);
template <>
bool Kovo_Behaviour_BTC_Query<912>::CheckCondition(ConditionCheckContext uContext);
template <>
bool Kovo_Behaviour_BTC_Query<913>::CheckCondition(ConditionCheckContext uContext);
template <>
bool Kovo_Behaviour_BTC_Query<914>::CheckCondition(ConditionCheckContext uContext);
template <>
bool Kovo_Behaviour_BTC_Query<921>::CheckCondition(ConditionCheckContext uContext);
template <>
bool Kovo_Behaviour_BTC_Query<922>::CheckCondition(ConditionCheckContext uContext);
template <>
bool Kovo_Behaviour_BTC_Query<923>::CheckCondition(ConditionCheckContext uContext);

namespace Kovo_Behaviour_BTC_Queries
{
// Whether uType is one of the query conditions; their size and creation.
bool IsQueryType(unsigned int uType);
unsigned int GetSize(unsigned int uType);
Kovo_Behaviour* CreateHere(unsigned int uType, Kovo_Brain& rxBrain, void* pMemory);
} // namespace Kovo_Behaviour_BTC_Queries
