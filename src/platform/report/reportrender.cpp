/*
 * Draws a laid-out Document onto any QPainter and turns it into page images, printed output, a PDF
 * or a standalone HTML file. DesenharPagina is the common path: it scales the page's items, held
 * in hundredths of a millimetre, into the target rectangle. Through desenharTudo, the preview
 * image, the printer and the PDF writer share that one routine. HTML is built separately as
 * absolutely positioned elements plus one SVG per page, with images and custom painters embedded
 * as PNG data. File output goes through gravar, which throws ZuvError on failure, and the QR
 * helpers build a matrix with libqrencode and paint it as squares.
 */
#include "platform/report/reportrender.h"
#include "ground/acessoarquivo.h"

#include "ground/zuverror.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <qrencode.h>
#include <algorithm>
#include <cmath>
#include <functional>

namespace Report {

namespace {

constexpr double U = UnidadesPorMm;

// A rect at (10, 20) mm and 50 mm wide becomes (1000, 2000) units and 5000 wide.
QRectF emUnidades(const QRectF &mm)
{
    return QRectF(mm.x() * U, mm.y() * U, mm.width() * U, mm.height() * U);
}

// Text hangs from the top of its rect. An inteiro item gets TextDontClip, so an amount wider than
// its box is drawn whole instead of cut.
int alinhamento(const Item &it)
{
    int f = Qt::AlignTop;
    f |= it.align == Align::Right ? Qt::AlignRight : it.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
    if (it.wordWrap)
        f |= Qt::TextWordWrap;
    if (it.inteiro)
        f |= Qt::TextDontClip;
    return f;
}

void desenharItem(QPainter &p, const Item &it)
{
    const QRectF r = emUnidades(it.rect);
    QPen pen(Qt::black);
    // The pen width is in mm like the rect, so 0.2 mm becomes 20 units.
    pen.setWidthF(it.penWidth * U);
    switch (it.kind) {
    case Item::Kind::Text:
        p.setFont(FonteQt(it.font));
        p.setPen(Qt::black);
        p.drawText(r, alinhamento(it), it.text);
        break;
    case Item::Kind::Line:
        p.setPen(pen);
        // Width or height may be negative, so the line can run in any direction from topLeft.
        p.drawLine(r.topLeft(), r.bottomRight());
        break;
    case Item::Kind::Frame:
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
        break;
    case Item::Kind::Image: {
        // Fits the image inside the rect, keeping its proportions, and centres it on both axes.
        const QSizeF s = QSizeF(it.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
        p.drawImage(QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s), it.image);
        break;
    }
    case Item::Kind::CheckBox: {
        // The box is a square on the shorter side, at the left and centred vertically. Its pen is
        // 0.2 mm whatever penWidth says, and the cross is inset 20% on each side.
        const double lado = std::min(r.width(), r.height());
        const QRectF q(r.left(), r.top() + (r.height() - lado) / 2, lado, lado);
        pen.setWidthF(0.2 * U);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(q);
        if (it.checked) {
            const QRectF x = q.adjusted(lado * 0.2, lado * 0.2, -lado * 0.2, -lado * 0.2);
            p.drawLine(x.topLeft(), x.bottomRight());
            p.drawLine(x.topRight(), x.bottomLeft());
        }
        break;
    }
    case Item::Kind::Custom:
        if (it.paint) {
            // save and restore keep any pen, brush or transform the custom painter sets from
            // reaching later items.
            p.save();
            it.paint(p, r, it.text);
            p.restore();
        }
        break;
    }
}

QString mm(double v)
{
    // Two decimals plus the unit: 12.5 becomes "12.50mm".
    return QString::number(v, 'f', 2) + QStringLiteral("mm");
}

QString imagemPng(const QImage &img)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    // A data URI keeps each image inside the HTML file.
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

void gravar(const QString &path, const std::function<void(QIODevice &)> &escrever)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw ZuvError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, f.errorString()));
    escrever(f);
    // A false result from ConcluirGravacao is thrown as a ZuvError carrying the file's error
    // string.
    if (!ConcluirGravacao(f))
        throw ZuvError(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(path, f.errorString()));
}

QPageLayout layoutPapel(const Document &doc)
{
    const QSizeF s = doc.paperSize;
    // Wider-than-tall paper is given to QPageSize upright and marked Landscape, so 297×210 becomes
    // 210×297 turned sideways. FuzzyMatch lets a size close to a standard one take that standard
    // size.
    const bool deitado = s.width() > s.height();
    const QPageSize tamanho(deitado ? s.transposed() : s, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
    // Zero margins, since item positions are measured from the paper's corner.
    return QPageLayout(tamanho, deitado ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
}

void desenharTudo(QPainter &p, QPagedPaintDevice &dev, const Document &doc, double dpi)
{
    for (int i = 0; i < doc.pageCount(); ++i) {
        // The device already starts on a page, so newPage comes only between pages.
        if (i > 0)
            dev.newPage();
        // Target size in device pixels: 210 mm at 1200 dpi is about 9921 px wide.
        const QRectF alvo(0, 0, doc.paperSize.width() / 25.4 * dpi, doc.paperSize.height() / 25.4 * dpi);
        DesenharPagina(p, doc, i, alvo);
    }
}

} // namespace

void DesenharPagina(QPainter &p, const Document &doc, int page, const QRectF &target)
{
    if (page < 0 || page >= doc.pageCount())
        return;
    p.save();
    p.translate(target.topLeft());
    // Scales units to target pixels: A4 at 96 dpi gives 793.7 / 21000 ≈ 0.0378 pixel per unit.
    p.scale(target.width() / (doc.paperSize.width() * U), target.height() / (doc.paperSize.height() * U));
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    for (const Item &it : doc.pages[page].items)
        desenharItem(p, it);
    p.restore();
}

QImage ImagemPagina(const Document &doc, int page, double dpi)
{
    // At 96 dpi, A4 rounds to 794 × 1123 px.
    const QSize px(int(std::lround(doc.paperSize.width() / 25.4 * dpi)),
                   int(std::lround(doc.paperSize.height() / 25.4 * dpi)));
    QImage img(px, QImage::Format_ARGB32_Premultiplied);
    // Filled white first, since no item paints a background.
    img.fill(Qt::white);
    QPainter p(&img);
    DesenharPagina(p, doc, page, QRectF(QPointF(0, 0), QSizeF(px)));
    return img;
}

bool Imprimir(const Document &doc, QPrinter &printer)
{
    printer.setDocName(doc.title);
    // Full-page mode puts the origin at the paper's edge rather than inside the printable area.
    printer.setFullPage(true);
    printer.setPageLayout(layoutPapel(doc));
    QPainter p;
    if (!p.begin(&printer))
        return false;
    // The printer's own resolution sizes the target, so each page fills the paper at that device's
    // density.
    const double dpi = printer.resolution();
    desenharTudo(p, printer, doc, dpi);
    // The result of end() tells the caller whether the job finished.
    return p.end();
}

void SalvarPdf(const Document &doc, const QString &path)
{
    gravar(path, [&doc](QIODevice &dev) {
        QPdfWriter pdf(&dev);
        pdf.setTitle(doc.title);
        pdf.setCreator(QStringLiteral("ZUV"));
        // The resolution is set before painting begins, and desenharTudo reads it back to size
        // each page.
        pdf.setResolution(1200);
        pdf.setPageLayout(layoutPapel(doc));
        QPainter p(&pdf);
        desenharTudo(p, pdf, doc, pdf.resolution());
        // Ending the painter inside the lambda finishes the PDF before gravar completes the file.
        p.end();
    });
}

QString DocumentoHtml(const Document &doc)
{
    const double w = doc.paperSize.width(), h = doc.paperSize.height();
    QString out;
    out += QStringLiteral("<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>\n<style>\n"
                          "body{background:#eee;margin:0;padding:8mm 0}\n"
                          ".page{position:relative;background:#fff;margin:0 auto 8mm;width:%2;height:%3;overflow:hidden}\n"
                          ".page div{position:absolute;white-space:pre;line-height:1.15;color:#000}\n"
                          ".page div.wrap{white-space:pre-wrap}\n.page svg{position:absolute;left:0;top:0}\n"
                          "</style></head><body>\n")
               .arg(doc.title.toHtmlEscaped(), mm(w), mm(h));
    for (int i = 0; i < doc.pageCount(); ++i) {
        out += QStringLiteral("<div class=\"page\">\n");
        QString svg;
        for (const Item &it : doc.pages[i].items) {
            const QRectF &r = it.rect;
            const QString caixa = QStringLiteral("left:%1;top:%2;width:%3;height:%4")
                                      .arg(mm(r.left()), mm(r.top()), mm(std::abs(r.width())), mm(std::abs(r.height())));
            switch (it.kind) {
            case Item::Kind::Text:
            case Item::Kind::CheckBox: {
                // A checkbox becomes one of two fixed characters, chosen by checked, in the same
                // styled div as text.
                const QString texto = it.kind == Item::Kind::CheckBox
                                          ? QString(it.checked ? QChar(0x2612) : QChar(0x2610))
                                          : it.text.toHtmlEscaped();
                out += QStringLiteral("<div%1 style=\"%2;font-family:'%3';font-size:%4pt%5%6%7;text-align:%8\">%9</div>\n")
                           .arg(it.wordWrap ? QStringLiteral(" class=\"wrap\"") : QString(), caixa,
                                it.font.family.toHtmlEscaped(), QString::number(it.font.pointSize),
                                it.font.bold ? QStringLiteral(";font-weight:bold") : QString(),
                                it.font.italic ? QStringLiteral(";font-style:italic") : QString(),
                                it.font.underline ? QStringLiteral(";text-decoration:underline") : QString(),
                                it.align == Align::Right ? QStringLiteral("right")
                                : it.align == Align::Center ? QStringLiteral("center") : QStringLiteral("left"),
                                texto);
                break;
            }
            case Item::Kind::Line:
                // Lines and frames go into a per-page SVG whose viewBox is in millimetres, so rect
                // values and penWidth serve directly as coordinates.
                svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"#000\" stroke-width=\"%5\"/>")
                           .arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom()).arg(it.penWidth);
                break;
            case Item::Kind::Frame:
                svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"none\" stroke=\"#000\" "
                                      "stroke-width=\"%5\"/>")
                           .arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height()).arg(it.penWidth);
                break;
            case Item::Kind::Image:
                out += QStringLiteral("<img style=\"position:absolute;%1;object-fit:contain\" src=\"%2\" alt=\"\">\n")
                           .arg(caixa, imagemPng(it.image));
                break;
            case Item::Kind::Custom: {
                // Drawn as a picture at 300 dpi, since HTML cannot run the painter.
                const QSize px(std::max(1, int(r.width() / 25.4 * 300)), std::max(1, int(r.height() / 25.4 * 300)));
                QImage img(px, QImage::Format_ARGB32_Premultiplied);
                img.fill(Qt::white);
                if (it.paint) {
                    QPainter p(&img);
                    // Scaled so the custom painter draws in hundredths of a millimetre, as it does
                    // on paper.
                    p.scale(px.width() / (r.width() * U), px.height() / (r.height() * U));
                    it.paint(p, QRectF(0, 0, r.width() * U, r.height() * U), it.text);
                }
                out += QStringLiteral("<img style=\"position:absolute;%1\" src=\"%2\" alt=\"%3\">\n")
                           .arg(caixa, imagemPng(img), it.text.toHtmlEscaped());
                break;
            }
            }
        }
        // Only pages with lines or frames get an SVG, and it spans the whole page.
        if (!svg.isEmpty())
            out += QStringLiteral("<svg width=\"%1\" height=\"%2\" viewBox=\"0 0 %3 %4\">%5</svg>\n")
                       .arg(mm(w), mm(h)).arg(w).arg(h).arg(svg);
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</body></html>\n");
    return out;
}

void SalvarHtml(const Document &doc, const QString &path)
{
    // The whole HTML is built in memory and encoded as UTF-8, matching its meta charset.
    const QByteArray bytes = DocumentoHtml(doc).toUtf8();
    gravar(path, [&bytes](QIODevice &dev) { dev.write(bytes); });
}

QImage MatrizQrCode(const QString &text, int codificacao, int margem)
{
    // Empty text gives a null image, as does any encoder failure below.
    if (text.isEmpty())
        return QImage();
    QRcode *qr = nullptr;
    if (codificacao == 1 || codificacao == 2) {
        // Values 1 and 2 encode the Latin-1 bytes as a case-sensitive string in 8-bit mode; value
        // 3 encodes them as raw data. Version 0 lets the encoder pick the smallest code that fits.
        const QByteArray a = text.toLatin1();
        qr = QRcode_encodeString(a.constData(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    } else if (codificacao == 3) {
        const QByteArray a = text.toLatin1();
        qr = QRcode_encodeData(int(a.size()), reinterpret_cast<const unsigned char *>(a.constData()), 0, QR_ECLEVEL_M);
    } else {
        // Any other value encodes UTF-8; value 5 also prepends three fixed bytes.
        QByteArray dados = text.toUtf8();
        if (codificacao == 5)
            dados.prepend("\xEF\xBB\xBF");
        // Equal byte and character counts mean each character took one byte, so no ECI header is
        // added. With the prepended bytes the counts never match, so value 5 always gets the
        // header, and a failed header or append leaves qr null.
        const bool ascii = dados.size() == text.size();
        QRinput *entrada = QRinput_new2(0, QR_ECLEVEL_M);
        if (entrada) {
            if ((ascii || QRinput_appendECIheader(entrada, 26) == 0)
                && QRinput_append(entrada, QR_MODE_8, int(dados.size()),
                                  reinterpret_cast<const unsigned char *>(dados.constData()))
                       == 0)
                qr = QRcode_encodeInput(entrada);
            // The input is freed whether or not encoding succeeded.
            QRinput_free(entrada);
        }
    }
    if (!qr)
        return QImage();
    // Each module becomes one pixel with margem white pixels on every side; 21 modules with a
    // margin of 4 give a 29 px image.
    const int n = qr->width, lado = n + 2 * margem;
    QImage img(lado, lado, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (qr->data[y * n + x] & 1)
                img.setPixel(x + margem, y + margem, qRgb(0, 0, 0));
    QRcode_free(qr);
    return img;
}

void PintarQrCode(QPainter &p, const QRectF &rect, const QString &text)
{
    // MatrizQrCode is called with its default arguments.
    const QImage m = MatrizQrCode(text);
    if (m.isNull())
        return;
    const int n = m.width();
    // Module size is the shorter side divided by the module count, and the code is centred in
    // rect.
    const double lado = std::min(rect.width(), rect.height()) / n;
    const QPointF origem(rect.center().x() - lado * n / 2, rect.center().y() - lado * n / 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (qGray(m.pixel(x, y)) < 128)
                p.drawRect(QRectF(origem.x() + x * lado, origem.y() + y * lado, lado, lado));
}

} // namespace Report
