/*
 * Checks the status, message and property handling of Tolva_Entity through a subclass that logs
 * its hooks. Apply turns the short strings of the status table into calls on a new Probe, whose
 * whole log is then compared, so both the order and the number of hook calls matter. The other two
 * tests drive HandleMessage, GetProperty and SetProperty directly, and their steps build on the
 * state left by earlier ones.
 */
#include "Tolva/Independent/Entity/Tolva_Entity.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint_Reference.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_entity_test
{
// Logs the four status hooks.
class Probe : public Tolva_Entity
{
public:
    Probe() : Tolva_Entity(33, 5000) {}
    void OnEntityActivate() override { m_xLog.push_back("on"); }
    void OnEntityDeactivate() override { m_xLog.push_back("off"); }
    void OnEntityActivateMessage() override { m_xLog.push_back("onMsg"); }
    void OnEntityDeactivateMessage() override { m_xLog.push_back("offMsg"); }
    std::vector<std::string> m_xLog;
};

// A = SetEntityActive, F = SetEntityFrozen, T = SetTemplateInstanceActive,
// U = SetTemplateInstanceFrozen, each followed by 0 or 1; M141 / M142 the
// freeze messages; N makes the entity non-freezable.
void Apply(Probe& rxProbe, std::string const& xOp)
{
    // Reads the last character, so xOp must not be empty. For N and the M operations b has no
    // meaning and is not used.
    bool const b = xOp.back() == '1';
    switch (xOp[0])
    {
    case 'A': rxProbe.SetEntityActive(b); break;
    case 'F': rxProbe.SetEntityFrozen(b); break;
    case 'T': rxProbe.SetTemplateInstanceActive(b); break;
    case 'U': rxProbe.SetTemplateInstanceFrozen(b); break;
    case 'N': rxProbe.SetFreezable(false); break;
    case 'M':
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = xOp == "M141" ? Tolva_Entity::kusMsgFreeze : Tolva_Entity::kusMsgUnfreeze;
        // The message counts as handled even when it changes nothing: the non-freezable case sends
        // M141 and still needs true here.
        EXPECT_TRUE(rxProbe.HandleMessage(&xMessage));
        break;
    }
    // FAIL returns from Apply alone, so the caller goes on with the remaining operations.
    default: FAIL() << xOp;
    }
}

struct StatusCase
{
    char const* szName;
    std::vector<std::string> xOps;
    std::vector<std::string> xExpected;
    bool bActiveAfter;
};

TEST(Tolva_Entity, StatusReportsFollowTheEffectiveStatus)
{
    // Take A1, T0, A1, T1. The first A1 is the first report and logs on without a message hook. T0
    // turns the effective status off and logs offMsg before off. The second A1 is silent, because
    // the template still holds the entity off. T1 logs on before onMsg.
    StatusCase const axCases[] = {
        {"fresh activation reports once although nothing changed", {"A1", "A1"}, {"on"}, true},
        {"fresh deactivation", {"A0"}, {"off"}, false},
        {"template changes before the first report say nothing", {"T0", "T1", "U1", "U0"}, {}, true},
        {"active template off and on", {"A1", "T0", "A1", "T1"}, {"on", "offMsg", "off", "on", "onMsg"}, true},
        {"active to frozen counts as off", {"A1", "F1", "F0"}, {"on", "offMsg", "off", "on", "onMsg"}, true},
        {"frozen template instance", {"A1", "U1"}, {"on", "offMsg", "off"}, false},
        {"a fresh freeze reports off", {"F1"}, {"off"}, false},
        {"a non-freezable entity ignores freezing", {"N", "A1", "F1", "M141", "U1"}, {"on"}, true},
        {"freeze messages", {"A1", "M141", "M142"}, {"on", "offMsg", "off", "on", "onMsg"}, true},
        {"inactive and frozen, unfrozen stays off", {"A0", "F1", "F0"}, {"off"}, false},
    };
    for (StatusCase const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        // A new entity per case, since the log and the fact of a first report would carry over.
        Probe xProbe;
        for (std::string const& xOp : rxCase.xOps)
            Apply(xProbe, xOp);
        EXPECT_EQ(xProbe.m_xLog, rxCase.xExpected);
        EXPECT_EQ(xProbe.IsEntityActive(), rxCase.bActiveAfter);
    }
}

TEST(Tolva_Entity, BaseMessagesAndTheDestroyedBit)
{
    Probe xProbe;
    EXPECT_FALSE(xProbe.HandleMessage(nullptr));
    Tolva_Message xMessage;
    // IDs 4 and 3 switch the entity off and on, 5 is refused, and 2 marks it destroyed.
    xMessage.usMsgID = 4;
    EXPECT_TRUE(xProbe.HandleMessage(&xMessage));
    EXPECT_FALSE(xProbe.IsEntityActive());
    xMessage.usMsgID = 3;
    EXPECT_TRUE(xProbe.HandleMessage(&xMessage));
    EXPECT_TRUE(xProbe.IsEntityActive());
    xMessage.usMsgID = 5;
    EXPECT_FALSE(xProbe.HandleMessage(&xMessage));
    xMessage.usMsgID = 2;
    EXPECT_TRUE(xProbe.HandleMessage(&xMessage));
    EXPECT_TRUE(xProbe.IsDestroyed());
    // Being destroyed does not imply being shut down; that takes the separate
    // PreDestructionShutdown call.
    EXPECT_FALSE(xProbe.IsShutDown());
    xProbe.PreDestructionShutdown();
    EXPECT_TRUE(xProbe.IsShutDown());
}

TEST(Tolva_Entity, BaseProperties)
{
    Probe xProbe;
    xProbe.SetBlueprint(0x11u, 0x22u);
    Tolva_Any_Type xOut;
    Tolva_Any_Type const xNone;

    // ASSERT rather than EXPECT, because the next line dereferences a value that a failed get may
    // not have supplied.
    ASSERT_TRUE(xProbe.GetProperty(Tolva_Entity::kuPropClassID, xOut, xNone));
    EXPECT_EQ(*xOut.GetValuePointer<int>(), 33);
    ASSERT_TRUE(xProbe.GetProperty(Tolva_Entity::kuPropGuid, xOut, xNone));
    EXPECT_EQ(xOut.GetValuePointer<Tolva_Guid_Wrapper>()->m_uGuid, 5000u);
    ASSERT_TRUE(xProbe.GetProperty(Tolva_Entity::kuPropBlueprint, xOut, xNone));
    EXPECT_EQ(*xOut.GetValuePointer<Tolva_Blueprint_Reference>(), (Tolva_Blueprint_Reference{0x11u, 0x22u}));

    // Sets: a bool for the status, a blueprint reference for the blueprint; a
    // variant of another kind is not taken.
    EXPECT_FALSE(xProbe.SetProperty(Tolva_Entity::kuPropActive, Tolva_Any_Type(1), xNone));
    EXPECT_TRUE(xProbe.SetProperty(Tolva_Entity::kuPropFrozen, Tolva_Any_Type(true), xNone));
    ASSERT_TRUE(xProbe.GetProperty(Tolva_Entity::kuPropFrozen, xOut, xNone));
    EXPECT_TRUE(*xOut.GetValuePointer<bool>());
    // Active reads the effective status: nothing deactivated the entity, yet freezing it alone
    // makes this false.
    ASSERT_TRUE(xProbe.GetProperty(Tolva_Entity::kuPropActive, xOut, xNone));
    EXPECT_FALSE(*xOut.GetValuePointer<bool>());
    EXPECT_FALSE(xProbe.SetProperty(Tolva_Entity::kuPropBlueprint, Tolva_Any_Type(true), xNone));
    EXPECT_TRUE(xProbe.SetProperty(Tolva_Entity::kuPropBlueprint, Tolva_Any_Type(Tolva_Blueprint_Reference{3u, 4u}), xNone));
    EXPECT_EQ(xProbe.GetBlueprintTypeHash(), 3u);
    EXPECT_EQ(xProbe.GetBlueprintHash(), 4u);
    // Both variants are of the kind the matching get returns, so the refusal comes from the
    // property and not from the type.
    EXPECT_FALSE(xProbe.SetProperty(Tolva_Entity::kuPropClassID, Tolva_Any_Type(1), xNone));
    EXPECT_FALSE(xProbe.SetProperty(Tolva_Entity::kuPropGuid, Tolva_Any_Type(Tolva_Guid_Wrapper{7}), xNone));

    // The blueprint parameter needs all three hashes.
    for (Tolva_Blueprint_Param_Reference const xRef : {Tolva_Blueprint_Param_Reference{0u, 4u, 5u},
                                                        Tolva_Blueprint_Param_Reference{3u, 0u, 5u},
                                                        Tolva_Blueprint_Param_Reference{3u, 4u, 0u},
                                                        Tolva_Blueprint_Param_Reference{3u, 4u, 5u}})
        EXPECT_FALSE(xProbe.GetProperty(Tolva_Entity::kuPropBlueprintParameter, xOut, Tolva_Any_Type(xRef)));
    EXPECT_FALSE(xProbe.GetProperty(Tolva_Entity::kuPropBlueprintParameter, xOut, xNone));
}
} // namespace tolva_entity_test
