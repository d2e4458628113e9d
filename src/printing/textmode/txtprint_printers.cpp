/*
 * Reads printers from the system through QPrinterInfo, behind a FonteImpressoras instance that
 * setInstance can replace. Page layouts chosen in this session are kept per printer name and
 * applied when the metrics are taken.
 */
#include "printing/textmode/txtprint_printers.h"

#include <QHash>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// A function-local static, created on first use and kept for the rest of the run; inserting a name
// again replaces its layout.
QHash<QString, QPageLayout> &layouts()
{
    static QHash<QString, QPageLayout> h;
    return h;
}

class FonteSistema : public FonteImpressoras
{
public:
    QStringList Nomes() const override { return QPrinterInfo::availablePrinterNames(); }
    QString Padrao() const override
    {
        // With no default printer, the first listed name is used; with no printers at all, the
        // result is empty.
        QString nome = QPrinterInfo::defaultPrinterName();
        if (nome.isEmpty()) {
            const QStringList todas = Nomes();
            if (!todas.isEmpty())
                nome = todas.first();
        }
        return nome;
    }
    bool Metricas(const QString &nome, MetricasImpressora &m) const override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(nome);
        if (info.isNull())
            return false;
        // At HighResolution the resolution is the printer's own. For example, 8.27 inches at 600
        // dpi gives qRound(4962) device units.
        QPrinter printer(info, QPrinter::HighResolution);
        if (layouts().contains(nome))
            printer.setPageLayout(layouts().value(nome));
        const QPageLayout layout = printer.pageLayout();
        const QSizeF pol = layout.fullRect(QPageLayout::Inch).size();
        m.retrato = layout.orientation() == QPageLayout::Portrait;
        m.dpiX = m.dpiY = printer.resolution();
        m.larguraPolegadas = pol.width();
        m.alturaPolegadas = pol.height();
        m.larguraDispositivo = qRound(pol.width() * m.dpiX);
        m.alturaDispositivo = qRound(pol.height() * m.dpiY);
        // A layout whose height is zero counts as failure.
        return m.alturaPolegadas > 0;
    }
    bool SomenteTexto(const QString &nome) const override
    {
        return QPrinterInfo::printerInfo(nome).makeAndModel().contains(
            QLatin1String("Raw Printer"), Qt::CaseInsensitive);
    }
};

FonteImpressoras *g_fonte = nullptr;

} // namespace

FonteImpressoras &FonteImpressoras::instance()
{
    static FonteSistema sistema;
    // The replacement wins while one is set; otherwise the system source is used.
    return g_fonte ? *g_fonte : sistema;
}

void FonteImpressoras::setInstance(FonteImpressoras *fonte)
{
    g_fonte = fonte;
}

void LembrarLayoutImpressora(const QString &nome, const QPageLayout &layout)
{
    layouts().insert(nome, layout);
}
