/*
 * Checks how knowledge settings resolve vision and hearing values from blueprints, and what they
 * answer when a blueprint is absent. Each test fills blueprints by key, points the owner blueprint
 * at them by hashed name, then calls SetupBlueprints and compares the getters with worked numbers.
 * The cases run from pure defaults, through cone counting and angle limits, to sound ranges and a
 * temporary override laid over the base settings. The fixture creates a fresh owner for each test,
 * so links set on it in one test are not seen through the next one's owner.
 */
#include "Project/Tamber4/Kovo/Knowledge/ZT_Knowledge_Settings.h"

#include "Tests/Project/Tamber4/Game/Independent/Core/ZT_TestBlueprints.h"

#include <gtest/gtest.h>

#include <cmath>

namespace knowledge_settings_test
{
using Settings = ZT_Knowledge_Settings;

// The base fixture has to be set up first, because the owner is added to the blueprints straight
// afterwards.
class ZT_Knowledge_SettingsTest : public ZT_TestBlueprints::Fixture
{
protected:
    void SetUp() override
    {
        ZT_TestBlueprints::Fixture::SetUp();
        m_pxOwner = &ZT_TestBlueprints::Add(Tolva_GetHashID("Actor"), Tolva_GetHashID("Soldier"));
    }
    // Vision and hearing blueprints share one type and differ by name hash alone. The returned
    // reference is used after later additions, so adding a blueprint must not move the earlier
    // ones.
    Tolva_Blueprint& AddSettings(char const* szName)
    {
        return ZT_TestBlueprints::Add(Settings::kuSettingsType, Tolva_GetHashID(szName));
    }
    Tolva_Blueprint* m_pxOwner = nullptr;
};

TEST_F(ZT_Knowledge_SettingsTest, WithoutBlueprintsEveryAnswerIsItsDefault)
{
    struct Case
    {
        char const* szWhat;
        Tolva_Blueprint const* pxOwner;
    };
    // A null owner and an owner without the AI.Vision link must be indistinguishable to callers:
    // both go through the same expectations.
    for (Case const& rxCase : {Case{"no owner blueprint", nullptr}, Case{"no AI.Vision", m_pxOwner}})
    {
        SCOPED_TRACE(rxCase.szWhat);
        Settings xSettings;
        xSettings.SetupBlueprints(rxCase.pxOwner);
        EXPECT_EQ(xSettings.GetAutomaticVisionAcquireRange(0), 20.0f);
        EXPECT_EQ(xSettings.GetMaxVisionAcquireRange(0), 100.0f);
        EXPECT_EQ(xSettings.GetFacingConeAngle(0), 70.0f);
        // The threshold is the cosine of the default facing angle: cos 70 degrees is 0.34202.
        // Asking for type 2 shows that the default does not depend on the vision type.
        EXPECT_NEAR(xSettings.GetFacingToTargetDotThreshold(2), 0.34202f, 1e-5f);
        EXPECT_EQ(xSettings.GetAcquiringTimerAtDistance(0.5f), 0.0f) << "every vision timer completes at once";
        EXPECT_EQ(xSettings.GetNumVisionCones(), 0u);
        EXPECT_EQ(xSettings.GetVisionCone(0), nullptr);
        EXPECT_EQ(xSettings.GetRangeForSoundType(1), 0.0f);
        EXPECT_EQ(xSettings.GetRangeForSoundType(0x10004), 1e30f) << "unlimited whatever the blueprints";
        EXPECT_EQ(xSettings.GetPerShotTriangulation(4, 0.25f), 0.0f);
    }
}

TEST_F(ZT_Knowledge_SettingsTest, ConesCountToTheFirstMissingRangeAndWideAnglesAreClamped)
{
    Tolva_Blueprint& rxVision = AddSettings("Vision.Soldier");
    ZT_TestBlueprints::Set(*m_pxOwner, "AI.Vision", Tolva_GetHashID("Vision.Soldier"));
    ZT_TestBlueprints::Set(rxVision, "Cone.00.Range", 40.0f);
    ZT_TestBlueprints::Set(rxVision, "Cone.00.Angle.Horizontal", 90.0f);
    // The upward angle is used whole, not halved like the horizontal one. 120 degrees lies past
    // the vertical, where the tangent turns negative, so it is held at 89.
    ZT_TestBlueprints::Set(rxVision, "Cone.00.Angle.Vertical.Up", 120.0f);
    ZT_TestBlueprints::Set(rxVision, "Cone.01.Range", 80.0f);
    ZT_TestBlueprints::Set(rxVision, "Cone.03.Range", 160.0f);   // after a gap: not a cone
    ZT_TestBlueprints::Set(rxVision, "Distance.Acquire", 60.0f);
    // The Tertiary prefix feeds vision type 2, and the plain key feeds type 0. Type 1 has no value
    // here and so stays at 100.
    ZT_TestBlueprints::Set(rxVision, "Tertiary.Distance.Acquire", 30.0f);
    ZT_TestBlueprints::Set(rxVision, "Facing.Angle.Combat", 45.0f);
    Settings xSettings;
    xSettings.SetupBlueprints(m_pxOwner);
    ASSERT_EQ(xSettings.GetNumVisionCones(), 2u);
    EXPECT_EQ(xSettings.GetVisionCone(1)->fRange, 80.0f);
    EXPECT_EQ(xSettings.GetVisionCone(2), nullptr);
    EXPECT_NEAR(xSettings.GetVisionCone(0)->fTanHalfHorizontal, 1.0f, 1e-5f) << "90 degrees wide: tan 45";
    EXPECT_TRUE(std::isfinite(xSettings.GetVisionCone(0)->fTanUp));
    // The tangent of 89 degrees is about 57.3 and very steep there, so a tiny rounding error in
    // the angle grows by some thousands; hence the wider tolerance.
    EXPECT_NEAR(xSettings.GetVisionCone(0)->fTanUp, std::tan(89.0f * 0.017453292f), 1e-2f);
    // Per vision type; a type past 2 gets the default.
    EXPECT_EQ(xSettings.GetMaxVisionAcquireRange(0), 60.0f);
    EXPECT_EQ(xSettings.GetMaxVisionAcquireRange(1), 100.0f);
    EXPECT_EQ(xSettings.GetMaxVisionAcquireRange(2), 30.0f);
    EXPECT_EQ(xSettings.GetMaxVisionAcquireRange(3), 100.0f);
    EXPECT_EQ(xSettings.GetCombatFacingConeAngle(0), 45.0f);
    EXPECT_NEAR(xSettings.GetCombatFacingToTargetDotThreshold(0), std::cos(45.0f * 0.017453292f), 1e-6f);
}

TEST_F(ZT_Knowledge_SettingsTest, SoundRangesAndOverrides)
{
    Tolva_Blueprint& rxHearing = AddSettings("Hearing.Soldier");
    ZT_TestBlueprints::Set(*m_pxOwner, "AI.Hearing", Tolva_GetHashID("Hearing.Soldier"));
    ZT_TestBlueprints::Set(rxHearing, "Range.Footstep", 12.0f);
    // This key is given directly as a hash rather than as a name. Sound types 4 and 0x1001F both
    // read their 33 from it.
    ZT_TestBlueprints::Set(rxHearing, 0xE4D617A4u, 33.0f);
    Tolva_Blueprint& rxVision = AddSettings("Vision.Soldier");
    ZT_TestBlueprints::Set(*m_pxOwner, "AI.Vision", Tolva_GetHashID("Vision.Soldier"));
    ZT_TestBlueprints::Set(rxVision, "Facing.Angle", 50.0f);
    ZT_TestBlueprints::Set(rxVision, "Cone.00.Range", 10.0f);
    Tolva_Blueprint& rxNight = AddSettings("Vision.Night");
    ZT_TestBlueprints::Set(rxNight, "Facing.Angle", 20.0f);
    Tolva_Blueprint& rxOverride = ZT_TestBlueprints::Add(Settings::kuOverrideType, Tolva_GetHashID("Night"));
    ZT_TestBlueprints::Set(rxOverride, "Vision", Tolva_GetHashID("Vision.Night"));
    // This name matches no blueprint on purpose, so one override carries both a usable link and a
    // dead one.
    ZT_TestBlueprints::Set(rxOverride, "Hearing", Tolva_GetHashID("No.Such.Hearing"));

    Settings xSettings;
    xSettings.SetupBlueprints(m_pxOwner);
    // Type 3 has no range set and answers 0, while 0x10004 stays at 1e30 even with a hearing
    // blueprint present.
    struct Case
    {
        unsigned int uType;
        float fRange;
    };
    // Difficulty multipliers are 1 by default.
    for (Case const& rxCase : {Case{1, 12.0f}, Case{4, 33.0f}, Case{0x1001F, 33.0f}, Case{3, 0.0f}, Case{0x10004, 1e30f}})
        EXPECT_EQ(xSettings.GetRangeForSoundType(rxCase.uType), rxCase.fRange) << std::hex << rxCase.uType;
    // With a hearing blueprint the result is 1 - 0.25 = 0.75; the same call without one gives 0.
    EXPECT_EQ(xSettings.GetPerShotTriangulation(4, 0.25f), 0.75f);
    // An argument just over 1 must give exactly 0, not a small negative number.
    EXPECT_EQ(xSettings.GetHearBulletEventTriangulation(1.0001f), 0.0f);

    xSettings.OverrideKnowledgeSettings(Tolva_GetHashID("Night"));
    EXPECT_EQ(xSettings.GetFacingConeAngle(0), 20.0f);
    EXPECT_EQ(xSettings.GetActiveHearingBlueprint(), &rxHearing) << "a missing override blueprint keeps the current";
    EXPECT_EQ(xSettings.GetNumVisionCones(), 1u) << "the cones stay the base blueprint's";
    // An unknown override is ignored rather than treated as a clear: the angle stays at the night
    // value of 20 instead of going back to 50.
    xSettings.OverrideKnowledgeSettings(Tolva_GetHashID("Unknown"));
    EXPECT_EQ(xSettings.GetFacingConeAngle(0), 20.0f);
    xSettings.ClearOverrideKnowledgeSettings();
    EXPECT_EQ(xSettings.GetFacingConeAngle(0), 50.0f);
    EXPECT_EQ(xSettings.GetActiveVisionBlueprint(), &rxVision);
}
} // namespace knowledge_settings_test
