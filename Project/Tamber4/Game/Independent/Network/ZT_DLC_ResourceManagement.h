#pragma once
// ZT_DLC_ResourceManagement: which resources each downloadable file holds.
// While the headers of downloadable content are read, a descriptor is made
// for each resource file and the resource hashes read are recorded in the
// descriptor made last. At most 200 descriptors are listed. (The file-load
// priority list and the loaded-packages list are still to be built here.)
//
//   ZT_DLC_ResourceManagement::CreateResourceFileContentList("dlc_weapons.tlx");
//   ... the archive's extra blueprints record their hashes ...
//   ZT_DLC_ResourceFileDesc const* pxFile = ZT_DLC_ResourceManagement::FindResourceFileDesc(uBlueprintHash);
//
// Threads: main thread and the thread that loads archives, one at a time.
#include <vector>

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

class ZT_DLC_ResourceManagement
{
public:
    static constexpr unsigned int kuMaxFiles = 200;

    // A new descriptor, listed while fewer than 200 are; null when it could
    // not be made. A descriptor that is not listed is the caller's to delete.
    static ZT_DLC_ResourceFileDesc* CreateResourceFileContentList(char const* szFileName);
    // Into the descriptor listed last; nothing when none is.
    static void AddResourceHashToLastFile(unsigned int uResourceHash);
    static void ReleaseResourceFileContentList();
    // The first listed descriptor that holds the hash, or null.
    static ZT_DLC_ResourceFileDesc const* FindResourceFileDesc(unsigned int uResourceHash);
    static unsigned int GetNumResourceFiles() { return static_cast<unsigned int>(s_xResourceFileDescList.size()); }

    static void Reset() { ReleaseResourceFileContentList(); }

private:
    static std::vector<ZT_DLC_ResourceFileDesc*> s_xResourceFileDescList;
};
