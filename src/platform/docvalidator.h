#pragma once
#include <QString>

// The shared document validator: checks a document number typed with or
// without its punctuation (".", "/" and "-" are ignored), gives its formatted
// form and, when it is not valid, its own message. An empty text is valid.
class TDocValidator
{
public:
    enum TipoDocumento { docCEP };

    explicit TDocValidator(TipoDocumento tipo = docCEP) : m_tipo(tipo) {}

    // Takes the text; afterwards Formatado() and Valido() describe it.
    void setDocumento(const QString &texto);
    // The typed text in the document's pattern; the text as typed when it has
    // not the right number of digits.
    QString Formatado() const { return m_formatado; }
    bool Valido() const { return m_valido; }
    QString MensagemErro() const;

private:
    TipoDocumento m_tipo;
    QString m_formatado;
    bool m_valido = true;
};
