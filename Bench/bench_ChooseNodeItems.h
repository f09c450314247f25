#pragma once
// What the choose-node benches share: the scattered node places and the
// framework score items they grade with, set up as tree data would.
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_Evaluation.h"
#include "Project/Kovo/ChooseNode/Kovo_ChooseNode_ScoreItem.h"
#include "Tolva/Independent/AI/Nodes/Tolva_ServerEntity_Node.h"

#include <memory>
#include <vector>

namespace bench_ChooseNodeItems
{
inline Kovo_MetaValue Literal(Tolva_Any_Type const& rxValue)
{
    return Kovo_MetaValue(rxValue, Kovo_MetaValue::kuLiteral);
}

// A scattered grid over 100 x 100 m, the same on every run.
inline Tolva_Vector_3 NodePosition(unsigned int u)
{
    float const fX = static_cast<float>((u * 37u) % 100u) + 0.25f * static_cast<float>(u % 3u);
    float const fZ = static_cast<float>((u * 61u) % 97u) + 0.5f * static_cast<float>(u % 5u);
    return {fX, 0.0f, fZ};
}

// uCount active location nodes of class T at NodePosition(0..), guids from
// uFirstGuid, each given to fnPlace before the node k-d tree is built; the
// tree is reset when they go.
template <class T>
struct PlacedNodes
{
    template <class Place>
    PlacedNodes(unsigned int uCount, unsigned int uFirstGuid, Place const& fnPlace)
    {
        for (unsigned int u = 0; u < uCount; ++u)
        {
            auto* pxNode = new T(T::kusClassID, uFirstGuid + u);
            pxNode->SetPosition(NodePosition(u));
            fnPlace(*pxNode, u);
            pxNode->SetEntityActive(true);
            xNodes.emplace_back(pxNode);
        }
        Tolva_ServerEntity_Node::BuildKDTree();
    }
    ~PlacedNodes()
    {
        xNodes.clear();
        Tolva_ServerEntity_Node::ResetKDTree();
    }
    std::vector<std::unique_ptr<T>> xNodes;
};

// The range band about the centre (graded nearest first) and the
// direction from the centre along +z (ideal 0, within 180 degrees).
inline void AddRangeAndDirection(Kovo_ChooseNode_Settings& rxSettings, float fMinimum, float fMaximum)
{
    auto* pxRange = new Kovo_ChooseNode_ScoreItem_Range();
    pxRange->m_uMode = 1;
    pxRange->m_xMinimum = Kovo_MetaValue::MakeLiteral(fMinimum);
    pxRange->m_xMaximum = Kovo_MetaValue::MakeLiteral(fMaximum);
    pxRange->m_xPosition = rxSettings.m_xCentre;
    rxSettings.AddScoreItem(pxRange);
    auto* pxDirection = new Kovo_ChooseNode_ScoreItem_Direction();
    pxDirection->m_xOrigin = rxSettings.m_xCentre;
    pxDirection->m_xFrom = Literal(Tolva_Any_Type(Tolva_Vector_3()));
    pxDirection->m_xTo = Literal(Tolva_Any_Type(Tolva_Vector_3(0.0f, 0.0f, 1.0f)));
    pxDirection->m_xIdealAngle = Kovo_MetaValue::MakeLiteral(0.0f);
    pxDirection->m_xMaximumAngle = Kovo_MetaValue::MakeLiteral(180.0f);
    rxSettings.AddScoreItem(pxDirection);
}

// A random rejection of the given share.
inline void AddRejection(Kovo_ChooseNode_Settings& rxSettings, float fRejection)
{
    auto* pxRandom = new Kovo_ChooseNode_ScoreItem_RandomRejection();
    pxRandom->m_xProbability = Kovo_MetaValue::MakeLiteral(fRejection);
    rxSettings.AddScoreItem(pxRandom);
}

// A random pick among the best uTopX.
inline void SetTopX(Kovo_ChooseNode_Settings& rxSettings, unsigned int uTopX)
{
    auto* pxTop = new Kovo_ChooseNode_PickItem_TopX();
    pxTop->m_xValue = Literal(Tolva_Any_Type(static_cast<int>(uTopX)));
    rxSettings.SetPickItem(pxTop);
}
} // namespace bench_ChooseNodeItems
