/*
 * Serves tagged resource packs from folders on disk, with switches that let a test plan failures
 * or hold requests back. A request gains access through one of the two begin calls, and only then
 * does pathForResource find files in its pack. Tags on the device, planned failures and held
 * requests are process-wide behind one mutex, while the accessing and finished flags belong to
 * each request. Completions run on the calling thread with the mutex released, so they may call
 * back into this class. A held request gets its completion from StandIn_CompleteHeld.
 */
#include "StandIn/Foundation/NS_BundleResourceRequest.h"

#include "StandIn/Foundation/NS_Bundle.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <vector>

namespace NS_BundleResourceRequest_Local
{
namespace
{
struct Held
{
    // Not owned; release() takes a request's entries out of the list before deleting it.
    NS::BundleResourceRequest* pxRequest;
    std::function<void(NS::Error const*)> fnCompletion;
};

// Guards all the variables below. It is not recursive.
std::mutex g_xMutex;
std::string g_szPackRoot;
std::set<std::string> g_xOnDevice;
std::map<std::string, NS::Error> g_xFailures;
std::vector<Held> g_axHeld;
bool g_bHold = false;
double g_dHeldProgress = 0.0;
unsigned g_uFullAccesses = 0;

// Reads g_szPackRoot without locking, so the caller must hold g_xMutex. With resource path /app
// and no root set, tag "level2" gives /app/OnDemandPacks/level2. The bundle's own mutex is taken
// inside g_xMutex here, so bundle code must not call into this class while holding its lock.
std::string PackFolder(std::string const& szTag)
{
    std::string const szRoot =
        g_szPackRoot.empty() ? NS::Bundle::mainBundle()->resourcePath() + "/OnDemandPacks" : g_szPackRoot;
    return szRoot + "/" + szTag;
}

bool IsFolder(std::string const& szPath)
{
    // stat follows links, so a link to a folder counts as a pack.
    struct stat xStat;
    return ::stat(szPath.c_str(), &xStat) == 0 && S_ISDIR(xStat.st_mode);
}
} // namespace
} // namespace NS_BundleResourceRequest_Local

namespace NS
{

BundleResourceRequest* BundleResourceRequest::initWithTag(char const* tag) { return new BundleResourceRequest(tag); }

void BundleResourceRequest::release()
{
    {
        std::lock_guard<std::mutex> xLock(NS_BundleResourceRequest_Local::g_xMutex);
        // After this, a later StandIn_CompleteHeld finds no entry for the request: it neither
        // calls the completion nor touches the deleted object.
        NS_BundleResourceRequest_Local::g_axHeld.erase(std::remove_if(NS_BundleResourceRequest_Local::g_axHeld.begin(), NS_BundleResourceRequest_Local::g_axHeld.end(),
                                      [this](NS_BundleResourceRequest_Local::Held const& xHeld) { return xHeld.pxRequest == this; }),
                       NS_BundleResourceRequest_Local::g_axHeld.end());
    }
    delete this;
}

void BundleResourceRequest::setPreservationPriority(double, char const*) {}

void BundleResourceRequest::conditionallyBeginAccessingResources(std::function<void(bool)> const& completion)
{
    bool bAvailable;
    {
        std::lock_guard<std::mutex> xLock(NS_BundleResourceRequest_Local::g_xMutex);
        // The tag must be marked as on the device and its folder must exist. This check uses up no
        // planned failure, ignores the hold and is not counted as a full access.
        bAvailable = NS_BundleResourceRequest_Local::g_xOnDevice.count(m_szTag) && NS_BundleResourceRequest_Local::IsFolder(NS_BundleResourceRequest_Local::PackFolder(m_szTag));
    }
    if (bAvailable)
    {
        // Set before the completion runs, so that the completion can already call pathForResource.
        m_bAccessing = true;
        m_bFinished = true;
    }
    if (completion)
        completion(bAvailable);
}

void BundleResourceRequest::beginAccessingResources(std::function<void(Error const*)> const& completion)
{
    Error xError;
    bool bFailed = false;
    {
        std::lock_guard<std::mutex> xLock(NS_BundleResourceRequest_Local::g_xMutex);
        // Counts every attempt, including those that fail or are held.
        ++NS_BundleResourceRequest_Local::g_uFullAccesses;
        auto const it = NS_BundleResourceRequest_Local::g_xFailures.find(m_szTag);
        // Checked first, so a planned failure is reported even when the folder is missing or the
        // hold is on.
        if (it != NS_BundleResourceRequest_Local::g_xFailures.end())
        {
            xError = it->second;
            // A planned failure serves once: the next attempt goes on to the folder check. The
            // error is copied first because erasing destroys it.
            NS_BundleResourceRequest_Local::g_xFailures.erase(it);
            bFailed = true;
        }
        else if (!NS_BundleResourceRequest_Local::IsFolder(NS_BundleResourceRequest_Local::PackFolder(m_szTag)))
        {
            xError.iCode = kErrorResourceUnavailable;
            xError.szDescription = "The requested application data doesn't exist.";
            bFailed = true;
        }
        else if (NS_BundleResourceRequest_Local::g_bHold)
        {
            // The request stays unfinished and without access, and its completion is kept for
            // later.
            NS_BundleResourceRequest_Local::g_axHeld.push_back({this, completion});
            return;
        }
        else
        {
            NS_BundleResourceRequest_Local::g_xOnDevice.insert(m_szTag);
        }
    }
    if (!bFailed)
    {
        m_bAccessing = true;
        m_bFinished = true;
    }
    // xError is a local, so the pointer is valid only during the call. No member is used
    // afterwards, so a completion may release the request.
    if (completion)
        completion(bFailed ? &xError : nullptr);
}

// The finished flag and the on-device mark stay, so progress still reads 1.0 and a later
// conditional begin can succeed.
void BundleResourceRequest::endAccessingResources() { m_bAccessing = false; }

double BundleResourceRequest::fractionCompleted() const
{
    if (m_bFinished)
        return 1.0;
    std::lock_guard<std::mutex> xLock(NS_BundleResourceRequest_Local::g_xMutex);
    // One shared value for all unfinished requests, including one that has not begun.
    return NS_BundleResourceRequest_Local::g_dHeldProgress;
}

bool BundleResourceRequest::isFinished() const { return m_bFinished; }

std::string BundleResourceRequest::pathForResource(char const* relativeName) const
{
    if (!m_bAccessing || !relativeName || !*relativeName)
        return std::string();
    std::string const szName = relativeName;
    // Refuses absolute names and ".." anywhere in the text, so "maps/../x" and also "a..b.txt"
    // give an empty string.
    if (szName[0] == '/' || szName.find("..") != std::string::npos)
        return std::string();
    std::string szPath;
    {
        std::lock_guard<std::mutex> xLock(NS_BundleResourceRequest_Local::g_xMutex);
        szPath = NS_BundleResourceRequest_Local::PackFolder(m_szTag) + "/" + szName;
    }
    struct stat xStat;
    // Only a regular file counts; a sub-folder of the pack gives an empty string.
    return ::stat(szPath.c_str(), &xStat) == 0 && S_ISREG(xStat.st_mode) ? szPath : std::string();
}

void BundleResourceRequest::StandIn_SetPackRoot(char const* path)
{
    std::lock_guard<std::mutex> xLock(NS_BundleResourceRequest_Local::g_xMutex);
    // Null or empty brings back the default folder under the bundle.
    NS_BundleResourceRequest_Local::g_szPackRoot = path ? path : "";
}

void BundleResourceRequest::StandIn_SetOnDevice(char const* tag, bool onDevice)
{
    std::lock_guard<std::mutex> xLock(NS_BundleResourceRequest_Local::g_xMutex);
    if (onDevice)
        NS_BundleResourceRequest_Local::g_xOnDevice.insert(tag);
    else
        NS_BundleResourceRequest_Local::g_xOnDevice.erase(tag);
}

void BundleResourceRequest::StandIn_SetFailure(char const* tag, int code, char const* description)
{
    std::lock_guard<std::mutex> xLock(NS_BundleResourceRequest_Local::g_xMutex);
    // Code 0 withdraws the planned failure; any other code replaces an earlier one for the tag.
    if (code)
        NS_BundleResourceRequest_Local::g_xFailures[tag] = Error{code, description ? description : ""};
    else
        NS_BundleResourceRequest_Local::g_xFailures.erase(tag);
}

void BundleResourceRequest::StandIn_SetHold(bool hold)
{
    std::lock_guard<std::mutex> xLock(NS_BundleResourceRequest_Local::g_xMutex);
    // Turning the hold off completes nothing: requests already held still wait for
    // StandIn_CompleteHeld.
    NS_BundleResourceRequest_Local::g_bHold = hold;
}

void BundleResourceRequest::StandIn_SetHeldProgress(double fraction)
{
    std::lock_guard<std::mutex> xLock(NS_BundleResourceRequest_Local::g_xMutex);
    NS_BundleResourceRequest_Local::g_dHeldProgress = fraction;
}

unsigned BundleResourceRequest::StandIn_CompleteHeld()
{
    std::vector<NS_BundleResourceRequest_Local::Held> axHeld;
    {
        std::lock_guard<std::mutex> xLock(NS_BundleResourceRequest_Local::g_xMutex);
        // Taking the whole list leaves an empty one behind, so a request begun by a completion
        // while the hold is on waits for the next call and is not in this count.
        axHeld.swap(NS_BundleResourceRequest_Local::g_axHeld);
        // All requests of the batch get access before the first completion runs.
        for (NS_BundleResourceRequest_Local::Held const& xHeld : axHeld)
        {
            NS_BundleResourceRequest_Local::g_xOnDevice.insert(xHeld.pxRequest->m_szTag);
            xHeld.pxRequest->m_bAccessing = true;
            xHeld.pxRequest->m_bFinished = true;
        }
    }
    // Outside the lock, since a completion may begin another request. The loop uses only the
    // copied functions, not pxRequest, because a completion may release its request.
    for (NS_BundleResourceRequest_Local::Held const& xHeld : axHeld)
        if (xHeld.fnCompletion)
            xHeld.fnCompletion(nullptr);
    return static_cast<unsigned>(axHeld.size());
}

unsigned BundleResourceRequest::StandIn_GetHeldCount()
{
    std::lock_guard<std::mutex> xLock(NS_BundleResourceRequest_Local::g_xMutex);
    return static_cast<unsigned>(NS_BundleResourceRequest_Local::g_axHeld.size());
}

unsigned BundleResourceRequest::StandIn_GetFullAccessCount()
{
    std::lock_guard<std::mutex> xLock(NS_BundleResourceRequest_Local::g_xMutex);
    return NS_BundleResourceRequest_Local::g_uFullAccesses;
}

void BundleResourceRequest::StandIn_Reset()
{
    std::lock_guard<std::mutex> xLock(NS_BundleResourceRequest_Local::g_xMutex);
    NS_BundleResourceRequest_Local::g_szPackRoot.clear();
    NS_BundleResourceRequest_Local::g_xOnDevice.clear();
    NS_BundleResourceRequest_Local::g_xFailures.clear();
    // Held completions are dropped uncalled; the requests still belong to their callers and keep
    // their flags.
    NS_BundleResourceRequest_Local::g_axHeld.clear();
    NS_BundleResourceRequest_Local::g_bHold = false;
    NS_BundleResourceRequest_Local::g_dHeldProgress = 0.0;
    NS_BundleResourceRequest_Local::g_uFullAccesses = 0;
}

} // namespace NS
