#pragma once
// Tolva_String: an owned narrow text on the heap.
// Tolva_StringBuffer<N>: a fixed-capacity text of exactly N bytes, always
// terminated, formatted in place with the engine's own formatter.
//
//     Tolva_String xName;
//     xName = "Textures\\Sky";
//     xName += 2;                                    // "Textures\Sky2"
//     Tolva_StringBuffer<64u> xPath("%s.tlx", TOLVA_FORMATSTRING, xName.c_str());
//
// A Tolva_String that never held text has null data and zero length and
// capacity; MakeBlank gives an allocated empty text instead. Allocation
// failures never abort: the operation reports false (or leaves the string as
// it was) instead.
//
// Threads: no shared state; any thread may use its own values.

#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"

#include <cstdarg>

// Tag that selects the formatting constructor of Tolva_StringBuffer. Scoped,
// so that it is not promoted as the last named argument before "...".
enum class TOLVA_FORMATSTRING_TYPE : int
{
    Format = 0,
};
inline constexpr TOLVA_FORMATSTRING_TYPE TOLVA_FORMATSTRING = TOLVA_FORMATSTRING_TYPE::Format;

class Tolva_String
{
public:
    Tolva_String() = default;
    explicit Tolva_String(char const* text) { AssignFrom(text); }
    Tolva_String(Tolva_String const& other) { AssignFrom(other.m_pData); }
    Tolva_String(Tolva_String&& other) noexcept;
    Tolva_String& operator=(Tolva_String const& other) { return *this = other.m_pData; }
    Tolva_String& operator=(Tolva_String&& other) noexcept;
    ~Tolva_String();

    // Replaces the text with a copy of text (length + 1 bytes); null gives the
    // state of a string that never held text.
    void AssignFrom(char const* text);
    // As AssignFrom; assigning the string's own data does nothing.
    Tolva_String& operator=(char const* text);

    // Grows the allocation to capacity bytes, keeping the text; never shrinks.
    // False only when the allocation fails (the string is then unchanged).
    // [Limit: capacity counts the terminator; 0 < capacity < 2^32]
    bool Reserve(unsigned int capacity);

    // Appends at most count characters of text (fewer when text ends first).
    // Nothing happens for count 0, a null text, or the string's own data.
    void Append(char const* text, unsigned int count);
    // Appends value formatted with format ("%d" / "%u" style).
    void Append(int value, char const* format);
    void Append(unsigned int value, char const* format);

    Tolva_String& operator+=(char const* text);     // whole text; null does nothing
    Tolva_String& operator+=(int value);            // "%d"
    Tolva_String& operator+=(unsigned int value);   // "%u"
    Tolva_String& operator+=(float value);          // "%.6f"

    // Releases the text and becomes the allocated empty text "" (capacity 1).
    void MakeBlank();

    // Reverses the text in place; returns the length.
    unsigned int Reverse();

    // Rewrites a path in place: every '/' becomes '\', a run of separators
    // becomes one, and a separator at the very start is dropped.
    void TidyFilename();

    // Splits a path into directory, name and extension; any output may be
    // null. The extension is the text after the last '.' anywhere (emptied
    // when there is none); the name is the text between the last separator
    // ('/' or '\') before that '.' and the '.'; the directory is the text
    // before that separator, and is left unchanged when there is no separator
    // (a separator at the very start only is dropped from the name). False for
    // a string that never held text.
    bool SplitFilename(Tolva_String* directory, Tolva_String* name, Tolva_String* extension) const;

    // Case-insensitive comparisons that ignore this string's extension: when
    // it holds a '.', only its characters up to and including the last '.'
    // are compared with the other text; otherwise the whole texts are.
    bool EqualsIgnoringExtension(char const* text) const;
    bool LessThanIgnoringExtension(char const* text) const;
    bool GreaterThanIgnoringExtension(char const* text) const;

    // The data, null for a string that never held text.
    char const* GetData() const { return m_pData; }
    // The text, "" for a string that never held text.
    char const* c_str() const { return m_pData ? m_pData : ""; }
    unsigned int GetLength() const { return m_uLength; }
    unsigned int GetCapacity() const { return m_uCapacity; }
    bool IsEmpty() const { return m_uLength == 0; }
    char operator[](unsigned int index) const { return index < m_uLength ? m_pData[index] : '\0'; }

private:
    // Replaces the text with count characters from text (which may lie inside
    // this string's own data).
    bool AssignSpan(char const* text, unsigned int count);
    void Release();
    int CompareIgnoringExtension(char const* text) const;

    char* m_pData = nullptr;
    unsigned int m_uLength = 0;     // characters before the terminator
    unsigned int m_uCapacity = 0;   // bytes allocated, terminator included
};

Tolva_String operator+(Tolva_String const& first, Tolva_String const& second);

// Where a path splits, shared by both string kinds. Offsets index the text;
// each part is [start, start + length).
struct Tolva_SplitFilenameParts
{
    unsigned int uDirectoryLength = 0;   // the directory starts at 0
    bool bHasDirectory = false;
    unsigned int uNameStart = 0;
    unsigned int uNameLength = 0;
    unsigned int uExtensionStart = 0;
    unsigned int uExtensionLength = 0;
};
void Tolva_FindSplitFilenameParts(char const* text, unsigned int length, Tolva_SplitFilenameParts& parts);

template <unsigned int N>
class Tolva_StringBuffer
{
    static_assert(N > 0, "a string buffer needs room for its terminator");

public:
    Tolva_StringBuffer() { m_acText[0] = 0; }

    // Formats into the buffer (terminator forced).
    Tolva_StringBuffer(char const* format, TOLVA_FORMATSTRING_TYPE eTag, ...) __attribute__((format(printf, 2, 4)))
    {
        m_acText[0] = 0;
        va_list args;
        va_start(args, eTag);
        Tolva_PrintfToBfr(m_acText, format, args, N, true);
        va_end(args);
    }

    // Formats into the buffer, replacing its text; returns the characters written.
    unsigned int Print(char const* format, ...) __attribute__((format(printf, 2, 3)))
    {
        m_acText[0] = 0;
        va_list args;
        va_start(args, format);
        unsigned int const uWritten = Tolva_PrintfToBfr(m_acText, format, args, N, true);
        va_end(args);
        return uWritten;
    }

    // Formats after the current text into the remaining room; returns the
    // characters written.
    unsigned int CatPrint(char const* format, ...) __attribute__((format(printf, 2, 3)))
    {
        unsigned int const uLength = GetLength();
        va_list args;
        va_start(args, format);
        unsigned int const uWritten = Tolva_PrintfToBfr(m_acText + uLength, format, args, N - uLength, true);
        va_end(args);
        return uWritten;
    }

    // As Tolva_String::SplitFilename, each output cut to N - 1 characters.
    // False for an empty buffer.
    bool SplitFilename(Tolva_StringBuffer* directory, Tolva_StringBuffer* name, Tolva_StringBuffer* extension) const
    {
        unsigned int const uLength = GetLength();
        if (uLength == 0)
            return false;
        Tolva_SplitFilenameParts xParts;
        Tolva_FindSplitFilenameParts(m_acText, uLength, xParts);
        // Outputs may alias this buffer: take every part before writing any.
        Tolva_StringBuffer const xCopy = *this;
        if (extension)
            extension->AssignSpan(xCopy.m_acText + xParts.uExtensionStart, xParts.uExtensionLength);
        if (name)
            name->AssignSpan(xCopy.m_acText + xParts.uNameStart, xParts.uNameLength);
        if (directory && xParts.bHasDirectory)
            directory->AssignSpan(xCopy.m_acText, xParts.uDirectoryLength);
        return true;
    }

    char const* c_str() const { return m_acText; }
    char* GetBuffer() { return m_acText; }
    static constexpr unsigned int GetCapacity() { return N; }
    unsigned int GetLength() const
    {
        unsigned int i = 0;
        while (i < N && m_acText[i])
            ++i;
        return i;
    }

private:
    void AssignSpan(char const* text, unsigned int count)
    {
        if (count > N - 1)
            count = N - 1;
        for (unsigned int i = 0; i < count; ++i)
            m_acText[i] = text[i];
        m_acText[count] = 0;
    }

    char m_acText[N];
};
