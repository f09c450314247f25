#pragma once
// The sample level's explosive barrel, written into samples/sample_level.tlx
// by the radio operator's tower by the left wall:
//
//   "HSKE"  the barrel's model (kszBarrelSkin, a box whose collision box it
//           is) and the two shard models of its blast's fragments
//   "CONA"  the barrel's root collection (kuBarrelHash): one input; state
//           kuIntactState switches on its mesh, health, game-container
//           blueprint and armed charge; at 0% health it turns into the destroyed
//           state (0x766B9619), which switches the mesh and the charge off
//           and the blast on
//   "CONA"  the mesh part (the game's format, kuBarrelMeshHash): the
//           barrel's model, a static body of its collision box
//   "CONA"  the health part (kfBarrelHealth of kfBarrelHealth)
//   "CONA"  the game-container blueprint part (kszBarrelBlueprint)
//   "CONA"  the armed charge (a radial-force part, kuBarrelChargeHash):
//           made with the barrel, so it never pulses; it names the force
//           blueprint, so the bullet camera reads the blast it will be
//   "CONA"  the blast (a radial-force part, kuBarrelBlastHash): made when
//           the barrel is destroyed, it pulses once, pushing and hurting
//           what stands round it by the force blueprint
//   "ENTI"  the barrel (class 83, guid kuBarrelGuid, server half only),
//           state kuIntactState
//
// The blueprints go into the chunks of their types that other samples
// write (a second chunk of a type in the level would replace the first):
// the force blueprint kszBarrelForce (type 0xB45FD2E8) with the kit's
// blast, the explosive damage type kszBlastDamageType with the soldiers'
// damage types, the game-container blueprint (its "BulletCam" names
// Tamber4_CameraSamples::kszBulletCamBarrel) with the generator's.
//
// Threads: the builder's main thread.
#include <cstdint>

class Tolva_BlueprintType;
class Tolva_Chunk_Stream;

namespace Tamber4_BarrelSamples
{
constexpr unsigned int kuBarrelGuid = 12460u;
constexpr unsigned int kuBarrelHash = 0xC0A90100u;
constexpr unsigned int kuBarrelMeshHash = 0xC0A90110u;
constexpr unsigned int kuBarrelHealthHash = 0xC0A90120u;
constexpr unsigned int kuBarrelBlueprintPartHash = 0xC0A90130u;
constexpr unsigned int kuBarrelChargeHash = 0xC0A90140u;
constexpr unsigned int kuBarrelBlastHash = 0xC0A90150u;
constexpr unsigned int kuIntactState = 0xC0A901A0u;
constexpr unsigned int kuDestroyedState = 0x766B9619u;
constexpr char const* kszBarrelSkin = "sample_barrel";
constexpr char const* kszShardSkins[2] = {"sample_barrel_shard_a", "sample_barrel_shard_b"};
constexpr char const* kszBarrelBlueprint = "sample_barrel";
constexpr char const* kszBarrelForce = "sample_barrel_blast";
constexpr char const* kszBlastDamageType = "sample_blast";
// On the floor (up is -y), just off the near right corner of the radio
// operator's tower area, so the operator (Tamber4_SupportCallSamples, 2.9 m
// off) stands inside the blast and the ladder's climber beside him (3.8 m
// off on his ladder, more at its foot) outside it. The gamescene pair by the
// left wall stand 2 m from it early in the run and walk on after.
constexpr float kafBarrelPosition[3] = {-16.5f, 0.0f, -15.5f};
// The model: a tall drum, 0.7 m across, 1.8 m tall.
constexpr float kafBarrelMin[3] = {-0.35f, -1.8f, -0.35f};
constexpr float kafBarrelMax[3] = {0.35f, 0.0f, 0.35f};
// One round destroys it.
constexpr float kfBarrelHealth = 10.0f;
// The blast: 400 in full within 2.5 m, falling to nothing at 3.5 m.
constexpr float kfBlastDamage = 400.0f;
constexpr float kfBlastInnerRadius = 2.5f;
constexpr float kfBlastRadius = 3.5f;
constexpr float kfBlastImpulse = 4.0f;
// The entities the level holds for this sample: the barrel.
constexpr unsigned int kuEntities = 1;

// The barrel's blueprints, each added to the type another sample writes.
void AddForceBlueprint(Tolva_BlueprintType& rxType);
void AddGameBlueprint(Tolva_BlueprintType& rxType);
// The models, the container definitions and the barrel's entity record.
void Write(Tolva_Chunk_Stream& out, uint32_t uMaterial);
// Reads the level back: the barrel's definitions, its blueprints and its
// entity record; the number of failures (a console line).
int Check();
} // namespace Tamber4_BarrelSamples
