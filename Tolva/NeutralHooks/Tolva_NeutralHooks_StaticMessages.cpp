// Neutral game hook of the static message registry: the game adds no
// message types and replaces none.
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/NeutralHooks/Tolva_NeutralHooks.h"

TOLVA_NEUTRAL_HOOK void Tolva_StaticMessage_System::Project_RegisterStaticMessages() {}
