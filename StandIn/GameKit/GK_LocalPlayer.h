#pragma once
// GameKit stand-in: the local player of the game service.
//
// Installing the authentication handler runs it once at once (as the service
// does at launch); each StandIn_SetAuthenticated (tests, the host) changes
// the player's state, posts kPlayerAuthenticationDidChangeNotificationName
// and runs the handler again, on the calling thread.
//
// Threads: any thread; the handler runs on the thread that changes the
// player's state.
#include "StandIn/Foundation/NS_Object.h"

#include <string>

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
    typedef void (*AuthenticateHandler)(UI::ViewController*, NS::Error const*);

    static LocalPlayer* local();

    bool isAuthenticated() const;
    // The player's display name (UTF-8); empty when none.
    std::string displayName() const;
    static void StandIn_SetDisplayName(std::string const& name);
    void setAuthenticateHandler(AuthenticateHandler xHandler);

    static void StandIn_SetAuthenticated(bool bAuthenticated, NS::Error const* pxError = nullptr);

private:
    LocalPlayer() : NS::Object("GKLocalPlayer") {}
};
}  // namespace GK
