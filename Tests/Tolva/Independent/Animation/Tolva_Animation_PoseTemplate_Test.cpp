/*
 * Checks how a pose template spreads yaw and pitch over a chain of bones, and how the objects that
 * apply it are run. The fixture holds a five-bone skin and a template, and its tests write into a
 * tween store starting from unrotated bones, then read the turns back in degrees. Templates are
 * also built from blueprints and reached by hash through a controller and a modifier. The
 * remaining tests follow modifiers joining and leaving an instance's lists, including when either
 * side is destroyed first. Registered templates and blueprint types are global, so the fixture
 * clears them after each of its tests.
 */
#include "Tests/Tolva/Independent/Animation/Tolva_TestPoseTemplates.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Group.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Null.h"
#include "Tolva/Independent/Animation/Tolva_Animation_PoseTemplate.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Skin.h"
#include "Tolva/Independent/Animation/Tolva_Hierarchy_Tween.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <vector>

namespace tolva_animation_posetemplate_test
{
using Template = Tolva_Animation_PoseTemplate;
// Multiplying by this turns degrees into radians; dividing a radian value by it turns it back.
constexpr float kfDegrees = 3.14159265358979f / 180.0f;
constexpr int kiBones = 5; // root, spine, chest, neck, head

void FillSkin(Tolva_Hierarchy_Skin& rxSkin)
{
    rxSkin.Initialise(0, kiBones);
    for (int i = 0; i < kiBones; ++i)
    {
        rxSkin.m_piParents[i] = i - 1;
        rxSkin.m_pxRestPose[i] = {{0.0f, -0.3f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
    }
    // A forward-looking marker on the head.
    rxSkin.SetMarkers(new Tolva_Hierarchy_Marker[1]{{{0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 4u, Tolva_GetHashID("eyes")}}, 1);
}

// The bones start with no rotation, so a turn read later comes from the code under test. A smaller
// uBones gives a store shorter than the skin.
void FillTween(Tolva_Hierarchy_Tween& rxTween, unsigned int uBones = kiBones)
{
    rxTween.SetNumberOfBones(uBones);
    for (unsigned int u = 0; u < uBones; ++u)
    {
        rxTween.GetBoneData()[u] = {{0.0f, -0.3f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f}};
        rxTween.SetBoneValid(u, true);
    }
}

// Gives the four directions the same share and limit, so a test using it gets the same split
// whichever way it turns. The limit is passed in degrees and stored in radians.
Template::BoneInfo Info(int iBone, float fShare, float fLimitDegrees)
{
    Template::BoneInfo x;
    x.m_iBone = iBone;
    x.m_fRight = x.m_fLeft = x.m_fUp = x.m_fDown = fShare;
    x.m_fRightLimit = x.m_fLeftLimit = x.m_fUpLimit = x.m_fDownLimit = fLimitDegrees * kfDegrees;
    return x;
}

// A bone's own turn about an axis, in degrees (its rotation is about that
// axis alone).
float Turn(Tolva_Hierarchy_Tween const& rxTween, int iBone, int iAxis)
{
    // Rotations are stored x, y, z, w. For 10 degrees about y, y is sin 5 and w is cos 5, so atan2
    // gives 5 and doubling it gives 10. Axis 0 reads pitch and axis 1 yaw.
    float const* pf = rxTween.GetBoneData()[iBone].m_afRotation;
    return 2.0f * std::atan2(pf[iAxis], pf[3]) / kfDegrees;
}

class Tolva_Animation_PoseTemplateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FillSkin(m_xSkin);
        // The shares add up to 1, so a full-weight turn is handed out whole unless limits cut it.
        // The head, bone 4, is not in the chain and its own rotation must stay at zero.
        m_xTemplate.m_axPrimaryChain = {Info(1, 0.25f, 10.0f), Info(2, 0.25f, 10.0f), Info(3, 0.5f, 10.0f)};
    }
    void TearDown() override
    {
        Template::ClearTemplates();
        Tolva_Blueprint_System::Shutdown();
    }

    // A fresh store for each call keeps turns from adding up between cases. Pitch is scaled by
    // 1000 so that one number per bone carries both angles: 2 degrees of pitch without yaw reads
    // as 2000.
    std::vector<float> Apply(Tolva_Euler_3 const& rxPrimary, float fWeight = 1.0f)
    {
        Tolva_Hierarchy_Tween xTween;
        FillTween(xTween);
        m_xTemplate.UpdateBoneData(&m_xSkin, &xTween, rxPrimary, Tolva_Euler_3(), fWeight);
        std::vector<float> afTurns;
        for (int i = 1; i <= 4; ++i)
            afTurns.push_back(Turn(xTween, i, 1) + Turn(xTween, i, 0) * 1000.0f);
        return afTurns;
    }

    Tolva_Hierarchy_Skin m_xSkin;
    Template m_xTemplate;
};

// Entry 0 belongs to bone 1, hence the u + 1 in the message. The tolerance is 0.02 degrees for yaw
// but, through the factor of 1000, 0.00002 degrees for pitch.
void ExpectTurns(std::vector<float> const& rafGot, std::vector<float> const& rafWanted, char const* szCase)
{
    ASSERT_EQ(rafGot.size(), rafWanted.size());
    for (size_t u = 0; u < rafGot.size(); ++u)
        EXPECT_NEAR(rafGot[u], rafWanted[u], 2e-2f) << szCase << " bone " << u + 1;
}

TEST_F(Tolva_Animation_PoseTemplateTest, AnglesAreSharedAndLimited)
{
    struct Case
    {
        char const* szCase;
        bool bLimited;
        Tolva_Euler_3 xAngles;
        float fWeight;
        std::vector<float> afTurns; // yaw + 1000 x pitch, degrees, bones 1 to 4
    };
    // Without limited distribution the limits are ignored: of 40 degrees the neck takes 20
    // although its limit is 10. With it, 100 degrees would give 25, 25 and 50, and each bone stops
    // at 10. The 8 degrees of pitch stay below the limits and are split by share alone. In the
    // dead zone case, 0.0009 radians is about 0.05 degrees; the neck's half of that would exceed
    // the tolerance if it were applied.
    Case const axCases[] = {
        {"dead zone", false, {0.0f, 0.0009f, 0.0f}, 1.0f, {0, 0, 0, 0}},
        {"shares", false, {0.0f, 40.0f * kfDegrees, 0.0f}, 1.0f, {10, 10, 20, 0}},
        {"weighted", false, {0.0f, -40.0f * kfDegrees, 0.0f}, 0.5f, {-5, -5, -10, 0}},
        {"limits", true, {0.0f, 100.0f * kfDegrees, 0.0f}, 1.0f, {10, 10, 10, 0}},
        {"pitch", true, {8.0f * kfDegrees, 0.0f, 0.0f}, 1.0f, {2000, 2000, 4000, 0}},
    };
    for (Case const& rxCase : axCases)
    {
        m_xTemplate.m_bLimitedDistribution = rxCase.bLimited;
        ExpectTurns(Apply(rxCase.xAngles, rxCase.fWeight), rxCase.afTurns, rxCase.szCase);
    }
}

TEST_F(Tolva_Animation_PoseTemplateTest, PitchFollowsTheRequestedOrTheActualHeading)
{
    // Yaw 90 limited to 30 in all: with the heading from the chain the pitch
    // axis follows the chain's real heading (30), otherwise the asked one.
    m_xTemplate.m_bLimitedDistribution = true;
    for (bool bFromChain : {false, true})
    {
        m_xTemplate.m_bHeadingFromChain = bFromChain;
        Tolva_Hierarchy_Tween xTween;
        FillTween(xTween);
        m_xTemplate.UpdateBoneData(&m_xSkin, &xTween, {6.0f * kfDegrees, 90.0f * kfDegrees, 0.0f}, Tolva_Euler_3(), 1.0f);
        // The neck's model rotation sends the pitch axis's rest direction
        // (x) to the heading's pitch axis.
        Tolva_Quat xModel;
        // Going from the neck up to the root and multiplying each parent on the left gives root x
        // spine x chest x neck, the neck's rotation in model space.
        for (int i = 3; i >= 0; --i)
        {
            float const* pf = xTween.GetBoneData()[i].m_afRotation;
            xModel = Tolva_Quat(pf[0], pf[1], pf[2], pf[3]) * xModel;
        }
        float const fHeading = (bFromChain ? 30.0f : 90.0f) * kfDegrees;
        // Pitching about (cos h, 0, -sin h) keeps that axis still.
        Tolva_Vector_3 const xAxis(std::cos(fHeading), 0.0f, -std::sin(fHeading));
        // The chain really yaws 30 degrees in both runs, three bones at 10 each, so this is 30
        // even when the requested heading is 90.
        Tolva_Quat xYawOnly = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0, 1, 0), 30.0f * kfDegrees);
        // Taking the yaw off the right side leaves the pitch turn alone. A rotation doesn't move
        // its own axis, so the expected axis must come back unchanged.
        Tolva_Vector_3 const xMoved = (xModel * xYawOnly.GetConjugate()).Rotate(xAxis);
        EXPECT_NEAR(xMoved.x, xAxis.x, 1e-4f) << bFromChain;
        EXPECT_NEAR(xMoved.z, xAxis.z, 1e-4f) << bFromChain;
    }
}

TEST_F(Tolva_Animation_PoseTemplateTest, MarkerModeTurnsTheChainToPointTheMarker)
{
    m_xTemplate.m_uPrimaryMarkerHash = Tolva_GetHashID("eyes");
    // The limits add up to 70 degrees, less than the 90 asked for below, so the limited run has to
    // drop 20. The shared run ignores them and gives the neck 0.5 x 90 = 45.
    m_xTemplate.m_axPrimaryChain = {Info(1, 0.25f, 20.0f), Info(2, 0.25f, 20.0f), Info(3, 0.5f, 30.0f)};
    // 90 degrees to the right: shared by the up weights, or served from the
    // last bone back up to each limit, the 20 left over dropped.
    ExpectTurns(Apply({0.0f, 90.0f * kfDegrees, 0.0f}), {22.5f, 22.5f, 45.0f, 0.0f}, "shared");
    m_xTemplate.m_bLimitedDistribution = true;
    ExpectTurns(Apply({0.0f, 90.0f * kfDegrees, 0.0f}), {20.0f, 20.0f, 30.0f, 0.0f}, "limited");
    // A marker the skin lacks skips the chain.
    m_xTemplate.m_uPrimaryMarkerHash = Tolva_GetHashID("nose");
    ExpectTurns(Apply({0.0f, 90.0f * kfDegrees, 0.0f}), {0, 0, 0, 0}, "no marker");
}

TEST_F(Tolva_Animation_PoseTemplateTest, BonesOutsideTheStoreAndZeroWeightsLeaveItStill)
{
    // One index below the store, one far past it, and one valid bone whose share is zero. The
    // store below has three bones while the skin has five.
    m_xTemplate.m_axPrimaryChain = {Info(-1, 0.5f, 10.0f), Info(kiBones + 100, 0.5f, 10.0f), Info(2, 0.0f, 10.0f)};
    Tolva_Hierarchy_Tween xTween;
    FillTween(xTween, 3);
    m_xTemplate.UpdateBoneData(&m_xSkin, &xTween, {0.3f, 0.4f, 0.0f}, Tolva_Euler_3(), 1.0f);
    for (unsigned int u = 0; u < 3; ++u)
        EXPECT_FLOAT_EQ(xTween.GetBoneData()[u].m_afRotation[3], 1.0f) << u;
    // A null skin or a null store must make the call return quietly; getting past these two lines
    // is the whole check.
    m_xTemplate.UpdateBoneData(nullptr, &xTween, {0.3f, 0.4f, 0.0f}, Tolva_Euler_3(), 1.0f);
    m_xTemplate.UpdateBoneData(&m_xSkin, nullptr, {0.3f, 0.4f, 0.0f}, Tolva_Euler_3(), 1.0f);
}

TEST_F(Tolva_Animation_PoseTemplateTest, BlueprintsGiveNormalisedWeightsAndTheFirstOfAHashWins)
{
    Tolva_BlueprintType* pxType = Tolva_Blueprint_System::CreateType(Template::kuBlueprintType);
    // Buckets are allocated before the insert, and the blueprint is in place before templates are
    // initialised from the type.
    pxType->GetBlueprints().AllocateBuckets(4);
    pxType->GetBlueprints().Insert(0xA1u, Tolva_TestPoseTemplates::MakeBlueprint(0xA1u, true));
    Template::InitialiseFromBlueprints();
    Template const* pxTemplate = Template::GetTemplate(0xA1u);
    ASSERT_NE(pxTemplate, nullptr);
    EXPECT_EQ(Template::GetTemplate(0xA2u), nullptr);
    EXPECT_TRUE(pxTemplate->m_bLimitedDistribution);
    EXPECT_FALSE(pxTemplate->m_bHeadingFromChain);
    EXPECT_EQ(pxTemplate->m_uSecondaryMarkerHash, 0x1234u);
    EXPECT_TRUE(pxTemplate->IsMarkerMode());
    ASSERT_EQ(pxTemplate->m_axPrimaryChain.size(), 3u);
    struct Expected
    {
        int iBone;
        float afShares[4]; // right, left, up, down
        float afLimits[4]; // degrees
    };
    // Right: 10, 30 (H), 40 (R) of 80. Left: 10, 30 (H), 0 of 40. Up: 10,
    // 5 (U), 0 (V) of 15. Down: 10, 20 (W), 0 (V) of 30.
    Expected const axExpected[3] = {{1, {0.125f, 0.25f, 10.0f / 15.0f, 1.0f / 3.0f}, {10, 10, 10, 10}},
                                    {2, {0.375f, 0.75f, 5.0f / 15.0f, 2.0f / 3.0f}, {30, 30, 5, 20}},
                                    {3, {0.5f, 0.0f, 0.0f, 0.0f}, {40, 0, 0, 0}}};
    // Shares are normalised for each direction separately, while limits keep their size. Bone 1's
    // 10 degrees to the right become a share of 10 / 80 = 0.125 with a limit of 10 degrees.
    for (int i = 0; i < 3; ++i)
    {
        Template::BoneInfo const& rx = pxTemplate->m_axPrimaryChain[i];
        EXPECT_EQ(rx.m_iBone, axExpected[i].iBone);
        float const afShares[4] = {rx.m_fRight, rx.m_fLeft, rx.m_fUp, rx.m_fDown};
        float const afLimits[4] = {rx.m_fRightLimit, rx.m_fLeftLimit, rx.m_fUpLimit, rx.m_fDownLimit};
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_FLOAT_EQ(afShares[k], axExpected[i].afShares[k]) << i << " " << k;
            EXPECT_FLOAT_EQ(afLimits[k], axExpected[i].afLimits[k] * kfDegrees) << i << " " << k;
        }
    }
    // The secondary chain's weights sum to 0: they stay 0.
    ASSERT_EQ(pxTemplate->m_axSecondaryChain.size(), 1u);
    // Dividing by the zero sum would give a NaN, which fails this comparison because a NaN equals
    // nothing.
    EXPECT_EQ(pxTemplate->m_axSecondaryChain[0].m_fUp, 0.0f);
    // A second template of the hash is refused.
    EXPECT_EQ(Template::AddTemplate(0xA1u), nullptr);
}

TEST_F(Tolva_Animation_PoseTemplateTest, ControllerAppliesOnlyInFullBoneUpdates)
{
    *Template::AddTemplate(0xB0u) = m_xTemplate;
    Tolva_Animation xAnimation(&m_xSkin);
    Tolva_AnimationController_Group* pxRoot = xAnimation.GetControllerData().GetRootGroup();
    ASSERT_NE(pxRoot, nullptr);
    Tolva_Hierarchy_Tween* pxStore = pxRoot->GetTweenStore();
    ASSERT_NE(pxStore, nullptr);
    // No animation is played here, so the store is filled by hand to make its bones valid and
    // unrotated.
    FillTween(*pxStore);
    // The controller looks its template up by the hash passed last, so the template has to be
    // registered before this line.
    Tolva_AnimationController_PoseModifier xController(1u, 0u, 0u, 0xB0u);
    ASSERT_EQ(xController.GetTemplate(), Template::GetTemplate(0xB0u));
    xController.m_xPrimaryAngles = {0.0f, 40.0f * kfDegrees, 0.0f};
    // This range stops at bone 0, so the controller reports 0 and leaves the store alone. With the
    // range running to the last bone it reports 1, and the neck takes half of 40 degrees.
    EXPECT_EQ(xController.TweenBoneData(m_xSkin, 0, 0, 0, 1.0f, false, pxRoot), 0u);
    EXPECT_FLOAT_EQ(Turn(*pxStore, 3, 1), 0.0f);
    EXPECT_EQ(xController.TweenBoneData(m_xSkin, 0, kiBones - 1, kiBones - 1, 1.0f, false, pxRoot), 1u);
    EXPECT_NEAR(Turn(*pxStore, 3, 1), 20.0f, 1e-3f);
    // Without a template it does nothing.
    Tolva_AnimationController_PoseModifier xNone(2u, 0u, 0u, 0xB1u);
    // The bone range is the full one that worked above, so the 0 comes from the unregistered hash.
    EXPECT_EQ(xNone.TweenBoneData(m_xSkin, 0, kiBones - 1, kiBones - 1, 1.0f, false, pxRoot), 0u);

    // The modifier form: the same template with its own angles, weight 1.
    FillTween(*pxStore);
    // The store was refilled just before, which removes the controller's 20 degrees; the -20 read
    // below is the modifier's work alone. It joins the bone data list but not the timers list.
    Tolva_Animation_PoseModifier xModifier(&xAnimation, Tolva_Animation_BoneDataModifier::kuNoList, 0u, 0xB0u);
    xModifier.m_xPrimary = {0.0f, -40.0f * kfDegrees, 0.0f};
    xAnimation.RunBoneDataModifiers(0, kiBones - 1);
    EXPECT_NEAR(Turn(*pxStore, 3, 1), -20.0f, 1e-3f);
    xModifier.ResetAllOrientations();
    EXPECT_EQ(xModifier.m_xPrimary, Tolva_Euler_3());
}

// Both callbacks append the object's own address to a shared log, so the log shows who ran and in
// which order, but not which callback it was. The log is held by reference and must outlive the
// recorders.
class Recorder : public Tolva_Animation_BoneDataModifier
{
public:
    Recorder(Tolva_Animation* pxAnimation, unsigned int uTimers, unsigned int uBones, std::vector<Recorder const*>& rapxLog)
        : Tolva_Animation_BoneDataModifier(pxAnimation, uTimers, uBones), m_rapxLog(rapxLog)
    {
    }
    void UpdateTimers(float) override { m_rapxLog.push_back(this); }
    void UpdateBoneData(int, int) override { m_rapxLog.push_back(this); }

private:
    std::vector<Recorder const*>& m_rapxLog;
};

TEST(Tolva_Animation_BoneDataModifier, ListsJoinedByValueInJoinOrderAndUnlinkedEitherWay)
{
    constexpr unsigned int kuNone = Tolva_Animation_BoneDataModifier::kuNoList;
    std::vector<Recorder const*> apxLog;
    {
        Tolva_Animation xAnimation;
        Recorder xNeither(&xAnimation, kuNone, kuNone, apxLog);
        EXPECT_TRUE(xAnimation.GetUpdateTimersModifiers().empty());
        EXPECT_TRUE(xAnimation.GetUpdateBoneDataModifiers().empty());
    }
    // Allocated on the heap so that it can be deleted while some of its modifiers are still alive.
    auto* pxAnimation = new Tolva_Animation();
    // Made from the last slot of one block down to the first, so each joins
    // at a lower address than the one before: the lists keep the joining
    // order, not the addresses' (a pose must not follow heap layout).
    constexpr int kiCount = 4;
    alignas(Recorder) unsigned char aucStorage[kiCount][sizeof(Recorder)];
    std::vector<Recorder*> apxModifiers;
    // All four join the bone data list with the same value, so joining order alone decides between
    // them. The odd ones stay out of the timers list, which leaves 0 and 2 there.
    for (int i = 0; i < kiCount; ++i)
        apxModifiers.push_back(new (aucStorage[kiCount - 1 - i]) Recorder(pxAnimation, i % 2 ? kuNone : 7u, 0x10000u, apxLog));
    std::vector<Recorder const*> const apxJoined(apxModifiers.begin(), apxModifiers.end());
    pxAnimation->RunBoneDataModifiers(0, 10);
    EXPECT_EQ(apxLog, apxJoined);
    apxLog.clear();
    // The instance's own timer update runs the timers list, in joining order.
    pxAnimation->UpdateTimers(0.1f, true);
    EXPECT_EQ(apxLog, (std::vector<Recorder const*>{apxModifiers[0], apxModifiers[2]}));
    // A modifier going first leaves the lists.
    apxModifiers[0]->~Recorder();
    // The pointer is erased as well, since the loop at the end destroys whatever is still listed
    // and would otherwise destroy this one twice.
    apxModifiers.erase(apxModifiers.begin());
    EXPECT_EQ(pxAnimation->GetUpdateBoneDataModifiers().size(), 3u);
    EXPECT_EQ(pxAnimation->GetUpdateTimersModifiers().size(), 1u);
    // The instance going first leaves the modifiers without it.
    delete pxAnimation;
    for (Recorder* pxModifier : apxModifiers)
    {
        // The destructor on the next line runs with no instance left, so it must not try to leave
        // lists that are gone. It is called by hand because the objects live in aucStorage and
        // were never allocated on the heap.
        EXPECT_EQ(pxModifier->GetAnimation(), nullptr);
        pxModifier->~Recorder();
    }
}

// Counts bone updates and keeps the skins it is told about, null included, so that a test can
// check both the number and the order of changes.
class SkinWatcher : public Tolva_Animation_BoneDataModifier
{
public:
    explicit SkinWatcher(Tolva_Animation* pxAnimation) : Tolva_Animation_BoneDataModifier(pxAnimation, 1u, 1u) {}
    void UpdateBoneData(int, int) override { ++m_iBoneUpdates; }
    void HandleSkinChange(Tolva_Hierarchy_Skin const* pxSkin) override { m_apxSkins.push_back(pxSkin); }
    int m_iBoneUpdates = 0;
    std::vector<Tolva_Hierarchy_Skin const*> m_apxSkins;
};

TEST_F(Tolva_Animation_PoseTemplateTest, InstanceRunsItsModifiersAndANewInstanceInTheSameStorageStartsWithout)
{
    // One block of storage for two lives in a row: the second instance lands
    // at the first one's address.
    alignas(Tolva_Animation) unsigned char aucStorage[sizeof(Tolva_Animation)];
    // The first skin is given here, before the watcher joins, so it is not reported. That is why
    // two changes are expected below and not three.
    auto* pxFirst = new (aucStorage) Tolva_Animation(&m_xSkin);
    SkinWatcher xWatcher(pxFirst);
    pxFirst->SetLastRenderedFrameStamp();
    pxFirst->ThreadedUpdate();
    EXPECT_EQ(xWatcher.m_iBoneUpdates, 1);
    pxFirst->SetSkin(static_cast<Tolva_Hierarchy_Skin const*>(nullptr));
    pxFirst->SetSkin(&m_xSkin);
    ASSERT_EQ(xWatcher.m_apxSkins.size(), 2u);
    EXPECT_EQ(xWatcher.m_apxSkins[0], nullptr);
    EXPECT_EQ(xWatcher.m_apxSkins[1], &m_xSkin);
    // Ends the instance without freeing its storage. The watcher lives on and must have been
    // detached, or it would point at whatever is built there next.
    pxFirst->~Tolva_Animation();
    EXPECT_EQ(xWatcher.GetAnimation(), nullptr);

    auto* pxSecond = new (aucStorage) Tolva_Animation(&m_xSkin);
    EXPECT_TRUE(pxSecond->GetUpdateBoneDataModifiers().empty());
    EXPECT_TRUE(pxSecond->GetUpdateTimersModifiers().empty());
    // The second instance gets the same stamp and update as the first, so the unchanged count of 1
    // shows that the old watcher is no longer reached through the reused address.
    pxSecond->SetLastRenderedFrameStamp();
    pxSecond->ThreadedUpdate();
    EXPECT_EQ(xWatcher.m_iBoneUpdates, 1);
    pxSecond->~Tolva_Animation();
}
} // namespace tolva_animation_posetemplate_test
