#pragma once
// Tolva_NX_OS: the console-platform OS layer. This platform keeps it as a
// near-empty layer: there is no platform user account, so no user is ever
// valid, and the device is never handheld or out of focus as far as this
// layer knows.
//
// Threads: main thread only.

#include <cstdint>

class Tolva_NX_OS
{
public:
    typedef unsigned long long UserID;  // 0: no user
    typedef void* UserHandle;

    static void EarlyInitialise() {}
    static void InitializeLayer() {}
    static void InitializeAccount() {}
    static void InitializeUserPresence() {}
    static void LateInitialise() {}
    // Also the last step of the frame sequence.
    static void Update() {}
    static void HandleNotifications() {}
    static void Shutdown() {}

    // Hands function(data, value) to the background queue "Backgnd_OS_Tasks"
    // (8 entries, one consumer thread of its own); waits while it is full.
    static void SubmitBackgroundTask(void (*pfnFunction)(void*, uint32_t), void* pData, uint32_t uValue);
    // Blocks until every task submitted before the call has run (the queue
    // has one consumer, so a marker task queued now runs after them).
    static void WaitForBackgroundTasks();

    static void SetDescription(char const* szDescription) {}
    static void DeclareOpenOnlinePlaySession() {}
    static void DeclareCloseOnlinePlaySession() {}

    // No platform user names here: false, buffer untouched.
    static bool GetUserName(char* pszBuffer, unsigned uBufferSize) { return false; }
    static bool GetInAppScreenName(char* pszBuffer, unsigned uBufferSize) { return false; }

    static UserID* GetInitialUser() { return &s_uUserID; }
    static UserHandle* GetInitialUserHandle() { return &s_pUserHandle; }
    static bool IsUserValid() { return s_uUserID != 0; }

    static bool GetIsHandheld() { return false; }
    static bool GetIsInFocus() { return false; }

private:
    static inline UserID s_uUserID = 0;
    static inline UserHandle s_pUserHandle = nullptr;
};
