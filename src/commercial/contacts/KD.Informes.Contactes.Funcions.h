#pragma once
// What the agenda's printed reports share: the addressee columns of each addressee kind, the
// descriptions of kinds and states in the report's language, the user and custom-kind names the
// dialog hands over as constants, and the four report functions that print them.
#include "Z72.Util.Opcions.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class tLLInforme;
class tZ72DadesDeThread;

// The columns and join of one addressee kind ("P" suppliers, "V" sales agents, "L" pre-customers,
// "C" customers). Valid is false for any other letter.
struct tKDDestinatariCRM {
    bool Valid = false;
    QString CampNumero;   // the KDCRM column holding the addressee's number
    QString CampEmpresa;  // the addressee table's name column
    QString Join;         // " LEFT JOIN ..." of the addressee table
    int TextTipus = 0;    // report-language text of the kind's name
};
tKDDestinatariCRM DestinatariCRM(const QString& parLletra);

// The text of a memo column as the engine hands it: a text, or bytes in UTF-8 (read as Latin-1
// only when they are not valid UTF-8).
QString TextMemoInformeCRM(const QVariant& parValor);

// A report-language text of language parIdioma, or parReserva when the catalogue lacks it.
QString TextInformeCRM(int parIdioma, int parId, const char* parReserva);
// The name of an addressee kind in the report's language; empty for a letter of no kind.
QString NomTipusDestinatariCRM(const QString& parLletra, int parIdioma);
// The description of a task kind: the built-in kinds' texts, else option "TareaPersonalizada_" +
// letter; empty when neither.
QString DescripcioTascaCRM(const QString& parLletra, int parIdioma, const tZ72Opcions& parOpcions);
// The description of a task status ("P", "V", "A", "R"); empty for any other letter.
QString DescripcioEstatCRM(const QString& parLletra, int parIdioma);
// The user's name from option "Usuario_" + code; empty for a blank code or one of no user.
QString NomUsuariCRM(const QString& parCodi, const tZ72Opcions& parOpcions);
// The record reference of a printed row: the kind letter and the number right-aligned in 6.
QString ReferenciaDestinatariCRM(const QString& parTipus, const QVariant& parNumero);

// The constants every agenda report's dialog hands over: "Usuario_" + code with each user's name
// (in code order) and "TareaPersonalizada_" + digit with each custom kind's caption in use.
QList<QPair<QString, QVariant>> ConstantsInformeCRM(tZ72DadesDeThread* parThread);

// Registers NOMBRE_USUARIO, DESCRIPCION_TAREA_CRM, DESCRIPCION_ESTADO_CRM and PRWH_CRM_DESTINATARIO
// on the report's evaluator (once each).
void RegistraFuncionsInformeCRM(tLLInforme& parInforme);
