/*
 * Exercises how state hashes travel through containers. Input hashes go through a state machine,
 * which applies damage overrides and yields output states. Child entries on those outputs then
 * become the inputs of child containers, either one child at a time or for many slots at once.
 * Other tests cover input changes under override flags, the one-byte index form and the stored
 * form read from a byte stream. Several tests compute the same answer by two routes and compare
 * them, so a change to one route must be matched in the other.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ContainerState.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

namespace tolva_container_state_test
{
namespace S = tolva_container_test_support;

inline constexpr unsigned int kuOpen = Tolva_GetHashID("open");
inline constexpr unsigned int kuClosed = Tolva_GetHashID("closed");
inline constexpr unsigned int kuBroken = Tolva_GetHashID("broken");
inline constexpr unsigned int kuA = Tolva_GetHashID("stateA");
inline constexpr unsigned int kuB = Tolva_GetHashID("stateB");

// Adds nothing to its base: it exists so each test here starts and ends with the base fixture's
// global resets, which the tests that register a child collection depend on.
class ContainerStateTest : public S::ContainerFixture
{
};

// Builds an input state whose count equals the list length and whose hashes follow list order, so
// {open, closed} gives input 0 open and input 1 closed. The comparisons below use it as the
// expected value, so the count has to be set as well as the hashes.
inline Tolva_Container_InputState Inputs(std::initializer_list<unsigned int> xHashes)
{
    Tolva_Container_InputState xState;
    xState.SetCount(static_cast<unsigned int>(xHashes.size()));
    unsigned int u = 0;
    for (unsigned int const uHash : xHashes)
        xState.SetHash(u++, uHash);
    return xState;
}

// Words written by fnWrite, read back by fnRead through a bounded reader.
template <class W, class R>
bool WriteAndRead(W const& fnWrite, R const& fnRead, unsigned int* puConsumed = nullptr)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    fnWrite(xOut);
    // The reader gets only the bytes written so far, not the whole buffer, so a read past the
    // written words meets the end of the data instead of spare buffer space. It works on xOut's
    // buffer, so xOut has to stay alive until fnRead returns.
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_RecordReader xReader(xIn);
    bool const bOk = fnRead(xReader);
    // Reported in bytes and filled in on failure too, so a test can check how far a refused read
    // got.
    if (puConsumed)
        *puConsumed = xReader.GetPosition();
    return bOk;
}
} // namespace tolva_container_state_test

using Tolva_ContainerStateTest = tolva_container_state_test::ContainerStateTest;
namespace CST = tolva_container_state_test;
namespace H = Tolva_ContainerStateHash;

// List order decides, not closeness: the search stops at the first entry whose threshold is at or
// above the health, and a state with no such entry answers its own hash.
TEST_F(Tolva_ContainerStateTest, DamageOverridesTakeTheFirstThresholdAtOrAboveTheHealth)
{
    Tolva_ContainerState xState(CST::kuOpen);
    // The higher threshold comes first on purpose. At health 20 both 50 and 25 qualify, and kuA
    // wins because it is listed first, so kuB can't be reached in this order.
    xState.GetDamageOverrides() = {{CST::kuA, 50.0f}, {CST::kuB, 25.0f}};
    struct Case
    {
        float fHealth;
        unsigned int uExpected;
    };
    for (Case const& c : {Case{100.0f, CST::kuOpen}, Case{150.0f, CST::kuOpen}, Case{99.9f, CST::kuOpen}, Case{50.0f, CST::kuA},
                          Case{20.0f, CST::kuA}, Case{0.0f, CST::kuA}})
        EXPECT_EQ(xState.GetDamageOverrideState(c.fHealth), c.uExpected) << c.fHealth;

    Tolva_ContainerState xLater(CST::kuOpen);
    // With the lower threshold first both entries can be reached: 25 stops at kuB, while 30 is
    // past 25 and goes on to kuA. The 99.9 entry also shows that a threshold counts when it equals
    // the health.
    xLater.GetDamageOverrides() = {{CST::kuB, 25.0f}, {CST::kuA, 99.9f}};
    EXPECT_EQ(xLater.GetDamageOverrideState(99.9f), CST::kuA);
    EXPECT_EQ(xLater.GetDamageOverrideState(30.0f), CST::kuA);
    EXPECT_EQ(xLater.GetDamageOverrideState(25.0f), CST::kuB);
    // The change is judged by the chosen state, not by the health: 100 is above both thresholds
    // and gives kuOpen, 99 is under 99.9 and gives kuA. From 100 to 100.5 both ends give kuOpen,
    // so nothing has changed.
    EXPECT_TRUE(xLater.HasDamageOverrideChanged(100.0f, 99.0f));
    EXPECT_FALSE(xLater.HasDamageOverrideChanged(100.0f, 100.5f));
    // The shared "on" state has no override to switch to, however far the health falls.
    EXPECT_FALSE(Tolva_ContainerState::s_xInvariantOn.HasDamageOverrideChanged(100.0f, 0.0f));
}

// Each input is looked up, overridden at most once for the given health, and the resulting hash is
// then resolved to a built-in state or one of the machine's own.
TEST_F(Tolva_ContainerStateTest, ConvertStateAppliesTheOverrideOnceAndResolvesBuiltIns)
{
    Tolva_ContainerStateMachine xMachine;
    Tolva_ContainerState xOpen(CST::kuOpen);
    xOpen.GetDamageOverrides() = {{CST::kuBroken, 50.0f}};
    Tolva_ContainerState xBroken(CST::kuBroken);
    // Would chain to "on" if overrides were applied twice.
    xBroken.GetDamageOverrides() = {{H::kuOn, 90.0f}};
    Tolva_ContainerState xToOn(CST::kuA);
    xToOn.GetDamageOverrides() = {{H::kuOn, 90.0f}};
    Tolva_ContainerState xToNothing(CST::kuB);
    // The override names a state the machine doesn't hold, so resolving it has to fall back to
    // "off" rather than keep kuB.
    xToNothing.GetDamageOverrides() = {{Tolva_GetHashID("nowhere"), 90.0f}};
    xMachine.GetStates() = {xOpen, xBroken, xToOn, xToNothing};

    Tolva_Container_OutputState xOut;
    // At health 40 all the thresholds (50 and 90) apply. Input 0 goes from open to broken and
    // stops there, input 1 reaches the built-in "on", input 2 ends at "off" through the missing
    // state, and input 3 is "off" because its own hash is unknown.
    xMachine.ConvertState(CST::Inputs({CST::kuOpen, CST::kuA, CST::kuB, Tolva_GetHashID("unknown")}), 40.0f, xOut);
    ASSERT_EQ(xOut.GetCount(), 4u);
    EXPECT_EQ(xOut.GetOutputStateHash(0), CST::kuBroken);
    EXPECT_EQ(xOut.GetOutputStateHash(1), H::kuOn);
    EXPECT_EQ(xOut.GetOutputStateHash(2), H::kuOff);
    EXPECT_EQ(xOut.GetOutputStateHash(3), H::kuOff);
    // Asking past the last output answers 0, which is distinct from the "off" hash given for an
    // unresolved state.
    EXPECT_EQ(xOut.GetOutputStateHash(4), 0u);

    // The same output object is used again. Health 100 is above the threshold of 50, so the open
    // state stays and the earlier broken result must be replaced.
    xMachine.ConvertState(CST::Inputs({CST::kuOpen}), 100.0f, xOut);
    EXPECT_EQ(xOut.GetOutputStateHash(0), CST::kuOpen);
    // Input 1 doesn't exist in a state with one input, so the answer is 0 and not "off".
    EXPECT_EQ(xMachine.GetDamageOverrideState(CST::Inputs({CST::kuOpen}), 10.0f, 1), 0u);
    // One changed input is enough: input 0 is "off" at both healths, while input 1 goes from open
    // to broken.
    EXPECT_TRUE(xMachine.HasDamageOverrideChanged(CST::Inputs({H::kuOff, CST::kuOpen}), 100.0f, 10.0f));
}

// Outputs are merged in order for each child input. A later entry replaces an earlier one, except
// that an input already "on" stays "on".
TEST_F(Tolva_ContainerStateTest, ChildInputsKeepOnAndTakeTheLaterOutput)
{
    Tolva_Container_Collection* const pxChild = AddCollection(0xC1u, {});
    // The child's own definition decides how many inputs the merged state has, so it must be
    // registered with three inputs before the query.
    pxChild->GetStateMachine().SetNumInputs(3);
    Tolva_ContainerState xFirst(CST::kuOpen);
    xFirst.GetChildEntries() = {{0xC1u, H::kuOn, 1}};
    Tolva_ContainerState xSecond(CST::kuClosed);
    // The first entry competes with the "on" already set for input 1 and loses. The second sets
    // input 2 to kuA, which the third state then replaces with kuB.
    xSecond.GetChildEntries() = {{0xC1u, CST::kuBroken, 1}, {0xC1u, CST::kuA, 2}};
    Tolva_ContainerState xThird(CST::kuA);
    xThird.GetChildEntries() = {{0xC1u, CST::kuB, 2}};

    Tolva_Container_OutputState xOut;
    xOut.SetNumInputs(3);
    xOut.SetState(0, &xFirst);
    xOut.SetState(1, &xSecond);
    xOut.SetState(2, &xThird);
    Tolva_Container_InputState xChild;
    xOut.GetChildInputState(0xC1u, xChild);
    // Input 0 is named by no entry and comes out as "off".
    EXPECT_EQ(xChild, CST::Inputs({H::kuOff, H::kuOn, CST::kuB}));

    // A hash with no registered container and no entries gives the plain off state, and xChild's
    // earlier three inputs must not survive.
    xOut.GetChildInputState(0xDEADu, xChild);
    EXPECT_EQ(xChild, Tolva_Container_InputState::s_xOffState);
}

// What a collection hands every child at once must be what each child
// would have been given one by one.
TEST_F(Tolva_ContainerStateTest, UniformOutputsMatchThePerChildAnswer)
{
    // The per-child route takes its input count from this definition, which is why the uniform
    // state is compared with two inputs below.
    AddCollection(0xC1u, {})->GetStateMachine().SetNumInputs(2);
    Tolva_ContainerState const xOn(H::kuOn);
    Tolva_ContainerState const xOff(H::kuOff);
    Tolva_ContainerState xOpen(CST::kuOpen);
    xOpen.GetChildEntries() = {{0xC1u, CST::kuA, 0}};
    Tolva_ContainerState const xZero(0u);
    struct Case
    {
        // Outputs in input order; a null pointer stands for an input that has no state. An
        // expected value of 0 means there is no uniform answer, so each child has to be asked
        // separately.
        std::vector<Tolva_ContainerState const*> xStates;
        unsigned int uUniform;
    } const axCases[] = {
        {{}, H::kuOff},
        {{nullptr, &xOff}, H::kuOff},
        {{&xOpen}, 0u},
        {{&xOpen, &xOn}, H::kuOn},
        {{&xOn, &xOpen}, H::kuOn},
        {{&xOff, &xZero}, 0u}, // a state named 0 is asked like any other
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Container_OutputState xOut;
        xOut.SetNumInputs(static_cast<unsigned int>(rxCase.xStates.size()));
        for (unsigned int u = 0; u < rxCase.xStates.size(); ++u)
            xOut.SetState(u, rxCase.xStates[u]);
        EXPECT_EQ(xOut.GetUniformChildState(), rxCase.uUniform) << rxCase.xStates.size();
        // With no uniform answer there is nothing to compare, as the children may then differ.
        if (rxCase.uUniform == 0)
            continue;
        Tolva_Container_InputState xChild;
        xOut.GetChildInputState(0xC1u, xChild);
        EXPECT_EQ(xChild, Tolva_Container_InputState::GetUniform(rxCase.uUniform == H::kuOn, 2));
    }
    // Zero inputs still gives a usable state, equal to the shared one, and a request for 12 is cut
    // to the 8 that a state can hold.
    EXPECT_EQ(Tolva_Container_InputState::GetUniform(true, 0), Tolva_Container_InputState::s_xOnState);
    EXPECT_EQ(Tolva_Container_InputState::GetUniform(false, 12).GetCount(), 8u);
}

// All slots at once must give what each child is given alone: duplicate
// entries (the first wins), a child hash in two slots, entries naming an
// input the child lacks, "off" and 0 named, empty slots, several inputs.
TEST_F(Tolva_ContainerStateTest, SlotsAtOnceMatchThePerChildAnswer)
{
    Tolva_ContainerState xOpen(CST::kuOpen);
    xOpen.GetChildEntries() = {{0xC1u, CST::kuA, 0}, {0xC2u, CST::kuB, 1}, {0xC1u, CST::kuB, 0}, {0xC3u, H::kuOff, 0},
                               {0xC2u, 0u, 0},        {0xC1u, CST::kuA, 7}, {0xC4u, CST::kuA, 9}, {0xC2u, CST::kuA, 1}};
    unsigned int const auHashes[] = {0xC1u, 0xC2u, 0xC3u, 0xC1u, 0xC4u, 0xC5u, 0xC2u};
    // Number of inputs of the child in each slot. 0xC1 has one input in slot 0 but eight in slot
    // 3, so its entry for input 7 counts only in slot 3, and a zero marks a slot with nothing to
    // fill.
    unsigned int const auInputs[] = {1u, 2u, 1u, 8u, 1u, 3u, 0u};
    constexpr unsigned int kuSlots = 7;
    Tolva_ContainerState const xOff(H::kuOff);
    Tolva_ContainerState const xOn(H::kuOn);
    struct Case
    {
        std::vector<Tolva_ContainerState const*> xStates;
        // Whether the call can answer all slots itself. It does so for exactly one named output,
        // with empty and "off" outputs beside it ignored; the other cases return false and are
        // handled by other routes.
        bool bAtOnce;
    } const axCases[] = {
        {{&xOpen}, true},
        {{nullptr, &xOff, &xOpen}, true},
        {{&xOpen, &xOpen}, false}, // two named outputs: asked per child
        {{&xOpen, &xOn}, false},
        {{&xOff}, false},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Container_OutputState xOut;
        xOut.SetNumInputs(static_cast<unsigned int>(rxCase.xStates.size()));
        for (unsigned int u = 0; u < rxCase.xStates.size(); ++u)
            xOut.SetState(u, rxCase.xStates[u]);
        // One block of kuMaxEntries words per slot, so input j of slot s is at s * kuMaxEntries +
        // j whatever the child's own input count is.
        unsigned int auStates[kuSlots * Tolva_Container_InputState::kuMaxEntries] = {};
        ASSERT_EQ(xOut.GetChildStatesForSlots(auHashes, auInputs, kuSlots, auStates), rxCase.bAtOnce) << rxCase.xStates.size();
        if (!rxCase.bAtOnce)
            continue;
        for (unsigned int s = 0; s < kuSlots; ++s)
        {
            if (auInputs[s] == 0)
                continue;
            // Uses the variant that is told the input count, because these child hashes are not
            // registered and there is no definition to ask.
            Tolva_Container_InputState xAlone;
            xOut.GetChildInputStateForInputs(auHashes[s], auInputs[s], xAlone);
            for (unsigned int j = 0; j < auInputs[s]; ++j)
                EXPECT_EQ(auStates[s * Tolva_Container_InputState::kuMaxEntries + j], xAlone.GetHash(j)) << "slot " << s << " input " << j;
        }
    }
    // Full hashed tables (their buckets collide) and collections past them
    // (searched slot by slot): every slot as it is alone.
    for (unsigned int const uSlots : {32u, 33u, 40u})
    {
        Tolva_ContainerState xMany(CST::kuOpen);
        std::vector<unsigned int> xHashes(uSlots);
        std::vector<unsigned int> xInputs(uSlots);
        for (unsigned int s = 0; s < uSlots; ++s)
        {
            // The modulus makes slot 29 repeat the hash of slot 0 (0x100), slot 30 that of slot 1,
            // and so on.
            xHashes[s] = 0x100u + (s % 29u) * 0x40u; // some hashes in two slots
            // Every seventh slot has no inputs; the rest have one to three. Slot 5 gets 1 + 5 % 3
            // = 3 inputs.
            xInputs[s] = s % 7u == 6u ? 0u : 1u + s % 3u;
            // Every fourth slot adds no entry of its own, so lookups that find nothing are covered
            // too. The input named is s % 3, the last one of a slot that has inputs: slot 5 names
            // input 2 of its three.
            if (s % 4u != 3u)
                xMany.GetChildEntries().push_back({xHashes[s], s % 2u ? CST::kuA : CST::kuB, s % 3u});
        }
        xMany.GetChildEntries().push_back({xHashes[0], CST::kuBroken, 0}); // later: the first stays
        Tolva_Container_OutputState xOut;
        xOut.SetNumInputs(1);
        xOut.SetState(0, &xMany);
        std::vector<unsigned int> xStates(uSlots * Tolva_Container_InputState::kuMaxEntries);
        ASSERT_TRUE(xOut.GetChildStatesForSlots(xHashes.data(), xInputs.data(), uSlots, xStates.data()));
        for (unsigned int s = 0; s < uSlots; ++s)
        {
            Tolva_Container_InputState xAlone;
            xOut.GetChildInputStateForInputs(xHashes[s], xInputs[s], xAlone);
            for (unsigned int j = 0; j < xInputs[s]; ++j)
                EXPECT_EQ(xStates[s * Tolva_Container_InputState::kuMaxEntries + j], xAlone.GetHash(j))
                    << uSlots << " slots, slot " << s << " input " << j;
        }
    }
    // Spot checks of the rules themselves.
    unsigned int auStates[kuSlots * Tolva_Container_InputState::kuMaxEntries] = {};
    Tolva_Container_OutputState xOut;
    xOut.SetNumInputs(1);
    xOut.SetState(0, &xOpen);
    ASSERT_TRUE(xOut.GetChildStatesForSlots(auHashes, auInputs, kuSlots, auStates));
    EXPECT_EQ(auStates[0], CST::kuA);              // first of two entries
    EXPECT_EQ(auStates[1 * 8 + 1], CST::kuB);      // first of two entries on input 1
    EXPECT_EQ(auStates[1 * 8 + 0], 0u);            // 0 named is passed on
    EXPECT_EQ(auStates[3 * 8 + 7], CST::kuA);      // the same child in another slot, input 7
    EXPECT_EQ(auStates[4 * 8 + 0], H::kuOff);      // an entry for input 9 is nobody's
    EXPECT_EQ(auStates[5 * 8 + 2], H::kuOff);      // no entry
}

// The low half of the flags holds a sticky bit per input. The high half holds one-shot bits from
// bit 16 up, which protect only while bit 31 is set.
TEST_F(Tolva_ContainerStateTest, OrdinaryChangesHonourStickyAndOneShotOverrides)
{
    Tolva_Container_InputState xCurrent = CST::Inputs({CST::kuClosed, CST::kuClosed});
    unsigned int uFlags = 0x1u;
    // Bit 0 protects input 0, so only input 1 takes the new hash. That one change makes the answer
    // true, and the sticky flag is left in place for the next change.
    EXPECT_TRUE(Tolva_Container_InputStateWithOverride::ChangeState(xCurrent, uFlags, CST::Inputs({CST::kuOpen, CST::kuOpen})));
    EXPECT_EQ(xCurrent, CST::Inputs({CST::kuClosed, CST::kuOpen}));
    EXPECT_EQ(uFlags, 0x1u);

    xCurrent = CST::Inputs({CST::kuClosed});
    // Bit 31 is the arming bit and bit 16 the one-shot bit of input 0. The first change is blocked
    // and clears only bit 31, so the same request goes through the second time although bit 16 is
    // still set.
    uFlags = 0x80010000u;
    EXPECT_FALSE(Tolva_Container_InputStateWithOverride::ChangeState(xCurrent, uFlags, CST::Inputs({CST::kuOpen})));
    EXPECT_EQ(xCurrent.GetHash(0), CST::kuClosed);
    EXPECT_EQ(uFlags, 0x00010000u);
    EXPECT_TRUE(Tolva_Container_InputStateWithOverride::ChangeState(xCurrent, uFlags, CST::Inputs({CST::kuOpen})));
    EXPECT_EQ(xCurrent.GetHash(0), CST::kuOpen);

    // Without a protecting bit the whole state is copied, count included.
    xCurrent = CST::Inputs({CST::kuClosed});
    uFlags = 0;
    EXPECT_TRUE(Tolva_Container_InputStateWithOverride::ChangeState(xCurrent, uFlags, CST::Inputs({CST::kuClosed, CST::kuOpen})));
    EXPECT_EQ(xCurrent.GetCount(), 2u);
    // Applying an equal state reports no change, so callers can use the answer to skip further
    // work.
    EXPECT_FALSE(Tolva_Container_InputStateWithOverride::ChangeState(xCurrent, uFlags, CST::Inputs({CST::kuClosed, CST::kuOpen})));
}

TEST_F(Tolva_ContainerStateTest, MergingOverridesSetsTheirKindAndSkipsZeroHashes)
{
    Tolva_Container_InputStateWithOverride xState;
    xState.m_xState = CST::Inputs({CST::kuClosed, CST::kuClosed, CST::kuClosed});
    // Input 1 starts out sticky, to show that an input skipped by a merge keeps its old kind as
    // well as its hash.
    xState.m_uOverrideFlags = 0x2u;
    // The mask picks which half of the flags the merged inputs enter. Inputs 0 and 2 set bits 16
    // and 18, bit 31 arms them, and the old bit 1 stays: 0x80000000 + 0x50000 + 0x2 = 0x80050002.
    EXPECT_TRUE(xState.MergeOverride(CST::Inputs({CST::kuOpen, 0u, CST::kuOpen}), 0xFFFF0000u));
    EXPECT_EQ(xState.m_xState, CST::Inputs({CST::kuOpen, CST::kuClosed, CST::kuOpen}));
    // Input 1 had a zero hash: its sticky bit stays; 0 and 2 became one-shot.
    EXPECT_EQ(xState.m_uOverrideFlags, 0x80050002u);
    // The same merge again alters neither hashes nor flags, so it answers false.
    EXPECT_FALSE(xState.MergeOverride(CST::Inputs({CST::kuOpen, 0u, CST::kuOpen}), 0xFFFF0000u));
    // Sticky replaces one-shot.
    EXPECT_TRUE(xState.MergeOverride(CST::Inputs({CST::kuOpen}), 0x7FFFu));
    // Input 0 already held kuOpen, so the true answer above comes from the flags alone: bit 16 is
    // swapped for bit 0, and input 2 keeps its one-shot bit 18. The shorter override doesn't
    // shrink the state either.
    EXPECT_EQ(xState.m_uOverrideFlags, 0x80040003u);
    EXPECT_EQ(xState.m_xState.GetCount(), 3u);
}

TEST_F(Tolva_ContainerStateTest, IndexFormsMapThroughTheMachine)
{
    Tolva_ContainerStateMachine xMachine;
    xMachine.GetStates() = {Tolva_ContainerState(CST::kuOpen), Tolva_ContainerState(CST::kuClosed)};
    // Index 0 is "off", 1 is "on", and the machine's states follow from 2 in list order, so
    // kuClosed, the second state, becomes 3. A zero hash, a state the machine lacks and inputs
    // past the count all become 0.
    Tolva_Container_InputState_Index const xIndex(CST::Inputs({CST::kuClosed, H::kuOn, 0u, CST::kuBroken, H::kuOff}), &xMachine);
    unsigned int const auExpected[] = {3, 1, 0, 0, 0, 0, 0, 0};
    for (unsigned int u = 0; u < 8; ++u)
        EXPECT_EQ(xIndex.GetIndex(u), auExpected[u]) << u;
    // Without a machine a named state can't be mapped and falls to index 0.
    EXPECT_EQ(Tolva_Container_InputState_Index(CST::Inputs({CST::kuOpen}), nullptr).GetIndex(0), 0u);

    unsigned char const aucBytes[] = {2, 3, 1, 4, 0};
    Tolva_Container_InputState xState;
    // Five inputs but only two bytes supplied: 2 and 3 map to the machine's states and the other
    // three inputs are "off".
    xState.Set(Tolva_Container_InputState_Index(5, aucBytes, 2), &xMachine);
    EXPECT_EQ(xState, CST::Inputs({CST::kuOpen, CST::kuClosed, H::kuOff, H::kuOff, H::kuOff}));
    // The count of 12 is cut to 8. Index 4 would be a third state, which this machine doesn't
    // have, so it becomes "off" like the inputs that got no byte.
    xState.Set(Tolva_Container_InputState_Index(12, aucBytes, 5), &xMachine);
    EXPECT_EQ(xState, CST::Inputs({CST::kuOpen, CST::kuClosed, H::kuOn, H::kuOff, H::kuOff, H::kuOff, H::kuOff, H::kuOff}));
    // A count of 0 still ends as a state with one input that is "off", not as an empty one.
    xState.Set(Tolva_Container_InputState_Index(0, aucBytes, 5), nullptr);
    EXPECT_EQ(xState, Tolva_Container_InputState::s_xOffState);
}

TEST_F(Tolva_ContainerStateTest, StoredFormsReadEveryVersionAndStopAtRefusedOnes)
{
    // Version 0: no input index, no overrides; version 1: overrides.
    struct Case
    {
        int iVersion;
        unsigned int uExpectedIndex;
        size_t uExpectedOverrides;
        // Set when the version isn't one the reader knows. The read still returns true, so callers
        // must look at this flag before reading anything that follows.
        bool bEnded;
    };
    for (Case const& c : {Case{0, 0, 0, false}, Case{1, 0, 1, false}, Case{2, 5, 1, false}, Case{3, 0, 0, true}, Case{-1, 0, 0, true}})
    {
        Tolva_ContainerState xRead;
        bool bEnded = false;
        unsigned int uConsumed = 0;
        EXPECT_TRUE(CST::WriteAndRead(
            [&](Tolva_Chunk_Stream& rxOut)
            {
                // Words in stored order: version, state hash, number of child entries, then a
                // child hash and state hash per entry.
                rxOut << c.iVersion << CST::kuOpen << 1u << 0xC1u << H::kuOn;
                // Only from version 2 does a child entry carry its input index; writing it for
                // older versions would shift the override words after it.
                if (c.iVersion >= 2)
                    rxOut << 5u;
                rxOut << 1u << CST::kuBroken << 30.0f;
            },
            [&](Tolva_RecordReader& rxIn) { return xRead.ReadFromChunkStream(rxIn, &bEnded); }, &uConsumed))
            << c.iVersion;
        EXPECT_EQ(bEnded, c.bEnded) << c.iVersion;
        if (c.bEnded)
        {
            // Only the version word was taken. The words after it are left alone because their
            // layout is unknown for that version.
            EXPECT_EQ(uConsumed, 4u);
            EXPECT_TRUE(xRead.GetChildEntries().empty());
            continue;
        }
        ASSERT_EQ(xRead.GetChildEntries().size(), 1u) << c.iVersion;
        EXPECT_EQ(xRead.GetChildEntries()[0].uInputIndex, c.uExpectedIndex);
        EXPECT_EQ(xRead.GetDamageOverrides().size(), c.uExpectedOverrides);
    }

    // Input states: count 12 keeps eight and consumes twelve; count 0 reads as 1.
    Tolva_Container_InputState xInputs;
    // Hides the variable of the same name in the loop above, which was local to each case.
    unsigned int uConsumed = 0;
    EXPECT_TRUE(CST::WriteAndRead(
        [](Tolva_Chunk_Stream& rxOut)
        {
            rxOut << 12u;
            for (unsigned int u = 0; u < 12; ++u)
                rxOut << (100u + u);
            rxOut << 0xEEEEu;
        },
        [&](Tolva_RecordReader& rxIn) { return xInputs.ReadFromChunkStream(rxIn); }, &uConsumed));
    EXPECT_EQ(xInputs.GetCount(), 8u);
    EXPECT_EQ(xInputs.GetHash(7), 107u);
    // The count and all twelve hashes are consumed, 13 words of 4 bytes, although just eight are
    // kept. The marker word after them stays unread, so a following record would start in the
    // right place.
    EXPECT_EQ(uConsumed, 52u);
    EXPECT_TRUE(CST::WriteAndRead([](Tolva_Chunk_Stream& rxOut) { rxOut << 0u; },
                                [&](Tolva_RecordReader& rxIn) { return xInputs.ReadFromChunkStream(rxIn); }));
    EXPECT_EQ(xInputs.GetCount(), 1u);
    // The stored zero brought no hash with it, so input 0 still holds 100 from the read before.
    EXPECT_EQ(xInputs.GetHash(0), 100u);
    // A count past the bytes left is refused.
    EXPECT_FALSE(CST::WriteAndRead([](Tolva_Chunk_Stream& rxOut) { rxOut << 0x40000000u << 1u; },
                                 [&](Tolva_RecordReader& rxIn) { return xInputs.ReadFromChunkStream(rxIn); }));
}

TEST_F(Tolva_ContainerStateTest, MachinesRoundTripAndRefuseWhatCannotTravel)
{
    Tolva_ContainerStateMachine xMachine;
    xMachine.SetNumInputs(2);
    Tolva_ContainerState xOpen(CST::kuOpen);
    xOpen.GetChildEntries() = {{0xC1u, H::kuOn, 1}};
    xOpen.GetDamageOverrides() = {{CST::kuBroken, 40.0f}};
    xMachine.GetStates() = {xOpen, Tolva_ContainerState(CST::kuClosed)};
    Tolva_ContainerStateMachine xRead;
    ASSERT_TRUE(CST::WriteAndRead([&](Tolva_Chunk_Stream& rxOut) { xMachine.WriteToChunkStream(rxOut); },
                                [&](Tolva_RecordReader& rxIn) { return xRead.ReadFromChunkStream(rxIn); }));
    EXPECT_EQ(xRead.GetNumInputs(), 2u);
    ASSERT_EQ(xRead.GetStates().size(), 2u);
    // Indices match the order of the states after reading as well: open is 2, closed is 3, and 4
    // lies past the end and reads as "off".
    EXPECT_EQ(xRead.FindIndexFromStateHash(CST::kuClosed), 3u);
    EXPECT_EQ(xRead.FindStateHashFromIndex(2), CST::kuOpen);
    EXPECT_EQ(xRead.FindStateHashFromIndex(4), H::kuOff);
    EXPECT_EQ(xRead.FindState(CST::kuOpen).GetDamageOverrides().size(), 1u);
    // Compares addresses: an unknown hash gives back the one shared off state, so callers get a
    // valid reference in every case.
    EXPECT_EQ(&xRead.FindState(Tolva_GetHashID("nothing")), &Tolva_ContainerState::s_xInvariantOff);
    EXPECT_TRUE(xRead.DoesStateExist(H::kuOn));
    // Being named as an override target doesn't make a state exist.
    EXPECT_FALSE(xRead.DoesStateExist(CST::kuBroken));

    // Version 0 keeps one input.
    ASSERT_TRUE(CST::WriteAndRead([](Tolva_Chunk_Stream& rxOut) { rxOut << 0 << 0u; },
                                [&](Tolva_RecordReader& rxIn) { return xRead.ReadFromChunkStream(rxIn); }));
    // The earlier read left two inputs, so this also shows that reading replaces the old count.
    EXPECT_EQ(xRead.GetNumInputs(), 1u);

    // Nine inputs, or 255 states, cannot be held or sent.
    EXPECT_FALSE(CST::WriteAndRead([](Tolva_Chunk_Stream& rxOut) { rxOut << 1 << 0u << 9u; },
                                 [&](Tolva_RecordReader& rxIn) { return xRead.ReadFromChunkStream(rxIn); }));
    // Two indices are taken by "off" and "on", so the 255th state would need index 256, which
    // doesn't fit the single byte used for an index.
    EXPECT_FALSE(CST::WriteAndRead(
        [](Tolva_Chunk_Stream& rxOut)
        {
            rxOut << 1 << 255u << 1u;
            for (unsigned int u = 0; u < 255; ++u)
                rxOut << 2 << (u + 1) << 0u << 0u;
        },
        [&](Tolva_RecordReader& rxIn) { return xRead.ReadFromChunkStream(rxIn); }));
    EXPECT_TRUE(xRead.GetStates().empty());

    // Override words arm on reading.
    unsigned int uWord = 1;
    EXPECT_TRUE(CST::WriteAndRead([](Tolva_Chunk_Stream& rxOut) { rxOut << 0u; },
                                [&](Tolva_RecordReader& rxIn) { return Tolva_Container_OverrideFlags::ReadFromChunkStream(rxIn, uWord); }));
    // A stored 0 comes back with only the arming bit set, and the previous value 1 is overwritten
    // rather than merged.
    EXPECT_EQ(uWord, 0x80000000u);
}
