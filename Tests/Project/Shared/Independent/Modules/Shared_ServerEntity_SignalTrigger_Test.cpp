/*
 * Follows a signal trigger from attaching to a named signal, through being signalled, to firing on
 * its next update, for the server entity and its client half. Sending a signal only marks the
 * trigger, and a later Step or Update turns the mark into the triggered state. Listeners are keyed
 * by signal hash and guid inside Shared_Modules, which all the tests share, so the fixture resets
 * it around each one. Records and create data are written by one entity and read by another to
 * check the stream formats.
 */
#include "Project/Shared/Independent/Modules/Shared_ServerEntity_SignalTrigger.h"

#include "Project/Shared/Independent/Modules/Shared_Modules.h"
#include "Tests/Tolva/Independent/Entity/Triggers/Tolva_TriggerTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Callback.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Entity/Tolva_EntityClass_Registry.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shared_serverentity_signaltrigger_test
{
using Signal = Shared_ServerEntity_SignalTrigger;
using Tolva_TriggerTestSupport::g_xLog;
using Tolva_TriggerTestSupport::Got;
using Tolva_TriggerTestSupport::Step;

// Tests add small offsets to this guid so that triggers alive at the same time do not share one.
constexpr unsigned int kuGuid = 5900;

class Shared_SignalTrigger : public Tolva_TriggerTestSupport::EventFixture
{
protected:
    void SetUp() override
    {
        Tolva_TriggerTestSupport::EventFixture::SetUp();
        Shared_Modules::Test_Reset();
    }
    // Undoes SetUp in reverse: the host is reset while the base fixture is still up.
    void TearDown() override
    {
        Shared_Modules::Test_Reset();
        Tolva_TriggerTestSupport::EventFixture::TearDown();
    }
};

void Ignore(unsigned int) {}

TEST_F(Shared_SignalTrigger, SignalledTwiceBeforeAnUpdateFiresOnceAndStaysTriggered)
{
    Signal xTrigger(kuGuid);
    Tolva_TriggerTestSupport::SetEventTable(xTrigger, {2}, 1);
    xTrigger.SetSignalName("Alarm");
    // This attaches the trigger to the signal named above.
    xTrigger.PostLoadInitialise();
    xTrigger.SetEntityActive(true);
    ASSERT_TRUE(xTrigger.IsListening());
    EXPECT_EQ(Shared_Modules::GetNumSignalListeners(Tolva_GetHashID("Alarm")), 1u);
    // Anything logged during activation is dropped, so the checks below see only what the steps
    // produce.
    g_xLog.clear();
    Step(xTrigger, 0.016f);
    EXPECT_TRUE(g_xLog.empty());

    Shared_Modules::SendSignal(Tolva_GetHashID("alarm"));
    Shared_Modules::SendSignal(Tolva_GetHashID("Alarm"));
    // Both signals came before this step and left a single mark. This step uses it up and fires;
    // the next one finds no mark and adds nothing to the log.
    Step(xTrigger, 0.016f);
    Step(xTrigger, 0.016f);
    EXPECT_EQ(Got({102}, kuGuid), g_xLog);
    EXPECT_TRUE(xTrigger.IsTriggered());
    EXPECT_FALSE(xTrigger.IsSignalled());
    // Triggered, it does not fire again on the next signal.
    Shared_Modules::SendSignal(Tolva_GetHashID("Alarm"));
    Step(xTrigger, 0.016f);
    EXPECT_EQ(1u, g_xLog.size());
}

TEST_F(Shared_SignalTrigger, ListensUnderItsGuidOnceAndLeavesTheSignalWhenDestroyed)
{
    unsigned int const uAlarm = Tolva_GetHashID("Alarm");
    {
        Signal xTrigger(kuGuid);
        xTrigger.SetSignalName("Alarm");
        xTrigger.PostLoadInitialise();
        // The repeated call must not attach a second time, so the count below stays at 1.
        xTrigger.PostLoadInitialise();
        EXPECT_EQ(Shared_Modules::GetNumSignalListeners(uAlarm), 1u);
        // A new name moves the listener.
        xTrigger.SetSignalName("Siren");
        EXPECT_EQ(Shared_Modules::GetNumSignalListeners(uAlarm), 0u);
        EXPECT_EQ(Shared_Modules::GetNumSignalListeners(Tolva_GetHashID("Siren")), 1u);
        EXPECT_EQ(Signal::FindByGuid(kuGuid, false), &xTrigger);
    }
    // Leaving the scope destroyed the trigger, and its destruction must detach it. A listener left
    // behind would let the next send call into a dead object.
    EXPECT_EQ(Shared_Modules::GetNumSignalListeners(Tolva_GetHashID("Siren")), 0u);
    EXPECT_EQ(Signal::FindByGuid(kuGuid, false), nullptr);
    // Sending after the trigger went reaches nothing.
    Shared_Modules::SendSignal(Tolva_GetHashID("Siren"));

    // A client-side trigger leaves the signal to its client half; one whose
    // guid is already taken on the signal is not listening.
    Tolva_Callback_Void<void, unsigned int> const xIgnore(&Ignore);
    // This plain callback takes the key that xTaken will ask for, its own guid on the same signal,
    // so xTaken's attach is turned down.
    Shared_Modules::AttachToSignal(uAlarm, kuGuid + 1, xIgnore);
    Signal xTaken(kuGuid + 1);
    xTaken.SetSignalName("Alarm");
    xTaken.PostLoadInitialise();
    EXPECT_FALSE(xTaken.IsListening());
    Signal xClient(kuGuid + 2);
    xClient.SetClientSide(true);
    xClient.SetSignalName("Alarm");
    xClient.PostLoadInitialise();
    EXPECT_FALSE(xClient.IsListening());
    // The one listener is xIgnore; neither xTaken nor xClient added another.
    EXPECT_EQ(Shared_Modules::GetNumSignalListeners(uAlarm), 1u);
}

TEST_F(Shared_SignalTrigger, RecordsRoundTripAndOtherVersionsKeepTheDefaults)
{
    Signal xTrigger(kuGuid);
    xTrigger.SetSignalName("Gate.Opened");
    xTrigger.SetClientSide(true);
    Tolva_Chunk_Memory_Stream xOut(128u);
    xTrigger.WriteToChunkStream(xOut);
    Tolva_TriggerTestSupport::Bytes const xRecord = Tolva_TriggerTestSupport::Written(xOut);
    {
        Tolva_Chunk_Memory_Stream xIn(xRecord.data(), static_cast<unsigned int>(xRecord.size()));
        Signal xCopy(kuGuid + 1);
        ASSERT_TRUE(xCopy.ReadFromChunkStream(xIn));
        // Reading has to end exactly at the record's end, or whatever follows it in a larger
        // stream would be read from the wrong place.
        EXPECT_EQ(xRecord.size(), xIn.GetPosition());
        EXPECT_STREQ(xCopy.GetSignalName(), "Gate.Opened");
        EXPECT_EQ(xCopy.GetSignalHash(), Tolva_GetHashID("Gate.Opened"));
        EXPECT_TRUE(xCopy.IsClientSide());
        EXPECT_FALSE(xCopy.IsTriggered());
    }
    Tolva_TriggerTestSupport::ExpectCutsRefused(xRecord, 0, [](Tolva_Chunk_Stream& rxIn) {
        // A new trigger for each call keeps fields read from one cut out of the next.
        Signal xCopy(kuGuid + 2);
        return xCopy.ReadFromChunkStream(rxIn);
    });
    Tolva_Chunk_Memory_Stream xNewer(128u);
    Tolva_TriggerTestSupport::TriggerRecord(xNewer);
    // After the common trigger part come version 1, three true flags and a name. Each differs from
    // its default, so a reader that took any of them would fail the checks below. The read still
    // returns true: an unknown version is accepted but its fields are ignored.
    xNewer << 1u << true << true << true;
    xNewer.WriteString(Tolva_String("Gate.Opened"));
    Tolva_Chunk_Memory_Stream xIn(xNewer.GetBuffer(), xNewer.GetPosition());
    Signal xCopy(kuGuid + 3);
    EXPECT_TRUE(xCopy.ReadFromChunkStream(xIn));
    EXPECT_FALSE(xCopy.IsTriggered());
    EXPECT_FALSE(xCopy.IsClientSide());
    EXPECT_FALSE(xCopy.IsSignalled());
    EXPECT_EQ(xCopy.GetSignalHash(), 0u);
    EXPECT_TRUE(xCopy.IsBaseOrDerivativeOf(0xC014));
}

TEST_F(Shared_SignalTrigger, TheHostRegistersTheClassUnderItsName)
{
    Tolva_EntityClass_Registry::Initialise();
    Shared_Modules::RegisterEntityClasses();
    char const* szName = nullptr;
    ASSERT_TRUE(Tolva_EntityClass_Registry::GetEntityClassificationDescription(0xC014, &szName));
    EXPECT_STREQ(szName, "SHARED_ENTITYCLASS_SIGNALTRIGGER");
    Tolva_Entity_Server* const pxEntity = Tolva_EntityClass_Registry::CreateServerEntity(0xC014, kuGuid + 9);
    ASSERT_NE(pxEntity, nullptr);
    EXPECT_TRUE(pxEntity->IsBaseOrDerivativeOf(0xC014));
    EXPECT_FALSE(pxEntity->HasClientEntities());
    // The created entity belongs to the caller and is deleted before the registry is reset.
    delete pxEntity;
    // Reset, not Shutdown: the fixture's receivers are not the registry's to destroy.
    Tolva_EntityClass_Registry::Reset();
}

// The client half as its factory makes it from the message.
std::unique_ptr<Shared_ClientEntity_SignalTrigger> MakeClient(Tolva_Message const& rxCreate)
{
    auto pxClient = std::make_unique<Shared_ClientEntity_SignalTrigger>(rxCreate.uEntityGuid);
    // True means the message was handled, not that its data was good: the cut create data further
    // down passes this check too.
    EXPECT_TRUE(pxClient->HandleMessage(&rxCreate));
    return pxClient;
}

TEST_F(Shared_SignalTrigger, TheClientHalfListensFromItsCreateDataAndTriggersOnlyWhenClientSide)
{
    Signal xServer(kuGuid);
    xServer.SetSignalName("Bell");
    xServer.SetClientSide(true);
    Tolva_Chunk_Memory_Stream xOut(64u);
    xServer.WriteToClientCreateStream(xOut);
    Tolva_TriggerTestSupport::Bytes xData = Tolva_TriggerTestSupport::Written(xOut);
    Tolva_Message xCreate;
    // The factory makes an entity for id 169 and returns null for 170, as the end of this test
    // shows.
    xCreate.usMsgID = 169;
    xCreate.uEntityGuid = kuGuid + 20;
    // The message refers to the bytes in xData without owning them, so xData has to stay alive and
    // unchanged while xCreate is in use.
    xCreate.pData = xData.data();
    xCreate.uDataSize = static_cast<unsigned int>(xData.size());
    {
        std::unique_ptr<Shared_ClientEntity_SignalTrigger> const pxClient = MakeClient(xCreate);
        EXPECT_TRUE(pxClient->IsClientSide());
        EXPECT_EQ(pxClient->GetSignalHash(), Tolva_GetHashID("Bell"));
        ASSERT_TRUE(pxClient->IsListening());
        pxClient->SetEntityActive(true);
        Shared_Modules::SendSignal(Tolva_GetHashID("Bell"));
        Shared_Modules::SendSignal(Tolva_GetHashID("Bell"));
        // On a client-side trigger Update uses up the mark left by the two signals and sets the
        // triggered state.
        pxClient->Update();
        EXPECT_TRUE(pxClient->IsTriggered());
        EXPECT_FALSE(pxClient->IsSignalled());
    }
    // The client half detaches on destruction just as the server entity does.
    EXPECT_EQ(Shared_Modules::GetNumSignalListeners(Tolva_GetHashID("Bell")), 0u);

    // Server side: the client half listens but never updates its trigger.
    xServer.SetClientSide(false);
    Tolva_Chunk_Memory_Stream xServerSide(64u);
    xServer.WriteToClientCreateStream(xServerSide);
    xData = Tolva_TriggerTestSupport::Written(xServerSide);
    // Assigning to xData may have moved its bytes, so pointer and size are both set again.
    xCreate.pData = xData.data();
    xCreate.uDataSize = static_cast<unsigned int>(xData.size());
    {
        std::unique_ptr<Shared_ClientEntity_SignalTrigger> const pxClient = MakeClient(xCreate);
        pxClient->SetEntityActive(true);
        Shared_Modules::SendSignal(Tolva_GetHashID("Bell"));
        pxClient->Update();
        EXPECT_FALSE(pxClient->IsTriggered());
        // The mark is still there because Update did not consume it; that shows the signal arrived
        // and only the triggering was held back.
        EXPECT_TRUE(pxClient->IsSignalled());
    }

    // Cut create data is refused and nothing listens; other messages make nothing.
    xCreate.uDataSize -= 2;
    {
        // The payload is now two bytes short. HandleMessage still returns true inside MakeClient,
        // so the refusal shows only in the missing listener.
        std::unique_ptr<Shared_ClientEntity_SignalTrigger> const pxClient = MakeClient(xCreate);
        EXPECT_FALSE(pxClient->IsListening());
    }
    // The factory goes by the message id: even with the cut data it returns an entity, which the
    // caller owns.
    std::unique_ptr<Tolva_Entity> const pxMade(Shared_ClientEntity_SignalTrigger::CreateFromCreateMessage(&xCreate));
    EXPECT_NE(pxMade, nullptr);
    xCreate.usMsgID = 170;
    EXPECT_EQ(Shared_ClientEntity_SignalTrigger::CreateFromCreateMessage(&xCreate), nullptr);
}

} // namespace shared_serverentity_signaltrigger_test
