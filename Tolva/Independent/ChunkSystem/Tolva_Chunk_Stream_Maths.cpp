// Chunk-stream operators of the maths value types. Each value is read into,
// or written from, a small float array as one transfer, then copied member by
// member, so the stored layout never depends on the types' in-memory padding.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

#include "Tolva/Independent/Core/Tolva_Maths.h"

void Tolva_Chunk_Stream::ReadFloats(float* pfValues, unsigned int uCount)
{
    unsigned int uBytes = uCount * 4;
    if (m_pucReadLimit - m_pucCursor >= static_cast<std::ptrdiff_t>(uBytes))
    {
        std::memcpy(pfValues, m_pucCursor, uBytes);
        m_pucCursor += uBytes;
        m_uByteCounter += uBytes;
    }
    else
        Read(uBytes, pfValues);
}

void Tolva_Chunk_Stream::WriteFloats(float const* pfValues, unsigned int uCount)
{
    unsigned int uBytes = uCount * 4;
    if (m_pucWriteLimit - m_pucCursor >= static_cast<std::ptrdiff_t>(uBytes))
    {
        std::memcpy(m_pucCursor, pfValues, uBytes);
        m_pucCursor += uBytes;
        m_uByteCounter += uBytes;
    }
    else
        Write(uBytes, pfValues);
}

namespace Tolva_Chunk_Stream_Maths_Local
{
// Reads n floats into the members through the array, starting from their
// current values so that a refused read leaves them unchanged.
template <unsigned int N, class T, class... MEMBERS>
Tolva_Chunk_Stream& Read(Tolva_Chunk_Stream& rxStream, void (Tolva_Chunk_Stream::*pfnRead)(float*, unsigned int),
                         MEMBERS&... rfMembers)
{
    float afValues[N] = {rfMembers...};
    (rxStream.*pfnRead)(afValues, N);
    unsigned int u = 0;
    ((rfMembers = afValues[u++]), ...);
    return rxStream;
}
} // namespace Tolva_Chunk_Stream_Maths_Local

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_Vector_2 const& v)
{
    float afValues[] = {v.x, v.y};
    WriteFloats(afValues, 2);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_Vector_3 const& v)
{
    float afValues[] = {v.x, v.y, v.z};
    WriteFloats(afValues, 3);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_Euler_3 const& v)
{
    float afValues[] = {v.x, v.y, v.z};
    WriteFloats(afValues, 3);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_AVector3 const& v)
{
    float afValues[] = {v.x, v.y, v.z};
    WriteFloats(afValues, 3);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_AVector4 const& v)
{
    float afValues[] = {v.x, v.y, v.z, v.w};
    WriteFloats(afValues, 4);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_Quat const& q)
{
    float afValues[] = {q.x, q.y, q.z, q.w};
    WriteFloats(afValues, 4);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_RGBA const& c)
{
    float afValues[] = {c.r, c.g, c.b, c.a};
    WriteFloats(afValues, 4);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_Bounding_Rectangle const& r)
{
    float afValues[] = {r.x0, r.y0, r.x1, r.y1};
    WriteFloats(afValues, 4);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_Bounding_Box const& b)
{
    float afValues[] = {b.minX, b.maxX, b.minY, b.maxY, b.minZ, b.maxZ};
    WriteFloats(afValues, 6);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_Matrix_3x3 const& m)
{
    WriteFloats(m.m, 9);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_AMatrix3x3 const& m)
{
    float afValues[9];
    for (unsigned int u = 0; u < 3; ++u)
    {
        afValues[u * 3 + 0] = m.row[u].x;
        afValues[u * 3 + 1] = m.row[u].y;
        afValues[u * 3 + 2] = m.row[u].z;
    }
    WriteFloats(afValues, 9);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_AMatrix4x4 const& m)
{
    float afValues[16];
    for (unsigned int u = 0; u < 4; ++u)
    {
        afValues[u * 4 + 0] = m.row[u].x;
        afValues[u * 4 + 1] = m.row[u].y;
        afValues[u * 4 + 2] = m.row[u].z;
        afValues[u * 4 + 3] = m.row[u].w;
    }
    WriteFloats(afValues, 16);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Vector_2& v)
{
    return Tolva_Chunk_Stream_Maths_Local::Read<2, Tolva_Vector_2>(*this, &Tolva_Chunk_Stream::ReadFloats, v.x, v.y);
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Vector_3& v)
{
    return Tolva_Chunk_Stream_Maths_Local::Read<3, Tolva_Vector_3>(*this, &Tolva_Chunk_Stream::ReadFloats, v.x, v.y, v.z);
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Euler_3& v)
{
    return Tolva_Chunk_Stream_Maths_Local::Read<3, Tolva_Euler_3>(*this, &Tolva_Chunk_Stream::ReadFloats, v.x, v.y, v.z);
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_AVector3& v)
{
    return Tolva_Chunk_Stream_Maths_Local::Read<3, Tolva_AVector3>(*this, &Tolva_Chunk_Stream::ReadFloats, v.x, v.y, v.z);
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_AVector4& v)
{
    return Tolva_Chunk_Stream_Maths_Local::Read<4, Tolva_AVector4>(*this, &Tolva_Chunk_Stream::ReadFloats, v.x, v.y, v.z,
                                                                   v.w);
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Quat& q)
{
    return Tolva_Chunk_Stream_Maths_Local::Read<4, Tolva_Quat>(*this, &Tolva_Chunk_Stream::ReadFloats, q.x, q.y, q.z, q.w);
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_RGBA& c)
{
    return Tolva_Chunk_Stream_Maths_Local::Read<4, Tolva_RGBA>(*this, &Tolva_Chunk_Stream::ReadFloats, c.r, c.g, c.b, c.a);
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Bounding_Rectangle& r)
{
    return Tolva_Chunk_Stream_Maths_Local::Read<4, Tolva_Bounding_Rectangle>(*this, &Tolva_Chunk_Stream::ReadFloats, r.x0,
                                                                             r.y0, r.x1, r.y1);
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Bounding_Box& b)
{
    return Tolva_Chunk_Stream_Maths_Local::Read<6, Tolva_Bounding_Box>(*this, &Tolva_Chunk_Stream::ReadFloats, b.minX,
                                                                       b.maxX, b.minY, b.maxY, b.minZ, b.maxZ);
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Matrix_3x3& m)
{
    ReadFloats(m.m, 9);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_AMatrix3x3& m)
{
    Tolva_AVector3* pxRows = m.row;
    Tolva_Chunk_Stream_Maths_Local::Read<9, Tolva_AMatrix3x3>(*this, &Tolva_Chunk_Stream::ReadFloats, pxRows[0].x,
                                                              pxRows[0].y, pxRows[0].z, pxRows[1].x, pxRows[1].y,
                                                              pxRows[1].z, pxRows[2].x, pxRows[2].y, pxRows[2].z);
    for (unsigned int u = 0; u < 3; ++u)
        pxRows[u].w = 0.0f;
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_AMatrix4x4& m)
{
    Tolva_AVector4* pxRows = m.row;
    Tolva_Chunk_Stream_Maths_Local::Read<16, Tolva_AMatrix4x4>(
        *this, &Tolva_Chunk_Stream::ReadFloats, pxRows[0].x, pxRows[0].y, pxRows[0].z, pxRows[0].w, pxRows[1].x,
        pxRows[1].y, pxRows[1].z, pxRows[1].w, pxRows[2].x, pxRows[2].y, pxRows[2].z, pxRows[2].w, pxRows[3].x,
        pxRows[3].y, pxRows[3].z, pxRows[3].w);
    return *this;
}
