#pragma once
#include <QString>
#include <QStringList>

class tZ72GLOB;

// How a renumbering ended: 0 done; 2 back to the dialog with a message (language text id, title
// text 100) and the question to focus. Codi is the driver's answer (-1 when it was not asked).
struct tZ72CanviNumeroEmpresaResultat {
    int Resultat = 2;
    int TextMissatge = 0;
    QString Enfocar;
    int Codi = -1;
    bool EraOberta = false;  // the company renumbered was the open one (closed and opened again)
};

// Gives a company database of one fiscal year another company number (Firebird). The open
// company, when it is the one renumbered, is closed through the windows' close protocol first
// (a window with unsaved work may refuse, and then nothing happens) and opened again afterwards
// under the new number, or under the old one when the renaming was refused. A renaming done is
// written to the event log. Nothing here needs a window. The renaming is one rename of the file,
// so a program stopped part-way leaves the company whole under one number or the other; on any
// other engine the renumbering is refused (message 1177) before anything is touched.
class tZ72CanviNumeroEmpresa_B {
public:
    explicit tZ72CanviNumeroEmpresa_B(tZ72GLOB& parGlob);

    static constexpr int TipusEsdeveniment = 33;
    static constexpr const char* TitolEsdeveniment = "###CAMBIO NÚMERO EMPRESA: ";
    // A window of the open company refused to close.
    static constexpr int TextFinestraNoTanca = 93410;
    // The user has no right of renumbering in the company named (another than the open one).
    static constexpr int TextSenseDretEmpresa = 92908;
    static constexpr int kOperacioCanviNumero = 1034;

    // parNumeroActual and parExercici: the company prompt's number and fiscal year; parNom: the
    // company name it showed; parNouNumero: the new number.
    tZ72CanviNumeroEmpresaResultat Executa(const QString& parNumeroActual, const QString& parExercici,
                                           const QString& parNom, const QString& parNouNumero);

    // The four lines of the event-log entry.
    static QStringList LiniesRegistre(const QString& parNumeroActual, const QString& parExercici,
                                      const QString& parNom, const QString& parNouNumero);
    // The message of a driver code other than 0 and the question it points at.
    static int TextCodi(int parCodi, QString& parEnfocar);

private:
    tZ72GLOB& fGlob;
};
