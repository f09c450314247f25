#include "StandIn/CoreHaptics/CH_HapticEngine.h"
#include "StandIn/GameController/GC_Controller.h"
#include "Tolva/Apple/Input/Tolva_Apple_Controller.h"
#include "Tolva/Apple/Input/Tolva_Apple_Pad.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_apple_pad_test
{
class Tolva_Apple_PadTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetHapticsObjC(); }
    void TearDown() override
    {
        // Walks a copy, since disconnecting a controller can change the list during the loop.
        for (GC::Controller* pxController : std::vector<GC::Controller*>(GC::Controller::controllers()))
            GC::Controller::StandIn_Disconnect(pxController);
        ResetHapticsObjC();
    }
};

TEST_F(Tolva_Apple_PadTest, SticksQuantiseLikeBytesAndDisconnectionZeroesEverything)
{
    struct Case
    {
        float fValue;
        float fPositive;
        float fNegative;
    };
    // The two directions have different step counts: 0.5 becomes 64 of 127 steps, about 0.504,
    // while -0.5 becomes 64 of 128, exactly 0.5. Full deflection still gives 1.0 both ways.
    for (Case const& xCase : {Case{1.0f, 1.0f, 0.0f}, Case{-1.0f, 0.0f, 1.0f}, Case{0.5f, 64.0f / 127.0f, 0.0f},
                              Case{-0.5f, 0.0f, 64.0f / 128.0f}, Case{0.0f, 0.0f, 0.0f}})
    {
        Tolva_Apple_Pad xPad(4, TOLVA_APPLE_CONTROLLER_TYPE_GAMEPAD);
        GC::Controller xController("GCXboxGamepad", {});
        GC::Controller::StandIn_Connect(&xController);
        xController.extendedGamepad()->leftThumbstick.xAxis.value = xCase.fValue;
        xController.extendedGamepad()->rightThumbstick.yAxis.value = -xCase.fValue;   // up positive: this is down
        xController.extendedGamepad()->buttonA.pressed = true;
        xPad.Update();
        EXPECT_TRUE(xPad.IsActive());
        EXPECT_FLOAT_EQ(xPad.GetKeyValue(Tolva_Standard_Pad::eKEY_LSTICK_RIGHT), xCase.fPositive) << xCase.fValue;
        EXPECT_FLOAT_EQ(xPad.GetKeyValue(Tolva_Standard_Pad::eKEY_LSTICK_LEFT), xCase.fNegative) << xCase.fValue;
        EXPECT_FLOAT_EQ(xPad.GetKeyValue(Tolva_Standard_Pad::eKEY_RSTICK_DOWN), xCase.fPositive) << xCase.fValue;
        EXPECT_FLOAT_EQ(xPad.GetKeyValue(Tolva_Standard_Pad::eKEY_RSTICK_UP), xCase.fNegative) << xCase.fValue;
        EXPECT_EQ(xPad.GetKeyValue(Tolva_Standard_Pad::eKEY_A), 1.0f);

        GC::Controller::StandIn_Disconnect(&xController);
        xPad.Update();
        EXPECT_FALSE(xPad.IsActive());
        // The previous values must be cleared as well, otherwise unplugging with A held would look
        // like a button release.
        for (unsigned int uKey = 0; uKey < Tolva_Standard_Pad::eNUM_KEYS; ++uKey)
            EXPECT_EQ(xPad.GetKeyValue(uKey) + xPad.GetPreviousKeyValue(uKey), 0.0f) << uKey;
    }

    // A small deflection stays inside the dead zone.
    Tolva_Apple_Pad xPad(4, TOLVA_APPLE_CONTROLLER_TYPE_GAMEPAD);
    GC::Controller xController("GCXboxGamepad", {});
    GC::Controller::StandIn_Connect(&xController);
    xController.extendedGamepad()->leftThumbstick.xAxis.value = 0.1f;
    xPad.Update();
    EXPECT_GT(xPad.GetKeyValue(Tolva_Standard_Pad::eKEY_LSTICK_RIGHT), 0.0f);
    // The dead zone applies to this query and not to the stored value, which stays above zero.
    EXPECT_FALSE(xPad.HasAnyKeyBeenPressed(true));
    // The difference wraps round a circle of length 1: 0.9 - 0.1 = 0.8 is more than half way, so
    // it becomes 0.8 - 1 = -0.2.
    EXPECT_FLOAT_EQ(SignedDifference(0.9f, 0.1f), -0.2f);
    EXPECT_FLOAT_EQ(SignedDifference(0.1f, 0.9f), 0.2f);
}

TEST_F(Tolva_Apple_PadTest, ButtonFamiliesFollowTheCurrentController)
{
    Tolva_Apple_Pad xPad(4, TOLVA_APPLE_CONTROLLER_TYPE_GAMEPAD);
    struct Case
    {
        char const* szClass;
        int iType;
    };
    GC::Controller xPlayStation("GCDualSenseGamepad", {});
    GC::Controller xSwitch("GCNintendoSwitchGamepadPro", {});
    GC::Controller xUnknown("GCExtendedGamepad", {});
    GC::Controller xXbox("GCXboxGamepad", {});
    // Nothing is disconnected between the steps, so the newest connection has to take over as the
    // current controller. The unknown family comes after a PlayStation pad so that keeping 2 can
    // be told apart from falling back to 0.
    GC::Controller::StandIn_Connect(&xPlayStation);
    xPad.Update();
    EXPECT_EQ(GetActiveControllerButtonTypeObjC(), 2);
    GC::Controller::StandIn_Connect(&xUnknown);   // an unknown family keeps the last type
    xPad.Update();
    EXPECT_EQ(GetActiveControllerButtonTypeObjC(), 2);
    GC::Controller::StandIn_Connect(&xSwitch);
    xPad.Update();
    EXPECT_EQ(GetActiveControllerButtonTypeObjC(), 1);
    GC::Controller::StandIn_Connect(&xXbox);
    xPad.Update();
    EXPECT_EQ(GetActiveControllerButtonTypeObjC(), 0);
}

TEST_F(Tolva_Apple_PadTest, RumbleQuantisesOnTheDeviceAndSurvivesHandlerResets)
{
    // True selects the device itself, which is zone 4 and has one strength for the four values.
    // The largest, 0.57, is rounded down to 0.55.
    UpdateHaptics_ObjC(true, 0.2f, 0.57f, 0.0f, 0.1f);   // the largest, in twentieths
    auto pxPlayer = GetHapticZonePlayerObjC(4);
    ASSERT_NE(pxPlayer, nullptr);
    EXPECT_FLOAT_EQ(GetHapticZoneLastIntensity(4), 0.55f);
    // 0.551 rounds down to the 0.55 already playing, so this call sends nothing either.
    UpdateHaptics_ObjC(true, 0.551f, 0.0f, 0.0f, 0.0f);
    UpdateHaptics_ObjC(true, 0.559f, 0.0f, 0.0f, 0.0f);   // the same twentieth: nothing sent
    std::vector<float> const afSent = pxPlayer->StandIn_Intensities();
    ASSERT_EQ(afSent.size(), 2u);   // the player's start at 0, then 0.55
    EXPECT_FLOAT_EQ(afSent[1], 0.55f);

    // The framework drops the player from its own queue; the next rumble makes a new one.
    auto pxEngine = GetHapticZoneEngineObjC(4);
    ASSERT_NE(pxEngine, nullptr);
    pxEngine->StandIn_PlayersFinished();
    EXPECT_EQ(GetHapticZonePlayerObjC(4), nullptr);
    UpdateHaptics_ObjC(true, 0.8f, 0.0f, 0.0f, 0.0f);
    ASSERT_NE(GetHapticZonePlayerObjC(4), nullptr);
    // A reset must leave the engine running again without another rumble call.
    pxEngine->StandIn_Reset();
    EXPECT_TRUE(pxEngine->isStarted());

    // Controller rumble goes to the zones the controller supports.
    GC::Controller xController("GCDualSenseGamepad", {GC::kHapticsLocalityLeftHandle, GC::kHapticsLocalityRightTrigger});
    GC::Controller::StandIn_Connect(&xController);
    // No pad is updated in this test, so the new controller has to be picked up by an explicit
    // call.
    CheckCurrentControllerObjC();
    UpdateHaptics_ObjC(false, 0.3f, 0.4f, 0.5f, 0.6f);
    // The four strengths belong to zones 0 to 3 in order. Zone 1 has no player because this
    // controller lacks that locality, and zone 4 drops from 0.8 to 0 because the rumble has moved
    // off the device.
    EXPECT_FLOAT_EQ(GetHapticZoneLastIntensity(0), 0.3f);
    EXPECT_EQ(GetHapticZonePlayerObjC(1), nullptr);
    EXPECT_FLOAT_EQ(GetHapticZoneLastIntensity(3), 0.6f);
    EXPECT_FLOAT_EQ(GetHapticZoneLastIntensity(4), 0.0f);
}
} // namespace tolva_apple_pad_test
