#pragma once
// A brain whose blackboard variables live in a map the test fills: a
// variable is read and written only when the test put it there first; the
// board expressions reach is the one the test hands over (others as the
// base brain finds them).
//
//   kovo_test_board_brain::BoardBrain xBrain;
//   xBrain.m_xVars[{kuBoard, kuVar}] = Tolva_Any_Type(2.0f);
//
// Threads: test main thread only.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"

#include <map>
#include <utility>

namespace kovo_test_board_brain
{

class BoardBrain : public Kovo_Brain
{
public:
    using Kovo_Brain::Kovo_Brain;

    bool GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue) const override
    {
        auto const it = m_xVars.find({rxRef.m_uBlackboardHash, rxRef.m_uVariableHash});
        if (it == m_xVars.end())
            return false;
        rxValue = it->second;
        return true;
    }
    bool SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue) override
    {
        auto const it = m_xVars.find({rxRef.m_uBlackboardHash, rxRef.m_uVariableHash});
        if (it == m_xVars.end())
            return false;
        it->second = rxValue;
        return true;
    }
    Tolva_Blackboard* GetBlackboard(unsigned int uNameHash) const override
    {
        return m_pxBoard && m_pxBoard->GetHashID() == uNameHash ? m_pxBoard : Kovo_Brain::GetBlackboard(uNameHash);
    }

    std::map<std::pair<unsigned int, unsigned int>, Tolva_Any_Type> m_xVars;
    Tolva_Blackboard* m_pxBoard = nullptr;
};

} // namespace kovo_test_board_brain
