#include "ReportSort.h"

#include "ReportModel.h"

#include <algorithm>
#include <utility>

std::atomic<bool> g_listBusy{false};

namespace {

// A UTF-16 code unit's rank in code-point order: surrogates (which stand for code points above
// U+FFFF) rank above U+E000..U+FFFF; everything below U+D800 keeps its value.
unsigned CodePointRank(char16_t unit)
{
    if (unit < 0xD800)
        return unit;
    return unit < 0xE000 ? unsigned(unit) + 0x2000 : unsigned(unit) - 0x800;
}

const QString& TextOf(const RowRecord& row, int column)
{
    static const QString empty;
    return column >= 0 && std::size_t(column) < row.cells.size() ? row.cells[std::size_t(column)].text : empty;
}

} // namespace

QList<ColumnSortInfo> NormalisedSortKeys(const QList<ColumnSortInfo>& keys)
{
    QList<ColumnSortInfo> result;
    for (const ColumnSortInfo& key : keys) {
        if (result.size() == kMaxSortKeys)
            break;
        const bool known = std::any_of(result.cbegin(), result.cend(),
                                       [&key](const ColumnSortInfo& k) { return k.column == key.column; });
        if (!known)
            result.append(key);
    }
    return result;
}

QList<ColumnSortInfo> ClickedSortKeys(QList<ColumnSortInfo> keys, int column)
{
    std::int32_t ascending = 1;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (keys.at(i).column != column)
            continue;
        ascending = keys.at(i).ascending != 0 ? 1 : 0;
        if (i == 0)
            ascending = 1 - ascending;
        keys.removeAt(i);
        break;
    }
    keys.prepend({column, ascending});
    while (keys.size() > kMaxSortKeys)
        keys.removeLast();
    return keys;
}

int CompareTexts(const QString& a, const QString& b)
{
    const qsizetype common = std::min(a.size(), b.size());
    const char16_t* pa = reinterpret_cast<const char16_t*>(a.utf16());
    const char16_t* pb = reinterpret_cast<const char16_t*>(b.utf16());
    for (qsizetype i = 0; i < common; ++i) {
        if (pa[i] != pb[i])
            return CodePointRank(pa[i]) < CodePointRank(pb[i]) ? -1 : 1;
    }
    return CompareNumbers(a.size(), b.size());
}

int CompareRowsByColumn(const RowRecord& a, const RowRecord& b, int column, const ColumnCompares& compares)
{
    const RowValueCompare* compare = column >= 0 && std::size_t(column) < compares.size() &&
                                             compares[std::size_t(column)]
                                         ? &compares[std::size_t(column)]
                                         : nullptr;
    if (compare && a.data.has_value() && b.data.has_value())
        return (*compare)(a.data, b.data);
    if (compare && (a.data.has_value() || b.data.has_value()))
        return a.data.has_value() ? 1 : -1;
    return CompareTexts(TextOf(a, column), TextOf(b, column));
}

int CompareRows(const RowRecord& a, const RowRecord& b, int column, int depth, const QList<ColumnSortInfo>& keys,
                const ColumnCompares& compares)
{
    // Iterative form of "on a tie, compare by the next key".
    for (;;) {
        const int result = CompareRowsByColumn(a, b, column, compares);
        if (result != 0 || depth >= keys.size() - 1)
            return result;
        ++depth;
        column = keys.at(depth).column;
    }
}

void QuickSortRows(std::vector<int>& order, int lo, int hi, int column, bool ascending,
                   const std::vector<const RowRecord*>& rows, const QList<ColumnSortInfo>& keys,
                   const ColumnCompares& compares)
{
    // Ascending order compares (x, pivot); descending the same with the result turned round.
    const int sign = ascending ? 1 : -1;
    const auto compare = [&](int x, int y) {
        return sign * CompareRows(*rows[std::size_t(x)], *rows[std::size_t(y)], column, 0, keys, compares);
    };
    while (lo < hi) {
        const int pivot = order[std::size_t(lo + (hi - lo) / 2)];
        int i = lo;
        int j = hi;
        while (i <= j) {
            while (compare(order[std::size_t(i)], pivot) < 0)
                ++i;
            while (compare(order[std::size_t(j)], pivot) > 0)
                --j;
            if (i <= j) {
                if (i != j)
                    std::swap(order[std::size_t(i)], order[std::size_t(j)]);
                ++i;
                --j;
            }
        }
        // The parts lo..j and i..hi are sorted independently of each other, so the order of
        // doing them does not change the result: recurse into the smaller one.
        if (j - lo < hi - i) {
            if (lo < j)
                QuickSortRows(order, lo, j, column, ascending, rows, keys, compares);
            lo = i;
        } else {
            if (i < hi)
                QuickSortRows(order, i, hi, column, ascending, rows, keys, compares);
            hi = j;
        }
    }
}
