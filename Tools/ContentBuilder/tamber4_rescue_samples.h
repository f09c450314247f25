#pragma once
// The sample level's move-tests tuning for the rescue, written into
// samples/sample_level.tlx:
//
//   "BLUE"  type kuMoveTestsType: the tuning blueprint A (kuBlueprintA)
//           holding every value it is read for at the handler's own
//           starting value, so the run moves, vaults, takes cover and
//           strikes in melee as it did without the blueprint, and naming the two incapacitated
//           pick-up blueprints; those two (kszPickupLeft, kszPickupRight)
//           give the place a rescuer stands to lift a downed soldier: beside
//           his chest, kfPickupSide metres to his left or right, turned to
//           face him
//
// Threads: the builder's main thread.
class Tolva_Chunk_Stream;

namespace Tamber4_RescueSamples
{
constexpr unsigned int kuMoveTestsType = 0x43563E73u;
constexpr unsigned int kuBlueprintA = 0x090A20D2u;
constexpr char const* kszPickupLeft = "incapacitated_pickup_left";
constexpr char const* kszPickupRight = "incapacitated_pickup_right";
constexpr float kfPickupSide = 0.7f;

void Write(Tolva_Chunk_Stream& out);
// Reads the blueprints back from Samples\sample_level.tlx: blueprint A
// gives every value (the melee search's too) at the handler's starting value and names the sides,
// each side its offset and turn; prints a console line and answers the
// number of failures (0 or 1).
int Check();
} // namespace Tamber4_RescueSamples
