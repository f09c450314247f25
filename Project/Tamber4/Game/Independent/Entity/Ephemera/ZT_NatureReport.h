#pragma once
// The world report's line for the birds' nests and the ephemera, printed
// when what it counts changes: the nests, how many a flock occupies, and
// the live ephemera.
//
// Threads: main thread.
namespace ZT_NatureReport
{
void Print();
} // namespace ZT_NatureReport
