#pragma once
// Tolva_MaterialResponse_TextureLineManager: texture lines of the material
// responses (rows of the platform's material-response texture). This
// platform keeps no line table yet: legacy line data is passed over, and the
// platform fills single lines on request.
//
// Threads: the loading path only.
class Tolva_Chunk_Stream;

class Tolva_MaterialResponse_TextureLineManager
{
public:
    static constexpr unsigned int kuLegacyLineBytes = 4096;

    static void Initialise() {}
    static void Shutdown() {}
    // Reads uCount legacy lines of 4,096 bytes; without a line table they are
    // passed over. False (with a console line) when the stream is shorter.
    static bool Legacy_ReadFromChunkStream(unsigned int uCount, Tolva_Chunk_Stream& rxStream);
    // The platform writes line uLine from the stream's data of kind uKind.
    static bool Platform_FillTextureLine(unsigned int uLine, unsigned int uKind, Tolva_Chunk_Stream& rxStream);
};
