// Lobby search results as a back end hands them over: the input is cut into
// 604-byte result entries (a short tail is padded with zeros). Every
// built-in column prints each entry and every comparator compares each pair
// of neighbours; the matchmaking scores each entry's ping. The description
// text never holds the font's inline tag characters, never exceeds the
// entry's 64-character field, and a ping score stays within 0 to 1.
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Network/Online/Tolva_Lobby_Browser.h"
#include "Tolva/Independent/Network/Online/Tolva_Matchmaking_System.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

namespace Tolva_Fuzz_LobbyBrowserResults
{
class Browser : public Tolva_Lobby_Browser
{
public:
    unsigned int CalculateSearchFilters(Tolva_Lobby_SearchCriterion*, unsigned int) override { return 0; }
};

void CheckText(wchar_t const* wszText)
{
    if (!wszText)
        return;
    size_t const uLength = std::wcslen(wszText);
    if (uLength >= Tolva_Lobby_Browser::kuOutputChars)
        std::abort();
    for (size_t u = 0; u < uLength; ++u)
        if (wszText[u] >= Tolva_StringUtil::INLINE_FORMAT_START && wszText[u] <= Tolva_StringUtil::INLINE_FORMAT_END)
            std::abort();
}

void CheckEntry(Browser& rxBrowser, Tolva_Lobby_ListEntry const& rxEntry)
{
    wchar_t const* const wszDescription = rxBrowser.Column_Description(rxEntry);
    CheckText(wszDescription);
    if (std::wcslen(wszDescription) > Tolva_Lobby_Browser::kuEntryTextChars)
        std::abort();
    using Print = wchar_t const* (Tolva_Lobby_Browser::*)(Tolva_Lobby_ListEntry const&);
    static constexpr Print kapfnColumns[] = {
        &Tolva_Lobby_Browser::Column_Placeholder,  &Tolva_Lobby_Browser::Column_NumPlayers,
        &Tolva_Lobby_Browser::Column_Ping_Raw,     &Tolva_Lobby_Browser::Column_Ping_Quantised,
        &Tolva_Lobby_Browser::Column_InLobby,      &Tolva_Lobby_Browser::Column_InProgress,
        &Tolva_Lobby_Browser::Column_IsDedicated,  &Tolva_Lobby_Browser::Column_IsPeerToPeer,
        &Tolva_Lobby_Browser::Column_HasPassword,  &Tolva_Lobby_Browser::Column_InGame,
        &Tolva_Lobby_Browser::Column_Automatching,
    };
    for (Print const pfn : kapfnColumns)
        CheckText((rxBrowser.*pfn)(rxEntry));
    float const fPing = Tolva_Matchmaking_System::GetMatchQualityScale(rxEntry.GetPingRaw());
    if (!(fPing >= 0.0f && fPing <= 1.0f))
        std::abort();
}

void CompareNeighbours(Browser& rxBrowser, Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB)
{
    using Compare = int (Tolva_Lobby_Browser::*)(Tolva_Lobby_ListEntry const&, Tolva_Lobby_ListEntry const&);
    static constexpr Compare kapfnCompare[] = {
        &Tolva_Lobby_Browser::Sort_Description, &Tolva_Lobby_Browser::Sort_NumPlayers,
        &Tolva_Lobby_Browser::Sort_Ping,        &Tolva_Lobby_Browser::Sort_IsDedicated,
        &Tolva_Lobby_Browser::Sort_IsPeerToPeer, &Tolva_Lobby_Browser::Sort_HasPassword,
        &Tolva_Lobby_Browser::Sort_InGame,      &Tolva_Lobby_Browser::Sort_Automatching,
    };
    for (Compare const pfn : kapfnCompare)
        (void)(rxBrowser.*pfn)(rxA, rxB);
    // A description compares equal with itself.
    if (rxBrowser.Sort_Description(rxA, rxA) != 0)
        std::abort();
}
} // namespace Tolva_Fuzz_LobbyBrowserResults

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    using namespace Tolva_Fuzz_LobbyBrowserResults;
    constexpr size_t kuEntry = sizeof(Tolva_Lobby_ListEntry);
    size_t const uCount = std::min<size_t>((uSize + kuEntry - 1) / kuEntry, 16);
    std::vector<Tolva_Lobby_ListEntry> axEntries(uCount);
    for (size_t u = 0; u < uCount; ++u)
        std::memcpy(&axEntries[u], pData + u * kuEntry, std::min(kuEntry, uSize - u * kuEntry));
    Browser xBrowser;
    for (size_t u = 0; u < uCount; ++u)
    {
        CheckEntry(xBrowser, axEntries[u]);
        if (u > 0)
            CompareNeighbours(xBrowser, axEntries[u - 1], axEntries[u]);
    }
    return 0;
}
