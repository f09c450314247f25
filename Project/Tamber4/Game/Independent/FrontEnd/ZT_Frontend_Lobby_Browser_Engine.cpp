// ZT_Frontend_Lobby_Browser as the engine's browser: its columns, the search
// parameters applied as lobby search filters, the switch between the co-op
// and the adversarial browser, and the found lobbies' attributes read back;
// the game's answer to the engine's request for a browser.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_Frontend_Lobby_Browser.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Game_Settings.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/Levels/ZT_Levels.h"
#include "Project/Tamber4/Game/Independent/Network/ZT_Lobby_SearchFilters.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"

namespace ZT_Frontend_Lobby_Browser_Engine_Local
{
namespace
{
// Hash of the localised text page that Column_Difficulty looks its text up in.
constexpr unsigned int kuBrowserMenuTextPage = 0x0033155Fu; // "Menu"
// Counts from zero into kaxColumns, so a row added above Ping_Raw means raising this number too.
constexpr unsigned int kuBrowserInitialSortColumn = 3;      // "Ping_Raw"
// The mode and preset numbers serve both as ids for SetAttrib and as indexes into a found lobby's
// auValues, so the search and the read-back have to use the same slots.
constexpr unsigned int kuBrowserAttribMode = 1;
constexpr unsigned int kuBrowserAttribAdversarial = 3;
constexpr unsigned int kuBrowserAttribPreset = 4;
// Offsets into a lobby's aucBinaryData, counted in bytes even for the words: the score limit takes
// bytes 4 to 7, the option flags 12 to 15, and the difficulty follows at 16.
constexpr unsigned int kuBrowserTimeLimitByte = 0;
constexpr unsigned int kuBrowserRespawnByte = 3;
constexpr unsigned int kuBrowserScoreLimitWord = 4;
constexpr unsigned int kuBrowserOptionFlagsWord = 12;
constexpr unsigned int kuBrowserDifficultyByte = 16;
constexpr unsigned int kuBrowserAdversarialMode = 4; // team deathmatch

// Joins four bytes, lowest first, so the result doesn't depend on the machine's byte order or on
// alignment. Bytes 44, 1, 0, 0 give 44 + 256 = 300. The caller must make sure that uOffset + 3 is
// still inside the data.
unsigned int BrowserWord(unsigned char const* pucBytes, unsigned int uOffset)
{
    // Each byte is made unsigned before it is shifted; left as a promoted int, a top byte of 128
    // or more would be shifted into the sign bit.
    return static_cast<unsigned int>(pucBytes[uOffset]) | static_cast<unsigned int>(pucBytes[uOffset + 1]) << 8 |
           static_cast<unsigned int>(pucBytes[uOffset + 2]) << 16 | static_cast<unsigned int>(pucBytes[uOffset + 3]) << 24;
}

// Turns a missing name into an empty string, so that the column printers that use it don't return
// null.
wchar_t const* OrEmpty(wchar_t const* wszText) { return wszText ? wszText : L""; }

using BrowserPrint = Tolva_Callback_MemberFunction<ZT_Frontend_Lobby_Browser, wchar_t const*, Tolva_Lobby_ListEntry const&>;
using BrowserCompare =
    Tolva_Callback_MemberFunction<ZT_Frontend_Lobby_Browser, int, Tolva_Lobby_ListEntry const&, Tolva_Lobby_ListEntry const&>;
} // namespace
} // namespace ZT_Frontend_Lobby_Browser_Engine_Local

// Takes the parameters from the current settings. The adversarial flag is worked out from the mode
// read just before it, so that line has to stay second.
void ZT_Lobby_Browser_SearchParameters::Fill()
{
    uGameMode = ZT_Settings::GetGameMode();
    bAdversarial = ZT_GameMode::IsAdversarialMP(uGameMode);
    uPresetHash = ZT_Settings::s_xGame.m_uPresetHash;
}

// The columns are added before the sort column is chosen, because the choice is a number that
// refers to them.
ZT_Frontend_Lobby_Browser::ZT_Frontend_Lobby_Browser()
{
    AddGameColumns();
    SortColumn(ZT_Frontend_Lobby_Browser_Engine_Local::kuBrowserInitialSortColumn);
}

void ZT_Frontend_Lobby_Browser::AddGameColumns()
{
    using namespace ZT_Frontend_Lobby_Browser_Engine_Local;
    using Self = ZT_Frontend_Lobby_Browser;
    // One row of the table below: the column's name with the member functions that print and
    // compare it.
    struct ColumnRow
    {
        wchar_t const* wszName;
        BrowserPrint::Method pfnPrint;
        BrowserCompare::Method pfnCompare;
    };
    // Row order is column order. Columns showing the same value in two forms share a comparison,
    // as both ping columns use Sort_Ping. More rows than kuColumns won't compile; fewer would
    // leave rows with null names and methods, which the loop would still add.
    static constexpr ColumnRow kaxColumns[kuColumns] = {
        {L"Has_Password", &Self::Column_HasPassword, &Self::Sort_HasPassword},
        {L"Dedicated_Server", &Self::Column_IsDedicated, &Self::Sort_IsDedicated},
        {L"Host_Name", &Self::Column_Description, &Self::Sort_Description},
        {L"Ping_Raw", &Self::Column_Ping_Raw, &Self::Sort_Ping},
        {L"Ping_Quantised", &Self::Column_Ping_Quantised, &Self::Sort_Ping},
        {L"Players", &Self::Column_NumPlayers, &Self::Sort_NumPlayers},
        {L"Mission_Name", &Self::Column_MissionName, &Self::Sort_MissionNameOf},
        {L"Game_Mode", &Self::Column_GameMode, &Self::Sort_GameModeOf},
        {L"Game_Mode_Short", &Self::Column_GameModeShort, &Self::Sort_GameModeOf},
        {L"Preset", &Self::Column_Preset, &Self::Sort_PresetOf},
        {L"Difficulty", &Self::Column_Difficulty, &Self::Sort_DifficultyOf},
        {L"In_Game", &Self::Column_InGame, &Self::Sort_InGame},
        {L"Automatching", &Self::Column_Automatching, &Self::Sort_Automatching},
    };
    // The columns and callbacks are handed over to AddColumn, and no pointer to them is kept here.
    // Each callback is bound to this browser, so it must not be called once the browser is gone.
    for (ColumnRow const& rxRow : kaxColumns)
        AddColumn(new Column(rxRow.wszName, new BrowserPrint(this, rxRow.pfnPrint), new BrowserCompare(this, rxRow.pfnCompare)));
}

// Fill comes first because SetMode is given the side it finds. The filters are set before the
// engine's own OnInit runs, so that it starts with them in place.
void ZT_Frontend_Lobby_Browser::OnInit()
{
    s_xSearchFilters.Fill();
    SetMode(s_xSearchFilters.bAdversarial ? MODE_AMP : MODE_COOP);
    ApplySearchParameters();
    // Remembers what was applied, so the first OnUpdate does nothing unless a parameter has
    // changed since.
    m_xApplied = s_xSearchFilters;
    Tolva_Lobby_Browser::OnInit();
}

// Finds changes by comparing the parameters with the last applied copy, so code that edits
// s_xSearchFilters needn't notify the browser. If the preset changes between two updates, the next
// one applies it and stores the copy, and the one after returns early.
void ZT_Frontend_Lobby_Browser::OnUpdate()
{
    if (!(s_xSearchFilters != m_xApplied))
        return;
    ApplySearchParameters();
    m_xApplied = s_xSearchFilters;
}

// The reset runs before the adversarial flag is set, so the new side is written last and stands.
// m_xApplied is left alone here, so the next OnUpdate may see a difference and apply the
// parameters again.
void ZT_Frontend_Lobby_Browser::OnModeChange(MODE /*eOld*/, MODE eNew)
{
    using namespace ZT_Frontend_Lobby_Browser_Engine_Local;
    s_xSearchFilters.ResetModeSpecificParameters();
    s_xSearchFilters.bAdversarial = eNew == MODE_AMP;
    // Storing the mode in the settings matters beyond this browser: Fill reads it back from there,
    // so a browser opened later starts from the mode chosen here.
    ZT_Settings::SetGameMode(eNew == MODE_AMP ? kuBrowserAdversarialMode : static_cast<unsigned int>(GAMEMODE_CAMPAIGN));
    ApplySearchParameters();
}

// The criteria come from ZT_Lobby_SearchFilters and not from s_xSearchFilters, so a changed
// parameter affects a search only after ApplySearchParameters has run.
unsigned int ZT_Frontend_Lobby_Browser::CalculateSearchFilters(Tolva_Lobby_SearchCriterion* pxCriteria, unsigned int uMaxCriteria)
{
    return ZT_Lobby_SearchFilters::PopulateSearchCriterion(0, pxCriteria, uMaxCriteria);
}

void ZT_Frontend_Lobby_Browser::ApplySearchParameters()
{
    using namespace ZT_Frontend_Lobby_Browser_Engine_Local;
    SearchAttributes const xAttributes = ComputeSearchAttributes(s_xSearchFilters);
    // The defaults go in first and the three computed attributes are laid over them; in the other
    // order the defaults would replace them.
    ZT_Lobby_SearchFilters::SetAllFromDefaults();
    ZT_Lobby_SearchFilters::SetAttrib(kuBrowserAttribAdversarial, xAttributes.iAdversarial);
    ZT_Lobby_SearchFilters::SetAttrib(kuBrowserAttribMode, xAttributes.iGameMode);
    ZT_Lobby_SearchFilters::SetAttrib(kuBrowserAttribPreset, xAttributes.iPreset);
}

// ---- a found lobby ----------------------------------------------------------------------

ZT_Lobby_Browser_Result ZT_Frontend_Lobby_Browser::ReadResult(Tolva_Lobby_ListEntry const& rxEntry)
{
    using namespace ZT_Frontend_Lobby_Browser_Engine_Local;
    // Points into the entry and is used only during this call; the result receives values read
    // through it.
    unsigned char const* const pucBytes = rxEntry.xAttributes.aucBinaryData;
    ZT_Lobby_Browser_Result xResult;
    xResult.uGameMode = rxEntry.xAttributes.auValues[kuBrowserAttribMode];
    xResult.uMapHash = rxEntry.xAttributes.auValues[2];
    // The time limit and the respawn delay are single bytes, so neither can exceed 255.
    xResult.uTimeLimitMins = pucBytes[kuBrowserTimeLimitByte];
    xResult.uRespawnSecs = pucBytes[kuBrowserRespawnByte];
    xResult.uScoreLimit = BrowserWord(pucBytes, kuBrowserScoreLimitWord);
    xResult.uOptionFlags = BrowserWord(pucBytes, kuBrowserOptionFlagsWord);
    return xResult;
}

// Gathers what the four sort wrappers below compare. The names skip OrEmpty, so a null from either
// lookup reaches the comparison as null.
ZT_Lobby_Browser_Entry ZT_Frontend_Lobby_Browser::ReadEntry(Tolva_Lobby_ListEntry const& rxEntry)
{
    using namespace ZT_Frontend_Lobby_Browser_Engine_Local;
    ZT_Lobby_Browser_Entry xEntry;
    xEntry.uGameMode = rxEntry.xAttributes.auValues[kuBrowserAttribMode];
    // Sorting goes by this byte, while Column_Difficulty gets its text through the preset
    // attribute.
    xEntry.uDifficultySort = rxEntry.xAttributes.aucBinaryData[kuBrowserDifficultyByte];
    xEntry.wszMissionName = ZT_Levels_BP_Wrapper(rxEntry.xAttributes.auValues[2]).GetLocalisedStringName();
    xEntry.wszPresetName = ZT_Settings::GetPresetName(rxEntry.xAttributes.auValues[kuBrowserAttribPreset]);
    return xEntry;
}

wchar_t const* ZT_Frontend_Lobby_Browser::Column_MissionName(Tolva_Lobby_ListEntry const& rxEntry)
{
    return ZT_Frontend_Lobby_Browser_Engine_Local::OrEmpty(ZT_Levels_BP_Wrapper(rxEntry.xAttributes.auValues[2]).GetLocalisedStringName());
}

wchar_t const* ZT_Frontend_Lobby_Browser::Column_GameMode(Tolva_Lobby_ListEntry const& rxEntry)
{
    using namespace ZT_Frontend_Lobby_Browser_Engine_Local;
    return OrEmpty(ZT_GameMode_System::GetGameModeLocalisedName(rxEntry.xAttributes.auValues[kuBrowserAttribMode]));
}

wchar_t const* ZT_Frontend_Lobby_Browser::Column_GameModeShort(Tolva_Lobby_ListEntry const& rxEntry)
{
    using namespace ZT_Frontend_Lobby_Browser_Engine_Local;
    return OrEmpty(ZT_GameMode_System::GetGameModeLocalisedNameShort(rxEntry.xAttributes.auValues[kuBrowserAttribMode]));
}

wchar_t const* ZT_Frontend_Lobby_Browser::Column_Preset(Tolva_Lobby_ListEntry const& rxEntry)
{
    using namespace ZT_Frontend_Lobby_Browser_Engine_Local;
    return OrEmpty(ZT_Settings::GetPresetName(rxEntry.xAttributes.auValues[kuBrowserAttribPreset]));
}

wchar_t const* ZT_Frontend_Lobby_Browser::Column_Difficulty(Tolva_Lobby_ListEntry const& rxEntry)
{
    using namespace ZT_Frontend_Lobby_Browser_Engine_Local;
    // The difficulty text is found from the lobby's preset, not from the difficulty byte. A text
    // the page lacks gives an empty cell.
    unsigned int const uText = ZT_Settings::GetDifficultyNameLocalisedTextHash(rxEntry.xAttributes.auValues[kuBrowserAttribPreset]);
    return Tolva_HashedLocalisedText::IsValidString(kuBrowserMenuTextPage, uText)
               ? Tolva_HashedLocalisedText::GetString(kuBrowserMenuTextPage, uText)
               : L"";
}

// Like the three wrappers after it, this reads both entries afresh for each comparison, name
// lookups included. The temporaries last until the comparison returns.
int ZT_Frontend_Lobby_Browser::Sort_MissionNameOf(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB)
{
    return Sort_MissionName(ReadEntry(rxA), ReadEntry(rxB));
}

int ZT_Frontend_Lobby_Browser::Sort_GameModeOf(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB)
{
    return Sort_GameMode(ReadEntry(rxA), ReadEntry(rxB));
}

int ZT_Frontend_Lobby_Browser::Sort_PresetOf(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB)
{
    return Sort_Preset(ReadEntry(rxA), ReadEntry(rxB));
}

int ZT_Frontend_Lobby_Browser::Sort_DifficultyOf(Tolva_Lobby_ListEntry const& rxA, Tolva_Lobby_ListEntry const& rxB)
{
    return Sort_Difficulty(ReadEntry(rxA), ReadEntry(rxB));
}

// Returns false when there is no browser or no entry for the row, and then leaves rxOut untouched,
// so callers must check the result before using it.
bool ZT_Frontend_Lobby_Browser_Neighbours::GetResult(unsigned int uRow, ZT_Lobby_Browser_Result& rxOut) const
{
    if (!Tolva_Lobby_Browser::GetInstance())
        return false;
    Tolva_Lobby_ListEntry const* const pxEntry = Tolva_Lobby_Browser::GetListEntry(uRow);
    if (!pxEntry)
        return false;
    rxOut = ZT_Frontend_Lobby_Browser::ReadResult(*pxEntry);
    return true;
}

// The constructor has already added the columns and chosen the sort when the engine receives the
// browser. No pointer to it is kept here.
Tolva_Lobby_Browser* Tolva_Lobby_Browser::Project_CreateLobbyBrowser() { return new ZT_Frontend_Lobby_Browser; }
