#pragma once
// The sample level's game cover points and sniper point, written into
// samples/sample_level.tlx:
//
//   "ENTI"  two of the game's cover points (class 0x8005, guids 5211 and
//           5212, server halves only) at the pyramid's back corners, facing
//           it (-z), each with its linked entity guid 999 and no users,
//           and two emerge points with their emerge test data placed as the
//           front corners' engine cover points have theirs (one out past
//           the corner, one back along the face)
//   "ENTI"  one sniper point (class 0x8009, guid 5221, server half only) in
//           the yard's near left quarter, crouching, no sectors switched
//           off: the left wall, 5 m off, shuts the sectors facing it and
//           trims the two beside them when the level loads
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;
class Tolva_Quat;
class Tolva_Vector_3;

namespace Tamber4_GameMarkupSamples
{
constexpr unsigned int kuCoverPoints = 2;
constexpr unsigned int kauCoverGuids[kuCoverPoints] = {5211u, 5212u};
constexpr unsigned int kuSniperPointGuid = 5221u;
constexpr float kafSniperPoint[3] = {-15.0f, 0.0f, -15.0f};
constexpr unsigned int kuEntities = kuCoverPoints + 1;

void Write(Tolva_Chunk_Stream& out);
// One more of the game's cover points (its record as the two above, no
// emerge points), for a sample of its own.
void WriteCoverPoint(Tolva_Chunk_Stream& out, unsigned int uGuid, Tolva_Vector_3 const& rxAt, Tolva_Quat const& rxOrientation);
// One more of the game's sniper points (its record as the one above), in
// the stance (kiStanceCrouch or kiStanceStand) with its sector mask on:
// abOff[k] switches sector k off.
constexpr int kiStanceCrouch = 0;
constexpr int kiStanceStand = 2;
void WriteSniperPoint(Tolva_Chunk_Stream& out, unsigned int uGuid, Tolva_Vector_3 const& rxAt, Tolva_Quat const& rxOrientation,
                      int iStance, bool const (&abOff)[8]);
// Finds the records in Samples\sample_level.tlx again; prints a console
// line and answers the number of failures (0 or 1).
int Check();
} // namespace Tamber4_GameMarkupSamples
