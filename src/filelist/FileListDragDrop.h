#pragma once
// CFileListDragDrop: drag and drop on the file list, both ways.
//
// In: the list's rows and its header (and nothing else of the window) take drops of local files
// and folders as a file manager offers them (text/uri-list). While such a drag is over the list the
// copy action shows; the paths, in the drop's order and whole, go to the file list's drop load,
// which ignores them while a load or a sort runs. Addresses that are not local files (https:,
// sftp:, another host's file:) are skipped. A path keeps its real bytes, also when its name is not
// valid UTF-8 (engine/FileNameCodec.h). A drag that carries kInternalDragType (our own rows
// dragged back onto the list) is refused.
//
// Out: the list's drag detection (CReportCtrl::SetDragStarter) starts a copy drag of the selected
// rows' files: their URLs in row order plus the kInternalDragType marker. When the drag ends
// without any action (no target took it, or a target moved the files away and said nothing),
// the dragged rows whose files no longer exist are removed from the list with their totals, and
// the status line is updated.
//
// Threads: GUI thread only.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class CFileListRows;
class CFileListStatus;
class CReportCtrl;
class QMimeData;

class CFileListDragDrop final : public QObject {
    Q_OBJECT

public:
    // The MIME type that marks a drag of the list's own rows: one zero byte.
    static constexpr char kInternalDragType[] = "application/x-quillvane-internal-drag";

    // Takes the dropped paths; false when it ignored them.
    using DropLoader = std::function<bool(const QStringList& paths)>;
    // Runs a drag with the data and returns the action it ended with; QDrag::exec with the copy
    // action unless a test puts another runner in.
    using DragRunner = std::function<Qt::DropAction(std::unique_ptr<QMimeData> data, int rowCount)>;

    // Installs itself on `list`: its viewport takes drops, and the list's drag detection starts
    // drags of the selected rows. Removals go through `rows`; `status` is refreshed after them.
    CFileListDragDrop(CReportCtrl& list, CFileListRows& rows, CFileListStatus& status, DropLoader loadDropped,
                      QObject* parent = nullptr);
    ~CFileListDragDrop() override;

    void SetDragRunner(DragRunner runner) { m_runDrag = std::move(runner); }

    // ---- In
    // The local path of a file: URL, with its bytes as they were encoded; nothing for an address
    // that does not name a file on this machine.
    static std::optional<QString> LocalPathOfUrl(const QUrl& url);
    // The local paths of a drag's URLs, in order. Empty for our own drags.
    static QStringList DroppedPaths(const QMimeData& data);
    // A drop of this data would be taken: it names a local path and is not our own drag.
    static bool IsAcceptable(const QMimeData& data);

    // ---- Out
    // The file: URL of a local path; a name that is not valid UTF-8 keeps its bytes,
    // percent-encoded.
    static QUrl UrlOfLocalPath(const QString& path);
    // What a drag of these files carries: their URLs in this order and the marker.
    static std::unique_ptr<QMimeData> DragMimeData(const QStringList& paths);
    // The files of the selected rows, top to bottom.
    QStringList SelectedPaths() const;
    // Drags the selected rows out (the list's drag detection calls it), then AfterDrag.
    void StartDrag();
    // The end of a drag of `draggedPaths` that ended with `result`: with Qt::IgnoreAction, removes
    // the selected rows of those files that no longer exist (ENOENT; any other failure keeps the
    // row) and updates the status line. Returns the number of rows removed.
    int AfterDrag(Qt::DropAction result, const QStringList& draggedPaths);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Qt::DropAction RunDrag(std::unique_ptr<QMimeData> data, int rowCount);

    QPointer<CReportCtrl> m_list;
    CFileListRows& m_rows;
    CFileListStatus& m_status;
    DropLoader m_loadDropped;
    DragRunner m_runDrag;
};
