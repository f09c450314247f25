#pragma once
// The world report's line of the music: the track playing and its bar, as
// the last music update left them ("Music: track patrol, bar 3", or
// "Music: no track").
//
// Threads: main thread.
namespace ZT_MusicReport
{
void Print();
} // namespace ZT_MusicReport
