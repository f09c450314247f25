#pragma once
// ZT_MenuReport: the world report's menu line, and "Menu.Ready", the bool
// the sample menu page's display condition tests (a test aid for runs of
// the sample level: true until a console line sets it).
//
//   - Whenever the count changes: "Menus: H of P pages hidden by their
//     display conditions" (the menu step applies the conditions).
//
// Threads: main thread only.
class ZT_MenuReport
{
public:
    static constexpr wchar_t const* kwszSampleReady = L"Menu.Ready";

    // Registers "Menu.Ready" (true) and forgets the last count.
    static void Register();
    static void Remove();
    // Called by the world report's step every frame.
    static void Report();
};
