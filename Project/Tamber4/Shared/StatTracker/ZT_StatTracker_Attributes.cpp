// The attribute name table, the display-name lists and the reading of an
// attribute value from command text.
#include "Project/Tamber4/Shared/StatTracker/ZT_StatTracker_Attributes.h"

#include "Project/Tamber4/Game/Independent/Core/ZT_GameMode_System.h"
#include "Project/Tamber4/Game/Independent/Entity/PhysicalObject/Actor/ZT_Actor_Enums.h"
#include "Project/Tamber4/Game/Independent/Equipment/ItemTypes/ZT_ItemType.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"

#include <cerrno>
#include <cstdlib>
#include <initializer_list>

namespace ZT_StatTracker_Attributes_Local
{
// Evaluated at compile time, which lets the table be constexpr and the static_asserts below read
// it.
constexpr unsigned int H(char const* szName) { return Tolva_GetHashID(szName); }

// Where the statistics data names an attribute only by its hash, the table
// keeps the hash.
constexpr unsigned int kauAttributeHashes[kuZT_NumAttributes + 1] = {
    H("Game Type"), H("Player"), H("Item"), H("Item Type"), H("Shot Location"), H("Attack Type"), H("Silent"),
    H("Sound Masked"), H("Tagged"), H("Scoped"), H("Enemy Type"), H("Vehicle Type"), H("Unused"), H("Ghost Kill"),
    H("Empty Lung"), H("Ribbon Type"), H("Medal Type"), H("Distance"), H("Game Won"), H("Streak Type"),
    H("Collectable Type"), H("Collectable"), 0x18AA7238u, 0x1730F773u, H("Mission ID"), H("Game Category"),
    0xF9FB8F9Cu, H("Total Kills"), 0x330808D9u, H("New"), H("Relocated"), H("Unseen"), H("Lost Health"), H("Trap"),
    H("ADS"), H("Operative Weapon"), H("Bolt Action"), 0x8E16D876u, H("Spotter"), 0xABE27D20u, H("Detonations"),
    H("Difficulty"), 0x4A03DBD8u, H("Flint Triggered"), H("Is Success"), H("DLC"), 0xD344F235u, H("Mid Air Kill"),
    0x86015494u, 0x7426CBC6u, 0x55008987u, H("Execution Kill"), 0xC145FF72u, H("Punisher Kill"), H("Payback Kill"),
    0x222E5CB1u, H("Whisper Kill"), 0x5767E212u, 0xA8840F05u, 0x3E7C9796u, 0x7F59DBDFu, H("Ricochet Shot"),
    H("Long Distance"), H("Extreme Distance"), H("Snap Shot"), H("High Ground"), H("Low Profile"), H("Distracted"),
    0x7482D801u, H("Sharpshooter"), H("Driver Kill"), 0xACC34FC9u, 0xF2A76AD7u, H("Melee Type"), H("Player Stance"),
    H("Heart Rate"), H("Scope Adjusted"), 0xF480098Eu, H("Interrupt Takedown"), H("Leader Kill"), 0x09DF42C2u,
    H("First Blood"), 0xC24888FEu, H("Scope Snap Shot"), H("Foliage Shot"), H("Player Killed"), 0xD611C63Du,
    H("Most Kills"), H("Least Deaths"), H("Incapacitated In Wave"), H("Most XP"), H("Match Deaths"),
    H("Match Kills"), 0x1F2F3E86u, 0x34F8721Bu, H("Command Post Lost"), 0xAC575F91u, H("Health Lost Between Kills"),
    0x67FD5D6Fu, 0x9303E1EDu, H("Victim Stance"), H("Booby Trap Kill"), H("Pillbox Destroyed"), 0xF66ACF62u,
    0x9F611466u, 0x34F2B5D1u, H("Container Type"), 0xDDC3B73Au, 0x843417D4u, 0x913E6B07u, H("Damaged Entity"),
    H("Number Killed"), 0x8823C2FEu, H("Is AMP"), H("Killed By Container"), H("Inventory Slot"), 0x4DCDE1BAu,
    H("Gunner Kill"), 0xBDF001C7u, H("Vehicle Destroyed"), H("Explosive Shot"), 0xB28CB7AFu, H("Weak Point Type"),
    H("Hit Sniper Scope"), 0xAB545DCBu, 0xACEFDE56u, 0x6E983280u, 0xB1821A8Eu, 0xD8169627u, 0x9EC3F9F8u,
    H("Shooting Range Type"), 0x8344EDC4u, 0xB424BF11u, 0xB7B1C2ECu, 0x2F44DC76u, H("Penetrated Environment"),
    H("Firearm Used"), 0xB991B49Au, 0xA907F742u, 0x3DE49B72u, 0x90517063u, H("Objective Number"), 0x6AD54E2Cu,
    0xAD0042B8u, H("Damaging Item"), 0x94FC205Fu, 0x428CA2C3u, H("Organ Shot"), 0xFF0649C4u, 0u};

// An entry's position is its attribute id, and the numbers in NameListOf and KindOf rely on it. A
// dropped entry shifts the later ones and trips one of these checks, but two middle entries
// swapped would pass both.
static_assert(kauAttributeHashes[2] == 0x00317B13u && kauAttributeHashes[3] == 0x7CE8F827u,
              "the statistics data names Item and Item Type so");
static_assert(kauAttributeHashes[148] == 0xFF0649C4u && kauAttributeHashes[149] == 0u, "149 ids and the end");
} // namespace ZT_StatTracker_Attributes_Local

// A reference to the whole array, so its length stays part of the type for users of the header.
unsigned int const (&g_aszAttributeHashList)[kuZT_NumAttributes + 1] = ZT_StatTracker_Attributes_Local::kauAttributeHashes;

// In these lists the position is the value that ReadName stores: "Heart" reads as 2 and "Head" as
// 10. Add new names at the end, because one inserted in the middle renumbers all that follow.
char const* const g_aszLocationList[14] = {"Unknown stun point", "Unknown fatal point", "Heart", "Lung", "Stomach",
                                           "Kidney", "Liver", "Intestine", "Testicle", "Groin", "Head", "Eye",
                                           "Grenade", "Fuel Cap"};
char const* const g_aszAttackTypeList[7] = {"Standard", "Melee", "Explosive", "Bleed-Out", "Environmental",
                                            "Fall to Death", "Instant Death"};
char const* const g_aszPlayerStance[4] = {"Crouching", "Prone", "Standing", "Incapacitated"};
char const* const g_aszEnemyTypeList[25] = {
    "Grunt", "Sniper", "Officer", "Elite", "Rocket Man", "Heavy", "Passenger Car", "Armoured Car", "Truck",
    "Half Track", "Tank", "Goliath", "Special/VIP", "Radio Operator", "Artillery Spotter", "Relay Tower", "Boat",
    "Plane", "Gun Emplacement", "Valkyrie Officer", "Valkyrie Elite", "Valkyrie Sniper", "Valkyrie Spotter",
    "Valkyrie Faust", "Valkyrie Heavy"};
char const* const g_aszCollectibleTypeList[9] = {"Patrol Routes",  "Misc Documents", "Letters from home",
                                                 "Letters to home", "Last Letters",  "Sniper Reports",
                                                 "Artifacts",      "Helmets",        "Concept Art"};
char const* const g_aszSecondaryObjectiveType[3] = {"None", "OSS", "SOE"};
char const* const g_aszContainerType[23] = {
    "Environment Explosive", "Windows", "Lights", "Satchel Charges", "Environment Drop Explosive", "Generators",
    "Ammo Crates", "Safes", "Environment Weaponisation Drop", "Shooting Range Body", "Shooting Range Head",
    "Shooting Range Heart", "Shooting Range Lungs", "Shooting Range Liver", "Shooting Range Stomach",
    "Shooting Range Intestine", "Shooting Range Kidney", "Shooting Range Testicles", "Shooting Range Eyes",
    "Shooting Range Outer", "Shooting Range Bell", "Rolling Logs", "Chandelier"};
char const* const g_aszWeakpointType[3] = {"*UnSet*", "Plane Engine", "Plane Missile"};
char const* const g_aszVehicleTypeList[14] = {"Truck",   "Passenger Car", "KFZ 222",   "Half Track", "Tank",
                                              "Motorbike", "Goliath",     "Boat",      "Airplane",   "Pantherturm",
                                              "Fiat 626",  "AB 41",       "Pillbox",   "Fuel Truck"};
char const* const g_aszGameCategoryList[4] = {"Campaign", "Challenge", "Competitive", "Campaign Coop"};
char const* const g_aszDistractionTypeList[2] = {"Rock", "Flint"};
// The value counts from 0 although the names count from 1: "Weapon Slot 1 (Rifle)" reads as 0.
char const* const s_aszZTInventorySlotStrings[3] = {"Weapon Slot 1 (Rifle)", "Weapon Slot 2 (SMG etc)",
                                                    "Weapon Slot 3 (Pistol)"};
char const* const s_aszZTShootingRangeType[4] = {"Rifle", "SMG", "Pistol", "Practice"};

namespace ZT_StatTracker_Attributes_Local
{
namespace
{
// How an attribute's text is parsed, and so which type of value ends up in the Tolva_Value.
enum class Kind
{
    NotAccepted,
    GameMode,
    Integer,
    Hash,
    Float,
    Name,
    Bool,
};

// A list and its length together. A null m_paszNames with a count of 0 stands for an id without a
// list, which KindOf tests for.
struct NameList
{
    char const* const* m_paszNames;
    unsigned int m_uCount;
};

// The length is deduced from the array, so it cannot drift from the list when names are added.
template <unsigned int N>
constexpr NameList List(char const* const (&aszNames)[N])
{
    return {aszNames, N};
}

bool IsOneOf(unsigned int uID, std::initializer_list<unsigned int> xIDs)
{
    for (unsigned int u : xIDs)
        if (u == uID)
            return true;
    return false;
}

// The name list of an id whose value is a name's index; none otherwise
// (the item categories are read apart).
NameList NameListOf(unsigned int uID)
{
    switch (uID)
    {
    case 4: return List(g_aszLocationList);
    case 5: return List(g_aszAttackTypeList);
    case 10: return List(g_aszEnemyTypeList);
    case 11: return List(g_aszVehicleTypeList);
    case 20: return List(g_aszCollectibleTypeList);
    case 25: return List(g_aszGameCategoryList);
    case 42: return List(g_aszDistractionTypeList);
    case 73: return List(g_aszMeleeType);
    // Player Stance and Victim Stance share one list.
    case 74:
    case 100: return List(g_aszPlayerStance);
    case 99: return List(g_aszSecondaryObjectiveType);
    case 108: return List(g_aszContainerType);
    case 115: return List(s_aszZTInventorySlotStrings);
    case 122: return List(g_aszWeakpointType);
    case 130: return List(s_aszZTShootingRangeType);
    default: return {nullptr, 0};
    }
}

// Sorts an id into its kind, with the refusals tested first. An id that no list or case mentions
// ends up as Bool, for example 6 (Silent), so a new numeric or named attribute has to be entered
// here or in NameListOf or it will accept nothing but True and False.
Kind KindOf(unsigned int uID)
{
    if (uID > 140 || IsOneOf(uID, {12, 21, 40, 41, 93, 97, 131, 133, 134}))
        return Kind::NotAccepted;
    if (uID == 0)
        return Kind::GameMode;
    if (IsOneOf(uID, {1, 27, 46, 82, 91, 92, 98, 111, 126, 127, 129}))
        return Kind::Integer;
    if (IsOneOf(uID, {2, 15, 16, 19, 24, 109}))
        return Kind::Hash;
    if (IsOneOf(uID, {17, 32, 75, 77}))
        return Kind::Float;
    // Id 3 is named apart because its names come from ZT_GetItemCategoryName, so NameListOf has no
    // list for it.
    if (uID == 3 || NameListOf(uID).m_paszNames)
        return Kind::Name;
    return Kind::Bool;
}

bool Same(char const* szA, char const* szB) { return Tolva_StringUtil::Compare(szA, szB, true) == 0; }

bool ReadName(unsigned int uID, char const* szText, Tolva_Value& rxOut)
{
    if (uID == 3)
    {
        // Counts up until ZT_GetItemCategoryName returns null, which is what ends the search for
        // an unknown name.
        for (unsigned int u = 0; char const* szName = ZT_GetItemCategoryName(u); ++u)
            if (Same(szName, szText))
                return rxOut.SetValue(static_cast<int>(u)), true;
        return false;
    }
    NameList const xList = NameListOf(uID);
    // The first equal name wins and its index is stored as an int: for id 74, "standing" gives 2.
    // An id without a list has a count of 0 and falls through to false.
    for (unsigned int u = 0; u < xList.m_uCount; ++u)
        if (Same(xList.m_paszNames[u], szText))
            return rxOut.SetValue(static_cast<int>(u)), true;
    return false;
}

// Decimal or 0x-hexadecimal, leading blanks allowed; the whole rest must be
// the number, within 32 bits (hexadecimal up to 0xFFFFFFFF).
bool ReadInteger(char const* szText, Tolva_Value& rxOut)
{
    // Blanks are skipped by hand so that the sign and the 0x prefix can be looked at before
    // strtoll runs.
    while (*szText == ' ' || *szText == '\t')
        ++szText;
    char const* pszDigits = szText + (*szText == '-' || *szText == '+' ? 1 : 0);
    // The base is chosen explicitly and is never 0, so a leading zero does not mean octal: "010"
    // reads as 10, while "0x10" and "-0x10" read as 16 and -16.
    int const iBase = pszDigits[0] == '0' && (pszDigits[1] == 'x' || pszDigits[1] == 'X') ? 16 : 10;
    // Past an optional sign a digit has to follow directly, so "- 5" and "--5" are refused.
    if (*pszDigits == ' ' || *pszDigits == '\t' || *pszDigits == '-' || *pszDigits == '+')
        return false;
    char* pszEnd = nullptr;
    // strtoll sets errno on overflow but does not reset it on success, so an old ERANGE would make
    // a good number fail.
    errno = 0;
    long long const llValue = std::strtoll(szText, &pszEnd, iBase);
    // Refuses text without digits, text with anything left over such as "12a", and numbers outside
    // -2147483648 to 4294967295, a range that holds for both bases.
    if (pszEnd == szText || *pszEnd || errno == ERANGE || llValue < -2147483648LL || llValue > 4294967295LL)
        return false;
    // Passing through unsigned int keeps the low 32 bits, so 0xFFFFFFFF is stored as -1 and -5
    // stays -5.
    rxOut.SetValue(static_cast<int>(static_cast<unsigned int>(llValue)));
    return true;
}

bool ReadFloat(char const* szText, Tolva_Value& rxOut)
{
    char* pszEnd = nullptr;
    float const fValue = std::strtof(szText, &pszEnd);
    // An empty text stops the parse at its start and "3.5m" leaves an "m" over; both are refused.
    if (pszEnd == szText || *pszEnd)
        return false;
    rxOut.SetValue(fValue);
    return true;
}

// The value stored is the hash of the mode's blueprint, not the mode's number. A hash of 0 is
// never accepted, so a mode whose own hash is 0 cannot be matched.
bool ReadGameMode(char const* szText, Tolva_Value& rxOut)
{
    unsigned int const uHash = Tolva_GetHashID(szText);
    for (unsigned int u = 0; u < GAMEMODE_COUNT; ++u)
        if (ZT_GameMode_System::GetGameModeBPHash(u) == uHash && uHash)
            return rxOut.SetValue(uHash), true;
    return false;
}

bool ReadBool(char const* szText, Tolva_Value& rxOut)
{
    // Nothing but the two words is accepted; "1" or "yes" fails instead of counting as true or
    // false.
    if (!Same(szText, "True") && !Same(szText, "False"))
        return false;
    rxOut.SetValue(Same(szText, "True"));
    return true;
}
} // namespace
} // namespace ZT_StatTracker_Attributes_Local

unsigned int ZT_StatTracker_FindAttribute(unsigned int uNameHash)
{
    // The loop stops before the terminating 0, so a hash of 0 cannot match that entry. The
    // not-found result of 149 lies above 140, and ZT_StatTracker_ReadAttributeValue refuses it
    // without a separate check.
    for (unsigned int u = 0; u < kuZT_NumAttributes; ++u)
        if (g_aszAttributeHashList[u] == uNameHash)
            return u;
    return kuZT_NumAttributes;
}

bool ZT_StatTracker_ReadAttributeValue(unsigned int uID, char const* szText, Tolva_Value& rxOut)
{
    using namespace ZT_StatTracker_Attributes_Local;
    if (!szText)
        return false;
    // Each reader writes rxOut only when it succeeds, so after a false result the caller's value
    // is unchanged.
    switch (KindOf(uID))
    {
    case Kind::GameMode: return ReadGameMode(szText, rxOut);
    case Kind::Integer: return ReadInteger(szText, rxOut);
    // Any text is accepted here, since a hash alone cannot show whether the named thing exists. A
    // misspelt name yields a value that simply matches nothing.
    case Kind::Hash: return rxOut.SetValue(Tolva_GetHashID(szText)), true;
    case Kind::Float: return ReadFloat(szText, rxOut);
    case Kind::Name: return ReadName(uID, szText, rxOut);
    case Kind::Bool: return ReadBool(szText, rxOut);
    case Kind::NotAccepted: break;
    }
    return false;
}
