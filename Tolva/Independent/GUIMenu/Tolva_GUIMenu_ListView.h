#pragma once
// Tolva_GUIMenu_Widget_ListView (type 2015): a fixed number of copies of one
// item template (child 0), each copy's objects populated with its item
// index, laid out by an exchangeable layout object. Only a window of items
// shows; a selection outside the window scrolls it in 500 ms (linear, by
// the engine's millisecond clock).
//
// Layouts (Tolva_GUIMenu_Widget_ListView_Type_Interface): 0 a vertical list
// (`_List`: visible items), 1 a drop-down and 2 a carousel that do nothing
// yet, 3 a grid (`_Grid`: visible rows, visible columns, columns; -1 columns
// put item i at column 0, row -i). Any other type leaves no layout: nothing
// is updated, drawn or handed input.
//
// The copies are made once, on the first page event (15-23) that finds the
// template alone; page events then go to the copies, never the template,
// which stays hidden. At most 4,096 items (more: a console line, 4,096
// kept); a negative count makes none.
//
// Record (after the widget base record; any version): v0-1 nothing more;
// v2+ the child objects, i32 item count, u32 layout type, the layout's own
// fields (list: i32 visible items; grid: i32 visible rows, i32 visible
// columns, i32 columns).
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_ValueWidgets.h"
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"

#include <memory>

class Tolva_GUIMenu_Widget_ListView;

class Tolva_GUIMenu_Widget_ListView_Type_Interface
{
public:
    static constexpr unsigned int kuTypeList = 0;
    static constexpr unsigned int kuTypeDropdown = 1;
    static constexpr unsigned int kuTypeCarousel = 2;
    static constexpr unsigned int kuTypeGrid = 3;
    static constexpr unsigned int kuAnimationMs = 500;

    explicit Tolva_GUIMenu_Widget_ListView_Type_Interface(Tolva_GUIMenu_Widget_ListView* pxView) : m_pxView(pxView) {}
    virtual ~Tolva_GUIMenu_Widget_ListView_Type_Interface() = default;

    virtual void Update() {}
    virtual void Render() {}
    virtual unsigned int GetLayoutType() const = 0;
    // The base copies nothing; each layout copies its settings from a
    // source of its own type.
    virtual void Copy(Tolva_GUIMenu_Widget_ListView_Type_Interface const*) {}
    // Never reported as handled.
    virtual unsigned int ProcessInputActivity(Tolva_GUIMenu_Input const&) { return 0; }
    virtual bool ReadFromChunkStream(Tolva_RecordReader&, Tolva_GUIMenu_Root*, unsigned int) { return true; }
    virtual void WriteToChunkStream(Tolva_Chunk_Stream&) const {}
    // Held keys: acts at once, then every 0.5 s (the view's frame time).
    bool HandleInputAutoRepeat(bool bHeld);

protected:
    // Item i (child i + 1) shown and resized to the rectangle (screen
    // pixels), or hidden at once.
    void PlaceItem(unsigned int uItem, bool bShown, Tolva_Bounding_Rectangle const& rxRect) const;
    // The animation's position after its start (true: it has ended).
    static bool Animate(unsigned int uStartMs, float fFrom, float fTo, float& rfPosition);

    Tolva_GUIMenu_Widget_ListView* m_pxView;
    Tolva_GUIMenu_AutoRepeat m_xRepeat{0.5f, 0.5f};
};

class Tolva_GUIMenu_Widget_ListView_List : public Tolva_GUIMenu_Widget_ListView_Type_Interface
{
public:
    using Tolva_GUIMenu_Widget_ListView_Type_Interface::Tolva_GUIMenu_Widget_ListView_Type_Interface;
    void Update() override;
    unsigned int GetLayoutType() const override { return kuTypeList; }
    void Copy(Tolva_GUIMenu_Widget_ListView_Type_Interface const* pxSource) override;
    unsigned int ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput) override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root*, unsigned int) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;

    int m_iVisibleItems = 2;
    float m_fPosition = 0.0f;
    unsigned int m_uAnimState = 0; // 0 idle, 1 towards the start, 2 towards the end
    unsigned int m_uAnimStartMs = 0;
    float m_fFrom = 0.0f;
    float m_fTo = 0.0f;

private:
    void Place() const;
};

class Tolva_GUIMenu_Widget_ListView_Grid : public Tolva_GUIMenu_Widget_ListView_Type_Interface
{
public:
    using Tolva_GUIMenu_Widget_ListView_Type_Interface::Tolva_GUIMenu_Widget_ListView_Type_Interface;
    void Update() override;
    unsigned int GetLayoutType() const override { return kuTypeGrid; }
    void Copy(Tolva_GUIMenu_Widget_ListView_Type_Interface const* pxSource) override;
    unsigned int ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput) override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root*, unsigned int) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const override;
    // Column and row of an item (0, 0 with no columns).
    void GetCell(int iItem, int& riColumn, int& riRow) const;

    int m_iVisibleRows = 2;
    int m_iVisibleColumns = 2;
    int m_iColumns = 2;
    unsigned int m_uAnimState = 0; // 0 idle, 1-2 vertical, 3-4 horizontal
    unsigned int m_uAnimStartMs = 0;
    float m_fFrom = 0.0f;
    float m_fTo = 0.0f;
    float m_fX = 0.0f;
    float m_fY = 0.0f;

private:
    void Place() const;
};

// The two layouts with no behaviour yet.
class Tolva_GUIMenu_Widget_ListView_Dropdown : public Tolva_GUIMenu_Widget_ListView_Type_Interface
{
public:
    using Tolva_GUIMenu_Widget_ListView_Type_Interface::Tolva_GUIMenu_Widget_ListView_Type_Interface;
    unsigned int GetLayoutType() const override { return kuTypeDropdown; }
};

class Tolva_GUIMenu_Widget_ListView_Carousel : public Tolva_GUIMenu_Widget_ListView_Type_Interface
{
public:
    using Tolva_GUIMenu_Widget_ListView_Type_Interface::Tolva_GUIMenu_Widget_ListView_Type_Interface;
    unsigned int GetLayoutType() const override { return kuTypeCarousel; }
};

class Tolva_GUIMenu_Widget_ListView : public Tolva_GUIMenu_Widget_Base
{
public:
    static constexpr unsigned int kuType = 2015;
    // Records before this version hold no items.
    static constexpr unsigned int kuFirstItemsVersion = 2;
    static constexpr int kiMaxItems = 4096;

    Tolva_GUIMenu_Widget_ListView();
    ~Tolva_GUIMenu_Widget_ListView() override;

    // The widget base's drawing, then the layout's.
    void Render(unsigned int uFlags) override;
    // The template stays hidden; the layout updates unless the view is
    // hidden by its display conditions.
    void Update(float fDeltaTime) override;
    // The widget base copy, a new layout of the source's type with its
    // settings, the item count.
    void Copy(Tolva_GUIMenu_Root const* pxSource) override;
    unsigned int ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput) override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    bool HasRecordWriter() const override { return true; }
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override { WriteToChunkStream(rxStream, ""); }
    void ProcessTriggerEvent(unsigned int uEvent, bool bRecurse) override;
    bool OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDeInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDataRequest(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnClicked(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify) override;

    // The layout of a type; null for a type that has none.
    static std::unique_ptr<Tolva_GUIMenu_Widget_ListView_Type_Interface> CreateViewInstance(Tolva_GUIMenu_Widget_ListView* pxView,
                                                                                             unsigned int uType);
    // The population and visibility index of the object and every
    // descendant that has bindings.
    static void SetPopulationIndexesRecusive(Tolva_GUIMenu_Root* pxObject, unsigned int uIndex);
    // Replaces the layout (null: none) and remembers its type.
    void SetLayout(std::unique_ptr<Tolva_GUIMenu_Widget_ListView_Type_Interface> pxLayout, unsigned int uType);
    Tolva_GUIMenu_Widget_ListView_Type_Interface* GetLayout() const { return m_pxLayout.get(); }
    // Kept within 0 to 4,096 (a console line above).
    void SetItemCount(int iCount);
    int GetItemCount() const { return m_iItemCount; }
    // The items made so far (children after the template).
    unsigned int GetMadeItemCount() const { return GetNumContainerItems() > 0 ? GetNumContainerItems() - 1 : 0u; }
    Tolva_GUIMenu_Root* GetItem(unsigned int uItem) const { return GetContainerItem(uItem + 1); }
    float GetDeltaTime() const { return m_fDeltaTime; }

    int m_iSelected = -1;
    bool m_bLayoutDirty = false;

private:
    void CreateItems();
    void SendViewMessage(unsigned int uKind, unsigned int uValue);

    std::unique_ptr<Tolva_GUIMenu_Widget_ListView_Type_Interface> m_pxLayout;
    unsigned int m_uLayoutType = Tolva_GUIMenu_Widget_ListView_Type_Interface::kuTypeList;
    int m_iItemCount = 1;
    float m_fDeltaTime = 0.0f;
};
