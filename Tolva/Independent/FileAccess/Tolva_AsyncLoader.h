#pragma once
// Tolva_AsyncLoader: loads queues of archives on its own thread. Only the
// state that the platform's foreground callback reads exists so far; the
// loader itself is still to be built here.

class Tolva_AsyncLoader
{
public:
    enum State : unsigned
    {
        STATE_IDLE = 0,
        STATE_LOADING = 1,
        STATE_FINISHED = 2,
        STATE_LOADED = 3,                  // waiting for the player
        STATE_CLOSING_LOADING_SCREEN = 4,
    };

    static inline State s_eState = STATE_IDLE;
};
