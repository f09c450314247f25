/*
 * Keeps ini text in a buffer of its own, cuts it in place into a tree of sections and answers
 * queries on it. Two cursors steer the queries: the container, whose children the section lookups
 * search, and the current section, which the keyed getters scan and from which lines are copied
 * one by one into the line buffer. Lookups and readers call LoadIniFile before they touch the
 * tree. Section texts point into the file text, so the two must be replaced and freed together.
 * Names from the Enumerations section can stand for numbers in the getters that go through
 * ReadNumber.
 */
#include "Tolva/Independent/FileAccess/Tolva_IniFile.h"

#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace Tolva_IniFile_Local
{
namespace
{
constexpr unsigned int kuInitialLineBufferSize = 64;
// Room for one value read as a number, or one part of a vector or matrix.
constexpr unsigned int kuNumberBufferSize = 256;
char const* const kszEnumerations = "Enumerations";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }
bool IsWhite(char c) { return IsBlank(c) || IsLineEnd(c); }
// ASCII letters only: bytes above 127 are not names.
bool IsLetter(char c)
{
    // Setting this bit maps A to Z onto a to z, so one range test serves both cases. A byte above
    // 127 keeps its top bit and fails the test. ReadNumber uses the answer to tell an enumeration
    // name from a number.
    unsigned char const b = static_cast<unsigned char>(c) | 0x20;
    return b >= 'a' && b <= 'z';
}

// A template, so that the parser, which writes into the text, and the read-only scans can share
// it. The loop needs no length because the terminator is not a blank.
template <typename TChar>
TChar* SkipBlanks(TChar* p)
{
    while (IsBlank(*p))
        ++p;
    return p;
}

// The line end (or terminator) of the line at p.
template <typename TChar>
TChar* FindLineEnd(TChar* p)
{
    while (*p && !IsLineEnd(*p))
        ++p;
    return p;
}

// Past one line end (LF, CR, or CR LF) at p.
template <typename TChar>
TChar* StepOverLineEnd(TChar* p)
{
    // p[1] can be read even at the last character, since the terminator follows it. Taking CR LF
    // as one end keeps the line numbers right. At the terminator p comes back unchanged, which is
    // how the line loops come to their end.
    if (*p == '\r')
        return p[1] == '\n' ? p + 2 : p + 1;
    return *p == '\n' ? p + 1 : p;
}

// Blanks and tabs off both ends of [pcStart, pcStart + uLength).
void TrimBlanks(char const*& pcStart, unsigned int& uLength)
{
    // The length is tested before each character, as a span inside the file text has no terminator
    // of its own. A span of blanks alone ends with length 0.
    while (uLength && IsBlank(*pcStart))
    {
        ++pcStart;
        --uLength;
    }
    while (uLength && IsBlank(pcStart[uLength - 1]))
        --uLength;
}

// Double quotes at the start and at the end dropped.
void DropQuotes(char const*& pcStart, unsigned int& uLength)
{
    // Each end is treated by itself, so text with only one quote loses that one. A lone quote
    // becomes an empty span: the first step takes the length to 0 and the second is then skipped.
    if (uLength && *pcStart == '"')
    {
        ++pcStart;
        --uLength;
    }
    if (uLength && pcStart[uLength - 1] == '"')
        --uLength;
}

// Copies a span into a terminated buffer, cut to its size.
void CopySpan(char* acBuffer, unsigned int uBufferSize, char const* pcStart, unsigned int uLength)
{
    // uBufferSize must be at least 1, or the subtraction wraps. With a buffer of 4, hello becomes
    // hel.
    if (uLength >= uBufferSize)
        uLength = uBufferSize - 1;
    std::memcpy(acBuffer, pcStart, uLength);
    acBuffer[uLength] = 0;
}

void AssignSpan(Tolva_String& xOut, char const* pcStart, unsigned int uLength)
{
    xOut.MakeBlank();
    xOut.Append(pcStart, uLength);
}

// A decimal integer ("%d"): optional blanks and sign, then digits. Values
// beyond 32 bits are clamped rather than left undefined.
bool ReadDecimal(char const* szText, long long& iValue)
{
    char* pcEnd = nullptr;
    // strtoll stops at its own limits on overflow, and the result is then held between INT_MIN and
    // UINT_MAX, a range that both signed and unsigned callers can narrow: 5000000000 becomes
    // 4294967295. Text behind the digits is ignored, and an end pointer that has not moved means
    // there were no digits.
    long long const iRead = std::strtoll(szText, &pcEnd, 10);
    if (pcEnd == szText)
        return false;
    iValue = iRead < INT_MIN ? INT_MIN : (iRead > UINT_MAX ? UINT_MAX : iRead);
    return true;
}

// "0x" and hexadecimal digits ("%x"); the low 32 bits.
bool ReadHex(char const* szText, int& iValue)
{
    char* pcEnd = nullptr;
    // Base 16 accepts the 0x prefix itself. 0xFFFFFFFF comes out as -1, and 0x100000001 as 1,
    // where ReadDecimal would clamp.
    unsigned long long const uRead = std::strtoull(szText, &pcEnd, 16);
    if (pcEnd == szText)
        return false;
    iValue = static_cast<int>(static_cast<unsigned int>(uRead));
    return true;
}

bool StartsWithHexPrefix(char const* szText) { return szText[0] == '0' && (szText[1] == 'x' || szText[1] == 'X'); }

// Skips a "#" comment line; the line's first non-blank character.
bool IsCommentLine(char const* pcLine) { return *SkipBlanks(pcLine) == '#'; }

// The root has no name, hence the null test. Sections with this name are left out of counts,
// indexes and name lists, while GetIniTextSection still finds them.
bool IsEnumerations(Tolva_IniFile_TextSection const* pxSection)
{
    return pxSection->m_szName && Tolva_StringUtil::Compare(pxSection->m_szName, kszEnumerations, true) == 0;
}
} // namespace
}  // namespace Tolva_IniFile_Local

// ---------------------------------------------------------------------------
// Life cycle

Tolva_IniFile::Tolva_IniFile(char const* szName, bool bFlag)
{
    Initialise();
    if (szName)
        SetFilename(szName, bFlag);
}

Tolva_IniFile::~Tolva_IniFile() { Shutdown(); }

void Tolva_IniFile::Initialise()
{
    if (!m_pcLineBuffer)
        EnsureLineBuffer(Tolva_IniFile_Local::kuInitialLineBufferSize);
    // Reserved once: the table never grows past it.
    m_xEnumerations.Reserve(kuMaxEnumerations);
}

void Tolva_IniFile::Reset()
{
    Shutdown();
    Initialise();
}

// Returns the object to its unloaded state, failure mark included, so that Initialise can make it
// usable again. The sections go before the file text they point into. The pointers are nulled
// because this can run twice, for example by hand and then from the destructor.
void Tolva_IniFile::Shutdown()
{
    DestroySections();
    for (Tolva_IniFile_EnumPair& xPair : m_xEnumerations)
        delete[] xPair.m_szName;
    m_xEnumerations.Release();
    delete[] m_pcFileText;
    delete[] m_szFilename;
    delete[] m_pcLineBuffer;
    m_pcFileText = nullptr;
    m_szFilename = nullptr;
    m_pcLineBuffer = nullptr;
    m_pcCurrentText = nullptr;
    m_pcReadPosition = nullptr;
    m_uLineBufferSize = 0;
    m_uLineNumber = 0;
    m_bLoaded = false;
    m_bFailed = false;
}

bool Tolva_IniFile::SetFilename(char const* szName, bool bFlag) { return Platform_SetFilename(szName, bFlag); }

bool Tolva_IniFile::LoadIniFile(unsigned int uChildCapacity) { return Platform_LoadIniFile(uChildCapacity); }

// Copies the text, because BuildSectionList writes into it and the sections keep pointing at it;
// the caller's data is unchanged and need not outlive the call. A missing file name does not mark
// the object as failed, so the call can be repeated after SetFilename. Once loaded, further calls
// answer true and ignore their text.
bool Tolva_IniFile::LoadIniFileFromMemory(void const* pData, unsigned int uSize, unsigned int uChildCapacity)
{
    if (m_bFailed)
        return false;
    if (m_bLoaded)
        return true;
    if (!m_szFilename)
    {
        Tolva_CommandConsole::Printf("Ini file: text from memory needs a file name first.");
        return false;
    }
    if (!pData && uSize)
        return Fail("no text given");
    // With the terminator added, a size of UINT_MAX would wrap to 0, so it is treated like a
    // failed allocation. A size of 0 gives an empty text and so a root without children.
    char* pcText = uSize < UINT_MAX ? new (std::nothrow) char[uSize + 1] : nullptr;
    if (!pcText)
        return Fail("out of memory for its text");
    if (uSize)
        std::memcpy(pcText, pData, uSize);
    pcText[uSize] = 0;
    delete[] m_pcFileText;
    m_pcFileText = pcText;
    return FinishLoading(uChildCapacity);
}

// Expects the terminated text in m_pcFileText. Reading the enumerations moves the container and
// the current section, so GetRootSection comes last and gives the first query a known starting
// point.
bool Tolva_IniFile::FinishLoading(unsigned int uChildCapacity)
{
    if (!BuildSectionList(uChildCapacity))
    {
        DestroySections();
        return Fail("out of memory for its sections");
    }
    // Loaded first: the steps below are queries themselves.
    m_bLoaded = true;
    LoadIniFileEnumerations();
    GetRootSection();
    return true;
}

// Answers false so that callers can return the call itself. The mark stops LoadIniFileFromMemory
// from trying again until Shutdown clears it.
bool Tolva_IniFile::Fail(char const* szReason)
{
    Tolva_CommandConsole::Printf("Ini file \"%s\": %s.", m_szFilename ? m_szFilename : "", szReason);
    m_bFailed = true;
    return false;
}

// Does nothing when the buffer is already large enough. Otherwise the old contents are not carried
// over, which suits GetNextLine, as it writes the whole line afterwards. If the allocation fails,
// the old buffer stays in use.
bool Tolva_IniFile::EnsureLineBuffer(unsigned int uSize)
{
    if (uSize <= m_uLineBufferSize && m_pcLineBuffer)
        return true;
    if (uSize > UINT_MAX - 15)
        return false;
    // Rounds up to a multiple of 16: 64 stays 64 and 65 becomes 80. The test before it keeps the
    // sum from wrapping.
    unsigned int const uRounded = (uSize + 15) & ~15u;
    char* pcBuffer = new (std::nothrow) char[uRounded];
    if (!pcBuffer)
        return false;
    pcBuffer[0] = 0;
    delete[] m_pcLineBuffer;
    m_pcLineBuffer = pcBuffer;
    m_uLineBufferSize = uRounded;
    // It pointed into the buffer that has just been freed.
    m_pcReadPosition = nullptr;
    return true;
}

// ---------------------------------------------------------------------------
// Sections

Tolva_IniFile_TextSection* Tolva_IniFile::NewSection(char const* szName, char* pcText, unsigned int uLineNumber,
                                                    Tolva_IniFile_TextSection* pxParent)
{
    Tolva_IniFile_TextSection* pxSection = new (std::nothrow) Tolva_IniFile_TextSection(szName, pcText, uLineNumber, pxParent);
    // Once pushed, the section is reached and freed through its parent's list. If the push fails,
    // nothing else knows of it, so it has to be deleted here. The root is made without a parent
    // and is held by m_pxRootSection.
    if (pxSection && pxParent && !pxParent->m_xChildren.PushBack(pxSection))
    {
        delete pxSection;
        return nullptr;
    }
    return pxSection;
}

// Without recursion: nesting depth comes from the file.
void Tolva_IniFile::DestroySections()
{
    // Walks down to a section without children, deletes it and climbs back by its parent pointer.
    // Each child is taken off its parent's list before the descent, so the parent is itself
    // deleted once its list is empty. A root with A, which holds A1, and B is freed in the order
    // B, A1, A, root.
    Tolva_IniFile_TextSection* pxSection = m_pxRootSection;
    while (pxSection)
    {
        unsigned int const uCount = pxSection->m_xChildren.GetCount();
        if (uCount)
        {
            Tolva_IniFile_TextSection* pxChild = pxSection->m_xChildren[uCount - 1];
            pxSection->m_xChildren.RemoveIndex(uCount - 1);
            pxSection = pxChild;
        }
        else
        {
            Tolva_IniFile_TextSection* pxParent = pxSection->m_pxParent;
            delete pxSection;
            pxSection = pxParent;
        }
    }
    m_pxRootSection = nullptr;
    m_pxContainerSection = nullptr;
    m_pxCurrentSection = nullptr;
    m_pcCurrentText = nullptr;
}

// Goes line by line and looks only at the first character that is not a blank. The root's text is
// what stands before the first header. A section's text runs from the line below its header to the
// next header at any depth, so lines after a closing brace still belong to the section named last
// above them. The lines [A], {, [B], }, [C] give the root the children A and C, with B inside A.
// False means missing text or memory; malformed lines are only reported.
bool Tolva_IniFile::BuildSectionList(unsigned int uChildCapacity)
{
    using namespace Tolva_IniFile_Local;
    DestroySections();
    if (!m_pcFileText)
        return false;
    m_pxRootSection = NewSection(nullptr, m_pcFileText, 1, nullptr);
    if (!m_pxRootSection)
        return false;
    // Only a hint: the children vector grows as it must.
    m_pxRootSection->m_xChildren.Reserve(uChildCapacity);

    char const* const szName = m_szFilename ? m_szFilename : "";
    Tolva_IniFile_TextSection* pxContainer = m_pxRootSection;
    unsigned int uLine = 1;
    char* p = m_pcFileText;
    while (*p)
    {
        p = SkipBlanks(p);
        if (*p == '[')
        {
            char* pcHeader = p;
            char* pcClose = pcHeader + 1;
            while (*pcClose && *pcClose != ']' && !IsLineEnd(*pcClose))
                ++pcClose;
            // The header ends the previous section's text, named or not.
            *pcHeader = 0;
            if (*pcClose == ']')
            {
                *pcClose = 0;
                // The text starts on the line below the header, so whatever stands behind the ] on
                // its own line is ignored, an opening brace included.
                char* pcText = StepOverLineEnd(FindLineEnd(pcClose + 1));
                if (!NewSection(pcHeader + 1, pcText, uLine, pxContainer))
                    return false;
                p = pcClose + 1;
            }
            else
            {
                // The [ has already become a terminator, so the lines from here to the next header
                // are part of no section.
                Tolva_CommandConsole::Printf("Ini file \"%s\" line %u: section header without ']' ignored.", szName,
                                             uLine);
                p = pcClose;
            }
        }
        else if (*p == '{')
        {
            *p = ' ';
            // The brace has been turned into a blank so that the line readers do not meet it as
            // content. It opens the section named last in the current container; headers that
            // follow become that section's children.
            unsigned int const uCount = pxContainer->m_xChildren.GetCount();
            if (uCount)
                pxContainer = pxContainer->m_xChildren[uCount - 1];
            else
                Tolva_CommandConsole::Printf("Ini file \"%s\" line %u: '{' with no section before it ignored.", szName,
                                             uLine);
        }
        else if (*p == '}')
        {
            *p = ' ';
            if (pxContainer->m_pxParent)
                pxContainer = pxContainer->m_pxParent;
            else
                Tolva_CommandConsole::Printf("Ini file \"%s\" line %u: '}' without an open '{' ignored.", szName,
                                             uLine);
        }
        // The rest of the line is not examined, so at most one header or brace counts on each
        // line.
        p = FindLineEnd(p);
        if (*p)
        {
            p = StepOverLineEnd(p);
            ++uLine;
        }
    }

    // The container's depth below the root equals the number of braces still open. The tree is
    // kept as it is; only a message follows.
    unsigned int uOpen = 0;
    for (Tolva_IniFile_TextSection const* pxOpen = pxContainer; pxOpen->m_pxParent; pxOpen = pxOpen->m_pxParent)
        ++uOpen;
    if (uOpen)
        Tolva_CommandConsole::Printf("Ini file \"%s\": %u '{' not closed by the end of the file.", szName, uOpen);
    return true;
}

// Reads lines of the form name = number through the ordinary line reader, so comments and blank
// lines are already gone. A table that has entries is left as it is.
void Tolva_IniFile::LoadIniFileEnumerations()
{
    using namespace Tolva_IniFile_Local;
    if (!LoadIniFile() || !m_xEnumerations.IsEmpty())
        return;
    // The section is looked for among the root's children only, wherever the container stood
    // before.
    m_pxContainerSection = m_pxRootSection;
    if (!GetIniTextSection(kszEnumerations, false))
        return;

    char const* const szName = m_szFilename ? m_szFilename : "";
    unsigned int uDropped = 0;
    while (GetNextIniTextLine())
    {
        char const* pcLine = m_pcLineBuffer;
        char const* pcEquals = std::strchr(pcLine, '=');
        if (!pcEquals)
            continue;
        char const* pcName = SkipBlanks(pcLine);
        unsigned int uLength = 0;
        // The name ends at the first blank or at the equals sign: Dark Red = 3 defines Dark.
        while (pcName + uLength < pcEquals && !IsBlank(pcName[uLength]))
            ++uLength;
        long long iValue = 0;
        if (!uLength || !ReadDecimal(pcEquals + 1, iValue))
        {
            Tolva_CommandConsole::Printf("Ini file \"%s\" line %u: enumeration without a name or a number skipped.",
                                         szName, m_uLineNumber);
            continue;
        }
        if (uLength > kuMaxEnumerationNameLength)
        {
            Tolva_CommandConsole::Printf("Ini file \"%s\" line %u: enumeration name longer than %u characters skipped.",
                                         szName, m_uLineNumber, kuMaxEnumerationNameLength);
            continue;
        }
        if (m_xEnumerations.GetCount() >= kuMaxEnumerations)
        {
            ++uDropped;
            continue;
        }
        char* pcCopy = new (std::nothrow) char[uLength + 1];
        if (!pcCopy)
        {
            ++uDropped;
            continue;
        }
        CopySpan(pcCopy, uLength + 1, pcName, uLength);
        // The value lies between INT_MIN and UINT_MAX at this point, so 4294967295 is stored as
        // -1.
        Tolva_IniFile_EnumPair const xPair{pcCopy, static_cast<int>(iValue)};
        // With the push the table takes over the copy, which Shutdown later frees. After a failed
        // push the copy still belongs to this method.
        if (!m_xEnumerations.PushBack(xPair))
        {
            delete[] pcCopy;
            ++uDropped;
        }
    }
    if (uDropped)
        Tolva_CommandConsole::Printf("Ini file \"%s\": %u enumerations beyond the first %u dropped.", szName, uDropped,
                                     kuMaxEnumerations);
}

void Tolva_IniFile::SelectSection(Tolva_IniFile_TextSection* pxSection)
{
    m_pxCurrentSection = pxSection;
    m_pcCurrentText = pxSection ? pxSection->m_pcText : nullptr;
    // Lines are counted from the header; the root has none before line 1.
    m_uLineNumber = !pxSection || pxSection == m_pxRootSection ? 0 : pxSection->m_uLineNumber;
    m_pcReadPosition = nullptr;
}

// Brings both cursors back to the top, which also restarts the reading of the root's own lines.
char* Tolva_IniFile::GetRootSection()
{
    if (!LoadIniFile())
        return nullptr;
    m_pxContainerSection = m_pxRootSection;
    SelectSection(m_pxRootSection);
    return m_pxRootSection->m_pcText;
}

// Searches only the direct children of the container; of several with the same name the first
// wins. Without bEnter the container stays, so siblings can be looked up next; with it the next
// lookup is among the children of the section found. A miss deselects the current section but
// leaves the container.
char* Tolva_IniFile::GetIniTextSection(char const* szName, bool bEnter)
{
    if (!LoadIniFile())
        return nullptr;
    for (Tolva_IniFile_TextSection* pxChild : m_pxContainerSection->m_xChildren)
    {
        if (szName && Tolva_StringUtil::Compare(pxChild->m_szName, szName, true) == 0)
        {
            SelectSection(pxChild);
            if (bEnter)
                m_pxContainerSection = pxChild;
            return pxChild->m_pcText;
        }
    }
    SelectSection(nullptr);
    return nullptr;
}

// Counts the way GetNumberOfSections does: with A, Enumerations and B, index 1 is B. A negative
// index matches nothing and ends like one past the last section, with no section selected.
char* Tolva_IniFile::GetIniTextSectionByIndex(int iIndex, bool bEnter)
{
    if (!LoadIniFile())
        return nullptr;
    int iPosition = 0;
    for (Tolva_IniFile_TextSection* pxChild : m_pxContainerSection->m_xChildren)
    {
        if (Tolva_IniFile_Local::IsEnumerations(pxChild))
            continue;
        if (iPosition++ == iIndex)
        {
            SelectSection(pxChild);
            if (bEnter)
                m_pxContainerSection = pxChild;
            return pxChild->m_pcText;
        }
    }
    SelectSection(nullptr);
    return nullptr;
}

// Goes up from the container, not from the current section; the two differ after a lookup without
// bEnter. At the root it stays there and selects the root again.
char* Tolva_IniFile::GetParentSection()
{
    if (!LoadIniFile())
        return nullptr;
    if (m_pxContainerSection->m_pxParent)
        m_pxContainerSection = m_pxContainerSection->m_pxParent;
    SelectSection(m_pxContainerSection);
    return m_pxContainerSection->m_pcText;
}

char const* Tolva_IniFile::GetCurrentSectionName() const
{
    return m_pxCurrentSection ? m_pxCurrentSection->m_szName : nullptr;
}

// Appends behind what xNames already holds. The pointers are the sections' own names, so the
// caller must neither free them nor use them once the sections are destroyed.
unsigned int Tolva_IniFile::GetSectionNameList(Tolva_Collection_Vector<char*>& xNames)
{
    unsigned int const uCount = GetNumberOfSections();
    if (!uCount || !xNames.Reserve(xNames.GetCount() + uCount))
        return 0;
    unsigned int uAdded = 0;
    for (Tolva_IniFile_TextSection* pxChild : m_pxContainerSection->m_xChildren)
    {
        if (!Tolva_IniFile_Local::IsEnumerations(pxChild) && xNames.PushBack(const_cast<char*>(pxChild->m_szName)))
            ++uAdded;
    }
    return uAdded;
}

unsigned int Tolva_IniFile::GetNumberOfSections()
{
    if (!LoadIniFile())
        return 0;
    unsigned int uCount = 0;
    for (Tolva_IniFile_TextSection const* pxChild : m_pxContainerSection->m_xChildren)
        if (!Tolva_IniFile_Local::IsEnumerations(pxChild))
            ++uCount;
    return uCount;
}

// ---------------------------------------------------------------------------
// Lines

bool Tolva_IniFile::GetNextLine()
{
    using namespace Tolva_IniFile_Local;
    if (!LoadIniFile() || !m_pcCurrentText || !*m_pcCurrentText)
        return false;
    char* const pcEnd = FindLineEnd(m_pcCurrentText);
    unsigned int const uLength = static_cast<unsigned int>(pcEnd - m_pcCurrentText);
    if (!EnsureLineBuffer(uLength + 1))
    {
        // The line stays unread.
        Tolva_CommandConsole::Printf("Ini file \"%s\" line %u: out of memory for a line of %u characters.",
                                     m_szFilename ? m_szFilename : "", m_uLineNumber + 1, uLength);
        return false;
    }
    // The line is copied so that cutting off its comment leaves the file text whole for later
    // lookups.
    std::memcpy(m_pcLineBuffer, m_pcCurrentText, uLength);
    m_pcLineBuffer[uLength] = 0;
    m_pcCurrentText = StepOverLineEnd(pcEnd);
    ++m_uLineNumber;

    // A # starts a comment only outside double quotes: the line name = "a#b" # note is cut before
    // the second #. A quote that is never closed shields the rest of its line.
    bool bQuoted = false;
    for (char* p = m_pcLineBuffer; *p; ++p)
    {
        if (*p == '"')
            bQuoted = !bQuoted;
        else if (*p == '#' && !bQuoted)
        {
            *p = 0;
            break;
        }
    }
    m_pcReadPosition = m_pcLineBuffer;
    return true;
}

// Passes over lines that are empty or hold only a comment, though they still count in the line
// number.
bool Tolva_IniFile::GetNextIniTextLine()
{
    while (GetNextLine())
    {
        for (char const* p = m_pcLineBuffer; *p; ++p)
        {
            if (!Tolva_IniFile_Local::IsWhite(*p))
            {
                m_pcReadPosition = m_pcLineBuffer;
                return true;
            }
        }
    }
    // At the end of the section the text pointer becomes null. After a line that found no memory
    // it still points at that line, so a later call can try it again.
    if (m_pcCurrentText && !*m_pcCurrentText)
        m_pcCurrentText = nullptr;
    return false;
}

// Null means that the line has no further value. After a comma at the very end the position is
// kept, and StartOfNextValueOnLine then finds nothing there.
void Tolva_IniFile::SkipPastComma(char* pcFrom)
{
    char* pcComma = std::strchr(pcFrom, ',');
    m_pcReadPosition = pcComma ? pcComma + 1 : nullptr;
}

// The first character decides: a letter means an enumeration name, 0x a hexadecimal number, and
// anything else is read as decimal. iValue changes only on success.
bool Tolva_IniFile::ReadNumber(char const* szText, int& iValue)
{
    using namespace Tolva_IniFile_Local;
    if (IsLetter(*szText))
        return EnumValFromString(szText, iValue);
    if (StartsWithHexPrefix(szText))
        return ReadHex(szText, iValue);
    long long iRead = 0;
    if (!ReadDecimal(szText, iRead))
        return false;
    // ReadDecimal lets values up to UINT_MAX through, so the upper end is clamped once more:
    // 3000000000 becomes 2147483647.
    iValue = static_cast<int>(iRead > INT_MAX ? INT_MAX : iRead);
    return true;
}

bool Tolva_IniFile::ReadNumber(char const* szText, float& fValue)
{
    using namespace Tolva_IniFile_Local;
    // Names and hexadecimal values go through the integer version, so 0xFFFFFFFF gives -1. The
    // letter test also keeps a word such as nan away from strtof, which would accept it as a
    // number.
    if (IsLetter(*szText) || StartsWithHexPrefix(szText))
    {
        int iValue = 0;
        if (!ReadNumber(szText, iValue))
            return false;
        fValue = static_cast<float>(iValue);
        return true;
    }
    char* pcEnd = nullptr;
    float const fRead = std::strtof(szText, &pcEnd);
    if (pcEnd == szText)
        return false;
    fValue = fRead;
    return true;
}

char* Tolva_IniFile::StartOfNextValueOnLine()
{
    if (!LoadIniFile() || !m_pcReadPosition)
        return nullptr;
    char* p = m_pcReadPosition;
    while (Tolva_IniFile_Local::IsWhite(*p))
        ++p;
    return *p ? p : nullptr;
}

bool Tolva_IniFile::GetNextOnLine(int& iValue)
{
    char* p = StartOfNextValueOnLine();
    if (!p || !ReadNumber(p, iValue))
        return false;
    SkipPastComma(p);
    return true;
}

bool Tolva_IniFile::GetNextOnLine(float& fValue)
{
    char* p = StartOfNextValueOnLine();
    if (!p || !ReadNumber(p, fValue))
        return false;
    SkipPastComma(p);
    return true;
}

bool Tolva_IniFile::GetNextOnLine(Tolva_String& xValue)
{
    xValue.MakeBlank();
    if (!LoadIniFile() || !m_pcReadPosition)
        return false;
    // The opening quote must come before the next comma. A comma inside the quotes belongs to the
    // string, since the search for the next separator starts behind the closing quote. On failure
    // the read position stays, but xValue is already blank.
    char* pcOpen = m_pcReadPosition;
    while (*pcOpen && *pcOpen != '"' && *pcOpen != ',')
        ++pcOpen;
    if (*pcOpen != '"')
        return false;
    char* pcClose = std::strchr(pcOpen + 1, '"');
    if (!pcClose)
        return false;
    Tolva_IniFile_Local::AssignSpan(xValue, pcOpen + 1, static_cast<unsigned int>(pcClose - pcOpen - 1));
    SkipPastComma(pcClose + 1);
    return true;
}

// Takes the whole line from the line buffer, however many values have been read from it. The limit
// of kuMaxLineLength is applied before trimming, so leading blanks count towards it. A blank line
// answers false.
bool Tolva_IniFile::GetString(Tolva_String& xValue)
{
    if (!LoadIniFile() || !m_pcLineBuffer)
        return false;
    char const* pcStart = m_pcLineBuffer;
    unsigned int uLength = static_cast<unsigned int>(std::strlen(pcStart));
    if (uLength > kuMaxLineLength)
        uLength = kuMaxLineLength;
    Tolva_IniFile_Local::TrimBlanks(pcStart, uLength);
    Tolva_IniFile_Local::AssignSpan(xValue, pcStart, uLength);
    return uLength != 0;
}

// Splits at the first equals sign, so a = b = c gives a and b = c. The sign must lie within the
// first kuMaxLineLength characters. Both sides must keep some text after trimming, and the outputs
// are written only then.
bool Tolva_IniFile::GetIdentifierAndValueOnLine(Tolva_String& xIdentifier, Tolva_String& xValue)
{
    if (!LoadIniFile() || !m_pcLineBuffer)
        return false;
    unsigned int uLength = static_cast<unsigned int>(std::strlen(m_pcLineBuffer));
    if (uLength > kuMaxLineLength)
        uLength = kuMaxLineLength;
    char const* pcEquals = static_cast<char const*>(std::memchr(m_pcLineBuffer, '=', uLength));
    if (!pcEquals)
        return false;
    char const* pcIdentifier = m_pcLineBuffer;
    unsigned int uIdentifierLength = static_cast<unsigned int>(pcEquals - m_pcLineBuffer);
    char const* pcValue = pcEquals + 1;
    unsigned int uValueLength = uLength - uIdentifierLength - 1;
    Tolva_IniFile_Local::TrimBlanks(pcIdentifier, uIdentifierLength);
    Tolva_IniFile_Local::TrimBlanks(pcValue, uValueLength);
    if (!uIdentifierLength || !uValueLength)
        return false;
    Tolva_IniFile_Local::AssignSpan(xIdentifier, pcIdentifier, uIdentifierLength);
    Tolva_IniFile_Local::AssignSpan(xValue, pcValue, uValueLength);
    return true;
}

// Scans the section's text from its start without moving the line cursor. The capacity of the
// vector is the limit: the caller reserves as many entries as it wants, and a vector without free
// room receives nothing.
unsigned int Tolva_IniFile::ListIdentifiersInCurrentSection(Tolva_Collection_Vector<Tolva_String>& xIdentifiers)
{
    using namespace Tolva_IniFile_Local;
    if (!LoadIniFile() || !m_pxCurrentSection)
        return 0;
    unsigned int uAdded = 0;
    for (char const* p = m_pxCurrentSection->m_pcText; *p && xIdentifiers.GetCount() < xIdentifiers.GetCapacity();)
    {
        char const* const pcEnd = FindLineEnd(p);
        if (!IsCommentLine(p))
        {
            char const* pcEquals = p;
            // Stopping at a # keeps an equals sign inside a trailing comment from making a key.
            while (pcEquals < pcEnd && *pcEquals != '=' && *pcEquals != '#')
                ++pcEquals;
            char const* pcKey = p;
            unsigned int uLength = static_cast<unsigned int>(pcEquals - p);
            TrimBlanks(pcKey, uLength);
            if (pcEquals < pcEnd && *pcEquals == '=' && uLength)
            {
                Tolva_String xKey;
                AssignSpan(xKey, pcKey, uLength > kuMaxIdentifierLength ? kuMaxIdentifierLength : uLength);
                if (xIdentifiers.PushBack(static_cast<Tolva_String&&>(xKey)))
                    ++uAdded;
            }
        }
        p = StepOverLineEnd(pcEnd);
    }
    return uAdded;
}

// ---------------------------------------------------------------------------
// Keyed values

bool Tolva_IniFile::FindValue(char const* szKey, char const*& pcValue, unsigned int& uLength)
{
    using namespace Tolva_IniFile_Local;
    if (!LoadIniFile() || !m_pxCurrentSection || !szKey || !*szKey)
        return false;
    unsigned int const uKeyLength = static_cast<unsigned int>(std::strlen(szKey));
    // Each call searches from the start of the section and leaves the line cursor alone. The first
    // line with the key wins, even if its value is empty. The result points into the file text and
    // is not terminated there, so it means something only together with uLength.
    for (char const* p = m_pxCurrentSection->m_pcText; *p;)
    {
        char const* const pcEnd = FindLineEnd(p);
        char const* const pcLine = SkipBlanks(p);
        // Asking for more characters than the key has keeps the comparison within the line and
        // leaves room for the equals sign.
        if (*pcLine != '#' && static_cast<unsigned int>(pcEnd - pcLine) > uKeyLength &&
            Tolva_StringUtil::strnicmp(pcLine, szKey, uKeyLength) == 0)
        {
            // The key must be followed only by blanks before the '=': "speed"
            // is not "speedmax".
            char const* pcEquals = SkipBlanks(pcLine + uKeyLength);
            if (pcEquals < pcEnd && *pcEquals == '=')
            {
                char const* pcStart = SkipBlanks(pcEquals + 1);
                char const* pcStop = pcStart;
                // The value ends at the first # or at the line's end, and blanks before that are
                // trimmed: speed = 12 # fast gives 12 with length 2.
                while (pcStop < pcEnd && *pcStop != '#')
                    ++pcStop;
                unsigned int uValueLength = static_cast<unsigned int>(pcStop - pcStart);
                TrimBlanks(pcStart, uValueLength);
                pcValue = pcStart;
                uLength = uValueLength;
                return true;
            }
        }
        p = StepOverLineEnd(pcEnd);
    }
    return false;
}

// Gives the number and word readers a terminated copy of the value. Unlike FindValue it takes an
// empty value as missing, so the getters built on it then leave their output alone.
bool Tolva_IniFile::FindValueText(char const* szKey, char* acBuffer, unsigned int uBufferSize)
{
    char const* pcValue = nullptr;
    unsigned int uLength = 0;
    if (!FindValue(szKey, pcValue, uLength) || !uLength)
        return false;
    // A cut number still reads as one (clamped); a cut name could match
    // another enumeration.
    if (uLength >= uBufferSize && Tolva_IniFile_Local::IsLetter(*pcValue))
    {
        Tolva_CommandConsole::Printf("Ini file \"%s\": enumeration name longer than %u characters.",
                                     m_szFilename ? m_szFilename : "", kuMaxEnumerationNameLength);
        return false;
    }
    Tolva_IniFile_Local::CopySpan(acBuffer, uBufferSize, pcValue, uLength);
    return true;
}

// An empty value counts as found here and gives a blank string, in contrast to the number getters.
bool Tolva_IniFile::GetStringInCurrentSection(char const* szKey, Tolva_String& xValue, bool bStripQuotes)
{
    char const* pcValue = nullptr;
    unsigned int uLength = 0;
    if (!FindValue(szKey, pcValue, uLength))
        return false;
    if (bStripQuotes)
        Tolva_IniFile_Local::DropQuotes(pcValue, uLength);
    Tolva_IniFile_Local::AssignSpan(xValue, pcValue, uLength);
    return true;
}

bool Tolva_IniFile::GetIntInCurrentSection(char const* szKey, int& iValue)
{
    char acText[Tolva_IniFile_Local::kuNumberBufferSize];
    return FindValueText(szKey, acText, sizeof acText) && ReadNumber(acText, iValue);
}

bool Tolva_IniFile::GetUIntInCurrentSection(char const* szKey, unsigned int& uValue)
{
    using namespace Tolva_IniFile_Local;
    char acText[kuNumberBufferSize];
    if (!FindValueText(szKey, acText, sizeof acText))
        return false;
    // Names and hexadecimal values keep their 32 bits through the signed version, so 0xFFFFFFFF
    // arrives as 4294967295.
    if (IsLetter(acText[0]) || StartsWithHexPrefix(acText))
    {
        int iValue = 0;
        if (!ReadNumber(acText, iValue))
            return false;
        uValue = static_cast<unsigned int>(iValue);
        return true;
    }
    // Decimal values take the whole unsigned range; negatives wrap as "%d"
    // read into an unsigned would.
    long long iRead = 0;
    if (!ReadDecimal(acText, iRead))
        return false;
    // 4294967295 is kept whole, where ReadNumber would give 2147483647, and -1 becomes 4294967295.
    uValue = static_cast<unsigned int>(iRead);
    return true;
}

bool Tolva_IniFile::GetFloatInCurrentSection(char const* szKey, float& fValue)
{
    char acText[Tolva_IniFile_Local::kuNumberBufferSize];
    if (!FindValueText(szKey, acText, sizeof acText))
        return false;
    char* pcEnd = nullptr;
    // The text goes to strtof directly and not through ReadNumber, so enumeration names are not
    // looked up here.
    float const fRead = std::strtof(acText, &pcEnd);
    if (pcEnd == acText)
        return false;
    fValue = fRead;
    return true;
}

bool Tolva_IniFile::GetBoolInCurrentSection(char const* szKey, bool& bValue)
{
    char acText[Tolva_IniFile_Local::kuNumberBufferSize];
    if (!FindValueText(szKey, acText, sizeof acText))
        return false;
    for (char const* szTrue : {"yes", "true"})
        if (Tolva_StringUtil::Compare(acText, szTrue, true) == 0)
        {
            bValue = true;
            return true;
        }
    for (char const* szFalse : {"no", "false"})
        if (Tolva_StringUtil::Compare(acText, szFalse, true) == 0)
        {
            bValue = false;
            return true;
        }
    // None of the words matched, so the text is read as a number and counts as true above 0: 2 is
    // true, 0 and -1 are false. Text without a number answers false and leaves bValue as it was.
    long long iRead = 0;
    if (!Tolva_IniFile_Local::ReadDecimal(acText, iRead))
        return false;
    bValue = iRead > 0;
    return true;
}

namespace Tolva_IniFile_Local
{
namespace
{
// Parts of a value split at cSeparator parsed as floats into afOut, in turn,
// until one is missing or does not parse; whether the last part read parsed.
bool ReadFloatParts(char const* pcValue, unsigned int uLength, char cSeparator, float* afOut, unsigned int uCount)
{
    DropQuotes(pcValue, uLength);
    char acValue[kuNumberBufferSize * 4];
    // A value of 1024 characters or more is refused rather than cut, since a cut could shorten its
    // last number unnoticed.
    if (uLength >= sizeof acValue)
        return false;
    CopySpan(acValue, sizeof acValue, pcValue, uLength);
    // Holds the result of the last part tried, so too few parts still count as success: 1,2 with
    // three wanted fills two and answers true. An unreadable part gives false, with the parts
    // before it already in afOut.
    bool bParsed = false;
    for (unsigned int i = 0; i < uCount; ++i)
    {
        unsigned int uStart = 0;
        unsigned int uPartLength = 0;
        if (!Tolva_StringUtil::FindStringPartByIndex(acValue, cSeparator, i, uStart, uPartLength))
            break;
        char acPart[kuNumberBufferSize];
        float fValue = 0.0f;
        bParsed = uPartLength < sizeof acPart;
        if (bParsed)
        {
            CopySpan(acPart, sizeof acPart, acValue + uStart, uPartLength);
            bParsed = Tolva_StringUtil::GetFloatValue(acPart, &fValue);
        }
        if (!bParsed)
            break;
        afOut[i] = fValue;
    }
    return bParsed;
}
} // namespace
}  // namespace Tolva_IniFile_Local

bool Tolva_IniFile::GetVectorInCurrentSection(char const* szKey, Tolva_Vector_3& xValue, char cSeparator)
{
    char const* pcValue = nullptr;
    unsigned int uLength = 0;
    if (!FindValue(szKey, pcValue, uLength))
        return false;
    // Starting from the present components lets missing or unreadable parts keep their old values.
    // The vector is written back even when the answer is false, so components before a bad part
    // have then changed.
    float afParts[3] = {xValue.x, xValue.y, xValue.z};
    bool const bParsed = Tolva_IniFile_Local::ReadFloatParts(pcValue, uLength, cSeparator, afParts, 3);
    xValue = Tolva_Vector_3(afParts[0], afParts[1], afParts[2]);
    return bParsed;
}

bool Tolva_IniFile::GetMatrixInCurrentSection(char const* szKey, Tolva_Matrix_3x3& xValue, char cSeparator)
{
    char const* pcValue = nullptr;
    unsigned int uLength = 0;
    if (!FindValue(szKey, pcValue, uLength))
        return false;
    // The parts go straight into the nine floats of the matrix in the order they are stored, so a
    // failure midway leaves the earlier elements changed.
    return Tolva_IniFile_Local::ReadFloatParts(pcValue, uLength, cSeparator, xValue.m, 9);
}

bool Tolva_IniFile::EnumValFromString(char const* szName, int& iValue)
{
    using namespace Tolva_IniFile_Local;
    if (!LoadIniFile() || !szName)
        return false;
    unsigned int uLength = 0;
    // The name ends at white space, a comma or the terminator, so text from the middle of a line
    // can be passed: Red, 5 looks up Red.
    while (szName[uLength] && !IsWhite(szName[uLength]) && szName[uLength] != ',')
        ++uLength;
    char const* const szFile = m_szFilename ? m_szFilename : "";
    // Names in the table keep to the same limit, so a longer one could not match anyway. The test
    // also makes sure that the name fits acName below.
    if (uLength > kuMaxEnumerationNameLength)
    {
        Tolva_CommandConsole::Printf("Ini file \"%s\": enumeration name longer than %u characters.", szFile,
                                     kuMaxEnumerationNameLength);
        return false;
    }
    for (Tolva_IniFile_EnumPair const& xPair : m_xEnumerations)
    {
        // The lengths must agree too, as comparing uLength characters alone would let Red match
        // RedDark. Of two entries with the same name the first wins.
        if (std::strlen(xPair.m_szName) == uLength && Tolva_StringUtil::strnicmp(xPair.m_szName, szName, uLength) == 0)
        {
            iValue = xPair.m_iValue;
            return true;
        }
    }
    char acName[kuMaxEnumerationNameLength + 1];
    CopySpan(acName, sizeof acName, szName, uLength);
    Tolva_CommandConsole::Printf("Ini file \"%s\": unknown enumeration value \"%s\".", szFile, acName);
    return false;
}
