#pragma once
// The world report's line of the music: the track playing and its bar, as
// the last music update left them ("Music: track patrol, bar 3", or
// "Music: no track").
//
// Threads: main thread.
namespace ZT_MusicReport
{
void Print();
// Prints the line when the track playing is not the one of its last call
// (the report of frames in which the world stands still).
void PrintWhenChanged();
void Test_Reset();
} // namespace ZT_MusicReport
