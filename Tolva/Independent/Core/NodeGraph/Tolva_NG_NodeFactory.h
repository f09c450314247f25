#pragma once
// Tolva_NG_NodeFactory: makes the nodes of a node graph by type hash.
//
// Threads: main thread only.
#include "Tolva/Independent/Collections/Tolva_Collection_LinkedList.h"

class Tolva_NG_Node;

// Makes nodes by type hash. The list of supported types is what the factory
// offers (authoring tools list it); CreateNode alone decides.
class Tolva_NG_NodeFactory
{
public:
    Tolva_NG_NodeFactory();
    Tolva_NG_NodeFactory(Tolva_NG_NodeFactory const&) = delete;
    Tolva_NG_NodeFactory& operator=(Tolva_NG_NodeFactory const&) = delete;
    virtual ~Tolva_NG_NodeFactory() = default;
    // A plain node for the generic type, null for any other.
    virtual Tolva_NG_Node* CreateNode(unsigned int uTypeHash) const;

    void AddSupportedType(unsigned int uTypeHash) { m_xSupportedTypes.PushBack(uTypeHash); }
    // Removes the first entry equal to it.
    void RemoveSupportedType(unsigned int uTypeHash);
    Tolva_Collection_LinkedList<unsigned int> const& GetSupportedTypes() const { return m_xSupportedTypes; }

private:
    Tolva_Collection_LinkedList<unsigned int> m_xSupportedTypes;
};
