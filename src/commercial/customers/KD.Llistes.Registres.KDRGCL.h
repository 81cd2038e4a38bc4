#pragma once
#include "Z72.Util.Opcions.h"

#include <QList>
#include <QString>
#include <memory>

class tLLComponent;
class tLLDocument;
class tZ72DadesDeThread;

// One question of a list definition's dialog, as the report-list framework shows it.
struct tKDPreguntaLlista {
    enum Tipus { Informacio, Titol, Casella, Constant, PreguntaClient };
    Tipus Tipus = Titol;
    QString Nom;         // the answer's name ("Bajas", "Cliente"); empty for information
    int Text = 0;        // text id of its caption
    QString TextExtra;   // the information rectangle's text
    int Color = 0;
    QString Valors;      // a check box's answers ("S$N")
    QVariant Valor;      // the default answer or the constant
};

// The registers list's back end (registers of products sold to customers, KDREG): its questions,
// the two conditions it hands to the report, and the report itself: one line per register with
// its customer and dates, by customer and register. The report definition TKDRGCLF runs it.
class tKDRGCL_B {
public:
    // The questions: from the customer window ("CridatDesdeManteniment" "S") the customer is
    // fixed and shown; otherwise the customer is asked (empty: all).
    static QList<tKDPreguntaLlista> DefineixPreguntes(tZ72DadesDeThread* parThread, const tZ72Opcions& parOpcionsConstants);

    // Before the document runs: on a report, sets "Expresion_Baja" and "Expresion_Cliente" from the
    // answers "Bajas" and "Cliente"; any other document passes unchanged. False (nothing printed)
    // for a customer answer that is not a whole number.
    static bool Previ(tLLComponent& parDocument, const tZ72Opcions& parRespostes);

    // The report document (the built-in format NomLlistatRegistres), its run wired to Previ with these
    // answers; nullptr when the format cannot be read.
    static std::unique_ptr<tLLDocument> CreaDocument(tZ72DadesDeThread* parThread, const tZ72Opcions& parRespostes);

    // The answers of the questions when nobody changes them (their defaults and constants).
    static tZ72Opcions RespostesPerDefecte(tZ72DadesDeThread* parThread, const tZ72Opcions& parOpcionsConstants);
};

// The built-in format of the list.
inline constexpr const char* NomLlistatRegistres = "KDRGCL01";

// Text ids of the list.
inline constexpr int TextTitolRegistres = 20100;
inline constexpr int TextClientRegistres = 20101;
inline constexpr int TextBaixesRegistres = 20102;
