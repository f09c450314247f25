// The registration scopes: removal type and restriction flags stamped on new
// registrations, nesting and ending out of order.
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_CmdList.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"

#include <gtest/gtest.h>

namespace cmdconsole_restrictions_test
{
bool AcceptingCmd(bool) { return true; }
} // namespace cmdconsole_restrictions_test

class Tolva_CommandConsole_RestrictionsTest : public Tolva_CommandConsole_TestSupport::Fixture
{
};

TEST_F(Tolva_CommandConsole_RestrictionsTest, RestrictionScopesNestAndMayEndOutOfOrder)
{
    EXPECT_EQ(uTOLVA_CONSOLE_DEFAULT_RESTRICTIONS, g_uRestrictFlags);
    {
        Tolva_CommandConsole_Restrictions xOuter(1);
        {
            // The newest scope alone decides the flags: they become 6, not 1 | 6 = 7, and go back
            // to 1 when it ends.
            Tolva_CommandConsole_Restrictions xInner(6);
            EXPECT_EQ(6u, g_uRestrictFlags);
            Tolva_CommandConsole::AddCmd(L"Inner", &cmdconsole_restrictions_test::AcceptingCmd);
        }
        EXPECT_EQ(1u, g_uRestrictFlags);
        Tolva_CommandConsole::AddCmd(L"Outer", &cmdconsole_restrictions_test::AcceptingCmd);
    }
    EXPECT_EQ(uTOLVA_CONSOLE_DEFAULT_RESTRICTIONS, g_uRestrictFlags);
    // The flags are copied into a command when it is registered, so both keep their own value
    // after the global is back at its default.
    EXPECT_EQ(6u, Tolva_CommandConsole_CmdList::Find(L"Inner")->m_uRestrictFlags);
    EXPECT_EQ(1u, Tolva_CommandConsole_CmdList::Find(L"Outer")->m_uRestrictFlags);

    // Out of order: the middle scope ends first; the inner one then falls back to the outer.
    auto* pxOuter = new Tolva_CommandConsole_Restrictions(4);
    auto* pxMiddle = new Tolva_CommandConsole_Restrictions(1);
    auto* pxInner = new Tolva_CommandConsole_Restrictions(7);
    // pxInner is still current, so the flags stay 7. The ended scope's 1 must not come back when
    // pxInner goes: 4 is next.
    delete pxMiddle;
    EXPECT_EQ(7u, g_uRestrictFlags);
    delete pxInner;
    EXPECT_EQ(4u, g_uRestrictFlags);
    delete pxOuter;
    EXPECT_EQ(uTOLVA_CONSOLE_DEFAULT_RESTRICTIONS, g_uRestrictFlags);
    // These globals outlive the test, so no pointer to a deleted scope may stay behind.
    EXPECT_EQ(nullptr, g_pxCurRestrictionHelper);
    EXPECT_EQ(0u, g_uNumRestrictionHelpers);

    // The four cases fit a bitwise overlap: 6 & 1 and 1 & 4 are 0 and refused, while 4 & 4 is not
    // 0 and passes.
    EXPECT_TRUE(Tolva_CommandConsole_Restrictions::IsAllowed(6, 0xFFFFFFFFu));
    EXPECT_FALSE(Tolva_CommandConsole_Restrictions::IsAllowed(6, 1));
    EXPECT_TRUE(Tolva_CommandConsole_Restrictions::IsAllowed(4, 4));
    EXPECT_FALSE(Tolva_CommandConsole_Restrictions::IsAllowed(1, 4));
}
