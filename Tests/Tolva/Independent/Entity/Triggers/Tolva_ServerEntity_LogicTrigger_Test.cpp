/*
 * Checks an entity that combines its inputs with AND, OR or XOR and sends one of two message
 * blocks depending on the result. Wire sets inputs, operator and blocks directly, while Input
 * switches one input by message, which can send a block by itself; message 5 asks for the current
 * state's block. What was sent is read from the shared log g_xLog, which has to be cleared before
 * a step whose output is checked alone. The last test builds records field by field, as the layout
 * depends on the version.
 */
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_LogicTrigger.h"

#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_TriggerPayloads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_serverentity_logictrigger_test
{
using Tolva_TriggerTestSupport::Deliver;
using Tolva_TriggerTestSupport::g_xLog;
using Tolva_TriggerTestSupport::Got;
typedef std::vector<std::string> Log;

constexpr unsigned int kuGuid = 5300;
// Block indexes, matching the order in which SetUp lists the blocks.
constexpr unsigned short kusTrue = 0;
constexpr unsigned short kusFalse = 1;

// Block 0 (true) sends 100, block 1 (false) sends 101, both to receiver 7000.
class Fixture : public Tolva_TriggerTestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_TriggerTestSupport::Fixture::SetUp();
        // The inner lists hold pairs of message number and receiver. A block's place in the outer
        // list is the index that a block reference uses.
        Tolva_TriggerTestSupport::Blocks({{{100, 7000u}}, {{101, 7000u}}});
    }
};

// Inputs 1, 2, 3 with the given states.
void Wire(Tolva_ServerEntity_LogicTrigger& rxTrigger, unsigned int uOperator, std::vector<unsigned int> const& xStates)
{
    // Hashes count from 1, so the states {1, 0, 5} become inputs 1, 2 and 3. An empty list gives a
    // count of 0, which the operator test uses.
    std::vector<Tolva_LogicTriggerInput> xInputs;
    for (unsigned int u = 0; u < xStates.size(); ++u)
        xInputs.push_back({u + 1, xStates[u]});
    // The vector goes away when this function returns, while the trigger is asked about its inputs
    // later, so SetInputs must not hold on to the pointer.
    rxTrigger.SetInputs(static_cast<unsigned int>(xInputs.size()), xInputs.data());
    rxTrigger.SetOperator(uOperator);
    Tolva_Entity_StaticMessageBlock xTrue, xFalse;
    xTrue.SetIndex(kusTrue);
    xFalse.SetIndex(kusFalse);
    rxTrigger.SetBlocks(xTrue, xFalse);
}

// Goes through the message handler: 20 switches the input with this hash on, 21 switches it off.
// The result is true also when no input has the hash, so callers check the log or the state as
// well.
bool Input(Tolva_ServerEntity_LogicTrigger& rxTrigger, unsigned int uHash, bool bOn)
{
    Tolva_Message_Set_Input_State const xPayload{uHash};
    return Deliver(rxTrigger, bOn ? 20 : 21, xPayload);
}
} // namespace tolva_serverentity_logictrigger_test

using Tolva_ServerEntityLogicTriggerTest = tolva_serverentity_logictrigger_test::Fixture;

// A state word counts by its lowest bit: {3, 2, 0} under XOR is 1 xor 0 xor 0, which is true, and
// {0, 2, 0} under OR is false although 2 is not zero. XOR is thus true for an odd number of inputs
// that are on. Operator 3, which is none of the three, gives false even with the inputs on.
TEST_F(Tolva_ServerEntityLogicTriggerTest, OperatorsCombineBitZeroOfEveryInput)
{
    using namespace tolva_serverentity_logictrigger_test;
    struct Case
    {
        char const* szName;
        unsigned int uOperator;
        std::vector<unsigned int> xStates;
        bool bState;
    };
    Case const axCases[] = {
        {"no inputs", 1, {}, false},
        {"AND all on", 0, {1, 1, 1}, true},
        {"AND one off", 0, {1, 0, 1}, false},
        {"OR one on", 1, {0, 0, 1}, true},
        {"OR none on", 1, {0, 2, 0}, false},
        {"XOR two of three on", 2, {1, 1, 0}, false},
        {"XOR one of three on", 2, {0, 1, 0}, true},
        {"XOR three on", 2, {1, 1, 1}, true},
        {"XOR looks at bit 0 only", 2, {3, 2, 0}, true},
        {"unknown operator", 3, {1, 1, 1}, false},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_ServerEntity_LogicTrigger xTrigger(38, kuGuid);
        Wire(xTrigger, c.uOperator, c.xStates);
        EXPECT_EQ(c.bState, xTrigger.EvaluateState());
        Tolva_Any_Type xValue;
        // The state property must give the same answer as the direct call, as a bool.
        ASSERT_TRUE(xTrigger.GetProperty(Tolva_ServerEntity_LogicTrigger::kuPropState, xValue, Tolva_Any_Type()));
        EXPECT_EQ(Tolva_Any_Type(c.bState), xValue);
    }
}

TEST_F(Tolva_ServerEntityLogicTriggerTest, InputsSendTheBlockOfAChangedStateOnlyWhileActive)
{
    using namespace tolva_serverentity_logictrigger_test;
    Tolva_ServerEntity_LogicTrigger xTrigger(38, kuGuid);
    xTrigger.SetEntityActive(true);
    // AND over off and on is false, so switching input 1 on makes the result true and sends block
    // 0, message 100.
    Wire(xTrigger, Tolva_ServerEntity_LogicTrigger::kuOperatorAnd, {0, 1});
    g_xLog.clear();
    EXPECT_TRUE(Input(xTrigger, 1, true));
    EXPECT_EQ(Got({100}, kuGuid), g_xLog);
    // Already on: no change, nothing sent; other bits of the word are kept.
    g_xLog.clear();
    EXPECT_TRUE(Input(xTrigger, 1, true));
    EXPECT_TRUE(g_xLog.empty());
    // The AND falls back to false, which sends the other block.
    EXPECT_TRUE(Input(xTrigger, 2, false));
    EXPECT_EQ(Got({101}, kuGuid), g_xLog);
    // An unknown hash is consumed with no effect.
    g_xLog.clear();
    EXPECT_TRUE(Input(xTrigger, 77, true));
    EXPECT_TRUE(g_xLog.empty());

    // Inactive: the state changes silently; a later 5 while active sends the new state's block.
    xTrigger.SetEntityActive(false);
    EXPECT_TRUE(Input(xTrigger, 2, true));
    // Even the explicit request is consumed without sending while the trigger is inactive. The
    // state is true all the same, since it follows from the inputs.
    EXPECT_TRUE(Deliver(xTrigger, 5));
    EXPECT_TRUE(g_xLog.empty());
    EXPECT_TRUE(xTrigger.EvaluateState());
    xTrigger.SetEntityActive(true);
    EXPECT_TRUE(Deliver(xTrigger, 5));
    EXPECT_EQ(Got({100}, kuGuid), g_xLog);

    // Notify on change clear: inputs never send, 5 still does.
    xTrigger.SetNotifyOnChange(false);
    g_xLog.clear();
    // The inputs are now off and on, so the AND is false and the 5 below sends block 1.
    EXPECT_TRUE(Input(xTrigger, 1, false));
    EXPECT_TRUE(g_xLog.empty());
    EXPECT_TRUE(Deliver(xTrigger, 5));
    EXPECT_EQ(Got({101}, kuGuid), g_xLog);
}

TEST_F(Tolva_ServerEntityLogicTriggerTest, ShortPayloadsAndOtherMessages)
{
    using namespace tolva_serverentity_logictrigger_test;
    // Built without a guid, the trigger starts out active and has a guid of its own, under which
    // the entity list finds it below.
    Tolva_ServerEntity_LogicTrigger xTrigger(38);
    EXPECT_TRUE(xTrigger.IsEntityActive());
    Wire(xTrigger, Tolva_ServerEntity_LogicTrigger::kuOperatorOr, {0});
    g_xLog.clear();
    // Two bytes are too few for the four-byte hash. The value is 1, the hash of the one input, so
    // taking it anyway could switch that input on and make the OR true.
    unsigned short const usShort = 1;
    EXPECT_TRUE(Deliver(xTrigger, 20, usShort));
    EXPECT_FALSE(xTrigger.EvaluateState());
    EXPECT_TRUE(g_xLog.empty());
    EXPECT_FALSE(xTrigger.HandleMessage(nullptr));
    // Message 4 deactivates the trigger.
    EXPECT_TRUE(Deliver(xTrigger, 4));
    EXPECT_FALSE(xTrigger.IsEntityActive());
    EXPECT_TRUE(xTrigger.IsBaseOrDerivativeOf(38));
    EXPECT_FALSE(xTrigger.IsBaseOrDerivativeOf(13));
    EXPECT_EQ(&xTrigger, Tolva_ServerEntity_LogicTrigger::s_xList.FindEntity(xTrigger.GetGuid(), false));
    Tolva_Any_Type xValue;
    // The position is optional: the property fails until one has been set.
    EXPECT_FALSE(xTrigger.GetProperty(Tolva_ServerEntity_LogicTrigger::kuPropPosition, xValue, Tolva_Any_Type()));
    xTrigger.SetPosition(Tolva_Vector_3(1, 2, 3));
    ASSERT_TRUE(xTrigger.GetProperty(Tolva_ServerEntity_LogicTrigger::kuPropPosition, xValue, Tolva_Any_Type()));
    EXPECT_EQ(Tolva_Any_Type(Tolva_Vector_3(1, 2, 3)), xValue);
}

TEST_F(Tolva_ServerEntityLogicTriggerTest, RecordsRoundTripAndOldVersionsRead)
{
    using namespace tolva_serverentity_logictrigger_test;
    using Tolva_TriggerTestSupport::Bytes;
    Tolva_ServerEntity_LogicTrigger xTrigger(38, kuGuid);
    // Input 3 holds 5 and not 1, so the copy shows that the whole state word is stored, not just
    // the bit that counts.
    Wire(xTrigger, Tolva_ServerEntity_LogicTrigger::kuOperatorXor, {1, 0, 5});
    xTrigger.SetNotifyOnChange(false);
    xTrigger.SetPosition(Tolva_Vector_3(4, 5, 6));
    Tolva_Chunk_Memory_Stream xOut(256u);
    xTrigger.WriteToChunkStream(xOut);
    Bytes const xRecord = Tolva_TriggerTestSupport::Written(xOut);
    {
        Tolva_Chunk_Memory_Stream xIn(xRecord.data(), static_cast<unsigned int>(xRecord.size()));
        // A guid of its own, as the writer is still alive beside the copy.
        Tolva_ServerEntity_LogicTrigger xCopy(38, kuGuid + 1);
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
        EXPECT_EQ(xRecord.size(), xIn.GetPosition());
        EXPECT_EQ(2u, xCopy.GetOperator());
        ASSERT_EQ(3u, xCopy.GetInputCount());
        EXPECT_EQ(3u, xCopy.GetInputs()[2].uInputHash);
        EXPECT_EQ(5u, xCopy.GetInputs()[2].uState);
        EXPECT_FALSE(xCopy.GetNotifyOnChange());
        EXPECT_TRUE(xCopy.HasPosition());
        EXPECT_EQ(Tolva_Vector_3(4, 5, 6), xCopy.GetPosition());
        EXPECT_EQ(kusFalse, xCopy.GetFalseBlock().GetIndex());
        EXPECT_FALSE(xCopy.IsOnUpdateableList());
    }
    // The reader makes a new trigger on each call, so that one read cannot leave values behind for
    // the next.
    Tolva_TriggerTestSupport::ExpectCutsRefused(xRecord, 0, [](Tolva_Chunk_Stream& rxIn) {
        Tolva_ServerEntity_LogicTrigger xCopy(38, kuGuid + 2);
        return xCopy.ReadFromChunkStream(rxIn);
    });

    struct Case
    {
        char const* szName;
        int iVersion;
        unsigned short usTrue;   // read back
        unsigned int uNotify;    // read back
        bool bPosition;
    };
    // The block indexes 7 and 8 are stored in all four records, but versions 1 and 2 give back
    // 0xFFFF for the true block. The notify word exists from version 2 on, and without it notify
    // stays on. The position exists from version 4 on.
    Case const axCases[] = {
        {"version 1: blocks dropped, notify stays on", 1, 0xFFFF, 1, false},
        {"version 2: notify read", 2, 0xFFFF, 0, false},
        {"version 3: blocks kept", 3, 7, 0, false},
        {"version 9 reads like 4", 9, 7, 0, true},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_Chunk_Memory_Stream xOld(128u);
        Tolva_TriggerTestSupport::ActivatableRecord(xOld);
        // Version, operator 1 (OR) and an input count of 1. The input itself comes much later,
        // after the blocks.
        xOld << c.iVersion << 1u << 1u;
        // The position goes in front of the blocks, as three floats followed by a flag.
        if (c.iVersion >= 4)
            xOld << 1.0f << 2.0f << 3.0f << true;
        xOld << static_cast<unsigned short>(7) << static_cast<unsigned short>(8);
        if (c.iVersion >= 2)
            xOld << 0u;
        // Input hash 9 with state 1, then a length of 5 and that many filler bytes, 4 + 1, which
        // the read has to pass over.
        xOld << 9u << 1u << 5 << 0xEEu << static_cast<unsigned char>(0xEE);
        // A marker behind the record. The read must stop in front of it, hence the 4 bytes taken
        // off the expected position.
        xOld << 0xAAAAAAAAu;
        Tolva_Chunk_Memory_Stream xIn(xOld.GetBuffer(), xOld.GetPosition());
        Tolva_ServerEntity_LogicTrigger xCopy(38, kuGuid + 3);
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
        EXPECT_EQ(xOld.GetPosition() - 4, xIn.GetPosition());
        EXPECT_EQ(c.usTrue, xCopy.GetTrueBlock().GetIndex());
        EXPECT_EQ(c.uNotify != 0, xCopy.GetNotifyOnChange());
        EXPECT_EQ(c.bPosition, xCopy.HasPosition());
        ASSERT_EQ(1u, xCopy.GetInputCount());
        EXPECT_EQ(9u, xCopy.GetInputs()[0].uInputHash);
    }
    // A count past the bytes left and a negative version are refused.
    for (int iVersion : {4, -1})
    {
        Tolva_Chunk_Memory_Stream xBad(128u);
        Tolva_TriggerTestSupport::ActivatableRecord(xBad);
        // With 8 bytes for an input's hash and state, 0x40000000 inputs would need 2^33 bytes.
        // That product is 0 in 32 bits, so a size check that multiplied in 32 bits would let the
        // count through.
        xBad << iVersion << 0u << 0x40000000u << 0.0f << 0.0f << 0.0f << false << static_cast<unsigned short>(0)
             << static_cast<unsigned short>(0) << 1u << 0;
        Tolva_Chunk_Memory_Stream xIn(xBad.GetBuffer(), xBad.GetPosition());
        Tolva_ServerEntity_LogicTrigger xCopy(38, kuGuid + 4);
        EXPECT_FALSE(xCopy.ReadFromChunkStream(xIn));
        EXPECT_EQ(0u, xCopy.GetInputCount());
    }
}
