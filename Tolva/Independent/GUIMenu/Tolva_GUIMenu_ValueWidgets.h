#pragma once
// Pieces the value widgets (slider, numeric widget) share.
//
// Tolva_GUIMenu_AutoRepeat: held-key repeat; a new press acts at once, a
// held one again after the first delay, then after each interval.
//
//   Tolva_GUIMenu_AutoRepeat xRepeat{0.3f, 0.1f};
//   if (xRepeat.Acts(bHeld, fFrameTime)) Step();
//
// Threads: main thread (reading: the thread that loads archives).
class Tolva_RecordReader;

// Reads uCount (at most 4) floats; false when cut short. Taken only when
// all are finite, else the old values stay.
bool Tolva_GUIMenu_ReadFiniteFloats(Tolva_RecordReader& rxIn, float* pfOut, unsigned int uCount);

struct Tolva_GUIMenu_AutoRepeat
{
    float fFirstDelay = 0.3f;
    float fInterval = 0.1f;
    unsigned int uState = 0; // 0 idle, 1 waiting for the first repeat, 2 repeating
    float fTimer = 0.0f;

    void Reset()
    {
        uState = 0;
        fTimer = 0.0f;
    }
    // Whether this frame acts; inactive resets.
    bool Acts(bool bActive, float fFrameTime)
    {
        if (!bActive)
        {
            Reset();
            return false;
        }
        if (uState == 0)
        {
            uState = 1;
            fTimer = fFirstDelay;
            return true;
        }
        fTimer -= fFrameTime;
        if (fTimer >= 0.0f)
            return false;
        fTimer += fInterval;
        uState = 2;
        return true;
    }
};
