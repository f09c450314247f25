#pragma once
// The host score: how well this machine would host, a byte 0-10 that every
// player reports and every machine compares the same way (higher wins, then
// the lower connection identifier). A calculator combines up to 3 items,
// each a score in 0-1: ceil(scale * (wAvg * average + wMin * minimum) /
// (wAvg + wMin)); an item outside 0-1 still counts for the average's
// divisor but adds nothing. The items: upload bandwidth (QoS), NAT type and
// the game-completion history.
//
// Threads: main thread only.

class Tolva_Lobby;

// Bars for a latency or ping: -1 stays -1 (and any negative value as it
// is); up to 80 ms 4, up to 150 ms 3, up to 400 ms 2, above 1.
short Tolva_Lobby_QuantiseLatency(int iLatency);

class Tolva_Lobby_HostScoreCalculator_Item
{
public:
    virtual ~Tolva_Lobby_HostScoreCalculator_Item() = default;
    // In 0-1 when valid.
    virtual float CalculateScore() = 0;
    virtual bool HasScoreChanged() = 0;
    virtual void UpdateDebugOutput(unsigned int&, unsigned int&) {}
};

// Upload rate in buckets of kilobits (x 1024 bits): linear from 0 at 0 to 1 at
// the ninth bound (5000 kbit by default); 131072 bits per second while the
// link has measured nothing.
class Tolva_Lobby_HostScoreCalculator_Item_QoS : public Tolva_Lobby_HostScoreCalculator_Item
{
public:
    static constexpr unsigned int kuDefaultRate = 131072;
    static constexpr unsigned int kuDefaultBuckets = 10;
    Tolva_Lobby_HostScoreCalculator_Item_QoS();
    Tolva_Lobby_HostScoreCalculator_Item_QoS(unsigned int uDefaultRate, unsigned int const* puBounds, unsigned int uCount);
    ~Tolva_Lobby_HostScoreCalculator_Item_QoS() override;
    Tolva_Lobby_HostScoreCalculator_Item_QoS(Tolva_Lobby_HostScoreCalculator_Item_QoS const&) = delete;
    Tolva_Lobby_HostScoreCalculator_Item_QoS& operator=(Tolva_Lobby_HostScoreCalculator_Item_QoS const&) = delete;

    void InitBuckets(unsigned int const* puBounds, unsigned int uCount);
    unsigned int GetBucketAsKBits(unsigned int uIndex) const;
    // The score of an upload rate in bits per second (0: the default rate).
    float ScoreForRate(unsigned int uRate) const;
    float CalculateScore() override;
    bool HasScoreChanged() override;

private:
    unsigned int m_uLastRate = 0;
    unsigned int m_uDefaultRate = kuDefaultRate;
    unsigned int m_uBucketCount = 0;
    unsigned int* m_puBuckets = nullptr;
};

// 1 for an open NAT, 0 for strict or unknown; moderate 0.8, or 0 when some
// player is strict and the host is open or unknown.
class Tolva_Lobby_HostScoreCalculator_Item_NAT : public Tolva_Lobby_HostScoreCalculator_Item
{
public:
    float CalculateScore() override;
    bool HasScoreChanged() override;

private:
    float m_fLastScore = 0.0f;
};

// The completion history: 0.8 without history, else the adjusted ratio
// mapped from 0.2-1.0 onto 0-1. Never reports a change by itself.
class Tolva_Lobby_HostScoreCalculator_Item_Completion : public Tolva_Lobby_HostScoreCalculator_Item
{
public:
    float CalculateScore() override;
    bool HasScoreChanged() override { return false; }
    static float ScoreForRatio(float fRatio);
};

class Tolva_Lobby_HostScoreCalculator
{
public:
    static constexpr unsigned int kuMaxItems = 3;
    explicit Tolva_Lobby_HostScoreCalculator(Tolva_Lobby_HostScoreCalculator_Item* const* ppxItems = nullptr,
                                             float fWeightAverage = 1.0f, float fWeightMinimum = 2.0f,
                                             float fScale = 10.0f);
    virtual ~Tolva_Lobby_HostScoreCalculator() = default;

    // Adds from a null-terminated array while fewer than 3 are held; false
    // for null or when the capacity ran out first. Then Update.
    bool AddItems(Tolva_Lobby_HostScoreCalculator_Item* const* ppxItems);
    // Recalculates when an item changed or items were added; whether the byte changed.
    bool Update();
    unsigned char CalculateScore() const;
    unsigned char GetScore() const { return m_ucScore; }
    unsigned int GetNumItems() const { return m_ucItemCount; }

private:
    Tolva_Lobby_HostScoreCalculator_Item* m_apxItems[kuMaxItems] = {};
    unsigned char m_ucScore = 0;
    unsigned char m_ucItemCount = 0;
    bool m_bDirty = false;
    float m_fWeightAverage;
    float m_fWeightMinimum;
    float m_fScale;
};
