#pragma once
// The decorators that write variables on their events (activated,
// deactivated, child succeeded, child failed), then run their child as the
// decorator base does:
//   set variable (810): the event's value, resolved for the node, is written
//     through the event's variable (a blackboard variable keeps its kind; an
//     unset variable or a value that does not resolve writes nothing).
//   lock node (806): the location entity its record names
//     (GetNodeGuid, 999 when it names none) for a game's brain to lock
//     while the child runs; the framework itself locks nothing.
//   expression set variable (816): the event's expression, when enabled, is
//     evaluated for the owner with the node's blackboards.
//
// Threads: the main thread.
#include "Project/Kovo/Behaviour/BehaviourTypes/BT/Decorators/Kovo_Behaviour_BTD_Base.h"

class Kovo_Behaviour_BTD_SetVariable final : public Kovo_Behaviour_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 810;
    explicit Kovo_Behaviour_BTD_SetVariable(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTD_Base(kuTypeID, rxBrain) {}
    bool Activate() override;
    void Deactivate() override;

protected:
    void OnChildFinished(Kovo_Behaviour& rxChild, bool bChildFailed) override;

private:
    void SetForEvent(unsigned int uEvent);
};

class Kovo_Behaviour_BTD_ExprSetVariable final : public Kovo_Behaviour_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 816;
    explicit Kovo_Behaviour_BTD_ExprSetVariable(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTD_Base(kuTypeID, rxBrain) {}
    bool Activate() override;
    void Deactivate() override;

protected:
    void OnChildFinished(Kovo_Behaviour& rxChild, bool bChildFailed) override;

private:
    void EvaluateForEvent(unsigned int uEvent);
};

class Kovo_Behaviour_BTD_LockNode : public Kovo_Behaviour_BTD_Base
{
public:
    static constexpr unsigned int kuTypeID = 806;
    explicit Kovo_Behaviour_BTD_LockNode(Kovo_Brain& rxBrain) : Kovo_Behaviour_BTD_Base(kuTypeID, rxBrain) {}
    unsigned int GetNodeGuid() const;
};
