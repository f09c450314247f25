// Triggers over 10,000 run-time trigger entities, and the delayed static
// message queue, each next to a plain baseline doing the same work on a
// std::vector of structs (one thread on both sides):
//   Build: 10,000 triggers constructed (server table, trigger table,
//   updateable list) each given one (event 2, block) pair, vs push_back of
//   10,000 structs holding the same pair.
//   Update: one entity update pass; every trigger counts down and fires
//   event 2 every 16th frame (its block names no messages), vs the same
//   count-down and event walk over the vector.
//   UpdateMixed: one entity update pass over 10,000 level-logic entities, a
//   quarter each: repeating time triggers (periods 0.25 to 1 s, event 2
//   on each firing), looping timelines (two entries, blocks naming no
//   messages), splitters with a pending delayed output that does not fall
//   due, idle action triggers; 1/60 s of game time a frame. The baseline
//   walks a vector of structs with the same kinds and arithmetic.
//   DispatchQueue: 100 delayed messages queued (a full queue), then one
//   queue update that finds them all due, sorts them and delivers each to a
//   receiver entity, vs 100 structs (time, index, target, sender,
//   identifier) counted down, sorted by (time, index) and handed to the
//   receiver as one reused engine message through a guid map.
// Run pinned: taskset -c 1-2 build/bench/Bench/bench_triggers --benchmark_repetitions=3
#include "Bench/bench_EntityWorld.h"
#include "Tests/Tolva/Independent/Core/Tolva_TimersTestAccess.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_ActionTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_SplitterBlock.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimeTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_TimelineTrigger.h"
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace
{
// Each workload is timed twice, once through the entity system and once as a plain walk over
// structs, with shared constants and formulas keeping both sides on the same data. MakeTriggers
// and MakeMixed fill the entity system, while MakePlain and MakePlainMixed build the matching
// vectors. The entities, the firing counter and the game time are global state, so a benchmark
// sets up what it needs before its timed loop and clears up afterwards. The two queue benchmarks
// share the Receiver type, whose running sum and count show that the messages arrived.
constexpr unsigned int kCount = 10000;
constexpr int kFramesPerFire = 16;
constexpr unsigned int kReceiverGuid = 7000;
constexpr unsigned int kSenderGuid = 5000;

// A trigger that decides by itself when to fire, by counting frames instead of testing the world.
// The firing count is static because nothing keeps pointers to the single triggers after
// MakeTriggers returns.
class BenchTrigger final : public Tolva_ServerEntity_Trigger
{
public:
    explicit BenchTrigger(int iPhase) : Tolva_ServerEntity_Trigger(38, true), m_iCountDown(iPhase) {}
    bool ShouldTrigger() override
    {
        // The count goes down before the test, so a phase of 1 fires on the first call and a phase
        // of 16 on the sixteenth. After that the reload gives one firing every 16 calls.
        if (--m_iCountDown > 0)
            return false;
        m_iCountDown = kFramesPerFire;
        return true;
    }
    void OnTrigger() override
    {
        ++s_uFired;
        // The base handler still runs, so the engine's own firing work stays inside the timed
        // update and is not replaced by the counter.
        Tolva_ServerEntity_Trigger::OnTrigger();
    }
    bool HasClientEntities() const override { return false; }
    static inline unsigned int s_uFired = 0;

private:
    int m_iCountDown;
};

class Receiver final : public Tolva_Entity_Server
{
public:
    Receiver() : Tolva_Entity_Server(7, kReceiverGuid) {}
    bool HandleMessage(Tolva_Message const* pxMessage) override
    {
        // Mixing the identifier and the sender into a sum makes both sides read the delivered
        // message, so the delivery has a result that must be computed.
        m_uSum += pxMessage->usMsgID ^ pxMessage->uEntityGuid;
        ++m_uCount;
        return true;
    }
    bool HasClientEntities() const override { return false; }
    unsigned int m_uSum = 0;
    unsigned int m_uCount = 0;
};

struct PlainTrigger
{
    unsigned int uGuid;
    bool bActive;
    int iCountDown;
    unsigned short usEvent;
    unsigned short usBlock;
};

// uIndex is the position in the queue and breaks ties between entries whose fTime is equal.
struct PlainDelayed
{
    float fTime;
    unsigned int uIndex;
    unsigned int uTarget;
    unsigned int uSender;
    unsigned short usID;
};

void EnsureWorld() { bench_EntityWorld::Ensure(); }

// The new triggers are not returned or kept here. Each caller ends their life with
// DestroyAllEntities, and without that call the next batch would be added to this one.
void MakeTriggers()
{
    Tolva_EventAndMessage xPair;
    xPair.usEventID = Tolva_ServerEntity_Trigger::kiEventTriggered;
    for (unsigned int u = 0; u < kCount; ++u)
    {
        // Phases run from 1 to 16 in turn. As 10,000 divides evenly by 16, each phase is held by
        // 625 triggers, which spreads the firings evenly over the frames instead of bunching them
        // in one.
        BenchTrigger* const pxTrigger = new BenchTrigger(static_cast<int>(u % kFramesPerFire) + 1);
        pxTrigger->SetEvents(1, &xPair);
        pxTrigger->SetEntityActive(true);
    }
}

std::vector<PlainTrigger> MakePlain()
{
    // Nothing is reserved, so the vector's regrowth is part of the cost when BM_Build_Vector times
    // this function.
    std::vector<PlainTrigger> xTriggers;
    // Uses the same phase formula as MakeTriggers, so both sides have the same firing pattern.
    // Block 0xFFFF is the value that the update walk tests for and does not count as a send.
    for (unsigned int u = 0; u < kCount; ++u)
        xTriggers.push_back(PlainTrigger{10000000u + u, true, static_cast<int>(u % kFramesPerFire) + 1, 2, 0xFFFF});
    return xTriggers;
}

void BM_Build_Triggers(benchmark::State& state)
{
    EnsureWorld();
    for (auto _ : state)
    {
        MakeTriggers();
        // Destruction is kept out of the measured time but must happen in each pass, or the world
        // would grow by 10,000 triggers per iteration.
        state.PauseTiming();
        Tolva_Entity_System::DestroyAllEntities();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Build_Triggers);

void BM_Build_Vector(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::vector<PlainTrigger> xTriggers = MakePlain();
        // Letting the data pointer escape stops the compiler from dropping a vector that nobody
        // reads.
        benchmark::DoNotOptimize(xTriggers.data());
    }
}
BENCHMARK(BM_Build_Vector);

void BM_Update_Triggers(benchmark::State& state)
{
    EnsureWorld();
    MakeTriggers();
    // The library may call this function several times while it looks for a suitable iteration
    // count, and the static counter would carry the firings of earlier calls into this one.
    BenchTrigger::s_uFired = 0;
    for (auto _ : state)
        Tolva_Entity_System::Update();
    // kAvgIterations divides the total by the number of iterations, so this reads as firings per
    // frame and can be compared directly with the vector side.
    state.counters["fired"] = benchmark::Counter(BenchTrigger::s_uFired, benchmark::Counter::kAvgIterations);
    // Triggers left alive would be updated, and timed, by the next benchmark that calls the entity
    // update.
    Tolva_Entity_System::DestroyAllEntities();
}
BENCHMARK(BM_Update_Triggers);

void BM_Update_Vector(benchmark::State& state)
{
    // Built once outside the loop, so the countdowns carry on from pass to pass. Since the phases
    // are evenly spread, each pass fires exactly 625 entries.
    std::vector<PlainTrigger> xTriggers = MakePlain();
    unsigned int uSent = 0;
    unsigned int uFired = 0;
    for (auto _ : state)
    {
        for (PlainTrigger& rxTrigger : xTriggers)
        {
            // The short circuit matters: an inactive entry is skipped before its countdown is
            // touched.
            if (!rxTrigger.bActive || --rxTrigger.iCountDown > 0)
                continue;
            rxTrigger.iCountDown = kFramesPerFire;
            ++uFired;
            // The second test fails for every entry MakePlain builds, so uSent stays 0 and what is
            // measured is the cost of the check.
            if (rxTrigger.usEvent == 2 && rxTrigger.usBlock != 0xFFFF)
                ++uSent;
        }
        // Tells the compiler that memory may be read here, so the countdown writes of one pass
        // cannot be merged with those of the next.
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(uSent);
    state.counters["fired"] = benchmark::Counter(uFired, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Update_Vector);

constexpr float kfMixedStep = 1.0f / 60.0f;

float MixedPeriod(unsigned int u) { return 0.25f + static_cast<float>(u % 4) * 0.25f; }

// Kinds are dealt out by u % 4, which gives 2,500 of each in an interleaved order. MakePlainMixed
// uses the same rule, so entity u and struct u are of the same kind.
void MakeMixed()
{
    Tolva_EventAndMessage xPair;
    xPair.usEventID = Tolva_ServerEntity_Trigger::kiEventTriggered;
    Tolva_TimelineTrigger_MessageBlock axEntries[2];
    // The same two times, 0 and 0.5, stand in the afEntries of the plain side and have to be
    // changed together with them.
    axEntries[0].fTime = 0.0f;
    axEntries[1].fTime = 0.5f;
    Tolva_SplitterBlockOutput xOutput;
    for (unsigned int u = 0; u < kCount; ++u)
    {
        switch (u % 4)
        {
        case 0:
        {
            auto* const pxTime = new Tolva_ServerEntity_TimeTrigger(1, MixedPeriod(u), true);
            pxTime->SetFlags(Tolva_ServerEntity_TimeTrigger::kuFlagRepeat);
            pxTime->SetEvents(1, &xPair);
            break;
        }
        case 1:
        {
            auto* const pxTimeline = new Tolva_ServerEntity_TimelineTrigger(42);
            pxTimeline->SetEntries(2, axEntries);
            pxTimeline->SetFlags(Tolva_ServerEntity_TimelineTrigger::kuFlagLoop);
            break;
        }
        case 2:
        {
            auto* const pxSplitter = new Tolva_ServerEntity_SplitterBlock(11);
            pxSplitter->SetFlags(Tolva_ServerEntity_SplitterBlock::kuFlagDelayed);
            pxSplitter->SetOutputs(1, &xOutput);
            pxSplitter->SetDelays(1.0e9f, 1.0e9f);
            // The output is triggered last, once the flag, the output and the delays are in place,
            // so that it is the long delay that is pending.
            pxSplitter->TriggerOutput(0, true);
            break;
        }
        default:
            (new Tolva_ServerEntity_ActionTrigger(97, true))->SetActionKey(u);
            break;
        }
    }
}

// One record serves all four kinds, so the baseline walks a single vector. What fRemaining means
// depends on uKind.
struct PlainMixed
{
    unsigned int uKind;
    bool bActive;
    float fPeriod;
    float fRemaining;   // time trigger: remaining; timeline: timer; splitter: pending timer
    unsigned int uFlags;
    float afEntries[2];
    unsigned short usEvent;
    unsigned short usBlock;
    bool bPending;
};

std::vector<PlainMixed> MakePlainMixed()
{
    std::vector<PlainMixed> xMixed;
    for (unsigned int u = 0; u < kCount; ++u)
    {
        unsigned int const uKind = u % 4;
        float const fPeriod = uKind == 0 ? MixedPeriod(u) : 0.0f;
        // The fourth value is the starting fRemaining: 1e9 for a splitter, the period for a time
        // trigger, and 0 for the other two kinds, so a timeline starts at time 0.
        xMixed.push_back(PlainMixed{uKind, true, fPeriod, uKind == 2 ? 1.0e9f : fPeriod, 1u, {0.0f, 0.5f}, 2, 0xFFFF, false});
    }
    return xMixed;
}

void BM_UpdateMixed_Triggers(benchmark::State& state)
{
    EnsureWorld();
    MakeMixed();
    Tolva_TimersTestAccess::SetGameTime(kfMixedStep);
    for (auto _ : state)
        Tolva_Entity_System::Update();
    Tolva_Entity_System::DestroyAllEntities();
    // The game time set above is shared by the whole process, so it is put back before another
    // benchmark runs.
    Tolva_Timers::Test_Reset();
}
BENCHMARK(BM_UpdateMixed_Triggers);

void BM_UpdateMixed_Vector(benchmark::State& state)
{
    std::vector<PlainMixed> xMixed = MakePlainMixed();
    unsigned int uSent = 0;
    for (auto _ : state)
    {
        for (PlainMixed& rxEntity : xMixed)
        {
            if (!rxEntity.bActive)
                continue;
            switch (rxEntity.uKind)
            {
            case 0:
                rxEntity.fRemaining -= kfMixedStep;
                if (rxEntity.fRemaining <= 0.0f)
                {
                    // The overshoot is carried into the next period. With a period of 0.25 and
                    // -0.01 left, fmod keeps the sign and the new value is 0.24, so the long-run
                    // rate does not drift.
                    rxEntity.fRemaining = rxEntity.fPeriod + std::fmod(rxEntity.fRemaining, rxEntity.fPeriod);
                    if (rxEntity.usEvent == 2 && rxEntity.usBlock != 0xFFFF)
                        ++uSent;
                }
                break;
            case 1:
            {
                // An entry fires when it lies in the half-open step from fOld up to but not
                // including fTimer. Entry 0 therefore fires on the very first frame, and an entry
                // exactly on a frame boundary fires in one step, not in two.
                float const fOld = rxEntity.fRemaining;
                float fTimer = fOld + kfMixedStep;
                for (float const fEntry : rxEntity.afEntries)
                    if (fOld <= fEntry && fEntry < fTimer)
                        ++uSent;
                // Passing the last entry wraps the timer. From about 0.508 it goes to 0.008, and
                // the second walk fires the entries the wrapped part has already passed, here the
                // one at 0. The next frame starts above 0 and does not fire it again.
                if (fTimer > rxEntity.afEntries[1])
                {
                    fTimer = std::fmod(fTimer, rxEntity.afEntries[1]);
                    for (float const fEntry : rxEntity.afEntries)
                        if (fEntry < fTimer)
                            ++uSent;
                }
                rxEntity.fRemaining = fTimer;
                break;
            }
            case 2:
                // Floats near 1e9 are 64 apart, so taking off 1/60 leaves the value unchanged and
                // the delay stays pending however many frames run. The test above zero would also
                // keep an expired delay from firing twice.
                if (rxEntity.fRemaining > 0.0f)
                {
                    rxEntity.fRemaining -= kfMixedStep;
                    if (rxEntity.fRemaining <= 0.0f)
                        ++uSent;
                }
                break;
            // bPending is false in every struct MakePlainMixed builds, so an idle action trigger
            // costs one test.
            default:
                if (rxEntity.bPending)
                    ++uSent;
                break;
            }
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(uSent);
}
BENCHMARK(BM_UpdateMixed_Vector);

void BM_DispatchQueue_Handler(benchmark::State& state)
{
    EnsureWorld();
    Receiver xReceiver;
    Tolva_StaticMessage_Handler& rxHandler = Tolva_StaticMessage_System::s_xHandler;
    Tolva_StaticMessage xMessage;
    xMessage.m_uTargetGuid = kReceiverGuid;
    // The longest delay queued is 0.25 + 4 * 0.1 = 0.65, so a step of 1.0 makes the whole queue
    // due. Each pass can then fill the queue to its limit again.
    Tolva_TimersTestAccess::SetGameTime(1.0f);
    for (auto _ : state)
    {
        for (unsigned int u = 0; u < Tolva_StaticMessage_Handler::kiMaxDelayed; ++u)
        {
            xMessage.m_usMessageID = static_cast<unsigned short>(200 + u % 7);
            // Five different delays are shared by the messages in turn, so many fall due at equal
            // times and the sort has real ties to settle.
            xMessage.m_fDelay = 0.25f + static_cast<float>(u % 5) * 0.1f;
            rxHandler.QueueMessage(xMessage, kSenderGuid, u, 0.0f);
        }
        rxHandler.Update();
    }
    benchmark::DoNotOptimize(xReceiver.m_uSum);
    // With nothing lost this equals kiMaxDelayed on both sides, so a lower figure shows that
    // messages were dropped.
    state.counters["delivered"] = benchmark::Counter(xReceiver.m_uCount, benchmark::Counter::kAvgIterations);
    Tolva_Timers::Test_Reset();
}
BENCHMARK(BM_DispatchQueue_Handler);

void BM_DispatchQueue_Vector(benchmark::State& state)
{
    Receiver xReceiver;
    std::unordered_map<unsigned int, Receiver*> xByGuid{{kReceiverGuid, &xReceiver}};
    std::vector<PlainDelayed> xQueue;
    std::vector<PlainDelayed> xDue;
    // Both vectors get their full capacity before timing starts, and clear() keeps it, so no pass
    // allocates for them.
    xQueue.reserve(Tolva_StaticMessage_Handler::kiMaxDelayed);
    xDue.reserve(Tolva_StaticMessage_Handler::kiMaxDelayed);
    Tolva_Message xEngineMessage{};
    for (auto _ : state)
    {
        for (unsigned int u = 0; u < Tolva_StaticMessage_Handler::kiMaxDelayed; ++u)
            xQueue.push_back(PlainDelayed{0.25f + static_cast<float>(u % 5) * 0.1f, u, kReceiverGuid, kSenderGuid,
                                          static_cast<unsigned short>(200 + u % 7)});
        xDue.clear();
        for (PlainDelayed& rxEntry : xQueue)
        {
            // Times become negative once due, from 0.25 - 1 = -0.75 up to about -0.35, and the
            // most overdue entry has the smallest value.
            rxEntry.fTime -= 1.0f;
            if (rxEntry.fTime <= 0.0f)
                xDue.push_back(rxEntry);
        }
        // Dropping the whole queue is right because the step of 1.0 exceeds every delay, so
        // nothing in it is still waiting.
        xQueue.clear();
        // std::sort does not keep the order of equal elements, so the index has to be part of the
        // key. Entries 0, 5 and 10 all reach -0.75 and come out in that order.
        std::sort(xDue.begin(), xDue.end(), [](PlainDelayed const& a, PlainDelayed const& b) {
            return a.fTime != b.fTime ? a.fTime < b.fTime : a.uIndex < b.uIndex;
        });
        for (PlainDelayed const& rxEntry : xDue)
        {
            // The same message as the handler delivers: identifier, target and sender.
            xEngineMessage.usMsgID = rxEntry.usID;
            xEngineMessage.uTargetGuid = rxEntry.uTarget;
            xEngineMessage.uEntityGuid = rxEntry.uSender;
            // The map holds the one guid that every entry has as its target, so the find cannot
            // miss and its result is used directly.
            xByGuid.find(rxEntry.uTarget)->second->HandleMessage(&xEngineMessage);
        }
    }
    benchmark::DoNotOptimize(xReceiver.m_uSum);
    state.counters["delivered"] = benchmark::Counter(xReceiver.m_uCount, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DispatchQueue_Vector);
} // namespace

BENCHMARK_MAIN();
