#pragma once
// Neutral hooks are weak: the game's own definitions replace them at link time.
#define TOLVA_NEUTRAL_HOOK __attribute__((weak))
