#pragma once

#include <QString>

// The document validator the windows share: CPF, CNPJ and CEP. The characters
// ".", "/" and "-" are ignored; an empty text is accepted.
enum class TipoDocumento { docCPF, docCNPJ, docCEP };

class Validador
{
public:
    explicit Validador(TipoDocumento tipo = TipoDocumento::docCPF) : Documento(tipo) {}
    TipoDocumento Documento;

    // The text with the document's punctuation, when it holds the right number
    // of digits; else the text as it came.
    QString Formatar(const QString &texto) const;
    bool Validar(const QString &texto) const;
    // The validator's own message for an invalid document.
    QString MensagemErro() const;

    // The text without ".", "/" and "-".
    static QString SemPontuacao(const QString &texto);
};
