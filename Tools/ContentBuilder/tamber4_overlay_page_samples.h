#pragma once
// The sample level's in-game overlay pages that the HUD draws into, by the
// in-game front end's page and stored-widget hashes:
//
//   on the common overlay (in-game page 9, which the radar samples write):
//   the marker bounds 42 every world marker is clamped into, the objective
//   tracker's marker groups 43 to 47 (each with its "icon", "distance" and
//   "description" children) and the overwatch markers' groups 281 to 285
//   and 287;
//   the scope page (in-game page 3): its reticle, the scope commands on
//   opening, every frame and on closing, and the scope aid's marker 24 and
//   corners 26 to 29;
//   the binoculars page (in-game page 7): the binoculars commands on
//   opening, every frame and on closing, the tag count and magnification
//   readouts and the crosshair 0x71F5CA4E, which the page does not draw;
//   the awareness page (in-game page 22), a layer of the HUD page: the
//   indicator groups 94 to 100 and 102, the shared group 101 and the
//   distance text 103 inside it.
//
// The widgets the game draws itself sit in a holder that the page does not
// draw, so each shows only where its system places it.
//
// Threads: the builder's main thread.
#include <functional>

class Tolva_Chunk_Stream;
class Tolva_GUIMenu_Menu_Page;

namespace Tamber4_OverlayPageSamples
{
// The awareness page as a layer of the HUD page.
void AddToHUDPage(Tolva_GUIMenu_Menu_Page& rxHUDPage);
// The markers' widgets on the common overlay.
void DressMarkerPage(Tolva_GUIMenu_Menu_Page& rxPage);
// The scope page, the binoculars page and the awareness page.
void WritePages(Tolva_Chunk_Stream& out);
// The pages as read back (the content check).
void Check(std::function<void(bool, char const*)> const& Expect);
} // namespace Tamber4_OverlayPageSamples
