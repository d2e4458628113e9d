/*
 * Shows short-lived notices stacked in a window's bottom-right corner. Each Notice is a child
 * frame of the window that starts its own timer, fades its opacity to zero, then emits finished
 * and closes, which deletes it. NoticeBox creates them over its anchor's window and keeps them
 * oldest first as guarded pointers. It restacks them when one is added and when one finishes
 * fading, so the rest slide down into the freed space.
 */
#include "platform/notice.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QTimer>

namespace {
// Margins and gaps in pixels, the fade in milliseconds; kMaxWidth caps the frame so long texts
// wrap.
constexpr int kMargin = 12;
constexpr int kGap = 6;
constexpr int kFadeMs = 400;
constexpr int kMaxWidth = 320;
} // namespace

Notice::Notice(const QString &text, QWidget *host, int durationMs)
    : QFrame(host), m_text(text), m_opacity(new QGraphicsOpacityEffect(this))
{
    setObjectName(QStringLiteral("notice"));
    // Closing deletes the frame, which is why NoticeBox holds the notices through QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::Box);
    // Light blue with a dark-blue edge, in the manner of the classic office notices.
    setStyleSheet(QStringLiteral("QFrame#notice { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                 "stop:0 #e3efff, stop:1 #afd2ff); border: 1px solid #3b619c; border-radius: 4px; }"
                                 "QFrame#notice QLabel { color: #15428b; background: transparent; }"));
    // The texts mark their line breaks as "<br/>" or "\r"; shown as plain text all the same.
    QString linhas = text;
    // The replacements run in this order so that "\r\n" becomes one break, not two: "a\r\nb" gives
    // "a\nb".
    linhas.replace(QStringLiteral("<br/>"), QStringLiteral("\n")).replace(QStringLiteral("<br>"), QStringLiteral("\n"));
    linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    auto *label = new QLabel(linhas, this);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(label);
    setMaximumWidth(kMaxWidth);
    m_opacity->setOpacity(1.0);
    setGraphicsEffect(m_opacity);
    // Sized once here, before NoticeBox reads width() and height() to place it.
    adjustSize();
    // The timer belongs to this object, so it cannot fire after the notice is gone.
    QTimer::singleShot(durationMs, this, &Notice::dismiss);
}

void Notice::dismiss()
{
    // A second call, such as a click followed by the timer, must not start another fade.
    if (m_fade)
        return;
    m_fade = new QPropertyAnimation(m_opacity, "opacity", this);
    m_fade->setDuration(kFadeMs);
    m_fade->setStartValue(m_opacity->opacity());
    m_fade->setEndValue(0.0);
    // finished is emitted before close(), so the box drops and restacks while the object still
    // exists.
    connect(m_fade, &QPropertyAnimation::finished, this, [this] {
        emit finished(this);
        close();
    });
    m_fade->start();
}

void Notice::mousePressEvent(QMouseEvent *event)
{
    dismiss();
    // Accepted, so the click does not reach the window underneath.
    event->accept();
}

NoticeBox::NoticeBox(QWidget *anchor, QObject *parent) : QObject(parent), m_anchor(anchor)
{
}

Notice *NoticeBox::show(const QString &text)
{
    if (!m_anchor)
        return nullptr;
    // The window is looked up on each call, so later notices go to whatever window the anchor is
    // in by then.
    QWidget *host = m_anchor->window();
    auto *notice = new Notice(text, host, m_durationMs);
    connect(notice, &Notice::finished, this, [this](Notice *n) {
        m_notices.removeAll(n);
        restack();
    });
    // A notice destroyed without fading, for example along with its window, leaves a null pointer
    // that this purge removes.
    connect(notice, &QObject::destroyed, this, [this] { m_notices.removeAll(nullptr); });
    m_notices.append(notice);
    restack();
    notice->show();
    notice->raise();
    return notice;
}

QStringList NoticeBox::visibleTexts() const
{
    QStringList out;
    for (const auto &n : m_notices)
        if (n && n->isVisible())
            out << n->text();
    return out;
}

void NoticeBox::restack()
{
    // The oldest sits in the corner; newer ones pile up above it.
    int bottom = -1;
    // Example with a host 400 high and notices 50 and 30 high. The bottom starts at 388, so the
    // first goes to y 338. The bottom then drops by 56 to 332, so the second goes to y 302. x is
    // clamped to 0 when the window is narrower than the notice.
    for (const auto &n : m_notices) {
        if (!n)
            continue;
        const QWidget *host = n->parentWidget();
        // The first live notice's parent sets the starting bottom for the whole pile.
        if (bottom < 0)
            bottom = host->height() - kMargin;
        n->move(std::max(0, host->width() - n->width() - kMargin), std::max(0, bottom - n->height()));
        bottom -= n->height() + kGap;
    }
}
