#pragma once
// Tolva_NG_LinkIterator / Tolva_NG_LinkConstIterator: walk the links of a
// node's output (or input) connectors.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/NodeGraph/Tolva_NG_Node.h"

// Walks every link of a node's output connectors (or input connectors):
// connectors in table order, each connector's links in order.
template <class TNode, class TLink>
class Tolva_NG_LinkIteratorT
{
public:
    Tolva_NG_LinkIteratorT(TNode& rxNode, bool bOutputs)
        : m_xConnector(bOutputs ? rxNode.GetOutputConnectors().Begin() : rxNode.GetInputConnectors().Begin())
    {
        Settle();
    }
    bool IsIterating() const { return m_xConnector.IsValid(); }
    TLink* GetData() const { return IsIterating() ? m_xConnector.GetValue()->GetLink(m_uLink) : nullptr; }
    Tolva_NG_Connector* GetCurrentConnector() const { return IsIterating() ? m_xConnector.GetValue() : nullptr; }
    void Next()
    {
        if (!IsIterating())
            return;
        ++m_uLink;
        Settle();
    }

private:
    void Settle()
    {
        while (m_xConnector.IsValid() && m_uLink >= m_xConnector.GetValue()->GetNumLinks())
        {
            m_xConnector.Next();
            m_uLink = 0;
        }
    }

    Tolva_NG_Node::ConnectorTable::Iterator m_xConnector;
    unsigned int m_uLink = 0;
};
typedef Tolva_NG_LinkIteratorT<Tolva_NG_Node, Tolva_NG_Link> Tolva_NG_LinkIterator;
typedef Tolva_NG_LinkIteratorT<Tolva_NG_Node const, Tolva_NG_Link const> Tolva_NG_LinkConstIterator;
