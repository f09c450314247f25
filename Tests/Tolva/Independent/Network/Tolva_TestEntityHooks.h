#pragma once
// The game's entity-system hooks as the network tests stand in for the game:
// each calls the function a test installed, or answers as the neutral hook
// does (false, 0) when none is installed. Defined in Tolva_TestEntityHooks.cpp.
//
// Threads: test main thread only.
class Tolva_Message;

namespace Tolva_TestEntityHooks
{
// A message for a guid without a client half (true: handled).
inline bool (*g_pfnClientCreateEntity)(Tolva_Message const*) = nullptr;
inline bool (*g_pfnRegisterUpdateMessage)(unsigned short, unsigned short) = nullptr;
// Seconds between full updates; 0 leaves the engine's default.
inline float (*g_pfnUpdateHeartbeat)(unsigned short, unsigned short) = nullptr;
} // namespace Tolva_TestEntityHooks
