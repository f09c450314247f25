#pragma once
// The campaign missions' completion statistics: one per campaign mission,
// each counting completions by difficulty (attribute 41, `Difficulty`, the
// difficulty index 0-4); the second list counts those made without manual
// saves. The names are the statistics data's.
//
// Threads: constants, any thread.
#include "Tolva/Independent/Core/Tolva_Hash.h"

inline constexpr unsigned int kuZT_NumCampaignMissions = 8;
inline constexpr unsigned int uZT_MISSION_COMPLETED_FOR_DIFFICULTY_STATS[kuZT_NumCampaignMissions] = {
    Tolva_GetHashID("MISSION_01_COMPLETED_FOR_DIFFICULTY"), Tolva_GetHashID("MISSION_02_COMPLETED_FOR_DIFFICULTY"),
    Tolva_GetHashID("MISSION_03_COMPLETED_FOR_DIFFICULTY"), Tolva_GetHashID("MISSION_04_COMPLETED_FOR_DIFFICULTY"),
    Tolva_GetHashID("MISSION_05_COMPLETED_FOR_DIFFICULTY"), Tolva_GetHashID("MISSION_06_COMPLETED_FOR_DIFFICULTY"),
    Tolva_GetHashID("MISSION_07_COMPLETED_FOR_DIFFICULTY"), Tolva_GetHashID("MISSION_08_COMPLETED_FOR_DIFFICULTY")};
inline constexpr unsigned int uZT_MISSION_COMPLETED_FOR_DIFFICULTY_NO_SAVE_STATS[kuZT_NumCampaignMissions] = {
    Tolva_GetHashID("MISSION_01_COMPLETED_FOR_DIFFICULTY_NO_SAVE"),
    Tolva_GetHashID("MISSION_02_COMPLETED_FOR_DIFFICULTY_NO_SAVE"),
    Tolva_GetHashID("MISSION_03_COMPLETED_FOR_DIFFICULTY_NO_SAVE"),
    Tolva_GetHashID("MISSION_04_COMPLETED_FOR_DIFFICULTY_NO_SAVE"),
    Tolva_GetHashID("MISSION_05_COMPLETED_FOR_DIFFICULTY_NO_SAVE"),
    Tolva_GetHashID("MISSION_06_COMPLETED_FOR_DIFFICULTY_NO_SAVE"),
    Tolva_GetHashID("MISSION_07_COMPLETED_FOR_DIFFICULTY_NO_SAVE"),
    Tolva_GetHashID("MISSION_08_COMPLETED_FOR_DIFFICULTY_NO_SAVE")};
