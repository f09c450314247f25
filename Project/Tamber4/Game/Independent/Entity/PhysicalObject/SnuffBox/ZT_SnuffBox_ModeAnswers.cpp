// The game modes' capture-box calls, answered by the built spawners.
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Entity/Locations/ZT_ServerEntity_SnuffBoxSpawner.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/SnuffBox/ZT_SnuffBox_Neighbours.h"

// The four spawner calls go straight to static functions and need no spawner object from the
// caller.
void ZT_GameMode_Neighbours::ClearSnuffBoxLocations() { ZT_ServerEntity_SnuffBoxSpawner::ClearLocations(); }
void ZT_GameMode_Neighbours::UpdateSnuffBoxSpawning() { ZT_ServerEntity_SnuffBoxSpawner::UpdateSpawning(); }
void ZT_GameMode_Neighbours::SelectNextSnuffBoxLocation() { ZT_ServerEntity_SnuffBoxSpawner::SelectNextLocation(); }
void ZT_GameMode_Neighbours::SpawnSnuffBox() { ZT_ServerEntity_SnuffBoxSpawner::Spawn(); }
// Asks the installed neighbours, not the client list directly, so an object set through Install
// also decides what the game modes are told here.
bool ZT_GameMode_Neighbours::AnyClientSnuffBox() const { return ZT_SnuffBox_Neighbours::Get().AnyClientSnuffBox(); }
