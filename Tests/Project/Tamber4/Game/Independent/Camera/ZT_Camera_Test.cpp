// The camera base and the game camera's position data sets: blueprint
// reading, resets, angles and the curve rules.
#include <gtest/gtest.h>

#include <cmath>

#include "Project/Tamber4/Game/Independent/Camera/ZT_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_Game_Camera.h"
#include "Project/Tamber4/Game/Independent/Camera/ZT_ThirdPerson_Camera.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Graph.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

namespace ZT_Camera_Test
{
// The names the blueprints are authored with hash to the values read.
static_assert(Tolva_GetHashID("Transition.Time") == 0x87AB2BC6u);
// These checks run at compile time, so a change to the hash function stops the build instead of
// making blueprint lookups miss. The tests below can then use raw numbers such as 0x7BCD6997u as
// keys.
static_assert(Tolva_GetHashID("VerticalFov") == 0x7BCD6997u);
static_assert(Tolva_GetHashID("CollisionRadius") == 0xB9B80644u);
static_assert(Tolva_GetHashID("Prone") == 0x065FC924u);
static_assert(Tolva_GetHashID("Standing") == 0x4E3D3C4Cu);
static_assert(Tolva_GetHashID("StandSprinting") == 0x307E5472u);
static_assert(Tolva_GetHashID("Crouch") == 0xAF6A75BAu);
static_assert(Tolva_GetHashID("CrouchSprinting.Fov") == 0xE300C1EDu);
static_assert(Tolva_GetHashID("Player") == ZT_Camera::kuBlueprintType);
static_assert(Tolva_GetHashID("Camera") == 0xAE79C325u);

// ASSERT_TRUE needs a function returning void and leaves only this helper when it fails: the
// failure is recorded, but the calling test runs on without the parameter.
void AddFloat(Tolva_Blueprint& rxBP, unsigned int uHash, float f)
{
    Tolva_Value xValue;
    xValue.SetValue(f);
    ASSERT_TRUE(rxBP.AddParameter(uHash, xValue));
}

// Builds a parameter key from the hash of a set's name and a suffix that brings its own dot, as in
// Name("Standing", ".Offset.X"). PositionData is likewise handed only the hash of the name.
unsigned int Name(char const* szPrefix, char const* szSuffix)
{
    return Tolva_ConcatenateHashID(Tolva_GetHashID(szPrefix), szSuffix);
}

TEST(ZT_Camera, BlueprintResetGuidsAndAngles)
{
    ZT_Camera_Unbuilt xCamera(CAMERA_DEATH);
    // 999 is what both guids read before an owner or focus has been set.
    EXPECT_EQ(999u, xCamera.GetOwnerGuid());
    EXPECT_EQ(999u, xCamera.GetFocusedGuid());
    Tolva_Blueprint xBP;
    AddFloat(xBP, 0x7BCD6997u, 90.0f);
    AddFloat(xBP, 0xB9B80644u, 0.25f);
    xCamera.InitialiseFromBlueprint(xBP);
    // No transition time given: the earlier one (0) stays.
    EXPECT_EQ(0.0f, xCamera.GetTransitionTime());
    // The blueprint gives the field of view in degrees and the camera keeps radians: 90 * pi / 180
    // = 1.5707963.
    EXPECT_NEAR(1.5707963f, xCamera.GetDefaultFOV(), 1e-6f);
    // The blueprint names neither look-at distance, so these are the defaults, left standing by
    // the read.
    EXPECT_EQ(250.0f, xCamera.GetLookAtRayLength());
    EXPECT_EQ(5.0f, xCamera.GetLookAtMinDistance());
    // A position other than zero, so that the zero after Reset proves something. Reset clears the
    // pose but keeps what the blueprint gave, such as the 0.25 radius.
    xCamera.SetPosition(Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    xCamera.Reset();
    EXPECT_EQ(Tolva_Vector_3(), xCamera.GetPosition());
    EXPECT_EQ(Tolva_Vector_3(0.0f, 0.0f, 1.0f), xCamera.GetDirection());
    EXPECT_EQ(0.25f, xCamera.GetCollisionRadius());
    EXPECT_TRUE(xCamera.IsJustBegun());
    EXPECT_EQ(CAMERA_DEATH, xCamera.GetType());

    struct Case
    {
        Tolva_Matrix_3x3 xM;
        Tolva_Euler_3 xExpected;
    };
    // Pitch has the opposite sign to m1.z: 1 gives -pi/2 and -1 gives +pi/2. At both of these yaw
    // and roll turn about the same axis, so the expected result puts the whole turn in yaw and
    // leaves roll at 0.
    Case const axCases[] = {
        {Tolva_Matrix_3x3(), Tolva_Euler_3(0.0f, 0.0f, 0.0f)},
        // m1.z = 1: straight down the gimbal case, x = -pi/2, z = 0.
        {Tolva_Matrix_3x3(1, 0, 0, 0, 0, 1, 0, -1, 0), Tolva_Euler_3(-1.5707964f, std::atan2(0.0f, 1.0f), 0.0f)},
        {Tolva_Matrix_3x3(1, 0, 0, 0, 0, -1, 0, 1, 0), Tolva_Euler_3(1.5707964f, std::atan2(0.0f, 1.0f), 0.0f)},
        // A quarter turn of yaw.
        {Tolva_Matrix_3x3(0, 0, 1, 0, 1, 0, -1, 0, 0), Tolva_Euler_3(0.0f, 1.5707964f, 0.0f)},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Euler_3 const xE = ZT_Camera::EulerOf(rxCase.xM);
        EXPECT_NEAR(rxCase.xExpected.x, xE.x, 1e-6f);
        EXPECT_NEAR(rxCase.xExpected.y, xE.y, 1e-6f);
        EXPECT_NEAR(rxCase.xExpected.z, xE.z, 1e-6f);
    }
    EXPECT_EQ(0u, ZT_Camera::GetBlueprintHash(CAMERA_NONE));
    EXPECT_EQ(0xE5E5C8F0u, ZT_Camera::GetBlueprintHash(CAMERA_STATIC_VIEWPOINT));
}

class ZT_PositionData : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Tolva_Blueprint_System::Initialise();
        auto* const pxNode = new Tolva_GraphStoreNode_Graph<Tolva_Vector_3>();
        // A straight run over 0 to 1 from (1, -1, -2) to (3, -1, -4), so the middle at 0.5 is (2,
        // -1, -3).
        pxNode->GetGraph().Initialise(2, Tolva_Vector_3(1.0f, -1.0f, -2.0f), Tolva_Vector_3(3.0f, -1.0f, -4.0f), 0.0f,
                                      1.0f);
        Tolva_Blueprint_System::CreateType(ZT_Camera::kuBlueprintType)->GetGraphStore().AddNode(kuCurve, pxNode);
        m_pxCurve = Tolva_Blueprint_System::GetGraph<Tolva_Vector_3>(ZT_Camera::kuBlueprintType, kuCurve);
        ASSERT_NE(nullptr, m_pxCurve);
    }
    void TearDown() override { Tolva_Blueprint_System::Shutdown(); }

    static constexpr unsigned int kuCurve = 0x5EEDu;
    // Not owned: each SetUp looks it up anew, and the tests compare its address to see which curve
    // a set refers to.
    Tolva_Graph<Tolva_Vector_3> const* m_pxCurve = nullptr;
};

TEST_F(ZT_PositionData, DefaultsParentsLeftFormsAndCurves)
{
    Tolva_Blueprint xBP;
    Tolva_Value xCurve;
    // ".Offset" holds the hash of a graph, while ".Offset.X" and its fellows hold the fixed
    // vector. A set can carry both.
    xCurve.SetValue(kuCurve);
    ASSERT_TRUE(xBP.AddParameter(Name("Standing", ".Offset"), xCurve));
    AddFloat(xBP, Name("Standing", ".Offset.X"), 0.5f);
    AddFloat(xBP, Name("Standing", ".Offset.Z"), -2.5f);
    AddFloat(xBP, Name("Standing", ".Pivot.Y"), -1.6f);
    AddFloat(xBP, Name("StandSprinting", ".Offset.Y"), -1.2f);

    ZT_Game_Camera::PositionData xStanding;
    xStanding.InitialiseFromBlueprint(xBP, Tolva_GetHashID("Standing"), nullptr);
    EXPECT_TRUE(xStanding.m_bOffsetUsesCurve);
    EXPECT_FALSE(xStanding.m_bPivotUsesCurve);
    EXPECT_EQ(m_pxCurve, xStanding.m_pxOffsetCurve);
    // Left forms default to the set's own values.
    EXPECT_EQ(xStanding.m_xOffset, xStanding.m_xLeftOffset);
    // The pivot has no curve, so the 0.5 plays no part, and the components not given are 0 because
    // there is no parent.
    EXPECT_EQ(Tolva_Vector_3(0.0f, -1.6f, 0.0f), xStanding.GetPivot(0.5f, true));

    // A right curve asked for the left shoulder is mirrored in x.
    Tolva_Vector_3 const xRight = xStanding.GetOffSet(0.5f, false);
    // Only x changes sign: (2, -1, -3) on the right becomes (-2, -1, -3) on the left.
    Tolva_Vector_3 const xLeft = xStanding.GetOffSet(0.5f, true);
    EXPECT_NEAR(2.0f, xRight.x, 1e-5f);
    EXPECT_NEAR(-xRight.x, xLeft.x, 1e-6f);
    EXPECT_EQ(xRight.z, xLeft.z);

    // A child with only ".Offset.Y" keeps the parent's x, z and curve.
    ZT_Game_Camera::PositionData xSprinting;
    // The parent must already be initialised, since its values fill whatever the child's keys
    // leave out.
    xSprinting.InitialiseFromBlueprint(xBP, Tolva_GetHashID("StandSprinting"), &xStanding);
    EXPECT_EQ(Tolva_Vector_3(0.5f, -1.2f, -2.5f), xSprinting.m_xOffset);
    EXPECT_EQ(m_pxCurve, xSprinting.m_pxOffsetCurve);
    EXPECT_EQ(nullptr, xSprinting.m_pxLeftOffsetCurve);

    // Without curve use the fixed vectors answer.
    xSprinting.m_bOffsetUsesCurve = false;
    // At 0 the curve would give (1, -1, -2), so getting (0.5, -1.2, -2.5) shows that it was not
    // consulted.
    EXPECT_EQ(xSprinting.m_xOffset, xSprinting.GetOffSet(0.0f, false));
}

TEST_F(ZT_PositionData, ThirdPersonReadsParentsFirstAndStartsAtTheStandingPivot)
{
    Tolva_Blueprint xBP;
    AddFloat(xBP, Name("Crouch", ".Pivot.X"), 0.2f);
    AddFloat(xBP, Name("CrouchMoving", ".Pivot.Y"), -1.0f);
    AddFloat(xBP, Name("Standing", ".Pivot.Y"), -1.7f);
    AddFloat(xBP, 0xC64C647Fu, 0.75f);
    ZT_ThirdPerson_Camera xCamera;
    xCamera.InitialiseFromBlueprint(xBP);
    // Crouch sprinting inherits through crouch moving from crouch.
    EXPECT_EQ(Tolva_Vector_3(0.2f, -1.0f, 0.0f), xCamera.GetSet(ZT_ThirdPerson_Camera::SET_CROUCH_SPRINTING).m_xPivot);
    // Peeking left inherits from crouch itself: the -1 given to crouch moving does not appear in
    // y.
    EXPECT_EQ(Tolva_Vector_3(0.2f, 0.0f, 0.0f), xCamera.GetSet(ZT_ThirdPerson_Camera::SET_PEEK_LEFT).m_xPivot);
    // The standing pivot is in place straight after the blueprint is read, with no Reset or update
    // in between.
    EXPECT_EQ(Tolva_Vector_3(0.0f, -1.7f, 0.0f), xCamera.GetPivotOffset());
    EXPECT_EQ(0.75f, xCamera.GetSprintDelayAfterProne());
}
} // namespace ZT_Camera_Test
