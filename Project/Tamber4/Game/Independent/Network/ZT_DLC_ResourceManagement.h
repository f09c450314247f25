#pragma once
// ZT_DLC_ResourceManagement: which resources each downloadable file holds.
// While the headers of downloadable content are read, a descriptor is made
// for each resource file and the resource hashes read are recorded in the
// descriptor made last. At most 200 descriptors are listed; a file beyond
// that is refused, and the hashes read while it is the newest file are
// dropped (they would otherwise land in the 200th file).
//
// File-load priority list: the files loaded first, ascending by priority
// (100 for the weapon and skin files found here, 200 for files a peer asked
// for); among equal priorities the newest entry comes first. Peers exchange
// it as lobby message 26: a 32-bit count, then that many 32-bit file hashes.
// A message whose count is more than its bytes hold or more than 200 is
// refused whole with a console line; the list never holds more than 200.
//
// Loaded packages: the file holding the current base mission, listed just
// before a checkpoint is written.
//
//   ZT_DLC_ResourceManagement::CreateResourceFileContentList("dlc_weapons.tlx");
//   ... the archive's extra blueprints record their hashes ...
//   ZT_DLC_ResourceFileDesc const* pxFile = ZT_DLC_ResourceManagement::FindResourceFileDesc(uBlueprintHash);
//
// Threads: main thread and the thread that loads archives, one at a time.
#include <vector>

class ZT_PlayerLoadout;

class ZT_DLC_ResourceFileDesc
{
public:
    static constexpr unsigned int kuMaxNameLength = 256;

    explicit ZT_DLC_ResourceFileDesc(char const* szFileName);

    // Sorted insert; a hash held already is not added twice.
    void AddNewResource(unsigned int uResourceHash);
    bool Contains(unsigned int uResourceHash) const;

    char m_acFileName[kuMaxNameLength] = {};
    unsigned int m_uFileSize = 0;
    unsigned int m_uFileHash = 0;
    std::vector<unsigned int> m_xResourceHashes; // ascending
    bool m_bWeaponOrSkin = false;                // the name holds "_weapon_" or "_skin_"
};

// One entry of the file-load priority list; a lower priority loads earlier.
struct ZT_DLC_FileLoadPriority
{
    unsigned char m_ucPriority = 0;
    unsigned int m_uFileHash = 0;
    bool operator<(ZT_DLC_FileLoadPriority const& rxOther) const { return m_ucPriority < rxOther.m_ucPriority; }
};

class ZT_DLC_ResourceManagement
{
public:
    static constexpr unsigned int kuMaxFiles = 200;
    static constexpr unsigned int kuMaxLoadedPackages = 100;
    static constexpr unsigned char kucLocalPriority = 100;
    static constexpr unsigned char kucPeerPriority = 200;
    static constexpr unsigned short kusFileLoadPriorityListMessage = 26;
    static constexpr unsigned int kuResourceBankID = 0x184DB;
    // The memory this platform sets aside for downloadable content: no limit.
    static unsigned int Platform_GetAvailableMemForDLC() { return 0xFFFFFFFFu; }

    // A new descriptor, listed while fewer than 200 are; null when it could
    // not be made. A descriptor that is not listed is the caller's to delete.
    static ZT_DLC_ResourceFileDesc* CreateResourceFileContentList(char const* szFileName);
    // Into the descriptor listed last; nothing when none is.
    static void AddResourceHashToLastFile(unsigned int uResourceHash);
    static void ReleaseResourceFileContentList();
    // The first listed descriptor that holds the hash, or null.
    static ZT_DLC_ResourceFileDesc const* FindResourceFileDesc(unsigned int uResourceHash);
    static unsigned int GetNumResourceFiles() { return static_cast<unsigned int>(s_xResourceFileDescList.size()); }

    // ---- file-load priority list ----
    // Rebuilt from the listed weapon and skin files (nothing without files).
    static void CreateFileLoadPriorityList();
    static void ReleaseFileLoadPriorityList();
    static bool MustChangeFileLoadPriorityList(ZT_PlayerLoadout const& rxLoadout);
    // The name of the file of the index-th entry (the last listed file with
    // its hash), or null.
    static char const* FindFileName(unsigned int uIndex);
    static unsigned int GetNumFileLoadPriorities() { return static_cast<unsigned int>(s_xFileLoadPriorityList.size()); }
    static ZT_DLC_FileLoadPriority const* GetFileLoadPriority(unsigned int uIndex);
    // Message 26's payload for the list as it is: the bytes written.
    static unsigned int WriteFileLoadPriorityListMessage(void* pBuffer, unsigned int uCapacity);
    // To every lobby member, when a lobby runs and the list is not empty.
    static void SendFileLoadPriorityListMessage();
    // Message 26 from a peer: its new files join at priority 200. True
    // (the message is this handler's) even when refused.
    static bool HandleMessage(unsigned short usType, unsigned short usSize, char const* pcData);
    // Message 26's payload read into the list; false (nothing taken) when refused.
    static bool ReadFileLoadPriorityListMessage(void const* pData, unsigned int uSize);

    // ---- loaded packages ----
    static void CreateLoadedPackagesList();
    static void ReleaseLoadedPackagesList() { s_xLoadedPackagesList.clear(); }
    static std::vector<unsigned int> const& GetLoadedPackagesList() { return s_xLoadedPackagesList; }
    static bool ValidateLoadedPackageExists(unsigned int uFileHash);

    // Priority list, descriptors and loaded packages emptied.
    static void Reset();
    // Destroys the downloadable content's resource bank, then as Reset.
    static void Shutdown();

private:
    static void InsertFileLoadPriority(unsigned char ucPriority, unsigned int uFileHash);
    static ZT_DLC_ResourceFileDesc const* FindMissionFile();

    static std::vector<ZT_DLC_ResourceFileDesc*> s_xResourceFileDescList;
    static std::vector<ZT_DLC_FileLoadPriority> s_xFileLoadPriorityList;
    static std::vector<unsigned int> s_xLoadedPackagesList;
    // The newest file could not be listed: its hashes are dropped.
    static bool s_bLastFileRefused;
};
