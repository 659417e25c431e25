/*
 * Builds the load's progress window once and reuses it for each load. ShowAfter and ShowNow first
 * reset and centre it, and a single-shot timer shows it late unless Finish stops the timer first.
 * Cancel, Escape and the close button all go through reject, which signals the owner and hides the
 * window without ending the dialog.
 */
#include "Processing.h"
#include "widgets/ControlName.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

CProcessing::CProcessing(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Processing Audio Files..."));
    setModal(false);
    // A tool-like window of its own over the main window, without the context-help button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(ControlName(kProgressId));
    m_bar->setRange(0, 0); // indeterminate: the bar runs without telling how far the load is
    m_bar->setTextVisible(false);
    m_bar->setAccessibleName(tr("Loading files"));

    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(ControlName(kCancelId));
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &CProcessing::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_bar);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    m_showTimer.setSingleShot(true);
    // Finish stops the timer, so a load shorter than the delay never shows the window; the
    // visibility check skips a window already shown.
    connect(&m_showTimer, &QTimer::timeout, this, [this] {
        if (!isVisible())
            show();
    });
}

void CProcessing::Prepare()
{
    m_showTimer.stop();
    setWindowTitle(QString());
    // Sizes the window before centring it, since CentreOverParent uses its final width and height.
    adjustSize();
    CentreOverParent();
}

void CProcessing::CentreOverParent()
{
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner)
        return;
    const QPoint centre = owner->mapToGlobal(owner->rect().center());
    // An owner centred at (500, 400) and a 380 by 100 window give a top-left corner of (310, 350).
    move(centre - QPoint(width() / 2, height() / 2));
}

void CProcessing::ShowAfter(std::chrono::milliseconds delay)
{
    Prepare();
    m_showTimer.start(delay);
}

void CProcessing::ShowNow()
{
    Prepare();
    show();
}

void CProcessing::Finish()
{
    m_showTimer.stop();
    hide();
}

void CProcessing::reject()
{
    // Not QDialog::reject: the window stays alive for the next load.
    Q_EMIT cancelRequested();
    Finish();
}

void CProcessing::closeEvent(QCloseEvent* event)
{
    // Ignoring the event makes the close button take the same path as Cancel, so the window stays
    // alive.
    event->ignore();
    reject();
}
