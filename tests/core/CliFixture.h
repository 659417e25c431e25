#pragma once
// quillvane-cli as a user runs it: a separate process with its own settings and home folders.

#include "OggFixture.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

struct CliResult {
    int exitCode = -1;
    QString out, err;
    QByteArray rawOut, rawErr; // the bytes as printed
};

// Each test gets its own folder; the program reads its settings from there.
class Cli : public ::testing::Test {
protected:
    Cli()
    {
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), Path(QStringLiteral("config")));
        m_env.insert(QStringLiteral("HOME"), Path(QStringLiteral("home")));
        QDir().mkpath(Path(QStringLiteral("home")));
    }

    QString Path(const QString& name) const { return m_dir.filePath(name); }

    QString WriteOgg(const QString& name, std::int64_t frames = 4410, int rate = 44100)
    {
        QDir().mkpath(QFileInfo(Path(name)).path());
        qvtest::OggFixtureSpec recipe;
        recipe.frames = frames;
        recipe.sampleRate = rate;
        recipe.comments = {{"TITLE", "Song"}};
        EXPECT_EQ(qvtest::WriteOggFixture(Path(name).toStdString(), recipe), "");
        return Path(name);
    }

    void StartCli(QProcess& process, const QStringList& arguments)
    {
        process.setProcessEnvironment(m_env);
        process.setWorkingDirectory(m_dir.path());
        process.start(QStringLiteral(QV_CLI_PATH), arguments);
        ASSERT_TRUE(process.waitForStarted());
    }

    // Waits for the program (two minutes at most) and collects its exit code and output.
    static CliResult Finish(QProcess& process)
    {
        CliResult result;
        if (process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit)
            result.exitCode = process.exitCode();
        result.rawOut = process.readAllStandardOutput();
        result.rawErr = process.readAllStandardError();
        result.out = QString::fromLocal8Bit(result.rawOut);
        result.err = QString::fromLocal8Bit(result.rawErr);
        return result;
    }

    CliResult RunCli(const QStringList& arguments)
    {
        QProcess process;
        StartCli(process, arguments);
        return Finish(process);
    }

    // Runs the program with arguments given as bytes, which need not be UTF-8 (QProcess would
    // encode a QString argument as UTF-8): a shell rebuilds each one with printf.
    CliResult RunCliBytes(const QList<QByteArray>& arguments)
    {
        QString script = QStringLiteral("exec \"$QV_CLI\"");
        for (const QByteArray& argument : arguments) {
            QString octal;
            for (const char byte : argument)
                octal += QStringLiteral("\\%1").arg(unsigned(static_cast<unsigned char>(byte)), 3, 8, QChar(u'0'));
            script += QStringLiteral(" \"$(printf '%1')\"").arg(octal);
        }
        QProcess process;
        QProcessEnvironment env = m_env;
        env.insert(QStringLiteral("QV_CLI"), QStringLiteral(QV_CLI_PATH));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
        return Finish(process);
    }

    QStringList Mp3sIn(const QString& folder) const
    {
        return QDir(Path(folder)).entryList({QStringLiteral("*.mp3")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
};
