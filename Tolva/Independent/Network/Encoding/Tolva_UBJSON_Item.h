#pragma once
// Tolva_UBJSON_Item: one decoded item of the binary item format: a scalar, a
// string (up to 127 bytes), an array (a list of items) or an object (items by
// 32-bit hash key, or by string key, kept sorted by key; a key appears once).
// Copying an item copies its string, array or object; SetType frees the old
// payload before the new type takes effect.
//
//   Tolva_UBJSON_Reader reader(&buffer);
//   Tolva_UBJSON_Item const* item = reader.GetNextItem();
//   if (item && item->GetType() == Tolva_UBJSON::TYPE_HASHED_OBJECT)
//       if (Tolva_UBJSON_Item const* score = item->FindMember(Tolva_Hash("score")))
//           use(score->GetInt64());
//
// Threads: no shared state; one thread at a time per item.

#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON.h"

#include <cstdint>

class Tolva_UBJSON_Item
{
public:
    static constexpr unsigned int kuStringCapacity = Tolva_UBJSON::kuMaxDecodedString + 1;

    Tolva_UBJSON_Item() = default;
    Tolva_UBJSON_Item(Tolva_UBJSON_Item const& other);
    Tolva_UBJSON_Item& operator=(Tolva_UBJSON_Item const& other);
    ~Tolva_UBJSON_Item();

    // Frees the payload and takes the type; strings, arrays and objects start
    // empty, scalars at 0. False (and TYPE_EMPTY) when the payload cannot be made.
    bool SetType(uint8_t type);
    // A string item holding text (cut to 127 bytes); null gives "".
    bool SetValue(char const* text);
    // A scalar of the given type from its little-endian stored bits.
    void SetScalar(uint8_t type, uint64_t bits);

    uint8_t GetType() const { return m_uType; }
    bool IsEmpty() const { return m_uType == Tolva_UBJSON::TYPE_EMPTY; }

    // Scalars: the value converted from the item's type (0 for other types).
    // A float or double goes to an integer toward zero, NaN as 0 and values
    // the integer cannot hold as its nearest end (GetUInt64: negative as 0);
    // integers keep their 64 bits.
    bool GetBool() const { return m_uType == Tolva_UBJSON::TYPE_TRUE; }
    int64_t GetInt64() const;
    uint64_t GetUInt64() const;
    double GetDouble() const;
    // The raw stored bits (little-endian value widened to 64 bits).
    uint64_t GetBits() const { return m_uValue; }

    // Strings: the terminated text, or null for other types.
    char const* GetString() const;

    // Arrays: count and item i (null past the end).
    unsigned int GetArraySize() const;
    Tolva_UBJSON_Item const* GetArrayItem(unsigned int index) const;
    // Appends a copy of item; false for a non-array or when out of memory.
    bool AppendToArray(Tolva_UBJSON_Item const& item);

    // Objects keyed by hash (TYPE_HASHED_OBJECT): false when the key is
    // already present (the object is unchanged).
    bool InsertMember(uint32_t key, Tolva_UBJSON_Item const& item);
    Tolva_UBJSON_Item const* FindMember(uint32_t key) const;
    unsigned int GetMemberCount() const;
    // Member i in key order (key out), null past the end.
    Tolva_UBJSON_Item const* GetMember(unsigned int index, uint32_t& key) const;

private:
    struct ArrayNode;
    struct Array;
    struct HashedObject;
    struct StringObject;

    void FreePayload();
    bool CopyPayload(Tolva_UBJSON_Item const& other);

    uint64_t m_uValue = 0;       // scalars, little-endian bits
    union
    {
        void* m_pData = nullptr;
        char* m_pszString;
        Array* m_pxArray;
        HashedObject* m_pxHashedObject;
        StringObject* m_pxStringObject;
    };
    uint8_t m_uType = Tolva_UBJSON::TYPE_EMPTY;
};
