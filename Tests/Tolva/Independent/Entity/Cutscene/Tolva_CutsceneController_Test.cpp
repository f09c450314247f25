// Cutscene controllers: activation, event groups, saving and resuming,
// messages-only controllers, chained auto-skips and a late joiner's start.
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Actor.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Event.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Presentation.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Entity/Cutscene/Tolva_ClientEntity_CutsceneController.h"
#include "Tolva/Independent/Entity/Cutscene/Tolva_ServerEntity_CutsceneController.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace tolva_cutscene_controller_test
{
using Msg = Tolva_CutsceneController_Messages;
using Controller = Tolva_ServerEntity_CutsceneController;

// Trigger events run a hook the test sets (a cutscene's messages).
struct HookPlayback : Tolva_Cutscene_Playback
{
    std::vector<std::string> xTriggered;
    std::function<void(Tolva_Cutscene*)> fnOnTrigger;
    void TriggerEvent(Tolva_Cutscene_Event&, Tolva_Cutscene* pxCutscene) override
    {
        xTriggered.push_back(pxCutscene->m_xName.c_str());
        if (fnOnTrigger)
            fnOnTrigger(pxCutscene);
    }
};

struct CountingPresentation : Tolva_Cutscene_Presentation
{
    int iVoicesMade = 0;
    bool bCameraDisabledAtVoice = false;
    int CreateSoundTrackVoice(unsigned int, float) override
    {
        ++iVoicesMade;
        return -1;
    }
};

class Tolva_CutsceneControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Cutscene_System::Reset();
        Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
        Tolva_Cutscene_Playback::Install(&m_xPlayback);
        Tolva_Cutscene_Presentation::Install(&m_xPresentation);
        Tolva_TimersTestAccess::SetFrameNumber(10);
        Tolva_TimersTestAccess::SetGameTime(0.5f);
    }
    void TearDown() override
    {
        Tolva_Cutscene_System::Reset();
        Tolva_Cutscene_Playback::Install(nullptr);
        Tolva_Cutscene_Presentation::Install(nullptr);
        Tolva_Render::Test_SetNumCutscenesControllingCamera(0);
        Tolva_Timers::Test_Reset();
    }
    // A loaded, server-run camera cutscene with one trigger event.
    Tolva_Cutscene& Make(char const* szName, float fEndTime, int iFlags = Tolva_Cutscene::kiDefaultFlags)
    {
        auto* pxCutscene = new Tolva_Cutscene(Tolva_String(szName));
        pxCutscene->m_iFlags = iFlags;
        pxCutscene->m_fEndTime = fEndTime;
        pxCutscene->m_bServerRun = true;
        pxCutscene->m_xActors.emplace_back(new Tolva_Cutscene_Actor(Tolva_Cutscene_Actor::KIND_CAMERA));
        pxCutscene->m_xEvents.emplace_back(new Tolva_Cutscene_Event(Tolva_Cutscene_Event::KIND_TRIGGER));
        Tolva_Cutscene_System::s_xHandler.AddCutscene(pxCutscene);
        return *pxCutscene;
    }
    static bool Deliver(Tolva_Entity& rxEntity, unsigned short usMsgID, void const* pData = nullptr, unsigned int uSize = 0)
    {
        std::vector<unsigned char> xPayload(static_cast<unsigned char const*>(pData), static_cast<unsigned char const*>(pData) + uSize);
        Tolva_Message xMessage;
        xMessage.usMsgID = usMsgID;
        xMessage.uEntityGuid = rxEntity.GetGuid();
        xMessage.uDataSize = uSize;
        xMessage.pData = xPayload.empty() ? nullptr : xPayload.data();
        return rxEntity.HandleMessage(&xMessage);
    }

    HookPlayback m_xPlayback;
    CountingPresentation m_xPresentation;
};

// Activation plays the cutscene once (a second activate while it plays is
// ignored); timed activation refuses a time that is not finite.
TEST_F(Tolva_CutsceneControllerTest, ActivateStartsOnceAndRefusesNonFiniteTimes)
{
    Tolva_Cutscene& rxCutscene = Make("scene", 10.0f);
    Controller xController(Msg::kusClassID, Tolva_String("scene"), 9001u);
    float const fInfinite = 1.0f / 0.0f;
    EXPECT_TRUE(Deliver(xController, Msg::kusMsgActivateWithTime, &fInfinite, sizeof fInfinite));
    EXPECT_FALSE(rxCutscene.IsPlaying());
    float const fTime = 4.0f;
    EXPECT_TRUE(Deliver(xController, Msg::kusMsgActivateWithTime, &fTime, sizeof fTime));
    EXPECT_TRUE(rxCutscene.IsPlaying());
    EXPECT_FLOAT_EQ(4.0f, rxCutscene.GetCurrentTime());
    EXPECT_TRUE(xController.IsPlaying());
    EXPECT_TRUE(Deliver(xController, Msg::kusMsgActivate));
    EXPECT_FLOAT_EQ(4.0f, rxCutscene.GetCurrentTime()) << "not restarted";
    EXPECT_TRUE(Deliver(xController, Msg::kusMsgDeactivate));
    EXPECT_FALSE(rxCutscene.IsPlaying());
    EXPECT_FALSE(xController.IsPlaying());
}

// Groups 1 to 32 set and clear their bits; others are ignored.
TEST_F(Tolva_CutsceneControllerTest, EventGroupsSetAndClearTheirBits)
{
    Tolva_Cutscene& rxCutscene = Make("groups", 10.0f);
    Controller xController(Msg::kusClassID, Tolva_String("groups"), 9002u);
    struct Case
    {
        unsigned short usMsgID;
        int iGroup;
        unsigned int uFlags;
    };
    Case const axCases[] = {
        {Msg::kusMsgDisableEvents, 3, ~4u}, {Msg::kusMsgEnableEvents, 3, ~0u},  {Msg::kusMsgDisableEvents, 32, 0x7FFFFFFFu},
        {Msg::kusMsgDisableEvents, 33, 0x7FFFFFFFu}, {Msg::kusMsgDisableEvents, 0, 0x7FFFFFFFu}, {Msg::kusMsgDisableEvents, -5, 0x7FFFFFFFu},
    };
    for (Case const& rxCase : axCases)
    {
        Deliver(xController, rxCase.usMsgID, &rxCase.iGroup, sizeof rxCase.iGroup);
        EXPECT_EQ(rxCase.uFlags, xController.GetEnabledEventFlags()) << rxCase.iGroup;
        EXPECT_EQ(rxCase.uFlags, rxCutscene.m_uEnabledEventFlags) << rxCase.iGroup;
    }
}

// A controller saved while its cutscene plays at 7.5 s resumes it there.
TEST_F(Tolva_CutsceneControllerTest, SavedWhilePlayingResumesAtTheSavedTime)
{
    Tolva_Cutscene& rxCutscene = Make("saved", 20.0f);
    Tolva_Chunk_Memory_Stream xOut(256);
    {
        Controller xController(Msg::kusClassID, Tolva_String("saved"), 9003u);
        float const fTime = 7.5f;
        Deliver(xController, Msg::kusMsgActivateWithTime, &fTime, sizeof fTime);
        xController.WriteToChunkStream(xOut);
    }
    Tolva_Cutscene_System::s_xHandler.StopAllCutscenes();
    ASSERT_FALSE(rxCutscene.IsPlaying());
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    Controller xLoaded(Msg::kusClassID, 9003u);
    ASSERT_TRUE(xLoaded.ReadFromChunkStream(xIn));
    EXPECT_EQ("saved", std::string(xLoaded.GetCutsceneName().c_str()));
    EXPECT_TRUE(xLoaded.GetControllerFlags() & Controller::kuFlagResumePending);
    Tolva_TimersTestAccess::SetGameTime(0.0f);
    xLoaded.Update();
    EXPECT_TRUE(rxCutscene.IsPlaying());
    EXPECT_FLOAT_EQ(7.5f, rxCutscene.GetCurrentTime());

    // Other versions and cut records are refused with the controller unchanged.
    for (unsigned int uCut : {1u, 4u, 8u})
    {
        Tolva_Chunk_Memory_Stream xShort(xOut.GetBuffer(), xOut.GetPosition() - uCut);
        Controller xDamaged(Msg::kusClassID, 9004u);
        EXPECT_FALSE(xDamaged.ReadFromChunkStream(xShort)) << uCut;
        EXPECT_TRUE(xDamaged.GetCutsceneName().IsEmpty());
    }
    std::vector<unsigned char> xNewer(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
    xNewer[0] = 8;
    Tolva_Chunk_Memory_Stream xNewerIn(xNewer.data(), static_cast<unsigned int>(xNewer.size()));
    Controller xNewerController(Msg::kusClassID, 9005u);
    EXPECT_FALSE(xNewerController.ReadFromChunkStream(xNewerIn));
}

// An opening cutscene starts at its controller's first update only: a
// controller saved after that (the cutscene over) loads without starting it
// again, while one saved before its first update starts it once loaded.
TEST_F(Tolva_CutsceneControllerTest, AnOpeningCutscenePlaysAgainOnlyForAControllerSavedBeforeItsFirstUpdate)
{
    Tolva_Cutscene& rxCutscene = Make("opening", 0.5f, Tolva_Cutscene::kiDefaultFlags | static_cast<int>(Tolva_Cutscene::kuFlagOpening));
    for (bool bUpdatedFirst : {true, false})
    {
        Tolva_Chunk_Memory_Stream xOut(256);
        {
            Controller xController(Msg::kusClassID, Tolva_String("opening"), 9006u);
            if (bUpdatedFirst)
            {
                xController.Update();
                ASSERT_TRUE(rxCutscene.IsPlaying());
                for (int i = 0; i < 4 && rxCutscene.IsPlaying(); ++i)
                    rxCutscene.Update(0.25f);
                ASSERT_FALSE(rxCutscene.IsPlaying());
            }
            xController.WriteToChunkStream(xOut);
        }
        Tolva_Cutscene_System::s_xHandler.StopAllCutscenes();
        Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
        Controller xLoaded(Msg::kusClassID, 9006u);
        ASSERT_TRUE(xLoaded.ReadFromChunkStream(xIn));
        xLoaded.Update();
        EXPECT_EQ(!bUpdatedFirst, rxCutscene.IsPlaying()) << bUpdatedFirst;
        Tolva_Cutscene_System::s_xHandler.StopAllCutscenes();
    }
}

// A messages-only controller sends the cutscene's trigger messages without
// playing it.
TEST_F(Tolva_CutsceneControllerTest, MessagesOnlySendsWithoutPlaying)
{
    Tolva_Cutscene& rxCutscene = Make("messages", 10.0f);
    Controller xController(Msg::kusClassID, Tolva_String("messages"), 9006u);
    xController.SetControllerFlags(Controller::kuFlagMessagesOnly);
    Deliver(xController, Msg::kusMsgActivate);
    EXPECT_EQ(std::vector<std::string>{"messages"}, m_xPlayback.xTriggered);
    EXPECT_FALSE(rxCutscene.IsPlaying());
    EXPECT_FALSE(rxCutscene.HasStarted());
    EXPECT_FALSE(xController.IsPlaying());
}

// A skippable cutscene activated from the messages of one being skipped is
// skipped too; two that activate each other are each skipped once.
TEST_F(Tolva_CutsceneControllerTest, AutoSkipsChainOncePerOuterActivation)
{
    Tolva_Cutscene& rxFirst = Make("first", 0.0f);
    Make("second", 0.0f);
    Controller xFirst(Msg::kusClassID, Tolva_String("first"), 9007u);
    Controller xSecond(Msg::kusClassID, Tolva_String("second"), 9008u);
    // Each cutscene's end (its trigger, sent with every message) activates the other.
    rxFirst.m_xMessages = Tolva_StaticMessageBlock();
    int iActivations = 0;
    m_xPlayback.fnOnTrigger = [&](Tolva_Cutscene* pxCutscene) {
        if (++iActivations > 10)
            return;
        Deliver(pxCutscene == &rxFirst ? static_cast<Tolva_Entity&>(xSecond) : static_cast<Tolva_Entity&>(xFirst), Msg::kusMsgActivate);
    };
    xFirst.SetControllerFlags(Controller::kuFlagMessagesOnly);
    xSecond.SetControllerFlags(Controller::kuFlagMessagesOnly);
    // Messages-only controllers stand for cutscenes whose messages chain;
    // the skip comes from a skip already running.
    ++Tolva_Cutscene::s_uSkippingCutsceneCount;
    Deliver(xFirst, Msg::kusMsgActivate);
    --Tolva_Cutscene::s_uSkippingCutsceneCount;
    EXPECT_LE(iActivations, 4) << "the chain ends";
}

// A late joiner re-initialised at 12 s on a cutscene that ends at 10 is
// caught up silently: no sound track, no camera, the cutscene ended.
TEST_F(Tolva_CutsceneControllerTest, LateJoinerCatchesUpWithoutSoundTrackOrCamera)
{
    Tolva_Cutscene& rxCutscene = Make("late", 10.0f);
    rxCutscene.m_bServerRun = false;
    rxCutscene.SetSoundTrackName(Tolva_String("late_music"));
    Msg::StartRecord xRecord;
    xRecord.uCutsceneHash = rxCutscene.m_uNameHash;
    xRecord.fStartTime = 12.0f;
    xRecord.ucFlags = Msg::kucStartJoinInProgress;
    Tolva_ClientEntity_CutsceneController xClient(Msg::kusClassID, 9010u);
    EXPECT_TRUE(Deliver(xClient, Msg::kusMsgStart, &xRecord, sizeof xRecord));
    EXPECT_EQ(0, m_xPresentation.iVoicesMade);
    EXPECT_EQ(10.0f, rxCutscene.GetCurrentTime());
    EXPECT_TRUE(rxCutscene.ShouldUseSoundTrackSetting()) << "restored after the catch-up";
    EXPECT_FALSE(Tolva_Cutscene_System::IsCutsceneCameraDisabled());
    xClient.Update();
    xClient.Update();
    EXPECT_FALSE(rxCutscene.IsPlaying());
    EXPECT_FALSE(xClient.IsPlaying());

    // A start record cut short, or for a cutscene not loaded, starts nothing.
    Tolva_ClientEntity_CutsceneController xOther(Msg::kusClassID, 9011u);
    EXPECT_TRUE(Deliver(xOther, Msg::kusMsgStart, &xRecord, 12));
    xRecord.uCutsceneHash = Tolva_GetHashID("missing");
    EXPECT_FALSE(Deliver(xOther, Msg::kusMsgStart, &xRecord, sizeof xRecord));
    EXPECT_EQ(nullptr, xOther.GetCutscene());
}
} // namespace tolva_cutscene_controller_test
