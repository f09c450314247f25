// This platform's console operations, and the headless host's terminal.
#include "Tolva/Apple/Interface/Tolva_Apple_ConsoleTerminal.h"
#include "Tolva/Independent/Core/Tolva_StringUtil.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace Tolva_Apple_CommandConsole_Local
{
namespace
{
    int g_iInputDescriptor = -1;
    unsigned int g_uRestrictionClass = uTOLVA_CONSOLE_CLASS_TYPED;
    unsigned long g_uPollsToSkip = 0;

    // The line being assembled from input bytes.
    char g_acLine[Tolva_Apple_ConsoleTerminal::kMAX_LINE_BYTES + 1];
    unsigned int g_uLineBytes = 0;
    bool g_bLineTooLong = false;

    // Reads per poll at most, so that a fast producer cannot stall the frame.
    constexpr unsigned int kuMaxReadsPerPoll = 16;

    void RefuseLongLine()
    {
        Tolva_CommandConsole::Printf(L"Console line too long (at most %u characters): ignored.",
                                     Tolva_CommandConsole::kLINE_SIZE - 1);
    }

    // One whole line of UTF-8 text, as typed.
    void RunText(char const* szText)
    {
        // One character more than a line holds, to tell a long line from a full one.
        wchar_t awcLine[Tolva_CommandConsole::kLINE_SIZE + 1];
        unsigned int const uLength = Tolva_StringUtil::UTF8ToUTF16(szText, awcLine, Tolva_CommandConsole::kLINE_SIZE + 1);
        if (uLength > Tolva_CommandConsole::kLINE_SIZE - 1)
        {
            RefuseLongLine();
            return;
        }
        Tolva_CommandConsole::ParseCommandBuffer(awcLine, true, false, nullptr, nullptr, g_uRestrictionClass);
    }

    void RunLine()
    {
        bool const bTooLong = g_bLineTooLong;
        unsigned int uBytes = g_uLineBytes;
        g_uLineBytes = 0;
        g_bLineTooLong = false;
        if (bTooLong)
        {
            RefuseLongLine();
            return;
        }
        if (uBytes > 0 && g_acLine[uBytes - 1] == '\r')
            --uBytes;
        g_acLine[uBytes] = 0;
        RunText(g_acLine);
    }

    // A character as the terminal may show it: control characters (which
    // could steer the terminal) and characters UTF-8 output cannot carry
    // here become '?'.
    wchar_t ForTerminal(wchar_t wc)
    {
        unsigned int const uChar = static_cast<unsigned int>(wc);
        if (uChar == '\t')
            return wc;
        if (uChar < 0x20 || (uChar >= 0x7F && uChar < 0xA0) || uChar > 0xFFFF || (uChar >= 0xD800 && uChar < 0xE000))
            return L'?';
        return wc;
    }
} // namespace
}

// -- Console platform operations ---------------------------------------------

void Tolva_CommandConsole::Platform_Initialise()
{
    SetBorderX(3.25f);
    SetFont("\\Fonts\\Arial_11_Bold");
    SetFontScale(1.0f);
}

void Tolva_CommandConsole::Platform_BeginRender() {}

void Tolva_CommandConsole::Platform_EndRender() {}

void Tolva_CommandConsole::Platform_Update() {}

void Tolva_CommandConsole::Platform_Print(wchar_t const* wszText)
{
    using namespace Tolva_Apple_CommandConsole_Local;
    if (!wszText)
        return;
    // A piece at a time: 3 bytes per character at most.
    constexpr unsigned int kuPiece = 128;
    char acBytes[kuPiece * 3 + 1];
    wchar_t awcPiece[kuPiece + 1];
    while (*wszText)
    {
        unsigned int uCount = 0;
        for (; uCount < kuPiece && wszText[uCount]; ++uCount)
            awcPiece[uCount] = ForTerminal(wszText[uCount]);
        awcPiece[uCount] = 0;
        wszText += uCount;
        unsigned int const uBytes = Tolva_StringUtil::UTF16ToUTF8(awcPiece, acBytes, sizeof acBytes);
        std::fwrite(acBytes, 1, uBytes, stdout);
    }
    std::fputc('\n', stdout);
}

// -- Terminal ----------------------------------------------------------------

void Tolva_Apple_ConsoleTerminal::Open(int iFileDescriptor)
{
    using namespace Tolva_Apple_CommandConsole_Local;
    // A closed descriptor stays unread: a file the program opens later could
    // otherwise be given its number and be read as console lines.
    g_iInputDescriptor = fcntl(iFileDescriptor, F_GETFD) != -1 ? iFileDescriptor : -1;
    g_uLineBytes = 0;
    g_bLineTooLong = false;
}

void Tolva_Apple_ConsoleTerminal::Close()
{
    Tolva_Apple_CommandConsole_Local::g_iInputDescriptor = -1;
}

bool Tolva_Apple_ConsoleTerminal::IsOpen()
{
    return Tolva_Apple_CommandConsole_Local::g_iInputDescriptor >= 0;
}

void Tolva_Apple_ConsoleTerminal::SetRestrictionClass(unsigned int uRestrictionClass)
{
    Tolva_Apple_CommandConsole_Local::g_uRestrictionClass = uRestrictionClass;
}

unsigned int Tolva_Apple_ConsoleTerminal::GetRestrictionClass()
{
    return Tolva_Apple_CommandConsole_Local::g_uRestrictionClass;
}

void Tolva_Apple_ConsoleTerminal::SetFirstReadAfter(unsigned long uPolls)
{
    Tolva_Apple_CommandConsole_Local::g_uPollsToSkip = uPolls;
}

void Tolva_Apple_ConsoleTerminal::Poll()
{
    using namespace Tolva_Apple_CommandConsole_Local;
    if (g_uPollsToSkip > 0)
    {
        --g_uPollsToSkip;
        return;
    }
    if (g_iInputDescriptor < 0 || !Tolva_CommandConsole::IsInitialised())
        return;
    // A job in the background must not read its terminal: the system would
    // stop it there.
    if (isatty(g_iInputDescriptor) && tcgetpgrp(g_iInputDescriptor) != getpgrp())
        return;
    for (unsigned int uRead = 0; uRead < kuMaxReadsPerPoll; ++uRead)
    {
        pollfd xPoll = {g_iInputDescriptor, POLLIN, 0};
        if (poll(&xPoll, 1, 0) <= 0)
            return;   // nothing waiting (or interrupted): try next frame
        if (xPoll.revents & POLLNVAL)
        {
            Close();   // no input at all
            return;
        }
        if (!(xPoll.revents & (POLLIN | POLLHUP | POLLERR)))
            return;
        char acBuffer[512];
        ssize_t const iRead = read(g_iInputDescriptor, acBuffer, sizeof acBuffer);
        if (iRead < 0)
        {
            if (errno != EINTR && errno != EAGAIN)
                Close();
            return;
        }
        if (iRead == 0)
        {
            // End of input: the last line counts even without a newline.
            FlushLine();
            Close();
            return;
        }
        FeedBytes(acBuffer, static_cast<unsigned int>(iRead));
    }
}

void Tolva_Apple_ConsoleTerminal::FeedBytes(char const* pBytes, unsigned int uCount)
{
    using namespace Tolva_Apple_CommandConsole_Local;
    for (unsigned int i = 0; i < uCount; ++i)
    {
        char const c = pBytes[i];
        if (c == '\n')
        {
            RunLine();
            continue;
        }
        if (g_uLineBytes < kMAX_LINE_BYTES)
            g_acLine[g_uLineBytes++] = c;
        else
            g_bLineTooLong = true;   // the rest of the line is dropped
    }
}

void Tolva_Apple_ConsoleTerminal::RunWholeLine(char const* szLine)
{
    using namespace Tolva_Apple_CommandConsole_Local;
    if (szLine)
        RunText(szLine);
}

void Tolva_Apple_ConsoleTerminal::FlushLine()
{
    using namespace Tolva_Apple_CommandConsole_Local;
    if (g_uLineBytes > 0 || g_bLineTooLong)
        RunLine();
}
