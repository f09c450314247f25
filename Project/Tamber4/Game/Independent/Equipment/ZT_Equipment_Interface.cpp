#include "Project/Tamber4/Game/Independent/Equipment/ZT_Equipment_Interface.h"

#include "Tolva/Independent/Network/Tolva_Message.h"

void ZT_Equipment_Interface::CreateNew(Tolva_Entity* pxOwner, ZT_Inventory_Interface* pxInventory, unsigned int uIndex)
{
    m_pxOwner = pxOwner;
    m_pxInventory = pxInventory;
    m_uIndex = uIndex;
    m_bExists = true;
}

void ZT_Equipment_Interface::Initialise(bool) {}

bool ZT_Equipment_Interface::HandleMessage(Tolva_Message const* pxMessage)
{
    ++m_uMessages;
    m_usLastMessageID = pxMessage ? pxMessage->usMsgID : 0;
    return true;
}

void ZT_Equipment_Interface::NotifyDeletion(void const*) {}

void ZT_Equipment_Interface::PackToClientCreateStream(Tolva_BitPacker&) const {}

bool ZT_Equipment_Interface::UnpackFromClientCreateStream(Tolva_BitUnpacker&) { return true; }

void ZT_Equipment_Interface::WriteToChunkStream(Tolva_Chunk_Stream&) const {}

bool ZT_Equipment_Interface::ReadFromChunkStream(Tolva_Chunk_Stream&) { return true; }
