#pragma once
// Matrix value types of the engine. Two conventions live side by side, and
// they hold the same rotation transposed:
//
//   Tolva_Matrix_3x3   nine floats, row-major: element 3r + c is row r,
//                      column c. It acts on column vectors: a local vector v
//                      maps to M v, so the columns are the local axes in the
//                      parent space (column 0 right, column 1 down, column 2
//                      forward). world = M local + position. 36 bytes, stored
//                      as the nine floats in memory order.
//   Tolva_AMatrix3x3   three 16-byte rows (Tolva_AVector3). The rows are the
//                      local axes: a local point p maps to
//                      p.x row0 + p.y row1 + p.z row2, and a world direction d
//                      to local as (row0 . d, row1 . d, row2 . d). Physics
//                      bodies and oriented boxes keep their orientation this
//                      way. Stored as three rows of x, y, z (36 bytes).
//   Tolva_AMatrix4x4   four 16-byte rows (Tolva_AVector4) in the same row
//                      convention: rows 0 to 2 are the axes, row 3 holds the
//                      translation. 64 bytes, stored in memory order.
//
// Tolva_AMatrix3x3::FromMatrix3x3 / ToMatrix3x3 convert between the two
// (a transpose). In both, Transform takes a vector from local to parent space
// and TransformByTranspose takes it back (the inverse for pure rotations).
// operator* between two matrices is always the ordinary matrix product
// (element [r][c] = sum over k of a[r][k] b[k][c]).
//
// Default construction gives the identity.
//
// Threads: no shared state; any thread may use its own values.

// The inline maths uses the compiler's built-ins, as Tolva_Vector.h does
// (no <cmath> here).
#include "Tolva/Independent/Core/Tolva_Vector.h"

class Tolva_Matrix_3x3
{
public:
    float m[9] = {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 1.0f};

    constexpr Tolva_Matrix_3x3() = default;
    // Elements in storage order (row by row).
    constexpr Tolva_Matrix_3x3(float m00, float m01, float m02,
                               float m10, float m11, float m12,
                               float m20, float m21, float m22)
        : m{m00, m01, m02, m10, m11, m12, m20, m21, m22}
    {
    }

    // The orientation whose local x, y and z axes are the given vectors.
    static constexpr Tolva_Matrix_3x3 FromColumns(const Tolva_Vector_3& xAxis, const Tolva_Vector_3& yAxis,
                                                  const Tolva_Vector_3& zAxis)
    {
        return {xAxis.x, yAxis.x, zAxis.x, xAxis.y, yAxis.y, zAxis.y, xAxis.z, yAxis.z, zAxis.z};
    }
    static constexpr Tolva_Matrix_3x3 FromRows(const Tolva_Vector_3& r0, const Tolva_Vector_3& r1,
                                               const Tolva_Vector_3& r2)
    {
        return {r0.x, r0.y, r0.z, r1.x, r1.y, r1.z, r2.x, r2.y, r2.z};
    }

    constexpr float& operator[](int i) { return m[i]; }
    constexpr float operator[](int i) const { return m[i]; }
    constexpr float& operator()(int iRow, int iColumn) { return m[3 * iRow + iColumn]; }
    constexpr float operator()(int iRow, int iColumn) const { return m[3 * iRow + iColumn]; }

    constexpr Tolva_Vector_3 GetRow(int iRow) const { return {m[3 * iRow], m[3 * iRow + 1], m[3 * iRow + 2]}; }
    // Column i is local axis i (0 right, 1 down, 2 forward).
    constexpr Tolva_Vector_3 GetColumn(int iColumn) const { return {m[iColumn], m[3 + iColumn], m[6 + iColumn]}; }
    constexpr void SetRow(int iRow, const Tolva_Vector_3& v)
    {
        m[3 * iRow] = v.x;
        m[3 * iRow + 1] = v.y;
        m[3 * iRow + 2] = v.z;
    }
    constexpr void SetColumn(int iColumn, const Tolva_Vector_3& v)
    {
        m[iColumn] = v.x;
        m[3 + iColumn] = v.y;
        m[6 + iColumn] = v.z;
    }
    constexpr void SetIdentity() { *this = Tolva_Matrix_3x3(); }

    // Local to parent: M v (component i is row i dotted with v).
    constexpr Tolva_Vector_3 Transform(const Tolva_Vector_3& v) const
    {
        return {m[0] * v.x + m[1] * v.y + m[2] * v.z,
                m[3] * v.x + m[4] * v.y + m[5] * v.z,
                m[6] * v.x + m[7] * v.y + m[8] * v.z};
    }
    // Parent to local for a rotation: transpose(M) v.
    constexpr Tolva_Vector_3 TransformByTranspose(const Tolva_Vector_3& v) const
    {
        return {m[0] * v.x + m[3] * v.y + m[6] * v.z,
                m[1] * v.x + m[4] * v.y + m[7] * v.z,
                m[2] * v.x + m[5] * v.y + m[8] * v.z};
    }

    constexpr Tolva_Matrix_3x3 operator*(const Tolva_Matrix_3x3& b) const
    {
        Tolva_Matrix_3x3 r;
        for (int iRow = 0; iRow < 3; ++iRow)
        {
            for (int iColumn = 0; iColumn < 3; ++iColumn)
            {
                r.m[3 * iRow + iColumn] = m[3 * iRow] * b.m[iColumn] + m[3 * iRow + 1] * b.m[3 + iColumn] +
                                          m[3 * iRow + 2] * b.m[6 + iColumn];
            }
        }
        return r;
    }
    constexpr Tolva_Matrix_3x3& operator*=(const Tolva_Matrix_3x3& b) { return *this = *this * b; }
    constexpr Tolva_Vector_3 operator*(const Tolva_Vector_3& v) const { return Transform(v); }

    constexpr Tolva_Matrix_3x3 GetTranspose() const
    {
        return {m[0], m[3], m[6], m[1], m[4], m[7], m[2], m[5], m[8]};
    }
    constexpr void Transpose() { *this = GetTranspose(); }
    constexpr float Determinant() const
    {
        return m[0] * (m[4] * m[8] - m[5] * m[7]) - m[1] * (m[3] * m[8] - m[5] * m[6]) +
               m[2] * (m[3] * m[7] - m[4] * m[6]);
    }

    // True when every element differs from other's by less than fEpsilon.
    bool ApproximatelyEquals(const Tolva_Matrix_3x3& other, float fEpsilon) const
    {
        for (int i = 0; i < 9; ++i)
        {
            if (!(__builtin_fabsf(m[i] - other.m[i]) < fEpsilon))
                return false;
        }
        return true;
    }

    constexpr bool operator==(const Tolva_Matrix_3x3& o) const
    {
        for (int i = 0; i < 9; ++i)
        {
            if (m[i] != o.m[i])
                return false;
        }
        return true;
    }
    constexpr bool operator!=(const Tolva_Matrix_3x3& o) const { return !(*this == o); }
};

// The engine's spelling of M v for a vector on the left: component i of the
// result is row i of the matrix dotted with the vector (not the row-vector
// product).
constexpr Tolva_Vector_3 operator*(const Tolva_Vector_3& v, const Tolva_Matrix_3x3& matrix)
{
    return matrix.Transform(v);
}

class alignas(16) Tolva_AMatrix3x3
{
public:
    Tolva_AVector3 row[3] = {Tolva_AVector3(1.0f, 0.0f, 0.0f), Tolva_AVector3(0.0f, 1.0f, 0.0f),
                             Tolva_AVector3(0.0f, 0.0f, 1.0f)};

    constexpr Tolva_AMatrix3x3() = default;
    constexpr Tolva_AMatrix3x3(const Tolva_AVector3& r0, const Tolva_AVector3& r1, const Tolva_AVector3& r2)
        : row{r0, r1, r2}
    {
    }

    // The same rotation as a column-convention matrix holds (its transpose).
    static constexpr Tolva_AMatrix3x3 FromMatrix3x3(const Tolva_Matrix_3x3& matrix)
    {
        return {Tolva_AVector3(matrix.m[0], matrix.m[3], matrix.m[6]),
                Tolva_AVector3(matrix.m[1], matrix.m[4], matrix.m[7]),
                Tolva_AVector3(matrix.m[2], matrix.m[5], matrix.m[8])};
    }
    constexpr Tolva_Matrix_3x3 ToMatrix3x3() const
    {
        return Tolva_Matrix_3x3::FromColumns(Tolva_Vector_3(row[0]), Tolva_Vector_3(row[1]),
                                             Tolva_Vector_3(row[2]));
    }

    constexpr float& operator()(int iRow, int iColumn) { return row[iRow][iColumn]; }
    constexpr float operator()(int iRow, int iColumn) const { return row[iRow][iColumn]; }
    constexpr void SetIdentity() { *this = Tolva_AMatrix3x3(); }

    // Local to parent: v.x row0 + v.y row1 + v.z row2.
    constexpr Tolva_AVector3 Transform(const Tolva_AVector3& v) const
    {
        return {v.x * row[0].x + v.y * row[1].x + v.z * row[2].x,
                v.x * row[0].y + v.y * row[1].y + v.z * row[2].y,
                v.x * row[0].z + v.y * row[1].z + v.z * row[2].z};
    }
    // Parent to local for a rotation: (row0 . v, row1 . v, row2 . v).
    constexpr Tolva_AVector3 TransformByTranspose(const Tolva_AVector3& v) const
    {
        return {row[0].Dot(v), row[1].Dot(v), row[2].Dot(v)};
    }

    // Ordinary product: row i of the result = sum over k of a[i][k] row k of b.
    constexpr Tolva_AMatrix3x3 operator*(const Tolva_AMatrix3x3& b) const
    {
        return {b.Transform(row[0]), b.Transform(row[1]), b.Transform(row[2])};
    }
    constexpr Tolva_AMatrix3x3& operator*=(const Tolva_AMatrix3x3& b) { return *this = *this * b; }

    constexpr Tolva_AMatrix3x3 GetTranspose() const
    {
        return {Tolva_AVector3(row[0].x, row[1].x, row[2].x), Tolva_AVector3(row[0].y, row[1].y, row[2].y),
                Tolva_AVector3(row[0].z, row[1].z, row[2].z)};
    }
    constexpr void Transpose() { *this = GetTranspose(); }
    constexpr float Determinant() const { return row[0].Dot(row[1].Cross(row[2])); }

    bool ApproximatelyEquals(const Tolva_AMatrix3x3& other, float fEpsilon) const
    {
        for (int iRow = 0; iRow < 3; ++iRow)
        {
            for (int iColumn = 0; iColumn < 3; ++iColumn)
            {
                if (!(__builtin_fabsf(row[iRow][iColumn] - other.row[iRow][iColumn]) < fEpsilon))
                    return false;
            }
        }
        return true;
    }

    // Compares the nine values; the padding lanes do not take part.
    constexpr bool operator==(const Tolva_AMatrix3x3& o) const
    {
        return row[0] == o.row[0] && row[1] == o.row[1] && row[2] == o.row[2];
    }
    constexpr bool operator!=(const Tolva_AMatrix3x3& o) const { return !(*this == o); }
};

// Row vector times matrix: the same as matrix.Transform(v).
constexpr Tolva_AVector3 operator*(const Tolva_AVector3& v, const Tolva_AMatrix3x3& matrix)
{
    return matrix.Transform(v);
}

class alignas(16) Tolva_AMatrix4x4
{
public:
    Tolva_AVector4 row[4] = {Tolva_AVector4(1.0f, 0.0f, 0.0f, 0.0f), Tolva_AVector4(0.0f, 1.0f, 0.0f, 0.0f),
                             Tolva_AVector4(0.0f, 0.0f, 1.0f, 0.0f), Tolva_AVector4(0.0f, 0.0f, 0.0f, 1.0f)};

    constexpr Tolva_AMatrix4x4() = default;
    constexpr Tolva_AMatrix4x4(const Tolva_AVector4& r0, const Tolva_AVector4& r1, const Tolva_AVector4& r2,
                               const Tolva_AVector4& r3)
        : row{r0, r1, r2, r3}
    {
    }
    // Rotation rows with a translation in row 3.
    constexpr Tolva_AMatrix4x4(const Tolva_AMatrix3x3& rotation, const Tolva_AVector3& translation)
        : row{Tolva_AVector4(rotation.row[0], 0.0f), Tolva_AVector4(rotation.row[1], 0.0f),
              Tolva_AVector4(rotation.row[2], 0.0f), Tolva_AVector4(translation, 1.0f)}
    {
    }
    // A column-convention orientation and a position (world = M local + position).
    constexpr Tolva_AMatrix4x4(const Tolva_Matrix_3x3& orientation, const Tolva_Vector_3& position)
        : Tolva_AMatrix4x4(Tolva_AMatrix3x3::FromMatrix3x3(orientation), Tolva_AVector3(position))
    {
    }

    constexpr float& operator()(int iRow, int iColumn) { return row[iRow][iColumn]; }
    constexpr float operator()(int iRow, int iColumn) const { return row[iRow][iColumn]; }
    constexpr void SetIdentity() { *this = Tolva_AMatrix4x4(); }

    constexpr Tolva_AVector3 GetTranslation() const { return row[3].GetXYZ(); }
    constexpr void SetTranslation(const Tolva_AVector3& v) { row[3] = Tolva_AVector4(v, row[3].w); }
    constexpr Tolva_AMatrix3x3 GetRotation() const
    {
        return {row[0].GetXYZ(), row[1].GetXYZ(), row[2].GetXYZ()};
    }

    // Row vector times matrix: v.x row0 + v.y row1 + v.z row2 + v.w row3.
    constexpr Tolva_AVector4 Transform(const Tolva_AVector4& v) const
    {
        return row[0] * v.x + row[1] * v.y + row[2] * v.z + row[3] * v.w;
    }
    // A point (w = 1): rotated and translated; no perspective divide.
    constexpr Tolva_AVector3 TransformPoint(const Tolva_AVector3& p) const
    {
        return (row[0] * p.x + row[1] * p.y + row[2] * p.z + row[3]).GetXYZ();
    }
    // A direction (w = 0): rotated only.
    constexpr Tolva_AVector3 TransformVector(const Tolva_AVector3& d) const
    {
        return (row[0] * d.x + row[1] * d.y + row[2] * d.z).GetXYZ();
    }

    // Ordinary product: row i of the result = sum over k of a[i][k] row k of b.
    constexpr Tolva_AMatrix4x4 operator*(const Tolva_AMatrix4x4& b) const
    {
        return {b.Transform(row[0]), b.Transform(row[1]), b.Transform(row[2]), b.Transform(row[3])};
    }
    constexpr Tolva_AMatrix4x4& operator*=(const Tolva_AMatrix4x4& b) { return *this = *this * b; }

    constexpr Tolva_AMatrix4x4 GetTranspose() const
    {
        return {Tolva_AVector4(row[0].x, row[1].x, row[2].x, row[3].x),
                Tolva_AVector4(row[0].y, row[1].y, row[2].y, row[3].y),
                Tolva_AVector4(row[0].z, row[1].z, row[2].z, row[3].z),
                Tolva_AVector4(row[0].w, row[1].w, row[2].w, row[3].w)};
    }
    constexpr void Transpose() { *this = GetTranspose(); }

    float Determinant() const;
    // Writes the general inverse (adjugate over determinant) into out and
    // returns true; out may be this matrix. A determinant of exactly 0 has no
    // reciprocal: out becomes the identity and the answer is false, so a
    // caller that ignores the answer holds finite values rather than
    // infinities and NaNs. A nearly singular matrix still inverts, to large
    // but finite values.
    bool Invert(Tolva_AMatrix4x4& out) const;

    bool ApproximatelyEquals(const Tolva_AMatrix4x4& other, float fEpsilon) const
    {
        for (int iRow = 0; iRow < 4; ++iRow)
        {
            for (int iColumn = 0; iColumn < 4; ++iColumn)
            {
                if (!(__builtin_fabsf(row[iRow][iColumn] - other.row[iRow][iColumn]) < fEpsilon))
                    return false;
            }
        }
        return true;
    }

    constexpr bool operator==(const Tolva_AMatrix4x4& o) const
    {
        return row[0] == o.row[0] && row[1] == o.row[1] && row[2] == o.row[2] && row[3] == o.row[3];
    }
    constexpr bool operator!=(const Tolva_AMatrix4x4& o) const { return !(*this == o); }
};

constexpr Tolva_AVector4 operator*(const Tolva_AVector4& v, const Tolva_AMatrix4x4& matrix)
{
    return matrix.Transform(v);
}

inline bool Tolva_IsFinite(const Tolva_Matrix_3x3& rxMatrix)
{
    for (float f : rxMatrix.m)
        if (!__builtin_isfinite(f))
            return false;
    return true;
}
inline bool Tolva_IsFinite(const Tolva_AMatrix3x3& rxMatrix)
{
    return Tolva_IsFinite(rxMatrix.row[0]) && Tolva_IsFinite(rxMatrix.row[1]) && Tolva_IsFinite(rxMatrix.row[2]);
}

static_assert(sizeof(Tolva_Matrix_3x3) == 36 && alignof(Tolva_Matrix_3x3) == 4);
static_assert(sizeof(Tolva_AMatrix3x3) == 48 && alignof(Tolva_AMatrix3x3) == 16);
static_assert(sizeof(Tolva_AMatrix4x4) == 64 && alignof(Tolva_AMatrix4x4) == 16);
static_assert(offsetof(Tolva_AMatrix3x3, row) == 0 && offsetof(Tolva_AMatrix4x4, row) == 0);
static_assert(std::is_trivially_copyable_v<Tolva_Matrix_3x3> && std::is_standard_layout_v<Tolva_Matrix_3x3>);
static_assert(std::is_trivially_copyable_v<Tolva_AMatrix3x3> && std::is_standard_layout_v<Tolva_AMatrix3x3>);
static_assert(std::is_trivially_copyable_v<Tolva_AMatrix4x4> && std::is_standard_layout_v<Tolva_AMatrix4x4>);
