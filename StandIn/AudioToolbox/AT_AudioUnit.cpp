/*
 * Models an audio graph in which a mixer feeds an output unit. Rendering calls the callbacks of
 * the mixer's buses, sums their mono floats and, while capture is on, stores the mix as 8.24 fixed
 * point. A graph must be opened, then initialised, then started, and it yields frames only once
 * mixer and output are connected and the output's input format is fixed-point stereo. Frames are
 * drawn either by a clock thread begun at start or by explicit render and step calls, which leave
 * a graph with such a thread alone.
 */
#include "StandIn/AudioToolbox/AT_AudioUnit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace AT
{
struct Unit
{
    AudioComponentDescription xDescription{};
    // The most frames one callback is asked for; longer renders are split.
    uint32_t uMaxFrames = 1156;
    uint32_t uElementCount = 0;
    AudioStreamBasicDescription xOutputFormat{};   // output scope, element 0
    AudioStreamBasicDescription xInputFormat{};    // input scope, element 0 (the output unit's)
    struct Bus
    {
        AudioStreamBasicDescription xFormat{};
        AURenderCallback pfnCallback = nullptr;
        void* pRefCon = nullptr;
    };
    std::vector<Bus> axBuses;
};

struct Graph
{
    // Node numbers index this vector. The units sit behind pointers, so an AudioUnit already
    // handed out stays valid when more nodes are added.
    std::vector<std::unique_ptr<Unit>> axNodes;
    bool bOpen = false;
    bool bInitialised = false;
    std::atomic<bool> bRunning{false};
    AUNode iOutput = -1;
    AUNode iMixer = -1;
    bool bConnected = false;
    // Frames rendered so far, passed to callbacks as the timestamp. Stopping and restarting does
    // not reset it.
    double dSampleTime = 0.0;
    // The stepped clock's fraction of a frame not yet rendered.
    double dStepCarry = 0.0;

    std::vector<float> afBus;
    std::vector<float> afMix;

    // Guards the capture buffers, which the clock thread may be extending while another thread
    // copies or clears them.
    std::mutex xCaptureLock;
    bool bCapture = false;
    std::vector<int32_t> aiLeft;
    std::vector<int32_t> aiRight;

    std::thread xClock;
    std::atomic<bool> bStopClock{false};
};

namespace AT_AudioUnit_Local
{
namespace
{
// Read when a graph starts, so a change leaves running graphs as they are.
std::atomic<bool> s_bRealTime{false};

// Every graph made and not yet disposed, for the host's stepped clock.
std::vector<Graph*>& LiveGraphs()
{
    // The list has no lock, so making, disposing and stepping graphs must not overlap.
    static std::vector<Graph*> ls_apxGraphs;
    return ls_apxGraphs;
}

std::string& CaptureWavPath()
{
    static std::string ls_szPath;
    return ls_szPath;
}

Unit* NodeUnit(AUGraph xGraph, AUNode iNode)
{
    // The negative check also covers a graph without a mixer or output, whose index is still -1.
    if (!xGraph || iNode < 0 || size_t(iNode) >= xGraph->axNodes.size())
        return nullptr;
    return xGraph->axNodes[size_t(iNode)].get();
}

bool IsFloatMono(AudioStreamBasicDescription const& rxFormat)
{
    return rxFormat.uFormatID == kAudioFormatLinearPCM && rxFormat.uFormatFlags == kAudioFormatFlags_FloatMono &&
           rxFormat.uChannelsPerFrame == 1 && rxFormat.uBitsPerChannel == 32 && rxFormat.uBytesPerFrame == 4;
}

bool IsFixedStereo(AudioStreamBasicDescription const& rxFormat)
{
    return rxFormat.uFormatID == kAudioFormatLinearPCM && rxFormat.uFormatFlags == kAudioFormatFlags_Fixed824 &&
           rxFormat.uChannelsPerFrame == 2 && rxFormat.uBitsPerChannel == 32 && rxFormat.uBytesPerFrame == 4;
}

int32_t ToFixed824(float fValue)
{
    // 8.24 holds -128 up to just under 128, and the clamp keeps the product inside int32_t. A
    // sample of 1.0 becomes 16777216.
    float const fClamped = std::clamp(fValue, -128.0f, 127.99999f);
    return int32_t(fClamped * 16777216.0f);
}

// One slice of at most the mixer's maximum frames.
void RenderSlice(Graph& rxGraph, Unit& rxMixer, uint32_t uFrames)
{
    std::fill(rxGraph.afMix.begin(), rxGraph.afMix.begin() + uFrames, 0.0f);
    AudioTimeStamp const xTime{rxGraph.dSampleTime};
    for (uint32_t uBus = 0; uBus < rxMixer.axBuses.size(); ++uBus)
    {
        Unit::Bus const& rxBus = rxMixer.axBuses[uBus];
        if (!rxBus.pfnCallback || !IsFloatMono(rxBus.xFormat))
            continue;
        AudioBufferList xList{};
        xList.uNumberBuffers = 1;
        // Mixing reads afBus itself, so the callback must write into this buffer and not swap the
        // pointer. It may still hold the previous bus's samples: a callback that fills less must
        // lower uDataByteSize or set the silence flag.
        xList.axBuffers[0] = {1, uFrames * 4, rxGraph.afBus.data()};
        uint32_t uFlags = 0;
        if (rxBus.pfnCallback(rxBus.pRefCon, &uFlags, &xTime, uBus, uFrames, &xList) != 0)
            continue;
        if (uFlags & kAudioUnitRenderAction_OutputIsSilence)
            continue;
        // Capped at the request in case the callback reports more bytes than it was offered.
        uint32_t const uDelivered = std::min(uFrames, xList.axBuffers[0].uDataByteSize / 4);
        // A plain sum without scaling: two buses at 0.75 give 1.5, which capture keeps and the WAV
        // writer later clips.
        for (uint32_t i = 0; i < uDelivered; ++i)
            rxGraph.afMix[i] += rxGraph.afBus[i];
    }
    // Advanced after the bus loop so the buses of one slice share a timestamp, and before the
    // capture check so time moves on without capture.
    rxGraph.dSampleTime += uFrames;
    std::lock_guard<std::mutex> xGuard(rxGraph.xCaptureLock);
    if (!rxGraph.bCapture)
        return;
    for (uint32_t i = 0; i < uFrames; ++i)
    {
        int32_t const iValue = ToFixed824(rxGraph.afMix[i]);
        rxGraph.aiLeft.push_back(iValue);
        rxGraph.aiRight.push_back(iValue);
    }
}

uint32_t Render(Graph& rxGraph, uint32_t uFrames)
{
    Unit* const pxOutput = NodeUnit(&rxGraph, rxGraph.iOutput);
    Unit* const pxMixer = NodeUnit(&rxGraph, rxGraph.iMixer);
    if (!rxGraph.bRunning || !rxGraph.bConnected || !pxOutput || !pxMixer || !IsFixedStereo(pxOutput->xInputFormat))
        return 0;
    // A slice of zero would keep the loop below from ever advancing.
    uint32_t const uSlice = std::max(1u, pxMixer->uMaxFrames);
    // The buffers only grow, so a maximum raised between renders is picked up here.
    if (rxGraph.afBus.size() < uSlice)
    {
        rxGraph.afBus.resize(uSlice);
        rxGraph.afMix.resize(uSlice);
    }
    for (uint32_t uDone = 0; uDone < uFrames;)
    {
        // With a maximum of 1156, a request for 3000 frames runs as 1156, 1156 and 688.
        uint32_t const uCount = std::min(uSlice, uFrames - uDone);
        RenderSlice(rxGraph, *pxMixer, uCount);
        uDone += uCount;
    }
    return uFrames;
}

void RunClock(Graph* pxGraph)
{
    constexpr uint32_t kuSlice = 512;
    Unit* const pxOutput = NodeUnit(pxGraph, pxGraph->iOutput);
    // Taken once when the thread starts; a later format change does not alter the pace.
    double const dRate = pxOutput && pxOutput->xInputFormat.dSampleRate > 0 ? pxOutput->xInputFormat.dSampleRate : 44100.0;
    auto const xStep = std::chrono::duration<double>(kuSlice / dRate);
    auto xNext = std::chrono::steady_clock::now();
    while (!pxGraph->bStopClock)
    {
        Render(*pxGraph, kuSlice);
        // Counted from the last deadline, not from now, so delays do not add up; a late thread
        // renders at once until it has caught up.
        xNext += std::chrono::duration_cast<std::chrono::steady_clock::duration>(xStep);
        std::this_thread::sleep_until(xNext);
    }
}
}  // namespace
}  // namespace AT_AudioUnit_Local

int32_t NewAUGraph(AUGraph* pxGraph)
{
    if (!pxGraph)
        return -1;
    *pxGraph = new Graph;
    (*pxGraph)->bCapture = !AT_AudioUnit_Local::CaptureWavPath().empty();
    AT_AudioUnit_Local::LiveGraphs().push_back(*pxGraph);
    return 0;
}

int32_t DisposeAUGraph(AUGraph xGraph)
{
    if (!xGraph)
        return -1;
    // Joins the clock thread first, as it uses the graph that is written out and deleted below.
    AUGraphStop(xGraph);
    std::string const& rszPath = AT_AudioUnit_Local::CaptureWavPath();
    if (!rszPath.empty() && xGraph->bCapture && StandIn_WriteCaptureWav(xGraph, rszPath.c_str()))
        std::printf("host: wrote %zu frames of sound to %s\n", xGraph->aiLeft.size(), rszPath.c_str());
    std::erase(AT_AudioUnit_Local::LiveGraphs(), xGraph);
    delete xGraph;
    return 0;
}

int32_t AUGraphAddNode(AUGraph xGraph, AudioComponentDescription const* pxDescription, AUNode* piNode)
{
    if (!xGraph || !pxDescription || !piNode)
        return -1;
    bool const bOutput = pxDescription->uType == kAudioUnitType_Output && pxDescription->uSubType == kAudioUnitSubType_RemoteIO;
    bool const bMixer =
        pxDescription->uType == kAudioUnitType_Mixer && pxDescription->uSubType == kAudioUnitSubType_MultiChannelMixer;
    if ((!bOutput && !bMixer) || pxDescription->uManufacturer != kAudioUnitManufacturer_Apple)
        return -1;
    auto pxUnit = std::make_unique<Unit>();
    pxUnit->xDescription = *pxDescription;
    *piNode = AUNode(xGraph->axNodes.size());
    (bOutput ? xGraph->iOutput : xGraph->iMixer) = *piNode;
    // The node number was taken from the size before this push, so it indexes the new unit.
    xGraph->axNodes.push_back(std::move(pxUnit));
    return 0;
}

int32_t AUGraphOpen(AUGraph xGraph)
{
    if (!xGraph)
        return -1;
    xGraph->bOpen = true;
    return 0;
}

int32_t AUGraphNodeInfo(AUGraph xGraph, AUNode iNode, AudioComponentDescription* pxDescription, AudioUnit* pxUnit)
{
    Unit* const pxFound = AT_AudioUnit_Local::NodeUnit(xGraph, iNode);
    if (!pxFound || !xGraph->bOpen)
        return -1;
    if (pxDescription)
        *pxDescription = pxFound->xDescription;
    // The graph keeps ownership; the pointer dies with DisposeAUGraph.
    if (pxUnit)
        *pxUnit = pxFound;
    return 0;
}

int32_t AUGraphConnectNodeInput(AUGraph xGraph, AUNode iSource, uint32_t uSourceOutput, AUNode iDestination,
                                uint32_t uDestinationInput)
{
    if (!xGraph || iSource != xGraph->iMixer || iDestination != xGraph->iOutput || uSourceOutput != 0 ||
        uDestinationInput != 0)
        return -1;
    xGraph->bConnected = true;
    return 0;
}

int32_t AUGraphInitialize(AUGraph xGraph)
{
    if (!xGraph || !xGraph->bOpen)
        return -1;
    xGraph->bInitialised = true;
    return 0;
}

int32_t AUGraphUninitialize(AUGraph xGraph)
{
    if (!xGraph)
        return -1;
    AUGraphStop(xGraph);
    xGraph->bInitialised = false;
    return 0;
}

int32_t AUGraphStart(AUGraph xGraph)
{
    if (!xGraph || !xGraph->bInitialised)
        return -1;
    // A repeated start does nothing. Without this, a new thread would be assigned over a joinable
    // one, which terminates the process.
    if (xGraph->bRunning.exchange(true))
        return 0;
    if (AT_AudioUnit_Local::s_bRealTime)
    {
        // An earlier stop leaves the flag set, so it is cleared before the thread can test it.
        xGraph->bStopClock = false;
        xGraph->xClock = std::thread(&AT_AudioUnit_Local::RunClock, xGraph);
    }
    return 0;
}

int32_t AUGraphStop(AUGraph xGraph)
{
    if (!xGraph)
        return -1;
    // The flag goes first so the join can end, at the latest after the current slice and sleep. A
    // render callback on the clock thread must not call this, since a thread cannot join itself.
    xGraph->bStopClock = true;
    if (xGraph->xClock.joinable())
        xGraph->xClock.join();
    xGraph->bRunning = false;
    return 0;
}

int32_t AUGraphIsRunning(AUGraph xGraph, bool* pbRunning)
{
    if (!xGraph || !pbRunning)
        return -1;
    *pbRunning = xGraph->bRunning;
    return 0;
}

int32_t AudioUnitSetElementCount(AudioUnit xUnit, AudioUnitScope eScope, uint32_t uCount)
{
    if (!xUnit || eScope != kAudioUnitScope_Input || xUnit->xDescription.uType != kAudioUnitType_Mixer || uCount > 1024)
        return -1;
    xUnit->uElementCount = uCount;
    // Existing buses keep their format and callback, while shrinking drops those at the end.
    // Rendering holds references into this vector, so resize only while none is under way.
    xUnit->axBuses.resize(uCount);
    return 0;
}

int32_t AudioUnitSetMaximumFramesPerSlice(AudioUnit xUnit, uint32_t uFrames)
{
    if (!xUnit || uFrames == 0 || uFrames > 65536)
        return -1;
    xUnit->uMaxFrames = uFrames;
    return 0;
}

int32_t AudioUnitSetStreamFormat(AudioUnit xUnit, AudioUnitScope eScope, uint32_t uElement,
                                 AudioStreamBasicDescription const* pxFormat)
{
    if (!xUnit || !pxFormat)
        return -1;
    bool const bMixer = xUnit->xDescription.uType == kAudioUnitType_Mixer;
    if (eScope == kAudioUnitScope_Input && bMixer)
    {
        // Mixer inputs have one format per bus, so the element count has to be set first.
        if (uElement >= xUnit->axBuses.size())
            return -1;
        xUnit->axBuses[uElement].xFormat = *pxFormat;
        return 0;
    }
    if (uElement != 0)
        return -1;
    (eScope == kAudioUnitScope_Input ? xUnit->xInputFormat : xUnit->xOutputFormat) = *pxFormat;
    return 0;
}

int32_t AudioUnitSetSampleRate(AudioUnit xUnit, AudioUnitScope eScope, uint32_t uElement, double dRate)
{
    if (!xUnit || uElement != 0 || eScope != kAudioUnitScope_Output)
        return -1;
    xUnit->xOutputFormat.dSampleRate = dRate;
    return 0;
}

int32_t AudioUnitSetRenderCallback(AudioUnit xUnit, uint32_t uBus, AURenderCallback pfnCallback, void* pRefCon)
{
    // An output unit has no buses, so it is refused here as well.
    if (!xUnit || uBus >= xUnit->axBuses.size())
        return -1;
    xUnit->axBuses[uBus].pfnCallback = pfnCallback;
    xUnit->axBuses[uBus].pRefCon = pRefCon;
    return 0;
}

uint32_t StandIn_RenderGraph(AUGraph xGraph, uint32_t uFrames)
{
    // A second renderer would share the scratch buffers and sample time with the clock thread.
    if (!xGraph || xGraph->xClock.joinable())
        return 0;
    return AT_AudioUnit_Local::Render(*xGraph, uFrames);
}

uint32_t StandIn_StepRunningGraphs(double dSeconds)
{
    uint32_t uRendered = 0;
    // Written as a negation so that NaN is refused too.
    if (!(dSeconds > 0.0) || dSeconds > 1.0)
        return 0;
    for (Graph* pxGraph : AT_AudioUnit_Local::LiveGraphs())
    {
        if (!pxGraph->bRunning || pxGraph->xClock.joinable())
            continue;
        Unit* const pxOutput = AT_AudioUnit_Local::NodeUnit(pxGraph, pxGraph->iOutput);
        double const dRate = pxOutput && pxOutput->xInputFormat.dSampleRate > 0 ? pxOutput->xInputFormat.dSampleRate : 44100.0;
        // Whole frames, the fraction carried to the next step.
        pxGraph->dStepCarry += dSeconds * dRate;
        // At 44100 Hz a step of 0.125 s is 5512.5 frames: the first step renders 5512 and carries
        // 0.5, the second renders 5513.
        uint32_t const uFrames = static_cast<uint32_t>(pxGraph->dStepCarry);
        pxGraph->dStepCarry -= uFrames;
        uRendered += uFrames ? AT_AudioUnit_Local::Render(*pxGraph, uFrames) : 0u;
    }
    return uRendered;
}

void StandIn_SetRealTimeClock(bool bRealTime)
{
    AT_AudioUnit_Local::s_bRealTime = bRealTime;
}

void StandIn_SetCaptureWavPath(char const* szPath)
{
    // Capture is switched on when a graph is made, so a new path does not start it on existing
    // graphs. The path is read again at disposal, and an empty one writes no file.
    AT_AudioUnit_Local::CaptureWavPath() = szPath ? szPath : "";
}

void StandIn_SetCapture(AUGraph xGraph, bool bCapture)
{
    if (!xGraph)
        return;
    std::lock_guard<std::mutex> xGuard(xGraph->xCaptureLock);
    xGraph->bCapture = bCapture;
}

void StandIn_GetCapture(AUGraph xGraph, std::vector<int32_t>& raiLeft, std::vector<int32_t>& raiRight)
{
    raiLeft.clear();
    raiRight.clear();
    if (!xGraph)
        return;
    // Copied under the lock so both channels have the same length even while the clock runs.
    std::lock_guard<std::mutex> xGuard(xGraph->xCaptureLock);
    raiLeft = xGraph->aiLeft;
    raiRight = xGraph->aiRight;
}

void StandIn_ClearCapture(AUGraph xGraph)
{
    if (!xGraph)
        return;
    std::lock_guard<std::mutex> xGuard(xGraph->xCaptureLock);
    xGraph->aiLeft.clear();
    xGraph->aiRight.clear();
}

bool StandIn_WriteCaptureWav(AUGraph xGraph, char const* szPath)
{
    if (!xGraph || !szPath)
        return false;
    std::vector<int32_t> aiLeft, aiRight;
    StandIn_GetCapture(xGraph, aiLeft, aiRight);
    Unit* const pxOutput = AT_AudioUnit_Local::NodeUnit(xGraph, xGraph->iOutput);
    uint32_t const uRate = pxOutput ? uint32_t(pxOutput->xInputFormat.dSampleRate) : 0;
    uint32_t const uDataBytes = uint32_t(aiLeft.size() * 4);
    std::vector<unsigned char> aucFile;
    // Emits bytes low first, as WAV requires, whatever the host's byte order.
    auto const Put32 = [&aucFile](uint32_t uValue) {
        for (int i = 0; i < 4; ++i)
            aucFile.push_back((unsigned char)(uValue >> (8 * i)));
    };
    auto const Put16 = [&aucFile](uint32_t uValue) {
        aucFile.push_back((unsigned char)uValue);
        aucFile.push_back((unsigned char)(uValue >> 8));
    };
    aucFile.insert(aucFile.end(), {'R', 'I', 'F', 'F'});
    // RIFF counts what follows its first 8 bytes: ten frames are 40 data bytes, so 76.
    Put32(36 + uDataBytes);
    aucFile.insert(aucFile.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    Put32(16);
    // Format 1 is plain PCM, followed by two channels, the rate, bytes per second, 4 bytes per
    // frame and 16 bits per sample.
    Put16(1);
    Put16(2);
    Put32(uRate);
    Put32(uRate * 4);
    Put16(4);
    Put16(16);
    aucFile.insert(aucFile.end(), {'d', 'a', 't', 'a'});
    Put32(uDataBytes);
    for (size_t i = 0; i < aiLeft.size(); ++i)
    {
        // Shifting by 9 turns 8.24 into 16 bits: 0.5 gives 16384, while 1.0 gives 32768 and is
        // clipped to 32767.
        Put16(uint32_t(uint16_t(int16_t(std::clamp(aiLeft[i] >> 9, -32768, 32767)))));
        Put16(uint32_t(uint16_t(int16_t(std::clamp(aiRight[i] >> 9, -32768, 32767)))));
    }
    FILE* pxFile = std::fopen(szPath, "wb");
    if (!pxFile)
        return false;
    bool const bOk = std::fwrite(aucFile.data(), 1, aucFile.size(), pxFile) == aucFile.size();
    // fclose stands first so the file is closed even after a short write, and a failed final flush
    // counts as an error.
    return std::fclose(pxFile) == 0 && bOk;
}
}  // namespace AT
