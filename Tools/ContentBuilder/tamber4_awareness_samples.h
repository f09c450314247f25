#pragma once
// The sample's awareness content: the "AwarenessIndicator" tuning blueprint
// and the alert notification blueprints (type "HUD", added to the HUD
// samples' type), and the ghost images' skin effect blueprint (type
// "SkinEffect").

class Tolva_BlueprintType;
class Tolva_Chunk_Stream;

namespace Tamber4_AwarenessSamples
{
void AddHUDBlueprints(Tolva_BlueprintType& rxHUD);
void WriteSkinEffect(Tolva_Chunk_Stream& out);
} // namespace Tamber4_AwarenessSamples
