#include "Tolva/Independent/Entity/EntityTemplate/Tolva_ServerEntity_Template.h"

#include "Tests/Tolva/Independent/Entity/Objective/Tolva_ObjectiveTestSupport.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Entity/StaticMessages/Tolva_StaticMessage_TriggerPayloads.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tolva_serverentity_template_test
{
using Template = Tolva_ServerEntity_Template;
using Tolva_ObjectiveTestSupport::Bytes;
using Tolva_TriggerTestSupport::g_xLog;
typedef std::vector<std::string> Log;

// Blocks: 0 and 1 events 351 and 352 (351 and 352 to 7000), 2 and 3 inputs
// (message 60 and 61 to 7001), 4 an output (62 to 7001). Members 7002 and
// 7003 (receivers), 7004 missing.
class Fixture : public Tolva_ObjectiveTestSupport::Fixture
{
protected:
    void SetUp() override
    {
        Tolva_ObjectiveTestSupport::Fixture::SetUp();
        Tolva_TriggerTestSupport::Blocks({{{251, 7000u}}, {{252, 7000u}}, {{60, 7001u}}, {{61, 7001u}}, {{62, 7001u}}});
    }
    Template* Make(unsigned int uGuid)
    {
        Template* const pxTemplate = static_cast<Template*>(Template::Create(uGuid));
        Tolva_TriggerTestSupport::SetEventTable(*pxTemplate, {Template::kiEventActivated, Template::kiEventDeactivated});
        Template::Entry axInputs[2];
        axInputs[0].uKey = 0xA;
        axInputs[0].xBlock.SetIndex(2);
        axInputs[1].uKey = 0xB;
        axInputs[1].xBlock.SetIndex(3);
        pxTemplate->SetInputs(2, axInputs);
        Template::Entry xOutput;
        xOutput.uKey = 0xA;
        xOutput.xBlock.SetIndex(4);
        pxTemplate->SetOutputs(1, &xOutput);
        unsigned int const auMembers[] = {7002u, 7003u, 7004u};
        pxTemplate->SetMembers(3, auMembers);
        g_xLog.clear();
        return pxTemplate;
    }
};

// A stored template of the version: one input (key 0xA, block 2), no
// outputs, member 7002, flags 0, then from version 14 the placement, from
// 9 the initial trigger 0xA, from 6 the server record.
Bytes Record(unsigned int uVersion, int iSkipped = 0)
{
    Tolva_Chunk_Memory_Stream xOut(256u);
    xOut << uVersion << 0 << 1 << 0xAu << static_cast<unsigned short>(2);
    if (uVersion <= 8)
        xOut << static_cast<unsigned short>(0);
    xOut << 0;
    if (uVersion >= 8)
        xOut << 1u << 7002u;
    if (uVersion >= 9)
        xOut << 0u;
    xOut << iSkipped;
    for (int i = 0; i < iSkipped; ++i)
        xOut << static_cast<unsigned char>(0xEE);
    if (uVersion >= 14)
        xOut << Tolva_Vector_3(1.0f, 2.0f, 3.0f) << Tolva_Matrix_3x3();
    if (uVersion >= 9)
        xOut << 1u << 0xAu;
    if (uVersion >= 6)
        Tolva_ObjectiveTestSupport::OldServerRecord(xOut);
    return Tolva_ObjectiveTestSupport::Bytes_Of(xOut);
}
} // namespace tolva_serverentity_template_test

using Tolva_ServerEntityTemplateTest = tolva_serverentity_template_test::Fixture;

// Going off sends 352 while the members are still on; coming on makes the
// members active before 351 goes; freezing only freezes them.
TEST_F(Tolva_ServerEntityTemplateTest, StatusReachesTheMembersInOrder)
{
    using namespace tolva_serverentity_template_test;
    Template* const pxTemplate = Make(6000);
    Tolva_ObjectiveTestSupport::Activate(*pxTemplate);
    static Tolva_Entity_Server* s_pxMember = nullptr;
    s_pxMember = Tolva_Entity_Server::s_xList.FindEntity(7002, true);
    // At each event message, the member's template-instance status.
    Tolva_TriggerTestSupport::g_pfnOnReceive = [](unsigned int, unsigned short usMsg) {
        if (usMsg == 251 || usMsg == 252)
            g_xLog.push_back("member template status " + std::to_string(s_pxMember->GetTemplateInstanceStatus()));
    };
    g_xLog.clear();
    pxTemplate->SetEntityActive(false);
    pxTemplate->SetEntityActive(true);
    EXPECT_EQ((Log{"7000 got 252 from 6000", "member template status 1", "7000 got 251 from 6000", "member template status 1"}), g_xLog);
    g_xLog.clear();
    pxTemplate->SetEntityActive(false);
    EXPECT_EQ(0, s_pxMember->GetTemplateInstanceStatus() & Tolva_Entity::kStatusActive);
    pxTemplate->SetEntityActive(true);
    EXPECT_FALSE(s_pxMember->IsFrozen());

    pxTemplate->SetEntityFrozen(true);
    EXPECT_TRUE(s_pxMember->IsFrozen());
    EXPECT_NE(0, s_pxMember->GetTemplateInstanceStatus() & Tolva_Entity::kStatusActive);
    EXPECT_TRUE(Tolva_Entity_Server::s_xList.FindEntity(7003, true)->IsFrozen());
    pxTemplate->SetEntityFrozen(false);
    EXPECT_FALSE(s_pxMember->IsFrozen());
    Tolva_TriggerTestSupport::g_pfnOnReceive = nullptr;
    delete pxTemplate;
}

// 17 and 18 fire the input and the output of the key; 143 sends 54 to the
// proxy with the target; 2 destroys the instance and its members.
TEST_F(Tolva_ServerEntityTemplateTest, MessagesFireBlocksAndForward)
{
    using namespace tolva_serverentity_template_test;
    Template* const pxTemplate = Make(6000);
    Tolva_Message_Template_Trigger const xKeyB{0xB}, xKeyA{0xA}, xNone{0xC};
    Tolva_ObjectiveTestSupport::DeliverPayload(*pxTemplate, Template::kusMsgTriggerInput, xKeyB);
    Tolva_ObjectiveTestSupport::DeliverPayload(*pxTemplate, Template::kusMsgTriggerOutput, xKeyA);
    Tolva_ObjectiveTestSupport::DeliverPayload(*pxTemplate, Template::kusMsgTriggerInput, xNone);
    Tolva_Message_TemplateProxyTrigger_Target const xProxy{13u, 7001u}, xNoProxy{13u, 999u};
    Tolva_ObjectiveTestSupport::DeliverPayload(*pxTemplate, 143, xProxy);
    Tolva_ObjectiveTestSupport::DeliverPayload(*pxTemplate, 145, xNoProxy);
    EXPECT_EQ((Log{"7001 got 61 from 6000", "7001 got 62 from 6000", "7001 got 54 from 6000"}), g_xLog);
    g_xLog.clear();
    EXPECT_TRUE(Tolva_ObjectiveTestSupport::DeliverEmpty(*pxTemplate, Tolva_Entity::kusMsgDestroy));
    EXPECT_TRUE(pxTemplate->IsDestroyed());
    EXPECT_EQ((Log{"7002 got 2 from 6000", "7003 got 2 from 6000"}), g_xLog);
    g_xLog.clear();
    // Destroyed: every message is taken and ignored.
    EXPECT_TRUE(Tolva_ObjectiveTestSupport::DeliverPayload(*pxTemplate, Template::kusMsgTriggerInput, xKeyB));
    EXPECT_EQ(Log{}, g_xLog);
    Tolva_Entity_System::EndUpdate();
}

// Below version 13 the block indices are no blocks of the level; version 8
// and older carry two spare bytes per entry; negative counts and skip
// lengths refuse the record; a newer version stops after its version word.
TEST_F(Tolva_ServerEntityTemplateTest, RecordsByVersion)
{
    using namespace tolva_serverentity_template_test;
    struct Case
    {
        unsigned int uVersion;
        unsigned short usBlock;
        unsigned int uMembers;
        unsigned int uInitial;
        float fY;
    };
    Case const axCases[] = {{5, 0xFFFF, 0, 0, 0.0f}, {8, 0xFFFF, 1, 0, 0.0f}, {12, 0xFFFF, 1, 1, 0.0f},
                            {13, 2, 1, 1, 0.0f},     {14, 2, 1, 1, 2.0f},     {18, 2, 1, 1, 2.0f}};
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.uVersion);
        Bytes const xBytes = Record(rxCase.uVersion, rxCase.uVersion == 12 ? 3 : 0);
        Template xTemplate(Template::kusClassID, 6000);
        unsigned int uUsed = 0;
        ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xTemplate, xBytes, &uUsed));
        EXPECT_EQ(xBytes.size(), uUsed);
        ASSERT_EQ(1, xTemplate.GetNumInputs());
        EXPECT_EQ(0xAu, xTemplate.GetInputs()[0].uKey);
        EXPECT_EQ(rxCase.usBlock, xTemplate.GetInputs()[0].xBlock.GetIndex());
        EXPECT_EQ(rxCase.uMembers, xTemplate.GetNumMembers());
        EXPECT_EQ(rxCase.uInitial, xTemplate.GetNumInitialTriggers());
        EXPECT_FLOAT_EQ(rxCase.fY, xTemplate.GetPosition().y);
        EXPECT_EQ(rxCase.uInitial != 0, xTemplate.IsOnUpdateableList());
    }
    Bytes xNewest = Record(18);
    {
        // The writer's own record reads back to the same record.
        Template xSource(Template::kusClassID, 6001), xCopy(Template::kusClassID, 6004);
        ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xSource, xNewest));
        Bytes const xWritten = Tolva_ObjectiveTestSupport::Written(xSource);
        ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xCopy, xWritten));
        EXPECT_EQ(xWritten, Tolva_ObjectiveTestSupport::Written(xCopy));
        EXPECT_EQ(7002u, xCopy.GetMembers()[0]);
    }
    struct Damage
    {
        size_t uAt;
        unsigned int uWord;
    };
    // The input count, the output count, the skip length: negative.
    for (Damage const& rxDamage : {Damage{8, 0xFFFFFFFFu}, Damage{18, 0x80000000u}, Damage{34, 0xFFFFFFF0u}, Damage{34, 1000u}})
    {
        SCOPED_TRACE(rxDamage.uAt);
        Bytes xBad = xNewest;
        std::memcpy(&xBad[rxDamage.uAt], &rxDamage.uWord, 4);
        Template xTemplate(Template::kusClassID, 6002);
        EXPECT_FALSE(Tolva_ObjectiveTestSupport::ReadInto(xTemplate, xBad));
        EXPECT_EQ(0, xTemplate.GetNumInputs());
    }
    xNewest[0] = 19;
    Template xNewer(Template::kusClassID, 6003);
    unsigned int uUsed = 0;
    ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xNewer, xNewest, &uUsed));
    EXPECT_EQ(4u, uUsed);
}

// The initial triggers fire on the first update only, and a saved and
// reloaded instance does not fire them again.
TEST_F(Tolva_ServerEntityTemplateTest, InitialTriggersFireOnceAcrossSaves)
{
    using namespace tolva_serverentity_template_test;
    Template* const pxTemplate = Make(6000);
    unsigned int const auKeys[] = {0xA, 0xB};
    pxTemplate->SetInitialTriggers(2, auKeys);
    EXPECT_TRUE(pxTemplate->IsOnUpdateableList());
    pxTemplate->Update();
    EXPECT_EQ((Log{"7001 got 60 from 6000", "7001 got 61 from 6000"}), g_xLog);
    EXPECT_FALSE(pxTemplate->IsOnUpdateableList());
    Bytes const xSaved = Tolva_ObjectiveTestSupport::Written(*pxTemplate);
    delete pxTemplate;
    g_xLog.clear();
    Template xLoaded(Template::kusClassID, 6000);
    ASSERT_TRUE(Tolva_ObjectiveTestSupport::ReadInto(xLoaded, xSaved));
    EXPECT_EQ(2u, xLoaded.GetNumInitialTriggers());
    EXPECT_FALSE(xLoaded.IsOnUpdateableList());
    xLoaded.Update();
    EXPECT_EQ(Log{}, g_xLog);
    // The position property.
    Tolva_Any_Type xPosition;
    EXPECT_TRUE(xLoaded.GetProperty(Template::kuPropPosition, xPosition, Tolva_Any_Type()));
}
