// The portable mesh render effects: creation by type, the x-ray's frames and
// sphere scale factors, its default rig, and the shadow matrix that frames
// the cut-open capsule in the x-ray's own shadow map.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Project/Tamber4/Game/Independent/SpecialFX/ZT_MeshRenderEffect.h"
#include "Tests/Project/Tamber4/Game/Independent/SpecialFX/ZT_XRayRigs_TestSupport.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"

namespace ZT_MeshRenderEffect_Test
{
using XRay = ZT_MeshRenderEffect_XRay;

struct EffectDeleter
{
    void operator()(ZT_MeshRenderEffect* pxEffect) const { ZT_MeshRenderEffect::Release(pxEffect); }
};
using EffectPtr = std::unique_ptr<ZT_MeshRenderEffect, EffectDeleter>;

XRay* AsXRay(EffectPtr const& rpxEffect) { return static_cast<XRay*>(rpxEffect.get()); }

TEST(ZT_MeshRenderEffectTest, CreateMakesTheKindOfItsTypeAndNothingForOthers)
{
    struct Case
    {
        unsigned int uType;
        bool bMade;
    };
    for (Case const& rxCase : {Case{1, true}, Case{2, true}, Case{3, false}, Case{0, false}, Case{4, false}})
    {
        EffectPtr const pxEffect(ZT_MeshRenderEffect::Create(rxCase.uType));
        ASSERT_EQ(pxEffect != nullptr, rxCase.bMade) << rxCase.uType;
        if (!pxEffect)
            continue;
        EXPECT_EQ(static_cast<unsigned>(pxEffect->GetType()), rxCase.uType);
        EXPECT_FALSE(pxEffect->IsInUse());
        EXPECT_TRUE(pxEffect->IsVisible());
    }
    ZT_MeshRenderEffect::Release(nullptr);
}

TEST(ZT_MeshRenderEffectTest, SphereScaleFactorsFollowTheOverallScale)
{
    struct Case
    {
        float fOverall;
        float fSphere, fMuscle, fMuscle2, fMuscle3, fInner;
    };
    Case const axCases[] = {
        {1.0f, 0.25f, 0.25f, 0.25f, 0.25f, 0.075f},
        {2.0f, 0.5f, 0.5f, 0.5f, 0.5f, 0.075f},  // the inner sphere keeps its size
        {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.075f},
    };
    for (Case const& rxCase : axCases)
    {
        EffectPtr const pxEffect(ZT_MeshRenderEffect::Create(ZT_MESHRENDEREFFECT_TYPE_XRAY));
        XRay* const pxXRay = AsXRay(pxEffect);
        pxXRay->SetOverallScale(rxCase.fOverall);
        EXPECT_FLOAT_EQ(pxXRay->GetSphereScaleFactor(), rxCase.fSphere) << rxCase.fOverall;
        EXPECT_FLOAT_EQ(pxXRay->GetMuscleSphereScaleFactor(), rxCase.fMuscle) << rxCase.fOverall;
        EXPECT_FLOAT_EQ(pxXRay->GetMuscle2SphereScaleFactor(), rxCase.fMuscle2) << rxCase.fOverall;
        EXPECT_FLOAT_EQ(pxXRay->GetMuscle3SphereScaleFactor(), rxCase.fMuscle3) << rxCase.fOverall;
        EXPECT_FLOAT_EQ(pxXRay->GetInnerSphereScaleFactor(), rxCase.fInner) << rxCase.fOverall;
    }
    // The second and third muscle spheres and the inner one are the effect's own.
    EffectPtr const pxEffect(ZT_MeshRenderEffect::Create(ZT_MESHRENDEREFFECT_TYPE_XRAY));
    AsXRay(pxEffect)->SetSphereScales(0.5f, 0.3f, 0.2f, 0.1f);
    AsXRay(pxEffect)->SetOverallScale(2.0f);
    EXPECT_FLOAT_EQ(AsXRay(pxEffect)->GetSphereScaleFactor(), 1.0f);
    EXPECT_FLOAT_EQ(AsXRay(pxEffect)->GetMuscleSphereScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(AsXRay(pxEffect)->GetMuscle2SphereScaleFactor(), 0.6f);
    EXPECT_FLOAT_EQ(AsXRay(pxEffect)->GetMuscle3SphereScaleFactor(), 0.4f);
    EXPECT_FLOAT_EQ(AsXRay(pxEffect)->GetInnerSphereScaleFactor(), 0.1f);
}

// The shared tuning's default and inner-capsule factors scale the spheres
// of every x-ray effect; Test_Reset puts the tuning back.
TEST(ZT_MeshRenderEffectTest, TheSharedTuningScalesTheSpheres)
{
    XRay::Test_Reset();
    XRay::Tuning const& rxDefaults = XRay::GetTuning();
    EXPECT_FLOAT_EQ(0.4f, rxDefaults.fSphereFadeWidth);
    EXPECT_FLOAT_EQ(-0.3f, rxDefaults.fSphereFadeOffset);
    EXPECT_FLOAT_EQ(0.45f, rxDefaults.fSHCameraMultiplier);
    EXPECT_FLOAT_EQ(-0.5f, rxDefaults.fSHOffset);
    EXPECT_TRUE(rxDefaults.bRenderInnerOrgans);
    EXPECT_FALSE(rxDefaults.bIntersectCapsuleToSkin);
    EffectPtr const pxEffect(ZT_MeshRenderEffect::Create(ZT_MESHRENDEREFFECT_TYPE_XRAY));
    XRay::Tuning xTuning = XRay::GetTuning();
    xTuning.fDefaultSphereScaleFactor = 2.0f;
    xTuning.fInnerCapsuleFactor = 4.0f;
    XRay::SetTuning(xTuning);
    EXPECT_FLOAT_EQ(0.5f, AsXRay(pxEffect)->GetSphereScaleFactor());
    EXPECT_FLOAT_EQ(0.5f, AsXRay(pxEffect)->GetMuscleSphereScaleFactor());
    EXPECT_FLOAT_EQ(0.3f, AsXRay(pxEffect)->GetInnerSphereScaleFactor());
    XRay::Test_Reset();
    EXPECT_FLOAT_EQ(0.25f, AsXRay(pxEffect)->GetSphereScaleFactor());
    EXPECT_FLOAT_EQ(0.075f, AsXRay(pxEffect)->GetInnerSphereScaleFactor());
}

// A model leaves the list by emptying its entries: the others keep their
// indices; a model not in the list or null changes nothing.
TEST(ZT_MeshRenderEffectTest, AnAttachedModelLeavesItsEntryEmpty)
{
    EffectPtr const pxEffect(ZT_MeshRenderEffect::Create(ZT_MESHRENDEREFFECT_TYPE_XRAY));
    XRay* const pxXRay = AsXRay(pxEffect);
    alignas(8) unsigned char aucModels[3][8] = {};
    auto* const pxA = reinterpret_cast<Tolva_Animation*>(aucModels[0]);
    auto* const pxB = reinterpret_cast<Tolva_Animation*>(aucModels[1]);
    auto* const pxC = reinterpret_cast<Tolva_Animation*>(aucModels[2]);
    ASSERT_TRUE(pxXRay->AddAttachedAnimation(pxA));
    ASSERT_TRUE(pxXRay->AddAttachedAnimation(pxB));
    pxXRay->RemoveAttachedAnimation(pxA);
    pxXRay->RemoveAttachedAnimation(pxC);
    pxXRay->RemoveAttachedAnimation(nullptr);
    ASSERT_EQ(2u, pxXRay->GetAttachedAnimations().GetCount());
    EXPECT_EQ(nullptr, pxXRay->GetAttachedAnimations()[0]);
    EXPECT_EQ(pxB, pxXRay->GetAttachedAnimations()[1]);
    EXPECT_FALSE(pxXRay->HasAttachedAnimation(pxA));
    EXPECT_TRUE(pxXRay->HasAttachedAnimation(pxB));
    EXPECT_FALSE(pxXRay->HasAttachedAnimation(nullptr));
}

TEST(ZT_MeshRenderEffectTest, TheBulletFrameIsCopiedToTheInnerFrameWhichCanMoveAlone)
{
    EffectPtr const pxEffect(ZT_MeshRenderEffect::Create(ZT_MESHRENDEREFFECT_TYPE_XRAY));
    XRay* const pxXRay = AsXRay(pxEffect);
    Tolva_Matrix_3x3 const xTurn = Tolva_Matrix_3x3::FromColumns({0, 0, -1}, {0, 1, 0}, {1, 0, 0});
    pxXRay->SetBulletPosition(Tolva_Vector_3(1, 2, 3), xTurn);
    EXPECT_EQ(pxXRay->GetCapsuleStart().x, 1.0f);
    EXPECT_EQ(pxXRay->GetInnerPosition().z, 3.0f);
    EXPECT_EQ(pxXRay->GetBulletOrientation()(0, 2), 1.0f);
    EXPECT_EQ(pxXRay->GetInnerOrientation()(0, 2), 1.0f);
    pxXRay->SetInnerPosition(Tolva_Vector_3(4, 5, 6), Tolva_Matrix_3x3());
    EXPECT_EQ(pxXRay->GetInnerPosition().x, 4.0f);
    EXPECT_EQ(pxXRay->GetInnerOrientation()(0, 2), 0.0f);
    EXPECT_EQ(pxXRay->GetCapsuleStart().x, 1.0f);  // the bullet stays
    EXPECT_EQ(pxXRay->GetBulletOrientation()(0, 2), 1.0f);
}

TEST(ZT_MeshRenderEffectTest, TheDefaultRigHasThreeWhiteLightsAThirdOfATurnApart)
{
    float const afLongitudes[XRay::kuLights] = {0.0f, 120.0f, -120.0f};
    for (unsigned int u = 0; u < XRay::kuLights; ++u)
    {
        XRay::Light const& rxLight = XRay::GetCurrentLight(u);
        EXPECT_EQ(rxLight.m_fLongitude, afLongitudes[u]);
        EXPECT_EQ(rxLight.m_fLatitude, 0.0f);
        EXPECT_EQ(rxLight.m_afColour[0] + rxLight.m_afColour[1] + rxLight.m_afColour[2], 3.0f);
        EXPECT_EQ(rxLight.m_fSpecular, 120.0f);
    }
    // The level's rigs are not read yet: loading keeps the defaults.
    XRay::UpdateValues();
    EXPECT_EQ(XRay::GetCurrentLight(2).m_fLongitude, -120.0f);
}

// The grown capsule seen from the light: every extreme point of it lies in
// the map (x and y in [-1, 1]) and the depth range ([0, 1]), and the extremes
// reach the map's edges in x and y and both ends of the depth range.
TEST(ZT_MeshRenderEffectTest, TheShadowMatrixFramesTheWholeGrownCapsuleWhicheverWayItLies)
{
    struct Case
    {
        char const* szName;
        Tolva_Vector_3 xLight, xStart, xEnd;
    };
    Case const axCases[] = {
        {"across the light", {0, 0, 1}, {0, 0, 0}, {2, 0, 0}},
        {"up the map", {0, 0, 1}, {0, 0, 0}, {0, 2, 0}},
        {"along the light", {0, 0, 1}, {0, 0, 0}, {0, 0, 2}},
        {"slanted, light from above", {0.3f, -1.0f, 0.2f}, {1, 2, 3}, {2.5f, 1.0f, 3.5f}},
    };
    constexpr unsigned int kuMap = 512;
    float const fSnap = 2.0f / kuMap;  // the snap moves the map by up to a texel
    for (Case const& rxCase : axCases)
    {
        SCOPED_TRACE(rxCase.szName);
        EffectPtr const pxEffect(ZT_MeshRenderEffect::Create(ZT_MESHRENDEREFFECT_TYPE_XRAY));
        XRay* const pxXRay = AsXRay(pxEffect);
        pxXRay->SetCapsule(rxCase.xStart, rxCase.xEnd);
        Tolva_AMatrix4x4 xMatrix;
        ASSERT_TRUE(pxXRay->CalculateShadowMatrix(rxCase.xLight, kuMap, xMatrix));

        Tolva_Matrix_3x3 xLight;
        Tolva_Maths::OrientationFromDirection(xLight, -rxCase.xLight);
        float const r = pxXRay->GetMuscleSphereScaleFactor();
        float afMin[3] = {1e9f, 1e9f, 1e9f}, afMax[3] = {-1e9f, -1e9f, -1e9f};
        for (Tolva_Vector_3 const& rxEnd : {rxCase.xStart, rxCase.xEnd})
            for (int iAxis = 0; iAxis < 3; ++iAxis)
                for (float const fSide : {-r, r})
                {
                    Tolva_AVector3 const xPoint(rxEnd + xLight.GetColumn(iAxis) * fSide);
                    Tolva_AVector3 const xProjected = xMatrix.TransformPoint(xPoint);
                    for (int c = 0; c < 3; ++c)
                    {
                        afMin[c] = std::fmin(afMin[c], xProjected[c]);
                        afMax[c] = std::fmax(afMax[c], xProjected[c]);
                    }
                }
        for (int c = 0; c < 2; ++c)
        {
            EXPECT_GE(afMin[c], -1.0f - fSnap) << c;
            EXPECT_LE(afMax[c], 1.0f + fSnap) << c;
            EXPECT_NEAR(afMax[c] - afMin[c], 2.0f, 1e-4f) << c;
        }
        EXPECT_NEAR(afMin[2], 0.0f, 1e-5f);
        EXPECT_NEAR(afMax[2], 1.0f, 1e-5f);
        EXPECT_EQ(xMatrix(0, 3) + xMatrix(1, 3) + xMatrix(2, 3), 0.0f);
        EXPECT_EQ(xMatrix(3, 3), 1.0f);
        // The world origin lands on a texel centre.
        for (int c = 0; c < 2; ++c)
        {
            float const fTexels = xMatrix(3, c) * kuMap * 0.5f;
            EXPECT_NEAR(fTexels - std::floor(fTexels), 0.5f, 1e-2f) << c;
        }
    }
}

// A light along +z sees a capsule from (0, 0, 0) to (2, 0, 0) with axes
// right (-1, 0, 0), down (0, 1, 0) and forward (0, 0, -1); the muscle radius
// is 0.25, so the map is 2.5 wide, 0.5 high and 0.5 deep around (1, 0, 0).
TEST(ZT_MeshRenderEffectTest, TheShadowMatrixValuesOfACapsuleAcrossTheLight)
{
    EffectPtr const pxEffect(ZT_MeshRenderEffect::Create(ZT_MESHRENDEREFFECT_TYPE_XRAY));
    AsXRay(pxEffect)->SetCapsule(Tolva_Vector_3(0, 0, 0), Tolva_Vector_3(2, 0, 0));
    Tolva_AMatrix4x4 xMatrix;
    ASSERT_TRUE(AsXRay(pxEffect)->CalculateShadowMatrix(Tolva_Vector_3(0, 0, 1), 512, xMatrix));
    // The origin's x, 0.8 (204.8 texels), moves to 204.5 texels, its y, 0,
    // to half a texel.
    float const afExpected[4][4] = {
        {-0.8f, 0.0f, 0.0f, 0.0f},
        {0.0f, -4.0f, 0.0f, 0.0f},
        {0.0f, 0.0f, -2.0f, 0.0f},
        {0.8f - 0.3f / 256.0f, 0.5f / 256.0f, 0.5f, 1.0f},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(xMatrix(r, c), afExpected[r][c], 1e-6f) << r << " " << c;
}

TEST(ZT_MeshRenderEffectTest, AShadowMatrixWithoutWidthIsRefusedAndTheMatrixLeft)
{
    struct Case
    {
        char const* szName;
        float fOverall;
        Tolva_Vector_3 xEnd;
        unsigned int uMap;
    };
    Case const axCases[] = {
        {"a point without spheres", 0.0f, {0, 0, 0}, 512},
        {"only along the light, without spheres", 0.0f, {0, 0, 3}, 512},
        {"no map", 1.0f, {1, 0, 0}, 0},
        {"across the light, without spheres: no depth", 0.0f, {1, 1, 0}, 512},
    };
    for (Case const& rxCase : axCases)
    {
        EffectPtr const pxEffect(ZT_MeshRenderEffect::Create(ZT_MESHRENDEREFFECT_TYPE_XRAY));
        XRay* const pxXRay = AsXRay(pxEffect);
        pxXRay->SetOverallScale(rxCase.fOverall);
        pxXRay->SetCapsule(Tolva_Vector_3(0, 0, 0), rxCase.xEnd);
        Tolva_AMatrix4x4 xMatrix;
        xMatrix(3, 0) = 7.0f;
        EXPECT_FALSE(pxXRay->CalculateShadowMatrix(Tolva_Vector_3(0, 0, 1), rxCase.uMap, xMatrix)) << rxCase.szName;
        EXPECT_EQ(xMatrix(3, 0), 7.0f) << rxCase.szName;
        EXPECT_EQ(xMatrix(0, 0), 1.0f) << rxCase.szName;
    }
}
// Without the x-ray lighting blueprints the default rig stays; a victim's
// class picks the vehicle or the actor set and is kept for UpdateDVSValues.
TEST(ZT_MeshRenderEffectTest, VictimClassesPickTheirRig)
{
    XRay::Test_Reset();
    XRay::UpdateValues();
    for (unsigned short const usClass : {static_cast<unsigned short>(0x8017), static_cast<unsigned short>(0x8001)})
    {
        XRay::InitaliseValues(usClass);
        EXPECT_EQ(XRay::GetVictimClassification(), usClass);
        EXPECT_FLOAT_EQ(XRay::GetCurrentLight(1).m_fLongitude, 120.0f);
        EXPECT_FLOAT_EQ(XRay::GetCurrentLight(2).m_fLongitude, -120.0f);
        EXPECT_FLOAT_EQ(XRay::GetCurrentLight(0).m_fSpecular, 120.0f);
    }
    XRay::UpdateDVSValues();
    EXPECT_EQ(XRay::GetVictimClassification(), 0x8001);
    EXPECT_FLOAT_EQ(XRay::GetLevelSHMultiplierVehicle(), 1.0f);
    EXPECT_FLOAT_EQ(XRay::GetLevelSHOffsetActor(), 0.0f);
    XRay::Test_Reset();
}

// With the level's rigs loaded the five vehicle classes take the vehicle
// rig and every other class the actor rig; the per-level values of both
// kinds are kept apart.
TEST(ZT_MeshRenderEffectTest, LoadedRigsAreChosenByTheVictimsClass)
{
    XRay::Test_Reset();
    ZT_XRayRigs_TestSupport::Add({30.0f, 0.7f, 0.1f}, {-45.0f, 1.4f, -0.2f});
    XRay::UpdateValues();
    EXPECT_FLOAT_EQ(XRay::GetLevelSHMultiplierActor(), 0.7f);
    EXPECT_FLOAT_EQ(XRay::GetLevelSHOffsetActor(), 0.1f);
    EXPECT_FLOAT_EQ(XRay::GetLevelSHMultiplierVehicle(), 1.4f);
    EXPECT_FLOAT_EQ(XRay::GetLevelSHOffsetVehicle(), -0.2f);
    struct Case
    {
        unsigned short usClass;
        float fLongitude;
    };
    Case const axCases[] = {{0x8017, -45.0f}, {0x8016, -45.0f}, {0x801D, -45.0f}, {0x801E, -45.0f},
                            {0x802B, -45.0f}, {0x8001, 30.0f},  {0x8018, 30.0f},  {0x0000, 30.0f}};
    for (Case const& c : axCases)
    {
        XRay::InitaliseValues(c.usClass);
        EXPECT_FLOAT_EQ(XRay::GetCurrentLight(0).m_fLongitude, c.fLongitude) << std::hex << c.usClass;
        EXPECT_EQ(XRay::IsVehicleClassification(c.usClass), c.fLongitude < 0.0f) << std::hex << c.usClass;
        // The values the rigs leave out keep their defaults.
        EXPECT_FLOAT_EQ(XRay::GetCurrentLight(1).m_fLongitude, 120.0f) << std::hex << c.usClass;
        EXPECT_FLOAT_EQ(XRay::GetCurrentLight(0).m_fSpecular, 120.0f) << std::hex << c.usClass;
    }
    ZT_XRayRigs_TestSupport::Remove();
    XRay::Test_Reset();
}
}  // namespace ZT_MeshRenderEffect_Test
