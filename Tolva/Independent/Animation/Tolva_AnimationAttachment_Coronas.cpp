// The attachments' coronas by default: the corona system's pool.
#include "Tolva/Independent/Animation/Tolva_AnimationAttachment_Neighbours.h"

#include "Tolva/Independent/SpecialFX/Tolva_Corona.h"
#include "Tolva/Independent/SpecialFX/Tolva_Corona_System.h"

// Copying no corona gives no corona: any negative handle comes back as -1 and the pool isn't
// asked.
int Tolva_AnimationAttachment_Neighbours::CopyCorona(int iHandle) { return iHandle < 0 ? -1 : Tolva_Corona_System::CopyCorona(iHandle); }

void Tolva_AnimationAttachment_Neighbours::SetCoronaPosition(int iHandle, Tolva_Vector_3 const& rxPosition)
{
    Tolva_Corona_System::SetPosition(iHandle, rxPosition);
}

void Tolva_AnimationAttachment_Neighbours::SetCoronaDirection(int iHandle, Tolva_Vector_3 const& rxDirection)
{
    // The direction is written straight into the pool's entry, so the lookup result is tested
    // first; a handle that finds no corona changes nothing.
    if (Tolva_Corona* const pxCorona = Tolva_Corona_System::GetCorona(iHandle))
        pxCorona->m_xDirection = rxDirection;
}

void Tolva_AnimationAttachment_Neighbours::DestroyCorona(int iHandle) { Tolva_Corona_System::DestroyCorona(iHandle); }
