#pragma once
// Tolva_GUIMenu_Widget_DropDown (type 2013): a closed field showing the
// held choice; accepting it opens the list box among its children (the
// first of type 2010) to pick another. Accepting in the open list commits
// the list's selection as the held index (and into the list's current-value
// variable); back closes it and puts the held index back, so the choice is
// cancelled. The field's own text and image children are filled each frame
// by their population commands with the held index ("%u").
//
//   drop-down
//     text (population command "Options.Quality.Name")
//     list box (current-value variable "Options.Quality")
//
// While it is open the field's world bounds take in the list's, so the open
// list counts as part of the field for the pointer.
//
// Record, after the widget base record and the child objects (version
// 0-1): u32 n, n x (u32 child id, command record): the population command
// of that child (records for ids that are not children are read and
// dropped); v1: bool write-while-open (the list mirrors its selection into
// its variable while open).
//
// Threads: the thread that loads archives while reading; main thread after.
#include "Tolva/Independent/GUIMenu/Tolva_GUIMenu_Widget_Base.h"

#include <vector>

class Tolva_GUIMenu_Widget_ListBox;

class Tolva_GUIMenu_Widget_DropDown : public Tolva_GUIMenu_Widget_Base
{
public:
    static constexpr unsigned int kuType = 2013;
    static constexpr unsigned int kuNewestVersion = 1;
    // Menu sounds: opening, cancelling.
    static constexpr unsigned int kuSoundOpen = 1;
    static constexpr unsigned int kuSoundCancel = 2;

    Tolva_GUIMenu_Widget_DropDown() : Tolva_GUIMenu_Widget_Base(kuType) {}

    // Nothing while rendering-disabled; each child with the given flags,
    // elements also with the drop-down's state.
    void Render(unsigned int uFlags) override;
    // The held index follows the list at the first update and the list's
    // variable while closed; then the object update, the population of the
    // field's children and the state follow-up (a roll-off closes it).
    void Update(float fDeltaTime) override;
    // Open: the list takes the input, and its accept or click commits.
    // Otherwise navigation, then the keys and a click on the field run the
    // click actions. Answers the bits handled.
    unsigned int ProcessInputActivity(Tolva_GUIMenu_Input const& rxInput) override;
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn, Tolva_GUIMenu_Root* pxParent, unsigned int uVersion) override;
    // Version 1.
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream, char const* szName) const;
    bool HasRecordWriter() const override { return true; }
    void WriteObjectRecord(Tolva_Chunk_Stream& rxStream) const override;
    void ChildIDChanged(unsigned int uOld, unsigned int uNew) override { RemapPopulationFunction(uOld, uNew); }
    // A child that is not a list box gets an empty population slot; a
    // removed child's slot goes.
    bool AddToThisContainer(Tolva_GUIMenu_Root* pxObject) override;
    bool RemoveFromThisContainer(Tolva_GUIMenu_Root* pxObject) override;

    // Closed; a list box not drawn in the disabled state (flag 0x1) is
    // hidden at once and cannot be selected.
    bool OnInit(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnDeInit(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    bool OnDataChange(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    bool OnDataRequest(Tolva_Message_GUIMenu_Notify const*) override { return true; }
    // Whether it can be selected; nothing else.
    bool OnClicked(Tolva_Message_GUIMenu_Notify const*) override { return IsSelectable(); }
    bool OnRollIn(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnRollOut(Tolva_Message_GUIMenu_Notify const* pxNotify) override;
    bool OnEnable(Tolva_Message_GUIMenu_Notify const* pxNotify) override;

    // The first list box child, or null (then it never opens).
    Tolva_GUIMenu_Widget_ListBox* GetListBox() const;
    void ShowDropDown(bool bOpen);
    // Accept (or a click) opens a closed drop-down; back cancels an open one.
    void DoClickActions(unsigned int uBits);
    bool IsOpen() const { return m_bOpen; }
    int GetHeldIndex() const { return m_iHeldIndex; }

    // Population slots, keyed by child object id.
    void AddPopulationFunction(unsigned int uID);
    void RemovePopulationFunction(unsigned int uID);
    void RemapPopulationFunction(unsigned int uOld, unsigned int uNew);
    Tolva_GUIMenu_ConsoleCmd* GetPopulationFunctionForItem(unsigned int uID);
    static bool ShouldUsePopulationFunction(Tolva_GUIMenu_ConsoleCmd const& rxCommand) { return rxCommand.m_uNameHash != 0; }
    // Output of a population command: the child being populated takes the
    // text when it is a text element. Image commands' output is dropped.
    static void AddTextElementCallback(char const* szText);
    static void AddImageElementCallback(char const*) {}

    bool m_bWriteWhileOpen = false;

private:
    struct PopulationSlot
    {
        unsigned int uID = 0;
        Tolva_GUIMenu_ConsoleCmd xCommand;
    };

    void PopulateChildren();
    void FollowUpState();

    // The drop-down and child index being populated (set only during its
    // own population).
    static inline Tolva_GUIMenu_Widget_DropDown* s_pxPopulationDropDown = nullptr;
    static inline unsigned int s_uPopulationElementIndex = 0;

    bool m_bOpen = false;
    int m_iHeldIndex = 0;
    bool m_bFirstUpdateDone = false;
    std::vector<PopulationSlot> m_axSlots;
    Tolva_Bounding_Rectangle m_xClosedWorldBounds;
};
