/*
 * Checks facial animation from stored bytes to turned bones. Records are written, damaged at known
 * offsets and read back; curves are sampled at chosen times; a handler then mixes the playing
 * animations into channel weights, and its modifier applies them to a tween. Within a frame
 * UpdateTimers moves the clocks and fades, UpdateBones computes the weights and passes them on,
 * and ModifyBones changes the bones. Faces, animations and handlers sit in static stores keyed by
 * hash, so tests that fill them end with Shutdown.
 */
#include "Tests/Tolva/Independent/FacialAnimation/Tolva_TestFaces.h"
#include "Tolva/Independent/Animation/Tolva_Animation.h"
#include "Tolva/Independent/Animation/Tolva_AnimationController_Animation.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/Core/Tolva_Quat.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_AnimationHandler.h"
#include "Tolva/Independent/FacialAnimation/Tolva_FacialAnimation_System.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace tolva_facialanimation_test
{
using namespace Tolva_TestFaces;
// Multiplying by this turns degrees into radians; the eye checks divide by it to get back.
constexpr float kfDegrees = 3.14159265358979f / 180.0f;
constexpr unsigned int kuFace = 0xFACEu, kuSmile = 0x5111u, kuFrown = 0xF20Du, kuTalk = 0x7A1Cu, kuBig = 0xB16u;

std::vector<unsigned char> Bytes(std::function<void(Tolva_Chunk_Stream&)> const& fnWrite)
{
    Tolva_Chunk_Memory_Stream xOut(64u);
    fnWrite(xOut);
    return std::vector<unsigned char>(xOut.GetBuffer(), xOut.GetBuffer() + xOut.GetPosition());
}

template <class T>
bool Read(T& rxObject, std::vector<unsigned char> const& raucBytes)
{
    Tolva_Chunk_Memory_Stream xIn(raucBytes.data(), static_cast<unsigned int>(raucBytes.size()));
    return rxObject.ReadFromChunkStream(xIn);
}

// Takes the bytes by value, so the good record stays intact for the next case. It overwrites four
// bytes, lowest first, which can span two 16-bit fields: 0x00010002 at offset 12 sets the negative
// count to 2 and the positive count to 1.
std::vector<unsigned char> Patched(std::vector<unsigned char> auc, size_t uOffset, unsigned int uValue)
{
    for (int b = 0; b < 4; ++b)
        auc[uOffset + b] = static_cast<unsigned char>(uValue >> (8 * b));
    return auc;
}

TEST(Tolva_FacialAnimation_Records, FacesRoundTripAndDamagedOnesAreRefused)
{
    Tolva_FacialAnimation_Face xFace = MakeFace();
    // The last of the two channels, so the damaged value 2 below is the first index out of range.
    xFace.m_iBlinkChannel = 1;
    std::vector<unsigned char> const aucGood = Bytes([&](Tolva_Chunk_Stream& rxOut) { xFace.WriteToChunkStream(rxOut); });
    Tolva_FacialAnimation_Face xRead;
    ASSERT_TRUE(Read(xRead, aucGood));
    // Writing the read face again and comparing bytes covers the stored fields at once.
    EXPECT_EQ(Bytes([&](Tolva_Chunk_Stream& rxOut) { xRead.WriteToChunkStream(rxOut); }), aucGood);
    EXPECT_TRUE(xRead.m_axChannels[1].m_bDialogueAttenuated);
    EXPECT_EQ(xRead.m_axEyeBones[1].m_uFlags, 3u);

    // Offsets: 4 channel count, 8 and 21 the channels (hash, negative
    // count, positive count, first negative, first positive, flag), 34 face
    // bone count, 42 entry count, 46 entry 0 (its bone at 74), 110 the eye
    // values, 142 eye bone count, 194 blink channel.
    ASSERT_EQ(aucGood.size(), 198u);
    struct Case
    {
        char const* szWhat;
        std::vector<unsigned char> aucBytes;
    };
    // Counts are tested against the bytes left and indices against the lists they point into. In
    // the second row the first negative entry is 1, so a count of 2 would reach entry 2 of a list
    // of two. The blink channel may be -1 for none, hence both 2 and -2 are tried.
    Case const axBad[] = {
        {"channels past bytes", Patched(aucGood, 4, 0x10000000u)},
        {"negative entries past the list", Patched(aucGood, 12, 0x00010002u)},   // entries 1 and 2 of 2
        {"positive entries past the list", Patched(aucGood, 16, 0x00020001u)},   // entry 2 of 2
        {"face bones past bytes", Patched(aucGood, 34, 0x20000000u)},
        {"entries past bytes", Patched(aucGood, 42, 5000u)},
        {"entry bone past the bones", Patched(aucGood, 74, 1u)},
        {"eye bones past bytes", Patched(aucGood, 142, 9u)},
        {"blink past the channels", Patched(aucGood, 194, 2u)},
        {"blink below -1", Patched(aucGood, 194, 0xFFFFFFFEu)},
        {"cut short", std::vector<unsigned char>(aucGood.begin(), aucGood.end() - 1)},
        {"newer version", Patched(aucGood, 0, 7u)},
    };
    for (Case const& rxCase : axBad)
    {
        // A fresh face per case, so nothing read from one damaged record can influence the next.
        Tolva_FacialAnimation_Face xDamaged;
        EXPECT_FALSE(Read(xDamaged, rxCase.aucBytes)) << rxCase.szWhat;
    }
    // Version 5 has no flag byte; older versions keep the defaults.
    Tolva_FacialAnimation_Face xOld;
    // Version 4 is accepted but its contents are not taken over: there are no channels, and the
    // eye values stay at their defaults.
    ASSERT_TRUE(Read(xOld, Patched(aucGood, 0, 4u)));
    EXPECT_TRUE(xOld.m_axChannels.empty());
    EXPECT_FLOAT_EQ(xOld.m_xEyeValues.m_fYawLimitA, 31.0f * kfDegrees);
    // Written by hand in the version 5 layout, where a channel is 12 bytes: the hash and four
    // 16-bit numbers. Reading a flag byte that is not there would shift the fields after it by
    // one.
    std::vector<unsigned char> aucFive = Bytes([](Tolva_Chunk_Stream& rxOut) {
        rxOut << 5 << 1u << 0xC0u;
        unsigned short const aus[4] = {0, 0, 0, 0};
        rxOut.Write(sizeof aus, aus);
        rxOut << 0u << 0u;
        Tolva_FacialAnimation_Face_EyeValues const xEyes = Tolva_FacialAnimation_Face::kxDefaultEyeValues;
        rxOut.Write(sizeof xEyes, &xEyes);
        // No eye bones, and -1 for no blink channel.
        rxOut << 0u << -1;
    });
    Tolva_FacialAnimation_Face xFive;
    ASSERT_TRUE(Read(xFive, aucFive));
    ASSERT_EQ(xFive.m_axChannels.size(), 1u);
    EXPECT_FALSE(xFive.m_axChannels[0].m_bDialogueAttenuated);
}

TEST(Tolva_FacialAnimation_Records, FaceAnimationsRoundTripAndDamagedOnesAreRefused)
{
    // One key per curve, so key n belongs to curve n and the offsets below are easy to follow.
    Tolva_FacialAnimation_FaceAnimation xAnimation = MakeAnimation({10, -20, 30}, 2.5f);
    std::vector<unsigned char> const aucGood = Bytes([&](Tolva_Chunk_Stream& rxOut) { xAnimation.WriteToChunkStream(rxOut); });
    // 20 bytes of header, 3 curves of 8, 3 keys of 2 + 1.
    ASSERT_EQ(aucGood.size(), 20u + 24u + 9u);
    Tolva_FacialAnimation_FaceAnimation xRead;
    ASSERT_TRUE(Read(xRead, aucGood));
    EXPECT_EQ(Bytes([&](Tolva_Chunk_Stream& rxOut) { xRead.WriteToChunkStream(rxOut); }), aucGood);
    struct Case
    {
        char const* szWhat;
        std::vector<unsigned char> aucBytes;
    };
    // 0x40000000 curves of 8 bytes are 2^33 bytes, which is 0 in 32-bit arithmetic. In the second
    // row 0xFFFFFFFF + 4 wraps to 3, the true number of curves, so a test of the sum alone would
    // let it through. A curve is stored as first key and count, so offset 20 + 16 is the first key
    // of curve 2 and 20 + 4 the count of curve 0.
    Case const axBad[] = {
        {"curves past bytes", Patched(aucGood, 8, 0x40000000u)},
        {"curve counts wrap", Patched(Patched(aucGood, 8, 0xFFFFFFFFu), 12, 4u)},
        {"keys past bytes", Patched(aucGood, 16, 1000u)},
        {"curve past the keys", Patched(aucGood, 20 + 16, 3u)},   // curve 2 starts at key 3 of 3
        {"curve count past the keys", Patched(aucGood, 20 + 4, 0xFFFFFFFFu)},
        {"cut short", std::vector<unsigned char>(aucGood.begin(), aucGood.end() - 1)},
    };
    for (Case const& rxCase : axBad)
    {
        Tolva_FacialAnimation_FaceAnimation xDamaged;
        EXPECT_FALSE(Read(xDamaged, rxCase.aucBytes)) << rxCase.szWhat;
        // A refused animation must report no curves, or later sampling would work from counts that
        // failed their checks.
        EXPECT_EQ(xDamaged.GetNumCurves(), 0u) << rxCase.szWhat;
    }
    Tolva_FacialAnimation_FaceAnimation xOld;
    // An old version is accepted as an empty animation, not refused.
    ASSERT_TRUE(Read(xOld, Patched(aucGood, 0, 2u)));
    EXPECT_EQ(xOld.GetNumCurves(), 0u);
}

TEST(Tolva_FacialAnimation_Curves, WeightsFollowTheKeys)
{
    Tolva_FacialAnimation_FaceAnimation xAnimation;
    xAnimation.m_fDuration = 100.0f;
    // Channel curves come first and extra curves after them, so extra curve n is curve 4 + n.
    // Together they make the 11 entries of m_axCurves.
    xAnimation.m_uNumChannelCurves = 4;
    xAnimation.m_uNumExtraCurves = 7;
    // Curve 0 empty, 1 one key, 2 two keys, 3 four keys (the last at 65.535 s).
    xAnimation.m_ausKeyTimes = {0, 1000, 3000, 0, 1000, 2000, 65535, 500, 500};
    // Values are stored as signed bytes and divided by 127. The keys of all curves lie in one
    // pool, and each curve names its first key and how many it has: {3, 4} takes keys 3 to 6.
    xAnimation.m_acKeyValues = {127, 0, 127, -127, 0, 127, 64, 10, 20};
    xAnimation.m_axCurves = {{0, 0}, {0, 1}, {1, 2}, {3, 4}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {7, 2}};
    struct Case
    {
        unsigned int uCurve;
        float fTime;
        float fWeight;
    };
    Case const axCases[] = {
        {0, 0.5f, 0.0f},      {1, 7.0f, 1.0f},      {2, 0.5f, 0.0f},  {2, 2.0f, 0.5f},    {2, 5.0f, 1.0f},
        {3, 0.5f, -0.5f},     {3, 1.5f, 0.5f},      {3, 2.0f, 1.0f},  {3, 30.0f, 1.0f + (64.0f / 127.0f - 1.0f) * (28.0f / 63.535f)},
        {3, 90.0f, 64.0f / 127.0f},       // past 65.535 s: the last interval, held at its end
        {4 + EYE_YAW, 1.0f, 0.0f},        // an empty extra curve: 0
        {4 + EYE_LID_SHAPE, 1.0f, 1.0f},  // ... except lid shape
        {4 + EYE_EXTERNAL_BLEND, 1.0f, 10.0f / 127.0f}, // two keys at one time: the first value
        {4 + EYE_PITCH, 1.0f, 0.0f},      {99, 1.0f, 0.0f},
    };
    // Before the first key and after the last the nearest key's value holds. Curve 2 rises from 0
    // at 1 s to 1 at 3 s, so it gives 0 at 0.5 s, 0.5 at 2 s and 1 at 5 s. Two keys at the same
    // time leave an interval of length 0, which must not be divided by. Curve 99 does not exist
    // and gives 0.
    for (Case const& rxCase : axCases)
        EXPECT_NEAR(xAnimation.CalculateWeight(rxCase.uCurve, rxCase.fTime), rxCase.fWeight, 1e-5f)
            << rxCase.uCurve << " at " << rxCase.fTime;
    // Curve 5 would be lid shape's neighbour: bias; curve 9 external blend ... empty shape and blend give 1.
    xAnimation.m_axCurves[10] = {0, 0};
    // The default of 1 leaves the eyes to the external data when an animation has no blend keys.
    EXPECT_FLOAT_EQ(xAnimation.CalculateWeight(4 + EYE_EXTERNAL_BLEND, 1.0f), 1.0f);
}

// Each test starts with one face and four animations in the static stores and an active handler
// bound to m_xAnimation. At full weight the smile drives channel 0 to 1, the frown to -1 within
// 0.5 s, and the talk drives both channels to 1 for 3 s.
class Tolva_FacialAnimation_HandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FillSkin(m_xSkin);
        // The create calls need this output; its value is not used here. They return the stored
        // object, which the assignments below fill in place.
        bool bExists = false;
        *Tolva_FacialAnimation_System::CreateFace(kuFace, bExists) = MakeFace();
        *Tolva_FacialAnimation_System::CreateFaceAnimation(kuSmile, bExists) = MakeAnimation({127, 0});
        *Tolva_FacialAnimation_System::CreateFaceAnimation(kuFrown, bExists) = MakeAnimation({-127, 0}, 0.5f);
        *Tolva_FacialAnimation_System::CreateFaceAnimation(kuTalk, bExists) = MakeAnimation({127, 127}, 3.0f);
        *Tolva_FacialAnimation_System::CreateFaceAnimation(kuBig, bExists) = MakeAnimation({0, 127, 127, 127, 127});
        // Needed before UpdateBones: a handler without a bound animation makes no modifier, as the
        // last test shows.
        m_xHandler.SetTolvaAnimation(&m_xAnimation);
        m_xHandler.SetActive(true);
    }
    void TearDown() override { Tolva_FacialAnimation_System::Shutdown(); }

    Tolva_Hierarchy_Skin m_xSkin;
    Tolva_Animation m_xAnimation;
    // Declared last, so it is destroyed before the animation it is bound to.
    Tolva_FacialAnimation_AnimationHandler m_xHandler{kuFace, "face", 0, 0};
};

TEST_F(Tolva_FacialAnimation_HandlerTest, ChannelsAddTheLargestAndTheSmallestContribution)
{
    ASSERT_TRUE(m_xHandler.PlayFaceAnimation(kuSmile, true, 0.6f));
    ASSERT_TRUE(m_xHandler.PlayFaceAnimation(kuFrown, true, 0.4f));
    // Channel 0 receives 0.6 from the smile and -0.4 from the frown, and the largest and smallest
    // add up to 0.2.
    m_xHandler.UpdateBones();
    ASSERT_EQ(m_xHandler.GetWeights().size(), 2u);
    EXPECT_FLOAT_EQ(m_xHandler.GetWeights()[0], 0.2f);
    ASSERT_NE(m_xHandler.GetModifier(), nullptr);
    EXPECT_TRUE(m_xHandler.GetModifier()->IsActive());

    // An animation made for a bigger face mixes only the two channels.
    EXPECT_TRUE(m_xHandler.StopFaceAnimation(kuSmile));
    EXPECT_TRUE(m_xHandler.StopFaceAnimation(kuFrown));
    // This animation has five values for a face of two channels. The surplus curves must be left
    // out, or the mix would write past the weights.
    ASSERT_TRUE(m_xHandler.PlayFaceAnimation(kuBig, false, 1.0f));
    m_xHandler.UpdateBones();
    EXPECT_EQ(m_xHandler.GetWeights(), (std::vector<float>{0.0f, 1.0f}));

    // Nothing playing: the modifier rests.
    m_xHandler.StopAllFaceAnimations();
    // The stop alone does not reach the modifier; the next UpdateBones puts it to rest. The object
    // is kept, so GetModifier still returns it.
    m_xHandler.UpdateBones();
    EXPECT_FALSE(m_xHandler.GetModifier()->IsActive());
}

TEST_F(Tolva_FacialAnimation_HandlerTest, PlayingStoppingAndFinishing)
{
    // Both hash 0 and a hash that is not in the store are refused, and nothing is added.
    EXPECT_FALSE(m_xHandler.PlayFaceAnimation(0u, false, 1.0f));
    EXPECT_FALSE(m_xHandler.PlayFaceAnimation(0xDEADu, false, 1.0f));
    ASSERT_TRUE(m_xHandler.PlayFaceAnimation(kuFrown, false, 1.0f));
    EXPECT_FALSE(m_xHandler.PlayFaceAnimation(kuFrown, true, 1.0f)); // already playing
    EXPECT_FALSE(m_xHandler.HasAnimationFinished(kuFrown));
    // Exactly at its duration of 0.5 s the animation has finished but keeps its place, so its last
    // pose still counts for this frame. The first step beyond that removes it.
    m_xHandler.UpdateTimers(0.5f); // at the duration: still there
    ASSERT_EQ(m_xHandler.GetNumInstances(), 1u);
    EXPECT_TRUE(m_xHandler.GetInstance(0)->HasFinished());
    m_xHandler.UpdateTimers(0.01f); // past it: gone
    EXPECT_EQ(m_xHandler.GetNumInstances(), 0u);
    // An animation that is no longer in the list counts as finished.
    EXPECT_TRUE(m_xHandler.HasAnimationFinished(kuFrown));
    EXPECT_FALSE(m_xHandler.StopFaceAnimation(kuFrown));

    // A looping one wraps and never finishes.
    ASSERT_TRUE(m_xHandler.PlayFaceAnimation(kuFrown, true, 1.0f));
    // 1.2 s is two full rounds of 0.5 s and 0.2 s more, so the wrap has to remove more than one
    // duration in a single step.
    m_xHandler.UpdateTimers(1.2f);
    ASSERT_EQ(m_xHandler.GetNumInstances(), 1u);
    EXPECT_NEAR(m_xHandler.GetInstance(0)->m_fTime, 0.2f, 1e-5f);
    EXPECT_FALSE(m_xHandler.HasAnimationFinished(kuFrown));
}

TEST_F(Tolva_FacialAnimation_HandlerTest, DialogueAndControllerFades)
{
    // A dialogue line releases the attenuated channel of ambient animations
    // within 0.2 s and takes it back over 0.3 s.
    ASSERT_TRUE(m_xHandler.PlayFaceAnimation(kuTalk, true, 1.0f));
    // The line plays the smile, which leaves channel 1 at 0, so the weight read below comes from
    // the talk alone.
    ASSERT_TRUE(m_xHandler.PlayFaceAnimationForDialogueLine(77u, kuSmile));
    EXPECT_FALSE(m_xHandler.PlayFaceAnimationForDialogueLine(78u, kuSmile));
    m_xHandler.UpdateTimers(0.1f);
    // 0.1 s of the 0.2 s release brings the fade from 1 to 0.5, and the attenuated channel 1 of
    // the talk drops to 0.5 with it.
    EXPECT_FLOAT_EQ(m_xHandler.GetDialogueFade(), 0.5f);
    m_xHandler.UpdateBones();
    EXPECT_FLOAT_EQ(m_xHandler.GetWeights()[1], 0.5f);
    m_xHandler.UpdateTimers(0.1f);
    EXPECT_FLOAT_EQ(m_xHandler.GetDialogueFade(), 0.0f);
    // Total time is now 1.0 s. The line is still in the list at its end, so the fade does not
    // start to return yet.
    m_xHandler.UpdateTimers(0.8f); // the line (1 s, not looping) reaches its end
    EXPECT_FLOAT_EQ(m_xHandler.GetDialogueFade(), 0.0f);
    m_xHandler.UpdateTimers(0.1f); // and passes it
    EXPECT_EQ(m_xHandler.GetNumInstances(), 1u);
    // The step that removes the line already counts towards the return: 0.1 of 0.3 s.
    EXPECT_NEAR(m_xHandler.GetDialogueFade(), 1.0f / 3.0f, 1e-6f);
    m_xHandler.StopAllFaceAnimations();

    // Fade in over 0.2 s while the controller lives, out over 0.3 s after.
    auto* pxController = new Tolva_AnimationController_Animation(1u, 0u, 0u, 0u);
    // The same animation may run twice when a controller drives it, unlike the plain call, which
    // refuses a hash that is already playing.
    ASSERT_TRUE(m_xHandler.PlayFaceAnimation(kuTalk, pxController));
    ASSERT_TRUE(m_xHandler.PlayFaceAnimation(kuTalk, pxController)); // always a new one
    EXPECT_EQ(m_xHandler.GetNumInstances(), 2u);
    m_xHandler.DeleteAnimInstance(m_xHandler.GetInstance(0)); // the later one, linked last, moves up
    // Fetched after the deletion, because the remaining instance has moved to slot 0. It is the
    // one the controller was linked to last.
    Tolva_FacialAnimation_FaceAnimationInstance* pxInstance = m_xHandler.GetInstance(0);
    EXPECT_EQ(pxController->GetFaceAnimationInstance(), pxInstance);
    EXPECT_FLOAT_EQ(pxInstance->m_fFade, 0.0f);
    // Half of the talk's 3 s. The instance takes its time from here, so the 0.1 s step below moves
    // the fade to 0.5 but leaves the time at 1.5.
    pxController->SetParametricTimer(0.5f, false);
    m_xHandler.UpdateTimers(0.1f);
    EXPECT_FLOAT_EQ(pxInstance->m_fFade, 0.5f);
    EXPECT_FLOAT_EQ(pxInstance->m_fTime, 1.5f);
    m_xHandler.UpdateTimers(0.5f);
    // Another 0.5 s would bring the fade to 3.0; it is held at 1.
    EXPECT_FLOAT_EQ(pxInstance->m_fFade, 1.0f);
    EXPECT_FALSE(m_xHandler.StopFaceAnimation(kuTalk)); // not for controller-driven ones
    // Both ends of the link are cleared before the controller is deleted: the instance reads its
    // time from the controller, and the controller holds a pointer to the instance. From here the
    // instance fades out without it.
    pxInstance->UnlinkAndTweenOut();
    pxController->SetFaceAnimationInstance(nullptr);
    delete pxController;
    m_xHandler.UpdateTimers(0.15f);
    ASSERT_EQ(m_xHandler.GetNumInstances(), 1u);
    EXPECT_FLOAT_EQ(pxInstance->m_fFade, 0.5f);
    // The second half of the 0.3 s takes the fade to 0 and removes the instance, so pxInstance
    // must not be read after this.
    m_xHandler.UpdateTimers(0.15f);
    EXPECT_EQ(m_xHandler.GetNumInstances(), 0u);
}

// Eye rotations about y of the two eyeballs after the modifier ran.
struct EyeYaws
{
    // In radians, as the angles come out of the quaternions.
    float fA, fB;
};

EyeYaws Yaws(Tolva_Hierarchy_Tween const& rxTween)
{
    // For a turn about y alone the quaternion is (0, sin(a/2), 0, cos(a/2)), so twice the
    // arctangent of y over w is the angle. With pitch mixed in this would no longer hold.
    auto Yaw = [&](int iBone) {
        float const* pf = rxTween.GetBoneData()[iBone].m_afRotation;
        return 2.0f * std::atan2(pf[1], pf[3]);
    };
    return {Yaw(BONE_EYE_A), Yaw(BONE_EYE_B)};
}

TEST_F(Tolva_FacialAnimation_HandlerTest, EyesKeepTheirLimitsAndConvergenceTurnsThemApart)
{
    // The modifier is made during this call, so it has to come before GetModifier.
    m_xHandler.UpdateBones();
    Tolva_FacialAnimation_BoneDataModifier* pxModifier = m_xHandler.GetModifier();
    ASSERT_NE(pxModifier, nullptr);
    struct Case
    {
        float fYaw, fConvergence;
        float fA, fB; // degrees the eyeballs turn
    };
    // Yaw scale 40; side A within [-31, 40], side B within [-40, 31]; an
    // eyeball turns by minus its side's yaw.
    Case const axCases[] = {
        {0.0f, 0.0f, 0.0f, 0.0f},   {0.5f, 0.0f, -20.0f, -20.0f}, {1.0f, 0.0f, -40.0f, -31.0f},
        {-1.0f, 0.0f, 31.0f, 40.0f}, {0.0f, 0.1f, 10.0f, -10.0f},  {0.0f, -0.1f, -10.0f, 10.0f},
        {0.9f, 0.1f, -26.0f, -31.0f},
    };
    // In the last row yaw 0.9 is 36 degrees and convergence 0.1 is 10. Side A gets 36 - 10 = 26,
    // side B 36 + 10 = 46, which its limit cuts to 31. Convergence is thus applied before the
    // limits, and the eyes can stop at different angles.
    for (Case const& rxCase : axCases)
    {
        // ModifyBones changes the tween in place, so each case begins with a freshly filled one.
        Tolva_Hierarchy_Tween xTween;
        FillTween(xTween);
        pxModifier->SetAnimatedParameters(1.0f, rxCase.fYaw, 0.0f, rxCase.fConvergence, 0.0f, 1.0f, 0.0f);
        pxModifier->ModifyBones(m_xSkin, xTween, 0, NUM_BONES - 1);
        EyeYaws const xYaws = Yaws(xTween);
        EXPECT_NEAR(xYaws.fA / kfDegrees, rxCase.fA, 1e-3f) << rxCase.fYaw << " " << rxCase.fConvergence;
        EXPECT_NEAR(xYaws.fB / kfDegrees, rxCase.fB, 1e-3f) << rxCase.fYaw << " " << rxCase.fConvergence;
    }
    // Pitch: at most 24 degrees looking straight ahead, 12 at full yaw.
    for (float fYaw : {0.0f, 1.0f})
    {
        Tolva_Hierarchy_Tween xTween;
        FillTween(xTween);
        pxModifier->SetAnimatedParameters(1.0f, fYaw, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f);
        pxModifier->ModifyBones(m_xSkin, xTween, 0, NUM_BONES - 1);
        Tolva_Quat const xEye(xTween.GetBoneData()[BONE_EYE_A].m_afRotation[0], xTween.GetBoneData()[BONE_EYE_A].m_afRotation[1],
                              xTween.GetBoneData()[BONE_EYE_A].m_afRotation[2], xTween.GetBoneData()[BONE_EYE_A].m_afRotation[3]);
        // At full yaw eyeball A has turned by -40 degrees. Multiplying by +40 from the left
        // cancels that and leaves the pitch about x, which the arctangent can then read.
        Tolva_Quat const xUnYawed = Tolva_Quat::FromAxisAngle(Tolva_Vector_3(0, 1, 0), fYaw * 40.0f * kfDegrees) * xEye;
        // The pitch limit narrows as the eye turns aside, here to half.
        EXPECT_NEAR(2.0f * std::atan2(xUnYawed.x, xUnYawed.w) / kfDegrees, fYaw == 0.0f ? 24.0f : 12.0f, 1e-3f);
    }
    // Bones outside the range stay.
    Tolva_Hierarchy_Tween xTween;
    FillTween(xTween);
    pxModifier->SetAnimatedParameters(1.0f, 0.5f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    // The last index is included, so this range stops at eyeball A.
    pxModifier->ModifyBones(m_xSkin, xTween, 0, BONE_EYE_A);
    // Yaw 0.5 would have turned eyeball B by 20 degrees and lowered w to about 0.985; a w of 1
    // means no turn.
    EXPECT_FLOAT_EQ(xTween.GetBoneData()[BONE_EYE_B].m_afRotation[3], 1.0f);
}

TEST_F(Tolva_FacialAnimation_HandlerTest, ExternalBlendOneFollowsTheExternalEyes)
{
    // No animation drives the eyes: the external blend stays at 1.
    m_xHandler.SetExternalEyeData(0.5f, 0.0f, 0.1f, 0.0f, 1.0f, 0.0f);
    ASSERT_TRUE(m_xHandler.PlayFaceAnimation(kuSmile, true, 1.0f));
    // Passes the external eye data and the mixed weights to the modifier; ModifyBones below turns
    // the bones from them.
    m_xHandler.UpdateBones();
    ASSERT_NE(m_xHandler.GetEyeParameters(), nullptr);
    EXPECT_FLOAT_EQ(m_xHandler.GetEyeParameters()[EYE_EXTERNAL_BLEND], 1.0f);
    Tolva_Hierarchy_Tween xTween;
    FillTween(xTween);
    m_xHandler.GetModifier()->ModifyBones(m_xSkin, xTween, 0, NUM_BONES - 1);
    EyeYaws const xYaws = Yaws(xTween);
    // Yaw 20 degrees, convergence 10: side A -(20 - 10), side B -(20 + 10).
    EXPECT_NEAR(xYaws.fA / kfDegrees, -10.0f, 1e-3f);
    EXPECT_NEAR(xYaws.fB / kfDegrees, -30.0f, 1e-3f);
}

TEST_F(Tolva_FacialAnimation_HandlerTest, ExpressionsBendAndMoveTheirBones)
{
    ASSERT_TRUE(m_xHandler.PlayFaceAnimation(kuSmile, true, 0.5f));
    m_xHandler.UpdateBones();
    Tolva_FacialAnimation_BoneDataModifier* pxModifier = m_xHandler.GetModifier();
    // Called after UpdateBones to replace the eye values set there, so the eyes stay neutral and
    // only the expression moves bones.
    pxModifier->SetAnimatedParameters(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f);
    // Empty until the first ModifyBones, which looks up the face's bones in the skin it is given.
    EXPECT_EQ(pxModifier->GetFaceToSkinTable(), std::vector<int>());
    Tolva_Hierarchy_Tween xTween;
    FillTween(xTween);
    pxModifier->ModifyBones(m_xSkin, xTween, 0, NUM_BONES - 1);
    // One entry per face bone: face bone 0 is the skin's jaw.
    EXPECT_EQ(pxModifier->GetFaceToSkinTable(), std::vector<int>{BONE_JAW});
    Tolva_Hierarchy_TweenStore_BoneData const& rxJaw = xTween.GetBoneData()[BONE_JAW];
    // Half the weight gives half of the entry's offset.
    EXPECT_FLOAT_EQ(rxJaw.m_afPosition[2], 0.5f);
    // Half way from the identity to a quarter turn about x: an eighth turn.
    EXPECT_NEAR(2.0f * std::atan2(rxJaw.m_afRotation[0], rxJaw.m_afRotation[3]) / kfDegrees, 45.0f, 0.5f);

    // Negative weights take the negative entries; an invalid bone is left.
    m_xHandler.StopAllFaceAnimations();
    ASSERT_TRUE(m_xHandler.PlayFaceAnimation(kuFrown, true, 0.25f));
    m_xHandler.UpdateBones();
    FillTween(xTween);
    pxModifier->ModifyBones(m_xSkin, xTween, 0, NUM_BONES - 1);
    // A weight of -0.25 moves the jaw by -0.5. Reversing the positive entry would have given
    // -0.25, so the negative side has its own offset.
    EXPECT_FLOAT_EQ(xTween.GetBoneData()[BONE_JAW].m_afPosition[2], -0.5f);
    FillTween(xTween);
    xTween.SetBoneValid(BONE_JAW, false);
    pxModifier->ModifyBones(m_xSkin, xTween, 0, NUM_BONES - 1);
    // The position keeps its filled value of 0, although the same weights moved the valid bone by
    // -0.5.
    EXPECT_FLOAT_EQ(xTween.GetBoneData()[BONE_JAW].m_afPosition[2], 0.0f);
}

// The clock hook is a plain function pointer without room for test state, so the time it returns
// has to be global.
float g_fActorTime = 0.0f;
float ActorTime(Tolva_Cutscene_Actor const*) { return g_fActorTime; }

TEST_F(Tolva_FacialAnimation_HandlerTest, CutsceneFacesFollowTheActorClock)
{
    // The hook is static and shared by all cutscene handlers, so the test sets it back to null at
    // the end.
    Tolva_FacialAnimation_AnimationHandler_Cutscene::s_pfnGetActorTime = &ActorTime;
    Tolva_FacialAnimation_AnimationHandler_Cutscene xHandler(kuFace, nullptr);
    g_fActorTime = 1.0f;
    xHandler.Cutscene_PlayFacialAnimation(kuTalk, 2.0f, false, 1.0f);
    EXPECT_EQ(xHandler.GetCurrentFaceAnimationHash(), kuTalk);
    // The start is at 2.0 and the actor's clock at 1.0, so the difference of -1 is held at 0. The
    // 0.5 s passed in has no effect.
    xHandler.UpdateTimers(0.5f); // before the start: the clock does not move it
    ASSERT_EQ(xHandler.GetNumInstances(), 1u);
    EXPECT_FLOAT_EQ(xHandler.GetInstance(0)->m_fTime, 0.0f);
    g_fActorTime = 2.5f; // from the start, not from the last update
    xHandler.UpdateTimers(0.0f);
    // 2.5 - 2.0. Adding the clock's advance since the last update would have given 1.5.
    EXPECT_FLOAT_EQ(xHandler.GetInstance(0)->m_fTime, 0.5f);
    g_fActorTime = 3.0f;
    xHandler.UpdateTimers(0.0f);
    EXPECT_FLOAT_EQ(xHandler.GetInstance(0)->m_fTime, 1.0f);
    // A new one replaces it; hash 0 only stops.
    xHandler.Cutscene_PlayFacialAnimation(kuSmile, 3.0f, true, 1.0f);
    // A cutscene handler holds one face animation at a time, so starting the smile removes the
    // talk.
    ASSERT_EQ(xHandler.GetNumInstances(), 1u);
    EXPECT_EQ(xHandler.GetInstance(0)->m_uFaceAnimationHash, kuSmile);
    xHandler.Cutscene_PlayFacialAnimation(0u, 0.0f, false, 1.0f);
    EXPECT_EQ(xHandler.GetNumInstances(), 0u);
    Tolva_FacialAnimation_AnimationHandler_Cutscene::s_pfnGetActorTime = nullptr;
}

TEST(Tolva_FacialAnimation_System, StoresAndHandlers)
{
    // Starts as true, so the false expected below has to be written by the call.
    bool bExists = true;
    Tolva_FacialAnimation_Face* pxFace = Tolva_FacialAnimation_System::CreateFace(1u, bExists);
    ASSERT_NE(pxFace, nullptr);
    EXPECT_FALSE(bExists);
    // A second create with the same hash returns the object already stored and does not make a new
    // one, so pointers to a stored face stay usable.
    EXPECT_EQ(Tolva_FacialAnimation_System::CreateFace(1u, bExists), pxFace);
    EXPECT_TRUE(bExists);
    EXPECT_EQ(Tolva_FacialAnimation_System::FindFace(2u), nullptr);

    // Lives on the stack and is registered by address.
    Tolva_FacialAnimation_AnimationHandler xHandler(1u, "h", 0, 0);
    EXPECT_TRUE(Tolva_FacialAnimation_System::AddAnimationHandler(5u, &xHandler));
    // A key holds one handler; a second add is refused even for the same handler until the key is
    // removed.
    EXPECT_FALSE(Tolva_FacialAnimation_System::AddAnimationHandler(5u, &xHandler));
    EXPECT_EQ(Tolva_FacialAnimation_System::FindAnimationHandler(5u), &xHandler);
    EXPECT_TRUE(Tolva_FacialAnimation_System::RemoveAnimationHandler(5u));
    EXPECT_FALSE(Tolva_FacialAnimation_System::RemoveAnimationHandler(5u));
    EXPECT_TRUE(Tolva_FacialAnimation_System::AddAnimationHandler(6u, &xHandler));
    // Forgets the registered handlers without destroying them: xHandler is used again below.
    Tolva_FacialAnimation_System::Reset();
    EXPECT_EQ(Tolva_FacialAnimation_System::FindAnimationHandler(6u), nullptr);
    // Without a bound instance nothing is made.
    xHandler.UpdateBones();
    EXPECT_EQ(xHandler.GetModifier(), nullptr);
    // Empties the stores, so a later test that creates face 1 finds it new.
    Tolva_FacialAnimation_System::Shutdown();
}
} // namespace tolva_facialanimation_test
