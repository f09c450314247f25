// Seeds of the hierarchy_chunks harness (part of tolva_fuzz_seeds): a skin
// with its detail levels, markers, boxes, sounds and end chunk, and clips
// with and without a movement track, written with the chunks' own writers;
// an older clip written field by field; and the shapes the readers refuse
// (a parent after its bone, an infinite duration, rotations without
// positions), each followed by a good skin.
#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestHierarchyChunks.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Sound.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Hierarchy.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <functional>
#include <vector>

namespace Tolva_FuzzSeeds
{
using Bytes = std::vector<unsigned char>;
void Put(char const* szHarness, char const* szName, Bytes const& axBytes);

namespace Tolva_FuzzSeeds_Hierarchy_Local
{
namespace
{
constexpr char const* kszHarness = "hierarchy_chunks";

void FillSkin(Tolva_Hierarchy_Skin& rxSkin)
{
    Tolva_TestHierarchyChunks::FillThreeBoneSkin(rxSkin);
    rxSkin.SetBoneBoxes(new Tolva_Hierarchy_BoneBox[3]{{Tolva_Bounding_Box(-1, 0, -1, 0, -1, 0), 1},
                                                       {Tolva_Bounding_Box(0, 2, 0, 1, 0, 1), 1},
                                                       {Tolva_Bounding_Box(), 0}},
                        3);
    rxSkin.SetMarkers(new Tolva_Hierarchy_Marker[1]{{{1, 2, 3}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 2, 0}}, 1);
}

// Two bones and, when asked, a movement track: two rotation keys and two
// position keys per track.
void FillClip(Tolva_Hierarchy_Anim& rxAnim, bool bMovement)
{
    unsigned int const uTracks = bMovement ? 3u : 2u;
    rxAnim.m_iNumBones = 2;
    rxAnim.m_fDuration = 1.5f;
    rxAnim.m_uFlags = bMovement ? Tolva_Hierarchy_Anim::FLAG_MOVEMENT_TRACK : 0u;
    rxAnim.m_uNumTracks = uTracks;
    rxAnim.m_pxTracks = new Tolva_Hierarchy_Anim_Track[uTracks];
    rxAnim.m_uNumRotKeys = rxAnim.m_uNumPosKeys = rxAnim.m_uNumPosFrames = 2 * uTracks;
    rxAnim.m_pausRotKeys = new unsigned short[2 * uTracks][4];
    rxAnim.m_pusRotFrames = new unsigned short[2 * uTracks];
    rxAnim.m_pafPositions = new float[2 * uTracks][3];
    rxAnim.m_pusPosFrames = new unsigned short[2 * uTracks];
    for (unsigned int u = 0; u < uTracks; ++u)
    {
        rxAnim.m_pxTracks[u] = {2, 2, 2 * u, 2 * u};
        float const afQuat[2][4] = {{0, 0, 0, 1}, {0, 0.6f, 0, 0.8f}};
        for (unsigned int k = 0; k < 2; ++k)
        {
            for (int c = 0; c < 4; ++c)
                rxAnim.m_pausRotKeys[2 * u + k][c] = Tolva_FloatToHalf(afQuat[k][c]);
            rxAnim.m_pusRotFrames[2 * u + k] = rxAnim.m_pusPosFrames[2 * u + k] = static_cast<unsigned short>(k * 65535);
            rxAnim.m_pafPositions[2 * u + k][0] = static_cast<float>(k * 3);
            rxAnim.m_pafPositions[2 * u + k][1] = rxAnim.m_pafPositions[2 * u + k][2] = 0.0f;
        }
    }
    rxAnim.m_uNumFlagRanges = 1;
    rxAnim.m_pxFlagRanges = new Tolva_Hierarchy_Anim_FlagRange[1]{{0x4ull, 0.25f, 0.5f, 6}};
    rxAnim.m_uNumSounds = 1;
    rxAnim.m_pxSounds = new Tolva_Hierarchy_Anim_Sound[1]{{0.5f, 3, 0.75f, 2, 0}};
    rxAnim.m_uSkeletonID = 78;
    rxAnim.m_puBoneIDs = new unsigned int[2]{12, 10};
    rxAnim.m_xMetaTags.PushBack(Tolva_GetHashID("walk"));
}

void PutArchive(char const* szName, std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
{
    Put(kszHarness, szName, Tolva_TestArchive::Build(fnWrite));
}

// The chunk the writer gives, with one word replaced at an offset from the
// chunk's start.
void PutPatched(char const* szName, std::function<void(Tolva_Chunk_Stream&)> const& fnWrite, unsigned int uOffset,
                unsigned int uValue, std::function<void(Tolva_Chunk_Stream&)> const& fnAfter)
{
    PutArchive(szName, [&](Tolva_Chunk_Stream& rxOut) {
        unsigned int const uStart = rxOut.GetPosition();
        fnWrite(rxOut);
        rxOut.Write(4, &uValue, uStart + uOffset);
        fnAfter(rxOut);
    });
}
} // namespace
} // namespace Tolva_FuzzSeeds_Hierarchy_Local

void HierarchyChunks()
{
    using namespace Tolva_FuzzSeeds_Hierarchy_Local;
    Tolva_Hierarchy_Skin xSkin;
    FillSkin(xSkin);
    Tolva_Hierarchy_Anim xClip, xMoving;
    FillClip(xClip, false);
    FillClip(xMoving, true);
    Tolva_Hierarchy_Sound const axSounds[2] = {{3, 0, {1, 1, 10, 1}, 0x1234, 0, 0, 0}, {3, 0, {1, 1, 10, 1}, 0x5678, 0, 0, 0}};
    char const* const aszSounds[2] = {"step", "step_alt"};
    char const* const aszMarkers[1] = {"hand"};
    auto Skin = [&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_Hierarchy_Skin::Create(rxOut, "soldier", xSkin); };
    auto Clip = [&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_Hierarchy_CompressedAnim::Create(rxOut, "walk", xClip); };

    PutArchive("seed_skin", [&](Tolva_Chunk_Stream& rxOut) {
        Skin(rxOut);
        Tolva_Chunk_Hierarchy_SkinLOD::Create(rxOut, "soldier", "soldier_lod1", 30.0f);
        Tolva_Chunk_Hierarchy_MarkerPoints::Create(rxOut, "soldier", xSkin, aszMarkers);
        Tolva_Chunk_Hierarchy_SectionBBs::Create(rxOut, "soldier", xSkin);
        Tolva_Chunk_Hierarchy_Sounds::Create(rxOut, "soldier", false, axSounds, aszSounds, 2);
        Tolva_Chunk_Hierarchy_Skin_End::Create(rxOut, Tolva_GetHashID("soldier"));
    });
    PutArchive("seed_clips", [&](Tolva_Chunk_Stream& rxOut) {
        Clip(rxOut);
        Tolva_Chunk_Hierarchy_CompressedAnim::Create(rxOut, "walk_moving", xMoving);
        Tolva_Chunk_Hierarchy_Sounds::Create(rxOut, "walk", true, axSounds, aszSounds, 2);
    });
    // Version 11: packed rotations, position times taken from the rotations'.
    PutArchive("seed_old_clip", &Tolva_TestHierarchyChunks::WriteVersion11Clip);
    // Refused shapes. Skin payload: bones 20, name 24 ("soldier": 8 bytes),
    // parents 32. Clip payload: duration 20, name 40 ("walk": 8 bytes), tracks 48.
    PutPatched("seed_parent_after_bone", Skin, 36, 2u, Clip);
    PutPatched("seed_infinite_duration", Clip, 20, 0x7F800000u, Skin);
    PutPatched("seed_rotations_without_positions", Clip, 48, 2u, Skin);
}
} // namespace Tolva_FuzzSeeds
