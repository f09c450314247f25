// Obscurance fields: the record a field becomes, which skeletons get fields
// and where, and the per-frame limit.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_System.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Rendering/Tolva_ObscuranceField_System.h"
#include "Tolva/Independent/Rendering/Tolva_Render.h"

namespace Tolva_ObscuranceField_System_Test
{
using Fields = Tolva_ObscuranceField_System;

class Tolva_ObscuranceField_SystemTest : public ::testing::Test
{
protected:
    void SetUp() override { Fields::Initialise(); }
    void TearDown() override { Fields::Shutdown(); }

    // A skeleton of iBones bones; every bone's model-space position is given
    // by Place (its axes stay the identity).
    template <class F>
    void MakeCharacter(int iBones, F&& Place)
    {
        m_pxSkin = std::make_unique<Tolva_Hierarchy_Skin>();
        ASSERT_TRUE(m_pxSkin->Initialise(1, iBones));
        m_pxSkin->CalculateRestPose();
        m_pxAnimation = std::make_unique<Tolva_Animation>(m_pxSkin.get());
        Tolva_Animation_ModelSpaceTransforms& rxPose = m_pxAnimation->GetModelSpaceTransforms();
        rxPose.m_axBones.resize(static_cast<size_t>(iBones));
        for (int b = 0; b < iBones; ++b)
        {
            Tolva_Vector_3 const xAt = Place(b);
            for (int i = 0; i < 3; ++i)
                rxPose.m_axBones[static_cast<size_t>(b)].m_aafRows[3][i] = xAt[i];
        }
    }

    std::unique_ptr<Tolva_Hierarchy_Skin> m_pxSkin;
    std::unique_ptr<Tolva_Animation> m_pxAnimation;
};

// Field-space coordinate c of a world point, as the device side forms it.
float FieldCoordinate(Tolva_ObscuranceField const& rxField, Tolva_Vector_3 const& p, int c)
{
    float f = 0.0f;
    for (int r = 0; r < 3; ++r)
        f += (p[r] - rxField.m_afCentre[r]) * rxField.m_aafScaledAxes[r][c];
    return f;
}

TEST_F(Tolva_ObscuranceField_SystemTest, AFieldPlacesPointsInItsUnitSpaceAndAFlatOneIsSkipped)
{
    // Axes: x -> world y, y -> world -x, z -> world z.
    Tolva_Matrix_3x3 const xAxes =
        Tolva_Matrix_3x3::FromColumns({0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    struct Case
    {
        char const* m_szName;
        Tolva_Vector_3 m_xExtents;
        bool m_bKept;
    };
    Case const axCases[] = {
        {"ellipsoid", {2.0f, 0.5f, 0.25f}, true},
        {"zero along its length", {0.0f, 0.5f, 0.5f}, false},
        {"zero across", {1.0f, 0.0f, 0.5f}, false},
        {"not a number", {std::nanf(""), 0.5f, 0.5f}, false},
    };
    for (Case const& c : axCases)
    {
        Fields::Test_Reset();
        Fields::AddField({1.0f, 2.0f, 3.0f}, c.m_xExtents, xAxes);
        ASSERT_EQ(c.m_bKept ? 1u : 0u, Fields::GetNumberOfFields()) << c.m_szName;
        if (!c.m_bKept)
            continue;
        Tolva_ObscuranceField const& rxField = Fields::GetFields()[0];
        // One half extent out along each axis is 1 in unit space.
        EXPECT_FLOAT_EQ(1.0f, FieldCoordinate(rxField, {1.0f, 4.0f, 3.0f}, 0)) << c.m_szName;
        EXPECT_FLOAT_EQ(-1.0f, FieldCoordinate(rxField, {1.5f, 2.0f, 3.0f}, 1)) << c.m_szName;
        EXPECT_FLOAT_EQ(1.0f, FieldCoordinate(rxField, {1.0f, 2.0f, 3.25f}, 2)) << c.m_szName;
        EXPECT_FLOAT_EQ(32.0f, rxField.m_fReach) << c.m_szName;
    }
}

TEST_F(Tolva_ObscuranceField_SystemTest, OnlySkinnedSkeletonsOfTheThreeKnownSizesGetFifteenFields)
{
    struct Case
    {
        int m_iBones;
        uint32_t m_uFields;
    };
    Case const axCases[] = {{76, 0}, {77, 15}, {78, 15}, {79, 0}, {134, 0}, {135, 15}, {136, 0}};
    for (Case const& c : axCases)
    {
        Fields::Test_Reset();
        MakeCharacter(c.m_iBones, [](int b) { return Tolva_Vector_3(0.0f, static_cast<float>(b), 0.0f); });
        Fields::AddAnimation(*m_pxAnimation);
        EXPECT_EQ(c.m_uFields, Fields::GetNumberOfFields()) << c.m_iBones;
    }
    // A skeleton without a skin has no bones to place fields on.
    Fields::Test_Reset();
    Fields::AddAnimation(Tolva_Animation{});
    EXPECT_EQ(0u, Fields::GetNumberOfFields());
}

TEST_F(Tolva_ObscuranceField_SystemTest, RenderingACharacterAddsItsFieldsWhileAnimatedModelsAreDrawn)
{
    MakeCharacter(78, [](int b) { return Tolva_Vector_3(0.0f, static_cast<float>(b), 0.0f); });
    for (bool const bOn : {false, true})
    {
        Fields::Test_Reset();
        Tolva_Render::SetSystemEnabled(Tolva_Render::kuAnimationSwitch, bOn);
        Tolva_Hierarchy_System::Render(m_pxAnimation.get(), 0);
        EXPECT_EQ(bOn ? 15u : 0u, Fields::GetNumberOfFields()) << bOn;
    }
}

TEST_F(Tolva_ObscuranceField_SystemTest, LimbAndHeadFieldsFollowTheBonesInWorldSpace)
{
    // Bone b sits at (b, 0, 0) in model space; the character stands at
    // (10, 0, 0) turned so that model x is world z.
    MakeCharacter(78, [](int b) { return Tolva_Vector_3(static_cast<float>(b), 0.0f, 0.0f); });
    Tolva_Animation_Transform& rxRoot = m_pxAnimation->GetModelSpaceTransforms().m_xRoot;
    float const aafRoot[4][3] = {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}, {10, 0, 0}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            rxRoot.m_aafRows[r][c] = aafRoot[r][c];
    Fields::AddAnimation(*m_pxAnimation);
    ASSERT_EQ(15u, Fields::GetNumberOfFields());
    Tolva_ObscuranceField const* const pxFields = Fields::GetFields();

    struct Case
    {
        char const* m_szName;
        uint32_t m_uField;
        float m_fCentreZ;         // world z of the centre (x stays 10)
        float m_afExtents[3];     // half extents along the bone's x, y, z
    };
    Case const axCases[] = {
        // Bones 1 -> 3: half 1 long, length 0.6, radius 0.2.
        {"torso, along x", 0, 2.0f, {0.6f, 0.12f, 0.12f}},
        // Bones 17 -> 62: along z, radius 0.06.
        {"foot, along z", 10, 39.5f, {0.036f, 0.036f, 0.6f * 22.5f}},
        // Head bone 10, 0.12 out along its x axis.
        {"head", 14, 10.12f, {0.06f, 0.06f, 0.06f}},
    };
    for (Case const& c : axCases)
    {
        Tolva_ObscuranceField const& rxField = pxFields[c.m_uField];
        EXPECT_NEAR(10.0f, rxField.m_afCentre[0], 1e-5f) << c.m_szName;
        EXPECT_NEAR(0.0f, rxField.m_afCentre[1], 1e-5f) << c.m_szName;
        EXPECT_NEAR(c.m_fCentreZ, rxField.m_afCentre[2], 1e-4f) << c.m_szName;
        // The bone's x axis is world z, its z axis world -x.
        Tolva_Vector_3 const xCentre(rxField.m_afCentre[0], rxField.m_afCentre[1], rxField.m_afCentre[2]);
        Tolva_Vector_3 const axWorldAxes[3] = {{0, 0, 1}, {0, 1, 0}, {-1, 0, 0}};
        for (int a = 0; a < 3; ++a)
            EXPECT_NEAR(1.0f, FieldCoordinate(rxField, xCentre + axWorldAxes[a] * c.m_afExtents[a], a), 1e-4f)
                << c.m_szName << " axis " << a;
    }
}

TEST_F(Tolva_ObscuranceField_SystemTest, LimbsWhoseBonesCoincideAreSkippedAndTheHeadKept)
{
    MakeCharacter(135, [](int) { return Tolva_Vector_3(1.0f, 2.0f, 3.0f); });
    Fields::AddAnimation(*m_pxAnimation);
    ASSERT_EQ(1u, Fields::GetNumberOfFields());
    for (float const f : Fields::GetFields()[0].m_aafScaledAxes[0])
        EXPECT_TRUE(std::isfinite(f));
}

TEST_F(Tolva_ObscuranceField_SystemTest, TheFieldPastTheLimitIsDroppedEvenWhenItIsAHead)
{
    MakeCharacter(77, [](int b) { return Tolva_Vector_3(0.0f, 0.0f, static_cast<float>(b)); });
    // Room for exactly the fourteen limbs of one more character.
    for (uint32_t u = 0; u < Fields::kuMaxFields - 14; ++u)
        Fields::AddField({}, {1.0f, 1.0f, 1.0f}, Tolva_Matrix_3x3{});
    Fields::AddAnimation(*m_pxAnimation);
    ASSERT_EQ(Fields::kuMaxFields, Fields::GetNumberOfFields());
    // The last record is the fourteenth limb (reach 16 x its length), not the head (0.96).
    EXPECT_GT(Fields::GetFields()[Fields::kuMaxFields - 1].m_fReach, 1.0f);
    Fields::AddField({}, {1.0f, 1.0f, 1.0f}, Tolva_Matrix_3x3{});
    EXPECT_EQ(Fields::kuMaxFields, Fields::GetNumberOfFields());

    // Rendering hands the fields over and empties the list.
    Fields::Render();
    EXPECT_EQ(0u, Fields::GetNumberOfFields());
}
}  // namespace Tolva_ObscuranceField_System_Test
