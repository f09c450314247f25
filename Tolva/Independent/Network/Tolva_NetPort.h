#pragma once
// Tolva_NetPort: a port value as the platform makes it for a listener: the
// 16-bit port followed by a 16-bit word the platform may use (0 here).
//
// Threads: plain data.

class Tolva_NetPort
{
public:
    // Platform half: stores the port and clears the following word.
    void Platform_Set(unsigned short usPort);

    unsigned short GetPort() const { return m_usPort; }
    unsigned short GetPlatformWord() const { return m_usPlatformWord; }

private:
    unsigned short m_usPort = 0;
    unsigned short m_usPlatformWord = 0;
};
