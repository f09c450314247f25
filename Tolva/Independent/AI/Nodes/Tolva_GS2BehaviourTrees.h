#pragma once
// Tolva_GS2BehaviourTrees: how gamescene nodes, attractors and splines find
// the behaviour trees their records name, by tree hash. The trees and their
// parameter records belong to the behaviour framework, whose tree assets
// are not built yet: until they are, the framework (or a test) installs the
// two look-ups here, and with none installed every node answers null.
//
//   Kovo_BehaviourTree const* pxTree = pxNode->GetBT();   // null: no tree
//
// Threads: main thread (installed before levels load).
class Kovo_BehaviourTree;
class Kovo_BehaviourParams;

class Tolva_GS2BehaviourTrees
{
public:
    typedef Kovo_BehaviourTree const* (*FindTreeFn)(unsigned int uTreeHash);
    typedef Kovo_BehaviourParams const* (*GetRootParamsFn)(Kovo_BehaviourTree const& rxTree);
    static inline FindTreeFn s_pfnFindTree = nullptr;
    static inline GetRootParamsFn s_pfnGetRootParams = nullptr;

    // The tree with the hash; null for hash 0, an unknown hash or no look-up.
    static Kovo_BehaviourTree const* FindTree(unsigned int uTreeHash)
    {
        return uTreeHash != 0 && s_pfnFindTree ? s_pfnFindTree(uTreeHash) : nullptr;
    }
    // The root parameter record of the tree with the hash, or null.
    static Kovo_BehaviourParams const* FindRootParams(unsigned int uTreeHash)
    {
        Kovo_BehaviourTree const* const pxTree = FindTree(uTreeHash);
        return pxTree && s_pfnGetRootParams ? s_pfnGetRootParams(*pxTree) : nullptr;
    }
};
