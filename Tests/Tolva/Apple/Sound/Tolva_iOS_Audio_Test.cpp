#include "StandIn/AudioToolbox/AT_AudioFile.h"
#include "StandIn/AudioToolbox/AT_AudioSession.h"
#include "StandIn/AudioToolbox/AT_AudioUnit.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_ActiveTrack.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_TrackData.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_Trigger_Data.h"
#include "Tolva/Apple/Core/Tolva_Apple_OS.h"
#include "Tolva/Apple/Sound/Tolva_iOS_Audio.h"
#include "Tolva/Apple/Sound/Tolva_iOS_AudioUnitVoice.h"
#include "Tolva/Apple/Sound/Tolva_iOS_Voice.h"
#include "Tolva/Apple/Sound/Tolva_iOS_WaveBuffer.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Memory_Stream.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_ResourceFile.h"
#include "Tolva/Independent/Core/Resources/Tolva_Resource_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Playback.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_Presentation.h"
#include "Tolva/Independent/Cutscene/Tolva_Cutscene_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"

#include "Tests/Tolva/Independent/ChunkSystem/Tolva_TestArchive.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tests/Tolva/Independent/FileAccess/Tolva_TestContentRoots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace tolva_ios_audio_test
{
typedef std::vector<uint8_t> Bytes;

// Step index change for each 4-bit code. Small magnitudes (0 to 3) lower the index by one, large
// ones raise it by up to 8. The second half repeats the first because bit 3 is only the sign.
constexpr int kaiRefIndex[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kaiRefStep[89] = {
    7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73, 80, 88, 97, 107,
    118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658, 724, 796, 876, 963,
    1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026, 4428, 4871, 5358, 5894,
    6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794,
    32767};

// A plain decode of mono IMA4 packets, one sample at a time.
std::vector<float> ReferenceDecode(uint8_t const* pucData, size_t uBytes)
{
    // A packet is 34 bytes: a 2-byte header, then 32 bytes holding two codes each, so 64 samples.
    // The loop condition leaves out an incomplete packet at the end, and data shorter than 34
    // bytes gives an empty result.
    std::vector<float> afOut;
    for (size_t uPacket = 0; uPacket + 34 <= uBytes; uPacket += 34)
    {
        uint8_t const* p = pucData + uPacket;
        int iHeader = (p[0] << 8) | p[1];
        // The big-endian header holds the predictor in its upper nine bits and the step index in
        // its lower seven. Going through int16_t restores the sign: 0x8058 gives predictor -32768
        // and index 88.
        int iPredictor = int16_t(uint16_t(iHeader & 0xFF80));
        int iIndex = iHeader & 0x7F;
        if (iIndex > 88)
            iIndex = 88;
        for (int n = 0; n < 64; ++n)
        {
            // The low half of each byte is the earlier sample. Swapping the halves would exchange
            // every pair of neighbouring samples.
            int iCode = (n % 2 == 0) ? (p[2 + n / 2] & 15) : (p[2 + n / 2] >> 4);
            int iStep = kaiRefStep[iIndex];
            // The three magnitude bits scale the step by odd eighths, with one rounding at the
            // end. Step 7 with code 7 gives 7 * 15 / 8 = 13; with code 0 it gives 7 / 8 = 0, which
            // is how silence stays at zero.
            int iDiff = (iStep * (2 * (iCode & 7) + 1)) / 8;
            iPredictor += (iCode >= 8) ? -iDiff : iDiff;
            if (iPredictor > 32767) iPredictor = 32767;
            if (iPredictor < -32768) iPredictor = -32768;
            // The index moves only after the current sample has used its step, so a code affects
            // the step size from the next sample on.
            iIndex += kaiRefIndex[iCode];
            if (iIndex < 0) iIndex = 0;
            if (iIndex > 88) iIndex = 88;
            afOut.push_back(float(iPredictor) / 32767.0f);
        }
    }
    return afOut;
}

std::vector<int16_t> Tone(size_t uCount, int iSeed)
{
    // The two sines peak at 12000 + 3000 = 15000 at most, well inside 16 bits, so the conversion
    // never overflows. The seed sets the first sine's frequency, which makes sounds with different
    // seeds tell apart; the + 1 keeps that sine alive for seed 0.
    std::vector<int16_t> aiSamples(uCount);
    for (size_t i = 0; i < uCount; ++i)
        aiSamples[i] = int16_t(12000.0 * std::sin(double(i) * 0.05 * (iSeed + 1)) + 3000.0 * std::sin(double(i) * 0.31));
    return aiSamples;
}

Bytes CAF(size_t uSamples, int iSeed)
{
    std::vector<int16_t> const aiSamples = Tone(uSamples, iSeed);
    return AT::StandIn_WriteIMA4CAF(aiSamples.data(), aiSamples.size(), 22050.0);
}

// Offset of the data chunk's size word and of the packets in a written file.
constexpr size_t kuDataSizeAt = 8 + 12 + 32 + 4;
// The sum is 68: an 8-byte file header, a 12-byte chunk header with its 32-byte format
// description, then the data chunk's 12-byte header and 4-byte edit count. The size word starts at
// 56, just after the data chunk's 4-byte type.
constexpr size_t kuPacketsAt = 8 + 12 + 32 + 12 + 4;

void SetStatedDataBytes(Bytes& raucFile, uint64_t uBytes)
{
    // The data chunk's size also counts its 4-byte edit count, so 44 bytes of packets are stated
    // as 48. The loop writes the value big-endian, highest byte first.
    uint64_t const uValue = uBytes + 4;
    for (int i = 0; i < 8; ++i)
        raucFile[kuDataSizeAt + i] = uint8_t(uValue >> (56 - 8 * i));
}

// Gives each test a freshly initialised output with an active session, normal time and one active
// listener. The helpers load a wave, start a voice on it and pull its bus. A voice's slot index is
// also its bus number, which is why a handle is enough to find the mixer voice.
class Tolva_iOS_AudioTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AT::StandIn_ResetSession();
        Tolva_iOS_Audio::s_uSuspended = 0;
        Tolva_iOS_Audio::s_uUpdateIsOtherAudioPlayingInFrames = Tolva_iOS_Audio::kuOtherAudioPollFrames;
        Tolva_Timers::SetSystemPause(false);
        Tolva_Timers::SetGameTimeScale(1.0f);
        Tolva_Audio_System::GetListener(0)->SetActive(true);
        Tolva_iOS_Audio::Initialise();
        // The graph to capture from is the one Initialise has set up, so this has to come last.
        AT::StandIn_SetCapture(Tolva_iOS_Audio::GetGraph(), true);
    }
    void TearDown() override
    {
        // Voices play from the stored wave data, so the output is shut down before the waves are
        // cleared.
        Tolva_iOS_Audio::Shutdown();
        Tolva_iOS_Audio::ClearWaves();
        Tolva_iOS_Audio::s_uSuspended = 0;
        Tolva_Apple_OS::s_eBackgroundState = Tolva_Apple_OS::BACKGROUND_STATE_ACTIVE;
        Tolva_Audio_System::ClearStreamInfo();
    }

    // Loads a file from memory and checks that LoadWave consumed exactly its bytes. That must hold
    // for duplicate and malformed files too, since whatever follows in a real stream is read from
    // where the loader stops. Flag 1 makes the wave loop.
    static void Load(char const* szName, Bytes const& raucFile, unsigned int uFlags = 0)
    {
        Tolva_Chunk_Memory_Stream xStream(static_cast<void const*>(raucFile.data()), unsigned(raucFile.size()));
        EXPECT_TRUE(Tolva_iOS_Audio::LoadWave(xStream, unsigned(raucFile.size()), 0, uFlags, szName));
        EXPECT_EQ(xStream.GetPosition(), raucFile.size());
    }

    static std::vector<float> Decoded(char const* szName)
    {
        // Decodes what the buffer really stored, not the file that was passed in. An unknown name
        // gives an empty vector.
        Tolva_iOS_WaveBuffer const* pxBuffer = Tolva_iOS_Audio::FindWave(Tolva_GetHashID(szName));
        return pxBuffer ? ReferenceDecode(pxBuffer->GetData(), pxBuffer->GetSize()) : std::vector<float>();
    }

    // Pulls the bus's callback directly for uFrames frames.
    static std::vector<float> Pull(int iBus, uint32_t uFrames, uint32_t* puFlags = nullptr, int32_t* piResult = nullptr)
    {
        // The output starts at 99, far outside the sample range, so a frame the callback leaves
        // unwritten fails a comparison instead of passing as silence.
        std::vector<float> afOut(uFrames, 99.0f);
        AT::AudioBufferList xList{};
        xList.uNumberBuffers = 1;
        xList.axBuffers[0] = {1, uFrames * 4, afOut.data()};
        uint32_t uFlags = 0;
        // Calling the callback directly bypasses the graph and the mixer gains' 24-bit capture, so
        // tests see one voice's float output along with its flags and result code.
        int32_t const iResult = Tolva_iOS_AudioUnitVoice::RenderCallback(Tolva_iOS_Audio::GetMixerVoice(iBus), &uFlags,
                                                                          nullptr, uint32_t(iBus), uFrames, &xList);
        if (puFlags)
            *puFlags = uFlags;
        if (piResult)
            *piResult = iResult;
        return afOut;
    }

    static Tolva_Audio_VoiceID StartVoice(char const* szName, float fVolume = 1.0f)
    {
        Tolva_Audio_VoiceID const xHandle = Tolva_iOS_Audio::CreateVoice(Tolva_GetHashID(szName));
        // When no voice could be made, GetVoice gives null, nothing is started and the caller gets
        // the empty handle back.
        if (Tolva_iOS_Voice* pxVoice = Tolva_iOS_Audio::GetVoice(xHandle))
        {
            pxVoice->SetVolume(fVolume);
            pxVoice->Start();
        }
        return xHandle;
    }
    // The mixer voice (bus) of a voice's slot, and its output.
    static Tolva_iOS_AudioUnitVoice* Mixer(Tolva_Audio_VoiceID xHandle) { return Tolva_iOS_Audio::GetMixerVoice(int(xHandle.GetIndex())); }
    static std::vector<float> Pull(Tolva_Audio_VoiceID xHandle, uint32_t uFrames, uint32_t* puFlags = nullptr, int32_t* piResult = nullptr)
    {
        return Pull(int(xHandle.GetIndex()), uFrames, puFlags, piResult);
    }
};

// Gains of a non-positional voice at volume 1: both 1, so output = samples.
void ExpectSamples(std::vector<float> const& rafGot, std::vector<float> const& rafWant, size_t uFrom, size_t uCount,
                   size_t uWantFrom = 0)
{
    // The range is checked before any sample is read. An assertion in a helper leaves only the
    // helper, so the calling test carries on after a failure here.
    ASSERT_LE(uFrom + uCount, rafGot.size());
    // The wanted samples wrap around, so one pass of a looping wave can be compared with output of
    // any length. rafWant must not be empty, because its size is the divisor.
    for (size_t i = 0; i < uCount; ++i)
        ASSERT_FLOAT_EQ(rafGot[uFrom + i], rafWant[(uWantFrom + i) % rafWant.size()]) << "sample " << i;
}

// Each case fills a whole packet with one code byte, so the predictor and the index are driven
// steadily into a limit or held near one. From 0x7FD8, for example, the predictor starts at 32640
// with step 32767; code 7 adds 61438, and the sum is clamped to 32767.
TEST(Tolva_iOS_AudioDecoderTest, PacketsDecodeAsThePlainReferenceIncludingClampedOnes)
{
    struct Case
    {
        char const* szName;
        uint16_t uHeader;
        uint8_t ucFill;   // every code byte
    } const axCases[] = {
        {"silence from zero", 0x0000, 0x00},
        {"rising to the ceiling", 0x7F80 | 88, 0x77},
        {"falling to the floor", 0x8000 | 88, 0xFF},
        {"index past the table", 0x1200 | 0x7F, 0x3C},
        {"alternating signs", 0xF000 | 40, 0x8F},
        {"small steps", 0x0080, 0x21},
    };
    for (Case const& rxCase : axCases)
    {
        uint8_t aucPacket[34];
        aucPacket[0] = uint8_t(rxCase.uHeader >> 8);
        aucPacket[1] = uint8_t(rxCase.uHeader);
        std::memset(aucPacket + 2, rxCase.ucFill, 32);
        float afGot[64];
        Tolva_iOS_AudioUnitVoice::DecodePacket(aucPacket, afGot);
        std::vector<float> const afWant = ReferenceDecode(aucPacket, 34);
        for (int i = 0; i < 64; ++i)
            ASSERT_FLOAT_EQ(afGot[i], afWant[size_t(i)]) << rxCase.szName << " sample " << i;
    }
    // An encoded tone comes back close to the original once the step size
    // has adapted (the first packet starts from the smallest step).
    Bytes const aucFile = CAF(640, 2);
    std::vector<float> const afBack = ReferenceDecode(aucFile.data() + kuPacketsAt, aucFile.size() - kuPacketsAt);
    std::vector<int16_t> const aiTone = Tone(640, 2);
    for (size_t i = 64; i < aiTone.size(); ++i)
        ASSERT_NEAR(afBack[i] * 32767.0f, float(aiTone[i]), 1200.0f) << i;
}

TEST_F(Tolva_iOS_AudioTest, RenderLoopsContinuesMidPacketAndEndsSilent)
{
    Load("one", CAF(64, 0), 1);    // looping, one packet
    Load("three", CAF(192, 1));    // not looping
    std::vector<float> const afOne = Decoded("one");
    std::vector<float> const afThree = Decoded("three");
    ASSERT_EQ(afOne.size(), 64u);
    ASSERT_EQ(afThree.size(), 192u);

    // One looping packet plays again and again with no gap.
    Tolva_Audio_VoiceID const xLoop = StartVoice("one");
    // 202 frames make three full passes of the 64-sample packet plus 10 samples of a fourth, so
    // the jump back to the start is crossed three times within one request.
    std::vector<float> const afLooped = Pull(xLoop, 64 * 3 + 10);
    ExpectSamples(afLooped, afOne, 0, afLooped.size());
    EXPECT_EQ(Mixer(xLoop)->GetState(), Tolva_iOS_AudioUnitVoice::STATE_PLAYING);

    // A request ending mid-packet continues with the next undelivered sample.
    Tolva_Audio_VoiceID const xOnce = StartVoice("three");
    std::vector<float> const afFirst = Pull(xOnce, 10);
    // The position is counted in bytes of decoded float output: 10 samples of 4 bytes are 40.
    EXPECT_EQ(Mixer(xOnce)->GetPacketOutputPosition(), 40u);
    // These 100 frames are samples 10 to 109, so the request uses up the rest of the first packet
    // and ends inside the second.
    std::vector<float> const afSecond = Pull(xOnce, 100);
    ExpectSamples(afFirst, afThree, 0, 10);
    ExpectSamples(afSecond, afThree, 0, 100, 10);

    // The end comes mid-buffer: the rest is silent and the voice stops.
    uint32_t uFlags = 0;
    // 110 of the 192 samples are already delivered, which leaves 82 for this request of 200. The
    // other 118 frames must be exact zeros.
    std::vector<float> const afEnd = Pull(xOnce, 200, &uFlags);
    ExpectSamples(afEnd, afThree, 0, 82, 110);
    for (size_t i = 82; i < afEnd.size(); ++i)
        ASSERT_EQ(afEnd[i], 0.0f) << i;
    EXPECT_EQ(Mixer(xOnce)->GetState(), Tolva_iOS_AudioUnitVoice::STATE_STOPPED);
    EXPECT_FALSE(Tolva_iOS_Audio::GetVoice(xOnce)->IsPlaying());
    // A stopped voice is silent; starting it again rewinds it.
    std::vector<float> const afAfter = Pull(xOnce, 16, &uFlags);
    EXPECT_TRUE(uFlags & AT::kAudioUnitRenderAction_OutputIsSilence);
    EXPECT_EQ(afAfter[0], 0.0f);
    Tolva_iOS_Audio::GetVoice(xOnce)->Start();
    ExpectSamples(Pull(xOnce, 64), afThree, 0, 64);
}

TEST_F(Tolva_iOS_AudioTest, TwoVoicesMixIntoTheCapturedOutputWithTheirGains)
{
    // The two waves differ in length and looping on purpose: in 500 frames the first runs out and
    // drops from the sum, while the second wraps and goes on.
    Load("a", CAF(300, 3));
    Load("b", CAF(300, 4), 1);
    std::vector<float> const afA = Decoded("a");
    std::vector<float> const afB = Decoded("b");
    Tolva_Audio_VoiceID const xA = StartVoice("a", 0.5f);
    Tolva_Audio_VoiceID const xB = StartVoice("b", 0.25f);
    // Non-positional voices sit on the front pair at full amplitude, so both
    // gains are the volume and the mono stream is scaled by their mean.
    EXPECT_FLOAT_EQ(Mixer(xA)->GetLeftGain(), 0.5f);
    EXPECT_FLOAT_EQ(Mixer(xB)->GetRightGain(), 0.25f);
    // Unequal gains show that the mono stream uses their mean: (0.5 + 0) / 2 is 0.25, the same
    // level as before, so the expected sum below needs no change.
    Mixer(xB)->SetVolume(0.5f, 0.0f);  // mean 0.25 again

    AT::AUGraph xGraph = Tolva_iOS_Audio::GetGraph();
    AT::StandIn_ClearCapture(xGraph);
    ASSERT_EQ(AT::StandIn_RenderGraph(xGraph, 500), 500u);
    std::vector<int32_t> aiLeft, aiRight;
    AT::StandIn_GetCapture(xGraph, aiLeft, aiRight);
    ASSERT_EQ(aiLeft.size(), 500u);
    for (size_t i = 0; i < 500; ++i)
    {
        // The decoded size is compared instead of 300, because decoding yields whole packets of 64
        // samples and 300 is not a multiple of 64.
        float const fWant = (i < afA.size() ? afA[i] * 0.5f : 0.0f) + afB[i % afB.size()] * 0.25f;
        // Captured samples are fixed point with 24 fraction bits, so dividing by 2 to the 24th
        // turns them back into the float scale of the decoder.
        ASSERT_NEAR(float(aiLeft[i]) / 16777216.0f, fWant, 1e-6f) << i;
        ASSERT_EQ(aiLeft[i], aiRight[i]);
    }
    // A stopped graph renders nothing; an interruption stops it and its end
    // restarts it only while the application is active.
    AT::StandIn_Interrupt(AT::kAudioSessionBeginInterruption);
    EXPECT_EQ(AT::StandIn_RenderGraph(xGraph, 64), 0u);
    // The end of an interruption is sent twice, first in the background and then in the
    // foreground. Only the second may restart the graph, so the application state is set before
    // each.
    Tolva_Apple_OS::s_eBackgroundState = Tolva_Apple_OS::BACKGROUND_STATE_IN_BACKGROUND;
    AT::StandIn_Interrupt(AT::kAudioSessionEndInterruption);
    EXPECT_EQ(AT::StandIn_RenderGraph(xGraph, 64), 0u);
    Tolva_Apple_OS::s_eBackgroundState = Tolva_Apple_OS::BACKGROUND_STATE_IN_FOREGROUND;
    AT::StandIn_Interrupt(AT::kAudioSessionEndInterruption);
    EXPECT_EQ(AT::StandIn_RenderGraph(xGraph, 64), 64u);
}

TEST_F(Tolva_iOS_AudioTest, SessionAndSuspensionFollowTheApplication)
{
    AT::StandIn_SessionState const xSession = AT::StandIn_GetSessionState();
    EXPECT_EQ(xSession.dPreferredRate, 22050.0);
    EXPECT_EQ(xSession.uCategory, AT::kAudioSessionCategory_AmbientSound);
    EXPECT_TRUE(xSession.bActive);
    EXPECT_TRUE(Tolva_Audio_System::IsSpeakerActive(Tolva_Audio_System::SPEAKER_FRONT_LEFT));
    EXPECT_TRUE(Tolva_Audio_System::IsSpeakerActive(Tolva_Audio_System::SPEAKER_FRONT_RIGHT));

    Load("w", CAF(640, 5), 1);
    Tolva_Audio_VoiceID const xPlaying = StartVoice("w");
    // Resigning active and Suspend each add one to the suspension count, so it stands at 2 and
    // neither call's counterpart alone can bring the sound back.
    Tolva_iOS_Audio::OnApplicationWillResignActive();
    Tolva_iOS_Audio::Suspend();  // counted: two resumes needed
    EXPECT_EQ(Mixer(xPlaying)->GetState(), Tolva_iOS_AudioUnitVoice::STATE_SUSPENDED);
    // A voice started while inactive stays silent in state 4.
    Tolva_Audio_VoiceID const xLate = StartVoice("w");
    EXPECT_EQ(Mixer(xLate)->GetState(), Tolva_iOS_AudioUnitVoice::STATE_SUSPENDED);
    // A suspended voice still counts as playing, so game code that waits for a sound to end does
    // not take a suspension for its end.
    EXPECT_TRUE(Tolva_iOS_Audio::GetVoice(xLate)->IsPlaying());
    uint32_t uFlags = 0;
    Pull(xLate, 32, &uFlags);
    EXPECT_TRUE(uFlags & AT::kAudioUnitRenderAction_OutputIsSilence);
    // Updates do nothing while suspended (no other-audio poll either).
    for (int i = 0; i < 60; ++i)
        Tolva_iOS_Audio::Update();
    EXPECT_EQ(AT::StandIn_GetSessionState().uOtherAudioReads, 0u);

    // This takes the count from 2 to 1, so the voices stay suspended until the application becomes
    // active again.
    Tolva_iOS_Audio::Resume();
    EXPECT_EQ(Mixer(xLate)->GetState(), Tolva_iOS_AudioUnitVoice::STATE_SUSPENDED);
    Tolva_iOS_Audio::OnApplicationDidBecomeActive();
    EXPECT_EQ(Tolva_iOS_Audio::s_uSuspended, 0u);
    EXPECT_EQ(Mixer(xLate)->GetState(), Tolva_iOS_AudioUnitVoice::STATE_PLAYING);
    EXPECT_EQ(Mixer(xPlaying)->GetState(), Tolva_iOS_AudioUnitVoice::STATE_PLAYING);
    // The 32 frames pulled during the suspension must not have moved the read position: the late
    // voice begins at its first sample.
    ExpectSamples(Pull(xLate, 64), Decoded("w"), 0, 64);

    // The other-audio property is read on every 50th update.
    AT::StandIn_SetOtherAudioPlaying(true);
    EXPECT_TRUE(Tolva_iOS_Audio::IsUserMusicPlaying());
    // The baseline is taken after IsUserMusicPlaying, so a read made by that query is not counted
    // as a poll. At one read per 50 updates, 100 updates in a row contain two, wherever the
    // countdown stood.
    uint32_t const uReads = AT::StandIn_GetSessionState().uOtherAudioReads;
    for (int i = 0; i < 100; ++i)
        Tolva_iOS_Audio::Update();
    EXPECT_EQ(AT::StandIn_GetSessionState().uOtherAudioReads, uReads + 2);
}

TEST_F(Tolva_iOS_AudioTest, WavesAndVoiceHandles)
{
    Bytes const aucFirst = CAF(128, 6);
    Bytes const aucSecond = CAF(640, 7);
    Load("same", aucFirst);
    Load("same", aucSecond);  // keeps the first, consumes the bytes
    // 128 samples are two packets, 2 * 34 = 68 bytes. Had the second file replaced the first, the
    // size would be 340.
    EXPECT_EQ(Tolva_iOS_Audio::FindWave(Tolva_GetHashID("same"))->GetSize(), 68u);
    EXPECT_TRUE(Tolva_iOS_Audio::CreateVoice(Tolva_GetHashID("unknown")).IsNone());

    std::vector<Tolva_Audio_VoiceID> axHandles;
    // Takes every slot. The order in which slots are handed out is left open: the indices are
    // sorted first and only have to cover 0 to 191 once each.
    for (int i = 0; i < 192; ++i)
        axHandles.push_back(Tolva_iOS_Audio::CreateVoice(Tolva_GetHashID("same")));
    std::vector<int> aiSorted;
    for (Tolva_Audio_VoiceID const& x : axHandles)
        aiSorted.push_back(int(x.GetIndex()));
    std::sort(aiSorted.begin(), aiSorted.end());
    for (int i = 0; i < 192; ++i)
        ASSERT_EQ(aiSorted[size_t(i)], i);
    // The search result is dereferenced unchecked, which relies on the loop above having found a
    // handle for each slot. The handle is returned by value, so the list keeps its entry even
    // after that voice is destroyed.
    auto const fnOfSlot = [&](uint32_t uSlot) {
        return *std::find_if(axHandles.begin(), axHandles.end(), [&](Tolva_Audio_VoiceID x) { return x.GetIndex() == uSlot; });
    };
    EXPECT_EQ(Tolva_iOS_Audio::CountFreeVoices(), 0);
    EXPECT_EQ(Tolva_Audio_System::GetNumFreeVoices(), 0);
    EXPECT_TRUE(Tolva_iOS_Audio::CreateVoice(Tolva_GetHashID("same")).IsNone());
    Tolva_iOS_Audio::DestroyVoice(fnOfSlot(57));
    // The second destroy must not release the slot again, or the free count would reach 2 and one
    // slot could be given to two voices.
    Tolva_iOS_Audio::DestroyVoice(fnOfSlot(57));  // not in use: nothing
    EXPECT_EQ(Tolva_iOS_Audio::CountFreeVoices(), 1);
    EXPECT_EQ(Tolva_iOS_Audio::CreateVoice(Tolva_GetHashID("same")).GetIndex(), 57u);
    Tolva_Audio_VoiceID xHandle = fnOfSlot(12);
    // The audio system's DestroyVoice also clears the handle passed to it, so it needs a variable
    // of its own here.
    Tolva_Audio_System::DestroyVoice(xHandle);
    EXPECT_TRUE(xHandle.IsNone());
    EXPECT_EQ(Tolva_Audio_System::CreateVoice(Tolva_GetHashID("same"), 0, 1.0f, 0).GetIndex(), 12u);

    // No voice, slots past the last and handles no voice was given.
    for (uint32_t uBad : {0xFFFFFFFFu, 192u, 100000u, 0xFFFFFFFBu})
        EXPECT_EQ(Tolva_Audio_System::GetVoice(Tolva_Audio_VoiceID::FromValue(uBad)), nullptr) << uBad;
    // 191 is the last slot, the valid neighbour of the refused 192 above.
    EXPECT_NE(Tolva_Audio_System::GetVoice(fnOfSlot(191)), nullptr);
    EXPECT_EQ(Tolva_iOS_Audio::GetVoice(fnOfSlot(0))->GetNumChannels(), 1u);
    EXPECT_TRUE(Tolva_Audio_System::Platform_CreateSubmixVoice(false, 0, 0).IsNone());
}

// A handle kept past its voice's end names the slot's earlier generation:
// once the slot holds a new voice, the old handle reaches nothing of it.
TEST_F(Tolva_iOS_AudioTest, AStaleVoiceHandleIsRefusedAfterItsSlotIsReused)
{
    Load("s", CAF(128, 6));
    unsigned int const uWave = Tolva_GetHashID("s");
    Tolva_Audio_VoiceID xOld = Tolva_Audio_System::CreateVoice(uWave, 0, 1.0f, 0);
    // The copy is made before the destroy, because destroying clears xOld and would leave no old
    // value to try.
    Tolva_Audio_VoiceID const xStale = xOld;
    Tolva_Audio_System::DestroyVoice(xOld);
    Tolva_Audio_VoiceID xNew = Tolva_Audio_System::CreateVoice(uWave, 0, 1.0f, 0);
    // Both handles name the same slot and still compare unequal. The index alone therefore does
    // not identify a voice.
    ASSERT_EQ(xNew.GetIndex(), xStale.GetIndex());  // the slot released last is handed out next
    EXPECT_NE(xNew, xStale);
    EXPECT_EQ(Tolva_Audio_System::GetVoice(xStale), nullptr);
    ASSERT_NE(Tolva_Audio_System::GetVoice(xNew), nullptr);
    Tolva_Audio_System::GetVoice(xNew)->Start();
    // Destroying through the stale handle is refused: the new voice plays on.
    Tolva_Audio_VoiceID xCopy = xStale;
    Tolva_Audio_System::DestroyVoice(xCopy);
    EXPECT_TRUE(xCopy.IsNone());
    ASSERT_NE(Tolva_Audio_System::GetVoice(xNew), nullptr);
    EXPECT_TRUE(Tolva_Audio_System::GetVoice(xNew)->IsPlaying());
    // One voice is still out. A destroy that looked only at the slot index would have brought the
    // count back to the full number.
    EXPECT_EQ(Tolva_iOS_Audio::CountFreeVoices(), Tolva_iOS_Audio::kiNumVoices - 1);
    Tolva_Audio_System::DestroyVoice(xNew);
    EXPECT_EQ(Tolva_iOS_Audio::CountFreeVoices(), Tolva_iOS_Audio::kiNumVoices);
}

TEST_F(Tolva_iOS_AudioTest, PitchBelowAHundredthPausesUntilItRises)
{
    Load("p", CAF(256, 8), 1);
    Tolva_Audio_VoiceID const xHandle = StartVoice("p");
    Tolva_iOS_Voice* pxVoice = Tolva_iOS_Audio::GetVoice(xHandle);
    // The rows run in order on one voice, so each PLAYING row after a PAUSED one also checks that
    // the voice resumes. The time scale multiplies the pitch: 0.001 * 1 falls below a hundredth
    // and pauses, 0.5 * 1 does not. A system pause pauses whatever the pitch.
    struct Case
    {
        bool bSystemPause;
        float fTimeScale;
        float fPitch;
        uint32_t uState;
    } const axCases[] = {
        {false, 1.0f, 0.005f, Tolva_iOS_AudioUnitVoice::STATE_PAUSED},
        {false, 1.0f, 1.0f, Tolva_iOS_AudioUnitVoice::STATE_PLAYING},
        {true, 1.0f, 1.0f, Tolva_iOS_AudioUnitVoice::STATE_PAUSED},
        {false, 0.001f, 1.0f, Tolva_iOS_AudioUnitVoice::STATE_PAUSED},
        {false, 0.5f, 1.0f, Tolva_iOS_AudioUnitVoice::STATE_PLAYING},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Timers::SetSystemPause(rxCase.bSystemPause);
        Tolva_Timers::SetGameTimeScale(rxCase.fTimeScale);
        pxVoice->SetPitch(rxCase.fPitch);
        Tolva_iOS_Audio::Update();
        EXPECT_EQ(Mixer(xHandle)->GetState(), rxCase.uState) << rxCase.fPitch;
    }
    // A voice that does not follow the time scale plays on.
    Tolva_Timers::SetGameTimeScale(0.0f);
    // With the time scale left out, the pitch stays at 1 even though the scale is 0.
    pxVoice->SetPitchUsesTimescale(false);
    Tolva_iOS_Audio::Update();
    EXPECT_EQ(Mixer(xHandle)->GetState(), Tolva_iOS_AudioUnitVoice::STATE_PLAYING);
    Tolva_Timers::SetGameTimeScale(1.0f);
}

TEST_F(Tolva_iOS_AudioTest, BadFilesGiveEmptyOrBoundedBuffers)
{
    Bytes const aucGood = CAF(640, 9);   // ten packets
    Bytes aucNotIMA4 = aucGood;
    // Byte 31 is the last letter of the format code: 8 bytes of file header, 12 of chunk header
    // and 8 of sample rate come before the four letters.
    aucNotIMA4[8 + 12 + 8 + 3] = 'x';    // format 'imax'
    // Three whole packets and 20 bytes of a fourth remain while the header still states ten. The
    // buffer keeps 3 * 34 = 102 bytes.
    Bytes aucCut(aucGood.begin(), aucGood.begin() + long(kuPacketsAt + 34 * 3 + 20));
    Bytes aucClaimsMore = aucGood;
    // States far more data than the file holds. The size has to be limited by the bytes present,
    // giving the same 340 as the good file.
    SetStatedDataBytes(aucClaimsMore, 0xFFFFFFF0ull);
    Bytes aucTail = aucGood;
    aucTail.resize(kuPacketsAt + 34 + 10);
    // Here header and file agree on 44 bytes, yet only one whole packet fits, so the buffer holds
    // 34.
    SetStatedDataBytes(aucTail, 44);
    struct Case
    {
        char const* szName;
        Bytes const* paucFile;
        uint32_t uSize;
    } const axCases[] = {
        {"good", &aucGood, 340},
        {"not ima4", &aucNotIMA4, 0},
        {"cut", &aucCut, 102},
        {"claims more", &aucClaimsMore, 340},
        {"short last packet", &aucTail, 34},
        {"empty", nullptr, 0},
    };
    for (Case const& rxCase : axCases)
    {
        Bytes const aucNone;
        // Even a file of no bytes leaves a findable buffer of size 0, so looking up a wave that
        // failed to parse does not give null.
        Load(rxCase.szName, rxCase.paucFile ? *rxCase.paucFile : aucNone);
        Tolva_iOS_WaveBuffer const* pxBuffer = Tolva_iOS_Audio::FindWave(Tolva_GetHashID(rxCase.szName));
        ASSERT_NE(pxBuffer, nullptr);
        EXPECT_EQ(pxBuffer->GetSize(), rxCase.uSize) << rxCase.szName;
    }
    // A voice of an empty buffer renders silence and stops at once.
    Tolva_Audio_VoiceID const xEmpty = StartVoice("not ima4");
    uint32_t uFlags = 0;
    int32_t iResult = 0;
    // The callback reports an error and still fills the output with zeros; frame 0 would otherwise
    // keep the 99 that Pull put there.
    std::vector<float> const afOut = Pull(xEmpty, 32, &uFlags, &iResult);
    EXPECT_EQ(iResult, Tolva_iOS_AudioUnitVoice::kiNoDataError);
    EXPECT_EQ(afOut[0], 0.0f);
    EXPECT_FALSE(Tolva_iOS_Audio::GetVoice(xEmpty)->IsPlaying());
    // The short last packet is never decoded: one packet, then silence.
    Tolva_Audio_VoiceID const xTail = StartVoice("short last packet");
    // The one whole packet covers frames 0 to 63, so frame 80 lies in the silence after it.
    std::vector<float> const afTail = Pull(xTail, 100);
    EXPECT_EQ(afTail[80], 0.0f);
    EXPECT_FALSE(Tolva_iOS_Audio::GetVoice(xTail)->IsPlaying());
}

// Adds a 40-packet sound to a bundle file and registers two streams, one whose file exists and one
// whose file does not. The stream names stay registered until the base tear-down clears them.
class Tolva_iOS_StreamingTest : public Tolva_iOS_AudioTest
{
protected:
    void SetUp() override
    {
        Tolva_iOS_AudioTest::SetUp();
        // The sound sits 100 bytes into its file, after other data.
        Bytes aucFile(100, 0xEE);
        Bytes const aucSound = CAF(64 * 40, 10);
        aucFile.insert(aucFile.end(), aucSound.begin(), aucSound.end());
        m_xRoots.WriteBundleFile("Sounds/Stream.tlx", aucFile);
        Tolva_Audio_System::AddStreamInfo("Music.Stream", "Sounds\\Stream.tlx", 100, false);
        Tolva_Audio_System::AddStreamInfo("Music.Missing", "Sounds\\Missing.tlx", 0, false);
        // Decoded straight from the generated bytes, so the expected samples do not depend on the
        // streaming reader being tested.
        m_afDecoded = ReferenceDecode(aucSound.data() + kuPacketsAt, aucSound.size() - kuPacketsAt);
    }

    Tolva_TestContentRoots m_xRoots;
    std::vector<float> m_afDecoded;
};

TEST_F(Tolva_iOS_StreamingTest, StreamingVoicesStartAtTheirTime)
{
    unsigned int const uStream = Tolva_GetHashID("Music.Stream");
    // A name that was never registered and a registered one without a file both give no voice.
    EXPECT_TRUE(Tolva_iOS_Audio::CreateStreamingVoice(Tolva_GetHashID("Music.Unknown"), 0.0f).IsNone());
    EXPECT_TRUE(Tolva_iOS_Audio::CreateStreamingVoice(Tolva_GetHashID("Music.Missing"), 0.0f).IsNone());
    int const iAlive = Tolva_iOS_WaveBuffer::GetNumAlive();
    struct Case
    {
        float fStart;
        uint32_t uOffset;
    } const axCases[] = {
        {0.0f, 0},
        {200.0f / 22050.0f, 3 * 34},              // the packet holding sample 200
        {1000.0f, 0},                             // past the end: from the start
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0},
        {3.0e38f, 0},
        {-4.0f, 0},
    };
    for (Case const& rxCase : axCases)
    {
        Tolva_Audio_VoiceID xHandle = Tolva_Audio_System::CreateStreamingVoice(uStream, 0, rxCase.fStart, 0);
        ASSERT_FALSE(xHandle.IsNone());
        EXPECT_EQ(Mixer(xHandle)->GetReadOffset(), rxCase.uOffset) << rxCase.fStart;
        // Each streaming voice brings a buffer of its own, and destroying the voice frees it.
        // Ordinary voices share the stored wave's buffer.
        EXPECT_EQ(Tolva_iOS_WaveBuffer::GetNumAlive(), iAlive + 1);
        Tolva_Audio_System::GetVoice(xHandle)->Start();
        // Turns the byte offset into a sample number: 102 / 34 * 64 = 192.
        ExpectSamples(Pull(xHandle, 64), m_afDecoded, 0, 64, rxCase.uOffset / 34 * 64);
        Tolva_Audio_System::DestroyVoice(xHandle);
        EXPECT_EQ(Tolva_iOS_WaveBuffer::GetNumAlive(), iAlive);
    }
    // With no handle free, the buffer read for nothing is freed again.
    Load("filler", CAF(64, 1));
    std::vector<Tolva_Audio_VoiceID> axHandles;
    // All the filler voices play one wave, so they use up the slots while adding just one buffer
    // to the count.
    while (Tolva_iOS_Audio::CountFreeVoices() > 0)
        axHandles.push_back(Tolva_iOS_Audio::CreateVoice(Tolva_GetHashID("filler")));
    EXPECT_TRUE(Tolva_iOS_Audio::CreateStreamingVoice(uStream, 0.0f).IsNone());
    EXPECT_EQ(Tolva_iOS_WaveBuffer::GetNumAlive(), iAlive + 1);  // the filler wave
}

// A cutscene's sound track is a streaming voice of this output: made at the
// start, started by the first update (which holds the clock), paused and
// resumed through playback, destroyed at the finish. A track with no stream
// leaves the cutscene silent and its clock free.
TEST_F(Tolva_iOS_StreamingTest, ACutscenePlaysItsSoundTrackOnAStreamingVoice)
{
    Tolva_Cutscene_System::Reset();
    Tolva_TimersTestAccess::SetGameTime(1.0f / 30.0f);
    // Makes a cutscene and hands the raw pointer to the cutscene system's handler, through which
    // it is later deleted. Callers get only a reference, valid as long as the handler keeps the
    // cutscene.
    auto const xMake = [](char const* szName, char const* szTrack) -> Tolva_Cutscene& {
        Tolva_Cutscene* const pxCutscene = new Tolva_Cutscene(Tolva_String(szName));
        pxCutscene->m_fEndTime = 10.0f;
        pxCutscene->SetSoundTrackName(Tolva_String(szTrack));
        Tolva_Cutscene_System::s_xHandler.AddCutscene(pxCutscene);
        return *pxCutscene;
    };
    Tolva_Cutscene_Presentation& rxSound = Tolva_Cutscene_Presentation::Get();
    Tolva_Cutscene& rxCutscene = xMake("scored", "Music.Stream");
    int const iFree = Tolva_iOS_Audio::CountFreeVoices();
    rxCutscene.Initialise(false);
    int const iVoice = rxCutscene.GetSoundTrackVoice();
    ASSERT_NE(-1, iVoice);
    // The cutscene keeps its voice as a plain int, with -1 for none. FromValue turns that number
    // back into the handle the audio calls take.
    Tolva_Audio_VoiceID const xHandle = Tolva_Audio_VoiceID::FromValue(static_cast<uint32_t>(iVoice));
    EXPECT_EQ(iFree - 1, Tolva_iOS_Audio::CountFreeVoices());
    EXPECT_TRUE(rxCutscene.IsWaitingForSoundTrack());
    EXPECT_FALSE(rxSound.IsVoicePlaying(iVoice));
    // The first update leaves the voice waiting and the second starts it. Both pass a full second,
    // yet the clock stays at 0, so picture and sound begin together; the third update is the first
    // to count.
    rxCutscene.Update(1.0f);
    EXPECT_FALSE(rxSound.IsVoicePlaying(iVoice)) << "started only once the cutscene has updated";
    rxCutscene.Update(1.0f);
    EXPECT_TRUE(rxSound.IsVoicePlaying(iVoice));
    EXPECT_EQ(Mixer(xHandle)->GetState(), Tolva_iOS_AudioUnitVoice::STATE_PLAYING);
    EXPECT_EQ(0.0f, rxCutscene.GetCurrentTime()) << "the updates up to the voice's start hold the clock";
    rxCutscene.Update(1.0f);
    EXPECT_EQ(1.0f, rxCutscene.GetCurrentTime());

    Tolva_Cutscene_Playback& rxPlayback = Tolva_Cutscene_Playback::Get();
    rxPlayback.SetVoicePaused(iVoice, true);
    EXPECT_EQ(Mixer(xHandle)->GetState(), Tolva_iOS_AudioUnitVoice::STATE_PAUSED);
    rxPlayback.SetVoicePaused(iVoice, false);
    EXPECT_EQ(Mixer(xHandle)->GetState(), Tolva_iOS_AudioUnitVoice::STATE_PLAYING);
    // The default flags let the track play on past the finish, until its
    // cutscene goes.
    rxCutscene.Finish();
    // Finishing moves the voice from the cutscene to the first finishing-soundtrack entry. The
    // cutscene no longer names it, but it goes on playing and keeps its slot.
    EXPECT_EQ(-1, rxCutscene.GetSoundTrackVoice());
    EXPECT_EQ(iVoice, Tolva_Cutscene_System::GetFinishingSoundtrack(0).m_iVoice);
    EXPECT_TRUE(rxSound.IsVoicePlaying(iVoice));
    // Deleting the cutscene ends the leftover track and returns its slot, so the free count is
    // back at its starting value. rxCutscene must not be used after this.
    Tolva_Cutscene_System::s_xHandler.DeleteCutsceneByHash(rxCutscene.m_uNameHash);
    EXPECT_FALSE(rxSound.IsVoiceValid(iVoice));
    EXPECT_EQ(iFree, Tolva_iOS_Audio::CountFreeVoices());

    Tolva_Cutscene& rxSilent = xMake("silent", "Music.Unknown");
    rxSilent.Initialise(false);
    EXPECT_EQ(-1, rxSilent.GetSoundTrackVoice());
    EXPECT_FALSE(rxSilent.IsWaitingForSoundTrack());
    rxSilent.Update(1.0f);
    rxSilent.Update(1.0f);
    EXPECT_EQ(2.0f, rxSilent.GetCurrentTime()) << "nothing holds the clock";
    EXPECT_FALSE(rxSound.IsVoiceValid(-1));
    EXPECT_FALSE(rxSound.IsVoiceValid(iVoice + 1)) << "a handle no voice was made for";
    // Cutscenes and timers are kept in statics, so both are reset here for the tests that follow.
    Tolva_Cutscene_System::Reset();
    Tolva_Timers::Test_Reset();
}

TEST_F(Tolva_iOS_StreamingTest, AStreamingBufferIsFreedOnlyAfterTheRenderThreadLetsGo)
{
    Tolva_Audio_VoiceID const xHandle = Tolva_iOS_Audio::CreateStreamingVoice(Tolva_GetHashID("Music.Stream"), 0.0f);
    ASSERT_FALSE(xHandle.IsNone());
    Tolva_iOS_Audio::GetVoice(xHandle)->Start();
    // Counted after the voice was made, so the number includes the streaming buffer under test.
    int const iAlive = Tolva_iOS_WaveBuffer::GetNumAlive();
    Tolva_iOS_AudioUnitVoice* pxMixer = Mixer(xHandle);

    // The render thread is inside a callback for this voice (it has raised
    // its flag and may hold the data) while the main thread destroys it.
    pxMixer->EnterRender();
    // The destroy runs on a second thread, so this one can keep the render flag raised and look at
    // the state in between. The handle is captured by value.
    std::thread xMain([xHandle] { Tolva_iOS_Audio::DestroyVoice(xHandle); });
    // Waits until the other thread has taken the data away. Before that moment the buffer count
    // would be unchanged anyway and the check below would prove nothing.
    while (pxMixer->HasData())
        std::this_thread::yield();
    // The data is gone for any later callback, but the buffer stays.
    EXPECT_EQ(Tolva_iOS_WaveBuffer::GetNumAlive(), iAlive);
    // The voice is already stopped by the time its data is seen to be gone, so the stop has to
    // come no later than the withdrawal.
    EXPECT_EQ(pxMixer->GetState(), Tolva_iOS_AudioUnitVoice::STATE_STOPPED);
    // The flag is lowered before the join. A destroy that waits for it could not finish otherwise,
    // and the join would never return.
    pxMixer->LeaveRender();
    xMain.join();
    EXPECT_EQ(Tolva_iOS_WaveBuffer::GetNumAlive(), iAlive - 1);
    // Destroying while nothing renders frees at once.
    Tolva_Audio_VoiceID const xSecond = Tolva_iOS_Audio::CreateStreamingVoice(Tolva_GetHashID("Music.Stream"), 0.0f);
    ASSERT_FALSE(xSecond.IsNone());
    Tolva_iOS_Audio::DestroyVoice(xSecond);
    EXPECT_EQ(Tolva_iOS_WaveBuffer::GetNumAlive(), iAlive - 1);
}
TEST_F(Tolva_iOS_StreamingTest, WavesInAResourceArchiveReachThePlatformThroughTheAudioSystem)
{
    // The fixture has already started the output, so it is shut down first to let the audio system
    // bring it up itself.
    Tolva_iOS_Audio::Shutdown();
    ASSERT_TRUE(Tolva_Audio_System::Initialise());   // brings the output up again and installs the wave loader
    Tolva_Resource_System::Initialise();
    Tolva_Chunk_ResourceFile::RegisterHandlers();
    Bytes const aucWave = CAF(256, 11);
    // The 1 passed with the wave is its flags value, the same looping flag the fixture's Load
    // uses. It has to survive the trip through the archive, as IsLooping and IsLooped check below.
    m_xRoots.WriteBundleFile("level.tlx", Tolva_TestArchive::Build([&](Tolva_Chunk_Stream& rxOut) {
        Tolva_Chunk_ResourceFile::Create(rxOut, Tolva_Chunk_ResourceFile::RESOURCE_WAVE, 0, 1, "Audio\\door.wav",
                                         aucWave.data(), unsigned(aucWave.size()));
    }));
    EXPECT_TRUE(Tolva_ChunkLoading_System::LoadTolvaFile("level.tlx"));
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    // The resource system goes down before the wave is looked up, so the lookup also shows that
    // the audio output keeps the wave by itself.
    Tolva_Resource_System::Shutdown();
    Tolva_iOS_WaveBuffer const* pxWave = Tolva_iOS_Audio::FindWave(Tolva_GetHashID("Audio\\door.wav"));
    ASSERT_NE(pxWave, nullptr);
    // 256 samples are four packets of 64.
    EXPECT_EQ(pxWave->GetSize(), 4u * 34u);
    EXPECT_TRUE(pxWave->IsLooping());
    Tolva_Audio_VoiceID xVoice = Tolva_Audio_System::CreateVoice(Tolva_GetHashID("Audio\\door.wav"), 0, 1.0f, 0);
    ASSERT_NE(Tolva_Audio_System::GetVoice(xVoice), nullptr);
    EXPECT_TRUE(Tolva_Audio_System::GetVoice(xVoice)->IsLooped());
    Tolva_Audio_System::DestroyVoice(xVoice);
    Tolva_Audio_System::Shutdown();
    EXPECT_EQ(Tolva_Chunk_ResourceFile::s_pfnLoadWave, nullptr);
    Tolva_iOS_Audio::Initialise();   // for the fixture's tear-down
}

// The music's reported bar follows the sound the mixer has played of the
// track's first layer: an 8 s track of 2 s bars (body from 2 s, outro from
// 6 s) played from its start on the platform's streamed voice, rendered a
// frame's time at a time. Unrendered frames leave it where it was; at the
// outro the looping track goes back to its body.
TEST_F(Tolva_iOS_StreamingTest, AMusicTrackReportsTheBarsItsLayerHasPlayed)
{
    using DMS = Tolva_Dynamic_Music_System;
    // At 22050 Hz this is 735 samples, so 30 rendered frames are exactly one second and the bar
    // positions below do not drift.
    constexpr uint32_t kuFrameSamples = uint32_t(Tolva_iOS_Audio::kdSampleRate / 30.0);
    m_xRoots.WriteBundleFile("Sounds/Patrol.tlx", CAF(size_t(Tolva_iOS_Audio::kdSampleRate * 8.0), 2));
    Tolva_Audio_System::AddStreamInfo("Music.Patrol", "Sounds\\Patrol.tlx", 0, false);
    DMS::Initialise();
    Tolva_Dynamic_Music_TrackData* pxData = DMS::CreateNewTrack();
    pxData->m_xName = Tolva_String("patrol");
    pxData->m_axLayerNames[0] = Tolva_String("Music.Patrol");
    // At 120 beats a minute a beat lasts half a second, so a 2 s bar has four beats.
    pxData->m_fTempo = 120.0f;
    pxData->m_fBodyStart = 2.0f;
    pxData->m_fOutroStart = 6.0f;
    pxData->m_fEndTime = 8.0f;
    Tolva_Dynamic_Music_Trigger_Data* pxPlay = DMS::CreateNewTriggerData();
    pxPlay->m_uNameHash = Tolva_GetHashID("start_patrol");
    // The trigger type is set before anything is written through m_pxPlay, the data that belongs
    // to a play trigger.
    pxPlay->SetTriggerType(DMS_TRIGGER_PLAY);
    pxPlay->m_pxPlay->m_uTrackHash = Tolva_GetHashID("patrol");
    ASSERT_TRUE(DMS::ActivateTrigger(pxPlay->m_uNameHash));
    DMS::Update();
    ASSERT_TRUE(DMS::TrackIsPlaying(Tolva_GetHashID("patrol")));
    EXPECT_EQ(DMS::GetReportedTrackHash(), Tolva_GetHashID("patrol"));
    AT::AUGraph xGraph = Tolva_iOS_Audio::GetGraph();
    // Each frame renders first and updates afterwards, so the update sees the sound of its own
    // frame. Without rendering, only the update runs and the music has nothing new to follow.
    auto const xPlay = [&](int iFrames, bool bRender) {
        for (int i = 0; i < iFrames; ++i)
        {
            if (bRender)
                ASSERT_EQ(AT::StandIn_RenderGraph(xGraph, kuFrameSamples), kuFrameSamples);
            DMS::Update();
        }
    };
    struct Step
    {
        int iFrames;
        bool bRender;
        // Rendered time adds up to 2.5, 5.0 and 5.5 s, which lie in bars 2, 3 and 3. The next 45
        // frames would reach 7.0 s, but at 6 s the track returns to 2 s, so it stands at 3.0 s in
        // bar 2. Another 2 s bring it to 5.0 s and bar 3.
        int iBar;
    } const axSteps[] = {{0, false, 1}, {30, false, 1}, {75, true, 2}, {75, true, 3}, {15, true, 3}, {45, true, 2}, {60, true, 3}};
    int iFrame = 0;
    for (Step const& rx : axSteps)
    {
        xPlay(rx.iFrames, rx.bRender);
        iFrame += rx.iFrames;
        EXPECT_EQ(DMS::GetReportedBar(), rx.iBar) << "frame " << iFrame;
    }
    EXPECT_EQ(DMS::GetReportedTrackHash(), Tolva_GetHashID("patrol"));
    DMS::Shutdown();
}

// A music track makes a streamed voice per named layer (none for a stream
// that cannot be opened); pausing the music holds them at pitch 0.
TEST_F(Tolva_iOS_StreamingTest, AMusicTrackStreamsEachNamedLayer)
{
    // Declared before the track, which keeps a pointer to it, so it is also destroyed after the
    // track.
    Tolva_Dynamic_Music_TrackData xData;
    xData.m_axLayerNames[0] = Tolva_String("Music.Stream");
    // Layer 1 stays unnamed and layer 2 names a stream without a file. Both end up without a
    // voice, and neither keeps layer 0 from getting one.
    xData.m_axLayerNames[2] = Tolva_String("Music.Missing");
    Tolva_Dynamic_Music_ActiveTrack xTrack;
    xTrack.SetTrackData(&xData);
    ASSERT_EQ(xTrack.m_pxTrackData, &xData);
    EXPECT_FALSE(xTrack.GetLayerVoice(0).IsNone());
    EXPECT_TRUE(xTrack.GetLayerVoice(1).IsNone());
    EXPECT_TRUE(xTrack.GetLayerVoice(2).IsNone());
    Tolva_Audio_Voice* pxVoice = Tolva_Audio_System::GetVoice(xTrack.GetLayerVoice(0));
    ASSERT_NE(pxVoice, nullptr);
    // Pausing keeps the voice and its handle. A pitch of 0 is under the hundredth at which the
    // output's update pauses a voice, so the read position is kept for Unpause.
    xTrack.Pause();
    EXPECT_EQ(pxVoice->GetPitch(), 0.0f);
    xTrack.Unpause();
    EXPECT_EQ(pxVoice->GetPitch(), 1.0f);
    // Clearing destroys the voices.
    Tolva_Audio_VoiceID const xVoice = xTrack.GetLayerVoice(0);
    xTrack.Clear();
    EXPECT_TRUE(xTrack.GetLayerVoice(0).IsNone());
    EXPECT_EQ(Tolva_Audio_System::GetVoice(xVoice), nullptr);
}
}  // namespace tolva_ios_audio_test
