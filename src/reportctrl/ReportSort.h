#pragma once
// The report list's row order: the sort keys and what a header click does to them, the
// comparison of two rows by a column (by the owner's comparison of the rows' values where the
// owner installed one for that column, else by the cell texts in UTF-8 byte order), the chain of
// secondary keys, and the Hoare partition sort of an array of row indexes.
//
// CReportCtrl::SortRows builds on these; they read rows and never change them.
//
// Threads: GUI thread only. g_listBusy is atomic only so that a stray read elsewhere is not a data
// race; it is set and cleared on the GUI thread.

#include <QList>
#include <QString>

#include <any>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

struct RowRecord;

// True while CReportCtrl::SortRows rewrites the rows; the owner skips its handling of row
// changes meanwhile.
extern std::atomic<bool> g_listBusy;

// One sort key, stored byte for byte in the settings (8 bytes).
struct ColumnSortInfo {
    std::int32_t column = 0;
    std::int32_t ascending = 1; // 1 ascending, 0 descending
};
static_assert(sizeof(ColumnSortInfo) == 8);
// The most sort keys the control keeps.
inline constexpr int kMaxSortKeys = 6;

// `keys` without repeated columns (the first of each stays) and cut to kMaxSortKeys.
QList<ColumnSortInfo> NormalisedSortKeys(const QList<ColumnSortInfo>& keys);

// The keys after a click on `column`'s header: the column becomes the first key, reversed when it
// already was first, with its remembered direction when it was a later key, ascending when new;
// beyond kMaxSortKeys keys the last one drops.
QList<ColumnSortInfo> ClickedSortKeys(QList<ColumnSortInfo> keys, int column);

// -1, 0 or 1 as the value of row a comes before, equals or comes after that of row b. Called only
// when both rows carry a value.
using RowValueCompare = std::function<int(const std::any& a, const std::any& b)>;

// The owner's value comparisons, by column index; a column without one (or beyond the list)
// sorts by its cell texts.
using ColumnCompares = std::vector<RowValueCompare>;

// A RowValueCompare over values of type T: compare(const T&, const T&) -> -1, 0 or 1. A value of
// another type counts as no value: it comes before a T, and two of them are equal.
template <typename T, typename Compare>
RowValueCompare CompareRowValuesAs(Compare compare)
{
    return [compare](const std::any& a, const std::any& b) -> int {
        const T* x = std::any_cast<T>(&a);
        const T* y = std::any_cast<T>(&b);
        if (x && y)
            return compare(*x, *y);
        return x ? 1 : (y ? -1 : 0);
    };
}

// -1, 0 or 1 for numbers, as the comparisons above return them.
template <typename Number>
int CompareNumbers(Number a, Number b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// -1, 0 or 1 as `a` comes before, equals or comes after `b` in the byte order of their UTF-8
// forms (unsigned bytes, that is code-point order): case-sensitive, capitals before small
// letters, a shorter prefix first. Works on the UTF-16 text directly, without converting.
int CompareTexts(const QString& a, const QString& b);

// -1, 0 or 1 for rows `a` and `b` in ascending order of `column` alone. A column with a value
// comparison in `compares` compares the rows' values; a row without a value comes before one with
// a value there, and two rows without values compare by text. Every other column compares texts.
int CompareRowsByColumn(const RowRecord& a, const RowRecord& b, int column, const ColumnCompares& compares);

// The comparison of the sort: by `column`; on a tie, while depth < keys.size() - 1, by the column
// of keys[depth + 1] at depth + 1. The keys' own directions are not applied here: the sort turns
// the whole comparison round by the primary key's direction only.
int CompareRows(const RowRecord& a, const RowRecord& b, int column, int depth, const QList<ColumnSortInfo>& keys,
                const ColumnCompares& compares);

// Hoare partition sort of order[lo..hi], a permutation of indexes into `rows`, by CompareRows
// from `column` at depth 0 (reversed when !ascending). The pivot is order[(lo + hi) / 2]. It
// recurses into the smaller part and loops on the larger one, which gives the same order as
// recursing on the left part and looping on the right, with a stack depth of O(log n). Not
// stable: rows equal on every key may change places.
void QuickSortRows(std::vector<int>& order, int lo, int hi, int column, bool ascending,
                   const std::vector<const RowRecord*>& rows, const QList<ColumnSortInfo>& keys,
                   const ColumnCompares& compares);
