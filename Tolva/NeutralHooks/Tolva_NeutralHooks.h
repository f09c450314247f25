#pragma once
// Neutral hooks are weak: the game's own definitions replace them at link time.
//
// Threads: those of the hooks they stand in for.
#define TOLVA_NEUTRAL_HOOK __attribute__((weak))
