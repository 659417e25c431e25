// qv_drag_source URI...: another program's drag source for the file list's tests on an X server.
// A window at the screen's top left; a press in it drags the URIs given (text/uri-list, copy or
// move). Prints "ready" once the window is shown and "result <n>" (the Qt::DropAction) when a
// drag has ended.

#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <cstdio>

namespace {

class DragSource : public QWidget {
public:
    explicit DragSource(QList<QUrl> urls) : m_urls(std::move(urls)) {}

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(m_urls);
        drag->setMimeData(data);
        const Qt::DropAction result = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        std::printf("result %d\n", int(result));
        std::fflush(stdout);
    }

private:
    QList<QUrl> m_urls;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QList<QUrl> urls;
    for (int i = 1; i < argc; ++i)
        urls.append(QUrl::fromEncoded(argv[i]));
    DragSource window(urls);
    window.setGeometry(0, 0, 150, 150);
    window.show();
    QTimer ready;
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (!window.windowHandle() || !window.windowHandle()->isExposed())
            return;
        ready.stop();
        std::printf("ready\n");
        std::fflush(stdout);
    });
    ready.start(20);
    return app.exec();
}
