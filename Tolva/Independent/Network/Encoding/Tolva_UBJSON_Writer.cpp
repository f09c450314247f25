#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Writer.h"

#include "Tolva/Independent/Collections/Tolva_Data_Buffer.h"
#include "Tolva/Independent/Core/Tolva_ByteOrder.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON.h"

#include <cstring>
#include <cwchar>


bool Tolva_UBJSON_Writer::Put(uint8_t marker, void const* value, unsigned int size)
{
    if (!m_pxBuffer || m_pxBuffer->IsReadOnly() || m_pxBuffer->GetRoomLeft() < size + 1)
        return false;
    unsigned char* const pDestination = reinterpret_cast<unsigned char*>(m_pxBuffer->GetWritePointer());
    pDestination[0] = marker;
    if (size)
        std::memcpy(pDestination + 1, value, size);
    return m_pxBuffer->SetWritePointer(reinterpret_cast<char*>(pDestination + 1 + size));
}

char* Tolva_UBJSON_Writer::Mark() const
{
    return m_pxBuffer ? m_pxBuffer->GetWritePointer() : nullptr;
}

void Tolva_UBJSON_Writer::Rewind(char* position)
{
    if (m_pxBuffer)
        m_pxBuffer->SetWritePointer(position);
}

bool Tolva_UBJSON_Writer::EncodeHeader()
{
    unsigned char aHeader[Tolva_UBJSON::kuHeaderSize] = {};
    Tolva_ByteOrder::StoreLittleEndian(aHeader + 8, Tolva_UBJSON::kuMagic, 8);
    if (!m_pxBuffer || m_pxBuffer->IsReadOnly())
        return false;
    return m_pxBuffer->Write(aHeader, sizeof aHeader);
}

bool Tolva_UBJSON_Writer::EncodeMarker(uint8_t marker)
{
    return Put(marker, nullptr, 0);
}

bool Tolva_UBJSON_Writer::EncodeItem(bool value)
{
    return Put(value ? Tolva_UBJSON::TYPE_TRUE : Tolva_UBJSON::TYPE_FALSE, nullptr, 0);
}

bool Tolva_UBJSON_Writer::EncodeItem(char value)
{
    return Put(Tolva_UBJSON::TYPE_INT8, &value, 1);
}

bool Tolva_UBJSON_Writer::EncodeItem(unsigned char value)
{
    return Put(Tolva_UBJSON::TYPE_UINT8, &value, 1);
}

bool Tolva_UBJSON_Writer::EncodeItem(short value)
{
    if (value >= 0 && value <= 255)
        return EncodeItem(static_cast<unsigned char>(value));
    if (value >= -128 && value < 0)
        return EncodeItem(static_cast<char>(value));
    unsigned char aBytes[2];
    Tolva_ByteOrder::StoreLittleEndian(aBytes, static_cast<uint16_t>(value), 2);
    return Put(Tolva_UBJSON::TYPE_INT16, aBytes, 2);
}

bool Tolva_UBJSON_Writer::EncodeItem(unsigned short value)
{
    if (value <= 255)
        return EncodeItem(static_cast<unsigned char>(value));
    unsigned char aBytes[2];
    Tolva_ByteOrder::StoreLittleEndian(aBytes, value, 2);
    return Put(Tolva_UBJSON::TYPE_UINT16, aBytes, 2);
}

bool Tolva_UBJSON_Writer::EncodeItem(int value)
{
    if (value >= 0 && value <= 65535)
        return EncodeItem(static_cast<unsigned short>(value));
    if (value >= -32768 && value < 0)
        return EncodeItem(static_cast<short>(value));
    unsigned char aBytes[4];
    Tolva_ByteOrder::StoreLittleEndian(aBytes, static_cast<uint32_t>(value), 4);
    return Put(Tolva_UBJSON::TYPE_INT32, aBytes, 4);
}

bool Tolva_UBJSON_Writer::EncodeItem(unsigned int value)
{
    if (value <= 65535)
        return EncodeItem(static_cast<unsigned short>(value));
    unsigned char aBytes[4];
    Tolva_ByteOrder::StoreLittleEndian(aBytes, value, 4);
    return Put(Tolva_UBJSON::TYPE_UINT32, aBytes, 4);
}

bool Tolva_UBJSON_Writer::EncodeItem(long long value)
{
    if (value >= 0 && value <= 4294967295LL)
        return EncodeItem(static_cast<unsigned int>(value));
    if (value >= -2147483648LL && value < 0)
        return EncodeItem(static_cast<int>(value));
    unsigned char aBytes[8];
    Tolva_ByteOrder::StoreLittleEndian(aBytes, static_cast<uint64_t>(value), 8);
    return Put(Tolva_UBJSON::TYPE_INT64, aBytes, 8);
}

bool Tolva_UBJSON_Writer::EncodeItem(unsigned long long value)
{
    unsigned char aBytes[8];
    Tolva_ByteOrder::StoreLittleEndian(aBytes, value, 8);
    return Put(Tolva_UBJSON::TYPE_UINT64, aBytes, 8);
}

bool Tolva_UBJSON_Writer::EncodeItem(float value)
{
    uint32_t uBits;
    std::memcpy(&uBits, &value, 4);
    unsigned char aBytes[4];
    Tolva_ByteOrder::StoreLittleEndian(aBytes, uBits, 4);
    return Put(Tolva_UBJSON::TYPE_FLOAT, aBytes, 4);
}

bool Tolva_UBJSON_Writer::EncodeItem(double value)
{
    uint64_t uBits;
    std::memcpy(&uBits, &value, 8);
    unsigned char aBytes[8];
    Tolva_ByteOrder::StoreLittleEndian(aBytes, uBits, 8);
    return Put(Tolva_UBJSON::TYPE_DOUBLE, aBytes, 8);
}

bool Tolva_UBJSON_Writer::EncodeItem(Tolva_Vector_2 const& value)
{
    float const afValues[2] = {value.x, value.y};
    unsigned char aBytes[8];
    for (unsigned int i = 0; i < 2; ++i)
    {
        uint32_t uBits;
        std::memcpy(&uBits, &afValues[i], 4);
        Tolva_ByteOrder::StoreLittleEndian(aBytes + 4 * i, uBits, 4);
    }
    return Put(Tolva_UBJSON::TYPE_VECTOR2, aBytes, 8);
}

bool Tolva_UBJSON_Writer::EncodeItem(Tolva_Vector_3 const& value)
{
    float const afValues[3] = {value.x, value.y, value.z};
    unsigned char aBytes[12];
    for (unsigned int i = 0; i < 3; ++i)
    {
        uint32_t uBits;
        std::memcpy(&uBits, &afValues[i], 4);
        Tolva_ByteOrder::StoreLittleEndian(aBytes + 4 * i, uBits, 4);
    }
    return Put(Tolva_UBJSON::TYPE_VECTOR3, aBytes, 12);
}

bool Tolva_UBJSON_Writer::EncodeItem(char const* text)
{
    if (!text)
        return false;
    size_t const uLength = strnlen(text, Tolva_UBJSON::kuMaxEncodedString + 1);
    if (uLength > Tolva_UBJSON::kuMaxEncodedString)
        return false;
    if (!m_pxBuffer || m_pxBuffer->IsReadOnly() || m_pxBuffer->GetRoomLeft() < uLength + 3)
        return false;
    unsigned char const aHead[3] = {Tolva_UBJSON::TYPE_STRING, Tolva_UBJSON::TYPE_UINT8,
                                    static_cast<unsigned char>(uLength)};
    m_pxBuffer->Write(aHead, 3);
    return uLength == 0 || m_pxBuffer->Write(text, static_cast<unsigned int>(uLength));
}

bool Tolva_UBJSON_Writer::EncodeItem(wchar_t const* text)
{
    if (!text)
        return false;
    size_t const uCharacters = wcsnlen(text, Tolva_UBJSON::kuMaxWideBytes / sizeof(wchar_t) + 1);
    size_t const uBytes = uCharacters * 4;
    if (uBytes >= Tolva_UBJSON::kuMaxWideBytes)
        return false;
    if (!m_pxBuffer || m_pxBuffer->IsReadOnly() || m_pxBuffer->GetRoomLeft() < uBytes + 3)
        return false;
    unsigned char const aHead[3] = {Tolva_UBJSON::TYPE_STRING, Tolva_UBJSON::TYPE_UINT8,
                                    static_cast<unsigned char>(uBytes)};
    m_pxBuffer->Write(aHead, 3);
    for (size_t i = 0; i < uCharacters; ++i)
    {
        unsigned char aCharacter[4];
        Tolva_ByteOrder::StoreLittleEndian(aCharacter, static_cast<uint32_t>(text[i]), 4);
        m_pxBuffer->Write(aCharacter, 4);
    }
    return true;
}

bool Tolva_UBJSON_Writer::EncodeHash(unsigned int hash)
{
    unsigned char aBytes[4];
    Tolva_ByteOrder::StoreLittleEndian(aBytes, hash, 4);
    return Put(Tolva_UBJSON::TYPE_HASH, aBytes, 4);
}

bool Tolva_UBJSON_Writer::Obfuscate(uint64_t key)
{
    if (!m_pxBuffer || m_pxBuffer->IsReadOnly())
        return false;
    unsigned char* const pStart = reinterpret_cast<unsigned char*>(m_pxBuffer->GetStart());
    unsigned int const uSize = m_pxBuffer->GetNumBytesWritten();
    uint64_t uKey = key;
    unsigned int uOffset = 0;
    for (; uOffset + 8 <= uSize; uOffset += 8)
    {
        uint64_t const uScrambled = Tolva_ByteOrder::LoadLittleEndian(pStart + uOffset, 8) ^ uKey;
        Tolva_ByteOrder::StoreLittleEndian(pStart + uOffset, uScrambled, 8);
        uKey = uScrambled << 1;
    }
    unsigned int const uRest = uSize - uOffset;
    if (uRest)
        Tolva_ByteOrder::StoreLittleEndian(pStart + uOffset, Tolva_ByteOrder::LoadLittleEndian(pStart + uOffset, uRest) ^ uKey, uRest);
    return true;
}
