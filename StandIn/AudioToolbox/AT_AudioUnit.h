#pragma once
// AudioToolbox stand-in: audio-unit graphs of one output unit fed by one
// multichannel mixer.
//
// The mixer's input buses take mono 32-bit float (flags 0x29); each bus is
// pulled through its render callback, the buses are summed, and the sum goes
// to both channels of the output, which takes 8.24 fixed-point stereo
// (flags 0xC2C). A bus whose callback answers an error adds nothing. There
// is no hardware: a clock pulls the graph. By default the clock is stepped:
// StandIn_RenderGraph renders the given frames at once, in slices of at most
// the mixer's maximum frames per slice, on the calling thread. With
// StandIn_SetRealTimeClock(true) a started graph is pulled by a thread of
// its own in slices of 512 frames at the graph's rate. Rendered output can
// be captured (tests read it; the host writes it as a WAV file).
//
// Threads: set-up and the stepped clock on one thread; render callbacks run
// on the thread that pulls (the caller, or the clock thread).
#include <cstdint>
#include <vector>

namespace AT
{
// Component kinds of this stand-in.
inline constexpr uint32_t kAudioUnitType_Output = 0x61756F75u;
inline constexpr uint32_t kAudioUnitSubType_RemoteIO = 0x72696F63u;
inline constexpr uint32_t kAudioUnitType_Mixer = 0x61756D78u;
inline constexpr uint32_t kAudioUnitSubType_MultiChannelMixer = 0x6D636D78u;
inline constexpr uint32_t kAudioUnitManufacturer_Apple = 0x6170706Cu;

enum AudioUnitScope : uint32_t
{
    kAudioUnitScope_Global = 0,
    kAudioUnitScope_Input = 1,
    kAudioUnitScope_Output = 2,
};

inline constexpr uint32_t kAudioFormatLinearPCM = 0x6C70636Du;      // 'lpcm'
inline constexpr uint32_t kAudioFormatFlags_FloatMono = 0x29u;      // float, packed, non-interleaved
inline constexpr uint32_t kAudioFormatFlags_Fixed824 = 0xC2Cu;      // signed integer, packed, non-interleaved, 24 fraction bits
inline constexpr uint32_t kAudioUnitRenderAction_OutputIsSilence = 0x10u;

struct AudioComponentDescription
{
    uint32_t uType;
    uint32_t uSubType;
    uint32_t uManufacturer;
};

// A 40-byte stream description.
struct AudioStreamBasicDescription
{
    double dSampleRate;
    uint32_t uFormatID;
    uint32_t uFormatFlags;
    uint32_t uBytesPerPacket;
    uint32_t uFramesPerPacket;
    uint32_t uBytesPerFrame;
    uint32_t uChannelsPerFrame;
    uint32_t uBitsPerChannel;
    uint32_t uReserved;
};
static_assert(sizeof(AudioStreamBasicDescription) == 40, "stream descriptions are 40 bytes");

struct AudioBuffer
{
    uint32_t uNumberChannels;
    uint32_t uDataByteSize;
    void* pData;
};

struct AudioBufferList
{
    uint32_t uNumberBuffers;
    AudioBuffer axBuffers[2];
};

struct AudioTimeStamp
{
    double dSampleTime;
};

typedef int32_t (*AURenderCallback)(void* pRefCon, uint32_t* puActionFlags, AudioTimeStamp const* pxTimeStamp,
                                    uint32_t uBusNumber, uint32_t uNumberFrames, AudioBufferList* pxData);

struct Graph;
struct Unit;
typedef Graph* AUGraph;
typedef Unit* AudioUnit;
typedef int32_t AUNode;

// Every call answers 0 on success and -1 for a null or wrong argument.
int32_t NewAUGraph(AUGraph* pxGraph);
int32_t DisposeAUGraph(AUGraph xGraph);
int32_t AUGraphAddNode(AUGraph xGraph, AudioComponentDescription const* pxDescription, AUNode* piNode);
int32_t AUGraphOpen(AUGraph xGraph);
int32_t AUGraphNodeInfo(AUGraph xGraph, AUNode iNode, AudioComponentDescription* pxDescription, AudioUnit* pxUnit);
int32_t AUGraphConnectNodeInput(AUGraph xGraph, AUNode iSource, uint32_t uSourceOutput, AUNode iDestination,
                                uint32_t uDestinationInput);
int32_t AUGraphInitialize(AUGraph xGraph);
int32_t AUGraphUninitialize(AUGraph xGraph);
int32_t AUGraphStart(AUGraph xGraph);
int32_t AUGraphStop(AUGraph xGraph);
int32_t AUGraphIsRunning(AUGraph xGraph, bool* pbRunning);

// Unit properties: input bus count of a mixer (at most 1024), the largest
// slice a unit renders, stream formats and sample rates per scope and element.
int32_t AudioUnitSetElementCount(AudioUnit xUnit, AudioUnitScope eScope, uint32_t uCount);
int32_t AudioUnitSetMaximumFramesPerSlice(AudioUnit xUnit, uint32_t uFrames);
int32_t AudioUnitSetStreamFormat(AudioUnit xUnit, AudioUnitScope eScope, uint32_t uElement,
                                 AudioStreamBasicDescription const* pxFormat);
int32_t AudioUnitSetSampleRate(AudioUnit xUnit, AudioUnitScope eScope, uint32_t uElement, double dRate);
int32_t AudioUnitSetRenderCallback(AudioUnit xUnit, uint32_t uBus, AURenderCallback pfnCallback, void* pRefCon);

// The clock. StandIn_RenderGraph renders uFrames frames of a running graph
// (nothing while it is stopped or its output format is not 8.24 stereo) and
// answers the frames rendered.
uint32_t StandIn_RenderGraph(AUGraph xGraph, uint32_t uFrames);
// The host's stepped clock: renders dSeconds (above 0, at most 1) of every
// running graph that no real-time clock pulls, at its output's rate (the
// fraction of a frame left over is carried to the next step), and answers
// the frames rendered in all.
uint32_t StandIn_StepRunningGraphs(double dSeconds);
void StandIn_SetRealTimeClock(bool bRealTime);
// Captured output: left and right 8.24 samples of every rendered frame.
void StandIn_SetCapture(AUGraph xGraph, bool bCapture);
void StandIn_GetCapture(AUGraph xGraph, std::vector<int32_t>& raiLeft, std::vector<int32_t>& raiRight);
void StandIn_ClearCapture(AUGraph xGraph);
// Writes the capture as a 16-bit stereo WAV file at the output's rate.
bool StandIn_WriteCaptureWav(AUGraph xGraph, char const* szPath);
// The host's choice: graphs made from now on capture, and a graph writes its
// capture to the path when it is disposed of (with a line on stdout). Null or
// empty: nothing.
void StandIn_SetCaptureWavPath(char const* szPath);
}  // namespace AT
