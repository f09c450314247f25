#pragma once
// Foundation stand-in: a metadata query over the ubiquitous data scope, and
// the items it reports.
//
// A started query's results are the files of the cloud container whose path
// matches its like-pattern (a literal text optionally ending in '*'). Every
// item is downloaded, idle and without error unless a test says otherwise
// with StandIn_SetItemStatus; conflicts come from NS::FileVersion. Tests drive
// the notifications: StandIn_FinishGathering gathers every started query and
// calls its finished-gathering handler, StandIn_PostUpdate gathers again and
// calls the update handler of queries whose updates are enabled.
//
// Threads: main thread only.
#include <functional>
#include <string>
#include <vector>

namespace NS
{
struct MetadataItem
{
    std::string szPath;
    double dModificationDate = 0.0;
    bool bIsDownloaded = true;
    bool bIsDownloading = false;
    double dPercentDownloaded = 100.0;
    bool bIsUploading = false;
    // The underlying error code of a failed upload (0: none).
    int iUploadErrorCode = 0;
    bool bHasUnresolvedConflicts = false;
};

// Upload refused: the cloud store is full.
constexpr int kUbiquitousFileUploadQuotaExceeded = 4354;

class MetadataQuery
{
public:
    MetadataQuery();
    ~MetadataQuery();
    MetadataQuery(MetadataQuery const&) = delete;
    MetadataQuery& operator=(MetadataQuery const&) = delete;

    void setPathLikePattern(std::string const& szPattern) { m_szPattern = szPattern; }
    void setOnFinishGathering(std::function<void()> fn) { m_fnFinish = std::move(fn); }
    void setOnUpdate(std::function<void()> fn) { m_fnUpdate = std::move(fn); }
    bool startQuery();
    void stopQuery() { m_bStarted = false; }
    bool isStarted() const { return m_bStarted; }
    void disableUpdates() { m_bUpdatesEnabled = false; }
    void enableUpdates() { m_bUpdatesEnabled = true; }
    std::vector<MetadataItem> const& results() const { return m_xResults; }

    static void StandIn_SetItemStatus(char const* szPath, MetadataItem const& xStatus);
    static void StandIn_FinishGathering();
    static void StandIn_PostUpdate();
    // Queries that exist now.
    static size_t StandIn_QueryCount();
    static void StandIn_Reset();

private:
    void Gather();
    static void Notify(bool bUpdate);

    std::string m_szPattern;
    std::function<void()> m_fnFinish;
    std::function<void()> m_fnUpdate;
    std::vector<MetadataItem> m_xResults;
    bool m_bStarted = false;
    bool m_bUpdatesEnabled = false;
};
}  // namespace NS
