/*
 * Runs a pop-up for one collectible: opens it if the collectible has been found, splits its text
 * into pages, plays its audio and answers the console commands that print its state. The
 * collectible has to be stored before OpenPopup runs, as OpenCollectiblePopUp does, because
 * everything after that reads the stored one. Paged types have their text cut up in advance and
 * kept in s_xCollectibleText, while letters are looked up part by part when printed. The page
 * commands move a shared page number, and OnBack stops the sound and drops the pages, so the next
 * opening builds them again.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CollectableDetails.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_ServiceRecord_Neighbours.h"

#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_ConsoleNeighbours.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

namespace ZT_FrontEnd_CollectableDetails_Local
{
namespace
{
using Details = ZT_FrontEnd_CollectableDetails;
constexpr unsigned int kuBodyHash = Tolva_GetHashID("Collectible_Body");
constexpr unsigned int kuAudioHash = Tolva_GetHashID("Audio");
// Suffixes for parts 1 to 4 of a letter, indexed by part minus one.
constexpr char const* kaszLetterParts[4] = {"_GREETING", "_BODY", "_CLOSE", "_NAME"};

ZT_FrontEnd_ServiceRecord_Neighbours& DetailsWorld() { return ZT_FrontEnd_ServiceRecord_Neighbours::Get(); }

// Returns bHelp, so a handler can write Help(...) || action and have the action run only when help
// wasn't asked for.
bool DetailsHelp(bool bHelp, char const* szHelp)
{
    if (bHelp && szHelp)
        Tolva_CommandConsole::Printf("%s", szHelp);
    return bHelp;
}

// The texts of paged types (0, 1, 5) and of the letters (2, 3, 4).
bool IsPagedType(int iType) { return iType == 0 || iType == 1 || iType == 5; }
bool IsLetterType(int iType) { return iType >= 2 && iType <= 4; }

Tolva_Blueprint const* CollectibleBlueprint(ZT_CollectibleData const& rx)
{
    return rx.uBlueprint ? Tolva_Blueprint_System::GetBlueprintByHashID(ZT_FrontEnd_Collectibles::kuCollectiblesBlueprintType, rx.uBlueprint)
                         : nullptr;
}

// A blueprint that names no text page uses the default one; a text hash of 0 gives null without a
// lookup.
wchar_t const* CollectibleText(Tolva_Blueprint const& rxBlueprint, unsigned int uText)
{
    unsigned int const uPage = rxBlueprint.GetParameterAsHash(Details::kuTextPageHash, Details::kuDefaultTextPage);
    return uText ? DetailsWorld().GetText(uPage, uText) : nullptr;
}

// A line break directly followed by another costs kuBlankLineWeight, since a blank line takes up
// room that its characters don't show. In a run of three breaks the first two cost that much and
// the last costs 1.
unsigned int Weight(std::wstring const& rxText, size_t u)
{
    return rxText[u] == L'\n' && u + 1 < rxText.size() && rxText[u + 1] == L'\n' ? Details::kuBlankLineWeight : 1u;
}

// Where a page that starts at a and passes the budget at b ends: the
// nearer full stop around b, the one before it on a tie.
size_t PageEnd(std::wstring const& rxText, size_t a, size_t b)
{
    // The text must not be empty, or this would wrap around; SplitPages calls with a below the
    // text's length.
    size_t const uLast = rxText.size() - 1;
    size_t const uForwardFound = b <= uLast ? rxText.find(L'.', b) : std::wstring::npos;
    // With no full stop ahead, the last character of the text stands in for one.
    size_t const uForward = uForwardFound == std::wstring::npos ? uLast : uForwardFound;
    size_t const uBackwardFound = rxText.rfind(L'.', b < uLast ? b : uLast);
    // A full stop before a belongs to an earlier page and can't end this one.
    bool const bBackward = uBackwardFound != std::wstring::npos && uBackwardFound >= a && uBackwardFound != 0;
    // b can be one past the last character, which puts uForward below it, so the distance is taken
    // in whichever direction is positive.
    size_t const uForwardDistance = uForward > b ? uForward - b : b - uForward;
    // With b at 500 and full stops at 480 and 530, the distances are 20 and 30 and the page ends
    // at 480. With stops at 480 and 520 the tie also goes to 480.
    if (bBackward && b - uBackwardFound <= uForwardDistance)
        return uBackwardFound;
    return uForward;
}
} // namespace
} // namespace ZT_FrontEnd_CollectableDetails_Local

// Cuts the text into pages of roughly kuPageBudget weight, each ending at a full stop where one is
// found. Empty text gives no pages, and splitting stops at kuMaxPages even if text remains.
std::vector<std::wstring> ZT_FrontEnd_CollectableDetails::SplitPages(std::wstring const& rxText)
{
    using namespace ZT_FrontEnd_CollectableDetails_Local;
    size_t const n = rxText.size();
    // axPrefix[i]: the weight of the characters before i.
    std::vector<unsigned long long> axPrefix(n + 1, 0);
    // Running totals let the weight of the remaining text be found with one subtraction per page.
    for (size_t u = 0; u < n; ++u)
        axPrefix[u + 1] = axPrefix[u] + Weight(rxText, u);
    std::vector<std::wstring> xPages;
    // A page that would start at or past the text's end is not made.
    for (size_t uStart = 0; xPages.size() < kuMaxPages && uStart < n;)
    {
        // Drops one leading space or line break so that a page doesn't open with it.
        size_t const a = rxText[uStart] == L' ' || rxText[uStart] == L'\n' ? uStart + 1 : uStart;
        if (a >= n)
            break;
        // a is below n here, so a + 1 is still a valid index into the n + 1 totals.
        unsigned long long const uRest = xPages.empty() ? axPrefix[n] : axPrefix[n] - axPrefix[a + 1];
        // Whatever fits within the budget becomes the last page whole, without looking for a full
        // stop.
        if (uRest < kuPageBudget)
        {
            xPages.push_back(rxText.substr(a));
            break;
        }
        size_t b = a;
        // Stops once the sum reaches the budget, leaving b one past the last character counted.
        // With plain characters of weight 1, that is a plus the budget.
        for (unsigned long long uSum = 0; b < n && uSum <= kuPageBudget - 1; ++b)
            uSum += Weight(rxText, b);
        size_t const uEnd = PageEnd(rxText, a, b);
        xPages.push_back(rxText.substr(a, uEnd - a + 1));
        // Steps over the full stop and the character after it. A stop at 10 followed by a space
        // starts the next page at 12; if two line breaks follow, 12 is the second one and the skip
        // above moves on to 13. The end is never before a, so each round advances.
        uStart = uEnd + 2;
    }
    return xPages;
}

void ZT_FrontEnd_CollectableDetails::BuildPages()
{
    using namespace ZT_FrontEnd_CollectableDetails_Local;
    s_xCollectibleText.clear();
    // One empty page is the default, which letters, unknown types and missing blueprints keep.
    s_ucTotalNumPages = 1;
    s_ucCurrentPageNum = 0;
    // Recorded before the early return, so a collectible without pages also counts as built and
    // isn't tried again until OnBack.
    s_uPagesBuiltFor = s_xPopupCollectible.uBlueprint;
    Tolva_Blueprint const* const pxBlueprint = CollectibleBlueprint(s_xPopupCollectible);
    if (!pxBlueprint || !IsPagedType(s_xPopupCollectible.iType))
        return;
    unsigned int uText = pxBlueprint->GetParameterAsHash(kuBodyHash, 0);
    // Types 1 and 5 extend the body hash with a suffix to reach their text, while type 0 uses the
    // hash as it is.
    if (s_xPopupCollectible.iType == 1)
        uText = Tolva_ConcatenateHashID(uText, "_Body1");
    else if (s_xPopupCollectible.iType == 5)
        uText = Tolva_ConcatenateHashID(uText, "_Body");
    wchar_t const* const wszText = CollectibleText(*pxBlueprint, uText);
    s_xCollectibleText = SplitPages(wszText ? std::wstring(wszText) : std::wstring());
    // The narrowing cast relies on kuMaxPages fitting into an unsigned char.
    if (!s_xCollectibleText.empty())
        s_ucTotalNumPages = static_cast<unsigned char>(s_xCollectibleText.size());
}

void ZT_StatTracker_ConsoleNeighbours::OpenCollectiblePopUp(int iType, unsigned int uCollectible, int iIndex)
{
    ZT_FrontEnd_CollectableDetails::SetPopupCollectible(ZT_CollectibleData{uCollectible, iType, iIndex, 0});
    ZT_FrontEnd_CollectableDetails::OpenPopup();
}

void ZT_FrontEnd_CollectableDetails::OpenPopup()
{
    using namespace ZT_FrontEnd_CollectableDetails_Local;
    ZT_FrontEnd_ServiceRecord_Neighbours& rxWorld = DetailsWorld();
    ZT_GeneralGameSettings& rxSettings = rxWorld.GetGeneralSettings();
    unsigned int const uCollectible = s_xPopupCollectible.uBlueprint;
    // A collectible not yet found opens nothing and leaves the current pages alone.
    if (!rxSettings.GetCollectibleFound(uCollectible))
        return;
    // Pages built for another collectible are not this one's.
    if (s_ucTotalNumPages == 0 || s_uPagesBuiltFor != uCollectible)
        BuildPages();
    rxWorld.OpenPage(kuPopupPage);
    // Testing the viewed mark first makes the count of new collectibles drop once per collectible,
    // not on each opening.
    if (!rxSettings.GetCollectibleViewed(uCollectible))
    {
        rxWorld.ReduceNumNewCollectibles();
        rxSettings.SetCollectibleViewed(uCollectible);
    }
    Tolva_Blueprint const* const pxBlueprint = CollectibleBlueprint(s_xPopupCollectible);
    // An audio hash of 0 means there is nothing to play. The handle is the one OnBack later passes
    // to stop the dialogue.
    if (unsigned int const uAudio = pxBlueprint ? pxBlueprint->GetParameterAsHash(kuAudioHash, 0) : 0u)
        rxWorld.PlayDialogue(uAudio, s_iSoundHandle);
}

void ZT_FrontEnd_CollectableDetails::PrintDescription(int iPart)
{
    using namespace ZT_FrontEnd_CollectableDetails_Local;
    Tolva_Blueprint const* const pxBlueprint = CollectibleBlueprint(s_xPopupCollectible);
    if (!pxBlueprint)
    {
        Tolva_CommandConsole::Printf("%s", "Missing collectible blueprint");
        return;
    }
    if (IsLetterType(s_xPopupCollectible.iType))
    {
        unsigned int uText = pxBlueprint->GetParameterAsHash(kuBodyHash, 0);
        // Part 1 adds "_GREETING" and part 4 "_NAME"; a number outside 1 to 4 prints the text of
        // the body hash itself. Paged types ignore the part and print the current page.
        if (iPart >= 1 && iPart <= 4)
            uText = Tolva_ConcatenateHashID(uText, kaszLetterParts[iPart - 1]);
        if (wchar_t const* const wszText = CollectibleText(*pxBlueprint, uText))
            Tolva_CommandConsole::Printf(L"%ls", wszText);
    }
    else if (IsPagedType(s_xPopupCollectible.iType) && s_ucCurrentPageNum < kuMaxPages && s_ucCurrentPageNum < s_xCollectibleText.size())
        Tolva_CommandConsole::Printf(L"%ls", s_xCollectibleText[s_ucCurrentPageNum].c_str());
}

// Wraps from the last page to the first: with three pages, 0, 1, 2 and then 0 again. The sum is
// worked out as an int, so it can't overflow the byte.
void ZT_FrontEnd_CollectableDetails::NextPage()
{
    if (s_ucTotalNumPages > 0)
        s_ucCurrentPageNum = static_cast<unsigned char>(s_ucCurrentPageNum + 1 >= s_ucTotalNumPages ? 0 : s_ucCurrentPageNum + 1);
}

void ZT_FrontEnd_CollectableDetails::PreviousPage()
{
    // From page 0 of three this goes to page 2. Without the test for zero pages, 0 - 1 would be
    // stored as page 255.
    if (s_ucTotalNumPages > 0)
        s_ucCurrentPageNum = static_cast<unsigned char>(s_ucCurrentPageNum == 0 ? s_ucTotalNumPages - 1 : s_ucCurrentPageNum - 1);
}

void ZT_FrontEnd_CollectableDetails::OnBack()
{
    ZT_FrontEnd_CollectableDetails_Local::DetailsWorld().StopDialogue(s_iSoundHandle);
    s_xCollectibleText.clear();
    // A total of 0 is what makes OpenPopup build the pages anew. The collectible itself stays
    // stored, so it can be opened again.
    s_ucTotalNumPages = 0;
    s_ucCurrentPageNum = 0;
    s_uPagesBuiltFor = 0;
}

// Console callbacks, nested in the class so that they reach its static state directly. They all
// return true, whatever happened, so a missing blueprint isn't reported as a failed command.
struct ZT_FrontEnd_CollectableDetails::Console
{
    static bool Help(bool bHelp, char const* szHelp) { return ZT_FrontEnd_CollectableDetails_Local::DetailsHelp(bHelp, szHelp); }
    static bool Open(bool bHelp) { return Help(bHelp, "On click function to open the pop-up window") || (OpenPopup(), true); }
    static bool IsUnlocked(bool bHelp)
    {
        if (!Help(bHelp, "Is the selected collectible unlocked"))
            ZT_FrontEnd_ServiceRecord::PrintFlag(
                ZT_FrontEnd_CollectableDetails_Local::DetailsWorld().GetGeneralSettings().GetCollectibleFound(s_xPopupCollectible.uBlueprint));
        return true;
    }
    static bool CanView(bool bHelp)
    {
        // Only type 0 prints 0 here; the type of -1 that Test_Reset stores counts as viewable.
        if (!Help(bHelp, "Populate 1 if this collectible can be viewed"))
            ZT_FrontEnd_ServiceRecord::PrintFlag(s_xPopupCollectible.iType != 0);
        return true;
    }
    static bool Type(bool bHelp)
    {
        if (!Help(bHelp, "Population function for the current collectible type enum"))
            Tolva_CommandConsole::Printf("%d", s_xPopupCollectible.iType);
        return true;
    }
    static bool Title(bool bHelp)
    {
        if (bHelp)
            return true;
        // A missing blueprint prints a message, but a blueprint without title text prints nothing.
        Tolva_Blueprint const* const pxBlueprint = ZT_FrontEnd_CollectableDetails_Local::CollectibleBlueprint(s_xPopupCollectible);
        if (!pxBlueprint)
            Tolva_CommandConsole::Printf("%s", "Missing collectible blueprint");
        else if (wchar_t const* const wszTitle =
                     ZT_FrontEnd_CollectableDetails_Local::CollectibleText(*pxBlueprint, pxBlueprint->GetParameterAsHash(kuTitleHash, 0)))
            Tolva_CommandConsole::Printf(L"%ls", wszTitle);
        return true;
    }
    static bool Description(int iPart, bool bNoArgument, bool bHelp) { return bHelp || bNoArgument || (PrintDescription(iPart), true); }
    static bool PageNumbers(bool bHelp)
    {
        // Pages are counted from 0 inside and shown from 1.
        if (!Help(bHelp, "Populate Current page / total pages"))
            ZT_FrontEnd_ServiceRecord::PrintMenuFormat(kuPageFormat, s_ucCurrentPageNum + 1, s_ucTotalNumPages);
        return true;
    }
    static bool Next(bool bHelp) { return Help(bHelp, "Call this function to go to next page") || (NextPage(), true); }
    static bool Previous(bool bHelp) { return Help(bHelp, "Call this function to go to prev page") || (PreviousPage(), true); }
    static bool MoreThanOnePage(bool bHelp)
    {
        if (!Help(bHelp, "Populate 1 if total pages > 1"))
            ZT_FrontEnd_ServiceRecord::PrintFlag(s_ucTotalNumPages > 1);
        return true;
    }
    static bool Back(bool bHelp) { return bHelp || (OnBack(), true); }
};

void ZT_FrontEnd_CollectableDetails::AddCommands()
{
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.OnOpenCollectiblePopup", &Console::Open);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.IsPopUpCollectibleUnlocked", &Console::IsUnlocked);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.CanViewPopUpCollectible", &Console::CanView);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.PopulatePopupCollectibleType", &Console::Type);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.PopulatePopupCollectibleTitle", &Console::Title);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.PopulatePopupCollectibleDescription", &Console::Description);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.CollectiblePopUpPopulatePageNumbers", &Console::PageNumbers);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.CollectiblePopUpOnNextClicked", &Console::Next);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.CollectiblePopUpOnPrevPageClicked", &Console::Previous);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.CollectiblePopUpCollectibleMoreThanOnePage", &Console::MoreThanOnePage);
    Tolva_CommandConsole::AddCmd(L"Frontend.CollectableDetails.CollectiblePopUpOnBack", &Console::Back);
    AddPagesCommands();
}

void ZT_FrontEnd_CollectableDetails::Test_Reset()
{
    // Type -1 is neither paged nor a letter, so no text is built or printed for it.
    s_xPopupCollectible = ZT_CollectibleData{0, -1, -1, 0};
    s_xCollectibleText.clear();
    s_uPagesBuiltFor = 0;
    s_ucTotalNumPages = s_ucCurrentPageNum = 0;
    s_iSoundHandle = -1;
    s_xMissions.clear();
    s_uCurrentMissionIndex = s_uPreviousMissionIndex = s_uSelectedMissionHash = 0;
    s_uSelectedLevelMaxCollectible = s_uSelectedLevelCollectibleCollected = s_uCurrentSelectedCollectible = 0;
    s_uSelectedCollectibleTypeNumCollectible = s_uSelectedCollectibleTypeCollected = 0;
}
