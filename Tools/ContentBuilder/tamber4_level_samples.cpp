/*
 * Writes the sample level's archives, its platoon, unseen and crowd variants and the font archive,
 * then loads the main level and the fonts again to check them. WriteLevelWith lays down the
 * collision mesh, surfaces, sky, start position, marker and volume, and then calls the other
 * samples' writers in a fixed order. Those writers point at message blocks by number, so the block
 * constants, MakeLevelBlock and the numbers handed out in WriteLevelSampleEntities must agree. The
 * collision mesh, the physics system, the soldiers' senses reach and the loader's handlers are
 * static state, so each step that sets one up also puts it back.
 */
#include "Tools/ContentBuilder/tamber4_soundevent_samples.h"
#include "Tools/ContentBuilder/tamber4_acoustic_samples.h"
#include "Tools/ContentBuilder/tamber4_conversation_samples.h"
#include "Tools/ContentBuilder/tamber4_cutscene_samples.h"
#include "Tools/ContentBuilder/tamber4_level_samples.h"
#include "Tools/ContentBuilder/tamber4_platoon_samples.h"
#include "Tools/ContentBuilder/tamber4_ladder_samples.h"
#include "Tools/ContentBuilder/tamber4_lightshaft_samples.h"
#include "Tools/ContentBuilder/tamber4_skybox_samples.h"
#include "Tools/ContentBuilder/tamber4_fsfx_samples.h"
#include "Tools/ContentBuilder/tamber4_movie_controller_samples.h"
#include "Tools/ContentBuilder/tamber4_music_samples.h"
#include "Tools/ContentBuilder/tamber4_dialogue_samples.h"
#include "Tools/ContentBuilder/tamber4_ai_organisation_samples.h"
#include "Tools/ContentBuilder/tamber4_character_samples.h"
#include "Tools/ContentBuilder/tamber4_combat_samples.h"
#include "Tools/ContentBuilder/tamber4_command_post_samples.h"
#include "Tools/ContentBuilder/tamber4_snuffbox_samples.h"
#include "Tools/ContentBuilder/tamber4_nest_samples.h"
#include "Tools/ContentBuilder/tamber4_defend_samples.h"
#include "Tools/ContentBuilder/tamber4_scenery_samples.h"
#include "Tools/ContentBuilder/tamber4_sniping_samples.h"
#include "Tools/ContentBuilder/tamber4_support_call_samples.h"
#include "Tools/ContentBuilder/tamber4_ladder_samples.h"
#include "Tools/ContentBuilder/tamber4_vault_samples.h"
#include "Tools/ContentBuilder/tamber4_stance_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_patrol_samples.h"
#include "Tools/ContentBuilder/tamber4_container_samples.h"
#include "Tools/ContentBuilder/tamber4_generator_samples.h"
#include "Tools/ContentBuilder/tamber4_container_mesh_samples.h"
#include "Tools/ContentBuilder/tamber4_barrel_samples.h"
#include "Tools/ContentBuilder/tamber4_skin_effect_samples.h"
#include "Tools/ContentBuilder/tamber4_spawn_samples.h"
#include "Tools/ContentBuilder/tamber4_spawn_request_samples.h"
#include "Tools/ContentBuilder/tamber4_ai_dialogue_samples.h"
#include "Tools/ContentBuilder/tamber4_artillery_samples.h"
#include "Tools/ContentBuilder/tamber4_rescue_samples.h"
#include "Tools/ContentBuilder/tamber4_player_spawn_samples.h"
#include "Tools/ContentBuilder/tamber4_versus_samples.h"
#include "Tools/ContentBuilder/tamber4_flock_samples.h"
#include "Tools/ContentBuilder/tamber4_frontend_samples.h"
#include "Tools/ContentBuilder/tamber4_collision_effect_samples.h"
#include "Tools/ContentBuilder/tamber4_decal_samples.h"
#include "Tools/ContentBuilder/tamber4_ragdoll_samples.h"
#include "Tools/ContentBuilder/tamber4_crate_samples.h"
#include "Tools/ContentBuilder/tamber4_volume_trigger_samples.h"
#include "Tools/ContentBuilder/tamber4_escort_samples.h"
#include "Tools/ContentBuilder/tamber4_pickup_samples.h"
#include "Tools/ContentBuilder/tamber4_item_model_samples.h"
#include "Tools/ContentBuilder/tamber4_trigger_samples.h"
#include "Tools/ContentBuilder/tamber4_scripting_samples.h"
#include "Tools/ContentBuilder/tamber4_trap_samples.h"
#include "Tools/ContentBuilder/tamber4_search_damage_samples.h"
#include "Tools/ContentBuilder/tamber4_turret_samples.h"
#include "Tools/ContentBuilder/tamber4_searchlight_samples.h"
#include "Tools/ContentBuilder/tamber4_turret_gunner_samples.h"
#include "Tools/ContentBuilder/tamber4_wind_samples.h"
#include "Tools/ContentBuilder/tamber4_pfx_samples.h"
#include "Tools/ContentBuilder/tamber4_trail_samples.h"
#include "Tools/ContentBuilder/tamber4_vehicle_samples.h"
#include "Tools/ContentBuilder/tamber4_vehicle_spawn_samples.h"
#include "Tools/ContentBuilder/tamber4_animal_samples.h"
#include "Tools/ContentBuilder/tamber4_item_samples.h"
#include "Tools/ContentBuilder/tamber4_gamescene_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_location_samples.h"
#include "Tools/ContentBuilder/tamber4_tactical_samples.h"
#include "Tools/ContentBuilder/tamber4_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_patrol_samples.h"
#include "Tools/ContentBuilder/tamber4_game_markup_samples.h"
#include "Tools/ContentBuilder/tamber4_object_samples.h"
#include "Tools/ContentBuilder/tamber4_spawning_samples.h"
#include "Tools/ContentBuilder/tamber4_objective_samples.h"
#include "Tools/ContentBuilder/tamber4_level_end_samples.h"
#include "Tools/ContentBuilder/tamber4_mission_samples.h"
#include "Tools/ContentBuilder/tamber4_hud_page_samples.h"
#include "Tools/ContentBuilder/tamber4_ingame_page_samples.h"
#include "Tools/ContentBuilder/tamber4_frontend_touch_samples.h"
#include "Tools/ContentBuilder/tamber4_interface_samples.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_team_goal_samples.h"
#include "Tools/ContentBuilder/tamber4_team_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_samples.h"
#include "Tools/ContentBuilder/tamber4_savegame_samples.h"
#include "Tools/ContentBuilder/tamber4_stats_samples.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessageBlock.h"
#include "Tools/ContentBuilder/tamber4_skin_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"
#include "Tools/ContentBuilder/tamber4_zone_samples.h"
#include "Tools/ContentBuilder/tamber4_supply_crate_samples.h"

#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Font.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_MaterialResponse.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Physics.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Sky.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_StartPosition.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Texture.h"
#include "Tolva/Independent/Core/Maths/Tolva_StaticBVH.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Entity/DynamicLight/Tolva_Entity_DynamicLight.h"
#include "Tolva/Independent/Entity/Objective/Tolva_ObjectiveMarker.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicsObject.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_ServerEntity_ProxyVolume.h"
#include "Tolva/Independent/Entity/Volumes/Tolva_Volume_Cuboid.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Environment.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_PlacedBodies.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"
#include "Tolva/Independent/Rendering/Tolva_Font.h"
#include "Tolva/Independent/Rendering/Tolva_Font_System.h"
#include "Tolva/Independent/Rendering/Tolva_MaterialResponse_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_ProceduralSky.h"
#include "Tools/ContentBuilder/tamber4_sky_samples.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace Tamber4_LevelSamples
{
namespace
{
using Env = Tolva_Physics_Environment;
using Body = Tolva_Physics_PlacedBodies::Record;

constexpr float kfHalfSize = 20.0f;   // the floor reaches from -20 to 20 in x and z
// Heights are positive here and negated where they are used, because up is -y: the wall tops lie
// at y -4.
constexpr float kfWallHeight = 4.0f;
// The floor, three walls, the wooden sheet, the ladder's platform, the
// driven truck's yard, the ramp (slope and back) and the low wall (two
// faces and a top).
constexpr unsigned int kuEnvironmentPolys = 12;
// The sheet's face flags: two-sided (bit 0) and thin to bullets (bit 6).
constexpr uint16_t kusThinSheetFlags = 0x0041;
// Ties three things together by value: the collision polygons, the drawn strips and the material
// response record all carry this hash.
constexpr unsigned int kuFloorMaterial = 0x5A4B0101u;
// Used for the wooden sheet's polygon, the crate model and its material response, and handed on to
// several other samples' writers.
constexpr unsigned int kuCrateMaterial = 0x5A4B0102u;
char const* const kszCrateSkin = Tamber4_CrateSamples::kszCrateSkin;
constexpr uint32_t kuCrateTint = 0xFF966432u;   // red 150, green 100, blue 50
char const* const kaszTextures[2] = {"floor.dds", "crate.dds"};
// The default font's record name; the game finds the font by the hash of
// "\\fonts\\sample_aosfatu" alone (the letters after "sample_" only make the
// hash come out right).
char const* const kszDefaultFontRecord = "sample_aosfatu.fnt";
// Stops the build if the record name or the wanted hash changes without the other, since the game
// could then no longer find its default font.
static_assert(Tolva_GetHashID("\\fonts\\sample_aosfatu") == kuDefaultFontHash);
constexpr float kfFontHeight = 16.0f;
// Towards where the sunlight goes, in the sky's axes (its second is up).
constexpr float kafSunDirection[3] = {0.3f, 0.8f, 0.52f};
// Check compares the value read back with this one for exact equality, so it should stay a number
// that a float holds exactly, as 2.5 is.
constexpr float kfSkyTurbidity = 2.5f;
constexpr float kfGlyphWidth = 10.0f;

// Serves both as a point and as a direction or span, depending on where it is used.
struct Corner
{
    float x, y, z;
};

// One quad facing along xInward: its corners are put in the order whose
// normal (b - a) x (c - a) points that way.
void AddQuad(std::vector<float>& rxVertices, std::vector<Env::Poly>& rxPolys, Corner const (&axCorners)[4], Corner xInward,
             unsigned int uMaterial)
{
    // The cross product of two edges gives the normal of the order passed in. The floor's (-20, 0,
    // -20), (20, 0, -20), (20, 0, 20) give (0, -1600, 0), which already points up. The right
    // wall's corners give +160 in x against an inward direction of -1, so its order is reversed.
    Corner const a = axCorners[0], b = axCorners[1], c = axCorners[2];
    float const ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    float const vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    float const nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    bool const bFlip = nx * xInward.x + ny * xInward.y + nz * xInward.z < 0.0f;
    // Taken before the four corners go in. Quads share no vertices, so each one's corners are four
    // indices in a row; they are stored in 16 bits, which limits the mesh to 65536 vertices.
    unsigned int const uFirst = static_cast<unsigned int>(rxVertices.size() / 3);
    for (int i = 0; i < 4; ++i)
    {
        Corner const& rxCorner = axCorners[bFlip ? 3 - i : i];
        rxVertices.insert(rxVertices.end(), {rxCorner.x, rxCorner.y, rxCorner.z});
    }
    // Zeroed so that fields not set here, the surface flags among them, start at 0. A caller that
    // wants flags sets them on the last polygon afterwards.
    Env::Poly xPoly = {};
    for (unsigned int u = 0; u < 4; ++u)
        xPoly.m_ausCorners[u] = static_cast<uint16_t>(uFirst + u);
    xPoly.m_uMaterialHash = uMaterial;
    rxPolys.push_back(xPoly);
}

void SetEnvironmentMesh()
{
    float const s = kfHalfSize, h = -kfWallHeight;
    std::vector<float> xVertices;
    std::vector<Env::Poly> xPolys;
    // The order of these calls fixes the polygon indices, and the check relies on it: the floor is
    // 0, the walls 1 to 3, the sheet 4, the platform 5, the yard 6, the ramp's slope 7 and its
    // back 8, the low wall 9 to 11. New polygons belong at the end, or the indices in Check and
    // IsRampAtItsSlope must move too.
    AddQuad(xVertices, xPolys, {{-s, 0, -s}, {s, 0, -s}, {s, 0, s}, {-s, 0, s}}, {0, -1, 0}, kuFloorMaterial);
    AddQuad(xVertices, xPolys, {{-s, 0, s}, {s, 0, s}, {s, h, s}, {-s, h, s}}, {0, 0, -1}, kuFloorMaterial);
    AddQuad(xVertices, xPolys, {{-s, 0, -s}, {-s, 0, s}, {-s, h, s}, {-s, h, -s}}, {1, 0, 0}, kuFloorMaterial);
    AddQuad(xVertices, xPolys, {{s, 0, -s}, {s, 0, s}, {s, h, s}, {s, h, -s}}, {-1, 0, 0}, kuFloorMaterial);
    // A wooden sheet outside the far wall, thin and two-sided: a bullet
    // passes it for the wood's material strength alone.
    AddQuad(xVertices, xPolys, {{-1, 0, s + 2}, {1, 0, s + 2}, {1, h, s + 2}, {-1, h, s + 2}}, {0, 0, -1}, kuCrateMaterial);
    // Must directly follow the sheet's AddQuad, since it changes whichever polygon was added last.
    xPolys.back().m_usSurfaceFlags = kusThinSheetFlags;
    // The platform at the top of the sample ladder, facing up.
    {
        namespace L = Tamber4_LadderSamples;
        // The platform's four numbers are ordered x from, x to, z from, z to, unlike a corner's x,
        // y, z. The yard's numbers below are read in the same order.
        float const y = -L::kfHeight, x0 = L::kafPlatform[0], x1 = L::kafPlatform[1], z0 = L::kafPlatform[2], z1 = L::kafPlatform[3];
        AddQuad(xVertices, xPolys, {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}}, {0, -1, 0}, kuFloorMaterial);
    }
    // The yard past the far wall that the driven truck goes round on.
    {
        float const* const af = Tamber4_VehicleSamples::kafDriveYard;
        AddQuad(xVertices, xPolys, {{af[0], 0, af[2]}, {af[1], 0, af[2]}, {af[1], 0, af[3]}, {af[0], 0, af[3]}}, {0, -1, 0}, kuFloorMaterial);
    }
    // The ramp by the left wall, rising towards +z, and its upright back.
    {
        float const x0 = kafRampX[0], x1 = kafRampX[1], z0 = kfRampFootZ, z1 = kfRampFootZ + kfRampRun, y = -kfRampRise;
        // The slope runs from the floor at z0 to kfRampRise above it at z1. Facing it along (0,
        // -1, 0) needs no exact normal: AddQuad only uses the sign of the dot product to pick the
        // side.
        AddQuad(xVertices, xPolys, {{x0, 0, z0}, {x1, 0, z0}, {x1, y, z1}, {x0, y, z1}}, {0, -1, 0}, kuFloorMaterial);
        AddQuad(xVertices, xPolys, {{x0, 0, z1}, {x1, 0, z1}, {x1, y, z1}, {x0, y, z1}}, {0, 0, 1}, kuFloorMaterial);
    }
    // The low wall beside the vaulter: its near and far faces and its top.
    {
        namespace M = Tamber4_MarkupSamples;
        float const xn = M::kfVaultWallNearX, xf = M::kfVaultWallFarX, y = -M::kfVaultWallHeight, z0 = M::kafVaultWallZ[0],
                    z1 = M::kafVaultWallZ[1];
        // The near face looks towards +x and the far face towards -x, so the solid part of the
        // wall lies between them and both can be met from outside.
        AddQuad(xVertices, xPolys, {{xn, 0, z0}, {xn, 0, z1}, {xn, y, z1}, {xn, y, z0}}, {1, 0, 0}, kuFloorMaterial);
        AddQuad(xVertices, xPolys, {{xf, 0, z0}, {xf, 0, z1}, {xf, y, z1}, {xf, y, z0}}, {-1, 0, 0}, kuFloorMaterial);
        AddQuad(xVertices, xPolys, {{xf, y, z0}, {xn, y, z0}, {xn, y, z1}, {xf, y, z1}}, {0, -1, 0}, kuFloorMaterial);
    }
    // The environment is static data that the chunk writer reads, so what it held before is
    // dropped first.
    Env::Shutdown();
    // The counts are separate from the arrays and must match them. A vertex is three floats, so
    // the twelve quads' 144 floats make 48 vertices.
    Env::s_uTotalNumberOfVertices = static_cast<unsigned int>(xVertices.size() / 3);
    Env::s_xVertices = xVertices;
    Env::s_uTotalNumberOfPolys = static_cast<unsigned int>(xPolys.size());
    Env::s_xPolys = xPolys;
    // One flag byte for each polygon, with all bits set.
    Env::s_xEdgeFlags.assign(xPolys.size(), 0xFF);
}

// The floor and walls again as the environment renderer's strips (resource
// entry kind 0, version 10): one vertex and one index buffer, one strip of
// two triangles per 4 x 4 m tile, all with the floor material (a level's
// strips are small pieces, which is also what lets the visibility test and
// the frame view leave out the tiles behind the camera). A vertex is 52
// bytes: position, normal, texture coordinates, tangent and sign, colour
// (the engine's 0xAARRGGBB word), the layout the renderer data file gives the environment
// pipeline. The colour is the surface's tint: grey for the floor, a bluer
// grey for the walls.
constexpr float kfTile = 4.0f;
constexpr uint32_t kuFloorTint = 0xFF96968Cu;   // red and green 150, blue 140
constexpr uint32_t kuWallTint = 0xFF78788Cu;    // red and green 120, blue 140

// Cuts the surfaces into tiles first, because the counts stand before the data in the record. The
// 40 x 40 m floor makes 10 x 10 tiles and each of the three walls 10 x 1, so 130 tiles, 520
// vertices and 780 indices.
void WriteEnvironmentStrips(Tolva_Chunk_Stream& out)
{
    float const s = kfHalfSize, h = -kfWallHeight;
    struct Surface
    {
        // A surface is one corner and the two full edges leaving it; a point on it is the origin
        // plus a fraction of each edge.
        Corner xOrigin, xAcross, xUp, xNormal;
        uint32_t uTint;
    };
    // These repeat the first four polygons of SetEnvironmentMesh by hand, so a change to the floor
    // or walls there has to be made here as well. The sheet, the platform, the yard, the ramp and
    // the low wall have no strip in this table.
    Surface const axSurfaces[4] = {{{-s, 0, -s}, {2 * s, 0, 0}, {0, 0, 2 * s}, {0, -1, 0}, kuFloorTint},
                                   {{-s, 0, s}, {2 * s, 0, 0}, {0, h, 0}, {0, 0, -1}, kuWallTint},
                                   {{-s, 0, -s}, {0, 0, 2 * s}, {0, h, 0}, {1, 0, 0}, kuWallTint},
                                   {{s, 0, -s}, {0, 0, 2 * s}, {0, h, 0}, {-1, 0, 0}, kuWallTint}};
    struct Tile
    {
        Corner axCorners[4];
        Corner xNormal;
        uint32_t uTint;
    };
    std::vector<Tile> axTiles;
    for (Surface const& rx : axSurfaces)
    {
        auto Length = [](Corner c) { return std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z); };
        unsigned int const uAcross = static_cast<unsigned int>(std::lround(Length(rx.xAcross) / kfTile));
        // The lower limit of 1 keeps a surface less than half a tile high from rounding to no
        // tiles at all. The walls, 4 m high, come to exactly 1.
        unsigned int const uUp = std::max(1u, static_cast<unsigned int>(std::lround(Length(rx.xUp) / kfTile)));
        for (unsigned int j = 0; j < uUp; ++j)
            for (unsigned int i = 0; i < uAcross; ++i)
            {
                // Takes fractions from 0 to 1 along the two edges. For the floor, a = 0.2 and b =
                // 0 give x = -20 + 0.2 * 40 = -12 and z = -20.
                auto At = [&](float a, float b) {
                    return Corner{rx.xOrigin.x + a * rx.xAcross.x + b * rx.xUp.x, rx.xOrigin.y + a * rx.xAcross.y + b * rx.xUp.y,
                                  rx.xOrigin.z + a * rx.xAcross.z + b * rx.xUp.z};
                };
                // A tile's far edge is worked out by the same division as the next tile's near
                // edge, so the two match exactly and leave no crack.
                float const a0 = static_cast<float>(i) / uAcross, a1 = static_cast<float>(i + 1) / uAcross;
                float const b0 = static_cast<float>(j) / uUp, b1 = static_cast<float>(j + 1) / uUp;
                // The corners go round the tile, not in rows. The texture coordinates and the two
                // triangles written below count on this order.
                axTiles.push_back({{At(a0, b0), At(a1, b0), At(a1, b1), At(a0, b1)}, rx.xNormal, rx.uTint});
            }
    }
    unsigned int const uTiles = static_cast<unsigned int>(axTiles.size());
    out.WriteResourceChunk_Start(Tolva_Chunk_ResourceFile::RESOURCE_RENDERER, 0, 10, 1, Tolva_String("environment"));
    out << 1u << 4u * uTiles;   // vertex buffers and their vertex counts
    out << 1u << 6u * uTiles;   // index buffers and their index counts
    out << uTiles;
    for (unsigned int k = 0; k < uTiles; ++k)
    {
        // Starts inside out, so that the first corner sets both ends. A flat tile ends with no
        // thickness on one axis: a floor tile has y from 0 to 0.
        float afMin[3] = {1e9f, 1e9f, 1e9f}, afMax[3] = {-1e9f, -1e9f, -1e9f};
        for (Corner const& c : axTiles[k].axCorners)
        {
            float const af[3] = {c.x, c.y, c.z};
            for (int i = 0; i < 3; ++i)
            {
                afMin[i] = std::fmin(afMin[i], af[i]);
                afMax[i] = std::fmax(afMax[i], af[i]);
            }
        }
        // buffers, vertex and index counts, first vertex (the indices' base) and
        // index, materials, flags, cube-map word
        out << 0u << 0u << 4u << 6u << 4u * k << 6u * k << kuFloorMaterial << 0u << 0u << 0u;
        // The box is stored axis by axis, as minimum and maximum of x, then of y, then of z, not
        // as two corner points.
        for (int i = 0; i < 3; ++i)
            out << afMin[i] << afMax[i];
    }
    // The vertices follow in the same tile order as the strip records, which is what makes 4 * k
    // the first vertex of tile k.
    for (Tile const& t : axTiles)
        for (unsigned int v = 0; v < 4; ++v)
        {
            Corner const& c = t.axCorners[v];
            out << c.x << c.y << c.z << t.xNormal.x << t.xNormal.y << t.xNormal.z;
            // Going round the corners this gives (0, 0), (1, 0), (1, 1) and (0, 1), so the texture
            // covers each 4 m tile once.
            out << (v == 1 || v == 2 ? 1.0f : 0.0f) << (v >= 2 ? 1.0f : 0.0f);
            out << 1.0f << 0.0f << 0.0f << 1.0f;
            // The twelve floats before it take 48 bytes and this word 4, which makes the 52 bytes
            // of a vertex.
            out << t.uTint;
        }
    // The pipeline culls nothing: the winding does not matter.
    for (unsigned int k = 0; k < uTiles; ++k)
        for (unsigned short us : {0, 1, 2, 0, 2, 3})
            out << us;
    // Closes the record after the indices. They run from 0 to 3 in each tile, as each strip record
    // holds its own first vertex, so 16 bits are enough however many tiles there are.
    out.WriteResourceChunk_End();
}

// A 2 x 2 RGBA8 DDS image (no mips) of the four texels given.
std::vector<unsigned char> MakeDDS(unsigned char const (&aucTexels)[16])
{
    // The file is 4 bytes of magic, a 124-byte header and then the 16 bytes of texels, 144 in all.
    // Zero filling leaves the unused header fields at 0.
    std::vector<unsigned char> xFile(128 + sizeof aucTexels, 0);
    // Writes the low byte first, as the format stores its words, whatever the byte order of the
    // machine running the builder.
    auto Put = [&xFile](unsigned int uOffset, uint32_t uValue) {
        for (unsigned int u = 0; u < 4; ++u)
            xFile[uOffset + u] = static_cast<unsigned char>(uValue >> (8 * u));
    };
    Put(0, 0x20534444u);        // "DDS "
    Put(4, 124);                // header size
    // Marks which header fields hold values: caps, height, width and pixel format.
    Put(8, 0x1u | 0x2u | 0x4u | 0x1000u);
    Put(12, 2);                 // height
    Put(16, 2);                 // width
    // Bytes in a row: 2 texels of 4 bytes.
    Put(20, 8);                 // pitch
    Put(28, 1);                 // mips
    Put(76, 32);                // pixel format: size, RGB with alpha, 32 bits, RGBA masks
    Put(80, 0x40u | 0x1u);
    Put(88, 32);
    // Red's mask is the lowest byte of the little-endian word, so red comes first in the file.
    // That is why callers can list their texels as red, green, blue, alpha.
    Put(92, 0x000000FFu);
    Put(96, 0x0000FF00u);
    Put(100, 0x00FF0000u);
    Put(104, 0xFF000000u);
    Put(108, 0x1000u);          // caps: texture
    for (unsigned int u = 0; u < sizeof aucTexels; ++u)
        xFile[128 + u] = aucTexels[u];
    return xFile;
}

// Two warm point lights over the floor either side of the pyramid, as
// dynamic-light entity records. Their client halves come from the create
// messages once the server halves are active, so the placements carry the
// server halves only.
void WriteDynamicLights(Tolva_Chunk_Stream& out)
{
    // One x for each light; kuLights sizes this list and runs the loop, so a third light needs a
    // third x and a third guid.
    constexpr float kafX[kuLights] = {-8.0f, 8.0f};
    for (unsigned int i = 0; i < kuLights; ++i)
    {
        Tolva_DynamicLight_Parameters xParams;
        xParams.m_uLightType = Tolva_DynamicLight_Parameters::LIGHT_TYPE_OMNI;
        // A y of -3 hangs the light 3 m above the floor, well inside its own range of 9 m.
        xParams.m_xPosition = Tolva_Vector_3(kafX[i], -3.0f, kfPyramidZ);
        xParams.m_fRange = 9.0f;
        xParams.m_fIntensity = 1.5f;
        xParams.m_afColour[0] = 1.0f;
        xParams.m_afColour[1] = 0.85f;
        xParams.m_afColour[2] = 0.6f;
        // The entity lives for one turn of the loop, just long enough for its own writer to
        // produce the record.
        Tolva_ServerEntity_DynamicLight light(kauLightGuids[i]);
        light.SetParameters(xParams);
        out.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity::kuID), Tolva_Chunk_Entity::kiVersion,
                             static_cast<int>(Tolva_Chunk_Entity::kuFlagNoClientHalf));
        // Each placement starts with the guid, the class id and a zero 16-bit word, and then the
        // entity's own data. CountCrateRecord reads the guid and class back from the same places.
        out << light.GetGuid() << static_cast<unsigned short>(light.GetClassID()) << static_cast<unsigned short>(0);
        light.WriteToChunkStream(out);
        out.WriteChunk_End();
    }
}

// The crates: the crate model (one bone, a unit box of the crate material,
// tinted the crate's brown), then each crate as a physics-object entity of
// class 7 in the game's layout whose first skin is the model, so that its
// body collides as the model's box and its client half draws the model
// where the body is. The placements carry the server halves only: the
// client halves come from their create messages.
void WriteCrates(Tolva_Chunk_Stream& out)
{
    // A unit box centred on its origin, so a crate's position is its middle: one resting flat on
    // the floor has y -0.5.
    float const afMin[3] = {-0.5f, -0.5f, -0.5f}, afMax[3] = {0.5f, 0.5f, 0.5f};
    Tamber4_SkinSamples::Write(out, Tamber4_SkinSamples::MakeBox(kszCrateSkin, afMin, afMax, kuCrateMaterial, kuCrateTint));
    // The records are written from live objects by the class's own writer,
    // so the physics system runs for as long as they are made.
    Tolva_Physics_RigidBodyInstance::Initialise();
    std::vector<Body> const axBodies = PyramidAndDrops();
    for (unsigned int u = 0; u < axBodies.size(); ++u)
    {
        Body const& rxBody = axBodies[u];
        // Crates are made one at a time with guids in a row from kuFirstCrateGuid, so the order of
        // PyramidAndDrops decides which crate gets which guid.
        auto* const pxCrate = new Tamber4_ObjectSamples::PhysicsProp(kuFirstCrateGuid + u);
        // Comes first, because the settings below are made on the physics object asked for
        // afterwards.
        pxCrate->SetupPhysicsObject(Tolva_Physics_Object::TYPE_DYNAMIC, false);
        pxCrate->SetSkinID(0, Tolva_GetHashID(kszCrateSkin));
        pxCrate->m_uCFXHash = Tolva_GetHashID(Tamber4_CollisionEffectSamples::kszCrateEffect);
        // What a bullet meets in it: its body is the model's box, so the
        // crate's own surface type, not its material's, resists the round.
        pxCrate->m_uSurfaceTypeHash = Tolva_GetHashID("wood");
        // If there is no physics object the crate is still written, only without this shape,
        // friction, mass and pose.
        if (Tolva_Physics_Object* const pxObject = pxCrate->GetPhysicsObject())
        {
            pxObject->SetCollisionProxy(COLLISION_PROXY_BOX);
            pxObject->SetFriction(rxBody.m_fFriction);
            pxObject->SetElasticity(rxBody.m_fElasticity);
            // The object holds the inverse of the mass, so a body of 20 kg is stored as 0.05. A
            // mass of 0 in the list would divide by zero.
            pxObject->SetInvMass(1.0f / rxBody.m_fMass);
            Tolva_Quat const xRotation(rxBody.m_afRotation[0], rxBody.m_afRotation[1], rxBody.m_afRotation[2], rxBody.m_afRotation[3]);
            // Position, orientation and velocity are set before the record is written, because
            // they are how the body's start in the level gets into it.
            pxObject->TeleportTo(Tolva_Vector_3(rxBody.m_afPosition[0], rxBody.m_afPosition[1], rxBody.m_afPosition[2]));
            pxObject->SetOrientation(xRotation);
            pxObject->SetLinVelocity(Tolva_Vector_3(rxBody.m_afVelocity[0], rxBody.m_afVelocity[1], rxBody.m_afVelocity[2]));
        }
        Tamber4_WorldSamples::WriteServerHalf(out, *pxCrate);
        delete pxCrate;
    }
    // Runs after the last crate is deleted, so no crate is left holding a body when the physics
    // system shuts down.
    Tolva_Physics_Object::Test_Reset();
    Tolva_Physics_RigidBodyInstance::Shutdown();
}

// The level's blocks after the kit's: the game object's, the statistics'
// triggers', the checkpoint trigger's, the soldier's damage, then the AI
// volumes' switch-on.
constexpr unsigned int kuFirstSaveGameBlock = 1 + Tamber4_StatsSamples::kuBlocks;
// Each constant from here on is the one before it plus the number of blocks that sample has, or
// plus 1 for a single block. A new block put into the chain moves all later ones along by itself,
// but it also needs a branch in MakeLevelBlock.
constexpr unsigned int kuSoldierDamageBlock = kuFirstSaveGameBlock + Tamber4_SaveGameSamples::kuBlocks;
constexpr unsigned int kuTeamBlock = kuSoldierDamageBlock + 1;
constexpr unsigned int kuVolumeBlock = kuTeamBlock + Tamber4_TeamSamples::kuBlocks;
constexpr unsigned int kuFirstObjectiveBlock = kuVolumeBlock + 1;
constexpr unsigned int kuSpawnRequestBlock = kuFirstObjectiveBlock + Tamber4_ObjectiveSamples::kuBlocks;
constexpr unsigned int kuTurretGunnerBlock = kuSpawnRequestBlock + Tamber4_SpawnRequestSamples::kuBlocks;
constexpr unsigned int kuScriptingBlock = kuTurretGunnerBlock + Tamber4_TurretGunnerSamples::kuBlocks;
constexpr unsigned int kuVehicleBlock = kuScriptingBlock + Tamber4_ScriptingSamples::kuBlocks;
constexpr unsigned int kuMusicBlock = kuVehicleBlock + Tamber4_VehicleSamples::kuBlocks;
constexpr unsigned int kuDialogueBlock = kuMusicBlock + Tamber4_MusicSamples::kuBlocks;
constexpr unsigned int kuLevelEndBlock = kuDialogueBlock + 1;
constexpr unsigned int kuFSFXBlock = kuLevelEndBlock + Tamber4_LevelEndSamples::kuBlocks;
constexpr unsigned int kuSkinEffectBlock = kuFSFXBlock + 1;
constexpr unsigned int kuMissionBlock = kuSkinEffectBlock + 1;
constexpr unsigned int kuMovieScreenBlock = kuMissionBlock + Tamber4_MissionSamples::kuBlocks;
constexpr unsigned int kuVehicleSpawnBlock = kuMovieScreenBlock + Tamber4_MovieControllerSamples::kuBlocks;
// The total, handed to the character writer together with MakeLevelBlock, so the valid indices are
// 0 to kuLevelBlocks - 1.
constexpr unsigned int kuLevelBlocks = kuVehicleSpawnBlock + Tamber4_VehicleSpawnSamples::kuBlocks;
// Fills one block by its index after the kit's blocks. The tests run from the highest index down,
// with the lowest few at the end, and a branch that uses >= is right only because everything above
// its range has already returned. A branch that uses == serves a sample with one block; a second
// block there would fall through to a lower range.
void MakeLevelBlock(unsigned int uIndex, Tolva_StaticMessageBlock& rxBlock)
{
    if (uIndex == kuVehicleSpawnBlock)
        return Tamber4_VehicleSpawnSamples::MakeMessageBlock(rxBlock);
    if (uIndex >= kuMovieScreenBlock)
        return Tamber4_MovieControllerSamples::MakeMessageBlock(rxBlock);
    // The movie screen's and vehicle spawn's indices are gone by now, so what is left here is the
    // mission's own range; subtracting the start turns it into the mission's own numbering from 0.
    if (uIndex >= kuMissionBlock)
        return Tamber4_MissionSamples::MakeMessageBlock(uIndex - kuMissionBlock, rxBlock);
    if (uIndex == kuSkinEffectBlock)
        return Tamber4_SkinEffectSamples::MakeMessageBlock(rxBlock);
    if (uIndex == kuFSFXBlock)
        return Tamber4_FSFXSamples::MakeMessageBlock(rxBlock);
    if (uIndex == kuLevelEndBlock)
    {
        Tamber4_LevelEndSamples::MakeMessageBlock(rxBlock);
        return;
    }
    if (uIndex == kuDialogueBlock)
    {
        Tamber4_DialogueSamples::MakeMessageBlock(rxBlock);
        return;
    }
    if (uIndex == kuMusicBlock)
    {
        Tamber4_MusicSamples::MakeMessageBlock(rxBlock);
        return;
    }
    // Covers only the vehicles' blocks, as music, dialogue and everything after them were picked
    // out above.
    if (uIndex >= kuVehicleBlock)
    {
        Tamber4_VehicleSamples::MakeMessageBlock(uIndex - kuVehicleBlock, rxBlock);
        return;
    }
    if (uIndex == kuScriptingBlock)
    {
        Tamber4_ScriptingSamples::MakeMessageBlock(rxBlock);
        return;
    }
    if (uIndex == kuTurretGunnerBlock)
    {
        Tamber4_TurretGunnerSamples::MakeMessageBlock(rxBlock);
        return;
    }
    if (uIndex == kuSpawnRequestBlock)
    {
        Tamber4_SpawnRequestSamples::MakeMessageBlock(rxBlock);
        return;
    }
    // The spawn request's, the turret gunner's and the scripting's single blocks lie above this
    // range and have been tested already, so only the objectives' blocks arrive here.
    if (uIndex >= kuFirstObjectiveBlock)
    {
        Tamber4_ObjectiveSamples::MakeMessageBlock(uIndex - kuFirstObjectiveBlock, rxBlock);
        return;
    }
    if (uIndex == kuVolumeBlock)
    {
        Tamber4_MarkupSamples::MakeVolumeBlock(rxBlock);
        return;
    }
    if (uIndex >= kuTeamBlock && uIndex < kuTeamBlock + Tamber4_TeamSamples::kuBlocks)
    {
        Tamber4_TeamSamples::MakeMessageBlock(uIndex - kuTeamBlock, rxBlock);
        return;
    }
    if (uIndex == kuSoldierDamageBlock)
    {
        Tamber4_SoldierSamples::MakeDamageBlock(rxBlock);
        return;
    }
    // Block 0 is the game object's. It has to be caught before the statistics at the end, where
    // uIndex - 1 would wrap round to a huge index.
    if (uIndex == 0)
    {
        Tamber4_ObjectSamples::MakeMessageBlock(rxBlock);
        return;
    }
    if (uIndex == kuFirstSaveGameBlock)
    {
        Tamber4_SaveGameSamples::MakeMessageBlock(rxBlock);
        return;
    }
    // Only the statistics' indices are left, 1 to their kuBlocks, so index 1 is element 0. The
    // whole list is built anew on each call and lasts until the return, which is why its messages
    // are added to the caller's block one by one.
    std::vector<Tolva_StaticMessageBlock> axStats = Tamber4_StatsSamples::MessageBlocks();
    Tolva_StaticMessageBlock& rxStats = axStats[uIndex - 1];
    for (unsigned int u = 0; u < rxStats.GetNumMessages(); ++u)
        rxBlock.AddMessage(*rxStats.GetMessagePointer(u));
}

// The level's textures, material responses and environment strips.
void WriteLevelSurfaces(Tolva_Chunk_Stream& out)
{
    // The names in this list have no folder, while the images below are stored under "textures\\".
    // The material responses use the bare names too, hashed without their extension.
    Tolva_Chunk_TextureNames::Create(out, kaszTextures, 2);
    // 2 x 2 texels of each: a grey floor and a brown crate.
    unsigned char const aucFloor[16] = {150, 150, 140, 255, 140, 140, 130, 255, 140, 140, 130, 255, 150, 150, 140, 255};
    // The first and last texels are alike and so are the middle two, which makes a small chequer.
    // The other images here are laid out the same way.
    unsigned char const aucCrate[16] = {150, 100, 50, 255, 130, 85, 40, 255, 130, 85, 40, 255, 150, 100, 50, 255};
    std::vector<unsigned char> const xFloor = MakeDDS(aucFloor), xCrate = MakeDDS(aucCrate);
    Tolva_Chunk_ResourceFile::Create(out, Tolva_Chunk_ResourceFile::RESOURCE_TEXTURE, 0x4, 0, "textures\\floor.dds", xFloor.data(),
                                     static_cast<unsigned int>(xFloor.size()));
    Tolva_Chunk_ResourceFile::Create(out, Tolva_Chunk_ResourceFile::RESOURCE_TEXTURE, 0x4, 0, "textures\\crate.dds", xCrate.data(),
                                     static_cast<unsigned int>(xCrate.size()));
    // The sky's two cloud layers: a thin pale high layer and a denser grey
    // low one (their alpha is the cover).
    unsigned char const aucHigh[16] = {255, 255, 255, 60, 255, 255, 255, 20, 255, 255, 255, 20, 255, 255, 255, 60};
    unsigned char const aucLow[16] = {200, 200, 210, 160, 180, 180, 190, 90, 180, 180, 190, 90, 200, 200, 210, 160};
    std::vector<unsigned char> const xHigh = MakeDDS(aucHigh), xLow = MakeDDS(aucLow);
    Tolva_Chunk_ResourceFile::Create(out, Tolva_Chunk_ResourceFile::RESOURCE_TEXTURE, 0x4, 0, "textures\\clouds_high.dds", xHigh.data(),
                                     static_cast<unsigned int>(xHigh.size()));
    Tolva_Chunk_ResourceFile::Create(out, Tolva_Chunk_ResourceFile::RESOURCE_TEXTURE, 0x4, 0, "textures\\clouds_low.dds", xLow.data(),
                                     static_cast<unsigned int>(xLow.size()));
    Tolva_MaterialResponse floor;
    // This hash is what the floor's polygons and strips carry, so it joins them to the floor
    // texture and the concrete surface type.
    floor.m_uHash = kuFloorMaterial;
    floor.m_auTextureHashes[0] = Tolva_GetHashID_IgnoreExtension("floor.dds");
    floor.m_uSurfaceType = Tolva_GetHashID("concrete");
    Tolva_MaterialResponse crate;
    // Gives the wooden sheet its surface type. The crates in the pyramid set a surface type of
    // their own on the entity.
    crate.m_uHash = kuCrateMaterial;
    crate.m_auTextureHashes[0] = Tolva_GetHashID_IgnoreExtension("crate.dds");
    crate.m_uSurfaceType = Tolva_GetHashID("wood");
    Tolva_MaterialResponse const* materials[2] = {&floor, &crate};
    Tolva_Chunk_MaterialResponse::Create(out, 37, materials, 2);
    WriteEnvironmentStrips(out);
}

// The sky and the player's start.
void WriteLevelSkyAndStart(Tolva_Chunk_Stream& out)
{
    // A clear morning: the sun high over the pyramid's right shoulder, as
    // the camera at the start sees it (the sky's second axis is its up).
    Tolva_ProceduralSky::Settings sky;
    // The direction is already about one unit long (0.09 + 0.64 + 0.27 = 1.00). Its second part,
    // 0.8, also keeps the sun above the 0.5 that Check asks for.
    Tolva_Maths::OrientationFromDirection(sky.m_xSunOrient, Tolva_Vector_3(kafSunDirection[0], kafSunDirection[1], kafSunDirection[2]));
    sky.m_fTurbidity = kfSkyTurbidity;
    // Adds to the same settings, so it has to come before they are written.
    Tamber4_SkySamples::AddCloudsAndGlow(sky);
    Tolva_Chunk_ProceduralSky::Create(out, sky);

    // The identity: the view's axes are the world's, so the player looks along +z.
    float const afLookingDownZ[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};
    // The eye is 1.7 m above the floor and 6 m in from the floor's near edge at z -20, where there
    // is no wall.
    float const afStart[3] = {0.0f, -1.7f, -14.0f};
    Tolva_Chunk_StartPosition::Create(out, 0, afLookingDownZ, afStart, 0);
}

// The objective marker over the pyramid and the proxy volume around it.
void WriteLevelMarkerAndVolume(Tolva_Chunk_Stream& out)
{
    Tolva_ServerEntity_ObjectiveMarker marker(Tolva_ServerEntity_ObjectiveMarker::kusClassID, kuMarkerGuid);
    // A y of -11 puts the marker 11 m above the floor.
    marker.SetPosition(Tolva_Vector_3(0.0f, -11.0f, kfPyramidZ));
    marker.SetRange(30.0f);
    // The marker's client half comes from its create message once the
    // server half is active, so its placement carries the server half only;
    // the game's marker class reads it, so it is the game's record.
    out.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Entity::kuID), Tolva_Chunk_Entity::kiVersion,
                         static_cast<int>(Tolva_Chunk_Entity::kuFlagNoClientHalf));
    out << marker.GetGuid() << static_cast<unsigned short>(marker.GetClassID()) << static_cast<unsigned short>(0);
    Tamber4_ObjectiveSamples::WriteGameMarkerRecord(out, marker);
    out.WriteChunk_End();
    Tolva_ServerEntity_ProxyVolume volume(kuVolumeGuid);
    volume.SetClassID(Tolva_ServerEntity_ProxyVolume::kusClassID);
    // The box takes its limits in pairs, x, then y, then z: 12 m wide and 12 m deep around the
    // pyramid, and from the floor up to 3 m.
    volume.GetVolumeGroup().AddVolume(new Tolva_Volume_Cuboid(Tolva_Bounding_Box(-6.0f, 6.0f, -3.0f, 0.0f, kfPyramidZ - 6.0f, kfPyramidZ + 6.0f),
                                                              Tolva_Quat()));
    Tolva_Chunk_Entity::Create(&volume, out);
}

// Every sample's entities, in the order the level's block list expects.
void WriteLevelSampleEntities(Tolva_Chunk_Stream& out, unsigned int uCharacters)
{
    WriteCrates(out);
    WriteDynamicLights(out);
    Tamber4_LightShaftSamples::Write(out);
    Tamber4_MarkupSamples::Write(out);
    Tamber4_GameMarkupSamples::Write(out);
    Tamber4_GamesceneMarkupSamples::Write(out);
    Tamber4_PatrolSamples::Write(out);
    Tamber4_LocationSamples::Write(out);
    Tamber4_TacticalSamples::Write(out);
    Tamber4_FrontEndSamples::WriteItemBlueprints(out);
    Tamber4_FrontEndSamples::WriteSlots(out);
    Tamber4_ItemSamples::WriteHolder(out);
    // The level's one block list holds the kit's blocks, then the object's,
    // then the statistics' triggers'.
    unsigned int const uKitBlocks = Tamber4_CharacterKitSamples::NumKitBlocks(uCharacters);
    // The one list is the kit's blocks followed by the level's, so a level block's number in the
    // archive is uKitBlocks plus its constant. If the kit had 10 blocks, the object's would be 10
    // and the first of the statistics' 11. The kit's count depends on uCharacters, so these
    // numbers differ between levels and must not be fixed by hand.
    Tamber4_CharacterSamples::Write(out, kuCrateMaterial, uCharacters, {kuLevelBlocks, &MakeLevelBlock});
    Tamber4_ObjectSamples::Write(out, static_cast<unsigned short>(uKitBlocks));
    // The soldier gets two numbers: the block with his damage, and the mission's block for his
    // being eliminated, which is found from the mission's start and its own offset.
    Tamber4_SoldierSamples::Write(out, static_cast<unsigned short>(uKitBlocks + kuSoldierDamageBlock),
                                  static_cast<unsigned short>(uKitBlocks + kuMissionBlock + Tamber4_MissionSamples::kuBlockEliminated));
    Tamber4_AIOrganisationSamples::WriteAnchorPoint(out);
    Tamber4_SquadSamples::Write(out);
    Tamber4_CombatSamples::Write(out);
    Tamber4_EscortSamples::Write(out);
    Tamber4_DefendSamples::Write(out);
    Tamber4_StanceSamples::Write(out);
    Tamber4_ScenerySamples::Write(out);
    Tamber4_SnipingSamples::Write(out);
    Tamber4_SupportCallSamples::Write(out);
    Tamber4_LadderSamples::Write(out);
    Tamber4_VaultSamples::Write(out);
    // The patrol borrows one of the team sample's blocks, so its number is built from kuTeamBlock
    // and not from a start of its own.
    Tamber4_SquadPatrolSamples::Write(out, static_cast<unsigned short>(uKitBlocks + kuTeamBlock + Tamber4_TeamSamples::kuPatrolAlertBlock));
    Tamber4_ConversationSamples::Write(out);
    Tamber4_MarkupSamples::WriteVolumes(out, static_cast<unsigned short>(uKitBlocks + kuVolumeBlock));
    // The statistics start right after the object's one block, which is why this is a plain + 1
    // with no constant.
    Tamber4_StatsSamples::Write(out, uKitBlocks + 1);
    Tamber4_SaveGameSamples::Write(out, uKitBlocks + kuFirstSaveGameBlock);
    Tamber4_FlockSamples::Write(out);
    Tamber4_CutsceneSamples::Write(out);
    Tamber4_ArtillerySamples::Write(out);
    Tamber4_RescueSamples::Write(out);
    Tamber4_AIDialogueSamples::Write(out);
    Tamber4_ContainerSamples::Write(out);
    Tamber4_GeneratorSamples::Write(out);
    Tamber4_ContainerMeshSamples::Write(out);
    Tamber4_BarrelSamples::Write(out, kuCrateMaterial);
    Tamber4_SkinEffectSamples::Write(out, static_cast<unsigned short>(uKitBlocks + kuSkinEffectBlock));
    Tamber4_SpawnSamples::Write(out);
    Tamber4_SpawningSamples::Write(out);
    Tamber4_PlayerSpawnSamples::Write(out);
    Tamber4_VersusSamples::Write(out);
    Tamber4_TeamGoalSamples::Write(out);
    Tamber4_TeamSamples::Write(out, static_cast<unsigned short>(uKitBlocks + kuTeamBlock));
    Tamber4_ObjectiveSamples::Write(out, static_cast<unsigned short>(uKitBlocks + kuFirstObjectiveBlock));
    // The mission needs its own first block and also the block that ends the level, which is made
    // by another sample.
    Tamber4_MissionSamples::Write(out, static_cast<unsigned short>(uKitBlocks + kuMissionBlock),
                                  static_cast<unsigned short>(uKitBlocks + kuLevelEndBlock));
    Tamber4_TurretSamples::Write(out);
    Tamber4_SearchLightSamples::Write(out);
    Tamber4_TurretGunnerSamples::Write(out, static_cast<unsigned short>(uKitBlocks + kuTurretGunnerBlock));
    Tamber4_CrateSamples::Write(out);
    Tamber4_SupplyCrateSamples::Write(out);
    Tamber4_VolumeTriggerSamples::Write(out);
    Tamber4_PickupSamples::Write(out, kuCrateMaterial);
    Tamber4_ItemModelSamples::Write(out, kuCrateMaterial);
    Tamber4_TriggerSamples::Write(out);
    Tamber4_TrapSamples::Write(out);
    Tamber4_SearchDamageSamples::Write(out);
    Tamber4_SpawnRequestSamples::Write(out, static_cast<unsigned short>(uKitBlocks + kuSpawnRequestBlock));
    Tamber4_WindSamples::Write(out);
    Tamber4_PFXSamples::Write(out);
    Tamber4_TrailSamples::Write(out);
    Tamber4_AnimalSamples::Write(out);
    // The block numbers here are cut to 16 bits, so the kit's and the level's blocks together must
    // stay below 65536.
    Tamber4_VehicleSamples::Write(out, static_cast<unsigned short>(uKitBlocks + kuVehicleBlock));
    Tamber4_VehicleSpawnSamples::Write(out, static_cast<unsigned short>(uKitBlocks + kuVehicleSpawnBlock));
    Tamber4_MusicSamples::Write(out, static_cast<unsigned short>(uKitBlocks + kuMusicBlock));
    Tamber4_MusicSamples::WriteMusic(out);
    Tamber4_CommandPostSamples::Write(out);
    Tamber4_SnuffBoxSamples::Write(out);
    Tamber4_NestSamples::Write(out);
    Tamber4_ScriptingSamples::Write(out, static_cast<unsigned short>(uKitBlocks + kuScriptingBlock));
    Tamber4_ZoneSamples::Write(out);
    Tamber4_InterfaceSamples::WriteMenuPage(out);
    Tamber4_HUDPageSamples::Write(out);
    Tamber4_FrontEndTouchSamples::WriteLevelPages(out);
    Tamber4_SoundEventSamples::WriteLevel(out);
    Tamber4_CollisionEffectSamples::Write(out);
    Tamber4_DecalSamples::Write(out);
    Tamber4_RagdollSamples::Write(out);
    Tamber4_AcousticSamples::WriteLevel(out);
    Tamber4_DialogueSamples::WriteLevel(out, static_cast<unsigned short>(uKitBlocks + kuDialogueBlock));
    Tamber4_FSFXSamples::WriteLevel(out, static_cast<unsigned short>(uKitBlocks + kuFSFXBlock));
    Tamber4_MovieControllerSamples::Write(out, static_cast<unsigned short>(uKitBlocks + kuMovieScreenBlock));
    Tamber4_SkyboxSamples::Write(out);
}

// The order every level archive shares. The collision mesh is handed over through static data: it
// is filled, written and emptied again before anything else is written, so the next archive starts
// with none.
void WriteLevelWith(Tolva_Chunk_Stream& out, unsigned int uCharacters)
{
    SetEnvironmentMesh();
    Tolva_Chunk_PhysicsEnvironment::Create(out);
    Env::Shutdown();
    WriteLevelSurfaces(out);
    WriteLevelSkyAndStart(out);
    WriteLevelMarkerAndVolume(out);
    WriteLevelSampleEntities(out, uCharacters);
}
void WriteLevel(Tolva_Chunk_Stream& out) { WriteLevelWith(out, Tamber4_CharacterSamples::kuCharacters); }
// The same level with another number of characters, which also shifts every level block's number
// through the size of the kit.
void WriteCrowdLevel(Tolva_Chunk_Stream& out) { WriteLevelWith(out, Tamber4_CharacterSamples::kuCrowdCharacters); }
void WritePlatoonLevel(Tolva_Chunk_Stream& out)
{
    // The platoon level is the whole ordinary level with the platoon's chunks after it, so a
    // change to the ordinary level shows up there too.
    WriteLevel(out);
    Tamber4_PlatoonSamples::Write(out);
}
void WriteUnseenLevel(Tolva_Chunk_Stream& out)
{
    // The reach is a setting the soldier writer keeps between calls, so it is changed before the
    // level is written and put back to 1 afterwards. Without the second call, the crowd level
    // written next would have soldiers with the unseen reach.
    Tamber4_SoldierSamples::SetSensesReach(Tamber4_SoldierSamples::kfUnseenReach);
    WriteLevel(out);
    Tamber4_SoldierSamples::SetSensesReach(1.0f);
}
// The game's default font: the game looks it up by the hash of its stored
// name ("\\fonts\\" and the record's name up to its '.'), so the sample
// font carries a name with exactly that hash. One page of block glyphs from
// ' ' to '~' over a white texture: every glyph is a solid cell, so a printed
// line is a plain bar in a picture.
void WriteFonts(Tolva_Chunk_Stream& out)
{
    unsigned char const aucWhite[16] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
    std::vector<unsigned char> const xTexture = MakeDDS(aucWhite);
    Tolva_Chunk_ResourceFile::Create(out, Tolva_Chunk_ResourceFile::RESOURCE_TEXTURE, 0x4, 0, "fonts\\sample_font.dds",
                                     xTexture.data(), static_cast<unsigned int>(xTexture.size()));
    Tolva_Font xFont;
    xFont.m_fFontHeight = kfFontHeight;
    xFont.m_fCellHeight = kfFontHeight;
    // A single page is enough for the printable ASCII range, ' ' to '~', which is 95 characters.
    xFont.m_xPages.resize(1);
    Tolva_Font_GlyphPage& rxPage = xFont.m_xPages[0];
    // The page names the texture without its folder; the image itself is stored above as
    // "fonts\\sample_font.dds".
    std::strcpy(rxPage.m_acTextureName, "sample_font.dds");
    rxPage.m_iFirstCharacter = ' ';
    rxPage.m_iLastCharacter = '~';
    // Must match the 2 x 2 image that MakeDDS makes.
    rxPage.m_uTextureWidth = rxPage.m_uTextureHeight = 2;
    // Both ends are included, so the glyph for character c is at index c - ' ', which fits the
    // first and last characters given to the page.
    for (int c = ' '; c <= '~'; ++c)
    {
        Tolva_Font_Glyph xGlyph;
        xGlyph.m_iCharacter = c;
        // A space is 5 wide and every other glyph 10, the only difference between characters in
        // this font.
        xGlyph.m_fWidth = c == ' ' ? 0.5f * kfGlyphWidth : kfGlyphWidth;
        rxPage.m_xGlyphs.push_back(xGlyph);
    }
    Tolva_Chunk_Font::Create(out, kszDefaultFontRecord, xFont);
}
// The content check counts the crate records (physics objects of the
// crate model) without making entities of them.
unsigned int s_uCrateRecords = 0;
// Stands in for the real entity handler while the level is loaded. A record that cannot be read
// returns false; all others return true, counted or not.
bool CountCrateRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    // Word 0 is the guid, and the low 16 bits of word 1 are the class id, in the order the
    // placements write them. Characters and the skybox are left out by guid, since their records
    // can carry the same class as a crate.
    if ((rxHeader.m_auExtraWords[1] & 0xFFFFu) == Tolva_ServerEntity_PhysicsObject::kusClassID &&
        !Tamber4_CharacterSamples::IsCharacterGuid(rxHeader.m_auExtraWords[0]) &&
        !Tamber4_SkyboxSamples::IsSkyboxGuid(rxHeader.m_auExtraWords[0]))
        ++s_uCrateRecords;
    return true;
}
} // namespace

bool Write(std::string const& root, bool bCrowd)
{
    ::mkdir((root + "/fonts").c_str(), 0755);
    ::mkdir((root + "/samples/unseen").c_str(), 0755);
    // The archives are written one after another and the first failure stops the rest, so a false
    // result can leave some files new and others old. The crowd level is written only when asked
    // for, and skipping it counts as success. The results of mkdir are not looked at, as a folder
    // that already exists is the usual case.
    return Tamber4_WorldSamples::WriteArchive(root + "/samples/sample_level.tlx", &WriteLevel) &&
           Tamber4_WorldSamples::WriteArchive(root + "/" + Tamber4_PlatoonSamples::kszLevelFile, &WritePlatoonLevel) &&
           Tamber4_WorldSamples::WriteArchive(root + "/samples/unseen/sample_level.tlx", &WriteUnseenLevel) &&
           (!bCrowd || Tamber4_WorldSamples::WriteArchive(root + "/samples/sample_crowd.tlx", &WriteCrowdLevel)) &&
           Tamber4_WorldSamples::WriteArchive(root + "/fonts/fonts.tlx", &WriteFonts);
}

namespace
{
// The ramp's slope as read back (the poly after the yard) is a floor at
// kfRampDegrees.
bool IsRampAtItsSlope()
{
    // The place of the slope in the order SetEnvironmentMesh adds its polygons, counted from 0.
    constexpr unsigned int kuRampPoly = 7;
    // A mesh with too few polygons fails here before it can be indexed.
    if (Env::s_xPolys.size() <= kuRampPoly)
        return false;
    float afCorner[3][3];
    // Three of the quad's four corners fix its plane. Each is found through the polygon's own
    // index, three floats to a vertex, so the test covers the corner order as well as the places.
    for (unsigned int u = 0; u < 3; ++u)
        for (unsigned int i = 0; i < 3; ++i)
            afCorner[u][i] = Env::s_xVertices[3u * Env::s_xPolys[kuRampPoly].m_ausCorners[u] + i];
    float const ux = afCorner[1][0] - afCorner[0][0], uy = afCorner[1][1] - afCorner[0][1], uz = afCorner[1][2] - afCorner[0][2];
    float const vx = afCorner[2][0] - afCorner[0][0], vy = afCorner[2][1] - afCorner[0][1], vz = afCorner[2][2] - afCorner[0][2];
    float const nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    float const fLength = std::sqrt(nx * nx + ny * ny + nz * nz);
    // The constant is in degrees and cos takes radians.
    float const fCos = std::cos(kfRampDegrees * 3.14159265f / 180.0f);
    // Up is -y, so a floor sloping by an angle has a unit normal with y equal to minus its cosine,
    // and the sum is near 0. At 30 degrees that is -0.866 + 0.866; the same face turned downwards
    // would give 1.73 and fail. The length is tested first, so a quad with no area fails without a
    // division by zero.
    return fLength > 0.0f && std::fabs(ny / fLength + fCos) < 1e-3f;
}
} // namespace

// Returns the number of failures, 0 when all is well. The level is loaded twice, each time with
// only the handlers that one test needs, and what a load leaves behind is reset before the next.
// Later checks run even when an earlier one fails, so one run reports everything.
int Check()
{
    int iFailures = 0;
    // The checks' tree loading reads the game's records the escort's trees hold.
    Tamber4_EscortSamples::RegisterRecordKinds();
    Tamber4_CombatSamples::RegisterRecordKinds();
    Tamber4_SquadPatrolSamples::RegisterRecordReaders();
    // Handlers left from earlier work would also act on the level's chunks, so they are cleared
    // and only the sky's are put in.
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Chunk_Sky::RegisterHandlers();
    bool const bSkyLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    Tolva_ProceduralSky::UpdateConstants();
    // The load is tested first, so the sky is not asked about after a failed load. The sun's
    // height has some room, 0.8 written against 0.5 wanted, while the turbidity must be exact.
    bool const bSkyOk = bSkyLoaded && Tolva_ProceduralSky::IsDay() && Tolva_ProceduralSky::GetTurbidity() == kfSkyTurbidity &&
                        Tolva_ProceduralSky::GetSunDir().y > 0.5f;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s", bSkyOk ? "has its sky and sun" : "HAS NO sky or sun");
    iFailures += bSkyOk ? 0 : 1;
    Tolva_ProceduralSky::Test_Reset();

    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Chunk_PhysicsEnvironment::RegisterHandlers();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &CountCrateRecord);
    Tolva_Physics_RigidBodyInstance::Initialise();
    // The counter is a static that the handler adds to, so a second call of Check would otherwise
    // go on from the old count.
    s_uCrateRecords = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    unsigned int const uPolys = Env::s_uTotalNumberOfPolys;
    // The polygon count is compared before polygon 4 is looked at, so a short mesh fails without a
    // read past its end. Polygon 4 is the sheet, whose flags are set outside AddQuad and so are
    // worth a test of their own.
    bool const bOk = bLoaded && s_uCrateRecords == kuPyramidBoxes + kuDroppedBoxes && uPolys == kuEnvironmentPolys &&
                     Env::s_xPolys[4].m_usSurfaceFlags == kusThinSheetFlags && IsRampAtItsSlope();
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u crates, %u environment polygons)",
                                 bOk ? "reads back" : "DOES NOT read back", s_uCrateRecords, uPolys);
    // Runs here, before the rigid-body system is shut down below.
    iFailures += Tamber4_RagdollSamples::Check();
    Tolva_Physics_Object::Test_Reset();
    Tolva_Physics_RigidBodyInstance::Shutdown();
    Env::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();

    Tolva_Chunk_Font::RegisterHandlers();
    bool const bFontLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Fonts\\fonts.tlx");
    // A handle of 0 or more means the font was found by the hash the game itself uses, which tests
    // the record name's choice of letters as well as the file.
    bool const bFontOk = bFontLoaded && Tolva_Font_System::GetFontHandle(kuDefaultFontHash) >= 0;
    Tolva_CommandConsole::Printf("content check: Fonts\\fonts.tlx %s", bFontOk ? "holds the default font" : "DOES NOT hold the default font");
    Tolva_Font_System::Test_Reset();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    iFailures += Tamber4_CharacterSamples::Check();
    iFailures += Tamber4_InGamePageSamples::Check();
    iFailures += Tamber4_MarkupSamples::Check();
    iFailures += Tamber4_GameMarkupSamples::Check();
    iFailures += Tamber4_TacticalSamples::Check();
    iFailures += Tamber4_PatrolSamples::Check();
    // The object's block is the first after the kit's, so the kit's count is its number.
    // kuCharacters is used because the level under test was written with that many.
    iFailures += Tamber4_ObjectSamples::Check(
        static_cast<unsigned short>(Tamber4_CharacterKitSamples::NumKitBlocks(Tamber4_CharacterSamples::kuCharacters)));
    iFailures += Tamber4_SoldierSamples::Check();
    iFailures += Tamber4_CombatSamples::Check();
    iFailures += Tamber4_PlatoonSamples::Check();
    iFailures += Tamber4_EscortSamples::Check();
    iFailures += Tamber4_SquadPatrolSamples::Check();
    iFailures += Tamber4_AIOrganisationSamples::Check();
    iFailures += Tamber4_FrontEndSamples::Check();
    iFailures += Tamber4_FlockSamples::Check();
    iFailures += Tamber4_RescueSamples::Check();
    iFailures += Tamber4_ContainerSamples::Check();
    iFailures += Tamber4_GeneratorSamples::Check();
    iFailures += Tamber4_ContainerMeshSamples::Check();
    iFailures += Tamber4_BarrelSamples::Check();
    iFailures += Tamber4_SkinEffectSamples::Check();
    iFailures += Tamber4_SpawnSamples::Check();
    iFailures += Tamber4_SpawningSamples::Check();
    // Built from the same two parts as the number given to the objectives' Write, so the check
    // looks for the block where the writer put it.
    iFailures += Tamber4_ObjectiveSamples::Check(static_cast<unsigned short>(
        Tamber4_CharacterKitSamples::NumKitBlocks(Tamber4_CharacterSamples::kuCharacters) + kuFirstObjectiveBlock));
    iFailures += Tamber4_TurretSamples::Check();
    iFailures += Tamber4_CrateSamples::Check();
    iFailures += Tamber4_PickupSamples::Check();
    iFailures += Tamber4_TriggerSamples::Check();
    iFailures += Tamber4_MusicSamples::Check();
    iFailures += Tamber4_CommandPostSamples::Check();
    iFailures += Tamber4_ScriptingSamples::Check();
    iFailures += Tamber4_TrapSamples::Check();
    iFailures += Tamber4_SearchDamageSamples::Check();
    iFailures += Tamber4_NestSamples::Check();
    iFailures += Tamber4_ZoneSamples::Check();
    // The sky's result was added at the top; the level's and the font's were kept aside and join
    // the total here, one failure each.
    return iFailures + (bOk ? 0 : 1) + (bFontOk ? 0 : 1);
}
} // namespace Tamber4_LevelSamples
