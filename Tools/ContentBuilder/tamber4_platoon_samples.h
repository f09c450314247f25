#pragma once
// The frame bench's platoon level (samples/sample_level_48.tlx): the sample
// level as it is, then kuSoldiers more soldiers, so that the cost of a
// soldier in a frame is the difference between the two levels' frames:
//
//   "ENTI"  kuSoldiers soldiers (class 0x8001, guids kuFirstSoldierGuid on,
//           server halves only) of the sample soldier blueprint, with its
//           senses and reactions, spread over the characters' waypoint grid
//           (x -15 to 15, z -18 to -6, lines 5 m and 4 m apart): two to a
//           cell across (kfCellOffset either side of its middle) in the
//           grid's two outer columns of cells on each side, two to a cell
//           along (kfBandOffset either side), kuColumns by kuRows in all.
//           They stand off the grid's lines, which the characters walk, and
//           leave the middle two columns of cells (x -5 to 5), where the
//           sample run's player walks and shoots, clear; facing down z,
//           each brain starting the tactical chooser's tree
//           (Tamber4_TacticalSamples::kszChooserTree) when it first activates
//   "ENTI"  their kuSquads Axis squads (class 0x8010, guids kuFirstSquadGuid
//           on), kuSquadSize soldiers each in guid order, written by the
//           squads' own writer
//
// The sample level itself is untouched: the platoon lives only in its own
// file.
//
// Threads: the builder's main thread.
#include "Tools/ContentBuilder/tamber4_character_samples.h"


class Tolva_Chunk_Stream;

namespace Tamber4_PlatoonSamples
{
constexpr unsigned int kuSquads = 8;
constexpr unsigned int kuSquadSize = 6;
constexpr unsigned int kuSoldiers = kuSquads * kuSquadSize;
constexpr unsigned int kuFirstSquadGuid = 19700u;
constexpr unsigned int kuFirstSoldierGuid = 19710u;
constexpr unsigned int kuColumns = 8, kuRows = 6;
static_assert(kuColumns * kuRows == kuSoldiers, "one place a soldier");
constexpr unsigned int kuClearCells = 2;
constexpr float kfCellOffset = 1.25f, kfBandOffset = 1.0f;
char const* const kszLevel = "Samples\\sample_level_48.tlx";
char const* const kszLevelFile = "samples/sample_level_48.tlx";

// The place of the soldier of that index (0 to kuSoldiers - 1), x and z.
float SoldierX(unsigned int uSoldier);
float SoldierZ(unsigned int uSoldier);
// The soldiers and their squads, after the sample level's entities.
void Write(Tolva_Chunk_Stream& out);
// Finds the platoon's soldiers and squads in the platoon level again;
// prints a console line and answers the number of failures (0 or 1).
int Check();
} // namespace Tamber4_PlatoonSamples
