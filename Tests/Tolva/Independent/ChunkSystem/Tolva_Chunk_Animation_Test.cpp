/*
 * Checks that animation chunks written into an archive come back as the right entries in the
 * animation systems' global stores, and that chunks with another version, an impossible count or
 * an unknown class leave those stores alone. A test passes the fixture a callback that writes
 * chunks, the fixture builds and loads an archive from it, and the test then inspects the static
 * stores. Because the stores are shared by writers and loader, anything put there for writing is
 * emptied before its result is checked. The last test loads randomly damaged copies of one large
 * archive and relies on teardown to empty what remains.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template.h"
#include "Tolva/Independent/Animation/Tolva_Animation_IK_Template_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_Layer_System.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_Kinds.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_System.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Sound.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Animation.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Hierarchy.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_MetaTaggedResource.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tolva_chunk_animation_test
{
using A = Tolva_Chunk_Animation;
// One hash serves as the library tag, the tag on the animations and the term in the cached
// queries, so the three agree without repeating the string.
constexpr unsigned int kuTagCover = Tolva_GetHashID("cover");

// Builds a layer graph holding one state per entry of auStates, in order, with only the hashes
// set. An empty list gives a graph without states.
Tolva_Animation_Layer_Graph Graph(unsigned int uName, std::vector<unsigned int> const& auStates)
{
    Tolva_Animation_Layer_Graph xGraph;
    xGraph.m_uNameHash = uName;
    for (unsigned int uState : auStates)
    {
        Tolva_Animation_Layer_State xState;
        xState.m_uContentHash = uState;
        xGraph.m_xStates.PushBack(xState);
    }
    return xGraph;
}

// The systems hold static state, so each test starts them in SetUp and empties them in TearDown.
// Tests reach the loader through Load, which keeps writing and reading in one step.
class Tolva_Chunk_AnimationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        Tolva_Animation_Layer_System::Initialise();
    }
    void TearDown() override
    {
        // The IK, facial and compound stores are filled by loads although SetUp does not start
        // them, so they still have to be emptied here. The resource system was started first and
        // is shut down last, after the chunk handlers are unregistered.
        Tolva_Animation_IK_Template_System::Shutdown();
        Tolva_FacialAnimation_System::Shutdown();
        Tolva_CompoundAnimation_System::Shutdown();
        Tolva_Animation_Layer_System::Shutdown();
        Tolva_Animation_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
    }
    // Runs the callback at once, while the archive is being built, so lambdas may capture the
    // test's locals by reference. The result speaks for the file as a whole: a refused chunk still
    // gives true, which is why tests must look at the stores to see what was accepted.
    bool Load(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
    {
        m_xRoots.WriteBundleFile("anim.tlx", Tolva_TestArchive::Build(fnWrite));
        return Tolva_ChunkLoading_System::LoadTolvaFile("anim.tlx");
    }
    // The layer writer takes its input from the static lists, so they are filled here first.
    // Graphs get the hashes 100, 101 and so on, each with three states, and the one sequence gets
    // 200. The first argument of 1 is what later shows up as s_uNumFullBodyLayerGraphs.
    static void WriteLayers(Tolva_Chunk_Stream& rxOut, unsigned int uGraphs)
    {
        Tolva_Animation_Layer_System::InitialiseArrays(1, uGraphs, 1);
        for (unsigned int u = 0; u < uGraphs; ++u)
            Tolva_Animation_Layer_System::s_xLayerList.PushBack(Graph(100 + u, {1, 2, 3}));
        Tolva_Animation_Layer_SequenceGraph xSequence;
        xSequence.m_uNameHash = 200;
        Tolva_Animation_Layer_System::s_xSequenceList.PushBack(static_cast<Tolva_Animation_Layer_SequenceGraph&&>(xSequence));
        Tolva_Chunk_AnimationLayer::Create(rxOut);
        // Empties the lists again before the archive is loaded. Without this the checks could pass
        // on the entries placed here instead of the ones read back.
        Tolva_Animation_Layer_System::InitialiseArrays(0, 0, 0);
    }

    Tolva_TestContentRoots m_xRoots;
};

TEST_F(Tolva_Chunk_AnimationTest, LayerGraphsReplaceTheLoadedOnesAndOtherVersionsChangeNothing)
{
    // With two graphs the hashes are 100 and 101, so index 1 must hold 101, which also proves that
    // order is kept.
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) { WriteLayers(rxOut, 2); }));
    ASSERT_EQ(Tolva_Animation_Layer_System::s_xLayerList.GetCount(), 2u);
    EXPECT_EQ(Tolva_Animation_Layer_System::s_xLayerList[1].m_uNameHash, 101u);
    EXPECT_EQ(Tolva_Animation_Layer_System::s_xLayerList[1].m_xStates.GetCount(), 3u);
    EXPECT_EQ(Tolva_Animation_Layer_System::s_xSequenceList[0].m_uNameHash, 200u);
    EXPECT_EQ(Tolva_Animation_Layer_System::s_uNumFullBodyLayerGraphs, 1u);

    // A version 2 chunk with three zero counts. Had it been read as version 1, it would have
    // emptied the lists, so the count staying at 2 shows that it was skipped.
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        rxOut.WriteChunk_Start(static_cast<int>(A::kuAnimationLayerID), 2, 0);
        rxOut << 0u << 0u << 0u;
        rxOut.WriteChunk_End();
    }));
    EXPECT_EQ(Tolva_Animation_Layer_System::s_xLayerList.GetCount(), 2u);

    // Counts the chunk cannot hold are refused before anything is discarded.
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        rxOut.WriteChunk_Start(static_cast<int>(A::kuAnimationLayerID), 1, 0);
        rxOut << 0u << 0x10000000u << 0u;
        rxOut.WriteChunk_End();
    }));
    EXPECT_EQ(Tolva_Animation_Layer_System::s_xLayerList.GetCount(), 2u);

    // The same zero counts under version 1 are valid and replace the loaded graphs and sequences
    // with nothing. This is the counterpart of the version 2 case above, where identical data had
    // no effect.
    ASSERT_TRUE(Load([](Tolva_Chunk_Stream& rxOut) {
        rxOut.WriteChunk_Start(static_cast<int>(A::kuAnimationLayerID), 1, 0);
        rxOut << 0u << 0u << 0u;
        rxOut.WriteChunk_End();
    }));
    EXPECT_EQ(Tolva_Animation_Layer_System::s_xLayerList.GetCount(), 0u);
    EXPECT_EQ(Tolva_Animation_Layer_System::s_xSequenceList.GetCount(), 0u);
}

TEST_F(Tolva_Chunk_AnimationTest, CompoundAnimationsLoadRegisterAndAnswerCachedQueries)
{
    Tolva_MetaTag_QueryCacheKey xKey;
    xKey.m_xQuery.AddTerm(kuTagCover, 0);
    // Only 0xC0 is ever registered. 0xDEAD names no compound animation, so it must drop out of the
    // cached answer, leaving one entry from the two hashes.
    unsigned int const auAnswer[2] = {0xC0u, 0xDEADu};
    Tolva_Chunk_MetaTaggedResource::CacheEntry const xEntry = {&xKey, auAnswer, 2};
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_MetaTag_Library xTags;
        xTags.AddTag(kuTagCover, Tolva_MetaTag("cover", 0, 1));
        Tolva_Chunk_MetaTag_Library_Animation::Create(rxOut, xTags);
        Tolva_CompoundAnimation_HierarchyAnim xCompound(Tolva_GetHashID("cover_in"), 0.0f);
        xCompound.GetMetaTagList().PushBack(kuTagCover);
        rxOut.WriteChunk_Start(static_cast<int>(A::kuCompoundAnimationID), 1, 0);
        // The hash comes before the serialised object and is the key under which the store later
        // finds it.
        rxOut << 0xC0u;
        Tolva_ClassFactory_Base::WriteToChunkStream_Internal(rxOut, &xCompound);
        rxOut.WriteChunk_End();
        // An unknown class is refused.
        rxOut.WriteChunk_Start(static_cast<int>(A::kuCompoundAnimationID), 1, 0);
        // The query cache chunk that follows is still expected to load, so refusing this one must
        // not end the reading of the archive.
        rxOut << 0xC1u << 2u << 0x12345u << 4u << 0u;
        rxOut.WriteChunk_End();
        Tolva_Chunk_MetaTaggedResource::CreateQueryCache(rxOut, Tolva_Chunk_MetaTaggedResource::kuQueryCacheCompoundAnimationID, &xEntry, 1);
    }));
    Tolva_CompoundAnimation const* pxCompound = Tolva_CompoundAnimation_System::GetCompoundAnimation(0xC0u);
    ASSERT_NE(pxCompound, nullptr);
    EXPECT_EQ(pxCompound->FindDefaultAnimationHash(), Tolva_GetHashID("cover_in"));
    EXPECT_EQ(Tolva_CompoundAnimation_System::GetCompoundAnimation(0xC1u), nullptr);
    // The cache is written with hashes but answers with pointers into the store, so the entry is
    // compared with pxCompound itself.
    auto const* pxAnswer = Tolva_CompoundAnimation_System::s_xQueryCache.Find(xKey);
    ASSERT_NE(pxAnswer, nullptr);
    ASSERT_EQ(pxAnswer->GetCount(), 1u);
    EXPECT_EQ((*pxAnswer)[0], pxCompound);

    // Written back by the store's writer, the chunk reads the same.
    Tolva_Chunk_Memory_Stream xOut(256u);
    // The writer looks the animation up in the store by hash, so it has to run before the shutdown
    // on the next line.
    Tolva_Chunk_CompoundAnimation::Create(0xC0u, xOut);
    // Shutdown clears the query cache along with the animations. The cache holds pointers to them,
    // so neither may outlive the other.
    Tolva_CompoundAnimation_System::Shutdown();
    EXPECT_EQ(Tolva_CompoundAnimation_System::s_xQueryCache.Find(xKey), nullptr);
    // Copies only the bytes written so far, GetPosition of them, and not the stream's whole
    // buffer.
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { rxOut.Write(xOut.GetPosition(), xOut.GetBuffer()); }));
    ASSERT_NE(Tolva_CompoundAnimation_System::GetCompoundAnimation(0xC0u), nullptr);
}

TEST_F(Tolva_Chunk_AnimationTest, TemplatesAndFacesLoadOnceAndOtherVersionsAreSkipped)
{
    Tolva_FacialAnimation_Face xFace;
    xFace.m_axChannels.push_back({7u, 0, 0, 0, 0, true});
    Tolva_FacialAnimation_FaceAnimation xSmile;
    // The duration of 2.0 and the single key time tell this animation apart from the
    // default-constructed one written later under the same hash.
    xSmile.m_fDuration = 2.0f;
    xSmile.m_uNumChannelCurves = 1;
    xSmile.m_axCurves = {{0u, 1u}};
    xSmile.m_ausKeyTimes = {500};
    xSmile.m_acKeyValues = {95};
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        {
            Tolva_Animation_IK_Template xTemplate("arm_ik");
            // Chains are created with new and handed to the template; the test does not delete
            // them.
            auto* pxLeg = new Tolva_Animation_IK_Template_Chain_LOS;
            pxLeg->m_xBones = {3, 4, 5};
            xTemplate.AddChain(pxLeg);
            Tolva_Chunk_IK_Template::Create(rxOut, xTemplate);
            // The template grows a second chain and is written again under the same name. Finding
            // one chain after the load therefore proves that the duplicate did not replace or
            // extend the first.
            xTemplate.AddChain(new Tolva_Animation_IK_Template_Chain_Tail);
            Tolva_Chunk_IK_Template::Create(rxOut, xTemplate); // the first one stays
        }
        Tolva_Chunk_FacialAnimation_Face::Create(0xFAu, xFace, rxOut);
        Tolva_Chunk_FacialAnimation_FaceAnimation::Create(0xF1u, xSmile, rxOut);
        Tolva_Chunk_FacialAnimation_FaceAnimation::Create(0xF1u, Tolva_FacialAnimation_FaceAnimation(), rxOut);
        // Face 0xFB is written as version 1 and must be skipped, while 0xFC below uses version 2
        // and is refused for its count. Both are looked up at the end and must be missing.
        rxOut.WriteChunk_Start(static_cast<int>(A::kuFaceID), 1, 0);
        rxOut << 0xFBu << 1u << 0u << 0u;
        rxOut.WriteChunk_End();
        rxOut.WriteChunk_Start(static_cast<int>(A::kuFaceID), 2, 0);
        rxOut << 0xFCu << 6 << 0x40000000u; // a channel count the chunk cannot hold
        rxOut.WriteChunk_End();
    }));
    Tolva_Animation_IK_Template const* pxTemplate = Tolva_Animation_IK_Template_System::FindTemplate(Tolva_GetHashID("arm_ik"));
    ASSERT_NE(pxTemplate, nullptr);
    ASSERT_EQ(pxTemplate->GetNumChains(), 1u);
    EXPECT_EQ(pxTemplate->GetChain(0)->m_xBones.size(), 3u);
    EXPECT_EQ(Tolva_Animation_IK_Template_System::GetNumTemplates(), 1u);
    ASSERT_NE(Tolva_FacialAnimation_System::GetFace(0xFAu), nullptr);
    EXPECT_EQ(Tolva_FacialAnimation_System::GetFace(0xFAu)->m_axChannels[0].m_uNameHash, 7u);
    ASSERT_NE(Tolva_FacialAnimation_System::GetFaceAnimation(0xF1u), nullptr);
    EXPECT_FLOAT_EQ(Tolva_FacialAnimation_System::GetFaceAnimation(0xF1u)->m_fDuration, 2.0f);
    EXPECT_EQ(Tolva_FacialAnimation_System::GetFaceAnimation(0xF1u)->m_ausKeyTimes.size(), 1u);
    EXPECT_EQ(Tolva_FacialAnimation_System::GetFace(0xFBu), nullptr);
    EXPECT_EQ(Tolva_FacialAnimation_System::GetFace(0xFCu), nullptr);
}

// A name of 200 characters is shortened to 127 and the template is registered under the hash of
// the shortened name, so a lookup has to hash the same 127 characters.
TEST_F(Tolva_Chunk_AnimationTest, LongTemplateNamesAreCut)
{
    std::string const szLong(200, 'k');
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) {
        rxOut.WriteChunk_Start(static_cast<int>(A::kuIKTemplateID), 0, 0);
        rxOut << szLong.c_str() << 0 << 0u << 0u;
        rxOut.WriteChunk_End();
    }));
    EXPECT_NE(Tolva_Animation_IK_Template_System::FindTemplate(Tolva_GetHashID(szLong.substr(0, 127).c_str())), nullptr);
}
} // namespace tolva_chunk_animation_test

namespace tolva_chunk_animation_test
{
// Damaged archives of every animation chunk kind (fixed-seed byte changes and
// cuts of one archive written with the writers) load without harm: each is
// read or refused, and the stores stay consistent enough to be emptied.
TEST_F(Tolva_Chunk_AnimationTest, DamagedAnimationArchivesLoadWithoutHarm)
{
    // Kept as a byte vector so that every damaged case starts from identical contents. The chunks
    // refer to each other by name or hash, for example the marker, box and sound chunks to "skin".
    std::vector<unsigned char> const axArchive = Tolva_TestArchive::Build([](Tolva_Chunk_Stream& rxOut) {
        Tolva_MetaTag_Library xTags;
        xTags.AddTag(kuTagCover, Tolva_MetaTag("cover", 0, 1));
        Tolva_Chunk_MetaTag_Library_Animation::Create(rxOut, xTags);
        Tolva_Hierarchy_Skin xSkin;
        xSkin.Initialise(0, 2);
        // A parent of -1 marks bone 0 as the root.
        xSkin.m_piParents[0] = -1;
        xSkin.m_pxRestPose[0] = xSkin.m_pxRestPose[1] = {{0, 1, 0}, {0, 0, 0, 1}};
        xSkin.SetMarkers(new Tolva_Hierarchy_Marker[1]{{{1, 2, 3}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1, 0}}, 1);
        xSkin.SetBoneBoxes(new Tolva_Hierarchy_BoneBox[2]{{Tolva_Bounding_Box(0, 1, 0, 1, 0, 1), 0}, {Tolva_Bounding_Box(), 1}}, 2);
        char const* const aszNames[1] = {"grip"};
        Tolva_Hierarchy_Sound const axSounds[1] = {{1, 0, {1, 1, 10, 1}, 0, 0, 0, 0}};
        Tolva_Chunk_Hierarchy_Skin::Create(rxOut, "skin", xSkin);
        Tolva_Chunk_Hierarchy_SkinLOD::Create(rxOut, "skin", "skin_lod", 20.0f);
        Tolva_Chunk_Hierarchy_MarkerPoints::Create(rxOut, "skin", xSkin, aszNames);
        Tolva_Chunk_Hierarchy_SectionBBs::Create(rxOut, "skin", xSkin);
        Tolva_Chunk_Hierarchy_Sounds::Create(rxOut, "skin", false, axSounds, aszNames, 1);
        Tolva_Chunk_Hierarchy_Skin_End::Create(rxOut, Tolva_GetHashID("skin"));
        // The counts have to match the arrays assigned beside them: one track, one rotation key
        // with its frame, and one position with its frame.
        Tolva_Hierarchy_Anim xClip;
        xClip.m_iNumBones = 1;
        xClip.m_uNumTracks = 1;
        xClip.m_pxTracks = new Tolva_Hierarchy_Anim_Track[1]{{1, 1, 0, 0}};
        xClip.m_uNumRotKeys = 1;
        xClip.m_pausRotKeys = new unsigned short[1][4]{{0, 0, 0, 0x3C00}};
        xClip.m_pusRotFrames = new unsigned short[1]{0};
        xClip.m_uNumPosKeys = xClip.m_uNumPosFrames = 1;
        xClip.m_pafPositions = new float[1][3]{{0, 0, 0}};
        xClip.m_pusPosFrames = new unsigned short[1]{0};
        xClip.m_xMetaTags.PushBack(kuTagCover);
        Tolva_Chunk_Hierarchy_CompressedAnim::Create(rxOut, "clip", xClip);
        Tolva_MetaTag_QueryCacheKey xKey;
        xKey.m_xQuery.AddTerm(kuTagCover, 1);
        unsigned int const uClip = Tolva_GetHashID("clip");
        Tolva_Chunk_MetaTaggedResource::CacheEntry const xEntry = {&xKey, &uClip, 1};
        Tolva_Chunk_MetaTaggedResource::CreateQueryCache(rxOut, Tolva_Chunk_MetaTaggedResource::kuQueryCacheHierarchyAnimID, &xEntry, 1);
        // Fills and then empties the layer lists while the archive is being built, so no layer
        // data is left over from writing.
        WriteLayers(rxOut, 1);
        Tolva_Animation_IK_Template xTemplate("ik");
        auto* pxTail = new Tolva_Animation_IK_Template_Chain_Tail;
        pxTail->m_xBones = {1, 2};
        xTemplate.AddChain(pxTail);
        Tolva_Chunk_IK_Template::Create(rxOut, xTemplate);
        Tolva_FacialAnimation_Face xFace;
        xFace.m_axChannels.push_back({3u, 0, 0, 0, 0, false});
        Tolva_Chunk_FacialAnimation_Face::Create(1, xFace, rxOut);
    });
    // Build adds its own framing around whatever is written, so the first 8 and last 16 bytes of
    // the finished archive are left out here. For an archive of 1000 bytes this copies 976 bytes
    // starting at offset 8.
    ASSERT_TRUE(Load([&](Tolva_Chunk_Stream& rxOut) { rxOut.Write(static_cast<unsigned int>(axArchive.size() - 24), axArchive.data() + 8); }));
    // Shows that the intact archive really loads. If it did not, the damaged copies would be
    // turned away early and the loop would test little.
    ASSERT_NE(Tolva_Animation_System::GetAnim("clip"), nullptr);

    // A fixed seed makes each run produce the same damage, so a failing case can be repeated. The
    // arithmetic relies on unsigned values wrapping at 32 bits: the first draw is 87628868, which
    // gives 1 + 0 changes in the first case.
    unsigned int uSeed = 12345;
    auto Next = [&uSeed]() { return uSeed = uSeed * 1664525u + 1013904223u; };
    for (int iCase = 0; iCase < 400; ++iCase)
    {
        // Emptying the stores at the start of each case also tests that whatever the previous
        // damaged load left behind can be released.
        Tolva_Animation_IK_Template_System::Shutdown();
        Tolva_FacialAnimation_System::Shutdown();
        Tolva_Animation_System::Shutdown();
        Tolva_Animation_Layer_System::Shutdown();
        std::vector<unsigned char> axDamaged = axArchive;
        for (unsigned int uChanges = 1 + Next() % 4; uChanges > 0; --uChanges)
        {
            // Offsets start at 8, so the first 8 bytes stay intact. With 100 bytes the range is 8
            // to 99.
            size_t const uAt = 8 + Next() % (axDamaged.size() - 8);
            // Half of the choices write 0xFF, which turns counts and sizes into very large values;
            // the others take the top byte of a fresh draw.
            axDamaged[uAt] = (Next() & 1) ? static_cast<unsigned char>(Next() >> 24) : 0xFF;
        }
        // Roughly one case in five is also cut. The new length lies between 8 and one less than
        // the old one, so the file is never empty.
        if (Next() % 5 == 0)
            axDamaged.resize(8 + Next() % (axDamaged.size() - 8));
        m_xRoots.WriteBundleFile("damaged.tlx", axDamaged);
        // The result is ignored on purpose, since a damaged file may be either accepted or
        // refused. What matters is that the call returns and the next shutdown succeeds.
        Tolva_ChunkLoading_System::LoadTolvaFile("damaged.tlx");
    }
}
} // namespace tolva_chunk_animation_test
