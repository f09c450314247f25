#pragma once
// The statistics attributes as command text names them: the attribute name
// table (id -> the hash of the name the statistics data filters on), the
// display-name lists of the enumerations attributes carry, and the reading
// of an attribute's value from text.
//
//   unsigned int uID = ZT_StatTracker_FindAttribute(Tolva_GetHashID("Item Type")); // 3
//   Tolva_Value xValue;
//   bool bRead = ZT_StatTracker_ReadAttributeValue(uID, "Rifle", xValue);            // int 2
//
// Threads: constants and pure functions, any thread.
class Tolva_Value;

// 149 attribute ids (0-148) and a terminating 0.
inline constexpr unsigned int kuZT_NumAttributes = 149;
extern unsigned int const (&g_aszAttributeHashList)[kuZT_NumAttributes + 1];

// The display-name lists, index = position from 0.
extern char const* const g_aszLocationList[14];
extern char const* const g_aszAttackTypeList[7];
extern char const* const g_aszPlayerStance[4];
extern char const* const g_aszEnemyTypeList[25];
extern char const* const g_aszCollectibleTypeList[9];
extern char const* const g_aszSecondaryObjectiveType[3];
extern char const* const g_aszContainerType[23];
extern char const* const g_aszWeakpointType[3];
extern char const* const g_aszVehicleTypeList[14];
extern char const* const g_aszGameCategoryList[4];
extern char const* const g_aszDistractionTypeList[2];
extern char const* const s_aszZTInventorySlotStrings[3];
extern char const* const s_aszZTShootingRangeType[4];
// The item category list is the item types' own (ZT_GetItemCategoryName),
// the melee type list the actor's (g_aszMeleeType, ZT_Actor_Enums.h).

// The id whose table entry is the hash; kuZT_NumAttributes when none is.
unsigned int ZT_StatTracker_FindAttribute(unsigned int uNameHash);
// The value of attribute uID written as szText (names matched without
// regard to case): false for an id that command text may not set (above
// 140, or one of the unaccepted ones) and for text its kind cannot read.
bool ZT_StatTracker_ReadAttributeValue(unsigned int uID, char const* szText, Tolva_Value& rxOut);
