#pragma once
// NS::NotificationCenter: named notifications delivered to the observers
// registered for them, on the thread that posts (no queue is ever given).
//
// Threads: any thread; observers run outside the centre's lock, on the posting
// thread.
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
    // Blocks capture nothing here: observers keep their state in their own statics.
    typedef void (*Block)(Notification const&);

    static NotificationCenter* defaultCenter();

    // Observes szName from pxObject (any sender when null); the answer is the
    // token removeObserver takes. Observers are called in registration order.
    unsigned addObserverForName(char const* szName, Object* pxObject, Block xBlock);
    void removeObserver(unsigned uToken);
    void postNotificationName(char const* szName, Object* pxObject);
};
}  // namespace NS
