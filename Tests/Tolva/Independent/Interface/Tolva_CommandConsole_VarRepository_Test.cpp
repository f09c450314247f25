// The variable registry: typed values with bounds and their messages,
// removal, and variables a level entity owns.
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_VarRepository.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace cmdconsole_varrepository_test
{
using Tolva_CommandConsole_TestSupport::TakeLines;
typedef Tolva_CommandConsole_VarRepository Repo;
typedef std::vector<std::wstring> Lines;
// One row of the table: the text to set, whether it is accepted, the value reported afterwards and
// the messages in the order they are printed.
struct SetCase
{
    wchar_t const* m_wszName;
    wchar_t const* m_wszText;
    bool m_bAccepted;
    wchar_t const* m_wszValueAfter;   // as ReportValue prints it
    Lines m_xMessages;
};

} // namespace cmdconsole_varrepository_test

class Tolva_CommandConsole_VarRepositoryTest : public Tolva_CommandConsole_TestSupport::Fixture
{
protected:
    // Registers one variable of each type on the fixture's own members, so a test can read a
    // result from the member as well as through the registry. The starting values are set again
    // for each test.
    void SetUp() override
    {
        Fixture::SetUp();
        m_bFlag = false;
        m_iInt = 50;
        m_uUInt = 7;
        m_fFloat = 0.5f;
        m_awcText[0] = 0;
        Tolva_CommandConsole::AddVar(L"T.Flag", &m_bFlag);
        Tolva_CommandConsole::AddVar(L"T.Int", &m_iInt, 0, 100);
        Tolva_CommandConsole::AddVar(L"T.UInt", &m_uUInt, 0u, 4000000000u);
        Tolva_CommandConsole::AddVar(L"T.Float", &m_fFloat, -1.0f, 1.0f);
        // 32 is the size of the buffer with its terminator, which leaves the 31 characters that
        // the messages name.
        Tolva_CommandConsole::AddVar(L"T.Text", m_awcText, 32);
    }

    bool m_bFlag;
    int m_iInt;
    unsigned int m_uUInt;
    float m_fFloat;
    wchar_t m_awcText[32];
};

TEST_F(Tolva_CommandConsole_VarRepositoryTest, SettingFromTextChecksTypeAndBounds)
{
    using namespace cmdconsole_varrepository_test;
    // The table keeps only pointers into these strings, so they must live as long as it does.
    std::wstring const xLong40(40, L'x');
    std::wstring const xLong31(31, L'x');
    // Text that is too long still changes the variable: 40 characters are cut to 31 and stored,
    // yet the set counts as not accepted.
    std::wstring const xReport31 = L"T.Text: " + xLong31;
    // The rows run in order on the same variables, so a refused row shows the value left by the
    // last accepted one: "0x20" leaves T.Int at 32, and the four refusals after it still report
    // 32. The bounds themselves are allowed, as 100 shows. The upper bound of T.UInt reads as
    // 4000000000 - 4294967296 = -294967296, so no value fits its range.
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
        // Starts as the opposite of what is expected, so a SetValue that never writes it makes the
        // row fail.
        bool bAccepted = !xCase.m_bAccepted;
        // True even where the text is refused: the result of the set comes back through the last
        // argument.
        EXPECT_TRUE(Repo::SetValue(xCase.m_wszName, xCase.m_wszText, &bAccepted));
        EXPECT_EQ(xCase.m_bAccepted, bAccepted);
        // TakeLines also empties the store. It has to run before ReportValue, or the messages and
        // the report would be read together.
        EXPECT_EQ(xCase.m_xMessages, TakeLines());
        Repo::ReportValue(xCase.m_wszName);
        EXPECT_EQ(Lines{xCase.m_wszValueAfter}, TakeLines());
    }
}

TEST_F(Tolva_CommandConsole_VarRepositoryTest, ChangedFlagReadOnlyAndTypedAccess)
{
    using namespace cmdconsole_varrepository_test;
    bool bChanged = false;
    // The variable is given a pointer to this flag, which a set raises only when it changes the
    // value.
    Repo::Find(L"T.Int")->m_pbChanged = &bChanged;
    EXPECT_TRUE(Repo::SetIntValue("T.Int", 50));   // same value: not a change
    EXPECT_FALSE(bChanged);
    EXPECT_TRUE(Repo::SetIntValue("T.Int", 60));
    EXPECT_TRUE(bChanged);
    // Typed writes obey the same bounds as text: 600 is above 100, so 60 stays.
    EXPECT_FALSE(Repo::SetIntValue("T.Int", 600));
    EXPECT_EQ(60, m_iInt);
    // Names are found whatever their case, and also by hash.
    EXPECT_EQ(60, Repo::GetIntValue(L"t.int"));
    EXPECT_EQ(60, Repo::GetIntValue(Tolva_GetHashID("T.Int")));

    EXPECT_TRUE(Repo::SetBoolValue("T.Flag", true));
    EXPECT_TRUE(Repo::GetBoolValue("T.Flag"));
    EXPECT_TRUE(Repo::SetFloatValue("T.Float", -0.75f));
    EXPECT_FLOAT_EQ(-0.75f, Repo::GetFloatValue("T.Float"));
    EXPECT_TRUE(Repo::SetUnicodeStringValue("T.Text", L"abc"));
    // Compares addresses: the getter hands out the registered buffer itself. The next line
    // compares the text.
    EXPECT_EQ(m_awcText, Repo::GetUnicodeStringValue("T.Text"));
    EXPECT_EQ(std::wstring(L"abc"), m_awcText);

    // Wrong type or missing: the neutral answers.
    EXPECT_EQ(0, Repo::GetIntValue("T.Flag"));
    EXPECT_FALSE(Repo::GetBoolValue("T.Int"));
    EXPECT_EQ(0.0f, Repo::GetFloatValue("Missing"));
    // A wrong type gives a null pointer here, not an empty string, so callers must check before
    // they read.
    EXPECT_EQ(nullptr, Repo::GetUnicodeStringValue("T.Int"));
    EXPECT_FALSE(Repo::SetIntValue("Missing", 1));

    // Read-only: refused without a message, the accepted flag untouched.
    Repo::Find(L"T.Int")->m_bReadOnly = true;
    EXPECT_TRUE(Repo::IsVarReadOnly(L"T.INT"));
    // Starts as true because a refusal that wrote to it would turn it false; that is how
    // "untouched" can be seen.
    bool bAccepted = true;
    // Drops what the refused 600 above may have printed, so that the check for silence covers only
    // the read-only case.
    TakeLines();
    EXPECT_FALSE(Repo::SetValue(L"T.Int", L"5", &bAccepted));
    EXPECT_TRUE(bAccepted);
    EXPECT_EQ(60, m_iInt);
    EXPECT_TRUE(TakeLines().empty());

    // A large float survives the typed write's text form.
    Tolva_CommandConsole::AddVar(L"T.Big", &m_fFloat, 0.0f, 1e30f);
    EXPECT_TRUE(Repo::SetFloatValue("T.Big", 1e20f));
    // Neighbouring floats near 1e20 are about 8.8e12 apart, so a tolerance of 1e15 leaves room for
    // some rounding but not for a lost digit at the front.
    EXPECT_NEAR(1e20f, m_fFloat, 1e15f);
}

TEST_F(Tolva_CommandConsole_VarRepositoryTest, ReportsValuesAndRanges)
{
    using namespace cmdconsole_varrepository_test;
    EXPECT_TRUE(Repo::ReportValue(L"T.Flag"));
    EXPECT_TRUE(Repo::ReportValue(Tolva_GetHashID("T.Int")));
    EXPECT_TRUE(Repo::ReportValue(L"T.Float"));
    EXPECT_TRUE(Repo::ReportRange(L"T.Flag"));
    EXPECT_TRUE(Repo::ReportRange(L"T.Text"));
    EXPECT_FALSE(Repo::ReportValue(L"Missing"));
    EXPECT_FALSE(Repo::ReportRange(L"Missing"));
    // The two calls for the missing name add no line: false is their only answer.
    EXPECT_EQ((Lines{L"T.Flag: false", L"T.Int: 50", L"T.Float: 0.500000",
                     L"Allowed range of T.Flag: true or false (can also use 0 or 1)",
                     L"Allowed length of T.Text: 31 characters"}),
              TakeLines());
}

TEST_F(Tolva_CommandConsole_VarRepositoryTest, HelpTextIsKeptOnceAndStorageCanMove)
{
    using namespace cmdconsole_varrepository_test;
    Tolva_CommandConsole::VarBase* pxVar = Repo::Find(L"T.Int");
    // Returns the variable itself, so the call can be chained onto a registration. The first text
    // stays and a later one is ignored.
    EXPECT_EQ(pxVar, pxVar->SetHelpText("First."));
    pxVar->SetHelpText("Second.");
    EXPECT_STREQ("First.", pxVar->m_szHelpText);

    int iOther = 9;
    float fWrong = 0.0f;
    // The pointer's type is checked against the variable: a float is refused for an integer, and
    // the old storage stays in use.
    EXPECT_FALSE(Repo::Find(L"T.Int")->SetData(&fWrong));
    EXPECT_TRUE(Repo::Find(L"T.Int")->SetData(&iOther));
    EXPECT_EQ(9, Repo::GetIntValue("T.Int"));
}

TEST_F(Tolva_CommandConsole_VarRepositoryTest, VariablesAreRemovedByNameOrPrefix)
{
    using namespace cmdconsole_varrepository_test;
    bool abValues[4] = {};
    // All four names share one bool, since only the names matter here.
    for (wchar_t const* wszName : {L"HUD.Ammo", L"hud.Map", L"HUDX", L"Other"})
        Tolva_CommandConsole::AddVar(wszName, &abValues[0]);
    // Removes HUD.Ammo and hud.Map in one call. The dot is part of the prefix, which spares HUDX.
    // The second call finds nothing left and returns false.
    EXPECT_TRUE(Tolva_CommandConsole::RemoveVar(L"hud.", true));
    EXPECT_FALSE(Tolva_CommandConsole::RemoveVar(L"hud.", true));
    EXPECT_TRUE(Tolva_CommandConsole::VarExists(L"HUDX"));
    // Without the second argument the whole name must match, again whatever its case.
    EXPECT_TRUE(Tolva_CommandConsole::RemoveVar(L"hudx"));
    EXPECT_FALSE(Tolva_CommandConsole::VarExists("HUDX"));
    EXPECT_TRUE(Tolva_CommandConsole::VarExists("Other"));
    EXPECT_EQ(nullptr, Repo::Find(L"HUD.Ammo"));
}

TEST_F(Tolva_CommandConsole_VarRepositoryTest, CodeTakesOverAVariableALevelEntityOwns)
{
    using namespace cmdconsole_varrepository_test;
    // Static because the handler below is a lambda without captures, stored as a function pointer,
    // and can reach only such variables. The counter is set to 0 again in case the test runs more
    // than once in a process.
    static bool ls_bEntityValue = false;
    static int ls_iRemoved = 0;
    ls_iRemoved = 0;
    Repo::Var::Data xData;
    xData.m_pvData = &ls_bEntityValue;
    // The last argument marks the variable as owned by an entity. A refused registration returns
    // s_xDummy and not null, so success means anything but that object.
    ASSERT_NE(&Tolva_CommandConsole::VarBase::s_xDummy,
              Repo::Add(L"Level.Switch", Repo::Var::eTYPE_BOOL, xData, Tolva_CommandConsole::eTOLVA_REMOVE_ON_RESET, true));

    // Differs from the entity's false, so the last check can tell which of the two storages is
    // being read.
    bool bCode = true;
    // No entity system answering: the code registration is refused.
    EXPECT_EQ(&Tolva_CommandConsole::VarBase::s_xDummy, Tolva_CommandConsole::AddVar(L"Level.Switch", &bCode));

    // Called when code registers a name that an entity owns. It removes the old variable and
    // returns true, after which the new registration goes ahead.
    Repo::s_pfnRemoveOwnedVar = [](wchar_t const* wszName, Repo::Var::TYPE, Repo::Var::Data const&,
                                   Tolva_CommandConsole::REMOVE) {
        ++ls_iRemoved;
        return Repo::Remove(wszName, false);
    };
    // An entity registering over an existing name is refused without asking.
    EXPECT_EQ(&Tolva_CommandConsole::VarBase::s_xDummy,
              Repo::Add(L"Level.Switch", Repo::Var::eTYPE_BOOL, xData, Tolva_CommandConsole::eTOLVA_REMOVE_ON_RESET, true));
    // Still 0: the handler is asked for a registration by code, not for one by another entity.
    EXPECT_EQ(0, ls_iRemoved);
    Tolva_CommandConsole::VarBase* pxVar = Tolva_CommandConsole::AddVar(L"Level.Switch", &bCode);
    // Cleared straight after the one call that needs it, because the pointer is static and would
    // otherwise stay in place for later tests.
    Repo::s_pfnRemoveOwnedVar = nullptr;
    EXPECT_NE(&Tolva_CommandConsole::VarBase::s_xDummy, pxVar);
    EXPECT_EQ(1, ls_iRemoved);
    EXPECT_TRUE(Repo::GetBoolValue("Level.Switch"));   // now the code's storage
}
