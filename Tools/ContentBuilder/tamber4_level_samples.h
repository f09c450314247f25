#pragma once
// The sample level (samples/sample_level.tlx below the content root), the
// archive tamber4 plays when started with the level argument naming it:
//
//   "PHEN"  a 40 x 40 floor on y = 0 (up is -y) and three 4 m walls along
//           its far and side edges, facing in
//   "TXNM", "RSCF", "MRSP"  two textured materials, floor and crate
//   "RSCF"  the floor and walls as the environment renderer's strips, one
//           per 4 x 4 m tile, tinted (grey floor, bluer walls)
//   "STPS"  the player's start and camera: (0, -1.7, -14), looking down +z
//   "ENTI"  an objective marker above the pyramid (guid 5001) and a proxy
//           volume round the pyramid's foot (guid 5002)
//   "PHBD"  a 10-layer square pyramid of unit crates (385, bottom layer 10 x
//           10 centred at (0, y, 6)) and four crates dropped onto it
//
// Threads: the builder's main thread.
#include <string>

namespace Tamber4_LevelSamples
{
constexpr unsigned int kuPyramidLayers = 10;
constexpr unsigned int kuPyramidBoxes = 385;
constexpr unsigned int kuDroppedBoxes = 4;
constexpr unsigned int kuMarkerGuid = 5001u;
constexpr unsigned int kuVolumeGuid = 5002u;

// Writes samples/sample_level.tlx below root.
bool Write(std::string const& root);
// Loads it back through the engine's handlers (the file layer over root
// already); answers the number of failures.
int Check();
} // namespace Tamber4_LevelSamples
