#pragma once
// ZT_HUD_PROMPT_ID: the identifiers of the HUD's prompt-like notifications
// and their "HUD" blueprints.
//   0-64     action prompts          65-128   tutorials
//   129-137  info prompts (129, 131 pickup style; 130, 132 full style;
//            137 a trap picked up)   138-146  player-feed entries
// 147 (HUD_PROMPT_NONE) is no identifier: lookups that find nothing give it,
// and it has neither a blueprint nor a name.
//
// Threads: any (read-only tables).

#include "Tolva/Independent/Core/Tolva_Hash.h"

enum ZT_HUD_PROMPT_ID : unsigned int
{
    HUD_PROMPT_FIRST_ACTION = 0,
    HUD_PROMPT_VAULT = 15,
    HUD_PROMPT_PICK_UP_WEAPON = 26,
    HUD_PROMPT_USE_CRATE = 27,
    HUD_PROMPT_BOOBY_TRAP_BODY = 51,
    HUD_PROMPT_KNOCK_OUT = 63,
    HUD_PROMPT_KNOCKED_OUT = 64,
    HUD_PROMPT_LAST_ACTION = 64,
    HUD_PROMPT_FIRST_TUTORIAL = 65,
    HUD_PROMPT_LAST_TUTORIAL = 128,
    HUD_PROMPT_INFO_PICKUP = 129,
    HUD_PROMPT_INFO_FULL = 130,
    HUD_PROMPT_INFO_PICKUP_2 = 131,
    HUD_PROMPT_INFO_FULL_2 = 132,
    HUD_PROMPT_INFO_TRAP_PICKED_UP = 137,
    HUD_PROMPT_FIRST_PLAYER_FEED = 138,
    HUD_PROMPT_LAST_PLAYER_FEED = 146,
    HUD_PROMPT_COUNT = 147,
    HUD_PROMPT_NONE = 147,
};

namespace ZT_HUD_PromptID_Detail
{
// The fixed blueprints; every other identifier's is the hash of
// "HUD_Prompt_" and its three digits (so the content names them the same way).
constexpr unsigned int FixedBlueprint(unsigned int uID)
{
    switch (uID)
    {
    case HUD_PROMPT_PICK_UP_WEAPON: return 0x14612E49u;
    case HUD_PROMPT_USE_CRATE: return 0xB0476CA4u;
    case HUD_PROMPT_BOOBY_TRAP_BODY: return 0x865156F1u;
    case HUD_PROMPT_KNOCK_OUT:
    case HUD_PROMPT_KNOCKED_OUT: return 0xD9B174ECu;
    case HUD_PROMPT_INFO_PICKUP: return 0xE80065C3u;
    case HUD_PROMPT_INFO_FULL: return 0x41734F16u;
    case HUD_PROMPT_INFO_PICKUP_2: return 0xE8042208u;
    case HUD_PROMPT_INFO_FULL_2: return 0xE50560DBu;
    default: return 0;
    }
}
} // namespace ZT_HUD_PromptID_Detail

// The identifier's "HUD" blueprint hash; 0 for 147 and above (no identifier
// has blueprint 0, so a lookup of "none" finds nothing).
constexpr unsigned int GetPromptBPFromEnumValue(unsigned int uID)
{
    if (uID >= HUD_PROMPT_COUNT)
        return 0;
    unsigned int const uFixed = ZT_HUD_PromptID_Detail::FixedBlueprint(uID);
    return uFixed ? uFixed : Tolva_ConcatenateHashID(Tolva_GetHashID("HUD_Prompt_"), uID, 3);
}

// The display name of identifiers 0-128; null for the others.
char const* GetPromptName(unsigned int uID);
// The first action prompt (0-64) with that blueprint, else HUD_PROMPT_NONE.
unsigned int FindNotificationIDFromBPHash(unsigned int uBlueprintHash);
