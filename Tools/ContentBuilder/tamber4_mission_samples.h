#pragma once
// The sample level's mission, written into samples/sample_level.tlx: three
// objectives the sample run's player completes one after the other, and
// the level's end after the last.
//
//   "ENTI"  objective kuReachGuid (class 0x803E, number 3, ready from the
//           start): reach the ground before the ledge the player stops at
//   "ENTI"  objective kuEliminateGuid (number 4, pending): kill the soldier
//           the player shoots on its way to the ledge (Tamber4_SoldierSamples'
//           kuShotSoldierGuid)
//   "ENTI"  objective kuDefendGuid (number 5, pending): hold the ledge for
//           kfDefendTime; as it completes it sends the level's end block
//   "ENTI"  the three markers (class 9, kuFirstMarkerGuid on): the ledge,
//           the shot soldier, and for the defence the ground between the
//           wave's spawn points behind the pyramid (kfDefendMarkerZ), where
//           the ledge is held against
//   "ENTI"  a game volume trigger (class 78, kuReachTriggerGuid) on
//           kafReachBox for its target actor (mask bit 0), the player's
//           actor: as that enters it sends the reached block
//   "ENTI"  a timeline trigger (class 42, kuDefendTimelineGuid), switched
//           off until the eliminated block restarts it; at kfWaveCallTime
//           it sends the wave block, at kfDefendTime the defended block
//
// Blocks (kuBlocks, in this order): reached (complete the first objective,
// ready the second), eliminated (complete the second, ready the third,
// restart the defend timeline; the shot soldier sends it as it dies) and
// defended (complete the third), then the wave (start the wave of soldiers,
// Tamber4_WaveSamples). Each of the first three switches its completed
// objective's marker off, so only the markers of objectives still to do
// stay on: the soldiers keep their grenades off the ground within 12 m of an
// active marker, and the player holding the ledge is more than that from
// the defence's.
//
// The HUD page also carries the mission's reticle: a small square image of
// kuReticleARGB at the page's centre (AddReticle), over the world where the
// player's camera aims.
//
// Threads: the builder's main thread.
#include "Tools/ContentBuilder/tamber4_wave_samples.h"

class Tolva_Chunk_Stream;
class Tolva_GUIMenu_Menu_Page;
class Tolva_StaticMessageBlock;

namespace Tamber4_MissionSamples
{
constexpr unsigned int kuReachGuid = 15400u;
constexpr unsigned int kuEliminateGuid = 15401u;
constexpr unsigned int kuDefendGuid = 15402u;
constexpr unsigned int kuObjectives = 3;
constexpr unsigned int kuFirstNumber = 3;
constexpr unsigned int kuFirstMarkerGuid = 15403u;
constexpr unsigned int kuReachTriggerGuid = 15406u;
constexpr unsigned int kuDefendTimelineGuid = 15407u;
// The reach trigger answers to any player's actor (the spawn system names
// the player's actor as it makes it).
constexpr unsigned int kuReachMask = 1u << 1;
// The ground from just past where the sample run's player fires at the
// soldier before the pyramid (z -11.7, past 10 units from him) up to the
// ledge where it stops (x 0, z -6.2): min x, max x, min y, max y, min z,
// max z (up is -y). The player walks into it as it fires, so the first
// objective completes before the shot soldier's death completes the second.
constexpr float kafReachBox[6] = {-2.0f, 2.0f, -3.0f, 0.5f, -11.5f, -5.0f};
// Held from the shot soldier's death until after the player's leap from the
// ledge.
constexpr float kfDefendTime = 4.0f;
// The wave is called this far into the defence, some frames after the shot
// soldier's death: a checkpoint taken as the death's block arrives holds the
// timeline still to send it, so a restored run calls it as the unbroken one
// does.
constexpr float kfWaveCallTime = 0.2f;
constexpr float kfMarkerRange = 3.0f;
// The defence's marker, behind the pyramid (x 0): 18 m beyond the ledge.
constexpr float kfDefendMarkerZ = 12.0f;

constexpr unsigned int kuBlockReached = 0;
constexpr unsigned int kuBlockEliminated = 1;
constexpr unsigned int kuBlockDefended = 2;
constexpr unsigned int kuBlockWave = 3;
constexpr unsigned int kuBlocks = 4;
// The entities the level holds for this sample.
constexpr unsigned int kuEntities = 2 * kuObjectives + 2 + Tamber4_WaveSamples::kuEntities;

// The reticle: id, colour, and its square's side on the 1024 x 768 page.
constexpr unsigned int kuReticleID = 0x5A4B8010u;
constexpr unsigned int kuReticleARGB = 0xFFFF3020u;
constexpr float kfReticleSize = 12.0f;

// Adds the reticle to the HUD page rxPage (1024 x 768 unscaled).
void AddReticle(Tolva_GUIMenu_Menu_Page& rxPage);
// Block uIndex of this sample's (kuBlockReached, ...).
void MakeMessageBlock(unsigned int uIndex, Tolva_StaticMessageBlock& rxBlock);
// The objectives, markers and triggers; this sample's blocks start at
// usFirstBlock, and the last objective sends usLevelEndBlock as it
// completes.
void Write(Tolva_Chunk_Stream& out, unsigned short usFirstBlock, unsigned short usLevelEndBlock);
} // namespace Tamber4_MissionSamples
