/*
 * Checks where rumble is played and which controller index a camera gets. The fixture clears
 * haptics, connected controllers and the index list around each test, because these live in
 * globals that outlast a test. The tests call the platform functions directly, then read back zone
 * intensities (0 to 3 on the pad, 4 on the device) or the index list.
 */
#include "StandIn/GameController/GC_Controller.h"
#include "Tolva/Apple/Input/Tolva_Apple_Controller.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Input/Tolva_Input.h"
#include "Tolva/Independent/Shakes/Tolva_Shake_System.h"

#include <gtest/gtest.h>

#include <vector>

namespace tolva_apple_shake_test
{
// The added 10 keeps the callback's answer apart from the plain camera number: camera 2 gives 12.
unsigned int ControllerOfCamera(unsigned int uCamera) { return 10 + uCamera; }

class Tolva_Apple_ShakeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetHapticsObjC();
        m_uDeviceType = Tolva_Input::GetLastInputDeviceType();
    }
    void TearDown() override
    {
        // Loops over a copy of the list, so a disconnect that changes the list cannot upset the
        // iteration.
        for (GC::Controller* pxController : std::vector<GC::Controller*>(GC::Controller::controllers()))
            GC::Controller::StandIn_Disconnect(pxController);
        ResetHapticsObjC();
        Tolva_Input::SetLastInputDeviceType(m_uDeviceType);
        Tolva_Shake_System::s_pfnPlatformControllerIndexCallback = nullptr;
        while (!Tolva_Shake_System::s_xCurrentIndices.IsEmpty())
            Tolva_Shake_System::s_xCurrentIndices.RemoveIndex(0);
    }
    unsigned int m_uDeviceType = 0;
};

TEST_F(Tolva_Apple_ShakeTest, RumbleGoesToTheDeviceAfterTouchAndToTheControllerAfterAPad)
{
    GC::Controller xController("GCDualSenseGamepad", {GC::kHapticsLocalityLeftHandle, GC::kHapticsLocalityRightHandle,
                                                      GC::kHapticsLocalityLeftTrigger, GC::kHapticsLocalityRightTrigger});
    GC::Controller::StandIn_Connect(&xController);
    CheckCurrentControllerObjC();

    Tolva_Input::SetLastInputDeviceType(1);  // the touch screen
    Tolva_Shake_System::Platform_SetRumble(3, 0.2f, 0.35f, 0.7f, 0.1f);
    EXPECT_FLOAT_EQ(0.7f, GetHapticZoneLastIntensity(4));  // the largest of the four, on the device
    EXPECT_FLOAT_EQ(0.0f, GetHapticZoneLastIntensity(2));

    // Changing the last input device reroutes the next rumble: the same four values now go one to
    // each pad zone, and the device zone drops back to zero.
    Tolva_Input::SetLastInputDeviceType(2);  // a game pad
    Tolva_Shake_System::Platform_SetRumble(3, 0.2f, 0.35f, 0.7f, 0.1f);
    EXPECT_FLOAT_EQ(0.0f, GetHapticZoneLastIntensity(4));
    float const afExpected[] = {0.2f, 0.35f, 0.7f, 0.1f};
    for (unsigned int uZone = 0; uZone < 4; ++uZone)
        EXPECT_FLOAT_EQ(afExpected[uZone], GetHapticZoneLastIntensity(uZone)) << uZone;
    EXPECT_TRUE(Tolva_Shake_System::Platform_BinarySecondMotor(0));
}

TEST_F(Tolva_Apple_ShakeTest, ControllerIndexComesFromTheCallbackWhenOneIsInstalled)
{
    // 99 matches neither a camera number nor a callback result here, so an entry that still holds
    // it was not written.
    for (unsigned int u = 0; u < 3; ++u)
        ASSERT_TRUE(Tolva_Shake_System::s_xCurrentIndices.PushBack(99));
    // With no callback installed, the camera's own number is stored as its controller index.
    Tolva_Shake_System::Platform_SetControllerIndex(1);
    EXPECT_EQ(1u, Tolva_Shake_System::s_xCurrentIndices[1]);
    Tolva_Shake_System::s_pfnPlatformControllerIndexCallback = &ControllerOfCamera;
    Tolva_Shake_System::Platform_SetControllerIndex(2);
    EXPECT_EQ(12u, Tolva_Shake_System::s_xCurrentIndices[2]);
    Tolva_Shake_System::Platform_SetControllerIndex(3);  // no entry for camera 3: nothing written
    EXPECT_EQ(3u, Tolva_Shake_System::s_xCurrentIndices.GetCount());
    EXPECT_EQ(99u, Tolva_Shake_System::s_xCurrentIndices[0]);
}
}  // namespace tolva_apple_shake_test
