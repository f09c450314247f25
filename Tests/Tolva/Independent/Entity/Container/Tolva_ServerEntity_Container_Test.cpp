/*
 * Exercises the server half of a container entity end to end: damage and healing, state inputs,
 * forced-off parts, save records, network messages, stored physics poses and placement. A fixture
 * builds a small tree of container definitions, creates a server entity on it and pairs it with a
 * client half of the same guid that logs messages instead of acting on them. Most tests drive the
 * entity through a method or a delivered message, then check both its own state and the bytes that
 * reached the client log. That log and the event log are globals, so a test clears them just
 * before the step it wants to measure. Queued messages have to be flushed before their arrival can
 * be checked.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ServerEntity_Container.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ServerContainerEntityTestSupport.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_LevelLogicTestSupport.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerEventContexts.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerServerSeam.h"
#include "Tolva/Independent/Entity/Container/Tolva_Container_Messages.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Network/Tolva_Network.h"
#include "Tolva/Independent/Physics/Tolva_Physics_Object.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerRegistry.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientEntity_Container.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_Placeholder.h"

#include <gtest/gtest.h>

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/LoadAndSave/Tolva_LoadAndSaveTestSupport.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace tolva_server_entity_container_test
{
namespace S = tolva_container_test_support;
namespace LL = Tolva_LevelLogicTestSupport;
namespace TT = Tolva_TriggerTestSupport;
namespace K = Tolva_ContainerClass;
using E = Tolva_ServerEntity_Container;

// State names are compared as hashes, so the tests use the same hash for a state definition, an
// input and a payload word.
inline constexpr unsigned int kuLit = Tolva_GetHashID("lit");
inline constexpr unsigned int kuBroken = Tolva_GetHashID("broken");
// The server entity and its recording client share this guid. Tests that need a further entity, or
// a guid that nothing answers to, add a small offset to it.
inline constexpr unsigned int kuGuid = 3100u;
// Unique ids of the tree below.
inline constexpr unsigned int kuHealthID = 1u;
// Ids follow the child's slot in the root's list, counted from 1. The list {0x110, 0x200, 0x300,
// 0x202} gives health 1, inner collection 2, lamp 3 and ignored mesh 4, so reordering that list in
// SetUp breaks these constants.
inline constexpr unsigned int kuInnerID = 2u;
inline constexpr unsigned int kuLampID = 3u;
inline constexpr unsigned int kuIgnoredMeshID = 4u;
// A part below the root's children has its parent's id times 256 plus its own slot: slot 1 of
// collection 2 is 2 * 256 + 1 = 513.
inline constexpr unsigned int kuInnerMeshID = 2u * 256u + 1u;

// The client half, recording what the server half sends it.
class RecordingClient : public Tolva_ClientEntity_Container
{
public:
    using Tolva_ClientEntity_Container::Tolva_ClientEntity_Container;
    // The base handler is not called, so a message leaves the client half unchanged and the log is
    // the sole effect.
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        // A copy is logged, so a test can still read the payload after the message itself is gone.
        // The list is shared by every RecordingClient, including those a test makes for itself.
        Tolva_LevelLogicTestSupport::g_xClientHandled.push_back(Tolva_LevelLogicTestSupport::Copy(pxMessage));
        return true;
    }
};

// Root 0x100 "lit": health 0x110 (100 of 100), collection 0x200 (a mesh, no
// health of its own), the lamp mesh 0x300 and a mesh 0x202 that ignores
// damage. Below 50 % "lit" becomes "broken", which switches the lamp off.
class ServerEntityContainerTest : public tolva_server_container_entity_test_support::EntityFixture
{
protected:
    // Definitions come first, then the entity: its hash and input state are set before
    // CreateInstance builds the tree from them.
    void SetUp() override
    {
        EntityFixture::SetUp();
        m_pxReceiver = std::make_unique<TT::Receiver>(7000u);
        TT::g_xLog.clear();
        // The order of this list fixes the unique ids used throughout the tests.
        Tolva_Container_Collection* const pxRoot = AddCollection(0x100u, {0x110u, 0x200u, 0x300u, 0x202u});
        Tolva_ContainerState xLit(kuLit);
        xLit.GetChildEntries() = {{0x110u, Tolva_ContainerStateHash::kuOn, 0}, {0x200u, Tolva_ContainerStateHash::kuOn, 0},
                                  {0x300u, Tolva_ContainerStateHash::kuOn, 0}, {0x202u, Tolva_ContainerStateHash::kuOn, 0}};
        // The override applies while "lit" is the active state: once health is under 50 percent,
        // "broken" takes over. With 100 health, a hit of 30 leaves 70 and keeps "lit", and a hit
        // of 60 leaves 40 and switches.
        xLit.GetDamageOverrides().push_back({kuBroken, 50.0f});
        pxRoot->GetStateMachine().GetStates().push_back(xLit);
        // A child that a state does not list is off in that state. 0x300 is missing here, which is
        // how breaking turns the lamp off while the inner collection stays on.
        AddState(*pxRoot, kuBroken, {0x110u, 0x200u, 0x202u});
        AddHealth(0x110u);
        Tolva_Container_Collection* const pxInner = AddCollection(0x200u, {0x201u});
        AddState(*pxInner, Tolva_ContainerStateHash::kuOn, {0x201u});
        AddMesh(0x201u);
        // This mesh is on in both states, so when damage to it is refused the reason is its flags
        // and not its being off.
        AddMesh(0x202u, 0x8000u | Tolva_Container_Mesh::kuFlagNoPhysics | Tolva_Container_Mesh::kuFlagIgnoreForDamage);
        AddMesh(0x300u);
        m_pxEntity = std::make_unique<E>(kuGuid);
        m_pxClient = std::make_unique<RecordingClient>(kuGuid);
        m_pxEntity->SetContainerHash(0x100u);
        m_pxEntity->ChangeState(State(kuLit), false);
        m_pxEntity->CreateInstance(true);
        // Cleared last, so that nothing sent while the entity was being set up counts in a test.
        LL::g_xClientHandled.clear();
    }
    // The entity goes first, while the receiver, the client half and the fixture's definitions
    // still exist. The base fixture is torn down last because the others were built on it.
    void TearDown() override
    {
        m_pxEntity.reset();
        m_pxReceiver.reset();
        TT::g_xLog.clear();
        m_pxClient.reset();
        EntityFixture::TearDown();
    }
    // Hits one part at the origin and returns whether the damage was taken. The output record is
    // optional: without one the result goes into a local and is dropped.
    bool Damage(unsigned int uUniqueID, float fDamage, Tolva_Container_ApplyDamageOutput* pxOut = nullptr)
    {
        Tolva_Container_ApplyDamageOutput xOutput;
        bool const bDone = m_pxEntity->ApplyDamage(pxOut ? *pxOut : xOutput, {fDamage, Tolva_Vector_3()}, uUniqueID, true);
        return bDone;
    }
    // Copies the bytes out, because a payload offset need not be aligned for a float. The payload
    // must hold four bytes from the offset on.
    static float FloatAt(LL::Bytes const& rxBytes, size_t uOffset)
    {
        float f = 0.0f;
        std::memcpy(&f, rxBytes.data() + uOffset, 4);
        return f;
    }
    // The integer counterpart of FloatAt, with the same precondition, used for ids, hashes and
    // markers in a payload.
    static unsigned int WordAt(LL::Bytes const& rxBytes, size_t uOffset)
    {
        unsigned int u = 0;
        std::memcpy(&u, rxBytes.data() + uOffset, 4);
        return u;
    }

    std::unique_ptr<E> m_pxEntity;
    std::unique_ptr<TT::Receiver> m_pxReceiver;
    std::unique_ptr<RecordingClient> m_pxClient;
};
} // namespace tolva_server_entity_container_test

using Tolva_ServerEntityContainerTest = tolva_server_entity_container_test::ServerEntityContainerTest;
namespace SECT = tolva_server_entity_container_test;

// Covers the refusals: zero, NaN and infinite amounts, the "none" id, a mesh flagged to ignore
// damage, and 77, an id no part has. A refusal must leave health alone and send nothing.
TEST_F(Tolva_ServerEntityContainerTest, DamageIsRefusedWhereNoHealthCanTakeIt)
{
    ASSERT_NE(m_pxEntity->GetRoot(), nullptr);
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    float const fInf = std::numeric_limits<float>::infinity();
    struct Case
    {
        unsigned int uUniqueID;
        float fDamage;
    };
    // The amount and the id are printed on failure, since the loop would otherwise not show which
    // case broke.
    for (Case const& rxCase : {Case{SECT::kuInnerMeshID, 0.0f}, Case{SECT::kuInnerMeshID, fNaN}, Case{SECT::kuInnerMeshID, fInf},
                               Case{SECT::kuInnerMeshID, -fInf}, Case{Tolva_ContainerUID::kuNone, 10.0f}, Case{SECT::kuIgnoredMeshID, 10.0f},
                               Case{77u, 10.0f}})
        EXPECT_FALSE(Damage(rxCase.uUniqueID, rxCase.fDamage)) << rxCase.uUniqueID << " " << rxCase.fDamage;
    // The lamp has no health part of its own. Its health is read from the health part in its
    // collection, the root, so this checks that the root's 100 is untouched.
    EXPECT_EQ(m_pxEntity->GetHealth(SECT::kuLampID), 100.0f);
    // The inner collection has no health of its own.
    EXPECT_EQ(m_pxEntity->GetHealth(SECT::kuInnerMeshID), 0.0f);
    // For a part without health the amount reads 0 but the percentage reads 100. Code that asks
    // whether such a part is damaged must not derive one value from the other.
    EXPECT_EQ(m_pxEntity->GetHealthPercent(SECT::kuInnerMeshID), 100.0f);
    EXPECT_TRUE(Sent(Tolva_ServerEntity_Container::kusMsgHealth).empty());
}

// Follows one health part through 100, 70, 40, 0 and back to 100, with the state change and the
// client messages at each step.
TEST_F(Tolva_ServerEntityContainerTest, DamageCrossingAnOverrideChangesStateAtOnceAndTellsTheClient)
{
    Tolva_Container_ApplyDamageOutput xOut;
    // The lamp's collection holds the health that takes its damage.
    ASSERT_TRUE(Damage(SECT::kuLampID, 30.0f, &xOut));
    // 100 - 30 = 70 is still above the 50 percent override, so the state holds and the lamp stays
    // on.
    EXPECT_EQ(xOut.m_fHealthBefore, 100.0f);
    EXPECT_EQ(xOut.m_fHealthAfter, 70.0f);
    EXPECT_FALSE(xOut.m_bStateChanged);
    EXPECT_FALSE(m_pxEntity->FindFromUniqueID(SECT::kuLampID)->IsOff());

    // 70 - 30 = 40 falls below 50, and the switch to "broken" happens inside this call. That is
    // why the next hit on the lamp is already refused, with no update in between.
    ASSERT_TRUE(Damage(SECT::kuLampID, 30.0f, &xOut));
    EXPECT_TRUE(xOut.m_bStateChanged);
    // An off part takes no more damage.
    EXPECT_FALSE(Damage(SECT::kuLampID, 1.0f));
    EXPECT_TRUE(m_pxEntity->FindFromUniqueID(SECT::kuLampID)->IsOff());
    EXPECT_FALSE(m_pxEntity->FindFromUniqueID(SECT::kuInnerID)->IsOff());

    std::vector<SECT::LL::Handled> const xHealth = Sent(Tolva_ServerEntity_Container::kusMsgHealth);
    // Three hits were tried but two were taken; the refused one sends no message.
    ASSERT_EQ(xHealth.size(), 2u);
    // The layout is the health part's id in bytes 0 to 3, the new health as a float in 4 to 7,
    // then two flag bytes. The id is that of the health part, 1, and not that of the lamp that was
    // hit.
    ASSERT_EQ(xHealth[1].xPayload.size(), 10u);
    EXPECT_EQ(WordAt(xHealth[1].xPayload, 0), SECT::kuHealthID);
    EXPECT_EQ(FloatAt(xHealth[1].xPayload, 4), 40.0f);
    // Flag byte 8 is 0 for damage; the restoring test below sees it as 1. An ordinary hit is also
    // sent unguaranteed, unlike the one that brings health to 0.
    EXPECT_EQ(xHealth[1].xPayload[8], 0u);
    EXPECT_FALSE(xHealth[1].bGuaranteed);

    // To 0: sent whole; then nothing changes any more and nothing is sent.
    ASSERT_TRUE(Damage(SECT::kuHealthID, 500.0f));
    EXPECT_TRUE(Sent(Tolva_ServerEntity_Container::kusMsgHealth).back().bGuaranteed);
    EXPECT_FALSE(m_pxEntity->IsDamageable());
    EXPECT_FALSE(Damage(SECT::kuHealthID, 5.0f));
    // Still three messages: two hits on the lamp and the one that reached 0. The hit on the dead
    // part added none.
    EXPECT_EQ(Sent(Tolva_ServerEntity_Container::kusMsgHealth).size(), 3u);
    // Negative damage heals, within the maximum.
    ASSERT_TRUE(Damage(SECT::kuHealthID, -500.0f));
    EXPECT_EQ(m_pxEntity->GetHealth(SECT::kuHealthID), 100.0f);
    EXPECT_TRUE(m_pxEntity->IsDamageable());
}

// A threshold event belongs to the hit that crosses it. It must not fire again on a later hit that
// starts below the threshold.
TEST_F(Tolva_ServerEntityContainerTest, HealthThresholdEventsFireOnceAsThePercentageDropsAcrossThem)
{
    // Blocks 0, 1, 2 send 100, 101, 102 to 7000; events 50 %, 30 %, 0 %,
    // and a second block for 30 % (the event is sent once).
    SECT::TT::Blocks({{{100, 7000u}}, {{101, 7000u}}, {{102, 7000u}}, {{103, 7000u}}});
    // Entry i ties block i to an event number, which is 15 plus the percentage. The table is
    // therefore 65, 45, 15, 45, with blocks 1 and 3 both on the 30 percent event.
    SECT::TT::SetEventTable(*m_pxEntity, {15 + 50, 15 + 30, 15 + 0, 15 + 30});
    ASSERT_TRUE(Damage(SECT::kuHealthID, 60.0f));
    // The hit from 100 to 40 crossed 50 percent and may have logged message 100. Clearing here
    // makes the next check show that the 50 percent event stays silent from now on.
    SECT::TT::g_xLog.clear();
    ASSERT_TRUE(Damage(SECT::kuHealthID, 40.0f));
    // 40 to 0 crosses 30 and 0 in one hit. The higher threshold comes first, so both of its blocks
    // (101, 103) answer before the block for 0 percent (102).
    EXPECT_EQ(SECT::TT::g_xLog, (std::vector<std::string>{SECT::TT::Got(7000u, 101, SECT::kuGuid), SECT::TT::Got(7000u, 103, SECT::kuGuid),
                                                         SECT::TT::Got(7000u, 102, SECT::kuGuid)}));
}

// Restoring is tried through the method and through the message, first at full health, where
// neither may send anything, and then after the override has switched the lamp off.
TEST_F(Tolva_ServerEntityContainerTest, RestoringHealthUndoesTheOverrideAndSendsOnlyWhenSomethingChanged)
{
    m_pxEntity->RestoreHealth(SECT::kuHealthID, false, false);
    EXPECT_TRUE(Sent(Tolva_ServerEntity_Container::kusMsgHealth).empty());
    Tolva_Message xRestore;
    xRestore.usMsgID = Tolva_ServerEntity_Container::kusMsgRestoreHealth;
    EXPECT_TRUE(m_pxEntity->HandleMessage(&xRestore));
    EXPECT_TRUE(Sent(Tolva_ServerEntity_Container::kusMsgRestoreHealth).empty());

    // 100 - 70 = 30 is under the override, so "broken" is active and the restore has a state
    // change to undo as well as health to refill.
    ASSERT_TRUE(Damage(SECT::kuHealthID, 70.0f));
    ASSERT_TRUE(m_pxEntity->FindFromUniqueID(SECT::kuLampID)->IsOff());
    SECT::LL::g_xClientHandled.clear();
    m_pxEntity->RestoreHealth(SECT::kuHealthID, true, true);
    EXPECT_EQ(m_pxEntity->GetHealth(SECT::kuHealthID), 100.0f);
    EXPECT_FALSE(m_pxEntity->FindFromUniqueID(SECT::kuLampID)->IsOff());
    std::vector<SECT::LL::Handled> const xHealth = Sent(Tolva_ServerEntity_Container::kusMsgHealth);
    ASSERT_EQ(xHealth.size(), 1u);
    EXPECT_EQ(FloatAt(xHealth[0].xPayload, 4), 100.0f);
    // Both arguments were true, and both flag bytes arrive as 1.
    EXPECT_EQ(xHealth[0].xPayload[8], 1u);
    EXPECT_EQ(xHealth[0].xPayload[9], 1u);

    // The message form restores every part and is passed on to the client.
    ASSERT_TRUE(Damage(SECT::kuHealthID, 70.0f));
    // Cleared again so that the damage just dealt and the earlier restore do not count below.
    SECT::LL::g_xClientHandled.clear();
    EXPECT_TRUE(m_pxEntity->HandleMessage(&xRestore));
    EXPECT_EQ(m_pxEntity->GetHealth(SECT::kuHealthID), 100.0f);
    EXPECT_FALSE(m_pxEntity->FindFromUniqueID(SECT::kuLampID)->IsOff());
    EXPECT_EQ(Sent(Tolva_ServerEntity_Container::kusMsgRestoreHealth).size(), 1u);
}

// The three state messages write into an existing set of inputs: one input, one chosen input, or
// several at once. None of them may change how many inputs there are.
TEST_F(Tolva_ServerEntityContainerTest, StateMessagesChangeOneInputAndTheSameStateChangesNothing)
{
    Tolva_Container_InputState xThree;
    xThree.SetCount(3);
    xThree.SetHash(0, SECT::kuLit);
    xThree.SetHash(1, 0x11u);
    xThree.SetHash(2, 0x22u);
    m_pxEntity->ChangeState(xThree, false);
    // A change made without asking for an immediate update starts a countdown of 3 instead of
    // sending at once.
    ASSERT_EQ(m_pxEntity->GetClientUpdateCountdown(), 3);

    struct Case
    {
        unsigned short usMsgID;
        SECT::LL::Bytes xPayload;
        unsigned int auExpected[3];
    };
    // Builds a payload from 4-byte words and one trailing byte. With one word it is 5 bytes long,
    // with eight words 33.
    auto const Words = [](std::initializer_list<unsigned int> xWords, unsigned char ucSend) {
        SECT::LL::Bytes xOut;
        for (unsigned int const u : xWords)
            SECT::LL::Append(xOut, u);
        xOut.push_back(ucSend);
        return xOut;
    };
    // The cases run in order on the same entity and each expected row starts from the row before
    // it. Moving or dropping a case changes what the later ones must expect.
    std::vector<Case> const xCases = {
        {Tolva_ServerEntity_Container::kusMsgChangeState, Words({0x33u}, 0), {0x33u, 0x11u, 0x22u}},
        {Tolva_ServerEntity_Container::kusMsgChangeStateExtended, Words({2u, 0x44u}, 0), {0x33u, 0x11u, 0x44u}},
        // Index 8 names no input: ignored.
        {Tolva_ServerEntity_Container::kusMsgChangeStateExtended, Words({8u, 0x55u}, 0), {0x33u, 0x11u, 0x44u}},
        // A zero hash leaves its input as it was.
        {Tolva_ServerEntity_Container::kusMsgChangeStateMultiple, Words({0x66u, 0x77u, 0u, 0u, 0u, 0u, 0u, 0u}, 0), {0x66u, 0x77u, 0x44u}},
        // Short payloads change nothing.
        {Tolva_ServerEntity_Container::kusMsgChangeState, SECT::LL::Bytes{1, 2}, {0x66u, 0x77u, 0x44u}},
        {Tolva_ServerEntity_Container::kusMsgChangeStateMultiple, Words({1u}, 0), {0x66u, 0x77u, 0x44u}},
    };
    for (Case const& rxCase : xCases)
    {
        // Delivery reports the message as handled even when the index is out of range or the
        // payload is too short, so the return value does not tell whether a state changed.
        EXPECT_TRUE(SECT::LL::Deliver(*m_pxEntity, rxCase.usMsgID, rxCase.xPayload));
        EXPECT_EQ(m_pxEntity->GetInputState().GetCount(), 3u);
        for (unsigned int u = 0; u < 3; ++u)
            EXPECT_EQ(m_pxEntity->GetInputState().GetHash(u), rxCase.auExpected[u]) << rxCase.usMsgID << " input " << u;
    }

    // The same state again: no countdown reset, no immediate update.
    m_pxEntity->ChangeState(State(0x99u), false);
    Tolva_Container_InputState const xSame = m_pxEntity->GetInputState();
    SECT::LL::g_xClientHandled.clear();
    // The immediate update is asked for here, yet an equal state is dropped before that request
    // counts, so nothing reaches the client.
    m_pxEntity->ChangeState(xSame, true);
    EXPECT_TRUE(Sent(Tolva_Container_MessageID::kusImmediateUpdate).empty());
}

// Both features are idempotent towards the client: repeating a request that is already in force
// sends no second message.
TEST_F(Tolva_ServerEntityContainerTest, ForcingOffAndExternalControlTellTheClientOnce)
{
    EXPECT_EQ(m_pxEntity->CalculateNumForcedOffInstanceParam(), 0u);
    EXPECT_TRUE(m_pxEntity->ForceOff(SECT::kuLampID, true));
    // The repeat returns false because the part is already forced off, and 77 fails because no
    // part has that id. Neither may raise the count.
    EXPECT_FALSE(m_pxEntity->ForceOff(SECT::kuLampID, true));
    EXPECT_FALSE(m_pxEntity->ForceOff(77u, true));
    EXPECT_TRUE(m_pxEntity->ForceOff(SECT::kuInnerMeshID, false)) << "a part below the root's children";
    // Two parts are forced off but one message went out, because the call for the inner mesh
    // passed false as its second argument. The count covers both calls.
    EXPECT_EQ(m_pxEntity->GetNumForcedOff(), 2u);
    EXPECT_EQ(m_pxEntity->CalculateNumForcedOffInstanceParam(), 2u);
    std::vector<SECT::LL::Handled> const xForced = Sent(Tolva_ServerEntity_Container::kusMsgForceOff);
    ASSERT_EQ(xForced.size(), 1u);
    EXPECT_EQ(WordAt(xForced[0].xPayload, 0), SECT::kuLampID);
    EXPECT_TRUE(xForced[0].bGuaranteed);

    // Switching external control on twice is handled both times but told to the client once; the
    // matching off is a change again and is sent.
    EXPECT_TRUE(SECT::LL::Deliver(*m_pxEntity, Tolva_ServerEntity_Container::kusMsgExternalOn));
    EXPECT_TRUE(SECT::LL::Deliver(*m_pxEntity, Tolva_ServerEntity_Container::kusMsgExternalOn));
    EXPECT_TRUE(SECT::LL::Deliver(*m_pxEntity, Tolva_ServerEntity_Container::kusMsgExternalOff));
    EXPECT_EQ(Sent(Tolva_ServerEntity_Container::kusMsgExternalOn).size(), 1u);
    EXPECT_EQ(Sent(Tolva_ServerEntity_Container::kusMsgExternalOff).size(), 1u);
}

// Writes one record and reads it in three ways: complete, cut at every length, and with a version
// number the reader does not know.
TEST_F(Tolva_ServerEntityContainerTest, TheRecordReadsBackAndRefusesWhatItCannotPlace)
{
    // 100 - 25 = 75 stays above the override, so the record holds "lit" together with a health
    // value that differs from the default of a new tree.
    ASSERT_TRUE(Damage(SECT::kuHealthID, 25.0f));
    m_pxEntity->SetPlacement(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f));
    m_pxEntity->AddLink({SECT::kuLampID, 4u, 1u});
    Tolva_Chunk_Memory_Stream xOut(256u);
    m_pxEntity->WriteToChunkStream(xOut);
    // Just the written part is copied, up to the stream's position. The loop below needs the exact
    // length to cut the record at each byte.
    std::vector<unsigned char> const xBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());

    {
        // The reader gets a guid of its own because the entity that wrote the record is still
        // alive under kuGuid.
        Tolva_ServerEntity_Container xRead(SECT::kuGuid + 1);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(xBytes.size()));
        ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
        // The reader has to stop exactly at the end of the record, otherwise whatever follows it
        // in a larger stream would be read from the wrong place.
        EXPECT_EQ(xIn.GetPosition(), xBytes.size());
        EXPECT_EQ(xRead.GetContainerHash(), 0x100u);
        EXPECT_EQ(xRead.GetPosition(), Tolva_Vector_3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(xRead.GetInputState(), m_pxEntity->GetInputState());
        EXPECT_EQ(xRead.GetLinks(), m_pxEntity->GetLinks());
        EXPECT_EQ(xRead.GetHealth(SECT::kuHealthID), 75.0f);
    }
    // Every record cut short is refused, never read past.
    for (size_t uSize = 0; uSize < xBytes.size(); ++uSize)
    {
        Tolva_ServerEntity_Container xRead(SECT::kuGuid + 1);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xBytes.data()), static_cast<unsigned int>(uSize));
        EXPECT_FALSE(xRead.ReadFromChunkStream(xIn)) << uSize;
        EXPECT_LE(xIn.GetPosition(), uSize);
    }
    // A version this code does not know is left unread.
    {
        std::vector<unsigned char> xNewer = xBytes;
        // The version is the first 4 bytes of the record, so overwriting them is enough to turn it
        // into an unknown one.
        int const iVersion = 13;
        std::memcpy(xNewer.data(), &iVersion, 4);
        Tolva_ServerEntity_Container xRead(SECT::kuGuid + 1);
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xNewer.data()), static_cast<unsigned int>(xNewer.size()));
        // An unknown version is not a failure: the read returns true and leaves the entity empty,
        // with container hash 0. Callers cannot take true to mean that a container was loaded.
        EXPECT_TRUE(xRead.ReadFromChunkStream(xIn));
        EXPECT_EQ(xRead.GetContainerHash(), 0u);
    }
}

// One record is read twice, as part of a level and as a restore. The gathering frame is fixed at
// different moments: in PostLoadInitialise for the level, during the read itself for the restore.
TEST_F(Tolva_ServerEntityContainerTest, ARecordsGatheringIsPlacedOnTheFrameOfThePostLoadStep)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    m_pxEntity->WriteToChunkStream(xOut);
    struct Row
    {
        char const* szName;
        bool bRestore;
        unsigned int uExpectedAfterRead;  // the frame the read placed it on, or none yet
    };
    Row const axRows[] = {
        {"a level's record", false, 0u},
        {"a restore", true, 5u},
    };
    for (Row const& xRow : axRows)
    {
        SCOPED_TRACE(xRow.szName);
        Tolva_ServerEntity_Container xRead(SECT::kuGuid + 1);
        Tolva_TimersTestAccess::SetFrameNumber(5);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        // The wrapper sets the mode in which the read runs; the read call inside is the same for
        // both rows.
        ASSERT_TRUE(Tolva_ReadAsRestoreOrLoad(xRow.bRestore, [&] { return xRead.ReadFromChunkStream(xIn); }));
        EXPECT_EQ(xRead.IsRecordGatheringUnplaced(), !xRow.bRestore);
        EXPECT_EQ(xRead.GetGatheringFrame(), xRow.uExpectedAfterRead);
        // The level's container enters the world frames later; a restored
        // one keeps the frame it was read in.
        Tolva_TimersTestAccess::SetFrameNumber(9);
        xRead.PostLoadInitialise();
        EXPECT_FALSE(xRead.IsRecordGatheringUnplaced());
        EXPECT_EQ(xRead.GetGatheringFrame(), xRow.bRestore ? 5u : 9u);
        // PostLoadInitialise was run on this entity, so it is shut down before it goes out of
        // scope at the end of the row.
        xRead.PreDestructionShutdown();
    }
    // The frame number is global and would carry over into the tests that run after this one.
    Tolva_TimersTestAccess::SetFrameNumber(0);
}

// Builds an old record by hand, field by field. The order of the writes is the format: version,
// base entity, container hash, position, orientation, one state hash, tree marker.
TEST_F(Tolva_ServerEntityContainerTest, OlderRecordsReadTheirOwnFields)
{
    // Version 4: one state hash, then the tree (none here).
    Tolva_Chunk_Memory_Stream xOut(256u);
    int const iVersion = 4;
    xOut.Write(4, &iVersion);
    // The qualified call skips virtual dispatch, so just the base entity's part is written. A
    // plain call would write the container's whole current record here.
    static_cast<Tolva_Entity_Server&>(*m_pxEntity).Tolva_Entity_Server::WriteToChunkStream(xOut);
    unsigned int const auWords[] = {0x100u};
    xOut.Write(4, auWords);
    Tolva_Vector_3 const xPosition(5.0f, 0.0f, 0.0f);
    Tolva_Quat const xOrientation(0.0f, 0.0f, 0.0f, 1.0f);
    xOut.Write(sizeof xPosition, &xPosition);
    xOut.Write(sizeof xOrientation, &xOrientation);
    unsigned int const uHash = SECT::kuBroken;
    xOut.Write(4, &uHash);
    int const iNoTree = 0;
    xOut.Write(4, &iNoTree);
    Tolva_ServerEntity_Container xRead(SECT::kuGuid + 1);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    ASSERT_TRUE(xRead.ReadFromChunkStream(xIn));
    // The single hash of the old format becomes an input state with one input.
    EXPECT_EQ(xRead.GetInputState().GetCount(), 1u);
    EXPECT_EQ(xRead.GetInputState().GetHash(0), SECT::kuBroken);
    EXPECT_EQ(xRead.GetPosition(), xPosition);
    // As with the current format, the reader has to consume the record to its last byte.
    EXPECT_EQ(xIn.GetPosition(), xOut.GetPosition());
}

// Breaking and passing on are separate conditions. The root has to change state, and its health
// part has to absorb less than the full share, before a child at the hit point is damaged.
TEST_F(Tolva_ServerEntityContainerTest, ABreakingPartThatAbsorbsLessPassesTheDamageToTheChildAtThePoint)
{
    // Root 0x400 "lit" (broken below 50 %): health 0x410, then collections
    // 0x500 and 0x600, each with a health part and a mesh whose model has a
    // sphere of radius 1 about the origin.
    namespace SS = tolva_container_test_support;
    SS::RecordingMeshAnimation xModels;
    Tolva_ContainerMeshAnimation::Set(&xModels);
    Tolva_Container_Collection* const pxRoot = AddCollection(0x400u, {0x410u, 0x500u, 0x600u});
    Tolva_ContainerState xLit(SECT::kuLit);
    xLit.GetChildEntries() = {{0x410u, Tolva_ContainerStateHash::kuOn, 0}, {0x500u, Tolva_ContainerStateHash::kuOn, 0},
                              {0x600u, Tolva_ContainerStateHash::kuOn, 0}};
    xLit.GetDamageOverrides().push_back({SECT::kuBroken, 50.0f});
    pxRoot->GetStateMachine().GetStates().push_back(xLit);
    // "broken" keeps all three children on. An off part takes no damage, so leaving a child out
    // would hide whether the damage was passed to it.
    AddState(*pxRoot, SECT::kuBroken, {0x410u, 0x500u, 0x600u});
    // The pointer is kept because each case below changes the absorption on this definition before
    // it creates its entity.
    Tolva_Container_Health* const pxRootHealth = AddHealth(0x410u);
    for (unsigned int const uHash : {0x500u, 0x600u})
    {
        Tolva_Container_Collection* const pxChild = AddCollection(uHash, {uHash + 0x10u, uHash + 1u});
        AddState(*pxChild, Tolva_ContainerStateHash::kuOn, {uHash + 0x10u, uHash + 1u});
        AddHealth(uHash + 0x10u);
        AddMesh(uHash + 1u);
    }
    unsigned int const uGuid = SECT::kuGuid + 5u;
    struct Case
    {
        float fAbsorption;
        Tolva_Vector_3 xAt;
        float fFirstChild;
        float fSecondChild;
    };
    // Both spheres hold the point: the first in slot order takes it whole.
    for (Case const& rxCase : {Case{0.5f, Tolva_Vector_3(0.5f, 0.0f, 0.0f), 40.0f, 100.0f},
                               Case{0.5f, Tolva_Vector_3(5.0f, 0.0f, 0.0f), 100.0f, 100.0f},
                               Case{1.0f, Tolva_Vector_3(0.5f, 0.0f, 0.0f), 100.0f, 100.0f}})
    {
        pxRootHealth->m_fEnergyAbsorption = rxCase.fAbsorption;
        // Each case gets a new pair, so that health starts at 100. Both halves are given the same
        // hash and state, and both build their trees, unlike the fixture's client half.
        Tolva_ServerEntity_Container xEntity(uGuid);
        SECT::RecordingClient xClient(uGuid);
        xEntity.SetContainerHash(0x400u);
        xClient.SetContainerHash(0x400u);
        xEntity.ChangeState(State(SECT::kuLit), false);
        xClient.SetInputState(State(SECT::kuLit), 0.0f);
        xEntity.CreateInstance(true);
        xClient.CreateInstance();
        Tolva_Container_ApplyDamageOutput xOut;
        // Root health goes from 100 to 40, under the 50 percent override, so all three cases break
        // the root. What differs is the absorption and the point.
        ASSERT_TRUE(xEntity.ApplyDamage(xOut, {60.0f, rxCase.xAt}, Tolva_ContainerUID::kuRoot, false));
        EXPECT_TRUE(xOut.m_bStateChanged);
        // With absorption 0.5 and the point at 0.5, inside the radius of 1, child 2 drops to 100 -
        // 60 = 40: the full 60 is passed, not half. At 5.0 neither sphere holds the point, and
        // with absorption 1 nothing is passed on.
        EXPECT_EQ(xEntity.GetHealth(2u), rxCase.fFirstChild) << rxCase.fAbsorption << " " << rxCase.xAt.x;
        EXPECT_EQ(xEntity.GetHealth(3u), rxCase.fSecondChild) << rxCase.fAbsorption << " " << rxCase.xAt.x;
    }
}

// Parts call the entity through a table of functions and an untyped route by guid. Each entry has
// to end in the same behaviour as the direct method.
TEST_F(Tolva_ServerEntityContainerTest, PartsAndEventsReachTheEntityThroughTheSeam)
{
    Tolva_ServerEntity_Container::InstallServerSeam();
    Tolva_ContainerServerSeam const& rxSeam = Tolva_ContainerServerSeam::Get();
    ASSERT_EQ(rxSeam.m_pfnFindContainer(SECT::kuGuid), m_pxEntity.get());
    EXPECT_EQ(rxSeam.m_pfnFindContainer(SECT::kuGuid + 1), nullptr);
    m_pxEntity->SetPlacement(Tolva_Vector_3(4.0f, 0.0f, 0.0f), Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f));
    // The lamp has no stored pose here, so the entity's own position is the answer.
    EXPECT_EQ(rxSeam.m_pfnGetPosition(m_pxEntity.get(), SECT::kuLampID), Tolva_Vector_3(4.0f, 0.0f, 0.0f));
    rxSeam.m_pfnApplyDamage(m_pxEntity.get(), 60.0f, Tolva_Vector_3(), SECT::kuLampID, true);
    // The hit also broke the root and switched the lamp off. Its health can still be read and
    // restored through its id even though it would refuse further damage.
    EXPECT_EQ(m_pxEntity->GetHealth(SECT::kuLampID), 40.0f);
    rxSeam.m_pfnRestoreHealth(m_pxEntity.get(), SECT::kuLampID, false, true);
    EXPECT_EQ(m_pxEntity->GetHealth(SECT::kuLampID), 100.0f);
    // The table is global, so the installed functions are taken out again before another test
    // runs.
    Tolva_ContainerServerSeam::Test_Reset();
}

// Teleporters and constraint entities find server containers through the
// physical-object answers.
TEST_F(Tolva_ServerEntityContainerTest, ConstraintsAndTeleportsReachTheContainer)
{
    Tolva_PhysicalObject_Placeholder& rxObjects = Tolva_PhysicalObject_Placeholder::Get();
    EXPECT_TRUE(rxObjects.IsServerContainer(SECT::kuGuid));
    EXPECT_FALSE(rxObjects.IsServerContainer(SECT::kuGuid + 99u));
    rxObjects.AddConstraintToContainer(SECT::kuGuid, 4321u);
    rxObjects.AddConstraintToContainer(SECT::kuGuid + 99u, 4322u);
    EXPECT_EQ(m_pxEntity->GetConstraints(), (std::set<unsigned int>{4321u}));
    EXPECT_TRUE(rxObjects.TeleportServerObject(SECT::kuGuid, Tolva_Vector_3(3.0f, 0.0f, 4.0f), Tolva_Matrix_3x3()));
    EXPECT_EQ(m_pxEntity->GetPosition(), Tolva_Vector_3(3.0f, 0.0f, 4.0f));
    EXPECT_FALSE(rxObjects.TeleportServerObject(SECT::kuGuid + 99u, Tolva_Vector_3(), Tolva_Matrix_3x3()));
}

// Two limits are checked together: a collection with no health left offers no mesh, and the list
// stops at 32 entries even when more meshes are in reach.
TEST_F(Tolva_ServerEntityContainerTest, RadialDamageGathersOneMeshPerCollectionAndAtMost32)
{
    // Root 0x700 holds 34 collections, each a health part and a mesh with a
    // body at the origin; the first collection's health is at 0.
    namespace SS = tolva_container_test_support;
    SS::RecordingMeshAnimation xModels;
    Tolva_ContainerMeshAnimation::Set(&xModels);
    std::vector<unsigned int> xCollections;
    for (unsigned int u = 0; u < 34u; ++u)
    {
        // A step of 0x10 leaves room for the two parts of each collection: for u = 3 the
        // collection is 0x1030, its health 0x1031 and its mesh 0x1032.
        unsigned int const uHash = 0x1000u + u * 0x10u;
        xCollections.push_back(uHash);
        AddCollection(uHash, {uHash + 1u, uHash + 2u});
        AddHealth(uHash + 1u, u == 0 ? 0.0f : 100.0f);
        AddMesh(uHash + 2u, 0x8000u);
    }
    Tolva_Container_Collection* const pxRoot = AddCollection(0x700u, {});
    // The root is made empty and filled afterwards, since its 34 children are collected in a loop.
    // Their order here decides their ids, 1 to 34.
    pxRoot->GetChildren().assign(xCollections.begin(), xCollections.end());
    // The search runs over a client tree, so just the client half is built, under a guid of its
    // own.
    SECT::RecordingClient xClient(SECT::kuGuid + 7u);
    xClient.SetContainerHash(0x700u);
    xClient.SetInputState(State(Tolva_ContainerStateHash::kuOn), 0.0f);
    xClient.CreateInstance();
    ASSERT_NE(xClient.GetRoot(), nullptr);

    Tolva_Vector_3 const xOrigin(0.5f, 0.0f, 0.0f);
    Tolva_Container_ClientFunctor_FindDamageableMeshes xFind(xOrigin, -1, 10.0f);
    xClient.GetRoot()->TraverseWith(xFind);
    // The dead collection's mesh is left out; of the 33 others the last is
    // past the 32 entries.
    ASSERT_EQ(xFind.GetCount(), 32u);
    for (unsigned int u = 0; u < xFind.GetCount(); ++u)
    {
        // Entry 0 is the second collection, as the first is dead, and the mesh is its second
        // child: 2 * 256 + 2 = 514. Entry 31 is 33 * 256 + 2 = 8450, so collection 34 is the one
        // that no longer fits.
        EXPECT_EQ(xFind.GetUniqueID(u), (u + 2u) * 256u + 2u) << u;
        EXPECT_FLOAT_EQ(xFind.GetDistance(u), 0.5f);
    }
    // Out of reach: nothing.
    Tolva_Vector_3 const xFar(50.0f, 0.0f, 0.0f);
    Tolva_Container_ClientFunctor_FindDamageableMeshes xNone(xFar, -1, 10.0f);
    xClient.GetRoot()->TraverseWith(xNone);
    EXPECT_EQ(xNone.GetCount(), 0u);
}

// Checks the create message byte by byte, then asks for it again and expects identical bytes.
TEST_F(Tolva_ServerEntityContainerTest, TheCreateMessageCarriesTheHeaderAndStreamAndIsResentOnRequest)
{
    Tolva_Container_InputState xTwo;
    xTwo.SetCount(2);
    xTwo.SetHash(0, SECT::kuLit);
    xTwo.SetHash(1, 0x11u);
    m_pxEntity->ChangeState(xTwo, false);
    m_pxEntity->SetPlacement(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Quat());
    // Forced off without telling the client, so that the part appears in the create message and
    // adds no message of its own.
    ASSERT_TRUE(m_pxEntity->ForceOff(SECT::kuLampID, false));
    SECT::LL::g_xClientHandled.clear();

    m_pxEntity->MakeCreateMessage(TOLVA_GUID_NONE, false);
    // The create message is buffered, and the client log stays empty until the flush.
    Tolva_Network::FlushBufferedMessages();
    std::vector<SECT::LL::Handled> xCreates = Sent(Tolva_Container_MessageID::kusCreate);
    ASSERT_EQ(xCreates.size(), 1u);
    // Holds its own copy of the payload, because xCreates is assigned again further down and the
    // first bytes are needed for the comparison.
    SECT::LL::Bytes const rxBytes = xCreates[0].xPayload;
    // Header, two input hashes, one forced-off record.
    ASSERT_EQ(rxBytes.size(), Tolva_Message_Container_Create::kuHeaderSize + 8u + 4u);
    EXPECT_EQ(WordAt(rxBytes, 0), 0x100u);
    // Byte 4 is the number of input hashes and byte 8 the number of forced-off records; a reader
    // needs both to split the stream behind the header.
    EXPECT_EQ(rxBytes[4], 2u);
    EXPECT_EQ(rxBytes[8], 1u);
    EXPECT_EQ(FloatAt(rxBytes, 12), 1.0f);
    EXPECT_EQ(FloatAt(rxBytes, 20), 3.0f);
    EXPECT_EQ(WordAt(rxBytes, 52), SECT::kuLit);
    EXPECT_EQ(WordAt(rxBytes, 56), 0x11u);
    EXPECT_EQ(WordAt(rxBytes, 60), SECT::kuLampID);
    EXPECT_TRUE(m_pxEntity->GetFlags() & Tolva_ServerEntity_Container::kuFlagCreateSent);

    // A client asking again gets the same bytes (the shared stream starts
    // over for every message); the request names the asking machine, here
    // none (an ordinary send).
    SECT::LL::g_xClientHandled.clear();
    Tolva_Message* const pxRequest = SECT::LL::MakeWithPayload(Tolva_ServerEntity_Container::kusMsgRequestCreate, TOLVA_GUID_NONE, {});
    EXPECT_TRUE(m_pxEntity->HandleMessage(pxRequest));
    // Handling a message does not take it over, so the test destroys the request it made.
    Tolva_Network::DestroyMessage(pxRequest);
    Tolva_Network::FlushBufferedMessages();
    xCreates = Sent(Tolva_Container_MessageID::kusCreate);
    ASSERT_EQ(xCreates.size(), 1u);
    EXPECT_EQ(xCreates[0].xPayload, rxBytes);
}

// The number of stored poses picks one of three fixed sizes, so a message does not grow part by
// part.
TEST_F(Tolva_ServerEntityContainerTest, ClientUpdatesAreSizedByThePartsHoldingStoredPoses)
{
    struct Case
    {
        unsigned int uStored;
        unsigned short usMsgID;
        unsigned int uSize;
    };
    // The sizes are 8 bytes of inputs alone, 8 + 32 = 40 with one pose record, and 12 + 12 * 32 =
    // 396 for two or more. 15 stored poses still give 396, since that form has room for 12
    // records.
    Case const axCases[] = {
        {0u, Tolva_Container_MessageID::kusClientUpdate, 8u},
        {1u, Tolva_Container_MessageID::kusExtended1, 40u},
        {2u, Tolva_Container_MessageID::kusExtended, 396u},
        {15u, Tolva_Container_MessageID::kusExtended, 396u},
    };
    for (Case const& rxCase : axCases)
    {
        // Sets the count alone and stores no pose. The size therefore follows the count while the
        // records themselves stay empty.
        m_pxEntity->SetNumStoredPhysics(rxCase.uStored);
        SECT::LL::g_xClientHandled.clear();
        m_pxEntity->MakeClientUpdateMessage();
        Tolva_Network::FlushBufferedMessages();
        std::vector<SECT::LL::Handled> const xSent = Sent(rxCase.usMsgID);
        ASSERT_EQ(xSent.size(), 1u) << rxCase.uStored;
        ASSERT_EQ(xSent[0].xPayload.size(), rxCase.uSize) << rxCase.uStored;
        // Input 0 "lit" is the root machine's first state (index 2); the
        // inputs past the count are 0.
        EXPECT_EQ(xSent[0].xPayload[0], 2u);
        EXPECT_EQ(xSent[0].xPayload[1], 0u);
        // The tree holds no stored pose: every record says "none".
        if (rxCase.uSize == 40u)
        {
            // The last word of a 32-byte record names its part: 8 + 28 = 36 here, and in the long
            // form 12 + 11 * 32 + 28 = 392 for the last of the 12 records.
            EXPECT_EQ(WordAt(xSent[0].xPayload, 36), 0xFFFFFFFFu);
        }
        if (rxCase.uSize == 396u)
        {
            EXPECT_EQ(WordAt(xSent[0].xPayload, 8), 0u);
            EXPECT_EQ(WordAt(xSent[0].xPayload, 12 + 11 * 32 + 28), 0xFFFFFFFFu);
        }
    }

    // The threaded pair makes the message first and fills it later.
    m_pxEntity->SetNumStoredPhysics(1u);
    // Id and size are fixed at this point from the current count, before the contents are known.
    // The fill step then writes into the message that already exists.
    m_pxEntity->CreateThreadedClientUpdateMessage();
    Tolva_Message* const pxPending = m_pxEntity->GetPendingClientUpdateMessage();
    ASSERT_NE(pxPending, nullptr);
    EXPECT_EQ(pxPending->usMsgID, Tolva_Container_MessageID::kusExtended1);
    ASSERT_EQ(pxPending->uDataSize, 40u);
    m_pxEntity->FillThreadedClientUpdateMessage();
    EXPECT_EQ(static_cast<unsigned char const*>(pxPending->pData)[0], 2u);
    // The entity has to let go of the pointer before the message is destroyed, or it would be left
    // pointing at freed memory.
    m_pxEntity->SetPendingClientUpdateMessage(nullptr);
    Tolva_Network::DestroyMessage(pxPending);
    // The count was set by hand and matches no stored pose, so it is put back to 0 before the
    // entity is torn down.
    m_pxEntity->SetNumStoredPhysics(0u);
}

// The contexts outlive the tree. Their number stays at four, while the one for the root has to
// follow each destruction and rebuild.
TEST_F(Tolva_ServerEntityContainerTest, EventContextsAreMadeOnceAndFollowARebuiltTree)
{
    m_pxEntity->InitialiseEventContext();
    Tolva_EventContextCollection const& rxContexts = m_pxEntity->GetEventContexts();
    ASSERT_EQ(rxContexts.GetCount(), 4u);
    // The lookup is by class hash, and that is what makes the cast to the concrete type valid.
    auto const* const pxEntity = static_cast<Tolva_EventContext_ServerEntityContainer const*>(
        rxContexts.Find(Tolva_EventContext_ServerEntityContainer::kuClassHash));
    ASSERT_NE(pxEntity, nullptr);
    EXPECT_EQ(pxEntity->GetValue(), m_pxEntity.get());
    EXPECT_TRUE(rxContexts.Contains(Tolva_EventContext_ContainerInstance_UniqueID::kuClassHash));
    EXPECT_TRUE(rxContexts.Contains(Tolva_EventContext_Container_MeshAnimFinished::kuClassHash));
    // Looks the context up anew on each call, because its value changes when the tree is destroyed
    // or rebuilt.
    auto const RootContext = [&] {
        return static_cast<Tolva_EventContext_ServerContainerInstance_Collection const*>(
                   rxContexts.Find(Tolva_EventContext_ServerContainerInstance_Collection::kuClassHash))
            ->GetValue();
    };
    EXPECT_EQ(RootContext(), static_cast<void*>(m_pxEntity->GetRoot()));

    m_pxEntity->InitialiseEventContext();
    EXPECT_EQ(rxContexts.GetCount(), 4u);
    // A destroyed tree leaves no root behind; a new one is seen.
    m_pxEntity->DestroyInstance();
    EXPECT_EQ(RootContext(), nullptr);
    m_pxEntity->CreateInstance(true);
    ASSERT_NE(m_pxEntity->GetRoot(), nullptr);
    EXPECT_EQ(RootContext(), static_cast<void*>(m_pxEntity->GetRoot()));
}

// The bodies belong to the client side and are found through the storage registered under the
// shared guid; gathering copies their state into the server's parts.
TEST_F(Tolva_ServerEntityContainerTest, GatheringStoresTheClientBodiesAndWakingFollowsTheCollection)
{
    Tolva_Container_PhysicsBlock_Storage* const pxStorage = Tolva_Container_PhysicsBlock_Storage::FindByOwner(SECT::kuGuid);
    ASSERT_NE(pxStorage, nullptr);
    std::vector<Tolva_Physics_Object*> xBodies;
    for (unsigned int const uID : {SECT::kuLampID, SECT::kuInnerMeshID})
    {
        xBodies.push_back(Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC));
        // FindOrAdd gives the part's record in the storage, and the body is attached to that
        // record. One body goes to a direct child of the root and one to a part below the inner
        // collection.
        pxStorage->RegisterPhysicsObject(*pxStorage->FindOrAdd(uID, nullptr), xBodies.back(), nullptr);
    }

    m_pxEntity->UpdateDynamicPhysicsData(true);
    EXPECT_EQ(m_pxEntity->GetNumLiveBodies(), 2u);
    EXPECT_EQ(m_pxEntity->GetGatheringFrame(), Tolva_Timers::GetFrameNumber());
    // The number of live bodies is counted anew by each gathering, while stored records are made
    // once and kept. The two numbers need not be equal.
    unsigned int const uStored = m_pxEntity->GetNumStoredPhysics();
    EXPECT_GE(uStored, 1u);
    // A part's record is made once: gathering again counts nothing new.
    m_pxEntity->UpdateDynamicPhysicsData(true);
    EXPECT_EQ(m_pxEntity->GetNumStoredPhysics(), uStored);

    // Waking all sets the flag; a collection the client half does not hold
    // (its tree is not built here) wakes nothing and clears it.
    m_pxEntity->WakeUpPhysics();
    EXPECT_TRUE(m_pxEntity->GetFlags() & SECT::E::kuFlagPhysicsAwake);
    m_pxEntity->WakeUpPhysics(SECT::kuInnerID);
    EXPECT_FALSE(m_pxEntity->GetFlags() & SECT::E::kuFlagPhysicsAwake);

    // The storage drops its references before the bodies are destroyed, so the gathering that
    // follows finds none instead of reading freed bodies.
    pxStorage->Clear();
    for (Tolva_Physics_Object* const pxBody : xBodies)
        Tolva_Physics_Object::Destroy(pxBody);
    m_pxEntity->UpdateDynamicPhysicsData(true);
    EXPECT_EQ(m_pxEntity->GetNumLiveBodies(), 0u);
}

// A pending velocity ends in two steps: the client half reports that it used the velocity, and the
// next Update removes it. Neither step is enough alone.
TEST_F(Tolva_ServerEntityContainerTest, APendingVelocityIsAnsweredUntilTheClientTookIt)
{
    Tolva_Vector_3 xLinear;
    Tolva_Vector_3 xAngular;
    EXPECT_FALSE(m_pxEntity->GetStoredPhysicsVelocity(SECT::kuLampID, xLinear, xAngular, true));
    m_pxEntity->SetPendingVelocity(Tolva_Vector_3(1.0f, 2.0f, 3.0f), Tolva_Vector_3(0.0f, 4.0f, 0.0f));
    ASSERT_TRUE(m_pxEntity->GetStoredPhysicsVelocity(SECT::kuLampID, xLinear, xAngular, true));
    EXPECT_EQ(xLinear.y, 2.0f);
    EXPECT_EQ(xAngular.y, 4.0f);
    // Without the pending record asked for, the part's own (none) answers.
    EXPECT_FALSE(m_pxEntity->GetStoredPhysicsVelocity(SECT::kuLampID, xLinear, xAngular, false));

    // An Update before the client has used the velocity must keep it, otherwise a client that is
    // late would never see it.
    m_pxEntity->Update();
    EXPECT_TRUE(m_pxEntity->HasPendingVelocity());
    m_pxEntity->OnPendingVelocityUsed();
    m_pxEntity->Update();
    EXPECT_FALSE(m_pxEntity->HasPendingVelocity());
    EXPECT_FALSE(m_pxEntity->GetStoredPhysicsVelocity(SECT::kuLampID, xLinear, xAngular, true));
}

// Covers the ways placement is read and changed: properties looked up by hash, a teleport that
// tells the client, and scripted moves that ignore tiny differences.
TEST_F(Tolva_ServerEntityContainerTest, PlacementPropertiesTeleportsAndGamesceneMoves)
{
    // A quarter turn about y has the quaternion y component sin(45 degrees) = sqrt(0.5), about
    // 0.7071.
    float const fHalf = std::sqrt(0.5f);
    Tolva_Quat const xTurn = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0.0f, 1.0f, 0.0f), 1.5707963f);
    m_pxEntity->SetPlacement(Tolva_Vector_3(4.0f, 5.0f, 6.0f), xTurn);
    struct Case
    {
        unsigned int uHash;
        Tolva_Vector_3 xExpected;
    };
    // After the position come directions under that quarter turn: it takes (1, 0, 0) to (0, 0, -1)
    // and (0, 0, 1) to (1, 0, 0), while the y axis is unaffected. A turn the other way would flip
    // the signs of the first and last of these.
    Case const axCases[] = {
        {0x02A6AF24u, Tolva_Vector_3(4.0f, 5.0f, 6.0f)},
        {0x8EECF456u, Tolva_Vector_3(0.0f, 0.0f, -1.0f)},
        {0x288598ABu, Tolva_Vector_3(0.0f, -1.0f, 0.0f)},
        {0xEDF9833Fu, Tolva_Vector_3(1.0f, 0.0f, 0.0f)},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Any_Type xValue;
        ASSERT_TRUE(m_pxEntity->GetProperty(rxCase.uHash, xValue, Tolva_Any_Type())) << std::hex << rxCase.uHash;
        Tolva_Vector_3 const* const pxValue = xValue.GetValuePointer<Tolva_Vector_3>();
        ASSERT_NE(pxValue, nullptr);
        EXPECT_NEAR(pxValue->x, rxCase.xExpected.x, 1e-5f) << std::hex << rxCase.uHash;
        EXPECT_NEAR(pxValue->y, rxCase.xExpected.y, 1e-5f) << std::hex << rxCase.uHash;
        EXPECT_NEAR(pxValue->z, rxCase.xExpected.z, 1e-5f) << std::hex << rxCase.uHash;
    }
    Tolva_Any_Type xQuat;
    ASSERT_TRUE(m_pxEntity->GetProperty(0x359CD9F5u, xQuat, Tolva_Any_Type()));
    ASSERT_NE(xQuat.GetValuePointer<Tolva_Quat>(), nullptr);
    EXPECT_NEAR(xQuat.GetValuePointer<Tolva_Quat>()->y, fHalf, 1e-5f);

    // A teleport sends position and quaternion whole.
    Tolva_Matrix_3x3 xIdentity;
    SECT::LL::g_xClientHandled.clear();
    m_pxEntity->TeleportTo(Tolva_Vector_3(7.0f, 8.0f, 9.0f), xIdentity, true);
    std::vector<SECT::LL::Handled> const xTeleports = Sent(Tolva_ServerEntity_Container::kusMsgTeleport);
    ASSERT_EQ(xTeleports.size(), 1u);
    // 28 bytes are three floats of position and four of quaternion. Offset 24 is the last of them,
    // w, which is 1 for no rotation.
    ASSERT_EQ(xTeleports[0].xPayload.size(), 28u);
    EXPECT_EQ(FloatAt(xTeleports[0].xPayload, 0), 7.0f);
    EXPECT_EQ(FloatAt(xTeleports[0].xPayload, 24), 1.0f);
    EXPECT_TRUE(xTeleports[0].bGuaranteed);

    // Gamescene moves: a move below 1e-4 and the same rotation change nothing.
    m_pxEntity->SetPositionFromGS2(Tolva_Vector_3(7.00001f, 8.0f, 9.0f));
    EXPECT_EQ(m_pxEntity->GetPosition().x, 7.0f);
    m_pxEntity->SetPositionFromGS2(Tolva_Vector_3(7.5f, 8.0f, 9.0f));
    EXPECT_EQ(m_pxEntity->GetPosition().x, 7.5f);
    m_pxEntity->SetOrientationFromGS2(xIdentity);
    EXPECT_EQ(m_pxEntity->GetOrientation().w, 1.0f);
    Tolva_Matrix_3x3 xTurned;
    xTurn.ToMatrix(xTurned);
    m_pxEntity->SetOrientationFromGS2(xTurned);
    // The sign is ignored because a quaternion and its negative describe the same rotation, and
    // the conversion from a matrix may give either.
    EXPECT_NEAR(std::fabs(m_pxEntity->GetOrientation().y), fHalf, 1e-5f);
}

// A container created during play has no load step to wait for, so Create itself has to leave it
// with a tree, a guid and a sent create message.
TEST_F(Tolva_ServerEntityContainerTest, ARunTimeContainerIsInitialisedAndAnnouncedAtOnce)
{
    Tolva_ContainerRegistry::RegisterEngineKinds();
    Tolva_Container_InputState xState = State(SECT::kuLit);
    // The caller owns what Create returns, so it goes straight into a unique_ptr.
    std::unique_ptr<SECT::E> pxSpawned(SECT::E::Create(0x100u, xState, Tolva_Vector_3(1.0f, 0.0f, 0.0f), Tolva_Quat()));
    ASSERT_NE(pxSpawned, nullptr);
    Tolva_Network::FlushBufferedMessages();
    // Guids handed out at run time start at 10000000, well away from a fixed one such as 3100.
    EXPECT_GE(pxSpawned->GetGuid(), 10000000u);
    EXPECT_NE(pxSpawned->GetRoot(), nullptr);
    EXPECT_EQ(pxSpawned->GetInputState().GetHash(0), SECT::kuLit);
    EXPECT_TRUE(pxSpawned->GetFlags() & SECT::E::kuFlagCreateSent);
    pxSpawned.reset();

    // Only where the server runs.
    Tolva_Network::MessageHandler const pfnHandler = Tolva_Network::GetProjectServerMessageHandler();
    Tolva_Network::SetProjectServerMessageHandler(nullptr);
    EXPECT_EQ(SECT::E::Create(0x100u, xState, Tolva_Vector_3(), Tolva_Quat()), nullptr);
    Tolva_Network::SetProjectServerMessageHandler(pfnHandler);
}

// The message must be handled without effect for each kind of bad content: no health lost and
// nothing passed to the client.
TEST_F(Tolva_ServerEntityContainerTest, LinearImpulseMessagesThatCannotBeReadPushNothing)
{
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    // Seven 4-byte fields make 28 bytes: a three-float offset, two words, the yaw and one more
    // float. Resizing to 27 cuts the last field by one byte.
    auto const Payload = [](float fX, float fYaw, unsigned int uBytes) {
        SECT::LL::Bytes xOut;
        SECT::LL::Append(xOut, fX);
        SECT::LL::Append(xOut, 0.0f);
        SECT::LL::Append(xOut, 0.0f);
        SECT::LL::Append(xOut, 999u);
        SECT::LL::Append(xOut, 0x1234u);
        SECT::LL::Append(xOut, fYaw);
        SECT::LL::Append(xOut, 0.0f);
        xOut.resize(uBytes);
        return xOut;
    };
    float const fHealth = m_pxEntity->GetHealth(SECT::kuHealthID);
    // Short, non-finite offset, non-finite yaw, and an impulse blueprint
    // that does not exist.
    for (SECT::LL::Bytes const& rxPayload :
         {Payload(0.0f, 0.0f, 27u), Payload(fNaN, 0.0f, 28u), Payload(0.0f, fNaN, 28u), Payload(0.0f, 0.0f, 28u)})
    {
        SECT::LL::g_xClientHandled.clear();
        EXPECT_TRUE(SECT::LL::Deliver(*m_pxEntity, Tolva_ServerEntity_Container::kusMsgApplyForceLinear, rxPayload));
        EXPECT_EQ(m_pxEntity->GetHealth(SECT::kuHealthID), fHealth);
        EXPECT_TRUE(SECT::LL::g_xClientHandled.empty());
    }
}

// A dynamic mesh without a physics block of its own moves with its
// collection's body, so it answers the collection's stored pose; a mesh with
// its own block, or one without physics, has none until it stores its own.
TEST_F(Tolva_ServerEntityContainerTest, StoredPhysicsDataFallsBackToTheCollectionForSharedBodies)
{
    using M = Tolva_Container_Mesh;
    Tolva_Physics_Object* const pxBody = Tolva_Physics_Object::Create(Tolva_Physics_Object::TYPE_DYNAMIC);
    ASSERT_NE(pxBody, nullptr);
    // The body is moved away from the origin so that a stored pose can be told from one that was
    // never filled.
    pxBody->TeleportTo(Tolva_Vector_3(4.0f, 5.0f, 6.0f));
    struct Case
    {
        unsigned int uMeshFlags;
        bool bShared;
    };
    for (Case const& rxCase : {Case{0x8000u | M::kuFlagDynamic, true}, Case{0x8000u | M::kuFlagDynamic | M::kuFlagOwnPhysicsBlock, false},
                               Case{0x8000u | M::kuFlagDynamic | M::kuFlagNoPhysics, false}, Case{0x8000u, false}})
    {
        auto* const pxMesh = static_cast<M*>(Tolva_Container_System::FindContainer(0x201u));
        ASSERT_NE(pxMesh, nullptr);
        pxMesh->m_uMeshFlags = rxCase.uMeshFlags;
        // The flags are changed on the shared definition, and the tree is then rebuilt so that the
        // new flags apply and poses stored in the previous case are gone.
        m_pxEntity->DestroyInstance();
        m_pxEntity->CreateInstance(true);
        EXPECT_EQ(m_pxEntity->GetStoredPhysicsData(SECT::kuInnerMeshID), nullptr);
        Tolva_ServerContainerInstance* const pxCollection = m_pxEntity->FindFromUniqueID(SECT::kuInnerID);
        ASSERT_NE(pxCollection, nullptr);
        pxCollection->StorePhysicsParam(pxBody);
        Tolva_Container_PosOrientVel const* const pxShared = m_pxEntity->GetStoredPhysicsData(SECT::kuInnerMeshID);
        // Compares pointers and not values: a shared mesh has to answer with the collection's own
        // record, not with a copy of it.
        EXPECT_EQ(pxShared, rxCase.bShared ? pxCollection->GetStoredPhysicsData() : nullptr) << rxCase.uMeshFlags;
        // Once the mesh has stored a pose itself, that one is returned in all four cases, even
        // where the fallback applied a moment ago.
        m_pxEntity->FindFromUniqueID(SECT::kuInnerMeshID)->StorePhysicsParam(pxBody);
        Tolva_Container_PosOrientVel const* const pxOwn = m_pxEntity->GetStoredPhysicsData(SECT::kuInnerMeshID);
        ASSERT_NE(pxOwn, nullptr);
        EXPECT_NE(pxOwn, pxCollection->GetStoredPhysicsData());
        EXPECT_EQ(pxOwn->xPosition, Tolva_Vector_3(4.0f, 5.0f, 6.0f));
    }
    // An id no part has gives null, and so does a known id once the tree is destroyed.
    EXPECT_EQ(m_pxEntity->GetStoredPhysicsData(0x7777u), nullptr);
    m_pxEntity->DestroyInstance();
    EXPECT_EQ(m_pxEntity->GetStoredPhysicsData(SECT::kuInnerMeshID), nullptr);
    Tolva_Physics_Object::Destroy(pxBody);
}
