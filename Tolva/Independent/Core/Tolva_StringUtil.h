#pragma once
// Tolva_StringUtil: the engine's string operations on narrow (byte) and wide
// (4-byte) text. The console, ini files and menus rely on the exact edge
// behaviour written beside each operation (null pointers, sizes, white space,
// case), so keep it.
//
// Conventions:
// - Sizes are buffer capacities in characters, terminator included.
// - White space, letters and case mapping are the C library's classes of the
//   current locale (isspace / tolower for bytes, iswspace / towlower for
//   wide characters), characters above 127 included.
// - Duplicate and Replace return new arrays the caller frees with delete[];
//   they return null when out of memory.
// - Wide text is "UTF-16" in the names below, but is held as one 4-byte unit
//   per character; only characters up to U+FFFF are representable in UTF-8
//   conversions.
//
// Threads: any thread; the functions keep no state between calls.

class Tolva_String;
class Tolva_Vector_3;

class Tolva_StringUtil
{
public:
    // -- Copying, joining and duplicating ---------------------------------

    // Copies at most size - 1 characters and terminates; returns the number
    // copied. Size 0 or a null destination writes nothing; a null source gives
    // an empty text.
    static unsigned int Copy(char* dest, char const* source, unsigned int size);
    static unsigned int Copy(wchar_t* dest, wchar_t const* source, unsigned int size);

    // Appends source after the text in dest, keeping the result within size
    // and terminated; returns the resulting length. When dest holds no
    // terminator within size nothing is written and size is returned.
    static unsigned int Concatenate(char* dest, char const* source, unsigned int size);
    static unsigned int Concatenate(wchar_t* dest, wchar_t const* source, unsigned int size);

    // A new heap copy (delete[]); null gives null.
    static char* Duplicate(char const* text);
    static wchar_t* Duplicate(wchar_t const* text);

    // A new text with the first occurrence of find replaced by with (null
    // with counts as empty). Null text gives null; a null, empty or absent
    // find gives a duplicate of text.
    static char* Replace(char const* text, char const* find, char const* with);
    static wchar_t* Replace(wchar_t const* text, wchar_t const* find, wchar_t const* with);

    // A new text: the first position characters, then with (may be null),
    // then the rest after position + count (both clamped to the text).
    static char* Replace(char const* text, unsigned int position, unsigned int count, char const* with);
    static wchar_t* Replace(wchar_t const* text, unsigned int position, unsigned int count, wchar_t const* with);

    // Replaces the first occurrence of find inside buffer (case-insensitive
    // search when caseSensitive is false). False when buffer or find is null,
    // find is empty or absent, or the result would not fit in size.
    static bool ReplaceInPlace(char* buffer, unsigned int size, char const* find, char const* with, bool caseSensitive);
    static bool ReplaceInPlace(wchar_t* buffer, unsigned int size, wchar_t const* find, wchar_t const* with, bool caseSensitive);

    // Replaces count characters at position with with (may be null). False
    // when position + count passes the length or the result and its
    // terminator would not fit in size.
    static bool ReplaceInPlace(char* buffer, unsigned int size, unsigned int position, unsigned int count, char const* with);
    static bool ReplaceInPlace(wchar_t* buffer, unsigned int size, unsigned int position, unsigned int count, wchar_t const* with);

    // Replaces every from with to; returns the count.
    static unsigned int ReplaceAllChars(char* text, char from, char to);
    static unsigned int ReplaceAllChars(wchar_t* text, wchar_t from, wchar_t to);

    // Reverses in place; returns the length.
    static unsigned int Reverse(char* text);

    // -- Comparing and searching -----------------------------------------

    // A null or empty a gives -1 against a non-empty b and 0 against an empty
    // or null one; a non-empty a gives 1 against an empty or null b. Otherwise
    // strcmp / strcasecmp, or over at most count characters when count is not 0.
    static int Compare(char const* a, char const* b, bool caseInsensitive, unsigned int count = 0);
    static int Compare(wchar_t const* a, wchar_t const* b, bool caseInsensitive);

    // The library's strncasecmp; 0 when either side is null.
    static int strnicmp(char const* a, char const* b, unsigned long count);

    // False when either is null; an empty prefix is true.
    static bool StartsWith(char const* text, char const* prefix, bool caseInsensitive);
    static bool StartsWith(wchar_t const* text, wchar_t const* prefix, bool caseInsensitive);
    // False when either is null or suffix is the longer.
    static bool EndsWith(char const* text, char const* suffix, bool caseInsensitive);
    static bool EndsWith(wchar_t const* text, wchar_t const* suffix, bool caseInsensitive);

    // Whether find occurs in text; position (when given) receives the
    // character index of the first occurrence. False when either is null.
    static bool Contains(char const* text, char const* find, int* position = nullptr);
    static bool Contains(wchar_t const* text, wchar_t const* find, int* position = nullptr);
    // As Contains ignoring case; an empty find matches at 0 of a non-empty
    // text and does not match an empty text.
    static bool Contains_CaseInsensitive(char const* text, char const* find, int* position = nullptr);
    static bool Contains_CaseInsensitive(wchar_t const* text, wchar_t const* find, int* position = nullptr);

    // '*' matches any run (shortest first), '?' exactly one character, every
    // other character itself; the pattern must cover the whole text. False
    // when either is null.
    static bool CompareAgainstWildcardString(char const* text, char const* pattern, bool caseInsensitive);

    // True when every blank-separated word of tokens occurs in text, ignoring
    // case; no words gives true.
    static bool StringContainsTokens(Tolva_String const& text, Tolva_String const& tokens);

    // strchr / strrchr (the engine's Tolva_wcschr / Tolva_wcsrchr for wide
    // text); a null text gives null.
    static char const* FindFirstInstanceOfChar(char const* text, char c);
    static char* FindFirstInstanceOfChar(char* text, char c);
    static wchar_t const* FindFirstInstanceOfChar(wchar_t const* text, wchar_t c);
    static wchar_t* FindFirstInstanceOfChar(wchar_t* text, wchar_t c);
    static char const* FindLastInstanceOfChar(char const* text, char c);
    static char* FindLastInstanceOfChar(char* text, char c);
    static wchar_t const* FindLastInstanceOfChar(wchar_t const* text, wchar_t c);
    static wchar_t* FindLastInstanceOfChar(wchar_t* text, wchar_t c);

    // Occurrences of c; null or empty gives 0.
    static unsigned int CountInstancesOfCharacter(char const* text, char c);
    static unsigned int CountInstancesOfCharacter(wchar_t const* text, wchar_t c);
    // Non-overlapping occurrences of find, left to right; 0 for a null or
    // empty find.
    static unsigned int CountInstancesOfString(char const* text, char const* find);

    // Start and length of part index (0 = the first) of text split at
    // separator. False, with start and length 0, when text has fewer than
    // index separators (or is null).
    static bool FindStringPartByIndex(char const* text, char separator, unsigned int index, unsigned int& start, unsigned int& length);
    static bool FindStringPartByIndex(wchar_t const* text, wchar_t separator, unsigned int index, unsigned int& start, unsigned int& length);
    // The same with a separator of separatorLength characters.
    static bool FindStringPartByIndex(char const* text, char const* separator, unsigned int separatorLength, unsigned int index,
                                      unsigned int& start, unsigned int& length);

    // strtok_r / wcstok; null when delimiters is null or when both text and
    // the saved state are null.
    static char* Tokenise(char* text, char const* delimiters, char*& state);
    static wchar_t* Tokenise(wchar_t* text, wchar_t const* delimiters, wchar_t*& state);

    // -- Case, white space, quotes and paths ------------------------------

    static char ToLower(char c);
    static wchar_t ToLower(wchar_t c);
    static char ToUpper(char c);
    static wchar_t ToUpper(wchar_t c);
    // In place over the whole text; null does nothing.
    static void MakeLowercase(char* text);
    static void MakeLowercase(wchar_t* text);
    static void MakeUppercase(char* text);
    static void MakeUppercase(wchar_t* text);

    // '0'-'9', 'A'-'Z', 'a'-'z' only (no locale).
    static bool IsAlphaNumeric(char c);
    static bool IsDigit(char c);

    // Modes of StripWhitespace.
    enum : unsigned int
    {
        STRIP_LEADING = 1,    // skip leading white space
        STRIP_TRAILING = 2,   // exclude trailing white space
        STRIP_BOTH = 3,
    };

    // Returns the start of the kept part and gives its length (when length is
    // not null). A null text is returned as null with length untouched.
    static char const* StripWhitespace(char const* text, unsigned int mode, unsigned int* length);
    static wchar_t const* StripWhitespace(wchar_t const* text, unsigned int mode, unsigned int* length);
    // The same, terminating the text after the kept part; leading white space
    // is skipped by the returned pointer, not removed from the buffer.
    static char* StripWhitespace(char* text, unsigned int mode);
    static wchar_t* StripWhitespace(wchar_t* text, unsigned int mode);

    // When text is at least 2 characters long, starts and ends with '"' and
    // holds no other '"', returns the text inside with its length; otherwise
    // the whole text. A null text gives null with length untouched.
    static char const* StripQuotes(char const* text, unsigned int* length);
    static wchar_t const* StripQuotes(wchar_t const* text, unsigned int* length);
    // The same, terminating the inner text in place.
    static char* StripQuotes(char* text);
    static wchar_t* StripQuotes(wchar_t* text);

    // Cuts at the last '.'; false when there is none or text is null.
    static bool StripExtension(char* text);
    static bool StripExtension(wchar_t* text);
    // The text after the last '.', or null.
    static char const* GetExtension(char const* text);
    // Replaces the text after the last '.' with extension, writing only while
    // size leaves room for the terminator; false when there is no '.'.
    static bool ReplaceExtension(char* path, char const* extension, unsigned int size);
    // Removes everything up to and including the last '/' or '\'; false when
    // there is none.
    static bool StripPath(char* path);

    // Inline formatting marks of localised text: U+E001 ... U+E002 (both
    // included) are not displayed.
    static constexpr wchar_t INLINE_FORMAT_START = 0xE001;
    static constexpr wchar_t INLINE_FORMAT_END = 0xE002;
    // Skips any marks at the start; returns the first displayed character.
    static wchar_t const* SkipInlineFormatting(wchar_t const* text);
    // The number of displayed characters.
    static unsigned int GetStringLengthWithFormattingRemoved(wchar_t const* text);
    // Copies the displayed characters (at most size - 1) and terminates;
    // returns the number copied. The narrow form writes characters of 256
    // and above as '?'.
    static unsigned int StripInlineFormatting(wchar_t const* source, wchar_t* dest, unsigned int size);
    static unsigned int StripInlineFormatting(wchar_t const* source, char* dest, unsigned int size);

    // Tolva_GetHashID.
    static unsigned int GetHashID(char const* text);
    static unsigned int GetHashID(wchar_t const* text);

    // -- Numbers and text -------------------------------------------------

    // Leading white space, an optional sign, then decimal digits, or "0x" and
    // hexadecimal digits (hexadecimal digits without "0x" too when forceHex),
    // then the end or white space (anything after it is ignored). 32-bit
    // arithmetic that wraps. False, out untouched, for anything else. A null
    // out only checks the text.
    static bool GetIntValue(char const* text, int* out, bool forceHex = false);
    static bool GetIntValue(wchar_t const* text, int* out, bool forceHex = false);

    // Leading white space, an optional sign, digits with an optional '.' and
    // fraction (at least a digit or the '.'), one optional 'f', then the end
    // or white space. No exponents.
    static bool GetFloatValue(char const* text, float* out);
    static bool GetFloatValue(wchar_t const* text, float* out);

    // Narrow: a first character '0' gives false and '1' true whatever
    // follows; otherwise, after leading white space, "true" or "false" in any
    // case. Wide: exactly "1" or "0", or "true" / "false" as above.
    static bool GetBoolValue(char const* text, bool* out);
    static bool GetBoolValue(wchar_t const* text, bool* out);

    // Number formatting into a Tolva_String.
    static void ToString(int value, char const* format, Tolva_String& out);            // 64 characters
    static void ToString(unsigned int value, char const* format, Tolva_String& out);   // 64 characters
    static void ToString(long long value, Tolva_String& out);                          // "%lli"
    static void ToString(unsigned long long value, Tolva_String& out);                 // decimal digits
    static void ToString(float value, Tolva_String& out);                              // "%.6f"
    static void ToString(float value, char const* format, Tolva_String& out);          // 64 characters
    static void ToString(Tolva_Vector_3 const& value, Tolva_String& out);              // "( %.6f, %.6f, %.6f )"

    // Below 1 KiB "%d"; below 1 MiB "%.0f K"; below 1 GiB "%.1f M"; else "%.2f G".
    static void ToFriendlyByteString(unsigned int bytes, Tolva_String& out);

    // -- Encodings --------------------------------------------------------

    // Each wide character below 0x80 becomes 1 byte, below 0x800 2 bytes,
    // otherwise 3 (characters above U+FFFF cannot be represented: they keep
    // only the low byte of the 3-byte form's lead). Stops before a character
    // whose bytes and the terminator would not fit; terminates; returns the
    // bytes written. A null destination or size 0 gives 0; a null source an
    // empty result.
    static unsigned int UTF16ToUTF8(wchar_t const* source, char* dest, unsigned int size);

    // Decodes UTF-8, writing at most size - 1 characters and a terminator;
    // returns the number written. Invalid bytes, unfinished sequences,
    // overlong forms, encoded surrogate halves (U+D800 to U+DFFF) and code
    // points above U+FFFF each give one U+FFFD.
    // A null source or destination writes an empty result (when there is a
    // destination) and gives 0.
    static unsigned int UTF8ToUTF16(char const* source, wchar_t* dest, unsigned int size);

    // Bytes UTF16ToUTF8 needs, terminator included; 0 for null.
    static unsigned int GetBytesForUTF8(wchar_t const* text);
    // Characters in UTF-8 text plus 1, counting a lead of 0xE0 and above as 3
    // bytes and 0xC0 to 0xDF as 2; 0 for null.
    static unsigned int GetLengthFromUTF8(char const* text);

    // Copies '0'-'9', 'A'-'Z', 'a'-'z', '-', '.', '_', '~' and writes every
    // other byte as '%' and two upper-case hexadecimal digits. A UTF-8
    // sequence is escaped only when its whole escape fits with two characters
    // of the buffer to spare, so sequences are never split; bytes 0xF8-0xFF
    // are dropped. Stops at the first byte that does not fit; terminates;
    // returns the length. Null arguments or size 0 give 0.
    static unsigned int PercentEncode(char const* text, char* dest, unsigned int size);

    // Base64 with '=' fill, through the shared codec (Tolva_Base64.h).
    // alphabet: 64 characters or null for the standard one; table: a 256-entry
    // decode table or null for the standard one.
    static unsigned int GetBase64MaxEncodedLength(unsigned int length);
    static unsigned int Base64Encode(void const* data, unsigned int length, char* out, unsigned int size,
                                     char const* alphabet = nullptr);
    static unsigned int Base64Decode(char const* text, void* out, unsigned int size, char const* table = nullptr);
};
