/*
 * Keeps a list of upgrade hashes for each weapon slot and prints details of the selected weapon's
 * upgrades as console command output. BuildWeaponUpgradeInfo fills the lists from child
 * blueprints, and UpdateWeaponUpgradeInfo refreshes one of them. SetCurrentWeaponSlot then picks
 * the list that the commands read. The commands are static and reach the data through
 * s_pxWeaponUpgradeInfoHandler, which the constructor sets and the destructor clears. Item, status
 * and blueprint lookups go through ZT_WeaponUpgradeInfo_Neighbours, so an installed object can
 * replace them.
 */
#include "Project/Tamber4/Game/Independent/HUD/ZT_Actor_WeaponUpgradeInfoHandler.h"

#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ActiveType.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemTypeStore.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_HUD_CheckedFormat.h"
#include "Project/Tamber4/Game/Independent/HUD/ZT_WeaponUpgradeInfo_Neighbours.h"
#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Core/Tolva_HashedLocalisedText.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Image.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/Rendering/Tolva_TiledTextureManagement.h"

namespace ZT_Actor_WeaponUpgradeInfoHandler_Local
{
namespace
{
// Null selects the default object in Get. Only the pointer is kept, so whoever installs an object
// keeps it alive until it is replaced or reset to null.
ZT_WeaponUpgradeInfo_Neighbours* g_pxNeighbours = nullptr;

constexpr unsigned int kuUpgradeSlotHash = 0x921C161Au;   // "UpgradeSlot"
constexpr unsigned int kuIsUpgradeHash = 0x6C7149B2u;     // "IsUpgrade"
constexpr unsigned int kuUpgradeHash = 0xF2389A1Cu;       // "Upgrade"
constexpr unsigned int kuUpgradeIconHash = 0xB04B4CBCu;   // "Upgrade_Icon"
constexpr unsigned int kuTextPageHash = 0xC2260A61u;      // "Text_Page"
constexpr unsigned int kuUpgradeNameHash = 0xB04D8ACEu;   // "Upgrade_Name"
constexpr unsigned int kuUpgradeDescriptionHash = 0xBA983259u; // "Upgrade_Description"
// This page and the next hash together name the localised format line of PopulateUpgradeStat.
constexpr unsigned int kuMenuPage = 0x0033155Fu;
constexpr unsigned int kuProgressFormat = 0xA5752DFFu;
// Upgrade slots 0 to 2 unlocked (bits 1 to 3 of the item status).
constexpr unsigned int kuFirstThreeUnlocked = 0xEu;

// An upgrade is itself looked up as an item blueprint. The upgrade slots that refer to it use a
// different type, kuUpgradeSlotBlueprintType.
Tolva_Blueprint const* FindUpgradeBlueprint(unsigned int uUpgrade)
{
    return ZT_WeaponUpgradeInfo_Neighbours::Get().FindBlueprint(ZT_ItemTypeStore::kuItemBlueprintType, uUpgrade);
}

bool PrintHelp(char const* szHelp)
{
    // The text goes in as an argument, so a percent sign in it would not be read as a format.
    Tolva_CommandConsole::Printf("%s", szHelp);
    return true;
}

// Form U: help, or no argument, prints the help text.
template <bool (*Populate)(unsigned int)>
bool Cmd(unsigned int uIndex, bool bNoArgument, bool bHelp, char const* szHelp)
{
    // Without an argument uIndex carries no request, so it never reaches Populate.
    if (bHelp || bNoArgument)
        return PrintHelp(szHelp);
    return Populate(uIndex);
}

// Each wrapper of this kind binds one Populate function and its help text at compile time. That
// leaves a plain function whose address AddConsoleCmds can register.
bool Cmd_PopulateUpgradeIcon(unsigned int u, bool bNo, bool bHelp)
{
    return Cmd<&ZT_Actor_WeaponUpgradeInfoHandler::PopulateUpgradeIcon>(u, bNo, bHelp, "This function Populate the upgrade icon");
}
bool Cmd_PopulateUpgradeName(unsigned int u, bool bNo, bool bHelp)
{
    return Cmd<&ZT_Actor_WeaponUpgradeInfoHandler::PopulateUpgradeName>(u, bNo, bHelp, "This function Populate the upgrade name");
}
bool Cmd_PopulateUpgradeRequirement(unsigned int u, bool bNo, bool bHelp)
{
    return Cmd<&ZT_Actor_WeaponUpgradeInfoHandler::PopulateUpgradeRequirement>(
        u, bNo, bHelp, "This function Populate the upgrade requirement description");
}
bool Cmd_PopulateUpgradeUnlockStatus(unsigned int u, bool bNo, bool bHelp)
{
    return Cmd<&ZT_Actor_WeaponUpgradeInfoHandler::PopulateUpgradeUnlockStatus>(
        u, bNo, bHelp, "This function Populate the upgrade unlock status for the selected weapon for your profile");
}
bool Cmd_PopulateUpgradeStat(unsigned int u, bool bNo, bool bHelp)
{
    return Cmd<&ZT_Actor_WeaponUpgradeInfoHandler::PopulateUpgradeStat>(u, bNo, bHelp, "This function Populate the upgrade unlock progress");
}
bool Cmd_PopulateUpgradeParametric(unsigned int u, bool bNo, bool bHelp)
{
    return Cmd<&ZT_Actor_WeaponUpgradeInfoHandler::PopulateUpgradeParametric>(u, bNo, bHelp, "This function Populates the upgrade parametric");
}
bool Cmd_PopulateWeaponUpgradeStatus(unsigned int u, bool bNo, bool bHelp)
{
    return Cmd<&ZT_Actor_WeaponUpgradeInfoHandler::PopulateWeaponUpgradeStatus>(
        u, bNo, bHelp, "This function Populate the upgrade status of the weapon currently in the inventory");
}
// Takes no index, since it answers for the weapon as a whole, and so does not go through Cmd.
bool Cmd_WeaponUpgradeVisibility(bool bHelp)
{
    if (bHelp)
        return PrintHelp("prints 1 if the selected weapon has upgrades");
    return ZT_Actor_WeaponUpgradeInfoHandler::WeaponUpgradeVisibility();
}
} // namespace
} // namespace ZT_Actor_WeaponUpgradeInfoHandler_Local

// ---- neighbours ------------------------------------------------------------

ZT_WeaponUpgradeInfo_Neighbours& ZT_WeaponUpgradeInfo_Neighbours::Get()
{
    // Built on the first call and kept until the program ends, so Set(nullptr) can return to it at
    // any time.
    static ZT_WeaponUpgradeInfo_Neighbours s_xDefault;
    return ZT_Actor_WeaponUpgradeInfoHandler_Local::g_pxNeighbours ? *ZT_Actor_WeaponUpgradeInfoHandler_Local::g_pxNeighbours : s_xDefault;
}

void ZT_WeaponUpgradeInfo_Neighbours::Set(ZT_WeaponUpgradeInfo_Neighbours* pxNeighbours)
{
    ZT_Actor_WeaponUpgradeInfoHandler_Local::g_pxNeighbours = pxNeighbours;
}

ZT_ItemType const* ZT_WeaponUpgradeInfo_Neighbours::GetItemType(unsigned int uItemHash)
{
    return ZT_ItemTypeStore::GetItemType(uItemHash);
}

ZT_ActiveType const* ZT_WeaponUpgradeInfo_Neighbours::GetActiveType(unsigned int uItemHash)
{
    // With no store the item reads as unknown. Callers meet the same null as for a hash without an
    // active type.
    ZT_ItemTypeStore const* const pxStore = ZT_ItemTypeStore::Instance();
    return pxStore ? pxStore->GetActiveType(uItemHash) : nullptr;
}

unsigned int ZT_WeaponUpgradeInfo_Neighbours::GetItemStatus(unsigned int uItemHash)
{
    unsigned int uStatus = 0;
    // A failed lookup gives 0, with no bits set, so every upgrade of the item reads as locked.
    // Whatever the call left in uStatus is not passed on.
    if (!ZT_Player::s_xPlayerProfile.GetPlayerProgress().GetItemStatus(uItemHash, uStatus))
        return 0;
    return uStatus;
}

Tolva_Blueprint const* ZT_WeaponUpgradeInfo_Neighbours::FindBlueprint(unsigned int uTypeHash, unsigned int uBlueprintHash)
{
    return Tolva_Blueprint_System::GetBlueprintByHashID(uTypeHash, uBlueprintHash);
}

unsigned int ZT_WeaponUpgradeInfo_Neighbours::GetNumChildBlueprints(unsigned int uTypeHash, unsigned int uParentHash, bool bDirect)
{
    return Tolva_Blueprint_System::GetNumChildBlueprints(uTypeHash, uParentHash, bDirect);
}

Tolva_Blueprint const* ZT_WeaponUpgradeInfo_Neighbours::GetChildBlueprint(unsigned int uTypeHash, unsigned int uParentHash, bool bDirect,
                                                                          unsigned int uIndex)
{
    return Tolva_Blueprint_System::GetChildBlueprint(uTypeHash, uParentHash, bDirect, uIndex);
}

bool ZT_WeaponUpgradeInfo_Neighbours::PopulateIconFromBlueprint(Tolva_Blueprint const& rxBlueprint, unsigned int uParameterHash)
{
    return Shared_GUIMenu_Utils::PopulateIconFromBlueprint(rxBlueprint, uParameterHash);
}

bool ZT_WeaponUpgradeInfo_Neighbours::PopulateTile(unsigned int uTileHash)
{
    // The tile is resolved before the image is told anything, so an unknown hash leaves the image
    // as it was.
    Tolva_TiledTextureInfo xTile;
    if (!Tolva_TiledTextureManagement::GetTileInfoByHash(uTileHash, xTile))
        return false;
    Tolva_GUIMenu_Element_Image::ImagePopulationCallback(Tolva_GUIMenu_ImageDesc(xTile));
    return true;
}

// ---- the handler -------------------------------------------------------------

ZT_Actor_WeaponUpgradeInfoHandler::ZT_Actor_WeaponUpgradeInfoHandler() { s_pxWeaponUpgradeInfoHandler = this; }

ZT_Actor_WeaponUpgradeInfoHandler::~ZT_Actor_WeaponUpgradeInfoHandler()
{
    for (Tolva_Collection_Vector<unsigned int>& rxList : m_axUpgrades)
        rxList.Release();
    // Only the handler that is still registered clears the pointer. If B is constructed while A
    // lives, the pointer moves to B, and destroying A afterwards leaves B registered.
    if (s_pxWeaponUpgradeInfoHandler == this)
        s_pxWeaponUpgradeInfoHandler = nullptr;
}

// Leaves exactly kuNumUpgradeSlots zeros, so that a position in the list is the upgrade slot
// number and 0 means no upgrade there. FillUpgradeVector writes by position and does not grow the
// list, so this has to run before it. Callers keep uWeapon below kuNumWeapons.
void ZT_Actor_WeaponUpgradeInfoHandler::ResetWeapon(unsigned int uWeapon)
{
    Tolva_Collection_Vector<unsigned int>& rxList = m_axUpgrades[uWeapon];
    rxList.Clear();
    rxList.Reserve(kuNumUpgradeSlots);
    for (unsigned int u = 0; u < kuNumUpgradeSlots; ++u)
        rxList.PushBack(0u);
}

// Walks two levels. The blueprints found under the item are its upgrade slots, and the direct
// children of each slot are candidates that may name an upgrade. Entries that no candidate fills
// keep the value they had, which is 0 after ResetWeapon.
void ZT_Actor_WeaponUpgradeInfoHandler::FillUpgradeVector(unsigned int uItemHash, Tolva_Collection_Vector<unsigned int>& rxList)
{
    ZT_WeaponUpgradeInfo_Neighbours& rxN = ZT_WeaponUpgradeInfo_Neighbours::Get();
    unsigned int const uType = ZT_ItemTypeStore::kuUpgradeSlotBlueprintType;
    // The counts are bytes in the blueprint data's own tools: keep their range.
    unsigned int const uSlots = rxN.GetNumChildBlueprints(uType, uItemHash, false) % 256u;
    // After the reduction to a byte, a count of 260 visits 4 children and a count of 256 visits
    // none.
    for (unsigned int i = 0; i < uSlots; ++i)
    {
        Tolva_Blueprint const* const pxSlot = rxN.GetChildBlueprint(uType, uItemHash, false, i);
        if (!pxSlot)
            continue;
        // The -1 fallback makes a slot blueprint without a slot number fail the range test below,
        // instead of landing in slot 0.
        int const iSlot = pxSlot->GetParameterAsInt(ZT_Actor_WeaponUpgradeInfoHandler_Local::kuUpgradeSlotHash, -1);
        // The sign is tested before the cast, since a negative number would turn into a huge
        // unsigned one. The last test also covers a list shorter than kuNumUpgradeSlots, such as
        // one that was not reset.
        if (iSlot < 0 || iSlot >= static_cast<int>(kuNumUpgradeSlots) || static_cast<unsigned int>(iSlot) >= rxList.GetCount())
            continue;
        unsigned int const uCandidates = rxN.GetNumChildBlueprints(uType, pxSlot->GetHashID(), true) % 256u;
        for (unsigned int j = 0; j < uCandidates; ++j)
        {
            Tolva_Blueprint const* const pxCandidate = rxN.GetChildBlueprint(uType, pxSlot->GetHashID(), true, j);
            if (!pxCandidate || !pxCandidate->GetParameterAsBool(ZT_Actor_WeaponUpgradeInfoHandler_Local::kuIsUpgradeHash, false))
                continue;
            unsigned int const uUpgrade = pxCandidate->GetParameterAsHash(ZT_Actor_WeaponUpgradeInfoHandler_Local::kuUpgradeHash, 0);
            // The last candidate with a hash wins, and one without a hash does not erase an
            // earlier find. Candidates giving A, 0 and B in that order leave B in the slot.
            if (uUpgrade)
                rxList[static_cast<unsigned int>(iSlot)] = uUpgrade;
        }
    }
}

// Rebuilds everything from the inventory. All weapons are cleared first, so nothing of an earlier
// inventory remains for a slot that is now empty.
void ZT_Actor_WeaponUpgradeInfoHandler::BuildWeaponUpgradeInfo(ZT_Inventory_Interface const& rxInventory)
{
    ZT_WeaponUpgradeInfo_Neighbours& rxN = ZT_WeaponUpgradeInfo_Neighbours::Get();
    for (unsigned int u = 0; u < kuNumWeapons; ++u)
    {
        m_axUpgrades[u].Release();
        m_apxActiveTypes[u] = nullptr;
        ResetWeapon(u);
    }
    for (unsigned int u = 0; u < kuNumWeapons; ++u)
    {
        // The weapon index doubles as the inventory slot. UpdateWeaponUpgradeInfo relies on the
        // same numbering when it takes its index from GetInventorySlot.
        ZT_ActiveType const* const pxType = rxN.GetActiveType(rxInventory.GetUniqueItemHash(static_cast<ZT_EINVENTORYSLOT>(u)));
        m_apxActiveTypes[u] = pxType;
        // An unknown or absent item keeps a null type and a list of zeros, which the commands read
        // as no upgrades.
        if (pxType)
            FillUpgradeVector(pxType->GetTypeID(), m_axUpgrades[u]);
    }
    // A rebuild also drops the earlier selection, so SetCurrentWeaponSlot has to come after it to
    // show another weapon.
    m_uCurrentWeapon = 0;
}

// Refreshes only the weapon whose inventory slot the item belongs to; the other lists and the
// current selection stay. An unknown item, or one outside the weapon slots, changes nothing.
void ZT_Actor_WeaponUpgradeInfoHandler::UpdateWeaponUpgradeInfo(unsigned int uItemHash)
{
    ZT_ActiveType const* const pxType = ZT_WeaponUpgradeInfo_Neighbours::Get().GetActiveType(uItemHash);
    if (!pxType)
        return;
    unsigned int const uWeapon = static_cast<unsigned int>(pxType->GetInventorySlot());
    // Also guards the array accesses below and in ResetWeapon, which does no range test of its
    // own.
    if (uWeapon >= kuNumWeapons)
        return;
    m_apxActiveTypes[uWeapon] = pxType;
    ResetWeapon(uWeapon);
    FillUpgradeVector(uItemHash, m_axUpgrades[uWeapon]);
}

// Radial slots 0, 3 and 9 stand for weapons 0, 1 and 2. Any other slot keeps the last choice:
// after slot 3, moving to slot 5 still shows weapon 1.
void ZT_Actor_WeaponUpgradeInfoHandler::SetCurrentWeaponSlot(unsigned int uRadialSlot)
{
    switch (uRadialSlot)
    {
    case 0: m_uCurrentWeapon = 0; break;
    case 3: m_uCurrentWeapon = 1; break;
    case 9: m_uCurrentWeapon = 2; break;
    default: break;
    }
}

// ---- the commands ------------------------------------------------------------

unsigned int ZT_Actor_WeaponUpgradeInfoHandler::GetEntry(unsigned int uIndex)
{
    // 0 covers three cases: no handler, an index past the list and an upgrade slot without an
    // upgrade. A result other than 0 therefore proves that a handler exists and that the index is
    // inside its list. The commands rely on this when they use s_pxWeaponUpgradeInfoHandler
    // afterwards without a test of their own.
    ZT_Actor_WeaponUpgradeInfoHandler const* const pxHandler = s_pxWeaponUpgradeInfoHandler;
    if (!pxHandler)
        return 0;
    Tolva_Collection_Vector<unsigned int> const& rxList = pxHandler->GetCurrentUpgradeVector();
    return uIndex < rxList.GetCount() ? rxList[uIndex] : 0;
}

bool ZT_Actor_WeaponUpgradeInfoHandler::PopulateUpgradeIcon(unsigned int uIndex)
{
    unsigned int const uUpgrade = GetEntry(uIndex);
    if (!uUpgrade)
        return false;
    Tolva_Blueprint const* const pxBP = ZT_Actor_WeaponUpgradeInfoHandler_Local::FindUpgradeBlueprint(uUpgrade);
    // The slot does have an upgrade, so the command counts as handled even though no icon is set.
    if (!pxBP)
        return true;
    return ZT_WeaponUpgradeInfo_Neighbours::Get().PopulateIconFromBlueprint(*pxBP, ZT_Actor_WeaponUpgradeInfoHandler_Local::kuUpgradeIconHash);
}

// Shared by the name and the requirement commands, which differ only in the string parameter. Both
// strings come from the one text page that the upgrade's blueprint names.
bool ZT_Actor_WeaponUpgradeInfoHandler::PopulateUpgradeText(unsigned int uIndex, unsigned int uStringParameter)
{
    unsigned int const uUpgrade = GetEntry(uIndex);
    if (!uUpgrade)
        return false;
    Tolva_Blueprint const* const pxBP = ZT_Actor_WeaponUpgradeInfoHandler_Local::FindUpgradeBlueprint(uUpgrade);
    // Without a blueprint both hashes stay 0 and the test below falls through to a single space,
    // so an existing upgrade always gets some output.
    unsigned int const uPage = pxBP ? pxBP->GetParameterAsHash(ZT_Actor_WeaponUpgradeInfoHandler_Local::kuTextPageHash, 0) : 0;
    unsigned int const uString = pxBP ? pxBP->GetParameterAsHash(uStringParameter, 0) : 0;
    if (pxBP && Tolva_HashedLocalisedText::IsValidString(uPage, uString))
        Tolva_CommandConsole::PrintRaw(Tolva_HashedLocalisedText::GetString(uPage, uString));
    else
        Tolva_CommandConsole::PrintRaw(L" ");
    return true;
}

bool ZT_Actor_WeaponUpgradeInfoHandler::PopulateUpgradeName(unsigned int uIndex)
{
    return PopulateUpgradeText(uIndex, ZT_Actor_WeaponUpgradeInfoHandler_Local::kuUpgradeNameHash);
}

bool ZT_Actor_WeaponUpgradeInfoHandler::PopulateUpgradeRequirement(unsigned int uIndex)
{
    return PopulateUpgradeText(uIndex, ZT_Actor_WeaponUpgradeInfoHandler_Local::kuUpgradeDescriptionHash);
}

bool ZT_Actor_WeaponUpgradeInfoHandler::PopulateUpgradeUnlockStatus(unsigned int uIndex)
{
    // Prints one digit: 0 locked, 1 unlocked, 2 unlocked and applied, 3 applied but not unlocked,
    // 4 held back until the first three upgrades are unlocked.
    if (!GetEntry(uIndex))
        return false;
    ZT_ActiveType const* const pxType = s_pxWeaponUpgradeInfoHandler->GetCurrentActiveType();
    if (!pxType)
        return false;
    unsigned int const uStatus = ZT_WeaponUpgradeInfo_Neighbours::Get().GetItemStatus(pxType->GetTypeID());
    char cDigit = '0';
    // Tested before the slot's own bit, so 4 takes precedence over the other digits. With status
    // 0x6, bits 1 and 2 are set and bit 3 is not, so index 3 prints 4. With status 0x1E all three
    // are set and index 3 goes on to its own bit.
    if (uIndex >= 3 && (uStatus & ZT_Actor_WeaponUpgradeInfoHandler_Local::kuFirstThreeUnlocked) !=
                           ZT_Actor_WeaponUpgradeInfoHandler_Local::kuFirstThreeUnlocked)
        cDigit = '4';
    else
    {
        // Upgrade slot n is held in bit n + 1. For status 0x6 and index 1 the shift by 2 leaves 1,
        // so the slot is unlocked; index 2 shifts by 3 and gives 0.
        bool const bUnlocked = (uStatus >> (uIndex + 1)) & 1u;
        bool const bApplied = pxType->IsUpgradeAppliedForSlot(static_cast<int>(uIndex));
        cDigit = bUnlocked ? (bApplied ? '2' : '1') : (bApplied ? '3' : '0');
    }
    Tolva_CommandConsole::Printf("%c", cDigit);
    return true;
}

// Prints progress as two whole numbers, the stat and its requirement, with the stat capped at the
// requirement.
bool ZT_Actor_WeaponUpgradeInfoHandler::PopulateUpgradeStat(unsigned int uIndex)
{
    unsigned int const uUpgrade = GetEntry(uIndex);
    if (!uUpgrade)
        return false;
    wchar_t const* const wszFormat =
        Tolva_HashedLocalisedText::IsValidString(ZT_Actor_WeaponUpgradeInfoHandler_Local::kuMenuPage,
                                                 ZT_Actor_WeaponUpgradeInfoHandler_Local::kuProgressFormat)
            ? Tolva_HashedLocalisedText::GetString(ZT_Actor_WeaponUpgradeInfoHandler_Local::kuMenuPage,
                                                   ZT_Actor_WeaponUpgradeInfoHandler_Local::kuProgressFormat)
            : L"";
    // Both stay 0 when the upgrade has no blueprint, and the line is still printed.
    int iStat = 0, iRequirement = 0;
    if (Tolva_Blueprint const* const pxBP = ZT_Actor_WeaponUpgradeInfoHandler_Local::FindUpgradeBlueprint(uUpgrade))
    {
        ZT_WeaponUpgradeInfo_Neighbours::StatValue xStat, xRequirement;
        // Holds if the calculation leaves the requirement alone, so the default is one of
        // something rather than none.
        xRequirement.iValue = 1;
        ZT_WeaponUpgradeInfo_Neighbours::Get().CalculateWeaponUpgradeStatAndRequirement(*pxBP, xStat, xRequirement);
        if (xStat.bFloat)
        {
            // Capped as floats and only then cut to whole numbers. A stat of 7.9 against 5.0 gives
            // 5 and 5; 2.9 against 5.5 gives 2 and 5.
            float const fRequirement = xRequirement.AsFloat();
            float const fStat = xStat.fValue < fRequirement ? xStat.fValue : fRequirement;
            iStat = static_cast<int>(fStat);
            iRequirement = static_cast<int>(fRequirement);
        }
        else
        {
            // Here the requirement is cut first, so the comparison is between integers. A stat of
            // 12 against a float requirement of 10.5 gives 10 and 10.
            iRequirement = xRequirement.bFloat ? static_cast<int>(xRequirement.fValue) : xRequirement.iValue;
            iStat = xStat.iValue < iRequirement ? xStat.iValue : iRequirement;
        }
    }
    // The format comes from the text data: fill it only when it asks for two integers.
    wchar_t awcLine[128];
    ZT_HUD_CheckedFormat(awcLine, 128, wszFormat, "ii", iStat, iRequirement);
    Tolva_CommandConsole::PrintRaw(awcLine);
    return true;
}

// Prints progress as a fraction of the requirement. An unlocked upgrade answers 1 before the stats
// are looked at, so it shows as complete whatever they say.
bool ZT_Actor_WeaponUpgradeInfoHandler::PopulateUpgradeParametric(unsigned int uIndex)
{
    unsigned int const uUpgrade = GetEntry(uIndex);
    if (!uUpgrade)
        return false;
    ZT_ActiveType const* const pxType = s_pxWeaponUpgradeInfoHandler->GetCurrentActiveType();
    // A missing active type counts as status 0 and the command goes on to the stats, where
    // PopulateUpgradeUnlockStatus gives up.
    unsigned int const uStatus = pxType ? ZT_WeaponUpgradeInfo_Neighbours::Get().GetItemStatus(pxType->GetTypeID()) : 0;
    if ((uStatus >> (uIndex + 1)) & 1u)
    {
        Tolva_CommandConsole::Printf("1");
        return true;
    }
    Tolva_Blueprint const* const pxBP = ZT_Actor_WeaponUpgradeInfoHandler_Local::FindUpgradeBlueprint(uUpgrade);
    if (!pxBP)
    {
        Tolva_CommandConsole::Printf("0");
        return true;
    }
    ZT_WeaponUpgradeInfo_Neighbours::StatValue xStat, xRequirement;
    // Starts both values as floats with a requirement of 1. AsFloat is still used on the results,
    // because the calculation can change which kind each one holds.
    xStat.bFloat = xRequirement.bFloat = true;
    xRequirement.fValue = 1.0f;
    ZT_WeaponUpgradeInfo_Neighbours::Get().CalculateWeaponUpgradeStatAndRequirement(*pxBP, xStat, xRequirement);
    float const fRequirement = xRequirement.AsFloat();
    // Nothing required is as good as done: no division by zero.
    if (fRequirement == 0.0f)
    {
        Tolva_CommandConsole::Printf("1");
        return true;
    }
    // A stat of 2 against a requirement of 5 prints 0.400000.
    Tolva_CommandConsole::Printf("%f", static_cast<double>(xStat.AsFloat() / fRequirement));
    return true;
}

bool ZT_Actor_WeaponUpgradeInfoHandler::PopulateWeaponUpgradeStatus(unsigned int uIndex)
{
    ZT_Actor_WeaponUpgradeInfoHandler const* const pxHandler = s_pxWeaponUpgradeInfoHandler;
    ZT_ActiveType const* const pxType = pxHandler ? pxHandler->GetCurrentActiveType() : nullptr;
    // Does not go through GetEntry, so it tests the handler and the index itself. It answers for
    // indices 0 to 3 even where the list holds no upgrade.
    if (!pxType || uIndex > 3)
        return false;
    Tolva_CommandConsole::Printf("%s", pxType->IsUpgradeAppliedForSlot(static_cast<int>(uIndex)) ? "1" : "0");
    return true;
}

// Judges by upgrade slot 0 alone: a weapon whose first slot is empty prints 0 even if later slots
// are filled. It prints and returns true in every case, also without a handler.
bool ZT_Actor_WeaponUpgradeInfoHandler::WeaponUpgradeVisibility()
{
    ZT_Actor_WeaponUpgradeInfoHandler const* const pxHandler = s_pxWeaponUpgradeInfoHandler;
    bool bVisible = false;
    if (pxHandler)
    {
        Tolva_Collection_Vector<unsigned int> const& rxList = pxHandler->GetCurrentUpgradeVector();
        bVisible = rxList.GetCount() > 0 && rxList[0] != 0;
    }
    Tolva_CommandConsole::Printf("%s", bVisible ? "1" : "0");
    return true;
}

// Needs no handler. The commands look up s_pxWeaponUpgradeInfoHandler when they run, so they can
// be registered before one is constructed and stay usable when it is replaced.
void ZT_Actor_WeaponUpgradeInfoHandler::AddConsoleCmds()
{
    using namespace ZT_Actor_WeaponUpgradeInfoHandler_Local;
    Tolva_CommandConsole::AddCmd(L"ZT.WeaponUpgradeInfo.PopulateUpgradeIcon", &Cmd_PopulateUpgradeIcon);
    Tolva_CommandConsole::AddCmd(L"ZT.WeaponUpgradeInfo.PopulateUpgradeName", &Cmd_PopulateUpgradeName);
    Tolva_CommandConsole::AddCmd(L"ZT.WeaponUpgradeInfo.PopulateUpgradeRequirement", &Cmd_PopulateUpgradeRequirement);
    Tolva_CommandConsole::AddCmd(L"ZT.WeaponUpgradeInfo.PopulateUpgradeUnlockStatus", &Cmd_PopulateUpgradeUnlockStatus);
    Tolva_CommandConsole::AddCmd(L"ZT.WeaponUpgradeInfo.PopulateUpgradeStat", &Cmd_PopulateUpgradeStat);
    Tolva_CommandConsole::AddCmd(L"ZT.WeaponUpgradeInfo.PopulateUpgradeParametric", &Cmd_PopulateUpgradeParametric);
    Tolva_CommandConsole::AddCmd(L"ZT.WeaponUpgradeInfo.PopulateWeaponUpgradeStatus", &Cmd_PopulateWeaponUpgradeStatus);
    Tolva_CommandConsole::AddCmd(L"ZT.WeaponUpgradeInfo.WeaponUpgradeVisibility", &Cmd_WeaponUpgradeVisibility);
}
