#pragma once
// ZT_PC_CustomControls: the keyboard-and-mouse options and key names of this
// platform's hardware keyboard.
//
// Threads: main thread.

class ZT_PC_CustomControls
{
public:
    // The character a key prints as (the keyboard's current layout); 0 for
    // a key without one.
    static wchar_t GetKey(unsigned int uKey);

    // Profile options for mouse axes (on by default).
    static inline bool s_bUseMouseAcceleration = true;
    static inline bool s_bUseMouseSmoothing = true;
};
