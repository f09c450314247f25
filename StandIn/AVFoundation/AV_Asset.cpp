#include "StandIn/AVFoundation/AV_Asset.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace AV
{
namespace AV_Asset_Local
{
namespace
{
constexpr int kiMaxDepth = 8;

uint32_t Be32(uint8_t const* p)
{
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint64_t Be64(uint8_t const* p)
{
    return uint64_t(Be32(p)) << 32 | Be32(p + 4);
}

constexpr uint32_t Type(char const (&acType)[5])
{
    return uint32_t(uint8_t(acType[0])) << 24 | uint32_t(uint8_t(acType[1])) << 16 | uint32_t(uint8_t(acType[2])) << 8 |
           uint8_t(acType[3]);
}

void ReadMovieHeader(uint8_t const* p, size_t uSize, MovieInfo& rxInfo)
{
    if (uSize < 4)
        return;
    if (p[0] == 1 && uSize >= 32)
    {
        rxInfo.uTimescale = Be32(p + 20);
        rxInfo.uDuration = Be64(p + 24);
        rxInfo.bHasMovieHeader = true;
    }
    else if (p[0] == 0 && uSize >= 20)
    {
        rxInfo.uTimescale = Be32(p + 12);
        rxInfo.uDuration = Be32(p + 16);
        rxInfo.bHasMovieHeader = true;
    }
}

void ReadTrackHeader(uint8_t const* p, size_t uSize, MovieInfo& rxInfo)
{
    if (rxInfo.bHasVideoTrack || uSize < 4)
        return;
    size_t const uSizeAt = p[0] == 1 ? 88 : 76;
    if (uSize < uSizeAt + 8)
        return;
    float const fWidth = float(Be32(p + uSizeAt)) / 65536.0f;
    float const fHeight = float(Be32(p + uSizeAt + 4)) / 65536.0f;
    if (fWidth > 0.0f && fHeight > 0.0f)
    {
        rxInfo.fWidth = fWidth;
        rxInfo.fHeight = fHeight;
        rxInfo.bHasVideoTrack = true;
    }
}

void ReadBoxes(uint8_t const* p, size_t uSize, int iDepth, MovieInfo& rxInfo)
{
    if (iDepth > kiMaxDepth)
        return;
    while (uSize >= 8)
    {
        uint64_t uBox = Be32(p);
        uint32_t const uType = Be32(p + 4);
        size_t uHeader = 8;
        if (uBox == 1)
        {
            if (uSize < 16)
                return;
            uBox = Be64(p + 8);
            uHeader = 16;
        }
        else if (uBox == 0)
            uBox = uSize;
        if (uBox < uHeader || uBox > uSize)
            return;
        uint8_t const* const pBody = p + uHeader;
        size_t const uBody = size_t(uBox) - uHeader;
        if (uType == Type("moov") || uType == Type("trak"))
            ReadBoxes(pBody, uBody, iDepth + 1, rxInfo);
        else if (uType == Type("mvhd") && iDepth == 1)
            ReadMovieHeader(pBody, uBody, rxInfo);
        else if (uType == Type("tkhd") && iDepth == 2)
            ReadTrackHeader(pBody, uBody, rxInfo);
        p += uBox;
        uSize -= size_t(uBox);
    }
}

void Put32(std::string& rszOut, uint32_t uValue)
{
    for (int i = 3; i >= 0; --i)
        rszOut.push_back(char(uint8_t(uValue >> (8 * i))));
}

std::string Box(char const (&acType)[5], std::string const& szBody)
{
    std::string szBox;
    Put32(szBox, uint32_t(8 + szBody.size()));
    szBox.append(acType, 4);
    return szBox + szBody;
}
}  // namespace
}  // namespace AV_Asset_Local

Time Time::FromSeconds(double dSeconds, int32_t iTimescale)
{
    Time xTime;
    xTime.iTimescale = iTimescale;
    xTime.iValue = int64_t(std::llround(dSeconds * iTimescale));
    xTime.uFlags = 1;
    return xTime;
}

bool ReadMovieBoxes(uint8_t const* pucData, size_t uSize, MovieInfo& rxInfo)
{
    rxInfo = MovieInfo();
    if (pucData)
        AV_Asset_Local::ReadBoxes(pucData, uSize, 0, rxInfo);
    if (!rxInfo.bHasMovieHeader)
        rxInfo = MovieInfo();
    return rxInfo.bHasMovieHeader;
}

Asset* Asset::assetWithPath(char const* szPath, char const* szMimeType)
{
    if (!szPath || !*szPath)
        return nullptr;
    Asset* pxAsset = new Asset;
    pxAsset->m_szPath = szPath;
    pxAsset->m_szMimeType = szMimeType ? szMimeType : "";
    return pxAsset;
}

Asset::~Asset()
{
    if (m_xLoader.joinable())
        m_xLoader.join();
}

void Asset::release()
{
    delete this;
}

void Asset::loadTracksAsync(TracksLoaded pfnCompletion, void* pContext)
{
    if (m_xLoader.joinable())
        return;
    m_xLoader = std::thread(&Asset::Load, this, pfnCompletion, pContext);
}

void Asset::Load(TracksLoaded pfnCompletion, void* pContext)
{
    constexpr size_t kuMaxMovieBytes = 64u << 20;
    std::vector<uint8_t> aucFile;
    if (FILE* pxFile = std::fopen(m_szPath.c_str(), "rb"))
    {
        uint8_t aucPiece[4096];
        size_t uRead = 0;
        while (aucFile.size() < kuMaxMovieBytes && (uRead = std::fread(aucPiece, 1, sizeof aucPiece, pxFile)) > 0)
            aucFile.insert(aucFile.end(), aucPiece, aucPiece + uRead);
        std::fclose(pxFile);
    }
    ReadMovieBoxes(aucFile.data(), aucFile.size(), m_xInfo);
    m_bLoaded = true;
    if (pfnCompletion)
        pfnCompletion(pContext, this);
}

Time Asset::duration() const
{
    Time xTime;
    xTime.iTimescale = int32_t(m_xInfo.uTimescale > 0x7FFFFFFFu ? 0x7FFFFFFFu : m_xInfo.uTimescale);
    xTime.iValue = int64_t(m_xInfo.uDuration > uint64_t(INT64_MAX) ? uint64_t(INT64_MAX) : m_xInfo.uDuration);
    xTime.uFlags = xTime.iTimescale > 0 ? 1u : 0u;
    return xTime;
}

std::string StandIn_WriteMovieFile(double dSeconds, uint32_t uWidth, uint32_t uHeight)
{
    using namespace AV_Asset_Local;
    std::string szFileType = "isom";
    Put32(szFileType, 512);
    szFileType += "isomavc1";
    std::string szMovieHeader(4 + 8, '\0');
    Put32(szMovieHeader, 600);
    Put32(szMovieHeader, uint32_t(std::llround(dSeconds * 600.0)));
    szMovieHeader.append(80, '\0');
    std::string szTrackHeader(4 + 8, '\0');
    Put32(szTrackHeader, 1);
    Put32(szTrackHeader, 0);
    Put32(szTrackHeader, uint32_t(std::llround(dSeconds * 600.0)));
    szTrackHeader.append(8 + 8 + 36, '\0');
    Put32(szTrackHeader, uWidth << 16);
    Put32(szTrackHeader, uHeight << 16);
    return Box("ftyp", szFileType) + Box("moov", Box("mvhd", szMovieHeader) + Box("trak", Box("tkhd", szTrackHeader))) +
           Box("mdat", "");
}
}  // namespace AV
