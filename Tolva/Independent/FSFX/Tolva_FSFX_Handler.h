#pragma once
// Tolva_FSFX_Handler: up to 8 full-screen effects being drawn, each an item
// whose value (the render intensity) moves along an envelope: from its
// start value to a peak by the attack end, held to the sustain end, then to
// its end value by the decay end (times since the envelope began). An item
// that fades to 0 is removed.
//
//   pxHandler->SetValue(uTemplateHash, 0.8f, 2.0f);  // up to 0.8 over 2 s
//   pxHandler->SetAttackSustainDecayValues(uHash, 1.0f, 0.2f, 0.5f, 1.0f, 0.5f);
//
// Saved record: u32 version 1, u32 count of live items without an
// interpolated template, per item u32 identifier then the item record: u32
// version 2 and eight f32 (elapsed, value, start, peak, end, attack end,
// sustain end, decay end). Item records of version 1 hold three f32
// (target, second, third) and restart the item towards the target.
//
// Threads: main thread only.
class Tolva_RecordReader;
class Tolva_Chunk_Stream;
class Tolva_FSFX_Template;
class Tolva_FSFX_InterpolatedTemplate;

class Tolva_FSFX_HandlerItem
{
public:
    Tolva_FSFX_HandlerItem(unsigned int uID, Tolva_FSFX_InterpolatedTemplate* pxInterpolated);
    Tolva_FSFX_HandlerItem(Tolva_FSFX_HandlerItem const&) = delete;
    Tolva_FSFX_HandlerItem& operator=(Tolva_FSFX_HandlerItem const&) = delete;
    // Detaches the interpolated template.
    ~Tolva_FSFX_HandlerItem();

    void Reset();
    void SetViewport(float fX, float fY, float fWidth, float fHeight);
    void Update(float fFrameTime);
    // Elapsed 0, the current value as start, then the given shape.
    void Restart(float fPeak, float fEnd, float fAttackEnd, float fSustainEnd, float fDecayEnd);
    // The interpolated template's template, else the stored one of the identifier.
    Tolva_FSFX_Template const* GetTemplate() const;
    void UpdatePriority();
    // Whether the item still draws or moves (value not 0, or inside its envelope).
    bool IsLive() const { return m_fValue != 0.0f || m_fElapsed < m_fDecayEnd; }
    // False when cut short; an unknown version reads nothing more.
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const;

    unsigned int m_uID;
    Tolva_FSFX_InterpolatedTemplate* m_pxInterpolated;
    float m_fElapsed = 0.0f;
    float m_fValue = 0.0f;
    float m_fStart = 0.0f;
    float m_fPeak = 0.0f;
    float m_fEnd = 0.0f;
    float m_fAttackEnd = 0.0f;
    float m_fSustainEnd = 0.0f;
    float m_fDecayEnd = 0.0f;
    float m_afViewport[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    unsigned int m_uPriority = 0;
};

class Tolva_FSFX_Handler
{
public:
    static constexpr unsigned int kuMaxItems = 8;
    static constexpr unsigned int kuRecordVersion = 1;
    static constexpr unsigned int kuItemRecordVersion = 2;

    explicit Tolva_FSFX_Handler(unsigned int uID) : m_uID(uID) {}
    Tolva_FSFX_Handler(Tolva_FSFX_Handler const&) = delete;
    Tolva_FSFX_Handler& operator=(Tolva_FSFX_Handler const&) = delete;
    ~Tolva_FSFX_Handler() { ResetAllTemplates(); }

    unsigned int GetID() const { return m_uID; }
    unsigned int GetNumItems() const { return m_uNumItems; }
    Tolva_FSFX_HandlerItem const* GetItem(unsigned int u) const { return u < m_uNumItems ? m_apxItems[u] : nullptr; }

    void ResetAllTemplates();
    // Nothing unless the template is stored; a new item only for a value
    // above 0 and while fewer than 8 items are held.
    void SetValue(unsigned int uID, float fValue, float fTime);
    void SetAttackSustainDecayValues(unsigned int uID, float fPeak, float fEnd, float fAttack, float fSustain, float fDecay);
    void ResetValue(unsigned int uID);
    bool GetValue(unsigned int uID, float& rfValue) const;
    Tolva_FSFX_HandlerItem* GetHandlerItemByHash(unsigned int uID) const;
    bool IsEnviromentalEffectActive(unsigned int uID) const;
    void SetViewport(unsigned int uID, float fX, float fY, float fWidth, float fHeight);
    bool AddInterpolatedTemplate(Tolva_FSFX_InterpolatedTemplate* pxInterpolated);
    void RemoveInterpolatedTemplate(Tolva_FSFX_InterpolatedTemplate* pxInterpolated);
    void ResetEnvironmentalTemplates(Tolva_FSFX_HandlerItem const* pxKeep);
    void ResetNonEnvironmentalTemplates(Tolva_FSFX_HandlerItem const* pxKeep);

    void Update();
    void SortActiveFSFX();
    static int SortActiveFSFXCallback(Tolva_FSFX_HandlerItem const* pxA, Tolva_FSFX_HandlerItem const* pxB);
    void Render(int* piCounts, int const* piFirst, int const* piLimits) const;
    // Each drawn item: pfnCallback(pUser, identifier, value, template); a
    // filter of 0 matches every identifier.
    using EnumerateCallback = void (*)(void* pUser, unsigned int uID, float fIntensity, Tolva_FSFX_Template const* pxTemplate);
    void EnumerateRenderedTemplates(EnumerateCallback pfnCallback, void* pUser, unsigned int uFilter) const;

    // False for another version or a record cut short (a console line says which).
    bool ReadFromChunkStream(Tolva_RecordReader& rxIn);
    void WriteToChunkStream(Tolva_Chunk_Stream& rxOut) const;

private:
    // The item of the identifier, or a new one when there is room; null otherwise.
    Tolva_FSFX_HandlerItem* FindOrAddItem(unsigned int uID, Tolva_FSFX_Template const& rxTemplate);
    void RemoveItemAt(unsigned int u);
    void ResetEnvironmentalMatching(Tolva_FSFX_HandlerItem const* pxKeep, bool bEnvironmental);

    unsigned int m_uID;
    unsigned int m_uNumItems = 0;
    Tolva_FSFX_HandlerItem* m_apxItems[kuMaxItems] = {};
};
