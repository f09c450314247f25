#include "Project/Tamber4/Game/Independent/Network/ZT_DLC_ResourceManagement.h"

#include "Tolva/Independent/Core/Tolva_Hash.h"
#include "Tolva/Independent/Network/DLC/Tolva_DLC_System.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <string>

std::vector<ZT_DLC_ResourceFileDesc*> ZT_DLC_ResourceManagement::s_xResourceFileDescList;

ZT_DLC_ResourceFileDesc::ZT_DLC_ResourceFileDesc(char const* szFileName)
{
    std::strncpy(m_acFileName, szFileName ? szFileName : "", kuMaxNameLength - 1);
    m_uFileHash = Tolva_GetHashID(m_acFileName);
    std::string xLower(m_acFileName);
    for (char& rc : xLower)
        rc = static_cast<char>(std::tolower(static_cast<unsigned char>(rc)));
    m_bWeaponOrSkin = xLower.find("_weapon_") != std::string::npos || xLower.find("_skin_") != std::string::npos;
    m_xResourceHashes.reserve(256);
}

void ZT_DLC_ResourceFileDesc::AddNewResource(unsigned int uResourceHash)
{
    std::vector<unsigned int>::iterator xAt = std::lower_bound(m_xResourceHashes.begin(), m_xResourceHashes.end(), uResourceHash);
    if (xAt == m_xResourceHashes.end() || *xAt != uResourceHash)
        m_xResourceHashes.insert(xAt, uResourceHash);
}

bool ZT_DLC_ResourceFileDesc::Contains(unsigned int uResourceHash) const
{
    return std::binary_search(m_xResourceHashes.begin(), m_xResourceHashes.end(), uResourceHash);
}

ZT_DLC_ResourceFileDesc* ZT_DLC_ResourceManagement::CreateResourceFileContentList(char const* szFileName)
{
    ZT_DLC_ResourceFileDesc* pxDesc = new (std::nothrow) ZT_DLC_ResourceFileDesc(szFileName);
    if (pxDesc && s_xResourceFileDescList.size() < kuMaxFiles)
        s_xResourceFileDescList.push_back(pxDesc);
    return pxDesc;
}

void ZT_DLC_ResourceManagement::AddResourceHashToLastFile(unsigned int uResourceHash)
{
    if (!s_xResourceFileDescList.empty())
        s_xResourceFileDescList.back()->AddNewResource(uResourceHash);
}

void ZT_DLC_ResourceManagement::ReleaseResourceFileContentList()
{
    while (!s_xResourceFileDescList.empty())
    {
        delete s_xResourceFileDescList.back();
        s_xResourceFileDescList.pop_back();
    }
}

ZT_DLC_ResourceFileDesc const* ZT_DLC_ResourceManagement::FindResourceFileDesc(unsigned int uResourceHash)
{
    for (ZT_DLC_ResourceFileDesc const* pxDesc : s_xResourceFileDescList)
        if (pxDesc->Contains(uResourceHash))
            return pxDesc;
    return nullptr;
}

// The engine's hook: extra blueprints of a downloadable archive.
void Tolva_DLC_System::Project_AddResourceHashToLastFile(unsigned int uResourceHash)
{
    ZT_DLC_ResourceManagement::AddResourceHashToLastFile(uResourceHash);
}
