#pragma once
// Tolva_IniFile: a reader of text configuration files.
//
// The whole file is loaded on the first query, split in place into a tree of
// sections (nothing is copied), and then answers typed queries: the value of
// a key in the current section, or the next value on the current line. It
// only reads; a file's owner writes it.
//
// Syntax (lines end with LF, CR or CR LF):
//
//   # a comment to the end of the line
//   width = 1280                 keyed value; keys compare without case
//   [Graphics]                   section header; the rest of the line is ignored
//   {                            the sections that follow are children of the
//   [Shadows]                    section created last ([Graphics]) ...
//   quality = HIGH               (a name from the Enumerations section)
//   }                            ... until the matching '}'
//   [Enumerations]               names for integers, used by values that
//   HIGH = 2                     start with a letter
//   [Lists]
//   0x10, LOW, 7, "text", 1.5    read one by one with GetNextOnLine
//
// A section's text runs from the line after its header to the next line that
// starts with '[' anywhere in the file, so a parent's text ends at its first
// child's header. The root's text is everything before the first header.
//
//   Tolva_IniFile xIni("GraphicsOptions.ini");
//   int iWidth = 1280;                        // keeps its default when missing
//   xIni.GetIntInCurrentSection("width", iWidth);
//   if (xIni.GetIniTextSection("Graphics", true) && xIni.GetIniTextSection("Shadows", false))
//       xIni.GetIntInCurrentSection("quality", iQuality);
//
// Names are resolved by the platform (Platform_SetFilename); on this platform
// they live under the documents root and never leave it. A file that cannot
// be opened or read marks the reader failed: every query then answers false
// or null, without trying again, until Reset. Damaged text (a header without
// ']', unbalanced braces, unknown or over-long enumeration names, too many
// enumerations) is reported on the console; what can be read still is.
//
// Limits: enumeration names at most 255 characters; at most 128
// enumerations; GetString and GetIdentifierAndValueOnLine look at the first
// 255 characters of a line; listed identifiers are cut to 199 characters.
// Lines themselves have no length limit.
//
// One thread at a time.
//
// Threads: not locked; one thread at a time per file object.

#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"

class Tolva_String;
class Tolva_Vector_3;
class Tolva_Matrix_3x3;

struct Tolva_IniFile_EnumPair
{
    char* m_szName;   // owned
    int m_iValue;
};

// One section of the file. The name and text point into the file's text.
struct Tolva_IniFile_TextSection
{
    Tolva_IniFile_TextSection(char const* szName, char* pcText, unsigned int uLineNumber,
                              Tolva_IniFile_TextSection* pxParent)
        : m_szName(szName), m_pcText(pcText), m_uLineNumber(uLineNumber), m_pxParent(pxParent)
    {
    }

    char const* m_szName;                  // null for the root
    char* m_pcText;                        // its lines, up to a terminator
    unsigned int m_uLineNumber;            // the header's line; 1 for the root
    Tolva_IniFile_TextSection* m_pxParent;
    Tolva_Collection_Vector<Tolva_IniFile_TextSection*> m_xChildren;  // owned
};

class Tolva_IniFile
{
public:
    static constexpr unsigned int kuLazyChildCapacity = 64;
    static constexpr unsigned int kuMaxEnumerations = 128;
    static constexpr unsigned int kuMaxEnumerationNameLength = 255;
    static constexpr unsigned int kuMaxLineLength = 255;
    static constexpr unsigned int kuMaxIdentifierLength = 199;

    // With a name, the name goes to SetFilename.
    explicit Tolva_IniFile(char const* szName = nullptr, bool bFlag = false);
    ~Tolva_IniFile();
    Tolva_IniFile(Tolva_IniFile const&) = delete;
    Tolva_IniFile& operator=(Tolva_IniFile const&) = delete;

    // Sets up the line buffer and the enumeration table.
    void Initialise();
    // Releases everything (the file name too) and sets up again.
    void Reset();
    // Releases the file text, the file name, the enumerations, the section
    // tree and the line buffer.
    void Shutdown();

    // Names the file; refused (false) once loaded. Clears the failed flag.
    bool SetFilename(char const* szName, bool bFlag = false);
    // Loads now (queries load by themselves); true once loaded.
    bool LoadIniFile(unsigned int uChildCapacity = kuLazyChildCapacity);
    // Loads a copy of uSize bytes as the file's text. A file name must have
    // been set (it names the file in messages).
    bool LoadIniFileFromMemory(void const* pData, unsigned int uSize, unsigned int uChildCapacity = kuLazyChildCapacity);

    bool IsLoaded() const { return m_bLoaded; }
    bool HasFailed() const { return m_bFailed; }
    char const* GetFilename() const { return m_szFilename; }

    // -- Loading steps ----------------------------------------------------
    // Splits the file text into sections; the root gets room for
    // uChildCapacity children. False when memory ran out.
    bool BuildSectionList(unsigned int uChildCapacity);
    // Reads the root's "Enumerations" section when the table is empty.
    void LoadIniFileEnumerations();

    // -- Sections ---------------------------------------------------------
    // The root becomes the container and the current section; its text.
    char* GetRootSection();
    // A child of the container by name (without case) becomes the current
    // section and, with bEnter, the container. Its text, or null (and no
    // current section) when missing.
    char* GetIniTextSection(char const* szName, bool bEnter);
    // The same by position among the container's children.
    char* GetIniTextSectionByIndex(int iIndex, bool bEnter);
    // The container moves to its parent (the root stays) and becomes current.
    char* GetParentSection();
    char const* GetCurrentSectionName() const;
    // Names of the container's children, which stay valid until Reset or
    // Shutdown; answers how many were added.
    unsigned int GetSectionNameList(Tolva_Collection_Vector<char*>& xNames);
    unsigned int GetNumberOfSections();

    // -- Lines of the current section -------------------------------------
    // The next line into the line buffer, cut at the first '#' outside double
    // quotes; false at the end of the text.
    bool GetNextLine();
    // The next line holding more than white space; the read position goes to
    // its start.
    bool GetNextIniTextLine();
    char const* GetLine() const { return m_pcLineBuffer ? m_pcLineBuffer : ""; }
    unsigned int GetLineNumber() const { return m_uLineNumber; }
    // The next comma-separated value of the line: an enumeration name, a "0x"
    // hexadecimal or a decimal number. False, with the value untouched, when
    // no value could be read.
    bool GetNextOnLine(int& iValue);
    bool GetNextOnLine(float& fValue);
    // The next double-quoted text; false when a ',' or the end of the line
    // comes before the opening quote, or the closing quote is missing.
    bool GetNextOnLine(Tolva_String& xValue);
    // The line without surrounding blanks; false when that is empty.
    bool GetString(Tolva_String& xValue);
    // "identifier = value", each part without surrounding blanks; false
    // without '=' or when either part is empty.
    bool GetIdentifierAndValueOnLine(Tolva_String& xIdentifier, Tolva_String& xValue);
    // Every key of the current section, while the vector has room (its
    // capacity); answers how many were added.
    unsigned int ListIdentifiersInCurrentSection(Tolva_Collection_Vector<Tolva_String>& xIdentifiers);

    // -- Keyed values of the current section ------------------------------
    // Each answers false, leaving the output as it was, when the key is
    // missing or its value cannot be read as the type asked for (an empty
    // value is no number).
    bool GetStringInCurrentSection(char const* szKey, Tolva_String& xValue, bool bStripQuotes = false);
    bool GetIntInCurrentSection(char const* szKey, int& iValue);
    bool GetUIntInCurrentSection(char const* szKey, unsigned int& uValue);
    bool GetFloatInCurrentSection(char const* szKey, float& fValue);
    // "Yes"/"True" and "No"/"False" in any case, else a number: true above 0.
    bool GetBoolInCurrentSection(char const* szKey, bool& bValue);
    // Up to three (nine) parts split at cSeparator fill x, y, z (the rows in
    // order) until a part is missing or does not parse; whether the last part
    // read parsed.
    bool GetVectorInCurrentSection(char const* szKey, Tolva_Vector_3& xValue, char cSeparator = ',');
    bool GetMatrixInCurrentSection(char const* szKey, Tolva_Matrix_3x3& xValue, char cSeparator = ',');

    // The value of an enumeration name (ended by the end of the text, a
    // blank, a tab, a line end or ','); false, reported, when unknown.
    bool EnumValFromString(char const* szName, int& iValue);

    // -- Platform half ----------------------------------------------------
    // Stores the full platform path of the name (refused once loaded) and
    // clears the failed flag.
    bool Platform_SetFilename(char const* szName, bool bFlag);
    // Reads the whole file, then builds the sections, the enumerations and
    // selects the root. True once loaded.
    bool Platform_LoadIniFile(unsigned int uChildCapacity);

private:
    // The file text is in place: split it, read the enumerations, select the
    // root, and mark it loaded.
    bool FinishLoading(unsigned int uChildCapacity);
    // Reports why the file cannot be used and marks it failed; false.
    bool Fail(char const* szReason);
    bool EnsureLineBuffer(unsigned int uSize);
    void SelectSection(Tolva_IniFile_TextSection* pxSection);
    void DestroySections();
    Tolva_IniFile_TextSection* NewSection(char const* szName, char* pcText, unsigned int uLineNumber,
                                          Tolva_IniFile_TextSection* pxParent);
    // The value of szKey in the current section's text, as a span.
    bool FindValue(char const* szKey, char const*& pcValue, unsigned int& uLength);
    // The value of szKey copied into acBuffer (cut to its size); false when
    // the key is missing or its value is empty.
    bool FindValueText(char const* szKey, char* acBuffer, unsigned int uBufferSize);
    bool ReadNumber(char const* szText, int& iValue);
    bool ReadNumber(char const* szText, float& fValue);
    // Moves the read position past the next ',' at or after pcFrom (null when
    // there is none).
    void SkipPastComma(char* pcFrom);
    // The first character of the next value on the current line, after white
    // space; null at the line's end or without a line.
    char* StartOfNextValueOnLine();

    bool m_bFailed = false;
    bool m_bLoaded = false;
    unsigned int m_uLineBufferSize = 0;
    unsigned int m_uLineNumber = 0;
    char* m_szFilename = nullptr;
    char* m_pcFileText = nullptr;
    char* m_pcCurrentText = nullptr;
    char* m_pcLineBuffer = nullptr;
    char* m_pcReadPosition = nullptr;
    Tolva_Collection_Vector<Tolva_IniFile_EnumPair> m_xEnumerations;
    Tolva_IniFile_TextSection* m_pxRootSection = nullptr;
    Tolva_IniFile_TextSection* m_pxContainerSection = nullptr;
    Tolva_IniFile_TextSection* m_pxCurrentSection = nullptr;
};
