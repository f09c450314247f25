// bench_character_frame's rows on the crowd level: the sample level with
// 200 characters in rows on a grid of their own, walking in step (the
// benchmarks' build writes samples/sample_crowd.tlx; see
// tamber4_character_samples.h). A row here less the same row there,
// divided by 192, is the cost of one character.
//   taskset -c 4-5 build/bench/Bench/bench_character_crowd --benchmark_repetitions=3
#include "Bench/bench_CharacterFrame.h"
#include "Tools/ContentBuilder/tamber4_character_samples.h"

int main(int argc, char** argv)
{
    return bench_CharacterFrame::Main(argc, argv, "Samples\\sample_crowd.tlx", Tamber4_CharacterSamples::kuFirstCrowdGuid,
                                     Tamber4_CharacterSamples::kuCrowdCharacters);
}
