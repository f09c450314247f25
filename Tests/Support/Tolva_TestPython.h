#pragma once
// Runs a short python3 script for tests that let an independent
// implementation judge a standard format (JSON text, UTF-8, URLs). The
// script reads its input from standard input; what it prints comes back.
// Machines without python3 skip such checks:
//
//   std::string szOut;
//   if (!Tolva_TestPython::IsPresent())
//       GTEST_SKIP() << "python3 is not installed";
//   ASSERT_TRUE(Tolva_TestPython::Run("import sys; print(len(sys.stdin.read()))", "abc", szOut));

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace Tolva_TestPython
{
// Whether the search path holds an executable "python3" (looked up, not
// started: starting it can take a second).
inline bool IsPresent()
{
    char const* const szPath = std::getenv("PATH");
    std::string const szFolders = szPath ? szPath : "";
    for (size_t uStart = 0; uStart <= szFolders.size();)
    {
        size_t uEnd = szFolders.find(':', uStart);
        if (uEnd == std::string::npos)
            uEnd = szFolders.size();
        std::string const szFolder = uEnd > uStart ? szFolders.substr(uStart, uEnd - uStart) : ".";
        if (::access((szFolder + "/python3").c_str(), X_OK) == 0)
            return true;
        uStart = uEnd + 1;
    }
    return false;
}

// Runs the script with the input on standard input; false when python3
// could not be started or ended with an error (its messages go to the
// test's standard error).
inline bool Run(std::string const& szScript, std::string const& szInput, std::string& rszOutput)
{
    rszOutput.clear();
    char const* const szTmp = std::getenv("TMPDIR");
    std::string const szFolder = szTmp && *szTmp ? szTmp : "/tmp";
    std::string szScriptPath = szFolder + "/tolva_python_XXXXXX";
    std::string szInputPath = szFolder + "/tolva_python_XXXXXX";
    int const iScript = ::mkstemp(szScriptPath.data());
    int const iInput = ::mkstemp(szInputPath.data());
    bool bOk = iScript >= 0 && iInput >= 0;
    bOk = bOk && ::write(iScript, szScript.data(), szScript.size()) == static_cast<ssize_t>(szScript.size());
    bOk = bOk && ::write(iInput, szInput.data(), szInput.size()) == static_cast<ssize_t>(szInput.size());
    if (iScript >= 0)
        ::close(iScript);
    if (iInput >= 0)
        ::close(iInput);
    if (bOk)
    {
        std::string const szCommand = "python3 '" + szScriptPath + "' < '" + szInputPath + "'";
        FILE* const pxPipe = ::popen(szCommand.c_str(), "r");
        bOk = pxPipe != nullptr;
        if (pxPipe)
        {
            char acChunk[4096];
            size_t uRead = 0;
            while ((uRead = std::fread(acChunk, 1, sizeof acChunk, pxPipe)) > 0)
                rszOutput.append(acChunk, uRead);
            bOk = ::pclose(pxPipe) == 0;
        }
    }
    if (iScript >= 0)
        ::unlink(szScriptPath.c_str());
    if (iInput >= 0)
        ::unlink(szInputPath.c_str());
    return bOk;
}

// Answers a Python expression of each input (named "line"; the inputs hold
// no line breaks), one printed line per input, after the imports given;
// false unless every input got its answer.
//
//   RunForEachLine("import urllib.parse", "urllib.parse.urlsplit(line).hostname", axUrls, axHosts);
inline bool RunForEachLine(std::string const& szImports, std::string const& szAnswer,
                           std::vector<std::string> const& axInputs, std::vector<std::string>& raxAnswers)
{
    raxAnswers.clear();
    std::string const szScript = "import sys\n" + szImports + "\nfor line in sys.stdin.read().splitlines():\n    print(" +
                                 szAnswer + ")\n";
    std::string szInput, szOutput;
    for (std::string const& szLine : axInputs)
        szInput += szLine + "\n";
    if (!Run(szScript, szInput, szOutput))
        return false;
    std::istringstream xLines(szOutput);
    for (std::string szLine; std::getline(xLines, szLine);)
        raxAnswers.push_back(szLine);
    return raxAnswers.size() == axInputs.size();
}
} // namespace Tolva_TestPython
