/*
 * Computes the determinant and the general inverse of a 4x4 matrix by expanding over pairs of
 * rows. Both methods copy the elements into a plain array and build one set of 2x2 minors from it.
 * The determinant comes from those minors alone, and the inverse reuses them for its sixteen
 * cofactors. Nothing assumes a rigid transform, so scaled, sheared or projective matrices go the
 * same way.
 */
#include "Tolva/Independent/Core/Tolva_Matrix.h"

namespace Tolva_Matrix_Local
{
namespace
{
// The twelve 2x2 minors of a 4x4 matrix that its determinant and its
// cofactors share: s from rows 0 and 1, c from rows 2 and 3.
struct Minors
{
    // The index names the column pair, in the order 01, 02, 03, 12, 13, 23, so minors i and 5 - i
    // cover complementary columns.
    float s0, s1, s2, s3, s4, s5;
    float c0, c1, c2, c3, c4, c5;

    explicit Minors(const float (&a)[4][4])
        : s0(a[0][0] * a[1][1] - a[1][0] * a[0][1]),
          s1(a[0][0] * a[1][2] - a[1][0] * a[0][2]),
          s2(a[0][0] * a[1][3] - a[1][0] * a[0][3]),
          s3(a[0][1] * a[1][2] - a[1][1] * a[0][2]),
          s4(a[0][1] * a[1][3] - a[1][1] * a[0][3]),
          s5(a[0][2] * a[1][3] - a[1][2] * a[0][3]),
          c0(a[2][0] * a[3][1] - a[3][0] * a[2][1]),
          c1(a[2][0] * a[3][2] - a[3][0] * a[2][2]),
          c2(a[2][0] * a[3][3] - a[3][0] * a[2][3]),
          c3(a[2][1] * a[3][2] - a[3][1] * a[2][2]),
          c4(a[2][1] * a[3][3] - a[3][1] * a[2][3]),
          c5(a[2][2] * a[3][3] - a[3][2] * a[2][3])
    {
    }

    // Each s is multiplied by the c of the two remaining columns. For diag(2, 3, 4, 1) only s0 = 6
    // and c5 = 4 are non-zero, giving 24.
    float Determinant() const { return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0; }
};

void CopyElements(const Tolva_AMatrix4x4& matrix, float (&a)[4][4])
{
    for (int iRow = 0; iRow < 4; ++iRow)
    {
        for (int iColumn = 0; iColumn < 4; ++iColumn)
            a[iRow][iColumn] = matrix.row[iRow][iColumn];
    }
}
} // namespace
} // namespace Tolva_Matrix_Local

float Tolva_AMatrix4x4::Determinant() const
{
    float a[4][4];
    Tolva_Matrix_Local::CopyElements(*this, a);
    return Tolva_Matrix_Local::Minors(a).Determinant();
}

bool Tolva_AMatrix4x4::Invert(Tolva_AMatrix4x4& out) const
{
    // Works on a copy, so out may be this matrix.
    float a[4][4];
    Tolva_Matrix_Local::CopyElements(*this, a);
    const Tolva_Matrix_Local::Minors k(a);
    const float fDeterminant = k.Determinant();
    // The test has no tolerance, so a uniform scale of 0.001 (determinant about 1e-9) still
    // inverts. When out is this matrix, failure replaces the source with the identity.
    if (fDeterminant == 0.0f)
    {
        out.SetIdentity();
        return false;
    }
    const float f = 1.0f / fDeterminant;
    // Element [r][c] is the cofactor of source element [c][r] over the determinant. Columns 0 and
    // 1 therefore use the c minors, columns 2 and 3 the s minors.
    out.row[0] = Tolva_AVector4((a[1][1] * k.c5 - a[1][2] * k.c4 + a[1][3] * k.c3) * f,
                                (-a[0][1] * k.c5 + a[0][2] * k.c4 - a[0][3] * k.c3) * f,
                                (a[3][1] * k.s5 - a[3][2] * k.s4 + a[3][3] * k.s3) * f,
                                (-a[2][1] * k.s5 + a[2][2] * k.s4 - a[2][3] * k.s3) * f);
    out.row[1] = Tolva_AVector4((-a[1][0] * k.c5 + a[1][2] * k.c2 - a[1][3] * k.c1) * f,
                                (a[0][0] * k.c5 - a[0][2] * k.c2 + a[0][3] * k.c1) * f,
                                (-a[3][0] * k.s5 + a[3][2] * k.s2 - a[3][3] * k.s1) * f,
                                (a[2][0] * k.s5 - a[2][2] * k.s2 + a[2][3] * k.s1) * f);
    out.row[2] = Tolva_AVector4((a[1][0] * k.c4 - a[1][1] * k.c2 + a[1][3] * k.c0) * f,
                                (-a[0][0] * k.c4 + a[0][1] * k.c2 - a[0][3] * k.c0) * f,
                                (a[3][0] * k.s4 - a[3][1] * k.s2 + a[3][3] * k.s0) * f,
                                (-a[2][0] * k.s4 + a[2][1] * k.s2 - a[2][3] * k.s0) * f);
    // For an identity rotation with row 3 = (5, 0, 0, 1), c1 is -5 and the first element becomes
    // -5, undoing the translation.
    out.row[3] = Tolva_AVector4((-a[1][0] * k.c3 + a[1][1] * k.c1 - a[1][2] * k.c0) * f,
                                (a[0][0] * k.c3 - a[0][1] * k.c1 + a[0][2] * k.c0) * f,
                                (-a[3][0] * k.s3 + a[3][1] * k.s1 - a[3][2] * k.s0) * f,
                                (a[2][0] * k.s3 - a[2][1] * k.s1 + a[2][2] * k.s0) * f);
    return true;
}
