#pragma once
// Tolva_GUIMenu_Widget_Grid (type 2014): copies of a template group laid out
// in columns and rows. When first built it makes one cell per item ("Group
// 1", "Group 2", ...), each a copy of the template group and its objects
// with population and visibility index i, so the template's population
// commands and visibility conditions run with the cell index; the template
// is hidden. Only the cells whose population answered are shown, packed in
// reading order (column after column, then the next row), each row shifted
// by the stagger. Direction keys move the selected cell, wrapping inside
// the grid or leaving it by a navigation exit on that side; the pointer
// selects and clicks cells; one or two scroll-bar paths scroll a grid whose
// cells overflow it, the view easing 5 % of the way each frame.
//
// Limits: at most 1,024 cells (a console line names a larger grid);
// columns and rows are at least 1.
//
// Record, after the widget base record and the child objects (version
// 0-3): u32 columns, u32 rows, bool keep selection on roll-out, bool
// remember selection, f32 stagger x, y, u32 horizontal and vertical scroll
// bar ids (kept only when they name path elements); v1+: i32 maximum items
// (the cell count when 0 < it < columns x rows), bool follow scroll bars,
// button settings; v3+: bool back out on key. The template is the last
// group child flagged as template, else the last group child; the grid's
// size becomes columns x rows cells.
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_CommandManager.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"

#include <vector>

class Tolva_GUIMenu_Element_Path;
class Tolva_GUIMenu_Widget_Group;

class Tolva_GUIMenu_Widget_Grid : public Tolva_GUIMenu_Widget_Base
{
public:
    static constexpr unsigned int kuType = 2014;
    static constexpr unsigned int kuNewestVersion = 3;
    static constexpr unsigned int kuMaxCells = 1024;
    // Menu sounds: a key moved the selection, the pointer moved it.
    static constexpr unsigned int kuSoundKeySelect = 8;
    static constexpr unsigned int kuSoundPointerSelect = 9;
    // The view moves this share of the way to its target each frame.
    static constexpr float kfEasing = 0.05f;

    Tolva_GUIMenu_Widget_Grid() : Tolva_GUIMenu_Widget_Base(kuType) {}
    ~Tolva_GUIMenu_Widget_Grid() override;

    // Nothing while rendering-disabled; widgets in their own state, other
    // children in the grid's.
    void Render(unsigned int uFlags) override;
    // Builds the cells when needed, the object update, the layout, then
    // the state follow-up. Nothing without an owner page.
    void Update(float fDeltaTime) override;
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    unsigned int ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput) override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    // Version 3; the cells are not written (the reader builds them).
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    bool HasRecordWriter() const override { return true; }
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override;
    // Forgets the template, a scroll bar or a cell.
    bool RemoveFromThisContainer(Tolva_GUIMenu_Root* pxObject) override;
    // The template and the cells hear events 17 and later only (the page's
    // transitions and after); the other children every event.
    void ProcessTriggerEvent(unsigned int uEvent, bool bRecurse) override;

    bool OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDeInit(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    bool OnDataChange(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    bool OnDataRequest(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    bool OnClicked(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    // Roll-on, and the best cell for the direction the focus came from.
    bool OnRollIn(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnRollOut(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify) override;

    // Selection. -1: none.
    void SetSelectionIndex(int iIndex);
    int GetSelectionIndex() const { return m_iSelected; }
    int GetSelectedColumn() const { return m_iSelectedColumn; }
    int GetSelectedRow() const { return m_iSelectedRow; }
    // Direction bits 0x1 up, 0x2 down, 0x4 left, 0x8 right: false when the
    // move leaves the grid by an exit (or there is no direction).
    bool ProcessCellSelection(unsigned int uBits);
    void MakeBestSelection(unsigned int uBits);
    // Over the shown cells in order: the cell at (column, row), or -1.
    int CalcIndexFromColumnRow(int iColumn, int iRow) const;
    bool CalcValidColumnRowFromIndex(int iIndex, int& riColumn, int& riRow) const;

    // Cells.
    unsigned int GetNumItems() const;
    bool IsIndexValid(int iIndex) const;
    Tolva_GUIMenu_Widget_Group* GetGroupFromIndex(int iIndex) const;
    void SetTemplateGroup(Tolva_GUIMenu_Widget_Group* pxGroup);
    Tolva_GUIMenu_Widget_Group* GetTemplateGroup() const { return m_pxTemplate; }
    void BuildTemplateGroups();
    void DeleteTemplateGroups();
    void LayoutTemplateGroups();
    bool IsCreatedFromTemplate(Tolva_GUIMenu_Root const* pxObject) const;
    bool IsTemplateOrCreatedFromTemplate(Tolva_GUIMenu_Root const* pxObject) const;
    // The object's population answer, ORed over its descendants.
    static bool GetPopulationResult(Tolva_GUIMenu_Root const* pxObject);
    // The bar's value at the pointer (with the grab offset), 0 to 1.
    void UpdateScrollbar(Tolva_GUIMenu_Element_Path* pxBar, Tolva_Vector_2 const& rxPosition);
    void DoClickActions(unsigned int uBits);

    Tolva_Vector_2 GetOriginOffset() const { return m_xOriginOffset; }
    Tolva_Vector_2 GetOriginOffsetTarget() const { return m_xOriginTarget; }
    Tolva_Vector_2 GetScrollValues() const { return Tolva_Vector_2(m_fHorizontalScroll, m_fVerticalScroll); }
    void SetScrollValues(float fHorizontal, float fVertical);
    unsigned int GetColumns() const { return m_uColumns; }
    unsigned int GetRows() const { return m_uRows; }
    // At least 1 each (a console line for 0).
    void SetColumnsAndRows(unsigned int uColumns, unsigned int uRows);

    bool m_bKeepSelectionOnRollOut = false;
    bool m_bRememberSelection = false;
    bool m_bFollowScrollBars = true;
    bool m_bBackOutOnKey = false;
    int m_iMaxItems = 0;
    Tolva_Vector_2 m_xStagger;
    Tolva_GUIMenu_ButtonSettings_Manager m_xButtonSettings;

private:
    void FindScrollBars();
    bool IsCell(Tolva_GUIMenu_Root const* pxObject) const;
    void FollowUpState();
    void ForceSelectionIntoView();
    bool HasExit(unsigned int uExit) const;
    Tolva_GUIMenu_Root* CopyTemplateObject(Tolva_GUIMenu_Root* pxParent, Tolva_GUIMenu_Root const* pxSource, unsigned int uIndex);

    Tolva_GUIMenu_Widget_Group* m_pxTemplate = nullptr; // a child
    unsigned int m_uColumns = 2;
    unsigned int m_uRows = 2;
    bool m_bBuilt = false;
    std::vector<Tolva_GUIMenu_Widget_Group*> m_apxCells; // children
    // The same cells by address: whether an object is one, without a walk
    // over every cell.
    std::vector<Tolva_GUIMenu_Root const*> m_apxCellsByAddress;
    int m_iSelected = -1;
    int m_iSelectedColumn = -1;
    int m_iSelectedRow = -1;
    int m_iRememberedColumn = -1;
    int m_iRememberedRow = -1;
    Tolva_Bounding_Rectangle m_xCellRect;
    Tolva_Bounding_Rectangle m_xCellUnion;
    float m_fHorizontalScroll = 0.0f;
    float m_fVerticalScroll = 0.0f;
    Tolva_Vector_2 m_xOriginTarget;
    Tolva_Vector_2 m_xOriginOffset;
    unsigned int m_uHorizontalBarID = 0;
    unsigned int m_uVerticalBarID = 0;
    Tolva_GUIMenu_Element_Path* m_pxVerticalBar = nullptr;   // a child
    Tolva_GUIMenu_Element_Path* m_pxHorizontalBar = nullptr; // a child
    float m_fGrabOffset = 0.0f;
    Tolva_GUIMenu_Element_Path* m_pxDraggedBar = nullptr;
    bool m_bForceVisible = false;
};
