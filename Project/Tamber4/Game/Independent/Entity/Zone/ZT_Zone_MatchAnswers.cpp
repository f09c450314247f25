// The zones' default match answer: the end-of-game data the match flow
// received.
#include "Project/Tamber4/Game/Independent/Entity/Zone/ZT_Zone_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Multiplayer/ZT_Multiplayer_Game.h"

bool ZT_Zone_Neighbours::HasEndOfGameArrived() const { return ZT_Multiplayer_Game::HasEndGameMessageReceived(); }
