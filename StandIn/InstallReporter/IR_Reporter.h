#pragma once
// Install-attribution reporter stand-in: records what the application hands
// it (developer key, store application identifier, customer user identifier,
// the authorisation wait, starts, named events with text values) and sends
// nothing anywhere. A start's completion runs at once on the calling thread
// with an empty error and a result text.
//
// Threads: any thread.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace IR
{
class Reporter
{
public:
    using StartCompletion = std::function<void(std::string const& error, std::string const& result)>;

    static Reporter* shared();

    void setDeveloperKey(std::string key);
    void setApplicationIdentifier(std::string identifier);
    void setCustomerUserID(std::string identifier);
    void waitForTrackingAuthorization(double timeoutSeconds);
    void start(StartCompletion completion);
    void logEvent(std::string const& name, std::map<std::string, std::string> const& values);

    struct Record
    {
        std::string szDeveloperKey;
        std::string szApplicationIdentifier;
        std::string szCustomerUserID;
        double dAuthorizationWait = 0.0;
        unsigned uStarts = 0;
        std::vector<std::pair<std::string, std::map<std::string, std::string>>> axEvents;
    };
    Record StandIn_Record() const;
    void StandIn_Reset();
};
}  // namespace IR
