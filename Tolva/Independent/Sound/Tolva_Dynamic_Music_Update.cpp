// The music step of the audio update: the calls held while it ran, the
// restore, the automation, the current trigger carried out by its kind and
// the two track slots.
#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Sound/Tolva_DMS_Automation.h"
#include "Tolva/Independent/Sound/Tolva_Dynamic_Music_System.h"
#include "Tolva/Independent/Sound/Tolva_Sound_Mixer_System.h"

#include <algorithm>
#include <array>
#include <mutex>

// Set once per Update, just before UpdateNow, so that AdvanceClock uses one step for the whole
// run.
float Tolva_Dynamic_Music_System::s_fFrameTime = 0.0f;
// PublishReport stores this and the bar below as two separate relaxed writes, so a reader that
// loads both may get the track of one update with the bar of another.
std::atomic<unsigned int> Tolva_Dynamic_Music_System::s_uReportedTrack{0};
std::atomic<int> Tolva_Dynamic_Music_System::s_iReportedBar{0};

namespace Tolva_Dynamic_Music_Update_Local
{
namespace
{
enum CallKind : int
{
    CALL_TRIGGER,
    CALL_STOP,
    CALL_PAUSE,
    CALL_UNPAUSE,
};

struct HeldCall
{
    CallKind eKind = CALL_STOP;
    unsigned int uHash = 0;
};

// Held by the update for its whole run; a call from another thread that
// cannot take it is held instead of touching the music under the update.
std::mutex g_xUpdateMutex;
// Apart from the update lock, so that a caller can add to the list while an update is running.
std::mutex g_xHeldMutex;
std::array<HeldCall, Tolva_Dynamic_Music_System::kuMaxHeldCalls> g_axHeld;
unsigned int g_uHeld = 0;
thread_local bool tl_bInUpdate = false;

// Either the caller may act now (inside the update, or with the update lock
// taken) or it must hold its call.
class CallGuard
{
public:
    CallGuard() : m_bInUpdate(tl_bInUpdate), m_xLock(g_xUpdateMutex, std::defer_lock)
    {
        // The thread inside the update already owns the mutex, and trying a std::mutex one owns is
        // undefined behaviour, so the flag is tested first. try_lock does not wait for the update.
        // It can also fail because another caller's guard has the lock, or spuriously; the call is
        // then held and carried out by the next update.
        if (!m_bInUpdate)
            m_xLock.try_lock();
    }
    // The answer holds for the life of the guard: its destructor gives the lock back, so the guard
    // has to outlive the work it allows.
    bool MayActNow() const { return m_bInUpdate || m_xLock.owns_lock(); }

private:
    bool m_bInUpdate;
    std::unique_lock<std::mutex> m_xLock;
};

// Adds to the end of the list; when the list is full the call is dropped and false is returned.
bool Hold(CallKind eKind, unsigned int uHash)
{
    std::lock_guard<std::mutex> xLock(g_xHeldMutex);
    if (g_uHeld >= g_axHeld.size())
        return false;
    g_axHeld[g_uHeld++] = HeldCall{eKind, uHash};
    return true;
}

// The held calls, in the order they came, emptied.
unsigned int TakeHeld(std::array<HeldCall, Tolva_Dynamic_Music_System::kuMaxHeldCalls>& raxOut)
{
    std::lock_guard<std::mutex> xLock(g_xHeldMutex);
    unsigned int const uCount = g_uHeld;
    std::copy(g_axHeld.begin(), g_axHeld.begin() + uCount, raxOut.begin());
    // Emptied under the same lock as the copy, as a call added between the two would otherwise be
    // lost.
    g_uHeld = 0;
    return uCount;
}

// The destructor sets false rather than the earlier value, so scopes must not be nested. In Update
// it is declared after the lock and so ends first, while the mutex is still owned.
struct InUpdateScope
{
    InUpdateScope() { tl_bInUpdate = true; }
    ~InUpdateScope() { tl_bInUpdate = false; }
};

// What the queries answer from while an update runs on another thread.
struct QueryReport
{
    unsigned int auTrackHash[2] = {0, 0}; // 0: slot empty
    bool abTrackPlaying[2] = {false, false};
    float afTrackPlayTime[2] = {0.0f, 0.0f};
    bool bCurrentTrigger = false;
    unsigned int uCurrentTrigger = 0;
    unsigned int uQueued = 0;
    std::array<unsigned int, Tolva_Dynamic_Music_System::kuMaxQueuedTriggers> auQueued{};
    // Set for an occupied slot, playing or not, to match the direct answer of IsAnyTrackPlaying.
    bool bAnyTrack = false;
};
std::mutex g_xQueryReportMutex;
QueryReport g_xQueryReport;

QueryReport ReadQueryReport()
{
    std::lock_guard<std::mutex> xLock(g_xQueryReportMutex);
    return g_xQueryReport;
}

bool IsActive(std::unique_ptr<Tolva_Dynamic_Music_ActiveTrack> const& rpx)
{
    return rpx && rpx->m_bPlaying;
}
} // namespace
} // namespace Tolva_Dynamic_Music_Update_Local

bool Tolva_Dynamic_Music_System::ActivateTrigger(unsigned int uTriggerHash, void const*)
{
    using namespace Tolva_Dynamic_Music_Update_Local;
    CallGuard const xGuard;
    if (xGuard.MayActNow())
        return ActivateTriggerNow(uTriggerHash);
    // For a held call true means accepted, not yet activated. The hash is looked up before Hold,
    // so an unknown trigger takes no place in the list.
    return s_bInitialised && GetTriggerDataByHash(uTriggerHash) && Hold(CALL_TRIGGER, uTriggerHash);
}

// A held stop keeps its place among the held triggers: one held before it is replayed before it,
// one held after it is replayed after.
void Tolva_Dynamic_Music_System::Stop()
{
    using namespace Tolva_Dynamic_Music_Update_Local;
    CallGuard const xGuard;
    if (xGuard.MayActNow())
        StopNow();
    else
        Hold(CALL_STOP, 0);
}

void Tolva_Dynamic_Music_System::Pause()
{
    using namespace Tolva_Dynamic_Music_Update_Local;
    CallGuard const xGuard;
    if (xGuard.MayActNow())
        PauseNow();
    else
        Hold(CALL_PAUSE, 0);
}

void Tolva_Dynamic_Music_System::Unpause()
{
    using namespace Tolva_Dynamic_Music_Update_Local;
    CallGuard const xGuard;
    if (xGuard.MayActNow())
        UnpauseNow();
    else
        Hold(CALL_UNPAUSE, 0);
}

bool Tolva_Dynamic_Music_System::IsTriggerActive(unsigned int uTriggerHash)
{
    using namespace Tolva_Dynamic_Music_Update_Local;
    CallGuard const xGuard;
    if (xGuard.MayActNow())
        return IsTriggerActiveNow(uTriggerHash);
    QueryReport const xReport = ReadQueryReport();
    if (xReport.bCurrentTrigger && xReport.uCurrentTrigger == uTriggerHash)
        return true;
    // Just the first uQueued entries count; the zeros behind them could otherwise match a hash of
    // 0.
    return std::find(xReport.auQueued.begin(), xReport.auQueued.begin() + xReport.uQueued, uTriggerHash) !=
           xReport.auQueued.begin() + xReport.uQueued;
}

bool Tolva_Dynamic_Music_System::IsAnyTrackPlaying()
{
    using namespace Tolva_Dynamic_Music_Update_Local;
    CallGuard const xGuard;
    if (xGuard.MayActNow())
        return s_pxActiveTracks[0] || s_pxActiveTracks[1];
    return ReadQueryReport().bAnyTrack;
}

bool Tolva_Dynamic_Music_System::TrackIsPlaying(unsigned int uNameHash)
{
    using namespace Tolva_Dynamic_Music_Update_Local;
    CallGuard const xGuard;
    if (xGuard.MayActNow())
        return TrackIsPlayingNow(uNameHash);
    QueryReport const xReport = ReadQueryReport();
    for (int i = 0; i < 2; ++i)
        if (xReport.abTrackPlaying[i] && xReport.auTrackHash[i] == uNameHash)
            return true;
    return false;
}

float Tolva_Dynamic_Music_System::GetTrackPlayTime(unsigned int uNameHash)
{
    using namespace Tolva_Dynamic_Music_Update_Local;
    CallGuard const xGuard;
    if (xGuard.MayActNow())
        return GetTrackPlayTimeNow(uNameHash);
    QueryReport const xReport = ReadQueryReport();
    for (int i = 0; i < 2; ++i)
        if (xReport.abTrackPlaying[i] && xReport.auTrackHash[i] == uNameHash)
            return xReport.afTrackPlayTime[i];
    // A track not in the report gives 0, the same as one at its very start; TrackIsPlaying tells
    // the two apart.
    return 0.0f;
}

// The held calls go before the music step, so that a trigger or stop called during the last run
// already counts in this one. Calls that arrive after the list is taken wait for the next update.
void Tolva_Dynamic_Music_System::Update()
{
    using namespace Tolva_Dynamic_Music_Update_Local;
    std::lock_guard<std::mutex> xLock(g_xUpdateMutex);
    // Calls made directly since the last update are in what the queries
    // answer while this one runs.
    PublishReport();
    InUpdateScope const xScope;
    std::array<HeldCall, kuMaxHeldCalls> axCalls;
    unsigned int const uCalls = TakeHeld(axCalls);
    for (unsigned int u = 0; u < uCalls; ++u)
        switch (axCalls[u].eKind)
        {
        case CALL_TRIGGER:
            ActivateTriggerNow(axCalls[u].uHash);
            break;
        case CALL_STOP:
            StopNow();
            break;
        case CALL_PAUSE:
            PauseNow();
            break;
        case CALL_UNPAUSE:
            UnpauseNow();
            break;
        }
    s_fFrameTime = Tolva_Timers::GetFrameTime();
    UpdateNow();
    PublishReport();
}

// Needs the update lock, since it reads the slots, the current trigger and the queue directly. The
// report is filled locally first, so that its mutex covers a single assignment.
void Tolva_Dynamic_Music_System::PublishReport()
{
    using namespace Tolva_Dynamic_Music_Update_Local;
    QueryReport xQueries;
    for (int i = 0; i < 2; ++i)
        if (Tolva_Dynamic_Music_ActiveTrack const* pxSlot = s_pxActiveTracks[i].get())
        {
            xQueries.bAnyTrack = true;
            xQueries.auTrackHash[i] = pxSlot->GetNameHash();
            // A slot without track data answers to no name.
            xQueries.abTrackPlaying[i] = pxSlot->m_bPlaying && pxSlot->m_pxTrackData;
            xQueries.afTrackPlayTime[i] = pxSlot->GetPlayTime();
        }
    if (s_pxCurrentTrigger)
    {
        xQueries.bCurrentTrigger = true;
        xQueries.uCurrentTrigger = s_pxCurrentTrigger->m_uTriggerHash;
    }
    for (Tolva_Dynamic_Music_ActiveTrigger const& rx : s_xActiveTriggerList)
        if (xQueries.uQueued < xQueries.auQueued.size())
            xQueries.auQueued[xQueries.uQueued++] = rx.m_uTriggerHash;
    {
        std::lock_guard<std::mutex> xLock(g_xQueryReportMutex);
        g_xQueryReport = xQueries;
    }
    // The reported track and bar come from slot 0; an incoming track in slot 1 is not reported
    // there until it has moved over.
    Tolva_Dynamic_Music_ActiveTrack const* pxTrack = s_pxActiveTracks[0].get();
    if (!pxTrack || !pxTrack->m_bPlaying || !pxTrack->m_pxTrackData)
    {
        s_uReportedTrack.store(0, std::memory_order_relaxed);
        s_iReportedBar.store(0, std::memory_order_relaxed);
        return;
    }
    float const fBar = pxTrack->GetBarDuration();
    float const fIntoTrack = std::max(pxTrack->GetPlayTime() - pxTrack->m_pxTrackData->m_fStartTime, 0.0f);
    s_uReportedTrack.store(pxTrack->GetNameHash(), std::memory_order_relaxed);
    // Bars count from 1, and 0 means that there is no bar length. With a start time of 2, a play
    // time of 9 and bars of 2 the track is 7 in, 7 / 2 is cut to 3 and the bar is 4. Before the
    // start time the clamp above gives bar 1.
    s_iReportedBar.store(fBar > 0.0f ? 1 + static_cast<int>(fIntoTrack / fBar) : 0, std::memory_order_relaxed);
}

void Tolva_Dynamic_Music_System::UpdateNow()
{
    // While paused neither clocks nor tracks advance here. Update replays the held calls before
    // this test, so a held Unpause is not blocked by it.
    if (!s_bInitialised || IsPaused())
        return;
    if (s_eResumeState != 0)
    {
        UpdateResuming();
        return;
    }
    Tolva_DMS_Automation::Update();
    if (!s_pxCurrentTrigger && !s_xActiveTriggerList.empty())
    {
        // One trigger is current at a time. The next is copied out before pop_front destroys the
        // original.
        s_pxCurrentTrigger = std::make_unique<Tolva_Dynamic_Music_ActiveTrigger>(s_xActiveTriggerList.front());
        s_xActiveTriggerList.pop_front();
    }
    // Tracks go before the trigger, so that its decisions read the play time, bar and seek state
    // left by this frame's track update.
    UpdateTrackSlots();
    if (s_pxCurrentTrigger)
    {
        Tolva_Dynamic_Music_Trigger_Data const* pxData = GetTriggerDataByHash(s_pxCurrentTrigger->m_uTriggerHash);
        if (!pxData)
            FinishedWithCurrentTrigger();
        else
        {
            // Kept because carrying out the trigger moves its clock and may finish it. The old and
            // new values together show which times were passed in this update.
            float const fPrevious = s_pxCurrentTrigger->m_fElapsed;
            CarryOutCurrentTrigger(*pxData, fPrevious);
            CheckQueueMixerPreset(*pxData, fPrevious, pxData->GetTriggerType() == DMS_TRIGGER_PLAY);
        }
    }
    // A track that neither plays nor prepares has ended, so its slot is freed. This has to follow
    // the trigger, which starts a track that has just finished preparing; done earlier, that track
    // would be dropped unstarted. There may be no current trigger at this point, so
    // FinishedWithCurrentTrigger has to cope with that.
    Tolva_Dynamic_Music_ActiveTrack const* pxCurrent = s_pxActiveTracks[0].get();
    if (pxCurrent && !pxCurrent->m_bPlaying && !pxCurrent->IsPreparing())
    {
        s_pxActiveTracks[0].reset();
        FinishedWithCurrentTrigger();
    }
}

// Takes each unique_ptr by reference, so that a completed track is freed in its slot and the
// trigger that runs next finds the slot empty.
void Tolva_Dynamic_Music_System::UpdateTrackSlots()
{
    for (auto& rpxTrack : s_pxActiveTracks)
        if (rpxTrack)
        {
            rpxTrack->Update();
            if (rpxTrack->IsCompleted())
                rpxTrack.reset();
        }
}

// State 2 creates the voices and goes to 3. State 3 updates the tracks until none is preparing,
// then goes to 0 and starts them in the same update. Any other state waits.
void Tolva_Dynamic_Music_System::UpdateResuming()
{
    if (s_eResumeState == 2)
    {
        for (auto const& rpxTrack : s_pxActiveTracks)
            if (rpxTrack)
                rpxTrack->CreateVoicesPostStateLoad();
        s_eResumeState = 3;
        return;
    }
    if (s_eResumeState != 3)
        return;
    for (auto const& rpxTrack : s_pxActiveTracks)
        if (rpxTrack)
            rpxTrack->Update();
    for (auto const& rpxTrack : s_pxActiveTracks)
        if (rpxTrack && (rpxTrack->IsPreparing() || rpxTrack->IsSeekState_Preparing()))
            return;
    s_eResumeState = 0;
    for (auto const& rpxTrack : s_pxActiveTracks)
        if (rpxTrack && rpxTrack->m_bResumePlaying)
            rpxTrack->BeginPlayback();
}

// The data must carry the member that matches its type, because that is dereferenced here.
// fPrevious goes to the two kinds that have to notice their clock passing a time.
void Tolva_Dynamic_Music_System::CarryOutCurrentTrigger(Tolva_Dynamic_Music_Trigger_Data const& rxData, float fPrevious)
{
    unsigned int const uUnqueue = rxData.m_uUnqueuePreset;
    switch (rxData.GetTriggerType())
    {
    case DMS_TRIGGER_LAYER_TRANSITION:
        UpdateLayerTransTrigger(*rxData.m_pxLayerTransition, uUnqueue, fPrevious);
        break;
    case DMS_TRIGGER_PLAY:
        UpdatePlayTrigger(*rxData.m_pxPlay, uUnqueue);
        break;
    case DMS_TRIGGER_STOP:
        UpdateStopTrigger(*rxData.m_pxStop, uUnqueue, fPrevious);
        break;
    case DMS_TRIGGER_JOIN_RELEASE:
        UpdateJoinReleaseTrigger(*rxData.m_pxJoinRelease, uUnqueue);
        break;
    case DMS_TRIGGER_LEVELS:
        UpdateLevelsTrigger(*rxData.m_pxLevels, uUnqueue);
        break;
    }
}

void Tolva_Dynamic_Music_System::CheckQueueMixerPreset(Tolva_Dynamic_Music_Trigger_Data const& rxData, float fPreviousElapsed,
                                                       bool bPlayTrigger)
{
    // A preset of 0 means there is none to queue. Other triggers than play queue theirs in the one
    // update that passes m_fQueueTime: for a time of 1, going from 0.98 to 1.01 queues it, and the
    // next update, starting at 1.01, does not.
    if (!rxData.m_uQueuePreset)
        return;
    if (s_pxCurrentTrigger)
    {
        // A play trigger's clock does not run: its preset comes when it finishes.
        if (!bPlayTrigger && s_pxCurrentTrigger->m_bActivated && fPreviousElapsed < rxData.m_fQueueTime &&
            s_pxCurrentTrigger->m_fElapsed >= rxData.m_fQueueTime)
            Tolva_Sound_Mixer_System::QueuePreset(rxData.m_uQueuePreset, -1.0f, -1.0f);
    }
    else if (bPlayTrigger)
        Tolva_Sound_Mixer_System::QueuePreset(rxData.m_uQueuePreset, -1.0f, -1.0f);
}

// Waiting triggers can change the speed of the current one: a frame of 0.02 at a rate of 2 adds
// 0.04. A trigger must be current.
void Tolva_Dynamic_Music_System::AdvanceClock(float fQueuedRate)
{
    s_pxCurrentTrigger->m_fElapsed += s_fFrameTime * (s_xActiveTriggerList.empty() ? 1.0f : fQueuedRate);
}

// ---------------------------------------------------------------------------
// Layer transition

bool Tolva_Dynamic_Music_System::DecideLayerTransActivation(Tolva_Dynamic_Music_Layer_Transition_Trigger_Data const& rx,
                                                            unsigned int uUnqueuePreset)
{
    Tolva_Dynamic_Music_ActiveTrack const* pxCurrent = s_pxActiveTracks[0].get();
    Tolva_Dynamic_Music_ActiveTrack const* pxIncoming = s_pxActiveTracks[1].get();
    if (pxIncoming)
    {
        // The fade may begin with the incoming track still preparing if at least 3 remain before
        // it is needed and a current track covers the wait. With no intro, an entry time of 4 lets
        // it begin and one of 2 makes it wait.
        float const fLead = rx.m_bPlayIntro ? rx.m_fIntroPreparationTime : rx.m_fEntryTime;
        if (pxIncoming->IsPreparing() && (fLead < 3.0f || !pxCurrent))
            return false;
    }
    if (pxCurrent)
    {
        // The fade waits for a bar line unless m_bNoOutro is set, and in either case for a seek
        // back to the loop to end.
        if (!(rx.m_bNoOutro || pxCurrent->m_bBarCrossed) || pxCurrent->IsSeekingToLoop())
            return false;
        if (rx.NeedToPlayOutro())
        {
            float const fTime = pxCurrent->GetPlayTime();
            // The jump to the outro has to come before the track gets there by itself, and the
            // fade not in the first 0.5 of the body. With the outro at 60 and m_fOutroTime at 4, a
            // play time of 55 passes (59 < 60) and 56 does not.
            if (!(fTime + rx.m_fOutroTime < pxCurrent->GetOutroTime() && fTime >= pxCurrent->GetBodyTime() + 0.5f))
                return false;
        }
        s_pxCurrentTrigger->Activate(0.0f, pxCurrent, uUnqueuePreset);
        return true;
    }
    // Nothing to fade out and nothing to fade in. The trigger is finished here, and false keeps
    // the caller from using it afterwards.
    if (!pxIncoming)
    {
        FinishedWithCurrentTrigger();
        return false;
    }
    // Nothing to fade from: the clock starts where the incoming track begins.
    float const fStart = rx.m_bPlayIntro ? rx.m_fEntryTime - pxIncoming->GetIntroDuration() : rx.m_fEntryTime;
    // With an entry time of 6 and an intro of 2 the clock starts at 4. UpdateLayerTransTracks
    // works out the same start, so the incoming track begins in this update instead of after a
    // silent wait.
    s_pxCurrentTrigger->Activate(fStart, nullptr, uUnqueuePreset);
    return true;
}

void Tolva_Dynamic_Music_System::UpdateLayerTransTracks(Tolva_Dynamic_Music_Layer_Transition_Trigger_Data const& rx, float fPrevious)
{
    using LT = Tolva_Dynamic_Music_Layer_Transition_Trigger_Data;
    float const fElapsed = s_pxCurrentTrigger->m_fElapsed;
    if (Tolva_Dynamic_Music_ActiveTrack* pxCurrent = s_pxActiveTracks[0].get())
    {
        for (int i = 0; i < 3; ++i)
            pxCurrent->SetLayerMaxVolume(i, rx.GetVolumeAtTime(fElapsed, LT::TRACK_CURRENT));
        if (rx.NeedToPlayOutro())
        {
            // The seek is prepared ahead of m_fOutroTime by the lead, but not before 0. Comparing
            // the old and new time lets the request go out once.
            float const fPrepareAt = std::max(rx.m_fOutroTime - kfOutroPrepareLead, 0.0f);
            if (fPrevious < fPrepareAt && fElapsed >= fPrepareAt)
                pxCurrent->PrepareToSeekToPosition(pxCurrent->GetOutroTime());
            // Tests for at or after the time rather than for passing it, so a seek that gets ready
            // late is still made. A seek to the loop is left alone.
            if (fElapsed >= rx.m_fOutroTime && pxCurrent->IsSeekState_Ready() && !pxCurrent->m_bSeekingToLoop)
                pxCurrent->ActivateSeek();
        }
    }
    Tolva_Dynamic_Music_ActiveTrack* pxIncoming = s_pxActiveTracks[1].get();
    if (!pxIncoming)
        return;
    if (pxIncoming->m_bPlaying)
    {
        for (int i = 0; i < 3; ++i)
            if (!rx.m_abKeepLayer[i])
                pxIncoming->SetLayerVolume(i, rx.GetVolumeAtTime(fElapsed, LT::TRACK_INCOMING));
        return;
    }
    // Started once its time has come and its voices are ready.
    float const fStart = rx.m_bPlayIntro ? rx.m_fEntryTime - pxIncoming->GetIntroDuration() : rx.m_fEntryTime;
    if (fElapsed >= fStart && !pxIncoming->IsPreparing())
    {
        // Set before playback begins, as the track was created at volume 0 and would start from
        // that.
        pxIncoming->SetAllLayerVolumes(rx.GetVolumeAtTime(fElapsed, LT::TRACK_INCOMING));
        if (!rx.m_bLoop)
            pxIncoming->SetShouldLoop(false);
        pxIncoming->BeginPlayback();
    }
}

void Tolva_Dynamic_Music_System::UpdateLayerTransTrigger(Tolva_Dynamic_Music_Layer_Transition_Trigger_Data const& rx,
                                                         unsigned int uUnqueuePreset, float fPrevious)
{
    Tolva_Dynamic_Music_ActiveTrack const* pxCurrent = s_pxActiveTracks[0].get();
    if (pxCurrent && pxCurrent->m_pxTrackData && pxCurrent->GetNameHash() == rx.m_uTargetTrackHash)
    {
        FinishedWithCurrentTrigger();
        return;
    }
    // A target hash of 0 fades to silence: slot 1 stays empty. Otherwise the incoming track is
    // made on the first update that finds the slot free.
    if (rx.m_uTargetTrackHash != 0 && !s_pxActiveTracks[1])
    {
        auto pxIncoming = std::make_unique<Tolva_Dynamic_Music_ActiveTrack>();
        if (!rx.m_bPlayIntro)
            pxIncoming->SetStartOffset(0);
        pxIncoming->SetAllLayerVolumes(0.0f);
        pxIncoming->SetTrackData(GetTrackByHash(rx.m_uTargetTrackHash));
        // A target with no data waits (the trigger stays current).
        if (!pxIncoming->m_pxTrackData)
            return;
        s_pxActiveTracks[1] = std::move(pxIncoming);
    }
    // The clock does not advance in the update that activates the trigger, so the tracks first see
    // its exact starting value.
    if (s_pxCurrentTrigger->m_bActivated)
        AdvanceClock(rx.m_fQueuedRate);
    else if (!DecideLayerTransActivation(rx, uUnqueuePreset))
        return;
    UpdateLayerTransTracks(rx, fPrevious);
    Tolva_Dynamic_Music_ActiveTrack const* pxIncoming = s_pxActiveTracks[1].get();
    bool const bIncomingHasIntro = pxIncoming && pxIncoming->GetIntroDuration() > 0.01f;
    if (s_pxCurrentTrigger->m_fElapsed >
        rx.GetFinishTime(bIncomingHasIntro, Tolva_Dynamic_Music_Update_Local::IsActive(s_pxActiveTracks[0]),
                         Tolva_Dynamic_Music_Update_Local::IsActive(s_pxActiveTracks[1])))
    {
        // The incoming track becomes the current one, which frees the old track and empties slot
        // 1. If nothing was incoming, slot 0 ends up empty too.
        s_pxActiveTracks[0] = std::move(s_pxActiveTracks[1]);
        FinishedWithCurrentTrigger();
    }
}

// ---------------------------------------------------------------------------
// Play

void Tolva_Dynamic_Music_System::UpdatePlayTrigger(Tolva_Dynamic_Music_Play_Trigger_Data const& rx, unsigned int uUnqueuePreset)
{
    if (rx.m_uTrackHash == 0)
    {
        FinishedWithCurrentTrigger();
        return;
    }
    Tolva_Dynamic_Music_ActiveTrack* pxCurrent = s_pxActiveTracks[0].get();
    if (!pxCurrent || !pxCurrent->m_pxTrackData || pxCurrent->GetNameHash() != rx.m_uTrackHash)
    {
        // A play trigger cuts: both slots are freed at once, without a fade.
        s_pxActiveTracks[0].reset();
        s_pxActiveTracks[1].reset();
        s_pxCurrentTrigger->Activate(0.0f, nullptr, uUnqueuePreset);
        auto pxTrack = std::make_unique<Tolva_Dynamic_Music_ActiveTrack>();
        if (!rx.m_bPlayIntro)
            pxTrack->SetStartOffset(0);
        for (int i = 0; i < 3; ++i)
            if (rx.m_abMuteLayer[i])
                pxTrack->SetLayerVolume(i, 0.0f);
        pxTrack->SetTrackData(GetTrackByHash(rx.m_uTrackHash));
        // Without data the new track is dropped and the trigger stays current, so the attempt is
        // repeated on the next update.
        if (!pxTrack->m_pxTrackData)
            return;
        s_pxActiveTracks[0] = std::move(pxTrack);
        pxCurrent = s_pxActiveTracks[0].get();
    }
    // The trigger stays current while the voices get ready; later updates find the matching track
    // in slot 0 and come straight here.
    if (pxCurrent->IsPreparing())
        return;
    // A track already playing under this hash goes on as it is, neither restarted nor changed in
    // its looping.
    if (!pxCurrent->m_bPlaying)
    {
        if (!rx.m_bLoop)
            pxCurrent->SetShouldLoop(false);
        pxCurrent->BeginPlayback();
    }
    // Finishing is also what makes CheckQueueMixerPreset queue a play trigger's preset.
    FinishedWithCurrentTrigger();
}

// ---------------------------------------------------------------------------
// Stop

bool Tolva_Dynamic_Music_System::DecideStopActivation(Tolva_Dynamic_Music_Stop_Trigger_Data const& rx, unsigned int uUnqueuePreset)
{
    Tolva_Dynamic_Music_ActiveTrack* pxCurrent = s_pxActiveTracks[0].get();
    bool const bOutro = rx.NeedToPlayOutro();
    // For a stop with an outro the seek is requested while more than the lead remains before the
    // outro, and the stop waits. Once a seek is under way, later updates fall through to the tests
    // below.
    if (pxCurrent->IsSeekState_None() && bOutro && pxCurrent->GetPlayTime() < pxCurrent->GetOutroTime() - kfOutroPrepareLead)
    {
        pxCurrent->PrepareToSeekToPosition(pxCurrent->GetOutroTime());
        return false;
    }
    // Starting before the outro seek is ready would leave nothing to activate when the jump is
    // due.
    if (pxCurrent->IsSeekingToLoop() || (bOutro && !pxCurrent->IsSeekState_Ready()))
        return false;
    if (rx.m_bWaitForBar && !pxCurrent->m_bBarCrossed)
        return false;
    // Either the outro comes at once and the jump is made here, or there is none and the fade can
    // begin. For a later outro UpdateStopTrigger makes the jump.
    if (rx.m_bOutroNow || !bOutro)
    {
        s_pxCurrentTrigger->Activate(0.0f, pxCurrent, uUnqueuePreset);
        if (rx.m_bOutroNow)
            pxCurrent->ActivateSeek();
        return true;
    }
    // The fade has to end before the outro's own position by more than the lead. With the outro at
    // 60, m_fOutroTime at 4 and a lead of 1, for example, 54 passes (58 < 59) and 55 does not.
    if (pxCurrent->GetPlayTime() + rx.m_fOutroTime < pxCurrent->GetOutroTime() - kfOutroPrepareLead)
    {
        s_pxCurrentTrigger->Activate(0.0f, pxCurrent, uUnqueuePreset);
        return true;
    }
    return false;
}

void Tolva_Dynamic_Music_System::UpdateStopTrigger(Tolva_Dynamic_Music_Stop_Trigger_Data const& rx, unsigned int uUnqueuePreset,
                                                   float fPrevious)
{
    Tolva_Dynamic_Music_ActiveTrack* pxCurrent = s_pxActiveTracks[0].get();
    if (!pxCurrent)
    {
        FinishedWithCurrentTrigger();
        return;
    }
    if (s_pxCurrentTrigger->m_bActivated)
        AdvanceClock(1.0f);
    else if (!DecideStopActivation(rx, uUnqueuePreset))
        return;
    float const fElapsed = s_pxCurrentTrigger->m_fElapsed;
    pxCurrent->SetAllLayerMaxVolume(rx.GetVolumeAtTime(fElapsed));
    // The jump is made once, as the clock passes m_fOutroTime: for 4, in the update that goes from
    // 3.99 to 4.01. With m_bOutroNow it was made on activation.
    if (!rx.m_bOutroNow && rx.NeedToPlayOutro() && fPrevious < rx.m_fOutroTime && fElapsed >= rx.m_fOutroTime)
        pxCurrent->ActivateSeek();
    if (fElapsed >= rx.GetFinishTime())
    {
        s_pxActiveTracks[0].reset();
        FinishedWithCurrentTrigger();
    }
}

// ---------------------------------------------------------------------------
// Join/release and levels

void Tolva_Dynamic_Music_System::UpdateJoinReleaseTrigger(Tolva_Dynamic_Music_JoinRelease_Trigger_Data const& rx,
                                                          unsigned int uUnqueuePreset)
{
    using JR = Tolva_Dynamic_Music_JoinRelease_Trigger_Data;
    Tolva_Dynamic_Music_ActiveTrack* pxCurrent = s_pxActiveTracks[0].get();
    if (!pxCurrent)
    {
        FinishedWithCurrentTrigger();
        return;
    }
    // Running, waiting for a bar line, or starting now. A trigger that has just started applies
    // its volumes for time 0 in the same update.
    if (s_pxCurrentTrigger->m_bActivated)
        AdvanceClock(rx.m_fQueuedRate);
    else if (rx.m_bWaitForBar && !pxCurrent->m_bBarCrossed)
        return;
    else
        s_pxCurrentTrigger->Activate(0.0f, pxCurrent, uUnqueuePreset);
    float const fElapsed = s_pxCurrentTrigger->m_fElapsed;
    // A release moves the layer's maximum and a join its minimum; a layer with any other mode is
    // left alone.
    for (int i = 0; i < 3; ++i)
        if (rx.m_aiMode[i] == JR::MODE_RELEASE)
            pxCurrent->SetLayerMaxVolume(i, rx.GetVolumeAtTime(i, fElapsed));
        else if (rx.m_aiMode[i] == JR::MODE_JOIN)
            pxCurrent->SetLayerMinVolume(i, rx.GetVolumeAtTime(i, fElapsed));
    // Tested after the volumes are set, so the last values reach the layers before the trigger
    // goes.
    if (fElapsed >= rx.GetFinishTime())
        FinishedWithCurrentTrigger();
}

void Tolva_Dynamic_Music_System::UpdateLevelsTrigger(Tolva_Dynamic_Music_Levels_Trigger_Data const& rx, unsigned int uUnqueuePreset)
{
    Tolva_Dynamic_Music_ActiveTrack* pxCurrent = s_pxActiveTracks[0].get();
    if (!pxCurrent)
    {
        FinishedWithCurrentTrigger();
        return;
    }
    if (s_pxCurrentTrigger->m_bActivated)
        AdvanceClock(rx.m_fQueuedRate);
    else if (rx.m_bWaitForBar && !pxCurrent->m_bBarCrossed)
        return;
    else
        s_pxCurrentTrigger->Activate(0.0f, pxCurrent, uUnqueuePreset);
    float const fElapsed = s_pxCurrentTrigger->m_fElapsed;
    // Worked out from the value the trigger holds for the layer, not from the layer's present
    // volume, so the change does not build on itself from frame to frame.
    for (int i = 0; i < 3; ++i)
        pxCurrent->SetLayerVolume(i, rx.GetVolumeAtTime(i, s_pxCurrentTrigger->m_afLayerVolumes[i], fElapsed, pxCurrent->m_pxTrackData));
    if (fElapsed >= rx.GetFinishTime(pxCurrent->m_pxTrackData))
        FinishedWithCurrentTrigger();
}
