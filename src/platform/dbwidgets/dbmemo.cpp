/*
 * Binds a plain-text editor to a field through a FieldDataLink. Data changes reload the text,
 * state changes switch it read-only, and the link's update callback writes the text back as the
 * field's string. Typing starts an edit, applies the length limit and marks the link modified.
 * Losing focus commits, and Escape resets.
 */
#include "platform/dbwidgets/dbmemo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QTextCursor>

DbMemo::DbMemo(QWidget *parent) : QPlainTextEdit(parent), m_link(new FieldDataLink(this))
{
    m_link->onDataChange = [this] { load(); };
    m_link->onStateChange = [this] { QPlainTextEdit::setReadOnly(m_link->fieldReadOnly()); };
    m_link->onUpdateData = [this] {
        if (Field *f = field())
            f->setAsString(toPlainText());
    };
    connect(this, &QPlainTextEdit::textChanged, this, &DbMemo::userChanged);
    load();
    QPlainTextEdit::setReadOnly(m_link->fieldReadOnly());
}

DbMemo::DbMemo(DataSource *source, const QString &fieldName, QWidget *parent) : DbMemo(parent)
{
    m_link->setFieldName(fieldName);
    m_link->setDataSource(source);
}

int DbMemo::maxLength() const
{
    const Field *f = field();
    // Only String fields have a size limit, and the smaller positive limit applies. Size 40 with
    // setMaxLength(30) gives 30, size 40 with 0 gives 40, and a non-string field with 0 gives no
    // limit.
    const int tamanho = f && f->dataType() == FieldType::String ? f->size() : 0;
    if (m_maxLength > 0 && (tamanho <= 0 || m_maxLength < tamanho))
        return m_maxLength;
    return tamanho;
}

void DbMemo::load()
{
    // m_loading keeps the textChanged signal raised by setPlainText out of userChanged, so loading
    // starts no edit.
    m_loading = true;
    const Field *f = field();
    QString text = f ? f->asString() : QString();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));   // texts written on Windows
    setPlainText(text);
    document()->setModified(false);
    m_loading = false;
}

void DbMemo::userChanged()
{
    if (m_loading)
        return;
    QString typed = toPlainText();
    const int max = maxLength();
    QTextCursor cursor = textCursor();
    int pos = cursor.position();
    if (!m_link->editing()) {
        if (!m_link->edit()) {
            // When the edit is refused, the link is reset and the typed text is not marked
            // modified.
            m_link->reset();
            return;
        }
    }
    if (max > 0 && typed.size() > max) {
        // Cut what went past the size, at the cursor (where it was typed or pasted).
        const int excess = int(typed.size()) - max;
        const int from = std::max(0, pos - excess);
        typed.remove(from, pos - from);
        if (typed.size() > max)
            typed.truncate(max);
        pos = from;
    }
    if (typed != toPlainText()) {
        m_loading = true;
        setPlainText(typed);
        cursor = textCursor();
        cursor.setPosition(std::min(pos, int(typed.size())));
        setTextCursor(cursor);
        m_loading = false;
    }
    m_link->setModified();
}

void DbMemo::focusOutEvent(QFocusEvent *event)
{
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason
        && !m_link->commit()) {
        QPlainTextEdit::focusOutEvent(event);
        setFocus();
        return;
    }
    QPlainTextEdit::focusOutEvent(event);
}

void DbMemo::keyPressEvent(QKeyEvent *event)
{
    // Escape undoes only a modified text; otherwise the key goes on to the editor.
    if (event->key() == Qt::Key_Escape && m_link->modified()) {
        m_link->reset();
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
