#include "Tests/Project/Kovo/Core/Kovo_TestQueuedMessageHooks.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <mutex>

namespace kovo_test_queued_message_hooks
{

struct State
{
    std::mutex m_xMutex;
    std::vector<Call> m_axCalls;
    std::vector<unsigned int> m_auRefused;
    std::function<void(Kovo_Brain_StorageSystem::Kovo_Brain_QueuedMessage const&)> m_fnOnSend;
};

static State& GetState()
{
    static State s_xState;
    return s_xState;
}

void Reset()
{
    State& rxState = GetState();
    std::lock_guard<std::mutex> xLock(rxState.m_xMutex);
    rxState.m_axCalls.clear();
    rxState.m_auRefused.clear();
    rxState.m_fnOnSend = nullptr;
}

void RefuseID(unsigned int uMessageID)
{
    State& rxState = GetState();
    std::lock_guard<std::mutex> xLock(rxState.m_xMutex);
    rxState.m_auRefused.push_back(uMessageID);
}

void SetOnSend(std::function<void(Kovo_Brain_StorageSystem::Kovo_Brain_QueuedMessage const&)> fnOnSend)
{
    GetState().m_fnOnSend = std::move(fnOnSend);
}

std::vector<Call> GetCalls()
{
    State& rxState = GetState();
    std::lock_guard<std::mutex> xLock(rxState.m_xMutex);
    return rxState.m_axCalls;
}

void* MakePayload(unsigned int uValue)
{
    void* pData = ::operator new(sizeof uValue);
    *static_cast<unsigned int*>(pData) = uValue;
    return pData;
}

static bool Record(bool bSend, Kovo_Brain_StorageSystem::Kovo_Brain_QueuedMessage& rxMessage)
{
    State& rxState = GetState();
    Call xCall;
    xCall.m_bSend = bSend;
    xCall.m_uMessageID = rxMessage.m_uMessageID;
    xCall.m_uFirstGuid = rxMessage.m_uFirstGuid;
    xCall.m_uSecondGuid = rxMessage.m_uSecondGuid;
    unsigned int* const puPayload = static_cast<unsigned int*>(rxMessage.m_pData);
    xCall.m_uPayload = puPayload ? *puPayload : 0u;
    if (puPayload && rxMessage.m_uMessageID == 61u)
        std::memcpy(&xCall.m_xTemplate, rxMessage.m_pData, sizeof xCall.m_xTemplate);
    bool bTaken = true;
    {
        std::lock_guard<std::mutex> xLock(rxState.m_xMutex);
        if (bSend)
            bTaken = std::find(rxState.m_auRefused.begin(), rxState.m_auRefused.end(), rxMessage.m_uMessageID) ==
                     rxState.m_auRefused.end();
        else
            bTaken = puPayload != nullptr;
        rxState.m_axCalls.push_back(xCall);
    }
    if (bTaken)
    {
        ::operator delete(rxMessage.m_pData);
        rxMessage.m_pData = nullptr;
    }
    return bTaken;
}

} // namespace kovo_test_queued_message_hooks

bool Kovo_Brain_StorageSystem::Project_SendQueuedMessage(Kovo_Brain_QueuedMessage& rxMessage)
{
    kovo_test_queued_message_hooks::State& rxState = kovo_test_queued_message_hooks::GetState();
    if (rxState.m_fnOnSend)
        rxState.m_fnOnSend(rxMessage);
    return kovo_test_queued_message_hooks::Record(true, rxMessage);
}

bool Kovo_Brain_StorageSystem::Project_DestroyQueuedMessage(Kovo_Brain_QueuedMessage& rxMessage)
{
    return kovo_test_queued_message_hooks::Record(false, rxMessage);
}
