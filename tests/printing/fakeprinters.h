#pragma once

#include "printing/textmode/txtprint_device.h"
#include "printing/textmode/txtprint_printers.h"

#include <QHash>

// Printers of a test: names, page heights and which ones take text only.
// Installs itself for its lifetime.
class FakePrinters : public FonteImpressoras
{
public:
    struct Impressora
    {
        double largura = 8.5, altura = 11;
        bool texto = false;
    };
    FakePrinters() { setInstance(this); }
    ~FakePrinters() override { setInstance(nullptr); }

    QStringList Nomes() const override
    {
        ++consultas;
        return ordem;
    }
    QString Padrao() const override
    {
        ++consultas;
        return padrao;
    }
    bool Metricas(const QString &nome, MetricasImpressora &m) const override
    {
        ++consultas;
        if (!impressoras.contains(nome))
            return false;
        const Impressora &i = impressoras[nome];
        m.dpiX = m.dpiY = 300;
        m.larguraPolegadas = i.largura;
        m.alturaPolegadas = i.altura;
        m.larguraDispositivo = int(i.largura * 300);
        m.alturaDispositivo = int(i.altura * 300);
        return true;
    }
    bool SomenteTexto(const QString &nome) const override
    {
        ++consultas;
        return impressoras.value(nome).texto;
    }

    void adicionar(const QString &nome, double altura, bool texto = false)
    {
        ordem << nome;
        impressoras.insert(nome, {8.5, altura, texto});
        if (padrao.isEmpty())
            padrao = nome;
    }

    QStringList ordem;
    QString padrao;
    QHash<QString, Impressora> impressoras;
    mutable int consultas = 0;   // questions asked of the printers
};

// Keeps the raw jobs instead of sending them; can refuse them.
class FakeSink : public RawJobSink
{
public:
    bool Enviar(const RawJob &job, QString &erro) override
    {
        if (!recusa.isEmpty()) {
            erro = recusa;
            return false;
        }
        jobs << job;
        return true;
    }
    QList<RawJob> jobs;
    QString recusa;
};

#include <QTest>
// A column of the current test row, usable inside an expression.
#define VALOR(type, name) (*static_cast<type *>(QTest::qData(#name, ::qMetaTypeId<type>())))
