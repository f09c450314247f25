#pragma once
// Program tests that run several tamber4 processes at once: each is started
// with its standard output and error on one terminal, and every wait reads all of
// them, so none stalls on a full pipe while the test waits on another. A wait
// is on what a process printed (a line holding a text), never on time; it ends
// false once that process has ended without printing it.
//
//   Tolva_Program_Processes xGroup;
//   unsigned const uHost = xGroup.Start({"--frames", "900", ...});
//   ASSERT_TRUE(xGroup.WaitFor(uHost, "Match: hosting"));
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

class Tolva_Program_Processes
{
public:
    struct Process
    {
        pid_t iPid = -1;
        int iOutput = -1;
        bool bEnded = false;
        std::string szPartial;
        std::vector<std::string> axLines;
    };

    Tolva_Program_Processes() = default;
    Tolva_Program_Processes(Tolva_Program_Processes const&) = delete;
    Tolva_Program_Processes& operator=(Tolva_Program_Processes const&) = delete;
    ~Tolva_Program_Processes()
    {
        for (unsigned u = 0; u < m_axProcesses.size(); ++u)
            Kill(u);
        KeepLines();
    }

    // tamber4 with these arguments (standard input empty); its index. Its
    // output goes to a terminal, as a player's would, so each line comes as
    // it is printed rather than when a buffer fills.
    unsigned Start(std::vector<std::string> const& axArguments)
    {
        Process xProcess;
        int const iMaster = ::posix_openpt(O_RDWR | O_NOCTTY);
        char const* const szTerminal = iMaster >= 0 && ::grantpt(iMaster) == 0 && ::unlockpt(iMaster) == 0 ? ::ptsname(iMaster) : nullptr;
        if (szTerminal)
        {
            std::vector<std::string> axAll{TOLVA_TAMBER4_PROGRAM};
            axAll.insert(axAll.end(), axArguments.begin(), axArguments.end());
            std::vector<char*> apszArguments;
            for (std::string& rszArgument : axAll)
                apszArguments.push_back(rszArgument.data());
            apszArguments.push_back(nullptr);
            posix_spawn_file_actions_t xActions;
            posix_spawn_file_actions_init(&xActions);
            posix_spawn_file_actions_addopen(&xActions, 0, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_addopen(&xActions, 1, szTerminal, O_RDWR | O_NOCTTY, 0);
            posix_spawn_file_actions_adddup2(&xActions, 1, 2);
            posix_spawn_file_actions_addclose(&xActions, iMaster);
            if (posix_spawn(&xProcess.iPid, TOLVA_TAMBER4_PROGRAM, &xActions, nullptr, apszArguments.data(), environ) != 0)
                xProcess.iPid = -1;
            posix_spawn_file_actions_destroy(&xActions);
        }
        xProcess.iOutput = iMaster;
        xProcess.bEnded = xProcess.iPid < 0;
        m_axProcesses.push_back(xProcess);
        return static_cast<unsigned>(m_axProcesses.size() - 1);
    }

    // Reads every process until process uIndex printed a line holding
    // szText after its line uFrom; the line's index, or -1 once it ended
    // without one.
    int WaitFor(unsigned uIndex, std::string const& szText, unsigned uFrom = 0)
    {
        Process& rxProcess = m_axProcesses[uIndex];
        for (;;)
        {
            for (unsigned u = uFrom; u < rxProcess.axLines.size(); ++u)
                if (rxProcess.axLines[u].find(szText) != std::string::npos)
                    return static_cast<int>(u);
            if (rxProcess.bEnded)
                return -1;
            uFrom = static_cast<unsigned>(rxProcess.axLines.size());
            ReadAny();
        }
    }
    // Reads until process uIndex has ended; its exit status.
    int WaitForEnd(unsigned uIndex)
    {
        while (!m_axProcesses[uIndex].bEnded)
            ReadAny();
        int iStatus = -1;
        if (m_axProcesses[uIndex].iPid >= 0)
            ::waitpid(m_axProcesses[uIndex].iPid, &iStatus, 0);
        m_axProcesses[uIndex].iPid = -1;
        return iStatus;
    }
    // Sends the process SIGUSR1 (what starts a touch script given with
    // --touch-script-on-signal); false once it has ended.
    bool Signal(unsigned uIndex)
    {
        Process const& rxProcess = m_axProcesses[uIndex];
        return !rxProcess.bEnded && rxProcess.iPid >= 0 && ::kill(rxProcess.iPid, SIGUSR1) == 0;
    }
    // Ends a process at once (as a crash or a pulled cable would).
    void Kill(unsigned uIndex)
    {
        Process& rxProcess = m_axProcesses[uIndex];
        if (rxProcess.iPid >= 0)
        {
            ::kill(rxProcess.iPid, SIGKILL);
            ::waitpid(rxProcess.iPid, nullptr, 0);
            rxProcess.iPid = -1;
        }
        if (rxProcess.iOutput >= 0)
            ::close(rxProcess.iOutput);
        rxProcess.iOutput = -1;
        rxProcess.bEnded = true;
    }
    std::vector<std::string> const& Lines(unsigned uIndex) const { return m_axProcesses[uIndex].axLines; }
    // The process's last lines holding the text (and not the other text),
    // one a line, for a failed wait's message.
    std::string Tail(unsigned uIndex, std::string const& szText = "", std::string const& szNot = "\x01", unsigned uCount = 40) const
    {
        std::vector<std::string> axKept;
        for (std::string const& rszLine : m_axProcesses[uIndex].axLines)
            if (rszLine.find(szText) != std::string::npos && rszLine.find(szNot) == std::string::npos)
                axKept.push_back(rszLine);
        std::string szTail;
        for (size_t u = axKept.size() > uCount ? axKept.size() - uCount : 0; u < axKept.size(); ++u)
            szTail += axKept[u] + "\n";
        return szTail;
    }
    // Not ended, as far as its output has told.
    bool IsRunning(unsigned uIndex) const { return !m_axProcesses[uIndex].bEnded; }

private:
    // With TOLVA_PROGRAM_LINES naming a folder, a failed test leaves each
    // process's lines there (test_process.txt) for the one who reads the
    // failure.
    void KeepLines() const
    {
        char const* const szFolder = std::getenv("TOLVA_PROGRAM_LINES");
        ::testing::TestInfo const* const pxTest = ::testing::UnitTest::GetInstance()->current_test_info();
        if (!szFolder || !*szFolder || !pxTest || !::testing::Test::HasFailure())
            return;
        for (unsigned u = 0; u < m_axProcesses.size(); ++u)
        {
            std::string const szPath = std::string(szFolder) + "/" + pxTest->test_suite_name() + "." + pxTest->name() + "_" +
                                       std::to_string(u) + ".txt";
            if (FILE* const pxFile = std::fopen(szPath.c_str(), "w"))
            {
                for (std::string const& rszLine : m_axProcesses[u].axLines)
                    std::fprintf(pxFile, "%s\n", rszLine.c_str());
                std::fclose(pxFile);
            }
        }
    }

    // Blocks until some process printed or ended, and takes what it printed.
    void ReadAny()
    {
        std::vector<pollfd> axPoll;
        std::vector<unsigned> auWhich;
        for (unsigned u = 0; u < m_axProcesses.size(); ++u)
            if (!m_axProcesses[u].bEnded && m_axProcesses[u].iOutput >= 0)
            {
                axPoll.push_back(pollfd{m_axProcesses[u].iOutput, POLLIN, 0});
                auWhich.push_back(u);
            }
        if (axPoll.empty() || ::poll(axPoll.data(), axPoll.size(), -1) <= 0)
            return;
        for (unsigned u = 0; u < axPoll.size(); ++u)
            if (axPoll[u].revents)
                ReadFrom(m_axProcesses[auWhich[u]]);
    }
    static void ReadFrom(Process& rxProcess)
    {
        char acBuffer[4096];
        ssize_t const iRead = ::read(rxProcess.iOutput, acBuffer, sizeof acBuffer);
        if (iRead <= 0)
        {
            if (!rxProcess.szPartial.empty())
                rxProcess.axLines.push_back(rxProcess.szPartial);
            rxProcess.szPartial.clear();
            rxProcess.bEnded = true;
            return;
        }
        rxProcess.szPartial.append(acBuffer, static_cast<size_t>(iRead));
        size_t uEnd = 0;
        while ((uEnd = rxProcess.szPartial.find('\n')) != std::string::npos)
        {
            std::string szLine = rxProcess.szPartial.substr(0, uEnd);
            if (!szLine.empty() && szLine.back() == '\r')
                szLine.pop_back();
            rxProcess.axLines.push_back(szLine);
            rxProcess.szPartial.erase(0, uEnd + 1);
        }
    }

    std::vector<Process> m_axProcesses;
};
