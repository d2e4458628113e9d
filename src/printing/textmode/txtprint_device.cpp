/*
 * Output devices for fast mode that buffer a whole document in memory and hand it over only at
 * EndDoc. TFastDeviceSpool passes the bytes as one raw job to a RawJobSink, which is CUPS unless
 * another sink is injected. TFastDeviceFile writes them to a path: the first document truncates
 * the file and later ones are appended. A failure is recorded through falhar, which keeps only the
 * first message. After a failure, BeginDoc leaves the device closed, so Write is ignored and
 * EndDoc does nothing.
 */
#include "printing/textmode/txtprint_device.h"

#include <QFile>

#include <cups/cups.h>

bool CupsRawSink::Enviar(const RawJob &job, QString &erro)
{
    const QByteArray printer = job.printer.toUtf8();
    const QByteArray title = job.title.toUtf8();
    // A job id of 0 means CUPS refused the job; nothing has been created yet, so there is nothing
    // to cancel.
    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, printer.constData(), title.constData(), 0, nullptr);
    if (id == 0) {
        erro = QString::fromUtf8(cupsLastErrorString());
        return false;
    }
    // The last argument marks this as the job's only and final document, so CUPS expects no more
    // documents after the one finished below.
    bool ok = cupsStartDocument(CUPS_HTTP_DEFAULT, printer.constData(), id, title.constData(),
                                CUPS_FORMAT_RAW, 1) == HTTP_STATUS_CONTINUE;
    // An empty document skips the write but is still finished, so the printer receives an empty
    // raw job.
    if (ok && !job.data.isEmpty())
        ok = cupsWriteRequestData(CUPS_HTTP_DEFAULT, job.data.constData(), size_t(job.data.size()))
            == HTTP_STATUS_CONTINUE;
    if (ok)
        ok = cupsFinishDocument(CUPS_HTTP_DEFAULT, printer.constData()) == IPP_STATUS_OK;
    // A failure at any step after cupsCreateJob cancels the job, so a half-sent job does not stay
    // queued.
    if (!ok) {
        erro = QString::fromUtf8(cupsLastErrorString());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, printer.constData(), id, 0);
    }
    return ok;
}

TFastDeviceSpool::TFastDeviceSpool(const QString &printerName, std::shared_ptr<RawJobSink> sink)
    : m_printer(printerName), m_sink(sink ? std::move(sink) : std::make_shared<CupsRawSink>())
{
}

void TFastDeviceSpool::BeginDoc(const QString &documentName)
{
    // Cleared first, so a refused BeginDoc leaves Write and EndDoc inert.
    m_aberto = false;
    if (Falhou())
        return;
    // A blank or whitespace-only name fails here, before any data is collected.
    if (m_printer.trimmed().isEmpty()) {
        falhar(QStringLiteral("Nenhuma impressora selecionada."));
        return;
    }
    m_job = RawJob{m_printer, documentName, {}};
    m_aberto = true;
}

void TFastDeviceSpool::Write(const QByteArray &value)
{
    if (m_aberto)
        m_job.data.append(value);
}

void TFastDeviceSpool::EndDoc()
{
    if (!m_aberto)
        return;
    // Closed before sending, so a repeated EndDoc cannot send the same job twice.
    m_aberto = false;
    QString erro;
    if (!m_sink->Enviar(m_job, erro))
        falhar(QStringLiteral("Não foi possível imprimir em \"%1\":\r%2").arg(m_printer, erro));
    // The buffer is released whether or not the sink accepted the job.
    m_job = RawJob();
}

TFastDeviceFile::TFastDeviceFile(const QString &path) : m_path(path) {}

void TFastDeviceFile::BeginDoc(const QString &)
{
    // A device that has already failed stays closed, but its buffer is still emptied.
    m_aberto = !Falhou();
    m_dados.clear();
}

void TFastDeviceFile::Write(const QByteArray &value)
{
    if (m_aberto)
        m_dados.append(value);
}

void TFastDeviceFile::EndDoc()
{
    if (!m_aberto)
        return;
    m_aberto = false;
    QFile f(m_path);
    const QIODevice::OpenMode modo = m_primeiro ? QIODevice::WriteOnly | QIODevice::Truncate
                                                : QIODevice::WriteOnly | QIODevice::Append;
    // Flipped before opening, so every later document (copy) appends, even if this write fails.
    m_primeiro = false;
    // A short write or a failed flush counts as a failure, just as a failed open does.
    if (!f.open(modo) || f.write(m_dados) != m_dados.size() || !f.flush())
        falhar(QStringLiteral("Não foi possível gravar \"%1\":\r%2").arg(m_path, f.errorString()));
    m_dados.clear();
}
