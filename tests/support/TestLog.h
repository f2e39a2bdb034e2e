#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Points the program's logger at a file of its own for one test: every
// level, message text only. Logging is shut down with the object.
class TestLog
{
public:
    // pattern: the log4cxx layout of each line (the message only by default).
    explicit TestLog(const QString &pattern = QStringLiteral("%m%n"));
    ~TestLog();
    TestLog(const TestLog &) = delete;
    TestLog &operator=(const TestLog &) = delete;

    QString filePath() const { return m_path; }
    // The messages written so far, one per line.
    QStringList lines() const;
    QString text() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};
