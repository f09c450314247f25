#include "Project/Kovo/Gamescene/Kovo_GS2_AnimTemplateData_Handler.h"

#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"
#include "Tests/Project/Kovo/Gamescene/Kovo_TestAnimTemplates.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move_AnimTemplateAnim.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_Animation_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace kovo_gs2_animtemplatedata_handler_test
{
using namespace Kovo_TestAnimTemplates;
using Handler = Kovo_GS2_AnimTemplateData_Handler;
using Entry = Kovo_Gamescene_AnimTemplate_Entry;
using System = Kovo_Gamescene_AnimTemplate_System;
using AnimController = Tolva_AnimationController_Animation;

constexpr unsigned int kuWalk = Tolva_GetHashID("gsh_walk");
constexpr unsigned int kuIdle = Tolva_GetHashID("gsh_idle");

// An owner that records the move messages and reports the move it plays.
class RecordingOwner : public Handler::Owner
{
public:
    unsigned int GetGuid() const override { return 1234u; }
    bool HandleMessage(Tolva_Message const& rxMessage) override
    {
        auto const* pucData = static_cast<unsigned char const*>(rxMessage.pData);
        m_axMessages.push_back({rxMessage.usMsgID, rxMessage.uTargetGuid, std::vector<unsigned char>(pucData, pucData + rxMessage.uDataSize)});
        return true;
    }
    unsigned int GetCurrentMoveClassHash() const override { return m_uMove; }

    struct Sent
    {
        unsigned short usID;
        unsigned int uTarget;
        std::vector<unsigned char> aucPayload;
    };
    std::vector<Sent> m_axMessages;
    unsigned int m_uMove = 0;
};

// A handler that may play exit entries and records them.
class ExitHandler : public Handler
{
public:
    bool CanPlayExitAnim() override { return true; }
    void PlayExitAnim(Tolva_MetaTag_Query const&, Entry const& rxEntry) override { m_apxExits.push_back(&rxEntry); }
    std::vector<Entry const*> m_apxExits;
};

// Templates: 1 walk (1 s) then idle (2 s), both with the controller
// defaults; 2 walk with an animated tween of
// no length; 3 an entry whose clip is not loaded; 4 walk with an exit entry.
class Kovo_GS2_AnimTemplateData_HandlerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Resource_System::Initialise();
        Tolva_Animation_System::Initialise();
        FileClip("gsh_walk", 1.0f, true);
        FileClip("gsh_idle", 2.0f, false);
        System::Initialise();
        Add(1u, {MakeEntry(kuWalk, 0xC0), MakeEntry(kuIdle, 0xC0)});
        Add(2u, {MakeEntry(kuWalk, 0x40, 0, Entry::kuTweenOverlapping, 0.0f)});
        Add(3u, {MakeEntry(0x5151u)});
        Kovo_Gamescene_AnimTemplate* pxExit = Add(4u, {MakeEntry(kuWalk)});
        pxExit->Test_SetExitEntry(MakeEntry(kuIdle));
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
        m_pxAnimation = new Tolva_Animation();
        m_xHandler.SetAnimation(m_pxAnimation);
        m_xHandler.SetOwner(&m_xOwner);
    }
    void TearDown() override
    {
        delete m_pxAnimation;
        System::Shutdown();
        Tolva_Animation_System::Shutdown();
        Tolva_ChunkLoading_System::UnregisterAllHandlers();
        Tolva_Resource_System::Shutdown();
        Tolva_Timers::Test_Reset();
    }
    static Kovo_Gamescene_AnimTemplate* Add(unsigned int uID, std::initializer_list<Entry*> apxEntries)
    {
        auto* pxTemplate = new Kovo_Gamescene_AnimTemplate();
        pxTemplate->Test_SetID(uID);
        for (Entry* pxEntry : apxEntries)
            pxTemplate->Test_AddEntry(pxEntry);
        EXPECT_TRUE(System::AddAnimTemplate(pxTemplate));
        return pxTemplate;
    }
    static Kovo_Gamescene_AnimTemplateData Record(unsigned int uID, float fStart, unsigned int uFlags = 0)
    {
        Kovo_Gamescene_AnimTemplateData xData;
        xData.m_uTemplateID = uID;
        xData.m_fStartTime = fStart;
        xData.m_uFlags = uFlags;
        return xData;
    }
    void Update() { m_xHandler.UpdateAnimTemplate(m_xQuery); }
    AnimController* Main() const { return m_pxAnimation->GetControllerData().FindController(m_xHandler.GetMainControllerID()); }

    Tolva_Animation* m_pxAnimation = nullptr;
    RecordingOwner m_xOwner;
    Tolva_MetaTag_Query m_xQuery;
    Handler m_xHandler;
};

TEST_F(Kovo_GS2_AnimTemplateData_HandlerTest, ARecordWaitsForItsStartThenPlaysTheEntries)
{
    m_xHandler.HandleData(m_xQuery, Record(1u, 12.0f));
    EXPECT_TRUE(m_xHandler.IsPending());
    EXPECT_FALSE(m_xHandler.IsPlayingAnimTemplate());
    EXPECT_EQ(m_xHandler.GetMainControllerID(), 0u);

    Tolva_TimersTestAccess::SetLocalScaledTime(12.5f);
    Update();
    EXPECT_FALSE(m_xHandler.IsPending());
    EXPECT_TRUE(m_xHandler.HasTemplateChanged());
    ASSERT_TRUE(m_xHandler.IsPlayingAnimTemplate());
    ASSERT_NE(Main(), nullptr);
    EXPECT_EQ(Main()->GetClipHash(), kuWalk);
    EXPECT_FLOAT_EQ(Main()->GetParametricTimer(), 0.5f);
    EXPECT_EQ(Main()->GetControllerFlags() & 0x01C00070u, 0x01C00070u);
    Tolva_AnimationController_Group* pxGroup = m_pxAnimation->GetControllerData().FindControllerGroup(Handler::kuGroupID);
    ASSERT_NE(pxGroup, nullptr);
    EXPECT_EQ(pxGroup->GetNumChildren(), 2u); // the null controller and the walk

    // The next entry replaces the walk; the walk stops moving the owner.
    unsigned int const uWalkID = m_xHandler.GetMainControllerID();
    Tolva_TimersTestAccess::SetLocalScaledTime(13.5f);
    Update();
    EXPECT_TRUE(m_xHandler.HasEntryChanged());
    ASSERT_NE(Main(), nullptr);
    EXPECT_EQ(Main()->GetClipHash(), kuIdle);
    AnimController* pxWalk = m_pxAnimation->GetControllerData().FindController(uWalkID);
    ASSERT_NE(pxWalk, nullptr);
    EXPECT_EQ(pxWalk->GetControllerFlags() & 0x01C00000u, 0u);
    EXPECT_FALSE(m_xHandler.CanBeDestroyed());
}

TEST_F(Kovo_GS2_AnimTemplateData_HandlerTest, ARecordReceivedTwiceAfterItsStartChangesNothing)
{
    m_xHandler.HandleData(m_xQuery, Record(1u, 9.0f));
    unsigned int const uID = m_xHandler.GetMainControllerID();
    ASSERT_NE(uID, 0u);
    unsigned int const uControllers = m_pxAnimation->GetControllerData().GetNumControllers();
    m_xHandler.HandleData(m_xQuery, Record(1u, 9.0f));
    EXPECT_EQ(m_xHandler.GetMainControllerID(), uID);
    EXPECT_EQ(m_pxAnimation->GetControllerData().GetNumControllers(), uControllers);
}

TEST_F(Kovo_GS2_AnimTemplateData_HandlerTest, TwoRecordsBeforeTheirStartTheLaterRuns)
{
    m_xHandler.HandleData(m_xQuery, Record(1u, 11.0f));
    m_xHandler.HandleData(m_xQuery, Record(2u, 11.0f));
    Tolva_TimersTestAccess::SetLocalScaledTime(11.0f);
    Update();
    EXPECT_EQ(m_xHandler.GetCurrentData().m_uTemplateID, 2u);
}

TEST_F(Kovo_GS2_AnimTemplateData_HandlerTest, AnOverlappingTweenOfNoLengthStartsAtFullWeight)
{
    m_xHandler.HandleData(m_xQuery, Record(2u, 10.0f));
    ASSERT_NE(Main(), nullptr);
    Tolva_AnimationBlend const* pxBlend = Main()->GetPreviousBlend();
    ASSERT_NE(pxBlend, nullptr);
    EXPECT_NE(dynamic_cast<Tolva_AnimationBlend_AnimatedTween const*>(pxBlend), nullptr);
    EXPECT_FLOAT_EQ(pxBlend->GetWeight(), 1.0f);
}

TEST_F(Kovo_GS2_AnimTemplateData_HandlerTest, NoTemplateOrNoClipStopsTheMainAnimation)
{
    m_xHandler.HandleData(m_xQuery, Record(1u, 10.0f));
    AnimController* pxWalk = Main();
    ASSERT_NE(pxWalk, nullptr);
    m_xHandler.HandleData(m_xQuery, Kovo_Gamescene_AnimTemplateData());
    EXPECT_EQ(m_xHandler.GetMainControllerID(), 0u);
    EXPECT_FALSE(m_xHandler.IsPlayingAnimTemplate());
    EXPECT_TRUE(m_xHandler.CanBeDestroyed());
    // Without a current entry the walk's tween blend tweens it out.
    auto const* pxTween = dynamic_cast<Tolva_AnimationBlend_Tween const*>(pxWalk->GetPreviousBlend());
    ASSERT_NE(pxTween, nullptr);
    EXPECT_TRUE(pxTween->IsTweeningOut(true));

    m_xHandler.HandleData(m_xQuery, Record(1u, 9.5f));
    ASSERT_NE(m_xHandler.GetMainControllerID(), 0u);
    m_xHandler.HandleData(m_xQuery, Record(3u, 9.5f));
    EXPECT_TRUE(m_xHandler.IsPlayingAnimTemplate());
    // The entry's clip is not loaded: the entry counts as absent.
    EXPECT_EQ(m_xHandler.GetCurrentEntry(), nullptr);
    EXPECT_EQ(m_xHandler.GetCurrentAnimHash(), 0u);
    EXPECT_EQ(m_xHandler.GetMainControllerID(), 0u);
}

TEST_F(Kovo_GS2_AnimTemplateData_HandlerTest, AnEndingTemplatePlaysItsExitEntryWhenAllowed)
{
    ExitHandler xHandler;
    xHandler.SetAnimation(m_pxAnimation);
    xHandler.HandleData(m_xQuery, Record(4u, 10.0f));
    xHandler.HandleData(m_xQuery, Record(1u, 10.0f));
    EXPECT_TRUE(xHandler.m_apxExits.empty()); // the next template exists
    xHandler.HandleData(m_xQuery, Record(4u, 9.75f));
    xHandler.HandleData(m_xQuery, Kovo_Gamescene_AnimTemplateData());
    ASSERT_EQ(xHandler.m_apxExits.size(), 1u);
    EXPECT_EQ(xHandler.m_apxExits[0], System::GetAnimTemplateByID(4u)->GetExitEntry());
}

TEST_F(Kovo_GS2_AnimTemplateData_HandlerTest, Message61CarriesTheRecord)
{
    Kovo_Gamescene_AnimTemplateData xData = Record(1u, 10.0f);
    Tolva_Message xMessage;
    xMessage.usMsgID = 61;
    xMessage.pData = &xData;
    xMessage.uDataSize = 12; // short: dropped
    EXPECT_TRUE(m_xHandler.HandleMessage(m_xQuery, xMessage));
    EXPECT_FALSE(m_xHandler.IsPlayingAnimTemplate());
    xMessage.uDataSize = sizeof xData;
    EXPECT_TRUE(m_xHandler.HandleMessage(m_xQuery, xMessage));
    EXPECT_TRUE(m_xHandler.IsPlayingAnimTemplate());
    xMessage.usMsgID = 62;
    EXPECT_FALSE(m_xHandler.HandleMessage(m_xQuery, xMessage));
}

// Flag bit 1: the handler makes the group and hands the template to the
// owner's movement system; entry changes while that move plays do nothing
// until the template changes, which stops the move.
TEST_F(Kovo_GS2_AnimTemplateData_HandlerTest, TemplateMovesGoToTheOwner)
{
    Tolva_Network::Initialise(false, true, nullptr, nullptr, 1, 1, 1, nullptr);
    Kovo_Gamescene_AnimTemplateData xData = Record(1u, 10.0f, 2u | 4u);
    xData.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    m_xHandler.HandleData(m_xQuery, xData);
    EXPECT_NE(m_pxAnimation->GetControllerData().FindControllerGroup(Handler::kuGroupID), nullptr);
    EXPECT_EQ(m_xHandler.GetMainControllerID(), 0u);
    ASSERT_EQ(m_xOwner.m_axMessages.size(), 1u);
    RecordingOwner::Sent const& rxStart = m_xOwner.m_axMessages[0];
    EXPECT_EQ(rxStart.usID, 199);
    EXPECT_EQ(rxStart.uTarget, 1234u);
    ASSERT_EQ(rxStart.aucPayload.size(), 56u);
    unsigned int auWords[5];
    std::memcpy(auWords, rxStart.aucPayload.data(), sizeof auWords);
    EXPECT_EQ(auWords[0], Handler::kuTemplateMoveClassHash);
    EXPECT_EQ(auWords[2], Handler::kuGroupID);
    EXPECT_EQ(auWords[3], 1u);
    EXPECT_EQ(auWords[4], 0x2000u);
    float fZ = 0.0f;
    std::memcpy(&fZ, rxStart.aucPayload.data() + 32, 4);
    EXPECT_FLOAT_EQ(fZ, 3.0f);
    EXPECT_EQ(rxStart.aucPayload[52], 0u);
    EXPECT_EQ(rxStart.aucPayload[53], 1u);
    // The move reads what the handler wrote.
    Tolva_Msg_AnimTemplateMove xRead;
    ASSERT_TRUE(Tolva_Msg_AnimTemplateMove::Read(rxStart.aucPayload.data(), 56u, xRead));
    EXPECT_EQ(xRead.m_uTemplateID, 1u);
    EXPECT_EQ(xRead.m_xHeader.m_uMoveID, Handler::kuTemplateMoveClassHash);

    m_xOwner.m_uMove = Handler::kuTemplateMoveClassHash;
    Tolva_TimersTestAccess::SetLocalScaledTime(11.5f);
    Update();
    EXPECT_TRUE(m_xHandler.HasEntryChanged());
    EXPECT_EQ(m_xOwner.m_axMessages.size(), 1u);

    m_xHandler.HandleData(m_xQuery, Kovo_Gamescene_AnimTemplateData());
    ASSERT_EQ(m_xOwner.m_axMessages.size(), 2u);
    EXPECT_EQ(m_xOwner.m_axMessages[1].usID, 200);
    EXPECT_EQ(m_xOwner.m_axMessages[1].aucPayload.size(), 8u);
    Tolva_Network::Shutdown();
}

TEST_F(Kovo_GS2_AnimTemplateData_HandlerTest, ParametricTimesAboveOneWrap)
{
    Tolva_AnimationController_Group* pxGroup = m_xHandler.GetGamesceneAnimGroup(true);
    ASSERT_NE(pxGroup, nullptr);
    struct Case
    {
        float fIn;
        float fOut;
    } const axCases[] = {{0.25f, 0.25f}, {1.0f, 1.0f}, {2.0f, 1.0f}, {2.5f, 0.5f}, {3.0e9f, 1.0f}};
    for (Case const& rxCase : axCases)
    {
        unsigned int const uID = m_xHandler.PlayAnimation(0xD, 0x2000, kuWalk, new Tolva_AnimationBlend(1.0f), pxGroup, rxCase.fIn);
        AnimController* pxController = m_pxAnimation->GetControllerData().FindController(uID);
        ASSERT_NE(pxController, nullptr);
        EXPECT_FLOAT_EQ(pxController->GetParametricTimer(), rxCase.fOut) << rxCase.fIn;
    }
    EXPECT_EQ(m_xHandler.PlayAnimation(0xD, 0x2000, 0x5151u, new Tolva_AnimationBlend(1.0f), pxGroup, 0.0f), 0u);
}
TEST_F(Kovo_GS2_AnimTemplateData_HandlerTest, TheRecordReplicatesAsFiveFields)
{
    Tolva_NetMsg xType(0x8061, 0, 8, 48);
    ASSERT_TRUE(Kovo_Gamescene_AnimTemplateData::RegisterFields(xType, 8));
    xType.EndRegistration();
    EXPECT_EQ(xType.GetNumFields(), 5u);
    EXPECT_EQ(xType.GetField(4).ucType, TOLVA_NETMSG_FIELD_BITFIELD);
    EXPECT_EQ(xType.GetField(4).ucBitsSent, 3u);
    // Too small a record for the base offset: refused.
    Tolva_NetMsg xSmall(0x8062, 0, 8, 40);
    EXPECT_FALSE(Kovo_Gamescene_AnimTemplateData::RegisterFields(xSmall, 8));
}
// The engine's template move plays through the template system.
TEST_F(Kovo_GS2_AnimTemplateData_HandlerTest, TheTemplateMovePlaysTheEntries)
{
    Tolva_MoveData_GS2AnimationTemplate xPart(1234u, 1u, 0x2000u, 0u);
    ASSERT_TRUE(xPart.HasTemplate());
    EXPECT_FLOAT_EQ(xPart.GetTemplateDuration(), 3.0f);
    ASSERT_TRUE(xPart.Start(m_pxAnimation));
    EXPECT_EQ(xPart.GetClipHash(), kuWalk);
    ASSERT_NE(m_pxAnimation->GetControllerData().FindController(xPart.GetControllerID()), nullptr);
    EXPECT_TRUE(xPart.Update(1.5f));
    EXPECT_EQ(xPart.GetClipHash(), kuIdle);
    Tolva_Vector_3 xPosition;
    Tolva_Quat xRotation;
    ASSERT_TRUE(xPart.CalculateMovementOffset(1.0f, xPosition, xRotation));
    EXPECT_NEAR(xPosition.z, 2.0f, 1e-3f);
    EXPECT_FALSE(xPart.Update(2.0f));
    Tolva_MoveData_GS2AnimationTemplate xUnknown(1234u, 99u, 0x2000u, 0u);
    EXPECT_FALSE(xUnknown.HasTemplate());
    EXPECT_FALSE(xUnknown.Start(m_pxAnimation));
}
} // namespace kovo_gs2_animtemplatedata_handler_test
