#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_SoundController.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Phonon.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Event_System.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Network/Tolva_NetworkTestAccess.h"
#include "Tests/Tolva/Independent/Network/Tolva_TestNetwork.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

namespace tolva_phonon_test
{
namespace
{
// Plays everything it is asked to; a test ends sounds with Finish.
class RecordingEvents : public Tolva_Sound_Event_System::Placeholder
{
public:
    struct Stopped
    {
        int iHandle;
        float fFade;
        bool bOutro;
    };
    void PlayEvent(Tolva_Sound_Event const*, int* piHandle, Tolva_Vector_3 const* pxPosition, float, unsigned int, float) override
    {
        ++m_iPlays;
        m_xLastPosition = pxPosition ? *pxPosition : Tolva_Vector_3();
        if (piHandle)
        {
            *piHandle = ++m_iNext;
            m_xPlaying.insert(*piHandle);
        }
    }
    // An emitter's handle is taken first and starts on its trigger.
    int CreatePhononInstance(Tolva_Phonon const*) override { return ++m_iNext; }
    void TriggerPhononInstanceEventPlay(int iHandle, Tolva_Phonon const* pxPhonon) override
    {
        ++m_iPlays;
        m_xLastPosition = pxPhonon->m_xPosition;
        m_xPlaying.insert(iHandle);
    }
    bool IsPlaying(int iHandle) override { return m_xPlaying.count(iHandle) != 0; }
    void Release(int iHandle) override { m_xPlaying.erase(iHandle); }
    void Stop(int iHandle, float fFade, bool bOutro) override
    {
        m_xStops.push_back({iHandle, fFade, bOutro});
        m_xPlaying.erase(iHandle);
    }
    void SetPosition(int, Tolva_Vector_3 const& xPosition) override { m_xLastPosition = xPosition; }
    void FinishAll() { m_xPlaying.clear(); }

    int m_iPlays = 0;
    int m_iNext = 0;
    std::set<int> m_xPlaying;
    std::vector<Stopped> m_xStops;
    Tolva_Vector_3 m_xLastPosition;
};
} // namespace

class Tolva_PhononTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Timers::Test_Reset();
        Tolva_Phonon_System::Reset();
        Tolva_Sound_Event_System::s_pxPlaceholder = &m_xEvents;
        Tolva_Audio_System::GetListener(0)->SetActive(true);
        m_xEndless.m_bEndless = true;
        At(0.0f);
    }
    void TearDown() override
    {
        Tolva_Phonon_System::Reset();
        Tolva_Sound_Event_System::s_pxPlaceholder = nullptr;
        Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3());
        Tolva_NetworkTestAccess::SetDedicatedServer(false);
        Tolva_Timers::Test_Reset();
    }
    static void Listen(float fX, float fZ = 0.0f) { Tolva_Audio_System::GetListener(0)->SetPosition(Tolva_Vector_3(fX, 0.0f, fZ)); }
    static void At(float fSeconds) { Tolva_TimersTestAccess::SetLocalUnscaledTime(fSeconds); }
    Tolva_Phonon& Place(unsigned int uGuid, Tolva_Sound_Event const* pxEvent, float fRadius, unsigned int uFlags = 0)
    {
        Tolva_Phonon* pxPhonon = Tolva_Phonon_System::s_xHandler.AllocatePhonon(uGuid);
        pxPhonon->m_pxEvent = pxEvent;
        pxPhonon->m_fOuterRadius = fRadius;
        pxPhonon->m_uFlags = uFlags;
        pxPhonon->m_bActive = true;
        pxPhonon->CalculateLargestRadius();
        return *pxPhonon;
    }
    static void Update() { Tolva_Phonon_System::Update(); }

    RecordingEvents m_xEvents;
    Tolva_Sound_Event m_xEndless{0xE1u};
    Tolva_Sound_Event m_xOneShot{0x01u};
};

// Radius 10: starts at 9.9, stops (fade of its event, no outro) at 10.0;
// keep-alive 20 keeps a started sound out to 20 but never restarts there.
TEST_F(Tolva_PhononTest, RangeAndKeepAlive)
{
    Tolva_Phonon& rxPhonon = Place(200001u, &m_xEndless, 10.0f);
    Listen(9.9f);
    Update();
    EXPECT_EQ(m_xEvents.m_iPlays, 1);
    EXPECT_TRUE(rxPhonon.IsPlaying());
    Listen(10.0f);
    Update();
    ASSERT_EQ(m_xEvents.m_xStops.size(), 1u);
    EXPECT_EQ(m_xEvents.m_xStops[0].fFade, -1.0f);
    EXPECT_FALSE(m_xEvents.m_xStops[0].bOutro);
    EXPECT_FALSE(rxPhonon.HasValidSoundHandle());
    Update();
    EXPECT_EQ(m_xEvents.m_iPlays, 1);

    Tolva_Phonon& rxKept = Place(200002u, &m_xEndless, 10.0f, Tolva_Phonon::FLAG_KEEP_ALIVE);
    rxKept.m_xPosition = Tolva_Vector_3(100.0f, 0.0f, 0.0f);
    rxKept.m_fKeepAliveRadius = 20.0f;
    rxKept.m_bTriggerPending = false;
    int const iBefore = m_xEvents.m_iPlays;
    struct Step
    {
        float fX;
        bool bPlaying;
        int iPlays;
    } const axSteps[] = {
        {115.0f, false, 0},  // between 10 and 20: nothing starts
        {95.0f, true, 1},    // inside 10: starts
        {115.0f, true, 1},   // kept alive out to 20
        {121.0f, false, 1},  // past 20: stopped
        {115.0f, false, 1},  // not restarted between 10 and 20
        {109.0f, true, 2},
    };
    for (Step const& rxStep : axSteps)
    {
        Listen(rxStep.fX);
        Update();
        EXPECT_EQ(rxKept.IsPlaying(), rxStep.bPlaying) << rxStep.fX;
        EXPECT_EQ(m_xEvents.m_iPlays - iBefore, rxStep.iPlays) << rxStep.fX;
    }
}

// The box range follows the orientation.
TEST_F(Tolva_PhononTest, BoxRangeFollowsTheOrientation)
{
    Tolva_Phonon xBox;
    xBox.m_uFlags = Tolva_Phonon::FLAG_BOX | Tolva_Phonon::FLAG_ORIENTED;
    xBox.m_xOuterHalfExtents = Tolva_Vector_3(5.0f, 2.0f, 5.0f);
    float const fHalf = 0.5f * 0.785398163f;
    xBox.m_xOrientation = Tolva_Quat(0.0f, std::sin(fHalf), 0.0f, std::cos(fHalf));
    struct Case
    {
        Tolva_Vector_3 xListener;
        bool bOriented, bUnrotated;
    } const axCases[] = {
        {Tolva_Vector_3(6.5f, 0.0f, 0.0f), true, false},
        {Tolva_Vector_3(4.9f, 0.0f, 4.9f), false, true},
        {Tolva_Vector_3(0.0f, 2.0f, 0.0f), true, true},  // bounds inclusive
        {Tolva_Vector_3(0.0f, 2.1f, 0.0f), false, false},
    };
    for (Case const& rxCase : axCases)
    {
        xBox.m_uFlags = Tolva_Phonon::FLAG_BOX | Tolva_Phonon::FLAG_ORIENTED;
        EXPECT_EQ(xBox.IsInRange(rxCase.xListener), rxCase.bOriented) << rxCase.xListener.x << "," << rxCase.xListener.z;
        xBox.m_uFlags = Tolva_Phonon::FLAG_BOX;
        EXPECT_EQ(xBox.IsInRange(rxCase.xListener), rxCase.bUnrotated) << rxCase.xListener.x << "," << rxCase.xListener.z;
    }
}

// A re-triggering one-shot with a trigger sphere and a 5 s interval plays on
// entering, then again only after leaving and re-entering 5 s on.
TEST_F(Tolva_PhononTest, OneShotRetriggersOnReentryAfterItsInterval)
{
    Tolva_Phonon& rxPhonon = Place(200003u, &m_xOneShot, 50.0f, Tolva_Phonon::FLAG_RETRIGGER | Tolva_Phonon::FLAG_TRIGGER_SPHERE);
    rxPhonon.m_fTriggerRadius = 3.0f;
    rxPhonon.m_fRetriggerInterval = 5.0f;
    struct Step
    {
        float fTime, fX;
        int iPlays;
    } const axSteps[] = {
        {1.0f, 1.0f, 1},   // the load's pending trigger
        {2.0f, 1.0f, 1},   // finished, still inside: nothing
        {3.0f, 10.0f, 1},  // outside the zone, inside the interval
        {4.0f, 1.0f, 1},   // back in before 5 s: nothing
        {6.5f, 10.0f, 1},  // out after the interval: re-armed
        {7.0f, 1.0f, 2},   // in again: plays
        {8.0f, 1.0f, 2},
    };
    for (Step const& rxStep : axSteps)
    {
        At(rxStep.fTime);
        Listen(rxStep.fX);
        Update();
        m_xEvents.FinishAll();
        EXPECT_EQ(m_xEvents.m_iPlays, rxStep.iPlays) << rxStep.fTime;
    }
    // A phonon without an event plays nothing.
    Place(200004u, nullptr, 50.0f);
    Update();
    EXPECT_EQ(m_xEvents.m_iPlays, 2);
}

// Inactive phonons stop with their outro; a dedicated server never sounds.
TEST_F(Tolva_PhononTest, InactiveAndDedicatedServerPhononsAreSilent)
{
    Tolva_Phonon& rxPhonon = Place(200005u, &m_xEndless, 10.0f);
    Update();
    ASSERT_TRUE(rxPhonon.IsPlaying());
    rxPhonon.Deactivate();
    Update();
    ASSERT_EQ(m_xEvents.m_xStops.size(), 1u);
    EXPECT_TRUE(m_xEvents.m_xStops[0].bOutro);
    Update();
    EXPECT_EQ(m_xEvents.m_iPlays, 1);
    rxPhonon.Trigger();
    EXPECT_TRUE(rxPhonon.m_bActive);
    Tolva_NetworkTestAccess::SetDedicatedServer(true);
    Update();
    EXPECT_EQ(m_xEvents.m_iPlays, 1);
    Tolva_NetworkTestAccess::SetDedicatedServer(false);
    Update();
    EXPECT_EQ(m_xEvents.m_iPlays, 2);
}

// Message 234: listed phonons go off; unknown guids are passed over; a count
// the payload cannot hold, or a message not from the server, changes nothing.
TEST_F(Tolva_PhononTest, InactivePhononsMessage)
{
    Tolva_Phonon& rxA = Place(200010u, &m_xEndless, 10.0f);
    Tolva_Phonon& rxB = Place(200011u, &m_xEndless, 10.0f);
    struct Case
    {
        std::vector<unsigned int> xWords;
        short sFrom;
        bool bAOff, bBOff;
    } const axCases[] = {
        {{3u, 200010u, 5u}, 0, false, false},          // short: refused
        {{1u, 200010u}, 2, false, false},              // not from the server
        {{2u, 999999u, 200011u}, 0, false, true},      // unknown guid passed over
        {{0u}, 0, false, false},
        {{}, 0, false, false},
        {{1u, 200010u, 200011u}, 0, true, false},      // the count decides
    };
    for (Case const& rxCase : axCases)
    {
        rxA.Activate();
        rxB.Activate();
        Tolva_Message xMessage;
        xMessage.usMsgID = Tolva_Phonon_System::kusMsgInactivePhonons;
        std::vector<unsigned int> xWords = rxCase.xWords;
        xMessage.pData = xWords.empty() ? nullptr : xWords.data();
        xMessage.uDataSize = static_cast<unsigned int>(xWords.size() * 4);
        xMessage.sFromMachine = rxCase.sFrom;
        Tolva_Phonon_System::HandleMessage(&xMessage);
        EXPECT_EQ(!rxA.m_bActive, rxCase.bAOff) << xWords.size();
        EXPECT_EQ(!rxB.m_bActive, rxCase.bBOff) << xWords.size();
    }
}

// On a spline the phonon jumps to the nearest point, then glides at 8 per
// second of actual frame time.
TEST_F(Tolva_PhononTest, SplineJumpsThenGlides)
{
    Tolva_Phonon& rxPhonon = Place(200020u, &m_xEndless, 100.0f);
    rxPhonon.m_pxSpline.reset(new Tolva_Spline<Tolva_Vector_3>);
    Tolva_Vector_3 const axPoints[3] = {Tolva_Vector_3(0.0f, 0.0f, 10.0f), Tolva_Vector_3(50.0f, 0.0f, 10.0f),
                                        Tolva_Vector_3(100.0f, 0.0f, 10.0f)};
    rxPhonon.m_pxSpline->SetPointPositions(3, axPoints);
    Tolva_TimersTestAccess::SetActualFrame(0.1f, 10.0f);
    Listen(30.0f);
    Update();
    EXPECT_NEAR(rxPhonon.m_xPosition.x, 30.0f, 0.5f);
    EXPECT_NEAR(rxPhonon.m_xPosition.z, 10.0f, 0.01f);
    EXPECT_FALSE(rxPhonon.m_bSnapToSpline);
    Listen(40.0f);
    Update();
    EXPECT_NEAR(rxPhonon.m_xPosition.x, 30.0f + 0.8f * 10.0f, 0.6f);
    EXPECT_NEAR(m_xEvents.m_xLastPosition.x, rxPhonon.m_xPosition.x, 1e-4f);

    // A spline longer than 2^31 still ends its search (at most 32 halvings).
    Tolva_Vector_3 const axLong[2] = {Tolva_Vector_3(0.0f, 0.0f, 0.0f), Tolva_Vector_3(3.0e9f, 0.0f, 0.0f)};
    rxPhonon.m_pxSpline->SetPointPositions(2, axLong);
    rxPhonon.m_bSnapToSpline = true;
    Update();
    EXPECT_FALSE(rxPhonon.m_bSnapToSpline);
    EXPECT_LT(rxPhonon.m_xPosition.x, 3.0e9f);
}
} // namespace tolva_phonon_test

namespace tolva_phonon_test
{
class Tolva_PhononMessageTest : public Tolva_TestNetwork::NetworkFixture
{
protected:
    void TearDown() override
    {
        Tolva_Phonon_System::Reset();
        Tolva_TestNetwork::NetworkFixture::TearDown();
    }
};

// The server lists the phonons of its inactive sound controllers to a
// joining player's machine; that machine switches those phonons off.
TEST_F(Tolva_PhononMessageTest, InactiveControllersReachTheJoiningMachine)
{
    StartExternal(true);
    m_xEntities.Create();
    new Tolva_ServerEntity_SoundController(Tolva_ServerEntity_SoundController::kusClassID, 11530u, 200060u, false);
    new Tolva_ServerEntity_SoundController(Tolva_ServerEntity_SoundController::kusClassID, 11531u, 200061u, true);
    new Tolva_ServerEntity_SoundController(Tolva_ServerEntity_SoundController::kusClassID, 11532u, 200062u, false);
    Tolva_Phonon_System::SendInactivePhononsMessage(1001u);
    Tolva_Network::FlushBufferedMessages();
    Tolva_Message const* pxSent = nullptr;
    for (Tolva_Message const* pxMessage : Tolva_TestNetwork::g_xTransported)
        if (pxMessage->usMsgID == Tolva_Phonon_System::kusMsgInactivePhonons)
            pxSent = pxMessage;
    ASSERT_NE(pxSent, nullptr);
    ASSERT_EQ(pxSent->uDataSize, 12u);
    unsigned int auWords[3] = {};
    std::memcpy(auWords, pxSent->pData, 12);
    EXPECT_EQ(auWords[0], 2u);
    std::set<unsigned int> const xListed{auWords[1], auWords[2]};
    EXPECT_EQ(xListed, (std::set<unsigned int>{200060u, 200062u}));

    // On the receiving machine (from the server, machine 0).
    for (unsigned int uGuid : {200060u, 200061u, 200062u})
        Tolva_Phonon_System::s_xHandler.AllocatePhonon(uGuid)->Activate();
    Tolva_Message xReceived = *pxSent;
    xReceived.sFromMachine = 0;
    Tolva_Phonon_System::HandleMessage(&xReceived);
    EXPECT_FALSE(Tolva_Phonon_System::s_xHandler.FindPhonon(200060u)->m_bActive);
    EXPECT_TRUE(Tolva_Phonon_System::s_xHandler.FindPhonon(200061u)->m_bActive);
    EXPECT_FALSE(Tolva_Phonon_System::s_xHandler.FindPhonon(200062u)->m_bActive);
}
} // namespace tolva_phonon_test
