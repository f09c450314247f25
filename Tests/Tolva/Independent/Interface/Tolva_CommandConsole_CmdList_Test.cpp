// The command registry: registration, lookup, listing, removal at reset, and
// names shared with the variable registry.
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

// The test program's presentation object: a test's own or a default panel when a test asks for one.
Tolva_CommandConsole_IO* Tolva_CommandConsole::PlatformProject_CreateIO()
{
    // A factory set by a test wins over the default-panel flag. With neither set the answer is
    // null, and the console runs without a panel. The object is created with new, so each call
    // gives a fresh panel.
    if (Tolva_CommandConsole_TestSupport::g_pfnCreateIO)
        return Tolva_CommandConsole_TestSupport::g_pfnCreateIO();
    return Tolva_CommandConsole_TestSupport::g_bCreateDefaultIO ? new Tolva_CommandConsole_IO_Default : nullptr;
}

namespace tolva_commandconsole_cmdlist_test
{

using Tolva_CommandConsole_TestSupport::TakeLines;
typedef Tolva_CommandConsole_VarRepository Repo;
typedef std::vector<std::wstring> Lines;

// Shared by the tests of this file and set to zero in SetUp, so a count never carries over from
// one registry test to the next.
int g_iCalls = 0;
// Its answer is a constant true, so a result flag that turns true shows that the command's own
// return value came through.
bool CountingCmd(bool)
{
    ++g_iCalls;
    return true;
}

class Tolva_CommandConsole_RegistryTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    // The base SetUp has to come first: it brings the console up, and a registration before that
    // would only get the dummy.
    void SetUp() override
    {
        Fixture::SetUp();
        g_iCalls = 0;
    }
};

// Walks the linked list from its root and does no sorting, so the names come back in the order the
// registry itself keeps them.
std::vector<std::wstring> CommandNames()
{
    std::vector<std::wstring> xNames;
    for (Tolva_CommandConsole_CmdList::Node const* pxNode = Tolva_CommandConsole_CmdList::s_pxRoot; pxNode;
         pxNode = pxNode->GetNext())
        xNames.emplace_back(pxNode->GetName());
    return xNames;
}

// A plain TEST without the fixture, because it needs the console not to be initialised.
TEST(Tolva_CommandConsole_Lifecycle, RegistrationOutsideTheConsoleLifeAnswersDummies)
{
    ASSERT_FALSE(Tolva_CommandConsole::IsInitialised());
    Tolva_CommandConsole::CmdBase* pxCmd = Tolva_CommandConsole::AddCmd(L"Early.Cmd", &CountingCmd);
    EXPECT_EQ(&Tolva_CommandConsole::CmdBase::s_xDummy, pxCmd);
    EXPECT_FALSE(pxCmd->Execute(L"", false));
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"Early.Cmd"));

    int iValue = 0;
    Tolva_CommandConsole::VarBase* pxVar = Tolva_CommandConsole::AddVar(L"Early.Var", &iValue, 0, 10);
    EXPECT_EQ(&Tolva_CommandConsole::VarBase::s_xDummy, pxVar);
    // Chained calls on the dummy change nothing.
    EXPECT_EQ(pxVar, pxVar->SetHelpText("ignored"));
    // The dummy is one static object handed to every refused caller. If chained setters could
    // write to it, a help text from one refused registration would show up in the next.
    EXPECT_STREQ("", Tolva_CommandConsole::VarBase::s_xDummy.m_szHelpText);
    EXPECT_TRUE(Tolva_CommandConsole::VarBase::s_xDummy.m_bReadOnly);
}

TEST_F(Tolva_CommandConsole_RegistryTest, FindsByNameHashAndPrefixIgnoringCase)
{
    Tolva_CommandConsole::CmdBase* pxCmd = Tolva_CommandConsole::AddCmd(L"Cutscene.Skip", &CountingCmd);
    ASSERT_NE(&Tolva_CommandConsole::CmdBase::s_xDummy, pxCmd);

    // The same node must come back from wide text, narrow text and the hash of the name. The hash
    // is taken from lower-case text although the name was registered in mixed case, so case plays
    // no part in it.
    EXPECT_EQ(pxCmd, Tolva_CommandConsole_CmdList::Find(L"cutscene.skip"));
    EXPECT_EQ(pxCmd, Tolva_CommandConsole_CmdList::Find("CUTSCENE.SKIP"));
    EXPECT_EQ(pxCmd, Tolva_CommandConsole_CmdList::Find(Tolva_GetHashID("cutscene.skip")));
    // Only with the second argument true does the beginning of a name suffice. Without it, a name
    // that is one character short finds nothing.
    EXPECT_EQ(pxCmd, Tolva_CommandConsole_CmdList::Find(L"cutS", true));
    EXPECT_EQ(nullptr, Tolva_CommandConsole_CmdList::Find(L"Cutscene.Ski"));
    EXPECT_EQ(nullptr, Tolva_CommandConsole_CmdList::Find(L"Cutz", true));
    // Zero stands for no name, so it must not match an entry.
    EXPECT_EQ(nullptr, Tolva_CommandConsole_CmdList::Find(0u));
    EXPECT_TRUE(Tolva_CommandConsole::CmdExists("Cutscene.Skip"));

    bool bResult = false;
    EXPECT_TRUE(Tolva_CommandConsole_CmdList::Exec(L"CUTSCENE.SKIP", L"", false, &bResult));
    EXPECT_TRUE(bResult);
    EXPECT_EQ(1, g_iCalls);
    // False here means that no such command exists. The command's own answer travels separately,
    // through the result flag.
    EXPECT_FALSE(Tolva_CommandConsole_CmdList::Exec(L"Cutscene.Play", L"", false, &bResult));
}

TEST_F(Tolva_CommandConsole_RegistryTest, NameClashesAreRefusedAndLeaveTheFirstEntry)
{
    int iValue = 3;
    float fValue = 0.0f;
    Tolva_CommandConsole::CmdBase* pxCmd = Tolva_CommandConsole::AddCmd(L"Game.Pause", &CountingCmd);
    Tolva_CommandConsole::VarBase* pxVar = Tolva_CommandConsole::AddVar(L"Game.Speed", &iValue, 0, 10);
    // Both counters are read after the two good registrations, so a later difference can only come
    // from the attempts that follow.
    unsigned int const uCmdVersion = Tolva_CommandConsole_CmdList::s_uVersionCount;
    unsigned int const uVarVersion = Repo::s_uVersionCount;

    Tolva_CommandConsole::CmdBase* const pxCmdDummy = &Tolva_CommandConsole::CmdBase::s_xDummy;
    Tolva_CommandConsole::VarBase* const pxVarDummy = &Tolva_CommandConsole::VarBase::s_xDummy;
    EXPECT_EQ(pxCmdDummy, Tolva_CommandConsole::AddCmd(L"GAME.PAUSE", &CountingCmd));   // command twice
    EXPECT_EQ(pxCmdDummy, Tolva_CommandConsole::AddCmd(L"game.speed", &CountingCmd));   // a variable's name
    // The variable names are offered again with another type and another address. A clash is
    // decided by name alone, across both registries.
    EXPECT_EQ(pxVarDummy, Tolva_CommandConsole::AddVar(L"Game.SPEED", &fValue, 0.0f, 1.0f));
    EXPECT_EQ(pxVarDummy, Tolva_CommandConsole::AddVar(L"game.pause", &fValue, 0.0f, 1.0f));
    EXPECT_EQ(pxCmdDummy, Tolva_CommandConsole::AddCmd(L"", &CountingCmd));
    EXPECT_EQ(pxCmdDummy, Tolva_CommandConsole::AddCmd(nullptr, &CountingCmd));
    // A variable needs storage to point at, so a null address is refused even though the name is
    // free. The casts are there to pick the integer and the text overload.
    EXPECT_EQ(pxVarDummy, Tolva_CommandConsole::AddVar(L"Game.Null", static_cast<int*>(nullptr), 0, 1));
    EXPECT_EQ(pxVarDummy, Tolva_CommandConsole::AddVar(L"Game.Text", static_cast<wchar_t*>(nullptr), 8));

    // Characters of 256 and above hash as '?', so these two names collide.
    EXPECT_NE(pxCmdDummy, Tolva_CommandConsole::AddCmd(L"Name.\u4E2D", &CountingCmd));
    // Both names reduce to "Name.?" for the hash, so the second counts as a duplicate although the
    // texts differ.
    EXPECT_EQ(pxCmdDummy, Tolva_CommandConsole::AddCmd(L"Name.\u4E8C", &CountingCmd));

    EXPECT_EQ(pxCmd, Tolva_CommandConsole_CmdList::Find(L"Game.Pause"));
    EXPECT_EQ(pxVar, Repo::Find(L"Game.Speed"));
    // Still the first integer with its value 3: the refused float registration did not rebind the
    // name to fValue.
    EXPECT_EQ(3, Repo::GetIntValue("Game.Speed"));
    EXPECT_EQ(uVarVersion, Repo::s_uVersionCount);
    EXPECT_NE(uCmdVersion, Tolva_CommandConsole_CmdList::s_uVersionCount);   // "Name.?" went in
    EXPECT_TRUE(TakeLines().empty());   // refusals are silent
}

TEST_F(Tolva_CommandConsole_RegistryTest, ListsInCaseInsensitiveNameOrder)
{
    // The fixture's console already holds its own commands, and they would turn up in the exact
    // lists compared below.
    Tolva_CommandConsole_CmdList::Shutdown();   // without the built-in commands
    for (wchar_t const* wszName : {L"b", L"A", L"c", L"B2", L"a1"})
        Tolva_CommandConsole::AddCmd(wszName, &CountingCmd);
    // A comparison by character code would put "A" and "B2" ahead of "a1". Ignoring case gives A,
    // a1, b, B2, c, whatever the order of registration.
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"a1", L"b", L"B2", L"c"}), CommandNames());

    // Removal ignores case as well but takes the whole name: "B" removes "b" and leaves "B2". A
    // second attempt finds nothing and answers false.
    EXPECT_TRUE(Tolva_CommandConsole::RemoveCmd(L"B"));
    EXPECT_FALSE(Tolva_CommandConsole::RemoveCmd(L"B"));
    EXPECT_EQ((std::vector<std::wstring>{L"A", L"a1", L"B2", L"c"}), CommandNames());
    EXPECT_EQ(nullptr, Tolva_CommandConsole_CmdList::Find(L"b"));
}

TEST_F(Tolva_CommandConsole_RegistryTest, PerLevelRegistrationsGoAtReset)
{
    bool bLevel = false;
    bool bKept = false;
    {
        // The removal type applies to what is registered while this object lives. The inner braces
        // end it, so the "Kept" entries below get the usual type and outlast the reset.
        Tolva_CommandConsole_RemoveType xLevel(Tolva_CommandConsole::eTOLVA_REMOVE_ON_RESET);
        Tolva_CommandConsole::AddCmd(L"Level.Cmd", &CountingCmd);
        Tolva_CommandConsole::AddVar(L"Level.Var", &bLevel);
    }
    Tolva_CommandConsole::AddCmd(L"Kept.Cmd", &CountingCmd);
    Tolva_CommandConsole::AddVar(L"Kept.Var", &bKept);
    unsigned int const uVersion = Tolva_CommandConsole_CmdList::s_uVersionCount;

    Tolva_CommandConsole::Reset();
    EXPECT_FALSE(Tolva_CommandConsole::CmdExists(L"Level.Cmd"));
    EXPECT_FALSE(Tolva_CommandConsole::VarExists(L"Level.Var"));
    EXPECT_TRUE(Tolva_CommandConsole::CmdExists(L"Kept.Cmd"));
    EXPECT_TRUE(Tolva_CommandConsole::VarExists(L"Kept.Var"));
    EXPECT_TRUE(Tolva_CommandConsole::CmdExists(L"Help"));
    // Removing entries moves the version too, so a reader that compares versions notices a reset
    // as well as a registration.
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
        // The callback object dies at the closing brace, but xCounter lives on. The node's copy
        // still points to xCounter, which therefore has to outlive every call made through the
        // command.
        Tolva_Callback_MemberFunction<Counter, bool, unsigned int, bool, bool> xCallback(&xCounter, &Counter::Add);
        Tolva_CommandConsole::AddCmd(L"Count.Add", xCallback);
    }   // the node keeps its own copy
    Tolva_CommandConsole::Execute(L"Count.Add 5");
    Tolva_CommandConsole::Execute(L"Count.Add 0x10");
    // 5 and 0x10, which is 16, make 21. Both calls went through the copy and reached the same
    // counter.
    EXPECT_EQ(21, xCounter.m_iCount);
    // A null callback makes a node that is not valid: it is found but never runs.
    Tolva_CommandConsole::AddCmd(L"Count.Null", static_cast<bool (*)(bool)>(nullptr));
    // An ASSERT, because the next line dereferences what Find returns.
    ASSERT_NE(nullptr, Tolva_CommandConsole_CmdList::Find(L"Count.Null"));
    EXPECT_FALSE(Tolva_CommandConsole_CmdList::Find(L"Count.Null")->IsValid());
    EXPECT_FALSE(Tolva_CommandConsole_CmdList::Exec(L"Count.Null", L"", false, nullptr));
}

}  // namespace tolva_commandconsole_cmdlist_test
