#pragma once
// ZT_Inventory_Interface: an object's handle on its inventory (the items it
// carries), created on demand. Placeholder until the inventory is built: it
// only knows whether it exists, whether it is the master copy and the
// loadout it was filled from, and counts its updates; its packed data and
// its save record are empty.
//
//   if (!xInventory.Exists()) { xInventory.CreateNew(pxOwner, true, false); xInventory.InitialiseFromLoadout(uLoadout, 1.0f, 1.0f, 0); }
//
// Threads: main thread only.
class Tolva_BitPacker;
class Tolva_BitUnpacker;
class Tolva_Chunk_Stream;
class Tolva_Entity;

class ZT_Inventory_Interface
{
public:
    ZT_Inventory_Interface() = default;
    ZT_Inventory_Interface(ZT_Inventory_Interface const&) = delete;
    ZT_Inventory_Interface& operator=(ZT_Inventory_Interface const&) = delete;

    // Makes the inventory of the owner (the master copy decides, the others
    // follow it); the last argument is the owner's own flag of the caller.
    void CreateNew(Tolva_Entity* pxOwner, bool bMaster, bool bFlag);
    bool Exists() const { return m_bExists; }
    bool IsMaster() const { return m_bMaster; }
    void InitialiseFromLoadout(unsigned int uLoadoutHash, float fFirst, float fSecond, unsigned int uFlags);
    void Initialise(bool bFresh);
    void Update() { ++m_uUpdates; }
    void Shutdown();
    void PackToBitPacker(Tolva_BitPacker& rxPacker) const;
    bool UnpackFromBitUnpacker(Tolva_BitUnpacker& rxUnpacker);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);

    Tolva_Entity* GetOwner() const { return m_pxOwner; }
    unsigned int GetLoadoutHash() const { return m_uLoadoutHash; }
    unsigned int GetNumUpdates() const { return m_uUpdates; }

private:
    Tolva_Entity* m_pxOwner = nullptr;
    unsigned int m_uLoadoutHash = 0;
    unsigned int m_uUpdates = 0;
    bool m_bExists = false;
    bool m_bMaster = false;
};
