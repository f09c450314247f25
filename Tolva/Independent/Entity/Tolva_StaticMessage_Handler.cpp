#include "Tolva/Independent/Entity/Tolva_StaticMessage_Handler.h"

void Tolva_StaticMessage_Handler::SetupStorageSpace(unsigned int uCount)
{
    std::vector<Tolva_StaticMessageBlock>(uCount).swap(m_xBlocks);
}

Tolva_StaticMessageBlock* Tolva_StaticMessage_Handler::GetMessageBlock(unsigned short usIndex)
{
    if (usIndex == kusNoBlock || usIndex >= m_xBlocks.size())
        return nullptr;
    return &m_xBlocks[usIndex];
}
