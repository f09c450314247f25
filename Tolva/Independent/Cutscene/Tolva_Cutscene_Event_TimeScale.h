#pragma once
// Tolva_Cutscene_Event_TimeScale: the time-scale events of cutscenes. One
// time-scale fade runs at a time across all cutscenes, and the scale it sets
// belongs to the game, which folds it into its own game time scale: the
// events hand it over through the two callbacks the game installs at
// start-up. Playing the fades is still to be built here; the callbacks are
// the seam the game fills now.
//
//   Tolva_Cutscene_Event_TimeScale::s_xProjectSetTimeScaleCallback.SetCallback(
//       Tolva_Callback_Void<void, float, bool>(&Game_SetCutsceneScale));
//
// Threads: main thread only (cutscenes update in the frame's update half).
#include "Tolva/Independent/Core/Tolva_Callback.h"

class Tolva_Cutscene_Event_TimeScale
{
public:
    // Called with the scale and a clear flag: true when no cutscene sets a
    // scale any more (the scale argument then means nothing). Empty by default.
    static inline Tolva_Callback_Wrapper<void, float, bool> s_xProjectSetTimeScaleCallback;
    // The scale in force, where a fade starts from. Empty by default; an
    // empty callback answers 0, so callers test IsNull first.
    static inline Tolva_Callback_Wrapper<float> s_xProjectGetTimeScaleCallback;
};
