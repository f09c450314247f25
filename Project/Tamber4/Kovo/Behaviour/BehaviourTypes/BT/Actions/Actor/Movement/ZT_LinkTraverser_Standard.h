#pragma once
// ZT_LinkTraverser_Standard (kind 1): the game's traverser of ordinary
// links, the actor movement behaviour's last and default traverser. For now
// the framework's standard traverser's walk under the game's name.
//
// Threads: inside the owning movement behaviour's update.
#include "Project/Kovo/Behaviour/BehaviourTypes/Movement/Kovo_LinkTraversers.h"

class ZT_LinkTraverser_Standard : public Kovo_LinkTraverser_Standard
{
};
