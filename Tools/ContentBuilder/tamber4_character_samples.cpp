#include "Tools/ContentBuilder/tamber4_character_samples.h"
#include "Tools/ContentBuilder/tamber4_character_animation.h"
#include "Tools/ContentBuilder/tamber4_ladder_samples.h"
#include "Tools/ContentBuilder/tamber4_searchlight_samples.h"
#include "Tools/ContentBuilder/tamber4_vault_samples.h"
#include "Tools/ContentBuilder/tamber4_combat_samples.h"
#include "Tools/ContentBuilder/tamber4_conversation_samples.h"
#include "Tools/ContentBuilder/tamber4_camera_samples.h"
#include "Tools/ContentBuilder/tamber4_matchmaking_samples.h"
#include "Tools/ContentBuilder/tamber4_hud_samples.h"
#include "Tools/ContentBuilder/tamber4_objective_hud_samples.h"
#include "Tools/ContentBuilder/tamber4_lobbybox_samples.h"
#include "Tools/ContentBuilder/tamber4_match_text_samples.h"
#include "Tools/ContentBuilder/tamber4_notice_samples.h"
#include "Tools/ContentBuilder/tamber4_tagging_samples.h"
#include "Tools/ContentBuilder/tamber4_character_kit_samples.h"
#include "Tools/ContentBuilder/tamber4_ai_organisation_samples.h"
#include "Tools/ContentBuilder/tamber4_escort_samples.h"
#include "Tools/ContentBuilder/tamber4_gamescene_samples.h"
#include "Tools/ContentBuilder/tamber4_skin_samples.h"
#include "Tools/ContentBuilder/tamber4_object_samples.h"
#include "Tools/ContentBuilder/tamber4_squad_patrol_samples.h"
#include "Tools/ContentBuilder/tamber4_tactical_samples.h"
#include "Tools/ContentBuilder/tamber4_world_samples.h"

#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Look.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Actions/Kovo_BehaviourParams_BTA_Movement.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Decorators/Kovo_BehaviourParams_BTD_Base.h"
#include "Project/Kovo/Behaviour/BehaviourParamsTypes/BT/Managers/Kovo_BehaviourParams_BTM_Base.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree.h"
#include "Project/Kovo/BehaviourTrees/Kovo_BehaviourTree_System.h"
#include "Project/Kovo/ChunkSystem/Kovo_Chunk_BehaviourTrees.h"
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Core/Kovo_System.h"
#include "Tolva/Independent/AI/Tolva_AI_Navigation_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Animation.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Entity.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Hierarchy.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Navigation.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ServerEntity_PhysicsObject.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Physics/Tolva_Physics_RigidBodyInstance.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace Tamber4_CharacterSamples
{
namespace
{
constexpr uint32_t kuClothTint = 0xFF3C5A96u;   // red 60, green 90, blue 150
constexpr uint32_t kuSkinTint = 0xFFC8966Eu;    // red 200, green 150, blue 110
constexpr unsigned int kuBones = 7;
// Where the characters look when they stop: the pyramid's middle.
constexpr float kafLookAt[3] = {0.0f, -3.0f, 6.0f};
constexpr float kfWaitSeconds = 1.5f;
constexpr float kfLookSeconds = 1.0f;
// A wander reaches the waypoints next to its start (4 and 5 m away) and the
// diagonal ones.
constexpr float kfWanderSeconds = 5.0f;
constexpr float kfWanderRadius = 8.0f;

// Parent and rest position (relative to the parent; up is -y) of each bone.
struct BoneRest
{
    int iParent;
    float afAt[3];
};
constexpr BoneRest kaxBones[kuBones] = {
    {-1, {0.0f, -0.95f, 0.0f}},  // pelvis
    {0, {0.0f, -0.35f, 0.0f}},   // spine
    {1, {0.0f, -0.45f, 0.0f}},   // head
    {0, {-0.12f, 0.0f, 0.0f}},   // left leg, at the hip
    {0, {0.12f, 0.0f, 0.0f}},    // right leg
    {1, {-0.26f, -0.3f, 0.0f}},  // left arm, at the shoulder
    {1, {0.26f, -0.3f, 0.0f}},   // right arm
};

// One box of skin per bone, in model space, with its tint.
struct Part
{
    uint8_t ucBone;
    float afMin[3], afMax[3];
    uint32_t uTint;
};
constexpr Part kaxParts[] = {
    {1, {-0.2f, -1.55f, -0.12f}, {0.2f, -0.9f, 0.12f}, kuClothTint},
    {2, {-0.11f, -1.8f, -0.11f}, {0.11f, -1.57f, 0.11f}, kuSkinTint},
    {3, {-0.2f, -0.95f, -0.08f}, {-0.04f, 0.0f, 0.08f}, kuClothTint},
    {4, {0.04f, -0.95f, -0.08f}, {0.2f, 0.0f, 0.08f}, kuClothTint},
    {5, {-0.33f, -1.6f, -0.06f}, {-0.21f, -1.0f, 0.06f}, kuSkinTint},
    {6, {0.21f, -1.6f, -0.06f}, {0.33f, -1.0f, 0.06f}, kuSkinTint},
};

// The waypoint grid and patrols of the level being written: the sample
// level's, or the bench's crowd: rows of characters that walk in step along
// their row and back, so none walks into another, each row a different
// number of columns (kuCrowdStride down to five fewer), so the rows soon
// walk and wait at different times, as the sample level's characters do.
// The builder writes one level at a time.
constexpr unsigned int kuCrowdPerRow = 20;
constexpr unsigned int kuCrowdStride = 10;
struct Grid
{
    unsigned int uCharacters = kuCharacters;
    unsigned int uColumns = kuGridColumns, uRows = kuGridRows;
    float fX0 = kfGridX0, fDX = kfGridDX, fZ0 = kfGridZ0, fDZ = kfGridDZ;
    float fRadius = kfWaypointRadius;
    unsigned int uFirstGuid = kuFirstCharacterGuid;
    bool bCrowd = false;

    float X(unsigned int uWaypoint) const { return fX0 + fDX * static_cast<float>(uWaypoint % uColumns); }
    float Z(unsigned int uWaypoint) const { return fZ0 + fDZ * static_cast<float>(uWaypoint / uColumns); }
    Patrol PatrolOf(unsigned int uCharacter) const
    {
        if (!bCrowd)
            return kaxPatrols[uCharacter];
        unsigned int const uRow = uCharacter / kuCrowdPerRow;
        unsigned int const uStart = uRow * uColumns + uCharacter % kuCrowdPerRow;
        return {uStart, uStart + kuCrowdStride - uRow % 5};
    }
};
Grid g_xGrid;
// The sample corners' own waypoints follow the grid's in this order: the
// ladder's, the search light's, the combat patch's, then the vault's.
constexpr unsigned int kuWaypointsBeforeVault =
    Tamber4_LadderSamples::kuWaypoints + Tamber4_SearchLightSamples::kuWaypoints + Tamber4_CombatSamples::kuWaypoints;

// The crowd's grid on the floor in front of the pyramid: x -18 to 18, z -19
// to -3, rows of kuCrowdPerRow characters.
Grid CrowdGrid(unsigned int uCharacters)
{
    Grid xGrid;
    xGrid.uCharacters = uCharacters;
    xGrid.bCrowd = true;
    xGrid.uFirstGuid = kuFirstCrowdGuid;
    xGrid.uColumns = kuCrowdPerRow + kuCrowdStride;
    xGrid.uRows = (uCharacters + kuCrowdPerRow - 1) / kuCrowdPerRow;
    xGrid.fX0 = -18.0f;
    xGrid.fDX = 36.0f / static_cast<float>(xGrid.uColumns - 1);
    xGrid.fZ0 = -19.0f;
    xGrid.fDZ = xGrid.uRows > 1 ? 16.0f / static_cast<float>(xGrid.uRows - 1) : 0.0f;
    xGrid.fRadius = 0.6f;
    return xGrid;
}

void WriteModel(Tolva_Chunk_Stream& out, uint32_t uMaterial)
{
    Tamber4_SkinSamples::Model xModel;
    xModel.szName = kszCharacterSkin;
    for (BoneRest const& rxBone : kaxBones)
        xModel.axBones.push_back({rxBone.iParent, {rxBone.afAt[0], rxBone.afAt[1], rxBone.afAt[2]}});
    float const afMin[3] = {-0.3f, -1.8f, -0.3f}, afMax[3] = {0.3f, 0.0f, 0.3f};
    for (int k = 0; k < 3; ++k)
    {
        xModel.afCollisionMin[k] = afMin[k];
        xModel.afCollisionMax[k] = afMax[k];
    }
    for (Part const& rxPart : kaxParts)
        Tamber4_SkinSamples::AddBox(xModel, rxPart.afMin, rxPart.afMax, rxPart.ucBone, rxPart.uTint);
    // The kit's helmet sits on the head.
    namespace Kit = Tamber4_CharacterKitSamples;
    xModel.axMarkers.push_back({Kit::kszHelmetMarker, Kit::kiHelmetMarkerBone,
                                {Kit::kafHelmetMarker[0], Kit::kafHelmetMarker[1], Kit::kafHelmetMarker[2]}});
    xModel.axMarkers.push_back({kszChestMarker, kiChestMarkerBone, {kafChestMarker[0], kafChestMarker[1], kafChestMarker[2]}});
    xModel.axMarkers.push_back({kszMuzzleMarker, kiMuzzleMarkerBone, {kafMuzzleMarker[0], kafMuzzleMarker[1], kafMuzzleMarker[2]}});
    xModel.axMarkers.push_back({kszHandMarker, kiHandMarkerBone, {kafHandMarker[0], kafHandMarker[1], kafHandMarker[2]}});
    xModel.axMarkers.push_back({kszOffHandMarker, kiOffHandMarkerBone, {kafHandMarker[0], kafHandMarker[1], kafHandMarker[2]}});
    xModel.axMarkers.push_back({kszStowedMarker, kiStowedMarkerBone, {kafStowedMarker[0], kafStowedMarker[1], kafStowedMarker[2]}});
    xModel.axStrips.push_back({uMaterial, static_cast<uint32_t>(xModel.ausIndices.size())});
    Tamber4_SkinSamples::Write(out, xModel);
}

// A clip of the seven bones over fDuration: each bone turns about x (or the
// vertical, y, where abYaw says so) from its rest to afSwing[bone] radians
// at mid-time and back (three keys), and keeps its rest position. fSpeed is
// the clip's movement speed. A clip with a root speed carries a movement
// track after the bones: no turn, and straight ahead (+z) at that many
// metres a second over the whole clip.
std::unique_ptr<Tolva_Hierarchy_Anim> MakeClip(float fDuration, float fSpeed, float const (&afSwing)[kuBones],
                                               bool const (&abYaw)[kuBones] = {}, float fRootSpeed = 0.0f)
{
    std::unique_ptr<Tolva_Hierarchy_Anim> xClip(new Tolva_Hierarchy_Anim());
    constexpr unsigned int kuKeys = 3;
    bool const bMovement = fRootSpeed != 0.0f;
    unsigned int const uTracks = kuBones + (bMovement ? 1u : 0u);
    unsigned int const uRotKeys = kuKeys * kuBones + (bMovement ? 2u : 0u);
    unsigned int const uPosKeys = kuBones + (bMovement ? 2u : 0u);
    xClip->m_iNumBones = kuBones;
    xClip->m_fDuration = fDuration;
    xClip->m_fMovementSpeed = fSpeed;
    xClip->m_uFlags = bMovement ? Tolva_Hierarchy_Anim::FLAG_MOVEMENT_TRACK : 0u;
    xClip->m_uNumTracks = uTracks;
    xClip->m_pxTracks = new Tolva_Hierarchy_Anim_Track[uTracks];
    xClip->m_uNumRotKeys = uRotKeys;
    xClip->m_pausRotKeys = new unsigned short[uRotKeys][4];
    xClip->m_pusRotFrames = new unsigned short[uRotKeys];
    xClip->m_uNumPosKeys = uPosKeys;
    xClip->m_pafPositions = new float[uPosKeys][3];
    xClip->m_uNumPosFrames = uPosKeys;
    xClip->m_pusPosFrames = new unsigned short[uPosKeys];
    for (unsigned int b = 0; b < kuBones; ++b)
    {
        xClip->m_pxTracks[b] = {kuKeys, 1, kuKeys * b, b};
        for (unsigned int k = 0; k < kuKeys; ++k)
        {
            float const fHalfAngle = 0.5f * (k == 1 ? afSwing[b] : 0.0f);
            float const fSin = std::sin(fHalfAngle);
            float const afKey[4] = {abYaw[b] ? 0.0f : fSin, abYaw[b] ? fSin : 0.0f, 0.0f, std::cos(fHalfAngle)};
            for (int c = 0; c < 4; ++c)
                xClip->m_pausRotKeys[kuKeys * b + k][c] = Tolva_FloatToHalf(afKey[c]);
            xClip->m_pusRotFrames[kuKeys * b + k] = static_cast<unsigned short>(k * 65535u / (kuKeys - 1));
        }
        for (int c = 0; c < 3; ++c)
            xClip->m_pafPositions[b][c] = kaxBones[b].afAt[c];
        xClip->m_pusPosFrames[b] = 0;
    }
    if (!bMovement)
        return xClip;
    xClip->m_pxTracks[kuBones] = {2, 2, kuKeys * kuBones, kuBones};
    for (unsigned int k = 0; k < 2; ++k)
    {
        unsigned int const uRot = kuKeys * kuBones + k, uPos = kuBones + k;
        float const afIdentity[4] = {0.0f, 0.0f, 0.0f, 1.0f};
        for (int c = 0; c < 4; ++c)
            xClip->m_pausRotKeys[uRot][c] = Tolva_FloatToHalf(afIdentity[c]);
        unsigned short const usFrame = k == 0 ? 0 : 65535;
        xClip->m_pusRotFrames[uRot] = xClip->m_pusPosFrames[uPos] = usFrame;
        xClip->m_pafPositions[uPos][0] = xClip->m_pafPositions[uPos][1] = 0.0f;
        xClip->m_pafPositions[uPos][2] = k == 0 ? 0.0f : fRootSpeed * fDuration;
    }
    return xClip;
}

// Lying: the pelvis turned a quarter about x, so that the spine and head
// lie behind it and the legs ahead, and lowered to kfLyingPelvisHeight so
// the body lies on the floor; every other bone keeps its rest place.
std::unique_ptr<Tolva_Hierarchy_Anim> MakeLyingClip()
{
    constexpr float kfLyingHalfAngle = 0.25f * 3.14159265f;
    constexpr float kfLyingPelvisHeight = 0.15f;
    float const afStill[kuBones] = {};
    std::unique_ptr<Tolva_Hierarchy_Anim> xClip = MakeClip(kfLieSeconds, 0.0f, afStill);
    float const afKey[4] = {std::sin(kfLyingHalfAngle), 0.0f, 0.0f, std::cos(kfLyingHalfAngle)};
    for (unsigned int k = 0; k < 3; ++k)
        for (int c = 0; c < 4; ++c)
            xClip->m_pausRotKeys[k][c] = Tolva_FloatToHalf(afKey[c]);
    xClip->m_pafPositions[0][1] = -kfLyingPelvisHeight;   // the pelvis, up being -y
    return xClip;
}

// Climbing the sample ladder: the walk's swing, with a movement track that
// climbs the ladder for the clip's climb part and steps forward onto the
// platform after it (bUp), or steps back off the platform and then climbs
// down; each rung passed marks the ladder's rung flag for a moment.
std::unique_ptr<Tolva_Hierarchy_Anim> MakeClimbClip(float const (&afSwing)[kuBones], bool bUp)
{
    namespace L = Tamber4_LadderSamples;
    constexpr unsigned long long kuRungFlag = 1ull << 25;
    constexpr unsigned int kuForward = 2;
    // Shorter than a frame's step of the clip: each mark is seen once.
    constexpr float kfRungMark = 0.0005f;
    std::unique_ptr<Tolva_Hierarchy_Anim> xClip = MakeClip(L::kfClimbSeconds, 1.0f, afSwing, {}, 1.0f);
    // Three position keys on the movement track in place of two.
    unsigned int const uPos = xClip->m_uNumPosKeys + 1;
    auto* pafPositions = new float[uPos][3];
    auto* pusFrames = new unsigned short[uPos];
    for (unsigned int u = 0; u < kuBones; ++u)
    {
        for (int c = 0; c < 3; ++c)
            pafPositions[u][c] = xClip->m_pafPositions[u][c];
        pusFrames[u] = xClip->m_pusPosFrames[u];
    }
    float const fTurn = bUp ? L::kfClimbPart : 1.0f - L::kfClimbPart;
    float const afKeys[3][3] = {{0.0f, 0.0f, 0.0f},
                                {0.0f, bUp ? -L::kfClimbRise : 0.0f, bUp ? 0.0f : -L::kfClimbStep},
                                {0.0f, bUp ? -L::kfClimbRise : L::kfClimbRise, bUp ? L::kfClimbStep : -L::kfClimbStep}};
    float const afTimes[3] = {0.0f, fTurn, 1.0f};
    for (unsigned int k = 0; k < 3; ++k)
    {
        for (int c = 0; c < 3; ++c)
            pafPositions[kuBones + k][c] = afKeys[k][c];
        pusFrames[kuBones + k] = static_cast<unsigned short>(afTimes[k] * 65535.0f);
    }
    delete[] xClip->m_pafPositions;
    delete[] xClip->m_pusPosFrames;
    xClip->m_pafPositions = pafPositions;
    xClip->m_pusPosFrames = pusFrames;
    xClip->m_uNumPosKeys = xClip->m_uNumPosFrames = uPos;
    xClip->m_pxTracks[kuBones].m_usNumPosKeys = 3;
    // The rungs, evenly over the climb, the last as the climb ends.
    float const fClimbFrom = bUp ? 0.0f : fTurn;
    xClip->m_uNumFlagRanges = L::kuRungSteps;
    xClip->m_pxFlagRanges = new Tolva_Hierarchy_Anim_FlagRange[L::kuRungSteps];
    for (unsigned int u = 0; u < L::kuRungSteps; ++u)
    {
        float const fAt = fClimbFrom + L::kfClimbPart * static_cast<float>(u + 1) / static_cast<float>(L::kuRungSteps);
        xClip->m_pxFlagRanges[u] = {kuRungFlag, fAt - kfRungMark, fAt, kuForward};
    }
    return xClip;
}

// A locomotion cycle's footfalls: the left foot (flag 0) lands a quarter
// of the way through, the right (flag 1) three quarters, each marked for a
// moment shorter than a frame's step of the clip, so each is seen once.
void AddFootfalls(Tolva_Hierarchy_Anim& rxClip)
{
    constexpr unsigned int kuForward = 2;
    constexpr float kfMark = 0.0005f;
    rxClip.m_uNumFlagRanges = kuFootfalls;
    rxClip.m_pxFlagRanges = new Tolva_Hierarchy_Anim_FlagRange[kuFootfalls];
    for (unsigned int u = 0; u < kuFootfalls; ++u)
        rxClip.m_pxFlagRanges[u] = {kauFootfallFlags[u], kafFootfallAt[u] - kfMark, kafFootfallAt[u], kuForward};
}

// The player's item layer's clips: the arms brought forward to the item and
// back, each raising its flags over its shares (played forward).
void WriteItemClips(Tolva_Chunk_Stream& out)
{
    namespace A = Tamber4_CharacterAnimation;
    constexpr unsigned int kuForward = 2;
    float const afArms[kuBones] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -0.6f, -0.6f};
    for (A::ItemClip const& rxSpec : A::kaxItemClips)
    {
        std::unique_ptr<Tolva_Hierarchy_Anim> xClip = MakeClip(rxSpec.fSeconds, 0.0f, afArms);
        xClip->m_uNumFlagRanges = rxSpec.uFlags;
        xClip->m_pxFlagRanges = new Tolva_Hierarchy_Anim_FlagRange[rxSpec.uFlags];
        for (unsigned int u = 0; u < rxSpec.uFlags; ++u)
            xClip->m_pxFlagRanges[u] = {rxSpec.axFlags[u].uFlags, rxSpec.axFlags[u].fFrom, rxSpec.axFlags[u].fTo, kuForward};
        Tolva_Chunk_Hierarchy_CompressedAnim::Create(out, rxSpec.szName, *xClip);
    }
}

// The lengths divide no whole number of seconds at the 30 frames a second
// the world hash plays at: a clip that loops every second would show the
// same key on every hashed frame.
void WriteClips(Tolva_Chunk_Stream& out)
{
    // Walking: the legs swing opposite ways, each arm against its leg.
    float const afWalk[kuBones] = {0.0f, 0.05f, 0.0f, 0.45f, -0.45f, -0.35f, 0.35f};
    // Standing: a slow sway of the spine and head.
    float const afIdle[kuBones] = {0.0f, 0.06f, -0.04f, 0.0f, 0.0f, 0.03f, 0.03f};
    // Turning on the spot: the pelvis twists about the vertical while the
    // legs step and the arms swing a little.
    float const afTurn[kuBones] = {0.5f, -0.1f, -0.15f, 0.3f, -0.3f, -0.15f, 0.15f};
    bool const abTurnYaw[kuBones] = {true, true, true, false, false, false, false};
    Tolva_Chunk_Hierarchy_CompressedAnim::Create(out, kszWalkClip, *MakeClip(kfWalkSeconds, 1.0f, afWalk, {}, kfWalkRootSpeed));
    Tolva_Chunk_Hierarchy_CompressedAnim::Create(out, kszIdleClip, *MakeClip(kfIdleSeconds, 0.0f, afIdle));
    Tolva_Chunk_Hierarchy_CompressedAnim::Create(out, kszTurnClip, *MakeClip(kfTurnSeconds, 0.0f, afTurn, abTurnYaw));
    Tolva_Chunk_Hierarchy_CompressedAnim::Create(out, kszLieClip, *MakeLyingClip());
    // The melee's strike: a quick lunge of the spine with both arms thrown
    // forward.
    float const afMelee[kuBones] = {0.0f, 0.2f, 0.05f, 0.1f, -0.1f, -0.6f, -0.6f};
    Tolva_Chunk_Hierarchy_CompressedAnim::Create(out, kszMeleeClip, *MakeClip(kfMeleeSeconds, 0.0f, afMelee));
    Tolva_Chunk_Hierarchy_CompressedAnim::Create(out, Tamber4_LadderSamples::kszClimbUpClip, *MakeClimbClip(afWalk, true));
    Tolva_Chunk_Hierarchy_CompressedAnim::Create(out, Tamber4_LadderSamples::kszClimbDownClip, *MakeClimbClip(afWalk, false));
    {
        namespace V = Tamber4_VaultSamples;
        Tolva_Chunk_Hierarchy_CompressedAnim::Create(out, V::kszVaultClip, *MakeClip(V::kfVaultSeconds, 1.0f, afWalk, {}, V::kfVaultCarry / V::kfVaultSeconds));
    }
    // The player's locomotion: the walk's swing, wider and quicker as it
    // speeds up, each carrying the body forward at its pace.
    float const afRun[kuBones] = {0.0f, 0.1f, 0.0f, 0.7f, -0.7f, -0.55f, 0.55f};
    float const afSprint[kuBones] = {0.0f, 0.15f, 0.0f, 0.95f, -0.95f, -0.75f, 0.75f};
    for (LocomotionClip const& rxClip : kaxPlayerClips)
    {
        float const (&afSwing)[kuBones] = rxClip.fRootSpeed >= kfRunRootSpeed ? (rxClip.fRootSpeed >= kfSprintRootSpeed ? afSprint : afRun) : afWalk;
        std::unique_ptr<Tolva_Hierarchy_Anim> xClip = MakeClip(rxClip.fSeconds, 1.0f, afSwing, {}, rxClip.fRootSpeed);
        AddFootfalls(*xClip);
        Tolva_Chunk_Hierarchy_CompressedAnim::Create(out, rxClip.szName, *xClip);
    }
    // The player's fall: both arms thrown up, the legs apart.
    float const afFall[kuBones] = {0.0f, -0.1f, 0.05f, 0.2f, -0.2f, -0.9f, -0.9f};
    Tolva_Chunk_Hierarchy_CompressedAnim::Create(out, kszPlayerFallClip, *MakeClip(kfPlayerFallSeconds, 0.0f, afFall));
    if (Tamber4_CharacterAnimation::kbSampleItemLayers)
        WriteItemClips(out);
}

bool IsClosed(unsigned int uFrom, unsigned int uTo)
{
    if (g_xGrid.bCrowd)
        return false;
    for (GridLink const& rxLink : kaxClosedLinks)
        if ((rxLink.uFrom == uFrom && rxLink.uTo == uTo) || (rxLink.uFrom == uTo && rxLink.uTo == uFrom))
            return true;
    return false;
}

void WriteWaypoints(Tolva_Chunk_Stream& out)
{
    unsigned int const uColumns = g_xGrid.uColumns, uRows = g_xGrid.uRows;
    unsigned int const kuWaypoints = uColumns * uRows;
    std::vector<Tolva_AI_NavVertex> axWaypoints(kuWaypoints);
    std::vector<float> afRadii(kuWaypoints, g_xGrid.fRadius);
    std::vector<Tolva_AI_NavConnection> axLinks;
    std::vector<float> afCosts;
    for (unsigned int u = 0; u < kuWaypoints; ++u)
    {
        Tolva_AI_NavVertex& rxWaypoint = axWaypoints[u];
        rxWaypoint.m_afPosition[0] = g_xGrid.X(u);
        rxWaypoint.m_afPosition[1] = 0.0f;
        rxWaypoint.m_afPosition[2] = g_xGrid.Z(u);
        unsigned int const uColumn = u % uColumns, uRow = u / uColumns;
        // Neighbours in a fixed order: -x, +x, -z, +z.
        int const aiStep[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (auto const& aiDelta : aiStep)
        {
            int const iColumn = static_cast<int>(uColumn) + aiDelta[0], iRow = static_cast<int>(uRow) + aiDelta[1];
            if (iColumn < 0 || iRow < 0 || iColumn >= static_cast<int>(uColumns) || iRow >= static_cast<int>(uRows))
                continue;
            unsigned int const uTo = static_cast<unsigned int>(iRow) * uColumns + static_cast<unsigned int>(iColumn);
            Tolva_AI_NavConnection xLink;
            xLink.m_usTarget = static_cast<uint16_t>(uTo);
            xLink.m_usFlags = IsClosed(u, uTo) ? kusLinkClosed : 0;
            axLinks.push_back(xLink);
            afCosts.push_back(aiDelta[0] ? g_xGrid.fDX : g_xGrid.fDZ);
            ++rxWaypoint.m_ucNumConnections;
        }
    }
    if (!g_xGrid.bCrowd)
    {
        Tamber4_LadderSamples::AppendWaypoints(kuWaypoints, axWaypoints, afRadii, axLinks, afCosts);
        Tamber4_SearchLightSamples::AppendWaypoints(kuWaypoints + Tamber4_LadderSamples::kuWaypoints, axWaypoints, afRadii, axLinks,
                                                    afCosts);
        Tamber4_CombatSamples::AppendWaypoints(kuWaypoints + Tamber4_LadderSamples::kuWaypoints + Tamber4_SearchLightSamples::kuWaypoints,
                                               axWaypoints, afRadii, axLinks, afCosts);
        Tamber4_VaultSamples::AppendWaypoints(kuWaypoints + kuWaypointsBeforeVault, axWaypoints, afRadii, axLinks, afCosts);
    }
    Tolva_Chunk_Navigation::Create(out, axWaypoints.data(), afRadii.data(), static_cast<unsigned int>(axWaypoints.size()), axLinks.data(),
                                   afCosts.data(), static_cast<unsigned int>(axLinks.size()));
}

// The game's navigation record of the grid ("navn" version 6): one
// attractor link (a vault between the first two waypoints of the second
// row), no markup volumes (an empty guid table and tree) and the waypoint
// line-of-fire data: waypoints of a row or a column see each other, each
// waypoint's window running from itself to the last waypoint it sees.
void WriteGameNavigation(Tolva_Chunk_Stream& out)
{
    unsigned int const uColumns = g_xGrid.uColumns, uRows = g_xGrid.uRows;
    unsigned int const uWaypoints = uColumns * uRows;
    out.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("navn")), 6, 0);
    // Attractor waypoint records, version 5.
    unsigned int const uFrom = uColumns, uTo = uColumns + 1;
    unsigned int const uLadderRecords = g_xGrid.bCrowd ? 0u : Tamber4_LadderSamples::kuAttractorRecords;
    unsigned int const uVaultRecords = g_xGrid.bCrowd ? 0u : Tamber4_VaultSamples::kuAttractorRecords;
    out << 5u << static_cast<int>(1 + uLadderRecords + uVaultRecords) << static_cast<unsigned short>(uFrom) << Tolva_GetHashID("sample_vault") << 1
        << ((uFrom << 16) | uTo);
    out << 0.5f * (g_xGrid.X(uFrom) + g_xGrid.X(uTo)) << 0.0f << g_xGrid.Z(uFrom) << 1.0f << 0.0f << 0.0f << 1u;
    if (uLadderRecords)
        Tamber4_LadderSamples::WriteAttractorRecords(out, uWaypoints);
    if (uVaultRecords)
        Tamber4_VaultSamples::WriteAttractorRecords(out, uWaypoints + kuWaypointsBeforeVault);
    // Markup volumes: guid table (format 1, none) and an empty tree (version 2).
    out << 1u << 0u << 2u << 0u << 0u;
    // Waypoint line of fire, version 1000.
    out << 1000u << uWaypoints;
    for (unsigned int u = 0; u < uWaypoints; ++u)
    {
        unsigned int const uLast = u + uColumns * (uRows - 1 - u / uColumns);
        unsigned int const uBits = uLast - u + 1, uWords = (uBits + 31) / 32;
        std::vector<unsigned int> auWords(uWords, 0u);
        for (unsigned int v = u; v <= uLast; ++v)
            if (v / uColumns == u / uColumns || v % uColumns == u % uColumns)
                auWords[(v - u) / 32] |= 1u << ((v - u) % 32);
        out << static_cast<unsigned short>(u) << static_cast<unsigned short>(uLast) << 10000u << uWords << uBits;
        for (unsigned int uWord : auWords)
            out << uWord;
    }
    out << 0.0f;
    out.WriteChunk_End();
}

unsigned int PatrolTreeHash(unsigned int uCharacter)
{
    char acName[32];
    std::snprintf(acName, sizeof(acName), "sample_patrol_%u", uCharacter);
    return Tolva_GetHashID(acName);
}

Kovo_BehaviourParams* MoveTo(unsigned int uWaypoint)
{
    auto* pxMove = new Kovo_BehaviourParams_BTA_MoveTo();
    pxMove->m_xDestination = Kovo_MetaValue(Tolva_Any_Type(Tolva_Vector_3(g_xGrid.X(uWaypoint), 0.0f, g_xGrid.Z(uWaypoint))),
                                            Kovo_MetaValue::kuLiteral);
    return pxMove;
}

// A child under a timer: it runs for at most fSeconds, then the timer
// succeeds.
Kovo_BehaviourParams* ForSeconds(float fSeconds, Kovo_BehaviourParams* pxChild)
{
    auto* pxTimer = new Kovo_BehaviourParams_BTD_Timer();
    pxTimer->m_xDuration = Kovo_MetaValue::MakeLiteral(fSeconds);
    pxTimer->LinkChild(pxChild);
    return pxTimer;
}

// Turns the body to face the pyramid before the look (the characters'
// layer graph plays its turning clip); done once it faces it.
Kovo_BehaviourParams* TurnToLook()
{
    auto* pxTurn = new Kovo_BehaviourParams_BTA_TurnTo();
    pxTurn->m_xTarget = Kovo_MetaValue(Tolva_Any_Type(Tolva_Vector_3(kafLookAt[0], kafLookAt[1], kafLookAt[2])), Kovo_MetaValue::kuLiteral);
    return pxTurn;
}

Kovo_BehaviourParams* LookAround()
{
    auto* pxLook = new Kovo_BehaviourParams_BTA_LookAt();
    pxLook->m_xTarget = Kovo_MetaValue(Tolva_Any_Type(Tolva_Vector_3(kafLookAt[0], kafLookAt[1], kafLookAt[2])), Kovo_MetaValue::kuLiteral);
    return ForSeconds(kfLookSeconds, pxLook);
}

// The third and fourth characters first wander about their start for a
// while: random points within the radius, random waits between them.
bool WandersFirst(unsigned int uCharacter) { return uCharacter == 2 || uCharacter == 3; }

Kovo_BehaviourParams* WanderAbout()
{
    auto* pxWander = new Kovo_BehaviourParams_BTA_Wander();
    pxWander->m_fRadius = kfWanderRadius;
    pxWander->m_fMinimumWait = 0.5f;
    pxWander->m_fMaximumWait = 1.5f;
    return ForSeconds(kfWanderSeconds, pxWander);
}

// For ever: (for the wanderers, wander about the start,) to the far
// waypoint, wait, turn to the pyramid, look, back to the start, wait.
Kovo_BehaviourTree* MakePatrolTree(unsigned int uCharacter)
{
    Patrol const rxPatrol = g_xGrid.PatrolOf(uCharacter);
    auto* pxSteps = new Kovo_BehaviourParams_BTM_Serial();
    if (WandersFirst(uCharacter))
        pxSteps->LinkChild(WanderAbout());
    pxSteps->LinkChild(MoveTo(rxPatrol.uFar));
    pxSteps->LinkChild(ForSeconds(kfWaitSeconds, new Kovo_BehaviourParams_BTA_Idle()));
    pxSteps->LinkChild(TurnToLook());
    pxSteps->LinkChild(LookAround());
    pxSteps->LinkChild(MoveTo(rxPatrol.uStart));
    pxSteps->LinkChild(ForSeconds(kfWaitSeconds, new Kovo_BehaviourParams_BTA_Idle()));
    auto* pxLoop = new Kovo_BehaviourParams_BTD_Loop();
    pxLoop->LinkChild(pxSteps);
    auto* pxTree = new Kovo_BehaviourTree(PatrolTreeHash(uCharacter));
    pxTree->AdoptNodes(Tamber4_GamesceneSamples::BeforePatrol(uCharacter, pxLoop));
    return pxTree;
}

// The trees go to the builder's own tree system too: the characters'
// brains instantiate them from there before they are written.
void WriteTrees(Tolva_Chunk_Stream& out)
{
    out.WriteChunk_Start(static_cast<int>(Kovo_Chunk_BehaviourTrees::kuChunkID), 0, 0);
    out << static_cast<int>(g_xGrid.uCharacters);
    for (unsigned int u = 0; u < g_xGrid.uCharacters; ++u)
    {
        Kovo_BehaviourTree* pxTree = MakePatrolTree(u);
        pxTree->WriteToChunkStream(out);
        if (!Kovo_BehaviourTree_System::AddBT(pxTree))
            delete pxTree;
    }
    out.WriteChunk_End();
}

void WriteCharacters(Tolva_Chunk_Stream& out)
{
    Tolva_Physics_RigidBodyInstance::Initialise();
    for (unsigned int u = 0; u < g_xGrid.uCharacters; ++u)
    {
        auto* const pxCharacter = new Tamber4_ObjectSamples::PhysicsProp(g_xGrid.uFirstGuid + u);
        // An actor body: the physics step's actor pass walks it at the
        // velocity its brain's movement sets, on the floor and round what it
        // meets.
        pxCharacter->SetupPhysicsObject(Tolva_Physics_Object::TYPE_ACTOR, false);
        pxCharacter->SetSkinID(0, Tolva_GetHashID(kszCharacterSkin));
        unsigned int const uStart = g_xGrid.PatrolOf(u).uStart;
        if (Tolva_Physics_Object* const pxObject = pxCharacter->GetPhysicsObject())
        {
            pxObject->SetCollisionProxy(COLLISION_PROXY_BOX);
            pxObject->TeleportTo(Tolva_Vector_3(g_xGrid.X(uStart), 0.0f, g_xGrid.Z(uStart)));
        }
        // The animation names the layer graph: the client half plays it
        // through a layer handler from the first client update.
        unsigned char aucAnim[32] = {};
        unsigned int const uGraph = Tolva_GetHashID(Tamber4_CharacterAnimation::kszGraph);
        std::memcpy(aucAnim, &uGraph, 4);
        pxCharacter->ChangeAnim(aucAnim, sizeof aucAnim);
        pxCharacter->CreateAndInitialiseBrain();
        if (Kovo_Brain* const pxBrain = pxCharacter->GetBrain())
            pxBrain->CreateAndPushBehaviourTree(PatrolTreeHash(u), false);
        Tamber4_CharacterKitSamples::CarryKit(*pxCharacter, u);
        Tamber4_WorldSamples::WriteServerHalf(out, *pxCharacter);
        delete pxCharacter;
    }
    Tolva_Physics_Object::Test_Reset();
    Tolva_Physics_RigidBodyInstance::Shutdown();
}
unsigned int s_uCharacterRecords = 0;
bool CountCharacterRecord(Tolva_Chunk_Header const& rxHeader, Tolva_Chunk_Stream& rxStream)
{
    std::vector<char> acRecord;
    if (!Tamber4_WorldSamples::ReadEntityRecord(rxHeader, rxStream, acRecord))
        return false;
    if ((rxHeader.m_auExtraWords[1] & 0xFFFFu) == Tolva_ServerEntity_PhysicsObject::kusClassID &&
        IsCharacterGuid(rxHeader.m_auExtraWords[0]))
        ++s_uCharacterRecords;
    return true;
}
} // namespace

int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_AI_Navigation_System::Initialise();
    Tolva_Chunk_Navigation::RegisterHandlers();
    // The framework registers the tree chunk and the record kinds trees
    // are made of.
    Kovo_System::Initialise();
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Entity::kuID, &CountCharacterRecord);
    Tolva_ChunkLoading_System::RegisterStreamHandler(Tolva_Chunk_Animation::kuAnimationLayerID, &Tolva_Chunk_AnimationLayer::Process);
    Tolva_Animation_Layer_System::InitialiseArrays(0, 0, 0);
    s_uCharacterRecords = 0;
    bool const bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile("Samples\\sample_level.tlx");
    unsigned int const uWaypoints = Tolva_AI_Navigation_System::GetNumWaypoints();
    unsigned int const uTrees = Kovo_BehaviourTree_System::GetNumBTs();
    auto const HasGraph = [](char const* szName) {
        unsigned int uGraph = 0;
        return Tolva_Animation_Layer_System::FindFullBodyIndex(Tolva_GetHashID(szName), uGraph) &&
               Tamber4_CharacterAnimation::IsTheGraph(Tolva_Animation_Layer_System::s_xLayerList[uGraph]);
    };
    bool const bGraph = HasGraph(Tamber4_CharacterAnimation::kszGraph) && HasGraph(Tamber4_CharacterAnimation::kszPlayerGraph);
    // The gamescene's node trees, the goals' trees, the chooser's and the
    // patrolling squad's arrive with the patrols.
    bool const bOk = bLoaded && s_uCharacterRecords == kuCharacters &&
                     uWaypoints == kuGridColumns * kuGridRows + Tamber4_LadderSamples::kuWaypoints + Tamber4_SearchLightSamples::kuWaypoints +
                                       Tamber4_CombatSamples::kuWaypoints + Tamber4_VaultSamples::kuWaypoints &&
                     uTrees == kuCharacters + Tamber4_GamesceneSamples::kuNodes + Tamber4_AIOrganisationSamples::kuGoalTrees +
                                     Tamber4_TacticalSamples::kuTrees + Tamber4_EscortSamples::kuTrees +
                                     Tamber4_SquadPatrolSamples::kuTrees + Tamber4_LadderSamples::kuTrees + Tamber4_CombatSamples::kuTrees +
                                     Tamber4_VaultSamples::kuTrees + Tamber4_ConversationSamples::kuTrees &&
                     Tamber4_EscortSamples::HasTrees() && bGraph;
    Tolva_CommandConsole::Printf("content check: Samples\\sample_level.tlx %s (%u characters, %u waypoints, %u trees, %s)",
                                 bOk ? "has its characters" : "DOES NOT have its characters", s_uCharacterRecords, uWaypoints,
                                 uTrees, bGraph ? "their layer graphs" : "NO layer graphs");
    Tolva_Animation_Layer_System::InitialiseArrays(0, 0, 0);
    Kovo_System::Shutdown();
    Tolva_AI_Navigation_System::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    // The actor finds its chest by the marker's hash alone.
    bool const bChestMarker = Tolva_GetHashID(kszChestMarker) == kuChestMarkerHash;
    if (!bChestMarker)
        Tolva_CommandConsole::Printf("content check: the chest marker \"%s\" does not hash to 0x%08X", kszChestMarker, kuChestMarkerHash);
    return (bOk && bChestMarker ? 0 : 1) + Tamber4_CharacterKitSamples::Check(kuFirstCharacterGuid, kuCharacters) + Tamber4_GamesceneSamples::Check();
}

void WriteModelAndClips(Tolva_Chunk_Stream& out, uint32_t uMaterial)
{
    if (uMaterial)
        WriteModel(out, uMaterial);
    WriteClips(out);
    Tamber4_CharacterAnimation::Write(out);
}

void Write(Tolva_Chunk_Stream& out, uint32_t uMaterial, unsigned int uCharacters,
           Tamber4_CharacterKitSamples::LevelBlocks const& rxMoreBlocks)
{
    g_xGrid = uCharacters == kuCharacters ? Grid() : CrowdGrid(uCharacters);
    WriteModelAndClips(out, uMaterial);
    WriteWaypoints(out);
    WriteGameNavigation(out);
    Kovo_System::Initialise();
    WriteTrees(out);
    Tamber4_CharacterKitSamples::Write(out, uMaterial, g_xGrid.uFirstGuid, g_xGrid.uCharacters, rxMoreBlocks);
    Tamber4_CameraSamples::WriteBlueprints(out);
    Tamber4_MatchmakingSamples::WriteTuningBlueprint(out);
    Tamber4_HUDSamples::WriteBlueprints(out);
    Tamber4_ObjectiveHUDSamples::WriteBlueprints(out);
    Tamber4_NoticeSamples::WriteBlueprints(out);
    Tamber4_LobbyBoxSamples::WriteTexts(out);
    Tamber4_MatchTextSamples::WriteTexts(out);
    Tamber4_TaggingSamples::WriteBlueprints(out);
    // Before the characters: reading a character looks up the gamescene
    // node its tree uses.
    Tamber4_GamesceneSamples::Write(out);
    WriteCharacters(out);
    Kovo_System::Shutdown();
}
} // namespace Tamber4_CharacterSamples
