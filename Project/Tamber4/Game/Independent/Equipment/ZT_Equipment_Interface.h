#pragma once
// ZT_Equipment_Interface: one of an object's (up to two) equipment
// interfaces, the items it holds ready and uses. Placeholder until the
// equipment is built: it only knows whether it exists, its index and its
// inventory, and counts its updates and the messages routed to it (which it
// answers true); its create-stream data and its save record are empty.
//
// Threads: main thread; ThreadedUpdate on the entity system's workers (it
// touches only this interface).
class Tolva_BitPacker;
class Tolva_BitUnpacker;
class Tolva_Chunk_Stream;
class Tolva_Entity;
class Tolva_Message;
class ZT_Inventory_Interface;

class ZT_Equipment_Interface
{
public:
    ZT_Equipment_Interface() = default;
    ZT_Equipment_Interface(ZT_Equipment_Interface const&) = delete;
    ZT_Equipment_Interface& operator=(ZT_Equipment_Interface const&) = delete;

    void CreateNew(Tolva_Entity* pxOwner, ZT_Inventory_Interface* pxInventory, unsigned int uIndex);
    bool Exists() const { return m_bExists; }
    void Initialise(bool bFresh);
    bool HandleMessage(Tolva_Message const* pxMessage);
    void Update() { ++m_uUpdates; }
    void ThreadedUpdate() { ++m_uThreadedUpdates; }
    void NotifyDeletion(void const* pxItem);
    void DeregisterAllActionCompletionCallbacks() {}
    void Shutdown() {}
    void PackToClientCreateStream(Tolva_BitPacker& rxPacker) const;
    bool UnpackFromClientCreateStream(Tolva_BitUnpacker& rxUnpacker);
    // Writes nothing for an interface that does not exist.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromChunkStream(Tolva_Chunk_Stream& rxStream);

    unsigned int GetIndex() const { return m_uIndex; }
    ZT_Inventory_Interface* GetInventory() const { return m_pxInventory; }
    unsigned int GetNumUpdates() const { return m_uUpdates; }
    unsigned int GetNumThreadedUpdates() const { return m_uThreadedUpdates; }
    unsigned int GetNumMessages() const { return m_uMessages; }
    unsigned short GetLastMessageID() const { return m_usLastMessageID; }

private:
    Tolva_Entity* m_pxOwner = nullptr;
    ZT_Inventory_Interface* m_pxInventory = nullptr;
    unsigned int m_uIndex = 0;
    unsigned int m_uUpdates = 0;
    unsigned int m_uThreadedUpdates = 0;
    unsigned int m_uMessages = 0;
    unsigned short m_usLastMessageID = 0;
    bool m_bExists = false;
};
