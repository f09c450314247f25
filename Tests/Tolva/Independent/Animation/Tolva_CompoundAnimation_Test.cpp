/*
 * Checks the compound animation kinds, first on their own, then as chunk records, then inside
 * Tolva_CompoundAnimation_System. The first tests ask a kind for a clip by parameter, seed, turn
 * or angle. The record tests build byte images by hand, read them through the class factory and
 * compare what is written back, so they fix the word order of the format. The fixture tests need
 * the resource system and the run-time tag library set up first, and follow a compound through its
 * name, its tag group, the tag counters, the resource banks and the cached queries.
 */
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_Kinds.h"
#include "Tolva/Independent/Animation/Tolva_CompoundAnimation_System.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Anim.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/MetaElements/Tolva_MetaTag_RunTime_Library.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace tolva_compoundanimation_test
{
typedef std::vector<unsigned char> Bytes;

// The stream is written in memory and only the bytes up to its final position are copied out, so
// the result holds no unused buffer space and can be compared byte by byte.
Bytes Record(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    fnWrite(xOut);
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// A compound read through the factory from an object record; null when refused.
std::unique_ptr<Tolva_CompoundAnimation> ReadCompound(Bytes const& axBytes)
{
    // The stream is given the exact size, which lets a reader notice that a record ends too early.
    Tolva_Chunk_Memory_Stream xIn(axBytes.data(), static_cast<unsigned int>(axBytes.size()));
    // The factory hands over a raw pointer, which the caller owns from here on.
    return std::unique_ptr<Tolva_CompoundAnimation>(Tolva_CompoundAnimation::CreateFromChunkStream(xIn));
}

// The writer puts a form 2 header before the kind's own data. Comparing two such records compares
// everything that a compound saves.
Bytes ObjectRecord(Tolva_CompoundAnimation const& rxAnimation)
{
    return Record([&](Tolva_Chunk_Stream& rxOut) { Tolva_ClassFactory_Base::WriteToChunkStream_Internal(rxOut, &rxAnimation); });
}

// A form-1 object header followed by a hand-written kind record.
Bytes Form1(unsigned int uClassHash, std::function<void(Tolva_Chunk_Stream&)> const& fnBody)
{
    return Record([&](Tolva_Chunk_Stream& rxOut) {
        // Form 1 has no length word, unlike form 2. The u suffixes matter in all these records,
        // since the type of an operand decides how many bytes are written.
        rxOut << 1u << uClassHash;
        fnBody(rxOut);
    });
}

void BaseV2(Tolva_Chunk_Stream& rxOut, std::vector<unsigned int> const& auTags = {})
{
    // The order is base version 2, vector version 1, the number of tags, then the tags themselves.
    rxOut << 2u << 1u << static_cast<unsigned int>(auTags.size());
    for (unsigned int uTag : auTags)
        rxOut << uTag;
}

TEST(Tolva_CompoundAnimation_BlendList, ParametersPickTheBracketingClipsAndWeight)
{
    Tolva_CompoundAnimation_BlendList xList;
    // The entries are added out of order on purpose: the list must sort them by parameter to 0xC1,
    // 0xC2, 0xC3.
    ASSERT_TRUE(xList.AddEntry(1.0f, 0xC3u) && xList.AddEntry(0.0f, 0xC1u) && xList.AddEntry(0.5f, 0xC2u));
    struct Case
    {
        float fParameter;
        unsigned int uFirst, uSecond;
        // The weight is the position between the two clips: 0.25 between 0 and 0.5 gives 0.5.
        // Parameters outside the list keep the nearest pair, with the weight held at 0 for -3 and
        // at 1 for 7.
        float fWeight;
    } const axCases[] = {{0.25f, 0xC1u, 0xC2u, 0.5f}, {-3.0f, 0xC1u, 0xC2u, 0.0f}, {7.0f, 0xC2u, 0xC3u, 1.0f},
                         {0.75f, 0xC2u, 0xC3u, 0.5f}, {0.0f, 0xC1u, 0xC2u, 0.0f}};
    for (Case const& rxCase : axCases)
    {
        unsigned int uFirst = 0, uSecond = 0;
        // -1 is no possible weight, so an output that was left unwritten would show.
        float fWeight = -1.0f;
        xList.GetAnimsForParametric(rxCase.fParameter, uFirst, uSecond, fWeight);
        EXPECT_EQ(uFirst, rxCase.uFirst) << rxCase.fParameter;
        EXPECT_EQ(uSecond, rxCase.uSecond) << rxCase.fParameter;
        EXPECT_FLOAT_EQ(fWeight, rxCase.fWeight) << rxCase.fParameter;
    }
}

TEST(Tolva_CompoundAnimation_BlendList, FewOrEqualEntriesNeverDivideByZero)
{
    unsigned int uFirst = 9, uSecond = 9;
    float fWeight = -1.0f;
    Tolva_CompoundAnimation_BlendList xList;
    // An empty list still writes all three outputs, which replaces the 9s and the -1 with zeros.
    xList.GetAnimsForParametric(0.5f, uFirst, uSecond, fWeight);
    EXPECT_EQ(uFirst, 0u);
    EXPECT_EQ(uSecond, 0u);
    EXPECT_EQ(fWeight, 0.0f);
    ASSERT_TRUE(xList.AddEntry(0.5f, 0xA1u));
    // With one entry there is no pair to blend, so both outputs name the same clip and the weight
    // is 0.
    xList.GetAnimsForParametric(0.9f, uFirst, uSecond, fWeight);
    EXPECT_EQ(uFirst, 0xA1u);
    EXPECT_EQ(uSecond, 0xA1u);
    EXPECT_EQ(fWeight, 0.0f);
    // Both entries now sit at 0.5, so the distance between them is zero. The weight must be 0
    // below, at and above that point, and equal entries keep the order in which they were added.
    ASSERT_TRUE(xList.AddEntry(0.5f, 0xA2u));
    for (float fParameter : {0.0f, 0.5f, 1.0f})
    {
        xList.GetAnimsForParametric(fParameter, uFirst, uSecond, fWeight);
        EXPECT_EQ(uFirst, 0xA1u);
        EXPECT_EQ(uSecond, 0xA2u);
        EXPECT_EQ(fWeight, 0.0f) << fParameter;
    }
}

TEST(Tolva_CompoundAnimation_BlendList, RecordsOutOfOrderPlaySortedAndRoundTrip)
{
    Bytes const axRecord = Form1(Tolva_CompoundAnimation_BlendList::kuClassHash, [](Tolva_Chunk_Stream& rxOut) {
        // The kind's version is 0. After the base come the property hash, the number of entries
        // and one parameter and clip pair for each.
        rxOut << 0u;
        BaseV2(rxOut, {0x7Au});
        rxOut << 0x55u << 3u << 1.0f << 0xC3u << 0.0f << 0xC1u << 0.5f << 0xC2u;
    });
    std::unique_ptr<Tolva_CompoundAnimation> xRead = ReadCompound(axRecord);
    ASSERT_NE(xRead, nullptr);
    auto const& rxList = static_cast<Tolva_CompoundAnimation_BlendList const&>(*xRead);
    ASSERT_EQ(rxList.GetEntries().GetCount(), 3u);
    EXPECT_EQ(rxList.GetEntries()[0].m_uClipHash, 0xC1u);
    EXPECT_EQ(rxList.GetEntries()[2].m_uClipHash, 0xC3u);
    EXPECT_EQ(rxList.GetParametricPropertyHash(), 0x55u);
    EXPECT_EQ(rxList.GetMetaTagList()[0], 0x7Au);
    std::unique_ptr<Tolva_CompoundAnimation> xAgain = ReadCompound(ObjectRecord(rxList));
    ASSERT_NE(xAgain, nullptr);
    // The two rewritten records are compared with each other, not with axRecord, because the input
    // has a form 1 header and an unsorted list.
    EXPECT_EQ(ObjectRecord(*xAgain), ObjectRecord(rxList));
}

TEST(Tolva_RandomAnimList, ChoicesStepTheGeneratorOnlyWhenThereIsAChoice)
{
    Tolva_RandomAnimList xList;
    Tolva_RandomGenerator xGenerator(0x1234u, 0x5678u);
    int iIndex = -7;
    // With no clip to choose, the answer is 0 and the index is left as the caller set it.
    EXPECT_EQ(xList.FindRandomAnimationHash(&xGenerator, &iIndex), 0u);
    EXPECT_EQ(iIndex, -7);
    EXPECT_EQ(xList.GetNextAnimationHash(), 0u);
    xList.GetClips().PushBack(0xB1u);
    // A single clip is returned with index 0, and the generator's words do not move. A step here
    // would shift the choices of later callers that share the generator.
    EXPECT_EQ(xList.FindRandomAnimationHash(&xGenerator, &iIndex), 0xB1u);
    EXPECT_EQ(iIndex, 0);
    EXPECT_EQ(xGenerator.m_uX, 0x1234u);
    EXPECT_EQ(xGenerator.m_uY, 0x5678u);

    xList.GetClips().PushBack(0xB2u);
    xList.GetClips().PushBack(0xB3u);
    // Starting from the same words works only because the shared generator has not been stepped so
    // far.
    Tolva_RandomGenerator xExpected(0x1234u, 0x5678u);
    // The choice takes one step, drops the lowest bit and reduces the rest by the number of clips.
    unsigned int const uIndex = (xExpected.Step() >> 1) % 3u;
    EXPECT_EQ(xList.FindRandomAnimationHash(&xGenerator, &iIndex), xList.GetClips()[uIndex]);
    EXPECT_EQ(iIndex, static_cast<int>(uIndex));
    // Seed 0 starts from the generator's initial words.
    Tolva_RandomGenerator const xSeedZero = Tolva_RandomAnimList::MakeSeededGenerator(0);
    EXPECT_EQ(xSeedZero.m_uX, 0xFFFFFFFFu);
    EXPECT_EQ(xSeedZero.m_uY, 0u);

    Tolva_CompoundAnimation_RandomAnim xRandom;
    for (unsigned int uClip : {0xD1u, 0xD2u, 0xD3u, 0xD4u, 0xD5u})
        xRandom.GetClips().GetClips().PushBack(uClip);
    // A seed alone fixes the choice, so the same seed twice must give the same clip, including
    // zero and negative seeds. The index output may be null.
    for (int iSeed : {0, 1, 77, -5})
        EXPECT_EQ(xRandom.FindSeededAnimationHash(iSeed, nullptr), xRandom.FindSeededAnimationHash(iSeed, nullptr));
    EXPECT_TRUE(xRandom.CanShuffleAnim());
    // Once a property supplies the seed, shuffling is refused, as it would change which clip a
    // given seed selects.
    xRandom.SetSeedPropertyHash(0x99u);
    EXPECT_FALSE(xRandom.CanShuffleAnim());
}

TEST(Tolva_RandomAnimList, RoundRobinWrapsAndShuffleKeepsEveryClip)
{
    Tolva_RandomAnimList xList;
    for (unsigned int uClip : {0xE1u, 0xE2u, 0xE3u})
        xList.GetClips().PushBack(uClip);
    std::vector<unsigned int> auTurns;
    for (int i = 0; i < 4; ++i)
        auTurns.push_back(xList.GetNextAnimationHash());
    // The fourth turn wraps to the first clip, which leaves the next turn at 0xE2.
    EXPECT_EQ(auTurns, (std::vector<unsigned int>{0xE1u, 0xE2u, 0xE3u, 0xE1u}));
    // The copy takes over the turn as well as the clips, so it continues with 0xE2 and does not
    // start again at 0xE1. Taking a turn is allowed on a const list.
    Tolva_RandomAnimList const xCopy(xList);
    EXPECT_EQ(xCopy.GetNextAnimationHash(), 0xE2u);

    Tolva_RandomGenerator xGenerator(3u, 4u);
    xList.ShuffleAnimList(&xGenerator);
    std::vector<unsigned int> auShuffled(xList.GetClips().begin(), xList.GetClips().end());
    // The shuffled order depends on the generator, so only the set of clips is checked: none lost
    // and none doubled.
    std::sort(auShuffled.begin(), auShuffled.end());
    EXPECT_EQ(auShuffled, (std::vector<unsigned int>{0xE1u, 0xE2u, 0xE3u}));
}

TEST(Tolva_CompoundAnimation_FlinchTemplate, RangesWrapThroughZeroAndTheEarlierSweptClipWins)
{
    Tolva_CompoundAnimation_FlinchTemplate xFlinch;
    // The start lies above the end, so the range runs from 5.5 up through zero to 0.5.
    auto* pxBack = new Tolva_CompoundAnimation_FlinchTemplate_SweptAnim(5.5f, 0.5f);
    pxBack->m_xClips.GetClips().PushBack(0xF1u);
    // Equal start and end mean the whole circle, not an empty range, so this one accepts every
    // angle tried below.
    auto* pxWhole = new Tolva_CompoundAnimation_FlinchTemplate_SweptAnim(1.0f, 1.0f);
    pxWhole->m_xClips.GetClips().PushBack(0xF2u);
    // The order of these calls decides overlaps, since the search takes the first range that
    // matches.
    ASSERT_TRUE(xFlinch.AddSweptAnim(pxBack) && xFlinch.AddSweptAnim(pxWhole));
    struct Case
    {
        float fAngle;
        // 6.0 lies above the start and 0.2 below the end, so both are inside. 3.0 and 0.6 fall in
        // the gap, and the start value 5.5 itself belongs to the range.
        bool bInBack;
    } const axCases[] = {{6.0f, true}, {0.2f, true}, {3.0f, false}, {5.5f, true}, {0.6f, false}};
    for (Case const& rxCase : axCases)
    {
        EXPECT_EQ(pxBack->GetCollectionInRange(rxCase.fAngle) != nullptr, rxCase.bInBack) << rxCase.fAngle;
        EXPECT_NE(pxWhole->GetCollectionInRange(rxCase.fAngle), nullptr) << rxCase.fAngle;
        unsigned int const uExpected = rxCase.bInBack ? 0xF1u : 0xF2u;
        EXPECT_EQ(xFlinch.FindAnimationHash(rxCase.fAngle), uExpected) << rxCase.fAngle;
        // Each range holds a single clip, so the plain, seeded and turn-taking lookups must agree,
        // and only the choice of range is tested.
        EXPECT_EQ(xFlinch.FindAnimationHash(rxCase.fAngle, 12), uExpected) << rxCase.fAngle;
        EXPECT_EQ(xFlinch.GetNextAnimationHash(rxCase.fAngle), uExpected) << rxCase.fAngle;
    }
    // The default needs no angle and comes from the range added first.
    EXPECT_EQ(xFlinch.FindDefaultAnimationHash(), 0xF1u);
    Tolva_CompoundAnimation_FlinchTemplate const xCopy(xFlinch);
    ASSERT_EQ(xCopy.GetSweptAnimCount(), 2u);
    EXPECT_EQ(xCopy.FindAnimationHash(3.0f), 0xF2u);
}

TEST(Tolva_CompoundAnimation_Records, OlderVersionsReadAndRewriteAsCurrent)
{
    // Random animation v1: two discarded strings in the base, a discarded float.
    Bytes const axV1 = Form1(Tolva_CompoundAnimation_RandomAnim::kuClassHash, [](Tolva_Chunk_Stream& rxOut) {
        // In order: kind version, base version, the two strings, the tag vector's version, its
        // count and one tag, the float, then the clip vector's version, its count of 2 and the two
        // clips.
        rxOut << 1u << 1u << "old" << "name" << 1u << 1u << 0x7Bu << 0.5f << 1u << 2u << 0xA1u << 0xA2u;
    });
    std::unique_ptr<Tolva_CompoundAnimation> xRandom = ReadCompound(axV1);
    ASSERT_NE(xRandom, nullptr);
    // Version 1 has no field for a seed property, so the hash reads as 0.
    EXPECT_EQ(xRandom->GetSeedPropertyHash(), 0u);
    EXPECT_EQ(xRandom->GetMetaTagList()[0], 0x7Bu);
    Bytes const axRewritten = ObjectRecord(*xRandom);
    // Form 2 header (form, class, length), then the kind's version word.
    ASSERT_GE(axRewritten.size(), 16u);
    // The header's three words take 12 bytes, so byte 12 is the low byte of the version. The value
    // 2 shows that a version 1 record is written back in the newer layout.
    EXPECT_EQ(axRewritten[12], 2u);
    std::unique_ptr<Tolva_CompoundAnimation> xAgain = ReadCompound(axRewritten);
    ASSERT_NE(xAgain, nullptr);
    EXPECT_EQ(static_cast<Tolva_CompoundAnimation_RandomAnim&>(*xAgain).GetClips().GetClips().GetCount(), 2u);

    // Blend template v1 has no angular property; tween time is kept.
    Bytes const axTemplate = Form1(Tolva_CompoundAnimation_BlendTemplate::kuClassHash, [](Tolva_Chunk_Stream& rxOut) {
        rxOut << 1u;
        BaseV2(rxOut);
        // One region of version 1 with bounds 0 and 3 holds two entries, each made of a version, a
        // value and a clip. The tween time comes last; version 2 adds one more word after it.
        rxOut << 1u << 1u << 1u << 0.0f << 3.0f << 1u << 2u << 1u << 1.5f << 0xB1u << 1u << 0.5f << 0xB2u << 0.4f;
    });
    std::unique_ptr<Tolva_CompoundAnimation> xTemplate = ReadCompound(axTemplate);
    ASSERT_NE(xTemplate, nullptr);
    auto const& rxTemplate = static_cast<Tolva_CompoundAnimation_BlendTemplate const&>(*xTemplate);
    EXPECT_FLOAT_EQ(rxTemplate.GetTweenTime(), 0.4f);
    // The default is the first entry as recorded, 0xB1 at 1.5, although the other entry has the
    // smaller value.
    EXPECT_EQ(rxTemplate.FindDefaultAnimationHash(), 0xB1u);
    EXPECT_EQ(rxTemplate.FindAnimationHash(0.5f), 0xB2u);
    // This kind of lookup needs a matching value: 0.5 finds its entry, while 0.6 gives 0 and not
    // the nearest clip.
    EXPECT_EQ(rxTemplate.FindAnimationHash(0.6f), 0u);
    std::unique_ptr<Tolva_CompoundAnimation> xTemplateAgain = ReadCompound(ObjectRecord(rxTemplate));
    ASSERT_NE(xTemplateAgain, nullptr);
    EXPECT_EQ(ObjectRecord(*xTemplateAgain), ObjectRecord(rxTemplate));
}

TEST(Tolva_CompoundAnimation_Records, DamagedRecordsAreRefused)
{
    unsigned int const uHierarchy = Tolva_CompoundAnimation_HierarchyAnim::kuClassHash;
    // The first five cases vary one sound hierarchy record: kind version 1, base version 2, vector
    // version 1, no tags, clip 5 and a float. The tag count 0x40000000 times four bytes is 2^32,
    // which becomes 0 in 32 bits, so a size check done in 32 bits would let it through.
    struct Case
    {
        char const* szWhat;
        Bytes axBytes;
    } const axCases[] = {
        {"kind version", Form1(uHierarchy, [](Tolva_Chunk_Stream& rxOut) { rxOut << 2u << 2u << 1u << 0u << 5u << 0.0f; })},
        {"base version", Form1(uHierarchy, [](Tolva_Chunk_Stream& rxOut) { rxOut << 1u << 3u << 1u << 0u << 5u << 0.0f; })},
        {"vector version", Form1(uHierarchy, [](Tolva_Chunk_Stream& rxOut) { rxOut << 1u << 2u << 2u << 0u << 5u << 0.0f; })},
        {"tag count past the end", Form1(uHierarchy, [](Tolva_Chunk_Stream& rxOut) { rxOut << 1u << 2u << 1u << 0x40000000u; })},
        {"cut short", Form1(uHierarchy, [](Tolva_Chunk_Stream& rxOut) { rxOut << 1u << 2u << 1u << 0u << 5u; })},
        {"blend list count", Form1(Tolva_CompoundAnimation_BlendList::kuClassHash,
                                   [](Tolva_Chunk_Stream& rxOut) {
                                       rxOut << 0u;
                                       BaseV2(rxOut);
                                       // The count promises far more entries than the record has
                                       // bytes, so it has to be refused before it is used to size
                                       // or fill the list.
                                       rxOut << 0u << 0xFFFFFFFFu;
                                   })},
        {"region version", Form1(Tolva_CompoundAnimation_BlendTemplate::kuClassHash,
                                 [](Tolva_Chunk_Stream& rxOut) {
                                     rxOut << 2u;
                                     BaseV2(rxOut);
                                     // The third word is the region's version, 2 where 1 is
                                     // expected. The words after it have the usual shape, so the
                                     // version alone must cause the refusal.
                                     rxOut << 1u << 1u << 2u << 0.0f << 1.0f << 1u << 0u << 0.2f << 0u;
                                 })},
        {"flinch swept version", Form1(Tolva_CompoundAnimation_FlinchTemplate::kuClassHash,
                                       [](Tolva_Chunk_Stream& rxOut) {
                                           rxOut << 2u;
                                           BaseV2(rxOut);
                                           // The 7 stands where the version of the swept entry is
                                           // read.
                                           rxOut << 0u << 0u << 1u << 1u << 7u << 0.0f << 1.0f << 1u << 0u;
                                       })},
        {"class hash 0", Record([](Tolva_Chunk_Stream& rxOut) { rxOut << 2u << 0u; })},
        {"class not registered", Form1(0x13572468u, [](Tolva_Chunk_Stream& rxOut) { rxOut << 1u; })},
    };
    for (Case const& rxCase : axCases)
        EXPECT_EQ(ReadCompound(rxCase.axBytes), nullptr) << rxCase.szWhat;
}

// The compound system over the animation system's tag library: a orders
// before b; "lost" is not in the library.
class Tolva_CompoundAnimation_SystemTest : public testing::Test
{
protected:
    // The hashes are computed at compile time from the same strings that name the tags in SetUp.
    static constexpr unsigned int kuA = Tolva_GetHashID("CompoundTagA");
    static constexpr unsigned int kuB = Tolva_GetHashID("CompoundTagB");
    static constexpr unsigned int kuLost = Tolva_GetHashID("CompoundTagLost");

    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::s_xMetaTagLibrary.AddTag(kuA, Tolva_MetaTag("CompoundTagA", 0u, 1u));
        Tolva_Animation_System::s_xMetaTagLibrary.AddTag(kuB, Tolva_MetaTag("CompoundTagB", 0u, 2u));
        // The run-time library is built from the tag library, so the tags have to be added before
        // this call.
        Tolva_MetaTag_RunTime_Library::Initialise(Tolva_Animation_System::s_xMetaTagLibrary);
    }
    void TearDown() override
    {
        // Compounds go first, while the banks and the tag counters that their removal touches
        // still exist.
        Tolva_CompoundAnimation_System::Shutdown();
        Tolva_Resource_System::Shutdown();
        Tolva_MetaTag_RunTime_Library::Clear();
        Tolva_Animation_System::s_xMetaTagLibrary.Clear();
    }
    static Tolva_CompoundAnimation* Create(unsigned int uName, std::vector<unsigned int> const& auTags, unsigned int uClip)
    {
        // The prototype ends with this function, so the compound returned is a separate object
        // held by the system.
        Tolva_CompoundAnimation_HierarchyAnim xPrototype(uClip, 0.0f);
        for (unsigned int uTag : auTags)
            xPrototype.GetMetaTagList().PushBack(uTag);
        return Tolva_CompoundAnimation_System::CreateCompoundAnimation(xPrototype, uName);
    }
    static unsigned int Count(unsigned int uTag)
    {
        auto const* pxData = Tolva_MetaTag_RunTime_Library::Find(uTag);
        // A tag's own counter is found through the first element of its ancestry. An unknown tag
        // gives 0xFFFFFFFF, so it cannot pass for a counter of 0.
        return pxData ? Tolva_MetaTag_RunTime_Library::GetCounter(pxData->m_xAncestry[0]) : 0xFFFFFFFFu;
    }
    static Tolva_MetaTaggedResource_Library<Tolva_CompoundAnimation>& Library()
    {
        return Tolva_CompoundAnimation_System::s_xMetaTaggedResourceLibrary;
    }
};

TEST_F(Tolva_CompoundAnimation_SystemTest, TagOrderDoesNotSplitAnEntry)
{
    // The same two tags are given in opposite orders. Both compounds must land in one group,
    // listed in the order of creation.
    Tolva_CompoundAnimation* pxBA = Create(0x101u, {kuB, kuA}, 0x1u);
    Tolva_CompoundAnimation* pxAB = Create(0x102u, {kuA, kuB}, 0x2u);
    ASSERT_TRUE(pxBA && pxAB);
    Tolva_Collection_Vector<unsigned int> xList;
    xList.PushBack(kuA);
    xList.PushBack(kuB);
    auto const* pxGroup = Library().FindGroup(xList);
    ASSERT_NE(pxGroup, nullptr);
    ASSERT_EQ(pxGroup->GetCount(), 2u);
    EXPECT_EQ((*pxGroup)[0], pxBA);
    EXPECT_EQ((*pxGroup)[1], pxAB);
    EXPECT_EQ(Count(kuA), 2u);

    Tolva_MetaTaggedResource_Library<Tolva_CompoundAnimation>::Group xFound;
    EXPECT_TRUE(Library().FindResourcesForwarded(Library().MetaTagsListToHash(xList), xList, xFound));
    EXPECT_EQ(xFound.GetCount(), 2u);
    // A hash without an entry returns false and leaves the output as it was, so the two earlier
    // results remain.
    EXPECT_FALSE(Library().FindResourcesForwarded(0x1234u, xList, xFound));
    EXPECT_EQ(xFound.GetCount(), 2u);

    // Unregistering one of two keeps the other; the last erases the entry.
    Library().Unregister(0x101u);
    // The group is looked up again each time, because removing its last member erases the entry
    // and a kept pointer would dangle.
    ASSERT_EQ(Library().FindGroup(xList)->GetCount(), 1u);
    EXPECT_EQ((*Library().FindGroup(xList))[0], pxAB);
    Library().Unregister(0x102u);
    EXPECT_EQ(Library().FindGroup(xList), nullptr);
    EXPECT_EQ(Count(kuA), 0u);
    // A repeated removal must do nothing: a second decrement of the unsigned counter would wrap
    // round from 0.
    Library().Unregister(0x102u);
    EXPECT_EQ(Count(kuA), 0u);
}

TEST_F(Tolva_CompoundAnimation_SystemTest, UntaggedOrUnknownTagsAreFoundByNameOnly)
{
    ASSERT_NE(Create(0x201u, {}, 0x1u), nullptr);
    // One unknown tag keeps the whole compound out of the tag library, so even the known tag is
    // not counted.
    ASSERT_NE(Create(0x202u, {kuA, kuLost}, 0x2u), nullptr);
    EXPECT_NE(Tolva_CompoundAnimation_System::GetCompoundAnimation(0x201u), nullptr);
    EXPECT_NE(Tolva_CompoundAnimation_System::GetCompoundAnimation(0x202u), nullptr);
    EXPECT_EQ(Count(kuA), 0u);
    // Shutting down must not lower counters for compounds that were never registered by tag.
    // Creation works again right after it, and TearDown calls it a second time.
    Tolva_CompoundAnimation_System::Shutdown();
    EXPECT_EQ(Count(kuA), 0u);
    // Class hash 0 and an unregistered class are both refused, and the name 0x203 stays free for
    // the creation that follows.
    EXPECT_EQ(Tolva_CompoundAnimation_System::CreateCompoundAnimation(0u, 0x203u), nullptr);
    EXPECT_EQ(Tolva_CompoundAnimation_System::CreateCompoundAnimation(0x13572468u, 0x203u), nullptr);
    Tolva_CompoundAnimation* pxDefault =
        Tolva_CompoundAnimation_System::CreateCompoundAnimation(Tolva_CompoundAnimation_BlendPair::kuClassHash, 0x203u);
    ASSERT_NE(pxDefault, nullptr);
    EXPECT_TRUE(pxDefault->MatchClassHash(Tolva_CompoundAnimation_BlendPair::kuClassHash));
    EXPECT_FALSE(pxDefault->MatchClassHash(Tolva_CompoundAnimation_BlendList::kuClassHash));
    EXPECT_EQ(pxDefault->GetNameHash(), 0x203u);
}

TEST_F(Tolva_CompoundAnimation_SystemTest, AKeyHeldByTwoBanksLivesUntilTheLastGoesAndLeavesCachedAnswers)
{
    unsigned int const uFirst = 0xB01u, uSecond = 0xB02u;
    // A bank that has just been created receives the resources made after it, so the order of
    // these calls decides which bank holds the compound.
    ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(uFirst, "First", 2));
    Tolva_CompoundAnimation* pxStored = Create(0x301u, {kuA}, 0x1u);
    ASSERT_NE(pxStored, nullptr);
    ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(uSecond, "Second", 2));
    // The second definition only adds its bank; the first stays, registered once.
    EXPECT_EQ(Create(0x301u, {kuB}, 0x2u), pxStored);
    // Clip 0x1 and the counters show that the second prototype, with clip 0x2 and tag b, was not
    // used at all.
    EXPECT_EQ(pxStored->FindDefaultAnimationHash(), 0x1u);
    EXPECT_EQ(Count(kuA), 1u);
    EXPECT_EQ(Count(kuB), 0u);

    Tolva_MetaTag_Query xQuery;
    xQuery.AddTerm(kuA, 0);
    // The answer points into the cache and is kept across the bank removals below, to see whether
    // the cache follows them.
    auto const* pxAnswer = Tolva_CompoundAnimation_System::s_xQueryCache.FindResources(Library(), xQuery);
    ASSERT_NE(pxAnswer, nullptr);
    ASSERT_EQ(pxAnswer->GetCount(), 1u);

    Tolva_Resource_System::DestroyResourceBank(uFirst);
    EXPECT_EQ(Tolva_CompoundAnimation_System::GetCompoundAnimation(0x301u), pxStored);
    EXPECT_EQ(pxAnswer->GetCount(), 1u);
    Tolva_Resource_System::DestroyResourceBank(uSecond);
    EXPECT_EQ(Tolva_CompoundAnimation_System::GetCompoundAnimation(0x301u), nullptr);
    // The destroyed compound is taken out of the cached group in place, so a holder of the answer
    // sees an empty group and no stale pointer.
    EXPECT_EQ(pxAnswer->GetCount(), 0u);
    EXPECT_EQ(Count(kuA), 0u);
}

TEST_F(Tolva_CompoundAnimation_SystemTest, TheFallBackMakesSingleClipCompoundsOfTheClipsOfACombination)
{
    Tolva_Hierarchy_Anim xClip;
    xClip.m_uNameHash = 0x401u;
    xClip.m_xMetaTags.PushBack(kuB);
    xClip.m_xMetaTags.PushBack(kuA);
    // The library refers to this local clip, which is why the test unregisters it before the clip
    // goes out of scope.
    ASSERT_TRUE(Tolva_Animation_System::s_xMetaTaggedResourceLibrary.Register(xClip.m_uNameHash, xClip));
    Tolva_Collection_Vector<unsigned int> xList;
    xList.PushBack(kuA);
    xList.PushBack(kuB);
    // The hash comes from the compound library but is used to find clips in the animation library,
    // so both must hash a combination alike.
    unsigned int const uListHash = Library().MetaTagsListToHash(xList);

    typedef Tolva_MetaTaggedResource_Library<Tolva_CompoundAnimation>::NotFoundFunctor_Base Functor;
    Functor* pxFunctor = nullptr;
    ASSERT_TRUE(Functor::GetClassFactory().Create(Tolva_CompoundAnimation_HierarchyAnimFallBackFunctor::kuClassHash, pxFunctor));
    std::unique_ptr<Functor> xFunctor(pxFunctor);
    std::unique_ptr<Functor> xCopy(xFunctor->Duplicate());
    ASSERT_NE(xCopy, nullptr);
    // The literal fixes the value of the class hash, which a comparison with the constant would
    // not do.
    EXPECT_TRUE(xCopy->MatchClassHash(0x82C01C9Eu));

    Tolva_MetaTaggedResource_Library<Tolva_CompoundAnimation>::Group xOut;
    // The functor looks up the clips with these tags and makes a compound for each, named after
    // its clip, here 0x401.
    ASSERT_TRUE(xFunctor->OnResourceNotFound(uListHash, xList, xOut));
    ASSERT_EQ(xOut.GetCount(), 1u);
    EXPECT_EQ(xOut[0], Tolva_CompoundAnimation_System::GetCompoundAnimation(0x401u));
    EXPECT_EQ(xOut[0]->FindDefaultAnimationHash(), 0x401u);
    // The new compound is also registered under its tags, so the next search for them finds it
    // without the functor.
    EXPECT_EQ(Library().FindGroup(xList)->GetCount(), 1u);
    // Without matching clips the call fails and empties the output, unlike FindResourcesForwarded,
    // which leaves it alone.
    EXPECT_FALSE(xFunctor->OnResourceNotFound(0x1234u, xList, xOut));
    EXPECT_TRUE(xOut.IsEmpty());
    Tolva_Animation_System::s_xMetaTaggedResourceLibrary.Unregister(xClip);
}
} // namespace tolva_compoundanimation_test
