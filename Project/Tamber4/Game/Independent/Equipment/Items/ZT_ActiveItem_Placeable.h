#pragma once
// ZT_ActiveItem_Placeable: a mine, trap or tripwire mine put down by its
// owner. A plain trap is placed in one step at the hand's marker; a wired
// trap (tripmine) in two: the mine (its anchor), then the spike at the far
// end of a wire stretched from the anchor, and only the spike's step makes
// the placement instance, which carries both points. In placing mode
// (usage input not 0) with mines left the spike becomes the start of the
// next wire (a chain).
//
//   place anchor:   the item's marker, moved 0.07 against its y axis (else
//                   the owner's position plus the turned placement offset)
//   ghost:          0.5 above the owner, dropped by a 10-long ray against
//                   the environment and containers, turned to the hit's
//                   normal, plus the turned placement offset
//   wire:           valid within the type's maximum length and when a ray
//                   between the two points, both raised 0.15, hits nothing;
//                   an invalid wire longer than 10 cancels and stows
//
// The percept draws ghosts, wires, attachments and validity effects; this
// part decides where they go and in which order the steps run. The server
// tells the last trap of a chain that it ends the chain when the item is
// stowed.
//
// Threads: the item's (main thread).
#include "Project/Tamber4/Game/Independent/Equipment/Items/ZT_ActiveItem_Part.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"

struct ZT_ActiveType_Placeable;
class ZT_ActiveItem_Percept;

class ZT_ActiveItem_Placeable final : public ZT_ActiveItem_Part
{
public:
    static constexpr uint64_t kuPlaceFlag = uint64_t(1) << 27;
    static constexpr float kfMarkerDrop = 0.07f;
    static constexpr float kfGhostRise = 0.5f;
    static constexpr float kfGhostProbe = 10.0f;
    static constexpr float kfWireRise = 0.15f;
    static constexpr float kfCancelLength = 10.0f;
    static constexpr int kiStanceCrouch = 0;
    static constexpr int kiStanceNone = 4;

    explicit ZT_ActiveItem_Placeable(ZT_ActiveItem& rxItem) : ZT_ActiveItem_Part(rxItem, KIND_PLACEABLE) {}

    bool Initialise(ZT_ActiveType const& rxRoot) override;
    // Takes the item's percept; true only with both a type and a percept.
    bool Initialise(ZT_ActiveType_Placeable const* pxType);
    void EnterState(int iState) override;
    void ExitState(int iState) override;
    void ExecuteState(int iState) override;
    int GetNextState(int iState, int iRequested, int& riExit) const override;
    void HandleAnimFlags(uint64_t uFlags) override;
    bool ShouldHandleInput(unsigned int uInput) const override;

    ZT_ActiveType const* GetRootType() const;
    ZT_ActiveType_Placeable const* GetPlaceableType() const;
    bool IsWiredTrap() const;
    void AddConsoleCmdsAndVars() {}
    void GetPlacementPosAndOri(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;
    void GetWireEndPosAndOri(Tolva_Vector_3& rxPosition, Tolva_Matrix_3x3& rxOrientation) const;
    bool IsPlacingChainedTripmine() const;
    int ForcedStance() const;

    int NextStateFromEquip(int& riExit) const;
    int NextStateFromHold(int& riExit) const;
    int NextStateFromPlace(int& riExit) const;
    void EnterStateEquip();
    void EnterStateHold();
    void EnterStatePlace();
    void EnterStateStowed();
    void ExecuteStateEquip();
    void ExecuteStateHold() { UpdateTripmine(); }
    void ExecuteStatePlace();
    void ExitStateEquip();
    void ExitStatePlace();

    void FinishTripminePlacement();
    void ResetTripminePlacement();
    void SetupNextTripminePart();
    void UpdateTripmine();
    bool ValidWireLength();
    bool WireIntersectingObjects() const;
    void CalculatePlacementPosAndOri();
    void CalculateGhostPosAndOri();
    void ExecutePlaceMaster();
    void ExecutePlaceSlave();

    // Placement instances masters made since start-up (the world report's).
    static unsigned int GetNumPlaced();

    bool HasAnchor() const;
    bool IsPlaceEvent() const { return m_bPlaceEvent; }
    bool IsPlaced() const { return m_bPlaced; }
    bool IsPlaceExited() const { return m_bPlaceExited; }
    bool IsWireValid() const { return m_bWireValid; }
    bool IsCancelled() const { return m_bCancelled; }
    bool IsChainPending() const { return m_bChainPending; }
    float GetWireLength() const { return m_fWireLength; }
    Tolva_Vector_3 const& GetGhostPosition() const { return m_xGhostPosition; }
    Tolva_Matrix_3x3 const& GetGhostOrientation() const { return m_xGhostOrientation; }

private:
    // Placing mode: a usage input other than tapped.
    bool IsPlacingMode() const;
    // The type is unlimited or the item has some left.
    bool HasQuantity() const;
    // The owner's orientation applied to the type's placement offset.
    Tolva_Vector_3 TurnedOffset(Tolva_Matrix_3x3 const& rxOwner) const;

    ZT_ActiveItem_Percept* m_pxPercept = nullptr;
    bool m_bPlaceEvent = false;
    bool m_bPlaced = false;
    // The holder's layer progress as last seen in this place state.
    float m_fLayerProgress = 1.0f;
    Tolva_Vector_3 m_xAnchorPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xAnchorOrientation;
    Tolva_Vector_3 m_xGhostPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xGhostOrientation;
    Tolva_Vector_3 m_xWireEndPosition{0.0f, 0.0f, 0.0f};
    Tolva_Matrix_3x3 m_xWireEndOrientation;
    bool m_bPlaceExited = false;
    bool m_bWireValid = true;
    float m_fWireLength = 0.0f;
    // Set by the next-state rules too, which the item asks through a const
    // interface.
    mutable bool m_bCancelled = false;
    bool m_bChainPending = false;
};
