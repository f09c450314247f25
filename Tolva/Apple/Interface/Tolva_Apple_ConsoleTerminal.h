#pragma once
// The headless host's terminal as the console's keyboard: lines typed on
// standard input run as console lines typed by a person (restriction class
// 1, what a player's console may use; the development class when the host
// was started with --dev-console, see SetRestrictionClass), and everything
// the console prints is written to standard output
// (Tolva_CommandConsole::Platform_Print).
//
// Poll never blocks: it reads only what is already waiting, so the frames go
// on whether or not anyone types, and a closed or empty input (end of file)
// simply stops the reading; a job in the background leaves its terminal
// alone. The host opens the terminal before it opens any file (so that a
// closed standard input is seen as closed) and polls it once per frame on
// the main thread:
//
//   Tolva_Apple_ConsoleTerminal::Open(0);
//   while (running) { Tolva_Apple_ConsoleTerminal::Poll(); ... }
//   Tolva_Apple_ConsoleTerminal::Close();
//
// Threads: main thread only.

class Tolva_Apple_ConsoleTerminal
{
public:
    // Starts reading lines from the file descriptor (standard input is 0);
    // a descriptor that is not open is left alone.
    static void Open(int iFileDescriptor);
    static void Close();
    static bool IsOpen();

    // The restriction class the lines run in (uTOLVA_CONSOLE_CLASS_TYPED
    // until set; the program's entry sets uTOLVA_CONSOLE_CLASS_DEVELOPMENT
    // for the host's --dev-console). Open and Close leave it as it is.
    static void SetRestrictionClass(unsigned int uRestrictionClass);
    static unsigned int GetRestrictionClass();

    // The first uPolls polls read nothing (the host's --console-from: one
    // poll a frame), so lines waiting from the start run after that frame.
    static void SetFirstReadAfter(unsigned long uPolls);
    // Runs every complete line waiting on the input. Lines wait until the
    // console is initialised.
    static void Poll();

    // Line assembly over raw input bytes (UTF-8): runs each complete line;
    // a line of more than 127 characters is refused with a console message.
    static void FeedBytes(char const* pBytes, unsigned int uCount);
    // Runs a last line that ended without a newline (end of input).
    static void FlushLine();
    // Runs one whole line as if typed (the host's --console lines), apart
    // from the line being assembled from the input.
    static void RunWholeLine(char const* szLine);

    // Bytes one line may take before it is refused: 127 characters of up to
    // 4 UTF-8 bytes each.
    static constexpr unsigned int kMAX_LINE_BYTES = 127 * 4;
};
