// The brains' queued messages: a flush of 10,000 queued records (reaction
// requests 0x8036 with 8-byte payloads, queued and flushed in rounds of the
// queue's 1,024 records) through the game's send hook, against creating and
// sending the same messages directly. Both deliver each round before the
// next one. The floor row is the least a queue filled from workers and
// flushed in sender order must add to the direct sends: one atomic slot claim
// and one record store a message, and a stable ordering of each round by
// sender (here a plain std::stable_sort of the positions).
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"
#include "Tolva/Independent/Core/Tolva_ClassifiedList_System.h"
#include "Tolva/Independent/Entity/Tolva_Entity_System.h"
#include "Tolva/Independent/Network/Tolva_Message.h"
#include "Tolva/Independent/Network/Tolva_Network.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <numeric>
#include <cstring>
#include <new>

namespace
{
constexpr unsigned int kuMessages = 10000;
constexpr unsigned int kuReaction = 0x8036;

bool AnyMessage(Tolva_Message const*) { return true; }

void Start()
{
    static bool s_bStarted = false;
    if (s_bStarted)
        return;
    s_bStarted = true;
    Tolva_ClassifiedList_System::Initialise();
    Tolva_Entity_System::Initialise();
    Tolva_Network::Initialise(false, true, &AnyMessage, &AnyMessage, 1, 1, 1, nullptr);
    Tolva_Network::SetReadyForMessages(true);
}

// 97 brains' records, interleaved as workers queue them.
unsigned int Sender(unsigned int i) { return 5000 + (i * 7919u) % 97u; }

void* Payload(unsigned int u)
{
    void* const p = ::operator new(8);
    unsigned int const auWords[2] = {0xC156AE5Bu, u};
    std::memcpy(p, auWords, 8);
    return p;
}

void BM_FlushQueuedRecords(benchmark::State& rxState)
{
    Start();
    for (auto _ : rxState)
    {
        for (unsigned int u = 0; u < kuMessages;)
        {
            unsigned int const uRound = std::min(Kovo_Brain_StorageSystem::kuMaxQueuedMessages, kuMessages - u);
            for (unsigned int i = 0; i < uRound; ++i)
                Kovo_Brain_StorageSystem::QueueMessage(kuReaction, Sender(i), Sender(i), 0, false, Payload(u + i));
            Kovo_Brain_StorageSystem::SendQueuedMessages();
            Tolva_Network::Update();
            u += uRound;
        }
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuMessages);
}
BENCHMARK(BM_FlushQueuedRecords);

// The baseline: what a brain would do without the queue.
void BM_SendDirectly(benchmark::State& rxState)
{
    Start();
    for (auto _ : rxState)
    {
        for (unsigned int u = 0; u < kuMessages;)
        {
            unsigned int const uRound = std::min(Kovo_Brain_StorageSystem::kuMaxQueuedMessages, kuMessages - u);
            for (unsigned int i = 0; i < uRound; ++i)
            {
                void* const pPayload = Payload(u + i);
                if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kuReaction, 8, 0, nullptr))
                {
                    if (pxMessage->pData)
                        std::memcpy(pxMessage->pData, pPayload, 8);
                    pxMessage->uTargetGuid = pxMessage->uEntityGuid = Sender(i);
                    Tolva_Network::Send(pxMessage, true, true);
                }
                ::operator delete(pPayload);
            }
            Tolva_Network::Update();
            u += uRound;
        }
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuMessages);
}
BENCHMARK(BM_SendDirectly);

// The floor: the direct sends plus the slot claims, the record stores and
// the stable sender order a worker-filled queue needs.
void BM_FloorClaimOrderAndSend(benchmark::State& rxState)
{
    Start();
    struct Record
    {
        unsigned int m_uSender;
        void* m_pPayload;
    };
    static Record s_axRecords[Kovo_Brain_StorageSystem::kuMaxQueuedMessages];
    static unsigned int s_auOrder[Kovo_Brain_StorageSystem::kuMaxQueuedMessages];
    std::atomic<unsigned int> uClaimed{0u};
    for (auto _ : rxState)
    {
        for (unsigned int u = 0; u < kuMessages;)
        {
            unsigned int const uRound = std::min(Kovo_Brain_StorageSystem::kuMaxQueuedMessages, kuMessages - u);
            for (unsigned int i = 0; i < uRound; ++i)
                s_axRecords[uClaimed.fetch_add(1u, std::memory_order_relaxed)] = {Sender(i), Payload(u + i)};
            unsigned int const uCount = uClaimed.exchange(0u);
            std::iota(s_auOrder, s_auOrder + uCount, 0u);
            std::stable_sort(s_auOrder, s_auOrder + uCount,
                             [](unsigned int a, unsigned int b) { return s_axRecords[a].m_uSender < s_axRecords[b].m_uSender; });
            for (unsigned int i = 0; i < uCount; ++i)
            {
                Record const& rxRecord = s_axRecords[s_auOrder[i]];
                if (Tolva_Message* const pxMessage = Tolva_Network::CreateMessage(kuReaction, 8, 0, nullptr))
                {
                    if (pxMessage->pData)
                        std::memcpy(pxMessage->pData, rxRecord.m_pPayload, 8);
                    pxMessage->uTargetGuid = pxMessage->uEntityGuid = rxRecord.m_uSender;
                    Tolva_Network::Send(pxMessage, true, true);
                }
                ::operator delete(rxRecord.m_pPayload);
            }
            Tolva_Network::Update();
            u += uRound;
        }
    }
    rxState.SetItemsProcessed(static_cast<int64_t>(rxState.iterations()) * kuMessages);
}
BENCHMARK(BM_FloorClaimOrderAndSend);
} // namespace

BENCHMARK_MAIN();
