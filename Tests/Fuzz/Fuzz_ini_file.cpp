// Ini files: the input as a file of the documents folder (inputs of odd
// length are loaded from memory instead), then every section walked: its lines, their
// values, and keyed values of every type.
#include "Tests/Fuzz/Support/Tolva_FuzzSupport.h"
#include "Tolva/Independent/Collections/Tolva_Collection_Vector.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_String.h"
#include "Tolva/Independent/FileAccess/Tolva_IniFile.h"

namespace Tolva_Fuzz_IniFile
{
// Works on whichever section is current, so the caller selects it first. Results are discarded;
// the calls matter only for the parsing they run, and the same variables are reused as outputs
// throughout.
void WalkSection(Tolva_IniFile& xIni)
{
    int iValue = 0;
    unsigned int uValue = 0;
    float fValue = 0.0f;
    bool bValue = false;
    Tolva_Vector_3 xVector;
    Tolva_Matrix_3x3 xMatrix;
    Tolva_String xText;
    char const* const aszKeys[] = { "a", "value", "mask", "gamma", "fullscreen", "offset", "name" };
    for (char const* szKey : aszKeys)
    {
        xIni.GetStringInCurrentSection(szKey, xText, true);
        xIni.GetIntInCurrentSection(szKey, iValue);
        xIni.GetUIntInCurrentSection(szKey, uValue);
        xIni.GetFloatInCurrentSection(szKey, fValue);
        xIni.GetBoolInCurrentSection(szKey, bValue);
        xIni.GetVectorInCurrentSection(szKey, xVector);
        xIni.GetMatrixInCurrentSection(szKey, xMatrix);
    }
    Tolva_Collection_Vector<Tolva_String> xIdentifiers;
    xIdentifiers.Reserve(16);
    xIni.ListIdentifiersInCurrentSection(xIdentifiers);
    // The cap ends the walk after 4096 lines even if the reader keeps reporting more.
    for (unsigned int uLines = 0; uLines < 4096 && xIni.GetNextIniTextLine(); ++uLines)
    {
        Tolva_String xIdentifier, xValue;
        xIni.GetIdentifierAndValueOnLine(xIdentifier, xValue);
        // Takes up to 16 integers, stopping at the first refusal; the float and text reads then
        // try the same line.
        for (int i = 0; i < 16 && xIni.GetNextOnLine(iValue); ++i)
        {
        }
        xIni.GetNextOnLine(fValue);
        xIni.GetNextOnLine(xText);
        xIni.GetString(xText);
    }
}

// Depth-first over nested sections, leaving the current section as it found it.
void Walk(Tolva_IniFile& xIni, unsigned int uDepth)
{
    WalkSection(xIni);
    // Tested after WalkSection, so sections at depth 3 are still read but not entered further.
    // With 64 children per level that bounds a run to 1 + 64 + 4096 + 262144 sections.
    if (uDepth >= 3)
        return;
    unsigned int const uSections = xIni.GetNumberOfSections();
    for (unsigned int u = 0; u < uSections && u < 64; ++u)
    {
        if (!xIni.GetIniTextSectionByIndex(static_cast<int>(u), true))
            continue;
        Walk(xIni, uDepth + 1);
        // Steps back out so that the next index again counts this section's children, not those of
        // the child just walked.
        xIni.GetParentSection();
    }
}
} // namespace Tolva_Fuzz_IniFile

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* pData, size_t uSize)
{
    Tolva_FuzzSupport::Start();
    if (uSize > 0x40000)
        return 0;
    // The name must match the one given to WriteDocumentsFile, or LoadIniFile would not find these
    // bytes.
    Tolva_IniFile xIni("fuzz.ini");
    bool bLoaded = false;
    // Size 0 counts as even, so an empty input goes through the file.
    if (uSize & 1)
        bLoaded = xIni.LoadIniFileFromMemory(pData, static_cast<unsigned int>(uSize));
    else if (Tolva_FuzzSupport::WriteDocumentsFile("fuzz.ini", pData, uSize))
        bLoaded = xIni.LoadIniFile();
    // Walk starts from the current section, so the root is selected first.
    if (bLoaded && xIni.GetRootSection())
    {
        Tolva_Collection_Vector<char*> xNames;
        xNames.Reserve(32);
        xIni.GetSectionNameList(xNames);
        int iValue = 0;
        xIni.EnumValFromString("Fuzz", iValue);
        Tolva_Fuzz_IniFile::Walk(xIni, 0);
    }
    return 0;
}
