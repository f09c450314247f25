#pragma once
// The sample HUD page ("HUDSample"): the page the in-game front end opens
// when the HUD overlay is requested. Every frame it runs the radar,
// awareness, marker and damage-indication commands; its texts show the
// ammunition, clip and heart-rate readouts through the HUD's console
// commands, and it reads the HUD's variables in its display conditions.
// Opening it initialises the radar; the radar's two pages and the awareness
// page are its layers.

#include <functional>

class Tolva_Chunk_Stream;
class Tolva_GUIMenu_Menu_Page;

namespace Tamber4_HUDPageSamples
{
constexpr char const* kszPage = "HUDSample";
void Write(Tolva_Chunk_Stream& out);
// The page as read back (the content check).
void Check(Tolva_GUIMenu_Menu_Page const* page, std::function<void(bool, char const*)> const& Expect);
} // namespace Tamber4_HUDPageSamples
