#pragma once
// Tolva_NetworkUtilities: neutral network utilities. So far only the unified
// error codes: an error of a type (a multiple of 1000, e.g. 11000 for link
// errors) is the type plus the code.
//
// Threads: pure functions.

enum TOLVA_UNIFIED_ERROR_TYPE : int
{
    TOLVA_UNIFIED_ERROR_TYPE_NETLINK = 11000,
};

class Tolva_NetworkUtilities
{
public:
    static int GetUnifiedError(TOLVA_UNIFIED_ERROR_TYPE type, int code) { return static_cast<int>(type) + code; }
    static int ReverseUnifiedError(TOLVA_UNIFIED_ERROR_TYPE type, int code) { return code - static_cast<int>(type); }
};
