#pragma once
// The kovo tests' game hooks of the brain message queue: every call is
// recorded (from any thread), and payloads are plain memory blocks (tests'
// own from MakePayload, or a brain's copies), freed by whichever hook takes
// them. A test chooses which message
// identifiers the send hook accepts; the destroy hook takes every record with
// a payload.
#include "Project/Kovo/Core/Kovo_Brain.h"
#include "Project/Kovo/Core/Kovo_Brain_StorageSystem.h"

#include <functional>
#include <vector>

namespace kovo_test_queued_message_hooks
{

struct Call
{
    bool m_bSend = false; // false: the destroy hook
    unsigned int m_uMessageID = 0;
    unsigned int m_uFirstGuid = 0;
    unsigned int m_uSecondGuid = 0;
    unsigned int m_uPayload = 0; // the payload's first word, 0 for none
    Kovo_Gamescene_AnimTemplateData m_xTemplate; // the payload of message 61
};

// Empties the record, accepts every identifier again and removes the callback.
void Reset();
// The send hook refuses this identifier from now on.
void RefuseID(unsigned int uMessageID);
// Runs inside the send hook before it answers (for hooks that queue again).
void SetOnSend(std::function<void(Kovo_Brain_StorageSystem::Kovo_Brain_QueuedMessage const&)> fnOnSend);
std::vector<Call> GetCalls();
// A payload block holding uValue, for QueueMessage.
void* MakePayload(unsigned int uValue);

} // namespace kovo_test_queued_message_hooks
