#pragma once
// Tolva_UBJSON_Reader: reads items of the binary item format from a data
// buffer's unread bytes (read position to write position). Typed decoders
// take only their own marker; the widening ones (DecodeInteger, DecodeLong)
// also take smaller forms. Every decoder returns false and leaves the read
// position where it was when the marker differs or the value is not whole;
// nothing is read past the written bytes. Arrays and objects nested deeper
// than Tolva_UBJSON::kuMaxDepth are refused.
//
// Reading an array leaves its end marker unread: the next GetNextItem returns
// it as an item of type TYPE_ARRAY_END (objects likewise leave TYPE_OBJECT_END).
// Arrays and objects inside them consume their own end markers.
//
//   Tolva_UBJSON_Reader reader(&buffer);
//   if (reader.Unobfuscate() && reader.DecodeHeader())
//       while (Tolva_UBJSON_Item const* item = reader.GetNextItem())
//           ...
//
// Threads: no shared state; one thread at a time per reader and buffer.

#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Item.h"

#include <cstdint>

class Tolva_Data_Buffer;
class Tolva_Vector_2;
class Tolva_Vector_3;

class Tolva_UBJSON_Reader
{
public:
    // Reads buffer; deletes it at the end when takeOwnership is set,
    // otherwise leaves it to its owner.
    explicit Tolva_UBJSON_Reader(Tolva_Data_Buffer* buffer, bool takeOwnership = false);
    ~Tolva_UBJSON_Reader();
    Tolva_UBJSON_Reader(Tolva_UBJSON_Reader const&) = delete;
    Tolva_UBJSON_Reader& operator=(Tolva_UBJSON_Reader const&) = delete;

    // Eight zero bytes then the magic; advances past both.
    bool DecodeHeader();
    // Undoes the writer's scrambling over every written byte (16 at least;
    // the buffer must be writable).
    bool Unobfuscate();

    // The marker at the read position, TYPE_NONE (255) at the end.
    uint8_t GetNextItemType() const;
    // Decodes the next item into the reader's own item; null on failure.
    Tolva_UBJSON_Item const* GetNextItem();

    bool DecodeItem(bool& value);
    bool DecodeItem(char& value);
    bool DecodeItem(unsigned char& value);
    bool DecodeItem(short& value);
    bool DecodeItem(unsigned short& value);
    bool DecodeItem(int& value);
    bool DecodeItem(unsigned int& value);
    bool DecodeItem(long long& value);
    bool DecodeItem(unsigned long long& value);
    bool DecodeItem(float& value);
    bool DecodeItem(double& value);
    bool DecodeItem(Tolva_Vector_2& value);
    bool DecodeItem(Tolva_Vector_3& value);
    // A string of up to 127 bytes into destination (room for 128), terminated.
    bool DecodeItem(char* destination);
    bool DecodeHash(unsigned int& hash);
    bool DecodeInteger(int& value);
    bool DecodeInteger(unsigned int& value);
    bool DecodeLong(long long& value);
    bool DecodeLong(unsigned long long& value);
    // Any item: scalars, value-less markers, strings, arrays and objects.
    bool DecodeItem(Tolva_UBJSON_Item& item);

private:
    unsigned char const* Cursor() const;
    unsigned int Remaining() const;
    void Advance(unsigned int bytes);
    void Restore(unsigned char const* position);
    bool DecodeFixed(uint8_t marker, unsigned int size, uint64_t& bits);
    // The exact-marker integer decoders, one per width and sign.
    template <class T>
    bool DecodeInteger_Typed(T& value);
    // Any integer form: its marker and the value widened to 64 bits.
    bool PeekInteger(uint8_t& marker, int64_t& value, unsigned int& bytes) const;
    bool DecodeString(char* destination);
    bool DecodeAny(Tolva_UBJSON_Item& item, unsigned int depth);
    bool DecodeArray(Tolva_UBJSON_Item& item, unsigned int depth);
    bool DecodeObject(Tolva_UBJSON_Item& item, unsigned int depth);

    Tolva_Data_Buffer* m_pxBuffer;
    bool m_bBufferLeftToOwner;
    Tolva_UBJSON_Item m_xItem;
};
