#pragma once
// Tolva_Viewport: the size of the view in pixels, in which overlay quads,
// text and screen pointers are placed. Set by the platform when the back
// buffer is (re)sized; 0 x 0 until a view exists.
//
// Threads: main thread only.

class Tolva_Viewport
{
public:
    static inline int s_iWidth = 0;
    static inline int s_iHeight = 0;
    // The centre (integer halves) and whether the size changed since the
    // renderer last took note.
    static inline int s_iCentreX = 0;
    static inline int s_iCentreY = 0;
    static inline bool s_bChanged = false;
    // Screens wider than this (width / height) are taken for several
    // displays side by side.
    static inline float s_fMinEyefinityAspectRatio = 3.6f;
};
