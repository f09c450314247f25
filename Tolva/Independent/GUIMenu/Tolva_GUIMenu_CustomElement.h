#pragma once
// Tolva_GUIMenu_Element_Custom (type 1007): hands an element's update and
// drawing to code through two console commands named in its record, one run
// on every update (after the element's own), one on every draw. It draws
// nothing itself, and its children are drawn only when code calls
// RenderAllChildren (each child advanced by the last update's frame time,
// then drawn with render state 0).
//
// Record, after the element record (version 0; the reader does not look at
// it): render command, update command (console command records), the child
// objects.
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ConditionVar.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Element_Base.h"

class Tolva_GUIMenu_Element_Custom : public Tolva_GUIMenu_Element_Base
{
public:
    static constexpr unsigned int kuType = 1007;

    Tolva_GUIMenu_Element_Custom() : Tolva_GUIMenu_Element_Base(kuType) {}

    // The element's draw (nothing), then the render command when it has a
    // name, whether or not the element is rendering-disabled.
    void Render(unsigned int uRenderState) override;
    using Tolva_GUIMenu_Element_Base::Render;
    // The element's update, then, with an update command, the frame time
    // is kept and the command runs.
    void Update(float fDeltaTime) override;
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    // The element record, both commands and the children.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    bool HasRecordWriter() const override { return true; }
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override { WriteToChunkStream(rxStream, nullptr); }

    // Each child: Update(last update time), then Render(0).
    void RenderAllChildren();

    Tolva_GUIMenu_ConsoleCmd const& GetRenderCommand() const { return m_xRenderCommand; }
    Tolva_GUIMenu_ConsoleCmd const& GetUpdateCommand() const { return m_xUpdateCommand; }
    void SetRenderCommand(Tolva_GUIMenu_ConsoleCmd const& rxCommand) { m_xRenderCommand.Copy(&rxCommand); }
    void SetUpdateCommand(Tolva_GUIMenu_ConsoleCmd const& rxCommand) { m_xUpdateCommand.Copy(&rxCommand); }
    // Seconds: the frame time of the last update that ran the update command.
    float GetLastUpdateTime() const { return m_fLastUpdateTime; }

private:
    Tolva_GUIMenu_ConsoleCmd m_xRenderCommand;
    Tolva_GUIMenu_ConsoleCmd m_xUpdateCommand;
    float m_fLastUpdateTime = 0.0f;
};
