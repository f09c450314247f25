#pragma once
// The front end's three-dimensional scene, written into
// Envs\3D_FrontEnd\3D_FrontEnd.pc (the front end's load reads it into the
// "Frontend" bank):
//
//   "HSKN", "HSBB", "HSKE", "RSCF", "HCAN", "AALG"  the sample character's
//           model, clips and layer graphs (Tamber4_CharacterSamples)
//   "BLUE"  the actor blueprints with their bodysets and AI settings
//           (Tamber4_SoldierSamples::WriteActorBlueprints)
//   "ENTI"  the loadout page's preview character: an actor of class 0x8001,
//           guid kuPreviewActorGuid (server half; its client half comes
//           from its create message), of the sample soldier blueprint,
//           standing at kafPreviewActorAt facing down z; its equipment
//           takes the items the loadout page gives it
//   "ENTI"  a projector light (class 71, guid kuProjectorLightGuid, server
//           half only) above and behind the character, pointing at it,
//           projecting the menu's texture kszMenuTexture
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_FrontEndSceneSamples
{
constexpr unsigned int kuPreviewActorGuid = 122486u;
constexpr unsigned int kuProjectorLightGuid = 18900u;
constexpr float kafPreviewActorAt[3] = {0.0f, 0.0f, 3.0f};
constexpr float kafProjectorLightAt[3] = {0.0f, -3.0f, -2.0f};
constexpr float kfProjectorFarDistance = 12.0f;
constexpr char const* kszMenuTexture = "\\GUIMenu_Output.bmp";
// The scene's entities: the character and the light.
constexpr unsigned int kuEntities = 2;
// The material the character's model draws with.
constexpr unsigned int kuCharacterMaterial = 0x5A4B0102u;

void Write(Tolva_Chunk_Stream& out);
} // namespace Tamber4_FrontEndSceneSamples
