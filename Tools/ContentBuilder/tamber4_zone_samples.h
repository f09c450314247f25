#pragma once
// The sample level's multiplayer zones, written into samples/sample_level.tlx:
//
//   "ENTI"  a kill zone (class 0x8030, guid kuKillZoneGuid): record version
//           0, the server entity's record, the params (version 9: a 3 m
//           radius of its own, 60 s, not infinite) by the far wall
//   "ENTI"  two controlled zones (class 0x8023, guids kuControlledZoneGuid
//           and kuSecondControlledZoneGuid): record version 5, the server
//           entity's record, the params (version 8, no team), starting
//           active with flag base kuFlagBaseGuid and no container
//
// A kill zone is inactive after loading and the level's scripting never
// switches it on, so the kill-zone system runs over it without counting;
// the controlled zone starts active, so it gets no container. Both client
// halves are made from the servers' create messages.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_ZoneSamples
{
constexpr unsigned int kuKillZoneGuid = 9800u;
constexpr unsigned int kuControlledZoneGuid = 9801u;
constexpr unsigned int kuFlagBaseGuid = 9802u;
constexpr unsigned int kuSecondControlledZoneGuid = 16700u;
constexpr unsigned short kusKillZoneClass = 0x8030;
constexpr unsigned short kusControlledZoneClass = 0x8023;
// The entities the level holds for this sample: a kill zone and two
// controlled zones.
constexpr unsigned int kuEntities = 3;

void Write(Tolva_Chunk_Stream& out);
// Reads the level back: every record read as written; the number of
// failures (a console line).
int Check();
} // namespace Tamber4_ZoneSamples
