#pragma once
// Progress windows on real batches of generated files, and the ways tests read them.

#include "OggFixture.h"
#include "QtPrinters.h"
#include "WaitUntil.h"
#include "batch/ConvProg.h"
#include "batch/ConversionTaskBuilder.h"
#include "filelist/AudioFileProbe.h"
#include "widgets/ControlName.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <vector>

class ConvProgFixture : public ::testing::Test {
protected:
    // A window for generated sources of these lengths (seconds), with these settings.
    std::unique_ptr<CConvProg> Window(const std::vector<double>& seconds, const ConversionSettings& settings)
    {
        std::vector<ProbedFile> files;
        for (std::size_t i = 0; i < seconds.size(); ++i) {
            qvtest::OggFixtureSpec recipe;
            recipe.frames = std::int64_t(seconds[i] * recipe.sampleRate);
            recipe.seed = std::uint32_t(i + 1);
            const QString path = m_dir.filePath(QStringLiteral("song%1.ogg").arg(i + 1));
            EXPECT_EQ(qvtest::WriteOggFixture(path.toStdString(), recipe), "");
            files.push_back({path, ProbeFile(path)});
        }
        auto window = std::make_unique<CConvProg>(BuildConversionTasks(files, settings, nullptr), settings);
        window->startDelay = std::chrono::milliseconds(0);
        return window;
    }

    // The same, writing into the test folder's "out" (or beside the sources), one file at a
    // time unless `jobs` says otherwise.
    std::unique_ptr<CConvProg> Window(const std::vector<double>& seconds, bool besideSource = false, int jobs = 1)
    {
        ConversionSettings settings;
        settings.jobs = jobs;
        settings.sameAsSource = besideSource ? 1 : 0;
        settings.outputFolder = m_dir.filePath(QStringLiteral("out"));
        return Window(seconds, settings);
    }

    template <typename T = QWidget>
    static T* Control(const CConvProg& window, int id)
    {
        T* control = window.findChild<T*>(ControlName(id));
        EXPECT_NE(control, nullptr) << "no control " << id;
        return control;
    }
    static QString Text(const CConvProg& window, int id) { return Control<QLabel>(window, id)->text(); }
    static void Click(const CConvProg& window, int id)
    {
        QTest::mouseClick(Control<QPushButton>(window, id), Qt::LeftButton);
    }

    static QTreeWidget* Log(const CConvProg& window) { return Control<QTreeWidget>(window, CConvProg::kLogId); }
    static QStringList LogTexts(const CConvProg& window)
    {
        QStringList texts;
        for (int i = 0; i < Log(window)->topLevelItemCount(); ++i)
            texts << Log(window)->topLevelItem(i)->text(3);
        return texts;
    }

    static bool Finished(const CConvProg& window)
    {
        return window.windowTitle() == QStringLiteral("Finished Converting");
    }

    // `count` progress reports at `overall` percent, delivered; the time fields and the taskbar
    // value change on every tenth report of the process.
    static void Report(CConvProg& window, float current, float overall, int count = 1)
    {
        ProgressReport report;
        report.currentPercent = current;
        report.overallPercent = overall;
        for (int i = 0; i < count; ++i)
            window.OnProgress(report);
        QCoreApplication::processEvents();
    }

    // Waits until the window's time fields follow the reports, which they do from a tenth of a
    // second into the file: sends ten reports of `overall` percent and one second of audio at a
    // time until the current speed shows. False when they never do.
    static bool WaitForTimeFields(CConvProg& window, float overall)
    {
        ProgressReport report;
        report.currentPercent = 1.0f;
        report.overallPercent = overall;
        report.currentSeconds = 1.0f;
        return WaitUntil([&] {
            for (int i = 0; i < 10; ++i)
                window.OnProgress(report);
            QCoreApplication::processEvents();
            return Text(window, CConvProg::kCurrentSpeedId) != QStringLiteral("0.00x");
        });
    }

    QStringList Mp3s() const
    {
        return QDir(m_dir.filePath(QStringLiteral("out"))).entryList({QStringLiteral("*.mp3")}, QDir::Files);
    }

    QTemporaryDir m_dir;
};
