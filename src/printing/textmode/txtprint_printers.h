#pragma once

#include <QString>
#include <QStringList>

// Page metrics of a printer, as the text-mode printer needs them.
struct MetricasImpressora
{
    bool retrato = true;
    int larguraDispositivo = 0, alturaDispositivo = 0; // device units
    int dpiX = 0, dpiY = 0;
    double larguraPolegadas = 0, alturaPolegadas = 0;
};

// The printers of the system. Replaceable so nothing in tests depends on the
// machine's print queues.
class FonteImpressoras
{
public:
    virtual ~FonteImpressoras() = default;
    virtual QStringList Nomes() const = 0;
    virtual QString Padrao() const = 0;  // empty when there is none
    virtual bool Metricas(const QString &nome, MetricasImpressora &m) const = 0;
    // A queue that takes the printer's own bytes (a raw CUPS queue): such a
    // printer prints in fast mode with a model's control codes.
    virtual bool SomenteTexto(const QString &nome) const = 0;

    static FonteImpressoras &instance();
    static void setInstance(FonteImpressoras *fonte); // not owned; nullptr: the system's
};

class QPageLayout;
// The page set-up chosen for a printer in this session ("&Propriedades"); the
// system's metrics then follow it.
void LembrarLayoutImpressora(const QString &nome, const QPageLayout &layout);
