#pragma once
// The ease curve cutscene events share: t (0-1) accelerating evenly over
// the first fraction fEaseIn, at a constant rate, and slowing evenly over
// the last fraction fEaseOut; with neither above 0, t clamped to 0-1.
//
//   float w = ModifyLerpForEaseInAndOut(0.25f, 0.25f, 0.25f);   // 1/6
//
// Threads: any thread (a pure function).
float ModifyLerpForEaseInAndOut(float fT, float fEaseIn, float fEaseOut);
