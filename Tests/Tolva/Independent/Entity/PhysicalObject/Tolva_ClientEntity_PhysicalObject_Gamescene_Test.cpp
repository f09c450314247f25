#include "Tolva/Independent/Entity/PhysicalObject/Tolva_ClientEntity_PhysicalObject.h"

#include "Project/Kovo/Gamescene/Kovo_GS2_AnimTemplateData_Handler.h"
#include "Project/Kovo/Gamescene/Kovo_Gamescene_AnimTemplate_System.h"
#include "Tests/Project/Kovo/Gamescene/Kovo_TestAnimTemplates.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tests/Tolva/Independent/Entity/Tolva_EntityTestFixture.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationBlend_Tween.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_MoveData.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Move_AnimTemplateAnim.h"
#include "Tolva/Independent/Entity/PhysicalObject/Moves/Tolva_Movement_System.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_Message_PhysicalObject_ClientUpdate.h"
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_SavedTemplatePlay.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tests/Tolva/Independent/Interface/Tolva_CommandConsole_TestSupport.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace tolva_cliententity_physicalobject_gamescene_test
{
using Client = Tolva_ClientEntity_PhysicalObject;
using Handler = Kovo_GS2_AnimTemplateData_Handler;
using System = Kovo_Gamescene_AnimTemplate_System;
using AnimController = Tolva_AnimationController_Animation;
using Store = Tolva_PhysicalObjectTestFixture::AnimationStore;

constexpr unsigned int kuGreet = Tolva_GetHashID("cg_greet");
constexpr unsigned int kuBow = Tolva_GetHashID("cg_bow");
constexpr unsigned int kuTemplate = 71u;

// A client half showing the test skin with its own clip, and the template
// system holding template 71: "cg_greet" (1 s) then "cg_bow" (1 s).
class Tolva_ClientEntity_PhysicalObject_GamesceneTest : public Tolva_EntityTestFixture::LocalServer
{
protected:
    void SetUp() override
    {
        Tolva_EntityTestFixture::LocalServer::SetUp();
        Tolva_Message_PhysicalObject_ClientUpdate::RegisterFields(168, Client::kusClassID);
        m_pxStore = std::make_unique<Store>();
        ASSERT_TRUE(m_pxStore->IsReady());
        ASSERT_NE(Kovo_TestAnimTemplates::FileClip("cg_greet", 1.0f, false), nullptr);
        ASSERT_NE(Kovo_TestAnimTemplates::FileClip("cg_bow", 1.0f, false), nullptr);
        System::Initialise();
        auto* pxTemplate = new Kovo_Gamescene_AnimTemplate();
        pxTemplate->Test_SetID(kuTemplate);
        pxTemplate->Test_AddEntry(Kovo_TestAnimTemplates::MakeEntry(kuGreet));
        pxTemplate->Test_AddEntry(Kovo_TestAnimTemplates::MakeEntry(kuBow));
        ASSERT_TRUE(System::AddAnimTemplate(pxTemplate));
        Tolva_TimersTestAccess::SetLocalScaledTime(10.0f);
        m_pxClient = MakeClient(6400u);
        ASSERT_NE(m_pxClient->GetAnimation(), nullptr);
    }
    void TearDown() override
    {
        m_pxClient.reset();
        System::Shutdown();
        m_pxStore.reset();
        Tolva_NetMsg::UnregisterAll();
        Tolva_Timers::Test_Reset();
        Tolva_EntityTestFixture::LocalServer::TearDown();
    }
    // Message 61 with the record.
    void Send(unsigned int uTemplate, float fStart, unsigned int uFlags)
    {
        Kovo_Gamescene_AnimTemplateData xData;
        xData.m_uTemplateID = uTemplate;
        xData.m_fStartTime = fStart;
        xData.m_uFlags = uFlags;
        SendTo(*m_pxClient, xData);
    }
    static void SendTo(Client& rxClient, Kovo_Gamescene_AnimTemplateData xData)
    {
        Tolva_Message xMessage;
        xMessage.usMsgID = 61;
        xMessage.uEntityGuid = rxClient.GetGuid();
        xMessage.pData = &xData;
        xMessage.uDataSize = sizeof xData;
        EXPECT_TRUE(rxClient.HandleMessage(&xMessage));
    }
    // Another client half as the fixture's is made (at the origin, showing
    // the test skin).
    static std::unique_ptr<Client> MakeClient(unsigned int uGuid)
    {
        auto pxClient = std::make_unique<Client>(Client::kusClassID, uGuid);
        Tolva_Message_PhysicalObject_ClientUpdate xUpdate;
        xUpdate.fHealth = 1.0f;
        xUpdate.auSkinIDs[0] = Store::Skin();
        xUpdate.uAnimHash = Store::Moving();
        pxClient->ProcessClientUpdate(xUpdate, 1.0f, true, 168);
        return pxClient;
    }
    // One frame, ending at fNow on the template clock (moves advance by the
    // frame's time).
    void Step(float fNow)
    {
        Tolva_TimersTestAccess::SetFrameTime(fNow - m_fNow);
        Tolva_TimersTestAccess::SetLocalScaledTime(fNow);
        m_fNow = fNow;
        m_pxClient->Update();
    }
    // The clip of an animation controller, 0 for none.
    unsigned int ClipOf(unsigned int uControllerID) const
    {
        AnimController const* pxController = m_pxClient->GetAnimation()->GetControllerData().FindController(uControllerID);
        return pxController && pxController->GetClip() ? pxController->GetClip()->m_uNameHash : 0u;
    }
    // Gone, finishing (the animation system applies the state on its next
    // update) or tweening out.
    bool IsLetGo(unsigned int uControllerID) const
    {
        AnimController* pxController = m_pxClient->GetAnimation()->GetControllerData().FindController(uControllerID);
        if (!pxController || pxController->IsFinished() || pxController->GetPendingState() == AnimController::STATE_FINISHED)
            return true;
        Tolva_AnimationBlend const* pxBlend = pxController->GetPreviousBlend();
        return pxBlend && pxBlend->IsTween() && static_cast<Tolva_AnimationBlend_Tween const*>(pxBlend)->IsTweeningOut(true);
    }
    Tolva_Move_AnimTemplateAnim* TemplateMove() const
    {
        Tolva_Movement_System* pxSystem = m_pxClient->GetMovementSystem();
        return pxSystem ? static_cast<Tolva_Move_AnimTemplateAnim*>(pxSystem->GetMove(Tolva_Move_AnimTemplateAnim::kuID)) : nullptr;
    }

    std::unique_ptr<Store> m_pxStore;
    std::unique_ptr<Client> m_pxClient;
    float m_fNow = 10.0f;
};

// The direct path: the handler is made by the first record with a start
// time, plays each entry in the gamescene group over the object's own clip,
// and goes once a record names no template; the object's own clip stays.
TEST_F(Tolva_ClientEntity_PhysicalObject_GamesceneTest, TemplateRecordsMakeAndEndTheHandler)
{
    unsigned int const uOwnClip = m_pxClient->GetRenderInstance().GetCurrentHierarchyAnimID();
    Send(kuTemplate, Client::kfNoTemplateStart, 0u);
    EXPECT_EQ(m_pxClient->GetAnimTemplateHandler(), nullptr) << "no start time: no handler";

    Send(kuTemplate, 10.0f, 0u);
    Handler const* pxHandler = m_pxClient->GetAnimTemplateHandler();
    ASSERT_NE(pxHandler, nullptr);
    EXPECT_EQ(ClipOf(pxHandler->GetMainControllerID()), kuGreet);
    Step(11.5f);
    ASSERT_EQ(m_pxClient->GetAnimTemplateHandler(), pxHandler);
    EXPECT_EQ(ClipOf(pxHandler->GetMainControllerID()), kuBow);

    // A record without a start time still reaches the handler that exists.
    Send(Kovo_Gamescene_AnimTemplateData::kuNone, Client::kfNoTemplateStart, 0u);
    EXPECT_FALSE(pxHandler->IsPlayingAnimTemplate());
    Step(11.6f);
    EXPECT_EQ(m_pxClient->GetAnimTemplateHandler(), nullptr);
    EXPECT_EQ(m_pxClient->GetRenderInstance().GetCurrentHierarchyAnimID(), uOwnClip);
}

// A record whose start lies ahead keeps its handler until it plays; a
// record cut short, or with a non-finite start or target, is dropped.
TEST_F(Tolva_ClientEntity_PhysicalObject_GamesceneTest, AFutureRecordWaitsAndDamagedRecordsAreDropped)
{
    Send(kuTemplate, 12.0f, 0u);
    Step(11.0f);
    Handler const* pxHandler = m_pxClient->GetAnimTemplateHandler();
    ASSERT_NE(pxHandler, nullptr) << "a pending record is not lost";
    EXPECT_TRUE(pxHandler->IsPending());
    Step(12.1f);
    ASSERT_EQ(m_pxClient->GetAnimTemplateHandler(), pxHandler);
    EXPECT_EQ(ClipOf(pxHandler->GetMainControllerID()), kuGreet);

    Tolva_Message xShort;
    xShort.usMsgID = 61;
    unsigned char aucBytes[12] = {};
    xShort.pData = aucBytes;
    xShort.uDataSize = sizeof aucBytes;
    EXPECT_TRUE(m_pxClient->HandleMessage(&xShort));
    Client xOther(Client::kusClassID, 6401u);
    Send(kuTemplate, 10.0f, 0u);
    Kovo_Gamescene_AnimTemplateData xNaN;
    xNaN.m_fStartTime = std::numeric_limits<float>::quiet_NaN();
    xNaN.m_uTemplateID = kuTemplate;
    xOther.HandleAnimTemplateData(&xNaN, sizeof xNaN);
    Kovo_Gamescene_AnimTemplateData xFarAway;
    xFarAway.m_fStartTime = 10.0f;
    xFarAway.m_uTemplateID = kuTemplate;
    xFarAway.m_xPosition.y = std::numeric_limits<float>::infinity();
    xOther.HandleAnimTemplateData(&xFarAway, sizeof xFarAway);
    xOther.HandleAnimTemplateData(aucBytes, sizeof aucBytes);
    EXPECT_EQ(xOther.GetAnimTemplateHandler(), nullptr);
}

// Flag bit 1 without a movement system: the start move message finds no
// system and nothing of the template plays. With the system the template
// move becomes current and plays the entries' clips; the end of the
// template stops the move and lets its clip go.
TEST_F(Tolva_ClientEntity_PhysicalObject_GamesceneTest, FlagBitOnePlaysThroughTheTemplateMove)
{
    Send(kuTemplate, 10.0f, 2u);
    ASSERT_NE(m_pxClient->GetAnimTemplateHandler(), nullptr);
    EXPECT_EQ(m_pxClient->GetAnimTemplateHandler()->GetMainControllerID(), 0u);
    Send(Kovo_Gamescene_AnimTemplateData::kuNone, Client::kfNoTemplateStart, 0u);
    Step(10.1f);
    ASSERT_EQ(m_pxClient->GetAnimTemplateHandler(), nullptr);

    ASSERT_TRUE(m_pxClient->InitialiseMovementSystem());
    ASSERT_TRUE(m_pxClient->CanCurrentlyUseMoves());
    Tolva_Move_AnimTemplateAnim* pxMove = TemplateMove();
    ASSERT_NE(pxMove, nullptr);
    EXPECT_TRUE(m_pxClient->InitialiseMovementSystem()) << "a second call keeps the system";
    EXPECT_EQ(TemplateMove(), pxMove);

    Send(kuTemplate, 10.1f, 2u);
    EXPECT_EQ(m_pxClient->GetMovementSystem()->GetCurrentMove(), pxMove);
    Step(10.2f);
    ASSERT_NE(pxMove->GetTemplateData(), nullptr);
    unsigned int const uController = pxMove->GetTemplateData()->GetControllerID();
    EXPECT_EQ(ClipOf(uController), kuGreet);
    EXPECT_EQ(m_pxClient->GetAnimTemplateHandler()->GetMainControllerID(), 0u) << "the move plays it, not the handler";
    // In the gamescene group the start names, which a layer graph's own
    // group would not take from it.
    EXPECT_TRUE(pxMove->KeepsOwnAnimationGroup());
    EXPECT_EQ(m_pxClient->GetAnimation()->GetControllerData().FindController(uController)->GetParentID(), Handler::kuGroupID);

    Send(Kovo_Gamescene_AnimTemplateData::kuNone, Client::kfNoTemplateStart, 0u);
    EXPECT_EQ(m_pxClient->GetMovementSystem()->GetCurrentMove(), nullptr);
    EXPECT_TRUE(IsLetGo(uController)) << "the template's clip is let go";
    Step(10.3f);
    EXPECT_EQ(m_pxClient->GetAnimTemplateHandler(), nullptr);
}

// The template move ends on its own (the template's time has run out) while
// the handler still plays the template: the handler takes the move's clip
// over, so that the template's end lets it go rather than leaving the
// object in the clip's last pose.
TEST_F(Tolva_ClientEntity_PhysicalObject_GamesceneTest, AFinishedTemplateMoveLeavesItsClipToTheHandler)
{
    ASSERT_TRUE(m_pxClient->InitialiseMovementSystem());
    Send(kuTemplate, 10.0f, 2u);
    Tolva_Move_AnimTemplateAnim* pxMove = TemplateMove();
    ASSERT_EQ(m_pxClient->GetMovementSystem()->GetCurrentMove(), pxMove);
    Step(11.5f);
    ASSERT_NE(pxMove->GetTemplateData(), nullptr);
    unsigned int const uController = pxMove->GetTemplateData()->GetControllerID();
    EXPECT_EQ(ClipOf(uController), kuBow);
    // Past the template's 2 s: the move finishes, the handler plays on.
    Step(12.5f);
    EXPECT_EQ(m_pxClient->GetMovementSystem()->GetCurrentMove(), nullptr);
    Handler const* pxHandler = m_pxClient->GetAnimTemplateHandler();
    ASSERT_NE(pxHandler, nullptr);
    EXPECT_EQ(pxHandler->GetMainControllerID(), uController);
    EXPECT_FALSE(IsLetGo(uController));
    Send(Kovo_Gamescene_AnimTemplateData::kuNone, Client::kfNoTemplateStart, 0u);
    EXPECT_TRUE(IsLetGo(uController));
}

// Templates may go while a handler holds them: it stops as for a record
// naming no template, and deleting the handler afterwards reads nothing of
// them (the sanitizer build catches a stale read).
TEST_F(Tolva_ClientEntity_PhysicalObject_GamesceneTest, DeletedTemplatesAreLetGo)
{
    Send(kuTemplate, 10.0f, 0u);
    Handler const* pxHandler = m_pxClient->GetAnimTemplateHandler();
    ASSERT_NE(pxHandler, nullptr);
    unsigned int const uMain = pxHandler->GetMainControllerID();
    ASSERT_EQ(ClipOf(uMain), kuGreet);
    auto* pxHeld = const_cast<Kovo_Gamescene_AnimTemplate*>(System::GetAnimTemplateByID(kuTemplate));
    System::DeleteAnimTemplate(kuTemplate, pxHeld);
    EXPECT_EQ(pxHandler->GetCurrentTemplate(), nullptr);
    EXPECT_EQ(pxHandler->GetCurrentEntry(), nullptr);
    Step(10.5f);
    EXPECT_EQ(m_pxClient->GetAnimTemplateHandler(), nullptr);
    EXPECT_TRUE(IsLetGo(uMain));

    // A template of the same id loaded again plays for a new record; the
    // whole system going (a level change) leaves the handler safe to end.
    auto* pxAgain = new Kovo_Gamescene_AnimTemplate();
    pxAgain->Test_SetID(kuTemplate);
    pxAgain->Test_AddEntry(Kovo_TestAnimTemplates::MakeEntry(kuBow));
    ASSERT_TRUE(System::AddAnimTemplate(pxAgain));
    Send(kuTemplate, 10.5f, 0u);
    ASSERT_NE(m_pxClient->GetAnimTemplateHandler(), nullptr);
    EXPECT_EQ(ClipOf(m_pxClient->GetAnimTemplateHandler()->GetMainControllerID()), kuBow);
    System::Shutdown();
    System::Initialise();
    Step(10.6f);
    EXPECT_EQ(m_pxClient->GetAnimTemplateHandler(), nullptr);
}
// A load's client half takes up a saved template move: the template from
// its brain's record, the entry's start and the move's time from the saved
// play. The move's clip stands where the saved one's started (its entry's
// start, not the time the entry is found again) and the move goes on from
// the saved time; a save of the resumed half writes the same play.
TEST_F(Tolva_ClientEntity_PhysicalObject_GamesceneTest, AResumedTemplateMovePlaysFromTheSavedEntryStart)
{
    using Play = Tolva_PhysicalObject_SavedTemplatePlay;
    Kovo_Gamescene_AnimTemplateData xData;
    xData.m_uTemplateID = kuTemplate;
    xData.m_fStartTime = 9.4f;   // 0.6 s played at 10
    xData.m_uFlags = 2u;
    Play xPlay;
    xPlay.m_bPlaying = true;
    xPlay.m_fEntryStartTime = 0.25f;
    xPlay.m_fMoveTime = 0.5f;
    Play xNone;
    m_pxClient->ResumeSavedTemplatePlay(xData, xNone);
    EXPECT_EQ(m_pxClient->GetAnimTemplateHandler(), nullptr) << "a save with no play makes no handler";

    ASSERT_TRUE(m_pxClient->InitialiseMovementSystem());
    m_pxClient->ResumeSavedTemplatePlay(xData, xPlay);
    Handler const* pxHandler = m_pxClient->GetAnimTemplateHandler();
    ASSERT_NE(pxHandler, nullptr);
    EXPECT_EQ(pxHandler->GetEntryStartTime(), 0.25f);
    Tolva_Move_AnimTemplateAnim* pxMove = TemplateMove();
    ASSERT_EQ(m_pxClient->GetMovementSystem()->GetCurrentMove(), pxMove);
    ASSERT_NE(pxMove->GetTemplateData(), nullptr);
    EXPECT_EQ(pxMove->GetTemplateData()->GetTemplateTime(), 0.5f);
    AnimController const* pxClip = m_pxClient->GetAnimation()->GetControllerData().FindController(pxMove->GetTemplateData()->GetControllerID());
    ASSERT_NE(pxClip, nullptr) << "the move's clip plays from the load on";
    EXPECT_EQ(pxClip->GetClip()->m_uNameHash, kuGreet);
    EXPECT_FLOAT_EQ(pxClip->GetParametricTimer(), 0.25f);

    Play const xAgain = m_pxClient->GetTemplatePlayToSave();
    EXPECT_TRUE(xAgain.m_bPlaying);
    EXPECT_EQ(xAgain.m_fEntryStartTime, 0.25f);
    EXPECT_EQ(xAgain.m_fMoveTime, 0.5f);

    // Once the move has gone, a save holds the entry's start alone.
    Send(Kovo_Gamescene_AnimTemplateData::kuNone, Client::kfNoTemplateStart, 0u);
    EXPECT_FALSE(m_pxClient->GetTemplatePlayToSave().m_bPlaying);
    Send(kuTemplate, 10.0f, 0u);
    Play const xDirect = m_pxClient->GetTemplatePlayToSave();
    EXPECT_TRUE(xDirect.m_bPlaying);
    EXPECT_EQ(xDirect.m_fMoveTime, Play::kfNoMove);
}

// A template move toward the record's target, saved on its way and taken up
// by a client half made elsewhere (at the origin): the resumed move stands
// where the saved one stood and goes on along the saved one's path and turn,
// frame for frame, to the target (started afresh from where the new half
// stood, it would walk another path and turn another way meanwhile).
TEST_F(Tolva_ClientEntity_PhysicalObject_GamesceneTest, AResumedTemplateMoveGoesOnAlongTheSavedPathAndTurn)
{
    using Play = Tolva_PhysicalObject_SavedTemplatePlay;
    Kovo_Gamescene_AnimTemplateData xData;
    xData.m_uTemplateID = kuTemplate;
    xData.m_fStartTime = 10.0f;
    xData.m_uFlags = 2u | 4u;   // a template move with a target, not held
    xData.m_xPosition = Tolva_Vector_3(2.0f, 0.0f, 4.0f);
    xData.m_xOrientation = Tolva_Quat(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    ASSERT_TRUE(m_pxClient->InitialiseMovementSystem());
    SendTo(*m_pxClient, xData);
    float fNow = 10.0f;
    for (int i = 0; i < 15; ++i)
        Step(fNow += 1.0f / 30.0f);
    Play const xSaved = m_pxClient->GetTemplatePlayToSave();
    ASSERT_EQ(xSaved.m_ucMoveParts, Play::kuAllParts);
    Tolva_Vector_3 const xSavedAt = m_pxClient->GetCurrentPosition();
    ASSERT_GT(xSavedAt.Magnitude(), 0.1f) << "the saved move is on its way";

    std::unique_ptr<Client> pxResumed = MakeClient(6401u);
    ASSERT_TRUE(pxResumed->InitialiseMovementSystem());
    pxResumed->ResumeSavedTemplatePlay(xData, xSaved);
    auto ExpectAlike = [&](char const* szWhen) {
        SCOPED_TRACE(szWhen);
        Tolva_Vector_3 const xAt = m_pxClient->GetCurrentPosition(), xBackAt = pxResumed->GetCurrentPosition();
        Tolva_Quat const xTurn(m_pxClient->GetCurrentOrientation()), xBackTurn(pxResumed->GetCurrentOrientation());
        EXPECT_LT((xAt - xBackAt).Magnitude(), 1e-5f);
        EXPECT_GT(std::fabs(xTurn.Dot(xBackTurn)), 1.0f - 1e-6f);
    };
    ExpectAlike("as it is taken up");
    Play const xAgain = pxResumed->GetTemplatePlayToSave();
    EXPECT_EQ(xAgain.m_fPathElapsed, xSaved.m_fPathElapsed);
    EXPECT_EQ(xAgain.m_xPathStart.x, xSaved.m_xPathStart.x);
    EXPECT_EQ(xAgain.m_fTurnElapsed, xSaved.m_fTurnElapsed);
    EXPECT_EQ(xAgain.m_fTurnDuration, xSaved.m_fTurnDuration);
    EXPECT_EQ(xAgain.m_fPathDuration, xSaved.m_fPathDuration);
    // The template plays 2 s: 44 frames more on the way, nearly there.
    for (int i = 0; i < 44; ++i)
    {
        fNow += 1.0f / 30.0f;
        Step(fNow);
        pxResumed->Update();
        ASSERT_NE(pxResumed->GetMovementSystem()->GetCurrentMove(), nullptr);
        ExpectAlike("on the way");
    }
    EXPECT_LT((pxResumed->GetCurrentPosition() - xData.m_xPosition).Magnitude(), 0.2f) << "nearly at the target";

    // A turn drifted off unit length (the float steps of a long turn
    // without a target leave it so) still saves a stand its reader takes,
    // of the same turn.
    Tolva_Movement_System* const pxSystem = pxResumed->GetMovementSystem();
    Tolva_Quat const xTurn = pxSystem->GetCurrentMoveOrientationQuat();
    pxSystem->SetCurrentMoveOrientation(Tolva_Quat(xTurn.x * 1.01f, xTurn.y * 1.01f, xTurn.z * 1.01f, xTurn.w * 1.01f));
    Play const xDrifted = pxResumed->GetTemplatePlayToSave();
    ASSERT_EQ(xDrifted.m_ucMoveParts & Play::kuPartPlace, Play::kuPartPlace);
    Tolva_Chunk_Memory_Stream xOut(256u);
    xDrifted.WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_RecordReader xReader(xIn);
    Play xBack;
    ASSERT_TRUE(xBack.Read(xReader, 6401u, true, true));
    EXPECT_NEAR(xBack.m_xMoveOrientation.MagnitudeSqd(), 1.0f, 1e-5f);
    EXPECT_GT(std::fabs(xBack.m_xMoveOrientation.Dot(xTurn)), 1.0f - 1e-6f);

    // The path and the turn run the saved lengths, whatever the resumed
    // move worked out from where in the template it started (a play of a
    // record without them keeps the move's own).
    for (bool const bDurations : {true, false})
    {
        SCOPED_TRACE(bDurations ? "with the lengths" : "without them");
        std::unique_ptr<Client> pxLonger = MakeClient(bDurations ? 6403u : 6404u);
        ASSERT_TRUE(pxLonger->InitialiseMovementSystem());
        Play xLonger = xSaved;
        xLonger.m_fTurnDuration += 1.0f;
        xLonger.m_fPathDuration += 1.0f;
        xLonger.m_bDurations = bDurations;
        pxLonger->ResumeSavedTemplatePlay(xData, xLonger);
        Play const xTaken = pxLonger->GetTemplatePlayToSave();
        EXPECT_EQ(xTaken.m_fTurnDuration, bDurations ? xLonger.m_fTurnDuration : xSaved.m_fTurnDuration);
        EXPECT_EQ(xTaken.m_fPathDuration, bDurations ? xLonger.m_fPathDuration : xSaved.m_fPathDuration);
    }

    // A save without the move's stand (an older record's) still resumes
    // the move, from where the new half stands.
    std::unique_ptr<Client> pxOlder = MakeClient(6402u);
    ASSERT_TRUE(pxOlder->InitialiseMovementSystem());
    Play xNoStand = xSaved;
    xNoStand.m_ucMoveParts = 0;
    pxOlder->ResumeSavedTemplatePlay(xData, xNoStand);
    ASSERT_NE(pxOlder->GetMovementSystem()->GetCurrentMove(), nullptr);
    EXPECT_LT(pxOlder->GetCurrentPosition().Magnitude(), 1e-6f);
}

// The saved play reads back as written (older records' plays, without the
// move's stand, as plays with no stand); a flag other than 0 or 1, a time
// that is not finite, negative or over the bound, or a move time below 0
// other than "no move", an unknown stand part, a place or velocity not
// finite or past the bound, a rotation not of unit length, a path's or
// turn's time or length out of bounds and a cut record are refused with a console
// line, leaving the play read into as it was.
using Tolva_PhysicalObject_SavedTemplatePlayTest = Tolva_CommandConsole_TestSupport::Fixture;
TEST_F(Tolva_PhysicalObject_SavedTemplatePlayTest, ReadsWhatItWroteAndRefusesDamagedFields)
{
    using Play = Tolva_PhysicalObject_SavedTemplatePlay;
    auto Written = [](Play const& rxPlay) {
        Tolva_Chunk_Memory_Stream xOut(256u);
        rxPlay.WriteToChunkStream(xOut);
        return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    };
    // An older record's play: the flag and the two times.
    auto OlderBytes = [](unsigned char ucFlag, float fEntry, float fMove, unsigned int uKeep) {
        std::vector<unsigned char> axOut(1 + 8);
        axOut[0] = ucFlag;
        std::memcpy(axOut.data() + 1, &fEntry, 4);
        std::memcpy(axOut.data() + 5, &fMove, 4);
        axOut.resize(uKeep);
        return axOut;
    };
    auto ReadInto = [](std::vector<unsigned char> axBytes, Play& rxPlay, bool bWithMoveStand) {
        Tolva_Chunk_Memory_Stream xIn(axBytes.data(), static_cast<unsigned int>(axBytes.size()));
        Tolva_RecordReader xReader(xIn);
        return rxPlay.Read(xReader, 7000u, bWithMoveStand, bWithMoveStand);
    };
    Play xStand{true, 0.5f, 1.25f};
    xStand.m_ucMoveParts = Play::kuAllParts;
    xStand.m_xMovePosition = Tolva_Vector_3(-14.3f, -0.002f, -15.2f);
    xStand.m_xMoveOrientation = Tolva_Quat(0.0005f, 0.556f, 0.0005f, 0.831195f);
    xStand.m_xMoveOrientation.Normalise();
    xStand.m_xMoveVelocity = Tolva_Vector_3(0.0075f, 0.0f, 0.03f);
    xStand.m_xPathStart = Tolva_Vector_3(-14.33f, -0.0017f, -15.27f);
    xStand.m_fPathElapsed = 1.5683f;
    xStand.m_xTurnStart = Tolva_Quat(0.0f, 0.120297f, 0.0f, 0.992738f);
    xStand.m_xTurnStart.Normalise();
    xStand.m_fTurnElapsed = 1.5683f;
    Play xPlaceOnly{true, 0.0f, 2.5f};
    xPlaceOnly.m_ucMoveParts = Play::kuPartPlace;
    xPlaceOnly.m_xMovePosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    struct RoundTrip
    {
        Play xPlay;
        unsigned int uBytes;
    };
    for (RoundTrip const& rxCase : {RoundTrip{Play{}, 1u}, RoundTrip{Play{true, 1.25f, Play::kfNoMove}, 10u},
                                    RoundTrip{xPlaceOnly, 10u + 40u}, RoundTrip{xStand, 10u + 40u + 20u + 40u}})
    {
        Play const& rxWritten = rxCase.xPlay;
        std::vector<unsigned char> const axBytes = Written(rxWritten);
        EXPECT_EQ(axBytes.size(), rxCase.uBytes);
        Play xBack{true, 9.0f, 9.0f};
        ASSERT_TRUE(ReadInto(axBytes, xBack, true));
        EXPECT_EQ(Written(xBack), axBytes);
        EXPECT_EQ(xBack.m_bPlaying, rxWritten.m_bPlaying);
        EXPECT_EQ(xBack.m_ucMoveParts, rxWritten.m_ucMoveParts);
    }
    Play xOlder{true, 9.0f, 9.0f};
    ASSERT_TRUE(ReadInto(OlderBytes(1, 0.25f, 0.5f, 9), xOlder, false));
    EXPECT_EQ(xOlder.m_fEntryStartTime, 0.25f);
    EXPECT_EQ(xOlder.m_fMoveTime, 0.5f);
    EXPECT_EQ(xOlder.m_ucMoveParts, 0u);

    float const fNaN = std::numeric_limits<float>::quiet_NaN();
    float const fInf = std::numeric_limits<float>::infinity();
    auto Damaged = [&](auto fnDamage) {
        Play xPlay = xStand;
        fnDamage(xPlay);
        return Written(xPlay);
    };
    std::vector<unsigned char> axUnknownPart = Written(xStand);
    axUnknownPart[9] |= 0x8u;
    std::vector<unsigned char> axCut = Written(xStand);
    axCut.pop_back();
    // The writer puts a drifted rotation back on unit length: a damaged one
    // is written over the place's orientation (after the flag, the times,
    // the part bits and the position).
    std::vector<unsigned char> axNotARotation = Written(xStand);
    float const afHalf[4] = {0.0f, 0.0f, 0.0f, 0.5f};
    std::memcpy(axNotARotation.data() + 1 + 8 + 1 + 12, afHalf, sizeof(afHalf));
    struct Case
    {
        char const* szName;
        std::vector<unsigned char> axBytes;
        bool bWithMoveStand;
        char const* szLine;
    };
    Case const axCases[] = {
        {"flag 2", OlderBytes(2, 0.0f, 0.0f, 9), false, "out of bounds"},
        {"entry start not finite", OlderBytes(1, fNaN, 0.0f, 9), false, "out of bounds"},
        {"entry start negative", OlderBytes(1, -0.5f, 0.0f, 9), false, "out of bounds"},
        {"entry start past the bound", OlderBytes(1, Play::kfMaxSeconds * 2.0f, 0.0f, 9), false, "out of bounds"},
        {"move time infinite", OlderBytes(1, 0.0f, fInf, 9), false, "out of bounds"},
        {"move time negative", OlderBytes(1, 0.0f, -2.0f, 9), false, "out of bounds"},
        {"cut in the times", OlderBytes(1, 0.0f, 0.0f, 6), false, "cut short"},
        {"empty", OlderBytes(0, 0.0f, 0.0f, 0), false, "cut short"},
        {"no stand's part bits", OlderBytes(1, 0.0f, 0.0f, 9), true, "cut short"},
        {"cut in the turn", axCut, true, "cut short"},
        {"unknown part", axUnknownPart, true, "out of bounds"},
        {"place not finite", Damaged([&](Play& rx) { rx.m_xMovePosition.y = fNaN; }), true, "out of bounds"},
        {"place past the bound", Damaged([](Play& rx) { rx.m_xMovePosition.x = Play::kfMaxCoordinate * 2.0f; }), true, "out of bounds"},
        {"orientation not a rotation", axNotARotation, true, "out of bounds"},
        {"velocity infinite", Damaged([&](Play& rx) { rx.m_xMoveVelocity.z = -fInf; }), true, "out of bounds"},
        {"path start not finite", Damaged([&](Play& rx) { rx.m_xPathStart.x = fNaN; }), true, "out of bounds"},
        {"turn reference zero", Damaged([](Play& rx) { rx.m_xTurnReference = Tolva_Quat(0.0f, 0.0f, 0.0f, 0.0f); }), true, "out of bounds"},
    };
    for (Case const& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_CommandConsole_TestSupport::ClearStore();
        Play xKept{true, 0.75f, 1.5f};
        EXPECT_FALSE(ReadInto(c.axBytes, xKept, c.bWithMoveStand));
        EXPECT_TRUE(xKept.m_bPlaying);
        EXPECT_EQ(xKept.m_fEntryStartTime, 0.75f);
        EXPECT_EQ(xKept.m_fMoveTime, 1.5f);
        EXPECT_EQ(xKept.m_ucMoveParts, 0u);
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain("Object 7000: saved template play"));
        EXPECT_TRUE(Tolva_CommandConsole_TestSupport::StoredLinesContain(c.szLine));
    }
}
// Times past what the reader takes are written within it, so the record
// stays readable: a template played longer than the bound, a time gone bad.
TEST_F(Tolva_PhysicalObject_SavedTemplatePlayTest, TimesPastTheBoundAreWrittenWithinIt)
{
    using Play = Tolva_PhysicalObject_SavedTemplatePlay;
    Play xLong{true, Play::kfMaxSeconds * 2.0f, 1.0f};
    xLong.m_ucMoveParts = Play::kuAllParts;
    xLong.m_xMoveOrientation = xLong.m_xTurnStart = xLong.m_xTurnReference = Tolva_Quat(0.0f, 0.0f, 0.0f, 1.0f);
    xLong.m_fPathElapsed = 2.5f;
    xLong.m_fPathDuration = Play::kfMaxSeconds * 3.0f;
    xLong.m_fTurnElapsed = -0.5f;
    xLong.m_fTurnDuration = std::numeric_limits<float>::quiet_NaN();
    Tolva_Chunk_Memory_Stream xOut(256u);
    xLong.WriteToChunkStream(xOut);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xOut.GetBuffer()), xOut.GetPosition());
    Tolva_RecordReader xReader(xIn);
    Play xBack;
    ASSERT_TRUE(xBack.Read(xReader, 7001u, true, true));
    EXPECT_EQ(xBack.m_fEntryStartTime, Play::kfMaxSeconds);
    EXPECT_EQ(xBack.m_fMoveTime, 1.0f);
    EXPECT_EQ(xBack.m_fPathElapsed, 2.5f);
    EXPECT_EQ(xBack.m_fPathDuration, Play::kfMaxSeconds);
    EXPECT_EQ(xBack.m_fTurnElapsed, 0.0f);
    EXPECT_EQ(xBack.m_fTurnDuration, 0.0f);

    // So a path's or a turn's time or length out of bounds is only in a
    // damaged record: written over the bytes (the path's times after the
    // place and the path's start, the turn's after its two rotations).
    constexpr unsigned int kuPathAt = 1 + 8 + 1 + 40 + 12, kuTurnAt = kuPathAt + 8 + 32;
    struct Poke
    {
        unsigned int uAt;
        float fValue;
    };
    for (Poke const& rxPoke : {Poke{kuPathAt, -0.1f}, Poke{kuPathAt + 4, -1.0f}, Poke{kuTurnAt, Play::kfMaxSeconds * 2.0f},
                               Poke{kuTurnAt + 4, std::numeric_limits<float>::quiet_NaN()}})
    {
        SCOPED_TRACE(rxPoke.uAt);
        std::vector<unsigned char> axBytes(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
        std::memcpy(axBytes.data() + rxPoke.uAt, &rxPoke.fValue, 4);
        Tolva_Chunk_Memory_Stream xDamaged(axBytes.data(), static_cast<unsigned int>(axBytes.size()));
        Tolva_RecordReader xDamagedReader(xDamaged);
        Play xKept;
        EXPECT_FALSE(xKept.Read(xDamagedReader, 7001u, true, true));
        EXPECT_FALSE(xKept.m_bPlaying);
    }
}
} // namespace tolva_cliententity_physicalobject_gamescene_test
