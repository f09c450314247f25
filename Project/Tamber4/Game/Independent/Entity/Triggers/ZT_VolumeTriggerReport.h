#pragma once
// The world report's line of the game's volume triggers: how many there are
// of each kind, how many game triggers are triggered now, how many airlocks
// have fired and how many players the timelapses count.
//
// Threads: main thread.
namespace ZT_VolumeTriggerReport
{
void Print();
} // namespace ZT_VolumeTriggerReport
