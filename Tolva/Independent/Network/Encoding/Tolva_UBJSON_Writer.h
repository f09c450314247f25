#pragma once
// Tolva_UBJSON_Writer: writes items of the binary item format into a data
// buffer, always in the smallest integer form that holds the value. Every
// call returns false and writes nothing when the buffer is read-only or has
// too little room. Callers write array and object open and end markers as
// single bytes themselves (TYPE_ARRAY ... TYPE_ARRAY_END).
//
//   Tolva_UBJSON_Writer writer(&buffer);
//   writer.EncodeHeader();
//   writer.EncodeObjectEntry(Tolva_Hash("pos"), position);
//   writer.Obfuscate(key);   // last: scrambles every written byte
//
// Threads: no shared state; one thread at a time per writer and buffer.

#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON.h"

#include <cstdint>

class Tolva_Data_Buffer;
class Tolva_Vector_2;
class Tolva_Vector_3;

class Tolva_UBJSON_Writer
{
public:
    explicit Tolva_UBJSON_Writer(Tolva_Data_Buffer* buffer) : m_pxBuffer(buffer) {}

    // Eight zero bytes, then the magic.
    bool EncodeHeader();

    bool EncodeItem(bool value);
    bool EncodeItem(char value);
    bool EncodeItem(unsigned char value);
    bool EncodeItem(short value);
    bool EncodeItem(unsigned short value);
    bool EncodeItem(int value);
    bool EncodeItem(unsigned int value);
    bool EncodeItem(long long value);
    bool EncodeItem(unsigned long long value);
    bool EncodeItem(float value);
    bool EncodeItem(double value);
    bool EncodeItem(Tolva_Vector_2 const& value);
    bool EncodeItem(Tolva_Vector_3 const& value);
    // Up to 254 bytes; null is refused.
    bool EncodeItem(char const* text);
    // Raw 32-bit characters, fewer than 253 bytes (63 characters at most).
    bool EncodeItem(wchar_t const* text);
    bool EncodeHash(unsigned int hash);

    // A hash key followed by its value, both or neither.
    template <typename T>
    bool EncodeObjectEntry(unsigned int key, T const& value)
    {
        char* const pMark = Mark();
        if (EncodeHash(key) && EncodeItem(value))
            return true;
        Rewind(pMark);
        return false;
    }

    // Scrambles every byte written so far with the caller's 64-bit key: each
    // little-endian word w becomes w ^ k, and k for the next word is the
    // scrambled word shifted left by one; a last partial word uses the low
    // bytes of k. A buffer starting with the header then starts with the key.
    bool Obfuscate(uint64_t key);

    // One marker byte (array and object open and end markers).
    bool EncodeMarker(uint8_t marker);

    Tolva_Data_Buffer* GetBuffer() const { return m_pxBuffer; }
    // Writes go to another buffer from now on (null: every write fails).
    void SetBuffer(Tolva_Data_Buffer* buffer) { m_pxBuffer = buffer; }

private:
    bool Put(uint8_t marker, void const* value, unsigned int size);
    char* Mark() const;
    void Rewind(char* position);

    Tolva_Data_Buffer* m_pxBuffer;
};
