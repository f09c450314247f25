#pragma once
// ZT_Tag_SavedState: where the local player's tag on an object stood (its
// state and requested state, its remaining life and its intro's time left),
// so that the tag a checkpoint load makes again for the tagged object goes
// on from there rather than passing through its intro once more
// (ZT_Tag::GetSavedState, TakeSavedState). The game physical object's save
// record carries it for the client half a load builds.
//
// Threads: main thread.

struct ZT_Tag_SavedState
{
    // The largest time a record may hold, in seconds.
    static constexpr float kfMaxSeconds = 1e6f;

    unsigned int uState = 3;            // ZT_Tag::ZT_Tag_State: 0 to 3
    unsigned int uRequestedState = 3;
    float fRemainingTime = 0.0f;
    float fStateTimer = 0.0f;

    // Whether a record's values can be taken: known states, finite times
    // within kfMaxSeconds either way.
    bool IsValid() const;
};
