#pragma once
// Tolva_Viewport: the size of the view in pixels, in which overlay quads,
// text and screen pointers are placed. Set by the platform when the back
// buffer is (re)sized; 0 x 0 until a view exists.
//
// Threads: main thread only.

class Tolva_Viewport
{
public:
    static int GetWidth() { return s_iWidth; }
    static int GetHeight() { return s_iHeight; }
    // The centre (integer halves) and whether the size changed since the
    // renderer last took note.
    static int GetCentreX() { return s_iCentreX; }
    static int GetCentreY() { return s_iCentreY; }
    static bool HasChanged() { return s_bChanged; }

    // A new size: the centre follows and the change is flagged.
    static void SetSize(int iWidth, int iHeight)
    {
        s_iWidth = iWidth;
        s_iHeight = iHeight;
        s_iCentreX = iWidth / 2;
        s_iCentreY = iHeight / 2;
        s_bChanged = true;
    }
    static void ClearChanged() { s_bChanged = false; }

    // Tests only: the size alone (centre and flag untouched), and back to no view.
    static void Test_SetSize(int iWidth, int iHeight)
    {
        s_iWidth = iWidth;
        s_iHeight = iHeight;
    }
    static void Test_Reset()
    {
        s_iWidth = s_iHeight = s_iCentreX = s_iCentreY = 0;
        s_bChanged = false;
    }

    // Screens wider than this (width / height) are taken for several
    // displays side by side.
    static inline float s_fMinEyefinityAspectRatio = 3.6f;

private:
    static inline int s_iWidth = 0;
    static inline int s_iHeight = 0;
    static inline int s_iCentreX = 0;
    static inline int s_iCentreY = 0;
    static inline bool s_bChanged = false;
};
