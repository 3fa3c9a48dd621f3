#pragma once

#include <QRandomGenerator>
#include <QStringView>

#include <cstdint>
#include <vector>

// Numbered texts, found by their hash: an open-addressed table of hashes and numbers only, the texts
// staying where the caller keeps them. A new text is compared with an earlier one only when their hashes
// agree, so a question seldom reads memory beyond the table's.
class TextHashSet {
public:
    // The number of an earlier equal text, textOf(number) giving the texts filed; otherwise -1, the text
    // filed as number (below 2^32 - 1).
    template <typename TextOf>
    int64_t FindOrAdd(QStringView text, uint32_t number, TextOf textOf);

private:
    struct Slot {
        uint32_t hash = 0;
        uint32_t numberAfter = 0;  // the number + 1; 0: free
    };
    // FNV-1a over the UTF-16 units, its high bits taken: the labels and entries are short, and a call
    // into the library for each costs more than the loop. It starts from a seed of the process, so no
    // drawing can be made whose labels all fall on one slot.
    static uint32_t HashOf(QStringView text)
    {
        static const uint64_t seed = 0xCBF29CE484222325u ^ QRandomGenerator::system()->generate64();
        uint64_t hash = seed;
        for (const QChar c : text)
            hash = (hash ^ c.unicode()) * 0x100000001B3u;
        return uint32_t((hash * 0x9E3779B97F4A7C15u) >> 32);
    }
    size_t SlotOf(uint32_t hash) const { return hash >> m_shift; }
    void Grow();

    std::vector<Slot> m_slots;
    size_t m_count = 0;
    int m_shift = 32;
};

template <typename TextOf>
int64_t TextHashSet::FindOrAdd(QStringView text, uint32_t number, TextOf textOf)
{
    const uint32_t hash = HashOf(text);
    if (4 * (m_count + 1) > 3 * m_slots.size())
        Grow();
    const size_t mask = m_slots.size() - 1;
    size_t slot = SlotOf(hash);
    for (; m_slots[slot].numberAfter != 0; slot = (slot + 1) & mask) {
        if (m_slots[slot].hash == hash && textOf(m_slots[slot].numberAfter - 1) == text)
            return m_slots[slot].numberAfter - 1;
    }
    m_slots[slot] = Slot{hash, number + 1};
    ++m_count;
    return -1;
}

inline void TextHashSet::Grow()
{
    std::vector<Slot> old(m_slots.empty() ? size_t(16) : 2 * m_slots.size());
    std::swap(old, m_slots);
    m_shift = old.empty() ? 28 : m_shift - 1;
    const size_t mask = m_slots.size() - 1;
    for (const Slot& s : old) {
        if (s.numberAfter == 0)
            continue;
        size_t slot = SlotOf(s.hash);
        while (m_slots[slot].numberAfter != 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = s;
    }
}
