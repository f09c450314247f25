// Neutral game hooks of the menu cutscenes: without a game there is no front
// end, so the menu cutscenes never act, and the look is not inverted.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Cutscenes.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK bool Tolva_GUIMenu_Cutscenes::Project_IsInFrontEnd() { return false; }
TOLVA_NEUTRAL_HOOK bool Tolva_GUIMenu_Cutscenes::Project_IsLookInverted() { return false; }
