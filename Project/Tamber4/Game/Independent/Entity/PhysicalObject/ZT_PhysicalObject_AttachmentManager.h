#pragma once
// ZT_PhysicalObject_AttachmentManager: the game's attachment manager, made by
// the game's client physical objects. Beside the engine's kinds it makes:
//   - a detachable skin (a blueprint with "Skin"): the engine's skin
//     attachment with a swap skin, the "Skin" hash when that skin is loaded,
//     else the blueprint's fallback hash (0x37239033, defaulting to "Skin");
//     a state change that the skin takes also shows the swap skin; once
//     detached it falls as a client ephemeron of its skin;
//   - a particle effect (a blueprint with "PFX"): its effect is the "PFX"
//     hash, else one of the blueprint's numbered "PFX" entries drawn from
//     the engine's shared generator; without any it carries no effect.
// A blueprint with 0xE7814C81 is the engine's kind whatever else it names.
// The engine's kinds and effects hang at the marker offset the blueprint's
// floats 0xD2F091DD-DF give (0 each by default), unturned. Added
// attachments get their ragdoll enabled.
//
// Threads: main thread.
#include "Tolva/Independent/Entity/PhysicalObject/Tolva_PhysicalObject_AttachmentManager.h"

class ZT_PhysicalObject_AttachmentManager : public Tolva_PhysicalObject_AttachmentManager
{
public:
    static constexpr unsigned int kuParamEngineKind = 0xE7814C81u;
    static constexpr unsigned int kuParamSkin = 0x35E57Du;          // "Skin"
    static constexpr unsigned int kuParamPFX = 0x1B142u;            // "PFX"
    static constexpr unsigned int kuParamFallbackSkin = 0x37239033u;
    static constexpr unsigned int kuParamOffsetX = 0xD2F091DDu;
    static constexpr unsigned int kuParamOffsetY = 0xD2F091DEu;
    static constexpr unsigned int kuParamOffsetZ = 0xD2F091DFu;
    static constexpr unsigned short kusEffectFlags = 128;

    class ZT_PhysicalObject_Attachment_DetachableSkin : public Tolva_PhysicalObject_Attachment_Skin
    {
    public:
        ZT_PhysicalObject_Attachment_DetachableSkin(Tolva_PhysicalObject_AttachmentManager& rxManager, Tolva_Blueprint const* pxBlueprint,
                                                    unsigned int uID, unsigned int uSwapSkin)
            : Tolva_PhysicalObject_Attachment_Skin(rxManager, pxBlueprint, uID), m_uSwapSkin(uSwapSkin)
        {
        }
        bool ChangeState(unsigned int uState, unsigned int uFlag) override;
        // A detached skin falls as a client ephemeron of its skin from its
        // marker, thrown with the velocity and riding on the owner's bone
        // until it lands (nothing without a skin, a placed marker or an
        // owner animation). No entity of the server's: always 999.
        unsigned int SpawnEntity(Tolva_Vector_3 const& rxVelocity) override;
        unsigned int GetSwapSkin() const { return m_uSwapSkin; }

    private:
        unsigned int m_uSwapSkin = 0;
    };

    class ZT_PhysicalObject_Attachment_PFX : public Tolva_PhysicalObject_Attachment
    {
    public:
        ZT_PhysicalObject_Attachment_PFX(Tolva_PhysicalObject_AttachmentManager& rxManager, Tolva_Blueprint const* pxBlueprint, unsigned int uID);
        unsigned int GetEffectHash() const { return m_uEffect; }

    private:
        unsigned int m_uEffect = 0;
    };

    explicit ZT_PhysicalObject_AttachmentManager(Tolva_ClientEntity_PhysicalObject* pxOwner) : Tolva_PhysicalObject_AttachmentManager(pxOwner) {}

    Tolva_PhysicalObject_Attachment* CreateAttachment(Tolva_Blueprint const* pxBlueprint, unsigned int uID) override;
    unsigned int AddAttachment(Tolva_Blueprint const* pxBlueprint, unsigned int uID, unsigned int uMarker, unsigned int uParentAttachment) override;
};
