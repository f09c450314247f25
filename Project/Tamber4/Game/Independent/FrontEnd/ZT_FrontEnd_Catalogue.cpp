/*
 * Gathers the collectible blueprints into one sorted list per level, with total and found counts
 * per type, and works out a collectible's blueprint hash from its type and index.
 * BuildCollectibleData walks the groups under a root blueprint, AddGroup walks a group's children
 * and AddCollectible checks and files each one. The found and viewed flags are read from the
 * player profile during the build. Afterwards the static counters change only through
 * NewCollectiblesFound and ReduceNumNewCollectibles, until the next build or reset. The level
 * queries find nothing until Initialise has run.
 */
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_Catalogue.h"

#include "Project/Tamber4/Game/Independent/Player/ZT_Player.h"
#include "Project/Tamber4/Game/Independent/Profile/ZT_GeneralGameSettings.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint.h"
#include "Tolva/Independent/Blueprint/Tolva_Blueprint_System.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Hash.h"

#include <algorithm>
#include <cstdio>

namespace ZT_FrontEnd_Catalogue_Local
{
namespace
{
// Indexed by collectible type, so the order has to match the Type values in the blueprints.
char const* const kaszTypePrefixes[ZT_FrontEnd_Collectibles::kuNumTypes] = {
    "DutyRoster_", "MiscellaneousJournals_", "LetterFromHome_", "LetterToHome_", "LastLetter_",
    "SniperReport_", "Artifact_", "Helmet_", "ConceptArt_"};

constexpr unsigned int kuBaseBlueprint = Tolva_GetHashID("Base");
constexpr unsigned int kuIndexParameter = Tolva_GetHashID("Index");
constexpr unsigned int kuTypeParameter = Tolva_GetHashID("Type");
constexpr unsigned int kuLevelParameter = Tolva_GetHashID("Level");

ZT_GeneralGameSettings const& Settings() { return ZT_Player::s_xPlayerProfile.GetGeneralGameSettings(); }
} // namespace
} // namespace ZT_FrontEnd_Catalogue_Local

void ZT_FrontEnd_Collectibles::Initialise() { BuildCollectibleData(); }

// Drops the level lists only; the counters and the type order keep their values until the next
// build.
void ZT_FrontEnd_Collectibles::Shutdown() { s_xCollectibleData.clear(); }

void ZT_FrontEnd_Collectibles::BuildCollectibleData()
{
    // Everything is reset before the root is looked up, so a rebuild does not count twice and a
    // missing root leaves an empty catalogue.
    s_uMaxCollectibles = 0;
    s_uCollectiblesObtained = 0;
    s_uNumNewCollectibles = 0;
    s_xCollectibleData.clear();
    ZT_GeneralGameSettings::ClearMaxCollectibles();
    std::fill(std::begin(s_aiCollectibleTypeOrder), std::end(s_aiCollectibleTypeOrder), -1);
    Tolva_Blueprint const* const pxRoot =
        Tolva_Blueprint_System::GetBlueprintByHashID(kuCollectiblesBlueprintType, kuCatalogueRoot);
    if (!pxRoot)
        return;
    Tolva_Collection_Vector<unsigned int> xGroups;
    pxRoot->EnumerateParamsIntoCollection(kuGroupParameter, 2, xGroups);
    // The number of collectibles accepted in the earlier groups. Groups that accept 12 and 8 give
    // bases 0, 12 and 20, which keeps a later group behind an earlier one as long as priority
    // indices stay below their group's count.
    unsigned int uBase = 0;
    for (unsigned int uPosition = 0; uPosition < xGroups.GetCount(); ++uPosition)
        uBase += AddGroup(xGroups[uPosition], uPosition, uBase);
    PublishLevelMaximums();
}

// Writes only totals that are not zero, and so depends on the maximums having been cleared at the
// start of the build.
void ZT_FrontEnd_Collectibles::PublishLevelMaximums()
{
    // Every profile reads the levels' counts from the general settings; a
    // collectible that names no level is in no level's count.
    for (auto const& [uLevel, rxLevel] : s_xCollectibleData)
        for (unsigned int uType = 0; uType < kuNumTypes; ++uType)
            if (uLevel != 0 && rxLevel.auTotal[uType] != 0)
                ZT_GeneralGameSettings::SetMaxCollectibles(uType, uLevel, rxLevel.auTotal[uType]);
}

unsigned int ZT_FrontEnd_Collectibles::AddGroup(unsigned int uGroup, unsigned int uPosition, unsigned int uBase)
{
    // Every child is read, however many a group has: a group of more than
    // 255 must not lose the rest.
    unsigned int const uChildren = Tolva_Blueprint_System::GetNumChildBlueprints(kuCollectiblesBlueprintType, uGroup, true);
    // Counts accepted children only, so a refused child leaves no gap in the next group's base.
    unsigned int uCounted = 0;
    for (unsigned int uChild = 0; uChild < uChildren; ++uChild)
    {
        Tolva_Blueprint const* const pxChild =
            Tolva_Blueprint_System::GetChildBlueprint(kuCollectiblesBlueprintType, uGroup, true, uChild);
        if (pxChild && AddCollectible(pxChild->GetHashID(), uPosition, uBase))
            ++uCounted;
    }
    return uCounted;
}

bool ZT_FrontEnd_Collectibles::AddCollectible(unsigned int uChild, unsigned int uPosition, unsigned int uBase)
{
    Tolva_Blueprint const* const pxChild = Tolva_Blueprint_System::GetBlueprintByHashID(kuCollectiblesBlueprintType, uChild);
    if (!pxChild || !pxChild->IsChildOf(kuCollectiblesBlueprintType, ZT_FrontEnd_Catalogue_Local::kuBaseBlueprint, false))
        return false;
    // The default of -1 makes a blueprint without an index or type fail the test below, before any
    // counter has been touched.
    int const iIndex = pxChild->GetParameterAsInt(ZT_FrontEnd_Catalogue_Local::kuIndexParameter, -1);
    int const iType = pxChild->GetParameterAsInt(ZT_FrontEnd_Catalogue_Local::kuTypeParameter, -1);
    if (iIndex < 0 || iType < 0 || iType >= static_cast<int>(kuNumTypes))
        return false;
    // A priority index of 3 in a group with base 12 gives order 15.
    ZT_CollectibleData const xData{uChild, iType, iIndex, pxChild->GetParameterAsUInt(kuPriorityIndexParameter, 0) + uBase};
    // The first accepted child decides the type for its group's position. Groups past the last
    // position are still counted but get no place in the type order.
    if (uPosition < kuNumTypes && s_aiCollectibleTypeOrder[uPosition] == -1)
        s_aiCollectibleTypeOrder[uPosition] = iType;
    bool const bFound = ZT_FrontEnd_Catalogue_Local::Settings().GetCollectibleFound(uChild);
    // Creates the level on first use. Blueprints without a level gather under key 0.
    LevelCollectibleData& rxLevel = s_xCollectibleData[pxChild->GetParameterAsHash(ZT_FrontEnd_Catalogue_Local::kuLevelParameter, 0)];
    if (rxLevel.xCollectibles.empty())
        rxLevel.xCollectibles.reserve(30);
    ++rxLevel.auTotal[iType];
    if (bFound)
        ++rxLevel.auFound[iType];
    // Keeps the list sorted by order while it grows. lower_bound finds the first entry not below
    // the new one, so with 3, 5, 5 held, another 5 goes in at index 1, ahead of its equals.
    auto const itPlace = std::lower_bound(
        rxLevel.xCollectibles.begin(), rxLevel.xCollectibles.end(), xData.uOrder,
        [](ZT_CollectibleData const& rxHeld, unsigned int uOrder) { return rxHeld.uOrder < uOrder; });
    rxLevel.xCollectibles.insert(itPlace, xData);
    ++s_uMaxCollectibles;
    if (bFound)
    {
        ++s_uCollectiblesObtained;
        // New means found but not yet viewed.
        if (!ZT_FrontEnd_Catalogue_Local::Settings().GetCollectibleViewed(uChild))
            ++s_uNumNewCollectibles;
    }
    return true;
}

// Uses find so that a query never creates a level. kuNotInTable marks an unknown level or type, as
// distinct from a real total of 0.
unsigned int ZT_FrontEnd_Collectibles::GetTotalCollectiblesInLevelByType(unsigned int uLevel, unsigned int uType)
{
    auto const it = s_xCollectibleData.find(uLevel);
    return it == s_xCollectibleData.end() || uType >= kuNumTypes ? kuNotInTable : it->second.auTotal[uType];
}

unsigned int ZT_FrontEnd_Collectibles::GetFoundCollectiblesInLevelByType(unsigned int uLevel, unsigned int uType)
{
    auto const it = s_xCollectibleData.find(uLevel);
    return it == s_xCollectibleData.end() || uType >= kuNumTypes ? kuNotInTable : it->second.auFound[uType];
}

// The pointer refers to the stored list, so it must not be kept across a rebuild or Shutdown.
std::vector<ZT_CollectibleData> const* ZT_FrontEnd_Collectibles::GetCollectibleLevelData(unsigned int uLevel)
{
    auto const it = s_xCollectibleData.find(uLevel);
    return it == s_xCollectibleData.end() ? nullptr : &it->second.xCollectibles;
}

int ZT_FrontEnd_Collectibles::GetCollectibleTypeOrder(unsigned int uPosition)
{
    return uPosition < kuNumTypes ? s_aiCollectibleTypeOrder[uPosition] : -1;
}

void ZT_FrontEnd_Collectibles::ReduceNumNewCollectibles()
{
    // The counter is unsigned and would wrap to a huge value below zero.
    if (s_uNumNewCollectibles > 0)
        --s_uNumNewCollectibles;
}

// Adjusts the counts without a rebuild. It does not check for repeats, so it must be called once
// per find. An unknown level or type changes nothing, which keeps the overall and per-level counts
// in step.
void ZT_FrontEnd_Collectibles::NewCollectiblesFound(unsigned int, unsigned int uType, unsigned int uLevel)
{
    auto const it = s_xCollectibleData.find(uLevel);
    if (it == s_xCollectibleData.end() || uType >= kuNumTypes)
        return;
    ++s_uNumNewCollectibles;
    ++s_uCollectiblesObtained;
    ++it->second.auFound[uType];
}

void ZT_FrontEnd_Collectibles::Test_Reset()
{
    s_xCollectibleData.clear();
    s_uMaxCollectibles = 0;
    s_uCollectiblesObtained = 0;
    s_uNumNewCollectibles = 0;
    std::fill(std::begin(s_aiCollectibleTypeOrder), std::end(s_aiCollectibleTypeOrder), -1);
}

char const* ZT_FrontEnd_CollectableDetails::GetTypePrefix(unsigned int uType)
{
    return uType < ZT_FrontEnd_Collectibles::kuNumTypes ? ZT_FrontEnd_Catalogue_Local::kaszTypePrefixes[uType] : nullptr;
}

// Only computes a hash and does not check that such a blueprint exists. Type 0 with index 7 hashes
// "DutyRoster_7", with no zero padding, and an unknown type returns 0.
unsigned int ZT_FrontEnd_CollectableDetails::FindSpecificCollectibleBP(unsigned int uType, int iIndex)
{
    char const* const szPrefix = GetTypePrefix(uType);
    if (!szPrefix)
        return 0;
    // Ample room: the longest prefix has 22 characters and an int at most 11, so 34 with the
    // terminator.
    char acName[128];
    std::snprintf(acName, sizeof(acName), "%s%d", szPrefix, iIndex);
    return Tolva_GetHashID(acName);
}
