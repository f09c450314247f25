#pragma once
// Tolva_GUIMenu_Widget_Group (type 2006): widgets and elements gathered
// under one widget node, laid out, hidden, timed and copied together. A
// group is never selected itself (never enabled); it draws its children in
// the state it is given, lets the pointer search reach them, and offers the
// best of its child widgets when its page chooses a selection. It can show
// a set time after its page opens (show delay, seconds of the page's active
// time) and hide a set time after it showed (hide delay).
//
// Record, after the widget base record (version 0-3): v1+: u32 group value
// (kept, used by nothing); v2+: bool template (the grid's cell template);
// v3+: f32 show delay, f32 hide delay; then the child objects.
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"

class Tolva_GUIMenu_Widget_Group : public Tolva_GUIMenu_Widget_Base
{
public:
    static constexpr unsigned int kuType = 2006;
    static constexpr unsigned int kuNewestVersion = 3;

    Tolva_GUIMenu_Widget_Group() : Tolva_GUIMenu_Widget_Base(kuType) { m_bEnabled = false; }

    // Nothing while rendering-disabled; widgets in the given state, other
    // children with the default state bit (2) added.
    void Render(unsigned int uRenderState) override;
    // The show and hide delays against the page's active time, then the
    // widget base's update.
    void Update(float fDeltaTime) override;
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    void CopySpecial(Tolva_GUIMenu_Root const* pxSource, unsigned int uKind) override;
    // The children's answer (never the group); null while rendering-disabled.
    Tolva_GUIMenu_Root* FindSelectableWidgetAtPos(Tolva_Vector_2 const& rxPos) const override;
    // A group with a show delay opens hidden.
    void InitialiseHideAnimations(bool bParentHidden) override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    bool HasRecordWriter() const override { return true; }
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override;
    // The widget base's, and the hide time cleared; handled.
    bool OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    // Unblocked and the hide time cleared, then the widget base's.
    bool OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;

    // Among the direct child widgets that are not blocked and have children
    // of their own: the first, replaced by a later button when it is not a
    // button, and between buttons by the one with more navigation exits.
    // Groups inside are not searched.
    Tolva_GUIMenu_Root* FindBestWidget() const;

    unsigned int m_uGroupValue = 0;
    bool m_bTemplate = false;
    float m_fShowDelay = 0.0f;
    float m_fHideDelay = 0.0f;
    float m_fHideTime = 0.0f; // page time at which it hides; 0: not set
};
