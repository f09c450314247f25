/*
 * Turns the input view's touches into cursor positions and key values once per update.
 * Platform_Update runs UpdateTolvaCursorFromTouches, which matches touches to last frame's by
 * identity, moves the cursors and notes taps, then sets the keys from the touch count and the tap
 * flag. The frames are linked by m_axPrevious and the handle array, where the handles in use come
 * before the free ones. A lifted finger's cursor stays pending for one frame, so the numbered
 * steps depend on their order.
 */
#include "Tolva/Apple/Input/Tolva_Apple_Input_Controller.h"

#include "Tolva/Independent/Interface/Tolva_Cursor.h"

Tolva_Apple_Input_Controller::Tolva_Apple_Input_Controller(InputView* pxView)
    : Tolva_Controller(1, kuNumKeys, 1), m_pxView(pxView ? pxView : GetInputView_ObjC())
{
    // m_aiHandles has no initialiser of its own; without this call AcquireCursor would hand out
    // indeterminate values.
    ResetCursors();
}

void Tolva_Apple_Input_Controller::ResetCursors()
{
    for (unsigned int i = 0; i < kuNumCursors; ++i)
        m_aiHandles[i] = static_cast<int>(i);
    m_iNumInUse = 0;
}

int Tolva_Apple_Input_Controller::AcquireCursor()
{
    return m_iNumInUse < static_cast<int>(kuNumCursors) ? m_aiHandles[m_iNumInUse++] : -1;
}

bool Tolva_Apple_Input_Controller::IsCursorInUse(int iCursor) const
{
    for (int i = 0; i < m_iNumInUse; ++i)
        if (m_aiHandles[i] == iCursor)
            return true;
    return false;
}

// With handles 0 1 2 3 4 and three in use, releasing 0 leaves 2 1 0 3 4 with two in use, so the
// next AcquireCursor returns 0. A cursor that is not in use changes nothing.
void Tolva_Apple_Input_Controller::ReleaseCursor(int iCursor)
{
    for (int i = 0; i < m_iNumInUse; ++i)
        if (m_aiHandles[i] == iCursor)
        {
            // Swapped with the last handle in use: the one freed last is taken next.
            m_aiHandles[i] = m_aiHandles[m_iNumInUse - 1];
            m_aiHandles[m_iNumInUse - 1] = iCursor;
            --m_iNumInUse;
            return;
        }
}

// Searches the touches stored by the last update. A touch that found no free cursor is in that
// list too, with -1.
int Tolva_Apple_Input_Controller::GetCursorOfTouch(uint32_t uIdentity) const
{
    for (unsigned int i = 0; i < m_uNumPrevious; ++i)
        if (m_axPrevious[i].xTouch.uIdentity == uIdentity)
            return m_axPrevious[i].iCursor;
    return -1;
}

unsigned int Tolva_Apple_Input_Controller::UpdateTolvaCursorFromTouches(float fViewWidth)
{
    // 1. This frame's touches; a tap that came and went between frames still counts once.
    unsigned int uNumTouches = 0;
    Tolva_Apple_Touch const* pxTouches = m_pxView->GetTouches(uNumTouches);
    unsigned int uNumSubFrame = 0;
    Tolva_Apple_Touch const* pxSubFrame = m_pxView->GetSubFrameTouches(uNumSubFrame);
    TrackedTouch axNow[kuMaxTouches] = {};
    // Sub-frame touches count only when no finger is down now or was down last frame. They are
    // stored as this frame's touches, so the next update finds them gone and reports the tap.
    if (uNumTouches == 0 && m_uNumPrevious == 0 && uNumSubFrame > 0)
    {
        pxTouches = pxSubFrame;
        uNumTouches = uNumSubFrame;
    }
    if (uNumTouches > kuMaxTouches)
        uNumTouches = kuMaxTouches;
    for (unsigned int i = 0; i < uNumTouches; ++i)
        axNow[i].xTouch = pxTouches[i];
    // Must follow the copy, since pxTouches may point at the sub-frame touches. Unused ones are
    // cleared too, so an old tap cannot turn up in a later frame.
    m_pxView->ClearSubFrameTouches();
    m_bTapReleased = false;

    // 2. Each finger keeps its cursor; a new finger takes a free one.
    bool abUsed[kuNumCursors] = {};
    for (unsigned int i = 0; i < uNumTouches; ++i)
    {
        TrackedTouch& rxTouch = axNow[i];
        TrackedTouch const* pxPrevious = nullptr;
        for (unsigned int j = 0; j < m_uNumPrevious; ++j)
            if (m_axPrevious[j].xTouch.uIdentity == rxTouch.xTouch.uIdentity)
                pxPrevious = &m_axPrevious[j];
        // A touch stored with -1 takes the other branch, so it asks for a cursor again each frame
        // and its drag is measured from where it gets one.
        if (pxPrevious && pxPrevious->iCursor >= 0)
        {
            rxTouch.iCursor = pxPrevious->iCursor;
            rxTouch.fDownX = pxPrevious->fDownX;
            rxTouch.fDownY = pxPrevious->fDownY;
            rxTouch.bDragged = pxPrevious->bDragged;
            Tolva_Cursor::SetCursorIndex(static_cast<unsigned int>(rxTouch.iCursor));
            Tolva_Cursor::UpdateAbs(rxTouch.xTouch.fX, rxTouch.xTouch.fY, static_cast<unsigned int>(rxTouch.iCursor));
        }
        else
        {
            rxTouch.iCursor = AcquireCursor();
            if (rxTouch.iCursor < 0)
                continue;   // five fingers already have cursors
            rxTouch.bDragged = false;
            rxTouch.fDownX = rxTouch.xTouch.fX;
            rxTouch.fDownY = rxTouch.xTouch.fY;
            Tolva_Cursor::SetCursorIndex(static_cast<unsigned int>(rxTouch.iCursor));
            Tolva_Cursor::SetScreenSpaceCoords(static_cast<int>(rxTouch.xTouch.fX), static_cast<int>(rxTouch.xTouch.fY));
        }
        abUsed[rxTouch.iCursor] = true;
        Tolva_Cursor::SetCursorActive(true, static_cast<unsigned int>(rxTouch.iCursor));
        Tolva_Cursor::SetCursorOffscreen(false, static_cast<unsigned int>(rxTouch.iCursor));
    }

    // 3. Cursors whose finger lifted last frame are free from now on.
    for (unsigned int c = 0; c < kuNumCursors; ++c)
        if (m_abReleasePending[c])
        {
            // Comes after step 2, so a finger landing in this frame cannot take a cursor that is
            // still pending.
            ReleaseCursor(static_cast<int>(c));
            m_abReleasePending[c] = false;
        }

    // 4. No fingers now or last frame: every cursor free, in order.
    if (uNumTouches == 0 && m_uNumPrevious == 0)
        ResetCursors();

    // 5. Cursors without a finger this frame.
    for (unsigned int c = 0; c < kuNumCursors; ++c)
    {
        if (abUsed[c])
            continue;
        if (!IsCursorInUse(static_cast<int>(c)))
        {
            Tolva_Cursor::SetCursorOffscreen(true, c);
            Tolva_Cursor::SetCursorActive(false, c);
            Tolva_Cursor::SetCursorPosition(0.0f, 0.0f, c);
            continue;
        }
        // Its finger has just lifted: freed next frame, on screen at its last place for this one.
        m_abReleasePending[c] = true;
        Tolva_Cursor::SetCursorActive(false, c);
        for (unsigned int j = 0; j < m_uNumPrevious; ++j)
            if (m_axPrevious[j].iCursor == static_cast<int>(c) && !m_axPrevious[j].bDragged)
                m_bTapReleased = true;
    }

    // 6. Remember this frame's fingers; a finger that went past w/60 is dragged.
    Tolva_Cursor::SetCursorIndex(0);
    // For a width of 1200 the limit is 20: a move of 12 by 16 gives 400, which is not above 400;
    // 13 by 16 gives 425 and is a drag. Step 2 carries the flag over, so moving back does not undo
    // it.
    float const fLimit = fViewWidth / 60.0f;
    for (unsigned int i = 0; i < uNumTouches; ++i)
    {
        TrackedTouch& rxTouch = axNow[i];
        float const fDX = rxTouch.xTouch.fX - rxTouch.fDownX;
        float const fDY = rxTouch.xTouch.fY - rxTouch.fDownY;
        if (rxTouch.iCursor >= 0 && fDX * fDX + fDY * fDY > fLimit * fLimit)
            rxTouch.bDragged = true;
        m_axPrevious[i] = rxTouch;
    }
    m_uNumPrevious = uNumTouches;
    return uNumTouches;
}

void Tolva_Apple_Input_Controller::Platform_Update()
{
    unsigned int const uNumTouches = UpdateTolvaCursorFromTouches(Tolva_Cursor::GetViewWidth());
    SetKeyValue(0, 0.0f);
    for (unsigned int uKey = 1; uKey <= 5; ++uKey)
        SetKeyValue(uKey, uNumTouches == uKey ? 1.0f : 0.0f);
    SetKeyValue(6, uNumTouches > 0 ? 1.0f : 0.0f);
    SetKeyValue(7, m_bTapReleased ? 1.0f : 0.0f);
    // A second finger tapped while the first stays down sets key 7 but not key 8.
    SetKeyValue(8, m_bTapReleased && uNumTouches == 0 ? 1.0f : 0.0f);
}
