#pragma once
// Tolva_Cutscene_Event_TimeScale: the time-scale events of cutscenes. One
// time-scale fade runs at a time across all cutscenes, and the scale it sets
// belongs to the game, which folds it into its own game time scale: the
// events hand it over through the two callbacks the game installs at
// start-up. A later time-scale event takes over from an earlier one at once.
//
//   Tolva_Cutscene_Event_TimeScale::s_xProjectSetTimeScaleCallback.SetCallback(
//       Tolva_Callback_Void<void, float, bool>(&Game_SetCutsceneScale));
//
// Threads: main thread only (cutscenes update in the frame's update half).
#include "Tolva/Independent/Core/Tolva_Callback.h"

class Tolva_Cutscene_Event;

class Tolva_Cutscene_Event_TimeScale
{
public:
    // Called with the scale and a clear flag: true when no cutscene sets a
    // scale any more (the scale argument then means nothing). Empty by default.
    static inline Tolva_Callback_Wrapper<void, float, bool> s_xProjectSetTimeScaleCallback;
    // The scale in force, where a fade starts from. Empty by default; an
    // empty callback answers 0, so callers test IsNull first.
    static inline Tolva_Callback_Wrapper<float> s_xProjectGetTimeScaleCallback;

    // The fade that runs (null for none), when it started and the scales it
    // starts from and ends on.
    static inline Tolva_Cutscene_Event* s_pxCurrentTimeScaleEvent = nullptr;
    static inline float s_fStartTime = 0.0f;
    static inline float s_fStartTimeScale = 1.0f;
    static inline float s_fEndTimeScale = 1.0f;
    // The game's scale (the get callback's, else the engine's, 0 while paused).
    static float GetCurrentScale();
    // Through the set callback when installed, else the engine's scale.
    static void ApplyScale(float fScale, bool bClear);
};
