// The HUD gauges and the event displays (with the live handler's indicators).
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_NotificationPolicy_Notices.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ConsoleNeighbours.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDEventDisplays.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDGauges.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandler.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_HUDHandlerParts.h"
#include "Tests/Project/Tamber4/Game/Independent/HUD/ZT_HUD_GaugeFake.h"
#include "Project/Tamber4/Game/Independent/Actor/ZT_Actor_Tagging_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"

#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_MessageNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientActor_ReconNeighbours.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_ClientEntity_Actor.h"
#include "Project/Tamber4/Game/Independent/Entity/StaticMessages/ZT_StaticMessage_Payloads.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_InGame.h"
#include "Tests/Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObjectTestFixture.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Network/Tolva_Message.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZT_HUD_Gauges_Test
{
using Gauges = ZT_Actor_HUDGauges;
using Events = ZT_Actor_HUDEventDisplays;

std::wstring g_wszOutput;
void Capture(wchar_t const* wszText) { g_wszOutput += wszText; }

// The gauges and event displays keep much of their state in statics, so each test starts and ends
// with a reset of both classes; a flag left set by one test would otherwise decide a check in
// another. Tests put facts into m_xN, run one update step of m_xGauges, then read the result
// through static getters or through the lines the fake logged.
class HUDGauges : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Gauges::Test_Reset();
        Events::Test_Reset();
    }
    void TearDown() override
    {
        Gauges::Test_Reset();
        Events::Test_Reset();
    }
    ZT_HUD_GaugeFake m_xN;
    ZT_Actor_DamageIndicationSystem m_xDamage;
    // m_xGauges is built with a reference to m_xDamage. Members are constructed in the order they
    // are declared and destroyed in reverse, so the damage system has to stay declared above the
    // gauges.
    Gauges m_xGauges{60, m_xDamage};
};

// The result has three steps: 0 stays 0, values at or next to 1 pass through unchanged, and the
// rest becomes 0.5. So 0.3 gives 0.5, and so does -0.5, as a negative input is not clamped to 0.
// The comparison is exact, which shows that 0.9999999 is not rounded up to 1.
TEST_F(HUDGauges, CoarseZoomParametric)
{
    struct Case
    {
        float fIn, fOut;
    } const axCases[] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {0.3f, 0.5f}, {0.9999999f, 0.9999999f}, {-0.5f, 0.5f}};
    for (Case const& rxCase : axCases)
        EXPECT_EQ(Gauges::CoarseZoomParametric(rxCase.fIn), rxCase.fOut) << rxCase.fIn;
}

TEST_F(HUDGauges, ReticuleProbeAndFlags)
{
    using Hit = ZT_HUD_GaugeNeighbours::ProbeHit;
    m_xN.bHasReticule = true;
    ZT_HUD_GaugeNeighbours::ReticuleFacts& rxR = m_xN.xReticule;
    rxR.bHoldsItem = rxR.bAimsDownSights = rxR.bItemSupportsReticle = true;
    rxR.fHealth = 100.0f;
    // With this spread the vertical scale comes out at 1, which is checked after each case below.
    rxR.fSpread = 0.2211f;
    // A firearm range of -1 gives a probe of 1000 units, while 300 is used as it is. Only a
    // damageable actor counts as in range, and the authentic HUD suppresses even that. A protected
    // actor marks the shot as blocked instead, and static scenery sets neither flag.
    struct Case
    {
        float fRange;
        Hit eHit;
        bool bAuthentic, bInRange, bBlocked;
        float fLength;
    } const axCases[] = {{-1.0f, Hit::DamageableActor, false, true, false, 1000.0f},
                         {300.0f, Hit::ProtectedActor, false, false, true, 300.0f},
                         {300.0f, Hit::DamageableActor, true, false, false, 300.0f},
                         {-1.0f, Hit::StaticEnvironment, false, false, false, 1000.0f}};
    for (Case const& rxCase : axCases)
    {
        rxR.fFirearmRange = rxCase.fRange;
        rxR.bAuthenticHUD = rxCase.bAuthentic;
        m_xN.eProbeHit = rxCase.eHit;
        m_xGauges.UpdateAIMReticule();
        EXPECT_EQ(m_xN.fProbeLength, rxCase.fLength);
        EXPECT_EQ(Gauges::IsReticuleInRange(), rxCase.bInRange);
        EXPECT_EQ(ZT_Actor_HUDHandler::IsAimReticuleShotBlocked(), rxCase.bBlocked);
        EXPECT_TRUE(ZT_Actor_HUDHandler::IsShowingAimReticule());
        EXPECT_FLOAT_EQ(Gauges::GetReticuleScaleY(), 1.0f);
    }
    m_xGauges.UpdateCentralDot(); // aiming down sights: no dot
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsShowingCentralDot());
    Tolva_Camera::SetPhysicalScreenAspectRatio(0.0f); // no division by zero: the scale stays square
    m_xGauges.UpdateAIMReticule();
    EXPECT_EQ(Gauges::GetReticuleScaleX(), Gauges::GetReticuleScaleY());
    // The aspect ratio is static camera state, so a usable 4:3 goes back in here; the zero from
    // the step above would otherwise carry over into later tests.
    Tolva_Camera::SetPhysicalScreenAspectRatio(1.3333334f);
    rxR.bAimsDownSights = false; // neither aiming nor incapacitated: hidden
    m_xGauges.UpdateAIMReticule();
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsShowingAimReticule());
    m_xGauges.UpdateCentralDot();
    EXPECT_TRUE(ZT_Actor_HUDHandler::IsShowingCentralDot());
    // The facts are the same as in the step before, where the dot was shown, so the disable flag
    // alone accounts for its disappearance.
    Gauges::SetDisableCentralDot(true);
    m_xGauges.UpdateCentralDot();
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsShowingCentralDot());
}

// A widget that keeps the times it was updated with.
struct UpdateCounter : Tolva_GUIMenu_Root
{
    std::vector<float> afUpdates;
    // Stores the step instead of animating, so a test can check both how many updates arrived and
    // how long each one was.
    void Update(float fDeltaTime) override { afUpdates.push_back(fDeltaTime); }
};

TEST_F(HUDGauges, TheReticuleWidgetAnimatesEveryFrameShownOrNot)
{
    m_xGauges.UpdateAIMReticule(); // no widget yet: nothing to update
    UpdateCounter xReticule;
    // The front end is handed the address of a local widget. The reset at the end of the test
    // therefore has to run while xReticule still exists.
    ZT_FrontEnd_InGame::SetGUIMenuWidget(static_cast<STORED_WIDGETS>(41), static_cast<GUIMENU_ID>(1), &xReticule);
    m_xN.fStep = 0.25f;
    m_xGauges.UpdateAIMReticule(); // no reticule facts: hidden, still animated
    m_xN.bHasReticule = true;
    m_xN.xReticule.bHoldsItem = m_xN.xReticule.bAimsDownSights = m_xN.xReticule.bItemSupportsReticle = true;
    m_xN.xReticule.fHealth = 100.0f;
    m_xGauges.UpdateAIMReticule();
    EXPECT_TRUE(ZT_Actor_HUDHandler::IsShowingAimReticule());
    // Three calls were made but only two updates are stored: the first call came before the widget
    // was registered. The hidden frame and the shown frame each passed on the full 0.25 s step.
    EXPECT_EQ(xReticule.afUpdates, (std::vector<float>{0.25f, 0.25f}));
    ZT_FrontEnd_InGame::Test_Reset();
}

TEST_F(HUDGauges, LowHealthScreenEffect)
{
    m_xN.AddBlueprint(0x94FD5E8Fu);
    std::string const sHealth = "bpfsfx " + std::to_string(0xE0FE9758u) + " ";
    // The strength grows as health drops below the threshold, from the minimum 0.2 to the maximum
    // 1. For 30 of 100 with a threshold of 0.5 it is 0.2 + 0.8 x (0.5 - 0.3) / 0.5 = 0.52. At 60
    // of 100 health is above the threshold, so the effect is reset rather than set to a strength
    // of 0.
    struct Case
    {
        float fThreshold, fHealth;
        std::string sExpected;
    } const axCases[] = {{0.5f, 30.0f, sHealth + "0.520000"},
                         {0.5f, 60.0f, "bpreset " + std::to_string(0xE0FE9758u)},
                         {0.0f, 0.0f, sHealth + "1.000000"}}; // a threshold of 0: no division by zero
    for (Case const& rxCase : axCases)
    {
        // The log is emptied for each case because the check reads entry 0, which has to be the
        // blueprint effect's line from this very call.
        m_xN.axLog.clear();
        m_xGauges.UpdateFSFX(rxCase.fThreshold, 0.2f, 1.0f, rxCase.fHealth, 100.0f);
        // An assertion that stops the test, since entry 0 and the last entry are read next and an
        // empty log would make both reads invalid.
        ASSERT_GE(m_xN.axLog.size(), 2u);
        EXPECT_EQ(m_xN.axLog[0], rxCase.sExpected) << rxCase.fHealth;
    }
    // The standard camera's effect: 1 with the HUD shown.
    EXPECT_EQ(m_xN.axLog.back(), "fsfx 0 1.000000 0.000000");
}

// The rate of change is stored as a fraction in which 0.5 means steady, 0 the fastest fall and 1
// the fastest rise. The change per second is clamped to -1..1 and then mapped to 0..1, so 80 to 70
// within 0.1 s is -100 per second, clamps to -1 and reads 0.
TEST_F(HUDGauges, HeartRateScaleAndRateOfChange)
{
    m_xN.fStep = 0.1f;
    m_xN.xHeart.fRate = 80.0f;
    m_xGauges.UpdateHeartRate(false, 100.0f);
    m_xN.xHeart.fRate = 70.0f; // a fall reads below 0.5, not as a huge rise
    m_xGauges.UpdateHeartRate(false, 100.0f);
    EXPECT_LT(Gauges::GetBPMRateOfChange(), 0.5f);
    EXPECT_FLOAT_EQ(Gauges::GetBPMRateOfChange(), 0.0f); // -10 in 0.1 s clamps to -1
    float const fAfterFall = Gauges::GetBPMRateOfChange();
    m_xGauges.UpdateHeartRate(false, 100.0f); // stays at 70: keeps the value
    EXPECT_EQ(Gauges::GetBPMRateOfChange(), fAfterFall);
    m_xN.xHeart.fRate = 60.0f;
    // A step of 0 would turn the change from 70 to 60 into a division by zero, so this frame
    // leaves the reading alone.
    m_xN.fStep = 0.0f; // paused: a change keeps the last reading
    m_xGauges.UpdateHeartRate(false, 100.0f);
    EXPECT_EQ(Gauges::GetBPMRateOfChange(), fAfterFall);
    // An unchanged rate does not by itself bring the reading back to the middle. At 70 with a step
    // of 0.1 s the 0 was kept, while here, with a step of 0, the reading becomes 0.5.
    m_xGauges.UpdateHeartRate(false, 100.0f); // stays at 60: exactly 0.5
    EXPECT_EQ(Gauges::GetBPMRateOfChange(), 0.5f);

    // The scale is (rate - 50) / (maximum - 50), clamped to 0..1: 115 of 180 gives 65 / 130 = 0.5,
    // and 40 and 200 land on the two ends. With a maximum of 50 the divisor would be 0, so the
    // result is 1 for a rate above 50 and 0 for a rate of 50.
    struct Case
    {
        float fRate, fMaximum, fScale;
    } const axCases[] = {{50.0f, 180.0f, 0.0f}, {40.0f, 180.0f, 0.0f}, {180.0f, 180.0f, 1.0f}, {115.0f, 180.0f, 0.5f},
                         {200.0f, 180.0f, 1.0f}, {60.0f, 50.0f, 1.0f},  {50.0f, 50.0f, 0.0f}};
    for (Case const& rxCase : axCases)
    {
        m_xN.xHeart.fRate = rxCase.fRate;
        m_xN.xHeart.fMaximumRate = rxCase.fMaximum;
        m_xGauges.UpdateHeartRate(false, 100.0f);
        EXPECT_FLOAT_EQ(Gauges::GetHeartRateScale(), rxCase.fScale) << rxCase.fRate << " of " << rxCase.fMaximum;
    }
    // The pulse blinks at 1.5 Hz only while aiming through the scope.
    m_xN.xHeart.bPulse = true;
    // 4.71 radians is about three quarters of a turn, where the sine is close to -1. The blink is
    // thus in the middle of its off half, and small rounding errors cannot flip the result.
    m_xN.fClock = 0.5f; // sin(0.5 x 9.42) < 0
    m_xGauges.UpdateHeartRate(false, 100.0f);
    EXPECT_TRUE(Gauges::IsHeartBeatOn());
    m_xGauges.UpdateHeartRate(true, 100.0f);
    EXPECT_FALSE(Gauges::IsHeartBeatOn());
}

// The actor's analytics read the HUD's empty-lung flag as the heart-rate
// gauge last took it.
TEST_F(HUDGauges, TheActorsAnalyticsReadTheEmptyLungFlag)
{
    // Running true first and false second shows that the flag follows each heart-rate update and
    // does not stay latched once set.
    for (bool const bActive : {true, false})
    {
        m_xN.xHeart.bEmptyLungActive = bActive;
        m_xGauges.UpdateHeartRate(false, 100.0f);
        EXPECT_EQ(ZT_ClientActor_ReconNeighbours::Get().IsEmptyLungActive(), bActive);
    }
}

// The bar moves 2 units per second, so 0.2 for each 0.1 s frame. A rise is capped at the target:
// 0.2, 0.4, then 0.5. A fall is not capped: from 0.5 towards 0.45 it takes the whole step and
// lands on 0.3, and the next rise of 0.2 is cut off at 0.45.
TEST_F(HUDGauges, HearingBarRisesToTheValueAndFallsPastIt)
{
    m_xN.fStep = 0.1f;
    m_xN.fHearing = 0.5f;
    m_xGauges.UpdateHearingBar(false, false);
    EXPECT_FLOAT_EQ(Gauges::GetHearingAwarenessParametric(), 0.2f);
    m_xGauges.UpdateHearingBar(false, false);
    m_xGauges.UpdateHearingBar(false, false);
    EXPECT_FLOAT_EQ(Gauges::GetHearingAwarenessParametric(), 0.5f); // stops at the value
    m_xN.fHearing = 0.45f;
    m_xGauges.UpdateHearingBar(false, false);
    EXPECT_FLOAT_EQ(Gauges::GetHearingAwarenessParametric(), 0.3f); // falls past it
    m_xGauges.UpdateHearingBar(false, false);
    EXPECT_FLOAT_EQ(Gauges::GetHearingAwarenessParametric(), 0.45f); // and rises back
    // With both arguments true the bar jumps to full in one frame, without the usual 0.2 step, and
    // the distance fade goes to 0.
    m_xGauges.UpdateHearingBar(true, true);
    EXPECT_EQ(Gauges::GetHearingAwarenessParametric(), 1.0f);
    EXPECT_EQ(Gauges::GetDistanceToRelocateFadeParametric(), 0.0f);
}

TEST_F(HUDGauges, AmmunitionWarningsDebounce)
{
    m_xN.bHasWeapon = true;
    // At 0.2 s a frame the half-second delay for the empty warning passes on the third update:
    // 0.2, 0.4, 0.6. This is why the loops below run three times.
    m_xN.fStep = 0.2f;
    ZT_HUD_GaugeNeighbours::WeaponFacts& rxW = m_xN.xWeapon;
    rxW.bHasAmmoType = true;
    rxW.fAdjustedMaximum = 100.0f;
    rxW.fLowAmmoPercent = 20.0f;
    // Empty: no low warning; out of ammunition after 0.5 s.
    for (int i = 0; i < 3; ++i)
        m_xGauges.UpdateWeaponReadouts();
    EXPECT_FALSE(m_xGauges.IsLowAmmoWarningShown());
    EXPECT_TRUE(m_xGauges.IsOutOfAmmoWarningShown());
    // The warning is queued on the frame it first appears and not again while it stays up, so
    // exactly one line may be in the log.
    EXPECT_EQ(std::count(m_xN.axLog.begin(), m_xN.axLog.end(), "queue " + std::to_string(0xFC255BE6u) + " 1"), 1);
    // Picking up ammunition removes it in that frame.
    rxW.uStore = 10;
    // Emptying the log makes the removal the first line, which proves that it is sent by the very
    // next update and not after another delay.
    m_xN.axLog.clear();
    m_xGauges.UpdateWeaponReadouts();
    EXPECT_FALSE(m_xGauges.IsOutOfAmmoWarningShown());
    EXPECT_EQ(m_xN.axLog.front(), "remove " + std::to_string(0xFC255BE6u));
    for (int i = 0; i < 3; ++i)
        m_xGauges.UpdateWeaponReadouts();
    EXPECT_TRUE(m_xGauges.IsLowAmmoWarningShown()); // 10 of 100 <= 20%
    // An ammunition type with no maximum has no percentage: never low.
    Gauges xOther(61, m_xDamage);
    rxW.fAdjustedMaximum = 0.0f;
    // Four frames are as many as the low warning was given above before it was checked as shown,
    // so its absence here comes from the missing maximum and not from the delay.
    for (int i = 0; i < 4; ++i)
        xOther.UpdateWeaponReadouts();
    EXPECT_FALSE(xOther.IsLowAmmoWarningShown());
}

TEST_F(HUDGauges, WeaponReadoutsOfTheItemInHandAndTheLastUsedWeapon)
{
    // This refers to the shared static readouts, so each check below sees the values of the latest
    // update without fetching them again.
    Gauges::WeaponReadouts const& rxR = Gauges::GetWeaponReadouts();
    // Setting the flag first makes the check meaningful: without a weapon the update has to clear
    // it actively, not just leave it at false.
    ZT_Actor_HUDHandler::SetPlayerReloading(true);
    m_xGauges.UpdateWeaponReadouts(); // no weapon: not reloading, nothing else read
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsPlayerReloading());
    EXPECT_TRUE(rxR.bHasValidItem);

    m_xN.bHasWeapon = true;
    ZT_HUD_GaugeNeighbours::WeaponFacts& rxW = m_xN.xWeapon;
    rxW.uClip = 4;
    rxW.uStore = 20;
    rxW.uMaxClip = 5;
    rxW.uWeaponType = 0xEF8A1EC6u; // a drilling: its ammunition counts as the default
    rxW.bReloadsIntoChamber = true;
    // Hand state 7 together with bReloadsIntoChamber reads as loading a round into the chamber.
    // Further down the state changes to 3 while bReloadsIntoChamber stays true, and the readout
    // goes false, so both are needed.
    rxW.uHandState = 7;
    rxW.iScopeIndex = 2;
    rxW.bReloading = true;
    rxW.bUnlimitedClip = true;
    m_xGauges.UpdateWeaponReadouts();
    EXPECT_EQ(rxR.uMaxAmmoInClip, 5u);
    EXPECT_TRUE(rxR.bUsingDrilling && rxR.bUsingDefaultAmmoType && rxR.bLoadingRoundIntoChamber);
    EXPECT_EQ(rxR.iCurScopeHUDIndex, 2);
    EXPECT_TRUE(ZT_Actor_HUDHandler::IsPlayerReloading());
    // The clip and the store have separate unlimited flags; setting one leaves the other alone.
    EXPECT_TRUE(rxR.bUnlimitedWeaponClipAmmo);
    EXPECT_FALSE(rxR.bUnlimitedWeaponStoreAmmo);
    rxW.uWeaponType = 0x1234u;
    rxW.uHandState = 3;    // not chambering
    rxW.bStateFlag18 = true; // the actor's flag 18 hides the reload
    m_xGauges.UpdateWeaponReadouts();
    EXPECT_FALSE(rxR.bUsingDrilling || rxR.bUsingDefaultAmmoType || rxR.bLoadingRoundIntoChamber);
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsPlayerReloading());

    // A last used weapon: its ammunition shows, the rest of the hand's does not.
    rxW.bInHand = false;
    // Flag 18 is cleared while bReloading is still true. If the update still read the hand's
    // state, the reload would now show, so the false at the end can only come from the weapon not
    // being in hand.
    rxW.bStateFlag18 = false;
    rxW.uClip = 1;
    // The scope index differs from the earlier 2 so that a wrongly refreshed readout would be
    // visible; the readout has to keep the 2.
    rxW.iScopeIndex = 5;
    m_xGauges.UpdateWeaponReadouts();
    EXPECT_EQ(Gauges::GetRemainingAmmoInClip(), 1u);
    EXPECT_EQ(rxR.iCurScopeHUDIndex, 2);
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsPlayerReloading());
}

TEST_F(HUDGauges, TheRifleScopeShowsItsAmmunitionOnAShotOrALowClip)
{
    Gauges::WeaponReadouts const& rxR = Gauges::GetWeaponReadouts();
    m_xN.bHasWeapon = true;
    ZT_HUD_GaugeNeighbours::WeaponFacts& rxW = m_xN.xWeapon;
    rxW.uItemCategory = 2;
    rxW.uClip = 5;
    rxW.uStore = 0;
    rxW.bAimsThroughScope = true;
    rxW.uScopeRangeAdjustment = 300;
    // The handler's flag holds whether the last frame was a scoped firing frame, and a shot is
    // detected as the change from false to true. It has to start false, or the first case would
    // not count as a new shot.
    ZT_Actor_HUDHandler::SetRifleScopedFiring(false);
    // The cases form one sequence and cannot be reordered. The second still fires, so there is no
    // new shot. The third stops firing, which arms the detection again, and a clip of 2 brings up
    // the low display without a shot. The fourth fires once more and counts as a second shot.
    struct Case
    {
        bool bFiring;
        unsigned int uClip;
        bool bShot;
        char const* szScope;
    } const axCases[] = {{true, 5, true, "scope ammo"}, // the first scoped frame of a shot
                         {true, 5, false, nullptr},     // still firing: no new shot
                         {false, 2, false, "scope ammo low"},
                         {true, 4, true, "scope ammo"}};
    for (Case const& rxCase : axCases)
    {
        rxW.bFiring = rxCase.bFiring;
        rxW.uClip = rxCase.uClip;
        m_xN.axLog.clear();
        m_xGauges.UpdateWeaponReadouts();
        EXPECT_EQ(rxR.bRifleShotFired, rxCase.bShot) << rxCase.uClip;
        bool const bShown = std::find(m_xN.axLog.begin(), m_xN.axLog.end(), rxCase.szScope ? rxCase.szScope : "") != m_xN.axLog.end();
        EXPECT_EQ(bShown, rxCase.szScope != nullptr) << rxCase.uClip;
        // The flag is updated in the same frame it is compared in, so the next case sees this
        // case's firing state as its previous one.
        EXPECT_EQ(ZT_Actor_HUDHandler::IsRifleScopedFiring(), rxCase.bFiring);
    }
    EXPECT_EQ(rxR.uCurrentRangeAdjustment, 300u);
    EXPECT_TRUE(rxR.bLowAmmo); // the store is empty
    // The firing flag is static in the handler, so it is put back before the next test looks for a
    // change from false to true.
    ZT_Actor_HUDHandler::SetRifleScopedFiring(false);
}

TEST_F(HUDGauges, OffHandItemsPromptAndTheEquipmentNamesItsType)
{
    Gauges::WeaponReadouts const& rxR = Gauges::GetWeaponReadouts();
    m_xN.bHasWeapon = true;
    ZT_HUD_GaugeNeighbours::WeaponFacts& rxW = m_xN.xWeapon;
    rxW.uStore = 10;
    rxW.bHasOffhand = true;
    rxW.uOffhandItems = 2;
    rxW.uOffhandAmmo = 7;
    // Picks the prompt lines out of the log, cuts off the 7 characters of "prompt " and returns
    // the rest in the order logged. It also empties the log, so a second call without an update in
    // between returns nothing.
    auto Prompts = [&] {
        std::vector<std::string> axOut;
        for (std::string const& rxLine : m_xN.axLog)
            if (rxLine.rfind("prompt ", 0) == 0)
                axOut.push_back(rxLine.substr(7));
        m_xN.axLog.clear();
        return axOut;
    };
    // One situation wins per frame. An item held for a throw shows only 32, and a placement that
    // can be cancelled shows only 52, even with a tripmine in hand. A tripmine shows 32 and 53,
    // and 54 joins them only when there are 2 items. With none of these there is no prompt.
    struct Case
    {
        bool bHeld, bPlacement, bTripmine;
        unsigned int uItems;
        std::vector<std::string> axPrompts;
    } const axCases[] = {{true, false, false, 2, {"32"}},
                         {false, true, true, 2, {"52"}}, // a placement to cancel comes before the tripmine
                         {false, false, true, 2, {"32", "53", "54"}},
                         {false, false, true, 1, {"32", "53"}},
                         {false, false, false, 1, {}}};
    for (Case const& rxCase : axCases)
    {
        rxW.bHeldForThrow = rxCase.bHeld;
        rxW.bPlacementCancellable = rxCase.bPlacement;
        rxW.bHoldingTripmine = rxCase.bTripmine;
        rxW.uOffhandItems = rxCase.uItems;
        m_xN.axLog.clear();
        m_xGauges.UpdateWeaponReadouts();
        EXPECT_EQ(Prompts(), rxCase.axPrompts) << rxCase.bHeld << rxCase.bPlacement << rxCase.bTripmine << rxCase.uItems;
        // The cancel readout follows the item held for a throw; a placement that can be cancelled
        // does not set it, although it has a prompt of its own.
        EXPECT_EQ(rxR.bOffhandItemUseCanBeCancelled, rxCase.bHeld);
        EXPECT_EQ(rxR.uRemainingItems, rxCase.uItems);
    }
    rxW.bOffhandIsWeapon = true; // an off-hand weapon counts its ammunition
    // After the last case nothing is held for a throw, so the cancel readout checked below is true
    // because of the flare gun.
    rxW.bHoldingFlareGun = true;
    rxW.bHasCurrentType = rxW.bCurrentTypeUnlimited = true;
    rxW.wszCurrentTypeName = L"Flare gun";
    rxW.uSlot1Type = 0x5534E643u;
    m_xGauges.UpdateWeaponReadouts();
    // The count switches from uOffhandItems, which is 1 after the last case, to uOffhandAmmo,
    // which is 7.
    EXPECT_EQ(rxR.uRemainingItems, 7u);
    EXPECT_TRUE(rxR.bOffhandItemUseCanBeCancelled && rxR.bHasValidItem && rxR.bUnlimitedEquipmentAmmo && rxR.bHasDrilling);
    EXPECT_STREQ(rxR.wszItemName, L"Flare gun");
    // Without an off-hand item and a current type, the count, the valid flag, the unlimited flag
    // and the name all have to fall back. A name left behind would be a stale pointer for the
    // display to read.
    rxW.bHasOffhand = rxW.bHasCurrentType = false;
    m_xGauges.UpdateWeaponReadouts();
    EXPECT_EQ(rxR.uRemainingItems, 0u);
    EXPECT_FALSE(rxR.bHasValidItem || rxR.bUnlimitedEquipmentAmmo);
    EXPECT_EQ(rxR.wszItemName, nullptr);
}

TEST_F(HUDGauges, PickupComparison)
{
    m_xN.fStep = 0.2f;
    // The first number is the item the player has and the second is the one offered on the ground;
    // the panel line logged further down lists them in the same order.
    m_xGauges.UpdatePickupComparisonData(5, 6);
    m_xGauges.UpdatePickupComparison(false); // 0.2 > 0.1: state 2
    EXPECT_EQ(m_xGauges.GetPickupComparisonState(), 2u);
    // Six more frames add 1.2 s, by which time the comparison is on the panel and the second item
    // of the pair is the displayed one.
    for (int i = 0; i < 6; ++i)
        m_xGauges.UpdatePickupComparison(false);
    EXPECT_EQ(m_xGauges.GetPickupComparisonDisplayedItem(), 6u);
    EXPECT_TRUE(Gauges::IsWeaponComparisonPanelDisplayed());
    EXPECT_EQ(m_xN.axLog.back(), "compare 5 6");
    // A different pair restarts the sequence at state 1, so the delays run again for the new item.
    m_xGauges.UpdatePickupComparisonData(6, 7);
    EXPECT_EQ(m_xGauges.GetPickupComparisonState(), 1u);
    m_xGauges.UpdatePickupComparisonData(7, 6); // picking up the displayed item cancels
    EXPECT_EQ(m_xGauges.GetPickupComparisonState(), 0u);
    // A timer of -1 goes with state 0 and means that no comparison is running.
    EXPECT_EQ(m_xGauges.GetPickupComparisonTimer(), -1.0f);
    // The prompt gone: the panel closes after the initial delay.
    m_xN.bPickupPrompt = false;
    // One frame of 0.2 s is longer than the 0.1 s initial delay, so a single update is enough to
    // close the panel.
    m_xGauges.UpdatePickupComparison(false);
    EXPECT_FALSE(Gauges::IsWeaponComparisonPanelDisplayed());
}

TEST_F(HUDGauges, NearMissOnlyAtFullHealth)
{
    EXPECT_TRUE(Gauges::ShouldShowNearMiss(1.0f, false));
    EXPECT_FALSE(Gauges::ShouldShowNearMiss(0.9f, false));
    EXPECT_FALSE(Gauges::ShouldShowNearMiss(1.0f, true));
    // A live hit indicator suppresses the near miss even at full health, so the same arguments
    // that gave true above now give false.
    m_xGauges.AddScopeHitIndicator(5, 0.15f);
    EXPECT_FALSE(Gauges::ShouldShowNearMiss(1.0f, false));
    m_xN.fStep = 0.1f;
    m_xGauges.UpdateHitIndicator();
    // Two frames of 0.1 s use up the 0.15 s, yet the indicator still counts as active after the
    // second one. It takes one more update to remove it.
    m_xGauges.UpdateHitIndicator();
    EXPECT_TRUE(Gauges::IsHitScopeIndicatorActive());
    m_xGauges.UpdateHitIndicator(); // its time ran out: removed
    EXPECT_FALSE(Gauges::IsHitScopeIndicatorActive());
}

TEST_F(HUDGauges, AIAwarenessWalkStopsAtAnAttacker)
{
    using AI = ZT_HUD_GaugeNeighbours::AIActorFacts;
    AI xHiding, xInvestigating, xAttacking, xPassive;
    xHiding.bHiding = true;
    xInvestigating.bInvestigating = true;
    xAttacking.bAttacking = true;
    m_xGauges.UpdateAIAwarenessFlags();
    EXPECT_TRUE(Gauges::IsAIDead()); // nobody considered
    // The order matters. The walk passes the hiding and the investigating actor and ends at the
    // attacker, so xPassive is never reached and cannot set the passive flag.
    m_xN.axAI = {xHiding, xInvestigating, xAttacking, xPassive};
    m_xGauges.UpdateAIAwarenessFlags();
    EXPECT_TRUE(Events::IsAIAlert());
    EXPECT_TRUE(Events::IsAIAttacking());
    EXPECT_TRUE(Gauges::IsAIRoused());
    EXPECT_FALSE(Gauges::IsAIPassive()); // the passive one came after the attacker
    EXPECT_FALSE(Gauges::IsAIDead());
    m_xGauges.UpdateAIAwarenessFlags(); // still alert: no second statistic or sting
    // The log is not emptied in this test, so the count covers all the updates. The statistic and
    // the sound belong to the moment the alert begins, not to each frame it lasts.
    EXPECT_EQ(std::count(m_xN.axLog.begin(), m_xN.axLog.end(), "statistic 81"), 1);
    EXPECT_EQ(std::count(m_xN.axLog.begin(), m_xN.axLog.end(), "sound " + std::to_string(0xE5F23774u)), 1);
}

// By default the walk visits the living, active AI client actors, in
// combat as their client update says; players, the dead and the inactive
// are passed over, and a visitor's false ends the walk.
class HUDLiveAI : public Tolva_PhysicalObjectTestFixture::LocalServerWithPhysics
{
protected:
    void TearDown() override
    {
        // The actors were created with the server and physics running, so they are destroyed
        // before the base class takes those down. Left to the member's own destruction they would
        // go only after TearDown had finished.
        m_apxActors.clear();
        LocalServerWithPhysics::TearDown();
    }
    // The fixture owns the actor and the caller gets a reference. It stays valid when the vector
    // grows, because only the pointers move and not the actors themselves.
    ZT_ClientEntity_Actor& Make(unsigned int uGuid, bool bAI, float fHealth, bool bActive, bool bInCombat)
    {
        m_apxActors.emplace_back(new ZT_ClientEntity_Actor(ZT_ClientEntity_Actor::kusClassID, uGuid));
        ZT_ClientEntity_Actor& rxActor = *m_apxActors.back();
        if (bAI)
            rxActor.MakeAI(999);
        rxActor.InitialiseHealth(fHealth);
        rxActor.SetEntityActive(bActive);
        rxActor.SetInteractionFlags(bInCombat ? ZT_ClientEntity_Actor::kuInteractInCombat : 0u);
        return rxActor;
    }
    std::vector<std::unique_ptr<ZT_ClientEntity_Actor>> m_apxActors;
};

TEST_F(HUDLiveAI, TheWalkVisitsTheLivingActiveAIActors)
{
    // The walk takes a plain callback with an untyped context pointer, so results and the stop
    // count travel in this struct. The default of 100 is more than the number of actors made here,
    // so such a walk is never cut short.
    struct Walk
    {
        std::vector<bool> abInCombat;
        unsigned int uStopAfter = 100;
    };
    auto Visit = [](void* pContext, ZT_HUD_GaugeNeighbours::AIActorFacts const& rxFacts) {
        Walk& rxWalk = *static_cast<Walk*>(pContext);
        // The default walk reports only combat; the attacking, investigating and hiding facts stay
        // false for the actors visited.
        EXPECT_FALSE(rxFacts.bAttacking || rxFacts.bInvestigating || rxFacts.bHiding);
        rxWalk.abInCombat.push_back(rxFacts.bInCombat);
        // Returns true to continue. With uStopAfter at 1 the first visit makes the size 1, and 1 <
        // 1 is false, so the walk ends there.
        return rxWalk.abInCombat.size() < rxWalk.uStopAfter;
    };
    // This fixture installs no gauge fake, so Get() returns the default neighbours that read the
    // real actors.
    ZT_HUD_GaugeNeighbours& rxN = ZT_HUD_GaugeNeighbours::Get();
    Walk xNone;
    rxN.ForEachLiveAIActor(Visit, &xNone);
    EXPECT_TRUE(xNone.abInCombat.empty());
    Make(7101, true, 100.0f, true, false);
    Make(7102, true, 0.0f, true, true);     // dead
    Make(7103, false, 100.0f, true, true);  // a player
    Make(7104, true, 100.0f, false, true);  // inactive
    Make(7105, true, 50.0f, true, true);
    Walk xAll;
    rxN.ForEachLiveAIActor(Visit, &xAll);
    // Actors 7101 and 7105 pass the filter, in the order they were made: the first is out of
    // combat and the second is in it.
    EXPECT_EQ(xAll.abInCombat, (std::vector<bool>{false, true}));
    Walk xFirst;
    xFirst.uStopAfter = 1;
    rxN.ForEachLiveAIActor(Visit, &xFirst);
    EXPECT_EQ(xFirst.abInCombat.size(), 1u);

    // The gauges: an AI in combat is an alert, and someone is alive.
    ZT_Actor_HUDGauges::Test_Reset();
    // This fixture does not derive from HUDGauges, so the test clears the static flags itself,
    // before the gauges run and again at the end.
    ZT_Actor_HUDEventDisplays::Test_Reset();
    ZT_Actor_DamageIndicationSystem xDamage;
    ZT_Actor_HUDGauges xGauges{60, xDamage};
    xGauges.UpdateAIAwarenessFlags();
    EXPECT_FALSE(ZT_Actor_HUDGauges::IsAIDead());
    // The alert comes from 7105, which is in combat. Nobody attacks, so the walk runs to its end
    // and the passive flag is set as well.
    EXPECT_TRUE(ZT_Actor_HUDEventDisplays::IsAIAlert());
    EXPECT_TRUE(ZT_Actor_HUDGauges::IsAIPassive());
    ZT_Actor_HUDGauges::Test_Reset();
    ZT_Actor_HUDEventDisplays::Test_Reset();
}

TEST_F(HUDGauges, ArtilleryWarningAtTwentyMetres)
{
    using Flare = ZT_HUD_GaugeNeighbours::FlareFacts;
    // The limit excludes 20 itself: 19.9 queues the warning, while exactly 20 leads to a removal.
    // A flare attached to the player queues a different warning, here even at 30 metres.
    struct Case
    {
        float fDistance;
        bool bAttached, bToPlayer;
        char const* szExpected;
    } const axCases[] = {{19.9f, false, false, "queue 367021583 0"},
                         {20.0f, false, false, "remove 2839324470"},
                         {30.0f, true, true, "queue 2839324470 0"}};
    for (Case const& rxCase : axCases)
    {
        Flare xFlare;
        // The facts carry the squared distance, so 19.9 is passed as 396.01 and compared against
        // 400.
        xFlare.fDistanceSqd = rxCase.fDistance * rxCase.fDistance;
        xFlare.bAttached = rxCase.bAttached;
        xFlare.bAttachedToPlayer = rxCase.bToPlayer;
        m_xN.axFlares = {xFlare};
        m_xN.axLog.clear();
        m_xGauges.UpdateArtilleryStrikeWarning();
        ASSERT_FALSE(m_xN.axLog.empty());
        EXPECT_EQ(m_xN.axLog.back(), rxCase.szExpected) << rxCase.fDistance;
    }
}

// ---- event displays ----------------------------------------------------------

struct FakeHUD : ZT_Actor_HUDHandler_Neighbours
{
    // Creating the fake installs it and destroying it passes null, so only one may exist at a time
    // and it has to outlive the code that uses it.
    FakeHUD() { Set(this); }
    ~FakeHUD() override { Set(nullptr); }
    Tolva_Blueprint const* FindBlueprint(unsigned int, unsigned int) override { return nullptr; }
    ActorFacts GetActorFacts(ZT_ClientEntity_Actor const&) override
    {
        ActorFacts xFacts;
        xFacts.fHealth = xFacts.fMaximumHealth = 100.0f;
        return xFacts;
    }
    unsigned int GetFrameNumber() override { return 20; }
};

// Stands in for the game around the event displays. The public fields are the answers a test can
// change between calls, while the play and queue methods append to vectors or count, so a test can
// check what was sent and how often.
struct FakeEvents : ZT_HUD_EventNeighbours
{
    bool bSurvival = true;
    unsigned int uLocal = 70;
    int iWave = 0;
    std::vector<unsigned int> auSounds;
    FakeEvents() { Set(this); }
    ~FakeEvents() override { Set(nullptr); }
    bool IsSurvival() override { return bSurvival; }
    unsigned int GetLocalPlayerGuid() override { return uLocal; }
    int GetWaveNumber() override { return iWave; }
    void PlaySound(unsigned int uEvent) override { auSounds.push_back(uEvent); }
    bool bMyInfo = false, bFlagMode = true, bCarrying = false;
    std::vector<unsigned int> auNotifications;
    // The team is written even when the answer is false, so a caller that ignores the return value
    // would act on team 1. HUD code under test has to check the result.
    bool GetLocalTeam(unsigned int& ruTeam) override
    {
        ruTeam = 1;
        return bMyInfo;
    }
    // Flags are always team 1, the same as the local team, while GetPlayerTeam answers 2. Each
    // flag event in these tests is therefore an opposing player handling the local team's flag.
    bool GetFlag(unsigned int, FlagFacts& rxFlag) override
    {
        rxFlag.uTeam = 1;
        return true;
    }
    bool IsFlagBasedMode() override { return bFlagMode; }
    bool GetPlayerTeam(unsigned int, unsigned int& ruTeam, bool& rbActor, bool& rbCarrying) override
    {
        ruTeam = 2;
        rbActor = true;
        rbCarrying = bCarrying;
        return true;
    }
    void QueueAMPNotification(unsigned int uBlueprint, unsigned int, float) override { auNotifications.push_back(uBlueprint); }
    bool IsSinglePlayer() override { return false; }
    std::vector<PartnerFacts> axPartners;
    // Copies no more than uMax entries and returns the number written, so the caller's array
    // cannot be overrun however many partners a test adds.
    unsigned int GetPartners(PartnerFacts* pxOut, unsigned int uMax) override
    {
        unsigned int u = 0;
        for (; u < axPartners.size() && u < uMax; ++u)
            pxOut[u] = axPartners[u];
        return u;
    }
    LocalFacts xLocal;
    bool GetLocalFacts(unsigned int, LocalFacts& rxFacts) override
    {
        rxFacts = xLocal;
        return true;
    }
    std::map<unsigned int, std::wstring> xStrings;
    // A hash that is not in the map gives null, which is how tests produce a missing translation.
    // Otherwise the pointer leads into the map's own string and is valid only until that entry is
    // changed or erased.
    wchar_t const* GetMenuString(unsigned int uHash) override
    {
        auto const it = xStrings.find(uHash);
        return it == xStrings.end() ? nullptr : it->second.c_str();
    }
    std::vector<std::wstring> axTexts;
    // Joins title and both texts with bars so that one comparison covers all three. None of the
    // pointers may be null here, as they are turned into strings directly.
    void QueueAMPTextNotification(unsigned int, wchar_t const* wszTitle, wchar_t const* wszText1, wchar_t const* wszText2) override
    {
        axTexts.push_back(std::wstring(wszTitle) + L"|" + wszText1 + L"|" + wszText2);
    }
    bool GetPlayerName(unsigned int, wchar_t* wszName, unsigned int uCapacity) override
    {
        std::wcsncpy(wszName, L"Ana", uCapacity);
        return true;
    }
    int iLoops = 0;
    // Handles count up from 1, so the number of loops started can be read from iLoops and a handle
    // never equals -1, the value the displays use for no loop.
    int PlayLoopSound(unsigned int) override { return ++iLoops; }
    std::vector<std::string> axWarnings;
    void QueueWarning(unsigned int uId, bool) override { axWarnings.push_back("queue " + std::to_string(uId)); }
};

// Adds a handler environment and an event environment to the gauge fixture. The fakes are members,
// so they are installed before SetUp runs and removed only after TearDown, and the resets run with
// them in place.
class HUDEvents : public HUDGauges
{
protected:
    void SetUp() override
    {
        HUDGauges::SetUp();
        ZT_Actor_HUDHandler::Test_Reset();
        ZT_Actor_ActionIndicator::Test_Reset();
        ZT_Actor_FuseIndicator::Test_Reset();
        // Gives the blueprint behind action 1 an icon, without which the icon check in the
        // category test would have nothing to find.
        ZT_HUD_GaugeFake::SetParameter(m_xN.AddBlueprint(0xC84A8199u), Tolva_GetHashID("ActionIcon"), 0x42u);
    }
    void TearDown() override
    {
        HUDGauges::TearDown();
        ZT_Actor_HUDHandler::Test_Reset();
        // The handler's frame may leave an instant tutorial stored, or a
        // front-end page request queued.
        ZT_HUD_NotificationPolicy_Tutorial::Test_Reset();
        ZT_FrontEnd_InGame::Test_Reset();
    }
    // The message only borrows the buffer and does not copy it. The caller has to keep the data
    // alive, and a later change to the buffer changes what the message delivers.
    static Tolva_Message Message(void const* pData, unsigned int uSize)
    {
        Tolva_Message xMessage;
        xMessage.pData = const_cast<void*>(pData);
        xMessage.uDataSize = uSize;
        return xMessage;
    }
    FakeHUD m_xHUD;
    FakeEvents m_xEvents;
};

TEST_F(HUDEvents, IndicatingByItemCategory)
{
    struct Case
    {
        unsigned int uCategory, uAction, uHash;
    } const axCases[] = {{1, 0, 0}, {2, 1, 0xC84A8199u}, {5, 1, 0xC84A8199u}, {10, 4, 0xC9220829u}, {14, 5, 0x6F6F4AEFu},
                         {15, 0, 0}, {16, 0, 0}, {18, 8, 0x2A075572u}, {19, 0, 0}};
    for (Case const& rxCase : axCases)
    {
        // Both outputs start at 99, which no case expects. This proves that the function writes
        // them even for categories without an action, where both have to become 0.
        ZT_Indicated_ActionType eAction = 99;
        unsigned int uHash = 99;
        Events::GetIndicatorAction(rxCase.uCategory, eAction, uHash);
        EXPECT_EQ(eAction, rxCase.uAction) << rxCase.uCategory;
        EXPECT_EQ(uHash, rxCase.uHash) << rxCase.uCategory;
    }
    Events::StartIndicating(5, 2.0f, 0.5f, true); // no live handler: nothing
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 11200);
    ZT_Actor_HUDHandler xHandler(xActor);
    // These four categories have no action to show, so nothing may start even though a handler now
    // exists.
    for (unsigned int const uCategory : {15u, 16u, 1u, 19u})
        Events::StartIndicating(uCategory, 2.0f, 0.5f, true);
    EXPECT_FALSE(Events::IsIndicating());
    float const fNow = Tolva_Timers::GetLocalScaledTime();
    Events::StartIndicating(5, 2.0f, 0.5f, true);
    ZT_Actor_ActionIndicator const& rxAction = xHandler.GetParts().GetActionIndicator();
    EXPECT_TRUE(Events::IsIndicating());
    EXPECT_EQ(rxAction.GetActionType(), 1u);
    // The third argument is a delay and the second the duration: the bar starts at now + 0.5 and
    // ends 2 s after that, at now + 2.5.
    EXPECT_FLOAT_EQ(rxAction.GetStartValue(), fNow + 0.5f);
    EXPECT_FLOAT_EQ(rxAction.GetEndValue(), fNow + 2.5f);
    EXPECT_EQ(ZT_Actor_ActionIndicator::GetIconHashID(), 0x42u);
    Events::EndIndicating(5, false); // the fuse indicator runs nothing
    EXPECT_TRUE(Events::IsIndicating());
    Events::EndIndicating(5, true);
    EXPECT_FALSE(Events::IsIndicating());
}

TEST_F(HUDEvents, TheHandlersFrameRunsItsPartsAndTakesHits)
{
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 11203);
    ZT_Actor_HUDHandler xHandler(xActor);
    ZT_HUD_GaugeNeighbours::ActorFacts xFacts;
    xFacts.fHealth = 100.0f;
    // The facts are stored under the same guid as the handler's actor, which is how the frame
    // finds this player's health.
    m_xN.xActors[11203] = xFacts;
    m_xN.xObjects[11204] = Tolva_Vector_3(0.0f, 0.0f, -5.0f);
    m_xN.xHeart.fRate = 90.0f;
    ZT_Actor_HUDHandlerParts::RegisterNearMiss(Tolva_Vector_3(0.0f, 0.0f, 0.0f)); // remaining health 0 before a frame
    EXPECT_FALSE(ZT_Actor_HUDHandler::IsNearMissIndicatorActive());
    // The frame stores the remaining health that near misses depend on. The same call that did
    // nothing above takes effect after it.
    xHandler.Update();
    EXPECT_EQ(Gauges::GetHeartRate(), 90u); // the heart-rate step ran the gauge
    ZT_Actor_HUDHandlerParts::RegisterNearMiss(Tolva_Vector_3(0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(ZT_Actor_HUDHandler::IsNearMissIndicatorActive());
    ZT_Actor_HUDHandlerParts::RegisterHit(11204, 25.0f);
    EXPECT_TRUE(ZT_Actor_HUDHandler::IsHitIndicatorActive());
    ZT_Actor_DamageIndicationSystem& rxDamage = xHandler.GetParts().GetDamageIndicationSystem();
    EXPECT_EQ(rxDamage.GetIndicator(0).uAttackerGuid, 11204u);
    EXPECT_FLOAT_EQ(rxDamage.GetIndicator(0).fDamage, 0.5f);
    // The damage-indication pair a HUD page runs each frame.
    rxDamage.Update(11203);
    rxDamage.Render();
    EXPECT_NEAR(rxDamage.GetIndicator(0).fAngle, 0.5f, 1e-5f);
    EXPECT_EQ(m_xN.iRenders, 5);
}

TEST_F(HUDEvents, KillZoneAndRivalryPayloads)
{
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 11201);
    ZT_Actor_HUDHandler xHandler(xActor);
    unsigned char aucZone[12];
    int const iKind = 0;
    float fSeconds = 30.0f;
    unsigned int const uGuid = 70;
    // The payload is packed by hand: the kind at byte 0, the seconds at byte 4 and the guid at
    // byte 8, 12 bytes in all. Copying bytes avoids any question of alignment in the character
    // array.
    std::memcpy(aucZone, &iKind, 4);
    std::memcpy(aucZone + 4, &fSeconds, 4);
    std::memcpy(aucZone + 8, &uGuid, 4);
    Tolva_Message xZone = Message(aucZone, 11); // under 12 bytes: dropped
    Events::HandleKillZoneMessage(&xZone);
    EXPECT_FALSE(Events::IsKillZoneActive());
    // The size is right this time, so only the value of the time can cause the rejection. A NaN
    // fails every ordinary comparison, and a countdown started with it could never be seen to run
    // out.
    fSeconds = std::nanf("");
    std::memcpy(aucZone + 4, &fSeconds, 4);
    xZone = Message(aucZone, 12); // a non-finite time: dropped
    Events::HandleKillZoneMessage(&xZone);
    EXPECT_FALSE(Events::IsKillZoneActive());
    fSeconds = 30.0f;
    // xZone still points at aucZone, so writing the valid time into the buffer is enough and the
    // message need not be built again.
    std::memcpy(aucZone + 4, &fSeconds, 4);
    Events::HandleKillZoneMessage(&xZone);
    EXPECT_TRUE(Events::IsKillZoneActive());
    EXPECT_EQ(Events::GetKillZoneTimeLeft(), 30.0f);
    Events::KillZonePayload xPayload;
    // A null buffer is refused even when the stated size is correct.
    EXPECT_FALSE(Events::ReadKillZonePayload(nullptr, 12, xPayload));

    unsigned char aucRivalry[9] = {};
    unsigned int const uA = 71;
    // The 9 bytes are a guid at 0, four more bytes left at zero, and a single byte at 8. A message
    // of 8 bytes lacks just that last byte and has to be dropped whole.
    std::memcpy(aucRivalry, &uA, 4);
    aucRivalry[8] = 1;
    Tolva_Blueprint& rxStarted = m_xN.AddBlueprint(0x39DF7C3Fu);
    // The text shown comes from this blueprint parameter, so the 0x600 read back at the end proves
    // the path from message to blueprint to text ID.
    ZT_HUD_GaugeFake::SetParameter(rxStarted, 0x4E5D01FEu, 0x600u);
    Tolva_Message xRivalry = Message(aucRivalry, 8); // under 9 bytes: dropped
    Events::HandleRivalryUpdateMessage(&xRivalry);
    EXPECT_FALSE(Events::IsRenderingRespawnRivalStatus());
    xRivalry = Message(aucRivalry, 9);
    Events::HandleRivalryUpdateMessage(&xRivalry);
    EXPECT_TRUE(Events::IsRenderingRespawnRivalStatus());
    EXPECT_EQ(Events::GetRespawnRivalTextID(), 0x600u);
}

TEST_F(HUDEvents, IncapacitationSoundsWarningsAndTheReviveAction)
{
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 11205);
    ZT_Actor_HUDHandler xHandler(xActor);
    ZT_HUD_EventNeighbours::PartnerFacts xDown;
    xDown.fHealth = 50.0f;
    xDown.bIncapacitated = true;
    m_xEvents.axPartners = {xDown};
    // The sound and the loop start on the change from nobody down to somebody down, which is
    // remembered between calls. The second identical call therefore adds nothing.
    Events::UpdateIncapacitationAndResuscitation(11205);
    Events::UpdateIncapacitationAndResuscitation(11205); // still down: no second sound or loop
    EXPECT_EQ(m_xEvents.iLoops, 1);
    EXPECT_EQ(m_xEvents.auSounds.size(), 1u);
    EXPECT_EQ(m_xEvents.axWarnings.back(), "queue " + std::to_string(0x379A12E3u));
    m_xEvents.axPartners.clear(); // revived: the revived sound, the loop stops
    Events::UpdateIncapacitationAndResuscitation(11205);
    EXPECT_EQ(m_xEvents.auSounds.size(), 2u);
    EXPECT_EQ(Events::GetBuddyDownLoopSoundHandle(), -1);
    // Reviving a partner shows action 16 on the action indicator.
    m_xEvents.xLocal.uResuscitationPartner = 77;
    m_xEvents.xLocal.bPartnerFound = true;
    m_xEvents.xLocal.fPartnerResuscitationDuration = 3.0f;
    ZT_HUD_GaugeFake::SetParameter(m_xN.AddBlueprint(0x35D2D7C2u), Tolva_GetHashID("ActionIcon"), 0x43u);
    Events::UpdateIncapacitationAndResuscitation(11205);
    EXPECT_EQ(xHandler.GetParts().GetActionIndicator().GetActionType(), 16u);
    // Bleeding out: the fraction shows and the player's warning queues.
    m_xEvents.xLocal = ZT_HUD_EventNeighbours::LocalFacts();
    m_xEvents.xLocal.bIncapacitated = true;
    m_xEvents.xLocal.fBleedoutDuration = 20.0f;
    // 5 of 20 seconds have passed, so the displayed fraction is 5 / 20 = 0.25. It counts the
    // elapsed part, not the part that is left.
    m_xEvents.xLocal.fBleedoutElapsed = 5.0f;
    Events::UpdateIncapacitationAndResuscitation(11205);
    EXPECT_FALSE(Events::IsIndicating()); // the revive action ended
    EXPECT_FLOAT_EQ(Events::GetIncapacitatedTime(), 0.25f);
    EXPECT_TRUE(Events::IsDisplayingLocalBleedoutTimer());
    EXPECT_EQ(m_xEvents.axWarnings.back(), "queue " + std::to_string(0x64EEC88Cu));
}

TEST_F(HUDEvents, RelocationTextsUseCheckedFormats)
{
    // The count is formatted with %d and the seconds with %.0f, so the seconds have to reach the
    // formatter as a floating-point value although the caller passes 20.
    m_xEvents.xStrings = {{0xE342DDF6u, L"Relocate"}, {0xD7D88F81u, L"%d left"}, {0x66F1E07Cu, L"%.0f s"}, {0xB5455B28u, L"Moved"}};
    Events::ShowAMPRelocateNotification(3, 20);
    ASSERT_EQ(m_xEvents.axTexts.size(), 1u);
    EXPECT_EQ(m_xEvents.axTexts[0], L"Relocate|3 left|20 s");
    // A translation whose conversion does not match is shown as written.
    m_xEvents.xStrings[0xD7D88F81u] = L"%ls left";
    Events::ShowAMPRelocationSuccessfulNotification(3, 71);
    EXPECT_EQ(m_xEvents.axTexts.back(), L"Moved|Ana|%ls left");
    m_xEvents.xStrings.erase(0x1E32FFB7u); // a missing title: nothing queued
    Events::ShowAMPRelocationBonusLostNotification(3, 71);
    EXPECT_EQ(m_xEvents.axTexts.size(), 2u);
}

TEST_F(HUDEvents, TheClientActorsRelocationMessagesShowTheNotices)
{
    m_xEvents.xStrings = {{0xE342DDF6u, L"Relocate"}, {0xD7D88F81u, L"%d left"}, {0x66F1E07Cu, L"%.0f s"},
                          {0xB5455B28u, L"Moved"},    {0x1E32FFB7u, L"Lost"},    {0x22329A50u, L"No return"}};
    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 11450);
    // No fake is installed for these neighbours, so the calls take the default path from the
    // client actor to the event displays.
    ZT_ClientActor_MessageNeighbours& rxN = ZT_ClientActor_MessageNeighbours::Get();
    // Each message number selects one notice, and the two numbers after it are the remaining count
    // and the seconds. 0x8109 uses both, 0x810A and 0x810B only the count, and 0x810C only the
    // seconds.
    rxN.ShowRelocationNotification(xActor, 0x8109, 3, 20);
    rxN.ShowRelocationNotification(xActor, 0x810A, 2, 0);
    rxN.ShowRelocationNotification(xActor, 0x810B, 4, 0);
    rxN.ShowRelocationNotification(xActor, 0x810C, 0, 15);
    rxN.ShowRelocationNotification(xActor, 0x8120, 3, 20); // not a relocation notice
    EXPECT_EQ(m_xEvents.axTexts, (std::vector<std::wstring>{L"Relocate|3 left|20 s", L"Moved|Ana|2 left", L"Lost|Ana|4 left",
                                                             L"No return|Ana|15 s"}));
}

TEST_F(HUDEvents, FlagStatus)
{
    Events::HandleFlagStatusChanged(true, false, false, 5, 0.0f, false); // no local player info: nothing
    EXPECT_TRUE(m_xEvents.auSounds.empty());
    m_xEvents.bMyInfo = true;
    // With the local team known, the same arguments as in the call above now have an effect,
    // though only a sound and no notification.
    Events::HandleFlagStatusChanged(true, false, false, 5, 0.0f, false); // our flag taken
    ASSERT_EQ(m_xEvents.auSounds.size(), 1u);
    EXPECT_EQ(m_xEvents.auSounds[0], 0x7336F2D1u);
    EXPECT_TRUE(m_xEvents.auNotifications.empty());
    m_xEvents.bCarrying = true; // the other team's player has the flag
    Events::HandleFlagStatusChanged(false, false, false, 5, 0.0f, false);
    EXPECT_EQ(m_xEvents.auSounds.back(), 0xC9936C8Eu);
    ASSERT_EQ(m_xEvents.auNotifications.size(), 1u);
    EXPECT_EQ(m_xEvents.auNotifications[0], 0x793B3770u);
    // The arguments are the same as for the call before. Only the player's carrying state differs,
    // and it decides which of the two notifications is queued.
    m_xEvents.bCarrying = false; // and scored
    Events::HandleFlagStatusChanged(false, false, false, 5, 0.0f, false);
    EXPECT_EQ(m_xEvents.auNotifications.back(), 0x274D1C68u);
}

TEST_F(HUDEvents, WavesStanceAndKiller)
{
    // The index is the wave number less 1, held within 0 to 14: wave 7 gives 6, wave 0 and
    // negative waves give 0, and wave 40 gives the last entry, 14. The result can thus index a
    // 15-entry array for any wave number.
    struct Case
    {
        int iWave, iIndex;
    } const axCases[] = {{-3, 0}, {0, 0}, {1, 0}, {7, 6}, {15, 14}, {40, 14}};
    for (Case const& rxCase : axCases)
    {
        m_xEvents.iWave = rxCase.iWave;
        EXPECT_EQ(Events::GetClampedWaveNumberArrayIndex(), rxCase.iIndex) << rxCase.iWave;
        // The statistics' wave bonuses read the same index.
        EXPECT_EQ(ZT_StatTracker_ConsoleNeighbours::Get().GetHUDWaveIndex(), static_cast<unsigned int>(rxCase.iIndex));
    }
    Events::SetKillerInfo(999, 5);
    EXPECT_EQ(Events::GetKillerInfo().uKillerGuid, 999u);
    EXPECT_EQ(Events::GetKillerInfo().uRank, 0u);
    Events::SetKillerInfo(12, 5); // no lobby data: rank 0
    EXPECT_EQ(Events::GetKillerInfo().uRank, 0u);
    EXPECT_EQ(Events::GetKillerInfo().uRankNameHash, 0u);

    ZT_ClientEntity_Actor xActor(ZT_ClientEntity_Actor::kusClassID, 11202);
    ZT_Actor_HUDHandler xHandler(xActor);
    Events::SetCanNotChangeStance(1);
    EXPECT_EQ(xHandler.GetNoStanceChangeTimer(), 2.0f);
    EXPECT_TRUE(ZT_Actor_HUDHandler::IsNoStanceChange(1));
    // The timer is shortened by hand so that an extension back to 2 would show up in the next
    // check.
    xHandler.SetNoStanceChangeTimer(0.5f);
    Events::SetCanNotChangeStance(0); // a running icon timer is not extended
    EXPECT_EQ(xHandler.GetNoStanceChangeTimer(), 0.5f);
    Events::SetCanNotChangeStance(7); // past the three stances: ignored
    // Stance 0 was flagged by the earlier call even though the timer was already running, and the
    // out-of-range 7 has not disturbed it.
    EXPECT_TRUE(ZT_Actor_HUDHandler::IsNoStanceChange(0));
    Events::SetStance(9);
    Events::SetStance(2); // a no-stance-change flag is set: no icon
    EXPECT_FALSE(ZT_Actor_HUDHandler::GetStanceIcon(2));
    // The same SetStance(2) call that was refused just above shows the icon once this flag is
    // cleared.
    ZT_Actor_HUDHandler::SetNoStanceChange(0, false);
    Events::SetStance(2);
    EXPECT_TRUE(ZT_Actor_HUDHandler::GetStanceIcon(2));

    ZT_Message_Incoming_Wave_Description xWave;
    // The description is initialised before single entries are filled in, so the entries not set
    // here hold defined values.
    ZT_Message_Incoming_Wave_Description::Initialise(xWave);
    xWave.m_auDisplay[0] = 3;
    xWave.m_auDisplay[1] = 4;
    Events::ProcessAndDisplayWaveDescription(xWave);
    EXPECT_TRUE(xHandler.IsDisplayingWaveDescription());
    EXPECT_EQ(xHandler.GetParts().GetWaveDescriptionCount(1), 4u);
    EXPECT_FALSE(Gauges::IsDisplayingRemainingEnemies());

    Events::SetRelocationState(true);
    EXPECT_TRUE(Events::IsRelocationRequired());
    Events::SetRelocationState(false);
    EXPECT_TRUE(Events::IsRelocationSuccessful());
}
// Without installed neighbours the displays tell and read the current game
// mode and the local player's tagging system.
TEST(HUDModeAnswers, EnemyCountsAndTaggingReachTheGameModeAndTheTaggingSystem)
{
    // The game mode is global, so it is kept here and put back at the end for the tests that
    // follow.
    unsigned int const uMode = ZT_Settings::GetGameMode();
    ZT_Settings::SetGameMode(GAMEMODE_SURVIVAL);
    ZT_GameMode* const pxMode = ZT_GameMode_System::GetGameMode(GAMEMODE_SURVIVAL);
    ASSERT_NE(pxMode, nullptr);
    // The first number is the enemies remaining and the second the wave's total. Both are read
    // back twice, from the game mode itself and through the gauge neighbours.
    ZT_HUD_EventNeighbours::Get().SetModeEnemyCounts(12, 12);
    EXPECT_EQ(pxMode->GetEnemiesRemaining(), 12);
    ZT_HUD_GaugeNeighbours::ModeFacts const xFacts = ZT_HUD_GaugeNeighbours::Get().GetModeFacts();
    EXPECT_TRUE(xFacts.bSurvival);
    EXPECT_EQ(xFacts.iRemainingEnemies, 12);
    EXPECT_EQ(xFacts.iWaveEnemyTotal, 12);
    ZT_HUD_EventNeighbours::Get().SetModeEnemyCounts(3, -5); // a negative total is none
    // The total is read back as unsigned, so storing -5 directly would appear as a huge number; it
    // becomes 0 instead.
    EXPECT_EQ(pxMode->GetWaveEnemyTotal(), 0u);

    // The round's statistics: no enemies counted any more; without a
    // tagging system there are no tags to remove.
    ASSERT_EQ(ZT_Actor_Tagging_System::GetLive(), nullptr);
    Events::DisplayRoundStats();
    // -1 means that enemies are not being counted, which is different from a count that has
    // reached 0.
    EXPECT_EQ(pxMode->GetEnemiesRemaining(), -1);

    // Set to true first so that the false afterwards has to come from the restart, which also
    // fills the delay timer back up to the full delay.
    ZT_Actor_Tagging_System::SetAllowTagAllHostileEnemies(true);
    ZT_HUD_EventNeighbours::Get().RestartAutomaticTagging();
    EXPECT_FALSE(ZT_Actor_Tagging_System::GetAllowTagAllHostileEnemies());
    EXPECT_EQ(ZT_Actor_Tagging_System::GetAutoTagDelayTimer(), ZT_Actor_Tagging_System::GetAutoTagDelay());

    pxMode->SetEnemiesRemaining(0);
    pxMode->SetWaveEnemyTotal(0);
    ZT_Settings::SetGameMode(uMode);
}
} // namespace ZT_HUD_Gauges_Test
