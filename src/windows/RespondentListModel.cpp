#include "windows/RespondentListModel.h"

#include "platform/Cp1252.h"

#include <algorithm>
#include <array>

namespace zeb {

namespace {

// Windows-1252 bytes folded to one letter case: a-z and the accented small letters of the code
// page (0xE0..0xFE but the division sign, and the small s, z and oe with caron or ligature)
// compare as their capitals.
constexpr std::array<unsigned char, 256> MakeFold()
{
    std::array<unsigned char, 256> fold{};
    for (int c = 0; c < 256; ++c)
        fold[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c)
        fold[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c - 32);
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7)
            fold[static_cast<std::size_t>(c)] = static_cast<unsigned char>(c - 32);
    fold[0x9A] = 0x8A;
    fold[0x9C] = 0x8C;
    fold[0x9E] = 0x8E;
    fold[0xFF] = 0x9F;
    return fold;
}

constexpr std::array<unsigned char, 256> Fold = MakeFold();

bool CaseInsensitiveLess(const std::string& a, const std::string& b)
{
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = Fold[static_cast<unsigned char>(a[i])];
        const unsigned char y = Fold[static_cast<unsigned char>(b[i])];
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}

} // namespace

int TRespondentListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

QVariant TRespondentListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Count())
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromStdString(Cp1252ToUtf8(Line(index.row()).Text));
    return {};
}

void TRespondentListModel::Reset(std::vector<TListLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

void TRespondentListModel::SetText(int row, std::string text)
{
    m_lines[static_cast<std::size_t>(row)].Text = std::move(text);
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

std::string TRespondentListModel::FoldCase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(Fold[static_cast<unsigned char>(c)]);
    return text;
}

void TRespondentListModel::SortLines(std::vector<TListLine>& lines)
{
    std::stable_sort(lines.begin(), lines.end(),
                     [](const TListLine& a, const TListLine& b) { return CaseInsensitiveLess(a.Text, b.Text); });
}

} // namespace zeb
