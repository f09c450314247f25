#include "Tolva/Independent/ChunkSystem/Tolva_Decoder_Raw.h"

// The platform file operations arrive with the file layer; until then no
// handle can be read raw.
bool Tolva_Decoder_Raw::Read(int, void*, unsigned int) { return false; }
bool Tolva_Decoder_Raw::ReadFast(int, void*, unsigned int) { return false; }
bool Tolva_Decoder_Raw::Seek(int, unsigned int) { return false; }
bool Tolva_Decoder_Raw::Skip(int, unsigned int) { return false; }
