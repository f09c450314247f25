/*
 * Builds small particle templates in memory and compares what they return with values worked out
 * by hand, covering defaults, texture animation, skin choice, copying and release-rate scaling.
 * The animation tests name a frame by its place in m_xFrames, so most checks are pointer
 * comparisons or pointer differences. FourFrames and FrameForCount together turn a plain frame
 * count into such an index. The skin test writes the shared random generator, so it saves the
 * state first and puts it back at its end.
 */
#include "Tolva/Independent/SpecialFX/PFX/Tolva_PFX_Templates.h"

#include <gtest/gtest.h>

#include "Tolva/Independent/Core/Tolva_Random.h"

namespace tolva_pfx_templates_test
{
// Four frames starting at 0, 0.25, 0.5 and 0.75, animated by a frame count:
// a lifetime of 1 second and a constant rate make the count equal to the rate.
Tolva_PFX_TextureInfo FourFrames(bool bLoop, bool bPingPong)
{
    Tolva_PFX_TextureInfo xInfo;
    xInfo.m_xFrames.resize(4);
    for (unsigned int u = 0; u < 4; ++u)
        xInfo.m_xFrames[u].m_fStart = 0.25f * static_cast<float>(u);
    // From here the frame follows rate times age, so the start times set above play no part in the
    // expected indices.
    xInfo.m_bFrameRateDriven = true;
    xInfo.m_bLoop = bLoop;
    xInfo.m_bPingPong = bPingPong;
    return xInfo;
}

// The frame index shown for a frame count h (read at age 1).
ptrdiff_t FrameForCount(Tolva_PFX_TextureInfo& rxInfo, float fCount, unsigned int uStartOffset)
{
    // SetFPS writes to the caller's object, hence the non-const reference. The subtraction is an
    // index only while the returned pointer lies inside m_xFrames, so the list must not be empty.
    // The random number 0.5 changes nothing as long as m_fSpeedFloor keeps its default of 1.
    rxInfo.SetFPS(fCount);
    return rxInfo.GetTextureFrameAtTime(1.0f, 1.0f, 0.5f, uStartOffset) - rxInfo.m_xFrames.data();
}

TEST(PFXTemplates, DefaultsAreTheAuthoringDefaults)
{
    // Nothing is set after construction, so a changed default fails here. Exact float comparison
    // works because each value is a stored literal, not a computed one.
    Tolva_PFX_TextureInfo const xTexture;
    EXPECT_EQ(xTexture.m_iTextureIndex, -2);
    EXPECT_EQ(static_cast<uint32_t>(xTexture.m_eTranslucencyMode), 1u);
    EXPECT_EQ(xTexture.m_fSpeedFloor, 1.0f);
    Tolva_PFX_Source_Template const xSource;
    EXPECT_EQ(xSource.m_uFlags, 0x2000u);
    EXPECT_EQ(xSource.m_uMaxParticles, 32u);
    EXPECT_EQ(xSource.m_iSpawnSourceIndex, -1);
    EXPECT_EQ(xSource.m_fVolumeReferenceSize, 1000.0f);
    Tolva_PFX_Particle_Template const xParticle;
    EXPECT_EQ(xParticle.m_fBlurTime, 0.1f);
    EXPECT_EQ(xParticle.m_uAngleSteps, 1u);
    EXPECT_EQ(xParticle.m_fFarCullDistance, 200.0f);
    Tolva_PFX_Effect_Template const xEffect;
    EXPECT_EQ(xEffect.m_fDuration, 10.0f);
    EXPECT_EQ(xEffect.m_iLightSourceIndex, -1);
    EXPECT_EQ(xEffect.m_fLightingDesaturation, 0.5f);
}

TEST(PFXTemplates, FrameCountsPickFramesByLoopAndPingPong)
{
    struct Case
    {
        bool bLoop, bPingPong;
        // Added to the count before it wraps: offset 2 and count 3 give 5, and 5 mod 4 is frame 1.
        unsigned int uStartOffset;
        float fCount;
        ptrdiff_t iFrame;
    };
    // Without looping the count stops at the last frame (7 gives 3), and fractions are cut off
    // (2.9 gives 2). Ping-pong over n = 4 frames has a cycle of 2n - 2 = 6, and the second half
    // runs backwards: 4 gives 6 - 4 = 2, 5 gives 1, and a looping 6 wraps to 0.
    static constexpr Case kaxCases[] = {
        {false, false, 0, 0.0f, 0}, {false, false, 0, 3.0f, 3}, {false, false, 0, 7.0f, 3}, {false, false, 0, 2.9f, 2},
        {true, false, 2, 0.0f, 2},  {true, false, 2, 3.0f, 1},  {true, false, 0, 9.0f, 1},
        {true, true, 0, 0.0f, 0},   {true, true, 0, 1.0f, 1},   {true, true, 0, 2.0f, 2},   {true, true, 0, 3.0f, 3},
        {true, true, 0, 4.0f, 2},   {true, true, 0, 5.0f, 1},   {true, true, 0, 6.0f, 0},
        {false, true, 0, 4.0f, 2},  {false, true, 0, 40.0f, 0}, // held at m = 6, which folds back to frame 0
    };
    for (Case const& rxCase : kaxCases)
    {
        Tolva_PFX_TextureInfo xInfo = FourFrames(rxCase.bLoop, rxCase.bPingPong);
        EXPECT_EQ(FrameForCount(xInfo, rxCase.fCount, rxCase.uStartOffset), rxCase.iFrame)
            << "loop " << rxCase.bLoop << " ping-pong " << rxCase.bPingPong << " count " << rxCase.fCount;
    }
}

TEST(PFXTemplates, SpeedFloorSlowsTheCountByTheRandomNumber)
{
    Tolva_PFX_TextureInfo xInfo = FourFrames(false, false);
    // The random number picks a speed factor between the floor and 1, here 0.5 + 0.5 r. At r = 0.5
    // the count is 3 x 0.75 = 2.25, which is cut to frame 2.
    xInfo.m_fSpeedFloor = 0.5f;
    xInfo.SetFPS(3.0f);
    EXPECT_EQ(xInfo.GetTextureFrameAtTime(1.0f, 1.0f, 0.0f, 0) - xInfo.m_xFrames.data(), 1) << "3 x 0.5";
    EXPECT_EQ(xInfo.GetTextureFrameAtTime(1.0f, 1.0f, 1.0f, 0) - xInfo.m_xFrames.data(), 3) << "full speed";
    EXPECT_EQ(xInfo.GetTextureFrameAtTime(1.0f, 1.0f, 0.5f, 0) - xInfo.m_xFrames.data(), 2) << "3 x 0.75";
}

TEST(PFXTemplates, TimeDrivenFramesAndCrossfade)
{
    Tolva_PFX_TextureInfo xInfo;
    xInfo.m_xFrames.resize(2);
    xInfo.m_xFrames[1].m_fStart = 0.5f;
    Tolva_PFX_TextureFrame const *pxFirst = nullptr, *pxSecond = nullptr;
    // A value no blend gives, so the 0 expected below must have been written by the call.
    float fWeight = -1.0f;
    xInfo.GetTextureFrames(0.25f, 1.0f, 0.0f, pxFirst, pxSecond, fWeight, 0);
    EXPECT_EQ(pxFirst, &xInfo.m_xFrames[0]);
    EXPECT_EQ(pxSecond, pxFirst);
    EXPECT_EQ(fWeight, 0.0f);
    xInfo.m_bCrossfade = true;
    // Age 0.25 is halfway between the starts 0 and 0.5, hence the weight of 0.5.
    xInfo.GetTextureFrames(0.25f, 1.0f, 0.0f, pxFirst, pxSecond, fWeight, 0);
    EXPECT_EQ(pxFirst, &xInfo.m_xFrames[0]);
    EXPECT_EQ(pxSecond, &xInfo.m_xFrames[1]);
    EXPECT_FLOAT_EQ(fWeight, 0.5f);
    xInfo.GetTextureFrames(3.0f, 1.0f, 0.0f, pxFirst, pxSecond, fWeight, 0);
    EXPECT_EQ(pxFirst, &xInfo.m_xFrames[1]) << "the age is clamped to 1";
    EXPECT_EQ(pxSecond, pxFirst);
    EXPECT_EQ(fWeight, 0.0f);
    // Past the middle of the life the time runs back as 2 x (1 - t): 0.9 becomes 0.2, before the
    // second frame's start at 0.5, and 0.6 becomes 0.8, after it.
    xInfo.m_bPingPong = true;
    xInfo.m_bCrossfade = false;
    EXPECT_EQ(xInfo.GetTextureFrameAtTime(0.9f, 1.0f, 0.0f, 0), &xInfo.m_xFrames[0]) << "0.9 folds to 0.2";
    EXPECT_EQ(xInfo.GetTextureFrameAtTime(0.6f, 1.0f, 0.0f, 0), &xInfo.m_xFrames[1]) << "0.6 folds to 0.8";
}

TEST(PFXTemplates, FrameRateCrossfadeWeighsTheFraction)
{
    Tolva_PFX_TextureInfo xInfo = FourFrames(false, false);
    xInfo.m_bCrossfade = true;
    // The count 1.25 is a quarter of the way from frame 1 to frame 2, and the expected weight is 1
    // - 0.25 = 0.75.
    xInfo.SetFPS(1.25f);
    Tolva_PFX_TextureFrame const *pxFirst = nullptr, *pxSecond = nullptr;
    float fWeight = 0.0f;
    xInfo.GetTextureFrames(1.0f, 1.0f, 0.0f, pxFirst, pxSecond, fWeight, 0);
    EXPECT_EQ(pxFirst, &xInfo.m_xFrames[1]);
    EXPECT_EQ(pxSecond, &xInfo.m_xFrames[2]);
    EXPECT_FLOAT_EQ(fWeight, 0.75f);
    // The count 3.5 would pair frame 3 with a frame 4, one past the end of the list.
    xInfo.SetFPS(3.5f);
    xInfo.GetTextureFrames(1.0f, 1.0f, 0.0f, pxFirst, pxSecond, fWeight, 0);
    EXPECT_EQ(pxFirst, &xInfo.m_xFrames[3]);
    EXPECT_EQ(pxSecond, &xInfo.m_xFrames[3]) << "the second index stops at the last frame";
}

TEST(PFXTemplates, OneFrameOrNoneWhateverTheMode)
{
    for (bool bFrameRate : {false, true})
        for (bool bCrossfade : {false, true})
        {
            Tolva_PFX_TextureInfo xInfo;
            xInfo.m_bFrameRateDriven = bFrameRate;
            xInfo.m_bCrossfade = bCrossfade;
            xInfo.m_bPingPong = xInfo.m_bLoop = true; // a cycle of 2n - 2 = 0 frames must not be divided by
            xInfo.SetFPS(5.0f);
            Tolva_PFX_TextureFrame const *pxFirst = nullptr, *pxSecond = nullptr;
            float fWeight = 0.0f;
            // The start offset of 1 lies outside both the empty list and the list of one frame
            // used below, so neither case may index with it directly.
            xInfo.GetTextureFrames(0.7f, 2.0f, 0.3f, pxFirst, pxSecond, fWeight, 1);
            // An assertion that ends the test, because the next lines read through the pointer.
            ASSERT_NE(pxFirst, nullptr);
            EXPECT_EQ(pxFirst->m_fRight, 1.0f) << "no frames: the whole texture";
            EXPECT_EQ(pxFirst->m_fBottom, 1.0f);
            xInfo.m_xFrames.resize(1);
            xInfo.GetTextureFrames(0.7f, 2.0f, 0.3f, pxFirst, pxSecond, fWeight, 1);
            EXPECT_EQ(pxFirst, &xInfo.m_xFrames[0]);
            EXPECT_EQ(pxSecond, &xInfo.m_xFrames[0]);
        }
}

// Sets the shared generator to a state whose next integer draw below uLimit is uDraw.
void SharedGeneratorDrawsNext(uint32_t uLimit, uint32_t uDraw)
{
    // Tries seeds on a separate generator until one gives the wanted draw, then copies that state,
    // so the shared generator has not yet used up the draw. uDraw must be below uLimit: the search
    // has no other end.
    for (uint32_t uSeed = 1;; ++uSeed)
    {
        Tolva_RandomGenerator xTrial;
        xTrial.m_uX = uSeed;
        xTrial.m_uY = 0;
        if (xTrial.GetIntBelow(uLimit) == uDraw)
        {
            Tolva_Random::s_xSharedGenerator.m_uX = uSeed;
            Tolva_Random::s_xSharedGenerator.m_uY = 0;
            return;
        }
    }
}

TEST(PFXTemplates, SkinsAreChosenByWeightAndEmptyEntriesNeverWin)
{
    Tolva_RandomGenerator const xSaved = Tolva_Random::s_xSharedGenerator;
    Tolva_PFX_Particle_Template xTemplate;
    EXPECT_EQ(xTemplate.GetRandomLocalSkinIndex(), 0u) << "no skins";
    // The first number is 0 for an empty entry, the second is the global skin index and the third
    // the weight. Used weights add up to 1 + 3 = 4, so draw 0 falls to entry 0 and draws 1 to 3 to
    // entry 2; the empty entry's 5 is not counted.
    xTemplate.m_xSkins = {{0xA, 7, 1}, {0, 8, 5}, {0xB, 9, 3}};
    for (uint32_t uDraw = 0; uDraw < 4; ++uDraw)
    {
        SharedGeneratorDrawsNext(4, uDraw);
        EXPECT_EQ(xTemplate.GetRandomLocalSkinIndex(), uDraw == 0 ? 0u : 2u) << "draw " << uDraw;
    }
    EXPECT_EQ(xTemplate.GetGlobalSkinIndexFromLocalIndex(0), 7u);
    // The index 8 stored in the empty entry is not returned.
    EXPECT_EQ(xTemplate.GetGlobalSkinIndexFromLocalIndex(1), 0xFFFFFFFFu) << "empty entry";
    EXPECT_EQ(xTemplate.GetGlobalSkinIndexFromLocalIndex(3), 0xFFFFFFFFu) << "past the end";
    xTemplate.m_xSkins = {{0xA, 7, 0}, {0, 8, 5}};
    EXPECT_EQ(xTemplate.GetRandomLocalSkinIndex(), 0u) << "every used weight 0";
    Tolva_Random::s_xSharedGenerator = xSaved;
}

TEST(PFXTemplates, EffectTemplateCopiesOwnTheirRecords)
{
    Tolva_PFX_Effect_Template xFirst;
    xFirst.m_xSources.resize(2);
    xFirst.m_xSources[1].m_uTemplateHash = 0x51;
    xFirst.m_xLightRadiusGraph.Initialise(2, 1.0f, 3.0f, 0.0f, 1.0f);
    // Uses belong to one object, so the copy below must start at 0 instead of taking over the 4.
    xFirst.m_iUseCount = 4;
    Tolva_PFX_Effect_Template xCopy(xFirst);
    EXPECT_EQ(xCopy.m_iUseCount, 0);
    EXPECT_EQ(xCopy.GetSourceCount(), 2u);
    EXPECT_FLOAT_EQ(xCopy.m_xLightRadiusGraph.GetValueAtTime_Discrete(1.0f), 3.0f);
    // The copy is changed and the first template read again: had the two shared records or graph
    // keys, 0x99 and 0 would show up in xFirst.
    xCopy.m_xSources[1].m_uTemplateHash = 0x99;
    xCopy.m_xLightRadiusGraph.Initialise(2, 0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(xFirst.m_xSources[1].m_uTemplateHash, 0x51u);
    EXPECT_FLOAT_EQ(xFirst.m_xLightRadiusGraph.GetValueAtTime_Discrete(1.0f), 3.0f);
    xCopy.CopySourceData(0, xFirst, 1);
    EXPECT_EQ(xCopy.m_xSources[0].m_uTemplateHash, 0x51u);
    // Both templates hold two records. Index 5 is outside the destination and 7 outside the
    // source, so each side's range is tested.
    xCopy.CopySourceData(5, xFirst, 1); // out of range: nothing happens
    xCopy.CopySourceData(0, xFirst, 7);
    EXPECT_EQ(xCopy.m_xSources[0].m_uTemplateHash, 0x51u);
}

TEST(PFXTemplates, ReleaseRateScaleFollowsTheVolumeMeasure)
{
    Tolva_PFX_Source_Template xSource;
    Tolva_PFX_Volume xBox;
    xBox.m_iType = Tolva_PFX_Volume::TYPE_BOX;
    // A cube of side 10: its volume is 1000 and its surface is 6 x 100 = 600.
    float const afBox[6] = {0.0f, 10.0f, 0.0f, 10.0f, 0.0f, 10.0f};
    std::copy(afBox, afBox + 6, xBox.m_afShape);
    EXPECT_EQ(xSource.GetReleaseRateScale(xBox), 1.0f);
    xSource.m_uFlags |= Tolva_PFX_Source_Template::kuFlagVolumeSizeRate;
    EXPECT_FLOAT_EQ(xSource.GetReleaseRateScale(xBox), 1.0f) << "1000 / 1000";
    // The size flag is still set, so this checks which of the two measures is taken when both are
    // asked for.
    xSource.m_uFlags |= Tolva_PFX_Source_Template::kuFlagVolumeAreaRate;
    EXPECT_FLOAT_EQ(xSource.GetReleaseRateScale(xBox), 0.6f) << "the area wins: 600 / 1000";
    xSource.m_fVolumeReferenceSize = 0.0f;
    EXPECT_EQ(xSource.GetReleaseRateScale(xBox), 1.0f) << "a zero reference is not divided by";
}
} // namespace tolva_pfx_templates_test
