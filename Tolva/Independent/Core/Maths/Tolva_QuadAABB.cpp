/*
 * Fills and reads the four boxes of a node kept as rows, one row holding the same bound for all
 * four slots. SetEmpty and Set both write through SetSlotBox, while slot words and stamps are
 * touched by SetEmpty alone, so Set can replace the boxes of a linked node.
 */
#include "Tolva/Independent/Core/Maths/Tolva_QuadAABB.h"

#include <cstring>


void Tolva_QuadAABB::SetEmpty()
{
    for (unsigned int j = 0; j < 4; ++j)
        SetSlotBox(j, Tolva_Bounding_Box());
    std::memset(auSlot, 0, sizeof auSlot);
    std::memset(auStamp, 0, sizeof auStamp);
}

void Tolva_QuadAABB::Set(const Tolva_Bounding_Box& xBox0, const Tolva_Bounding_Box& xBox1,
                         const Tolva_Bounding_Box& xBox2, const Tolva_Bounding_Box& xBox3)
{
    SetSlotBox(0, xBox0);
    SetSlotBox(1, xBox1);
    SetSlotBox(2, xBox2);
    SetSlotBox(3, xBox3);
}

void Tolva_QuadAABB::SetSlotBox(unsigned int uSlot, const Tolva_Bounding_Box& xBox)
{
    aafBounds[0][uSlot] = xBox.minX;
    aafBounds[1][uSlot] = xBox.minY;
    aafBounds[2][uSlot] = xBox.minZ;
    aafBounds[3][uSlot] = xBox.maxX;
    aafBounds[4][uSlot] = xBox.maxY;
    aafBounds[5][uSlot] = xBox.maxZ;
}

Tolva_Bounding_Box Tolva_QuadAABB::GetSlotBox(unsigned int uSlot) const
{
    // The braces take minimum then maximum per axis, but the rows hold three minima before three
    // maxima, hence the row order 0, 3, 1, 4, 2, 5.
    return {aafBounds[0][uSlot], aafBounds[3][uSlot], aafBounds[1][uSlot],
            aafBounds[4][uSlot], aafBounds[2][uSlot], aafBounds[5][uSlot]};
}

unsigned int Tolva_QuadAABB::TestAABB(const Tolva_Bounding_Box& xBox) const
{
    unsigned int uMask = 0;
    for (unsigned int j = 0; j < 4; ++j)
    {
        if (aafBounds[0][j] <= xBox.maxX && aafBounds[3][j] >= xBox.minX && aafBounds[1][j] <= xBox.maxY &&
            aafBounds[4][j] >= xBox.minY && aafBounds[2][j] <= xBox.maxZ && aafBounds[5][j] >= xBox.minZ)
            uMask |= 1u << j;
    }
    return uMask;
}
