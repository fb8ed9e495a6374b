#pragma once
// TDBKeySet: a set of list keys, for remembering and restoring the selection of a list of up to
// 99 999 lines. The store's identifiers (five digits) are kept in a table by their number, so
// that a key is added and looked up without hashing or allocating; any other key goes to a hash
// set.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace zeb {

class TDBKeySet {
public:
    void Clear()
    {
        m_numbers.clear();
        m_others.clear();
        m_count = 0;
    }
    bool Empty() const { return m_count == 0; }

    void Insert(std::string_view key)
    {
        if (const int number = Number(key); number >= 0) {
            if (m_numbers.empty())
                m_numbers.assign(100000, 0);
            m_numbers[static_cast<std::size_t>(number)] = 1;
        } else {
            m_others.insert(std::string(key));
        }
        ++m_count;
    }

    bool Contains(std::string_view key) const
    {
        if (const int number = Number(key); number >= 0)
            return !m_numbers.empty() && m_numbers[static_cast<std::size_t>(number)];
        return !m_others.empty() && m_others.count(std::string(key)) > 0;
    }

private:
    // The number of a five-digit key, or -1.
    static int Number(std::string_view key)
    {
        if (key.size() != 5)
            return -1;
        int number = 0;
        for (const char c : key) {
            if (c < '0' || c > '9')
                return -1;
            number = number * 10 + (c - '0');
        }
        return number;
    }

    std::vector<char> m_numbers;
    std::unordered_set<std::string> m_others;
    std::size_t m_count = 0;
};

} // namespace zeb
