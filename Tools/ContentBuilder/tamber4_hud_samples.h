#pragma once
// The sample's HUD notification blueprints (type "HUD"): the generic one,
// the warning that shows even with warnings switched off, and the central
// message the game raises from a text identifier, and the vault prompt.

class Tolva_Chunk_Stream;

namespace Tamber4_HUDSamples
{
constexpr char const* kszGeneric = "HUD_Generic";
void WriteBlueprints(Tolva_Chunk_Stream& out);
} // namespace Tamber4_HUDSamples
