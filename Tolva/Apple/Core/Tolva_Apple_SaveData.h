#pragma once
// Tolva_Apple_SaveData: one save slot's file in the documents root and the
// state of its operation (0 never used, 1 busy, 2 done, 3 failed). A save
// runs on the background queue and lands whole: the data goes to a temporary
// file that is made durable and then renamed over the slot, so a failed save
// leaves the old slot as it was and a shorter save leaves no old tail. Loads
// and deletes run on the caller's thread; a load whose read fails fails.
//
// Threads: the main thread starts operations; a save's write runs on the
// background queue, which hands the state back through an atomic word.

#include <atomic>
#include <cstdint>

class Tolva_Apple_SaveData
{
public:
    enum STATE : uint32_t
    {
        STATE_NEVER_USED = 0,
        STATE_BUSY = 1,
        STATE_DONE = 2,
        STATE_FAILED = 3,
    };
    enum FILE_EXISTENCE : int
    {
        FILE_EXISTENCE_UNKNOWN = -1,
        FILE_EXISTENCE_NONE = 0,
        FILE_EXISTENCE_PRESENT = 1,
    };
    static constexpr unsigned int kuNameLength = 64;

    // Registers the slot's file with the cloud mirror.
    Tolva_Apple_SaveData(char const* szName, void* pxUser, unsigned int uCapacity);

    // The caller keeps pSource alive while the slot is busy.
    void Save(void const* pSource, unsigned int uSize);
    void Load(void* pDestination, unsigned int uSize);
    void Delete();
    void CheckFileExists();

    STATE GetState() const { return static_cast<STATE>(m_uState.load(std::memory_order_acquire)); }
    FILE_EXISTENCE GetFileExistence() const { return static_cast<FILE_EXISTENCE>(m_iExistence.load(std::memory_order_acquire)); }
    void SetFileExistence(FILE_EXISTENCE eExistence) { m_iExistence.store(eExistence, std::memory_order_release); }
    char const* GetFileName() const { return m_acFileName; }
    unsigned int GetCapacity() const { return m_uCapacity; }

    static void Threaded_SaveDataWrite(void* pSlot, uint32_t uSize);

private:
    bool Write_Internal();
    bool Read_Internal();
    bool Delete_Internal();
    void SetState(STATE eState) { m_uState.store(eState, std::memory_order_release); }

    void* m_pxUser;
    char m_acFileName[kuNameLength];
    std::atomic<uint32_t> m_uState{STATE_NEVER_USED};
    std::atomic<int> m_iExistence{FILE_EXISTENCE_UNKNOWN};
    unsigned int m_uCapacity;
    void* m_pLoadDestination = nullptr;
    void const* m_pSaveSource = nullptr;
    unsigned int m_uSize = 0;
};
