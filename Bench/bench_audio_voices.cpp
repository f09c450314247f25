// One audio update's voice model: 192 positional sphere voices on a stereo
// device (attenuation, rear low-pass, panning, doppler, distance filter),
// each moved a little before the update, next to a hand-written loop of the
// same arithmetic over plain arrays.
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"
#include "Tolva/Independent/Sound/Tolva_Audio_Voice.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
constexpr int kVoices = 192;

// A voice with no sound behind it: the output calls do nothing, so the benchmark measures the base
// class's update. Its single channel matches the one source per voice in the hand-written loop.
class BenchVoice : public Tolva_Audio_Voice
{
public:
    void Start() override { Update(true); }
    bool IsPlaying() const override { return false; }
    float GetPlayPosition() const override { return 0.0f; }
    bool SetSubmixOutputs(int const*, unsigned int) override { return true; }
    void ClearSubmixOutputs() override {}
    void Pause() override {}
    void Unpause() override {}
    void FadeIn(float) override {}
    void FadeOut(float) override {}
    unsigned int GetNumChannels() const override { return 1; }
};

// The hand-written loop has this arrangement built into its constants, so a change to the speakers
// or the listener has to be made there too.
void SetUpDevice()
{
    Tolva_Audio_System::SetSpeakerActive(Tolva_Audio_System::SPEAKER_FRONT_LEFT);
    Tolva_Audio_System::SetSpeakerActive(Tolva_Audio_System::SPEAKER_FRONT_RIGHT);
    Tolva_Audio_Listener* pxListener = Tolva_Audio_System::GetListener(0);
    pxListener->SetActive(true);
    pxListener->SetPosition(Tolva_Vector_3());
    pxListener->SetOrientation(Tolva_Matrix_3x3());
}

// Shared by both benchmarks so they start alike. 192 steps of 0.0327 make about one full turn, and
// distances run from 5 to 83 in steps of 2. Voice 41, for example, is 7 away at height 1.
Tolva_Vector_3 StartPosition(int i)
{
    float const fAngle = 0.0327f * float(i);
    float const fRange = 5.0f + float(i % 40) * 2.0f;
    return Tolva_Vector_3(std::sin(fAngle) * fRange, float(i % 5), std::cos(fAngle) * fRange);
}

void BM_VoiceUpdate(benchmark::State& state)
{
    SetUpDevice();
    std::vector<std::unique_ptr<BenchVoice>> xVoices;
    for (int i = 0; i < kVoices; ++i)
    {
        auto pxVoice = std::make_unique<BenchVoice>();
        pxVoice->SetPanningMode(0);
        pxVoice->SetPositional(true);
        // The same inner and outer radii as fInner and fOuter in the hand-written loop.
        pxVoice->SetRadii(10.0f, 90.0f);
        pxVoice->SetUsingDoppler(true);
        pxVoice->SetUsingDistanceFiltering(true);
        // Set before Start, which runs the first update from this position.
        pxVoice->SetPos(StartPosition(i));
        pxVoice->Start();
        xVoices.push_back(std::move(pxVoice));
    }
    float fStep = 0.01f;
    for (auto _ : state)
    {
        // The sign flips on each pass, so the voices swing to and fro by 0.01 and do not drift
        // away however many iterations run.
        fStep = -fStep;
        Tolva_Audio_Voice::PreUpdate();
        for (int i = 0; i < kVoices; ++i)
        {
            BenchVoice& rxVoice = *xVoices[size_t(i)];
            rxVoice.SetPos(rxVoice.GetPosition() + Tolva_Vector_3(fStep, 0.0f, fStep));
            rxVoice.Update(false);
        }
        Tolva_Audio_Voice::PostUpdate();
        benchmark::DoNotOptimize(xVoices[0]->GetSpeakerAmplitude(0));
        benchmark::ClobberMemory();
    }
}

// The same model by hand: one listener at the origin looking down +z, the
// stereo pair at +-70 degrees with a bleed of pi.
struct Plain
{
    float afX[kVoices], afY[kVoices], afZ[kVoices];
    // The last move as old position minus new, which the doppler step reads.
    float afDX[kVoices], afDY[kVoices], afDZ[kVoices];
    float afAttenuation[kVoices], afRear[kVoices], afLeft[kVoices], afRight[kVoices];
    // These two carry over from pass to pass, because each is blended towards a target and not set
    // outright.
    float afDoppler[kVoices], afFilter[kVoices][4];
};

void BM_HandWrittenLoop(benchmark::State& state)
{
    auto pxPlain = std::make_unique<Plain>();
    Plain& x = *pxPlain;
    for (int i = 0; i < kVoices; ++i)
    {
        Tolva_Vector_3 const xAt = StartPosition(i);
        x.afX[i] = xAt.x;
        x.afY[i] = xAt.y;
        x.afZ[i] = xAt.z;
        x.afDX[i] = x.afDY[i] = x.afDZ[i] = 0.0f;
        x.afDoppler[i] = 1.0f;
        x.afFilter[i][0] = 100.0f;
        x.afFilter[i][1] = 1.0f;
        x.afFilter[i][2] = 0.0f;
        x.afFilter[i][3] = 0.0f;
    }
    // The speakers' unit directions, as the sine and cosine of 70 degrees, with y here meaning
    // forward.
    float const fLeftX = -0.939f, fLeftY = 0.342f, fRightX = 0.939f, fRightY = 0.342f, fBleed = 3.14159265f;
    float const fInner = 10.0f, fOuter = 90.0f, fFilterMin = 50.0f, fFilterMax = 150.0f;
    float fStep = 0.01f;
    for (auto _ : state)
    {
        fStep = -fStep;
        float const fFrameTime = Tolva_Timers::GetActualFrameTime();
        float const fRate = Tolva_Timers::GetActualFrameRate();
        // Distance sound travels in one frame: 10 units at 50 frames a second and normal time
        // scale. A pause or a zero rate gives 0, which also avoids dividing by zero.
        float const fSoundSpeed =
            Tolva_Timers::IsSystemPaused() || fRate <= 0.0f ? 0.0f : 500.0f / fRate * Tolva_Timers::GetGameTimeScale();
        // The share of the way to its target a smoothed value moves per frame: 0.08 for a 0.02 s
        // frame, and 1 or more from 0.25 s up.
        float const fK = 4.0f * fFrameTime;
        for (int i = 0; i < kVoices; ++i)
        {
            // Move.
            float const fNX = x.afX[i] + fStep, fNY = x.afY[i], fNZ = x.afZ[i] + fStep;
            x.afDX[i] = x.afX[i] - fNX;
            x.afDY[i] = x.afY[i] - fNY;
            x.afDZ[i] = x.afZ[i] - fNZ;
            // A jump of more than 10 in one pass counts as a relocation, so it causes no doppler.
            // The moves here are about 0.014.
            if (std::sqrt(x.afDX[i] * x.afDX[i] + x.afDY[i] * x.afDY[i] + x.afDZ[i] * x.afDZ[i]) > 10.0f)
                x.afDX[i] = x.afDY[i] = x.afDZ[i] = 0.0f;
            x.afX[i] = fNX;
            x.afY[i] = fNY;
            x.afZ[i] = fNZ;
            // Relative distance and attenuation (fast fall-off).
            float const fR = std::sqrt(fNX * fNX + fNY * fNY + fNZ * fNZ);
            // 0 up to the inner radius and 1 past the outer; a voice 50 away gets 0.5.
            float const fD = fR > fOuter ? 1.0f : (fR <= fInner ? 0.0f : (fR - fInner) / (fOuter - fInner));
            // Falls from 1 at the inner radius to 0 at the outer, steeply at first: 0.5 gives 1 -
            // log10(5.5), about 0.26.
            float const fAttenuation = 1.0f - std::log10(1.0f + 9.0f * fD);
            x.afAttenuation[i] = fAttenuation;
            // Rear low-pass.
            float const fAngle = (fNX == 0.0f && fNZ == 0.0f) ? 0.0f : std::atan2(fNX, fNZ);
            // Starts at 72 degrees off straight ahead and is scaled to reach 1 directly behind;
            // 144 degrees gives about 0.67.
            float const fU = std::fabs(fAngle) / 3.14159f - 0.4f;
            // The second limit fades the effect in with distance: none within 10 units, no limit
            // from 18 units on.
            x.afRear[i] = std::min(fU > 0.0f ? fU * 1.6666666f : 0.0f, std::min(fD / 0.1f, 1.0f));
            // Panning.
            float const fPanAngle = (fNX == 0.0f && fNZ == 0.0f) ? 0.0f : std::atan2(fNX, fNZ);
            float const fSin = std::sin(fPanAngle), fCos = std::cos(fPanAngle);
            // Rounding can take the product just past 1, where acos would return a value that is
            // not a number.
            float const fThetaL = std::acos(std::clamp(fLeftX * fSin + fLeftY * fCos, -1.0f, 1.0f));
            float const fThetaR = std::acos(std::clamp(fRightX * fSin + fRightY * fCos, -1.0f, 1.0f));
            // Gain drops in a straight line with the angle from the speaker. A voice 70 degrees to
            // the right gives 1 on the right and 1 - 140 / 180, about 0.22, on the left.
            float const fAL = fThetaL > fBleed ? 0.0f : (fThetaL == 0.0f ? 1.0f : 1.0f - fThetaL / fBleed);
            float const fAR = fThetaR > fBleed ? 0.0f : (fThetaR == 0.0f ? 1.0f : 1.0f - fThetaR / fBleed);
            x.afLeft[i] = std::min(std::max(fAL, 0.0f), 1.0f) * fAttenuation;
            x.afRight[i] = std::min(std::max(fAR, 0.0f), 1.0f) * fAttenuation;
            // Doppler (the listener stands still).
            float const fUX = fR > 0.0f ? fNX / fR : 0.0f, fUY = fR > 0.0f ? fNY / fR : 0.0f, fUZ = fR > 0.0f ? fNZ / fR : 0.0f;
            // Positive when the voice approaches, since the move is old minus new and the unit
            // vector points outwards.
            float const fVoiceSpeed = x.afDX[i] * fUX + x.afDY[i] * fUY + x.afDZ[i] * fUZ;
            float fTarget = x.afDoppler[i];
            float const fDenominator = fSoundSpeed - fVoiceSpeed;
            // A voice at or above the speed of sound, or a stopped clock, leaves the current ratio
            // as the target.
            if (fDenominator > 0.0f)
            {
                fTarget = fSoundSpeed / fDenominator;
                // Ratios within one percent snap to 1. Closing by 0.014 at a sound speed of 10
                // gives 1.0014, so these small moves leave the pitch alone.
                if (fTarget >= 0.99f && fTarget <= 1.01f)
                    fTarget = 1.0f;
            }
            if (fK > 0.0f && x.afDoppler[i] != fTarget)
                x.afDoppler[i] = fK >= 1.0f ? fTarget : x.afDoppler[i] * (1.0f - fK) + fTarget * fK;
            x.afDoppler[i] = std::clamp(x.afDoppler[i], 0.01f, 4.0f);
            // Distance and rear filter.
            float const fDist = fR <= fFilterMin ? 0.0f : (fR > fFilterMax ? 1.0f : (fR - fFilterMin) / (fFilterMax - fFilterMin));
            // With no filtering, the first two values stay where they are while the last two ease
            // to 1 and 0.
            float afTarget[4] = {x.afFilter[i][0], x.afFilter[i][1], 1.0f, 0.0f};
            if (fDist > 0.0f || x.afRear[i] > 0.0f)
            {
                // Distance takes precedence over the rear effect when both apply. At 0.33 it gives
                // 0.33 * 0.33 * 8, about 0.87.
                float const fA = fDist > 0.0f ? fDist * fDist * 8.0f : x.afRear[i] * 0.4f;
                afTarget[0] = fDist > 0.0f ? 30.0f : 1010.0f;
                afTarget[1] = fDist > 0.0f ? 2.2f : 0.4f;
                afTarget[3] = fA;
                afTarget[2] = 1.0f + 3.0f * std::min(std::max(fA, 0.0f) / 8.0f, 1.0f);
            }
            for (int j = 0; j < 4; ++j)
            {
                // A share of 1 or more jumps to the target, as blending would overshoot it; a
                // share of 0 changes nothing.
                if (fK >= 1.0f)
                    x.afFilter[i][j] = afTarget[j];
                else if (fK > 0.0f)
                    x.afFilter[i][j] = x.afFilter[i][j] * (1.0f - fK) + afTarget[j] * fK;
            }
        }
        benchmark::DoNotOptimize(x.afLeft[0]);
        benchmark::ClobberMemory();
    }
}
} // namespace

BENCHMARK(BM_VoiceUpdate);
BENCHMARK(BM_HandWrittenLoop);
BENCHMARK_MAIN();
