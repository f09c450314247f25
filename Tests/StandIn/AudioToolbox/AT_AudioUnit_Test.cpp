/*
 * Builds small two-bus mixer graphs and checks the samples they capture. Format describes the
 * streams, Constant feeds each mixer bus a fixed value, and Graph wires mixer to output, turns
 * capture on and disposes of the graph when it leaves scope. A test then starts the graph, lets
 * frames be pulled by a direct render, by a stepped clock or by the real-time clock, and reads the
 * capture back. Stepping and the real-time switch take no graph argument, so they act beyond a
 * single Graph and what one test leaves behind can reach the next.
 */
#include "StandIn/AudioToolbox/AT_AudioUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace at_audiounit_test
{
// The byte counts stay at one 32-bit sample even for two channels, because Core Audio describes
// non-interleaved data per channel.
AT::AudioStreamBasicDescription Format(uint32_t uFlags, uint32_t uChannels)
{
    AT::AudioStreamBasicDescription xFormat{};
    xFormat.dSampleRate = 22050.0;
    xFormat.uFormatID = AT::kAudioFormatLinearPCM;
    xFormat.uFormatFlags = uFlags;
    xFormat.uBytesPerPacket = 4;
    xFormat.uFramesPerPacket = 1;
    xFormat.uBytesPerFrame = 4;
    xFormat.uChannelsPerFrame = uChannels;
    xFormat.uBitsPerChannel = 32;
    return xFormat;
}

// A bus that plays a constant.
int32_t Constant(void* pRefCon, uint32_t*, AT::AudioTimeStamp const*, uint32_t, uint32_t uFrames, AT::AudioBufferList* pxData)
{
    // Filling the first buffer is enough, as the buses are set to a mono float format.
    float* pfOut = static_cast<float*>(pxData->axBuffers[0].pData);
    for (uint32_t i = 0; i < uFrames; ++i)
        pfOut[i] = *static_cast<float*>(pRefCon);
    return 0;
}

// The mixer holds pointers into afValues, so a Graph must stay where it was built for as long as
// it can render; a copy would also dispose of the same graph twice.
struct Graph
{
    explicit Graph(AT::AudioStreamBasicDescription const& rxOutputFormat)
    {
        AT::NewAUGraph(&xGraph);
        AT::AudioComponentDescription const xOut{AT::kAudioUnitType_Output, AT::kAudioUnitSubType_RemoteIO,
                                                 AT::kAudioUnitManufacturer_Apple};
        AT::AudioComponentDescription const xMix{AT::kAudioUnitType_Mixer, AT::kAudioUnitSubType_MultiChannelMixer,
                                                 AT::kAudioUnitManufacturer_Apple};
        AT::AUNode iOut = -1, iMix = -1;
        AT::AUGraphAddNode(xGraph, &xOut, &iOut);
        AT::AUGraphAddNode(xGraph, &xMix, &iMix);
        // Opening comes before the node lookups because an AUGraph creates its units on opening.
        AT::AUGraphOpen(xGraph);
        AT::AudioUnit xOutput = nullptr, xMixer = nullptr;
        AT::AUGraphNodeInfo(xGraph, iOut, nullptr, &xOutput);
        AT::AUGraphNodeInfo(xGraph, iMix, nullptr, &xMixer);
        // Both input buses have to exist before the loop below gives each a format and a callback.
        AT::AudioUnitSetElementCount(xMixer, AT::kAudioUnitScope_Input, 2);
        AT::AudioUnitSetMaximumFramesPerSlice(xMixer, 100);
        AT::AudioUnitSetStreamFormat(xOutput, AT::kAudioUnitScope_Input, 0, &rxOutputFormat);
        AT::AudioStreamBasicDescription const xBus = Format(AT::kAudioFormatFlags_FloatMono, 1);
        for (uint32_t uBus = 0; uBus < 2; ++uBus)
        {
            AT::AudioUnitSetStreamFormat(xMixer, AT::kAudioUnitScope_Input, uBus, &xBus);
            AT::AudioUnitSetRenderCallback(xMixer, uBus, &Constant, &afValues[uBus]);
        }
        AT::AUGraphConnectNodeInput(xGraph, iMix, 0, iOut, 0);
        AT::AUGraphInitialize(xGraph);
        AT::StandIn_SetCapture(xGraph, true);
    }
    ~Graph() { AT::DisposeAUGraph(xGraph); }

    AT::AUGraph xGraph = nullptr;
    // The buses sum to 0.25 - 0.5 = -0.25, and 8.24 fixed point has 24 fraction bits, so a
    // captured sample is -0.25 * 2^24 = -(1 << 22).
    float afValues[2] = {0.25f, -0.5f};
};

TEST(AT_AudioUnitTest, BusesSumIntoFixedPointStereoOnTheClock)
{
    Graph xGood(Format(AT::kAudioFormatFlags_Fixed824, 2));
    EXPECT_EQ(AT::StandIn_RenderGraph(xGood.xGraph, 64), 0u);  // not started
    AT::AUGraphStart(xGood.xGraph);
    // The slices are 100, 100 and 50 frames. The capture size of exactly 250 below also shows that
    // the refused render added nothing.
    EXPECT_EQ(AT::StandIn_RenderGraph(xGood.xGraph, 250), 250u);  // three slices of at most 100
    std::vector<int32_t> aiLeft, aiRight;
    AT::StandIn_GetCapture(xGood.xGraph, aiLeft, aiRight);
    ASSERT_EQ(aiLeft.size(), 250u);
    EXPECT_EQ(aiLeft[0], -(1 << 22));
    EXPECT_EQ(aiRight[249], -(1 << 22));

    // An output that does not take 8.24 stereo renders nothing.
    Graph xWrong(Format(AT::kAudioFormatFlags_FloatMono, 1));
    AT::AUGraphStart(xWrong.xGraph);
    EXPECT_EQ(AT::StandIn_RenderGraph(xWrong.xGraph, 64), 0u);

    // The capture as a WAV file: 44-byte header, 16-bit stereo frames.
    std::string const szPath = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/at_capture_test.wav";
    ASSERT_TRUE(AT::StandIn_WriteCaptureWav(xGood.xGraph, szPath.c_str()));
    FILE* pxFile = std::fopen(szPath.c_str(), "rb");
    ASSERT_NE(pxFile, nullptr);
    // Each frame takes two 16-bit samples, so the file ends at 44 + 1000 = 1044 bytes.
    std::fseek(pxFile, 0, SEEK_END);
    EXPECT_EQ(std::ftell(pxFile), 44 + 250 * 4);
    std::fclose(pxFile);
    std::remove(szPath.c_str());
}

TEST(AT_AudioUnitTest, TheSteppedClockRendersEachRunningGraphsShareOfTheTime)
{
    // 22050 Hz: a thirtieth of a second is 735 frames; a hundredth 220.5,
    // the half frame carried to the next step.
    Graph xRunning(Format(AT::kAudioFormatFlags_Fixed824, 2));
    Graph xStopped(Format(AT::kAudioFormatFlags_Fixed824, 2));
    AT::AUGraphStart(xRunning.xGraph);
    EXPECT_EQ(AT::StandIn_StepRunningGraphs(1.0 / 30.0), 735u);
    EXPECT_EQ(AT::StandIn_StepRunningGraphs(0.01), 220u);
    EXPECT_EQ(AT::StandIn_StepRunningGraphs(0.01), 221u);
    std::vector<int32_t> aiLeft, aiRight;
    AT::StandIn_GetCapture(xRunning.xGraph, aiLeft, aiRight);
    EXPECT_EQ(aiLeft.size(), 735u + 441u);
    // The vectors still hold the 1176 frames of xRunning here, so finding them empty also shows
    // that the call replaces old contents.
    AT::StandIn_GetCapture(xStopped.xGraph, aiLeft, aiRight);
    EXPECT_TRUE(aiLeft.empty());
    // Steps of no time, of negative time, of more than a second or not a
    // number render nothing.
    for (double const dSeconds : {0.0, -1.0, 1.5, std::nan("")})
        EXPECT_EQ(AT::StandIn_StepRunningGraphs(dSeconds), 0u) << dSeconds;
    // A disposed graph is stepped no more.
    {
        Graph xGone(Format(AT::kAudioFormatFlags_Fixed824, 2));
        AT::AUGraphStart(xGone.xGraph);
    }
    // After 220 and 221 frames no half frame is left over, and the refused steps added none, so
    // this is again exactly 735.
    EXPECT_EQ(AT::StandIn_StepRunningGraphs(1.0 / 30.0), 735u);
}

TEST(AT_AudioUnitTest, TheRealTimeClockPullsAStartedGraph)
{
    AT::StandIn_SetRealTimeClock(true);
    Graph xGraph(Format(AT::kAudioFormatFlags_Fixed824, 2));
    AT::AUGraphStart(xGraph.xGraph);
    EXPECT_EQ(AT::StandIn_RenderGraph(xGraph.xGraph, 64), 0u);  // the clock thread owns the pulls
    std::vector<int32_t> aiLeft, aiRight;
    // Waiting for 1024 frames makes index 1000 valid below; the loop has no time limit and ends
    // only once the clock has delivered them.
    while (aiLeft.size() < 1024)
    {
        std::this_thread::yield();
        AT::StandIn_GetCapture(xGraph.xGraph, aiLeft, aiRight);
    }
    AT::AUGraphStop(xGraph.xGraph);
    // Later tests in the same process pull frames by hand, which yields nothing for a graph the
    // clock drives, so the switch is put back.
    AT::StandIn_SetRealTimeClock(false);
    EXPECT_EQ(aiLeft[1000], -(1 << 22));
    // Starting from true means a false result must have been written by the call.
    bool bRunning = true;
    AT::AUGraphIsRunning(xGraph.xGraph, &bRunning);
    EXPECT_FALSE(bRunning);
}
}  // namespace at_audiounit_test
