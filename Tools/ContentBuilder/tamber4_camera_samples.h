#pragma once
// The sample level's camera tuning: the "Player" blueprints of the camera
// handler ("Camera") and of its thirteen cameras. The three third-person
// cameras and the three aiming cameras carry fixed (curve-free) position
// sets for standing, crouching and prone (the aiming ones closer, with pitch
// limits); the others only a transition time. WriteBlueprints also
// writes the bullet-camera score types and thresholds
// ("BulletCamTriggering", WriteBulletCamTriggering) and the bullet
// camera's sections (WriteBulletCamSections): the "BulletCam" main
// blueprint, its hit set, startup and stretch sets, the sentry's main
// blueprint and hit set, the explosive barrel's main blueprint, hit set
// and fragment models, and the view-firer, circle-impact, cutscene,
// shrapnel-kill and chase "BulletCamPhase" sections and the character's
// body parts
// ("BulletCamVictim", WriteBulletCamVictimParts: the group
// kszBulletCamVictimParts, which the soldiers' actor blueprint names,
// holding a chest box on the chest marker and a head box on the helmet's,
// each with its x-ray radii); the melee kill
// camera's "Melee" type, variant and phase blueprints (WriteMeleeCamera).
#include <cstdint>

class Tolva_Chunk_Stream;

namespace Tamber4_CameraSamples
{
// The bullet camera's main blueprint (type "BulletCam"), which the
// soldiers' actor blueprint names as their bullet camera.
constexpr char const* kszBulletCamMain = "BulletCam";
// The sentry's main blueprint: its hit list sends a kill to the cutscene
// section ("Hit.Cutscene"), which hands over to the sample's bullet-camera
// cutscene once the bullet's flight is over.
constexpr char const* kszBulletCamSentry = "BulletCam.Sentry";
// The explosive barrel's main blueprint: its hit list sends the barrel's
// destruction to the shrapnel-kill section ("Hit.Shrapnel"), which films
// the blast killing the nearest soldier it reaches; a shot that destroys
// the barrel always plays it.
constexpr char const* kszBulletCamBarrel = "BulletCam.Barrel";
// The shrapnel kill's fragment models.
constexpr char const* kszShrapnelFragments = "BulletCam.Barrel.Fragments";
// The character's "BulletCamVictim" body parts' group.
constexpr char const* kszBulletCamVictimParts = "BulletCamVictim.Character";
void WriteBlueprints(Tolva_Chunk_Stream& out);
void WriteBulletCamTriggering(Tolva_Chunk_Stream& out);
void WriteBulletCamSections(Tolva_Chunk_Stream& out);
void WriteBulletCamVictimParts(Tolva_Chunk_Stream& out);
void WriteMeleeCamera(Tolva_Chunk_Stream& out);
// The content check: the sample level's three aiming cameras' "Player"
// blueprints, each with its prone pitch limits of 15 degrees and its
// standing, crouching and prone sets (0: they read back, else 1).
int Check();
} // namespace Tamber4_CameraSamples
