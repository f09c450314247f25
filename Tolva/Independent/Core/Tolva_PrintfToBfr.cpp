#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"

#include <cstdio>

namespace Tolva_PrintfToBfr_Local
{
    // Room for one numeric conversion's text and its terminator.
    constexpr unsigned int kScratchSize = 64;

    // Widths and precisions handed to the C library are capped: the text is
    // cut to the scratch area anyway, and the cap keeps the library from
    // padding millions of characters into it. Any cap of 64 or more leaves the
    // kept characters unchanged.
    constexpr int kMaxNumericField = 1024;

    // Digits are read up to this value; larger fields saturate here.
    constexpr int kMaxField = 0x7FFFFFF;

    enum Flag : unsigned int
    {
        kFlagMinus = 1u << 0,
        kFlagPlus = 1u << 1,
        kFlagSpace = 1u << 2,
        kFlagHash = 1u << 3,
        kFlagZero = 1u << 4,
    };

    // Integer size selected by the length modifiers.
    enum class IntSize
    {
        Char,       // hh
        Short,      // h
        Int,        // none
        Long,       // l
        LongLong,   // ll, z, L
    };

    template <class CharT> struct OtherWidth;
    template <> struct OtherWidth<char> { using Type = wchar_t; };
    template <> struct OtherWidth<wchar_t> { using Type = char; };

    // Narrow to narrow / wide to wide: unchanged.
    inline char ToBufferChar(char c, char*) { return c; }
    inline wchar_t ToBufferChar(wchar_t c, wchar_t*) { return c; }
    // Narrow into wide: the byte as an unsigned value (0xE9 -> U+00E9).
    inline wchar_t ToBufferChar(char c, wchar_t*) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); }
    // Wide into narrow: anything a byte cannot hold becomes '?'.
    inline char ToBufferChar(wchar_t c, char*)
    {
        return static_cast<unsigned int>(c) < 256u ? static_cast<char>(static_cast<unsigned char>(c)) : '?';
    }

    template <class CharT>
    inline bool IsDigit(CharT c)
    {
        return c >= '0' && c <= '9';
    }

    template <class CharT>
    int ReadField(CharT const*& f)
    {
        int iValue = 0;
        for (; IsDigit(*f); ++f)
        {
            if (iValue < kMaxField)
                iValue = iValue * 10 + static_cast<int>(*f - '0');
        }
        return iValue;
    }

    inline char* WriteNumber(char* p, int iValue)
    {
        char acDigits[12];
        int iCount = 0;
        do
        {
            acDigits[iCount++] = static_cast<char>('0' + iValue % 10);
            iValue /= 10;
        } while (iValue != 0);
        while (iCount > 0)
            *p++ = acDigits[--iCount];
        return p;
    }

    // Writes the digits of value backwards from pEnd and returns their start.
    inline char* PlainDigits(char* pEnd, unsigned long long uValue, unsigned int uBase, bool bUpper)
    {
        char const* const szDigits = bUpper ? "0123456789ABCDEF" : "0123456789abcdef";
        char* p = pEnd;
        do
        {
            *--p = szDigits[uValue % uBase];
            uValue /= uBase;
        } while (uValue != 0);
        return p;
    }

    // The text the C library gives an integer conversion with at most the
    // '-' and '0' flags and a width that fits the scratch area (no precision,
    // sign or prefix flags): the common "%d", "%02d", "%08X", "%-4u".
    inline unsigned int SimpleInteger(char* acScratch, unsigned long long uMagnitude, bool bNegative, unsigned int uBase, bool bUpper,
                                      unsigned int uFlags, int iWidth)
    {
        char acDigits[24];
        char const* const pDigitsEnd = acDigits + sizeof acDigits;
        char const* pDigits = PlainDigits(acDigits + sizeof acDigits, uMagnitude, uBase, bUpper);
        unsigned int const uBody = static_cast<unsigned int>(pDigitsEnd - pDigits) + (bNegative ? 1u : 0u);
        unsigned int const uWidth = iWidth > 0 ? static_cast<unsigned int>(iWidth) : 0u;
        unsigned int uPad = uWidth > uBody ? uWidth - uBody : 0u;
        bool const bLeft = (uFlags & kFlagMinus) != 0;
        bool const bZeros = !bLeft && (uFlags & kFlagZero) != 0;
        char* p = acScratch;
        if (!bLeft && !bZeros)
            for (; uPad > 0; --uPad) *p++ = ' ';
        if (bNegative)
            *p++ = '-';
        if (bZeros)
            for (; uPad > 0; --uPad) *p++ = '0';
        while (pDigits != pDigitsEnd)
            *p++ = *pDigits++;
        for (; uPad > 0; --uPad)
            *p++ = ' ';
        return static_cast<unsigned int>(p - acScratch);
    }

    // The conversion's own printf directive, rebuilt from what was read
    // (fields already resolved), for the C library.
    inline void BuildSpec(char* pSpec, unsigned int uFlags, int iWidth, int iPrecision, bool bDotOnly,
                          char const* szLength, char cConversion)
    {
        char* p = pSpec;
        *p++ = '%';
        if (uFlags & kFlagMinus) *p++ = '-';
        if (uFlags & kFlagPlus) *p++ = '+';
        if (uFlags & kFlagSpace) *p++ = ' ';
        if (uFlags & kFlagHash) *p++ = '#';
        if (uFlags & kFlagZero) *p++ = '0';
        if (iWidth >= 0)
            p = WriteNumber(p, iWidth < kMaxNumericField ? iWidth : kMaxNumericField);
        if (iPrecision >= 0)
        {
            *p++ = '.';
            p = WriteNumber(p, iPrecision < kMaxNumericField ? iPrecision : kMaxNumericField);
        }
        else if (bDotOnly)
        {
            *p++ = '.';   // the library reads a lone '.' as precision 0
        }
        for (; *szLength; ++szLength)
            *p++ = *szLength;
        *p++ = cConversion;
        *p = 0;
    }

    inline char const* IntLengthText(IntSize eSize)
    {
        switch (eSize)
        {
        case IntSize::Char: return "hh";
        case IntSize::Short: return "h";
        case IntSize::Long: return "l";
        case IntSize::LongLong: return "ll";
        case IntSize::Int: break;
        }
        return "";
    }

    // The library's text of one numeric conversion, cut to the scratch area.
    template <class T>
    unsigned int LibraryFormat(char* acScratch, char const* szSpec, T value)
    {
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
        int const iLength = std::snprintf(acScratch, kScratchSize, szSpec, value);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
        if (iLength < 0)
            return 0;
        return static_cast<unsigned int>(iLength) < kScratchSize ? static_cast<unsigned int>(iLength) : kScratchSize - 1;
    }

    template <class CharT>
    unsigned int Format(CharT* const buffer, CharT const* f, va_list args, unsigned int const capacity, bool const bForceNul)
    {
        using OtherT = typename OtherWidth<CharT>::Type;
        static char const s_acNull[] = "[NULL]";

        if (!buffer || !f || capacity == 0)
            return 0;

        CharT* out = buffer;
        CharT* const end = buffer + capacity;

        while (*f && out != end)
        {
            if (*f != '%')
            {
                *out++ = *f++;
                continue;
            }

            CharT const* const pSpecStart = f++;

            unsigned int uFlags = 0;
            for (;; ++f)
            {
                if (*f == '-') uFlags |= kFlagMinus;
                else if (*f == '+') uFlags |= kFlagPlus;
                else if (*f == ' ') uFlags |= kFlagSpace;
                else if (*f == '#') uFlags |= kFlagHash;
                else if (*f == '0') uFlags |= kFlagZero;
                else break;
            }

            int iWidth = -1;
            bool bWidthArg = false;
            if (*f == '*')
            {
                bWidthArg = true;
                ++f;
            }
            else if (IsDigit(*f))
            {
                iWidth = ReadField(f);
            }

            int iPrecision = -1;
            bool bPrecisionArg = false;
            bool bDotOnly = false;
            if (*f == '.')
            {
                ++f;
                if (*f == '*')
                {
                    bPrecisionArg = true;
                    ++f;
                }
                else if (IsDigit(*f))
                {
                    iPrecision = ReadField(f);
                }
                else
                {
                    bDotOnly = true;
                }
            }

            unsigned int uH = 0;
            unsigned int uL = 0;
            bool bLongDouble = false;
            bool bSizeT = false;
            for (;; ++f)
            {
                if (*f == 'h') ++uH;
                else if (*f == 'l') ++uL;
                else if (*f == 'L') bLongDouble = true;
                else if (*f == 'z') bSizeT = true;
                else break;
            }
            IntSize eSize = IntSize::Int;
            if (uL >= 2 || bSizeT || bLongDouble) eSize = IntSize::LongLong;
            else if (uL == 1) eSize = IntSize::Long;
            else if (uH >= 2) eSize = IntSize::Char;
            else if (uH == 1) eSize = IntSize::Short;

            CharT const cConversion = *f;
            if (cConversion == 0)
            {
                // The format ended inside a conversion directive: keep its text.
                for (CharT const* p = pSpecStart; p != f && out != end; ++p)
                    *out++ = *p;
                break;
            }
            ++f;

            bool const bNumeric = cConversion == 'd' || cConversion == 'i' || cConversion == 'o' || cConversion == 'u' ||
                                  cConversion == 'x' || cConversion == 'X' || cConversion == 'e' || cConversion == 'E' ||
                                  cConversion == 'f' || cConversion == 'g' || cConversion == 'G' || cConversion == 'p';
            bool const bText = cConversion == 's' || cConversion == 'S' || cConversion == 'c' || cConversion == 'C';

            if (!bNumeric && !bText)
            {
                if (cConversion == '%')
                {
                    *out++ = '%';
                }
                else if (cConversion == 'n')
                {
                    long long const llWritten = out - buffer;
                    switch (eSize)
                    {
                    case IntSize::Char: if (signed char* p = va_arg(args, signed char*)) *p = static_cast<signed char>(llWritten); break;
                    case IntSize::Short: if (short* p = va_arg(args, short*)) *p = static_cast<short>(llWritten); break;
                    case IntSize::Int: if (int* p = va_arg(args, int*)) *p = static_cast<int>(llWritten); break;
                    case IntSize::Long: if (long* p = va_arg(args, long*)) *p = static_cast<long>(llWritten); break;
                    case IntSize::LongLong: if (long long* p = va_arg(args, long long*)) *p = llWritten; break;
                    }
                }
                else
                {
                    // Not a conversion of ours: copied as written, no argument used.
                    for (CharT const* p = pSpecStart; p != f && out != end; ++p)
                        *out++ = *p;
                }
                continue;
            }

            // Fields given as arguments come before the value.
            if (bWidthArg)
            {
                int const iArg = va_arg(args, int);
                if (iArg < 0)
                {
                    uFlags |= kFlagMinus;
                    iWidth = iArg < -kMaxField ? kMaxField : -iArg;   // also keeps INT_MIN from overflowing
                }
                else
                {
                    iWidth = iArg;
                }
            }
            if (bPrecisionArg)
            {
                int const iArg = va_arg(args, int);
                iPrecision = iArg < 0 ? -1 : iArg;
            }

            if (bText)
            {
                // 's' and 'c' take the buffer's own width, 'S' and 'C' the
                // other; an 'l' asks for wide and an 'h' for narrow, as printf
                // has it, so "%ls" stays a wide string in a narrow format.
                bool const bString = cConversion == 's' || cConversion == 'S';
                bool bOwnWidth = cConversion == 's' || cConversion == 'c';
                if (uL > 0)
                    bOwnWidth = sizeof(CharT) == sizeof(wchar_t);
                else if (uH > 0)
                    bOwnWidth = sizeof(CharT) == sizeof(char);

                CharT const* pOwn = nullptr;
                OtherT const* pOther = nullptr;
                char const* pNull = nullptr;
                CharT acOwnChar[2] = {0, 0};
                OtherT acOtherChar[2] = {0, 0};
                if (bString)
                {
                    if (bOwnWidth)
                        pOwn = va_arg(args, CharT const*);
                    else
                        pOther = va_arg(args, OtherT const*);
                    if (!pOwn && !pOther)
                        pNull = s_acNull;
                }
                else if (bOwnWidth)
                {
                    acOwnChar[0] = static_cast<CharT>(va_arg(args, int));
                    pOwn = acOwnChar;
                }
                else
                {
                    acOtherChar[0] = static_cast<OtherT>(va_arg(args, int));
                    pOther = acOtherChar;
                }

                // A character counts even when it is 0.
                unsigned int const uLimit = iPrecision >= 0 ? static_cast<unsigned int>(iPrecision) : ~0u;
                unsigned int uLength = 0;
                if (!bString)
                    uLength = uLimit > 0 ? 1u : 0u;
                else if (pNull)
                    while (uLength < uLimit && pNull[uLength]) ++uLength;
                else if (pOwn)
                    while (uLength < uLimit && pOwn[uLength]) ++uLength;
                else
                    while (uLength < uLimit && pOther[uLength]) ++uLength;

                unsigned int uPad = iWidth > 0 && static_cast<unsigned int>(iWidth) > uLength ? static_cast<unsigned int>(iWidth) - uLength : 0;
                CharT const cPadAfter = (uFlags & kFlagMinus) ? CharT(' ') : CharT('0');
                if (!(uFlags & (kFlagMinus | kFlagZero)))
                {
                    for (; uPad > 0 && out != end; --uPad)
                        *out++ = ' ';
                }

                for (unsigned int i = 0; i < uLength && out != end; ++i)
                {
                    if (pNull)
                        *out++ = ToBufferChar(pNull[i], buffer);
                    else if (pOwn)
                        *out++ = pOwn[i];
                    else
                        *out++ = ToBufferChar(pOther[i], buffer);
                }

                for (; uPad > 0 && out != end; --uPad)
                    *out++ = cPadAfter;
                continue;
            }

            // Numeric conversions: the C library's text through the scratch area.
            char acScratch[kScratchSize];
            unsigned int uLength = 0;
            bool const bSimple = (uFlags & (kFlagPlus | kFlagSpace | kFlagHash)) == 0 && iPrecision < 0 && !bDotOnly &&
                                 iWidth < static_cast<int>(kScratchSize);
            char const cNarrowConversion = static_cast<char>(cConversion);

            if (cConversion == 'd' || cConversion == 'i')
            {
                long long llValue = 0;
                switch (eSize)
                {
                case IntSize::Char: llValue = static_cast<signed char>(va_arg(args, int)); break;
                case IntSize::Short: llValue = static_cast<short>(va_arg(args, int)); break;
                case IntSize::Int: llValue = va_arg(args, int); break;
                case IntSize::Long: llValue = va_arg(args, long); break;
                case IntSize::LongLong: llValue = va_arg(args, long long); break;
                }
                if (bSimple)
                {
                    unsigned long long const uMagnitude = llValue < 0 ? 0ull - static_cast<unsigned long long>(llValue)
                                                                      : static_cast<unsigned long long>(llValue);
                    uLength = SimpleInteger(acScratch, uMagnitude, llValue < 0, 10, false, uFlags, iWidth);
                }
                else
                {
                    char acSpec[32];
                    BuildSpec(acSpec, uFlags, iWidth, iPrecision, bDotOnly, "ll", cNarrowConversion);
                    uLength = LibraryFormat(acScratch, acSpec, llValue);
                }
            }
            else if (cConversion == 'o' || cConversion == 'u' || cConversion == 'x' || cConversion == 'X')
            {
                unsigned long long ullValue = 0;
                switch (eSize)
                {
                case IntSize::Char: ullValue = static_cast<unsigned char>(va_arg(args, unsigned int)); break;
                case IntSize::Short: ullValue = static_cast<unsigned short>(va_arg(args, unsigned int)); break;
                case IntSize::Int: ullValue = va_arg(args, unsigned int); break;
                case IntSize::Long: ullValue = va_arg(args, unsigned long); break;
                case IntSize::LongLong: ullValue = va_arg(args, unsigned long long); break;
                }
                if (bSimple)
                {
                    unsigned int const uBase = cConversion == 'o' ? 8u : cConversion == 'u' ? 10u : 16u;
                    uLength = SimpleInteger(acScratch, ullValue, false, uBase, cConversion == 'X', uFlags, iWidth);
                }
                else
                {
                    char acSpec[32];
                    BuildSpec(acSpec, uFlags, iWidth, iPrecision, bDotOnly, "ll", cNarrowConversion);
                    uLength = LibraryFormat(acScratch, acSpec, ullValue);
                }
            }
            else if (cConversion == 'p')
            {
                void* pValue = va_arg(args, void*);
                char acSpec[32];
                BuildSpec(acSpec, uFlags, iWidth, iPrecision, bDotOnly, "", 'p');
                uLength = LibraryFormat(acScratch, acSpec, pValue);
            }
            else
            {
                char acSpec[32];
                if (bLongDouble)
                {
                    long double const ldValue = va_arg(args, long double);
                    BuildSpec(acSpec, uFlags, iWidth, iPrecision, bDotOnly, "L", cNarrowConversion);
                    uLength = LibraryFormat(acScratch, acSpec, ldValue);
                }
                else
                {
                    double const dValue = va_arg(args, double);
                    BuildSpec(acSpec, uFlags, iWidth, iPrecision, bDotOnly, "", cNarrowConversion);
                    uLength = LibraryFormat(acScratch, acSpec, dValue);
                }
            }

            for (unsigned int i = 0; i < uLength && out != end; ++i)
                *out++ = ToBufferChar(acScratch[i], buffer);
        }

        unsigned int const uWritten = static_cast<unsigned int>(out - buffer);
        if (uWritten < capacity)
        {
            *out = 0;
            return uWritten;
        }
        if (bForceNul)
        {
            buffer[capacity - 1] = 0;
            return capacity - 1;
        }
        return capacity;
    }
}

unsigned int Tolva_PrintfToBfr(char* buffer, char const* format, va_list args, unsigned int capacity, bool forceNul)
{
    return Tolva_PrintfToBfr_Local::Format(buffer, format, args, capacity, forceNul);
}

unsigned int Tolva_PrintfToBfr(wchar_t* buffer, wchar_t const* format, va_list args, unsigned int capacity, bool forceNul)
{
    return Tolva_PrintfToBfr_Local::Format(buffer, format, args, capacity, forceNul);
}

unsigned int Tolva_PrintfToBfr(char* buffer, char const* format, unsigned int capacity, Tolva_ForceNul forceNul, ...)
{
    va_list args;
    va_start(args, forceNul);
    unsigned int const uWritten = Tolva_PrintfToBfr_Local::Format(buffer, format, args, capacity, forceNul != Tolva_ForceNul::No);
    va_end(args);
    return uWritten;
}

unsigned int Tolva_PrintfToBfr(wchar_t* buffer, wchar_t const* format, unsigned int capacity, Tolva_ForceNul forceNul, ...)
{
    va_list args;
    va_start(args, forceNul);
    unsigned int const uWritten = Tolva_PrintfToBfr_Local::Format(buffer, format, args, capacity, forceNul != Tolva_ForceNul::No);
    va_end(args);
    return uWritten;
}
