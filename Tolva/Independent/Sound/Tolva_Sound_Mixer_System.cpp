/*
 * Keeps a short priority queue of presets and applies them to the mixer's channels and the master
 * DSP. Queueing or removing a preset edits the queue, finds the new top, and touches channels only
 * if the top hash changed; Update drops expired entries and then runs the mixer. Channels and
 * presets are owned by vectors, while hash tables hold plain pointers to them for lookup, so both
 * must be filled and emptied together. The sound queries at the end walk from a channel through
 * its outputs.
 */
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_CommandLine.h"
#include "Tolva/Independent/Core/Tolva_RecordReader.h"
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole_Restrictions.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network_MessageTable.h"
#include "Tolva/Independent/Sound/Tolva_Audio_System.h"

#include <new>
#include <unordered_map>

Tolva_Sound_Mixer* Tolva_Sound_Mixer_System::s_pxInstance = nullptr;
// Filled from entry 0 upwards without gaps; a hash of 0 marks an empty entry.
Tolva_Sound_Mixer_System::QueueEntry Tolva_Sound_Mixer_System::s_axPresetList[kuNumQueueEntries];
// Null until the first Reset, which is why readers test it.
Tolva_Sound_Mixer_System::QueueEntry* Tolva_Sound_Mixer_System::s_pxTopPreset = nullptr;
// Neither Reset nor Shutdown touches this flag, so a mute outlives both.
bool Tolva_Sound_Mixer_System::s_bMuteMaster = false;
Tolva_DSP_Params_Compressor::Params Tolva_Sound_Mixer_System::s_xCompressorParams;
Tolva_DSP_Params_Limiter::Params Tolva_Sound_Mixer_System::s_xLimiterParams;
unsigned int Tolva_Sound_Mixer_System::s_uDefaultCutsceneChannel = 0;
unsigned int Tolva_Sound_Mixer_System::s_uDefaultMusicChannel = 0;
unsigned int Tolva_Sound_Mixer_System::s_uDefaultStreamingSoundChannel = 0;
unsigned int Tolva_Sound_Mixer_System::s_uDefaultFMVChannel = 0;

namespace Tolva_Sound_Mixer_System_Local
{
namespace
{
// The tables are function-local statics, built at the first call, so they can be used whatever
// order other statics are set up in. Channels and presets are held here by pointer only.
std::unordered_map<unsigned int, Tolva_Sound_Mixer_Channel*>& Channels()
{
    static std::unordered_map<unsigned int, Tolva_Sound_Mixer_Channel*> ls_xChannels;
    return ls_xChannels;
}
std::unordered_map<unsigned int, Tolva_Sound_Mixer_Preset*>& PresetTable()
{
    static std::unordered_map<unsigned int, Tolva_Sound_Mixer_Preset*> ls_xPresets;
    return ls_xPresets;
}
std::unordered_map<unsigned int, Tolva_DSP_Params_Biquad::Params>& MasterEQ()
{
    static std::unordered_map<unsigned int, Tolva_DSP_Params_Biquad::Params> ls_xEQ;
    return ls_xEQ;
}
// While set, RemoveChannelFromTree leaves the table alone, since Shutdown clears it whole.
bool g_bShuttingDown = false;

float Now() { return Tolva_Timers::GetLocalScaledTime(); }
} // namespace
} // namespace Tolva_Sound_Mixer_System_Local

std::vector<std::unique_ptr<Tolva_Sound_Mixer_Preset>>& Tolva_Sound_Mixer_System::GetPresets()
{
    static std::vector<std::unique_ptr<Tolva_Sound_Mixer_Preset>> ls_xPresets;
    return ls_xPresets;
}

namespace Tolva_Sound_Mixer_System_Net
{
namespace
{
// Messages 90 and 91: preset hash, fade time. Queued without an end time.
bool OnPresetMessage(Tolva_Message const* pxMessage)
{
    // Two words of four bytes each; a message without them is refused before anything is read.
    if (!Tolva_Network_MessageTable::HasPayload(pxMessage, 8))
        return false;
    unsigned const uHash = Tolva_Network_MessageTable::Word(pxMessage, 0);
    float const fFade = Tolva_Network_MessageTable::FloatWord(pxMessage, 1);
    // The handler is registered for just these two IDs, so whatever is not a queue message is an
    // unqueue.
    if (pxMessage->usMsgID == Tolva_Sound_Mixer_System::kusMsgQueuePreset)
        Tolva_Sound_Mixer_System::QueuePreset(uHash, fFade, -1.0f);
    else
        Tolva_Sound_Mixer_System::UnqueuePreset(uHash, fFade);
    return true;
}
} // namespace
} // namespace Tolva_Sound_Mixer_System_Net

namespace Tolva_Sound_Mixer_System_Console
{
namespace
{
bool ConsoleCmd_Mute(bool bHelp)
{
    if (bHelp)
    {
        Tolva_CommandConsole::Printf("Mute: mutes / unmutes all sound and music, independently of game options settings");
        return true;
    }
    if (Tolva_Sound_Mixer_System::IsMasterMuted())
        Tolva_Sound_Mixer_System::UnmuteMaster();
    else
        Tolva_Sound_Mixer_System::MuteMaster();
    Tolva_CommandConsole::Printf("Mute %s", Tolva_Sound_Mixer_System::IsMasterMuted() ? "on" : "off");
    return true;
}
} // namespace
} // namespace Tolva_Sound_Mixer_System_Console

void Tolva_Sound_Mixer_System::Initialise()
{
    static constexpr unsigned short kausMsgIDs[] = {kusMsgQueuePreset, kusMsgUnqueuePreset};
    // Registered before the instance test, so a repeated call renews the handler but keeps the
    // mixer and its queue.
    Tolva_Network_MessageTable::Register(Tolva_Network_MessageTable::CLIENT, kausMsgIDs, &Tolva_Sound_Mixer_System_Net::OnPresetMessage);
    if (s_pxInstance)
        return;
    // A failed allocation leaves null; queueing, unqueueing and Update then do nothing.
    s_pxInstance = new (std::nothrow) Tolva_Sound_Mixer;
    Reset();
    if (Tolva_CommandLine::GetBoolArgument("-mute"))
        s_bMuteMaster = true;
    Tolva_CommandConsole_Restrictions xEveryone(0xFFFFFFFFu);
    Tolva_CommandConsole::AddCmd(L"Mute", &Tolva_Sound_Mixer_System_Console::ConsoleCmd_Mute);
}

void Tolva_Sound_Mixer_System::Reset()
{
    for (QueueEntry& rxEntry : s_axPresetList)
        rxEntry = QueueEntry{};
    s_axPresetList[0].m_uHash = kuDefaultPresetHash;
    s_pxTopPreset = &s_axPresetList[0];
    // Before the "Default" preset is loaded this finds nothing and changes no channel, so Reset
    // can run with empty tables.
    SetPresetInternal(kuDefaultPresetHash, 0.0f);
    ApplyDSPChanges(kuDefaultPresetHash, 0.0f);
}

void Tolva_Sound_Mixer_System::Test_Reset()
{
    s_bMuteMaster = false;
    // Put back before Reset, because Reset sends the compressor settings on to the audio system.
    s_xCompressorParams = Tolva_DSP_Params_Compressor::Params();
    s_xLimiterParams = Tolva_DSP_Params_Limiter::Params();
    s_uDefaultCutsceneChannel = s_uDefaultMusicChannel = s_uDefaultStreamingSoundChannel = s_uDefaultFMVChannel = 0;
    Reset();
}

void Tolva_Sound_Mixer_System::Update()
{
    if (!s_pxInstance)
        return;
    float const fNow = Tolva_Sound_Mixer_System_Local::Now();
    // Starts at 1 to pass over "Default". An end time of 0 means the entry does not expire.
    for (unsigned int u = 1; u < kuNumQueueEntries; ++u)
        if (s_axPresetList[u].m_fEndTime > 0.0f && s_axPresetList[u].m_fEndTime < fNow)
            if (UnqueuePreset(s_axPresetList[u].m_uHash, -1.0f))
                --u; // the entries above moved down
    // Runs after the expiry loop, so a fade started by an expired preset already advances in this
    // frame.
    s_pxInstance->Update(Tolva_Timers::GetFrameTime(), s_bMuteMaster);
}

void Tolva_Sound_Mixer_System::Shutdown()
{
    using namespace Tolva_Sound_Mixer_System_Local;
    if (!s_pxInstance)
        return;
    g_bShuttingDown = true;
    // The objects go first and the tables after them; no lookup may happen in between, as the
    // tables still hold pointers to deleted objects.
    GetPresets().clear();
    s_pxInstance->m_xChannels.clear();
    Channels().clear();
    PresetTable().clear();
    MasterEQ().clear();
    g_bShuttingDown = false;
    delete s_pxInstance;
    s_pxInstance = nullptr;
    s_uDefaultCutsceneChannel = s_uDefaultMusicChannel = s_uDefaultStreamingSoundChannel = s_uDefaultFMVChannel = 0;
    // Must come after the tables are cleared: Reset looks up "Default" and would otherwise reach a
    // deleted preset. It also leaves the queue ready for a later Initialise.
    Reset();
}

// The last filled entry wins. Starting at entry 0 means the pointer is never null afterwards.
void Tolva_Sound_Mixer_System::RefreshTop()
{
    s_pxTopPreset = &s_axPresetList[0];
    for (QueueEntry& rxEntry : s_axPresetList)
        if (rxEntry.m_uHash)
            s_pxTopPreset = &rxEntry;
}

// Walks up from entry 0 and places the preset at the first spot that fits: an empty entry, beneath
// a preset of higher priority, or over a timed one. Equal priorities do not stop the walk, so a
// newer preset lands above older ones: with priorities 0, 1, 2 queued, a new 1 goes to entry 2 and
// the 2 moves up to entry 3. The same preset can be queued more than once, and each entry is
// removed separately.
bool Tolva_Sound_Mixer_System::QueuePreset(unsigned int uPresetHash, float fFadeTime, float fMinimumTime)
{
    if (uPresetHash == kuDefaultPresetHash || !s_pxInstance)
        return false;
    Tolva_Sound_Mixer_Preset* pxPreset = FindPresetInternal(uPresetHash);
    if (!pxPreset)
        return false;
    unsigned int const uOldTop = s_pxTopPreset ? s_pxTopPreset->m_uHash : 0;
    // A minimum time of 0, like a negative one, means the preset's own.
    float const fMinimum = fMinimumTime > 0.0f ? fMinimumTime : pxPreset->m_fMinimumTime;
    float fEndTime = 0.0f;
    // The preset's own fade-in is added, whatever fade the caller passed, so the minimum counts
    // from full effect: at time 100, with minimum 5 and fade-in 1, the entry ends at 106.
    if (fMinimum > 0.0f)
        fEndTime = Tolva_Sound_Mixer_System_Local::Now() + fMinimum + (pxPreset->m_fFadeInTime > 0.0f ? pxPreset->m_fFadeInTime : 0.0f);
    bool bPlaced = false;
    for (unsigned int u = 0; u < kuNumQueueEntries && !bPlaced; ++u)
    {
        QueueEntry& rxEntry = s_axPresetList[u];
        if (!rxEntry.m_uHash)
        {
            rxEntry = {uPresetHash, fEndTime};
            bPlaced = true;
            break;
        }
        Tolva_Sound_Mixer_Preset const* pxQueued = FindPresetInternal(rxEntry.m_uHash);
        if (!pxQueued)
            continue;
        // Inserting pushes every entry above up by one, so it needs the last entry empty or that
        // preset would be lost.
        bool const bFull = s_axPresetList[kuNumQueueEntries - 1].m_uHash != 0;
        if (pxQueued->m_ucPriority > pxPreset->m_ucPriority && !bFull)
        {
            // Copied from the top down, so that no entry is overwritten before it has moved.
            for (unsigned int v = kuNumQueueEntries - 1; v > u; --v)
                s_axPresetList[v] = s_axPresetList[v - 1];
            rxEntry = {uPresetHash, fEndTime};
            // When both presets have a minimum time of their own, the new one takes over the entry
            // instead of stacking. This needs no free entry, so it also works on a full queue. The
            // time passed by the caller plays no part in the test.
            bPlaced = true;
        }
        else if (pxQueued->m_fMinimumTime > 0.0f && pxPreset->m_fMinimumTime > 0.0f)
        {
            rxEntry = {uPresetHash, fEndTime};
            bPlaced = true;
        }
    }
    if (!bPlaced)
        return false;
    RefreshTop();
    // Hidden beneath another preset, or the same preset again on top: the channels keep their
    // settings and no fade starts.
    if (s_pxTopPreset->m_uHash == uOldTop)
        return true;
    float const fFade = fFadeTime >= 0.0f ? fFadeTime : pxPreset->m_fFadeInTime;
    // Only the new top is applied. Channels it does not list keep what the presets below gave
    // them.
    SetPresetInternal(s_pxTopPreset->m_uHash, fFade);
    ApplyDSPChanges(s_pxTopPreset->m_uHash, fFade);
    return true;
}

// Closes the gap left by the entry and, if the top changed, applies the whole remaining queue
// again. An entry whose end time lies ahead is passed over: one that ends at 106 cannot be removed
// at 103, and the call returns false if no other entry matches.
bool Tolva_Sound_Mixer_System::UnqueuePreset(unsigned int uPresetHash, float fFadeTime)
{
    if (uPresetHash == kuDefaultPresetHash || !s_pxInstance || !FindPresetInternal(uPresetHash))
        return false;
    float const fNow = Tolva_Sound_Mixer_System_Local::Now();
    unsigned int u = 0;
    while (u < kuNumQueueEntries &&
           !(s_axPresetList[u].m_uHash == uPresetHash && (s_axPresetList[u].m_fEndTime == 0.0f || s_axPresetList[u].m_fEndTime <= fNow)))
        ++u;
    if (u == kuNumQueueEntries)
        return false;
    // Read before the entries move, because s_pxTopPreset points at a position in the array and
    // not at a particular preset.
    unsigned int const uOldTop = s_pxTopPreset ? s_pxTopPreset->m_uHash : 0;
    for (; u + 1 < kuNumQueueEntries; ++u)
        s_axPresetList[u] = s_axPresetList[u + 1];
    // After the shift the last two entries are equal, so the last must be emptied or a full queue
    // would keep its top twice.
    s_axPresetList[kuNumQueueEntries - 1] = QueueEntry{};
    RefreshTop();
    if (s_pxTopPreset->m_uHash == uOldTop)
        return true;
    float fFade = fFadeTime;
    if (fFade < 0.0f)
    {
        Tolva_Sound_Mixer_Preset const* pxOld = FindPresetInternal(uOldTop);
        fFade = pxOld ? pxOld->m_fFadeOutTime : 1.0f;
    }
    // From the bottom up, so where several presets list a channel the highest one has the last
    // word. This brings back settings that the removed preset had covered; a channel that none of
    // the rest lists stays as it is.
    for (QueueEntry const& rxEntry : s_axPresetList)
        if (rxEntry.m_uHash)
            SetPresetInternal(rxEntry.m_uHash, fFade);
    ApplyDSPChanges(s_pxTopPreset->m_uHash, fFade);
    return true;
}

bool Tolva_Sound_Mixer_System::IsPresetQueued(unsigned int uPresetHash)
{
    // "Default" reports false although it sits in entry 0.
    if (uPresetHash == kuDefaultPresetHash || !s_pxInstance || !FindPresetInternal(uPresetHash))
        return false;
    for (QueueEntry const& rxEntry : s_axPresetList)
        if (rxEntry.m_uHash == uPresetHash)
            return true;
    return false;
}

unsigned int Tolva_Sound_Mixer_System::GetTopPresetHash()
{
    return s_pxTopPreset ? s_pxTopPreset->m_uHash : 0;
}

bool Tolva_Sound_Mixer_System::GetMixerUseSidechainCompression()
{
    Tolva_Sound_Mixer_Preset const* pxTop = FindPresetInternal(GetTopPresetHash());
    return pxTop && pxTop->m_bSidechainCompression;
}

bool Tolva_Sound_Mixer_System::SetPresetInternal(unsigned int uPresetHash, float fFade)
{
    Tolva_Sound_Mixer_Preset const* pxPreset = FindPresetInternal(uPresetHash);
    if (!pxPreset)
        return false;
    for (Tolva_Sound_Mixer_ChannelPreset const& rxSettings : pxPreset->m_xChannelPresets)
    {
        // Hashes that name no channel are skipped, so the result tells only whether the preset
        // exists.
        Tolva_Sound_Mixer_Channel* pxChannel = FindChannelInternal(rxSettings.m_uChannelHash);
        if (pxChannel && !pxChannel->IsCodeControlled())
            pxChannel->Set(rxSettings, fFade);
    }
    return true;
}

void Tolva_Sound_Mixer_System::ApplyDSPChanges(unsigned int uPresetHash, float fFade)
{
    Tolva_Sound_Mixer_Preset const* pxPreset = FindPresetInternal(uPresetHash);
    if (!pxPreset)
        return;
    // Without sidechain compression the neutral parameters are sent, which replaces whatever an
    // earlier preset had set. New values from SetCompressorParams are only stored and reach the
    // audio system the next time this runs.
    Tolva_Audio_System::SetMasterCompressor(pxPreset->m_bSidechainCompression ? s_xCompressorParams
                                                                              : Tolva_DSP_Params_Compressor::GetUncompressedParams(),
                                            fFade);
    Tolva_Audio_System::SetMasterDSP(pxPreset->m_uMasterDSPChain, fFade);
}

Tolva_Sound_Mixer_Channel* Tolva_Sound_Mixer_System::FindChannelInternal(unsigned int uHash)
{
    auto const& rxTable = Tolva_Sound_Mixer_System_Local::Channels();
    auto xIt = rxTable.find(uHash);
    return xIt == rxTable.end() ? nullptr : xIt->second;
}

Tolva_Sound_Mixer_Preset* Tolva_Sound_Mixer_System::FindPresetInternal(unsigned int uHash)
{
    auto const& rxTable = Tolva_Sound_Mixer_System_Local::PresetTable();
    auto xIt = rxTable.find(uHash);
    return xIt == rxTable.end() ? nullptr : xIt->second;
}

void Tolva_Sound_Mixer_System::AddChannelToTree(Tolva_Sound_Mixer_Channel& rxChannel)
{
    // emplace keeps the first channel of a hash; a later one with the same name is not found by
    // lookup.
    Tolva_Sound_Mixer_System_Local::Channels().emplace(rxChannel.GetHash(), &rxChannel);
}

void Tolva_Sound_Mixer_System::RemoveChannelFromTree(Tolva_Sound_Mixer_Channel& rxChannel)
{
    using namespace Tolva_Sound_Mixer_System_Local;
    auto xIt = Channels().find(rxChannel.GetHash());
    // The pointer is compared as well as the hash, so removing a second channel of the same name
    // does not take the first one out of the table.
    if (!g_bShuttingDown && xIt != Channels().end() && xIt->second == &rxChannel)
        Channels().erase(xIt);
}

void Tolva_Sound_Mixer_System::AddPresetToTree(Tolva_Sound_Mixer_Preset& rxPreset)
{
    Tolva_Sound_Mixer_System_Local::PresetTable().emplace(rxPreset.GetHash(), &rxPreset);
}

bool Tolva_Sound_Mixer_System::AddMasterEQParams(unsigned int uKey, Tolva_DSP_Params_Biquad::Params const& rxParams)
{
    return Tolva_Sound_Mixer_System_Local::MasterEQ().emplace(uKey, rxParams).second;
}

Tolva_DSP_Params_Biquad::Params const* Tolva_Sound_Mixer_System::FindMasterEQParams(unsigned int uKey)
{
    auto const& rxTable = Tolva_Sound_Mixer_System_Local::MasterEQ();
    auto xIt = rxTable.find(uKey);
    // The pointer stays good while further keys are added, as unordered_map does not move its
    // elements, but Shutdown clears them.
    return xIt == rxTable.end() ? nullptr : &xIt->second;
}

float Tolva_Sound_Mixer_System::GetMixerVolume(Tolva_Sound_Mixer_Channel const* pxChannel)
{
    // Tested first, so a mute is heard here at once, before the next Update sets the channels'
    // final volumes to 0.
    if (s_bMuteMaster)
        return 0.0f;
    if (pxChannel)
        return pxChannel->GetFinalVolume();
    return s_pxInstance ? s_pxInstance->m_fMasterVolume : 1.0f;
}

namespace Tolva_Sound_Mixer_System_Local
{
namespace
{
// The product of one setting over the chain from the channel to the master
// (0 without a channel); bounded like AlongChain below.
template <class F>
float ProductAlongChain(Tolva_Sound_Mixer_Channel const* pxChannel, F const& fnValue)
{
    // Without this test a null channel would give the empty product, 1. For a chain with 0.5 and
    // 0.8 the result is 0.4.
    if (!pxChannel)
        return 0.0f;
    float f = 1.0f;
    for (unsigned int u = 0; pxChannel && u < 64; pxChannel = pxChannel->GetOutput(), ++u)
        f *= fnValue(pxChannel->GetSettings());
    return f;
}

// Whether every channel of the chain has the flag (bAll) or any has it. The
// walk is bounded: output channels are only ever earlier channels, but the
// bound costs nothing.
template <class F>
bool AlongChain(Tolva_Sound_Mixer_Channel const* pxChannel, bool bAll, F const& fnFlag)
{
    // Stops at the first channel that settles the answer: one without the flag for bAll, one with
    // it otherwise. A null channel falls through to bAll, so the distance filter, Doppler and
    // occlusion count as on without a channel, and ignoring the game speed as off.
    for (unsigned int u = 0; pxChannel && u < 64; pxChannel = pxChannel->GetOutput(), ++u)
        if (fnFlag(pxChannel->GetSettings()) != bAll)
            return !bAll;
    return bAll;
}
} // namespace
} // namespace Tolva_Sound_Mixer_System_Local

float Tolva_Sound_Mixer_System::GetMixerReverbSendLevel(Tolva_Sound_Mixer_Channel const* pxChannel)
{
    return Tolva_Sound_Mixer_System_Local::ProductAlongChain(pxChannel, [](auto const& rx) { return rx.m_fReverbSendLevel; });
}

float Tolva_Sound_Mixer_System::GetMixerMasterDSPWetDryMix(Tolva_Sound_Mixer_Channel const* pxChannel)
{
    return Tolva_Sound_Mixer_System_Local::ProductAlongChain(pxChannel, [](auto const& rx) { return rx.m_fMasterDSPWetDryMix; });
}

bool Tolva_Sound_Mixer_System::GetMixerUseDistanceFilter(Tolva_Sound_Mixer_Channel const* pxChannel)
{
    return Tolva_Sound_Mixer_System_Local::AlongChain(pxChannel, true, [](auto const& rx) { return rx.m_bUseDistanceFilter; });
}

bool Tolva_Sound_Mixer_System::GetMixerUseDoppler(Tolva_Sound_Mixer_Channel const* pxChannel)
{
    return Tolva_Sound_Mixer_System_Local::AlongChain(pxChannel, true, [](auto const& rx) { return rx.m_bUseDoppler; });
}

bool Tolva_Sound_Mixer_System::GetMixerUseOcclusion(Tolva_Sound_Mixer_Channel const* pxChannel)
{
    return Tolva_Sound_Mixer_System_Local::AlongChain(pxChannel, true, [](auto const& rx) { return rx.m_bUseOcclusion; });
}

bool Tolva_Sound_Mixer_System::IsIgnoreGameSpeedPitch(Tolva_Sound_Mixer_Channel const* pxChannel)
{
    return Tolva_Sound_Mixer_System_Local::AlongChain(pxChannel, false,
                                                      [](auto const& rx) { return rx.m_bIgnoreGameSpeedPitch; });
}

// Writes ten words whatever is left out: with "Default", a transient preset and one other queued,
// the two kept hashes come first and eight zeros follow.
void Tolva_Sound_Mixer_System::WriteToStream(Tolva_Chunk_Stream& rxStream)
{
    unsigned int uLeftOut = 0;
    for (QueueEntry const& rxEntry : s_axPresetList)
    {
        Tolva_Sound_Mixer_Preset const* pxPreset = rxEntry.m_uHash ? FindPresetInternal(rxEntry.m_uHash) : nullptr;
        if (pxPreset && pxPreset->m_bTransient)
            ++uLeftOut;
        else
            rxStream << rxEntry.m_uHash;
    }
    for (; uLeftOut; --uLeftOut)
        rxStream << 0u;
}

bool Tolva_Sound_Mixer_System::ReadFromStream(Tolva_RecordReader& rxIn)
{
    // All ten words are read into a local array before Reset, so a short stream leaves the present
    // queue as it was.
    unsigned int auHashes[kuNumQueueEntries] = {};
    for (unsigned int& ru : auHashes)
        rxIn.Read(ru);
    if (!rxIn.IsOk())
        return false;
    Reset();
    // Queued from the lowest up, so presets of equal priority regain their order. End times are
    // not saved: a preset with a minimum time starts it afresh. Hashes that no longer name a
    // preset are dropped by QueuePreset.
    for (unsigned int uHash : auHashes)
        if (uHash && uHash != kuDefaultPresetHash)
            QueuePreset(uHash, -1.0f, -1.0f);
    return true;
}
