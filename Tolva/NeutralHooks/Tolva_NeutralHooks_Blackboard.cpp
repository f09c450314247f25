// Neutral game hooks of blackboards: the engine makes its own blackboard
// system, old user data goes through the built-in conversion, and behaviour
// parameter records come from the framework alone.
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Tolva/Independent/Blackboard/Tolva_Blackboard_System.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK Tolva_Blackboard_System* Tolva_Blackboard_System::Project_CreateBlackboardSystem() { return nullptr; }

TOLVA_NEUTRAL_HOOK bool Kovo_BehaviourTree_System::Project_ConvertOldGnUDData(int, unsigned short&) { return false; }

TOLVA_NEUTRAL_HOOK Kovo_BehaviourParams* Kovo_BehaviourParams::Project_Create(unsigned int, unsigned int) { return nullptr; }
