#include "Project/Tamber4/Kovo/Behaviour/BehaviourTypes/BT/Actions/Actor/Movement/ZT_LinkTraverser_LookAhead.h"

bool ZT_LinkTraverser_LookAhead::ShouldStart() { return false; }

bool ZT_LinkTraverser_LookAhead::IsValidLinkToTraverse(Tolva_AI_NavConnection const*) const { return false; }

bool ZT_LinkTraverser_LookAhead::IsValidPathPointToTraverse(Tolva_Navigation::PathElt const*) const { return false; }
