#pragma once
// Shader-variation keys of a material pair, as the geometry renderers bind
// them: the first material's shader bits, the second's low 26 bits moved up
// one, two option bits, and the bits the pipelines choose themselves cleared.
//
// Threads: values only.
#include <cstdint>

struct Tolva_MaterialResponse;

// bOptionA sets bit 28; bOptionB sets bit 34 unless the first material is a
// decal material (flags bit 0). Bits 11-13, 32, 37 and 38 are cleared.
uint64_t CombineShaderHashes(Tolva_MaterialResponse const* pxFirst, Tolva_MaterialResponse const* pxSecond,
                             bool bOptionA, bool bOptionB);
