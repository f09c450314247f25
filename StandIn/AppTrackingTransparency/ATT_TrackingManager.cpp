/*
 * Hands a preset answer to tracking requests on worker threads. A request copies the answer under
 * the mutex and starts a thread that stores it as the status, then calls the handler. Answer and
 * status are separate, so setting an answer alone leaves the reported status as it was.
 */
#include "StandIn/AppTrackingTransparency/ATT_TrackingManager.h"

#include <mutex>
#include <thread>
#include <vector>

namespace
{
std::mutex s_xTrackingMutex;
ATT::AuthorizationStatus s_eAnswer = ATT::AuthorizationStatus::NotDetermined;
ATT::AuthorizationStatus s_eStatus = ATT::AuthorizationStatus::NotDetermined;
// Answering threads, joined at the latest when the process ends.
struct AnswerThreads
{
    std::vector<std::thread> axThreads;
    ~AnswerThreads()
    {
        // Destroying a joinable std::thread ends the process through std::terminate, so leftovers
        // are joined here.
        for (std::thread& xThread : axThreads)
            if (xThread.joinable())
                xThread.join();
    }
};
AnswerThreads s_xAnswers;
}  // namespace

void ATT::TrackingManager::requestTrackingAuthorization(Handler handler)
{
    std::lock_guard<std::mutex> xLock(s_xTrackingMutex);
    AuthorizationStatus const eAnswer = s_eAnswer;
    s_xAnswers.axThreads.emplace_back([handler, eAnswer] {
        {
            std::lock_guard<std::mutex> xInner(s_xTrackingMutex);
            s_eStatus = eAnswer;
        }
        // The inner lock is gone by now, so the handler may query the status without deadlock.
        if (handler)
            handler(eAnswer);
    });
}

ATT::AuthorizationStatus ATT::TrackingManager::trackingAuthorizationStatus()
{
    std::lock_guard<std::mutex> xLock(s_xTrackingMutex);
    return s_eStatus;
}

void ATT::TrackingManager::StandIn_SetAnswer(AuthorizationStatus status)
{
    std::lock_guard<std::mutex> xLock(s_xTrackingMutex);
    s_eAnswer = status;
}

void ATT::TrackingManager::StandIn_WaitForAnswers()
{
    std::vector<std::thread> axThreads;
    {
        std::lock_guard<std::mutex> xLock(s_xTrackingMutex);
        // Swapped out so the joins run unlocked; the answering threads need this mutex to finish.
        axThreads.swap(s_xAnswers.axThreads);
    }
    for (std::thread& xThread : axThreads)
        xThread.join();
}
