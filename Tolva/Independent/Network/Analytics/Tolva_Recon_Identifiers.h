/*
 * Gives the analytics reports compile-time numbers for their kinds, field keys and symbolic
 * values. Code that fills a report passes a Tolva_Recon_Param as the key of an Add call; where the
 * value is itself a symbol, AddStaticString can take a Tolva_Recon_Value with it. The tables at
 * the end turn an engine index into a pointer to such a value. All of it is constant data, so it
 * needs no set-up call before use.
 */
#pragma once
// Tolva_Recon_Event / Tolva_Recon_Param / Tolva_Recon_Value: the engine's
// analytics vocabulary. Every identifier is the name hash of a text formed
// from its name: the name without underscores (case does not matter); value
// identifiers of a group (INDEX_, CONFIGURATION_, PLATFORM_,
// MATCHMAKING_STATE_, SESSION_STATE_, GPU_, GRAPHICS_, WINDOWED_STATE_,
// LOBBY_TYPE_, LOBBY_VISIBILITY_) leave the group prefix out; METRIC_ names
// keep their underscores; a few carry a fixed number that the service knows
// them by. The service reads these numbers: they are part of the format.
//
// The apx tables translate the engine's enumerations into report values, in
// index order.
//
// Threads: constants only.

#include "Tolva/Independent/Network/Analytics/Tolva_Recon_Report.h"

// The member name matters to C++ code only; the quoted text gives the number. Renaming a member
// therefore leaves the reports as they were, while editing its text makes a different event for
// the service. LOBBY_CREATE is hashed as LOBBYCREATE, so a second event spelled without the
// underscore would get the same number.
struct Tolva_Recon_Event
{
    static constexpr Tolva_Recon_Identifier xLOBBY_CREATE{"LOBBY_CREATE"};
    static constexpr Tolva_Recon_Identifier xLOBBY_DESTROY{"LOBBY_DESTROY"};
    static constexpr Tolva_Recon_Identifier xMATCHMAKING_START{"MATCHMAKING_START"};
    static constexpr Tolva_Recon_Identifier xMATCHMAKING_END{"MATCHMAKING_END"};
    static constexpr Tolva_Recon_Identifier xNETLINK_START{"NETLINK_START"};
    static constexpr Tolva_Recon_Identifier xNETLINK_END{"NETLINK_END"};
    static constexpr Tolva_Recon_Identifier xSESSION_START{"SESSION_START"};
    static constexpr Tolva_Recon_Identifier xSESSION_UPDATE{"SESSION_UPDATE"};
    static constexpr Tolva_Recon_Identifier xSESSION_END{"SESSION_END"};
    static constexpr Tolva_Recon_Identifier xLEVEL_START{"LEVEL_START"};
    static constexpr Tolva_Recon_Identifier xLEVEL_UPDATE{"LEVEL_UPDATE"};
    static constexpr Tolva_Recon_Identifier xLEVEL_END{"LEVEL_END"};
    static constexpr Tolva_Recon_Identifier xFIRST_BOOT{"FIRST_BOOT"};
    static constexpr Tolva_Recon_Identifier xSECOND_BOOT{"SECOND_BOOT"};
    static constexpr Tolva_Recon_Identifier xCRASHED{"CRASHED"};
    static constexpr Tolva_Recon_Identifier xOPTED_OUT{"OPTED_OUT"};
    static constexpr Tolva_Recon_Identifier xLOAD_PROFILE{"LOAD_PROFILE"};
    static constexpr Tolva_Recon_Identifier xACHIEVEMENT_UNLOCKED{"ACHIEVEMENT_UNLOCKED"};
};

// These are the field keys. The Add call chosen by the sender, such as AddBool, AddChar or
// AddUshort, decides the type of the value; the identifier does not record it. A second sender of
// a key has to use the same call and scale, or one key would carry two kinds of number.
struct Tolva_Recon_Param
{
    static constexpr Tolva_Recon_Identifier xEVENT{"EVENT"};
    static constexpr Tolva_Recon_Identifier xTIMESTAMP{"TIMESTAMP"};
    static constexpr Tolva_Recon_Identifier xPLATFORM{"PLATFORM"};
    static constexpr Tolva_Recon_Identifier xBUILD{"BUILD"};
    static constexpr Tolva_Recon_Identifier xCONFIGURATION{"CONFIGURATION"};
    static constexpr Tolva_Recon_Identifier xPROJECT{"PROJECT"};
    static constexpr Tolva_Recon_Identifier xVERSION{"VERSION"};
    static constexpr Tolva_Recon_Identifier xCATEGORY{"CATEGORY"};
    static constexpr Tolva_Recon_Identifier xTAG{"TAG"};
    static constexpr Tolva_Recon_Identifier xINDEX{"INDEX"};
    static constexpr Tolva_Recon_Identifier xUSERID{"USERID"};
    static constexpr Tolva_Recon_Identifier xUSERID_INTERNAL{"USERID_INTERNAL"};
    static constexpr Tolva_Recon_Identifier xUSER_NAME{"USER_NAME"};
    static constexpr Tolva_Recon_Identifier xSESSIONID{"SESSIONID"};
    static constexpr Tolva_Recon_Identifier xGAME_TYPE{"GAME_TYPE"};
    static constexpr Tolva_Recon_Identifier xDIFFICULTY{"DIFFICULTY"};
    static constexpr Tolva_Recon_Identifier xTIME_PLAYED{"TIME_PLAYED"};
    static constexpr Tolva_Recon_Identifier xLEVEL{"LEVEL"};
    static constexpr Tolva_Recon_Identifier xLEVEL_LOAD_TIME{"LEVEL_LOAD_TIME"};
    static constexpr Tolva_Recon_Identifier xLEVEL_RESULT{"LEVEL_RESULT"};
    static constexpr Tolva_Recon_Identifier xLEVEL_END_REASON{"LEVEL_END_REASON"};
    static constexpr Tolva_Recon_Identifier xLEVEL_DURATION{"LEVEL_DURATION"};
    // The text is SPEED and not the member's name, so hashing PLAYERSPEED does not lead to this
    // key.
    static constexpr Tolva_Recon_Identifier xPLAYER_SPEED{"SPEED"};
    static constexpr Tolva_Recon_Identifier xPLAYER_POS{"PLAYER_POS"};
    static constexpr Tolva_Recon_Identifier xPLAYER_ACTIVE{"PLAYER_ACTIVE"};
    // AddNetworkParameters sends this flag even while the external network is inactive. The host
    // flag, player count, team and ping follow it there only when it is true.
    static constexpr Tolva_Recon_Identifier xMULTIPLAYER{"MULTIPLAYER"};
    // Two senders share this key: AddLobbyCategoryParameters writes the lobby system's host flag,
    // AddNetworkParameters whether this machine is the network's server. What it means depends on
    // which of them filled the report.
    static constexpr Tolva_Recon_Identifier xHOST{"HOST"};
    // Shared in the same way as the host key: the lobby's player count from one sender, the
    // network's from the other, both written with AddChar.
    static constexpr Tolva_Recon_Identifier xPLAYERS{"PLAYERS"};
    static constexpr Tolva_Recon_Identifier xTEAM{"TEAM"};
    // A latency of 0.25 seconds goes out as 250. AddNetworkParameters leaves the field out on the
    // server, so a missing ping is not a ping of zero.
    static constexpr Tolva_Recon_Identifier xPING{"PING"};
    // Sent as 64 bits. If there is a lobby but no lobby system instance,
    // AddLobbyCategoryParameters sends 0; without a lobby it sends no identifier at all.
    static constexpr Tolva_Recon_Identifier xLOBBY_ID{"LOBBY_ID"};
    static constexpr Tolva_Recon_Identifier xLOBBY_DURATION{"LOBBY_DURATION"};
    static constexpr Tolva_Recon_Identifier xLOBBY_NDR{"LOBBY_NDR"};
    // Written by both the create fields and the end fields with the same test. Only a
    // GetInviteAccepted result of exactly 1 counts as invited; any other number is sent as false.
    static constexpr Tolva_Recon_Identifier xLOBBY_INVITED{"LOBBY_INVITED"};
    static constexpr Tolva_Recon_Identifier xLOBBY_MATCHMAKING{"LOBBY_MATCHMAKING"};
    // AddLobbyEndFields puts the lobby system's previous state here, not its current one, as the
    // plain number of the enumeration. Reordering that enumeration would change what the sent
    // numbers mean.
    static constexpr Tolva_Recon_Identifier xLOBBY_STATE{"LOBBY_STATE"};
    static constexpr Tolva_Recon_Identifier xLOBBY_TYPE{"LOBBY_TYPE"};
    // The value is a symbol, not a number from the engine: a GetVisibility result of 0 is sent as
    // public, any other as private.
    static constexpr Tolva_Recon_Identifier xLOBBY_VISIBILITY{"LOBBY_VISIBILITY"};
    // AddLobbyCategoryParameters sends the engine's enumeration number here, not one of the
    // MATCHMAKING_STATE_ value identifiers. It leaves the field out for the states none and
    // finished, so absence means that no search is running.
    static constexpr Tolva_Recon_Identifier xMATCHMAKING_STATE{"MATCHMAKING_STATE"};
    static constexpr Tolva_Recon_Identifier xMATCHMAKING_DURATION{"MATCHMAKING_DURATION"};
    static constexpr Tolva_Recon_Identifier xMATCHMAKING_RESULT{"MATCHMAKING_RESULT"};
    static constexpr Tolva_Recon_Identifier xMATCHMAKING_NOHOST_SCORE{"MATCHMAKING_NOHOST_SCORE"};
    static constexpr Tolva_Recon_Identifier xMATCHMAKING_NOHOST_SPEED{"MATCHMAKING_NOHOST_SPEED"};
    static constexpr Tolva_Recon_Identifier xMATCHMAKING_NUM_SEARCHES{"MATCHMAKING_NUM_SEARCHES"};
    static constexpr Tolva_Recon_Identifier xMATCHMAKING_HOST_SCORE{"MATCHMAKING_HOST_SCORE"};
    static constexpr Tolva_Recon_Identifier xMATCHMAKING_ONLINE_CONFIG{"MATCHMAKING_ONLINE_CONFIG"};
    static constexpr Tolva_Recon_Identifier xBANDWIDTH_STATE{"BANDWIDTH_STATE"};
    // Both bandwidth fields are shifted right by 13, which divides by 8192 and drops the rest:
    // 1000000 is sent as 122, and anything below 8192 as 0.
    static constexpr Tolva_Recon_Identifier xBANDWIDTH_UP{"BANDWIDTH_UP"};
    static constexpr Tolva_Recon_Identifier xBANDWIDTH_DOWN{"BANDWIDTH_DOWN"};
    // A whole percentage, cut and not rounded: a ratio of 0.876 is sent as 87. The ratio is asked
    // for with the ranked-lobby flag, so the same player's figure can depend on the kind of lobby
    // in use.
    static constexpr Tolva_Recon_Identifier xCOMPLETION{"COMPLETION"};
    static constexpr Tolva_Recon_Identifier xNAT_TYPE{"NAT_TYPE"};
    // The capital X belongs to the C++ name and callers must spell it so. It has no part in the
    // text, and so none in the number.
    static constexpr Tolva_Recon_Identifier XMULTIPLAYER_ROUNDS{"MULTIPLAYER_ROUNDS"};
    static constexpr Tolva_Recon_Identifier xNETLINK_LEVEL{"NETLINK_LEVEL"};
    static constexpr Tolva_Recon_Identifier xNETLINK_DURATION{"NETLINK_DURATION"};
    static constexpr Tolva_Recon_Identifier xNETLINK_RESULT{"NETLINK_RESULT"};
    static constexpr Tolva_Recon_Identifier xGUI_WIDGET{"GUI_WIDGET"};
    // The value sent with this key is the focused page's own name hash, passed straight to
    // AddStaticString. Pages therefore need no entry in Tolva_Recon_Value.
    static constexpr Tolva_Recon_Identifier xUI_CURRENT_PAGE{"UI_CURRENT_PAGE"};
    // Sent only when a page was recorded earlier and differs from the current one. For three
    // reports made on pages A, A and B, only the third carries this field, with A as its value.
    static constexpr Tolva_Recon_Identifier xUI_PREVIOUS_PAGE{"UI_PREVIOUS_PAGE"};
    static constexpr Tolva_Recon_Identifier xMETA_SEND_RATE{"META_SEND_RATE"};
    static constexpr Tolva_Recon_Identifier xMETA_SENT_TOTAL{"META_SENT_TOTAL"};
    static constexpr Tolva_Recon_Identifier xMETA_LOST_TOTAL{"META_LOST_TOTAL"};
    // The text ends at READY; the TOTAL of the member's name is not in it. Bringing the text into
    // line with the name would change the key.
    static constexpr Tolva_Recon_Identifier xMETA_NOT_READY_TOTAL{"METANOTREADY"};
    static constexpr Tolva_Recon_Identifier xMETA_SIZE{"META_SIZE"};
    static constexpr Tolva_Recon_Identifier xMETA_HASHED{"META_HASHED"};
    static constexpr Tolva_Recon_Identifier xNETWORK_GAME_NDR{"NETWORK_GAME_NDR"};
    static constexpr Tolva_Recon_Identifier xNETWORK_PEAK_PLAYERS{"NETWORK_PEAK_PLAYERS"};
    // Both peak byte rates are shifted right by 10, as the current rates are, so peak and current
    // figures can be compared directly.
    static constexpr Tolva_Recon_Identifier xNETWORK_PEAK_SEND{"NETWORK_PEAK_SEND"};
    static constexpr Tolva_Recon_Identifier xNETWORK_PEAK_RECEIVE{"NETWORK_PEAK_RECEIVE"};
    static constexpr Tolva_Recon_Identifier xNETWORK_PEAK_SEND_RELIABLE{"NETWORK_PEAK_SEND_RELIABLE"};
    // Shifted right by 10, which divides by 1024 and drops the rest: 51200 is sent as 50, and 1023
    // as 0. A zero therefore does not prove that nothing was sent. While the external network is
    // inactive the field is left out.
    static constexpr Tolva_Recon_Identifier xNETWORK_SEND{"NETWORK_SEND"};
    static constexpr Tolva_Recon_Identifier xNETWORK_RECEIVE{"NETWORK_RECEIVE"};
    static constexpr Tolva_Recon_Identifier xNETWORK_SEND_RELIABLE{"NETWORK_SEND_RELIABLE"};
    static constexpr Tolva_Recon_Identifier xHAS_SUB{"HAS_SUB"};
    static constexpr Tolva_Recon_Identifier xSESSION_STATE{"SESSION_STATE"};
    static constexpr Tolva_Recon_Identifier xSESSION_ACTIVE{"SESSION_ACTIVE"};
    static constexpr Tolva_Recon_Identifier xSESSION_UPDATE_INTERVAL{"SESSION_UPDATE_INTERVAL"};
    static constexpr Tolva_Recon_Identifier xLEVEL_UPDATE_INTERVAL{"LEVEL_UPDATE_INTERVAL"};
    // The second argument keeps the underscores, so the hashed text is METRIC_FPS as written.
    // Without it the text would become METRICFPS and the key would change with no compile error.
    static constexpr Tolva_Recon_Identifier xMETRIC_FPS{"METRIC_FPS", true};
    // Here the number comes first and is the key itself; the text is only a label, and editing it
    // does not alter the key. AddSystemMetrics sends the count of active events and not the
    // maximum that it fetches in the same call.
    static constexpr Tolva_Recon_Identifier xMETRIC_SOUND_EVENTS{0x0C12AED9u, "METRIC_SOUND_EVENTS"};
    static constexpr Tolva_Recon_Identifier xMETRIC_PFX{"METRIC_PFX", true};
    static constexpr Tolva_Recon_Identifier xMETRIC_ENTITY_CLIENTS{"METRIC_ENTITY_CLIENTS", true};
    static constexpr Tolva_Recon_Identifier xMETRIC_ENTITY_SERVERS{"METRIC_ENTITY_SERVERS", true};
    static constexpr Tolva_Recon_Identifier xMETRIC_ENTITY_BRAINS{"METRIC_ENTITY_BRAINS", true};
    // The HARDWARE_ prefix stays in the hashed text of these keys. Prefixes are left out only for
    // certain groups of values, which are read together with their key.
    static constexpr Tolva_Recon_Identifier xHARDWARE_COMPUTER_NAME{"HARDWARE_COMPUTER_NAME"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_OS_MAJOR{"HARDWARE_OS_MAJOR"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_OS_MINOR{"HARDWARE_OS_MINOR"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_OS_BUILD_NUMBER{"HARDWARE_OS_BUILD_NUMBER"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_IS64BIT_OS{"HARDWARE_IS64BIT_OS"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_TOTAL_PHYSICAL_MEMORY{"HARDWARE_TOTAL_PHYSICAL_MEMORY"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_SCREEN_RES_X{"HARDWARE_SCREEN_RES_X"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_SCREEN_RES_Y{"HARDWARE_SCREEN_RES_Y"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_MONITOR_COUNT{"HARDWARE_MONITOR_COUNT"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_NUM_CPU_CORES{"HARDWARE_NUM_CPU_CORES"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_GPU_DESCRIPTION{"HARDWARE_GPU_DESCRIPTION"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_GPU_VENDOR{"HARDWARE_GPU_VENDOR"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_GPU_DEVICE_ID{"HARDWARE_GPU_DEVICE_ID"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_GPU_DRIVER_VERSION{"HARDWARE_GPU_DRIVER_VERSION"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_VIDEO_MEMORY{"HARDWARE_VIDEO_MEMORY"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_CPU_NAME{"HARDWARE_CPU_NAME"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_CPU_ARCHITECTURE{"HARDWARE_CPU_ARCHITECTURE"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_CPU_LEVEL{"HARDWARE_CPU_LEVEL"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_CPU_REVISION{"HARDWARE_CPU_REVISION"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_NUM_HARDWARE_THREADS{"HARDWARE_NUM_HARDWARE_THREADS"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_AUDIO_DEVICE_NUM_CHANNELS{"HARDWARE_AUDIO_DEVICE_NUM_CHANNELS"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_AUDIO_DEVICE_SAMPLES_PER_SEC{"HARDWARE_AUDIO_DEVICE_SAMPLES_PER_SEC"};
    static constexpr Tolva_Recon_Identifier xHARDWARE_AUDIO_DEVICE_NAME{"HARDWARE_AUDIO_DEVICE_NAME"};
    static constexpr Tolva_Recon_Identifier xDAYS_EVER_PLAYED{"DAYS_EVER_PLAYED"};
    static constexpr Tolva_Recon_Identifier xDAYS_SINCE_FIRST_PLAYED{"DAYS_SINCE_FIRST_PLAYED"};
    static constexpr Tolva_Recon_Identifier xLANGUAGE{"LANGUAGE"};
    static constexpr Tolva_Recon_Identifier xWINNING_SCORE{"WINNING_SCORE"};
    static constexpr Tolva_Recon_Identifier xTIME_PLAYED_LEVEL{"TIME_PLAYED_LEVEL"};
    static constexpr Tolva_Recon_Identifier xTIME_PLAYED_LEVEL_CUMULATIVE{"TIME_PLAYED_LEVEL_CUMULATIVE"};
    static constexpr Tolva_Recon_Identifier xTIME_PLAYED_LINEAR_LEVEL{"TIME_PLAYED_LINEAR_LEVEL"};
    static constexpr Tolva_Recon_Identifier xTIME_PLAYED_LINEAR_LEVEL_CUMULATIVE{"TIME_PLAYED_LINEAR_LEVEL_CUMULATIVE"};
    static constexpr Tolva_Recon_Identifier xTIME_PLAYED_SESSION{"TIME_PLAYED_SESSION"};
    // Hashed from DIRECTX alone, without the BUILD of the member's name.
    static constexpr Tolva_Recon_Identifier xDIRECTX_BUILD{"DIRECTX"};
    // Its values are the CONTROLLER_ identifiers. GetControllerIdentifier remembers the last kind
    // it recognised, so xUNKNOWN comes back only until a first known device has been seen.
    static constexpr Tolva_Recon_Identifier xCONTROLLER{"CONTROLLER"};
    // These keys keep OPTION_GRAPHICS_ in their text, unlike the GRAPHICS_ values such as OFF or
    // LOW, which drop their prefix. A key and a value of similar name are thus hashed from quite
    // different texts.
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_AMBIENT_OCCLUSION{"OPTION_GRAPHICS_AMBIENT_OCCLUSION"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_ANISOTROPIC_FILTERING{"OPTION_GRAPHICS_ANISOTROPIC_FILTERING"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_ANTI_ALIASING{"OPTION_GRAPHICS_ANTI_ALIASING"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_DETAIL{"OPTION_GRAPHICS_DETAIL"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_DRAW_DISTANCE{"OPTION_GRAPHICS_DRAW_DISTANCE"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_DX12_ASYNC_COMPUTE{"OPTION_GRAPHICS_DX12_ASYNC_COMPUTE"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_GAMMA{"OPTION_GRAPHICS_GAMMA"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_MOTION_BLUR{"OPTION_GRAPHICS_MOTION_BLUR"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_OBSCURANCE_FIELDS{"OPTION_GRAPHICS_OBSCURANCE_FIELDS"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_REFLECTION_DETAIL{"OPTION_GRAPHICS_REFLECTION_DETAIL"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_RENDER_SCALE{"OPTION_GRAPHICS_RENDER_SCALE"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_RESOLUTION_HEIGHT{"OPTION_GRAPHICS_RESOLUTION_HEIGHT"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_RESOLUTION_WIDTH{"OPTION_GRAPHICS_RESOLUTION_WIDTH"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_SHADOW_DETAIL{"OPTION_GRAPHICS_SHADOW_DETAIL"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_DX11_SYNC_TO_GPU{"OPTION_GRAPHICS_DX11_SYNC_TO_GPU"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_TESSELLATION{"OPTION_GRAPHICS_TESSELLATION"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_TEXTURE_DETAIL{"OPTION_GRAPHICS_TEXTURE_DETAIL"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_USE_VSYNC{"OPTION_GRAPHICS_USE_VSYNC"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_WINDOWED{"OPTION_GRAPHICS_WINDOWED"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_STEREO3D{"OPTION_GRAPHICS_STEREO3D"};
    static constexpr Tolva_Recon_Identifier xOPTION_GRAPHICS_STEREO3D_STRENGTH{"OPTION_GRAPHICS_STEREO3D_STRENGTH"};
    static constexpr Tolva_Recon_Identifier xACHIEVEMENT{"ACHIEVEMENT"};
};

// A value is unique only within its field. xINDEX_DEVELOPMENT and xPLATFORM_DEVELOPMENT are both
// hashed from DEVELOPMENT and have the same number, so a reader must look at the key first. A new
// member needs a text that no other value of its own group has.
struct Tolva_Recon_Value
{
    // GetControllerIdentifier returns a reference and so cannot answer with null; this is the
    // identifier it gives when it has recognised no device yet.
    static constexpr Tolva_Recon_Identifier xUNKNOWN{"UNKNOWN"};
    static constexpr Tolva_Recon_Identifier xINDEX_INTERNAL{"INTERNAL"};
    static constexpr Tolva_Recon_Identifier xINDEX_EXTERNAL{"EXTERNAL"};
    static constexpr Tolva_Recon_Identifier xINDEX_AUTOMATED{"AUTOMATED"};
    static constexpr Tolva_Recon_Identifier xINDEX_LIVE{"LIVE"};
    static constexpr Tolva_Recon_Identifier xINDEX_QA{"QA"};
    static constexpr Tolva_Recon_Identifier xINDEX_DEVELOPMENT{"DEVELOPMENT"};
    // The CATEGORY_ prefix stays in the text here. xCATEGORY_GAME is hashed from CATEGORYGAME and
    // so differs from xSESSION_STATE_GAME, which is hashed from GAME.
    static constexpr Tolva_Recon_Identifier xCATEGORY_NONE{"CATEGORY_NONE"};
    static constexpr Tolva_Recon_Identifier xCATEGORY_GAME{"CATEGORY_GAME"};
    static constexpr Tolva_Recon_Identifier xCATEGORY_LOBBY{"CATEGORY_LOBBY"};
    static constexpr Tolva_Recon_Identifier xCATEGORY_COMM{"CATEGORY_COMM"};
    static constexpr Tolva_Recon_Identifier xCATEGORY_META{"CATEGORY_META"};
    static constexpr Tolva_Recon_Identifier xCATEGORY_AI{"CATEGORY_AI"};
    static constexpr Tolva_Recon_Identifier xCATEGORY_GAME_STATE{"CATEGORY_GAME_STATE"};
    // The number is the hash of the project's text, worked out by Tolva_GetHashID at compile time,
    // and PROJECT_NAME is only the label beside it. To change what is sent, change the first text,
    // not the second. The hash function has to stay constexpr for this line to compile.
    static constexpr Tolva_Recon_Identifier xPROJECT_NAME{Tolva_GetHashID("Tamber4"), "PROJECT_NAME"};
    static constexpr Tolva_Recon_Identifier xCONFIGURATION_SUBMISSION{"SUBMISSION"};
    static constexpr Tolva_Recon_Identifier xCONFIGURATION_PUBLISHER{"PUBLISHER"};
    static constexpr Tolva_Recon_Identifier xCONFIGURATION_PROFILE{"PROFILE"};
    static constexpr Tolva_Recon_Identifier xCONFIGURATION_DEBUG{"DEBUG"};
    static constexpr Tolva_Recon_Identifier xCONFIGURATION_RETAIL{"RETAIL"};
    static constexpr Tolva_Recon_Identifier xPLATFORM_OUTSOURCE{"OUTSOURCE"};
    static constexpr Tolva_Recon_Identifier xPLATFORM_TOOLS{"TOOLS"};
    static constexpr Tolva_Recon_Identifier xPLATFORM_DEVELOPMENT{"DEVELOPMENT"};
    static constexpr Tolva_Recon_Identifier xPLATFORM_STEAM{"STEAM"};
    static constexpr Tolva_Recon_Identifier xPLATFORM_OCULUS{"OCULUS"};
    static constexpr Tolva_Recon_Identifier xPLATFORM_PS4{"PS4"};
    static constexpr Tolva_Recon_Identifier xPLATFORM_XB1{"XB1"};
    static constexpr Tolva_Recon_Identifier xPLATFORM_IOS{"IOS"};
    static constexpr Tolva_Recon_Identifier xPLATFORM_IPADOS{"IPADOS"};
    static constexpr Tolva_Recon_Identifier xPLATFORM_MACOS{"MACOS"};
    static constexpr Tolva_Recon_Identifier xMATCHMAKING_STATE_NONE{"NONE"};
    static constexpr Tolva_Recon_Identifier xMATCHMAKING_STATE_FINISHED{"FINISHED"};
    static constexpr Tolva_Recon_Identifier xMATCHMAKING_STATE_ERROR{"ERROR"};
    static constexpr Tolva_Recon_Identifier xENGLISH{"ENGLISH"};
    static constexpr Tolva_Recon_Identifier xFRENCH{"FRENCH"};
    static constexpr Tolva_Recon_Identifier xGERMAN{"GERMAN"};
    static constexpr Tolva_Recon_Identifier xITALIAN{"ITALIAN"};
    static constexpr Tolva_Recon_Identifier xSPANISH{"SPANISH"};
    static constexpr Tolva_Recon_Identifier xRUSSIAN{"RUSSIAN"};
    static constexpr Tolva_Recon_Identifier xAMERICAN{"AMERICAN"};
    static constexpr Tolva_Recon_Identifier xJAPANESE{"JAPANESE"};
    static constexpr Tolva_Recon_Identifier xDUTCH{"DUTCH"};
    static constexpr Tolva_Recon_Identifier xPORTUGUESE{"PORTUGUESE"};
    static constexpr Tolva_Recon_Identifier xDANISH{"DANISH"};
    static constexpr Tolva_Recon_Identifier xFINNISH{"FINNISH"};
    static constexpr Tolva_Recon_Identifier xNORWEGIAN{"NORWEGIAN"};
    static constexpr Tolva_Recon_Identifier xCZECH{"CZECH"};
    static constexpr Tolva_Recon_Identifier xPOLISH{"POLISH"};
    // A language with a number in front is known by that number, and its text is only a label.
    // Dropping the number would make the constructor hash the text instead, which the service need
    // not recognise.
    static constexpr Tolva_Recon_Identifier xCHINESE_SIMPLIFIED{0x50C60416u, "CHINESE_SIMPLIFIED"};
    static constexpr Tolva_Recon_Identifier xCHINESE_TRADITIONAL{0xB8C81BBDu, "CHINESE_TRADITIONAL"};
    static constexpr Tolva_Recon_Identifier xKOREAN{"KOREAN"};
    static constexpr Tolva_Recon_Identifier xPORTUGUESE_BRAZILIAN{0xAECB3AD2u, "PORTUGUESE_BRAZILIAN"};
    static constexpr Tolva_Recon_Identifier xTURKISH{"TURKISH"};
    static constexpr Tolva_Recon_Identifier xARABIC{"ARABIC"};
    static constexpr Tolva_Recon_Identifier xSPANISH_MEXICAN{0x156CEA16u, "SPANISH_MEXICAN"};
    static constexpr Tolva_Recon_Identifier xHUNGARIAN{"HUNGARIAN"};
    // The four unused entries hold slots 23 to 26 of the language table, so that those slots have
    // a valid identifier to point to and the entries after them keep their index.
    static constexpr Tolva_Recon_Identifier xUNUSED1{"UNUSED1"};
    static constexpr Tolva_Recon_Identifier xUNUSED2{"UNUSED2"};
    static constexpr Tolva_Recon_Identifier xUNUSED3{"UNUSED3"};
    static constexpr Tolva_Recon_Identifier xUNUSED4{"UNUSED4"};
    // These five are numbered against the index: slot 27 of the table is LANGUAGE4 and slot 31 is
    // LANGUAGE0, so the digit is 31 minus the index.
    static constexpr Tolva_Recon_Identifier xLANGUAGE4{"LANGUAGE4"};
    static constexpr Tolva_Recon_Identifier xLANGUAGE3{"LANGUAGE3"};
    static constexpr Tolva_Recon_Identifier xLANGUAGE2{"LANGUAGE2"};
    static constexpr Tolva_Recon_Identifier xLANGUAGE1{"LANGUAGE1"};
    static constexpr Tolva_Recon_Identifier xLANGUAGE0{"LANGUAGE0"};
    static constexpr Tolva_Recon_Identifier xSESSION_STATE_MATCHMAKING{"MATCHMAKING"};
    static constexpr Tolva_Recon_Identifier xSESSION_STATE_GAME{"GAME"};
    static constexpr Tolva_Recon_Identifier xSESSION_STATE_LOBBY{"LOBBY"};
    static constexpr Tolva_Recon_Identifier xSESSION_STATE_FRONT_END{"FRONT_END"};
    static constexpr Tolva_Recon_Identifier xGPU_INTEL{"INTEL"};
    static constexpr Tolva_Recon_Identifier xGPU_AMD{"AMD"};
    static constexpr Tolva_Recon_Identifier xGPU_NVIDIA{"NVIDIA"};
    // The CONTROLLER_ prefix stays in the text, which keeps xCONTROLLER_STEAM apart from
    // xPLATFORM_STEAM. GetControllerIdentifier stores the address of its choice in a static
    // pointer between calls; that works because these members live as long as the program.
    static constexpr Tolva_Recon_Identifier xCONTROLLER_DS4{"CONTROLLER_DS4"};
    static constexpr Tolva_Recon_Identifier xCONTROLLER_GAMEPAD{"CONTROLLER_GAMEPAD"};
    static constexpr Tolva_Recon_Identifier xCONTROLLER_KEYBOARD_AND_MOUSE{"CONTROLLER_KEYBOARD_AND_MOUSE"};
    static constexpr Tolva_Recon_Identifier xCONTROLLER_STEAM{"CONTROLLER_STEAM"};
    static constexpr Tolva_Recon_Identifier xCONTROLLER_TRACKED_CONTROLLER{"CONTROLLER_TRACKED_CONTROLLER"};
    static constexpr Tolva_Recon_Identifier xCONTROLLER_XINPUT{"CONTROLLER_XINPUT"};
    static constexpr Tolva_Recon_Identifier xCONTROLLER_TOUCH{"CONTROLLER_TOUCH"};
    // The quality values are shared by several tables below. A change to the text of LOW, for
    // instance, would alter what five different settings send.
    static constexpr Tolva_Recon_Identifier xGRAPHICS_OFF{"OFF"};
    static constexpr Tolva_Recon_Identifier xGRAPHICS_LOW{"LOW"};
    static constexpr Tolva_Recon_Identifier xGRAPHICS_MEDIUM{"MEDIUM"};
    static constexpr Tolva_Recon_Identifier xGRAPHICS_HIGH{"HIGH"};
    static constexpr Tolva_Recon_Identifier xGRAPHICS_ULTRA{"ULTRA"};
    static constexpr Tolva_Recon_Identifier xGRAPHICS_CUSTOM{"CUSTOM"};
    static constexpr Tolva_Recon_Identifier xWINDOWED_STATE_FULLSCREEN{"FULLSCREEN"};
    static constexpr Tolva_Recon_Identifier xWINDOWED_STATE_WINDOW{"WINDOW"};
    static constexpr Tolva_Recon_Identifier xWINDOWED_STATE_FULLSCREEN_BORDERLESS_WINDOW{"FULLSCREEN_BORDERLESS_WINDOW"};
    static constexpr Tolva_Recon_Identifier xLOBBY_TYPE_P2P{"P2P"};
    static constexpr Tolva_Recon_Identifier xLOBBY_TYPE_DEDICATED{"DEDICATED"};
    static constexpr Tolva_Recon_Identifier xLOBBY_VISIBILITY_PUBLIC{"PUBLIC"};
    static constexpr Tolva_Recon_Identifier xLOBBY_VISIBILITY_PRIVATE{"PRIVATE"};
    // Index 2 gives the lobby category. The tables stand after the identifiers because the
    // initialiser of a static member can name only members already declared. If the size is raised
    // without a new entry, the last slot is a null pointer and the compiler says nothing; an entry
    // too many does not compile.
    static constexpr Tolva_Recon_Identifier const* apxCategoryIdentifiers[7] = {
        &xCATEGORY_NONE, &xCATEGORY_GAME, &xCATEGORY_LOBBY, &xCATEGORY_COMM,
        &xCATEGORY_META, &xCATEGORY_AI, &xCATEGORY_GAME_STATE,
    };
    // The engine's language index picks the entry: 0 is English, 15 simplified Chinese and 22
    // Hungarian. An entry inserted in the middle would shift the later languages and report them
    // under the wrong name, so a new one has to take the slot of its own index. Valid indices are
    // 0 to 31; the array itself checks nothing.
    static constexpr Tolva_Recon_Identifier const* apxLanguageIdentifiers[32] = {
        &xENGLISH, &xFRENCH, &xGERMAN, &xITALIAN,
        &xSPANISH, &xRUSSIAN, &xAMERICAN, &xJAPANESE,
        &xDUTCH, &xPORTUGUESE, &xDANISH, &xFINNISH,
        &xNORWEGIAN, &xCZECH, &xPOLISH, &xCHINESE_SIMPLIFIED,
        &xCHINESE_TRADITIONAL, &xKOREAN, &xPORTUGUESE_BRAZILIAN, &xTURKISH,
        &xARABIC, &xSPANISH_MEXICAN, &xHUNGARIAN, &xUNUSED1,
        &xUNUSED2, &xUNUSED3, &xUNUSED4, &xLANGUAGE4,
        &xLANGUAGE3, &xLANGUAGE2, &xLANGUAGE1, &xLANGUAGE0,
    };
    // Index 4 is the custom setting, which the other quality tables do not have.
    static constexpr Tolva_Recon_Identifier const* apxGraphicsDetailIdentifiers[5] = {
        &xGRAPHICS_LOW, &xGRAPHICS_MEDIUM, &xGRAPHICS_HIGH, &xGRAPHICS_ULTRA,
        &xGRAPHICS_CUSTOM,
    };
    // Ends at index 3. An index of 4, valid for the detail table above, would read past the end
    // here.
    static constexpr Tolva_Recon_Identifier const* apxGraphicsTextureDetailIdentifiers[4] = {
        &xGRAPHICS_LOW, &xGRAPHICS_MEDIUM, &xGRAPHICS_HIGH, &xGRAPHICS_ULTRA,
    };
    // Starts with OFF, so each level sits one place later than in the other quality tables: index
    // 1 is LOW here and MEDIUM there. An index must not be carried over from one table to another.
    static constexpr Tolva_Recon_Identifier const* apxGraphicsAAIdentifiers[5] = {
        &xGRAPHICS_OFF, &xGRAPHICS_LOW, &xGRAPHICS_MEDIUM, &xGRAPHICS_HIGH,
        &xGRAPHICS_ULTRA,
    };
    // The same four values as the texture table but an array of its own, so a level added to one
    // setting leaves the other's indices alone.
    static constexpr Tolva_Recon_Identifier const* apxGraphicsDDIdentifiers[4] = {
        &xGRAPHICS_LOW, &xGRAPHICS_MEDIUM, &xGRAPHICS_HIGH, &xGRAPHICS_ULTRA,
    };
    // Index 0 is LOW; there is no entry for shadows switched off.
    static constexpr Tolva_Recon_Identifier const* apxGraphicsShadowDetailIdentifiers[4] = {
        &xGRAPHICS_LOW, &xGRAPHICS_MEDIUM, &xGRAPHICS_HIGH, &xGRAPHICS_ULTRA,
    };
    // Index 0 is fullscreen, 1 a window and 2 a borderless fullscreen window. Swapping two entries
    // still compiles but reports the wrong mode, so the order has to follow the number that
    // indexes the table.
    static constexpr Tolva_Recon_Identifier const* apxWindowedStateIdentifiers[3] = {
        &xWINDOWED_STATE_FULLSCREEN, &xWINDOWED_STATE_WINDOW, &xWINDOWED_STATE_FULLSCREEN_BORDERLESS_WINDOW,
    };
};
