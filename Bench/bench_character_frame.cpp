// One frame of the sample level with its eight characters, whole and in
// the stages their cost lies in: brains, paths, animation, skinning (see
// bench_CharacterFrame.h for what each row times and why the camera looks
// over the whole grid). No baseline: bench_character_crowd is the same
// frame with 200 characters, and the difference of the two runs' rows,
// divided by 192, is the cost of one more character.
//   taskset -c 4-5 build/bench/Bench/bench_character_frame --benchmark_repetitions=3
#include "Bench/bench_CharacterFrame.h"
#include "Tools/ContentBuilder/tamber4_character_samples.h"

int main(int argc, char** argv)
{
    return bench_CharacterFrame::Main(argc, argv, "Samples\\sample_level.tlx", Tamber4_CharacterSamples::kuFirstCharacterGuid,
                                     Tamber4_CharacterSamples::kuCharacters);
}
