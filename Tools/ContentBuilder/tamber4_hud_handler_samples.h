#pragma once
// The sample level's HUD tuning: the "HUD" blueprints the player's HUD
// handler reads when it is made (HUD_Generic, with its objective-marker
// display times, and one blueprint per HUD marker type).
class Tolva_Chunk_Stream;

namespace Tamber4_HUDHandlerSamples
{
void WriteBlueprints(Tolva_Chunk_Stream& out);
} // namespace Tamber4_HUDHandlerSamples
