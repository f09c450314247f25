/*
 * Sends skins, clips, detail levels, markers, sounds, tags and cached tag queries through
 * archives, and checks the objects that the animation system then holds. Most chunks refer to
 * others by name hash, so a skin or clip has to be written before the chunks that add to it, and
 * tags before the clips that use them. Old versions and damaged chunks are made by hand or by
 * patching a good chunk. Loaded objects belong to the resource sets of the animation system, and
 * destroying those also clears the tag library, the query cache and the bone lookup tables.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Sound.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Hierarchy.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_MetaTaggedResource.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Physics/Tolva_CollisionMesh.h"
#include "Tolva/Independent/Physics/Tolva_Collision_Object.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestHierarchyChunks.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace tolva_chunk_hierarchy_test
{
using Bytes = std::vector<unsigned char>;
using H = Tolva_Chunk_Hierarchy;

// Hashes of the tag names, worked out at compile time. They must match the names given in
// WriteTags.
constexpr unsigned int kuWalk = Tolva_GetHashID("walk");
constexpr unsigned int kuLocomotion = Tolva_GetHashID("locomotion");

// A three-bone skin with mirror bones, bone identifiers, markers, boxes and sounds.
inline void FillSkin(Tolva_Hierarchy_Skin& rxSkin) { Tolva_TestHierarchyChunks::FillThreeBoneSkin(rxSkin); }

// Builds a clip with two rotation keys and one position key for each bone. Counts, track offsets
// and arrays have to agree, since the writer goes by the counts. The caller owns the result until
// it hands it to the animation system.
Tolva_Hierarchy_Anim* MakeClip(unsigned int uBones, std::vector<unsigned int> const& auTags)
{
    Tolva_Hierarchy_Anim* pxAnim = new Tolva_Hierarchy_Anim();
    pxAnim->m_iNumBones = static_cast<int>(uBones);
    pxAnim->m_fDuration = 1.5f;
    pxAnim->m_fMovementSpeed = 2.0f;
    pxAnim->m_uNumTracks = uBones;
    pxAnim->m_pxTracks = new Tolva_Hierarchy_Anim_Track[uBones];
    pxAnim->m_uNumRotKeys = 2 * uBones;
    pxAnim->m_pausRotKeys = new unsigned short[2 * uBones][4];
    pxAnim->m_pusRotFrames = new unsigned short[2 * uBones];
    pxAnim->m_uNumPosKeys = uBones;
    pxAnim->m_pafPositions = new float[uBones][3];
    pxAnim->m_uNumPosFrames = uBones;
    pxAnim->m_pusPosFrames = new unsigned short[uBones];
    for (unsigned int u = 0; u < uBones; ++u)
    {
        // Key counts first, then the offsets of the track's first rotation and first position key.
        // Bone 2 therefore starts at rotation key 4 and position key 2.
        pxAnim->m_pxTracks[u] = {2, 1, 2 * u, u};
        // No rotation, then a turn about y. Both have unit length: 0.6 * 0.6 + 0.8 * 0.8 = 1.
        float const afQuat[2][4] = {{0, 0, 0, 1}, {0, 0.6f, 0, 0.8f}};
        for (int k = 0; k < 2; ++k)
        {
            // Keys are kept as half floats, so 0.6 and 0.8 come back slightly off and are compared
            // with a tolerance of 0.001.
            for (int c = 0; c < 4; ++c)
                pxAnim->m_pausRotKeys[2 * u + k][c] = Tolva_FloatToHalf(afQuat[k][c]);
            // The two keys sit at both ends of the 16-bit frame range, 0 and 65535.
            pxAnim->m_pusRotFrames[2 * u + k] = static_cast<unsigned short>(k * 65535);
        }
        pxAnim->m_pafPositions[u][0] = static_cast<float>(u);
        pxAnim->m_pafPositions[u][1] = pxAnim->m_pafPositions[u][2] = 0.0f;
        pxAnim->m_pusPosFrames[u] = 0;
    }
    pxAnim->m_uNumFlagRanges = 1;
    // The flag is bit 32, which a 32-bit field would lose. Reading it back shows that all 64 bits
    // are stored.
    pxAnim->m_pxFlagRanges = new Tolva_Hierarchy_Anim_FlagRange[1]{{0x100000000ull, 0.25f, 0.5f, 3}};
    pxAnim->m_uNumSounds = 1;
    pxAnim->m_pxSounds = new Tolva_Hierarchy_Anim_Sound[1]{{0.5f, 42, 0.75f, 1, 9}};
    pxAnim->m_fBlendValue = 0.25f;
    for (unsigned int uTag : auTags)
        pxAnim->m_xMetaTags.PushBack(uTag);
    return pxAnim;
}

class Tolva_Chunk_HierarchyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixture registers no chunk handlers itself; they come with these two calls.
        // Resources come first because the animation system keeps its skins and clips in resource
        // sets.
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
    }
    void TearDown() override
    {
        // The animation system goes before the resource system that its sets rely on.
        Tolva_Animation_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
    }
    bool Load(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
    {
        m_xRoots.WriteBundleFile("anim.tlx", Tolva_TestArchive::Build(fnWrite));
        return Tolva_ChunkLoading_System::LoadTolvaFile("anim.tlx");
    }
    // Writes "locomotion" and its child "walk". Tests put this chunk ahead of their clips, since a
    // clip's tags are looked up when the clip is read.
    static void WriteTags(Tolva_Chunk_Stream& rxOut)
    {
        Tolva_MetaTag_Library xTags;
        xTags.AddTag(kuLocomotion, Tolva_MetaTag("locomotion", 0, 1));
        xTags.AddTag(kuWalk, Tolva_MetaTag("walk", kuLocomotion, 2));
        Tolva_Chunk_MetaTag_Library_Animation::Create(rxOut, xTags);
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Chunk_HierarchyTest, SkinWithItsDetailLevelsMarkersBoxesAndSoundsRoundTrips)
{
    Tolva_Hierarchy_Skin xSkin;
    FillSkin(xSkin);
    // The skin here serves as a source for several chunks: the markers and boxes set on it are
    // written by chunk types of their own, not with the skin.
    xSkin.SetMarkers(new Tolva_Hierarchy_Marker[2]{{{1, 2, 3}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 2, 0}, {{0, 0, 0}, {}, 1, 0}}, 2);
    xSkin.SetBoneBoxes(new Tolva_Hierarchy_BoneBox[3]{{Tolva_Bounding_Box(-1, 0, -1, 0, -1, 0), 1},
                                                      {Tolva_Bounding_Box(0, 2, 0, 1, 0, 1), 2},
                                                      {Tolva_Bounding_Box(), 3}},
                       3);
    Tolva_Hierarchy_Sound const axSounds[1] = {{5, 0, {1.5f, 1, 10, 1}, 0, 0x1234, 3, 4}};
    char const* const aszMarkers[2] = {"hand", "head"};
    char const* const aszSounds[1] = {"step"};
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // The root skin has to come first. The detail levels, markers, boxes and sounds that
        // follow find it by name, and the end chunk closes it by hash.
        Tolva_Chunk_Hierarchy_Skin::Create(rxOut, "soldier", xSkin);
        Tolva_Chunk_Hierarchy_SkinLOD::Create(rxOut, "soldier", "soldier_lod1", 30.0f);
        Tolva_Chunk_Hierarchy_SkinLOD::Create(rxOut, "soldier", "soldier_lod2", 60.0f);
        // No skin "nobody" exists, so this level has nothing to join and must not create a skin by
        // itself.
        Tolva_Chunk_Hierarchy_SkinLOD::Create(rxOut, "nobody", "nobody_lod1", 30.0f);
        Tolva_Chunk_Hierarchy_MarkerPoints::Create(rxOut, "soldier", xSkin, aszMarkers);
        Tolva_Chunk_Hierarchy_MarkerPoints::Create(rxOut, "soldier", xSkin, aszMarkers); // a second set is declined
        Tolva_Chunk_Hierarchy_SectionBBs::Create(rxOut, "soldier", xSkin);
        Tolva_Chunk_Hierarchy_Sounds::Create(rxOut, "soldier", false, axSounds, aszSounds, 1);
        Tolva_Chunk_Hierarchy_Skin_End::Create(rxOut, Tolva_GetHashID("soldier"));
    }));
    Tolva_Hierarchy_Skin const* pxSkin = Tolva_Animation_System::GetSkin("soldier");
    ASSERT_NE(pxSkin, nullptr);
    EXPECT_EQ(pxSkin->m_iNumBones, 3);
    EXPECT_EQ(pxSkin->GetParentBoneIndex(2), 1);
    EXPECT_EQ(pxSkin->GetMirroredBone(1), 2);
    EXPECT_EQ(pxSkin->m_uSkeletonID, 77u);
    EXPECT_EQ(pxSkin->m_piBoneIDs[2], 12);
    EXPECT_FLOAT_EQ(pxSkin->m_fDrawDistance, 250.0f);
    // 0x7FFFFFFF is the largest int, so up close no bone is left out. At a distance of 50 the
    // limit is bone 1.
    EXPECT_EQ(pxSkin->GetMaxLODBoneFromDistance(10.0f), 0x7FFFFFFF);
    EXPECT_EQ(pxSkin->GetMaxLODBoneFromDistance(50.0f), 1);
    EXPECT_FLOAT_EQ(pxSkin->m_xCollisionBB.maxY, 2.0f);
    // The rest pose stacks up the chain: bone 2 stands two units above bone 0's one.
    EXPECT_FLOAT_EQ(pxSkin->m_pafRestMatrices[2][0][7], 3.0f);
    // The second matrix of the pair undoes the first, hence the same distance with the opposite
    // sign.
    EXPECT_FLOAT_EQ(pxSkin->m_pafRestMatrices[2][1][7], -3.0f);
    // Detail levels join the root's chain in order; the orphan level is left out.
    ASSERT_NE(pxSkin->m_pxNextLOD, nullptr);
    EXPECT_EQ(pxSkin->m_pxNextLOD->m_uNameHash, Tolva_GetHashID("soldier_lod1"));
    ASSERT_NE(pxSkin->m_pxNextLOD->m_pxNextLOD, nullptr);
    EXPECT_FLOAT_EQ(pxSkin->m_pxNextLOD->m_pxNextLOD->m_fLODValue, 60.0f);
    // The chain is linked in both directions, so inserting or removing a level has to keep both
    // pointers in step.
    EXPECT_EQ(pxSkin->m_pxNextLOD->m_pxNextLOD->m_pxPrevLOD, pxSkin->m_pxNextLOD);
    // The level was written with names and a distance but no bones; it takes the bone count from
    // its root.
    EXPECT_EQ(pxSkin->m_pxNextLOD->m_iNumBones, 3);
    EXPECT_EQ(Tolva_Animation_System::GetSkin("nobody"), nullptr);
    EXPECT_EQ(pxSkin->m_iNumMarkers, 2);
    EXPECT_EQ(pxSkin->FindMarker(Tolva_GetHashID("head")), 1);
    EXPECT_FLOAT_EQ(pxSkin->m_pxMarkers[0].m_afPosition[2], 3.0f);
    EXPECT_EQ(pxSkin->m_iNumBoneBoxes, 3);
    // Only bone 0's box is flagged: it stands at bone 0's rest place, one unit up.
    EXPECT_FLOAT_EQ(pxSkin->m_xBB.maxX, 0.0f);
    // The box spans -1 to 0 in y before it is placed. Moved up by one it spans 0 to 1, while x
    // keeps its maximum of 0.
    EXPECT_FLOAT_EQ(pxSkin->m_xBB.minY, 0.0f);
    EXPECT_FLOAT_EQ(pxSkin->m_xBB.maxY, 1.0f);
    ASSERT_EQ(pxSkin->m_iNumSounds, 1);
    EXPECT_EQ(pxSkin->m_pxSounds[0].m_uNameHash, Tolva_GetHashID("step"));
    EXPECT_EQ(pxSkin->m_pxSounds[0].m_uHash1, 0u); // stored as the no-hash marker
    EXPECT_EQ(pxSkin->m_pxSounds[0].m_uHash2, 0x1234u);
}

// Older skin layouts, written field by field.
TEST_F(Tolva_Chunk_HierarchyTest, OlderSkinVersionsReadTheirLayouts)
{
    // Writes a two-bone skin as the given version lays it out. Each version test below adds the
    // fields that appeared with that version, and their order is the order in the file, so a new
    // field must go in at its own place.
    auto WriteOld = [](Tolva_Chunk_Stream& rxOut, int iVersion, unsigned int uFlags, char const* szName, int iRecords) {
        rxOut.WriteChunk_Start(static_cast<int>(H::kuSkinID), iVersion, static_cast<int>(uFlags));
        rxOut << iRecords << 2 << szName;
        // With the flag the records are absent but their count is still written, so version 21 has
        // to report 3 records without any data. When present, each takes 72 bytes of filler that
        // the reader must step over exactly.
        if (!(uFlags & H::SKIN_NO_RECORDS))
            rxOut.WritePadding(72u * static_cast<unsigned int>(iRecords), 0xEE);
        // Parents: bone 0 is the root, bone 1 hangs from it.
        rxOut << -1 << 0;
        // Seven floats, 28 bytes: a position at the origin and a quaternion with w = 1, which is
        // no rotation.
        float const afPose[7] = {0, 0, 0, 0, 0, 0, 1};
        for (int i = 0; i < 2; ++i)
            rxOut.Write(28, afPose);
        if (iVersion >= 10)
            rxOut << static_cast<unsigned char>(1);
        // The two bones mirror each other. Version 6 has no such table, and a bone then counts as
        // its own mirror.
        if (iVersion >= 7)
            rxOut << 1u << 0u;
        if (iVersion >= 11)
            rxOut << 9u;
        // The identifiers need both the flag and a version of at least 12: skeleton 55, then one
        // identifier for each bone.
        if ((uFlags & H::SKIN_BONE_IDS) && iVersion >= 12)
            rxOut << 55u << 1 << 2;
        if (iVersion >= 13)
            rxOut << 123.0f;
        if (iVersion >= 14)
        {
            // Four levels, each with a distance and its highest bone. The first distance is stored
            // as 1.1780972 and expected back as 1.0, so the reader divides stored distances by
            // that factor.
            rxOut << 4u;
            for (int i = 0; i < 4; ++i)
                rxOut << 1.1780972f * static_cast<float>(i + 1) << i;
        }
        if (iVersion >= 16)
            rxOut << 0u;
        if (iVersion >= 18)
            rxOut.WritePadding(10, 0);
        if (iVersion >= 20)
            rxOut.WritePadding(16, 0);
        if (iVersion >= 23)
            rxOut << 0.5f;
        rxOut.WriteChunk_End();
    };
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        WriteOld(rxOut, 13, H::SKIN_BONE_IDS, "v13", 0);
        WriteOld(rxOut, 21, H::SKIN_NO_RECORDS, "v21", 3);
        WriteOld(rxOut, 6, 0, "v6", 2);
    }));
    Tolva_Hierarchy_Skin const* pxV13 = Tolva_Animation_System::GetSkin("v13");
    ASSERT_NE(pxV13, nullptr);
    EXPECT_EQ(pxV13->m_uSkeletonID, 55u);
    EXPECT_FLOAT_EQ(pxV13->m_fDrawDistance, 123.0f);
    EXPECT_EQ(pxV13->m_uSkinFlags, 9u);
    // Version 13 ends before the detail levels, so these are defaults from the reader: level 2 at
    // 100 units with bone 1, the last bone of this skin.
    EXPECT_FLOAT_EQ(pxV13->m_axBoneLODs[2].m_fDistance, 100.0f);
    EXPECT_EQ(pxV13->m_axBoneLODs[2].m_iMaxBone, 1);
    Tolva_Hierarchy_Skin const* pxV21 = Tolva_Animation_System::GetSkin("v21");
    ASSERT_NE(pxV21, nullptr);
    EXPECT_EQ(pxV21->m_iNumRecords, 3);
    EXPECT_FLOAT_EQ(pxV21->m_axBoneLODs[0].m_fDistance, 1.0f);
    // Comes from the file unchanged, although the skin's last bone is 1.
    EXPECT_EQ(pxV21->m_axBoneLODs[2].m_iMaxBone, 2);
    Tolva_Hierarchy_Skin const* pxV6 = Tolva_Animation_System::GetSkin("v6");
    ASSERT_NE(pxV6, nullptr);
    EXPECT_EQ(pxV6->m_puMirrorBones, nullptr);
    EXPECT_EQ(pxV6->GetMirroredBone(1), 1);
}

TEST_F(Tolva_Chunk_HierarchyTest, ClipRoundTripsAndRegistersByItsTags)
{
    // The writers take the clip by reference, so the source clips stay with the test and the
    // loaded ones are separate objects.
    std::unique_ptr<Tolva_Hierarchy_Anim> pxWalk(MakeClip(3, {kuWalk, kuLocomotion}));
    std::unique_ptr<Tolva_Hierarchy_Anim> pxOdd(MakeClip(1, {Tolva_GetHashID("missing")}));
    Tolva_MetaTag_QueryCacheKey xKey;
    xKey.m_xQuery.AddTerm(kuWalk, 1);
    // The second hash belongs to no clip in the archive. The reader must leave it out of the
    // answer instead of storing a null.
    unsigned int const auAnswer[2] = {Tolva_GetHashID("walk_fwd"), Tolva_GetHashID("not_loaded")};
    Tolva_Chunk_MetaTaggedResource::CacheEntry const xEntry = {&xKey, auAnswer, 2};
    Tolva_Hierarchy_Sound const axSounds[1] = {{1, 0, {1, 1, 10, 1}, 0, 0, 0, 0}};
    char const* const aszSounds[1] = {"whoosh"};
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        // Order matters: tags before the clips that name them, and the query cache after the
        // clips, since its hashes are turned into loaded clips while it is read.
        WriteTags(rxOut);
        Tolva_Chunk_Hierarchy_CompressedAnim::Create(rxOut, "walk_fwd", *pxWalk);
        Tolva_Chunk_Hierarchy_CompressedAnim::Create(rxOut, "odd", *pxOdd);
        Tolva_Chunk_Hierarchy_Sounds::Create(rxOut, "walk_fwd", true, axSounds, aszSounds, 1);
        Tolva_Chunk_MetaTaggedResource::CreateQueryCache(rxOut, Tolva_Chunk_MetaTaggedResource::kuQueryCacheHierarchyAnimID, &xEntry, 1);
        // An uncompressed clip chunk with just two words in it. It must not stop the archive.
        rxOut.WriteChunk_Start(static_cast<int>(H::kuAnimID), 3, 0);
        rxOut << 1u << 2u;
        rxOut.WriteChunk_End();
    }));
    Tolva_Hierarchy_Anim const* pxClip = Tolva_Animation_System::GetAnim("walk_fwd");
    ASSERT_NE(pxClip, nullptr);
    EXPECT_EQ(pxClip->m_iNumBones, 3);
    EXPECT_FLOAT_EQ(pxClip->m_fDuration, 1.5f);
    EXPECT_EQ(pxClip->m_uNumRotKeys, 6u);
    float afQuat[4];
    // Key 3 is the second key of bone 1 (2 * 1 + 1), the one holding the turn about y.
    pxClip->GetRotationKey(3, afQuat);
    EXPECT_NEAR(afQuat[1], 0.6f, 1e-3f);
    EXPECT_NEAR(afQuat[3], 0.8f, 1e-3f);
    EXPECT_EQ(pxClip->m_pxTracks[2].m_uFirstRotKey, 4u);
    EXPECT_FLOAT_EQ(pxClip->m_pafPositions[2][0], 2.0f);
    EXPECT_EQ(pxClip->m_pxFlagRanges[0].m_uFlags, 0x100000000ull);
    EXPECT_EQ(pxClip->m_pxSounds[0].m_iAnimSoundID, 42);
    EXPECT_EQ(pxClip->m_iNumHierarchySounds, 1);
    EXPECT_FALSE(pxClip->m_uFlags & Tolva_Hierarchy_Anim::FLAG_SINGLE_FRAME);

    // Found by its tags in either order; the clip naming an unknown tag is loaded but not found.
    auto const* pxGroup = Tolva_Animation_System::s_xMetaTaggedResourceLibrary.FindGroup(
        []() { Tolva_Collection_Vector<unsigned int> x; x.PushBack(kuLocomotion); x.PushBack(kuWalk); return x; }());
    // The clip was written with "walk" first and is asked for with "locomotion" first; the group
    // must not depend on the order.
    ASSERT_NE(pxGroup, nullptr);
    ASSERT_EQ(pxGroup->GetCount(), 1u);
    EXPECT_EQ((*pxGroup)[0], pxClip);
    ASSERT_NE(Tolva_Animation_System::GetAnim("odd"), nullptr);
    // One loaded clip carries the tag, so its counter is 1. It has to return to 0 when the clip is
    // destroyed.
    EXPECT_EQ(Tolva_MetaTag_RunTime_Library::GetCounter(Tolva_MetaTag_RunTime_Library::Find(kuWalk)->m_xAncestry[0]), 1u);
    // The cached answer holds the loaded clip only.
    auto const* pxAnswer = Tolva_Animation_System::s_xQueryCache.Find(xKey);
    ASSERT_NE(pxAnswer, nullptr);
    ASSERT_EQ(pxAnswer->GetCount(), 1u);
    EXPECT_EQ((*pxAnswer)[0], pxClip);

    // A clip that goes leaves the library and the cache.
    Tolva_Animation_System::s_xAnimResourceSet.DestroyAllResourceBanks();
    // Its combination had no other clip, so the entry itself is gone.
    EXPECT_EQ(Tolva_Animation_System::s_xMetaTaggedResourceLibrary.FindGroup(
                  []() { Tolva_Collection_Vector<unsigned int> x; x.PushBack(kuWalk); x.PushBack(kuLocomotion); return x; }()),
              nullptr);
    // The pointer from before is still good: the cache entry stays and its list is emptied, so no
    // destroyed clip can be handed out.
    EXPECT_EQ(pxAnswer->GetCount(), 0u);
    EXPECT_EQ(Tolva_MetaTag_RunTime_Library::GetCounter(Tolva_MetaTag_RunTime_Library::Find(kuWalk)->m_xAncestry[0]), 0u);
}

TEST_F(Tolva_Chunk_HierarchyTest, OldClipsDecodePackedKeysAndDerivePositionFrames)
{
    float afQuat[4];
    // Three 10-bit fields above two low bits. 511 is the middle of a field's range and decodes to
    // about 0; with three components at 0 the fourth must be 1 to keep unit length.
    Tolva_Chunk_Hierarchy_CompressedAnim::DecodePackedRotation((511u << 22) | (511u << 12) | (511u << 2), afQuat);
    EXPECT_NEAR(afQuat[0], 0.0f, 1e-3f);
    EXPECT_NEAR(afQuat[3], 1.0f, 1e-3f);

    // The helper has the signature of the write callback and is passed directly.
    ASSERT_TRUE(Load(&Tolva_TestHierarchyChunks::WriteVersion11Clip));
    Tolva_Hierarchy_Anim const* pxClip = Tolva_Animation_System::GetAnim("old_clip");
    ASSERT_NE(pxClip, nullptr);
    ASSERT_EQ(pxClip->m_uNumPosFrames, 3u);
    EXPECT_EQ(pxClip->m_pusPosFrames[0], 0);
    EXPECT_EQ(pxClip->m_pusPosFrames[1], 40000);
    EXPECT_EQ(pxClip->m_pusPosFrames[2], 0);
    // Keys from the old packed form must be readable through the same accessor as current ones.
    pxClip->GetRotationKey(0, afQuat);
    EXPECT_NEAR(afQuat[3], 1.0f, 1e-3f);
}

// Damaged chunks are refused whole and the archive goes on.
TEST_F(Tolva_Chunk_HierarchyTest, DamagedChunksAreRefusedAndLeaveNothingBehind)
{
    Tolva_Hierarchy_Skin xSkin;
    FillSkin(xSkin);
    std::unique_ptr<Tolva_Hierarchy_Anim> pxClip(MakeClip(2, {}));
    // One damaged chunk: a good chunk is written, then a single 32-bit word in it is overwritten.
    // One wrong value at a time shows which check refuses it.
    struct Case
    {
        char const* szName;
        std::function<void(Tolva_Chunk_Stream&)> fnWrite;
        // The header takes 16 bytes, so 4 is the chunk's size, 12 its flags and 16 the first
        // payload word. For a skin, 32 is the parent of bone 1, where 1 means itself and 2 a bone
        // that comes later.
        unsigned int uPatchOffset; // in the chunk, from its identifier
        // Raw bits. As a float 0x7F800000 is infinity, 0xFF800000 minus infinity and 0x7FC00000
        // not a number; as an int 0x80000000 is negative. A track's first word holds two 16-bit
        // counts, so 2 means two rotation keys and no position key.
        unsigned int uPatchValue;
    };
    // Both writers use the name "bad", so one pair of lookups serves every case.
    auto Skin = [&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_Hierarchy_Skin::Create(rxOut, "bad", xSkin); };
    auto Clip = [&](Tolva_Chunk_Stream& rxOut) { Tolva_Chunk_Hierarchy_CompressedAnim::Create(rxOut, "bad", *pxClip); };
    // Clip payload: bones 16, duration 20, speed 24, rotation keys 28, position keys 32,
    // flag ranges 36, name 40 ("bad": 4 bytes), tracks 44.
    Case const axCases[] = {
        {"huge bone count", Skin, 20, 0x10000000u},
        {"negative record count", Skin, 16, 0x80000000u},
        {"parent out of range", Skin, 32, 7u},
        {"bone its own parent", Skin, 32, 1u},
        {"parent after the bone", Skin, 32, 2u},
        {"infinite clip duration", Clip, 20, 0x7F800000u},
        {"clip duration not a number", Clip, 20, 0x7FC00000u},
        {"clip movement speed not a number", Clip, 24, 0x7FC00000u},
        {"infinite clip movement speed", Clip, 24, 0xFF800000u},
        {"rotation keys without position keys", Clip, 44, 2u},
        {"huge rotation key count", Clip, 28, 0x40000000u},
        {"track outside the keys", Clip, 48, 60u},
        {"negative flag ranges", Clip, 36, 0xFFFFFFFFu},
        {"clip without the compressed flag", Clip, 12, 0u},
        {"skin cut short", Skin, 4, 40u},
        {"clip cut short", Clip, 4, 60u},
    };
    for (Case const& rxCase : axCases)
    {
        ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
            // Taken before the chunk is written, because the patch offsets count from the chunk's
            // start and not from the start of the archive.
            unsigned int const uStart = rxOut.GetPosition();
            rxCase.fnWrite(rxOut);
            unsigned int const uEnd = rxOut.GetPosition();
            rxOut.Write(4, &rxCase.uPatchValue, uStart + rxCase.uPatchOffset);
            // Offset 4 is the size field. Setting the position back to the same size makes the
            // next chunk begin where the shortened one claims to end, so the archive stays
            // readable and just this chunk lacks data.
            if (rxCase.uPatchOffset == 4) // a cut chunk: the rest is dropped
            {
                // Relies on the archive builder passing a memory stream, which can be moved back
                // over data already written.
                Tolva_Chunk_Memory_Stream& rxMemory = static_cast<Tolva_Chunk_Memory_Stream&>(rxOut);
                rxMemory.SetPosition(uStart + rxCase.uPatchValue);
            }
            (void)uEnd;
            Tolva_Chunk_Hierarchy_Skin::Create(rxOut, "good", xSkin); // the archive goes on after it
        })) << rxCase.szName;
        EXPECT_EQ(Tolva_Animation_System::GetSkin("bad"), nullptr) << rxCase.szName;
        EXPECT_EQ(Tolva_Animation_System::GetAnim("bad"), nullptr) << rxCase.szName;
        EXPECT_NE(Tolva_Animation_System::GetSkin("good"), nullptr) << rxCase.szName;
        // Emptied after each case; otherwise "good" from an earlier case would hide a load that
        // stopped too soon.
        Tolva_Animation_System::s_xSkinResourceSet.DestroyAllResourceBanks();
        Tolva_Animation_System::s_xAnimResourceSet.DestroyAllResourceBanks();
    }
}
} // namespace tolva_chunk_hierarchy_test

namespace tolva_chunk_hierarchy_test
{
// Skins and clips of different skeletons are matched bone by bone; the table
// is kept per pair and goes with the clip.
TEST_F(Tolva_Chunk_HierarchyTest, BoneLookupTablesMatchBonesByIdentifier)
{
    // This test uses no archive. The skin is created inside the animation system, which keeps it.
    Tolva_Hierarchy_Skin* pxSkin = nullptr;
    ASSERT_TRUE(Tolva_Animation_System::NewSkin("lookup_skin", pxSkin));
    FillSkin(*pxSkin); // skeleton 77, bone identifiers 10, 11, 12
    Tolva_Hierarchy_Anim* pxClip = MakeClip(2, {});
    // Set by hand, since no chunk gives this clip a name.
    pxClip->m_uNameHash = Tolva_GetHashID("lookup_clip");
    // Differs from the skin's skeleton 77, which is what makes a lookup table necessary.
    pxClip->m_uSkeletonID = 5;
    pxClip->m_puBoneIDs = new unsigned int[2]{12, 10};
    // From here on the animation system owns the clip, so the test must not delete it.
    ASSERT_TRUE(Tolva_Animation_System::AddAnimation(pxClip));

    int const* piTable = Tolva_Animation_System::GetBoneLookupTable(pxSkin, pxClip);
    ASSERT_NE(piTable, nullptr);
    // One entry for each skin bone, holding the clip's bone index. Identifier 10 is clip bone 1,
    // 11 is missing and gives -1, and 12 is clip bone 0.
    EXPECT_EQ(std::vector<int>(piTable, piTable + 3), (std::vector<int>{1, -1, 0}));
    // A second request returns the same table and the count stays at 1.
    EXPECT_EQ(Tolva_Animation_System::GetBoneLookupTable(pxSkin, pxClip), piTable);
    EXPECT_EQ(Tolva_Animation_System::GetNumBoneLookupTables(), 1u);

    // With equal skeletons the bones already correspond, and null tells the caller to use indices
    // directly. A skeleton ID of 0 and a missing skin give null too.
    pxClip->m_uSkeletonID = 77;
    EXPECT_EQ(Tolva_Animation_System::GetBoneLookupTable(pxSkin, pxClip), nullptr);
    pxClip->m_uSkeletonID = 0;
    EXPECT_EQ(Tolva_Animation_System::GetBoneLookupTable(pxSkin, pxClip), nullptr);
    EXPECT_EQ(Tolva_Animation_System::GetBoneLookupTable(nullptr, pxClip), nullptr);

    // Destroys the clip as well, so pxClip must not be used after this. Its table has to go with
    // it.
    Tolva_Animation_System::s_xAnimResourceSet.DestroyAllResourceBanks();
    EXPECT_EQ(Tolva_Animation_System::GetNumBoneLookupTables(), 0u);
}
} // namespace tolva_chunk_hierarchy_test

namespace tolva_chunk_hierarchy_test
{
// A cached key keeps its first answer (the later entry's hashes are consumed
// and the entry after it still reads); a cache of another version is left unread.
TEST_F(Tolva_Chunk_HierarchyTest, QueryCacheKeepsTheFirstAnswerOfAKey)
{
    // Two clips with the same tag, so that either would be a valid answer and the stored one shows
    // which entry was used.
    std::unique_ptr<Tolva_Hierarchy_Anim> pxA(MakeClip(1, {kuWalk}));
    std::unique_ptr<Tolva_Hierarchy_Anim> pxB(MakeClip(1, {kuWalk}));
    Tolva_MetaTag_QueryCacheKey xKey, xOther, xLater;
    xKey.m_xQuery.AddTerm(kuWalk, 1);
    // The same tag with a different second argument makes a different key, which keeps the three
    // cache entries apart.
    xOther.m_xQuery.AddTerm(kuWalk, 2);
    xLater.m_xQuery.AddTerm(kuWalk, 3);
    unsigned int const uA = Tolva_GetHashID("clip_a"), uB = Tolva_GetHashID("clip_b");
    Tolva_Chunk_MetaTaggedResource::CacheEntry const axFirst[1] = {{&xKey, &uA, 1}};
    // The first entry repeats a known key with clip_b, the second is new. If the hashes of the
    // repeated entry were not read past, xLater would be read from the wrong place.
    Tolva_Chunk_MetaTaggedResource::CacheEntry const axSecond[2] = {{&xKey, &uB, 1}, {&xLater, &uB, 1}};
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        WriteTags(rxOut);
        Tolva_Chunk_Hierarchy_CompressedAnim::Create(rxOut, "clip_a", *pxA);
        Tolva_Chunk_Hierarchy_CompressedAnim::Create(rxOut, "clip_b", *pxB);
        Tolva_Chunk_MetaTaggedResource::CreateQueryCache(rxOut, Tolva_Chunk_MetaTaggedResource::kuQueryCacheHierarchyAnimID, axFirst, 1);
        Tolva_Chunk_MetaTaggedResource::CreateQueryCache(rxOut, Tolva_Chunk_MetaTaggedResource::kuQueryCacheHierarchyAnimID, axSecond, 2);
        // Written by hand to set a leading version of 3. The single entry behind it is well formed
        // and names a loaded clip, so the version is the one reason for xOther to be missing.
        rxOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_MetaTaggedResource::kuQueryCacheHierarchyAnimID), 1, 0);
        rxOut << 3u << 1u;
        xOther.m_xQuery.WriteToChunkStream(rxOut);
        rxOut << 0u << 1u << uA;
        rxOut.WriteChunk_End();
    }));
    auto const& rxCache = Tolva_Animation_System::s_xQueryCache;
    ASSERT_NE(rxCache.Find(xKey), nullptr);
    EXPECT_EQ((*rxCache.Find(xKey))[0], Tolva_Animation_System::GetAnim("clip_a"));
    ASSERT_NE(rxCache.Find(xLater), nullptr);
    EXPECT_EQ((*rxCache.Find(xLater))[0], Tolva_Animation_System::GetAnim("clip_b"));
    EXPECT_EQ(rxCache.Find(xOther), nullptr);
    // Two entries: xKey from the first chunk and xLater from the second.
    EXPECT_EQ(rxCache.GetCount(), 2u);
}
// A one-triangle collision mesh and a one-sphere compound proxy.
Tolva_CollisionMesh* TriangleMesh(uint16_t usLastCorner)
{
    Tolva_CollisionMesh* pxMesh = new Tolva_CollisionMesh();
    Tolva_CollisionMesh_Poly xPoly;
    // The mesh has vertices 0 to 2. A last corner of 2 is sound, while 3 points past the end and
    // is used to make a mesh that must be refused.
    xPoly.ausIndex[0] = 0, xPoly.ausIndex[1] = 1, xPoly.ausIndex[2] = usLastCorner;
    pxMesh->SetGeometry({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {xPoly}, {}, {});
    // The triangle lies flat at z = 0, so the box is given a thickness of 0.001.
    pxMesh->SetBoundingBox(Tolva_Bounding_Box(0, 1, 0, 1, 0, 0.001f), 0.8f);
    // Building the tree follows the corner indices to the vertices, so it is left out for the mesh
    // with a corner past the end.
    if (usLastCorner < 3)
        pxMesh->BuildPolyTree();
    return pxMesh;
}
Tolva_Collision_CompoundProxy* SphereProxy()
{
    Tolva_Collision_CompoundProxy* pxProxy = new Tolva_Collision_CompoundProxy();
    // The sphere reaches from 2.5 to 3.5 in y and 0.5 to each side in x and z. Joined with the
    // triangle's box this gives x from -0.5 to 1, y from 0 to 3.5 and z from -0.5 to 0.5, the box
    // expected of the loaded skins.
    pxProxy->SetParts({}, {{{0, 3, 0}, 0.5f}}, {});
    pxProxy->InitialiseBB();
    return pxProxy;
}

TEST_F(Tolva_Chunk_HierarchyTest, SkinCollisionMeshesAndProxiesAreKept)
{
    // The writer stores the box, the mesh that replaced it as the collision
    // object and the proxy; the reader gives them back in that relation.
    Tolva_Hierarchy_Skin xSkin;
    FillSkin(xSkin);
    // The mesh is set first and the proxy second. The proxy then stands as the collision object,
    // with the mesh reachable through it.
    xSkin.SetCollisionMesh(TriangleMesh(2));
    xSkin.SetCollisionCompoundProxy(SphereProxy());
    // A skin, as the version 21 layout stores it, whose second bone section
    // has a mesh; and one whose section mesh names a vertex past the last,
    // refused whole without losing the chunks after it.
    auto writeWithSection = [](Tolva_Chunk_Stream& rxOut, char const* szName, uint16_t usLastCorner) {
        // The reader learns from these flags which optional parts follow, so each one set here
        // needs its data written below.
        unsigned int const uFlags = H::SKIN_NO_RECORDS | H::SKIN_SECTIONS | H::SKIN_COLLISION_MESH |
                                    H::SKIN_COMPOUND_PROXY;
        rxOut.WriteChunk_Start(static_cast<int>(H::kuSkinID), 21, static_cast<int>(uFlags));
        rxOut << 0 << 2 << szName;
        rxOut << -1 << 0;
        float const afPose[7] = {0, 0, 0, 0, 0, 0, 1};
        rxOut.Write(28, afPose);
        rxOut.Write(28, afPose);
        rxOut << static_cast<unsigned char>(0);
        for (int iBone = 0; iBone < 2; ++iBone)
        {
            rxOut << (iBone ? "arm" : "body") << static_cast<unsigned char>(0) << iBone;
            // Bone 0 gets a section without a mesh, bone 1 one with a mesh. The loaded skin must
            // show null for the first and three vertices for the second.
            if (iBone)
            {
                // The mesh is needed just for writing and is freed at the end of this block.
                std::unique_ptr<Tolva_CollisionMesh> pxMesh(TriangleMesh(usLastCorner));
                pxMesh->WriteToChunkStream(rxOut);
            }
        }
        rxOut << 0; // the skin's mesh
        std::unique_ptr<Tolva_CollisionMesh>(TriangleMesh(2))->WriteToChunkStream(rxOut);
        rxOut << 0u << 1u << 1u << 0.0f << 0u; // mirror bones, skin flags, draw distance, no detail levels
        std::unique_ptr<Tolva_Collision_CompoundProxy>(SphereProxy())->WriteToChunkStream(rxOut);
        // Zeros for the fields that came with versions 16, 18 and 20: 4, 10 and 16 bytes, as in
        // the older layouts tested above.
        rxOut.WritePadding(4 + 10 + 16, 0);
        rxOut.WriteChunk_End();
    };
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_Hierarchy_Skin::Create(rxOut, "crate", xSkin);
        writeWithSection(rxOut, "robot", 2);
        // The damage lies in a nested mesh, deep inside the skin. The whole skin has to be
        // dropped, not just the section, and "after" shows that the loader still finds the next
        // chunk.
        writeWithSection(rxOut, "broken", 3);
        Tolva_Chunk_Hierarchy_Skin::Create(rxOut, "after", xSkin);
    }));
    for (char const* szName : {"crate", "robot", "after"})
    {
        Tolva_Hierarchy_Skin const* pxSkin = Tolva_Animation_System::GetSkin(szName);
        ASSERT_NE(pxSkin, nullptr) << szName;
        Tolva_Collision_Object const* pxObject = pxSkin->GetCollisionObject();
        ASSERT_NE(pxObject, nullptr) << szName;
        // The collision object is the proxy itself and not a copy, so both getters give the same
        // pointer. The mesh and the sphere are then both reached through that one object.
        EXPECT_EQ(pxObject, pxSkin->GetCollisionCompoundProxy()) << szName;
        ASSERT_NE(pxObject->GetMesh(), nullptr) << szName;
        EXPECT_EQ(pxObject->GetMesh()->GetPolyCount(), 1u) << szName;
        EXPECT_EQ(pxObject->GetCompoundProxy()->GetSphereCount(), 1u) << szName;
        // The proxy's box takes in its backup mesh's.
        EXPECT_EQ(pxObject->GetBoundingBox(), Tolva_Bounding_Box(-0.5f, 1, 0, 3.5f, -0.5f, 0.5f)) << szName;
    }
    Tolva_Hierarchy_Skin const* pxRobot = Tolva_Animation_System::GetSkin("robot");
    EXPECT_EQ(pxRobot->GetSectionMesh(0), nullptr);
    ASSERT_NE(pxRobot->GetSectionMesh(1), nullptr);
    EXPECT_EQ(pxRobot->GetSectionMesh(1)->GetVertexCount(), 3u);
    // The hand-written skin has no collision box among its flags, while the skins written by
    // Create store the box that FillSkin gave them.
    EXPECT_FALSE(pxRobot->m_bHasCollisionBB);
    EXPECT_TRUE(Tolva_Animation_System::GetSkin("crate")->m_bHasCollisionBB);
    EXPECT_EQ(Tolva_Animation_System::GetSkin("broken"), nullptr);
}
} // namespace tolva_chunk_hierarchy_test
