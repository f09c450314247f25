// Light shafts: the pool's records, their boxes and visibility, and the
// frame's walk over them.
#include <gtest/gtest.h>

#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft.h"
#include "Tolva/Independent/SpecialFX/Tolva_LightShaft_System.h"
#include "Tolva/Independent/Visibility/Tolva_Visibility_System.h"

#include <algorithm>
#include <vector>

namespace Tolva_LightShaft_Pool_Test
{
using LS = Tolva_LightShaft_System;

// Each test gets a fresh pool. TearDown also runs after a test that has already shut the pool down
// itself, so Shutdown has to bear a second call.
class Tolva_LightShaftPoolTest : public ::testing::Test
{
protected:
    void SetUp() override { LS::Initialise(); }
    void TearDown() override { LS::Shutdown(); }
};

TEST_F(Tolva_LightShaftPoolTest, NewShaftsTakeTheDefaultsAndFreedHandlesResolveToNothing)
{
    Tolva_LightShaft* const pxShaft = LS::CreateLightShaft();
    ASSERT_NE(pxShaft, nullptr);
    // The handle stored in the record has to lead back to that same record.
    EXPECT_EQ(LS::GetLightShaftPointer(pxShaft->m_iHandle), pxShaft);
    EXPECT_EQ(pxShaft->m_afConeShape[1], 2.5f);
    EXPECT_EQ(pxShaft->m_afConeShape[3], 10.0f);
    EXPECT_EQ(pxShaft->m_afCoronaSize[0], 3.0f);
    EXPECT_EQ(pxShaft->m_afCoronaSize[1], 2.0f);
    EXPECT_EQ(pxShaft->m_aafColour[0][0], 1.0f);
    EXPECT_EQ(pxShaft->m_aafColour[1][0], 0.0f);
    EXPECT_TRUE(pxShaft->m_bEnabled);
    EXPECT_EQ(pxShaft->m_iCoronaTextureIndex, -1);

    // A freed record keeps its values until it is handed out again.
    pxShaft->m_afConeShape[1] = 7.0f;
    // Two fields are moved off their defaults before the shaft is freed. If creation did not reset
    // the record, the next shaft could come out disabled and 7 wide.
    pxShaft->m_bEnabled = false;
    int const iHandle = pxShaft->m_iHandle;
    LS::DestroyLightShaft(pxShaft);
    EXPECT_EQ(LS::GetLightShaftPointer(iHandle), nullptr);
    LS::DestroyLightShaft(pxShaft);   // twice: ignored
    LS::DestroyLightShaft(nullptr);
    Tolva_LightShaft xOutside;        // not the pool's
    LS::DestroyLightShaft(&xOutside);
    Tolva_LightShaft* const pxAgain = LS::CreateLightShaft();
    ASSERT_NE(pxAgain, nullptr);
    EXPECT_EQ(pxAgain->m_afConeShape[1], 2.5f);
    EXPECT_TRUE(pxAgain->m_bEnabled);
    // One live shaft after one creation: the second destroy, the null and the outside record have
    // neither lowered the count nor freed anything twice. The count is unsigned, so a decrement
    // too many would show as a huge number.
    EXPECT_EQ(LS::GetNumPooledLightShafts(), 1u);

    // The holder frees its shaft with itself; Reset frees every shaft.
    {
        Tolva_LightShaft_Holder xHolder;
        ASSERT_NE(xHolder.Create(), nullptr);
        // A second Create on a holder that already has a shaft returns that shaft and takes no
        // further record, which is why the count is 2: this one and pxAgain.
        EXPECT_EQ(xHolder.Create(), xHolder.Get());
        EXPECT_EQ(LS::GetNumPooledLightShafts(), 2u);
    }
    EXPECT_EQ(LS::GetNumPooledLightShafts(), 1u);
    LS::Reset();
    EXPECT_EQ(LS::GetNumPooledLightShafts(), 0u);
    LS::Shutdown();
    EXPECT_EQ(LS::CreateLightShaft(), nullptr);   // no pool
}

TEST(Tolva_LightShaftTest, TheBoxTakesTheCoronaAndTurnsWithTheShaft)
{
    Tolva_LightShaft xShaft;
    xShaft.ResetToDefaults();
    xShaft.m_xPosition = Tolva_Vector_3(1.0f, 2.0f, 3.0f);
    xShaft.m_afConeShape[0] = 0.5f;   // raised to the corona's size of 3
    xShaft.UpdateBoundingBox();
    // With the radius at 3 the box spans 1 - 3 to 1 + 3 in x and 2 - 3 to 2 + 3 in y. Along the
    // shaft it runs from the start distance 0 to the end distance 10, so z goes from 3 to 13.
    EXPECT_EQ(xShaft.m_xWorldBox.GetMin(), Tolva_Vector_3(-2.0f, -1.0f, 3.0f));
    EXPECT_EQ(xShaft.m_xWorldBox.GetMax(), Tolva_Vector_3(4.0f, 5.0f, 13.0f));
    // A corona past the end lengthens the box; the shaft along +x.
    xShaft.m_afCoronaSize[1] = 12.0f;
    // The columns are where the shaft's own x, y and z axes point in the world: y, z and x. Such a
    // turn only swaps axes, so the corners come out exact and can be compared with ==.
    xShaft.m_xOrientation.SetColumn(0, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    xShaft.m_xOrientation.SetColumn(1, Tolva_Vector_3(0.0f, 0.0f, 1.0f));
    xShaft.m_xOrientation.SetColumn(2, Tolva_Vector_3(1.0f, 0.0f, 0.0f));
    xShaft.UpdateBoundingBox();
    // The length is now the corona's 12 instead of 10, so x runs from 1 to 13, while the radius of
    // 3 gives 2 - 3 to 2 + 3 in y and 3 - 3 to 3 + 3 in z.
    EXPECT_EQ(xShaft.m_xWorldBox.GetMin(), Tolva_Vector_3(1.0f, -1.0f, 0.0f));
    EXPECT_EQ(xShaft.m_xWorldBox.GetMax(), Tolva_Vector_3(13.0f, 5.0f, 6.0f));
}

TEST(Tolva_LightShaftTest, AConeNeedsWidthLengthColourAndATextureACoronaItsTextureAndSize)
{
    struct Case
    {
        char const* szName;
        float fStartRadius, fEndRadius, fStartDistance, fEndDistance, fColour;
        int iTexture;
        bool bShaft;
    };
    // Each row after the first spoils or varies one condition of a visible cone. The colour limit
    // is one step of 8 bits: 0.003 * 255 = 0.765 is still black, 0.004 * 255 = 1.02 is not. A NaN
    // colour has to count as black, so the comparison must be written to fail for it.
    Case const axCases[] = {
        {"textured", 0.0f, 2.5f, 0.0f, 10.0f, 1.0f, 4, true},
        {"no texture", 0.0f, 2.5f, 0.0f, 10.0f, 1.0f, -1, false},
        {"no width", 0.0f, 0.0f, 0.0f, 10.0f, 1.0f, 4, false},
        {"no length", 0.0f, 2.5f, 5.0f, 5.0f, 1.0f, 4, false},
        {"black at 8 bits", 0.0f, 2.5f, 0.0f, 10.0f, 0.003f, 4, false},
        {"just above black", 0.0f, 2.5f, 0.0f, 10.0f, 0.004f, 4, true},
        {"NaN colour", 0.0f, 2.5f, 0.0f, 10.0f, __builtin_nanf(""), 4, false},
    };
    for (Case const& c : axCases)
    {
        Tolva_LightShaft xShaft;
        xShaft.ResetToDefaults();
        xShaft.m_afConeShape[0] = c.fStartRadius;
        xShaft.m_afConeShape[1] = c.fEndRadius;
        xShaft.m_afConeShape[2] = c.fStartDistance;
        xShaft.m_afConeShape[3] = c.fEndDistance;
        for (int i = 0; i < 3; ++i)
            xShaft.m_aafColour[0][i] = xShaft.m_aafColour[1][i] = c.fColour;
        // Only the second texture slot is filled, so one texture in either place has to be enough.
        // The "no texture" row also relies on ResetToDefaults leaving the other slots empty.
        xShaft.m_aiTextureIndex[1] = c.iTexture;
        EXPECT_EQ(xShaft.IsShaftVisible(), c.bShaft) << c.szName;
    }
    // A black shaft of no length still shows its corona.
    Tolva_LightShaft xCorona;
    xCorona.ResetToDefaults();
    // Equal start and end distances leave the cone no length, and the corona's answer must not
    // depend on that.
    xCorona.m_afConeShape[2] = xCorona.m_afConeShape[3] = 4.0f;
    EXPECT_FALSE(xCorona.IsCoronaVisible());
    xCorona.m_iCoronaTextureIndex = 2;
    EXPECT_TRUE(xCorona.IsCoronaVisible());
    xCorona.m_afCoronaSize[0] = 0.0f;
    EXPECT_FALSE(xCorona.IsCoronaVisible());
}

// Counts the shafts the walk hands over (the functor runs just before).
struct CountingFunctor final : Tolva_LightShaft_PreRenderFunctor
{
    // Stores the pointers in the order of the walk without owning the shafts.
    void Execute(Tolva_LightShaft& rxShaft) override { apxSeen.push_back(&rxShaft); }
    std::vector<Tolva_LightShaft*> apxSeen;
};

bool g_bHideNegativeX = false;
// True means visible. A box is hidden only if its largest x is below 0, so it lies wholly on the
// negative side; a tree node that also holds the shaft at x = 5 is kept, and its children can
// still be asked.
bool HideNegativeX(Tolva_Bounding_Box const& rxBox, bool, bool) { return !(g_bHideNegativeX && rxBox.GetMax().x < 0.0f); }

TEST_F(Tolva_LightShaftPoolTest, TheWalkDrawsEnabledShaftsInTheFrustumThatAreNotOccluded)
{
    // The render switch, the occlusion test and the camera's planes are shared by the whole
    // process, so they are saved here and put back at the end for the tests that follow.
    bool const bSwitch = Tolva_Render::IsSystemEnabled(LS::kuRenderSwitch);
    Tolva_Render::SetSystemEnabled(LS::kuRenderSwitch, true);
    auto* const pfnSavedTest = Tolva_Visibility_System::s_pfnOcclusionTest;
    Tolva_Visibility_System::s_pfnOcclusionTest = &HideNegativeX;
    Tolva_Frustum_Planes const xSavedPlanes = Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes;
    Tolva_Frustum_Planes xPlanes;   // everything beyond y = 100 is outside
    xPlanes.SetNormal(0, Tolva_Vector_3(0.0f, 1.0f, 0.0f));
    xPlanes.m_afDistances[0] = 100.0f;
    Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes = xPlanes;

    CountingFunctor xFunctor;
    struct Placed
    {
        Tolva_Vector_3 xPosition;
        bool bEnabled;
    };
    // In order: visible, disabled, outside the frustum, and in the frustum but on the side the
    // occlusion test can hide. With the default radius of 3 the third box starts at y = 197, well
    // past the plane at 100, and the last one ends at x = -47.
    Placed const axPlaced[] = {{{5.0f, 0.0f, 0.0f}, true}, {{5.0f, 0.0f, 0.0f}, false}, {{5.0f, 200.0f, 0.0f}, true}, {{-50.0f, 0.0f, 0.0f}, true}};
    std::vector<Tolva_LightShaft*> apxShafts;
    for (Placed const& rx : axPlaced)
    {
        Tolva_LightShaft* const pxShaft = LS::CreateLightShaft();
        ASSERT_NE(pxShaft, nullptr);
        pxShaft->m_xPosition = rx.xPosition;
        pxShaft->m_bEnabled = rx.bEnabled;
        // A shaft without a texture would not count as visible, and the walk would have no reason
        // to hand it over.
        pxShaft->m_aiTextureIndex[0] = 1;
        pxShaft->m_pxPreRenderFunctor = &xFunctor;
        // The box is worked out only on request, so this has to follow the change of position;
        // otherwise the shaft would be culled by where it was before.
        pxShaft->UpdateBoundingBox();
        apxShafts.push_back(pxShaft);
    }
    Tolva_TimersTestAccess::SetFrameNumber(40);
    LS::Render();
    // The enabled shafts inside the frustum, at x = 5 and x = -50, while
    // nothing is occluded; the disabled one and the one beyond y = 100 not.
    ASSERT_EQ(xFunctor.apxSeen.size(), 2u);
    // The shafts are searched for because the test does not rely on the order of the walk.
    EXPECT_NE(std::find(xFunctor.apxSeen.begin(), xFunctor.apxSeen.end(), apxShafts[0]), xFunctor.apxSeen.end());
    EXPECT_NE(std::find(xFunctor.apxSeen.begin(), xFunctor.apxSeen.end(), apxShafts[3]), xFunctor.apxSeen.end());
    float fFade = 0.0f, fCorona = 0.0f, fSize = 0.0f, fDistance = 0.0f;
    int iLevel = -1;
    apxShafts[0]->GetParamsForCurrentCamera(fFade, iLevel, fCorona, fSize, fDistance);
    EXPECT_EQ(fFade, 1.0f);
    EXPECT_TRUE(apxShafts[0]->IsShaftDrawn());

    // Occluded from the next frame on: its tree nodes are asked again only
    // once their re-test frame has passed, at most 25 frames later.
    g_bHideNegativeX = true;
    xFunctor.apxSeen.clear();
    // Frame 66 is 26 after frame 40, one more than the longest wait of 25, so no node can still be
    // using its earlier answer of "visible".
    Tolva_TimersTestAccess::SetFrameNumber(66);
    LS::Render();
    EXPECT_EQ(xFunctor.apxSeen, std::vector<Tolva_LightShaft*>{apxShafts[0]});

    // A destroyed shaft leaves the walk.
    LS::DestroyLightShaft(apxShafts[0]);
    xFunctor.apxSeen.clear();
    // The occlusion test still hides the shaft at x = -50, so an empty list shows that the
    // destroyed shaft at x = 5 is gone.
    Tolva_TimersTestAccess::SetFrameNumber(67);
    LS::Render();
    EXPECT_TRUE(xFunctor.apxSeen.empty());

    g_bHideNegativeX = false;
    Tolva_Camera::GetCurrentCamera().m_xFrustumPlanes = xSavedPlanes;
    Tolva_Visibility_System::s_pfnOcclusionTest = pfnSavedTest;
    Tolva_Render::SetSystemEnabled(LS::kuRenderSwitch, bSwitch);
}
}  // namespace Tolva_LightShaft_Pool_Test
