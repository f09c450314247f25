// Coronas: their fades as a view sees them, the pool's handles and the
// level-placed coronas that show theirs through it.
#include <gtest/gtest.h>

#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_Neighbours.h"
#include "Tolva/Independent/Entity/DynamicLight/Tolva_DynamicLight_Neighbours.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"
#include "Tolva/Independent/SpecialFX/Tolva_StaticCorona.h"

namespace Tolva_Corona_Pool_Test
{
using CS = Tolva_Corona_System;

// The distance fade is linear from 60 m to 75 m, so 70 m gives (75 - 70) / 15, a third. The near
// fade is depth over radius, so 1 m with radius 2 gives a half; radius 0 has to bypass that ratio.
// A directional corona seen from behind is dimmed to about a quarter, not removed.
TEST(Tolva_CoronaLightScaleTest, DirectionalDistanceAndNearFades)
{
    // The view at the origin looks along +z; no near plane.
    Tolva_Vector_3 const xView(0.0f, 0.0f, 0.0f), xForward(0.0f, 0.0f, 1.0f), xNoOffset(0.0f, 0.0f, 0.0f);
    struct Case
    {
        char const* szName;
        float fZ, fRadius;
        uint32_t uOptions;
        Tolva_Vector_3 xDirection;
        float fExpected;
    };
    uint32_t const D = Tolva_Corona::kuOptionDirectional;
    Case const axCases[] = {
        {"directional, seen from behind", 10.0f, 1.0f, D, {0.0f, 0.0f, 1.0f}, 0.2509804f},
        {"directional, seen from the front", 10.0f, 1.0f, D, {0.0f, 0.0f, -1.0f}, 1.0f},
        {"60 m", 60.0f, 1.0f, 0, {}, 1.0f},
        {"70 m: a third", 70.0f, 1.0f, 0, {}, 1.0f / 3.0f},
        {"75 m: none", 75.0f, 1.0f, 0, {}, 0.0f},
        {"80 m without its distance fade", 80.0f, 1.0f, Tolva_Corona::kuOptionNoDistanceFade, {}, 1.0f},
        {"half its radius away: half", 1.0f, 2.0f, 0, {}, 0.5f},
        {"behind the view: nothing", -1.0f, 2.0f, 0, {}, 0.0f},
        {"near without its near fade", 1.0f, 2.0f, Tolva_Corona::kuOptionNoNearFade, {}, 1.0f},
        {"radius 0: no near fade", 0.5f, 0.0f, 0, {}, 1.0f},
        {"hidden", 10.0f, 1.0f, Tolva_Corona::kuOptionHidden, {}, 0.0f},
    };
    for (Case const& c : axCases)
    {
        Tolva_Corona xCorona;
        xCorona.m_xPosition = {0.0f, 0.0f, c.fZ};
        xCorona.m_fSize = c.fRadius;
        xCorona.m_uOptions = c.uOptions;
        xCorona.m_xDirection = c.xDirection;
        float const fScale = xCorona.CalcLightScale(xView, xNoOffset, xForward, 0.0f);
        // An expected 0 means nothing to draw, and the scale may then be negative instead of
        // clamped, so whoever uses it has to test for zero or less.
        if (c.fExpected == 0.0f)
            EXPECT_LE(fScale, 0.0f) << c.szName;
        else
            EXPECT_NEAR(c.fExpected, fScale, 1e-5f) << c.szName;
    }
}

// Gives each test a pool of its own, which is why tests can compare the pooled count with fixed
// numbers and leave coronas behind for Shutdown.
class Tolva_CoronaPoolTest : public ::testing::Test
{
protected:
    void SetUp() override { CS::Initialise(); }
    void TearDown() override { CS::Shutdown(); }
};

TEST_F(Tolva_CoronaPoolTest, NewCoronasAreBlankAndACopyOfNothingIsBlankAndHidden)
{
    // Not const, because DestroyCorona takes the handle by reference and sets it to -1.
    int iFirst = CS::CreateCorona();
    ASSERT_NE(-1, iFirst);
    Tolva_Corona const& rxNew = *CS::GetCorona(iFirst);
    EXPECT_EQ(0.0f, rxNew.m_fSize);
    EXPECT_EQ(0, rxNew.m_iTextureIndex);
    EXPECT_EQ(0u, rxNew.m_uOptions);
    EXPECT_FLOAT_EQ(-0.2509804f, rxNew.m_fMaximumAngle);

    // A record handed back keeps its fields in the pool: a copy of a handle
    // that does not resolve reuses it and must not show them.
    Tolva_Corona& rxUsed = *CS::GetCorona(iFirst);
    // Values that differ from the defaults, so that anything left over in the reused record would
    // show up in the copy.
    rxUsed.m_iTextureIndex = 7;
    rxUsed.m_fSize = 3.0f;
    CS::DestroyCorona(iFirst);
    EXPECT_EQ(-1, iFirst);
    // An unresolved handle still yields a valid new corona, not -1. It is blank and hidden, so the
    // caller can set it up or destroy it as usual while nothing is drawn.
    int const iCopy = CS::CopyCorona(12345);
    ASSERT_NE(-1, iCopy);
    Tolva_Corona const& rxCopy = *CS::GetCorona(iCopy);
    EXPECT_EQ(0, rxCopy.m_iTextureIndex);
    EXPECT_EQ(0.0f, rxCopy.m_fSize);
    EXPECT_TRUE(rxCopy.m_uOptions & Tolva_Corona::kuOptionHidden);

    // A real copy takes every field but the functor.
    struct Functor : Tolva_Corona_PreRenderFunctor
    {
        void Execute(Tolva_Corona&) override {}
    } xFunctor;
    int const iSource = CS::CreateCorona();
    Tolva_Corona& rxSource = *CS::GetCorona(iSource);
    rxSource.m_fSize = 2.0f;
    rxSource.m_iTextureIndex = 4;
    rxSource.m_uOptions = Tolva_Corona::kuOptionDirectional;
    // Set on the source so that the null check on the twin shows the copy dropped the pointer, not
    // that there was none to take.
    rxSource.m_pxPreRenderFunctor = &xFunctor;
    Tolva_Corona const& rxTwin = *CS::GetCorona(CS::CopyCorona(iSource));
    EXPECT_EQ(2.0f, rxTwin.m_fSize);
    EXPECT_EQ(4, rxTwin.m_iTextureIndex);
    EXPECT_EQ(Tolva_Corona::kuOptionDirectional, rxTwin.m_uOptions);
    EXPECT_EQ(nullptr, rxTwin.m_pxPreRenderFunctor);

    // Destroying -1 must do nothing; the pool holds three coronas here: the blank copy, the source
    // and its twin.
    uint32_t const uCount = CS::GetNumPooledCoronas();
    int iNone = -1;
    CS::DestroyCorona(iNone);
    EXPECT_EQ(uCount, CS::GetNumPooledCoronas());
}

// The hidden option is read on each Render call, ahead of the functor, so the same corona starts
// calling it as soon as the option is cleared.
TEST_F(Tolva_CoronaPoolTest, AHiddenCoronaNeverCallsItsFunctor)
{
    struct Counter : Tolva_Corona_PreRenderFunctor
    {
        int iCalls = 0;
        void Execute(Tolva_Corona&) override { ++iCalls; }
    } xCounter;
    Tolva_Corona xCorona;
    xCorona.m_pxPreRenderFunctor = &xCounter;
    xCorona.m_uOptions = Tolva_Corona::kuOptionHidden;
    xCorona.Render();
    EXPECT_EQ(0, xCounter.iCalls);
    xCorona.m_uOptions = 0;
    xCorona.Render();
    EXPECT_EQ(1, xCounter.iCalls);
}

// UpdateCorona brings the pooled corona in line with the fields: a texture index of -1 means none
// is held, a valid one creates it or rewrites the one already held, and going back to -1 destroys
// it.
TEST_F(Tolva_CoronaPoolTest, AStaticCoronaShowsOneUntilItsTextureGoes)
{
    Tolva_StaticCorona xStatic;
    xStatic.UpdateCorona();
    EXPECT_EQ(-1, xStatic.m_iCoronaHandle) << "texture -1: no corona";

    xStatic.m_iTextureIndex = 2;
    xStatic.m_fRadius = 1.5f;
    // These are the static corona's own flag bits, which UpdateCorona translates into the pooled
    // corona's options; the check below compares against the option names, not these numbers.
    xStatic.m_uFlags = 0x1u | 0x4u;   // directional, no near fade
    xStatic.UpdateCorona();
    Tolva_Corona const* const pxShown = CS::GetCorona(xStatic.m_iCoronaHandle);
    ASSERT_NE(nullptr, pxShown);
    EXPECT_EQ(1.5f, pxShown->m_fSize);
    EXPECT_EQ(2, pxShown->m_iTextureIndex);
    EXPECT_EQ(Tolva_Corona::kuOptionDirectional | Tolva_Corona::kuOptionNoNearFade, pxShown->m_uOptions);
    // Kept aside because the static corona's own handle becomes -1 at the end, and the old value
    // is needed to show that the pool no longer resolves it.
    int const iHandle = xStatic.m_iCoronaHandle;
    xStatic.UpdateCorona();
    EXPECT_EQ(iHandle, xStatic.m_iCoronaHandle) << "updated in place";

    xStatic.m_iTextureIndex = -1;
    xStatic.UpdateCorona();
    EXPECT_EQ(-1, xStatic.m_iCoronaHandle);
    EXPECT_EQ(nullptr, CS::GetCorona(iHandle));
}
}  // namespace Tolva_Corona_Pool_Test

namespace Tolva_Corona_Pool_Test
{
// A dynamic light's and a container's coronas come from the pool by default.
TEST_F(Tolva_CoronaPoolTest, TheLightsDefaultCoronasAreThePools)
{
    Tolva_DynamicLight_Neighbours& rxDefault = Tolva_DynamicLight_Neighbours::Get();
    int iCorona = rxDefault.CreateCorona();
    ASSERT_NE(-1, iCorona);
    // Comparing addresses shows that both lookups reach the same record and not equal copies.
    EXPECT_EQ(CS::GetCorona(iCorona), rxDefault.GetCorona(iCorona));
    EXPECT_EQ(1u, CS::GetNumPooledCoronas());
    rxDefault.DestroyCorona(iCorona);
    EXPECT_EQ(-1, iCorona);
    EXPECT_EQ(0u, CS::GetNumPooledCoronas());

    // An attachment's corona is a pooled copy it places and frees.
    Tolva_AnimationAttachment_Neighbours& rxAttachments = Tolva_AnimationAttachment_Neighbours::Get();
    int const iSource = CS::CreateCorona();
    CS::GetCorona(iSource)->m_fSize = 2.0f;
    int const iCopy = rxAttachments.CopyCorona(iSource);
    ASSERT_NE(-1, iCopy);
    EXPECT_EQ(2.0f, CS::GetCorona(iCopy)->m_fSize);
    rxAttachments.SetCoronaPosition(iCopy, Tolva_Vector_3(1.0f, 2.0f, 3.0f));
    rxAttachments.SetCoronaDirection(iCopy, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(Tolva_Vector_3(1.0f, 2.0f, 3.0f), CS::GetCorona(iCopy)->m_xPosition);
    EXPECT_EQ(Tolva_Vector_3(0.0f, 1.0f, 0.0f), CS::GetCorona(iCopy)->m_xDirection);
    // Unlike the pool's CopyCorona, which answers an unresolved handle with a hidden blank, this
    // one passes -1 through, so an attachment without a corona takes up no record.
    EXPECT_EQ(-1, rxAttachments.CopyCorona(-1));
    rxAttachments.DestroyCorona(iCopy);
    // This DestroyCorona leaves the caller's const handle unchanged, so release is checked by
    // looking the old handle up, not by expecting -1 in it.
    EXPECT_EQ(nullptr, CS::GetCorona(iCopy));
}
}  // namespace Tolva_Corona_Pool_Test
