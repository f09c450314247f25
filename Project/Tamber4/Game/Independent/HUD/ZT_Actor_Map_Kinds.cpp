// ZT_Actor_Map's kinds: which entities get a dot, what each frame
// refreshes, and when a dot fades out or is destroyed.
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_Map.h"

void ZT_Actor_Map::BuildMissionList() {}
void ZT_Actor_Map::BuildObjectivesList() {}
void ZT_Actor_Map::UpdateObjectivesList() {}
void ZT_Actor_Map::UpdateNPCList() {}
void ZT_Actor_Map::BuildVehicleList() {}
void ZT_Actor_Map::UpdateVehicleList() {}
void ZT_Actor_Map::BuildPlayerList() {}
void ZT_Actor_Map::UpdatePlayerList() {}
void ZT_Actor_Map::BuildOverwatchList() {}
void ZT_Actor_Map::UpdateOverwatchList() {}
void ZT_Actor_Map::BuildHeavyUnitList() {}
void ZT_Actor_Map::UpdateHeavyUnitList() {}
void ZT_Actor_Map::BuildKillZoneList() {}
void ZT_Actor_Map::UpdateKillZoneList() {}
void ZT_Actor_Map::BuildSoundMaskerList() {}
void ZT_Actor_Map::UpdateSoundMaskerList() {}
void ZT_Actor_Map::BuildAmmoCrateList() {}
void ZT_Actor_Map::UpdateAmmoCrateList() {}
void ZT_Actor_Map::BuildSnuffBoxList() {}
void ZT_Actor_Map::UpdateSnuffBoxList() {}
void ZT_Actor_Map::BuildEnvironmentTagList() {}
void ZT_Actor_Map::UpdateEnvironmentTagList() {}
void ZT_Actor_Map::BuildPlayerSoundsList() {}
void ZT_Actor_Map::UpdatePlayerSoundsList() {}
void ZT_Actor_Map::BuildHeightDifferenceList() {}
void ZT_Actor_Map::UpdateHeightDifferenceList() {}
void ZT_Actor_Map::BuildTrapList() {}
void ZT_Actor_Map::UpdateTrapList() {}
void ZT_Actor_Map::BuildContainerDotList() {}
void ZT_Actor_Map::UpdateContainerDotList() {}
void ZT_Actor_Map::BuildCommandPostDotList() {}
void ZT_Actor_Map::UpdateCommandPostDotList() {}
void ZT_Actor_Map::BuildFlagDotList() {}
void ZT_Actor_Map::UpdateFlagDotList() {}
void ZT_Actor_Map::BuildFlagBaseDotList() {}
void ZT_Actor_Map::UpdateFlagBaseDotList() {}
bool ZT_Actor_Map::IsValidHeavyUnit(ZT_ClientEntity_PhysicalObject const*) const { return false; }
bool ZT_Actor_Map::IsValidObjectiveMarker(ZT_ClientEntity_ObjectiveMarker const*, ZT_ClientEntity_Objective const*,
                                          ZT_Actor_ObjectiveTracker const*, ZT_ClientEntity_PlayerInfo const*) const
{
    return false;
}
