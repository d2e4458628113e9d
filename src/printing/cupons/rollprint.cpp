/*
 * Turns a CupomTexto into a printed roll coupon, either as roll-printer codes or drawn one glyph
 * per cell on a graphic printer, PDF or preview. BytesBobina lays each line's spans into W cells
 * and sends bold switches between them. MontarPaginaBobina places the same cells as positioned
 * glyphs, wrapping columns past the paper when given a roll letter, and DesenharPaginaBobina draws
 * them. TRollPrint ties these to the text-mode printer: Carregar must come before printing or
 * previewing, since PrintAll, Papel and BuildPageToPreview read the stored coupon. PrintAll picks
 * codes or drawing by mode and counts outcomes for FalhouSemImprimir.
 */
#include "printing/cupons/rollprint.h"

#include "ground/prompt.h"
#include "printing/textmode/txtprint_device.h"
#include "printing/textmode/txtprint_printers.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <initializer_list>
#include <map>
#include <optional>

using Estilo = CupomTexto::Estilo;

namespace {

constexpr char ESC = 0x1b, GS = 0x1d, LF = 0x0a;

// The length is passed explicitly, so a zero byte such as GS P's third one stays in the array
// instead of ending it.
QByteArray codigo(std::initializer_list<char> bytes)
{
    return QByteArray(bytes.begin(), qsizetype(bytes.size()));
}

// A printable ASCII character: accents dropped ("ç" is "c"), anything else "?".
char ascii(QChar c)
{
    if (c.unicode() >= 0x20 && c.unicode() < 0x7f)
        return char(c.unicode());
    // Compatibility decomposition splits a letter from its accent, so the first printable part is
    // the plain letter; a character with no printable ASCII part falls through to "?".
    for (QChar x : QString(c).normalized(QString::NormalizationForm_KD))
        if (x.unicode() >= 0x20 && x.unicode() < 0x7f)
            return char(x.unicode());
    return '?';
}

} // namespace

LetraBobina LetraParaCupom(int colunas, int cpi, double larguraPapelMm)
{
    // The roll printers' letters at 203 dots per inch: font A 12 dots wide and
    // 24 high, font B 9 by 17, and their double and triple widths.
    static const LetraBobina letras[] = {{0, 0x00, 12, 24}, {1, 0x00, 9, 17}, {0, 0x10, 24, 24},
                                         {1, 0x10, 18, 17}, {0, 0x20, 36, 24}};
    // Example: W 40 on 80 mm paper has 576 dots; font A needs 40 × 12 = 480 and fits, while its
    // double width needs 960 and is skipped.
    const int pontos = PontosDoPapel(larguraPapelMm);
    std::optional<LetraBobina> escolhida;
    double distancia = 0;
    for (const LetraBobina &l : letras) {
        if (colunas * l.largura > pontos)
            continue;
        // The density nearest to TAMANHOFONTE; of two as near, the larger letter.
        const double d = std::abs(203.0 / l.largura - cpi);
        // Example: at TAMANHOFONTE 20, font A's density 203/12 ≈ 16.9 is 3.1 away and font B's
        // 203/9 ≈ 22.6 only 2.6, so font B wins; at 17, font A is 0.08 away and wins.
        if (!escolhida || d < distancia - 1e-9 || (std::abs(d - distancia) < 1e-9 && l.largura > escolhida->largura)) {
            escolhida = l;
            distancia = d;
        }
    }
    // Nothing fits W columns: the smallest letter, and the printer wraps.
    return escolhida.value_or(letras[1]);
}

int PontosDoPapel(double larguraPapelMm)
{
    // 80 mm paper prints 72 mm (576 dots); 58 mm paper 48 mm (384 dots).
    return larguraPapelMm >= 70 ? 576 : 384;
}

QByteArray BytesBobina(const CupomTexto &cupom, const ConfigCupom &cfg, double larguraPapelMm)
{
    const int w = cfg.largura;
    QByteArray out;
    // ESC @ comes first so nothing set by an earlier job carries into this coupon.
    out += codigo({ESC, '@'});
    // The vertical motion unit differs between models: 1/144 inch set first, so
    // six lines per inch are 24 units and eight are 18 everywhere.
    out += codigo({GS, 'P', 0, char(144)});
    out += codigo({ESC, '3', char(cfg.linhasPorPolegada == 8 ? 18 : 24)});
    const LetraBobina letra = LetraParaCupom(w, cfg.caracteresPorPolegada, larguraPapelMm);
    out += codigo({ESC, 'M', letra.fonte});
    out += codigo({GS, '!', letra.tamanho});
    // Every line from 1 to the last is sent; a number with no spans yields an empty list and
    // prints a blank line, keeping later lines at their height.
    for (int l = 1; l <= cupom.ultimaLinha(); ++l) {
        QString celulas(w, QLatin1Char(' '));
        QList<bool> negrito(w, false);
        for (const CupomTexto::Trecho &t : cupom.linhas().value(l))
            for (int i = 0; i < t.texto.size(); ++i) {
                // Columns are 1-based; a 5-character span at column 38 with W 40 fills cells 37 to
                // 39 and its rest is dropped.
                const int c = t.coluna - 1 + i;
                if (c >= w)
                    break;
                celulas[c] = t.texto[i];
                // A later span over the same cells overwrites the earlier one's text and boldness.
                negrito[c] = t.estilo != Estilo::Normal;
            }
        // No trailing blanks: a line of exactly W never wraps into an empty one.
        int fim = w;
        while (fim > 0 && celulas[fim - 1] == QLatin1Char(' '))
            --fim;
        // Bold is switched only where it changes, and switched off at the line's end so every line
        // starts in normal weight.
        bool ligado = false;
        for (int c = 0; c < fim; ++c) {
            if (negrito[c] != ligado) {
                ligado = negrito[c];
                out += codigo({ESC, 'E', char(ligado ? 1 : 0)});
            }
            out += ascii(celulas[c]);
        }
        if (ligado)
            out += codigo({ESC, 'E', 0});
        out += LF;
    }
    // The last line is still below the cutter: feed it past, then cut partially.
    out += codigo({GS, 'V', 66, 0});
    return out;
}

PaginaBobina MontarPaginaBobina(const CupomTexto &cupom, const ConfigCupom &cfg, const QString &familia,
                                QPointF origem, double largura, double unidadesPorPolegada, const LetraBobina *letra)
{
    PaginaBobina p;
    // At least one column, so the cell width below never divides by zero.
    const int w = std::max(1, cfg.largura);
    p.alturaLinha = unidadesPorPolegada / cfg.linhasPorPolegada;
    // The roll model's letter has its own size: the columns that pass the
    // paper go on under it, as the printer wraps them.
    p.larguraCelula = letra ? letra->largura / 203.0 * unidadesPorPolegada : largura / w;
    // The tolerance keeps an exact fit, such as 576 dots / 12 = 48 cells, from rounding down to
    // 47.
    const int porLinha = letra ? std::max(1, int(largura / p.larguraCelula + 1e-9)) : w;
    const QStringList grade = cupom.grade(w);
    // For each grid line, the first printed row it starts on, so wrapped lines push every later
    // line down.
    QList<int> primeira(grade.size() + 1, 0);
    int linhas = 0;
    for (int l = 0; l < grade.size(); ++l) {
        primeira[l] = linhas;
        int usadas = int(grade[l].size());
        while (usadas > 0 && grade[l][usadas - 1] == QLatin1Char(' '))
            --usadas;
        // Example: W 48 on 58 mm paper fits no letter, so font B gives 384 / 9 = 42 cells per row;
        // a line with 45 non-blank characters takes 2 rows, a blank line still takes 1.
        linhas += std::max(1, (usadas + porLinha - 1) / porLinha);
    }
    p.area = QRectF(origem, QSizeF(largura, linhas * p.alturaLinha));
    // The letter of a typewriter face at that density (12 points at 10 per
    // inch), never taller than its line.
    const auto em = [&](int cpi) {
        // Without a roll letter the size is 120/cpi points: 12 points at 10 per inch, 6 at 20,
        // converted through 72 points to the inch.
        const double altura = letra ? letra->altura / 203.0 * unidadesPorPolegada : 120.0 / cpi / 72.0 * unidadesPorPolegada;
        return std::min(p.alturaLinha, altura);
    };
    QFont base(familia);
    base.setStyleHint(familia.startsWith(QLatin1String("Courier")) ? QFont::TypeWriter : QFont::SansSerif);
    // Keyed by row and column, so a later span replaces an earlier glyph in a cell and a space
    // clears it; the map's order yields glyphs row by row, left to right.
    std::map<std::pair<int, int>, GlifoBobina> celulas;
    for (auto it = cupom.linhas().begin(); it != cupom.linhas().end(); ++it) {
        const int l = it.key();
        // Spans on lines outside the grid are not drawn.
        if (l < 1 || l > grade.size())
            continue;
        for (const CupomTexto::Trecho &t : it.value()) {
            QFont f = base;
            f.setBold(t.estilo != Estilo::Normal);
            // Negrito12 gets the 12-per-inch size only in the graphic model; the roll letter has
            // one size for all text.
            const double tamanho = em(t.estilo == Estilo::Negrito12 && !letra ? 12 : cfg.caracteresPorPolegada);
            for (int i = 0; i < t.texto.size(); ++i) {
                const int c = t.coluna - 1 + i;
                if (c >= w)
                    break;
                // Columns past a printed row continue on the rows below, at the same position
                // modulo the row's width.
                const int linha = primeira[l - 1] + c / porLinha, coluna = c % porLinha;
                const QRectF r(origem.x() + coluna * p.larguraCelula, origem.y() + linha * p.alturaLinha,
                               p.larguraCelula, p.alturaLinha);
                if (t.texto[i].isSpace())
                    celulas.erase({linha, coluna});
                else
                    celulas[{linha, coluna}] = GlifoBobina{r, t.texto[i], f, tamanho};
            }
        }
    }
    for (const auto &[pos, g] : celulas)
        p.glifos.append(g);
    return p;
}

void DesenharPaginaBobina(QPainter &painter, const PaginaBobina &pagina)
{
    // Drawn at a fixed size and scaled: letter sizes need not be whole pixels.
    constexpr double Referencia = 100;
    painter.save();
    painter.setPen(Qt::black);
    for (const GlifoBobina &g : pagina.glifos) {
        QFont f = g.fonte;
        // Metrics at 100 pixels are then scaled by em/100, so sizes such as 4.73 units keep their
        // fractions.
        f.setPixelSize(int(Referencia));
        const QFontMetricsF fm(f);
        const double s = g.em / Referencia;
        const double avanco = std::max(1.0, fm.horizontalAdvance(g.caractere)) * s;
        // A wide letter is narrowed to its cell; the columns stay where they are.
        const double sx = avanco > g.celula.width() ? g.celula.width() / avanco : 1.0;
        const double alto = (fm.ascent() + fm.descent()) * s;
        painter.save();
        painter.translate(g.celula.center().x() - avanco * sx / 2,
                          g.celula.top() + (g.celula.height() - alto) / 2 + fm.ascent() * s);
        painter.scale(s * sx, s);
        painter.setFont(f);
        painter.drawText(QPointF(0, 0), QString(g.caractere));
        painter.restore();
    }
    painter.restore();
}

TRollPrint::TRollPrint(const ConfigCupom &cfg, QObject *owner) : TTxtPrinter(owner), m_cfg(cfg)
{
    setObjectName(QStringLiteral("RollPrintBobina"));
    setTitle(QStringLiteral("Impresso Matricial"));
    setPageSize(TPageSize::pzContinuous);
    setPageContinuousJump(0);
    setPageLength(0);
    // PrintAll and familiaGrafica choose between drawing and roll codes by this mode.
    setMode(cfg.grafico ? TPrinterMode::pmWindows : TPrinterMode::pmFast);
    setColumnas(cfg.largura);
    setPreview(cfg.previa ? TTxtPrinterPreview::ppYes : TTxtPrinterPreview::ppNo);
    // A roll is narrow: shown at its own width, the whole line is in view.
    setZoom(TInitialZoom::zPapel);
}

void TRollPrint::Carregar(const CupomTexto &cupom)
{
    m_cupom = cupom;
    // At least one line, so an empty coupon still makes a page.
    setLines(std::max(1, cupom.ultimaLinha()));
    BeginDoc();
    for (auto it = cupom.linhas().begin(); it != cupom.linhas().end(); ++it)
        for (const CupomTexto::Trecho &t : it.value())
            WriteFont(it.key(), t.coluna, t.texto, t.estilo != Estilo::Normal ? TFastFont(Bold) : TFastFont());
}

PapelBobina TRollPrint::Papel() const
{
    PapelBobina p;
    MetricasImpressora m;
    // The width comes from the printer's metrics when they report one; otherwise the default 80 mm
    // stays.
    if (FonteImpressoras::instance().Metricas(WinPrinter(), m) && m.larguraPolegadas > 0)
        p.larguraMm = m.larguraPolegadas * 25.4;
    // Margins come from the printer's page layout when the printer exists; otherwise the defaults
    // of 4 mm left and right stay.
    const QPrinterInfo info = QPrinterInfo::printerInfo(WinPrinter());
    if (!info.isNull()) {
        QPrinter printer(info, QPrinter::HighResolution);
        p.margensMm = printer.pageLayout().margins(QPageLayout::Millimeter);
    }
    // Example: 30 lines at 6 per inch are 30 × 25.4 / 6 = 127 mm, plus the top and bottom margins.
    p.alturaMm = p.margensMm.top() + p.margensMm.bottom() + m_cupom.ultimaLinha() * 25.4 / m_cfg.linhasPorPolegada;
    return p;
}

double TRollPrint::PageHeightInches() const
{
    return Papel().alturaMm / 25.4;
}

double TRollPrint::PageWidthInches() const
{
    return Papel().larguraMm / 25.4;
}

QString TRollPrint::familiaGrafica() const
{
    // The roll model prints in the printer's own fixed-pitch font.
    return Mode() == TPrinterMode::pmWindows ? m_cfg.fonteGrafica : QStringLiteral("Courier New");
}

bool TRollPrint::PrintAll()
{
    const bool ok = Mode() == TPrinterMode::pmWindows ? imprimirGrafico() : imprimirBobina();
    // Each attempt counts once, so FalhouSemImprimir is true only when every attempt failed.
    ++(ok ? m_impressos : m_falhas);
    return ok;
}

bool TRollPrint::PrintPage(int)
{
    return PrintAll();   // one page
}

bool TRollPrint::imprimirBobina()
{
    const QByteArray dados = BytesBobina(m_cupom, m_cfg, Papel().larguraMm);
    const std::unique_ptr<TFastDevice> device = DispositivoRapido();
    // Copies are sent as separate documents, and sending stops at the first failure of the device.
    for (int copia = 0; copia < Copies() && !device->Falhou(); ++copia) {
        device->BeginDoc(Title());
        if (device->Falhou())
            break;
        device->Write(dados);
        device->EndDoc();
    }
    if (!device->Falhou())
        return true;
    Prompt::ask(Prompt::Kind::Plain, device->Erro(), Prompt::Ok);
    emit OnPrinterError(device->Erro());
    return false;
}

bool TRollPrint::imprimirGrafico()
{
    const PapelBobina papel = Papel();
    std::unique_ptr<QPrinter> printer;
    // With an output file set, the coupon is written as a PDF there instead of going to the
    // printer.
    if (!ArquivoSaida().isEmpty()) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(ArquivoSaida());
    } else {
        printer = std::make_unique<QPrinter>(QPrinterInfo::printerInfo(WinPrinter()), QPrinter::HighResolution);
    }
    printer->setDocName(Title());
    printer->setCopyCount(Copies());
    // Full page with zero layout margins: the paper margins are applied through the drawing origin
    // instead.
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(QPageSize(QSizeF(papel.larguraMm, papel.alturaMm), QPageSize::Millimeter,
                                                 QStringLiteral("Cupom"), QPageSize::ExactMatch),
                                       QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(printer.get())) {
        const QString erro = QStringLiteral("Não foi possível iniciar a impressão em \"%1\".")
                                 .arg(ArquivoSaida().isEmpty() ? WinPrinter() : ArquivoSaida());
        Prompt::ask(Prompt::Kind::Plain, erro, Prompt::Ok);
        emit OnPrinterError(erro);
        return false;
    }
    const double dpi = printer->resolution();
    const QMarginsF &m = papel.margensMm;
    const PaginaBobina pagina = MontarPaginaBobina(
        m_cupom, m_cfg, m_cfg.fonteGrafica, QPointF(m.left() / 25.4 * dpi, m.top() / 25.4 * dpi),
        (papel.larguraMm - m.left() - m.right()) / 25.4 * dpi, dpi);
    DesenharPaginaBobina(painter, pagina);
    painter.end();
    return true;
}

void TRollPrint::BuildPageToPreview(int, QPicture &page, TPrinterMode, bool)
{
    // The preview's sheet is 80 units to the inch.
    constexpr double Ppi = 80;
    const PapelBobina papel = Papel();
    const QMarginsF &m = papel.margensMm;
    // The roll model shows the printer's own letter, at its size on this paper.
    const LetraBobina letra = LetraParaCupom(m_cfg.largura, m_cfg.caracteresPorPolegada, papel.larguraMm);
    const bool bobina = Mode() != TPrinterMode::pmWindows;
    // The roll model's usable width is the printer's dots, 576 / 203 × 80 ≈ 227 units on 80 mm;
    // the graphic model's is the paper width minus margins.
    const double larguraUtil = bobina ? PontosDoPapel(papel.larguraMm) / 203.0 * Ppi
                                      : (papel.larguraMm - m.left() - m.right()) / 25.4 * Ppi;
    const PaginaBobina pagina =
        MontarPaginaBobina(m_cupom, m_cfg, familiaGrafica(), QPointF(m.left() / 25.4 * Ppi, m.top() / 25.4 * Ppi),
                           larguraUtil, Ppi, bobina ? &letra : nullptr);
    // The sheet ends at the glyph area plus the bottom margin, so rows wrapped past the paper
    // lengthen it.
    const QSizeF folha(papel.larguraMm / 25.4 * Ppi, pagina.area.bottom() + m.bottom() / 25.4 * Ppi);
    page = QPicture();
    QPainter painter(&page);
    painter.fillRect(QRectF(QPointF(0, 0), folha), Qt::white);
    painter.setPen(QPen(Qt::black, 0));
    // The border is pulled in by one unit so it stays within the bounding rectangle set below.
    painter.drawRect(QRectF(QPointF(0, 0), folha).adjusted(0, 0, -1, -1));
    DesenharPaginaBobina(painter, pagina);
    painter.end();
    page.setBoundingRect(QRect(QPoint(0, 0), folha.toSize()));
}
