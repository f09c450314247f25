#pragma once
// The sample's tagging blueprints (type "tagging"): "base", read by the
// tagging system and its tags, and the adversarial one.

class Tolva_Chunk_Stream;

namespace Tamber4_TaggingSamples
{
void WriteBlueprints(Tolva_Chunk_Stream& out);
} // namespace Tamber4_TaggingSamples
