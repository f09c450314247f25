/*
 * Checks behaviour parameter records from creation to use: the factory makes them, they are linked
 * into trees, written to and read from chunk streams, and finally turned into runtime behaviours.
 * The stream tests come in two kinds: round trips through the writer, and hand-written words that
 * pin down the layouts and the reaction to damaged input. The factory consults process-wide state,
 * namely the creator table and g_uGameType, so the fixture fills the table before a test and
 * clears both after it. The second fixture adds a brain that builds runtime trees from the same
 * records and counts what it creates and destroys.
 */
#include "Project/Kovo/Behaviour/Kovo_BehaviourParams.h"

#include "Tests/Project/Kovo/Behaviour/Kovo_TestBrain.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kovo_behaviourparams_test
{
using kovo_test_brain::Kovo_TestBrain;
using kovo_test_brain::Kovo_TestNode;

// What the game's hook answers in these tests: a record of its own for the
// type it was given, or nothing.
inline unsigned int g_uGameType = 0;

// Adds no behaviour of its own; being a distinct type is enough for a dynamic_cast to tell which
// source of the factory answered.
class GameRecord final : public Kovo_BehaviourParams
{
public:
    GameRecord(unsigned int uType, unsigned int uBehaviourType) : Kovo_BehaviourParams(uType, uBehaviourType) {}
};

// A framework family's record: debug-only for the debug types.
class FamilyRecord final : public Kovo_BehaviourParams
{
public:
    FamilyRecord(unsigned int uType, unsigned int uBehaviourType) : Kovo_BehaviourParams(uType, uBehaviourType) {}
    // One class serves both kinds of type: 116 and 807 answer true, while 103 and 701, registered
    // with the same creator, count as ordinary nodes.
    bool IsDebugOnlyNode() const override { return GetTypeID() == 116 || GetTypeID() == 807; }
    // Static, so that its address can go into the creator table. The caller owns the returned
    // record.
    static Kovo_BehaviourParams* Create(unsigned int uType, unsigned int uBehaviourType)
    {
        return new FamilyRecord(uType, uBehaviourType);
    }
};

// Wraps only the root of a tree. Linked children are handled through raw pointers and belong to
// the tree, so wrapping one as well would give it two owners.
typedef std::unique_ptr<Kovo_BehaviourParams> Owned;

class Kovo_BehaviourParamsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Type 1 is left out on purpose of this list: the factory makes it without a registered
        // creator, whereas an unregistered type such as 555 yields null.
        for (unsigned int uType : {103u, 116u, 701u, 807u})
            Kovo_BehaviourParams::RegisterCreator(uType, &FamilyRecord::Create);
    }
    void TearDown() override
    {
        // The table and g_uGameType outlive the fixture object, so a leftover creator or game type
        // would change what the factory returns in the next test.
        Kovo_BehaviourParams::Test_ResetCreators();
        g_uGameType = 0;
    }
    // Builds a record whose behaviour type equals its record type and links the children in list
    // order, so a whole tree can be written as one nested expression. The type must be one the
    // factory knows, since the result is used without a null check.
    static Kovo_BehaviourParams* Record(unsigned int uType, std::vector<Kovo_BehaviourParams*> const& apxChildren = {})
    {
        Kovo_BehaviourParams* pxRecord = Kovo_BehaviourParams::Create(uType, uType);
        for (Kovo_BehaviourParams* pxChild : apxChildren)
            pxRecord->LinkChild(pxChild);
        return pxRecord;
    }
    // Hands back the same pointer, which lets a disabled record sit inside a nested Record call.
    static Kovo_BehaviourParams* Disabled(Kovo_BehaviourParams* pxRecord)
    {
        pxRecord->SetEnabled(false);
        return pxRecord;
    }
    // Reads from a stream limited to the bytes actually written, not the capacity of the output,
    // so running past the end counts as running out of data. puEnd, when given, receives the
    // position where reading stopped.
    static Kovo_BehaviourParams* ReadBack(Tolva_Chunk_Memory_Stream const& rxOut, bool& rbOk, unsigned int* puEnd = nullptr)
    {
        Tolva_Chunk_Memory_Stream xIn(rxOut.GetBuffer(), rxOut.GetPosition());
        Kovo_BehaviourParams* pxRoot = Kovo_BehaviourParams::ReadTreeFromChunkStream(xIn, rbOk);
        if (puEnd)
            *puEnd = xIn.GetPosition();
        return pxRoot;
    }
};

Kovo_BehaviourParams* Child(Kovo_BehaviourParams const* pxRecord, unsigned int uIndex)
{
    Kovo_BehaviourParams* pxAt = pxRecord->GetFirstChild();
    // Index 0 skips the loop and gives the first child. An index past the last child ends with
    // null, because the walk stops as soon as there is no sibling left.
    while (uIndex-- && pxAt)
        pxAt = pxAt->GetNextSibling();
    return pxAt;
}

} // namespace kovo_behaviourparams_test

// The game's hook, as the game defines it over the neutral one.
Kovo_BehaviourParams* Kovo_BehaviourParams::Project_Create(unsigned int uType, unsigned int uBehaviourType)
{
    // With g_uGameType at its resting value of 0, the types used here all get null from the hook,
    // and the factory falls through to its other sources.
    if (uType != kovo_behaviourparams_test::g_uGameType)
        return nullptr;
    return new kovo_behaviourparams_test::GameRecord(uType, uBehaviourType);
}

namespace kovo_behaviourparams_test
{

TEST_F(Kovo_BehaviourParamsTest, FactoryAsksTheGameFirstThenTheTable)
{
    // Two different numbers show that the record type and the behaviour type are stored separately
    // and not swapped.
    Owned xPlain(Kovo_BehaviourParams::Create(1, 42));
    ASSERT_TRUE(xPlain);
    EXPECT_EQ(xPlain->GetTypeID(), 1u);
    EXPECT_EQ(xPlain->GetBehaviourTypeID(), 42u);
    EXPECT_TRUE(xPlain->IsBaseOrDerivativeOf(1));
    Owned xFamily(Kovo_BehaviourParams::Create(103, 103));
    EXPECT_NE(dynamic_cast<FamilyRecord*>(xFamily.get()), nullptr);
    EXPECT_EQ(Kovo_BehaviourParams::Create(555, 555), nullptr);

    g_uGameType = 103;
    Owned xGame(Kovo_BehaviourParams::Create(103, 103));
    EXPECT_NE(dynamic_cast<GameRecord*>(xGame.get()), nullptr) << "the game's record takes precedence";
    // No creator is registered for 1001, so this record can only come from the hook.
    g_uGameType = 1001;
    Owned xGameOwn(Kovo_BehaviourParams::Create(1001, 1001));
    EXPECT_NE(xGameOwn, nullptr);
}

TEST_F(Kovo_BehaviourParamsTest, TreeRoundTrip)
{
    Owned xRoot(Record(701, {Record(103), Record(103, {Record(1)})}));
    Child(xRoot.get(), 0)->SetUpdateOnFinish(true);
    Disabled(Child(xRoot.get(), 1));
    // Ids are given in pre-order: the root gets 1, its children 2 and 3, and the grandchild under
    // the second child 4. The searches below rely on these numbers.
    unsigned int uCounter = 0;
    std::map<unsigned int, unsigned int> xMap;
    xRoot->DoAllocatePerTreeUniqueID(uCounter, xMap);

    Tolva_Chunk_Memory_Stream xOut(512u);
    Kovo_BehaviourParams::WriteTreeToChunkStream(xRoot.get(), xOut);
    bool bOk = true;
    Owned xRead(ReadBack(xOut, bOk));
    ASSERT_TRUE(bOk);
    ASSERT_TRUE(xRead);
    EXPECT_EQ(xRead->GetTypeID(), 701u);
    EXPECT_EQ(xRead->GetUniqueID(), 1u);
    // Passing false counts all descendants, here two children and one grandchild. Passing true
    // counts direct children only.
    EXPECT_EQ(xRead->GetNumChildren(false), 3u);
    EXPECT_TRUE(Child(xRead.get(), 0)->GetUpdateOnFinish());
    EXPECT_FALSE(Child(xRead.get(), 1)->GetEnabled());
    EXPECT_EQ(Child(xRead.get(), 1)->GetFirstChild()->GetUniqueID(), 4u);
    EXPECT_EQ(Child(xRead.get(), 1)->GetFirstChild()->GetParent(), Child(xRead.get(), 1));
    EXPECT_EQ(xRead->DoFindByUniqueID(3), Child(xRead.get(), 1));
    EXPECT_EQ(xRead->DoFindByUniqueID(9), nullptr);

    // The same bytes again.
    Tolva_Chunk_Memory_Stream xAgain(512u);
    Kovo_BehaviourParams::WriteTreeToChunkStream(xRead.get(), xAgain);
    ASSERT_EQ(xAgain.GetPosition(), xOut.GetPosition());
    EXPECT_TRUE(std::equal(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition(), xAgain.GetBuffer()));

    // A null root is three zero words and reads as an empty tree.
    Tolva_Chunk_Memory_Stream xNull(64u);
    Kovo_BehaviourParams::WriteTreeToChunkStream(nullptr, xNull);
    EXPECT_EQ(xNull.GetPosition(), 12u);
    EXPECT_EQ(ReadBack(xNull, bOk), nullptr);
    EXPECT_TRUE(bOk);
}

TEST_F(Kovo_BehaviourParamsTest, DamagedTreesFailAndStopReading)
{
    // Unknown second child: the first child is kept, ok false, the caller destroys the rest.
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        // A node's header is four words: a zero, the record type, the behaviour type and the child
        // count. The children follow, and the node's own base record comes after them, so it is
        // never reached here.
        xOut << 0u << 701u << 701u << 2u;
        Owned xFirst(Record(103));
        Kovo_BehaviourParams::WriteTreeToChunkStream(xFirst.get(), xOut);
        xOut << 0u << 555u << 555u << 0u;
        bool bOk = true;
        Owned xRead(ReadBack(xOut, bOk));
        EXPECT_FALSE(bOk);
        ASSERT_TRUE(xRead);
        EXPECT_EQ(xRead->GetNumChildren(true), 1u);
    }
    // A child count past the bytes left reads nothing past the count.
    {
        Tolva_Chunk_Memory_Stream xOut(256u);
        xOut << 0u << 1u << 1u << 0x40000000u << 0u << 1u << 1u << 0u;
        bool bOk = true;
        unsigned int uEnd = 0;
        Owned xRead(ReadBack(xOut, bOk, &uEnd));
        EXPECT_FALSE(bOk);
        // 16 bytes are the four header words. The 16 bytes behind them could never hold 0x40000000
        // children, so the count is rejected before any child is read.
        EXPECT_EQ(uEnd, 16u);
    }
    // Cut short inside the base record.
    {
        Owned xRoot(Record(1));
        Tolva_Chunk_Memory_Stream xOut(256u);
        Kovo_BehaviourParams::WriteTreeToChunkStream(xRoot.get(), xOut);
        // Dropping 3 bytes leaves the header whole and cuts into the base record at the end.
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition() - 3);
        bool bOk = true;
        Owned xRead(Kovo_BehaviourParams::ReadTreeFromChunkStream(xIn, bOk));
        EXPECT_FALSE(bOk);
    }
    // Nesting: 64 levels read, 65 and 70 fail.
    for (unsigned int uDepth : {64u, 65u, 70u})
    {
        Tolva_Chunk_Memory_Stream xOut(8192u);
        // Each level announces one child except the innermost, which announces none. As base
        // records follow the children, all headers come first and all records after them; the
        // records are alike, so their order does not show.
        for (unsigned int u = 0; u < uDepth; ++u)
            xOut << 0u << 1u << 1u << (u + 1 < uDepth ? 1u : 0u);
        for (unsigned int u = 0; u < uDepth; ++u)
        {
            Owned xPlain(Record(1));
            xPlain->WriteToChunkStream(xOut);
        }
        bool bOk = true;
        Owned xRead(ReadBack(xOut, bOk));
        EXPECT_EQ(bOk, uDepth <= Kovo_BehaviourParams::kuMaxTreeDepth) << uDepth << " levels";
    }
}

// Each layout version must consume exactly its own number of bytes, and fields a version lacks
// must keep their defaults. Version 3, for instance, reads 4 + 4 + 1 = 9 bytes after the version
// word and ends at position 13, with enabled still true.
TEST_F(Kovo_BehaviourParamsTest, BaseRecordVersions)
{
    struct Case
    {
        unsigned int uVersion;
        bool bEnabled;
        bool bUpdateOnFinish;
        unsigned int uBytes; // after the version word
    };
    // Each record stores id 7, enabled false and update on finish true where
    // its version has them; strings are the null marker (4 bytes).
    for (Case const& rxCase : {Case{3, true, false, 4 + 4 + 1}, Case{4, true, false, 4 + 8 + 1}, Case{5, false, false, 4 + 1 + 8 + 1},
                               Case{6, false, false, 4 + 1 + 8 + 1 + 12}, Case{7, false, false, 4 + 1 + 8 + 1 + 4},
                               Case{8, false, true, 4 + 1 + 1 + 8 + 1 + 4}, Case{2, true, false, 0}, Case{9, true, false, 0}})
    {
        Tolva_Chunk_Memory_Stream xOut(128u);
        xOut << rxCase.uVersion;
        // Versions 2 and 9 lie outside the known range. Reading them still succeeds, but takes
        // only the version word, so the position stays at 4 and the record keeps its defaults.
        if (rxCase.uVersion >= 3 && rxCase.uVersion <= 8)
        {
            xOut << 7u;
            if (rxCase.uVersion >= 5)
                xOut << false;
            if (rxCase.uVersion >= 8)
                xOut << true;
            xOut << static_cast<char const*>(nullptr);
            if (rxCase.uVersion >= 4)
                xOut << static_cast<char const*>(nullptr);
            xOut << true;
            if (rxCase.uVersion == 6)
                xOut << 1u << 2u << -3;
            else if (rxCase.uVersion >= 7)
                xOut << 1u;
        }
        // Extra data at the end makes reading too far show up as a wrong position instead of being
        // hidden by the end of the stream.
        xOut << 0xABCDu; // what follows the record
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        Kovo_BehaviourParams xRecord(1);
        EXPECT_TRUE(xRecord.ReadFromChunkStream(xIn)) << "version " << rxCase.uVersion;
        EXPECT_EQ(xIn.GetPosition(), 4 + rxCase.uBytes) << "version " << rxCase.uVersion;
        EXPECT_EQ(xRecord.GetEnabled(), rxCase.bEnabled) << "version " << rxCase.uVersion;
        EXPECT_EQ(xRecord.GetUpdateOnFinish(), rxCase.bUpdateOnFinish) << "version " << rxCase.uVersion;
        // A byte count of 0 marks the unknown versions, where no id is read and it stays 0.
        EXPECT_EQ(xRecord.GetUniqueID(), rxCase.uBytes ? 7u : 0u);
    }
}

TEST_F(Kovo_BehaviourParamsTest, OlderLayoutSkipsNullChildren)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    Owned xPlain(Record(1));
    // In this layout there is no leading zero word, and the base record comes right after the two
    // types, before the child count. The overload without an ok flag reads it.
    xOut << 701u << 701u;
    xPlain->WriteToChunkStream(xOut);
    xOut << 3u;
    xOut << 103u << 103u;
    xPlain->WriteToChunkStream(xOut);
    xOut << 0u;
    xOut << 0u << 5u;    // a null child: skipped
    xOut << 555u << 555u; // unknown: skipped
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    Owned xRead(Kovo_BehaviourParams::ReadTreeFromChunkStream(xIn));
    ASSERT_TRUE(xRead);
    EXPECT_EQ(xRead->GetNumChildren(true), 1u);
    EXPECT_EQ(xRead->GetFirstChild()->GetTypeID(), 103u);

    // Too deep fails the whole tree.
    Tolva_Chunk_Memory_Stream xDeep(8192u);
    // All 70 levels announce a child. Unlike the damaged trees above, which keep what was read so
    // far, the result here is null.
    for (unsigned int u = 0; u < 70; ++u)
    {
        xDeep << 1u << 1u;
        xPlain->WriteToChunkStream(xDeep);
        xDeep << 1u;
    }
    Tolva_Chunk_Memory_Stream xDeepIn(xDeep.GetBuffer(), xDeep.GetPosition());
    EXPECT_EQ(Kovo_BehaviourParams::ReadTreeFromChunkStream(xDeepIn), nullptr);
}

TEST_F(Kovo_BehaviourParamsTest, LinksAndSearches)
{
    Owned xRoot(Record(701, {Record(1, {Record(103)}), Record(103)}));
    Kovo_BehaviourParams* pxA = Child(xRoot.get(), 0);
    Kovo_BehaviourParams* pxGrand = pxA->GetFirstChild();
    // The 103 under pxA comes earlier in pre-order, but the search is limited to direct children
    // and so finds the second child.
    EXPECT_EQ(Kovo_BehaviourParams::GetChildWithType(xRoot.get(), 103, true), Child(xRoot.get(), 1));
    EXPECT_EQ(pxGrand->GetParentWithType(701), xRoot.get());
    EXPECT_EQ(pxA->GetSiblingWithType(103), Child(xRoot.get(), 1));

    // Unlinking a record that is not a direct child still clears its parent.
    EXPECT_FALSE(xRoot->UnlinkChild(pxGrand));
    EXPECT_EQ(pxGrand->GetParent(), nullptr);
    EXPECT_EQ(pxA->GetFirstChild(), pxGrand);

    Kovo_BehaviourParams* pxBefore = Record(1);
    Kovo_BehaviourParams* pxAfter = Record(1);
    xRoot->LinkChildBefore(pxBefore, pxA);
    xRoot->LinkChildAfter(pxAfter, pxA);
    // The order is now pxBefore, pxA, pxAfter and then the original 103, which makes four direct
    // children.
    EXPECT_EQ(Child(xRoot.get(), 0), pxBefore);
    EXPECT_EQ(Child(xRoot.get(), 2), pxAfter);
    EXPECT_EQ(pxAfter->GetParent(), xRoot.get());
    EXPECT_EQ(xRoot->GetNumChildren(true), 4u);
}

TEST_F(Kovo_BehaviourParamsTest, PerTreeIdsArePreOrderAfterTheCounter)
{
    Owned xRoot(Record(701, {Record(1), Record(1)}));
    // Only this record has an id beforehand, so only it can appear in the old-to-new map.
    Child(xRoot.get(), 1)->SetUniqueID(4);
    unsigned int uCounter = 10;
    std::map<unsigned int, unsigned int> xOldToNew;
    xRoot->DoAllocatePerTreeUniqueID(uCounter, xOldToNew);
    // The counter is raised before it is used: starting at 10, the first id is 11, and afterwards
    // the counter holds the last id given, 13.
    EXPECT_EQ(xRoot->GetUniqueID(), 11u);
    EXPECT_EQ(Child(xRoot.get(), 0)->GetUniqueID(), 12u);
    EXPECT_EQ(Child(xRoot.get(), 1)->GetUniqueID(), 13u);
    EXPECT_EQ(uCounter, 13u);
    EXPECT_EQ(xOldToNew, (std::map<unsigned int, unsigned int>{{4u, 13u}})) << "only records that had an id";
}

// -------------------------------------------------------------------------
// Runtime trees from records.

class Kovo_BehaviourInstantiateTest : public Kovo_BehaviourParamsTest
{
protected:
    void TearDown() override
    {
        // The tree goes first, so that the two counts can match; they also cover trees whose
        // building stopped halfway.
        m_xBrain.DestroyBehaviour(m_pxRoot);
        EXPECT_EQ(m_xBrain.m_uCreated, m_xBrain.m_uDestroyed);
        Kovo_BehaviourParamsTest::TearDown();
    }
    Kovo_Behaviour* Instantiate(Kovo_BehaviourParams const* pxRoot, bool& rbOk)
    {
        // Keeping the root in the fixture lets TearDown destroy it even when an assertion leaves
        // the test early. A second call overwrites the pointer, so a test that builds several
        // trees must destroy each one before the next.
        m_pxRoot = m_xBrain.CreateAndInitialiseBehaviourTree(pxRoot, 0x1234u, rbOk);
        return m_pxRoot;
    }
    Kovo_TestBrain m_xBrain;
    Kovo_Behaviour* m_pxRoot = nullptr;
};

TEST_F(Kovo_BehaviourInstantiateTest, DebugRecordsGiveWayAndDisabledOnesVanish)
{
    struct Case
    {
        char const* szName;
        Kovo_BehaviourParams* pxRecord;
        std::vector<unsigned int> auTypes; // pre-order behaviour types of the runtime tree
    };
    // A debug record is replaced by its first child alone, repeatedly if that is a debug record
    // too: 807 over 116 over 701 gives 701. Later siblings are dropped, and a disabled first child
    // is not passed over for the next one. Disabling a record removes everything below it.
    Case axCases[] = {
        {"debug over a, b gives a", Record(116, {Record(103), Record(701)}), {103}},
        {"debug chain gives its first real child", Record(807, {Record(116, {Record(701, {Record(103)})})}), {701, 103}},
        {"debug without children gives nothing", Record(116), {}},
        {"debug whose first child is disabled gives nothing", Record(807, {Disabled(Record(103)), Record(701)}), {}},
        {"disabled child is left out", Record(701, {Record(103), Disabled(Record(701, {Record(103)})), Record(1)}), {701, 103, 1}},
        {"disabled root gives nothing", Disabled(Record(701, {Record(103)})), {}},
    };
    for (Case& rxCase : axCases)
    {
        // The table holds raw pointers; each record gets its owner only when its case runs.
        Owned xRecord(rxCase.pxRecord);
        bool bOk = true;
        Kovo_Behaviour* pxRoot = Instantiate(xRecord.get(), bOk);
        // An empty runtime tree is a valid result, so ok stays true even where the root is null.
        EXPECT_TRUE(bOk) << rxCase.szName;
        std::vector<unsigned int> auTypes;
        std::vector<Kovo_Behaviour*> apxStack;
        if (pxRoot)
            apxStack.push_back(pxRoot);
        while (!apxStack.empty())
        {
            Kovo_Behaviour* pxAt = apxStack.back();
            apxStack.pop_back();
            auTypes.push_back(pxAt->GetTypeID());
            std::vector<Kovo_Behaviour*> apxChildren;
            for (Kovo_Behaviour* pxChild = pxAt->GetFirstChild(); pxChild; pxChild = pxChild->GetNextSibling())
                apxChildren.push_back(pxChild);
            // Children are pushed in reverse so that the first one is popped next, which gives
            // pre-order. For 701 over 103 and 1, the stack holds 1 below 103, and the list becomes
            // 701, 103, 1.
            apxStack.insert(apxStack.end(), apxChildren.rbegin(), apxChildren.rend());
        }
        EXPECT_EQ(auTypes, rxCase.auTypes) << rxCase.szName;
        m_xBrain.DestroyBehaviour(m_pxRoot);
    }
}

TEST_F(Kovo_BehaviourInstantiateTest, ChildrenGetTheirRecordsBeforeTheParent)
{
    Owned xRecord(Record(701, {Record(103), Record(1)}));
    unsigned int uCounter = 0;
    std::map<unsigned int, unsigned int> xMap;
    xRecord->DoAllocatePerTreeUniqueID(uCounter, xMap);
    bool bOk = true;
    Kovo_Behaviour* pxRoot = Instantiate(xRecord.get(), bOk);
    ASSERT_TRUE(bOk);
    ASSERT_NE(pxRoot, nullptr);
    Kovo_Behaviour* pxA = pxRoot->GetFirstChild();
    Kovo_Behaviour* pxB = pxA->GetNextSibling();
    // A parent receives its record only once all its children have theirs, so it can rely on them
    // being set up by then.
    EXPECT_EQ(m_xBrain.TakeLog(), (std::vector<std::string>{kovo_test_brain::Entry("Params", pxA), kovo_test_brain::Entry("Params", pxB),
                                                            kovo_test_brain::Entry("Params", pxRoot)}));
    EXPECT_EQ(pxRoot->GetBTHashID(), 0x1234u);
    // The behaviour points at the record itself, not at a copy, so the record has to outlive any
    // use of GetParams.
    EXPECT_EQ(pxRoot->GetParams(), xRecord.get());
    EXPECT_EQ(pxRoot->GetChildWithParamsUniqueID(3), pxB);
}

TEST_F(Kovo_BehaviourInstantiateTest, AnUncreatableBehaviourFailsTheTree)
{
    Owned xRecord(Record(701, {Record(103)}));
    // The record itself is valid, being of type 1; it is the behaviour type that the brain cannot
    // build. Record would give both the same number, so the factory is called directly.
    xRecord->LinkChild(Kovo_BehaviourParams::Create(1, Kovo_TestBrain::kuUnknownType));
    xRecord->LinkChild(Record(103));
    bool bOk = true;
    Kovo_Behaviour* pxRoot = Instantiate(xRecord.get(), bOk);
    EXPECT_FALSE(bOk);
    ASSERT_NE(pxRoot, nullptr);
    // The first 103 was already linked, and the third record is never tried. The partial root is
    // still returned, so the caller has to destroy it in spite of the failure.
    EXPECT_EQ(pxRoot->GetNumChildren(true), 1u) << "building stops at the failure";
}

} // namespace kovo_behaviourparams_test
