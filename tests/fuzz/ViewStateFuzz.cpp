// The view state in the profile on arbitrary bytes: the list's "Column" and "SortEx" values,
// "ShowLeftTree", a window placement and its placement kind, written into the profile, read
// back, and applied as the main window does: to a list of 18 columns with rows to sort, and to
// a window restored onto the screen.
//
// The input: byte 0 the placement kind, byte 1 the tree flag (its top bit: stored as two bytes),
// byte 2 the length of the "Column" value, byte 3 that of "SortEx"; those values follow, and
// whatever is left is the placement record.

#include "FuzzTarget.h"
#include "app/ViewState.h"
#include "platform/ProfileStore.h"
#include "reportctrl/ReportCtrl.h"
#include "widgets/WindowPlacementStore.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <set>

namespace {

QApplication* g_app = nullptr;
CReportCtrl* g_list = nullptr;
QWidget* g_window = nullptr;

} // namespace

// fontconfig keeps a few blocks of its first font lookup without a pointer LeakSanitizer sees.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("XDG_CONFIG_HOME", FuzzScratch().toLocal8Bit());
    g_app = new QApplication(*argc, *argv);
    g_list = new CReportCtrl;
    for (int column = 0; column < kLayoutColumns; ++column)
        g_list->AddColumn(column, QStringLiteral("Column %1").arg(column), Qt::AlignLeft, 60 + column);
    for (int row = 0; row < 7; ++row) {
        g_list->InsertRow(row, QStringLiteral("row %1").arg((row * 5) % 7));
        for (int column = 1; column < kLayoutColumns; ++column)
            g_list->PutCellText(row, column, QString::number((row * column) % 4));
    }
    g_window = new QWidget;
    g_window->resize(400, 300);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    std::size_t at = 4;
    const auto take = [&](std::size_t n) {
        n = std::min(n, size - at);
        const QByteArray bytes(reinterpret_cast<const char*>(data + at), qsizetype(n));
        at += n;
        return bytes;
    };
    const QByteArray column = take(data[2]);
    const QByteArray sort = take(data[3]);
    const QByteArray placement = take(size);

    ProfileStore profile;
    profile.WriteBinary(QStringLiteral("FileList"), QStringLiteral("Column"), column);
    profile.WriteBinary(QStringLiteral("FileList"), QStringLiteral("SortEx"), sort);
    profile.WriteBinary(QStringLiteral("FileList"), QStringLiteral("ShowLeftTree"),
                        QByteArray((data[1] & 0x80) ? 2 : 1, char(data[1])));
    profile.WriteInt(QString::fromLatin1(kPlacementSection), QString(), std::int8_t(data[0]));
    profile.WriteBinary(QString::fromLatin1(kPlacementSection), QStringLiteral("Fuzz"), placement);

    const ViewState state = LoadViewState(profile);
    if (state.columns)
        g_list->ApplyColumnLayout(*state.columns);
    g_list->SetSortKeys(state.sortKeys);
    g_list->SortRows(0, g_list->RowCount() - 1, true);
    const QList<ColumnSortInfo>& keys = g_list->SortKeys();
    FUZZ_CHECK(!keys.isEmpty() && keys.size() <= kMaxSortKeys, "one to six sort keys");
    std::set<int> seen;
    for (const ColumnSortInfo& key : keys) {
        FUZZ_CHECK(key.column >= 0 && key.column < kLayoutColumns, "sort keys within the columns");
        FUZZ_CHECK(seen.insert(key.column).second, "no column sorted twice");
    }
    for (const ColumnLayoutEntry& entry : g_list->CurrentColumnLayout())
        FUZZ_CHECK(entry.width >= 0 && entry.width <= 0xFFFF, "column widths within bounds");

    WindowPlacementStore store;
    if (store.RestoreWindowPlacement(g_window, QString::fromLatin1(kPlacementSection), QStringLiteral("Fuzz"))) {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        FUZZ_CHECK(area.contains(g_window->geometry()), "a restored window lies on the screen");
    }
    // What the program's event loop does meanwhile: queued calls, timers that are due, objects
    // deleted later (the restored window's on-screen watch). Without it they pile up from run to
    // run until the fuzzer runs out of memory.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
