// Dynamic lights: the ramp and fade state, the client update 168, the colour
// of the frame (curves, blinking), attachment and sleeping, the shaft link,
// the level record's versions and the create data's packed block.
#include "Tests/Tolva/Independent/Entity/DynamicLight/Tolva_DynamicLightTestSupport.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Any_Type.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/LoadAndSave/Tolva_LoadAndSave.h"
#include "Tolva/Independent/Network/Tolva_NetMsg.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace Tolva_DynamicLight_Test
{
using Params = Tolva_DynamicLight_Parameters;
using State = Tolva_ServerEntity_DynamicLight_State;
using Fade = Tolva_DynamicLight_Fade;
using FadePayload = Tolva_Message_DynamicLight_Fade;
using Update = Tolva_Message_DynamicLight_ClientUpdate;
using Server = Tolva_ServerEntity_DynamicLight;
using Client = Tolva_ClientEntity_DynamicLight;

// Adds the helpers that build client lights, fades and byte copies of streams. Lights are made on
// the heap or by Create and are not deleted by the tests; the base fixture's TearDown resets the
// entity system.
class DynamicLightTest : public Tolva_DynamicLightTestSupport::Fixture
{
protected:
    static std::vector<unsigned char> Bytes(Tolva_Chunk_Memory_Stream const& rxStream)
    {
        auto const* const puc = reinterpret_cast<unsigned char const*>(rxStream.GetBuffer());
        // Copies up to the write position only, so two records compare by what was written and not
        // by the capacity of their streams.
        return std::vector<unsigned char>(puc, puc + rxStream.GetPosition());
    }
    static std::vector<unsigned char> ParamBytes(Params const& rxParams)
    {
        Tolva_Chunk_Memory_Stream xOut(1024u);
        Params::WriteToChunkStream(rxParams, xOut);
        return Bytes(xOut);
    }
    // A client light of the guid with those parameters, active, photon made.
    static Client& MakeClient(unsigned int uGuid, Params const& rxParams)
    {
        auto* const pxLight = new Client(uGuid);
        // The parameters build the photon at once, so callers may read GetPhoton without an update
        // in between. The clock should be set before this call where a test depends on the start
        // time.
        pxLight->SetParams(rxParams);
        return *pxLight;
    }
    // A client light of those parameters fixed 2 up the carrier's z axis; the
    // carrier (uCarrierGuid) stands at (10, 0, 0) and is alive.
    Client& MakeAttachedClient(unsigned int uGuid, unsigned int uCarrierGuid, Params xParams)
    {
        xParams.m_uAttachGuid = uCarrierGuid;
        xParams.m_xAttachOffset = Tolva_Vector_3(0.0f, 0.0f, 2.0f);
        Tolva_DynamicLight_Neighbours::Attachment xCarrier;
        xCarrier.m_xPosition = Tolva_Vector_3(10.0f, 0.0f, 0.0f);
        // The carrier has to be in the table before the light is made, because the light takes its
        // first position from it: (10, 0, 0) plus the offset gives (10, 0, 2).
        m_xNeighbours.m_xAttachments[uCarrierGuid] = xCarrier;
        return MakeClient(uGuid, xParams);
    }
    static FadePayload MakeFade(float fDuration, uint32_t uFlags)
    {
        FadePayload xFade;
        // Initialise fills in the targets, and only duration and flags are changed here. A fade of
        // intensity made this way ends at 0, which the server light test relies on.
        FadePayload::Initialise(xFade);
        xFade.m_fFadeTime = fDuration;
        xFade.m_uFadeFlags = uFlags;
        return xFade;
    }
    static void SendFade(Tolva_Entity& rxLight, FadePayload xFade)
    {
        // The payload is a by-value parameter, so its address holds for the whole HandleMessage
        // call and no longer.
        Tolva_Message xMessage = MessageOf(Fade::kusMsgID, rxLight.GetGuid(), &xFade, sizeof(xFade));
        rxLight.HandleMessage(&xMessage);
    }
};

// ---- ramp and fade ----------------------------------------------------------

TEST_F(DynamicLightTest, TriggerRestartsAFinishedRampAndUntriggerReversesOneMidWay)
{
    // Curves follow the ramp only when they do not cycle with the clock
    // (which lights do by default).
    Params xParams;
    xParams.m_uFlags &= ~Params::kuFlagCycleCurves;
    xParams.m_fCyclePeriod = 2.0f;
    struct Case
    {
        float fStart;
        bool bTrigger;
        float fExpectedAfterHalfSecond;
        bool bStillRunning;
    };
    // A ramp of a 2 s period moves a quarter in 0.5 s.
    Case const axCases[] = {
        {1.0f, true, 0.25f, true},   // at its end: starts again from 0
        {0.0f, true, 0.25f, true},
        {0.5f, true, 0.75f, true},   // mid-way: carries on from where it is
        {0.5f, false, 0.25f, true},  // untrigger turns it round
        {0.2f, false, 0.0f, false},  // and it stops at 0
        {0.9f, true, 1.0f, false},
    };
    // The clock stays at 0; the frame time of 0.5 s alone moves the ramp, by 0.5 / 2 = 0.25 in one
    // update.
    SetTime(0.0f, 0.5f);
    for (Case const& c : axCases)
    {
        State xState;
        xState.InitialiseFromParams(xParams);
        // The position is set before the trigger, because Trigger looks at it: from 1.0 it starts
        // again at 0 and reaches 0.25, from 0.5 it goes on to 0.75.
        xState.m_fRampPosition = c.fStart;
        c.bTrigger ? xState.Trigger() : xState.Untrigger();
        xState.UpdateFade(xParams);
        // Both ends clamp and stop the ramp: 0.2 - 0.25 gives 0 rather than -0.05, and 0.9 + 0.25
        // gives 1 rather than 1.15.
        EXPECT_FLOAT_EQ(xState.m_fRampPosition, c.fExpectedAfterHalfSecond) << c.fStart << " " << c.bTrigger;
        EXPECT_EQ((xState.m_uFlags & State::kuFlagRamping) != 0, c.bStillRunning) << c.fStart << " " << c.bTrigger;
    }
}

TEST_F(DynamicLightTest, APeriodOfZeroOrLessEndsTheRampAtOnceAndHoldsTheCurvesAtZero)
{
    SetTime(7.3f, 0.1f);
    // NAN is in the list because it compares false with everything, so a plain test for a period
    // of zero or less would let it through.
    for (float fPeriod : {0.0f, -1.0f, NAN})
    {
        Params xParams;
        xParams.m_uFlags &= ~Params::kuFlagCycleCurves;
        xParams.m_fCyclePeriod = fPeriod;
        State xState;
        xState.InitialiseFromParams(xParams);
        xState.Trigger();
        xState.UpdateFade(xParams);
        EXPECT_FALSE(xState.m_uFlags & State::kuFlagRamping) << fPeriod;
        // The triggered ramp jumps to its upper end, as if it had run its whole length.
        EXPECT_EQ(xState.m_fRampPosition, 1.0f);
        // The same period is now used for cycling with the clock, where dividing by it would give
        // no usable time. The curve time has to be 0 instead.
        xParams.m_uFlags |= Params::kuFlagCycleCurves;
        xState.UpdateFade(xParams);
        EXPECT_EQ(xState.m_fCurveTime, 0.0f) << fPeriod;
    }
    // A usable period cycles with the clock, whatever the ramp does.
    Params xParams;
    xParams.m_uFlags |= Params::kuFlagCycleCurves;
    xParams.m_fCyclePeriod = 2.0f;
    xParams.m_fCycleOffset = 0.5f;
    State xState;
    xState.InitialiseFromParams(xParams);
    xState.m_fRampPosition = 0.9f;
    xState.UpdateFade(xParams);
    // At 7.3 s with an offset of 0.5 the light is (7.3 + 0.5) / 2 = 3.9 cycles in, so the curve
    // time is the fraction 0.9.
    EXPECT_NEAR(xState.m_fCurveTime, std::fmod((7.3f + 0.5f) / 2.0f, 1.0f), 1e-6f);
}

TEST_F(DynamicLightTest, FadesBlendToTheirTargetsAndAZeroSecondFadeEndsInItsFirstUpdate)
{
    Params xParams;
    FadePayload xFade = MakeFade(2.0f, Fade::kuFadeColour | Fade::kuFadeIntensity);  // range not faded
    // Red goes from 1 to 0 and intensity from 1 to 3. One second into the two, they stand at 0.5
    // and 2, while the range stays at 10 because its flag is not set, even though a target of 30
    // is given.
    xFade.m_afTarget[0] = 0.0f;
    xFade.m_fSecondTarget = 3.0f;  // intensity
    xFade.m_fFirstTarget = 30.0f;  // range
    State xState;
    xState.InitialiseFromParams(xParams);
    SetTime(10.0f);
    xState.StartFade(xFade);
    SetTime(11.0f);
    EXPECT_TRUE(xState.UpdateFade(xParams));
    EXPECT_FLOAT_EQ(xState.m_xCurrent.m_afColour[0], 0.5f);
    EXPECT_FLOAT_EQ(xState.m_xCurrent.m_fIntensity, 2.0f);
    EXPECT_FLOAT_EQ(xState.m_xCurrent.m_fRange, 10.0f);
    EXPECT_TRUE(xState.m_uFlags & State::kuFlagFading);

    for (uint32_t uEnd : {0u, Fade::kuDeactivateAtEnd})
    {
        // Initialising again puts the current values back to the parameters, so each pass shows
        // its own jump to the targets and not what the last fade left.
        xState.InitialiseFromParams(xParams);
        xFade.m_fFadeTime = 0.0f;
        xFade.m_uFadeFlags = Fade::kuFadeColour | Fade::kuFadeIntensity | uEnd;
        // The fade starts and updates at the same clock time, 11. No time passed out of a length
        // of zero has to count as finished, not as a division of 0 by 0.
        xState.StartFade(xFade);
        // UpdateFade returns whether the light stays active: false comes back when the ending fade
        // carries kuDeactivateAtEnd, and true when it just ends.
        EXPECT_EQ(xState.UpdateFade(xParams), uEnd == 0);
        EXPECT_FALSE(xState.m_uFlags & State::kuFlagFading);
        EXPECT_EQ(xState.m_xCurrent.m_afColour[0], 0.0f);
        EXPECT_EQ(xState.m_xCurrent.m_fIntensity, 3.0f);
    }
}

TEST_F(DynamicLightTest, TheServerLightDeactivatesInTheUpdateOfAnEndingFadeAndLeavesTheUpdateList)
{
    Server& rxLight = *static_cast<Server*>(Server::Create(500));
    // The light is switched on first, so that finding it inactive later shows the fade's work.
    rxLight.SetEntityActive(true);
    SendFade(rxLight, MakeFade(0.0f, Fade::kuFadeIntensity | Fade::kuDeactivateAtEnd));
    // Receiving the fade is what puts the light on the updateable list; without that the fade
    // would never advance.
    EXPECT_TRUE(rxLight.IsOnUpdateableList());
    // One update does it all: it ends the zero-length fade, writes the target intensity,
    // deactivates the light and takes it off the list.
    rxLight.Update();
    EXPECT_FALSE(rxLight.IsEntityActive());
    EXPECT_FALSE(rxLight.IsOnUpdateableList());
    EXPECT_EQ(rxLight.GetState().m_xCurrent.m_fIntensity, 0.0f);

    // A fade message without its payload changes nothing.
    Tolva_Message xShort = MessageOf(Fade::kusMsgID, 500, nullptr, 0);
    // Held by value, so that the comparison after the message is with the state as it was and not
    // with the same object.
    State const xBefore = rxLight.GetState();
    // The message still counts as handled; the missing payload only stops it from starting a fade.
    EXPECT_TRUE(rxLight.HandleMessage(&xShort));
    EXPECT_EQ(rxLight.GetState().m_uFlags, xBefore.m_uFlags);
    EXPECT_FALSE(rxLight.IsOnUpdateableList());
}

// ---- client update 168 -----------------------------------------------------

TEST_F(DynamicLightTest, TheClientUpdateCarriesQuantisedTargetsAndOnlyADifferenceStartsAFade)
{
    struct Case
    {
        float fValue;
        unsigned char ucByte;
    };
    // Colours are clamped to 0..1, scaled by 255 and rounded: 0.5 gives 127.5 and so 128, where
    // cutting off would give 127. NAN has to come out as 0, since converting it to an integer is
    // undefined.
    for (Case c : {Case{0.5f, 128}, Case{0.0f, 0}, Case{1.0f, 255}, Case{2.0f, 255}, Case{-1.0f, 0}, Case{NAN, 0},
                   Case{1.0f / 255.0f, 1}})
        EXPECT_EQ(Update::QuantiseColour(c.fValue), c.ucByte) << c.fValue;

    State xServer;
    xServer.InitialiseFromParams(Params());
    // The message is filled from the target, so a client fades to where the server light is
    // heading and not to where it stands now.
    for (float& rf : xServer.m_xTarget.m_afColour)
        rf = 0.5f;
    xServer.Untrigger();
    unsigned char auc[Update::kuPayloadSize];
    Update::FillInLight(xServer, auc);
    // Byte 0 carries the ramp direction, here down after Untrigger, and bytes 1 to 3 the colour.
    EXPECT_EQ(auc[0], Update::kucRampDown);
    EXPECT_EQ(auc[1], 128);
    EXPECT_EQ(auc[3], 128);

    // The client's identical target (as bytes) starts no new fade.
    State xClient = xServer;
    // Flags and ramp rate are set to values the message must change, so what is found afterwards
    // came from the message and not from the copied server state.
    xClient.m_uFlags = 0;
    xClient.m_fRampRate = 1.0f;
    Tolva_Message xMessage = MessageOf(Update::kusMsgID, 1, auc, sizeof(auc));
    ASSERT_TRUE(Update::FillOutLight(&xMessage, xClient));
    // The targets are compared as bytes. As floats, 0.5 and the received 128 / 255 (about 0.502)
    // differ, and each update of an unchanged light would start a new fade.
    EXPECT_FALSE(xClient.m_uFlags & State::kuFlagFading);
    EXPECT_TRUE(xClient.m_uFlags & State::kuFlagRamping);
    EXPECT_EQ(xClient.m_fRampRate, -1.0f);

    float const fRange = 25.0f;
    // Bytes 8 to 11 hold the range as a float. It is copied in bytewise because the array has no
    // float alignment.
    std::memcpy(auc + 8, &fRange, 4);
    ASSERT_TRUE(Update::FillOutLight(&xMessage, xClient));
    EXPECT_TRUE(xClient.m_uFlags & State::kuFlagFading);
    // A single differing value, here the range, starts a fade of all three parts, and the colour
    // target becomes the rounded 128 / 255 that came over the wire.
    EXPECT_EQ(xClient.m_uFadeFlags, Fade::kuFadeColour | Fade::kuFadeRange | Fade::kuFadeIntensity);
    EXPECT_EQ(xClient.m_xTarget.m_fRange, 25.0f);
    EXPECT_FLOAT_EQ(xClient.m_xTarget.m_afColour[0], 128.0f / 255.0f);

    // One byte less than the full payload is enough for refusal.
    xMessage.uDataSize = Update::kuPayloadSize - 1;
    EXPECT_FALSE(Update::FillOutLight(&xMessage, xClient));
    EXPECT_FALSE(Update::RegisterFields(169, Server::kusClassID));
    EXPECT_TRUE(Update::RegisterFields(Update::kusMsgID, Server::kusClassID));
    ASSERT_NE(Tolva_NetMsg::FindNetMsgObject(Update::kusMsgID, Server::kusClassID), nullptr);
    // The registration is global and would outlast this test, so it is taken back here.
    Tolva_NetMsg::UnregisterAll();
}

// ---- colour of the frame --------------------------------------------------

TEST_F(DynamicLightTest, OneSecondBlinkingTogglesEverySecondAndIsBlackWhileOff)
{
    Params xParams;
    xParams.m_uFlags |= Params::kuFlagBlink | Params::kuFlagCorona;
    xParams.m_uLightShaftGuid = 620;
    xParams.m_afColour[1] = 0.5f;
    // Indexing the map creates a default shaft, and it must exist before the light is made for the
    // link to be found straight away.
    m_xNeighbours.m_xShafts[620];
    // The light is made at time 0, which is where the blinking counts from; the first update at
    // 1.001 then finds the light switched on.
    SetTime(0.0f);
    Client& rxLight = MakeClient(600, xParams);
    ASSERT_NE(rxLight.GetPhoton(), nullptr);
    ASSERT_EQ(rxLight.GetLinkedLightShaftGuid(), 620u);
    std::vector<bool> xOn;
    for (int i = 1; i <= 6; ++i)
    {
        // Just past each toggle, a second after the one before.
        SetTime(static_cast<float>(i) * 1.001f, 1.0f);
        rxLight.Update();
        bool const bOn = rxLight.GetState().m_uFlags & State::kuFlagBlinkOn;
        xOn.push_back(bOn);
        Tolva_Vector_3 const& xColour = rxLight.GetPhoton()->m_xColour;
        // Looked up again in each pass, since the index belongs to the light and the pointer to
        // the fake's table.
        Tolva_Corona const* const pxCorona = m_xNeighbours.GetCorona(rxLight.GetCoronaIndex());
        ASSERT_NE(pxCorona, nullptr);
        Tolva_RGBA const& xShaft = m_xNeighbours.m_xShafts[620].m_xColour;
        if (bOn)
        {
            // Green is 0.5 in the parameters, so an on light shows its plain colour, while the
            // corona doubles it to exactly 1 and the shaft takes it as it is.
            EXPECT_EQ(xColour.y, 0.5f);
            EXPECT_EQ(pxCorona->m_afColour[0], 1.0f);  // twice the output, clamped
            EXPECT_EQ(pxCorona->m_afColour[1], 1.0f);
            EXPECT_EQ(xShaft.g, 0.5f);
        }
        else
        {
            EXPECT_EQ(xColour.x + xColour.y + xColour.z, 0.0f);
            EXPECT_EQ(pxCorona->m_afColour[0] + pxCorona->m_afColour[1] + pxCorona->m_afColour[2], 0.0f);
            EXPECT_EQ(xShaft.r + xShaft.g + xShaft.b, 0.0f);
            // Only the colour of the shaft goes black; its alpha stays at 1.
            EXPECT_EQ(xShaft.a, 1.0f);
        }
    }
    EXPECT_EQ(xOn, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(DynamicLightTest, TheCurveTintsTheColourAndItsAlphaScalesTheOmniRange)
{
    Params xParams;
    xParams.m_uFlags |= Params::kuFlagCurveTint | Params::kuFlagCurveRange | Params::kuFlagCycleCurves;
    // Alpha falls from 0 to -2 along the curve, so a quarter of the way in it asks for a range
    // below zero.
    xParams.m_xColourCurve.Initialise(16, Tolva_RGBA(1.0f, 0.0f, 1.0f, 0.0f), Tolva_RGBA(0.0f, 1.0f, 1.0f, -2.0f), 0.0f, 1.0f);
    xParams.m_fCyclePeriod = 4.0f;
    SetTime(0.0f);
    Client& rxLight = MakeClient(601, xParams);
    SetTime(1.0f);  // a quarter of the cycle
    rxLight.Update();
    Tolva_Photon const& rxPhoton = *rxLight.GetPhoton();
    // One second of a 4 s period is 0.25. The expected colour comes from the curve's discrete
    // lookup, so the test holds however finely the curve is stored.
    Tolva_RGBA const xCurve = xParams.m_xColourCurve.GetValueAtTime_Discrete(0.25f);
    EXPECT_FLOAT_EQ(rxPhoton.m_xColour.x, xCurve.r);
    EXPECT_FLOAT_EQ(rxPhoton.m_xColour.y, xCurve.g);
    // Negative alpha: no range at all.
    EXPECT_EQ(rxLight.GetState().m_fRangeScale, 0.0f);
    EXPECT_EQ(rxPhoton.m_fRange, 0.0f);
    // A light with no range at this moment still has to update, because its curve goes on cycling.
    EXPECT_TRUE(rxLight.ShouldUpdate());
}

TEST_F(DynamicLightTest, AttenuationAOfOneOrMoreGivesTheOmniPhotonAFiniteValue)
{
    for (float fA : {0.0f, 0.5f, 1.0f, 3.0f, NAN})
    {
        Params xParams;
        xParams.m_fAttenuationA = fA;
        float const f = xParams.GetAttenuationReciprocal();
        // The value must be finite and at least 1 for any A, NAN included, because the photon uses
        // it as its falloff exponent. An A of 0.5 gives 2.
        EXPECT_TRUE(std::isfinite(f) && f >= 1.0f) << fA;
    }
    Params xParams;
    xParams.m_fAttenuationA = 0.5f;
    EXPECT_FLOAT_EQ(MakeClient(602, xParams).GetPhoton()->m_fFalloffExponent, 2.0f);
}

TEST_F(DynamicLightTest, PhotonsFollowTheLightTypeAndAnUnknownTypeHasNone)
{
    struct Case
    {
        uint32_t uType;
        bool bPhoton;
        bool bFrustum;
        bool bFalloff;
        bool bParallel;
    };
    Case const axCases[] = {
        {Params::LIGHT_TYPE_OMNI, true, false, false, false},
        {Params::LIGHT_TYPE_PROJECTOR, true, true, false, false},
        {Params::LIGHT_TYPE_SPOT, true, true, true, false},
        {Params::LIGHT_TYPE_ORIENTED_OMNI, true, false, false, true},
        {4, false, false, false, false},
    };
    unsigned int uGuid = 610;
    for (Case const& c : axCases)
    {
        Params xParams;
        xParams.m_uLightType = c.uType;
        // Each light takes a new guid, 610 to 614, since the earlier ones stay alive until
        // TearDown.
        Client& rxLight = MakeClient(uGuid++, xParams);
        Tolva_Photon const* const pxPhoton = rxLight.GetPhoton();
        ASSERT_EQ(pxPhoton != nullptr, c.bPhoton) << c.uType;
        // The light source handle is valid exactly when there is a photon, so the two can stand in
        // for each other.
        EXPECT_EQ(rxLight.GetDynamicLightSourceHandle() >= 0, c.bPhoton);
        if (!pxPhoton)
            continue;
        EXPECT_EQ(pxPhoton->HasFlag(Tolva_Photon::kuFrustum), c.bFrustum) << c.uType;
        EXPECT_EQ(pxPhoton->HasFlag(Tolva_Photon::kuFrustumFalloff), c.bFalloff) << c.uType;
        EXPECT_EQ(pxPhoton->HasFlag(Tolva_Photon::kuParallel), c.bParallel) << c.uType;
        // Frustum lights reach as far as their far distance; the others use the range parameter.
        EXPECT_EQ(pxPhoton->m_fRange, c.bFrustum ? xParams.m_fFarDistance : xParams.m_fRange);
    }
}

// ---- attachment, sleeping, shafts ------------------------------------------

TEST_F(DynamicLightTest, ALightOnADestroyedEntitySleepsAndKeepsItsPhoton)
{
    Params xParams;
    xParams.m_uFlags |= Params::kuFlagCorona;
    Client& rxLight = MakeAttachedClient(603, 700, xParams);
    // The pointer is kept to show that sleeping only switches the photon off: after the carrier is
    // destroyed the light must still hold the same one.
    Tolva_Photon* const pxPhoton = rxLight.GetPhoton();
    ASSERT_NE(pxPhoton, nullptr);
    EXPECT_EQ(pxPhoton->m_xPosition, Tolva_Vector_3(10.0f, 0.0f, 2.0f));
    EXPECT_TRUE(pxPhoton->HasFlag(Tolva_Photon::kuActive));

    m_xNeighbours.m_xAttachments[700].m_bDestroyed = true;
    rxLight.UpdatePositionAfterEntityUpdate();
    EXPECT_TRUE(rxLight.GetState().m_uFlags & State::kuFlagSleeping);
    EXPECT_EQ(rxLight.GetPhoton(), pxPhoton);
    EXPECT_FALSE(pxPhoton->HasFlag(Tolva_Photon::kuActive));
    // The corona is hidden in the same way, through an option bit, and keeps its index, so waking
    // needs no new corona.
    EXPECT_TRUE(m_xNeighbours.GetCorona(rxLight.GetCoronaIndex())->m_uOptions & Tolva_Corona::kuOptionHidden);

    // Back again: awake and following it.
    m_xNeighbours.m_xAttachments[700].m_bDestroyed = false;
    m_xNeighbours.m_xAttachments[700].m_xPosition = Tolva_Vector_3(0.0f, 5.0f, 0.0f);
    rxLight.UpdatePositionAfterEntityUpdate();
    EXPECT_FALSE(rxLight.GetState().m_uFlags & State::kuFlagSleeping);
    EXPECT_TRUE(pxPhoton->HasFlag(Tolva_Photon::kuActive));
    // The new carrier position (0, 5, 0) plus the offset 2 along z.
    EXPECT_EQ(pxPhoton->m_xPosition, Tolva_Vector_3(0.0f, 5.0f, 2.0f));

    // Gone altogether: asleep, unless a create stream is being read.
    m_xNeighbours.m_xAttachments.clear();
    // The flag is static and is put back right after the one call; left on, it would keep the
    // light awake in the next step, which expects it to sleep.
    Client::g_bReadingFromChunkStream = true;
    rxLight.UpdatePosition();
    Client::g_bReadingFromChunkStream = false;
    EXPECT_FALSE(rxLight.GetState().m_uFlags & State::kuFlagSleeping);
    rxLight.UpdatePosition();
    EXPECT_TRUE(rxLight.GetState().m_uFlags & State::kuFlagSleeping);
}

TEST_F(DynamicLightTest, AStillAttachedLightNeitherWakesNorRebuildsItsFrustumAgain)
{
    Params xParams;
    xParams.m_uLightType = Params::LIGHT_TYPE_SPOT;
    Client& rxLight = MakeAttachedClient(604, 710, xParams);
    Tolva_Photon* const pxPhoton = rxLight.GetPhoton();
    ASSERT_NE(pxPhoton, nullptr);
    // A frame of the photon system takes the pending rebuild and the boxes.
    auto const RenderFrame = [] {
        // UpdatePhotonBVH freezes the light set and FinishedWithPhotonBVH releases it, so the two
        // have to be called as a pair.
        Tolva_Photon_System::UpdatePhotonBVH();
        Tolva_Photon_System::FinishedWithPhotonBVH();
    };
    // This frame gives the baseline: a light tree exists and the photon's box is valid. The checks
    // below only mean something from that state.
    RenderFrame();
    ASSERT_NE(Tolva_Photon_System::GetPhotonBVH(), nullptr);
    ASSERT_TRUE(pxPhoton->m_bBoundingBoxValid);
    Tolva_Vector_3 axCorners[8];
    std::copy(std::begin(pxPhoton->m_axFrustumCorners), std::end(pxPhoton->m_axFrustumCorners), axCorners);

    // Nothing changed: no forced rebuild of the light tree, corners and box kept.
    rxLight.UpdatePositionAfterEntityUpdate();
    // The tree pointer survives only if the light did not ask for a rebuild, so an update with
    // nothing changed must not wake the photon again.
    EXPECT_NE(Tolva_Photon_System::GetPhotonBVH(), nullptr);
    EXPECT_TRUE(pxPhoton->m_bBoundingBoxValid);
    EXPECT_TRUE(std::equal(std::begin(axCorners), std::end(axCorners), pxPhoton->m_axFrustumCorners));

    // The carrier moves: the corners follow it, exactly as a fresh build places them.
    m_xNeighbours.m_xAttachments[710].m_xPosition = Tolva_Vector_3(10.0f, 0.0f, 3.0f);
    rxLight.UpdatePositionAfterEntityUpdate();
    // The box goes stale with the move, while the corners are already at their new place.
    EXPECT_FALSE(pxPhoton->m_bBoundingBoxValid);
    // The carrier moved by 3 along z, so each corner moves by (0, 0, 3) with no other change.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pxPhoton->m_axFrustumCorners[i], axCorners[i] + Tolva_Vector_3(0.0f, 0.0f, 3.0f)) << i;
    Tolva_Vector_3 axMoved[8];
    std::copy(std::begin(pxPhoton->m_axFrustumCorners), std::end(pxPhoton->m_axFrustumCorners), axMoved);
    // UpdateVertices builds the corners from scratch. They have to match exactly, so following the
    // carrier and building afresh may not drift apart.
    pxPhoton->UpdateVertices();
    EXPECT_TRUE(std::equal(std::begin(axMoved), std::end(axMoved), pxPhoton->m_axFrustumCorners));

    // Asleep on a destroyed carrier; a wake the frozen light set refuses is
    // tried again on the next update.
    m_xNeighbours.m_xAttachments[710].m_bDestroyed = true;
    rxLight.UpdatePositionAfterEntityUpdate();
    ASSERT_FALSE(pxPhoton->HasFlag(Tolva_Photon::kuActive));
    m_xNeighbours.m_xAttachments[710].m_bDestroyed = false;
    // Called without its closing partner on purpose: the light set stays frozen, and the wake in
    // the next update is refused.
    Tolva_Photon_System::UpdatePhotonBVH();
    rxLight.UpdatePositionAfterEntityUpdate();
    EXPECT_FALSE(pxPhoton->HasFlag(Tolva_Photon::kuActive)) << "refused while frozen";
    Tolva_Photon_System::FinishedWithPhotonBVH();
    // Nothing about the carrier has changed since the refused wake, so the light must notice by
    // itself that its photon is still off. If it took the wake as done, it would stay dark.
    rxLight.UpdatePositionAfterEntityUpdate();
    EXPECT_TRUE(pxPhoton->HasFlag(Tolva_Photon::kuActive));
    EXPECT_FALSE(rxLight.GetState().m_uFlags & State::kuFlagSleeping);
}

TEST_F(DynamicLightTest, ASpinningLightTurnsWhenTheEntitySystemHasUpdatedEveryEntity)
{
    Params xParams;
    xParams.m_uFlags |= Params::kuFlagRotate;
    // The y axis turns steadily at 1 radian per second, which is 0.5 radians after the half second
    // below. The x axis swings at a speed of 0, so it adds nothing.
    xParams.m_xRotationSpeed = Tolva_Euler_3(0.0f, 1.0f, 0.0f);
    xParams.m_abOscillate[0] = true;  // swings about x with amplitude 0.17: sin(0) is 0
    SetTime(0.0f);
    Client& rxLight = MakeClient(607, xParams);
    EXPECT_EQ(rxLight.GetWorldOrientation(), Tolva_Matrix_3x3());
    SetTime(0.5f);
    // The whole entity system is updated rather than the light alone, since the turn is applied in
    // the step that follows the entities' own updates.
    Tolva_Entity_System::Update();
    Tolva_Matrix_3x3 const xExpected = Tolva_Euler_3(0.0f, 0.5f, 0.0f).GetMatrix();
    Tolva_Matrix_3x3 const& rxTurned = rxLight.GetPhoton()->m_xOrientation;
    // The tolerance allows for rounding in the sines and cosines of the two matrices.
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(rxTurned.m[i], xExpected.m[i], 1e-5f) << i;
}

TEST_F(DynamicLightTest, TheShaftLinkIsLookedUpByGuidAndDropsAShaftThatHasGone)
{
    Params xParams;
    xParams.m_uLightShaftGuid = 800;
    xParams.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    Client& rxLight = MakeClient(604, xParams);
    // A guid of 999 means that no shaft is linked. The wanted guid stays in the parameters, so the
    // lookup can succeed later.
    EXPECT_EQ(rxLight.GetLinkedLightShaftGuid(), 999u);  // not there yet

    m_xNeighbours.m_xShafts[800];
    // The position update looks for the shaft again, links it, and moves it to the light and shows
    // it in the same call.
    rxLight.UpdatePositionAfterEntityUpdate();
    EXPECT_EQ(rxLight.GetLinkedLightShaftGuid(), 800u);
    EXPECT_EQ(m_xNeighbours.m_xShafts[800].m_xPosition, xParams.m_xPosition);
    EXPECT_TRUE(m_xNeighbours.m_xShafts[800].m_bVisible);

    m_xNeighbours.m_xShafts.erase(800);
    rxLight.UpdateLightShaft();
    EXPECT_EQ(rxLight.GetLinkedLightShaftGuid(), 999u);
    // After the link is dropped, a colour update must not touch the old guid: the shaft table
    // stays empty.
    rxLight.UpdateLightColourAndRange();
    EXPECT_TRUE(m_xNeighbours.m_xShafts.empty());
    // The log holds one attach and no detach, because a shaft that has gone is let go of without a
    // call.
    EXPECT_EQ(m_xNeighbours.m_xLog, (std::vector<std::string>{"attach 800 to 604"}));

    // The server half names its shaft's server entity after loading.
    Server& rxServer = *static_cast<Server*>(Server::Create(605));
    rxServer.SetParameters(xParams);
    // The server light passes its own guid to the shaft in the post-load step, not in
    // SetParameters.
    rxServer.PostLoadInitialise();
    EXPECT_EQ(m_xNeighbours.m_xLog.back(), "server shaft 800 driven by 605");
    Tolva_Any_Type xOut;
    ASSERT_TRUE(rxServer.GetProperty(Server::kuPropPosition, xOut, Tolva_Any_Type::s_xEmpty));
    ASSERT_NE(xOut.GetValuePointer<Tolva_Vector_3>(), nullptr);
    EXPECT_EQ(*xOut.GetValuePointer<Tolva_Vector_3>(), xParams.m_xPosition);
}

TEST_F(DynamicLightTest, DeactivationDropsPhotonAndCoronaAndResetsTheRamp)
{
    Params xParams;
    xParams.m_uFlags |= Params::kuFlagCorona | Params::kuFlagFlicker;
    Client& rxLight = MakeClient(606, xParams);
    ASSERT_NE(rxLight.GetPhoton(), nullptr);
    ASSERT_GE(rxLight.GetCoronaIndex(), 0);
    Tolva_Message xTrigger = MessageOf(Server::kusMsgTrigger, 606);
    rxLight.HandleMessage(&xTrigger);
    EXPECT_TRUE(rxLight.GetState().m_uFlags & State::kuFlagRamping);
    rxLight.SetEntityActive(false);
    // The hook is called by hand, after the active flag is cleared.
    rxLight.OnEntityDeactivate();
    EXPECT_EQ(rxLight.GetPhoton(), nullptr);
    // Destroying the corona sets the light's index to -1, so a later lookup with it finds nothing.
    EXPECT_LT(rxLight.GetCoronaIndex(), 0);
    EXPECT_FALSE(rxLight.GetState().m_uFlags & State::kuFlagRamping);
    // With the position back at 0, the next trigger starts the ramp from its beginning and not
    // from where it was cut off.
    EXPECT_EQ(rxLight.GetState().m_fRampPosition, 0.0f);
}

// ---- records ------------------------------------------------------------

TEST_F(DynamicLightTest, TheNewestRecordReadsBackToTheSameBytes)
{
    Params xParams;
    xParams.m_uLightType = Params::LIGHT_TYPE_SPOT;
    // These are the 18 lowest bits, all set, so a flag lost on the way shows up in the bytes.
    xParams.m_uFlags = 0x3FFFFu;
    xParams.m_abOscillate[1] = true;
    xParams.m_xRotationSpeed = Tolva_Euler_3(0.1f, 0.2f, 0.3f);
    xParams.m_uOmniTextureHash = 0xABCDu;
    xParams.m_fProjectorB = 7.0f;
    xParams.m_uAttachGuid = 42;
    xParams.m_uLightShaftGuid = 43;
    xParams.m_fCoronaDepthScale = 0.25f;
    xParams.m_afProjectorAnimation[3] = 9.0f;
    xParams.m_xShadow.m_uFlags = 0x13u;
    std::vector<unsigned char> const xFirst = ParamBytes(xParams);
    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xFirst.data()), static_cast<unsigned int>(xFirst.size()));
    Tolva_RecordReader xReader(xIn);
    Params xBack;
    ASSERT_TRUE(Params::ReadFromRecord(xBack, xReader, Params::kuVersion));
    // Equal bytes show that nothing is lost, but not that the values landed in the right members;
    // the two checks after this look at members directly.
    EXPECT_EQ(ParamBytes(xBack), xFirst);
    EXPECT_TRUE(xBack.m_abOscillate[1]);
    EXPECT_EQ(xBack.m_uAttachGuid, 42u);

    // Every cut of it is refused.
    for (unsigned int u = 0; u < xFirst.size(); u += 7)
    {
        Tolva_Chunk_Memory_Stream xShort(static_cast<void const*>(xFirst.data()), u);
        Tolva_RecordReader xShortReader(xShort);
        Params xCut;
        EXPECT_FALSE(Params::ReadFromRecord(xCut, xShortReader, Params::kuVersion)) << u;
    }
}

TEST_F(DynamicLightTest, OlderRecordsConvertDegreesAndTheirRetiredWordsAndNewerOnesKeepTheDefaults)
{
    // Version 10: three per-axis swing records in degrees, cone angles in
    // degrees, projector B missing, retired words in their places.
    Tolva_Chunk_Memory_Stream xOut(1024u);
    // The order and width of every value here must match what the reader expects of version 10,
    // since the record has no field names to recover by.
    xOut << 2u << 0u << Tolva_Vector_3(1.0f, 2.0f, 3.0f) << Tolva_Matrix_3x3() << 50.0f << 5.0f;
    // Each axis has a switch, a speed and an amplitude. Only x is switched on, at 90 degrees with
    // a swing of 45; y is off but still carries a speed of 180.
    xOut << 1 << 90.0f << 45.0f << 0 << 180.0f << 0.0f << 0 << 0.0f << 0.0f;
    xOut << 0.0f << 20.0f;                    // phase, range
    xOut << 90.0f << 180.0f;                  // directional falloff (degrees)
    xOut.WriteString(Tolva_String());
    xOut << 0x11u;
    xOut.WriteString(Tolva_String());
    xOut << 0x12u << 6.0f;
    xOut << Tolva_Bounding_Box(0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f) << Tolva_Quat();
    // Only projector A, 3, is stored, so B has to be taken from it.
    xOut << 0u << 0u << 3.0f;                 // projector textures, A
    xOut << 0.5f << 25.0f << 0u;              // near, far, retired
    xOut << 60.0f << 30.0f << 2.0f << 2.5f;   // cones (degrees), C, D
    xOut << 77u << Tolva_Vector_3(0.0f, 0.0f, 0.0f) << 0u << 88u << 0u;  // attach, shaft, retired
    xOut << 2.0f << 0u << 0.5f;               // corona
    for (int i = 0; i < 12; ++i)
        xOut << 1.0f;
    for (int i = 0; i < 4; ++i)
        xOut << 0.0f;
    // These words mean nothing to the light any more, but they must be read past; skipping too few
    // would shift the names, curves and shadows after them.
    for (int i = 0; i < 6; ++i)
        xOut << 0u;                           // 24 retired bytes
    for (int i = 0; i < 3; ++i)
        xOut.WriteString(Tolva_String());
    Params xDefaults;
    xDefaults.m_xColourCurve.WriteToChunkStream(xOut, false, false);
    xDefaults.m_xFlickerCurve.WriteToChunkStream(xOut, false, false);
    Tolva_ShadowParameters xShadow;
    xShadow.m_uFlags = 0x13u;
    xShadow.WriteToChunkStream(xOut);
    std::vector<unsigned char> const xRecord = Bytes(xOut);

    Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xRecord.data()), static_cast<unsigned int>(xRecord.size()));
    Tolva_RecordReader xReader(xIn);
    Params xParams;
    ASSERT_TRUE(Params::ReadFromRecord(xParams, xReader, 10));
    // The reader has to stop exactly at the end, which shows that no field was read too wide or
    // left out.
    EXPECT_EQ(xIn.GetPosition(), xRecord.size());
    EXPECT_EQ(xParams.m_uLightType, Params::LIGHT_TYPE_SPOT);
    EXPECT_TRUE(xParams.m_abOscillate[0]);
    EXPECT_FALSE(xParams.m_abOscillate[1]);
    // 90 degrees is pi / 2, 45 is pi / 4 and 180 is pi. The speed of y is converted even though
    // its swing is off.
    EXPECT_NEAR(xParams.m_xRotationSpeed.x, 1.5707963f, 1e-5f);
    EXPECT_NEAR(xParams.m_xSwingAmplitude.x, 0.7853982f, 1e-5f);
    EXPECT_NEAR(xParams.m_xRotationSpeed.y, 3.1415927f, 1e-5f);
    EXPECT_NEAR(xParams.m_fDirectionalInner, 1.5707963f, 1e-5f);
    EXPECT_NEAR(xParams.m_fConeAngle, 1.0471976f, 1e-5f);
    EXPECT_EQ(xParams.m_fProjectorB, 3.0f);
    EXPECT_EQ(xParams.m_uAttachGuid, 77u);
    EXPECT_EQ(xParams.m_uLightShaftGuid, 88u);
    EXPECT_EQ(xParams.m_fCoronaDepthScale, 0.5f);
    EXPECT_EQ(xParams.m_uOmniSecondTextureHash, 0x12u);
    // The stored 0x13 has bits 0, 1 and 4 set, so bit 0 is dropped and 0x12 remains.
    EXPECT_EQ(xParams.m_xShadow.m_uFlags, 0x12u);  // only bits 1 and 4 kept

    // Version 1: only the curves and the shadows.
    Tolva_Chunk_Memory_Stream xOld(256u);
    xDefaults.m_xColourCurve.WriteToChunkStream(xOld, false, false);
    xDefaults.m_xFlickerCurve.WriteToChunkStream(xOld, false, false);
    xShadow.WriteToChunkStream(xOld);
    Tolva_Chunk_Memory_Stream xOldIn(xOld.GetBuffer(), xOld.GetPosition());
    Tolva_RecordReader xOldReader(xOldIn);
    Params xFirst;
    // Set before reading, because version 1 stores no projector values: B then takes the A that
    // the parameters already hold, 6, and the range stays at its default of 10.
    xFirst.m_fProjectorA = 6.0f;
    ASSERT_TRUE(Params::ReadFromRecord(xFirst, xOldReader, 1));
    EXPECT_EQ(xFirst.m_fProjectorB, 6.0f);
    EXPECT_EQ(xFirst.m_fRange, 10.0f);

    // Versions outside 1..17 read nothing.
    for (uint32_t uVersion : {0u, 18u, 0xFFFFFFFFu})
    {
        Tolva_Chunk_Memory_Stream xAny(xOld.GetBuffer(), xOld.GetPosition());
        Tolva_RecordReader xAnyReader(xAny);
        Params xKept;
        // A version out of range counts as success, not as a failed read. The stream stays at 0
        // and the parameters keep their defaults, so the caller can carry on with a default light.
        EXPECT_TRUE(Params::ReadFromRecord(xKept, xAnyReader, uVersion));
        EXPECT_EQ(xAny.GetPosition(), 0u);
        EXPECT_EQ(ParamBytes(xKept), ParamBytes(Params()));
    }
}

TEST_F(DynamicLightTest, TheServerRecordCarriesTheStateAndAnUnknownVersionKeepsTheDefaults)
{
    Server& rxLight = *static_cast<Server*>(Server::Create(510));
    Params xParams;
    // Differs from the default of 10, so a value that was not read would show.
    xParams.m_fRange = 33.0f;
    rxLight.SetParameters(xParams);
    Tolva_Message xTrigger = MessageOf(Server::kusMsgTrigger, 510);
    rxLight.HandleMessage(&xTrigger);
    Tolva_Chunk_Memory_Stream xOut(2048u);
    rxLight.WriteToChunkStream(xOut);

    Server& rxCopy = *static_cast<Server*>(Server::Create(511));
    Tolva_Chunk_Memory_Stream xIn(xOut.GetBuffer(), xOut.GetPosition());
    ASSERT_TRUE(rxCopy.ReadFromChunkStream(xIn));
    EXPECT_EQ(rxCopy.GetParameters().m_fRange, 33.0f);
    EXPECT_TRUE(rxCopy.GetState().m_uFlags & State::kuFlagRamping);
    // The ramp flag comes back with the state, but reading alone does not put the light on the
    // updateable list.
    EXPECT_FALSE(rxCopy.IsOnUpdateableList());

    Tolva_Chunk_Memory_Stream xShort(xOut.GetBuffer(), xOut.GetPosition() - 3);
    EXPECT_FALSE(rxCopy.ReadFromChunkStream(xShort));

    Tolva_Chunk_Memory_Stream xNewer(16u);
    // The record is a version word and nothing else. Reading any field after it would run out of
    // data, so success means the rest was skipped.
    xNewer << 18u;
    Server& rxOther = *static_cast<Server*>(Server::Create(512));
    Tolva_Chunk_Memory_Stream xNewerIn(xNewer.GetBuffer(), xNewer.GetPosition());
    EXPECT_TRUE(rxOther.ReadFromChunkStream(xNewerIn));
    EXPECT_EQ(rxOther.GetParameters().m_fRange, 10.0f);
}

// A level's record is read on the loader's thread, in whatever frame it
// gets to it: the fade start stays as stored (relative) until the light's
// post-load step places it on the clock of that step. A restore (main
// thread, no post-load step) places it as it reads. Saved before its
// post-load step, the light writes the relative start it read.
TEST_F(DynamicLightTest, ARecordsFadeStartIsPlacedOnTheClockOfThePostLoadStep)
{
    Server& rxSource = *static_cast<Server*>(Server::Create(520));
    SetTime(10.0f);
    SendFade(rxSource, MakeFade(4.0f, Fade::kuFadeIntensity));
    SetTime(11.0f);  // one second into the fade
    // The fade began at 10 and is saved at 11, so the record holds the start as -1, relative to
    // the save.
    Tolva_Chunk_Memory_Stream xOut(2048u);
    rxSource.WriteToChunkStream(xOut);
    std::vector<unsigned char> const xRecord = Bytes(xOut);

    struct Row
    {
        char const* szName;
        bool bRestore;
        float fExpectedAfterRead;  // the stored start, or placed on 20
    };
    Row const axRows[] = {
        {"a level's record", false, -1.0f},
        {"a restore", true, 19.0f},
    };
    unsigned int uGuid = 521;
    for (Row const& xRow : axRows)
    {
        SCOPED_TRACE(xRow.szName);
        Server& rxLight = *static_cast<Server*>(Server::Create(uGuid++));
        SetTime(20.0f);
        Tolva_LoadAndSave::s_bLoadingFromBuffer = xRow.bRestore;
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xRecord.data()), static_cast<unsigned int>(xRecord.size()));
        bool const bRead = rxLight.ReadFromChunkStream(xIn);
        // Put back before the assertion, which leaves the test when it fails; the static flag
        // would otherwise stay set for the tests after it.
        Tolva_LoadAndSave::s_bLoadingFromBuffer = false;
        ASSERT_TRUE(bRead);
        EXPECT_EQ(rxLight.GetState().IsFadeStartRelative(), !xRow.bRestore);
        // Read at 20, a restore places the start at 20 - 1 = 19, while a level's record keeps -1.
        EXPECT_FLOAT_EQ(rxLight.GetState().m_fFadeStart, xRow.fExpectedAfterRead);

        // Saved again at another time, the record keeps the relative start
        // it read (a placed one is saved relative to the time of the save).
        SetTime(23.0f);
        Tolva_Chunk_Memory_Stream xAgain(2048u);
        rxLight.WriteToChunkStream(xAgain);
        Server& rxReread = *static_cast<Server*>(Server::Create(uGuid++));
        Tolva_Chunk_Memory_Stream xAgainIn(xAgain.GetBuffer(), xAgain.GetPosition());
        ASSERT_TRUE(rxReread.ReadFromChunkStream(xAgainIn));
        // A start placed at 19 and saved at 23 is written as 19 - 23 = -4. The other is still
        // relative and goes out as the -1 it came in with.
        EXPECT_FLOAT_EQ(rxReread.GetState().m_fFadeStart, xRow.bRestore ? -4.0f : -1.0f);

        SetTime(25.0f);
        rxLight.PostLoadInitialise();
        EXPECT_FALSE(rxLight.GetState().IsFadeStartRelative());
        // Post-load at 25 places the relative start at 25 - 1 = 24. The restored one was placed
        // already and stays at 19.
        EXPECT_FLOAT_EQ(rxLight.GetState().m_fFadeStart, xRow.bRestore ? 19.0f : 24.0f);
        // A second post-load step moves nothing.
        SetTime(30.0f);
        // The step must work once only: adding the clock again would move 24 to 54.
        rxLight.PostLoadInitialise();
        EXPECT_FLOAT_EQ(rxLight.GetState().m_fFadeStart, xRow.bRestore ? 19.0f : 24.0f);
    }
}

// A light read from a record whose version the reader skips keeps the
// default parameters and follows the same rule as one read in full: not
// animated, so not freezable. Saved, restored and saved again, it gives the
// same bytes.
TEST_F(DynamicLightTest, ALightOfASkippedRecordVersionIsSavedAndRestoredToTheSameBytes)
{
    // One record to read, and whether the light that comes out of it is animated.
    struct Row
    {
        char const* szName;
        uint32_t uVersion;
        bool bAnimated;   // the light read from the version's record
    };
    Row const axRows[] = {
        { "version 0", 0u, false },
        { "version 18", 18u, false },
        { "the highest version", 0xFFFFFFFFu, false },
        { "the newest version, animated", Server::kuVersion, true },
        { "the newest version, not animated", Server::kuVersion, false },
    };
    auto fnSave = [](Server const& rxLight) {
        Tolva_Chunk_Memory_Stream xOut(2048u);
        rxLight.WriteToChunkStream(xOut);
        return Bytes(xOut);
    };
    unsigned int uGuid = 530;
    for (Row const& xRow : axRows)
    {
        SCOPED_TRACE(xRow.szName);
        std::vector<unsigned char> xRecord;
        if (xRow.uVersion == Server::kuVersion)
        {
            // The guid is raised before each use, so the source, the read light and the restored
            // light never share one.
            Server& rxSource = *static_cast<Server*>(Server::Create(++uGuid));
            Params xParams;
            // Flicker alone makes the light animated. For the other case the whole mask is
            // cleared, because the default flags may hold bits of it.
            xParams.m_uFlags = xRow.bAnimated ? xParams.m_uFlags | Params::kuFlagFlicker : xParams.m_uFlags & ~Params::kuFlagsAnimated;
            rxSource.SetParameters(xParams);
            ASSERT_EQ(xRow.bAnimated, rxSource.GetParameters().IsAnimated());
            xRecord = fnSave(rxSource);
        }
        else
        {
            Tolva_Chunk_Memory_Stream xOut(16u);
            xOut << xRow.uVersion;
            xRecord = Bytes(xOut);
        }
        Server& rxLight = *static_cast<Server*>(Server::Create(++uGuid));
        Tolva_Chunk_Memory_Stream xIn(static_cast<void const*>(xRecord.data()), static_cast<unsigned int>(xRecord.size()));
        ASSERT_TRUE(rxLight.ReadFromChunkStream(xIn));
        // The row's animated flag is also the expected answer here, for a light read in full and
        // for one whose version was skipped.
        EXPECT_EQ(xRow.bAnimated, rxLight.IsFreezable());

        std::vector<unsigned char> const xFirst = fnSave(rxLight);
        Server& rxRestored = *static_cast<Server*>(Server::Create(++uGuid));
        Tolva_Chunk_Memory_Stream xFirstIn(static_cast<void const*>(xFirst.data()), static_cast<unsigned int>(xFirst.size()));
        ASSERT_TRUE(rxRestored.ReadFromChunkStream(xFirstIn));
        EXPECT_EQ(xRow.bAnimated, rxRestored.IsFreezable());
        // The comparison starts from the first save and not from the record read: a skipped
        // version's record is a single word, while the light saves itself in full.
        EXPECT_EQ(xFirst, fnSave(rxRestored));
    }
}

TEST_F(DynamicLightTest, CreateDataBuildsTheClientAndAnOversizedBlockIsRefused)
{
    Server& rxServer = *static_cast<Server*>(Server::Create(520));
    Params xParams;
    xParams.m_uLightType = Params::LIGHT_TYPE_PROJECTOR;
    xParams.m_uFlags |= Params::kuFlagCorona;
    // The angle travels in a packed form, so it comes back close to 0.5 and not equal; the check
    // below allows 0.001.
    xParams.m_fConeAngle = 0.5f;
    xParams.m_uCoronaTextureHash = 0x1234u;
    rxServer.SetParameters(xParams);
    Tolva_Chunk_Memory_Stream xOut(2048u);
    rxServer.WriteToClientCreateStream(xOut);
    std::vector<unsigned char> xData = Bytes(xOut);
    uint32_t uBlock = 0;
    // The stream opens with the length of the packed block, copied out bytewise because the byte
    // buffer promises no alignment for a word.
    std::memcpy(&uBlock, xData.data(), 4);
    EXPECT_GT(uBlock, 0u);
    EXPECT_LE(uBlock, Params::kuPackedBlockSize);

    // The message names 521, the guid of the client to be made, which differs from the server
    // light's 520. The data is borrowed, so xData has to live on through the call.
    Tolva_Message xCreate = MessageOf(Client::kusMsgCreate, 521, xData.data(), static_cast<unsigned int>(xData.size()));
    Tolva_Entity* const pxEntity = Client::CreateFromCreateMessage(&xCreate);
    ASSERT_NE(pxEntity, nullptr);
    // The new light must also be findable by guid in the client list, not just returned.
    Client* const pxClient = Client::s_xList.FindEntity(521, true);
    ASSERT_NE(pxClient, nullptr);
    EXPECT_EQ(pxClient->GetParameters().m_uLightType, Params::LIGHT_TYPE_PROJECTOR);
    EXPECT_EQ(pxClient->GetParameters().m_uCoronaTextureHash, 0x1234u);
    EXPECT_NEAR(pxClient->GetParameters().m_fConeAngle, 0.5f, 1e-3f);
    EXPECT_GE(pxClient->GetCoronaIndex(), 0);

    // The last length is that of the whole data, which includes the length word itself, so it
    // claims 4 bytes more than are left to read.
    for (uint32_t uLength : {500u, Params::kuPackedBlockSize + 1, static_cast<uint32_t>(xData.size())})
    {
        std::vector<unsigned char> xBad = xData;
        // Only the length is overwritten; the rest stays valid, so the refusal can come from
        // nothing else.
        std::memcpy(xBad.data(), &uLength, 4);
        Tolva_Chunk_Memory_Stream xBadIn(static_cast<void const*>(xBad.data()), static_cast<unsigned int>(xBad.size()));
        Tolva_RecordReader xReader(xBadIn);
        Params xRead;
        EXPECT_FALSE(Params::ReadFromNetworkRecord(xRead, xReader)) << uLength;
        // The block in the data describes a projector, so a type still at omni shows that the
        // refused read changed nothing there.
        EXPECT_EQ(xRead.m_uLightType, Params::LIGHT_TYPE_OMNI);
    }
    // A message with another id makes no client and gives back null.
    Tolva_Message xOther = MessageOf(168, 522);
    EXPECT_EQ(Client::CreateFromCreateMessage(&xOther), nullptr);
}
} // namespace Tolva_DynamicLight_Test
