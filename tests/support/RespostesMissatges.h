#pragma once
// For widget tests that link the windows library: answers the framework's message boxes.
#include "Z72.Controls.Boto.h"
#include "Z72.Finestres.Dlg.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>

// Answers the message boxes that open, in order, with the named buttons ("Si", "No",
// "Aceptar", "Cancelar"), and keeps their texts and captions. A box with no answer left gets
// parPerDefecte; a box without the named button ends with parResultatSenseBoto.
class RespostesMissatges {
public:
    explicit RespostesMissatges(QStringList parRespostes = {},
                                QString parPerDefecte = QStringLiteral("Cancelar"),
                                int parResultatSenseBoto = 0)
        : fRespostes(std::move(parRespostes)), fPerDefecte(std::move(parPerDefecte)),
          fResultatSenseBoto(parResultatSenseBoto)
    {
        fTimer.setInterval(5);
        QObject::connect(&fTimer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<TZ72DLGF*>(QApplication::activeModalWidget());
            if (!d || !d->isVisible() || d == fDarrer)
                return;
            fDarrer = d;
            Textos << d->Texto->toPlainText();
            Titols << d->windowTitle();
            const QString boto = fRespostes.isEmpty() ? fPerDefecte : fRespostes.takeFirst();
            auto* b = d->findChild<tZ72BotoLlarg*>(boto);
            if (b && b->isVisible())
                b->click();
            else
                d->done(fResultatSenseBoto);
        });
        fTimer.start();
    }
    QStringList Textos;
    QStringList Titols;
    // Every given answer has been used.
    bool Respostos() const { return fRespostes.isEmpty(); }

private:
    QStringList fRespostes;
    QString fPerDefecte;
    int fResultatSenseBoto;
    QTimer fTimer;
    QPointer<TZ72DLGF> fDarrer;
};
