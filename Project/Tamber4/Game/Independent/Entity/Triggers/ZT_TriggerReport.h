#pragma once
// ZT_TriggerReport: the world report's line on the interaction and look-at
// triggers: "Triggers: <n> interaction (<d> done), <n> look-at (<t>
// triggered, <l> lookers)" over the live server halves.
//
// Threads: main thread.
namespace ZT_TriggerReport
{
void Print();
} // namespace ZT_TriggerReport
