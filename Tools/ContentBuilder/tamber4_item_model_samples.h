#pragma once
// The sample items' models, written into samples/sample_level.tlx beside
// the level's other models ("HSKN", "HSKE", "HMPT", "RSCF": one bone each,
// boxes in the crates' material):
//
//   kszRifleModel      a long gun along +z (its grip at the origin), the
//                      muzzle marker "muz" at its end, the scope's mount
//                      kszScopeMountMarker on top and the glint marker
//                      kszScopeMarker where the scope's front sits
//   kszScopeModel      the rifle's default scope (its upgrade "kit_scope"
//                      names it and the mount, so the rifle's percept hangs
//                      it there on the rifle's model)
//   kszPistolModel     a short gun along +z, "muz" at its end
//   kszGrenadeModel, kszWireMineModel (the tripmine's too), kszBinocularsModel
//                      small boxes
//
// The items' blueprints (Tamber4_ItemSamples) name them as their skins and
// say that they have a model, so an item's percept hangs it on its owner:
// in the hand on the character model's "Hand_L" (the off hand "Hand_R"),
// stowed on "Holster" (Tamber4_CharacterSamples writes the three markers).
// A firearm's muzzle (its flash, its gunshot and where its bullet trails
// start) is the model's "muz", the markers' default; its shots still leave
// from the character's own muzzle marker. The firearms' flash is the
// effect kszMuzzleFlashEffect ("FXPT" "muzzle_glow", "FXST" "muzzle_burst",
// "FXET"): four glows, gone within 0.1 s.
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_ItemModelSamples
{
constexpr char const* kszRifleModel = "sample_item_rifle";
constexpr char const* kszPistolModel = "sample_item_pistol";
constexpr char const* kszGrenadeModel = "sample_item_grenade";
constexpr char const* kszWireMineModel = "sample_item_wire_mine";
constexpr char const* kszBinocularsModel = "sample_item_binoculars";
constexpr char const* kszScopeModel = "sample_item_scope";
constexpr unsigned int kuModels = 6;
constexpr char const* kszMuzzleMarker = "muz";
constexpr char const* kszScopeMarker = "sample_scope";
constexpr char const* kszScopeMountMarker = "sample_scope_mount";
constexpr char const* kszMuzzleFlashEffect = "sample_muzzle_flash";
// The rifle's muzzle, ahead of its grip.
constexpr float kfRifleLength = 0.7f;

// The models are of the material.
void Write(Tolva_Chunk_Stream& out, unsigned int uMaterial);
// Reads the level back: each model with its markers, and the character
// model's hand and stowed markers; the number of failures (a console line).
int Check();
} // namespace Tamber4_ItemModelSamples
