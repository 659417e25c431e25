/*
 * Orders report rows. It keeps the list of sort keys and compares two rows by one column, either
 * by cell text in code-point order or by numbers from the owner's functions. RowOrder works out
 * each numeric key column's numbers once per sort. Its Compare falls through the keys on ties, and
 * its Sort is an in-place quicksort of row indexes. The key helpers normalise stored keys and
 * apply header clicks.
 */
#include "ReportSort.h"

#include "ReportModel.h"

#include <algorithm>
#include <utility>

namespace {

// A UTF-16 code unit's rank in code-point order: surrogates (which stand for code points above
// U+FFFF) rank above U+E000..U+FFFF; everything below U+D800 keeps its value.
unsigned CodePointRank(char16_t unit)
{
    // Example: 0xD800 ranks as 0xF800 and 0xE000 as 0xD800, so surrogates rank above
    // 0xE000..0xFFFF. Comparing the first differing unit by rank then matches code-point order.
    if (unit < 0xD800)
        return unit;
    return unit < 0xE000 ? unsigned(unit) + 0x2000 : unsigned(unit) - 0x800;
}

const QString& TextOf(const RowRecord& row, int column)
{
    // A static empty string keeps the returned reference valid for columns past the row's cells.
    static const QString empty;
    return column >= 0 && std::size_t(column) < row.cells.size() ? row.cells[std::size_t(column)].text : empty;
}

} // namespace

QList<ColumnSortInfo> NormalisedSortKeys(const QList<ColumnSortInfo>& keys)
{
    QList<ColumnSortInfo> result;
    for (const ColumnSortInfo& key : keys) {
        // Duplicates don't count towards the limit. Example: columns {2, 2, 5} give {2, 5}.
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
    // Any non-zero stored direction counts as ascending. Example: clicking column 1 in [(3, asc),
    // (1, desc)] gives [(1, desc), (3, asc)], while clicking 3 there gives [(3, desc), (1, desc)].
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
    // The common prefix is compared first, then the length. Example: "ab" against "abc" gives -1.
    const qsizetype common = std::min(a.size(), b.size());
    const char16_t* pa = reinterpret_cast<const char16_t*>(a.utf16());
    const char16_t* pb = reinterpret_cast<const char16_t*>(b.utf16());
    for (qsizetype i = 0; i < common; ++i) {
        if (pa[i] != pb[i])
            return CodePointRank(pa[i]) < CodePointRank(pb[i]) ? -1 : 1;
    }
    return CompareNumbers(a.size(), b.size());
}

namespace {

bool IsNumeric(int column, const ColumnSortNumbers& numbers)
{
    // A column counts as numeric only when it is in range and its function is non-empty.
    return column >= 0 && std::size_t(column) < numbers.size() && numbers[std::size_t(column)];
}

std::optional<double> NumberOf(const RowRecord& row, int column, const ColumnSortNumbers& numbers)
{
    // Rows without a value get no number, and the owner's function is never called for them.
    if (!row.data.has_value())
        return std::nullopt;
    return numbers[std::size_t(column)](row.data);
}

// Two rows of a numeric column by their numbers; a row without one first, two without by text.
int CompareByNumbers(const std::optional<double>& a, const std::optional<double>& b, const RowRecord& rowA,
                     const RowRecord& rowB, int column)
{
    if (a && b)
        return CompareNumbers(*a, *b);
    if (a || b)
        return a ? 1 : -1;
    return CompareTexts(TextOf(rowA, column), TextOf(rowB, column));
}

} // namespace

int CompareRowsByColumn(const RowRecord& a, const RowRecord& b, int column, const ColumnSortNumbers& numbers)
{
    if (!IsNumeric(column, numbers))
        return CompareTexts(TextOf(a, column), TextOf(b, column));
    return CompareByNumbers(NumberOf(a, column, numbers), NumberOf(b, column, numbers), a, b, column);
}

RowOrder::RowOrder(const std::vector<const RowRecord*>& rows, const QList<ColumnSortInfo>& keys,
                   const ColumnSortNumbers& numbers)
    : m_rows(rows), m_keys(keys)
{
    for (const ColumnSortInfo& key : keys) {
        const int column = key.column;
        if (!IsNumeric(column, numbers))
            continue;
        if (std::size_t(column) >= m_numbers.size())
            m_numbers.resize(std::size_t(column) + 1);
        std::vector<std::optional<double>>& values = m_numbers[std::size_t(column)];
        // A column repeated among the keys keeps the numbers already worked out for it.
        if (!values.empty())
            continue;
        values.reserve(rows.size());
        for (const RowRecord* row : rows)
            values.push_back(NumberOf(*row, column, numbers));
    }
}

int RowOrder::CompareByColumn(int x, int y, int column) const
{
    const RowRecord& a = *m_rows[std::size_t(x)];
    const RowRecord& b = *m_rows[std::size_t(y)];
    // Columns that are not numeric key columns compare by text, even when the owner has a number
    // function for them.
    if (column < 0 || std::size_t(column) >= m_numbers.size() || m_numbers[std::size_t(column)].empty())
        return CompareTexts(TextOf(a, column), TextOf(b, column));
    const std::vector<std::optional<double>>& values = m_numbers[std::size_t(column)];
    return CompareByNumbers(values[std::size_t(x)], values[std::size_t(y)], a, b, column);
}

int RowOrder::Compare(int x, int y, int column, int depth) const
{
    // Iterative form of "on a tie, compare by the next key".
    for (;;) {
        const int result = CompareByColumn(x, y, column);
        // With keys [2, 5], a tie on column 2 moves to column 5 at depth 1; a second tie returns
        // 0. With no keys, size() - 1 is -1, so the first result is returned.
        if (result != 0 || depth >= m_keys.size() - 1)
            return result;
        ++depth;
        column = m_keys.at(depth).column;
    }
}

void RowOrder::Sort(std::vector<int>& order, int lo, int hi, int column, bool ascending) const
{
    // Ascending order compares (x, pivot); descending the same with the result turned round.
    const int sign = ascending ? 1 : -1;
    const auto compare = [&](int x, int y) { return sign * Compare(x, y, column, 0); };
    while (lo < hi) {
        // The pivot's row index is copied rather than its position, so swaps during the scan
        // cannot change the value compared against.
        const int pivot = order[std::size_t(lo + (hi - lo) / 2)];
        int i = lo;
        int j = hi;
        while (i <= j) {
            // Each scan stops at an element not beyond the pivot, such as the pivot itself or one
            // swapped earlier, which keeps i and j inside lo..hi.
            while (compare(order[std::size_t(i)], pivot) < 0)
                ++i;
            while (compare(order[std::size_t(j)], pivot) > 0)
                --j;
            if (i <= j) {
                // When i meets j, the element already equals the pivot, so no swap is needed; both
                // still move past it.
                if (i != j)
                    std::swap(order[std::size_t(i)], order[std::size_t(j)]);
                ++i;
                --j;
            }
        }
        // The parts lo..j and i..hi are sorted independently of each other, so the order of
        // doing them does not change the result: recurse into the smaller one.
        if (j - lo < hi - i) {
            // A part with one element or none is already sorted and is skipped.
            if (lo < j)
                Sort(order, lo, j, column, ascending);
            lo = i;
        } else {
            if (i < hi)
                Sort(order, i, hi, column, ascending);
            hi = j;
        }
    }
}
