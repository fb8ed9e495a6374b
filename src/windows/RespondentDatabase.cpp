// The respondent list of TRespondentDatabase: filling it from the store, the selection and its
// memory, the busy mark, the status line, finding, and the walk over the selected lines.

#include "windows/RespondentDatabase.h"

#include "model/StoredResp.h"
#include "platform/Cp1252.h"
#include "platform/Interaction.h"

#include <algorithm>

namespace zeb {

namespace {

// The selected rows as sorted, disjoint [top, bottom] intervals.
std::vector<std::pair<int, int>> SelectedIntervals(const QItemSelectionModel& selection)
{
    std::vector<std::pair<int, int>> intervals;
    for (const QItemSelectionRange& range : selection.selection())
        intervals.emplace_back(range.top(), range.bottom());
    std::sort(intervals.begin(), intervals.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& interval : intervals) {
        if (!merged.empty() && interval.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, interval.second);
        else
            merged.push_back(interval);
    }
    return merged;
}

} // namespace

TRespondentDatabase::TRespondentDatabase(TDBPrompts& prompts, QObject* parent)
    : QObject(parent), m_prompts(prompts), m_selection(&m_model)
{
}

TRespondentDatabase::~TRespondentDatabase()
{
    try {
        m_store.Close();
    } catch (const std::exception&) {
        // Nothing to tell at the end: the engine gives the files back when it stops.
    }
}

// ---- Selection

int TRespondentDatabase::SelectedCount() const
{
    int count = 0;
    for (const auto& [top, bottom] : SelectedIntervals(m_selection))
        count += bottom - top + 1;
    return count;
}

int TRespondentDatabase::CurrentIndex() const
{
    const QModelIndex current = m_selection.currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TRespondentDatabase::SetCurrentIndex(int row)
{
    if (row < 0 || row >= LineCount())
        m_selection.setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    else
        m_selection.setCurrentIndex(m_model.index(row), QItemSelectionModel::NoUpdate);
}

bool TRespondentDatabase::IsSelected(int row) const
{
    return row >= 0 && row < LineCount() && m_selection.isSelected(m_model.index(row));
}

std::vector<char> TRespondentDatabase::SelectedRows() const
{
    std::vector<char> rows(static_cast<std::size_t>(LineCount()), 0);
    for (const auto& [top, bottom] : SelectedIntervals(m_selection))
        for (int row = std::max(top, 0); row <= bottom && row < LineCount(); ++row)
            rows[static_cast<std::size_t>(row)] = 1;
    return rows;
}

std::vector<std::string> TRespondentDatabase::SelectedKeys() const
{
    std::vector<std::string> keys;
    const std::vector<char> rows = SelectedRows();
    for (int row = 0; row < LineCount(); ++row)
        if (rows[static_cast<std::size_t>(row)])
            keys.push_back(KeyOf(row));
    return keys;
}

int TRespondentDatabase::RowOfKey(const std::string& key) const
{
    for (int row = 0; row < LineCount(); ++row)
        if (m_model.Key(row).View() == key)
            return row;
    return -1;
}

void TRespondentDatabase::SelectKeys(const std::vector<std::string>& keys)
{
    TDBKeySet wanted;
    for (const std::string& key : keys)
        wanted.Insert(key);
    SelectKeys(wanted);
}

void TRespondentDatabase::SelectKeys(const TDBKeySet& wanted)
{
    if (wanted.Empty()) {
        m_selection.clearSelection();
        return;
    }
    // One selection of contiguous runs, set at once: selecting line by line would make each
    // step cost as much as the selection is long.
    QItemSelection selection;
    int runStart = -1;
    for (int row = 0; row <= LineCount(); ++row) {
        const bool in = row < LineCount() && wanted.Contains(m_model.Key(row).View());
        if (in && runStart < 0)
            runStart = row;
        if (!in && runStart >= 0) {
            selection.append(QItemSelectionRange(m_model.index(runStart), m_model.index(row - 1)));
            runStart = -1;
        }
    }
    if (selection.isEmpty())
        m_selection.clearSelection();
    else
        m_selection.select(selection, QItemSelectionModel::ClearAndSelect);
}

void TRespondentDatabase::RememberSelection()
{
    m_remembered.Clear();
    const std::vector<char> rows = SelectedRows();
    for (int row = 0; row < LineCount(); ++row)
        if (rows[static_cast<std::size_t>(row)])
            m_remembered.Insert(m_model.Key(row).View());
    const int current = CurrentIndex();
    m_rememberedCurrent = current >= 0 ? KeyOf(current) : std::string();
}

void TRespondentDatabase::RestoreSelection()
{
    SelectKeys(m_remembered);
    int current = m_rememberedCurrent.empty() ? -1 : RowOfKey(m_rememberedCurrent);
    if (current < 0 && LineCount() > 0)
        current = 0;
    SetCurrentIndex(current);
}

void TRespondentDatabase::SelectAll()
{
    m_prompts.ShowBusy();
    if (LineCount() > 0)
        m_selection.select(QItemSelection(m_model.index(0), m_model.index(LineCount() - 1)),
                           QItemSelectionModel::Select);
}

void TRespondentDatabase::DeselectAll()
{
    m_prompts.ShowBusy();
    m_selection.clearSelection();
    // The list starts afresh, as when it is made anew: no line is current, so that a search
    // starts at the top.
    SetCurrentIndex(-1);
    UpdateStatus();
}

// ---- The list

void TRespondentDatabase::SetSorted(bool sorted)
{
    m_prompts.ShowBusy();
    RememberSelection();
    m_sorted = sorted;
    RestoreSelection();
    RefillList();
}

void TRespondentDatabase::RefillList()
{
    m_prompts.ShowBusy();
    RememberSelection();
    // The lines of the fill before the last are filled anew: their memory is used again.
    TListLines lines = std::move(m_spareLines);
    lines.Clear();
    lines.Reserve(static_cast<std::size_t>(LineCount()) + 16);
    std::exception_ptr error;
    if (m_store.IsOpen()) {
        try {
            // Under the table lock: no other workstation changes the table during the walk, and
            // giving the lock back ends the notice of a change made elsewhere.
            TStoreTableLock lock(m_store);
            int32_t recordNumber = 0;
            std::string key;
            std::string id = m_store.First(recordNumber, key);
            TRespData respondent;
            while (m_store.LastOk()) {
                // The read that a record lock of another workstation does not stop: a
                // respondent being edited elsewhere is still listed. Only the fields of the
                // line are read.
                m_store.ReadListFieldsPastLock(respondent, recordNumber);
                lines.Add(respondent, id);
                key = id;
                id = m_store.Next(recordNumber, key);
            }
        } catch (...) {
            // The lines read so far are shown; the error after them.
            error = std::current_exception();
        }
    }
    // Sorted by the lines shown until now: most of them are usually as they were.
    if (m_sorted)
        lines.Sort(m_model.Lines());
    m_spareLines = m_model.Reset(std::move(lines));
    RestoreSelection();
    UpdateStatus();
    if (error)
        std::rethrow_exception(error);
}

std::string TRespondentDatabase::StatusText() const
{
    return "Record " + std::to_string(CurrentIndex() + 1) + " of " + std::to_string(LineCount()) + ", " +
           std::to_string(SelectedCount()) + " selected";
}

bool TRespondentDatabase::UpdateStatus()
{
    const int count = LineCount();
    const int selected = SelectedCount();
    const int current = CurrentIndex();
    if (count == m_cachedCount && selected == m_cachedSelected && current == m_cachedCurrent)
        return false;
    m_cachedCount = count;
    m_cachedSelected = selected;
    m_cachedCurrent = current;
    emit StatusChanged(QString::fromStdString(StatusText()));
    return true;
}

void TRespondentDatabase::MarkBusy(int row)
{
    SetCurrentIndex(row);
    m_model.SetBusy(row, true);
    // A line already selected is left alone: selecting it again would split the selection's
    // ranges, and a walk over many lines would slow down with every step.
    if (!IsSelected(row))
        m_selection.select(m_model.index(row), QItemSelectionModel::Select);
    m_prompts.LineMarked(row);
    UpdateStatus();
}

void TRespondentDatabase::UnmarkBusy(int row)
{
    if (row < 0 || row >= LineCount())
        return;
    if (m_model.Busy(row))
        m_model.SetBusy(row, false);
    UpdateStatus();
}

bool TRespondentDatabase::FindRespondent(const std::string& text, bool down)
{
    m_prompts.ShowBusy();
    const int current = CurrentIndex();
    if (current >= 0 && IsSelected(current))
        m_selection.select(m_model.index(current), QItemSelectionModel::Deselect);
    const std::string wanted = FoldCase(Utf8ToCp1252(text));
    const int step = down ? 1 : -1;
    for (int row = current + step; row >= 0 && row < LineCount(); row += step) {
        if (FoldCase(m_model.Text(row)).find(wanted) == std::string::npos)
            continue;
        m_selection.select(m_model.index(row), QItemSelectionModel::Select);
        SetCurrentIndex(row);
        UpdateStatus();
        return true;
    }
    UpdateStatus();
    ShowMessage(MessageType::Error, text + " not found.", ButtonOk);
    return false;
}

// ---- Walks

void TRespondentDatabase::Walk(const WalkWork& work, bool lock)
{
    const std::vector<char> selected = SelectedRows();
    ++m_walking;
    for (int row = 0; row < static_cast<int>(selected.size()) && row < LineCount(); ++row) {
        if (!selected[static_cast<std::size_t>(row)])
            continue;
        MarkBusy(row);
        const std::string key = KeyOf(row);
        WalkStep step = WalkStep::Next;
        std::exception_ptr error;
        int32_t recordNumber = 0;
        bool locked = false;
        try {
            recordNumber = m_store.Find(key);
            TRespData respondent;
            if (lock) {
                m_store.LockRec(recordNumber);
                locked = true;
                m_store.Read(respondent, recordNumber);
            } else {
                TStoredResp stored{};
                m_store.TWinStore::ReadPastLock(stored, recordNumber);
                FromStored(stored, respondent);
            }
            WalkItem item{respondent, recordNumber, key};
            step = work(item);
        } catch (...) {
            error = std::current_exception();
        }
        if (locked) {
            try {
                m_store.UnlockRec(recordNumber);
            } catch (...) {
                if (!error)
                    error = std::current_exception();
            }
        }
        if (error)
            Report(error);
        UnmarkBusy(row);
        if (step == WalkStep::Stop)
            break;
    }
    --m_walking;
}

void TRespondentDatabase::WalkSelected(const std::function<WalkStep(TRespData& respondent)>& work)
{
    Walk([&work](WalkItem& item) { return work(item.respondent); }, true);
}

bool TRespondentDatabase::ReloadIfChangedElsewhere()
{
    // Not while a walk runs: its lines must stay where they are until it ends.
    if (m_walking > 0 || !m_store.IsOpen() || !m_store.ChangedElsewhere())
        return false;
    RefillList();
    return true;
}

void TRespondentDatabase::Inform(const std::string& text)
{
    ShowMessage(MessageType::Information, text, ButtonOk);
}

} // namespace zeb
