/*
 * Every message box goes through a replaceable Prompt service. The static helpers (information,
 * warning, error, question, questionYesNoCancel) build a Request in ask() and hand it to
 * instance().show(). When no other service is installed, a function-local MessageBoxPrompt turns
 * the Request into a QMessageBox. It uses the shared static helpers buttonList, captionsFor,
 * effectiveDefault, standardTitle and displayText, so a test double can resolve buttons, captions
 * and the default the same way. The installed service is a plain file-scope pointer: not owned and
 * not locked.
 */
#include "ground/prompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// Picks the QMessageBox role that decides where a button sits and how the box treats it. Retry,
// Ignore and any unlisted value fall to ActionRole.
QMessageBox::ButtonRole roleOf(Prompt::Button b)
{
    switch (b) {
    case Prompt::Yes:
    case Prompt::YesToAll:
        return QMessageBox::YesRole;
    case Prompt::No:
    case Prompt::NoToAll:
        return QMessageBox::NoRole;
    case Prompt::Ok:
    case Prompt::All:
        return QMessageBox::AcceptRole;
    case Prompt::Cancel:
    case Prompt::Abort:
    case Prompt::Close:
        return QMessageBox::RejectRole;
    case Prompt::Help:
        return QMessageBox::HelpRole;
    default:
        return QMessageBox::ActionRole;
    }
}

// Plain, and any value outside the listed kinds, gives a box with no icon.
QMessageBox::Icon iconOf(Prompt::Kind k)
{
    switch (k) {
    case Prompt::Kind::Information:
        return QMessageBox::Information;
    case Prompt::Kind::Warning:
        return QMessageBox::Warning;
    case Prompt::Kind::Error:
        return QMessageBox::Critical;
    case Prompt::Kind::Question:
        return QMessageBox::Question;
    case Prompt::Kind::Plain:
        break;
    }
    return QMessageBox::NoIcon;
}

class MessageBoxPrompt final : public Prompt
{
public:
    Button show(const Request &request) override
    {
        QMessageBox box(iconOf(request.kind),
                        request.title.isEmpty() ? standardTitle(request.kind) : request.title,
                        displayText(request.text), QMessageBox::NoButton,
                        QApplication::activeWindow());
        box.setTextFormat(Qt::PlainText); // names typed by users are not markup
        const QList<Button> buttons = buttonList(request.buttons);
        const QStringList captions = captionsFor(request);
        const Button byDefault = effectiveDefault(request);
        // Kept index-aligned with `buttons`, so the position of the clicked widget maps straight
        // back to the Button it stands for.
        QList<QAbstractButton *> widgets;
        for (qsizetype i = 0; i < buttons.size(); ++i) {
            QPushButton *w = box.addButton(captions.at(i), roleOf(buttons.at(i)));
            widgets.append(w);
            // Captions were added with the same index, so the default is found by comparing the
            // Button, not its caption text.
            if (buttons.at(i) == byDefault)
                box.setDefaultButton(w);
        }
        // Esc and the title bar's close act as the standard box does: Cancel,
        // else No, else a lone button.
        for (Button escape : {Cancel, No, Close}) {
            const qsizetype i = buttons.indexOf(escape);
            if (i >= 0) {
                box.setEscapeButton(widgets.at(i));
                break;
            }
        }
        // A box with only Ok (information, warning, error) has none of Cancel, No or Close, so Esc
        // presses its single button instead.
        if (!box.escapeButton() && widgets.size() == 1)
            box.setEscapeButton(widgets.front());
        box.exec();
        // A null or unknown clickedButton gives -1, which is answered as Cancel.
        const qsizetype i = widgets.indexOf(box.clickedButton());
        return i >= 0 ? buttons.at(i) : Cancel;
    }
};

// Built on first use, so the first message must come after the QApplication exists.
MessageBoxPrompt &messageBoxPrompt()
{
    static MessageBoxPrompt p;
    return p;
}

// Set only by setInstance; nullptr selects the message-box service.
Prompt *current = nullptr;

} // namespace

Prompt &Prompt::instance()
{
    return current ? *current : messageBoxPrompt();
}

void Prompt::setInstance(Prompt *prompt)
{
    current = prompt;
}

void Prompt::information(const QString &text, const QString &title)
{
    ask(Kind::Information, text, Ok, {}, title);
}

void Prompt::warning(const QString &text, const QString &title)
{
    ask(Kind::Warning, text, Ok, {}, title);
}

void Prompt::error(const QString &text, const QString &title)
{
    ask(Kind::Error, text, Ok, {}, title);
}

bool Prompt::question(const QString &text, const QString &title, Button defaultButton)
{
    // Any answer other than Yes counts as false, including Cancel from a box closed without a
    // button.
    return ask(Kind::Question, text, Yes | No, {}, title, defaultButton) == Yes;
}

Prompt::Button Prompt::questionYesNoCancel(const QString &text, const QString &title)
{
    return ask(Kind::Question, text, Yes | No | Cancel, {}, title);
}

Prompt::Button Prompt::ask(Kind kind, const QString &text, Buttons buttons,
                           const QStringList &captions, const QString &title,
                           Button defaultButton)
{
    Request r;
    r.kind = kind;
    r.text = text;
    r.title = title;
    r.buttons = buttons;
    r.captions = captions;
    r.defaultButton = defaultButton;
    return instance().show(r);
}

// Walks the single bits from Yes (1) to Close (2048), so the order follows the enum values. For
// example, Yes|No|Cancel gives [Yes, No, Cancel], and NoButton gives [Ok]. Because of that
// fallback, the list is never empty.
QList<Prompt::Button> Prompt::buttonList(Buttons buttons)
{
    QList<Button> list;
    for (int bit = Yes; bit <= Close; bit <<= 1)
        if (buttons.testFlag(Button(bit)))
            list.append(Button(bit));
    if (list.isEmpty())
        list.append(Ok);
    return list;
}

// Captions are matched by position in layout order, not by which flag they were meant for. For
// example, buttons No|Yes with captions {"A"} gives Yes "A" and No "Não".
QStringList Prompt::captionsFor(const Request &request)
{
    QStringList captions;
    const QList<Button> buttons = buttonList(request.buttons);
    for (qsizetype i = 0; i < buttons.size(); ++i)
        captions.append(i < request.captions.size() ? request.captions.at(i)
                                                    : standardCaption(buttons.at(i)));
    return captions;
}

// For example, Yes|No|Cancel with NoButton resolves to Yes, and Cancel|Abort resolves to Cancel.
// front() always has an element because buttonList never returns an empty list.
Prompt::Button Prompt::effectiveDefault(const Request &request)
{
    const QList<Button> buttons = buttonList(request.buttons);
    if (buttons.contains(request.defaultButton))
        return request.defaultButton;
    if (buttons.contains(Ok))
        return Ok;
    if (buttons.contains(Yes))
        return Yes;
    return buttons.front();
}

// Captions are in pt-BR whatever the system locale; NoButton gives an empty string.
QString Prompt::standardCaption(Button button)
{
    switch (button) {
    case Yes:
        return QStringLiteral("Sim");
    case No:
        return QStringLiteral("Não");
    case Ok:
        return QStringLiteral("OK");
    case Cancel:
        return QStringLiteral("Cancelar");
    case Abort:
        return QStringLiteral("Abortar");
    case Retry:
        return QStringLiteral("Repetir");
    case Ignore:
        return QStringLiteral("Ignorar");
    case All:
        return QStringLiteral("Todos");
    case NoToAll:
        return QStringLiteral("Não para todos");
    case YesToAll:
        return QStringLiteral("Sim para todos");
    case Help:
        return QStringLiteral("Ajuda");
    case Close:
        return QStringLiteral("Fechar");
    case NoButton:
        break;
    }
    return QString();
}

// Plain has no title of its own and falls through to the fixed text below.
QString Prompt::standardTitle(Kind kind)
{
    switch (kind) {
    case Kind::Information:
        return QStringLiteral("Informação");
    case Kind::Warning:
        return QStringLiteral("Aviso");
    case Kind::Error:
        return QStringLiteral("Erro");
    case Kind::Question:
        return QStringLiteral("Confirmação");
    case Kind::Plain:
        break;
    }
    return QStringLiteral("ZUV");
}

// "\r\n" is replaced first so it becomes one break. Doing "\r" first would turn "a\r\nb" into
// "a\n\nb".
QString Prompt::displayText(const QString &text)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}
