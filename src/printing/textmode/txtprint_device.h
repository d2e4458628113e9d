#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

// Where fast mode sends its bytes. Calls come in the order BeginDoc, then for
// each page BeginPage, Write/WriteLn, EndPage, then EndDoc. A device that could
// not open ignores the calls up to EndDoc; Falhou() and Erro() say why.
class TFastDevice
{
public:
    virtual ~TFastDevice() = default;
    virtual void BeginDoc(const QString &documentName) = 0;
    virtual void BeginPage() {}
    virtual void Write(const QByteArray &value) = 0;
    void WriteLn(const QByteArray &value) { Write(value + QByteArrayLiteral("\r\n")); }
    virtual void EndPage() {}
    virtual void EndDoc() = 0;

    bool Falhou() const { return !m_erro.isEmpty(); }
    QString Erro() const { return m_erro; }

protected:
    void falhar(const QString &erro)
    {
        if (m_erro.isEmpty())
            m_erro = erro;
    }

private:
    QString m_erro;
};

// One raw job as the spooler gets it.
struct RawJob
{
    QString printer;
    QString title;
    QByteArray data;
};

// Hands a finished raw job to the print system.
class RawJobSink
{
public:
    virtual ~RawJobSink() = default;
    // False with the reason in `erro` when the job was not accepted.
    virtual bool Enviar(const RawJob &job, QString &erro) = 0;
};

// The print system's own path: a CUPS job of format raw, so the bytes reach the
// printer unfiltered. The job title is an IPP attribute, never a command line.
class CupsRawSink : public RawJobSink
{
public:
    bool Enviar(const RawJob &job, QString &erro) override;
};

// The spooler device: collects one document and sends it as one raw job to the
// named printer when the document ends.
class TFastDeviceSpool : public TFastDevice
{
public:
    // `sink` null: CUPS.
    explicit TFastDeviceSpool(const QString &printerName, std::shared_ptr<RawJobSink> sink = nullptr);
    void BeginDoc(const QString &documentName) override;
    void Write(const QByteArray &value) override;
    void EndDoc() override;

private:
    QString m_printer;
    std::shared_ptr<RawJobSink> m_sink;
    RawJob m_job;
    bool m_aberto = false;
};

// Prints to a file (or a printer's device file): the first document replaces the
// file, later ones (copies) follow it.
class TFastDeviceFile : public TFastDevice
{
public:
    explicit TFastDeviceFile(const QString &path);
    void BeginDoc(const QString &documentName) override;
    void Write(const QByteArray &value) override;
    void EndDoc() override;

private:
    QString m_path;
    QByteArray m_dados;
    bool m_aberto = false;
    bool m_primeiro = true;
};
