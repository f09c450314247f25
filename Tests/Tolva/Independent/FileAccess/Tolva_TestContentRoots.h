/*
 * Gives a test its own temporary folder, points the bundle and user-domain lookups into it and
 * starts the file layer on top. Construction sets both roots before Tolva_FileAccess::Initialise;
 * destruction shuts the layer down before the tree is deleted. The roots are set through static
 * calls, so fixtures should not overlap in time. The write and read helpers use stdio directly and
 * do not pass through Tolva_FileAccess.
 */
#pragma once
// Test fixture support: fresh bundle and user-domain folders for each test,
// with the file layer initialised over them.
#include "StandIn/Foundation/NS_Bundle.h"
#include "StandIn/Foundation/NS_FileManager.h"
#include "Tolva/Independent/FileAccess/Tolva_FileAccess.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

class Tolva_TestContentRoots
{
public:
    Tolva_TestContentRoots()
    {
        char const* szTmp = std::getenv("TMPDIR");
        std::string szTemplate = std::string(szTmp && *szTmp ? szTmp : "/tmp") + "/tolva_test_XXXXXX";
        std::vector<char> acPath(szTemplate.begin(), szTemplate.end());
        // mkdtemp rewrites the trailing X's in place, so it needs a writable, null-terminated
        // copy.
        acPath.push_back(0);
        m_szRoot = ::mkdtemp(acPath.data()) ? acPath.data() : "";
        m_szBundle = m_szRoot + "/bundle";
        ::mkdir(m_szBundle.c_str(), 0755);
        NS::Bundle::SetMainBundleResourcePath(m_szBundle.c_str());
        NS::FileManager::SetUserDomainRoot((m_szRoot + "/home").c_str());
        Tolva_FileAccess::Initialise();
    }
    ~Tolva_TestContentRoots()
    {
        Tolva_FileAccess::Shutdown();
        // With an error_code, a failed removal cannot throw out of the destructor.
        std::error_code xError;
        if (!m_szRoot.empty())
            std::filesystem::remove_all(m_szRoot, xError);
    }

    // Writes a file below the bundle folder, making its folders.
    void WriteBundleFile(std::string const& szRelative, std::vector<unsigned char> const& axBytes) const
    {
        WriteFile(m_szBundle + "/" + szRelative, axBytes);
    }
    static void WriteFile(std::string const& szPath, std::vector<unsigned char> const& axBytes)
    {
        // Starting at 1 skips the leading slash: "/a/b/f" makes "/a", then "/a/b". Folders that
        // already exist make mkdir fail, which is ignored.
        for (size_t i = 1; i < szPath.size(); ++i)
            if (szPath[i] == '/')
                ::mkdir(szPath.substr(0, i).c_str(), 0755);
        FILE* pxFile = std::fopen(szPath.c_str(), "wb");
        if (!pxFile)
            return;
        if (!axBytes.empty())
            std::fwrite(axBytes.data(), 1, axBytes.size(), pxFile);
        std::fclose(pxFile);
    }
    static std::vector<unsigned char> ReadFile(std::string const& szPath)
    {
        std::vector<unsigned char> axBytes;
        FILE* pxFile = std::fopen(szPath.c_str(), "rb");
        if (!pxFile)
            return axBytes;
        // An int keeps the byte 0xFF apart from EOF.
        int c;
        while ((c = std::fgetc(pxFile)) != EOF)
            axBytes.push_back(static_cast<unsigned char>(c));
        std::fclose(pxFile);
        return axBytes;
    }

    std::string const& Root() const { return m_szRoot; }
    std::string const& Bundle() const { return m_szBundle; }
    std::string Documents() const { return m_szRoot + "/home/Documents"; }
    std::string Caches() const { return m_szRoot + "/home/Library/Caches"; }

private:
    std::string m_szRoot;
    std::string m_szBundle;
};
