#include "FileListDragDrop.h"

#include "FileListColumns.h"
#include "FileListRows.h"
#include "FileListStatus.h"
#include "engine/FileNameCodec.h"
#include "engine/SystemFiles.h"
#include "reportctrl/ReportCtrl.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QPainter>
#include <QSet>
#include <QStyle>

#include <cerrno>

namespace {

// The size of the picture that follows the pointer during a drag out, in device-independent
// pixels.
constexpr int kDragIconSize = 32;

// The picture of a drag out: the first row's icon, with the number of rows on a badge when
// there are several.
QPixmap DragPixmap(const CReportCtrl& list, int firstRow, int rowCount)
{
    QIcon icon = list.SmallImages().value(list.CellImage(firstRow, FLC_NAME));
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
    const qreal ratio = list.devicePixelRatioF();
    QPixmap pixmap = icon.pixmap(QSize(kDragIconSize, kDragIconSize), ratio);
    if (rowCount < 2 || pixmap.isNull())
        return pixmap;
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = list.font();
    font.setBold(true);
    painter.setFont(font);
    const QString count = QString::number(rowCount);
    const QFontMetrics metrics(font);
    const int height = metrics.height();
    const int width = std::max(height, metrics.horizontalAdvance(count) + height / 2);
    const QRect badge(kDragIconSize - width, kDragIconSize - height, width, height);
    const QPalette& palette = list.palette();
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.color(QPalette::Highlight));
    painter.drawRoundedRect(badge, height / 2.0, height / 2.0);
    painter.setPen(palette.color(QPalette::HighlightedText));
    painter.drawText(badge, Qt::AlignCenter, count);
    return pixmap;
}

} // namespace

CFileListDragDrop::CFileListDragDrop(CReportCtrl& list, CFileListRows& rows, CFileListStatus& status,
                                     DropLoader loadDropped, QObject* parent)
    : QObject(parent), m_list(&list), m_rows(rows), m_status(status), m_loadDropped(std::move(loadDropped))
{
    // The list takes drops on its rows and on its header alike; the tree, the toolbar and the
    // status bar refuse them because they do not accept drops at all.
    for (QWidget* target : {list.viewport(), list.header()->viewport()}) {
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }
    list.SetDragStarter([this] { StartDrag(); });
}

CFileListDragDrop::~CFileListDragDrop()
{
    if (!m_list)
        return;
    m_list->SetDragStarter({});
    for (QWidget* target : {m_list->viewport(), m_list->header()->viewport()}) {
        target->removeEventFilter(this);
        target->setAcceptDrops(false);
    }
}

// ---- In -------------------------------------------------------------------------------------

std::optional<QString> CFileListDragDrop::LocalPathOfUrl(const QUrl& url)
{
    if (!url.isLocalFile())
        return std::nullopt;
    const QString host = url.host();
    if (!host.isEmpty() && host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return std::nullopt; // another machine's file
    // From the encoded form: toLocalFile() would turn bytes that are not UTF-8 into U+FFFD.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    if (!bytes.startsWith('/'))
        return std::nullopt;
    return DecodeFileName(bytes);
}

QStringList CFileListDragDrop::DroppedPaths(const QMimeData& data)
{
    QStringList paths;
    if (data.hasFormat(QLatin1String(kInternalDragType)))
        return paths;
    for (const QUrl& url : data.urls()) {
        if (std::optional<QString> path = LocalPathOfUrl(url))
            paths.append(std::move(*path));
    }
    return paths;
}

bool CFileListDragDrop::IsAcceptable(const QMimeData& data)
{
    if (data.hasFormat(QLatin1String(kInternalDragType)) || !data.hasUrls())
        return false;
    const QList<QUrl> urls = data.urls();
    return std::any_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return LocalPathOfUrl(url).has_value(); });
}

bool CFileListDragDrop::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: while the list is being destroyed its viewport still sends events here.
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::DragLeave && type != QEvent::Drop)
        return QObject::eventFilter(watched, event);
    if (!m_list || (watched != m_list->viewport() && watched != m_list->header()->viewport()))
        return QObject::eventFilter(watched, event);
    if (type == QEvent::DragLeave)
        return true;

    // QDragEnterEvent is a QDragMoveEvent, which is a QDropEvent.
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    if (!data || !IsAcceptable(*data) || !(drop->possibleActions() & Qt::CopyAction)) {
        drop->ignore();
        return true;
    }
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (type == QEvent::Drop) {
        // Loaded once the drop has returned to its source; ignored then if a load or a sort runs.
        QMetaObject::invokeMethod(
            this, [this, paths = DroppedPaths(*data)] { m_loadDropped(paths); }, Qt::QueuedConnection);
    }
    return true;
}

// ---- Out ------------------------------------------------------------------------------------

QUrl CFileListDragDrop::UrlOfLocalPath(const QString& path)
{
    if (!HasEscapedBytes(path))
        return QUrl::fromLocalFile(path);
    // The real bytes, percent-encoded; QUrl keeps encoded bytes that are not UTF-8 as they are.
    QUrl url;
    url.setScheme(QStringLiteral("file"));
    url.setPath(QString::fromLatin1(EncodeFileName(path).toPercentEncoding("/")), QUrl::StrictMode);
    return url;
}

std::unique_ptr<QMimeData> CFileListDragDrop::DragMimeData(const QStringList& paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    urls.reserve(paths.size());
    for (const QString& path : paths)
        urls.append(UrlOfLocalPath(path));
    data->setUrls(urls);
    data->setData(QLatin1String(kInternalDragType), QByteArray(1, '\0'));
    return data;
}

QStringList CFileListDragDrop::SelectedPaths() const
{
    QStringList paths;
    if (!m_list)
        return paths;
    for (int row = m_list->NextMatchingRow(RS_SELECTED, -1); row >= 0; row = m_list->NextMatchingRow(RS_SELECTED, row))
        paths.append(m_rows.FullPath(row));
    return paths;
}

void CFileListDragDrop::StartDrag()
{
    const QStringList paths = SelectedPaths();
    if (paths.isEmpty())
        return;
    // The drag runs a loop of its own, in which anything may happen, this object's end included.
    const QPointer<CFileListDragDrop> self(this);
    const Qt::DropAction result = m_runDrag ? m_runDrag(DragMimeData(paths), int(paths.size()))
                                            : RunDrag(DragMimeData(paths), int(paths.size()));
    if (self)
        AfterDrag(result, paths);
}

Qt::DropAction CFileListDragDrop::RunDrag(std::unique_ptr<QMimeData> data, int rowCount)
{
    if (!m_list)
        return Qt::IgnoreAction;
    // Qt deletes the drag when it ends (or with the viewport).
    auto* drag = new QDrag(m_list->viewport());
    drag->setMimeData(data.release());
    const QPixmap pixmap = DragPixmap(*m_list, m_list->NextMatchingRow(RS_SELECTED, -1), rowCount);
    if (!pixmap.isNull()) {
        drag->setPixmap(pixmap);
        drag->setHotSpot(QPoint(-8, -8)); // the picture below and right of the pointer
    }
    return drag->exec(Qt::CopyAction, Qt::CopyAction);
}

int CFileListDragDrop::AfterDrag(Qt::DropAction result, const QStringList& draggedPaths)
{
    // A target that took the files by moving them may still report no action: the rows of files
    // that are gone go, the others stay.
    if (result != Qt::IgnoreAction || !m_list || draggedPaths.isEmpty())
        return 0;
    const QSet<QString> dragged(draggedPaths.cbegin(), draggedPaths.cend());
    const CFileListStatus::Mute mute(m_status);
    std::vector<int> gone;
    for (int row = m_list->NextMatchingRow(RS_SELECTED, -1); row >= 0;
         row = m_list->NextMatchingRow(RS_SELECTED, row)) {
        const QString path = m_rows.FullPath(row);
        if (dragged.contains(path) && StatPath(path).error == ENOENT)
            gone.push_back(row);
    }
    if (gone.empty())
        return 0;
    const int removed = m_rows.RemoveRows(std::move(gone));
    m_status.UpdateFileStatus();
    return removed;
}
