#pragma once
// The engine's own wide-string functions on 4-byte characters, used for the
// console's and localised text's wide names. They behave like the C library
// functions of the same stem, with these differences, which callers rely on:
// - every function accepts null pointers (see each line);
// - Tolva_wcsrchr never finds the terminator and gives null for "";
// - comparisons return the difference of the first differing characters,
//   subtracted as unsigned and read as int, and 0 when either side is null;
// - Tolva_wcsicmp / Tolva_wcsnicmp compare after the C library's lower-case
//   mapping of the current locale.
// They carry the Tolva_ prefix so they never clash with the C library's names.
// Defined with the shared platform code (Tolva/NX/Core).
//
// Threads: any thread; the functions keep no state between calls.

#include <cstddef>

// Length; null gives 0.
std::size_t Tolva_wcslen(wchar_t const* text);

// Copies source with its terminator; returns dest, or null (nothing copied)
// when either pointer is null.
wchar_t* Tolva_wcscpy(wchar_t* dest, wchar_t const* source);

// Appends source to dest; returns dest, or null (nothing written) when either
// pointer is null.
wchar_t* Tolva_wcscat(wchar_t* dest, wchar_t const* source);

// Copies at most count characters; when source ends first, the rest of the
// count characters are zero-filled; no terminator is added when source has
// count or more characters. Returns dest, or null when either pointer is null.
wchar_t* Tolva_wcsncpy(wchar_t* dest, wchar_t const* source, std::size_t count);

// First occurrence of c (c = 0 finds the terminator); null string gives null.
wchar_t const* Tolva_wcschr(wchar_t const* text, wchar_t c);
wchar_t* Tolva_wcschr(wchar_t* text, wchar_t c);

// Last occurrence of c; null or empty text gives null; the terminator is never
// found.
wchar_t const* Tolva_wcsrchr(wchar_t const* text, wchar_t c);
wchar_t* Tolva_wcsrchr(wchar_t* text, wchar_t c);

// First occurrence of pattern; null when either is null; an empty pattern
// gives text itself.
wchar_t const* Tolva_wcsstr(wchar_t const* text, wchar_t const* pattern);
wchar_t* Tolva_wcsstr(wchar_t* text, wchar_t const* pattern);

int Tolva_wcscmp(wchar_t const* a, wchar_t const* b);
int Tolva_wcsncmp(wchar_t const* a, wchar_t const* b, std::size_t count);   // 0 for count 0
int Tolva_wcsicmp(wchar_t const* a, wchar_t const* b);
int Tolva_wcsnicmp(wchar_t const* a, wchar_t const* b, std::size_t count);  // 0 for count 0
