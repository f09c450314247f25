#include "Project/Tamber4/Game/Independent/Equipment/Inventory/ZT_Inventory_Interface.h"

void ZT_Inventory_Interface::CreateNew(Tolva_Entity* pxOwner, bool bMaster, bool)
{
    m_pxOwner = pxOwner;
    m_bMaster = bMaster;
    m_bExists = true;
}

void ZT_Inventory_Interface::InitialiseFromLoadout(unsigned int uLoadoutHash, float, float, unsigned int)
{
    m_uLoadoutHash = uLoadoutHash;
}

void ZT_Inventory_Interface::Initialise(bool) {}

void ZT_Inventory_Interface::Shutdown() {}

void ZT_Inventory_Interface::PackToBitPacker(Tolva_BitPacker&) const {}

bool ZT_Inventory_Interface::UnpackFromBitUnpacker(Tolva_BitUnpacker&) { return true; }

void ZT_Inventory_Interface::WriteToChunkStream(Tolva_Chunk_Stream&) const {}

bool ZT_Inventory_Interface::ReadFromChunkStream(Tolva_Chunk_Stream&) { return true; }
