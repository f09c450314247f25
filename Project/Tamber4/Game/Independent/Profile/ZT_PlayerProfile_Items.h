#pragma once
// ZT_PlayerProfile_Items: the player's loadouts: four loadout presets, the
// one selected, the campaign loadout (the current loadout, which a campaign
// start copies from the selected preset), the four radial-menu slots of the
// D-pad directions and the binoculars' tagging upgrade level.
//
// The first byte packs the selected preset (bits 0 to 2, at most 3) and the
// binoculars' tagging level (bits 3 to 5, 0 to 7); bits 6 and 7 are kept.
//
// Stored form: the profile's items section, version 7: the packed byte, the
// four presets and the campaign loadout as player-loadout records, then the
// radial slots Up, Right, Down, Left as 4 bytes. Version 6 has no radial
// slots (they read as their defaults 0, 3, 6, 9). A selected preset above 3
// reads as 3; a radial slot past the menu's kuNumRadialSlots positions reads
// as its default.
//
// Threads: main thread.
#include "Project/Tamber4/Game/Independent/Equipment/ZT_Loadout.h"

class Tolva_Chunk_Stream;
class Tolva_RecordReader;

class ZT_PlayerProfile_Items
{
public:
    static constexpr unsigned int kuVersion = 7;
    static constexpr unsigned int kuFirstRadialVersion = 7;
    static constexpr unsigned int kuMinVersion = 6;
    static constexpr unsigned int kuNumLoadouts = 4;
    static constexpr unsigned int kuNumRadialDirections = 4;
    static constexpr unsigned int kuNumRadialSlots = 12;
    static constexpr unsigned char kaucDefaultRadialSlots[kuNumRadialDirections] = {0, 3, 6, 9};

    ZT_PlayerProfile_Items() { SetLocalToDefaults(); }
    bool operator==(ZT_PlayerProfile_Items const& rxOther) const;

    void SetLocalToDefaults();
    void WriteToChunkStream(Tolva_Chunk_Stream& rxStream) const;
    bool ReadFromRecord(Tolva_RecordReader& rxIn, unsigned int uVersion);

    unsigned int GetSelectedLoadoutSlot() const { return m_ucPacked & 7u; }
    // Stores min(slot, 3).
    void SetSelectedLoadoutSlot(unsigned int uSlot);
    static unsigned int GetMaxAvaliableLoadouts() { return kuNumLoadouts; }
    ZT_PlayerLoadout& GetLoadout(unsigned int uSlot) { return m_axLoadouts[uSlot < kuNumLoadouts ? uSlot : 0]; }
    ZT_PlayerLoadout const& GetLoadout(unsigned int uSlot) const { return m_axLoadouts[uSlot < kuNumLoadouts ? uSlot : 0]; }
    ZT_PlayerLoadout& GetSelectedLoadout() { return GetLoadout(GetSelectedLoadoutSlot()); }
    ZT_PlayerLoadout& GetCampaignLoadout() { return m_xCampaignLoadout; }
    ZT_PlayerLoadout const& GetCampaignLoadout() const { return m_xCampaignLoadout; }
    void SetCampaignLoadoutToSelected() { m_xCampaignLoadout = GetSelectedLoadout(); }

    unsigned int GetBinocularsTaggingLevel() const { return (m_ucPacked >> 3) & 7u; }
    // Bits 6 and 7: the binoculars' zoom level (0 to 3).
    unsigned int GetBinocularsZoomLevel() const { return (m_ucPacked >> 6) & 3u; }
    // Levels above 7 are kept at 7.
    void SetBinocularsTaggingLevel(unsigned int uLevel);

    // The radial slot of D-pad direction 0 to 3 (Up, Right, Down, Left).
    unsigned int GetRadialSlot(unsigned int uDirection) const { return uDirection < kuNumRadialDirections ? m_aucRadialSlots[uDirection] : 0; }
    void SetRadialSlot(unsigned int uDirection, unsigned int uSlot);

private:
    unsigned char m_ucPacked;
    ZT_PlayerLoadout m_axLoadouts[kuNumLoadouts];
    ZT_PlayerLoadout m_xCampaignLoadout;
    unsigned char m_aucRadialSlots[kuNumRadialDirections];
};
