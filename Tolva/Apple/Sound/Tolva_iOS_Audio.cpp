/*
 * Plays sound through a Core Audio graph in which one multichannel mixer feeds the RemoteIO
 * output. A slot number ties everything together: it is the index of the engine voice, of its
 * mixer voice, of the mixer's input bus and of the handle given to callers. Loaded waves sit in a
 * map by name hash and are shared by voices, while a streaming voice gets a buffer of its own read
 * from a file. Initialise has to build the graph before voices can be heard, and Shutdown releases
 * the voices before the graph goes. A suspend count, shared by Update, voice creation and the
 * application callbacks, holds playback while the application is inactive.
 */
#include "Tolva/Apple/Sound/Tolva_iOS_Audio.h"

#include "StandIn/AudioToolbox/AT_AudioSession.h"
#include "StandIn/AudioToolbox/AT_AudioUnit.h"
#include "Tolva/Apple/Core/Tolva_Apple_OS.h"
#include "Tolva/Apple/Sound/Tolva_iOS_Audio_Loader.h"
#include "Tolva/Apple/Sound/Tolva_iOS_AudioUnitVoice.h"
#include "Tolva/Apple/Sound/Tolva_iOS_Voice.h"
#include "Tolva/Apple/Sound/Tolva_iOS_WaveBuffer.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Collections/Tolva_TrackingHandlePool.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"

#include <memory>
#include <new>
#include <unordered_map>

namespace Tolva_iOS_Audio_Local
{
namespace
{
// Null means there is no graph; setup, shutdown and the application and interruption callbacks
// test it.
AT::AUGraph g_xGraph = nullptr;
AT::AudioUnit g_xMasterMixer = nullptr;
AT::AudioUnit g_xVarispeedUnit[Tolva_iOS_Audio::kiNumVoices] = {};
// Mixer voices before engine voices: at exit the engine voices go first and
// still find their mixer voices.
Tolva_iOS_AudioUnitVoice g_axMixers[Tolva_iOS_Audio::kiNumVoices];
// Voice i plays through g_axMixers[i], which is linked to bus i of the master mixer.
Tolva_iOS_Voice g_axVoices[Tolva_iOS_Audio::kiNumVoices];
Tolva_Tracking_Handle_List g_xVoiceHandles(Tolva_iOS_Audio::kiNumVoices);
// Each slot's generation: counted when its voice is destroyed, so the
// handles of earlier voices of the slot are refused.
uint32_t g_auSlotGenerations[Tolva_iOS_Audio::kiNumVoices] = {};

// The slot of a handle whose voice is still live, else -1.
int LiveSlot(Tolva_Audio_VoiceID xHandle)
{
    uint32_t const uSlot = xHandle.GetIndex();
    // The range test must come before the generation is read from the array. A handle made for
    // slot 3 stops matching once ReleaseSlot has moved that slot's generation on, and the in-use
    // test refuses a slot that is free although the generation agrees.
    if (xHandle.IsNone() || uSlot >= uint32_t(Tolva_iOS_Audio::kiNumVoices) || g_auSlotGenerations[uSlot] != xHandle.GetGeneration()
        || !g_xVoiceHandles.IsInUse(int(uSlot)))
        return -1;
    return int(uSlot);
}

// Both steps belong together: releasing without a new generation would let an old handle reach the
// slot's next voice.
void ReleaseSlot(int iSlot)
{
    g_xVoiceHandles.ReleaseHandle(iSlot);
    g_auSlotGenerations[iSlot] = Tolva_Audio_VoiceID::NextGeneration(g_auSlotGenerations[iSlot]);
}

// A function-level static, built on the first call, so it does not depend on the order in which
// globals are initialised. The map owns the buffers, and there is no lock around its use.
std::unordered_map<unsigned int, std::unique_ptr<Tolva_iOS_WaveBuffer>>& WaveBuffers()
{
    static std::unordered_map<unsigned int, std::unique_ptr<Tolva_iOS_WaveBuffer>> ls_xBuffers = [] {
        std::unordered_map<unsigned int, std::unique_ptr<Tolva_iOS_WaveBuffer>> xMap;
        xMap.max_load_factor(1.0f);
        return xMap;
    }();
    return ls_xBuffers;
}

// Linear PCM with 32 bits a sample, so 4 bytes a frame and one frame a packet. The 4 holds for two
// channels as well, because Core Audio counts a single channel's bytes when data is
// non-interleaved; interleaved stereo would need 8.
AT::AudioStreamBasicDescription StreamFormat(uint32_t uFlags, uint32_t uChannels)
{
    AT::AudioStreamBasicDescription xFormat{};
    xFormat.dSampleRate = Tolva_iOS_Audio::kdSampleRate;
    xFormat.uFormatID = AT::kAudioFormatLinearPCM;
    xFormat.uFormatFlags = uFlags;
    xFormat.uBytesPerPacket = 4;
    xFormat.uFramesPerPacket = 1;
    xFormat.uBytesPerFrame = 4;
    xFormat.uChannelsPerFrame = uChannels;
    xFormat.uBitsPerChannel = 32;
    return xFormat;
}

bool IsApplicationActive()
{
    return Tolva_Apple_OS::s_eBackgroundState == Tolva_Apple_OS::BACKGROUND_STATE_ACTIVE ||
           Tolva_Apple_OS::s_eBackgroundState == Tolva_Apple_OS::BACKGROUND_STATE_IN_FOREGROUND;
}

bool IsGraphRunning()
{
    bool bRunning = false;
    // A failed query counts as not running.
    return g_xGraph && AT::AUGraphIsRunning(g_xGraph, &bRunning) == 0 && bRunning;
}

template <class Fn>
void ForEachVoiceInUse(Fn&& fnVisit)
{
    // Goes from the last entry to the first, with the count read once at the start: 3 in use gives
    // entries 2, 1 and 0.
    for (int i = g_xVoiceHandles.GetNumInUse(); i-- > 0;)
        fnVisit(g_xVoiceHandles.GetInUseHandle(i));
}
}  // namespace
}  // namespace Tolva_iOS_Audio_Local

void Tolva_iOS_Audio::Initialise()
{
    Tolva_Audio_System::SetSpeakerActive(Tolva_Audio_System::SPEAKER_FRONT_LEFT);
    Tolva_Audio_System::SetSpeakerActive(Tolva_Audio_System::SPEAKER_FRONT_RIGHT);
    // The listener is registered before the graph exists, which is why it tests the graph itself.
    AT::AudioSessionInitialize(nullptr, nullptr, &InterruptionListener, nullptr);
    ResetAudioSessionProperties();
    InitialiseAudioUnitAndGraphProperties();
}

// Run at start, on Reset and on the last Resume. The ambient category lets other applications'
// audio play on alongside, and the rate is only a request that the hardware may not meet. Rate and
// category are set before the session is made active.
void Tolva_iOS_Audio::ResetAudioSessionProperties()
{
    AT::AudioSessionSetPreferredHardwareSampleRate(kdSampleRate);
    AT::AudioSessionSetCategory(AT::kAudioSessionCategory_AmbientSound);
    AT::AudioSessionSetActive(true);
}

// Only the session is set up again; graph, voices and loaded waves stay.
void Tolva_iOS_Audio::Reset()
{
    ResetAudioSessionProperties();
}

// Loaded waves survive this; ClearWaves drops them.
void Tolva_iOS_Audio::Shutdown()
{
    ShutdownAudioUnitAndGraphProperties();
}

void Tolva_iOS_Audio::InitialiseAudioUnitAndGraphProperties()
{
    using namespace Tolva_iOS_Audio_Local;
    // A repeated Initialise keeps the running graph and its voices.
    if (g_xGraph)
        return;
    AT::NewAUGraph(&g_xGraph);
    AT::AudioComponentDescription const xOutputDescription{AT::kAudioUnitType_Output, AT::kAudioUnitSubType_RemoteIO,
                                                           AT::kAudioUnitManufacturer_Apple};
    AT::AudioComponentDescription const xMixerDescription{AT::kAudioUnitType_Mixer, AT::kAudioUnitSubType_MultiChannelMixer,
                                                          AT::kAudioUnitManufacturer_Apple};
    AT::AUNode iOutputNode = -1;
    AT::AUNode iMixerNode = -1;
    AT::AUGraphAddNode(g_xGraph, &xOutputDescription, &iOutputNode);
    AT::AUGraphAddNode(g_xGraph, &xMixerDescription, &iMixerNode);
    // Opening creates the units behind the nodes, so AUGraphNodeInfo can fetch them only after
    // this.
    AT::AUGraphOpen(g_xGraph);
    AT::AudioUnit xOutput = nullptr;
    AT::AUGraphNodeInfo(g_xGraph, iMixerNode, nullptr, &g_xMasterMixer);
    AT::AUGraphNodeInfo(g_xGraph, iOutputNode, nullptr, &xOutput);
    // One input bus for each voice slot. The buses must exist before their formats and callbacks
    // are set below.
    AT::AudioUnitSetElementCount(g_xMasterMixer, AT::kAudioUnitScope_Input, kiNumVoices);
    AT::AudioUnitSetMaximumFramesPerSlice(g_xMasterMixer, kuMaxFramesPerSlice);
    for (AT::AudioUnit& rxUnit : g_xVarispeedUnit)
        rxUnit = nullptr;
    // The mixer's stereo output enters the output unit on element 0 of its input scope, so the
    // format is set there.
    AT::AudioStreamBasicDescription const xOutputFormat = StreamFormat(AT::kAudioFormatFlags_Fixed824, 2);
    AT::AudioUnitSetStreamFormat(xOutput, AT::kAudioUnitScope_Input, 0, &xOutputFormat);
    AT::AudioUnitSetSampleRate(g_xMasterMixer, AT::kAudioUnitScope_Output, 0, kdSampleRate);
    // Each voice delivers mono float samples, and the mixer turns them into its output format.
    AT::AudioStreamBasicDescription const xBusFormat = StreamFormat(AT::kAudioFormatFlags_FloatMono, 1);
    for (uint32_t uBus = 0; uBus < uint32_t(kiNumVoices); ++uBus)
        AT::AudioUnitSetStreamFormat(g_xMasterMixer, AT::kAudioUnitScope_Input, uBus, &xBusFormat);
    AT::AUGraphConnectNodeInput(g_xGraph, iMixerNode, 0, iOutputNode, 0);
    // Buses are linked and given their callbacks before the graph starts, so the first render
    // already finds a source on each bus.
    for (uint32_t uBus = 0; uBus < uint32_t(kiNumVoices); ++uBus)
    {
        g_axMixers[uBus].Link(g_xMasterMixer, uBus);
        g_axMixers[uBus].AttachCallback();
    }
    AT::AUGraphInitialize(g_xGraph);
    AT::AUGraphStart(g_xGraph);
}

void Tolva_iOS_Audio::ShutdownAudioUnitAndGraphProperties()
{
    using namespace Tolva_iOS_Audio_Local;
    if (!g_xGraph)
        return;
    // Stopped first, so that rendering ends before the voices it draws on are destroyed.
    AT::AUGraphStop(g_xGraph);
    AT::AUGraphUninitialize(g_xGraph);
    // The voices keep their handles; they no longer render and lose their mixer.
    ForEachVoiceInUse([](int iHandle) { g_axVoices[iHandle].Destroy(); });
    // Takes entry 0 until the list is empty, because each release shortens it. Going through
    // ReleaseSlot makes handles still held by callers invalid.
    while (g_xVoiceHandles.GetNumInUse() > 0)
        ReleaseSlot(g_xVoiceHandles.GetInUseHandle(0));
    // Unlinked before the graph is disposed of, so no mixer voice is left pointing at a dead unit.
    // The bus number is kept.
    for (Tolva_iOS_AudioUnitVoice& rxVoice : g_axMixers)
        rxVoice.Link(nullptr, rxVoice.GetBus());
    AT::DisposeAUGraph(g_xGraph);
    g_xGraph = nullptr;
    g_xMasterMixer = nullptr;
}

// While suspended, voices are not updated and the poll countdown stands still.
void Tolva_iOS_Audio::Update()
{
    if (s_uSuspended > 0)
        return;
    UpdateVoices();
    // Counts down to a query: a counter at 1 drops to 0, is reloaded and the session is asked, so
    // one query comes every kuOtherAudioPollFrames updates.
    if (--s_uUpdateIsOtherAudioPlayingInFrames == 0)
    {
        s_uUpdateIsOtherAudioPlayingInFrames = kuOtherAudioPollFrames;
        (void)IsUserMusicPlaying();
    }
}

void Tolva_iOS_Audio::UpdateVoices()
{
    Tolva_iOS_Audio_Local::ForEachVoiceInUse([](int iHandle) { Tolva_iOS_Audio_Local::g_axVoices[iHandle].Update(false); });
}

// A failed query reads as no other audio.
bool Tolva_iOS_Audio::IsUserMusicPlaying()
{
    uint32_t uPlaying = 0;
    return AT::AudioSessionGetOtherAudioIsPlaying(&uPlaying) == 0 && uPlaying != 0;
}

// Suspensions nest: only the first one touches the voices, and two calls need two calls of Resume.
// Voices that are not playing are left alone.
void Tolva_iOS_Audio::Suspend()
{
    using namespace Tolva_iOS_Audio_Local;
    if (s_uSuspended == 0)
        ForEachVoiceInUse([](int iHandle) {
            if (g_axMixers[iHandle].GetState() == Tolva_iOS_AudioUnitVoice::STATE_PLAYING)
                g_axMixers[iHandle].OnApplicationWillResignActive();
        });
    ++s_uSuspended;
}

void Tolva_iOS_Audio::Resume()
{
    using namespace Tolva_iOS_Audio_Local;
    // An unmatched Resume is ignored; otherwise the unsigned count would wrap round and hold
    // playback suspended.
    if (s_uSuspended == 0)
        return;
    if (--s_uSuspended > 0)
        return;
    // The session is made active again before the voices go on.
    ResetAudioSessionProperties();
    ForEachVoiceInUse([](int iHandle) { g_axMixers[iHandle].OnApplicationDidBecomeActive(); });
}

// Without a graph no suspension is counted; OnApplicationDidBecomeActive has the same test, so the
// count stays in step.
void Tolva_iOS_Audio::OnApplicationWillResignActive()
{
    if (Tolva_iOS_Audio_Local::g_xGraph)
        Suspend();
}

void Tolva_iOS_Audio::OnApplicationDidBecomeActive()
{
    if (!Tolva_iOS_Audio_Local::g_xGraph)
        return;
    // An interruption may have stopped the graph and ended while the application was inactive, in
    // which case the listener did not restart it. The graph runs again before the voices resume.
    if (!Tolva_iOS_Audio_Local::IsGraphRunning())
        AT::AUGraphStart(Tolva_iOS_Audio_Local::g_xGraph);
    Resume();
}

// Stops the graph when an interruption begins. At its end the graph restarts only if the
// application is active; if not, OnApplicationDidBecomeActive does it later.
void Tolva_iOS_Audio::InterruptionListener(void*, uint32_t uState)
{
    if (uState == AT::kAudioSessionBeginInterruption)
    {
        if (Tolva_iOS_Audio_Local::g_xGraph)
            AT::AUGraphStop(Tolva_iOS_Audio_Local::g_xGraph);
    }
    else if (uState == AT::kAudioSessionEndInterruption && Tolva_iOS_Audio_Local::IsApplicationActive())
        RestartAUGraphAfterInterruption();
}

void Tolva_iOS_Audio::RestartAUGraphAfterInterruption()
{
    if (Tolva_iOS_Audio_Local::g_xGraph)
        AT::AUGraphStart(Tolva_iOS_Audio_Local::g_xGraph);
}

// Stores a wave under the hash of its name. The first wave of a name stays, a later one is passed
// over, and the result is true even when nothing was stored.
bool Tolva_iOS_Audio::LoadWave(Tolva_Chunk_Stream& rxStream, unsigned int uSize, unsigned int, unsigned int uFlags,
                               char const* szName)
{
    auto& rxBuffers = Tolva_iOS_Audio_Local::WaveBuffers();
    unsigned int const uHash = Tolva_GetHashID(szName ? szName : "");
    if (rxBuffers.count(uHash))
    {
        // The wave's bytes must still be consumed, or the stream would stand in the middle of this
        // wave for whatever is read next.
        rxStream.Skip(uSize);
        return true;
    }
    std::unique_ptr<Tolva_iOS_WaveBuffer> pxBuffer(new (std::nothrow) Tolva_iOS_WaveBuffer);
    if (!pxBuffer)
    {
        rxStream.Skip(uSize);
        return true;
    }
    pxBuffer->ReadFromChunkStream(rxStream, uSize, uFlags, szName);
    rxBuffers.emplace(uHash, std::move(pxBuffer));
    return true;
}

// The map keeps ownership. The pointer survives further loads, since the buffer itself does not
// move when the map grows, but not ClearWaves.
Tolva_iOS_WaveBuffer const* Tolva_iOS_Audio::FindWave(unsigned int uWaveHash)
{
    auto const& rxBuffers = Tolva_iOS_Audio_Local::WaveBuffers();
    auto const xIt = rxBuffers.find(uWaveHash);
    return xIt == rxBuffers.end() ? nullptr : xIt->second.get();
}

void Tolva_iOS_Audio::ClearWaves()
{
    Tolva_iOS_Audio_Local::WaveBuffers().clear();
}

Tolva_Audio_VoiceID Tolva_iOS_Audio::CreateVoiceInternal(Tolva_iOS_WaveBuffer const* pxBuffer)
{
    using namespace Tolva_iOS_Audio_Local;
    int const iHandle = g_xVoiceHandles.AcquireHandle();
    // All slots are taken; no playing voice is displaced to make room.
    if (iHandle < 0)
        return Tolva_Audio_VoiceID();
    Tolva_iOS_Voice* const pxVoice = &g_axVoices[iHandle];
    // The slot's voice is destroyed and built anew in place, so nothing from its previous use
    // carries over while its address stays the same.
    pxVoice->~Tolva_iOS_Voice();
    new (pxVoice) Tolva_iOS_Voice();
    pxVoice->Create(pxBuffer, &g_axMixers[iHandle]);
    // A voice made during a suspension must not sound yet; it is marked suspended and waits for
    // Resume.
    if (s_uSuspended > 0 && g_axMixers[iHandle].GetState() == Tolva_iOS_AudioUnitVoice::STATE_PLAYING)
        g_axMixers[iHandle].SetState(Tolva_iOS_AudioUnitVoice::STATE_SUSPENDED);
    return Tolva_Audio_VoiceID::Make(uint32_t(iHandle), g_auSlotGenerations[iHandle]);
}

Tolva_Audio_VoiceID Tolva_iOS_Audio::CreateVoice(unsigned int uWaveHash)
{
    Tolva_iOS_WaveBuffer const* const pxBuffer = FindWave(uWaveHash);
    return pxBuffer ? CreateVoiceInternal(pxBuffer) : Tolva_Audio_VoiceID();
}

// Opens the stream's file, reads it through the loader's callbacks into a new buffer and gives
// that buffer to a voice. The file, offset and size reach the callbacks through the loader's
// static fields, so two calls must not overlap.
Tolva_Audio_VoiceID Tolva_iOS_Audio::CreateStreamingVoice(unsigned int uStreamHash, float fStartTime)
{
    Tolva_Audio_StreamInfo const* const pxInfo = Tolva_Audio_System::GetStreamInfo(uStreamHash);
    if (!pxInfo)
        return Tolva_Audio_VoiceID();
    int const iFile = Tolva_FileAccess::OpenRaw(pxInfo->m_xFileName.c_str(), false);
    if (iFile == -1)
        return Tolva_Audio_VoiceID();
    Tolva_iOS_Audio_Loader::s_iTempFileHandle = iFile;
    Tolva_iOS_Audio_Loader::s_uTempSeekOffset = pxInfo->m_uOffset;
    uint32_t const uFileSize = Tolva_FileAccess::Platform_GetFileSize(iFile);
    // The bytes from the offset to the end: a file of 1000 with offset 400 gives 600. An offset of
    // 1200 gives 0 instead of an unsigned wrap.
    Tolva_iOS_Audio_Loader::s_uTempFileSize = uFileSize > pxInfo->m_uOffset ? uFileSize - pxInfo->m_uOffset : 0;
    Tolva_iOS_WaveBuffer* const pxBuffer = new (std::nothrow) Tolva_iOS_WaveBuffer;
    if (pxBuffer)
        pxBuffer->ReadWithCallbacks(nullptr, &Tolva_iOS_Audio_Loader::ReadFromFile, &Tolva_iOS_Audio_Loader::GetTempFileSize,
                                    pxInfo->m_xFileName.c_str(), pxInfo->m_bLooping);
    // Reached with or without a buffer, so the file is closed and the loader's handle reset on
    // both paths.
    Tolva_FileAccess::Close(iFile);
    Tolva_iOS_Audio_Loader::s_iTempFileHandle = -1;
    if (!pxBuffer)
        return Tolva_Audio_VoiceID();
    Tolva_Audio_VoiceID const xHandle = CreateVoiceInternal(pxBuffer);
    if (xHandle.IsNone())
    {
        // No voice took the buffer, so it is freed here; the shared map does not know it.
        delete pxBuffer;
        return xHandle;
    }
    // From here on the buffer is the voice's, and this function no longer frees it.
    Tolva_iOS_Audio_Local::g_axVoices[xHandle.GetIndex()].SetStreamingVoicebuffer(pxBuffer);
    if (fStartTime > 0.0f)
        Tolva_iOS_Audio_Local::g_axMixers[xHandle.GetIndex()].SetOffset(fStartTime);
    return xHandle;
}

// A none or outdated handle is ignored, so destroying the same voice twice does no harm.
void Tolva_iOS_Audio::DestroyVoice(Tolva_Audio_VoiceID xHandle)
{
    using namespace Tolva_iOS_Audio_Local;
    int const iSlot = LiveSlot(xHandle);
    if (iSlot < 0)
        return;
    g_axVoices[iSlot].Destroy();
    ReleaseSlot(iSlot);
}

// The pointer leads into a fixed array whose slots are reused. Keep the handle and ask again,
// since an old pointer may later show a different voice.
Tolva_iOS_Voice* Tolva_iOS_Audio::GetVoice(Tolva_Audio_VoiceID xHandle)
{
    int const iSlot = Tolva_iOS_Audio_Local::LiveSlot(xHandle);
    return iSlot < 0 ? nullptr : &Tolva_iOS_Audio_Local::g_axVoices[iSlot];
}

int Tolva_iOS_Audio::CountFreeVoices()
{
    return kiNumVoices - Tolva_iOS_Audio_Local::g_xVoiceHandles.GetNumInUse();
}

// Null outside the range of buses; it does not tell whether the bus has a voice in use.
Tolva_iOS_AudioUnitVoice* Tolva_iOS_Audio::GetMixerVoice(int iBus)
{
    return iBus >= 0 && iBus < kiNumVoices ? &Tolva_iOS_Audio_Local::g_axMixers[iBus] : nullptr;
}

// Null before Initialise and after Shutdown.
AT::Graph* Tolva_iOS_Audio::GetGraph()
{
    return Tolva_iOS_Audio_Local::g_xGraph;
}
