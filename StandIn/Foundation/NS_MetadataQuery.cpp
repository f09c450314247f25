/*
 * Keeps a process-wide list of the live queries, maintained by their constructor and destructor,
 * and a map of item states set by path. Starting a query only sets a flag; results appear when
 * StandIn_FinishGathering or StandIn_PostUpdate goes through Notify, which has each eligible query
 * rebuild its results in Gather and then calls its handler. Gather reads the container's files
 * from disk and combines each match with its stored state.
 */
#include "StandIn/Foundation/NS_MetadataQuery.h"

#include "StandIn/Foundation/NS_FileManager.h"
#include "StandIn/Foundation/NS_FileVersion.h"

#include <algorithm>
#include <filesystem>
#include <map>

namespace NS_MetadataQuery_Local
{
namespace
{
std::vector<NS::MetadataQuery*> g_xQueries;
std::map<std::string, NS::MetadataItem> g_xStatus;

// With the pattern "/c/a*" the first 4 characters are compared, so "/c/ab" and "/c/a/b" both
// match. A lone "*" compares nothing and matches every path; a star anywhere but at the end is
// literal.
bool Matches(std::string const& szPattern, std::string const& szPath)
{
    if (!szPattern.empty() && szPattern.back() == '*')
        return szPath.compare(0, szPattern.size() - 1, szPattern, 0, szPattern.size() - 1) == 0;
    return szPath == szPattern;
}
}  // namespace
}  // namespace NS_MetadataQuery_Local

namespace NS
{
MetadataQuery::MetadataQuery()
{
    NS_MetadataQuery_Local::g_xQueries.push_back(this);
}

MetadataQuery::~MetadataQuery()
{
    auto& xQueries = NS_MetadataQuery_Local::g_xQueries;
    xQueries.erase(std::remove(xQueries.begin(), xQueries.end(), this), xQueries.end());
}

bool MetadataQuery::startQuery()
{
    m_bStarted = true;
    return true;
}

void MetadataQuery::Gather()
{
    // Cleared first, so a query whose container is gone reports no items rather than old ones.
    m_xResults.clear();
    FileManager const* const pxManager = FileManager::defaultManager();
    std::string const szContainer = pxManager->URLForUbiquityContainerIdentifier(nullptr);
    if (szContainer.empty())
        return;
    // The error-code forms keep a missing or unreadable folder from throwing; the walk then ends
    // with the paths found so far.
    std::error_code xError;
    std::vector<std::string> xPaths;
    for (auto it = std::filesystem::recursive_directory_iterator(szContainer, xError);
         !xError && it != std::filesystem::recursive_directory_iterator(); it.increment(xError))
    {
        if (it->is_regular_file(xError))
            xPaths.push_back(it->path().string());
    }
    // Directory order is unspecified; sorting makes the results repeatable.
    std::sort(xPaths.begin(), xPaths.end());
    for (std::string const& szPath : xPaths)
    {
        if (!NS_MetadataQuery_Local::Matches(m_szPattern, szPath))
            continue;
        auto const itStatus = NS_MetadataQuery_Local::g_xStatus.find(szPath);
        MetadataItem xItem = itStatus != NS_MetadataQuery_Local::g_xStatus.end() ? itStatus->second : MetadataItem();
        // The path and the conflict flag are set here whatever the stored state holds for them.
        xItem.szPath = szPath;
        pxManager->modificationDateOfItemAtPath(szPath.c_str(), xItem.dModificationDate);
        xItem.bHasUnresolvedConflicts = !FileVersion::unresolvedConflictVersionsOfItemAtPath(szPath.c_str()).empty();
        m_xResults.push_back(xItem);
    }
}

void MetadataQuery::StandIn_SetItemStatus(char const* szPath, MetadataItem const& xStatus)
{
    if (szPath)
        NS_MetadataQuery_Local::g_xStatus[szPath] = xStatus;
}

void MetadataQuery::Notify(bool bUpdate)
{
    // Handlers may release queries: walk a copy, re-check membership, and call
    // a copy of the handler (it may destroy its query).
    std::vector<MetadataQuery*> const xQueries = NS_MetadataQuery_Local::g_xQueries;
    for (MetadataQuery* pxQuery : xQueries)
    {
        auto const& xLive = NS_MetadataQuery_Local::g_xQueries;
        // Membership is tested first, so the flags of a destroyed query are not read.
        if (std::find(xLive.begin(), xLive.end(), pxQuery) == xLive.end() || !pxQuery->m_bStarted ||
            (bUpdate && !pxQuery->m_bUpdatesEnabled))
            continue;
        pxQuery->Gather();
        std::function<void()> const fnHandler = bUpdate ? pxQuery->m_fnUpdate : pxQuery->m_fnFinish;
        if (fnHandler)
            fnHandler();
    }
}

void MetadataQuery::StandIn_FinishGathering()
{
    Notify(false);
}

void MetadataQuery::StandIn_PostUpdate()
{
    Notify(true);
}

size_t MetadataQuery::StandIn_QueryCount()
{
    return NS_MetadataQuery_Local::g_xQueries.size();
}

void MetadataQuery::StandIn_Reset()
{
    NS_MetadataQuery_Local::g_xStatus.clear();
}
}  // namespace NS
