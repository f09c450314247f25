#pragma once
// The sample level's enemy squad for its combat actions, written into
// samples/sample_level.tlx after the squads:
//
//   "ENTI"  two soldiers (class 0x8001, guids kuFirstSoldierGuid on, server
//           halves only) of the sample soldier blueprint, standing on the
//           floor beyond the pyramid's left side ((-12, 16) and
//           (-13.5, 18)), in view of the player's start (0, -1.7, -14) past
//           the pyramid and clear of the walls' and the characters' part of
//           its picture, facing down z: away from the player, so they
//           neither see it nor stand in its way
//   "ENTI"  their Axis squad (class 0x8010, guid kuSquadGuid), written by
//           the squads' own writer
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_CombatSamples
{
constexpr unsigned int kuSquadGuid = 8750u;
constexpr unsigned int kuFirstSoldierGuid = 8751u;
constexpr unsigned int kuSoldiers = 2;
constexpr float kafSoldierX[kuSoldiers] = {-12.0f, -13.5f};
constexpr float kafSoldierZ[kuSoldiers] = {16.0f, 18.0f};
// The entities the level holds for this sample: the soldiers and their squad.
constexpr unsigned int kuEntities = kuSoldiers + 1;

void Write(Tolva_Chunk_Stream& out);
// Finds the soldiers and the squad in Samples\sample_level.tlx again;
// prints a console line and answers the number of failures (0 or 1).
int Check();
// The same for any squad of soldiers written by the squads' and soldiers'
// writers: szSquad names it in the console line.
int CheckSquad(char const* szSquad, unsigned int uSquadGuid, unsigned int uFirstSoldier, unsigned int uSoldiers);
} // namespace Tamber4_CombatSamples
