// Chunk-stream operators of the maths value types. Each value is read into,
// or written from, a small float array as one transfer, then copied member by
// member, so the stored layout never depends on the types' in-memory padding.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

#include "Tolva/Independent/Core/Tolva_Maths.h"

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

// Reads start from the members' current values, so that a refused read leaves
// them unchanged (and a file stream's zero-fill zeroes them).
Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Vector_2& v)
{
    float afValues[] = {v.x, v.y};
    ReadFloats(afValues, 2);
    v.x = afValues[0];
    v.y = afValues[1];
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Vector_3& v)
{
    float afValues[] = {v.x, v.y, v.z};
    ReadFloats(afValues, 3);
    v.x = afValues[0];
    v.y = afValues[1];
    v.z = afValues[2];
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Euler_3& v)
{
    float afValues[] = {v.x, v.y, v.z};
    ReadFloats(afValues, 3);
    v.x = afValues[0];
    v.y = afValues[1];
    v.z = afValues[2];
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_AVector3& v)
{
    float afValues[] = {v.x, v.y, v.z};
    ReadFloats(afValues, 3);
    v.x = afValues[0];
    v.y = afValues[1];
    v.z = afValues[2];
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_AVector4& v)
{
    float afValues[] = {v.x, v.y, v.z, v.w};
    ReadFloats(afValues, 4);
    v = Tolva_AVector4(afValues[0], afValues[1], afValues[2], afValues[3]);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Quat& q)
{
    float afValues[] = {q.x, q.y, q.z, q.w};
    ReadFloats(afValues, 4);
    q.x = afValues[0];
    q.y = afValues[1];
    q.z = afValues[2];
    q.w = afValues[3];
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_RGBA& c)
{
    float afValues[] = {c.r, c.g, c.b, c.a};
    ReadFloats(afValues, 4);
    c.r = afValues[0];
    c.g = afValues[1];
    c.b = afValues[2];
    c.a = afValues[3];
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Bounding_Rectangle& r)
{
    float afValues[] = {r.x0, r.y0, r.x1, r.y1};
    ReadFloats(afValues, 4);
    r = Tolva_Bounding_Rectangle(afValues[0], afValues[1], afValues[2], afValues[3]);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Bounding_Box& b)
{
    float afValues[] = {b.minX, b.maxX, b.minY, b.maxY, b.minZ, b.maxZ};
    ReadFloats(afValues, 6);
    b.minX = afValues[0];
    b.maxX = afValues[1];
    b.minY = afValues[2];
    b.maxY = afValues[3];
    b.minZ = afValues[4];
    b.maxZ = afValues[5];
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Matrix_3x3& m)
{
    ReadFloats(m.m, 9);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_AMatrix3x3& m)
{
    float afValues[9];
    for (unsigned int u = 0; u < 3; ++u)
    {
        afValues[u * 3 + 0] = m.row[u].x;
        afValues[u * 3 + 1] = m.row[u].y;
        afValues[u * 3 + 2] = m.row[u].z;
    }
    ReadFloats(afValues, 9);
    for (unsigned int u = 0; u < 3; ++u)
        m.row[u] = Tolva_AVector3(afValues[u * 3 + 0], afValues[u * 3 + 1], afValues[u * 3 + 2]); // padding lane 0
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_AMatrix4x4& m)
{
    float afValues[16];
    for (unsigned int u = 0; u < 4; ++u)
    {
        afValues[u * 4 + 0] = m.row[u].x;
        afValues[u * 4 + 1] = m.row[u].y;
        afValues[u * 4 + 2] = m.row[u].z;
        afValues[u * 4 + 3] = m.row[u].w;
    }
    ReadFloats(afValues, 16);
    for (unsigned int u = 0; u < 4; ++u)
        m.row[u] = Tolva_AVector4(afValues[u * 4 + 0], afValues[u * 4 + 1], afValues[u * 4 + 2], afValues[u * 4 + 3]);
    return *this;
}
