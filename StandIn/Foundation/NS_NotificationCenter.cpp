/*
 * Keeps the observers in one process-wide vector under a mutex and gives each a token for its
 * removal. Posting copies the blocks that match the name and sender under the lock, then calls
 * them after letting go of it. An observer added during a post therefore misses that post, and one
 * removed during it may still be called.
 */
#include "StandIn/Foundation/NS_NotificationCenter.h"

#include <mutex>
#include <vector>

namespace NS_NotificationCenter_Local
{
namespace
{
struct Observer
{
    unsigned uToken;
    std::string szName;
    NS::Object* pxObject;
    NS::NotificationCenter::Block xBlock;
};

std::mutex g_xMutex;
std::vector<Observer> g_axObservers;
unsigned g_uNextToken = 1;
}  // namespace
}  // namespace NS_NotificationCenter_Local

NS::NotificationCenter* NS::NotificationCenter::defaultCenter()
{
    static NotificationCenter ls_xCenter;
    return &ls_xCenter;
}

unsigned NS::NotificationCenter::addObserverForName(char const* szName, Object* pxObject, Block xBlock)
{
    using namespace NS_NotificationCenter_Local;
    std::lock_guard<std::mutex> xLock(g_xMutex);
    // A null name is stored as an empty one, and a post with a null name matches it.
    g_axObservers.push_back(Observer{g_uNextToken, szName ? szName : "", pxObject, xBlock});
    return g_uNextToken++;
}

void NS::NotificationCenter::removeObserver(unsigned uToken)
{
    using namespace NS_NotificationCenter_Local;
    std::lock_guard<std::mutex> xLock(g_xMutex);
    for (auto it = g_axObservers.begin(); it != g_axObservers.end(); ++it)
        if (it->uToken == uToken)
        {
            // Erasing invalidates the iterator, so the loop must end here. An unknown token
            // changes nothing.
            g_axObservers.erase(it);
            return;
        }
}

void NS::NotificationCenter::postNotificationName(char const* szName, Object* pxObject)
{
    using namespace NS_NotificationCenter_Local;
    Notification const xNotification{szName ? szName : "", pxObject};
    // Observers run outside the lock (they may observe or post in turn).
    std::vector<Block> axBlocks;
    {
        std::lock_guard<std::mutex> xLock(g_xMutex);
        for (Observer const& xObserver : g_axObservers)
            if (xObserver.szName == xNotification.szName && (!xObserver.pxObject || xObserver.pxObject == pxObject))
                axBlocks.push_back(xObserver.xBlock);
    }
    for (Block const& xBlock : axBlocks)
        xBlock(xNotification);
}
