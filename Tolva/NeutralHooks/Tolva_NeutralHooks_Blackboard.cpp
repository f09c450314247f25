// Neutral game hooks of blackboards: the engine makes its own blackboard
// system, and old user data goes through the built-in conversion.
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_System.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK Tolva_Blackboard_System* Tolva_Blackboard_System::Project_CreateBlackboardSystem() { return nullptr; }

TOLVA_NEUTRAL_HOOK bool Kovo_BehaviourTree_System::Project_ConvertOldGnUDData(int, unsigned short&) { return false; }
