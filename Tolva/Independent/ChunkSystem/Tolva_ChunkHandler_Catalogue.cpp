/*
 * Links each constructed entry in at the head of the shared list, so the newest comes first.
 */
#include "Tolva/Independent/ChunkSystem/Tolva_ChunkHandler_Catalogue.h"

Tolva_ChunkHandler_Catalogue::Entry::Entry(char const* szName, RegisterFunction pfnRegister)
    : m_szName(szName), m_pfnRegister(pfnRegister), m_pxNext(Tolva_ChunkHandler_Catalogue::s_pxFirst)
{
    Tolva_ChunkHandler_Catalogue::s_pxFirst = this;
}
