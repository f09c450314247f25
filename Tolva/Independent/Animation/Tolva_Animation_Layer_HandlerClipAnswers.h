#pragma once
// The sequence manager's clip questions answered by the layer handler that
// owns it: whether its clip has finished (and the time left), whether it
// looped this frame, and its current controller's timing. Installed once at
// start-up over the manager's defaults (which answer as a handler with no
// clip playing, so a sequence's clip state would end on the frame it
// starts); the other questions keep what is installed.
//
// Threads: Install on the main thread before the first layer update.
namespace Tolva_Animation_Layer_HandlerClipAnswers
{
void Install();
} // namespace Tolva_Animation_Layer_HandlerClipAnswers
