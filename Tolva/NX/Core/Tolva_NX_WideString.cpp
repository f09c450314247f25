/*
 * Null-tolerant wide-string helpers that work on zero-terminated text, one character at a time.
 * The four comparisons share one template, CompareN, and differ just in the count and the
 * character mapping they pass. The searches come in const and mutable forms, the mutable one
 * casting and calling the const one, so the scanning logic exists once. The copying functions take
 * no destination size, so the caller must provide enough room.
 */
#include "Tolva/Independent/Core/Tolva_WideString.h"

#include <cwctype>

namespace Tolva_NX_WideString_Local
{
namespace
{
    // The library's lower-case mapping for the current locale.
    wchar_t Lower(wchar_t c)
    {
        return static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
    }

    // Difference of two characters subtracted as unsigned and read as int.
    int Difference(wchar_t a, wchar_t b)
    {
        // Unsigned subtraction wraps instead of overflowing: for 'a' and 'b', 97 - 98 gives
        // 0xFFFFFFFF, read back as -1.
        return static_cast<int>(static_cast<unsigned int>(a) - static_cast<unsigned int>(b));
    }

    // Compares at most count characters, after mapping each through fold.
    template <class Fold>
    int CompareN(wchar_t const* a, wchar_t const* b, std::size_t count, Fold fold)
    {
        // A null on either side compares as equal, so a result of 0 does not prove that both
        // strings exist.
        if (!a || !b)
            return 0;
        for (; count > 0; --count, ++a, ++b)
        {
            wchar_t const ca = fold(*a);
            wchar_t const cb = fold(*b);
            if (ca != cb)
                return Difference(ca, cb);
            // Both characters are equal here, so a zero means both strings ended together; going
            // on would read past their terminators.
            if (ca == 0)
                break;
        }
        return 0;
    }

    wchar_t Same(wchar_t c) { return c; }
} // namespace
}

std::size_t Tolva_wcslen(wchar_t const* text)
{
    if (!text)
        return 0;
    wchar_t const* p = text;
    while (*p)
        ++p;
    return static_cast<std::size_t>(p - text);
}

wchar_t* Tolva_wcscpy(wchar_t* dest, wchar_t const* source)
{
    if (!dest || !source)
        return nullptr;
    wchar_t* p = dest;
    while ((*p++ = *source++) != 0)
    {
    }
    return dest;
}

wchar_t* Tolva_wcscat(wchar_t* dest, wchar_t const* source)
{
    if (!dest || !source)
        return nullptr;
    // The copy starts on dest's old terminator: appending "cd" to "ab" writes three characters
    // from dest + 2. The two strings must not overlap.
    Tolva_wcscpy(dest + Tolva_wcslen(dest), source);
    return dest;
}

wchar_t* Tolva_wcsncpy(wchar_t* dest, wchar_t const* source, std::size_t count)
{
    if (!dest || !source)
        return nullptr;
    std::size_t i = 0;
    for (; i < count && source[i] != 0; ++i)
        dest[i] = source[i];
    // Pads the rest with zeros. When source has count or more characters nothing is padded, and
    // dest gets no terminator.
    for (; i < count; ++i)
        dest[i] = 0;
    return dest;
}

wchar_t const* Tolva_wcschr(wchar_t const* text, wchar_t c)
{
    if (!text)
        return nullptr;
    for (;; ++text)
    {
        // Tested before the end check, so searching for 0 returns the terminator's position.
        if (*text == c)
            return text;
        if (*text == 0)
            return nullptr;
    }
}

wchar_t* Tolva_wcschr(wchar_t* text, wchar_t c)
{
    return const_cast<wchar_t*>(Tolva_wcschr(static_cast<wchar_t const*>(text), c));
}

wchar_t const* Tolva_wcsrchr(wchar_t const* text, wchar_t c)
{
    // Searching for 0 gives null here, unlike in Tolva_wcschr.
    if (!text || c == 0)
        return nullptr;
    wchar_t const* pFound = nullptr;
    for (; *text; ++text)
    {
        if (*text == c)
            pFound = text;
    }
    return pFound;
}

wchar_t* Tolva_wcsrchr(wchar_t* text, wchar_t c)
{
    return const_cast<wchar_t*>(Tolva_wcsrchr(static_cast<wchar_t const*>(text), c));
}

wchar_t const* Tolva_wcsstr(wchar_t const* text, wchar_t const* pattern)
{
    if (!text || !pattern)
        return nullptr;
    if (*pattern == 0)
        return text;
    for (; *text; ++text)
    {
        if (*text != *pattern)
            continue;
        wchar_t const* t = text;
        wchar_t const* p = pattern;
        while (*p && *t == *p)
        {
            ++t;
            ++p;
        }
        if (*p == 0)
            return text;
        if (*t == 0)
            return nullptr;   // the rest of text is shorter than the pattern
    }
    return nullptr;
}

wchar_t* Tolva_wcsstr(wchar_t* text, wchar_t const* pattern)
{
    return const_cast<wchar_t*>(Tolva_wcsstr(static_cast<wchar_t const*>(text), pattern));
}

int Tolva_wcscmp(wchar_t const* a, wchar_t const* b)
{
    // The largest size_t as count leaves a difference or the terminator to end the comparison.
    return Tolva_NX_WideString_Local::CompareN(a, b, static_cast<std::size_t>(-1), Tolva_NX_WideString_Local::Same);
}

int Tolva_wcsncmp(wchar_t const* a, wchar_t const* b, std::size_t count)
{
    return Tolva_NX_WideString_Local::CompareN(a, b, count, Tolva_NX_WideString_Local::Same);
}

int Tolva_wcsicmp(wchar_t const* a, wchar_t const* b)
{
    return Tolva_NX_WideString_Local::CompareN(a, b, static_cast<std::size_t>(-1), Tolva_NX_WideString_Local::Lower);
}

int Tolva_wcsnicmp(wchar_t const* a, wchar_t const* b, std::size_t count)
{
    return Tolva_NX_WideString_Local::CompareN(a, b, count, Tolva_NX_WideString_Local::Lower);
}
