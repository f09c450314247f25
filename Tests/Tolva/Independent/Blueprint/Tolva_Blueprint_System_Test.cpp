/*
 * Feeds hand-built byte streams to the static blueprint system and checks what its lookups return
 * afterwards. A system record holds types, each with keyed blueprints and, from version 2 on, a
 * graph store; parents are linked by hash within a type. Since the system is shared state, reads
 * in one test build on each other, and the fixture starts and stops it around each test. Later
 * tests add resource banks, which decide when blueprints leave, and the chunk handler, which wraps
 * the same record in a chunk. Console output is captured to tell apart the reasons for a refusal.
 */
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace tolva_blueprint_system_test
{

typedef std::vector<unsigned char> Bytes;

constexpr unsigned int kuItems = Tolva_GetHashID("Items");
constexpr unsigned int kuLevels = Tolva_GetHashID("Levels");

// A blueprint record of the current version with one integer parameter.
void WriteBlueprint(Tolva_Chunk_Stream& rxOut, unsigned int uHash, unsigned int uParent, unsigned int uParam, int iValue)
{
    // The literal types matter, since each selects a stream operator: 12u and 0u go out unsigned,
    // 1 and 0 as int. The result is ten words, 40 bytes, without names, so it suits only reads
    // with bNames false.
    rxOut << 12u << uHash << uParent << 1 << uParam << 0 << 0u << 0 << 0 << iValue;
}

Bytes Bytes_(Tolva_Chunk_Memory_Stream const& xOut)
{
    return Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

// Reads into the shared system, so types from earlier calls in the same test are still there. The
// position is reported for failed reads too.
bool ReadSystem(Bytes const& xBytes, bool bNames, unsigned int* puConsumed = nullptr)
{
    Tolva_Chunk_Memory_Stream xIn(xBytes.data(), static_cast<unsigned int>(xBytes.size()));
    bool const bRead = Tolva_Blueprint_System::ReadFromChunkStream(xIn, bNames);
    if (puConsumed)
        *puConsumed = xIn.GetPosition();
    return bRead;
}

// Initialises and shuts down the system around each test, so no type outlives the test that read
// it.
class Tolva_Blueprint_SystemTest : public testing::Test
{
protected:
    void SetUp() override { Tolva_Blueprint_System::Initialise(); }
    void TearDown() override { Tolva_Blueprint_System::Shutdown(); }
};

TEST_F(Tolva_Blueprint_SystemTest, LookupsByTypeAndHash)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    // Version 3, one type and five slots. Each slot is a key followed by its blueprint record.
    xOut << 3u << 1 << kuItems << 5;
    for (unsigned int u = 1; u <= 5; ++u)
    {
        xOut << u;
        // Blueprint 1 has parent 0 and is the root; 2 to 5 name it as parent. The values are 10 to
        // 50, so a lookup that finds the wrong blueprint shows.
        WriteBlueprint(xOut, u, u == 1 ? 0u : 1u, 0x50u, static_cast<int>(u * 10));
    }
    xOut << 0u; // an empty graph store
    // Has to stop the test on failure, as results below are dereferenced directly.
    ASSERT_TRUE(ReadSystem(Bytes_(xOut), false));

    EXPECT_EQ(1u, Tolva_Blueprint_System::GetNumTypes());
    EXPECT_TRUE(Tolva_Blueprint_System::TypeExists(kuItems));
    EXPECT_EQ(kuItems, Tolva_Blueprint_System::GetTypeByIndex(0));
    EXPECT_EQ(0u, Tolva_Blueprint_System::GetTypeByIndex(1)); // the index equal to the count
    EXPECT_EQ(5u, Tolva_Blueprint_System::GetNumBlueprintsInType(kuItems));
    // Five blueprints get 8 buckets, while the four slots in EveryRecordVersionReads get 4.
    EXPECT_EQ(8u, Tolva_Blueprint_System::GetType(kuItems)->GetBlueprints().GetBucketCount());
    ASSERT_NE(nullptr, Tolva_Blueprint_System::GetBlueprintByHashID(kuItems, 3));
    EXPECT_EQ(30, Tolva_Blueprint_System::GetBlueprintByHashID(kuItems, 3)->GetParameterAsInt(0x50u, 0));
    // Hash 0 finds nothing, either as type or as blueprint; an unknown type and an unknown key
    // also give null.
    EXPECT_EQ(nullptr, Tolva_Blueprint_System::GetBlueprintByHashID(0, 3));
    EXPECT_EQ(nullptr, Tolva_Blueprint_System::GetBlueprintByHashID(kuItems, 0));
    EXPECT_EQ(nullptr, Tolva_Blueprint_System::GetBlueprintByHashID(kuLevels, 3));
    EXPECT_EQ(nullptr, Tolva_Blueprint_System::GetBlueprintByHashID(kuItems, 6));

    EXPECT_EQ(1u, Tolva_Blueprint_System::GetNumRootBlueprintsInType(kuItems));
    EXPECT_EQ(1u, Tolva_Blueprint_System::GetRootBlueprint(kuItems, 0)->GetHashID());
    EXPECT_EQ(nullptr, Tolva_Blueprint_System::GetRootBlueprint(kuItems, 1));
    EXPECT_EQ(4u, Tolva_Blueprint_System::GetNumChildBlueprints(kuItems, 1, true));
    // A set, so the order of the children does not matter. Four fetches must give four different
    // hashes, which also rules out a child returned twice.
    std::set<unsigned int> xChildren;
    for (unsigned int u = 0; u < 4; ++u)
        xChildren.insert(Tolva_Blueprint_System::GetChildBlueprint(kuItems, 1, true, u)->GetHashID());
    EXPECT_EQ((std::set<unsigned int>{2, 3, 4, 5}), xChildren);

    // Iteration: every blueprint once, of one type or of all.
    std::set<unsigned int> xSeen;
    for (Tolva_Blueprint_ConstIterator xIt(kuItems); xIt.GetBlueprint(); xIt.Next())
        xSeen.insert(xIt.GetBlueprint()->GetHashID());
    EXPECT_EQ(5u, xSeen.size());
    // A plain counter would exceed 5 if the walk over all types visited a blueprint twice, which
    // the set above would hide.
    unsigned int uAll = 0;
    for (Tolva_Blueprint_ConstIterator xIt; xIt.GetBlueprint(); xIt.Next())
        ++uAll;
    EXPECT_EQ(5u, uAll);
    // An iterator on a type that does not exist is already at its end, so the usual loop runs zero
    // times.
    EXPECT_EQ(nullptr, Tolva_Blueprint_ConstIterator(kuLevels).GetBlueprint());
    EXPECT_NE(nullptr, Tolva_Blueprint_System::GetBlueprintByIndex(kuItems, 4));
    EXPECT_EQ(nullptr, Tolva_Blueprint_System::GetBlueprintByIndex(kuItems, 5));
    EXPECT_EQ(nullptr, Tolva_Blueprint_System::GetBlueprintByIndex(0, 0));
}

TEST_F(Tolva_Blueprint_SystemTest, EveryRecordVersionReads)
{
    // v0: hash, count, name, blueprints under their own hashes.
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        xOut << 0u << 1 << kuItems << 1 << "Items";
        // Names are stored and read here although bNames is false; in this test the flag matters
        // from version 3 on. The final 0u is the length of the value's text, so no text follows
        // it.
        xOut << 12u << 7u << 0u << "Seven" << 1 << 0x50u << "N" << "D" << "T" << 0 << 0u << 0 << 0 << 70 << 0u;
        unsigned int uConsumed = 0;
        EXPECT_TRUE(ReadSystem(Bytes_(xOut), false, &uConsumed));
        EXPECT_EQ(xOut.GetPosition(), uConsumed);
        EXPECT_EQ(70, Tolva_Blueprint_System::GetBlueprintByHashID(kuItems, 7)->GetParameterAsInt(0x50u, 0));
    }
    // v1: hash, name, count, keys; the key wins over the stored hash.
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        // The key 0x99 differs from the stored hash 7 on purpose, to show under which of them the
        // blueprint is found.
        xOut << 1u << 1 << kuLevels << "Levels" << 1 << 0x99u;
        xOut << 12u << 7u << 0u << "Seven" << 1 << 0x50u << "N" << "D" << "T" << 0 << 0u << 0 << 0 << 71 << 0u;
        EXPECT_TRUE(ReadSystem(Bytes_(xOut), false));
        EXPECT_EQ(nullptr, Tolva_Blueprint_System::GetBlueprintByHashID(kuLevels, 7));
        ASSERT_NE(nullptr, Tolva_Blueprint_System::GetBlueprintByHashID(kuLevels, 0x99u));
    }
    // v2: as v1 with a graph store.
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        // The type is present but empty. Reading it must still remove blueprint 0x99, which the
        // block before put into the same type.
        xOut << 2u << 1 << kuLevels << "Levels" << 0;
        xOut << 1u << 0x33u << 1 << 10005u << 1u << 2u << 0.0f << 4.0f;
        EXPECT_TRUE(ReadSystem(Bytes_(xOut), false));
        EXPECT_EQ(0u, Tolva_Blueprint_System::GetNumBlueprintsInType(kuLevels)); // replaced whole
        EXPECT_EQ(Tolva_GraphStoreNode::DATA_TYPE_FLOAT, Tolva_Blueprint_System::GetGraphDataType(kuLevels, 0x33u));
        // The graph runs from 0 to 4 over positions 0 to 1, so 0.25 gives 0 + 0.25 * 4 = 1.
        EXPECT_FLOAT_EQ(1.0f, Tolva_Blueprint_System::GetCorrespondingValueFromGraph<float>(kuLevels, 0x33u, 0.25f));
        // kuItems exists but has no graph 0x33, and the caller gets 0 instead of a failure.
        EXPECT_EQ(0.0f, Tolva_Blueprint_System::GetCorrespondingValueFromGraph<float>(kuItems, 0x33u, 0.25f));
        // Asking for a float graph as colours gives null, so a graph is not handed out under a
        // type it does not have.
        EXPECT_EQ(nullptr, Tolva_Blueprint_System::GetGraph<Tolva_RGBA>(kuLevels, 0x33u));
        EXPECT_EQ(0u, Tolva_Blueprint_System::GetType(kuLevels)->GetBlueprints().GetBucketCount());
    }
    // v3: zero keys are empty slots without records; names only with the flag.
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        xOut << 3u << 1 << kuItems << "Items" << 4;
        // The 0 fills a slot alone, and the next word is already the next key. A reader expecting
        // a record after it would take 0x41 for a version.
        xOut << 0u << 0x41u;
        xOut << 12u << 0x41u << 0u << "A" << 0;
        xOut << 0u << 0x42u;
        xOut << 12u << 0x42u << 0u << "B" << 0;
        xOut << 0u;
        unsigned int uConsumed = 0;
        EXPECT_TRUE(ReadSystem(Bytes_(xOut), true, &uConsumed));
        EXPECT_EQ(xOut.GetPosition(), uConsumed);
        // Two of the four slots were empty. They do not count as blueprints, but the bucket count
        // still follows the stored 4.
        EXPECT_EQ(2u, Tolva_Blueprint_System::GetNumBlueprintsInType(kuItems));
        EXPECT_EQ(4u, Tolva_Blueprint_System::GetType(kuItems)->GetBlueprints().GetBucketCount());
    }
    // The four reads used only two type hashes, so replacing a type must not add another.
    EXPECT_EQ(2u, Tolva_Blueprint_System::GetNumTypes());
}

TEST_F(Tolva_Blueprint_SystemTest, ARereadTypeReplacesTheOldOne)
{
    for (int iRound = 0; iRound < 2; ++iRound)
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        // The second round is smaller on purpose: blueprints 11 and 12 must vanish instead of
        // surviving beside the new 10.
        int const iCount = iRound == 0 ? 3 : 1;
        xOut << 3u << 1 << kuItems << iCount;
        for (int i = 0; i < iCount; ++i)
        {
            xOut << static_cast<unsigned int>(10 + i);
            WriteBlueprint(xOut, static_cast<unsigned int>(10 + i), 0u, 1u, iRound);
        }
        xOut << 0u;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(ReadSystem(Bytes_(xOut), false));
        std::string const xOutput = testing::internal::GetCapturedStdout();
        // Compares two truth values, so the message must appear in the second round and be absent
        // in the first.
        EXPECT_EQ(iRound == 1, xOutput.find("read again") != std::string::npos);
    }
    EXPECT_EQ(1u, Tolva_Blueprint_System::GetNumBlueprintsInType(kuItems));
    EXPECT_EQ(1, Tolva_Blueprint_System::GetBlueprintByHashID(kuItems, 10)->GetParameterAsInt(1u, -1));
    EXPECT_EQ(nullptr, Tolva_Blueprint_System::GetBlueprintByHashID(kuItems, 11));
}

// Types go with the resource bank that was current when they were read: a
// level's types leave with the level's bank, so loading the level again
// starts from nothing (no "read again"), while the permanent bank's stay.
TEST_F(Tolva_Blueprint_SystemTest, TypesGoWithTheirResourceBankAndAReloadIsClean)
{
    constexpr unsigned int kuLevelBank = Tolva_GetHashID("Level");
    // Returns the captured output, so the checks inside are EXPECT_*: the ASSERT_* macros contain
    // a bare return, which a function with a result cannot use. The capture is closed before
    // returning because only one can be open at a time.
    auto ReadType = [](unsigned int uType, int iValue) {
        Tolva_Chunk_Memory_Stream xOut(64u);
        xOut << 3u << 1 << uType << 1 << 10u;
        WriteBlueprint(xOut, 10u, 0u, 1u, iValue);
        xOut << 0u;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(ReadSystem(Bytes_(xOut), false));
        return testing::internal::GetCapturedStdout();
    };
    Tolva_Resource_System::Initialise(); // the permanent bank is current
    // Has to come before the level bank is created, so that kuItems belongs to the permanent bank
    // and survives the loop.
    ReadType(kuItems, 1);
    for (int iLoad = 0; iLoad < 2; ++iLoad)
    {
        // The new bank becomes the current one, and the read on the next line is credited to it.
        ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(kuLevelBank, "Level", 2));
        // The values 20 and 21 tell the loads apart, so a blueprint left from the first load would
        // fail the check below.
        EXPECT_EQ(std::string::npos, ReadType(kuLevels, 20 + iLoad).find("read again")) << iLoad;
        ASSERT_NE(nullptr, Tolva_Blueprint_System::GetBlueprintByHashID(kuLevels, 10u));
        EXPECT_EQ(20 + iLoad, Tolva_Blueprint_System::GetBlueprintByHashID(kuLevels, 10u)->GetParameterAsInt(1u, -1));

        // Removing the bank must take kuLevels out of the system at once; null lookups afterwards
        // show that no entry for the old blueprints remains.
        EXPECT_TRUE(Tolva_Resource_System::DestroyResourceBank(kuLevelBank));
        EXPECT_FALSE(Tolva_Blueprint_System::TypeExists(kuLevels)) << iLoad;
        EXPECT_EQ(nullptr, Tolva_Blueprint_System::GetBlueprintByHashID(kuLevels, 10u));
        EXPECT_EQ(1, Tolva_Blueprint_System::GetBlueprintByHashID(kuItems, 10u)->GetParameterAsInt(1u, -1));
        EXPECT_EQ(1u, Tolva_Blueprint_System::GetNumTypes());
    }
    // A type read while no bank is current belongs to none and stays.
    Tolva_Resource_System::Shutdown();
    // Shutting down the resource system ends the permanent bank too, and kuItems goes with it.
    EXPECT_FALSE(Tolva_Blueprint_System::TypeExists(kuItems));
    ReadType(kuLevels, 5);
    // A full start and stop of the banks passes over a type that none of them owns.
    Tolva_Resource_System::Initialise();
    Tolva_Resource_System::Shutdown();
    EXPECT_TRUE(Tolva_Blueprint_System::TypeExists(kuLevels));
}

// Two banks add to one type: each bank's blueprints go with it, the others'
// stay findable (relinked: a parent that left is let go), a key the type
// holds keeps its first blueprint, a bank reading again replaces only its
// own share, and the type goes with its last bank, in either unload order.
TEST_F(Tolva_Blueprint_SystemTest, BanksSharingATypeKeepEachOthersBlueprints)
{
    constexpr unsigned int kuBanks[2] = {Tolva_GetHashID("Front"), Tolva_GetHashID("Game")};
    struct Entry
    {
        unsigned int uHash, uParent;
        int iValue;
    };
    auto ReadItems = [](std::vector<Entry> const& rxEntries) {
        Tolva_Chunk_Memory_Stream xOut(256u);
        xOut << 3u << 1 << kuItems << static_cast<int>(rxEntries.size());
        for (Entry const& rxEntry : rxEntries)
        {
            xOut << rxEntry.uHash;
            WriteBlueprint(xOut, rxEntry.uHash, rxEntry.uParent, 1u, rxEntry.iValue);
        }
        xOut << 0u;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(ReadSystem(Bytes_(xOut), false));
        return testing::internal::GetCapturedStdout();
    };
    // -2 means the blueprint is missing and -1 that it lacks the parameter, so the checks can tell
    // the two apart.
    auto Value = [](unsigned int uHash) {
        Tolva_Blueprint const* pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuItems, uHash);
        return pxBlueprint ? pxBlueprint->GetParameterAsInt(1u, -1) : -2;
    };
    // Round 0 unloads the front bank first, round 1 the game bank. Both rounds start from the same
    // two loads.
    for (unsigned int uFirstToGo = 0; uFirstToGo < 2; ++uFirstToGo)
    {
        SCOPED_TRACE(uFirstToGo);
        Tolva_Resource_System::Initialise();
        ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(kuBanks[0], "Front", 2));
        // Goes to the front bank, the current one. The game bank's read must wait for its own bank
        // to be created, or everything would land in a single share.
        ReadItems({{10u, 0u, 1}, {11u, 10u, 2}});
        ASSERT_TRUE(Tolva_Resource_System::CreateResourceBank(kuBanks[1], "Game", 2));
        // Blueprint 21 names parent 10 from the other bank, so a link may cross banks. The second
        // 10, with value 9, is turned away and the front bank's value 1 stays.
        std::string const xJoin = ReadItems({{20u, 0u, 3}, {21u, 10u, 4}, {10u, 0u, 9}});
        EXPECT_NE(std::string::npos, xJoin.find("from another bank")) << xJoin;
        EXPECT_EQ(std::string::npos, xJoin.find("read again")) << xJoin;
        // The game bank reads again: its own share is replaced, the front end's kept.
        EXPECT_NE(std::string::npos, ReadItems({{20u, 0u, 5}, {21u, 10u, 4}}).find("read again"));
        // 10 and 11 from the front bank plus 20 and 21 from the game bank. Value 5 for 20 shows
        // the second read took effect.
        EXPECT_EQ(4u, Tolva_Blueprint_System::GetNumBlueprintsInType(kuItems));
        EXPECT_EQ(1, Value(10u));
        EXPECT_EQ(5, Value(20u));
        EXPECT_TRUE(Tolva_Blueprint_System::GetBlueprintByHashID(kuItems, 21u)->IsChildOf(kuItems, 10u, true));

        EXPECT_TRUE(Tolva_Resource_System::DestroyResourceBank(kuBanks[uFirstToGo]));
        ASSERT_TRUE(Tolva_Blueprint_System::TypeExists(kuItems));
        std::set<unsigned int> xLeft;
        // Walks by index instead of by key, so a blueprint that should have left would show up
        // here even if nobody asks for its hash.
        for (unsigned int u = 0; u < Tolva_Blueprint_System::GetNumBlueprintsInType(kuItems); ++u)
            xLeft.insert(Tolva_Blueprint_System::GetBlueprintByIndex(kuItems, u)->GetHashID());
        EXPECT_EQ(uFirstToGo == 0 ? std::set<unsigned int>({20u, 21u}) : std::set<unsigned int>({10u, 11u}), xLeft);
        if (uFirstToGo == 0)
        {
            EXPECT_EQ(4, Value(21u));
            // Parent 10 left with the front bank. The link must be cut while 21 lives on, or it
            // would point at a blueprint that is gone.
            EXPECT_FALSE(Tolva_Blueprint_System::GetBlueprintByHashID(kuItems, 21u)->IsChildOf(kuItems, 10u, true));
        }
        EXPECT_EQ(uFirstToGo == 0 ? -2 : 2, Value(11u));

        // The last owner leaves, so the type itself must go, whichever bank that is.
        EXPECT_TRUE(Tolva_Resource_System::DestroyResourceBank(kuBanks[1 - uFirstToGo]));
        EXPECT_FALSE(Tolva_Blueprint_System::TypeExists(kuItems));
        Tolva_Resource_System::Shutdown();
    }
}

TEST_F(Tolva_Blueprint_SystemTest, ParentsLinkWithinATypeAndCyclesAreBroken)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    // 1 <- 2 (fine); 3 <-> 4 (a cycle); 5 is its own parent; 6 names a missing parent.
    unsigned int const auParents[][2] = {{1, 0}, {2, 1}, {3, 4}, {4, 3}, {5, 5}, {6, 77}};
    xOut << 3u << 1 << kuItems << 6;
    for (auto const& auPair : auParents)
    {
        xOut << auPair[0];
        WriteBlueprint(xOut, auPair[0], auPair[1], 0x60u, static_cast<int>(auPair[0]));
    }
    xOut << 0u;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ReadSystem(Bytes_(xOut), false));
    std::string const xOutput = testing::internal::GetCapturedStdout();
    // Refused links are reported, but the read as a whole still succeeds.
    EXPECT_NE(std::string::npos, xOutput.find("would close a cycle"));

    auto Get = [](unsigned int u) { return Tolva_Blueprint_System::GetBlueprintByHashID(kuItems, u); };
    EXPECT_EQ(Get(1), Get(2)->GetParent());
    // A blueprint naming itself is the shortest cycle; its link stays null.
    EXPECT_EQ(nullptr, Get(5)->GetParent());
    // Exactly one link of the pair 3/4 was refused, so every chain ends.
    EXPECT_TRUE((Get(3)->GetParent() == nullptr) != (Get(4)->GetParent() == nullptr));
    for (unsigned int u = 1; u <= 6; ++u)
    {
        EXPECT_EQ(static_cast<int>(u), Get(u)->GetParameterAsInt(0x60u, -1));
        Tolva_Value xValue;
        // No blueprint holds 0x61, so a search that climbs the parents has to reach the end of the
        // chain. With the 3/4 cycle intact it would never return.
        EXPECT_FALSE(Get(u)->GetParameterValueByHashID(0x61u, xValue));
        EXPECT_GE(Get(u)->GetNumParameters(true), 1);
    }
    // A missing parent: no link, no root, nobody's child.
    EXPECT_EQ(nullptr, Get(6)->GetParent());
    EXPECT_FALSE(Get(6)->IsChildOf(kuItems, 77, true));
    // Only blueprint 1 counts, although 5 and 6 have no parent link either. A root is one whose
    // stored parent is 0, not one whose link is null.
    EXPECT_EQ(1u, Tolva_Blueprint_System::GetNumRootBlueprintsInType(kuItems));
    EXPECT_EQ(1u, Tolva_Blueprint_System::GetNumChildBlueprints(kuItems, 1, false));
}

TEST_F(Tolva_Blueprint_SystemTest, DamagedRecordsStopReadingAndKeepWhatCameBefore)
{
    // A repeated key ends the read; the blueprint before it stays, linked.
    {
        Tolva_Chunk_Memory_Stream xOut(64u);
        // Announces two types with three blueprints in the first, but the stream ends after the
        // second blueprint, whose key is already taken.
        xOut << 3u << 2 << kuItems << 3;
        xOut << 1u;
        WriteBlueprint(xOut, 1u, 0u, 1u, 1);
        xOut << 1u;
        WriteBlueprint(xOut, 1u, 0u, 1u, 2);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(ReadSystem(Bytes_(xOut), false));
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("twice"));
        // The first blueprint keeps value 1, so the repeated one with value 2 did not overwrite
        // it.
        EXPECT_EQ(1, Tolva_Blueprint_System::GetBlueprintByHashID(kuItems, 1)->GetParameterAsInt(1u, -1));
        EXPECT_EQ(1u, Tolva_Blueprint_System::GetNumTypes());
    }
    // Newer versions are refused.
    testing::internal::CaptureStdout();
    // Eight bytes, lowest byte first: version 4, one past the newest read here, and a count of 1.
    EXPECT_FALSE(ReadSystem(Bytes{4, 0, 0, 0, 1, 0, 0, 0}, false));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("newer"));

    // Cut anywhere: never a crash, and whatever arrived is linked and usable.
    Tolva_Chunk_Memory_Stream xOut(64u);
    xOut << 3u << 1 << kuLevels << 3;
    for (unsigned int u = 1; u <= 3; ++u)
    {
        xOut << u;
        // Each blueprint names the one before it as parent: 1 has none, 2 names 1 and 3 names 2. A
        // parent therefore arrives ahead of its child, and a cut cannot leave a child without it.
        WriteBlueprint(xOut, u, u - 1, 1u, static_cast<int>(u));
    }
    xOut << 1u << 0x33u << 1 << 10005u << 1u << 1u << 2.0f;
    Bytes const xFull = Bytes_(xOut);
    testing::internal::CaptureStdout();
    // The stream has 176 bytes: 16 up to the blueprint count, 44 for each of the three blueprints
    // and 28 for the graph store. A cut at 60, for example, contains blueprint 1 whole.
    for (size_t uLength = 0; uLength < xFull.size(); ++uLength)
    {
        EXPECT_FALSE(ReadSystem(Bytes(xFull.begin(), xFull.begin() + static_cast<long>(uLength)), false)) << uLength;
        for (unsigned int u = 1; u <= 3; ++u)
            if (Tolva_Blueprint const* pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(kuLevels, u))
            {
                // The system is not reset between cuts, so a blueprint found here may come from an
                // earlier round. Value and parent must be right in either case.
                EXPECT_EQ(static_cast<int>(u), pxBlueprint->GetParameterAsInt(1u, -1));
                EXPECT_EQ(u > 1, pxBlueprint->GetParent() != nullptr);
            }
    }
    // Ends the capture and drops the many expected messages.
    testing::internal::GetCapturedStdout();
    // The whole stream still reads after all the failed attempts, so they left nothing behind that
    // blocks the type.
    EXPECT_TRUE(ReadSystem(xFull, false));
    EXPECT_EQ(3u, Tolva_Blueprint_System::GetNumBlueprintsInType(kuLevels));
}

TEST_F(Tolva_Blueprint_SystemTest, ChunksRoundTripThroughTheHandler)
{
    // Build two types in code, write them as one chunk, start again, read it back.
    for (unsigned int uType : {kuItems, kuLevels})
    {
        Tolva_BlueprintType* pxType = Tolva_Blueprint_System::CreateType(uType);
        // Buckets are allocated before the first Insert; four are enough for the three blueprints.
        pxType->GetBlueprints().AllocateBuckets(4);
        for (unsigned int u = 1; u <= 3; ++u)
        {
            Tolva_Blueprint* pxBlueprint = new Tolva_Blueprint();
            pxBlueprint->SetHashIDs(u, u == 1 ? 0 : 1);
            Tolva_Value xValue;
            // The two types get different fractions, so mixed-up types would show. Halves and
            // quarters are exact in binary, which allows the exact comparison after reading.
            xValue.SetValue(static_cast<float>(u) + (uType == kuItems ? 0.5f : 0.25f));
            pxBlueprint->AddParameter(Tolva_GetHashID("Weight"), xValue);
            // The blueprint is handed to the type and not deleted here; the same goes for the
            // graph below.
            pxType->GetBlueprints().Insert(u, pxBlueprint);
        }
        Tolva_GraphStoreNode_Graph<Tolva_Vector_2>* pxGraph = new Tolva_GraphStoreNode_Graph<Tolva_Vector_2>();
        pxGraph->GetGraph().Initialise(4, Tolva_Vector_2(0, 0), Tolva_Vector_2(2, 4), 0.0f, 1.0f);
        pxType->GetGraphStore().AddNode(0x77u, pxGraph);
        // Called once all three are inserted, because 2 and 3 refer to their parent by hash and it
        // has to be findable.
        Tolva_Blueprint_System::EstablishAllLinkage(uType);
    }
    Tolva_Chunk_Memory_Stream xOut(256u);
    Tolva_Chunk_Blueprints::Create(xOut);
    // A well-formed chunk with the right ID but version 1, placed second to show that a refused
    // chunk does not spoil the one before it.
    xOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Blueprints::kuChunkID), 1, 0); // a version not read
    xOut << 3u << 0;
    xOut.WriteChunk_End();
    // A zero where the next chunk ID would be ends the reading loop.
    xOut << 0u;
    // Empties the system after writing, so everything checked later can only come from the chunk.
    Tolva_Blueprint_System::Reset();
    EXPECT_EQ(0u, Tolva_Blueprint_System::GetNumTypes());

    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_Chunk_Header xHeader;
    std::vector<bool> abResults;
    testing::internal::CaptureStdout();
    while (xIn.ReadChunk_GetNextID(xHeader))
    {
        ASSERT_TRUE(xIn.ReadChunk_GetNextHeader(xHeader, 16));
        abResults.push_back(Tolva_Chunk_Blueprints::Process(xHeader, xIn));
        // The handle must be back at -1 after every Process call, including the one that refuses
        // its chunk.
        EXPECT_EQ(-1, Tolva_Chunk_Blueprints::s_iCurrentFileHandle);
        // Receives the result of Process and has to succeed for the refused chunk as well.
        ASSERT_TRUE(xIn.ReadChunk_End(abResults.back()));
    }
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("version 1 is not read"));
    EXPECT_EQ((std::vector<bool>{true, false}), abResults);

    EXPECT_EQ(2u, Tolva_Blueprint_System::GetNumTypes());
    for (unsigned int uType : {kuItems, kuLevels})
    {
        Tolva_Blueprint const* pxChild = Tolva_Blueprint_System::GetBlueprintByHashID(uType, 3);
        ASSERT_NE(nullptr, pxChild);
        EXPECT_EQ(Tolva_Blueprint_System::GetBlueprintByHashID(uType, 1), pxChild->GetParent());
        EXPECT_EQ(3.0f + (uType == kuItems ? 0.5f : 0.25f), pxChild->GetParameterAsFloat(Tolva_GetHashID("Weight"), 0));
        // The middle of the graph from (0, 0) to (2, 4) is (1, 2).
        EXPECT_EQ(Tolva_Vector_2(1, 2),
                  Tolva_Blueprint_System::GetCorrespondingValueFromGraph<Tolva_Vector_2>(uType, 0x77u, 0.5f));
    }

    // Written again, the chunk is the same bytes.
    Tolva_Chunk_Memory_Stream xAgain(256u);
    Tolva_Chunk_Blueprints::Create(xAgain);
    // Compares only as many bytes as xAgain holds, since xOut continues with the version 1 chunk
    // and the closing zero.
    EXPECT_EQ(Bytes(xOut.GetBuffer(), xOut.GetBuffer() + xAgain.GetPosition()), Bytes_(xAgain));
}

TEST_F(Tolva_Blueprint_SystemTest, ACountBeyondTheChunkIsRefused)
{
    // Inside a chunk the reader knows where the chunk ends: a damaged count
    // cannot make it read into the next chunk.
    Tolva_Chunk_Memory_Stream xOut(64u);
    xOut.WriteChunk_Start(static_cast<int>(Tolva_Chunk_Blueprints::kuChunkID), 0, 0);
    // Announces 0x40000000 blueprints and then stores none, so the count alone has to give the
    // damage away.
    xOut << 3u << 1 << kuItems << 0x40000000;
    xOut.WriteChunk_End();
    xOut.WriteChunk_Start(static_cast<int>(Tolva_ChunkID("NEXT")), 0, 0);
    // These words could pass for keys and record fields. Without the chunk's end as a bound, the
    // reader could go on into them.
    xOut << 1u << 2u << 3u << 4u;
    xOut.WriteChunk_End();
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    Tolva_Chunk_Header xHeader;
    ASSERT_TRUE(xIn.ReadChunk_GetNextID(xHeader));
    ASSERT_TRUE(xIn.ReadChunk_GetNextHeader(xHeader, 16));
    testing::internal::CaptureStdout();
    EXPECT_FALSE(Tolva_Chunk_Blueprints::Process(xHeader, xIn));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("more than its record holds"));
    // Closing the refused chunk works and leaves the stream at the next one, whose ID is then read
    // intact.
    EXPECT_TRUE(xIn.ReadChunk_End(false));
    ASSERT_TRUE(xIn.ReadChunk_GetNextID(xHeader));
    EXPECT_EQ(Tolva_ChunkID("NEXT"), xHeader.m_uID);
}

}  // namespace tolva_blueprint_system_test
