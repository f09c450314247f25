#pragma once
// Foundation stand-in: a request for the on-demand packs of one tag.
//
// A pack is a folder named after its tag under the pack root (the test or the
// content builder writes them; by default "<bundle resources>/OnDemandPacks").
// A tag is "on the device" once a full access has fetched it or a test marks
// it so. Conditional access answers whether the tag is on the device; full
// access fetches it (or fails with the error a test set for the tag, or with
// kErrorResourceUnavailable when the pack folder is missing). While a request
// has access, pathForResource names the pack's files.
//
// Handlers run on the calling thread at once, unless a test holds full
// accesses (StandIn_SetHold): a held access reports progress the test sets and
// completes when the test calls StandIn_CompleteHeld, on the test's thread,
// which stands for a system thread.
//
// Threads: any thread; one thread at a time per request.
#include <atomic>
#include <functional>
#include <string>

#include "StandIn/Foundation/NS_Error.h"

namespace NS
{

class BundleResourceRequest
{
public:
    static constexpr double kLoadingPriorityUrgent = 1.0;
    static constexpr int kErrorLowDiskSpace = 4992;
    static constexpr int kErrorResourceUnavailable = 4994;

    // initWithTags, with one tag; the caller gives it back with release().
    static BundleResourceRequest* initWithTag(char const* tag);
    void release();

    // How much the system keeps a tag's packs when space runs short.
    static void setPreservationPriority(double priority, char const* tag);
    void setLoadingPriority(double priority) { m_dLoadingPriority = priority; }
    double loadingPriority() const { return m_dLoadingPriority; }

    void conditionallyBeginAccessingResources(std::function<void(bool available)> const& completion);
    // The error is null on success.
    void beginAccessingResources(std::function<void(Error const* error)> const& completion);
    void endAccessingResources();

    // The request's progress.
    double fractionCompleted() const;
    bool isFinished() const;

    // The full path of a file of the accessed pack; empty without access or file.
    std::string pathForResource(char const* relativeName) const;
    std::string const& tag() const { return m_szTag; }

    // ---- test side ----
    static void StandIn_SetPackRoot(char const* path);
    static void StandIn_SetOnDevice(char const* tag, bool onDevice);
    // The next full access of the tag fails with this error (code 0 clears).
    static void StandIn_SetFailure(char const* tag, int code, char const* description);
    static void StandIn_SetHold(bool hold);
    static void StandIn_SetHeldProgress(double fraction);
    // Completes the held accesses; answers how many.
    static unsigned StandIn_CompleteHeld();
    static unsigned StandIn_GetHeldCount();
    // Full accesses begun since the last reset.
    static unsigned StandIn_GetFullAccessCount();
    // Forgets tags, failures, holds and counts.
    static void StandIn_Reset();

private:
    explicit BundleResourceRequest(char const* tag) : m_szTag(tag ? tag : "") {}
    ~BundleResourceRequest() = default;

    std::string m_szTag;
    double m_dLoadingPriority = 0.5;
    std::atomic<bool> m_bAccessing{false};
    std::atomic<bool> m_bFinished{false};
};

} // namespace NS
