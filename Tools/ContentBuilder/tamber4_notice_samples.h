#pragma once
// The sample's tutorials and notices: the tutorial trigger list (type
// "Tutorials") with a direct trigger for the medical-items prompt (79), that
// prompt's "HUD" blueprint and its line; the player feed's and the shot
// scores' "HUD" blueprints (the pick-up line, the thresholds, one callout).

class Tolva_BlueprintType;
class Tolva_Chunk_Stream;

namespace Tamber4_NoticeSamples
{
// Into the HUD type the HUD samples write.
void AddNotificationBlueprints(Tolva_BlueprintType& rxHUDType);
void WriteBlueprints(Tolva_Chunk_Stream& out);
} // namespace Tamber4_NoticeSamples
