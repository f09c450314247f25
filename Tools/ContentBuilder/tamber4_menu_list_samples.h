#pragma once
// The sample menu's list box: one row per reward, each row's text filled by
// "Rewards.GetName" with the row's data index, on the page "SampleMenu".
//
// Threads: the builder's main thread.
#include <functional>

class Tolva_GUIMenu_Menu_Page;

namespace Tamber4_MenuListSamples
{
// Adds the list box "SampleMenuRewards" to the page (it owns it).
void AddToPage(Tolva_GUIMenu_Menu_Page& page);
// Hands each expectation about the loaded page to Expect (true: it holds).
void Check(Tolva_GUIMenu_Menu_Page const* page, std::function<void(bool, char const*)> const& Expect);
} // namespace Tamber4_MenuListSamples
