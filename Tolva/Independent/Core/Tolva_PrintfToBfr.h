#pragma once
// Tolva_PrintfToBfr: the engine's printf into bounded narrow or wide
// (4-byte) buffers. It never writes past the capacity and never allocates.
//
//     wchar_t acLine[64];
//     Tolva_PrintfToBfr(acLine, L"%S: %d", 64, Tolva_ForceNul::Yes, "Player", 3);
//
// Conversions:
// - d i o u x X e E f g G p: handed to the C library (flags, width, precision
//   and the length modifiers h l ll z L as printf knows them), through a
//   64-character scratch area per conversion; a conversion whose text is
//   longer than 63 characters is cut to its first 63.
// - s: a string of the buffer's own width; S: of the other width. c / C: one
//   character of the own / other width; an 'l' modifier asks for wide and an
//   'h' for narrow text, as printf has it. Narrow text widens byte by byte (as
//   unsigned values, so 0xE9 becomes U+00E9); wide text narrows with every
//   character of 256 or above becoming '?'. A null string prints "[NULL]".
//   The precision limits the characters taken; the width pads with spaces
//   before the text, with the '-' flag spaces after it, with the '0' flag
//   '0' characters after it.
// - n: stores the characters written so far (nothing for a null pointer).
// - %%: one '%'. Anything else ("%q", "%F", "%a", ...) is copied as written
//   and takes no argument.
//
// Termination: when room is left a terminator follows the text. When the
// text filled the buffer, Tolva_ForceNul::Yes gives up the last character for
// the terminator (capacity - 1 characters); Tolva_ForceNul::No leaves the
// buffer full and unterminated and returns the capacity. A capacity of 0, a
// null buffer or a null format writes nothing and returns 0.
//
// Returns the number of characters written, terminator excluded.
//
// Threads: any thread; the functions keep no state between calls.

#include <cstdarg>

// Scoped, so that it is not promoted as the last named argument before "...".
enum class Tolva_ForceNul : int
{
    No = 0,    // a full buffer stays unterminated
    Yes = 1,   // a full buffer gives up its last character for the terminator
};

// The narrow conversions match printf's own meanings ("%S" there is a wide
// string too), so the compiler checks narrow calls.
unsigned int Tolva_PrintfToBfr(char* buffer, char const* format, unsigned int capacity, Tolva_ForceNul forceNul, ...)
    __attribute__((format(printf, 2, 5)));
unsigned int Tolva_PrintfToBfr(wchar_t* buffer, wchar_t const* format, unsigned int capacity, Tolva_ForceNul forceNul, ...);

// Forms taking an argument list the caller has started (and ends).
unsigned int Tolva_PrintfToBfr(char* buffer, char const* format, va_list args, unsigned int capacity, bool forceNul)
    __attribute__((format(printf, 2, 0)));
unsigned int Tolva_PrintfToBfr(wchar_t* buffer, wchar_t const* format, va_list args, unsigned int capacity, bool forceNul);
