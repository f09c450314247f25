#pragma once
// The multiplayer pages' sample content (WriteBlueprints, samples/levels.tlx):
//
//   "BLUE"  the online configuration type (0xBDAD96AE): blueprint
//           "Multiplayer" with ShowPings true, which the front end's online
//           menus apply once the link is up
//
// Threads: the builder's main thread.

class Tolva_Chunk_Stream;

namespace Tamber4_MPPagesSamples
{
constexpr unsigned int kuOnlineConfigType = 0xBDAD96AEu;
constexpr char const* kszOnlineConfig = "Multiplayer";

void WriteBlueprints(Tolva_Chunk_Stream& out);
} // namespace Tamber4_MPPagesSamples
