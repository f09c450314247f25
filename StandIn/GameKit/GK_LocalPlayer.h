#pragma once
// GameKit stand-in: the local player of the game service.
//
// Installing the authentication handler runs it once at once (as the service
// does at launch); each StandIn_SetAuthenticated (tests, the host) changes
// the player's state, posts kPlayerAuthenticationDidChangeNotificationName
// and runs the handler again, on the calling thread.
#include "StandIn/Foundation/NS_Object.h"

#include <functional>

namespace NS
{
struct Error;
}
namespace UI
{
class ViewController;
}

namespace GK
{
inline constexpr char const* kPlayerAuthenticationDidChangeNotificationName =
    "GKPlayerAuthenticationDidChangeNotificationName";

class LocalPlayer : public NS::Object
{
public:
    // The handler gets the service's sign-in controller (none here) and an
    // error (none unless a test gives one).
    typedef std::function<void(UI::ViewController*, NS::Error const*)> AuthenticateHandler;

    static LocalPlayer* local();

    bool isAuthenticated() const;
    void setAuthenticateHandler(AuthenticateHandler xHandler);

    static void StandIn_SetAuthenticated(bool bAuthenticated, NS::Error const* pxError = nullptr);

private:
    LocalPlayer() : NS::Object("GKLocalPlayer") {}
};
}  // namespace GK
