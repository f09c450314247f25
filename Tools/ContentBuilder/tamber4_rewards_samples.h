#pragma once
// The rewards loading page's panel (page 0xA7CE1386, in
// GUIMenu\Loading_Frontend.gui): the page runs the rewards panel's
// "Frontend.LoadingScreen.Rewards." initialisation when it opens and its
// update and drawing every frame, shows the experience counter and the
// shown rank, and holds the two card rows: a primary visible area with the
// card groups of templates 0 (also the row's layout group) and 1, and a
// secondary area with the group of template 2 (its layout group), each
// group with its image and text elements.
//
// The panel's tuning (blueprint 0xEC7241F9 of the "menus" type, added to the
// sample menus' chunk in the start-up archive): the count's length and
// pauses and each row's reveal, card animation and movement timings.
//
// Threads: the builder's main thread.
#include <functional>

class Tolva_BlueprintType;
class Tolva_GUIMenu_Menu_Page;

namespace Tamber4_RewardsSamples
{
constexpr float kfCardWidth = 200.0f;
// The visible areas: 960 wide, so four cards a page.
constexpr float kfAreaLeft = 160.0f;
constexpr float kfAreaRight = 1120.0f;
// The count runs three seconds, after half a second; a new rank holds it a
// second and a half.
constexpr float kfCountSeconds = 3.0f;
constexpr float kfInitialDelay = 0.5f;
constexpr float kfRankUpDelay = 1.5f;

void AddToPage(Tolva_GUIMenu_Menu_Page& rxPage);
// The panel's tuning blueprint, into the "menus" type (already made).
void AddTuning(Tolva_BlueprintType& rxMenus);
// Whether the loaded tuning holds the sample's timings (the content check).
bool HasTuning();
// The page as read back (the content check).
void Check(Tolva_GUIMenu_Menu_Page const* pxPage, std::function<void(bool, char const*)> const& Expect);
} // namespace Tamber4_RewardsSamples
