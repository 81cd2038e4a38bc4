#pragma once
// Receipt rows copied between the receipts of two documents, in the collections and the
// payments windows: one line object a row, under the window's own clipboard format.

#include "Z72.Controls.SGrid.CopiarPegar.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// Makes the clipboard classes of a format known, once.
template <class tDades, class tLinia>
void RegistraClassesPortapapersRebuts()
{
    static const bool fet = [] {
        RegistraClasseClipboard<tDades>();
        RegistraClasseClipboard<tLinia>();
        return true;
    }();
    Q_UNUSED(fet);
}

// The rows on the clipboard under parFormat. Without parValida every line object's row is taken
// and anything else passed over; with it, anything but a line whose row it accepts refuses the
// whole paste. Empty when the clipboard holds none.
template <class tDades, class tLinia>
QList<QStringList> LlegeixFilesRebutsPortapapers(const QString& parFormat,
                                                 const std::function<bool(const QStringList&)>& parValida = {})
{
    RegistraClassesPortapapersRebuts<tDades, tLinia>();
    QList<QStringList> r;
    const std::unique_ptr<tZ72DadesClipboard> dades = tZ72Clipboard::GetZ72Component(parFormat);
    if (!dades || !qobject_cast<tDades*>(dades.get()))
        return r;
    for (QObject* o : dades->Linies()) {
        auto* l = qobject_cast<tLinia*>(o);
        if (!parValida) {
            if (l)
                r << l->Celles();
            continue;
        }
        if (!l || !parValida(l->Celles()))
            return {};
        r << l->Celles();
    }
    return r;
}

// Puts the rows parFiles of parReixa on the clipboard under parFormat, replacing what it held.
// Throws on failure.
template <class tDades, class tLinia, class tReixa>
void EscriuFilesRebutsPortapapers(const QString& parFormat, const tReixa& parReixa, const QList<int>& parFiles)
{
    RegistraClassesPortapapersRebuts<tDades, tLinia>();
    tDades dades;
    for (int i : parFiles)
        if (i >= 0 && i < parReixa.size())
            (new tLinia(&dades))->Omple(parReixa[i]);
    tZ72Clipboard::SetZ72Component(parFormat, dades);
}
