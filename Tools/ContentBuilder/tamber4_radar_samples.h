#pragma once
// The sample's radar: the "radar" blueprint of the HUD type (normal and
// alert ranges, the inner range's minimum, the blend time), the renderer's
// colours and thresholds on the generic HUD blueprint, the mission's map
// blueprint the radar reads (world corners, texture size, zoom scales), and
// the two in-game pages the radar looks its widgets up on: the common
// overlay (the radar's root, its map picture and visibility element, and
// the world markers' widgets of Tamber4_OverlayPageSamples) and
// the radar page (one image per icon the renderer draws, on an icon atlas,
// and the level's radar and map pictures). Both are layers of the sample
// HUD page, which initialises the radar when it opens.
#include <functional>

class Tolva_BlueprintType;
class Tolva_Chunk_Stream;
class Tolva_GUIMenu_Menu_Page;

namespace Tamber4_RadarSamples
{
// The sample level's base name, whose radar and map pictures the level
// names (\menus\LevelMaps\<base>_Radar and \menus\LevelMaps\<base>).
char const* const kszMission = "sample_level";
// The radar's root on the 1024 x 768 overlay, in its bottom-left corner.
constexpr float kfRootLeft = 24.0f, kfRootTop = 552.0f, kfRootSize = 160.0f;

// Into the HUD type the HUD samples write (before its linkage).
void AddBlueprints(Tolva_BlueprintType& rxType);
// The HUD page: the radar is initialised on opening, and the two radar
// pages are its layers.
void AddToHUDPage(Tolva_GUIMenu_Menu_Page& rxHUDPage);
// The overlay page and the radar page.
void WritePages(Tolva_Chunk_Stream& out);
// The loaded pages hold the widgets the radar and its renderer look up.
void Check(std::function<void(bool, char const*)> const& Expect);
} // namespace Tamber4_RadarSamples
