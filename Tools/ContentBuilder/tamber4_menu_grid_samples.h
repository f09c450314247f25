#pragma once
// The sample menu's drop-down and grid, on the page "SampleMenu": a field
// showing the reward its list holds ("Rewards.GetName" with the held index)
// over a five-row list of rewards, and below it a grid of three columns
// whose five cells each show a reward by the cell's index.
//
// Threads: the builder's main thread.
#include <functional>

class Tolva_GUIMenu_Menu_Page;

namespace Tamber4_MenuGridSamples
{
// Adds "SampleMenuRewardChoice" and "SampleMenuRewardGrid" to the page (it
// owns them).
void AddToPage(Tolva_GUIMenu_Menu_Page& page);
// Hands each expectation about the loaded page to Expect (true: it holds).
void Check(Tolva_GUIMenu_Menu_Page const* page, std::function<void(bool, char const*)> const& Expect);
} // namespace Tamber4_MenuGridSamples
