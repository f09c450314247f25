// The platform half of a port value: the port alone, its following word 0.
#include "Tolva/Independent/Network/Tolva_NetPort.h"

void Tolva_NetPort::Platform_Set(unsigned short usPort)
{
    m_usPort = usPort;
    m_usPlatformWord = 0;
}
