/*
 * Keeps the two skin lists of the page, a highlight for each, and the route by which a skin
 * becomes the chosen one. Initialise builds the lists from the blueprints, finds the chosen skin
 * in them and dresses the actor, so it has to run before the row and highlight functions have
 * anything to work on. Moving the highlight dresses the actor without choosing; SelectHighlighted
 * commits the skin to the lobby data and the profile. The current list is a copy of the list in
 * focus, and row numbers index that copy. The console handlers are thin wrappers that print their
 * answers as text.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CharacterSelect.h"

#include "Project/Shared/Independent/GUIMenu/Shared_GUIMenu_Utils.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode.h"
#include "Project/Tamber4/Game/Independent/Core/ZT_Settings.h"
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_SPMenus_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <algorithm>
#include <cstring>

namespace ZT_FrontEnd_CharacterSelect_Local
{
namespace
{
constexpr unsigned int kuOfferedParameter = 0x1F286F4Au;
// Either of these two flags on a skin's blueprint puts it in the extra list.
constexpr unsigned int kuExtraListA = 0x05FD6F71u;
constexpr unsigned int kuExtraListB = 0x443557FBu;
// The same hash as ZT_FrontEnd_Collectibles::kuPriorityIndexParameter, here read as a signed int;
// lower keys come first.
constexpr unsigned int kuSortKey = 0x32B115AEu;
constexpr unsigned int kuNameParameter = 0x00337A8Bu;
constexpr unsigned int kuDescriptionParameter = 0x993583FCu;
constexpr unsigned int kuSheetParameter = 0xC43A493Cu;
constexpr unsigned int kuMenuPage = 0x0033155Fu;
constexpr unsigned int kuMissingText = 0x2CBA4788u;
constexpr unsigned int kuSmallIcon = 0x9F48F600u;
constexpr unsigned int kuUnlockParameter = 0x361E62B6u;
constexpr unsigned int kuUnlockType = 0x068AC49Fu;
// Only the starting capacity of each list; a list with more skins simply grows.
constexpr unsigned int kuListReserve = 10;
// In bytes, not words: the skin occupies bytes 4 to 7 of the project data. LobbySkin and
// SetSelectedCharacterSkinHash must agree on it.
constexpr unsigned int kuSkinWordOffset = 4;

ZT_FrontEnd_SPMenus_Neighbours& SkinWorld() { return ZT_FrontEnd_SPMenus_Neighbours::Get(); }
ZT_GeneralGameSettings& SkinProfile() { return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings(); }
bool SupportsSkins() { return ZT_Settings::GetGameModeRules().SupportsSkinSelection(999); }

// Answers 0 when no skin has been published yet, which GetSelectedCharacterSkinHash takes as the
// sign to fall back on the profile.
unsigned int LobbySkin()
{
    unsigned char aucData[ZT_FrontEnd_SPMenus_Neighbours::kuProjectDataBytes];
    SkinWorld().GetLocalProjectData(aucData);
    unsigned int uSkin = 0;
    // Copied bytewise because the buffer is a plain byte array, with no guarantee of alignment for
    // an unsigned int.
    std::memcpy(&uSkin, aucData + kuSkinWordOffset, sizeof uSkin);
    return uSkin;
}

// The skin's text, else the "Menu" stand-in text, else nothing.
void PrintSkinText(unsigned int uSkin, unsigned int uParameter)
{
    Tolva_Blueprint const* const pxSkin = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_FrontEnd_CharacterSelect::kuSkinType, uSkin);
    unsigned int const uSheet = pxSkin ? pxSkin->GetParameterAsHash(kuSheetParameter, 0) : 0;
    unsigned int const uText = pxSkin ? pxSkin->GetParameterAsHash(uParameter, 0) : 0;
    // The blueprint is tested first, so a missing skin never has its placeholder pair of zeros
    // looked up as a text.
    if (pxSkin && Tolva_HashedLocalisedText::IsValidString(uSheet, uText))
        Tolva_CommandConsole::Printf(L"%ls", Tolva_HashedLocalisedText::GetString(uSheet, uText));
    else if (Tolva_HashedLocalisedText::IsValidString(kuMenuPage, kuMissingText))
        Tolva_CommandConsole::Printf(L"%ls", Tolva_HashedLocalisedText::GetString(kuMenuPage, kuMissingText));
}

void PopulateSkinIcon(unsigned int uSkin)
{
    if (Tolva_Blueprint const* const pxSkin = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_FrontEnd_CharacterSelect::kuSkinType, uSkin))
        Shared_GUIMenu_Utils::PopulateIconFromBlueprint(*pxSkin, kuSmallIcon);
}

// The unlock blueprint's "Description" on its sheet, else the stand-in text.
void PrintUnlockCriteria(unsigned int uSkin)
{
    Tolva_Blueprint const* const pxSkin = Tolva_Blueprint_System::GetBlueprintByHashID(ZT_FrontEnd_CharacterSelect::kuSkinType, uSkin);
    Tolva_Blueprint const* const pxUnlock =
        pxSkin ? Tolva_Blueprint_System::GetBlueprintByHashID(kuUnlockType, pxSkin->GetParameterAsHash(kuUnlockParameter, 0)) : nullptr;
    unsigned int const uSheet = pxUnlock ? pxUnlock->GetParameterAsHash(kuSheetParameter, 0) : 0;
    unsigned int const uText = pxUnlock ? pxUnlock->GetParameterAsHash(kuDescriptionParameter, 0) : 0;
    if (pxUnlock && Tolva_HashedLocalisedText::IsValidString(uSheet, uText))
        Tolva_CommandConsole::Printf(L"%ls", Tolva_HashedLocalisedText::GetString(uSheet, uText));
    else if (Tolva_HashedLocalisedText::IsValidString(kuMenuPage, kuMissingText))
        Tolva_CommandConsole::Printf(L"%ls", Tolva_HashedLocalisedText::GetString(kuMenuPage, kuMissingText));
}

void PrintSkinFlag(bool bFlag) { Tolva_CommandConsole::Printf("%s", bFlag ? "1" : "0"); }
} // namespace
} // namespace ZT_FrontEnd_CharacterSelect_Local

// Relies on the list already being in ascending key order and keeps it so. With keys 10, 20, 20
// held, a new 20 lands at index 1, ahead of both others.
void ZT_FrontEnd_CharacterSelect::Insert(std::vector<Entry>& rxList, Entry const& rxEntry)
{
    // Before every entry of an equal key: a later skin goes first.
    auto const itPlace = std::lower_bound(rxList.begin(), rxList.end(), rxEntry.second,
                                          [](Entry const& rxHeld, int iKey) { return rxHeld.second < iKey; });
    rxList.insert(itPlace, rxEntry);
}

// Adds to the lists without clearing them, so InitialiseAvailableCharactersList empties them
// first. The parent does not decide the list: a child of either parent goes where its own flags
// send it.
void ZT_FrontEnd_CharacterSelect::AddChildren(unsigned int uParent)
{
    using namespace ZT_FrontEnd_CharacterSelect_Local;
    unsigned int const uChildren = Tolva_Blueprint_System::GetNumChildBlueprints(kuSkinType, uParent, false);
    for (unsigned int u = 0; u < uChildren; ++u)
    {
        Tolva_Blueprint const* const pxChild = Tolva_Blueprint_System::GetChildBlueprint(kuSkinType, uParent, false, u);
        // A skin is offered unless its blueprint says otherwise, as true is the fallback. The
        // child must also be found by its own hash, since later functions look skins up that way
        // and keep only the hash.
        if (!pxChild || !pxChild->GetParameterAsBool(kuOfferedParameter, true) ||
            !Tolva_Blueprint_System::GetBlueprintByHashID(kuSkinType, pxChild->GetHashID()))
            continue;
        unsigned int const uSkin = pxChild->GetHashID();
        // The unlocked state is a snapshot. A skin unlocked after this point still counts as
        // locked in the lists until they are built again.
        Entry const xEntry{{uSkin, ZT_Player::s_xPlayerProfile.GetPlayerProgress().IsSkinUnlocked(uSkin)},
                           pxChild->GetParameterAsInt(kuSortKey, 0)};
        bool const bExtra = pxChild->GetParameterAsBool(kuExtraListA, false) || pxChild->GetParameterAsBool(kuExtraListB, false);
        Insert(bExtra ? s_xDCLCharactersSkinList : s_xStandardCharactersList, xEntry);
    }
}

void ZT_FrontEnd_CharacterSelect::InitialiseAvailableCharactersList()
{
    for (std::vector<Entry>* pxList : {&s_xStandardCharactersList, &s_xDCLCharactersSkinList, &s_xCurrentCharactersSkinList})
    {
        // Swapping with an empty temporary gives the old storage back, which clear() would not do.
        std::vector<Entry>().swap(*pxList);
        pxList->reserve(ZT_FrontEnd_CharacterSelect_Local::kuListReserve);
    }
    // The order of the two calls matters for equal keys: skins under the extra parent are inserted
    // later and so come before standard-parent skins with the same key in the same list. The
    // current list is still empty afterwards; Initialise fills it.
    AddChildren(kuStandardParent);
    AddChildren(kuExtraParent);
}

void ZT_FrontEnd_CharacterSelect::Initialise()
{
    // Focus and highlights are reset before the search, so a chosen skin found in neither list
    // leaves the page on the standard list at index 0.
    s_bIsDLCInFocus = false;
    s_iCurrentlyHighlightedStandardCharacter = s_iCurrentlyHighlightedDLCCharacter = 0;
    InitialiseAvailableCharactersList();
    // Has to follow the build, because this is a copy and would otherwise be empty.
    s_xCurrentCharactersSkinList = s_xStandardCharactersList;
    unsigned int const uSelected = GetSelectedCharacterSkinHash();
    SetIndexFromCharacterHash(uSelected);
    // Needed when the chosen skin is in neither list, as SetIndexFromCharacterHash then does
    // nothing and the actor would not be dressed.
    SetActorSkin(uSelected);
}

void ZT_FrontEnd_CharacterSelect::Shutdown()
{
    // The actor may be wearing a skin that was highlighted but never chosen, so it is put back in
    // the chosen one as the page closes.
    SetActorSkin(GetSelectedCharacterSkinHash());
    for (std::vector<Entry>* pxList : {&s_xStandardCharactersList, &s_xDCLCharactersSkinList, &s_xCurrentCharactersSkinList})
        std::vector<Entry>().swap(*pxList);
}

// Not a pure read: when the lobby holds no skin, the remembered one is published through
// SetSelectedCharacterSkinHash, which also dresses the actor and writes the profile. Later calls
// then stop at the lobby word.
unsigned int ZT_FrontEnd_CharacterSelect::GetSelectedCharacterSkinHash()
{
    using namespace ZT_FrontEnd_CharacterSelect_Local;
    ZT_FrontEnd_SPMenus_Neighbours& rxWorld = SkinWorld();
    unsigned int const uMode = ZT_Settings::GetGameMode();
    // Without skin selection the answer depends on the player's role alone, and neither the lobby
    // word nor the profile is consulted. In asymmetrical co-op any role other than 0 counts as the
    // guest.
    if (!SupportsSkins())
    {
        bool const bGuest = ZT_GameMode::IsAsymmetricalCoop(uMode) ? rxWorld.GetLocalRole() != 0 : rxWorld.IsLobbyGuest();
        return bGuest ? kuGuestSkin : kuDefaultSkin;
    }
    // A published skin wins over the profile, which is not read while this word is nonzero.
    if (unsigned int const uLobby = LobbySkin())
        return uLobby;
    unsigned int const uRemembered = ZT_GameMode::IsAdversarialMP(uMode) ? SkinProfile().GetAMPCharacterSkinHash()
                                                                          : SkinProfile().GetSurvivalAndCampaignCharacterSkinHash();
    // A remembered 0 is passed on as it is: the lobby receives kuDefaultSkin, the profile keeps 0,
    // and the return below gives kuDefaultSkin to match the lobby.
    SetSelectedCharacterSkinHash(uRemembered);
    return uRemembered ? uRemembered : kuDefaultSkin;
}

void ZT_FrontEnd_CharacterSelect::SetSelectedCharacterSkinHash(unsigned int uSkin)
{
    using namespace ZT_FrontEnd_CharacterSelect_Local;
    ZT_FrontEnd_SPMenus_Neighbours& rxWorld = SkinWorld();
    // The lobby and the actor need a real skin, so 0 becomes kuDefaultSkin for them. The profile
    // is given the raw value further down, so that "nothing chosen" stays distinguishable from
    // choosing the default.
    unsigned int const uStored = uSkin ? uSkin : kuDefaultSkin;
    unsigned char aucData[ZT_FrontEnd_SPMenus_Neighbours::kuProjectDataBytes];
    // The whole block is read, patched and written back, since the bytes around the skin word
    // belong to other data and would be lost if the buffer were sent unfilled.
    rxWorld.GetLocalProjectData(aucData);
    std::memcpy(aucData + kuSkinWordOffset, &uStored, sizeof uStored);
    rxWorld.SetLocalProjectData(aucData);
    SetActorSkin(uStored);
    // Past this point only the profile is written, so a mode without skin selection cannot
    // overwrite the remembered choice.
    if (!SupportsSkins())
        return;
    // Adversarial multiplayer has a remembered skin of its own; every other mode shares the
    // survival and campaign one. GetSelectedCharacterSkinHash makes the same split and has to stay
    // in step.
    if (ZT_GameMode::IsAdversarialMP(ZT_Settings::GetGameMode()))
        SkinProfile().SetAMPCharacterSkinHash(uSkin);
    else
        SkinProfile().SetSurvivalAndCampaignCharacterSkinHash(uSkin);
}

void ZT_FrontEnd_CharacterSelect::SetActorSkin(unsigned int uSkin) { ZT_FrontEnd_CharacterSelect_Local::SkinWorld().DressFrontEndActor(uSkin); }

// Moves focus and highlight to the list holding the skin, searching the standard list first. A
// hash found in neither list changes nothing.
void ZT_FrontEnd_CharacterSelect::SetIndexFromCharacterHash(unsigned int uSkin)
{
    auto const Find = [uSkin](std::vector<Entry> const& rxList) {
        auto const it = std::find_if(rxList.begin(), rxList.end(), [uSkin](Entry const& rxEntry) { return rxEntry.first.m_uSkin == uSkin; });
        return it == rxList.end() ? -1 : static_cast<int>(it - rxList.begin());
    };
    if (int const iStandard = Find(s_xStandardCharactersList); iStandard >= 0)
    {
        // The index is stored before SwapList, which reads it to move the grid and dress the
        // actor.
        s_iCurrentlyHighlightedStandardCharacter = iStandard;
        // SwapList returns at once when the list is already in focus. Claiming the other focus
        // first forces it through, so the current list, the grid and the actor are refreshed even
        // if the standard list was showing.
        s_bIsDLCInFocus = true;
        SwapList(false);
    }
    else if (int const iExtra = Find(s_xDCLCharactersSkinList); iExtra >= 0)
    {
        s_iCurrentlyHighlightedDLCCharacter = iExtra;
        SwapList(true);
    }
}

// Each list keeps its own highlight, so switching away and back returns to the same skin. The new
// skin is worn by the actor but not chosen.
void ZT_FrontEnd_CharacterSelect::SwapList(bool bToExtra)
{
    if (s_bIsDLCInFocus == bToExtra)
        return;
    s_bIsDLCInFocus = bToExtra;
    s_xCurrentCharactersSkinList = bToExtra ? s_xDCLCharactersSkinList : s_xStandardCharactersList;
    // Read after the focus flag has changed, so this is the highlight of the list being entered,
    // not of the one being left.
    int const iIndex = GetHighlightedIndex();
    int iGridSelection = 0;
    // The value fetched is not used; the call only tells whether the grid has a selection that can
    // be moved.
    if (ZT_FrontEnd_SPMenus_Neighbours::Get().GetSkinGridSelection(iGridSelection))
        ZT_FrontEnd_SPMenus_Neighbours::Get().SetSkinGridSelection(iIndex);
    // An empty list fails here with index 0, and the actor keeps what it is wearing.
    if (iIndex >= 0 && static_cast<size_t>(iIndex) < s_xCurrentCharactersSkinList.size())
        SetActorSkin(s_xCurrentCharactersSkinList[static_cast<size_t>(iIndex)].first.m_uSkin);
}

// An index outside the current list or equal to the present highlight is ignored, so repeated
// calls with the same index do not dress the actor again.
void ZT_FrontEnd_CharacterSelect::Highlight(int iIndex)
{
    if (iIndex < 0 || static_cast<size_t>(iIndex) >= s_xCurrentCharactersSkinList.size() || iIndex == GetHighlightedIndex())
        return;
    (s_bIsDLCInFocus ? s_iCurrentlyHighlightedDLCCharacter : s_iCurrentlyHighlightedStandardCharacter) = iIndex;
    unsigned int const uSkin = s_xCurrentCharactersSkinList[static_cast<size_t>(iIndex)].first.m_uSkin;
    SetActorSkin(uSkin);
    // Looking at a skin is enough for it to stop counting as new; it need not be selected.
    ZT_Player::s_xPlayerProfile.GetPlayerProgress().SetSkinOld(uSkin);
}

// False covers three cases: no valid highlight, a locked skin, and a first touch tap. Only in the
// last has the skin been committed.
bool ZT_FrontEnd_CharacterSelect::SelectHighlighted()
{
    int const iIndex = GetHighlightedIndex();
    if (iIndex < 0 || static_cast<size_t>(iIndex) >= s_xCurrentCharactersSkinList.size())
        return false;
    CharacterSkinData const xEntry = s_xCurrentCharactersSkinList[static_cast<size_t>(iIndex)].first;
    if (!xEntry.m_bUnlocked)
        return false;
    ZT_FrontEnd_SPMenus_Neighbours& rxWorld = ZT_FrontEnd_CharacterSelect_Local::SkinWorld();
    // Must be asked before the next line stores the skin, or every tap would look like a second
    // one. For example, tapping B while A is chosen gives false and stays; tapping B again gives
    // true and backs out.
    bool const bAlreadySelected = GetSelectedCharacterSkinHash() == xEntry.m_uSkin;
    SetSelectedCharacterSkinHash(xEntry.m_uSkin);
    // On touch screens the first tap selects and the page stays; a tap on
    // the skin already selected leaves.
    if (rxWorld.IsLastInputTouch() && !bAlreadySelected)
        return false;
    rxWorld.BackOutOfFocusedPage();
    return true;
}

bool ZT_FrontEnd_CharacterSelect::IsCharacterSelectAvailable() { return ZT_FrontEnd_CharacterSelect_Local::SupportsSkins(); }

// Clears only this class's own state; the lobby data, the profile and the actor are left as they
// are.
void ZT_FrontEnd_CharacterSelect::Test_Reset()
{
    for (std::vector<Entry>* pxList : {&s_xStandardCharactersList, &s_xDCLCharactersSkinList, &s_xCurrentCharactersSkinList})
        std::vector<Entry>().swap(*pxList);
    s_bIsDLCInFocus = false;
    s_iCurrentlyHighlightedStandardCharacter = 0;
    s_iCurrentlyHighlightedDLCCharacter = 0;
    s_bIsUsingCurrentStat = false;
}

// Nested in the class so that the handlers can reach its private lists and flags. Handlers take
// either a help flag alone, or a row number with a flag for a missing argument and the help flag.
struct ZT_FrontEnd_CharacterSelect::Console
{
    static bool OnInit(bool bHelp)
    {
        if (!bHelp)
            Initialise();
        return true;
    }
    static bool OnDeInit(bool bHelp)
    {
        if (!bHelp)
            Shutdown();
        return true;
    }
    // The pointer leads into the current list's storage, so it must not be kept across a SwapList,
    // Initialise or Shutdown. After Shutdown the list is empty and every row gives null.
    static CharacterSkinData const* Row(unsigned int uRow)
    {
        return uRow < s_xCurrentCharactersSkinList.size() ? &s_xCurrentCharactersSkinList[uRow].first : nullptr;
    }
    // Help, a missing argument and a row past the end all give false with nothing printed; the
    // other row handlers follow the same pattern.
    static bool IsUnlocked(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        CharacterSkinData const* const pxRow = bNoArgument || bHelp ? nullptr : Row(uRow);
        if (!pxRow)
            return false;
        ZT_FrontEnd_CharacterSelect_Local::PrintSkinFlag(pxRow->m_bUnlocked);
        return true;
    }
    static bool IsNewlyUnlocked(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        CharacterSkinData const* const pxRow = bNoArgument || bHelp ? nullptr : Row(uRow);
        if (!pxRow)
            return false;
        // Combines the unlocked state from when the list was built with the profile's new flag as
        // it is now.
        ZT_FrontEnd_CharacterSelect_Local::PrintSkinFlag(pxRow->m_bUnlocked &&
                                                         ZT_Player::s_xPlayerProfile.GetPlayerProgress().IsSkinNew(pxRow->m_uSkin));
        return true;
    }
    static bool IsSelected(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        CharacterSkinData const* const pxRow = bNoArgument || bHelp ? nullptr : Row(uRow);
        if (!pxRow)
            return false;
        // Compares with the chosen skin, not the highlighted one, so the mark stays put while the
        // highlight moves.
        ZT_FrontEnd_CharacterSelect_Local::PrintSkinFlag(pxRow->m_uSkin == GetSelectedCharacterSkinHash());
        return true;
    }
    static bool DLCListTabVisibility(bool bHelp)
    {
        // Depends on whether the extra list has entries, regardless of which list is in focus.
        if (!bHelp)
            ZT_FrontEnd_CharacterSelect_Local::PrintSkinFlag(!s_xDCLCharactersSkinList.empty());
        return true;
    }
    static bool SwapToDLCList(bool bHelp)
    {
        if (!bHelp)
            SwapList(true);
        return true;
    }
    static bool SwapToStandardList(bool bHelp)
    {
        if (!bHelp)
            SwapList(false);
        return true;
    }
    static bool OnSelectSkin(bool bHelp)
    {
        // The result is dropped: the command reports true even when the skin is locked or the page
        // stays open.
        if (!bHelp)
            SelectHighlighted();
        return true;
    }
    static bool SelectedListVisibility(bool bHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf("%s", "This function populates 1 if the dlc list is selected");
        else
            ZT_FrontEnd_CharacterSelect_Local::PrintSkinFlag(s_bIsDLCInFocus);
        return true;
    }
    static bool IsCurrentSkinUnlocked(bool bHelp)
    {
        if (bHelp)
            return true;
        // The negative test comes before the cast to unsigned. With no valid highlight this still
        // prints 0 and succeeds, whereas PopulateHighlightedName returns false.
        CharacterSkinData const* const pxRow = GetHighlightedIndex() < 0 ? nullptr : Row(static_cast<unsigned int>(GetHighlightedIndex()));
        ZT_FrontEnd_CharacterSelect_Local::PrintSkinFlag(pxRow && pxRow->m_bUnlocked);
        return true;
    }
    static bool PopulateHighlightedName(bool bHelp)
    {
        if (bHelp)
            return true;
        CharacterSkinData const* const pxRow = GetHighlightedIndex() < 0 ? nullptr : Row(static_cast<unsigned int>(GetHighlightedIndex()));
        if (!pxRow)
            return false;
        ZT_FrontEnd_CharacterSelect_Local::PrintSkinText(pxRow->m_uSkin, ZT_FrontEnd_CharacterSelect_Local::kuNameParameter);
        return true;
    }
    static CharacterSkinData const* Highlighted() { return GetHighlightedIndex() < 0 ? nullptr : Row(static_cast<unsigned int>(GetHighlightedIndex())); }
    static bool PopulateDescription(bool bHelp)
    {
        CharacterSkinData const* const pxRow = bHelp ? nullptr : Highlighted();
        // Null here means either help or no highlighted row; returning bHelp makes the first a
        // success and the second a failure.
        if (!pxRow)
            return bHelp;
        ZT_FrontEnd_CharacterSelect_Local::PrintSkinText(pxRow->m_uSkin, ZT_FrontEnd_CharacterSelect_Local::kuDescriptionParameter);
        return true;
    }
    static bool PopulateUnlockCriteria(bool bHelp)
    {
        CharacterSkinData const* const pxRow = bHelp ? nullptr : Highlighted();
        if (!pxRow)
            return bHelp;
        ZT_FrontEnd_CharacterSelect_Local::PrintUnlockCriteria(pxRow->m_uSkin);
        return true;
    }
    static bool PopulateGridIcons(unsigned int uRow, bool bNoArgument, bool bHelp)
    {
        CharacterSkinData const* const pxRow = bNoArgument || bHelp ? nullptr : Row(uRow);
        if (!pxRow)
            return false;
        ZT_FrontEnd_CharacterSelect_Local::PopulateSkinIcon(pxRow->m_uSkin);
        return true;
    }
    static bool PopulateSelectedIcon(bool bHelp)
    {
        // The selected-skin handlers go by hash and not by row, so they also work when the skin is
        // in neither list.
        if (!bHelp)
            ZT_FrontEnd_CharacterSelect_Local::PopulateSkinIcon(GetSelectedCharacterSkinHash());
        return true;
    }
    static bool PopulateSelectedName(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_CharacterSelect_Local::PrintSkinText(GetSelectedCharacterSkinHash(), ZT_FrontEnd_CharacterSelect_Local::kuNameParameter);
        return true;
    }
    static bool PopulateSelectedDesc(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_CharacterSelect_Local::PrintSkinText(GetSelectedCharacterSkinHash(), ZT_FrontEnd_CharacterSelect_Local::kuDescriptionParameter);
        return true;
    }
    static bool IsNewSkin(bool bHelp)
    {
        // Asks the profile directly, so the answer does not depend on the lists having been built.
        if (!bHelp)
            ZT_FrontEnd_CharacterSelect_Local::PrintSkinFlag(ZT_Player::s_xPlayerProfile.GetPlayerProgress().IsAnyCharacterSkinNew());
        return true;
    }
    static bool HasNewAlliedSkin(bool bHelp)
    {
        if (bHelp)
            Tolva_CommandConsole::Printf("%s", "This function returns if there is a new skin which is not an axis skin");
        else
            ZT_FrontEnd_CharacterSelect_Local::PrintSkinFlag(ZT_Player::s_xPlayerProfile.GetPlayerProgress().IsAnyAlliedCharacterSkinNew());
        return true;
    }
    static bool IsAvailable(bool bHelp)
    {
        if (!bHelp)
            ZT_FrontEnd_CharacterSelect_Local::PrintSkinFlag(IsCharacterSelectAvailable());
        return true;
    }
};

void ZT_FrontEnd_CharacterSelect::AddConsoleCmds()
{
    using C = Console;
    Tolva_CommandConsole::AddCmd(L"Frontend.CharacterSelect.OnInit", &C::OnInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.CharacterSelect.OnDeInit", &C::OnDeInit);
    Tolva_CommandConsole::AddCmd(L"Frontend.CharacterSelect.IsUnlocked", &C::IsUnlocked);
    Tolva_CommandConsole::AddCmd(L"Frontend.CharacterSelect.IsNewlyUnlocked", &C::IsNewlyUnlocked);
    Tolva_CommandConsole::AddCmd(L"Frontend.CharacterSelect.IsSelected", &C::IsSelected);
    Tolva_CommandConsole::AddCmd(L"Frontend.CharacterSelect.DLCListTabVisibility", &C::DLCListTabVisibility);
    Tolva_CommandConsole::AddCmd(L"Frontend.CharacterSelect.SwapToDLCList", &C::SwapToDLCList);
    Tolva_CommandConsole::AddCmd(L"Frontend.CharacterSelect.SwapToStandardList", &C::SwapToStandardList);
    Tolva_CommandConsole::AddCmd(L"Frontend.CharacterSelect.OnSelectSkin", &C::OnSelectSkin);
    Tolva_CommandConsole::AddCmd(L"Frontend.CharacterSelect.SelectedListVisibility", &C::SelectedListVisibility);
    // The prefix is spelled in two ways among these names, and this one also has a capital L in
    // "UnLocked". Check what looks the names up before making them uniform.
    Tolva_CommandConsole::AddCmd(L"FrontEnd.CharacterSelect.IsCurrentSkinUnLocked", &C::IsCurrentSkinUnlocked);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.CharacterSelect.PopulateHighlightedName", &C::PopulateHighlightedName);
    Tolva_CommandConsole::AddCmd(L"Frontend.CharacterSelect.PopulateSelectedName", &C::PopulateSelectedName);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.CharacterSelect.PopulateDescription", &C::PopulateDescription);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.CharacterSelect.PopulateUnlockCriteria", &C::PopulateUnlockCriteria);
    Tolva_CommandConsole::AddCmd(L"Frontend.CharacterSelect.PopulateGridIcons", &C::PopulateGridIcons);
    Tolva_CommandConsole::AddCmd(L"FrontEnd.CharacterSelect.PopulateSelectedIcon", &C::PopulateSelectedIcon);
    Tolva_CommandConsole::AddCmd(L"Frontend.CharacterSelect.PopulateSelectedDesc", &C::PopulateSelectedDesc);
    Tolva_CommandConsole::AddCmd(L"Frontend.CharacterSelect.IsNew.Skin", &C::IsNewSkin);
    Tolva_CommandConsole::AddCmd(L"Frontend.CharacterSelect.HasNewAlliedSkin", &C::HasNewAlliedSkin);
    Tolva_CommandConsole::AddCmd(L"Frontend.CharacterSelect.IsCharacterSelectAvailable", &C::IsAvailable);
    AddProgressCommands();
}
