#pragma once
#include "platform/report/reportrender.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The document saved as PDF and read back by pdftotext (poppler-utils), one
// line per printed line; empty when the tool is missing.
inline QString TextoDoPdf(const Report::Document &doc)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("rel.pdf"));
    Report::SalvarPdf(doc, pdf);
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(20000))
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
