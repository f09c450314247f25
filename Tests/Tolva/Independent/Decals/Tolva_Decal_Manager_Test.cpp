/*
 * Follows decals from source materials and sets, through the templates built from them, to
 * placement and the ring of dynamic decals. The rebuild numbers templates from 1 in set order and
 * keeps entry 0 as the fallback. Property records name a template by set hash and index or
 * directly by ID; a creation record resolves that name, and a null template in it means refusal.
 * The manager and the decal system are static state shared between tests, so the fixture installs
 * its data before each test and resets it afterwards. The plain tests cover the packed network
 * form.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Tolva/Independent/Core/Tolva_BitPacker.h"
#include "Tolva/Independent/Core/Tolva_Random.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Manager.h"
#include "Tolva/Independent/Decals/Tolva_Decal_Properties.h"
#include "Tolva/Independent/Decals/Tolva_Decal_System.h"
#include "Tolva/Independent/Decals/Tolva_DeferredDecals_System.h"

namespace tolva_decal_manager_test
{
// Two materials (the second with flag A and without flag B) and two sets:
// "bullet" (3 decals, the second flipped in U, the third in V) on material
// 2 with fixed rotation, "scorch" (1 decal) on an unknown material.
class Tolva_Decal_ManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto* pxMaterials = new Tolva_DecalManager_Material[2];
        pxMaterials[0].m_uHash = 11;
        pxMaterials[0].m_uResponseHash = 0xA1;
        pxMaterials[1].m_uHash = 22;
        pxMaterials[1].m_uResponseHash = 0xB2;
        pxMaterials[1].m_bFlagA = true;
        pxMaterials[1].m_bFlagB = false;
        // Zero and negative fades are both below the 0.001 floor that the rebuild applies, so this
        // one material covers both cases.
        pxMaterials[1].m_fFadeIn = 0.0f;
        pxMaterials[1].m_fFadeOut = -1.0f;
        pxMaterials[1].m_afValues[3] = 7.0f;
        auto* pxSets = new Tolva_DecalManager_DecalSet[2];
        pxSets[0].m_uHash = 100;
        pxSets[0].m_uMaterialHash = 22;
        pxSets[0].m_bRandomRotation = false;
        pxSets[0].m_xDecals.resize(3);
        pxSets[0].m_xDecals[1] = {{0.5f, 0.25f, 0.25f, 0.5f}, 0.5f, 0.25f, 1};
        pxSets[0].m_xDecals[2] = {{0.5f, 0.25f, 0.25f, 0.5f}, 0.5f, 0.25f, 2};
        pxSets[1].m_uHash = 200;
        // Matches neither material above, so this set's template ends up with material index 0.
        pxSets[1].m_uMaterialHash = 99;
        pxSets[1].m_xDecals.resize(1);
        // The arrays are handed over here and the fixture does not delete them. The rebuild must
        // come second, because it makes its entries from what this call installs.
        Tolva_Decal_Manager::SetMaterialsAndSets(pxMaterials, 2, pxSets, 2);
        Tolva_Decal_Manager::RebuildTemplates(false);
        // A fixed seed makes the random picks and rotations below repeat from run to run.
        Tolva_Random::s_xSharedGenerator.Seed(1234u, 5678u);
    }
    void TearDown() override
    {
        Tolva_DeferredDecals_System::ResetAll();
        Tolva_Decal_Manager::Reset();
    }
};

TEST_F(Tolva_Decal_ManagerTest, RebuildMakesDefaultEntriesAndCopiesEachMaterial)
{
    // Two source materials plus the default entry 0 give 3, so source material n is built entry n
    // + 1.
    ASSERT_EQ(Tolva_Decal_Manager::GetNumDecalMaterials(), 3);
    Tolva_Decal_Material const& rx0 = *Tolva_Decal_Manager::GetDecalMaterial(0);
    EXPECT_EQ(rx0.m_uResponseHash, 0u);
    EXPECT_EQ(rx0.m_iCount, 1);
    EXPECT_EQ(rx0.m_fFadeIn, 0.001f);
    EXPECT_EQ(rx0.m_fFadeOut, 0.001f);
    Tolva_Decal_Material const& rx1 = *Tolva_Decal_Manager::GetDecalMaterial(1);
    EXPECT_EQ(rx1.m_uResponseHash, 0xA1u);
    EXPECT_EQ(rx1.m_fLifetime, 30.0f);
    EXPECT_EQ(rx1.m_fFadeIn, 0.2f);
    Tolva_Decal_Material const& rx2 = *Tolva_Decal_Manager::GetDecalMaterial(2);
    EXPECT_EQ(rx2.m_fLifetime, -1.0f); // without flag B
    EXPECT_EQ(rx2.m_fFadeIn, 0.001f);
    EXPECT_EQ(rx2.m_fFadeOut, 0.001f);
    EXPECT_EQ(rx2.m_afValues[3], 7.0f);
    EXPECT_EQ(Tolva_Decal_Manager::GetDecalMaterial(3), &rx0); // past the end: entry 0

    // The default template, three from the first set and one from the second make 5. The first set
    // therefore starts at 1 and the second at 4.
    ASSERT_EQ(Tolva_Decal_Manager::s_iNumDecalTemplates, 5);
    Tolva_Decal_Template const& rxT0 = *Tolva_Decal_Manager::GetDecalTemplate(0);
    // Template 0 has material index -1, while a template whose material was not found has 0.
    // AddDecal tells them apart: the first is accepted, the second refused.
    EXPECT_EQ(rxT0.m_iMaterialIndex, -1);
    EXPECT_EQ(rxT0.m_uFlags, 0x04u);
    EXPECT_EQ(Tolva_Decal_Manager::GetDecalTemplate(5), &rxT0);
    EXPECT_EQ(Tolva_Decal_Manager::GetDecalTemplate(0xFFFFFFFFu), &rxT0);
    EXPECT_EQ(Tolva_Decal_Manager::FindSet(100)->m_iFirstTemplate, 1);
    EXPECT_EQ(Tolva_Decal_Manager::FindSet(200)->m_iFirstTemplate, 4);
    EXPECT_EQ(Tolva_Decal_Manager::GetDecalTemplate(4)->m_iMaterialIndex, 0); // unknown material
    EXPECT_EQ(Tolva_Decal_Manager::GetDecalTemplate(4)->m_uFlags, 0x04u);
}

TEST_F(Tolva_Decal_ManagerTest, TemplatesApplyFlipsSizesAndMaterialFlag)
{
    struct Case
    {
        uint32_t uID;
        float fU, fV, fUExtent, fVExtent, fDepth;
    };
    // Without a flip, v starts at the far edge and runs back, as in the default 1 and -1. For the
    // second decal, flip U moves the u origin to 0.5 + 0.25 = 0.75 with extent -0.25, and v starts
    // at 0.25 + 0.5 = 0.75. Flip V undoes the backward run, so the third decal starts at 0.25 with
    // extent 0.5.
    Case const axCases[] = {
        {1, 0.0f, 1.0f, 1.0f, -1.0f, 0.25f},         // the defaults
        {2, 0.75f, 0.75f, -0.25f, -0.5f, 0.375f},    // flip U
        {3, 0.5f, 0.25f, 0.25f, 0.5f, 0.375f},       // flip V
    };
    for (Case const& x : axCases)
    {
        Tolva_Decal_Template const& rx = *Tolva_Decal_Manager::GetDecalTemplate(x.uID);
        EXPECT_EQ(rx.m_fUOrigin, x.fU) << x.uID;
        EXPECT_EQ(rx.m_fVOrigin, x.fV) << x.uID;
        EXPECT_EQ(rx.m_fUExtent, x.fUExtent) << x.uID;
        EXPECT_EQ(rx.m_fVExtent, x.fVExtent) << x.uID;
        EXPECT_EQ(rx.m_fDepth, x.fDepth) << x.uID;
        EXPECT_EQ(rx.m_iMaterialIndex, 2) << x.uID;
        // These templates, all on material 2, carry 0x10 on top of the 0x04 that template 0 has.
        EXPECT_EQ(rx.m_uFlags, 0x14u) << x.uID;
    }
}

TEST_F(Tolva_Decal_ManagerTest, SetIndexOutOfRangePicksOneOfItsDecals)
{
    Tolva_DecalManager_DecalSet const& rxSet = *Tolva_Decal_Manager::FindSet(100);
    // An index in range is added to the set's first template: 1 + 1 = 2.
    EXPECT_EQ(rxSet.GetDecalTemplateID(1), 2); // the second
    bool abSeen[3] = {};
    // Each of these indices lies outside 0 to 2. The 160 draws together must stay within IDs 1 to
    // 3 and reach all three.
    for (int iIndex : {5, -1, 3, 100})
        for (int i = 0; i < 40; ++i)
        {
            int const iID = rxSet.GetDecalTemplateID(iIndex);
            ASSERT_GE(iID, 1);
            ASSERT_LE(iID, 3);
            abSeen[iID - 1] = true;
        }
    EXPECT_TRUE(abSeen[0] && abSeen[1] && abSeen[2]);
    for (int i = 0; i < 20; ++i)
    {
        int const iRandom = Tolva_Decal_Manager::GetRandomDecalFromSet(100);
        EXPECT_TRUE(iRandom >= 1 && iRandom <= 3) << iRandom;
    }
    EXPECT_EQ(Tolva_Decal_Manager::GetRandomDecalFromSet(200), 4);
    // An unknown set gives 0, which is the ID of the default template and not an error value.
    EXPECT_EQ(Tolva_Decal_Manager::GetRandomDecalFromSet(999), 0);
    // Source materials count from 0, so the one with hash 22 is element 1 here although its built
    // index is 2.
    EXPECT_EQ(rxSet.GetDecalMaterial(), &Tolva_Decal_Manager::s_pxMaterials[1]);
    EXPECT_EQ(Tolva_Decal_Manager::FindSet(200)->GetDecalMaterial(), nullptr);
}

TEST_F(Tolva_Decal_ManagerTest, RandomRotationIgnoresTheCallersAngle)
{
    float fMax = 0.0f;
    bool bDiffers = false;
    for (int i = 0; i < 200; ++i)
    {
        // Set 200 keeps the default rotation setting, which is random, so the 1.5 passed in must
        // not come through every time.
        Tolva_DecalSet_Properties const xProps(200, 0, 1.0f, 1.5f, 0);
        EXPECT_GE(xProps.m_fRotation, 0.0f);
        // The bound lies just above a full turn of about 6.2832, and the check for more than 5
        // after the loop shows that the draws spread over most of the circle.
        EXPECT_LT(xProps.m_fRotation, 6.284f);
        fMax = std::max(fMax, xProps.m_fRotation);
        bDiffers = bDiffers || xProps.m_fRotation != 1.5f;
    }
    EXPECT_TRUE(bDiffers);
    EXPECT_GT(fMax, 5.0f);
    EXPECT_EQ(Tolva_DecalSet_Properties(100, 0, 1.0f, 1.5f, 0).m_fRotation, 1.5f);   // fixed rotation
    EXPECT_EQ(Tolva_DecalSet_Properties(999, 0, 1.0f, 1.5f, 0).m_fRotation, 1.5f);   // unknown set
}

TEST(Tolva_Decal_Properties, NetworkFormTable)
{
    float const kfNaN = std::numeric_limits<float>::quiet_NaN();
    float const kfPi = 3.14159265f;
    struct Case
    {
        char const* szWhat;
        float fScale, fRotation;
        unsigned int uBits;
        float fScaleBack, fRotationBack, fTolerance;
    };
    // The bit counts leave out the 32-bit template ID. Scale and rotation cost one bit each at
    // their defaults, and a value that differs costs 8 more, hence 2 or 10. Eight bits over a
    // scale of 0 to 10 give steps of about 0.039, so 2.5 needs a tolerance, while the clamped ends
    // 0 and 10 come back exactly.
    Case const axCases[] = {
        {"scale 1.005 travels as one bit", 1.005f, 0.0f, 2, 1.0f, 0.0f, 0.0f},
        {"scale 0.99 is one bit too", 0.99f, 0.0f, 2, 1.0f, 0.0f, 0.0f},
        {"scale 2.5", 2.5f, 0.0f, 10, 2.5f, 0.0f, 0.03f},
        {"scale 0 or below", -3.0f, 0.0f, 10, 0.0f, 0.0f, 0.0f},
        {"scale 10 or more", 40.0f, 0.0f, 10, 10.0f, 0.0f, 0.0f},
        {"half a turn", 1.0f, kfPi, 10, 1.0f, kfPi, 0.02f},
        {"a negative angle wraps", 1.0f, -kfPi * 0.5f, 10, 1.0f, kfPi * 1.5f, 0.02f},
        {"a whole turn is 0", 1.0f, 6.2831855f, 2, 1.0f, 0.0f, 0.0f},
        {"not a number travels as the default", kfNaN, kfNaN, 2, 1.0f, 0.0f, 0.0f},
        {"infinite scale", std::numeric_limits<float>::infinity(), 0.0f, 2, 1.0f, 0.0f, 0.0f},
    };
    for (Case const& x : axCases)
    {
        unsigned char aucBuffer[16] = {};
        Tolva_BitPacker xOut(aucBuffer, sizeof aucBuffer);
        Tolva_DecalTemplateID_Properties(77, x.fScale, x.fRotation, 5).Pack(xOut);
        EXPECT_EQ(xOut.GetBitPosition(), 32 + x.uBits) << x.szWhat;
        Tolva_BitUnpacker xIn(aucBuffer, sizeof aucBuffer);
        Tolva_DecalTemplateID_Properties xBack;
        xBack.Unpack(xIn);
        EXPECT_EQ(xBack.m_uTemplateID, 77u) << x.szWhat;
        EXPECT_NEAR(xBack.m_fScale, x.fScaleBack, x.fTolerance) << x.szWhat;
        EXPECT_NEAR(xBack.m_fRotation, x.fRotationBack, x.fTolerance) << x.szWhat;
        // The material hash 5 given to the sender is not transmitted, so the receiver keeps 0.
        EXPECT_EQ(xBack.m_uMaterialHash, 0u) << x.szWhat;
    }
}

TEST(Tolva_Decal_Properties, SetFormCarriesHashAndSevenBitIndexAndSurvivesCutPayloads)
{
    unsigned char aucBuffer[16] = {};
    Tolva_BitPacker xOut(aucBuffer, sizeof aucBuffer);
    Tolva_DecalSet_Properties xProps;
    xProps.m_uSetHash = 0xDEADBEEFu;
    xProps.m_iIndex = 5;
    xProps.m_fScale = 3.0f;
    xProps.Pack(xOut);
    // Hash, index, a scale that differs from the default (1 + 8 bits) and a default rotation (1
    // bit) add up to 49.
    EXPECT_EQ(xOut.GetBitPosition(), 32u + 7u + 9u + 1u);
    Tolva_DecalSet_Properties xBack;
    Tolva_BitUnpacker xIn(aucBuffer, sizeof aucBuffer);
    xBack.Unpack(xIn);
    EXPECT_EQ(xBack.m_uSetHash, 0xDEADBEEFu);
    EXPECT_EQ(xBack.m_iIndex, 5);
    EXPECT_NEAR(xBack.m_fScale, 3.0f, 0.03f);
    // The 49 bits need 7 bytes, so even the longest cut here, 5 bytes or 40 bits, overruns.
    // Unpacking must still leave finite numbers for whoever uses the record.
    for (unsigned int uBytes = 0; uBytes < 6; ++uBytes)
    {
        Tolva_BitUnpacker xCut(aucBuffer, uBytes);
        Tolva_DecalSet_Properties xPartial;
        xPartial.Unpack(xCut);
        EXPECT_TRUE(xCut.HasOverrun()) << uBytes;
        EXPECT_TRUE(std::isfinite(xPartial.m_fScale) && std::isfinite(xPartial.m_fRotation)) << uBytes;
    }
}

TEST_F(Tolva_Decal_ManagerTest, CreationRecordsPlaceOrRefuse)
{
    Tolva_Vector_3 const xHit(1.0f, 2.0f, 3.0f);
    Tolva_Vector_3 const xUp(0.0f, 1.0f, 0.0f);
    Tolva_DecalSet_Properties const xSet(100, 1, 2.0f, 0.0f, 42);
    Tolva_Decal_CreationParams const xPlaced(xHit, xUp, xSet);
    // Index 1 of a set that starts at template 1 resolves to template 2.
    ASSERT_EQ(xPlaced.m_pxTemplate, Tolva_Decal_Manager::GetDecalTemplate(2));
    EXPECT_EQ(xPlaced.m_fScale, 2.0f);
    EXPECT_EQ(xPlaced.m_uMaterialHash, 42u);
    // Only the projection axis is checked, because without a top direction the caller has no say
    // in the other two.
    EXPECT_NEAR(xPlaced.m_xOrientation.GetColumn(2).y, 1.0f, 1e-5f); // projection along the normal

    // A top direction parallel to the normal cannot orient the decal.
    EXPECT_EQ(Tolva_Decal_CreationParams(xHit, xUp, xUp * 3.0f, xSet).m_pxTemplate, nullptr);
    Tolva_Decal_CreationParams const xTop(xHit, xUp, Tolva_Vector_3(0, 0, 1), xSet);
    ASSERT_NE(xTop.m_pxTemplate, nullptr);
    EXPECT_NEAR(xTop.m_xOrientation.GetColumn(0).x, -1.0f, 1e-5f); // top x n: (0, 0, 1) x (0, 1, 0)
    // Placement refuses an unknown set with a null template, unlike GetRandomDecalFromSet, which
    // falls back to 0.
    EXPECT_EQ(Tolva_Decal_CreationParams(xHit, xUp, Tolva_DecalSet_Properties(999, 0, 1, 0, 0)).m_pxTemplate, nullptr);
    // Not a number as scale or rotation: refused, never converted.
    float const kfNaN = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(Tolva_Decal_CreationParams(xHit, xUp, Tolva_DecalSet_Properties(100, 1, kfNaN, 0, 0)).m_pxTemplate, nullptr);
    EXPECT_EQ(Tolva_Decal_CreationParams(xHit, xUp, Tolva_DecalTemplateID_Properties(2, 1, kfNaN, 0)).m_pxTemplate, nullptr);

    // A quarter turn about the normal turns the first axis about it.
    Tolva_Decal_CreationParams const xTurned(xHit, xUp, Tolva_Vector_3(0, 0, 1),
                                             Tolva_DecalTemplateID_Properties(2, 1.0f, 1.5707964f, 0));
    ASSERT_NE(xTurned.m_pxTemplate, nullptr);
    // The turn takes the first axis from -x onto the z axis. The absolute value accepts either
    // sense of rotation; the projection axis must stay on the normal.
    EXPECT_NEAR(std::fabs(xTurned.m_xOrientation.GetColumn(0).z), 1.0f, 1e-5f);
    EXPECT_NEAR(xTurned.m_xOrientation.GetColumn(2).y, 1.0f, 1e-5f);
}

TEST_F(Tolva_Decal_ManagerTest, OnlyTemplatesWithAMaterialReachTheRing)
{
    // The rows below add to one ring without clearing it, so their counts are running totals and
    // depend on starting from 0.
    Tolva_DeferredDecals_System::ResetDynamic();
    Tolva_Matrix_3x3 const xIdentity;
    struct Case
    {
        char const* szWhat;
        Tolva_Decal_Template const* pxTemplate;
        uint32_t uCount;
    };
    Case const axCases[] = {
        {"no template", nullptr, 0},
        {"template of an unknown material", Tolva_Decal_Manager::GetDecalTemplate(4), 0},
        {"template 0", Tolva_Decal_Manager::GetDecalTemplate(0), 1},
        {"a set's template", Tolva_Decal_Manager::GetDecalTemplate(1), 2},
    };
    for (Case const& x : axCases)
    {
        Tolva_Decal_Manager::AddDecal(Tolva_Decal_CreationParams(Tolva_Vector_3(), xIdentity, x.pxTemplate));
        EXPECT_EQ(Tolva_DeferredDecals_System::GetNumDynamicDecals(), x.uCount) << x.szWhat;
    }
    Tolva_Decal_CreationParams xBad(Tolva_Vector_3(std::numeric_limits<float>::infinity(), 0, 0), xIdentity,
                                    Tolva_Decal_Manager::GetDecalTemplate(1));
    // Goes to the decal system directly, past the manager, so it is the system itself that must
    // turn down an infinite position.
    Tolva_DeferredDecals_System::AddDecal(xBad);
    EXPECT_EQ(Tolva_DeferredDecals_System::GetNumDynamicDecals(), 2u);
    Tolva_DeferredDecals_System::s_bEnabled = false;
    Tolva_Decal_Manager::AddDecal(Tolva_Decal_CreationParams(Tolva_Vector_3(), xIdentity, Tolva_Decal_Manager::GetDecalTemplate(1)));
    // The switch is static, so it is set back before the check; left off, it would stop decals in
    // later tests too.
    Tolva_DeferredDecals_System::s_bEnabled = true;
    EXPECT_EQ(Tolva_DeferredDecals_System::GetNumDynamicDecals(), 2u);
}
} // namespace tolva_decal_manager_test
