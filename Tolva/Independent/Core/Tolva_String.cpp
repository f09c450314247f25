/*
 * Manages a heap-owned narrow text through three fields that change together: the data pointer,
 * the length and the capacity, where capacity counts the terminator. Replacement goes through
 * AssignSpan, which builds the new block before freeing the old one, while growth goes through
 * Reserve and Append, so a failed allocation leaves the earlier text in place. The number
 * operators format into a stack buffer and then join the same append path. Path splitting first
 * works out offsets and then copies the parts, so the search itself needs no allocation.
 */
#include "Tolva/Independent/Core/Tolva_String.h"

#include <cstring>
#include <new>
#include <strings.h>

namespace Tolva_String_Local
{
namespace
{
    bool IsSeparator(char c)
    {
        return c == '/' || c == '\\';
    }

    // Room for any number formatted by the append operators.
    constexpr unsigned int kNumberSize = 64;
} // namespace
}

// The source goes back to the null, zero, zero state, so its destructor has nothing to free and
// one object owns the block.
Tolva_String::Tolva_String(Tolva_String&& other) noexcept
    : m_pData(other.m_pData), m_uLength(other.m_uLength), m_uCapacity(other.m_uCapacity)
{
    other.m_pData = nullptr;
    other.m_uLength = 0;
    other.m_uCapacity = 0;
}

Tolva_String& Tolva_String::operator=(Tolva_String&& other) noexcept
{
    // Without this test, a self-move would free the block and then take over the dangling pointer.
    if (this != &other)
    {
        Release();
        m_pData = other.m_pData;
        m_uLength = other.m_uLength;
        m_uCapacity = other.m_uCapacity;
        other.m_pData = nullptr;
        other.m_uLength = 0;
        other.m_uCapacity = 0;
    }
    return *this;
}

Tolva_String::~Tolva_String()
{
    Release();
}

void Tolva_String::Release()
{
    delete[] m_pData;
    m_pData = nullptr;
    m_uLength = 0;
    m_uCapacity = 0;
}

bool Tolva_String::AssignSpan(char const* text, unsigned int count)
{
    // The copy is made before the old data goes, so text may lie inside it.
    char* pNew = new (std::nothrow) char[count + 1];
    if (!pNew)
        return false;
    std::memcpy(pNew, text, count);
    pNew[count] = 0;
    delete[] m_pData;
    m_pData = pNew;
    m_uLength = count;
    // Capacity follows the new text exactly, so an assignment can give up room that Reserve had
    // gained: assigning "abc" leaves length 3 and capacity 4.
    m_uCapacity = count + 1;
    return true;
}

void Tolva_String::AssignFrom(char const* text)
{
    if (!text)
    {
        Release();
        return;
    }
    AssignSpan(text, static_cast<unsigned int>(std::strlen(text)));
}

Tolva_String& Tolva_String::operator=(char const* text)
{
    // A pointer further inside the own data passes this test and is handled by the copy-first
    // order of AssignSpan.
    if (text != m_pData)
        AssignFrom(text);
    return *this;
}

bool Tolva_String::Reserve(unsigned int capacity)
{
    if (capacity <= m_uCapacity)
        return true;
    char* pNew = new (std::nothrow) char[capacity];
    if (!pNew)
        return false;
    // The extra byte carries the terminator across; the other branch writes one, so a reserved
    // string that held nothing reads as "".
    if (m_pData)
        std::memcpy(pNew, m_pData, m_uLength + 1);
    else
        pNew[0] = 0;
    delete[] m_pData;
    m_pData = pNew;
    m_uCapacity = capacity;
    return true;
}

void Tolva_String::Append(char const* text, unsigned int count)
{
    if (count == 0 || !text || text == m_pData)
        return;
    // The scan stops at count, so text needs no terminator when it holds at least count
    // characters.
    unsigned int const uAdd = static_cast<unsigned int>(::strnlen(text, count));
    if (uAdd > ~0u - m_uLength - 1u)
        return;   // the result could not be measured in 32 bits

    // Text from inside this string's own data moves with it when it grows.
    bool const bInside = m_pData && text > m_pData && text < m_pData + m_uCapacity;
    unsigned int const uOffset = bInside ? static_cast<unsigned int>(text - m_pData) : 0;
    // Growth is to the exact size needed, so a long series of appends reallocates repeatedly
    // unless the caller reserves first.
    if (!Reserve(m_uLength + uAdd + 1))
        return;
    if (bInside)
        text = m_pData + uOffset;

    // Source and destination may share one block here. Appending from offset 1 of "abc" copies
    // "bc" to offset 3 and gives "abcbc", length 5.
    std::memmove(m_pData + m_uLength, text, uAdd);
    m_uLength += uAdd;
    m_pData[m_uLength] = 0;
}

void Tolva_String::Append(int value, char const* format)
{
    char acNumber[Tolva_String_Local::kNumberSize];
    acNumber[0] = 0;
    Tolva_PrintfToBfr(acNumber, format, sizeof acNumber, Tolva_ForceNul::Yes, value);
    *this += acNumber;
}

void Tolva_String::Append(unsigned int value, char const* format)
{
    char acNumber[Tolva_String_Local::kNumberSize];
    acNumber[0] = 0;
    Tolva_PrintfToBfr(acNumber, format, sizeof acNumber, Tolva_ForceNul::Yes, value);
    *this += acNumber;
}

Tolva_String& Tolva_String::operator+=(char const* text)
{
    if (text)
        Append(text, static_cast<unsigned int>(std::strlen(text)));
    return *this;
}

Tolva_String& Tolva_String::operator+=(int value)
{
    Append(value, "%d");
    return *this;
}

Tolva_String& Tolva_String::operator+=(unsigned int value)
{
    Append(value, "%u");
    return *this;
}

Tolva_String& Tolva_String::operator+=(float value)
{
    char acNumber[Tolva_String_Local::kNumberSize];
    Tolva_PrintfToBfr(acNumber, "%.6f", sizeof acNumber, Tolva_ForceNul::Yes, static_cast<double>(value));
    return *this += acNumber;
}

void Tolva_String::MakeBlank()
{
    AssignSpan("", 0);
}

unsigned int Tolva_String::Reverse()
{
    // Also keeps m_uLength - 1 from wrapping for an empty or null text.
    if (m_uLength > 1)
    {
        for (char *pLow = m_pData, *pHigh = m_pData + m_uLength - 1; pLow < pHigh; ++pLow, --pHigh)
        {
            char const c = *pLow;
            *pLow = *pHigh;
            *pHigh = c;
        }
    }
    return m_uLength;
}

void Tolva_String::TidyFilename()
{
    if (!m_pData)
        return;
    // The write index never passes the read index, so the rewrite needs no second buffer.
    // "//a//b/" becomes "a\b\": a separator at the end is kept.
    unsigned int uWrite = 0;
    bool bAfterSeparator = false;
    for (unsigned int uRead = 0; uRead < m_uLength; ++uRead)
    {
        char const c = m_pData[uRead];
        if (Tolva_String_Local::IsSeparator(c))
        {
            // One separator per run, none at the very start.
            if (bAfterSeparator || uWrite == 0)
            {
                bAfterSeparator = true;
                continue;
            }
            bAfterSeparator = true;
            m_pData[uWrite++] = '\\';
        }
        else
        {
            bAfterSeparator = false;
            m_pData[uWrite++] = c;
        }
    }
    m_pData[uWrite] = 0;
    m_uLength = uWrite;
}

// For "dir/sub/file.txt" the '.' is at 12 and the separator at 7, giving directory length 7, name
// start 8 with length 4, and extension start 13 with length 3. A '.' inside a directory counts
// too: "a.b/c" splits into name "a" and extension "b/c".
void Tolva_FindSplitFilenameParts(char const* text, unsigned int length, Tolva_SplitFilenameParts& parts)
{
    parts = Tolva_SplitFilenameParts();

    // The last '.' anywhere ends the part that holds directory and name.
    unsigned int uEnd = length;
    parts.uExtensionStart = length;
    for (unsigned int i = length; i-- > 0;)
    {
        if (text[i] == '.')
        {
            uEnd = i;
            parts.uExtensionStart = i + 1;
            parts.uExtensionLength = length - i - 1;
            break;
        }
    }

    // The last separator before it; one at the very start is no directory.
    for (unsigned int i = uEnd; i-- > 1;)
    {
        if (Tolva_String_Local::IsSeparator(text[i]))
        {
            parts.bHasDirectory = true;
            parts.uDirectoryLength = i;
            parts.uNameStart = i + 1;
            parts.uNameLength = uEnd - i - 1;
            return;
        }
    }
    parts.uNameStart = uEnd > 0 && Tolva_String_Local::IsSeparator(text[0]) ? 1 : 0;
    parts.uNameLength = uEnd - parts.uNameStart;
}

bool Tolva_String::SplitFilename(Tolva_String* directory, Tolva_String* name, Tolva_String* extension) const
{
    if (!m_pData)
        return false;

    // An output may be this very string: then work from a copy.
    bool const bAliased = directory == this || name == this || extension == this;
    Tolva_String const xCopy = bAliased ? *this : Tolva_String();
    char const* const pText = bAliased ? xCopy.c_str() : m_pData;

    // The offsets are fixed before an output is written, so changing this string through an alias
    // cannot disturb them.
    Tolva_SplitFilenameParts xParts;
    Tolva_FindSplitFilenameParts(pText, m_uLength, xParts);
    if (extension)
        extension->AssignSpan(pText + xParts.uExtensionStart, xParts.uExtensionLength);
    if (name)
        name->AssignSpan(pText + xParts.uNameStart, xParts.uNameLength);
    if (directory && xParts.bHasDirectory)
        directory->AssignSpan(pText, xParts.uDirectoryLength);
    return true;
}

int Tolva_String::CompareIgnoringExtension(char const* text) const
{
    char const* const pOwn = c_str();
    if (!text)
        text = "";
    // The '.' itself takes part in the comparison: "Sky.tlx" equals "sky.png" over 4 characters,
    // but is greater than "Sky", which ends where the '.' stands.
    char const* const pDot = std::strrchr(pOwn, '.');
    if (pDot)
        return ::strncasecmp(pOwn, text, static_cast<std::size_t>(pDot - pOwn) + 1);
    return ::strcasecmp(pOwn, text);
}

bool Tolva_String::EqualsIgnoringExtension(char const* text) const
{
    return CompareIgnoringExtension(text) == 0;
}

bool Tolva_String::LessThanIgnoringExtension(char const* text) const
{
    return CompareIgnoringExtension(text) < 0;
}

bool Tolva_String::GreaterThanIgnoringExtension(char const* text) const
{
    return CompareIgnoringExtension(text) > 0;
}

Tolva_String operator+(Tolva_String const& first, Tolva_String const& second)
{
    Tolva_String xResult;
    // One reservation covers both appends and the terminator; if it fails, the result stays empty.
    if (xResult.Reserve(first.GetLength() + second.GetLength() + 1))
    {
        xResult.Append(first.c_str(), first.GetLength());
        xResult.Append(second.c_str(), second.GetLength());
    }
    return xResult;
}
