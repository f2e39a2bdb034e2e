#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

// Keyed list of data objects: ordered (key text, object) pairs, the key being
// an ID or number as text or a composite text. Keys need not be unique;
// indexOf/find give the first entry with the key. The list shares its objects
// (std::shared_ptr); the caller owns the list itself.
template <typename T>
class TDTOList
{
public:
    using Entry = std::pair<QString, std::shared_ptr<T>>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    void add(const QString &key, std::shared_ptr<T> object)
    {
        if (!m_index.contains(key))
            m_index.insert(key, static_cast<int>(m_entries.size()));
        m_entries.emplace_back(key, std::move(object));
    }

    int count() const { return static_cast<int>(m_entries.size()); }
    bool isEmpty() const { return m_entries.empty(); }

    const QString &key(int i) const { return m_entries.at(static_cast<size_t>(i)).first; }
    std::shared_ptr<T> object(int i) const { return m_entries.at(static_cast<size_t>(i)).second; }
    void setObject(int i, std::shared_ptr<T> object) { m_entries.at(static_cast<size_t>(i)).second = std::move(object); }

    // Index of the first entry with this key (exact, case-sensitive), -1 if none.
    int indexOf(const QString &key) const { return m_index.value(key, -1); }

    // Object of the first entry with this key, nullptr if none.
    std::shared_ptr<T> find(const QString &key) const
    {
        const int i = indexOf(key);
        return i < 0 ? nullptr : object(i);
    }

    void remove(int i)
    {
        m_entries.erase(m_entries.begin() + i);
        rebuildIndex();
    }

    void clear()
    {
        m_entries.clear();
        m_index.clear();
    }

    const_iterator begin() const { return m_entries.begin(); }
    const_iterator end() const { return m_entries.end(); }

private:
    void rebuildIndex()
    {
        m_index.clear();
        for (int i = 0; i < count(); ++i) {
            if (!m_index.contains(m_entries[static_cast<size_t>(i)].first))
                m_index.insert(m_entries[static_cast<size_t>(i)].first, i);
        }
    }

    std::vector<Entry> m_entries;
    QHash<QString, int> m_index;
};
