/*
 * Supplies narrow and wide text helpers for copying, editing, searching, parsing, formatting and
 * converting between encodings. The shared algorithms are templates over the character type in the
 * local namespace, and many public overloads just forward to them; where narrow and wide rules
 * differ, the public function has its own body. Functions that build a new text allocate it with
 * new[] and hand it to the caller, while the in-place ones edit the caller's buffer within a size
 * counted in characters, terminator included. Nothing is remembered between calls: tokenising
 * keeps its place in a variable the caller owns.
 */
#include "Tolva/Independent/Core/Tolva_StringUtil.h"

#include "Tolva/Independent/Core/Tolva_Base64.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Core/Tolva_WideString.h"

#include <cctype>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <new>
#include <strings.h>

namespace Tolva_StringUtil_Local
{
namespace
{
    // Stands in the output of UTF8ToUTF16 for input that cannot be decoded to a single 16-bit
    // character.
    constexpr wchar_t kReplacementChar = 0xFFFD;

    // The C library's classes and case mapping for the current locale.
    bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
    bool IsSpace(wchar_t c) { return std::iswspace(static_cast<std::wint_t>(c)) != 0; }
    // The step through unsigned char is required in the narrow helpers: the C functions accept
    // just unsigned char values and EOF, and a char above 127 may be negative.
    char Lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }
    wchar_t Lower(wchar_t c) { return static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c))); }
    char Upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }
    wchar_t Upper(wchar_t c) { return static_cast<wchar_t>(std::towupper(static_cast<std::wint_t>(c))); }

    // Plain ASCII digits whatever the locale, so subtracting '0' from an accepted character gives
    // its value.
    template <class C>
    bool IsDecimal(C c)
    {
        return c >= '0' && c <= '9';
    }

    // The -1 for other characters, the terminator included, is what ends the digit loop in
    // GetIntValue. 'b' and 'B' both give 11.
    template <class C>
    int HexDigit(C c)
    {
        if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
        if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a') + 10;
        if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A') + 10;
        return -1;
    }

    template <class C>
    bool SameChar(C a, C b, bool bCaseInsensitive)
    {
        return a == b || (bCaseInsensitive && Lower(a) == Lower(b));
    }

    // Counts characters, not bytes, and needs a non-null text; callers test for null first.
    template <class C>
    unsigned int Length(C const* text)
    {
        C const* p = text;
        while (*p)
            ++p;
        return static_cast<unsigned int>(p - text);
    }

    // First occurrence of the findLength characters at find (not necessarily
    // terminated) in text; an empty find matches at text.
    template <class C>
    C const* FindSpan(C const* text, C const* find, unsigned int findLength, bool bCaseInsensitive)
    {
        if (findLength == 0)
            return text;
        for (; *text; ++text)
        {
            // Each start position is compared afresh. Afterwards i tells why the comparison ended:
            // at findLength it is a match, otherwise a mismatch or the end of text.
            unsigned int i = 0;
            while (i < findLength && text[i] && SameChar(text[i], find[i], bCaseInsensitive))
                ++i;
            if (i == findLength)
                return text;
            if (!text[i])
                return nullptr;   // what is left of text is shorter than find
        }
        return nullptr;
    }

    // Cuts to fit and terminates: copying "hello" with size 4 stores "hel" and returns 3. A null
    // source gives an empty text. The result is the number of characters written, so a caller can
    // continue from there.
    template <class C>
    unsigned int Copy(C* dest, C const* source, unsigned int size)
    {
        if (!dest || size == 0)
            return 0;
        unsigned int i = 0;
        if (source)
        {
            // Written as i + 1 < size so that one place is left for the terminator.
            for (; i + 1 < size && source[i]; ++i)
                dest[i] = source[i];
        }
        dest[i] = 0;
        return i;
    }

    template <class C>
    unsigned int Concatenate(C* dest, C const* source, unsigned int size)
    {
        if (!dest)
            return 0;
        // The search for the end of dest is bounded by size, so an unterminated buffer is not read
        // beyond it.
        unsigned int uLength = 0;
        while (uLength < size && dest[uLength])
            ++uLength;
        if (uLength == size)
            return size;   // no terminator within size: leave the buffer alone
        if (!source)
            return uLength;
        // Copy gets just the remaining room. With "ab" in dest, "cdef" as source and size 5, it
        // receives 3 places, stores "cd" and the total returned is 4.
        return uLength + Copy(dest + uLength, source, size - uLength);
    }

    // The caller owns the block and frees it with delete[]. Null comes back for a null text and
    // also when the allocation fails.
    template <class C>
    C* Duplicate(C const* text)
    {
        if (!text)
            return nullptr;
        unsigned int const uLength = Length(text);
        C* pCopy = new (std::nothrow) C[uLength + 1];
        if (pCopy)
            std::memcpy(pCopy, text, (uLength + 1) * sizeof(C));
        return pCopy;
    }

    // Builds a new text from three pieces: what precedes position, the replacement, and the tail.
    // For "abcdef" at position 2, count 3 and "XY", the tail is 1 character, 6 places are
    // allocated and the result is "abXYf". A null replacement simply removes the range.
    template <class C>
    C* ReplaceAt(C const* text, unsigned int position, unsigned int count, C const* with)
    {
        if (!text)
            return nullptr;
        unsigned int const uLength = Length(text);
        // Out-of-range requests are trimmed here: a position past the end turns into an append,
        // and a count past the end takes the rest of the text.
        if (position > uLength)
            position = uLength;
        // Position is at most uLength by now, so this subtraction cannot wrap, whereas position +
        // count could.
        if (count > uLength - position)
            count = uLength - position;
        unsigned int const uWith = with ? Length(with) : 0;
        unsigned int const uTail = uLength - position - count;
        C* pResult = new (std::nothrow) C[position + uWith + uTail + 1];
        if (!pResult)
            return nullptr;
        std::memcpy(pResult, text, position * sizeof(C));
        if (uWith)
            std::memcpy(pResult + position, with, uWith * sizeof(C));
        // The tail is copied with its terminator, which ends the new text.
        std::memcpy(pResult + position + uWith, text + position + count, (uTail + 1) * sizeof(C));
        return pResult;
    }

    // Replaces the first occurrence, case-sensitively. When there is nothing to replace the result
    // is still a fresh copy, so the caller frees it the same way in both cases.
    template <class C>
    C* Replace(C const* text, C const* find, C const* with)
    {
        if (!text)
            return nullptr;
        // An empty find would match at the start and insert the replacement there; it is treated
        // as no match instead.
        if (!find || !*find)
            return Duplicate(text);
        unsigned int const uFind = Length(find);
        C const* pFound = FindSpan(text, find, uFind, false);
        if (!pFound)
            return Duplicate(text);
        return ReplaceAt(text, static_cast<unsigned int>(pFound - text), uFind, with);
    }

    // Unlike ReplaceAt, this refuses a range outside the text instead of trimming it, and it
    // leaves the buffer untouched on failure. The replacement must not lie inside the buffer,
    // because the tail is moved before the replacement is read.
    template <class C>
    bool ReplaceInPlaceAt(C* buffer, unsigned int size, unsigned int position, unsigned int count, C const* with)
    {
        if (!buffer)
            return false;
        unsigned int const uLength = Length(buffer);
        // The sum is made in 64 bits, so a huge count cannot wrap round and pass the test. Passing
        // it also guarantees that the length minus count below is not negative.
        if (static_cast<unsigned long long>(position) + count > uLength)
            return false;
        unsigned int const uWith = with ? Length(with) : 0;
        unsigned long long const ullNewLength = static_cast<unsigned long long>(uLength) - count + uWith;
        // Checked before anything moves. Replacing 1 character of "abcdef" by "XYZ" needs 8
        // characters and a terminator, so a buffer of size 8 is refused.
        if (ullNewLength + 1 > size)
            return false;
        // Move the tail with its terminator, then write the replacement.
        std::memmove(buffer + position + uWith, buffer + position + count, (uLength - position - count + 1) * sizeof(C));
        if (uWith)
            std::memcpy(buffer + position, with, uWith * sizeof(C));
        return true;
    }

    template <class C>
    bool ReplaceInPlace(C* buffer, unsigned int size, C const* find, C const* with, bool bCaseSensitive)
    {
        if (!buffer || !find || !*find)
            return false;
        unsigned int const uFind = Length(find);
        // The flag is inverted because callers state case sensitivity while FindSpan asks for
        // insensitivity.
        C const* pFound = FindSpan(static_cast<C const*>(buffer), find, uFind, !bCaseSensitive);
        if (!pFound)
            return false;
        return ReplaceInPlaceAt(buffer, size, static_cast<unsigned int>(pFound - buffer), uFind, with);
    }

    template <class C>
    unsigned int ReplaceAllChars(C* text, C from, C to)
    {
        unsigned int uCount = 0;
        if (text)
        {
            // Writing 0 as the new character does not end the walk, since the pointer has moved on
            // before the next test; the original terminator ends it.
            for (; *text; ++text)
            {
                if (*text == from)
                {
                    *text = to;
                    ++uCount;
                }
            }
        }
        return uCount;
    }

    // An empty prefix matches a non-null text, the empty one included.
    template <class C>
    bool StartsWith(C const* text, C const* prefix, bool bCaseInsensitive)
    {
        if (!text || !prefix)
            return false;
        for (; *prefix; ++prefix, ++text)
        {
            // The end of text is tested first, so a prefix longer than the text fails without
            // reading past the terminator.
            if (!*text || !SameChar(*text, *prefix, bCaseInsensitive))
                return false;
        }
        return true;
    }

    template <class C>
    bool EndsWith(C const* text, C const* suffix, bool bCaseInsensitive)
    {
        if (!text || !suffix)
            return false;
        unsigned int const uText = Length(text);
        unsigned int const uSuffix = Length(suffix);
        if (uSuffix > uText)
            return false;
        // With the suffix no longer than the text, the remainder from this point has exactly the
        // suffix's length, so a prefix match there is a full match. For "file.txt" and ".txt" the
        // comparison starts at 4.
        return StartsWith(text + uText - uSuffix, suffix, bCaseInsensitive);
    }

    template <class C>
    bool Contains(C const* text, C const* find, int* position, bool bCaseInsensitive)
    {
        if (!text || !find)
            return false;
        if (bCaseInsensitive && !*find)
        {
            // An empty find matches at 0 of a non-empty text only.
            if (!*text)
                return false;
            if (position)
                *position = 0;
            return true;
        }
        C const* pFound = FindSpan(text, find, Length(find), bCaseInsensitive);
        if (!pFound)
            return false;
        // The position is written just when there is a match; on failure the caller's value stays
        // as it was.
        if (position)
            *position = static_cast<int>(pFound - text);
        return true;
    }

    template <class C>
    unsigned int CountChar(C const* text, C c)
    {
        unsigned int uCount = 0;
        // Asking for the terminator character counts as 0, because it is not part of the text.
        if (text && c)
        {
            for (; *text; ++text)
                uCount += *text == c ? 1u : 0u;
        }
        return uCount;
    }

    // Finds the part index of text between separators, where IsSeparator(p)
    // gives the separator's length at p (0 when there is none).
    template <class C, class SeparatorAt>
    bool FindPart(C const* text, unsigned int index, unsigned int& start, unsigned int& length, SeparatorAt separatorAt)
    {
        // Both outputs are cleared first, so a failed lookup leaves an empty range at 0. Empty
        // parts count as parts: in "a,,c" index 1 gives start 2 and length 0, and in "a," index 1
        // is an empty part at the end while index 2 fails.
        start = 0;
        length = 0;
        if (!text)
            return false;
        unsigned int uPos = 0;
        for (unsigned int uPart = 0; uPart < index; ++uPart)
        {
            unsigned int uSeparator = 0;
            // The separator's length is captured by the condition itself, because it is needed
            // afterwards to step over the whole separator.
            while (text[uPos] && (uSeparator = separatorAt(text + uPos)) == 0)
                ++uPos;
            // The text ended before enough separators were passed, so there is no part with this
            // index.
            if (!text[uPos])
                return false;
            uPos += uSeparator;
        }
        unsigned int uEnd = uPos;
        // The last part has no separator after it and runs to the terminator.
        while (text[uEnd] && separatorAt(text + uEnd) == 0)
            ++uEnd;
        start = uPos;
        length = uEnd - uPos;
        return true;
    }

    template <class C>
    void MakeLowercase(C* text)
    {
        if (text)
        {
            for (; *text; ++text)
                *text = Lower(*text);
        }
    }

    template <class C>
    void MakeUppercase(C* text)
    {
        if (text)
        {
            for (; *text; ++text)
                *text = Upper(*text);
        }
    }

    // Works without changing the text: leading space is dropped by moving the returned pointer,
    // trailing space just by the reported length. For "  ab " with both modes the pointer is at
    // 'a' and the length is 2, and the space after 'b' is still in memory.
    template <class C>
    C const* StripWhitespace(C const* text, unsigned int mode, unsigned int* length)
    {
        if (!text)
            return nullptr;
        if (mode & Tolva_StringUtil::STRIP_LEADING)
        {
            // The terminator is not white space, so this stops at the end of a blank text.
            while (IsSpace(*text))
                ++text;
        }
        unsigned int uLength = Length(text);
        if (mode & Tolva_StringUtil::STRIP_TRAILING)
        {
            // The test for zero is needed when leading space was not stripped and the whole text
            // is blank.
            while (uLength > 0 && IsSpace(text[uLength - 1]))
                --uLength;
        }
        if (length)
            *length = uLength;
        return text;
    }

    // The returned pointer may lie beyond the start of the buffer, so an allocated text must still
    // be freed through the original pointer.
    template <class C>
    C* StripWhitespaceInPlace(C* text, unsigned int mode)
    {
        unsigned int uLength = 0;
        C* pStart = const_cast<C*>(StripWhitespace(static_cast<C const*>(text), mode, &uLength));
        if (pStart)
            pStart[uLength] = 0;
        return pStart;
    }

    // Removes the quotes when they are the first and last characters and the text holds no others.
    // "sky" in quotes has length 5 and yields the pointer to 's' with length 3, while two
    // separately quoted words hold four quotes and come back unchanged.
    template <class C>
    C const* StripQuotes(C const* text, unsigned int* length)
    {
        if (!text)
            return nullptr;
        unsigned int const uLength = Length(text);
        // A length of at least 2 keeps a lone quote from serving as both the opening and the
        // closing one.
        if (uLength >= 2 && text[0] == '"' && text[uLength - 1] == '"' && CountChar(text, C('"')) == 2)
        {
            if (length)
                *length = uLength - 2;
            return text + 1;
        }
        if (length)
            *length = uLength;
        return text;
    }

    template <class C>
    C* StripQuotesInPlace(C* text)
    {
        unsigned int uLength = 0;
        C* pStart = const_cast<C*>(StripQuotes(static_cast<C const*>(text), &uLength));
        // The pointer differs from text just when quotes were removed, so an unquoted text is not
        // written to.
        if (pStart && pStart != text)
            pStart[uLength] = 0;
        return pStart;
    }

    template <class C>
    bool StripExtension(C* text)
    {
        if (!text)
            return false;
        // The last '.' wins wherever it stands, even inside a directory name: "a.b/c" is cut to
        // "a".
        C* pDot = nullptr;
        for (C* p = text; *p; ++p)
        {
            if (*p == '.')
                pDot = p;
        }
        if (!pDot)
            return false;
        *pDot = 0;
        return true;
    }

    // The three ways of walking wide text past its inline formatting marks.
    template <class Emit>
    void ForEachDisplayed(wchar_t const* text, Emit emit)
    {
        // This flag is the whole state of the walk. Inside a mark everything up to the end
        // character is skipped, further start characters included, and an unclosed mark hides the
        // rest of the text. The callback returns false to stop the walk early.
        bool bInMark = false;
        for (; *text; ++text)
        {
            if (bInMark)
                bInMark = *text != Tolva_StringUtil::INLINE_FORMAT_END;
            else if (*text == Tolva_StringUtil::INLINE_FORMAT_START)
                bInMark = true;
            else if (!emit(*text))
                return;
        }
    }

    template <class C>
    unsigned int StripInlineFormatting(wchar_t const* source, C* dest, unsigned int size)
    {
        if (!dest || size == 0)
            return 0;
        unsigned int uWritten = 0;
        if (source)
        {
            ForEachDisplayed(source, [&](wchar_t c) {
                // Stops while one place is still left for the terminator.
                if (uWritten + 1 >= size)
                    return false;
                // Narrow output holds one byte per character and is not UTF-8: U+00E9 is kept as
                // the byte E9, whereas U+20AC does not fit and becomes '?'.
                if constexpr (sizeof(C) == 1)
                    dest[uWritten++] = static_cast<unsigned int>(c) < 256u ? static_cast<char>(c) : '?';
                else
                    dest[uWritten++] = c;
                return true;
            });
        }
        dest[uWritten] = 0;
        return uWritten;
    }

    // The word must be given in lower case, because just the text is folded.
    template <class C>
    bool EqualsIgnoringCase(C const* text, char const* word)
    {
        for (; *word; ++text, ++word)
        {
            if (!*text || Lower(*text) != static_cast<C>(*word))
                return false;
        }
        // The text has to end together with the word, so "trueish" and "true " with a trailing
        // space are both refused.
        return *text == 0;
    }

    // Needs a non-null text. Leading white space is accepted, and the output is left alone when
    // neither word matches.
    template <class C>
    bool ParseBoolWord(C const* text, bool* out)
    {
        while (IsSpace(*text))
            ++text;
        bool bValue;
        if (EqualsIgnoringCase(text, "true"))
            bValue = true;
        else if (EqualsIgnoringCase(text, "false"))
            bValue = false;
        else
            return false;
        if (out)
            *out = bValue;
        return true;
    }

    // Accepts optional white space, a sign, an optional 0x prefix and digits. "-0x1F" gives 1 * 16
    // + 15 = 31 and then -31. With bForceHex, "1F" works without a prefix.
    template <class C>
    bool GetIntValue(C const* text, int* out, bool bForceHex)
    {
        if (!text || !*text)
            return false;
        while (IsSpace(*text))
            ++text;
        bool bNegative = false;
        if (*text == '+' || *text == '-')
        {
            bNegative = *text == '-';
            ++text;
        }
        bool bHex = bForceHex;
        // The prefix is looked for after the sign. The second character is read just when the
        // first is '0', so an empty remainder is not overrun.
        if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        {
            bHex = true;
            text += 2;
        }
        // 32-bit arithmetic that wraps, as the stored values always did.
        unsigned int uValue = 0;
        // Counting digits tells a real zero from no number at all: "0" succeeds, while "-" and
        // "0x" fail.
        unsigned int uDigits = 0;
        if (bHex)
        {
            for (int iDigit; (iDigit = HexDigit(*text)) >= 0; ++text, ++uDigits)
                uValue = uValue * 16u + static_cast<unsigned int>(iDigit);
        }
        else
        {
            for (; IsDecimal(*text); ++text, ++uDigits)
                uValue = uValue * 10u + static_cast<unsigned int>(*text - '0');
        }
        // White space may follow the number and what comes after it is ignored: "12 abc" gives 12,
        // but "12abc" is refused.
        if (uDigits == 0 || (*text && !IsSpace(*text)))
            return false;
        // The negation is done unsigned, which is defined for every value: "-2147483648" gives the
        // smallest int, and "4294967295" comes out as -1.
        if (out)
            *out = static_cast<int>(bNegative ? 0u - uValue : uValue);
        return true;
    }

    // Reads plain decimal notation with an optional trailing 'f'. "-2.5f" gives -(2 + 5 * 0.1).
    // There is no exponent form, so "1e5" stops at the 'e' and is refused.
    template <class C>
    bool GetFloatValue(C const* text, float* out)
    {
        if (!text || !*text)
            return false;
        while (IsSpace(*text))
            ++text;
        bool bNegative = false;
        if (*text == '+' || *text == '-')
        {
            bNegative = *text == '-';
            ++text;
        }
        // A '.' is enough to go on, so "." by itself is accepted as 0.
        if (!IsDecimal(*text) && *text != '.')
            return false;
        float fValue = 0.0f;
        for (; IsDecimal(*text); ++text)
            fValue = fValue * 10.0f + static_cast<float>(*text - '0');
        if (*text == '.')
        {
            ++text;
            // The weight of the next digit, a tenth of the one before: "0.25" adds 2 * 0.1 and 5 *
            // 0.01. These steps are rounded in float, so the last bits can differ from those of a
            // correctly rounded conversion.
            float fFactor = 0.1f;
            for (; IsDecimal(*text); ++text)
            {
                fValue += static_cast<float>(*text - '0') * fFactor;
                fFactor *= 0.1f;
            }
        }
        if (*text == 'f')
            ++text;
        if (*text && !IsSpace(*text))
            return false;
        if (out)
            *out = bNegative ? -fValue : fValue;
        return true;
    }

    // Formats into a stack buffer before touching the output. The limit passed on is the smaller
    // of size and the buffer's 64 bytes, so a larger size has no effect.
    template <class T>
    void FormatInto(Tolva_String& out, unsigned int size, char const* format, T value)
    {
        char acText[64];
        acText[0] = 0;
        Tolva_PrintfToBfr(acText, format, size < sizeof acText ? size : sizeof acText, Tolva_ForceNul::Yes, value);
        out = acText;
    }

    // Everything from U+0800 upward counts as 3, values above U+FFFF included. UTF16ToUTF8 and
    // GetBytesForUTF8 both rely on this function, which keeps the measured size and the written
    // bytes in step.
    unsigned int UTF8Bytes(wchar_t c)
    {
        unsigned int const u = static_cast<unsigned int>(c);
        return u < 0x80u ? 1u : u < 0x800u ? 2u : 3u;
    }
} // namespace
}

// -- Copying, joining and duplicating ----------------------------------------

unsigned int Tolva_StringUtil::Copy(char* dest, char const* source, unsigned int size) { return Tolva_StringUtil_Local::Copy(dest, source, size); }
unsigned int Tolva_StringUtil::Copy(wchar_t* dest, wchar_t const* source, unsigned int size) { return Tolva_StringUtil_Local::Copy(dest, source, size); }
unsigned int Tolva_StringUtil::Concatenate(char* dest, char const* source, unsigned int size) { return Tolva_StringUtil_Local::Concatenate(dest, source, size); }
unsigned int Tolva_StringUtil::Concatenate(wchar_t* dest, wchar_t const* source, unsigned int size) { return Tolva_StringUtil_Local::Concatenate(dest, source, size); }
char* Tolva_StringUtil::Duplicate(char const* text) { return Tolva_StringUtil_Local::Duplicate(text); }
wchar_t* Tolva_StringUtil::Duplicate(wchar_t const* text) { return Tolva_StringUtil_Local::Duplicate(text); }
char* Tolva_StringUtil::Replace(char const* text, char const* find, char const* with) { return Tolva_StringUtil_Local::Replace(text, find, with); }
wchar_t* Tolva_StringUtil::Replace(wchar_t const* text, wchar_t const* find, wchar_t const* with) { return Tolva_StringUtil_Local::Replace(text, find, with); }

// Selects the range by position instead of by search; positions and counts are in characters.
char* Tolva_StringUtil::Replace(char const* text, unsigned int position, unsigned int count, char const* with)
{
    return Tolva_StringUtil_Local::ReplaceAt(text, position, count, with);
}

wchar_t* Tolva_StringUtil::Replace(wchar_t const* text, unsigned int position, unsigned int count, wchar_t const* with)
{
    return Tolva_StringUtil_Local::ReplaceAt(text, position, count, with);
}

bool Tolva_StringUtil::ReplaceInPlace(char* buffer, unsigned int size, char const* find, char const* with, bool caseSensitive)
{
    return Tolva_StringUtil_Local::ReplaceInPlace(buffer, size, find, with, caseSensitive);
}

bool Tolva_StringUtil::ReplaceInPlace(wchar_t* buffer, unsigned int size, wchar_t const* find, wchar_t const* with, bool caseSensitive)
{
    return Tolva_StringUtil_Local::ReplaceInPlace(buffer, size, find, with, caseSensitive);
}

bool Tolva_StringUtil::ReplaceInPlace(char* buffer, unsigned int size, unsigned int position, unsigned int count, char const* with)
{
    return Tolva_StringUtil_Local::ReplaceInPlaceAt(buffer, size, position, count, with);
}

bool Tolva_StringUtil::ReplaceInPlace(wchar_t* buffer, unsigned int size, unsigned int position, unsigned int count, wchar_t const* with)
{
    return Tolva_StringUtil_Local::ReplaceInPlaceAt(buffer, size, position, count, with);
}

unsigned int Tolva_StringUtil::ReplaceAllChars(char* text, char from, char to) { return Tolva_StringUtil_Local::ReplaceAllChars(text, from, to); }
unsigned int Tolva_StringUtil::ReplaceAllChars(wchar_t* text, wchar_t from, wchar_t to) { return Tolva_StringUtil_Local::ReplaceAllChars(text, from, to); }

// Swaps bytes from both ends towards the middle, so the bytes of a multi-byte UTF-8 character are
// reversed as well.
unsigned int Tolva_StringUtil::Reverse(char* text)
{
    if (!text)
        return 0;
    unsigned int const uLength = Tolva_StringUtil_Local::Length(text);
    // For an empty text the end pointer below would lie before the buffer.
    if (uLength > 1)
    {
        for (char *pLow = text, *pHigh = text + uLength - 1; pLow < pHigh; ++pLow, --pHigh)
        {
            char const c = *pLow;
            *pLow = *pHigh;
            *pHigh = c;
        }
    }
    return uLength;
}

// -- Comparing and searching -------------------------------------------------

int Tolva_StringUtil::Compare(char const* a, char const* b, bool caseInsensitive, unsigned int count)
{
    // Null and empty are treated as the same value, which sorts before any other text. Settling
    // this first also means the C functions below never receive null.
    bool const bEmptyA = !a || !*a;
    bool const bEmptyB = !b || !*b;
    if (bEmptyA)
        return bEmptyB ? 0 : -1;
    if (bEmptyB)
        return 1;
    // A count of 0 means no limit, so whole texts are compared. Callers should use just the sign
    // of the result.
    if (count)
        return caseInsensitive ? ::strncasecmp(a, b, count) : std::strncmp(a, b, count);
    return caseInsensitive ? ::strcasecmp(a, b) : std::strcmp(a, b);
}

int Tolva_StringUtil::Compare(wchar_t const* a, wchar_t const* b, bool caseInsensitive)
{
    bool const bEmptyA = !a || !*a;
    bool const bEmptyB = !b || !*b;
    if (bEmptyA)
        return bEmptyB ? 0 : -1;
    if (bEmptyB)
        return 1;
    return caseInsensitive ? Tolva_wcsicmp(a, b) : Tolva_wcscmp(a, b);
}

// A null on either side gives 0, which reads as equal; Compare instead sorts null before a
// non-empty text.
int Tolva_StringUtil::strnicmp(char const* a, char const* b, unsigned long count)
{
    if (!a || !b)
        return 0;
    return ::strncasecmp(a, b, count);
}

bool Tolva_StringUtil::StartsWith(char const* text, char const* prefix, bool caseInsensitive) { return Tolva_StringUtil_Local::StartsWith(text, prefix, caseInsensitive); }
bool Tolva_StringUtil::StartsWith(wchar_t const* text, wchar_t const* prefix, bool caseInsensitive) { return Tolva_StringUtil_Local::StartsWith(text, prefix, caseInsensitive); }
bool Tolva_StringUtil::EndsWith(char const* text, char const* suffix, bool caseInsensitive) { return Tolva_StringUtil_Local::EndsWith(text, suffix, caseInsensitive); }
bool Tolva_StringUtil::EndsWith(wchar_t const* text, wchar_t const* suffix, bool caseInsensitive) { return Tolva_StringUtil_Local::EndsWith(text, suffix, caseInsensitive); }

bool Tolva_StringUtil::Contains(char const* text, char const* find, int* position)
{
    if (!text || !find)
        return false;
    // An empty find matches at 0 even in an empty text, which the case-insensitive variant
    // refuses.
    char const* pFound = std::strstr(text, find);
    if (!pFound)
        return false;
    if (position)
        *position = static_cast<int>(pFound - text);
    return true;
}

bool Tolva_StringUtil::Contains(wchar_t const* text, wchar_t const* find, int* position)
{
    if (!text || !find)
        return false;
    wchar_t const* pFound = Tolva_wcsstr(text, find);
    if (!pFound)
        return false;
    if (position)
        *position = static_cast<int>(pFound - text);
    return true;
}

bool Tolva_StringUtil::Contains_CaseInsensitive(char const* text, char const* find, int* position)
{
    return Tolva_StringUtil_Local::Contains(text, find, position, true);
}

bool Tolva_StringUtil::Contains_CaseInsensitive(wchar_t const* text, wchar_t const* find, int* position)
{
    return Tolva_StringUtil_Local::Contains(text, find, position, true);
}

bool Tolva_StringUtil::CompareAgainstWildcardString(char const* text, char const* pattern, bool caseInsensitive)
{
    if (!text || !pattern)
        return false;
    // Greedy matching that returns to the latest '*' on a mismatch: the same
    // answer as trying every split, in time bounded by text x pattern, so a
    // pattern full of stars typed at the console cannot stall the frame.
    char const* pStarPattern = nullptr;
    char const* pStarText = nullptr;
    // With text "abcbd" and pattern "a*bd", the star first covers nothing and 'b' matches, but 'c'
    // fails against 'd'. The star is then widened to "b" and to "bc", after which "bd" matches to
    // the end.
    while (*text)
    {
        if (*pattern == '*')
        {
            // A run of stars means the same as one star, and a star at the end of the pattern
            // accepts whatever text is left.
            while (*pattern == '*')
                ++pattern;
            if (!*pattern)
                return true;
            // Remembers where to resume: the pattern just after the star and the text the star has
            // not yet covered. A later star replaces both, since an earlier one need not be
            // widened again.
            pStarPattern = pattern;
            pStarText = text;
            continue;
        }
        // '?' stands for exactly one character, so it cannot match the end of the text.
        if (*pattern && (*pattern == '?' || Tolva_StringUtil_Local::SameChar(*text, *pattern, caseInsensitive)))
        {
            ++text;
            ++pattern;
            continue;
        }
        // With no star to widen, a mismatch is final.
        if (!pStarPattern)
            return false;
        pattern = pStarPattern;
        // Lets the star take one more character and tries the rest of the pattern again from
        // there.
        text = ++pStarText;
    }
    // The text is used up, so what remains of the pattern may consist just of stars, which match
    // nothing.
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

// Every word of tokens must occur somewhere in text, ignoring case and order: "sky blue" is found
// in "BlueSky". Words are parted by spaces and tabs, and tokens without a word give true.
bool Tolva_StringUtil::StringContainsTokens(Tolva_String const& text, Tolva_String const& tokens)
{
    char const* p = tokens.c_str();
    char const* const pText = text.c_str();
    for (;;)
    {
        while (*p == ' ' || *p == '\t')
            ++p;
        if (!*p)
            return true;
        char const* const pWord = p;
        while (*p && *p != ' ' && *p != '\t')
            ++p;
        // The word is passed with its length because it still sits inside tokens and has no
        // terminator of its own.
        if (!Tolva_StringUtil_Local::FindSpan(pText, pWord, static_cast<unsigned int>(p - pWord), true))
            return false;
    }
}

// Searching for the character 0 finds the terminator, as strchr does, and so returns a pointer to
// the end of the text.
char const* Tolva_StringUtil::FindFirstInstanceOfChar(char const* text, char c) { return text ? std::strchr(text, c) : nullptr; }
char* Tolva_StringUtil::FindFirstInstanceOfChar(char* text, char c) { return text ? std::strchr(text, c) : nullptr; }
wchar_t const* Tolva_StringUtil::FindFirstInstanceOfChar(wchar_t const* text, wchar_t c) { return Tolva_wcschr(text, c); }
wchar_t* Tolva_StringUtil::FindFirstInstanceOfChar(wchar_t* text, wchar_t c) { return Tolva_wcschr(text, c); }
char const* Tolva_StringUtil::FindLastInstanceOfChar(char const* text, char c) { return text ? std::strrchr(text, c) : nullptr; }
char* Tolva_StringUtil::FindLastInstanceOfChar(char* text, char c) { return text ? std::strrchr(text, c) : nullptr; }
wchar_t const* Tolva_StringUtil::FindLastInstanceOfChar(wchar_t const* text, wchar_t c) { return Tolva_wcsrchr(text, c); }
wchar_t* Tolva_StringUtil::FindLastInstanceOfChar(wchar_t* text, wchar_t c) { return Tolva_wcsrchr(text, c); }

unsigned int Tolva_StringUtil::CountInstancesOfCharacter(char const* text, char c) { return Tolva_StringUtil_Local::CountChar(text, c); }
unsigned int Tolva_StringUtil::CountInstancesOfCharacter(wchar_t const* text, wchar_t c) { return Tolva_StringUtil_Local::CountChar(text, c); }

unsigned int Tolva_StringUtil::CountInstancesOfString(char const* text, char const* find)
{
    if (!text || !find || !*find)
        return 0;
    std::size_t const uFind = std::strlen(find);
    unsigned int uCount = 0;
    // The search resumes behind each match, so overlapping occurrences are not counted: "aa"
    // occurs twice in "aaaa". An empty find was ruled out above because it would keep matching at
    // the same place.
    for (char const* p = std::strstr(text, find); p; p = std::strstr(p + uFind, find))
        ++uCount;
    return uCount;
}

bool Tolva_StringUtil::FindStringPartByIndex(char const* text, char separator, unsigned int index, unsigned int& start, unsigned int& length)
{
    // The callback reports a separator length of 1 or 0, which lets FindPart serve single
    // characters and longer separators alike.
    return Tolva_StringUtil_Local::FindPart(text, index, start, length,
                                            [separator](char const* p) { return *p == separator ? 1u : 0u; });
}

bool Tolva_StringUtil::FindStringPartByIndex(wchar_t const* text, wchar_t separator, unsigned int index, unsigned int& start, unsigned int& length)
{
    return Tolva_StringUtil_Local::FindPart(text, index, start, length,
                                            [separator](wchar_t const* p) { return *p == separator ? 1u : 0u; });
}

bool Tolva_StringUtil::FindStringPartByIndex(char const* text, char const* separator, unsigned int separatorLength, unsigned int index,
                                             unsigned int& start, unsigned int& length)
{
    // A missing or empty separator never matches: the text is one part.
    if (!separator)
        separatorLength = 0;
    // With "a::b::c", the separator "::" and index 1, the first two colons are stepped over
    // together and the part is start 3, length 1.
    return Tolva_StringUtil_Local::FindPart(text, index, start, length, [separator, separatorLength](char const* p) {
        // strncmp stops at a terminator, so testing near the end of the text does not read beyond
        // it.
        return separatorLength && std::strncmp(p, separator, separatorLength) == 0 ? separatorLength : 0u;
    });
}

// Pass the text on the first call and null afterwards, with the same state variable. The text is
// modified, since strtok_r overwrites delimiters with terminators, and the tokens point into it. A
// run of delimiters yields no empty tokens, unlike FindStringPartByIndex.
char* Tolva_StringUtil::Tokenise(char* text, char const* delimiters, char*& state)
{
    // Null for both text and state means there is nothing to continue from, which strtok_r must
    // not be asked to do.
    if (!delimiters || (!text && !state))
        return nullptr;
    return ::strtok_r(text, delimiters, &state);
}

wchar_t* Tolva_StringUtil::Tokenise(wchar_t* text, wchar_t const* delimiters, wchar_t*& state)
{
    if (!delimiters || (!text && !state))
        return nullptr;
    return std::wcstok(text, delimiters, &state);
}

// -- Case, white space, quotes and paths -------------------------------------

char Tolva_StringUtil::ToLower(char c) { return Tolva_StringUtil_Local::Lower(c); }
wchar_t Tolva_StringUtil::ToLower(wchar_t c) { return Tolva_StringUtil_Local::Lower(c); }
char Tolva_StringUtil::ToUpper(char c) { return Tolva_StringUtil_Local::Upper(c); }
wchar_t Tolva_StringUtil::ToUpper(wchar_t c) { return Tolva_StringUtil_Local::Upper(c); }
void Tolva_StringUtil::MakeLowercase(char* text) { Tolva_StringUtil_Local::MakeLowercase(text); }
void Tolva_StringUtil::MakeLowercase(wchar_t* text) { Tolva_StringUtil_Local::MakeLowercase(text); }
void Tolva_StringUtil::MakeUppercase(char* text) { Tolva_StringUtil_Local::MakeUppercase(text); }
void Tolva_StringUtil::MakeUppercase(wchar_t* text) { Tolva_StringUtil_Local::MakeUppercase(text); }

// Covers ASCII whatever the locale; PercentEncode depends on this to escape bytes above 127.
bool Tolva_StringUtil::IsAlphaNumeric(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool Tolva_StringUtil::IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char const* Tolva_StringUtil::StripWhitespace(char const* text, unsigned int mode, unsigned int* length) { return Tolva_StringUtil_Local::StripWhitespace(text, mode, length); }
wchar_t const* Tolva_StringUtil::StripWhitespace(wchar_t const* text, unsigned int mode, unsigned int* length) { return Tolva_StringUtil_Local::StripWhitespace(text, mode, length); }
char* Tolva_StringUtil::StripWhitespace(char* text, unsigned int mode) { return Tolva_StringUtil_Local::StripWhitespaceInPlace(text, mode); }
wchar_t* Tolva_StringUtil::StripWhitespace(wchar_t* text, unsigned int mode) { return Tolva_StringUtil_Local::StripWhitespaceInPlace(text, mode); }

char const* Tolva_StringUtil::StripQuotes(char const* text, unsigned int* length) { return Tolva_StringUtil_Local::StripQuotes(text, length); }
wchar_t const* Tolva_StringUtil::StripQuotes(wchar_t const* text, unsigned int* length) { return Tolva_StringUtil_Local::StripQuotes(text, length); }
char* Tolva_StringUtil::StripQuotes(char* text) { return Tolva_StringUtil_Local::StripQuotesInPlace(text); }
wchar_t* Tolva_StringUtil::StripQuotes(wchar_t* text) { return Tolva_StringUtil_Local::StripQuotesInPlace(text); }

bool Tolva_StringUtil::StripExtension(char* text) { return Tolva_StringUtil_Local::StripExtension(text); }
bool Tolva_StringUtil::StripExtension(wchar_t* text) { return Tolva_StringUtil_Local::StripExtension(text); }

char const* Tolva_StringUtil::GetExtension(char const* text)
{
    char const* pDot = text ? std::strrchr(text, '.') : nullptr;
    // The result points into text just behind the '.'. It is an empty text when the '.' comes
    // last, and null when there is no '.'.
    return pDot ? pDot + 1 : nullptr;
}

// Keeps the '.' and rewrites what follows, so extension is given without one; a null extension
// leaves the path ending in the '.'. With size 8, "sky.png" and "jpeg" become "sky.jpe", cut to
// leave room for the terminator.
bool Tolva_StringUtil::ReplaceExtension(char* path, char const* extension, unsigned int size)
{
    char* pDot = path ? std::strrchr(path, '.') : nullptr;
    if (!pDot || size == 0)
        return false;
    unsigned int i = static_cast<unsigned int>(pDot - path) + 1;
    if (extension)
    {
        for (; *extension && i + 1 < size; ++extension, ++i)
            path[i] = *extension;
    }
    // A path already longer than size is cut to fit.
    path[i < size ? i : size - 1] = 0;
    return true;
}

// False means that no separator was found and the path is unchanged. "a/b/c.txt" becomes "c.txt".
bool Tolva_StringUtil::StripPath(char* path)
{
    if (!path)
        return false;
    char* pSeparator = nullptr;
    for (char* p = path; *p; ++p)
    {
        if (*p == '/' || *p == '\\')
            pSeparator = p;
    }
    if (!pSeparator)
        return false;
    // The name moves forward within its own buffer, so the ranges may overlap; the extra byte
    // takes the terminator along.
    std::memmove(path, pSeparator + 1, std::strlen(pSeparator + 1) + 1);
    return true;
}

wchar_t const* Tolva_StringUtil::SkipInlineFormatting(wchar_t const* text)
{
    if (!text)
        return nullptr;
    // The outer loop skips several marks in a row and stops at the first displayed character.
    while (*text == INLINE_FORMAT_START)
    {
        while (*text && *text != INLINE_FORMAT_END)
            ++text;
        // Steps over the end character just when there is one; an unclosed mark leaves the pointer
        // on the terminator.
        if (*text)
            ++text;
    }
    return text;
}

// Counts what StripInlineFormatting would write given enough room, without the terminator.
unsigned int Tolva_StringUtil::GetStringLengthWithFormattingRemoved(wchar_t const* text)
{
    unsigned int uCount = 0;
    if (text)
    {
        Tolva_StringUtil_Local::ForEachDisplayed(text, [&uCount](wchar_t) {
            ++uCount;
            return true;
        });
    }
    return uCount;
}

unsigned int Tolva_StringUtil::StripInlineFormatting(wchar_t const* source, wchar_t* dest, unsigned int size)
{
    return Tolva_StringUtil_Local::StripInlineFormatting(source, dest, size);
}

unsigned int Tolva_StringUtil::StripInlineFormatting(wchar_t const* source, char* dest, unsigned int size)
{
    return Tolva_StringUtil_Local::StripInlineFormatting(source, dest, size);
}

unsigned int Tolva_StringUtil::GetHashID(char const* text) { return Tolva_GetHashID(text); }
unsigned int Tolva_StringUtil::GetHashID(wchar_t const* text) { return Tolva_GetHashID(text); }

// -- Numbers and text --------------------------------------------------------

bool Tolva_StringUtil::GetIntValue(char const* text, int* out, bool forceHex) { return Tolva_StringUtil_Local::GetIntValue(text, out, forceHex); }
bool Tolva_StringUtil::GetIntValue(wchar_t const* text, int* out, bool forceHex) { return Tolva_StringUtil_Local::GetIntValue(text, out, forceHex); }
bool Tolva_StringUtil::GetFloatValue(char const* text, float* out) { return Tolva_StringUtil_Local::GetFloatValue(text, out); }
bool Tolva_StringUtil::GetFloatValue(wchar_t const* text, float* out) { return Tolva_StringUtil_Local::GetFloatValue(text, out); }

bool Tolva_StringUtil::GetBoolValue(char const* text, bool* out)
{
    if (!text || !*text)
        return false;
    // Only the first character decides for a digit: "10" is true, "0.5" false.
    if (*text == '0' || *text == '1')
    {
        if (out)
            *out = *text == '1';
        return true;
    }
    return Tolva_StringUtil_Local::ParseBoolWord(text, out);
}

bool Tolva_StringUtil::GetBoolValue(wchar_t const* text, bool* out)
{
    if (!text || !*text)
        return false;
    // A digit must stand alone here, so L"10" is refused although the narrow overload takes "10"
    // as true.
    if ((text[0] == L'0' || text[0] == L'1') && text[1] == 0)
    {
        if (out)
            *out = text[0] == L'1';
        return true;
    }
    return Tolva_StringUtil_Local::ParseBoolWord(text, out);
}

void Tolva_StringUtil::ToString(int value, char const* format, Tolva_String& out) { Tolva_StringUtil_Local::FormatInto(out, 64, format, value); }
void Tolva_StringUtil::ToString(unsigned int value, char const* format, Tolva_String& out) { Tolva_StringUtil_Local::FormatInto(out, 64, format, value); }
void Tolva_StringUtil::ToString(long long value, Tolva_String& out) { Tolva_StringUtil_Local::FormatInto(out, 32, "%lli", value); }
void Tolva_StringUtil::ToString(float value, Tolva_String& out) { Tolva_StringUtil_Local::FormatInto(out, 64, "%.6f", static_cast<double>(value)); }
void Tolva_StringUtil::ToString(float value, char const* format, Tolva_String& out) { Tolva_StringUtil_Local::FormatInto(out, 64, format, static_cast<double>(value)); }

void Tolva_StringUtil::ToString(Tolva_Vector_3 const& value, Tolva_String& out)
{
    // FormatInto handles a single value, so the three components are formatted together here.
    char acText[128];
    Tolva_PrintfToBfr(acText, "( %.6f, %.6f, %.6f )", sizeof acText, Tolva_ForceNul::Yes, static_cast<double>(value.x),
                      static_cast<double>(value.y), static_cast<double>(value.z));
    out = acText;
}

void Tolva_StringUtil::ToString(unsigned long long value, Tolva_String& out)
{
    char acDigits[21];   // 18446744073709551615 and the terminator
    // Digits come out lowest first, so the buffer is filled from its end backwards: 305 stores
    // '5', '0' and then '3', and p ends at the first digit.
    char* p = acDigits + sizeof acDigits;
    *--p = 0;
    // The body runs at least once, so that 0 gives "0" and not an empty text.
    do
    {
        *--p = static_cast<char>('0' + value % 10u);
        value /= 10u;
    } while (value != 0);
    out = p;
}

// Picks the largest unit that gives at least 1, with more decimals for larger units: 2048 gives "2
// K" and 1572864 gives "1.5 M". Below 1024 the plain number is written without a unit.
void Tolva_StringUtil::ToFriendlyByteString(unsigned int bytes, Tolva_String& out)
{
    if (bytes < 1024u)
        Tolva_StringUtil_Local::FormatInto(out, 64, "%d", static_cast<int>(bytes));
    else if (bytes < 1048576u)
        Tolva_StringUtil_Local::FormatInto(out, 64, "%.0f K", static_cast<double>(static_cast<float>(bytes) / 1024.0f));
    else if (bytes < 1073741824u)
        Tolva_StringUtil_Local::FormatInto(out, 64, "%.1f M", static_cast<double>(static_cast<float>(bytes) / 1048576.0f));
    else
        Tolva_StringUtil_Local::FormatInto(out, 64, "%.2f G", static_cast<double>(static_cast<float>(bytes) / 1073741824.0f));
}

// -- Encodings ---------------------------------------------------------------

unsigned int Tolva_StringUtil::UTF16ToUTF8(wchar_t const* source, char* dest, unsigned int size)
{
    if (!dest || size == 0)
        return 0;
    unsigned int uWritten = 0;
    if (source)
    {
        for (; *source; ++source)
        {
            unsigned int const c = static_cast<unsigned int>(*source);
            unsigned int const uBytes = Tolva_StringUtil_Local::UTF8Bytes(*source);
            // Tests the whole sequence plus the terminator before writing, so a character that
            // does not fit is left out completely.
            if (uWritten + uBytes + 1 > size)
                break;
            if (uBytes == 1)
            {
                dest[uWritten++] = static_cast<char>(c);
            }
            else if (uBytes == 2)
            {
                // The lead takes the upper 5 bits and the second byte the lower 6: U+00E9 becomes
                // C3 A9.
                dest[uWritten++] = static_cast<char>(0xC0u | (c >> 6));
                dest[uWritten++] = static_cast<char>(0x80u | (c & 0x3Fu));
            }
            else
            {
                // Above U+FFFF the lead keeps its low byte only; hashes of wide
                // names depend on exactly these bytes.
                dest[uWritten++] = static_cast<char>((0xE0u | (c >> 12)) & 0xFFu);
                // With the lead above, U+20AC is written as E2 82 AC.
                dest[uWritten++] = static_cast<char>(0x80u | ((c >> 6) & 0x3Fu));
                dest[uWritten++] = static_cast<char>(0x80u | (c & 0x3Fu));
            }
        }
    }
    dest[uWritten] = 0;
    return uWritten;
}

unsigned int Tolva_StringUtil::UTF8ToUTF16(char const* source, wchar_t* dest, unsigned int size)
{
    using Tolva_StringUtil_Local::kReplacementChar;
    if (!dest || size == 0)
        return 0;
    unsigned int uWritten = 0;
    // Returns false once just the terminator's place is left; bRoom carries that answer out and
    // ends the loop.
    auto emit = [&](unsigned int c) {
        if (uWritten + 1 >= size)
            return false;
        dest[uWritten++] = static_cast<wchar_t>(c);
        return true;
    };

    if (source)
    {
        // The sequence being read: the bits gathered so far, the bytes still due, and the smallest
        // value its length may encode.
        unsigned int uCodePoint = 0;
        unsigned int uPending = 0;    // continuation bytes still expected
        unsigned int uSmallest = 0;   // below this the sequence was overlong
        bool bRoom = true;
        for (unsigned char const* p = reinterpret_cast<unsigned char const*>(source); *p && bRoom; ++p)
        {
            unsigned int const b = *p;
            if (b < 0x80u)
            {
                // An ASCII byte inside an unfinished sequence ends it. The broken part yields one
                // replacement character, and the byte itself is still kept.
                if (uPending)
                {
                    uPending = 0;
                    bRoom = emit(kReplacementChar);
                }
                bRoom = bRoom && emit(b);
            }
            else if ((b & 0xC0u) == 0x80u)
            {
                // A continuation byte with no lead before it is replaced on its own.
                if (!uPending)
                {
                    bRoom = emit(kReplacementChar);
                }
                else
                {
                    // Each continuation byte adds 6 bits. For C3 A9 the lead leaves 3, and 3 * 64
                    // + 29 hex gives U+00E9.
                    uCodePoint = (uCodePoint << 6) | (b & 0x3Fu);
                    if (--uPending == 0)
                    {
                        // Overlong forms, surrogate halves (never characters
                        // of their own in UTF-8) and code points past U+FFFF.
                        bool const bValid = uCodePoint >= uSmallest && uCodePoint <= 0xFFFFu &&
                                            (uCodePoint < 0xD800u || uCodePoint > 0xDFFFu);
                        bRoom = emit(bValid ? uCodePoint : kReplacementChar);
                    }
                }
            }
            else
            {
                // A new lead byte also ends an unfinished sequence, and then starts its own below.
                if (uPending)
                {
                    uPending = 0;
                    bRoom = emit(kReplacementChar);
                }
                if ((b & 0xE0u) == 0xC0u)
                {
                    uCodePoint = b & 0x1Fu;
                    uPending = 1;
                    // Two bytes must encode at least 80 hex. C0 80 would decode to 0, falls below
                    // this and is replaced.
                    uSmallest = 0x80u;
                }
                else if ((b & 0xF0u) == 0xE0u)
                {
                    uCodePoint = b & 0x0Fu;
                    uPending = 2;
                    uSmallest = 0x800u;
                }
                else if ((b & 0xF8u) == 0xF0u)
                {
                    // Four-byte sequences are read to their end although their values exceed
                    // U+FFFF, so that one such character yields a single replacement instead of
                    // one for each byte.
                    uCodePoint = b & 0x07u;
                    uPending = 3;
                    uSmallest = 0x10000u;
                }
                else
                {
                    // Bytes from F8 upward start no sequence known here.
                    bRoom = bRoom && emit(kReplacementChar);
                }
            }
        }
        if (uPending && bRoom)
            emit(kReplacementChar);   // the text ended inside a sequence
    }
    dest[uWritten] = 0;
    return uWritten;
}

unsigned int Tolva_StringUtil::GetBytesForUTF8(wchar_t const* text)
{
    if (!text)
        return 0;
    // Starts at 1 for the terminator, so the result can serve directly as the size for
    // UTF16ToUTF8. A text holding just U+00E9 gives 3; null gives 0.
    unsigned int uBytes = 1;
    for (; *text; ++text)
        uBytes += Tolva_StringUtil_Local::UTF8Bytes(*text);
    return uBytes;
}

unsigned int Tolva_StringUtil::GetLengthFromUTF8(char const* text)
{
    if (!text)
        return 0;
    unsigned int uCount = 0;
    for (unsigned char const* p = reinterpret_cast<unsigned char const*>(text); *p;)
    {
        // The length is taken from the lead byte alone, without validation, and is at most 3. A
        // four-byte sequence therefore counts as 2: its first three bytes, then the last one by
        // itself.
        unsigned int const uStep = *p >= 0xE0u ? 3u : *p >= 0xC0u ? 2u : 1u;
        ++uCount;
        // A sequence cut short by the terminator ends the count there.
        for (unsigned int i = 0; i < uStep && *p; ++i)
            ++p;
    }
    // Includes the terminator: C3 A9 E2 82 AC holds two characters and gives 3.
    return uCount + 1;
}

// Works on bytes, so the input is escaped in its own encoding: a space becomes %20, and C3 A9
// becomes %C3%A9. The output is cut to fit and terminated.
unsigned int Tolva_StringUtil::PercentEncode(char const* text, char* dest, unsigned int size)
{
    if (!dest || size == 0)
        return 0;
    unsigned int uWritten = 0;
    if (text)
    {
        static char const ls_acHex[] = "0123456789ABCDEF";
        for (unsigned char const* p = reinterpret_cast<unsigned char const*>(text); *p; ++p)
        {
            unsigned int const b = *p;
            if (IsAlphaNumeric(static_cast<char>(b)) || b == '-' || b == '.' || b == '_' || b == '~')
            {
                // Room for this character and the terminator.
                if (uWritten + 2 > size)
                    break;
                dest[uWritten++] = static_cast<char>(b);
                continue;
            }
            // Such a byte cannot occur in UTF-8 and is dropped from the output.
            if (b >= 0xF8u)
                continue;
            // Room for the escapes of the whole sequence this byte starts.
            unsigned int const uNeeded = b >= 0xF0u ? 12u : b >= 0xE0u ? 9u : b >= 0xC0u ? 6u : 3u;
            // Reserving for the full sequence at its lead byte makes a cut fall before a character
            // instead of between its escapes.
            if (uWritten + uNeeded + 2 > size)
                break;
            dest[uWritten++] = '%';
            // The upper 4 bits give the first hex digit and the lower 4 the second: C3 is written
            // as 'C' and '3'.
            dest[uWritten++] = ls_acHex[b >> 4];
            dest[uWritten++] = ls_acHex[b & 0x0Fu];
        }
    }
    dest[uWritten] = 0;
    return uWritten;
}

unsigned int Tolva_StringUtil::GetBase64MaxEncodedLength(unsigned int length)
{
    return Tolva_Base64::GetMaxEncodedLength(length);
}

unsigned int Tolva_StringUtil::Base64Encode(void const* data, unsigned int length, char* out, unsigned int size,
                                            char const* alphabet)
{
    return Tolva_Base64::Encode(data, length, out, size, alphabet);
}

unsigned int Tolva_StringUtil::Base64Decode(char const* text, void* out, unsigned int size, char const* table)
{
    return Tolva_Base64::Decode(text, out, size, table);
}
