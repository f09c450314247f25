#pragma once
// A live console for one test: EarlyInitialise in SetUp, Shutdown in
// TearDown, with what it prints read back from its store (the console also
// writes every line to standard output).

#include "Tolva/Independent/Core/Tolva_Timers.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

class Tolva_CommandConsole_IO;

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Tolva_CommandConsole_TestSupport
{
    // Whether the next EarlyInitialise gets a default panel (else no
    // presentation object). The engine tests' PlatformProject_CreateIO reads it.
    inline bool g_bCreateDefaultIO = false;
    // When set, the next EarlyInitialise takes its presentation object from it instead.
    inline Tolva_CommandConsole_IO* (*g_pfnCreateIO)() = nullptr;

    // The stored lines, oldest first.
    inline std::vector<std::wstring> StoredLines()
    {
        wchar_t const* const* ppwszLines = nullptr;
        unsigned int uFirst = 0;
        unsigned int uCount = 0;
        Tolva_CommandConsole::GetOutputBfrInfo(&ppwszLines, &uFirst, &uCount, nullptr);
        std::vector<std::wstring> xLines;
        for (unsigned int i = 0; ppwszLines && i < uCount; ++i)
            xLines.emplace_back(ppwszLines[(uFirst + i) % Tolva_CommandConsole::kNUM_OUTPUT_LINES]);
        return xLines;
    }

    // Whether a stored line holds the text.
    inline bool StoredLinesContain(char const* szText)
    {
        std::wstring const xWanted(szText, szText + std::char_traits<char>::length(szText));
        for (std::wstring const& rxLine : StoredLines())
            if (rxLine.find(xWanted) != std::wstring::npos)
                return true;
        return false;
    }

    // Empties the store (as the "Clear" command does).
    inline void ClearStore()
    {
        Tolva_CommandConsole::Execute(L"Clear");
    }

    // Lines printed since the last call.
    inline std::vector<std::wstring> TakeLines()
    {
        std::vector<std::wstring> xLines = StoredLines();
        ClearStore();
        return xLines;
    }

    class Fixture : public ::testing::Test
    {
    protected:
        explicit Fixture(bool bDefaultIO = false) : m_bDefaultIO(bDefaultIO) {}

        void SetUp() override
        {
            g_bCreateDefaultIO = m_bDefaultIO;
            Tolva_Timers::Test_Reset();
            // A console another test of the process left up would keep its
            // presentation object: start from a fresh one.
            if (Tolva_CommandConsole::IsInitialised())
                Tolva_CommandConsole::Shutdown();
            Tolva_CommandConsole::EarlyInitialise();
            ClearStore();
        }

        void TearDown() override
        {
            Tolva_CommandConsole::Shutdown();
            g_bCreateDefaultIO = false;
        }

    private:
        bool m_bDefaultIO;
    };
}
