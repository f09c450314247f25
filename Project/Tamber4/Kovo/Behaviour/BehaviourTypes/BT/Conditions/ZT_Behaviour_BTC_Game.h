#pragma once
// The game's conditions. Each answers CheckCondition from its own record
// (false for a record of another kind, or a value that does not resolve to
// the kind it needs: float, bool, 3-vector, guid); the condition base does
// the rest (when to check, caching, finishing, keep running).
//
//   4001 should use tactical node: always true.
//   4002 is at emerge point: the cover point's emerge point nearest the test
//        position among those strictly within the radius; a can-run query
//        answers true and writes nothing, otherwise the pop-in animation of
//        the side the emerge point lies on (Tactical/ZT_CoverAnimations.h) goes to
//        the output as an animation hash (high cover exactly in line with
//        the cover point: true, nothing written).
//   4004 can choose position: the brain's functor of the record's type (a
//        position selector) runs the record's settings from the start
//        position at once; a position found and written is true. The
//        functor always goes back to the brain.
//   4005 the turret of the guid has the position in its field of fire;
//   4006 and 4010 the markup (goal) volume of the guid contains it.
//   4009 will damage squad mates: false when a proxy record of the owner
//        actor's allegiance (its own included) lies strictly within the
//        radius of the position; true otherwise, and without an owner actor.
//   901  has threat: a squad's brain asks the squad whether any member is
//        aware of a target; an actor's brain, whether it has a best threat.
//   905  line of sight: the framework's cast, testing bounding boxes only
//        when the record says so or the target is an actor hiding in cover,
//        with the record's project flags.
//
// Saved state of each: u32 version 0, then the base's; another version
// reads nothing more (named on the console).
//
// Threads: the main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_Base.h"
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Conditions/Kovo_Behaviour_BTC_Queries.h"

namespace Tolva_Navigation
{
class NavigationFunctor;
}

// The saved-state framing every game condition shares.
template <class TBase>
class ZT_Behaviour_BTC_Saved : public TBase
{
public:
    using TBase::TBase;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
};

template <unsigned int TYPE>
class ZT_Behaviour_BTC_GameCondition final : public ZT_Behaviour_BTC_Saved<Kovo_Behaviour_BTC_Base>
{
public:
    static constexpr unsigned int kuTypeID = TYPE;
    explicit ZT_Behaviour_BTC_GameCondition(Kovo_Brain& rxBrain) : ZT_Behaviour_BTC_Saved(kuTypeID, rxBrain) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTC_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool CheckCondition(ConditionCheckContext uContext) override;
};
using ZT_Behaviour_BTC_ShouldUseTacticalNode = ZT_Behaviour_BTC_GameCondition<4001>;
using ZT_Behaviour_BTC_IsAtEmergePoint = ZT_Behaviour_BTC_GameCondition<4002>;
using ZT_Behaviour_BTC_IsPositionInFieldOfFire = ZT_Behaviour_BTC_GameCondition<4005>;
using ZT_Behaviour_BTC_IsInsideMarkupVolume = ZT_Behaviour_BTC_GameCondition<4006>;
using ZT_Behaviour_BTC_WillDamageSquadMates = ZT_Behaviour_BTC_GameCondition<4009>;
using ZT_Behaviour_BTC_IsInsideGoalVolume = ZT_Behaviour_BTC_GameCondition<4010>;

template <>
bool ZT_Behaviour_BTC_GameCondition<4001>::CheckCondition(ConditionCheckContext uContext);
template <>
bool ZT_Behaviour_BTC_GameCondition<4002>::CheckCondition(ConditionCheckContext uContext);
template <>
bool ZT_Behaviour_BTC_GameCondition<4005>::CheckCondition(ConditionCheckContext uContext);
template <>
bool ZT_Behaviour_BTC_GameCondition<4006>::CheckCondition(ConditionCheckContext uContext);
template <>
bool ZT_Behaviour_BTC_GameCondition<4009>::CheckCondition(ConditionCheckContext uContext);
template <>
bool ZT_Behaviour_BTC_GameCondition<4010>::CheckCondition(ConditionCheckContext uContext);

class ZT_Behaviour_BTC_CanChoosePosition final : public ZT_Behaviour_BTC_Saved<Kovo_Behaviour_BTC_Base>
{
public:
    static constexpr unsigned int kuTypeID = 4004;
    explicit ZT_Behaviour_BTC_CanChoosePosition(Kovo_Brain& rxBrain) : ZT_Behaviour_BTC_Saved(kuTypeID, rxBrain) {}
    ~ZT_Behaviour_BTC_CanChoosePosition() override;
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTC_Base::IsBaseOrDerivativeOf(uTypeID);
    }
    bool CheckCondition(ConditionCheckContext uContext) override;

private:
    bool Finish(bool bResult);
    Tolva_Navigation::NavigationFunctor* m_pxFunctor = nullptr;
};

class ZT_Behaviour_BTC_HasThreat final : public ZT_Behaviour_BTC_Saved<Kovo_Behaviour_BTC_HasThreat>
{
public:
    // Whether any member of the squad is aware of a target (a squad's property).
    static constexpr unsigned int kuSquadAwarePropertyHash = 0xF0A35802u;
    explicit ZT_Behaviour_BTC_HasThreat(Kovo_Brain& rxBrain) : ZT_Behaviour_BTC_Saved(rxBrain) {}
    bool CheckCondition(ConditionCheckContext uContext) override;
};

class ZT_Behaviour_BTC_LOSCheck final : public ZT_Behaviour_BTC_Saved<Kovo_Behaviour_BTC_LOSCheck>
{
public:
    static constexpr unsigned short kusActorClassID = 0x8001;
    explicit ZT_Behaviour_BTC_LOSCheck(Kovo_Brain& rxBrain) : ZT_Behaviour_BTC_Saved(rxBrain) {}
    bool IsBaseOrDerivativeOf(unsigned int uTypeID) const override
    {
        return uTypeID == kuTypeID || Kovo_Behaviour_BTC_LOSCheck::IsBaseOrDerivativeOf(uTypeID);
    }
    bool GetBoundingBoxOnlyFlag() const override;
    unsigned int GetProjectFlags() const override;
};
