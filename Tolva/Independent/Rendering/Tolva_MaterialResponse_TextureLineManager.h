#pragma once
// Tolva_MaterialResponse_TextureLineManager: texture lines of the material
// responses, the rows of the platform's material-parameter texture. Lines are
// filed by the hash of their name under resource banks (destroying a bank
// frees the rows no other bank holds); materials naming the same line share
// its row. Every line takes exactly 4,096 bytes of its stream, whatever the
// platform's fill reads of them.
//
// Threads: the loading path only; rows are read by the renderer between loads.
class Tolva_Chunk_Stream;

class Tolva_MaterialResponse_TextureLineManager
{
public:
    static constexpr unsigned int kuLineBytes = 4096;
    static constexpr unsigned int kuLegacyLineBytes = 4096;
    // A stored line: its hash word, then its bytes.
    static constexpr unsigned int kuStoredLineBytes = kuLineBytes + 4;

    // Reads the platform's texture height; 0 rows: no line table, line data
    // is passed over.
    static void Initialise();
    static void Shutdown();
    // Deletes every line; all rows are free again (the next line takes row 0).
    static void Reset();

    // The row of the line of that hash; -1 when unknown, when it got no row,
    // or without platform lines.
    static int GetTextureLineIndexFromHash(unsigned int uHash);
    // Reads uCount stored lines (hash word and 4,096 bytes each). False (with
    // a console line) when the stream is shorter; lines read so far stay.
    static bool ReadFromChunkStream(unsigned int uCount, unsigned int uVersion, Tolva_Chunk_Stream& rxStream);
    // One line's 4,096 bytes: a known hash gains the current bank and its
    // bytes are passed over; a new one takes the next free row (-1 when none)
    // and the platform fills the row from them. The stream then stands at the
    // line's end. Answers the row (-1: none); false in rbOk when the stream
    // ended inside the line.
    static int AddLine(unsigned int uHash, unsigned int uVersion, Tolva_Chunk_Stream& rxStream, bool& rbOk);
    static bool SkipInChunkStream(unsigned int uCount, unsigned int uVersion, Tolva_Chunk_Stream& rxStream);

    // Reads uCount legacy lines of 4,096 bytes, each filed under the hash of
    // its bytes. False (with a console line) when the stream is shorter.
    static bool Legacy_ReadFromChunkStream(unsigned int uCount, Tolva_Chunk_Stream& rxStream);

    static bool HasTextureLines();
    // Rows not taken by a line.
    static unsigned int GetFreeRowCount();

    // The platform writes line uLine from the stream's data of kind uKind.
    static bool Platform_FillTextureLine(unsigned int uLine, unsigned int uKind, Tolva_Chunk_Stream& rxStream);
};
