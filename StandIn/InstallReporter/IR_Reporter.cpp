/*
 * Folds each call into one record behind a mutex: the setters overwrite their field, start adds to
 * a count and logEvent appends. StandIn_Record returns a copy of the whole, which later calls do
 * not change. No order is enforced, so start completes even when no key was set.
 */
#include "StandIn/InstallReporter/IR_Reporter.h"

#include <mutex>

namespace
{
std::mutex s_xReporterMutex;
IR::Reporter::Record s_xRecord;
}  // namespace

IR::Reporter* IR::Reporter::shared()
{
    static Reporter* ls_pxReporter = new Reporter;
    return ls_pxReporter;
}

void IR::Reporter::setDeveloperKey(std::string key)
{
    std::lock_guard<std::mutex> xLock(s_xReporterMutex);
    s_xRecord.szDeveloperKey = std::move(key);
}

void IR::Reporter::setApplicationIdentifier(std::string identifier)
{
    std::lock_guard<std::mutex> xLock(s_xReporterMutex);
    s_xRecord.szApplicationIdentifier = std::move(identifier);
}

void IR::Reporter::setCustomerUserID(std::string identifier)
{
    std::lock_guard<std::mutex> xLock(s_xReporterMutex);
    s_xRecord.szCustomerUserID = std::move(identifier);
}

void IR::Reporter::waitForTrackingAuthorization(double timeoutSeconds)
{
    std::lock_guard<std::mutex> xLock(s_xReporterMutex);
    s_xRecord.dAuthorizationWait = timeoutSeconds;
}

void IR::Reporter::start(StartCompletion completion)
{
    {
        // Released before the completion runs, so that the completion can call logEvent or another
        // method here without deadlocking.
        std::lock_guard<std::mutex> xLock(s_xReporterMutex);
        ++s_xRecord.uStarts;
    }
    if (completion)
        completion("", "started");
}

void IR::Reporter::logEvent(std::string const& name, std::map<std::string, std::string> const& values)
{
    std::lock_guard<std::mutex> xLock(s_xReporterMutex);
    s_xRecord.axEvents.emplace_back(name, values);
}

IR::Reporter::Record IR::Reporter::StandIn_Record() const
{
    std::lock_guard<std::mutex> xLock(s_xReporterMutex);
    return s_xRecord;
}

void IR::Reporter::StandIn_Reset()
{
    std::lock_guard<std::mutex> xLock(s_xReporterMutex);
    // Assigning a fresh record also returns the wait and the start count to zero.
    s_xRecord = Record();
}
