#pragma once
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Runs the next scripted step on each modal window as it is shown; a window with
// no step left is rejected, so a test never hangs.
class ModalScript : public QObject
{
public:
    using Step = std::function<void(QWidget *)>;
    ModalScript() { qApp->installEventFilter(this); }
    ~ModalScript() override { qApp->removeEventFilter(this); }
    QList<Step> steps;
    int shown = 0;

    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && o->isWidgetType()) {
            auto *w = static_cast<QWidget *>(o);
            if (w->isWindow() && w->isModal()) {
                ++shown;
                QPointer<QWidget> p = w;
                Step s = steps.isEmpty() ? Step([](QWidget *x) { static_cast<QDialog *>(x)->reject(); }) : steps.takeFirst();
                QTimer::singleShot(0, w, [p, s] {
                    if (p)
                        s(p);
                });
            }
        }
        return false;
    }
};
