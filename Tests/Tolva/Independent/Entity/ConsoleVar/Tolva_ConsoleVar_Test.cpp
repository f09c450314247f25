/*
 * Exercises console variables that entities name, change, track and save. A client entity refers
 * to a variable in the shared repository by name and may own it. A server entity reaches that same
 * variable through the client half with the same guid, so the tests build such pairs and then look
 * at the repository. Values travel as change messages, as times copied from a tracked trigger, or
 * as chunk and create streams. The repository, the clock, the network flag and the times hook are
 * global, so what a test sets there must be undone before the next one.
 */
#include "Tolva/Independent/Entity/ConsoleVar/Tolva_ClientEntity_ConsoleVar.h"
#include "Tolva/Independent/Entity/ConsoleVar/Tolva_ServerEntity_ConsoleVar.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_LevelLogicTestSupport.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetworkTestAccess.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace tolva_consolevar_test
{
using Tolva_LevelLogicTestSupport::Bytes;
using Tolva_LevelLogicTestSupport::Deliver;
using Tolva_LevelLogicTestSupport::MakeWithPayload;
using Tolva_TriggerTestSupport::g_xLog;
typedef Tolva_ClientEntity_ConsoleVar Client;
typedef Tolva_ServerEntity_ConsoleVar Server;
typedef Tolva_CommandConsole_VarRepository Repository;

constexpr char const* kszName = "Level.DoorsOpen";
// Lookups go by this hash. CodeVar registers the same name as the wide literal L"Level.DoorsOpen",
// so the two spellings must be changed together or the takeover test stops meeting the same
// variable.
inline unsigned int const kuHash = Tolva_GetHashID(kszName);

// Builds the payload of a change message: the operation first, then the operand, in the order the
// handler reads them. The operation is a plain int, so a test can also send a number that no
// operation has.
Bytes Change(int iOperation, float fValue)
{
    Bytes xOut;
    Tolva_LevelLogicTestSupport::Append(xOut, iOperation);
    Tolva_LevelLogicTestSupport::Append(xOut, fValue);
    return xOut;
}


// A variable of the console's own, registered as code registers one.
struct CodeVar
{
    int iValue = 0;
    bool bChanged = false;
    Repository::Var* pxVar = nullptr;
    // Registration hands out the address of iValue, so the object must stay where it is while the
    // variable is registered. The tests remove the variable before the CodeVar leaves scope.
    CodeVar(wchar_t const* wszName, int iMin, int iMax, bool bFailIfExists = true)
    {
        Repository::Var::Data xData;
        xData.m_pvData = &iValue;
        xData.m_xMinimum.i = iMin;
        xData.m_xMaximum.i = iMax;
        Tolva_CommandConsole::VarBase* const pxAdded =
            Repository::Add(wszName, Repository::Var::eTYPE_INT, xData, Tolva_CommandConsole::eTOLVA_REMOVE_DEFAULT, bFailIfExists);
        // Add answers the shared dummy when it gives no variable. Turning that into null lets
        // tests assert on pxVar and keeps the dummy's own fields from being written below.
        pxVar = pxAdded == &Tolva_CommandConsole::VarBase::s_xDummy ? nullptr : static_cast<Repository::Var*>(pxAdded);
        if (pxVar)
            pxVar->m_pbChanged = &bChanged;
    }
};

// A tracked time trigger (class 1) whose times the test sets.
struct TrackedTimes
{
    // The times are static because the server calls the getter through a plain function pointer,
    // which carries no object. They keep their values from one test to the next, so a test must
    // set them before it updates.
    static inline float s_fRemaining = 0.0f;
    static inline float s_fPeriod = 0.0f;
    // Succeeds for whichever entity is passed in. A trigger without a usable time is played by a
    // NaN in s_fRemaining, not by a false return.
    static bool Get(Tolva_Entity_Server const&, float& rfRemaining, float& rfPeriod)
    {
        rfRemaining = s_fRemaining;
        rfPeriod = s_fPeriod;
        return true;
    }
};
class TimeTrigger final : public Tolva_Entity_Server
{
public:
    explicit TimeTrigger(unsigned int uGuid) : Tolva_Entity_Server(Server::kusClassTimeTrigger, uGuid) {}
    // The trigger has no client half; the server entity under test only needs its guid and class
    // to track it.
    bool HasClientEntities() const override { return false; }
};

class Fixture : public Tolva_LevelLogicTestSupport::Fixture
{
protected:
    // The base fixture comes up first and the restriction check is added on top of it; TearDown
    // takes them down in the opposite order.
    void SetUp() override
    {
        Tolva_LevelLogicTestSupport::Fixture::SetUp();
        // The neutral restriction check refuses restricted variables.
        m_pxRestrictions = std::make_unique<Tolva_CommandConsole_Restrictions>(0u);
    }
    void TearDown() override
    {
        // The hook and the network flag outlive the fixture. Clearing them here also covers a test
        // that left early through a failed ASSERT.
        Server::s_pfnGetTimes = nullptr;
        Tolva_NetworkTestAccess::SetExternalNetworkActive(false);
        m_pxRestrictions.reset();
        Tolva_LevelLogicTestSupport::Fixture::TearDown();
    }
    std::unique_ptr<Tolva_CommandConsole_Restrictions> m_pxRestrictions;
};

using Tolva_ConsoleVarEntityTest = Fixture;

// Two entities naming one variable share it: the first to name it stores the value, the second
// only refers to it. Destroying the owner must hand over the storage, and destroying the last one
// must remove the variable.
TEST_F(Tolva_ConsoleVarEntityTest, OwnershipPassesOnDestructionAndTheLastRemovesTheVariable)
{
    auto pxFirst = std::make_unique<Client>(5400u);
    auto pxSecond = std::make_unique<Client>(5401u);
    ASSERT_TRUE(pxFirst->ChangeVarName(kszName, Client::TYPE_INT));
    ASSERT_TRUE(pxSecond->ChangeVarName(kszName, Client::TYPE_INT));
    EXPECT_TRUE(pxFirst->OwnsVariable());
    EXPECT_FALSE(pxSecond->OwnsVariable());
    // The count takes in the owner as well as the entity that merely refers to the variable, hence
    // 2.
    unsigned int uCount = 0;
    EXPECT_TRUE(Client::GetNumberOfReferences(kuHash, uCount));
    EXPECT_EQ(2u, uCount);

    // Kept so that the handover can be shown to leave the same Var object registered, not a new
    // one under the same hash.
    Repository::Var* const pxVar = Repository::Find(kuHash);
    ASSERT_NE(nullptr, pxVar);
    Client::SetInteger(pxVar, 42);
    // The value lives in the owner, so the data pointer has to move to the second entity before
    // the first one's memory goes. Otherwise the repository would point at freed storage.
    pxFirst.reset();
    // The variable stays, with its value, now stored by the second entity.
    ASSERT_EQ(pxVar, Repository::Find(kuHash));
    EXPECT_TRUE(pxSecond->OwnsVariable());
    EXPECT_EQ(42, Repository::GetIntValue(kuHash));
    EXPECT_NE(nullptr, pxVar->m_xData.m_pvData);
    EXPECT_EQ(42u, pxSecond->GetRawValue());
    pxSecond.reset();
    EXPECT_EQ(nullptr, Repository::Find(kuHash));
    // With no reference left the query returns false but still writes the count, replacing the 2
    // from the earlier call with 0.
    EXPECT_FALSE(Client::GetNumberOfReferences(kuHash, uCount));
    EXPECT_EQ(0u, uCount);

    // While every entity is destroyed nobody takes over: the variable goes.
    auto pxA = std::make_unique<Client>(5402u);
    auto pxB = std::make_unique<Client>(5403u);
    pxA->ChangeVarName(kszName, Client::TYPE_INT);
    pxB->ChangeVarName(kszName, Client::TYPE_INT);
    // pxB is still alive and would normally inherit from pxA. The flag suppresses that, and it is
    // cleared again at once because it is global and pxB itself is destroyed later.
    Tolva_Entity_System::SetCurrentlyDestroyingAllEntities(true);
    pxA.reset();
    Tolva_Entity_System::SetCurrentlyDestroyingAllEntities(false);
    EXPECT_EQ(nullptr, Repository::Find(kuHash));
}

TEST_F(Tolva_ConsoleVarEntityTest, CodeRegisteringTheNameTakesItOverAndKeepsItsVariableAfterTheEntity)
{
    auto pxEntity = std::make_unique<Client>(5410u);
    pxEntity->ChangeVarName(kszName, Client::TYPE_INT);
    Client::SetInteger(Repository::Find(kuHash), 9);
    // Passing false for bFailIfExists lets the registration succeed although the entity has
    // already created the name.
    CodeVar xCode(L"Level.DoorsOpen", 0, 100, false);
    ASSERT_NE(nullptr, xCode.pxVar);
    EXPECT_FALSE(pxEntity->OwnsVariable());
    // The 9 set while the entity owned the variable can still be read through it after it has lost
    // ownership.
    EXPECT_EQ(9u, pxEntity->GetRawValue());
    // The repository now points into xCode, which is why the entity can be destroyed below without
    // taking the value along.
    EXPECT_EQ(&xCode.iValue, Repository::Find(kuHash)->m_xData.m_pvData);
    // The entity's going leaves the code's variable alone.
    pxEntity.reset();
    EXPECT_EQ(xCode.pxVar, Repository::Find(kuHash));

    // An entity naming a code variable adopts its type and value, not owning it.
    xCode.iValue = 17;
    Client xLater(5411u);
    // The float request gives way to the registered int type. The raw value is therefore the
    // integer 17 and not the bit pattern of 17.0f.
    xLater.ChangeVarName(kszName, Client::TYPE_FLOAT);
    EXPECT_EQ(Client::TYPE_INT, xLater.GetType());
    EXPECT_FALSE(xLater.OwnsVariable());
    EXPECT_EQ(17u, xLater.GetRawValue());
    // xLater does not own the variable, so its destruction would not remove it. It is removed by
    // hand while the int it points at still exists.
    Repository::Remove(L"Level.DoorsOpen", false);
}

// Runs each operation on an int variable with its own range. Results are rounded with halves going
// away from zero, so 3 x 0.5 = 1.5 gives 2 and -1.5 gives -2, and are then held within the
// variable's limits.
TEST_F(Tolva_ConsoleVarEntityTest, ValueOperationsRoundHalfAwayWorkWideAndClamp)
{
    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        char const* szName;
        int iStart;
        int iMin;
        int iMax;
        // Operations as numbered in the message: 0 sets, 1 adds, 2 multiplies, 3 toggles. 4 is
        // none of these and must leave the value alone.
        int iOperation;
        float fValue;
        int iExpected;
    };
    // Toggling sends a nonzero value to 0 and 0 to 1. Sums and products past the int range stop at
    // its ends instead of wrapping: INT_MAX - 1 plus 10 ends at INT_MAX. A NaN result keeps the
    // old value, which is also why 0 x infinity, itself NaN, stays 0.
    Case const axCases[] = {
        {"toggle 7", 7, INT_MIN, INT_MAX, 3, 0.0f, 0},
        {"toggle 0", 0, INT_MIN, INT_MAX, 3, 0.0f, 1},
        {"3 x 0.5", 3, INT_MIN, INT_MAX, 2, 0.5f, 2},
        {"-3 x 0.5", -3, INT_MIN, INT_MAX, 2, 0.5f, -2},
        {"set 2.5", 0, INT_MIN, INT_MAX, 0, 2.5f, 3},
        {"set -2.5", 0, INT_MIN, INT_MAX, 0, -2.5f, -3},
        {"set beyond the maximum", 0, -10, 10, 0, 50.0f, 10},
        {"add beyond the minimum", 0, -10, 10, 1, -50.0f, -10},
        {"add past the int range", INT_MAX - 1, INT_MIN, INT_MAX, 1, 10.0f, INT_MAX},
        {"add below the int range", INT_MIN + 1, INT_MIN, INT_MAX, 1, -10.0f, INT_MIN},
        {"set a huge value", 0, INT_MIN, INT_MAX, 0, 1e30f, INT_MAX},
        {"multiply past the int range", INT_MAX / 2, INT_MIN, INT_MAX, 2, 4.0f, INT_MAX},
        {"multiply by minus infinity", 5, INT_MIN, INT_MAX, 2, -std::numeric_limits<float>::infinity(), INT_MIN},
        {"set NaN", 4, INT_MIN, INT_MAX, 0, fNaN, 4},
        {"add NaN", 4, INT_MIN, INT_MAX, 1, fNaN, 4},
        {"0 x infinity", 0, INT_MIN, INT_MAX, 2, std::numeric_limits<float>::infinity(), 0},
        {"unknown operation", 4, INT_MIN, INT_MAX, 4, 1.0f, 4},
    };
    Client xEntity(5420u);
    Server xServer(Server::kusClassID, 5420u);
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        CodeVar xVar(L"Test.Value", c.iMin, c.iMax);
        ASSERT_NE(nullptr, xVar.pxVar);
        xVar.iValue = c.iStart;
        // The code variable is registered first, so the entity only refers to it and the result
        // can be read straight from xVar.iValue.
        xEntity.ChangeVarName("Test.Value", Client::TYPE_INT);
        // Through the change message, as designers' static messages arrive.
        Deliver(xEntity, Client::kusMsgChange, Change(c.iOperation, c.fValue));
        EXPECT_EQ(c.iExpected, xVar.iValue);
        // The change flag follows the value, not the message: setting 0 to 50 with a maximum of 10
        // raises it, while setting 4 to NaN leaves it down.
        EXPECT_EQ(c.iExpected != c.iStart, xVar.bChanged);
        // The entity lets go of the name before the variable is removed. The removal then frees
        // the name for the next case, whose CodeVar refuses a name that already exists.
        xEntity.ChangeVarName(nullptr, Client::TYPE_NONE);
        Repository::Remove(L"Test.Value", false);
    }

    // Floats and bools.
    Client xFloat(5421u);
    xFloat.ChangeVarName("Test.Float", Client::TYPE_FLOAT);
    Repository::Var* const pxFloat = Repository::Find(Tolva_GetHashID("Test.Float"));
    // 1.5 x 3 = 4.5 is exact in binary, so the float comparison needs no tolerance; it also shows
    // that floats are not rounded to whole numbers.
    Client::DoSetOperation(pxFloat, 1.5f);
    Client::DoMultiplyOperation(pxFloat, 3.0f);
    EXPECT_EQ(4.5f, Repository::GetFloatValue(Tolva_GetHashID("Test.Float")));
    // The NaN is dropped and the value remains 4.5. The toggle then treats it like any nonzero
    // number and gives 0.
    Client::DoAddOperation(pxFloat, fNaN);
    Client::DoToggleBoolean(pxFloat);
    EXPECT_EQ(0.0f, Repository::GetFloatValue(Tolva_GetHashID("Test.Float")));
    Client xBool(5422u);
    xBool.ChangeVarName("Test.Bool", Client::TYPE_BOOL);
    Repository::Var* const pxBool = Repository::Find(Tolva_GetHashID("Test.Bool"));
    // For a bool any nonzero operand means true. Rounding it first, as for ints, would have turned
    // 0.25 into 0.
    Client::DoSetOperation(pxBool, 0.25f);
    EXPECT_TRUE(Repository::GetBoolValue(Tolva_GetHashID("Test.Bool")));
    // Adding is not arithmetic on bools: true plus -1 stays true instead of becoming 1 - 1 = 0.
    Client::DoAddOperation(pxBool, -1.0f);
    EXPECT_TRUE(Repository::GetBoolValue(Tolva_GetHashID("Test.Bool")));
    Client::DoToggleBoolean(pxBool);
    EXPECT_FALSE(Repository::GetBoolValue(Tolva_GetHashID("Test.Bool")));
}

TEST_F(Tolva_ConsoleVarEntityTest, ServerForwardsChangesRaisesBoolEdgesOnceAndAnswersProperties)
{
    Tolva_TriggerTestSupport::EventBlocks({2, 4});
    Client xClient(5430u);
    Server xServer(Server::kusClassID, 5430u);
    // Events 2 and 4 appear in the log as messages 102 and 104: the first when the bool becomes
    // true, the second when it becomes false.
    Tolva_TriggerTestSupport::SetEventTable(xServer, {2, 4});
    xClient.ChangeVarName("Level.Alarm", Client::TYPE_BOOL);
    // The server was never given a name. It finds the variable through the client entity with guid
    // 5430.
    ASSERT_NE(nullptr, xServer.GetVar());

    Tolva_TimersTestAccess::SetServerAbsoluteTime(12.0f);
    Deliver(xServer, Client::kusMsgChange, Change(Client::OPERATION_SET, 1.0f));
    EXPECT_TRUE(Repository::GetBoolValue(Tolva_GetHashID("Level.Alarm")));
    // A forwarded change is stamped with the server time at which it arrived, here 12.
    EXPECT_EQ(12.0f, xServer.GetLastChangeTime());
    // The log is emptied after the message so that it holds only what the updates raise. The
    // second update sees no new edge, so one entry is expected from two calls.
    g_xLog.clear();
    xServer.Update();
    xServer.Update();
    EXPECT_EQ((std::vector<std::string>{"7000 got 102 from 5430"}), g_xLog);
    // A flip there and back between two updates raises nothing.
    Deliver(xServer, Client::kusMsgChange, Change(Client::OPERATION_TOGGLE, 0.0f));
    Deliver(xServer, Client::kusMsgChange, Change(Client::OPERATION_TOGGLE, 0.0f));
    g_xLog.clear();
    xServer.Update();
    EXPECT_TRUE(g_xLog.empty());
    Deliver(xServer, Client::kusMsgChange, Change(Client::OPERATION_SET, 0.0f));
    xServer.Update();
    EXPECT_EQ((std::vector<std::string>{"7000 got 104 from 5430"}), g_xLog);

    // The 7 is a marker: it shows whether a property query assigned its output or left it
    // untouched.
    Tolva_Any_Type xOut(7);
    EXPECT_TRUE(xServer.GetProperty(Server::kuPropBool, xOut, Tolva_Any_Type::s_xEmpty));
    EXPECT_EQ(Tolva_Any_Type(false), xOut);
    // The other two hashes answer without assigning.
    xOut = Tolva_Any_Type(7);
    // A true return does not prove that xOut was written, so a caller must not read a result from
    // it on that ground alone.
    EXPECT_TRUE(xServer.GetProperty(Server::kuPropFloat, xOut, Tolva_Any_Type::s_xEmpty));
    EXPECT_EQ(Tolva_Any_Type(7), xOut);

    // A variable the change may not touch.
    Repository::Find(Tolva_GetHashID("Level.Alarm"))->m_bReadOnly = true;
    // The variable is false from the last set, so a true here would mean the read-only mark had
    // been ignored.
    Deliver(xServer, Client::kusMsgChange, Change(Client::OPERATION_SET, 1.0f));
    EXPECT_FALSE(Repository::GetBoolValue(Tolva_GetHashID("Level.Alarm")));
}

// The tracked value is the elapsed time, period minus remaining: 10 - 9 = 1. Writes closer
// together than a tenth of a second are dropped.
TEST_F(Tolva_ConsoleVarEntityTest, TrackedTimesAreLimitedToTenPerSecondAndNaNIsRefused)
{
    Server::s_pfnGetTimes = &TrackedTimes::Get;
    TimeTrigger xTimer(5440u);
    Client xClient(5441u);
    Server xServer(Server::kusClassID, 5441u);
    xClient.ChangeVarName("Level.Countdown", Client::TYPE_FLOAT);
    // The server finds the trigger by this guid, and the flag picks elapsed time as the value to
    // copy.
    xServer.SetTracking(5440u, Server::kuFlagTrackElapsed);
    unsigned int const uHash = Tolva_GetHashID("Level.Countdown");
    Tolva_NetworkTestAccess::SetExternalNetworkActive(true);
    TrackedTimes::s_fPeriod = 10.0f;

    struct Step
    {
        float fServerTime;
        float fRemaining;
        float fExpected;
    };
    // At 1.05 only 0.05 s have passed since the write at 1.00, so the elapsed 10 - 8 = 2 is never
    // stored. At 1.20 the gap is 0.2 s and 10 - 7 = 3 goes through.
    Step const axSteps[] = {
        {1.00f, 9.0f, 1.0f},   // elapsed 1
        {1.05f, 8.0f, 1.0f},   // within 0.1 s: dropped
        {1.20f, 7.0f, 3.0f},
        {1.25f, std::numeric_limits<float>::quiet_NaN(), 3.0f},   // no time: refused
        {1.40f, 6.0f, 4.0f},
    };
    for (Step const& s : axSteps)
    {
        SCOPED_TRACE(s.fServerTime);
        // Clock and remaining time are set before Update, which reads both.
        Tolva_TimersTestAccess::SetServerAbsoluteTime(s.fServerTime);
        TrackedTimes::s_fRemaining = s.fRemaining;
        xServer.Update();
        EXPECT_EQ(s.fExpected, Repository::GetFloatValue(uHash));
    }
    // Off again before the halves go: with it on, their guids would be
    // listed as recently destroyed for the next test.
    Tolva_NetworkTestAccess::SetExternalNetworkActive(false);
}

// Covers three formats in turn: the chunk record as written now, hand-built records of the other
// versions, and the stream that creates client entities. Comparing stream positions shows that a
// reader consumed exactly its own record, since anything else would misalign the data after it.
TEST_F(Tolva_ConsoleVarEntityTest, RecordsOfEveryVersionAndTheCreateStream)
{
    Client xClient(5450u);
    Server xServer(Server::kusClassID, 5450u);
    xClient.ChangeVarName(kszName, Client::TYPE_INT);
    {
        // Version 2 as written: name with its NUL, no padding.
        Tolva_Chunk_Memory_Stream xOut(256u);
        // No entity 77 is created here; the guid only has to survive the round trip.
        xServer.SetTracking(77u, 1u);
        xServer.SetType(Client::TYPE_INT);
        xServer.WriteToChunkStream(xOut);
        Client xCopy(5451u);
        // The original gives up the name before the copy reads it. The copy is then the first to
        // name the variable and becomes its owner, as checked below.
        xClient.ChangeVarName(nullptr, Client::TYPE_NONE);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
        EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
        EXPECT_STREQ(kszName, xCopy.GetName());
        EXPECT_EQ(1u, xCopy.GetFlags());
        EXPECT_TRUE(xCopy.OwnsVariable());
        // The same bytes also feed a server half, which keeps the tracked guid and the type where
        // the client half keeps the name.
        Server xServerCopy(Server::kusClassID, 5452u);
        Tolva_Chunk_Memory_Stream xIn2(xOut.GetBuffer(), xOut.GetPosition());
        ASSERT_TRUE(xServerCopy.ReadFromChunkStream(xIn2));
        EXPECT_EQ(77u, xServerCopy.GetTrackedGuid());
        EXPECT_EQ(Client::TYPE_INT, xServerCopy.GetType());
    }
    struct Case
    {
        char const* szName;
        int iVersion;
        // Length as stored in the record, counting the closing NUL: "Doors" is 5 characters, so 6.
        // A nameless record stores 0.
        unsigned int uLength;
        char const* szBytes;
        bool bPadded;
        bool bTail;
        bool bOk;
        // Name expected after a successful read; null means that the record was consumed but left
        // the entity without a name.
        char const* szKept;
    };
    std::string const xLong(200, 'n');
    // Two kinds of bad name differ here. A length past the end of the data fails the read, while a
    // 200-character name, 201 with its NUL, is read over whole and merely not kept.
    Case const axCases[] = {
        {"version 0 pads after the name", 0, 6, "Doors", true, false, true, "Doors"},
        {"version 1 pads and has the tail", 1, 6, "Doors", true, true, true, "Doors"},
        {"version 2 has no padding", 2, 6, "Doors", false, true, true, "Doors"},
        {"no name", 2, 0, "", false, true, true, nullptr},
        {"a length past the bytes left", 2, 0xFFFFFFFFu, "", false, false, false, nullptr},
        {"a name the console cannot hash whole is refused", 2, 201, xLong.c_str(), false, true, true, nullptr},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_Chunk_Memory_Stream xOut(512u);
        xOut << c.iVersion << 6u << 0u << 0u << static_cast<unsigned char>(1) << static_cast<unsigned char>(1) << true << 0;
        xOut << 1 << c.uLength;
        // The oversized length is written without any name bytes, because writing that many would
        // run far past the literal.
        if (c.uLength != 0 && c.uLength != 0xFFFFFFFFu)
            xOut.Write(c.uLength, c.szBytes);
        // The padding runs to a multiple of 4 of the stream position.
        while (c.bPadded && xOut.GetPosition() % 4 != 0)
            xOut << static_cast<unsigned char>(0xEE);
        if (c.bTail)
            xOut << 999u << 2u;
        Client xRead(5460u);
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        EXPECT_EQ(c.bOk, xRead.ReadFromChunkStream(xIn));
        if (!c.bOk)
            continue;
        EXPECT_EQ(xOut.GetPosition(), xIn.GetPosition());
        if (c.szKept)
            EXPECT_STREQ(c.szKept, xRead.GetName());
        else
            EXPECT_EQ(nullptr, xRead.GetName());
        // Client and server halves must agree on where the record ends, whichever version it has.
        Server xServerRead(Server::kusClassID, 5461u);
        Tolva_Chunk_Memory_Stream xIn2(xOut.GetBuffer(), xOut.GetPosition());
        EXPECT_TRUE(xServerRead.ReadFromChunkStream(xIn2));
        EXPECT_EQ(xOut.GetPosition(), xIn2.GetPosition());
    }
    // A negative version carries nothing after the server record.
    Tolva_Chunk_Memory_Stream xNegative(64u);
    xNegative << -1 << 6u << 0u << 0u << static_cast<unsigned char>(1) << static_cast<unsigned char>(1) << true << 0 << 0xABCDu;
    Server xNegativeRead(Server::kusClassID, 5462u);
    Tolva_Chunk_Memory_Stream xNegativeIn(xNegative.GetBuffer(), xNegative.GetPosition());
    EXPECT_TRUE(xNegativeRead.ReadFromChunkStream(xNegativeIn));
    // The last 4 bytes are the 0xABCD word, which belongs to whatever follows, so the reader must
    // stop in front of it.
    EXPECT_EQ(xNegative.GetPosition() - 4, xNegativeIn.GetPosition());

    // The create stream: type, flags, name, value; a missing client half
    // writes the null string and no entity keeps a name from it.
    Client xSource(5470u);
    Server xSourceServer(Server::kusClassID, 5470u);
    xSourceServer.SetTracking(TOLVA_GUID_NONE, 0u);
    xSource.ChangeVarName("Level.Score", Client::TYPE_INT);
    Tolva_Chunk_Memory_Stream xCreate(64u);
    // No client entity has guid 5471, so this server has no name to send.
    Server xOrphan(Server::kusClassID, 5471u);
    xOrphan.WriteToClientCreateStream(xCreate);
    Client xFromCreate(5472u);
    Tolva_Chunk_Memory_Stream xCreateIn(xCreate.GetBuffer(), xCreate.GetPosition());
    EXPECT_TRUE(xFromCreate.ReadFromClientCreateStream(xCreateIn));
    EXPECT_EQ(nullptr, xFromCreate.GetName());
    EXPECT_EQ(Client::TYPE_NONE, xFromCreate.GetType());

    // Type and value are put in place before the stream is written, as it carries the state of
    // that moment.
    xSourceServer.SetType(Client::TYPE_INT);
    Client::SetInteger(Repository::Find(Tolva_GetHashID("Level.Score")), 5);
    Tolva_Chunk_Memory_Stream xNamed(64u);
    xSourceServer.WriteToClientCreateStream(xNamed);
    Client xJoined(5473u);
    Tolva_Chunk_Memory_Stream xNamedIn(xNamed.GetBuffer(), xNamed.GetPosition());
    EXPECT_TRUE(xJoined.ReadFromClientCreateStream(xNamedIn));
    EXPECT_EQ(xNamed.GetPosition(), xNamedIn.GetPosition());
    EXPECT_STREQ("Level.Score", xJoined.GetName());
    EXPECT_EQ(Client::TYPE_INT, xJoined.GetType());
    // xSource is still alive and owns Level.Score, so the joining entity shares that variable and
    // its value 5.
    EXPECT_FALSE(xJoined.OwnsVariable());
    EXPECT_EQ(5u, xJoined.GetRawValue());
    // Cut short before the value.
    Client xCut(5474u);
    // The value is the last field, so leaving off a single byte is enough to make it incomplete.
    Tolva_Chunk_Memory_Stream xCutIn(xNamed.GetBuffer(), xNamed.GetPosition() - 1);
    EXPECT_FALSE(xCut.ReadFromClientCreateStream(xCutIn));
}
} // namespace tolva_consolevar_test
