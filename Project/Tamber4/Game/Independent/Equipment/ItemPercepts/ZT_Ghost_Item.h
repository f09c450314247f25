#pragma once
// ZT_Ghost_Item: a see-through model of a trap or mine being placed, drawn
// where it would go. Its animation is made at the first update after
// construction or a model change, and owned.
//
//   ZT_Ghost_Item xGhost(uSkinHash);
//   xGhost.SetParameters(xAt, xOrientation);
//   each frame: xGhost.Update(); xGhost.Render();
//
// ZT_Ghost_Item_Tripmine: the next part of a tripwire mine: the ghost of
// that part (never drawn itself) and a wire model whose near end sits on the
// previous part (its marker 0x0037B085) and whose far end follows this ghost
// through ZT_ItemPercept_Connector, which moves the wire's end bone each
// bone update.
//
// Threads: main thread; the connector's bone update runs on the worker that
// updates the wire animation and reads only the ghost's position.
#include "Tolva/Independent/Animation/Tolva_Animation_BoneDataModifier.h"
#include "Tolva/Independent/Core/Tolva_Matrix.h"
#include "Tolva/Independent/Core/Tolva_Vector.h"

#include <memory>

class Tolva_Animation;
class Tolva_RGBA;

class ZT_Ghost_Item
{
public:
    explicit ZT_Ghost_Item(unsigned int uModel);
    virtual ~ZT_Ghost_Item();
    ZT_Ghost_Item(ZT_Ghost_Item const&) = delete;
    ZT_Ghost_Item& operator=(ZT_Ghost_Item const&) = delete;

    // Makes the animation when there is none (not for model 0), places it
    // and advances it.
    virtual void Update();
    virtual void Render();
    void SetParameters(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation);
    // The ghost's colour override: full white while it has an animation.
    virtual void SetAlbedoModifier(Tolva_Animation const* pxAnimation, unsigned int uID, Tolva_RGBA& rxColour) const;
    // The animation goes; the next update makes one of the new model.
    void ChangeAnimation(unsigned int uModel);

    Tolva_Animation* GetAnimation() const { return m_pxAnimation.get(); }
    unsigned int GetModel() const { return m_uModel; }
    Tolva_Vector_3 const& GetPosition() const { return m_xPosition; }
    Tolva_Matrix_3x3 const& GetOrientation() const { return m_xOrientation; }

private:
    std::unique_ptr<Tolva_Animation> m_pxAnimation;
    unsigned int m_uModel;
    Tolva_Vector_3 m_xPosition;
    Tolva_Matrix_3x3 m_xOrientation;
};

class ZT_Ghost_Item_Tripmine;

// Keeps the far end of a wire model on a point: each bone update, the end
// bone (the second record when the bone data holds more than two, else the
// first; nothing without one) takes the point in the animation's frame.
class ZT_ItemPercept_Connector : public Tolva_Animation_BoneDataModifier
{
public:
    static constexpr unsigned int kuEveryStage = 4096;
    static constexpr int kiEndBoneStage = 2;

    ZT_ItemPercept_Connector(Tolva_Animation* pxAnimation, ZT_Ghost_Item_Tripmine const* pxOwner);
    void UpdateBoneData(int iFirst, int iLast) override;
    // The wire's far end in the world (the owning ghost's).
    virtual void GetWireEndPosition(Tolva_Vector_3& rxPosition) const;

private:
    ZT_Ghost_Item_Tripmine const* m_pxOwner;
};

class ZT_Ghost_Item_Tripmine final : public ZT_Ghost_Item
{
public:
    // The wire's near end on the previous part.
    static constexpr unsigned int kuWireMarker = 0x0037B085u;

    ZT_Ghost_Item_Tripmine(unsigned int uWireModel, unsigned int uModel);
    ~ZT_Ghost_Item_Tripmine() override;

    // Once, and only with a wire model: the wire from the previous ghost's
    // marker (else the given place), its far end on this ghost.
    void CreateWire(Tolva_Vector_3 const& rxPosition, Tolva_Matrix_3x3 const& rxOrientation, ZT_Ghost_Item const* pxPrevious);
    void Update() override;
    // Only the wire, and only while it is marked visible (each update with a
    // wire marks it so).
    void Render() override;
    void SetAlbedoModifier(Tolva_Animation const*, unsigned int, Tolva_RGBA&) const override {}
    // This ghost's wire marker, else its position.
    void GetWireEndPosition(Tolva_Vector_3& rxPosition) const;

    void SetWireVisible(bool bVisible) { m_bWireVisible = bVisible; }
    bool IsWireVisible() const { return m_bWireVisible; }
    Tolva_Animation* GetWireAnimation() const { return m_pxWire.get(); }
    ZT_ItemPercept_Connector const* GetConnector() const { return m_pxConnector.get(); }
    Tolva_Vector_3 const& GetWireStartPosition() const { return m_xWireStart; }
    Tolva_Vector_3 const& GetWireAnchorPosition() const { return m_xWireAnchor; }
    Tolva_Matrix_3x3 const& GetWireOrientation() const { return m_xWireOrientation; }

private:
    std::unique_ptr<Tolva_Animation> m_pxWire;
    unsigned int m_uWireModel;
    Tolva_Vector_3 m_xWireStart;
    Tolva_Vector_3 m_xWireAnchor;
    Tolva_Matrix_3x3 m_xWireOrientation;
    std::unique_ptr<ZT_ItemPercept_Connector> m_pxConnector;
    bool m_bWireVisible = true;
};
