#pragma once
#include <QList>
#include <QPointer>
#include <QString>

class QObject;
class QWidget;

// The captions of a window's own controls by language text id, each with the Spanish text it
// keeps while the language has no entry. Radio groups take "caption#item|item|...", two-line
// buttons "L$line1#line2", plain buttons "line1#line2".
class tZ72TextosFinestra {
public:
    void Afegeix(QWidget* parControl, int parId, const QString& parDefecte);
    // Applies every caption in the current language.
    void Aplica() const;
    // The text of an id in the current language, or the fallback while it is missing.
    static QString Text(int parId, const QString& parDefecte);
    // Applies one caption to one control.
    static void AplicaA(QWidget* parControl, const QString& parText);

private:
    struct Entrada {
        QPointer<QWidget> Control;
        int Id = 0;
        QString Defecte;
    };
    QList<Entrada> fEntrades;
};
