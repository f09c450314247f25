#pragma once
// The collectible catalogue: for every level, the collectibles the game
// data places there in display order, how many of each type exist and how
// many the player has found, and over all levels how many exist, are found
// and are found but not looked at yet. Built from the "Collectibles"
// blueprints (the catalogue root lists the groups, one per position of the
// type list; each group's child blueprints are its collectibles) when the
// profile has been loaded and when a game starts; the found and viewed
// flags are the profile's general game settings', read when it is built.
//
//   ZT_FrontEnd_Collectibles::Initialise();
//   unsigned int uTotal = ZT_FrontEnd_Collectibles::GetTotalCollectiblesInLevelByType(uLevel, 6);
//
// Also how a collectible's blueprint is named: its type's prefix and its
// index ("Helmet_3"), ZT_FrontEnd_CollectableDetails::FindSpecificCollectibleBP.
//
// Threads: main thread only.

#include <map>
#include <vector>

// One collectible: its blueprint's hash, type (0 to 8), number within the
// type and display-order key.
struct ZT_CollectibleData
{
    unsigned int uBlueprint = 0;
    int iType = 0;
    int iIndex = 0;
    unsigned int uOrder = 0;
};

class ZT_FrontEnd_Collectibles
{
public:
    static constexpr unsigned int kuNumTypes = 9;
    static constexpr unsigned int kuCollectiblesBlueprintType = 0x617E9B77u; // "Collectibles"
    static constexpr unsigned int kuCatalogueRoot = 0xD847550Cu;
    static constexpr unsigned int kuGroupParameter = 0x8FBDA7D6u;
    static constexpr unsigned int kuPriorityIndexParameter = 0x32B115AEu;
    static constexpr unsigned int kuNotInTable = 0xFFFFFFFFu;

    struct LevelCollectibleData
    {
        unsigned int auFound[kuNumTypes] = {};
        unsigned int auTotal[kuNumTypes] = {};
        // Ascending order key; a later collectible goes before earlier ones
        // of the same key.
        std::vector<ZT_CollectibleData> xCollectibles;
    };

    // Builds the catalogue again from the blueprints; the levels' counts by
    // type become the general game settings' maximums
    // (ZT_GeneralGameSettings::GetMaxCollectibles), which the table's
    // shut-down keeps.
    static void Initialise();
    // Empties the table; the three counters keep their values.
    static void Shutdown();
    static void AddCmdsAndVars() {}

    // The level's count of the type; kuNotInTable for a level the table
    // lacks or a type above 8.
    static unsigned int GetTotalCollectiblesInLevelByType(unsigned int uLevel, unsigned int uType);
    static unsigned int GetFoundCollectiblesInLevelByType(unsigned int uLevel, unsigned int uType);
    // The level's collectibles in display order, or null.
    static std::vector<ZT_CollectibleData> const* GetCollectibleLevelData(unsigned int uLevel);
    // The type shown at a position of the type list; -1 above 8 or unfilled.
    static int GetCollectibleTypeOrder(unsigned int uPosition);
    // One new collectible fewer, never below 0.
    static void ReduceNumNewCollectibles();
    // A collectible just picked up and marked found in the profile; counted
    // only for a level in the table (the blueprint hash is not used).
    static void NewCollectiblesFound(unsigned int uCollectible, unsigned int uType, unsigned int uLevel);

    static unsigned int GetMaxCollectibles() { return s_uMaxCollectibles; }
    static unsigned int GetCollectiblesObtained() { return s_uCollectiblesObtained; }
    static unsigned int GetNumNewCollectibles() { return s_uNumNewCollectibles; }

    static void Test_Reset();

private:
    static void BuildCollectibleData();
    // Counts the group's children in; answers how many counted.
    static unsigned int AddGroup(unsigned int uGroup, unsigned int uPosition, unsigned int uBase);
    static bool AddCollectible(unsigned int uChild, unsigned int uPosition, unsigned int uBase);
    static void PublishLevelMaximums();

    static inline std::map<unsigned int, LevelCollectibleData> s_xCollectibleData;
    static inline unsigned int s_uMaxCollectibles = 0;
    static inline unsigned int s_uCollectiblesObtained = 0;
    static inline unsigned int s_uNumNewCollectibles = 0;
    static inline int s_aiCollectibleTypeOrder[kuNumTypes] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
};

// ZT_FrontEnd_CollectableDetails (the collectible names by type and index,
// the pop-up) is in its own header.
#include "Project/Tamber4/Game/Independent/FrontEnd/ZT_FrontEnd_CollectableDetails.h"
