#pragma once
// The sample's gauge and indicator blueprints (type "HUD"): the damage
// indication's tuning "DamageIndicator" and the indicators' fallback
// "ActionIndicator" with its icon. Added to the HUD type while the HUD
// samples write it.

class Tolva_BlueprintType;

namespace Tamber4_GaugeSamples
{
constexpr char const* kszDamageIndicator = "DamageIndicator";
constexpr char const* kszActionIndicator = "ActionIndicator";
// The fallback indicator's icon (a tile hash).
constexpr char const* kszActionIcon = "hud_action_icon";
void AddBlueprints(Tolva_BlueprintType& rxType);
} // namespace Tamber4_GaugeSamples
