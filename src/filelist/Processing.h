#pragma once
// CProcessing: the small modeless window a load shows while it works ("Processing Audio
// Files..."): an indeterminate progress bar and Cancel. It shows itself only when a load takes
// longer than a moment (ShowAfter), or at once (ShowNow). Cancel, Escape and the window's close
// button all ask the owner to stop the load (cancelRequested) and hide the window.
//
// While a load runs, the window's title tells what it is doing ("Scanning  <folder>",
// "Reading  <file>"); the owner sets it.
//
// Threads: GUI thread only.

#include <QDialog>
#include <QTimer>

#include <chrono>

class QProgressBar;
class QPushButton;

class CProcessing final : public QDialog {
    Q_OBJECT

public:
    // Dialog resource and control ids, also the widgets' object names (ControlName).
    static constexpr int kCancelId = 3;
    static constexpr int kProgressId = 1054;
    static constexpr std::chrono::milliseconds kShowDelay{500};

    explicit CProcessing(QWidget* parent = nullptr);

    // Centres the window over its parent, empties its title and shows it once `delay` has
    // passed, unless Finish comes first.
    void ShowAfter(std::chrono::milliseconds delay = kShowDelay);
    // The same, shown at once.
    void ShowNow();
    // Cancels a pending ShowAfter and hides the window.
    void Finish();
    bool IsTimerRunning() const { return m_showTimer.isActive(); }

    QPushButton* CancelButton() const { return m_cancel; }

Q_SIGNALS:
    // Cancel was clicked, Escape pressed or the window closed by the user.
    void cancelRequested();

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Prepare();
    void CentreOverParent();

    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancel = nullptr;
    QTimer m_showTimer;
};
