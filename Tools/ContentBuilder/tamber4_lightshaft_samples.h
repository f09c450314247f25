#pragma once
// The sample level's light shaft: a light-shaft entity (class 75) whose cone
// falls from above onto the pyramid, textured with the floor's texture, so
// the frame's light-shaft walk has a shaft in view. Written as the server
// half only: its client half comes from its create message.
//
// Threads: the builder's main thread.

class Tolva_Chunk_Stream;

namespace Tamber4_LightShaftSamples
{
constexpr unsigned int kuShaftGuid = 16000u;
constexpr unsigned int kuEntities = 1;

void Write(Tolva_Chunk_Stream& rxOut);
}  // namespace Tamber4_LightShaftSamples
