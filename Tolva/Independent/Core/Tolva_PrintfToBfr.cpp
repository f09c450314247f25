#include "Tolva/Independent/Core/Tolva_PrintfToBfr.h"

#include <cstdio>

namespace Tolva_PrintfToBfr_Local
{
namespace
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

    // Narrow to narrow: unchanged.
    char ToBufferChar(char c, char*) { return c; }
    // Narrow into wide: the byte as an unsigned value (0xE9 -> U+00E9).
    wchar_t ToBufferChar(char c, wchar_t*) { return static_cast<wchar_t>(static_cast<unsigned char>(c)); }
    // Wide into narrow: anything a byte cannot hold becomes '?'.
    char ToBufferChar(wchar_t c, char*)
    {
        return static_cast<unsigned int>(c) < 256u ? static_cast<char>(static_cast<unsigned char>(c)) : '?';
    }

    template <class CharT>
    bool IsDigit(CharT c)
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

    char* WriteNumber(char* p, int iValue)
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
    char* PlainDigits(char* pEnd, unsigned long long uValue, unsigned int uBase, bool bUpper)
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
    unsigned int SimpleInteger(char* acScratch, unsigned long long uMagnitude, bool bNegative, unsigned int uBase, bool bUpper,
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
    void BuildSpec(char* pSpec, unsigned int uFlags, int iWidth, int iPrecision, bool bDotOnly,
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

    // One conversion directive as read from the format: "%[flags][width][.precision][length]conversion".
    template <class CharT>
    struct Directive
    {
        unsigned int uFlags = 0;
        int iWidth = -1;             // -1: none
        bool bWidthArg = false;      // '*': the width is the next argument
        int iPrecision = -1;         // -1: none
        bool bPrecisionArg = false;  // ".*"
        bool bDotOnly = false;       // '.' with no digits
        unsigned int uH = 0;         // 'h' count
        unsigned int uL = 0;         // 'l' count
        bool bLongDouble = false;    // 'L'
        IntSize eSize = IntSize::Int;
        CharT cConversion = 0;
    };

    // The buffer being written: characters beyond its end are dropped.
    template <class CharT>
    struct Output
    {
        CharT* const pBuffer;
        CharT* pOut;
        CharT* const pEnd;

        bool IsFull() const { return pOut == pEnd; }
        void Put(CharT c)
        {
            if (pOut != pEnd)
                *pOut++ = c;
        }
        void PutRun(CharT const* p, CharT const* pStop)
        {
            for (; p != pStop && pOut != pEnd; ++p)
                *pOut++ = *p;
        }
    };

    // Reads the directive after its '%'; false when the format ends inside it
    // (f then stands on the terminator).
    template <class CharT>
    bool ParseDirective(CharT const*& f, Directive<CharT>& d)
    {
        for (;; ++f)
        {
            if (*f == '-') d.uFlags |= kFlagMinus;
            else if (*f == '+') d.uFlags |= kFlagPlus;
            else if (*f == ' ') d.uFlags |= kFlagSpace;
            else if (*f == '#') d.uFlags |= kFlagHash;
            else if (*f == '0') d.uFlags |= kFlagZero;
            else break;
        }

        if (*f == '*')
        {
            d.bWidthArg = true;
            ++f;
        }
        else if (IsDigit(*f))
        {
            d.iWidth = ReadField(f);
        }

        if (*f == '.')
        {
            ++f;
            if (*f == '*')
            {
                d.bPrecisionArg = true;
                ++f;
            }
            else if (IsDigit(*f))
            {
                d.iPrecision = ReadField(f);
            }
            else
            {
                d.bDotOnly = true;
            }
        }

        bool bSizeT = false;
        for (;; ++f)
        {
            if (*f == 'h') ++d.uH;
            else if (*f == 'l') ++d.uL;
            else if (*f == 'L') d.bLongDouble = true;
            else if (*f == 'z') bSizeT = true;
            else break;
        }
        if (d.uL >= 2 || bSizeT || d.bLongDouble) d.eSize = IntSize::LongLong;
        else if (d.uL == 1) d.eSize = IntSize::Long;
        else if (d.uH >= 2) d.eSize = IntSize::Char;
        else if (d.uH == 1) d.eSize = IntSize::Short;

        d.cConversion = *f;
        if (d.cConversion == 0)
            return false;
        ++f;
        return true;
    }

    template <class CharT>
    bool IsNumericConversion(CharT c)
    {
        return c == 'd' || c == 'i' || c == 'o' || c == 'u' || c == 'x' || c == 'X' || c == 'e' || c == 'E' || c == 'f' ||
               c == 'g' || c == 'G' || c == 'p';
    }

    template <class CharT>
    bool IsTextConversion(CharT c)
    {
        return c == 's' || c == 'S' || c == 'c' || c == 'C';
    }

    // "%n": the characters written so far, stored through the argument.
    void StoreCount(IntSize eSize, long long llWritten, va_list& args)
    {
        switch (eSize)
        {
        case IntSize::Char: if (signed char* p = va_arg(args, signed char*)) *p = static_cast<signed char>(llWritten); break;
        case IntSize::Short: if (short* p = va_arg(args, short*)) *p = static_cast<short>(llWritten); break;
        case IntSize::Int: if (int* p = va_arg(args, int*)) *p = static_cast<int>(llWritten); break;
        case IntSize::Long: if (long* p = va_arg(args, long*)) *p = static_cast<long>(llWritten); break;
        case IntSize::LongLong: if (long long* p = va_arg(args, long long*)) *p = llWritten; break;
        }
    }

    // Width and precision given as arguments; they come before the value.
    template <class CharT>
    void TakeFieldArguments(Directive<CharT>& d, va_list& args)
    {
        if (d.bWidthArg)
        {
            int const iArg = va_arg(args, int);
            if (iArg < 0)
            {
                d.uFlags |= kFlagMinus;
                d.iWidth = iArg < -kMaxField ? kMaxField : -iArg;   // also keeps INT_MIN from overflowing
            }
            else
            {
                d.iWidth = iArg;
            }
        }
        if (d.bPrecisionArg)
        {
            int const iArg = va_arg(args, int);
            d.iPrecision = iArg < 0 ? -1 : iArg;
        }
    }

    // "%s", "%S", "%c", "%C": a string or character of either width, cut to
    // the precision and padded to the width.
    template <class CharT>
    void EmitText(Output<CharT>& out, Directive<CharT> const& d, va_list& args)
    {
        using OtherT = typename OtherWidth<CharT>::Type;
        static char const ls_acNull[] = "[NULL]";

        // 's' and 'c' take the buffer's own width, 'S' and 'C' the other; an
        // 'l' asks for wide and an 'h' for narrow, as printf has it, so "%ls"
        // stays a wide string in a narrow format.
        bool const bString = d.cConversion == 's' || d.cConversion == 'S';
        bool bOwnWidth = d.cConversion == 's' || d.cConversion == 'c';
        if (d.uL > 0)
            bOwnWidth = sizeof(CharT) == sizeof(wchar_t);
        else if (d.uH > 0)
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
                pNull = ls_acNull;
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
        unsigned int const uLimit = d.iPrecision >= 0 ? static_cast<unsigned int>(d.iPrecision) : ~0u;
        unsigned int uLength = 0;
        if (!bString)
            uLength = uLimit > 0 ? 1u : 0u;
        else if (pNull)
            while (uLength < uLimit && pNull[uLength]) ++uLength;
        else if (pOwn)
            while (uLength < uLimit && pOwn[uLength]) ++uLength;
        else
            while (uLength < uLimit && pOther[uLength]) ++uLength;

        unsigned int uPad = d.iWidth > 0 && static_cast<unsigned int>(d.iWidth) > uLength ? static_cast<unsigned int>(d.iWidth) - uLength : 0;
        CharT const cPadAfter = (d.uFlags & kFlagMinus) ? CharT(' ') : CharT('0');
        if (!(d.uFlags & (kFlagMinus | kFlagZero)))
        {
            for (; uPad > 0 && !out.IsFull(); --uPad)
                out.Put(' ');
        }

        for (unsigned int i = 0; i < uLength && !out.IsFull(); ++i)
        {
            if (pNull)
                out.Put(ToBufferChar(pNull[i], out.pBuffer));
            else if (pOwn)
                out.Put(pOwn[i]);
            else
                out.Put(ToBufferChar(pOther[i], out.pBuffer));
        }

        for (; uPad > 0 && !out.IsFull(); --uPad)
            out.Put(cPadAfter);
    }

    // Numeric conversions: the text in the scratch area (kScratchSize), from
    // the engine's own digits for plain integers and from the C library
    // otherwise. Answers its length.
    template <class CharT>
    unsigned int FormatNumber(char* acScratch, Directive<CharT> const& d, va_list& args)
    {
        bool const bSimple = (d.uFlags & (kFlagPlus | kFlagSpace | kFlagHash)) == 0 && d.iPrecision < 0 && !d.bDotOnly &&
                             d.iWidth < static_cast<int>(kScratchSize);
        char const cConversion = static_cast<char>(d.cConversion);
        char acSpec[32];

        if (cConversion == 'd' || cConversion == 'i')
        {
            long long llValue = 0;
            switch (d.eSize)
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
                return SimpleInteger(acScratch, uMagnitude, llValue < 0, 10, false, d.uFlags, d.iWidth);
            }
            BuildSpec(acSpec, d.uFlags, d.iWidth, d.iPrecision, d.bDotOnly, "ll", cConversion);
            return LibraryFormat(acScratch, acSpec, llValue);
        }
        if (cConversion == 'o' || cConversion == 'u' || cConversion == 'x' || cConversion == 'X')
        {
            unsigned long long ullValue = 0;
            switch (d.eSize)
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
                return SimpleInteger(acScratch, ullValue, false, uBase, cConversion == 'X', d.uFlags, d.iWidth);
            }
            BuildSpec(acSpec, d.uFlags, d.iWidth, d.iPrecision, d.bDotOnly, "ll", cConversion);
            return LibraryFormat(acScratch, acSpec, ullValue);
        }
        if (cConversion == 'p')
        {
            void* pValue = va_arg(args, void*);
            BuildSpec(acSpec, d.uFlags, d.iWidth, d.iPrecision, d.bDotOnly, "", 'p');
            return LibraryFormat(acScratch, acSpec, pValue);
        }
        if (d.bLongDouble)
        {
            long double const ldValue = va_arg(args, long double);
            BuildSpec(acSpec, d.uFlags, d.iWidth, d.iPrecision, d.bDotOnly, "L", cConversion);
            return LibraryFormat(acScratch, acSpec, ldValue);
        }
        double const dValue = va_arg(args, double);
        BuildSpec(acSpec, d.uFlags, d.iWidth, d.iPrecision, d.bDotOnly, "", cConversion);
        return LibraryFormat(acScratch, acSpec, dValue);
    }

    // Ends the text: a terminator when there is room; else, when asked, the
    // last character gives way to one.
    template <class CharT>
    unsigned int Terminate(Output<CharT>& out, unsigned int capacity, bool bForceNul)
    {
        unsigned int const uWritten = static_cast<unsigned int>(out.pOut - out.pBuffer);
        if (uWritten < capacity)
        {
            *out.pOut = 0;
            return uWritten;
        }
        if (bForceNul)
        {
            out.pBuffer[capacity - 1] = 0;
            return capacity - 1;
        }
        return capacity;
    }

    template <class CharT>
    unsigned int Format(CharT* const buffer, CharT const* f, va_list argsIn, unsigned int const capacity, bool const bForceNul)
    {
        if (!buffer || !f || capacity == 0)
            return 0;

        // The steps below take arguments from one list they share.
        va_list args;
        va_copy(args, argsIn);
        Output<CharT> out{buffer, buffer, buffer + capacity};
        while (*f && !out.IsFull())
        {
            if (*f != '%')
            {
                out.Put(*f++);
                continue;
            }

            CharT const* const pSpecStart = f++;
            Directive<CharT> d;
            if (!ParseDirective(f, d))
            {
                // The format ended inside a conversion directive: keep its text.
                out.PutRun(pSpecStart, f);
                break;
            }

            if (IsTextConversion(d.cConversion))
            {
                TakeFieldArguments(d, args);
                EmitText(out, d, args);
            }
            else if (IsNumericConversion(d.cConversion))
            {
                TakeFieldArguments(d, args);
                char acScratch[kScratchSize];
                unsigned int const uLength = FormatNumber(acScratch, d, args);
                for (unsigned int i = 0; i < uLength && !out.IsFull(); ++i)
                    out.Put(ToBufferChar(acScratch[i], buffer));
            }
            else if (d.cConversion == '%')
                out.Put('%');
            else if (d.cConversion == 'n')
                StoreCount(d.eSize, out.pOut - buffer, args);
            else
                out.PutRun(pSpecStart, f);   // not a conversion of ours: copied as written, no argument used
        }
        va_end(args);
        return Terminate(out, capacity, bForceNul);
    }
} // namespace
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
