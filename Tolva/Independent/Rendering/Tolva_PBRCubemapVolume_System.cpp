/*
 * Keeps the level's cube-map volumes in static storage, loads and saves them as a chunk record and
 * finds the volume that holds a point. One transfer template serves both directions, so reading
 * and writing share a single field order. A load first drops the old data, fills and checks local
 * copies, and moves them into the statics only when they pass; then the platform half reads its
 * images. If that half fails, everything is shut down again.
 */
#include "Tolva/Independent/Rendering/Tolva_PBRCubemapVolume_System.h"

#include <cmath>
#include <vector>

#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_RecordTransfer.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"
#include "Tolva/Independent/Interface/Tolva_CommandConsole.h"
#include "Tolva/Independent/RUVO/Tolva_RUVO_Format.h"

std::vector<Tolva_PBRCubemapVolume> Tolva_PBRCubemapVolume_System::s_xVolumes;
// Width and mip count outlive Shutdown; an accepted record that has volumes replaces them. With 0
// mips GetCubemapImageBytes gives 0.
unsigned int Tolva_PBRCubemapVolume_System::s_uWidth = 256;
unsigned int Tolva_PBRCubemapVolume_System::s_uNumMips = 0;

namespace Tolva_PBRCubemapVolume_System_Local
{
namespace
{
// The 16 + 16 + 3 + 4 floats that Transfer moves for each volume; a field added there must be
// counted here.
constexpr unsigned int kuVolumeBytes = 39 * 4;
constexpr unsigned int kuFaces = 6;
// GetCubemapImageBytes splits this into its low byte, 6, and high byte, 5, for
// Tolva_RUVO_Format::Make.
constexpr uint16_t kuImageFormat = 1286; // R11G11B10, float

template <class A>
bool Transfer(A& a, std::vector<Tolva_PBRCubemapVolume>& rxVolumes, unsigned int& ruWidth, unsigned int& ruMips)
{
    unsigned int uCount = static_cast<unsigned int>(rxVolumes.size());
    if (!a.Count(uCount, kuVolumeBytes))
        return false;
    // An empty list is the count alone: width and mips are neither read nor written.
    if (!uCount)
        return true;
    if (A::kbReading)
    {
        // Checked before the resize, so a damaged count can't ask for a huge allocation.
        if (uCount > Tolva_PBRCubemapVolume_System::kuMaxVolumes)
        {
            Tolva_CommandConsole::Printf("Cube-map volumes: %u volumes refused (at most %u)\n", uCount,
                                         Tolva_PBRCubemapVolume_System::kuMaxVolumes);
            return false;
        }
        rxVolumes.resize(uCount);
    }
    for (Tolva_PBRCubemapVolume& rxVolume : rxVolumes)
    {
        a.V(rxVolume.m_afBox);
        a.V(rxVolume.m_afInverseBox);
        a.V(rxVolume.m_afCapturePoint);
        a.V(rxVolume.m_afSphere);
    }
    a.V(ruWidth);
    a.V(ruMips);
    // The single transfers aren't checked one by one; this result stands for them all.
    return a.Ok();
}

// The point times the matrix (row vector, translation in the last row).
void Transform(float const afMatrix[16], Tolva_Vector_3 const& xPoint, float afOut[3])
{
    for (int c = 0; c < 3; ++c)
        afOut[c] = xPoint.x * afMatrix[c] + xPoint.y * afMatrix[4 + c] + xPoint.z * afMatrix[8 + c] + afMatrix[12 + c];
}

Tolva_AMatrix4x4 ToMatrix(float const af[16])
{
    Tolva_AMatrix4x4 x;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            x(r, c) = af[4 * r + c];
    return x;
}
} // namespace
} // namespace Tolva_PBRCubemapVolume_System_Local

bool Tolva_PBRCubemapVolume::Contains(Tolva_Vector_3 const& xPoint) const
{
    Tolva_Vector_3 const xCentre(m_afSphere[0], m_afSphere[1], m_afSphere[2]);
    // Compares squared lengths, which saves a root. The sphere has to enclose the box, or it cuts
    // off parts of it; neither matrix setter fills it in.
    if ((xPoint - xCentre).MagnitudeSqd() > m_afSphere[3])
        return false;
    float afLocal[3];
    Tolva_PBRCubemapVolume_System_Local::Transform(m_afInverseBox, xPoint, afLocal);
    return std::fabs(afLocal[0]) < 1.0f && std::fabs(afLocal[1]) < 1.0f && std::fabs(afLocal[2]) < 1.0f;
}

bool Tolva_PBRCubemapVolume::HasInvertibleBox() const
{
    float const* m = m_afBox;
    // Only the 3 x 3 part matters, as a translation can't flatten a box. Axes scaled by 0.001 give
    // 1e-9 and pass; a zero axis or a value that isn't finite fails.
    float const fDeterminant = m[0] * (m[5] * m[10] - m[6] * m[9]) - m[1] * (m[4] * m[10] - m[6] * m[8]) +
                               m[2] * (m[4] * m[9] - m[5] * m[8]);
    return std::isfinite(fDeterminant) && std::fabs(fDeterminant) > 1e-12f;
}

bool Tolva_PBRCubemapVolume::SetBBMatrix(float const afBox[16])
{
    using namespace Tolva_PBRCubemapVolume_System_Local;
    Tolva_AMatrix4x4 xInverse;
    // Inverts into a local first, so that a refused box leaves both stored matrices as they were.
    if (!ToMatrix(afBox).Invert(xInverse))
        return false;
    for (int i = 0; i < 16; ++i)
    {
        m_afBox[i] = afBox[i];
        m_afInverseBox[i] = xInverse(i / 4, i % 4);
    }
    return true;
}

// Takes the caller's inverse unchecked; Contains relies on it, not on the box.
void Tolva_PBRCubemapVolume::SetBBMatrixAndInverse(float const afBox[16], float const afInverse[16])
{
    for (int i = 0; i < 16; ++i)
    {
        m_afBox[i] = afBox[i];
        m_afInverseBox[i] = afInverse[i];
    }
}

void Tolva_PBRCubemapVolume_System::Shutdown()
{
    // Pointers handed out by GetVolume are dead after this.
    Platform_DestroyData();
    s_xVolumes.clear();
    s_xVolumes.shrink_to_fit();
}

uint64_t Tolva_PBRCubemapVolume_System::GetCubemapImageBytes()
{
    using namespace Tolva_PBRCubemapVolume_System_Local;
    Tolva_RUVO_Format const xFormat = Tolva_RUVO_Format::Make(kuImageFormat & 0xFF, kuImageFormat >> 8);
    uint64_t uFace = 0;
    for (unsigned int uMip = 0; uMip < s_uNumMips; ++uMip)
    {
        // Sides halve per mip and stop at 1: width 4 with 3 mips gives 4, 2 and 1.
        unsigned int const uSide = s_uWidth >> uMip ? s_uWidth >> uMip : 1;
        uFace += uint64_t(xFormat.GetRowLengthInBytes(uSide)) * xFormat.GetNumberOfRows(uSide);
    }
    return uFace * kuFaces;
}

bool Tolva_PBRCubemapVolume_System::ReadFromChunkStream(Tolva_Chunk_Stream& rxStream, unsigned int uVersion)
{
    using namespace Tolva_PBRCubemapVolume_System_Local;
    Shutdown();
    Tolva_RecordReader xIn(rxStream);
    Tolva_RecordTransfer_Reader xReader{xIn};
    std::vector<Tolva_PBRCubemapVolume> xVolumes;
    unsigned int uWidth = s_uWidth, uMips = s_uNumMips;
    if (!Transfer(xReader, xVolumes, uWidth, uMips))
        return false;
    // No volumes is a valid record; the platform half isn't called.
    if (xVolumes.empty())
        return true;
    for (size_t u = 0; u < xVolumes.size(); ++u)
        if (!xVolumes[u].HasInvertibleBox())
        {
            Tolva_CommandConsole::Printf("Cube-map volumes: volume %u has a box without an inverse; refused\n",
                                         unsigned(u));
            return false;
        }
    // The zero test must come before the shift by uMips - 1. A width of 256 allows 9 mips (256 >>
    // 8 is 1); a tenth would shift it to 0.
    if (uWidth == 0 || uWidth > kuMaxFaceWidth || uMips == 0 || uMips > 13 || (uWidth >> (uMips - 1)) == 0)
    {
        Tolva_CommandConsole::Printf("Cube-map volumes: faces of %u texels with %u mips refused\n", uWidth, uMips);
        return false;
    }
    // Set before the platform half runs, so that the volumes and image size are in place for it.
    s_xVolumes = std::move(xVolumes);
    s_uWidth = uWidth;
    s_uNumMips = uMips;
    if (Platform_ReadFromChunkStream(rxStream, uVersion))
        return true;
    Shutdown();
    return false;
}

void Tolva_PBRCubemapVolume_System::WriteToChunkStream(Tolva_Chunk_Stream& rxStream)
{
    using namespace Tolva_PBRCubemapVolume_System_Local;
    Tolva_RecordTransfer_Writer xWriter{rxStream};
    Transfer(xWriter, s_xVolumes, s_uWidth, s_uNumMips);
    if (s_xVolumes.empty())
        return;
    // A pair count of 0, so no pairs follow, then the unused word.
    rxStream << 0u << 0u;
    std::vector<unsigned char> const aucImage(static_cast<size_t>(GetCubemapImageBytes()), 0);
    for (size_t u = 0; u < s_xVolumes.size(); ++u)
        rxStream.Write(static_cast<unsigned int>(aucImage.size()), aucImage.data());
}

int Tolva_PBRCubemapVolume_System::GetCubeMapIndexForPosition(Tolva_Vector_3 const& xPoint)
{
    // The test comes before the decrement, so an empty list ends at once without wrapping, and
    // three volumes are tried as 2, 1, 0.
    for (size_t u = s_xVolumes.size(); u-- > 0;)
        if (s_xVolumes[u].Contains(xPoint))
            return static_cast<int>(u);
    return -1;
}

Tolva_PBRCubemapVolume const* Tolva_PBRCubemapVolume_System::GetVolume(unsigned int uIndex)
{
    // An index of -1 for "none" converts to the largest unsigned value and so gives null.
    return uIndex < s_xVolumes.size() ? &s_xVolumes[uIndex] : nullptr;
}
