#pragma once
// Tolva_Base64: Base64 (RFC 4648) with '=' fill. The string utilities, the
// SHA-1 result and anything else that needs the text form share this one codec.
//
// Usage:
//     char text[Tolva_Base64::GetMaxEncodedLength(20)];        // 29: 28 characters and the terminator
//     Tolva_Base64::Encode(digest, 20, text, sizeof text);
//     unsigned char bytes[20];
//     unsigned int n = Tolva_Base64::Decode(text, bytes, sizeof bytes);
//
// Threads: any thread; the functions keep no state between calls.

class Tolva_Base64
{
public:
    // Decode-table entries that are not 6-bit values.
    static constexpr char kSkip = static_cast<char>(0xFE);   // ignored (white space in the standard table)
    static constexpr char kStop = static_cast<char>(0xFF);   // ends decoding

    // Room Encode needs for length bytes, terminator included.
    static constexpr unsigned int GetMaxEncodedLength(unsigned int length) { return (length + 2) / 3 * 4 + 1; }

    // Writes the text and a terminator; returns the characters written
    // (terminator not counted). When size is below GetMaxEncodedLength(length)
    // only the terminator is written (nothing at all for size 0) and 0 is returned.
    // alphabet: 64 characters, or null for the standard one.
    static unsigned int Encode(void const* data, unsigned int length, char* out, unsigned int size, char const* alphabet = nullptr);

    // Maps characters through a 256-entry table (null for the standard one:
    // white space skipped, anything outside the alphabet stops); a stop
    // character or '=' ends the data. Bytes are stored while they fit in
    // size, followed by a zero byte when there is room for it. Returns the
    // number of bytes stored (terminator not counted).
    static unsigned int Decode(char const* text, void* out, unsigned int size, char const* table = nullptr);

    // Fills a 256-entry decode table for a 64-character alphabet, with the
    // same white-space and stop rules as the standard table.
    static void BuildDecodeTable(char const* alphabet, char* table);

    static char const* GetStandardAlphabet();
};
