#pragma once
// Tolva_GUIMenu_Element_Base: the base of the drawn, never selected menu
// objects (type ids 1001-1007). Each element type draws itself in
// Render(flags, bounds); the base draws nothing there.
//
// Record, after the common object record: u32 version (0-6); v0-3: f32
// width, f32 height (the right and bottom edges follow from the left and
// top); v1, v2: u8 scaling flags (v1: bit 0 becomes 9; flags other than 0
// make a parent that is not a page scale by 9), two f32 (dropped); v5+:
// bool clip to parent; v6+: bool hit-testable.
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Root.h"

class Tolva_GUIMenu_Element_Base : public Tolva_GUIMenu_Root
{
public:
    static constexpr unsigned int kuRecordType = 10002;
    static constexpr unsigned int kuNewestVersion = 6;
    // Drawn in every widget state.
    static constexpr unsigned int kuEveryStateMask = 0x43F;

    explicit Tolva_GUIMenu_Element_Base(unsigned int uType) : Tolva_GUIMenu_Root(uType) { m_uFlags |= kuEveryStateMask; }

    // The three element fields back to their constructor values, after the
    // animators are initialised again.
    void Initialise() override;
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    // Nothing while rendering-disabled; otherwise the element's own drawing
    // with its forced flags and its scaled world bounds.
    void Render(unsigned int uFlags) override;
    // Init (7) and deinit (8) go to OnInit / OnDeInit; others answer false.
    bool HandleMessage(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    // Handles the notification, then offers it to the children until one
    // answers true.
    bool Whisper(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    // False for a damaged common record or element fields, or a version the
    // element record does not know.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    bool IsElement() const override { return true; }
    // The common record, then the element fields at version 6.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;

    virtual void Render(unsigned int, Tolva_Bounding_Rectangle const&) {}
    virtual bool OnInit(Tolva_Message_GUIMenu_Notify const*) { return false; }
    virtual bool OnDeInit(Tolva_Message_GUIMenu_Notify const*) { return false; }

    unsigned int m_uForcedRenderFlags = 0;
    bool m_bClipToParent = false;
    bool m_bHitTestable = true;
};
