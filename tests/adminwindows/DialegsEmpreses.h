#pragma once
#include "Z72.Controls.Boto.h"
#include "Z72.Finestres.Dlg.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>

// Answers the message boxes that open, in order, with the named buttons ("Si", "No",
// "Aceptar", "Cancelar"), and keeps their texts and captions. A box with no answer left is
// cancelled.
class DialegsEmpreses {
public:
    explicit DialegsEmpreses(QStringList parRespostes = {}) : fRespostes(std::move(parRespostes))
    {
        fTimer.setInterval(5);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<TZ72DLGF*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || d == fDarrer)
                return;
            fDarrer = d;
            Textos << d->Texto->toPlainText();
            Titols << d->windowTitle();
            const QString boto = fRespostes.isEmpty() ? QStringLiteral("Cancelar") : fRespostes.takeFirst();
            auto* b = d->findChild<tZ72BotoLlarg*>(boto);
            if (b && b->isVisible())
                b->click();
            else
                d->reject();
        });
        fTimer.start();
    }
    QStringList Textos;
    QStringList Titols;

private:
    QStringList fRespostes;
    QTimer fTimer;
    QPointer<TZ72DLGF> fDarrer;
};
