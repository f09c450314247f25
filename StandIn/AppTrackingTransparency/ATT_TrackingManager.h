#pragma once
// AppTrackingTransparency stand-in: the user's tracking authorisation. A
// request is answered on a thread of its own with the status the test (or
// the host) set; NotDetermined until then.
//
// Threads: any thread; handlers run on the answering thread. Tests join it
// with StandIn_WaitForAnswers.
#include <functional>

namespace ATT
{
enum class AuthorizationStatus : unsigned
{
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3,
};

class TrackingManager
{
public:
    using Handler = std::function<void(AuthorizationStatus)>;

    static void requestTrackingAuthorization(Handler handler);
    static AuthorizationStatus trackingAuthorizationStatus();

    // The answer the next requests get (the user's choice).
    static void StandIn_SetAnswer(AuthorizationStatus status);
    // Blocks until every request so far has been answered.
    static void StandIn_WaitForAnswers();
};
}  // namespace ATT
