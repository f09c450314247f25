#pragma once
// Tolva_FG2_NodeFactory: makes the engine's FG2 node types by type hash.
//
// Threads: main thread only.
#include "Tolva/Independent/Core/FlowGraph/Tolva_FG2_Node.h"
#include "Tolva/Independent/Core/NodeGraph/Tolva_NG_NodeFactory.h"

// Makes the engine's FG2 node types (Tolva_FG2_Nodes.h). Derived factories
// (the menu system's) add their own.
class Tolva_FG2_NodeFactory : public Tolva_NG_NodeFactory
{
public:
    Tolva_FG2_NodeFactory();
    Tolva_FG2_Node* CreateNode(unsigned int uTypeHash) const override;

    static Tolva_FG2_NodeFactory s_xNodeFactory;
};
