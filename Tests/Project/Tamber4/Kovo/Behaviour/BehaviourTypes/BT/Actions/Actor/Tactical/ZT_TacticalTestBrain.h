/*
 * Supplies the doubles that tactical behaviour tests run on: a brain with a map for a blackboard,
 * helpers that wrap values as behaviour parameters, and a navigation that replaces the real route
 * search once installed. Tests fill the public tables first, run a node, then read back the
 * variables and the logs.
 */
#pragma once
// An actor brain whose blackboard is a map of the variables a test made,
// and a stand-in route search that answers from tables and records what it
// was asked.
#include "Project/Tamber4/Kovo/Core/BrainTypes/Kovo_Project_Brain.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_Fetcher.h"

#include <map>
#include <utility>
#include <vector>

namespace zt_tactical_test
{
struct Owner : Kovo_Brain_OwnerInterface
{
    unsigned int GetOwnerGuid() const override { return 8300; }
};

struct Brain : Kovo_Project_Brain
{
    // The fixed seed makes the random draws the same on every run.
    Brain() : Kovo_Project_Brain(&s_xOwner) { GetRandomGenerator().Seed(8300u, 17u); }
    // Shared by all test brains; being static, it outlives each brain that holds its address.
    static inline Owner s_xOwner;

    bool GetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type& rxValue) const override
    {
        auto const it = m_xVars.find({rxRef.m_uBlackboardHash, rxRef.m_uVariableHash});
        if (it == m_xVars.end())
            return false;
        rxValue = it->second;
        return true;
    }
    // Writes only to variables that already exist. An unknown one is refused, is not created and
    // does not count in m_uWrites; setting up through Variable is not counted either.
    bool SetBlackboardVar(Tolva_Blackboard_Var_Ref const& rxRef, Tolva_Any_Type const& rxValue) override
    {
        auto const it = m_xVars.find({rxRef.m_uBlackboardHash, rxRef.m_uVariableHash});
        if (it == m_xVars.end())
            return false;
        it->second = rxValue;
        ++m_uWrites;
        return true;
    }
    // A variable the blackboard holds, and a reference to it.
    Kovo_MetaValue Variable(unsigned int uVariable, Tolva_Any_Type const& rxValue)
    {
        m_xVars[{kuBoard, uVariable}] = rxValue;
        return Kovo_MetaValue::MakeBlackboardVariable(Ref(uVariable));
    }
    static Tolva_Blackboard_Var_Ref Ref(unsigned int uVariable)
    {
        Tolva_Blackboard_Var_Ref xRef;
        xRef.m_uBlackboardHash = kuBoard;
        xRef.m_uVariableHash = uVariable;
        return xRef;
    }
    // Throws std::out_of_range for a variable that was not made, and gives a default T when no
    // pointer to a T can be had from the value.
    template <class T>
    T Get(unsigned int uVariable) const
    {
        T const* pxValue = m_xVars.at({kuBoard, uVariable}).GetValuePointer<T>();
        return pxValue ? *pxValue : T();
    }

    static constexpr unsigned int kuBoard = 0xB0A4Du;
    std::map<std::pair<unsigned int, unsigned int>, Tolva_Any_Type> m_xVars;
    unsigned int m_uWrites = 0;
};

inline Kovo_MetaValue Literal(Tolva_Any_Type const& rxValue) { return Kovo_MetaValue(rxValue, Kovo_MetaValue::kuLiteral); }

struct Navigation : ZT_TacticalRoute_Neighbours
{
    struct Ask
    {
        Tolva_Vector_3 xFrom, xDirection;
    };
    // Answers by turn: the question is logged first, so an odd log size (1, 3) means the start
    // node and an even one the end node. Callers must ask in pairs, start first, or clear axAsked
    // in between.
    void GetNearestTacticalPointInDirection(Tolva_Vector_3 const& rxFrom, Tolva_Vector_3 const& rxDirection,
                                            unsigned int& ruGuid) const override
    {
        axAsked.push_back({rxFrom, rxDirection});
        unsigned int const uFound = axAsked.size() % 2 == 1 ? uNearStart : uNearEnd;
        // With no node to offer, the caller's guid is left as it was.
        if (uFound != ZT_TacticalNavData::kuNoNode)
            ruGuid = uFound;
    }
    bool GetRouteTo(ZT_TacticalNavData& rxData, Tolva_Vector_3 const&, Tolva_Vector_3 const&, int iType) const override
    {
        // Logged before the outcome is known, so failed searches count as well.
        aiRouteTypes.push_back(iType);
        if (auRoute.empty())
            return false;
        rxData.xRoute = auRoute;
        rxData.iCount = static_cast<int>(auRoute.size());
        return true;
    }
    bool FindLiveTacticalNode(unsigned int uGuid, Tolva_Vector_3& rxPosition) const override
    {
        auto const it = xNodes.find(uGuid);
        if (it == xNodes.end())
            return false;
        rxPosition = it->second;
        return true;
    }

    unsigned int uNearStart = ZT_TacticalNavData::kuNoNode, uNearEnd = ZT_TacticalNavData::kuNoNode;
    std::map<unsigned int, Tolva_Vector_3> xNodes;
    std::vector<unsigned int> auRoute;
    // Mutable because the overrides that fill these logs are const.
    mutable std::vector<Ask> axAsked;
    mutable std::vector<int> aiRouteTypes;
};
} // namespace zt_tactical_test
