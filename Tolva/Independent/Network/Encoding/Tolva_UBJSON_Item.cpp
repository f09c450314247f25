#include "Tolva/Independent/Network/Encoding/Tolva_UBJSON_Item.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

struct Tolva_UBJSON_Item::ArrayNode
{
    Tolva_UBJSON_Item xItem;
    ArrayNode* pxNext = nullptr;
};

// Arrays are linked lists: appending never moves the items already read.
struct Tolva_UBJSON_Item::Array
{
    ArrayNode* pxHead = nullptr;
    ArrayNode* pxTail = nullptr;
    unsigned int uCount = 0;

    ~Array()
    {
        while (pxHead)
        {
            ArrayNode* const pxNext = pxHead->pxNext;
            delete pxHead;
            pxHead = pxNext;
        }
    }
};

struct Tolva_UBJSON_Item::HashedObject
{
    static constexpr unsigned int kuReserved = 128;
    std::vector<std::pair<uint32_t, Tolva_UBJSON_Item>> axMembers;   // sorted by key
    HashedObject() { axMembers.reserve(kuReserved); }
};

struct Tolva_UBJSON_Item::StringObject
{
    static constexpr unsigned int kuReserved = 128;
    std::vector<std::pair<std::string, Tolva_UBJSON_Item>> axMembers;   // sorted by key
    StringObject() { axMembers.reserve(kuReserved); }
};

Tolva_UBJSON_Item::Tolva_UBJSON_Item(Tolva_UBJSON_Item const& other)
{
    *this = other;
}

Tolva_UBJSON_Item& Tolva_UBJSON_Item::operator=(Tolva_UBJSON_Item const& other)
{
    if (this == &other)
        return *this;
    FreePayload();
    m_uValue = other.m_uValue;
    m_uType = other.m_uType;
    if (!CopyPayload(other))
    {
        m_uType = Tolva_UBJSON::TYPE_EMPTY;
        m_uValue = 0;
    }
    return *this;
}

Tolva_UBJSON_Item::~Tolva_UBJSON_Item()
{
    FreePayload();
}

void Tolva_UBJSON_Item::FreePayload()
{
    switch (m_uType)
    {
    case Tolva_UBJSON::TYPE_STRING: delete[] m_pszString; break;
    case Tolva_UBJSON::TYPE_ARRAY: delete m_pxArray; break;
    case Tolva_UBJSON::TYPE_HASHED_OBJECT: delete m_pxHashedObject; break;
    case Tolva_UBJSON::TYPE_OBJECT: delete m_pxStringObject; break;
    default: break;
    }
    m_pData = nullptr;
    m_uType = Tolva_UBJSON::TYPE_EMPTY;
    m_uValue = 0;
}

// Called with m_uType already the other's type and no payload held.
bool Tolva_UBJSON_Item::CopyPayload(Tolva_UBJSON_Item const& other)
{
    switch (other.m_uType)
    {
    case Tolva_UBJSON::TYPE_STRING:
        m_pszString = new (std::nothrow) char[kuStringCapacity];
        if (!m_pszString)
            return false;
        std::memcpy(m_pszString, other.m_pszString, kuStringCapacity);
        return true;
    case Tolva_UBJSON::TYPE_ARRAY:
        m_pxArray = new (std::nothrow) Array;
        if (!m_pxArray)
            return false;
        for (ArrayNode const* pxNode = other.m_pxArray->pxHead; pxNode; pxNode = pxNode->pxNext)
            if (!AppendToArray(pxNode->xItem))
            {
                FreePayload();
                return false;
            }
        return true;
    case Tolva_UBJSON::TYPE_HASHED_OBJECT:
        m_pxHashedObject = new (std::nothrow) HashedObject;
        if (!m_pxHashedObject)
            return false;
        m_pxHashedObject->axMembers = other.m_pxHashedObject->axMembers;
        return true;
    case Tolva_UBJSON::TYPE_OBJECT:
        m_pxStringObject = new (std::nothrow) StringObject;
        if (!m_pxStringObject)
            return false;
        m_pxStringObject->axMembers = other.m_pxStringObject->axMembers;
        return true;
    default:
        return true;
    }
}

bool Tolva_UBJSON_Item::SetType(uint8_t type)
{
    FreePayload();
    switch (type)
    {
    case Tolva_UBJSON::TYPE_STRING:
        m_pszString = new (std::nothrow) char[kuStringCapacity]();
        if (!m_pszString)
            return false;
        break;
    case Tolva_UBJSON::TYPE_ARRAY:
        m_pxArray = new (std::nothrow) Array;
        if (!m_pxArray)
            return false;
        break;
    case Tolva_UBJSON::TYPE_HASHED_OBJECT:
        m_pxHashedObject = new (std::nothrow) HashedObject;
        if (!m_pxHashedObject)
            return false;
        break;
    case Tolva_UBJSON::TYPE_OBJECT:
        m_pxStringObject = new (std::nothrow) StringObject;
        if (!m_pxStringObject)
            return false;
        break;
    default:
        break;
    }
    m_uType = type;
    return true;
}

bool Tolva_UBJSON_Item::SetValue(char const* text)
{
    if (!SetType(Tolva_UBJSON::TYPE_STRING))
        return false;
    if (text)
    {
        size_t const uLength = strnlen(text, Tolva_UBJSON::kuMaxDecodedString);
        std::memcpy(m_pszString, text, uLength);
        m_pszString[uLength] = 0;
    }
    return true;
}

void Tolva_UBJSON_Item::SetScalar(uint8_t type, uint64_t bits)
{
    SetType(type);
    m_uValue = bits;
}

int64_t Tolva_UBJSON_Item::GetInt64() const
{
    switch (m_uType)
    {
    case Tolva_UBJSON::TYPE_INT8: return static_cast<int8_t>(m_uValue);
    case Tolva_UBJSON::TYPE_INT16: return static_cast<int16_t>(m_uValue);
    case Tolva_UBJSON::TYPE_INT32: return static_cast<int32_t>(m_uValue);
    case Tolva_UBJSON::TYPE_INT64: return static_cast<int64_t>(m_uValue);
    case Tolva_UBJSON::TYPE_UINT8:
    case Tolva_UBJSON::TYPE_UINT16:
    case Tolva_UBJSON::TYPE_UINT32:
    case Tolva_UBJSON::TYPE_UINT64: return static_cast<int64_t>(m_uValue);
    case Tolva_UBJSON::TYPE_TRUE: return 1;
    case Tolva_UBJSON::TYPE_FLOAT:
    case Tolva_UBJSON::TYPE_DOUBLE:
    {
        // Toward zero; NaN gives 0 and values beyond the range its nearest end.
        double const dValue = GetDouble();
        if (!(dValue == dValue))
            return 0;
        if (dValue >= 9223372036854775808.0)
            return INT64_MAX;
        if (dValue < -9223372036854775808.0)
            return INT64_MIN;
        return static_cast<int64_t>(dValue);
    }
    default: return 0;
    }
}

uint64_t Tolva_UBJSON_Item::GetUInt64() const
{
    if (m_uType != Tolva_UBJSON::TYPE_FLOAT && m_uType != Tolva_UBJSON::TYPE_DOUBLE)
        return static_cast<uint64_t>(GetInt64());
    // Toward zero; NaN and negative values give 0, values beyond the range the largest.
    double const dValue = GetDouble();
    if (!(dValue > -1.0))
        return 0;
    if (dValue >= 18446744073709551616.0)
        return UINT64_MAX;
    return static_cast<uint64_t>(dValue);
}

double Tolva_UBJSON_Item::GetDouble() const
{
    switch (m_uType)
    {
    case Tolva_UBJSON::TYPE_FLOAT:
    {
        uint32_t const uBits = static_cast<uint32_t>(m_uValue);
        float fValue;
        std::memcpy(&fValue, &uBits, sizeof fValue);
        return fValue;
    }
    case Tolva_UBJSON::TYPE_DOUBLE:
    {
        double dValue;
        std::memcpy(&dValue, &m_uValue, sizeof dValue);
        return dValue;
    }
    case Tolva_UBJSON::TYPE_UINT64: return static_cast<double>(m_uValue);
    default: return static_cast<double>(GetInt64());
    }
}

char const* Tolva_UBJSON_Item::GetString() const
{
    return m_uType == Tolva_UBJSON::TYPE_STRING ? m_pszString : nullptr;
}

unsigned int Tolva_UBJSON_Item::GetArraySize() const
{
    return m_uType == Tolva_UBJSON::TYPE_ARRAY ? m_pxArray->uCount : 0;
}

Tolva_UBJSON_Item const* Tolva_UBJSON_Item::GetArrayItem(unsigned int index) const
{
    if (m_uType != Tolva_UBJSON::TYPE_ARRAY || index >= m_pxArray->uCount)
        return nullptr;
    ArrayNode const* pxNode = m_pxArray->pxHead;
    while (index--)
        pxNode = pxNode->pxNext;
    return &pxNode->xItem;
}

bool Tolva_UBJSON_Item::AppendToArray(Tolva_UBJSON_Item const& item)
{
    if (m_uType != Tolva_UBJSON::TYPE_ARRAY)
        return false;
    ArrayNode* const pxNode = new (std::nothrow) ArrayNode;
    if (!pxNode)
        return false;
    pxNode->xItem = item;
    if (pxNode->xItem.m_uType != item.m_uType)
    {
        delete pxNode;
        return false;
    }
    if (m_pxArray->pxTail)
        m_pxArray->pxTail->pxNext = pxNode;
    else
        m_pxArray->pxHead = pxNode;
    m_pxArray->pxTail = pxNode;
    ++m_pxArray->uCount;
    return true;
}

bool Tolva_UBJSON_Item::InsertMember(uint32_t key, Tolva_UBJSON_Item const& item)
{
    if (m_uType != Tolva_UBJSON::TYPE_HASHED_OBJECT)
        return false;
    auto& axMembers = m_pxHashedObject->axMembers;
    auto const it = std::lower_bound(axMembers.begin(), axMembers.end(), key,
                                     [](auto const& member, uint32_t k) { return member.first < k; });
    if (it != axMembers.end() && it->first == key)
        return false;
    axMembers.emplace(it, key, item);
    return true;
}

Tolva_UBJSON_Item const* Tolva_UBJSON_Item::FindMember(uint32_t key) const
{
    if (m_uType != Tolva_UBJSON::TYPE_HASHED_OBJECT)
        return nullptr;
    auto const& axMembers = m_pxHashedObject->axMembers;
    auto const it = std::lower_bound(axMembers.begin(), axMembers.end(), key,
                                     [](auto const& member, uint32_t k) { return member.first < k; });
    return it != axMembers.end() && it->first == key ? &it->second : nullptr;
}

unsigned int Tolva_UBJSON_Item::GetMemberCount() const
{
    if (m_uType == Tolva_UBJSON::TYPE_HASHED_OBJECT)
        return static_cast<unsigned int>(m_pxHashedObject->axMembers.size());
    if (m_uType == Tolva_UBJSON::TYPE_OBJECT)
        return static_cast<unsigned int>(m_pxStringObject->axMembers.size());
    return 0;
}

Tolva_UBJSON_Item const* Tolva_UBJSON_Item::GetMember(unsigned int index, uint32_t& key) const
{
    if (m_uType != Tolva_UBJSON::TYPE_HASHED_OBJECT || index >= m_pxHashedObject->axMembers.size())
        return nullptr;
    key = m_pxHashedObject->axMembers[index].first;
    return &m_pxHashedObject->axMembers[index].second;
}
