#pragma once
#include "platform/dbwidgets/fielddatalink.h"

#include <QLineEdit>
#include <optional>

// A line edit bound to one field. Shows the field's display text, or its plain
// text while focused and editable; takes the field's size as its maximum length;
// typing starts an edit of the record (when the source edits on typing); the
// typed text is written on Enter, when focus leaves, and before the record posts.
// Escape throws the typing away. Integer fields accept only integer characters.
// A click or a drag acts on the character drawn under the mouse, also where the
// text was shortened.
//
// It is also the one entry for amounts and quantities: over a floating-point
// field, or on its own once given a RegraNumero, whatever is typed stays as
// typed and is read by that rule when written (or asked for with valor()); a
// text the rule refuses is never written, and the message names the field by
// its caption (setRotulo, else the text of the label whose buddy it is). The
// numeric keypad's decimal key types a comma. On its own, an amount it reads is
// shown as setValor writes it once the control is left ("25000": "25.000,00").
class DbEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum class CharCase { Normal, Upper, Lower };

    explicit DbEdit(QWidget *parent = nullptr);
    DbEdit(DataSource *source, const QString &fieldName, QWidget *parent = nullptr);

    void setDataSource(DataSource *source) { m_link->setDataSource(source); }
    DataSource *dataSource() const { return m_link->dataSource(); }
    void setFieldName(const QString &name) { m_link->setFieldName(name); }
    const QString &fieldName() const { return m_link->fieldName(); }
    Field *field() const { return m_link->field(); }
    FieldDataLink *link() const { return m_link.get(); }

    // Read-only here whatever the field allows (hides QLineEdit::setReadOnly).
    void setReadOnly(bool on) { m_link->setReadOnly(on); }

    // The name the messages give the field.
    void setRotulo(const QString &rotulo) { m_rotulo = rotulo; }
    QString rotulo() const;

    // A number entry; on its own (no data source) it is then editable.
    void setRegraNumero(const RegraNumero &regra);
    bool numerico() const;
    RegraNumero regraNumero() const;
    // What is typed, by the rule: throws ValorRecusado (shown by the caller)
    // when refused or, for valor(), when nothing was typed.
    Money valor() const;
    std::optional<Money> valorOuVazio() const;
    // The same, never throwing (for what follows the typing, such as change).
    LeituraNumero leitura() const;
    // valor() for a command about to use it: when refused, the message is
    // shown, the control takes the focus with its text selected, and nullopt.
    std::optional<Money> lerValor();
    // Shows an amount as the rule writes it ("1.234,56").
    void setValor(Money valor);
    void setCharCase(CharCase c);
    CharCase charCase() const { return m_charCase; }
    // What the control shows: out of focus, a text longer than the control ends
    // in "…" (amounts are never cut so).
    QString textoMostrado() const;
    // Where the text shown starts, in the control's coordinates.
    QPoint inicioDoTexto() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

    // The text shown for the field: plain (to type over) or formatted.
    virtual QString textForField(const Field &field, bool forTyping) const;
    // Writes the typed text into the field; throws ZuvError when it is not a value.
    virtual void writeField(Field &field) const;
    void load();
    // Not bound to a data source: the control keeps what is typed or set.
    bool avulso() const { return !m_link->dataSource(); }
    // Editable while not bound (date and number entries).
    virtual bool entradaAvulsa() const { return m_regra.has_value(); }
    void updateState();

private:
    void userEdited();
    void mostrarValorDigitado();
    QRect areaDoTexto() const;

    std::unique_ptr<FieldDataLink> m_link;
    CharCase m_charCase = CharCase::Normal;
    std::optional<RegraNumero> m_regra;
    QString m_rotulo;
    bool m_loading = false;
    // The last paint drew the start of the text itself (ending in "…"): the
    // line edit's own scroll is still where it last drew the text.
    bool m_inicioDesenhado = false;
    bool m_semReticencias = false;
};
