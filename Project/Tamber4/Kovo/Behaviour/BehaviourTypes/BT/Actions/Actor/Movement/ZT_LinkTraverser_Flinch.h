#pragma once
// ZT_LinkTraverser_Flinch (kind 6): the movement's first traverser, which
// takes over while the actor flinches on the way. Not built yet
// (docs/ARCHITECTURE.md, the placeholder table): it never starts.
//
// Threads: inside the owning movement behaviour's update.
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraverser.h"

class ZT_LinkTraverser_Flinch : public Kovo_LinkTraverser
{
public:
    static constexpr int kiKind = 6;
    ZT_LinkTraverser_Flinch() : Kovo_LinkTraverser(kiKind) {}
};
