#pragma once
// The report list's row order: the sort keys and what a header click does to them, the
// comparison of two rows by a column (by numbers where the owner made the column sort
// numerically, else by the cell texts in UTF-8 byte order), the chain of secondary keys, and the
// Hoare partition sort of an array of row indexes.
//
// CReportCtrl::SortRows builds on these; they read rows and never change them.
//
// Threads: GUI thread only.

#include <QList>
#include <QString>

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct RowRecord;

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

// The number a numeric column sorts a row by, from the row's value (the owner's); none when the
// value has no number (a value of another kind), which counts as no value. Called only for rows
// that carry a value.
using RowSortNumber = std::function<std::optional<double>(const std::any& value)>;

// The numeric columns, by column index; a column without a function (or beyond the list) sorts
// by its cell texts.
using ColumnSortNumbers = std::vector<RowSortNumber>;

// A RowSortNumber over values of type T: numberOf(const T&) gives the number (anything that
// converts to double). A value of another type has none.
template <typename T, typename NumberOf>
RowSortNumber SortNumberOf(NumberOf numberOf)
{
    return [numberOf](const std::any& value) -> std::optional<double> {
        const T* typed = std::any_cast<T>(&value);
        if (!typed)
            return std::nullopt;
        return double(numberOf(*typed));
    };
}

// -1, 0 or 1 for numbers, as the comparisons here return them.
template <typename Number>
int CompareNumbers(Number a, Number b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// -1, 0 or 1 as `a` comes before, equals or comes after `b` in the byte order of their UTF-8
// forms (unsigned bytes, that is code-point order): case-sensitive, capitals before small
// letters, a shorter prefix first. Works on the UTF-16 text directly, without converting.
int CompareTexts(const QString& a, const QString& b);

// -1, 0 or 1 for rows `a` and `b` in ascending order of `column` alone. A numeric column compares
// the rows' numbers; a row without one comes before a row with one, and two rows without compare
// by text. Every other column compares texts.
int CompareRowsByColumn(const RowRecord& a, const RowRecord& b, int column, const ColumnSortNumbers& numbers);

// The order of a set of rows by sort keys, for one sort: the numbers of the numeric key columns
// are worked out once per row up front, so that comparing two rows costs no call to the owner.
class RowOrder {
public:
    // `rows` must outlive this object and stay unchanged while it is used.
    RowOrder(const std::vector<const RowRecord*>& rows, const QList<ColumnSortInfo>& keys,
             const ColumnSortNumbers& numbers);

    // -1, 0 or 1 for rows[x] and rows[y]: by `column`; on a tie, while depth < keys.size() - 1, by
    // the column of keys[depth + 1] at depth + 1. The keys' own directions are not applied here:
    // the sort turns the whole comparison round by the primary key's direction only.
    int Compare(int x, int y, int column, int depth) const;

    // Hoare partition sort of order[lo..hi], a permutation of indexes into the rows, by Compare
    // from `column` at depth 0 (reversed when !ascending). The pivot is order[(lo + hi) / 2]. It
    // recurses into the smaller part and loops on the larger one, which gives the same order as
    // recursing on the left part and looping on the right, with a stack depth of O(log n). Not
    // stable: rows equal on every key may change places.
    void Sort(std::vector<int>& order, int lo, int hi, int column, bool ascending) const;

private:
    int CompareByColumn(int x, int y, int column) const;

    const std::vector<const RowRecord*>& m_rows;
    const QList<ColumnSortInfo>& m_keys;
    // Per column index: the rows' numbers, for the numeric key columns; empty for the others.
    std::vector<std::vector<std::optional<double>>> m_numbers;
};
