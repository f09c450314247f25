/*
 * Checks that projector and photon parts turn their definitions into lights of the photon system
 * and keep those lights right afterwards. The first tests call the static helpers directly: the
 * falloff scale and the fitting of a light volume to a plane, on photons made by hand. The later
 * ones build a tree, fetch the light from the part and compare its fields after moves, graph
 * changes, strobes and a rebuild. The photon system has to run for as long as a tree exists, which
 * the fixture takes care of.
 */
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Lights.h"

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/Entity/Container/Tolva_ContainerTestSupport.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Collection.h"
#include "Tolva/Independent/Entity/Container/Tolva_ClientContainerInstance_Effects.h"
#include "Tolva/Independent/Entity/Container/Tolva_ContainerInterface_ClientInstance.h"
#include "Tolva/Independent/Rendering/Tolva_Photon_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tolva_client_container_instance_lights_test
{
namespace S = tolva_container_test_support;
namespace CK = Tolva_ContainerClass;
using Collection = Tolva_ClientContainerInstance_Collection;
using Projector = Tolva_ClientContainerInstance_Projector;
using Photon = Tolva_ClientContainerInstance_Photon;

inline constexpr float kfHalfPi = 1.5707963f;

// Wraps each test in a running photon system. Tests that fit planes by hand build no tree, so
// TearDown destroys one only if it is there.
class LightsFixture : public S::TreeFixture
{
protected:
    void SetUp() override
    {
        S::TreeFixture::SetUp();
        Tolva_Photon_System::Initialise();
    }
    void TearDown() override
    {
        // Has to come before Shutdown, so that the parts give back their lights while the photon
        // system still exists.
        if (m_pxRoot)
            DestroyTree();
        Tolva_Photon_System::Shutdown();
        S::TreeFixture::TearDown();
    }
    // At a quarter turn (c = 0, s = 1) the third column is (1, 0, 0), so local +z points along
    // world +x.
    static Tolva_Matrix_3x3 AboutY(float fAngle)
    {
        float const c = std::cos(fAngle), s = std::sin(fAngle);
        return Tolva_Matrix_3x3(c, 0, s, 0, 1, 0, -s, 0, c);
    }
};
} // namespace tolva_client_container_instance_lights_test

using Tolva_ClientContainerInstanceLightsTest = tolva_client_container_instance_lights_test::LightsFixture;
namespace CK = Tolva_ContainerClass;
using Projector = Tolva_ClientContainerInstance_Projector;
using Photon = Tolva_ClientContainerInstance_Photon;
inline constexpr float kfHalfPi = tolva_client_container_instance_lights_test::kfHalfPi;

// The scale is 1 / (1 - fraction): 0.75 leaves a fading share of 0.25 and gives 4. At 0.99 the
// result reaches the cap of 100. A fraction of 1 would divide by zero and 5 would give -0.25, so
// both must end at the cap as well.
TEST(Tolva_ContainerLightFalloff, ScaleIsTheReciprocalOfTheFadingShareCappedAt100)
{
    struct Case
    {
        float fFraction, fScale;
    };
    for (Case const& rxCase : {Case{0.0f, 1.0f}, Case{0.5f, 2.0f}, Case{0.75f, 4.0f}, Case{0.99f, 100.0f}, Case{1.0f, 100.0f}, Case{5.0f, 100.0f}})
        EXPECT_FLOAT_EQ(Tolva_ContainerLight::FalloffScale(rxCase.fFraction), rxCase.fScale) << rxCase.fFraction;
}

// Covers a light above the plane, one below it and one out of reach. The plane is given by its
// normal and its distance along it, here y = 1.
TEST_F(Tolva_ClientContainerInstanceLightsTest, APhotonPlaneFitBoxesTheSphereOnTheLightsSide)
{
    Tolva_Photon xPhoton;
    // Range 10, the plane 4 below the light (normal up).
    ASSERT_TRUE(Tolva_ClientContainerInstance_Photon::SetLightVolumeFromPlane(xPhoton, 10.0f, Tolva_Vector_3(0, 5, 0), Tolva_Vector_3(0, 1, 0),
                                                                              1.0f));
    Tolva_Bounding_Box const& rxBox = xPhoton.m_xCustomVolume;
    Tolva_Vector_3 const xSize = rxBox.GetMax() - rxBox.GetMin();
    // Sideways the box takes the full range both ways, 2 * 10 = 20. Along the normal it covers the
    // 4 down to the plane plus the 10 above the light, which makes 14.
    EXPECT_NEAR(xSize.x, 20.0f, 1e-4f);
    EXPECT_NEAR(xSize.y, 14.0f, 1e-4f);
    EXPECT_NEAR(xSize.z, 20.0f, 1e-4f);
    // From the plane (y 1) to 10 above the light (y 15), in the plane's frame.
    Tolva_Matrix_3x3 const xFrame = xPhoton.m_xCustomVolumeOrientation.GetMatrix();
    Tolva_Vector_3 const xUp = xFrame.GetColumn(1);
    // Either sign of the axis passes here. The centre below settles it: (1 + 15) / 2 = 8 needs a
    // frame whose y points up.
    EXPECT_NEAR(std::fabs(xUp.y), 1.0f, 1e-5f);
    EXPECT_NEAR(rxBox.GetCentre().y, 8.0f, 1e-4f);

    // Below the plane the box lies on the other side of it.
    Tolva_Photon xBelow;
    ASSERT_TRUE(Tolva_ClientContainerInstance_Photon::SetLightVolumeFromPlane(xBelow, 10.0f, Tolva_Vector_3(0, -3, 0), Tolva_Vector_3(0, 1, 0),
                                                                              1.0f));
    // The light at y -3 reaches down to -13, so the box runs from the plane at 1 to -13 and its
    // centre is at -6.
    EXPECT_NEAR(xBelow.m_xCustomVolume.GetCentre().y, (1.0f + -13.0f) * 0.5f, 1e-4f);

    // 12 away: the plane misses the light.
    Tolva_Photon xFar;
    EXPECT_FALSE(Tolva_ClientContainerInstance_Photon::SetLightVolumeFromPlane(xFar, 10.0f, Tolva_Vector_3(0, 13, 0), Tolva_Vector_3(0, 1, 0),
                                                                               1.0f));
    // A failed fit leaves the photon's volume as it was, here the default box.
    EXPECT_EQ(xFar.m_xCustomVolume, Tolva_Bounding_Box());
}

// Four photons are set up by hand: one cut by the plane, the same one with the plane's normal
// reversed, one too high to reach it and one without a frustum.
TEST_F(Tolva_ClientContainerInstanceLightsTest, AProjectorPlaneFitNeedsThePlaneToCutItsFrustum)
{
    // Looking down -y from height 10, range 20: the floor (y 0) cuts it cleanly.
    Tolva_Photon xPhoton;
    // Without this flag the fit is refused, as the last case shows.
    xPhoton.m_uFlags |= Tolva_Photon::kuFrustum;
    xPhoton.m_xPosition = Tolva_Vector_3(0, 10, 0);
    // The third column is the direction of view, so this light looks along -y with +z as its up
    // direction.
    xPhoton.m_xOrientation = Tolva_Matrix_3x3::FromColumns(Tolva_Vector_3(1, 0, 0), Tolva_Vector_3(0, 0, 1), Tolva_Vector_3(0, -1, 0));
    xPhoton.m_fFieldOfView = kfHalfPi;
    xPhoton.m_fNearDistance = 1.0f;
    xPhoton.m_fRange = 20.0f;
    // Called after the fields are set and before the fit, here and for the photons below. Keep
    // that order when a case is added.
    xPhoton.UpdateVertices();
    bool bClean = false;
    // The frustum runs from y 9 at the near plane to y -10 at its range, so the floor at y 0
    // passes between both ends and crosses the side edges.
    ASSERT_TRUE(Projector::DoesPlaneIntersectFrustum(xPhoton, Tolva_Vector_3(0, 1, 0), 0.0f, bClean));
    EXPECT_TRUE(bClean);
    ASSERT_TRUE(Projector::SetLightVolumeFromPlane(xPhoton, Tolva_Vector_3(0, 1, 0), 0.0f));
    // The side edges end at the floor: a 90-degree cone 10 down is 20 wide there.
    Tolva_Bounding_Box const& rxBox = xPhoton.m_xCustomVolume;
    Tolva_Vector_3 const xSize = rxBox.GetMax() - rxBox.GetMin();
    // At a depth of 10 the half width is 10 * tan(45 degrees) = 10, hence 20 across in both
    // directions.
    EXPECT_NEAR(xSize.x, 20.0f, 1e-3f);
    EXPECT_NEAR(xSize.z, 20.0f, 1e-3f);
    EXPECT_NEAR(xSize.y, 9.0f, 1e-3f);   // from the near plane (1 down) to the floor
    Tolva_Vector_3 const xDown = xPhoton.m_xCustomVolumeOrientation.GetMatrix().GetColumn(1);
    // The box's own y axis follows the view, so its y extent measures depth from the light and not
    // world height.
    EXPECT_NEAR(xDown.y, -1.0f, 1e-5f);
    Tolva_Matrix_3x3 const xBasis = xPhoton.m_xCustomVolumeOrientation.GetMatrix();
    Tolva_Vector_3 const xThird = xBasis.GetColumn(0).Cross(xBasis.GetColumn(1));
    // A mirrored basis would give -1 here, which could not be expressed as a rotation.
    EXPECT_NEAR(xThird.Dot(xBasis.GetColumn(2)), 1.0f, 1e-4f);   // right-handed

    // The same plane given from below is turned to face the light.
    Tolva_Photon xFlipped;
    // With a distance of 0, reversing the normal describes the same floor, so the result has to
    // match the first fit. The near distance is left at its default, and equal centres depend on
    // that default agreeing with the 1 set above.
    xFlipped.m_uFlags |= Tolva_Photon::kuFrustum;
    xFlipped.m_xPosition = xPhoton.m_xPosition;
    xFlipped.m_xOrientation = xPhoton.m_xOrientation;
    xFlipped.m_fFieldOfView = kfHalfPi;
    xFlipped.m_fRange = 20.0f;
    xFlipped.UpdateVertices();
    ASSERT_TRUE(Projector::SetLightVolumeFromPlane(xFlipped, Tolva_Vector_3(0, -1, 0), 0.0f));
    EXPECT_NEAR(xFlipped.m_xCustomVolume.GetCentre().y, rxBox.GetCentre().y, 1e-3f);

    // A frustum wholly on the light's side of the plane gets no volume.
    Tolva_Photon xAbove;
    xAbove.m_uFlags |= Tolva_Photon::kuFrustum;
    // From y 50 with a range of 20 the frustum ends at y 30, well above the floor.
    xAbove.m_xPosition = Tolva_Vector_3(0, 50, 0);
    xAbove.m_xOrientation = xPhoton.m_xOrientation;
    xAbove.m_fFieldOfView = kfHalfPi;
    xAbove.m_fRange = 20.0f;
    xAbove.UpdateVertices();
    EXPECT_FALSE(Projector::DoesPlaneIntersectFrustum(xAbove, Tolva_Vector_3(0, 1, 0), 0.0f, bClean));
    EXPECT_FALSE(Projector::SetLightVolumeFromPlane(xAbove, Tolva_Vector_3(0, 1, 0), 0.0f));
    // And no frustum, no fit.
    Tolva_Photon xOmni;
    EXPECT_FALSE(Projector::SetLightVolumeFromPlane(xOmni, Tolva_Vector_3(0, 1, 0), 0.0f));
}

// Follows each definition value to the field of the light that it ends up in, then moves the root
// to show that an unattached light ignores it.
TEST_F(Tolva_ClientContainerInstanceLightsTest, ProjectorParametersReachThePhoton)
{
    AddCollection(1u, {2u});
    auto* const pxDefinition = Add<Tolva_Container_Projector>(CK::kuProjector, 2u);
    // Half the range at full intensity leaves a fading share of 0.5, which is the scale of 2
    // checked below.
    pxDefinition->m_xParam.m_fFullIntensityFraction = 0.5f;
    pxDefinition->m_xParam.m_uFlags = Projector::kuParamAngularFalloff | Projector::kuParamOrthographic;
    // The 2.0 lies above 1 on purpose: colours must arrive unclamped.
    pxDefinition->m_xParam.m_xColour = Tolva_Vector_3(0.5f, 0.25f, 2.0f);
    ASSERT_NE(Build(Tolva_Vector_3(1, 2, 3)), nullptr);
    Projector const* const pxProjector = Child<Projector>(0);
    Tolva_Photon const* const pxPhoton = pxProjector->GetPhoton();
    ASSERT_NE(pxPhoton, nullptr);
    EXPECT_TRUE(pxPhoton->HasFlag(Tolva_Photon::kuFrustum));
    EXPECT_TRUE(pxPhoton->HasFlag(Tolva_Photon::kuFrustumFalloff));
    EXPECT_TRUE(pxPhoton->HasFlag(Tolva_Photon::kuParallel));
    EXPECT_FALSE(pxPhoton->HasFlag(Tolva_Photon::kuCustomVolume));   // no owner, no volume
    EXPECT_FLOAT_EQ(pxPhoton->m_fFalloffScale, 2.0f);
    EXPECT_EQ(pxPhoton->m_xColour, Tolva_Vector_3(0.5f, 0.25f, 2.0f));
    EXPECT_EQ(pxPhoton->m_xPosition, Tolva_Vector_3(1, 2, 3));
    EXPECT_FLOAT_EQ(pxPhoton->m_fFieldOfView, pxDefinition->m_xParam.m_fFieldOfView);
    // A projector that no graph drives gets no functor, so nothing changes it before rendering.
    EXPECT_EQ(pxProjector->GetPreRenderFunctor(), nullptr);   // no graph flags

    // Unattached lights stay where they were placed.
    m_pxRoot->OnPositionChange(Tolva_Vector_3(9, 9, 9), Tolva_Matrix_3x3(), true);
    EXPECT_EQ(pxPhoton->m_xPosition, Tolva_Vector_3(1, 2, 3));
}

// Two sets of flags have to agree: the projector's say what it accepts from a graph, and the
// graph's channels say what it delivers. Here the graph delivers spread and colour.
TEST_F(Tolva_ClientContainerInstanceLightsTest, TheGraphSpreadOpensAProjectorConeNoWiderThan150Degrees)
{
    using Graph = Tolva_ClientContainerInstance_GraphColour;
    AddCollection(1u, {2u, 3u});
    auto* const pxDefinition = Add<Tolva_Container_Projector>(CK::kuProjector, 2u);
    pxDefinition->m_xParam.m_fFieldOfView = 0.5f;
    pxDefinition->m_xParam.m_uFlags = Projector::kuParamGraphCone | Projector::kuParamGraphIntensity | Projector::kuParamGraphTint;
    auto* const pxGraph = Add<Tolva_Container_GraphColour>(CK::kuGraphColour, 3u);
    pxGraph->m_xParam.m_uFlags = Graph::kuChannelSpread | Graph::kuChannelColour | Graph::kuFlagLoop;
    // Start and end are equal, so the sampled value does not depend on the time. The alpha of 10
    // carries the spread and takes the cone far beyond the cap of 150 degrees, about 2.618
    // radians.
    pxGraph->m_xParam.m_xColourGraph.Initialise(8, Tolva_RGBA(0.5f, 1, 1, 10), Tolva_RGBA(0.5f, 1, 1, 10), 0.0f, 1.0f);
    ASSERT_NE(Build(), nullptr);
    Projector* const pxProjector = Child<Projector>(0);
    Tolva_Photon* const pxPhoton = pxProjector->GetPhoton();
    ASSERT_NE(pxPhoton, nullptr);
    ASSERT_NE(pxPhoton->m_pxPreRenderFunctor, nullptr);
    // Run by hand, since nothing is rendered in this test.
    pxPhoton->m_pxPreRenderFunctor->Execute(*pxPhoton);
    EXPECT_FLOAT_EQ(pxPhoton->m_fFieldOfView, Tolva_ContainerLight::kfMaxConeAngle);
    EXPECT_FLOAT_EQ(pxPhoton->m_xColour.x, 0.5f);
    // The graph has no intensity channel switched on, so the projector's intensity stays at 1
    // although the projector would accept one.
    EXPECT_FLOAT_EQ(pxPhoton->m_fProjectorIntensity, 1.0f);

    // The graph stops applying: the plain colour comes back once.
    pxGraph->m_xParam.m_uFlags = Graph::kuFlagLoop;
    // Makes the second run belong to a new frame.
    Tolva_TimersTestAccess::SetFrameNumber(2);
    pxPhoton->m_pxPreRenderFunctor->Execute(*pxPhoton);
    EXPECT_FLOAT_EQ(pxPhoton->m_xColour.x, 1.0f);
    // Cleared along with the restored colour; it marks a light whose colour a graph currently
    // sets.
    EXPECT_FALSE(pxProjector->HasFlag(Tolva_ClientContainerInstance::kuFlagGraphColour));
}

// The box is given in the light's own space, so both its centre and its axes have to follow the
// light's placement.
TEST_F(Tolva_ClientContainerInstanceLightsTest, APhotonsOwnBoxTurnsAndMovesWithIt)
{
    AddCollection(1u, {2u});
    auto* const pxDefinition = Add<Tolva_Container_Photon>(CK::kuPhoton, 2u);
    // The cone parameter shows up on the light as angular falloff, checked below.
    pxDefinition->m_xParam.m_uFlags = Photon::kuParamOwnVolume | Photon::kuParamCone;
    // A unit box one in front of the light.
    pxDefinition->m_xParam.m_xCustomVolume = Tolva_Bounding_Box(Tolva_Vector_3(-0.5f, -0.5f, 0.5f), Tolva_Vector_3(0.5f, 0.5f, 1.5f));
    ASSERT_NE(Build(Tolva_Vector_3(10, 0, 0), AboutY(kfHalfPi)), nullptr);
    Photon* const pxPart = Child<Photon>(0);
    Tolva_Photon const* const pxPhoton = pxPart->GetPhoton();
    ASSERT_NE(pxPhoton, nullptr);
    EXPECT_TRUE(pxPhoton->HasFlag(Tolva_Photon::kuCustomVolume));
    EXPECT_TRUE(pxPhoton->HasFlag(Tolva_Photon::kuAngularFalloff));
    EXPECT_TRUE(pxPart->HasFlag(Photon::kuFlagVolumeFollows));
    Tolva_Vector_3 const xCentre = pxPhoton->m_xCustomVolume.GetCentre();
    // The box's centre (0, 0, 1) turns to (1, 0, 0), and the light's position (10, 0, 0) brings it
    // to (11, 0, 0).
    EXPECT_NEAR(xCentre.x, 11.0f, 1e-5f);   // "in front" is now to the side
    EXPECT_NEAR(xCentre.z, 0.0f, 1e-5f);
    Tolva_Vector_3 const xSize = pxPhoton->m_xCustomVolume.GetMax() - pxPhoton->m_xCustomVolume.GetMin();
    // The turn is kept in the orientation next to the box, so the box itself must not grow.
    EXPECT_NEAR(xSize.x, 1.0f, 1e-5f);
    Tolva_Matrix_3x3 const xTurned = pxPhoton->m_xCustomVolumeOrientation.GetMatrix();
    EXPECT_NEAR(xTurned.GetColumn(2).x, 1.0f, 1e-5f);

    // Attached, it follows the part.
    pxPart->SetAttachedToMarkerPoint();
    pxPart->OnPositionChange(Tolva_Vector_3(0, 5, 0), Tolva_Matrix_3x3(), true);
    EXPECT_EQ(pxPhoton->m_xPosition, Tolva_Vector_3(0, 5, 0));
    // The new placement starts again from the definition's box: the unturned centre (0, 0, 1) plus
    // (0, 5, 0) gives (0, 5, 1). Applying the move to the already turned box would leave the
    // offset on x.
    EXPECT_NEAR(pxPhoton->m_xCustomVolume.GetCentre().z, 1.0f, 1e-5f);
    EXPECT_NEAR(pxPhoton->m_xCustomVolume.GetCentre().y, 5.0f, 1e-5f);
}

// One strobe call on the root reaches both children, but each reacts in its own way: the photon is
// switched off as a whole, while the projector loses its far fade and its shadows.
TEST_F(Tolva_ClientContainerInstanceLightsTest, StrobesSwitchPhotonsAndProjectorFades)
{
    AddCollection(1u, {2u, 3u});
    Add<Tolva_Container_Photon>(CK::kuPhoton, 2u);   // strobe switches the light by default
    auto* const pxProjector = Add<Tolva_Container_Projector>(CK::kuProjector, 3u);
    // Asks for the strobe to act on the fade; the definition's shadow values below are what it has
    // to bring back.
    pxProjector->m_xParam.m_uFlags = Projector::kuParamStrobeFade;
    pxProjector->m_xShadow.m_uFlags = Tolva_Photon::kuShadowsFromInstances;
    pxProjector->m_xShadow.m_fStrength = 0.5f;
    ASSERT_NE(Build(), nullptr);
    Tolva_Photon const* const pxOmni = Child<Photon>(0)->GetPhoton();
    Tolva_Photon const* const pxFrustum = Child<Projector>(1)->GetPhoton();
    ASSERT_NE(pxOmni, nullptr);
    ASSERT_NE(pxFrustum, nullptr);
    EXPECT_TRUE(pxOmni->HasFlag(Tolva_Photon::kuActive));
    m_pxRoot->SetStrobe(false);
    EXPECT_FALSE(pxOmni->HasFlag(Tolva_Photon::kuActive));
    // While the strobe is off, the light holds neutral values: no fade, no shadow flags and a
    // shadow strength of 1.
    EXPECT_FALSE(pxFrustum->m_bFarFadeEnabled);
    EXPECT_EQ(pxFrustum->m_fFarFadeStart, 0.0f);
    EXPECT_EQ(pxFrustum->m_uShadowFlags, 0u);
    EXPECT_EQ(pxFrustum->m_fShadowStrength, 1.0f);
    m_pxRoot->SetStrobe(true);
    EXPECT_TRUE(pxOmni->HasFlag(Tolva_Photon::kuActive));
    EXPECT_TRUE(pxFrustum->m_bFarFadeEnabled);
    // Compared with the definition, so switching back on has to restore the configured values
    // rather than the neutral ones.
    EXPECT_EQ(pxFrustum->m_fFarFadeStart, pxProjector->m_xParam.m_fFadeDistance);
    EXPECT_EQ(pxFrustum->m_uShadowFlags, Tolva_Photon::kuShadowsFromInstances);
    EXPECT_EQ(pxFrustum->m_fShadowStrength, 0.5f);
}

TEST_F(Tolva_ClientContainerInstanceLightsTest, ARebuildKeepsTheLightAndDestructionFreesIt)
{
    AddCollection(1u, {2u});
    Add<Tolva_Container_Photon>(CK::kuPhoton, 2u);
    ASSERT_NE(Build(), nullptr);
    Photon* const pxPart = Child<Photon>(0);
    Tolva_Photon const* const pxPhoton = pxPart->GetPhoton();
    ASSERT_NE(pxPhoton, nullptr);
    // Taken while the light exists, because after DestroyTree the photon pointer must not be read
    // any more and the lookup needs just the handle.
    int const iHandle = pxPhoton->m_iHandle;
    Tolva_ContainerInstance_Properties xProperties;
    pxPart->Initialise(m_pxRoot, xProperties);
    // The same pointer means that the second Initialise reused its light; a new one would leave
    // the first without an owner.
    EXPECT_EQ(pxPart->GetPhoton(), pxPhoton);
    DestroyTree();
    EXPECT_EQ(Tolva_Photon_System::GetPhotonPointer(iHandle), nullptr);
}
