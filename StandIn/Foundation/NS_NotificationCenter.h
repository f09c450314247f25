#pragma once
// NS::NotificationCenter: named notifications delivered to the observers
// registered for them, on the thread that posts (no queue is ever given).
#include <functional>
#include <string>

namespace NS
{
class Object;

struct Notification
{
    std::string szName;
    Object* pxObject;  // the sender, or null
};

class NotificationCenter
{
public:
    typedef std::function<void(Notification const&)> Block;

    static NotificationCenter* defaultCenter();

    // Observes szName from pxObject (any sender when null); the answer is the
    // token removeObserver takes. Observers are called in registration order.
    unsigned addObserverForName(char const* szName, Object* pxObject, Block xBlock);
    void removeObserver(unsigned uToken);
    void postNotificationName(char const* szName, Object* pxObject);
};
}  // namespace NS
