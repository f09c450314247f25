// The statistics menu commands' query texts: the bytes (as
// Latin-1 text, NULs ending it) go through ZT_StatTracker::ParseAttributeValues
// and, split at newlines, through the print and cumulative commands, over a
// store holding a kill statistic kept per item category. Every text must be
// parsed or refused without harm, and never change a statistic.
// Seeds: a narrowed and a bare query, a cumulative sum, an unknown
// attribute, every value kind, a text past the length limit.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Project/Shared/Independent/StatTracker/Shared_StatTracker.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cstdlib>
#include <string>

namespace fuzz_stattracker_queries
{
template <class T>
void Set(Tolva_Blueprint& rxBlueprint, char const* szName, T xRaw)
{
    Tolva_Value xValue;
    xValue.SetValue(xRaw);
    rxBlueprint.AddParameter(Tolva_GetHashID(szName), xValue);
}

void StartStore()
{
    Tolva_Blueprint_System::Initialise();
    Tolva_BlueprintType* const pxType = Tolva_Blueprint_System::CreateType(ZT_StatTracker::kuStatsType);
    pxType->GetBlueprints().AllocateBuckets(8);
    unsigned int const uBase = Tolva_GetHashID("base");
    auto* const pxBase = new Tolva_Blueprint();
    pxBase->SetHashIDs(uBase, 0);
    pxType->GetBlueprints().Insert(uBase, pxBase);
    auto* const pxKills = new Tolva_Blueprint();
    pxKills->SetHashIDs(Tolva_GetHashID("Kills"), uBase);
    Set(*pxKills, "Enabled", true);
    Set(*pxKills, "Event", 40);
    Set(*pxKills, "TrackingType.Current", 0);
    Set(*pxKills, "TrackingType.Total", 0);
    Set(*pxKills, "RecordPerAttribute", 3);
    pxType->GetBlueprints().Insert(Tolva_GetHashID("Kills"), pxKills);
    Tolva_Blueprint_System::EstablishAllLinkage(ZT_StatTracker::kuStatsType);
    Shared_StatTracker::Initialise();
    Shared_StatTracker::HandleEventImmediate(40u, 1, Shared_StatTracker_EventAttributeData(3u, 2));
    Tolva_CommandConsole::EarlyInitialise();
    ZT_StatTracker::AddConsoleCmdsAndVars();
}

void StopStore()
{
    ZT_StatTracker::RemoveConsoleCmdsAndVars();
    Tolva_CommandConsole::Shutdown();
    ZT_StatTracker::Test_Reset();
    Shared_StatTracker::Shutdown();
    Tolva_Blueprint_System::Shutdown();
}

void Drop(wchar_t const*) {}

void RunCommands(std::string const& xText)
{
    static wchar_t const* const kawszCommands[] = {L"StatTracking.PrintTotalAttribute ",
                                                    L"StatTracking.PrintCurrentAttribute ",
                                                    L"StatTracking.PrintCurrentLevelAttribute ",
                                                    L"StatTracking.PrintCurrentAttributeCumulative "};
    size_t uStart = 0;
    for (unsigned int uLine = 0; uStart <= xText.size() && uLine < 16; ++uLine)
    {
        size_t uEnd = xText.find('\n', uStart);
        if (uEnd == std::string::npos)
            uEnd = xText.size();
        std::wstring xLine(kawszCommands[uLine % 4]);
        for (size_t u = uStart; u < uEnd; ++u)
            xLine.push_back(static_cast<wchar_t>(static_cast<unsigned char>(xText[u])));
        bool bResult = false;
        Tolva_CommandConsole::Execute(xLine.c_str(), &bResult, &Drop, 0xFFFFFFFFu);
        uStart = uEnd + 1;
    }
}
} // namespace fuzz_stattracker_queries

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace fuzz_stattracker_queries;
    Tolva_FuzzSupport::Start();
    if (uSize > 4096)
        return 0;
    StartStore();
    std::string const xText(reinterpret_cast<char const*>(pData), uSize);
    unsigned int uStat = 0;
    Shared_StatTracker_EventAttributeData xBag;
    ZT_StatTracker::ParseAttributeValues(xText.c_str(), uStat, xBag);
    RunCommands(xText);
    if (Shared_StatTracker::GetTotalStatisticAsInt(Tolva_GetHashID("Kills"), 0) != 1)
        std::abort();
    StopStore();
    return 0;
}
