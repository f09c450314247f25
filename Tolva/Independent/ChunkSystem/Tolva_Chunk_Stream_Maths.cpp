// Chunk-stream operators of the maths value types. Each value is read into,
// or written from, a small float array as one transfer, then copied member by
// member, so the stored layout never depends on the types' in-memory padding.
#include "Tolva/Independent/ChunkSystem/Tolva_Chunk_Stream.h"

#include "Tolva/Independent/Core/Tolva_Maths.h"

// Gathers the members in the order of the pointer list, so that list alone fixes the order and the
// number of floats in the stream; N is deduced from it. Reordering or lengthening a list therefore
// changes the format, and data stored earlier no longer matches.
template <class T, unsigned int N>
void Tolva_Chunk_Stream::WriteMembers(T const& xValue, float T::* const (&apMembers)[N])
{
    float afValues[N];
    for (unsigned int u = 0; u < N; ++u)
        afValues[u] = xValue.*apMembers[u];
    WriteFloats(afValues, N);
}

// Counterpart of WriteMembers. It must be given the same list, or values land in the wrong
// members. Members of T that are not in the list are left as they were, unlike in ReadRows.
template <class T, unsigned int N>
void Tolva_Chunk_Stream::ReadMembers(T& xValue, float T::* const (&apMembers)[N])
{
    float afValues[N];
    // The array is seeded with the current values, so an element that ReadFloats does not fill
    // goes back to its member unchanged instead of as an uninitialised float.
    for (unsigned int u = 0; u < N; ++u)
        afValues[u] = xValue.*apMembers[u];
    ReadFloats(afValues, N);
    for (unsigned int u = 0; u < N; ++u)
        xValue.*apMembers[u] = afValues[u];
}

// Flattens an array of rows into one transfer of R * N floats, row after row. Both sizes are
// deduced from the arguments, so the rows must be passed as a real array; a pointer would not
// match.
template <class T, unsigned int R, unsigned int N>
void Tolva_Chunk_Stream::WriteRows(T const (&axRows)[R], float T::* const (&apMembers)[N])
{
    float afValues[R * N];
    // With N = 3, member 2 of row 1 goes to index 1 * 3 + 2 = 5, the last place of the second
    // group of three.
    for (unsigned int r = 0; r < R; ++r)
        for (unsigned int u = 0; u < N; ++u)
            afValues[r * N + u] = axRows[r].*apMembers[u];
    WriteFloats(afValues, R * N);
}

// Reverses WriteRows when given the same list, using the same index sum in both loops. Rows are
// rebuilt whole here rather than patched member by member.
template <class T, unsigned int R, unsigned int N>
void Tolva_Chunk_Stream::ReadRows(T (&axRows)[R], float T::* const (&apMembers)[N])
{
    float afValues[R * N];
    // Seeded from the present rows for the same reason as in ReadMembers: elements that are not
    // filled keep their old values.
    for (unsigned int r = 0; r < R; ++r)
        for (unsigned int u = 0; u < N; ++u)
            afValues[r * N + u] = axRows[r].*apMembers[u];
    ReadFloats(afValues, R * N);
    for (unsigned int r = 0; r < R; ++r)
    {
        // Value-initialised, so a member that the list leaves out gets its initial value and not
        // whatever the destination row held before.
        T xRow{};
        for (unsigned int u = 0; u < N; ++u)
            xRow.*apMembers[u] = afValues[r * N + u];
        // Assigning the whole row carries the members outside the list along too; copying only the
        // listed ones would leave the others stale.
        axRows[r] = xRow;
    }
}

namespace Tolva_Chunk_Stream_Maths_Local
{
namespace
{
// The stored members of each type, in stored order.
constexpr float Tolva_Vector_2::* kapVector_2[] = {&Tolva_Vector_2::x, &Tolva_Vector_2::y};
constexpr float Tolva_Vector_3::* kapVector_3[] = {&Tolva_Vector_3::x, &Tolva_Vector_3::y, &Tolva_Vector_3::z};
constexpr float Tolva_Euler_3::* kapEuler_3[] = {&Tolva_Euler_3::x, &Tolva_Euler_3::y, &Tolva_Euler_3::z};
// Also describes the rows of Tolva_AMatrix3x3, so a change here alters the stored matrix as well
// as the vector.
constexpr float Tolva_AVector3::* kapAVector3[] = {&Tolva_AVector3::x, &Tolva_AVector3::y, &Tolva_AVector3::z};
// Shared with the rows of Tolva_AMatrix4x4 in the same way.
constexpr float Tolva_AVector4::* kapAVector4[] = {&Tolva_AVector4::x, &Tolva_AVector4::y, &Tolva_AVector4::z, &Tolva_AVector4::w};
constexpr float Tolva_Quat::* kapQuat[] = {&Tolva_Quat::x, &Tolva_Quat::y, &Tolva_Quat::z, &Tolva_Quat::w};
constexpr float Tolva_RGBA::* kapRGBA[] = {&Tolva_RGBA::r, &Tolva_RGBA::g, &Tolva_RGBA::b, &Tolva_RGBA::a};
// Grouped by corner: both coordinates of the first, then both of the second. The box below is
// grouped by axis instead.
constexpr float Tolva_Bounding_Rectangle::* kapBounding_Rectangle[] = {&Tolva_Bounding_Rectangle::x0, &Tolva_Bounding_Rectangle::y0,
                                                                      &Tolva_Bounding_Rectangle::x1, &Tolva_Bounding_Rectangle::y1};
// Minimum and maximum alternate for each axis. A box from (1, 2, 3) to (4, 5, 6) is stored as 1,
// 4, 2, 5, 3, 6.
constexpr float Tolva_Bounding_Box::* kapBounding_Box[] = {&Tolva_Bounding_Box::minX, &Tolva_Bounding_Box::maxX,
                                                            &Tolva_Bounding_Box::minY, &Tolva_Bounding_Box::maxY,
                                                            &Tolva_Bounding_Box::minZ, &Tolva_Bounding_Box::maxZ};
} // namespace
} // namespace Tolva_Chunk_Stream_Maths_Local

// From here to the bounding box, both operators of a type name the same list, which is what lets a
// written value be read back. They return the stream so that calls can be chained.
Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_Vector_2 const& xValue)
{
    WriteMembers(xValue, Tolva_Chunk_Stream_Maths_Local::kapVector_2);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Vector_2& xValue)
{
    ReadMembers(xValue, Tolva_Chunk_Stream_Maths_Local::kapVector_2);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_Vector_3 const& xValue)
{
    WriteMembers(xValue, Tolva_Chunk_Stream_Maths_Local::kapVector_3);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Vector_3& xValue)
{
    ReadMembers(xValue, Tolva_Chunk_Stream_Maths_Local::kapVector_3);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_Euler_3 const& xValue)
{
    WriteMembers(xValue, Tolva_Chunk_Stream_Maths_Local::kapEuler_3);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Euler_3& xValue)
{
    ReadMembers(xValue, Tolva_Chunk_Stream_Maths_Local::kapEuler_3);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_AVector3 const& xValue)
{
    WriteMembers(xValue, Tolva_Chunk_Stream_Maths_Local::kapAVector3);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_AVector3& xValue)
{
    ReadMembers(xValue, Tolva_Chunk_Stream_Maths_Local::kapAVector3);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_AVector4 const& xValue)
{
    WriteMembers(xValue, Tolva_Chunk_Stream_Maths_Local::kapAVector4);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_AVector4& xValue)
{
    ReadMembers(xValue, Tolva_Chunk_Stream_Maths_Local::kapAVector4);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_Quat const& xValue)
{
    WriteMembers(xValue, Tolva_Chunk_Stream_Maths_Local::kapQuat);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Quat& xValue)
{
    ReadMembers(xValue, Tolva_Chunk_Stream_Maths_Local::kapQuat);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_RGBA const& xValue)
{
    WriteMembers(xValue, Tolva_Chunk_Stream_Maths_Local::kapRGBA);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_RGBA& xValue)
{
    ReadMembers(xValue, Tolva_Chunk_Stream_Maths_Local::kapRGBA);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_Bounding_Rectangle const& xValue)
{
    WriteMembers(xValue, Tolva_Chunk_Stream_Maths_Local::kapBounding_Rectangle);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Bounding_Rectangle& xValue)
{
    ReadMembers(xValue, Tolva_Chunk_Stream_Maths_Local::kapBounding_Rectangle);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_Bounding_Box const& xValue)
{
    WriteMembers(xValue, Tolva_Chunk_Stream_Maths_Local::kapBounding_Box);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Bounding_Box& xValue)
{
    ReadMembers(xValue, Tolva_Chunk_Stream_Maths_Local::kapBounding_Box);
    return *this;
}

// No member list is needed: the nine floats of the array are handed over directly, so their order
// in memory is the stored order.
Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_Matrix_3x3 const& m)
{
    WriteFloats(m.m, 9);
    return *this;
}

// Reads straight into the matrix, with no temporary array between the stream and m.
Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_Matrix_3x3& m)
{
    ReadFloats(m.m, 9);
    return *this;
}

// Stores x, y and z of each row and nothing else, so three floats a row go out.
Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_AMatrix3x3 const& m)
{
    WriteRows(m.row, Tolva_Chunk_Stream_Maths_Local::kapAVector3);
    return *this;
}

// Goes through ReadRows and not ReadMembers because the rows must be replaced whole, including
// what the stream does not hold.
Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_AMatrix3x3& m)
{
    ReadRows(m.row, Tolva_Chunk_Stream_Maths_Local::kapAVector3);   // padding lane 0
    return *this;
}

// Four floats a row, in row order; w is part of the stored data here.
Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator<<(Tolva_AMatrix4x4 const& m)
{
    WriteRows(m.row, Tolva_Chunk_Stream_Maths_Local::kapAVector4);
    return *this;
}

Tolva_Chunk_Stream& Tolva_Chunk_Stream::operator>>(Tolva_AMatrix4x4& m)
{
    ReadRows(m.row, Tolva_Chunk_Stream_Maths_Local::kapAVector4);
    return *this;
}
