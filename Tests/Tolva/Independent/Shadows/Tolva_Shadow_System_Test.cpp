/*
 * Tests how animations become shadow casters and how casters are matched to lights. Registering an
 * animation can put it in two places, the shadow system's casters and the cascade list of
 * Tolva_CSM; a light search then adds the fitting casters to the light's Tolva_RenderPhotonData
 * record. The fixture's helpers build animations and lights and look an animation up in the
 * cascade list or in a record. Destroying an animation takes it out of both places, which also
 * keeps one loop case from spilling into the next. The last tests cover index checks on instance
 * runs and the order of packed environment casters.
 */
#include "Tests/Tolva/Independent/Instance/Tolva_Instance_SystemTestAccess.h"
#include "Tolva/Independent/Shadows/Tolva_Shadow_System.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "Tests/Tolva/Independent/Shadows/Tolva_Shadow_TestSupport.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Camera/Tolva_Camera.h"
#include "Tolva/Independent/Core/Tolva_Maths.h"
#include "Tolva/Independent/Instance/Tolva_Instance_System.h"
#include "Tolva/Independent/Rendering/Tolva_Photon.h"
#include "Tolva/Independent/Rendering/Tolva_RenderPhotonData.h"
#include "Tolva/Independent/Shadows/Tolva_CSM.h"

namespace Tolva_Shadow_System_Test
{
// The shared shadow fixture (camera at the origin looking down +z, a sun
// shining straight down so that cascades take objects), after the frame's
// cascade update.
class Tolva_ShadowSystemTest : public Tolva_Shadow_TestSupport::Fixture
{
protected:
    Tolva_ShadowSystemTest() : Fixture(7) {}
    void SetUp() override
    {
        Fixture::SetUp();
        // Runs after the base SetUp, which resets the cascades and puts the sun in place.
        Tolva_CSM::Update();
    }

    static std::unique_ptr<Tolva_Animation> MakeAnimation(const Tolva_Vector_3& xCentre, float fRadius)
    {
        auto pxAnimation = std::make_unique<Tolva_Animation>();
        pxAnimation->m_xBoundingSphereCentre = xCentre;
        pxAnimation->m_fBoundingSphereRadius = fRadius;
        // The box is the cube around the sphere, so both bounds agree: centre z 10 and radius 1
        // give a box from z 9 to 11.
        pxAnimation->m_xCoarseBoundingBox =
            Tolva_Bounding_Box(xCentre - Tolva_Vector_3(fRadius, fRadius, fRadius),
                               xCentre + Tolva_Vector_3(fRadius, fRadius, fRadius));
        return pxAnimation;
    }
    static Tolva_Photon& MakeOmni(std::vector<std::unique_ptr<Tolva_Photon>>& rxOwner, const Tolva_Vector_3& xPosition,
                                  float fRange)
    {
        // Each light has its own heap allocation, so the returned reference stays valid when the
        // vector grows. The caller's vector must outlive the use of the light.
        rxOwner.push_back(std::make_unique<Tolva_Photon>());
        Tolva_Photon& rxLight = *rxOwner.back();
        rxLight.m_xPosition = xPosition;
        rxLight.m_fRange = fRange;
        rxLight.m_uShadowFlags = Tolva_Photon::kuAnyShadows;
        return rxLight;
    }
    static bool InCascadeList(const Tolva_Animation* pxAnimation)
    {
        // Only pointers are compared and pxAnimation is not read through, so the address of a
        // destroyed animation can be looked up too.
        for (const Tolva_CSM::ObjectShadow* p = Tolva_CSM::GetFirstObjectShadow(); p; p = p->pxNext)
            if (p->pxAnimation == pxAnimation)
                return true;
        return false;
    }
    static bool InRecord(const Tolva_RenderPhotonData& rxRecord, const Tolva_Animation* pxAnimation)
    {
        // The record holds the position of the walk itself, even through a const reference.
        // FirstShadowCaster has to rewind it, and two walks over one record cannot be nested.
        for (rxRecord.FirstShadowCaster(); const auto* p = rxRecord.GetCurrentShadowCaster(); rxRecord.NextShadowCaster())
            if (p->pxAnimation == pxAnimation)
                return true;
        return false;
    }
};

TEST_F(Tolva_ShadowSystemTest, RegistrationFlagsChooseLightsAndCascades)
{
    struct Case
    {
        const char* szName;
        float fRadius;
        unsigned int uFlags;
        bool bLights, bCascades;
    };
    // Bit 0x20000000 keeps an animation out of the cascades and 0x40000000 keeps it out of the
    // light searches; with both set (0x60000000) it goes nowhere. A radius of 0 or less is refused
    // by both, whatever the flags.
    const Case axCases[] = {
        {"both", 1.0f, 0u, true, true},
        {"radius 0", 0.0f, 0u, false, false},
        {"negative radius", -1.0f, 0u, false, false},
        {"neither", 1.0f, 0x60000000u, false, false},
        {"lights only", 1.0f, 0x20000000u, true, false},
        {"cascades only", 1.0f, 0x40000000u, false, true},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_CSM::Update();
        auto pxAnimation = MakeAnimation(Tolva_Vector_3(0.0f, 0.0f, 10.0f), c.fRadius);
        pxAnimation->RegisterShadow(c.uFlags);
        EXPECT_EQ(Tolva_Shadow_System::GetNumberOfShadowCasters(), c.bLights ? 1u : 0u);
        EXPECT_EQ(InCascadeList(pxAnimation.get()), c.bCascades);
    }
    const unsigned int uBefore = Tolva_Shadow_System::GetNumberOfShadowCasters();
    Tolva_Shadow_System::RegisterShadowCaster(nullptr, 0);
    EXPECT_EQ(Tolva_Shadow_System::GetNumberOfShadowCasters(), uBefore);
}

TEST_F(Tolva_ShadowSystemTest, CasterKeepsItsFourStrongestLights)
{
    auto pxAnimation = MakeAnimation(Tolva_Vector_3(0.0f, 0.0f, 10.0f), 1.0f);
    Tolva_Shadow_System::RegisterShadowCaster(pxAnimation.get(), 0);
    Tolva_ShadowCaster& rxCaster = *Tolva_Shadow_System::GetShadowCaster(0);
    std::vector<std::unique_ptr<Tolva_Photon>> xLights;
    std::vector<std::unique_ptr<Tolva_RenderPhotonData>> xRecords;
    // The first four scores fill the caster's places. The fifth, 2, is more than the weakest, 1,
    // and takes its place; the sixth, also 2, only equals the weakest by then and is dropped.
    const float afScores[] = {5.0f, 1.0f, 4.0f, 3.0f, 2.0f, 2.0f};
    for (float fScore : afScores)
    {
        Tolva_Photon& rxLight = MakeOmni(xLights, Tolva_Vector_3(0.0f, 0.0f, 5.0f), 20.0f);
        xRecords.push_back(std::make_unique<Tolva_RenderPhotonData>(rxLight, 1.0f, 1.0f));
        rxCaster.AddLight(xRecords.back().get(), fScore);
    }
    // The 1 gave way to the first 2; the second 2 displaced nothing.
    const bool abKept[] = {true, false, true, true, true, false};
    // A light that loses its place must also lose the caster from its own record, so the check is
    // made from the records' side.
    for (size_t u = 0; u < xRecords.size(); ++u)
        EXPECT_EQ(InRecord(*xRecords[u], pxAnimation.get()), abKept[u]) << "light " << u;
    ASSERT_EQ(rxCaster.m_uLightCount, 4u);
    float fSum = 0.0f;
    for (float f : rxCaster.m_afScores)
        fSum += f;
    // 5 + 4 + 3 + 2 = 14. The sum shows which scores were kept without relying on the order of
    // their places.
    EXPECT_EQ(fSum, 14.0f);
}

TEST_F(Tolva_ShadowSystemTest, LightSearchHonoursStrengthRangeAndView)
{
    struct Case
    {
        const char* szName;
        Tolva_Vector_3 xLight;
        float fRange, fStrength;
        Tolva_Vector_3 xCaster;
        float fRadius;
        bool bFound;
    };
    // A caster counts by its sphere: with range 3 the light at z 5 reaches z 8, but the sphere at
    // z 10 starts at z 9. A shadow runs away from the light, so with the light at z -10 and the
    // caster at z -3 it enters the view, while swapping the two sends it further behind the
    // camera. In the last row the radius is tiny against the distance, 0.05 at 160.
    const Case axCases[] = {
        {"light in view, caster in view", {0, 0, 5}, 20.0f, 1.0f, {0, 0, 10}, 1.0f, true},
        {"strength 0", {0, 0, 5}, 20.0f, 0.0f, {0, 0, 10}, 1.0f, false},
        {"out of range", {0, 0, 5}, 3.0f, 1.0f, {0, 0, 10}, 1.0f, false},
        {"light in view, caster behind the camera", {0, 0, 5}, 20.0f, 1.0f, {0, 0, -6}, 1.0f, false},
        {"light behind, shadow crosses the view", {0, 0, -10}, 30.0f, 1.0f, {0, 0, -3}, 1.0f, true},
        {"light behind, shadow away from the view", {0, 0, -3}, 30.0f, 1.0f, {0, 0, -10}, 1.0f, false},
        {"light inside the caster", {0, 0, -10}, 30.0f, 1.0f, {0, 0, -10}, 2.0f, true},
        {"tiny and far", {0, 0, 150}, 20.0f, 1.0f, {0, 0, 160}, 0.05f, false},
    };
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(c.szName);
        Tolva_CSM::Update();
        auto pxAnimation = MakeAnimation(c.xCaster, c.fRadius);
        Tolva_Shadow_System::RegisterShadowCaster(pxAnimation.get(), 0);
        std::vector<std::unique_ptr<Tolva_Photon>> xLights;
        Tolva_Photon& rxLight = MakeOmni(xLights, c.xLight, c.fRange);
        // Narrows the flags MakeOmni set to shadows from animations alone; the search must accept
        // that single flag.
        rxLight.m_uShadowFlags = Tolva_Photon::kuShadowsFromAnimations;
        Tolva_RenderPhotonData xRecord(rxLight, 1.0f, c.fStrength);
        Tolva_Shadow_System::FindShadowCastersForPhoton(&xRecord);
        EXPECT_EQ(xRecord.GetNumberOfShadowCasters(), c.bFound ? 1u : 0u);
    }
    Tolva_Shadow_System::FindShadowCastersForPhoton(nullptr);
}

// A destroyed animation leaves the frame's casters and the cascade list, so
// neither the light searches nor the cascade pass read it afterwards.
TEST_F(Tolva_ShadowSystemTest, DestroyedAnimationLeavesCastersAndCascades)
{
    auto pxKept = MakeAnimation(Tolva_Vector_3(1.0f, 0.0f, 10.0f), 1.0f);
    auto pxGone = MakeAnimation(Tolva_Vector_3(0.0f, 0.0f, 10.0f), 1.0f);
    // Registered first, so its removal has to leave the other caster at index 0 and at the head of
    // the cascade list.
    Tolva_Shadow_System::RegisterShadowCaster(pxGone.get(), 0);
    Tolva_Shadow_System::RegisterShadowCaster(pxKept.get(), 0);
    ASSERT_TRUE(InCascadeList(pxGone.get()));

    // Saved before the reset and afterwards only compared.
    const Tolva_Animation* const pxGoneAddress = pxGone.get();
    pxGone.reset();
    ASSERT_EQ(Tolva_Shadow_System::GetNumberOfShadowCasters(), 1u);
    EXPECT_EQ(Tolva_Shadow_System::GetShadowCaster(0)->m_pxAnimation, pxKept.get());
    EXPECT_FALSE(InCascadeList(pxGoneAddress));
    EXPECT_TRUE(InCascadeList(pxKept.get()));
    EXPECT_EQ(Tolva_CSM::GetFirstObjectShadow()->pxAnimation, pxKept.get());
    // The next light search and cascade pass meet only the kept one.
    std::vector<std::unique_ptr<Tolva_Photon>> xLights;
    Tolva_RenderPhotonData xRecord(MakeOmni(xLights, Tolva_Vector_3(0.0f, 0.0f, 5.0f), 20.0f), 1.0f, 1.0f);
    Tolva_Shadow_System::FindShadowCastersForPhoton(&xRecord);
    EXPECT_EQ(xRecord.GetNumberOfShadowCasters(), 1u);
    Tolva_CSM::UpdateObjects();
}

// Leaf runs and strips name items by index: only those inside their arrays are taken.
TEST_F(Tolva_ShadowSystemTest, CasterIndicesAreCheckedAgainstTheirArrays)
{
    std::vector<std::unique_ptr<Tolva_Photon>> xLights;
    Tolva_Photon& rxLight = MakeOmni(xLights, Tolva_Vector_3(0.0f, 0.0f, 5.0f), 20.0f);
    const Tolva_Bounding_Box xLeaf(-1.0f, 1.0f, -1.0f, 1.0f, 4.0f, 6.0f);
    struct Case
    {
        size_t uInstances;
        unsigned int uFirst, uCount, uExpected;
    };
    // A run is taken whole or not at all: 1 + 3 passes the end of 3 instances and yields 0, not
    // the 2 that exist. 2 + 3 ends exactly at 5 and is taken. 0xFFFFFFFF + 2 wraps to 1 in 32
    // bits, so a plain comparison of the sum with the count would let it through.
    const Case axCases[] = {{0, 0, 3, 0}, {3, 0, 3, 3}, {3, 1, 3, 0}, {3, 0xFFFFFFFFu, 2, 0}, {5, 2, 3, 3}};
    for (const Case& c : axCases)
    {
        SCOPED_TRACE(testing::Message() << c.uInstances << " instances, run " << c.uFirst << "+" << c.uCount);
        Tolva_Instance_SystemTestAccess::PlaceInstances(static_cast<uint32_t>(c.uInstances));
        Tolva_RenderPhotonData xRecord(rxLight, 1.0f, 1.0f);
        const Tolva_PhotonShadowCullingFunctor xFunctor(&xRecord);
        xFunctor(c.uFirst, c.uCount, xLeaf);
        EXPECT_EQ(xRecord.GetNumberOfInstanceShadowCasters(), c.uExpected);
        // The test places no environment strips, so index 7 lies outside their array.
        xFunctor(7u);
        EXPECT_EQ(xRecord.GetNumberOfEnvShadowCasters(), 0u);
    }
    Tolva_Instance_SystemTestAccess::PlaceInstances(0);
}

TEST(Tolva_ShadowSystemSort, EnvironmentCastersSortByIndexBits)
{
    // The sort key is the value shifted right by 6; the low six bits do not count. qsort promises
    // no order among equal keys, so the two entries with index 9 are checked by index alone.
    uint32_t auCasters[] = {(9u << 6) | 0x01, (2u << 6) | 0x3F, (9u << 6) | 0x02, (0u << 6) | 0x10};
    std::qsort(auCasters, 4, sizeof(uint32_t), &Tolva_Shadow_System::SortEnvShadowCasters);
    EXPECT_EQ(auCasters[0] >> 6, 0u);
    EXPECT_EQ(auCasters[1] >> 6, 2u);
    EXPECT_EQ(auCasters[2] >> 6, 9u);
    EXPECT_EQ(auCasters[3] >> 6, 9u);
    // 5 << 6 is 320 and b is 323: they differ in the low bits only and must compare equal.
    const uint32_t a = 5u << 6, b = (5u << 6) | 3u, c = 6u << 6;
    EXPECT_EQ(Tolva_Shadow_System::SortEnvShadowCasters(&a, &b), 0);
    EXPECT_EQ(Tolva_Shadow_System::SortEnvShadowCasters(&a, &c), -1);
    EXPECT_EQ(Tolva_Shadow_System::SortEnvShadowCasters(&c, &a), 1);
}
}  // namespace Tolva_Shadow_System_Test
