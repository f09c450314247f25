// ZT_GameMode_Neighbours' default flags: the multiplayer flag placement's.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"

#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_MPFlag_Placement.h"

// Passes uTeam on unchecked and keeps no state of its own, so any range check belongs to the
// placement code.
void ZT_GameMode_Neighbours::RespawnFlag(unsigned int uTeam) { ZT_MPFlag_Placement::RespawnMPFlag(uTeam); }

void ZT_GameMode_Neighbours::RespawnFlags() { ZT_MPFlag_Placement::RespawnMPFlags(); }
