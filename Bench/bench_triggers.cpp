// Triggers over 10,000 run-time trigger entities, and the delayed static
// message queue, each next to a plain baseline doing the same work on a
// std::vector of structs (one thread on both sides):
//   Build: 10,000 triggers constructed (server table, trigger table,
//   updateable list) each given one (event 2, block) pair, vs push_back of
//   10,000 structs holding the same pair.
//   Update: one entity update pass; every trigger counts down and fires
//   event 2 every 16th frame (its block names no messages), vs the same
//   count-down and event walk over the vector.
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
#include "Tolva/Independent/Entity/Triggers/Tolva_ServerEntity_Trigger.h"
#include "Tolva/Independent/Entity/Tolva_StaticMessage_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace
{
constexpr unsigned int kCount = 10000;
constexpr int kFramesPerFire = 16;
constexpr unsigned int kReceiverGuid = 7000;
constexpr unsigned int kSenderGuid = 5000;

class BenchTrigger final : public Tolva_ServerEntity_Trigger
{
public:
    explicit BenchTrigger(int iPhase) : Tolva_ServerEntity_Trigger(38, true), m_iCountDown(iPhase) {}
    bool ShouldTrigger() override
    {
        if (--m_iCountDown > 0)
            return false;
        m_iCountDown = kFramesPerFire;
        return true;
    }
    void OnTrigger() override
    {
        ++s_uFired;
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

struct PlainDelayed
{
    float fTime;
    unsigned int uIndex;
    unsigned int uTarget;
    unsigned int uSender;
    unsigned short usID;
};

void EnsureWorld() { bench_EntityWorld::Ensure(); }

void MakeTriggers()
{
    Tolva_EventAndMessage xPair;
    xPair.usEventID = Tolva_ServerEntity_Trigger::kiEventTriggered;
    for (unsigned int u = 0; u < kCount; ++u)
    {
        BenchTrigger* const pxTrigger = new BenchTrigger(static_cast<int>(u % kFramesPerFire) + 1);
        pxTrigger->SetEvents(1, &xPair);
        pxTrigger->SetEntityActive(true);
    }
}

std::vector<PlainTrigger> MakePlain()
{
    std::vector<PlainTrigger> xTriggers;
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
        benchmark::DoNotOptimize(xTriggers.data());
    }
}
BENCHMARK(BM_Build_Vector);

void BM_Update_Triggers(benchmark::State& state)
{
    EnsureWorld();
    MakeTriggers();
    BenchTrigger::s_uFired = 0;
    for (auto _ : state)
        Tolva_Entity_System::Update();
    state.counters["fired"] = benchmark::Counter(BenchTrigger::s_uFired, benchmark::Counter::kAvgIterations);
    Tolva_Entity_System::DestroyAllEntities();
}
BENCHMARK(BM_Update_Triggers);

void BM_Update_Vector(benchmark::State& state)
{
    std::vector<PlainTrigger> xTriggers = MakePlain();
    unsigned int uSent = 0;
    unsigned int uFired = 0;
    for (auto _ : state)
    {
        for (PlainTrigger& rxTrigger : xTriggers)
        {
            if (!rxTrigger.bActive || --rxTrigger.iCountDown > 0)
                continue;
            rxTrigger.iCountDown = kFramesPerFire;
            ++uFired;
            if (rxTrigger.usEvent == 2 && rxTrigger.usBlock != 0xFFFF)
                ++uSent;
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(uSent);
    state.counters["fired"] = benchmark::Counter(uFired, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Update_Vector);

void BM_DispatchQueue_Handler(benchmark::State& state)
{
    EnsureWorld();
    Receiver xReceiver;
    Tolva_StaticMessage_Handler& rxHandler = Tolva_StaticMessage_System::s_xHandler;
    Tolva_StaticMessage xMessage;
    xMessage.m_uTargetGuid = kReceiverGuid;
    Tolva_TimersTestAccess::SetGameTime(1.0f);
    for (auto _ : state)
    {
        for (unsigned int u = 0; u < Tolva_StaticMessage_Handler::kiMaxDelayed; ++u)
        {
            xMessage.m_usMessageID = static_cast<unsigned short>(200 + u % 7);
            xMessage.m_fDelay = 0.25f + static_cast<float>(u % 5) * 0.1f;
            rxHandler.QueueMessage(xMessage, kSenderGuid, u, 0.0f);
        }
        rxHandler.Update();
    }
    benchmark::DoNotOptimize(xReceiver.m_uSum);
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
            rxEntry.fTime -= 1.0f;
            if (rxEntry.fTime <= 0.0f)
                xDue.push_back(rxEntry);
        }
        xQueue.clear();
        std::sort(xDue.begin(), xDue.end(), [](PlainDelayed const& a, PlainDelayed const& b) {
            return a.fTime != b.fTime ? a.fTime < b.fTime : a.uIndex < b.uIndex;
        });
        for (PlainDelayed const& rxEntry : xDue)
        {
            // The same message as the handler delivers: identifier, target and sender.
            xEngineMessage.usMsgID = rxEntry.usID;
            xEngineMessage.uTargetGuid = rxEntry.uTarget;
            xEngineMessage.uEntityGuid = rxEntry.uSender;
            xByGuid.find(rxEntry.uTarget)->second->HandleMessage(&xEngineMessage);
        }
    }
    benchmark::DoNotOptimize(xReceiver.m_uSum);
    state.counters["delivered"] = benchmark::Counter(xReceiver.m_uCount, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DispatchQueue_Vector);
} // namespace

BENCHMARK_MAIN();
