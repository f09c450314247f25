/*
 * Tests the container events: conditions that watch the states of a container tree or a finished
 * mesh animation, and actions that damage, heal, send messages or play effects. An event object
 * makes a cache from a collection of contexts, and the cache is then evaluated or executed against
 * contexts that say which half is running and on which instance. Server actions end in the hooks
 * of Tolva_ContainerServerSeam, which the fixture replaces before each test with fakes that append
 * to g_xServer, so the tests read back what was asked for instead of running a server. Other tests
 * write records to memory streams and read them back to check versions, defaults and lengths.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ContainerEvents.h"

#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ServerContainerTestSupport.h"
#include "Tests/Tolva/Independent/Entity/PFX/Tolva_PFX_EffectTestHost.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Events/Tolva_EventContextCollection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerEventContexts.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerServerSeam.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace tolva_container_events_test
{
namespace S = tolva_container_test_support;
namespace CK = Tolva_ContainerClass;
using Flags = Tolva_EventContextCollection;

// The two state names used throughout. They need only differ from each other and from 0, which in
// the last-state lists means that no state has been seen yet.
constexpr unsigned int kuLit = Tolva_GetHashID("lit");
constexpr unsigned int kuDark = Tolva_GetHashID("dark");

// Reads one object of the factory's base from a memory stream of words.
template <class T>
std::unique_ptr<T> ReadBare(std::vector<unsigned char> const& rxBytes, bool& rbRead)
{
    std::unique_ptr<T> pxObject = std::make_unique<T>();
    // The stream takes a non-const pointer, hence the cast; the bytes are only read here. A
    // temporary vector passed by the caller lives until the whole call ends, which is long enough
    // because the stream does not outlast this function.
    Tolva_Chunk_Memory_Stream xIn(const_cast<unsigned char*>(rxBytes.data()), static_cast<unsigned int>(rxBytes.size()));
    // The object is returned even when the read fails, so a test can check that a refused or short
    // record left the defaults in place. Callers have to look at rbRead to tell the two apart.
    rbRead = pxObject->ReadFromChunkStream(xIn);
    return pxObject;
}

// Runs the writer against a fresh stream and returns just what it wrote: the final position is the
// length, not the 128 given to the constructor. The bytes are copied out because xOut is gone once
// the function returns.
std::vector<unsigned char> Bytes(std::function<void(Tolva_Chunk_Stream&)> const& rxWrite)
{
    Tolva_Chunk_Memory_Stream xOut(128u);
    rxWrite(xOut);
    unsigned char const* pucData = static_cast<unsigned char const*>(xOut.GetBuffer());
    return std::vector<unsigned char>(pucData, pucData + xOut.GetPosition());
}

// What the server half was asked to do.
struct ServerRecord
{
    // One entry per hook call, in the order the calls came, so tests can check order and count as
    // well as values.
    struct Call
    {
        char cKind;
        unsigned int uUniqueID;
        // The meaning depends on cKind: the damage for 'd', the two restore options packed
        // together for 'r', the number of inputs for 'o' and the event index for 'm'.
        float fValue;
    };
    std::vector<Call> m_xCalls;
};
// Global because the fakes are lambdas without captures and so have no other way to reach the
// record. SetUp has to empty it, or calls from one test would show up in the next.
ServerRecord g_xServer;

Tolva_ServerEntity_Container* FakeEntity()
{
    // The address serves only as a non-null token. No Tolva_ServerEntity_Container exists behind
    // it, so a fake must not dereference its entity argument; the ones below leave it unnamed.
    return reinterpret_cast<Tolva_ServerEntity_Container*>(&g_xServer);
}

void InstallServerFakes()
{
    Tolva_ContainerServerSeam& rxSeam = Tolva_ContainerServerSeam::Get();
    rxSeam.m_pfnApplyDamage = [](Tolva_ServerEntity_Container*, float fDamage, Tolva_Vector_3 const&, unsigned int uID, bool) {
        g_xServer.m_xCalls.push_back({'d', uID, fDamage});
    };
    rxSeam.m_pfnRestoreHealth = [](Tolva_ServerEntity_Container*, unsigned int uID, bool b1, bool b2) {
        // Packs both options into one number: 0 for neither, 1 for the first alone, 2 for the
        // second alone and 3 for both.
        g_xServer.m_xCalls.push_back({'r', uID, (b1 ? 1.0f : 0.0f) + (b2 ? 2.0f : 0.0f)});
    };
    rxSeam.m_pfnOverrideInputState = [](Tolva_ServerEntity_Container*, unsigned int uID, Tolva_Container_InputState const& rxState, bool) {
        g_xServer.m_xCalls.push_back({'o', uID, static_cast<float>(rxState.GetCount())});
    };
    rxSeam.m_pfnSendMessagesForEvent = [](Tolva_ServerEntity_Container*, int iIndex) {
        // This hook is given no unique id, so 0 is stored as a filler and should not be read as
        // the id of the root.
        g_xServer.m_xCalls.push_back({'m', 0u, static_cast<float>(iIndex)});
    };
}

// Server contexts handling the events of the collection with the unique id.
std::unique_ptr<Tolva_EventContextCollection> ServerContexts(Tolva_ServerContainerInstance_Collection* pxRoot, unsigned int uUniqueID)
{
    auto pxContexts = std::make_unique<Tolva_EventContextCollection>();
    // The half has to be flagged as well as the contexts added, because the flags decide which
    // caches a collection may make.
    pxContexts->SetFlags(Flags::kucFlagServerHalf);
    pxContexts->Add(new Tolva_EventContext_ServerEntityContainer(FakeEntity()));
    pxContexts->Add(new Tolva_EventContext_ServerContainerInstance_Collection(pxRoot));
    // The id picks the instance the event belongs to: 0 is the root, and other values name an
    // instance below it.
    pxContexts->Add(new Tolva_EventContext_ContainerInstance_UniqueID(uUniqueID));
    return pxContexts;
}

// Builds on the tree fixture, which supplies the container definitions, and adds the recording
// server hooks.
class ContainerEventsTest : public S::TreeFixture
{
protected:
    void SetUp() override
    {
        S::TreeFixture::SetUp();
        g_xServer = ServerRecord();
        // Reset before installing, so that the reset cannot undo the fakes and a hook that is not
        // faked does not carry over from an earlier user of the seam.
        Tolva_ContainerServerSeam::Test_Reset();
        InstallServerFakes();
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp. Without this the fakes would stay in the shared
        // seam and later tests elsewhere would write to g_xServer.
        Tolva_ContainerServerSeam::Test_Reset();
        S::TreeFixture::TearDown();
    }
};

TEST_F(ContainerEventsTest, EveryClassAndCacheIsRegisteredUnderItsHash)
{
    struct Row
    {
        unsigned int uClass, uCache;
        bool bCondition;
    };
    // The hashes are written out as numbers rather than taken from the classes, so a class or
    // cache whose hash changes fails here. bCondition selects the factory, since conditions and
    // actions are registered separately.
    Row const axRows[] = {
        {0x54D9BA0Cu, 0x12F250B6u, true},  {0x8CD41EB6u, 0xBEC738CCu, true},  {0xC0E2404Cu, 0x0032AD21u, true},
        {0x4E114120u, 0x7A1C6B22u, true},  {0x6DABF855u, 0xF1F41E4Du, false}, {0xA3353973u, 0x58D1EE23u, false},
        {0x2DBEE9E7u, 0x2A8850FCu, false}, {0xFFA9F5BEu, 0xBE0AE8C4u, false}, {0xCA7B34BCu, 0xF0627006u, false},
        {0x89F594DAu, 0x50DF5228u, false}, {0xFFA17B27u, 0xC1DF2B3Bu, false}, {0x621B621Au, 0x3E541CE8u, false},
    };
    Tolva_EventContextCollection xBoth;
    // Some actions run on one half only. With both flags set, a single collection serves
    // server-only and client-only classes alike.
    xBoth.SetFlags(Flags::kucFlagServerHalf | Flags::kucFlagClientHalf);
    for (Row const& rxRow : axRows)
    {
        SCOPED_TRACE(rxRow.uClass);
        if (rxRow.bCondition)
        {
            Tolva_EventCondition* pxObject = nullptr;
            ASSERT_TRUE(Tolva_EventCondition::GetClassFactory().Create(rxRow.uClass, pxObject));
            // The factory hands back a raw pointer that the caller must delete. The assertion
            // before it leaves the test when creation fails, so the pointer is not used in that
            // case.
            std::unique_ptr<Tolva_EventCondition> pxOwned(pxObject);
            EXPECT_EQ(pxObject->GetClassHash(), rxRow.uClass);
            // An object must not answer to the hash of its cache, or the two kinds could be
            // mistaken for each other in a lookup by hash.
            EXPECT_FALSE(pxObject->MatchClassHash(rxRow.uCache));
            std::unique_ptr<Tolva_EventCondition::Cache> pxCache(pxObject->CreateCache(xBoth));
            EXPECT_EQ(pxCache->GetClassHash(), rxRow.uCache);
            std::unique_ptr<Tolva_EventCondition::Cache> pxCopy(pxCache->Duplicate());
            ASSERT_NE(pxCopy, nullptr);
            EXPECT_EQ(pxCopy->GetClassHash(), rxRow.uCache);
        }
        else
        {
            Tolva_EventAction* pxObject = nullptr;
            ASSERT_TRUE(Tolva_EventAction::GetClassFactory().Create(rxRow.uClass, pxObject));
            std::unique_ptr<Tolva_EventAction> pxOwned(pxObject);
            EXPECT_EQ(pxObject->GetClassHash(), rxRow.uClass);
            std::unique_ptr<Tolva_EventAction::Cache> pxCache(pxObject->CreateCache(xBoth));
            EXPECT_EQ(pxCache->GetClassHash(), rxRow.uCache);
            std::unique_ptr<Tolva_EventAction::Cache> pxCopy(pxCache->Duplicate());
            ASSERT_NE(pxCopy, nullptr);
        }
    }
}

TEST_F(ContainerEventsTest, CachesAreMadeOnlyOnTheHalvesTheyRunOn)
{
    // xNeither keeps its flags unset, to show that even a condition allowed on both halves needs
    // at least one of them.
    Tolva_EventContextCollection xServer, xClient, xNeither;
    xServer.SetFlags(Flags::kucFlagServerHalf);
    xClient.SetFlags(Flags::kucFlagClientHalf);
    Tolva_EventCondition_ContainerCollectionStateChangedTo const xState;
    Tolva_EventAction_ContainerCollectionApplyDamageTo const xDamage;
    Tolva_EventAction_ContainerAttachmentPlayOneshotPFX const xEffect;
    EXPECT_TRUE(xState.CanCreateCache(xServer));
    EXPECT_TRUE(xState.CanCreateCache(xClient));
    EXPECT_FALSE(xState.CanCreateCache(xNeither));
    EXPECT_TRUE(xDamage.CanCreateCache(xServer));
    EXPECT_FALSE(xDamage.CanCreateCache(xClient));
    EXPECT_FALSE(xEffect.CanCreateCache(xServer));
    EXPECT_TRUE(xEffect.CanCreateCache(xClient));
}

TEST_F(ContainerEventsTest, EachHalfOfATreeCachesTheEventsThatRunOnIt)
{
    // A server-only damage action and a client-only effect action.
    Tolva_Container_Collection* const pxRoot = AddCollection(1u, {});
    pxRoot->GetEvents().resize(2);
    // The event is handed the new action and the test keeps no pointer to it. The events are
    // filled in before either tree is built, because the instances make their caches from this
    // definition.
    pxRoot->GetEvents()[0].SetAction(new Tolva_EventAction_ContainerCollectionApplyDamageTo);
    pxRoot->GetEvents()[1].SetAction(new Tolva_EventAction_ContainerAttachmentPlayOneshotPFX);
    tolva_server_container_test_support::ServerTree xTree(1u);
    ASSERT_NE(xTree.Root(), nullptr);
    // Two events but one cache: the effect action cannot make one on the server, so the event
    // caches of an instance need not match the events of its definition in number.
    EXPECT_EQ(xTree.Root()->GetNumEventCaches(), 1u);
    Tolva_ClientContainerInstance_Collection* const pxClient = Build();
    ASSERT_NE(pxClient, nullptr);
    EXPECT_TRUE(pxClient->HasEventCaches());
}

TEST_F(ContainerEventsTest, RecordsReadTheirVersionsAndWriteTheNewest)
{
    bool bRead = false;
    // The parent condition's state hash is its first word, the others' the second.
    auto pxParent = ReadBare<Tolva_EventCondition_ContainerCollectionParentStateChangedTo>(
        Bytes([](Tolva_Chunk_Stream& rxS) { rxS << 1u << kuLit << kuDark; }), bRead);
    EXPECT_TRUE(bRead);
    EXPECT_EQ(pxParent->GetStateHash(), kuLit);
    auto pxSelf = ReadBare<Tolva_EventCondition_ContainerCollectionStateChangedTo>(
        Bytes([](Tolva_Chunk_Stream& rxS) { rxS << 1u << kuLit << kuDark; }), bRead);
    EXPECT_EQ(pxSelf->GetStateHash(), kuDark);
    // Another version reads nothing more.
    auto pxOther = ReadBare<Tolva_EventCondition_ContainerCollectionStateChangedTo>(
        Bytes([](Tolva_Chunk_Stream& rxS) { rxS << 2u << kuLit << kuDark; }), bRead);
    EXPECT_FALSE(bRead);
    // Still the default 0 and not kuDark, so the words after an unknown version were not taken
    // over.
    EXPECT_EQ(pxOther->GetStateHash(), 0u);

    // A version-1 child damage record lists its one hash; the writer writes
    // version 2, which reads back the same.
    auto pxChild = ReadBare<Tolva_EventAction_ContainerCollectionApplyDamageToChild>(
        Bytes([](Tolva_Chunk_Stream& rxS) { rxS << 1u << 77u << 10.0f << 20.0f; }), bRead);
    ASSERT_TRUE(bRead);
    EXPECT_EQ(pxChild->m_xChildHashes, std::vector<unsigned int>{77u});
    std::vector<unsigned char> const xWritten = Bytes([&](Tolva_Chunk_Stream& rxS) { pxChild->WriteToChunkStream(rxS); });
    // 24 bytes, where the version 1 input held four words. Reading an old record and writing it
    // again therefore changes its length, and sizes must not be carried over from the old data.
    EXPECT_EQ(xWritten.size(), 4u + 8u + 4u + 8u);
    auto pxAgain = ReadBare<Tolva_EventAction_ContainerCollectionApplyDamageToChild>(xWritten, bRead);
    ASSERT_TRUE(bRead);
    EXPECT_EQ(pxAgain->m_xChildHashes, std::vector<unsigned int>{77u});
    EXPECT_EQ(pxAgain->m_xDamage.m_fMaximum, 20.0f);

    // Input-state changes: version 1 always overrides, version 2 says so.
    auto pxChange = ReadBare<Tolva_EventAction_ContainerCollectionChangeInputState>(
        Bytes([](Tolva_Chunk_Stream& rxS) {
            Tolva_Container_InputState xState;
            xState.SetHash(0, kuLit);
            rxS << 2u;
            xState.WriteToChunkStream(rxS);
            // The override flag follows the input state as a whole word, and 0 turns it off.
            rxS << 0u;
        }),
        bRead);
    ASSERT_TRUE(bRead);
    EXPECT_FALSE(pxChange->m_bOverride);
    EXPECT_EQ(pxChange->m_xInputState.GetHash(0), kuLit);

    // A record cut short keeps the defaults.
    auto pxCut = ReadBare<Tolva_EventAction_ContainerCollectionApplyDamageTo>(
        Bytes([](Tolva_Chunk_Stream& rxS) { rxS << 1u << 5u << 1.0f; }), bRead);
    EXPECT_FALSE(bRead);
    // The stream did hold 1.0f, yet the minimum is still its default of 50: a failed read must not
    // leave a half-filled damage range behind.
    EXPECT_EQ(pxCut->m_xDamage.m_fMinimum, 50.0f);
}

TEST_F(ContainerEventsTest, EveryDefaultObjectRoundTrips)
{
    // These hashes repeat those of the registration table, so a new class has to be added in both
    // places to be covered. The object reads back into itself, so the test proves success and
    // length, not that the values survive.
    for (unsigned int const uHash : {0x54D9BA0Cu, 0x8CD41EB6u, 0xC0E2404Cu, 0x4E114120u})
    {
        Tolva_EventCondition* pxObject = nullptr;
        ASSERT_TRUE(Tolva_EventCondition::GetClassFactory().Create(uHash, pxObject));
        std::unique_ptr<Tolva_EventCondition> pxOwned(pxObject);
        std::vector<unsigned char> const xBytes = Bytes([&](Tolva_Chunk_Stream& rxS) { pxObject->WriteToChunkStream(rxS); });
        Tolva_Chunk_Memory_Stream xIn(const_cast<unsigned char*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        EXPECT_TRUE(pxObject->ReadFromChunkStream(xIn)) << uHash;
        // The reader has to stop exactly where the writer did. If it took a word too few or too
        // many, whatever follows the record in a longer stream would be read from the wrong place.
        EXPECT_EQ(xIn.GetPosition(), xBytes.size());
    }
    for (unsigned int const uHash : {0x6DABF855u, 0xA3353973u, 0x2DBEE9E7u, 0xFFA9F5BEu, 0xCA7B34BCu, 0x89F594DAu, 0xFFA17B27u, 0x621B621Au})
    {
        Tolva_EventAction* pxObject = nullptr;
        ASSERT_TRUE(Tolva_EventAction::GetClassFactory().Create(uHash, pxObject));
        std::unique_ptr<Tolva_EventAction> pxOwned(pxObject);
        std::vector<unsigned char> const xBytes = Bytes([&](Tolva_Chunk_Stream& rxS) { pxObject->WriteToChunkStream(rxS); });
        Tolva_Chunk_Memory_Stream xIn(const_cast<unsigned char*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        EXPECT_TRUE(pxObject->ReadFromChunkStream(xIn)) << uHash;
        EXPECT_EQ(xIn.GetPosition(), xBytes.size());
    }
}

// CompareStates compares each input with the state last seen for it, records what it finds and
// stops at the first input that has newly reached the target. It works on differences between
// calls, so a state that is left and regained between two calls goes unnoticed.
TEST_F(ContainerEventsTest, StateTestMeetsTheFirstChangeToTheTarget)
{
    using H = Tolva_ContainerEvent_Helper;
    struct Row
    {
        char const* pszCase;
        std::vector<unsigned int> xLast, xCurrent;
        bool bMet;
        std::vector<unsigned int> xLastAfter;
    };
    // Rows four and five are two successive calls. With both inputs lit and last states {0, 0},
    // the first call is met at input 0 and leaves {lit, 0}; the second finds input 0 unchanged, is
    // met at input 1 and leaves {lit, lit}. Inputs that arrive together are thus reported one call
    // at a time.
    Row const axRows[] = {
        {"already in the target at resolution", {0u}, {kuLit}, true, {kuLit}},
        {"unchanged target is not met again", {kuLit}, {kuLit}, false, {kuLit}},
        {"another state is recorded, not met", {kuLit}, {kuDark}, false, {kuDark}},
        {"two inputs: stops at the first", {0u, 0u}, {kuLit, kuLit}, true, {kuLit, 0u}},
        {"two inputs: the second next time", {kuLit, 0u}, {kuLit, kuLit}, true, {kuLit, kuLit}},
        {"more inputs than last states grow", {kuDark}, {kuDark, kuLit}, true, {kuDark, kuLit}},
        {"empty last states (unresolved) grow", {}, {kuDark, kuDark}, false, {kuDark, kuDark}},
    };
    for (Row const& rxRow : axRows)
    {
        SCOPED_TRACE(rxRow.pszCase);
        // The comparison updates its third argument, so it works on a copy of the constant row.
        std::vector<unsigned int> xLast = rxRow.xLast;
        EXPECT_EQ(H::CompareStates(rxRow.xCurrent, kuLit, xLast), rxRow.bMet);
        EXPECT_EQ(xLast, rxRow.xLastAfter);
    }
}

TEST_F(ContainerEventsTest, ClientStateConditionsWatchTheirCollection)
{
    // Root 1 with child collection 3; root states "lit" and "dark".
    Tolva_Container_Collection* const pxRoot = AddCollection(1u, {3u});
    AddState(*pxRoot, kuLit, {3u});
    AddState(*pxRoot, kuDark, {});
    AddCollection(3u, {});
    Tolva_ClientEntity_Container xEntity(2000u);
    xEntity.SetContainerHash(1u);
    ASSERT_TRUE(xEntity.SetInputState(State(kuLit), 0.0f));
    xEntity.InitialiseEventContext();
    Tolva_EventContextCollection& rxContexts = xEntity.GetEventContexts();
    // The entity sets up its own contexts and marks them as client half only, so caches for
    // server-only actions are not available from them.
    EXPECT_EQ(rxContexts.GetFlags(), Flags::kucFlagClientHalf);

    Tolva_EventCondition_ContainerCollectionStateChangedTo xSelf;
    // For this condition the target state is the second word, as the record test shows; the child
    // condition below takes the child's hash from the first.
    xSelf.m_uSecondWord = kuLit;
    std::unique_ptr<Tolva_EventCondition::Cache> pxSelf(xSelf.CreateCache(rxContexts));
    EXPECT_TRUE(pxSelf->IsConditionMet(rxContexts)); // already lit
    EXPECT_FALSE(pxSelf->IsConditionMet(rxContexts));
    ASSERT_TRUE(xEntity.SetInputState(State(kuDark), 1.0f));
    // This call matters beyond its answer: it records dark as the last state. Without it the last
    // state would still be lit, and the return to lit below would not count as a change.
    EXPECT_FALSE(pxSelf->IsConditionMet(rxContexts));
    ASSERT_TRUE(xEntity.SetInputState(State(kuLit), 2.0f));
    EXPECT_TRUE(pxSelf->IsConditionMet(rxContexts));
    // The state conditions share the cache type of their common base, which is why the unchecked
    // cast is valid for each of them. The root has id 0.
    EXPECT_EQ(static_cast<Tolva_EventCondition_ContainerState::Cache const&>(*pxSelf).GetUniqueID(), 0u);

    // The child condition finds collection 3 under the root; a hash naming
    // nothing stays unresolved and unmet.
    Tolva_EventCondition_ContainerCollectionChildStateChangedTo xChild;
    xChild.m_uFirstWord = 3u;
    xChild.m_uSecondWord = Tolva_ContainerStateHash::kuOn;
    std::unique_ptr<Tolva_EventCondition::Cache> pxChild(xChild.CreateCache(rxContexts));
    // Met because the root is lit again and that state lists collection 3. The dark state lists no
    // children, so this part relies on the last SetInputState above.
    EXPECT_TRUE(pxChild->IsConditionMet(rxContexts));
    EXPECT_EQ(static_cast<Tolva_EventCondition_ContainerState::Cache const&>(*pxChild).GetUniqueID(), 0x01u);
    xChild.m_uFirstWord = 99u;
    std::unique_ptr<Tolva_EventCondition::Cache> pxMissing(xChild.CreateCache(rxContexts));
    EXPECT_FALSE(pxMissing->IsConditionMet(rxContexts));
    // An unresolved cache needs a value of its own, since 0 is already the id of the root.
    EXPECT_EQ(static_cast<Tolva_EventCondition_ContainerState::Cache const&>(*pxMissing).GetUniqueID(), Tolva_ContainerUID::kuNone);

    // A cache copy keeps what it resolved.
    std::unique_ptr<Tolva_EventCondition::Cache> pxCopy(pxSelf->Duplicate());
    EXPECT_EQ(static_cast<Tolva_EventCondition_ContainerState::Cache const&>(*pxCopy).GetLastStates(), std::vector<unsigned int>{kuLit});
}

TEST_F(ContainerEventsTest, ServerStateConditionsGrowPastTheInputsSeenAtResolution)
{
    // Root 1 (one input at first) holding collection 11 and mesh 12.
    Tolva_Container_Collection* const pxRoot = AddCollection(1u, {11u, 12u});
    AddState(*pxRoot, kuLit, {11u, 12u});
    AddState(*pxRoot, kuDark, {11u, 12u});
    AddCollection(11u, {});
    AddMesh(12u);
    tolva_server_container_test_support::ServerTree xTree(1u);
    ASSERT_NE(xTree.Root(), nullptr);
    // The collection is dark before the cache is first evaluated, so that evaluation records one
    // input, {dark}, and is not met.
    xTree.Root()->ChangeState(State(kuDark), nullptr);
    auto pxContexts = ServerContexts(xTree.Root(), 0u);
    Tolva_EventCondition_ContainerCollectionStateChangedTo xSelf;
    xSelf.m_uSecondWord = kuLit;
    std::unique_ptr<Tolva_EventCondition::Cache> pxCache(xSelf.CreateCache(*pxContexts));
    EXPECT_FALSE(pxCache->IsConditionMet(*pxContexts));
    auto const& rxCache = static_cast<Tolva_EventCondition_ContainerState::Cache const&>(*pxCache);
    EXPECT_EQ(rxCache.GetLastStates(), std::vector<unsigned int>{kuDark});
    // The collection gains an input in the target state.
    Tolva_Container_InputState xTwo;
    // The count is raised first so that input 1 exists when its hash is set.
    xTwo.SetCount(2);
    xTwo.SetHash(0, kuDark);
    xTwo.SetHash(1, kuLit);
    xTree.Root()->ChangeState(xTwo, nullptr);
    ASSERT_EQ(xTree.Root()->GetInputState().GetCount(), 2u);
    // The last states {dark} are shorter than the current {dark, lit}. Input 0 is unchanged, and
    // input 1 has no recorded state, so its being lit counts as a change and the list grows to two
    // entries.
    EXPECT_TRUE(pxCache->IsConditionMet(*pxContexts));
    EXPECT_EQ(rxCache.GetLastStates(), (std::vector<unsigned int>{kuDark, kuLit}));

    // The child condition watches collection 11; a hash naming the mesh
    // never resolves.
    Tolva_EventCondition_ContainerCollectionChildStateChangedTo xChild;
    xChild.m_uFirstWord = 11u;
    xChild.m_uSecondWord = Tolva_ContainerStateHash::kuOn;
    std::unique_ptr<Tolva_EventCondition::Cache> pxChild(xChild.CreateCache(*pxContexts));
    // The answer is not checked here. The evaluation is made so that the id read next is the one
    // the cache holds after it has been used.
    pxChild->IsConditionMet(*pxContexts);
    EXPECT_EQ(static_cast<Tolva_EventCondition_ContainerState::Cache const&>(*pxChild).GetUniqueID(), 0x01u);
    xChild.m_uFirstWord = 12u;
    std::unique_ptr<Tolva_EventCondition::Cache> pxMesh(xChild.CreateCache(*pxContexts));
    // The hash does name a child of the root, but a mesh has no state to watch, so the lookup has
    // to check the kind as well as the hash.
    EXPECT_FALSE(pxMesh->IsConditionMet(*pxContexts));
    EXPECT_EQ(static_cast<Tolva_EventCondition_ContainerState::Cache const&>(*pxMesh).GetUniqueID(), Tolva_ContainerUID::kuNone);
}

TEST_F(ContainerEventsTest, ServerActionsReachTheServerHalf)
{
    AddCollection(1u, {11u, 12u});
    AddCollection(11u, {});
    AddMesh(12u);
    tolva_server_container_test_support::ServerTree xTree(1u);
    ASSERT_NE(xTree.Root(), nullptr);
    // Collection 11 has no children, so nothing in this tree sits at 0x101. The damage action
    // passes the id from its context on to the hook as it stands.
    auto pxContexts = ServerContexts(xTree.Root(), 0x101u);
    Tolva_EventAction_ContainerCollectionApplyDamageTo xDamage;
    // Equal ends leave one possible damage, which allows the exact comparison below.
    xDamage.m_xDamage = {10.0f, 10.0f};
    std::unique_ptr<Tolva_EventAction::Cache> pxDamage(xDamage.CreateCache(*pxContexts));
    pxDamage->Execute(*pxContexts);
    pxDamage->Execute(*pxContexts);
    Tolva_EventAction_ContainerCollectionApplyDamageToParent xParent;
    std::unique_ptr<Tolva_EventAction::Cache> pxParent(xParent.CreateCache(*pxContexts));
    pxParent->Execute(*pxContexts);
    ASSERT_EQ(g_xServer.m_xCalls.size(), 3u);
    EXPECT_EQ(g_xServer.m_xCalls[0].fValue, 10.0f);
    EXPECT_EQ(g_xServer.m_xCalls[1].uUniqueID, 0x101u);
    // The parent's id is worked out from the event's own id: 0x101 lies one level below 0x1.
    EXPECT_EQ(g_xServer.m_xCalls[2].uUniqueID, 0x1u);
    // The damage of xParent was left at its default, so the exact 50 also relies on both ends of
    // the default range being equal.
    EXPECT_EQ(g_xServer.m_xCalls[2].fValue, 50.0f);

    // Children of the root: hashes not found are skipped, in list order.
    g_xServer.m_xCalls.clear();
    auto pxRootContexts = ServerContexts(xTree.Root(), 0u);
    Tolva_EventAction_ContainerCollectionRestoreHealthForChild xRestore;
    // Ids follow the position in the root's child list {11, 12}, counted from 1, while calls
    // follow this list. So 12 gives 0x02 first, 40 is not a child and makes no call, and 11 gives
    // 0x01.
    xRestore.m_xChildHashes = {12u, 40u, 11u};
    xRestore.m_bRestoreOption2 = false;
    std::unique_ptr<Tolva_EventAction::Cache> pxRestore(xRestore.CreateCache(*pxRootContexts));
    pxRestore->Execute(*pxRootContexts);
    ASSERT_EQ(g_xServer.m_xCalls.size(), 2u);
    EXPECT_EQ(g_xServer.m_xCalls[0].uUniqueID, 0x02u);
    EXPECT_EQ(g_xServer.m_xCalls[1].uUniqueID, 0x01u);
    // 1 means that the first option was passed as true and the second as false; with both set it
    // would be 3.
    EXPECT_EQ(g_xServer.m_xCalls[1].fValue, 1.0f);

    // Without the server entity nothing happens.
    g_xServer.m_xCalls.clear();
    Tolva_EventContextCollection xBare;
    xBare.SetFlags(Flags::kucFlagServerHalf);
    xBare.Add(new Tolva_EventContext_ContainerInstance_UniqueID(0u));
    // The cache was made with full contexts, but the entity is looked for in the contexts given to
    // Execute. Keeping a cache therefore does not keep the entity reachable.
    pxDamage->Execute(xBare);
    Tolva_EventAction_ContainerEntitySendMessages xSend;
    std::unique_ptr<Tolva_EventAction::Cache> pxSend(xSend.CreateCache(xBare));
    pxSend->Execute(xBare);
    EXPECT_TRUE(g_xServer.m_xCalls.empty());
    // The reverse case: a cache made without an entity works once it is executed with contexts
    // that have one.
    pxSend->Execute(*pxContexts);
    ASSERT_EQ(g_xServer.m_xCalls.size(), 1u);
    // An action left at its defaults passes the index -1 to the hook.
    EXPECT_EQ(g_xServer.m_xCalls[0].fValue, -1.0f);
}

TEST_F(ContainerEventsTest, OneShotEffectsPlayAtAnAttachment)
{
    // Root 1: attachment 2 (carrying strobe 4) and mesh 3.
    Tolva_Container_Collection* const pxRoot = AddCollection(1u, {2u, 3u});
    AddState(*pxRoot, kuLit, {2u, 3u});
    Add<Tolva_Container_Attachment>(CK::kuAttachment, 2u)->SetChildHash(4u);
    Add<Tolva_Container_Strobe>(CK::kuStrobe, 4u);
    AddMesh(3u);
    Tolva_ClientEntity_Container xEntity(2000u);
    xEntity.SetContainerHash(1u);
    ASSERT_TRUE(xEntity.SetInputState(State(kuLit), 0.0f));
    xEntity.InitialiseEventContext();
    Tolva_EventContextCollection& rxContexts = xEntity.GetEventContexts();
    // Collects the effects created while it is in scope, so it has to exist before the first
    // Execute. Being declared after the entity, it is also destroyed before it.
    Tolva_PFX_EffectTestHost::RecordingHost xEffects;

    // A hash naming a mesh plays nothing and stays unresolved.
    Tolva_EventAction_ContainerAttachmentPlayOneshotPFX xOnMesh;
    xOnMesh.m_uAttachmentHash = 3u;
    xOnMesh.m_uEffectHash = 0xEFu;
    std::unique_ptr<Tolva_EventAction::Cache> pxOnMesh(xOnMesh.CreateCache(rxContexts));
    pxOnMesh->Execute(rxContexts);
    EXPECT_FALSE(static_cast<Tolva_EventAction_ContainerAttachmentPlayOneshotPFX::Cache const&>(*pxOnMesh).IsResolved());
    EXPECT_TRUE(xEffects.m_xCreated.empty());

    // The attachment's place: one effect per execution, no volume, value 15,
    // no owner.
    Tolva_EventAction_ContainerAttachmentPlayOneshotPFX xOnAttachment = xOnMesh;
    xOnAttachment.m_uAttachmentHash = 2u;
    xOnAttachment.m_bFixedDownward = true;
    std::unique_ptr<Tolva_EventAction::Cache> pxCache(xOnAttachment.CreateCache(rxContexts));
    pxCache->Execute(rxContexts);
    pxCache->Execute(rxContexts);
    EXPECT_TRUE(static_cast<Tolva_EventAction_ContainerAttachmentPlayOneshotPFX::Cache const&>(*pxCache).IsResolved());
    // Resolving the attachment happens once per cache, but the effect is not limited to once: two
    // executions give two effects.
    ASSERT_EQ(xEffects.m_xCreated.size(), 2u);
    EXPECT_EQ(xEffects.m_xCreated[0].m_uHash, 0xEFu);
    EXPECT_FALSE(xEffects.m_xCreated[0].m_bHasVolume);
    EXPECT_EQ(xEffects.m_xCreated[0].m_usFlags, 15u);
    EXPECT_EQ(xEffects.m_xCreated[0].m_uOwner, 999u);
}

TEST_F(ContainerEventsTest, MeshAnimFinishedMatchesTheNamedMesh)
{
    Tolva_EventContextCollection xContexts;
    xContexts.SetFlags(Flags::kucFlagClientHalf);
    Tolva_EventCondition_ContainerMeshAnimFinished xCondition;
    xCondition.m_uMeshHash = 21u;
    std::unique_ptr<Tolva_EventCondition::Cache> pxCache(xCondition.CreateCache(xContexts));
    // Without a finished-animation context there is nothing to match, and the condition has to
    // answer no instead of relying on the context being present.
    EXPECT_FALSE(pxCache->IsConditionMet(xContexts));
    xContexts.Add(new Tolva_EventContext_Container_MeshAnimFinished(21u));
    EXPECT_TRUE(pxCache->IsConditionMet(xContexts));
    xCondition.m_uMeshHash = 0u;
    // Changes the context already held by the collection. The cast relies on the lookup by class
    // hash returning that type.
    static_cast<Tolva_EventContext_Container_MeshAnimFinished*>(xContexts.Find(Tolva_EventContext_Container_MeshAnimFinished::kuClassHash))
        ->SetValue(0u);
    // Both the condition and the context now hold 0, yet the answer is no: a zero hash names no
    // mesh, so equality alone must not satisfy the condition.
    EXPECT_FALSE(pxCache->IsConditionMet(xContexts));
}
} // namespace tolva_container_events_test
