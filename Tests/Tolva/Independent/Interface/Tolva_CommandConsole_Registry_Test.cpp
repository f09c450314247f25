// Command and variable registries: registration, lookup, removal, scopes,
// typed values with bounds and their messages.
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_IO.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_CmdList.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_VarRepository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The test program's presentation object: a default panel when a test asks for one.
Tolva_CommandConsole_IO* Tolva_CommandConsole::PlatformProject_CreateIO()
{
    // The flag is read at the moment of the call, so a test that wants a panel has to set it
    // before the console asks for one. With the flag false the answer is null.
    return Tolva_CommandConsole_TestSupport::g_bCreateDefaultIO ? new Tolva_CommandConsole_IO_Default : nullptr;
}

namespace
{
using Tolva_CommandConsole_TestSupport::TakeLines;
typedef Tolva_CommandConsole_VarRepository Repo;
typedef std::vector<std::wstring> Lines;

// Shared by every test that registers CountingCmd and zeroed only in the registry fixture's SetUp,
// so a count is meaningful only within a single test of that fixture.
int g_iCalls = 0;
// Tests register this one function under many names, so the count says how often something ran but
// not under which name. It returns true so that a result handed on by Exec can be told from a bool
// that started as false.
bool CountingCmd(bool)
{
    ++g_iCalls;
    return true;
}

class Tolva_CommandConsole_RegistryTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        g_iCalls = 0;
    }
};

// Follows the node links from the root without sorting, so the result shows the order the list
// itself keeps. The names are copied into strings, which leaves a result usable after its nodes
// have been removed.
std::vector<std::wstring> CommandNames()
{
    std::vector<std::wstring> xNames;
    for (Tolva_CommandConsole_CmdList::Node const* pxNode = Tolva_CommandConsole_CmdList::s_pxRoot; pxNode;
         pxNode = pxNode->GetNext())
        xNames.emplace_back(pxNode->GetName());
    return xNames;
}
}  // namespace

// A plain TEST without the fixture, since the fixture's SetUp would bring the console up. The
// assertion comes first because every later expectation holds only while the console is down.
TEST(Tolva_CommandConsole_Lifecycle, RegistrationOutsideTheConsoleLifeAnswersDummies)
{
    ASSERT_FALSE(Tolva_CommandConsole::IsInitialised());
    Tolva_CommandConsole::CmdBase* pxCmd = Tolva_CommandConsole::AddCmd(L"Early.Cmd", &CountingCmd);
    // A refused registration answers with the address of a shared dummy instead of null, so
    // calling code can chain setters on the result without a check. Comparing with s_xDummy is how
    // the tests recognise a refusal.
    EXPECT_EQ(&Tolva_CommandConsole::CmdBase::s_xDummy, pxCmd);
    EXPECT_FALSE(pxCmd->Execute(L"", false));
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"Early.Cmd"));

    int iValue = 0;
    Tolva_CommandConsole::VarBase* pxVar = Tolva_CommandConsole::AddVar(L"Early.Var", &iValue, 0, 10);
    EXPECT_EQ(&Tolva_CommandConsole::VarBase::s_xDummy, pxVar);
    // Chained calls on the dummy change nothing.
    EXPECT_EQ(pxVar, pxVar->SetHelpText("ignored"));
    // The dummy is one object for all refused variables. If it kept a text, the help of one failed
    // registration would show up on the next.
    EXPECT_STREQ("", Tolva_CommandConsole::VarBase::s_xDummy.m_szHelpText);
    EXPECT_TRUE(Tolva_CommandConsole::VarBase::s_xDummy.m_bReadOnly);
}

// Find takes a wide name, a narrow name or a hash, and its optional second argument switches from
// whole names to prefixes. All routes have to lead to the same node whatever the letter case.
TEST_F(Tolva_CommandConsole_RegistryTest, FindsByNameHashAndPrefixIgnoringCase)
{
    Tolva_CommandConsole::CmdBase* pxCmd = Tolva_CommandConsole::AddCmd(L"Cutscene.Skip", &CountingCmd);
    ASSERT_NE(&Tolva_CommandConsole::CmdBase::s_xDummy, pxCmd);

    EXPECT_EQ(pxCmd, Tolva_CommandConsole_CmdList::Find(L"cutscene.skip"));
    EXPECT_EQ(pxCmd, Tolva_CommandConsole_CmdList::Find("CUTSCENE.SKIP"));
    // The hash is made from lower-case text although the command was registered in mixed case. The
    // variable tests hash "T.Int" in mixed case, so the two together show that case does not alter
    // the hash.
    EXPECT_EQ(pxCmd, Tolva_CommandConsole_CmdList::Find(Tolva_GetHashID("cutscene.skip")));
    EXPECT_EQ(pxCmd, Tolva_CommandConsole_CmdList::Find(L"cutS", true));
    // One letter short of the registered name. Without the prefix argument this is a miss,
    // although the shorter "cutS" was a hit just above with it.
    EXPECT_EQ(nullptr, Tolva_CommandConsole_CmdList::Find(L"Cutscene.Ski"));
    EXPECT_EQ(nullptr, Tolva_CommandConsole_CmdList::Find(L"Cutz", true));
    EXPECT_EQ(nullptr, Tolva_CommandConsole_CmdList::Find(0u));
    EXPECT_TRUE(Tolva_CommandConsole::CmdExists("Cutscene.Skip"));

    bool bResult = false;
    // Two answers come back here: the return value says whether a command was run at all, and
    // bResult receives what the command itself returned. An unknown name, as in the last line of
    // this test, gives false for the first.
    EXPECT_TRUE(Tolva_CommandConsole_CmdList::Exec(L"CUTSCENE.SKIP", L"", false, &bResult));
    EXPECT_TRUE(bResult);
    EXPECT_EQ(1, g_iCalls);
    EXPECT_FALSE(Tolva_CommandConsole_CmdList::Exec(L"Cutscene.Play", L"", false, &bResult));
}

TEST_F(Tolva_CommandConsole_RegistryTest, NameClashesAreRefusedAndLeaveTheFirstEntry)
{
    int iValue = 3;
    float fValue = 0.0f;
    Tolva_CommandConsole::CmdBase* pxCmd = Tolva_CommandConsole::AddCmd(L"Game.Pause", &CountingCmd);
    Tolva_CommandConsole::VarBase* pxVar = Tolva_CommandConsole::AddVar(L"Game.Speed", &iValue, 0, 10);
    // Both counters are read after the two accepted registrations, so a later difference can only
    // come from the calls below.
    unsigned int const uCmdVersion = Tolva_CommandConsole_CmdList::s_uVersionCount;
    unsigned int const uVarVersion = Repo::s_uVersionCount;

    Tolva_CommandConsole::CmdBase* const pxCmdDummy = &Tolva_CommandConsole::CmdBase::s_xDummy;
    Tolva_CommandConsole::VarBase* const pxVarDummy = &Tolva_CommandConsole::VarBase::s_xDummy;
    // Commands and variables share one set of names, compared without case. Either kind therefore
    // blocks the other, and the differing value type of a second variable does not help it in.
    EXPECT_EQ(pxCmdDummy, Tolva_CommandConsole::AddCmd(L"GAME.PAUSE", &CountingCmd));   // command twice
    EXPECT_EQ(pxCmdDummy, Tolva_CommandConsole::AddCmd(L"game.speed", &CountingCmd));   // a variable's name
    EXPECT_EQ(pxVarDummy, Tolva_CommandConsole::AddVar(L"Game.SPEED", &fValue, 0.0f, 1.0f));
    EXPECT_EQ(pxVarDummy, Tolva_CommandConsole::AddVar(L"game.pause", &fValue, 0.0f, 1.0f));
    EXPECT_EQ(pxCmdDummy, Tolva_CommandConsole::AddCmd(L"", &CountingCmd));
    EXPECT_EQ(pxCmdDummy, Tolva_CommandConsole::AddCmd(nullptr, &CountingCmd));
    // Storage is required: a null pointer is refused for a number as well as for a text buffer,
    // even though the name is free.
    EXPECT_EQ(pxVarDummy, Tolva_CommandConsole::AddVar(L"Game.Null", static_cast<int*>(nullptr), 0, 1));
    EXPECT_EQ(pxVarDummy, Tolva_CommandConsole::AddVar(L"Game.Text", static_cast<wchar_t*>(nullptr), 8));

    // Characters of 256 and above hash as '?', so these two names collide.
    EXPECT_NE(pxCmdDummy, Tolva_CommandConsole::AddCmd(L"Name.\u4E2D", &CountingCmd));
    EXPECT_EQ(pxCmdDummy, Tolva_CommandConsole::AddCmd(L"Name.\u4E8C", &CountingCmd));

    EXPECT_EQ(pxCmd, Tolva_CommandConsole_CmdList::Find(L"Game.Pause"));
    EXPECT_EQ(pxVar, Repo::Find(L"Game.Speed"));
    EXPECT_EQ(3, Repo::GetIntValue("Game.Speed"));
    // Four AddVar calls were refused since the counter was read, and none of them may move it.
    // Anything that watches the version to notice changes would otherwise refresh for nothing.
    EXPECT_EQ(uVarVersion, Repo::s_uVersionCount);
    EXPECT_NE(uCmdVersion, Tolva_CommandConsole_CmdList::s_uVersionCount);   // "Name.?" went in
    EXPECT_TRUE(TakeLines().empty());   // refusals are silent
}

TEST_F(Tolva_CommandConsole_RegistryTest, ListsInCaseInsensitiveNameOrder)
{
    Tolva_CommandConsole_CmdList::Shutdown();   // without the built-in commands
    for (wchar_t const* wszName : {L"b", L"A", L"c", L"B2", L"a1"})
        Tolva_CommandConsole::AddCmd(wszName, &CountingCmd);
    // Plain character order would give A, B2, a1, b, c, because capitals sort before small
    // letters. Ignoring case puts a1 second, and b comes before B2 because the shorter name goes
    // first when it begins the longer one.
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"a1", L"b", L"B2", L"c"}), CommandNames());

    // Removal ignores case too, so "B" takes out "b". It matches whole names here, which is why B2
    // stays, and the second call returns false because nothing is left to remove.
    EXPECT_TRUE(Tolva_CommandConsole::RemoveCmd(L"B"));
    EXPECT_FALSE(Tolva_CommandConsole::RemoveCmd(L"B"));
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"a1", L"B2", L"c"}), CommandNames());
    EXPECT_EQ(nullptr, Tolva_CommandConsole_CmdList::Find(L"b"));
}

TEST_F(Tolva_CommandConsole_RegistryTest, VariablesAreRemovedByNameOrPrefix)
{
    bool abValues[4] = {};
    // All four variables point at the same bool. Only names have to be unique, not the storage
    // behind them.
    for (wchar_t const* wszName : {L"HUD.Ammo", L"hud.Map", L"HUDX", L"Other"})
        Tolva_CommandConsole::AddVar(wszName, &abValues[0]);
    // The dot is part of the prefix, so HUD.Ammo and hud.Map go while HUDX stays. The false from
    // the second call shows that the first one removed both matches and did not stop at one.
    EXPECT_TRUE(Tolva_CommandConsole::RemoveVar(L"hud.", true));
    EXPECT_FALSE(Tolva_CommandConsole::RemoveVar(L"hud.", true));
    EXPECT_TRUE(Tolva_CommandConsole::VarExists(L"HUDX"));
    EXPECT_TRUE(Tolva_CommandConsole::RemoveVar(L"hudx"));
    EXPECT_FALSE(Tolva_CommandConsole::VarExists("HUDX"));
    EXPECT_TRUE(Tolva_CommandConsole::VarExists("Other"));
    EXPECT_EQ(nullptr, Repo::Find(L"HUD.Ammo"));
}

TEST_F(Tolva_CommandConsole_RegistryTest, RestrictionScopesNestAndMayEndOutOfOrder)
{
    EXPECT_EQ(uTOLVA_CONSOLE_DEFAULT_RESTRICTIONS, g_uRestrictFlags);
    {
        Tolva_CommandConsole_Restrictions xOuter(1);
        {
            Tolva_CommandConsole_Restrictions xInner(6);
            // An inner scope replaces the outer flags and does not add to them: 1 combined with 6
            // would read 7 here.
            EXPECT_EQ(6u, g_uRestrictFlags);
            Tolva_CommandConsole::AddCmd(L"Inner", &CountingCmd);
        }
        EXPECT_EQ(1u, g_uRestrictFlags);
        Tolva_CommandConsole::AddCmd(L"Outer", &CountingCmd);
    }
    EXPECT_EQ(uTOLVA_CONSOLE_DEFAULT_RESTRICTIONS, g_uRestrictFlags);
    // A command takes the flags in force when it is registered and keeps them. Both scopes have
    // ended by now, yet the nodes still hold 6 and 1.
    EXPECT_EQ(6u, Tolva_CommandConsole_CmdList::Find(L"Inner")->m_uRestrictFlags);
    EXPECT_EQ(1u, Tolva_CommandConsole_CmdList::Find(L"Outer")->m_uRestrictFlags);

    // Out of order: the middle scope ends first; the inner one then falls back to the outer.
    auto* pxOuter = new Tolva_CommandConsole_Restrictions(4);
    auto* pxMiddle = new Tolva_CommandConsole_Restrictions(1);
    auto* pxInner = new Tolva_CommandConsole_Restrictions(7);
    delete pxMiddle;
    EXPECT_EQ(7u, g_uRestrictFlags);
    // The flags must go back to 4, not 1. A scope that merely saved the previous value at its
    // start would bring back the 1 of the middle scope, which no longer exists.
    delete pxInner;
    EXPECT_EQ(4u, g_uRestrictFlags);
    delete pxOuter;
    EXPECT_EQ(uTOLVA_CONSOLE_DEFAULT_RESTRICTIONS, g_uRestrictFlags);
    // With the last scope gone, both the current-scope pointer and the count must be back at their
    // empty state, or later scopes would link to a deleted object.
    EXPECT_EQ(nullptr, g_pxCurRestrictionHelper);
    EXPECT_EQ(0u, g_uNumRestrictionHelpers);

    EXPECT_TRUE(Tolva_CommandConsole_Restrictions::IsAllowed(6, 0xFFFFFFFFu));
    EXPECT_FALSE(Tolva_CommandConsole_Restrictions::IsAllowed(6, 1));
    EXPECT_TRUE(Tolva_CommandConsole_Restrictions::IsAllowed(4, 4));
    EXPECT_FALSE(Tolva_CommandConsole_Restrictions::IsAllowed(1, 4));
}

TEST_F(Tolva_CommandConsole_RegistryTest, PerLevelRegistrationsGoAtReset)
{
    bool bLevel = false;
    bool bKept = false;
    {
        // The removal type applies to whatever is registered while this object lives, commands and
        // variables alike. The closing brace has to come before the Kept entries, or Reset would
        // take them as well.
        Tolva_CommandConsole_RemoveType xLevel(Tolva_CommandConsole::eTOLVA_REMOVE_ON_RESET);
        Tolva_CommandConsole::AddCmd(L"Level.Cmd", &CountingCmd);
        Tolva_CommandConsole::AddVar(L"Level.Var", &bLevel);
    }
    Tolva_CommandConsole::AddCmd(L"Kept.Cmd", &CountingCmd);
    Tolva_CommandConsole::AddVar(L"Kept.Var", &bKept);
    // Read after the last registration, so the difference checked at the end can only come from
    // Reset removing the level command.
    unsigned int const uVersion = Tolva_CommandConsole_CmdList::s_uVersionCount;

    Tolva_CommandConsole::Reset();
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"Level.Cmd"));
    EXPECT_FALSE(Tolva_CommandConsole::VarExists(L"Level.Var"));
    EXPECT_TRUE(Tolva_CommandConsole::CmdExists(L"Kept.Cmd"));
    EXPECT_TRUE(Tolva_CommandConsole::VarExists(L"Kept.Var"));
    EXPECT_TRUE(Tolva_CommandConsole::CmdExists(L"Help"));
    EXPECT_NE(uVersion, Tolva_CommandConsole_CmdList::s_uVersionCount);
}

TEST_F(Tolva_CommandConsole_RegistryTest, CallbackObjectsAreClonedByTheNode)
{
    struct Counter
    {
        int m_iCount = 0;
        bool Add(unsigned int uValue, bool, bool)
        {
            m_iCount += static_cast<int>(uValue);
            return true;
        }
    } xCounter;
    {
        // The callback object dies at the end of this block, before the command is first executed.
        // Only the callback is cloned, though: the clone still points at xCounter, which must
        // outlive every run of the command.
        Tolva_Callback_MemberFunction<Counter, bool, unsigned int, bool, bool> xCallback(&xCounter, &Counter::Add);
        Tolva_CommandConsole::AddCmd(L"Count.Add", xCallback);
    }   // the node keeps its own copy
    // The argument is parsed before Add sees it, in decimal and in hexadecimal: 5 and then 0x10,
    // which is 16, add up to 21.
    Tolva_CommandConsole::Execute(L"Count.Add 5");
    Tolva_CommandConsole::Execute(L"Count.Add 0x10");
    EXPECT_EQ(21, xCounter.m_iCount);
    // A null callback makes a node that is not valid: it is found but never runs.
    Tolva_CommandConsole::AddCmd(L"Count.Null", static_cast<bool (*)(bool)>(nullptr));
    // An assertion and not an expectation, because the next line dereferences the result.
    ASSERT_NE(nullptr, Tolva_CommandConsole_CmdList::Find(L"Count.Null"));
    EXPECT_FALSE(Tolva_CommandConsole_CmdList::Find(L"Count.Null")->IsValid());
    EXPECT_FALSE(Tolva_CommandConsole_CmdList::Exec(L"Count.Null", L"", false, nullptr));
}

TEST_F(Tolva_CommandConsole_RegistryTest, CodeTakesOverAVariableALevelEntityOwns)
{
    // These are static because the handler below is a lambda without captures, which can reach
    // static variables but not the test's locals.
    static bool ls_bEntityValue = false;
    static int ls_iRemoved = 0;
    // A static keeps its value if the test is run again in the same process, so the count has to
    // be set back by hand.
    ls_iRemoved = 0;
    Repo::Var::Data xData;
    xData.m_pvData = &ls_bEntityValue;
    ASSERT_NE(&Tolva_CommandConsole::VarBase::s_xDummy,
              Repo::Add(L"Level.Switch", Repo::Var::eTYPE_BOOL, xData, Tolva_CommandConsole::eTOLVA_REMOVE_ON_RESET, true));

    bool bCode = true;
    // No entity system answering: the code registration is refused.
    EXPECT_EQ(&Tolva_CommandConsole::VarBase::s_xDummy, Tolva_CommandConsole::AddVar(L"Level.Switch", &bCode));

    // The handler stands in for an entity system: the repository asks it to give up a name, and
    // its return value says whether the name is free now. It removes by whole name, so only the
    // contested variable goes.
    Repo::s_pfnRemoveOwnedVar = [](wchar_t const* wszName, Repo::Var::TYPE, Repo::Var::Data const&,
                                   Tolva_CommandConsole::REMOVE) {
        ++ls_iRemoved;
        return Repo::Remove(wszName, false);
    };
    // An entity registering over an existing name is refused without asking.
    EXPECT_EQ(&Tolva_CommandConsole::VarBase::s_xDummy,
              Repo::Add(L"Level.Switch", Repo::Var::eTYPE_BOOL, xData, Tolva_CommandConsole::eTOLVA_REMOVE_ON_RESET, true));
    // Still zero, so the refusal just above was decided by the repository alone. Only a
    // registration from code leads to the handler being asked.
    EXPECT_EQ(0, ls_iRemoved);
    Tolva_CommandConsole::VarBase* pxVar = Tolva_CommandConsole::AddVar(L"Level.Switch", &bCode);
    // The handler is a static member shared by the whole program. It is cleared before the checks
    // so that it does not stay installed for later tests.
    Repo::s_pfnRemoveOwnedVar = nullptr;
    EXPECT_NE(&Tolva_CommandConsole::VarBase::s_xDummy, pxVar);
    EXPECT_EQ(1, ls_iRemoved);
    // The entity's bool is false and bCode is true, so reading true proves that the name now leads
    // to the new storage.
    EXPECT_TRUE(Repo::GetBoolValue("Level.Switch"));   // now the code's storage
}

// -- Variables ---------------------------------------------------------------

namespace
{
// One step of a sequence, not a case on its own: the variables keep their values from row to row,
// so a refused row expects the value left by the last accepted one.
struct SetCase
{
    wchar_t const* m_wszName;
    wchar_t const* m_wszText;
    bool m_bAccepted;
    wchar_t const* m_wszValueAfter;   // as ReportValue prints it
    Lines m_xMessages;
};

// The members are the storage that the registered variables point at. A test can therefore set a
// value by name and read it from the member, or the other way round.
class Tolva_CommandConsole_VarsTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    void SetUp() override
    {
        // Has to come first, since a registration made while the console is down only returns the
        // dummy.
        Fixture::SetUp();
        m_bFlag = false;
        m_iInt = 50;
        m_uUInt = 7;
        m_fFloat = 0.5f;
        m_awcText[0] = 0;
        Tolva_CommandConsole::AddVar(L"T.Flag", &m_bFlag);
        Tolva_CommandConsole::AddVar(L"T.Int", &m_iInt, 0, 100);
        // The upper bound is above the largest signed int on purpose. Read as signed it becomes
        // 4000000000 - 4294967296 = -294967296, the number that the range message prints.
        Tolva_CommandConsole::AddVar(L"T.UInt", &m_uUInt, 0u, 4000000000u);
        Tolva_CommandConsole::AddVar(L"T.Float", &m_fFloat, -1.0f, 1.0f);
        // The size counts the terminator, so 32 elements hold at most 31 characters, which is the
        // length that the messages name.
        Tolva_CommandConsole::AddVar(L"T.Text", m_awcText, 32);
    }

    bool m_bFlag;
    int m_iInt;
    unsigned int m_uUInt;
    float m_fFloat;
    wchar_t m_awcText[32];
};
}  // namespace

TEST_F(Tolva_CommandConsole_VarsTest, SettingFromTextChecksTypeAndBounds)
{
    std::wstring const xLong40(40, L'x');
    std::wstring const xLong31(31, L'x');
    // The text row is the one refusal that still changes the value: 40 characters come in, the
    // first 31 are stored, and the call reports the value as not accepted.
    std::wstring const xReport31 = L"T.Text: " + xLong31;
    SetCase const axCases[] = {
        {L"T.Flag", L"true", true, L"T.Flag: true", {}},
        {L"T.Flag", L"0", true, L"T.Flag: false", {}},
        {L"T.Flag", L"maybe", false, L"T.Flag: false",
         {L"Could not set boolean variable 'T.Flag' because value specified was invalid."}},
        {L"T.Int", L"100", true, L"T.Int: 100", {}},
        {L"T.Int", L"0x20", true, L"T.Int: 32", {}},
        {L"T.Int", L"101", false, L"T.Int: 32",
         {L"Could not set integer variable 'T.Int' because value specified was outside permitted range.",
          L"Allowed range of T.Int: [0,100]"}},
        {L"T.Int", L"-1", false, L"T.Int: 32",
         {L"Could not set integer variable 'T.Int' because value specified was outside permitted range.",
          L"Allowed range of T.Int: [0,100]"}},
        {L"T.Int", L"abc", false, L"T.Int: 32",
         {L"Could not set integer variable 'T.Int' because value specified was invalid."}},
        {L"T.Int", L"", false, L"T.Int: 32",
         {L"Could not set integer variable 'T.Int' because value specified was invalid."}},
        // Unsigned bounds are compared as signed: 4000000000 is below 0 that way.
        {L"T.UInt", L"3000000000", false, L"T.UInt: 7",
         {L"Could not set integer variable 'T.UInt' because value specified was outside permitted range.",
          L"Allowed range of T.UInt: [0,-294967296]"}},
        {L"T.Float", L"-0.25", true, L"T.Float: -0.250000", {}},
        {L"T.Float", L"1.5", false, L"T.Float: -0.250000",
         {L"Could not set floating point variable 'T.Float' because value specified was outside permitted range.",
          L"Allowed range of T.Float: [-1.0,1.0]"}},
        {L"T.Float", L"1e3", false, L"T.Float: -0.250000",
         {L"Could not set floating point variable 'T.Float' because value specified was invalid."}},
        {L"T.Text", L"\"two words\"", true, L"T.Text: two words", {}},
        {L"T.Text", L"\"unbalanced", true, L"T.Text: \"unbalanced", {}},
        {L"T.Text", xLong40.c_str(), false, xReport31.c_str(),
         {L"Truncated setting of string variable 'T.Text' because value specified was too long.",
          L"Allowed length of T.Text: 31 characters"}},
    };
    for (SetCase const& xCase : axCases)
    {
        SCOPED_TRACE(testing::Message() << "set " << std::wstring(xCase.m_wszName) << " to " << std::wstring(xCase.m_wszText));
        // Starts as the opposite of the expected answer, so the check below also fails if SetValue
        // never writes the flag.
        bool bAccepted = !xCase.m_bAccepted;
        // The return value is true for refused values too, because the variable was found and
        // could be written. Whether the value was taken comes back through bAccepted.
        EXPECT_TRUE(Repo::SetValue(xCase.m_wszName, xCase.m_wszText, &bAccepted));
        EXPECT_EQ(xCase.m_bAccepted, bAccepted);
        // TakeLines has to empty the messages of the set before ReportValue prints, or the
        // report's check would see them as well.
        EXPECT_EQ(xCase.m_xMessages, TakeLines());
        Repo::ReportValue(xCase.m_wszName);
        EXPECT_EQ(Lines{xCase.m_wszValueAfter}, TakeLines());
    }
}

TEST_F(Tolva_CommandConsole_VarsTest, ChangedFlagReadOnlyAndTypedAccess)
{
    bool bChanged = false;
    Repo::Find(L"T.Int")->m_pbChanged = &bChanged;
    EXPECT_TRUE(Repo::SetIntValue("T.Int", 50));   // same value: not a change
    EXPECT_FALSE(bChanged);
    EXPECT_TRUE(Repo::SetIntValue("T.Int", 60));
    EXPECT_TRUE(bChanged);
    // The typed setter returns false for a value out of range, where SetValue returns true and
    // uses its flag. 600 is above the limit of 100, so the 60 stays.
    EXPECT_FALSE(Repo::SetIntValue("T.Int", 600));
    EXPECT_EQ(60, m_iInt);
    EXPECT_EQ(60, Repo::GetIntValue(L"t.int"));
    EXPECT_EQ(60, Repo::GetIntValue(Tolva_GetHashID("T.Int")));

    EXPECT_TRUE(Repo::SetBoolValue("T.Flag", true));
    EXPECT_TRUE(Repo::GetBoolValue("T.Flag"));
    EXPECT_TRUE(Repo::SetFloatValue("T.Float", -0.75f));
    EXPECT_FLOAT_EQ(-0.75f, Repo::GetFloatValue("T.Float"));
    EXPECT_TRUE(Repo::SetUnicodeStringValue("T.Text", L"abc"));
    // This compares addresses: the getter hands out the variable's own buffer, not a copy. The
    // next line compares the characters.
    EXPECT_EQ(m_awcText, Repo::GetUnicodeStringValue("T.Text"));
    EXPECT_EQ(std::wstring(L"abc"), m_awcText);

    // Wrong type or missing: the neutral answers.
    EXPECT_EQ(0, Repo::GetIntValue("T.Flag"));
    EXPECT_FALSE(Repo::GetBoolValue("T.Int"));
    EXPECT_EQ(0.0f, Repo::GetFloatValue("Missing"));
    // The neutral answer for text is null, not an empty string, so a caller has to check before
    // using it. For numbers, a zero cannot be told from a missing variable.
    EXPECT_EQ(nullptr, Repo::GetUnicodeStringValue("T.Int"));
    EXPECT_FALSE(Repo::SetIntValue("Missing", 1));

    // Read-only: refused without a message, the accepted flag untouched.
    Repo::Find(L"T.Int")->m_bReadOnly = true;
    EXPECT_TRUE(Repo::IsVarReadOnly(L"T.INT"));
    bool bAccepted = true;
    // The refused 600 may have left messages behind, so the lines are dropped here to make the
    // emptiness check speak for the read-only case alone.
    TakeLines();
    EXPECT_FALSE(Repo::SetValue(L"T.Int", L"5", &bAccepted));
    EXPECT_TRUE(bAccepted);
    EXPECT_EQ(60, m_iInt);
    EXPECT_TRUE(TakeLines().empty());

    // A large float survives the typed write's text form.
    Tolva_CommandConsole::AddVar(L"T.Big", &m_fFloat, 0.0f, 1e30f);
    // The table above shows that text such as 1e3 is refused, so the typed write cannot pass a
    // number on with an exponent. The value has to survive being written out in full digits.
    EXPECT_TRUE(Repo::SetFloatValue("T.Big", 1e20f));
    EXPECT_NEAR(1e20f, m_fFloat, 1e15f);
}

TEST_F(Tolva_CommandConsole_VarsTest, ReportsValuesAndRanges)
{
    EXPECT_TRUE(Repo::ReportValue(L"T.Flag"));
    EXPECT_TRUE(Repo::ReportValue(Tolva_GetHashID("T.Int")));
    EXPECT_TRUE(Repo::ReportValue(L"T.Float"));
    EXPECT_TRUE(Repo::ReportRange(L"T.Flag"));
    EXPECT_TRUE(Repo::ReportRange(L"T.Text"));
    EXPECT_FALSE(Repo::ReportValue(L"Missing"));
    EXPECT_FALSE(Repo::ReportRange(L"Missing"));
    // All lines are collected at once, so this also shows that the two failed reports printed
    // nothing. Note that a value is printed with six decimals.
    EXPECT_EQ((Lines{L"T.Flag: false", L"T.Int: 50", L"T.Float: 0.500000",
                     L"Allowed range of T.Flag: true or false (can also use 0 or 1)",
                     L"Allowed length of T.Text: 31 characters"}),
              TakeLines());
}

TEST_F(Tolva_CommandConsole_VarsTest, HelpTextIsKeptOnceAndStorageCanMove)
{
    Tolva_CommandConsole::VarBase* pxVar = Repo::Find(L"T.Int");
    EXPECT_EQ(pxVar, pxVar->SetHelpText("First."));
    // Returns without effect: the first text stays, so registering code that runs twice cannot
    // replace it.
    pxVar->SetHelpText("Second.");
    EXPECT_STREQ("First.", pxVar->m_szHelpText);

    int iOther = 9;
    float fWrong = 0.0f;
    // The pointer's type is checked against the variable's type. A float address for an int
    // variable is refused and the old storage stays in use.
    EXPECT_FALSE(Repo::Find(L"T.Int")->SetData(&fWrong));
    EXPECT_TRUE(Repo::Find(L"T.Int")->SetData(&iOther));
    // m_iInt still holds 50, so a 9 can only come from the new address.
    EXPECT_EQ(9, Repo::GetIntValue("T.Int"));
}
