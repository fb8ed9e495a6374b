#include "windows/RespondentListModel.h"

#include "model/RespData.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zeb {

namespace {

constexpr std::string_view BusyMark = ">> ";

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

} // namespace

// ---- TListLines

void TListLines::Reserve(std::size_t lines)
{
    m_lines.reserve(lines);
    m_texts.reserve(lines * 40);
}

void TListLines::Add(const TRespData& respondent, std::string_view key)
{
    const std::size_t offset = m_texts.size();
    respondent.AppendListText(m_texts);
    const std::size_t length = m_texts.size() - offset;
    // Most comparisons while sorting are settled by the first eight folded bytes, compared as one
    // number (big-endian, so that the first byte weighs most).
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < length ? Fold[static_cast<unsigned char>(m_texts[offset + i])] : 0u);
    m_lines.push_back({prefix, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(length), TDBKey(key),
                       false});
}

void TListLines::Sort()
{
    // The texts folded once, so that comparisons past the first eight bytes are plain byte
    // comparisons.
    const std::string folded = TRespondentListModel::FoldCase(m_texts);
    const char* texts = folded.data();
    std::stable_sort(m_lines.begin(), m_lines.end(), [texts](const Line& a, const Line& b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        const std::uint32_t common = std::min(a.length, b.length);
        const int order = common > 8 ? std::memcmp(texts + a.offset + 8, texts + b.offset + 8, common - 8) : 0;
        return order != 0 ? order < 0 : a.length < b.length;
    });
}

// ---- TRespondentListModel

int TRespondentListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : Count();
}

QVariant TRespondentListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= Count() || role != Qt::DisplayRole)
        return {};
    return QString::fromStdString(Cp1252ToUtf8(Text(index.row())));
}

std::string_view TRespondentListModel::ListText(int row) const
{
    const TListLines::Line& line = m_lines.m_lines[static_cast<std::size_t>(row)];
    return std::string_view(m_lines.m_texts).substr(line.offset, line.length);
}

std::string TRespondentListModel::Text(int row) const
{
    std::string text(Busy(row) ? BusyMark : std::string_view());
    text += ListText(row);
    return text;
}

void TRespondentListModel::SetBusy(int row, bool busy)
{
    m_lines.m_lines[static_cast<std::size_t>(row)].busy = busy;
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed, {Qt::DisplayRole});
}

void TRespondentListModel::Reset(TListLines lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}

std::string TRespondentListModel::FoldCase(std::string_view text)
{
    std::string folded(text);
    for (char& c : folded)
        c = static_cast<char>(Fold[static_cast<unsigned char>(c)]);
    return folded;
}

} // namespace zeb
