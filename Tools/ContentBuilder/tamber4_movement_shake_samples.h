#pragma once
// The sample's movement shake: the blueprint (key
// ZT_Camera_Handler::kuMovementShake) that the player's camera handler
// starts on the followed actor while it sprints and stops when the sprint
// ends. A looping 1 s cycle of a small rotation at 8 Hz with a light first
// motor, in game time, seen from 10 m.
//
// The shake type's blueprints and curves go out in one chunk pair (a second
// chunk of the type would replace the first), so the writer of that type
// adds this blueprint and its curves to the type before writing it.
class Tolva_BlueprintType;

namespace Tamber4_MovementShakeSamples
{
constexpr float kfCycle = 1.0f;
constexpr float kfReach = 10.0f;

void AddTo(Tolva_BlueprintType& rxShakeType);
} // namespace Tamber4_MovementShakeSamples
