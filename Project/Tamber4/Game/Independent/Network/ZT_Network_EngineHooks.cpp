// The game's answers to the engine's online link: invitations wait until
// the front end can take them, and multiplayer content counts as present
// once the "_multiplayer" blocks are downloaded. (The network's own hooks,
// no bots, no players by name, every message queued, sent and handled,
// payloads in the machine's byte order, are the engine's neutral answers.)
#include "Project/Tamber4/Game/Independent/Core/ZT_Core.h"
#include "Tolva/Independent/Network/Tolva_NetLinkManager.h"

bool Tolva_NetLinkManager::Project_AreBlocksDownloaded() { return ZT_Core::AreBlocksDownloaded("_multiplayer"); }
