#pragma once
// The sample menu's text list: eight lines of reward names, six shown at a
// time, filled every frame by "Rewards.GetName" with each line's index, on
// the page "SampleMenu" to the right of the reward list box.
//
// Threads: the builder's main thread.
#include <functional>

class Tolva_GUIMenu_Menu_Page;

namespace Tamber4_MenuTextListSamples
{
constexpr unsigned int kuSampleTextListID = 9975;

// Adds the text list "SampleMenuRewardNames" to the page (it owns it).
void AddToPage(Tolva_GUIMenu_Menu_Page& page);
// Hands each expectation about the loaded page to Expect (true: it holds).
void Check(Tolva_GUIMenu_Menu_Page const* page, std::function<void(bool, char const*)> const& Expect);
} // namespace Tamber4_MenuTextListSamples
