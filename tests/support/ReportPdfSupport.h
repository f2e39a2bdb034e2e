#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Runs a poppler tool on a PDF file and returns what it printed.
inline QString popplerOutput(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(tool, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QString pdfText(const QString &file)
{
    return popplerOutput(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
}

// The pages of pdftotext's output (it ends every page with a form feed).
inline QStringList pdfPages(const QString &file)
{
    QStringList pages = pdfText(file).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// What a validator and a second reader find wrong with a PDF file: empty
// when `qpdf --check` passes it without a warning and MuPDF draws every page
// without one.
inline QString pdfFehler(const QString &file)
{
    QString fehler;
    QProcess qpdf;
    qpdf.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), file});
    if (!qpdf.waitForFinished(120000) || qpdf.exitStatus() != QProcess::NormalExit || qpdf.exitCode() != 0)
        fehler += QStringLiteral("qpdf --check: ") + QString::fromUtf8(qpdf.readAllStandardOutput())
                  + QString::fromUtf8(qpdf.readAllStandardError())
                  + (qpdf.error() == QProcess::UnknownError ? QString() : qpdf.errorString());
    QProcess mutool;
    // -N: without colour management, of which Debian's MuPDF says it has none
    mutool.start(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-N"), QStringLiteral("-r"),
                                            QStringLiteral("36"), QStringLiteral("-c"), QStringLiteral("gray"),
                                            QStringLiteral("-F"), QStringLiteral("pnm"), QStringLiteral("-o"),
                                            QStringLiteral("/dev/null"), file});
    const bool gezeichnet = mutool.waitForFinished(120000) && mutool.exitStatus() == QProcess::NormalExit
                            && mutool.exitCode() == 0;
    const QString meldungen = QString::fromUtf8(mutool.readAllStandardError()).trimmed();
    if (!gezeichnet || !meldungen.isEmpty())
        fehler += QStringLiteral("mutool draw: ") + meldungen
                  + (mutool.error() == QProcess::UnknownError ? QString() : mutool.errorString());
    return fehler;
}
