// This platform's ini files: text files under the documents root.
#include "Tolva/Apple/FileAccess/Tolva_Apple_FileAccess.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/FileAccess/Tolva_IniFile.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <climits>
#include <new>

bool Tolva_IniFile::Platform_SetFilename(char const* szName, bool bFlag)
{
    if (m_bLoaded)
        return false;
    // Text left by a failed load belongs to the old name.
    DestroySections();
    delete[] m_pcFileText;
    m_pcFileText = nullptr;
    delete[] m_szFilename;
    m_szFilename = nullptr;
    if (szName)
    {
        // Resolution keeps the name under the documents root; a name that
        // would leave it resolves to nothing.
        char acPath[Tolva_Apple_FileAccess::kuMaxPathLength];
        Tolva_Apple_FileAccess::GenerateFullPath(szName, acPath, sizeof acPath, TOLVA_APPLE_OPEN_DOCUMENTS);
        if (acPath[0])
            m_szFilename = Tolva_StringUtil::Duplicate(acPath);
        else
            Tolva_CommandConsole::Printf("Ini file \"%s\": not a name in the documents folder.", szName);
    }
    m_bFailed = false;
    return true;
}

// A missing file is created empty (documents mode), so it loads as an empty
// text; a file that cannot be opened or read marks the reader failed.
bool Tolva_IniFile::Platform_LoadIniFile(unsigned int uChildCapacity)
{
    if (m_bFailed)
        return false;
    if (m_bLoaded)
        return true;
    if (!m_szFilename)
        return false;
    if (!m_pcFileText)
    {
        int iHandle = -1;
        if (!Tolva_Apple_FileAccess::Open(m_szFilename, iHandle, TOLVA_APPLE_OPEN_DOCUMENTS))
            return Fail("cannot be opened");
        unsigned int const uSize = Tolva_Apple_FileAccess::GetFileSize(iHandle);
        char* pcText = uSize < UINT_MAX ? new (std::nothrow) char[uSize + 1] : nullptr;
        bool const bRead =
            pcText && (uSize == 0 || Tolva_Apple_FileAccess::Read(iHandle, pcText, uSize, nullptr, nullptr));
        Tolva_Apple_FileAccess::Close(iHandle);
        if (!pcText)
            return Fail("too large to hold");
        if (!bRead)
        {
            delete[] pcText;
            return Fail("cannot be read");
        }
        pcText[uSize] = 0;
        m_pcFileText = pcText;
    }
    return FinishLoading(uChildCapacity);
}
