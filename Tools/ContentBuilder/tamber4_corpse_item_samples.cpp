/*
 * Builds two weighted item lists as blueprints in memory, streams them out, and can read the
 * result back to prove that it arrived. Writing runs from WriteBlueprints through AddList, which
 * turns each Entry into hashed parameters by way of EntryName and Set. Check goes the other way:
 * it loads the archive, then the level, and asks HasList and Names whether the expected hashes
 * come back. Both halves work through the global blueprint system, so each sets up and tears down
 * what it uses there, and the item order must agree between them.
 */
#include "Tools/ContentBuilder/tamber4_corpse_item_samples.h"
#include "Tools/ContentBuilder/tamber4_game_samples.h"
#include "Tools/ContentBuilder/tamber4_item_samples.h"
#include "Tools/ContentBuilder/tamber4_soldier_samples.h"
#include "Tools/ContentBuilder/tamber4_supply_crate_samples.h"

#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkLoading_System.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Blueprints.h"
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <initializer_list>

namespace Tamber4_CorpseItemSamples
{
namespace
{
constexpr unsigned int kuItemTypesType = 0x818AD146u;   // "ItemTypes"
constexpr unsigned int kuItemPrefix = 0x05FDE77Bu;      // "item."
constexpr unsigned int kuEmptyWeight = 0x8ED8D48Bu;
constexpr unsigned int kuBelowSixTenthsHealth = 0xE0D4AD0Cu;
char const* const kszLevel = "Samples\\sample_level.tlx";

// One drawable item of a list: its type, base weight (below 0: always
// found), quantity range and the weight it gains when the searcher is short
// of it (none of it or under a third of its most), when the searcher is full
// of it, when the searcher's weapon takes it, and when the searcher is below
// 0.6 of its health.
struct Entry
{
    char const* szItem;
    float fWeight;
    int iMin, iMax;
    // The trailing weights default to 0, which AddList takes as "write no parameter". They are
    // positional, so the soldier list's medical kit has to spell out three zeros before its fHurt
    // of 2.
    float fShort = 0.0f, fFull = 0.0f, fWeaponOwned = 0.0f, fHurt = 0.0f;
};

// The stored type follows from T, so the argument's own type matters: 1.0f is stored as a float, a
// quantity as an int, a hash as an unsigned int.
template <class T>
void Set(Tolva_Blueprint& rxBlueprint, unsigned int uName, T xValue)
{
    Tolva_Value xStored;
    xStored.SetValue(xValue);
    rxBlueprint.AddParameter(uName, xStored);
}

// Continues the hash of "item." with two digits, so slot 7 is named "item.07". u must stay below
// 100: at 100 the first character would be '0' + 10, which is no digit.
unsigned int EntryName(unsigned int u)
{
    char const acDigits[3] = {static_cast<char>('0' + u / 10), static_cast<char>('0' + u % 10), '\0'};
    return Tolva_ConcatenateHashID(kuItemPrefix, acDigits);
}

// Adds one list to rxType under the hash of szName. Since fHurt goes under a single name for the
// whole list, at most one entry of a list should set it.
void AddList(Tolva_BlueprintType& rxType, char const* szName, float fEmptyWeight, std::initializer_list<Entry> axEntries)
{
    unsigned int const uHash = Tolva_GetHashID(szName);
    auto* const pxList = new Tolva_Blueprint();
    pxList->SetHashIDs(uHash, 0);
    Set(*pxList, kuEmptyWeight, fEmptyWeight);
    unsigned int u = 0;
    for (Entry const& rxEntry : axEntries)
    {
        // Slots are numbered by position from 00: in the soldier list the rounds are item.00, the
        // grenade item.01 and the medical kit item.02. Reordering the entries renames them, and
        // Check's expected order must follow.
        unsigned int const uName = EntryName(u++);
        Set(*pxList, uName, Tolva_GetHashID(rxEntry.szItem));
        Set(*pxList, Tolva_ConcatenateHashID(uName, ".Weight.Base"), rxEntry.fWeight);
        Set(*pxList, Tolva_ConcatenateHashID(uName, ".Quantity.Min"), rxEntry.iMin);
        Set(*pxList, Tolva_ConcatenateHashID(uName, ".Quantity.Max"), rxEntry.iMax);
        if (rxEntry.fShort != 0.0f)
            Set(*pxList, Tolva_ConcatenateHashID(uName, ".Weight.Mod.00"), rxEntry.fShort);
        if (rxEntry.fFull != 0.0f)
            Set(*pxList, Tolva_ConcatenateHashID(uName, ".Weight.Mod.Full"), rxEntry.fFull);
        if (rxEntry.fWeaponOwned != 0.0f)
            Set(*pxList, Tolva_ConcatenateHashID(uName, ".WeaponOwned.Mod"), rxEntry.fWeaponOwned);
        // The health bands are the list's own parameters, not an item's.
        if (rxEntry.fHurt != 0.0f)
            Set(*pxList, kuBelowSixTenthsHealth, rxEntry.fHurt);
    }
    rxType.GetBlueprints().Insert(uHash, pxList);
}

// Whether the list is there with the items, in order, and no more, each an
// item type.
bool HasList(char const* szName, std::initializer_list<char const*> aszItems)
{
    Tolva_Blueprint const* const pxList = Tolva_Blueprint_System::GetBlueprintByHashID(kuItemListType, Tolva_GetHashID(szName));
    if (!pxList)
        return false;
    unsigned int u = 0;
    for (char const* szItem : aszItems)
    {
        unsigned int const uItem = Tolva_GetHashID(szItem);
        // A missing slot reads as the default 0 and so fails the comparison. The item type is
        // looked up as well, because a list could hold the right hash while nothing of that name
        // was loaded.
        if (pxList->GetParameterAsHash(EntryName(u++), 0) != uItem || !Tolva_Blueprint_System::GetBlueprintByHashID(kuItemTypesType, uItem))
            return false;
    }
    // After three matches u is 3, so item.03 must be absent; this catches a list that has grown.
    return pxList->GetParameterAsHash(EntryName(u), 0) == 0;
}

// False both when the blueprint is missing and when it names another list.
bool Names(unsigned int uType, char const* szBlueprint, char const* szList)
{
    Tolva_Blueprint const* const pxBlueprint = Tolva_Blueprint_System::GetBlueprintByHashID(uType, Tolva_GetHashID(szBlueprint));
    return pxBlueprint && pxBlueprint->GetParameterAsHash(kuParamItemList, 0) == Tolva_GetHashID(szList);
}
} // namespace

void WriteBlueprints(Tolva_Chunk_Stream& out)
{
    Tolva_BlueprintType& rxType = *Tolva_Blueprint_System::CreateType(kuItemListType);
    rxType.GetBlueprints().AllocateBuckets(2);
    AddList(rxType, kszCrateItems, 1.0f,
            {{"kit_rounds", -1.0f, 10, 20}, {"kit_medkit", 2.0f, 1, 1}, {"kit_grenade", 1.0f, 1, 2}});
    AddList(rxType, kszSoldierItems, 2.0f,
            {{"kit_rounds", 2.0f, 5, 15, 3.0f, -2.0f, 1.0f}, {"kit_grenade", 1.0f, 1, 1}, {"kit_medkit", 1.0f, 1, 1, 0.0f, 0.0f, 0.0f, 2.0f}});
    // The chunk writer is given the type's hash, not the object, so the type must still be
    // registered here and can be destroyed only afterwards.
    Tolva_Chunk_Blueprints::Create(out, kuItemListType);
    Tolva_Blueprint_System::DestroyType(kuItemListType);
}

// Returns 1 however many of the tests fail; the printed line tells them apart.
int Check()
{
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    Tolva_Blueprint_System::Initialise();
    // The lists and the item types from the start-up archive first: the
    // level's own item blueprints (its traps') replace that type's.
    bool bLoaded = Tolva_ChunkLoading_System::LoadTolvaFile(Tamber4_GameSamples::kszArchive);
    bool const bLists = HasList(kszCrateItems, {"kit_rounds", "kit_medkit", "kit_grenade"}) &&
                        HasList(kszSoldierItems, {"kit_rounds", "kit_grenade", "kit_medkit"});
    bool bNamed = Names(Tamber4_ItemSamples::kuPhysicalObjectType, Tamber4_SupplyCrateSamples::kszSupplyCrateBlueprint, kszCrateItems);
    // The level is loaded only if the archive was. The soldiers' blueprint is tested after this
    // load, the crate's before it.
    bLoaded = bLoaded && Tolva_ChunkLoading_System::LoadTolvaFile(kszLevel);
    bNamed = bNamed && Names(Tolva_GetHashID(Tamber4_SoldierSamples::kszActorBlueprintType), Tamber4_SoldierSamples::kszSoldierBlueprint,
                             kszSoldierItems);
    bool const bOk = bLoaded && bLists && bNamed;
    Tolva_CommandConsole::Printf("content check: %s %s (item lists %s, named by the supply crate and the soldiers %s)",
                                 Tamber4_GameSamples::kszArchive, bOk ? "holds the searches' item lists" : "DOES NOT hold the searches' item lists",
                                 bLists ? "read" : "MISSING", bNamed ? "read" : "MISSING");
    Tolva_Blueprint_System::Shutdown();
    Tolva_ChunkLoading_System::UnregisterAllHandlers();
    return bOk ? 0 : 1;
}
} // namespace Tamber4_CorpseItemSamples
