#pragma once

#include "printing/textmode/txtprint_device.h"
#include "printing/textmode/txtprint_document.h"

namespace TUtils {
int Min(int Val1, int Val2);
// Appends blanks until the line is maxCol characters long.
void InflateLineWithSpaces(QByteArray &line, int maxCol);
}

// Code-page-437 box characters that the rules are drawn with.
namespace Caixa {
constexpr unsigned char HSimples = 196, HDupla = 205, VSimples = 179, VDupla = 186;
}

// Fast mode: each page becomes lines of characters with the model's control
// codes, written to a device. Rules are final bytes; only texts go through the
// code page, so a rule never turns into another glyph.
class TFastMode
{
public:
    explicit TFastMode(std::unique_ptr<TFastDevice> device);

    // One page (1-based) or, with 0, every page; the whole once per copy.
    // False when something failed; the message was shown and Erro() keeps it.
    bool Print(const TDocument &document, int pageNumber);
    QString Erro() const { return m_erro; }

    // The characters of line `line` of a page: blanks and rules.
    static QByteArray BuildLine(const TPage &page, int line);

private:
    void PrintPage(const TPage &page);
    void SendCode(const QString &codigo);
    void ApplyFont(TFastFont font);
    void SwitchTo(TFastFont font);
    void WriteLine(const TPage &page, int line, QByteArray texto, int &proximo);

    std::unique_ptr<TFastDevice> m_device;
    const TDocument *m_doc = nullptr;
    TFastFont m_atual;
    QString m_erro;
};
